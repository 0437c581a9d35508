// The parallel run-time layer: the fork-join entry compiled PARALLEL regions
// call, the team's barrier, the locks of critical sections and reductions,
// and the OpenMP library routines of the team. Threads come from the
// platform layer (POSIX threads in the i386 Linux build, Win32 threads in
// the DLL).
#ifndef RZV_PARALLEL_H
#define RZV_PARALLEL_H

#include <cstdint>

#include "rzv/common_area.h"
#include "rzv/io_control.h"

// An outlined region: called in every thread of the team with the team
// size, the thread number (0 is the thread that forked), 0 and the frame of
// the unit that holds the region.
using RzvParallelUnit = void (RZV_CDECL *)(std::int32_t team_size, std::int32_t thread, std::int32_t zero,
                                           void *frame);

extern "C" {

// Fork-join: runs the unit once in each thread of a new team and returns
// when all have ended. threads: the NUM_THREADS value, 0 when none is given.
// Inside a team of more than one thread a region runs with a team of one.
RZV_CDECL void rzv_ppqv(std::int32_t threads, std::int32_t zero, RzvParallelUnit unit, void *frame);
// Locks: a 4-byte word, 0 free; taken (pmxg) and given back (pmxf).
RZV_CDECL void rzv_pmxg(std::int32_t *lock);
RZV_CDECL void rzv_pmxf(std::int32_t *lock);
// The barrier of the current team: returns when every thread reached it.
RZV_CDECL void rzv_pbrr();
// The size of the current team (1 outside a region).
RZV_CDECL std::int32_t rzv_pnum();

// The THREADPRIVATE instance of a COMMON block for the calling thread: the
// master's is the block itself; another thread's is made on its first use
// (a copy of the master's when copy is nonzero). size: the block's size in
// the calling unit; a larger size than the first registration is message
// 1038 (insert: the block's name) and no copy runs past the smaller
// instance.
RZV_CDECL void *rzv_ptpv(void *block, std::int32_t size, std::int32_t copy, const char *name,
                         std::int32_t name_length);
// A member of a THREADPRIVATE block (bytes at offset) and a unit's copy of
// it: direction 0 loads the copy from the calling thread's instance, 1
// stores it back, 2 loads it from the master's (COPYIN); 5 stores the
// address of the member in the instance into the word copy names, 6 does
// so after copying the master's bytes into the instance (COPYIN).
// Arguments by reference (name: the word holding the block name's
// address); a member past the size the block kept is not copied (5 and 6
// give the address of the member in the block itself).
RZV_CDECL void rzv_ptpm(void *block, const std::int32_t *size, const char *const *name, const std::int32_t *name_length,
                        const std::int32_t *offset, const std::int32_t *bytes, void *copy,
                        const std::int32_t *direction);

// The entries compiled directives call (arguments by reference).
// Fork-join of a region: the team size (0: the default), the IF value
// (0: a team of one) and the outlined unit; the frame handed to the unit is
// the caller's frame base.
RZV_CDECL void rzv_pfrk(const std::int32_t *threads, const std::int32_t *condition, RzvParallelUnit unit);
// The calling thread's next chunk of a DO loop's iterations: kind 0 or 1
// STATIC, 2 DYNAMIC, 3 GUIDED, 4 RUNTIME (OMP_SCHEDULE), plus 8 for an
// ORDERED loop (each has a turn of its own); chunk the chunk
// size (0: none given); state the thread's word of the loop, 0 before its
// first call. Gives the chunk's first and last values and 1 in more, or 0
// in more when the thread has no more; runs_last becomes 1 once the
// thread has had the loop's last iteration.
RZV_CDECL void rzv_pdo4(const std::int32_t *first, const std::int32_t *last, const std::int32_t *step,
                        const std::int32_t *kind, const std::int64_t *chunk, std::int64_t *state,
                        std::int32_t *my_first, std::int32_t *my_last, std::int32_t *runs_last, std::int32_t *more);
RZV_CDECL void rzv_pdo8(const std::int64_t *first, const std::int64_t *last, const std::int64_t *step,
                        const std::int32_t *kind, const std::int64_t *chunk, std::int64_t *state,
                        std::int64_t *my_first, std::int64_t *my_last, std::int32_t *runs_last, std::int32_t *more);
// A SCHEDULE chunk size evaluated at run time: message 1036 (once, from the
// team's thread 0) when it is not positive.
RZV_CDECL void rzv_pchk(const std::int64_t *chunk);
// A NUM_THREADS value evaluated at run time: message 1046 (the value) when
// it is not positive; the region then gets the default team size.
RZV_CDECL void rzv_pnth(const std::int32_t *threads);
// A SCHEDULE(RUNTIME) loop: message 1037 (once a run) when OMP_SCHEDULE is
// set and not a kind (STATIC, DYNAMIC, GUIDED) with an optional positive chunk.
RZV_CDECL void rzv_psch();
// flag: 1 on the team's thread 0 (MASTER, SINGLE), else 0.
RZV_CDECL void rzv_pone(std::int32_t *flag);
// flag: 1 when section k (from 0) is the calling thread's, else 0.
RZV_CDECL void rzv_psec(const std::int32_t *k, std::int32_t *flag);
// The lock of a named critical section (the key names it), taken and given back.
RZV_CDECL void rzv_pcrg(const std::int32_t *key_low, const std::int32_t *key_high);
RZV_CDECL void rzv_pcrf(const std::int32_t *key_low, const std::int32_t *key_high);
// Reductions: op 1 +, 2 *, 3 MAX, 4 MIN, 5 .AND., 6 .OR., 7 .EQV., 8 .NEQV.,
// 9 IAND, 10 IOR, 11 IEOR; type an IL type code; count elements. prin sets
// the private copy to the operator's identity; pred combines the copy into
// the target under the reduction lock.
RZV_CDECL void rzv_prin(const std::int32_t *op, const std::int32_t *type, const std::int32_t *count, void *copy);
RZV_CDECL void rzv_pred(const std::int32_t *op, const std::int32_t *type, const std::int32_t *count, void *target,
                        const void *copy);
// Copies bytes from source to target when flag is nonzero (FIRSTPRIVATE,
// LASTPRIVATE).
RZV_CDECL void rzv_pcpy(const std::int32_t *flag, void *target, const void *source, const std::int32_t *bytes);

// COPYPRIVATE: the bytes of the executing thread's variable (executor
// nonzero) copied into every other thread's; a barrier before and after.
RZV_CDECL void rzv_pcps(const std::int32_t *executor, void *data, const std::int32_t *bytes);
// FLUSH: a full memory fence.
RZV_CDECL void rzv_pfls();
// ORDERED sections of a DO loop: pord waits for the turn of the calling
// thread's chunk in its current ORDERED loop; podn, at each chunk's end,
// passes the turn on.
RZV_CDECL void rzv_pord();
RZV_CDECL void rzv_podn();

// The OpenMP library routines (Fortran names, arguments by reference).
RZV_CDECL std::int32_t omp_get_thread_num_();
RZV_CDECL std::int32_t omp_get_num_threads_();
RZV_CDECL std::int32_t omp_get_max_threads_();
RZV_CDECL std::int32_t omp_get_num_procs_();
RZV_CDECL std::int32_t omp_in_parallel_();
RZV_CDECL void omp_set_num_threads_(const std::int32_t *n);
// Elapsed seconds from a fixed point of the process's clock, and the
// clock's resolution in seconds (0 when the system has no such clock).
RZV_CDECL double omp_get_wtime_();
RZV_CDECL double omp_get_wtick_();
// The lock routines: a simple lock is one word, a nestable lock two (its
// owner and its count of sets); the test routines return 0 when the lock
// is another thread's.
RZV_CDECL void omp_init_lock_(std::int32_t *lock);
RZV_CDECL void omp_destroy_lock_(std::int32_t *lock);
RZV_CDECL void omp_set_lock_(std::int32_t *lock);
RZV_CDECL void omp_unset_lock_(std::int32_t *lock);
RZV_CDECL std::int32_t omp_test_lock_(std::int32_t *lock);
RZV_CDECL void omp_init_nest_lock_(std::int32_t *lock);
RZV_CDECL void omp_destroy_nest_lock_(std::int32_t *lock);
RZV_CDECL void omp_set_nest_lock_(std::int32_t *lock);
RZV_CDECL void omp_unset_nest_lock_(std::int32_t *lock);
RZV_CDECL std::int32_t omp_test_nest_lock_(std::int32_t *lock);
// The team size is not adjusted and nested regions run with a team of
// one: the settings are ignored and the inquiries return false.
RZV_CDECL void omp_set_dynamic_(const std::int32_t *flag);
RZV_CDECL std::int32_t omp_get_dynamic_();
RZV_CDECL void omp_set_nested_(const std::int32_t *flag);
RZV_CDECL std::int32_t omp_get_nested_();

} // extern "C"

namespace rzv::parallel {

// Whether a team of more than one thread runs (the I/O statements and the
// error monitor then take the library lock).
bool team_running();
// The library lock, taken again by the thread that holds it.
void library_lock();
void library_unlock();

// Holds the library lock for its life while a team runs (an I/O statement,
// the error monitor).
class TeamLock {
public:
    TeamLock() : held_(team_running())
    {
        if (held_)
            library_lock();
    }
    ~TeamLock()
    {
        if (held_)
            library_unlock();
    }
    TeamLock(const TeamLock &) = delete;
    TeamLock &operator=(const TeamLock &) = delete;

private:
    bool held_;
};

// Holds the library lock for a data-transfer call while a team runs, and
// from the first call of a statement that leaves it active (its items come
// one a call) to the call that ends it, so another thread's statement
// never runs in between. `flags` is the control block's flags A, `active`
// the library's statement-active byte.
void keep_statement_hold();
bool release_statement_hold();
class StatementLock {
public:
    StatementLock(std::uint8_t flags, const std::uint8_t &active)
        : held_(team_running()), flags_(flags), active_(active)
    {
        if (held_)
            library_lock();
    }
    ~StatementLock()
    {
        if (!held_)
            return;
        const bool first = (flags_ & ioctl::a_first_call) && !(flags_ & ioctl::a_end_only);
        const bool ends = flags_ & (ioctl::a_ends | ioctl::a_end_only);
        if (first && !ends && active_) {
            keep_statement_hold();
            return;
        }
        if ((ends || !active_) && release_statement_hold())
            library_unlock();
        library_unlock();
    }
    StatementLock(const StatementLock &) = delete;
    StatementLock &operator=(const StatementLock &) = delete;

private:
    bool held_;
    std::uint8_t flags_;
    const std::uint8_t &active_;
};

// The team size a region without NUM_THREADS gets: the omp_set_num_threads
// value, else OMP_NUM_THREADS, else PARALLEL, else the number of processors;
// an environment value that is no positive number is message 1032 and 1.
// Read once; reset_team_size() forgets what was read (tests).
std::int32_t default_team_size();
void reset_team_size();

} // namespace rzv::parallel

#endif
