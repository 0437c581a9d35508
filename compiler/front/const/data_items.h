// The item records of DATA objects that FE2's DATA driver makes: their
// subscripts, triplets and substring positions are constants or
// compile-time expression lists.
#pragma once

#include <cstdint>

#include "il/variables.h"

namespace rzq::front {

inline constexpr std::uint8_t kDataVariableKind = 145;           // IVR
inline constexpr std::uint8_t kDataElementKind = 146;            // IAE
inline constexpr std::uint8_t kDataSectionKind = 147;            // IAS
inline constexpr std::uint8_t kDataSubstringKind = 148;          // IVS
inline constexpr std::uint8_t kDataElementSubstringKind = 149;   // IES
inline constexpr std::uint8_t kDataSectionSubstringKind = 150;   // ISS
inline constexpr std::uint8_t kDataDoStartKind = 151;            // SDO
inline constexpr std::uint8_t kDataDoEndKind = 152;              // EDO
inline constexpr std::uint8_t kDataComponentKind = 154;          // IDE
inline constexpr std::uint8_t kCompileTimeTokenKind = 153;       // ICE
inline constexpr int kDataDimensionLimit = 30;   // as many subscripts as a designator takes

// One token of a compile-time expression, read like an FE1 expression
// chain: an operand (a constant, a named constant's value or an implied-DO
// variable) with the code of the operator that follows it, or an operator
// alone (null operand): "(" is code 32, a ")" after an operand is that
// operand's code 37. A list ends with code 48; code 27 after the first
// operand makes it an assignment target.
struct CompileTimeToken {
    CompileTimeToken* next;
    std::uint8_t kind;                 // kCompileTimeTokenKind
    const void* operand;               // a constant, or null
    std::uint8_t code;
};

struct Triplet {
    const void* start;
    const void* end;
    const void* stride;
};

// The item records; the parts a kind does not have stay null.
struct DataItem {
    DataItem* next;
    std::uint8_t kind;                 // kData...
    std::uint8_t dimension_count;
    il::Var* variable;
    const void* substring_start;       // IVS, IES, ISS
    const void* substring_end;
    const void* subscripts[kDataDimensionLimit];   // IAE, IES
    Triplet triplets[kDataDimensionLimit];         // IAS, ISS
};

// A structure-component path: the first part names the base variable, each
// later part a component of the previous part's type.
inline constexpr int kDataPathLimit = 16;
struct DataComponentPath {
    DataComponentPath* next;
    std::uint8_t kind;                 // kDataComponentKind
    std::uint8_t part_count;
    DataItem* parts[kDataPathLimit];
    std::uint8_t flags;                // kPath...
};
// IDE flags.
inline constexpr std::uint8_t kPathFromComponentInitialization = 0x01;
inline constexpr std::uint8_t kPathPerObject = 0x02;

struct DataDoEnd;

// The start of a DATA implied DO.
struct DataDoStart {
    void* next;
    std::uint8_t kind;                 // kDataDoStartKind
    std::uint8_t depth;
    CompileTimeToken* trip_count;
    CompileTimeToken* start_assignment;  // the DO variable set to the start value
    void* last_body_item;
    DataDoEnd* end;
};

// The end of a DATA implied DO.
struct DataDoEnd {
    void* next;
    std::uint8_t kind;                 // kDataDoEndKind
    std::uint8_t depth;
    CompileTimeToken* increment;
    void* first_body_item;
};

// The DATA driver's implied-DO stack (kind 227): levels 1 to 25.
inline constexpr std::uint8_t kDataDoStackKind = 227;
inline constexpr int kDataDoLevels = 25;
struct DataDoLevel {
    DataDoStart* start;
    CompileTimeToken* increment;
    il::Var* variable;
};
struct DataDoStack {
    DataDoStack* next;
    std::uint8_t kind;                 // kDataDoStackKind
    std::uint8_t depth;
    DataDoLevel levels[kDataDoLevels + 1];   // [0] unused
};

}  // namespace rzq::front

// FE2 names them as its own.
namespace rzq::sema {
using front::kDataVariableKind;
using front::kDataElementKind;
using front::kDataSectionKind;
using front::kDataSubstringKind;
using front::kDataElementSubstringKind;
using front::kDataSectionSubstringKind;
using front::kDataDoStartKind;
using front::kDataDoEndKind;
using front::kDataComponentKind;
using front::kCompileTimeTokenKind;
using front::kDataDimensionLimit;
using front::CompileTimeToken;
using front::Triplet;
using front::DataItem;
using front::kDataPathLimit;
using front::DataComponentPath;
using front::kPathFromComponentInitialization;
using front::kPathPerObject;
using front::DataDoEnd;
using front::DataDoStart;
using front::kDataDoStackKind;
using front::kDataDoLevels;
using front::DataDoLevel;
using front::DataDoStack;
}  // namespace rzq::sema
