// The storage the world keeps from destroyed objects: handed out oldest
// first, never in the frame it was kept in, and off limits to the address
// sanitizer while it waits, so a stale pointer still faults.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/detail/asan_poison.h"
#include "platform/reuse_queue.h"
#include "platform/world.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60;

// Makes an object from its destroy handler and notes where it was made.
class MakesOneWhenDestroyed : public Behaviour {
public:
    const void** madeAt = nullptr;
    void OnDestroy() override { *madeAt = &world().CreateObject("MadeWhileDestroying"); }
};

TEST(RecycledStorage, IsHandedOutOldestFirstAndOnlyAfterTheFrameItWasKeptIn) {
    World world;
    GameObject& first = world.CreateObject("First");
    GameObject& second = world.CreateObject("Second");
    const void* madeWhileDestroying = nullptr;
    second.AddComponent<MakesOneWhenDestroyed>().madeAt = &madeWhileDestroying;
    const void* firstAddress = &first;
    const void* secondAddress = &second;
    world.Frame(kFrame);
    world.Destroy(first);
    world.Destroy(second);
    world.Frame(kFrame);

    ASSERT_NE(madeWhileDestroying, nullptr);
    EXPECT_NE(madeWhileDestroying, firstAddress) << "storage kept in a frame waits for its end";
    EXPECT_NE(madeWhileDestroying, secondAddress);
    EXPECT_EQ(static_cast<const void*>(&world.CreateObject("A")), firstAddress) << "the oldest first";
    EXPECT_EQ(static_cast<const void*>(&world.CreateObject("B")), secondAddress);
    EXPECT_EQ(world.recycledObjects(), 0u);
}

// A search for a spare buffer takes the oldest that fits and leaves it waiting
// in its place; it finds nothing rather than something too small.
TEST(RecycledStorage, TheSearchForASpareFindsTheOldestMatchAndLeavesItQueued) {
    ReuseQueue<int> queue;
    for (int capacity : {2, 8, 4, 16}) queue.Park(capacity, 0);
    int taken = 0;
    ASSERT_TRUE(queue.Take(1, taken));  // a taken front is out of the search

    struct Case {
        int atLeast;
        int found;  // 0: none
    };
    for (Case c : {Case{1, 8}, Case{5, 8}, Case{9, 16}, Case{16, 16}, Case{17, 0}}) {
        int* match = queue.FindFirst([&](int& capacity) { return capacity >= c.atLeast; });
        if (c.found == 0) {
            EXPECT_EQ(match, nullptr) << "at least " << c.atLeast;
        } else {
            ASSERT_NE(match, nullptr) << "at least " << c.atLeast;
            EXPECT_EQ(*match, c.found) << "at least " << c.atLeast;
        }
    }
    EXPECT_EQ(queue.size(), 3u);
    ASSERT_TRUE(queue.Take(1, taken));
    EXPECT_EQ(taken, 8);
}

#if defined(QV_ASAN)
// What the world keeps after a destroy must fault like freed memory until it
// is handed out again: recycling must not hide a stale pointer from the sanitizer.
TEST(RecycledStorageDeathTest, AStalePointerToADestroyedObjectFaultsUnderTheAddressSanitizer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    World world;
    GameObject& doomed = world.CreateObject("Doomed");
    auto& component = doomed.AddComponent<MakesOneWhenDestroyed>();
    const void* madeAt = nullptr;
    component.madeAt = &madeAt;
    world.Frame(kFrame);
    const void* staleAddress = &doomed;
    const volatile char* staleObject = reinterpret_cast<const volatile char*>(&doomed);
    const volatile char* staleComponent = reinterpret_cast<const volatile char*>(&component);
    world.Destroy(doomed);
    world.Frame(kFrame);
    ASSERT_EQ(world.recycledObjects(), 1u);

    EXPECT_DEATH((void)staleObject[sizeof(void*)], "use-after-poison");
    EXPECT_DEATH((void)staleComponent[sizeof(void*)], "use-after-poison");
    // Handed out again, the storage is an object like any other.
    GameObject& made = world.CreateObject("Made");
    EXPECT_EQ(static_cast<const void*>(&made), staleAddress);
    EXPECT_EQ(made.name(), "Made");
}
#endif

}  // namespace
}  // namespace qv
