// The register control-flow graph.
#include "back/ra/newra/rcfg.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "back/gen_patterns.h"
#include "back/ra/newra/options.h"
#include "back/ra/newra/proc.h"
#include "back/ra/ra_opcodes.h"
#include "back/ra/ra_internal.h"
#include "back/ra/ra_opcodes.h"
#include "il/backend_env.h"
#include "il/unit_records.h"

namespace rzq::back::ra::newra {

namespace {


bool is_conditional_branch(int op) { return (op >= 656 && op <= 661) || (op >= 671 && op <= 687); }

bool is_storage_reference(const il::Record* r) {
    return r && (r->kind == il::kind::kBxd || r->kind == il::kind::kAxd || r->kind == il::kind::kExd);
}

bool is_register_record(const il::Record* r) {
    return r && (r->kind == il::kind::kPrg || r->kind == il::kind::kStd || r->kind == il::kind::kVtd ||
                 r->kind == il::kind::kCtd);
}

// Whether a register-valued operand (or one part of a pair) belongs to the class.
bool in_class(const il::Record* r, int reg_class) {
    if (!r) return false;
    if (reg_class == kFloatingClass) return r->kind == il::kind::kVtd;
    if (r->kind != il::kind::kPrg && r->kind != il::kind::kStd) return false;
    if (r->kind == il::kind::kPrg && r->type == il::type::kCc) return false;
    return il::type_in_class(r->type, il::type_class::kInteger | il::type_class::kLogicalOrCharacter);
}

// A register number of the class: a hard register or a virtual one.
bool class_register(int reg, int reg_class) {
    if (reg < 0) return false;
    if (reg >= 41) return true;
    return reg_class == kIntegerClass ? reg <= 7 : reg >= 16 && reg <= 39;
}

bool hard_register_of_class(int reg, int reg_class) {
    return reg_class == kIntegerClass ? reg >= 0 && reg <= 7 : (reg >= 16 && reg <= 31) || (reg >= 32 && reg <= 39);
}

// A string instruction whose count the preparation copies into ecx just
// before it: the instruction reads ecx.
bool counts_in_ecx(il::Gen* g) {
    const int op = g->opcode;
    if (op != opc::kCcmp && op != opc::kCmove && op != opc::kCset) return false;
    for (int k = 1; k <= il::operand_count(op); ++k) {
        const il::Record* r = g->operand(k);
        if (r && r->kind == il::kind::kBxd && in_class(static_cast<const il::Lgs*>(r)->fourth_operand(), kIntegerClass))
            return true;
    }
    return false;
}

RaSlot slot(std::uint8_t kind, int reg, int type) {
    return RaSlot{kind, static_cast<std::uint8_t>(type), static_cast<std::int16_t>(reg)};
}

// Collects distinct variables of register numbers.
struct VariableList {
    rproc* proc;
    RaVariables out;
    void add(int reg) {
        rvar* v = reg < 0 || reg == 4 ? nullptr : rproc_variable(proc, reg);
        if (!v) return;
        for (int i = 0; i < out.count; ++i)
            if (out.items[i] == v) return;
        if (out.count == RaVariables::kCapacity) newra_abort("statement variables: too many\n");
        out.items[out.count++] = v;
    }
};

ra_vector* as_vector(rstatement* s, const RaVariables& list) {
    ra_vector* out = ra_vector_new(s->owner, 4);
    for (rvar* v : list) ra_vector_append_object(out, v);
    return out;
}

using FixedBytes = std::unordered_map<const il::Gen*, std::array<std::int8_t, 4>>;
FixedBytes& fixed_bytes() {
    static FixedBytes m;
    return m;
}

// The variable count of the procedure, for set sizes.
std::uint32_t variable_bits(const rproc* p) { return static_cast<std::uint32_t>(p->next_free > 0 ? p->next_free : 1); }

}  // namespace

const char* name_of_class(int reg_class) { return reg_class == kFloatingClass ? "floating" : "integer"; }

// ---- locations and variables ------------------------------------------------------

rlocation* rlocation_new(RaContext* context, int kind, std::int64_t value) {
    auto* l = ra_make<rlocation>(context, rlocation_class);
    l->kind = kind;
    l->value = value;
    return l;
}

int rlocation_equals(const RaObject* a, const RaObject* b) {
    const auto* x = static_cast<const rlocation*>(a);
    const auto* y = static_cast<const rlocation*>(b);
    return x->kind == y->kind && x->value == y->value;
}

rlocation* rvar_location(rvar* v) {
    if (v->location) return v->location;
    const il::Record* r = v->value;
    bool register_value = false;
    if (r && r->kind == il::kind::kVar) register_value = static_cast<const il::Var*>(r)->flag_byte & 0x80;
    if (!r)
        v->location = rlocation_new(v->owner, location_kind::kMemory, -4000);
    else if (register_value)
        v->location = rlocation_new(v->owner, location_kind::kRegister, 256);
    else
        v->location = rlocation_new(v->owner, location_kind::kMemory, -2000);
    return v->location;
}

rvarinfo* rvarinfo_new(RaContext* context, rproc* proc) {
    auto* i = ra_make<rvarinfo>(context, rvarinfo_class);
    i->moves = rset_new(context);
    i->adjacency = rvarset_new(context, variable_bits(proc), &proc->table);
    i->slots = rvector_new(context, 3);
    return i;
}

int slot_width(const RaSlot& s) {
    switch (s.type) {
    case il::type::kI1: case il::type::kU1: case il::type::kL1: return 1;
    case il::type::kI2: case il::type::kU2: case il::type::kL2: return 2;
    default: return 4;
    }
}

// ---- fixed-register bytes -------------------------------------------------------------

int gen_fixed_register(const il::Gen* gen, int i) {
    auto it = fixed_bytes().find(gen);
    return it == fixed_bytes().end() ? -1 : it->second[static_cast<std::size_t>(i)];
}

void set_gen_fixed_register(il::Gen* gen, int i, int reg) {
    auto [it, fresh] = fixed_bytes().try_emplace(gen, std::array<std::int8_t, 4>{-1, -1, -1, -1});
    (void)fresh;
    it->second[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(reg);
}

void clear_gen_fixed_registers() { fixed_bytes().clear(); }

// ---- statements -----------------------------------------------------------------------

rstatement* rstatement_new(RaContext* context, rproc* proc, il::Gen* gen, int index) {
    auto* s = ra_make<rstatement>(context, rstatement_class);
    s->gen = gen;
    s->proc = proc;
    s->index = index;
    s->kind = stmt_kind::kOther;
    for (RaSlot& f : s->fixed) f.reg = -1;
    for (RaSlot& d : s->defs) d.reg = -1;
    for (auto& u : s->uses) u[0].reg = u[1].reg = -1;
    return s;
}

void rstatement_classify(rstatement* s, int reg_class) {
    const il::Gen* g = s->gen;
    const int op = g->opcode;
    const int move = reg_class == kFloatingClass ? opc::kVmove : opc::kMove;
    const int trans = reg_class == kFloatingClass ? opc::kVtrans : opc::kTrans;
    s->transfer_move = s->cancelled_move = 0;
    if (op == opc::kSid || op == opc::kEfu) {
        s->kind = stmt_kind::kMarker;
    } else if (op == trans) {
        s->kind = stmt_kind::kMove;
        s->transfer_move = 1;
    } else if (op == move && (g->flags & kCoalesceCancelled)) {
        s->kind = stmt_kind::kMove;
        s->cancelled_move = 1;
    } else if (op == move) {
        const il::Record* source = g->operands()[1];
        bool constant = source && (source->kind == il::kind::kCnt || source->kind == il::kind::kAdc);
        bool floating = reg_class == kIntegerClass && il::type_in_class(g->type, il::type_class::kReal);
        s->kind = constant || floating ? stmt_kind::kOther : stmt_kind::kMove;
    } else if (op == opc::kCall) {
        s->kind = stmt_kind::kCall;
    } else if (is_conditional_branch(op) || op == opc::kGoto) {
        s->kind = op == opc::kGoto ? stmt_kind::kGoto : stmt_kind::kBranch;
        il::Record* target = const_cast<il::Gen*>(g)->operand(1);
        if (target && target->kind == il::kind::kOud) s->target = rproc_rblock(s->proc, static_cast<il::Oud*>(target));
    } else if (op == opc::kJmp) {
        s->kind = stmt_kind::kJump;
    } else if (op == opc::kReturn) {
        s->kind = stmt_kind::kReturn;
    } else {
        s->kind = stmt_kind::kOther;
    }
}

// The target blocks of a multiway jump, made on first request.
static rvector* jump_targets(rstatement* s) {
    if (s->targets) return s->targets;
    s->targets = rvector_new(s->owner, 4);
    il::Record* list = s->gen->operand(1);
    if (list && list->kind == il::kind::kBtl) {
        auto* btl = static_cast<il::Btl*>(list);
        if (btl->default_target) ra_vector_append_object(s->targets, rproc_rblock(s->proc, btl->default_target));
        for (int i = 0; i < btl->count; ++i)
            if (btl->targets()[i]) ra_vector_append_object(s->targets, rproc_rblock(s->proc, btl->targets()[i]));
    } else if (s->kind == stmt_kind::kJump) {
        // A jump to a computed place may reach every block but the first.
        for (il::Oud* b = s->proc->unit->first_block; b; b = static_cast<il::Oud*>(b->link))
            if (b != s->proc->unit->first_block) ra_vector_append_object(s->targets, rproc_rblock(s->proc, b));
    }
    return s->targets;
}

// A call that branches on its result (alternate returns) to a target list.
static bool branching_call(const rstatement* s) {
    const il::Record* result = s->kind == stmt_kind::kCall ? const_cast<il::Gen*>(s->gen)->operand(1) : nullptr;
    return result && result->kind == il::kind::kBtl;
}

void rstatement_analyse_operands(rstatement* s) {
    il::Gen* g = s->gen;
    const int reg_class = s->proc->reg_class;
    s->def_count = 0;
    s->use_count = 0;
    for (RaSlot& d : s->defs) d = slot(0, -1, 0);
    for (auto& u : s->uses) u[0] = u[1] = slot(0, -1, 0);
    for (RaSlot& f : s->fixed) f = slot(0, -1, 0);
    if (g->opcode < 0 || !g->extra || rstatement_is_marker(s)) return;
    // A return's value is its first operand, a use; a return without one
    // has no slots.
    const bool is_return = g->opcode == opc::kReturn;
    if (is_return && !g->operands()[0]) return;
    // A push and a jump read their first operand as well.
    const bool first_read = is_return || g->opcode == opc::kPush || g->opcode == opc::kJmp;
    const int n = il::operand_count(g->opcode);
    s->def_count = first_read ? 0 : 1;
    s->use_count = n < kMaxUseOperands ? n : kMaxUseOperands;
    for (int i = 1; i <= s->use_count; ++i) {
        il::Record* r = g->operand(i);
        if (!r) continue;
        const int primary = primary_register(g, i), secondary = secondary_register(g, i);
        auto fill = [&](int part, const il::Record* value, int reg) {
            if (!in_class(value, reg_class)) return;
            if (i == 1 && s->def_count)
                s->defs[part] = slot(slot_kind::kRegister, reg, value->type);
            else
                s->uses[i - 1][part] = slot(slot_kind::kRegister, reg, value->type);
        };
        if (r->kind == il::kind::kCtd) {
            auto* pair = static_cast<il::Ctd*>(r);
            fill(0, pair->first, primary);
            fill(1, pair->second, secondary);
        } else if (is_register_record(r)) {
            fill(0, r, primary);
        } else if (is_storage_reference(r) && reg_class == kIntegerClass) {
            auto allocatable = [&](int reg) { return reg != 4 && reg != 5 && !(reg == 3 && s->proc->reserved_ebx); };
            if (lgs_base(r) && allocatable(primary)) s->uses[i - 1][0] = slot(slot_kind::kAddress, primary, il::type::kI4);
            if (is_register_record(lgs_index(r)) && allocatable(secondary))
                s->uses[i - 1][1] = slot(slot_kind::kAddress, secondary, il::type::kI4);
        }
    }
    // A conditional move keeps its result's old value when the condition
    // fails: the result is read too.
    if (il::is_conditional_move(g->opcode) && s->def_count && s->defs[0].kind) s->uses[0][0] = s->defs[0];
    // A store to a narrower place (a folded conversion among them) writes
    // the low part of its source register: the source is a partial access.
    RaSlot& source = s->uses[1][0];
    if (source.kind == slot_kind::kRegister && g->operand(1)) {
        int narrow = -1;
        if (g->opcode == opc::kStore || g->opcode == opc::kStorei) narrow = g->operand(1)->type;
        else if (g->opcode == opc::kConv && s->defs[0].kind && s->proc->first_memory > 0 &&
                 s->defs[0].reg >= s->proc->first_memory)
            narrow = s->defs[0].type;
        if (narrow >= 0 && slot_width(slot(0, -1, narrow)) < slot_width(source))
            source.type = static_cast<std::uint8_t>(narrow);
    }
    for (int k = 0; k < 4; ++k) {
        int reg = gen_fixed_register(g, k);
        if (reg >= 0) s->fixed[k] = slot(slot_kind::kRegister, reg, 0);
    }
}

RaVariables rstatement_defined_variables(rstatement* s) {
    VariableList list{s->proc, {}};
    const int reg_class = s->proc->reg_class;
    for (int k = 0; k < 2 && s->def_count; ++k)
        if (s->defs[k].kind) list.add(s->defs[k].reg);
    const int op = s->gen->opcode;
    if (reg_class == kIntegerClass) {
        if (op == opc::kCall) {
            switch (s->gen->type) {
            case il::type::kI1: case il::type::kI2: case il::type::kI4:
            case il::type::kU1: case il::type::kU2: case il::type::kU4: list.add(0); break;
            case il::type::kI8: case il::type::kU8: list.add(0), list.add(2); break;
            default: break;
            }
        } else if (op == opc::kEntry) {
            list.add(5);  // ebp; esp has no variable
        } else if (op == opc::kCdq) {
            list.add(2);
        } else if (op == opc::kCset || op == opc::kCscan) {
            list.add(1), list.add(7);
        } else if (op == opc::kCmove || op == opc::kCcmp) {
            list.add(1), list.add(6), list.add(7);
        }
    }
    return list.out;
}

RaVariables rstatement_used_variables(rstatement* s) {
    VariableList list{s->proc, {}};
    for (int i = 0; i < s->use_count; ++i)
        for (int k = 0; k < 2; ++k)
            if (s->uses[i][k].kind) list.add(s->uses[i][k].reg);
    if (s->proc->reg_class == kIntegerClass && counts_in_ecx(s->gen)) list.add(1);
    return list.out;
}

RaVariables rstatement_dead_variables(rstatement* s) {
    VariableList list{s->proc, {}};
    if (s->gen->opcode == opc::kCall) {
        if (s->proc->reg_class == kFloatingClass) {
            for (int r = 16; r <= 23; ++r) list.add(r);
        } else if (rstatement_call_crossing(s) == 3) {
            for (int r : {0, 1, 2, 3, 6, 7, 5}) list.add(r);
        } else {
            switch (s->gen->type) {
            case il::type::kI1: case il::type::kI2: case il::type::kI4:
            case il::type::kU1: case il::type::kU2: case il::type::kU4: list.add(1), list.add(2); break;
            case il::type::kI8: case il::type::kU8: list.add(1); break;
            default: list.add(0), list.add(1), list.add(2); break;
            }
        }
    }
    for (const RaSlot& f : s->fixed)
        if (f.kind && class_register(f.reg, s->proc->reg_class)) list.add(f.reg);
    return list.out;
}

ra_vector* rstatement_defined(rstatement* s) { return as_vector(s, rstatement_defined_variables(s)); }
ra_vector* rstatement_used(rstatement* s) { return as_vector(s, rstatement_used_variables(s)); }
ra_vector* rstatement_dead(rstatement* s) { return as_vector(s, rstatement_dead_variables(s)); }

bool rstatement_has_implicit_registers(const rstatement* s) {
    switch (s->gen->opcode) {
    case opc::kCall: case opc::kEntry: case opc::kCset: case opc::kCmove:
    case opc::kCcmp: case opc::kCscan: case opc::kCdq: return true;
    default: return false;
    }
}

// The IL marks no callee as preserving no register, so every call
// preserves the callee-saved registers.
int rstatement_call_crossing(const rstatement*) { return 1; }

void rstatement_remove(rstatement* s, const char* reason) {
    if (rah_switches().trace_level) rah_trace("remove instruction (%s) %p(%d)\n", reason, static_cast<void*>(s), s->index);
    delete_gen(s->gen);
    s->def_count = s->use_count = 0;
    for (RaSlot& d : s->defs) d = slot(0, -1, 0);
    for (auto& u : s->uses) u[0] = u[1] = slot(0, -1, 0);
    for (RaSlot& f : s->fixed) f = slot(0, -1, 0);
    s->kind = stmt_kind::kOther;
}

// ---- the procedure's statements and variables ------------------------------------------

rproc* rproc_new(RaContext* context, il::Pud* unit, int reg_class) {
    auto* p = ra_make<rproc>(context, rproc_class);
    p->unit = unit;
    p->reg_class = reg_class;
    p->rblocks = ra_iihashtable_new(context, 123);
    p->statements = rvector_new(context, 64);
    p->variables = rvector_new(context, 64);
    p->spill_slots = ra_vector_new(context, 256);
    p->table = RaVariableTable{
        p,
        [](void* owner, int n) -> RaObject* { return rproc_lookup_variable(static_cast<rproc*>(owner), n); },
        [](const RaObject* v) { return static_cast<const rvar*>(v)->number; },
        [](void* owner) { return static_cast<rproc*>(owner)->next_free; },
        nullptr,
    };
    return p;
}

rblock* rproc_rblock(rproc* p, il::Oud* oud) {
    if (auto* b = reinterpret_cast<rblock*>(ra_iihashtable_get(p->rblocks, oud->label_id))) return b;
    auto* b = ra_make<rblock>(p->owner, rblock_class);
    b->oud = oud;
    b->proc = p;
    ra_iihashtable_put(p->rblocks, oud->label_id, reinterpret_cast<RaWord>(b));
    return b;
}

void rproc_make_statements(rproc* p) {
    ra_vector_clear(p->statements);
    int index = 0, blocks = 0;
    for (il::Oud* oud = p->unit->first_block; oud; oud = static_cast<il::Oud*>(oud->link)) {
        ++blocks;
        il::Gen* begin = oud->begin_marker();
        rstatement* head = rstatement_new(p->owner, p, begin, index++);
        head->kind = stmt_kind::kHead;
        head->label = rproc_rblock(p, oud);
        head->label->head = head;
        ra_vector_append_object(p->statements, head);
        for (il::Record* r = begin->link; r && r != oud->end; r = r->link) {
            auto* g = static_cast<il::Gen*>(r);
            if (g->opcode == opc::kSid || g->opcode == opc::kEfu) continue;
            rstatement* s = rstatement_new(p->owner, p, g, index++);
            rstatement_classify(s, p->reg_class);
            if (g->opcode == opc::kEntry) s->label = head->label;
            ra_vector_append_object(p->statements, s);
        }
    }
    p->statement_count = index;
    p->block_count = blocks;
}

rvar* rproc_lookup_variable(const rproc* p, int number) {
    if (number < 0 || number == 4 || static_cast<std::uint32_t>(number) >= ra_vector_size(p->variables)) return nullptr;
    return ra_vector_at<rvar>(p->variables, static_cast<std::uint32_t>(number));
}

rvar* rproc_variable(rproc* p, int number) {
    if (number < 0 || number == 4) return nullptr;
    if (rvar* v = rproc_lookup_variable(p, number)) return v;
    auto* v = ra_make<rvar>(p->owner, rvar_class);
    v->number = number;
    v->exists = 1;
    v->candidate = 1;
    if (number >= p->next_free) p->next_free = number + 1;
    v->info = rvarinfo_new(p->owner, p);
    ra_vector_set(p->variables, static_cast<std::uint32_t>(number), reinterpret_cast<RaWord>(v));
    return v;
}

void rproc_variable_table(rproc* p) {
    ra_vector_clear(p->variables);
    const int first = p->reg_class == kIntegerClass ? 0 : 16, last = p->reg_class == kIntegerClass ? 7 : 23;
    for (int r = first; r <= last; ++r)
        if (rvar* v = rproc_variable(p, r)) v->location = rlocation_new(p->owner, location_kind::kRegister, r);
    for (std::uint32_t i = 0; i < ra_vector_size(p->statements); ++i) {
        auto* s = ra_vector_at<rstatement>(p->statements, i);
        auto mark = [&](const RaSlot& sl, bool register_operand) {
            if (!sl.kind) return;
            rvar* v = rproc_variable(p, sl.reg);
            if (!v || !register_operand) return;
            int w = slot_width(sl);
            v->partial |= w == 1 ? 1 : w == 2 ? 2 : 0;
        };
        for (int k = 0; k < 2 && s->def_count; ++k) mark(s->defs[k], true);
        for (int j = 0; j < s->use_count; ++j)
            for (int k = 0; k < 2; ++k) mark(s->uses[j][k], s->uses[j][k].kind == slot_kind::kRegister);
        for (const RaSlot& f : s->fixed) mark(f, false);
    }
}

rliverange* rliverange_new(RaContext* context, rbasicblock* block, std::uint32_t bits, const RaVariableTable* table) {
    auto* r = ra_make<rliverange>(context, rliverange_class);
    r->block = block;
    r->live_in = rvarset_new(context, bits, table);
    r->live_out = rvarset_new(context, bits, table);
    r->def = rvarset_new(context, bits, table);
    r->use = rvarset_new(context, bits, table);
    r->dead = rvarset_new(context, bits, table);
    return r;
}

void rliverange_destroy(RaObject* self) {
    auto* r = static_cast<rliverange*>(self);
    for (rvarset* s : {r->live_in, r->live_out, r->def, r->use, r->dead})
        if (s) ra_destroy(s);
}

// ---- blocks and edges ---------------------------------------------------------------------

rbasicblock* rbasicblock_new(RaContext* context, int number, rproc* p) {
    (void)p;
    auto* b = ra_make<rbasicblock>(context, rbasicblock_class);
    b->number = number;
    b->succ = ra_vector_new(context, 8);
    b->pred = ra_vector_new(context, 8);
    b->range = rstatements_new(context);
    return b;
}

ra_vector_enumeration* rbasicblock_get_succ(rbasicblock* b) {
    if (rah_switches().trace_routines) rah_trace("trace: %s\n", "rbasicblock_get_succ");
    return ra_vector_enumerate(b->succ);
}

rstatements* rbasicblock_statements(rbasicblock* b, bool forward) {
    rstatements* e = rstatements_new(b->owner);
    rstatements_start(e, b->range->vector, b->range->first, b->range->last, forward);
    return e;
}

namespace {

void add_edge(rbasicblock* from, rbasicblock* to) {
    if (!from || !to) return;
    const auto t = reinterpret_cast<RaWord>(to);
    for (std::uint32_t i = 0; i < from->succ->count; ++i)
        if (ra_vector_get(from->succ, i) == t) return;
    ra_vector_append(from->succ, t);
    ra_vector_append_object(to->pred, from);
}

rbasicblock* block_of_label(const rblock* b) { return b && b->head ? b->head->block : nullptr; }

void build_blocks(rcfg* g) {
    rproc* p = g->proc;
    const std::uint32_t n = ra_vector_size(p->statements);
    for (std::uint32_t i = 0; i < n; ++i) rproc_statement(p, static_cast<int>(i))->leader = 0;
    if (n) rproc_statement(p, 0)->leader = 1;
    for (std::uint32_t i = 0; i < n; ++i) {
        rstatement* s = rproc_statement(p, static_cast<int>(i));
        auto lead_next = [&] {
            if (i + 1 < n) rproc_statement(p, static_cast<int>(i + 1))->leader = 1;
        };
        if ((s->kind == stmt_kind::kGoto || s->kind == stmt_kind::kBranch) && s->target && s->target->head)
            s->target->head->leader = 1;
        if (s->kind == stmt_kind::kJump || branching_call(s)) {
            rvector* t = jump_targets(s);
            for (std::uint32_t k = 0; k < t->count; ++k)
                if (rblock* b = ra_vector_at<rblock>(t, k); b->head) b->head->leader = 1;
        }
        if (s->kind == stmt_kind::kBranch || s->kind == stmt_kind::kGoto || s->kind == stmt_kind::kJump ||
            s->kind == stmt_kind::kReturn || branching_call(s))
            lead_next();
    }
    rbasicblock* current = nullptr;
    for (std::uint32_t i = 0; i < n; ++i) {
        rstatement* s = rproc_statement(p, static_cast<int>(i));
        if (s->leader || !current) {
            if (current) current->range->last = static_cast<int>(i) - 1;
            current = rbasicblock_new(g->owner, static_cast<int>(ra_vector_size(g->blocks)), p);
            rstatements_start(current->range, p->statements, static_cast<int>(i), static_cast<int>(i), true);
            ra_vector_append_object(g->blocks, current);
            if (s->kind == stmt_kind::kHead) {
                current->label = s->label;
                current->depth = region_depth(s->label->oud);
            }
        }
        s->block = current;
        if (s->gen->opcode == opc::kEntry) current->flags |= block_flag::kEntry;
        if (s->kind == stmt_kind::kReturn && !(current->flags & block_flag::kReturn)) {
            current->flags |= block_flag::kReturn;
            ra_vector_append_object(g->exits, current);
        }
    }
    if (current) current->range->last = static_cast<int>(n) - 1;
    if (ra_vector_size(g->blocks) > 1) ra_vector_append(g->entries, ra_vector_get(g->blocks, 1));
    for (il::Sed* e = p->unit->entries; e; e = static_cast<il::Sed*>(e->link))
        if (e->block) {
            rbasicblock* b = block_of_label(rproc_rblock(p, e->block));
            if (b && !ra_vector_contains(g->entries, b)) ra_vector_append_object(g->entries, b);
        }
}

}  // namespace

void rcfg_build_edges(rcfg* g) {
    rproc* p = g->proc;
    g->entry = rbasicblock_new(g->owner, 0, p);
    g->entry->flags |= block_flag::kSynthetic;
    ra_vector_append_object(g->blocks, g->entry);
    build_blocks(g);
    rbasicblock* open = nullptr;
    for (std::uint32_t i = 0; i < ra_vector_size(p->statements); ++i) {
        rstatement* s = rproc_statement(p, static_cast<int>(i));
        if (open != s->block) {
            if (open) add_edge(open, s->block);
            open = s->block;
        }
        switch (s->kind) {
        case stmt_kind::kGoto:
            if (s->target) add_edge(s->block, block_of_label(s->target));
            open = nullptr;
            break;
        case stmt_kind::kBranch:
            if (s->target) add_edge(s->block, block_of_label(s->target));
            break;
        case stmt_kind::kJump: {
            rvector* t = jump_targets(s);
            for (std::uint32_t k = 0; k < t->count; ++k) add_edge(s->block, block_of_label(ra_vector_at<rblock>(t, k)));
            open = nullptr;
            break;
        }
        case stmt_kind::kReturn: open = nullptr; break;
        case stmt_kind::kCall:
            if (branching_call(s)) {
                rvector* t = jump_targets(s);
                for (std::uint32_t k = 0; k < t->count; ++k)
                    add_edge(s->block, block_of_label(ra_vector_at<rblock>(t, k)));
            }
            break;
        default: break;
        }
    }
    for (std::uint32_t i = 0; i < ra_vector_size(g->entries); ++i)
        add_edge(g->entry, ra_vector_at<rbasicblock>(g->entries, i));
}

rcfg* rcfg_new(RaContext* context, rproc* proc, int mode, regalloc* ra) {
    if (mode != 1) {
        std::fprintf(il::error_stream(), "rcfg_new: unknown mode %d\n", mode);
        std::abort();
    }
    auto* g = ra_make<rcfg>(context, rcfg_class);
    g->proc = proc;
    g->temp = context;
    g->blocks = rvector_new(context, static_cast<std::uint32_t>(proc->block_count + 1));
    g->entries = ra_vector_new(context, 3);
    g->exits = ra_vector_new(context, 3);
    if (ra) ra->cfg = g;
    rcfg_build_edges(g);
    return g;
}

void rcfg_find_control(rcfg* g, rbasicblock* start, ra_stack* stack) {
    if (rah_switches().trace_routines) rah_trace("trace: %s\n", "rcfg_find_control");
    (void)g;
    // Depth first over the successors in order; a block goes on the stack
    // after all of its unvisited successors.
    std::vector<std::pair<rbasicblock*, std::uint32_t>> path;
    start->flags |= block_flag::kVisited;
    path.emplace_back(start, 0);
    while (!path.empty()) {
        auto& [b, next] = path.back();
        if (next < b->succ->count) {
            auto* s = ra_vector_at<rbasicblock>(b->succ, next++);
            if (!(s->flags & block_flag::kVisited)) {
                s->flags |= block_flag::kVisited;
                path.emplace_back(s, 0);
            }
            continue;
        }
        ra_stack_push(stack, reinterpret_cast<RaWord>(b));
        path.pop_back();
    }
}

void rcfg_order_blocks(rcfg* g) {
    for (std::uint32_t i = 0; i < ra_vector_size(g->blocks); ++i)
        ra_vector_at<rbasicblock>(g->blocks, i)->flags &= ~block_flag::kVisited;
    g->order = ra_stack_new(g->owner, 123);
    rcfg_find_control(g, g->entry, g->order);
}

// ---- usage tables ------------------------------------------------------------------------

void rcfg_alloc_usage_tables(rproc* p, rcfg* g, bool block_counts) {
    for (std::uint32_t i = 0; i < ra_vector_size(p->statements); ++i) rstatement_analyse_operands(rproc_statement(p, static_cast<int>(i)));
    const std::uint32_t vars = variable_bits(p);
    for (std::uint32_t i = 0; i < ra_vector_size(p->statements); ++i) {
        rstatement* s = rproc_statement(p, static_cast<int>(i));
        s->counted = !rstatement_is_marker(s);
    }
    p->var_usage = ra_array_new(p->owner, RaArrayKind::kUShort, vars);
    p->stmt_count = ra_array_new(p->owner, RaArrayKind::kUShort, static_cast<std::uint32_t>(p->statement_count));
    for (std::uint32_t i = 0; block_counts && i < ra_vector_size(g->blocks); ++i)
        ra_vector_at<rbasicblock>(g->blocks, i)->counts = ra_array_new(p->owner, RaArrayKind::kInt, 2 * vars);
}

void rcfg_clear_usage_tables(rproc* p) {
    if (p->var_usage) ra_array_fill<std::uint16_t>(p->var_usage, 0, 0, p->var_usage->length);
    if (p->stmt_count) ra_array_fill<std::uint16_t>(p->stmt_count, 0, 0, p->stmt_count->length);
}

void rcfg_compute_regusage(rproc* p, rcfg* g) {
    (void)g;
    auto* words = ra_array_elements<std::uint16_t>(p->var_usage);
    // The numbers of the tables' making; a statement's distinct variables
    // defined or used are marked in seen, then unmarked.
    const std::uint32_t vars = p->var_usage->length;
    std::vector<std::uint8_t> seen(vars);
    for (std::uint32_t i = 0; i < ra_vector_size(p->statements); ++i) {
        rstatement* s = rproc_statement(p, static_cast<int>(i));
        if (s->index < 0 || rstatement_is_marker(s) || !s->counted) continue;
        int* counts = s->block && s->block->counts ? ra_array_elements<int>(s->block->counts) : nullptr;
        int n = 0;
        auto visit = [&](const RaVariables& list, std::uint8_t bit) {
            for (rvar* v : list) {
                if (static_cast<std::uint32_t>(v->number) >= vars) continue;
                if (bit != 4 && !seen[v->number]) seen[v->number] = 1, ++n;
                if (bit == 1) {
                    words[v->number] |= usage_bit::kDefined;
                    if (counts) ++counts[v->number];
                    if (s->kind == stmt_kind::kMove)
                        words[v->number] |= (words[v->number] & usage_bit::kMoveDefinedOnce) ? usage_bit::kMoveDefinedMore
                                                                                          : usage_bit::kMoveDefinedOnce;
                } else if (bit == 2) {
                    words[v->number] |= usage_bit::kUsed;
                    if (counts) ++counts[vars + static_cast<std::uint32_t>(v->number)];
                }
            }
        };
        const RaVariables used = rstatement_used_variables(s), defined = rstatement_defined_variables(s);
        visit(used, 2);
        visit(defined, 1);
        visit(rstatement_dead_variables(s), 4);
        for (const RaVariables* list : {&used, &defined})
            for (rvar* v : *list)
                if (const auto number = static_cast<std::uint32_t>(v->number); number < vars) seen[number] = 0;
        ra_array_elements<std::uint16_t>(p->stmt_count)[s->index] = static_cast<std::uint16_t>(n);
    }
}

void rcfg_compute_def_use(rcfg* g) {
    rproc* p = g->proc;
    for (std::uint32_t b = 0; b < ra_vector_size(g->blocks); ++b) {
        auto* block = ra_vector_at<rbasicblock>(g->blocks, b);
        rliverange* l = block->live;
        if (block->flags & block_flag::kSynthetic) continue;
        for (int i = block->range->first; i <= block->range->last && i >= 0; ++i) {
            rstatement* s = rproc_statement(p, i);
            if (rstatement_is_marker(s)) continue;
            for (rvar* v : rstatement_used_variables(s))
                if (!rvarset_contains(l->def, v)) rvarset_add(l->use, v);
            for (rvar* v : rstatement_defined_variables(s))
                if (!rvarset_contains(l->use, v)) rvarset_add(l->def, v);
            for (rvar* v : rstatement_dead_variables(s))
                if (!rvarset_contains(l->use, v)) rvarset_add(l->dead, v);
        }
    }
}

namespace {

// Gives each variable live into the procedure a definition at the entry.
void define_at_entry(rcfg* g, regalloc* ra, rvarset* live) {
    rproc* p = g->proc;
    for (RaObject* e = rvarset_enumerate(live); ra_has_more(e);) {
        auto* v = reinterpret_cast<rvar*>(ra_next(e));
        if (rah_switches().trace_level) rah_trace("rcfg: live range inconsistency %d\n", v->number);
        for (std::uint32_t k = 0; k < g->entry->succ->count; ++k) {
            auto* b = ra_vector_at<rbasicblock>(g->entry->succ, k);
            rstatement* first = rproc_statement(p, b->range->first);
            il::Record* value = p->reg_class == kFloatingClass
                                    ? static_cast<il::Record*>(il::new_vtd(il::type::kR8, p->unit))
                                    : static_cast<il::Record*>(il::new_std(il::type::kU4));
            il::Gen* noopt = il::new_gen(opc::kNoopt, value->type, first->gen, value);
            if (!noopt->extra)
                noopt->extra = il::new_perm_record<il::Hdi>(il::kind::kHdi, sizeof(std::uint32_t) * il::operand_count(opc::kNoopt));
            set_registers(noopt, 1, v->number, -1);
            for (int f = 0; f < 4; ++f) set_gen_fixed_register(noopt, f, -1);
        }
    }
    if (ra) {
        ra->retry_reasons |= retry_reason::kLiveRange;
        if (ra->iteration != 0) {
            std::fputs("internal error ", il::error_stream());
            std::fprintf(il::error_stream(), "rah: internal error: live range inconsistency: %s\n",
                         name_of_class(p->reg_class));
            std::abort();
        }
        ra->forced_retry = 1;
    }
}

}  // namespace

int rcfg_compute_liveness(rcfg* g, regalloc* ra) {
    rproc* p = g->proc;
    const std::uint32_t bits = variable_bits(p);
    for (std::uint32_t b = 0; b < ra_vector_size(g->blocks); ++b) {
        auto* block = ra_vector_at<rbasicblock>(g->blocks, b);
        block->live = rliverange_new(g->owner, block, bits, &p->table);
        block->flags |= block_flag::kLiveMade;
    }
    if (!p->var_usage) rcfg_alloc_usage_tables(p, g);
    rcfg_compute_regusage(p, g);
    auto* words = ra_array_elements<std::uint16_t>(p->var_usage);
    for (std::uint32_t n = 0; n < 40 && n < p->var_usage->length; ++n)
        if (words[n] && hard_register_of_class(static_cast<int>(n), p->reg_class)) words[n] |= usage_bit::kHardRegister;
    rcfg_compute_def_use(g);
    if (!g->order) rcfg_order_blocks(g);
    // Each block's sets keep their words: the live-out set is made again in
    // place, the live-in set in a spare set that then takes its place. A pass
    // looks again only at the blocks a successor of which gained live-in
    // members (the sets grow to the same least solution in any order).
    rvarset* spare = rvarset_new(g->owner, bits, &p->table);
    std::vector<char> pending(ra_vector_size(g->blocks), 1);
    for (bool changed = true; changed;) {
        changed = false;
        for (std::uint32_t i = 0; i < ra_stack_size(g->order); ++i) {
            auto* b = reinterpret_cast<rbasicblock*>(ra_stack_get(g->order, i));
            if (!pending[static_cast<std::size_t>(b->number)]) continue;
            pending[static_cast<std::size_t>(b->number)] = 0;
            rliverange* l = b->live;
            rvarset* out = l->live_out;
            rvarset_clear(out);
            for (std::uint32_t k = 0; k < b->succ->count; ++k)
                rvarset_union(out, ra_vector_at<rbasicblock>(b->succ, k)->live->live_in);
            rvarset* in = spare;
            ra_array_copy(out->words, 0, in->words, 0, ra_bitset_words(out));
            ra_bitset_and_not(in, l->def);
            ra_bitset_and_not(in, l->dead);
            rvarset_union(in, l->use);
            if (!ra_equals(in, l->live_in)) {
                changed = true;
                for (std::uint32_t k = 0; k < b->pred->count; ++k)
                    pending[static_cast<std::size_t>(ra_vector_at<rbasicblock>(b->pred, k)->number)] = 1;
            }
            spare = l->live_in;
            l->live_in = in;
        }
    }
    ra_destroy(spare);
    if (rah_switches().trace_level) rah_trace("after compute liverange\n");
    rvarset* entry_live = g->entry->live->live_in;
    if (rvarset_is_empty(entry_live)) return 1;
    if (rah_switches().trace_level) rah_trace("rcfg: live range inconsistency: %s\n", name_of_class(p->reg_class));
    define_at_entry(g, ra, entry_live);
    return 0;
}

void rcfg_estimate_var_cost(rcfg* g, regalloc* ra) {
    (void)ra;
    if (rah_switches().trace_routines) rah_trace("trace: %s\n", "rcfg_estimate_var_cost");
    rproc* p = g->proc;
    ra_bitset* met = ra_bitset_new(g->owner, variable_bits(p));
    for (std::uint32_t b = 0; b < ra_vector_size(g->blocks); ++b) {
        auto* block = ra_vector_at<rbasicblock>(g->blocks, b);
        if (block->flags & block_flag::kSynthetic) continue;
        const double weight = std::pow(10.0, block->depth);
        for (int i = block->range->first; i <= block->range->last && i >= 0; ++i) {
            rstatement* s = rproc_statement(p, i);
            int reuse = -1;
            if (s->def_count && s->defs[0].kind == slot_kind::kRegister) {
                const int d = s->defs[0].reg;
                if (p->reg_class == kFloatingClass || s->use_count != 3) {
                    if (s->use_count == 2 && s->uses[1][0].kind && s->uses[1][0].reg == d) reuse = d;
                } else if (s->uses[1][0].kind == slot_kind::kRegister) {
                    bool second = s->uses[1][0].reg == d;
                    bool third = s->uses[2][0].kind && s->uses[2][0].reg == d;
                    if (second != third) reuse = d;
                }
            }
            auto add = [&](const RaSlot& sl) {
                if (!sl.kind) return;
                rvar* v = rproc_lookup_variable(p, sl.reg);
                if (!v) return;
                if (!ra_bitset_test(met, static_cast<std::uint32_t>(v->number))) {
                    ra_bitset_set(met, static_cast<std::uint32_t>(v->number));
                    v->cost = 0.0;
                }
                v->cost += weight + (sl.kind == slot_kind::kAddress ? 3.0 : sl.reg == reuse ? 1.0 : 2.0);
            };
            for (int k = 0; k < 2 && s->def_count; ++k) add(s->defs[k]);
            for (int j = 0; j < s->use_count; ++j)
                for (int k = 0; k < 2; ++k) add(s->uses[j][k]);
        }
    }
}

}  // namespace rzq::back::ra::newra
