// Elements, sections and substrings of named constants.
#include <cstring>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/base/option_block.h"
#include "front/const/convert.h"
#include "front/const/declaration_records.h"
#include "front/const/fold.h"
#include "front/const/init_expression.h"
#include "front/const/literals.h"

namespace rzq::front {

namespace {

Cnt* as_constant(const void* p) {
    return p && static_cast<const il::Record*>(p)->kind == il::kind::kCnt ? static_cast<Cnt*>(const_cast<void*>(p))
                                                                          : nullptr;
}

bool is_missing(const Dex* n) {
    return n && n->form == dex_form::kOperand && !n->operand &&
           (n->op == init_op::kComma || n->op == init_op::kColon || n->op == init_op::kRightParen);
}

bool conformance_check() {
    const driver::OptionBlock* o = driver::ctx().current_options;
    return o && o->f95_standard_level == 4;
}

// One part of a subscript or substring range.
struct Part {
    bool present = false;
    void* value = nullptr;
    int terminator = 0;
};

// Evaluates the part at *node; advances *node past it. 1 on failure.
int read_part(Dex** node, Part& p, const void* position) {
    if (!*node) {
        init_message(1104, position);
        return 1;
    }
    if (is_missing(*node)) {
        p.terminator = (*node)->op;
        *node = (*node)->next;
        return 0;
    }
    Dex* next = nullptr;
    if (eval_init_expression(*node, &next, &p.value, &p.terminator, position)) return 1;
    p.present = true;
    *node = next;
    return 0;
}

// A subscript or range value as a bound constant; 1 on failure. messages:
// real_message for a REAL or COMPLEX value where it is converted.
int integer_part(void*& value, bool plain, int real_message, const void* position) {
    const int t = type_of(value);
    if (scan::record_kind(value) == il::kind::kInd) {
        init_message(531, position);
        return 1;
    }
    Cnt* c = as_constant(value);
    if (t >= kInteger1 && t <= kInteger8) {
        if (!c) return 0;  // a vector subscript
    } else if (t >= kReal4 && t <= kComplex16) {
        if (!c) {
            init_message(real_message, position);
            return 1;
        }
        if (!plain) init_message(real_message, position);
        else if (conformance_check()) init_message(3203, position);
    } else {
        init_message(2202, position);
        return 1;
    }
    Cnt* converted = convert_constant(c, bound_type(), 0, driver::ctx().areas[kGeneralArea], position, 0);
    if (!converted) return 1;
    value = converted;
    return 0;
}

// The values of an array constant in element order.
std::vector<const void*> expand(const il::Var* object) {
    std::vector<const void*> values;
    ElementCursor c;
    start_elements(c, object);
    const std::int64_t n = element_count(object);
    values.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) values.push_back(next_array_element(c));
    return values;
}

struct Dimension {
    int kind = 1;  // 1 single, 2 triplet, 3 vector
    std::int64_t first = 0, stride = 1, count = 1;
    std::vector<std::int64_t> vector;
    std::int64_t at(std::int64_t i) const { return kind == 3 ? vector[static_cast<std::size_t>(i)] : first + i * stride; }
};

// The subscripts of head's group read against the array constant's
// bounds. 1 on failure.
int read_dimensions(Dex* head, const il::Var* array, const il::Spl* name, std::vector<Dimension>& dims,
                    const void* position) {
    const Ard* a = array_of(array);
    const int rank = a ? a->rank : 0;
    Dex* node = head->next;
    for (;;) {
        if (!node) break;
        Part parts[3];
        int count = 0;
        for (;;) {
            if (count == 3) {
                init_message(1116, position);
                return 1;
            }
            if (read_part(&node, parts[count], position)) return 1;
            const int term = parts[count].terminator;
            ++count;
            if (term != init_op::kColon) break;
        }
        Dimension d;
        const int index = static_cast<int>(dims.size());
        if (index >= rank) {
            init_message(2219, position, name);
            return 1;
        }
        const std::int64_t lo = integer_value(static_cast<const Cnt*>(a->uld->bounds[index][0]));
        const std::int64_t hi = integer_value(static_cast<const Cnt*>(a->uld->bounds[index][1]));
        if (count == 1) {
            if (!parts[0].present) {
                init_message(1104, position);
                return 1;
            }
            if (integer_part(parts[0].value, true, 2220, position)) return 1;
            if (Cnt* c = as_constant(parts[0].value)) {
                d.first = integer_value(c);
                if (hi < lo || d.first < lo || d.first > hi) {
                    init_message(530, position, name);
                    return 1;
                }
            } else {
                auto* v = static_cast<il::Var*>(parts[0].value);
                if (!is_array_object(v)) {
                    init_message(1104, position);
                    return 1;
                }
                if (rank_of(v) != 1) {
                    init_message(2209, position);
                    return 1;
                }
                d.kind = 3;
                for (const void* e : expand(v)) {
                    const Cnt* c = as_constant(e);
                    const std::int64_t s = c ? integer_value(c) : lo - 1;
                    if (s < lo || s > hi) {
                        init_message(530, position, name);
                        return 1;
                    }
                    d.vector.push_back(s);
                }
                d.count = static_cast<std::int64_t>(d.vector.size());
            }
        } else {
            d.kind = 2;
            std::int64_t values[3] = {lo, hi, 1};
            for (int i = 0; i < count; ++i) {
                if (!parts[i].present) continue;
                if (integer_part(parts[i].value, false, 2220, position)) return 1;
                const Cnt* c = as_constant(parts[i].value);
                if (!c) {
                    init_message(2220, position);
                    return 1;
                }
                values[i] = integer_value(c);
            }
            if (values[2] == 0) {
                init_message(2240, position);
                return 1;
            }
            d.first = values[0];
            d.stride = values[2];
            const std::int64_t n = (values[1] - values[0] + values[2]) / values[2];
            d.count = n > 0 ? n : 0;
            if (d.count > 0) {
                const std::int64_t last = d.first + (d.count - 1) * d.stride;
                if (hi < lo || d.first < lo || d.first > hi || last < lo || last > hi) {
                    init_message(530, position, name);
                    return 1;
                }
            }
        }
        dims.push_back(std::move(d));
        const int term = parts[count - 1].terminator;
        if (term != init_op::kComma) break;
    }
    if (static_cast<int>(dims.size()) != rank) {
        init_message(2219, position, name);
        return 1;
    }
    return 0;
}

// The element or section the dimensions select from the array constant;
// the result in *out. 1 on failure.
int gather_elements(const il::Var* array, const std::vector<Dimension>& dims, void** out, const void* position) {
    const Ard* a = array_of(array);
    const int rank = a ? a->rank : 0;
    const std::vector<const void*> values = expand(array);
    auto offset_of = [&](const std::vector<std::int64_t>& subscripts) {
        std::int64_t position_in = 0, stride = 1;
        for (int i = 0; i < rank; ++i) {
            const std::int64_t lo = integer_value(static_cast<const Cnt*>(a->uld->bounds[i][0]));
            position_in += (subscripts[static_cast<std::size_t>(i)] - lo) * stride;
            stride *= integer_value(static_cast<const Cnt*>(a->szd->extents[i]));
        }
        return position_in;
    };
    bool section = false;
    for (const Dimension& d : dims) section = section || d.kind != 1;
    if (!section) {
        std::vector<std::int64_t> s;
        for (const Dimension& d : dims) s.push_back(d.first);
        *out = const_cast<void*>(values[static_cast<std::size_t>(offset_of(s))]);
        return 0;
    }
    // The section's extents (lower bounds 1) and its elements in order.
    const Cnt* extents[kMaxRank];
    int section_rank = 0;
    std::int64_t total = 1;
    for (const Dimension& d : dims)
        if (d.kind != 1) {
            extents[section_rank++] = bound_constant(d.count);
            total *= d.count;
        }
    il::Var* object = make_shaped_object(array->type, character_length_of(array),
                                         static_cast<const il::Record*>(array->attributes), section_rank, nullptr,
                                         extents, position);
    if (!object) return 1;
    RunBuilder runs;
    if (total > 0) {
        std::vector<std::int64_t> index(dims.size(), 0), s(dims.size());
        for (;;) {
            for (std::size_t i = 0; i < dims.size(); ++i) s[i] = dims[i].at(index[i]);
            runs.add(values[static_cast<std::size_t>(offset_of(s))]);
            // advance_subscripts: the first subscript fastest.
            std::size_t i = 0;
            for (; i < dims.size(); ++i) {
                if (++index[i] < dims[i].count) break;
                index[i] = 0;
            }
            if (i == dims.size()) break;
        }
    }
    object->value_list = reinterpret_cast<il::Record*>(runs.finish());
    *out = object;
    return 0;
}

// Elements or a section of the array constant; the result in *out.
int select_elements(Dex* head, il::Var* array, const il::Spl* name, void** out, const void* position) {
    std::vector<Dimension> dims;
    return read_dimensions(head, array, name, dims, position) || gather_elements(array, dims, out, position);
}

// (start:end) of a character value; 1 on failure.
int eval_substring_range(Dex* head, std::uint32_t length, std::uint32_t* start, std::uint32_t* count,
                         const void* position) {
    Dex* node = head->next;
    Part parts[2];
    if (read_part(&node, parts[0], position)) return 1;
    if (parts[0].terminator != init_op::kColon) {
        init_message(531, position);
        return 1;
    }
    if (read_part(&node, parts[1], position)) return 1;
    std::int64_t values[2] = {1, length};
    for (int i = 0; i < 2; ++i) {
        if (!parts[i].present) continue;
        if (integer_part(parts[i].value, false, 2229, position)) return 1;
        const Cnt* c = as_constant(parts[i].value);
        if (!c) {
            init_message(531, position);
            return 1;
        }
        values[i] = integer_value(c);
    }
    if (values[1] < values[0]) {
        *start = 1;
        *count = 0;
        return 0;
    }
    if (values[0] < 1 || values[1] > static_cast<std::int64_t>(length)) {
        init_message(508, position);
        return 1;
    }
    *start = static_cast<std::uint32_t>(values[0]);
    *count = static_cast<std::uint32_t>(values[1] - values[0] + 1);
    return 0;
}

// The substring (start:end) of head's range applied to a character
// constant or array constant base; the result in *out. 1 on failure.
int substring_value(void* base, Dex* head, void** out, const void* position) {
    const int t = type_of(base);
    if (t != kCharacter && t != kNational) {
        init_message(531, position);
        return 1;
    }
    const std::uint32_t length = character_length_of(base);
    std::uint32_t start = 1, count = 0;
    if (eval_substring_range(head, length, &start, &count, position)) return 1;
    if (Cnt* c = as_constant(base)) {
        *out = substring_of(c, start, count);
        return 0;
    }
    auto* array = static_cast<il::Var*>(base);
    RunBuilder runs;
    for (const void* e : expand(array)) runs.add(substring_of(as_constant(e), start, count));
    const Ard* a = array_of(array);
    const Cnt* extents[kMaxRank];
    for (int i = 0; i < a->rank; ++i) extents[i] = static_cast<const Cnt*>(a->szd->extents[i]);
    il::Var* object = make_shaped_object(t, count, nullptr, a->rank, nullptr, extents, position);
    if (!object) return 1;
    object->value_list = reinterpret_cast<il::Record*>(runs.finish());
    *out = object;
    return 0;
}

int eval_substring(Dex* node, const void* position) {
    Dex* head = static_cast<Dex*>(node->operand);
    void* base = head->operand;
    const il::Spl* name = record_name(base);
    if (scan::record_kind(base) == il::kind::kVar) {
        auto* v = static_cast<il::Var*>(base);
        void* value = is_constant_object(v) ? v : named_constant_value(v);
        if (!value) {
            init_message(531, position, name);
            return 1;
        }
        base = value;
    }
    if (substring_value(base, head, &node->operand, position)) return 1;
    node->form = dex_form::kOperand;
    return 0;
}

// Applies the substring group (if any) that followed the designator node to
// its value and takes the group out of the chain. 1 on failure.
int take_following_substring(Dex* node, Dex* group, const void* position) {
    if (!group) return 0;
    if (substring_value(node->operand, static_cast<Dex*>(group->operand), &node->operand, position)) return 1;
    node->op = group->op;
    node->next = group->next;
    return 0;
}

bool same_name(const il::Spl* a, const il::Spl* b) { return il::same_spelling(a, b); }

// The value of the named component in a structure constant, or null.
const void* component_value(const il::Var* holder, const il::Spl* component) {
    const auto* dpd = static_cast<const scan::Attributes*>(holder->attributes);
    const auto* type = dpd ? static_cast<const scan::DerivedTypeDef*>(dpd->derived_type) : nullptr;
    if (!type) return nullptr;
    const auto* run = reinterpret_cast<const ValueItem*>(holder->value_list);
    for (const il::Var* c = type->first_component; c && run; c = static_cast<const il::Var*>(c->link)) {
        if (c->kind != il::kind::kVar) continue;
        if (same_name(c->name.spelling, component)) return run->value;
        run = run->next;
    }
    return nullptr;
}

// The bytes of one element of a structure or CHARACTER constant (0 for
// other types and where not known).
std::uint32_t element_size_of(const void* value) {
    if (type_of(value) != kDerived) return character_length_of(value);
    const auto* v = static_cast<const il::Var*>(value);
    const auto* size = v->descriptor ? static_cast<const Cnt*>(static_cast<const void*>(v->descriptor->size)) : nullptr;
    return size && size->kind == il::kind::kCnt ? size->word(0) : 0;
}

// The named component of the structure constant's type, or null.
const il::Var* component_named(const il::Var* holder, const il::Spl* component) {
    const auto* dpd = static_cast<const scan::Attributes*>(holder->attributes);
    const auto* type = dpd ? static_cast<const scan::DerivedTypeDef*>(dpd->derived_type) : nullptr;
    for (const il::Var* c = type ? type->first_component : nullptr; c; c = static_cast<const il::Var*>(c->link))
        if (c->kind == il::kind::kVar && same_name(c->name.spelling, component)) return c;
    return nullptr;
}

// A part applied to an array of structures of no elements: an array of
// no elements of the part's type, its subscripts and range read against
// the component's declaration. 1 on failure.
int select_from_no_elements(const il::Var* array, const Ard* a, const il::Spl* name, Dex* element, Dex* range,
                            const void** out, const void* position) {
    const il::Var* c = component_named(array, name);
    if (!c) {
        init_message(531, position);
        return 1;
    }
    const bool is_array = (c->shape_flags & scan::kShapeArray) || array_of(c);
    const il::Record* size = c->descriptor ? c->descriptor->size : nullptr;
    std::uint32_t length = size && size->kind == il::kind::kCnt
                               ? static_cast<std::uint32_t>(integer_value(static_cast<const Cnt*>(size)))
                               : 0;
    if (c->type == kNational) length /= 2;
    if (element) {
        // The subscripts select no element: each read, one per dimension,
        // a scalar (a section or vector subscript would make a second
        // part of nonzero rank).
        const scan::Attributes* d = scan::attributes_of(c);
        const auto* spec = d ? static_cast<const decl::ArraySpec*>(d->dimension) : nullptr;
        const int rank = array_of(c) ? array_of(c)->rank : is_array && spec ? static_cast<int>(spec->rank) : 0;
        if (rank == 0) {
            init_message(531, position);
            return 1;
        }
        int subscripts = 0;
        for (Dex* node = element->next; node;) {
            Part part;
            if (read_part(&node, part, position)) return 1;
            if (!part.present) {
                init_message(1104, position);
                return 1;
            }
            if (part.terminator == init_op::kColon || is_array_object(part.value)) {
                init_message(1400, position);
                return 1;
            }
            if (integer_part(part.value, true, 2220, position)) return 1;
            ++subscripts;
            if (part.terminator != init_op::kComma) break;
        }
        if (subscripts != rank) {
            init_message(2219, position, name);
            return 1;
        }
    } else if (is_array) {
        init_message(1400, position);
        return 1;
    } else if (range) {
        if (c->type != kCharacter && c->type != kNational) {
            init_message(531, position);
            return 1;
        }
        std::uint32_t start = 1;
        if (eval_substring_range(range, length, &start, &length, position)) return 1;
    }
    const Cnt* extents[kMaxRank];
    for (int i = 0; i < a->rank; ++i) extents[i] = static_cast<const Cnt*>(a->szd->extents[i]);
    const bool sized = c->type == kDerived || c->type == kCharacter || c->type == kNational;
    il::Var* object = make_shaped_object(c->type, sized ? length : 0,
                                         c->type == kDerived ? static_cast<const il::Record*>(c->attributes) : nullptr,
                                         a->rank, nullptr, extents, position);
    if (!object) return 1;
    *out = object;
    return 0;
}

// One part applied to every element of an array of structures (c%x,
// c(1:2)%v(2), c%s(1:2)): an array of the parts' values in the array's
// shape. The subscripts and ranges are read once, against the first
// element's component. 1 on failure; a part that is itself an array is
// refused with 1400.
int select_from_elements(const il::Var* array, const il::Spl* name, Dex* element, Dex* range, const void** out,
                         const void* position) {
    const std::vector<const void*> items = expand(array);
    const Ard* a = array_of(array);
    if (!a) {
        init_message(1400, position);
        return 1;
    }
    if (items.empty()) return select_from_no_elements(array, a, name, element, range, out, position);
    std::vector<Dimension> dims;
    std::uint32_t start = 1, count = 0;
    RunBuilder runs;
    const void* first = nullptr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const void* selected = component_value(static_cast<const il::Var*>(items[i]), name);
        if (!selected || (element && !is_array_object(selected))) {
            init_message(531, position);
            return 1;
        }
        if (i == 0 && element && read_dimensions(element, static_cast<const il::Var*>(selected), name, dims, position))
            return 1;
        if (i == 0 && range) {
            const int t = type_of(selected);
            if ((t != kCharacter && t != kNational) || is_array_object(selected)) {
                init_message(t == kCharacter || t == kNational ? 1400 : 531, position);
                return 1;
            }
            if (eval_substring_range(range, character_length_of(selected), &start, &count, position)) return 1;
        }
        if (element) {
            void* picked = nullptr;
            if (gather_elements(static_cast<const il::Var*>(selected), dims, &picked, position)) return 1;
            selected = picked;
        } else if (range) {
            selected = substring_of(as_constant(selected), start, count);
        }
        if (is_array_object(selected)) {
            init_message(1400, position);
            return 1;
        }
        if (!first) first = selected;
        runs.add(selected);
    }
    const Cnt* extents[kMaxRank];
    for (int i = 0; i < a->rank; ++i) extents[i] = static_cast<const Cnt*>(a->szd->extents[i]);
    const int t = type_of(first);
    il::Var* object = make_shaped_object(
        t, element_size_of(first),
        t == kDerived ? static_cast<const il::Record*>(static_cast<const il::Var*>(first)->attributes) : nullptr, a->rank,
        nullptr, extents, position);
    if (!object) return 1;
    object->value_list = reinterpret_cast<il::Record*>(runs.finish());
    *out = object;
    return 0;
}

// The parts after a chain's base; the reader nests the rest of a chain
// to the right (a%b%c).
void component_parts(Dex* first, std::vector<Dex*>& parts) {
    for (Dex* t = first; t; t = t->next) {
        if (t->form != dex_form::kComponents) {
            parts.push_back(t);
            continue;
        }
        auto* base = static_cast<Dex*>(t->operand);
        if (base) parts.push_back(base);
        if (base) component_parts(base->next, parts);
    }
}

// base%c1%c2...: the selected component's value.
int select_component(Dex* node, const void* position) {
    Dex* head = static_cast<Dex*>(node->operand);
    // An element of an array of structures (c(2)%x): selected first.
    if (head && (head->form == dex_form::kElement || head->form == dex_form::kComponents) &&
        eval_constant_designator(head, position))
        return 1;
    auto* base = head ? static_cast<il::Var*>(head->operand) : nullptr;
    if (scan::record_kind(base) != il::kind::kVar) {
        init_message(531, position);
        return 1;
    }
    const void* value = is_constant_object(base) ? base : named_constant_value(base);
    if (!value) {
        init_message(1185, position, record_name(base));
        return 1;
    }
    std::vector<Dex*> parts;
    component_parts(head->next, parts);
    for (Dex* part : parts) {
        if (type_of(value) != kDerived) {
            init_message(1400, position);
            return 1;
        }
        // A part with subscripts (c(i, j)) selects from the component's
        // array; a substring part (c%s(2:4)) from its characters.
        Dex* element = part->form == dex_form::kElement ? static_cast<Dex*>(part->operand) : nullptr;
        Dex* range = part->form == dex_form::kParenthesised ? static_cast<Dex*>(part->operand) : nullptr;
        const il::Spl* name = record_name(element ? element->operand : range ? range->operand : part->operand);
        if (is_array_object(value)) {
            if (select_from_elements(static_cast<const il::Var*>(value), name, element, range, &value, position))
                return 1;
            continue;
        }
        const void* selected = component_value(static_cast<const il::Var*>(value), name);
        if (!selected || (element && !is_array_object(selected))) {
            init_message(531, position);
            return 1;
        }
        if (range) {
            void* out = nullptr;
            if (substring_value(const_cast<void*>(selected), range, &out, position)) return 1;
            selected = out;
        } else if (element) {
            void* out = nullptr;
            if (select_elements(element, static_cast<il::Var*>(const_cast<void*>(selected)), name, &out, position))
                return 1;
            selected = out;
        }
        value = selected;
    }
    node->form = dex_form::kOperand;
    node->operand = const_cast<void*>(value);
    return 0;
}

}  // namespace

int eval_constant_designator(Dex* node, const void* position) {
    if (node->form == dex_form::kParenthesised) return eval_substring(node, position);
    Dex* group = substring_group_after(node);
    if (node->form == dex_form::kComponents)
        return select_component(node, position) || take_following_substring(node, group, position);
    Dex* head = static_cast<Dex*>(node->operand);
    if (node->form != dex_form::kElement || !head) {
        init_message(531, position);
        return 1;
    }
    auto* base = static_cast<il::Var*>(head->operand);
    if (scan::record_kind(base) != il::kind::kVar) {
        init_message(531, position);
        return 1;
    }
    const il::Spl* name = record_name(base);
    void* value = is_constant_object(base) ? base : named_constant_value(base);
    if (!value) {
        init_message(1185, position, name);
        return 1;
    }
    if (!is_array_object(value)) {
        init_message(2219, position, name);
        return 1;
    }
    void* out = nullptr;
    if (select_elements(head, static_cast<il::Var*>(value), name, &out, position)) return 1;
    node->form = dex_form::kOperand;
    node->operand = out;
    return take_following_substring(node, group, position);
}

}  // namespace rzq::front
