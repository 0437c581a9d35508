// The subscript, substring and shape checks of rzv_debg: one reference
// against the bounds of its entity descriptor (every offset sum guarded
// against 32-bit overflow), the texts of their messages, the expansion of
// vector subscripts and the shape records of array expressions.
#include "checks.h"

#include <algorithm>
#include <limits>

namespace rzv::checks {

namespace {

constexpr std::int64_t int_most = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t int_least = std::numeric_limits<std::int32_t>::min();

bool fits(std::int64_t v)
{
    return v >= int_least && v <= int_most;
}

// The words of a reference's subscript area.
struct Area {
    const std::uint8_t *p;
    std::int32_t at(std::uint32_t k) const { return word(p, 4 * k); }
};

// Words of one section entry: five when the reference has a vector
// subscript (the request's mode byte set), else four.
std::uint32_t entry_words(const std::uint8_t *request)
{
    return request[ck::at_mode] ? ck::vector_entry_words : ck::section_entry_words;
}

bool is_section(std::uint8_t form)
{
    return form == ck::form_section || form == ck::form_section_substring;
}

} // namespace

std::uint32_t substring_word(std::uint8_t form, std::uint32_t words, std::uint32_t rank)
{
    if (form == ck::form_substring)
        return 0;
    return is_section(form) ? words * rank : rank;
}

void subscripts_text(Text &t, std::uint8_t form, std::uint32_t words, const Entity &e, const std::uint8_t *area_bytes)
{
    const Area area{area_bytes};
    const std::uint32_t rank = e.rank();
    if (form == ck::form_element || form == ck::form_element_substring) {
        for (std::uint32_t k = 0; k < rank; ++k) {
            if (k)
                t.put(',');
            t.number(area.at(k));
        }
    } else if (is_section(form)) {
        for (std::uint32_t k = 0; k < rank; ++k) {
            if (k)
                t.put(',');
            const std::uint32_t at = words * k;
            if (area.at(at) == ck::entry_triplet) {
                t.number(area.at(at + 1));
                t.put(':');
                t.number(area.at(at + 2));
                t.put(':');
                t.number(area.at(at + 3));
            } else {
                t.number(area.at(at + 1));
            }
        }
    }
}

void substring_text(Text &t, std::uint8_t form, std::uint32_t words, const Entity &e, const std::uint8_t *area_bytes)
{
    const Area area{area_bytes};
    const std::uint32_t s = substring_word(form, words, e.rank());
    t.number(area.at(s));
    t.put(':');
    t.number(area.at(s + 1));
}

namespace {

std::uint32_t substring_at(const std::uint8_t *request, std::uint8_t form, std::uint32_t rank)
{
    return substring_word(form, entry_words(request), rank);
}

// The message texts of a reference: the reference (its subscripts and
// substring) and the specification (the bounds and the length).
void reference_text(Text &t, const std::uint8_t *request, const Entity &e, const Area &area)
{
    const std::uint8_t form = request[ck::at_form];
    subscripts_text(t, form, entry_words(request), e, area.p);
    if (form == ck::form_substring) {
        substring_text(t, form, entry_words(request), e, area.p);
    } else if (form == ck::form_element_substring || form == ck::form_section_substring) {
        t.put('(');
        substring_text(t, form, entry_words(request), e, area.p);
        t.put(')');
    }
}

void specification_text(Text &t, const std::uint8_t *request, const Entity &e, const Dimensions &dims)
{
    const std::uint8_t form = request[ck::at_form];
    const bool substring = form == ck::form_substring || form == ck::form_element_substring ||
                           form == ck::form_section_substring;
    if (form != ck::form_substring) {
        if (substring)
            t.put('(');
        for (std::uint32_t k = 0; k < e.rank(); ++k) {
            if (k)
                t.put(',');
            t.number(dims.lower(k));
            t.put(':');
            // An assumed-size array's last upper bound is "*".
            if (k + 1 == e.rank() && e.assumed_size())
                t.put('*');
            else
                t.number(dims.upper(k));
        }
        if (substring)
            t.put(')');
    }
    if (substring) {
        t.put('*');
        t.number(e.characters());
    }
}

// Reports message 320, 1565 or 1566 for a reference with its texts.
void report_reference(std::int32_t number, const std::uint8_t *request, const Entity &e, const Dimensions &dims,
                      const Area &area, std::int32_t declared)
{
    CheckState &s = state();
    Text reference(s.reference, sizeof s.reference);
    reference_text(reference, request, e, area);
    Text specification(s.specification, sizeof s.specification);
    if (number == 1566) {
        specification.number(declared);
    } else {
        specification_text(specification, request, e, dims);
    }
    const std::size_t rn = reference.finish();
    const std::size_t sn = specification.finish();
    const char *name;
    std::size_t length;
    name_of(e.name(), &name, &length);
    ErrorInsert inserts[3] = {{name, insert_text, static_cast<std::uint16_t>(length)},
                              {s.reference, insert_text, static_cast<std::uint16_t>(rn)},
                              {s.specification, insert_text, static_cast<std::uint16_t>(sn)}};
    report(number, request, inserts, 3);
}


// Message 322: a dummy's element beyond the actual argument's usable size.
void report_beyond_actual(const std::uint8_t *request, const Entity &e, const Area &area)
{
    CheckState &s = state();
    Text reference(s.reference, sizeof s.reference);
    reference_text(reference, request, e, area);
    const std::size_t rn = reference.finish();
    const char *name;
    std::size_t length;
    name_of(e.name(), &name, &length);
    ErrorInsert inserts[2] = {{name, insert_text, static_cast<std::uint16_t>(length)},
                              {s.reference, insert_text, static_cast<std::uint16_t>(rn)}};
    report(322, request, inserts, 2);
}

// Offset sums of one reference, in bytes from the array's start.
struct Sums {
    std::int64_t low = 0, high = 0;
    bool overflow = false;
    void add(std::int64_t low_term, std::int64_t high_term)
    {
        if (overflow)
            return;
        if (!fits(low_term) || !fits(high_term) || !fits(low + low_term) || !fits(high + high_term)) {
            overflow = true;
            return;
        }
        low += low_term;
        high += high_term;
    }
};

// The byte offset of subscript value v in dimension k, or nothing on overflow.
bool dimension_offset(const Dimensions &dims, std::uint32_t k, std::int64_t v, std::int64_t *out)
{
    const std::int64_t d = v - dims.lower(k);
    const std::int64_t product = d * dims.multiplier(k);
    if (!fits(d) || !fits(product))
        return false;
    *out = product;
    return true;
}

// Element i of a vector of the given width code; a 64-bit value past the
// 32-bit range is held at its end, out of range as the value is.
std::int32_t vector_element(const std::uint8_t *elements, std::int32_t width, std::uint32_t i)
{
    switch (width) {
    case ck::vector_bytes:
        return read_at<std::int8_t>(elements, i);
    case ck::vector_halfwords:
        return read_at<std::int16_t>(elements, 2 * i);
    case ck::vector_doublewords: {
        const std::int64_t v = read_at<std::int64_t>(elements, 8 * i);
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                                    std::numeric_limits<std::int32_t>::max()));
    }
    default:
        return read_at<std::int32_t>(elements, 4 * i);
    }
}

// The vector expansion: the reference checked once for each combination
// of its vector subscripts' elements, on a copy whose vector entries are
// single subscripts.
void expand_vectors(const std::uint8_t *request, const Entity &e, const Area &area)
{
    const std::uint32_t rank = e.rank();
    const std::uint32_t head = e.area_at();
    const std::uint32_t words = ck::section_entry_words * rank + 2;
    auto *copy = static_cast<std::uint8_t *>(get_storage(static_cast<std::int32_t>(head + 4 * words)));
    if (!copy)
        return;
    std::memcpy(copy, e.d, head);
    auto *fresh = copy + head;
    const std::uint32_t w = ck::vector_entry_words;
    std::uint32_t vectors[30];
    std::uint32_t count = 0;
    for (std::uint32_t k = 0; k < rank; ++k) {
        for (std::uint32_t i = 0; i < ck::section_entry_words; ++i) {
            const std::int32_t v = area.at(w * k + i);
            std::memcpy(fresh + 4 * (ck::section_entry_words * k + i), &v, 4);
        }
        if (area.at(w * k) == ck::entry_vector && count < 30) {
            const std::int32_t single = ck::entry_single;
            std::memcpy(fresh + 4 * (ck::section_entry_words * k), &single, 4);
            vectors[count++] = k;
        }
    }
    for (std::uint32_t i = 0; i < 2; ++i) {
        const std::int32_t v = area.at(w * rank + i);
        std::memcpy(fresh + 4 * (ck::section_entry_words * rank + i), &v, 4);
    }
    std::uint8_t one[ck::request_head_bytes];
    std::memcpy(one, request, sizeof one);
    one[ck::at_mode] = 0;
    const std::uint8_t *copied = copy;
    std::memcpy(one + ck::at_descriptor, &copied, sizeof copied);
    std::int32_t positions[30] = {};
    bool empty = false;
    for (std::uint32_t i = 0; i < count; ++i)
        empty = empty || area.at(w * vectors[i] + 3) <= 0;
    while (!empty) {
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t at = w * vectors[i];
            const std::uint8_t *elements = pointer(area.p, 4 * (at + 4));
            const std::int32_t v = vector_element(elements, area.at(at + 1), static_cast<std::uint32_t>(positions[i]));
            std::memcpy(fresh + 4 * (ck::section_entry_words * vectors[i] + 1), &v, 4);
        }
        // A substring out of range is reported with the first combination
        // only: the others are checked without it.
        if (subscript_check(one) && one[ck::at_form] == ck::form_section_substring) {
            const std::int32_t start = area.at(w * rank), end = area.at(w * rank + 1), length = e.characters();
            if (start < 1 || start > length || end > length)
                one[ck::at_form] = ck::form_section;
        }
        std::uint32_t i = 0;
        for (; i < count; ++i) {
            if (++positions[i] < area.at(w * vectors[i] + 3))
                break;
            positions[i] = 0;
        }
        if (i == count)
            break;
    }
    free_storage(copy);
}

// The descriptor that holds the actual's usable size for a dummy sized by
// its actual: its own when marked, else the current entry's descriptor of
// the same dummy (same storage and name) when that one is marked; null
// when no usable size is known.
const std::uint8_t *usable_size_holder(const std::uint8_t *d, const Entity &e)
{
    if (e.flags_b() & ck::b_usable_size)
        return d;
    const std::uint8_t *list = entry_dummies();
    if (!list || e.address() == 0)
        return nullptr;
    const std::uint8_t *descriptors = pointer(list, ck::at_argument_descriptors);
    if (!descriptors)
        return nullptr;
    const char *name;
    std::size_t length;
    name_of(e.name(), &name, &length);
    const std::uint32_t count = read_at<std::uint16_t>(list, ck::at_argument_count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t *v = pointer(descriptors, 4 * (ck::argument_descriptors_first + i));
        if (!v || v == d)
            continue;
        const Entity ve{v};
        if (!(ve.flags_b() & ck::b_usable_size) || ve.address() != e.address() || ve.rank() != e.rank())
            continue;
        const char *other;
        std::size_t other_length;
        name_of(ve.name(), &other, &other_length);
        if (other_length == length && std::memcmp(other, name, length) == 0)
            return v;
    }
    return nullptr;
}

} // namespace

std::int32_t subscript_check(const std::uint8_t *request)
{
    const std::uint8_t *d = pointer(request, ck::at_descriptor);
    if (!d)
        return 0;
    const Entity e{d};
    if ((e.flags_c() & ck::c_assumed_shape) || (e.is_component() && (e.flags_a() & ent::attr_allocatable)))
        return 0;
    const std::uint8_t form = request[ck::at_form];
    const Area area{d + e.area_at()};
    if (form == ck::form_substring) {
        const std::int32_t start = area.at(0), end = area.at(1), length = e.characters();
        if (end < start || (start >= 1 && start <= length && end <= length))
            return 0;
        report_reference(320, request, e, Dimensions{}, area, 0);
        return 1;
    }
    if (form < ck::form_element || form > ck::form_section_substring)
        return 0;
    Dimensions dims;
    if (!dimensions_of(e, dims))
        return 0;
    const std::int32_t declared = dims.size < 0 ? 0 : dims.size;
    const std::uint32_t rank = e.rank();
    const bool substring = form == ck::form_element_substring || form == ck::form_section_substring;
    const std::uint32_t s = substring_at(request, form, rank);
    if (substring && area.at(s + 1) < area.at(s))
        return 1;
    const bool empty_array = zero_size(e, dims);
    if (!is_section(form) && empty_array) {
        report_reference(1566, request, e, dims, area, declared);
        return 1;
    }
    const std::uint32_t w = entry_words(request);
    if (is_section(form)) {
        for (std::uint32_t k = 0; k < rank; ++k) {
            const std::uint32_t at = w * k;
            const std::int32_t kind = area.at(at);
            if (kind == ck::entry_vector && w == ck::vector_entry_words) {
                expand_vectors(request, e, area);
                return 0;
            }
            const std::int32_t l = area.at(at + 1), u = area.at(at + 2), stride = area.at(at + 3);
            if (kind == ck::entry_triplet && ((stride > 0 && u < l) || (stride < 0 && l < u)))
                return 1;
        }
        if (empty_array) {
            report_reference(1566, request, e, dims, area, declared);
            return 1;
        }
    }
    bool reported = false, exceeded = false, overflow_reported = false;
    auto report_once = [&] {
        if (!reported)
            report_reference(320, request, e, dims, area, 0);
        reported = true;
    };
    auto out_of_range = [&](std::uint32_t k) {
        if (k + 1 == rank)
            exceeded = true;
        else
            report_once();
    };
    Sums sums;
    auto add_offsets = [&](std::uint32_t k, std::int64_t low, std::int64_t high) {
        std::int64_t low_offset = 0, high_offset = 0;
        if (!dimension_offset(dims, k, low, &low_offset) || !dimension_offset(dims, k, high, &high_offset))
            sums.overflow = true;
        else
            sums.add(low_offset, high_offset);
    };
    // A single subscript v in dimension k.
    auto single = [&](std::uint32_t k, std::int64_t v) {
        if (v < dims.lower(k))
            report_once();
        else if (v > dims.upper(k))
            out_of_range(k);
        add_offsets(k, v, v);
    };
    if (substring) {
        const std::int32_t start = area.at(s), end = area.at(s + 1), length = e.characters();
        if (start < 1 || start > length || end > length)
            report_once();
        const std::int64_t last = (static_cast<std::int64_t>(end) - 1) * (e.type() == ck::type_national ? 2 : 1);
        sums.add(last, last);
    }
    if (!is_section(form)) {
        for (std::uint32_t k = 0; k < rank; ++k) {
            const std::int64_t v = area.at(k);
            if (!fits(v - dims.lower(k))) {
                report_once();
                return 1;
            }
            single(k, v);
        }
    } else {
        for (std::uint32_t k = 0; k < rank; ++k) {
            const std::uint32_t at = w * k;
            const std::int64_t l = area.at(at + 1), u = area.at(at + 2), stride = area.at(at + 3);
            if (area.at(at) == ck::entry_single) {
                single(k, l);
                continue;
            }
            if (stride == 0) {
                report_once();
                continue;
            }
            if (!fits(l + stride) && !overflow_reported) {
                report_reference(1565, request, e, dims, area, 0);
                overflow_reported = true;
            }
            // The last value the triplet takes.
            const std::int64_t last = l + (u - l) / stride * stride;
            const std::int64_t smaller = stride > 0 ? l : last, larger = stride > 0 ? last : l;
            if (smaller < dims.lower(k))
                report_once();
            else if (larger > dims.upper(k))
                out_of_range(k);
            add_offsets(k, smaller, larger);
        }
    }
    if (e.flags_b() & (ck::b_actual_extent | ck::b_assumed_size)) {
        // Elements of length zero take no storage: none lies beyond the actual's.
        const std::uint8_t *holder = in_checked_entry() && e.length() != 0 ? usable_size_holder(d, e) : nullptr;
        if (holder && (sums.overflow || sums.high >= word(holder, Entity{holder}.size_at()) || sums.low < 0)) {
            report_beyond_actual(request, e, area);
            reported = true;
        }
    } else if (exceeded || sums.overflow) {
        report_once();
    }
    return reported || overflow_reported ? 1 : 0;
}


void shape_check(const std::uint8_t *request)
{
    CheckState &s = state();
    if (!s.shapes)
        return;
    const std::int32_t rank = word(request, ck::at_shape_rank);
    if (rank < 0 || rank > 30)
        return;
    // The record at the request's position, made along the group as needed.
    ShapeRecord *r = s.shapes;
    for (std::int32_t p = word(request, ck::at_shape_position); p > 1; --p) {
        if (!r->group) {
            auto *made = static_cast<ShapeRecord *>(get_storage(sizeof(ShapeRecord)));
            if (!made)
                return;
            std::memset(made, 0, sizeof *made);
            r->group = made;
        }
        r = r->group;
    }
    const std::uint8_t *extents = pointer(request, ck::at_shape_extents);
    auto extent = [&](std::int32_t k) {
        const std::uint8_t *p = extents ? pointer(extents, 4 * static_cast<std::uint32_t>(k)) : nullptr;
        const std::int32_t v = p ? word(p, 0) : 0;
        return v < 0 ? 0 : v;
    };
    const std::uint8_t *name = pointer(request, ck::at_shape_name);
    if (request[ck::at_mode] == 0) {
        r->rank = static_cast<std::uint16_t>(rank);
        r->name_length = name ? name[ent::at_name_length] : 0;
        if (name)
            std::memcpy(r->name, name + ent::at_name_text, r->name_length);
        for (std::int32_t k = 0; k < rank; ++k)
            r->extents[k] = extent(k);
        return;
    }
    bool conform = r->rank == rank;
    for (std::int32_t k = 0; conform && k < rank; ++k)
        conform = r->extents[k] == extent(k);
    if (conform)
        return;
    ErrorInsert inserts[2] = {
        r->name_length ? ErrorInsert{r->name, insert_text, r->name_length} : ErrorInsert{"no name", insert_text, 7},
        name ? ErrorInsert{name + ent::at_name_text, insert_text, name[ent::at_name_length]}
             : ErrorInsert{"no name", insert_text, 7}};
    report(329, request, inserts, 2);
}

} // namespace rzv::checks
