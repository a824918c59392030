/*
 * Builds the caption plate and its text line under the HUD, then hands both to a CaptionBoard
 * together with the function it uses to look up words. The saved option is checked once, before
 * anything is created, so with captions off the HUD gains no objects.
 */
#include "content/hud/caption_board.h"

#include "common/access/access_settings.h"
#include "common/access/captions.h"
#include "content/progress/economy_widgets.h"
#include "platform/store.h"
#include "platform/world.h"
#include "services/localized_text.h"

namespace qv {

void AddCaptionBoard(GameObject& hud) {
    World& world = hud.world();
    if (!AccessSettings::Load(world.store()).captions) return;
    GameObject& board = world.CreateObject("CaptionBoard", &hud);
    board.AddComponent<UIRect>().SetStretched();
    // Drawn only: the board and its plate are no part of the run's state.
    board.SetDrawnOnly();
    GameObject& plate = economy_ui::Panel(board, "Plate", {0.5f, 0.2f}, {960, 96}, Color{0, 0, 0, 0.85f});
    plate.SetDrawnOnly();
    Text& line = economy_ui::Label(plate, "Line", "", {0.5f, 0.5f}, {940, 90}, 48);
    line.color = Color{1, 1, 1, 1};
    line.bold = true;
    line.gameObject().SetDrawnOnly();
    auto& captions = board.AddComponent<CaptionBoard>();
    captions.plate = plate;
    captions.line = line;
    // The lookup keeps a plain pointer to the world, so it must not be called after that world is
    // destroyed.
    const World* owner = &world;
    captions.words = [owner](std::string_view wordId, std::string_view english) { return WordText(*owner, wordId, english); };
}

}  // namespace qv
