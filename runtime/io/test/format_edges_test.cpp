// Edge cases of the FORMAT interpreters, the item transfer, minimal widths
// and internal files.
#include "format_statement.h"

#include <gtest/gtest.h>

namespace {

using namespace rzv;

const std::int32_t ints[] = {0, 7, 255, 256, 1, 2, 5, 42};

Item int4(int i) { return {type_int4, 4, &ints[i]}; }

FormatRun text(const char *format, const std::vector<Item> &items)
{
    return run_format(format, true, items);
}

FormatRun code(const std::vector<std::uint8_t> &bytes, const std::vector<Item> &items, bool iostat = false)
{
    FormatStatement s{bytes.data(), false, items};
    s.with_iostat = iostat;
    return run_statement(s);
}

FormatRun internal(const char *format, const std::vector<Item> &items, std::int32_t length, bool read = false,
                   const char *initial = nullptr, bool iostat = false, std::int32_t records = 0,
                   std::vector<std::pair<const void *, std::int32_t>> dump = {})
{
    static char buffer[4096];
    std::memset(buffer, '#', sizeof buffer);
    if (initial)
        std::memcpy(buffer, initial, std::strlen(initial));
    FormatStatement s{format, true, items};
    s.internal = buffer;
    s.internal_length = length;
    s.read = read;
    s.with_iostat = iostat;
    s.records = records;
    s.dump = std::move(dump);
    return run_statement(s);
}

TEST(FormatItems, ComplexItemsTakeOneDescriptorPerPart)
{
    static const float z[2] = {1.5f, -2.25f};
    EXPECT_EQ(text("(2F8.3)", {{type_complex4, 8, z}}).out, "   1.500  -2.250\n");
    EXPECT_EQ(text("(F8.3)", {{type_complex4, 8, z}}).out, "   1.500\n  -2.250\n");
}

TEST(FormatItems, WidthsWithoutWComeFromTheItem)
{
    static const char abcd[] = "abcd";
    EXPECT_EQ(text("(Z)", {{type_character, 4, abcd}}).out, " 61626364\n");
    EXPECT_EQ(text("(B)", {{type_character, 4, abcd}}).out, "  1100001011000100110001101100100\n");
    EXPECT_EQ(text("(I,L)", {int4(7), {type_logical4, 4, &ints[4]}}).out, "          42 t\n");
}

// A zero-length item (REPEAT's of no copies) may come at no address.
TEST(FormatItems, ZeroLengthCharacterItemsWithoutAnAddress)
{
    static const char brackets[] = "[]";
    EXPECT_EQ(text("(A,A,A3,A)", {{type_character, 1, brackets}, {type_character, 0, nullptr},
                                  {type_character, 0, nullptr}, {type_character, 1, brackets + 1}})
                  .out,
              "[   ]\n");
}

TEST(FormatItems, WideFieldsOfCharacterItemsWithoutWAreUsedInFull)
{
    static char bits[200];
    std::memset(bits, 'a', sizeof bits);
    FormatRun r = internal("(B)", {{type_character, 200, bits}}, 1601);
    ASSERT_EQ(r.record.size(), 1601u);
    EXPECT_EQ(r.record.substr(0, 9), "  1100001");
    EXPECT_EQ(r.record.substr(1593), "01100001");
}

TEST(FormatItems, MismatchIsStoredOrReportedAtTheEnd)
{
    FormatStatement s{"(F8.3)", true, {int4(7)}};
    s.with_iostat = true;
    EXPECT_EQ(run_statement(s).iostat, 152);
    FormatRun reported = text("(F8.3)", {{type_int4, 4, &ints[7]}});
    EXPECT_NE(reported.out.find("rzv0152i-w"), std::string::npos) << reported.out;
    EXPECT_EQ(reported.out.find("rzv0152i-w"), reported.out.rfind("rzv0152i-w")) << reported.out;
}

TEST(FormatItems, AnItemWithoutElementsAsksForNoDescriptor)
{
    EXPECT_EQ(text("(I3,'x')", {{type_int4, 4, ints, 0}, int4(6)}).out, "  5x\n");
}

TEST(FormatItems, NoDataDescriptorForAnItem)
{
    FormatRun r = text("('a')", {int4(6)});
    EXPECT_NE(r.out.find("rzv0162i"), std::string::npos) << r.out;
}

TEST(FormatText, ExponentLetterBeginsTheNextDescriptor)
{
    static const float v[2] = {1.0f, 2.0f};
    EXPECT_EQ(text("(E12.4E2.1)", {{type_real4, 4, v}, {type_real4, 4, v + 1}}).out, "  0.1000e+01**\n");
    EXPECT_EQ(text("(E12.4E3)", {{type_real4, 4, v}}).out, " 0.1000e+001\n");
}

TEST(FormatText, StringsRadixAndSigns)
{
    EXPECT_EQ(text("('IT''S',\"A\\tB\")", {}).out, "IT'SA\tB\n");
    EXPECT_EQ(text("(3R,I4,R,I4)", {int4(6), int4(6)}).out, "  12   5\n");
    FormatStatement bad{"(1R,I4)", true, {int4(6)}};
    bad.with_iostat = true;
    EXPECT_EQ(run_statement(bad).iostat, 155);
    EXPECT_EQ(text("(I 5, 1 X,-1P,F6.1)", {int4(7), {type_real4, 4, "\0\0\x20\x41"}}).out, "   42    1.0\n");
}

TEST(FormatText, StringInAReadIsStoredOverTheFormat)
{
    static char format[] = "(5HHELLO)";
    FormatRun r = internal(format, {}, 5, true, "WORLD", false, 0, {{format, 9}});
    EXPECT_NE(r.out.find("rzv0159i"), std::string::npos) << r.out;
    EXPECT_EQ(r.record.substr(5), "(5HWORLD)");
}

TEST(FormatCode, GroupsNestedThirtyDeepAndCodesWithoutAction)
{
    std::vector<std::uint8_t> deep{1};
    for (int i = 0; i < 30; ++i)
        deep.insert(deep.end(), {2, 1});
    deep.insert(deep.end(), {6, 2});
    for (int i = 0; i < 30; ++i)
        deep.push_back(3);
    deep.push_back(4);
    EXPECT_EQ(code(deep, {int4(4)}, true).iostat, 154);
    FormatRun reported = code(deep, {int4(4)});
    EXPECT_NE(reported.out.find(" 1\n"), std::string::npos) << reported.out;
    EXPECT_NE(reported.out.find("rzv0154i"), std::string::npos) << reported.out;
    for (std::uint8_t c : {33, 37, 52, 127})
        EXPECT_EQ(code({1, c, 6, 2, 4}, {int4(4)}, true).iostat, 155) << int(c);
}

TEST(FormatCode, ReadWithoutWidthIsInvalid)
{
    static std::int32_t v = 0;
    static const std::uint8_t i0[] = {1, 6, 0, 4};
    FormatStatement s{i0, false, {{type_int4, 4, &v}}};
    s.internal = const_cast<char *>("12345");
    s.internal_length = 5;
    s.read = true;
    s.with_iostat = true;
    EXPECT_EQ(run_statement(s).iostat, 155);
}

TEST(MinimalWidths, IntegersZAndF)
{
    EXPECT_EQ(text("(I0,'|',I0.5,'|',SP,I0)", {int4(0), int4(1), int4(1)}).out, "0|00007|+7\n");
    EXPECT_EQ(text("(Z0,'|',Z0,'|',Z0,'|',O0,'|',B0)", {int4(2), int4(3), int4(0), int4(3), int4(6)}).out,
              "ff|100|0|400|101\n");
    static const float f[] = {0.0f, 99.999f, -0.5f};
    EXPECT_EQ(text("(3(F0.2,'|'))", {{type_real4, 4, f}, {type_real4, 4, f + 1}, {type_real4, 4, f + 2}}).out,
              ".00|100.00|-.50|\n");
}

TEST(InternalFiles, WriteLeavesTheRestBlankAndMovesStayInTheRecord)
{
    EXPECT_EQ(internal("(I3)", {int4(6)}, 10).record, "  5       ");
    static const char abcde[] = "abcdeX";
    EXPECT_EQ(internal("(A5,TL100,A1)", {{type_character, 5, abcde}, {type_character, 1, abcde + 5}}, 5).record,
              "Xbcde");
}

TEST(InternalFiles, RecordsOfAVariableWithACount)
{
    EXPECT_EQ(internal("(I2)", {int4(4), int4(5)}, 3, false, nullptr, false, 2).record, " 1  2 ");
    FormatRun past = internal("(I2)", {int4(4), int4(5)}, 3, false, nullptr, true);
    EXPECT_EQ(past.iostat, -1);
}

TEST(InternalFiles, ReadPadsAShortRecordAndIgnoresBlanksInNumbers)
{
    static char got[8];
    EXPECT_EQ(internal("(A8)", {{type_character, 8, got}}, 3, true, "xyz", false, 0, {{got, 8}}).record.substr(3),
              "xyz     ");
    static std::int32_t v[2];
    FormatRun r = internal("(I3,T2,I2)", {{type_int4, 4, v}, {type_int4, 4, v + 1}}, 4, true, "1 2 ", false, 0,
                           {{v, 8}});
    std::int32_t values[2];
    std::memcpy(values, r.record.data() + 4, 8);
    EXPECT_EQ(values[0], 12);
    EXPECT_EQ(values[1], 2);
}

TEST(InternalFiles, BlanksCrossingTheEndOfAFullRecord)
{
    static const std::uint8_t nx[] = {1, 6, 2, 40, 0, 5, 6, 1, 4};
    FormatStatement s{nx, false, {int4(4), int4(5)}};
    static char two[8];
    s.internal = two;
    s.internal_length = 4;
    s.records = 2;
    s.with_iostat = true;
    EXPECT_EQ(run_statement(s).iostat, 132);
}

} // namespace

namespace {

TEST(InternalFiles, ListDirectedReadAndWrite)
{
    static std::int32_t v[2];
    FormatStatement s{nullptr, false, {{rzv::type_int4, 4, v}, {rzv::type_int4, 4, v + 1}}};
    static char text[] = " 12, -34 ";
    s.internal = text;
    s.internal_length = 9;
    s.read = true;
    s.dump = {{v, 8}};
    s.list_directed = true;
    FormatRun r = run_statement(s);
    ASSERT_EQ(r.record.size(), 17u) << r.out;
    std::int32_t got[2];
    std::memcpy(got, r.record.data() + 9, 8);
    EXPECT_EQ(got[0], 12);
    EXPECT_EQ(got[1], -34);
    static const std::int32_t five = 5;
    static char out[12];
    FormatStatement w{nullptr, false, {{rzv::type_int4, 4, &five}, {rzv::type_int4, 4, &five}}};
    w.internal = out;
    w.internal_length = 12;
    w.list_directed = true;
    EXPECT_EQ(run_statement(w).record, " 5 5        ");
}

// A control block without its group descriptor is refused, not followed.
TEST(InternalFiles, NamelistWithoutItsGroupIsRefused)
{
    static char out[12];
    FormatStatement n{nullptr, false, {}};
    n.internal = out;
    n.internal_length = 12;
    n.namelist = true;
    n.with_iostat = true;
    FormatRun r = run_statement(n);
    EXPECT_NE(r.out.find("rzv0921i"), std::string::npos) << r.out;
}

} // namespace
