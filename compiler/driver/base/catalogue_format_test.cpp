#include "driver/base/catalogue_format.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using rzq::driver::catalogue_text;
using rzq::driver::encode_catalogue;

namespace {

std::vector<unsigned char> slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CatalogueFormat, GeneratedCataloguesHoldTheirMessages) {
    auto shorts = slurp(std::string(RZQ_MSG_DIR) + "/rzq_smsg");
    auto longs = slurp(std::string(RZQ_MSG_DIR) + "/rzq_lmsg");
    ASSERT_GE(shorts.size(), 4u);
    EXPECT_EQ(catalogue_text(shorts, 6), "u %s: Message directory not found.\n");
    EXPECT_EQ(catalogue_text(longs, 6), "u %s: Message directory not found.\n");
    // Numbers without a message are empty entries, not failures.
    EXPECT_EQ(catalogue_text(shorts, 3), "");
}

TEST(CatalogueFormat, BigEndianLayout) {
    auto file = encode_catalogue({"i a", "w bc"});
    const std::vector<unsigned char> expect = {0, 0, 0, 2, 0, 0, 0, 12, 0, 0, 0, 16,
                                               'i', ' ', 'a', 0, 'w', ' ', 'b', 'c', 0};
    EXPECT_EQ(file, expect);
}

TEST(CatalogueFormat, OutOfRangeAndMalformedAnswerNothing) {
    auto file = encode_catalogue(std::vector<std::string>(10, "i x"));
    EXPECT_TRUE(catalogue_text(file, 10).has_value());
    EXPECT_FALSE(catalogue_text(file, 11).has_value());
    EXPECT_FALSE(catalogue_text(file, 0).has_value());

    struct Case {
        const char* what;
        std::uint32_t n;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"empty file", 1, {}},
        {"count beyond the offsets", 5, {0, 0, 0, 9, 0, 0, 0, 8, 'x', 0}},
        {"offset past the end", 1, {0, 0, 0, 1, 0, 0, 1, 0, 'x', 0}},
        {"no NUL before the end", 1, {0, 0, 0, 1, 0, 0, 0, 8, 'x', 'y'}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(catalogue_text(c.bytes, c.n).has_value());
    }
}

}  // namespace
