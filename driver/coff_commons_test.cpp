#include <gtest/gtest.h>

#include <cstring>

#include "driver/coff_commons.h"

namespace d = rzq::drv;

namespace {

struct Symbol {
    std::string name;
    std::int16_t section;
    std::uint8_t storage_class;
    std::uint8_t aux;
};

// A COFF header, the symbols (names longer than 8 in the string table; an
// auxiliary record after each that has one) and the string table.
std::vector<std::uint8_t> object_with(const std::vector<Symbol>& symbols)
{
    std::vector<std::uint8_t> b(20, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    std::string strings(4, '\0');
    std::uint32_t count = 0;
    for (const Symbol& s : symbols) {
        std::size_t at = b.size();
        b.resize(at + 18 * (1 + s.aux), 0);
        if (s.name.size() <= 8) {
            std::memcpy(b.data() + at, s.name.data(), s.name.size());
        } else {
            put32(at + 4, static_cast<std::uint32_t>(strings.size()));
            strings += s.name + '\0';
        }
        b[at + 12] = static_cast<std::uint8_t>(s.section);
        b[at + 13] = static_cast<std::uint8_t>(s.section >> 8);
        b[at + 16] = s.storage_class;
        b[at + 17] = s.aux;
        count += 1 + s.aux;
    }
    put32(8, 20);
    put32(12, count);
    std::size_t at = b.size();
    b.insert(b.end(), strings.begin(), strings.end());
    put32(at, static_cast<std::uint32_t>(strings.size()));
    return b;
}

std::uint32_t value_of(const std::vector<std::uint8_t>& b, std::size_t index)
{
    std::size_t at = 20 + 18 * index + 8;
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(DriverCoffCommons, UndefinedExternalsGetTheirSizes)
{
    // .text with an auxiliary record, a defined _c_ in a section, the
    // undefined _c_ and a block with a long name.
    auto b = object_with({{".text", 1, 3, 1}, {"_c_", 1, 2, 0}, {"_c_", 0, 2, 0},
                          {"_a_long_block_", 0, 2, 0}});
    std::string why;
    ASSERT_TRUE(d::set_common_sizes(b, {{"_c_", 44}, {"_a_long_block_", 0x12345}}, why)) << why;
    EXPECT_EQ(value_of(b, 2), 0u);          // the defined one stays
    EXPECT_EQ(value_of(b, 3), 44u);
    EXPECT_EQ(value_of(b, 4), 0x12345u);
}

TEST(DriverCoffCommons, MissingSymbolOrBadObjectIsRefused)
{
    std::vector<std::uint8_t> far_table(20, 0);
    far_table[11] = 0xff;   // the symbol table far past the end
    struct Case {
        std::vector<std::uint8_t> object;
        const char* why;
    } cases[] = {
        {object_with({{"_c_", 1, 2, 0}}), "no undefined symbol _c_"},
        {object_with({{"_c_", 0, 3, 0}}), "no undefined symbol _c_"},   // a static
        {std::vector<std::uint8_t>(10, 0), "no COFF header"},
        {far_table, "a symbol table outside the file"},
    };
    for (Case& c : cases) {
        std::string why;
        EXPECT_FALSE(d::set_common_sizes(c.object, {{"_c_", 8}}, why)) << c.why;
        EXPECT_EQ(why, c.why);
    }
}

}  // namespace
