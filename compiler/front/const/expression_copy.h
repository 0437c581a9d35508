// Expression chains (DEX) and their deep copy.
#pragma once

#include <cstdint>

#include "front/const/expression_nodes.h"
#include "front/const/symbols.h"

namespace rzq::scan {

using front::kExpressionKind;
inline constexpr std::uint8_t kProcedureReferenceKind = 167;
inline constexpr std::uint8_t kImpliedDoControlKind = 172;

struct ProcedureReference {
    ProcedureReference* next;        // the scope's procedure-reference list
    std::uint8_t kind;               // kProcedureReferenceKind
    std::uint16_t flags;
    void* callee;
    void* result;
    void* entity;
    const void* statement;
    void* interface;
    // FE2's analysis (what FE3 lowers): `callee` becomes the procedure to
    // call (a PUD, an ERD or the procedure's entity) and `result` the
    // result's value descriptor (DCO).
    std::uint8_t procedure_class;    // 1 intrinsic, 2 resolved as not intrinsic, 3 statement function
    std::uint8_t reference_form;     // 2: a call of an external procedure entity
    std::uint8_t procedure_marks;    // kDfrMark...
    std::uint8_t array_reference;    // kDfrElementalArray
    std::uint8_t result_marks;       // kDfrResult...
    std::uint8_t linkage_code;
    std::uint8_t linkage_marks;      // kDfrLinkage...
    std::uint8_t reference_flags;    // kDfrFlag...
    std::uint8_t form;               // kDfrForm...
    std::uint16_t hidden_lengths;    // hidden character-length arguments
    std::uint16_t alternate_returns; // a CALL's alternate-return specifiers
    struct ArgumentList* arguments;  // AAD, or null
    const void* derived_type;        // the result's DDT
    void* calling_unit;              // the PUD the reference stands in
    void* specific;                  // the specific chosen by generic resolution
    void* defining_procedure;        // the defining PUD or SED
    const LineRecord* line;
    std::uint16_t column;
    ProcedureReference* copies;      // copies made in statement-function expansions
    void* result_extents;            // SZD of an explicit-shape result, from the actuals
    void* result_lower_bounds;       // ULD of that result's lower bounds
    const void* expansion;           // a statement function's analysed expansion
    std::uint16_t intrinsic_code;    // an intrinsic reference: the code of the row its name referenced
    const void* group;               // FE1's head node of the reference's group (its arguments follow it)
};
// ProcedureReference::flags: the call is expanded inline (set by FE2's
// inline selection; FE3 carries it to the call's GEN).
inline constexpr std::uint16_t kDfrInlineCall = 0x1000;
// ProcedureReference::procedure_marks
inline constexpr std::uint8_t kDfrMarkGenericTrial = 0x01, kDfrMarkNoConvention = 0x10, kDfrMarkPure = 0x20,
                              kDfrMarkElemental = 0x40, kDfrMarkRecursive = 0x80;
inline constexpr std::uint8_t kDfrElementalArray = 0x01;
// ProcedureReference::result_marks
inline constexpr std::uint8_t kDfrResultPrecision = 0x02, kDfrResultPointer = 0x20, kDfrResultLengthNotConstant = 0x40;
inline constexpr std::uint8_t kDfrResultOpenMpContext = 0x80;   // a CALL checked in an OpenMP context
// ProcedureReference::reference_form of a CALL
inline constexpr std::uint8_t kDfrCallIntrinsic = 4, kDfrCallSubroutine = 5;
// ProcedureReference::linkage_marks
inline constexpr std::uint8_t kDfrLinkageAttribute = 0x01, kDfrLinkageMvbits4 = 0x02, kDfrLinkage3 = 0x08, kDfrLinkage4 = 0x10,
                              kDfrLinkage5 = 0x20, kDfrLinkageAllocatable = 0x80;
// ProcedureReference::reference_flags
inline constexpr std::uint8_t kDfrFlagInterface = 0x01, kDfrFlagObjectInserted = 0x06, kDfrFlagManaged = 0x08,
                              kDfrFlagAssociated = 0x10, kDfrFlagGenericResolved = 0x80;
// ProcedureReference::form
inline constexpr std::uint8_t kDfrFormManaged = 0x01, kDfrFormFunction = 0x02, kDfrFormSubroutine = 0x04;

struct ImpliedDoControl {
    void* next;                      // link of the DO variable's back-link
    std::uint8_t kind;               // kImpliedDoControlKind
    std::uint8_t flags;              // bit 0: step written
    std::int16_t column;
    ScopeEntry* do_variable;
    Dex* start;
    Dex* end;
    Dex* step;
    const LineRecord* line;
};

// The DO variable of an implied-DO control, or null.
inline il::Var* implied_do_variable(const ImpliedDoControl* c) {
    const ScopeEntry* e = c ? c->do_variable : nullptr;
    return e && record_kind(e->object) == il::kind::kVar ? static_cast<il::Var*>(e->object) : nullptr;
}


// The areas and lists a copy is made into.
struct ExpressionCopyContext {
    RecordArena* expression_area = nullptr;   // DEX nodes, back-links
    RecordArena* statement_area = nullptr;    // procedure references
    UnitInfo* scope = nullptr;                // current scope
    // The current scope's list of procedure references the copies join;
    // none: the copies join no list.
    ProcedureReference** scope_references = nullptr;
};

// A deep copy of the chain from first: groups, procedure references and
// implied-DO controls are copied; symbols, constants and names are shared.
Dex* copy_expression_tree(ExpressionCopyContext& c, const Dex* first);

}  // namespace rzq::scan
