// Internal routines of the run-time core shared between its modules.
#ifndef RZV_RUNTIME_H
#define RZV_RUNTIME_H

#include "error_table.h"
#include "rzv/common_area.h"
#include "work_area.h"

#include <cstring>

namespace rzv {

// Failure modes of the storage slots: 1 reports message 911.
inline constexpr std::uint8_t storage_report = 1;
inline constexpr std::uint8_t storage_quiet = 0;

// Takes and gives back storage through the common area's slots.
inline void *get_storage(std::int32_t size, std::uint8_t mode = storage_report)
{
    return rzv_lca.storage_get(&mode, size);
}

inline void free_storage(void *p)
{
    std::uint8_t mode = storage_quiet;
    if (p)
        rzv_lca.storage_free(&mode, p);
}

// The monitor's copies: the current error and the previous one.
struct MonitorCopies {
    ErrorBlock current;
    ErrorBlock previous;
};

// An edited insert: its length and its text.
struct InsertText {
    std::uint16_t length;
    char text[2];
};

// Print modes of the message builder.
enum : std::uint8_t {
    print_build = 0,
    print_error_unit = 1,
    print_console = 2,
};

// The message state.
struct MessageState {
    EditRoutine edit_routine;
    UnitControlBlock *unit;        // the unit the current line goes to
    std::int32_t main_length;      // the line pending in the main buffer
    char *main_buffer;
    std::int32_t main_size;
    std::uint8_t line_kind = 20;
    std::uint8_t print_mode;
    std::int32_t system_length;    // the line pending in the system buffer
    char *system_buffer;
    std::uint8_t main_converted;   // the pending lines are case-converted
    std::uint8_t system_converted;
    std::uint8_t state0;           // 255 while a system message is built
    std::uint8_t state1;           // 0x01 busy, 0x10 printed, 0x20 built
    std::uint8_t state2;           // 0x01 while a user exit runs
    std::uint8_t state3;           // 0 printed, 255 suppressed
    ErrorEntry *entry;
    InsertText *inserts[5];
};

enum : std::uint8_t {
    busy = 0x01,
    line_printed = 0x10,
    line_built = 0x20,
};

// rzv_eprt flags.
enum : std::int32_t {
    eprt_open = 0x80,
    eprt_open_only = 0x20,
    eprt_converted = 0x02,
    eprt_capitalise = 0x04,
};

// Case conversion modes.
enum : std::int32_t {
    convert_message = 1,
    convert_lower = 2,
};

// The prompt record of zc_prompt: its kind, the prompt's length and text.
struct PromptRecord {
    std::int32_t kind;
    std::int32_t length;
    char text[150];
};
inline constexpr std::int32_t prompt_kind = 2;

// The fixed storage-shortage line: its length and text.
struct ShortageLine {
    std::int32_t length;
    char text[160];
};

} // namespace rzv

extern "C" {
// The prompt that zc_prompt set for terminal input.
extern rzv::PromptRecord rzv_prf;
// Monitor state.
extern rzv::MonitorCopies rzv_eprm;
extern rzv::MessageState rzv_efca;
extern rzv::ShortageLine rzv_efcs;

// Error monitor.
RZV_CDECL void rzv_eerm(std::int32_t *block);
RZV_CDECL void rzv_errr();
RZV_CDECL std::int32_t rzv_esye(std::int32_t level, std::int32_t number, std::int32_t count,
                                const void *a1, std::int32_t t1, std::int32_t l1, const void *a2,
                                std::int32_t t2, std::int32_t l2);
RZV_CDECL std::int32_t rzv_einf();
RZV_CDECL void rzv_xesm();
RZV_CDECL void rzv_eset();

// Message lines.
RZV_CDECL std::int32_t rzv_emsg();
RZV_CDECL std::int32_t rzv_eied(const rzv::ErrorBlock *block, rzv::InsertText **table,
                                rzv::EditRoutine edit);
RZV_CDECL char *rzv_ecnv(char *text, std::int32_t *length, std::int32_t mode);
RZV_CDECL rzv::UnitControlBlock *rzv_eprt(std::int32_t length, char *text, std::int32_t flags,
                                          rzv::UnitControlBlock *unit, std::int32_t end_code);
RZV_CDECL std::int32_t rzv_etpt(std::int32_t length, const char *text);
RZV_CDECL void rzv_epmp();
RZV_CDECL std::int32_t rzv_xtyp();

// Start and end.
RZV_CDECL void rzv_xend();
RZV_CDECL void rzv_xpac();

// Storage (slots storage_get, array_get, block_get, check_get and the
// free slots).
RZV_CDECL void *rzv_xbsg(const std::uint8_t *mode, std::int32_t size);
RZV_CDECL void rzv_xbfh(const std::uint8_t *mode, void *storage);
// Storage of size bytes aligned to alignment, the platform allocator's
// address in the word before it; null when none can be had.
RZV_CDECL void *rzv_xget_align(std::int32_t alignment, std::int32_t size);
RZV_CDECL void rzv_xfree_align(void *storage);
// ALLOCATE and DEALLOCATE (allocation control blocks, rzv/storage_request.h)
// and the automatic temporaries.
RZV_CDECL void rzv_xalc(std::uint8_t *block);
RZV_CDECL void rzv_xdal(std::uint8_t *block);
RZV_CDECL void rzv_xadt(std::uint8_t *block);
RZV_CDECL void rzv_xddt(std::uint8_t *block);
// The entry of an internal procedure bound to its host's frame: a slot of
// code that loads the frame into ecx and jumps to entry; taken before the
// call that passes the procedure and given back after it (with the slots
// taken after it). Message 911 ends the program when no slot can be made.
RZV_CDECL void *rzv_xabe(void *frame, void *entry);
RZV_CDECL void rzv_xdbe(void *entry);
// The collection of array-constructor values (the rzv_xars block of
// rzv/storage_request.h).
RZV_CDECL void rzv_xars(std::uint8_t *block);
// A block of the ALLOCATE cache, and giving one back.
RZV_CDECL void *rzv_xalc_fast(std::int32_t size, const std::uint8_t *block, std::int32_t);
RZV_CDECL void rzv_xdal_fast(void *data, std::int32_t size, const std::uint8_t *block, std::int32_t);
// The trace lines of an object-list statement (RUVI_ALLOC_TRACE).
RZV_CDECL void rzv_x_alloc_trace(const std::uint8_t *block);

// Run-time options: 1 when an invalid option was met.
RZV_CDECL std::int32_t rzv_xopt();

// Floating-point control.
RZV_CDECL void rzv_xexi(std::int32_t trap);
RZV_CDECL void rzv_xscr(std::int32_t masks);
// The SSE control and status register (0 without SSE); unless mask is all
// ones, the register keeps only the bits of mask.
RZV_CDECL std::uint32_t rzv_xgsr(std::uint32_t mask);
// The argument list of the start record, built from the command line on
// first need; 0 when it cannot be built.
RZV_CDECL std::int32_t rzv_xarg(rzv::StartRecord *record);
RZV_CDECL void rzv_xexs();
// Processor identification of a leaf: 1 with the four results stored, 0
// without the instruction, with a lower highest leaf or another vendor.
RZV_CDECL std::int32_t rzv_xget_cpuid(std::int32_t leaf, std::int32_t *eax, std::int32_t *ebx,
                                      std::int32_t *ecx, std::int32_t *edx);

// Traceback of the current situation.
RZV_CDECL void rzv_etbm();
}

namespace rzv {
// Message 911 through the monitor (a work area cannot be reserved).
void report_work_area_shortage();
// Frees the calling thread's bound-entry slots (at the end of a thread).
void release_bound_entries();
}

namespace rzv {
// The routine (by its COFF name) the next tracebacks pass over, or null:
// a service routine that asks for the traceback of its caller.
void traceback_passes_over(const char *name);
}

namespace rzv {

// Line building, on the copy given (the monitor's current copy or the
// previous one).
std::int32_t build_message(const ErrorBlock &block, std::uint8_t mode);
// The pending line of the main or the system buffer, case-converted (once)
// as a message line; null when none is pending.
char *pending_line(bool system, std::int32_t *length);

// The level of a message: its entry's, a system message's, or u.
std::int32_t message_level_of(std::int32_t number, const ErrorEntry *entry);

// Explicit-option flags set by the option reader; the compile-option word
// does not override an option given explicitly.
struct ExplicitOptions {
    std::uint8_t X, F, g, Bo, Bi, Bs, Rn, Ri;
};
extern ExplicitOptions explicit_options;

// Loads the x87 control value (exception masks and precision) and the SSE
// exception masks chosen by the compile options.
void set_fp_control(std::uint32_t x87, std::uint32_t sse);

// Ends the window console at program end (nothing in the console build).
void end_window_console();
// The window build runs in window mode when the window-console application
// started it; the console build never does.
#ifdef RZQ_WINDOW_BUILD
bool window_mode();
// Shows the collected message lines in the frame's box with the question
// of string 511; No closes the units and ends the program thread.
void show_window_messages(const char *text);
#else
constexpr bool window_mode()
{
    return false;
}
#endif

// Splits a command line as rzv_xarg does: the arguments go into text
// (size strlen(line) + 1) and argv (capacity *units * 2 pointers, grown
// through the storage slots); returns the count, or 0 when the vector could
// not be grown.
std::int32_t split_command_line(const char *line, char *text, char ***argv, std::int32_t *units);

// The current format work area.
inline FormatWorkArea &wa()
{
    return *rzv_ifca;
}

// A value of type T at byte offset at of a control block or item.
template <class T> T read_at(const std::uint8_t *p, std::uint32_t at)
{
    T v;
    std::memcpy(&v, p + at, sizeof v);
    return v;
}

// The edit descriptor being converted: the format's, or the work area's
// slot for a single edit.
inline const std::uint8_t *edit_descriptor()
{
    return wa().cur_desc ? wa().cur_desc : wa().desc_slot;
}

// Its code.
inline std::uint8_t edit_code()
{
    return edit_descriptor()[0];
}

// The current item's length (0 for a negative one).
inline std::int32_t item_length()
{
    return wa().item_len < 0 ? 0 : wa().item_len;
}

// Writes the execution counts of the units compiled with -Kcover, once.
void write_coverage_report();

} // namespace rzv

#endif
