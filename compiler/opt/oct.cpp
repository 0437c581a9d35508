// Optimization-control tables: a unit's table starts from its options and
// takes its whole-unit specifiers in order; its regions share it.
#include "opt/oct.h"

#include "driver/base/option_block.h"
#include "front/const/temporaries.h"
#include "front/scan/ocl_records.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/regions.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

namespace {

void set(std::uint32_t& word, int bit) { word |= 1u << bit; }
void clear(std::uint32_t& word, int bit) { word &= ~(1u << bit); }

// The value of an integer constant operand; false for anything else.
bool constant_operand(const scan::OclOperandNode* n, std::int64_t* value) {
    if (!n || !n->value || scan::record_kind(n->value) != il::kind::kCnt) return false;
    *value = front::integer_value(static_cast<const il::Cnt*>(n->value));
    return true;
}

// One specifier applied to the table by its class.
void apply(Oct& t, const scan::OclItem& item) {
    std::uint32_t* w = t.words;   // w[0] is word 1
    const scan::OclOperandNode* first = item.operands;
    std::int64_t v = 0;
    switch (item.code) {
    // Evaluation order, pre-execution, full unrolling.
    case 5: clear(w[0], 1); break;
    case 6: set(w[0], 1); break;
    case 32: set(w[0], 2); break;
    case 33: clear(w[0], 2); break;
    case 76: set(w[0], 22); set(w[1], 0); break;
    // DOPT and its sub-words.
    case 128: set(w[0], 9); set(w[2], 0); set(w[2], 1); w[4] |= 0xf; break;
    case 23: set(w[0], 9); set(w[2], 1); break;
    case 24: set(w[0], 9); set(w[2], 0); break;
    case 164: case 165: case 166: set(w[0], 9); set(w[4], item.code - 163); break;
    case 28: w[4] &= ~0xfu; clear(w[2], 0); clear(w[2], 1); clear(w[0], 9); break;
    case 25: clear(w[4], 0); break;
    case 26: clear(w[2], 1); break;
    case 27: clear(w[2], 0); break;
    case 167: case 168: case 169: clear(w[4], item.code - 166); break;
    case 22:
        set(w[0], 9);
        set(w[4], 0);
        break;
    case 143: set(w[3], 16); break;
    case 144: clear(w[3], 16); break;
    case 172: set(w[0], 31); break;
    case 173: clear(w[0], 31); break;
    // Counts.
    case 2: {
        set(w[1], 3);
        int i = 0;
        for (const scan::OclOperandNode* n = first; n && i < 3; n = n->next, ++i)
            t.repeat[i] = constant_operand(n, &v) ? v : 0;
        break;
    }
    case 174: set(w[4], 4); t.tiling = constant_operand(first, &v) ? v : 40; break;
    case 191: set(w[4], 13); t.vect = constant_operand(first, &v) ? v : 2; break;
    case 201: clear(w[4], 13); break;
    // Unrolling.
    case 29:
        set(w[1], 0);
        t.unroll_constant = constant_operand(first, &v);
        t.unroll_count = t.unroll_constant ? v : 0;
        break;
    case 30: clear(w[1], 0); clear(w[0], 22); break;
    // Specifiers that name variables or procedures.
    case 1: set(w[0], 4); break;
    case 7: set(w[0], 11); break;
    case 11: case 12: set(w[1], 1); break;
    case 67: case 171: set(w[0], 19); break;
    case 69: set(w[0], 15); clear(w[0], 16); break;
    case 70: set(w[0], 16); clear(w[0], 15); break;
    case 83: set(w[0], 29); break;
    case 84: set(w[0], 30); break;
    case 92: set(w[1], 14); break;
    case 94: set(w[2], 3); break;
    case 180: set(w[4], 8); break;
    case 183: set(w[4], 10); clear(w[4], 11); break;
    case 184: set(w[4], 11); clear(w[4], 10); break;
    // The rest.
    case 138: set(w[3], 3); break;
    case 190: clear(w[3], 3); break;
    case 175: clear(w[4], 4); t.tiling = 0; break;
    case 176: set(w[4], 5); break;
    case 177: clear(w[4], 5); break;
    case 178: set(w[4], 6); clear(w[4], 7); break;
    case 179: set(w[4], 7); clear(w[4], 6); break;
    case 181: set(w[4], 9); break;
    case 182: clear(w[4], 9); break;
    case 189: clear(w[4], 12); break;
    default: break;
    }
}

const Oct* table_of(const il::Record* r) {
    return r && r->kind == kOctKind ? static_cast<const Oct*>(r) : nullptr;
}

// The table that decides for a region: its own, an enclosing region's,
// then the unit's.
const Oct* deciding_table(const il::Pud* unit, const il::Record* region) {
    if (region && region->kind == il::kind::kScr)
        for (auto* s = static_cast<const il::Scr*>(region); s; s = s->parent)
            if (const Oct* t = table_of(s->oct)) return t;
    return unit ? table_of(unit->control_table) : nullptr;
}

}  // namespace

Oct* make_unit_table(const il::Pud* unit) {
    auto* t = il::new_perm_record<Oct>(kOctKind);
    const MpUnitOptions o = mp_unit_options(unit);
    const auto* b = static_cast<const driver::OptionBlock*>(unit ? unit->option_block : nullptr);
    std::uint32_t* w = t->words;
    if (o.reciprocal) set(w[4], 5);
    if (o.eval) set(w[0], 1);
    if (o.preex) set(w[0], 2);
    if (o.unroll) set(w[1], 0);
    else clear(w[0], 22);
    if (o.openmp) {
        set(w[0], 16);
        clear(w[0], 15);
    }
    if (b && b->fuse) set(w[4], 12);
    set(w[3], o.mathlib ? 6 : 7);
    set(w[3], 16);   // FMADD unless NOFMADD says otherwise
    if (unit)
        for (auto* i = static_cast<const scan::OclItem*>(unit->ocl_items); i; i = i->next) apply(*t, *i);
    return t;
}

void OCT_build_all() {
    for (il::Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        if (effective_level(u) == 0 || !u->first_block) continue;
        Oct* t = make_unit_table(u);
        u->control_table = t;
        for_each_scr_postorder(static_cast<il::Scr*>(u->region_root), [&](il::Scr* s) { s->oct = t; });
    }
}

bool MP_oct_flags(il::Record* region, OctFlags* flags) {
    il::Pud* unit = current_pud();
    const Oct* t = table_of(region);
    if (!t && region && region->kind == il::kind::kScr) t = deciding_table(unit, region);
    if (!t) return false;
    flags->first = t->words[0];
    flags->second = t->words[1];
    return true;
}

int MP_loop_allows_reciprocal(il::Pud* unit, il::Record* region) {
    if (const Oct* t = deciding_table(unit, region)) return (t->words[4] & oct_bit::kReciprocal) ? 1 : 0;
    return mp_unit_options(unit).reciprocal ? 1 : 0;
}

int MP_loop_allows_eval(il::Pud* unit, il::Record* region) {
    if (const Oct* t = deciding_table(unit, region)) return (t->words[0] & oct_bit::kEval) ? 1 : 0;
    return mp_unit_options(unit).eval ? 1 : 0;
}

int MP_loop_allows_preex(il::Pud* unit, il::Record* region) {
    if (const Oct* t = deciding_table(unit, region)) return (t->words[0] & oct_bit::kPreex) ? 1 : 0;
    return mp_unit_options(unit).preex ? 1 : 0;
}

}  // namespace rzq::opt
