// Converts an i386 COFF object into an ELF32 i386 relocatable object, for
// the link of the compiler's objects into Linux programs with the i386 run
// time (ld.lld reads no COFF).
//
// - A COFF field holds only the addend: a DIR32 becomes R_386_32 with the
//   field kept; a REL32 (S + A - (P + 4)) becomes R_386_PC32 (S + A - P),
//   its field less 4.
// - C names lose their leading underscore ("_rzv_xint" meets the run time's
//   "rzv_xint"), as every global COFF-to-ELF name does.
// - .CRT$XCU (pointers to initialisation routines) becomes .init_array,
//   which the C start-up calls before main; sections the link only reads
//   directives from (.drectve) are dropped.
// - An uninitialised-data section takes SizeOfRawData as its size, as a PE
//   link does; an undefined external of nonzero value is a common symbol.
// - ld.lld takes an "@" in a defined symbol's name for a version and cuts
//   the name there ("MOD@_PROC_" would be listed as "MOD"): a name's "@"
//   is spelled as the byte 0x01, which the i386 run time's reading of the
//   program's symbol table turns back.
//
// Usage: rzq_coff_elf_fixup IN.obj OUT.o
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

std::uint32_t get32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t get16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
}
void add32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void add16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

bool read_file(const char* path, Bytes& bytes) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    unsigned char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    bool ok = !std::ferror(f);
    return std::fclose(f) == 0 && ok;
}

bool write_file(const char* path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// COFF section characteristics and relocation types.
constexpr std::uint32_t kCode = 0x20, kInitialisedData = 0x40, kUninitialisedData = 0x80;
constexpr std::uint32_t kLinkInfo = 0x200, kLinkRemove = 0x800, kRelocOverflow = 0x01000000;
constexpr std::uint32_t kMemExecute = 0x20000000, kMemWrite = 0x80000000;
constexpr std::uint16_t kDir32 = 6, kRel32 = 20;
// COFF storage classes.
constexpr std::uint8_t kExternal = 2, kStatic = 3, kLabel = 6, kFile = 103;

// ELF section types, flags, symbol bindings and relocation types.
constexpr std::uint32_t kProgbits = 1, kSymtab = 2, kStrtab = 3, kNobits = 8, kRel = 9, kInitArray = 14;
constexpr std::uint32_t kWrite = 1, kAlloc = 2, kExec = 4, kInfoLink = 0x40;
constexpr std::uint16_t kAbsolute = 0xfff1, kCommon = 0xfff2;
constexpr std::uint8_t kLocal = 0, kGlobal = 1, kNoType = 0, kSectionType = 3;
constexpr std::uint32_t kR386_32 = 1, kR386_PC32 = 2;

struct Section {
    std::string name;
    std::uint32_t type, flags, align, size;
    std::size_t data;  // offset of the raw data in the COFF object
    std::size_t relocs;
    std::size_t reloc_count;
    int elf_index = 0;
};

struct Symbol {
    std::uint32_t name, value, size;
    std::uint8_t info;
    std::uint16_t shndx;
};

class Converter {
public:
    explicit Converter(const Bytes& in) : in_(in) {}

    // The ELF object, or an empty error text for a malformed object.
    bool convert(Bytes& out, std::string& error) {
        if (!parse(error)) return false;
        emit(out);
        return true;
    }

private:
    const Bytes& in_;
    std::vector<Section> sections_;
    std::vector<int> coff_section_elf_;  // COFF section number - 1 -> index in sections_, -1 dropped
    std::vector<Symbol> locals_, globals_;
    std::vector<long> coff_symbol_elf_;  // COFF symbol index -> ELF symbol index, -1 none
    std::string strtab_ = std::string(1, '\0');
    std::vector<Bytes> section_data_;
    std::vector<Bytes> section_rels_;
    std::size_t symbols_ = 0, table_ = 0, strings_ = 0;

    bool in_range(std::size_t at, std::size_t size) const { return at <= in_.size() && size <= in_.size() - at; }

    bool c_string(std::size_t at, std::string& s) const {
        s.clear();
        for (; at < in_.size(); ++at) {
            if (!in_[at]) return true;
            s.push_back(static_cast<char>(in_[at]));
        }
        return false;
    }

    bool short_or_long_name(std::size_t at, std::string& s) const {
        if (get32(in_, at) == 0) return c_string(strings_ + get32(in_, at + 4), s);
        s.assign(reinterpret_cast<const char*>(&in_[at]), 8);
        s.resize(s.find('\0') == std::string::npos ? 8 : s.find('\0'));
        return true;
    }

    std::uint32_t add_string(std::string s) {
        auto at = static_cast<std::uint32_t>(strtab_.size());
        std::replace(s.begin(), s.end(), '@', '\x01');
        strtab_ += s;
        strtab_.push_back('\0');
        return at;
    }

    bool parse(std::string& error) {
        if (in_.size() < 20 || get16(in_, 0) != 0x14c) return error = "not an i386 COFF object", false;
        const std::size_t count = get16(in_, 2), optional = get16(in_, 16);
        table_ = get32(in_, 8);
        symbols_ = get32(in_, 12);
        strings_ = table_ + 18 * symbols_;
        const std::size_t headers = 20 + optional;
        if (!in_range(headers, 40 * count) || !in_range(table_, 18 * symbols_) || !in_range(strings_, 4))
            return error = "truncated COFF headers or symbol table", false;
        // 1. Sections.
        for (std::size_t s = 0; s < count; ++s) {
            const std::size_t h = headers + 40 * s;
            Section sec;
            std::string raw_name(reinterpret_cast<const char*>(&in_[h]), 8);
            raw_name.resize(raw_name.find('\0') == std::string::npos ? 8 : raw_name.find('\0'));
            if (!raw_name.empty() && raw_name[0] == '/') {
                if (!c_string(strings_ + std::strtoul(raw_name.c_str() + 1, nullptr, 10), sec.name))
                    return error = "bad section name", false;
            } else {
                sec.name = raw_name;
            }
            const std::uint32_t ch = get32(in_, h + 36);
            sec.size = get32(in_, h + 16);
            sec.data = get32(in_, h + 20);
            sec.relocs = get32(in_, h + 24);
            sec.reloc_count = get16(in_, h + 32);
            const std::uint32_t align_code = (ch >> 20) & 0xF;
            sec.align = align_code ? 1u << (align_code - 1) : 16;
            if ((ch & kLinkInfo) || (ch & kLinkRemove)) {
                coff_section_elf_.push_back(-1);
                continue;
            }
            if (sec.reloc_count && (ch & kRelocOverflow)) {
                if (!in_range(sec.relocs, 10)) return error = "truncated relocations", false;
                sec.reloc_count = get32(in_, sec.relocs) - 1;
                sec.relocs += 10;
            }
            if (!in_range(sec.relocs, 10 * sec.reloc_count)) return error = "truncated relocations", false;
            sec.flags = kAlloc;
            if (ch & kMemWrite) sec.flags |= kWrite;
            if ((ch & kCode) || (ch & kMemExecute)) sec.flags |= kExec;
            if (ch & kUninitialisedData) {
                sec.type = kNobits;
                if (sec.reloc_count) return error = "relocations in uninitialised data", false;
            } else {
                sec.type = kProgbits;
                if (!(ch & (kCode | kInitialisedData))) sec.flags = 0;
                if (!in_range(sec.data, sec.size)) return error = "truncated section data", false;
            }
            if (sec.name == ".CRT$XCU") {
                sec.name = ".init_array";
                sec.type = kInitArray;
                sec.flags = kAlloc | kWrite;
            }
            coff_section_elf_.push_back(static_cast<int>(sections_.size()));
            sections_.push_back(sec);
        }
        // 2. Symbols: the null symbol and a symbol per section come first.
        locals_.push_back({0, 0, 0, 0, 0});
        for (std::size_t i = 0; i < sections_.size(); ++i) {
            sections_[i].elf_index = static_cast<int>(i + 1);
            locals_.push_back({0, 0, 0, static_cast<std::uint8_t>(kLocal << 4 | kSectionType),
                               static_cast<std::uint16_t>(i + 1)});
        }
        coff_symbol_elf_.assign(symbols_, -1);
        std::vector<std::pair<std::size_t, Symbol>> global_of;  // COFF index, symbol
        for (std::size_t i = 0; i < symbols_; ++i) {
            const std::size_t e = table_ + 18 * i;
            std::string name;
            if (!short_or_long_name(e, name)) return error = "bad symbol name", false;
            const std::uint32_t value = get32(in_, e + 8);
            const auto number = static_cast<std::int16_t>(get16(in_, e + 12));
            const std::uint8_t storage = in_[e + 16], aux = in_[e + 17];
            const std::size_t index = i;
            i += aux;
            if (i >= symbols_) return error = "truncated auxiliary symbols", false;
            if (storage == kFile || number == -2) continue;
            int sec = -1;
            if (number > 0) {
                if (static_cast<std::size_t>(number) > coff_section_elf_.size()) return error = "bad section number", false;
                sec = coff_section_elf_[static_cast<std::size_t>(number) - 1];
                if (sec < 0) continue;  // a symbol of a dropped section
            }
            if (storage == kStatic || storage == kLabel) {
                if (number <= 0) continue;  // absolute markers such as @feat.00
                if (value == 0 && aux && name == coff_section_name(static_cast<std::size_t>(number))) {
                    coff_symbol_elf_[index] = sec + 1;  // the section's own symbol
                    continue;
                }
                coff_symbol_elf_[index] = static_cast<long>(locals_.size());
                locals_.push_back({add_string(name), value, 0, static_cast<std::uint8_t>(kLocal << 4 | kNoType),
                                   static_cast<std::uint16_t>(sec + 1)});
                continue;
            }
            if (storage != kExternal) return error = "storage class " + std::to_string(storage) + " not taken", false;
            if (!name.empty() && name[0] == '_') name.erase(0, 1);
            Symbol s{add_string(name), value, 0, static_cast<std::uint8_t>(kGlobal << 4 | kNoType), 0};
            if (number > 0) {
                s.shndx = static_cast<std::uint16_t>(sec + 1);
            } else if (number == -1) {
                s.shndx = kAbsolute;
            } else if (value > 0) {
                std::uint32_t align = 1;
                while (align < value && align < 16) align <<= 1;
                s = {s.name, align, value, s.info, kCommon};
            }
            global_of.emplace_back(index, s);
        }
        for (auto& [index, s] : global_of) {
            coff_symbol_elf_[index] = static_cast<long>(locals_.size() + globals_.size());
            globals_.push_back(s);
        }
        // 3. Section data and relocations.
        for (const Section& sec : sections_) {
            Bytes data;
            if (sec.type != kNobits) data.assign(in_.begin() + static_cast<long>(sec.data),
                                                 in_.begin() + static_cast<long>(sec.data + sec.size));
            Bytes rels;
            for (std::size_t r = 0; r < sec.reloc_count; ++r) {
                const std::size_t at = sec.relocs + 10 * r;
                const std::uint32_t offset = get32(in_, at), symbol = get32(in_, at + 4);
                const std::uint16_t type = get16(in_, at + 8);
                if (symbol >= symbols_ || coff_symbol_elf_[symbol] < 0 || offset > sec.size || sec.size - offset < 4)
                    return error = "bad relocation in " + sec.name, false;
                std::uint32_t elf_type;
                if (type == kDir32) {
                    elf_type = kR386_32;
                } else if (type == kRel32) {
                    elf_type = kR386_PC32;
                    put32(data, offset, get32(data, offset) - 4);
                } else {
                    return error = "relocation type " + std::to_string(type) + " not taken", false;
                }
                add32(rels, offset);
                add32(rels, static_cast<std::uint32_t>(coff_symbol_elf_[symbol]) << 8 | elf_type);
            }
            section_data_.push_back(std::move(data));
            section_rels_.push_back(std::move(rels));
        }
        return true;
    }

    std::string coff_section_name(std::size_t number) const {
        const int sec = coff_section_elf_[number - 1];
        if (sec < 0) return {};
        const std::string& n = sections_[static_cast<std::size_t>(sec)].name;
        return n == ".init_array" ? ".CRT$XCU" : n;
    }

    void emit(Bytes& out) {
        struct Header {
            std::uint32_t name, type, flags, offset, size, link, info, align, entsize;
        };
        std::string shstrtab(1, '\0');
        auto shname = [&](const std::string& s) {
            auto at = static_cast<std::uint32_t>(shstrtab.size());
            shstrtab += s;
            shstrtab.push_back('\0');
            return at;
        };
        out.assign(52, 0);
        std::vector<Header> headers(1, Header{});
        auto place = [&](const Bytes& data, std::uint32_t align) {
            while (out.size() % align) out.push_back(0);
            auto at = static_cast<std::uint32_t>(out.size());
            out.insert(out.end(), data.begin(), data.end());
            return at;
        };
        for (std::size_t i = 0; i < sections_.size(); ++i) {
            const Section& s = sections_[i];
            const std::uint32_t at = s.type == kNobits ? static_cast<std::uint32_t>(out.size()) : place(section_data_[i], 4);
            headers.push_back({shname(s.name), s.type, s.flags, at, s.size, 0, 0, s.align, s.type == kInitArray ? 4u : 0u});
        }
        for (std::size_t i = 0; i < sections_.size(); ++i) {
            if (section_rels_[i].empty()) continue;
            headers.push_back({shname(".rel" + sections_[i].name), kRel, kInfoLink, place(section_rels_[i], 4),
                               static_cast<std::uint32_t>(section_rels_[i].size()), 0,
                               static_cast<std::uint32_t>(i + 1), 4, 8});
        }
        // The symbol table follows the relocation sections.
        const auto real_symtab = static_cast<std::uint32_t>(headers.size());
        for (Header& h : headers)
            if (h.type == kRel) h.link = real_symtab;
        Bytes symtab;
        for (const std::vector<Symbol>* list : {&locals_, &globals_})
            for (const Symbol& s : *list) {
                add32(symtab, s.name);
                add32(symtab, s.value);
                add32(symtab, s.size);
                symtab.push_back(s.info);
                symtab.push_back(0);
                add16(symtab, s.shndx);
            }
        headers.push_back({shname(".symtab"), kSymtab, 0, place(symtab, 4), static_cast<std::uint32_t>(symtab.size()),
                           real_symtab + 1, static_cast<std::uint32_t>(locals_.size()), 4, 16});
        headers.push_back({shname(".strtab"), kStrtab, 0, place(Bytes(strtab_.begin(), strtab_.end()), 1),
                           static_cast<std::uint32_t>(strtab_.size()), 0, 0, 1, 0});
        const std::uint32_t shstrtab_name = shname(".shstrtab");
        headers.push_back({shstrtab_name, kStrtab, 0, place(Bytes(shstrtab.begin(), shstrtab.end()), 1),
                           static_cast<std::uint32_t>(shstrtab.size()), 0, 0, 1, 0});
        const std::uint32_t shoff = place({}, 4);
        for (const Header& h : headers)
            for (std::uint32_t v : {h.name, h.type, h.flags, 0u, h.offset, h.size, h.link, h.info, h.align, h.entsize})
                add32(out, v);
        // The ELF header: 32-bit, little-endian, relocatable, i386.
        const unsigned char ident[16] = {0x7f, 'E', 'L', 'F', 1, 1, 1};
        std::copy(ident, ident + 16, out.begin());
        Bytes rest;
        add16(rest, 1);
        add16(rest, 3);
        add32(rest, 1);
        add32(rest, 0);
        add32(rest, 0);
        add32(rest, shoff);
        add32(rest, 0);
        add16(rest, 52);
        add16(rest, 0);
        add16(rest, 0);
        add16(rest, 40);
        add16(rest, static_cast<std::uint16_t>(headers.size()));
        add16(rest, static_cast<std::uint16_t>(headers.size() - 1));
        std::copy(rest.begin(), rest.end(), out.begin() + 16);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rzq_coff_elf_fixup IN.obj OUT.o\n");
        return 1;
    }
    Bytes bytes;
    if (!read_file(argv[1], bytes)) {
        std::perror(argv[1]);
        return 2;
    }
    Bytes out;
    std::string error;
    if (!Converter(bytes).convert(out, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 2;
    }
    if (!write_file(argv[2], out)) {
        std::perror(argv[2]);
        return 2;
    }
    return 0;
}
