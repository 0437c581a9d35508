// CALL statements: the procedure FE3 calls, the argument list it passes,
// the counts of hidden lengths and alternate returns, and the messages.
#include "front/const/literals.h"
#include "front/const/services.h"
#include "front/sema/calls.h"
#include "front/sema/loop_records.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

class CallTest : public testing::Fe2Fixture {
protected:
    // The DFR of the n-th CALL of the first unit.
    const scan::ProcedureReference* call(int n = 0) const {
        for (scan::StatementItem* i : items())
            if (i->code == scan::code::kCall && n-- == 0) return static_cast<scan::CallItem*>(i)->reference;
        return nullptr;
    }
    static std::vector<const scan::ActualArgument*> entries(const scan::ProcedureReference& r) {
        std::vector<const scan::ActualArgument*> v;
        for (const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next)
            v.push_back(a);
        return v;
    }
    std::vector<int> numbers_of(const std::string& source) {
        compile(source);
        return numbers();
    }
};

TEST_F(CallTest, ExternalCallsShareOneErd) {
    compile("program p\nreal x, a(10)\ncall u(x, a, 10)\ncall u(x, a, 3)\nend\n");
    EXPECT_TRUE(numbers().empty());
    const scan::ProcedureReference* first = call(0);
    const scan::ProcedureReference* second = call(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(scan::record_kind(first->callee), il::kind::kErd);
    EXPECT_EQ(first->callee, second->callee);
    const auto* erd = static_cast<const ExternalReference*>(first->callee);
    EXPECT_EQ(erd->procedure_kind, 5);
    EXPECT_EQ(erd->type_code, 0);
    EXPECT_EQ(first->reference_form, scan::kDfrCallSubroutine);
    EXPECT_TRUE(first->form & scan::kDfrFormSubroutine);
    const auto args = entries(*first);
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0]->value, variable("x"));
    EXPECT_EQ(static_cast<const Dco*>(args[1]->descriptor)->type, front::kReal4);
    EXPECT_NE(static_cast<const Dco*>(args[1]->descriptor)->shape, nullptr);
    EXPECT_EQ(scan::record_kind(args[2]->value), il::kind::kCnt);
    for (std::size_t i = 0; i < args.size(); ++i) EXPECT_EQ(args[i]->position, i + 1);
}

// A subroutine EXTERNAL declares is called even when an intrinsic
// subroutine has its name; undeclared, the name is the intrinsic's.
TEST_F(CallTest, ExternalWinsOverAnIntrinsicSubroutinesName) {
    compile("program p\nexternal random_seed\ncall random_seed(5)\nend\n");
    EXPECT_TRUE(numbers().empty());
    ASSERT_NE(call(0), nullptr);
    ASSERT_EQ(scan::record_kind(call(0)->callee), il::kind::kErd);
    EXPECT_EQ(static_cast<const ExternalReference*>(call(0)->callee)->procedure_kind, 5);
    EXPECT_EQ(numbers_of("program p\ncall random_seed(5)\nend\n"), std::vector<int>{2379});
}

TEST_F(CallTest, CountsAndArgumentClass) {
    compile("program p\nreal x\ncall v('AB', 'C')\ncall v(*10, *20)\ncall v((x))\ncall v(x)\n10 continue\n"
            "20 continue\nend\n");
    EXPECT_TRUE(numbers().empty());
    ASSERT_NE(call(0), nullptr);
    EXPECT_EQ(call(0)->hidden_lengths, 2);
    EXPECT_EQ(call(1)->alternate_returns, 2);
    EXPECT_EQ(call(1)->hidden_lengths, 0);
    ASSERT_EQ(entries(*call(2)).size(), 1u);
    EXPECT_EQ(entries(*call(2))[0]->argument_class, scan::kArgumentVariableExpression);
    EXPECT_EQ(entries(*call(3))[0]->argument_class, 0);
}

TEST_F(CallTest, InternalAndHostCalls) {
    compile("program p\nreal x\ncall t(x)\ncontains\nsubroutine t(y)\nreal y\ny = 1.0\nend subroutine\nend\n");
    EXPECT_TRUE(numbers().empty());
    ASSERT_NE(call(), nullptr);
    ASSERT_EQ(scan::record_kind(call()->callee), il::kind::kPud);
    EXPECT_EQ(static_cast<const il::Pud*>(call()->callee)->unit_kind, 4);
    const struct {
        const char* source;
        std::vector<int> messages;
    } cases[] = {
        {"subroutine s\ncall s\nend\n", {2230}},
        {"recursive subroutine s\ncall s\nend\n", {}},
        {"subroutine h\ncall t\ncontains\nsubroutine t\ncall h\nend subroutine\nend\n", {2230}},
        {"program p\ncall u(x=1)\nend\n", {2525}},
        {"program p\ncall f(1)\ncontains\nreal function f(i)\nf = i\nend function\nend\n", {2223}},
        {"program p\ncall t(1.0, 2.0)\ncontains\nsubroutine t(a)\nend subroutine\nend\n", {2519}},
        // A dummy procedure passed on keeps its own type.
        {"recursive subroutine w(c)\nreal c\ncall c\ncall w(c)\nend\n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(numbers_of(c.source), c.messages) << c.source;
}

TEST_F(CallTest, ElementalArguments) {
    const std::string head = "program p\nreal a(10), b, c(5)\n";
    const std::string tail =
        "contains\nelemental subroutine e(x, y)\nreal, intent(in) :: x\nreal, intent(out) :: y\ny = x\n"
        "end subroutine\nend\n";
    EXPECT_EQ(numbers_of(head + "call e(a(1:10), b)\n" + tail), std::vector<int>{2552});
    EXPECT_EQ(numbers_of(head + "call e(a(1:10), c(1:5))\n" + tail), std::vector<int>{2552});
    EXPECT_TRUE(numbers_of(head + "call e(1.0, c(1:5))\n" + tail).empty());
    EXPECT_TRUE(numbers_of(head + "call e(a(1:5), c(1:5))\n" + tail).empty());
}

TEST_F(CallTest, PureUnitsAndByValueArguments) {
    const struct {
        const char* source;
        std::vector<int> messages;
    } cases[] = {
        {"pure subroutine q(t)\nreal, intent(out) :: t\ncall u(t)\nend\n", {2544}},
        {"program p\nreal a(3)\ncall u(%val(a))\nend\n", {2500}},
        {"program p\ncomplex z\ncall u(%val(z))\nend\n", {2281}},
        {"program p\ninteger i\ncall u(%val(i))\nend\n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(numbers_of(c.source), c.messages) << c.source;
    compile("program p\ninteger i\ncall u(%val(i))\nend\n");
    ASSERT_NE(call(), nullptr);
    ASSERT_EQ(entries(*call()).size(), 1u);
    EXPECT_TRUE(entries(*call())[0]->flags & scan::kArgumentByValue);
    EXPECT_EQ(entries(*call())[0]->value, variable("i"));
}

TEST_F(CallTest, DoVariableArgumentsMarkTheirLoop) {
    compile("program p\ninteger i, j, n\nn = 3\ndo i = 1, n\ndo j = 1, n\ncall s(i)\nend do\nend do\nend\n");
    EXPECT_TRUE(numbers().empty());
    // The walk ends with the loop tree of the last unit walked: this one.
    const Iod* root = unit_loop_tree();
    ASSERT_NE(root, nullptr);
    const Iod* outer = root->first_inner;
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(outer->first_inner, nullptr);
    EXPECT_TRUE(outer->mark_word & kIodVariableRedefined);
    EXPECT_FALSE(outer->first_inner->mark_word & kIodVariableRedefined);
}

}  // namespace
}  // namespace rzq::sema

namespace rzq::sema {
namespace {

class ProcedureNameArgumentTest : public testing::Fe2Fixture {
protected:
    // The first actual argument of the program's CALL.
    const scan::ActualArgument* passed(const std::string& declarations, const std::string& name) {
        compile("program p\n" + declarations + "call s(" + name + ")\nend\n");
        for (scan::StatementItem* i : items())
            if (i->code == scan::code::kCall) {
                const scan::ProcedureReference* r = static_cast<scan::CallItem*>(i)->reference;
                return r && r->arguments ? r->arguments->first : nullptr;
            }
        return nullptr;
    }
};

TEST_F(ProcedureNameArgumentTest, IntrinsicsPassTheirRoutines) {
    const struct {
        const char* declarations;
        const char* name;
        bool promote;
        int code;
        int type;
    } cases[] = {
        {"intrinsic sin\n", "sin", false, 72, front::kReal4},
        {"intrinsic sin\n", "sin", true, 73, front::kReal8},
        {"intrinsic dsin\n", "dsin", false, 73, front::kReal8},
        {"intrinsic float\n", "float", false, 7, front::kReal4},
        {"intrinsic float\n", "float", true, 11, front::kReal8},
        {"intrinsic index\n", "index", false, 167, front::kInteger4},  // the two-argument specific
        // The promoted reference's specific, whatever the table order.
        {"intrinsic anint\n", "anint", true, 32, front::kReal8},      // DNINT, not DINT
        {"intrinsic sign\n", "sign", true, 43, front::kReal8},        // DSIGN
        {"intrinsic dim\n", "dim", true, 47, front::kReal8},          // DDIM
        {"intrinsic nint\n", "nint", true, 35, front::kInteger4},     // IDNINT
        {"intrinsic csin\n", "csin", true, 76, front::kComplex8},     // CDSIN
        // The products pass entries that take their arguments by address.
        {"intrinsic dprod\n", "dprod", false, 49, front::kReal8},
        {"intrinsic dprod\n", "dprod", true, 1890, front::kReal8},    // of REAL(8) arguments
        {"intrinsic qprod\n", "qprod", false, 1892, front::kReal16},
        // Conversions: the entry of the widened argument and result types.
        {"intrinsic dble\n", "dble", false, 10, front::kReal8},
        {"intrinsic dble\n", "dble", true, 1893, front::kReal8},     // REAL(8) to REAL(8)
        {"intrinsic sngl\n", "sngl", true, 1893, front::kReal8},     // DBLEQ's row
        {"intrinsic qext\n", "qext", true, 16, front::kReal16},      // QEXTD
        {"intrinsic int\n", "int", true, 3, front::kInteger4},       // IDINT
    };
    for (const auto& c : cases) {
        block_.double_switch = c.promote ? 1 : 0;
        const scan::ActualArgument* a = passed(c.declarations, c.name);
        EXPECT_TRUE(numbers().empty()) << c.name;
        ASSERT_NE(a, nullptr) << c.name;
        ASSERT_EQ(scan::record_kind(a->value), il::kind::kInd) << c.name;
        const auto* ind = static_cast<const il::Ind*>(a->value);
        EXPECT_EQ(static_cast<int>(static_cast<std::int16_t>(ind->key)), c.code) << c.name;
        EXPECT_EQ(ind->type, c.type) << c.name;
        ASSERT_NE(a->descriptor, nullptr);
        EXPECT_EQ(static_cast<const Dco*>(a->descriptor)->type, c.type) << c.name;
    }
    block_.double_switch = 0;
}

TEST_F(ProcedureNameArgumentTest, NamesThatCannotBePassed) {
    const struct {
        const char* declarations;
        const char* name;
        int message;
    } cases[] = {
        {"intrinsic max0\n", "max0", 2243},
        {"intrinsic cmplx\n", "cmplx", 2243},
        {"intrinsic merge\n", "merge", 2243},     // a Fortran 90 generic
        {"intrinsic mvbits\n", "mvbits", 2243},   // a subroutine
    };
    for (const auto& c : cases) {
        passed(c.declarations, c.name);
        EXPECT_EQ(numbers(), std::vector<int>{c.message}) << c.name;
    }
    block_.default_real_to_r8 = 1;
    passed("intrinsic float\n", "float");
    EXPECT_EQ(numbers(), std::vector<int>{2243});
    block_.default_real_to_r8 = 0;
}

// An internal procedure passed in a function reference passes its unit,
// as in a CALL, never an external of its name.
TEST_F(ProcedureNameArgumentTest, InternalProceduresPassTheirUnit) {
    const char* sources[] = {
        "program p\ncall s(f)\ncontains\nreal function f(x)\nf = x\nend function\nend\n",
        "program p\ny = h(1, f)\ncontains\nreal function f(x)\nf = x\nend function\nend\n",
    };
    for (const char* source : sources) {
        SCOPED_TRACE(source);
        compile(source);
        EXPECT_TRUE(numbers().empty());
        const scan::ProcedureReference* r = nullptr;
        for (scan::StatementItem* i : items()) {
            if (i->code == scan::code::kCall) r = static_cast<scan::CallItem*>(i)->reference;
            if (i->code == scan::code::kAssignment) {
                const auto* a = static_cast<const AnalysedAssignment*>(static_cast<const void*>(i));
                if (scan::record_kind(a->expression) == scan::kProcedureReferenceKind)
                    r = static_cast<const scan::ProcedureReference*>(a->expression);
            }
        }
        ASSERT_NE(r, nullptr);
        ASSERT_NE(r->arguments, nullptr);
        const scan::ActualArgument* a = r->arguments->first;
        while (a->next) a = a->next;
        ASSERT_EQ(scan::record_kind(a->value), il::kind::kPud);
        EXPECT_EQ(static_cast<const il::Pud*>(a->value)->unit_kind, 3);
        il::Cud* cud = driver::ctx().compile_unit;
        for (il::Record* x = cud ? cud->routine_list : nullptr; x; x = x->link)
            if (x->kind == il::kind::kErd) {
                const il::Spl* n = reinterpret_cast<const ExternalReference*>(x)->name;
                EXPECT_FALSE(n->length == 1 && (n->text()[0] == 'F' || n->text()[0] == 'f'));
            }
    }
}

TEST_F(ProcedureNameArgumentTest, ExternalNamesPassTheirErd) {
    const scan::ActualArgument* a = passed("external sin\nreal sin\n", "sin");
    EXPECT_TRUE(numbers().empty());
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(scan::record_kind(a->value), il::kind::kErd);
}

}  // namespace
}  // namespace rzq::sema

namespace rzq::sema {
namespace {

class EntryCallTest : public testing::Fe2Fixture {};

TEST_F(EntryCallTest, CallsOfTheUnitsOwnEntry) {
    const struct {
        const char* source;
        std::vector<int> messages;
    } cases[] = {
        {"subroutine s\nreturn\nentry e\ncall e\nend\n", {2231}},
        {"recursive subroutine s\nreturn\nentry e\ncall e\nend\n", {}},
        // The ENTRY statement's dummies, not the unit's.
        {"recursive subroutine s(k, j)\ninteger k, j\nreturn\nentry e(m)\ncall e(m - 1)\nend\n", {}},
        {"recursive subroutine s\nreturn\nentry e(m)\ncall e(1, 2)\nend\n", {2519}},
        {"subroutine s\nreturn\nentry e\nend\nprogram p\ncall e\nend\n", {}},
    };
    for (const auto& c : cases) {
        compile(c.source);
        EXPECT_EQ(numbers(), c.messages) << c.source;
    }
}

TEST_F(EntryCallTest, TheEntryIsCalledByItsName) {
    compile("recursive subroutine s(k, j)\ninteger k, j\nreturn\nentry e(m)\ncall e(m - 1)\nend\n");
    EXPECT_TRUE(numbers().empty());
    const scan::ProcedureReference* r = nullptr;
    for (scan::StatementItem* i : items())
        if (i->code == scan::code::kCall) r = static_cast<scan::CallItem*>(i)->reference;
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(scan::record_kind(r->callee), il::kind::kErd);
    const auto* e = static_cast<const ExternalReference*>(r->callee);
    EXPECT_EQ(std::string(e->name->text(), e->name->length), "E");
    ASSERT_NE(r->arguments, nullptr);
    EXPECT_EQ(r->arguments->count, 1);
}

}  // namespace
}  // namespace rzq::sema
