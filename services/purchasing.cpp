/*
 * Looks products up by exact name and reports the outcome of reading the list through the service
 * host.
 */
#include "services/purchasing.h"

#include "services/service_host.h"

namespace qv {

const StoreProduct* Purchasing::Find(const std::string& name) const {
    for (const StoreProduct& p : products)
        if (p.name == name) return &p;
    return nullptr;
}

void Purchasing::ReportProductList(InitDone done) {
    if (!done) return;
    const bool ok = productListError.empty();
    // The list and error are copied into the queued call, so later changes to the members do not
    // alter this report.
    DeliverServiceResult(world(), [done = std::move(done), ok, error = productListError, list = products] {
        done(ok, ok ? "Initialized" : error, ok ? list : std::vector<StoreProduct>{});
    });
}

}  // namespace qv
