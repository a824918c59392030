/*
 * Keeps one test label in step with the text table. Both language calls change the table first and
 * refresh after, since the label holds assigned text and does not follow the table itself.
 */
#include "screens/localization_management.h"

#include "platform/required.h"
#include "services/text_table.h"

namespace qv {

void LocalizationManagement::OnStart() { Refresh(); }

void LocalizationManagement::NextLanguage() {
    if (TextTable* table = Required(*this, TextTable::instance(world()), "TextTable")) table->NextLanguage();
    Refresh();
}

void LocalizationManagement::HandleInput(int handle) {
    if (handle != 1) return;
    if (TextTable* table = Required(*this, TextTable::instance(world()), "TextTable")) table->SetLanguage(kFrench);
    Refresh();
}

void LocalizationManagement::Refresh() {
    const TextTable* table = Required(*this, TextTable::instance(world()), "TextTable");
    // Without the widget or the table, the old text stays.
    if (Text* text = testText.get(); text && table) text->text = table->GetText("TestID");
}

}  // namespace qv
