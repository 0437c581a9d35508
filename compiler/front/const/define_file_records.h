// The DEFINE FILE records of a unit: one list (DFD) of its specifications
// (DFS) in source order, kept by the unit record; made by FE1, checked by
// FE2, lowered by FE3 at each entry.
#pragma once

#include <cstdint>

#include "il/unit_records.h"

namespace rzq::il {
struct Cnt;
struct Var;
}  // namespace rzq::il

namespace rzq::scan {

struct StatementNode;

inline constexpr std::uint8_t kDefineFileListKind = 165;    // DFD
inline constexpr std::uint8_t kDefineFileKind = 166;        // DFS
// DFS form codes: the form letter L, E, or U with the record length in
// four-byte words or in two-byte units.
inline constexpr std::uint8_t kDefineFormL = 1, kDefineFormE = 2, kDefineFormWords = 3, kDefineFormHalves = 4;

struct DefineFileItem {
    DefineFileItem* next;
    std::uint8_t kind;          // kDefineFileKind
    std::uint8_t form;          // kDefineForm...
    il::Cnt* unit;              // INTEGER(4) constants
    il::Cnt* count;
    il::Cnt* length;
    il::Var* variable;          // the associated variable
    const StatementNode* statement;
};
struct DefineFileList {
    DefineFileList* next;
    std::uint8_t kind;          // kDefineFileListKind
    DefineFileItem* first;
    std::int32_t count;
};

// The unit's list, or null.
inline DefineFileList* define_file_list(const il::Pud& unit) { return static_cast<DefineFileList*>(unit.extra); }
inline void set_define_file_list(il::Pud& unit, DefineFileList* list) { unit.extra = list; }

}  // namespace rzq::scan
