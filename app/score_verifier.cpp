#include "app/score_verifier.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/top_score_marks.h"

namespace qv {

namespace {

std::vector<std::string> Links(const Store& store) {
    std::vector<std::string> links;
    for (int rank = 1; rank <= key::kTopScoreRanks; ++rank) {
        std::string link = store.GetString(key::HighScoreReplay(rank));
        if (!link.empty() && store.HasKey(key::HighScoreScore(rank))) links.push_back(std::move(link));
    }
    return links;
}

void Forget(std::vector<std::string>& names, const std::string& name) {
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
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
    if (panel && (changed_ || shownOn_.get() != panel)) {
        panel->SetVerified(verified_);
        shownOn_ = panel;
        changed_ = false;
    }
}

void ScoreVerifier::Start(World& world) {
    taken_ = 0;
    answered_.clear();
    auto child = std::make_unique<ChildProcess>();
    std::string error;
    if (!child->Start(program_, {"--headless", "--verify-scores", "--json", "--save-dir", saveDir_.string()}, error)) {
        world.log().Warning("top scores not verified: " + error);
        return;
    }
    child_ = std::move(child);
}

void ScoreVerifier::ReadAnswers(World& world) {
    const std::string& output = child_->output();
    for (size_t end; (end = output.find('\n', taken_)) != std::string::npos; taken_ = end + 1) {
        const nlohmann::json line = nlohmann::json::parse(output.substr(taken_, end - taken_), nullptr, false);
        if (!line.is_object() || !line.contains("file") || !line["file"].is_string() || !line.contains("verified") ||
            !line["verified"].is_boolean())
            continue;
        const std::string file = line["file"].get<std::string>();
        const bool verified = line["verified"].get<bool>();
        Forget(verified_, file);
        if (verified) verified_.push_back(file);
        answered_.push_back(file);
        changed_ = true;
        if (!verified && line.contains("rank") && line["rank"].is_number_integer())
            world.log().Warning("top score " + std::to_string(line["rank"].get<int>()) + ": its replay " + file +
                                " does not re-simulate to its score");
    }
}

bool ScoreVerifier::LinkedAnswered(World& world) const {
    for (const std::string& link : Links(world.store()))
        if (std::find(answered_.begin(), answered_.end(), link) == answered_.end()) return false;
    return true;
}

}  // namespace qv
