// Running enemies (two models) and missile launchers with their missile.
#include "content/hazards/enemies.h"

#include "common/animator_names.h"
#include "common/access/colour_palette.h"
#include "common/tags.h"
#include "common/template_names.h"
#include "content/hazards/shapes.h"
#include "content/hazards/tally.h"
#include "platform/animator_component.h"
#include "platform/physics.h"
#include "platform/required.h"
#include "platform/world.h"
#include "runner/player_movement.h"
#include "track/missile_enemy.h"
#include "track/missile_move_forward.h"
#include "track/runner_enemy.h"

namespace qv {

namespace {
const Color kEnemyColor = Color::Hex(0x2B2B2B);
const Color kEnemyTrim = Color::Hex(0xE03A8C);
const Color kFemaleColor = Color::Hex(0x7A2E9E);
constexpr Color kLauncherColor = RoleColour(ColourRole::Launcher);
constexpr Color kLauncherMark = RoleColour(ColourRole::Laser);  // bright on the dark tower
const Color kMissileColor = Color::Hex(0xD9D9D9);

// The content's answer to who calls SwapLane: the standing enemy mirrors the
// runner's lane changes, 0.6 s late, so she keeps to the other lane unless
// the runner doubles back.
class SwapOnRunnerLaneChange : public Behaviour {
public:
    void OnStart() override {
        if (const PlayerMovement* runner = Required(*this, PlayerMovement::instance(world()), "PlayerMovement (the runner)"))
            lastRunnerLeft_ = runner->isLeft;
    }
    void OnFrame() override {
        PlayerMovement* runner = Required(*this, PlayerMovement::instance(world()), "PlayerMovement (the runner)");
        if (!runner || runner->isLeft == lastRunnerLeft_) return;
        lastRunnerLeft_ = runner->isLeft;
        if (auto* enemy = GetComponent<RunnerEnemy>()) enemy->SwapLane();
    }

private:
    bool lastRunnerLeft_ = true;
};

AnimatorController EnemyController() {
    AnimatorController c;
    c.AddBool(anim::param::kRun);
    c.AddState(0, AnimatorState(anim::state::kIdle, 1.0f));
    c.AddState(0, AnimatorState(anim::state::kRun, 0.5f));
    c.AddTransition(0, AnimatorTransition(anim::state::kIdle, anim::state::kRun).When(AnimatorCondition::BoolIs(anim::param::kRun, true)).WithDuration(0.1f));
    c.AddTransition(0, AnimatorTransition(anim::state::kRun, anim::state::kIdle).When(AnimatorCondition::BoolIs(anim::param::kRun, false)).WithDuration(0.1f));
    return c;
}

GameObject& BuildFigure(GameObject& parent, const char* name, const Color& body, const Color& trim, bool dress) {
    GameObject& model = parent.world().CreateObject(name, &parent);
    AddBlock(model, "Legs", {0, 0.45f, 0}, {0.5f, 0.9f, 0.35f}, body);
    AddBlock(model, "Torso", {0, 1.3f, 0}, dress ? Vec3{0.9f, 0.9f, 0.5f} : Vec3{0.7f, 0.8f, 0.4f}, trim);
    AddBlock(model, "Head", {0, 1.95f, 0}, {0.45f, 0.45f, 0.45f}, body, MeshShape::Sphere);
    return model;
}

// The root gets the placer's half turn and sits in the road's middle; "Lanes"
// turns back so the enemy's lanes and heading follow the chunk (it faces
// along the road and runs backwards, at the runner).
void BuildRunnerEnemy(GameObject& root) {
    GameObject& lanes = root.world().CreateObject("Lanes", &root);
    lanes.transform().SetLocalEulerAngles({0, 180, 0});
    GameObject& enemy = root.world().CreateObject("Enemy", &lanes);
    enemy.SetTag(tag::kEnemy);
    auto& capsule = enemy.AddComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 2.2f;
    capsule.center = {0, 1.1f, 0};
    enemy.AddComponent<Rigidbody>();
    enemy.AddComponent<SmashCounter>();
    auto& runner = enemy.AddComponent<RunnerEnemy>();
    runner.models[0] = BuildFigure(enemy, "RunnerModel", kEnemyColor, kEnemyTrim, false);
    runner.models[1] = BuildFigure(enemy, "FemaleModel", kFemaleColor, kEnemyTrim, true);
    runner.models[0]->AddComponent<Animator>().SetController(EnemyController());
    enemy.AddComponent<SwapOnRunnerLaneChange>();
}

// A tower that blocks its lane; its missile leaves 2 units in front of it
// at head height and flies down the lane at the runner.
void BuildMissileLauncher(GameObject& root) {
    GameObject& hit = AddZone(root, "Hit", tag::kEnemy, {0, 2.3f, 0}, {2.0f, 4.6f, 1.2f});
    // Crossed like the robot: a lane blocker, passed by a lane change.
    PaintCross(*AddBlock(hit, "Tower", {}, {2.0f, 4.6f, 1.2f}, kLauncherColor).GetComponent<MeshRenderer>(),
               kLauncherMark);
    AddZone(root, "Stat", tag::kStat, {0, 2.5f, 0}, {2.0f, 5.0f, 1.2f});
    GameObject& missile = root.world().CreateObject("Missile", &root);
    missile.SetTag(tag::kEnemy);
    missile.transform().SetLocalEulerAngles({90, 0, 0});  // its up axis points along the launcher's forward
    auto& sphere = missile.AddComponent<SphereCollider>();
    sphere.radius = 0.35f;
    missile.AddComponent<Rigidbody>();
    missile.AddComponent<MissileMoveForward>();
    missile.AddComponent<SmashCounter>();
    AddBlock(missile, "Shell", {0, 0, 0}, {0.35f, 0.9f, 0.35f}, kMissileColor, MeshShape::Capsule);
    GameObject& flame = AddBlock(missile, "Flame", {0, -0.55f, 0}, {0.3f, 0.3f, 0.3f}, Color::Hex(0xFF8A1A), MeshShape::Sphere);
    flame.GetComponent<MeshRenderer>()->unlit = true;
    auto& launcher = root.AddComponent<MissileEnemy>();
    launcher.missile = missile;
    launcher.launchSound = root.world().audio().FindClip("missile");
}
}  // namespace

void AddEnemyTemplates(World& world) {
    // Placed as obstacles all run long: kept whole like them.
    world.templates().Add({std::string(template_name::kRunnerEnemy), BuildRunnerEnemy, "RunnerEnemy"});
    world.templates().Add({std::string(template_name::kMissileLauncher), BuildMissileLauncher, "MissileLauncher"});
}

}  // namespace qv
