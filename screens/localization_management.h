#pragma once
// A small test screen of the text table: one text, a next-language button that does not save,
// and a handle that switches to French.

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"

namespace qv {

class LocalizationManagement : public Behaviour {
public:
    // French in the language table.
    static constexpr int kFrench = 14;

    Ref<Text> testText;

    // Start-up: writes testText.
    void OnStart() override;
    // The table's next language, not saved; then refresh.
    void NextLanguage();
    // Handle 1 sets French (saved); any other does nothing.
    void HandleInput(int handle);
    // testText from the word id "TestID", which the table does not hold.
    void Refresh();
};

}  // namespace qv
