// The intrinsic function reference check: the argument entries, the
// specific row by argument type, the rules of single intrinsics and the
// result record.
#include "front/sema/intrinsic_references.h"
#include "front/sema/intrinsic_terms.h"

#include <cstring>
#include <initializer_list>
#include <vector>

#include "driver/context.h"
#include "driver/option_block.h"
#include "front/const/constant_nodes.h"
#include "front/const/convert.h"
#include "front/const/literals.h"
#include "front/const/services.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/expression_analysis.h"
#include "front/sema/fe2.h"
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

bool is_kind_form(int code, int count) {
    switch (code) {
    case 1: case 6: case 28: case 31: case 34: case 222: case 225: return count == 2;  // INT REAL AINT ANINT NINT CEILING FLOOR
    case 163: return count == 2;                                                       // CHAR
    default: return false;
    }
}

// The result type a KIND= argument gives (0 none, -1 not a valid kind).
int kind_result(int code, const scan::ActualArgument* kind_entry) {
    const il::Cnt* c = entry_constant(kind_entry);
    const int t = entry_type(kind_entry);
    if (!c || !is_integer(t) || entry_shape(kind_entry)) return -1;
    const std::int64_t k = integer_value(c, t);
    if (code == 6 || code == 28 || code == 31) {
        if (k == 4) return kR4;
        if (k == 8) return kR8;
        if (k == 16) return kR16;
        return -1;
    }
    if (code == 163) return k == 1 ? front::kCharacter : -1;
    switch (k) {
    case 1: return kI1;
    case 2: return kI2;
    case 4: return kI4;
    case 8: return kI8;
    default: return -1;
    }
}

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

int real_kind_for_precision(std::int64_t p) { return p <= 6 ? 4 : p <= 15 ? 8 : p <= 33 ? 16 : -1; }
int real_kind_for_range(std::int64_t r) { return r <= 37 ? 4 : r <= 307 ? 8 : r <= 4931 ? 16 : -2; }

// SUM: the reductions whose result has the array's type.
bool reduction(int code) { return code == front::intrinsic_code::kSum; }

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

    void warn(int number) { diagnose_at_reference(number, r.callee, r); }
    bool referenced_code_in(std::initializer_list<int> codes) const {
        for (int c : codes)
            if (referenced->code == c) return true;
        return false;
    }

    // Sub-group correction and the move from a head to the row of type t.
    void settle(int t, bool mixed) {
        const int code = referenced->code;
        if (referenced->row_class < 7) {
            const int at = current->argument_type;
            if (code == 7 || code == 52 || code == 59) {
                current = (at == kI2 || at == kI4) ? forward_to_subhead(current)
                                                   : back_to(current, mark::kIntegerHead | mark::kGenericHead);
            } else if (code == 11 || code == 15 || code == 22 || code == 42 || code == 46) {
                current = at == kI2 ? forward_to_subhead(current)
                                    : back_to(current, mark::kIntegerHead | mark::kGenericHead);
            } else if (code == 56 || code == 63) {
                current = back_to(current, mark::kIntegerHead);
            } else if (mixed && !generic) {
                current = back_to(current, mark::kGenericHead);
            }
        } else if (mixed && !generic) {
            current = back_to(current, mark::kGenericHead);
        }
        if (is_head(current))
            if (const IntrinsicRow* x = forward_to(current, t)) current = x;
    }

    bool integer_kind_allowed(int t) const { return t == kI2 || t == kI4 || (t == kI8 && default_integer8()); }

    // One argument: the walk of the referenced row's group.
    int select_one() {
        scan::ActualArgument* e = entries[0];
        const int t = entry_type(e);
        const bool marked = entry_marked(e);
        if (current->marks & mark::kGenericHead) {
            const IntrinsicRow* x = forward_to(current, t);
            if (!x) return kIntrinsicArgument;
            generic = true;
            if (x->row_class < 7 || x->row_class > 10) {
                current = x;
                if (marked) r.flags |= kDfrPrecision;
            } else if (x->marks & mark::kShortIntegerName) {
                warn(2207);
            }
        } else if (current->marks & mark::kIntegerHead) {
            const IntrinsicRow* x = forward_to(back_to(current, mark::kGenericHead), t);
            if (!x) return kIntrinsicArgument;
            current = x;
            if (marked) warn(2207);
            else if (!integer_kind_allowed(t)) warn(2207);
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
        int common = entry_type(entries[0]);
        bool mixed = false;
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
            }
            if (current->marks & mark::kIntegerHead) {
                const IntrinsicRow* x = forward_to(back_to(current, mark::kGenericHead), t);
                if (!x) return kIntrinsicArgument;
                current = x;
                if (!integer_kind_allowed(t)) warn(2207);
            } else if (!(current->marks & mark::kGenericHead)) {
                if (t != current->argument_type || entry_marked(e)) {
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
        if (!is_integer(entry_type(entries[1]))) return kIntrinsicArgument;
        if (const int a = constant_counts(t)) return a;
        settle(t, false);
        return 0;
    }

    // Constant shift counts and bit positions.
    int constant_counts(int t) {
        const int code = referenced->code;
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

    // SELECTED_REAL_KIND of constants; 0 with a run-time reference.
    int selected_real_kind(const void** value) {
        std::int64_t p = 0, q = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const scan::ActualArgument* e = entries[i];
            if (!is_integer(entry_type(e))) return kIntrinsicArgument;
            if (entry_shape(e)) return 52;
            const il::Cnt* c = entry_constant(e);
            if (!c) return 0;
            (i == 0 ? p : q) = integer_value(c, entry_type(e));
        }
        const int kp = real_kind_for_precision(p), kr = real_kind_for_range(q);
        const int k = kp > 0 && kr > 0 ? (kp > kr ? kp : kr) : kp < 0 && kr < 0 ? -3 : kp < 0 ? -1 : -2;
        *value = integer_constant(default_integer8() ? kI8 : kI4, k);
        return kIntrinsicConstant;
    }

    // The reductions: DIM within the rank, a LOGICAL MASK; the run-time
    // routine, the result of the array's type with one dimension less.
    int reduction_reference(int* result_type) {
        const scan::ActualArgument* a = entries[0];
        const Dys* s = entry_shape(a);
        if (!s) return kIntrinsicArgument;
        bool dim = false;
        for (std::size_t i = 1; i < entries.size(); ++i) {
            const scan::ActualArgument* e = entries[i];
            const int t = entry_type(e);
            if (i == 1) {
                if (!is_integer(t)) return kIntrinsicArgument;
                if (entry_shape(e)) return 52;
                if (const il::Cnt* c = entry_constant(e)) {
                    const std::int64_t v = integer_value(c, t);
                    if (v < 1 || v > static_cast<std::int64_t>(s->rank)) return kIntrinsicArgument;
                }
                dim = true;
            } else if (t != front::kLogical1 && t != front::kLogical2 && t != front::kLogical4 &&
                       t != front::kLogical8) {
                return kIntrinsicArgument;
            }
        }
        if (dim && s->rank > 1) {
            auto* d = fe2_arena().make<Dys>(kDysKind);
            d->rank = s->rank - 1;
            d->flags = kDcoShapeNotConstant;
            *shape = d;
        }
        const int type = entry_type(a);
        il::Lbd* lbd = front::note_service_routine(current->code, 3);
        lbd->type = static_cast<std::uint8_t>(type);
        r.callee = lbd;
        r.intrinsic_code = referenced->code;
        r.flags |= kDfrRuntimeRoutine | kDfrArrayValued;
        *result_type = type;
        return kIntrinsicAccepted;
    }

    // MERGE: FSOURCE of TSOURCE's type and length, a LOGICAL MASK.
    int merge_arguments() {
        const scan::ActualArgument* t = entries[0];
        const scan::ActualArgument* f = entries[1];
        if (entry_type(t) != entry_type(f)) return 65;
        if (entry_type(t) == front::kCharacter) {
            const std::int64_t a = constant_length_value(t->value), b = constant_length_value(f->value);
            if (a >= 0 && b >= 0 && a != b) return 65;
        }
        const int m = entry_type(entries[2]);
        if (m != front::kLogical1 && m != front::kLogical2 && m != front::kLogical4 && m != front::kLogical8)
            return kIntrinsicArgument;
        for (const scan::ActualArgument* e : entries)
            if (!*shape && entry_shape(e)) *shape = entry_shape(e);
        type_override = entry_type(t);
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
        auto typeless = [](int t) { return t >= 20 && t <= 22; };
        auto convert = [](scan::ActualArgument* e, int type) {
            const il::Cnt* c = entry_constant(e);
            il::Cnt* k = c ? front::convert_constant(c, type, 0, constant_area(), nullptr, 0) : nullptr;
            if (!k) return false;
            replace_entry(e, k, type);
            return true;
        };
        const int second = entry_type(entries[1]);
        if (typeless(entry_type(entries[0])) && is_integer(second) && !convert(entries[0], second))
            return kIntrinsicReported;
        const bool bitwise = code >= 187 && code <= 189;
        const int first = entry_type(entries[0]);
        if (bitwise && entries.size() == 2 && typeless(second) && is_integer(first) && !convert(entries[1], first))
            return kIntrinsicReported;
        return 0;
    }

    // Elemental shapes: every array argument conforms to the first one.
    int elemental_shapes() {
        if (!(current->marks & mark::kElemental) && !(referenced->marks & mark::kElemental)) {
            *shape = nullptr;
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
        const int rt = current->result_type;
        int key = kind_type ? kind_type : type_override ? type_override : rt;
        r.intrinsic_code = referenced->code;
        if (current->argument_rule == 2 || c == 236 || c == 237) {
            int code = c;
            if (kind_type == kI8 && c >= 222 && c <= 227) code = c + 498;
            if (!kind_type && default_integer8() && rt == kI4) {
                if ((c >= 222 && c <= 227)) code = c + 498, key = kI8;
                else if (c == 166) code = 716, key = kI8;
                else if (c == 169 || c == 1008) code = 717, key = kI8;
                else if (c == 173) code = 718, key = kI8;
                else if (c == 175) code = 719, key = kI8;
                else if (c >= 257 && c <= 259) code = c + 469, key = kI8;
                else if (c == 284 || (c >= 287 && c <= 291)) key = kI8;
            }
            il::Ind* ind = front::note_helper_routine(code, key);
            r.callee = ind;
            r.flags |= kDfrRuntimeRoutine;
        } else {
            int code = c;
            if (!kind_type && default_integer8() && rt == kI4 &&
                ((c >= 1 && c <= 4) || (c >= 34 && c <= 36) || c == 161 || c == 164 || c == 184 || c == 235 ||
                 ((c == 57 || c == 64) && referenced->code == c)))
                key = kI8;
            InternalFunction* note = nullptr;
            note_internal_function(&note, code, key);
            note->intrinsic_code = referenced->code;
            r.callee = note;
            r.flags |= current->argument_rule == 3 ? kDfrInlineExpansion : kDfrInlineOperation;
        }
        if (current->marks & mark::kInquiry) r.flags |= kDfrInquiry;
        if (current->marks & mark::kTransformational) r.flags |= kDfrArrayValued;
        *result_type = key;
        return kIntrinsicAccepted;
    }

    int run(int* result_type, const void** constant) {
        r.flags &= static_cast<std::uint16_t>(~(0x0080 | kDfrPrecision));
        *shape = nullptr;
        const int count = r.arguments ? r.arguments->count : 0;
        if (count < referenced->min_arguments) return kIntrinsicArgumentCount;
        if (count > static_cast<int>(referenced->max_arguments) && !(referenced->code >= 51 && referenced->code <= 64))
            return kIntrinsicArgumentCount;
        for (scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr; e; e = e->next) {
            if (e->flags & 0x1) return kIntrinsicArgument;
            if (scan::record_kind(e->value) == il::kind::kVar) {
                auto* v = static_cast<il::Var*>(e->value);
                if (v->flags2 & scan::kVar2DummyProcedure) return kIntrinsicArgument;
                if ((v->flags2 & scan::kVar2NamedConstant) && !entry_shape(e) && v->type != front::kDerived) {
                    const void* value = named_constant_value(*v);
                    if (scan::record_kind(value) == il::kind::kCnt) e->value = const_cast<void*>(value);
                }
            } else if (scan::record_kind(e->value) == il::kind::kErd || scan::record_kind(e->value) == il::kind::kInd) {
                return kIntrinsicArgument;
            }
            entries.push_back(e);
        }
        if (const int a = typeless_arguments()) return a;
        int answer = 0;
        if (referenced->code == 237) {
            answer = selected_real_kind(constant);
            if (answer) return answer;
            return result_record(result_type);
        }
        if (reduction(referenced->code)) return reduction_reference(result_type);
        if (referenced->code == 241) {
            if (const int m = merge_arguments()) return m;
            if (const int a = elemental_shapes()) return a;
            return result_record(result_type);
        }
        if (entries.size() > 1) {
            if (is_kind_form(referenced->code, count)) {
                kind_type = kind_result(referenced->code, entries[1]);
                if (kind_type < 0) return 58;
                entries.pop_back();
                answer = select_one();
            } else if (referenced->marks & mark::kRoleArguments) {
                answer = select_by_first();
            } else {
                answer = select_several();
            }
        } else {
            answer = constant_result(constant);
            if (answer) return answer;
            // KIND and SELECTED_INT_KIND left to the run time keep their row.
            if (referenced->code != 235 && referenced->code != 236) answer = select_one();
            if (!answer && entry_shape(entries[0]) && !(current->marks & mark::kInquiry)) *shape = entry_shape(entries[0]);
        }
        if (answer) return answer;
        // The INTEGER(2) result rows of the dialect.
        if ((dialect() == 'S' || options().language_level == '9') && current->row_class < 7 &&
            current->argument_type == kI2) {
            const int code = current->code;
            for (int x : {21, 22, 37, 41, 42, 45, 46, 51, 52, 58, 59})
                if (code == x && current + 1 < end_row() && (current + 1)->argument_type == kI2) {
                    ++current;
                    break;
                }
        }
        if (const int a = elemental_shapes()) return a;
        return result_record(result_type);
    }
};

const void* compile_group() { return driver::g_context ? driver::ctx().compile_unit : nullptr; }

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
    if (row.code == 0 || row.row_class >= 7) return false;
    const int c = row.code;
    // LEN, KIND, SELECTED_INT_KIND, SELECTED_REAL_KIND, MERGE, the reductions
    if (c == 184 || c == 185 || (c >= 235 && c <= 237) || c == 241 || reduction(c)) return true;
    if (row.marks & (mark::kSubroutine | mark::kTransformational | mark::kNotIntrinsic)) return false;
    if (row.marks & mark::kInquiry) return false;
    if (row.marks & mark::kRoleArguments) return shift_family(c) || position_family(c);
    if (c == 166 || c == 167 || c == 168) return false;  // INDEX: its argument forms come later
    return (row.marks & mark::kElemental) != 0;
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
