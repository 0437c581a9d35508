// The cross-reference stream's items, blocks and images, byte for byte,
// and the stream read back as the listing tool reads it.
#include "front/sema/xref_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/sema/xref_lists.h"
#include "front/sema/xref_reader_test_util.h"

namespace {

using rzq::sema::XrefStream;
using rzq::sema::testing::XrefReader;
using Bytes = std::vector<std::uint8_t>;

TEST(XrefStream, ItemsAreAlignedInsideTheBlock) {
    XrefStream s;
    s.tag(4);
    s.name("Ab", 2);
    s.half(0x0102);                  // offset 4: no padding
    s.wide(0x1122334455667788ull);   // offset 6: two padding bytes
    s.byte(9);
    s.word(0xA0B0C0D0u);             // offset 17: three padding bytes
    ASSERT_EQ(s.blocks().size(), 1u);
    EXPECT_EQ(s.blocks()[0], (Bytes{4, 2, 'A', 'b', 0x02, 0x01, 0, 0, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22,
                                    0x11, 9, 0, 0, 0, 0xD0, 0xC0, 0xB0, 0xA0}));
}

TEST(XrefStream, WideAtOffsetFourGoesToEight) {
    XrefStream s;
    s.word(1);
    s.wide(2);
    EXPECT_EQ(s.blocks()[0], (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(XrefStream, ValuesTakeTheStreamsWidth) {
    XrefStream narrow(false), wide(true);
    narrow.value(-1);
    wide.value(-1);
    EXPECT_EQ(narrow.blocks()[0], Bytes(4, 0xff));
    EXPECT_EQ(wide.blocks()[0], Bytes(8, 0xff));
}

TEST(XrefStream, AbsentNameIsALengthByteOfZero) {
    XrefStream s;
    s.name(nullptr, 7);
    s.name("", 0);
    EXPECT_EQ(s.blocks()[0], (Bytes{0, 0}));
}

// An item that would end past byte 65504 goes whole into a new block; the
// old one keeps its exact count.
TEST(XrefStream, ItemThatDoesNotFitStartsANewBlock) {
    XrefStream s;
    for (int i = 0; i < 65501; ++i) s.byte(1);
    s.word(0x04030201u);   // padded to 65504: does not fit
    s.byte(7);
    ASSERT_EQ(s.blocks().size(), 2u);
    EXPECT_EQ(s.blocks()[0].size(), 65501u);
    EXPECT_EQ(s.blocks()[1], (Bytes{1, 2, 3, 4, 7}));

    XrefStream exact;
    for (int i = 0; i < 65500; ++i) exact.byte(1);
    exact.word(5);   // ends at 65504 exactly: fits
    EXPECT_EQ(exact.blocks().size(), 1u);
    EXPECT_EQ(exact.blocks()[0].size(), 65504u);

    XrefStream named;
    for (int i = 0; i < 65500; ++i) named.byte(1);
    named.name("ABCD", 4);   // five bytes from 65500
    ASSERT_EQ(named.blocks().size(), 2u);
    EXPECT_EQ(named.blocks()[1], (Bytes{4, 'A', 'B', 'C', 'D'}));
}

TEST(XrefStream, ImagesCarryTheUsedCountSizeWordKindAndPaddedData) {
    XrefStream s;
    s.tag(19);
    s.byte(2);
    s.name("X", 1);
    const std::string images = s.images();
    const std::string expected("\x14\x00\x00\x00"    // align4(4) + 16
                               "\x14\x00\x00\x00"    // the size word
                               "\x00\x00\x00\x00"    // link
                               "\xed\x00\x00\x00"    // kind 237
                               "\x04\x00\x00\x00"    // L
                               "\x13\x02\x01X",
                               24);
    EXPECT_EQ(images, expected);
    XrefStream odd;
    odd.byte(1);
    EXPECT_EQ(odd.images().size(), 24u);   // 20 + align4(1)
    EXPECT_EQ(odd.images().substr(0, 4), std::string("\x14\x00\x00\x00", 4));
    EXPECT_EQ(odd.images().substr(20), std::string("\x01\x00\x00\x00", 4));
}

// A name over 255 characters is cut to 255, and the items after it are
// read back where they were written.
TEST(XrefStream, LongNameIsCutAndTheStreamStaysAligned) {
    const std::string long_name(300, 'Q');
    XrefStream s;
    s.tag(4);
    s.name(long_name.data(), long_name.size());
    s.byte(1);
    s.wide(0x0102030405060708ull);
    s.name("NEXT", 4);
    ASSERT_EQ(s.blocks()[0][1], 255);
    XrefReader r(s.images(), static_cast<std::uint32_t>(s.blocks().size()));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.byte(), 4);
    EXPECT_EQ(r.name(), std::string(255, 'Q'));
    EXPECT_EQ(r.byte(), 1);
    EXPECT_EQ(r.wide(), 0x0102030405060708ull);
    EXPECT_EQ(r.name(), "NEXT");
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.at_end());
}

TEST(XrefStream, ReaderFollowsItemsAcrossBlocks) {
    XrefStream s;
    for (int i = 0; i < 3000; ++i) {
        s.name("ENTRY_NAME", 10);
        s.half(static_cast<std::uint16_t>(i));
        s.word(static_cast<std::uint32_t>(i) * 3);
        s.wide(static_cast<std::uint64_t>(i) << 40);
    }
    ASSERT_GT(s.blocks().size(), 1u);
    for (const Bytes& b : s.blocks()) EXPECT_LE(b.size(), rzq::sema::kXrefBlockData);
    XrefReader r(s.images(), static_cast<std::uint32_t>(s.blocks().size()));
    for (int i = 0; i < 3000 && r.ok; ++i) {
        EXPECT_EQ(r.name(), "ENTRY_NAME");
        EXPECT_EQ(r.half(), i);
        EXPECT_EQ(r.word(), static_cast<std::uint32_t>(i) * 3);
        EXPECT_EQ(r.wide(), static_cast<std::uint64_t>(i) << 40);
    }
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.at_end());
}

// Malformed "Xref" images are refused and reading on gives zeros and
// empty names, never a read past the data.
TEST(XrefStream, ReaderRefusesMalformedImages) {
    XrefStream s;
    s.tag(19);
    s.byte(2);
    s.name("X", 1);
    const std::string good = s.images();
    auto with = [&](std::size_t at, char byte) {
        std::string b = good;
        b[at] = byte;
        return b;
    };
    struct Case {
        const char* what;
        std::string images;
        std::uint32_t count;
    };
    const Case cases[] = {
        {"cut inside the head", good.substr(0, 12), 1},
        {"cut inside the data", good.substr(0, 22), 1},
        {"size word differs", with(4, '\x18'), 1},
        {"kind is not 237", with(12, '\x01'), 1},
        {"length does not match the used count", with(16, '\x09'), 1},
        {"one block more counted", good, 2},
        {"bytes after the last block", good + std::string(4, '\0'), 1},
    };
    for (const Case& c : cases) {
        XrefReader r(c.images, c.count);
        EXPECT_FALSE(r.ok) << c.what;
        r.byte();
        r.wide();
        EXPECT_EQ(r.name(), "") << c.what;
        EXPECT_FALSE(r.ok) << c.what;
    }
    XrefReader whole(good, 1);
    EXPECT_TRUE(whole.ok);
    EXPECT_EQ(whole.byte(), 19);
    EXPECT_EQ(whole.word(), 0u);   // only three bytes left: refused
    EXPECT_FALSE(whole.ok);
}

// Without units: the head (tag, version, empty name, the sub-option word)
// and the end tag; a version of 10001 and the same word in the 64-bit form.
TEST(XrefStream, HeadNamesTheVersionAndTheSubOptions) {
    rzq::driver::OptionBlock o{};
    o.listing[1] = 1;   // -Qa
    o.q_x = 1;          // -Qx
    const XrefStream narrow = rzq::sema::build_xref_stream(nullptr, nullptr, o, false);
    EXPECT_EQ(narrow.blocks()[0], (Bytes{1, 0, 1, 0, 0, 0, 0, 0, 9, 0, 0, 0, 19}));
    o.listing[1] = 0;
    o.listing[3] = 1;   // -Qd
    o.listing[4] = 1;   // -Qg
    const XrefStream wide = rzq::sema::build_xref_stream(nullptr, nullptr, o, true);
    EXPECT_EQ(wide.blocks()[0], (Bytes{1, 0, 0x11, 0x27, 0, 0, 0, 0, 14, 0, 0, 0, 19}));
}

TEST(XrefSpellings, CompareAsUnsignedBytes) {
    using rzq::sema::compare_xref_spellings;
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"B", "a", 3},          // upper case before lower case
        {"a", "B", 1},
        {"COUNT", "COUNT", 2},
        {"AB", "ABC", 3},       // a prefix sorts first
        {"\xe9", "z", 1},       // bytes above 127 after ASCII
    };
    for (const Case& c : cases) EXPECT_EQ(compare_xref_spellings(c.a, c.b), c.order) << c.a << " " << c.b;
}

}  // namespace
