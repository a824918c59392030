#pragma once
// An ordered list of texts set up with the content: the coin-alert lines of
// the alert banner, or the city names the run announces.

#include <string>
#include <vector>

namespace qv {

struct AlertTextMessages {
    std::vector<std::string> messages;
};

}  // namespace qv
