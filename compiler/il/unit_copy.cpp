#include "il/unit_copy.h"

#include <unordered_map>
#include <vector>

#include "il/front_records.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"

namespace rzq::il {

namespace {

Gen* previous_gen(Oud* block, Gen* g) {
    if (!g->previous || g->previous == &block->begin) return nullptr;
    return reinterpret_cast<Gen*>(g->previous);
}

int position_of(const std::vector<Oud*>& blocks, const Record* r) {
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i] == r) return static_cast<int>(i);
    return -1;
}

Btl* copy_btl(Btl* original) {
    Btl* c = new_perm_record<Btl>(kind::kBtl, sizeof(Oud*) * original->count);
    c->type = original->type;
    c->count = original->count;
    return c;
}

// Maps the branch targets of the control transfers that end `from` into
// `to`. With check_only, answers whether every target is in `originals`.
bool map_block_end(Oud* from, Oud* to, const std::vector<Oud*>& originals,
                   const std::vector<Oud*>* copies) {
    Gen* g = from->end;
    Gen* c = to ? to->end : nullptr;
    for (; g; g = previous_gen(from, g), c = c ? previous_gen(to, c) : nullptr) {
        std::uint8_t flags = opcode_property_table[g->opcode].flags;
        if (flags & opflag::kMarker) continue;
        if (!(flags & opflag::kControl)) break;
        for (int i = 1; i <= operand_count(g->opcode); ++i) {
            Record* r = g->operand(i);
            if (!r) continue;
            if (r->kind == kind::kOud) {
                int p = position_of(originals, r);
                if (p < 0) return false;
                if (copies && c) c->operand(i) = (*copies)[p];
            } else if (r->kind == kind::kBtl) {
                auto* b = static_cast<Btl*>(r);
                Btl* nb = copies && c ? copy_btl(b) : nullptr;
                for (int t = -1; t < b->count; ++t) {
                    Oud* target = t < 0 ? b->default_target : b->targets()[t];
                    if (!target) continue;
                    int p = position_of(originals, target);
                    if (p < 0) return false;
                    if (nb) (t < 0 ? nb->default_target : nb->targets()[t]) = (*copies)[p];
                }
                if (nb) c->operand(i) = nb;
            }
        }
    }
    return true;
}

struct UnitCopyContext {
    Pud* original;
    Pud* copy;
};

template <class T>
T* same_position(T* original_head, T* copy_head, const Record* r) {
    T* c = copy_head;
    for (T* o = original_head; o; o = static_cast<T*>(o->link)) {
        if (!c) break;
        if (o == r) return c;
        c = static_cast<T*>(c->link);
    }
    report_internal_error(kIeNoConversionRule);
}

Esd* chain_end(Esd* e) {
    while (e->flags & 0x08 && e->link) e = static_cast<Esd*>(e->link);
    return e;
}

// Moves the chain from the original's ESD list to the end of the copy's.
void move_esd_chain(Esd* chain, Pud* from, Pud* to) {
    Esd* before = nullptr;
    Esd* head = from->esd_list;
    while (head && head != chain) {
        before = chain_end(head);
        head = static_cast<Esd*>(before->link);
    }
    if (!head) return;
    Esd* last = chain_end(chain);
    Esd* after = static_cast<Esd*>(last->link);
    if (before)
        before->link = after;
    else
        from->esd_list = after;
    if (from->esd_tail == last) from->esd_tail = before;
    last->link = nullptr;
    Esd* tail = to->esd_list ? chain_end(to->esd_list) : nullptr;
    while (tail && tail->link) tail = chain_end(static_cast<Esd*>(tail->link));
    if (tail)
        tail->link = chain;
    else
        to->esd_list = chain;
    to->esd_tail = last;
}

Record* unit_copy_function(Record* leaf, void* context) {
    auto* ctx = static_cast<UnitCopyContext*>(context);
    switch (leaf->kind) {
        case kind::kVar:
            if (static_cast<Var*>(leaf)->storage_class != storage_class::kAuto) return leaf;
            return same_position(ctx->original->variables, ctx->copy->variables, leaf);
        case kind::kPrg:
            return same_position(ctx->original->prgs, ctx->copy->prgs, leaf);
        case kind::kOud:
            return same_position(ctx->original->first_block, ctx->copy->first_block, leaf);
        case kind::kEsd:
            move_esd_chain(static_cast<Esd*>(leaf), ctx->original, ctx->copy);
            return leaf;
        default:
            return leaf;
    }
}

template <class T, class Copy>
T* copy_list_in_order(T* head, Pud* unit, Copy copy) {
    std::vector<T*> items;
    for (T* r = head; r; r = static_cast<T*>(r->link)) items.push_back(r);
    for (auto it = items.rbegin(); it != items.rend(); ++it) copy(*it, unit);
    return head;
}

}  // namespace

namespace {

struct BodyCopyContext {
    Pud* original;
    Pud* copy;
};

Record* body_copy_function(Record* leaf, void* context) {
    auto* ctx = static_cast<BodyCopyContext*>(context);
    switch (leaf->kind) {
        case kind::kPrg:
            return same_position(ctx->original->prgs, ctx->copy->prgs, leaf);
        case kind::kOud:
            return same_position(ctx->original->first_block, ctx->copy->first_block, leaf);
        default:
            return leaf;
    }
}

// Copies of the unit's blocks with their gens' marks, chained on the copy.
void clone_unit_blocks(Pud* unit, Pud* copy, CloneKeepsOperand keeps = nullptr) {
    copy->first_block = copy->last_block = nullptr;
    Oud* previous = nullptr;
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link)) {
        Oud* c = clone_oud(copy, b, keeps);
        c->flags = (c->flags & ~0x60u) | (b->flags & 0x60u);
        Gen* from = b->begin_marker();
        Gen* to = c->begin_marker();
        while (from && to && !is_end_marker(from->opcode)) {
            from = static_cast<Gen*>(from->link);
            to = static_cast<Gen*>(to->link);
            if (!from || !to || from->kind != kind::kGen || to->kind != kind::kGen) break;
            to->flags = from->flags;
            to->phase_words[0] = from->phase_words[0];
            to->phase_words[1] = from->phase_words[1];
        }
        c->previous = previous;
        if (previous)
            previous->link = c;
        else
            copy->first_block = c;
        previous = c;
        if (b == unit->last_block) break;
    }
    copy->last_block = previous;
}

// Every operand of the copy's gens through the function; branch tables are
// copied with their targets mapped. Operands that `keeps` takes are left.
void remap_gen_operands(Pud* copy, void* context, OperandWalkFunction function, CloneKeepsOperand keeps = nullptr) {
    for (Oud* b = copy->first_block; b; b = static_cast<Oud*>(b->link)) {
        for (Record* r = b->begin; r && r->kind == kind::kGen; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            for (int i = 1; i <= operand_count(g->opcode); ++i) {
                Record* op = g->operand(i);
                if (op && keeps && keeps(op)) continue;
                if (op && op->kind == kind::kBtl) {
                    auto* btl = static_cast<Btl*>(op);
                    Btl* nb = copy_btl(btl);
                    if (btl->default_target) nb->default_target = static_cast<Oud*>(function(btl->default_target, context));
                    for (int t = 0; t < btl->count; ++t)
                        if (btl->targets()[t]) nb->targets()[t] = static_cast<Oud*>(function(btl->targets()[t], context));
                    g->operand(i) = nb;
                } else {
                    rzqy_cat_walk(&g->operand(i), context, function);
                }
            }
            if (is_end_marker(g->opcode)) break;
        }
        if (b == copy->last_block) break;
    }
}

// Whether the copy can remap an operand: the kinds it copies or keeps,
// reached through the records that hold operands of their own.
bool operand_copyable(Record* r, int depth = 0) {
    if (!r) return true;
    if (depth > 64) return false;
    switch (r->kind) {
        case kind::kPud: case kind::kErd: case kind::kInd: case kind::kLbd: case kind::kVar:
        case kind::kCnt: case kind::kPrg: case kind::kTed: case kind::kOud: case kind::kSpl:
        case kind::kSib: case kind::kBtl: case kind::kSed: case kind::kStd: case kind::kQlf:
            return true;
        case kind::kCtd: {
            auto* c = static_cast<Ctd*>(r);
            return operand_copyable(c->first, depth + 1) && operand_copyable(c->second, depth + 1);
        }
        case kind::kBxd: case kind::kAxd: case kind::kExd: {
            auto* l = static_cast<Lgs*>(r);
            return operand_copyable(l->link, depth + 1) && operand_copyable(l->first, depth + 1) &&
                   operand_copyable(l->second, depth + 1) && operand_copyable(l->third, depth + 1) &&
                   operand_copyable(l->fourth_operand(), depth + 1);
        }
        case kind::kAdc:
            return operand_copyable(r->link, depth + 1);
        case kind::kAae:
            // An ENTRY's address fetch: the body copy keeps the element.
            return depth == 0 && operand_copyable(static_cast<Aae*>(r)->value, depth + 1);
        case kind::kSst:
            for (auto* x = static_cast<Sst*>(r); x; x = static_cast<Sst*>(x->link))
                for (int i = 0; i < x->count; ++i)
                    if (!operand_copyable(x->entries()[i].operand, depth + 1)) return false;
            return true;
        case kind::kAad: {
            auto* a = static_cast<Aad*>(r);
            if (a->words[1]) return false;
            for (Record* e = a->words[0]; e; e = e->link)
                if (!operand_copyable(static_cast<Aae*>(e)->value, depth + 1)) return false;
            return operand_copyable(a->words[2], depth + 1) && operand_copyable(a->words[3], depth + 1);
        }
        case kind::kEsd:
            for (auto* e = static_cast<Esd*>(r); e; e = static_cast<Esd*>(e->link)) {
                for (int i = 0; i < e->argument_count; ++i)
                    if (e->entries()[i].kind != esd_entry::kImmediate &&
                        !operand_copyable(e->entries()[i].operand, depth + 1))
                        return false;
                if (!(e->flags & 0x08)) break;
            }
            return true;
        default:
            return false;
    }
}

bool body_copyable(Pud* unit, CloneKeepsOperand takes) {
    for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link)) {
        for (Record* r = b->begin; r && r->kind == kind::kGen; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            if (g->opcode >= op::kFirstMachineOpcode) return false;
            for (int i = 1; i <= operand_count(g->opcode); ++i)
                if (!(takes && g->operand(i) && takes(g->operand(i))) && !operand_copyable(g->operand(i))) return false;
            if (is_end_marker(g->opcode)) break;
        }
        if (b == unit->last_block) break;
    }
    return true;
}

// The optimizer's state and the external-symbol list belong to the
// original unit.
void forget_optimizer_state(Pud* copy) {
    for (std::uint8_t& b : copy->optimizer_state) b = 0;
    copy->mp_state = nullptr;
    copy->own_vars_bvd = nullptr;
    copy->call_weight = 0;
    copy->esd_list = nullptr;
    copy->esd_tail = nullptr;
}

std::vector<KeptUnit>& kept_unit_list() {
    static std::vector<KeptUnit> list;
    return list;
}

// The values the gens of the unit define and the copy's defined in their
// place, and the unit's PRGs with the copy's.
void note_body_values(Pud* unit, Pud* copy, std::vector<std::pair<const Record*, Record*>>& values) {
    auto add = [&](Record* from, Record* to) {
        if (from && to && from->kind == to->kind) values.emplace_back(from, to);
    };
    Oud* c = copy->first_block;
    for (Oud* b = unit->first_block; b && c; b = static_cast<Oud*>(b->link), c = static_cast<Oud*>(c->link)) {
        Gen* from = b->begin_marker();
        Gen* to = c->begin_marker();
        while (from && to && from->kind == kind::kGen && to->kind == kind::kGen && !is_end_marker(from->opcode)) {
            if (from->opcode == to->opcode && operand_count(from->opcode) > 0) {
                Record* x = from->operand(1);
                Record* y = to->operand(1);
                if (x && y && x->kind == kind::kStd) add(x, y);
                if (x && y && x->kind == kind::kCtd && y->kind == kind::kCtd) {
                    add(x, y);
                    add(static_cast<Ctd*>(x)->first, static_cast<Ctd*>(y)->first);
                    add(static_cast<Ctd*>(x)->second, static_cast<Ctd*>(y)->second);
                }
            }
            from = static_cast<Gen*>(from->link);
            to = static_cast<Gen*>(to->link);
        }
        if (b == unit->last_block) break;
    }
    Prg* q = copy->prgs;
    for (Prg* p = unit->prgs; p && q; p = static_cast<Prg*>(p->link), q = static_cast<Prg*>(q->link)) add(p, q);
}

}  // namespace

namespace {

// The unit's loop tree with the copy's blocks in place of the unit's (a
// block outside the unit's chain is named by none).
Iod* copy_loop_tree(const Iod* l, const std::unordered_map<const Record*, Oud*>& blocks, Iod* parent) {
    Iod* head = nullptr;
    Iod* previous = nullptr;
    for (; l; l = l->link && l->link->kind == kind::kIod ? static_cast<const Iod*>(l->link) : nullptr) {
        Iod* c = new_perm_record<Iod>(kind::kIod);
        *c = *l;
        c->link = nullptr;
        c->parent = parent;
        c->region = nullptr;
        for (Record*& r : c->operands)
            if (r && r->kind == kind::kOud) {
                auto it = blocks.find(r);
                r = it == blocks.end() ? nullptr : it->second;
            }
        c->first_child = copy_loop_tree(l->first_child, blocks, c);
        if (previous) previous->link = c;
        else head = c;
        previous = c;
    }
    return head;
}

}  // namespace

namespace {

// What a body copy keeps of the unit's operands: those its caller's
// function takes, and argument elements (an ENTRY's address fetches name
// their dummy's, whose value is one of the unit's variables).
CloneKeepsOperand body_takes = nullptr;
bool body_keeps(const Record* r) { return r->kind == kind::kAae || (body_takes && body_takes(r)); }

}  // namespace

Pud* copy_unit_body(Pud* unit, CloneKeepsOperand keeps) {
    body_takes = keeps;
    Pud* copy = new_perm_record<Pud>(kind::kPud);
    *copy = *unit;
    copy->kind = kind::kPud;
    copy->link = nullptr;
    copy->first_child = nullptr;
    forget_optimizer_state(copy);
    copy->aads = nullptr;
    copy->first_block = copy->last_block = copy->exit_block = nullptr;
    copy->prgs = nullptr;
    copy_list_in_order(unit->prgs, copy, copy_prg);
    clone_unit_blocks(unit, copy, body_keeps);
    BodyCopyContext context{unit, copy};
    remap_gen_operands(copy, &context, body_copy_function, body_keeps);
    if (unit->exit_block)
        copy->exit_block = same_position(unit->first_block, copy->first_block, unit->exit_block);
    // The copy's ENTRY points start and leave from the copy's blocks.
    std::unordered_map<const Record*, Oud*> positions;
    {
        Oud* c = copy->first_block;
        for (Oud* b = unit->first_block; b && c; b = static_cast<Oud*>(b->link), c = static_cast<Oud*>(c->link))
            positions.emplace(b, c);
    }
    auto copied_block = [&](Oud* b) -> Oud* {
        auto it = b ? positions.find(b) : positions.end();
        return it == positions.end() ? nullptr : it->second;
    };
    Record** entry_tail = reinterpret_cast<Record**>(&copy->entries);
    *entry_tail = nullptr;
    for (Sed* e = unit->entries; e; e = static_cast<Sed*>(e->link)) {
        Sed* c = new_perm_record<Sed>(kind::kSed);
        *c = *e;
        c->link = nullptr;
        c->unit = copy;
        c->block = copied_block(e->block);
        c->return_block = copied_block(e->return_block);
        *entry_tail = c;
        entry_tail = &c->link;
    }
    copy->root_iod = nullptr;
    if (unit->root_iod && unit->root_iod->kind == kind::kIod)
        copy->root_iod = copy_loop_tree(static_cast<Iod*>(unit->root_iod), positions, nullptr);
    return copy;
}

void keep_unit_body(Pud* unit, const KeptBodyExtension* extension) {
    // A later unit of a name already kept is not (the first is expanded).
    for (const KeptUnit& k : kept_unit_list())
        if (k.original == unit || same_spelling(k.original->name, unit->name)) return;
    CloneKeepsOperand takes = extension ? extension->takes : nullptr;
    if (!body_copyable(unit, takes)) return;
    KeptUnit k{unit, copy_unit_body(unit, takes), {}, {}};
    for (Var* v = unit->variables; v; v = static_cast<Var*>(v->link)) k.variables.emplace_back(v, *v);
    note_body_values(unit, k.body, k.values);
    if (extension && extension->finish && !extension->finish(k)) return;
    kept_unit_list().push_back(std::move(k));
}

Record* kept_body_value(const KeptUnit& kept, const Record* value) {
    for (const auto& [from, to] : kept.values)
        if (from == value) return to;
    return nullptr;
}

const Var* kept_variable_state(const Pud* body, const Var* variable) {
    for (const KeptUnit& k : kept_unit_list()) {
        if (k.body != body) continue;
        for (const auto& [v, state] : k.variables)
            if (v == variable) return &state;
    }
    return nullptr;
}

bool entry_results_shared(const Pud& unit) {
    const Var* r = unit.result;
    auto plain = [](const Var* v) {
        return v && !(v->shape_flags & kShapeArray) && !type_in_class(v->type, type_class::kComplex) &&
               v->type != type::kChar && v->type != type::kNchar && v->type != type::kStruct &&
               v->type != type::kUnion;
    };
    if (!unit.entries || !plain(r)) return false;
    for (const Sed* e = unit.entries; e; e = static_cast<const Sed*>(e->link))
        if (!plain(e->result) || e->result->type != r->type) return false;
    return true;
}

Pud* kept_unit_body(const Pud* original) {
    for (const KeptUnit& k : kept_unit_list())
        if (k.original == original) return k.body;
    return nullptr;
}

const std::vector<KeptUnit>& kept_units() { return kept_unit_list(); }

void forget_kept_units() { kept_unit_list().clear(); }

Pud* clone_pud(Pud* unit, const char* name) {
    Pud* copy = new_perm_record<Pud>(kind::kPud);
    *copy = *unit;
    copy->kind = kind::kPud;
    copy->name = make_spelling(name ? name : "");
    if (unit->first_child) {
        copy->first_child = clone_pud(unit->first_child, "");
        copy->first_child->parent = copy;
    }
    forget_optimizer_state(copy);
    copy->exit_block = nullptr;
    if (unit->first_block) {
        clone_unit_blocks(unit, copy);
        copy->variables = nullptr;
        copy->prgs = nullptr;
        copy_list_in_order(unit->variables, copy, copy_var);
        copy_list_in_order(unit->prgs, copy, copy_prg);
        UnitCopyContext context{unit, copy};
        remap_gen_operands(copy, &context, unit_copy_function);
        Esd* last = nullptr;
        for (Esd* e = copy->esd_list; e; e = static_cast<Esd*>(e->link)) last = e;
        copy->esd_tail = last;
        // The copy's ENTRY points start the copied blocks.
        Record** tail = reinterpret_cast<Record**>(&copy->entries);
        *tail = nullptr;
        for (Sed* e = unit->entries; e; e = static_cast<Sed*>(e->link)) {
            Sed* c = new_perm_record<Sed>(kind::kSed);
            *c = *e;
            c->link = nullptr;
            c->unit = copy;
            if (e->block) c->block = same_position(unit->first_block, copy->first_block, e->block);
            *tail = c;
            tail = &c->link;
        }
        if (unit->exit_block)
            copy->exit_block = same_position(unit->first_block, copy->first_block, unit->exit_block);
    }
    return copy;
}

Scr* clone_scr(Pud* context_unit, Scr* region) {
    Scr* s = new_scr();
    s->kept_field = region->kept_field;
    s->parent = region->parent;
    s->flags = region->flags & (0x01 | 0x02 | 0x04);
    if (region->loop) {
        Iod* d = new_perm_record<Iod>(kind::kIod);
        d->not_root = region->loop->not_root;
        d->parent = region->loop->parent;
        s->loop = d;
    }
    std::vector<Oud*> originals, copies;
    Oud* previous = nullptr;
    for (Oud* b = region->first_member; b; b = b->next_in_region) {
        Oud* c = clone_oud(context_unit, b);
        c->region = s;
        c->previous = previous;
        if (previous) {
            previous->next_in_region = c;
            previous->link = c;
        } else {
            s->first_member = c;
        }
        previous = c;
        originals.push_back(b);
        copies.push_back(c);
    }
    for (std::size_t i = 0; i < originals.size(); ++i)
        if (!map_block_end(originals[i], copies[i], originals, &copies))
            report_internal_error(kIeNoConversionRule);
    return s;
}

bool scr_is_simple_chain(Scr* region) {
    if (region->first_child) return false;
    std::vector<Oud*> members;
    for (Oud* b = region->first_member; b; b = b->next_in_region) members.push_back(b);
    for (std::size_t i = 0; i < members.size(); ++i) {
        Oud* b = members[i];
        if (b->flags & kOudNoRegionCopy) return false;
        if (b->next_in_region != b->link) return false;
        if (i > 0 && b->previous != members[i - 1]) return false;
        if (!map_block_end(b, nullptr, members, nullptr)) return false;
    }
    return true;
}

}  // namespace rzq::il
