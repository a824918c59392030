#pragma once
// Opening a web page in the desktop's browser.

#include <string>

namespace qv {

// True when url is an http:// or https:// address without control characters or spaces.
bool IsWebAddress(const std::string& url);
// Starts xdg-open with the address as its one argument (no shell, so nothing
// in the address is interpreted). Refuses anything that is not a web address.
// True when the opener was started; it does not wait for the browser.
bool OpenUrl(const std::string& url);

}  // namespace qv
