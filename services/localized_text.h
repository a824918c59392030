#pragma once
// Binds a Text on the same object to a word id of the text table: the text follows the current
// language when the label is enabled and whenever the table's language is set. And the rows of a
// panel that a right-to-left language reads mirrored.

#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/widgets.h"

namespace qv {

class LocalizedText : public Behaviour {
public:
    std::string wordId;  // "PlayID"
    std::string prefix;  // written before the word: "1000 " of "1000 Bytes"

    // Each enable: the text from the table.
    void OnEnable() override;
    // Writes the word's text in the current language into the Text of this object; a label bound
    // to no word keeps its text.
    void Refresh();
};

// Binds the label to a word id (its text in the scene stays until a table answers) and returns it.
Text& Localize(Text& label, std::string_view wordId, std::string_view prefix = {});
// The same for the caption of a button (the first text in its children).
Button& Localize(Button& button, std::string_view wordId, std::string_view prefix = {});

// The word's text in the current language, or `english` when the world has no text table or no
// word id is given.
std::string WordText(const World& world, std::string_view wordId, std::string_view english);
// Shows a word on a label and binds the label to it, so it follows a later change of language;
// without a word id the label shows `english` and stays unbound.
void ShowWord(Text& label, std::string_view wordId, std::string_view english);

// The direct children of this object, laid out for a left-to-right reader, are mirrored across
// the panel's middle while the language reads from the right: a caption on the left moves to the
// right, left- and right-aligned texts swap, and the "<" and ">" arrows point the other way.
class MirroredRows : public Behaviour {
public:
    void OnEnable() override;
    void Refresh();

private:
    struct Placed {
        Ref<UIRect> rect;
        Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    };
    std::vector<Placed> leftToRight_;
    bool mirrored_ = false;
};

}  // namespace qv
