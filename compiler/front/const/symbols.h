// FE1's name-space records: scope tables and their entries, symbol entries
// (VAR) with their attribute records (DPD), reference nodes, implicit tables,
// type records (TED), unit information (DPL), host frames and the size notes
// (DPF). Every field and flag bit is named here once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "front/const/constant_nodes.h"
#include "il/front_records.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "front/const/assembly.h"
#include "front/const/record_arena.h"
#include "front/const/records.h"

namespace rzq::scan {

// The records and flag bits later phases read too (il/front_records.h).
using il::CommonBlock;
using il::CommonMember;
using il::kCommonExported;
using il::kCommonImported;
using il::kCommonOmpCopyin;
using il::kCommonOmpCopyprivate;
using il::kCommonOmpFirstprivate;
using il::kCommonOmpLastprivate;
using il::kCommonOmpPrivate;
using il::kCommonOmpShared;
using il::kCommonOmpThreadprivate;
using il::kShapeArray;
using il::kVar1Initialised;
using il::UnitInfo;

// ---- record kinds ---------------------------------------------------------------
inline constexpr std::uint8_t kCommonMemberKind = 133;
inline constexpr std::uint8_t kOperatorLinkKind = 178;     // a procedure's operator node
inline constexpr std::uint8_t kAddressSizesKind = 173;     // DPM
inline constexpr std::uint8_t kProcedureNameKind = 186;    // DON
inline constexpr std::uint8_t kSizeNoteKind = 215;         // DPF
inline constexpr std::uint8_t kPhaseRecordKind = 214;      // the compile unit's, in every DPL
inline constexpr std::uint8_t kUnitInfoKind = 216;         // DPL
inline constexpr std::uint8_t kGenericBlockKind = 217;     // DIB
inline constexpr std::uint8_t kImplicitTableKind = 225;
inline constexpr std::uint8_t kScopeTableKind = 232;
inline constexpr std::uint8_t kScopeEntryKind = 233;
inline constexpr std::uint8_t kReferenceNodeKind = 234;
inline constexpr std::uint8_t kTypeNameBindingKind = 238;
inline constexpr std::uint8_t kHostFrameKind = 239;
inline constexpr std::uint8_t kDerivedTypeKind = 250;      // DDT
inline constexpr std::uint8_t kAttributesKind = 252;       // DPD
inline constexpr std::uint8_t kValueItemKind = 50;         // ICD

// The kind byte of a front-end record: it follows the link word; 0 for null.
inline std::uint8_t record_kind(const void* record) {
    return record ? static_cast<const unsigned char*>(record)[sizeof(void*)] : 0;
}

// DER list cells are front::Der and expression nodes front::Dex
// (front/const/constant_nodes.h).
using front::Der;
using front::Dex;
using front::kDerKind;

// ---- SymbolClass -------------------------------------------------------------------
namespace symclass {
inline constexpr std::uint8_t kUnset = 0;
inline constexpr std::uint8_t kGenericName = 1;
inline constexpr std::uint8_t kProgram = 2;
inline constexpr std::uint8_t kSubroutine = 3;
inline constexpr std::uint8_t kFunction = 4;
inline constexpr std::uint8_t kBlockData = 5;
inline constexpr std::uint8_t kCommonBlock = 6;
inline constexpr std::uint8_t kInternalSubroutine = 8;
inline constexpr std::uint8_t kInternalFunction = 9;
inline constexpr std::uint8_t kCalledSubroutine = 10;   // named by a CALL only
inline constexpr std::uint8_t kReductionName = 11;
inline constexpr std::uint8_t kStatementFunction = 12;
inline constexpr std::uint8_t kConstructName = 13;
inline constexpr std::uint8_t kNamelistGroup = 14;
inline constexpr std::uint8_t kDataEntity = 15;
inline constexpr std::uint8_t kEnumerator = 16;
inline constexpr std::uint8_t kModule = 17;
inline constexpr std::uint8_t kModuleSubroutine = 18;
inline constexpr std::uint8_t kModuleFunction = 19;
inline constexpr std::uint8_t kDllName = 20;
inline constexpr std::uint8_t kGenericInterface = 21;
inline constexpr std::uint8_t kDerivedType = 22;
inline constexpr std::uint8_t kOptimisationName = 23;
inline constexpr int kCount = 27;   // classes 0-26
}  // namespace symclass

// ---- TED -----------------------------------------------------------------------------
// Type records are the IL's type descriptors (il::Ted): type code in the
// record's type byte, `flags`, alignment, size (the DPM's address-size
// constant node; CHARACTER: the length object; a derived type: its DDT) and
// size in bytes.
inline constexpr std::uint8_t kTypeCopyPerEntity = 0x01;   // Ted::flags

// ---- ICD: a value item (a named constant's value) ---------------------------
struct ValueItem {
    ValueItem* next;
    std::uint8_t kind;          // kValueItemKind
    std::uint8_t flags;         // kValue...
    const void* repeat;         // repeat count: a constant node (the constant 1)
    const void* value;          // a constant or expression node
};
// A DATA value written without a repeat factor (its count is the constant 1).
inline constexpr std::uint8_t kValueWithoutRepeatFactor = 0x01;

// ---- DPD -----------------------------------------------------------------------------
// size and storage word (also the attribute word read by the class test)
inline constexpr std::uint32_t kSizeBoundsPending = 0x2;        // bounds not yet constant
inline constexpr std::uint32_t kSizeLengthFromImplicit = 0x4;   // length not yet constant
inline constexpr std::uint32_t kSizeDataObject = 0x2000;        // initialized explicitly (DATA)
inline constexpr std::uint32_t kSizeBoundsNotConstant = 32;
inline constexpr std::uint32_t kSizeLengthNotConstant = 64;
inline constexpr std::uint32_t kSizeSharedCommon = 0x80;      // in a COMMON block a chained unit also has
inline constexpr std::uint32_t kSizeAutomatic = 0x400;
inline constexpr std::uint32_t kSizeDeclaredStatic = 0x800;     // STATIC
inline constexpr std::uint32_t kSizeUnitStart = 0x1000;
inline constexpr std::uint32_t kSizeModuleCommon = 0x4000;
inline constexpr std::uint32_t kSizeOmpPrivate = 0x40000, kSizeOmpShared = 0x80000;
inline constexpr std::uint32_t kSizeOmpFirstprivate = 0x100000, kSizeOmpLastprivate = 0x200000;
inline constexpr std::uint32_t kSizeOmpCopyin = 0x400000, kSizeOmpReduction = 0x800000;
inline constexpr std::uint32_t kSizeForallIndex = 0x40000000;
inline constexpr std::uint32_t kSizeOmpPrivatized = 1u << 29;   // an open construct privatizes it
inline constexpr std::uint32_t kSizeModuleEquivalence = 0x20000;   // in an EQUIVALENCE of a module
// attribute flags
inline constexpr std::uint32_t kAttrMade = (1u << 3) | (1u << 20);   // set at creation
inline constexpr std::uint32_t kAttrReferenced = 0x08;   // bit 3: set at creation and by a lookup
inline constexpr std::uint32_t kAttrEnumerationType = 1u << 18;
inline constexpr std::uint32_t kAttrThreadprivate = 0x200;
inline constexpr std::uint32_t kAttrCopyprivate = 0x400;
inline constexpr std::uint32_t kAttrNotListedInConstruct = 0x2Fu << 18;   // bits 18-21, 23
inline constexpr std::uint32_t kAttrExcluded = 0x8000;
inline constexpr std::uint32_t kAttrFunction = 0x1000;               // a function with an argument list
inline constexpr std::uint32_t kAttrDummyArgument = 0x2;             // given INTENT: a dummy argument
inline constexpr std::uint32_t kAttrEquivalenced = 0x20;             // in an EQUIVALENCE set
inline constexpr std::uint32_t kAttrFirstDimensionPadded = 1u << 25;
inline constexpr std::uint8_t kAccessPublic = 1, kAccessPrivate = 4;
struct OmpConstruct;
struct Attributes : il::Record {         // kind kAttributesKind
    std::uint8_t access;                 // kAccess...
    const void* derived_type;            // DDT, or the managed class
    const StatementNode* declared_at;    // SIB
    il::Spl* name;
    std::uint32_t size_flags;            // kSize...
    const StatementNode* first_executable;
    std::uint32_t attributes;            // kAttr...
    const void* top_unit;                // owning top unit (PUD)
    il::Var* linked;                 // linked entity
    const void* further;                 // tested by the class-conflict rules
    ValueItem* value;                    // a named constant's value
    const void* dimension;               // the array specification (ARD)
    void* shape;                         // an array component's shape record
    const void* owning_type;             // a component's DDT
    const OmpConstruct* privatizing;     // the construct that privatizes it (kSizeOmpPrivatized)
};

// ---- VAR -----------------------------------------------------------------------------
inline constexpr std::uint8_t kStorageDummy = 7;
inline constexpr std::uint8_t kStorageDefault = 8;
inline constexpr std::uint8_t kStorageCommon = 1;
// first flag word
inline constexpr std::uint32_t kVar1InCommon = 0x8;
inline constexpr std::uint32_t kVar1ByAddress = 0x80;        // a dummy between slashes
// INTENT (IN has its own bit: 0x100 is the label-variable mark)
inline constexpr std::uint32_t kVar1IntentOut = 0x200, kVar1IntentInout = 0x400, kVar1IntentIn = 0x800;
inline constexpr std::uint32_t kVar1Intent = kVar1IntentIn | kVar1IntentOut | kVar1IntentInout;
inline constexpr std::uint32_t kVar1LabelVariable = 0x100;   // named in ASSIGN or an assigned GO TO
inline constexpr std::uint32_t kVar1OmpPointerItem = 0x10;   // not allowed in a private or REDUCTION clause
inline constexpr std::uint32_t kVar1Excluded = 0x2000;
inline constexpr std::uint32_t kVar1Dummy = 0x4000;
inline constexpr std::uint32_t kVar1Target = 0x10000;
// second flag word
inline constexpr std::uint32_t kVar2NamedConstant = 0x001;   // PARAMETER, enumerators
inline constexpr std::uint32_t kVar2Promoted = 0x04;
inline constexpr std::uint32_t kVar2LengthNotConstant = 0x20;
inline constexpr std::uint32_t kVar2NamelistMember = 0x80;
inline constexpr std::uint32_t kVar2Allocatable = il::var_flag2::kAllocatable;
inline constexpr std::uint32_t kVar2Equivalenced = 0x100;
inline constexpr std::uint32_t kVar2CommonMember = 0x200;
inline constexpr std::uint32_t kVar2Private = 0x800;
inline constexpr std::uint32_t kVar2DummyProcedure = 0x1000;
inline constexpr std::uint32_t kVar2FunctionResult = 0x4000;
inline constexpr std::uint32_t kVar2Optional = il::var_flag2::kOptional;
inline constexpr std::uint32_t kVar2Pointer = il::var_flag2::kPointer;
inline constexpr std::uint32_t kVar2DummyFunction = 1u << 25;
inline constexpr std::uint32_t kVar2Value = 0x8000000;
inline constexpr std::uint32_t kVarCalled = 1u << 22;   // second and third words
// third flag word
inline constexpr std::uint32_t kVar3BlankCommon = 0x002;    // a member of blank COMMON
inline constexpr std::uint32_t kVar3Excluded = 0x004;
inline constexpr std::uint32_t kVar3NoConstant = 0x008;      // cannot become a named constant (1783)
inline constexpr std::uint32_t kVar3EntryResult = 0x20;
inline constexpr std::uint32_t kVar3ExplicitType = 0x80;
inline constexpr std::uint32_t kVar3Referenced = 0x100;
inline constexpr std::uint32_t kVar3ActiveDo = 0x400;
inline constexpr std::uint32_t kVar3BareEndBound = 0x800;
inline constexpr std::uint32_t kVar3BareIncrement = 0x1000;
inline constexpr std::uint32_t kVar3SectionUse = 0x10000;    // subscripted with a section
inline constexpr std::uint32_t kVar3DeclaredElsewhere = 1u << 18;   // 1723 for PARAMETER
inline constexpr std::uint32_t kVar3NoCompletion = 1u << 19;   // subscripted in EQUIVALENCE before it was an array
inline constexpr std::uint32_t kVar3Erroneous = 0x400000;    // reported; no further messages
inline constexpr std::uint32_t kVar3Saved = 0x800000;
inline constexpr std::uint32_t kVar3ConstantAllowed = 1u << 24;
inline constexpr std::uint32_t kVar3Volatile = 1u << 26;

// Symbol entries are the IL's variables (il::Var): link the scope's
// variable list, type byte the value type code, nesting level, storage
// class (kStorage...), name (the spelling), descriptor (the type record),
// `flags1` (kVar1...), `flags2` (kVar2...), `flags3` (kVar3...), attributes
// (the DPD), common block, `shape_flags` (kShape...).
// The entity's DPD.
inline Attributes* attributes_of(const il::Var* v) { return static_cast<Attributes*>(v->attributes); }
inline Attributes* attributes_of(const il::Var& v) { return attributes_of(&v); }
// Marks the entity of a name that a reference calls (an external or
// intrinsic function's, not a function result) as a function's name.
inline void mark_function_name(const il::Var& v) {
    Attributes* d = attributes_of(v);
    if (d && d->kind == kAttributesKind && !(v.flags2 & kVar2FunctionResult)) d->attributes |= kAttrFunction;
}
// A variable of a module's storage that a USE made in the scope: its
// attributes cannot be given again.
inline bool is_use_associated_variable(const il::Var& v) {
    const auto* b = static_cast<const CommonBlock*>(v.common_block);
    return (v.flags2 & kVar2CommonMember) && b && (b->flags & il::kCommonUseAssociated);
}
// Each thread keeps a copy of the entity: a member of a THREADPRIVATE
// COMMON block, or a THREADPRIVATE variable (of a module's storage too).
inline bool is_threadprivate(const il::Var* v) {
    const auto* b = static_cast<const CommonBlock*>(v->common_block);
    const Attributes* d = attributes_of(v);
    return (b && (b->marks & kCommonOmpThreadprivate)) || (d && (d->attributes & kAttrThreadprivate));
}
// The block holds storage each thread keeps a copy of.
inline bool holds_threadprivate(const CommonBlock* b) {
    if (b->marks & kCommonOmpThreadprivate) return true;
    for (const CommonMember* m = b->members; m; m = m->next)
        if (m->symbol && is_threadprivate(m->symbol)) return true;
    return false;
}
// A dummy argument: bound as one, or declared in a dummy argument list.
inline bool is_dummy(const il::Var* v) { return v->storage_class == kStorageDummy || (v->flags1 & kVar1Dummy); }
// The pointer of a pointee of the POINTER (pointer, pointee) form, which
// has dummy storage without being a dummy; null for any other entity.
inline il::Var* cray_pointer_of(const il::Var* v) {
    const Attributes* d = attributes_of(v);
    return v->storage_class == kStorageDummy && !(v->flags1 & kVar1Dummy) && d ? d->linked : nullptr;
}

// ---- ReferenceNode --------------------------------------------------------------------
inline constexpr std::uint32_t kRefPromoted = 0x80;
inline constexpr std::uint32_t kRefSubroutine2 = 0x2, kRefSubroutine4 = 0x4;
inline constexpr std::uint32_t kRefTyped = 0x10;   // typed by its header or a type declaration

struct ReferenceNode {
    ReferenceNode* next;
    std::uint8_t kind;          // kReferenceNodeKind
    std::uint32_t flags;        // kRef...
    void* procedure_reference;  // DON
    il::Spl* name;
    il::Ted* type;
    void* procedure;            // PUD
    il::Var* var;
    const void* derived_type;
    void* generic;
    void* procedure_record;     // SED
};

// ---- ImplicitTable ------------------------------------------------------------------
inline constexpr std::uint32_t kImplicitNoTyping = 1u << 0;        // IMPLICIT NONE in force
inline constexpr std::uint32_t kImplicitNoneSeen = 1u << 1;
inline constexpr std::uint32_t kImplicitStatementSeen = 1u << 2;
inline constexpr std::uint8_t kLetterFromStatement = 1u << 0;
inline constexpr std::uint8_t kLetterLengthNotConstant = 1u << 1;
inline constexpr std::uint8_t kLetterKeepBackLinks = 1u << 2;
inline constexpr int kImplicitLetters = 53;   // A-Z 1-26, $ 27, a-z 28-53

struct ScopeEntry;
// The record of the IMPLICIT statement that typed a letter (made by that
// statement's handler): the entities typed through the letter are listed on
// its back-link list, newest first.
struct ImplicitDeclaration {
    ImplicitDeclaration* next;
    std::uint8_t kind;
    Der* back_links;
    const StatementNode* statement;   // the IMPLICIT statement
    ScopeEntry* host_binding;         // a TYPE(name) found in a host scope
};

struct ImplicitLetter {
    il::Ted* type;
    const void* derived_type;
    ImplicitDeclaration* declaring;
    const void* length;         // CHARACTER length data
    std::uint8_t flags;         // kLetter...
};

struct ImplicitTable {
    ImplicitTable* next;
    std::uint8_t kind;          // kImplicitTableKind
    std::uint32_t flags;        // kImplicit...
    ImplicitLetter letters[kImplicitLetters];
};

// ---- ScopeTable and ScopeEntry ------------------------------------------------------
inline constexpr int kScopeBuckets = 503;
inline constexpr std::uint16_t kEntryPassedOver = 0x04;      // end-of-unit pass; PUBLIC statement
inline constexpr std::uint16_t kEntryTentative = 0x08;
inline constexpr std::uint16_t kEntryNotUsable = 0x10;       // 1736
inline constexpr std::uint16_t kEntryAmbiguous = 0x200;      // 1754: USE made it name two modules' entities
inline constexpr std::uint16_t kEntryHostReference = 0x40;   // mode-1 host association
inline constexpr std::uint16_t kEntryHostDeclaration = 0x80; // mode-2 host association
inline constexpr std::uint16_t kEntryInterfaceBody = 0x1000;
inline constexpr std::uint16_t kEntryNotCopied = 0x2000;     // cleared in host copies
inline constexpr std::uint16_t kEntryAssumedLength = 0x01;   // a named constant of assumed length
inline constexpr std::uint16_t kEntryImpliedDo = 0x4000;     // a DATA implied-DO variable
// Made for an array constructor's implied-DO variable and not used otherwise:
// its scope is the implied DO, so contained scopes do not see it; another use
// in its own scope clears the mark.
inline constexpr std::uint16_t kEntryConstructorDo = 0x8000;

struct ScopeEntry {
    ScopeEntry* next;           // of the bucket
    std::uint8_t kind;          // kScopeEntryKind
    std::uint8_t symbol_class;  // symclass::
    std::uint16_t flags;        // kEntry...
    void* object;               // VAR, ReferenceNode, COM, DFT, type-name binding, ...
    il::Spl* name;
    void* list;                 // cleared when a mode-1 lookup firms up a mode-2 association
};

struct ScopeTable {
    ScopeTable* next;
    std::uint8_t kind;          // kScopeTableKind
    ScopeEntry* buckets[kScopeBuckets];
};

// ---- DPL and PUD ----------------------------------------------------------------------
inline constexpr std::uint32_t kInfoTentativeUsed = 1u << 19;
inline constexpr std::uint32_t kInfoHasOpenMp = 1u << 21;           // holds OpenMP directives
inline constexpr std::uint32_t kInfoReportUnreferenced = 1u << 26;   // managed target
inline constexpr std::uint32_t kInfoHasContained = 1u << 27;
inline constexpr std::uint32_t kInfoNoMessages = 1u << 28;      // FE2 entity messages gated off
// UnitInfo::format_flags.
inline constexpr std::uint8_t kUnitVariableFormats = 0x4;   // a FORMAT holds variable format expressions


// The record of kind 214 that FE1 makes when it starts; every unit's DPL
// points to it. Later phases fill what follows the compile unit.
struct ProcedureReference;
struct PhaseRecord {
    PhaseRecord* next;
    std::uint8_t kind;          // kPhaseRecordKind
    const void* compile_unit;   // the CUD
    // FE2's head fields.
    il::Pud* current_unit;
    const void* current_options;             // the unit's OptionBlock
    il::Ted* promotion_types[10];            // the automatic type-promotion type records
    il::Spl* name_buffer;                    // an empty 268-byte name record
    il::Spl* mask_name;                      // "MASK"
    void* marked_interface_members;
    void* global_check_lists[2];
    void* construct_arguments;
    void* procedure_interfaces;              // the run's procedure interface records
    void* cross_file_definitions, *cross_file_references;
    ProcedureReference* procedure_references;   // the group's, newest first (FE1's list)
};

inline constexpr std::uint8_t kUnitInterfaceBody = 0x08;   // PUD flag byte
inline constexpr std::uint8_t kUnitPrivate = 0x20;
inline constexpr std::uint8_t kUnitElemental = 0x40;
inline constexpr std::uint8_t kUnitProgram = 0x80;
inline constexpr std::uint8_t kUnitDefaultPrivate = 0x2;   // PUD access byte: PRIVATE without a list
inline constexpr std::uint8_t kUnitDefaultPublic = 0x4;    // PUBLIC without a list
// PUD linkage byte (DLLEXPORT, DLLIMPORT, CHANGEENTRY)
inline constexpr std::uint8_t kLinkageExported = 0x1, kLinkageImported = 0x2;
inline constexpr std::uint8_t kLinkageNameChanged = 0x8;

// Program units are the IL's PUDs (il::Pud): link the next sibling (or the
// next unit of the compile unit), kind, unit kind, nesting level, calling
// convention, flags (kUnit...), access (kUnitDefault...), linkage
// (kLinkage...), name, compile unit, parent (the host), option block (the
// unit's OptionBlock copy), entry and exit labels, first and last
// statement, first_child (the contained list), interface host, managed and
// extra records, unit information, defined operators, variables, common
// blocks, interface tie, result, dummies, ENTRY points, operator nodes.

// One defined-operator node (DIB) that lists a procedure among its
// specifics, on the procedure's list.
struct OperatorLink {
    OperatorLink* next;
    std::uint8_t kind;          // kOperatorLinkKind
    const void* node;           // GenericBlock
};

// Label flags of a scope's entry and exit labels (OUD flag word).
inline constexpr std::uint32_t kLabelScopeEntry = 0x20, kLabelScopeExit = 0x40;

// What ties an interface body to its interface block, host and statement.
struct InterfaceBodyTie {
    InterfaceBodyTie* next;
    std::uint8_t kind;
    const void* interface_block;
    il::Pud* host;
    const StatementNode* statement;
};

// ---- SED ---------------------------------------------------------------------------
inline constexpr std::uint8_t kProcedurePrivate = 0x2;   // Sed::flags
inline constexpr std::uint8_t kProcedureUsed = 0x4;      // referenced (no 1680)
inline constexpr std::uint8_t kProcedureExempt = 0x8;    // never reported unreferenced
// Procedure records are the IL's SEDs (il::Sed): name, unit (the parent),
// flags (kProcedure..., beside the IL's sed_flag bits), parent flags, the
// function's result variable.

// ---- DON: procedure reference record -------------------------------------------
// flag word
inline constexpr std::uint32_t kDonIntrinsic = 0x1;
inline constexpr std::uint32_t kDonExternal = 0x2;
inline constexpr std::uint32_t kDonPromoted = 0x4;       // from the node's kRefPromoted
inline constexpr std::uint32_t kDonPrivate = 0x80;
inline constexpr std::uint32_t kDonForeign = 0x100;      // not usable as this unit's own
inline constexpr std::uint32_t kDonSubroutine = 0x400;   // used as a subroutine
inline constexpr std::uint32_t kDonFunction = 0x800;     // used as a function (also: made at a module's end)
inline constexpr std::uint32_t kDonAmpersand = 0x20;     // EXTERNAL &name
inline constexpr std::uint32_t kDonTreatExternal = 0x1000;   // FE2 makes it external
inline constexpr std::uint32_t kDonDiscard = 0x2000;         // FE2 takes it off the list
// DLL word
inline constexpr std::uint32_t kDllExported = 0x1, kDllImported = 0x2, kDllNameChanged = 0x4;

struct ProcedureName {
    ProcedureName* next;        // the unit information's list
    std::uint8_t kind;          // kProcedureNameKind
    std::uint8_t level;
    std::uint8_t calling_convention;
    std::uint32_t flags;        // kDon...
    std::uint32_t dll;          // kDll...
    const il::Pud* top_unit;
    il::Spl* name;
    il::Spl* external_name;
    il::Ted* type;
    il::Var* var;
    const void* derived_type;
    ReferenceNode* node;
    const void* statement;      // the statement node that made it
};

// How a contained procedure's header meets the host's reference node of its
// name: 0 free; 1053 the host declared it EXTERNAL; -1 an earlier contained
// procedure of the host has it (1270 comes at the END); 1 another procedure
// has it (the header's own message).
inline int contained_name_clash(const ReferenceNode* node, const il::Pud* unit) {
    if (!node) return 0;
    const auto* don = static_cast<const ProcedureName*>(node->procedure_reference);
    if (don && (don->flags & kDonExternal)) return 1053;
    if (!node->procedure || node->procedure == unit) return 0;
    const auto* other = static_cast<const il::Pud*>(node->procedure);
    return record_kind(other) == il::kind::kPud && other->parent == unit->parent ? -1 : 1;
}

// The host's entry of a contained procedure's name is the result variable of
// one of the host's ENTRY statements (not the host's own result): the
// procedure's header reports it as the name of another procedure.
inline bool names_host_entry_result(const void* object, const il::Pud* host) {
    if (record_kind(object) != il::kind::kVar || !host) return false;
    const auto* v = static_cast<const il::Var*>(object);
    return (v->flags2 & kVar2FunctionResult) && host->result != v;
}

// ---- DDT and TypeNameBinding (the fields the name services read) ---------------
inline constexpr std::uint32_t kTypeFlagSequence = 0x1;   // also every STRUCTURE
inline constexpr std::uint32_t kTypeFlagLaidOut = 0x2;
inline constexpr std::uint32_t kTypeFlagUnion = 0x4;
inline constexpr std::uint32_t kTypeFlagSlashInitial = 0x8;
inline constexpr std::uint32_t kTypeFlagStructure = 0x10;
inline constexpr std::uint32_t kTypeFlagPrivate = 0x20;
inline constexpr std::uint32_t kTypeFlagPointerComponent = 0x40;
inline constexpr std::uint32_t kTypeFlagLayoutFailed = 0x80;
inline constexpr std::uint32_t kTypeFlagPrivateStatement = 0x100;  // a PRIVATE statement in the definition
inline constexpr std::uint32_t kTypeFlagDefaultInitial = 0x1000;
inline constexpr std::uint32_t kTypeFlagPrivateComponents = 0x2000;
inline constexpr std::uint32_t kTypeFlagAllocatableComponent = 0x8000;
inline constexpr std::uint32_t kTypeFlagExtensible = 0x40000;
inline constexpr std::uint32_t kTypeFlagAlias = 0x200000;
inline constexpr std::uint32_t kTypeFlagComplete = 0x800000;
inline constexpr std::uint32_t kTypeFlagEnumeration = 0x2000000;
inline constexpr std::uint32_t kTypeFlagValueType = 0x10000;
// An ENUM's type: the integer type itself.
inline constexpr std::uint32_t kEnumerationFlags =
    kTypeFlagEnumeration | kTypeFlagAlias | kTypeFlagComplete | kTypeFlagLaidOut | kTypeFlagValueType;
inline constexpr std::uint32_t kTypeFlagDefinedHere = 0x40000000;

// DUM: a UNION or MAP block marker in a STRUCTURE's component list.
inline constexpr std::uint8_t kBlockMarkerKind = 251;
inline constexpr std::uint8_t kMarkUnion = 1, kMarkEndUnion = 2, kMarkMap = 3, kMarkEndMap = 4;

struct BlockMarker {
    il::Record* link;            // the next record of the component list
    std::uint8_t kind;           // kBlockMarkerKind
    std::uint8_t code;           // kMark...
    std::int32_t value;          // opening: the block's size; closing: its end offset
    BlockMarker* pairing;        // opening: the enclosing open block; closing: its opening marker
    const StatementNode* statement;
};

struct GenericBlock;

struct DerivedTypeDef {
    DerivedTypeDef* next;       // the unit's DDT list
    std::uint8_t kind;          // kDerivedTypeKind
    std::int32_t member_count;
    il::Var* first_component;   // component VARs (and DUM markers) in order
    il::Spl* name;
    std::uint32_t type_flags;   // kTypeFlag...
    il::Ted* type;
    il::Spl* full_name;
    std::uint8_t level;
    std::uint8_t composite;
    std::int16_t anonymous;
    const void* xref_owner;
    void* members;
    const void* parent_initialization;
    DerivedTypeDef* base_class;
    void* interfaces;
    const void* name_space;
    DerivedTypeDef* alias_target;
    il::Var* class_object;
    std::uint32_t earlier_access;
    std::uint32_t flags2;
    std::int32_t instance_components;
    il::Spl* name_copy;
    const il::Pud* owner;    // the top unit that defines it
    const void* delegate_signature;
    GenericBlock* constructor_generic;   // a generic interface of the type's name
};

// True when the type is laid out without failure: its TED's size_bytes is
// its size, 0 for a type of zero-size components only.
inline bool has_laid_out_size(const DerivedTypeDef& t) {
    return t.type && (t.type_flags & kTypeFlagLaidOut) && !(t.type_flags & kTypeFlagLayoutFailed);
}
// The same for a derived type's TED (its size operand names the type).
inline bool has_laid_out_size(const il::Ted& t) {
    if (t.size_bytes) return true;
    const il::Record* d = t.type == il::type::kStruct ? t.size : nullptr;
    return d && d->kind == kDerivedTypeKind && has_laid_out_size(*reinterpret_cast<const DerivedTypeDef*>(d));
}

struct TypeNameBinding {
    TypeNameBinding* next;      // the unit's binding list
    std::uint8_t kind;          // kTypeNameBindingKind
    il::Ted* type;
    DerivedTypeDef* definition;
    il::Spl* name;
    const void* source_file;    // a forward reference's source file
    il::Var* tail;                       // the last component appended
    TypeNameBinding* enclosing;          // the definition open when this one opened
    void* map_base;
    void* open_union;
    void* open_map;
    const StatementNode* position;       // the TYPE or STRUCTURE statement
    std::uint8_t state;                  // kBinding...
    void* pending_members;
    const StatementNode* first_class_use;
};
inline constexpr std::uint8_t kBindingBeingDefined = 0x1, kBindingComplete = 0x2, kBindingNestedFields = 0x4,
                              kBindingClassUse = 0x8,
                              kBindingBesideResult = 0x10,  // a STRUCTURE named as its function
                              kBindingForwardComponent = 0x20;  // made by a POINTER component or a FUNCTION prefix before its TYPE

// ---- DIB: generic block (defined operators, generic names) ---------------------
inline constexpr std::uint32_t kGenericIntrinsicOperator = 0x1;
inline constexpr std::uint32_t kGenericMarks12 = 0x3;     // flags 1 and 2: listed when unreferenced
inline constexpr std::uint32_t kGenericName = 0x4;
inline constexpr std::uint32_t kGenericLocal = 0x8 | 0x10;   // not copied into contained procedures
inline constexpr std::uint32_t kGenericPrivate = 0x40;
inline constexpr std::uint32_t kGenericPublic = 0x80;
inline constexpr std::uint32_t kGenericTentative = 0x1000;
inline constexpr std::uint32_t kGenericNotInherited = 0x20 | 0x2000;   // cleared in a contained copy
// The INTERFACE statement's bits.
inline constexpr std::uint32_t kGenericAssignment = 0x2;
inline constexpr std::uint32_t kGenericPlainBlock = 0x8;        // no generic specification
inline constexpr std::uint32_t kGenericOpen = 0x20;             // set by every INTERFACE statement
inline constexpr std::uint32_t kGenericReopened = 0x100;        // cleared by every INTERFACE statement
inline constexpr std::uint32_t kGenericExtendsIntrinsic = 0x200;
inline constexpr std::uint32_t kGenericExtensionOperator = 0x800;   // .XOR. or .EOR. as a defined operator
inline constexpr std::uint32_t kGenericSpecificHere = 0x2000;   // a specific of this unit has the name
inline constexpr std::uint32_t kGenericServiceRoutines = 0x4000;
inline constexpr std::uint32_t kGenericFirstError = 0x10000;      // no specific fits: the first failure's message, not 2516
inline constexpr std::uint32_t kGenericAbstract = 0x20;         // abstract word: ABSTRACT INTERFACE
// With any of these a module's default PRIVATE leaves the block alone.
inline constexpr std::uint32_t kGenericAccessGiven = kGenericLocal | kGenericPublic;

// generic kind: an intrinsic operator's code (3-20, 34), or these
inline constexpr std::uint8_t kGenericKindConstructors = 1;       // managed constructor group
inline constexpr std::uint8_t kGenericKindDefinedOperator = 50;
// second flag word
inline constexpr std::uint32_t kGeneric2NotCopied = 0x1;   // not copied into contained procedures

struct GenericBlock {
    GenericBlock* next;         // the scope's list
    std::uint8_t kind;          // kGenericBlockKind
    std::uint8_t generic_kind;  // kGenericKind..., an operator code, or 0
    il::Spl* name;
    Der* first;            // the specific procedures (DER cells naming PUDs)
    Der* last;
    std::uint8_t level;
    il::Spl* qualified_name;
    const StatementNode* statement;
    DerivedTypeDef* owning_type;
    std::uint32_t flags;        // kGeneric...
    std::uint32_t flags2;       // kGeneric2...
    il::Spl* second_name;       // the generic name, or the intrinsic's name the block extends
    void* entity;               // a generic name's reference node or symbol entry
    std::uint32_t abstract;     // kGenericAbstract
    const il::Pud* outermost;   // the outermost unit of the FE1 run
    const GenericBlock* host;   // a host's generic of the name a USE's hides, tried when none of this one fits
};

// ---- HostFrame -----------------------------------------------------------------------
namespace frame {
inline constexpr std::uint16_t kCapture = 1u << 0, kExecutableStarted = 1u << 1;
inline constexpr std::uint16_t kSpecificationSeen = 1u << 2, kSpec3 = 1u << 3, kSpec4 = 1u << 4;
inline constexpr std::uint16_t kContainsSave = 1u << 5, kSpec6 = 1u << 6, kSpec7 = 1u << 7;
inline constexpr std::uint16_t kStatementFlag = 1u << 8, kSpec9 = 1u << 9;
inline constexpr std::uint16_t kUseAssociated = 1u << 10, kUnitStartDone = 1u << 11;
}  // namespace frame

struct HostFrame {
    HostFrame* previous;
    std::uint8_t kind;          // kHostFrameKind
    std::uint16_t flags;        // frame:: (12 bits)
    std::int16_t executable_count;
    ImplicitTable* implicit;
    void* label;
    StatementItem* item_tail;
    std::uint32_t derived_type_state;
    void* data_tail;
    StatementItem** capture_target;
    il::Sed* entry_tail;
    void* equivalence_tail, *common_tail, *namelist_tail;
    void* define_file_list;
    TypeNameBinding* type_bindings;
    void* size_tail;
    void* derived_type_tail;
    // kept beside the frame so popping restores the scope
    il::Pud* scope;
    std::uint8_t unit_state;
};

// The parse-state fields a host frame saves while a contained procedure or
// interface body is parsed, and the declaration bytes reset when it ends.
struct FrameFields {
    std::uint16_t flags = 0;                  // frame::
    std::int16_t executable_count = 0;
    void* label = nullptr;                    // current label record
    StatementItem* item_tail = nullptr;
    std::uint32_t derived_type_state = 0;
    void* data_tail = nullptr;
    StatementItem** capture_target = nullptr;
    il::Sed* entry_tail = nullptr;            // the most recent ENTRY record
    void* equivalence_tail = nullptr, *common_tail = nullptr, *namelist_tail = nullptr;
    void* define_file_list = nullptr;
    TypeNameBinding* type_bindings = nullptr;
    void* size_tail = nullptr;
    void* derived_type_tail = nullptr;
    // not saved: reset when a frame is popped
    std::uint8_t type_keyword = 0;
    std::uint8_t declaration_state = 2;
    std::uint8_t result_state = 0;
    const void* open_derived_type = nullptr;
    bool early_scope = false;
};

// ---- DPM and DPF ---------------------------------------------------------------------
inline constexpr int kAddressSizes = 7;   // 0, 1, 2, 4, 8, 16, 32
struct AddressSizes {
    AddressSizes* next;
    std::uint8_t kind;          // kAddressSizesKind
    const void* address[kAddressSizes];
    const void* integer8[kAddressSizes];
    const void* managed_classes[8];
};

inline constexpr std::uint8_t kSizeNoteLength = 1, kSizeNoteBounds = 2;
struct SizeNote {
    SizeNote* next;
    std::uint8_t kind;          // kSizeNoteKind
    std::uint8_t mode;          // kSizeNote...
    std::uint8_t head;
    std::uint8_t resolved;      // the size has been folded (or reported)
    il::Var* symbol;
    const StatementNode* statement;
};

}  // namespace rzq::scan
