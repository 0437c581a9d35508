// Reference records (DXR): one occurrence of a name, and the walker that
// records the entities an expression uses.
#pragma once

#include <cstdint>

#include "front/const/expression_nodes.h"
#include "il/variables.h"

namespace rzq::front {

inline constexpr std::uint8_t kCrossReferenceKind = 179;   // DXR

// Occurrence modes.
inline constexpr std::uint8_t kOccurrenceNone = 0, kOccurrenceUse = 1, kOccurrenceDeclaration = 2,
                              kOccurrenceDefinition = 3, kOccurrenceAddressUse = 4, kOccurrenceAddressDefinition = 5;

// Usage kinds.
namespace xref_usage {
inline constexpr std::uint8_t kUnknown = 0, kVar = 1, kNamedConstant = 2, kTypeName = 3, kExternalSub = 4,
                              kExternalFun = 5, kExternal = 6, kInternalSub = 7, kInternalFun = 8, kModuleSub = 9,
                              kModuleFun = 10, kIntrinsicSub = 11, kIntrinsicFun = 12, kInterfaceGen = 13,
                              kInterfaceOpe = 14, kInterfaceAss = 15, kStatementFun = 16, kKeyword = 17, kModule = 18,
                              kCommon = 19, kEntry = 20, kNamelist = 21, kConstruct = 22, kStatementLabel = 23,
                              kMain = 24, kUseName = 25, kIntrinsic = 26, kModuleProcedure = 27, kBlockData = 28;
}  // namespace xref_usage

struct CrossReference {
    CrossReference* next;            // newer records first
    std::uint8_t kind;               // kCrossReferenceKind
    const void* statement;           // the SIB of the occurrence
    const void* object;
    std::uint8_t occurrence;         // kOccurrence...
    std::uint8_t usage;              // xref_usage
    CrossReference* name_list_link;  // the cross-reference name lists' second link
};

// Fills the record and pushes it on *head.
CrossReference* link_reference(CrossReference* r, const void* statement, const void* object, std::uint8_t occurrence,
                               std::uint8_t usage, CrossReference** head);

// A new record on the owner's list, or on the current unit's.
CrossReference* add_reference(const void* statement, const void* object, std::uint8_t occurrence, std::uint8_t usage,
                              CrossReference** owner);
CrossReference*& unit_references();

// Records every entity the expression chain uses.
void record_expression_references(const Dex* first, const void* statement, CrossReference** owner);

// 0 not an available intrinsic name, 1 available, 2 available and NULL.
int intrinsic_name_class(const il::Spl* name);

// The usage kind of a program unit by its kind.
std::uint8_t unit_usage(int unit_kind);

}  // namespace rzq::front
