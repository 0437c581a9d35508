// Procedure signatures for the global check (-Eg): one record per external
// procedure definition, reference and named COMMON block, compared across
// the units of a file and, through the global-check file, across
// compilations.
#pragma once

#include <cstdint>

#include "front/const/diagnostic_api.h"
#include "front/const/expression_copy.h"
#include "front/sema/fe2.h"

namespace rzq::sema {

// ArgumentDescriptor::flags
inline constexpr std::uint32_t kArgOptional = 0x1, kArgPointer = 0x2, kArgAllocatable = 0x4, kArgIntentIn = 0x8,
                               kArgIntentOut = 0x10, kArgIntentInout = 0x20, kArgArray = 0x40,
                               kArgDeferredShape = 0x80, kArgAssumedSize = 0x100, kArgTarget = 0x200,
                               kArgAlternateReturn = 0x400, kArgAssumedLength = 0x800,
                               kArgLengthNotConstant = 0x1000, kArgNoName = 0x2000, kArgValue = 0x8000,
                               kArgProcedure = 0x10000, kArgPartOfObject = 0x20000, kArgFunction = 0x80000,
                               kArgNotDefinable = 0x100000;
struct ArgumentDescriptor {
    ArgumentDescriptor* next;
    std::uint8_t type;            // ValueTypeCode; 0 alternate return, subroutine, typeless
    std::uint32_t mode;           // 1
    std::uint32_t derived_type;   // type-signature number
    std::int32_t length;          // constant character length
    std::uint16_t rank;
    std::int32_t element_count;   // constant element count, else 0
    std::uint32_t flags;          // kArg...
    const il::Spl* name;          // absent with kArgNoName
    SignatureDimension* dimensions;   // rank entries
};

// ProcedureSignature::flags
inline constexpr std::uint32_t kSigDefinition = 0x1, kSigReference = 0x2, kSigInterfaceBody = 0x4,
                               kSigAlways = 0x8, kSigPure = 0x10, kSigElemental = 0x20, kSigRecursive = 0x40,
                               kSigCommon = 0x80, kSigMixedLanguage = 0x100, kSigFunction = 0x200,
                               kSigSubroutine = 0x400, kSigEntry = 0x800, kSigNoArguments = 0x80000000u;
struct ProcedureSignature {
    ProcedureSignature* next;
    std::uint32_t zero;
    std::uint32_t mode;           // 1
    std::uint32_t line;
    std::int32_t count;           // arguments; a COMMON block's size
    std::uint32_t flags;          // kSig...
    const il::Spl* name;          // the external name (its twin: the source spelling)
    const front::FileNameRecord* file;
    ArgumentDescriptor* arguments;
    ArgumentDescriptor* result;
    bool implicit_interface;      // a reference of an external procedure without an interface body
};

// The signature of a PUD, SED (ENTRY), COM or DFR, or null.
ProcedureSignature* make_procedure_signature(const void* record);
// Compares s with the signatures of its name so far and keeps it as needed.
void check_procedure_signature(ProcedureSignature* s);
// The run's signature list, in order of arrival.
ProcedureSignature*& procedure_signatures();
// The unit's own signature, its ENTRY points' and its named COMMON blocks'
// (compared across files under -Eg).
void note_unit_signatures(il::Pud& u);
// Under -Eg: the list for the source file read from the global-check file
// (once per source file), and written back after each group.
void begin_global_check();
void end_global_check();
bool global_check_on();
// Sorts the list at *head (each element's first word its link) by key,
// smallest first; keys above the smallest 32-bit value.
void sort_list_ascending(void** head, std::int32_t (*key)(const void*));
// A name record of the signatures' own (lives for the run).
il::Spl* signature_name(const char* text, std::size_t length);

}  // namespace rzq::sema
