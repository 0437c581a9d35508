// The parallel layer: fork-join, the barrier, locks, THREADPRIVATE
// instances and the team size from the environment.
#include "child.h"
#include "platform/rt_platform.h"
#include "rzv/parallel.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <sched.h>
#include <cstring>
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

void RZV_CDECL middle_region(std::int32_t size, std::int32_t, std::int32_t, void *frame)
{
    auto *r = static_cast<Record *>(frame);
    EXPECT_EQ(size, 1);
    EXPECT_EQ(omp_in_parallel_(), 1);
    rzv_ppqv(4, 0, inner_region, r);
    EXPECT_EQ(omp_in_parallel_(), 1);
}

void RZV_CDECL two_deep_region(std::int32_t, std::int32_t, std::int32_t, void *frame)
{
    rzv_ppqv(4, 0, middle_region, frame);
}

TEST(RzvParallel, ARegionInsideANestedOneStillRunsWithATeamOfOne)
{
    Record r{};
    rzv_ppqv(3, 0, two_deep_region, &r);
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(omp_in_parallel_(), 0);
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

struct Locks {
    std::int32_t simple;
    std::int32_t nest[2];
    std::int32_t seen[4][3];   // per thread: test of each lock, then the nest count
};

// Thread 0 holds both locks over a barrier; the others' tests fail then
// and succeed once it has let them go.
void RZV_CDECL lock_owners(std::int32_t, std::int32_t thread, std::int32_t, void *frame)
{
    auto *l = static_cast<Locks *>(frame);
    if (thread == 0) {
        omp_set_lock_(&l->simple);
        omp_set_nest_lock_(l->nest);
        l->seen[0][2] = omp_test_nest_lock_(l->nest);
    }
    rzv_pbrr();
    if (thread != 0) {
        l->seen[thread][0] = omp_test_lock_(&l->simple);
        l->seen[thread][1] = omp_test_nest_lock_(l->nest);
    }
    rzv_pbrr();
    if (thread == 0) {
        omp_unset_nest_lock_(l->nest);
        omp_unset_nest_lock_(l->nest);
        omp_unset_lock_(&l->simple);
    }
    rzv_pbrr();
    if (thread == 1) {
        l->seen[1][2] = omp_test_nest_lock_(l->nest);
        omp_unset_nest_lock_(l->nest);
    }
}

TEST(RzvParallel, ALockSetByOneThreadIsNotAnothers)
{
    Locks l{};
    omp_init_lock_(&l.simple);
    omp_init_nest_lock_(l.nest);
    rzv_ppqv(3, 0, lock_owners, &l);
    EXPECT_EQ(l.seen[0][2], 2);   // the owner sets its nestable lock again
    for (int t : {1, 2}) {
        EXPECT_EQ(l.seen[t][0], 0) << t;
        EXPECT_EQ(l.seen[t][1], 0) << t;
    }
    EXPECT_EQ(l.seen[1][2], 1);
    EXPECT_EQ(l.simple, 0);
    EXPECT_EQ(l.nest[0], 0);
    EXPECT_EQ(omp_test_lock_(&l.simple), 1);
    omp_destroy_lock_(&l.simple);
    omp_destroy_nest_lock_(l.nest);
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
    static Tp t{{10, 0}, {}};   // a block of an address of its own: instances outlive their region
    rzv_ppqv(4, 0, private_copies, &t);
    EXPECT_EQ(t.block[0], 11);
    for (std::int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(t.seen[i], 10 + i + 1);
}

// Without COPYIN a thread's instance starts from the block's initial values
// and keeps its own from one region to the next, nested regions too.
void RZV_CDECL bump_instance(std::int32_t, std::int32_t thread, std::int32_t, void *frame)
{
    auto *t = static_cast<Tp *>(frame);
    auto *mine = static_cast<std::int32_t *>(rzv_ptpv(t->block, 8, 0, "K", 1));
    t->seen[thread] = mine[0];
    rzv_pbrr();
    mine[0] += thread + 1;
}

void RZV_CDECL nested_instance(std::int32_t, std::int32_t, std::int32_t, void *frame)
{
    auto *t = static_cast<Tp *>(frame);
    auto *mine = static_cast<std::int32_t *>(rzv_ptpv(t->block, 8, 0, "K", 1));
    mine[1] = mine[0];
}

void RZV_CDECL read_instance(std::int32_t, std::int32_t thread, std::int32_t, void *frame)
{
    auto *t = static_cast<Tp *>(frame);
    rzv_ppqv(0, 0, nested_instance, t);
    auto *mine = static_cast<std::int32_t *>(rzv_ptpv(t->block, 8, 0, "K", 1));
    t->seen[thread] = mine[0] * 100 + mine[1];
}

TEST(RzvParallel, ThreadprivateInstancesLastFromRegionToRegion)
{
    static Tp t{{5, 0}, {}};
    rzv_ppqv(4, 0, bump_instance, &t);
    for (std::int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(t.seen[i], 5) << i;
    rzv_ppqv(4, 0, read_instance, &t);
    for (std::int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(t.seen[i], (5 + i + 1) * 101) << i;
    EXPECT_EQ(t.block[0], 6);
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

// OMP_GET_NUM_PROCS and the team size without OMP_NUM_THREADS count the
// processors the process may run on, not all those online.
TEST(RzvParallel, ProcessorsAreThoseTheAffinityAllows)
{
    ChildResult r = run_child([&] {
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof set, &set) != 0)
            std::exit(3);
        int first = 0;
        while (!CPU_ISSET(first, &set))
            ++first;
        CPU_ZERO(&set);
        CPU_SET(first, &set);
        if (sched_setaffinity(0, sizeof set, &set) != 0)
            std::exit(3);
        unsetenv("OMP_NUM_THREADS");
        rzv::parallel::reset_team_size();
        std::int32_t calls = 0;
        rzv_ppqv(0, 0, count_calls, &calls);
        std::printf("%d %d\n", omp_get_num_procs_(), calls);
    });
    EXPECT_EQ(r.out, "1 1\n") << r.err;
}

void RZV_CDECL check_chunk(std::int32_t, std::int32_t, std::int32_t, void *frame)
{
    rzv_pchk(static_cast<const std::int64_t *>(frame));
}

// A chunk size of zero or less is message 1036 from thread 0 alone; a
// positive one (above 32 bits too) none.
TEST(RzvParallel, ANonPositiveChunkIsMessage1036Once)
{
    const std::int64_t chunks[] = {0, -5, 1, std::int64_t{1} << 32};
    for (std::int64_t chunk : chunks) {
        ChildResult r = run_child([&] { rzv_ppqv(4, 0, check_chunk, &chunk); });
        std::size_t count = 0;
        for (std::size_t at = r.err.find("rzv1036i-w"); at != std::string::npos; at = r.err.find("rzv1036i-w", at + 1))
            ++count;
        EXPECT_EQ(count, chunk <= 0 ? 1u : 0u) << chunk << ": " << r.err;
    }
}

// A NUM_THREADS value of zero or less is message 1046 with the value; a
// positive one none.
TEST(RzvParallel, ANonPositiveTeamSizeIsMessage1046)
{
    for (std::int32_t threads : {0, -3, 2}) {
        ChildResult r = run_child([&] { rzv_pnth(&threads); });
        const bool message = r.err.find("rzv1046i-w") != std::string::npos;
        EXPECT_EQ(message, threads <= 0) << threads << ": " << r.err;
        if (threads < 0) {
            EXPECT_NE(r.err.find("-3 is specified"), std::string::npos) << r.err;
        }
    }
}

void RZV_CDECL check_schedule(std::int32_t, std::int32_t, std::int32_t, void *)
{
    rzv_psch();
    rzv_psch();
}

// OMP_SCHEDULE that is not a kind with an optional positive chunk size is
// message 1037, once a run; unset or valid, none.
TEST(RzvParallel, ABadOmpScheduleIsMessage1037Once)
{
    const EnvCase cases[] = {{nullptr, 0, false},      {"dynamic,2", 0, false}, {" Guided ", 0, false},
                             {"static , 4", 0, false}, {"bogus", 0, true},      {"static,0", 0, true},
                             {"dynamic,", 0, true},    {"static,3x", 0, true},  {"", 0, true}};
    for (const EnvCase &c : cases) {
        ChildResult r = run_child([&] {
            if (c.value) setenv("OMP_SCHEDULE", c.value, 1);
            else unsetenv("OMP_SCHEDULE");
            rzv_ppqv(3, 0, check_schedule, nullptr);
        });
        std::size_t count = 0;
        for (std::size_t at = r.err.find("rzv1037i-w"); at != std::string::npos; at = r.err.find("rzv1037i-w", at + 1))
            ++count;
        EXPECT_EQ(count, c.message ? 1u : 0u) << (c.value ? c.value : "(unset)") << ": " << r.err;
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

// A unit's copies of the two members of a THREADPRIVATE block: loaded
// (COPYIN on the first pass), incremented, stored back, loaded again.
struct Members {
    std::int32_t block[2];
    std::int32_t seen[4];
};

void RZV_CDECL member_copies(std::int32_t, std::int32_t thread, std::int32_t, void *frame)
{
    auto *m = static_cast<Members *>(frame);
    const std::int32_t size = 8, length = 1, zero = 0, four = 4, bytes = 4;
    const std::int32_t copyin = 2, store = 1, load = 0;
    const char *const name = "M";
    std::int32_t a = -1, b = -1;
    rzv_ptpm(m->block, &size, &name, &length, &zero, &bytes, &a, &copyin);
    rzv_ptpm(m->block, &size, &name, &length, &four, &bytes, &b, &copyin);
    rzv_pbrr();   // every thread has the master's values before it stores
    a += 1;
    b += thread;
    rzv_ptpm(m->block, &size, &name, &length, &zero, &bytes, &a, &store);
    rzv_ptpm(m->block, &size, &name, &length, &four, &bytes, &b, &store);
    a = b = 0;
    rzv_ptpm(m->block, &size, &name, &length, &zero, &bytes, &a, &load);
    rzv_ptpm(m->block, &size, &name, &length, &four, &bytes, &b, &load);
    m->seen[thread] = a * 100 + b;
}

TEST(RzvParallel, MemberCopiesLoadAndStoreTheThreadsOwnInstance)
{
    static Members m{{41, 10}, {}};
    rzv_ppqv(4, 0, member_copies, &m);
    EXPECT_EQ(m.block[0], 42);
    EXPECT_EQ(m.block[1], 10);
    for (std::int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(m.seen[i], 4200 + 10 + i) << i;
}

// A member reached through a slot: COPYIN (6) gives each thread's instance
// the master's value, each thread stores through its slot, and a second
// slot (5) of the same member names the same storage.
struct Slots {
    std::int32_t block[2];
    std::int32_t seen[4];
    std::int32_t *slots[4];
};

void RZV_CDECL member_slots(std::int32_t, std::int32_t thread, std::int32_t, void *frame)
{
    auto *m = static_cast<Slots *>(frame);
    const std::int32_t size = 8, length = 1, four = 4, bytes = 4, copyin = 6, address = 5;
    const char *const name = "S";
    std::int32_t *at = nullptr, *again = nullptr;
    rzv_ptpm(m->block, &size, &name, &length, &four, &bytes, &at, &copyin);
    rzv_pbrr();   // every thread has the master's value before any stores
    *at += thread;
    rzv_ptpm(m->block, &size, &name, &length, &four, &bytes, &again, &address);
    m->seen[thread] = *again;
    m->slots[thread] = again;
}

TEST(RzvParallel, MemberSlotsNameTheThreadsOwnInstance)
{
    static Slots m{{0, 30}, {}, {}};
    rzv_ppqv(4, 0, member_slots, &m);
    EXPECT_EQ(m.block[1], 30);
    EXPECT_EQ(m.slots[0], &m.block[1]);
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m.seen[i], 30 + i) << i;
        for (std::int32_t j = 0; j < i; ++j)
            EXPECT_NE(m.slots[i], m.slots[j]) << i << ' ' << j;
    }
}

TEST(RzvParallel, NoMemberCopyRunsPastTheSizeTheBlockKept)
{
    ChildResult r = run_child([] {
        static std::int32_t block[4] = {1, 2, 3, 4};
        const std::int32_t small = 8, large = 16, length = 3, eight = 8, bytes = 4, load = 0, store = 1;
        const char *const name = "TPB";
        std::int32_t x = -1, y = 99;
        rzv_ptpm(block, &small, &name, &length, &eight, &bytes, &x, &load);   // past 8 bytes: not copied
        std::printf("%d\n", x);
        std::fflush(stdout);
        rzv_ptpm(block, &large, &name, &length, &eight, &bytes, &y, &store);  // message 1038, not stored
        std::printf("%d\n", block[2]);
    });
    EXPECT_EQ(r.out.substr(0, 3), "-1\n");
    EXPECT_EQ(r.out.find("99"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("rzv1038i-s"), std::string::npos) << r.err;
}

struct Broadcast {
    std::int32_t seen[4];
};

void RZV_CDECL broadcast_value(std::int32_t, std::int32_t thread, std::int32_t, void *frame)
{
    auto *b = static_cast<Broadcast *>(frame);
    std::int32_t mine = thread == 0 ? 77 : thread;
    const std::int32_t executor = thread == 0 ? 1 : 0, bytes = 4;
    rzv_pcps(&executor, &mine, &bytes);
    b->seen[thread] = mine;
}

TEST(RzvParallel, CopyprivateGivesEveryThreadTheExecutorsValue)
{
    Broadcast b{};
    rzv_ppqv(4, 0, broadcast_value, &b);
    for (std::int32_t v : b.seen)
        EXPECT_EQ(v, 77);
}

// ---- the entries compiled directives call ----

struct Blocks {
    std::int32_t first, last, step, kind;
    std::int64_t chunk;
    std::int32_t covered[64];     // how many threads ran each iteration
    std::int32_t last_runners;    // threads told they run the last iteration
    std::int32_t last_value;      // the DO variable's final value on that thread
};

void RZV_CDECL run_blocks(std::int32_t, std::int32_t, std::int32_t, void *frame)
{
    auto *b = static_cast<Blocks *>(frame);
    std::int32_t mine_first = 0, mine_last = 0, runs_last = 0, more = 0;
    std::int64_t state = 0;
    std::int32_t i = 0;
    for (;;) {
        rzv_pdo4(&b->first, &b->last, &b->step, &b->kind, &b->chunk, &state, &mine_first, &mine_last, &runs_last,
                 &more);
        if (!more)
            break;
        for (i = mine_first; b->step > 0 ? i <= mine_last : i >= mine_last; i += b->step)
            __atomic_add_fetch(&b->covered[(i - b->first) / b->step], 1, __ATOMIC_ACQ_REL);
    }
    if (runs_last) {
        __atomic_add_fetch(&b->last_runners, 1, __ATOMIC_ACQ_REL);
        b->last_value = i;
    }
}

TEST(RzvParallel, EachIterationRunsOnceInTheBlocksOfTheTeam)
{
    struct Loop {
        std::int32_t first, last, step, team, count;
    };
    const Loop loops[] = {{1, 10, 1, 4, 10}, {1, 3, 1, 4, 3}, {10, 1, -3, 3, 4},
                          {5, 4, 1, 4, 0},   {0, 62, 2, 7, 32}, {1, 1, 1, 2, 1}};
    // Static blocks, static chunks, dynamic and guided (with and without a chunk).
    const std::int32_t kinds[][2] = {{0, 0}, {1, 3}, {1, 1}, {2, 0}, {2, 4}, {3, 0}, {3, 2}};
    for (const auto &kind : kinds)
        for (const Loop &l : loops) {
            Blocks b{l.first, l.last, l.step, kind[0], kind[1], {}, 0, 0};
            rzv_ppqv(l.team, 0, run_blocks, &b);
            for (std::int32_t k = 0; k < 64; ++k)
                EXPECT_EQ(b.covered[k], k < l.count ? 1 : 0)
                    << kind[0] << "," << kind[1] << " " << l.first << ":" << l.last << ":" << l.step << " at " << k;
            EXPECT_EQ(b.last_runners, l.count > 0 ? 1 : 0);
            if (l.count > 0) {
                EXPECT_EQ(b.last_value, l.first + l.count * l.step);
            }
        }
}

// ORDERED loops one after another without a barrier (NOWAIT), more of
// them than the run time keeps turns for at once, some of no iterations:
// each runs its ORDERED sections in the order of its own iterations.
struct OrderedLoops {
    static constexpr std::int32_t kLoops = 20;
    std::int32_t count[kLoops];
    std::int32_t order[kLoops][16];
};

std::int32_t ordered_trips(std::int32_t loop) { return (loop % 3) * 5; }

void RZV_CDECL run_ordered_loops(std::int32_t, std::int32_t, std::int32_t, void *frame)
{
    auto *o = static_cast<OrderedLoops *>(frame);
    for (std::int32_t loop = 0; loop < OrderedLoops::kLoops; ++loop) {
        // Static blocks, static chunks of 2, dynamic and guided, ORDERED.
        const std::int32_t kinds[] = {0, 1, 2, 3};
        const std::int32_t kind = kinds[loop % 4] + 8, first = 1, last = ordered_trips(loop), step = 1;
        const std::int64_t chunk = loop % 4 == 1 ? 2 : 0;
        std::int64_t state = 0;
        std::int32_t a = 0, b = 0, runs_last = 0, more = 0;
        for (;;) {
            rzv_pdo4(&first, &last, &step, &kind, &chunk, &state, &a, &b, &runs_last, &more);
            if (!more)
                break;
            for (std::int32_t i = a; i <= b; ++i) {
                rzv_pord();
                const std::int32_t k = o->count[loop]++;
                if (k < 16)
                    o->order[loop][k] = i;
            }
            rzv_podn();
        }
    }
}

TEST(RzvParallel, EachOrderedLoopHasATurnOfItsOwn)
{
    for (std::int32_t team : {2, 3, 4}) {
        OrderedLoops o{};
        rzv_ppqv(team, 0, run_ordered_loops, &o);
        for (std::int32_t loop = 0; loop < OrderedLoops::kLoops; ++loop) {
            ASSERT_EQ(o.count[loop], ordered_trips(loop)) << team << " threads, loop " << loop;
            for (std::int32_t k = 0; k < o.count[loop]; ++k)
                EXPECT_EQ(o.order[loop][k], k + 1) << team << " threads, loop " << loop;
        }
    }
}

TEST(RzvParallel, ALongLoopOfEightByteIndicesSplitsWithoutOverflow)
{
    const std::int64_t first = INT64_MAX - 5, last = INT64_MAX, step = 1;
    std::int64_t a = 0, b = 0, chunk = 0, state = 0;
    std::int32_t runs_last = 0, more = 0, kind = 0;
    rzv_pdo8(&first, &last, &step, &kind, &chunk, &state, &a, &b, &runs_last, &more);
    EXPECT_EQ(more, 1);
    EXPECT_EQ(a, first);
    EXPECT_EQ(b, last);
    EXPECT_EQ(runs_last, 1);
}

TEST(RzvParallel, ReductionsStartFromTheIdentityAndCombine)
{
    struct Case {
        std::int32_t op, type;
        double target, copy, want;
    };
    const Case cases[] = {{1, 3, 5, 7, 12}, {2, 3, 5, 7, 35}, {3, 3, -4, -9, -4}, {4, 3, -4, -9, -9},
                          {9, 3, 12, 10, 8}, {10, 3, 12, 3, 15}, {11, 3, 12, 10, 6}, {1, 10, 1.5, 2.25, 3.75},
                          {3, 10, 1.5, 2.25, 2.25}, {4, 9, 1.5, 2.25, 1.5}};
    const std::int32_t one = 1;
    for (const Case &c : cases) {
        unsigned char target[8] = {}, copy[8] = {};
        auto put = [&](unsigned char *p, double v) {
            if (c.type == 3) {
                std::int32_t i = static_cast<std::int32_t>(v);
                std::memcpy(p, &i, 4);
            } else if (c.type == 9) {
                float f = static_cast<float>(v);
                std::memcpy(p, &f, 4);
            } else {
                std::memcpy(p, &v, 8);
            }
        };
        put(target, c.target);
        put(copy, c.copy);
        // A copy set to the identity leaves the target as it is.
        unsigned char identity[8] = {};
        std::memcpy(identity, target, 8);
        unsigned char neutral[8] = {};
        rzv_prin(&c.op, &c.type, &one, neutral);
        rzv_pred(&c.op, &c.type, &one, identity, neutral);
        EXPECT_EQ(std::memcmp(identity, target, 8), 0) << c.op << " " << c.type;
        rzv_pred(&c.op, &c.type, &one, target, copy);
        unsigned char want[8] = {};
        put(want, c.want);
        EXPECT_EQ(std::memcmp(target, want, 8), 0) << c.op << " " << c.type;
    }
    // LOGICAL(4) .AND. and .NEQV. over two elements.
    const std::int32_t logical = 16, two = 2, op_and = 5, op_neqv = 8;
    std::int32_t t[2] = {1, 1}, cp[2] = {0, 1};
    rzv_pred(&op_and, &logical, &two, t, cp);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[1], 1);
    rzv_prin(&op_neqv, &logical, &two, cp);
    EXPECT_EQ(cp[0], 0);
    EXPECT_EQ(cp[1], 0);
}

TEST(RzvParallel, QuadReductionsCombineByQuadArithmetic)
{
    // REAL(16) (type 11) and COMPLEX(16) (type 14): +, *, MAX, MIN.
    const std::int32_t one = 1, real16 = 11, complex16 = 14;
    struct Case {
        std::int32_t op;
        __float128 target, copy, want;
    };
    const __float128 third = __float128(1) / 3;
    const Case cases[] = {{1, third, 2, third + 2}, {2, third, -3, third * -3}, {3, -2, -0.5, -0.5},
                          {3, 1.5, -7, 1.5},        {4, -2, -0.5, -2},          {4, 0.25, 8, 0.25}};
    for (const Case &c : cases) {
        __float128 t = c.target, cp = c.copy, id = 0;
        rzv_prin(&c.op, &real16, &one, &id);
        __float128 kept = t;
        rzv_pred(&c.op, &real16, &one, &kept, &id);
        EXPECT_TRUE(kept == t) << c.op;
        rzv_pred(&c.op, &real16, &one, &t, &cp);
        EXPECT_TRUE(t == c.want) << c.op;
    }
    // (1 + 2i)(3 - i) = 5 + 5i; the sum adds the parts.
    const std::int32_t add = 1, mul = 2;
    __float128 z[2] = {1, 2}, w[2] = {3, -1}, id[2] = {7, 7};
    rzv_prin(&mul, &complex16, &one, id);
    EXPECT_TRUE(id[0] == 1 && id[1] == 0);
    rzv_pred(&mul, &complex16, &one, z, w);
    EXPECT_TRUE(z[0] == 5 && z[1] == 5);
    rzv_pred(&add, &complex16, &one, z, w);
    EXPECT_TRUE(z[0] == 8 && z[1] == 4);
}

struct Named {
    std::int32_t inside_a, inside_b, overlaps, sum_a, sum_b;
};

void RZV_CDECL named_sections(std::int32_t, std::int32_t thread, std::int32_t, void *frame)
{
    auto *n = static_cast<Named *>(frame);
    const std::int32_t low = 17, high = thread % 2 == 0 ? 1 : 2;
    for (int i = 0; i < 500; ++i) {
        rzv_pcrg(&low, &high);
        // Taken again by its holder: the inner give keeps it held.
        const bool again = i % 7 == 0;
        if (again)
            rzv_pcrg(&low, &high);
        std::int32_t *inside = high == 1 ? &n->inside_a : &n->inside_b;
        std::int32_t *sum = high == 1 ? &n->sum_a : &n->sum_b;
        if (__atomic_add_fetch(inside, 1, __ATOMIC_ACQ_REL) != 1)
            __atomic_add_fetch(&n->overlaps, 1, __ATOMIC_ACQ_REL);
        std::int32_t v = *sum;
        if (again)
            rzv_pcrf(&low, &high);
        if (i % 53 == 0 || again)
            rzv::platform::yield_thread();
        *sum = v + 1;
        __atomic_sub_fetch(inside, 1, __ATOMIC_ACQ_REL);
        rzv_pcrf(&low, &high);
    }
}

TEST(RzvParallel, ALockOfOneNameExcludesOnlyItsOwnSectionsAndItsHolderTakesItAgain)
{
    Named n{};
    rzv_ppqv(4, 0, named_sections, &n);
    EXPECT_EQ(n.sum_a, 1000);
    EXPECT_EQ(n.sum_b, 1000);
    EXPECT_EQ(n.overlaps, 0);
}

struct Picks {
    std::int32_t ones, sections[3];
};

void RZV_CDECL pick_threads(std::int32_t, std::int32_t, std::int32_t, void *frame)
{
    auto *p = static_cast<Picks *>(frame);
    std::int32_t flag = 0;
    rzv_pone(&flag);
    if (flag)
        __atomic_add_fetch(&p->ones, 1, __ATOMIC_ACQ_REL);
    for (std::int32_t k = 0; k < 3; ++k) {
        rzv_psec(&k, &flag);
        if (flag)
            __atomic_add_fetch(&p->sections[k], 1, __ATOMIC_ACQ_REL);
    }
}

TEST(RzvParallel, MasterAndEachSectionRunOnOneThread)
{
    for (std::int32_t team : {1, 2, 4}) {
        Picks p{};
        rzv_ppqv(team, 0, pick_threads, &p);
        EXPECT_EQ(p.ones, 1);
        for (std::int32_t k = 0; k < 3; ++k)
            EXPECT_EQ(p.sections[k], 1) << team << " " << k;
    }
}

TEST(RzvParallel, ACopyRunsOnlyWhenItsFlagIsSet)
{
    std::int32_t a[3] = {1, 2, 3}, b[3] = {7, 8, 9};
    const std::int32_t no = 0, yes = 1, bytes = 12;
    rzv_pcpy(&no, a, b, &bytes);
    EXPECT_EQ(a[0], 1);
    rzv_pcpy(&yes, a, b, &bytes);
    EXPECT_EQ(a[2], 9);
}

std::int32_t fork_calls = 0;

void RZV_CDECL count_fork(std::int32_t size, std::int32_t, std::int32_t, void *)
{
    if (size > 0)
        __atomic_add_fetch(&fork_calls, 1, __ATOMIC_ACQ_REL);
}

TEST(RzvParallel, AFalseIfClauseForksATeamOfOne)
{
    const std::int32_t three = 3, yes = 1, no = 0;
    fork_calls = 0;
    rzv_pfrk(&three, &yes, count_fork);
    EXPECT_EQ(fork_calls, 3);
    fork_calls = 0;
    rzv_pfrk(&three, &no, count_fork);
    EXPECT_EQ(fork_calls, 1);
}

} // namespace

namespace {

struct Statements {
    std::uint8_t active;
    std::int32_t owner;      // the thread whose statement is in progress, or -1
    std::int32_t intrusions; // calls that found another thread's statement in progress
    std::int32_t done;
};

// One call of a statement: the StatementLock's scope is the call's.
void statement_call(Statements *s, std::uint8_t flags, std::int32_t thread)
{
    rzv::parallel::StatementLock lock(flags, s->active);
    if (flags & rzv::ioctl::a_first_call) {
        if (s->owner != -1)
            ++s->intrusions;
        s->owner = thread;
        s->active = 1;
    } else if (s->owner != thread) {
        ++s->intrusions;
    }
    if (flags & rzv::ioctl::a_ends) {
        s->owner = -1;
        s->active = 0;
        ++s->done;
    }
}

void RZV_CDECL item_by_item(std::int32_t, std::int32_t thread, std::int32_t, void *frame)
{
    auto *s = static_cast<Statements *>(frame);
    for (int k = 0; k < 200; ++k) {
        statement_call(s, rzv::ioctl::a_first_call, thread);
        for (int item = 0; item < 3; ++item)
            statement_call(s, 0, thread);
        statement_call(s, rzv::ioctl::a_ends, thread);
    }
}

} // namespace

// A statement whose items come one a call holds the library lock from its
// first call to the call that ends it: no other thread's call comes between.
TEST(RzvParallel, AStatementOverSeveralCallsKeepsTheLock)
{
    Statements s{0, -1, 0, 0};
    rzv_ppqv(4, 0, item_by_item, &s);
    EXPECT_EQ(s.intrusions, 0);
    EXPECT_EQ(s.done, 800);
    EXPECT_EQ(s.active, 0);
}
