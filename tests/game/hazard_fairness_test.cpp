// Every obstacle can be passed by the move it asks for, at the lowest and the
// highest speed a runner reaches, and is hit by the wrong moves. The real
// runner (its capsule shapes, lane change and the character's jump and slide
// clips) runs at an obstacle placed by the real placer, once per timing of
// the move; the engine's swept triggers decide.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/saved_keys.h"
#include "common/template_names.h"
#include "content/hazards/hazards.h"
#include "content/runner/character_models.h"
#include "content/tuning.h"
#include "platform/animator_component.h"
#include "runner/data_holder.h"
#include "tests/game/runner_fixture.h"
#include "track/chunk_obstacles.h"
#include "track/obstacle_handler.h"
#include "track/runner_enemy.h"

namespace qv::testing {
namespace {

enum class Move { None, Jump, Slide, LaneChange };

const char* NameOf(Move m) {
    switch (m) {
        case Move::None: return "no move";
        case Move::Jump: return "jump";
        case Move::Slide: return "slide";
        case Move::LaneChange: return "lane change";
    }
    return "?";
}

Move MoveFor(PassMove p) {
    return p == PassMove::Jump ? Move::Jump : p == PassMove::Slide ? Move::Slide : Move::LaneChange;
}

struct Speed {
    const char* name;
    float runSpeed;    // before the character's multiplier
    float speedUpRate; // 0 holds the start speed; a huge rate reaches the top at once
    float multiplier;
};

float Multiplier(bool highest) {
    float m = CharacterRecord(0).speedMulti;
    for (int c = 1; c < kCharacterCount; ++c)
        m = highest ? std::max(m, CharacterRecord(c).speedMulti) : std::min(m, CharacterRecord(c).speedMulti);
    return m;
}

struct Outcome {
    bool hit = false;
    bool passed = false;  // ran on well past the obstacle
    int jumpsCounted = 0;
    int slidesCounted = 0;
};

constexpr float kObstacleAhead = 40;

// One run at one obstacle: the move is made when the runner is moveAt units short of it.
Outcome RunAt(const std::string& templateName, bool boss, const Speed& speed, Move move, float moveAt) {
    RunnerScene scene;
    AddHazardTemplates(scene.world);
    scene.world.CreateObject("Pacing").AddComponent<ObstacleHandler>().bossRobot = template_name::kBossRobot;
    scene.Build();
    PlayerMovement& runner = *scene.runner;
    runner.minSpeed = tuning::kMinSpeed;
    runner.maxSpeed = tuning::kMaxSpeed;
    runner.speedUpRate = speed.speedUpRate;
    auto* model = runner.GetComponent<PlayerModel>();
    model->models[0]->GetComponent<DataHolder>()->characterData.speedMulti = speed.multiplier;
    model->models[0]->AddComponent<Animator>().SetController(BuildRunnerController());
    scene.StartRunning();
    scene.Frames(2);

    // The chunk starts on the lane centre line ahead; the placer picks the lane.
    Vec3 at = scene.track->zeroPoint;
    at.y = 0;
    at.z = scene.position().z + kObstacleAhead;
    GameObject& chunk = scene.world.Create(
        Template{"ObstacleChunk",
                 [&](GameObject& root) {
                     auto choices = std::make_shared<ChunkObstacles::Choices>();
                     choices->obstacleGroups = {{{templateName}}, {{templateName}}};
                     root.AddComponent<ChunkObstacles>().choices = std::move(choices);
                 }},
        at, Quat::Identity());
    auto& placer = *chunk.GetComponent<ChunkObstacles>();
    placer.GenerateObstacles(boss);
    GameObject& obstacle = *placer.currentObstacle;
    const float obstacleZ = obstacle.transform().position().z;
    // Into the obstacle's lane (a wide one stands in both).
    const bool obstacleLeft = obstacle.transform().localPosition().x < 0 ||
                              (obstacle.transform().localPosition().x == 0 && runner.isLeft);
    if (obstacleLeft != runner.isLeft) obstacleLeft ? runner.leftInput() : runner.rightInput();
    scene.Frames(1);
    // A running enemy is the running model, in the runner's lane; the move is
    // timed by where the enemy is, not where it started.
    RunnerEnemy* enemy = obstacle.GetComponentInChildren<RunnerEnemy>();
    if (enemy) {
        enemy->female = false;
        enemy->models[0]->SetActive(true);
        enemy->models[1]->SetActive(false);
        enemy->isLeft = obstacleLeft;
    }

    Store& store = scene.world.store();
    const int jumpsBefore = store.GetInt(key::kStatObsJumped);
    const int slidesBefore = store.GetInt(key::kStatObsSlide);
    bool moved = false;
    Outcome outcome;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        float z = scene.position().z;
        float hazardZ = enemy ? enemy->transform().position().z : obstacleZ;
        if (!moved && z >= hazardZ - moveAt) {
            moved = true;
            if (move == Move::Jump) runner.upInput();
            if (move == Move::Slide) runner.downInput();
            if (move == Move::LaneChange) runner.isLeft ? runner.rightInput() : runner.leftInput();
        }
        scene.Frames(1);
        if (runner.isKnockedDown()) {
            outcome.hit = true;
            break;
        }
        if (scene.position().z > std::max(obstacleZ, enemy ? enemy->transform().position().z : obstacleZ) + 20) {
            outcome.passed = true;
            break;
        }
    }
    outcome.jumpsCounted = store.GetInt(key::kStatObsJumped) - jumpsBefore;
    outcome.slidesCounted = store.GetInt(key::kStatObsSlide) - slidesBefore;
    return outcome;
}

struct Case {
    std::string templateName;
    PassMove move;
    bool boss;
    bool wide;
};

std::vector<Case> AllObstacles() {
    std::vector<Case> cases;
    for (const auto& group : HazardObstacleGroups())
        for (const ObstacleEntry& e : group) {
            bool known = std::any_of(cases.begin(), cases.end(), [&](const Case& c) { return c.templateName == e.templateName; });
            if (!known) cases.push_back({e.templateName, e.move, false, e.templateName.find("_Wide") != std::string::npos});
        }
    cases.push_back({std::string(template_name::kBossRobot), PassMove::Jump, true, true});
    return cases;
}

TEST(HazardFairness, EveryObstaclePassesByItsMoveAndHitsTheWrongOnesAtLowestAndHighestSpeed) {
    const Speed kSpeeds[] = {
        {"lowest", tuning::kMinSpeed, 0, Multiplier(false)},
        {"highest", tuning::kMaxSpeed, 1e6f, Multiplier(true)},
    };
    for (const Case& c : AllObstacles()) {
        const Move right = MoveFor(c.move);
        // A lane change passes any obstacle that fills only one lane; the other moves must not.
        std::vector<Move> wrong = {Move::None};
        for (Move m : {Move::Jump, Move::Slide, Move::LaneChange})
            if (m != right && !(m == Move::LaneChange && !c.wide && !c.boss)) wrong.push_back(m);
        for (const Speed& speed : kSpeeds) {
            int passes = 0, longestRun = 0, run = 0;
            for (float moveAt = 0.5f; moveAt <= 24.0f; moveAt += 0.5f) {
                Outcome o = RunAt(c.templateName, c.boss, speed, right, moveAt);
                run = o.hit ? 0 : run + 1;
                longestRun = std::max(longestRun, run);
                if (o.hit) continue;
                ++passes;
                EXPECT_TRUE(o.passed) << c.templateName << " " << speed.name << " run ended before the obstacle";
                if (right == Move::Jump) {
                    EXPECT_EQ(o.jumpsCounted, 1) << c.templateName << " " << speed.name;
                }
                if (right == Move::Slide) {
                    EXPECT_EQ(o.slidesCounted, 1) << c.templateName << " " << speed.name;
                }
            }
            // Not one lucky timing: a window of at least a unit and a half of the run.
            EXPECT_GE(longestRun, 3) << c.templateName << " by " << NameOf(right) << " at the " << speed.name
                                     << " speed (" << passes << " timings passed)";
            for (Move m : wrong)
                for (float moveAt = 1.0f; moveAt <= 24.0f; moveAt += 1.0f)
                    EXPECT_TRUE(RunAt(c.templateName, c.boss, speed, m, moveAt).hit)
                        << c.templateName << " passed by " << NameOf(m) << " made " << moveAt << " short of it at the "
                        << speed.name << " speed";
        }
    }
}

}  // namespace
}  // namespace qv::testing
