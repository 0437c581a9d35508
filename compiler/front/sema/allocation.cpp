// ALLOCATE, DEALLOCATE and NULLIFY: the STAT= variable, each object and
// the bounds of each ALLOCATE object; the allocation marks later phases read.
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/literals.h"
#include "front/sema/calls.h"
#include "front/sema/control_statements.h"

namespace rzq::sema {

namespace {

using front::Dex;

bool is_var(const void* x) { return scan::record_kind(x) == il::kind::kVar; }
using scan::is_dummy;

// The entities a designator's tokens name, outermost first: the entity, or
// the part entities of a component chain.
template <class F>
void for_each_part_entity(const Dex* first, F f) {
    auto part = [&](const Dex* t) {
        if (t->form == 0) {
            if (is_var(t->operand)) f(static_cast<il::Var*>(t->operand));
        } else if (const auto* head = static_cast<const Dex*>(t->operand); head && is_var(head->operand)) {
            f(static_cast<il::Var*>(head->operand));
        }
    };
    for (const Dex* t = first; t; t = t->next) {
        if (t->form == front::dex_form::kComponents) {
            std::vector<Dex*> parts;
            collect_parts(const_cast<Dex*>(t), parts);
            for (const Dex* p : parts) part(p);
        } else {
            part(t);
        }
        if (t->op == 48) break;
    }
}

// The entity a message names: the first the tokens name.
il::Var* named_entity(const Dex* first) {
    il::Var* named = nullptr;
    for_each_part_entity(first, [&](il::Var* v) {
        if (!named) named = v;
    });
    return named;
}

bool intent_in_dummy(const il::Var* v) { return (v->flags1 & scan::kVar1IntentIn) && is_dummy(v); }

// 0 when the STAT= variable passes; after FE2 it is its analysed value.
int check_stat_variable(Dex*& stat) {
    if (!stat) return 0;
    il::Var* entity = named_entity(stat);
    if (entity && stat->form == front::dex_form::kOperand && (entity->flags2 & scan::kVar2NamedConstant)) {
        fe2_diagnose_entity_at(1503, entity, stat->operand_line, stat->operand_column);
        return 1;
    }
    if (entity) {
        entity->flags1 |= kVar1Defined;
        if (intent_in_dummy(entity)) {
            fe2_diagnose_entity(2042, entity);
            return 1;
        }
    }
    const void* value = nullptr;
    Dco* d = nullptr;
    if (analyse_token_list(stat, &value, &d) || !d) return 1;
    if (references_recorded()) fe2_record_references(value, 3);
    if (!(d->type >= front::kInteger1 && d->type <= front::kInteger8)) {
        fe2_diagnose_entity_at(2402, entity, stat->operand_line, stat->operand_column);
        return 1;
    }
    if (d->shape || (is_var(value) && is_array_entity(static_cast<const il::Var*>(value)))) {
        fe2_diagnose_entity_at(2403, entity, stat->operand_line, stat->operand_column);
        return 1;
    }
    stat = static_cast<Dex*>(const_cast<void*>(value));
    return 0;
}

// 0 when the object was analysed; its entities get the allocation mark.
// After FE2 the object is its analysed value.
int check_object(scan::AllocationObject* o, bool defined, il::Var** entity = nullptr) {
    if (!o->object) return 1;
    const void* value = nullptr;
    Dco* d = nullptr;
    if (analyse_token_list(o->object, &value, &d)) return 1;
    std::vector<il::Var*> parts;
    for_each_part_entity(o->object, [&](il::Var* v) {
        v->flags3 |= kVar3Allocated;
        if (defined) v->flags1 |= kVar1Defined;
        parts.push_back(v);
    });
    // The object's association is defined: an INTENT(IN) part before it
    // is not reached through a POINTER part.
    if (parts.size() > 1 && !defined_through_pointer(o->object, true))
        for (il::Var* v : parts)
            if (intent_in_dummy(v)) fe2_diagnose_entity(2042, v);
    il::Var* last = parts.empty() ? nullptr : parts.back();
    if (references_recorded()) {
        const bool pointer = last && (last->flags2 & scan::kVar2Pointer);
        fe2_record_references(value, pointer ? 5 : 3);
    }
    if (value) o->object = static_cast<Dex*>(const_cast<void*>(value));
    if (entity) *entity = last;
    return 0;
}

il::Cnt* shared_one() {
    const std::uint32_t one[2] = {1, 0};
    return front::make_constant(front::kInteger4, 0, one);
}

// 0 when the bound passes; absent, it is the constant 1.
int check_bound(Dex*& bound, const Dex* object) {
    if (!bound) {
        bound = static_cast<Dex*>(static_cast<void*>(shared_one()));
        return 0;
    }
    if (scan::record_kind(bound) != front::kExpressionKind) return 0;
    const void* value = nullptr;
    Dco* d = nullptr;
    if (analyse_token_list(bound, &value, &d) || !d) return 1;
    if (references_recorded()) fe2_record_references(value, 1);
    const int t = d->type;
    const scan::LineRecord* line = object ? object->operand_line : nullptr;
    const int column = object ? object->operand_column : 0;
    if ((t >= front::kLogical1 && t <= front::kNational) || t == front::kLogical2 || t == front::kLogical8) {
        fe2_diagnose_entity_at(2501, nullptr, line, column);
        return 1;
    }
    if (d->shape) {
        fe2_diagnose_entity_at(2202, nullptr, line, column);
        return 1;
    }
    // After FE2 the bound is its analysed value.
    bound = static_cast<Dex*>(const_cast<void*>(value));
    return 0;
}

}  // namespace

void fe2_allocate_statement() {
    auto* item = static_cast<scan::AllocateItem*>(fe2_statement_state().current_statement);
    if (check_stat_variable(item->stat)) return;
    for (scan::AllocationObject* o = item->objects; o; o = o->next) {
        const Dex* at = o->object;
        il::Var* entity = nullptr;
        if (check_object(o, item->source != nullptr, &entity)) return;
        // As many bounds as the array's rank (a component's, known only now).
        const decl::ArraySpec* spec = o->rank ? array_spec(entity) : nullptr;
        if (spec && spec->rank != o->rank) {
            fe2_diagnose_entity(1420, entity);
            return;
        }
        for (int i = 0; i < o->rank && o->bounds; ++i) {
            if (check_bound(o->bounds[2 * i], at) || check_bound(o->bounds[2 * i + 1], at)) return;
        }
    }
}

void fe2_deallocate_statement() {
    scan::StatementItem* item = fe2_statement_state().current_statement;
    scan::AllocationObject* objects = nullptr;
    if (item->code == scan::code::kDeallocate) {
        auto* d = static_cast<scan::DeallocateItem*>(item);
        if (check_stat_variable(d->stat)) return;
        objects = d->objects;
    } else {
        objects = static_cast<scan::NullifyItem*>(item)->objects;
    }
    for (scan::AllocationObject* o = objects; o; o = o->next)
        if (check_object(o, false)) return;
}

}  // namespace rzq::sema
