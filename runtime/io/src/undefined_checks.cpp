// The undefined-value checks of rzv_debg: the fill of a unit's local
// variables with the undefined byte at its entry, and the test that a
// referenced value does not still hold it, with the reference spelled out
// in the message.
#include "checks.h"
#include "rzv/parallel.h"

namespace rzv::checks {

namespace {

constexpr std::int64_t most_elements = 0x7fffffff;

// Whether every byte examined is the undefined byte.
bool undefined_bytes(const std::uint8_t *p, std::int64_t n)
{
    if (!p || n <= 0)
        return false;
    for (std::int64_t i = 0; i < n; ++i)
        if (p[i] != ck::undefined_byte)
            return false;
    return true;
}

// The storage of a non-component entity, or 0 (not allocated).
std::uintptr_t storage_of(const Entity &e)
{
    if (!e.described_by_array_descriptor())
        return e.address();
    const auto *a = reinterpret_cast<const std::uint8_t *>(e.address());
    return allocated_base(a);
}

// The bytes of one element the check examines.
std::int64_t examined(const Entity &e)
{
    std::int64_t n = e.length();
    return (e.flags_a() & ent::attr_half_elements) ? n / 2 : n;
}

// Whether an element of a derived type holds an undefined non-derived
// component (derived components are searched in turn).
bool undefined_component(const Entity &type, std::uintptr_t object, int depth)
{
    if (depth > 32)
        return false;
    for (std::uint32_t k = 0; k < type.components(); ++k) {
        const std::uint8_t *c = type.component(k);
        if (!c)
            continue;
        Entity ce{c};
        if (ce.described_by_array_descriptor() || (ce.flags_c() & ck::c_assumed_shape))
            continue;
        const std::uintptr_t at = object + ce.address();
        std::int64_t elements = 1;
        if (ce.array()) {
            const std::int32_t size = word(c, ce.size_at());
            elements = ce.length() > 0 ? size / ce.length() : 0;
        }
        for (std::int64_t i = 0; i < elements; ++i) {
            const std::uintptr_t element = at + static_cast<std::uintptr_t>(i * ce.length());
            if (ce.derived() ? undefined_component(ce, element, depth + 1)
                             : undefined_bytes(reinterpret_cast<const std::uint8_t *>(element), examined(ce)))
                return true;
        }
    }
    return false;
}

// Whether the element at p holds an undefined value.
bool undefined_element(const Entity &e, std::uintptr_t p)
{
    if (e.derived())
        return undefined_component(e, p, 0);
    return undefined_bytes(reinterpret_cast<const std::uint8_t *>(p), examined(e));
}

// Visits the section's elements in column-major order (each at its
// address plus offset) until visit answers true; true then.
template <typename Visit>
bool each_section_element(const Entity &e, const Dimensions &dims, const std::uint8_t *area, std::uintptr_t base,
                          std::int64_t offset0, Visit visit)
{
    const std::uint32_t rank = e.rank();
    if (rank > 30)
        return false;
    std::int64_t first[30], step[30], count[30], at[30];
    for (std::uint32_t k = 0; k < rank; ++k) {
        const std::uint32_t w = ck::section_entry_words * k;
        const std::int32_t kind = word(area, 4 * w);
        const std::int64_t l = word(area, 4 * (w + 1)), u = word(area, 4 * (w + 2)), s = word(area, 4 * (w + 3));
        if (kind == ck::entry_single) {
            first[k] = l;
            step[k] = 1;
            count[k] = 1;
        } else if (kind == ck::entry_triplet && s != 0) {
            first[k] = l;
            step[k] = s;
            count[k] = (u - l) / s + 1;
            if (count[k] <= 0)
                return false;
        } else {
            return false;
        }
        at[k] = 0;
    }
    for (;;) {
        std::int64_t offset = offset0;
        for (std::uint32_t k = 0; k < rank; ++k)
            offset += (first[k] + at[k] * step[k] - dims.lower(k)) * dims.multiplier(k);
        if (visit(base + static_cast<std::uintptr_t>(offset)))
            return true;
        std::uint32_t k = 0;
        for (; k < rank; ++k) {
            if (++at[k] < count[k])
                break;
            at[k] = 0;
        }
        if (k == rank)
            return false;
    }
}

// The section's elements, each tested until one is undefined.
bool undefined_section(const Entity &e, const Dimensions &dims, const std::uint8_t *area, std::uintptr_t base,
                       std::int64_t substring_offset, std::int64_t substring_bytes)
{
    return each_section_element(e, dims, area, base, substring_offset, [&](std::uintptr_t p) {
        return substring_bytes >= 0 ? undefined_bytes(reinterpret_cast<const std::uint8_t *>(p), substring_bytes)
                                    : undefined_element(e, p);
    });
}

// The substring of a reference in bytes from its element's start: false
// when it selects nothing.
bool substring_bytes(const Entity &e, const std::uint8_t *area, std::uint8_t form, std::int64_t *offset,
                     std::int64_t *bytes)
{
    const std::uint32_t s = substring_word(form, ck::section_entry_words, e.rank());
    std::int64_t start = word(area, 4 * s), end = word(area, 4 * (s + 1));
    const std::int64_t length = e.characters();
    if (start < 1 || start > length || end < start)
        return false;
    if (end > length)
        end = length;
    const std::int64_t width = e.type() == ck::type_national ? 2 : 1;
    *offset = (start - 1) * width;
    *bytes = (end - start + 1) * width;
    return true;
}

// Tests one reference to an entity whose storage starts at base; true for
// a finding.
bool undefined_reference(const Entity &e, std::uint8_t form, std::uintptr_t base)
{
    if ((e.flags_c() & ck::c_assumed_shape) || base == 0 || e.length() == 0)
        return false;
    const std::uint8_t *area = e.d + e.area_at();
    if (form == ck::form_scalar)
        return undefined_element(e, base);
    if (form == ck::form_substring) {
        std::int64_t offset = 0, bytes = 0;
        return substring_bytes(e, area, form, &offset, &bytes) &&
               undefined_bytes(reinterpret_cast<const std::uint8_t *>(base + offset), bytes);
    }
    Dimensions dims;
    if (!dimensions_of(e, dims) || zero_size(e, dims))
        return false;
    if (form == ck::form_array) {
        const std::int64_t elements = dims.count >= 0 ? dims.count
                                      : e.length() > 0 ? dims.size / e.length()
                                                       : 0;
        for (std::int64_t i = 0; i < elements && i < most_elements; ++i)
            if (undefined_element(e, base + static_cast<std::uintptr_t>(i * e.length())))
                return true;
        return false;
    }
    if (form == ck::form_element || form == ck::form_element_substring) {
        std::int64_t offset = 0;
        for (std::uint32_t k = 0; k < e.rank(); ++k)
            offset += (static_cast<std::int64_t>(word(area, 4 * k)) - dims.lower(k)) * dims.multiplier(k);
        if (offset < 0 || (dims.size > 0 && offset >= dims.size))
            return false;
        if (form == ck::form_element)
            return undefined_element(e, base + static_cast<std::uintptr_t>(offset));
        std::int64_t start = 0, bytes = 0;
        return substring_bytes(e, area, form, &start, &bytes) &&
               undefined_bytes(reinterpret_cast<const std::uint8_t *>(base + offset + start), bytes);
    }
    if (form == ck::form_section)
        return undefined_section(e, dims, area, base, 0, -1);
    if (form == ck::form_section_substring) {
        std::int64_t start = 0, bytes = 0;
        return substring_bytes(e, area, form, &start, &bytes) && undefined_section(e, dims, area, base, start, bytes);
    }
    return false;
}

// The reference spelled out: the name, then its subscripts and substring.
void spell(Text &t, const Entity &e, std::uint8_t form)
{
    const char *name;
    std::size_t length;
    name_of(e.name(), &name, &length);
    t.put(name, length);
    const std::uint8_t *area = e.d + e.area_at();
    if (form == ck::form_element || form == ck::form_section || form == ck::form_element_substring ||
        form == ck::form_section_substring) {
        t.put('(');
        subscripts_text(t, form, ck::section_entry_words, e, area);
        t.put(')');
    }
    if (form == ck::form_substring || form == ck::form_element_substring || form == ck::form_section_substring) {
        t.put('(');
        substring_text(t, form, ck::section_entry_words, e, area);
        t.put(')');
    }
}

void report_undefined(const std::uint8_t *request, Text &t)
{
    ErrorInsert insert{t.data(), insert_text, static_cast<std::uint16_t>(t.finish())};
    report(323, request, &insert, 1);
}

// The outcome of a path walk from one element on.
enum class Walked { clean, undefined, reported };

// Walks a component path from element i at the storage the walk has
// reached (at): an array or section before the last element visits each
// of its elements in column-major order (an empty one ends the walk
// without a finding).
Walked walk_path(const std::uint8_t *request, std::int32_t i, std::int32_t count, std::uintptr_t at)
{
    const std::uint8_t *element = pointer(request, ck::at_path + 4 * static_cast<std::uint32_t>(i));
    const std::uint8_t *d = pointer(element, ck::at_element_descriptor);
    const Entity e{d};
    const std::uint8_t form = element[ck::at_element_form];
    std::uintptr_t base = e.is_component() ? at + e.address() : e.address();
    if (e.described_by_array_descriptor()) {
        const auto *a = reinterpret_cast<const std::uint8_t *>(base);
        base = allocated_base(a);
        // A disassociated pointer is the association check's finding.
        if (!base && !(e.flags_a() & ent::attr_allocatable))
            return Walked::reported;
        if (!base) {
            report_unallocated(request, d, a, i + 1 < count || reads_through_base(form));
            return Walked::reported;
        }
    }
    if (i + 1 == count)
        return undefined_reference(e, form, base) ? Walked::undefined : Walked::clean;
    if (form == ck::form_scalar)
        return walk_path(request, i + 1, count, base);
    Dimensions dims;
    if (!dimensions_of(e, dims))
        return Walked::clean;
    const std::uint8_t *area = d + e.area_at();
    if (form == ck::form_element) {
        std::int64_t offset = 0;
        for (std::uint32_t k = 0; k < e.rank(); ++k)
            offset += (static_cast<std::int64_t>(word(area, 4 * k)) - dims.lower(k)) * dims.multiplier(k);
        return walk_path(request, i + 1, count, base + static_cast<std::uintptr_t>(offset));
    }
    if (zero_size(e, dims))
        return Walked::clean;
    Walked outcome = Walked::clean;
    auto visit = [&](std::uintptr_t p) {
        outcome = walk_path(request, i + 1, count, p);
        return outcome != Walked::clean;
    };
    if (form == ck::form_array) {
        const std::int64_t elements = dims.count >= 0 ? dims.count
                                      : e.length() > 0 ? dims.size / e.length()
                                                       : 0;
        for (std::int64_t k = 0; k < elements && k < most_elements; ++k)
            if (visit(base + static_cast<std::uintptr_t>(k * e.length())))
                break;
    } else if (form == ck::form_section) {
        each_section_element(e, dims, area, base, 0, visit);
    }
    return outcome;
}

// A component path: walked from its first element, with the elements
// spelled out; one report for the reference.
void undefined_path(const std::uint8_t *request)
{
    const std::int32_t count = word(request, ck::at_path_count);
    CheckState &s = state();
    Text t(s.reference, sizeof s.reference);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t *element = pointer(request, ck::at_path + 4 * static_cast<std::uint32_t>(i));
        const std::uint8_t *d = element ? pointer(element, ck::at_element_descriptor) : nullptr;
        if (!d)
            return;
        const Entity e{d};
        if (i == 0 && (e.flags_d() & ck::d_optional))
            return;
        if (i > 0)
            t.put((e.flags_d() & ck::d_derived_type) ? '%' : '.');
        spell(t, e, element[ck::at_element_form]);
    }
    if (count > 0 && walk_path(request, 0, count, 0) == Walked::undefined)
        report_undefined(request, t);
}

// Fills the components of count elements of a derived type from at:
// components reached through array descriptors keep their descriptors.
void fill_components(const Entity &type, std::uintptr_t at, std::int64_t count, std::uint8_t fill, int depth)
{
    if (depth > 32)
        return;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::uintptr_t element = at + static_cast<std::uintptr_t>(i * type.length());
        for (std::uint32_t k = 0; k < type.components(); ++k) {
            const std::uint8_t *c = type.component(k);
            if (!c)
                continue;
            const Entity ce{c};
            if (ce.described_by_array_descriptor() || (ce.flags_c() & ck::c_not_filled))
                continue;
            std::int64_t elements = 1;
            if (ce.array()) {
                Dimensions dims;
                if (!dimensions_of(ce, dims) || zero_size(ce, dims) || ce.length() <= 0)
                    continue;
                elements = dims.size / ce.length();
            }
            const std::uintptr_t p = element + ce.address();
            if (ce.derived())
                fill_components(ce, p, elements, fill, depth + 1);
            else if (elements * ce.length() > 0)
                std::memset(reinterpret_cast<void *>(p), fill, static_cast<std::size_t>(elements * ce.length()));
        }
    }
}

// Whether the multipliers step one element length after another.
bool contiguous(const Entity &e, const Dimensions &dims)
{
    std::int64_t expected = e.length();
    for (std::uint32_t k = 0; k < e.rank(); ++k) {
        if (dims.multiplier(k) != expected)
            return false;
        expected *= static_cast<std::int64_t>(dims.upper(k)) - dims.lower(k) + 1;
    }
    return true;
}

// Fills each element of an array at its multipliers' offsets from at.
void fill_by_strides(const Entity &e, const Dimensions &dims, std::uintptr_t at, std::uint8_t fill)
{
    const std::uint32_t rank = e.rank();
    if (rank == 0 || rank > 30 || e.length() <= 0)
        return;
    std::int64_t index[30] = {};
    for (;;) {
        std::int64_t offset = 0;
        for (std::uint32_t k = 0; k < rank; ++k)
            offset += index[k] * dims.multiplier(k);
        const std::uintptr_t p = at + static_cast<std::uintptr_t>(offset);
        if (e.derived())
            fill_components(e, p, 1, fill, 0);
        else
            std::memset(reinterpret_cast<void *>(p), fill, static_cast<std::size_t>(e.length()));
        std::uint32_t k = 0;
        for (; k < rank; ++k) {
            if (++index[k] <= static_cast<std::int64_t>(dims.upper(k)) - dims.lower(k))
                break;
            index[k] = 0;
        }
        if (k == rank)
            return;
    }
}

// Fills one entity with the fill byte, a derived type component by
// component.
void fill_entity(const Entity &e, std::uint8_t fill)
{
    if (e.flags_c() & ck::c_not_filled)
        return;
    const std::uintptr_t at = storage_of(e);
    if (!at)
        return;
    std::int64_t bytes = e.length();
    if (e.array()) {
        Dimensions dims;
        if (!dimensions_of(e, dims) || zero_size(e, dims))
            return;
        if ((e.flags_c() & ck::c_fill_by_strides) && !contiguous(e, dims)) {
            fill_by_strides(e, dims, at, fill);
            const_cast<std::uint8_t *>(e.d)[ck::at_flags_b] = static_cast<std::uint8_t>(e.flags_b() & ~ck::b_reported);
            return;
        }
        bytes = dims.size;
    }
    if (bytes <= 0)
        return;
    if (e.derived())
        fill_components(e, at, e.length() > 0 ? bytes / e.length() : 0, fill, 0);
    else
        std::memset(reinterpret_cast<void *>(at), fill, static_cast<std::size_t>(bytes));
    // Its next undefined value is reported again.
    const_cast<std::uint8_t *>(e.d)[ck::at_flags_b] = static_cast<std::uint8_t>(e.flags_b() & ~ck::b_reported);
}

} // namespace

void undefined_check(const std::uint8_t *request)
{
    if (request[ck::at_form] == ck::form_path) {
        undefined_path(request);
        return;
    }
    const std::uint8_t *d = pointer(request, ck::at_descriptor);
    if (!d)
        return;
    const Entity e{d};
    if (e.flags_d() & ck::d_optional && e.address() == 0)
        return;
    std::uintptr_t base = e.address();
    if (e.described_by_array_descriptor()) {
        const auto *a = reinterpret_cast<const std::uint8_t *>(e.address());
        base = allocated_base(a);
        // A disassociated pointer is the association check's finding (1572).
        if (!base && !(e.flags_a() & ent::attr_allocatable))
            return;
        if (!base) {
            report_unallocated(request, d, a, reads_through_base(request[ck::at_form]));
            return;
        }
        if (word(a, 4 * rs::word_byte_size) == 0)
            return;
    }
    const std::uint8_t form = request[ck::at_form];
    if (!undefined_reference(e, form, base))
        return;
    if (form == ck::form_scalar) {
        if (e.flags_b() & ck::b_reported)
            return;
        const_cast<std::uint8_t *>(d)[ck::at_flags_b] = static_cast<std::uint8_t>(e.flags_b() | ck::b_reported);
    }
    CheckState &s = state();
    Text t(s.reference, sizeof s.reference);
    spell(t, e, form);
    report_undefined(request, t);
}

namespace {

// The storages the lists of shared storage have filled (the storage of
// each list's first entry); past the table's end nothing more is filled.
struct SharedStorages {
    std::uintptr_t at[256];
    std::uint32_t count;
};
SharedStorages shared_storages;

// Whether the shared storage at `at` is still to be filled: noted as filled.
bool first_fill_of(std::uintptr_t at)
{
    parallel::TeamLock lock;
    SharedStorages &s = shared_storages;
    for (std::uint32_t i = 0; i < s.count; ++i)
        if (s.at[i] == at)
            return false;
    if (s.count == sizeof s.at / sizeof s.at[0])
        return false;
    s.at[s.count++] = at;
    return true;
}

} // namespace

void fill_locals(const std::uint8_t *request)
{
    auto *list = const_cast<std::uint8_t *>(pointer(request, ck::at_line));
    if (!list)
        return;
    std::uint8_t &flags = list[ck::at_list_flags];
    if ((flags & ck::list_filled) && !(flags & ck::list_every_entry))
        return;
    if ((flags & ck::list_dummies) && rzv_pnum() > 1)
        return;
    const std::uint32_t count = read_at<std::uint16_t>(list, ck::at_list_count);
    if (flags & ck::list_shared_storage) {
        flags = static_cast<std::uint8_t>(flags | ck::list_filled);
        const std::uint8_t *first = count ? pointer(list, ck::at_list_entries) : nullptr;
        if (!first || !first_fill_of(storage_of(Entity{first})))
            return;
    }
    for (std::uint32_t i = 0; i < count; ++i)
        if (const std::uint8_t *d = pointer(list, ck::at_list_entries + 4 * i))
            fill_entity(Entity{d}, request[ck::at_position]);
    flags = static_cast<std::uint8_t>(flags | ck::list_filled);
}

} // namespace rzv::checks
