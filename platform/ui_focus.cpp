/*
 * Keeps one widget focused and moves that focus by keys, d-pad or bound buttons. OnFrame reads the
 * input and calls Step, Move or Press; Step and Move both choose from Candidates, which flattens
 * the canvases into drawing order, drops what is covered and sorts the rest into reading order.
 * The list is rebuilt on each call, so it follows widgets that open, close or move. Changes of
 * focus go through SetFocus, which keeps the widgets' own focused flags in step with focused_.
 */
#include "platform/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/input.h"
#include "platform/world.h"

namespace qv {

namespace {

struct Placed {
    GameObject* object;
    Rect rect;
    bool takesFocus;
};

// The walk starts at the object itself, so a group on the widget counts as much as one on a
// distant parent; a single non-interactable group blocks the press.
bool GroupsAllowPresses(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const CanvasGroup* group = o->GetComponent<CanvasGroup>(); group && !group->interactable) return false;
    return true;
}

bool Pressable(const GameObject& object) {
    if (const Button* b = object.GetComponent<Button>()) return b->interactable;
    if (const Toggle* t = object.GetComponent<Toggle>()) return t->interactable;
    return false;
}

// Every active widget with a rectangle in drawing order: canvases by sort order, parents first.
std::vector<Placed> DrawingOrder(World& world, Vec2 screen) {
    std::vector<std::pair<int, GameObject*>> canvases;
    world.VisitObjects([&](GameObject& o) {
        if (o.parent() == nullptr && o.activeInHierarchy())
            if (const Canvas* canvas = o.GetComponent<Canvas>()) canvases.emplace_back(canvas->sortOrder, &o);
    });
    // The stable sort keeps canvases of equal sort order in the order they were visited.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Placed> placed;
    std::vector<GameObject*> stack;
    for (const auto& [order, root] : canvases) {
        stack.assign(1, root);
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // Skipping here also drops the whole subtree, because children are pushed only further
            // down.
            if (!o->activeSelf() || o->destroyed()) continue;
            if (const UIRect* rect = o->GetComponent<UIRect>(); rect && (o->GetComponent<Image>() || o->GetComponent<Button>() || o->GetComponent<Toggle>()))
                placed.push_back({o, rect->ScreenRect(screen), Pressable(*o) && GroupsAllowPresses(*o)});
            // Pushed in reverse so that the first child is popped first: for children A and B, A
            // and all its descendants are placed before B, which is then drawn over them.
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
        }
    }
    return placed;
}

bool IsUnder(const GameObject& object, const GameObject& ancestor) {
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

Vec2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

void MarkFocused(GameObject* object, bool focused) {
    if (!object) return;
    if (Button* b = object->GetComponent<Button>()) b->focused = focused;
    if (Toggle* t = object->GetComponent<Toggle>()) t->focused = focused;
}

}  // namespace

// focused_ may still refer to an object that has been switched off; callers get nullptr then, and
// OnFrame uses that difference to clear the stale focus.
GameObject* UiFocus::focused() const {
    GameObject* o = focused_.get();
    return o && o->activeInHierarchy() ? o : nullptr;
}

std::vector<GameObject*> UiFocus::Candidates() const {
    const Vec2 screen = const_cast<UiFocus*>(this)->world().input().screenSize();
    const std::vector<Placed> placed = DrawingOrder(world(), screen);
    std::vector<std::pair<Vec2, GameObject*>> open;
    for (size_t i = 0; i < placed.size(); ++i) {
        if (!placed[i].takesFocus) continue;
        // A cover cannot take the focus itself, but it stays in placed and so still hides the
        // widgets drawn before it.
        if (const Button* b = placed[i].object->GetComponent<Button>(); b && b->cover) continue;
        // Covered when a pressable widget drawn later holds its centre (a dialog, a cover).
        const Vec2 centre = Centre(placed[i].rect);
        bool covered = false;
        for (size_t j = i + 1; j < placed.size() && !covered; ++j) {
            // A pressable child sits on its parent by design, so it does not count as covering it.
            const bool inside = IsUnder(*placed[j].object, *placed[i].object);
            covered = !inside && placed[j].takesFocus && placed[j].rect.Contains(centre);
        }
        if (!covered) open.emplace_back(centre, placed[i].object);
    }
    // Reading order: rows from the top, then left to right. A row is the widgets whose centres lie
    // within a fortieth of the screen's height below its highest one, so close rows of a list stay
    // apart while a row's slightly uneven widgets stay together.
    const float rowReach = std::max(screen.y / 40, 1.0f);
    // Sorting from the top down first lets the next loop cut rows in a single pass.
    std::stable_sort(open.begin(), open.end(), [](const auto& a, const auto& b) { return a.first.y > b.first.y; });
    std::vector<int> rowOf(open.size(), 0);
    // Distance is measured from the row's highest centre, not from the previous widget, so a
    // slowly descending line cannot merge into one row. On a screen 800 high the reach is 20:
    // centres at 700 and 690 share a row, and 675 starts the next.
    for (size_t i = 1, rowTop = 0; i < open.size(); ++i) {
        if (open[rowTop].first.y - open[i].first.y > rowReach) rowTop = i;
        rowOf[i] = static_cast<int>(rowTop);
    }
    std::vector<size_t> order(open.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Comparing row numbers keeps the order consistent; comparing heights with a tolerance in here
    // would not be transitive, which the sort requires.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return rowOf[a] != rowOf[b] ? rowOf[a] < rowOf[b] : open[a].first.x < open[b].first.x;
    });
    std::vector<std::pair<Vec2, GameObject*>> sorted;
    for (size_t i : order) sorted.push_back(open[i]);
    open.swap(sorted);
    std::vector<GameObject*> result;
    for (const auto& entry : open) result.push_back(entry.second);
    return result;
}

void UiFocus::SetFocus(GameObject* object) {
    // The old mark is cleared before the new one is set, so focusing the same widget again leaves
    // it marked.
    MarkFocused(focused_.get(), false);
    focused_ = object ? Ref<GameObject>(object) : Ref<GameObject>();
    MarkFocused(object, true);
}

void UiFocus::Step(bool backwards) {
    const std::vector<GameObject*> candidates = Candidates();
    if (candidates.empty()) return SetFocus(nullptr);
    auto at = std::find(candidates.begin(), candidates.end(), focused());
    size_t index = 0;
    // Reached when nothing is focused and also when the focused widget has become covered or can
    // no longer be pressed.
    if (at == candidates.end()) index = backwards ? candidates.size() - 1 : 0;
    else {
        const size_t now = static_cast<size_t>(at - candidates.begin());
        // Adding the size before subtracting keeps the unsigned index from wrapping below zero:
        // from 0 of 3 backwards gives (0 + 3 - 1) % 3 = 2.
        index = backwards ? (now + candidates.size() - 1) % candidates.size() : (now + 1) % candidates.size();
    }
    SetFocus(candidates[index]);
}

void UiFocus::Move(Vec2 direction) {
    GameObject* from = focused();
    if (!from) return Step(false);
    const Vec2 screen = world().input().screenSize();
    const Vec2 origin = Centre(from->GetComponent<UIRect>()->ScreenRect(screen));
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* candidate : Candidates()) {
        if (candidate == from) continue;
        const Vec2 c = Centre(candidate->GetComponent<UIRect>()->ScreenRect(screen));
        const Vec2 d{c.x - origin.x, c.y - origin.y};
        // For a move right, a widget 100 ahead and level scores 100, while one 60 ahead and 30 off
        // to the side scores 60 + 2 * 30 = 120 and loses.
        const float along = d.x * direction.x + d.y * direction.y;
        if (along <= 1) continue;
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // Straight ahead wins over nearer but far off to the side.
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (best) SetFocus(best);
}

void UiFocus::Press() {
    GameObject* object = focused();
    if (!object) return;
    if (Button* b = object->GetComponent<Button>()) return b->Click();
    if (Toggle* t = object->GetComponent<Toggle>(); t && t->interactable) t->SetIsOn(!t->isOn());
}

void UiFocus::OnFrame() {
    const Input& input = world().input();
    // Done before the held-back check, so a closed panel loses its focus mark even during a key
    // capture.
    if (focused_ && !focused()) SetFocus(nullptr);  // its panel closed
    if (keysHeldBack_) return;
    // The arrow keys and the d-pad always move the focus, whatever the run's actions are bound
    // to; the buttons of those actions move it too. One press moves once, however it came.
    auto pressed = [&input](std::string_view key, std::string_view pad, std::string_view named) {
        return input.GetKeyDown(key) || input.GetKeyDown(pad) || input.GetButtonDown(named);
    };
    if (input.GetKeyDown("tab")) Step(input.GetKey("shift"));
    if (pressed("left", "pad_dpleft", button::kLeft)) Move({-1, 0});
    if (pressed("right", "pad_dpright", button::kRight)) Move({1, 0});
    if (pressed("up", "pad_dpup", button::kUp)) Move({0, 1});
    if (pressed("down", "pad_dpdown", button::kDown)) Move({0, -1});
    // Read last, so Enter in the same frame as an arrow presses the widget just moved to.
    if (input.GetKeyDown("return")) Press();
}

void UiFocus::OnDisable() { SetFocus(nullptr); }

}  // namespace qv
