// The per-loop scalar passes of GeneralOptimize that work on the current loop
// region: block binding, subscript exchange (with inline complex division),
// operand reordering of integer terms and array-to-scalar replacement, with
// their operations.
#pragma once

#include <cstdint>

namespace rzq::il {
struct Gen;
struct Oud;
struct Scr;
struct Record;
struct Lgs;
struct Ctd;
struct Cnt;
}

namespace rzq::opt {

struct Bvd;

// ---- region helpers ----------------------------------------------------------
// The block outside the region that its single exit edge leads to; null when
// the region has no exit edge or more than one.
il::Oud* MP_scr_exit_oud(il::Scr* region);
// Whether some block of the region or a child region defines / references the id.
int MP_region_defines(il::Scr* region, int id);
int MP_region_references(il::Scr* region, int id);

// ---- array-to-scalar replacement ---------------------------------------------
void MP_aegt();
int MP_scalar_register_weight(il::Record* operand);
int MP_count_loop_scalars(il::Scr* region, int* floating, int* integer);
void MP_aegt_register_budget(il::Scr* region, int* floating, int* integer);
void MP_aegt_block_sets(il::Oud* block, Bvd* definitions, Bvd* references);
int MP_aegt_fold_move(il::Oud* block, il::Gen* move);

struct AegtCandidate {
    AegtCandidate* link = nullptr;
    int id = -1;                       // the element reference's coordinate id
    il::Lgs* reference = nullptr;      // AXD, BXD or EXD
    il::Gen* gen = nullptr;            // LOAD or STORE
    il::Oud* block = nullptr;
    il::Record* scalar = nullptr;      // VAR or PRG; null when dropped
    std::uint8_t store = 0;            // 1 for a STORE
    std::uint8_t shared = 0;           // another candidate places the load or store
    std::uint8_t clash = 0;            // leave the candidate alone
};
// Rewrites one candidate; `exit` is the block that receives the write-back.
void MP_aegt_replace_reference(AegtCandidate* candidate, il::Oud* exit, il::Scr* region);

// ---- operand reordering of integer terms -------------------------------------
void MP_kicc();

// ---- inline complex division --------------------------------------------------
void MP_subscript_exchange();
int MP_expand_complex_division(il::Gen* call, il::Oud* block);
il::Gen* MP_complex_constant_to_ctd(il::Cnt* constant, il::Gen* call);
int MP_complex_division_from_parts(il::Gen* call, il::Ctd* numerator, il::Ctd* divisor, il::Oud* block);
// 0 when a fold of the constant divisor fails (nothing was emitted).
int MP_emit_complex_quotient(int part_type, il::Gen* call, il::Record* a, il::Record* b, il::Record* c,
                              il::Record* d);
// 0 unknown, 1 when |c| >= |d|, 2 when |c| < |d|.
int MP_divisor_magnitude_order(il::Record* c, il::Record* d);
il::Cnt* MP_constant_magnitude(il::Cnt* constant);
il::Gen* MP_insert_arith_gen(int opcode, int type, il::Gen* after, il::Record* result, il::Record* op1,
                             il::Record* op2);
void MP_report_complex_division(il::Gen* call);
// Transformations made by the pass since the counter was last cleared.
int& MP_complex_division_count();

// ---- block binding ------------------------------------------------------------
void MP_bind();
void MP_bind_merge_blocks(il::Oud* a, il::Oud* b, int mode);

}  // namespace rzq::opt
