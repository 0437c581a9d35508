#include "tools/tokscan/framework/token.h"

#include <gtest/gtest.h>

#include "tools/tokscan/fixed/column.h"
#include "tools/tokscan/fixed/line.h"
#include "tools/tokscan/fixed/statement.h"
#include "tools/tokscan/free/line.h"
#include "tools/tokscan/statement/classifier.h"

namespace rzq::tokscan {
namespace {

struct InterfaceCase {
    const char *name;
    const Interface *interface;
    std::int32_t count, end_marker, error_terminal;
    // The kinds numbered after the byte-ordered ones, in their order.
    std::initializer_list<std::string_view> added = {};
};

const InterfaceCase kInterfaces[] = {
    {"character kinds", &kCharacterKinds, 95, 38, 39},
    {"fixed column tokens", &kFixedColumnTokens, 43, 26, 27},
    {"fixed line tokens", &kFixedLineTokens, 38, 24, 25},
    {"free line tokens", &kFreeLineTokens, 37, 23, 24},
    {"statement tokens", &kStatementTokens, 36, 23, 24, {"'"}},
    {"classified tokens", &kClassifiedTokens, 48, 24, 25, {"'"}},
    {"final tokens", &kFinalTokens, 246, 96, 114, {"{(DEFINE_FILE)}", "{(FIND)}", "{(')}", "{(ELEMENTAL)}", "{(PURE)}",
                                                   "{(STRUCTURE)}", "{(END_STRUCTURE)}", "{(UNION)}", "{(END_UNION)}",
                                                   "{(MAP)}", "{(END_MAP)}", "{(RECORD)}", "{(ENUM)}", "{(END_ENUM)}",
                                                   "{(ENUMERATOR)}", "{(VOLATILE)}"}},
};

bool ascending(std::span<const std::string_view> names)
{
    for (std::size_t i = 2; i < names.size(); ++i)
        if (!(names[i - 1] < names[i]))
            return false;
    return true;
}

TEST(TokenKinds, EveryInterfaceIsNumberedInByteOrderWithItsMarkers)
{
    for (const InterfaceCase &c : kInterfaces) {
        SCOPED_TRACE(c.name);
        auto numbered = static_cast<std::size_t>(c.count) + 1;
        EXPECT_EQ(c.interface->count(), c.count + static_cast<std::int32_t>(c.added.size()));
        EXPECT_TRUE(ascending(c.interface->names.first(numbered)));
        std::int32_t next = c.count;
        for (std::string_view name : c.added)
            EXPECT_EQ(kind_of(c.interface->names, name), ++next) << name;
        EXPECT_EQ(c.interface->descriptors.size(), c.interface->names.size());
        EXPECT_EQ(c.interface->end_marker, c.end_marker);
        EXPECT_EQ(c.interface->error_terminal, c.error_terminal);
        const KindDescriptor &err = c.interface->descriptors[static_cast<std::size_t>(c.error_terminal)];
        EXPECT_EQ(err.paren_count, 2);
        EXPECT_EQ(err.paren_types[0], kIntegerType);
        EXPECT_EQ(err.paren_types[1], kPositionType);
    }
}

TEST(TokenKinds, NamedKindsKeepTheirNumbers)
{
    struct Named {
        std::int32_t kind, number;
    };
    const Named named[] = {{ck::kBeginMarker, 33}, {ck::kIncludeBegin, 44}, {ck::kIncludeEnd, 45},
                           {ck::kOther, 53},       {ck::kNewline, 66},      {ck::kReturn, 67},
                           {fc::kEndOfLine, 40},   {fl::kEndOfStatements, 35}, {st::kEndOfStatement, 32},
                           {st::kWaiter, 25}};
    for (const Named &n : named)
        EXPECT_EQ(n.kind, n.number);
    EXPECT_EQ(kFinalNames[fin::kOp], "{(OP)}");
    EXPECT_EQ(kFinalNames[fin::kEndOfStatement], "{(end_of_statement)}");
}

TEST(TokenKinds, DescriptorsFollowTheInterfaceRules)
{
    struct Case {
        const Interface *interface;
        std::string_view name;
        int brackets, parens, first_type;
    };
    const Case cases[] = {
        {&kCharacterKinds, "BEGIN-MARKER", 0, 1, kPositionType},
        {&kCharacterKinds, "a", 0, 2, kWcharType},
        {&kFixedColumnTokens, "stmt_label", 0, 2, kWcharPtrType},
        {&kFixedColumnTokens, "letter", 1, 2, kWcharType},
        {&kFixedLineTokens, "end_of_statements", 0, 1, kPositionType},
        {&kStatementTokens, "int_const_txt", 0, 2, kWcharPtrType},
        {&kStatementTokens, "digit", 1, 2, kWcharType},
        {&kFinalTokens, "{(name)}", 0, 2, kWcharPtrType},
        {&kFinalTokens, "{(,)}", 0, 2, kWcharType},
        {&kFinalTokens, "{(OP)}", 1, 2, kWcharPtrType},
        {&kFinalTokens, "{(END)}", 0, 1, kPositionType},
        {&kFinalTokens, "{(')}", 0, 2, kWcharType},
        {&kFinalTokens, "{(FIND)}", 0, 1, kPositionType},
        {&kFinalTokens, "{(ELEMENTAL)}", 0, 1, kPositionType},
        {&kStatementTokens, "'", 0, 2, kWcharType},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t k = kind_of(c.interface->names, c.name);
        ASSERT_GT(k, 0);
        const KindDescriptor &d = c.interface->descriptors[static_cast<std::size_t>(k)];
        EXPECT_EQ(d.bracket_count, c.brackets);
        EXPECT_EQ(d.paren_count, c.parens);
        EXPECT_EQ(d.paren_types[0], c.first_type);
    }
}

TEST(TokenKinds, PhaseStatesAreNumberedInByteOrder)
{
    EXPECT_TRUE(ascending(fixed_column_symbols()));
    EXPECT_TRUE(ascending(fixed_line_symbols()));
    EXPECT_TRUE(ascending(fixed_stmt_symbols()));
}

// The group of a grammar symbol: nonterminals, terminals, action symbols,
// output symbols, numbered in this order.
int symbol_group(std::string_view name)
{
    if (name.starts_with("<"))
        return 0;
    if (name.starts_with("{("))
        return 3;
    return name.starts_with("{") ? 2 : 1;
}

TEST(TokenKinds, GrammarSymbolsAreNumberedGroupByGroupInByteOrder)
{
    struct Phase {
        const char *name;
        std::span<const std::string_view> symbols;
        std::span<const std::uint8_t> frames;
        std::size_t count, start, bottom;
        std::string_view start_name;
    };
    const Phase phases[] = {
        {"classifier", stmt_classifier_symbols(), stmt_classifier_frame_sizes(), 62, 55, 57, "<statements>"},
        {"free line", free_line_symbols(), free_line_frame_sizes(), 76, 17, 46, "<begin_of_source>"},
    };
    for (const Phase &p : phases) {
        SCOPED_TRACE(p.name);
        ASSERT_EQ(p.symbols.size(), p.count + 1);
        EXPECT_EQ(p.frames.size(), p.symbols.size());
        EXPECT_EQ(p.symbols[p.start], p.start_name);
        EXPECT_EQ(p.symbols[p.bottom], "BOTTOM-MARKER");
        for (std::size_t i = 2; i <= p.count; ++i) {
            int before = symbol_group(p.symbols[i - 1]), group = symbol_group(p.symbols[i]);
            EXPECT_LE(before, group) << p.symbols[i];
            if (before == group) {
                EXPECT_LT(p.symbols[i - 1], p.symbols[i]);
            }
        }
    }
}

TEST(TokenKinds, PositionWordsAndMissingColumns)
{
    std::uint32_t p = make_position(3, 1234, 56);
    EXPECT_EQ(position_level(p), 3u);
    EXPECT_EQ(position_line(p), 1234u);
    EXPECT_EQ(position_column(p), 56u);
    EXPECT_EQ(printed_column(make_position(0, 1, kMissingColumn)), -1);
}

}  // namespace
}  // namespace rzq::tokscan
