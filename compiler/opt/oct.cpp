// Optimization-control tables: a unit's table starts from its options and
// takes its whole-unit specifiers in order; a loop's table starts as a copy
// of the enclosing loop's (or the unit's) and takes the loop's own
// specifiers; the regions of a loop without specifiers share the enclosing
// table.
#include "opt/oct.h"

#include <cstdio>

#include "driver/base/option_block.h"
#include "front/const/temporaries.h"
#include "front/scan/ocl_records.h"
#include "front/scan/statement_items.h"
#include "il/il_dump.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/gen_utils.h"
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

// The loop table of the unit whose loop the block heads.
const Oct* loop_table_headed_by(const il::Pud* unit, const il::Oud* header) {
    const Oct* u = unit ? table_of(unit->control_table) : nullptr;
    for (const Oct* t = u ? u->next_loop : nullptr; header && t; t = t->next_loop)
        if (t->header == header) return t;
    return nullptr;
}

// The table that decides for a region: its own, the table of the loop its
// first block heads, an enclosing region's, then the unit's.
const Oct* deciding_table(const il::Pud* unit, const il::Record* region) {
    if (region && region->kind == il::kind::kScr)
        for (auto* s = static_cast<const il::Scr*>(region); s; s = s->parent) {
            if (const Oct* t = table_of(s->oct)) return t;
            if (s->parent)
                if (const Oct* t = loop_table_headed_by(unit, s->first_member)) return t;
        }
    return unit ? table_of(unit->control_table) : nullptr;
}

// Specifiers that a loop's own line does not apply to the loop: the class
// applied to units and extension loops only, and the variable lists that
// apply to neither table.
bool applies_to_loop(int code) {
    switch (code) {
    case 0: case 7: case 9: case 10: case 34: case 95: case 96: case 138: case 175: case 176: case 177:
    case 178: case 179: case 181: case 182: case 189: case 190:
        return false;
    default:
        return !((code >= 52 && code <= 66 && code != 57) || (code >= 71 && code <= 73) ||
                 (code >= 85 && code <= 91) || (code >= 185 && code <= 188));
    }
}

// The block that heads the loop a DO statement makes: where its end
// branches back to.
const il::Oud* loop_header(const scan::StatementItem* s) {
    if (!s) return nullptr;
    if (s->code == scan::code::kDo) {
        const scan::DoControl* c = static_cast<const scan::DoItem*>(s)->control;
        return c ? c->body : nullptr;
    }
    if (s->code == scan::code::kDoWhile || s->code == scan::code::kDoUntil) {
        const scan::WhileControl* c = static_cast<const scan::WhileItem*>(s)->control;
        if (!c) return nullptr;
        return s->code == scan::code::kDoWhile ? c->loop_top : c->body;
    }
    return nullptr;
}

// The statement whose code begins the block.
const il::Record* block_statement(il::Oud* block) {
    return block && block->begin ? MP_gen_statement(block->begin_marker()) : nullptr;
}

// Whether the statement is that of the item that took the container or,
// for a FORALL, of one of the items up to its END FORALL.
bool made_by(const scan::StatementItem* taker, const il::Record* statement) {
    int depth = 0;
    for (const scan::StatementItem* i = taker; i; i = i->next) {
        if (reinterpret_cast<const il::Record*>(i->statement) == statement) return true;
        if (taker->code != scan::code::kForall) return false;
        if (i->code == scan::code::kForall) ++depth;
        else if (i->code == scan::code::kEndForall && --depth <= 0) return false;
    }
    return false;
}

// The container of the loop the region is: when a DO statement that took
// one makes the loop, or the loop is made of an array statement or a
// FORALL that took one (the outermost of its loops; the inner ones copy it).
const scan::OclContainer* container_of(const il::Pud* unit, const il::Scr* s) {
    const il::Record* statement = nullptr;
    bool statement_known = false;
    for (auto* c = static_cast<const scan::OclContainer*>(unit->ocl_containers); c; c = c->next) {
        if (!c->first || !c->statement_item) continue;
        if (loop_header(c->statement_item) == s->first_member) return c;
        if (!(c->flags & scan::kContainerStatementLoops)) continue;
        if (!statement_known) {
            statement = block_statement(s->first_member);
            statement_known = true;
        }
        if (!statement || !made_by(c->statement_item, statement)) continue;
        const Oct* parent = s->parent ? table_of(s->parent->oct) : nullptr;
        if (!parent || parent->container != c) return c;
    }
    return nullptr;
}

void print_answers(std::FILE* f, const il::Pud* unit, const il::Record* region) {
    const Oct* t = deciding_table(unit, region);
    auto* u = const_cast<il::Pud*>(unit);
    auto* r = const_cast<il::Record*>(region);
    std::fprintf(f, "eval=%d preex=%d reciprocal=%d unroll=", MP_loop_allows_eval(u, r), MP_loop_allows_preex(u, r),
                 MP_loop_allows_reciprocal(u, r));
    if (!t || !(t->words[1] & oct_bit::kUnroll)) std::fputs("no\n", f);
    else if (t->unroll_constant) std::fprintf(f, "%lld\n", static_cast<long long>(t->unroll_count));
    else std::fputs("yes\n", f);
}

// The unit's and its loops' answers, loops in region order, each with its
// nesting level and where its table comes from: its own line, an enclosing
// loop's line, or the unit.
void dump_tables(const il::Pud* unit) {
    std::FILE* f = il::get_dump_stream();
    const char* name = unit->name ? unit->name->text() : "";
    std::fprintf(f, "OCT unit %s: ", name);
    print_answers(f, unit, nullptr);
    auto* root = static_cast<il::Scr*>(unit->region_root);
    for (il::Scr* s = root ? il::next_scr_node(0, root) : nullptr; s && s != root; s = il::next_scr_node(0, s)) {
        const Oct* t = deciding_table(unit, s);
        if (!t || !t->header) std::fprintf(f, "OCT loop level %d (unit): ", s->level);
        else std::fprintf(f, "OCT loop level %d (%sline %d): ", s->level, t->header == s->first_member ? "" : "in ", t->line);
        print_answers(f, unit, s);
    }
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

Oct* make_loop_table(const Oct& enclosing, const void* items) {
    auto* t = il::new_perm_record<Oct>(kOctKind);
    *t = enclosing;
    t->link = nullptr;
    t->header = nullptr;
    t->container = nullptr;
    t->next_loop = nullptr;
    for (auto* i = static_cast<const scan::OclItem*>(items); i; i = i->next)
        if (!(i->flags & scan::kOclItemInError) && applies_to_loop(i->code)) apply(*t, *i);
    return t;
}

void OCT_build_all() {
    for (il::Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        if (effective_level(u) == 0 || !u->first_block) continue;
        Oct* unit_table = make_unit_table(u);
        u->control_table = unit_table;
        auto* root = static_cast<il::Scr*>(u->region_root);
        if (!root) continue;
        root->oct = unit_table;
        // Parents before their loops: a loop copies its parent's table.
        Oct** tail = &unit_table->next_loop;
        for (il::Scr* s = il::next_scr_node(0, root); s && s != root; s = il::next_scr_node(0, s)) {
            const Oct* enclosing = s->parent ? table_of(s->parent->oct) : nullptr;
            if (!enclosing) enclosing = unit_table;
            const scan::OclContainer* c = container_of(u, s);
            if (!c) {
                s->oct = const_cast<Oct*>(enclosing);
                continue;
            }
            Oct* t = make_loop_table(*enclosing, c->first);
            t->header = s->first_member;
            t->container = c;
            t->line = c->line ? c->line->line : 0;
            *tail = t;
            tail = &t->next_loop;
            s->oct = t;
        }
        if (mpa_switches().mpa_sysdbg_mask & kOctDumpBit) dump_tables(u);
    }
}

void MP_oct_move_loop_head(il::Pud* unit, il::Scr* region, il::Oud* head) {
    Oct* u = unit && unit->control_table && unit->control_table->kind == kOctKind
                 ? static_cast<Oct*>(unit->control_table)
                 : nullptr;
    if (!u || !region || !head) return;
    for (Oct* t = u->next_loop; t; t = t->next_loop)
        if (t->header == region->first_member) {
            t->header = head;
            return;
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

std::int64_t MP_loop_unroll_request(il::Pud* unit, il::Record* region) {
    if (const Oct* t = deciding_table(unit, region)) {
        if (!(t->words[1] & oct_bit::kUnroll)) return -1;
        return t->unroll_constant && t->unroll_count > 0 ? t->unroll_count : 0;
    }
    return mp_unit_options(unit).unroll ? 0 : -1;
}

int MP_loop_allows_preex(il::Pud* unit, il::Record* region) {
    if (const Oct* t = deciding_table(unit, region)) return (t->words[0] & oct_bit::kPreex) ? 1 : 0;
    return mp_unit_options(unit).preex ? 1 : 0;
}

}  // namespace rzq::opt
