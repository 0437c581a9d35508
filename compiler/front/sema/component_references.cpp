// Structure component references: the parts of base%component%... made a
// chain of DSE parts, the rules on parts of nonzero rank applied, and the
// chain's value descriptor: the last part's type, the ranked part's shape.
#include <vector>

#include "front/const/literals.h"
#include "front/const/symbols.h"
#include "front/sema/calls.h"
#include "front/sema/loop_records.h"

namespace rzq::sema {

namespace {
constexpr std::uint8_t kSelectCode = 51;
}  // namespace

void collect_parts(front::Dex* token, std::vector<front::Dex*>& parts) {
    auto* base = static_cast<front::Dex*>(token->operand);
    if (!base) return;
    if (base->form == front::dex_form::kComponents) collect_parts(base, parts);
    else parts.push_back(base);
    for (front::Dex* t = base->next; t; t = t->next) {
        // The designator reader nests the rest of a chain to the right.
        if (t->form == front::dex_form::kComponents) collect_parts(t, parts);
        else parts.push_back(t);
        if (t->op != kSelectCode) break;
    }
}

namespace {

// One part: its entity with its descriptor, or the analysed element or
// section of it. 0, or 1 after a message.
int make_part(front::Dex* t, Dse& part) {
    if (t->form == front::dex_form::kOperand) {
        if (scan::record_kind(t->operand) != il::kind::kVar) return 1;
        auto* v = static_cast<il::Var*>(t->operand);
        part.component = v;
        // An array component whose extents are not laid out yet still has its rank.
        Dys* shape = (v->shape_flags & scan::kShapeArray) ? make_value_descriptor(v)->shape : nullptr;
        part.descriptor = new_value_descriptor(v->type, v->type, shape);
        part.descriptor->derived_type = expression_derived_type(v);
        if (shape) {
            part.flags_a |= kDseArrayComponent;
            if (shape->flags & kShapeNotConstant) part.descriptor->flags |= kDcoShapeNotConstant;
        }
        if (v->flags2 & scan::kVar2Pointer) part.flags_a |= kDsePointer;
        return 0;
    }
    Fe2StatementState& s = fe2_statement_state();
    if (s.operand_top >= kOperandSlots) return 1;
    s.operands[++s.operand_top] = nullptr;
    const int r = analyse_designator_operand(t);
    const void* value = s.operands[s.operand_top--];
    if (r != 0) {
        if (r < 0) s.analysis_deferred = true;
        return 1;
    }
    if (scan::record_kind(value) != kDsbKind) return 1;
    const auto* b = static_cast<const Dsb*>(value);
    part.component = b->entity;
    part.subscripts = b->subscripts;
    part.substring = b->substring;
    part.descriptor = b->descriptor;
    if (b->descriptor && b->descriptor->shape) part.flags_a |= kDseArrayReference;
    if (b->flags_b & kDsbVector) part.flags_a |= kDseMark5;
    if (b->entity && (b->entity->flags2 & scan::kVar2Pointer)) part.flags_a |= kDsePointer;
    return 0;
}

}  // namespace

int analyse_component_reference(front::Dex* token) {
    Fe2StatementState& s = fe2_statement_state();
    std::vector<front::Dex*> tokens;
    collect_parts(token, tokens);
    if (tokens.size() < 2) {
        s.analysis_deferred = true;
        return 1;
    }
    // A base neither a name nor a subscripted name (`m(1)%n` of a scalar
    // m, which FE1 reads as a function reference).
    if (tokens[0]->form != front::dex_form::kOperand && tokens[0]->form != front::dex_form::kElement) {
        fe2_diagnose_entity_at(2241, nullptr, token->operand_line, token->operand_column);
        return 1;
    }
    const int slot = s.operand_top;
    Dse* first = nullptr;
    Dse* previous = nullptr;
    for (front::Dex* t : tokens) {
        auto* part = fe2_arena().make<Dse>(kDseKind);
        if (make_part(t, *part)) {
            s.operand_top = slot;
            return 1;
        }
        if (previous) previous->next = part;
        else first = part;
        previous = part;
    }
    s.operand_top = slot;
    auto fail = [&](int number, const void* entity) {
        fe2_diagnose_entity_at(number, entity, token->operand_line, token->operand_column);
        return 1;
    };
    const Dco* ranked = nullptr;
    const Dse* last = first;
    for (const Dse* p = first; p; p = p->next) {
        last = p;
        const il::Var* v = p->component;
        if (ranked && v && (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)))
            return fail((v->flags2 & scan::kVar2Pointer) ? 2127 : 2141, first->component);
        if (p->descriptor && p->descriptor->shape) {
            if (ranked) return fail(2241, first->component);
            ranked = p->descriptor;
        }
    }
    const Dco* tail = last->descriptor;
    Dco* d = new_value_descriptor(tail ? tail->type : 0, tail ? tail->second_type : 0,
                                  ranked ? ranked->shape : nullptr);
    if (ranked) d->flags |= ranked->flags & kDcoShapeNotConstant;
    d->derived_type = tail ? tail->derived_type : nullptr;
    // The first part carries the whole reference's descriptor.
    first->descriptor = d;
    if (ranked) fe2_unit_state().fe2_mode_flags |= mode::kArrayStatement;
    if (analyse_component_substring(token, first)) return 1;
    s.operands[slot] = first;
    return 0;
}

}  // namespace rzq::sema
