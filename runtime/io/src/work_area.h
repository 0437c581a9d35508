// Formatted-transfer work area and the output edit routines that message
// inserts use.
//
// Placeholder of the formatted transfer: the work area holds the fields
// that insert editing and the case-converting copy use, named as the
// formatted transfer names them; the edit routines cover the descriptors
// the message inserts ask for (I, L, E and D). The full work area and the
// output edit conversions replace this.
#ifndef RZV_WORK_AREA_H
#define RZV_WORK_AREA_H

#include "rzv/common_area.h"

namespace rzv {

// Edit codes used by insert editing.
enum : std::uint8_t {
    edit_I = 6,
    edit_E = 9,
    edit_E_e = 10,
    edit_D = 13,
    edit_L = 15,
};

struct FormatWorkArea {
    UnitControlBlock *unit;
    std::uint8_t stmt_failed;
    std::uint8_t list_done;
    std::int32_t case_buf_len;
    char *case_buf;
    std::uint8_t item_type;
    std::uint8_t item_flags;
    std::uint8_t item_dims;
    std::int32_t item_len;
    const void *item_addr;
    char *rec_pos;
    const std::uint8_t *cur_desc;
    std::uint8_t edit_modes;
    std::int16_t scale_factor;
    std::uint8_t desc_slot[4]; // code, w, d, e
};

// An output edit routine: writes the field of w characters for the current
// item at rec_pos; 0 done.
using EditRoutine = std::int32_t(RZV_CDECL *)();

} // namespace rzv

extern "C" {
// The current work area.
extern rzv::FormatWorkArea *rzv_ifca;
// A new zero-filled work area, or null.
RZV_CDECL rzv::FormatWorkArea *rzv_icfc();
// The case-converting copy (slot upper_copy).
RZV_CDECL char *rzv_iluc(std::int32_t lower, const char *text, std::int32_t length);
// Output edit routines: I, L, E and D editing.
RZV_CDECL std::int32_t rzv_ioie();
RZV_CDECL std::int32_t rzv_iole();
RZV_CDECL std::int32_t rzv_ioed();
// Output editing by the descriptor's edit code.
RZV_CDECL std::int32_t rzv_iedo();
}

#endif
