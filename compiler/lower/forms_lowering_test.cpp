// WHERE and FORALL lowered from real sources: the mask temporaries, their
// combination and the masks the assignments' vector operations carry; the
// loop nests over a FORALL's index space, the temporary of overlapping
// sides and the forms not built yet.
#include <string>
#include <vector>

#include "front/const/fatal_test_util.h"
#include "front/const/temporaries.h"
#include "lower/array_constructors.h"
#include "lower/runtime_temporaries.h"
#include "lower/source_lowering_fixture.h"
#include "lower/statements.h"

namespace rzq::lower::testing {
namespace {

constexpr int kVand = 304, kVexor = 306, kVshape = 182, kOvcr = 178, kCvcr = 179;
constexpr int kBct = 174, kBle = 161, kMax = 21;

class FormsLoweringTest : public SourceLoweringFixture {
protected:
    static int opcode_count(const std::vector<il::Gen*>& ops, int opcode) {
        int n = 0;
        for (il::Gen* g : ops) n += g->opcode == opcode;
        return n;
    }
    // The stores into the named array, and the mask (fourth operand) of each.
    std::vector<il::Record*> masks_of_stores_into(const std::vector<il::Gen*>& ops, const char* name) {
        std::vector<il::Record*> out;
        for (il::Gen* g : ops)
            if (g->opcode == opc::kVstore && g->operand(1) && il::is_lgs_kind(g->operand(1)->kind) &&
                static_cast<il::Lgs*>(g->operand(1))->link == named(name))
                out.push_back(g->operand(4));
        return out;
    }
    // The VLOAD defining the value, or null.
    static il::Gen* load_of(const std::vector<il::Gen*>& ops, const il::Record* value) {
        for (il::Gen* g : ops)
            if (g->opcode == opc::kVload && g->operand(1) == value) return g;
        return nullptr;
    }
    // The run-time routine calls of the given code.
    static int routine_calls(const std::vector<il::Gen*>& ops, int code) {
        int n = 0;
        for (il::Gen* g : ops)
            if (g->opcode == opc::kCallpe && g->operand(2) && g->operand(2)->kind == il::kind::kLbd)
                n += static_cast<il::Lbd*>(g->operand(2))->key == code;
        return n;
    }
};

// On the managed target a constructor of no size computable before its
// items are stored needs the run-time collection: 3888; the counted form
// is not built there yet (3001). The assignment's right side as FE2 leaves it.
TEST_F(FormsLoweringTest, ManagedConstructorsOfNoComputableSizeStop) {
    auto right_side = [this](const char* statement) -> const void* {
        compile("program p\ninteger v(3), n, i, j\ncharacter(3) c(3), s\n" + std::string(statement) + "\nend\n");
        EXPECT_NE(unit, nullptr);
        scan::StatementItem* first = nullptr;
        scan::StatementItem* last = nullptr;
        if (unit && unit_statement_range(unit, &first, &last))
            for (const scan::StatementItem* i = first; i; i = i == last ? nullptr : i->next)
                if (i->code == stmt::kAssignment) return reinterpret_cast<const AnalysedAssignment*>(i)->expression;
        ADD_FAILURE() << "no assignment";
        return nullptr;
    };
    RZQ_STOPS_WITH(unit_context_.context, refuse_managed_constructors(right_side("v = (/ (i, i = 1, n) /) + 1")), "bb9");
    for (const char* collected :
         {"c = (/ s, s, s /) // s", "v = (/ v(3:1:-1) /)", "v = (/ ((j, j = 1, n + i), i = 1, 1) /)"}) {
        SCOPED_TRACE(collected);
        const void* expression = right_side(collected);
        RZQ_STOPS_WITH(unit_context_.context, refuse_managed_constructors(expression), "f30");
    }
}

TEST_F(FormsLoweringTest, ShapesOfConstructsGiveTheirMasks) {
    struct Case {
        const char* statements;
        int regions;     // mask regions and assignment regions
        int complements; // VEXOR with 1
        int ands;        // VAND
    } cases[] = {
        // A WHERE statement: one mask, no complement.
        {"where (a > 0.0) b = 1.0", 2, 0, 0},
        // The plain ELSEWHERE takes the complement made with the mask.
        {"where (a > 0.0)\nb = 1.0\nelsewhere\nb = 2.0\nend where", 3, 1, 0},
        // A masked ELSEWHERE: the earlier mask cleared (AND 0), then its mask
        // and complement made under the pending mask.
        {"where (a > 0.0)\nb = 1.0\nelsewhere (a > -2.0)\nb = 2.0\nelsewhere\nb = 3.0\nend where", 6, 2, 1},
        // A nested WHERE: its mask made under the enclosing one, then ANDed
        // with it in a region of its own.
        {"where (a > 0.0)\nwhere (a > 2.0) b = 1.0\nb = 2.0\nend where", 5, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statements);
        std::vector<il::Gen*> ops = lowered_body("real a(6), b(6)", c.statements);
        EXPECT_EQ(opcode_count(ops, kVshape), c.regions);
        EXPECT_EQ(opcode_count(ops, kOvcr), c.regions);
        EXPECT_EQ(opcode_count(ops, kCvcr), c.regions);
        EXPECT_EQ(opcode_count(ops, kVexor), c.complements);
        EXPECT_EQ(opcode_count(ops, kVand), c.ands);
        for (il::Gen* g : ops)
            if (g->opcode == kVexor) {
                ASSERT_EQ(g->operand(3)->kind, il::kind::kCnt);
                EXPECT_EQ(g->operand(3)->type, il::type::kL4);
                EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(g->operand(3))), 1);
            }
    }
}

TEST_F(FormsLoweringTest, MaskedStoresCarryTheLoadedMaskElement) {
    std::vector<il::Gen*> ops = lowered_body("integer a(6), b(6)", "where (a > 20)\nb = a/10\nelsewhere\nb = 1\nend where");
    std::vector<il::Record*> masks = masks_of_stores_into(ops, "B");
    ASSERT_EQ(masks.size(), 2u);
    il::Gen* first = load_of(ops, masks[0]);
    il::Gen* second = load_of(ops, masks[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Two parts, two LOGICAL(4) temporaries: the mask and its complement.
    auto* m = static_cast<il::Lgs*>(first->operand(2));
    auto* c = static_cast<il::Lgs*>(second->operand(2));
    ASSERT_NE(m->link, nullptr);
    ASSERT_NE(c->link, nullptr);
    EXPECT_NE(m->link, c->link);
    EXPECT_EQ(m->link->type, il::type::kL4);
    // The mask's load itself is not masked; the temporaries' stores are not either.
    EXPECT_EQ(first->operand(4), nullptr);
    for (il::Gen* g : ops) {
        if (g->opcode == opc::kVstore && il::is_lgs_kind(g->operand(1)->kind) &&
            static_cast<il::Lgs*>(g->operand(1))->link == m->link) {
            EXPECT_EQ(g->operand(4), nullptr);
        }
    }
}

TEST_F(FormsLoweringTest, AfterTheConstructAssignmentsAreUnmasked) {
    std::vector<il::Gen*> ops = lowered_body("real a(6), b(6)", "where (a > 0.0) b = 1.0\nb = 2.0");
    std::vector<il::Record*> masks = masks_of_stores_into(ops, "B");
    ASSERT_EQ(masks.size(), 2u);
    EXPECT_NE(masks[0], nullptr);
    EXPECT_EQ(masks[1], nullptr);
}

// Sides that read only the element written need no temporary; others get
// one, filled by a first nest and stored by a second.
TEST_F(FormsLoweringTest, OverlappingSidesGoThroughATemporary) {
    struct Case {
        const char* declarations;
        const char* statement;
        int loops;
        int temporaries;
    } cases[] = {
        {"integer a(6), n", "forall (i = 1:n) a(i) = a(i) + 1", 1, 0},
        {"integer a(6), b(6), n", "forall (i = 1:n) a(i) = b(i+1)", 1, 0},
        {"integer a(6), n", "forall (i = 1:n) a(i) = a(i+1)", 2, 1},
        {"integer a(6), n", "forall (i = 2:n) a(i) = a(1)", 2, 1},
        {"integer m(3, 3)", "forall (i = 1:3, j = 1:3) m(i, j) = m(j, i)", 4, 1},
        {"integer m(3, 3)", "forall (i = 1:3, j = 1:3) m(i, j) = m(i, j) * 2", 2, 0},
        // A nested construct's loops inside the enclosing one's.
        {"integer m(3, 3)", "forall (i = 1:3)\nforall (j = 1:3) m(i, j) = m(j, i)\nend forall\nend forall", 4, 1},
        // Inner bounds that vary: counted by a nest of their own only for a temporary.
        {"integer m(3, 3)", "forall (i = 1:3)\nforall (j = i:3) m(i, j) = 0\nend forall\nend forall", 2, 0},
        {"integer m(3, 3)", "forall (i = 1:3)\nforall (j = i:3) m(i, j) = m(j, i)\nend forall\nend forall", 6, 1},
        // Sections of each index value kept one after another.
        {"integer m(3, 4)", "forall (i = 1:2) m(i, :) = m(i + 1, :)", 2, 1},
        {"complex z(4)", "forall (i = 2:4) z(i) = z(i - 1)", 2, 1},
        // Sections of a run-time shape: their elements counted first.
        {"integer m(3, 4), k", "forall (i = 1:2) m(i, 1:k) = m(i + 1, 1:k)", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops = lowered_body(c.declarations, c.statement);
        EXPECT_EQ(opcode_count(ops, kBct), c.loops);
        EXPECT_EQ(routine_calls(ops, kRoutineXalc), c.temporaries);
        EXPECT_EQ(routine_calls(ops, kRoutineXdal), c.temporaries);
    }
}

// A trip count known only at run time is clamped at zero, and its loop
// is skipped when it is not positive; a constant positive one is not tested.
TEST_F(FormsLoweringTest, RunTimeTripCountsAreNeverNegative) {
    std::vector<il::Gen*> ops = lowered_body("integer a(6), n", "forall (i = 1:n) a(i) = i");
    EXPECT_EQ(opcode_count(ops, kMax), 1);
    EXPECT_EQ(opcode_count(ops, kBle), 1);
    ops = lowered_body("integer a(6)", "forall (i = 1:6) a(i) = i");
    EXPECT_EQ(opcode_count(ops, kMax), 0);
    EXPECT_EQ(opcode_count(ops, kBle), 0);
}

// A mask that reads an assigned variable is kept for every index value in
// a vector allocated first; another mask is evaluated in the loop.
TEST_F(FormsLoweringTest, MaskReadingTheTargetIsEvaluatedFirst) {
    std::vector<il::Gen*> ops = lowered_body("integer a(6)", "forall (i = 1:5, a(i) > 0) a(i+1) = 0");
    EXPECT_EQ(routine_calls(ops, kRoutineXalc), 1);
    ops = lowered_body("integer a(6)", "forall (i = 1:5, i > 2) a(i+1) = 0");
    EXPECT_EQ(routine_calls(ops, kRoutineXalc), 0);
}

// A WHERE construct inside FORALL runs whole for each index value, in
// one nest of the FORALL's loops.
TEST_F(FormsLoweringTest, WhereInsideForallRunsInOneNest) {
    std::vector<il::Gen*> ops = lowered_body(
        "integer m(3, 4)", "forall (i = 1:3)\nwhere (m(i, :) > i)\nm(i, :) = 0\nelsewhere\nm(i, :) = 1\nend where\nend forall");
    EXPECT_EQ(opcode_count(ops, kBct), 1);
    EXPECT_EQ(opcode_count(ops, kVexor), 1);
    EXPECT_EQ(masks_of_stores_into(ops, "M").size(), 2u);
    EXPECT_EQ(routine_calls(ops, kRoutineXalc), 0);
}

// One whose statements reach what another index value writes runs each
// statement in nests of its own: the mask and its complement are kept for
// every index value first, and an assignment whose right side reads another
// index value's target goes through a temporary.
TEST_F(FormsLoweringTest, CrossingWhereInsideForallKeepsItsMasks) {
    std::vector<il::Gen*> ops = lowered_body(
        "integer m(3, 4)",
        "forall (i = 1:3)\nwhere (m(i, :) > m(4 - i, :))\nm(i, :) = m(4 - i, :)\nelsewhere\nm(i, :) = 1\nend where\nend forall");
    // Masks: one nest; the first assignment two, the second one.
    EXPECT_EQ(opcode_count(ops, kBct), 4);
    EXPECT_EQ(routine_calls(ops, kRoutineXalc), 3);
    // The temporary's release at its statement's end, the masks' at END WHERE.
    EXPECT_EQ(routine_calls(ops, kRoutineXdal), 2);
    EXPECT_EQ(masks_of_stores_into(ops, "M").size(), 2u);
}

// A CHARACTER array element into a section whose vector subscript is of
// run-time size: the element is copied once, outside any region, into a
// temporary, which the target's region then stores into every element.
TEST_F(FormsLoweringTest, ElementIntoRunTimeVectorSectionIsCopiedOnce) {
    for (const char* source : {
             "subroutine p(iw)\ninteger iw(:)\ncharacter(3) c(3, 4), e(2)\nc(1, iw) = e(1)\nend\n",
             "subroutine p(n, k)\ninteger n, k, iv(3)\ncharacter(n) c(3, 4)\ncharacter(n + 2) e(2)\n"
             "c(iv(k:k), 1) = e(k)\nend\n",
         }) {
        SCOPED_TRACE(source);
        std::vector<il::Gen*> ops = lowered_source(source);
        il::Gen* copy = nullptr;
        il::Gen* store = nullptr;
        int depth = 0;
        for (il::Gen* g : ops) {
            depth += (g->opcode == kOvcr) - (g->opcode == kCvcr);
            if (g->opcode == opc::kCmove) {
                EXPECT_EQ(copy, nullptr);
                EXPECT_EQ(depth, 0);
                copy = g;
            }
            if (g->opcode == opc::kVcmove) {
                EXPECT_EQ(store, nullptr);
                EXPECT_NE(copy, nullptr);
                EXPECT_EQ(depth, 1);
                store = g;
            }
        }
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(store, nullptr);
        auto base = [](il::Record* o) { return static_cast<il::Lgs*>(o)->link; };
        EXPECT_EQ(base(copy->operand(2)), named("E"));
        EXPECT_EQ(base(store->operand(1)), named("C"));
        EXPECT_EQ(base(store->operand(2)), base(copy->operand(1)));
    }
}

// A nested implied DO's bound that calls a function is computed once per
// entry of its loop: the constructor is collected at run time, as is one
// whose first item's length needs a function's result.
TEST_F(FormsLoweringTest, CalledImpliedDoBoundsAreComputedOnce) {
    const char* function = "\ninterface\ninteger function f(i)\nend function\nend interface";
    const char* character = "\ninterface\nfunction g(i)\ncharacter(i) g\nend function\nend interface";
    struct Case {
        std::string declarations;
        const char* statement;
    } cases[] = {
        {std::string("integer v(3), n\ninteger i, j") + function, "v = (/ ((j, j = 1, f(i)), i = 1, n) /)"},
        {std::string("integer v(3), k\ninteger i, j") + function, "v = (/ (((k, k = 1, f(j)), j = 1, i), i = 1, 2) /)"},
        {std::string("character(2) s(2)\ninteger i") + character, "s = (/ (trim(g(i)) // 'x', i = 1, 2) /)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops = lowered_body(c.declarations, c.statement);
        int calls = 0;
        for (il::Gen* g : ops)
            calls += g->opcode == opc::kCallpe && g->operand(2) && g->operand(2)->kind == il::kind::kErd;
        EXPECT_EQ(calls, 1);
        // Open, append, close and free.
        EXPECT_EQ(routine_calls(ops, kRoutineXars), 4);
    }
}

// An item whose size only its evaluation gives, inside an implied DO: the
// level is opened before the loop, the function called once per entry and
// its result appended in the loop (its own storage released there), the
// level closed into the result after it and freed after the statement.
TEST_F(FormsLoweringTest, CollectedItemsAreAppendedAsTheyAreEvaluated) {
    std::vector<il::Gen*> ops = lowered_body(
        "integer v(6), n, i\ninterface\nfunction f(i)\ninteger, allocatable :: f(:)\nend function\nend interface",
        "v = (/ (f(i), i = 1, n) /)");
    std::vector<std::string> order;
    for (il::Gen* g : ops) {
        if (g->opcode == kBct) order.push_back("loop");
        if (g->opcode != opc::kCallpe || !g->operand(2)) continue;
        if (g->operand(2)->kind == il::kind::kErd) order.push_back("f");
        if (g->operand(2)->kind != il::kind::kLbd) continue;
        const int key = static_cast<il::Lbd*>(g->operand(2))->key;
        if (key == kRoutineXdal) order.push_back("release");
        if (key != kRoutineXars) continue;
        const il::EsdEntry& code = static_cast<il::Esd*>(g->operand(3))->entries()[0];
        // The code is the block's first byte.
        order.push_back(std::to_string(reinterpret_cast<std::uintptr_t>(code.operand) & 0xff));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"16", "f", "2", "release", "loop", "32", "48"}));
}

// A nested construct whose body assigns what its bounds read keeps the
// bounds of every enclosing index value in storage of its own, filled at
// its FORALL statement; other nested bounds are computed where the loops open.
TEST_F(FormsLoweringTest, NestedBoundsTheBodyChangesAreKept) {
    struct Case {
        const char* body;
        int allocations;
    } cases[] = {
        {"forall (j = 1:n(i)) b(i, j) = 0", 0},
        {"forall (j = 1:b(i, 1)) b(i, j) = 0", 1},
        {"forall (j = 1:b(i, 1))\nb(i, j) = 0\nc(i, j) = 1\nend forall", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::vector<il::Gen*> ops = lowered_body("integer b(3, 4), c(3, 4), n(3)\ninteger i, j",
                                                 std::string("forall (i = 1:3)\n") + c.body + "\nend forall");
        EXPECT_EQ(routine_calls(ops, kRoutineXalc), c.allocations);
    }
}

// A pointer assignment inside FORALL associates in one nest of the loops;
// one whose targets read the pointers it associates keeps every target's
// descriptor in a temporary first, in a nest of its own.
TEST_F(FormsLoweringTest, PointerAssignmentsRunInOneNest) {
    struct Case {
        const char* statement;
        int nests, allocations;
    } cases[] = {
        {"forall (i = 1:3) x(i)%p => v(4 - i)", 1, 0},
        {"forall (i = 1:3) x(i)%p => x(4 - i)%p", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops = lowered_body(
            "type t\ninteger, pointer :: p\nend type\ntype(t) x(3)\ninteger, target :: v(3)\ninteger i", c.statement);
        EXPECT_EQ(opcode_count(ops, kBct), c.nests);
        EXPECT_EQ(routine_calls(ops, kRoutineXalc), c.allocations);
    }
}

// A CHARACTER constructor whose first item is a function reference of a
// length from its argument, or a concatenation of one, takes the element
// length from the declaration: the function is called once a value, in
// the loop, not for the length.
TEST_F(FormsLoweringTest, FunctionItemLengthDoesNotCallTheFunction) {
    for (const char* statement : {"s = (/ (f(i), i = 1, 2) /)", "s = (/ (f(i) // 'x', i = 1, 2) /)"}) {
        SCOPED_TRACE(statement);
        std::vector<il::Gen*> ops = lowered_body(
            "character(2) s(2)\ninteger i\ninterface\nfunction f(i)\ncharacter(i) f\nend function\nend interface",
            statement);
        int calls = 0;
        for (il::Gen* g : ops)
            calls += g->opcode == opc::kCallpe && g->operand(2) && g->operand(2)->kind == il::kind::kErd;
        EXPECT_EQ(calls, 1);
    }
}

// CHARACTER and derived-type sections are copied as blocks, element by
// element in a region: a constructor's array items into its temporary, a
// FORALL's overlapping sections into the temporary and back.
TEST_F(FormsLoweringTest, BlockSectionsAreCopiedElementByElement) {
    struct Case {
        const char* statement;
        int into_temporary;  // VCMOVEs whose target is the temporary
        int all;             // all VCMOVEs
    } cases[] = {
        {"t = (/ s, s(3:1:-1) /)", 2, 3},
        {"forall (i = 1:2) g(i, :) = g(i + 1, 2:1:-1)", 1, 2},
        {"forall (i = 1:2) q(i, :) = q(i + 1, :)", 1, 2},
        {"r = (/ q(1, :), q(2, :), q(3, 1) /)", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops = lowered_body(
            "type pt\ninteger x\nreal y\nend type\ntype(pt) q(3, 2), r(5)\n"
            "character(2) s(3), t(6), g(3, 2)\ninteger i",
            c.statement);
        int into = 0;
        for (il::Gen* g : ops)
            into += g->opcode == opc::kVcmove && g->operand(1) && g->operand(1)->kind == il::kind::kExd;
        EXPECT_EQ(into, c.into_temporary);
        EXPECT_EQ(opcode_count(ops, opc::kVcmove), c.all);
        EXPECT_EQ(routine_calls(ops, kRoutineXalc), 1);
    }
}

// A CHARACTER constructor none of whose items has a constant length takes
// the first item's length, never below zero, before its temporary is
// allocated; the items are copied into it as blocks of that length.
TEST_F(FormsLoweringTest, RunTimeElementLengthsComeFromTheFirstItem) {
    std::vector<il::Gen*> ops =
        lowered_body("character(3) c\ncharacter(2) s(3)\ninteger i, k", "s = (/ (c(2:k), i = 1, 3) /)");
    EXPECT_EQ(routine_calls(ops, kRoutineXalc), 1);
    std::size_t length = ops.size(), allocation = ops.size();
    for (std::size_t k = 0; k < ops.size(); ++k) {
        if (ops[k]->opcode == kMax && length == ops.size()) length = k;
        if (ops[k]->opcode == opc::kCallpe && allocation == ops.size() && ops[k]->operand(2) &&
            ops[k]->operand(2)->kind == il::kind::kLbd && static_cast<il::Lbd*>(ops[k]->operand(2))->key == kRoutineXalc)
            allocation = k;
    }
    EXPECT_LT(length, allocation);
    EXPECT_EQ(opcode_count(ops, kBct), 1);
}

// CHARACTER items whose lengths may differ at run time (two items, one of
// a length not constant; an implied DO's item whose length reads its DO
// variable) are collected: the run time compares each item's length with
// the first's. One item of one length stays counted.
TEST_F(FormsLoweringTest, ItemsOfLengthsThatMayDifferAreCollected) {
    struct Case {
        const char* statement;
        bool collected;
    } cases[] = {
        {"s = (/ c(1:k), 'ab', c(2:3) /)", true},
        {"s = (/ (c(i:k), i = 1, 3) /)", true},
        {"s = (/ ((c(j:k), j = 1, 1), i = 1, 3) /)", true},
        {"s = (/ (c(2:k), i = 1, 3) /)", false},
        {"s = (/ 'ab', c(2:3), 'cd' /)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops = lowered_body("character(3) c\ncharacter(2) s(3)\ninteger i, j, k", c.statement);
        EXPECT_EQ(routine_calls(ops, kRoutineXars) > 0, c.collected);
        EXPECT_EQ(routine_calls(ops, kRoutineXalc), c.collected ? 0 : 1);
    }
}

// A constructor of run-time values fills a temporary allocated for its
// element count, which a trip count below zero cannot lower; the items
// are stored in order.
TEST_F(FormsLoweringTest, ConstructorsOfRunTimeValuesFillAnAllocatedTemporary) {
    std::vector<il::Gen*> ops = lowered_body("integer v(5), n, m, i", "v = (/ (i, i = m, n), n, -n /)");
    EXPECT_EQ(routine_calls(ops, kRoutineXalc), 1);
    EXPECT_EQ(routine_calls(ops, kRoutineXdal), 1);
    // The implied DO's trip count and the element count are clamped at zero.
    EXPECT_EQ(opcode_count(ops, kMax), 2);
    EXPECT_EQ(opcode_count(ops, kBct), 1);
    // Each item stored through the running offset: the loop's, then two.
    int stores = 0;
    for (il::Gen* g : ops)
        if (g->opcode == opc::kStore && g->operand(1)->kind == il::kind::kExd) ++stores;
    EXPECT_EQ(stores, 3);
}

// Array items are stored into the constructor's temporary as vectors,
// each from the running offset on; a section whose extent varies in an
// implied DO has its elements counted by a loop of its own first.
TEST_F(FormsLoweringTest, ArrayItemsArePackedIntoTheTemporary) {
    struct Case {
        const char* statement;
        int vector_stores;  // into the temporary
        int scalar_stores;
        int loops;
    } cases[] = {
        {"v = (/ w, n, w(3:2:-1) /)", 2, 1, 0},
        {"v(1:4) = (/ (w(i:i+1), i = 1, 2) /)", 1, 0, 2},
        {"v(1:5) = (/ (/ n, n /), w /)", 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops = lowered_body("integer v(6), w(3), n, i", c.statement);
        int vector_stores = 0, scalar_stores = 0;
        for (il::Gen* g : ops) {
            if (!g->operand(1) || g->operand(1)->kind != il::kind::kExd) continue;
            vector_stores += g->opcode == opc::kVstore;
            scalar_stores += g->opcode == opc::kStore;
        }
        EXPECT_EQ(vector_stores, c.vector_stores);
        EXPECT_EQ(scalar_stores, c.scalar_stores);
        EXPECT_EQ(opcode_count(ops, kBct), c.loops);
        EXPECT_EQ(routine_calls(ops, kRoutineXalc), 1);
    }
}

// A structure constructor's values go into a temporary of its type one
// component at a time; the temporary is copied into the target as a block.
TEST_F(FormsLoweringTest, StructureConstructorValuesAreStoredByComponent) {
    // Values that cannot read Q are stored into its components; one that
    // reads it fills a temporary first, which is then copied by components.
    const struct {
        const char* statement;
        int temporary_stores;
    } cases[] = {{"q = pt(3, r * 2.0)", 0}, {"q = pt(3, q%y * 2.0)", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops =
            lowered_body("type pt\ninteger x\nreal y\nend type\ntype(pt) q\nreal r", c.statement);
        int into_q = 0, into_others = 0;
        for (il::Gen* g : ops)
            if (g->opcode == opc::kStore && il::is_lgs_kind(g->operand(1)->kind))
                ++(static_cast<il::Lgs*>(g->operand(1))->link == named("Q") ? into_q : into_others);
        EXPECT_EQ(into_q, 2);
        EXPECT_EQ(into_others, c.temporary_stores);
        EXPECT_EQ(opcode_count(ops, opc::kCmove), 0);
    }
}

}  // namespace
}  // namespace rzq::lower::testing
