#include "front/const/declaration_records.h"

#include <algorithm>
#include <cstring>

#include "front/const/expression_nodes.h"
#include "front/const/literals.h"
#include "front/const/temporaries.h"
#include "il/constants.h"

namespace rzq::scan {

int integer_value(const il::Var& constant, std::int64_t* value) {
    const scan::Attributes* d = scan::attributes_of(constant);
    const scan::ValueItem* item = d ? d->value : nullptr;
    if (!item || item->kind != scan::kValueItemKind || !item->value) return 0;
    const auto* node = static_cast<const il::Cnt*>(item->value);
    if (node->kind != il::kind::kCnt) return 0;
    std::int64_t v = 0;
    switch (node->type) {
    case 1: { std::int8_t x; std::memcpy(&x, node->value(), 1); v = x; break; }
    case 2: { std::int16_t x; std::memcpy(&x, node->value(), 2); v = x; break; }
    case 3: { std::int32_t x; std::memcpy(&x, node->value(), 4); v = x; break; }
    case 4: { std::memcpy(&v, node->value(), 8); break; }
    default: return 0;
    }
    if (value) *value = v;
    return 1;
}

namespace {

bool constant_bound(const Dex* b, std::int64_t* out) {
    if (!b || b->next || b->form != front::dex_form::kOperand || record_kind(b->operand) != il::kind::kCnt)
        return false;
    const auto* c = static_cast<const il::Cnt*>(b->operand);
    if (c->type < front::kInteger1 || c->type > front::kInteger8) return false;
    *out = front::integer_value(c);
    return true;
}

}  // namespace

int declared_constant_extents(const il::Var& component, std::int64_t (&extents)[kMaxRank]) {
    const Attributes* d = attributes_of(component);
    const auto* spec = d && (component.shape_flags & kShapeArray) ? static_cast<const ArraySpec*>(d->dimension)
                                                                   : nullptr;
    if (!spec || !spec->bounds || !(spec->shape2 & kShapeExplicit) || (spec->shape2 & kShapeDeferred) ||
        spec->rank == 0 || spec->rank > static_cast<std::uint32_t>(kMaxRank))
        return 0;
    for (std::uint32_t i = 0; i < spec->rank; ++i) {
        std::int64_t lower = 1, upper = 0;
        const Dex* l = spec->bounds->bounds[2 * i];
        if ((l && !constant_bound(l, &lower)) || !constant_bound(spec->bounds->bounds[2 * i + 1], &upper)) return 0;
        extents[i] = upper < lower ? 0 : upper - lower + 1;
    }
    return static_cast<int>(spec->rank);
}

std::int64_t declared_constant_elements(const il::Var& component) {
    std::int64_t extents[kMaxRank];
    const int rank = declared_constant_extents(component, extents);
    if (rank == 0) return -1;
    std::int64_t count = 1;
    for (int i = 0; i < rank && count <= INT32_MAX; ++i) count *= std::min<std::int64_t>(extents[i], INT32_MAX);
    return count;
}

}  // namespace rzq::scan
