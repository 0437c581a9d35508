// Pre-allocation shaping of the machine gens for the graph-colouring
// allocator: copies where a source would be overwritten or a fixed register
// is needed, address forms of additions, and the x86 form of division.
#include "back/ra/newra/prera.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

#include "back/gen_patterns.h"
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

namespace {

// One instruction of a block for the interleaving.
struct InterleaveNode {
    il::Gen* gen = nullptr;
    int defs[2] = {-1, -1};
    int def_count = 0;
    int uses[6] = {-1, -1, -1, -1, -1, -1};
    int use_count = 0;
    bool memory = false;
    bool floating = false;
    bool movable = false;
    int latency = 0;
    int slot_state = 0;
    bool barrier = false;  // clashes with everything: calls, implicit registers, flags
    bool reads_flags = false;
    bool sets_all_flags = false;
};

bool skipped_in_interleave(const il::Gen* g) {
    switch (g->opcode) {
    case opc::kSid: case opc::kEfu: case opc::kCont: case 953: case 954: return true;
    default: return g->opcode < 0;
    }
}

bool flag_reader(il::Gen* g) {
    const int op = g->opcode;
    if (op == opc::kAddwc || op == opc::kSubwb || op == opc::kRorwc || op == opc::kRolwc) return true;
    if (op >= opc::kSetFirst && op <= opc::kSetLast) return true;
    for (int k = 1; k <= il::operand_count(op); ++k)
        if (const il::Record* r = g->operand(k); r && r->type == il::type::kCc) return true;
    return false;
}

bool constant_one(const il::Record* r) {
    if (!r || r->kind != il::kind::kCnt) return false;
    const std::uint32_t v = static_cast<const il::Cnt*>(r)->word(0);
    return v == 1u || v == 0xffffffffu;
}

// An integer instruction that leaves every flag it may set as its own; an
// addition or subtraction of one may be an inc or dec, which keeps the carry.
bool sets_all_flags(il::Gen* g) {
    if (!il::is_type_code(g->type) || is_floating_type(g->type)) return false;
    switch (g->opcode) {
    case opc::kCmp: case opc::kAnd: case opc::kOr: case opc::kExor: return true;
    case opc::kAdd: case opc::kSub: return !constant_one(g->operand(3));
    default: return false;
    }
}

InterleaveNode interleave_node(il::Gen* g) {
    InterleaveNode n;
    n.gen = g;
    n.floating = il::is_type_code(g->type) && is_floating_type(g->type);
    auto use = [&](int r) {
        if (r >= 0 && n.use_count < 6) n.uses[n.use_count++] = r;
    };
    const int count = il::operand_count(g->opcode);
    if (!g->extra) n.barrier = true;
    for (int k = 1; k <= count && g->extra; ++k) {
        const il::Record* r = g->operand(k);
        if (!r) continue;
        const int primary = primary_register(g, k), secondary = secondary_register(g, k);
        const bool value = r->kind == il::kind::kVar || r->kind == il::kind::kPrg || r->kind == il::kind::kStd;
        if (r->kind == il::kind::kBxd || r->kind == il::kind::kAxd) {
            n.memory = true;
            use(primary);
            use(secondary);
        } else if (k == 1 && value) {
            if (primary >= 0) n.defs[n.def_count++] = primary;
        } else if (k == 1 && r->kind == il::kind::kCtd) {
            if (primary >= 0) n.defs[n.def_count++] = primary;
            if (secondary >= 0) n.defs[n.def_count++] = secondary;
        } else if (value) {
            use(primary);
        } else if (r->kind == il::kind::kCtd) {
            use(primary);
            use(secondary);
        }
    }
    if (g->opcode == opc::kXch && n.floating && g->extra && count >= 2) {
        n.def_count = 0;
        for (int k = 1; k <= 2; ++k)
            if (primary_register(g, k) >= 0) n.defs[n.def_count++] = primary_register(g, k);
    }
    switch (g->opcode) {
    case opc::kAdd: case opc::kSub: n.latency = n.floating ? 2 : 1; break;
    case opc::kMult: n.latency = n.floating ? 4 : 0; break;
    case opc::kDiv: n.latency = n.floating ? 3 : 0; break;
    default: break;
    }
    n.reads_flags = flag_reader(g);
    n.sets_all_flags = sets_all_flags(g);
    // Registers that the instruction uses without naming them.
    switch (g->opcode) {
    case opc::kCall: case opc::kEntry: case opc::kCdq: case opc::kDivmod86: case opc::kCset: case opc::kCmove:
    case opc::kCcmp: case opc::kCscan: case opc::kAsmst: case opc::kReturn: n.barrier = true; break;
    default: break;
    }
    n.movable = n.latency == 1 && !n.memory && !n.barrier && !n.reads_flags;
    return n;
}

bool long_latency(const InterleaveNode& n) { return n.latency == 3 || n.latency == 4; }

bool names(const int* list, int count, int r) {
    for (int i = 0; i < count; ++i)
        if (list[i] == r) return true;
    return false;
}

// Whether n may not pass m.
bool clashes(const InterleaveNode& n, const InterleaveNode& m) {
    if (m.barrier || m.reads_flags) return true;
    for (int i = 0; i < n.def_count; ++i)
        if (names(m.defs, m.def_count, n.defs[i]) || names(m.uses, m.use_count, n.defs[i])) return true;
    for (int i = 0; i < n.use_count; ++i)
        if (names(m.defs, m.def_count, n.uses[i])) return true;
    if (m.gen->opcode == opc::kPush || m.gen->opcode == opc::kPop)
        if (names(n.defs, n.def_count, 4) || names(n.uses, n.use_count, 4)) return true;
    return false;
}

// Whether no later instruction of the block reads the flags that node i
// sets: one that sets them all comes before any that reads them.
bool flags_dead_after(const std::vector<InterleaveNode>& nodes, int i) {
    for (std::size_t j = static_cast<std::size_t>(i) + 1; j < nodes.size(); ++j) {
        if (nodes[j].reads_flags) return false;
        if (nodes[j].sets_all_flags) return true;
    }
    return true;
}

// The node that n (at index i) goes right after, or -1. n sets the flags, so
// it moves only where nothing reads them, and not past one that sets them
// again.
int interleave_target(const std::vector<InterleaveNode>& nodes, int i) {
    const InterleaveNode& n = nodes[static_cast<std::size_t>(i)];
    if (!flags_dead_after(nodes, i)) return -1;
    int c = -1;
    for (int j = i - 1; j >= 0; --j)
        if (clashes(n, nodes[static_cast<std::size_t>(j)])) {
            c = j;
            break;
        }
    auto eligible = [&](int k) { return long_latency(nodes[static_cast<std::size_t>(k)]) && nodes[static_cast<std::size_t>(k)].slot_state == 1; };
    if (c < 0) {
        for (int j = i - 1; j >= 0; --j)
            if (eligible(j)) return j;
        return -1;
    }
    if (!long_latency(nodes[static_cast<std::size_t>(c)])) {
        int first = -1;
        for (int j = c + 1; j < i; ++j)
            if (long_latency(nodes[static_cast<std::size_t>(j)])) {
                first = j;
                break;
            }
        if (first < 0) return -1;
        c = first;
    }
    // From c on, not past an instruction after n that n may not pass.
    for (int k = c; k < static_cast<int>(nodes.size()); ++k) {
        if (k == i) continue;
        if (k > i && (clashes(n, nodes[static_cast<std::size_t>(k)]) || nodes[static_cast<std::size_t>(k)].sets_all_flags))
            return -1;
        if (eligible(k)) return k;
    }
    return -1;
}

void interleave_block(il::Oud* b) {
    std::vector<InterleaveNode> nodes;
    for (il::Gen* g : block_gens(b))
        if (!skipped_in_interleave(g)) nodes.push_back(interleave_node(g));
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (long_latency(nodes[i])) nodes[i].slot_state = i + 1 < nodes.size() && nodes[i + 1].floating ? 1 : 0;
    // Movable nodes in their order; each target is found in the order as it
    // stands, so an earlier move is taken into account.
    std::vector<il::Gen*> movable;
    for (const InterleaveNode& n : nodes)
        if (n.movable) movable.push_back(n.gen);
    for (il::Gen* g : movable) {
        int i = 0;
        while (nodes[static_cast<std::size_t>(i)].gen != g) ++i;
        const int t = interleave_target(nodes, i);
        if (t < 0) continue;
        InterleaveNode moved = nodes[static_cast<std::size_t>(i)];
        il::unlink_gen(g);
        il::insert_gen_after(g, il::ListPosition(nodes[static_cast<std::size_t>(t)].gen));
        ++nodes[static_cast<std::size_t>(t)].slot_state;
        nodes.erase(nodes.begin() + i);
        const int at = t < i ? t + 1 : t;
        nodes.insert(nodes.begin() + at, moved);
    }
}

}  // namespace

void prera_interleave_unit(il::Pud* unit) {
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) interleave_block(b);
}

void prera_interleave() {
    for (il::Pud* unit = il::next_pud(1, nullptr); unit; unit = il::next_pud(1, unit)) prera_interleave_unit(unit);
}

}  // namespace rzq::back::ra::newra
