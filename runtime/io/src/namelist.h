// Namelist READ and WRITE: the statement entry rzv_inam (units) and the
// namelist form of rzv_iinf (internal files) run one group through the
// transfers below. A group and its objects are the compiler's group and
// entity descriptors (rzv/entity_descriptor.h).
#ifndef RZV_NAMELIST_H
#define RZV_NAMELIST_H

#include <cstdint>

#include "unit.h"

namespace rzv {

// transfer_kind of namelist transfer.
inline constexpr std::uint8_t transfer_namelist = 12;

// The delimiter of character values a namelist WRITE writes: the unit's
// DELIM=, with DELIM='NONE' an apostrophe under the FORTRAN 77 forms
// (run-time option X) and a blank (no delimiter) otherwise.
char namelist_delimiter(const UnitControlBlock *u);

// Namelist output keeps its own forms under run-time option BL: the
// option is clear while a guard lives.
class NamelistOutputForms {
public:
    NamelistOutputForms();
    ~NamelistOutputForms();
    NamelistOutputForms(const NamelistOutputForms &) = delete;
    NamelistOutputForms &operator=(const NamelistOutputForms &) = delete;

private:
    std::uint8_t saved_bl_;
};

// Writes the group from the output window (list_window set, under a
// NamelistOutputForms guard); false on failure with the unit's error_no set.
bool namelist_write(const std::uint8_t *group);

// Reads the group from the input scanner (list_input_start done); false
// when the transfer stopped (an error recorded for IOSTAT=/ERR=, or the
// end of the file: the unit's error_no tells).
bool namelist_read(const std::uint8_t *group);

// The byte offset of element e (from 0, array element order) of an array
// object from its first element, through its bound triples: the elements
// of a POINTER's target need not be adjacent.
std::int64_t namelist_element_offset(const std::uint8_t *object, std::int32_t e);

// Whether names keep their case: the compile-option word's names-keep-case
// bit.
bool namelist_names_keep_case();

} // namespace rzv

#endif
