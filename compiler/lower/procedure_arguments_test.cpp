// Dummy procedures and procedures passed as actual arguments, lowered from
// FE2's records of real sources.
#include <string>
#include <vector>

#include "driver/base/context.h"
#include "front/const/symbols.h"
#include "front/sema/fe2.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower::testing {
namespace {

class ProcedureArgumentTest : public SourceLoweringFixture {
protected:
    static constexpr int kGetdaa = 113;
    static std::vector<il::Aae*> items(il::Record* list) {
        std::vector<il::Aae*> out;
        if (!list || list->kind != il::kind::kAad) return out;
        for (il::Record* e = static_cast<il::Aad*>(list)->words[0]; e; e = e->link) out.push_back(static_cast<il::Aae*>(e));
        return out;
    }
    static std::vector<il::Gen*> calls(const std::vector<il::Gen*>& ops) {
        std::vector<il::Gen*> out;
        for (il::Gen* g : ops)
            if (g->opcode == opc::kCallpe || g->opcode == opc::kCallpi) out.push_back(g);
        return out;
    }
};

TEST_F(ProcedureArgumentTest, DummySubroutineIsCalledThroughTheAddressItReceived) {
    std::vector<il::Gen*> ops = lowered_source("subroutine apply(f, x)\nexternal f\nreal x\ncall f(x)\nend\n");
    il::Var* f = named("F");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->companion, nullptr);
    // The slot the prologue fills is the callee: the call goes through its value.
    std::vector<il::Gen*> c = calls(ops);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0]->opcode, opc::kCallpe);
    EXPECT_EQ(c[0]->operand(2), f->companion);
    EXPECT_EQ(c[0]->type, 0);
    std::vector<il::Aae*> e = items(c[0]->operand(3));
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0]->flags & 0x01, 0);
    // The dummy counts among the arguments: X's slot is still filled from argument 2.
    il::Var* x = named("X");
    ASSERT_NE(x, nullptr);
    for (il::Gen* g : ops)
        if (g->opcode == kGetdaa && g->operand(1) == x->companion) {
            EXPECT_EQ(static_cast<il::Aae*>(g->operand(2))->position, 2);
        }
}

TEST_F(ProcedureArgumentTest, DummyFunctionAnswersItsValue) {
    struct Case {
        const char* declaration;
        int type;
    };
    for (Case k : {Case{"real, external :: f", il::type::kR4}, Case{"real(8) f\nexternal f", il::type::kR8},
                   Case{"integer f\nexternal f", il::type::kI4}}) {
        std::vector<il::Gen*> ops =
            lowered_source(std::string("subroutine s(f, y)\n") + k.declaration + "\nreal y\ny = f(y) + 1\nend\n");
        std::vector<il::Gen*> c = calls(ops);
        ASSERT_EQ(c.size(), 1u) << k.declaration;
        EXPECT_EQ(c[0]->operand(2), named("F")->companion);
        EXPECT_EQ(c[0]->type, k.type);
        ASSERT_NE(c[0]->operand(1), nullptr);
        EXPECT_EQ(c[0]->operand(1)->type, k.type);
    }
}

TEST_F(ProcedureArgumentTest, DummyCharacterFunctionIsCalledThroughItsSlotToo) {
    std::vector<il::Gen*> ops = lowered_source(
        "subroutine s(w, c)\ncharacter(len=6), external :: w\ncharacter(len=6) c\nc = w(1)\nend\n");
    std::vector<il::Gen*> c = calls(ops);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0]->operand(2), named("W")->companion);
    // The buffer and its length come first.
    EXPECT_EQ(items(c[0]->operand(3)).size(), 3u);
}

TEST_F(ProcedureArgumentTest, DummyProcedurePassedOnByTheAddressItHolds) {
    std::vector<il::Gen*> ops =
        lowered_source("subroutine s(f, x)\nexternal f\nreal x\ncall apply(f, x)\nend\n");
    std::vector<il::Gen*> c = calls(ops);
    ASSERT_EQ(c.size(), 1u);
    std::vector<il::Aae*> e = items(c[0]->operand(3));
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0]->value, named("F")->companion);
    EXPECT_EQ(e[0]->flags & 0x01, 0x01);
    EXPECT_EQ(e[1]->flags & 0x01, 0);
}

TEST_F(ProcedureArgumentTest, DummyDeclaredByAnInterfaceBodyIsTheDummy) {
    // Called, passed on by CALL and passed on in a function reference.
    std::vector<il::Gen*> ops = lowered_source(
        "integer function s(g, n)\ninterface\ninteger function g(k)\ninteger k\nend function\nend interface\n"
        "integer n, cnt\ns = g(n)\ncall pass(g)\ns = s + cnt(g)\nend\n");
    il::Var* g = named("G");
    ASSERT_NE(g, nullptr);
    std::vector<il::Gen*> c = calls(ops);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0]->operand(2), g->companion);
    EXPECT_EQ(c[0]->type, il::type::kI4);
    for (il::Gen* passing : {c[1], c[2]}) {
        std::vector<il::Aae*> e = items(passing->operand(3));
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0]->value, g->companion);
        EXPECT_EQ(e[0]->flags & 0x01, 0x01);
    }
    // No external G is left to be named in the object.
    il::Cud* cud = driver::ctx().compile_unit;
    ASSERT_NE(cud, nullptr);
    for (il::Record* r = cud->routine_list; r; r = r->link)
        if (r->kind == il::kind::kErd) {
            EXPECT_FALSE(il::same_spelling(reinterpret_cast<sema::ExternalReference*>(r)->name, g->name.spelling));
        }
}

TEST_F(ProcedureArgumentTest, ProceduresPassedByTheirRecords) {
    // An external, an internal procedure and an intrinsic's specific routine.
    std::vector<il::Gen*> ops = lowered_source(
        "program p\nexternal g\nintrinsic sqrt\nreal x\nx = 4.0\ncall apply(g, x)\ncall apply(h, x)\n"
        "call apply(sqrt, x)\ncontains\nreal function h(y)\nreal y\nh = y\nend function\nend\n");
    std::vector<il::Gen*> c = calls(ops);
    ASSERT_GE(c.size(), 3u);
    c.erase(c.begin(), c.end() - 3);
    const int kinds[] = {il::kind::kErd, il::kind::kPud, il::kind::kInd};
    for (int i = 0; i < 3; ++i) {
        std::vector<il::Aae*> e = items(c[i]->operand(3));
        ASSERT_EQ(e.size(), 2u) << i;
        ASSERT_NE(e[0]->value, nullptr);
        EXPECT_EQ(e[0]->value->kind, kinds[i]) << i;
        EXPECT_EQ(e[0]->flags & 0x01, 0) << i;
        // No length travels for a procedure.
        EXPECT_EQ(static_cast<il::Aad*>(c[i]->operand(3))->words[2], nullptr);
    }
    // SQRT's specific routine is the REAL one the math library exports.
    EXPECT_EQ(static_cast<il::Ind*>(items(c[2]->operand(3))[0]->value)->key, 138u);
}

TEST_F(ProcedureArgumentTest, IntrinsicWithItsRunTimeEntryIsNotReported) {
    // The quadruple-precision SIN has its entry in the math library now.
    compile("program p\nintrinsic qsin\nreal x\ncall apply(qsin, x)\nend\n");
    ASSERT_TRUE(numbers().empty());
    unit_context_.cud.first_unit = unit;
    fe3_run();
    EXPECT_TRUE(numbers().empty());
}

}  // namespace
}  // namespace rzq::lower::testing
