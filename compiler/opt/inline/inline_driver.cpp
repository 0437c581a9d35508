// The expansion driver over the units of the compile unit, and the COMMON
// unification after it.
#include <cstdio>

#include "driver/base/option_block.h"
#include "il/front_records.h"
#include "il/unit_copy.h"
#include "il/walkers.h"
#include "opt/inline/inline_expansion.h"
#include "opt/opt_messages.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;

namespace {

constexpr int kCallpe = 96, kCont = 181;
constexpr std::uint32_t kTraceG = 1u << ('g' - 'a'), kTraceS = 1u << ('s' - 'a');

bool inlining_on(const Pud* u) {
    auto* o = static_cast<const driver::OptionBlock*>(u->option_block);
    return o && o->inline_switch && effective_level(u) != 0;
}

void take_snapshot(Pud* callee) {
    InlineState& s = inline_state();
    s.snapshot.clear();
    for (Oud* b = callee->first_block; b; b = static_cast<Oud*>(b->link)) {
        SnapshotBlock sb{b, {}};
        for (Record* r = b->begin ? b->begin->link : nullptr; r && r->kind == il::kind::kGen; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            if (g == b->end) break;
            sb.gens.push_back(g);
        }
        s.snapshot.push_back(std::move(sb));
    }
    s.loop_snapshot.clear();
    auto* root = callee->root_iod && callee->root_iod->kind == il::kind::kIod ? static_cast<il::Iod*>(callee->root_iod)
                                                                                 : nullptr;
    struct Walk {
        static void loops(std::vector<SnapshotLoop>& out, il::Iod* l, il::Iod* parent) {
            for (; l; l = static_cast<il::Iod*>(l->link)) {
                SnapshotLoop x{l, parent, {}};
                for (int i = 0; i < 6; ++i) x.operands[i] = l->operands[i];
                out.push_back(x);
                loops(out, l->first_child, l);
            }
        }
    };
    if (root) Walk::loops(s.loop_snapshot, root->not_root ? root : root->first_child, nullptr);
}

void mark_call_blocks(Pud* u) {
    for (Oud* b = u->first_block; b; b = static_cast<Oud*>(b->link))
        for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
            if (static_cast<Gen*>(r)->opcode == kCallpe) b->flags |= il::kOudCallsOther;
            if (r == b->end) break;
        }
}

// An external procedure whose calls units compiled after it may expand:
// under external inlining, without contained procedures or with ones that
// reach nothing of its frame; of the functions with ENTRY points those
// whose results are one storage.
bool kept_for_later_callers(const Pud* u) {
    auto* o = static_cast<const driver::OptionBlock*>(u->option_block);
    return (u->unit_kind == 5 || (u->unit_kind == 6 && (!u->entries || il::entry_results_shared(*u)))) &&
           !u->parent && u->first_block && o && o->inline_switch == 1 && o->inline_external == 1 &&
           MP_inline_hosted_procedures_separable(u);
}

void expand_unit(Pud* u) {
    InlineState& s = inline_state();
    s.unit = u;
    s.block = u->first_block;
    s.gen = nullptr;
    s.marker = nullptr;
    s.restart_block = nullptr;
    s.nesting.assign(1, NestingEntry{u, nullptr});
    mark_call_blocks(u);
    while (InlineRequest* q = MP_inline_next_candidate()) {
        s.request = q;
        auto* callee = static_cast<Pud*>(q->owner->callee);
        take_snapshot(callee);
        const bool self = callee == u;
        MP_inline_split_call_site(q->block, q->call, q->marker);
        MP_inline_prepare_copy(nullptr);
        MP_inline_splice_body();
        MP_inline_graft_loops();
        q->call->opcode = kCont;
        q->call->type = il::type::kNone;
        MP_current_statement_marker() = q->marker;
        MP_issue_opt_message_name(8101, q->entry ? q->entry->name : q->owner->callee_name);
        s.nesting.push_back(NestingEntry{callee, s.inserted_last});
        // A self call's copy, and with expansion levels every copy, is not
        // scanned in this pass.
        if (self || s.levels > 0) {
            s.restart_block = s.second_half;
            if (!s.second_half) s.block = nullptr;  // the copy ends the unit: nothing follows
        }
    }
    s.unit = nullptr;
}

}  // namespace

void MP_inline_expansion() {
    reset_inline_state();
    InlineState& s = inline_state();
    const MpaSwitches& sw = mpa_switches();
    s.recursive = sw.mpa_inline_recursive != 0;
    s.levels = sw.mpa_inline_levels;
    s.trace = (sw.message_group & (kTraceG | kTraceS)) != 0;
    s.statement_max = sw.mpa_inline_limit ? sw.mpa_inline_limit : 50;
    // Their bodies as they stand before any expansion into them.
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u))
        if (kept_for_later_callers(u)) MP_inline_keep_unit_body(u);
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        if (!u->first_block || !inlining_on(u)) continue;
        Pud* saved = current_pud();
        current_pud() = u;
        for (int level = 0; level < (s.levels > 0 ? s.levels : 1); ++level) expand_unit(u);
        current_pud() = saved;
    }
    MP_inline_release_external_refs();
}

namespace {

// Moves the members of d that c lacks to the end of c's list, placed in c.
void adopt_members(il::CommonBlock* c, il::CommonBlock* d) {
    il::CommonMember** end = &c->members;
    while (*end) end = &(*end)->next;
    for (il::CommonMember* m = d->members; m;) {
        il::CommonMember* next = m->next;
        bool present = false;
        for (const il::CommonMember* k = c->members; k && !present; k = k->next) present = k->symbol == m->symbol;
        if (!present) {
            m->next = nullptr;
            if (m->symbol && m->symbol->common_block == d) m->symbol->common_block = c;
            *end = m;
            end = &m->next;
        }
        m = next;
    }
    d->members = nullptr;
}

}  // namespace

void MPA_unify_common_all() {
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        for (il::CommonBlock* c = u->common_blocks; c; c = c->next) {
            il::CommonBlock** link = &c->next;
            while (*link) {
                il::CommonBlock* d = *link;
                if (il::same_spelling(c->name, d->name)) {
                    // A later record of the same block adds no storage of its own;
                    // its members (the unit's names for the storage) join the first.
                    if (d->size > c->size) c->size = d->size;
                    adopt_members(c, d);
                    *link = d->next;
                } else {
                    link = &d->next;
                }
            }
        }
    }
}

}  // namespace rzq::opt
