// Operators and designators lowered from FE2's records of real sources.
#include <map>
#include <string>
#include <vector>

#include "front/sema/sema_test_util.h"
#include "front/const/fatal_test_util.h"
#include "front/const/declaration_records.h"
#include "front/const/symbols.h"
#include "front/const/init_expression.h"
#include "front/const/temporaries.h"
#include "il/memory_pool.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/fe3.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower::testing {
namespace {

class SourceLoweringTest : public SourceLoweringFixture {
protected:
    // FE1, FE2 and FE3 over the main program; the operations of its body.
    std::vector<il::Gen*> lowered(const std::string& declarations, const std::string& statements) {
        return lowered_body(declarations, statements);
    }
    const decl::ArraySpec* spec_of(const char* name) const {
        return static_cast<const decl::ArraySpec*>(scan::attributes_of(named(name))->dimension);
    }
    // The value of the constant among operands 2 and 3.
    static std::int64_t constant_operand(il::Gen* g) {
        for (int i : {2, 3})
            if (g->operand(i) && g->operand(i)->kind == il::kind::kCnt)
                return front::integer_value(static_cast<il::Cnt*>(g->operand(i)));
        return -999;
    }
    static constexpr int kGetdaa = 113, kGetial = 117;
};

TEST_F(SourceLoweringTest, EachStorageReferenceIsInOneSlotAndNoMoveTakesOne) {
    // A loop limit read from an array element; an array value through a
    // temporary; a CHARACTER value copied through a temporary first.
    const char* sources[] = {
        "program p\ninteger a(5), n, i, s\nn = 2\ns = 0\ndo i = 1, a(n)\ns = s + i\nend do\nend\n",
        "program p\ninteger v(3), w(3)\nv = 1\nw = v(3:1:-1) * 10\nend\n",
        "program p\ncharacter(10) t(3)\ninteger i\ndo i = 1, 3\nt(i) = repeat('z', 10)\nend do\nend\n",
    };
    for (const char* source : sources) {
        SCOPED_TRACE(source);
        std::map<const il::Record*, int> slots;
        for (il::Gen* g : lowered_source(source)) {
            for (int k = 1; k <= il::operand_count(g->opcode); ++k) {
                const il::Record* r = g->operand(k);
                if (!r || !il::is_lgs_kind(r->kind)) continue;
                ++slots[r];
                EXPECT_NE(g->opcode, opc::kMove) << k;
            }
        }
        EXPECT_FALSE(slots.empty());
        for (const auto& [reference, count] : slots) EXPECT_EQ(count, 1);
    }
}

// CMPLX with an OPTIONAL argument, of REAL(16) parts, is a call whose
// result is a pair of temporaries.
TEST_F(SourceLoweringTest, ACallWithAResultInTwoPartsDefinesBoth) {
    std::vector<il::Gen*> ops =
        lowered_source("subroutine s(x, y)\nreal(16) x\ninteger, optional :: y\ncomplex(16) z\n"
                       "z = cmplx(x, y, 16)\nprint *, z\nend\n");
    int calls = 0;
    for (il::Gen* g : ops) {
        il::Record* result = g->operand(1);
        if (g->opcode != opc::kCallpe || !result || result->kind != il::kind::kCtd) continue;
        ++calls;
        auto* parts = static_cast<il::Ctd*>(result);
        EXPECT_EQ(parts->link, g);
        for (il::Record* part : {parts->first, parts->second}) {
            ASSERT_NE(part, nullptr);
            if (part->kind == il::kind::kStd) {
                EXPECT_EQ(static_cast<il::Std*>(part)->definition(), g);
            }
        }
    }
    EXPECT_EQ(calls, 1);
}

TEST_F(SourceLoweringTest, IntegerExpressionIntoItsTarget) {
    std::vector<il::Gen*> ops = lowered("integer i, j, k", "i = j + 2*k");
    ASSERT_EQ(opcodes(ops), (std::vector<int>{opc::kMult, opc::kAdd}));
    EXPECT_EQ(ops[1]->operand(1), named("I"));
}

TEST_F(SourceLoweringTest, ComparisonsAndLogicalOperators) {
    std::vector<il::Gen*> ops = lowered("integer i, j\nlogical l, m", "l = i < j .and. .not. m");
    ASSERT_EQ(opcodes(ops), (std::vector<int>{56, 50, 48}));
    EXPECT_EQ(ops[2]->operand(1), named("L"));
}
// The helper codes of the calls among the operations.
std::vector<int> helper_calls(const std::vector<il::Gen*>& ops) {
    std::vector<int> out;
    for (il::Gen* g : ops)
        if (g->opcode == opc::kCallpe && g->operand(2) && g->operand(2)->kind == il::kind::kInd)
            out.push_back(static_cast<int>(static_cast<il::Ind*>(g->operand(2))->key));
    return out;
}
int count_of(const std::vector<il::Gen*>& ops, int opcode) {
    int n = 0;
    for (il::Gen* g : ops) n += g->opcode == opcode;
    return n;
}

struct PowerSource {
    const char* statement;
    bool optimized;
    int mults;
    int divs;
    std::vector<int> calls;
};

class SourcePowerTest : public SourceLoweringTest, public ::testing::WithParamInterface<PowerSource> {};

TEST_P(SourcePowerTest, Expansion) {
    const PowerSource& c = GetParam();
    if (c.optimized) {
        block_.optimization_level = 3;
        block_.eval = 1;
    }
    std::vector<il::Gen*> ops = lowered("real x, y\nreal(8) d, e\ninteger i, j\ncomplex z1, z2, z3", c.statement);
    EXPECT_EQ(count_of(ops, opc::kMult), c.mults) << c.statement;
    EXPECT_EQ(count_of(ops, 12), c.divs) << c.statement;
    EXPECT_EQ(helper_calls(ops), c.calls) << c.statement;
}

INSTANTIATE_TEST_SUITE_P(
    Powers, SourcePowerTest,
    ::testing::Values(PowerSource{"y = x**2", false, 1, 0, {}}, PowerSource{"y = x**3", false, 2, 0, {}},
                      PowerSource{"y = x**4", false, 0, 0, {305}}, PowerSource{"x = 2.0**y", false, 0, 0, {297}},
                      PowerSource{"x = 10.0**y", false, 0, 0, {300}}, PowerSource{"i = i**j", false, 0, 0, {303}},
                      PowerSource{"z3 = z1*z2", false, 4, 0, {}}, PowerSource{"z3 = z1/z2", false, 0, 0, {323}},
                      PowerSource{"e = d**7", true, 4, 0, {}}, PowerSource{"e = d**(-2)", true, 1, 1, {}},
                      PowerSource{"e = d**33", true, 0, 0, {306}}, PowerSource{"e = d**2.5", true, 0, 0, {316}},
                      PowerSource{"e = d**6_8", true, 0, 0, {307}},
                      PowerSource{"e = d**(-4294967293_8)", true, 0, 0, {307}}));

TEST_F(SourceLoweringTest, CharacterComparisonAndConcatenation) {
    std::vector<il::Gen*> ops = lowered("logical l\ncharacter(4) c\ncharacter(5) s\ncharacter(3) a\ncharacter(4) b",
                                        "l = 'AB' .eq. c\ns = a // b");
    ASSERT_EQ(opcodes(ops), (std::vector<int>{67, opc::kCmove, opc::kCmove}));
    auto* padded = static_cast<il::Lgs*>(ops[0]->operand(2));
    ASSERT_EQ(padded->link->kind, il::kind::kCnt);
    EXPECT_EQ(std::string(static_cast<il::Cnt*>(padded->link)->char_text(), 4), "AB  ");
    auto* second = static_cast<il::Lgs*>(ops[2]->operand(1));
    EXPECT_EQ(second->displacement, 3);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(second->fourth.operand)), 2);
}

TEST_F(SourceLoweringTest, ElementsAndSubstrings) {
    std::vector<il::Gen*> ops = lowered("real a(10), b(0:4, 3), x\ncharacter(10) c\ncharacter(4) s\ninteger i, j",
                                        "x = a(i-1)\nx = b(i, j)\ns = c(2:5)");
    std::vector<il::Lgs*> loaded;
    for (il::Gen* g : ops)
        if (g->opcode == opc::kLoad) loaded.push_back(static_cast<il::Lgs*>(g->operand(2)));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->displacement, -8);
    EXPECT_EQ(loaded[1]->displacement, -20);
    // Under language level 9 a substring source goes through a temporary of the target's length.
    std::vector<il::Gen*> moves;
    for (il::Gen* g : ops)
        if (g->opcode == opc::kCmove) moves.push_back(g);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(static_cast<il::Lgs*>(moves[1]->operand(1))->link, named("S"));
    EXPECT_EQ(moves[1]->operand(2)->link, moves[0]->operand(1)->link);
    auto* piece = static_cast<il::Lgs*>(moves[0]->operand(2));
    EXPECT_EQ(piece->link, named("C"));
    EXPECT_EQ(piece->displacement, 1);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(piece->fourth.operand)), 4);
}
// An element of a named-constant array with constant subscripts is its value.
TEST_F(SourceLoweringTest, NamedConstantArrayElementsAreTheirValues) {
    std::vector<il::Gen*> ops = lowered("integer, parameter :: v(3) = (/4,5,6/)\n"
                                        "integer, parameter :: w(0:1, 2) = reshape((/1,2,3,8/), (/2,2/))\n"
                                        "integer j, k",
                                        "k = v(3) * j\nk = w(1, 2) * j");
    ASSERT_EQ(opcodes(ops), (std::vector<int>{opc::kMult, opc::kMult}));
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(ops[n]->operand(2)->kind, il::kind::kCnt);
        EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(ops[n]->operand(2))), n == 0 ? 6 : 8);
        EXPECT_EQ(ops[n]->operand(3), named("J"));
    }
}

// A substring of a scalar CHARACTER named constant is an operand of its value.
TEST_F(SourceLoweringTest, NamedConstantSubstringIsOnItsValue) {
    std::vector<il::Gen*> ops = lowered("character(len=*), parameter :: g = 'hi there'\ncharacter(5) s", "s = g(4:)");
    const auto* value = static_cast<const il::Record*>(front::named_constant_value(named("G")));
    ASSERT_NE(value, nullptr);
    ASSERT_EQ(value->kind, il::kind::kCnt);
    il::Lgs* piece = nullptr;
    for (il::Gen* g : ops)
        if (g->opcode == opc::kCmove && g->operand(2)->link == value) piece = static_cast<il::Lgs*>(g->operand(2));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->kind, il::kind::kAxd);
    EXPECT_EQ(piece->displacement, 3);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(piece->fourth.operand)), 5);
}

struct ValueSource {
    const char* statement;
    std::vector<int> opcodes;  // the last one writes L
};

class SourceValueTest : public SourceLoweringTest, public ::testing::WithParamInterface<ValueSource> {};

TEST_P(SourceValueTest, LogicalValueIntoItsTarget) {
    const ValueSource& c = GetParam();
    std::vector<il::Gen*> ops = lowered("real x, y\ncomplex z1, z2\nlogical l, l1, l2", c.statement);
    std::vector<int> codes;
    for (il::Gen* g : ops)
        if (g->opcode != opc::kLoad) codes.push_back(g->opcode);
    EXPECT_EQ(codes, c.opcodes) << c.statement;
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.back()->operand(1), named("L")) << c.statement;
}

INSTANTIATE_TEST_SUITE_P(Values, SourceValueTest,
                         ::testing::Values(ValueSource{"l = x .lt. y", {56}}, ValueSource{"l = z1 .eq. z2", {58, 58, 48}},
                                           ValueSource{"l = z1 .ne. z2", {61, 61, 49}},
                                           ValueSource{"l = l1 .eqv. l2", {50, 50}},
                                           ValueSource{"l = l1 .neqv. l2", {50}}, ValueSource{"l = .not. l1", {50}},
                                           ValueSource{"l = l1 .or. x .ge. y", {59, 49}}));

TEST_F(SourceLoweringTest, ConcatenationStopsAtTheTargetsLength) {
    std::vector<il::Gen*> ops = lowered("character(6) t\ncharacter(4) a4, b4, c4", "t = a4 // b4 // c4");
    ASSERT_EQ(opcodes(ops), (std::vector<int>{opc::kCmove, opc::kCmove}));
    EXPECT_EQ(static_cast<il::Lgs*>(ops[0]->operand(2))->link, named("A4"));
    EXPECT_EQ(static_cast<il::Lgs*>(ops[1]->operand(2))->link, named("B4"));
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(static_cast<il::Lgs*>(ops[1]->operand(1))->fourth.operand)), 2);
}

// Bounds that are constants or variables stand as they are; the extent and
// the stride multiplier FE2 left open are computed once at entry.
TEST_F(SourceLoweringTest, AdjustableDummyGetsItsMultipliersAtEntry) {
    block_.optimization_level = 3;  // no forced set-up of every dummy
    std::vector<il::Gen*> ops = lowered_source("subroutine s(n, m, a)\ninteger n, m\nreal a(2:n, m)\nreal x\nx = a(3, 1)\nend\n");
    ASSERT_NE(unit, nullptr);
    const decl::ArraySpec* spec = spec_of("A");
    ASSERT_NE(spec->strides, nullptr);
    EXPECT_EQ(spec->rank, 2u);
    // N's and M's values at entry (read through their addresses), extent 1
    // is N - 1 (the constant 1 - 2 folded), the multiplier 4 times that.
    ASSERT_EQ(opcodes(ops).size() >= 6, true);
    std::vector<int> codes = opcodes(ops);
    codes.resize(6);
    EXPECT_EQ(codes, (std::vector<int>{opc::kLoad, opc::kMove, opc::kAdd, opc::kLoad, opc::kMove, opc::kMult}));
    EXPECT_EQ(constant_operand(ops[2]), -1);
    EXPECT_EQ(ops[2]->operand(2) == ops[1]->operand(1) || ops[2]->operand(3) == ops[1]->operand(1), true);
    EXPECT_EQ(front::integer_value(static_cast<const il::Cnt*>(spec->strides->strides[0])), 4);
    EXPECT_EQ(spec->strides->strides[1], ops[5]->operand(1));
    EXPECT_EQ(spec->extents->extents[0], ops[2]->operand(1));
    EXPECT_EQ(spec->extents->extents[1], ops[4]->operand(1));
    EXPECT_EQ(static_cast<const il::Record*>(spec->strides->strides[1])->kind, il::kind::kVar);
    // The body's bounds are the values at entry.
    EXPECT_EQ(spec->bounds->upper(0)->operand, ops[1]->operand(1));
}

// A bound expression is evaluated into its holder's temporary, which the
// body's bound then names.
TEST_F(SourceLoweringTest, BoundExpressionsAreComputedAtEntry) {
    block_.optimization_level = 3;
    std::vector<il::Gen*> ops =
        lowered_source("subroutine s(a, n, m)\ninteger n, m\nreal a(n + 1, 2*m)\na(1, 1) = 0.0\nend\n");
    ASSERT_NE(unit, nullptr);
    const decl::ArraySpec* spec = spec_of("A");
    std::vector<int> codes = opcodes(ops);
    ASSERT_GE(codes.size(), 5u);
    codes.resize(5);
    EXPECT_EQ(codes, (std::vector<int>{opc::kLoad, opc::kAdd, opc::kLoad, opc::kMult, opc::kMult}));
    const front::Dex* upper1 = spec->bounds->upper(0);
    const front::Dex* upper2 = spec->bounds->upper(1);
    ASSERT_EQ(upper1->next, nullptr);
    EXPECT_EQ(upper1->operand, ops[1]->operand(1));
    EXPECT_EQ(upper2->operand, ops[3]->operand(1));
    EXPECT_EQ(constant_operand(ops[1]), 1);
    EXPECT_EQ(constant_operand(ops[3]), 2);
    // The second multiplier: the first extent (the bound itself) times 4.
    EXPECT_EQ(spec->strides->strides[1], ops[4]->operand(1));
    EXPECT_EQ(constant_operand(ops[4]), 4);
}

// Two dummies of equal bounds share one extent holder: N + 1 is computed once.
TEST_F(SourceLoweringTest, EqualExtentsAreComputedOnce) {
    block_.optimization_level = 3;
    std::vector<il::Gen*> ops =
        lowered_source("subroutine s(a, b, n)\ninteger n\nreal a(0:n), b(0:n)\na(0) = b(0)\nend\n");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(count_of(ops, opc::kAdd), 1);
    EXPECT_EQ(spec_of("A")->extents->extents[0], spec_of("B")->extents->extents[0]);
    EXPECT_EQ(static_cast<const il::Record*>(spec_of("A")->extents->extents[0])->kind, il::kind::kVar);
}

// Forms of bound expressions that are not lowered at entry stop.
TEST_F(SourceLoweringTest, ReferenceInABoundExpressionIsEvaluatedAtEntry) {
    block_.optimization_level = 3;
    std::vector<il::Gen*> ops = lowered_source("subroutine s(n, a)\ninteger n\nreal a(max(n, 1)), x\nx = 1.0\nend\n");
    ASSERT_NE(unit, nullptr);
    // The prologue computes MAX(N, 1) for A's extent.
    EXPECT_GE(count_of(ops, opc::kMax), 1);
}

// An elemental function applied to an array actual is not an ordinary call:
// until its element loop is built it stops instead of passing the first
// element; with a scalar actual it is an ordinary call.
// With an array actual the call is the vector form inside the region
// (one call per element), its array actual passed through a temporary.
TEST_F(SourceLoweringTest, ElementalFunctionOfAnArrayIsNotAnOrdinaryCall) {
    constexpr int kOvcr = 178, kCvcr = 179;
    const std::string contained =
        "contains\nelemental integer function twice(k)\ninteger, intent(in) :: k\ntwice = 2*k\nend function\nend\n";
    std::vector<il::Gen*> ops = lowered_source("subroutine s(v)\ninteger v(3)\nprint *, twice(v(2))\n" + contained);
    ASSERT_NE(unit, nullptr);
    EXPECT_GT(count_of(ops, opc::kCallpe), 0);
    EXPECT_EQ(count_of(ops, opc::kVcallpe), 0);
    for (const char* statement : {"print *, twice(v)\n", "v = twice(v) + 1\n", "v = twice(v(3:1:-1))\n"}) {
        ops = lowered_source("subroutine s(v)\ninteger v(3)\n" + std::string(statement) + contained);
        ASSERT_NE(unit, nullptr) << statement;
        ASSERT_EQ(count_of(ops, opc::kVcallpe), 1) << statement;
        std::size_t call = 0, open = ops.size(), close = ops.size();
        for (std::size_t k = 0; k < ops.size(); ++k) {
            if (ops[k]->opcode == opc::kVcallpe) call = k;
            if (ops[k]->opcode == kOvcr && open == ops.size()) open = k;
            if (ops[k]->opcode == kCvcr) close = k;
        }
        EXPECT_LT(open, call) << statement;
        EXPECT_LT(call, close) << statement;
        EXPECT_EQ(ops[call]->type, il::type::kI4) << statement;
        const auto* arguments = static_cast<const il::Aad*>(static_cast<const void*>(ops[call]->operand(3)));
        ASSERT_NE(arguments, nullptr) << statement;
        const auto* item = static_cast<const il::Aae*>(static_cast<const void*>(arguments->words[0]));
        ASSERT_NE(item, nullptr) << statement;
        EXPECT_EQ(item->value->kind, il::kind::kVar) << statement;  // the element's temporary
    }
}

// A derived-type elemental reference as an actual argument: one scalar call inside the element loop, before the
// call that takes the temporary; no vector call.
TEST_F(SourceLoweringTest, DerivedElementalActualIsCalledPerElementBeforeTheCall) {
    constexpr int kBct = 174;
    const std::string head =
        "subroutine s(p)\ntype v\nreal c(3)\nend type\ntype(v) p(4)\n";
    const std::string contained =
        "contains\nelemental function add(a, b) result(r)\ntype(v), intent(in) :: a, b\ntype(v) :: r\n"
        "r%c = a%c + b%c\nend function\nsubroutine show(x)\ntype(v), intent(in) :: x(:)\nend subroutine\n"
        "subroutine fixed(x)\ntype(v), intent(in) :: x(4)\nend subroutine\nend\n";
    for (const char* statement :
         {"call show(add(p, p))\n", "call show(add(p(4:1:-1), p(1)))\n", "call fixed(add(p, p))\n"}) {
        std::vector<il::Gen*> ops = lowered_source(head + statement + contained);
        ASSERT_NE(unit, nullptr) << statement;
        EXPECT_EQ(count_of(ops, opc::kVcallpe) + count_of(ops, opc::kVcallpi), 0) << statement;
        std::vector<std::size_t> calls;
        std::size_t loop = ops.size();
        for (std::size_t k = 0; k < ops.size(); ++k) {
            // The contained procedures' calls, not the run time's.
            const bool call = ops[k]->opcode == opc::kCallpe || ops[k]->opcode == opc::kCallpi;
            if (call && ops[k]->operand(2) && ops[k]->operand(2)->kind == il::kind::kPud) calls.push_back(k);
            if (ops[k]->opcode == kBct && loop == ops.size()) loop = k;
        }
        ASSERT_EQ(calls.size(), 2u) << statement;
        EXPECT_LT(calls[0], loop) << statement;
        EXPECT_LT(loop, calls[1]) << statement;
    }
}

// A length that is a variable or an expression ends with MAX (value, 0):
// a negative length gives the empty string.
TEST_F(SourceLoweringTest, LengthsAtEntryAreNeverNegative) {
    block_.optimization_level = 3;
    for (const char* length : {"k", "k + 1", "2*k - 1"}) {
        std::vector<il::Gen*> ops = lowered_source(std::string("subroutine s(c, k)\ninteger k\ncharacter(len=") +
                                                   length + ") c\ninteger i\ni = 1\nend\n");
        ASSERT_NE(unit, nullptr) << length;
        il::Var* c = named("C");
        ASSERT_EQ(count_of(ops, opc::kMax), 1) << length;
        for (il::Gen* g : ops) {
            if (g->opcode != opc::kMax) continue;
            EXPECT_EQ(g->operand(1), c->descriptor->size) << length;
            EXPECT_EQ(constant_operand(g), 0) << length;
        }
    }
}

// Hidden lengths are numbered among the CHARACTER dummies only.
TEST_F(SourceLoweringTest, AssumedLengthsReadTheirHiddenLengths) {
    block_.optimization_level = 3;
    std::vector<il::Gen*> ops =
        lowered_source("subroutine s(a, *, n, c)\ncharacter*(*) a, c\ninteger n\ninteger i\ni = n\nend\n");
    ASSERT_NE(unit, nullptr);
    std::vector<il::Gen*> lengths;
    for (il::Gen* g : ops)
        if (g->opcode == kGetial) lengths.push_back(g);
    ASSERT_EQ(lengths.size(), 2u);
    EXPECT_EQ(lengths[0]->operand(1), named("A")->descriptor->size);
    EXPECT_EQ(lengths[1]->operand(1), named("C")->descriptor->size);
    EXPECT_EQ(constant_operand(lengths[0]), 1);
    EXPECT_EQ(constant_operand(lengths[1]), 2);
    // The list of the entry's three data dummies.
    auto* list = static_cast<il::Aad*>(lengths[0]->operand(2));
    EXPECT_EQ(list->count, 3);
    EXPECT_EQ(list->offset_count, 3);
}

// An assumed-length array of constant bounds strides by the length it
// receives: the first multiplier is the length's temporary, the next the
// length times the extent, so sections and vector subscripts are lowered.
TEST_F(SourceLoweringTest, AssumedLengthArraysStrideByTheReceivedLength) {
    block_.optimization_level = 3;
    struct Case {
        const char* declaration;
        const char* statement;
        int rank;
    };
    for (const Case& c : {Case{"character(len=*) c(3)", "print *, c(1:3:2)", 1},
                          Case{"character*(*) c(3)", "c(2:3) = c(1:2)", 1},
                          Case{"character*(*) c(3)", "print *, c(v)", 1},
                          Case{"character(len=*) c(0:1, 2)", "print *, c(:, 2)(1:1)", 2},
                          Case{"character*(*) c(2, *)", "print *, c(1, 1:3)", 2}}) {
        std::vector<il::Gen*> ops = lowered_source(std::string("subroutine s(c)\n") + c.declaration +
                                                   "\ninteger :: v(2) = (/3, 1/)\n" + c.statement + "\nend\n");
        ASSERT_NE(unit, nullptr) << c.declaration << " / " << c.statement;
        const decl::ArraySpec* spec = spec_of("C");
        ASSERT_NE(spec->strides, nullptr) << c.declaration;
        EXPECT_EQ(spec->strides->strides[0], named("C")->descriptor->size) << c.declaration;
        for (int d = 1; d < c.rank; ++d) {
            const auto* multiplier = static_cast<const il::Record*>(spec->strides->strides[d]);
            ASSERT_NE(multiplier, nullptr) << c.declaration;
            EXPECT_EQ(multiplier->kind, il::kind::kVar) << c.declaration;
            bool computed = false;
            for (il::Gen* g : ops)
                computed = computed || (g->opcode == opc::kMult && g->operand(1) == multiplier &&
                                        constant_operand(g) == 2);
            EXPECT_TRUE(computed) << c.declaration;
        }
    }
}

// A CHARACTER target with vector subscripts that its source may overlap:
// the source is copied into a temporary in one region (a scalar outside
// any), and the subscripts are read in the last region, which stores.
TEST_F(SourceLoweringTest, AVectorSubscriptedCharacterTargetIsStoredFromACopy) {
    constexpr int kOvcr = 178, kCvcr = 179;
    for (const char* statement : {"c(v) = c(1:2)", "c(v) = x", "c(v) = c(2:3) // x", "c(v)(1:1) = c(1:2)(2:2)"}) {
        for (const char* length : {"*", "3"}) {
            std::vector<il::Gen*> ops =
                lowered_source(std::string("subroutine s(c, x)\ncharacter(len=") + length + ") c(3), x\n" +
                               "integer :: v(2) = (/3, 1/)\n" + statement + "\nend\n");
            ASSERT_NE(unit, nullptr) << statement << " / " << length;
            const bool scalar_copy = std::string(statement) == "c(v) = x";
            std::vector<std::size_t> opens, closes, moves, loads;
            for (std::size_t k = 0; k < ops.size(); ++k) {
                if (ops[k]->opcode == kOvcr) opens.push_back(k);
                if (ops[k]->opcode == kCvcr) closes.push_back(k);
                if (ops[k]->opcode == opc::kVcmove || (scalar_copy && ops[k]->opcode == opc::kCmove))
                    moves.push_back(k);
                if (ops[k]->opcode == opc::kVload) loads.push_back(k);
            }
            ASSERT_GE(opens.size(), scalar_copy ? 1u : 2u) << statement << " / " << length;
            ASSERT_EQ(closes.size(), opens.size()) << statement << " / " << length;
            ASSERT_EQ(loads.size(), 1u) << statement << " / " << length;
            ASSERT_FALSE(moves.empty()) << statement << " / " << length;
            // The last region reads the subscripts and stores; the copy is before it.
            EXPECT_GT(loads[0], opens.back()) << statement << " / " << length;
            EXPECT_GT(moves.back(), loads[0]) << statement << " / " << length;
            EXPECT_LT(moves.back(), closes.back()) << statement << " / " << length;
            EXPECT_LT(moves.front(), opens.back()) << statement << " / " << length;
        }
    }
}

// Each entry binds its own dummies at its own argument positions; the
// frame places none of them.
TEST_F(SourceLoweringTest, EntryDummiesAreBoundInEachPrologue) {
    block_.optimization_level = 3;
    lowered_source("subroutine s(a, n)\ninteger n\nreal a(n)\na(1) = 1.0\nentry e(n, a)\na(n) = 2.0\nend\n");
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(unit->entries, nullptr);
    EXPECT_EQ(unit->dummies, nullptr);
    il::Var* a = named("A");
    il::Var* n = named("N");
    auto bindings = [](il::Oud* block) {
        std::vector<std::pair<il::Record*, int>> out;
        for (il::Record* r = block->begin; r && r->kind == il::kind::kGen; r = r->link) {
            auto* g = static_cast<il::Gen*>(r);
            if (g->opcode == kGetdaa) out.emplace_back(g->operand(1), static_cast<il::Aae*>(g->operand(2))->position);
        }
        return out;
    };
    using Binding = std::vector<std::pair<il::Record*, int>>;
    EXPECT_EQ(bindings(unit->first_block), (Binding{{a->companion, 1}, {n->companion, 2}}));
    EXPECT_EQ(bindings(static_cast<il::Sed*>(unit->entries)->block), (Binding{{n->companion, 1}, {a->companion, 2}}));
}

// A dummy array passed on passes the address its slot holds, not storage
// of its own.
TEST_F(SourceLoweringTest, DummyArrayPassedOnGoesThroughItsAddressSlot) {
    block_.optimization_level = 3;
    std::vector<il::Gen*> ops =
        lowered_source("subroutine outer(a, n)\ninteger n\nreal a(n)\ncall inner(a)\nend\n");
    ASSERT_NE(unit, nullptr);
    il::Var* a = named("A");
    const il::Aae* item = nullptr;
    for (il::Gen* g : ops)
        if (g->opcode == opc::kCallpe && g->operand(3) && g->operand(3)->kind == il::kind::kAad)
            item = static_cast<il::Aae*>(static_cast<il::Aad*>(g->operand(3))->words[0]);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->value->kind, il::kind::kExd);
    EXPECT_EQ(item->value->link, a);
    EXPECT_EQ(static_cast<il::Lgs*>(item->value)->second, a->companion);
}

// An assumed-shape dummy reads the address of the caller's descriptor,
// then per dimension its extent and byte stride: descriptor words 0 to 3.
TEST_F(SourceLoweringTest, AssumedShapeDummyReadsItsDescriptor) {
    block_.optimization_level = 3;
    std::vector<il::Gen*> ops = lowered_source("subroutine s(n, a)\ninteger n\nreal a(:,:)\na(1, 2) = 0.0\nend\n");
    ASSERT_NE(unit, nullptr);
    constexpr int kGetada = 114, kGetadv = 115;
    std::vector<int> codes = opcodes(ops);
    codes.resize(5);
    EXPECT_EQ(codes, (std::vector<int>{kGetada, kGetadv, kGetadv, kGetadv, kGetadv}));
    EXPECT_EQ(constant_operand(ops[0]), 2);  // A's argument position
    const decl::ArraySpec* spec = spec_of("A");
    for (int w = 0; w < 4; ++w) {
        auto* word = static_cast<il::Lgs*>(ops[1 + w]->operand(2));
        EXPECT_EQ(word->kind, il::kind::kExd);
        EXPECT_EQ(word->displacement, 4 * w);
        EXPECT_EQ(word->second, ops[0]->operand(1));
    }
    EXPECT_EQ(spec->extents->extents[0], ops[1]->operand(1));
    EXPECT_EQ(spec->strides->strides[0], ops[2]->operand(1));
    EXPECT_EQ(spec->extents->extents[1], ops[3]->operand(1));
    EXPECT_EQ(spec->strides->strides[1], ops[4]->operand(1));
    // Lower bounds 1: the upper bounds are the extents.
    EXPECT_EQ(spec->bounds->upper(1)->operand, ops[3]->operand(1));
}

// The caller fills a descriptor of a whole array and passes its address
// after the hidden lengths, one word per argument position.
TEST_F(SourceLoweringTest, WholeArrayPassedToAnAssumedShapeDummyGetsADescriptor) {
    block_.optimization_level = 3;
    std::vector<il::Gen*> ops = lowered_source(
        "program p\nreal x(3, 4)\ncall s(1, x)\ncontains\nsubroutine s(n, a)\ninteger n\nreal a(:,:)\n"
        "a(1, 1) = 0.0\nend subroutine\nend\n");
    ASSERT_NE(unit, nullptr);
    const il::Aad* list = nullptr;
    for (il::Gen* g : ops)
        if (g->opcode == opc::kCallpe && g->operand(3) && g->operand(3)->kind == il::kind::kAad)
            list = static_cast<il::Aad*>(g->operand(3));
    ASSERT_NE(list, nullptr);
    auto* words = static_cast<il::Esd*>(list->words[3]);
    ASSERT_NE(words, nullptr);
    ASSERT_EQ(words->argument_count, 2);
    EXPECT_EQ(words->entries()[0].operand, nullptr);  // N has no descriptor
    il::Record* descriptor = words->entries()[1].operand;
    ASSERT_NE(descriptor, nullptr);
    // Extent 3, stride 4, extent 4, stride 12 stored into its words.
    std::vector<std::int64_t> moved;
    for (il::Gen* g : ops)
        if (g->opcode == opc::kStore && g->operand(1)->kind == il::kind::kAxd && g->operand(1)->link == descriptor)
            moved.push_back(front::integer_value(static_cast<il::Cnt*>(g->operand(2))));
    EXPECT_EQ(moved, (std::vector<std::int64_t>{3, 4, 4, 12}));
}
}  // namespace
}  // namespace rzq::lower::testing
