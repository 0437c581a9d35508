// EQUIVALENCE sets and objects, as the EQUIVALENCE handler builds them.
#pragma once

#include <cstdint>

#include "il/variables.h"

namespace rzq::decl {

inline constexpr std::uint8_t kEquivalenceSetKind = 134;      // EQU
inline constexpr std::uint8_t kEquivalenceObjectKind = 135;   // EQE
inline constexpr int kEquivalenceSubscriptLimit = 30;

struct EquivalenceObject;

struct EquivalenceSet {
    EquivalenceSet* next;
    std::uint8_t kind;                 // kEquivalenceSetKind
    EquivalenceObject* first;          // objects chained through their links
    const void* statement;
};

// EQE form flags.
inline constexpr std::uint16_t kEquivalenceSubscripted = 0x02;
inline constexpr std::uint16_t kEquivalenceSubstring = 0x04;
inline constexpr std::uint16_t kEquivalenceStartOmitted = 0x08;
inline constexpr std::uint16_t kEquivalenceEndOmitted = 0x10;

struct EquivalenceObject {
    EquivalenceObject* next;
    std::uint8_t kind;                 // kEquivalenceObjectKind
    il::Var* variable;
    const void* substring_start;       // an integer constant, null when omitted
    std::uint8_t subscript_count;
    std::uint16_t form;                // kEquivalence...
    const void* subscripts[kEquivalenceSubscriptLimit];   // integer constants
};

}  // namespace rzq::decl
