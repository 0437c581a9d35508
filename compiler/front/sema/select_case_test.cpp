// The SELECT CASE construct in FE2: case values as constants, open range
// ends, overlaps and the ascending order of INTEGER values.
#include <string>

#include "front/const/temporaries.h"
#include "front/sema/control_statements.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

using Numbers = std::vector<int>;

class SelectCaseTest : public testing::Fe2Fixture {
protected:
    std::string construct(const char* declaration, const char* selector, std::initializer_list<const char*> cases) {
        std::string s = std::string("program p\n") + declaration + "\nselect case (" + selector + ")\n";
        for (const char* c : cases) s += std::string("case (") + c + ")\nx = 1.0\n";
        return s + "end select\nend\n";
    }
    // The construct's values after the default record.
    std::vector<const scan::CaseValue*> values() const {
        std::vector<const scan::CaseValue*> v;
        auto* s = first_item_of<scan::SelectCaseItem>(scan::code::kSelectCase);
        if (!s || !s->default_value) return v;
        for (const scan::CaseValue* c = s->default_value->next; c; c = c->next) v.push_back(c);
        return v;
    }
    static const il::Cnt* constant(const void* x) {
        return scan::record_kind(x) == il::kind::kCnt ? static_cast<const il::Cnt*>(x) : nullptr;
    }
};

TEST_F(SelectCaseTest, Messages) {
    struct Case {
        const char* declaration;
        const char* selector;
        std::initializer_list<const char*> cases;
        Numbers expected;
    } cases[] = {
        {"integer(1) i", "i", {"200"}, {2312}},
        {"integer(1) i", "i", {"-128:127"}, {}},
        {"integer i", "i", {":5", "3"}, {2311}},
        {"integer i", "i", {":5, 3"}, {2322}},
        {"integer i", "i", {"1:3, 4:6"}, {}},
        {"logical l", "l", {".false., .false."}, {2322}},
        {"character c", "c", {"'b', 'a':'c'"}, {2322}},
        {"integer i", "i", {"5:1"}, {2313}},
        {"integer i", "i", {"1", "2", "1"}, {2311}},
        {"real x", "x", {"1"}, {2309}},
        {"logical l", "l", {".true.", ".true."}, {2311}},
        {"logical l", "l", {".true.", ".false."}, {}},
        {"logical l", "l", {".true.:"}, {1132}},
        {"logical l", "l", {"1:2"}, {2312}},
        {"integer i", "i", {"'a'"}, {2310}},
        {"character c", "c", {"'a':'c'", "'b'"}, {2311}},
        {"character c", "c", {"'a':'c'", "'d':"}, {}},
        {"integer i", "i", {"j"}, {1132}},
        {"integer i", "i", {"1.5"}, {1132}},
        {"integer a(2)", "a", {"1"}, {2500}},
        // A range over several earlier values: reported against the first.
        {"integer i", "i", {"3", "5, 1:9"}, {2311}},
        {"integer i", "i", {"9, 1", "5:7, :2"}, {2311}},
        {"integer i", "i", {"20", "5, 1:9"}, {2322}},
        {"integer i", "i", {"1:2", "7:8", "4", "3:6"}, {2311}},
        {"integer i", "i", {"1:2", "7:8", "4:5", "3", "6"}, {}},
        {"character c", "c", {"'x'", "'b', 'a':'z'"}, {2311}},
        {"character(2) c", "c", {"'b '", "'b'"}, {2311}},
    };
    for (const Case& c : cases) {
        const std::string source = construct(c.declaration, c.selector, c.cases);
        SCOPED_TRACE(source);
        compile(source);
        EXPECT_EQ(numbers(), c.expected);
    }
}

TEST_F(SelectCaseTest, AscendingIntegerValues) {
    compile(construct("integer i", "i", {"3", "1", "2"}));
    ASSERT_TRUE(numbers().empty());
    const std::vector<const scan::CaseValue*> v = values();
    ASSERT_EQ(v.size(), 3u);
    std::vector<std::int64_t> got;
    for (const scan::CaseValue* c : v) {
        ASSERT_NE(constant(c->value), nullptr);
        got.push_back(front::integer_value(constant(c->value)));
    }
    EXPECT_EQ(got, (std::vector<std::int64_t>{1, 2, 3}));
    // Each value still leads to its own CASE's block.
    EXPECT_NE(v[0]->target, v[2]->target);
    // The analysed selector stays with the statement.
    auto* s = first_item_of<AnalysedSelectCase>(scan::code::kSelectCase);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->descriptor, nullptr);
    EXPECT_EQ(s->descriptor->type, il::type::kI4);
    EXPECT_EQ(scan::record_kind(s->value), il::kind::kVar);
}

TEST_F(SelectCaseTest, RangesInAscendingOrder) {
    compile(construct("integer(2) i", "i", {"10:", "7:7", ":5, 6"}));
    ASSERT_TRUE(numbers().empty());
    const std::vector<const scan::CaseValue*> v = values();
    ASSERT_EQ(v.size(), 4u);
    ASSERT_EQ(scan::record_kind(v[0]->value), scan::kCaseRangeKind);
    EXPECT_EQ(front::integer_value(constant(static_cast<const scan::CaseRange*>(v[0]->value)->upper)), 5);
    ASSERT_NE(constant(v[1]->value), nullptr);
    EXPECT_EQ(front::integer_value(constant(v[1]->value)), 6);
    ASSERT_NE(constant(v[2]->value), nullptr);
    EXPECT_EQ(front::integer_value(constant(v[2]->value)), 7);
    ASSERT_EQ(scan::record_kind(v[3]->value), scan::kCaseRangeKind);
    EXPECT_EQ(front::integer_value(constant(static_cast<const scan::CaseRange*>(v[3]->value)->lower)), 10);
}

TEST_F(SelectCaseTest, OpenRangeEnds) {
    compile(construct("integer(2) i", "i", {":-1", "10:"}));
    ASSERT_TRUE(numbers().empty());
    std::vector<const scan::CaseValue*> v = values();
    ASSERT_EQ(v.size(), 2u);
    ASSERT_EQ(scan::record_kind(v[0]->value), scan::kCaseRangeKind);
    const auto* low = static_cast<const scan::CaseRange*>(v[0]->value);
    EXPECT_EQ(front::integer_value(constant(low->lower)), -32768);
    EXPECT_EQ(front::integer_value(constant(low->upper)), -1);
    const auto* high = static_cast<const scan::CaseRange*>(v[1]->value);
    EXPECT_EQ(front::integer_value(constant(high->upper)), 32767);

    compile(construct("character(4) c", "c", {"'B':", "'AAA'"}));
    ASSERT_TRUE(numbers().empty());
    v = values();
    ASSERT_EQ(v.size(), 2u);
    ASSERT_EQ(scan::record_kind(v[0]->value), scan::kCaseRangeKind);
    const il::Cnt* upper = constant(static_cast<const scan::CaseRange*>(v[0]->value)->upper);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->char_length(), 3u);
    EXPECT_EQ(std::string(upper->char_text(), upper->char_length()), std::string(3, '\xff'));
    EXPECT_EQ(static_cast<const scan::CaseRange*>(v[0]->value)->open_ends, scan::kCaseOpenUpper);

    // Beside constants of length 0 the limit still has a byte; the range
    // marks the end FE2 filled, and a bound written stays unmarked.
    compile(construct("character(4) c", "c", {":''"}));
    ASSERT_TRUE(numbers().empty());
    v = values();
    ASSERT_EQ(v.size(), 1u);
    ASSERT_EQ(scan::record_kind(v[0]->value), scan::kCaseRangeKind);
    const auto* blank = static_cast<const scan::CaseRange*>(v[0]->value);
    const il::Cnt* lower = constant(blank->lower);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(std::string(lower->char_text(), lower->char_length()), std::string(1, '\0'));
    EXPECT_EQ(constant(blank->upper)->char_length(), 0u);
    EXPECT_EQ(blank->open_ends, scan::kCaseOpenLower);

    compile(construct("character(2) c", "c", {"'a':achar(255)", "achar(0):'0'"}));
    ASSERT_TRUE(numbers().empty());
    v = values();
    ASSERT_EQ(v.size(), 2u);
    for (const scan::CaseValue* written : v)
        EXPECT_EQ(static_cast<const scan::CaseRange*>(written->value)->open_ends, 0);
}

TEST_F(SelectCaseTest, EqualBoundsBecomeOneValue) {
    compile(construct("integer i", "i", {"2:2"}));
    ASSERT_TRUE(numbers().empty());
    const std::vector<const scan::CaseValue*> v = values();
    ASSERT_EQ(v.size(), 1u);
    ASSERT_NE(constant(v[0]->value), nullptr);
    EXPECT_EQ(front::integer_value(constant(v[0]->value)), 2);
}

}  // namespace
}  // namespace rzq::sema
