// The caller's side of assumed-shape dummies: the descriptor of a whole
// array, passed by address after the hidden lengths.
#include "lower/call_descriptors.h"

#include "front/const/temporaries.h"
#include "front/decl/declaration_records.h"
#include "front/scan/symbols.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/nodes.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

constexpr std::uint8_t kWordList = 4;

Var* whole_array(Record* value) {
    if (value && value->kind == il::kind::kVar) return static_cast<Var*>(value);
    if (value && value->kind == kDsbKind) {
        auto* d = reinterpret_cast<Dsb*>(value);
        if ((d->tag & kDsbWholeEntity) && !d->subscripts && !d->substring && !d->word) return d->entity;
    }
    return nullptr;
}

}  // namespace

Var* make_actual_descriptor(Record* actual) {
    // Sections and arrays of unknown extents need the array regions.
    Var* v = whole_array(actual);
    const decl::ArraySpec* spec = v && (v->shape_flags & scan::kShapeArray) ? specification_of(v) : nullptr;
    if (!spec || !spec->extents || !spec->strides || (spec->shape & decl::kShapeAssumedSize) ||
        (spec->shape2 & decl::kShapeDeferred) || spec->rank < 1 ||
        spec->rank > static_cast<std::uint32_t>(decl::kMaxRank))
        lowering_error(fe3_error::kNotBuilt);
    const int rank = static_cast<int>(spec->rank);
    Var* record = front::make_word_record_temporary(2 * rank, 1, 0);
    for (int d = 0; d < rank; ++d) {
        auto* extent = static_cast<Record*>(const_cast<void*>(spec->extents->extents[d]));
        auto* stride = static_cast<Record*>(const_cast<void*>(spec->strides->strides[d]));
        if (!extent || !stride) lowering_error(fe3_error::kNotBuilt);
        emit_il_move(0, descriptor_word(record, 2 * d), extent);
        emit_il_move(0, descriptor_word(record, 2 * d + 1), stride);
    }
    return record;
}

il::Esd* descriptor_words(const std::vector<Var*>& by_position) {
    il::Esd* list = make_esd(lowering_unit(), static_cast<int>(by_position.size()), kWordList);
    for (std::size_t i = 0; i < by_position.size(); ++i) {
        il::EsdEntry& e = list->entries()[i];
        if (!by_position[i]) continue;  // a null address
        e.kind = 1;
        e.bytes[0] = lowering_state().address_type;
        e.operand = by_position[i];
    }
    return list;
}

}  // namespace rzq::lower
