/*
 * Keeps a ranked score table in the saved store, with one registered keeper object per world.
 * Reads rebuild the table from rank 1 up to the first gap; a save inserts into that copy and
 * writes the ranks back. No copy is kept between calls, so the store is the only state of the
 * table. Changes reach the store at once, and the registered keeper flushes it when destroyed.
 */
#include "progress/high_score_manager.h"

#include <algorithm>

#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"

namespace qv {

// Returns the registered keeper or builds one. Registration must be complete before the return,
// since the result is dereferenced straight away.
HighScoreManager& HighScoreManager::_instance(World& world) {
    if (HighScoreManager* keeper = m_instance(world).get()) return *keeper;
    GameObject& object = world.Create(Template{"HighScoreManager", [](GameObject& root) {
                                          root.AddComponent<HighScoreManager>();
                                      }},
                                      {}, Quat::Identity());
    // Made inside a scene build, its creation handler waits for the build's end: register now.
    if (!m_instance(world)) InstancesOf(world).Set<HighScoreManager>(object.GetComponent<HighScoreManager>());
    return *m_instance(world);
}

void HighScoreManager::OnCreate() {
    // Three cases: the first keeper registers itself, one already registered by _instance passes
    // on to be kept, and a second one destroys itself and returns before it can be kept across
    // loads.
    if (!m_instance(world())) {
        InstancesOf(world()).Set<HighScoreManager>(this);
    } else if (m_instance(world()).get() != this) {
        world().Destroy(gameObject());
        return;
    }
    world().KeepAcrossLoads(gameObject());
}

void HighScoreManager::OnDestroy() {
    // A duplicate removed by OnCreate is not the registered keeper, so its end causes no flush.
    if (m_instance(world()).get() == this) world().store().Flush();
}

std::vector<Scores> HighScoreManager::GetHighScore() const {
    const Store& store = world().store();
    std::vector<Scores> table;
    for (int rank = 1; rank <= LeaderboardLength; ++rank) {
        // The score key alone decides whether a rank exists: with ranks 1, 2 and 4 stored, the
        // table has two entries.
        if (!store.HasKey(key::HighScoreScore(rank))) break;
        table.push_back({store.GetInt(key::HighScoreScore(rank)), store.GetString(key::HighScoreName(rank)),
                         store.GetInt(key::HighScoreAssisted(rank)) == 1});
    }
    return table;
}

void HighScoreManager::SaveHighScore(const std::string& name, std::int32_t score, bool assisted) {
    std::vector<Scores> table = GetHighScore();
    const Scores entry{score, name, assisted};
    bool placed = false;
    for (size_t i = 0; i < table.size(); ++i) {
        // Strictly lower, so earlier equal scores stay ahead: a new 70 in 90, 70, 50 becomes
        // third.
        if (table[i].score < score) {
            table.insert(table.begin() + static_cast<long>(i), entry);
            placed = true;
            break;
        }
    }
    if (!placed) {
        // A full table with no lower score is left as it is, and nothing is written.
        if (table.size() >= static_cast<size_t>(LeaderboardLength)) return;
        table.push_back(entry);
    }
    Store& store = world().store();
    // Inserting into a full table makes eleven entries; the cap drops the last.
    const size_t written = std::min(table.size(), static_cast<size_t>(LeaderboardLength));
    // An insertion shifts the entries below it, so all ranks are rewritten. If an assisted entry
    // moves from rank 3 to 4, the old mark at rank 3 must go, or its new holder would inherit it.
    for (size_t i = 0; i < written; ++i) {
        const int rank = static_cast<int>(i) + 1;
        store.SetString(key::HighScoreName(rank), table[i].name);
        store.SetInt(key::HighScoreScore(rank), table[i].score);
        // The mark is written only for an assisted entry, so a table without any keeps no such key.
        if (table[i].assisted) store.SetInt(key::HighScoreAssisted(rank), 1);
        else if (store.HasKey(key::HighScoreAssisted(rank))) store.DeleteKey(key::HighScoreAssisted(rank));
    }
    // Ranks stored beyond a gap would join the table once it closes: they go now.
    for (int rank = static_cast<int>(written) + 1; rank <= LeaderboardLength; ++rank) {
        if (!store.HasKey(key::HighScoreScore(rank)) && !store.HasKey(key::HighScoreName(rank))) continue;
        store.DeleteKey(key::HighScoreName(rank));
        store.DeleteKey(key::HighScoreScore(rank));
        if (store.HasKey(key::HighScoreAssisted(rank))) store.DeleteKey(key::HighScoreAssisted(rank));
    }
}

void HighScoreManager::ClearLeaderBoard() {
    Store& store = world().store();
    // Counted before any deletion, because a table without rank 1 reads as empty.
    const int stored = static_cast<int>(GetHighScore().size());
    for (int rank = 1; rank <= stored; ++rank) {
        store.DeleteKey(key::HighScoreName(rank));
        store.DeleteKey(key::HighScoreScore(rank));
        if (store.HasKey(key::HighScoreAssisted(rank))) store.DeleteKey(key::HighScoreAssisted(rank));
    }
}

}  // namespace qv
