/*
 * Runs the game's binary as a child process that checks top-score replays, and turns the JSON
 * lines it prints into marks on the panel. Poll drives everything, once per frame: it reads the
 * running check, drops it when done, starts one that is due, then updates the panel. Request only
 * sets a flag, so several requests during one check lead to a single further check. The read
 * position and the answered ranks belong to the current check, while the verified entries carry
 * over to the next.
 */
#include "app/score_verifier.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/score_trust.h"
#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/top_score_marks.h"

namespace qv {

namespace {

// A link counts only while its rank also has a saved score.
std::vector<std::string> Links(const Store& store) {
    std::vector<std::string> links;
    for (int rank = 1; rank <= key::kTopScoreRanks; ++rank) {
        std::string link = store.GetString(key::HighScoreReplay(rank));
        if (!link.empty() && store.HasKey(key::HighScoreScore(rank))) links.push_back(std::move(link));
    }
    return links;
}


}  // namespace

ScoreVerifier::ScoreVerifier(std::filesystem::path program, std::filesystem::path saveDir)
    : program_(std::move(program)), saveDir_(std::move(saveDir)) {}

void ScoreVerifier::Request() { due_ = true; }

void ScoreVerifier::Poll(World& world) {
    if (firstPoll_) {
        firstPoll_ = false;
        if (!Links(world.store()).empty()) due_ = true;
    }
    if (child_) {
        // The output is held by the child, so answers that arrived by its exit must be read before
        // the reset below.
        const bool exited = child_->Poll();
        ReadAnswers(world);
        if (exited || LinkedAnswered(world)) child_.reset();  // a check still running is stopped
    }
    if (!child_ && due_) {
        due_ = false;
        // Nothing links to a replay: nothing to mark, so no check.
        if (!Links(world.store()).empty()) Start(world);
    }
    TopScoreMarks* panel = TopScoreMarks::instance(world).get();
    // A panel that is not the last one marked gets the marks even if nothing changed. With no
    // panel, changed_ stays set until one appears.
    if (panel && (changed_ || shownOn_.get() != panel)) {
        panel->SetVerified(verified_);
        shownOn_ = panel;
        changed_ = false;
    }
}

void ScoreVerifier::Start(World& world) {
    // A new child's output starts at byte 0, and old ranks left in answered_ could make
    // LinkedAnswered stop the new check early.
    taken_ = 0;
    answered_.clear();
    auto child = std::make_unique<ChildProcess>();
    std::string error;
    if (!child->Start(program_, {"--headless", "--verify-scores", "--json", "--save-dir", saveDir_.string()}, error)) {
        // due_ is already cleared, so a failed start is not repeated each frame; the next Request
        // tries again.
        world.log().Warning("top scores not verified: " + error);
        return;
    }
    child_ = std::move(child);
}

void ScoreVerifier::ReadAnswers(World& world) {
    const std::string& output = child_->output();
    // If the first newline is at index 20, bytes 0 to 19 are parsed and taken_ becomes 21; a
    // half-written line after it waits for a later frame. Skipped lines are passed over too, since
    // continue still advances taken_.
    for (size_t end; (end = output.find('\n', taken_)) != std::string::npos; taken_ = end + 1) {
        // With exceptions off, garbled text parses to a discarded value, which is no object and so
        // fails the tests below.
        const nlohmann::json line = nlohmann::json::parse(output.substr(taken_, end - taken_), nullptr, false);
        // Only the entries' answers mark the panel; the other kept replays have no rank.
        auto is = [&](const char* name, auto test) { return line.is_object() && line.contains(name) && test(line[name]); };
        if (!is("rank", [](const nlohmann::json& v) { return v.is_number_integer(); }) ||
            !is("file", [](const nlohmann::json& v) { return v.is_string(); }) ||
            !is("score", [](const nlohmann::json& v) { return v.is_number_integer(); }) ||
            !is("verified", [](const nlohmann::json& v) { return v.is_boolean(); }))
            continue;
        const int rank = line["rank"].get<int>();
        VerifiedEntry entry{line["file"].get<std::string>(),
                            line.contains("hash") && line["hash"].is_string() ? line["hash"].get<std::string>() : "",
                            line["score"].get<int>()};
        // Dropping the file's earlier mark first keeps one entry per file, and takes the mark away
        // if the replay no longer verifies.
        std::erase_if(verified_, [&](const VerifiedEntry& v) { return v.file == entry.file; });
        if (line["verified"].get<bool>()) {
            verified_.push_back(std::move(entry));
        } else if (!entry.file.empty()) {
            const std::string reason = line.contains("reason") && line["reason"].is_string()
                                           ? line["reason"].get<std::string>()
                                           : std::string("no reason given");
            world.log().Warning("top score " + std::to_string(rank) + " not verified: " + reason);
        }
        // Failed entries count as answered too, as do those with no file, which get no warning.
        answered_.push_back(rank);
        changed_ = true;
    }
}

// Compares against the table as it stands now, by rank; an empty table counts as fully answered.
bool ScoreVerifier::LinkedAnswered(World& world) const {
    for (const TopScoreEntry& entry : ReadTopScoreEntries(world.store()))
        if (std::find(answered_.begin(), answered_.end(), entry.rank) == answered_.end()) return false;
    return true;
}

}  // namespace qv
