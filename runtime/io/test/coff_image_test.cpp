// The COFF symbol table of a PE image file as the Win32 traceback reads
// it, on a small image built here byte by byte.
#include "coff_image.h"

#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace {

struct ImageBuilder {
    std::vector<unsigned char> bytes;
    void put16(std::size_t at, std::uint32_t v)
    {
        bytes[at] = static_cast<unsigned char>(v);
        bytes[at + 1] = static_cast<unsigned char>(v >> 8);
    }
    void put32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
    }
};

// {name (short, or long through the string table), value, section, type,
// storage class, auxiliary entries}.
struct Symbol {
    const char *name;
    std::uint32_t value;
    std::uint16_t section, type;
    std::uint8_t storage, aux;
};

// An image: the PE header at 64, the optional header of 224 bytes, two
// sections (.text at 0x1000, .data at 0x3000), then the symbols and the
// string table.
std::vector<unsigned char> image(const std::vector<Symbol> &symbols)
{
    ImageBuilder b;
    const std::size_t pe = 64, optional = pe + 24, sections = optional + 224, table = sections + 80;
    std::size_t count = 0;
    for (const Symbol &s : symbols)
        count += 1 + s.aux;
    std::vector<unsigned char> strings(4);
    b.bytes.assign(table + count * 18, 0);
    b.bytes[0] = 'M';
    b.bytes[1] = 'Z';
    b.put32(60, pe);
    std::memcpy(&b.bytes[pe], "PE\0\0", 4);
    b.put16(pe + 4, 0x14c);
    b.put16(pe + 6, 2);
    b.put32(pe + 12, static_cast<std::uint32_t>(table));
    b.put32(pe + 16, static_cast<std::uint32_t>(count));
    b.put16(pe + 20, 224);
    b.put16(optional, 0x10b);
    b.put32(optional + 4, 0x2000);  // SizeOfCode
    b.put32(optional + 20, 0x1000); // BaseOfCode
    std::memcpy(&b.bytes[sections], ".text", 5);
    b.put32(sections + 12, 0x1000);
    std::memcpy(&b.bytes[sections + 40], ".data", 5);
    b.put32(sections + 52, 0x3000);
    std::size_t at = table;
    for (const Symbol &s : symbols) {
        std::size_t length = std::strlen(s.name);
        if (length <= 8) {
            std::memcpy(&b.bytes[at], s.name, length);
        } else {
            b.put32(at + 4, static_cast<std::uint32_t>(strings.size()));
            strings.insert(strings.end(), s.name, s.name + length + 1);
        }
        b.put32(at + 8, s.value);
        b.put16(at + 12, s.section);
        b.put16(at + 14, s.type);
        b.bytes[at + 16] = s.storage;
        b.bytes[at + 17] = s.aux;
        at += 18 * (1 + s.aux);
    }
    b.bytes.insert(b.bytes.end(), strings.begin(), strings.end());
    b.put32(table + count * 18, static_cast<std::uint32_t>(strings.size()));
    return b.bytes;
}

TEST(IoCoreCoffImage, FunctionsOfTheSymbolTableByAddress)
{
    std::vector<unsigned char> file = image({
        {"_MAIN__", 0x40, 1, 0x20, 2, 0},
        {".text", 0, 1, 0, 3, 1},                  // the section's name, with its auxiliary entry
        {"_a_routine_with_a_long_name", 0x10, 1, 0x20, 3, 0},
        {"_datum", 0x8, 2, 0, 2, 0},               // not a function
        {"_elsewhere", 0x0, 0, 0x20, 2, 0},        // undefined
        {"_in_data", 0x4, 2, 0x20, 2, 0},          // a function in the second section
        {"_label", 0x20, 1, 0x20, 6, 0},           // storage class 6: not taken
        {"_rzv_ssn_MAIN__", 0x10, 2, 0, 2, 0},     // a statement-number table
        {"_rzv_ssn_S_", 0x30, 2, 0x20, 2, 0},      // a function of that name is none
    });
    rzv::coff::Image out;
    ASSERT_TRUE(rzv::coff::read_image(file.data(), file.size(), &out));
    EXPECT_EQ(out.code_rva, 0x1000u);
    EXPECT_EQ(out.code_size, 0x2000u);
    ASSERT_EQ(out.functions.size(), 4u);
    ASSERT_EQ(out.line_tables.size(), 1u);
    EXPECT_EQ(out.line_tables[0], 0x3010u);
    EXPECT_EQ(out.functions[0].name, "_a_routine_with_a_long_name");
    EXPECT_EQ(out.functions[0].rva, 0x1010u);
    EXPECT_EQ(out.functions[1].name, "_MAIN__");
    EXPECT_EQ(out.functions[1].rva, 0x1040u);
    EXPECT_EQ(out.functions[2].name, "_in_data");
    EXPECT_EQ(out.functions[2].rva, 0x3004u);
    EXPECT_EQ(out.functions[3].name, "_rzv_ssn_S_");
}

TEST(IoCoreCoffImage, DamagedOrBareImages)
{
    std::vector<unsigned char> file = image({{"_MAIN__", 0x40, 1, 0x20, 2, 0}});
    rzv::coff::Image out;
    // Cut inside the symbol table, not an image, a wrong signature.
    EXPECT_FALSE(rzv::coff::read_image(file.data(), file.size() - 30, &out));
    EXPECT_FALSE(rzv::coff::read_image(file.data(), 40, &out));
    std::vector<unsigned char> other = file;
    other[64] = 'N';
    EXPECT_FALSE(rzv::coff::read_image(other.data(), other.size(), &out));
    // A symbol table offset far outside the file.
    other = file;
    other[64 + 12 + 3] = 0x7f;
    EXPECT_FALSE(rzv::coff::read_image(other.data(), other.size(), &out));
    // No symbol table: the code range alone.
    other = file;
    std::memset(&other[64 + 12], 0, 8);
    ASSERT_TRUE(rzv::coff::read_image(other.data(), other.size(), &out));
    EXPECT_TRUE(out.functions.empty());
    EXPECT_EQ(out.code_size, 0x2000u);
    // A long name whose offset lies outside the string table is dropped.
    file = image({{"_a_routine_with_a_long_name", 0x10, 1, 0x20, 2, 0}});
    file[64 + 24 + 224 + 80 + 4] = 0xff;
    ASSERT_TRUE(rzv::coff::read_image(file.data(), file.size(), &out));
    EXPECT_TRUE(out.functions.empty());
}

} // namespace
