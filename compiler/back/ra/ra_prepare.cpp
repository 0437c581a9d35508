// Unit preparation and block legalisation, and the liveness walk with its
// interference and costs.
#include <cstdint>
#include <cstdio>
#include <limits>

#include "back/gen_patterns.h"
#include "back/machine_operand.h"
#include "back/patterns.h"
#include "back/ra/ra_internal.h"
#include "back/ra/ra_opcodes.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/unit_records.h"
#include "il/walkers.h"

namespace rzq::back::ra {

// ---- shared helpers ------------------------------------------------------------------

bool is_integer_temporary(const il::Record* r) {
    if (!is_value(r)) return false;
    int t = r->type;
    if (t == il::type::kCc || is_floating_type(t) || !il::is_type_code(t)) return false;
    int size = il::type_property_table[t].size;
    if (size == 8 && il::address_width() != 64) {
        // An 8-byte integer of the 32-bit mode is a register pair (CTD).
        std::fprintf(il::error_stream(), "ra: 8-byte value without a register pair\n");
        il::report_internal_error(0x810001);
    }
    return size >= 1 && size <= 8;
}

bool is_byte_type(int type) { return il::is_type_code(type) && il::type_property_table[type].size == 1; }

std::vector<il::Gen*> block_gens(il::Oud* block) {
    std::vector<il::Gen*> out;
    for (il::Record* r = block->begin ? block->begin->link : nullptr; r && r != block->end; r = r->link)
        out.push_back(static_cast<il::Gen*>(r));
    return out;
}

bool is_shift(int op) {
    return op == opc::kSll || op == opc::kSrl || op == opc::kSra || op == opc::kRol || op == opc::kRor ||
           op == opc::kRolwc || op == opc::kRorwc;
}

bool is_two_address(int op) {
    switch (op) {
    case opc::kAdd: case opc::kSub: case opc::kMult: case opc::kSubwb: case opc::kAddwc: case opc::kAnd:
    case opc::kOr: case opc::kExor: case opc::kAndn: case opc::kOrn: case opc::kNexor: case opc::kBset:
    case opc::kBclr:
        return true;
    default: return is_shift(op);
    }
}

il::Gen* new_move_before(il::Gen* at, il::Record* to, il::Record* from) {
    il::Gen* g = il::new_gen(opc::kMove, from->type, il::ListPosition(at->previous), to, from);
    for (int k = 1; k <= 2; ++k) g->extra->words()[k - 1] = 0xffffffffu;
    return g;
}

il::Gen* new_move_after(il::Gen* at, il::Record* to, il::Record* from) {
    il::Gen* g = il::new_gen(opc::kMove, from->type, il::ListPosition(at), to, from);
    for (int k = 1; k <= 2; ++k) g->extra->words()[k - 1] = 0xffffffffu;
    return g;
}

void delete_gen(il::Gen* g) { g->opcode = static_cast<std::int16_t>(opc::kCont); }

bool is_string_gen(int opcode) { return opcode == opc::kCset || opcode == opc::kCmove || opcode == opc::kCcmp; }

il::Record* string_count(il::Gen* g) {
    int first = g->opcode == opc::kCcmp ? 2 : 1;
    il::Record* pair = g->operand(first);
    if (!pair || !il::is_lgs_kind(pair->kind)) return nullptr;
    auto* l = static_cast<il::Lgs*>(pair);
    return (l->flags & il::lgs_flag::kFourthOperand) ? l->fourth.operand : nullptr;
}

bool ra_fixed_register(const il::Record* value, int* reg) {
    if (!value) return false;
    if (value->kind == il::kind::kStd) {
        const auto* s = static_cast<const il::Std*>(value);
        if (s->flags2 & kStdFixed) {
            *reg = s->attribute;
            return true;
        }
    } else if (value->kind == il::kind::kPrg) {
        const auto* p = static_cast<const il::Prg*>(value);
        if (p->flags & il::prg_flag::kHasRegister) {
            *reg = p->register_number;
            return true;
        }
    }
    return false;
}

void ra_fix_register(il::Record* value, int reg) {
    if (value->kind == il::kind::kStd) {
        auto* s = static_cast<il::Std*>(value);
        s->flags2 |= kStdFixed;
        s->attribute = static_cast<std::uint8_t>(reg);
    } else if (value->kind == il::kind::kPrg) {
        auto* p = static_cast<il::Prg*>(value);
        p->flags |= il::prg_flag::kHasRegister;
        p->register_number = static_cast<std::uint8_t>(reg);
    }
}

namespace {

// ---- preparation ----------------------------------------------------------------------

struct PrepareState {
    il::Pud* unit = nullptr;
    RaUnitInfo* info = nullptr;
    il::Gen* current = nullptr;
    il::Oud* block = nullptr;  // the block being legalized
    int next_fresh = 1;
};
PrepareState& prep() {
    static PrepareState s;
    return s;
}

void register_operand(il::Record* op) {
    if (!op) return;
    PrepareState& p = prep();
    if (op->kind == il::kind::kCtd) {
        auto* pair = static_cast<il::Ctd*>(op);
        register_operand(pair->first);
        register_operand(pair->second);
        return;
    }
    if (op->kind == il::kind::kBxd || op->kind == il::kind::kAxd) {
        register_operand(lgs_base(op));
        register_operand(lgs_index(op));
        return;
    }
    if (is_floating_type(op->type)) return;
    // A condition-code register stays in the flags: no colouring candidate.
    if (op->kind == il::kind::kPrg && op->type == il::type::kCc) return;
    if (op->kind == il::kind::kPrg && p.info->optimising) {
        auto* prg = static_cast<il::Prg*>(op);
        if (prg->coordinate_id == 0) {
            if (p.next_fresh >= 32767) il::report_internal_error(0x810001);
            prg->coordinate_id = static_cast<std::int16_t>(p.next_fresh++);
        }
        int id = prg->coordinate_id;
        if (id < -1) il::report_internal_error(0x810001);
        if (id > 0 && id < p.info->first_id) p.info->first_id = id;
        if (id >= 1 && id < p.info->coordinate_count) p.info->candidates.set(id);
    } else if (op->kind == il::kind::kStd) {
        op->link = nullptr;
    }
}

il::Std* fresh_std(int type) {
    il::Std* s = il::new_std(static_cast<il::ValueTypeCode>(type));
    return s;
}

// A fresh STD moved from op before the current gen.
il::Record* copy_in(il::Record* op) {
    if (ra_switches().pair('f') || !op) return op;
    il::Std* s = fresh_std(op->type);
    new_move_before(prep().current, s, op);
    return s;
}

// A fresh STD moved into op after the current gen.
il::Record* copy_out(il::Record* op) {
    if (ra_switches().pair('f') || !op) return op;
    il::Std* s = fresh_std(op->type);
    new_move_after(prep().current, op, s);
    return s;
}

bool is_constant_zero(const il::Record* r) {
    if (!r || r->kind != il::kind::kCnt) return false;
    const auto* c = static_cast<const il::Cnt*>(r);
    return c->word(0) == 0 && (il::type_property_table[c->type].size < 8 || c->word(1) == 0);
}

// Whether the value is read by a gen after `at` in the block. The block is
// walked as it is now: the later gens are legalized first, and the copies
// they put before themselves read their operands in their place.
bool read_later(const il::Gen* at, const il::Record* v) {
    const il::Oud* block = prep().block;
    for (il::Record* r = at->link; r && r != block->end; r = r->link) {
        auto* g = static_cast<il::Gen*>(r);
        if (is_pseudo(g)) continue;
        int n = il::operand_count(g->opcode);
        for (int k = 1; k <= n; ++k) {
            il::Record* op = g->operand(k);
            if (!op) continue;
            bool source = k > 1 || g->opcode == opc::kStore || g->opcode == opc::kPush || g->opcode == opc::kReturn ||
                          g->opcode == opc::kCmp;
            if (source && op == v) return true;
            if (il::is_lgs_kind(op->kind) && (lgs_base(op) == v || lgs_index(op) == v)) return true;
        }
    }
    return false;
}

// A value that can be dead after the block's last read: a STD (block-local).
bool dead_after(const il::Gen* at, const il::Record* v) {
    return v && v->kind == il::kind::kStd && !read_later(at, v);
}

// The nearest gen before position `at` that is not deleted or a marker.
il::Gen* previous_real(const std::vector<il::Gen*>& gens, std::size_t at) {
    for (std::size_t i = at; i-- > 0;) {
        il::Gen* g = gens[i];
        if (g->opcode == opc::kCont || is_pseudo(g)) continue;
        return g;
    }
    return nullptr;
}

// The reads of a value in the block as it is now (see read_later).
int reads_in_block(const il::Record* v) {
    int n = 0;
    for (il::Gen* g : block_gens(prep().block)) {
        if (is_pseudo(g) || g->opcode == opc::kCont) continue;
        int count = il::operand_count(g->opcode);
        for (int k = 1; k <= count; ++k) {
            il::Record* r = g->operand(k);
            if (!r) continue;
            if (r == v && (k > 1 || g->opcode == opc::kStore || g->opcode == opc::kPush || g->opcode == opc::kReturn)) ++n;
            if (il::is_lgs_kind(r->kind) && (lgs_base(r) == v || lgs_index(r) == v)) ++n;
        }
    }
    return n;
}

// An address without index, based on nothing or on the frame variable (any under "pz").
bool foldable_address(const il::Record* r) {
    if (!r || !il::is_lgs_kind(r->kind)) return false;
    if (ra_switches().pair('z')) return true;
    const auto* m = static_cast<const il::Lgs*>(r);
    if (m->first) return false;
    const il::Record* base = m->second;
    return !base || (base->kind == il::kind::kVar && static_cast<const il::Var*>(base)->area_kind == il::area_kind::kFp);
}

// A value with its condition is computed in the second operand's place
// (two-address), then moved out; the condition stays.
void pair_in_second_place(il::Record*& result, il::Record*& second) {
    auto* pair = static_cast<il::Ctd*>(result);
    if (second == pair->first) return;
    il::Record* value = copy_in(second);
    if (value == second) return;
    new_move_after(prep().current, pair->first, value);
    result = il::new_ctd(static_cast<il::ValueTypeCode>(result->type), value, pair->second);
    second = value;
}

// x87 arithmetic reads REAL(4) and REAL(8) memory only (no 80-bit form).
bool x87_memory_operand(il::Gen* load) {
    const il::Record* m = load->operand(2);
    return (load->type == il::type::kR4 || load->type == il::type::kR8) && m && m->type == load->type;
}

// A load that x87 allocation put on the stack folds only when the stack
// stays as it was: the loaded ST(0) consumed by a popping operation whose
// result and second operand are ST(1). The memory form then works on ST(0).
bool x87_fold_keeps_stack(il::Gen* load, il::Gen* g) {
    if (primary_register(load, 1) < reg::kSt0) return true;  // not on the stack model
    const std::uint8_t f = g->extra ? g->extra->bytes[1] : 0;
    if (primary_register(load, 1) != reg::kSt0 || primary_register(g, 3) != reg::kSt0 || !(f & hdi_flag::kPop) ||
        (f & hdi_flag::kPopTwice) || primary_register(g, 1) != reg::kSt0 + 1 ||
        primary_register(g, 2) != reg::kSt0 + 1)
        return false;
    set_registers(g, 1, reg::kSt0);
    set_registers(g, 2, reg::kSt0);
    set_registers(g, 3, -1, -1);
    g->extra->bytes[1] = static_cast<std::uint8_t>(f & ~(hdi_flag::kPop | hdi_flag::kReverse));
    return true;
}

void legalize_arithmetic(const std::vector<il::Gen*>& gens, std::size_t at) {
    il::Gen* g = gens[at];
    PrepareState& p = prep();
    int op = g->opcode;
    il::Record*& result = g->operand(1);
    il::Record*& second = g->operand(2);
    il::Record*& third = g->operand(3);
    bool integer = !is_floating_type(g->type);
    // (1) x + 0, x - 0, x | 0 into a temporary: a move.
    if (integer && (op == opc::kAdd || op == opc::kSub || op == opc::kOr) && is_integer_temporary(result) &&
        is_constant_zero(third) && il::type_property_table[third->type].size < 8) {
        g->opcode = static_cast<std::int16_t>(opc::kMove);
        register_operand(result);
        register_operand(second);
        return;
    }
    // (2) x + c or x - c into another 4-byte temporary with x dead: an address computation.
    if (integer && (op == opc::kAdd || op == opc::kSub) && is_integer_temporary(result) &&
        il::type_property_table[result->type].size == 4 && result != second && is_integer_temporary(second) &&
        dead_after(g, second)) {
        il::Record* displacement_or_index = nullptr;
        std::int32_t displacement = 0;
        bool ok = false;
        if (third && third->kind == il::kind::kCnt) {
            // Negated in 32 bits: x - c wraps as x + (-c) does.
            const std::uint32_t value = static_cast<const il::Cnt*>(third)->word(0);
            displacement = static_cast<std::int32_t>(op == opc::kSub ? 0u - value : value);
            ok = true;
        } else if (op == opc::kAdd && is_integer_temporary(third)) {
            displacement_or_index = third;
            ok = true;
        }
        if (ok) {
            il::Lgs* address = il::make_lgs(il::kind::kBxd, result->type, displacement, nullptr, 0,
                                            displacement_or_index, second, nullptr, nullptr, nullptr);
            g->opcode = static_cast<std::int16_t>(opc::kAddr);
            g->operand(2) = address;
            g->operand(3) = nullptr;
            register_operand(result);
            register_operand(address);
            return;
        }
    }
    // (3) read folding: a single-use temporary loaded just before is read from memory.
    if (p.info->optimising && !ra_switches().pair('u') &&
        (op == opc::kAdd || op == opc::kSub || op == opc::kOr || op == opc::kAnd || op == opc::kMult)) {
        il::Gen* load = previous_real(gens, at);
        int fixed = -1;
        if (load && load->opcode == opc::kLoad && third && third->kind == il::kind::kStd && load->operand(1) == third &&
            !ra_fixed_register(third, &fixed) && reads_in_block(third) == 1 &&
            foldable_address(load->operand(2)) &&
            (integer || (x87_memory_operand(load) && x87_fold_keeps_stack(load, g)))) {
            third = load->operand(2);
            delete_gen(load);
        }
    }
    if (!integer) {
        register_operand(second);
        register_operand(third);
        return;
    }
    // (5) commutative operations with the result as third operand.
    if ((op == opc::kAdd || op == opc::kOr || op == opc::kExor || op == opc::kAnd || op == opc::kMult) &&
        third == result && second != result)
        std::swap(second, third);
    il::Record* before = result;
    if (is_shift(op)) {
        if (is_integer_temporary(third)) ra_mark_implicit(*p.info, 1);
        // A shift with its carry (one step of an eight-byte shift) as a pair.
        if (result && result->kind == il::kind::kCtd) {
            pair_in_second_place(result, second);
        } else if (second != result) {
            if (is_integer_temporary(result) || (result && result->kind == il::kind::kVar)) result = copy_out(result);
            if (is_integer_temporary(second) || (second && second->kind == il::kind::kVar)) second = copy_in(second);
        }
    } else if (result && result->kind == il::kind::kCtd) {
        pair_in_second_place(result, second);
    } else if (second != result) {
        result = copy_out(result);
        second = copy_in(second);
    }
    // (7) a third operand equal to the old result.
    if (third == before && before != result) third = copy_in(third);
    register_operand(result);
    register_operand(second);
    register_operand(third);
}

void legalize_call(il::Gen* g) {
    PrepareState& p = prep();
    il::Record* result = g->operand(1);
    if (result) {
        if (result->kind == il::kind::kCtd) {
            register_operand(result);
        } else if (is_integer_temporary(result)) {
            register_operand(result);
        } else if (result->kind == il::kind::kBtl) {
            p.info->flags |= unit_flag::kBtlResult;
        } else if (result->kind != il::kind::kVtd) {
            g->operand(1) = nullptr;
        }
    }
    il::Record* callee = g->operand(2);
    if (callee && (callee->kind == il::kind::kPud || callee->kind == il::kind::kErd)) {
        bool listed = false;
        for (RaCallee* c = p.info->callees; c; c = c->next) listed = listed || c->name == callee;
        if (!listed) {
            auto* c = static_cast<RaCallee*>(il::alloc_temp_zeroed(sizeof(RaCallee)));
            c->name = callee;
            c->unit = callee->kind == il::kind::kPud ? static_cast<il::Pud*>(callee) : nullptr;
            c->next = p.info->callees;
            p.info->callees = c;
        }
    } else if (is_value(callee)) {
        register_operand(callee);
    }
    ra_mark_implicit(*p.info, 0);
    if (g->operand(1) && g->operand(1)->kind == il::kind::kCtd) ra_mark_implicit(*p.info, 2);
}

// A string instruction reads its operands from fixed registers: rep stos
// fills [edi] from eax, rep movs copies [esi] to [edi], repe cmps compares
// [esi] (the first pair) with [edi]; ecx counts. Each operand is copied
// into a fresh temporary held in its register, so the copies stand for the
// values the instruction destroys.
void legalize_string(il::Gen* g) {
    const int op = g->opcode;
    struct Place {
        int operand;
        int reg;
    };
    const Place cset[] = {{1, reg::kEdi}};
    const Place cmove[] = {{1, reg::kEdi}, {2, reg::kEsi}};
    const Place ccmp[] = {{2, reg::kEsi}, {3, reg::kEdi}};
    const Place* places = op == opc::kCset ? cset : op == opc::kCmove ? cmove : ccmp;
    const int count = op == opc::kCset ? 1 : 2;
    auto pinned = [](il::Record* v, int reg) {
        register_operand(v);
        il::Record* c = copy_in(v);
        if (c != v) ra_fix_register(c, reg);
        return c;
    };
    il::Record* counter = string_count(g);
    if (!is_value(counter)) il::report_internal_error(0x810001);
    for (int i = 0; i < count; ++i) {
        il::Record* pair = g->operand(places[i].operand);
        if (!pair || pair->kind != il::kind::kBxd || !is_value(lgs_base(pair)) || lgs_index(pair)) {
            std::fprintf(il::error_stream(), "ra: string operand without its address register\n");
            il::report_internal_error(0x810001);
        }
        auto* l = static_cast<il::Lgs*>(pair);
        if (!(l->flags & il::lgs_flag::kFourthOperand) || l->fourth.operand != counter)
            il::report_internal_error(0x810001);
        l->second = pinned(l->second, places[i].reg);
    }
    il::Record* counter_copy = pinned(counter, reg::kEcx);
    for (int i = 0; i < count; ++i) static_cast<il::Lgs*>(g->operand(places[i].operand))->fourth.operand = counter_copy;
    if (op == opc::kCmove && g->operand(3) == counter) g->operand(3) = counter_copy;
    if (op == opc::kCset && is_value(g->operand(2))) g->operand(2) = pinned(g->operand(2), reg::kEax);
}

void legalize_gen(const std::vector<il::Gen*>& gens, std::size_t at) {
    il::Gen* g = gens[at];
    PrepareState& p = prep();
    p.current = g;
    int op = g->opcode;
    int n = il::operand_count(op);
    auto register_all = [&] {
        for (int k = 1; k <= n; ++k) register_operand(g->operand(k));
    };
    switch (op) {
    case opc::kLoad: case opc::kCvload:
        if (is_integer_temporary(g->operand(1)) && is_byte_type(g->type) && g->operand(1)->kind == il::kind::kPrg)
            g->operand(1) = copy_out(g->operand(1));
        register_all();
        break;
    case opc::kStore: case opc::kCvstore: case opc::kStorei:
        if (is_integer_temporary(g->operand(2)) && is_byte_type(g->type) && g->operand(2)->kind == il::kind::kPrg)
            g->operand(2) = copy_in(g->operand(2));
        register_all();
        break;
    case opc::kMove: case opc::kMovehi: case opc::kAddr: case opc::kPush: case opc::kPop: case opc::kCmp: case opc::kFcmpi:
    case opc::kLcmp: case opc::kBtest: case opc::kPrefetch: case opc::kClr: case opc::kCdq:
        register_all();
        break;
    case opc::kAbs: case opc::kSqrt: case opc::kNot: case opc::kUmin: case opc::kRound:
        if (!is_floating_type(g->type) && g->operand(1) && g->operand(1)->kind == il::kind::kCtd) {
            // The low half of an eight-byte negate with its carry.
            pair_in_second_place(g->operand(1), g->operand(2));
        } else if (!is_floating_type(g->type) && g->operand(1) != g->operand(2)) {
            if (is_integer_temporary(g->operand(1))) g->operand(1) = copy_out(g->operand(1));
            if (is_integer_temporary(g->operand(2))) g->operand(2) = copy_in(g->operand(2));
        }
        register_all();
        break;
    case opc::kConv: case opc::kTrans: {
        il::Record* source = g->operand(2);
        il::Record* result = g->operand(1);
        if (source && source->kind == il::kind::kPrg && result &&
            (is_byte_type(result->type) || is_byte_type(source->type))) {
            int fixed = -1;
            if (!ra_fixed_register(source, &fixed) || fixed > 3) g->operand(2) = copy_in(source);
        }
        register_all();
        break;
    }
    case opc::kDivmod:
        if (is_floating_type(g->type)) il::report_internal_error(0x810001);
        // Operand 1 is the (quotient, remainder) pair, 2 the dividend, 3 the divisor.
        g->operand(2) = copy_in(g->operand(2));
        if (is_value(g->operand(3))) g->operand(3) = copy_in(g->operand(3));
        ra_mark_implicit(*p.info, 0);
        ra_mark_implicit(*p.info, 2);
        register_all();
        break;
    case opc::kDiv: case opc::kMod:
        if (!is_floating_type(g->type)) il::report_internal_error(0x810001);
        register_all();
        break;
    case opc::kGetGotBase:
        if (!is_value(g->operand(1))) il::report_internal_error(0x810001);
        register_all();
        ra_fix_register(g->operand(1), 3);
        break;
    case opc::kCset: case opc::kCmove: case opc::kCcmp:
        legalize_string(g);
        register_all();
        for (int r : {7, 1}) ra_mark_implicit(*p.info, r);
        ra_mark_implicit(*p.info, op == opc::kCset ? 0 : 6);
        break;
    case opc::kCscan:
        register_all();
        for (int r : {7, 1, 0}) ra_mark_implicit(*p.info, r);
        break;
    case opc::kNstsw:
        // fnstsw stores the status word into AX only (or memory).
        if (is_value(g->operand(1))) {
            g->operand(1) = copy_out(g->operand(1));
            ra_fix_register(g->operand(1), reg::kEax);
        }
        register_all();
        ra_mark_implicit(*p.info, 0);
        break;
    case opc::kCall: case opc::kVcallpe: legalize_call(g); break;
    case opc::kReturn:
        if (g->operand(1) && g->operand(1)->kind == il::kind::kCtd) {
            ra_mark_implicit(*p.info, 0);
            ra_mark_implicit(*p.info, 2);
        } else if (g->operand(1) && g->operand(1)->kind == il::kind::kVtd) {
            ra_mark_implicit(*p.info, 16);
        } else {
            ra_mark_implicit(*p.info, 0);
        }
        register_all();
        break;
    case opc::kEntry:
        // With further entries the parameters get fresh ids.
        if (p.unit->entries && p.info->optimising && g->operand(1) && g->operand(1)->kind == il::kind::kEsd) {
            auto* list = static_cast<il::Esd*>(g->operand(1));
            for (int i = 0; i < list->argument_count; ++i) {
                il::Record* param = list->entries()[i].operand;
                if (param && param->kind == il::kind::kPrg) static_cast<il::Prg*>(param)->coordinate_id = 0;
            }
        }
        if (g->operand(1) && g->operand(1)->kind == il::kind::kEsd) {
            auto* list = static_cast<il::Esd*>(g->operand(1));
            for (int i = 0; i < list->argument_count; ++i) register_operand(list->entries()[i].operand);
        }
        break;
    case opc::kGoto: case opc::kJmp: case opc::kFence: case opc::kNoopt: case opc::kAsmst:
        if (op == opc::kJmp) register_all();
        break;
    default:
        if (is_two_address(op)) {
            legalize_arithmetic(gens, at);
        } else if ((op >= opc::kSetFirst && op <= opc::kSetLast) ||
                   (il::opcode_property_table[op].flags & il::opflag::kControl) || op >= 709) {
            // Set-on-condition, branches, x87 and vector forms: their operands as they are.
            register_all();
        } else {
            std::fprintf(il::error_stream(), "ra: no legal form for %s\n", il::opcode_property_table[op].name);
            il::report_internal_error(0x810001);
        }
        break;
    }
}

}  // namespace

int ra_legalize_block(il::Oud* block) {
    ra_dump_if(0x01, block);
    prep().block = block;
    std::vector<il::Gen*> gens = block_gens(block);
    for (std::size_t i = gens.size(); i-- > 0;) {
        il::Gen* g = gens[i];
        if (g->opcode == opc::kCont) {
            il::unlink_gen(g);
            continue;
        }
        if (is_pseudo(g) || g->opcode < il::op::kFirstMachineOpcode) continue;
        legalize_gen(gens, i);
    }
    ra_dump_if(0x02, block);
    int count = 0;
    for (il::Gen* g : block_gens(block))
        if (!is_pseudo(g)) count += il::operand_count(g->opcode);
    return count;
}

void ra_prepare_units() {
    PrepareState& p = prep();
    for (il::Pud* unit = il::next_pud(1, nullptr); unit; unit = il::next_pud(1, unit)) {
        RaUnitInfo* info = ra_new_unit_info();
        unit->allocation_link = info;
        info->optimising = ra_unit_optimising(unit);
        p.unit = unit;
        p.info = info;
        if (info->optimising) {
            int highest = 0;
            for (il::Record* r = unit->prgs; r; r = r->link)
                if (r->kind == il::kind::kPrg && coordinate_of(r) > highest) highest = coordinate_of(r);
            info->coordinate_count = highest + 1;
            info->first_id = std::numeric_limits<int>::max();
            int headroom = 0;
            for (il::Record* r = unit->prgs; r; r = r->link) ++headroom;
            info->candidates.resize(info->coordinate_count + headroom + 1);
            info->sse_candidates.resize(info->coordinate_count + headroom + 1);
        } else {
            info->coordinate_count = 1;
            info->first_id = 1;
        }
        p.next_fresh = info->coordinate_count + 1;
        for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) ra_legalize_block(b);
        if (!info->optimising) {
            // The unit's values get the ids 1, 2, 3, ... in list order.
            int id = 1;
            for (il::Record* r = unit->prgs; r; r = r->link)
                if (r->kind == il::kind::kPrg) static_cast<il::Prg*>(r)->coordinate_id = static_cast<std::int16_t>(id++);
            p.next_fresh = id;
            info->coordinate_count = id;
        }
        if (info->optimising) {
            // Values the optimizer left unnumbered (its ids ran out in a large
            // unit) and the legalisation did not meet get ids of their own:
            // no colouring candidates, they live in frame slots.
            for (il::Record* r = unit->prgs; r; r = r->link) {
                if (r->kind != il::kind::kPrg || coordinate_of(r) != 0) continue;
                if (p.next_fresh >= 32767) il::report_internal_error(0x810001);
                static_cast<il::Prg*>(r)->coordinate_id = static_cast<std::int16_t>(p.next_fresh++);
            }
        }
        info->id_limit = p.next_fresh;
        if (info->first_id == std::numeric_limits<int>::max()) info->first_id = 1;
    }
}

// ---- liveness ---------------------------------------------------------------------------

namespace {

struct LiveState {
    IdSet live;
    std::uint32_t weight = 1;
    il::Gen* current = nullptr;
};
LiveState& lv() {
    static LiveState s;
    return s;
}

bool tracked(const il::Record* r, int* id) {
    if (!r || r->kind != il::kind::kPrg || is_floating_type(r->type)) return false;
    RaUnitState& u = ra_unit();
    int c = coordinate_of(r);
    if (c < 1 || c >= static_cast<int>(u.coords.size())) return false;
    *id = c;
    return true;
}

double weighted(const il::Record* r, std::uint32_t weight) {
    double w = weight;
    if (r->kind == il::kind::kPrg && (static_cast<const il::Prg*>(r)->flags & il::prg_flag::kR)) w *= 10.0;
    return w;
}

// A definition; answers false for a dead definition.
bool note_def(il::Record* op) {
    if (!op) return true;
    if (op->kind == il::kind::kCtd) {
        // Both halves are written; the gen stays.
        note_def(static_cast<il::Ctd*>(op)->first);
        note_def(static_cast<il::Ctd*>(op)->second);
        return true;
    }
    RaUnitState& u = ra_unit();
    LiveState& s = lv();
    if (op->kind == il::kind::kStd) {
        op->link = s.current;
        return true;
    }
    int id = 0;
    if (!tracked(op, &id)) return true;
    int fixed = -1;
    bool optimising = u.info->optimising && id < u.info->coordinate_count && u.info->candidates.has(id);
    if (!ra_fixed_register(op, &fixed) && optimising) {
        if (!s.live.has(id)) return false;
        s.live.clear(id);
    }
    RaCoordRecord& c = u.coords[static_cast<std::size_t>(id)];
    c.value = op;
    c.type = op->type;
    c.defining_gen = s.current;
    ++c.definitions;
    c.cost += weighted(op, s.weight);
    return true;
}

void note_use(il::Record* op) {
    if (!op) return;
    if (op->kind == il::kind::kCtd) {
        note_use(static_cast<il::Ctd*>(op)->first);
        note_use(static_cast<il::Ctd*>(op)->second);
        return;
    }
    if (il::is_lgs_kind(op->kind)) {
        note_use(lgs_index(op));
        note_use(lgs_base(op));
        return;
    }
    RaUnitState& u = ra_unit();
    LiveState& s = lv();
    int id = 0;
    if (!tracked(op, &id)) return;
    RaCoordRecord& c = u.coords[static_cast<std::size_t>(id)];
    if (u.info->optimising && u.info->candidates.has(id)) {
        for (int other : s.live.ids()) {
            c.interference.set(other);
            u.coords[static_cast<std::size_t>(other)].interference.set(id);
        }
        s.live.set(id);
    }
    c.value = op;
    c.type = op->type;
    ++c.uses;
    c.cost += weighted(op, s.weight);
}

void note_call(il::Gen* g) {
    RaUnitState& u = ra_unit();
    LiveState& s = lv();
    il::Record* result = g->operand(1);
    if (result && result->kind == il::kind::kStd) result->link = g;
    if (is_value(g->operand(2))) note_use(g->operand(2));
    RegisterUsePair clobber = call_clobbered_set();
    if (is_integer_temporary(result)) {
        clobber.set(0);
        if (il::type_property_table[result->type].size == 8) clobber.set(2);
    }
    u.call_clobber.add(clobber);
    if (ra_switches().letter('o'))
        std::printf("call gen=%.8x callee-use reg.=%.8x %.8x\n",
                    static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(g)), clobber.words[0], clobber.words[1]);
    if (!u.info->optimising) return;
    for (int id : s.live.ids()) {
        RaCoordRecord& c = u.coords[static_cast<std::size_t>(id)];
        c.call_clobber.add(clobber);
        std::uint64_t cost = static_cast<std::uint64_t>(c.call_cost) + 3ull * s.weight;
        c.call_cost = cost > 0xffffffffull ? 0xffffffffu : static_cast<std::uint32_t>(cost);
    }
}

// Arrival registers of an entry's parameters: ecx, then edx.
void pin_parameters(il::Gen* g) {
    il::Record* list = g->operand(1);
    if (!list || list->kind != il::kind::kEsd) return;
    auto* esd = static_cast<il::Esd*>(list);
    RaUnitState& u = ra_unit();
    for (int i = 0; i < esd->argument_count && i < 2; ++i) {
        il::Record* param = esd->entries()[i].operand;
        int id = 0;
        if (!tracked(param, &id)) continue;
        RaCoordRecord& c = u.coords[static_cast<std::size_t>(id)];
        int reg = i == 0 ? 1 : 2;
        c.reg = reg;
        c.value = param;
        c.type = param->type;
        c.flags |= coord_flag::kAllocated;
        c.definitions = static_cast<std::int16_t>(c.definitions + 2);
        u.unit_use.set(reg);
    }
}

}  // namespace

void ra_build_block_liveness(il::Oud* block) {
    RaUnitState& u = ra_unit();
    LiveState& s = lv();
    s.weight = ra_block_weight(region_depth(block));
    s.live.resize(static_cast<int>(u.coords.size()) + 32);
    if (u.info->optimising) {
        IdSet exit;
        exit.resize(static_cast<int>(u.coords.size()) + 32);
        read_exit_live(block, exit);
        if (ra_switches().letter('o')) {
            std::printf("busy-on-exit information for oud=%.8x  ",
                        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(block)));
            for (int id : exit.ids()) std::printf("%d,", id);
            std::printf("\n");
        }
        // The candidates live at exit interfere with one another.
        const std::vector<int> exit_ids = exit.ids();
        IdSet exit_candidates;
        for (int other : exit_ids)
            if (u.info->candidates.has(other)) exit_candidates.set(other);
        for (int id : exit_ids) {
            if (!u.info->candidates.has(id) || id >= static_cast<int>(u.coords.size())) continue;
            RaCoordRecord& c = u.coords[static_cast<std::size_t>(id)];
            c.interference.add(exit_candidates);
            s.live.set(id);
            c.flags |= coord_flag::kLiveAtExit;
        }
    }
    ra_dump_if(0x04, block);
    std::vector<il::Gen*> gens = block_gens(block);
    for (std::size_t i = gens.size(); i-- > 0;) {
        il::Gen* g = gens[i];
        if (is_pseudo(g) || g->opcode < il::op::kFirstMachineOpcode) continue;
        s.current = g;
        int op = g->opcode;
        int n = il::operand_count(op);
        switch (op) {
        case opc::kMove: case opc::kMovehi: case opc::kLoad: case opc::kCvload:
            if (!note_def(g->operand(1))) {
                delete_gen(g);
                break;
            }
            note_use(g->operand(2));
            break;
        case opc::kStore: case opc::kCvstore: case opc::kStorei: case opc::kVstore: case opc::kVstorehi:
        case opc::kVstorelow:
            note_use(g->operand(1));
            note_use(g->operand(2));
            break;
        case opc::kCmp: case opc::kLcmp: case opc::kBtest:
            note_use(g->operand(2));
            note_use(g->operand(3));
            break;
        case opc::kReturn: case opc::kPush: case opc::kJmp: note_use(g->operand(1)); break;
        case opc::kEntry: pin_parameters(g); break;
        case opc::kCall: case opc::kVcallpe: note_call(g); break;
        case opc::kAddr:
            note_def(g->operand(1));
            note_use(g->operand(2));
            break;
        case opc::kGoto: case opc::kCont: case opc::kNoopt: case opc::kFence: break;
        default:
            if (il::opcode_property_table[op].flags & il::opflag::kControl) {
                for (int k = 1; k <= n; ++k) note_use(g->operand(k));
                break;
            }
            // A memory first operand (a prefetch's) reads its address registers.
            if (g->operand(1) && il::is_lgs_kind(g->operand(1)->kind)) {
                note_use(g->operand(1));
            } else if (!note_def(g->operand(1))) {
                if (!ra_switches().letter('w') && is_two_address(op)) {
                    delete_gen(g);
                    break;
                }
            }
            for (int k = 2; k <= n; ++k) note_use(g->operand(k));
            if (il::is_conditional_move(op)) note_use(g->operand(1));
            break;
        }
    }
    ra_dump_if(0x08, block);
}

}  // namespace rzq::back::ra
