// Assignment statement lowering: the overlap marks, the choice of form and
// the request handed to the general reference lowering.
#include "front/const/symbols.h"
#include "lower/array_constructors.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/forall_lowering.h"
#include "lower/nodes.h"
#include "lower/reference_checks.h"
#include "lower/intrinsic_lowering.h"
#include "lower/requests.h"
#include "lower/statements.h"
#include "lower/structure_constructors.h"
#include "lower/subscript_preevaluation.h"

namespace rzq::lower {
namespace {

constexpr std::uint32_t kCarriesConstant = 0x1;    // second flag word
constexpr std::uint32_t kCompilerTemporary = 0x2000;  // first flag word
constexpr std::uint32_t kStatusOverlap = 0x80;     // attribute record: bit 7 of its status word
constexpr std::uint8_t kStorageFlagsTrivial = 0x02;  // bit 1 of the storage flags byte
constexpr std::uint16_t kAllocatableComponents = 1u << 15;

Record* as_record(const void* r) { return static_cast<Record*>(const_cast<void*>(r)); }
bool is_var(const Record* r) { return r && r->kind == il::kind::kVar; }

bool is_target_or_marked(const Var* v) {
    const scan::Attributes* a = scan::attributes_of(v);
    return (v->flags1 & scan::kVar1Target) || (v->flags2 & scan::kVar2Equivalenced) ||
           (a && (a->size_flags & kStatusOverlap));
}

bool has_allocatable_components(const Var* v) {
    if (!v || v->type != il::type::kStruct) return false;
    const scan::Attributes* a = scan::attributes_of(v);
    if (!a || !a->derived_type) return false;
    return (static_cast<const scan::DerivedTypeDef*>(a->derived_type)->type_flags & kAllocatableComponents) != 0;
}

Dse* last_element(Dse* c) {
    while (c && c->next) c = c->next;
    return c;
}

void mark_section_triplets(Record* list) {
    if (!list || list->kind != kDsuKind) return;
    auto* l = reinterpret_cast<Dsu*>(list);
    for (int i = 0; i < l->count && i < decl::kMaxRank; ++i) {
        Record* r = as_record(l->slots[i]);
        if (r && r->kind == kDasKind) {
            auto* t = reinterpret_cast<Das*>(r);
            if (t->flags & kDasVector) t->flags |= kDasSectionMark;
        }
    }
}

void raise_both() {
    LoweringState& s = lowering_state();
    s.rhs_overlaps_target = 1;
    s.rhs_overlap_deep = 1;
}

}  // namespace

int mark_derived_reference(Record* reference) {
    if (!reference) return 0;
    switch (reference->kind) {
        case il::kind::kVar:
            return has_allocatable_components(static_cast<Var*>(reference)) ? 1 : 0;
        case kDseKind: {
            auto* chain = reinterpret_cast<Dse*>(reference);
            bool section = false;
            for (Dse* e = chain; e; e = e->next) section = section || (e->flags_a & kDseSection);
            if (section)
                for (Dse* e = chain; e; e = e->next) mark_section_triplets(as_record(e->subscripts));
            return has_allocatable_components(last_element(chain)->component) ? 1 : 0;
        }
        case kDsbKind: {
            auto* d = reinterpret_cast<Dsb*>(reference);
            if (d->flags_b & kDsbSection) mark_section_triplets(as_record(d->subscripts));
            return has_allocatable_components(d->entity) ? 1 : 0;
        }
        default:
            return 0;
    }
}

int mark_derived_assignment(Record* left, Record* right) {
    if (right && (right->kind == kDseKind || right->kind == kDsbKind)) mark_derived_reference(right);
    if (left && (left->kind == il::kind::kVar || left->kind == kDseKind || left->kind == kDsbKind))
        return mark_derived_reference(left);
    return 0;
}

int expression_references_target(Record* expression) {
    LoweringState& s = lowering_state();
    if (!expression) return 0;
    if (s.assignment_target && (s.assignment_target->flags1 & kCompilerTemporary)) return 0;
    if (expression->kind == kDdyKind) {
        for (auto* n = reinterpret_cast<Ddy*>(expression); n; n = n->next)
            if (node_references_target(as_record(n->left)) || node_references_target(as_record(n->right))) return 1;
        return 0;
    }
    return node_references_target(expression);
}

int node_references_target(Record* node) {
    LoweringState& s = lowering_state();
    if (!node) return 0;
    switch (node->kind) {
        case il::kind::kVar: {
            auto* v = static_cast<Var*>(node);
            if (v == s.assignment_target) return 1;
            return v->storage_class == il::storage_class::kDummy ? 1 : 0;
        }
        case il::kind::kAad:
            for (auto* a = static_cast<il::Aae*>(static_cast<il::Aad*>(node)->words[0]); a;
                 a = static_cast<il::Aae*>(a->link))
                if (expression_references_target(a->value)) return 1;
            return 0;
        case il::kind::kAae:
            return expression_references_target(static_cast<il::Aae*>(node)->value);
        case kDdyKind: {
            // An operation among the operands: what its own operands read
            // (a reduction of the target inside `(c + sum(a)) + 5`).
            auto* n = reinterpret_cast<Ddy*>(node);
            return node_references_target(as_record(n->left)) || node_references_target(as_record(n->right)) ? 1 : 0;
        }
        case fe3_kind::kFunctionReference:
        case 175:
            // Their operands are not read here yet: assume they may.
            return 1;
        case kDseKind: {
            auto* chain = reinterpret_cast<Dse*>(node);
            if (chain->component) {
                for (Dse* e = chain; e; e = e->next)
                    if (e->component && e->component->storage_class == il::storage_class::kDummy)
                        return 1;
                if (chain->component == s.assignment_target) {
                    auto* target = reinterpret_cast<Dse*>(s.assignment_target_chain);
                    Dse* a = target;
                    Dse* b = chain;
                    bool same = true;
                    while (a && b) {
                        if (a->component != b->component) {
                            same = false;
                            break;
                        }
                        a = a->next;
                        b = b->next;
                    }
                    if (same) return 1;
                }
            }
            for (Dse* e = chain; e; e = e->next)
                if (node_references_target(as_record(e->words[0])) || node_references_target(as_record(e->subscripts)) ||
                    node_references_target(as_record(e->substring)))
                    return 1;
            return 0;
        }
        case kDsbKind: {
            auto* d = reinterpret_cast<Dsb*>(node);
            Var* array = d->entity;
            if ((array && array == s.assignment_target) ||
                (array && array->storage_class == il::storage_class::kDummy) || d->word)
                return 1;
            return node_references_target(as_record(d->subscripts)) || node_references_target(as_record(d->substring))
                       ? 1
                       : 0;
        }
        case kDasKind: {
            auto* t = reinterpret_cast<Das*>(node);
            if (t->flags & kDasVector) return node_references_target(as_record(t->upper));
            return node_references_target(as_record(t->lower)) || node_references_target(as_record(t->upper)) ||
                           node_references_target(as_record(t->stride))
                       ? 1
                       : 0;
        }
        case kDsuKind: {
            auto* l = reinterpret_cast<Dsu*>(node);
            for (int i = 0; i < l->count && i < decl::kMaxRank; ++i)
                if (node_references_target(as_record(l->slots[i]))) return 1;
            return 0;
        }
        default:
            return 0;
    }
}

void set_assignment_marks(AnalysedAssignment& a) {
    LoweringState& s = lowering_state();
    Record* left = as_record(a.variable);
    s.assignment_target_chain = nullptr;
    if (left && left->kind == il::kind::kVar) {
        s.assignment_target = static_cast<Var*>(left);
    } else if (left && left->kind == kDseKind) {
        s.assignment_target = reinterpret_cast<Dse*>(left)->component;
        s.assignment_target_chain = left;
    } else if (left && left->kind == kDsbKind) {
        s.assignment_target = reinterpret_cast<Dsb*>(left)->entity;
    } else {
        lowering_error(fe3_error::kAssignmentTarget);
    }
    Var* target = s.assignment_target;
    Record* right = as_record(a.expression);
    if (target) {
        // A TARGET or marked target, unless the right side is a constant or
        // an unmarked variable.
        bool plain_right = right && (right->kind == il::kind::kCnt ||
                                     (is_var(right) && !is_target_or_marked(static_cast<Var*>(right))));
        if (is_target_or_marked(target) && !plain_right) raise_both();
        if (target->storage_class == il::storage_class::kDummy) raise_both();
    }
    for (auto* e = reinterpret_cast<Dse*>(s.assignment_target_chain); e; e = e->next) {
        Var* v = e->component;
        if (!v) continue;
        if (v->flags2 & scan::kVar2Pointer) raise_both();
        else if ((v->flags1 & scan::kVar1Target) || (v->flags2 & scan::kVar2Equivalenced)) s.rhs_overlap_deep = 1;
    }
    const Dco* d = a.assignment_descriptor;
    bool array = d && d->shape;
    bool character = d && (d->type == il::type::kChar || d->type == il::type::kNchar);
    if ((array || (character && (s.language_level == '9' || s.char_overlap_check == 1))) &&
        expression_references_target(right))
        raise_both();
    s.rhs_trivial = 0;
    if (right && (right->kind == il::kind::kCnt ||
                  (is_var(right) && ((static_cast<Var*>(right)->fe_flag_byte & kStorageFlagsTrivial) ||
                                     (static_cast<Var*>(right)->flags2 & kCarriesConstant))))) {
        s.rhs_overlaps_target = 0;
        s.rhs_overlap_deep = 0;
        s.rhs_trivial = 1;
    }
}

void fe3_lower_assignment() {
    LoweringState& s = lowering_state();
    s.rhs_overlaps_target = 0;
    s.rhs_overlap_deep = 0;
    auto* a = reinterpret_cast<AnalysedAssignment*>(s.current_statement);
    // The managed forms are not built yet.
    if (s.managed_target) {
        refuse_managed_constructors(a->expression);
        lowering_error(fe3_error::kNotBuilt);
    }
    // A statement FE2 left without a descriptor holds a form its analysis
    // does not take yet: stop rather than drop it.
    if (!a->assignment_descriptor) lowering_error(fe3_error::kNotBuilt);
    if (s.forall_nest_current) {
        lower_forall_assignment(*a);
        return;
    }
    set_assignment_marks(*a);
    Record* variable = as_record(a->variable);
    Record* expression = as_record(a->expression);
    emit_definition_check(variable, a->expression_descriptor && a->expression_descriptor->shape);
    mark_derived_assignment(variable, expression);
    if (expand_structure_constructor(variable, expression, a->assignment_descriptor) ||
        expand_array_constructor(variable, expression, a->assignment_descriptor)) {
        s.rhs_overlaps_target = 0;
        s.rhs_overlap_deep = 0;
        s.rhs_trivial = 0;
        s.assignment_target = nullptr;
        s.assignment_target_chain = nullptr;
        return;
    }
    const Var* whole = is_var(variable) ? static_cast<Var*>(variable)
                       : variable && variable->kind == kDsbKind ? reinterpret_cast<const Dsb*>(variable)->entity
                                                                : nullptr;
    if (!whole || is_target_or_marked(whole) || !lower_matmul_assignment(variable, expression)) {
        LoweringRequest r{};
        r.flags = request_flag::kArray;
        r.target = variable;
        r.source = expression;
        r.shape_source = a->assignment_descriptor;
        preevaluate_subscripts(r);
        lower_data_reference(r);
    }
    s.rhs_overlaps_target = 0;
    s.rhs_overlap_deep = 0;
    s.rhs_trivial = 0;
    s.assignment_target = nullptr;
    s.assignment_target_chain = nullptr;
}

}  // namespace rzq::lower
