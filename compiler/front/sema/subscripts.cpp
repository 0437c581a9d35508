// Array element and section references and substring references of the
// expression pass: the subscripts and triplets checked and converted, the
// section's extents and element count, the substring's constant length, and
// the compile-time bounds checks under subscript checking.
#include <cstring>

#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "front/const/convert.h"
#include "front/const/init_expression.h"
#include "front/sema/loop_records.h"

namespace rzq::sema {

namespace {

inline constexpr std::uint8_t kComma = 21, kColon = 22, kClose = 37;
inline constexpr std::uint8_t kSubscriptHead = 29, kSubstringHead = 30;

struct Position {
    const scan::LineRecord* line;
    int column;
};

void at(int number, const void* entity, const Position& p) { fe2_diagnose_entity_at(number, entity, p.line, p.column); }

const driver::OptionBlock* options() { return fe2_options(); }
bool managed() { return options() && options()->managed_target; }
bool conformance_check() { return options() && options()->f95_standard_level == 4; }

int subscript_type() { return (fe2_unit_state().fe2_mode_flags & kModeAddress64) ? 4 : 3; }

bool integer_code(int t) { return t >= 1 && t <= 4; }
bool logical_code(int t) { return t == 15 || t == 16 || t == 25 || t == 26; }
bool real_or_complex(int t) { return t >= 9 && t <= 14; }
bool character_like(int t) { return t >= 17 && t <= 22; }

const il::Cnt* as_constant(const void* x) {
    return scan::record_kind(x) == il::kind::kCnt ? static_cast<const il::Cnt*>(x) : nullptr;
}

// The signed value of an integer constant.
bool integer_value(const void* x, std::int64_t* out) {
    const il::Cnt* c = as_constant(x);
    if (!c) return false;
    switch (c->type) {
    case 1: case 2: case 3: case 15: case 16: case 25:
        *out = static_cast<std::int32_t>(c->word(0));
        return true;
    case 4: *out = static_cast<std::int64_t>(c->word_pair()); return true;
    default: return false;
    }
}

const il::Cnt* integer_constant(int type, std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    const std::uint32_t words[2] = {static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(u >> 32)};
    return front::make_constant(type, 0, words);
}

bool fits(int type, std::int64_t v) { return type == 4 || (v >= INT32_MIN && v <= INT32_MAX); }

// The constant in the type; a failed conversion is reported (540) at the
// statement.
const il::Cnt* converted(const void* x, int type) {
    const il::Cnt* c = as_constant(x);
    if (!c || c->type == type) return c;
    const scan::StatementItem* st = fe2_statement_state().current_statement;
    return front::convert_constant(c, type, 0, constant_area(), st && st->statement ? &st->statement->position : nullptr,
                                   0);
}

// A declared bound: the constant of a one-node bound, or null.
const void* declared_constant(const front::Dex* d) {
    if (!d || d->next || d->form != front::dex_form::kOperand) return nullptr;
    std::int64_t v = 0;
    return integer_value(d->operand, &v) ? d->operand : nullptr;
}

const decl::ArraySpec* dimension_of(const il::Var& v) {
    if (!(v.shape_flags & scan::kShapeArray)) return nullptr;
    const scan::Attributes* a = scan::attributes_of(v);
    return a ? static_cast<const decl::ArraySpec*>(a->dimension) : nullptr;
}

bool dummy_without_pointer(const il::Var& v) {
    return v.storage_class == scan::kStorageDummy && !(v.flags2 & scan::kVar2Pointer);
}

Dsb* new_reference(il::Var* entity) {
    auto* b = fe2_arena().make<Dsb>(kDsbKind);
    b->type = entity->type;
    b->tag = kDsbDesignator;
    b->entity = entity;
    if (dummy_without_pointer(*entity))
        if (scan::Attributes* a = scan::attributes_of(entity); a && a->linked) {
            b->associated = a->linked;
            b->associated->flags1 |= 0x2;
        }
    return b;
}

void mark_array_value() {
    fe2_unit_state().fe2_message_gate |= phase::kArrayOperand;
    fe2_unit_state().fe2_mode_flags |= mode::kArrayStatement;
}

// One part of a subscript or a substring range: a simple operand a
// delimiter token carries, or an expression up to its delimiter.
struct Part {
    bool present = false;
    const void* value = nullptr;
    std::uint8_t terminator = 0;
};

bool is_delimiter(const front::Dex* t) {
    return t->form == front::dex_form::kOperand && (t->op == kComma || t->op == kColon || t->op == kClose);
}

// 0 with the part read and *t after it; 1 failed (after a message, or
// deferred without one).
int read_part(front::Dex*& t, Part& p) {
    Fe2StatementState& s = fe2_statement_state();
    if (!t) {
        fe2_diagnose_entity(1104, nullptr);
        return 1;
    }
    if (is_delimiter(t)) {
        p.terminator = t->op;
        if (void* o = t->operand) {
            const std::uint8_t k = scan::record_kind(o);
            if (k != il::kind::kVar && k != il::kind::kCnt) {
                if (unit_operand_refused(t)) return 1;
                s.analysis_deferred = true;
                return 1;
            }
            p.present = true;
            if (k == il::kind::kVar) {
                auto* v = static_cast<il::Var*>(o);
                if (is_named_constant_operand(v)) p.value = named_constant_value(*v);
                else if (dummy_without_pointer(*v)) p.value = make_entity_section_reference(v);
                else p.value = v;
            } else {
                p.value = o;
            }
        }
        t = t->next;
        return 0;
    }
    s.current_token = t;
    const void* value = nullptr;
    const void* top = nullptr;
    Dco* d = nullptr;
    if (analyse_expression(&value, &top, &d)) return 1;
    front::Dex* end = s.current_token;
    if (!end || !(end->op == kComma || end->op == kColon || end->op == kClose)) {
        fe2_diagnose_entity(1104, nullptr);
        return 1;
    }
    p.present = true;
    p.value = top;
    p.terminator = end->op;
    t = end->next;
    return 0;
}

bool array_valued(const void* x) {
    const std::uint8_t k = scan::record_kind(x);
    if (k != il::kind::kVar && k != il::kind::kCnt && k != kDdyKind && k != kDsbKind && k != kDseKind &&
        k != kDadKind && k != scan::kProcedureReferenceKind)
        return false;
    return operand_shape(nullptr, x) != nullptr;
}

bool assumed_size_entity(const void* x) {
    const il::Var* v = nullptr;
    if (scan::record_kind(x) == il::kind::kVar) v = static_cast<const il::Var*>(x);
    else if (scan::record_kind(x) == kDsbKind && !static_cast<const Dsb*>(x)->subscripts)
        v = static_cast<const Dsb*>(x)->entity;
    const decl::ArraySpec* s = v ? dimension_of(*v) : nullptr;
    return s && (s->shape & decl::kShapeAssumedSize);
}

class ArrayReference {
public:
    ArrayReference(front::Dex* head, il::Var* entity, const decl::ArraySpec& spec)
        : head_(head), entity_(entity), spec_(spec), where_{head->operand_line, head->operand_column} {}

    int analyse() {
        const int rank = static_cast<int>(spec_.rank);
        ref_ = new_reference(entity_);
        if (static_cast<int>(head_->item_count) != rank) {
            at(2219, entity_, where_);
            return 1;
        }
        dsu_ = fe2_arena().make<Dsu>(kDsuKind);
        dsu_->count = static_cast<std::int16_t>(rank);
        ref_->subscripts = dsu_;
        front::Dex* t = head_->next;
        for (int d = 0;; ++d) {
            if (d >= rank) {
                at(2219, entity_, where_);
                return 1;
            }
            Part parts[3];
            int count = 0;
            for (;;) {
                if (count == 3) {
                    fe2_diagnose_entity(1104, nullptr);
                    return 1;
                }
                if (read_part(t, parts[count])) return 1;
                ++count;
                if (parts[count - 1].terminator != kColon) break;
            }
            if (count == 1) {
                if (!parts[0].present) {
                    fe2_diagnose_entity(1104, nullptr);
                    return 1;
                }
                if (check_subscript(parts[0].value, d)) return 1;
            } else if (triplet(parts, count, d)) {
                return 1;
            }
            if (parts[count - 1].terminator == kClose) break;
        }
        if (ref_->flags_b & kDsbSection) entity_->flags3 |= scan::kVar3SectionUse;
        ref_->word = make_subscript_linear_forms(head_->next);
        if (make_shape()) return 1;
        ref_->descriptor = new_value_descriptor(entity_->type, entity_->type, shape_);
        ref_->descriptor->derived_type = expression_derived_type(entity_);
        if (shape_ && (shape_->flags & kShapeNotConstant)) ref_->descriptor->flags |= kDcoShapeNotConstant;
        if (shape_) mark_array_value();
        if (named_constant_outside()) return 1;
        const driver::OptionBlock* o = options();
        if (o && o->subscript_check == 1 && !(entity_->flags3 & scan::kVar3Erroneous)) check_bounds();
        if (section_is_contiguous()) ref_->flags_b |= kDsbContiguous;
        else ref_->flags_b &= static_cast<std::uint8_t>(~kDsbContiguous);
        return 0;
    }

    Dsb* reference() const { return ref_; }

private:
    // A scalar subscript, or a vector subscript (an array-valued one).
    int check_subscript(const void* value, int d) {
        const int t = operand_type(value);
        if (array_valued(value)) {
            mark_array_value();
            Dys* shape = operand_shape(nullptr, value);
            if (shape->rank != 1) {
                at(2275, nullptr, where_);
                return 1;
            }
            if (assumed_size_entity(value)) {
                at(2276, nullptr, where_);
                return 1;
            }
            // Only a scalar subscript of another numeric type is converted;
            // CHARACTER and derived-type vectors are no subscripts.
            if (logical_code(t) || real_or_complex(t) || character_like(t) || t == 0) {
                at(2202, nullptr, where_);
                return 1;
            }
            if (!integer_code(t)) at(2220, nullptr, where_);
            auto* das = fe2_arena().make<Das>(kDasKind);
            das->flags = kDasVector;
            das->upper = value;
            das->lower = descriptor_of(value);
            dsu_->slots[d] = das;
            ref_->flags_b |= kDsbSection | kDsbVector;
            section_[sections_++] = d;
            return 0;
        }
        if (character_like(t) || t == 18 || t == 0) {
            at(2202, nullptr, where_);
            return 1;
        }
        if (logical_code(t)) {
            if (managed()) {
                at(2202, nullptr, where_);
                return 1;
            }
            fe2_diagnose_entity(511, nullptr);
            ref_->flags_b |= kDsbLogicalSubscript;
        }
        const void* slot = value;
        if (as_constant(value) && !(t == 2 || t == 3 || logical_code(t))) {
            slot = converted(value, subscript_type());
            if (!slot) return 1;
        }
        if (real_or_complex(t) && conformance_check()) fe2_diagnose_entity(3203, nullptr);
        dsu_->slots[d] = slot;
        return 0;
    }

    // A section part: a scalar integer value; constants in the subscript type.
    int check_section_part(const void*& value) {
        if (array_valued(value)) {
            at(2202, nullptr, where_);
            return 1;
        }
        const int t = operand_type(value);
        if (!integer_code(t) && !real_or_complex(t)) {
            at(2202, nullptr, where_);
            return 1;
        }
        if (real_or_complex(t) && conformance_check()) fe2_diagnose_entity(3203, nullptr);
        if (as_constant(value)) {
            value = converted(value, subscript_type());
            if (!value) return 1;
        } else {
            varies_ = true;
        }
        return 0;
    }

    int triplet(Part (&parts)[3], int count, int d) {
        mark_array_value();
        auto* das = fe2_arena().make<Das>(kDasKind);
        dsu_->slots[d] = das;
        ref_->flags_b |= kDsbSection | kDsbTriplet;
        section_[sections_++] = d;
        // A POINTER or ALLOCATABLE array's bounds are known only at run time.
        const decl::BoundsArray* b = spec_.shape2 & decl::kShapeDeferred ? nullptr : spec_.bounds;
        const void* lower = nullptr;
        const void* upper = nullptr;
        if (parts[0].present) {
            lower = parts[0].value;
            if (check_section_part(lower)) return 1;
        } else {
            lower = b ? declared_constant(b->bounds[2 * d]) : nullptr;
            if (lower) lower = converted(lower, subscript_type());
            else varies_ = true;
        }
        if (parts[1].present) {
            upper = parts[1].value;
            if (check_section_part(upper)) return 1;
        } else {
            if (d == static_cast<int>(spec_.rank) - 1 && (spec_.shape & decl::kShapeAssumedSize)) {
                at(2248, entity_, where_);
                return 1;
            }
            upper = b ? declared_constant(b->bounds[2 * d + 1]) : nullptr;
            if (upper) upper = converted(upper, subscript_type());
            else varies_ = true;
        }
        const void* stride = nullptr;
        if (count == 3) {
            if (!parts[2].present) {
                fe2_diagnose_entity(1104, nullptr);
                return 1;
            }
            stride = parts[2].value;
            if (check_section_part(stride)) return 1;
        } else {
            stride = integer_constant(subscript_type(), 1);
        }
        das->lower = lower;
        das->upper = upper;
        das->stride = stride;
        std::int64_t l = 0, u = 0, s = 0;
        if (integer_value(lower, &l) && integer_value(upper, &u) && integer_value(stride, &s)) {
            if (s == 0) {
                at(2240, nullptr, where_);
                return 1;
            }
            if ((s < 0 && l < u) || (s > 0 && u < l)) {
                das->flags |= kDasZeroSize;
                zero_size_ = true;
            }
        }
        return 0;
    }

    // The section's shape: extents of the section dimensions, element count.
    int make_shape() {
        if (!sections_) return 0;
        shape_ = fe2_arena().make<Dys>(kDysKind);
        shape_->rank = static_cast<std::uint32_t>(sections_);
        if (varies_) {
            shape_->flags |= kShapeNotConstant;
            return 0;
        }
        const int type = subscript_type();
        std::int64_t count = 1;
        for (int i = 0; i < sections_; ++i) {
            const auto* das = static_cast<const Das*>(dsu_->slots[section_[i]]);
            std::int64_t extent = 0;
            if (das->flags & kDasVector) {
                const Dys* v = operand_shape(nullptr, das->upper);
                if (!v->extents[0] || !integer_value(v->extents[0], &extent)) {
                    shape_->flags |= kShapeNotConstant;
                    if (Dco* vd = const_cast<Dco*>(static_cast<const Dco*>(das->lower))) vd->flags |= kDcoShapeNotConstant;
                    shape_->element_count = nullptr;
                    return 0;
                }
            } else {
                std::int64_t l = 0, u = 0, s = 0, span = 0;
                integer_value(das->lower, &l);
                integer_value(das->upper, &u);
                integer_value(das->stride, &s);
                if (__builtin_sub_overflow(u, l, &span) || !fits(type, span)) {
                    at(540, nullptr, where_);
                    return 1;
                }
                extent = span / s + 1;
                if (extent < 1 || (das->flags & kDasZeroSize)) extent = 0;
            }
            shape_->extents[i] = integer_constant(type, extent);
            if (__builtin_mul_overflow(count, extent, &count) || !fits(type, count)) {
                at(2017, entity_, where_);
                return 1;
            }
        }
        shape_->element_count = integer_constant(type, zero_size_ ? 0 : count);
        return 0;
    }

    static bool unit_stride(const void* stride) {
        const il::Cnt* c = as_constant(stride);
        std::int64_t v = 0;
        if (!c || !integer_value(c, &v) || v != 1) return false;
        return c->type == 3 || (c->type == 4 && subscript_type() == 4);
    }

    bool no_section_after(int d) const {
        for (int i = d + 1; i < dsu_->count; ++i)
            if (scan::record_kind(dsu_->slots[i]) == kDasKind) return false;
        return true;
    }

    // A section that is one contiguous piece of the array's storage: leading
    // full triplets of unit stride, at most the last of them partial, and
    // scalar subscripts only after them.
    bool section_is_contiguous() const {
        if ((spec_.shape & decl::kShapeAssumedShape) || (spec_.shape2 & decl::kShapeDeferred) || !dsu_) return false;
        const decl::BoundsArray* b = spec_.bounds;
        bool scalar_seen = false, triplet_seen = false;
        for (int d = 0; d < dsu_->count; ++d) {
            const void* slot = dsu_->slots[d];
            if (scan::record_kind(slot) != kDasKind) {
                scalar_seen = true;
                continue;
            }
            const auto* das = static_cast<const Das*>(slot);
            if (scalar_seen || (das->flags & kDasVector)) return false;
            if (!no_section_after(d) && das->lower && das->upper) {
                const void* lower = b ? declared_constant(b->bounds[2 * d]) : nullptr;
                const void* upper = b ? declared_constant(b->bounds[2 * d + 1]) : nullptr;
                if (das->lower != lower || das->upper != upper) return false;
            }
            if (!unit_stride(das->stride)) return false;
            triplet_seen = true;
        }
        return triplet_seen;
    }

    // A constant subscript of a named constant outside its bounds: 530 (its
    // value is known), whatever the checks.
    bool named_constant_outside() const {
        const decl::BoundsArray* b = spec_.shape2 & decl::kShapeDeferred ? nullptr : spec_.bounds;
        if (!b || !(entity_->flags2 & scan::kVar2NamedConstant)) return false;
        for (int d = 0; d < dsu_->count; ++d) {
            const il::Cnt* c = as_constant(dsu_->slots[d]);
            std::int64_t v = 0, bound = 0;
            if (!c || !integer_value(c, &v)) continue;
            const void* lower = declared_constant(b->bounds[2 * d]);
            const void* upper = declared_constant(b->bounds[2 * d + 1]);
            if ((lower && integer_value(lower, &bound) && v < bound) ||
                (upper && integer_value(upper, &bound) && v > bound)) {
                fe2_diagnose_entity_at(530, entity_, where_.line, where_.column);
                return true;
            }
        }
        return false;
    }

    // Every element of a named-constant vector against the bounds; 1 after 2153.
    int check_constant_vector(const void* vector, const void* lower, const void* upper) const {
        if (scan::record_kind(vector) != il::kind::kVar) return 0;
        auto* v = const_cast<il::Var*>(static_cast<const il::Var*>(vector));
        if (!(v->flags2 & scan::kVar2NamedConstant)) return 0;
        const void* value = front::named_constant_value(v);
        if (!value || !front::is_array_object(value)) return 0;
        front::ElementCursor c;
        front::start_elements(c, value);
        for (std::int64_t n = front::element_count(static_cast<const il::Var*>(value)); n > 0; --n) {
            const void* e = front::next_array_element(c);
            if (!e) break;
            if (check_constant_subscript(e, lower, upper, where_.line, where_.column)) return 1;
        }
        return 0;
    }

    void check_bounds() {
        // A POINTER or ALLOCATABLE array's bounds are known only at run time.
        const decl::BoundsArray* b = spec_.shape2 & decl::kShapeDeferred ? nullptr : spec_.bounds;
        for (int d = 0; d < dsu_->count; ++d) {
            const void* lower = b ? declared_constant(b->bounds[2 * d]) : nullptr;
            const void* upper = b ? declared_constant(b->bounds[2 * d + 1]) : nullptr;
            const void* slot = dsu_->slots[d];
            if (as_constant(slot)) {
                if (check_constant_subscript(slot, lower, upper, where_.line, where_.column)) return;
            } else if (scan::record_kind(slot) == kDasKind) {
                const auto* das = static_cast<const Das*>(slot);
                if (das->flags & kDasZeroSize) continue;
                if (das->flags & kDasVector) {
                    if (check_constant_vector(das->upper, lower, upper)) return;
                    continue;
                }
                const il::Cnt* last = triplet_last_element(*das);
                if (!last) continue;
                if (as_constant(das->lower) &&
                    check_constant_subscript(das->lower, lower, upper, where_.line, where_.column))
                    return;
                if (check_constant_subscript(last, lower, upper, where_.line, where_.column)) return;
            }
        }
    }

    front::Dex* head_;
    il::Var* entity_;
    const decl::ArraySpec& spec_;
    Position where_;
    Dsb* ref_ = nullptr;
    Dsu* dsu_ = nullptr;
    Dys* shape_ = nullptr;
    int section_[decl::kMaxRank] = {};
    int sections_ = 0;
    bool varies_ = false;
    bool zero_size_ = false;
};

// A substring bound: integer, or a converted REAL or COMPLEX constant.
int check_substring_bound(const void*& value, const Position& where) {
    const int t = operand_type(value);
    if (t == 2 || t == 3) return 0;
    if (t == 1 || t == 4) {
        if (as_constant(value) && !(value = converted(value, 3))) return 1;
        return 0;
    }
    if (real_or_complex(t)) {
        if (as_constant(value) && !(value = converted(value, 3))) return 1;
        const driver::OptionBlock* o = options();
        if (o && o->language_level == '9') at(2229, nullptr, where);
        else if (conformance_check()) at(3203, nullptr, where);
        return 0;
    }
    if (logical_code(t) && !managed()) {
        fe2_diagnose_entity(511, nullptr);
        return 0;
    }
    at(2202, nullptr, where);
    return 1;
}

// The range tokens from tokens, until the closing parenthesis, into a new
// DSG of ref, a designator of the CHARACTER entity.
int analyse_substring_range(Dsb* ref, il::Var* entity, front::Dex* tokens, const Position& where, bool made_here) {
    // The parent is an entity or a CHARACTER constant.
    const int parent_type = entity ? operand_type(entity) : 0;
    if (ref->substring || (parent_type != 17 && parent_type != 19)) {
        at(2203, nullptr, where);
        return 1;
    }
    auto* range = fe2_arena().make<Dsg>(kDsgKind);
    ref->substring = range;
    ref->flags_b &= static_cast<std::uint8_t>(~kDsbContiguous);
    int colons = 0, bounds = 0;
    for (front::Dex* t = tokens;;) {
        Part p;
        if (read_part(t, p)) return 1;
        if (p.terminator == kComma) {
            at(2202, nullptr, where);
            return 1;
        }
        if (p.present) {
            const void* v = p.value;
            if (array_valued(v)) {
                at(2202, scan::record_kind(v) == il::kind::kVar ? v : nullptr, where);
                return 1;
            }
            if (check_substring_bound(v, where)) return 1;
            if (made_here && logical_code(operand_type(v))) ref->flags_b |= kDsbLogicalSubscript;
            (bounds == 0 ? range->start : range->end) = v;
        } else if (p.terminator == kColon && bounds == 0) {
            range->start = integer_constant(3, 1);
        }
        ++bounds;
        if (p.terminator == kColon) ++colons;
        if (p.terminator == kClose) break;
    }
    if (colons != 1) {
        fe2_diagnose_entity(1104, nullptr);
        return 1;
    }
    if (!ref->descriptor) ref->descriptor = new_value_descriptor(parent_type, parent_type, nullptr);
    // The constant length: from the start to the end or the declared length.
    std::int64_t declared = -1;
    if (const il::Cnt* literal = as_constant(entity)) {
        declared = literal->char_length();
    } else if (const il::Ted* ted = entity->descriptor; ted && ted->size) {
        integer_value(ted->size, &declared);
    }
    std::int64_t first = 0, last = 0;
    const bool known_end = range->end ? integer_value(range->end, &last) : (declared >= 0 && (last = declared, true));
    if (integer_value(range->start, &first) && known_end) {
        const std::int64_t length = last - first + 1;
        if (length >= 0 && length <= INT32_MAX) range->constant_length = integer_constant(3, length);
        // A named constant's value is known: a range outside it is refused.
        const bool named_constant =
            scan::record_kind(entity) == il::kind::kVar && (entity->flags2 & scan::kVar2NamedConstant);
        if (named_constant && length > 0 && declared >= 0 && (first <= 0 || last > declared)) {
            at(508, nullptr, where);
            return 1;
        }
        const driver::OptionBlock* o = options();
        if (o && o->subscript_check == 1 && length > 0 && declared >= 0 && !is_named_constant_operand(entity)) {
            if (declared == 0 || length > declared) {
                at(2154, nullptr, where);
            } else {
                if (first <= 0) at(2154, nullptr, where);
                if (last > declared) at(2154, nullptr, where);
            }
        }
    }
    return 0;
}

// The designator with its range into the top operand slot.
int stored(Dsb* ref, int result) {
    if (result) return result;
    Fe2StatementState& s = fe2_statement_state();
    s.operands[s.operand_top] = ref;
    return 0;
}

int analyse_substring(front::Dex* token, front::Dex* head) {
    auto* entity = static_cast<il::Var*>(head->operand);
    Dsb* ref = nullptr;
    if (as_constant(entity)) {
        // A substring of a constant: the constant is the designator's base.
        ref = fe2_arena().make<Dsb>(kDsbKind);
        ref->type = static_cast<std::uint8_t>(operand_type(entity));
        ref->tag = kDsbDesignator;
        ref->entity = entity;
    } else {
        ref = new_reference(entity);
    }
    return stored(ref, analyse_substring_range(ref, entity, head->next,
                                               Position{token->operand_line, token->operand_column}, true));
}

// The substring group that follows an array element or section token, or a
// component chain whose last part is one.
front::Dex* substring_group(const front::Dex* token) {
    if ((token->form != front::dex_form::kElement && token->form != front::dex_form::kComponents) ||
        token->op != kSubstringHead)
        return nullptr;
    front::Dex* g = token->next;
    if (!g || g->form != front::dex_form::kParenthesised) return nullptr;
    const auto* head = static_cast<const front::Dex*>(g->operand);
    return head && head->op == kSubstringHead && !head->operand ? g : nullptr;
}

}  // namespace

int check_constant_subscript(const void* value, const void* lower, const void* upper, const scan::LineRecord* line,
                             int column) {
    const il::Cnt* c = as_constant(value);
    if (!c || c->type == 26) return 0;
    std::int64_t v = 0;
    if (!integer_value(c, &v)) {
        const il::Cnt* k = converted(c, subscript_type());
        if (!k || !integer_value(k, &v)) {
            fe2_diagnose_entity_at(2153, nullptr, line, column);
            return 1;
        }
    }
    std::int64_t bound = 0;
    if ((lower && integer_value(lower, &bound) && v < bound) || (upper && integer_value(upper, &bound) && v > bound)) {
        fe2_diagnose_entity_at(2153, nullptr, line, column);
        return 1;
    }
    return 0;
}

const il::Cnt* triplet_last_element(const Das& d) {
    std::int64_t l = 0, u = 0, s = 0;
    if (!integer_value(d.lower, &l) || !integer_value(d.upper, &u) || !integer_value(d.stride, &s) || s == 0)
        return nullptr;
    std::int64_t span = 0, n = 0, p = 0, last = 0;
    if (__builtin_sub_overflow(u, l, &span) || __builtin_add_overflow(span, s, &span)) return nullptr;
    n = span / s;
    if (__builtin_mul_overflow(n, s, &p) || __builtin_add_overflow(l, p, &last)) return nullptr;
    if (s < 0 ? last < u : last > u) last -= s;
    const int type = subscript_type();
    if (!fits(type, last)) return nullptr;
    return integer_constant(type, last);
}

int analyse_component_substring(front::Dex* token, Dse* chain) {
    front::Dex* group = substring_group(token);
    if (!group) return 0;
    Dse* last = chain;
    while (last->next) last = last->next;
    il::Var* entity = last->component;
    const Position where{group->operand_line, group->operand_column};
    if (!entity || last->substring) {
        at(2203, nullptr, where);
        return 1;
    }
    // The range is read as for a designator of the component, then moved.
    Dsb* ref = new_reference(entity);
    ref->descriptor = last->descriptor;
    if (analyse_substring_range(ref, entity, static_cast<front::Dex*>(group->operand)->next, where, false)) return 1;
    last->substring = ref->substring;
    last->flags_a &= static_cast<std::uint8_t>(~kDseMark6);
    return 0;
}

front::Dex* designator_last_token(front::Dex* token) {
    front::Dex* group = substring_group(token);
    return group ? group : token;
}

int analyse_designator_operand(front::Dex* token) {
    if (token->form == front::dex_form::kArrayConstructor) return analyse_array_constructor(token);
    auto* head = static_cast<front::Dex*>(token->operand);
    // The designator reader wraps an element with its substring group.
    if (head && token->form == front::dex_form::kParenthesised && substring_group(head))
        return analyse_designator_operand(head);
    if (head && token->form == front::dex_form::kParenthesised && head->op == kSubstringHead &&
        as_constant(head->operand))
        return analyse_substring(token, head);
    if (!head || scan::record_kind(head->operand) != il::kind::kVar) return -1;
    auto* entity = static_cast<il::Var*>(head->operand);
    if (token->form == front::dex_form::kElement && head->op == kSubscriptHead) {
        front::Dex* group = nullptr;
        if (token->op == kSubstringHead && !(group = substring_group(token))) return -1;
        const decl::ArraySpec* spec = dimension_of(*entity);
        if (!spec) return 1;
        ArrayReference r(head, entity, *spec);
        if (r.analyse()) return 1;
        if (group)
            return stored(r.reference(),
                          analyse_substring_range(r.reference(), entity, static_cast<front::Dex*>(group->operand)->next,
                                                  Position{group->operand_line, group->operand_column}, false));
        Fe2StatementState& s = fe2_statement_state();
        s.operands[s.operand_top] = r.reference();
        return 0;
    }
    if (token->form == front::dex_form::kParenthesised && head->op == kSubstringHead)
        return analyse_substring(token, head);
    return -1;
}

}  // namespace rzq::sema
