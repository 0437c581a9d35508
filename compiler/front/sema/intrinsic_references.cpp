// The intrinsic function reference check: the argument entries, the
// specific row by argument type, the rules of single intrinsics and the
// result record.
#include "front/sema/intrinsic_references.h"
#include "front/sema/intrinsic_terms.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "front/const/constant_nodes.h"
#include "front/const/convert.h"
#include "front/const/literals.h"
#include "front/const/services.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/expression_analysis.h"
#include "front/const/fold.h"
#include "front/const/symbols.h"
#include "front/sema/calls.h"
#include "front/sema/fe2.h"
#include "front/sema/storage_standin.h"
#include "front/sema/loop_records.h"
#include "front/sema/procedure_references.h"
#include "il/constants.h"
#include "il/unit_records.h"

namespace rzq::sema {

using front::IntrinsicRow;
namespace mark = front::intrinsic_mark;
using namespace intrinsic;

namespace {

// ---- internal-function notes ----------------------------------------------------------

struct Notes {
    const void* unit = nullptr;
    InternalFunction* head = nullptr;
};
Notes& notes() {
    static Notes n;
    return n;
}

// ---- type terms ----------------------------------------------------------------------

// Rank of a numeric type (-1: not numeric); the unsigned codes rank as the
// signed ones.
int numeric_rank(int t) {
    if (t >= 1 && t <= 4) return t - 1;
    if (t >= 5 && t <= 8) return t - 5;
    if (t >= 9 && t <= 14) return t - 5;
    return -1;
}
int rank_type(int r) { return r <= 3 ? r + 1 : r + 5; }

int demoted(int t) {
    switch (t) {
    case kR8: return kR4;
    case kR16: return kR8;
    case kC16: return kC8;
    case kC32: return kC16;
    default: return t;
    }
}

int bit_size(int t) {
    switch (t) {
    case kI1: return 8;
    case kI2: return 16;
    case kI8: return 64;
    default: return 32;
    }
}

// ---- the table's rows ----------------------------------------------------------------

const IntrinsicRow* first_row() { return front::intrinsic_table(); }
const IntrinsicRow* end_row() { return front::intrinsic_table() + front::intrinsic_table_size(); }

// The name a row belongs to: its own, or that of the nearest named row above.
const IntrinsicRow* named_row(const IntrinsicRow* r) {
    while (r > first_row() && front::is_continuation_row(*r)) --r;
    return r;
}
bool same_name(const IntrinsicRow* a, const IntrinsicRow* b) {
    return std::strncmp(named_row(a)->name, named_row(b)->name, sizeof a->name) == 0;
}

const IntrinsicRow* forward_to_subhead(const IntrinsicRow* r) {
    for (const IntrinsicRow* x = r + 1; x < end_row(); ++x) {
        if (x->marks & mark::kIntegerHead) return x;
        if (x->marks & mark::kGenericHead) break;
    }
    return r;
}

bool is_head(const IntrinsicRow* r) { return r->marks & (mark::kGenericHead | mark::kIntegerHead); }

// ---- argument terms ------------------------------------------------------------------

// KIND of a type (0: left to the run time; -1 not allowed).
int kind_of_type(int t) {
    switch (t) {
    case kI1: case front::kLogical1: case front::kCharacter: return 1;
    case kI2: case front::kLogical2: return 2;
    case kI4: case kR4: case kC8: case front::kLogical4: return 4;
    case kI8: case kR8: case kC16: case front::kLogical8: return 8;
    case kR16: case kC32: return 16;
    case 0: return 0;
    default: return -1;
    }
}

int selected_int_kind(std::int64_t r) {
    if (r <= 2) return 1;
    if (r <= 4) return 2;
    if (r <= 9) return 4;
    if (r <= 18) return 8;
    return -1;
}

bool shift_family(int code) { return code == 193 || code == 420 || code == 604 || code == 608 || code == 612 || code == 991 || code == 1004; }
bool position_family(int code) {
    return code == 196 || code == 197 || code == 200 || code == 201 || code == 204 || code == 205 || code == 987;
}

struct Check {
    scan::ProcedureReference& r;
    const IntrinsicRow* referenced;
    const IntrinsicRow* current;
    std::vector<scan::ActualArgument*> entries;
    Dys** shape;
    bool generic = false;
    int kind_type = 0;
    int type_override = 0;
    bool kept_shape = false;

    void warn(int number) { diagnose_at_reference(number, r.callee, r); }
    bool referenced_code_in(std::initializer_list<int> codes) const {
        for (int c : codes)
            if (referenced->code == c) return true;
        return false;
    }

    // Sub-group correction and the move from a head to the row of type t.
    // back_to inside the rows of the referenced name (a name of one row stays).
    static const IntrinsicRow* back_within(const IntrinsicRow* from, std::uint32_t marks) {
        const IntrinsicRow* x = back_to(from, marks);
        return same_name(x, from) ? x : from;
    }

    void settle(int t, bool mixed) {
        const int code = referenced->code;
        if (referenced->row_class < 7) {
            const int at = current->argument_type;
            // A sub-head whose own rows take the type: the name's specific (AMAX0 and
            // AMIN0 stay REAL, DFLOAT and ISIGN keep their codes).
            if ((referenced->marks & mark::kIntegerHead) && forward_to(referenced, t)) {
                current = referenced;
            } else if (code == 7 || code == 52 || code == 59) {
                current = (at == kI2 || at == kI4) ? forward_to_subhead(current)
                                                   : back_within(current, mark::kIntegerHead | mark::kGenericHead);
            } else if (code == 11 || code == 15 || code == 22 || code == 42 || code == 46) {
                current = at == kI2 ? forward_to_subhead(current)
                                    : back_within(current, mark::kIntegerHead | mark::kGenericHead);
            } else if (code == 56 || code == 63) {
                current = back_within(current, mark::kIntegerHead);
            } else if (mixed && !generic) {
                current = back_within(current, mark::kGenericHead);
            }
        } else if (mixed && !generic) {
            current = back_within(current, mark::kGenericHead);
        }
        if (is_head(current)) {
            const IntrinsicRow* x = forward_to(current, t);
            // A type the sub-head's rows lack (mixed kinds): the generic's row.
            if (!x && (current->marks & mark::kIntegerHead)) x = forward_to(back_to(current, mark::kGenericHead), t);
            if (x) current = x;
        }
    }

    bool integer_kind_allowed(int t) const { return t == kI2 || t == kI4 || (t == kI8 && default_integer8()); }

    // One argument: the walk of the referenced row's group.
    static bool conversion_generic(int code) {
        return code == 6 || code == 10 || code == 14 || code == 18 || code == 19 || code == 20;
    }

    // Specific names whose rows follow another function's group: the walk
    // back from them would take that function's rows (DINT reaches ANINT's,
    // DCABS NINT's, DPROD DIM's, DCCOS SIN's). An argument of another type is
    // refused; a promoted one takes the row of its type in the name's own
    // generic (none for DPROD and QPROD, which keep their row).
    struct OwnGeneric {
        const char* name;
        const char* generic;
    };
    const OwnGeneric* outside_group_above() const {
        static constexpr OwnGeneric kNames[] = {{"DINT", "AINT"},  {"QINT", "AINT"},  {"DCABS", "ABS"},
                                                {"DPROD", nullptr}, {"QPROD", nullptr}, {"DCSQRT", "SQRT"},
                                                {"DCEXP", "EXP"},  {"DCLOG", "LOG"},  {"DCSIN", "SIN"},
                                                {"DCCOS", "COS"},  {"LGE", nullptr},  {"LGT", nullptr},
                                                {"LLE", nullptr},  {"LLT", nullptr}};
        for (const OwnGeneric& n : kNames)
            if (std::strncmp(named_row(referenced)->name, n.name, sizeof referenced->name) == 0) return &n;
        return nullptr;
    }
    bool keeps_row(int t, bool marked) const { return marked && demoted(t) == referenced->argument_type; }

    // A row of any argument type: nothing to select.
    bool any_type_row() const { return !is_head(current) && current->argument_type == 0; }

    int select_one() {
        if (any_type_row()) return 0;
        scan::ActualArgument* e = entries[0];
        const int t = entry_type(e);
        const bool marked = entry_marked(e);
        if (current->marks & mark::kGenericHead) {
            const IntrinsicRow* x = forward_to(current, t);
            if (!x) return kIntrinsicArgument;
            generic = true;
            if (x->row_class < 7 || x->row_class > 10) {
                current = x;
                // The conversion generics take the argument's precision as it is.
                if (marked && !conversion_generic(referenced->code)) r.flags |= kDfrPrecision;
            } else if (x->marks & mark::kShortIntegerName) {
                warn(2207);
            }
        } else if (current->marks & mark::kIntegerHead) {
            const IntrinsicRow* x = forward_to(back_to(current, mark::kGenericHead), t);
            if (!x) return kIntrinsicArgument;
            current = x;
            if (marked) warn(2207);
            else if (!integer_kind_allowed(t)) warn(2207);
        } else if (const OwnGeneric* own = current->argument_type != t ? outside_group_above() : nullptr) {
            if (!keeps_row(t, marked) || !own->generic) return kIntrinsicArgument;
            const IntrinsicRow* x =
                forward_to(front::find_intrinsic_function(own->generic, std::strlen(own->generic)), t);
            if (!x) return kIntrinsicArgument;
            r.flags |= kDfrPrecision;
            current = x;
        } else if (current->argument_type != t) {
            const IntrinsicRow* x = forward_to(back_to(current, mark::kGenericHead), t);
            if (!x) return kIntrinsicArgument;
            if (!marked || demoted(t) != referenced->argument_type) warn(2207);
            if (marked) r.flags |= kDfrPrecision;
            current = x;
        } else if (marked) {
            r.flags |= kDfrPrecision;
            warn(2207);
        }
        settle(t, false);
        return 0;
    }

    // Several arguments of elemental numeric and character rows.
    int select_several() {
        if (any_type_row()) {
            for (scan::ActualArgument* e : entries)
                if (!*shape && entry_shape(e)) *shape = entry_shape(e);
            return 0;
        }
        int common = entry_type(entries[0]);
        bool mixed = false;
        std::size_t marked = 0;
        for (scan::ActualArgument* e : entries) {
            const int t = entry_type(e);
            if (t != common) {
                std::uint8_t c = 0;
                if (combine_argument_types(&c, common, t) || (current->marks & mark::kLexical))
                    return kIntrinsicArgument;
                common = c;
                mixed = true;
            } else if (entry_marked(e)) {
                r.flags |= kDfrPrecision;
                ++marked;
            }
            if (current->marks & mark::kIntegerHead) {
                const IntrinsicRow* x = forward_to(back_to(current, mark::kGenericHead), t);
                if (!x) return kIntrinsicArgument;
                current = x;
                if (!integer_kind_allowed(t)) warn(2207);
            } else if (!(current->marks & mark::kGenericHead)) {
                if (t != current->argument_type && outside_group_above() && !keeps_row(t, entry_marked(e)))
                    return kIntrinsicArgument;
                if (outside_group_above() && keeps_row(t, entry_marked(e))) {
                    // Promoted operands of DPROD and QPROD keep the row.
                } else if (t != current->argument_type || entry_marked(e)) {
                    const IntrinsicRow* x = forward_to(back_to(current, mark::kGenericHead), t);
                    if (!x) return kIntrinsicArgument;
                    const bool accepted = entry_marked(e)
                                              ? demoted(t) == referenced->argument_type
                                              : ((referenced->marks & mark::kIntegerHead) && (t == kI2 || t == kI4)) ||
                                                    (t == kI8 && default_integer8());
                    if (!accepted && !mixed) warn(2207);
                    current = x;
                }
            } else {
                if (!forward_to(current, t)) return kIntrinsicArgument;
                generic = true;
            }
            if (!*shape && entry_shape(e)) *shape = entry_shape(e);
        }
        // CMPLX and its kinds with a second argument: no mixed type, no COMPLEX argument.
        if (current->min_arguments == 1) {
            mixed = false;
            if (type_class(entry_type(entries.front())) == 3 || type_class(entry_type(entries.back())) == 3)
                return kIntrinsicArgument;
        }
        // A specific name given some promoted and some unpromoted arguments.
        if (!mixed && marked > 0 && marked < entries.size() && !is_head(current) &&
            current->code == referenced->code)
            warn(2207);
        if (mixed)
            for (scan::ActualArgument* e : entries) {
                const il::Cnt* c = entry_constant(e);
                if (!c || entry_type(e) == common) continue;
                il::Cnt* k = front::convert_constant(c, common, 0, constant_area(), nullptr, entry_marked(e));
                if (!k) return kIntrinsicReported;
                replace_entry(e, k, common);
            }
        settle(common, mixed);
        return 0;
    }

    // The bit and shift rows: the first argument decides.
    int select_by_first() {
        const int t = entry_type(entries[0]);
        if (!forward_to(back_to(current, mark::kGenericHead), t) && current->argument_type != t)
            return kIntrinsicArgument;
        if (!(current->marks & mark::kGenericHead)) {
            if (current->argument_type != t) {
                current = forward_to(back_to(current, mark::kGenericHead), t);
                warn(2207);
            }
        } else {
            generic = true;
        }
        if (entry_shape(entries[0])) *shape = entry_shape(entries[0]);
        if (entry_shape(entries[1])) *shape = entry_shape(entries[1]);
        // ISHFTC's SIZE, IBITS's LEN: an array there alone makes the result an array.
        for (std::size_t i = 2; i < entries.size() && !*shape; ++i)
            if (entry_shape(entries[i])) *shape = entry_shape(entries[i]);
        if (!is_integer(entry_type(entries[1]))) return kIntrinsicArgument;
        if (const int a = constant_counts(t)) return a;
        settle(t, false);
        return 0;
    }

    // Constant shift counts and bit positions.
    int constant_counts(int t) {
        const int code = referenced->code;
        if (code == 214 || code == 215 || code == 218 || code == 219 || code == 1003) return field_counts(t);
        const il::Cnt* c = entry_constant(entries[1]);
        if (!c) return 0;
        const int ct = entry_type(entries[1]);
        const std::int64_t v = integer_value(c, ct);
        const std::int64_t b = bit_size(t);
        if (shift_family(code)) {
            if (dialect() == 'S' && (code == 604 || code == 608 || code == 612 || code == 991)) return 0;
            if (v < -b || v > b) {
                replace_entry(entries[1], integer_constant(ct == kI8 ? kI8 : kI4, b), ct == kI8 ? kI8 : kI4);
                warn(2237);
            }
        } else if (position_family(code)) {
            if (v < 0 || v >= b) return kIntrinsicArgument;
        }
        return 0;
    }

    // ISHFTC's SHIFT and SIZE, IBITS's POS and LEN against the bit size.
    int field_counts(int t) {
        const int code = referenced->code;
        const std::int64_t b = bit_size(t);
        auto value = [](const scan::ActualArgument* e, std::int64_t* v) {
            const il::Cnt* c = entry_constant(e);
            if (c) *v = integer_value(c, entry_type(e));
            return c != nullptr;
        };
        std::int64_t shift = 0, third = 0;
        const bool constant_shift = value(entries[1], &shift);
        if (entries.size() < 3) {
            if (constant_shift && (shift < -b || shift > b)) {
                replace_entry(entries[1], integer_constant(kI4, b), kI4);
                warn(2237);
            }
            return 0;
        }
        if (!is_integer(entry_type(entries[2]))) return kIntrinsicArgument;
        const bool constant_third = value(entries[2], &third);
        if (code == 218 || code == 219) {
            if (constant_shift && shift < 0) return kIntrinsicArgument;
            if (constant_third && third < 0) return kIntrinsicArgument;
            if (constant_shift && constant_third && shift > b - third) return kIntrinsicArgument;
            if (constant_shift && !constant_third && shift > b) return kIntrinsicArgument;
            return 0;
        }
        if (constant_third) {
            if (third < 0) return kIntrinsicArgument;
            if (third > b) {
                third = b;
                replace_entry(entries[2], integer_constant(kI4, b), kI4);
                warn(2237);
            }
            if (constant_shift && (shift > third || shift < -third)) {
                entries[1]->value = entries[2]->value;
                entries[1]->descriptor = entries[2]->descriptor;
                warn(2237);
            }
        }
        return 0;
    }

    // Compile-time values of KIND and SELECTED_INT_KIND; 1 with *value.
    int constant_result(const void** value) {
        const scan::ActualArgument* e = entries[0];
        const int result_type = default_integer8() ? kI8 : kI4;
        if (referenced->code == 235) {
            const int k = kind_of_type(entry_type(e));
            if (k < 0) return kIntrinsicArgument;
            if (k == 0 || scan::record_kind(e->value) == scan::kProcedureReferenceKind) return 0;
            *value = integer_constant(result_type, k);
            return kIntrinsicConstant;
        }
        if (referenced->code == 236) {
            if (!is_integer(entry_type(e))) return kIntrinsicArgument;
            if (entry_shape(e)) return 52;
            const il::Cnt* c = entry_constant(e);
            if (!c) return 0;
            *value = integer_constant(result_type, selected_int_kind(integer_value(c, entry_type(e))));
            return kIntrinsicConstant;
        }
        return 0;
    }

    // Typeless constants of the bit intrinsics take the INTEGER type of the
    // other argument.
    int typeless_arguments() {
        static const int codes[] = {193, 196, 197, 200, 201, 204, 205, 214, 215, 218, 219, 420,
                                    604, 608, 612, 987, 991, 1003, 1004, 187, 188, 189};
        const int code = referenced->code;
        bool listed = false;
        for (int c : codes) listed = listed || c == code;
        if (!listed || entries.size() < 2) return 0;
        auto convert = [](scan::ActualArgument* e, int type) {
            const il::Cnt* c = entry_constant(e);
            il::Cnt* k = c ? front::convert_constant(c, type, 0, constant_area(), nullptr, 0) : nullptr;
            if (!k) return false;
            replace_entry(e, k, type);
            return true;
        };
        const int second = entry_type(entries[1]);
        if (is_typeless(entry_type(entries[0])) && is_integer(second) && !convert(entries[0], second))
            return kIntrinsicReported;
        const bool bitwise = code >= front::intrinsic_code::kIand && code <= front::intrinsic_code::kIeor;
        const int first = entry_type(entries[0]);
        if (bitwise && entries.size() == 2 && is_typeless(second) && is_integer(first) && !convert(entries[1], first))
            return kIntrinsicReported;
        return 0;
    }

    // Elemental shapes: every array argument conforms to the first one.
    int elemental_shapes() {
        if (!(current->marks & mark::kElemental) && !(referenced->marks & mark::kElemental)) {
            if (!kept_shape) *shape = nullptr;
            const bool whole = (current->marks & mark::kTransformational) || referenced->code == 239 ||
                               referenced->code == 256 || referenced->code == 813;
            if (whole)
                for (const scan::ActualArgument* e : entries)
                    if (entry_shape(e) && assumed_size(e)) return kIntrinsicArgument;
            return 0;
        }
        r.array_reference |= 0x02;
        if (!*shape) return 0;
        const Dys* first = nullptr;
        for (const scan::ActualArgument* e : entries) {
            const Dys* s = entry_shape(e);
            if (!s) continue;
            if (scan::record_kind(e->value) == il::kind::kVar &&
                assumed_size_array(static_cast<const il::Var*>(e->value)))
                return kIntrinsicArgument;
            if (!first) {
                first = s;
                continue;
            }
            if (s->rank != first->rank) return 52;
            const auto* a = static_cast<const il::Cnt*>(first->element_count);
            const auto* b = static_cast<const il::Cnt*>(s->element_count);
            if (a && b && a->word_pair() != b->word_pair()) return 52;
            for (std::uint32_t i = 0; i < s->rank && i < decl::kMaxRank; ++i) {
                const auto* x = static_cast<const il::Cnt*>(first->extents[i]);
                const auto* y = static_cast<const il::Cnt*>(s->extents[i]);
                if (x && y && x->word_pair() != y->word_pair()) return 52;
            }
        }
        r.flags |= kDfrElementalArrayResult;
        return 0;
    }

    // The record FE3 evaluates the reference by.
    int result_record(int* result_type) {
        const int c = current->code;
        int rt = current->result_type;
        // A row without a result type of its own: the type of the first argument.
        if (!rt && !entries.empty()) rt = entry_type(entries[0]);
        // LOGICAL without KIND= gives the default LOGICAL, not its argument's kind.
        if (referenced->code == 238 && !kind_type) rt = front::comparison_result_type();
        if (type_override) rt = type_override;
        int key = kind_type ? kind_type : rt;
        r.intrinsic_code = referenced->code;
        if (run_time_service(c)) {
            int type = key;
            if (!kind_type && default_integer8() &&
                (c == 830 || c == 810 || c == 811 || c == 812 || c == 813 || c == 835 || c == 836))
                type = kI8;
            il::Lbd* lbd = front::note_service_routine(c, 3);
            lbd->type = static_cast<std::uint8_t>(type);
            r.callee = lbd;
            r.flags |= kDfrRuntimeRoutine;
            key = type;
        } else if (current->argument_rule == 2 || c == 236 || c == 237) {
            int code = c;
            if (kind_type == kI8 && c >= 222 && c <= 227) code = c + 498;
            if (!kind_type && default_integer8() && rt == kI4 && integer8_variant(c, &code)) key = kI8;
            il::Ind* ind = front::note_helper_routine(code, key);
            r.callee = ind;
            r.flags |= kDfrRuntimeRoutine;
        } else {
            int code = c;
            const bool logical8 = options().default_logical_to_l8 && rt == front::kLogical4 && !kind_type;
            const bool real16 = options().real16_mapping == 1;
            const bool real8 = real16 && real16_as_real8(&code, &key);
            if (real8 || kind_type) {
                // The kind is settled.
            } else if (!real16 && address64() && (c == 601 || c == 1005 || c == 1006)) {
                key = kI8;
            } else if (!real16 && default_integer8() && rt == kI4 &&
                       ((c >= 1 && c <= 4) || (c >= 34 && c <= 36) || c == 161 || c == 164 || c == 184 ||
                        c == 235 || ((c == 57 || c == 64) && referenced->code == c) || integer8_variant(c, &code))) {
                key = kI8;
            } else if (logical8 && ((c >= 203 && c <= 206) || (c >= 238 && c <= 240) || c == 256)) {
                code = c >= 203 && c <= 206 ? c + 533 : c == 256 ? 740 : c;
                key = front::kLogical8;
            } else if (logical8 && (c == 176 || c == 178 || c == 180 || c == 182)) {
                code = 732 + (c - 176) / 2;
                key = front::kLogical8;
            }
            InternalFunction* note = nullptr;
            note_internal_function(&note, code, key);
            note->intrinsic_code = referenced->code;
            r.callee = note;
            r.flags |= current->argument_rule == 3 ? kDfrInlineExpansion : kDfrInlineOperation;
        }
        if (current->marks & mark::kInquiry) r.flags |= kDfrInquiry;
        if (current->marks & mark::kTransformational) {
            r.flags |= kDfrArrayValued;
            fe2_statement_state().expression_flags |= kDcoTransformational;
        }
        if (key == front::kDerived && !entries.empty() && present(entries[0]))
            r.derived_type = expression_derived_type(entries[c == 820 && entries.size() > 1 ? 1 : 0]->value);
        *result_type = key;
        return kIntrinsicAccepted;
    }

    // The default INTEGER(8) form of a function whose INTEGER(4) result is
    // the default INTEGER: its routine code, or its own for the numeric
    // inquiries. False for the others.
    static bool integer8_variant(int c, int* code) {
        if (c >= 222 && c <= 227) *code = c + 498;
        else if (c == 166 || c == 167) *code = 716;
        else if (c == 169 || c == 1008) *code = 717;
        else if (c == 173) *code = 718;
        else if (c == 175) *code = 719;
        else if (c >= 257 && c <= 259) *code = c + 469;
        else if (c == 236) *code = 729;
        else if (c == 237) *code = 730;
        else if (c != 284 && (c < 287 || c > 291)) return false;
        return true;
    }

    // The REAL(16) conversions evaluated as REAL(8) ones.
    bool real16_as_real8(int* code, int* key) const {
        switch (*code) {
        case 14: *code = !entries.empty() && entry_type(entries[0]) == kC16 ? 13 : 10; *key = kR8; return true;
        case 15: *code = 11; *key = kR8; return true;
        case 16: *code = 10; *key = kR8; return true;
        case 17: *code = 13; *key = kR8; return true;
        case 20: *code = 19; *key = kC16; return true;
        case 50: *code = 49; *key = kR8; return true;
        default: return false;
        }
    }

    static bool run_time_service(int c) {
        return (c >= 800 && c <= 804) || (c >= 810 && c <= 816) || (c >= 820 && c <= 852) || c == 902 || c == 903 ||
               c == 863 || (c >= 876 && c <= 878) || c == 882 || c == 904 || c == 3530;
    }
    static bool address64() { return (fe2_unit_state().fe2_mode_flags & kModeAddress64) != 0; }

    // Conformance messages of extensions under -v95s.
    void extension_message() {
        const driver::OptionBlock& o = options();
        if (o.f95_standard_level != 4) return;
        const int cls = referenced->row_class;
        const int code = referenced->code;
        static const int extension_codes[] = {
            4,   5,   9,   11,  12,  13,  14,  15,  16,  17,  19,  20,  24,  26,  27,  30,  33,  36,  40,  44,
            48,  50,  55,  62,  66,  67,  69,  70,  71,  74,  76,  77,  80,  82,  83,  86,  87,  88,  89,  92,
            95,  98,  101, 104, 107, 110, 113, 115, 116, 117, 118, 119, 120, 121, 122, 126, 128, 129, 133, 134,
            135, 136, 137, 140, 142, 143, 144, 145, 146};
        bool extension = cls == 6 || (cls == 10 && managed_target()) ||
                         ((cls == 8 || cls == 9) && o.extension_language) || ((cls == 7 || cls == 9) && !o.obsfun) ||
                         (code >= 147 && code <= 159) || ((code >= 90 && code <= 94 && code != 92) && cls == 1);
        for (int x : extension_codes) extension = extension || (code == x && code != 0);
        if (extension) warn(3205);
    }

    // Fortran 95 features under -v95e, without an entity.
    void feature_messages() {
        if (!options().f95_extension_check) return;
        const int c = referenced->code;
        int number = 0;
        if (c == 254) number = 3608;
        else if (kind_type && ((c >= 222 && c <= 227) || (c >= 720 && c <= 725))) number = 3610;
        else if ((c == 835 || c == 836) && entries.size() >= 2 && present(entries[1])) number = 3609;
        if (number) fe2_diagnose_entity_at(number, nullptr, r.line, r.column);
    }

    // REAL promotion of the conversion intrinsics.
    void promote_conversion() {
        const driver::OptionBlock& o = options();
        const int c = current->code;
        const bool single = (c >= 6 && c <= 9) || c == 18;
        const bool dbl = (c >= 10 && c <= 13) || c == 19;
        if (!(single && (o.double_switch || o.default_real_to_r8)) && !(dbl && (o.quad_switch || o.double_to_real16)))
            return;
        if (entries.empty()) return;
        scan::ActualArgument* last = entries.back();
        const int t = entry_type(entries[0]);
        int target = 0;
        switch (c) {
        case 6: case 8: case 9: target = t == kR16 ? 12 : t == kC16 ? 13 : 10; break;
        case 7: target = 11; break;
        case 10: case 12: case 13: target = t == kR8 ? 16 : t == kC32 ? 17 : 14; break;
        case 11: target = 15; break;
        case 18: target = 19; break;
        case 19: target = 20; break;
        default: return;
        }
        const IntrinsicRow* x = current + 1;
        while (x < end_row() && x->code != target) ++x;
        if (x >= end_row()) return;
        if (x->argument_type != t && (x->marks & mark::kGenericHead || t)) {
            for (const IntrinsicRow* y = x + 1; y < end_row() && y->code == target; ++y)
                if (y->argument_type == t) {
                    x = y;
                    break;
                }
        }
        if (const auto* d = static_cast<const Dco*>(last->descriptor)) {
            Dco* marked = new_value_descriptor(d->type, d->second_type, d->shape);
            marked->derived_type = d->derived_type;
            marked->flags = static_cast<std::uint16_t>(d->flags | kDcoPrecision);
            last->descriptor = marked;
        }
        r.flags |= kDfrPrecision;
        current = x;
    }

    static bool assumed_size(const scan::ActualArgument* e) { return entry_assumed_size(e); }

    // The address-taken mark of an argument's variables.
    static void take_address(const scan::ActualArgument* e) {
        if (!present(e)) return;
        auto mark_var = [](il::Var* v) {
            if (v && !(v->flags1 & scan::kVar1Initialised)) v->flags1 |= kVar1DefinedIndirectly;
        };
        switch (scan::record_kind(e->value)) {
        case il::kind::kVar: mark_var(static_cast<il::Var*>(e->value)); break;
        case kDsbKind: {
            auto* b = static_cast<Dsb*>(e->value);
            if (scan::record_kind(b->entity) == il::kind::kVar) mark_var(b->entity);
            break;
        }
        case kDseKind:
            for (auto* p = static_cast<Dse*>(e->value); p;
                 p = scan::record_kind(p->next) == kDseKind ? p->next : nullptr)
                if (scan::record_kind(p->component) == il::kind::kVar) mark_var(p->component);
            break;
        default: break;
        }
    }

    // The forms check_array_intrinsic_reference handles.
    bool array_form(std::size_t count) const {
        const int c = referenced->code;
        const std::uint32_t both = mark::kFortran90 | mark::kRoleArguments;
        if (c == 238 || c == 263 || c == 3530 || (c >= 166 && c <= 168)) return true;
        if (count > 1) {
            if ((referenced->marks & both) == both && c != 214 && c != 215 && c != 218 && c != 219 && c != 1003)
                return true;
            switch (c) {
            case 1: case 6: case 28: case 31: case 34: case 222: case 225: case 163: return count == 2;
            case 18: return count == 3;
            case 254: case 256: return true;
            default: return false;
            }
        }
        switch (c) {
        case 256: case 237: case 254: case 810: case 811: case 812: case 822: case 828: case 829: case 830:
        case 831: case 835: case 836: case 837: case 838: case 241:
            return true;
        default: return false;
        }
    }

    // The answer of check_array_intrinsic_reference as a result code.
    int array_forms(const void** constant) {
        Dys* s = nullptr;
        const int a = check_array_intrinsic_reference(&current, r.arguments, &s, constant);
        if (a == kArrayFormConstant) return kIntrinsicConstant;
        if (a == kArrayFormBadArgument) return kIntrinsicArgument;
        if (a >= 52 && a <= 66) return a;
        entries.clear();
        for (scan::ActualArgument* e = r.arguments->first; e; e = e->next) entries.push_back(e);
        kind_type = a;
        *shape = s;
        kept_shape = true;
        const int c = referenced->code;
        if (c >= 820 && c <= 838) {
            if (entry_rank(entries[0]) >= 8) return 71;
            if ((c == 820 || c == 825) && entries.size() > 1 && entry_rank(entries[1]) >= 8) return 71;
            if (c == 827 && entries.size() > 2 && entry_rank(entries[2]) >= 8) return 71;
        }
        // MOLD, the operands and the managed cast choose the result type, not a KIND=.
        if (c == 820 || c == 821 || c == 823 || c == 3530) {
            type_override = a;
            kind_type = 0;
        }
        return 0;
    }

    // Rules of several arguments before the selection.
    int several_argument_rules() {
        const int c = referenced->code;
        if (referenced->marks & mark::kInquiry) take_address(entries[0]);
        if (c == 263) {
            if (const il::Cnt* s = entry_constant(entries[1]); s && type_class(entry_type(entries[1])) == 2) {
                il::Cnt* zero = front::convert_constant(integer_constant(kI4, 0), entry_type(entries[1]), 0,
                                                        constant_area(), nullptr, 0);
                il::Cnt* equal = nullptr;
                if (zero) front::compare_constants(&equal, s, zero, 9);
                if (equal && equal->word(0) == 0) return kIntrinsicArgument;
            }
        }
        if (c == 256 || c == 820) take_address(entries[0]);
        if ((referenced->marks & mark::kBitwise) && options().language_level == '6') return kIntrinsicLevel;
        return 0;
    }

    // Rules of one argument before the selection (some answer at once).
    // The type of X a numeric inquiry takes: INTEGER or REAL for DIGITS,
    // HUGE and RADIX, REAL for EPSILON, TINY, MAXEXPONENT and MINEXPONENT,
    // REAL or COMPLEX for PRECISION, any numeric type for RANGE, INTEGER
    // for BIT_SIZE.
    static bool model_type_allowed(int c, int k) {
        const bool integer = k == 1 || k == 7;
        switch (c) {
        case 284: case 815: case 290: return integer || k == 2;
        case 814: case 816: case 287: case 288: return k == 2;
        case 289: return k == 2 || k == 3;
        case 291: return integer || k == 2 || k == 3;
        case 221: return integer;
        default: return true;
        }
    }

    int one_argument_rules() {
        const int c = referenced->code;
        scan::ActualArgument* e = entries[0];
        if (!model_type_allowed(c, type_class(entry_type(e)))) return kIntrinsicArgument;
        if (c == 6 && options().language_level == '9') {
            if (entry_type(e) == kC16) type_override = kR8;
            else if (entry_type(e) == kC32) type_override = kR16;
        }
        if ((referenced->marks & mark::kInquiry) || c == 601 || c == 1005 || c == 1006 || c == 221) take_address(e);
        if (c == 601 || c == 1005 || c == 1006) {
            const int k = scan::record_kind(e->value);
            // A procedure of this file stands as its unit.
            if (k != il::kind::kCnt && k != il::kind::kVar && k != il::kind::kErd && k != il::kind::kPud &&
                k != kDseKind && k != kDsbKind)
                return kIntrinsicArgument;
        }
        if (c == 164 || c == 165) {
            const std::int64_t length = constant_length_value(e->value);
            if (length == 0) return kIntrinsicArgument;
            if (length > 1 && options().f95_standard_level == 4) warn(3202);
        }
        // IACHAR takes a single character.
        if (c == 161) {
            const std::int64_t length = constant_length_value(e->value);
            if (length >= 0 && length != 1) return kIntrinsicArgument;
        }
        if (c == 804 && entry_shape(e)) return 52;
        if (c == 813 && assumed_size(e)) return kIntrinsicArgument;
        if (c == 834) {
            const Dys* s = entry_shape(e);
            if (!s) return 52;
            Dys* d = fe2_arena().make<Dys>(kDysKind);
            d->rank = 2;
            if (!assumed_size(e)) {
                if (s->rank != 2) return 52;
                d->extents[0] = s->extents[1];
                d->extents[1] = s->extents[0];
                d->element_count = s->element_count;
                d->flags = s->flags & kShapeNotConstant;
            } else {
                d->flags = kShapeNotConstant;
            }
            *shape = d;
            kept_shape = true;
        }
        if (c == 240) {
            const il::Var* v = entry_variable(e);
            if (!v || !(v->flags2 & scan::kVar2Optional)) return kIntrinsicArgument;
        }
        if (c == 239) {
            bool fits = false;
            if (const il::Var* v = entry_variable(e)) {
                fits = (v->flags2 & scan::kVar2Allocatable) && entry_shape(e);
            } else if (scan::record_kind(e->value) == kDseKind) {
                const Dse* p = static_cast<const Dse*>(e->value);
                while (scan::record_kind(p->next) == kDseKind) p = p->next;
                fits = p->component && (p->component->flags2 & scan::kVar2Allocatable) && !p->subscripts &&
                       !p->substring;
            }
            if (!fits) return kIntrinsicArgument;
        }
        return 0;
    }

    // The result shape of one argument.
    void one_argument_shape() {
        const int c = referenced->code;
        const Dys* s = entry_shape(entries[0]);
        if (c == 813) {
            Dys* d = fe2_arena().make<Dys>(kDysKind);
            d->rank = 1;
            d->extents[0] = d->element_count = make_address_constant(s ? s->rank : 0);
            *shape = d;
            kept_shape = true;
            return;
        }
        if (c == 834) return;
        if ((current->marks & mark::kInquiry) || c == 601 || c == 1005 || c == 1006 || c == 221) return;
        if (s) *shape = const_cast<Dys*>(s);
    }

    // Dialect and REAL(16) restrictions, national character.
    int restrictions() {
        const int c = current->code;
        if (dialect() != 'F' && c >= 207 && c <= 212) {
            warn(2216);
            return kIntrinsicReported;
        }
        if (options().real16_mapping == 2 && (c == 14 || c == 15 || c == 16 || c == 17 || c == 20 || c == 50)) {
            warn(2216);
            return kIntrinsicReported;
        }
        const int l = referenced->code;
        if (l == 168 || l == 184) {
            for (const scan::ActualArgument* e : entries)
                if (entry_type(e) == front::kNational) {
                    if (l == 168 && entries.size() == 3) return kIntrinsicArgumentCount;
                    warn(2236);
                    break;
                }
        }
        return 0;
    }

    // Arguments of different types under -v95s.
    void mixed_type_message() {
        if (options().f95_standard_level != 4 || entries.size() < 2) return;
        const int cls = referenced->row_class;
        if (cls >= 6 && cls <= 10) return;
        const int l = referenced->code;
        bool listed = false;
        for (int x : {56, 63, 99, 45, 46, 187, 189, 188, 37, 230, 41, 42, 51, 52, 58, 59}) listed = listed || l == x;
        if (!listed) return;
        const int first = entry_type(entries[0]);
        if ((l == 63 || l == 56 || l == 59 || l == 52 || l == 46 || l == 42) && first == kI2) {
            warn(3202);
            return;
        }
        for (std::size_t i = 1; i < entries.size(); ++i)
            if (present(entries[i]) && entry_type(entries[i]) != first) {
                warn(3202);
                return;
            }
    }

    int run(int* result_type, const void** constant) {
        r.flags &= static_cast<std::uint16_t>(~(0x0080 | kDfrPrecision));
        *shape = nullptr;
        const int code = referenced->code;
        const int count = r.arguments ? r.arguments->count : 0;
        if (code == 254) r.flags |= kDfrNullMark;
        if (r.arguments) r.arguments->flags &= static_cast<std::uint8_t>(~scan::kArgumentsFailed);
        extension_message();
        if (count == 0 && code == 254) return finish(result_type);
        if (count < referenced->min_arguments) return kIntrinsicArgumentCount;
        if (count > static_cast<int>(referenced->max_arguments) && !(code >= 51 && code <= 64))
            return kIntrinsicArgumentCount;
        const bool address_form = code == 601 || code == 1005 || code == 1006;
        for (scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr; e; e = e->next) {
            if (e->flags & 0x1) return kIntrinsicArgument;
            if (scan::record_kind(e->value) == il::kind::kVar) {
                auto* v = static_cast<il::Var*>(e->value);
                if ((v->flags2 & scan::kVar2DummyProcedure) && !address_form && code != 240) return kIntrinsicArgument;
                // An argument whose value the intrinsic reads is referenced.
                if (!(referenced->marks & mark::kInquiry) && !address_form) v->flags1 |= kVar1Used;
                if ((v->flags2 & scan::kVar2NamedConstant) && !entry_shape(e) && v->type != front::kDerived) {
                    const void* value = named_constant_value(*v);
                    if (scan::record_kind(value) == il::kind::kCnt) e->value = const_cast<void*>(value);
                }
            } else if (scan::record_kind(e->value) == kDsbKind) {
                // An element or section the intrinsic reads.
                auto* d = static_cast<Dsb*>(e->value);
                if (scan::record_kind(d->entity) == il::kind::kVar && !(referenced->marks & mark::kInquiry) &&
                    !address_form)
                    d->entity->flags1 |= kVar1Used;
            } else if (scan::record_kind(e->value) == il::kind::kErd ||
                       scan::record_kind(e->value) == il::kind::kPud) {
                // A procedure passed by its name (a unit of this file is
                // passed as itself).
                if (!address_form) return kIntrinsicArgument;
            } else if (scan::record_kind(e->value) == il::kind::kInd) {
                if (code != 1005 && code != 1006) return kIntrinsicArgument;
            }
        }
        if (const int k = match_intrinsic_keywords(r.arguments, code, 1, referenced->min_arguments,
                                                   referenced->row_class))
            return k;
        for (scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr; e; e = e->next)
            entries.push_back(e);
        // Only NULL goes without arguments (SELECTED_REAL_KIND needs one of its two).
        if (entries.empty()) return kIntrinsicArgumentCount;
        if (const int a = typeless_arguments()) return a;
        int answer = 0;
        const bool array = array_form(entries.size());
        if (!array) {
            // An omitted argument in the middle takes no part in the selection.
            std::vector<scan::ActualArgument*> given;
            for (scan::ActualArgument* e : entries)
                if (present(e)) given.push_back(e);
            entries = given;
        }
        if (entries.size() > 1) {
            if (const int a = several_argument_rules()) return a;
            if (array) answer = array_forms(constant);
            else if (referenced->marks & mark::kRoleArguments) answer = select_by_first();
            else answer = select_several();
        } else {
            if (const int a = one_argument_rules()) return a;
            if (array) {
                answer = array_forms(constant);
            } else {
                answer = constant_result(constant);
                if (answer) return answer;
                // KIND and SELECTED_INT_KIND left to the run time keep their row.
                if (code != 235 && code != 236 && code != 239 && code != 240 && code != 601) answer = select_one();
                if (!answer) one_argument_shape();
            }
        }
        if (answer) return answer;
        // The INTEGER(2) result rows of the dialect.
        if ((dialect() == 'S' || options().language_level == '9') && current->row_class < 7 &&
            current->argument_type == kI2) {
            const int c = current->code;
            for (int x : {21, 22, 37, 41, 42, 45, 46, 51, 52, 58, 59})
                if (c == x && current + 1 < end_row() && (current + 1)->argument_type == kI2) {
                    ++current;
                    break;
                }
        }
        promote_conversion();
        if (const int a = restrictions()) return a;
        if (const int a = elemental_shapes()) return a;
        mixed_type_message();
        return finish(result_type);
    }

    int finish(int* result_type) {
        feature_messages();
        return result_record(result_type);
    }
};

}  // namespace

InternalFunction* note_internal_function(InternalFunction** out, int code, int type) {
    if (code == 1005 || code == 1006) code = 601;
    Notes& n = notes();
    const void* cu = compile_group();
    if (n.unit != cu) {
        n.unit = cu;
        n.head = nullptr;
    }
    InternalFunction** slot = &n.head;
    while (*slot && (*slot)->code > code) slot = &(*slot)->next;
    for (InternalFunction** x = slot; *x && (*x)->code == code; x = &(*x)->next)
        if ((*x)->type == type) return *out = *x;
    while (*slot && (*slot)->code == code) slot = &(*slot)->next;
    auto* note = fe2_arena().make<InternalFunction>(kDitKind);
    note->type = static_cast<std::uint8_t>(type);
    note->code = static_cast<std::uint16_t>(code);
    note->next = *slot;
    *slot = note;
    return *out = note;
}

InternalFunction* internal_functions() {
    Notes& n = notes();
    return n.unit == compile_group() ? n.head : nullptr;
}

void clear_internal_functions() { notes() = Notes{}; }

int combine_argument_types(std::uint8_t* out, int a, int b) {
    const int ra = numeric_rank(a), rb = numeric_rank(b);
    if (ra < 0 || rb < 0) return 1;
    auto either = [&](int x, int y) { return (a == x && b == y) || (a == y && b == x); };
    int t;
    if (a == b) t = b;
    else if (either(kI8, kR4)) t = dialect() == 'S' ? kR4 : kR8;
    else if (either(kC8, kR8)) t = kC16;
    else if (either(kI8, kC8)) t = dialect() == 'S' ? kC8 : kC16;
    else if (either(kR16, kC8) || either(kR16, kC16)) t = kC32;
    else t = rank_type(ra > rb ? ra : rb);
    *out = static_cast<std::uint8_t>(t);
    return 0;
}

bool intrinsic_reference_checked(const IntrinsicRow& row) {
    // MALLOC goes with FREE, under the option that makes both intrinsic.
    if (row.code == 904) return options().malloc_free != 0;
    if (row.code == 0 || row.row_class >= 7) return false;
    return !(row.marks & (mark::kSubroutine | mark::kNotIntrinsic));
}

int check_intrinsic_reference(scan::ProcedureReference& r, const IntrinsicRow& row, Dys** shape, int* result_type,
                              const void** constant) {
    Check c{r, &row, &row, {}, shape};
    return c.run(result_type, constant);
}

int intrinsic_reference_message(int answer) {
    switch (answer) {
    case kIntrinsicArgumentCount: return 2210;
    case kIntrinsicArgument: return 2206;
    case kIntrinsicLevel: return 2215;
    case 71: return 2140;
    default:
        if (answer >= 41 && answer <= 45) return answer - 41 + 2270;
        if (answer >= 52 && answer <= 66) return answer - 52 + 2255;
        return 0;
    }
}

namespace intrinsic {

bool entry_assumed_size(const scan::ActualArgument* e) {
    if (const il::Var* v = entry_variable(e)) return assumed_size_array(v);
    if (present(e) && scan::record_kind(e->value) == kDsbKind) {
        const auto* b = static_cast<const Dsb*>(e->value);
        // A designator's tag is the same bit: a section is no whole array.
        return (b->tag & kDsbWholeEntity) && !b->subscripts && !b->substring &&
               scan::record_kind(b->entity) == il::kind::kVar && assumed_size_array(b->entity);
    }
    return false;
}

il::Cnt* integer_constant(int type, std::int64_t v) {
    const std::uint32_t w[2] = {static_cast<std::uint32_t>(v),
                                static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32)};
    return front::make_constant(type, 0, w);
}

void replace_entry(scan::ActualArgument* e, il::Cnt* c, int type) {
    e->value = c;
    e->descriptor = new_value_descriptor(type, type, nullptr);
}

const IntrinsicRow* back_to(const IntrinsicRow* r, std::uint32_t marks) {
    while (r > first_row() && !(r->marks & marks)) --r;
    return r;
}

// From a head, the first following row of argument type t; the walk goes on
// past a group's last row into a following group of the head's name. Null:
// no row of that type.
const IntrinsicRow* forward_to(const IntrinsicRow* from, int t) {
    const IntrinsicRow* head = back_to(from, mark::kGenericHead);
    for (const IntrinsicRow* r = from + 1; r < end_row(); ++r) {
        if (r->marks & mark::kGenericHead) return nullptr;
        if (r->argument_type == t && !(r->marks & mark::kIntegerHead)) return r;
        if (r->marks & mark::kLastSpecific) {
            if (r + 1 < end_row() && !((r + 1)->marks & mark::kGenericHead) && same_name(r + 1, head)) continue;
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace intrinsic

}  // namespace rzq::sema
