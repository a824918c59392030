#pragma once
// Places one building, chosen at random, where this component stands.

#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"

namespace qv {

class BuildingGenerator : public Behaviour {
public:
    // Building template names to choose from, shared by the plots of a level.
    std::shared_ptr<const std::vector<std::string>> buildings;

    // Start-up: creates one building at this object's world placement, as its child.
    void OnStart() override;
};

}  // namespace qv
