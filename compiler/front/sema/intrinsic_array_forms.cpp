// The argument checks of the array, inquiry and KIND= intrinsic forms,
// and the result shapes and result types those forms have.
#include <vector>

#include "front/const/fold.h"
#include "front/const/init_expression.h"
#include "front/const/services.h"
#include "front/const/symbols.h"
#include "front/sema/fe2.h"
#include "front/sema/intrinsic_references.h"
#include "front/sema/intrinsic_terms.h"
#include "front/sema/loop_records.h"

namespace rzq::sema {

using front::IntrinsicRow;
using namespace intrinsic;
namespace mark = front::intrinsic_mark;

namespace {

constexpr int kBad = kArrayFormBadArgument;

bool pointer_entity(const il::Var* v) { return v && (v->flags2 & scan::kVar2Pointer); }
bool target_entity(const il::Var* v) { return v && (v->flags1 & scan::kVar1Target); }

// The DSE chain's last part.
const Dse* last_part(const Dse* d) {
    while (d && d->next && scan::record_kind(d->next) == kDseKind) d = d->next;
    return d;
}

// The value of an extent or element count.
std::int64_t count_of(const void* c) {
    const auto* k = static_cast<const il::Cnt*>(c);
    return integer_value(k, k->type);
}

bool null_marked(const void* v) {
    return scan::record_kind(v) == scan::kProcedureReferenceKind &&
           (static_cast<const scan::ProcedureReference*>(v)->flags & kDfrNullMark);
}

struct ArrayForm {
    const IntrinsicRow** row;
    scan::ArgumentList* list;
    Dys** shape;
    const void** constant;
    std::vector<scan::ActualArgument*> a;

    int code() const { return (*row)->code; }
    scan::ActualArgument* arg(std::size_t i) const { return i < a.size() ? a[i] : nullptr; }
    bool has(std::size_t i) const { return present(arg(i)); }
    int type(std::size_t i) const { return entry_type(arg(i)); }
    int cls(std::size_t i) const { return type_class(type(i)); }
    bool array(std::size_t i) const { return entry_shape(arg(i)) != nullptr; }
    std::uint32_t rank(std::size_t i) const { return entry_rank(arg(i)); }

    bool optional_dummy(std::size_t i) const {
        const il::Var* v = entry_variable(arg(i));
        return v && (v->flags2 & scan::kVar2Optional);
    }
    // A VAR of assumed size, or a whole-array reference of one.
    bool assumed_size(std::size_t i) const { return entry_assumed_size(arg(i)); }
    bool conform(std::size_t i, std::size_t j) const {
        const Dys* r = conform_operand_shapes(nullptr, arg(i)->value, arg(j)->value, 0);
        return !(r && (r->flags & kShapeMismatch));
    }
    bool same_derived_type(std::size_t i, std::size_t j) const {
        const void* x = expression_derived_type(arg(i)->value);
        const void* y = expression_derived_type(arg(j)->value);
        return x == y || (x && y && front::trees_equal(x, y) == 0);
    }
    // Entry j of entry i's type, character length and derived type.
    bool same_kind_of_value(std::size_t i, std::size_t j) const {
        if (type(i) != type(j)) return false;
        if (type_class(type(i)) == 5 && argument_lengths_differ(arg(i), arg(j))) return false;
        if (type(i) == front::kDerived && !same_derived_type(i, j)) return false;
        return true;
    }
    // A scalar INTEGER DIM: 51 for the type or a constant outside 1 .. limit.
    int dim_argument(std::size_t i, std::int64_t limit) const {
        if (cls(i) != 1) return kBad;
        if (array(i)) return 52;
        if (const il::Cnt* c = entry_constant(arg(i))) {
            const std::int64_t v = integer_value(c, type(i));
            if (v < 1 || v > limit) return kBad;
        }
        return 0;
    }
    std::int64_t constant_dim(std::size_t i) const {
        const il::Cnt* c = entry_constant(arg(i));
        return c ? integer_value(c, type(i)) : 0;
    }

    // ---- 1. array-valued and transformational rows ----------------------------------

    int transformational() {
        const int c = code();
        if (c == 237) return selected_real_kind();
        if (!reduced_type_allowed(c, cls(0))) return kBad;
        if (c == 803) {
            if (cls(0) != 5) return kBad;
            if (array(0)) return 52;
        } else if (c == 821 || c == 825) {
            if (rank(0) != 1) return 52;
        } else if (c == 823) {
            if (rank(0) != 1 && rank(0) != 2) return 52;
        } else if (c == 826) {
            if (rank(0) >= 7) return 52;
        } else if (c == 3530) {
            if (array(0)) return 52;
        } else if (c != 820 && !array(0)) {
            return 52;
        }
        if (arg(1) || arg(2)) {
            if (const int m = transformational_arguments(c)) return m;
        }
        return 0;
    }

    // The type of ARRAY (MASK) a reduction takes: LOGICAL for ALL, ANY and
    // COUNT, numeric for PRODUCT, INTEGER, REAL or CHARACTER for MAXVAL,
    // MINVAL, MAXLOC and MINLOC.
    static bool reduced_type_allowed(int c, int k) {
        switch (c) {
        case 828: case 829: case 830: return k == 4;
        case 822: return k == 1 || k == 2 || k == 3 || k == 7;
        case 835: case 836: case 837: case 838: return k == 1 || k == 2 || k == 5 || k == 7;
        default: return true;
        }
    }

    int transformational_arguments(int c) {
        switch (c) {
        case 803:
            if (cls(1) != 1) return kBad;
            if (array(1)) return 52;
            if (const il::Cnt* k = entry_constant(arg(1)); k && integer_value(k, type(1)) < 0) return kBad;
            return 0;
        case 820:
            // A typeless constant has no bits of a type to transfer.
            if (is_typeless(type(0)) || is_typeless(type(1))) return kBad;
            if (has(2)) {
                if (cls(2) != 1) return kBad;
                if (array(2)) return 52;
                if (optional_dummy(2)) return 53;
            }
            return 0;
        case 821: case 823: {
            const bool numeric = cls(0) >= 1 && cls(0) <= 3 && cls(1) >= 1 && cls(1) <= 3;
            if (!numeric && !(cls(0) == 4 && cls(1) == 4)) return kBad;
            if (c == 821) return conform(0, 1) ? 0 : 52;
            if (!array(1) || (rank(0) == 1 && rank(1) == 1) || (rank(1) != 1 && rank(1) != 2)) return 52;
            const Dys* x = entry_shape(arg(0));
            const Dys* y = entry_shape(arg(1));
            const auto* last = static_cast<const il::Cnt*>(x->extents[x->rank - 1]);
            const auto* first = static_cast<const il::Cnt*>(y->extents[0]);
            if (last && first && count_of(last) != count_of(first)) return 52;
            return 0;
        }
        case 822: case 828: case 829: case 830: case 831: case 835: case 836: case 837: case 838:
            if (has(1)) {
                if (const int m = dim_argument(1, rank(0))) return m;
                if (optional_dummy(1)) return 53;
            }
            if (has(2)) {
                if (cls(2) != 4) return kBad;
                if (!conform(0, 2)) return 52;
            }
            return 0;
        case 824:
            if (cls(1) != 4) return kBad;
            if (!conform(0, 1)) return 52;
            if (has(2)) {
                if (!same_kind_of_value(0, 2)) return 61;
                if (rank(2) != 1) return 52;
                const il::Cnt* m = entry_constant(arg(1));
                const auto* vs = static_cast<const il::Cnt*>(entry_shape(arg(2))->element_count);
                const auto* as = static_cast<const il::Cnt*>(entry_shape(arg(0))->element_count);
                if (m && m->word(0) != 0 && vs && as && count_of(vs) < count_of(as)) return 63;
            }
            return 0;
        case 825:
            if (cls(1) != 4) return kBad;
            if (!array(1)) return 52;
            if (has(2)) {
                if (!same_kind_of_value(0, 2)) return 61;
                if (!conform(1, 2)) return 52;
            }
            return 0;
        case 826:
            if (const int m = dim_argument(1, array(0) ? rank(0) + 1 : 1)) return m;
            if (cls(2) != 1) return kBad;
            return array(2) ? 52 : 0;
        case 827: {
            const Dys* s = entry_shape(arg(1));
            const auto* n = s ? static_cast<const il::Cnt*>(s->element_count) : nullptr;
            if (cls(1) != 1 || !s || s->rank != 1 || !n || count_of(n) < 1 || count_of(n) > 7) return 64;
            if (has(2)) {
                if (!same_kind_of_value(0, 2)) return 61;
                if (!array(2)) return 52;
            }
            if (has(3)) {
                if (cls(3) != 1) return kBad;
                const Dys* os = entry_shape(arg(3));
                if (!os || os->rank != 1) return 52;
                // An ORDER of unknown size is checked at run time.
                if (!(os->flags & kShapeNotConstant) && os->element_count && count_of(os->element_count) != count_of(n))
                    return 52;
            }
            return 0;
        }
        case 832: case 833: return shifts(c);
        default: return 0;
        }
    }

    int shifts(int c) {
        if (cls(1) != 1) return kBad;
        const bool shift_array = array(1);
        if (shift_array && (rank(0) < 2 || rank(1) + 1 != rank(0))) return 52;
        std::size_t dim = 2;
        bool boundary_array = false;
        if (c == 833) {
            if (has(2)) {
                if (!same_kind_of_value(0, 2)) return 61;
                boundary_array = array(2);
                if (boundary_array && (rank(0) < 2 || rank(2) + 1 != rank(0))) return 52;
            } else if (type(0) == front::kDerived) {
                return 66;
            }
            dim = 3;
        }
        std::int64_t d = 1;
        if (has(dim)) {
            if (const int m = dim_argument(dim, rank(0))) return m;
            if (!entry_constant(arg(dim))) return 0;
            d = constant_dim(dim);
        }
        if (!shift_array && !boundary_array) return 0;
        // The shape SHIFT and BOUNDARY must have: ARRAY's without dimension DIM.
        Dys* expected = drop_dimension(entry_shape(arg(0)), d);
        for (std::size_t i : {std::size_t{1}, std::size_t{2}}) {
            if (i == 2 && !boundary_array) continue;
            if (i == 1 && !shift_array) continue;
            if (!same_extents(expected, entry_shape(arg(i)))) return 52;
        }
        return 0;
    }

    // ---- 2. inquiry rows -------------------------------------------------------------

    int inquiry() {
        const int c = code();
        if ((c == 254 || c == 256) && has(0)) {
            const void* v = arg(0)->value;
            bool pointer = false;
            if (scan::record_kind(v) == il::kind::kVar) pointer = pointer_entity(static_cast<const il::Var*>(v));
            else if (null_marked(v)) pointer = true;
            else if (scan::record_kind(v) == kDseKind)
                pointer = pointer_entity(last_part(static_cast<const Dse*>(v))->component);
            else if (c == 256) pointer = pointer_function_reference(v);
            if (!pointer) return 55;
        }
        const bool bounds = c >= 810 && c <= 812;
        if (bounds && !array(0)) return 52;
        if (c == 256 && has(1) && !association_target(arg(1)->value)) return 56;
        if (bounds) {
            if (has(1)) {
                if (c != 812 && optional_dummy(1)) return 53;
                if (const int m = dim_argument(1, rank(0))) return m;
                if (c != 810 && assumed_size(0) && entry_constant(arg(1)) &&
                    constant_dim(1) == static_cast<std::int64_t>(rank(0)))
                    return 62;
            } else if (c != 810 && assumed_size(0)) {
                return 62;
            }
        }
        return 0;
    }

    // A reference to a function of a POINTER result.
    static bool pointer_function_reference(const void* v) {
        return scan::record_kind(v) == scan::kProcedureReferenceKind &&
               (static_cast<const scan::ProcedureReference*>(v)->result_marks & scan::kDfrResultPointer);
    }

    static bool association_target(const void* v) {
        switch (scan::record_kind(v)) {
        case il::kind::kVar: {
            const auto* x = static_cast<const il::Var*>(v);
            return pointer_entity(x) || target_entity(x);
        }
        case scan::kProcedureReferenceKind: return null_marked(v) || pointer_function_reference(v);
        case kDseKind: {
            const auto* first = static_cast<const Dse*>(v);
            if (target_entity(first->component)) return true;
            for (const Dse* p = first; p; p = scan::record_kind(p->next) == kDseKind ? p->next : nullptr)
                if (pointer_entity(p->component)) return true;
            return false;
        }
        case kDsbKind: {
            const auto* b = static_cast<const Dsb*>(v);
            const il::Var* e = scan::record_kind(b->entity) == il::kind::kVar ? b->entity : nullptr;
            return pointer_entity(e) || (target_entity(e) && !(b->flags_b & kDsbMark5));
        }
        default: return false;
        }
    }

    // ---- 3. the KIND= forms ----------------------------------------------------------

    int kind_form() {
        const int c = code();
        const bool complex = c >= 18 && c <= 20;
        std::size_t k = 1;
        if (complex) {
            if (has(1)) {
                if (cls(0) == 3) return 57;
                if (cls(1) != 1 && cls(1) != 2) return kBad;
            }
            k = 2;
        }
        if (!has(k)) return 0;
        const il::Cnt* v = entry_constant(arg(k));
        if (!v || cls(k) != 1 || array(k)) return 58;
        const std::uint64_t raw = v->word_pair();
        if (type(k) == kI8 && (raw >> 32) != 0) return 58;
        const int result = kind_result_type(c, integer_value(v, type(k)));
        if (result <= 0) return 58;
        // The KIND entry leaves the list.
        scan::ActualArgument* end = complex && !has(1) ? arg(0) : arg(k - 1);
        end->next = nullptr;
        list->count = static_cast<std::uint16_t>(complex && !has(1) ? 1 : k);
        a.resize(list->count);
        return result;
    }

    static int kind_result_type(int c, std::int64_t k) {
        const driver::OptionBlock& o = options();
        switch (c) {
        case 1: case 34: case 222: case 223: case 224: case 225: case 226: case 227:  // INT NINT CEILING FLOOR
            if (k == 1) return kI1;
            if (k == 2) return kI2;
            if (k == 4) return kI4;
            if (k == 8) return o.integer8_mapping == 2 ? -1 : o.integer8_mapping == 1 ? kI4 : kI8;
            return -1;
        case 6: case 28: case 31:  // REAL AINT ANINT
            if (k == 4) return kR4;
            if (k == 8) return kR8;
            if (k == 16) return o.real16_mapping == 2 ? -1 : o.real16_mapping == 1 ? kR8 : kR16;
            return -1;
        case 18: case 19: case 20:
            if (k == 4) return kC8;
            if (k == 8) return kC16;
            if (k == 16) return o.real16_mapping == 2 ? -1 : o.real16_mapping == 1 ? kC16 : kC32;
            return -1;
        case 163: return k == 1 ? front::kCharacter : -1;
        case 238:  // LOGICAL
            if (managed_target() && (k == 2 || k == 4 || k == 8)) {
                fe2_diagnose_entity(1691, nullptr);
                return front::kLogical1;
            }
            if (k == 1) return front::kLogical1;
            if (k == 2)
                return o.logical2_mapping == 1 ? front::kLogical1
                       : o.logical2_mapping == 2 ? front::kLogical4 : front::kLogical2;
            if (k == 4) return front::kLogical4;
            if (k == 8) return front::kLogical8;
            return -1;
        default: return -1;
        }
    }

    // ---- 4. the other rows -----------------------------------------------------------

    int other() {
        const int c = code();
        if (!arg(1)) return 0;
        // SCAN and VERIFY search default CHARACTER strings only.
        if ((c == 173 || c == 175) && type(0) != front::kCharacter) return kBad;
        if (c == 241 || (c >= 839 && c <= 841)) {
            if (!same_kind_of_value(0, 1)) return 65;
        } else if (c >= 263 && c <= 265) {  // NEAREST: S of any real kind
            if (cls(1) != 2) return kBad;
        } else if ((c >= 269 && c <= 270) || (c >= 273 && c <= 276)) {  // SCALE, SET_EXPONENT: an integer I
            if (cls(1) != 1) return kBad;
        } else if (type(0) != type(1)) {
            return 59;
        } else if (type(0) == front::kDerived && !same_derived_type(0, 1)) {
            return 65;
        }
        if (has(2) && cls(2) != 4) return kBad;
        return 0;
    }

    // ---- 5. SELECTED_REAL_KIND -------------------------------------------------------

    int selected_real_kind() {
        if (has(0)) {
            if (cls(0) != 1) return kBad;
            if (array(0)) return 52;
        }
        if (has(1)) {
            if (cls(1) != 1) return kBad;
            if (array(1)) return 52;
        }
        std::int64_t p = 0, r = 0;
        for (std::size_t i = 0; i < 2; ++i) {
            if (!has(i)) continue;
            const il::Cnt* k = entry_constant(arg(i));
            if (!k) return 0;
            (i == 0 ? p : r) = integer_value(k, type(i));
        }
        const int kp = p <= 6 ? 4 : p <= 15 ? 8 : p <= 33 ? 16 : -1;
        const int kr = r <= 37 ? 4 : r <= 307 ? 8 : r <= 4931 ? 16 : -2;
        const int v = kp > 0 && kr > 0 ? (kp > kr ? kp : kr) : kp < 0 && kr < 0 ? -3 : kp < 0 ? -1 : -2;
        *constant = integer_constant(default_integer8() ? kI8 : kI4, v);
        return kArrayFormConstant;
    }

    // ---- shapes ----------------------------------------------------------------------

    static Dys* new_shape(std::uint32_t rank) {
        auto* d = fe2_arena().make<Dys>(kDysKind);
        d->rank = rank;
        return d;
    }
    // The element count of the extents, or flag bit 0 when one is not constant.
    static void count_elements(Dys* d) {
        il::Cnt* n = make_address_constant(1);
        for (std::uint32_t i = 0; i < d->rank && i < decl::kMaxRank; ++i) {
            const auto* e = static_cast<const il::Cnt*>(d->extents[i]);
            il::Cnt* m = nullptr;
            if (!e || !n || front::fold_operation(&m, n, e, 5, nullptr, 0)) {
                d->flags |= kShapeNotConstant;
                d->element_count = nullptr;
                return;
            }
            n = m;
        }
        d->element_count = n;
    }
    static Dys* copy_of(const Dys* s) {
        Dys* d = new_shape(s->rank);
        for (std::uint32_t i = 0; i < s->rank && i < decl::kMaxRank; ++i) d->extents[i] = s->extents[i];
        d->element_count = s->element_count;
        d->flags = s->flags & kShapeNotConstant;
        return d;
    }
    static Dys* drop_dimension(const Dys* s, std::int64_t dim) {
        Dys* d = new_shape(s->rank - 1);
        std::uint32_t j = 0;
        for (std::uint32_t i = 0; i < s->rank && i < decl::kMaxRank; ++i)
            if (static_cast<std::int64_t>(i) + 1 != dim) d->extents[j++] = s->extents[i];
        count_elements(d);
        return d;
    }
    static bool same_extents(const Dys* x, const Dys* y) {
        if (!y || x->rank != y->rank) return false;
        for (std::uint32_t i = 0; i < x->rank && i < decl::kMaxRank; ++i) {
            const auto* p = static_cast<const il::Cnt*>(x->extents[i]);
            const auto* q = static_cast<const il::Cnt*>(y->extents[i]);
            if (p && q && count_of(p) != count_of(q)) return false;
        }
        return true;
    }
    // A value converted to the address-size type, or null.
    static const il::Cnt* address_extent(const scan::ActualArgument* e, bool negative_is_zero) {
        const il::Cnt* c = entry_constant(e);
        if (!c) return nullptr;
        const std::int64_t v = integer_value(c, entry_type(e));
        return make_address_constant(v < 0 && negative_is_zero ? 0 : v);
    }
    // The array an actual names, a named constant's value in its place; null
    // when it is no array.
    static const void* constant_array_object(const scan::ActualArgument* e) {
        const void* object = e ? e->value : nullptr;
        if (scan::record_kind(object) == il::kind::kVar)
            if (const void* named = front::named_constant_value(static_cast<il::Var*>(const_cast<void*>(object))))
                object = named;
        return front::is_array_object(object) ? object : nullptr;
    }
    // A constant SHAPE whose element count does not fit an address.
    static bool shape_overflows(const scan::ActualArgument* e) {
        const void* object = constant_array_object(e);
        if (!object) return false;
        const std::int64_t n = front::element_count(static_cast<const il::Var*>(object));
        front::ElementCursor cursor;
        front::start_elements(cursor, object);
        il::Cnt* count = make_address_constant(1);
        for (std::int64_t k = 0; k < n; ++k) {
            const void* x = front::next_array_element(cursor);
            if (scan::record_kind(x) != il::kind::kCnt) return false;
            const std::int64_t v = front::integer_value(static_cast<const il::Cnt*>(x));
            il::Cnt* m = nullptr;
            if (front::fold_operation(&m, count, make_address_constant(v > 0 ? v : 0), 5, nullptr, 0)) return true;
            count = m;
        }
        return false;
    }
    // The extents of a constant SHAPE into d: false when one is not a constant.
    static bool constant_shape_extents(const scan::ActualArgument* e, Dys* d) {
        const void* object = constant_array_object(e);
        if (!object) return false;
        const std::int64_t n = front::element_count(static_cast<const il::Var*>(object));
        if (n != static_cast<std::int64_t>(d->rank)) return false;
        front::ElementCursor cursor;
        front::start_elements(cursor, object);
        for (std::int64_t k = 0; k < n && k < decl::kMaxRank; ++k) {
            const void* x = front::next_array_element(cursor);
            if (scan::record_kind(x) != il::kind::kCnt) return false;
            const std::int64_t v = front::integer_value(static_cast<const il::Cnt*>(x));
            d->extents[k] = make_address_constant(v > 0 ? v : 0);
        }
        return true;
    }
    static Dys* rank_one(const void* extent) {
        Dys* d = new_shape(1);
        d->extents[0] = extent;
        d->element_count = extent;
        if (!extent) d->flags |= kShapeNotConstant;
        return d;
    }

    // The result shape into *shape; the answer (a result type, 0 or 51).
    int result_shape() {
        const int c = code();
        switch (c) {
        case 254:
            if (has(0)) *shape = entry_shape(arg(0));
            return 0;
        case 810: case 811:
            *shape = has(1) ? nullptr : rank_one(make_address_constant(rank(0)));
            return 0;
        case 820:
            if (arg(2)) *shape = rank_one(address_extent(arg(2), true));
            else *shape = array(1) ? rank_one(nullptr) : nullptr;
            return type(1);
        case 821: case 823: {
            int t = 0;
            if (front::operation_result_type(&t, cls(0) == 4 ? 16 : 5, type(0), type(1))) return kBad;
            if (c == 821) {
                *shape = nullptr;
                return t;
            }
            const Dys* x = entry_shape(arg(0));
            const Dys* y = entry_shape(arg(1));
            Dys* d;
            if (x->rank == 1) {
                d = new_shape(1);
                d->extents[0] = y->extents[1];
            } else if (y->rank == 1) {
                d = new_shape(1);
                d->extents[0] = x->extents[0];
            } else {
                d = new_shape(2);
                d->extents[0] = x->extents[0];
                d->extents[1] = y->extents[1];
            }
            count_elements(d);
            *shape = d;
            return t;
        }
        case 822: case 828: case 829: case 830: case 831: case 835: case 836: case 837: case 838:
            if (has(1)) {
                if (rank(0) == 1) {
                    *shape = nullptr;
                } else if (entry_constant(arg(1))) {
                    *shape = drop_dimension(entry_shape(arg(0)), constant_dim(1));
                } else {
                    Dys* d = new_shape(rank(0) - 1);
                    d->flags |= kShapeNotConstant;
                    *shape = d;
                }
            } else {
                *shape = c == 835 || c == 836 ? rank_one(make_address_constant(rank(0))) : nullptr;
            }
            // ALL and ANY answer in MASK's kind.
            return c == 828 || c == 829 ? type(0) : 0;
        case 824: {
            const Dys* v = has(2) ? entry_shape(arg(2)) : nullptr;
            *shape = rank_one(v && !(v->flags & kShapeNotConstant) ? v->element_count : nullptr);
            return 0;
        }
        case 825: *shape = copy_of(entry_shape(arg(1))); return 0;
        case 826: return spread_shape();
        case 827: {
            if (shape_overflows(arg(1))) return 60;
            Dys* d = new_shape(static_cast<std::uint32_t>(count_of(entry_shape(arg(1))->element_count)));
            if (constant_shape_extents(arg(1), d)) count_elements(d);
            else d->flags |= kShapeNotConstant;
            *shape = d;
            return 0;
        }
        case 832: case 833: *shape = copy_of(entry_shape(arg(0))); return 0;
        case 3530: return type(1);
        default:
            if ((*row)->marks & mark::kElemental)
                for (const scan::ActualArgument* e : a)
                    if (entry_shape(e)) {
                        *shape = entry_shape(e);
                        break;
                    }
            return 0;
        }
    }

    int spread_shape() {
        const il::Cnt* n = address_extent(arg(2), false);
        if (!array(0)) {
            *shape = rank_one(n);
            return 0;
        }
        const Dys* s = entry_shape(arg(0));
        Dys* d = new_shape(s->rank + 1);
        if (!entry_constant(arg(1))) {
            d->flags |= kShapeNotConstant;
            *shape = d;
            return 0;
        }
        const std::int64_t dim = constant_dim(1);
        std::uint32_t j = 0;
        for (std::uint32_t i = 0; i < d->rank && i < decl::kMaxRank; ++i)
            d->extents[i] = static_cast<std::int64_t>(i) + 1 == dim ? n : s->extents[j++];
        il::Cnt* count = make_address_constant(1);
        for (std::uint32_t i = 0; i < d->rank && i < decl::kMaxRank; ++i) {
            const auto* e = static_cast<const il::Cnt*>(d->extents[i]);
            if (!e) {
                d->flags |= kShapeNotConstant;
                count = nullptr;
                break;
            }
            il::Cnt* m = nullptr;
            if (front::fold_operation(&m, count, e, 5, nullptr, 0)) return 60;
            count = m;
        }
        d->element_count = count;
        *shape = d;
        return 0;
    }

    int run() {
        for (scan::ActualArgument* e = list ? list->first : nullptr; e; e = e->next) a.push_back(e);
        const IntrinsicRow* r = *row;
        if (has(0) && (r->marks & mark::kGenericHead || front::is_continuation_row(*r)) &&
            r->argument_type != type(0)) {
            // A group without a row of that type may have one of any type.
            const IntrinsicRow* x = forward_to(r, type(0));
            if (!x) x = forward_to(r, 0);
            if (!x) return kBad;
            *row = x;
        }
        int answer = 0;
        if ((*row)->marks & mark::kTransformational) {
            if (code() == 237) return selected_real_kind();
            answer = transformational();
        } else if ((*row)->marks & mark::kInquiry) {
            answer = inquiry();
        } else if (((*row)->min_arguments == 1 && arg(1)) || (code() >= 18 && code() <= 20)) {
            const int k = kind_form();
            if (k < 0 || (k >= kArrayFormConstant && k <= 66)) return k;
            if (const int s = result_shape(); s == kBad) return kBad;
            return k;
        } else {
            answer = other();
        }
        if (answer) return answer;
        return result_shape();
    }
};

}  // namespace

bool argument_lengths_differ(const scan::ActualArgument* a, const scan::ActualArgument* b) {
    const std::int64_t x = constant_length_value(a->value), y = constant_length_value(b->value);
    return x >= 0 && y >= 0 && x != y;
}

int check_array_intrinsic_reference(const IntrinsicRow** row, scan::ArgumentList* list, Dys** shape,
                                    const void** constant) {
    ArrayForm f{row, list, shape, constant, {}};
    return f.run();
}

}  // namespace rzq::sema
