// Element references by coordinate id, the enumeration of <f,g> pairs and
// the two debug dumps.
#include <cstdio>
#include <new>

#include "front/const/symbols.h"
#include "il/il_dump.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/placeholders.h"
#include "opt/unit_state.h"
#include "opt/sfg/sfg.h"

namespace rzq::opt::sfg {

namespace {

SubscriptListReader g_subscript_reader = nullptr;

std::FILE* out() { return il::get_dump_stream() ? il::get_dump_stream() : stdout; }

[[noreturn]] void fail() { il::backend_internal_error(kSfgInternalError); }

// Storage that other names or a pointer may reach: it meets the elements
// of unknown address too.
bool aliased_var(const il::Var* v) {
    if ((v->flags & il::var_flag::kTarget) || (v->flags1 & scan::kVar1Target)) return true;
    return (v->flags & 0x10000) || (v->flags & 0x800) || ((v->flags & 0x600) && !(v->flags & 0x2000));
}

bool aggregate_or_array(const il::Record* r) {
    if (!r || r->kind != il::kind::kVar) return false;
    const auto* v = static_cast<const il::Var*>(r);
    return is_array_var(v) || v->type == il::type::kStruct || v->type == il::type::kUnion;
}

// The slot of an element's extra unknown-address entry.
int unknown_slot(const il::Record* r) {
    const SfgState& s = sfg_state();
    const il::Record* v = r;
    if (r && (r->kind == il::kind::kAxd || r->kind == il::kind::kExd)) v = static_cast<const il::Lgs*>(r)->link;
    if (r && r->kind == il::kind::kBxd && (static_cast<const il::Lgs*>(r)->flags & il::lgs_flag::kCarried)) return s.slot_count;
    if (v && v->kind == il::kind::kVar && (static_cast<const il::Var*>(v)->flag_byte & 0x01)) return s.slot_count;
    return s.slot_count - 1;
}

struct Registration {
    il::Gen* gen;
    il::Oud* block;
    il::Record* aux;
    const void* statement;
    int position;
    bool inside_call;
    bool may_modify;
};

Zelm* push_element(const Registration& reg, int slot, il::Record* element, std::uint8_t lgs, std::uint8_t r) {
    SfgState& s = sfg_state();
    auto* z = new (il::alloc_local(sizeof(Zelm))) Zelm();
    z->gen = reg.gen;
    z->oud = reg.block;
    z->element = element;
    z->aux = reg.aux;
    z->statement = reg.statement;
    z->seq2 = static_cast<std::int16_t>(++s.element_count);
    z->o = static_cast<std::uint8_t>(reg.position);
    z->r = r;
    z->lgs = lgs;
    if (reg.inside_call && reg.may_modify) {
        z->flags |= zelm_flag::kSide;
        z->r = 1;
    }
    MP_sfg_table_push(slot, z);
    return z;
}

int slot_of(const il::Record* r) {
    const int id = coordinate_id_of(r);
    if (id < 0) return -1;
    if (id > sfg_state().slot_count - 2) fail();
    return id;
}

std::uint8_t role(const Registration& reg) {
    const DflowEntry e = dflow_entry(reg.gen->opcode);
    return (e.def_mask & (1u << reg.position)) ? 1 : static_cast<std::uint8_t>(reg.position);
}

bool whole_opcode(int op) { return op == 257 || op == 258 || op == 259 || op == 320; }

void add_storage_ref(const Registration& reg, il::Lgs* l, int address_parts) {
    il::Record* base = l->base();
    const std::uint8_t r = role(reg);
    if (l->kind == il::kind::kAxd || l->kind == il::kind::kExd || (base && base->kind == il::kind::kVar)) {
        Zelm* z = push_element(reg, slot_of(l), l, lgs_role::kVar, r);
        if (!subscript_list_of(l) && !l->second && whole_opcode(reg.gen->opcode)) z->flags |= zelm_flag::kWhole;
        if (base && base->kind == il::kind::kVar && aliased_var(static_cast<il::Var*>(base)))
            push_element(reg, unknown_slot(l), l, lgs_role::kVar, r);
    } else if (base && base->kind == il::kind::kTed) {
        push_element(reg, unknown_slot(l), l, lgs_role::kVar, r);
    } else if (!base || base->kind != il::kind::kCnt) {
        fail();
    }
    if (!address_parts) return;
    struct Part {
        il::Record* operand;
        std::uint8_t lgs;
    };
    const Part parts[] = {{l->second, lgs_role::kIdx},
                          {l->kind == il::kind::kAxd ? nullptr : l->first, lgs_role::kBas},
                          {l->third, lgs_role::kLen}};
    for (const Part& p : parts)
        if (p.operand && (p.operand->kind == il::kind::kVar || p.operand->kind == il::kind::kPrg))
            push_element(reg, slot_of(p.operand), p.operand, p.lgs, 2);
}

void add_operand(const Registration& reg, il::Record* op, int address_parts, int depth);

void add_argument_list(const Registration& reg, il::Esd* list, int address_parts, int depth) {
    for (il::Esd* e = list; e && e->kind == il::kind::kEsd; e = static_cast<il::Esd*>(e->link)) {
        for (int k = 0; k < e->argument_count; ++k) {
            const il::EsdEntry& entry = e->entries()[k];
            if (entry.kind == il::esd_entry::kImmediate || !entry.operand) continue;
            Registration inner = reg;
            inner.inside_call = true;
            inner.may_modify = inner.may_modify && entry.kind == il::esd_entry::kReference &&
                               entry.bytes[0] != il::esd_use::kRead;
            add_operand(inner, entry.operand, address_parts, depth + 1);
        }
        if (!(e->flags & 0x08)) break;
    }
}

void add_operand(const Registration& reg, il::Record* op, int address_parts, int depth) {
    if (!op || depth > 16) return;
    const SfgState& s = sfg_state();
    switch (op->kind) {
        case il::kind::kBxd:
        case il::kind::kAxd:
        case il::kind::kExd:
            add_storage_ref(reg, static_cast<il::Lgs*>(op), address_parts);
            return;
        case 105:
            if (depth == 0) fail();
            return;
        case il::kind::kVar: {
            auto* v = static_cast<il::Var*>(op);
            if (s.arrays_only && !aggregate_or_array(v)) return;
            Zelm* z = push_element(reg, slot_of(v), v, lgs_role::kDirect, role(reg));
            if (is_array_var(v)) z->flags |= zelm_flag::kWhole;
            if (aliased_var(v)) push_element(reg, unknown_slot(v), v, lgs_role::kDirect, z->r);
            return;
        }
        case il::kind::kPrg:
            if (!s.arrays_only) push_element(reg, slot_of(op), op, lgs_role::kDirect, role(reg));
            return;
        case il::kind::kCtd: {
            auto* c = static_cast<il::Ctd*>(op);
            for (il::Record* m : {c->first, c->second})
                if (m && m->kind == il::kind::kPrg) add_operand(reg, m, address_parts, depth + 1);
            return;
        }
        case il::kind::kEsd:
            add_argument_list(reg, static_cast<il::Esd*>(op), address_parts, depth);
            return;
        case il::kind::kAad: {
            // A call's actual arguments: each may be modified unless it is only read.
            auto* a = static_cast<il::Aad*>(op);
            for (il::Record* list : {a->words[0], a->words[2], a->words[3]}) {
                if (list && list->kind != il::kind::kAae) add_operand(reg, list, address_parts, depth + 1);
                for (il::Record* e = list; e && e->kind == il::kind::kAae; e = e->link) {
                    auto* item = static_cast<il::Aae*>(e);
                    Registration inner = reg;
                    inner.inside_call = true;
                    inner.may_modify = reg.may_modify && item->use != 1;
                    add_operand(inner, item->value, address_parts, depth + 1);
                }
            }
            return;
        }
        default:
            return;
    }
}

}  // namespace

void set_subscript_list_reader(SubscriptListReader reader) { g_subscript_reader = reader; }

il::Sst* subscript_list_of(const il::Record* element) {
    if (!element || !il::is_lgs_kind(element->kind)) return nullptr;
    const auto* reference = static_cast<const il::Lgs*>(element);
    return g_subscript_reader ? g_subscript_reader(reference) : il::subscript_forms_of(reference);
}

Zelm** MP_sfg_new_table(int size) {
    SfgState& s = sfg_state();
    if (size < 2) fail();
    s.element_count = 0;
    s.slot_count = size;
    const std::size_t heads = static_cast<std::size_t>(size) + 2;
    s.slot_table = static_cast<Zelm**>(il::alloc_local(sizeof(Zelm*) * heads));
    for (std::size_t k = 0; k < heads; ++k) s.slot_table[k] = nullptr;
    return s.slot_table;
}

Zelm** MP_sfg_table_slot(int slot) {
    SfgState& s = sfg_state();
    if (!s.slot_table || slot < -1 || slot > s.slot_count) fail();
    return &s.slot_table[slot + 1];
}

void MP_sfg_table_push(int slot, Zelm* element) {
    Zelm** head = MP_sfg_table_slot(slot);
    element->next = *head;
    *head = element;
}

void MP_sfg_add_gen_refs(il::Gen* gen, il::Record* aux, const void* statement, il::Oud* block, int address_parts) {
    if (!gen) return;
    const bool is_call = gen->opcode == 96 || gen->opcode == 95;
    for (int p = il::operand_count(gen->opcode); p >= 1; --p) {
        if ((gen->opcode == 3 || gen->opcode == 24) && p >= 3) continue;
        il::Record* op = gen->operand(p);
        if (!op) continue;
        Registration reg{gen, block, aux, statement, p, false, is_call};
        add_operand(reg, op, address_parts, 0);
    }
}

il::Record* MP_sfg_ref_operand(const Zelm* element) {
    if (!element) return nullptr;
    if (element->flags & zelm_flag::kInd) fail();
    il::Record* e = element->element;
    if (!e) return nullptr;
    if (element->lgs == lgs_role::kVar && il::is_lgs_kind(e->kind)) return static_cast<il::Lgs*>(e)->link;
    if (e->kind == il::kind::kVar || e->kind == il::kind::kPrg) return e;
    fail();
}

// ---- pairs -------------------------------------------------------------------------

namespace {

bool writes(const Zelm* z) { return z->r == 1 && (z->lgs == lgs_role::kVar || z->lgs == lgs_role::kDirect); }

bool bxd_on_descriptor(const Zelm* z) {
    const il::Record* e = z->element;
    return e && e->kind == il::kind::kBxd && static_cast<const il::Lgs*>(e)->link &&
           static_cast<const il::Lgs*>(e)->link->kind == il::kind::kTed;
}

// A pending pair of an earlier build for the same combination.
bool reuse_pending(Zelm* f, Zelm* g) {
    SfgState& s = sfg_state();
    il::Record* base = MP_sfg_ref_operand(f);
    if (base) {
        const std::uint8_t t = base->type;
        if (t == 12 || t == 13 || t == 14 || t == 18 || t == 23) return false;
    }
    for (Sfg** link = &s.pending_pairs; *link; link = &(*link)->next) {
        Sfg* p = *link;
        if (p->f_aux != f->aux || p->g_aux != g->aux || p->f->o != f->o || p->g->o != g->o) continue;
        if (p->attribute & sfg_attr::kFromAttribute) return false;
        int last = 0;
        for (int l = 1; l <= s.levels; ++l) {
            const int v = p->values[l];
            if (!(v == dep::kPlus || v == dep::kZeroPlus || v == dep::kNone || (v >= 0 && v <= 100))) return false;
            last = v;
        }
        *link = p->next;
        if (last == dep::kNone && !s.keep_independent) return true;
        p->next = s.pairs;
        s.pairs = p;
        return true;
    }
    return false;
}

void consider_pair(Zelm* f, Zelm* g) {
    SfgState& s = sfg_state();
    const bool needed = writes(f) || writes(g) || (f->flags & zelm_flag::kSide) || (g->flags & zelm_flag::kSide);
    if (!needed) {
        if (!s.read_pairs) return;
        if (f->lgs >= lgs_role::kIdx && g->lgs >= lgs_role::kIdx) return;
    }
    if (s.slot > s.slot_count - 2 && !bxd_on_descriptor(f) && !bxd_on_descriptor(g)) return;
    Zelm* first = f;
    Zelm* second = g;
    if (g->seq1 < f->seq1 || (g->seq1 == f->seq1 && g->seq2 < f->seq2)) {
        first = g;
        second = f;
    }
    if (reuse_pending(first, second)) return;
    Zelm* saved_f = s.f;
    Zelm* saved_g = s.g;
    s.f = first;
    s.g = second;
    MP_sfg_classify_pair();
    s.f = saved_f;
    s.g = saved_g;
}

void pair_with_list(Zelm* f, Zelm* list) {
    for (Zelm* g = list; g; g = g->next)
        if (!(g->flags & zelm_flag::kInd)) consider_pair(f, g);
}

const Bvd* alias_set(const Zelm* f) {
    const il::Record* op = f->element;
    if (!op) return nullptr;
    if (op->kind == il::kind::kPrg) return nullptr;
    if (op->kind != il::kind::kVar && !il::is_lgs_kind(op->kind)) fail();
    const CurrentUnit& u = current();
    const int id = coordinate_id_of(op);
    if (!u.aliasbvd_tbl || id < 0 || id > u.bvale_num) return nullptr;
    return u.aliasbvd_tbl[id];
}

void scalar_merge(int slot) {
    SfgState& s = sfg_state();
    Zelm* first = *MP_sfg_table_slot(slot);
    while (first && (first->flags & zelm_flag::kInd)) first = first->next;
    if (!first) return;
    il::Record* v = MP_sfg_ref_operand(first);
    if (!v || v->kind != il::kind::kVar) return;
    auto involves = [&](const Sfg* p) { return MP_sfg_ref_operand(p->f) == v || MP_sfg_ref_operand(p->g) == v; };
    for (const Sfg* p = s.pairs; p; p = p->next)
        if (!(p->attribute & sfg_attr::kScalar) && involves(p)) return;
    for (Sfg* p = s.pairs; p; p = p->next)
        if ((p->attribute & sfg_attr::kScalar) && MP_sfg_ref_operand(p->f) == v && MP_sfg_ref_operand(p->g) == v) {
            p->values[s.levels] = 0;
            p->f->flags |= zelm_flag::kSimpleVar;
            p->g->flags |= zelm_flag::kSimpleVar;
        }
}

}  // namespace

il::Record* MP_sfg_build_pairs() {
    note_placeholder_call("MP_sfg_build_pairs");
    SfgState& s = sfg_state();
    if (!s.pending_pairs) s.pairs = nullptr;
    for (SfgReason*& r : s.reasons) r = nullptr;
    clear_reason();
    s.distance_variable = nullptr;
    if (s.levels < 1 || s.levels > kMaxLevels) s.levels = s.levels < 1 ? 1 : kMaxLevels;
    if (!s.slot_table) return nullptr;
    const int c = s.slot_count - 2;
    for (int slot = s.slot_count; slot >= -1; --slot) {
        s.slot = slot;
        for (Zelm* f = *MP_sfg_table_slot(slot); f; f = f->next) {
            if (f->flags & zelm_flag::kInd) continue;
            if (slot > 0 && slot <= c) {
                if (const Bvd* aliases = alias_set(f)) {
                    for (int j = slot - 1; j >= 0; --j)
                        if (j < aliases->words() * 32 && bv_test(aliases, j)) pair_with_list(f, *MP_sfg_table_slot(j));
                } else {
                    // Without an alias vector any earlier slot may overlap (each
                    // storage reference has an id of its own; only COMMON and
                    // EQUIVALENCE members have vectors).
                    for (int j = slot - 1; j >= -1; --j) pair_with_list(f, *MP_sfg_table_slot(j));
                }
            }
            // Storage a pointer may reach meets every element through a descriptor.
            if (slot == c + 1 && f->element) pair_with_list(f, *MP_sfg_table_slot(c + 2));
            pair_with_list(f, s.self_pairs ? f : f->next);
        }
        if (s.levels == 1 && slot > 0 && slot <= c) scalar_merge(slot);
    }
    return reinterpret_cast<il::Record*>(s.pairs);
}

// ---- dumps -------------------------------------------------------------------------

namespace {

const char* operand_name(const il::Record* r, char* buffer, std::size_t size) {
    if (!r) return "???#0";
    if (r->kind == il::kind::kVar) {
        const auto* v = static_cast<const il::Var*>(r);
        if (v->flags & il::var_flag::kNumbered) {
            std::snprintf(buffer, size, "GEN#%u", v->name.number);
        } else if (v->name.spelling) {
            std::snprintf(buffer, size, "%.*s", static_cast<int>(v->name.spelling->length), v->name.spelling->text());
        } else {
            std::snprintf(buffer, size, "GEN#%u", 0u);
        }
        return buffer;
    }
    const auto address = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(r));
    std::snprintf(buffer, size, r->kind == il::kind::kPrg ? "PRG#%x" : r->kind == il::kind::kTed ? "TED#%x" : "???#%x", address);
    return buffer;
}

unsigned word(const void* p) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p)); }

}  // namespace

void MP_dump_zelm() {
    const SfgState& s = sfg_state();
    std::FILE* f = out();
    std::fputs("\n*** ZELM: <f,g> element local bo ***", f);
    bool any = false;
    for (int slot = -1; s.slot_table && slot <= s.slot_count; ++slot) {
        const Zelm* head = s.slot_table[slot + 1];
        if (!head) continue;
        any = true;
        char name[64];
        std::fputs("\n\n", f);
        if (slot == s.slot_count - 2) std::fprintf(f, "*** COORDINATE = MP_bvmxn_num = %d ***\n", slot);
        int count = 0;
        for (const Zelm* z = head; z; z = z->next) ++count;
        std::fprintf(f, "*** COORDINATE = %d, ", slot);
        std::fprintf(f, "COUNT = %d", count);
        const il::Record* base = (head->flags & zelm_flag::kInd) ? head->element : MP_sfg_ref_operand(head);
        std::fprintf(f, " *** \"%s\"\n", operand_name(base, name, sizeof name));
        std::fputs(" ADDRESS   gen_tn   oud_tn  element   aux_tn   sib_tn seq1 seq2 o r lgs ATTR\n", f);
        for (const Zelm* z = head; z; z = z->next) {
            std::fprintf(f, "%8x %8x %8x %8x %8x %8x", word(z), word(z->gen), word(z->oud), word(z->element), word(z->aux),
                         word(z->statement));
            std::fprintf(f, " %4d %4d %1d %1d", z->seq1, z->seq2, z->o, z->r);
            static const char* const kinds[] = {"    ", " VAR", " IDX", " BAS", " LEN"};
            std::fputs(z->lgs <= 4 ? kinds[z->lgs] : "    ", f);
            if (z->flags & zelm_flag::kInd) std::fputs(" ind", f);
            if (z->flags & zelm_flag::kSide) std::fputs(" side", f);
            if (z->flags & zelm_flag::kWhole) std::fputs(" whole", f);
            if (z->flags & zelm_flag::kMini) std::fputs(" mini", f);
            if (z->flags & zelm_flag::kSimpleVar) std::fputs(" smplvar", f);
            std::fputc('\n', f);
        }
    }
    if (!any) std::fputs("   NONE\n", f);
}

void MP_dump_zsfg() {
    const SfgState& s = sfg_state();
    std::FILE* f = out();
    std::fputs("\n*** ZSFG: <f,g> local bo ***", f);
    const il::Scr* loop = s.loop;
    std::fprintf(f, "   dim=%d scr=%x(nest=%d", s.levels, word(loop), loop ? loop->level : 0);
    std::fputs(")", f);
    if (!s.pairs) {
        std::fputs("   NONE\n", f);
        return;
    }
    std::fputs("\n ADDRESS   f_zelm   g_zelm    f_aux    g_aux AT value\n", f);
    for (const Sfg* p = s.pairs; p; p = p->next) {
        std::fprintf(f, "%8x %8x %8x %8x %8x", word(p), word(p->f), word(p->g), word(p->f_aux), word(p->g_aux));
        const std::uint8_t a = p->attribute;
        const unsigned shown = ((a & 0x2) ? 0x80 : 0) | ((a & 0x1) ? 0x40 : 0) | ((a & 0x4) ? 0x20 : 0) |
                               ((a & 0x8) ? 0x10 : 0) | ((a & 0x10) ? 0x08 : 0);
        std::fprintf(f, " %.2x", shown);
        char buffer[8];
        for (int l = 1; l <= s.levels; ++l) std::fputs(dep_value_text(p->values[l], buffer), f);
        char fname[64], gname[64];
        std::fprintf(f, " <%s,%s>\n", operand_name(MP_sfg_ref_operand(p->f), fname, sizeof fname),
                     operand_name(MP_sfg_ref_operand(p->g), gname, sizeof gname));
    }
}

}  // namespace rzq::opt::sfg
