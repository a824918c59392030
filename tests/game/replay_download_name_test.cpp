// A kept replay's name outside the save folder: the day it was made and the score it claims,
// each left out when the file does not give it, never a part of another name.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "replays/replay_folder.h"

namespace qv {
namespace {

TEST(ReplayDownloadName, SaysTheDayAndTheClaimedScoreWhereTheFileGivesThem) {
    struct Case {
        const char* file;
        int shownScore;
        const char* expected;
    } cases[] = {
        {"/save/replays/run-20270103-120501-042-17-r1.qvreplay", 12345, "quorvane-2027-01-03-12345.qvreplay"},
        {"run-20261231-235959-999-4567-r12.qvreplay", 0, "quorvane-2026-12-31-0.qvreplay"},
        {"run-20261231-235959-999-4567-r12.qvreplay", INT32_MIN, "quorvane-2026-12-31.qvreplay"},
        {"my-best.qvreplay", 800, "quorvane-800.qvreplay"},
        {"run-2026x231-235959.qvreplay", 800, "quorvane-800.qvreplay"},
        {"run-2026.qvreplay", INT32_MIN, "quorvane.qvreplay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(DownloadName({c.file, c.shownScore, {}}), c.expected);
    }
}

}  // namespace
}  // namespace qv
