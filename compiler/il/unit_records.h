// The compile-unit (CUD), program-unit (PUD) and ENTRY (SED) records, shared
// by the IL and the front end: the IL's fields first, the front end's after
// them.
#pragma once

#include <cstdint>

#include "il/records.h"

// The front end's records that its fields of a PUD name.
namespace rzq::scan {
struct StatementNode;
struct InterfaceBodyTie;
struct OperatorLink;
struct DataItem;
}  // namespace rzq::scan
namespace rzq::front {
struct Der;
}  // namespace rzq::front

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
struct DummyArgument;
struct UnitInfo;
struct CommonBlock;

// Code-output marks of a program unit (Pud::marks).
namespace pud_mark {
inline constexpr std::uint8_t kExport = 0x01;       // exported: a linker directive names it
inline constexpr std::uint8_t kInitSection = 0x02;  // its code belongs to the initialisation section
}  // namespace pud_mark

// Pud::flag_byte.
namespace pud_byte {
inline constexpr std::uint8_t kCallsProcedure = 0x02;  // the lowering emitted a call of another procedure
inline constexpr std::uint8_t kCallsRuntime = 0x04;    // the lowering emitted a call of a run-time entry
inline constexpr std::uint8_t kNotOptimized = 0x10;    // every phase treats the unit as level 0
inline constexpr std::uint8_t kArrayStatements = 0x20; // holds array statements (vector gens)
inline constexpr std::uint8_t kKeepMarkedBlocks = 0x80; // flow-graph clean-up keeps marked blocks
}  // namespace pud_byte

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
    std::uint8_t flag_byte;   // pud_byte bits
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
    // Storage layout and frames.
    std::uint16_t frame_flags;    // pud_frame bits
    std::uint8_t locals_mark;     // 1 static locals, 2 frame (recursive), 4 frame (options)
    std::uint8_t convention;      // calling-convention code
    std::uint8_t probe_answer;    // the kept probe answer: 0 unknown, 1 probe, 2 none
    std::int32_t frame_offset;    // the lowest frame offset reached (negative)
    std::int32_t frame_extent;    // positive frame extent
    std::uint32_t argument_bytes; // bytes a STDCALL-kind procedure removes
    Var* result;                  // function result variable
    Var* result_address;          // the hidden result argument's address
    Var* result_length;           // a CHARACTER result's hidden length
    DummyArgument* dummies;       // dummy arguments in argument order
    void* allocation_link;        // the register allocator's record, then the register-use set
    // What the optimizer reads of the unit and keeps on it.
    Oud* exit_block;            // the block every exit of the main entry reaches
    std::uint8_t unit_attributes;  // pud_attr bits
    std::int32_t call_weight;
    Record* own_vars_bvd;
    Record* root_iod;
    Record* mp_state;           // the optimizer's MpUnitState
    Record* control_table;      // the optimizer's optimization-control table of the whole unit
    // Read and written by instruction expansion and the frame code.
    Oud* return_block;
    std::uint8_t unit_flags;      // pud_flag bits
    Aad* argument_descriptor;     // main entry's arguments (byte count, items)
    std::uint32_t outgoing_area_size;
    std::uint32_t expansion_word; // cleared when instruction expansion starts the unit
    // The front end's fields (its program units are PUDs too; `link` and
    // `parent` chain them, `first_child` heads the contained units).
    std::uint8_t flags;     // the front end's unit flags
    std::uint8_t access;    // default access of a module's entities
    std::uint8_t linkage;   // DLLEXPORT, DLLIMPORT, CHANGEENTRY marks
    Spl* external_name = nullptr;   // an external subprogram's linker spelling from CHANGEENTRY, or null
    const void* compile_unit;          // the CUD
    void* entry_label;                 // OUD
    void* exit_label;                  // OUD
    const scan::StatementNode* first_statement;
    const scan::StatementNode* last_statement;
    Pud* interface_host;
    void* managed;                     // kind 249
    void* extra;                       // the unit's DEFINE FILE list (DFD)
    UnitInfo* info;                    // DPL (il/front_records.h)
    void* defined_operators;           // the scope's generic blocks (kind 217)
    CommonBlock* common_blocks;        // il/front_records.h
    scan::InterfaceBodyTie* interface_tie;   // interface bodies, in place of the labels
    front::Der* dummy_list;            // the dummy arguments (DER cells naming VARs), in order
    scan::OperatorLink* operator_nodes;   // the defined-operator nodes that list it (kind 178)
    scan::DataItem* data_list;         // the unit's DATA statements (IVL items), in order
    void* threadprivate;               // the unit's THREADPRIVATE directive record (OMP)
    void* ocl_items;                   // the optimisation-control items (DCL) of the whole unit, in order
    void* ocl_containers;              // the containers (DOC) of the items that wait for a statement, in order
    std::uint8_t inline_marks;         // pud_inline bits
};

// Inline-expansion marks of a program unit (Pud::inline_marks), set by the
// front end's inline selection.
namespace pud_inline {
inline constexpr std::uint8_t kHasInlinedCalls = 0x02;   // some call of the unit is expanded inline
inline constexpr std::uint8_t kInlinedSomewhere = 0x04;  // some call of it is expanded inline
}  // namespace pud_inline

namespace pud_attr {
inline constexpr std::uint8_t kPure = 0x02;  // recursion is pud_frame::kRecursive
}  // namespace pud_attr

// Frame flags of a program unit (Pud::frame_flags).
namespace pud_frame {
inline constexpr std::uint16_t kRecursive = 0x0001;
inline constexpr std::uint16_t kDynamicStack = 0x0002;
inline constexpr std::uint16_t kFrameDemand = 0x0004;
inline constexpr std::uint16_t kFrameDemand2 = 0x0008;
inline constexpr std::uint16_t kNoProbe = 0x0010;         // the probe is skipped
inline constexpr std::uint16_t kNoAllocation = 0x0020;    // skipped by register allocation
inline constexpr std::uint16_t kNoFrameRegisterReuse = 0x0040;
inline constexpr std::uint16_t kFramePointerFree = 0x0080;  // set by the frame pass
inline constexpr std::uint16_t kHiddenResult = 0x0100;    // the result comes through a hidden argument
inline constexpr std::uint16_t kNoStaticLink = 0x0200;
inline constexpr std::uint16_t kDebugMark = 0x0400;       // cleared by register allocation
}  // namespace pud_frame

// One dummy argument of a unit's argument list: the VAR that holds its
// address (or, passed by value, the argument itself) and the VAR of a
// CHARACTER dummy's hidden length.
struct DummyArgument {
    DummyArgument* next;
    Var* address;
    Var* length;
    bool by_value;
};

// Calling conventions whose callee removes its arguments: 1 (STDCALL), 2, 6 and 7.
inline bool is_stdcall_kind(int convention) {
    return convention == 1 || convention == 2 || convention == 6 || convention == 7;
}

// Pud::unit_flags.
namespace pud_flag {
inline constexpr std::uint8_t kOutgoingArea = 0x10;  // calls store arguments into an outgoing area
inline constexpr std::uint8_t kInternal = 0x20;      // an internal procedure
inline constexpr std::uint8_t kNoCoverage = 0x40;    // the front end asks for no coverage calls
}  // namespace pud_flag

// An ENTRY point of a unit (kind SED); link: the next of the unit's entries.
struct Sed : Record {
    Spl* name;
    Pud* unit;         // the unit the entry belongs to
    Oud* block;        // the block the entry starts
    std::uint8_t convention;  // calling-convention code
    std::uint8_t flags;       // sed_flag bits; the front end's procedure flags
    std::uint32_t argument_bytes;
    Oud* return_block;        // the entry's return block
    Var* result;              // a function's result variable
    Aad* argument_descriptor; // the entry's arguments
    // The front end's fields (its procedure records are SEDs too).
    std::uint8_t parent_flags;
    // An ENTRY statement's: its dummy arguments (DER cells naming VARs, an
    // alternate return naming none), label item, entry label, flags
    // (sed_entry bits) and statement.
    front::Der* dummies;
    void* label_item;
    Oud* entry_label;
    std::uint32_t entry_flags;
    const scan::StatementNode* statement;
};

namespace sed_flag {
inline constexpr std::uint8_t kExport = 0x01;  // exported like a unit with pud_mark::kExport
}  // namespace sed_flag

namespace sed_entry {
inline constexpr std::uint32_t kAlternateReturn = 0x1;  // an alternate-return dummy is present
}  // namespace sed_entry

namespace cud_flag {
inline constexpr std::uint16_t kInlining = 0x0001;  // some call of the group is expanded inline
}  // namespace cud_flag

struct Cud : Record {
    Pud* first_unit;
    const void* backend_options;  // option block of the unit the back end runs
    Record* routine_list;         // "cud-erd": IND, LBD and other routine records
    Cnt* constant_lists[cnt_list::kCount];
    Cnt* real_zero[4];  // r4, r8, r16 and the (empty) r10 slot
    std::uint16_t flag_word;  // cud_flag bits; 0x40: minimal flow-graph simplification
    std::uint32_t unit_number;  // set by storage layout
};

}  // namespace rzq::il
