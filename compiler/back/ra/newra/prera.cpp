// Pre-allocation shaping of the machine gens for the graph-colouring
// allocator: copies where a source would be overwritten or a fixed register
// is needed, address forms of additions, and the x86 form of division.
#include "back/ra/newra/prera.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "back/ra/ra_internal.h"
#include "back/ra/ra_opcodes.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/walkers.h"

namespace rzq::back::ra::newra {

namespace {


[[noreturn]] void prera_fail(int code) {
    std::fprintf(il::error_stream(), "%s,%d,%d\n", "prera_common_functions", 234, code);
    std::fflush(il::error_stream());
    std::abort();
}

bool is_register_area_var(const il::Record* r) {
    if (!r || r->kind != il::kind::kVar) return false;
    const int area = static_cast<const il::Var*>(r)->area_kind;
    return area == 31 || area == 32;
}

bool is_constant(const il::Record* r) { return r && r->kind == il::kind::kCnt; }

bool is_register_result(const il::Record* r) {
    return r && (r->kind == il::kind::kVar || r->kind == il::kind::kPrg || r->kind == il::kind::kStd ||
                 r->kind == il::kind::kVtd);
}

il::Std* fresh_std(il::ValueTypeCode type, il::Gen* definition) {
    il::Std* s = il::new_std(type);
    s->use_count = 1;
    s->link = definition;
    return s;
}

std::int32_t constant_value(const il::Record* r) { return static_cast<std::int32_t>(static_cast<const il::Cnt*>(r)->word(0)); }

il::Pud* current_unit() {
    il::Cud* cud = il::current_compile_unit();
    return cud ? cud->first_unit : nullptr;
}

// The address form of an addition: "addr" of a storage reference with
// operand 2 as base and operand 3 as index or displacement.
void make_address_form(il::Gen* g, il::Record* displacement_or_index, bool negate) {
    il::Record* base = g->operand(2);
    il::Lgs* ref;
    if (is_constant(displacement_or_index)) {
        std::int32_t d = constant_value(displacement_or_index);
        ref = il::make_lgs(il::kind::kBxd, g->operand(1)->type, negate ? -d : d, nullptr, 0, nullptr, base, nullptr,
                           nullptr, nullptr);
    } else {
        ref = il::make_lgs(il::kind::kBxd, g->operand(1)->type, 0, nullptr, 0, displacement_or_index, base, nullptr,
                           nullptr, nullptr);
    }
    g->opcode = static_cast<std::int16_t>(opc::kAddr);
    g->operand(2) = ref;
}

bool address_form_allowed(il::Gen* g) {
    il::Record* result = g->operand(1);
    if (!result || result->kind == il::kind::kCtd) return false;
    if (result->type != il::type::kI4 && result->type != il::type::kU4) return false;
    if (is_register_area_var(result) || result == g->operand(2) || result == g->operand(3)) return false;
    // A constant is a displacement, not a source that could die.
    for (int k : {2, 3})
        if (!is_constant(g->operand(k)) && prera_dies_here(g, g->operand(k))) return false;
    return true;
}

bool small_integer(const il::Gen* g) {
    return il::type_in_class(g->type, il::type_class::kInteger) && il::type_property_table[g->type].size <= 4;
}

void pre_add(il::Gen* g) {
    if (!small_integer(g)) return;
    if (is_constant(g->operand(2)) && !is_constant(g->operand(3))) std::swap(g->operand(2), g->operand(3));
    il::Record* third = g->operand(3);
    if (is_constant(third) && constant_value(third) == 0 && is_register_result(g->operand(1))) {
        g->opcode = static_cast<std::int16_t>(opc::kMove);
        return;
    }
    if (address_form_allowed(g)) make_address_form(g, third, false);
}

void pre_sub(il::Gen* g) {
    if (!small_integer(g)) return;
    il::Record* third = g->operand(3);
    if (!is_constant(third)) return;
    if (constant_value(third) == 0 && is_register_result(g->operand(1))) {
        g->opcode = static_cast<std::int16_t>(opc::kMove);
        return;
    }
    if (address_form_allowed(g)) make_address_form(g, third, true);
}

void count_copy(il::Gen* g) {
    il::Record* count = g->operand(3);
    if (count && (count->kind == il::kind::kVar || count->kind == il::kind::kPrg || count->kind == il::kind::kStd ||
                  count->kind == il::kind::kVtd))
        g->operand(3) = prera_copy_before(g, count);
}

bool is_lgs_address(const il::Record* r) { return r && (r->kind == il::kind::kBxd || r->kind == il::kind::kAxd); }

// divmod becomes cdq and divmod86 with fresh dividend parts.
void division_split(il::Gen* g) {
    if (!is_lgs_address(g->operand(3))) g->operand(3) = prera_copy_before(g, g->operand(3));
    if (!is_lgs_address(g->operand(2))) g->operand(2) = prera_copy_before(g, g->operand(2));
    il::Record* result = g->operand(1);
    const il::ValueTypeCode t = g->operand(2)->type;
    il::Gen* cdq = il::new_gen(opc::kCdq, t, il::ListPosition(g->previous));
    il::Std* low = fresh_std(t, cdq);
    il::Std* high = fresh_std(t, cdq);
    il::Ctd* pair = il::new_ctd(t, low, high);
    pair->link = cdq;
    cdq->operand(1) = pair;
    cdq->operand(2) = g->operand(2);
    il::Gen* divide = il::new_gen(opc::kDivmod86, g->type, il::ListPosition(g->previous), result, low, g->operand(3), high);
    (void)divide;
    delete_gen(g);
}

void call_result_parts(il::Gen* g) {
    il::Record* result = g->operand(1);
    if (!result || result->kind != il::kind::kCtd || il::type_in_class(g->type, il::type_class::kReal)) return;
    auto* pair = static_cast<il::Ctd*>(result);
    if (pair->first && pair->first->kind == il::kind::kPrg) pair->first = prera_copy_after(g, pair->first);
    if (pair->second && pair->second->kind == il::kind::kPrg) pair->second = prera_copy_after(g, pair->second);
}

void returned_value(il::Gen* g) {
    il::Record* v = g->operand(1);
    if (v && v->kind == il::kind::kPrg) g->operand(1) = prera_copy_before(g, v);
}

struct Table {
    std::array<PreraEntry, 1024> entries{};
    Table() {
        auto set = [&](int op, int fold, int commutative, int overwrite, void (*pre)(il::Gen*) = nullptr,
                       void (*post)(il::Gen*) = nullptr) { entries[static_cast<std::size_t>(op)] = {fold, commutative, overwrite, pre, post}; };
        set(opc::kAdd, 3, 1, 2, pre_add);
        set(opc::kSub, 3, 0, 2, pre_sub);
        set(opc::kMult, 3, 1, 2);
        set(opc::kDivmod, 3, 0, 2, nullptr, division_split);
        set(opc::kSubwb, 3, 0, 2);
        set(opc::kAbs, 0, 0, 2);
        set(opc::kAddwc, 3, 1, 2);
        for (int op : {opc::kSll, opc::kSrl, opc::kSra, opc::kRorwc, opc::kRolwc, opc::kRor, opc::kRol})
            set(op, 0, 0, 2, count_copy);
        set(opc::kConv, 2, 0, 0);
        for (int op : {opc::kAnd, opc::kOr, opc::kExor}) set(op, 3, 1, 2);
        set(opc::kNot, 0, 0, 2);
        for (int op : {opc::kBtest, opc::kBset, opc::kBclr}) set(op, 3, 0, 2);
        set(opc::kCall, 0, 0, 0, call_result_parts);
        set(opc::kCmp, 3, 0, 0);
        set(opc::kReturn, 0, 0, 0, returned_value);
        set(opc::kUmin, 0, 0, 2);
        for (int op : {777, 779, 816, 817, 818}) set(op, 3, 1, 2);  // vadd, vmult, vand, vor, vexor
        for (int op : {778, 780}) set(op, 3, 0, 2);                 // vsub, vdiv
    }
};
const Table& table() {
    static const Table t;
    return t;
}

int count_in_operands(il::Gen* g, const il::Record* v) {
    int n = 0;
    for (int k = 1; k <= il::operand_count(g->opcode); ++k)
        if (g->operand(k) == v) ++n;
    return n;
}

// The operand that the instruction overwrites must die in it.
void overwrite_check(il::Gen* g, int k) {
    il::Record* source = g->operand(k);
    if (!source) return;
    bool dies;
    bool forced_live = false;
    if (k == 2 && il::operand_count(g->opcode) > 1) {
        il::Record* result = g->operand(1);
        if (result && result->kind == il::kind::kPrg) {
            if (result == source) return;
            il::Record* fresh = prera_copy_after(g, result);
            g->operand(1) = fresh;
            if (is_register_area_var(source) && !is_register_area_var(fresh)) forced_live = true;
        } else if (result && result->kind == il::kind::kVtd) {
            g->operand(1) = prera_copy_after(g, result);
        } else if (result && result->kind == il::kind::kCtd) {
            auto* pair = static_cast<il::Ctd*>(result);
            if (pair->first && pair->first->kind == il::kind::kPrg && pair->first != source)
                pair->first = prera_copy_after(g, pair->first);
        } else if (is_register_area_var(source) && !is_register_area_var(result)) {
            forced_live = true;
        }
    }
    dies = !forced_live && prera_dies_here(g, source);
    if (!dies) g->operand(k) = prera_copy_before(g, source);
}

bool floating_gen(const il::Gen* g) { return il::type_in_class(g->type, il::type_class::kReal); }

}  // namespace

const PreraEntry& prera_entry(int opcode) {
    static const PreraEntry none{};
    return opcode >= 0 && opcode < 1024 ? table().entries[static_cast<std::size_t>(opcode)] : none;
}

int prera_dies_here(il::Gen* gen, il::Record* value) {
    if (!value) prera_fail(99);
    switch (value->kind) {
    case il::kind::kVar:
    case il::kind::kCnt: return 1;
    case il::kind::kStd: {
        const int uses = static_cast<il::Std*>(value)->use_count;
        return uses == 1 || uses == count_in_operands(gen, value);
    }
    case il::kind::kPrg: return 0;
    // The IL keeps no use count of a VTD: it is taken as living on.
    case il::kind::kVtd: return 0;
    default: prera_fail(99);
    }
}

il::Record* prera_copy_before(il::Gen* gen, il::Record* value) {
    if (!value) prera_fail(0);
    if (value->kind == il::kind::kPrg || value->kind == il::kind::kStd || is_register_area_var(value)) {
        il::Gen* move = new_move_before(gen, nullptr, value);
        il::Std* copy = fresh_std(value->type, move);
        move->operand(1) = copy;
        return copy;
    }
    if (value->kind == il::kind::kVtd) {
        il::Gen* move = il::new_gen(opc::kVmove, gen->type, il::ListPosition(gen->previous), nullptr, value);
        move->vector_length = gen->vector_length;
        il::Vtd* copy = il::new_vtd(value->type, current_unit());
        copy->link = move;
        move->operand(1) = copy;
        return copy;
    }
    prera_fail(0);
}

il::Record* prera_copy_after(il::Gen* gen, il::Record* value) {
    if (!value) prera_fail(0);
    if (value->kind == il::kind::kPrg || value->kind == il::kind::kStd) {
        il::Std* fresh = fresh_std(value->type, gen);
        new_move_after(gen, value, fresh);
        return fresh;
    }
    if (value->kind == il::kind::kVtd) {
        il::Vtd* fresh = il::new_vtd(value->type, current_unit());
        fresh->link = gen;
        il::Gen* move = il::new_gen(opc::kVmove, gen->type, il::ListPosition(gen), value, fresh);
        move->vector_length = gen->vector_length;
        return fresh;
    }
    prera_fail(0);
}

void prera_prepare_unit(il::Pud* unit) {
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) {
        for (il::Gen* g : block_gens(b)) {
            if (g->opcode < 0 || (il::opcode_property_table[g->opcode].flags & il::opflag::kMarker)) continue;
            if (floating_gen(g) && !((g->opcode >= 256 && g->opcode <= 511) || (g->opcode >= 768 && g->opcode <= 1023)))
                continue;
            const PreraEntry& e = prera_entry(g->opcode);
            if (e.pre) e.pre(g);
            const PreraEntry& now = prera_entry(g->opcode);  // the pre routine may change the opcode
            if (now.overwrite_operand) overwrite_check(g, now.overwrite_operand);
            if (now.post) now.post(g);
        }
    }
}

void prera_prepare() {
    for (il::Pud* unit = il::next_pud(1, nullptr); unit; unit = il::next_pud(1, unit)) prera_prepare_unit(unit);
}

void prera_interleave() {}

}  // namespace rzq::back::ra::newra
