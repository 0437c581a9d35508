// The parallel run-time layer: teams of threads for compiled PARALLEL
// regions, their barrier, locks and THREADPRIVATE instances.
#include "rzv/parallel.h"

#include "../platform/rt_platform.h"
#include "../runtime.h"

#include <cstring>

namespace rzv::parallel {

namespace {

// A team: the region's unit and frame, its size and the barrier's state.
struct Team {
    RzvParallelUnit unit;
    void *frame;
    std::int32_t size;
    std::int32_t arrived;   // threads at the barrier
    std::int32_t phase;     // flips when the last one arrives
    std::int32_t go;        // the workers wait for it before they start
};

// The worker threads' share of a team.
struct Member {
    Team *team;
    std::int32_t number;
};

thread_local Team *current_team = nullptr;
thread_local std::int32_t thread_number = 0;
thread_local std::int32_t lock_depth = 0;   // the library lock's holds by this thread

std::int32_t running_teams = 0;   // teams of more than one thread
std::int32_t library_word = 0;
std::int32_t requested_size = 0;   // omp_set_num_threads
std::int32_t environment_size = -1;   // -1: not read yet, 0: not set

constexpr std::int32_t kMaxTeam = 256;

std::int32_t load(const std::int32_t *p) { return __atomic_load_n(p, __ATOMIC_ACQUIRE); }
void store(std::int32_t *p, std::int32_t v) { __atomic_store_n(p, v, __ATOMIC_RELEASE); }

void take(std::int32_t *word)
{
    while (__atomic_exchange_n(word, 1, __ATOMIC_ACQUIRE) != 0)
        while (load(word) != 0)
            platform::yield_thread();
}

// Message 1032 (the value given instead) for a bad environment value.
void report_bad_value()
{
    static const std::int32_t one = 1;
    TeamLock lock;
    ErrorParameterBlock &b = rzv_lca.epb;
    start_error_report(b, 1032);
    b.ep_record_info = nullptr;
    b.ep_inserts[0] = ErrorInsert{&one, insert_int4, 4};
    b.ep_insert_count = 1;
    rzv_lca.error_monitor(&b.ep_number);
}

// Message 1031: a thread call failed.
void report_thread_failure(const char *function, std::int32_t error)
{
    TeamLock lock;
    static std::int32_t number;
    number = error;
    ErrorParameterBlock &b = rzv_lca.epb;
    start_error_report(b, 1031);
    b.ep_record_info = nullptr;
    b.ep_inserts[0] = ErrorInsert{function, insert_text, static_cast<std::uint16_t>(std::strlen(function))};
    b.ep_inserts[1] = ErrorInsert{&number, insert_int4, 4};
    b.ep_insert_count = 2;
    rzv_lca.error_monitor(&b.ep_number);
}

// A positive decimal number, or 0 when the text is none.
std::int32_t positive_value(const char *text)
{
    while (*text == ' ')
        ++text;
    std::int64_t n = 0;
    const char *p = text;
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        if (n > kMaxTeam)
            n = kMaxTeam;
    }
    while (*p == ' ')
        ++p;
    return p == text || *p || n < 1 ? 0 : static_cast<std::int32_t>(n);
}

// OMP_NUM_THREADS, else PARALLEL: the number, 0 when neither is set, 1
// after message 1032.
std::int32_t read_environment()
{
    char text[64];
    for (const char *name : {"OMP_NUM_THREADS", "PARALLEL"}) {
        if (platform::environment_value(name, text, sizeof text) < 0)
            continue;
        std::int32_t n = positive_value(text);
        if (n == 0) {
            report_bad_value();
            return 1;
        }
        return n;
    }
    return 0;
}

// THREADPRIVATE blocks: the size each first registered with, and each
// thread's instances (the master's are the blocks themselves).
struct Registration {
    void *block;
    std::int32_t size;
};
constexpr std::int32_t kMaxBlocks = 256;
Registration registered[kMaxBlocks];
std::int32_t registered_count = 0;
std::int32_t registry_word = 0;

struct Instance {
    void *block;
    void *copy;
};
thread_local Instance instances[kMaxBlocks];
thread_local std::int32_t instance_count = 0;

void report_size_clash(const char *name, std::int32_t length)
{
    TeamLock lock;
    ErrorParameterBlock &b = rzv_lca.epb;
    start_error_report(b, 1038);
    b.ep_record_info = nullptr;
    b.ep_inserts[0] = ErrorInsert{name, insert_text, static_cast<std::uint16_t>(length < 0 ? 0 : length)};
    b.ep_insert_count = 1;
    rzv_lca.error_monitor(&b.ep_number);
}

// The size the block keeps: its first registration's (message 1038 for a
// larger one); -1 when the table is full.
std::int32_t register_block(void *block, std::int32_t size, const char *name, std::int32_t length)
{
    take(&registry_word);
    std::int32_t kept = -1;
    bool clash = false;
    for (std::int32_t i = 0; i < registered_count && kept < 0; ++i)
        if (registered[i].block == block) {
            kept = registered[i].size;
            clash = size > kept;
        }
    if (kept < 0 && registered_count < kMaxBlocks) {
        registered[registered_count++] = Registration{block, size};
        kept = size;
    }
    store(&registry_word, 0);
    if (clash)
        report_size_clash(name, length);
    return kept;
}

void free_instances()
{
    for (std::int32_t i = 0; i < instance_count; ++i)
        platform::heap_free(instances[i].copy);
    instance_count = 0;
}

void run_member(Team *team, std::int32_t number)
{
    current_team = team;
    thread_number = number;
    team->unit(team->size, number, 0, team->frame);
    current_team = nullptr;
    thread_number = 0;
}

void worker(void *p)
{
    auto *m = static_cast<Member *>(p);
    while (load(&m->team->go) == 0)
        platform::yield_thread();
    run_member(m->team, m->number);
    free_instances();
}

} // namespace

std::int32_t default_team_size()
{
    if (requested_size > 0)
        return requested_size;
    if (environment_size < 0)
        environment_size = read_environment();
    if (environment_size > 0)
        return environment_size;
    std::int32_t n = platform::processor_count();
    return n > kMaxTeam ? kMaxTeam : n;
}

void reset_team_size()
{
    requested_size = 0;
    environment_size = -1;
}

bool team_running() { return load(&running_teams) > 0; }

void library_lock()
{
    if (lock_depth++ == 0)
        take(&library_word);
}

void library_unlock()
{
    if (--lock_depth == 0)
        store(&library_word, 0);
}

} // namespace rzv::parallel

using namespace rzv::parallel;

extern "C" {

RZV_CDECL void rzv_ppqv(std::int32_t threads, std::int32_t, RzvParallelUnit unit, void *frame)
{
    Team team{unit, frame, 1, 0, 0, 0};
    // A region inside a team runs with a team of one.
    if (!current_team || current_team->size == 1)
        team.size = threads > 0 ? (threads > kMaxTeam ? kMaxTeam : threads) : default_team_size();
    Team *outer = current_team;
    const std::int32_t outer_number = thread_number;
    if (team.size == 1) {
        run_member(&team, 0);
        current_team = outer;
        thread_number = outer_number;
        return;
    }
    Member members[kMaxTeam];
    rzv::platform::Thread *started[kMaxTeam];
    std::int32_t count = 1;
    for (; count < team.size; ++count) {
        members[count] = Member{&team, count};
        std::int32_t error = 0;
        started[count] = rzv::platform::start_thread(worker, &members[count], &error);
        if (!started[count]) {
            report_thread_failure("pthread_create", error);
            break;
        }
    }
    // A thread that could not be made shrinks the team before anyone starts.
    team.size = count;
    __atomic_add_fetch(&running_teams, 1, __ATOMIC_ACQ_REL);
    store(&team.go, 1);
    run_member(&team, 0);
    for (std::int32_t i = 1; i < count; ++i) {
        std::int32_t error = 0;
        if (!rzv::platform::join_thread(started[i], &error))
            report_thread_failure("pthread_join", error);
    }
    __atomic_sub_fetch(&running_teams, 1, __ATOMIC_ACQ_REL);
    current_team = outer;
    thread_number = outer_number;
}

RZV_CDECL void rzv_pmxg(std::int32_t *lock) { take(lock); }

RZV_CDECL void rzv_pmxf(std::int32_t *lock) { store(lock, 0); }

RZV_CDECL void rzv_pbrr()
{
    Team *t = current_team;
    if (!t || t->size == 1)
        return;
    const std::int32_t phase = load(&t->phase);
    if (__atomic_add_fetch(&t->arrived, 1, __ATOMIC_ACQ_REL) == t->size) {
        store(&t->arrived, 0);
        store(&t->phase, phase + 1);
        return;
    }
    while (load(&t->phase) == phase)
        rzv::platform::yield_thread();
}

RZV_CDECL void *rzv_ptpv(void *block, std::int32_t size, std::int32_t copy, const char *name,
                         std::int32_t name_length)
{
    const std::int32_t kept = register_block(block, size, name, name_length);
    if (!current_team || thread_number == 0)
        return block;
    for (std::int32_t i = 0; i < instance_count; ++i)
        if (instances[i].block == block)
            return instances[i].copy;
    if (kept < 0 || instance_count >= kMaxBlocks)
        return block;
    void *instance = rzv::platform::heap_alloc_zeroed(static_cast<std::size_t>(kept > 0 ? kept : 1));
    if (!instance)
        return block;
    if (copy)
        std::memcpy(instance, block, static_cast<std::size_t>(kept < size ? kept : size));
    instances[instance_count++] = Instance{block, instance};
    return instance;
}

RZV_CDECL std::int32_t rzv_pnum() { return current_team ? current_team->size : 1; }

RZV_CDECL std::int32_t omp_get_thread_num_() { return current_team ? thread_number : 0; }

RZV_CDECL std::int32_t omp_get_num_threads_() { return rzv_pnum(); }

RZV_CDECL std::int32_t omp_get_max_threads_() { return default_team_size(); }

RZV_CDECL std::int32_t omp_get_num_procs_() { return rzv::platform::processor_count(); }

RZV_CDECL std::int32_t omp_in_parallel_() { return current_team && current_team->size > 1 ? 1 : 0; }

RZV_CDECL void omp_set_num_threads_(const std::int32_t *n)
{
    if (n && *n > 0)
        requested_size = *n > kMaxTeam ? kMaxTeam : *n;
}

} // extern "C"
