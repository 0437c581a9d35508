// Bound entries: each slot enters its procedure with its frame in ecx (where
// a fastcall routine takes its first argument), slots are taken and given
// back as a stack, pages are added as the stack grows, and each thread has
// slots of its own.
#include "runtime.h"
#include "rzv/parallel.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <vector>

namespace {

__attribute__((fastcall, noinline)) std::uintptr_t frame_in_ecx(std::uintptr_t ecx)
{
    return ecx;
}

using Entry = std::uintptr_t(__attribute__((fastcall)) *)(std::uintptr_t);

void *take(std::uintptr_t frame)
{
    return rzv_xabe(reinterpret_cast<void *>(frame), reinterpret_cast<void *>(&frame_in_ecx));
}

std::uintptr_t enter(void *slot)
{
    // The caller's ecx is not the frame the slot gives.
    return reinterpret_cast<Entry>(slot)(0xdead);
}

TEST(RzvBoundEntries, NestedSlotsKeepTheirFramesAndAreReused)
{
    void *outer = take(0x1000);
    void *inner = take(0x2000);
    EXPECT_NE(outer, inner);
    EXPECT_EQ(enter(inner), 0x2000u);
    EXPECT_EQ(enter(outer), 0x1000u);
    rzv_xdbe(inner);
    void *again = take(0x3000);
    EXPECT_EQ(again, inner);
    EXPECT_EQ(enter(again), 0x3000u);
    EXPECT_EQ(enter(outer), 0x1000u);
    rzv_xdbe(outer);  // gives back the slots taken after it too
    EXPECT_EQ(take(0x4000), outer);
    rzv_xdbe(outer);
}

TEST(RzvBoundEntries, PagesAreAddedAsTheStackGrows)
{
    std::vector<void *> slots;
    for (std::uintptr_t i = 0; i < 700; ++i)
        slots.push_back(take(0x10 * i + 0x10));
    for (std::uintptr_t i = 0; i < 700; ++i)
        ASSERT_EQ(enter(slots[i]), 0x10 * i + 0x10) << i;
    rzv_xdbe(slots[300]);
    EXPECT_EQ(take(0x77), slots[300]);
    EXPECT_EQ(enter(slots[299]), 0x10 * 299 + 0x10);
    rzv_xdbe(slots[0]);
    EXPECT_EQ(take(0x99), slots[0]);
    rzv_xdbe(slots[0]);
}

struct Pair {
    std::int32_t taken;
    void *slots[2];
    std::uintptr_t seen[2];
};

void RZV_CDECL take_in_thread(std::int32_t, std::int32_t thread, std::int32_t, void *frame)
{
    auto *p = static_cast<Pair *>(frame);
    void *slot = take(0x100 * static_cast<std::uintptr_t>(thread + 1));
    p->slots[thread] = slot;
    // Both threads hold a slot before either enters its own.
    __atomic_add_fetch(&p->taken, 1, __ATOMIC_ACQ_REL);
    while (__atomic_load_n(&p->taken, __ATOMIC_ACQUIRE) < 2) {
    }
    p->seen[thread] = enter(slot);
    rzv_xdbe(slot);
}

TEST(RzvBoundEntries, ThreadsTakeSlotsOfTheirOwn)
{
    Pair p{};
    rzv_ppqv(2, 0, take_in_thread, &p);
    ASSERT_EQ(p.taken, 2);
    EXPECT_NE(p.slots[0], p.slots[1]);
    EXPECT_EQ(p.seen[0], 0x100u);
    EXPECT_EQ(p.seen[1], 0x200u);
}

} // namespace
