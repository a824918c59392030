/*
 * Checks the overlap maths of spheres, capsules and boxes, then the trigger enters that colliders
 * in a running world send. The first half calls the shape functions directly, with hand-placed
 * cases and with random ones measured against a slower reference. The second half builds small
 * worlds, plays frames and compares a shared journal of "Receiver<-Other" lines with what is
 * expected. Enters are written only while a frame runs, so those tests change the world first,
 * play frames, then read the journal. The placement cases are the exception and ask for an overlap
 * without playing a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/detail/physics_shapes.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace qv {
namespace {

using shapes::Volume;

// ---- Shape maths -------------------------------------------------------------

Volume Sphere(Vec3 center, float radius) { return shapes::MakeSphere(center, radius); }
// Height is the whole length with both caps: radius 0.5 and height 2 end at 1 from the centre, so
// a 0.5 sphere at y 1.5 just touches. Below twice the radius the shape is a plain sphere.
Volume Capsule(Vec3 center, Vec3 axis, float radius, float height) {
    return shapes::MakeCapsule(center, axis, radius, height);
}
// Size is the full length of the sides, not half of it. The angles turn the three unit axes, so
// the box turns about its own centre.
Volume Box(Vec3 center, Vec3 size, Vec3 eulerDegrees = {}) {
    Quat q = Quat::Euler(eulerDegrees);
    return shapes::MakeBox(center, q * Vec3::Right(), q * Vec3::Up(), q * Vec3::Forward(), size);
}

// One pair of volumes and the answer wanted; the name is printed on failure, since the loop alone
// would not tell which row broke.
struct OverlapCase {
    const char* name;
    Volume a, b;
    bool overlaps;
};

// Touching rows have a gap of zero or a small overlap, and the rows apart leave at least about
// 0.01, so float rounding cannot flip an answer.
TEST(ShapeOverlap, TouchingCountsAndJustApartDoesNot) {
    const Vec3 y = Vec3::Up(), x = Vec3::Right();
    // Worked rows: a sphere at (1.3, 1.3, 1.3) is 0.3 * 1.732 = 0.52 from the box corner, so
    // radius 0.5 misses and 0.53 meets. A box turned by 45 degrees reaches 1.414 along x, so at
    // 2.3 its corner is at 0.886, inside the face at 1, and at 2.45 it is at 1.036, outside. The
    // crossed edges meet below a centre distance of 2 * 1.414 = 2.83, which lies between 2.8 and
    // 3.
    const OverlapCase cases[] = {
        {"spheres touching", Sphere({0, 0, 0}, 0.5f), Sphere({1, 0, 0}, 0.5f), true},
        {"spheres apart", Sphere({0, 0, 0}, 0.5f), Sphere({1.01f, 0, 0}, 0.5f), false},
        {"sphere at capsule side", Sphere({1, 0.5f, 0}, 0.5f), Capsule({}, y, 0.5f, 2), true},
        {"sphere beside capsule", Sphere({1.02f, 0.5f, 0}, 0.5f), Capsule({}, y, 0.5f, 2), false},
        {"sphere on capsule cap", Sphere({0, 1.5f, 0}, 0.5f), Capsule({}, y, 0.5f, 2), true},
        {"sphere over capsule cap", Sphere({0, 1.52f, 0}, 0.5f), Capsule({}, y, 0.5f, 2), false},
        {"capsule shorter than its width is a sphere", Sphere({1, 0, 0}, 0.5f), Capsule({}, y, 0.5f, 0.8f), true},
        {"capsules side by side", Capsule({}, y, 0.5f, 2), Capsule({1, 0, 0}, y, 0.5f, 2), true},
        {"capsules apart", Capsule({}, y, 0.5f, 2), Capsule({1.05f, 0, 0}, y, 0.5f, 2), false},
        {"crossed capsules touching", Capsule({}, x, 0.5f, 3), Capsule({0, 1, 0}, Vec3::Forward(), 0.5f, 3), true},
        {"crossed capsules apart", Capsule({}, x, 0.5f, 3), Capsule({0, 1.05f, 0}, Vec3::Forward(), 0.5f, 3), false},
        {"sphere on box face", Sphere({1.5f, 0, 0}, 0.5f), Box({}, {2, 2, 2}), true},
        {"sphere off box face", Sphere({1.52f, 0, 0}, 0.5f), Box({}, {2, 2, 2}), false},
        // Inside the corner's bounding cube but outside the rounded corner.
        {"sphere off box corner", Sphere({1.3f, 1.3f, 1.3f}, 0.5f), Box({}, {2, 2, 2}), false},
        {"sphere on box corner", Sphere({1.3f, 1.3f, 1.3f}, 0.53f), Box({}, {2, 2, 2}), true},
        {"sphere by turned box", Sphere({1.2f, 0, 1.2f}, 0.3f), Box({}, {2, 2, 2}, {0, 45, 0}), false},
        {"sphere by box", Sphere({1.2f, 0, 1.2f}, 0.3f), Box({}, {2, 2, 2}), true},
        {"capsule lying on box", Capsule({0, 1.5f, 0}, x, 0.5f, 4), Box({}, {2, 2, 2}), true},
        {"capsule above box", Capsule({0, 1.52f, 0}, x, 0.5f, 4), Box({}, {2, 2, 2}), false},
        {"capsule through box", Capsule({}, x, 0.1f, 10), Box({}, {0.5f, 0.5f, 0.5f}), true},
        {"capsule skew past box edge", Capsule({1.5f, 0, 1.5f}, {1, 0, -1}, 0.5f, 4), Box({}, {2, 2, 2}), false},
        {"capsule skew at box edge", Capsule({1.5f, 0, 1.5f}, {1, 0, -1}, 0.75f, 4), Box({}, {2, 2, 2}), true},
        {"boxes face to face", Box({}, {2, 2, 2}), Box({2, 0, 0}, {2, 2, 2}), true},
        {"boxes apart", Box({}, {2, 2, 2}), Box({2.01f, 0, 0}, {2, 2, 2}), false},
        {"turned box corner in", Box({}, {2, 2, 2}), Box({2.3f, 0, 0}, {2, 2, 2}, {0, 45, 0}), true},
        {"turned box corner out", Box({}, {2, 2, 2}), Box({2.45f, 0, 0}, {2, 2, 2}, {0, 45, 0}), false},
        // Only an axis across one edge of each box separates these two.
        {"crossed box edges apart", Box({}, {2, 2, 2}, {0, 45, 0}), Box({3, 0, 0}, {2, 2, 2}, {0, 0, 45}), false},
        {"crossed box edges in", Box({}, {2, 2, 2}, {0, 45, 0}), Box({2.8f, 0, 0}, {2, 2, 2}, {0, 0, 45}), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shapes::Overlaps(c.a, c.b), c.overlaps) << c.name;
        // Overlap has no order, yet the two volumes may be of different kinds, so both argument
        // orders must give the same answer.
        EXPECT_EQ(shapes::Overlaps(c.b, c.a), c.overlaps) << c.name << " (swapped)";
    }
}

// Draws the parts evenly between the bounds; lo must not exceed hi. Braces evaluate left to right,
// so x, y and z take their draws in that order.
Vec3 RandomVec(std::mt19937& rng, float lo, float hi) {
    std::uniform_real_distribution<float> u(lo, hi);
    return {u(rng), u(rng), u(rng)};
}

// Sides start at 0.1, so no box is flat. Centres within 2 of the origin on each axis, against
// sides up to 3, give a mix of boxes that meet and boxes that do not.
Volume RandomBox(std::mt19937& rng) {
    return Box(RandomVec(rng, -2, 2), RandomVec(rng, 0.1f, 3), RandomVec(rng, 0, 360));
}

// The exact distances against a dense walk along the segment.
TEST(ShapeOverlap, CoreDistancesMatchDenseSampling) {
    // The fixed seed repeats the same cases on each run, so a reported case number can be played
    // again.
    std::mt19937 rng(7);
    constexpr int kSamples = 2000;
    for (int n = 0; n < 300; ++n) {
        Volume box = RandomBox(rng);
        Vec3 a0 = RandomVec(rng, -4, 4), a1 = RandomVec(rng, -4, 4);
        Vec3 b0 = RandomVec(rng, -4, 4), b1 = RandomVec(rng, -4, 4);
        // Starts far above any distance these ranges can give, so the first sample replaces it.
        float sampledBox = 1e30f, sampledSegment = 1e30f;
        // Runs to kSamples inclusive so that both ends of the segment are sampled; the nearest
        // point is often an end.
        for (int k = 0; k <= kSamples; ++k) {
            Vec3 p = Lerp(a0, a1, static_cast<float>(k) / kSamples);
            sampledBox = std::min(sampledBox, std::sqrt(shapes::SquaredDistancePointBox(p, box)));
            sampledSegment = std::min(sampledSegment, std::sqrt(shapes::SquaredDistancePointSegment(p, b0, b1)));
        }
        // The true nearest point lies within one step of a sample, so the sampled minimum can be
        // too large by at most that step. For a segment of length 8 that is 0.004, plus 0.001 for
        // rounding.
        float slack = Distance(a0, a1) / kSamples + 1e-3f;
        // The roots are taken before comparing because the slack is a length, not a squared one.
        float toBox = std::sqrt(shapes::SquaredDistanceSegmentBox(a0, a1, box));
        float toSegment = std::sqrt(shapes::SquaredDistanceSegmentSegment(a0, a1, b0, b1));
        EXPECT_NEAR(toBox, sampledBox, slack) << "case " << n;
        EXPECT_NEAR(toSegment, sampledSegment, slack) << "case " << n;
    }
}

// Lists the 12 edges of a turned box as pairs of corners in world space.
std::vector<std::pair<Vec3, Vec3>> EdgesOf(const Volume& box) {
    std::vector<Vec3> corners;
    // Bits 0, 1 and 2 of the corner number choose the far or near side along the first, second and
    // third axis: corner 5 is +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        Vec3 c = box.center;
        c += box.axes[0] * (i & 1 ? box.halfExtents.x : -box.halfExtents.x);
        c += box.axes[1] * (i & 2 ? box.halfExtents.y : -box.halfExtents.y);
        c += box.axes[2] * (i & 4 ? box.halfExtents.z : -box.halfExtents.z);
        corners.push_back(c);
    }
    std::vector<std::pair<Vec3, Vec3>> edges;
    // Corners joined by an edge differ in one bit. Starting only from the corner where that bit is
    // clear lists each edge once: corner 0 gives 0-1, 0-2 and 0-4, and corner 7 gives none.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) edges.emplace_back(corners[i], corners[i | bit]);
    return edges;
}

// Two boxes meet exactly when an edge of one reaches the other or one holds
// the other's centre; the separating-axis test must agree.
TEST(ShapeOverlap, BoxTestAgreesWithEdgeReference) {
    std::mt19937 rng(11);
    int meeting = 0, apart = 0;
    for (int n = 0; n < 2000; ++n) {
        Volume a = RandomBox(rng), b = RandomBox(rng);
        // The smallest squared distance found so far; the edges of both boxes can only lower it.
        float gap = std::min(shapes::SquaredDistancePointBox(a.center, b), shapes::SquaredDistancePointBox(b.center, a));
        for (const auto& [p, q] : EdgesOf(a)) gap = std::min(gap, shapes::SquaredDistanceSegmentBox(p, q, b));
        for (const auto& [p, q] : EdgesOf(b)) gap = std::min(gap, shapes::SquaredDistanceSegmentBox(p, q, a));
        // The gap is squared, so this drops boxes less than 0.01 apart. A tiny rounding remainder
        // where the boxes really touch falls in the same band and is dropped too.
        if (gap > 0 && gap < 1e-4f) continue;  // grazing: either answer is fair
        // An exact comparison is enough here, since small nonzero gaps were skipped just above.
        bool expected = gap == 0;
        (expected ? meeting : apart)++;
        EXPECT_EQ(shapes::BoxesIntersect(a, b), expected) << "case " << n;
    }
    // Guards the test itself: if nearly every pair fell on one side or was skipped as grazing,
    // agreement would prove little.
    EXPECT_GT(meeting, 100);
    EXPECT_GT(apart, 100);
}

// ---- Colliders in a world ----------------------------------------------------

// Writes "Receiver<-Other" for every trigger enter it hears.
class EnterJournal : public Behaviour {
public:
    // Several behaviours share the test's one vector, so its order is the order in which handlers
    // were called. The vector must exist whenever a frame can send an enter.
    explicit EnterJournal(std::vector<std::string>& journal) : journal_(journal) {}
    void OnTriggerEnter(Collider& other) override {
        journal_.push_back(gameObject().name() + "<-" + other.gameObject().name());
    }

private:
    std::vector<std::string>& journal_;
};

// Moves through the transform, not through the body, by speed times the frame's time: a delta of
// 0.1 gives steps of 4 units.
class RunForward : public Behaviour {
public:
    float speed = 40;
    void OnFrame() override {
        transform().SetPosition(transform().position() + Vec3::Forward() * (speed * world().time().deltaTime()));
    }
};

// Destroys what it touches and leaves a trigger in its place, as a pickup's
// effect would: colliders die and are born while enters are being sent.
class DestroyWhatItTouches : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override {
        GameObject& spark = world().CreateObject("Spark");
        // The place is read before the other object is destroyed. The spark has no parent, so it
        // does not go away with what it replaces.
        spark.transform().SetPosition(other.transform().position());
        spark.AddComponent<SphereCollider>();
        world().Destroy(other.gameObject());
    }
};

// A world and a journal shared by the objects a test builds. Both helpers add an EnterJournal, so
// a full contact shows as two lines, one from each side.
class TriggerWorld : public ::testing::Test {
protected:
    // The runner's trigger as the game sets it up while running.
    GameObject& Runner(bool withBody = true, Vec3 position = {}) {
        GameObject& runner = world.CreateObject("Runner");
        runner.SetTag("Player");
        runner.transform().SetPosition(position);
        if (withBody) runner.AddComponent<Rigidbody>();
        auto& capsule = runner.AddComponent<CapsuleCollider>();
        // With height 2 and its centre raised by 1 the capsule stands on the object's origin, from
        // y 0 to 2. Zones are placed at y 1 to meet its middle.
        capsule.center = {0, 1, 0};
        capsule.height = 2;
        runner.AddComponent<EnterJournal>(journal);
        return runner;
    }
    // The default size is a wall across the path, only 0.5 deep along z, the direction RunForward
    // moves in.
    GameObject& Zone(const std::string& name, Vec3 position, Vec3 size = {3, 2, 0.5f}) {
        GameObject& zone = world.CreateObject(name);
        zone.transform().SetPosition(position);
        zone.AddComponent<BoxCollider>().size = size;
        zone.AddComponent<EnterJournal>(journal);
        return zone;
    }
    void Frames(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i) world.Frame(seconds);
    }

    World world;
    std::vector<std::string> journal;
};

struct SweepCase {
    bool withBody;
    double frameSeconds;
};

// TriggerWorld is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SweptRunner : public TriggerWorld, public ::testing::WithParamInterface<SweepCase> {};

// At 40 units/s the runner crosses a 0.5-deep wall between two checks when
// frames are slow; the sweep must still see it, once, whatever the frame rate.
TEST_P(SweptRunner, MeetsThinWallOnceAtAnyFrameRate) {
    // The wall spans z 9.75 to 10.25 and the capsule reaches 0.5 around the runner, so they
    // overlap only from 9.25 to 10.75. Steps of 4 go from 8 to 12 and no resting place touches it.
    // At 1/60 the steps are about 0.67, several checks overlap, and still one enter may be sent.
    GameObject& runner = Runner(GetParam().withBody);
    runner.AddComponent<RunForward>();
    Zone("Wall", {0, 1, 10});
    while (runner.transform().position().z < 30) world.Frame(GetParam().frameSeconds);

    std::vector<std::string> expected;
    // Without a body on either side the pair sends nothing, so the journal must stay empty even
    // though the runner passes through the wall.
    if (GetParam().withBody) expected = {"Runner<-Wall", "Wall<-Runner"};
    EXPECT_EQ(journal, expected);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SweptRunner,
                         ::testing::Values(SweepCase{true, 0.1}, SweepCase{true, 0.25}, SweepCase{true, 1.0 / 60},
                                           SweepCase{false, 0.1}));

TEST_F(TriggerWorld, EntersOncePerOverlapAndAgainAfterLeaving) {
    GameObject& runner = Runner();
    Zone("Zone", {0, 1, 0});
    // Three checks see the same overlap, but only the first may write.
    Frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"Runner<-Zone", "Zone<-Runner"}));

    journal.clear();
    // The frames played away from the zone let the contact end; without them the return would
    // count as the same contact.
    runner.transform().SetPosition({0, 0, 10});
    Frames(2);
    EXPECT_TRUE(journal.empty()) << "leaving is no enter";
    runner.transform().SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"Runner<-Zone", "Zone<-Runner"}));

    journal.clear();
    // Disabling ends a contact just as leaving does, so enabling the capsule again without moving
    // gives a new enter on both sides.
    runner.GetComponent<CapsuleCollider>()->enabled = false;
    Frames(2);
    runner.GetComponent<CapsuleCollider>()->enabled = true;
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"Runner<-Zone", "Zone<-Runner"})) << "re-enabled inside";
}

TEST_F(TriggerWorld, PartOfACompoundBodyAlsoTellsTheBodyObject) {
    GameObject& runner = Runner();
    GameObject& feet = world.CreateObject("Feet", &runner);
    feet.AddComponent<SphereCollider>().radius = 0.3f;
    feet.AddComponent<EnterJournal>(journal);
    // The feet reach from z -2.3 to -1.7 and the zone from -2.5 to -2.3, so the two just touch.
    // The runner's own capsule ends near z -0.5, well short of it.
    feet.transform().SetLocalPosition({0, 0, -2});
    Zone("Zone", {0, 0, -2.4f}, {1, 1, 0.2f});  // within reach of the feet only
    Frames(2);
    // Sorted because the test is about who is told, not in what order.
    std::sort(journal.begin(), journal.end());
    // The runner hears the zone because its body owns the feet, while the zone is told only of the
    // collider that touched it, so there is no "Zone<-Runner".
    EXPECT_EQ(journal, (std::vector<std::string>{"Feet<-Zone", "Runner<-Zone", "Zone<-Feet"}))
        << "and the capsule and the feet, one body, never meet";
}

// The change in setUp is made before the first frame. The count is of journal lines: 2 means both
// sides were told once, 0 means the pair was ignored.
struct PairRule {
    const char* name;
    bool runnerHasBody;
    std::function<void(GameObject& runner, GameObject& zone)> setUp;
    size_t enters;
};

TEST(TriggerPairs, OnlyPairsTheRulesAllow) {
    auto nothing = [](GameObject&, GameObject&) {};
    // Colliders start as triggers here: the second row makes only the zone solid and still expects
    // enters, and it takes both sides made solid to silence the pair. A second body adds no
    // further lines.
    const PairRule rules[] = {
        {"a body and a trigger", true, nothing, 2},
        {"one trigger side is enough", true,
         [](GameObject&, GameObject& zone) { zone.GetComponent<Collider>()->isTrigger = false; }, 2},
        {"two solid colliders", true,
         [](GameObject& runner, GameObject& zone) {
             zone.GetComponent<Collider>()->isTrigger = false;
             runner.GetComponent<Collider>()->isTrigger = false;
         },
         0},
        {"zone disabled", true, [](GameObject&, GameObject& zone) { zone.GetComponent<Collider>()->enabled = false; },
         0},
        {"zone inactive", true, [](GameObject&, GameObject& zone) { zone.SetActive(false); }, 0},
        {"zone destroyed", true, [](GameObject&, GameObject& zone) { zone.world().Destroy(zone); }, 0},
        {"two bodies", true, [](GameObject&, GameObject& zone) { zone.AddComponent<Rigidbody>(); }, 2},
        {"no body", false, nothing, 0},
    };
    for (const auto& rule : rules) {
        // A fresh world for each rule, so no contact or object carries over to the next row.
        World world;
        std::vector<std::string> journal;
        GameObject& runner = world.CreateObject("Runner");
        if (rule.runnerHasBody) runner.AddComponent<Rigidbody>();
        runner.AddComponent<CapsuleCollider>();
        runner.AddComponent<EnterJournal>(journal);
        GameObject& zone = world.CreateObject("Zone");
        zone.AddComponent<BoxCollider>();
        zone.AddComponent<EnterJournal>(journal);
        rule.setUp(runner, zone);
        // More than one check, so an enter wrongly sent again would raise the count above 2.
        for (int i = 0; i < 3; ++i) world.Frame(0.1);
        EXPECT_EQ(journal.size(), rule.enters) << rule.name;
    }
}

// Two places for a small probe: at inside it must overlap the built collider, at outside it must
// not. Together they pin the shape's reach or direction.
struct PlacementCase {
    const char* name;
    std::function<Collider&(World&)> build;
    Vec3 inside, outside;
};

// Collider volumes follow their object's world placement, rotation and scale.
TEST(TriggerPlacement, VolumesFollowTheirObjects) {
    const PlacementCase cases[] = {
        {"box scaled then turned",
         [](World& w) -> Collider& {
             // The turn lays the stretched x side along z, so a point 1.8 along z is inside and
             // one 1.8 along x is not. Scaling after the turn would swap the two.
             GameObject& o = w.CreateObject("Box");
             o.transform().SetLocalScale({4, 1, 1});
             o.transform().SetEulerAngles({0, 90, 0});
             return o.AddComponent<BoxCollider>();
         },
         {0, 0, 1.8f}, {1.8f, 0, 0}},
        {"box centre turns with its object",
         [](World& w) -> Collider& {
             // Turning by 90 degrees about y takes +z to +x, so the offset (0, 0, 2) becomes (2,
             // 0, 0) and the centre lands at (12, 0, 0). An offset left unturned would sit at (10,
             // 0, 2), the outside point.
             GameObject& o = w.CreateObject("Box");
             o.transform().SetPositionAndRotation({10, 0, 0}, Quat::Euler(0, 90, 0));
             auto& box = o.AddComponent<BoxCollider>();
             box.center = {0, 0, 2};
             return box;
         },
         {12, 0, 0}, {10, 0, 2}},
        {"sphere under a stretched parent",
         [](World& w) -> Collider& {
             // The scale comes only from the parent. A radius of 0.5 * 3 = 1.5 plus the probe's
             // 0.05 just reaches y 1.55 and falls short of 1.7.
             GameObject& parent = w.CreateObject("Parent");
             parent.transform().SetLocalScale({1, 3, 1});
             return w.CreateObject("Ball", &parent).AddComponent<SphereCollider>();
         },
         {0, 1.55f, 0}, {0, 1.7f, 0}},
        {"capsule stretched in height and width",
         [](World& w) -> Collider& {
             // Half the height is 2, so with the probe's 0.05 the cap is just met at y 2.05. To
             // the side, radius 1 plus 0.05 stays short of 1.15.
             GameObject& o = w.CreateObject("Capsule");
             o.transform().SetLocalScale({2, 2, 1});
             return o.AddComponent<CapsuleCollider>();  // radius 1, height 4
         },
         {0, 2.05f, 0}, {1.15f, 0, 0}},
        {"capsule laid down by its body",
         [](World& w) -> Collider& {
             GameObject& o = w.CreateObject("Capsule");
             // The long axis now lies along x: 0.95 is within half the height of 1, while 0.7 up
             // is beyond radius 0.5 plus the probe. The turn given to the body must show without a
             // frame being played.
             o.AddComponent<Rigidbody>().MoveRotation(Quat::Euler(0, 0, 90));
             return o.AddComponent<CapsuleCollider>();
         },
         {0.95f, 0, 0}, {0, 0.7f, 0}},
    };
    for (const auto& c : cases) {
        World world;
        Collider& collider = c.build(world);
        GameObject& probe = world.CreateObject("Probe");
        auto& point = probe.AddComponent<SphereCollider>();
        point.radius = 0.05f;
        probe.transform().SetPosition(c.inside);
        // Asked directly, with no frame in between, so the volumes must follow the transforms as
        // they are at the call.
        EXPECT_TRUE(Physics::Overlap(collider, point)) << c.name;
        probe.transform().SetPosition(c.outside);
        EXPECT_FALSE(Physics::Overlap(collider, point)) << c.name;
    }
}

// A handler destroys what it touches while more enters of the same check
// wait; nothing may be called on a dead object, and nothing stale stays.
TEST_F(TriggerWorld, HandlerMayDestroyTheOtherSide) {
    GameObject& runner = Runner();
    runner.AddComponent<DestroyWhatItTouches>();
    runner.AddComponent<RunForward>();
    // The coins lie side by side at the same z, so one step of the runner meets both and the
    // second enter is still waiting when the first handler destroys its coin.
    Zone("CoinA", {-0.3f, 1, 6}, {0.5f, 0.5f, 0.5f});
    Zone("CoinB", {0.3f, 1, 6}, {0.5f, 0.5f, 0.5f});
    Frames(6, 0.25);
    // No "CoinA<-Runner" line appears: each coin is destroyed in the runner's handler before its
    // own turn to be told. Touching a spark would add a "Runner<-Spark" line.
    EXPECT_EQ(journal, (std::vector<std::string>{"Runner<-CoinA", "Runner<-CoinB"}));
    EXPECT_EQ(world.physics().colliders().size(), 3u) << "the runner and two sparks";
}

// A trigger without a body keeps its volume between checks: a move of its parent, a new size
// and a new offset must each be seen at the next check.
TEST_F(TriggerWorld, AStillTriggerIsSeenWhereItsTreeAndShapeNowPutIt) {
    Runner();
    GameObject& street = world.CreateObject("Street");
    street.transform().SetPosition({0, 0, 20});
    GameObject& zone = world.CreateObject("Zone", &street);
    zone.transform().SetLocalPosition({0, 1, 0});
    auto& box = zone.AddComponent<BoxCollider>();
    box.size = {1, 1, 1};
    zone.AddComponent<EnterJournal>(journal);
    // Plays checks with the zone 20 units away, so that a volume is already kept when the parent
    // moves.
    Frames(2);
    ASSERT_TRUE(journal.empty());

    street.transform().SetPosition({0, 0, 0});  // the parent moves the zone onto the runner
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Runner<-Zone", "Zone<-Runner"}));

    journal.clear();
    // The zone now spans z 14.5 to 15.5, out of the runner's reach. The frame after it ends the
    // contact, so the next overlap counts as a new enter.
    box.center = {0, 0, 15};  // away along its own offset
    Frames(1);
    // Still centred at z 15, a length of 40 spans -5 to 35 and covers the runner at 0.
    box.size = {1, 1, 40};  // long enough to reach the runner again
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Runner<-Zone", "Zone<-Runner"}));
}

// The check keeps who is in play between checks: switching a tree off and on, moving a zone
// under a switched-off parent and back, and disabling the zone itself must each be seen at
// the next check, while objects made elsewhere change nothing.
TEST_F(TriggerWorld, ActivityChangesAfterACheckAreSeenAtTheNext) {
    Runner();
    GameObject& street = world.CreateObject("Street");
    GameObject& zone = Zone("Zone", {0, 1, 0});
    zone.SetParent(&street);
    GameObject& storeroom = world.CreateObject("Storeroom");
    storeroom.SetActive(false);
    // Counts the runner's side only. The journal is not cleared in this test, so the expected
    // number grows by one with each return.
    const auto enters = [&] { return std::count(journal.begin(), journal.end(), "Runner<-Zone"); };
    // Each change gets its own check: one sees the zone gone, one runs after the unrelated object
    // is made, and one sees the zone back. Leaving and coming without a check between would look
    // like no change.
    const auto leaveAndCome = [&](const std::function<void()>& leave, const std::function<void()>& come) {
        leave();
        Frames(1);
        world.CreateObject("Passer-by");  // a new object elsewhere between the checks
        Frames(1);
        come();
        Frames(1);
    };
    Frames(1);
    ASSERT_EQ(enters(), 1);
    leaveAndCome([&] { street.SetActive(false); }, [&] { street.SetActive(true); });
    EXPECT_EQ(enters(), 2) << "the street switched off and on";
    leaveAndCome([&] { zone.SetParent(&storeroom); }, [&] { zone.SetParent(&street); });
    EXPECT_EQ(enters(), 3) << "moved under a switched-off object and back";
    leaveAndCome([&] { zone.GetComponent<Collider>()->enabled = false; },
                 [&] { zone.GetComponent<Collider>()->enabled = true; });
    EXPECT_EQ(enters(), 4) << "the collider disabled and enabled";
    // The zone is a child of the street and goes with it, so the new zone in the same place is the
    // only one left to meet.
    world.Destroy(street);
    Frames(2);
    Zone("Zone", {0, 1, 0});
    Frames(1);
    EXPECT_EQ(enters(), 5) << "a new zone where the destroyed one was";
}

// A world shift moves the runner 100 units at once: no contact with what lies between.
TEST_F(TriggerWorld, AJumpFarLongerThanAStepIsNoSweep) {
    GameObject& runner = Runner();
    Zone("Wall", {0, 1, 50});
    // Gives the check a previous place at z 0; a sweep from there to 100 would cross the wall at
    // 50.
    Frames(2);
    runner.transform().SetPosition({0, 0, 100});
    Frames(2);
    EXPECT_TRUE(journal.empty());
}

// The zone dies after the frame's checks saw it touching; its successor
// (quite likely at the same address) must not inherit that contact.
TEST_F(TriggerWorld, ReplacedColliderEntersAfresh) {
    Runner();
    GameObject& first = Zone("Zone", {0, 1, 0});
    Frames(2);
    // The delay of 0.01 runs out within the next frame of 0.1, so the zone goes during that frame
    // and not at this call.
    world.Destroy(first, 0.01f);
    Frames(1);
    // Built in the same place before another check runs, so no check finds the runner free of a
    // zone. The old contact has to end with its collider for the second enter to be sent.
    Zone("Zone", {0, 1, 0});
    Frames(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Runner<-Zone"), 2);
}

}  // namespace
}  // namespace qv
