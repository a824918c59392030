/*
 * Shows short on-screen captions for sound cues, with an arrow for the side they come from.
 * Callers work out the side relative to the runner and raise a caption through the world's
 * registered board, which fills its text line, shows the plate and counts down until it hides
 * again. There is one line and no queue, so a new caption replaces the current one.
 */
#include "common/access/captions.h"

#include "common/runner_view.h"
#include "platform/world.h"

namespace qv {

namespace {
// Reference units off the runner's line that count as a side rather than ahead.
constexpr float kSideReach = 1.5f;
}  // namespace

// Show picks a row by the caption's numeric value, so the rows must stand in the enum's order.
const std::array<CaptionInfo, kCaptionCount>& Captions() {
    static const std::array<CaptionInfo, kCaptionCount> kCaptions = {{
        {Caption::MissileLaunch, "CaptionMissileID", "Missile launched"},
        {Caption::EnemyApproaching, "CaptionEnemyID", "Enemy approaching"},
        {Caption::Boss, "CaptionBossID", "Boss ahead"},
        {Caption::ShieldEnding, "CaptionShieldEndingID", "Shield ending"},
        {Caption::PowerUpEnding, "CaptionPowerUpEndingID", "Power-up ending"},
        {Caption::CoinStreak, "CaptionCoinStreakID", "Coin streak"},
    }};
    return kCaptions;
}

// Without a board in the world the caption is dropped.
void RaiseCaption(World& world, Caption caption, CaptionSide side) {
    if (CaptionBoard* board = CaptionBoard::instance(world).get()) board->Show(caption, side);
}

CaptionSide SideOf(const World& world, const Vec3& position) {
    const RunnerView* runner = RunnerView::instance(world).get();
    if (!runner) return CaptionSide::None;
    // Measured in the runner's own space, so left and right follow its heading. An offset of 2 is
    // right; exactly 1.5 is still ahead.
    const float across = runner->transform().InverseTransformPoint(position).x;
    if (across < -kSideReach) return CaptionSide::Left;
    if (across > kSideReach) return CaptionSide::Right;
    return CaptionSide::Ahead;
}

void CaptionBoard::OnCreate() {
    InstancesOf(world()).Set<CaptionBoard>(this);
    if (plate) plate->SetActive(false);
}

void CaptionBoard::OnFrame() {
    if (left_ <= 0) return;
    // Unscaled time, so a slowed or stopped game clock does not keep the caption up longer.
    left_ -= world().time().unscaledDeltaTime();
    if (left_ <= 0 && plate) plate->SetActive(false);
}

void CaptionBoard::Show(Caption caption, CaptionSide side) {
    const CaptionInfo& info = Captions()[static_cast<size_t>(caption)];
    // Counted even when no line or plate is attached to show it.
    ++raised_[static_cast<size_t>(caption)];
    // Without a words callback the table's English text is used.
    std::string text = words ? words(info.wordId, info.english) : std::string(info.english);
    switch (side) {
        case CaptionSide::Left: text = "\u2190 " + text; break;
        case CaptionSide::Right: text += " \u2192"; break;
        case CaptionSide::Ahead: text = "\u2191 " + text; break;
        case CaptionSide::None: break;
    }
    if (line) line->text = text;
    if (plate) plate->SetActive(true);
    // Restarts the full time, even if an earlier caption was still showing.
    left_ = kCaptionSeconds;
}

const std::string& CaptionBoard::shownText() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kNone;
    return line && plate && plate->activeSelf() ? line->text : kNone;
}

}  // namespace qv
