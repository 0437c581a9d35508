// Cross-reference records of uses, each use noted once.
#pragma once

#include <cstdint>

#include "front/const/references.h"
#include "front/const/symbols.h"

namespace rzq::scan {

using front::CrossReference;
using front::kCrossReferenceKind;
using front::kOccurrenceUse;
using front::kOccurrenceDeclaration;
using front::kOccurrenceDefinition;
inline constexpr std::uint8_t kReferenceMemoKind = 0;      // work record, no kind

// The usage kind of a plain use.
inline constexpr std::uint8_t kUsageReference = front::xref_usage::kNamedConstant;

struct ReferenceMemo {
    ReferenceMemo* next;
    std::uint8_t kind;
    int position;                // scan position
    const void* statement;
    int segment_start;
    const void* entity;
};

// The parse-state fields the reference services use.
struct ReferenceContext {
    RecordArena* area = nullptr;             // unit work area (memos, records)
    bool cross_reference = false;            // the cross-reference option
    const void* statement = nullptr;         // current statement node
    int segment_start = 0;                   // start of the current text segment
    CrossReference* unit_references = nullptr;   // the current unit's list
    ReferenceMemo* memos = nullptr;          // cleared with each unit
};

// A DXR for object at statement, at the head of *owner_list (the unit's
// list when owner_list is null).
CrossReference* add_reference(ReferenceContext& c, const void* statement, const void* object,
                              std::uint8_t occurrence, std::uint8_t usage, CrossReference** owner_list);

// Under the cross-reference option, one use of entity at position per
// statement and segment.
void note_reference_once(ReferenceContext& c, const void* entity, int position);

}  // namespace rzq::scan
