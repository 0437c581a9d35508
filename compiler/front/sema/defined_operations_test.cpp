// Defined assignment and defined operations on interface records the tests
// build (no INTERFACE statement makes them yet) over FE1's units.
#include "front/const/literals.h"
#include "front/sema/calls.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

class DefinedOperationTest : public testing::Fe2Fixture {
protected:
    // FE1 over the source; then the main unit gets a generic block (the
    // ASSIGNMENT(=) one, or one for the operator op) of its contained
    // procedures named in specifics, in order; then FE2.
    void compile_with(const std::string& source, const std::vector<const char*>& specifics, int op = 0) {
        run_fe1(source);
        std::vector<il::Pud*> units;
        for (const il::Pud* p : fe1_->scopes.descriptors)
            if (p->info && p->unit_kind != 0) units.push_back(const_cast<il::Pud*>(p));
        ASSERT_FALSE(units.empty());
        il::Pud* main = units.front();
        block = fe2_arena().make<scan::GenericBlock>(scan::kGenericBlockKind);
        block->generic_kind = static_cast<std::uint8_t>(op);
        if (!op) block->flags |= scan::kGenericAssignment;
        scan::Der** tail = &block->first;
        for (const char* name : specifics)
            for (il::Pud* c = main->first_child; c; c = static_cast<il::Pud*>(static_cast<void*>(c->link)))
                if (c->name && strcasecmp(c->name->text(), name) == 0) {
                    auto* d = fe2_arena().make<scan::Der>(front::kDerKind);
                    d->object = c;
                    *tail = d;
                    tail = &d->next;
                }
        if (generic_call) {
            // The block stands for the called name (its name: "g", or generic_name).
            const std::string n = generic_name;
            block->name = fe2_arena().make<il::Spl>(il::kind::kSpl, n.size() + 1);
            block->name->length = static_cast<std::uint16_t>(n.size());
            std::memcpy(block->name->text(), n.c_str(), n.size() + 1);
            block->flags &= ~scan::kGenericAssignment;
            for (scan::StatementItem* i = main->info->first_item; i; i = i->next) {
                if (i->code == scan::code::kCall) static_cast<scan::CallItem*>(i)->reference->callee = block;
                if (i == main->info->last_item) break;
            }
        } else {
            block->next = static_cast<scan::GenericBlock*>(main->defined_operators);
            main->defined_operators = block;
        }
        for (il::Pud* u : units) {
            front_end_state().current_unit = u;
            clear_fe2_unit_state();
            complete_unit_entities(*u);
        }
        for (il::Pud* u : units) {
            front_end_state().current_unit = u;
            fe2_walk_unit(*u);
            if (!unit) unit = u;
        }
    }
    const scan::ProcedureReference* call() const {
        for (scan::StatementItem* i : items())
            if (i->code == scan::code::kCall) return static_cast<scan::CallItem*>(i)->reference;
        return nullptr;
    }
    const char* called() const {
        const scan::ProcedureReference* r = call();
        if (!r || scan::record_kind(r->callee) != il::kind::kPud) return "";
        return static_cast<const il::Pud*>(r->callee)->name->text();
    }
    scan::GenericBlock* block = nullptr;
    bool generic_call = false;
    std::string generic_name = "g";
};

const char* const kSpecifics =
    "contains\n"
    "elemental subroutine e(u, v)\ninteger, intent(out) :: u\nlogical, intent(in) :: v\nu = 1\nend subroutine\n"
    "subroutine r1(u, v)\ninteger, intent(out) :: u(:)\nlogical, intent(in) :: v(:)\nu = 2\nend subroutine\n"
    "end\n";

TEST_F(DefinedOperationTest, AssignmentChoosesTheSpecific) {
    compile_with("program p\ninteger a(3), i\nlogical b(3), l\na = b\n" + std::string(kSpecifics), {"e", "r1"});
    EXPECT_TRUE(numbers().empty());
    ASSERT_NE(call(), nullptr);
    EXPECT_STRCASEEQ(called(), "r1");
    EXPECT_EQ(call()->reference_form, scan::kDfrCallSubroutine);
    ASSERT_NE(call()->arguments, nullptr);
    EXPECT_EQ(call()->arguments->count, 2);
    EXPECT_EQ(call()->arguments->first->next->argument_class, scan::kArgumentVariableExpression);
    EXPECT_EQ(call()->array_reference & scan::kDfrElementalArray, 0);
    compile_with("program p\ninteger a(3), i\nlogical b(3), l\ni = l\n" + std::string(kSpecifics), {"e", "r1"});
    EXPECT_TRUE(numbers().empty());
    EXPECT_STRCASEEQ(called(), "e");
    EXPECT_EQ(call()->array_reference & scan::kDfrElementalArray, 0);
    // The ELEMENTAL specific for an array variable: one call per element.
    for (const char* statement : {"a = b\n", "a = l\n"}) {
        compile_with("program p\ninteger a(3), i\nlogical b(3), l\n" + std::string(statement) + kSpecifics, {"e"});
        EXPECT_TRUE(numbers().empty()) << statement;
        ASSERT_NE(call(), nullptr) << statement;
        EXPECT_STRCASEEQ(called(), "e");
        EXPECT_NE(call()->array_reference & scan::kDfrElementalArray, 0) << statement;
    }
    compile_with("program p\ninteger a(3), i\nlogical b(3), l\ni = b\n" + std::string(kSpecifics), {"e"});
    EXPECT_EQ(numbers(), std::vector<int>{2552});
    EXPECT_EQ(call(), nullptr);
}

TEST_F(DefinedOperationTest, AssignmentPurity) {
    compile_with("pure subroutine q(i, l)\ninteger, intent(out) :: i\nlogical, intent(in) :: l\ni = l\ncontains\n"
                 "subroutine s(u, v)\ninteger, intent(out) :: u\nlogical, intent(in) :: v\nu = 1\nend subroutine\nend\n",
                 {"s"});
    EXPECT_EQ(numbers(), std::vector<int>{2544});
    compile_with("program p\ninteger a(3)\nlogical b(3)\nforall (k = 1:3)\na(k) = b(k)\nend forall\ncontains\n"
                 "subroutine s(u, v)\ninteger, intent(out) :: u\nlogical, intent(in) :: v\nu = 1\nend subroutine\nend\n",
                 {"s"});
    EXPECT_EQ(numbers(), std::vector<int>{2540});
}

TEST_F(DefinedOperationTest, OperatorSpecificsNeedTheOperandsKinds) {
    const std::string source =
        "program p\ninteger(4) i\ninteger(8) k\nlogical l\nl = .true.\ncontains\n"
        "real function r8(u, v)\ninteger(8), intent(in) :: u, v\nr8 = 1.0\nend function\n"
        "real function r4(u, v)\ninteger(4), intent(in) :: u, v\nr4 = 1.0\nend function\nend\n";
    compile_with(source, {"r8"}, op::kPlus);
    il::Var* i = variable("i");
    il::Var* k = variable("k");
    ASSERT_NE(i, nullptr);
    Fe2StatementState& s = fe2_statement_state();
    s.unit = unit;
    s.operand_top = 1;
    EXPECT_EQ(resolve_defined_operation(i, i, block, 0), 0);
    EXPECT_EQ(resolve_defined_operation(k, k, block, 0), 2);
    const auto* r = static_cast<const scan::ProcedureReference*>(s.operands[1]);
    ASSERT_EQ(scan::record_kind(r), scan::kProcedureReferenceKind);
    ASSERT_EQ(scan::record_kind(r->callee), il::kind::kPud);
    EXPECT_STRCASEEQ(static_cast<const il::Pud*>(r->callee)->name->text(), "r8");
    EXPECT_EQ(static_cast<const Dco*>(r->result)->type, front::kReal4);
    EXPECT_EQ(r->arguments->count, 2);
    s.unit = nullptr;
    s.operand_top = -1;
}

// An ELEMENTAL specific with an array operand is applied to each element:
// its reference is marked for FE3 as an elemental array reference.
TEST_F(DefinedOperationTest, ElementalSpecificOfAnArrayOperandIsAnElementalReference) {
    const std::string source =
        "program p\ninteger(8) k, a(3)\nlogical l\nl = .true.\ncontains\n"
        "elemental real function e8(u, v)\ninteger(8), intent(in) :: u, v\ne8 = 1.0\nend function\nend\n";
    compile_with(source, {"e8"}, op::kPlus);
    il::Var* k = variable("k");
    il::Var* a = variable("a");
    ASSERT_NE(a, nullptr);
    Fe2StatementState& s = fe2_statement_state();
    s.unit = unit;
    s.operand_top = 1;
    const struct {
        il::Var* x;
        il::Var* y;
        bool array;
    } cases[] = {{k, k, false}, {a, k, true}, {k, a, true}, {a, a, true}};
    for (const auto& c : cases) {
        ASSERT_EQ(resolve_defined_operation(c.x, c.y, block, 0), 2);
        const auto* r = static_cast<const scan::ProcedureReference*>(s.operands[1]);
        EXPECT_EQ((r->array_reference & scan::kDfrElementalArray) != 0, c.array) << c.x->name.spelling->text();
        EXPECT_EQ(static_cast<const Dco*>(r->result)->shape != nullptr, c.array);
    }
    s.unit = nullptr;
    s.operand_top = -1;
}

// A CALL of a generic name: FE1 does not make generic blocks yet, so the
// test points the CALL's reference at one.
TEST_F(DefinedOperationTest, GenericCallsTakeTheFittingSpecific) {
    const std::string source =
        "program p\ninteger i, j\ncall g(X)\ncontains\n"
        "subroutine s4(u)\ninteger u\nu = 1\nend subroutine\n"
        "subroutine sr(u)\nreal u\nu = 1.0\nend subroutine\nend\n";
    const struct {
        const char* actual;
        const char* chosen;
        std::vector<int> messages;
    } cases[] = {{"2.0", "sr", {}}, {"i", "s4", {}}, {"'a'", "", {2516}}};
    for (const auto& c : cases) {
        std::string text = source;
        text.replace(text.find("X"), 1, c.actual);
        generic_call = true;
        compile_with(text, {"s4", "sr"}, 0);
        generic_call = false;
        EXPECT_EQ(numbers(), c.messages) << c.actual;
        EXPECT_STRCASEEQ(called(), c.chosen) << c.actual;
    }
    // A generic named as an intrinsic subroutine whose specifics do not fit.
    generic_call = true;
    generic_name = "MVBITS";
    compile_with("program p\ninteger i, j\ncall g(i, 0, 2, j, 0)\ncontains\n"
                 "subroutine s4(u)\ninteger u\nu = 1\nend subroutine\nend\n",
                 {"s4"}, 0);
    generic_call = false;
    EXPECT_EQ(numbers(), std::vector<int>{});
    ASSERT_NE(call(), nullptr);
    EXPECT_EQ(call()->reference_form, scan::kDfrCallIntrinsic);
}

}  // namespace
}  // namespace rzq::sema
