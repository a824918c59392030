#pragma once
// The local table of the ten best scores, highest first, kept in the saved store under
// "HighScore<n>score" and "HighScore<n>name" (n = 1..10) and read afresh on every use. The
// keeper is made on first use, survives scene loads, and flushes the store when the game ends.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

struct Scores {
    std::int32_t score = 0;
    std::string name;
};

class HighScoreManager : public Behaviour {
public:
    static constexpr int LeaderboardLength = 10;

    // The keeper, made as an object named "HighScoreManager" on first use.
    static HighScoreManager& _instance(World& world);

    // Creation: registers or destroys itself; survives loads.
    void OnCreate() override;
    // The keeper lives until the game ends: its end is the quit, which flushes the store.
    void OnDestroy() override;

    // Enters a score: below every equal one, dropping the former tenth when the table is full.
    void SaveHighScore(const std::string& name, std::int32_t score);
    // The table: ranks 1, 2, ... up to the first rank that is not stored.
    std::vector<Scores> GetHighScore() const;
    // Deletes the stored ranks of the table.
    void ClearLeaderBoard();

private:
    static const Ref<HighScoreManager>& m_instance(const World& world) { return InstancesOf(world).Get<HighScoreManager>(); }
};

}  // namespace qv
