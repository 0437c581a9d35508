// Small COFF objects, PE images and debug side files for the dbgjoin tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace rzq::dbgjoin::test {

inline void put16(std::string &b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<char>(v);
    b[at + 1] = static_cast<char>(v >> 8);
}

inline void put32(std::string &b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

inline std::uint32_t get32(const std::string &b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

inline std::string u32(std::uint32_t v)
{
    std::string b(4, '\0');
    put32(b, 0, v);
    return b;
}

inline std::string u16(std::uint32_t v)
{
    std::string b(2, '\0');
    put16(b, 0, v);
    return b;
}

// A COFF file header at the end of prefix, then a symbol table holding one
// static symbol per long name (each with one auxiliary record when aux)
// and a short-named symbol, then the string table.
inline std::string coff(std::string prefix, std::uint16_t machine, std::uint32_t stamp,
                        const std::vector<std::string> &names, bool aux = false)
{
    std::size_t h = prefix.size();
    std::string b = prefix + std::string(20, '\0');
    put16(b, h, machine);
    put32(b, h + 4, stamp);
    if (names.empty())
        return b;
    std::string symbols, strings;
    std::uint32_t count = 0;
    for (const std::string &name : names) {
        std::string rec(18, '\0');
        put32(rec, 4, static_cast<std::uint32_t>(4 + strings.size()));
        rec[16] = 3;
        rec[17] = aux ? 1 : 0;
        symbols += rec;
        ++count;
        if (aux) {
            // An auxiliary record that looks like a long name: passed over.
            std::string fake(18, '\0');
            put32(fake, 4, 4);
            symbols += fake;
            ++count;
        }
        strings += name + '\0';
    }
    std::string shortname(18, '\0');
    std::memcpy(&shortname[0], "_Qvshort", 8);
    symbols += shortname;
    ++count;
    put32(b, h + 8, static_cast<std::uint32_t>(b.size()));
    put32(b, h + 12, count);
    return b + symbols + u32(static_cast<std::uint32_t>(4 + strings.size())) + strings;
}

inline std::string object_file(std::uint32_t stamp, const std::vector<std::string> &names)
{
    return coff("", 0x014C, stamp, names);
}

// A PE image: a 64-byte DOS header pointing at "PE\0\0" at 64.
inline std::string image_file(std::uint32_t stamp, const std::vector<std::string> &names,
                              std::uint16_t machine = 0x014C)
{
    std::string dos(64, '\0');
    dos[0] = 'M';
    dos[1] = 'Z';
    put32(dos, 60, 64);
    return coff(dos + std::string("PE\0\0", 4), machine, stamp, names);
}

// A debug side file: the 78-byte header, then the two parts.
inline std::string side_file(std::uint32_t stamp, const std::string &first, const std::string &second,
                             const std::string &name, const std::string &tag = "V1.0")
{
    std::string b(78, '\0');
    std::memcpy(&b[0], "DGQ side", 8);
    put32(b, 24, stamp);
    std::memcpy(&b[28], tag.data(), 4);
    put32(b, 36, 78);
    put32(b, 40, static_cast<std::uint32_t>(first.size()));
    put32(b, 44, static_cast<std::uint32_t>(78 + first.size()));
    put32(b, 48, static_cast<std::uint32_t>(second.size()));
    std::memcpy(&b[52], name.data(), std::min<std::size_t>(name.size(), 20));
    return b + first + second;
}

// A DWARF entry: its u32 length, the tag and the attribute bytes.
inline std::string dwarf_entry(std::uint16_t tag, const std::string &attributes)
{
    return u32(static_cast<std::uint32_t>(6 + attributes.size())) + u16(tag) + attributes;
}

}  // namespace rzq::dbgjoin::test
