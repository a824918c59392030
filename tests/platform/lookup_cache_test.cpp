// What the engine keeps instead of recomputing: world placement until
// something above moves, the tag index, a collider's body until the tree
// changes. Each must follow every change that can make it stale.

#include <gtest/gtest.h>

#include "platform/physics.h"
#include "platform/world.h"

namespace qv {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(WorldPlacement, FollowsEveryMoveAboveAndAReparent) {
    World world;
    GameObject& root = world.CreateObject("Root");
    GameObject& middle = world.CreateObject("Middle", &root);
    GameObject& leaf = world.CreateObject("Leaf", &middle);
    GameObject& other = world.CreateObject("Other");
    middle.transform().SetLocalPosition({0, 0, 2});
    leaf.transform().SetLocalPosition({1, 0, 0});
    ExpectNear(leaf.transform().position(), {1, 0, 2});  // read once: now kept

    root.transform().SetLocalPosition({10, 0, 0});
    ExpectNear(leaf.transform().position(), {11, 0, 2});
    root.transform().SetLocalEulerAngles({0, 90, 0});  // +x turns to -z
    ExpectNear(leaf.transform().position(), {12, 0, -1});
    root.transform().SetLocalScale({2, 2, 2});
    ExpectNear(leaf.transform().position(), {14, 0, -2});
    ExpectNear(leaf.transform().lossyScale(), {2, 2, 2});
    middle.transform().Rotate({0, 90, 0});
    ExpectNear(leaf.transform().forward(), {0, 0, -1});  // turned twice by 90 degrees

    // A move of the middle seen from the leaf after the root was read in between.
    ExpectNear(root.transform().position(), {10, 0, 0});
    middle.transform().SetLocalPosition({0, 0, 0});
    ExpectNear(leaf.transform().position(), {8, 0, 0});

    other.transform().SetPosition({0, 5, 0});
    const Vec3 before = leaf.transform().position();
    leaf.SetParent(&other, true);
    ExpectNear(leaf.transform().position(), before);
    other.transform().SetLocalPosition({0, 6, 0});
    ExpectNear(leaf.transform().position(), before + Vec3{0, 1, 0});
    root.transform().SetLocalPosition({-50, 0, 0});  // no longer above the leaf
    ExpectNear(leaf.transform().position(), before + Vec3{0, 1, 0});
}

TEST(TagIndex, FindsByTagThroughRetagsDeactivationAndDestruction) {
    World world;
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    GameObject& child = world.CreateObject("Child", &a);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);

    b.SetTag("Player");
    EXPECT_EQ(world.FindWithTag("Player"), &b);
    child.SetTag("Player");  // two now: the first in tree order wins
    EXPECT_EQ(world.FindWithTag("Player"), &child);
    a.SetActive(false);
    EXPECT_EQ(world.FindWithTag("Player"), &b);
    a.SetActive(true);
    child.SetTag("Enemy");
    EXPECT_EQ(world.FindWithTag("Player"), &b);
    EXPECT_EQ(world.FindWithTag("Enemy"), &child);

    world.Destroy(b);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);  // marked: no longer found
    world.Frame(1.0 / 60);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);
    world.Destroy(a);
    world.Frame(1.0 / 60);
    EXPECT_EQ(world.FindWithTag("Enemy"), nullptr);
    GameObject& later = world.CreateObject("Later");
    later.SetTag("Enemy");
    EXPECT_EQ(world.FindWithTag("Enemy"), &later);
    EXPECT_EQ(world.FindAllWithTag("Enemy").size(), 1u);
}

TEST(ColliderBody, FollowsReparentsAndBodiesAddedOrDestroyed) {
    World world;
    GameObject& carrier = world.CreateObject("Carrier");
    GameObject& part = world.CreateObject("Part", &carrier);
    auto& collider = part.AddComponent<SphereCollider>();
    EXPECT_EQ(collider.attachedBody(), nullptr);

    auto& body = carrier.AddComponent<Rigidbody>();
    EXPECT_EQ(collider.attachedBody(), &body);

    GameObject& other = world.CreateObject("Other");
    auto& otherBody = other.AddComponent<Rigidbody>();
    part.SetParent(&other);
    EXPECT_EQ(collider.attachedBody(), &otherBody);
    part.SetParent(nullptr);
    EXPECT_EQ(collider.attachedBody(), nullptr);

    part.SetParent(&carrier);
    EXPECT_EQ(collider.attachedBody(), &body);
    world.Destroy(carrier);
    world.Frame(1.0 / 60);  // the part went with it; the other body is untouched
    EXPECT_EQ(world.physics().colliders().size(), 0u);
    EXPECT_EQ(otherBody.gameObject().name(), "Other");
}

}  // namespace
}  // namespace qv
