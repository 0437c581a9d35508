// The statement control block (IoControlList) of an I/O statement call,
// built from the statement's checked specifiers: the block head, the
// specifier entries and the side blocks (typed targets, internal file,
// FORMAT text, ADVANCE/SIZE, CHARACTER lengths).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lower/io_block.h"

namespace rzq::lower {

// An operand as the builders see it: a name for the entry, its value type
// code and, for CHARACTER values, the name of its length operand.
struct IoOperand {
    std::string name;
    std::uint8_t type = 3;
    std::string length;  // non-empty: a CHARACTER value
};

// Specifier codes of the statement checks.
namespace io_spec {
// ENCODE and DECODE: 1 the count, 2 the buffer.
inline constexpr std::uint8_t kEncodeCount = 1, kEncodeBuffer = 2;
inline constexpr std::uint8_t kUnit = 3, kIostat = 4, kErr = 5, kEnd = 6, kRec = 7, kFmt = 8, kNml = 9,
                              kNum = 10, kAdvance = 11, kSize = 12, kEor = 13, kKey = 14, kKeyAccess = 21,
                              kRecl = 25, kTotalrec = 34, kPassword = 56, kId = 57, kTitle = 59, kFocus = 60,
                              kBlocksize = 61, kCarriage = 62, kBinary = 69, kFlen = 70, kConvert = 71;
}  // namespace io_spec

struct IoSpecifier {
    std::uint8_t code = 0;
    IoOperand value;
    bool star = false;  // UNIT=*
};

// The FORMAT specifier by its form byte.
struct IoFormat {
    std::uint8_t form = 1;  // 0 label, 1 "*", 2 variable FORMAT text, 3 CHARACTER, 5 namelist, 6 assigned
    IoOperand operand;      // the FORMAT code, text, group or variable
    bool length_unknown = false;  // a text array whose length is not known
    bool private_copy = false;    // the run time copies the text first
};

// An internal file (or ENCODE/DECODE buffer).
struct IoInternalFile {
    IoOperand file;          // its address; the length operand is the element length
    std::uint16_t attributes = 0;
    IoOperand count;         // ENCODE and DECODE: the character count (no name: none)
    bool array = false;      // given by an array item: its block address
};

struct IoControlInput {
    std::uint8_t statement = 0;
    std::int32_t line = 0;
    bool addr64 = false;
    std::vector<IoSpecifier> specifiers;  // sorted by code
    IoFormat format;
    bool internal_unit = false;
    IoInternalFile internal;
    bool has_items = true;   // an item list follows in this call
    bool complete = true;    // no further call of the statement
};

struct IoControlBlock {
    // List 0 is the block; the side blocks follow (mode 1).
    std::vector<IoList> lists;
    std::uint32_t entries = 0;
    std::uint8_t flags_a = 0;
    std::uint8_t flags_b = 0;
    bool num_size_eor = false;  // NUM=, SIZE= or EOR= present
    bool refused = false;       // no block: message 101 with kIoBlockRefused
};

// Internal error (message 101): a specifier without an entry, or whose
// entry or length position the block's form has no room for.
inline constexpr int kIoBlockRefused = 3089;

// The specifier whose code decides the entry count and flags B.
std::uint8_t io_last_specifier(const IoControlInput& in);
// The entry count of the block; 0 when the addressing mode has no form
// for the statement.
std::uint32_t io_entry_count(std::uint8_t statement, std::uint8_t last, bool addr64);
// 1 input, 2 output, 0 other statements.
int io_statement_direction(std::uint8_t statement);
// The entry of a specifier (32-bit entry numbers; 64-bit is one higher),
// and its position in the CHARACTER length list, or -1.
int io_specifier_entry(std::uint8_t statement, std::uint8_t code);
int io_specifier_length_position(std::uint8_t statement, std::uint8_t code);
// The value of the constant that UNIT=* addresses.
std::int32_t io_star_unit(std::uint8_t statement);

// Builds the block. The unit constant of UNIT=* is named "unit:N", the
// default units "default_input_unit" and "default_output_unit", the
// present-specifier word "zero", a value converted to INTEGER(4) or
// INTEGER(8) "int4(name)" or "int8(name)".
IoControlBlock build_io_control_list(const IoControlInput& in);

}  // namespace rzq::lower
