// The parallel layer: fork-join, the barrier, locks, THREADPRIVATE
// instances and the team size from the environment.
#include "child.h"
#include "platform/rt_platform.h"
#include "rzv/parallel.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

namespace {

struct Record {
    std::int32_t calls[8];
    std::int32_t sizes[8];
    std::int32_t count;
    std::int32_t after_barrier_low;   // the least count a thread saw after the barrier
    std::int32_t lock;
    std::int32_t inside;              // threads inside the locked section
    std::int32_t overlaps;
    std::int32_t sum;
};

void RZV_CDECL note_thread(std::int32_t size, std::int32_t thread, std::int32_t zero, void *frame)
{
    auto *r = static_cast<Record *>(frame);
    if (thread >= 0 && thread < 8 && zero == 0) {
        __atomic_add_fetch(&r->calls[thread], 1, __ATOMIC_ACQ_REL);
        r->sizes[thread] = size;
    }
    EXPECT_EQ(omp_get_thread_num_(), thread);
    EXPECT_EQ(omp_get_num_threads_(), size);
}

TEST(RzvParallel, ForkJoinRunsTheUnitOncePerThread)
{
    for (std::int32_t n : {1, 2, 4}) {
        Record r{};
        rzv_ppqv(n, 0, note_thread, &r);
        for (std::int32_t i = 0; i < 8; ++i) {
            EXPECT_EQ(r.calls[i], i < n ? 1 : 0) << "team " << n << " thread " << i;
            if (i < n) {
                EXPECT_EQ(r.sizes[i], n);
            }
        }
        EXPECT_EQ(rzv_pnum(), 1);
        EXPECT_EQ(omp_in_parallel_(), 0);
    }
}

void RZV_CDECL inner_region(std::int32_t size, std::int32_t, std::int32_t, void *frame)
{
    auto *r = static_cast<Record *>(frame);
    __atomic_add_fetch(&r->count, 1, __ATOMIC_ACQ_REL);
    EXPECT_EQ(size, 1);
}

void RZV_CDECL outer_region(std::int32_t, std::int32_t thread, std::int32_t, void *frame)
{
    auto *r = static_cast<Record *>(frame);
    rzv_ppqv(4, 0, inner_region, r);
    EXPECT_EQ(omp_get_thread_num_(), thread);
}

TEST(RzvParallel, ANestedRegionRunsWithATeamOfOne)
{
    Record r{};
    rzv_ppqv(3, 0, outer_region, &r);
    EXPECT_EQ(r.count, 3);
}

void RZV_CDECL barrier_phases(std::int32_t size, std::int32_t, std::int32_t, void *frame)
{
    auto *r = static_cast<Record *>(frame);
    for (int phase = 1; phase <= 20; ++phase) {
        __atomic_add_fetch(&r->count, 1, __ATOMIC_ACQ_REL);
        rzv_pbrr();
        std::int32_t seen = __atomic_load_n(&r->count, __ATOMIC_ACQUIRE);
        if (seen < phase * size)
            __atomic_store_n(&r->after_barrier_low, seen, __ATOMIC_RELEASE);
        rzv_pbrr();
    }
}

TEST(RzvParallel, ABarrierHoldsEveryThread)
{
    Record r{};
    r.after_barrier_low = -1;
    rzv_ppqv(4, 0, barrier_phases, &r);
    EXPECT_EQ(r.count, 80);
    EXPECT_EQ(r.after_barrier_low, -1);
}

void RZV_CDECL locked_sums(std::int32_t, std::int32_t, std::int32_t, void *frame)
{
    auto *r = static_cast<Record *>(frame);
    for (int i = 0; i < 2000; ++i) {
        rzv_pmxg(&r->lock);
        if (__atomic_add_fetch(&r->inside, 1, __ATOMIC_ACQ_REL) != 1)
            __atomic_add_fetch(&r->overlaps, 1, __ATOMIC_ACQ_REL);
        std::int32_t v = r->sum;
        if (i % 97 == 0)
            rzv::platform::yield_thread();
        r->sum = v + 1;
        __atomic_sub_fetch(&r->inside, 1, __ATOMIC_ACQ_REL);
        rzv_pmxf(&r->lock);
    }
}

TEST(RzvParallel, TheLockExcludes)
{
    Record r{};
    rzv_ppqv(4, 0, locked_sums, &r);
    EXPECT_EQ(r.sum, 8000);
    EXPECT_EQ(r.overlaps, 0);
    EXPECT_EQ(r.lock, 0);
}

struct Tp {
    std::int32_t block[2];
    std::int32_t seen[4];
};

void RZV_CDECL private_copies(std::int32_t, std::int32_t thread, std::int32_t, void *frame)
{
    auto *t = static_cast<Tp *>(frame);
    auto *mine = static_cast<std::int32_t *>(rzv_ptpv(t->block, 8, 1, "T", 1));
    EXPECT_EQ(mine == t->block, thread == 0);
    rzv_pbrr();   // every copy is taken before the master's changes
    mine[0] += thread + 1;
    EXPECT_EQ(rzv_ptpv(t->block, 8, 1, "T", 1), mine);
    rzv_pbrr();
    t->seen[thread] = mine[0];
}

TEST(RzvParallel, ThreadprivateInstancesStartAsTheMastersCopy)
{
    Tp t{{10, 0}, {}};
    rzv_ppqv(4, 0, private_copies, &t);
    EXPECT_EQ(t.block[0], 11);
    for (std::int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(t.seen[i], 10 + i + 1);
}

void RZV_CDECL count_calls(std::int32_t, std::int32_t, std::int32_t, void *frame)
{
    __atomic_add_fetch(static_cast<std::int32_t *>(frame), 1, __ATOMIC_ACQ_REL);
}

struct EnvCase {
    const char *value;
    std::int32_t team;
    bool message;
};

TEST(RzvParallel, TeamSizeFromOmpNumThreads)
{
    const EnvCase cases[] = {{"3", 3, false}, {" 2 ", 2, false}, {"abc", 1, true}, {"0", 1, true}, {"-2", 1, true}};
    for (const EnvCase &c : cases) {
        ChildResult r = run_child([&] {
            setenv("OMP_NUM_THREADS", c.value, 1);
            rzv::parallel::reset_team_size();
            std::int32_t calls = 0;
            rzv_ppqv(0, 0, count_calls, &calls);
            std::printf("%d\n", calls);
        });
        EXPECT_EQ(r.out, std::to_string(c.team) + "\n") << c.value;
        EXPECT_EQ(r.err.find("rzv1032i-w") != std::string::npos, c.message) << c.value << ": " << r.err;
    }
}

TEST(RzvParallel, ALargerThreadprivateBlockIsMessage1038)
{
    ChildResult r = run_child([] {
        static std::int32_t block[4];
        rzv_ptpv(block, 8, 0, "TPB", 3);
        rzv_ptpv(block, 16, 0, "TPB", 3);
    });
    EXPECT_NE(r.err.find("rzv1038i-s"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("TPB"), std::string::npos) << r.err;
}

} // namespace
