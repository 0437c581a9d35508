// EQUIVALENCE sets and objects, as the EQUIVALENCE handler builds them.
#pragma once

#include <cstdint>

#include "il/variables.h"

namespace rzq::decl {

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
    il::Var* variable;
    const void* substring_start;       // an integer constant, null when omitted
    std::uint8_t subscript_count;
    std::uint16_t form;                // kEquivalence...
    const void* subscripts[kEquivalenceSubscriptLimit];   // integer constants
    // Written by FE2.
    std::uint8_t state;                // kObject... state
    std::int32_t offset;               // from the COMMON block's, else the entity's start; then the class's
};

}  // namespace rzq::decl
