// The records of the attribute, allocation, USE, SAVE and access
// statements, the I/O statements with their control records, STOP, PAUSE,
// pointer assignment and FORALL.
#pragma once

#include <cstdint>

#include "front/const/assembly.h"
#include "front/const/expression_copy.h"
#include "front/const/symbols.h"

namespace rzq::scan {

// ---- marks set by the attribute statements ------------------------------------------
inline constexpr std::uint32_t kSizeCrayPointer = 0x200;    // Attributes::size_flags
inline constexpr std::uint32_t kSizeStatic = 0x800;         // STATIC statement
inline constexpr std::uint32_t kVar2Target = 0x10;          // TARGET (with kVar1Target)
// the symbol classes a data-entity attribute statement refuses (procedure,
// program unit, type and group names; all but unset, COMMON and data entity)
inline constexpr std::uint32_t kEntityClassMask = 0x7ff7fbe;
inline constexpr std::uint8_t kStorageStatic = 3, kStorageAuto = 5, kStorageExternalReference = 2;
// Pud::flags of the scope.
inline constexpr std::uint8_t kUnitAllSaved = 0x01;          // SAVE without a list
inline constexpr std::uint8_t kUnitAllStatic = 0x02;         // STATIC without a list
inline constexpr std::uint8_t kUnitAllAutomatic = 0x04;      // AUTOMATIC without a list
inline constexpr std::uint8_t kUnitHasPointers = 0x10;
// UnitInfo::flags of the scope.
inline constexpr std::uint32_t kInfoUsesModules = 0x40;          // a USE statement was seen
inline constexpr std::uint32_t kInfoStaticList = 0x100;          // a STATIC statement with a list
inline constexpr std::uint32_t kInfoAutomaticList = 0x200;       // an AUTOMATIC statement with a list
inline constexpr std::uint32_t kInfoSaveList = 0x400;            // a SAVE statement with a list
inline constexpr std::uint32_t kInfoHasIo = 0x800;               // an I/O statement was seen
inline constexpr std::uint32_t kInfoResultVolatile = 0x20000000; // VOLATILE of the function result
// CommonBlock::flags.
inline constexpr std::uint16_t kCommonSaved = 0x4, kCommonVolatile = 0x20;
using il::kCommonUseAssociated;
using il::kCommonPlacedByModule;

// A PURE or ELEMENTAL procedure's scope: the unit's PURE mark, or the
// prefix on its header until the header handlers set the mark.
inline bool pure_scope(const il::Pud* scope) {
    if (!scope) return false;
    if (scope->unit_attributes & il::pud_attr::kPure) return true;
    const StatementNode* header = scope->first_statement;
    return header && (header->pure || header->elemental);
}

// ---- DUL: an ALLOCATE, DEALLOCATE or NULLIFY object ------------------------------------
inline constexpr std::uint8_t kAllocationObjectKind = 170;
struct AllocationObject {
    AllocationObject* next;
    std::uint8_t kind;           // kAllocationObjectKind
    std::uint16_t rank;          // ALLOCATE: bounds given; else the declared rank of an array
    Dex* object;                 // the designator (ALLOCATE: its bounds cut off)
    Dex** bounds;                // ALLOCATE: rank pairs of lower (or null) and upper bound
};

struct AllocateItem : StatementItem {          // code 26
    Dex* stat;
    AllocationObject* objects;
    std::uint16_t count;
    Dex* source;
};

struct DeallocateItem : StatementItem {        // code 27
    std::uint16_t count;
    Dex* stat;
    AllocationObject* objects;
};

struct NullifyItem : StatementItem {           // code 133
    std::uint16_t count;
    AllocationObject* objects;
};

// ---- STOP, PAUSE and pointer assignment --------------------------------------------------
inline constexpr std::uint32_t kStopNoOperand = 1, kStopDigits = 2, kStopCharacter = 32;
struct StopItem : StatementItem {              // codes 31 PAUSE, 32 STOP
    std::uint32_t form;                        // kStop...
    const void* operand;                       // the digits' constant, or the expression's node
};

struct PointerAssignmentItem : StatementItem { // code 37
    Dex* pointer;
    Dex* target;
};

// ---- FORALL ---------------------------------------------------------------------------------
inline constexpr std::uint8_t kForallHeaderKind = 160;   // DAD
inline constexpr std::uint8_t kForallIndexKind = 171;    // DAL
struct ForallIndex {
    ForallIndex* next;
    std::uint8_t kind;           // kForallIndexKind
    ForallIndex* previous;
    il::Var* variable;
    Dex* lower;
    Dex* upper;
    Dex* stride;                 // the constant one when not written
    const LineRecord* line;
    std::int32_t column;
};

struct ForallHeader {
    ForallIndex* indexes;        // in the link word
    std::uint8_t kind;           // kForallHeaderKind
    Dex* mask;
    il::Oud* end_target;
    const void* construct_name;  // DCM
    std::int32_t omp_depth;
    const LineRecord* line;
    std::uint16_t column;
};

struct ForallItem : StatementItem {            // code 38
    ForallHeader* header;
    StatementItem* end;                        // the END FORALL item
    struct ForallItem* enclosing;              // the enclosing open construct's item
    std::int32_t block_depth;                  // the block depth at the FORALL
};

struct EndForallItem : StatementItem {         // code 39
    ForallHeader* header;
    ForallItem* forall;
};

// ---- USE and access records ----------------------------------------------------------
inline constexpr std::uint8_t kUseRecordKind = 224;
inline constexpr std::uint8_t kUseItemName = 47, kUseItemAssignment = 27, kUseItemDefinedOperator = 50;
struct UseItem {
    UseItem* next;
    std::uint8_t kind;           // kUseRecordKind
    const StatementNode* statement;
    il::Spl* local_name;         // a rename's local name, else null
    il::Spl* name;               // the module entity's, or the defined operator's name
    std::uint8_t item_kind;      // kUseItem..., or an intrinsic operator's code
};

struct UseRecord {
    UseRecord* next;
    std::uint8_t kind;           // kUseRecordKind
    il::Pud* module;
    UseItem* first_item;
    UseItem* last_item;
    const StatementNode* full_use_statement;
    std::uint8_t full_use;
    std::uint8_t managed_module;
    std::uint8_t renames;
    const void* name_space;
    const StatementNode* first_statement;
    std::uint8_t intrinsic;      // kIntrinsicServiceRoutines or kIntrinsicOmpLib, else 0
};
// The intrinsic modules: SERVICE_ROUTINES names the service routines
// themselves and has no file; OMP_LIB (with OpenMP directives on) is the
// suite's own module file, found in its include directory only.
inline constexpr std::uint8_t kIntrinsicServiceRoutines = 1, kIntrinsicOmpLib = 2;

struct AccessRecord {
    AccessRecord* next;
    std::uint8_t kind;           // kUseRecordKind
    il::Spl* name;
    const void* entity;
    std::uint8_t item_kind;      // as UseItem::item_kind
    std::uint8_t is_private;
};

// ---- I/O control records ------------------------------------------------------------------
inline constexpr std::uint8_t kControlSpecifierKind = 164;   // DCS
inline constexpr std::uint8_t kControlRecordKind = 187;      // DIS
// ControlSpecifier::format_form
inline constexpr std::uint8_t kFormatFormLabel = 0, kFormatFormList = 1, kFormatFormVariable = 2,
                              kFormatFormNamelist = 5;
struct ControlSpecifier {
    ControlSpecifier* next;
    std::uint8_t kind;           // kControlSpecifierKind
    std::uint8_t code;           // SpecifierCode (NUM is kept as IOLENGTH's)
    std::uint8_t asterisk;       // the unit is '*'
    std::uint8_t format_form;    // kFormatForm...
    std::uint8_t flags;
    void* value;                 // DEX, label OUD, FND, namelist record, or null
};

struct ControlRecord {
    ControlRecord* next;
    std::uint8_t kind;           // kControlRecordKind
    ControlSpecifier* unit;
    ControlSpecifier* format;
    ControlSpecifier* err;
    ControlSpecifier* end;
    ControlSpecifier* iostat;
    ControlSpecifier* others;
    std::uint16_t count;
};

// The item of an I/O statement: the item code is the transfer kind for
// READ, WRITE and PRINT, else the statement code.
struct IoItem : StatementItem {
    ControlRecord* control;
    Dex* list;                   // the I/O list in source order
};

// The I/O list's implied-DO markers (DEX operator codes).
inline constexpr std::uint8_t kIoImpliedDoOpen = 33, kIoImpliedDoClose = 38;
inline constexpr int kIoImpliedDoLimit = 25;

}  // namespace rzq::scan
