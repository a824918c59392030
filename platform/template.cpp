/*
 * Keeps each template in its own heap allocation, so adding other names does not move those
 * already handed out.
 */
#include "platform/template.h"

namespace qv {

const Template& TemplateLibrary::Add(Template t) {
    // The key is taken from the name before the next line moves t away.
    auto& slot = templates_[t.name];
    slot = std::make_unique<Template>(std::move(t));
    return *slot;
}

const Template* TemplateLibrary::Find(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

}  // namespace qv
