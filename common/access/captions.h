#pragma once
// Captions for the cues a player may not hear: a short line at the bottom centre, with an arrow
// toward where the cue comes from when it has a place. Game code raises a caption where the cue
// happens; the board that shows them exists only while the player has captions on, so raising
// one without it does nothing, and the run is the same with or without it.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/instances.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"

namespace qv {

class World;

enum class Caption { MissileLaunch, EnemyApproaching, Boss, ShieldEnding, PowerUpEnding, CoinStreak };
inline constexpr int kCaptionCount = 6;
// Where a cue comes from, seen from the runner.
enum class CaptionSide { None, Left, Right, Ahead };

struct CaptionInfo {
    Caption caption;
    std::string_view wordId;   // its text in the text table
    std::string_view english;  // the text without a table
};
const std::array<CaptionInfo, kCaptionCount>& Captions();

// Seconds a caption stays; a power-up's ending is told this long before it ends.
inline constexpr float kCaptionSeconds = 2.5f;
inline constexpr float kEndingWarningSeconds = 2.0f;

// Shows the caption when the world has a board; nothing otherwise.
void RaiseCaption(World& world, Caption caption, CaptionSide side = CaptionSide::None);
// The side of a world position from the runner: left or right of its lane, or ahead.
CaptionSide SideOf(const World& world, const Vec3& position);

class CaptionBoard : public Behaviour {
public:
    static const Ref<CaptionBoard>& instance(const World& world) { return InstancesOf(world).Get<CaptionBoard>(); }

    // The plate behind the line (shown while a caption is) and the line.
    Ref<GameObject> plate;
    Ref<Text> line;
    // The caption's text in the player's language (content's text table).
    std::function<std::string(std::string_view wordId, std::string_view english)> words;

    // Creation: registers the board (a board gone reads as none).
    void OnCreate() override;
    // Per frame: the shown caption's time runs out.
    void OnFrame() override;

    void Show(Caption caption, CaptionSide side);
    // How often each caption was raised in this run, for whoever checks that the cues are told.
    int raised(Caption caption) const { return raised_[static_cast<size_t>(caption)]; }
    const std::string& shownText() const;

private:
    std::array<int, kCaptionCount> raised_{};
    float left_ = 0;
};

}  // namespace qv
