#include "dwarf1_reader.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace rzq::testing_support::dwarf1 {

namespace {

void need(const Bytes& b, std::size_t at, std::size_t count, const char* what) {
    if (at > b.size() || b.size() - at < count) throw std::runtime_error(std::string("short ") + what);
}
std::uint16_t u16(const Bytes& b, std::size_t at) {
    need(b, at, 2, "field");
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t u32(const Bytes& b, std::size_t at) {
    need(b, at, 4, "field");
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
Bytes slice(const Bytes& b, std::size_t at, std::size_t count) {
    need(b, at, count, "part");
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + count));
}
std::string text(const Bytes& b, std::size_t at, std::size_t count) {
    need(b, at, count, "text");
    std::string s(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + count));
    return s.substr(0, s.find('\0'));
}

constexpr std::uint16_t kSubscrData = 0x00a3, kLowPc = 0x0111, kHighPc = 0x0121;
constexpr std::uint8_t kOpAddr = 0x03;

void collect_location_addresses(const Bytes& block, std::vector<std::uint32_t>& out) {
    for (const Atom& a : read_location(block))
        if (a.op == kOpAddr) out.push_back(a.operand);
}

}  // namespace

const Attribute* Entry::find(std::uint16_t code) const {
    for (const Attribute& a : attributes)
        if (a.code == code) return &a;
    return nullptr;
}

std::string Entry::name() const {
    const Attribute* a = find(0x0038);
    return a ? a->text : std::string();
}

std::uint32_t Entry::sibling() const {
    const Attribute* a = find(0x0012);
    return a ? a->value : 0;
}

const Entry* entry_at(const std::vector<Entry>& entries, std::size_t offset) {
    for (const Entry& e : entries)
        if (e.offset == offset) return &e;
    return nullptr;
}

std::vector<const Entry*> children(const std::vector<Entry>& entries, const Entry& parent) {
    std::vector<const Entry*> out;
    const Entry* e = entry_at(entries, parent.offset + parent.length);
    while (e && e->offset < parent.sibling() && e->tag != 0) {
        out.push_back(e);
        if (e->sibling() <= e->offset) throw std::runtime_error("sibling does not move on");
        e = entry_at(entries, e->sibling());
    }
    return out;
}

std::vector<Entry> read_entries(const Bytes& section) {
    std::vector<Entry> out;
    std::size_t pos = 0;
    while (pos < section.size()) {
        Entry e;
        e.offset = pos;
        e.length = u32(section, pos);
        if (e.length < 4) throw std::runtime_error("entry length below 4");
        need(section, pos, e.length, "entry");
        std::size_t end = pos + e.length;
        if (e.length >= 6) e.tag = u16(section, pos + 4);
        std::size_t at = pos + 6;
        while (e.tag != 0 && at < end) {
            Attribute a;
            a.code = u16(section, at);
            at += 2;
            switch (a.code & 0xf) {
            case 1: case 2: case 6:
                a.value = u32(section, at);
                at += 4;
                break;
            case 5:
                a.value = u16(section, at);
                at += 2;
                break;
            case 3: {
                std::size_t n = u16(section, at);
                a.block = slice(section, at + 2, n);
                at += 2 + n;
                break;
            }
            case 4: {
                std::size_t n = u32(section, at);
                a.block = slice(section, at + 4, n);
                at += 4 + n;
                break;
            }
            case 7:
                a.block = slice(section, at, 8);
                at += 8;
                break;
            case 8: {
                std::size_t z = at;
                while (z < end && section[z] != 0) ++z;
                if (z >= end) throw std::runtime_error("unterminated string");
                a.text = std::string(section.begin() + static_cast<std::ptrdiff_t>(at),
                                     section.begin() + static_cast<std::ptrdiff_t>(z));
                at = z + 1;
                break;
            }
            default:
                throw std::runtime_error("unknown form");
            }
            if (at > end) throw std::runtime_error("attribute past its entry");
            e.attributes.push_back(std::move(a));
        }
        out.push_back(std::move(e));
        pos = end;
    }
    return out;
}

std::vector<Atom> read_location(const Bytes& block) {
    std::vector<Atom> out;
    std::size_t at = 0;
    while (at < block.size()) {
        Atom a{block[at++], 0};
        if (a.op >= 1 && a.op <= 4) {
            a.operand = u32(block, at);
            at += 4;
        } else if (a.op != 6 && a.op != 7) {
            throw std::runtime_error("unknown location atom");
        }
        out.push_back(a);
    }
    return out;
}

SubscriptData read_subscripts(const Bytes& block) {
    SubscriptData d;
    std::size_t at = 0;
    for (;;) {
        need(block, at, 1, "format");
        std::uint8_t format = block[at++];
        if (format == 8) {
            d.element_attribute = u16(block, at);
            d.element_value = slice(block, at + 2, block.size() - at - 2);
            return d;
        }
        if (format > 3) throw std::runtime_error("unknown subscript format");
        Subscript s;
        s.format = format;
        s.index_type = u16(block, at);
        at += 2;
        for (int part = 0; part < 2; ++part) {
            bool variable = part == 0 ? (format & 2) : (format & 1);
            if (variable) {
                std::size_t n = u16(block, at);
                s.bound_blocks[part] = slice(block, at + 2, n);
                at += 2 + n;
            } else {
                s.bounds[part] = static_cast<std::int32_t>(u32(block, at));
                at += 4;
            }
        }
        d.items.push_back(std::move(s));
    }
}

std::vector<std::uint32_t> address_fields(const std::vector<Entry>& entries) {
    std::vector<std::uint32_t> out;
    for (const Entry& e : entries)
        for (const Attribute& a : e.attributes) {
            if (a.code == kLowPc || a.code == kHighPc)
                out.push_back(a.value);
            else if (a.code == kSubscrData) {
                for (const Subscript& s : read_subscripts(a.block).items)
                    for (const Bytes& b : s.bound_blocks) collect_location_addresses(b, out);
            } else if ((a.code & 0xf) == 3 && (a.code == 0x0023 || a.code == 0x0193)) {
                collect_location_addresses(a.block, out);
            }
        }
    return out;
}

std::vector<LineEntry> read_line_table(const Bytes& table, std::uint32_t* length, std::uint32_t* base) {
    *length = u32(table, 0);
    *base = u32(table, 4);
    if (*length != table.size()) throw std::runtime_error("line table length");
    std::vector<LineEntry> out;
    for (std::size_t at = 8; at < table.size(); at += 10) {
        need(table, at, 10, "line entry");
        out.push_back(LineEntry{u32(table, at), u16(table, at + 4), u32(table, at + 6)});
    }
    return out;
}

SideFile read_side_file(const Bytes& file) {
    SideFile f;
    need(file, 0, 78, "header");
    f.marker = std::string(file.begin(), file.begin() + 24);
    f.time_stamp = u32(file, 24);
    f.version = std::string(file.begin() + 28, file.begin() + 32);
    f.zero32 = u32(file, 32);
    f.header_size = u32(file, 36);
    f.line_size = u32(file, 40);
    f.debug_offset = u32(file, 44);
    f.debug_size = u32(file, 48);
    f.identification = text(file, 52, 20);
    f.line_section = slice(file, f.header_size, f.line_size);
    f.debug_section = slice(file, f.debug_offset, f.debug_size);
    if (f.debug_offset + f.debug_size != file.size()) throw std::runtime_error("bytes after the debug section");
    f.lines = read_line_table(f.line_section, &f.line_table_length, &f.line_base);
    f.entries = read_entries(f.debug_section);
    return f;
}

JoinedFile read_joined_file(const Bytes& file) {
    JoinedFile j;
    need(file, 0, 66, "joined header");
    j.marker = std::string(file.begin(), file.begin() + 24);
    j.time_stamp = u32(file, 24);
    j.version = std::string(file.begin() + 28, file.begin() + 32);
    std::uint32_t n = u32(file, 32);
    for (std::uint32_t k = 0; k < n; ++k) {
        std::size_t d = 66 + 48 * static_cast<std::size_t>(k);
        need(file, d, 48, "directory entry");
        j.parts.push_back(JoinedPart{u32(file, d), u32(file, d + 4), u32(file, d + 8), u32(file, d + 12),
                                     text(file, d + 16, 20)});
    }
    j.second_parts = slice(file, u32(file, 58), u32(file, 62));
    j.entries = read_entries(j.second_parts);
    return j;
}

namespace {

// Where the COFF file header starts: at 0 in an object, after the PE
// signature in an image.
std::size_t coff_header(const Bytes& file) {
    if (file.size() >= 0x40 && file[0] == 'M' && file[1] == 'Z') return u32(file, 0x3c) + 4;
    return 0;
}

// The section header of a section number (counting from 1).
std::size_t section_header(const Bytes& file, int number) {
    std::size_t coff = coff_header(file);
    if (number < 1 || number > u16(file, coff + 2)) throw std::runtime_error("no section " + std::to_string(number));
    return coff + 20 + u16(file, coff + 16) + 40 * static_cast<std::size_t>(number - 1);
}

const CoffSymbol& symbol_named(const std::vector<CoffSymbol>& symbols, const std::string& name) {
    for (const CoffSymbol& s : symbols)
        if (s.name == name) return s;
    throw std::runtime_error("no symbol " + name);
}

}  // namespace

std::uint32_t coff_time_stamp(const Bytes& object) { return u32(object, coff_header(object) + 4); }

std::vector<CoffSymbol> coff_symbols(const Bytes& object) {
    std::size_t coff = coff_header(object);
    std::uint32_t table = u32(object, coff + 8), count = u32(object, coff + 12);
    std::size_t strings = table + 18 * static_cast<std::size_t>(count);
    std::vector<CoffSymbol> out;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::size_t at = table + 18 * static_cast<std::size_t>(i);
        need(object, at, 18, "symbol");
        CoffSymbol s;
        if (u32(object, at) == 0) {
            std::size_t from = strings + u32(object, at + 4);
            std::size_t to = from;
            while (to < object.size() && object[to] != 0) ++to;
            s.name = std::string(object.begin() + static_cast<std::ptrdiff_t>(from),
                                 object.begin() + static_cast<std::ptrdiff_t>(to));
        } else {
            s.name = text(object, at, 8);
        }
        s.value = u32(object, at + 8);
        s.section = static_cast<std::int16_t>(u16(object, at + 12));
        out.push_back(s);
        i += object[at + 17];
    }
    return out;
}

Bytes coff_section(const Bytes& object, const std::string& name) {
    std::size_t coff = coff_header(object);
    std::uint16_t sections = u16(object, coff + 2);
    std::size_t headers = coff + 20 + u16(object, coff + 16);
    for (std::uint16_t k = 0; k < sections; ++k) {
        std::size_t h = headers + 40 * static_cast<std::size_t>(k);
        if (text(object, h, 8) != name) continue;
        std::uint32_t pointer = u32(object, h + 20);
        return pointer ? slice(object, pointer, u32(object, h + 16)) : Bytes();
    }
    return {};
}

std::uint32_t image_symbol_address(const Bytes& image, const std::string& name) {
    const CoffSymbol& s = symbol_named(coff_symbols(image), name);
    return u32(image, section_header(image, s.section) + 12) + s.value;
}

std::uint32_t relocation_table_entry(const Bytes& file, const std::string& identification, std::uint32_t number) {
    const CoffSymbol& s = symbol_named(coff_symbols(file), identification);
    std::size_t h = section_header(file, s.section);
    std::size_t at = u32(file, h + 20) + s.value + 8 * static_cast<std::size_t>(number - 1);
    if (number == 0 || u32(file, at) != number) throw std::runtime_error("no table entry " + std::to_string(number));
    return u32(file, at + 4);
}

Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace rzq::testing_support::dwarf1
