// Unit control blocks and the unit services the run-time core calls.
//
// Placeholder of the unit layer: the block holds the fields that unit
// identification, the message writer, STOP and PAUSE use, named as the
// unit layer names them; only the standard units are connected (their
// records go straight to the standard streams). The full block, unit
// identification, the connection layer and the record routines replace
// this.
#ifndef RZV_UNIT_H
#define RZV_UNIT_H

#include "platform/rt_platform.h"
#include "rzv/common_area.h"

namespace rzv {

// Record routines act on the current unit; 1 done, 0 failed.
using RecordRoutine = std::int32_t(RZV_CDECL *)();

// Statement codes (last_stmt, cur_stmt).
enum : std::uint8_t {
    stmt_none = 0,
    stmt_open = 1,
    stmt_close = 2,
    stmt_read = 3,
    stmt_write = 7,
};

// std_file bits.
enum : std::uint8_t {
    std_file_input = 0x80,
    std_file_output = 0x40,
    std_file_error = 0x20,
};

// Record phases (rec_phase): first record of a statement, next record,
// end of the statement.
enum : std::uint8_t {
    phase_first = 4,
    phase_next = 8,
    phase_end = 12,
};

// Device kinds.
enum : std::uint8_t {
    device_none = 0,
    device_disk = 4,
    device_terminal = 40,
    device_pipe = 48,
    device_other = 52,
};

struct UnitControlBlock {
    // Identity and statement codes.
    std::uint8_t last_stmt;
    std::uint8_t cur_stmt;
    std::int32_t unit_no;
    char *file_name;
    std::int16_t file_name_len;
    std::uint8_t file_kind;   // 4 external unit, 8 internal file
    std::uint8_t std_file;
    std::uint8_t name_kind;
    // Per-statement state.
    std::uint8_t iostat_typed;
    std::uint8_t rec_error;
    std::uint8_t advance_state;
    void *iostat_target;
    std::int32_t err_branch;
    std::int32_t end_branch;
    std::int32_t eor_branch;
    std::int32_t stmt_line;
    std::uint8_t stmt_id;
    std::uint8_t cur_form;      // 4 formatted
    std::uint8_t transfer_kind; // 4 formatted
    std::uint8_t direction;     // 4 READ, 8 WRITE
    std::int32_t error_no;
    // Record routines.
    RecordRoutine get_record;
    RecordRoutine put_record;
    RecordRoutine flush_output;
    RecordRoutine end_record;
    // File and record state.
    std::uint8_t device;
    std::uint8_t opened;        // 4 while physically open
    std::uint8_t rec_phase;
    std::uint8_t keep_line;
    platform::Handle handle;
    char *buf_base;
    std::int32_t buf_size;
    char *rec_base;
    char *rec_ptr;
    std::int32_t rec_offset;
    std::int32_t piece_space;
};

// A block of a unit number 100 or above, with its list link.
struct UnitListNode {
    UnitListNode *next;
    UnitControlBlock ucb;
};

// Statement control block head (IoControlList) as unit identification
// reads it.
struct IoControlHead {
    std::uint8_t flags_a;
    std::uint8_t flags_b;
    std::uint8_t reserved;
    std::uint8_t stmt_id;
    std::int32_t line;
    const std::int32_t *unit;
    void *iostat;
    std::int32_t err_given;
    std::int32_t end_given;
};

// Codes of unit identification's callers.
enum : std::int32_t {
    lookup_inquire = 0,
    lookup_pause = 1,
    lookup_message = 9,
    lookup_position = 10,
    lookup_transfer = 11,
    lookup_open = 12,
};

// The block of a unit number when it exists (no creation).
UnitControlBlock *find_unit(std::int32_t number);

} // namespace rzv

extern "C" {
// The current unit.
extern rzv::UnitControlBlock *rzv_iuia;

// Unit identification (slot unit_lookup): 1 when the current unit is set.
RZV_CDECL std::int32_t rzv_icui(void *control, std::int32_t code);
// Completion (slots statement_end and statement_error_end).
RZV_CDECL std::int32_t rzv_iosf();
RZV_CDECL std::int32_t rzv_ioef();
// Sequential transfer preparation of the current unit: 1 ready.
RZV_CDECL std::int32_t rzv_iscf(void *control);
// Examines the standard streams at initialisation.
RZV_CDECL void rzv_ifss();
// The two end steps of the I/O at program end.
RZV_CDECL std::int32_t rzv_iged(std::int32_t abort);
RZV_CDECL std::int32_t rzv_ieed(std::int32_t abort);
}

#endif
