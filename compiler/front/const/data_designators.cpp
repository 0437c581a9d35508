#include "front/const/data_designators.h"

#include "driver/base/context.h"
#include "front/const/convert.h"
#include "front/const/expression_nodes.h"
#include "front/const/init_expression.h"
#include "front/const/literals.h"
#include "front/const/temporaries.h"
#include "front/const/declaration_records.h"
#include "il/front_records.h"
#include "front/const/symbols.h"
#include "front/const/data_items.h"

namespace rzq::front {

namespace {

using il::EquivalenceObject;
using sema::DataItem;

// A designator of any of the forms, read the same way.
struct View {
    il::Var* variable = nullptr;
    bool equivalence = false;
    bool subscripted = false;
    bool section = false;
    bool substring = false;
    int count = 0;
    const void* subscripts[il::kEquivalenceSubscriptLimit] = {};
    sema::Triplet triplets[sema::kDataDimensionLimit] = {};
    const void* start = nullptr;
    const void* end = nullptr;
};

bool read_view(const void* d, View& v) {
    const std::uint8_t kind = scan::record_kind(d);
    if (kind == il::kEquivalenceObjectKind) {
        const auto* e = static_cast<const EquivalenceObject*>(d);
        v.variable = e->variable;
        v.equivalence = true;
        v.subscripted = (e->form & il::kEquivalenceSubscripted) != 0 || e->subscript_count > 0;
        v.substring = (e->form & il::kEquivalenceSubstring) != 0;
        v.count = e->subscript_count;
        for (int i = 0; i < v.count && i < il::kEquivalenceSubscriptLimit; ++i) v.subscripts[i] = e->subscripts[i];
        v.start = e->substring_start;
        return true;
    }
    if (kind < sema::kDataVariableKind || kind > sema::kDataSectionSubstringKind) return false;
    const auto* item = static_cast<const DataItem*>(d);
    v.variable = item->variable;
    v.count = item->dimension_count;
    v.subscripted = kind == sema::kDataElementKind || kind == sema::kDataSectionKind ||
                    kind == sema::kDataElementSubstringKind || kind == sema::kDataSectionSubstringKind;
    v.section = kind == sema::kDataSectionKind || kind == sema::kDataSectionSubstringKind;
    v.substring = kind == sema::kDataSubstringKind || kind == sema::kDataElementSubstringKind ||
                  kind == sema::kDataSectionSubstringKind;
    for (int i = 0; i < v.count && i < sema::kDataDimensionLimit; ++i) {
        v.subscripts[i] = item->subscripts[i];
        v.triplets[i] = item->triplets[i];
    }
    v.start = item->substring_start;
    v.end = item->substring_end;
    return true;
}

// The constant a part stands for: a constant node, or an expression of one
// constant; null otherwise.
const Cnt* constant_of(const void* part) {
    switch (scan::record_kind(part)) {
        case il::kind::kCnt: return static_cast<const Cnt*>(part);
        case sema::kCompileTimeTokenKind: {
            const auto* t = static_cast<const sema::CompileTimeToken*>(part);
            if (t->code == init_op::kEnd && scan::record_kind(t->operand) == il::kind::kCnt)
                return static_cast<const Cnt*>(t->operand);
            return nullptr;
        }
        case kExpressionKind: {
            const auto* x = static_cast<const Dex*>(part);
            if (x->form == dex_form::kOperand && x->op == init_op::kEnd && scan::record_kind(x->operand) == il::kind::kCnt)
                return static_cast<const Cnt*>(x->operand);
            return nullptr;
        }
        default: return nullptr;
    }
}

bool is_array_value(const void* part) { return is_array_object(part); }

std::int64_t value_of(const Cnt* c) { return integer_value(c); }

const Cnt* size_constant(const il::Var* v) {
    const il::Record* s = v->descriptor ? v->descriptor->size : nullptr;
    return s && s->kind == il::kind::kCnt ? static_cast<const Cnt*>(s) : nullptr;
}

// An array's shape: the folder's own dimension record, or the declarations'.
struct Shape {
    int rank = 0;
    const void* lower[decl::kMaxRank] = {};
    const void* upper[decl::kMaxRank] = {};
    const void* stride[decl::kMaxRank] = {};
    const void* total = nullptr;
};

const void* bound_value(const Dex* bound) { return bound ? bound->operand : nullptr; }

bool shape_of(const il::Var* v, Shape& s) {
    if (const Ard* a = array_of(v)) {
        s.rank = a->rank < decl::kMaxRank ? a->rank : decl::kMaxRank;
        for (int i = 0; i < s.rank; ++i) {
            s.lower[i] = a->uld ? a->uld->bounds[i][0] : nullptr;
            s.upper[i] = a->uld ? a->uld->bounds[i][1] : nullptr;
            s.stride[i] = a->sfd ? a->sfd->multipliers[i] : nullptr;
        }
        s.total = a->total_size;
        return true;
    }
    const scan::Attributes* d = scan::attributes_of(v);
    if (!d || !d->dimension || !(v->shape_flags & scan::kShapeArray)) return false;
    const auto* spec = static_cast<const decl::ArraySpec*>(d->dimension);
    s.rank = spec->rank < static_cast<std::uint32_t>(decl::kMaxRank) ? static_cast<int>(spec->rank) : decl::kMaxRank;
    for (int i = 0; i < s.rank; ++i) {
        s.lower[i] = spec->bounds ? bound_value(spec->bounds->bounds[2 * i]) : nullptr;
        s.upper[i] = spec->bounds ? bound_value(spec->bounds->bounds[2 * i + 1]) : nullptr;
        s.stride[i] = spec->strides ? spec->strides->strides[i] : nullptr;
    }
    s.total = spec->total_size;
    return true;
}

}  // namespace

// Lengths of a variable: characters, and bytes of one element and of all.
std::int64_t character_length(const il::Var* v) {
    const Cnt* s = size_constant(v);
    if (!s) return 0;
    return v->type == kNational ? value_of(s) / 2 : value_of(s);
}

std::int64_t element_length(const il::Var* v) {
    if (v->type == kCharacter || v->type == kNational || v->type == kDerived) {
        const Cnt* s = size_constant(v);
        if (s) return value_of(s);
        // A derived type's size is its laid-out size.
        return v->type == kDerived && v->descriptor ? v->descriptor->size_bytes : 0;
    }
    return type_byte_size(v->type);
}

namespace {
bool bounds_of(const Shape& a, int i, std::int64_t& lo, std::int64_t& hi);
}  // namespace

bool constant_storage_length(const il::Var* v, std::int64_t& length) {
    Shape a;
    length = element_length(v);
    if (!shape_of(v, a)) return true;
    if (scan::record_kind(a.total) == il::kind::kCnt) {
        length = value_of(static_cast<const Cnt*>(a.total));
        return true;
    }
    // No total recorded (a component's dimensions): constant bounds give it.
    std::int64_t count = 1;
    for (int i = 0; i < a.rank; ++i) {
        std::int64_t lo = 0, hi = 0;
        if (!bounds_of(a, i, lo, hi)) return false;
        if (hi < lo || __builtin_mul_overflow(count, hi - lo + 1, &count)) count = 0;
    }
    std::int64_t total = 0;
    if (__builtin_mul_overflow(count, length, &total)) return false;
    length = total;
    return true;
}

std::int64_t storage_length(const il::Var* v) {
    std::int64_t length = 0;
    return constant_storage_length(v, length) ? length : element_length(v);
}

namespace {

void report_with_name(int number, const il::Var* v, const void* position) {
    init_message(number, position, record_name(v));
}

// Constant bounds of dimension i, or false.
bool bounds_of(const Shape& a, int i, std::int64_t& lo, std::int64_t& hi) {
    const Cnt* l = scan::record_kind(a.lower[i]) == il::kind::kCnt ? static_cast<const Cnt*>(a.lower[i]) : nullptr;
    const Cnt* h = scan::record_kind(a.upper[i]) == il::kind::kCnt ? static_cast<const Cnt*>(a.upper[i]) : nullptr;
    if (!l || !h) return false;
    lo = value_of(l);
    hi = value_of(h);
    return true;
}

int check_triplets(const View& v, const void* position) {
    for (int i = 0; i < v.count; ++i) {
        const sema::Triplet& t = v.triplets[i];
        if (is_array_value(t.start)) {
            if (t.end || t.stride) {
                init_message(2240, position);
                return 1;
            }
            if (rank_of(static_cast<const il::Var*>(t.start)) != 1) {
                init_message(2209, position);
                return 1;
            }
        }
        if (is_array_value(t.end) || is_array_value(t.stride)) {
            init_message(2240, position);
            return 1;
        }
    }
    return 0;
}

int check_subscripts(const View& v, const void* position) {
    if (v.section && check_triplets(v, position)) return 1;
    Shape a;
    shape_of(v.variable, a);
    const int rank = a.rank;
    if (v.count != rank) {
        bool constant_bounds = true;
        for (int i = 0; i < rank && constant_bounds; ++i) {
            std::int64_t lo, hi;
            constant_bounds = bounds_of(a, i, lo, hi);
        }
        if (v.equivalence && v.count == 1 && constant_bounds) {
            report_with_name(507, v.variable, position);
            const Cnt* s = constant_of(v.subscripts[0]);
            const std::int64_t element = element_length(v.variable);
            const std::int64_t elements = element ? storage_length(v.variable) / element : 0;
            if (s && (value_of(s) < 1 || value_of(s) > elements)) {
                init_message(2222, position);
                return 1;
            }
            return 0;
        }
        report_with_name(2219, v.variable, position);
        return 1;
    }
    for (int i = 0; i < rank; ++i) {
        std::int64_t lo, hi;
        if (!bounds_of(a, i, lo, hi)) continue;
        if (!v.section) {
            const Cnt* s = constant_of(v.subscripts[i]);
            if (s && (value_of(s) < lo || value_of(s) > hi)) {
                init_message(2222, position);
                return 1;
            }
            continue;
        }
        const sema::Triplet& t = v.triplets[i];
        const Cnt* start = t.start ? constant_of(t.start) : nullptr;
        const Cnt* end = t.end ? constant_of(t.end) : nullptr;
        const Cnt* stride = t.stride ? constant_of(t.stride) : nullptr;
        if ((t.start && !start) || (t.end && !end) || (t.stride && !stride)) continue;
        const std::int64_t first = start ? value_of(start) : lo;
        const std::int64_t last_bound = end ? value_of(end) : hi;
        const std::int64_t step = stride ? value_of(stride) : 1;
        if (step == 0) {
            init_message(2240, position);
            return 1;
        }
        if ((step > 0 && first > last_bound) || (step < 0 && first < last_bound)) return 0;  // empty section
        const std::int64_t last = first + ((last_bound - first) / step) * step;
        if (first < lo || first > hi || last < lo || last > hi) {
            init_message(2222, position);
            return 1;
        }
    }
    return 0;
}

int check_substring(const View& v, const void* position) {
    const std::int64_t length = character_length(v.variable);
    const Cnt* start = constant_of(v.start);
    const Cnt* end = constant_of(v.end);
    if (v.equivalence) {
        if (v.start && !start) {
            init_message(508, position);
            return 1;
        }
        const std::int64_t s = start ? value_of(start) : 1;
        if (s < 1 || s > length) {
            init_message(508, position);
            return 1;
        }
        return 0;
    }
    if (!v.start || !v.end) {
        init_message(508, position);
        return 1;
    }
    if (start && end && value_of(end) < value_of(start)) return 0;
    if ((start && (value_of(start) < 1 || value_of(start) > length)) ||
        (end && (value_of(end) < 1 || value_of(end) > length))) {
        init_message(508, position);
        return 1;
    }
    return 0;
}

}  // namespace

int check_designator(const void* designator, const void* position, int addition_mode) {
    (void)addition_mode;
    View v;
    if (!read_view(designator, v) || scan::record_kind(v.variable) != il::kind::kVar) return 1;
    Shape shape;
    if (shape_of(v.variable, shape)) {
        if (v.substring && !v.subscripted) {
            report_with_name(502, v.variable, position);
            return 1;
        }
        if (v.subscripted && check_subscripts(v, position)) return 1;
    } else if (v.subscripted) {
        report_with_name(503, v.variable, position);
        return 1;
    }
    if (v.substring) {
        if (v.variable->type != kCharacter && v.variable->type != kNational) {
            init_message(2203, position);
            return 1;
        }
        return check_substring(v, position);
    }
    return 0;
}

int designator_offset(const void* designator, std::int32_t* offset, std::uint16_t* length, int addition_mode,
                      int skip_area) {
    (void)addition_mode;
    (void)skip_area;
    *offset = 0;
    *length = 0;
    View v;
    if (!read_view(designator, v)) return 0;
    std::int64_t at = 0;
    Shape a;
    const bool array = shape_of(v.variable, a);
    const driver::OptionBlock* o = driver::ctx().current_options;
    const bool managed = o && o->managed_target && v.variable->type != kCharacter;
    if (v.subscripted && array) {
        if (v.count == 1 && a.rank != 1) {
            // An EQUIVALENCE object with one subscript: the array as if of one dimension.
            const Cnt* s = constant_of(v.subscripts[0]);
            if (s) at = (value_of(s) - 1) * element_length(v.variable);
        } else {
            // A specification without strides (a component's): the
            // distances from the element length and the extents.
            std::int64_t running = element_length(v.variable);
            for (int i = 0; i < v.count && i < a.rank; ++i) {
                const void* part = v.section ? v.triplets[i].start : v.subscripts[i];
                std::int64_t lo = 1, hi = 0;
                bounds_of(a, i, lo, hi);
                const Cnt* s = part ? constant_of(part) : nullptr;
                const std::int64_t subscript = s ? value_of(s) : lo;
                const Cnt* distance = scan::record_kind(a.stride[i]) == il::kind::kCnt
                                          ? static_cast<const Cnt*>(a.stride[i])
                                          : nullptr;
                std::int64_t step = distance ? value_of(distance) : managed ? 0 : running;
                if (managed) step *= element_length(v.variable);
                at += (subscript - lo) * step;
                running *= hi >= lo ? hi - lo + 1 : 0;
            }
        }
    }
    if (v.substring) {
        const Cnt* s = constant_of(v.start);
        const Cnt* e = constant_of(v.end);
        const std::int64_t start = s ? value_of(s) : 1;
        const std::int64_t end = v.equivalence ? character_length(v.variable) : e ? value_of(e) : start - 1;
        const int unit = v.variable->type == kNational ? 2 : 1;
        at += unit * (start - 1);
        *length = static_cast<std::uint16_t>(end >= start ? unit * (end - start + 1) : 0);
    }
    *offset = static_cast<std::int32_t>(at);
    return 0;
}

bool is_array_variable(const il::Var* v) {
    Shape a;
    return v && shape_of(v, a);
}

int array_rank(const il::Var* v) {
    Shape a;
    return v && shape_of(v, a) ? a.rank : 0;
}

bool constant_bounds(const il::Var* v, int d, std::int64_t& lower, std::int64_t& upper) {
    Shape a;
    if (!v || !shape_of(v, a) || d < 0 || d >= a.rank) return false;
    return bounds_of(a, d, lower, upper);
}

}  // namespace rzq::front
