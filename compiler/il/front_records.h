// Records the front end makes and the storage layout and object output read:
// a unit's information (DPL), COMMON blocks (COM) and their members,
// EQUIVALENCE sets (EQU) and objects (EQE), external references (ERD), and
// the variable flag bits they test. Each field and flag bit is named here
// once; the front end's namespaces take these names with using-declarations.
#pragma once

#include <cstdint>

#include "il/records.h"

// The front end's records that fields here point to.
namespace rzq::scan {
struct StatementNode;
struct ScopeTable;
struct ImplicitTable;
struct StatementItem;
struct ProcedureName;
struct PhaseRecord;
struct DerivedTypeDef;
struct FormatRecord;
}  // namespace rzq::scan
namespace rzq::front {
struct Der;
}  // namespace rzq::front

namespace rzq::il {

struct Var;
struct Spl;
struct Pud;
struct Ted;
struct EquivalenceSet;

// ---- VAR flag bits -----------------------------------------------------------------
inline constexpr std::uint32_t kVar1Initialised = 0x40;   // Var::flags1
inline constexpr std::uint8_t kShapeArray = 0x08;         // Var::shape_flags: has an array specification

// ---- DPL -----------------------------------------------------------------------------
struct UnitInfo {
    UnitInfo* next;
    std::uint8_t kind;          // kUnitInfoKind
    std::uint8_t host_level;    // interface bodies
    Spl* name;
    scan::ScopeTable* scope_table;
    scan::ImplicitTable* implicit;
    void* procedure_record;     // SED
    void* pending_use;
    void* address_sizes;        // DPM
    void* interface_bodies;
    Pud* top_unit;
    std::uint32_t flags;        // kInfo...
    void* size_list_head;       // DPF list
    void* size_list_tail;
    front::Der* unreferenced;   // objects handed to add_unreferenced_object, newest first
    scan::ProcedureName* procedure_references;   // DON list, newest first
    // The scope's own statement items: the first and the last (the chain
    // between them runs through the items' links).
    scan::StatementItem* first_item;
    scan::StatementItem* last_item;
    scan::PhaseRecord* phase_record;   // the compile unit's kind-214 record
    void* statement_functions;   // DFT list, newest first
    bool has_statement_functions;
    scan::DerivedTypeDef* derived_types;   // the scope's DDTs in order (tail in FrameFields)
    EquivalenceSet* equivalence_sets;   // EQU list in source order; FE2 leaves its classes here
    void* initializations;       // the scope's initialization items (IVL) in order
    std::uint8_t format_flags;   // kUnitVariableFormats
    scan::FormatRecord* variable_formats;   // its FORMATs with variable format expressions, in order
    scan::FormatRecord* variable_formats_tail;
    void* namelist_groups;       // the scope's NLN list in order (tail in FrameFields)
};

// ---- COM -----------------------------------------------------------------------------
// An EXTERNAL or DLL COMMON block (bit 0x1), one imported from or exported by a DLL (0x10).
inline constexpr std::uint16_t kCommonExternal = 0x01, kCommonDll = 0x10;
inline constexpr std::uint16_t kCommonExported = 0x100, kCommonImported = 0x200;
// A block one of whose members has an initial value.
inline constexpr std::uint16_t kCommonInitialised = 0x02;
// A module's storage block that USE made in the scope.
inline constexpr std::uint16_t kCommonUseAssociated = 0x40;
// ... whose member offsets and size its module file gives (EQUIVALENCE overlaps them).
inline constexpr std::uint16_t kCommonPlacedByModule = 0x8000;
// The static storage of a unit compiled before (its name is the storage's label):
// expanded copies of the unit reach its SAVEd locals through it; it holds no storage itself.
inline constexpr std::uint16_t kCommonUnitStatic = 0x1000;
inline constexpr std::uint32_t kCommonOmpThreadprivate = 0x1, kCommonOmpPrivate = 0x2;
inline constexpr std::uint32_t kCommonOmpShared = 0x4, kCommonOmpFirstprivate = 0x8;
inline constexpr std::uint32_t kCommonOmpLastprivate = 0x10, kCommonOmpCopyin = 0x20;
inline constexpr std::uint32_t kCommonOmpCopyprivate = 0x40;

struct CommonMember {
    CommonMember* next;
    std::uint8_t kind;          // kCommonMemberKind
    Var* symbol;
    std::int32_t offset;        // from the block's start; set by FE2's layout
    Var* replaced;              // a POINTER or ALLOCATABLE entity its descriptor replaced
    bool starts_undefined = false;   // a module's variable its module file gives no initial value
};

struct CommonBlock {
    CommonBlock* next;          // the unit's common-block list
    std::uint8_t kind;          // il::kind::kCom
    std::uint16_t flags;        // kCommon...
    std::uint32_t marks;        // kCommonOmp...
    Spl* name;
    CommonMember* members;
    const scan::StatementNode* statement;   // the COMMON statement that made it
    std::int32_t size;          // bytes; set by FE2's layout
};

// ---- EQU and EQE ---------------------------------------------------------------------
// EQUIVALENCE sets and objects, as the EQUIVALENCE handler builds them.
inline constexpr std::uint8_t kEquivalenceSetKind = 134;      // EQU
inline constexpr std::uint8_t kEquivalenceObjectKind = 135;   // EQE
inline constexpr int kEquivalenceSubscriptLimit = 30;

struct EquivalenceObject;

// EQU flags (FE2's storage association).
inline constexpr std::uint16_t kSetInitialised = 0x0001;
inline constexpr std::uint16_t kSetStatic = 0x0002;
inline constexpr std::uint16_t kSetErroneous = 0x0004;
inline constexpr std::uint16_t kSetMerged = 0x0010;
inline constexpr std::uint16_t kSetCharacter = 0x0020;
inline constexpr std::uint16_t kSetNational = 0x0040;
inline constexpr std::uint16_t kSetOtherType = 0x0080;
inline constexpr std::uint16_t kSetResultAssociation = 0x0100;
inline constexpr std::uint16_t kSetTargetCopy = 0x0400;
inline constexpr std::uint16_t kSetHeaderMark = 0x0800;
// EQU association state.
inline constexpr std::uint8_t kSetReachesCommon = 1;

struct EquivalenceSet {
    EquivalenceSet* next;
    std::uint8_t kind;                 // kEquivalenceSetKind
    EquivalenceObject* first;          // objects chained through their links
    const void* statement;             // null for a compiler-made set
    // Written by FE2.
    std::uint8_t state;                // kSet... state
    EquivalenceSet* class_link;        // the next set of the class
    EquivalenceSet* class_head;        // the class's first set
    void* common_block;                // the COM the set reaches
    std::int32_t class_size;
    std::uint16_t flags;               // kSet...
};

// EQE form flags.
inline constexpr std::uint16_t kEquivalenceSubscripted = 0x02;
inline constexpr std::uint16_t kEquivalenceSubstring = 0x04;
inline constexpr std::uint16_t kEquivalenceStartOmitted = 0x08;
inline constexpr std::uint16_t kEquivalenceEndOmitted = 0x10;
// EQE flags FE2 adds.
inline constexpr std::uint16_t kEquivalenceLinked = 0x01;
inline constexpr std::uint16_t kEquivalenceDuplicate = 0x20;
// EQE association state: the entity's in-COMMON mark was taken while its set was settled.
inline constexpr std::uint8_t kObjectCommonMarkTaken = 2;

struct EquivalenceObject {
    EquivalenceObject* next;
    std::uint8_t kind;                 // kEquivalenceObjectKind
    Var* variable;
    const void* substring_start;       // an integer constant, null when omitted
    std::uint8_t subscript_count;
    std::uint16_t form;                // kEquivalence...
    const void* subscripts[kEquivalenceSubscriptLimit];   // integer constants
    // Written by FE2.
    std::uint8_t state;                // kObject... state
    std::int32_t offset;               // from the COMMON block's, else the entity's start; then the class's
};

// ---- ERD -----------------------------------------------------------------------------
// The external reference record (kind 6) on the compile group's routine list.
inline constexpr std::uint32_t kErdDeclaredExternal = 0x1;
struct ExternalReference {
    Record* link;
    std::uint8_t kind;          // il::kind::kErd
    std::uint8_t type_code;
    Spl* name;
    Ted* type;
    std::uint32_t flags;        // kErd...
    std::uint8_t convention;
    Spl* module_name;           // a module procedure's module, or null
    front::Der* dummies;        // the procedure's dummy list when known
    std::uint16_t procedure_kind;   // 6 external function, 9 module function, ...
    std::uint16_t marks;        // kErdMark...
    Pud* definition;            // the definition the inline selection found, or null
    std::uint32_t argument_bytes;   // a STDCALL-kind callee's: the bytes its calls push
};
// A zeroed external reference from perm, as the record the back end reads:
// routines it calls by name are made whole, never as bare records.
inline Record* new_external_reference() {
    return reinterpret_cast<Record*>(new_perm_record<ExternalReference>(kind::kErd));
}
// ExternalReference::marks (kErdMarkLinkage3: imported from a DLL, called
// through its import-table entry __imp_NAME)
inline constexpr std::uint16_t kErdMarkReferenced = 0x0001, kErdMarkNoConvention = 0x0100, kErdMarkPure = 0x0200,
                               kErdMarkLinkage4 = 0x0400, kErdMarkLinkage3 = 0x0800, kErdMarkLinkage5 = 0x1000,
                               kErdMarkManaged = 0x2000;

}  // namespace rzq::il
