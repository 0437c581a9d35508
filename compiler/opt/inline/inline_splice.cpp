// The split of the caller's block after the call, with the values that live
// across the call kept in variables, and the insertion of the copied body.
#include <functional>
#include <unordered_map>

#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "opt/inline/inline_expansion.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;
using il::Var;

void MP_inline_emit_copy_ins();

namespace {

constexpr int kCallpe = 96, kGoto = 152;

Gen* as_gen(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }

bool defined_before(Record* r) {
    for (Record* d : inline_state().defined)
        if (d == r) return true;
    return false;
}

// Every operand slot of the gen, nested records included.
void each_slot(Record*& slot, const std::function<void(Record*&)>& f) {
    if (!slot) return;
    f(slot);
    Record* r = slot;
    if (!r) return;
    switch (r->kind) {
        case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd: {
            auto* l = static_cast<il::Lgs*>(r);
            each_slot(l->first, f);
            each_slot(l->second, f);
            each_slot(l->third, f);
            if (l->fourth_operand()) each_slot(l->fourth.operand, f);
            break;
        }
        case il::kind::kAad:
            for (Record* e = static_cast<il::Aad*>(r)->words[0]; e; e = e->link)
                each_slot(static_cast<il::Aae*>(e)->value, f);
            each_slot(static_cast<il::Aad*>(r)->words[2], f);  // the hidden lengths
            break;
        case il::kind::kEsd:
            for (auto* e = static_cast<il::Esd*>(r); e; e = static_cast<il::Esd*>(e->link)) {
                for (int i = 0; i < e->argument_count; ++i)
                    if (e->entries()[i].kind != il::esd_entry::kImmediate) each_slot(e->entries()[i].operand, f);
                if (!(e->flags & 0x08)) break;
            }
            break;
        case il::kind::kCtd:
            each_slot(static_cast<il::Ctd*>(r)->first, f);
            each_slot(static_cast<il::Ctd*>(r)->second, f);
            break;
        default:
            break;
    }
}

void each_gen_slot(Gen* g, const std::function<void(Record*&)>& f) {
    for (int i = 1; i <= il::operand_count(g->opcode); ++i) each_slot(g->operand(i), f);
}

// The STD becomes a variable in its defining gen and every later gen of the block.
void materialize(il::Std* value, Oud* block) {
    Var* v = MP_inline_new_temp_var(value->type);
    Gen* def = value->definition();
    bool started = false;
    for (Record* r = block->begin; r; r = r->link) {
        Gen* g = as_gen(r);
        if (!g) break;
        started = started || g == def;
        if (started)
            each_gen_slot(g, [&](Record*& slot) {
                if (slot == value) slot = v;
            });
        if (g == block->end) break;
    }
}

il::Iod* as_iod(Record* r) { return r && r->kind == il::kind::kIod ? static_cast<il::Iod*>(r) : nullptr; }

template <class F>
void each_iod(il::Iod* l, const F& f) {
    for (; l; l = as_iod(l->link)) {
        f(l);
        each_iod(l->first_child, f);
    }
}

// The unit's loop tree, with a root made when the unit has none yet.
il::Iod* unit_loop_root(Pud* u) {
    if (il::Iod* root = as_iod(u->root_iod)) return root;
    auto* root = il::new_perm_record<il::Iod>(il::kind::kIod);
    root->operands[il::iod_slot::kInitialBlock] = u->first_block;
    u->root_iod = root;
    return root;
}

}  // namespace

Var* MP_inline_new_temp_var(il::ValueTypeCode type) {
    Pud* u = inline_state().unit;
    Var* v = il::add_pud_var(u, il::type_descriptor(type), nullptr);
    v->storage_class = il::storage_class::kFortLocal;
    v->flags |= il::var_flag::kBase1 | il::var_flag::kBase2;
    v->nesting_level = u->nesting_level;
    return v;
}

void MP_inline_split_call_site(Oud* block, Gen* call, Gen* marker) {
    InlineState& s = inline_state();
    // 1. Values defined before the call and used from it on become variables.
    for (Record* r = call; r; r = r->link) {
        Gen* g = as_gen(r);
        if (!g) break;
        std::vector<il::Std*> live;
        each_gen_slot(g, [&](Record*& slot) {
            if (slot->kind == il::kind::kStd && defined_before(slot) && static_cast<il::Std*>(slot)->definition()) {
                for (il::Std* x : live)
                    if (x == slot) return;
                live.push_back(static_cast<il::Std*>(slot));
            }
        });
        for (il::Std* x : live) materialize(x, block);
        if (g == block->end) break;
    }
    s.defined.clear();
    s.site.call_result = call->operand(1);
    s.site.call_args = call->operand(3) && call->operand(3)->kind == il::kind::kAad
                           ? static_cast<il::Aad*>(call->operand(3))
                           : nullptr;
    // 2. The gens after the call move to a new block.
    Gen* first = as_gen(call->link);
    s.second_half = static_cast<Oud*>(block->link);
    if (!first || first == block->end) return;
    Gen* last = gen_previous(block->end);
    Oud* nb = il::new_oud(block, marker ? marker->operand(1) : nullptr);
    call->link = block->end;
    block->end->previous = &call->link;
    Gen* nb_begin = nb->begin_marker();
    nb_begin->link = first;
    first->previous = &nb_begin->link;
    last->link = nb->end;
    nb->end->previous = &last->link;
    nb->copied_word = block->copied_word;
    nb->loop = block->loop;
    nb->region = block->region;
    nb->first_statement = block->first_statement;
    nb->flags = (block->flags & ~(0x200u | 0x4u | 0x20u | 0x1u | 0x40u)) | il::kOudCallsOther;
    if (block->flags & 0x08u) block->flags &= ~0x08u;
    if (block->flags & 0x01u) {
        block->flags &= ~0x01u;
        nb->flags |= 0x01u;
    }
    if (block->flags & 0x40u) {
        block->flags &= ~0x40u;
        nb->flags |= 0x40u;
    }
    Pud* u = s.unit;
    // The loop that ended in the block ends in its second half; the loop
    // that begins after it is entered from there.
    if (il::Iod* root = as_iod(u->root_iod))
        each_iod(root->first_child, [&](il::Iod* l) {
            if (l->operands[il::iod_slot::kLastBlock] == block) l->operands[il::iod_slot::kLastBlock] = nb;
            if (l->operands[il::iod_slot::kInitialBlock] == block) l->operands[il::iod_slot::kInitialBlock] = nb;
        });
    if (u->last_block == block) u->last_block = nb;
    if (u->exit_block == block) u->exit_block = nb;
    if (u->return_block == block) u->return_block = nb;
    s.second_half = nb;
}

void MP_inline_splice_body() {
    InlineState& s = inline_state();
    auto* callee = static_cast<Pud*>(s.request->owner->callee);
    Oud* previous = s.request->block;
    // Block copies first, so that branches reach their targets.
    std::vector<Oud*> copies;
    for (const SnapshotBlock& sb : s.snapshot) {
        Gen* begin = sb.block->begin_marker();
        Oud* c = il::new_oud(previous, begin ? begin->operand(1) : nullptr);
        std::uint32_t f = sb.block->flags;
        if (f & 0x20u) f &= ~0x04u;
        if (f & 0x40u) f &= ~0x08u;
        f &= ~(0x20u | 0x40u | 0x200u | il::kOudCallsOther);
        c->flags = f;
        c->copied_word = sb.block->copied_word;
        c->loop = s.request->block->loop;
        c->first_statement = sb.block->first_statement;
        MP_inline_map_lookup(sb.block, s.block_map)->new_record = c;
        copies.push_back(c);
        previous = c;
    }
    for (InlineMapEntry* e = s.block_map; e; e = e->next) e->flags |= kMapDone;
    // A call of an ENTRY enters the copy at the ENTRY's block.
    const Oud* start = s.request->entry ? s.request->entry->block : nullptr;
    if (!start && !s.snapshot.empty()) start = s.snapshot.front().block;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        Oud* c = copies[i];
        std::vector<Gen*> made;
        s.copied = &made;
        Gen* at = c->begin_marker();
        if (s.snapshot[i].block == start) {
            inline_copy_position() = at;
            MP_inline_emit_copy_ins();
            at = inline_copy_position();
        }
        for (Gen* g : s.snapshot[i].gens) {
            Gen* n = MP_inline_copy_gen(g, at);
            at = inline_copy_position();
            if (n && n->opcode == kCallpe) c->flags |= il::kOudCallsOther;
        }
        s.copied = nullptr;
    }
    if (s.request->entry)
        if (InlineMapEntry* e = MP_inline_map_lookup(s.request->entry->block, s.block_map))
            il::new_gen(kGoto, il::type::kNone, s.request->call, e->new_record);
    s.inserted_last = copies.empty() ? s.request->block : copies.back();
    // The caller's statement count grows by the callee's.
    const std::uint32_t count = MP_inline_statement_count(callee);
    bool found = false;
    for (auto& [u, added] : s.added_statements)
        if (u == s.unit) {
            added += count;
            found = true;
        }
    if (!found) s.added_statements.emplace_back(s.unit, count);
    // The caller now makes the calls the copied body makes.
    s.unit->flag_byte |=
        callee->flag_byte & (il::pud_byte::kCallsProcedure | il::pud_byte::kCallsRuntime | il::pud_byte::kArrayStatements);
}

int MP_inline_graft_loops() {
    InlineState& s = inline_state();
    if (s.loop_snapshot.empty()) return 0;
    Pud* u = s.unit;
    il::Iod* root = unit_loop_root(u);
    std::unordered_map<const Record*, int> order;
    int n = 0;
    for (Oud* b = u->first_block; b; b = static_cast<Oud*>(b->link)) order.emplace(b, n++);
    auto index = [&](const Record* r) {
        auto it = r ? order.find(r) : order.end();
        return it == order.end() ? -1 : it->second;
    };
    const int at = index(s.request->block);
    if (at < 0) return 0;
    // The innermost loop of the caller holding the call's block, and its
    // last inner loop before the call.
    il::Iod* enclosing = root;
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (il::Iod* c = enclosing->first_child; c; c = as_iod(c->link)) {
            const int top = index(c->operands[il::iod_slot::kTopBlock]);
            const int last = index(c->operands[il::iod_slot::kLastBlock]);
            if (top >= 0 && last >= 0 && top <= at && at <= last) {
                enclosing = c;
                deeper = true;
                break;
            }
        }
    }
    il::Iod* previous = nullptr;
    for (il::Iod* c = enclosing->first_child; c; c = as_iod(c->link)) {
        const int top = index(c->operands[il::iod_slot::kTopBlock]);
        if (top >= 0 && top < at) previous = c;
    }
    auto copied_block = [&](Record* r) -> Oud* {
        if (!r || r->kind != il::kind::kOud) return nullptr;
        InlineMapEntry* e = MP_inline_map_lookup(r, s.block_map);
        return e && e->new_record && e->new_record->kind == il::kind::kOud ? static_cast<Oud*>(e->new_record) : nullptr;
    };
    auto copied_var = [&](Record* r) -> Record* {
        if (!r || r->kind != il::kind::kVar) return nullptr;
        Record* m = MP_inline_map_operand(nullptr, r);
        return m && m->kind == il::kind::kVar ? m : nullptr;
    };
    // Each callee loop's copy, or (a loop whose blocks were not all copied)
    // the copy standing for its parent: its inner loops' parent.
    const std::size_t count = s.loop_snapshot.size();
    std::vector<il::Iod*> copy(count, nullptr), stand(count, nullptr);
    const std::uint32_t depth = enclosing->lowering_words[il::iod_slot::kDepth];
    il::Iod* last_outer = previous;
    int grafted = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const SnapshotLoop& x = s.loop_snapshot[i];
        il::Iod* parent = enclosing;
        for (std::size_t j = i; j-- > 0;)
            if (s.loop_snapshot[j].loop == x.parent) {
                parent = stand[j];
                break;
            }
        Oud* top = copied_block(x.operands[il::iod_slot::kTopBlock]);
        Oud* last = copied_block(x.operands[il::iod_slot::kLastBlock]);
        if (!top || !last) {
            stand[i] = parent;
            continue;
        }
        auto* c = il::new_perm_record<il::Iod>(il::kind::kIod);
        *c = *x.loop;
        c->kind = il::kind::kIod;
        c->link = nullptr;
        c->first_child = nullptr;
        c->region = nullptr;
        c->parent = parent;
        c->not_root = 1;
        c->operands[il::iod_slot::kInitialBlock] = copied_block(x.operands[il::iod_slot::kInitialBlock]);
        c->operands[il::iod_slot::kTopBlock] = top;
        c->operands[il::iod_slot::kLastBlock] = last;
        c->operands[il::iod_slot::kVariable] = copied_var(x.operands[il::iod_slot::kVariable]);
        c->operands[il::iod_slot::kCounter] = copied_var(x.operands[il::iod_slot::kCounter]);
        c->operands[il::iod_slot::kStatement] = x.operands[il::iod_slot::kStatement];
        c->lowering_words[il::iod_slot::kDepth] = x.loop->lowering_words[il::iod_slot::kDepth] + depth;
        for (int w : {il::iod_slot::kDone, il::iod_slot::kAttributes, il::iod_slot::kUnrollCount}) c->lowering_words[w] = 0;
        if (parent == enclosing) {
            // The callee's outermost loops stand at the call's place, in order.
            if (last_outer) {
                c->link = last_outer->link;
                last_outer->link = c;
            } else {
                c->link = enclosing->first_child;
                enclosing->first_child = c;
            }
            last_outer = c;
        } else if (!parent->first_child) {
            parent->first_child = c;
        } else {
            il::Iod* tail = parent->first_child;
            while (as_iod(tail->link)) tail = as_iod(tail->link);
            tail->link = c;
        }
        copy[i] = stand[i] = c;
        ++grafted;
    }
    // The copied blocks belong to the copies of their loops, the others to
    // the loop holding the call; a loop's head names its loop.
    il::Iod* outer = enclosing == root ? nullptr : enclosing;
    for (const SnapshotBlock& sb : s.snapshot) {
        Oud* c = copied_block(sb.block);
        if (!c) continue;
        il::Iod* own = nullptr;
        for (Record* held : {sb.block->region, static_cast<Record*>(sb.block->loop)})
            for (std::size_t i = 0; i < count && !own; ++i)
                if (copy[i] && held == s.loop_snapshot[i].loop) own = copy[i];
        c->region = own ? own : (outer ? static_cast<Record*>(outer) : s.request->block->region);
        c->loop = own ? own : s.request->block->loop;
    }
    for (std::size_t i = 0; i < count; ++i)
        if (copy[i]) static_cast<Oud*>(copy[i]->operands[il::iod_slot::kTopBlock])->region = copy[i];
    return grafted;
}

}  // namespace rzq::opt
