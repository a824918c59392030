/*
 * Asks the player for a rating in a small dialog. OnCreate builds it and keeps it in dialog_,
 * ShowNow makes it visible, and every way out goes through Answer, which hides it and logs the
 * choice.
 */
#include "services/desktop_rate_prompt.h"

#include "common/ui_palette.h"
#include "platform/world.h"
#include "services/overlay_widgets.h"
#include "services/localized_text.h"

namespace qv {

void DesktopRatePrompt::OnCreate() {
    RatePrompt::OnCreate();
    // The overlay's own callback counts as "Not now", the same as that button.
    GameObject& overlay = MakeOverlay(gameObject(), "RatePromptOverlay", Color{0, 0, 0, 0.5f}, [this] { Answer(false); });
    GameObject& box = AddPanel(overlay, "Dialog", {0.5f, 0.5f}, {820, 460}, palette::kRowColour);
    Localize(AddLabel(box, "Question", "Enjoying Quorvane? Rate it!", {0.5f, 0.7f}, {780, 120}, 52), "RateQuestionID");
    Localize(AddButton(box, "Rate", "Rate", {0.28f, 0.25f}, {320, 130}, palette::kGreen, [this] { Answer(true); }), "RateID");
    Localize(AddButton(box, "NotNow", "Not now", {0.72f, 0.25f}, {320, 130}, Color::Hex(0x6B6B6B), [this] { Answer(false); }), "NotNowID");
    dialog_ = overlay;
}

void DesktopRatePrompt::ShowNow() {
    if (dialog_) dialog_->SetActive(true);
}

void DesktopRatePrompt::Answer(bool rated) {
    // The answer is only logged; nothing is stored here, so a later ShowNow opens the dialog
    // again.
    if (dialog_) dialog_->SetActive(false);
    world().log().Line(rated ? "Rate prompt: thank you for rating" : "Rate prompt: not now");
}

}  // namespace qv
