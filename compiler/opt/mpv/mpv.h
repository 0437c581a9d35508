// MPV: array statements. The front end brackets each array statement
// between VSHAPE/OVCR and CVCR and writes its element operations in vector
// form; MPV makes the regions (VCR), obtains the run-time storage of the
// statements' temporaries (rzv_xalc/rzv_xdal, or rzv_xadt/rzv_xddt) and
// turns every region into a nest of scalar DO loops.
#pragma once

#include <cstdint>

#include "il/operations.h"
#include "il/unit_records.h"
#include "opt/cmcc.h"

namespace rzq::opt {

namespace kind {
inline constexpr std::uint8_t kVcr = 33;
}

// VCR flag bits.
namespace vcr_flag {
inline constexpr std::uint8_t kFixedSequence = 0x01;  // access sequence fixed
inline constexpr std::uint8_t kBackward = 0x02;       // with kFixedSequence: last element first
inline constexpr std::uint8_t kFenced = 0x40;         // inside a FENCE bracket
}  // namespace vcr_flag
inline constexpr std::uint8_t kVcrFromBrackets = 0x40;  // bracket byte: made from OVCR/CVCR

// One vector region (link: the next sibling, later in program order).
struct Vcr : il::Record {
    Vcr* parent;
    Vcr* first_child;
    il::Oud* top_block;   // holds the OVCR
    il::Oud* last_block;  // holds the CVCR
    il::Gen* top_gen;     // the OVCR
    il::Gen* last_gen;    // the CVCR
    std::uint8_t flags;   // vcr_flag bits
    std::uint8_t bracket_flags;
    il::Record* first_statement;  // the statement of the block the region starts in
    il::Record* last_statement;   // and of the block it ends in
};

// The DVT records: a DVT region (YDR) is where a group of vector
// temporaries is allocated together and released together; a YDA is one
// temporary of it, a YDU one use of that temporary. They live in the local
// pool and are made again by every collection of the uses.
namespace kind {
inline constexpr std::uint8_t kYdr = 16, kYda = 17, kYdu = 18;
}
struct Ydu;
struct Yda;
struct Ydr : il::Record {
    std::int16_t dvt_num;
    Ydr* next;
    Ydr* back;
    Ydr* parent;
    Ydr* child;
    il::Oud* allocins_oud;  // the allocation call goes before allocins_lgh
    il::Gen* allocins_lgh;
    il::Oud* freeins_oud;  // the release call after freeins_lgh
    il::Gen* freeins_lgh;
    Yda* ydabase;
    il::Record* loop;  // an SCR in an optimized unit, an IOD at level 0
};
inline constexpr std::uint8_t kYdaDynamicBase = 0x01;
struct Yda : il::Record {
    std::uint8_t flags;
    Yda* next;
    Yda* back;
    il::Record* dvt;
    il::Record* base_bo;       // the dynamic base operand
    il::Gen* baseload_lgh;     // the load of the temporary's base
    il::Gen* noopt_lgh;
    il::Gen* alloc_lgh;
    il::Gen* free_lgh;
    il::Record* btl;
    Ydu* ydubase;
    Ydr* ydr;
    Yda* equalyda;
    il::Gen* store_lgh;
    il::Record* descriptor;  // the variable holding the temporary's address
};
struct Ydu : il::Record {
    std::uint8_t definition;  // 1 Definition, 0 Reference
    Ydu* next;
    Ydu* back;
    Vcr* vcr;
    il::Oud* oud;
    il::Gen* lgh;
    il::Record* lgs;
    Yda* yda;
};

// The YDR trees of the current unit's loops, from the last collection.
Ydr* MPV_loop_ydrs(il::Record* loop);
// Dumps of the records and their one-line printers.
void MPV_dump_ydr_tree(Ydr* root, il::Record* loop);
void MPV_print_operand(const il::Record* operand);
void MPV_print_gen(il::Gen* gen);
void MPV_print_reference(const il::Record* reference);
void MPV_print_words(const void* record, int count);

// Opcodes of the brackets and of the temporaries' storage.
namespace mpv_op {
inline constexpr int kOvcr = 178, kCvcr = 179, kNoopt = 180, kCont = 181, kVshape = 182;
inline constexpr int kAlloc = 192, kFree = 193;
inline constexpr int kFirstVector = 256, kLastVector = 511;
inline constexpr int kVfmaxf = 457, kVfminf = 458;
}  // namespace mpv_op

// Flag-word bit of a gen that touches a vector temporary.
inline constexpr std::uint32_t kGenTouchesDvt = kGenMpvTemporary;

// The unit's MPV state byte (the first optimizer-state byte): the SFG
// prepared by MPV's general optimization.
inline constexpr int kMpvFlagByte = 0;
inline constexpr std::uint8_t kMpvSfgPrepared = 0x04;

// The outermost regions of a unit, first in program order (null: none).
Vcr*& MPV_region_list(il::Pud* unit);
// Regions of a unit's list in pre-order (mode 0) or post-order (mode 1).
Vcr* MPV_next_region(int mode, Vcr* region, il::Pud* unit);

// The steps of the MPA sequencer.
void MPV_clear_gen_marks();
void MPV_generate_vcr_phase();
void MPV_vcr_optimization_phase();
void MPV_dvt_allocation_phase();

// The per-unit steps, on the current unit.
void MPV_prepare_sfg();
void MPV_general_optimize();
// Before fusion, in an optimized unit the general optimization left alone.
void MPV_pre_fusion_cleanup();
// FENCE brackets from the load of a temporary's address that directly
// precedes a region to the region's end, the fenced mark of the regions
// they enclose, and their removal.
void MPV_bracket_alloc_regions();
void MPV_mark_fenced_vcrs();
void MPV_remove_alloc_brackets();
void MPV_pair_sfg_refs(il::Record* loop);
void MPV_dvt_optimize();
void MPV_generate_vcr();
void MPV_collect_dvt_uses();
void MPV_allocate_dvt();
void MPV_scalar_expansion();

// Fusion by element dependences: the next pair of neighbouring regions
// (work-area slot 0; answers 1 while there is one), its dependence value,
// and the fusion of the pair when nothing is in the way.
int MPV_next_fusion_pair();
void MPV_pair_element_dependences();
void MPV_fuse_pair_default();

// Run-time storage entries of the temporaries.
inline constexpr int kRoutineXalc = 21, kRoutineXdal = 22, kRoutineXadt = 58, kRoutineXddt = 59;

}  // namespace rzq::opt
