/*
 * Stores templates by name and numbers each distinct kept shape from 0 in order of first
 * appearance.
 */
#include "platform/template.h"

namespace qv {

const Template& TemplateLibrary::Add(Template t) {
    t.keptShapeId = -1;
    if (!t.keptShape.empty()) {
        // A known shape keeps its number, so templates that share it get the same id.
        auto [shape, added] = keptShapes_.try_emplace(t.keptShape, static_cast<int>(keptShapes_.size()));
        t.keptShapeId = shape->second;
    }
    auto& slot = templates_[t.name];
    slot = std::make_unique<Template>(std::move(t));
    return *slot;
}

const Template* TemplateLibrary::Find(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

}  // namespace qv
