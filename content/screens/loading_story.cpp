/*
 * Draws a looping night run from plain UI shapes. BuildLoadingStory makes the shapes once and
 * gives the moving ones to a LoadingStory by reference; OnFrame then works out each position, size
 * and alpha afresh from the elapsed time. Nothing is carried from frame to frame but that clock,
 * so resetting it restarts the whole story.
 */
#include "content/screens/loading_story.h"

#include <cmath>
#include <string>

#include "common/ui_palette.h"
#include "platform/portable_math.h"
#include "platform/world.h"

namespace qv {

namespace {

constexpr float kTrackWidth = 900;   // reference pixels the runner crosses
constexpr float kJumpHeight = 120;
constexpr float kCoinRise = 60;
const char* const kCaptions[] = {"Night falls over the city", "Bytes scatter across the roads", "Run!"};

GameObject& Shape(GameObject& parent, const std::string& name, const char* sprite, Vec2 anchor, Vec2 size,
                  Color colour) {
    GameObject& object = parent.world().CreateObject(name, &parent);
    object.AddComponent<UIRect>().SetCentered(anchor, size);
    auto& image = object.AddComponent<Image>();
    image.sprite = sprite;
    image.color = colour;
    return object;
}

}  // namespace

void LoadingStory::OnFrame() {
    elapsed_ += world().time().unscaledDeltaTime();
    // Three captions of 2.5 seconds make a loop of 7.5. Another caption lengthens the loop and
    // slows the runner, but not its stride, which follows t.
    const float loop = kSceneSeconds * static_cast<float>(std::size(kCaptions));
    const float t = std::fmod(elapsed_, loop);
    const float along = t / loop;  // 0..1 over the whole story
    const float x = -kTrackWidth / 2 + kTrackWidth * along;
    // A stride bob, and one jump as the runner meets the barrier two thirds of the way along.
    const float jumpAt = 2.0f / 3.0f, jumpHalf = 0.06f;
    float y = 6 * std::abs(Sin(t * 12));
    if (std::abs(along - jumpAt) < jumpHalf) {
        // u goes from -1 to 1 across the jump, so the added height is 0 at both ends and joins the
        // bob without a step. It lasts from 4.55 to 5.45 seconds and peaks at 5, where x is 150.
        const float u = (along - jumpAt) / jumpHalf;
        y += kJumpHeight * (1 - u * u);
    }
    if (UIRect* rect = runner.get()) rect->SetCentered({0.5f, 0.35f}, {70, 110}, {x, y});
    if (UIRect* rect = barrier.get()) {
        // Fully up at along 0.575, before the jump starts at about 0.607. The centre climbs 45
        // while the height grows 90, which keeps the foot at -55.5.
        const float rise = std::min(1.0f, std::max(0.0f, (along - 0.45f) * 8));
        rect->SetCentered({0.5f, 0.35f}, {40, 90 * rise + 1}, {kTrackWidth * (jumpAt - 0.5f), -55 + 45 * rise});
    }
    for (size_t i = 0; i < coins.size(); ++i) {
        UIRect* rect = coins[i].get();
        if (!rect) continue;
        // The six coins stand 108 apart, from -360 to 180. With the runner at -285 the first is 75
        // behind: pop is 0.5, its size 21 and its rise 30.
        const float coinX = -kTrackWidth / 2 + kTrackWidth * (0.1f + 0.12f * static_cast<float>(i));
        const float behind = x - coinX;  // a coin pops up once the runner passed it
        const float pop = behind > 0 ? std::min(1.0f, behind / 150) : 0;
        rect->SetCentered({0.5f, 0.35f}, {40 * pop + 1, 40 * pop + 1}, {coinX, kCoinRise * pop});
    }
    for (size_t i = 0; i < captions.size(); ++i) {
        CanvasGroup* caption = captions[i].get();
        if (!caption) continue;
        const float local = t - kSceneSeconds * static_cast<float>(i);
        // Each fade takes a third of a second. At t 2.6 the first caption is past its share and
        // gets 0, while the second has local 0.1 and alpha 0.3.
        const float fade = local < 0 || local > kSceneSeconds ? 0 : std::min({1.0f, local * 3, (kSceneSeconds - local) * 3});
        caption->alpha = fade;
    }
}

GameObject& BuildLoadingStory(GameObject& parent) {
    GameObject& story = parent.world().CreateObject("Story", &parent);
    story.AddComponent<UIRect>().SetStretched();
    auto& play = story.AddComponent<LoadingStory>();
    // A skyline of blocks with a moon above it.
    Shape(story, "Moon", "round", {0.78f, 0.72f}, {120, 120}, Color::Hex(0xF4E9C8));
    const float heights[] = {260, 380, 200, 320, 440, 240, 300};
    // Shape centres a block on its anchor; the second placement lifts it by half its height, so
    // the towers stand on the road's 0.31 line.
    for (size_t i = 0; i < std::size(heights); ++i)
        Shape(story, "Tower" + std::to_string(i), "rect", {0.2f + 0.1f * static_cast<float>(i), 0.31f},
              {130, heights[i]}, palette::kRowColour)
            .GetComponent<UIRect>()
            ->SetCentered({0.2f + 0.1f * static_cast<float>(i), 0.31f}, {130, heights[i]}, {0, heights[i] / 2});
    Shape(story, "Road", "rect", {0.5f, 0.31f}, {1000, 16}, Color::Hex(0x3C4658));
    for (int i = 0; i < 6; ++i)
        play.coins.emplace_back(
            *Shape(story, "Coin" + std::to_string(i), "coin", {0.5f, 0.35f}, {1, 1}, Color::Hex(0xFFC729))
                 .GetComponent<UIRect>());
    play.barrier = *Shape(story, "Barrier", "rect", {0.5f, 0.35f}, {40, 1}, Color::Hex(0xFF7A1A)).GetComponent<UIRect>();
    play.runner = *Shape(story, "Runner", "rounded", {0.5f, 0.35f}, {70, 110}, Color::Hex(0xE8322E)).GetComponent<UIRect>();
    for (size_t i = 0; i < std::size(kCaptions); ++i) {
        GameObject& line = parent.world().CreateObject("Caption" + std::to_string(i), &story);
        line.AddComponent<UIRect>().SetCentered({0.5f, 0.6f}, {1000, 120});
        auto& text = line.AddComponent<Text>();
        text.text = kCaptions[i];
        text.fontSize = 64;
        line.AddComponent<TextShadow>();
        line.AddComponent<CanvasGroup>().alpha = 0;
        play.captions.emplace_back(*line.GetComponent<CanvasGroup>());
    }
    return story;
}

}  // namespace qv
