// Procedure interface records: the interface of each external subroutine
// and function and of each of its ENTRY points (definitions), and each call
// and function reference of a procedure that is not intrinsic with its
// actual arguments (references), kept for the cross-reference stream's
// procedure interface section when -Qg asks for it.
#pragma once

#include <cstdint>

#include "front/const/assembly.h"
#include "il/unit_records.h"

namespace rzq::scan {
struct ProcedureReference;
}

namespace rzq::sema {

// ProcedureArgument::flags, each from its entity.
namespace interface_arg {
inline constexpr std::uint16_t kIntentIn = 0x0001, kIntentInout = 0x0002, kIntentOut = 0x0004;
inline constexpr std::uint16_t kPointer = 0x0008, kOptional = 0x0010, kTarget = 0x0020;
inline constexpr std::uint16_t kAlternateReturn = 0x0040, kDimension = 0x0080;
inline constexpr std::uint16_t kDummyStorage = 0x0100;    // the dummy addresses its actual's storage
inline constexpr std::uint16_t kExternal = 0x0200;
inline constexpr std::uint16_t kDummyMark = 0x0800;        // named in an INTENT statement
inline constexpr std::uint16_t kAllocatable = 0x1000, kValue = 0x2000;
inline constexpr std::uint16_t kAllocated = 0x4000;        // named in an ALLOCATE or DEALLOCATE
}  // namespace interface_arg

// ProcedureArgument::flags of a reference's actual argument or result.
namespace actual_arg {
inline constexpr std::uint16_t kVariable = 0x0001, kExpression = 0x0002, kConstant = 0x0004;
inline constexpr std::uint16_t kPointer = 0x0008, kTarget = 0x0010, kAllocatable = 0x0020;
inline constexpr std::uint16_t kAlternateReturn = 0x0040, kArray = 0x0080, kProcedure = 0x0100;
inline constexpr std::uint16_t kKeyword = 0x0200, kByValue = 0x0400, kDummy = 0x0800, kOmitted = 0x1000;
}  // namespace actual_arg

// Reference forms of an actual argument (0: not a designator).
namespace actual_form {
inline constexpr std::uint8_t kScalar = 1, kWholeArray = 2, kElement = 3, kSubstring = 4, kElementSubstring = 5;
inline constexpr std::uint8_t kSection = 6, kSectionSubstring = 7, kComponent = 10;
}  // namespace actual_form

// A dummy argument's or a function result's description; for a reference,
// an actual argument's or the result's.
struct ProcedureArgument {
    ProcedureArgument* next;
    std::uint8_t kind;
    std::uint8_t type;
    std::uint16_t flags;          // interface_arg bits; actual_arg bits for a reference
    const il::Var* entity;        // null for an alternate return; a reference's: the designated entity
    // References only.
    std::uint8_t form;            // actual_form
    std::uint8_t storage;         // the storage class of the designator's base entity, 0 for none
    std::uint16_t rank;
    std::uint32_t length;         // a CHARACTER value's constant length, else 0
    const void* definition;       // the DDT of a derived-type value, or null
};

// ProcedureInterface::flags.
namespace interface_flag {
inline constexpr std::uint16_t kRecursive = 0x0001, kPure = 0x0002, kElemental = 0x0004;
inline constexpr std::uint16_t kEntry = 0x0008, kCaseSensitive = 0x0010;
// References only.
inline constexpr std::uint16_t kAssociated = 0x0100;   // the actuals were associated with known dummies
inline constexpr std::uint16_t kGeneric = 0x0200;      // called through a generic name
inline constexpr std::uint16_t kDummyProcedure = 0x0400;
}  // namespace interface_flag

inline constexpr std::uint8_t kInterfaceDefinition = 1, kInterfaceReference = 2;
// ProcedureInterface::unit_kind of a reference: its form.
inline constexpr std::uint8_t kReferenceFunction = 2, kReferenceCall = 5;

struct ProcedureInterface {
    ProcedureInterface* next;
    std::uint8_t kind;
    std::uint8_t record_kind;     // kInterfaceDefinition, kInterfaceReference
    std::uint8_t unit_kind;       // 5 external subroutine, 6 external function; a reference's form
    std::uint8_t convention;
    std::uint16_t flags;          // interface_flag bits
    std::uint16_t argument_count;
    const scan::StatementNode* statement;   // the unit's or ENTRY's: its line and source file
    const il::Spl* name;
    ProcedureArgument* result;    // functions only
    ProcedureArgument* arguments;
    const void* source;           // a reference's DFR: each is recorded once
};

// Appends the record of the unit, or of its ENTRY point when entry is
// given. A function without a result entity records nothing; an erroneous
// dummy ends the argument list.
void make_definition_record(const il::Pud& unit, const il::Sed* entry, std::uint8_t record_kind);
// Under -Qg, the records of an external procedure and of its ENTRY points,
// put after `before` (the last record before the unit's own references;
// null: at the head).
void note_unit_definitions(const il::Pud& unit, const ProcedureInterface* before);
// The last record so far, or null.
const ProcedureInterface* last_procedure_interface();
// Under -Qg, outside statement-function expansions and trial analyses: the
// record of an analysed CALL (form kReferenceCall) or function reference
// (kReferenceFunction) of a procedure that is not intrinsic.
void note_procedure_reference(const scan::ProcedureReference& r, std::uint8_t form);
// The run's records, in order.
const ProcedureInterface* procedure_interfaces();

}  // namespace rzq::sema
