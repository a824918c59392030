#pragma once
// The "verified" marks of the top-score rows: an entry is marked when the replay it links to
// ("HighScore<n>replay", by name and content hash) re-simulated to its score. Finding that out is the app's (a child
// process of the game checks the replays); this shows it. Only the marks' texts change, never
// which objects are active, so the mark is no part of the game's state: a session re-simulates
// the same whether or not an answer came, and when.

#include <string>
#include <vector>

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"

namespace qv {

// An entry found verified: its link (file name and content hash) and its score.
struct VerifiedEntry {
    std::string file;
    std::string contentHash;
    int score = 0;
};

class TopScoreMarks : public Behaviour {
public:
    static const Ref<TopScoreMarks>& instance(const World& world) { return InstancesOf(world).Get<TopScoreMarks>(); }

    // One mark per row, rank 1 first.
    std::vector<Ref<Text>> marks;

    // Creation: registers the instance.
    void OnCreate() override;
    // Each time the list shows: the marks again, in the current language.
    void OnEnable() override;

    // The entries found verified; rewrites the marks.
    void SetVerified(std::vector<VerifiedEntry> entries);
    // The entry at rank (1 first) is marked: its score and link are one found verified.
    bool IsMarked(int rank) const;

private:
    void Refresh();

    std::vector<VerifiedEntry> verified_;
};

}  // namespace qv
