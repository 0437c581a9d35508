#include "front/sema/derived_types.h"

#include "front/const/declaration_records.h"
#include "front/const/literals.h"
#include "front/sema/entity_shapes.h"
#include "front/scan/type_records.h"

namespace rzq::sema {

namespace {

constexpr std::uint32_t kTypeFlagFurtherMark = 0x100;

// Two spellings, or none on both sides.
bool names_equal(const il::Spl* a, const il::Spl* b) { return a == b || il::same_spelling(a, b); }

// Two size or length operands: both constants of one value.
bool constants_equal(const void* a, const void* b) {
    std::int64_t x = 0, y = 0;
    if (!a || !b) return a == b;
    if (a == b) return true;
    return scan::integer_constant_value(a, &x) == 1 && scan::integer_constant_value(b, &y) == 1 && x == y;
}

const scan::ArraySpec* bounds_of(const il::Var& v) {
    const scan::Attributes* d = scan::attributes_of(v);
    return d ? static_cast<const scan::ArraySpec*>(d->dimension) : nullptr;
}

// Two VAR components: 0 same, else the result with *code set or kept.
int components_match(const il::Var& a, const il::Var& b, int mode, int* code, TypePairVisit& visit) {
    constexpr std::uint32_t kAttributes = scan::kVar2Pointer | scan::kVar2Allocatable;
    if ((a.flags2 & kAttributes) != (b.flags2 & kAttributes) || a.type != b.type) {
        *code = kComponentsDiffer;
        return 1;
    }
    if (mode == kNamedComparison && !names_equal(a.name.spelling, b.name.spelling)) return 1;
    if (a.type == front::kDerived) {
        const scan::DerivedTypeDef* ta = entity_derived_type(&a);
        const scan::DerivedTypeDef* tb = entity_derived_type(&b);
        TypePairVisit inner{nullptr, kTypePairVisitKind, tb, &visit};
        visit.inner = &inner;
        const bool under_way = derived_type_pair_visited(&visit, tb);
        const int r = under_way ? 0 : derived_types_match(ta, tb, mode, code, &inner);
        visit.inner = nullptr;
        if (r) return 1;
    }
    const scan::ArraySpec* ba = bounds_of(a);
    const scan::ArraySpec* bb = bounds_of(b);
    if (!ba != !bb || (ba && (!ba->total_size || !bb->total_size || !constants_equal(ba->total_size, bb->total_size) ||
                              ba->rank != bb->rank))) {
        *code = kComponentsDiffer;
        return 1;
    }
    const void* sa = a.descriptor ? a.descriptor->size : nullptr;
    const void* sb = b.descriptor ? b.descriptor->size : nullptr;
    if (a.type != front::kDerived && !constants_equal(sa, sb)) {
        *code = kComponentsDiffer;
        return 1;
    }
    return 0;
}

}  // namespace

int derived_type_pair_visited(const TypePairVisit* record, const scan::DerivedTypeDef* type) {
    for (const TypePairVisit* r = record; r; r = r->outer)
        if (r->type == type) return 1;
    return 0;
}

int derived_types_match(const scan::DerivedTypeDef* actual, const scan::DerivedTypeDef* dummy, int mode, int* code,
                        TypePairVisit* visited) {
    if (!actual) {
        *code = kComponentsDiffer;
        return 0;
    }
    if (actual == dummy) {
        *code = kTypesSame;
        return 0;
    }
    if (!dummy) {
        *code = kComponentsDiffer;
        return 1;
    }
    if (mode == kNamedComparison) {
        if (!names_equal(actual->name, dummy->name)) return 1;
        if (actual->full_name && dummy->full_name && !names_equal(actual->full_name, dummy->full_name)) return 1;
    }
    TypePairVisit first{nullptr, kTypePairVisitKind, dummy, nullptr};
    TypePairVisit& visit = visited ? *visited : first;
    if ((actual->type_flags & scan::kTypeFlagSequence) != (dummy->type_flags & scan::kTypeFlagSequence)) {
        *code = kSequenceDiffers;
        return 1;
    }
    if (mode == kNamedComparison &&
        (actual->type_flags & kTypeFlagFurtherMark) != (dummy->type_flags & kTypeFlagFurtherMark))
        return 1;
    const il::Record* a = actual->first_component;
    const il::Record* b = dummy->first_component;
    bool last_vars = false;
    for (; a && b; a = a->link, b = b->link) {
        const bool va = a->kind == il::kind::kVar, vb = b->kind == il::kind::kVar;
        last_vars = va && vb;
        if (!last_vars) {
            if (a->kind != b->kind) {
                *code = kComponentsDiffer;
                return 1;
            }
            continue;
        }
        if (components_match(*static_cast<const il::Var*>(a), *static_cast<const il::Var*>(b), mode, code, visit))
            return 1;
    }
    if (a || b) {
        if (last_vars) *code = kComponentsDiffer;
        return 1;
    }
    *code = kTypesSame;
    return 0;
}

}  // namespace rzq::sema
