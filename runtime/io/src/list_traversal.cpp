// I/O-list traversal: array items (implied-DO nests and array sections
// over one or more element groups, directly addressed or through
// subscript descriptors) and derived-type items become scalar descriptors
// handed to the work area's element routine.
#include "runtime.h"
#include "unit.h"

#include <cstring>

using namespace rzv;

namespace {

constexpr std::uint32_t derived_head_bytes = ioctl::item_bytes(ioctl::derived_entries);

std::int32_t word(const std::uint8_t *p, int index)
{
    std::int32_t v;
    std::memcpy(&v, p + 4 * index, 4);
    return v;
}

std::uint8_t *pointer_word(const std::uint8_t *p, int index)
{
    std::uint8_t *v;
    std::memcpy(&v, p + 4 * index, sizeof v);
    return v;
}

void put_word(std::uint8_t *p, int index, std::int32_t v)
{
    std::memcpy(p + 4 * index, &v, 4);
}

void put_pointer(std::uint8_t *p, int index, const void *v)
{
    std::memcpy(p + 4 * index, &v, sizeof v);
}

// The result of an item's traversal: the address after it, or 1 when it
// ended the batch or the list.
std::uint8_t *after(std::uint8_t *item, std::uint8_t *next)
{
    if (item[0] & item_list_end)
        rzv_ifca->list_done = 4;
    if (item[0] & (item_batch_end | item_list_end))
        return reinterpret_cast<std::uint8_t *>(1);
    return next;
}

// One dimension of a group addressed through a subscript block: a single
// subscript (its dimension's count is 1) times the dimension's stride, or
// an index value times the multiplier.
std::int32_t subscript_offset(const std::uint8_t *desc, std::int32_t counter)
{
    if (desc[0] == ioctl::subscript_single)
        return (read_at<std::int32_t>(desc, ioctl::at_subscript_value) + counter) *
               read_at<std::int32_t>(desc, ioctl::at_subscript_stride);
    std::int32_t multiplier = read_at<std::int32_t>(desc, ioctl::at_section_multiplier);
    const std::uint8_t *index = read_at<const std::uint8_t *>(desc, ioctl::at_section_index) +
                                counter * read_at<std::int32_t>(desc, ioctl::at_section_index_stride);
    std::int32_t value;
    switch (desc[ioctl::at_subscript_type]) {
    case type_int1:
        value = static_cast<std::int8_t>(index[0]);
        break;
    case type_int2: {
        std::int16_t v;
        std::memcpy(&v, index, 2);
        value = v;
        break;
    }
    default:
        std::memcpy(&value, index, 4);
        break;
    }
    return value * multiplier;
}

// The size of a derived-type head with its components.
const std::uint8_t *skip_derived(const std::uint8_t *head)
{
    std::int32_t components = read_at<std::int32_t>(head, ioctl::at_derived_components);
    const std::uint8_t *p = head + derived_head_bytes;
    for (std::int32_t i = 0; i < components; ++i)
        p = p[1] == type_derived ? skip_derived(p) : p + item_size(p);
    return p;
}

// Descriptors a derived-type head expands to.
std::int32_t count_derived(const std::uint8_t *head)
{
    std::int32_t reps = (head[2] & item_counted) ? read_at<std::int32_t>(head, ioctl::at_derived_count) : 1;
    if (reps < 1)
        return 0;
    std::int32_t components = read_at<std::int32_t>(head, ioctl::at_derived_components);
    const std::uint8_t *p = head + derived_head_bytes;
    std::int32_t total = 0;
    for (std::int32_t i = 0; i < components; ++i) {
        if (p[1] == type_derived) {
            total += count_derived(p);
            p = skip_derived(p);
        } else {
            ++total;
            p += item_size(p);
        }
    }
    return total * reps;
}

// Fills the descriptors of a head whose value starts at base; the next
// free descriptor.
std::uint8_t *fill_derived(const std::uint8_t *head, std::uint8_t *base, std::uint8_t *out)
{
    std::int32_t reps = (head[2] & item_counted) ? read_at<std::int32_t>(head, ioctl::at_derived_count) : 1;
    std::int32_t size = read_at<std::int32_t>(head, ioctl::at_item_length);
    std::int32_t components = read_at<std::int32_t>(head, ioctl::at_derived_components);
    for (std::int32_t r = 0; r < reps; ++r) {
        std::uint8_t *value = base + r * size;
        const std::uint8_t *p = head + derived_head_bytes;
        for (std::int32_t i = 0; i < components; ++i) {
            if (p[1] == type_derived) {
                out = fill_derived(p, value + read_at<std::int32_t>(p, ioctl::at_component_offset), out);
                p = skip_derived(p);
                continue;
            }
            std::memset(out, 0, 16);
            std::memcpy(out, p, 4);
            out[0] &= 0x03;
            out[2] = static_cast<std::uint8_t>(p[2] | item_counted);
            put_word(out, 1, word(p, 1));
            put_pointer(out, 2, value + read_at<std::int32_t>(p, ioctl::at_component_offset));
            put_word(out, 3, item_count(p));
            out += 16;
            p += item_size(p);
        }
    }
    return out;
}

// Expands one derived value (a head at base) and calls the element
// routine once with the list; false when the routine failed.
bool transfer_derived(const std::uint8_t *head, std::uint8_t *base, std::uint8_t *extra, int extra_count)
{
    std::int32_t n = count_derived(head);
    if (n == 0 && extra_count == 0)
        return true;
    auto *list = static_cast<std::uint8_t *>(get_storage(16 * (n + extra_count)));
    if (!list)
        return false;
    std::uint8_t *end = fill_derived(head, base, list);
    if (extra_count) {
        std::memcpy(end, extra, static_cast<std::size_t>(16 * extra_count));
        end += 16 * extra_count;
    }
    end[-16] |= item_batch_end;
    std::uint8_t *r = rzv_ifca->element_routine(list);
    free_storage(list);
    return r != nullptr;
}

} // namespace

namespace rzv {

// The address after a derived-type item and its component descriptors.
std::uint8_t *derived_item_end(std::uint8_t *head)
{
    return const_cast<std::uint8_t *>(skip_derived(head));
}

} // namespace rzv

extern "C" {

RZV_CDECL std::uint8_t *rzv_isdp(std::uint8_t *item)
{
    std::uint8_t *next = const_cast<std::uint8_t *>(skip_derived(item));
    if (!transfer_derived(item, pointer_word(item, 2), nullptr, 0))
        return nullptr;
    return after(item, next);
}

RZV_CDECL std::uint8_t *rzv_irpp(std::uint8_t *item)
{
    FormatWorkArea &a = *rzv_ifca;
    int n = item[ioctl::at_array_levels], m = item[ioctl::at_array_groups];
    std::uint8_t *groups = item + ioctl::at_array_counts + 4 * n;
    int group_words = n + 3;
    std::uint8_t *next = item + 4 * (1 + n + m * group_words);
    if (n < 1 || n > max_dims || m < 1 || m > max_groups) {
        not_supported();
        return nullptr;
    }
    bool derived = false;
    for (int g = 0; g < m; ++g)
        if (groups[4 * g * group_words + 1] == type_derived)
            derived = true;
    if (derived) {
        // The heads of derived-type groups follow the groups.
        if (a.unit && a.unit->cur_form != form_formatted) {
            not_supported();
            return nullptr;
        }
    }
    std::int32_t counts[max_dims];
    std::int64_t total = 1;
    for (int d = 0; d < n; ++d) {
        counts[d] = word(item, 1 + d);
        if (counts[d] < 1)
            return after(item, next);
        total *= counts[d];
    }
    const std::uint8_t *heads[max_groups] = {};
    const std::uint8_t *hp = next;
    for (int g = 0; g < m; ++g)
        if (groups[4 * g * group_words + 1] == type_derived) {
            heads[g] = hp;
            hp = skip_derived(hp);
        }
    if (derived)
        next = const_cast<std::uint8_t *>(hp);
    // One directly addressed contiguous group: one run.
    if (m == 1 && groups[0] != ioctl::group_subscripted && !derived && total <= 0x7fffffff) {
        std::int32_t length = word(groups, 1);
        bool contiguous = true;
        std::int64_t expect = length;
        for (int d = 0; d < n; ++d) {
            if (word(groups, 3 + d) != expect - (d == 0 ? 0 : 0))
                contiguous = false;
            expect = length;
        }
        if (contiguous) {
            std::uint8_t *run = a.run_item;
            std::memset(run, 0, 16);
            run[0] = item_batch_end;
            run[1] = groups[1];
            run[2] = static_cast<std::uint8_t>(groups[2] | item_counted);
            run[3] = groups[3];
            put_word(run, 1, length);
            put_pointer(run, 2, pointer_word(groups, 2));
            put_word(run, 3, static_cast<std::int32_t>(total));
            if (!a.element_routine(run))
                return nullptr;
            return after(item, next);
        }
    }
    // General case: one element of every group per call.
    std::uint8_t *base[max_groups];
    std::int32_t counter[max_dims] = {};
    int plain = 0;
    for (int g = 0; g < m; ++g) {
        const std::uint8_t *grp = groups + 4 * g * group_words;
        base[g] = pointer_word(grp, 2);
        if (!heads[g]) {
            std::uint8_t *d = a.group_items[plain++];
            std::memset(d, 0, 12);
            d[1] = grp[1];
            d[2] = static_cast<std::uint8_t>(grp[2] & ~item_counted);
            d[3] = grp[3];
            put_word(d, 1, word(grp, 1));
        }
    }
    for (;;) {
        // Addresses of this combination.
        int k = 0;
        std::uint8_t *addr[max_groups];
        for (int g = 0; g < m; ++g) {
            const std::uint8_t *grp = groups + 4 * g * group_words;
            addr[g] = base[g];
            if (grp[0] == ioctl::group_subscripted)
                for (int d = 0; d < n; ++d)
                    addr[g] += subscript_offset(pointer_word(grp, 3 + d), counter[d]);
            if (!heads[g]) {
                std::uint8_t *d = a.group_items[k++];
                d[0] = 0;
                put_pointer(d, 2, addr[g]);
            }
        }
        if (derived) {
            // Each derived group's value expands in turn; the plain groups
            // come with the last.
            for (int g = 0; g < m; ++g)
                if (heads[g] && !transfer_derived(heads[g], addr[g], nullptr, 0))
                    return nullptr;
            if (plain) {
                a.group_items[plain - 1][0] = item_batch_end;
                if (!a.element_routine(a.group_items[0]))
                    return nullptr;
            }
        } else {
            a.group_items[m - 1][0] = item_batch_end;
            if (!a.element_routine(a.group_items[0]))
                return nullptr;
        }
        int d = 0;
        for (; d < n; ++d) {
            if (++counter[d] < counts[d]) {
                for (int g = 0; g < m; ++g) {
                    const std::uint8_t *grp = groups + 4 * g * group_words;
                    if (grp[0] != ioctl::group_subscripted)
                        base[g] += word(grp, 3 + d);
                }
                break;
            }
            counter[d] = 0;
        }
        if (d == n)
            break;
    }
    return after(item, next);
}

} // extern "C"
