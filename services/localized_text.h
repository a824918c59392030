#pragma once
// Binds a Text on the same object to a word id of the text table: the text follows the current
// language when the label is enabled and whenever the table's language is set.

#include <string>

#include "platform/object.h"

namespace qv {

class LocalizedText : public Behaviour {
public:
    std::string wordId;  // "PlayID"

    // Each enable: the text from the table.
    void OnEnable() override;
    // Writes the word's text in the current language into the Text of this object.
    void Refresh();
};

}  // namespace qv
