// The parallel run-time layer: teams of threads for compiled PARALLEL
// regions, their barrier, locks and THREADPRIVATE instances.
#include "rzv/parallel.h"

// REAL(16) arithmetic of the math library.
extern "C" {
RZV_CDECL void *g_aqaq(void *result, const void *x, const void *y);
RZV_CDECL void *g_aqsq(void *result, const void *x, const void *y);
RZV_CDECL void *g_aqmq(void *result, const void *x, const void *y);
}

#include "../platform/rt_platform.h"
#include "../runtime.h"
#include "../services.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>

namespace rzv::parallel {

namespace {

// The shared state of a DYNAMIC or GUIDED loop: the loop's number in the
// region (a slot serves loop n, then n + kLoopSlots once every thread has
// left it), the next iteration to hand out and the threads done with it.
struct LoopSlot {
    std::int32_t word;   // guards next and done
    std::int32_t loop;
    std::int32_t done;
    std::uint64_t next;
};
constexpr std::int32_t kLoopSlots = 8;

// The turn of an ORDERED loop: the loop's number among the region's ORDERED
// loops (a slot serves loop n, then n + kLoopSlots once its last chunk has
// ended) and the iteration whose ORDERED sections run now.
struct OrderedSlot {
    std::int32_t word;   // guards turn
    std::int32_t loop;
    std::uint64_t turn;
};

// A team: the region's unit and frame, its size and the barrier's state.
struct Team {
    RzvParallelUnit unit;
    void *frame;
    std::int32_t size;
    std::int32_t arrived;   // threads at the barrier
    std::int32_t phase;     // flips when the last one arrives
    std::int32_t go;        // the workers wait for it before they start
    void *broadcast;        // COPYPRIVATE: the executing thread's variable
    std::int32_t active;    // teams of more than one thread among it and those around it
    std::int32_t owner;     // whose THREADPRIVATE instances the forking thread uses
    LoopSlot loops[kLoopSlots];
    OrderedSlot ordered[kLoopSlots];
};

// The worker threads' share of a team.
struct Member {
    Team *team;
    std::int32_t number;
};

thread_local Team *current_team = nullptr;
thread_local std::int32_t thread_number = 0;
thread_local std::int32_t lock_depth = 0;   // the library lock's holds by this thread
// Whose THREADPRIVATE instances the thread uses: its number in the
// outermost team (0 for the program's own thread), kept in nested teams.
thread_local std::int32_t instance_owner = 0;
// The calling thread's loops: how many DYNAMIC or GUIDED loops and how many
// ORDERED loops of its team it started, the number of its current ORDERED
// loop, and the iterations (from 0) of its current chunk and of the whole
// loop.
struct ChunkState {
    std::int32_t loops;
    std::int32_t ordered_loops, ordered_loop;
    std::uint64_t start, end, count;
};
thread_local ChunkState chunk_state{};

std::int32_t running_teams = 0;   // teams of more than one thread
std::int32_t library_word = 0;
std::int32_t requested_size = 0;   // omp_set_num_threads
std::int32_t environment_size = -1;   // -1: not read yet, 0: not set

constexpr std::int32_t kMaxTeam = 256;

std::int32_t load(const std::int32_t *p) { return __atomic_load_n(p, __ATOMIC_ACQUIRE); }
void store(std::int32_t *p, std::int32_t v) { __atomic_store_n(p, v, __ATOMIC_RELEASE); }

// A tag of the calling thread, nonzero and its own (the owner of a nestable lock).
std::int32_t thread_tag()
{
    static std::int32_t last_tag = 0;
    thread_local std::int32_t tag = 0;
    if (tag == 0)
        tag = __atomic_add_fetch(&last_tag, 1, __ATOMIC_ACQ_REL);
    return tag;
}

void take(std::int32_t *word)
{
    while (__atomic_exchange_n(word, 1, __ATOMIC_ACQUIRE) != 0)
        while (load(word) != 0)
            platform::yield_thread();
}

// Reports a message of the parallel layer with its inserts; the caller
// holds the team lock, so static insert values stay until it is shown.
void report_team_message(std::int32_t number, std::initializer_list<ErrorInsert> inserts)
{
    report_service_message(number, inserts);
}

// Message 1032 (the value given instead) for a bad environment value.
void report_bad_value()
{
    static const std::int32_t one = 1;
    TeamLock lock;
    report_team_message(1032, {ErrorInsert{&one, insert_int4, 4}});
}

// Message 1036 (a SCHEDULE chunk size that is not positive) or 1037 (a bad
// OMP_SCHEDULE), without inserts.
void report_schedule_error(std::int32_t number)
{
    TeamLock lock;
    report_team_message(number, {});
}

// Message 1046: a NUM_THREADS value that is not positive.
void report_bad_team_size(std::int32_t threads)
{
    TeamLock lock;
    static std::int32_t value;
    value = threads;
    report_team_message(1046, {ErrorInsert{&value, insert_int4, 4}});
}

// Message 1031: a thread call failed.
void report_thread_failure(const char *function, std::int32_t error)
{
    TeamLock lock;
    static std::int32_t number;
    number = error;
    report_team_message(1031, {ErrorInsert{function, insert_text, static_cast<std::uint16_t>(std::strlen(function))},
                               ErrorInsert{&number, insert_int4, 4}});
}

// A positive decimal number (limit when larger), or 0 when the text is none.
std::int32_t positive_value(const char *text, std::int32_t limit = kMaxTeam)
{
    while (*text == ' ')
        ++text;
    std::int64_t n = 0;
    const char *p = text;
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        if (n > limit)
            n = limit;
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

// THREADPRIVATE blocks: the size each first registered with and its
// contents then (its initial values, which a new instance starts from), and
// each thread's instances (the master's are the blocks themselves).
struct Registration {
    void *block;
    std::int32_t size;
    void *initial;
    bool clash_reported;   // message 1038 is given once a block
};
constexpr std::int32_t kMaxBlocks = 256;
Registration registered[kMaxBlocks];
std::int32_t registered_count = 0;
std::int32_t registry_word = 0;

// A thread's instances live from region to region, by thread number, as
// long as the program runs.
struct Instance {
    void *block;
    void *copy;
};
struct ThreadInstances {
    Instance list[kMaxBlocks];
    std::int32_t count;
};
ThreadInstances *instance_tables[kMaxTeam];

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
            clash = size > kept && !registered[i].clash_reported;
            registered[i].clash_reported = registered[i].clash_reported || clash;
        }
    if (kept < 0 && registered_count < kMaxBlocks) {
        void *initial = size > 0 ? platform::heap_alloc_zeroed(static_cast<std::size_t>(size)) : nullptr;
        if (initial)
            std::memcpy(initial, block, static_cast<std::size_t>(size));
        registered[registered_count++] = Registration{block, size, initial, false};
        kept = size;
    }
    store(&registry_word, 0);
    if (clash)
        report_size_clash(name, length);
    return kept;
}

// The block's initial values as first registered (null: none kept).
const void *initial_values(const void *block)
{
    take(&registry_word);
    const void *found = nullptr;
    for (std::int32_t i = 0; i < registered_count && !found; ++i)
        if (registered[i].block == block)
            found = registered[i].initial;
    store(&registry_word, 0);
    return found;
}

void run_member(Team *team, std::int32_t number)
{
    const ChunkState outer = chunk_state;
    chunk_state = ChunkState{};
    current_team = team;
    thread_number = number;
    team->unit(team->size, number, 0, team->frame);
    current_team = nullptr;
    thread_number = 0;
    chunk_state = outer;
}

void worker(void *p)
{
    auto *m = static_cast<Member *>(p);
    while (load(&m->team->go) == 0)
        platform::yield_thread();
    instance_owner = m->number;
    run_member(m->team, m->number);
    release_bound_entries();
}

// The number of iterations of a loop (first, last, step).
std::uint64_t iteration_count(std::int64_t first, std::int64_t last, std::int64_t step)
{
    if (step > 0 && last >= first)
        return (static_cast<std::uint64_t>(last) - static_cast<std::uint64_t>(first)) / static_cast<std::uint64_t>(step) + 1;
    if (step < 0 && first >= last)
        return (static_cast<std::uint64_t>(first) - static_cast<std::uint64_t>(last)) /
                   (0 - static_cast<std::uint64_t>(step)) + 1;
    return 0;
}

// The schedule kinds the compiled loop passes, kOrderedLoop added for an
// ORDERED loop.
constexpr std::int32_t kStatic = 1, kDynamic = 2, kGuided = 3, kRuntime = 4, kOrderedLoop = 8;

// An OMP_SCHEDULE value "kind[,chunk]", blanks around either, the kind in
// any case: false when it is not one; kind and chunk (0: none) else.
bool parse_schedule(const char *text, std::int32_t *kind, std::int32_t *chunk)
{
    while (*text == ' ')
        ++text;
    const char *start = text;
    char name[8] = {};
    std::size_t n = 0;
    for (; (*text >= 'a' && *text <= 'z') || (*text >= 'A' && *text <= 'Z'); ++text)
        if (n < sizeof name - 1)
            name[n++] = static_cast<char>(*text >= 'a' ? *text - 'a' + 'A' : *text);
    if (static_cast<std::size_t>(text - start) != n)
        return false;
    *kind = !std::strcmp(name, "STATIC") ? kStatic : !std::strcmp(name, "DYNAMIC") ? kDynamic
          : !std::strcmp(name, "GUIDED") ? kGuided : 0;
    *chunk = 0;
    while (*text == ' ')
        ++text;
    if (*kind == 0)
        return false;
    if (*text == ',') {
        *chunk = positive_value(text + 1, INT32_MAX);
        return *chunk > 0;
    }
    return *text == 0;
}

// SCHEDULE(RUNTIME): the kind and chunk OMP_SCHEDULE gives, read once;
// static blocks when it is not set or not valid.
void runtime_schedule(std::int32_t *kind, std::int64_t *chunk)
{
    static std::int32_t read_kind = 0, read_chunk = 0;
    if (__atomic_load_n(&read_kind, __ATOMIC_ACQUIRE) == 0) {
        char text[256];
        std::int32_t k = kStatic, c = 0;
        if (platform::environment_value("OMP_SCHEDULE", text, sizeof text) < 0 || !parse_schedule(text, &k, &c)) {
            k = kStatic;
            c = 0;
        }
        __atomic_store_n(&read_chunk, c, __ATOMIC_RELEASE);
        __atomic_store_n(&read_kind, k, __ATOMIC_RELEASE);
    }
    *kind = __atomic_load_n(&read_kind, __ATOMIC_ACQUIRE);
    *chunk = __atomic_load_n(&read_chunk, __ATOMIC_ACQUIRE);
}

// Message 1037 when OMP_SCHEDULE is set and not a valid schedule.
void check_schedule_environment()
{
    char text[256];
    std::int32_t kind = 0, chunk = 0;
    if (platform::environment_value("OMP_SCHEDULE", text, sizeof text) >= 0 && !parse_schedule(text, &kind, &chunk))
        report_schedule_error(1037);
}

// The calling thread's next chunk of a loop of n iterations (from 0): its
// first iteration and count, false when it has no more. state is the
// thread's own word of the loop, 0 before its first call.
bool next_chunk(std::uint64_t n, std::int32_t kind, std::int64_t chunk, std::int64_t *state, std::uint64_t *start,
                std::uint64_t *count)
{
    const std::int64_t calls = *state;
    Team *team = current_team;
    const std::uint64_t size = static_cast<std::uint64_t>(team ? team->size : 1);
    const std::uint64_t t = static_cast<std::uint64_t>(team ? thread_number : 0);
    if (kind == kRuntime)
        runtime_schedule(&kind, &chunk);
    const std::uint64_t c = chunk > 0 ? static_cast<std::uint64_t>(chunk) : 0;
    if (size == 1 || (kind != kDynamic && kind != kGuided && c == 0)) {
        // Static blocks: one a thread.
        const std::uint64_t part = n / size, extra = n % size;
        *start = t * part + (t < extra ? t : extra);
        *count = part + (t < extra ? 1 : 0);
        *state = 1;
        return calls == 0 && *count > 0;
    }
    if (kind != kDynamic && kind != kGuided) {
        // Static chunks, round robin.
        const std::uint64_t chunks = n / c + (n % c ? 1 : 0);
        const std::uint64_t k = t + static_cast<std::uint64_t>(calls) * size;
        *state = calls + 1;
        if (k >= chunks)
            return false;
        *start = k * c;
        *count = n - *start < c ? n - *start : c;
        return true;
    }
    // Chunks handed out at run time from the slot of the thread's loop.
    std::int32_t loop = static_cast<std::int32_t>(calls - 1);
    if (calls == 0) {
        loop = chunk_state.loops++;
        *state = static_cast<std::int64_t>(loop) + 1;
    }
    LoopSlot &slot = team->loops[loop % kLoopSlots];
    while (load(&slot.loop) != loop)
        platform::yield_thread();
    const std::uint64_t least = c > 0 ? c : 1;
    take(&slot.word);
    bool got = slot.next < n;
    if (got) {
        *start = slot.next;
        std::uint64_t want = least;
        if (kind == kGuided) {
            const std::uint64_t share = (n - *start + size - 1) / size;
            want = share > least ? share : least;
        }
        *count = n - *start < want ? n - *start : want;
        slot.next = *start + *count;
        store(&slot.word, 0);
        return true;
    }
    const bool last_out = ++slot.done == team->size;
    if (last_out) {
        slot.next = 0;
        slot.done = 0;
    }
    store(&slot.word, 0);
    if (last_out)
        store(&slot.loop, loop + kLoopSlots);
    return got;
}

// The calling thread's first call for an ORDERED loop of n iterations: the
// loop's number and slot. A loop of no iterations has no last chunk to pass
// the slot on; the first thread there does.
void start_ordered_loop(std::uint64_t n)
{
    const std::int32_t loop = chunk_state.ordered_loops++;
    chunk_state.ordered_loop = loop;
    Team *team = current_team;
    if (n > 0 || !team || team->size == 1)
        return;
    OrderedSlot &slot = team->ordered[loop % kLoopSlots];
    while (load(&slot.loop) < loop)
        platform::yield_thread();
    std::int32_t expected = loop;
    __atomic_compare_exchange_n(&slot.loop, &expected, loop + kLoopSlots, false, __ATOMIC_ACQ_REL,
                                __ATOMIC_RELAXED);
}

// The calling thread's next chunk of a DO loop's iterations (first, last,
// step) as its first and last values, 1 in *more when it has one; runs_last
// becomes 1 once it has had the loop's last iteration.
void chunk_of(std::int64_t first, std::int64_t last, std::int64_t step, std::int32_t kind, std::int64_t chunk,
              std::int64_t *state, std::int64_t *my_first, std::int64_t *my_last, std::int32_t *runs_last,
              std::int32_t *more)
{
    const std::uint64_t n = iteration_count(first, last, step);
    if (*state == 0) {
        *runs_last = 0;
        if (kind & kOrderedLoop)
            start_ordered_loop(n);
    }
    kind &= ~kOrderedLoop;
    std::uint64_t start = 0, count = 0;
    *more = next_chunk(n, kind, chunk, state, &start, &count) ? 1 : 0;
    if (!*more) {
        // A loop of no iterations that overflows nothing.
        *my_first = step > 0 ? 1 : 0;
        *my_last = step > 0 ? 0 : 1;
        return;
    }
    chunk_state.start = start;
    chunk_state.end = start + count;
    chunk_state.count = n;
    const std::uint64_t s = static_cast<std::uint64_t>(step);
    *my_first = static_cast<std::int64_t>(static_cast<std::uint64_t>(first) + start * s);
    *my_last = static_cast<std::int64_t>(static_cast<std::uint64_t>(*my_first) + (count - 1) * s);
    if (start + count == n)
        *runs_last = 1;
}

// The lock words of named critical sections, found by their keys.
// A lock found by name; the thread holding it may take it again (an
// ATOMIC statement's expression may call a procedure with one of its own).
struct NamedLock {
    std::int32_t low, high;
    std::int32_t word;
    std::int32_t owner;   // the holder's thread tag, 0 when free
    std::int32_t depth;   // the holder's takes not yet given back
};
constexpr std::int32_t kMaxLocks = 256;
NamedLock named_locks[kMaxLocks];
std::int32_t named_lock_count = 0;
std::int32_t named_table_word = 0;
NamedLock overflow_lock{};   // shared by the keys the table has no room for
std::int32_t reduction_word = 0;

NamedLock *named_lock(std::int32_t low, std::int32_t high)
{
    take(&named_table_word);
    NamedLock *found = &overflow_lock;
    std::int32_t i = 0;
    for (; i < named_lock_count; ++i)
        if (named_locks[i].low == low && named_locks[i].high == high)
            break;
    if (i < named_lock_count) {
        found = &named_locks[i];
    } else if (named_lock_count < kMaxLocks) {
        named_locks[named_lock_count] = NamedLock{low, high, 0, 0, 0};
        found = &named_locks[named_lock_count++];
    }
    store(&named_table_word, 0);
    return found;
}

std::int32_t element_size(std::int32_t type)
{
    switch (type) {
    case type_int1: case type_logical1: return 1;
    case type_int2: case type_logical2: return 2;
    case type_int4: case type_logical4: case type_real4: return 4;
    case type_int8: case type_logical8: case type_real8: case type_complex4: return 8;
    case type_complex8: case type_real16: return 16;
    case type_complex16: return 32;
    default: return 0;
    }
}

template <class T> T identity_of(std::int32_t op, T lowest, T highest)
{
    switch (op) {
    case 2: return T(1);
    case 3: return lowest;
    case 4: return highest;
    case 9:
        if constexpr (std::is_integral_v<T>)
            return T(~T(0));
        return T(0);
    default: return T(0);
    }
}

template <class T> void integer_combine(std::int32_t op, unsigned char *t, const unsigned char *c)
{
    T a, b;
    std::memcpy(&a, t, sizeof a);
    std::memcpy(&b, c, sizeof b);
    using U = std::make_unsigned_t<T>;
    switch (op) {
    case 1: a = static_cast<T>(static_cast<U>(a) + static_cast<U>(b)); break;
    case 2: a = static_cast<T>(static_cast<U>(a) * static_cast<U>(b)); break;
    case 3: a = a < b ? b : a; break;
    case 4: a = b < a ? b : a; break;
    case 9: a = static_cast<T>(a & b); break;
    case 10: a = static_cast<T>(a | b); break;
    case 11: a = static_cast<T>(a ^ b); break;
    default: break;
    }
    std::memcpy(t, &a, sizeof a);
}

template <class T> void real_combine(std::int32_t op, unsigned char *t, const unsigned char *c, int parts)
{
    T a[2], b[2];
    std::memcpy(a, t, sizeof(T) * static_cast<std::size_t>(parts));
    std::memcpy(b, c, sizeof(T) * static_cast<std::size_t>(parts));
    if (parts == 2) {
        if (op == 1) {
            a[0] += b[0];
            a[1] += b[1];
        } else if (op == 2) {
            const T re = a[0] * b[0] - a[1] * b[1];
            a[1] = a[0] * b[1] + a[1] * b[0];
            a[0] = re;
        }
    } else {
        switch (op) {
        case 1: a[0] += b[0]; break;
        case 2: a[0] *= b[0]; break;
        case 3: a[0] = a[0] < b[0] ? b[0] : a[0]; break;
        case 4: a[0] = b[0] < a[0] ? b[0] : a[0]; break;
        default: break;
        }
    }
    std::memcpy(t, a, sizeof(T) * static_cast<std::size_t>(parts));
}

// REAL(16) order: the sign, then the magnitude's words from the highest
// (zeros of either sign equal).
bool quad_less(const unsigned char *a, const unsigned char *b)
{
    std::uint32_t x[4], y[4];
    std::memcpy(x, a, 16);
    std::memcpy(y, b, 16);
    const bool xn = (x[3] >> 31) != 0, yn = (y[3] >> 31) != 0;
    x[3] &= 0x7FFFFFFFu;
    y[3] &= 0x7FFFFFFFu;
    const bool zeros = !(x[0] | x[1] | x[2] | x[3]) && !(y[0] | y[1] | y[2] | y[3]);
    if (zeros)
        return false;
    if (xn != yn)
        return xn;
    int order = 0;
    for (int i = 3; i >= 0 && order == 0; --i)
        order = x[i] < y[i] ? -1 : x[i] > y[i] ? 1 : 0;
    return xn ? order > 0 : order < 0;
}

// REAL(16) and COMPLEX(16) copies, by the REAL(16) arithmetic of the math
// library.
void quad_combine(std::int32_t op, unsigned char *t, const unsigned char *c, int parts)
{
    if (parts == 2 && op == 2) {
        unsigned char p[4][16], re[16], im[16];
        g_aqmq(p[0], t, c);
        g_aqmq(p[1], t + 16, c + 16);
        g_aqmq(p[2], t, c + 16);
        g_aqmq(p[3], t + 16, c);
        g_aqsq(re, p[0], p[1]);
        g_aqaq(im, p[2], p[3]);
        std::memcpy(t, re, 16);
        std::memcpy(t + 16, im, 16);
        return;
    }
    for (int k = 0; k < parts; ++k) {
        unsigned char *a = t + 16 * k;
        const unsigned char *b = c + 16 * k;
        unsigned char r[16];
        switch (op) {
        case 1: g_aqaq(r, a, b); break;
        case 2: g_aqmq(r, a, b); break;
        case 3: std::memcpy(r, quad_less(a, b) ? b : a, 16); break;
        case 4: std::memcpy(r, quad_less(b, a) ? b : a, 16); break;
        default: std::memcpy(r, a, 16); break;
        }
        std::memcpy(a, r, 16);
    }
}

// The identity of a REAL(16) operator: 1 for *, -infinity for MAX,
// +infinity for MIN, else zero.
void quad_identity(std::int32_t op, unsigned char *p)
{
    const std::uint32_t high = op == 2 ? 0x3FFF0000u : op == 3 ? 0xFFFF0000u : op == 4 ? 0x7FFF0000u : 0;
    const std::uint32_t w[4] = {0, 0, 0, high};
    std::memcpy(p, w, 16);
}

// LOGICAL values: zero is false; a result true is stored as 1.
void logical_combine(std::int32_t op, std::int32_t size, unsigned char *t, const unsigned char *c)
{
    bool a = false, b = false;
    for (std::int32_t i = 0; i < size; ++i) {
        a = a || t[i] != 0;
        b = b || c[i] != 0;
    }
    bool r = a;
    switch (op) {
    case 5: r = a && b; break;
    case 6: r = a || b; break;
    case 7: r = a == b; break;
    case 8: r = a != b; break;
    default: break;
    }
    std::memset(t, 0, static_cast<std::size_t>(size));
    t[0] = r ? 1 : 0;
}

void combine(std::int32_t op, std::int32_t type, unsigned char *t, const unsigned char *c)
{
    switch (type) {
    case type_int1: integer_combine<std::int8_t>(op, t, c); break;
    case type_int2: integer_combine<std::int16_t>(op, t, c); break;
    case type_int4: integer_combine<std::int32_t>(op, t, c); break;
    case type_int8: integer_combine<std::int64_t>(op, t, c); break;
    case type_real4: real_combine<float>(op, t, c, 1); break;
    case type_real8: real_combine<double>(op, t, c, 1); break;
    case type_complex4: real_combine<float>(op, t, c, 2); break;
    case type_complex8: real_combine<double>(op, t, c, 2); break;
    case type_real16: quad_combine(op, t, c, 1); break;
    case type_complex16: quad_combine(op, t, c, 2); break;
    case type_logical1: case type_logical2: case type_logical4: case type_logical8:
        logical_combine(op, element_size(type), t, c);
        break;
    default: break;
    }
}

template <class T> void put(unsigned char *p, T v) { std::memcpy(p, &v, sizeof v); }

void set_identity(std::int32_t op, std::int32_t type, unsigned char *p)
{
    switch (type) {
    case type_int1: put(p, identity_of<std::int8_t>(op, INT8_MIN, INT8_MAX)); break;
    case type_int2: put(p, identity_of<std::int16_t>(op, INT16_MIN, INT16_MAX)); break;
    case type_int4: put(p, identity_of<std::int32_t>(op, INT32_MIN, INT32_MAX)); break;
    case type_int8: put(p, identity_of<std::int64_t>(op, INT64_MIN, INT64_MAX)); break;
    case type_real4: put(p, identity_of<float>(op, -__builtin_huge_valf(), __builtin_huge_valf())); break;
    case type_real8: put(p, identity_of<double>(op, -__builtin_huge_val(), __builtin_huge_val())); break;
    case type_complex4: put(p, identity_of<float>(op, 0, 0)); put(p + 4, 0.0f); break;
    case type_complex8: put(p, identity_of<double>(op, 0, 0)); put(p + 8, 0.0); break;
    case type_real16: quad_identity(op, p); break;
    case type_complex16:
        quad_identity(op, p);
        quad_identity(0, p + 16);
        break;
    case type_logical1: case type_logical2: case type_logical4: case type_logical8: {
        const std::int32_t size = element_size(type);
        std::memset(p, 0, static_cast<std::size_t>(size));
        p[0] = op == 5 || op == 7 ? 1 : 0;
        break;
    }
    default: break;
    }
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

namespace {
thread_local std::int32_t statement_holds = 0;   // holds kept by statements in progress
}

void keep_statement_hold() { ++statement_holds; }

bool release_statement_hold()
{
    if (statement_holds == 0)
        return false;
    --statement_holds;
    return true;
}

} // namespace rzv::parallel

using namespace rzv::parallel;

extern "C" {

RZV_CDECL void rzv_ppqv(std::int32_t threads, std::int32_t, RzvParallelUnit unit, void *frame)
{
    Team *outer = current_team;
    const std::int32_t outer_active = outer ? outer->active : 0;
    Team team{unit, frame, 1, 0, 0, 0, nullptr, outer_active, instance_owner, {}, {}};
    for (std::int32_t i = 0; i < kLoopSlots; ++i) {
        team.loops[i].loop = i;
        team.ordered[i].loop = i;
    }
    // A region inside a team of more than one thread, at any depth, runs
    // with a team of one.
    if (outer_active == 0)
        team.size = threads > 0 ? (threads > kMaxTeam ? kMaxTeam : threads) : default_team_size();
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
    if (count > 1)
        team.active = outer_active + 1;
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

namespace {

// The calling thread's instance of the block and the size it keeps (-1:
// none could be registered).
// Inlined, so that a message's traceback starts at the compiled unit.
inline __attribute__((always_inline)) void *instance_of(void *block, std::int32_t size, std::int32_t copy,
                                                        const char *name, std::int32_t name_length,
                                                        std::int32_t *kept_size)
{
    const std::int32_t kept = register_block(block, size, name, name_length);
    *kept_size = kept;
    if (instance_owner <= 0 || instance_owner >= kMaxTeam)
        return block;
    // Only the threads of that number, one at a time, reach its table.
    ThreadInstances *&table = instance_tables[instance_owner];
    if (!table)
        table = static_cast<ThreadInstances *>(rzv::platform::heap_alloc_zeroed(sizeof(ThreadInstances)));
    if (!table)
        return block;
    for (std::int32_t i = 0; i < table->count; ++i)
        if (table->list[i].block == block)
            return table->list[i].copy;
    if (kept < 0 || table->count >= kMaxBlocks)
        return block;
    void *instance = rzv::platform::heap_alloc_zeroed(static_cast<std::size_t>(kept > 0 ? kept : 1));
    if (!instance)
        return block;
    const void *from = copy ? block : initial_values(block);
    if (from)
        std::memcpy(instance, from, static_cast<std::size_t>(kept < size ? kept : size));
    table->list[table->count++] = Instance{block, instance};
    return instance;
}

} // namespace

RZV_CDECL void *rzv_ptpv(void *block, std::int32_t size, std::int32_t copy, const char *name,
                         std::int32_t name_length)
{
    std::int32_t kept = 0;
    return instance_of(block, size, copy, name, name_length, &kept);
}

namespace {

// The bytes a unit's copy of a THREADPRIVATE member held when it was
// stored before a call, kept by the calling thread until the call returns.
struct Snapshot {
    void *copy;
    unsigned char *bytes;
};
thread_local Snapshot *snapshots = nullptr;
thread_local std::int32_t snapshot_count = 0, snapshot_room = 0;

// Keeps the copy's bytes; false when there is no room.
bool keep_snapshot(void *copy, std::size_t n)
{
    if (snapshot_count == snapshot_room) {
        const std::int32_t room = snapshot_room ? snapshot_room * 2 : 16;
        auto *grown = static_cast<Snapshot *>(rzv::platform::heap_alloc(sizeof(Snapshot) * static_cast<std::size_t>(room)));
        if (!grown)
            return false;
        if (snapshot_count)
            std::memcpy(grown, snapshots, sizeof(Snapshot) * static_cast<std::size_t>(snapshot_count));
        rzv::platform::heap_free(snapshots);
        snapshots = grown;
        snapshot_room = room;
    }
    auto *bytes = static_cast<unsigned char *>(rzv::platform::heap_alloc(n));
    if (!bytes)
        return false;
    std::memcpy(bytes, copy, n);
    snapshots[snapshot_count++] = Snapshot{copy, bytes};
    return true;
}

// The latest snapshot of the copy, taken off the list (null: none).
unsigned char *take_snapshot(void *copy)
{
    for (std::int32_t i = snapshot_count - 1; i >= 0; --i) {
        if (snapshots[i].copy != copy)
            continue;
        unsigned char *bytes = snapshots[i].bytes;
        for (std::int32_t j = i + 1; j < snapshot_count; ++j)
            snapshots[j - 1] = snapshots[j];
        --snapshot_count;
        return bytes;
    }
    return nullptr;
}

} // namespace

RZV_CDECL void rzv_ptpm(void *block, const std::int32_t *size, const char *const *name, const std::int32_t *name_length,
                        const std::int32_t *offset, const std::int32_t *bytes, void *copy,
                        const std::int32_t *direction)
{
    std::int32_t kept = 0;
    auto *instance = static_cast<unsigned char *>(instance_of(block, *size, 0, *name, *name_length, &kept));
    // Nothing past the instance the block first registered with (a slot
    // is given the block's own storage there).
    const bool slot = *direction == 5 || *direction == 6;
    if (*offset < 0 || *bytes <= 0 || kept < 0 || *offset > kept || *bytes > kept - *offset) {
        if (slot && *offset >= 0)
            *static_cast<void **>(copy) = static_cast<unsigned char *>(block) + *offset;
        return;
    }
    const auto at = static_cast<std::size_t>(*offset);
    const auto n = static_cast<std::size_t>(*bytes);
    switch (*direction) {
    case 0: std::memcpy(copy, instance + at, n); break;
    case 1: std::memcpy(instance + at, copy, n); break;
    case 3: {
        // Before a call: stored, and its bytes kept for the return.
        std::memcpy(instance + at, copy, n);
        keep_snapshot(copy, n);
        break;
    }
    case 4: {
        // After a call: a byte the call changed in the copy (through a
        // dummy associated with it) goes into the instance, then the copy
        // is loaded from the instance as after any call.
        unsigned char *kept_bytes = take_snapshot(copy);
        if (kept_bytes) {
            const auto *now = static_cast<const unsigned char *>(copy);
            for (std::size_t i = 0; i < n; ++i)
                if (now[i] != kept_bytes[i])
                    instance[at + i] = now[i];
            rzv::platform::heap_free(kept_bytes);
        }
        std::memcpy(copy, instance + at, n);
        break;
    }
    case 2: {
        // COPYIN: from the instance of the thread that forked the team (a
        // region nested in a team copies the forking thread's own).
        const Team *t = current_team;
        const auto *from = t && t->owner != 0 ? instance : static_cast<unsigned char *>(block);
        std::memcpy(copy, from + at, n);
        break;
    }
    case 6: {
        // COPYIN into the instance itself, then its address as case 5.
        const Team *t = current_team;
        const auto *from = t && t->owner != 0 ? instance : static_cast<unsigned char *>(block);
        if (from != instance)
            std::memcpy(instance + at, from + at, n);
        *static_cast<void **>(copy) = instance + at;
        break;
    }
    case 5: *static_cast<void **>(copy) = instance + at; break;
    default: break;
    }
}

// ---- the entries compiled directives call ---------------------------------------------

RZV_CDECL __attribute__((noinline)) void rzv_pfrk(const std::int32_t *threads, const std::int32_t *condition,
                                     RzvParallelUnit unit)
{
    // The caller's frame base is the word our own frame base points at.
    void *frame = *static_cast<void **>(__builtin_frame_address(0));
    rzv_ppqv(*condition ? *threads : 1, 0, unit, frame);
}

RZV_CDECL void rzv_pdo4(const std::int32_t *first, const std::int32_t *last, const std::int32_t *step,
                        const std::int32_t *kind, const std::int64_t *chunk, std::int64_t *state,
                        std::int32_t *my_first, std::int32_t *my_last, std::int32_t *runs_last, std::int32_t *more)
{
    std::int64_t a = 0, b = 0;
    chunk_of(*first, *last, *step, *kind, *chunk, state, &a, &b, runs_last, more);
    *my_first = static_cast<std::int32_t>(a);
    *my_last = static_cast<std::int32_t>(b);
}

RZV_CDECL void rzv_pdo8(const std::int64_t *first, const std::int64_t *last, const std::int64_t *step,
                        const std::int32_t *kind, const std::int64_t *chunk, std::int64_t *state,
                        std::int64_t *my_first, std::int64_t *my_last, std::int32_t *runs_last, std::int32_t *more)
{
    chunk_of(*first, *last, *step, *kind, *chunk, state, my_first, my_last, runs_last, more);
}

RZV_CDECL void rzv_pchk(const std::int64_t *chunk)
{
    if (*chunk <= 0 && omp_get_thread_num_() == 0)
        report_schedule_error(1036);
}

RZV_CDECL void rzv_pnth(const std::int32_t *threads)
{
    if (*threads <= 0)
        report_bad_team_size(*threads);
}

RZV_CDECL void rzv_psch()
{
    static std::int32_t checked;
    if (omp_get_thread_num_() != 0 || __atomic_exchange_n(&checked, 1, __ATOMIC_ACQ_REL))
        return;
    check_schedule_environment();
}

RZV_CDECL void rzv_pone(std::int32_t *flag) { *flag = omp_get_thread_num_() == 0 ? 1 : 0; }

RZV_CDECL void rzv_psec(const std::int32_t *k, std::int32_t *flag)
{
    const std::int32_t n = rzv_pnum();
    *flag = (*k % n) == omp_get_thread_num_() ? 1 : 0;
}

RZV_CDECL void rzv_pcrg(const std::int32_t *key_low, const std::int32_t *key_high)
{
    NamedLock *l = named_lock(*key_low, *key_high);
    const std::int32_t me = thread_tag();
    if (load(&l->owner) != me) {
        take(&l->word);
        store(&l->owner, me);
    }
    ++l->depth;
}

RZV_CDECL void rzv_pcrf(const std::int32_t *key_low, const std::int32_t *key_high)
{
    NamedLock *l = named_lock(*key_low, *key_high);
    if (load(&l->owner) != thread_tag() || --l->depth > 0)
        return;
    store(&l->owner, 0);
    store(&l->word, 0);
}

RZV_CDECL void rzv_prin(const std::int32_t *op, const std::int32_t *type, const std::int32_t *count, void *copy)
{
    const std::int32_t size = element_size(*type);
    auto *p = static_cast<unsigned char *>(copy);
    for (std::int32_t i = 0; i < *count; ++i)
        set_identity(*op, *type, p + static_cast<std::size_t>(i) * static_cast<std::size_t>(size));
}

RZV_CDECL void rzv_pred(const std::int32_t *op, const std::int32_t *type, const std::int32_t *count, void *target,
                        const void *copy)
{
    const std::int32_t size = element_size(*type);
    auto *t = static_cast<unsigned char *>(target);
    const auto *c = static_cast<const unsigned char *>(copy);
    take(&reduction_word);
    for (std::int32_t i = 0; i < *count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * static_cast<std::size_t>(size);
        combine(*op, *type, t + at, c + at);
    }
    store(&reduction_word, 0);
}

RZV_CDECL void rzv_pcpy(const std::int32_t *flag, void *target, const void *source, const std::int32_t *bytes)
{
    if (*flag && *bytes > 0 && target != source)
        std::memcpy(target, source, static_cast<std::size_t>(*bytes));
}

RZV_CDECL void rzv_pcps(const std::int32_t *executor, void *data, const std::int32_t *bytes)
{
    Team *t = current_team;
    if (!t || t->size == 1)
        return;
    if (*executor)
        t->broadcast = data;
    rzv_pbrr();
    if (!*executor && *bytes > 0 && t->broadcast != data)
        std::memcpy(data, t->broadcast, static_cast<std::size_t>(*bytes));
    rzv_pbrr();
}

RZV_CDECL void rzv_pfls() { __atomic_thread_fence(__ATOMIC_SEQ_CST); }

// ORDERED: a thread's ordered sections wait until its loop has the slot
// and every iteration of the loop before its chunk has ended its chunk
// (rzv_podn at each chunk's end); the loop's last chunk passes the slot on.
namespace {
std::uint64_t ordered_turn(OrderedSlot &slot)
{
    take(&slot.word);
    const std::uint64_t turn = slot.turn;
    store(&slot.word, 0);
    return turn;
}
} // namespace

RZV_CDECL void rzv_pord()
{
    Team *t = current_team;
    if (!t || t->size == 1)
        return;
    OrderedSlot &slot = t->ordered[chunk_state.ordered_loop % kLoopSlots];
    while (load(&slot.loop) != chunk_state.ordered_loop)
        rzv::platform::yield_thread();
    while (ordered_turn(slot) != chunk_state.start)
        rzv::platform::yield_thread();
}

RZV_CDECL void rzv_podn()
{
    Team *t = current_team;
    if (!t || t->size == 1)
        return;
    rzv_pord();
    OrderedSlot &slot = t->ordered[chunk_state.ordered_loop % kLoopSlots];
    const bool last = chunk_state.end == chunk_state.count;
    take(&slot.word);
    slot.turn = last ? 0 : chunk_state.end;
    store(&slot.word, 0);
    if (last)
        store(&slot.loop, chunk_state.ordered_loop + kLoopSlots);
}

RZV_CDECL std::int32_t rzv_pnum() { return current_team ? current_team->size : 1; }

RZV_CDECL std::int32_t omp_get_thread_num_() { return current_team ? thread_number : 0; }

RZV_CDECL std::int32_t omp_get_num_threads_() { return rzv_pnum(); }

RZV_CDECL std::int32_t omp_get_max_threads_() { return default_team_size(); }

RZV_CDECL std::int32_t omp_get_num_procs_() { return rzv::platform::processor_count(); }

RZV_CDECL std::int32_t omp_in_parallel_() { return current_team && current_team->active > 0 ? 1 : 0; }

RZV_CDECL void omp_set_num_threads_(const std::int32_t *n)
{
    if (n && *n > 0)
        requested_size = *n > kMaxTeam ? kMaxTeam : *n;
}

RZV_CDECL double omp_get_wtime_()
{
    std::int64_t count = 0, frequency = 0;
    if (!rzv::platform::performance_counter(&count) || !rzv::platform::performance_frequency(&frequency) ||
        frequency <= 0)
        return 0.0;
    return static_cast<double>(count) / static_cast<double>(frequency);
}

RZV_CDECL double omp_get_wtick_()
{
    std::int64_t frequency = 0;
    if (!rzv::platform::performance_frequency(&frequency) || frequency <= 0)
        return 0.0;
    return 1.0 / static_cast<double>(frequency);
}

// The simple locks: the lock variable is the lock word (0 free, 1 set).
RZV_CDECL void omp_init_lock_(std::int32_t *lock) { store(lock, 0); }
RZV_CDECL void omp_destroy_lock_(std::int32_t *lock) { store(lock, 0); }
RZV_CDECL void omp_set_lock_(std::int32_t *lock) { take(lock); }
RZV_CDECL void omp_unset_lock_(std::int32_t *lock) { store(lock, 0); }
RZV_CDECL std::int32_t omp_test_lock_(std::int32_t *lock)
{
    return __atomic_exchange_n(lock, 1, __ATOMIC_ACQUIRE) == 0 ? 1 : 0;
}

// The nestable locks: the owning thread's tag (0 free) and its count of sets.
RZV_CDECL void omp_init_nest_lock_(std::int32_t *lock)
{
    lock[1] = 0;
    store(lock, 0);
}
RZV_CDECL void omp_destroy_nest_lock_(std::int32_t *lock) { omp_init_nest_lock_(lock); }
RZV_CDECL std::int32_t omp_test_nest_lock_(std::int32_t *lock)
{
    const std::int32_t me = thread_tag();
    std::int32_t free = 0;
    if (load(lock) != me && !__atomic_compare_exchange_n(lock, &free, me, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED))
        return 0;
    return ++lock[1];
}
RZV_CDECL void omp_set_nest_lock_(std::int32_t *lock)
{
    while (omp_test_nest_lock_(lock) == 0)
        rzv::platform::yield_thread();
}
RZV_CDECL void omp_unset_nest_lock_(std::int32_t *lock)
{
    if (load(lock) == thread_tag() && --lock[1] <= 0) {
        lock[1] = 0;
        store(lock, 0);
    }
}

// The team size is never adjusted, and nested regions run with a team of one.
RZV_CDECL void omp_set_dynamic_(const std::int32_t *) {}
RZV_CDECL std::int32_t omp_get_dynamic_() { return 0; }
RZV_CDECL void omp_set_nested_(const std::int32_t *) {}
RZV_CDECL std::int32_t omp_get_nested_() { return 0; }

} // extern "C"
