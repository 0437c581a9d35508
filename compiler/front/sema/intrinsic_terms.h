// Terms the intrinsic reference checks share: type codes and classes, the
// argument entries' types, shapes and constants, the walk of the rows of
// one intrinsic name.
#pragma once

#include <cstdint>

#include "driver/base/option_block.h"
#include "front/const/intrinsic_table.h"
#include "front/const/literals.h"
#include "front/const/expression_copy.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/expression_analysis.h"
#include "front/sema/value_descriptors.h"
#include "il/constants.h"

namespace rzq::sema::intrinsic {

inline constexpr int kI1 = front::kInteger1, kI2 = front::kInteger2, kI4 = front::kInteger4,
                     kI8 = front::kInteger8;
inline constexpr int kR4 = front::kReal4, kR8 = front::kReal8, kR16 = front::kReal16;
inline constexpr int kC8 = front::kComplex4, kC16 = front::kComplex8, kC32 = front::kComplex16;

inline bool is_integer(int t) { return t >= kI1 && t <= kI8; }
inline bool is_typeless(int t) { return t >= front::kBinary && t <= front::kHexadecimal; }
inline bool is_logical(int t) {
    return t == front::kLogical1 || t == front::kLogical2 || t == front::kLogical4 || t == front::kLogical8;
}

// The type class: 1 INTEGER, 2 REAL, 3 COMPLEX, 4 LOGICAL, 5 CHARACTER and
// national character, 6 derived type, 7 unsigned INTEGER, 0 the others.
inline int type_class(int t) {
    if (is_integer(t)) return 1;
    if (t >= kR4 && t <= kR16) return 2;
    if (t >= kC8 && t <= kC32) return 3;
    if (is_logical(t)) return 4;
    if (t == front::kCharacter || t == front::kNational) return 5;
    if (t == front::kDerived) return 6;
    if (t >= 5 && t <= 8) return 7;
    return 0;
}

inline const driver::OptionBlock& options() {
    static const driver::OptionBlock none{};
    const driver::OptionBlock* o = fe2_options();
    return o ? *o : none;
}
inline char dialect() { return options().source_dialect ? options().source_dialect : 'S'; }
inline bool default_integer8() {
    return options().default_integer_mapping == 1 || options().integer4_to_integer8 == 1;
}

// ---- argument entries --------------------------------------------------------------

// An entry is present when it has a value (an omitted optional argument
// is an entry without one).
inline bool present(const scan::ActualArgument* e) { return e && e->value; }
inline int entry_type(const scan::ActualArgument* e) {
    if (!present(e)) return 0;
    const Dco* d = static_cast<const Dco*>(e->descriptor);
    return d ? d->type : operand_type(e->value);
}
inline bool entry_marked(const scan::ActualArgument* e) {
    const Dco* d = present(e) ? static_cast<const Dco*>(e->descriptor) : nullptr;
    return d && (d->flags & kDcoPrecision);
}
inline Dys* entry_shape(const scan::ActualArgument* e) {
    const Dco* d = present(e) ? static_cast<const Dco*>(e->descriptor) : nullptr;
    return d ? d->shape : nullptr;
}
inline std::uint32_t entry_rank(const scan::ActualArgument* e) {
    const Dys* s = entry_shape(e);
    return s ? s->rank : 0;
}
inline const il::Cnt* entry_constant(const scan::ActualArgument* e) {
    return present(e) && scan::record_kind(e->value) == il::kind::kCnt ? static_cast<const il::Cnt*>(e->value)
                                                                        : nullptr;
}
// A constant integer read as a 64-bit value (32-bit signed for the narrow types).
inline std::int64_t integer_value(const il::Cnt* c, int type) {
    if (type == kI8) return static_cast<std::int64_t>(c->word_pair());
    return static_cast<std::int32_t>(c->word(0));
}
// The entry's VAR, or null.
inline il::Var* entry_variable(const scan::ActualArgument* e) {
    return present(e) && scan::record_kind(e->value) == il::kind::kVar ? static_cast<il::Var*>(e->value) : nullptr;
}

// An assumed-size array: the entry's VAR, or a whole-array reference of one.
bool entry_assumed_size(const scan::ActualArgument* e);

il::Cnt* integer_constant(int type, std::int64_t v);
void replace_entry(scan::ActualArgument* e, il::Cnt* c, int type);

// ---- the rows of one name ----------------------------------------------------------

// From a row of a group, the first following row of argument type t (null:
// none before the group ends).
const front::IntrinsicRow* forward_to(const front::IntrinsicRow* from, int t);
const front::IntrinsicRow* back_to(const front::IntrinsicRow* r, std::uint32_t marks);

}  // namespace rzq::sema::intrinsic
