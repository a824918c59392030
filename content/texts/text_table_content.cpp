/*
 * Builds the localized text table from JSON files. The main file is read first, each supplement
 * found is merged into it in memory, and the result goes to TextTable::Load as a single JSON
 * string. Problems travel back as error strings and are logged in AddTextTable: a failure in the
 * main file ends the loading, one in a supplement does not.
 */
#include "content/texts/text_table_content.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/world.h"
#include "services/text_table.h"

namespace qv {

namespace {

bool ReadJson(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the text table " + file.string();
        return false;
    }
    std::stringstream contents;
    contents << in.rdbuf();
    // With exceptions turned off, malformed text yields a discarded value, which the next check
    // turns into an error.
    out = nlohmann::json::parse(contents.str(), nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        error = file.string() + ": not a JSON object";
        return false;
    }
    return true;
}

// Adds a supplement's words and their texts (by language name) to the table's JSON. A
// supplement keeps the words of one feature together, apart from the shared file.
bool MergeSupplement(nlohmann::json& table, const nlohmann::json& extra, std::string& error) {
    // Both shapes are checked before the first write, so a refusal here leaves the table as it
    // was.
    if (!extra.contains("words") || !extra["words"].is_array() || !extra.contains("texts") || !extra["texts"].is_object() ||
        !table.contains("words") || !table["words"].is_array() || !table.contains("texts") || !table["texts"].is_object()) {
        error = "a text supplement needs a \"words\" list and a \"texts\" object";
        return false;
    }
    for (const auto& word : extra["words"]) table["words"].push_back(word);
    for (const auto& [language, block] : extra["texts"].items()) {
        if (!block.is_object()) {
            error = "the supplement's texts of " + language + " are not an object";
            return false;
        }
        // A language the table lacks is created here as null and then made an object, so a
        // supplement can bring in a new language.
        nlohmann::json& into = table["texts"][language];
        if (!into.is_object()) into = nlohmann::json::object();
        // A supplement's text replaces the table's own for the same word: "Play" under a word
        // becomes "Start" if the supplement says so.
        for (const auto& [word, text] : block.items()) into[word] = text;
    }
    return true;
}

}  // namespace

std::filesystem::path TextTableFile() {
    // A variable that is set but empty counts as unset.
    if (const char* file = std::getenv("QUORVANE_TEXTS"); file && *file) return file;
    return std::filesystem::path(QV_CONTENT_DATA_DIR) / "texts.json";
}

std::vector<std::filesystem::path> TextSupplementFiles() {
    // Beside the table: a table given elsewhere (a test's) has none unless it brings its own.
    return {TextTableFile().parent_path() / "texts_access.json"};
}

void AddTextTable(World& world) {
    // A second call changes nothing while a table exists.
    if (TextTable::instance(world)) return;
    world.Create(Template{kTextTableName, [&world](GameObject& root) {
                     auto& table = root.AddComponent<TextTable>();
                     std::string error;
                     nlohmann::json json;
                     if (!ReadJson(TextTableFile(), json, error)) {
                         world.log().Error(error);
                         return;
                     }
                     for (const std::filesystem::path& file : TextSupplementFiles()) {
                         nlohmann::json extra;
                         std::error_code missing;
                         // Supplements are optional: a missing one is skipped without a log entry,
                         // and the error_code form keeps a failed lookup from throwing.
                         if (!std::filesystem::exists(file, missing)) continue;
                         if (!ReadJson(file, extra, error) || !MergeSupplement(json, extra, error))
                             world.log().Error(file.string() + ": " + error);
                     }
                     if (!table.Load(json.dump(), error)) world.log().Error(TextTableFile().string() + ": " + error);
                 }},
                 {}, Quat::Identity());
}

}  // namespace qv
