#pragma once
// Templates: named builders of object trees. Creating from one (World::Create)
// builds the tree, then runs the creation and enable handlers of every active
// object in it before the call returns.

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
};

// The templates of a world by name. Pointers stay valid for the world's life.
class TemplateLibrary {
public:
    const Template& Add(Template t);
    // nullptr when no template has that name.
    const Template* Find(std::string_view name) const;

private:
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
};

}  // namespace qv
