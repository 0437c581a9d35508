// Linear forms of subscripts: the term lists of SST forms and the entries
// rebuilt from them.
#pragma once

#include "il/storage_refs.h"
#include "opt/sfg/dep_terms.h"

namespace rzq::opt::sfg {

// SST entry codes.
namespace sst_code {
inline constexpr std::uint8_t kPlus = 3, kMinus = 4, kTimes = 5, kDivide = 6;
}
namespace sst_flag {
inline constexpr std::uint16_t kTriplet = 0x1;
inline constexpr std::uint16_t kNormalised = 0x2;
inline constexpr std::uint16_t kMapped = 0x8;
inline constexpr std::uint16_t kNotComposed = 0x10;
inline constexpr std::uint16_t kExact = 0x80;
}  // namespace sst_flag

// The term list of one (non-triplet) form; an empty form when it is not
// linear, reason 2209 when a form with entries ends empty.
DepTerm* MP_build_term_list(const il::Sst* form);
// A form whose entries are rebuilt from a term list (perm pool).
il::Sst* MP_copy_linear_form(const DepTerm* list);
// The three term lists of a triplet (empty forms for missing sub-forms).
void triplet_term_lists(const il::Sst* triplet, DepTerm** initial, DepTerm** limit, DepTerm** step);
// Pushes a marker term for every variable of a non-empty form that is
// redefined (answered by the predicate).
using RedefinedPredicate = bool (*)(il::Record* variable, void* context);
void MP_mark_form_by_defs(DepTerm** list, RedefinedPredicate redefined, void* context);

}  // namespace rzq::opt::sfg
