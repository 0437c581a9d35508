// Shapes and derived types of entities as the storage and DATA steps read them.
#include "front/sema/entity_shapes.h"

#include "front/const/expression_nodes.h"
#include "front/const/temporaries.h"
#include "front/scan/declared_sizes.h"
#include "front/const/declaration_records.h"

namespace rzq::sema {

namespace {

constexpr int kDerivedType = 18;

const decl::ArraySpec* spec_of(const il::Var* v) {
    const scan::Attributes* d = scan::attributes_of(v);
    return d ? static_cast<const decl::ArraySpec*>(d->dimension) : nullptr;
}

}  // namespace

il::Var* as_var(const void* record) {
    return scan::record_kind(record) == il::kind::kVar ? static_cast<il::Var*>(const_cast<void*>(record)) : nullptr;
}

bool is_array_entity(const il::Var* v) { return v && ((v->shape_flags & scan::kShapeArray) || front::array_of(v)); }

int entity_rank(const il::Var* v) {
    if (const front::Ard* a = front::array_of(v)) return a->rank;
    const decl::ArraySpec* spec = spec_of(v);
    return spec && (v->shape_flags & scan::kShapeArray) ? static_cast<int>(spec->rank) : 0;
}

const void* declared_bound(const il::Var* v, int i, bool upper) {
    if (i < 0 || i >= entity_rank(v)) return nullptr;
    if (const front::Ard* a = front::array_of(v)) return a->uld ? a->uld->bounds[i][upper ? 1 : 0] : nullptr;
    const decl::ArraySpec* spec = spec_of(v);
    if (!spec->bounds) return nullptr;
    const front::Dex* b = upper ? spec->bounds->bounds[2 * i + 1] : spec->bounds->bounds[2 * i];
    return b ? b->operand : nullptr;
}

int entity_extents(const il::Var* v, std::int64_t* extents) {
    const int rank = entity_rank(v);
    const front::Ard* a = front::array_of(v);
    const decl::ArraySpec* spec = a ? nullptr : spec_of(v);
    for (int i = 0; i < rank && i < decl::kMaxRank; ++i) {
        const void* e = a ? (a->szd ? a->szd->extents[i] : nullptr) : (spec->extents ? spec->extents->extents[i] : nullptr);
        std::int64_t n = -1;
        if (!e || !decl::integer_constant_value(e, &n)) n = -1;
        // No extent recorded (a component's dimensions): constant bounds give it.
        std::int64_t lower = 0, upper = 0;
        const void* lb = e ? nullptr : declared_bound(v, i, false);
        const void* ub = e ? nullptr : declared_bound(v, i, true);
        if (lb && ub && decl::integer_constant_value(lb, &lower) && decl::integer_constant_value(ub, &upper))
            n = upper >= lower ? upper - lower + 1 : 0;
        extents[i] = n;
    }
    return rank;
}

std::int64_t entity_element_count(const il::Var* v) {
    std::int64_t extents[decl::kMaxRank];
    const int rank = entity_extents(v, extents);
    if (rank == 0) return 0;
    std::int64_t n = 1;
    for (int i = 0; i < rank; ++i) {
        if (extents[i] < 0) return 0;
        n *= extents[i];
    }
    return n;
}

const scan::DerivedTypeDef* entity_derived_type(const il::Var* v) {
    if (!v || v->type != kDerivedType) return nullptr;
    const scan::Attributes* d = scan::attributes_of(v);
    const void* t = d ? d->derived_type : nullptr;
    if (scan::record_kind(t) != scan::kDerivedTypeKind && v->descriptor) t = v->descriptor->size;
    return scan::record_kind(t) == scan::kDerivedTypeKind ? static_cast<const scan::DerivedTypeDef*>(t) : nullptr;
}

}  // namespace rzq::sema
