#include "lower/io_block.h"

#include "il/records.h"

namespace rzq::lower {

std::uint32_t io_value_width(std::uint8_t type_code) {
    if (!il::is_type_code(type_code) || il::type_property_table[type_code].size == 0) return 4;
    return il::type_property_table[type_code].size;
}

std::uint32_t io_entry_width(const IoEntry& e, bool addr64) {
    switch (e.setup) {
    case IoSetup::address:
        return addr64 ? 8 : 4;
    case IoSetup::value:
        return io_value_width(e.type);
    case IoSetup::immediate:
        break;
    }
    switch (e.type) {
    case io_width::kByte:
        return 1;
    case io_width::kHalf:
        return 2;
    case io_width::kDouble:
        return 8;
    default:
        return 4;
    }
}

namespace {

void append(IoBlockBytes& out, const IoList& list, bool addr64) {
    for (const IoEntry& e : list.entries) {
        const std::uint32_t width = io_entry_width(e, addr64);
        const auto offset = static_cast<std::uint32_t>(out.bytes.size());
        if (e.setup == IoSetup::immediate) {
            const auto v = static_cast<std::uint64_t>(e.value);
            for (std::uint32_t i = 0; i < width; ++i) out.bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
            continue;
        }
        out.bytes.insert(out.bytes.end(), width, 0);
        out.fixups.push_back(IoFixup{offset, width, e.setup, e.ref_class, e.operand});
    }
}

}  // namespace

IoBlockBytes lay_out_list(const IoList& list, bool addr64) {
    IoBlockBytes out;
    append(out, list, addr64);
    return out;
}

IoBlockBytes lay_out_chain(const std::vector<IoList>& lists, bool addr64) {
    IoBlockBytes out;
    for (std::size_t i = 0; i < lists.size(); ++i)
        if (i == 0 || lists[i].mode == 2) append(out, lists[i], addr64);
    return out;
}

IoEntry io_immediate(std::uint8_t width, std::int64_t value) {
    IoEntry e;
    e.setup = IoSetup::immediate;
    e.type = width;
    e.value = value;
    return e;
}

IoEntry io_address(std::string operand, std::uint8_t ref_class) {
    IoEntry e;
    e.setup = IoSetup::address;
    e.type = 0;
    e.ref_class = ref_class;
    e.operand = std::move(operand);
    return e;
}

IoEntry io_value(std::string operand, std::uint8_t type_code, std::uint8_t ref_class) {
    IoEntry e;
    e.setup = IoSetup::value;
    e.type = type_code;
    e.ref_class = ref_class;
    e.operand = std::move(operand);
    return e;
}

std::string io_list_operand(std::size_t n) { return "@" + std::to_string(n); }

}  // namespace rzq::lower
