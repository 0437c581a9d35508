// The function symbols of a PE image file's COFF symbol table.
#include "coff_image.h"

#include "rzv/statement_table.h"

#include <algorithm>
#include <cstring>

namespace rzv::coff {

namespace {

std::uint32_t u16(const unsigned char *p)
{
    return static_cast<std::uint32_t>(p[0] | p[1] << 8);
}

std::uint32_t u32(const unsigned char *p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

constexpr std::size_t symbol_size = 18;
constexpr std::size_t section_header_size = 40;

} // namespace

bool read_image(const unsigned char *file, std::size_t size, Image *out)
{
    *out = Image{};
    auto inside = [size](std::size_t offset, std::size_t length) { return offset <= size && length <= size - offset; };
    if (!inside(0, 64) || file[0] != 'M' || file[1] != 'Z')
        return false;
    std::size_t pe = u32(file + 60);
    if (!inside(pe, 24) || std::memcmp(file + pe, "PE\0\0", 4) != 0)
        return false;
    const unsigned char *header = file + pe + 4;
    std::uint32_t sections = u16(header + 2);
    std::uint32_t symbols_at = u32(header + 8);
    std::uint32_t symbol_count = u32(header + 12);
    std::uint32_t optional_size = u16(header + 16);
    std::size_t optional = pe + 24;
    if (optional_size < 24 || !inside(optional, optional_size))
        return false;
    out->code_size = u32(file + optional + 4);
    out->code_rva = u32(file + optional + 20);
    std::size_t section_table = optional + optional_size;
    if (!inside(section_table, sections * section_header_size))
        return false;
    if (symbols_at == 0 || symbol_count == 0)
        return true;
    if (!inside(symbols_at, std::size_t{symbol_count} * symbol_size))
        return false;
    std::size_t strings = symbols_at + std::size_t{symbol_count} * symbol_size;
    std::size_t strings_size = inside(strings, 4) ? u32(file + strings) : 0;
    if (strings_size < 4 || !inside(strings, strings_size))
        strings_size = 0;
    for (std::uint32_t i = 0; i < symbol_count; ++i) {
        const unsigned char *s = file + symbols_at + std::size_t{i} * symbol_size;
        std::uint32_t section = u16(s + 12);
        std::uint32_t type = u16(s + 14);
        std::uint32_t storage = s[16];
        std::uint32_t aux = s[17];
        bool function = type == 0x20;
        if ((storage == 2 || storage == 3) && (function || type == 0) && section >= 1 && section <= sections) {
            std::string name;
            if (u32(s) == 0) {
                std::uint32_t at = u32(s + 4);
                if (at >= 4 && at < strings_size) {
                    const char *text = reinterpret_cast<const char *>(file + strings + at);
                    name.assign(text, strnlen(text, strings_size - at));
                }
            } else {
                name.assign(reinterpret_cast<const char *>(s), strnlen(reinterpret_cast<const char *>(s), 8));
            }
            const unsigned char *h = file + section_table + (section - 1) * section_header_size;
            std::uint32_t rva = u32(h + 12) + u32(s + 8);
            if (!function) {
                if (name.compare(0, ssn::symbol_prefix_length, ssn::symbol_prefix) == 0)
                    out->line_tables.push_back(rva);
            } else if (!name.empty() && name.compare(0, 5, ".text") != 0) {
                out->functions.push_back({rva, std::move(name)});
            }
        }
        i += aux;
    }
    std::sort(out->functions.begin(), out->functions.end(),
              [](const Function &a, const Function &b) { return a.rva < b.rva; });
    return true;
}

} // namespace rzv::coff
