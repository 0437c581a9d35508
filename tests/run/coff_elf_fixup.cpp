// Prepares an i386 COFF object for the GNU ld link into an ELF program.
//
// A COFF REL32 field holds only the addend (the PE/COFF rule that link and
// lld-link follow). GNU BFD, reading a pe-i386 object into a link whose
// output is not PE, takes a REL32 against a symbol defined in the same
// object to hold the symbol's value too, and subtracts it: a call to a
// procedure at offset 13 of .text would land at offset 0. This tool adds
// the symbol's value to each such field, so that the ELF link reaches the
// symbol; the object given to the PE link stays as it is.
//
// BFD also takes a nonzero VirtualSize of an uninitialised-data section in
// an object as that section's size (PE link and lld-link read
// SizeOfRawData): the tool clears it, so that .bss keeps its full size.
//
// Usage: rzq_coff_elf_fixup IN.obj OUT.obj
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

std::uint32_t get32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t get16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
void put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
}

bool read_file(const char* path, std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    unsigned char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    bool ok = !std::ferror(f);
    return std::fclose(f) == 0 && ok;
}

bool write_file(const char* path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

constexpr std::uint16_t kRel32 = 20;
constexpr std::uint32_t kUninitialisedData = 0x80;

// Adjusts the fields; false when the object is malformed.
bool fix(std::vector<unsigned char>& b) {
    if (b.size() < 20 || get16(b, 0) != 0x14c) return false;
    std::size_t sections = get16(b, 2), symbols = get32(b, 12), table = get32(b, 8);
    if (table + 18 * symbols > b.size() || 20 + 40 * sections > b.size()) return false;
    for (std::size_t s = 0; s < sections; ++s) {
        std::size_t header = 20 + 40 * s;
        std::size_t raw = get32(b, header + 20), raw_size = get32(b, header + 16);
        std::size_t relocs = get32(b, header + 24), count = get16(b, header + 32);
        if (get32(b, header + 36) & kUninitialisedData) put32(b, header + 8, 0);
        if (count == 0) continue;
        std::size_t first = 0;
        if (get32(b, header + 36) & 0x01000000) {  // overflow: the first entry holds the count
            if (relocs + 10 > b.size()) return false;
            count = get32(b, relocs);
            first = 1;
        }
        if (relocs + 10 * count > b.size() || raw + raw_size > b.size()) return false;
        for (std::size_t r = first; r < count; ++r) {
            std::size_t at = relocs + 10 * r;
            if (get16(b, at + 8) != kRel32) continue;
            std::size_t offset = get32(b, at), symbol = get32(b, at + 4);
            if (symbol >= symbols || offset + 4 > raw_size) return false;
            std::size_t entry = table + 18 * symbol;
            auto section_number = static_cast<std::int16_t>(get16(b, entry + 12));
            if (section_number <= 0) continue;  // undefined, absolute or debug
            put32(b, raw + offset, get32(b, raw + offset) + get32(b, entry + 8));
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rzq_coff_elf_fixup IN.obj OUT.obj\n");
        return 1;
    }
    std::vector<unsigned char> bytes;
    if (!read_file(argv[1], bytes)) {
        std::perror(argv[1]);
        return 2;
    }
    if (!fix(bytes)) {
        std::fprintf(stderr, "%s: not an i386 COFF object\n", argv[1]);
        return 2;
    }
    if (!write_file(argv[2], bytes)) {
        std::perror(argv[2]);
        return 2;
    }
    return 0;
}
