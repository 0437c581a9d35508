// MPB's late steps: per-gen rewriting, loop-invariant motion, per-block
// optimization, the final per-gen pass, prefetches, the pre-pass with its
// packed constants, and the loop optimization messages.
#pragma once

#include <cstdint>

namespace rzq::il {
struct Record;
struct Gen;
struct Oud;
struct Pud;
struct Scr;
struct Cnt;
struct Lgs;
}

namespace rzq::opt {

void MPB_rewrite_region(il::Scr* region);

il::Gen* MPB_preheader_insert_point(il::Oud* preheader);
bool MPB_unit_too_large();
void MPB_recount_region_uses(il::Scr* region);

bool MPB_unit_has_huge_blocks();
bool MPB_same_computation(il::Gen* later, il::Gen* earlier);
il::Gen* MPB_find_earlier_value(il::Gen* gen, il::Oud* block);
void MPB_reuse_earlier_value(il::Gen* gen, il::Gen* earlier, il::Oud* block);
bool MPB_reuse_condition(il::Oud* block, il::Gen* gen);

// Prefetch insertion.
struct MpbInduction;
bool MPB_is_increasing(il::Gen* update);
int MPB_increment(il::Gen* update);
int MPB_prefetch_shift(il::Gen* update);
// Prefetches placed in one innermost loop region.
int MPB_prefetch_region(il::Scr* region);

// Packed constants.
il::Cnt* make_packed_constant(int reserved, int length, int count, il::Cnt* const* elements);
il::Cnt* make_packed_constant_va(int reserved, int length, int count, ...);
il::Cnt* make_raw_packed_constant(int reserved, int length, const unsigned char* bytes);
void MPB_prepass_unit(il::Pud* unit);

// A loop descriptor's loop kind, or 0 for another record.
std::uint32_t mpb_loop_kind(const il::Record* loop);

// Loop messages.
void MPB_unit_loop_messages(il::Pud* unit);
// How many times the closing step reported loops (a count tests read).
int& mpb_loop_message_rounds();
void MPB_print_local_message(int code, il::Record* statement, const char* insert);

}  // namespace rzq::opt
