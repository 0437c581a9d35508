// The scan of a unit for calls to expand, the decision for each call and the
// bookkeeping of callees and requests.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "driver/base/option_block.h"
#include "front/const/constant_nodes.h"
#include "il/backend_env.h"
#include "il/front_records.h"
#include "il/memory_pool.h"
#include "il/storage_refs.h"
#include "il/walkers.h"
#include "opt/flow_graph.h"
#include "il/unit_copy.h"
#include "opt/inline/inline_expansion.h"
#include "opt/opt_messages.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;
using il::Var;

namespace {

constexpr int kCallpe = 96, kVcallpe = 352, kSid = 176;

const driver::OptionBlock* options_of(const Pud* u) {
    return static_cast<const driver::OptionBlock*>(u->option_block);
}

Gen* as_gen(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }

// The gens between a block's markers, in order.
template <class F>
void each_gen(Oud* b, F f) {
    for (Record* r = b->begin; r; r = r->link) {
        Gen* g = as_gen(r);
        if (!g) break;
        f(g);
        if (g == b->end) break;
    }
}

const char* name_text(const il::Spl* s) { return s ? s->text() : ""; }

void note_defined(Gen* g) {
    InlineState& s = inline_state();
    if (il::operand_count(g->opcode) == 0) return;
    Record* r = g->operand(1);
    if (!r) return;
    if (r->kind == il::kind::kStd) {
        r->link = g;
        s.defined.push_back(r);
    } else if (r->kind == il::kind::kCtd) {
        r->link = g;
        s.defined.push_back(r);
        auto* c = static_cast<il::Ctd*>(r);
        if (c->first && c->first->kind == il::kind::kStd) s.defined.push_back(c->first);
        if (c->second && c->second->kind == il::kind::kStd) s.defined.push_back(c->second);
    }
}

// Whether the operand tree names a CTD defined before in the scanned block.
bool uses_defined_complex(Record* r) {
    if (!r) return false;
    InlineState& s = inline_state();
    switch (r->kind) {
        case il::kind::kCtd:
            for (Record* d : s.defined)
                if (d == r) return true;
            return false;
        case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd: {
            auto* l = static_cast<il::Lgs*>(r);
            return uses_defined_complex(l->first) || uses_defined_complex(l->second) ||
                   uses_defined_complex(l->third) || (l->fourth_operand() && uses_defined_complex(l->fourth.operand));
        }
        case il::kind::kAad:
            for (Record* e = static_cast<il::Aad*>(r)->words[0]; e; e = e->link)
                if (uses_defined_complex(static_cast<il::Aae*>(e)->value)) return true;
            return false;
        case il::kind::kEsd:
            for (auto* e = static_cast<il::Esd*>(r); e; e = static_cast<il::Esd*>(e->link)) {
                for (int i = 0; i < e->argument_count; ++i)
                    if (e->entries()[i].kind != il::esd_entry::kImmediate && uses_defined_complex(e->entries()[i].operand))
                        return true;
                if (!(e->flags & 0x08)) break;
            }
            return false;
        default:
            return false;
    }
}

// The first block to scan after the block.
Oud* scan_next_block(Oud* b) { return static_cast<Oud*>(b->link); }

void pop_nesting_at(Oud* b) {
    InlineState& s = inline_state();
    while (s.nesting.size() > 1 && s.nesting.back().end_block == b) s.nesting.pop_back();
}

}  // namespace

InlineState& inline_state() {
    static InlineState s;
    return s;
}

void reset_inline_state() {
    InlineState& s = inline_state();
    s.~InlineState();
    new (&s) InlineState();
}

// ---- the scan -------------------------------------------------------------------------

InlineRequest* MP_inline_next_candidate() {
    InlineState& s = inline_state();
    while (s.block) {
        if (s.restart_block) {
            // A self call expanded: its copy is not scanned again.
            Oud* from = s.block;
            for (Oud* b = from; b && b != s.restart_block; b = scan_next_block(b)) pop_nesting_at(b);
            s.block = s.restart_block;
            s.restart_block = nullptr;
            s.gen = nullptr;
        }
        Oud* b = s.block;
        if (s.gen || (b->flags & il::kOudCallsOther)) {
            Record* start = nullptr;
            if (!s.gen) {
                b->flags &= ~il::kOudCallsOther;
                s.defined.clear();
                s.marker = nullptr;
                start = b->begin;
            } else {
                start = s.gen->link;
            }
            for (Record* r = start; r; r = r->link) {
                Gen* g = as_gen(r);
                if (!g) break;
                s.gen = g;
                note_defined(g);
                if (InlineRequest* q = MP_inline_examine_gen(b, g)) return q;
                if (g == b->end) break;
            }
        }
        s.defined.clear();
        s.gen = nullptr;
        pop_nesting_at(b);
        s.block = scan_next_block(b);
    }
    return nullptr;
}

InlineRequest* MP_inline_examine_gen(Oud* block, Gen* gen) {
    InlineState& s = inline_state();
    if (gen->opcode == kSid) {
        s.marker = gen;
        return nullptr;
    }
    if (gen->opcode == kVcallpe) {
        block->flags |= il::kOudCallsOther;
        return nullptr;
    }
    if (gen->opcode != kCallpe) return nullptr;
    Record* target = gen->operand(2);
    s.site = InlineSite{};
    s.site.call_result = gen->operand(1);
    s.site.call_args = gen->operand(3) && gen->operand(3)->kind == il::kind::kAad
                           ? static_cast<il::Aad*>(gen->operand(3))
                           : nullptr;
    if (!target) return nullptr;
    switch (target->kind) {
        case il::kind::kErd: {
            auto* e = reinterpret_cast<il::ExternalReference*>(target);
            s.site.callee_ref = target;
            // A definition the front end found: the unit itself (a call of
            // its own), or the kept body of an external procedure compiled
            // before it; any other is not at hand.
            s.site.callee = e->definition == s.unit ? static_cast<Record*>(s.unit)
                                                    : static_cast<Record*>(il::kept_unit_body(e->definition));
            s.site.callee_name = e->name;
            s.site.entry = MP_inline_find_entry(e);
            // A marked call of an ENTRY of a subroutine or module function
            // of this compile unit: a copy of the unit entered at the ENTRY.
            if (!e->definition && (gen->flags & il::gen_flag::kInlineCall))
                for (Pud* d = il::next_pud(0, nullptr); d && !s.site.entry; d = il::next_pud(0, d))
                    for (const il::Sed* x = d->entries; x && d != s.unit; x = static_cast<const il::Sed*>(x->link))
                        if (il::same_spelling(x->name, e->name) && x->block &&
                            (d->unit_kind == 4 || d->unit_kind == 5 || d->unit_kind == 8 ||
                             (d->unit_kind == 9 && il::entry_results_shared(*d)))) {
                            s.site.callee = d;
                            s.site.entry = x;
                            break;
                        }
            break;
        }
        case il::kind::kPud:
            s.site.callee = target;
            s.site.callee_name = static_cast<Pud*>(target)->name;
            break;
        case il::kind::kVar: case il::kind::kPrg:
            s.site.callee = target;
            if (target->kind == il::kind::kVar) {
                auto* v = static_cast<Var*>(target);
                if (!(v->flags & il::var_flag::kNumbered)) s.site.callee_name = v->name.spelling;
            }
            break;
        default:
            // Calls of run-time and helper routines are not candidates.
            return nullptr;
    }
    if (InlineRequest* q = MP_inline_decide(gen)) return q;
    block->flags |= il::kOudCallsOther;
    return nullptr;
}

// ---- the decision ---------------------------------------------------------------------

InlineRequest* MP_inline_new_request() {
    InlineState& s = inline_state();
    InlineCallee* c = nullptr;
    for (InlineCallee* x = s.callees; x; x = x->next) {
        if (s.site.callee ? x->callee == s.site.callee
                          : (!x->callee && il::same_spelling(x->callee_name, s.site.callee_name))) {
            c = x;
            break;
        }
    }
    if (!c) {
        c = static_cast<InlineCallee*>(il::alloc_local(sizeof(InlineCallee)));
        std::memset(static_cast<void*>(c), 0, sizeof(InlineCallee));
        c->callee = s.site.callee;
        c->callee_ref = s.site.callee_ref;
        // Named by the unit, also when first reached through an ENTRY.
        c->callee_name = s.site.entry ? static_cast<Pud*>(s.site.callee)->name : s.site.callee_name;
        c->next = s.callees;
        s.callees = c;
    }
    auto* q = static_cast<InlineRequest*>(il::alloc_local(sizeof(InlineRequest)));
    std::memset(static_cast<void*>(q), 0, sizeof(InlineRequest));
    q->owner = c;
    q->block = s.block;
    q->marker = s.marker;
    q->call = s.gen;
    q->call_args = s.site.call_args;
    q->entry = s.site.entry;
    q->next_same_callee = c->requests;
    c->requests = q;
    *s.request_tail = q;
    s.request_tail = &q->next_created;
    s.request = q;
    return q;
}

void MP_inline_report_refusal(int code, int stored, const char* step) {
    InlineState& s = inline_state();
    if (code == 8102 || code == 8103 || code == 8104 || code == 2456) {
        MP_current_statement_marker() = s.marker;
        MP_issue_opt_message_name(code, s.site.callee_name);
    }
    if (s.trace) {
        std::printf("          not expansion by ");
        std::printf("%s(pimsg==%d) ***>>> ", step, stored);
        std::printf("%s\n", name_text(s.site.callee_name));
    }
}

InlineRequest* MP_inline_decide(Gen* call) {
    InlineState& s = inline_state();
    InlineRequest* q = MP_inline_new_request();
    InlineCallee* c = q->owner;
    if (!(call->flags & il::gen_flag::kInlineCall)) {
        if (s.trace)
            std::printf("          not expansion(LGH_inline_attr==off) ***>>> %s lgh:%08x\n",
                        name_text(s.site.callee_name), static_cast<unsigned>(call->flags));
        q->flags |= kRequestRefused;
        return nullptr;
    }
    if (c->flags & kCalleeVerdict) {
        if (c->flags & kCalleeRefused) {
            q->flags |= kRequestRefused;
            q->refusal = c->refusal;
            MP_inline_report_refusal(c->issued, c->refusal, "-alredy-");
            return nullptr;
        }
    } else {
        int code = 0;
        if (MP_pcst(&code)) {
            c->flags |= kCalleeRefused;
            q->flags |= kRequestRefused;
            q->refusal = c->refusal;
            MP_inline_report_refusal(code, c->refusal, "MP_pcst");
            return nullptr;
        }
    }
    int code = 0;
    if (MP_pcpy(&code)) {
        q->flags |= kRequestRefused;
        MP_inline_report_refusal(code, q->refusal, "MP_pcpy");
        return nullptr;
    }
    return q;
}

// ---- static checks of the callee ---------------------------------------------------------

std::uint32_t MP_inline_statement_count(const Pud* unit) {
    std::vector<Record*> outer;
    std::vector<Record*> inner;
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link)) {
        const bool edge = b == unit->first_block || b == unit->last_block || b == unit->exit_block;
        each_gen(b, [&](Gen* g) {
            if (g->opcode != kSid || !g->operand(1)) return;
            std::vector<Record*>& list = edge ? outer : inner;
            for (Record* r : list)
                if (r == g->operand(1)) return;
            list.push_back(g->operand(1));
        });
    }
    std::uint32_t n = 0;
    for (const auto& [u, added] : inline_state().added_statements)
        if (u == unit) n += added;
    for (Record* r : inner) {
        bool edge = false;
        for (Record* o : outer) edge = edge || o == r;
        if (!edge) ++n;
    }
    return n;
}

int MP_inline_name_listed(const void* names, const il::Spl* name, const Pud* callee) {
    InlineState& s = inline_state();
    const Pud* host = callee && (callee->unit_kind == 3 || callee->unit_kind == 4) ? callee->parent : nullptr;
    char wanted[600];
    if (host && host->name)
        std::snprintf(wanted, sizeof wanted, "%s.%s", host->name->text(), name_text(name));
    else
        std::snprintf(wanted, sizeof wanted, "%s", name_text(name));
    for (auto* n = static_cast<const driver::OptionNameNode*>(names); n; n = n->next) {
        bool same = std::strlen(wanted) == n->length;
        for (std::size_t i = 0; same && i < n->length; ++i)
            same = std::toupper(static_cast<unsigned char>(wanted[i])) ==
                   std::toupper(static_cast<unsigned char>(n->text[i]));
        if (host && s.trace)
            std::printf("! -x %s %s\n", n->text, same ? "exists" : "does not exist");
        if (same) return 1;
    }
    return 0;
}

int MP_inline_entries_compatible(const Pud* unit) {
    for (const il::Sed* e = unit->entries; e; e = static_cast<const il::Sed*>(e->link)) {
        const front::Der* a = e->dummies;
        const front::Der* b = unit->dummy_list;
        if (a == b) continue;
        if (!a || !b) return 0;
        for (; a && b; a = a->next, b = b->next)
            if (a->object != b->object) return 0;
        if (a || b) return 0;
    }
    return 1;
}

const il::Sed* MP_inline_find_entry(const il::ExternalReference* reference) {
    const Record* callee = inline_state().site.callee;
    if (!reference || !callee || callee->kind != il::kind::kPud) return nullptr;
    for (const il::Sed* e = static_cast<const Pud*>(callee)->entries; e; e = static_cast<const il::Sed*>(e->link))
        if (il::same_spelling(e->name, reference->name) && e->block) return e;
    return nullptr;
}

void MP_inline_note_callee_call(Pud* callee, InlineCallee* record) {
    if (!record->callee_calls) record->callee_calls = new (il::alloc_local(sizeof(std::vector<Pud*>))) std::vector<Pud*>();
    for (Pud* p : *record->callee_calls)
        if (p == callee) return;
    record->callee_calls->push_back(callee);
}

int MP_pcst(int* code) {
    InlineState& s = inline_state();
    InlineCallee* c = s.request->owner;
    c->flags |= kCalleeVerdict;
    c->flags &= ~kCalleeRefused;
    c->refusal = 0;
    c->issued = 0;
    bool refused = false;
    auto refuse = [&](int stored, bool issue) {
        refused = true;
        c->refusal = stored;
        if (issue) c->issued = stored;
    };
    auto stop = [&]() {
        c->flags |= kCalleeRefused;
        *code = c->issued;
        return 1;
    };
    Record* target = s.site.callee ? s.site.callee : s.site.callee_ref;
    // A call through a procedure variable names no unit to copy.
    if (target && (target->kind == il::kind::kVar || target->kind == il::kind::kPrg)) {
        refuse(8127, false);
        return stop();
    }
    if (s.site.callee_ref) {
        auto* e = reinterpret_cast<il::ExternalReference*>(s.site.callee_ref);
        if (e->flags & 0x8) refuse(8107, false);
        else if (e->flags & 0x4) refuse(8106, false);
    }
    if (!s.site.callee) {
        refuse(8127, false);
        return stop();
    }
    auto* callee = static_cast<Pud*>(s.site.callee);
    if (callee == s.unit && !s.recursive) refuse(8102, true);
    if (callee->kind != il::kind::kPud) {
        refuse(8105, false);
        return stop();
    }
    const driver::OptionBlock* unit_options = options_of(s.unit);
    const std::uint32_t count = MP_inline_statement_count(callee);
    if (count > s.statement_max &&
        !MP_inline_name_listed(unit_options ? unit_options->inline_names : nullptr, s.site.callee_name, callee)) {
        if (s.trace) {
            std::printf("     %s  +++ No expansion:: ", name_text(s.site.callee_name));
            std::printf("PUD_statement_num=%d (max=%d) +++\n", static_cast<int>(count),
                        static_cast<int>(s.statement_max));
        }
        refuse(8109, false);
    }
    // A procedure of another compile unit whose body was not kept (a
    // contained procedure a kept body calls): its records went on through
    // its own compilation.
    if (MP_inline_callee_foreign(callee)) {
        bool kept = false;
        for (const il::KeptUnit& k : il::kept_units()) kept = kept || k.body == callee;
        if (!kept) {
            refuse(8126, false);
            return stop();
        }
    }
    if (!callee->first_block) refuse(8126, false);
    if (const driver::OptionBlock* o = options_of(callee)) {
        if (o->debug || o->sdf || o->subscript_check || o->undefined_check || o->argument_check ||
            o->shape_check || o->extended_undefined_check)
            refuse(8103, true);
    }
    if (!MP_inline_entries_compatible(callee)) {
        if (s.trace) {
            std::printf("     %s  +++ No expansion:: ", name_text(s.site.callee_name));
            std::printf("entry dummy argument is invalid +++\n");
        }
        refuse(8104, true);
        return stop();
    }
    // Contained procedures that reach the callee's frame: a copy would
    // part them from the storage they read and write.
    if (callee->first_child && !MP_inline_hosted_procedures_separable(callee)) refuse(2456, true);
    if (int body = MP_inline_body_refusal(callee, c)) refuse(body, false);
    if (refused) return stop();
    if (!(c->flags & kCalleeCallsCollected)) {
        for (Oud* b = callee->first_block; b; b = static_cast<Oud*>(b->link))
            each_gen(b, [&](Gen* g) {
                if (g->opcode == kCallpe && g->operand(2) && g->operand(2)->kind == il::kind::kPud)
                    MP_inline_note_callee_call(static_cast<Pud*>(g->operand(2)), c);
            });
        c->flags |= kCalleeCallsCollected;
    }
    if (s.levels > 0) return 0;
    if (c->callee_calls)
        for (Pud* p : *c->callee_calls)
            if (p == callee && !s.recursive) {
                refuse(8102, true);
                return stop();
            }
    return 0;
}

// ---- checks of the call -------------------------------------------------------------------

int MP_pcpy(int* code) {
    InlineState& s = inline_state();
    InlineRequest* q = s.request;
    InlineCallee* c = q->owner;
    *code = 0;
    if (il::Aad* a = s.site.call_args) {
        for (Record* r = a->words[0]; r; r = r->link) {
            auto* e = static_cast<il::Aae*>(r);
            if ((e->value && e->value->kind == il::kind::kCtd) || (e->flags & 0x4)) return 1;
        }
        if (a->field & 0x1) q->refusal = 8120;
        else if (a->field & 0x10) q->refusal = 8121;
        else if (a->field & 0x8) q->refusal = 8120;
        if (q->refusal) return 1;
    }
    // A complex value defined before the call and used from it on is not
    // carried across the inserted body.
    if (s.site.call_result && s.site.call_result->kind == il::kind::kCtd) {
        q->refusal = 8110;
        return 1;
    }
    for (Record* r = q->call; r && r->kind == il::kind::kGen; r = r->link) {
        auto* g = static_cast<Gen*>(r);
        for (int i = 1; i <= il::operand_count(g->opcode); ++i)
            if (uses_defined_complex(g->operand(i))) {
                q->refusal = 8110;
                return 1;
            }
        if (g == q->block->end) break;
    }
    if (c->callee && c->callee->kind == il::kind::kPud) {
        if (int bad = MP_inline_commons_bindable(static_cast<Pud*>(c->callee), s.unit)) {
            q->refusal = bad;
            return 1;
        }
    }
    // A function's copy from its main entry leaves by a goto to the code after the call.
    if (c->callee && c->callee->kind == il::kind::kPud) {
        auto* callee = static_cast<Pud*>(c->callee);
        if (callee->entries && callee->result && !q->block->link) {
            q->refusal = 8110;
            return 1;
        }
    }
    if (int bad = MP_inline_arguments_bindable(c, s.site.call_args)) {
        q->refusal = bad;
        return 1;
    }
    if (s.site.callee_ref) {
        auto* e = reinterpret_cast<il::ExternalReference*>(s.site.callee_ref);
        if (e->flags & 0x8) {
            q->refusal = 8107;
            c->flags |= kCalleeRefused;
            c->refusal = 8107;
            return 1;
        }
    }
    // A callee grown by expansions since its static checks is measured again.
    if (c->callee && c->callee->kind == il::kind::kPud) {
        auto* callee = static_cast<Pud*>(c->callee);
        const driver::OptionBlock* o = options_of(s.unit);
        if (MP_inline_statement_count(callee) > s.statement_max &&
            !MP_inline_name_listed(o ? o->inline_names : nullptr, s.site.callee_name, callee)) {
            q->refusal = 8109;
            return 1;
        }
    }
    if (s.levels > 0) return 0;
    for (const NestingEntry& n : s.nesting) {
        if (n.unit != s.site.callee) continue;
        if (s.recursive && s.site.callee == s.unit) continue;
        q->refusal = 8102;
        *code = 8102;
        return 1;
    }
    return 0;
}

// ---- release of external references --------------------------------------------------------

void MP_inline_release_external_refs() {
    InlineState& s = inline_state();
    for (InlineCallee* c = s.callees; c; c = c->next) {
        if ((c->flags & kCalleeRefused) || !c->callee_ref) continue;
        bool refused = false;
        for (InlineRequest* q = c->requests; q; q = q->next_same_callee) refused = refused || (q->flags & kRequestRefused);
        if (refused) continue;
        reinterpret_cast<il::ExternalReference*>(c->callee_ref)->marks &= ~il::kErdMarkReferenced;
    }
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u))
        for (il::Aad* a = u->aads; a; a = static_cast<il::Aad*>(a->link)) {
            if (a->field & 0x2) continue;
            for (Record* r = a->words[0]; r; r = r->link) {
                auto* e = static_cast<il::Aae*>(r);
                if (e->value && e->value->kind == il::kind::kErd)
                    reinterpret_cast<il::ExternalReference*>(e->value)->marks |= il::kErdMarkReferenced;
            }
        }
}

}  // namespace rzq::opt
