// Procedure interface records of definitions: the interface of each
// external subroutine and function and of each of its ENTRY points, kept
// for the cross-reference stream's procedure interface section when -Qg
// asks for it.
#pragma once

#include <cstdint>

#include "front/const/assembly.h"
#include "il/unit_records.h"

namespace rzq::sema {

// ProcedureArgument::flags, each from its entity.
namespace interface_arg {
inline constexpr std::uint16_t kIntentIn = 0x0001, kIntentInout = 0x0002, kIntentOut = 0x0004;
inline constexpr std::uint16_t kPointer = 0x0008, kOptional = 0x0010, kTarget = 0x0020;
inline constexpr std::uint16_t kAlternateReturn = 0x0040, kDimension = 0x0080;
inline constexpr std::uint16_t kExternal = 0x0200;
inline constexpr std::uint16_t kAllocatable = 0x1000, kValue = 0x2000;
}  // namespace interface_arg

// A dummy argument's or a function result's description.
struct ProcedureArgument {
    ProcedureArgument* next;
    std::uint8_t kind;
    std::uint8_t type;
    std::uint16_t flags;          // interface_arg bits
    const il::Var* entity;        // null for an alternate return
};

// ProcedureInterface::flags.
namespace interface_flag {
inline constexpr std::uint16_t kRecursive = 0x0001, kPure = 0x0002, kElemental = 0x0004;
inline constexpr std::uint16_t kEntry = 0x0008, kCaseSensitive = 0x0010;
}  // namespace interface_flag

inline constexpr std::uint8_t kInterfaceDefinition = 1;

struct ProcedureInterface {
    ProcedureInterface* next;
    std::uint8_t kind;
    std::uint8_t record_kind;     // kInterfaceDefinition
    std::uint8_t unit_kind;       // 5 external subroutine, 6 external function
    std::uint8_t convention;
    std::uint16_t flags;          // interface_flag bits
    std::uint16_t argument_count;
    const scan::StatementNode* statement;   // the unit's or ENTRY's: its line and source file
    const il::Spl* name;
    ProcedureArgument* result;    // functions only
    ProcedureArgument* arguments;
};

// Appends the record of the unit, or of its ENTRY point when entry is
// given. A function without a result entity records nothing; an erroneous
// dummy ends the argument list.
void make_definition_record(const il::Pud& unit, const il::Sed* entry, std::uint8_t record_kind);
// Under -Qg, the records of an external procedure and of its ENTRY points.
void note_unit_definitions(const il::Pud& unit);
// The run's records, in order.
const ProcedureInterface* procedure_interfaces();

}  // namespace rzq::sema
