// The compile-unit (CUD) and program-unit (PUD) fields that the IL base reads
// and writes. The front end owns these records; until its definitions exist
// the IL base declares the fields it uses here.
#pragma once

#include <cstdint>

#include "il/records.h"

namespace rzq::il {

struct Cnt;
struct Var;
struct Prg;
struct Aad;
struct Vtd;
struct Oud;
struct Spl;
struct Esd;
struct Sed;

// Code-output marks of a program unit (Pud::marks).
namespace pud_mark {
inline constexpr std::uint8_t kExport = 0x01;       // exported: a linker directive names it
inline constexpr std::uint8_t kInitSection = 0x02;  // its code belongs to the initialisation section
}  // namespace pud_mark

// Marks of the parallelizer's outliner and of the vector phases (Pud::prl_marks).
namespace pud_prl {
inline constexpr std::uint8_t kOutlined = 0x01;        // made by outlining a parallel region
inline constexpr std::uint8_t kParallelRegion = 0x02;  // set with kOutlined on a region's unit
inline constexpr std::uint8_t kVectorCode = 0x04;      // holds vector code (set by CV1)
}  // namespace pud_prl

// Indexes of the CUD's twenty-two per-type constant list heads.
namespace cnt_list {
inline constexpr int kI1 = 0;
inline constexpr int kI2 = 1;
inline constexpr int kI4 = 2;
inline constexpr int kI8 = 3;
inline constexpr int kU1 = 4;
inline constexpr int kU2 = 5;
inline constexpr int kU4 = 6;
inline constexpr int kU8 = 7;
inline constexpr int kR4 = 8;
inline constexpr int kR8 = 9;
inline constexpr int kR16 = 10;
inline constexpr int kChar = 12;
inline constexpr int kNchar = 13;
inline constexpr int kL1 = 14;
inline constexpr int kL2 = 15;
inline constexpr int kL4 = 16;
inline constexpr int kL8 = 17;
inline constexpr int kC8 = 19;
inline constexpr int kC16 = 20;
inline constexpr int kC32 = 21;
inline constexpr int kCount = 22;
}  // namespace cnt_list

struct Pud : Record {
    const void* option_block;  // the unit's option block copy
    std::uint8_t nesting_level;
    Var* variables;
    Prg* prgs;
    Aad* aads;
    Vtd* vtds;
    Var* fp_var;  // cached frame-pointer base variable
    Var* sp_var;  // cached stack-pointer base variable
    Oud* first_block;
    Oud* last_block;
    // Program-unit tree (link: the next sibling).
    Pud* parent;
    Pud* first_child;
    Spl* name;
    std::uint8_t unit_kind;   // 1 main, 2 blockdata, 3 internalfunction, ...
    std::uint8_t flag_byte;   // 0x10 not optimized, 0x20 holds array statements
    std::uint8_t fe_flags;    // 0x01 subscript chains carry two extra entries
    std::uint8_t prl_marks;   // pud_prl bits
    Record* vk_operand_lists;  // per-loop operand-list records of the vector kernel
    Record* region_root;      // SCR tree
    Esd* esd_list;
    Esd* esd_tail;
    Record* vid_list;
    Sed* entries;           // ENTRY records, in source order
    std::uint8_t marks;     // pud_mark bits
    std::uint8_t optimizer_state[88];
};

// An ENTRY point of a unit (kind SED); link: the next of the unit's entries.
struct Sed : Record {
    Spl* name;
    Pud* unit;         // the unit the entry belongs to
    Oud* block;        // the block the entry starts
    std::uint8_t convention;  // calling-convention code
    std::uint8_t flags;       // sed_flag bits
    std::uint32_t argument_bytes;
};

namespace sed_flag {
inline constexpr std::uint8_t kExport = 0x01;  // exported like a unit with pud_mark::kExport
}  // namespace sed_flag

struct Cud : Record {
    Pud* first_unit;
    const void* backend_options;  // option block of the unit the back end runs
    Record* routine_list;         // "cud-erd": IND, LBD and other routine records
    Cnt* constant_lists[cnt_list::kCount];
    Cnt* real_zero[4];  // r4, r8, r16 and the (empty) r10 slot
};

}  // namespace rzq::il
