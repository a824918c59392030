/*
 * Keeps labels and panel rows in step with the current language of the world's text table. A
 * LocalizedText looks its word up on enable and when the table refreshes labels, while Localize
 * and ShowWord attach that binding to existing widgets. MirroredRows does the same for direction,
 * swapping the horizontal placement of a panel's children and restoring it from the placements
 * saved at the first flip.
 */
#include "services/localized_text.h"

#include "platform/world.h"
#include "services/text_table.h"

namespace qv {

void LocalizedText::OnEnable() { Refresh(); }

void LocalizedText::Refresh() {
    const TextTable* table = TextTable::instance(world()).get();
    Text* label = GetComponent<Text>();
    // With no table, no Text beside it or no word id, the label keeps whatever text it has.
    if (!table || !label || wordId.empty()) return;
    label->text = prefix + table->GetText(wordId);
}

Text& Localize(Text& label, std::string_view wordId, std::string_view prefix) {
    auto& localized = label.gameObject().AddComponent<LocalizedText>();
    localized.wordId = std::string(wordId);
    localized.prefix = std::string(prefix);
    // The word and prefix are set after the component is added, so an enable during AddComponent
    // finds no word; this call writes the text.
    localized.Refresh();
    return label;
}

Button& Localize(Button& button, std::string_view wordId, std::string_view prefix) {
    if (Text* caption = button.gameObject().GetComponentInChildren<Text>(true)) Localize(*caption, wordId, prefix);
    return button;
}

std::string WordText(const World& world, std::string_view wordId, std::string_view english) {
    const TextTable* table = TextTable::instance(world).get();
    return table && !wordId.empty() ? table->GetText(wordId) : std::string(english);
}

void ShowWord(Text& label, std::string_view wordId, std::string_view english) {
    auto* bound = label.gameObject().GetComponent<LocalizedText>();
    if (!bound && !wordId.empty()) bound = &label.gameObject().AddComponent<LocalizedText>();
    // An existing binding is updated even for an empty word id. Its id becomes empty, so later
    // refreshes skip it and the English text stays.
    if (bound) {
        bound->wordId = std::string(wordId);
        bound->prefix.clear();
    }
    label.text = WordText(label.world(), wordId, english);
}

namespace {

TextAlign Mirrored(TextAlign align) {
    return align == TextAlign::Left ? TextAlign::Right : align == TextAlign::Right ? TextAlign::Left : align;
}

void MirrorArrow(GameObject& object) {
    Text* caption = object.GetComponentInChildren<Text>(true);
    if (!caption) return;
    if (caption->text == "<") caption->text = ">";
    else if (caption->text == ">") caption->text = "<";
}

void MirrorTexts(GameObject& object) {
    if (Text* text = object.GetComponent<Text>()) text->align = Mirrored(text->align);
    for (const auto& child : object.children())
        if (Text* text = child->GetComponent<Text>()) text->align = Mirrored(text->align);
}

}  // namespace

void MirroredRows::OnEnable() { Refresh(); }

void MirroredRows::Refresh() {
    const TextTable* table = TextTable::instance(world()).get();
    const bool wanted = table && table->rightToLeft();
    // Alignments and arrows are flipped relative to their present state, so a repeated refresh in
    // the same direction must stop here or it would undo them.
    if (wanted == mirrored_) return;
    if (leftToRight_.empty()) {
        for (const auto& child : gameObject().children())
            if (UIRect* rect = child->GetComponent<UIRect>())
                leftToRight_.push_back({*rect, rect->anchorMin, rect->anchorMax, rect->offsetMin, rect->offsetMax});
    }
    for (const Placed& placed : leftToRight_) {
        UIRect* rect = placed.rect.get();
        if (!rect) continue;
        if (wanted) {
            // Both edges are reflected and change places, so min stays below max: anchors 0.1 to
            // 0.4 become 0.6 to 0.9, and offsets 10 to 50 become -50 to -10.
            rect->anchorMin.x = 1 - placed.anchorMax.x;
            rect->anchorMax.x = 1 - placed.anchorMin.x;
            rect->offsetMin.x = -placed.offsetMax.x;
            rect->offsetMax.x = -placed.offsetMin.x;
        } else {
            rect->anchorMin = placed.anchorMin;
            rect->anchorMax = placed.anchorMax;
            rect->offsetMin = placed.offsetMin;
            rect->offsetMax = placed.offsetMax;
        }
        MirrorTexts(rect->gameObject());
        MirrorArrow(rect->gameObject());
    }
    mirrored_ = wanted;
}

}  // namespace qv
