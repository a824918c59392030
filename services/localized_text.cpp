#include "services/localized_text.h"

#include "platform/widgets.h"
#include "services/text_table.h"

namespace qv {

void LocalizedText::OnEnable() { Refresh(); }

void LocalizedText::Refresh() {
    const TextTable* table = TextTable::instance(world()).get();
    Text* label = GetComponent<Text>();
    if (!table || !label) return;
    label->text = table->GetText(wordId);
}

}  // namespace qv
