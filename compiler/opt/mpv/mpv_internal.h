// What the MPV sources share: their internal-error codes and record tests.
#pragma once

#include <cstdint>
#include <cstdio>

#include "il/il_dump.h"
#include "il/operations.h"
#include "opt/flow_graph.h"

namespace rzq::opt {

// Internal errors of MPV (module 0x42).
namespace mpv_error {
inline constexpr std::uint32_t kNoLiveValue = 0x420000;          // a vector temporary read before its definition
inline constexpr std::uint32_t kUnrecordedTemporary = 0x42200e;  // a temporary or an operand form MPV does not know
inline constexpr std::uint32_t kNoVshape = 0x42206c;             // an OVCR not right after a VSHAPE
inline constexpr std::uint32_t kUnbalanced = 0x42206d;           // region brackets that do not pair
inline constexpr std::uint32_t kNoStatement = 0x422081;          // a gen before any statement marker
}  // namespace mpv_error

// Block flag: MPV's fences and clean-up leave the block alone.
inline constexpr std::uint32_t kMpvBlockExcluded = oud_flag::kCmccExcluded;
// Switch-word bits 21 and 23: the clean-up before fusion keeps dead scalar
// results, and leaves index computations in front of their region.
inline constexpr std::uint32_t kMpvNoDeadResults = 0x200000, kMpvNoIndexSinking = 0x800000;
// Switch-word bits 22, 24 and 25: join releases separated only by whole
// regions; bracket the regions that start a temporary's storage between
// FENCEs during fusion; no marking of the regions inside such brackets.
inline constexpr std::uint32_t kMpvSinkReleases = 0x400000, kMpvBracketAllocations = 0x1000000,
                               kMpvNoFenceMarks = 0x2000000;
// Switch-word bit 10: temporaries of run-time size keep their storage
// from the run time, also when a small static one would do.
inline constexpr std::uint32_t kMpvKeepDynamicBases = 0x400;
// The third operand of a bracket FENCE (an item of this kind) and its codes.
inline constexpr std::uint8_t kMpvBracketItemKind = 61;
inline constexpr std::uint8_t kBracketOpen = 28, kBracketClose = 29;

inline bool mpv_is_kind(const il::Record* r, std::uint8_t k) { return r && r->kind == k; }
inline const il::OpcodeProperty& mpv_property(const il::Gen* g) {
    return il::opcode_property_table[static_cast<std::size_t>(g->opcode)];
}
inline bool mpv_is_marker(const il::Gen* g) { return (mpv_property(g).flags & il::opflag::kMarker) != 0; }
inline il::Gen* mpv_as_gen(il::Record* r) {
    return mpv_is_kind(r, il::kind::kGen) ? static_cast<il::Gen*>(r) : nullptr;
}
// The gen before g in block b, statement markers inside the block
// included; null at the block's begin marker.
inline il::Gen* mpv_gen_before(const il::Oud* b, il::Gen* g) {
    if (!g || g == b->begin_marker()) return nullptr;
    return mpv_as_gen(reinterpret_cast<il::Record*>(g->previous));
}

// What MPV's developer dumps print with: the dump stream (stdout when none
// is set), a record's address, a record's header line and a labelled gen.
namespace mpv_dump {
inline std::FILE* out() { return il::get_dump_stream() ? il::get_dump_stream() : stdout; }
inline unsigned address(const void* p) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p)); }
void header(const char* family, const void* record);
void gen_line(const char* label, il::Gen* g);
}  // namespace mpv_dump

}  // namespace rzq::opt
