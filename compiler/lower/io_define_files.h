// DEFINE FILE at entry: the chain of one 24-byte entry per specification
// of a unit (the layout of rzv/io_control.h) and the call that hands it
// to the run time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lower/io_block.h"
#include "lower/io_statement.h"

namespace rzq::scan {
struct DefineFileList;
}

namespace rzq::lower {

// One specification as the chain builder sees it.
struct DefineFileEntry {
    std::uint8_t length_unit = 0;   // 0 bytes, 1 four-byte words, 2 two-byte units
    bool int2_variable = false;     // an INTEGER(2) associated variable
    std::int64_t line = 0, count = 0, length = 0;
    std::string unit;               // the unit constant's operand
    std::string variable;           // the associated variable's operand
};
// The chain: one list per specification in order, the last one marked.
std::vector<IoList> build_define_file_chain(const std::vector<DefineFileEntry>& entries, bool addr64);

// The chain of a unit's list, its operands named in names.
std::vector<IoList> define_file_lists(const scan::DefineFileList& list, IoNames& names, bool addr64);
// At an entry's prologue: the call that defines the unit's DEFINE FILE units.
void emit_define_files(const Pud* unit);

}  // namespace rzq::lower
