// Value descriptors and shape records of analysed operands: their types,
// shapes and derived types, the type classes, the conformance of two
// operands, whole-entity references of dummy arguments and the redirection
// of references to held entities.
#include <algorithm>
#include <cstdint>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/diagnostic_api.h"
#include "front/const/init_expression.h"
#include "front/const/symbols.h"
#include "front/scan/declared_sizes.h"
#include "front/scan/decl_standins.h"
#include "front/scan/type_layout.h"
#include "front/const/expression_copy.h"
#include "front/sema/expression_analysis.h"
#include "front/sema/loop_records.h"

namespace rzq::sema {

namespace {

// The wrapped value of the bound expressions stands for its operand.
const void* unwrap(const void* operand) {
    if (scan::record_kind(operand) == kWrappedValueKind &&
        static_cast<const WrappedValue*>(operand)->op == kWrappedValueOperator)
        return static_cast<const WrappedValue*>(operand)->operand;
    return operand;
}

bool in_class(int t, int c) {
    switch (c) {
    case 1: return t >= 1 && t <= 4;
    case 2: return t == 15 || t == 16 || t == 25 || t == 26;
    case 3: return t >= 1 && t <= 11;
    case 4: return t >= 1 && t <= 14;
    case 5: return t == 3;
    case 6: return t == 16;
    case 7: return t == 17;
    case 8: return t == 2 || t == 3 || t == 17;
    case 9: return t == 2 || t == 3;
    case 10: return t == 2 || t == 3 || (t >= 9 && t <= 11);
    case 11: return (t >= 1 && t <= 4) || t == 15 || t == 16 || t == 17;
    case 12: return t >= 1 && t <= 16;
    case 13: return t == 3 || t == 17;
    case 14: return (t >= 1 && t <= 3) || t == 17;
    case 15: return t == 17 || t == 19;
    case 16: return t == 2 || t == 3 || (t >= 9 && t <= 14);
    case 17: return t >= 1 && t <= 3;
    case 18: return t == 3 || t == 4;
    case 19: return t >= 2 && t <= 4;
    case 20: return t == 3 || t == 4 || t == 17;
    case 21: return managed_target() ? t == 15 : (t == 16 || t == 26);
    default: return false;
    }
}

// 0 scalar, 1 extents not constant, 2 constant.
int shape_class(const Dys* s) {
    if (!s) return 0;
    return (s->flags & kShapeNotConstant) ? 1 : 2;
}

Dys* copy_shape(const Dys* s) {
    auto* d = fe2_arena().make<Dys>(kDysKind);
    d->rank = s->rank;
    d->element_count = s->element_count;
    for (std::uint32_t i = 0; i < s->rank && i < static_cast<std::uint32_t>(decl::kMaxRank); ++i)
        d->extents[i] = s->extents[i];
    return d;
}

bool same_value(const void* a, const void* b) {
    if (a == b) return true;
    std::int64_t x = 0, y = 0;
    return a && b && decl::integer_constant_value(a, &x) && decl::integer_constant_value(b, &y) && x == y;
}

bool whole_dummy_reference(const void* operand, const il::Var** entity) {
    if (scan::record_kind(operand) != kDsbKind) return false;
    const auto* d = static_cast<const Dsb*>(operand);
    if (!d->associated || d->subscripts || d->substring) return false;
    *entity = d->entity;
    return true;
}

// The result descriptor of an analysed function reference.
Dco* reference_descriptor(const void* reference) {
    void* d = static_cast<const scan::ProcedureReference*>(reference)->result;
    if (scan::record_kind(d) != kDcoKind) driver::report_fatal_error(101, kErrorTypeKind);
    return static_cast<Dco*>(d);
}

}  // namespace

const decl::ArraySpec* array_spec(const il::Var* v) {
    if (!is_array_entity(v)) return nullptr;
    const scan::Attributes* a = scan::attributes_of(v);
    return a ? static_cast<const decl::ArraySpec*>(a->dimension) : nullptr;
}

bool assumed_size_array(const il::Var* v) {
    const decl::ArraySpec* s = array_spec(v);
    return s && (s->shape & decl::kShapeAssumedSize);
}

bool managed_target() {
    const driver::OptionBlock* o = fe2_options();
    return o && o->managed_target;
}

bool run_time_checks_on(const driver::OptionBlock* o) {
    return o && (o->subscript_check || o->undefined_check || o->argument_check || o->shape_check ||
                 o->extended_undefined_check);
}

Dco* new_value_descriptor(int type, int second_type, Dys* shape) {
    auto* d = fe2_arena().make<Dco>(kDcoKind);
    d->type = static_cast<std::uint8_t>(type);
    d->second_type = static_cast<std::uint8_t>(second_type);
    d->shape = shape;
    return d;
}

namespace {

// The shape of a constant array object (a folded constructor or a value
// of the constant evaluator): its extents and element count.
Dys* constant_object_shape(const il::Var& v) {
    if (!front::is_array_object(&v)) return nullptr;
    const front::Ard* a = front::array_of(&v);
    if (!a || !a->szd || !a->szd->rank) return nullptr;
    auto* d = fe2_arena().make<Dys>(kDysKind);
    d->rank = a->szd->rank;
    d->element_count = a->szd->count;
    for (std::uint32_t i = 0; i < d->rank && i < decl::kMaxRank; ++i) d->extents[i] = a->szd->extents[i];
    return d;
}

}  // namespace

Dys* entity_shape(const il::Var& v) {
    const decl::ArraySpec* s = array_spec(&v);
    if (!s) return constant_object_shape(v);
    if (!s->extents && s->rank > 0 &&
        ((s->shape2 & decl::kShapeDeferred) || ((s->shape2 & decl::kShapeExplicit) && scan::is_dummy(&v)))) {
        // A deferred shape without extents (as a module file gives it
        // back), or an explicit one not completed yet (an interface
        // body's dummy): its rank, of extents not constant.
        Dys* shape = fe2_arena().make<Dys>(kDysKind);
        shape->rank = s->rank;
        shape->flags = kShapeNotConstant;
        return shape;
    }
    return reinterpret_cast<Dys*>(s->extents);
}

Dco* make_value_descriptor(const void* e) {
    e = unwrap(e);
    Fe2StatementState& st = fe2_statement_state();
    Dys* shape = nullptr;
    std::uint16_t flags = 0;
    int type = 0;
    if (scan::record_kind(e) == il::kind::kVar) {
        const auto& v = *static_cast<const il::Var*>(e);
        type = v.type;
        if (is_array_entity(&v)) {
            if (const decl::ArraySpec* spec = array_spec(&v)) {
                shape = reinterpret_cast<Dys*>(spec->extents);
                if (!shape) {
                    shape = fe2_arena().make<Dys>(kDysKind);
                    shape->rank = spec->rank;
                    shape->flags = kShapeNotConstant;
                }
                if (shape->flags & kShapeNotConstant) {
                    st.expression_flags |= kDcoShapeNotConstant;
                    flags |= kDcoShapeNotConstant;
                }
            }
        }
        if (!shape) shape = constant_object_shape(v);
        if (v.flags2 & scan::kVar2Promoted) flags |= kDcoPrecision;
    } else if (scan::record_kind(e) == il::kind::kCnt) {
        const auto* c = static_cast<const il::Cnt*>(e);
        type = c->type;
        if (c->flags & front::fe_cnt_flag::kMarked) flags |= kDcoPrecision;
    }
    Dco* d = new_value_descriptor(type, type, shape);
    d->flags = flags;
    if (scan::record_kind(e) == il::kind::kVar) {
        const auto& v = *static_cast<const il::Var*>(e);
        if (const scan::Attributes* a = scan::attributes_of(v))
            if ((a->attributes & scan::kAttrEnumerationType) || v.type == 18) d->derived_type = a->derived_type;
    }
    return d;
}

Dco* descriptor_of(const void* value) {
    value = unwrap(value);
    switch (scan::record_kind(value)) {
    case kDdyKind: return static_cast<const Ddy*>(value)->descriptor;
    case kDsbKind: return static_cast<const Dsb*>(value)->descriptor;
    case kDseKind: return static_cast<const Dse*>(value)->descriptor;
    case kDadKind: return static_cast<const Dad*>(value)->descriptor;
    case kDtsKind: return static_cast<const Dts*>(value)->descriptor;
    case scan::kProcedureReferenceKind: return reference_descriptor(value);
    case il::kind::kVar:
    case il::kind::kCnt: return make_value_descriptor(value);
    default: return nullptr;
    }
}

Dys* operand_shape(Dys** out, const void* operand) {
    operand = unwrap(operand);
    Dys* s = nullptr;
    switch (scan::record_kind(operand)) {
    case il::kind::kPud: {
        const auto* u = static_cast<const il::Pud*>(operand);
        s = u->result ? entity_shape(*u->result) : nullptr;
        break;
    }
    case il::kind::kErd:
    case il::kind::kCnt: break;
    case il::kind::kVar: s = entity_shape(*static_cast<const il::Var*>(operand)); break;
    case kDdyKind: s = static_cast<const Ddy*>(operand)->descriptor->shape; break;
    case kDsbKind: s = static_cast<const Dsb*>(operand)->descriptor->shape; break;
    case kDseKind: s = static_cast<const Dse*>(operand)->descriptor->shape; break;
    case kDadKind: s = static_cast<const Dad*>(operand)->descriptor->shape; break;
    case kDtsKind: break;
    case scan::kProcedureReferenceKind: s = reference_descriptor(operand)->shape; break;
    default: driver::report_fatal_error(101, kErrorShapeKind);
    }
    if (out) *out = s;
    return s;
}

void operand_type_code(int* out, const void* operand) {
    operand = unwrap(operand);
    switch (scan::record_kind(operand)) {
    case il::kind::kPud: {
        const auto* u = static_cast<const il::Pud*>(operand);
        *out = u->result ? u->result->type : 0;
        return;
    }
    case il::kind::kErd: {
        const auto* e = static_cast<const ExternalReference*>(operand);
        *out = e->type ? e->type->type : e->type_code;
        return;
    }
    case il::kind::kVar:
    case il::kind::kCnt: *out = static_cast<const il::Record*>(operand)->type; return;
    case kDdyKind: *out = static_cast<const Ddy*>(operand)->descriptor->type; return;
    case kDsbKind: *out = static_cast<const Dsb*>(operand)->descriptor->type; return;
    case kDseKind: *out = static_cast<const Dse*>(operand)->descriptor->type; return;
    case kDadKind: *out = static_cast<const Dad*>(operand)->type; return;
    case kDtsKind: *out = static_cast<const Dts*>(operand)->type; return;
    case scan::kProcedureReferenceKind: *out = reference_descriptor(operand)->type; return;
    default: driver::report_fatal_error(101, kErrorTypeKind);
    }
}

int operand_type(const void* operand) {
    int t = 0;
    operand_type_code(&t, operand);
    return t;
}

const void* expression_derived_type(const void* e) {
    e = unwrap(e);
    switch (scan::record_kind(e)) {
    case il::kind::kVar: {
        const scan::Attributes* a = scan::attributes_of(static_cast<const il::Var*>(e));
        return a ? a->derived_type : nullptr;
    }
    case kDsbKind: return expression_derived_type(static_cast<const Dsb*>(e)->entity);
    case kDdyKind: return static_cast<const Ddy*>(e)->descriptor->derived_type;
    case kDtsKind: return static_cast<const Dts*>(e)->derived_type;
    case kDadKind: return static_cast<const Dad*>(e)->descriptor->derived_type;
    case scan::kProcedureReferenceKind: return reference_descriptor(e)->derived_type;
    case kDseKind: {
        const auto* d = static_cast<const Dse*>(e);
        while (d->next) d = d->next;
        return expression_derived_type(d->component);
    }
    default: return nullptr;
    }
}

int check_operand_type_class(const void* x, int type_class, int message, const scan::LineRecord* line,
                             int column) {
    x = unwrap(x);
    const bool is_dco = scan::record_kind(x) == kDcoKind;
    const int t = is_dco ? static_cast<const Dco*>(x)->type : operand_type(x);
    const bool is_entity = scan::record_kind(x) == il::kind::kVar;
    if ((is_dco && static_cast<const Dco*>(x)->shape) ||
        (is_entity && is_array_entity(static_cast<const il::Var*>(x)))) {
        fe2_diagnose_entity(2500, nullptr);
        return 1;
    }
    if (in_class(t, type_class)) return 0;
    if (message) fe2_diagnose_entity_at(message, is_entity ? x : nullptr, line, column);
    return 1;
}

Dys* conform_operand_shapes(Dys** out, const void* a, const void* b, int mode) {
    Dys* sa = operand_shape(nullptr, a);
    Dys* sb = operand_shape(nullptr, b);
    const driver::OptionBlock* o = fe2_options();
    for (const void* x : {a, b}) {
        x = unwrap(x);
        if (mode == 1) {
            const il::Var* e = nullptr;
            if (scan::record_kind(x) == il::kind::kVar) e = static_cast<const il::Var*>(x);
            else whole_dummy_reference(x, &e);
            if (e && assumed_size_array(e)) {
                fe2_diagnose_entity(2110, e);
                auto* r = fe2_arena().make<Dys>(kDysKind);
                r->flags = kShapeMismatch;
                if (out) *out = r;
                return r;
            }
        }
        (void)o;
    }
    Dys* r = nullptr;
    const int ca = shape_class(sa), cb = shape_class(sb);
    if (ca == 0 && cb == 0) {
        r = nullptr;
    } else if (ca == 0 || cb == 0) {
        r = ca == 0 ? sb : sa;
    } else {
        if (ca == 1 || cb == 1) {
            const Dys* constant = ca == 2 ? sa : (cb == 2 ? sb : nullptr);
            if (sa->rank == sb->rank) {
                r = copy_shape(constant ? constant : sa);
            } else {
                r = copy_shape(constant ? constant : sb);
                r->flags |= kShapeMismatch;
            }
            r->flags |= kShapeNotConstant;
        } else {
            r = copy_shape(sa);
            bool mismatch = sa->rank != sb->rank;
            if (!mismatch && !same_value(sa->element_count, sb->element_count)) mismatch = true;
            for (std::uint32_t i = 0; !mismatch && i < sa->rank && i < static_cast<std::uint32_t>(decl::kMaxRank); ++i)
                if (!same_value(sa->extents[i], sb->extents[i])) mismatch = true;
            if (mismatch) r->flags |= kShapeMismatch;
        }
    }
    if (out) *out = r;
    return r;
}

Dys* component_constant_shape(const il::Var& c) {
    if (!(c.shape_flags & scan::kShapeArray) || (c.flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)))
        return nullptr;
    if (const decl::ArraySpec* spec = array_spec(&c); spec && spec->extents) {
        auto* laid = reinterpret_cast<Dys*>(spec->extents);
        return (laid->flags & kShapeNotConstant) || !laid->element_count ? nullptr : laid;
    }
    const scan::Attributes* a = scan::attributes_of(c);
    const auto* s = a ? static_cast<const scan::ComponentShape*>(a->shape) : nullptr;
    if (!s || s->deferred || s->rank <= 0 || s->rank > decl::kMaxRank) return nullptr;
    const auto* type = static_cast<const scan::DerivedTypeDef*>(a->owning_type);
    // The type's layout folded the bounds; else only constant bounds count.
    const bool laid_out = (a->attributes & scan::kAttrLaidOut) && type &&
                          (type->type_flags & scan::kTypeFlagLaidOut) &&
                          !(type->type_flags & scan::kTypeFlagLayoutFailed);
    std::int64_t extents[decl::kMaxRank];
    if (laid_out) std::copy(s->extent, s->extent + s->rank, extents);
    else if (decl::declared_constant_extents(c, extents) != s->rank) return nullptr;
    auto* d = fe2_arena().make<Dys>(kDysKind);
    d->rank = static_cast<std::uint32_t>(s->rank);
    std::int64_t count = 1;
    for (int i = 0; i < s->rank; ++i) {
        const std::int64_t extent = extents[i];
        if (extent < 0 || (extent && count > INT32_MAX / extent)) return nullptr;
        count *= extent;
        d->extents[i] = make_address_constant(extent);
    }
    d->element_count = make_address_constant(count);
    return d;
}

const Dys* declared_operand_shape(const void* operand) {
    operand = unwrap(operand);
    if (scan::record_kind(operand) == kDseKind) {
        for (const auto* p = static_cast<const Dse*>(operand); p; p = p->next)
            if ((p->flags_a & kDseArrayComponent) && !p->subscripts && p->component)
                if (const Dys* s = component_constant_shape(*p->component)) return s;
    }
    return operand_shape(nullptr, operand);
}

bool constant_extents_differ(const Dys* a, const Dys* b) {
    if (shape_class(a) != 2 || shape_class(b) != 2 || a->rank != b->rank) return false;
    for (std::uint32_t i = 0; i < a->rank && i < static_cast<std::uint32_t>(decl::kMaxRank); ++i)
        if (a->extents[i] && b->extents[i] && !same_value(a->extents[i], b->extents[i])) return true;
    return false;
}

const void* make_entity_section_reference(il::Var* e) {
    auto* d = fe2_arena().make<Dsb>(kDsbKind);
    d->type = e->type;
    d->tag = kDsbWholeEntity;
    d->entity = e;
    if (scan::Attributes* a = scan::attributes_of(e)) d->associated = a->linked;
    d->descriptor = make_value_descriptor(e);
    if (d->associated) {
        d->associated->flags1 |= kVar1Used;
        if (is_held_entity(d->associated)) return redirect_entity_reference(d);
    }
    return d;
}

bool is_named_constant_operand(const void* operand) {
    operand = unwrap(operand);
    if (scan::record_kind(operand) != il::kind::kVar) return false;
    const auto& v = *static_cast<const il::Var*>(operand);
    return (v.flags2 & scan::kVar2NamedConstant) && !is_array_entity(&v) && v.type != 18;
}

const void* named_constant_value(const il::Var& v) {
    if (references_recorded()) fe2_record_references(&v, 1);
    const scan::Attributes* a = scan::attributes_of(v);
    if (!a || !a->value || !a->value->value) return &v;
    return a->value->value;
}

namespace {

// The holder of a held entity: its attribute record's further record, whose
// link word names the holder.
il::Var* holder_of(const il::Var& e) {
    const scan::Attributes* a = scan::attributes_of(e);
    const auto* link = a ? static_cast<const il::Record*>(a->further) : nullptr;
    return link && scan::record_kind(link->link) == il::kind::kVar ? static_cast<il::Var*>(static_cast<void*>(link->link))
                                                                   : nullptr;
}

Dco* copy_descriptor(const Dco* d) {
    if (!d) return nullptr;
    auto* c = fe2_arena().make<Dco>(kDcoKind);
    *c = *d;
    c->next = nullptr;
    return c;
}

}  // namespace

bool is_held_entity(const il::Var* e) {
    const scan::Attributes* a = e ? scan::attributes_of(e) : nullptr;
    return e && (e->flags2 & kVar2HeldInside) && a && (a->attributes & kAttrHeldInside) &&
           !(a->attributes & kAttrHeldApart);
}

const void* redirect_entity_reference(const void* r) {
    r = unwrap(r);
    il::Var* e = nullptr;
    switch (scan::record_kind(r)) {
    case il::kind::kVar: {
        const auto& v = *static_cast<const il::Var*>(r);
        const scan::Attributes* a = scan::attributes_of(v);
        if ((v.flags2 & scan::kVar2NamedConstant) && !is_array_entity(&v) &&
            !(a && (a->attributes & scan::kAttrEnumerationType)))
            return named_constant_value(v);
        e = const_cast<il::Var*>(&v);
        break;
    }
    case kDseKind: e = static_cast<const Dse*>(r)->component; break;
    case kDsbKind: e = static_cast<const Dsb*>(r)->entity; break;
    default: driver::report_fatal_error(101, kErrorRedirectKind);
    }
    if (!is_held_entity(e)) return r;
    il::Var* holder = holder_of(*e);
    if (!holder) driver::report_fatal_error(101, kErrorHeldEntity);
    auto* p = fe2_arena().make<Dse>(kDseKind);
    p->flags_b = kDseHolderPart;
    p->component = holder;
    switch (scan::record_kind(r)) {
    case il::kind::kVar: {
        auto* q = fe2_arena().make<Dse>(kDseKind);
        q->component = e;
        q->descriptor = make_value_descriptor(e);
        q->flags_a = kDseMark6;
        p->next = q;
        p->descriptor = make_value_descriptor(e);
        break;
    }
    case kDseKind: {
        const auto* d = static_cast<const Dse*>(r);
        p->next = const_cast<Dse*>(d);
        p->flags_a |= d->flags_a & kDseMark6;
        p->descriptor = copy_descriptor(d->descriptor);
        break;
    }
    default: {
        const auto* b = static_cast<const Dsb*>(r);
        auto* q = fe2_arena().make<Dse>(kDseKind);
        q->component = b->entity;
        q->descriptor = b->descriptor;
        q->subscripts = b->subscripts;
        q->substring = b->substring;
        q->words[0] = b->word;
        q->words[1] = b->associated;
        if (b->flags_b & kDsbMark7) q->flags_a |= kDseMark6;
        if (b->flags_b & kDsbMark5) q->flags_a |= kDseMark5;
        if (b->flags_b & kDsbMark6) q->flags_a |= kDseCopied;
        if (is_array_entity(e)) q->flags_a |= kDseArrayComponent;
        if (e->flags2 & scan::kVar2Pointer) q->flags_a |= kDsePointer;
        p->next = q;
        p->descriptor = copy_descriptor(b->descriptor);
        break;
    }
    }
    if (p->descriptor && p->descriptor->shape) p->flags_a |= kDseArrayReference;
    return p;
}

}  // namespace rzq::sema
