#include "front/const/generics.h"

#include "front/const/literals.h"
#include "front/const/services.h"
#include "front/const/symbols.h"

namespace rzq::front {

namespace {

const void* definition_of(const il::Var* v) {
    const auto* dpd = scan::attributes_of(v);
    return dpd ? dpd->derived_type : nullptr;
}

bool is_array(const il::Var* v) { return (v->shape_flags & scan::kShapeArray) != 0; }

// A loose match (the managed target's catch-all classes) waits for the
// managed type records.
enum class Match { kNone, kLoose, kExact };

Match match_candidate(const il::Pud* candidate, const GenericActual* actuals, int count) {
    int dummies = 0;
    for (const Der* d = candidate->dummy_list; d; d = d->next) ++dummies;
    if (dummies != count) return Match::kNone;
    const Der* d = candidate->dummy_list;
    for (int i = 0; i < count; ++i, d = d->next) {
        const auto* dummy = static_cast<const il::Var*>(d->object);
        const GenericActual& a = actuals[i];
        if (dummy->flags1 & kVar1ProcedureDummy) {
            const std::uint8_t k = scan::record_kind(a.record);
            if (k != il::kind::kPud && k != il::kind::kErd && k != il::kind::kInd) return Match::kNone;
            continue;
        }
        const bool derived = a.type == kDerived;
        const bool agree = (a.type == dummy->type && !derived) ||
                           (derived && dummy->type == kDerived && trees_equal(a.type_record, definition_of(dummy)) == 0);
        if (agree) {
            if (!(candidate->flags & kUnitElemental) && (a.rank > 0) != is_array(dummy)) return Match::kNone;
            continue;
        }
        return Match::kNone;
    }
    return Match::kExact;
}

}  // namespace

il::Pud* resolve_generic_specific(const void* generic, const GenericActual* actuals, int count, int* ambiguous,
                                  bool exact_only) {
    *ambiguous = 0;
    if (scan::record_kind(generic) != scan::kGenericBlockKind) return nullptr;
    const auto* g = static_cast<const scan::GenericBlock*>(generic);
    il::Pud* result = nullptr;
    il::Pud* fallback = nullptr;
    for (const Der* c = g->first; c; c = c->next) {
        auto* candidate = static_cast<il::Pud*>(c->object);
        if (g->flags & kGenericTakeLast) fallback = candidate;
        const Match m = match_candidate(candidate, actuals, count);
        if (m == Match::kLoose) fallback = candidate;
        if (m != Match::kExact) continue;
        if (result) {
            *ambiguous = 1;
            return candidate;
        }
        result = candidate;
    }
    return result || exact_only ? result : fallback;
}

}  // namespace rzq::front
