#include "lower/io_items.h"

#include <algorithm>

#include "rzv/io_control.h"

namespace rzq::lower {

namespace ioctl = rzv::ioctl;

namespace {

std::uint8_t word_width(bool addr64) { return addr64 ? io_width::kDouble : io_width::kWord; }
std::uint8_t index_type(bool addr64) { return addr64 ? 4 : 3; }

// Bytes 0-3 of a descriptor (and the 64-bit alignment word).
void head(IoList& l, std::uint8_t b0, std::uint8_t b1, std::uint16_t attributes, bool addr64) {
    l.entries.push_back(io_byte(b0));
    l.entries.push_back(io_byte(b1));
    l.entries.push_back(io_half(attributes));
    if (addr64) l.entries.push_back(io_immediate(io_width::kWord, 0));
}

void head4(IoList& l, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, bool addr64) {
    for (std::uint8_t b : {b0, b1, b2, b3}) l.entries.push_back(io_byte(b));
    if (addr64) l.entries.push_back(io_immediate(io_width::kWord, 0));
}

IoEntry word(const IoAdvance& a, bool addr64) {
    if (a.operand.empty()) return io_immediate(word_width(addr64), a.constant);
    return io_value(a.operand, index_type(addr64));
}

void components(std::vector<IoList>& out, const std::vector<IoComponent>& list, bool addr64) {
    for (const IoComponent& c : list) {
        IoList l;
        const bool derived = !c.components.empty() || c.element.type == 18;
        std::uint16_t attributes = c.element.attributes;
        if (c.has_descriptor) attributes |= ioctl::item_counted;
        head(l, 0, c.element.type, attributes, addr64);
        l.entries.push_back(io_element_length(c.element, addr64));
        l.entries.push_back(io_immediate(word_width(addr64), c.offset));
        if (c.has_descriptor || derived)
            l.entries.push_back(c.has_descriptor ? io_value(c.descriptor, index_type(addr64))
                                                 : io_immediate(word_width(addr64), 0));
        if (derived)
            l.entries.push_back(io_immediate(word_width(addr64), static_cast<std::int64_t>(c.components.size())));
        out.push_back(std::move(l));
        if (derived) components(out, c.components, addr64);
    }
}

}  // namespace

std::uint8_t io_item_flags(const IoItemPlace& place, bool array) {
    if (place.separate) return ioctl::item_separate;
    std::uint8_t f = ioctl::item_always;
    if (array) f |= ioctl::item_array;
    if (place.last) f |= ioctl::item_batch_end;
    if (place.complete) f |= ioctl::item_list_end;
    return f;
}

IoEntry io_element_length(const IoElement& e, bool addr64) {
    if (!e.length.empty()) return io_value(e.length, index_type(addr64));
    const std::int64_t size = (e.attributes & ioctl::item_half) ? 2 * e.size : e.size;
    return io_immediate(word_width(addr64), size);
}

bool is_input_transfer(std::uint8_t s, bool iolength) {
    static constexpr std::uint8_t input[] = {53, 150, 152, 154, 156, 158, 160, 162, 164, 166, 178};
    return iolength || std::find(std::begin(input), std::end(input), s) != std::end(input);
}

std::uint8_t io_item_ref_class(std::uint8_t s, bool num_size_eor) {
    static constexpr std::uint8_t written[] = {53, 150, 152, 154, 156, 158, 160, 162, 168};
    static constexpr std::uint8_t updated[] = {54, 164, 166, 181};
    if (std::find(std::begin(written), std::end(written), s) != std::end(written))
        return num_size_eor ? io_ref::kUpdated : io_ref::kWritten;
    if (std::find(std::begin(updated), std::end(updated), s) != std::end(updated)) return io_ref::kUpdated;
    return io_ref::kRead;
}

IoList io_end_only_list() {
    IoList l;
    head4(l, ioctl::a_end_only, 0, 0, 0, false);
    return l;
}

IoList build_scalar_item(const IoItemPlace& place, const IoElement& e, const std::string& address,
                         std::uint8_t ref_class, const std::string& count, bool addr64) {
    IoList l;
    l.mode = place.separate ? 1 : 2;
    std::uint16_t attributes = e.attributes;
    if (!count.empty()) attributes |= ioctl::item_counted;
    head(l, io_item_flags(place, false), e.type, attributes, addr64);
    l.entries.push_back(io_element_length(e, addr64));
    l.entries.push_back(io_address(address, ref_class));
    if (!count.empty()) l.entries.push_back(io_value(count, index_type(addr64)));
    return l;
}

IoList build_array_item(const IoItemPlace& place, const std::vector<IoAdvance>& counts,
                        const std::vector<IoGroup>& groups, std::uint8_t ref_class, bool addr64) {
    IoList l;
    l.mode = place.separate ? 1 : 2;
    head4(l, io_item_flags(place, true), 0, static_cast<std::uint8_t>(counts.size()),
          static_cast<std::uint8_t>(groups.size()), addr64);
    for (const IoAdvance& c : counts) l.entries.push_back(word(c, addr64));
    for (const IoGroup& g : groups) {
        head(l, g.kind, g.element.type, static_cast<std::uint16_t>(g.element.attributes | ioctl::item_counted),
             addr64);
        l.entries.push_back(io_element_length(g.element, addr64));
        l.entries.push_back(io_address(g.address, ref_class));
        for (const IoAdvance& a : g.advances)
            l.entries.push_back(g.kind == ioctl::group_subscripted ? io_address(a.operand, io_ref::kRead)
                                                                   : word(a, addr64));
    }
    return l;
}

std::vector<std::int64_t> io_advance_words(const std::vector<std::int64_t>& strides,
                                           const std::vector<std::int64_t>& extents) {
    std::vector<std::int64_t> w;
    for (std::size_t k = 0; k < strides.size(); ++k) {
        if (k == 0) w.push_back(strides[0]);
        else w.push_back(w[k - 1] + (strides[k] - strides[k - 1] * extents[k - 1]));
    }
    return w;
}

IoList build_single_subscript(const std::string& subscript, const std::string& stride, bool addr64) {
    IoList l;
    l.mode = 1;
    head(l, ioctl::subscript_single, 0, 0, addr64);
    l.entries.push_back(io_value(subscript, index_type(addr64)));
    l.entries.push_back(io_value(stride, index_type(addr64)));
    return l;
}

IoList build_section_subscript(std::uint8_t type, const std::vector<IoEntry>& words, bool addr64) {
    IoList l;
    l.mode = 1;
    head(l, ioctl::subscript_section, type, 0, addr64);
    for (const IoEntry& w : words) l.entries.push_back(w);
    return l;
}

std::vector<IoList> build_derived_item(const IoItemPlace& place, const IoElement& e, const std::string& address,
                                       std::uint8_t ref_class, const std::string& count,
                                       const std::vector<IoComponent>& list, bool addr64) {
    std::vector<IoList> out;
    IoList l;
    l.mode = place.separate ? 1 : 2;
    std::uint16_t attributes = e.attributes;
    if (!count.empty()) attributes |= ioctl::item_counted;
    // The component-count list of an array's group has neither flags nor an address.
    head(l, address.empty() ? 0 : io_item_flags(place, false), e.type, attributes, addr64);
    l.entries.push_back(io_element_length(e, addr64));
    l.entries.push_back(address.empty() ? io_immediate(word_width(addr64), 0) : io_address(address, ref_class));
    l.entries.push_back(count.empty() ? io_immediate(word_width(addr64), 0) : io_value(count, index_type(addr64)));
    l.entries.push_back(io_immediate(word_width(addr64), static_cast<std::int64_t>(list.size())));
    out.push_back(std::move(l));
    components(out, list, addr64);
    return out;
}

std::int64_t io_trip_count(std::int64_t initial, std::int64_t limit, std::int64_t increment, bool one_trip) {
    if (increment == 0) return 0;
    const std::int64_t n = (limit - initial + increment) / increment;
    return std::max<std::int64_t>(n, one_trip ? 1 : 0);
}

}  // namespace rzq::lower
