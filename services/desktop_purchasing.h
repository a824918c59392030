#pragma once
// Desktop stand-in for the purchase service: a clearly marked test store. Each purchase opens
// a dialog naming the product and what it grants, with "Buy" and "Cancel"; nothing is charged.
// Cancel reports failure.

#include "services/purchasing.h"

namespace qv {

class Text;

class DesktopPurchasing : public Purchasing {
public:
    void OnCreate() override;

    void Initialize(InitDone done) override { ReportProductList(std::move(done)); }
    void Buy(const std::string& productName, BuyDone done) override;

    // The dialog's buttons; public so tests can press them without a pointer.
    void Confirm();
    void Cancel();
    bool dialogOpen() const { return open_; }

private:
    void Finish(bool success, const std::string& message);

    Ref<GameObject> overlay_;
    Ref<Text> productText_;
    StoreProduct product_;
    BuyDone done_;
    bool open_ = false;
};

}  // namespace qv
