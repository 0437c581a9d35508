// The copy of one callee gen into the caller: the callee's exit code becomes
// moves on the call's result and the give-back of the local copies.
#include "il/constants.h"
#include "il/internal_error.h"
#include "il/storage_refs.h"
#include "opt/inline/inline_expansion.h"

namespace rzq::opt {

using il::Gen;
using il::Pud;
using il::Record;

namespace {

constexpr std::uint32_t kIeMissingBinding = 0x420000;
constexpr int kLoad = 1, kStore = 2, kAddr = 5, kMove = 8, kAdd = 9, kSub = 10, kGetdaa = 113, kGetial = 117, kGetifa = 119, kGetifl = 121, kReturn = 138, kPutdfv = 137, kSetrc = 142, kGoto = 152, kGoext = 155;

Gen* emit(int opcode, il::ValueTypeCode type, Record* a = nullptr, Record* b = nullptr) {
    Gen* g = il::new_gen(opcode, type, inline_copy_position(), a, b);
    inline_copy_position() = g;
    if (a && a->kind == il::kind::kStd) a->link = g;
    if (inline_state().copied) inline_state().copied->push_back(g);
    return g;
}

bool is_exit_block(const il::Oud* b, const Pud* callee) { return b && b == MP_inline_copy_exit_block(callee); }

}  // namespace

// The local copies' values, given back to storage actuals.
void MP_inline_emit_store_backs() {
    InlineState& s = inline_state();
    for (const LocalCopy& c : s.store_backs) {
        il::Var* copy = c.copy;
        Record* actual = c.actual;
        // A constant or a value is not given back, nor a copy the body only reads.
        if (!il::is_lgs_kind(actual->kind) || !c.given_back) continue;
        il::Std* t = il::new_std(copy->type);
        t->use_count = 1;
        emit(kMove, copy->type, t, copy);
        Gen* g = emit(kStore, copy->type, il::copy_lgs(static_cast<il::Lgs*>(actual)), t);
        g->flags |= 0x80000000u;
    }
}

// The local copies' values from the actuals, before the body.
void MP_inline_emit_copy_ins() {
    InlineState& s = inline_state();
    for (const LocalCopy& c : s.store_backs) {
        il::Var* copy = c.copy;
        Record* actual = c.actual;
        if (il::is_lgs_kind(actual->kind)) {
            il::Std* t = il::new_std(copy->type);
            t->use_count = 1;
            emit(kLoad, copy->type, t, il::copy_lgs(static_cast<il::Lgs*>(actual)));
            emit(kMove, copy->type, copy, t);
        } else {
            emit(kMove, copy->type, copy, actual);
        }
    }
}

Gen* MP_inline_copy_gen(Gen* g, Gen* after) {
    InlineState& s = inline_state();
    auto* callee = static_cast<Pud*>(s.request->owner->callee);
    inline_copy_position() = after;
    switch (g->opcode) {
        case kReturn: {
            const il::Oud* home = nullptr;
            for (const SnapshotBlock& b : s.snapshot)
                for (Gen* x : b.gens)
                    if (x == g) home = b.block;
            // The return of the exit block, or of the last block (the
            // finalization of locals may follow the exit block).
            if (home && (is_exit_block(home, callee) || home == callee->last_block)) {
                MP_inline_emit_store_backs();
                // A function's main exit is not its last block: the copy
                // leaves for the code after the call.
                if (callee->entries && callee->result) return emit(kGoto, il::type::kNone, s.second_half);
                if (home != callee->last_block) return emit(kGoto, il::type::kNone, s.second_half);
                return nullptr;
            }
            return emit(kGoto, il::type::kNone, MP_inline_map_operand(nullptr, MP_inline_copy_exit_block(callee)));
        }
        case kGetdaa:
            return nullptr;  // an entry's address fetch: the dummy is bound
        case kAddr:
        case kGoext: {
            // The exits of an entry: the main entry's exit block of the copy.
            Gen* exit_address = MP_inline_entry_exit_address(callee);
            if (!exit_address || g->operand(1) != exit_address->operand(1)) break;
            if (g->opcode == kAddr) return nullptr;
            return emit(kGoto, il::type::kNone, MP_inline_map_operand(nullptr, exit_address->operand(2)));
        }
        case kGetial: {
            // The assumed length: the call's length of the argument.
            il::EsdEntry* length = MP_inline_call_length(s.site.call_args, g);
            if (!length) il::report_internal_error(kIeMissingBinding);
            return emit(kMove, g->type, MP_inline_map_operand(nullptr, g->operand(1)), length->operand);
        }
        case kGetifl:
            // The CHARACTER result's length: the call's hidden length.
            if (!s.result_length_value) il::report_internal_error(kIeMissingBinding);
            return emit(kMove, g->type, MP_inline_map_operand(nullptr, g->operand(1)), s.result_length_value);
        case kGetifa:
            return nullptr;  // the result area is bound to the call's
        case kSetrc:
            // An external subroutine's return code without alternate
            // returns: no caller of an expanded call reads it.
            if (!g->operand(1) && g->operand(2) && g->operand(2)->kind == il::kind::kCnt) return nullptr;
            break;
        case kPutdfv: {
            Record* source = MP_inline_map_operand(nullptr, g->operand(2));
            Record* destination = s.site.call_result;
            if (!destination || destination == source) return nullptr;
            return emit(kMove, g->type, destination, source);
        }
        default:
            break;
    }
    const int n = il::operand_count(g->opcode);
    Record* mapped[il::kMaxOperands] = {};
    for (int i = 1; i <= n && i <= il::kMaxOperands; ++i) mapped[i - 1] = MP_inline_map_operand(nullptr, g->operand(i));
    // A dummy's virtual origin (the only arithmetic on an address slot the
    // checks let through): made of a zero address, an offset from the actual.
    if (g->opcode == kAdd || g->opcode == kSub)
        for (int i = 2; i <= 3; ++i)
            for (const DummyUse& d : *s.request->owner->dummies)
                if (d.dummy && g->operand(i) == d.slot) mapped[i - 1] = il::zero_constant(d.slot->type);
    int opcode = g->opcode;
    // A load or store through a dummy bound to a variable becomes a move.
    if (opcode == kLoad && mapped[1] && !il::is_lgs_kind(mapped[1]->kind)) opcode = kMove;
    if (opcode == kStore && mapped[0] && !il::is_lgs_kind(mapped[0]->kind)) opcode = kMove;
    Gen* c = il::new_gen(opcode, g->type, inline_copy_position(), mapped[0], mapped[1], mapped[2], mapped[3],
                         mapped[4], mapped[5], mapped[6]);
    c->vector_length = g->vector_length;
    c->flags = g->flags;
    c->phase_words[0] = g->phase_words[0];
    c->phase_words[1] = g->phase_words[1];
    if (n > 0 && mapped[0]) {
        if (mapped[0]->kind == il::kind::kStd) {
            mapped[0]->link = c;
        } else if (mapped[0]->kind == il::kind::kCtd) {
            auto* ctd = static_cast<il::Ctd*>(mapped[0]);
            ctd->link = c;
            if (ctd->first && ctd->first->kind == il::kind::kStd) ctd->first->link = c;
            if (ctd->second && ctd->second->kind == il::kind::kStd) ctd->second->link = c;
        }
    }
    inline_copy_position() = c;
    if (s.copied) s.copied->push_back(c);
    return c;
}

}  // namespace rzq::opt
