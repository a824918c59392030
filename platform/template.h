#pragma once
// Templates: named builders of object trees. Creating from one (World::Create)
// builds the tree, then runs the creation and enable handlers of every active
// object in it before the call returns.
//
// A template of the library kept whole names its tree's shape: every template
// of that shape promises that its builder makes the same tree every time, the
// same objects under the same parents and the same components in the same order,
// differing only in the values it sets, reading back only what it made. The
// world then keeps such a tree whole when it is destroyed and lays it again from
// its parts for any template of the shape (see World::Create): a game that lays
// the same chunks over and over does that far more cheaply than making and
// retiring every part, and a chunk of one level serves as the same chunk of the next.

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace qv {

class GameObject;

struct Template {
    std::string name;
    // Fills the root (already named after the template) with components and children.
    std::function<void(GameObject& root)> build;
    // The shape of the tree it builds, for a template kept whole (see above); empty: not kept.
    std::string keptShape{};
    // The shape's number in the library, given when the template is added; -1: not kept.
    int keptShapeId = -1;
};

// The templates of a world by name. Pointers stay valid for the world's life.
class TemplateLibrary {
public:
    // Adds (or replaces) the template of its name; numbers its kept shape.
    const Template& Add(Template t);
    // nullptr when no template has that name.
    const Template* Find(std::string_view name) const;

private:
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
    std::map<std::string, int, std::less<>> keptShapes_;
};

}  // namespace qv
