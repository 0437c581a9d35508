// Intrinsic subroutine calls and intrinsic keyword arguments.
#include "front/const/intrinsic_table.h"
#include "front/const/literals.h"
#include "front/sema/calls.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

class IntrinsicSubroutineTest : public testing::Fe2Fixture {
protected:
    const scan::ProcedureReference* call() const {
        for (scan::StatementItem* i : items())
            if (i->code == scan::code::kCall) return static_cast<scan::CallItem*>(i)->reference;
        return nullptr;
    }
    // The routine code of the compiled CALL (0 when not rewritten).
    int routine(const std::string& declarations, const std::string& statement) {
        compile("program p\n" + declarations + "\n" + statement + "\nend\n");
        const scan::ProcedureReference* r = call();
        if (!r || r->reference_form != scan::kDfrCallIntrinsic || scan::record_kind(r->callee) != il::kind::kLbd)
            return 0;
        return static_cast<std::int16_t>(static_cast<const il::Lbd*>(r->callee)->key);
    }
};

TEST_F(IntrinsicSubroutineTest, RoutinesAndMessages) {
    const struct {
        const char* declarations;
        const char* statement;
        int routine;
        std::vector<int> messages;
    } cases[] = {
        {"character(6) d", "call date_and_time(d)", 250, {2374}},
        {"character(8) d", "call date_and_time(d)", 250, {}},
        {"integer v(7)", "call date_and_time(values=v)", 250, {2375}},
        {"integer v(2, 4)", "call date_and_time(values=v)", 0, {2373}},
        {"integer(2) v(8)", "call date_and_time(values=v)", 0, {2371}},
        {"integer i, j", "call mvbits(i, 30, 4, j, 0)", 0, {2381}},
        {"integer(8) i, j", "call mvbits(i, 30, 4, j, 0)", 257, {}},
        {"integer i, j", "call mvbits(i, -1, 2, j, 0)", 0, {2377}},
        {"integer(2) i2\ninteger j4", "call mvbits(i2, 0, 2, j4, 0)", 255, {2382}},
        {"integer i, j", "call mvbits(i, 0, 2, j, 31)", 0, {2384}},
        {"integer i", "call mvbits(i, 0, 2, 5, 0)", 0, {2383}},
        {"real(8) x", "call random_number(x)", 260, {}},
        {"real x", "call random_number(x)", 259, {}},
        {"real(8) x(4)", "call random_number(x)", 252, {}},
        {"integer k", "call random_number(k)", 0, {2371}},
        {"integer(8) c", "call system_clock(c)", 301, {}},
        {"integer c", "call system_clock(c)", 251, {}},
        {"integer n, q(4)", "call random_seed(size=n, put=q)", 0, {2372}},
        {"", "call random_seed()", 302, {}},
        {"integer g(4)", "call random_seed(get=g)", 302, {}},
        {"real t", "call cpu_time(t)", 258, {}},
        {"real t", "call cpu_time(t, t)", 0, {2372}},
        {"real t", "call cpu_time(tick=t)", 0, {2270}},
        {"", "call flush(6)", 0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(routine(c.declarations, c.statement), c.routine) << c.statement;
        EXPECT_EQ(numbers(), c.messages) << c.statement;
    }
}

TEST_F(IntrinsicSubroutineTest, LanguageLevelAndServiceRoutines) {
    block_.language_level = '7';
    EXPECT_EQ(routine("character(8) d", "call date_and_time(d)"), 0);
    EXPECT_EQ(numbers(), std::vector<int>{2370});
    ASSERT_NE(call(), nullptr);
    EXPECT_EQ(scan::record_kind(call()->callee), il::kind::kErd);
    block_.language_level = '9';
    block_.extension_language = 1;
    EXPECT_EQ(routine("", "call flush(6)"), 868);
    EXPECT_EQ(routine("", "call system('dir')"), 872);
    ASSERT_NE(call(), nullptr);
    ASSERT_NE(call()->arguments, nullptr);
    EXPECT_EQ(call()->arguments->count, 3);
    EXPECT_EQ(routine("", "call exit"), 0);
    EXPECT_EQ(numbers(), std::vector<int>{2372});
}

TEST_F(IntrinsicSubroutineTest, PureUnits) {
    compile("pure subroutine q(t, i, j)\nreal, intent(out) :: t\ninteger, intent(in) :: i\n"
            "integer, intent(out) :: j\ncall cpu_time(t)\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2544});
    compile("pure subroutine q(i, j)\ninteger, intent(in) :: i\ninteger, intent(inout) :: j\n"
            "call mvbits(i, 0, 2, j, 0)\nend\n");
    EXPECT_TRUE(numbers().empty());
}

class KeywordTest : public testing::Fe2Fixture {
protected:
    // An argument list of keywords ("" a positional entry) with values.
    scan::ArgumentList* list(const std::vector<const char*>& keywords) {
        auto* l = fe2_arena().make<scan::ArgumentList>(il::kind::kAad);
        scan::ActualArgument** tail = &l->first;
        for (const char* k : keywords) {
            auto* e = fe2_arena().make<scan::ActualArgument>(il::kind::kAae);
            e->owner = l;
            e->value = e;   // any non-null value
            if (*k) {
                const std::size_t n = std::strlen(k);
                auto* s = fe2_arena().make<il::Spl>(il::kind::kSpl, n + 1);
                s->length = static_cast<std::uint16_t>(n);
                std::memcpy(s->text(), k, n + 1);
                e->keyword = s;
            }
            *tail = e;
            tail = &e->next;
            ++l->count;
        }
        return l;
    }
    static int code(const char* name) { return front::find_intrinsic_function(name, std::strlen(name))->code; }
    static std::vector<std::string> order(const scan::ArgumentList& l) {
        std::vector<std::string> v;
        for (const scan::ActualArgument* e = l.first; e; e = e->next)
            v.push_back(!e->value ? "-" : e->keyword ? std::string(e->keyword->text(), e->keyword->length) : "");
        return v;
    }
};

TEST_F(KeywordTest, Reordering) {
    scan::ArgumentList* index = list({"BACK", "STRING", "SUBSTRING"});
    EXPECT_EQ(match_intrinsic_keywords(index, code("INDEX"), 1, 2, 1), 0);
    EXPECT_EQ(order(*index), (std::vector<std::string>{"STRING", "SUBSTRING", "BACK"}));
    scan::ArgumentList* clock = list({"COUNT_MAX"});
    EXPECT_EQ(match_intrinsic_keywords(clock, 251, 0, 0, 0), 0);
    EXPECT_EQ(order(*clock), (std::vector<std::string>{"-", "-", "COUNT_MAX"}));
    scan::ArgumentList* max = list({"A1", "A3", "A2"});
    EXPECT_EQ(match_intrinsic_keywords(max, code("MAX"), 1, 2, 1), 0);
    EXPECT_EQ(order(*max), (std::vector<std::string>{"A1", "A3", "A2"}));
}

TEST_F(KeywordTest, Results) {
    const int sqrt = code("SQRT");
    EXPECT_EQ(match_intrinsic_keywords(list({"Y"}), sqrt, 1, 1, 1), kKeywordUnknown);
    EXPECT_EQ(match_intrinsic_keywords(list({"X", "X"}), sqrt, 1, 1, 1), kKeywordTwice);
    EXPECT_EQ(match_intrinsic_keywords(list({"X"}), sqrt, 1, 1, 6), kKeywordNotAllowed);
    EXPECT_EQ(match_intrinsic_keywords(list({"STRING", ""}), code("INDEX"), 1, 2, 1), kKeywordPositionalAfter);
    EXPECT_EQ(match_intrinsic_keywords(list({"BACK"}), code("INDEX"), 1, 2, 1), kKeywordMissing);
    EXPECT_EQ(match_intrinsic_keywords(list({"", "STRING"}), code("INDEX"), 1, 2, 1), kKeywordTwice);
    EXPECT_EQ(match_intrinsic_keywords(list({"", "A1"}), code("MAX"), 1, 2, 1), kKeywordTwice);
    EXPECT_EQ(match_intrinsic_keywords(list({"A0"}), code("MAX"), 1, 2, 1), kKeywordUnknown);
    EXPECT_EQ(match_intrinsic_keywords(nullptr, sqrt, 1, 1, 1), 0);
}

}  // namespace
}  // namespace rzq::sema
