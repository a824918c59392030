/*
 * Turns a fixed table of actions, overlaid with the player's saved changes, into the key and
 * button pairs the input model takes. Load lays stored slots over the defaults, and Save stores
 * only slots that differ from them. ApplyKeyBindings reads the store afresh, so a changed
 * KeyBindings has to be saved before it is applied.
 */
#include "common/access/key_bindings.h"

#include <cctype>
#include <utility>
#include <vector>

#include "platform/input.h"
#include "platform/store.h"
#include "platform/world.h"

namespace qv {

// Rows must stay in the order of the Action enum, because InfoOf uses the enum's value as the
// index: Pause is 8 and so takes the ninth row.
const std::array<ActionInfo, kActionCount>& Actions() {
    // The keyboard's defaults are the keys the game always had; the gamepad's the d-pad, A for
    // the tap, and the face and shoulder buttons for what had only keys.
    static const std::array<ActionInfo, kActionCount> kActions = {{
        {Action::LaneLeft, "LaneLeft", "Lane left", button::kLeft, {"left", "a", "pad_dpleft"}},
        {Action::LaneRight, "LaneRight", "Lane right", button::kRight, {"right", "d", "pad_dpright"}},
        {Action::Jump, "Jump", "Jump", button::kUp, {"up", "w", "pad_dpup"}},
        {Action::Slide, "Slide", "Slide", button::kDown, {"down", "s", "pad_dpdown"}},
        {Action::Tap, "Tap", "Tap", button::kTap, {"space", "", "pad_a"}},
        {Action::SpendShield, "SpendShield", "Use shield", action_button::kSpendShield, {"1", "", "pad_x"}},
        {Action::SpendHover, "SpendHover", "Use hover pack", action_button::kSpendHover, {"2", "", "pad_y"}},
        {Action::SpendMagnet, "SpendMagnet", "Use magnet", action_button::kSpendMagnet, {"3", "", "pad_rightshoulder"}},
        {Action::Pause, "Pause", "Pause", button::kPause, {"escape", "", "pad_start"}},
        {Action::Steering, "Steering", "Swipe / tilt", action_button::kSteeringSwitch, {"t", "", "pad_back"}},
    }};
    return kActions;
}

const ActionInfo& InfoOf(Action action) { return Actions()[static_cast<size_t>(action)]; }

// substr stops at the end of a short key, so an empty or one-letter name simply compares unequal.
bool IsPadKey(std::string_view key) { return key.substr(0, 4) == "pad_"; }

// Jump's gamepad slot gives "AccessBindJump2". The id is part of the saved key, so renaming one
// orphans the bindings players stored under it.
std::string BindingKey(Action action, int slot) {
    return "AccessBind" + std::string(InfoOf(action).id) + std::to_string(slot);
}

KeyBindings KeyBindings::Defaults() {
    KeyBindings bindings;
    for (const ActionInfo& info : Actions())
        for (int slot = 0; slot < kSlotCount; ++slot)
            bindings.Set(info.action, slot, std::string(info.defaults[static_cast<size_t>(slot)]));
    return bindings;
}

KeyBindings KeyBindings::Load(const Store& store) {
    // Starting from the defaults lets a skipped slot keep its own, including Pause's "escape",
    // which the check below would refuse from the store.
    KeyBindings bindings = Defaults();
    for (const ActionInfo& info : Actions())
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const std::string key = BindingKey(info.action, slot);
            // Tests for the key rather than for empty text: a stored empty text must go on to
            // clear the slot.
            if (!store.HasKey(key)) continue;
            std::string bound = store.GetString(key);
            // A key in the wrong kind of slot, or the cancel key, never came from the panel.
            if (!bound.empty() && (IsPadKey(bound) != (slot == kPadSlot) || bound == kCancelKey)) continue;
            bindings.Set(info.action, slot, std::move(bound));
        }
    return bindings;
}

void KeyBindings::Save(Store& store) const {
    for (const ActionInfo& info : Actions())
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const std::string key = BindingKey(info.action, slot);
            const std::string& bound = Get(info.action, slot);
            if (bound == info.defaults[static_cast<size_t>(slot)]) {
                // A slot put back to its default drops its old key, or the next Load would bring
                // the earlier binding back.
                if (store.HasKey(key)) store.DeleteKey(key);
            } else if (!store.HasKey(key) || store.GetString(key) != bound) {
                store.SetString(key, bound);
            }
        }
}

std::optional<KeyBindings::Holder> KeyBindings::HolderOf(std::string_view key, Action except, int exceptSlot) const {
    // Unbound slots all hold empty text, so without this clearing a slot would clash with any
    // other empty one.
    if (key.empty()) return std::nullopt;
    for (const ActionInfo& info : Actions())
        for (int slot = 0; slot < kSlotCount; ++slot) {
            // Skips just the slot being bound, not its whole action: with the defaults, "a" for
            // LaneLeft slot 0 is still found in LaneLeft slot 1.
            if (info.action == except && slot == exceptSlot) continue;
            if (Get(info.action, slot) == key) return Holder{info.action, slot};
        }
    return std::nullopt;
}

std::string KeyBindings::Describe(Action action) const {
    std::string text;
    // Stops before the gamepad slot, so the hint names keyboard keys only.
    for (int slot = 0; slot < kKeySlots; ++slot) {
        const std::string& key = Get(action, slot);
        if (key.empty()) continue;
        // The separator waits for earlier text, so an empty first slot leaves no leading " / ".
        if (!text.empty()) text += " / ";
        text += KeyDisplayName(key);
    }
    return text;
}

void ApplyKeyBindings(World& world) {
    const KeyBindings bindings = KeyBindings::Load(world.store());
    std::vector<KeyBinding> pairs;
    for (const ActionInfo& info : Actions())
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const std::string& key = bindings.Get(info.action, slot);
            // A cleared slot gives no pair, so its action is left to its other slots.
            if (!key.empty()) pairs.push_back({key, std::string(info.button)});
        }
    world.input().SetKeyBindings(std::move(pairs));
}

std::string KeyDisplayName(std::string_view key) {
    // The gamepad's buttons by the names printed on a common pad.
    static constexpr std::pair<std::string_view, std::string_view> kPadNames[] = {
        {"pad_dpleft", "D-pad Left"},  {"pad_dpright", "D-pad Right"},   {"pad_dpup", "D-pad Up"},
        {"pad_dpdown", "D-pad Down"},  {"pad_leftshoulder", "Pad LB"},   {"pad_rightshoulder", "Pad RB"},
        {"pad_leftstick", "Pad L3"},   {"pad_rightstick", "Pad R3"}};
    // Whole names are matched first, since the general rule below would turn "pad_leftstick" into
    // "Pad Leftstick".
    for (const auto& [name, shown] : kPadNames)
        if (key == name) return std::string(shown);
    std::string text;
    if (IsPadKey(key)) {
        text = "Pad ";
        // Shortens only the local view; "pad_back" goes on as "back" and ends as "Pad Back".
        key.remove_prefix(4);
    }
    bool wordStart = true;
    for (char c : key) {
        if (c == '_') {
            text += ' ';
            wordStart = true;
            continue;
        }
        // toupper is undefined for negative values, hence the cast to unsigned char first.
        text += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return text;
}

}  // namespace qv
