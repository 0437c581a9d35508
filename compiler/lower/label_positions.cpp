// Where the front end's labels begin among a unit's statement items, and the
// blocks they start. FE1 notes for each label the item it begins before;
// FE2 may have replaced that item by its analysed form (same statement
// node, the same code or, for an internal READ or WRITE, another).
#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/scan/fe1.h"
#include "front/scan/specification_items.h"
#include "front/scan/statement_items.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/control_statements.h"
#include "front/sema/loop_records.h"
#include "front/sema/value_descriptors.h"
#include "lower/reference_checks.h"
#include "lower/control_flow.h"
#include "lower/emit.h"
#include "lower/nodes.h"
#include "lower/statements.h"

namespace rzq::lower {
namespace {

using Item = scan::StatementItem;

struct Positions {
    std::unordered_map<const Item*, std::vector<Oud*>> before;
    const Item* end = nullptr;
};
Positions g_positions;

void add(std::vector<Oud*>& out, const void* label) {
    auto* r = static_cast<Oud*>(const_cast<void*>(label));
    if (r && r->kind == il::kind::kOud) out.push_back(r);
}

void add_cells(std::vector<Oud*>& out, const front::Der* cells) {
    for (const front::Der* d = cells; d; d = d->next) add(out, d->object);
}

void add_loop(std::vector<Oud*>& out, const void* control) {
    const auto* r = static_cast<const Record*>(control);
    if (!r) return;
    if (r->kind == scan::kDoControlKind) {
        const auto* c = static_cast<const scan::DoControl*>(control);
        for (const void* l : {static_cast<const void*>(c->loop_top), static_cast<const void*>(c->body),
                              static_cast<const void*>(c->continue_target), static_cast<const void*>(c->exit_target)})
            add(out, l);
    } else if (r->kind == scan::kWhileControlKind) {
        const auto* c = static_cast<const scan::WhileControl*>(control);
        for (const void* l : {static_cast<const void*>(c->loop_top), static_cast<const void*>(c->body),
                              static_cast<const void*>(c->continue_target), static_cast<const void*>(c->exit_target)})
            add(out, l);
    }
}

// The labels a statement item names.
void item_labels(const Item* item, std::vector<Oud*>& out) {
    switch (item->code) {
        case 2: add(out, scan::assigned_label_record(static_cast<const scan::AssignItem*>(item)->target)); break;
        case 3: add(out, static_cast<const scan::GotoItem*>(item)->target); break;
        case 4: add_cells(out, reinterpret_cast<const front::Der*>(static_cast<const scan::ComputedGotoItem*>(item)->targets)); break;
        case 5: add_cells(out, reinterpret_cast<const front::Der*>(static_cast<const scan::AssignedGotoItem*>(item)->targets)); break;
        case 6:
            for (il::Oud* l : static_cast<const scan::ArithmeticIfItem*>(item)->targets) add(out, l);
            break;
        case 7: {
            const auto* i = static_cast<const scan::LogicalIfItem*>(item);
            add(out, i->true_target);
            add(out, i->false_target);
            break;
        }
        case 8: {
            const auto* i = static_cast<const scan::BlockIfItem*>(item);
            add(out, i->true_target);
            add(out, i->false_target);
            add(out, i->end_target);
            break;
        }
        case 9: {
            const auto* i = static_cast<const scan::ElseIfItem*>(item);
            add(out, i->true_target);
            add(out, i->false_target);
            break;
        }
        case 12: {
            const auto* i = static_cast<const scan::DoItem*>(item);
            add_loop(out, i->control);
            break;
        }
        case 13: case 14: add_loop(out, static_cast<const scan::WhileItem*>(item)->control); break;
        case 15: case 16: case 17: case 18: add_loop(out, static_cast<const scan::LoopItem*>(item)->control); break;
        case 19: {
            const auto* i = static_cast<const scan::SelectCaseItem*>(item);
            add(out, i->end_target);
            for (const scan::CaseValue* v = i->default_value; v; v = v->next) {
                add(out, v->target);
                add(out, v->default_end);
            }
            break;
        }
        case 20: case 21: {
            // The values chain on through the later CASEs (the SELECT names them all): this part's only.
            const scan::CaseValue* first = static_cast<const scan::CaseItem*>(item)->values;
            for (const scan::CaseValue* v = first; v && v->target == first->target; v = v->next) add(out, v->target);
            break;
        }
        case stmt::kCall:
            if (const scan::ArgumentList* a = static_cast<const scan::CallItem*>(item)->arguments)
                for (const scan::ActualArgument* x = a->first; x; x = x->next) add(out, x->value);
            break;
        default:
            if ((item->code >= 40 && item->code <= 55) || (item->code >= 150 && item->code <= 182)) {
                const auto* io = static_cast<const sema::IoStatement*>(item);
                if (io->control)
                    for (const sema::IoSpecifier* sp = io->control->first_specifier; sp; sp = sp->next)
                        add(out, sp->value);
            }
            break;
    }
}

}  // namespace

void collect_label_positions(Item* first) {
    Positions& p = g_positions;
    p = Positions{};
    reset_open_loops();
    forget_unreached_end();
    std::unordered_set<const Item*> chain;
    std::map<std::pair<const void*, int>, const Item*> by_statement;
    std::unordered_map<const void*, const Item*> by_node;
    std::vector<Oud*> labels;
    for (const Item* i = first; i; i = i->next) {
        chain.insert(i);
        by_statement.emplace(std::make_pair(static_cast<const void*>(i->statement), static_cast<int>(i->code)), i);
        by_node.emplace(static_cast<const void*>(i->statement), i);
        item_labels(i, labels);
        p.end = i;
    }
    // Each ENTRY's block stands where its ENTRY statement stood.
    if (Pud* unit = lowering_unit())
        for (il::Sed* e = unit->entries; e; e = static_cast<il::Sed*>(e->link))
            if (e->block) labels.push_back(e->block);
    std::sort(labels.begin(), labels.end(), [](const Oud* a, const Oud* b) { return a->label_id < b->label_id; });
    labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
    for (Oud* l : labels) {
        const auto* at = static_cast<const Item*>(l->first_statement);
        if (at && !chain.count(at)) {
            auto f = by_statement.find({static_cast<const void*>(at->statement), static_cast<int>(at->code)});
            if (f != by_statement.end()) {
                at = f->second;
            } else {
                // An internal READ or WRITE is analysed into an item of another code.
                auto n = at->statement ? by_node.find(static_cast<const void*>(at->statement)) : by_node.end();
                at = n != by_node.end() ? n->second : nullptr;
            }
        }
        // A label after the last item begins at the END.
        if (!at) at = p.end;
        if (at) p.before[at].push_back(l);
    }
}

bool has_labels_before(const Item* item) {
    auto f = g_positions.before.find(item);
    return f != g_positions.before.end() && !f->second.empty();
}

void start_labelled_block(Oud* label, const void* line, bool marked) {
    LoweringState& s = lowering_state();
    // Every block starts with a line marker, an empty one too.
    if (!last_block_gen(s.current_block)) emit_statement_sid(line);
    ensure_block_efu();
    Oud* current = s.current_block;
    label->link = current->link;
    current->link = label;
    label->previous = current;
    if (label->link) static_cast<Oud*>(label->link)->previous = label;
    label->loop = s.current_loop;
    if (Pud* unit = lowering_unit(); unit && unit->last_block == current) unit->last_block = label;
    s.current_block = label;
    s.insertion_point = nullptr;
    s.last_sid_line = nullptr;
    // Control may reach the label from elsewhere.
    forget_checked_entities();
    if (marked) emit_statement_sid(line);
}

bool place_labels_before(const Item* item) {
    auto f = g_positions.before.find(item);
    if (f == g_positions.before.end()) return false;
    std::vector<Oud*> fresh;
    for (Oud* l : f->second)
        if (l != lowering_state().current_block && !l->previous) fresh.push_back(l);  // a label is placed once
    // The statement's own line marker heads the last of them.
    for (std::size_t k = 0; k < fresh.size(); ++k) {
        const bool last = k + 1 == fresh.size();
        if (il::Sed* e = entry_of_block(fresh[k])) {
            // Code before the ENTRY goes round its prologue.
            Oud* after = nullptr;
            front::make_label(&after, 0);
            Gen* previous = last_block_gen(lowering_state().current_block);
            // An empty block (the ENTRY first in the body) starts with its line marker too.
            if (!previous) emit_statement_sid(e->statement);
            if (!previous || !transfers_control(previous->opcode)) emit_goto(after);
            start_labelled_block(fresh[k], e->statement, true);
            emit_entry_prologue(e);
            start_labelled_block(after, item->statement, !last);
            continue;
        }
        start_labelled_block(fresh[k], item->statement, !last);
    }
    return !fresh.empty();
}

}  // namespace rzq::lower
