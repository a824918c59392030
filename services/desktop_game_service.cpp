/*
 * Shows achievements and local top scores on one shared sheet of text rows. Each Show method
 * builds its lines from the saved store and passes them to Open, which refills the title and rows
 * before making the overlay visible. OnCreate builds the widgets once, hidden or shown afterwards
 * through overlay_. Sign-in needs no screen and reports success through the service host.
 */
#include "services/desktop_game_service.h"

#include "common/saved_keys.h"
#include "common/ui_palette.h"
#include "platform/store.h"
#include "platform/world.h"
#include "services/achievements.h"
#include "services/overlay_widgets.h"
#include "services/service_host.h"

namespace qv {

namespace {
constexpr Vec2 kSheetSize{1000, 1040};
}  // namespace

void DesktopGameService::OnCreate() {
    GameService::OnCreate();
    GameObject& overlay = MakeOverlay(gameObject(), "GameServiceOverlay", Color{0.02f, 0.06f, 0.1f, 0.95f}, [this] { Close(); });
    // At most kSheetSize: the canvas scale makes 1080 reference pixels the height of a 16:9
    // landscape window and the width of a 9:16 portrait one, so the sheet, its title and its
    // close button fit whole in either.
    GameObject& sheet = AddPanel(overlay, "Sheet", {0.5f, 0.5f}, kSheetSize, Color::Hex(0x1D3B2F));
    title_ = AddLabel(sheet, "Title", "", {0.5f, 0.93f}, {940, 100}, 60);
    for (int i = 0; i < kRows; ++i) {
        // Row i sits at 0.83 - 0.068 * i of the sheet's height: row 0 at 0.83, row 9 at 0.218,
        // above the Close button at 0.075. On a sheet 1040 high one step is about 70.7, just over
        // the row height of 70, so a change to kRows, the step or the sheet size must keep these
        // in balance.
        Text& row = AddLabel(sheet, "Row" + std::to_string(i), "", {0.5f, 0.83f - 0.068f * static_cast<float>(i)},
                             {940, 70}, 40);
        row.align = TextAlign::Left;
        rows_.emplace_back(row);
    }
    AddButton(sheet, "Close", "Close", {0.5f, 0.075f}, {380, 100}, palette::kGreen, [this] { Close(); });
    overlay_ = overlay;
}

void DesktopGameService::SignIn(SignInDone done) {
    world().log().Line("Game service: signed in with the local desktop profile");
    if (done) DeliverServiceResult(world(), [done = std::move(done)] { done(true); });
}

void DesktopGameService::ShowAchievements() {
    std::vector<std::string> rows;
    for (const Achievement& a : kAchievements) {
        // Progress is capped at the goal: 37 jumps against a goal of 30 read 30/30, and reaching
        // the goal exactly already unlocks.
        const int progress = AchievementProgress(world().store(), a);
        rows.push_back(std::string(a.title) + "  " + std::to_string(progress) + "/" + std::to_string(a.goal) +
                       (progress >= a.goal ? "  <color=#FFC729>unlocked</color>" : ""));
    }
    Open("Achievements", rows);
}

void DesktopGameService::ShowLeaderboards() {
    std::vector<std::string> rows;
    const Store& store = world().store();
    // The list ends at the first rank without a saved score: with ranks 1, 2 and 4 saved, only 1
    // and 2 are shown.
    for (int rank = 1; rank <= key::kTopScoreRanks && store.HasKey(key::HighScoreScore(rank)); ++rank)
        rows.push_back("#" + std::to_string(rank) + "  " + store.GetString(key::HighScoreName(rank)) + "  " +
                       std::to_string(store.GetInt(key::HighScoreScore(rank))));
    if (rows.empty()) rows.push_back("No scores yet");
    Open("Leaderboard", rows);
}

void DesktopGameService::Open(const std::string& title, const std::vector<std::string>& rows) {
    if (Text* t = title_.get()) t->text = title;
    // Walks the widgets, not the lines, so leftovers of the previous screen are blanked: two
    // scores after seven achievements clear rows 2 to 9. Lines beyond kRows are dropped.
    for (size_t i = 0; i < rows_.size(); ++i)
        if (Text* row = rows_[i].get()) row->text = i < rows.size() ? rows[i] : "";
    if (overlay_) overlay_->SetActive(true);
}

void DesktopGameService::Close() {
    if (overlay_) overlay_->SetActive(false);
}

bool DesktopGameService::screenOpen() const { return overlay_ && overlay_->activeSelf(); }

std::vector<std::string> DesktopGameService::RowTexts() const {
    std::vector<std::string> texts;
    // Blank rows are skipped, so the result holds just the lines in use, in screen order, even
    // after the sheet is closed.
    for (const Ref<Text>& row : rows_)
        if (const Text* t = row.get(); t && !t->text.empty()) texts.push_back(t->text);
    return texts;
}

}  // namespace qv
