#pragma once
// The run's actions and the keys and gamepad buttons bound to them. Each action has two key
// slots and one gamepad slot; a slot holds a key name of the input model ("left", "a",
// "space"; gamepad buttons "pad_a", "pad_dpleft") or nothing. A slot the player never changed
// reads as its default and keeps no key in the store ("AccessBind<action><slot>", Text; an
// empty text is a slot the player cleared). The bindings reach the input model as key ->
// button pairs, installed at every scene build and after every change, so a replay, whose
// header carries the store, presses the same buttons for the same keys.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

class Store;
class World;

// The buttons of the actions that have none of the input model's own.
namespace action_button {
inline constexpr std::string_view kSpendShield = "SpendShield";
inline constexpr std::string_view kSpendHover = "SpendHover";
inline constexpr std::string_view kSpendMagnet = "SpendMagnet";
inline constexpr std::string_view kSteeringSwitch = "SteeringSwitch";
}  // namespace action_button

enum class Action { LaneLeft, LaneRight, Jump, Slide, Tap, SpendShield, SpendHover, SpendMagnet, Pause, Steering };
inline constexpr int kActionCount = 10;
inline constexpr int kKeySlots = 2;
// Slots 0 and 1 are keys, slot 2 the gamepad's button.
inline constexpr int kPadSlot = kKeySlots;
inline constexpr int kSlotCount = kKeySlots + 1;
// The key that cancels a capture and goes back in the menus; it is never captured.
inline constexpr std::string_view kCancelKey = "escape";

struct ActionInfo {
    Action action;
    std::string_view id;      // the store's and the tests' name
    std::string_view label;   // English caption; the text table's word id is "Action" + id
    std::string_view button;  // the named button the action presses
    std::array<std::string_view, kSlotCount> defaults;
};

const std::array<ActionInfo, kActionCount>& Actions();
const ActionInfo& InfoOf(Action action);
// True for a gamepad button's key name.
bool IsPadKey(std::string_view key);
// The store key of one slot.
std::string BindingKey(Action action, int slot);

class KeyBindings {
public:
    // The bindings as saved (defaults for the slots never changed).
    static KeyBindings Load(const Store& store);
    // Writes the slots that differ from their defaults and removes the others' keys.
    void Save(Store& store) const;
    // Every slot back to its default.
    static KeyBindings Defaults();

    const std::string& Get(Action action, int slot) const { return slots_[Index(action)][static_cast<size_t>(slot)]; }
    void Set(Action action, int slot, std::string key) { slots_[Index(action)][static_cast<size_t>(slot)] = std::move(key); }
    // Another action (or another slot of the same action) holding key: the clash a new binding makes.
    struct Holder {
        Action action;
        int slot;
    };
    std::optional<Holder> HolderOf(std::string_view key, Action except, int exceptSlot) const;
    // The bound keys of an action, joined for a hint ("Left / A"); empty when none is bound.
    std::string Describe(Action action) const;

private:
    static size_t Index(Action action) { return static_cast<size_t>(action); }
    std::array<std::array<std::string, kSlotCount>, kActionCount> slots_;
};

// Installs the saved bindings in the world's input model.
void ApplyKeyBindings(World& world);
// A key name as a player reads it: "left" -> "Left", "pad_a" -> "Pad A", "page_up" -> "Page Up".
std::string KeyDisplayName(std::string_view key);

}  // namespace qv
