// Structure constructors on types whose components the tests enter in
// place of FE1's: values paired with components, converted and checked.
#include "front/const/init_expression.h"
#include "front/const/literals.h"
#include "front/const/temporaries.h"
#include "front/sema/calls.h"
#include "front/sema/storage_standin.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

class ConstructorValueTest : public testing::Fe2Fixture {
protected:
    // Compiles "x = <constructor>" for a type t, gives t the components
    // (type codes; a negative code a POINTER component) and analyses the
    // constructor again: 0 with the DTS.
    int construct(const std::string& constructor, const std::vector<int>& components, const Dts** out,
                  const std::string& declarations = "") {
        compile("program p\ntype t\ninteger i\nend type\ntype(t) x\n" + declarations + "\nx = " + constructor +
                "\nend\n");
        scan::DerivedTypeDef* d = unit && unit->info ? unit->info->derived_types : nullptr;
        auto* a = first_item_of<AnalysedAssignment>(scan::code::kAssignment);
        if (!d || !a) return -1;
        // What the walk said of the constructor against FE1's one component.
        if (unit_) unit_->message_groups = nullptr;
        il::Var** at = &d->first_component;
        for (int code : components) {
            auto* c = fe2_arena().make<il::Var>(il::kind::kVar);
            c->type = static_cast<std::uint8_t>(code < 0 ? -code : code);
            if (code < 0) c->flags2 |= scan::kVar2Pointer;
            *at = c;
            at = reinterpret_cast<il::Var**>(&c->link);
        }
        d->member_count = static_cast<std::int32_t>(components.size());
        Fe2StatementState& s = fe2_statement_state();
        s.unit = unit;
        s.current_statement = a;
        const void* value = nullptr;
        Dco* descriptor = nullptr;
        const int r = analyse_token_list(a->expression_tokens, &value, &descriptor);
        s.unit = nullptr;
        s.current_statement = nullptr;
        *out = scan::record_kind(value) == kDtsKind ? static_cast<const Dts*>(value) : nullptr;
        return r;
    }
    static std::int64_t integer(const void* v) {
        return scan::record_kind(v) == il::kind::kCnt ? front::integer_value(static_cast<const il::Cnt*>(v)) : -99;
    }
};

TEST_F(ConstructorValueTest, ValuesTakeTheirComponentsTypes) {
    const Dts* dts = nullptr;
    ASSERT_EQ(construct("t(1.5, 2)", {front::kInteger4, front::kReal4}, &dts), 0);
    EXPECT_TRUE(numbers().empty());
    ASSERT_NE(dts, nullptr);
    ASSERT_EQ(dts->count, 2u);
    EXPECT_EQ(dts->descriptor->type, front::kDerived);
    EXPECT_TRUE(dts->descriptor->flags & kDcoStructureValue);
    const Dte* i = dts->values;
    ASSERT_NE(i, nullptr);
    const Dte* r = i->next;
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(scan::record_kind(i->value), il::kind::kCnt);
    EXPECT_EQ(static_cast<const il::Cnt*>(i->value)->type, front::kInteger4);
    EXPECT_EQ(integer(i->value), 1);
    ASSERT_EQ(scan::record_kind(r->value), il::kind::kCnt);
    EXPECT_EQ(static_cast<const il::Cnt*>(r->value)->type, front::kReal4);
    EXPECT_EQ(r->descriptor->type, front::kReal4);
}

TEST_F(ConstructorValueTest, Messages) {
    const struct {
        const char* constructor;
        std::vector<int> components;
        const char* declarations;
        int message;
    } cases[] = {
        {"t(1)", {front::kInteger4, front::kReal4}, "", 2131},
        {"t(.true., 1.0)", {front::kInteger4, front::kReal4}, "", 2130},
        {"t('a', 1.0)", {front::kInteger4, front::kReal4}, "", 2130},
        {"t(a)", {front::kReal4}, "real a(3)", 2129},
        {"t(y)", {-front::kReal4}, "real y", 2134},
        {"t(y)", {-front::kReal4}, "integer, target :: y", 2128},
        {"t((y))", {-front::kReal4}, "real, target :: y", 2134},
    };
    for (const auto& c : cases) {
        const Dts* dts = nullptr;
        EXPECT_EQ(construct(c.constructor, c.components, &dts, c.declarations), 1) << c.constructor;
        EXPECT_EQ(numbers(), std::vector<int>{c.message}) << c.constructor;
    }
    const Dts* dts = nullptr;
    EXPECT_EQ(construct("t(y)", {-front::kReal4}, &dts, "real, target :: y"), 0);
    EXPECT_TRUE(numbers().empty());
    EXPECT_TRUE(variable("y")->flags1 & kVar1DefinedIndirectly);
}

// An array constructor as the value of an array component of derived type
// is of its items' type.
TEST_F(ConstructorValueTest, ArrayConstructorOfADerivedComponentsType) {
    const std::string types =
        "program p\ntype pt\nreal x\nend type\ntype other\nreal x\nend type\n"
        "type poly\ninteger n\ntype(pt) v(2)\nend type\ntype(poly) q\n";
    const struct {
        const char* statement;
        std::vector<int> messages;
    } cases[] = {
        {"q = poly(2, (/ pt(1.0), pt(2.0) /))", {}},
        {"q = poly(2, (/ q%v(2), q%v(1) /))", {}},
        {"q = poly(2, (/ other(1.0), other(2.0) /))", {2133}},
    };
    for (const auto& c : cases) {
        compile(types + c.statement + "\nend\n");
        EXPECT_EQ(numbers(), c.messages) << c.statement;
    }
}

// Function results as values of array and scalar components: the result
// of an intrinsic or user array function keeps its derived type and rank.
TEST_F(ConstructorValueTest, FunctionResultsAsComponentValues) {
    const std::string program =
        "program p\ntype t\ninteger i\nend type\ntype o\ninteger i\nend type\n"
        "type w\ntype(t) a(3)\nend type\ntype s\ntype(t) b\nend type\n"
        "type cw\ncharacter(2) c(3)\nend type\ntype r2\nreal a(2, 3)\nend type\n"
        "type(t) y(3), y4(4), g(2, 3)\ntype(o) x(3)\ntype(w) v\ntype(s) u\ntype(cw) q\ntype(r2) e\n"
        "character(2) c(3)\ninteger i3(3)\nlogical m(3)\nreal f(3), f23(2, 3)\n";
    const std::string functions =
        "\ncontains\nfunction rev(a)\ntype(t) a(3), rev(3)\nrev = a\nend function\n"
        "function one()\ntype(t) one\none = t(1)\nend function\nend\n";
    const struct {
        const char* statement;
        std::vector<int> messages;
    } cases[] = {
        {"v = w(cshift(y, 1))", {}},
        {"v = w(eoshift(y, 1, y(2)))", {}},
        {"v = w(pack(y, m))", {}},
        {"v = w(merge(cshift(y, 1), y, m))", {}},
        {"v = w(reshape(transpose(g), (/ 3 /)))", {}},
        {"v = w(rev(y))", {}},
        {"v = w(y(1))", {}},
        {"v = w(one())", {}},
        {"u = s(y(2))", {}},
        {"u = s(one())", {}},
        {"u = s(merge(y(1), y(3), .false.))", {}},
        {"q = cw(cshift(c, 1))", {}},
        {"e = r2(transpose(reshape(f, (/ 3, 2 /), f)))", {}},
        {"y = (/ cshift(y(1:2), 1), rev(y(1:1)) /)", {}},
        {"v = w(cshift(x, 1))", {2133}},
        {"v = w(rev(y)) ; u = s(x(1))", {2133}},
        {"u = s(merge(y(1), x(1), .true.))", {2268}},
        {"u = s(cshift(y, 1))", {2129}},
        {"v = w(g)", {2129}},
        {"v = w(cshift(g, 1))", {2129}},
        {"v = w(transpose(g))", {2129}},
        {"e = r2(f)", {2129}},
        {"e = r2(cshift(f, 1))", {2129}},
        {"q = cw(cshift(i3, 1))", {2130}},
        {"y = (/ cshift(y(1:2), 1), x(1) /)", {2122}},
        {"y = (/ rev(y(1:1)), i3(1:2) /)", {2121}},
    };
    for (const auto& c : cases) {
        compile(program + c.statement + functions);
        EXPECT_EQ(numbers(), c.messages) << c.statement;
    }
}

// Values of array components whose constant extents differ from the
// component's; run-time extents and POINTER components stay unchecked.
TEST_F(ConstructorValueTest, ComponentExtentsAgainstConstantShapes) {
    const std::string program =
        "program p\ntype w\nreal a(3)\nend type\ntype m2\ninteger b(0:1, 2)\ntype(w) in\nend type\n"
        "type pt\nreal, pointer :: p(:)\nend type\n"
        "type(w) x\ntype(m2) z\ntype(pt) v\nreal r4(4), r3(3)\nreal, target :: t4(4)\n"
        "integer i22(2, 2), i23(2, 3), n\n";
    const struct {
        const char* statement;
        std::vector<int> messages;
    } cases[] = {
        {"x = w(r4)", {2129}},
        {"x = w((/ 1.0, 2.0, 3.0, 4.0 /))", {2129}},
        {"x = w(r4(1:2))", {2129}},
        {"z = m2(i23, w(r3))", {2129}},
        {"z = m2(i22, w(r4))", {2129}},
        {"z = m2(i22, x) ; x = w(z%in%a(1:2))", {2129}},
        {"x = w(r3)", {}},
        {"x = w(r4(2:4))", {}},
        {"x = w(z%in%a)", {}},
        {"z = m2(i22, w(r3))", {}},
        {"x = w(r4(1:n))", {}},
        {"x = w(1.0)", {}},
        {"v = pt(t4)", {}},
    };
    for (const auto& c : cases) {
        compile(program + c.statement + "\nend\n");
        EXPECT_EQ(numbers(), c.messages) << c.statement;
    }
}

// A derived type and a generic interface of its name (an overloaded
// structure constructor): the generic when one of its specifics fits.
class OverloadedConstructorTest : public testing::Fe2Fixture {
protected:
    // A type pt of one INTEGER component; with specifics, a generic pt of
    // those external functions (each of one argument of the given type).
    void program(const std::vector<std::pair<const char*, const char*>>& specifics, const std::string& body) {
        std::string source = "program p\ntype pt\ninteger x\nend type\n";
        if (!specifics.empty()) {
            source += "interface pt\n";
            for (const auto& [name, type] : specifics)
                source += std::string("real function ") + name + "(a)\n" + type + " a\nend function\n";
            source += "end interface\n";
        }
        fe1_diagnostics_to_unit = true;
        compile(source + body + "end\n");
    }
    std::vector<int> all_messages() const {
        std::vector<int> v = fe1_messages;
        for (int n : numbers()) v.push_back(n);
        return v;
    }
};

TEST_F(OverloadedConstructorTest, InitializationExpressions) {
    const struct {
        std::vector<std::pair<const char*, const char*>> specifics;
        const char* body;
        std::vector<int> messages;
        bool folded;
    } cases[] = {
        // No generic: the folded constant.
        {{}, "type(pt), parameter :: c = pt(3)\n", {}, true},
        // No specific fits (a REAL one takes no INTEGER): the constructor.
        {{{"fr", "real"}}, "type(pt), parameter :: c = pt(3)\n", {}, true},
        // A specific fits: a function reference, no constant.
        {{{"fi", "integer"}}, "type(pt), parameter :: c = pt(3)\n", {1184}, false},
        // Two fit.
        {{{"fi", "integer"}, {"fj", "integer"}}, "type(pt), parameter :: c = pt(3)\n", {2520}, false},
        // An argument that is no constant.
        {{{"fr", "real"}}, "integer n\ntype(pt), parameter :: c = pt(n)\n", {1185}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body + std::to_string(c.specifics.size()));
        program(c.specifics, c.body);
        EXPECT_EQ(all_messages(), c.messages);
        il::Var* v = variable("c");
        ASSERT_NE(v, nullptr);
        const void* value = front::named_constant_value(v);
        EXPECT_EQ(value != nullptr && front::is_constant_object(value), c.folded);
    }
}

TEST_F(OverloadedConstructorTest, ExecutableReferences) {
    program({{"fi", "integer"}}, "type(pt) q\nreal r\nr = pt(3)\nq = pt(2.5)\n");
    EXPECT_TRUE(all_messages().empty());
    std::vector<const void*> values;
    for (scan::StatementItem* i : items())
        if (i->code == scan::code::kAssignment) values.push_back(static_cast<AnalysedAssignment*>(i)->expression);
    ASSERT_EQ(values.size(), 2u);
    // pt(3): the specific; pt(2.5): no specific fits, the constructor.
    ASSERT_EQ(scan::record_kind(values[0]), scan::kProcedureReferenceKind);
    EXPECT_EQ(static_cast<const scan::ProcedureReference*>(values[0])->procedure_class, 2);
    EXPECT_EQ(scan::record_kind(values[1]), kDtsKind);
    // Two fitting specifics outside an initialization: 2520 as for any generic.
    program({{"fi", "integer"}, {"fj", "integer"}}, "real r\nr = pt(3)\n");
    EXPECT_EQ(all_messages(), std::vector<int>{2520});
}

}  // namespace
}  // namespace rzq::sema
