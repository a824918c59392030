// The application-level requests of the world: quitting and opening a web page.

#include "platform/web_address.h"
#include "platform/world.h"

namespace qv {

bool World::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        log_.Warning("Not opened, not a web address: " + url);
        return false;
    }
    if (!urlOpener_) {
        log_.Line("Open page: " + url);
        return true;
    }
    return urlOpener_(url);
}

}  // namespace qv
