// Inquiry intrinsics, the REAL(16) remainder, intrinsics given possibly
// absent OPTIONAL arguments and the run-time calls of the array functions,
// lowered from real sources.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "driver/base/developer_options.h"
#include "front/const/constant_nodes.h"
#include "front/const/temporaries.h"
#include "lower/allocation.h"
#include "lower/intrinsic_lowering.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower::testing {
namespace {

class IntrinsicFormsTest : public SourceLoweringFixture {
protected:
    static constexpr int kVshape = 182, kCvcr = 179;
    // The calls' routine keys, in order.
    static std::vector<std::uint32_t> routines(const std::vector<il::Gen*>& ops) {
        std::vector<std::uint32_t> out;
        for (il::Gen* g : ops) {
            const il::Record* r = g->operand(2);
            if (!r || g->opcode != opc::kCallpe) continue;
            if (r->kind == il::kind::kInd) out.push_back(static_cast<const il::Ind*>(r)->key);
            if (r->kind == il::kind::kLbd) out.push_back(static_cast<const il::Lbd*>(r)->key & 0xffff);
        }
        return out;
    }
    // The constant moved first.
    static const il::Cnt* first_constant(const std::vector<il::Gen*>& ops) {
        for (il::Gen* g : ops)
            if (g->opcode == opc::kMove && g->operand(2) && g->operand(2)->kind == il::kind::kCnt)
                return static_cast<const il::Cnt*>(static_cast<const void*>(g->operand(2)));
        return nullptr;
    }
    static std::vector<const il::Aae*> items(il::Gen* call) {
        std::vector<const il::Aae*> out;
        const auto* list = static_cast<const il::Aad*>(static_cast<const void*>(call->operand(3)));
        for (auto* e = static_cast<const il::Aae*>(list->words[0]); e;
             e = static_cast<const il::Aae*>(static_cast<const void*>(e->link)))
            out.push_back(e);
        return out;
    }
    // The block of the last call that passes one.
    static il::Esd* last_block(const std::vector<il::Gen*>& ops) {
        il::Esd* block = nullptr;
        for (il::Gen* g : ops)
            if (g->opcode == opc::kCallpe && g->operand(3) && g->operand(3)->kind == il::kind::kEsd)
                block = static_cast<il::Esd*>(static_cast<void*>(g->operand(3)));
        return block;
    }
    // Entry i of a block: the nested block it addresses, or its immediate.
    static il::Esd* nested(il::Esd* block, int i) {
        il::Record* r = block->entries()[i].operand;
        return r && r->kind == il::kind::kEsd ? static_cast<il::Esd*>(static_cast<void*>(r)) : nullptr;
    }
    static std::int64_t immediate(il::Esd* block, int i) {
        return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(block->entries()[i].operand));
    }
};

TEST_F(IntrinsicFormsTest, IntegerModelValuesAreConstants) {
    struct Case {
        const char* type;
        const char* function;
        std::int64_t value;
    };
    const Case cases[] = {
        {"integer(1)", "huge", 127},       {"integer(2)", "digits", 15},       {"integer(8)", "range", 18},
        {"real(4)", "digits", 24},         {"real(8)", "precision", 15},       {"real(16)", "range", 4931},
        {"real(8)", "maxexponent", 1024},  {"real(16)", "minexponent", -16381}, {"real(4)", "radix", 2},
        {"complex(8)", "precision", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.function);
        std::vector<il::Gen*> ops =
            lowered_body(std::string(c.type) + " x\ninteger(8) n", std::string("n = ") + c.function + "(x)");
        const il::Cnt* k = first_constant(ops);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(front::integer_value(k), c.value);
        EXPECT_TRUE(routines(ops).empty());
    }
}

TEST_F(IntrinsicFormsTest, RealModelValuesAreTheIeeeLimits) {
    struct Case {
        const char* type;
        const char* function;
        std::uint32_t words[4];  // low word first
    };
    const Case cases[] = {
        {"real(4)", "huge", {0x7F7FFFFF}},
        {"real(4)", "tiny", {0x00800000}},
        {"real(8)", "epsilon", {0, 0x3CB00000}},
        {"real(8)", "huge", {0xFFFFFFFF, 0x7FEFFFFF}},
        {"real(16)", "tiny", {0, 0, 0, 0x00010000}},
        {"real(16)", "epsilon", {0, 0, 0, 0x3F8F0000}},
        {"real(16)", "huge", {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x7FFEFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.function);
        // Inside an expression too.
        std::vector<il::Gen*> ops =
            lowered_body(std::string(c.type) + " x, y", std::string("y = ") + c.function + "(x) * y");
        const il::Cnt* k = first_constant(ops);
        ASSERT_NE(k, nullptr);
        const int words = c.type[5] == '4' ? 1 : c.type[5] == '8' ? 2 : 4;
        for (int i = 0; i < words; ++i) EXPECT_EQ(k->word(i), c.words[i]) << i;
    }
}

TEST_F(IntrinsicFormsTest, BoundsOfExplicitShapeArraysAreConstants) {
    struct Case {
        const char* statement;
        std::int64_t value;
    };
    const Case cases[] = {
        {"n = lbound(a, 1)", 2}, {"n = ubound(a, 1)", 4}, {"n = ubound(a, 2)", 3}, {"n = size(a)", 9},
        {"n = lbound(e, 1)", 1}, {"n = ubound(e, 1)", 0}, {"n = size(e, 1)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops = lowered_body("real a(2:4, 3), e(5:4)\ninteger n", c.statement);
        ASSERT_EQ(ops.size(), 1u);
        ASSERT_TRUE(ops[0]->operand(2) && ops[0]->operand(2)->kind == il::kind::kCnt);
        EXPECT_EQ(front::integer_value(static_cast<const il::Cnt*>(static_cast<const void*>(ops[0]->operand(2)))),
                  c.value);
    }
}

// An assumed-shape dummy's bounds come from its descriptor's extents; a
// DIM not constant calls the run-time entry, which checks it.
TEST_F(IntrinsicFormsTest, BoundsOfAssumedShapeDummies) {
    struct Case {
        const char* statement;
        std::vector<std::uint32_t> calls;
    };
    const Case cases[] = {
        {"n = size(b)", {}},         {"n = size(b, 2)", {}},          {"n = ubound(b, 1)", {}},
        {"n = size(b, k)", {812}},   {"n = lbound(b, k)", {810}},     {"n = ubound(b, k)", {811}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops =
            lowered_source(std::string("subroutine s(b, k)\nreal b(0:, :)\ninteger k, n\n") + c.statement + "\nend\n");
        EXPECT_TRUE(numbers().empty());
        EXPECT_EQ(routines(ops), c.calls);
    }
}

TEST_F(IntrinsicFormsTest, Real16ModCallsQmod) {
    std::vector<il::Gen*> ops = lowered_body("real(16) x, y, z", "x = mod(y, z)");
    EXPECT_EQ(routines(ops), (std::vector<std::uint32_t>{40}));
    EXPECT_TRUE(numbers().empty());
}

// The possibly absent argument goes by its address (by value), with that
// address again as its presence word and its type code.
TEST_F(IntrinsicFormsTest, PossiblyAbsentArgumentsGoToTheOptionalEntries) {
    struct Case {
        const char* declarations;
        const char* statement;
        std::vector<std::uint32_t> calls;
        std::size_t by_value;  // the position of the argument passed by value, from 0
    };
    const Case cases[] = {
        {"real x\nreal, optional :: y\ncomplex c", "c = cmplx(x, y)", {901}, 1},
        {"real x\nreal, optional :: y\ndouble complex c", "c = dcmplx(x, y)", {902}, 1},
        {"real(16) x\nreal, optional :: y\ncomplex(16) c", "c = qcmplx(x, y)", {903}, 1},
        {"real x\nreal, optional :: y\nreal c", "c = max(x, 3.0, y)", {907}, 0},
        {"integer x\ninteger, optional :: y\ninteger c", "c = min(x, 3, y)", {913}, 0},
        {"integer x\ninteger, optional :: y\ninteger c", "c = ishftc(x, 3, y)", {923}, 2},
        {"character(*) x\nlogical, optional :: y\ninteger c", "c = index(x, 'a', y)", {920}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops = lowered_source(std::string("subroutine s(x, y)\n") + c.declarations + "\n" +
                                                   c.statement + "\nend\n");
        EXPECT_TRUE(numbers().empty());
        EXPECT_EQ(routines(ops), c.calls);
        for (il::Gen* g : ops) {
            if (g->opcode != opc::kCallpe || !g->operand(2) || g->operand(2)->kind != il::kind::kInd) continue;
            std::vector<const il::Aae*> list = items(g);
            ASSERT_GT(list.size(), c.by_value + 2);
            for (std::size_t i = 0; i < list.size() && i < c.by_value + 3; ++i)
                EXPECT_EQ((list[i]->flags & 0x01) != 0, i == c.by_value) << i;
            EXPECT_EQ(list[c.by_value]->value, list[c.by_value + 1]->value);
        }
    }
}

// A possibly absent OPTIONAL array: its elements go to the optional entry
// one at a time, each by its address (taken, never loaded) with the
// array's presence word; nothing loads an element of Y.
TEST_F(IntrinsicFormsTest, PossiblyAbsentArraysPassTheirElementsByAddress) {
    constexpr int kAddr = 5;
    struct Case {
        const char* declarations;
        const char* statement;
        std::uint32_t call;
        std::size_t by_value;
    };
    const Case cases[] = {
        {"real x(4), c(4)\nreal, optional :: y(4)", "c = max(x, 3.0, y)", 907, 0},
        {"integer x(:), c(4)\ninteger, optional :: y(:)", "c = min(x, 3, 4, y) + 1", 913, 0},
        {"integer x(:), c(4)\ninteger, optional :: y(:)", "c = x + min(x, 3, 4, y)", 913, 0},
        {"real x(4)\nreal, optional :: y(:)\ncomplex c(4)", "c = cmplx(x, y)", 901, 1},
        {"integer x(4), c(4)\ninteger, optional :: y(4)", "c = ishftc(x, 3, y)", 923, 2},
        {"character(3) x(2)\nlogical, optional :: y(2)\ninteger c(2)", "c = index(x, 'a', y)", 920, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops = lowered_source(std::string("subroutine s(x, y, c)\n") + c.declarations + "\n" +
                                                   c.statement + "\nend\n");
        EXPECT_TRUE(numbers().empty());
        const il::Var* y = named("Y");
        ASSERT_NE(y, nullptr);
        std::vector<const il::Record*> addresses;
        int calls = 0;
        for (il::Gen* g : ops) {
            // The source operand of a load, a vector load or an ADDR.
            if (g->opcode == opc::kLoad || g->opcode == opc::kVload || g->opcode == kAddr) {
                const il::Record* r = g->operand(2);
                if (r && il::is_lgs_kind(r->kind) && static_cast<const il::Lgs*>(r)->link == y) {
                    EXPECT_EQ(g->opcode, kAddr);
                    addresses.push_back(g->operand(1));
                }
            }
            const il::Record* routine = g->operand(2);
            if (g->opcode != opc::kCallpe || !routine || routine->kind != il::kind::kInd ||
                static_cast<const il::Ind*>(routine)->key != c.call)
                continue;
            ++calls;
            std::vector<const il::Aae*> list = items(g);
            ASSERT_GT(list.size(), c.by_value + 1);
            EXPECT_TRUE(list[c.by_value]->flags & 0x01);
            EXPECT_NE(std::find(addresses.begin(), addresses.end(), list[c.by_value]->value), addresses.end());
            // The presence word is not the element's address.
            EXPECT_NE(list[c.by_value + 1]->value, list[c.by_value]->value);
        }
        EXPECT_EQ(calls, 1);
    }
}

// ASSOCIATED(P, T): one call with a block of the rank and the two sides
// (data address, length word, an extent and a stride per dimension) and
// the presence word; ranks or types that differ give .FALSE. and no call.
TEST_F(IntrinsicFormsTest, AssociatedWithATargetCallsItsEntry) {
    struct Case {
        const char* declarations;
        const char* statement;
        int calls;
        std::int64_t rank;
    };
    const Case cases[] = {
        {"real, pointer :: ptr(:,:)\nreal, target :: a(4,5)", "l = associated(ptr, a(2:3, :))", 1, 2},
        {"real, pointer :: ptr(:), q(:)", "l = associated(ptr, q)", 1, 1},
        {"character(5), pointer :: ptr\ncharacter(5), target :: a", "l = associated(ptr, a)", 1, 0},
        {"real, pointer :: ptr(:)\nreal, target :: a(4,5)", "l = associated(ptr, a)", 0, 0},
        {"real, pointer :: ptr\ninteger, target :: a", "l = associated(ptr, a)", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops =
            lowered_body(std::string("logical l\n") + c.declarations, c.statement);
        EXPECT_TRUE(numbers().empty());
        const std::vector<std::uint32_t> calls = routines(ops);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), 256u), c.calls);
        if (!c.calls) {
            const il::Cnt* value = first_constant(ops);
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(front::integer_value(value), 0);
            continue;
        }
        il::Esd* block = nullptr;
        for (il::Gen* g : ops)
            if (g->opcode == opc::kCallpe && g->operand(2) && g->operand(2)->kind == il::kind::kInd &&
                static_cast<const il::Ind*>(g->operand(2))->key == 256 && g->operand(3) &&
                g->operand(3)->kind == il::kind::kEsd)
                block = static_cast<il::Esd*>(static_cast<void*>(g->operand(3)));
        ASSERT_NE(block, nullptr);
        // The rank, 0 and 0 packed into the first word.
        ASSERT_EQ(block->argument_count, 4);
        EXPECT_EQ(immediate(block, 0), c.rank);
        for (int side : {1, 2}) {
            il::Esd* described = nested(block, side);
            ASSERT_NE(described, nullptr);
            EXPECT_EQ(described->argument_count, 2 + 2 * c.rank);
            // A scalar's length word: CHARACTER(5) is 5 bytes; an array's is 0.
            EXPECT_EQ(immediate(described, 1), c.rank ? 0 : 5);
        }
    }
}

// Every array function's entry is one the run-time libraries export, so a
// missing one is found here rather than by message 4391 in a user's build.
TEST_F(IntrinsicFormsTest, EveryArrayFunctionHasAnExportedEntry) {
    int codes = 0;
    for (int code = 0; code < 1019; ++code) {
        if (intrinsic_class_of(code) != intrinsic_class::kArray) continue;
        ++codes;
        il::Lbd routine{};
        routine.kind = il::kind::kLbd;
        routine.key = static_cast<std::uint32_t>(code);
        const char* name = runtime_entry_name(&routine);
        ASSERT_NE(name, nullptr) << code;
        EXPECT_TRUE(runtime_entry_exported(name)) << code << " " << name;
    }
    EXPECT_EQ(codes, 32);
}

TEST_F(IntrinsicFormsTest, ScalarReductionsCallTheirEntries) {
    struct Case {
        const char* statement;
        std::uint32_t routine;
        int items;  // of the outer block
    };
    const Case cases[] = {
        {"n = sum(a)", 831, 4},        {"n = product(a, mask=m)", 822, 4}, {"n = maxval(a)", 837, 4},
        {"n = minval(v, 1)", 838, 4},  {"n = count(m)", 830, 3},           {"l = any(m)", 829, 3},
        {"l = all(m)", 828, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops =
            lowered_body("integer a(2, 3), v(4), n\nlogical m(2, 3), l", c.statement);
        EXPECT_TRUE(numbers().empty());
        il::Gen* call = nullptr;
        for (il::Gen* g : ops)
            if (g->opcode == opc::kCallpe && g->operand(3) && g->operand(3)->kind == il::kind::kEsd) call = g;
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(routines(ops), std::vector<std::uint32_t>{c.routine});
        const auto* block = static_cast<const il::Esd*>(static_cast<const void*>(call->operand(3)));
        ASSERT_TRUE(block && block->kind == il::kind::kEsd);
        EXPECT_EQ(block->argument_count, c.items);
    }
}

// SHAPE, and LBOUND and UBOUND without DIM, fill an array of one element
// per dimension: the bounds block without DIM (f_shape: rank + 4 entries,
// the others 2 x rank + 6), its first entry the address of a temporary of
// rank 1 and extent 2.
TEST_F(IntrinsicFormsTest, ArrayValuedBoundsFillATemporary) {
    struct Case {
        const char* statement;
        std::uint32_t routine;
        int entries;
    };
    const Case cases[] = {{"s = shape(a)", 813, 6}, {"s = lbound(a)", 810, 10}, {"s = ubound(b)", 811, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops = lowered_source(std::string("subroutine t(b)\nreal a(2:4, 3), b(:, :)\n"
                                                               "integer s(2)\n") +
                                                   c.statement + "\nend\n");
        EXPECT_TRUE(numbers().empty());
        EXPECT_EQ(routines(ops), std::vector<std::uint32_t>{c.routine});
        il::Esd* block = last_block(ops);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->argument_count, c.entries);
        const il::Record* result = block->entries()[0].operand;
        ASSERT_TRUE(result && result->kind == il::kind::kVar);
        const front::Ard* ard = front::array_of(static_cast<const il::Var*>(result));
        ASSERT_NE(ard, nullptr);
        EXPECT_EQ(ard->rank, 1);
        ASSERT_TRUE(ard->szd->extents[0] && ard->szd->extents[0]->kind == il::kind::kCnt);
        EXPECT_EQ(front::integer_value(static_cast<const il::Cnt*>(static_cast<const void*>(ard->szd->extents[0]))), 2);
    }
}

// Reductions with an array result (along DIM of a rank-2 array, MAXLOC and
// MINLOC) and reductions of sections: the result's descriptor has the
// result's rank, the array flag 3 (2 for a scalar) and, for a location
// along DIM, word 4 set; ARRAY's descriptor has the section's rank;
// MAXLOC and MINLOC take MASK before DIM.
TEST_F(IntrinsicFormsTest, ReductionsOfRankTwoArraysAndSections) {
    struct Case {
        const char* statement;
        std::uint32_t routine;
        int result_rank;
        int along;
        int array_rank;
        int mask_item;  // the outer item of MASK, 0 for none
    };
    const Case cases[] = {
        {"v3 = sum(a, 1)", 831, 1, 0, 2, 0},         {"v2 = maxval(a, dim=2)", 837, 1, 0, 2, 0},
        {"v2 = maxloc(a)", 835, 1, 0, 2, 0},         {"v3 = minloc(a, 1)", 836, 1, 1, 2, 0},
        {"n = maxloc(v, 1)", 835, 0, 1, 1, 0},       {"v2 = maxloc(a, mask=m)", 835, 1, 0, 2, 2},
        {"n = sum(a(2, :))", 831, 0, 0, 1, 0},       {"v2 = product(a(:, 2:3), 2, m(:, 1:2))", 822, 1, 0, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops = lowered_body(
            "integer a(2, 3), v(4), n, v2(2), v3(3)\nlogical m(2, 3)", c.statement);
        EXPECT_TRUE(numbers().empty());
        EXPECT_EQ(routines(ops), std::vector<std::uint32_t>{c.routine});
        il::Esd* outer = last_block(ops);
        ASSERT_NE(outer, nullptr);
        il::Esd* result = nested(outer, 0);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(immediate(result, 2), c.result_rank);
        EXPECT_EQ(immediate(result, 3), c.result_rank > 0 ? 3 : 2);
        EXPECT_EQ(immediate(result, 4), c.along);
        il::Esd* array = nested(outer, 1);
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(immediate(array, 2), c.array_rank);
        if (c.mask_item) {
            il::Esd* mask = nested(outer, c.mask_item);
            ASSERT_NE(mask, nullptr);
            EXPECT_EQ(immediate(mask, 2), 2);
        }
    }
}

// The transformational functions: one block of the result and each
// argument (DIM and NCOPIES by address, the DIM of CSHIFT and EOSHIFT as a
// block of its address and type code); MATMUL calls the entry of its type.
TEST_F(IntrinsicFormsTest, TransformationalFunctionsCallTheirEntries) {
    struct Case {
        const char* statement;
        std::uint32_t routine;
        int items;
        int typed_dim_item;  // 0 for none
    };
    const Case cases[] = {
        {"c = matmul(a, b)", 846, 3, 0},        {"ic = matmul(ia, ib)", 823, 3, 0},
        {"w = matmul(a, v)", 846, 3, 0},        {"t = transpose(ia)", 834, 2, 0},
        {"ia = spread(v3, 1, 2)", 826, 4, 0},   {"v3 = pack(ia, m, v3)", 824, 4, 0},
        {"ia = unpack(v3, m, ia)", 825, 4, 0},  {"ia = cshift(ia, 1, 2)", 832, 4, 3},
        {"ia = eoshift(ia, 1, -1, 2)", 833, 5, 4}, {"n = transfer(x, 0)", 820, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops = lowered_body(
            "real(8) a(2, 3), b(3, 4), c(2, 4), v(3), w(2)\ninteger ia(2, 3), ib(3, 4), ic(2, 4), t(3, 2), v3(3), n\n"
            "logical m(2, 3)\nreal x",
            c.statement);
        EXPECT_TRUE(numbers().empty());
        EXPECT_EQ(routines(ops), std::vector<std::uint32_t>{c.routine});
        il::Esd* outer = last_block(ops);
        ASSERT_NE(outer, nullptr);
        EXPECT_EQ(outer->argument_count, c.items);
        if (c.typed_dim_item) {
            il::Esd* dim = nested(outer, c.typed_dim_item);
            ASSERT_NE(dim, nullptr);
            EXPECT_EQ(dim->argument_count, 2);
            EXPECT_EQ(immediate(dim, 1), il::type::kI4);
        }
    }
}

// A small INTEGER or REAL product, optimizing with eval on, is two regions
// and no call: the result cleared over its shape, then the products added
// over the iteration shape, each operand's multiplier 0 along the dimension
// it does not move in. Too many operations, -O0, no eval, -znoinline=8, a
// COMPLEX product and WHERE take the entry.
TEST_F(IntrinsicFormsTest, SmallMatrixProductsAreInline) {
    struct Case {
        const char* statement;
        int level;
        bool eval;
        bool no_inline;  // -znoinline=8
        std::uint32_t routine;  // 0: inline
        std::vector<std::int64_t> shape;  // of the products' region
        std::vector<std::string> zeros;  // per load: 1 where its multiplier is 0
    };
    const Case cases[] = {
        {"x = matmul(a, b) + 0", 3, true, false, 0, {6, 6, 6}, {"010", "001", "100"}},
        {"x = matmul(a, b) + 0", 1, true, false, 0, {6, 6, 6}, {"010", "001", "100"}},
        {"x = matmul(a, b) + 0", 3, false, false, 846, {}, {}},
        {"x = matmul(a, b) + 0", 0, true, false, 846, {}, {}},
        {"x = matmul(a, b) + 0", 3, true, true, 846, {}, {}},
        {"iv = matmul(iu, ia) + 1", 3, true, false, 0, {3, 4}, {"10", "01", "00"}},
        {"iu = matmul(ia, iv)", 3, true, false, 0, {3, 4}, {"01", "00", "10"}},
        {"y = matmul(a(1:2, :), a(:, 2:5)) + 0", 3, true, false, 0, {2, 6, 4}, {"010", "001", "100"}},
        {"w = matmul(e, e) + 0", 3, true, false, 846, {}, {}},
        {"z = matmul(z, z) + 0", 3, true, false, 849, {}, {}},
        {"where (x > 0) x = matmul(a, b)", 3, true, false, 846, {}, {}},
        {"qc = matmul(qa, qb)", 3, true, false, 0, {2, 3, 2}, {"010", "001", "100"}},
        {"qc = matmul(qa, qb)", 0, true, false, 847, {}, {}},
        {"qv = matmul(qa, b(1:3, 1)) - 1", 3, true, false, 0, {2, 3}, {"01", "00", "10"}},
        {"x = matmul(tt%p, tt%q) + 0", 3, true, false, 0, {6, 6, 6}, {"010", "001", "100"}},
        {"x = matmul(ts(2)%p, tt%q)", 3, true, false, 0, {6, 6, 6}, {"010", "001", "100"}},
        {"y = matmul(tt%p(1:2, :), tt%q(:, 2:5)) + 0", 3, true, false, 0, {2, 6, 4}, {"010", "001", "100"}},
        {"y = matmul(ts(3)%p(1:4:2, 1:6), tt%q(1:6, 1:4))", 3, true, false, 0, {2, 6, 4}, {"010", "001", "100"}},
        {"iv = matmul(tt%p(2, 1:3), a(1:3, 1:4)) + 1", 3, true, false, 0, {3, 4}, {"10", "01", "00"}},
        {"y = matmul(tt%p(1:2, :), tt%q(:, 2:5)) + 0", 3, false, false, 846, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.statement) + " at -O" + std::to_string(c.level) + (c.eval ? " -Keval" : "") +
                     (c.no_inline ? " -znoinline=8" : ""));
        block_.optimization_level = static_cast<std::uint8_t>(c.level);
        block_.eval = c.eval ? 1 : 0;
        driver::developer_switches.no_inline[7] = c.no_inline ? 1 : 0;
        std::vector<il::Gen*> ops = lowered_body(
            "real(8) a(6, 6), b(6, 6), x(6, 6), y(2, 4), e(8, 8), w(8, 8)\n"
            "integer ia(3, 4), iu(3), iv(4)\ncomplex(8) z(2, 2)\nreal(16) qa(2, 3), qb(3, 2), qc(2, 2), qv(2)\n"
            "type t\nreal(8) p(6, 6), q(6, 6)\nend type\ntype(t) tt, ts(3)",
            c.statement);
        driver::developer_switches.no_inline[7] = 0;
        block_.eval = 0;
        EXPECT_TRUE(numbers().empty());
        const std::vector<std::uint32_t> called = routines(ops);
        EXPECT_EQ(called, c.routine ? std::vector<std::uint32_t>{c.routine} : std::vector<std::uint32_t>{});
        if (c.routine) continue;
        // The last region of the shape's rank is the products'.
        std::size_t at = ops.size();
        for (std::size_t i = 0; i < ops.size(); ++i) {
            const auto* shape = static_cast<const front::Szd*>(static_cast<const void*>(ops[i]->operand(2)));
            if (ops[i]->opcode == kVshape && shape->rank == c.shape.size()) at = i;
        }
        ASSERT_LT(at, ops.size());
        const auto* shape = static_cast<const front::Szd*>(static_cast<const void*>(ops[at]->operand(2)));
        for (std::size_t k = 0; k < c.shape.size(); ++k)
            EXPECT_EQ(front::integer_value(static_cast<const il::Cnt*>(static_cast<const void*>(shape->extents[k]))),
                      c.shape[k]);
        std::vector<std::string> zeros;
        for (std::size_t i = at; i < ops.size() && ops[i]->opcode != kCvcr; ++i) {
            if (ops[i]->opcode != opc::kVector + opc::kLoad) continue;
            const auto* list = static_cast<const front::Sfd*>(static_cast<const void*>(ops[i]->operand(3)));
            std::string z;
            for (std::uint32_t k = 0; k < list->rank; ++k) {
                const auto* m = static_cast<const il::Cnt*>(static_cast<const void*>(list->multipliers[k]));
                z += m->kind == il::kind::kCnt && front::integer_value(m) == 0 ? '1' : '0';
            }
            zeros.push_back(z);
        }
        EXPECT_EQ(zeros, c.zeros);
    }
}

// RESHAPE of a SOURCE of constant shape (an array constructor too) into as
// many elements is one region over SOURCE's shape storing into the result
// with the multipliers of its storage seen in that shape; PAD, ORDER,
// another element count, a COMPLEX SOURCE, -znoinline=1 and =8 take the
// entry.
// Inline RESHAPE: SOURCE's elements in one region; PAD's in the regions
// after it (its whole copies, then a part); with ORDER into a temporary
// that one last region stores in ORDER's order.
TEST_F(IntrinsicFormsTest, ReshapeOfAConstantShapeIsOneRegion) {
    struct Case {
        const char* statement;
        int no_inline;  // the -znoinline digit, 0 for none
        bool inline_form;
        std::vector<std::vector<std::int64_t>> stores;  // the first stores' multipliers, in bytes
    };
    const Case cases[] = {
        {"ir = reshape(ia, (/ 4, 3 /))", 0, true, {{4, 12}}},
        {"ir = reshape(ia, (/ 4, 3 /)) + 1", 0, true, {{4, 12}}},
        {"v = reshape(x(2:3, :), (/ 6 /))", 0, true, {{8, 16}}},
        {"ir = reshape((/ (i * n, i = 1, 12) /), (/ 4, 3 /))", 0, true, {{4}}},
        {"ir = reshape(ia, (/ 4, 3 /))", 1, false, {}},
        {"ir = reshape(ia, (/ 4, 3 /))", 8, false, {}},
        {"ir = reshape(ia, (/ 4, 3 /), order = (/ 2, 1 /))", 0, true, {{4, 12}, {16, 4}}},
        {"ir = reshape(iv, (/ 4, 3 /), pad = (/ 0 /))", 0, true, {{4}, {4, 4}}},
        {"ir = reshape(iv, (/ 4, 3 /), (/ 0, 1 /), (/ 2, 1 /))", 0, true, {{4}, {4, 8}, {4}, {16, 4}}},
        {"ir = reshape(ip, (/ 4, 3 /), order = (/ 2, 1 /))", 0, true, {{4}, {16, 4}}},
        {"ir = reshape(ia, (/ 4, 3 /), order = io)", 0, false, {}},
        {"ir = reshape(iv, (/ 4, 3 /), pad = ia(1:2, 1:2))", 0, false, {}},
        {"ir = reshape(iv, (/ 4, 3 /))", 0, false, {}},
        {"zr = reshape(z, (/ 4 /))", 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.statement) + (c.no_inline ? " -znoinline=" + std::to_string(c.no_inline) : ""));
        if (c.no_inline) driver::developer_switches.no_inline[c.no_inline - 1] = 1;
        std::vector<il::Gen*> ops = lowered_body(
            "integer i, n, ia(3, 4), ir(4, 3), iv(5), io(2)\nreal(8) x(3, 3), v(6)\ncomplex(8) z(2, 2), zr(4)\n"
            "integer, parameter :: ip(12) = (/ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 /)",
            c.statement);
        if (c.no_inline) driver::developer_switches.no_inline[c.no_inline - 1] = 0;
        EXPECT_TRUE(numbers().empty());
        // No call of RESHAPE's entry (a constructor's temporary is allocated).
        const std::vector<std::uint32_t> called = routines(ops);
        EXPECT_EQ(std::find(called.begin(), called.end(), 827u) == called.end(), c.inline_form);
        if (!c.inline_form) continue;
        std::vector<std::vector<std::int64_t>> stores;
        for (il::Gen* g : ops) {
            if (g->opcode != opc::kVector + opc::kStore || stores.size() == c.stores.size()) continue;
            const auto* list = static_cast<const front::Sfd*>(static_cast<const void*>(g->operand(3)));
            std::vector<std::int64_t> multipliers;
            for (std::uint32_t k = 0; k < list->rank; ++k)
                multipliers.push_back(
                    front::integer_value(static_cast<const il::Cnt*>(static_cast<const void*>(list->multipliers[k]))));
            stores.push_back(multipliers);
        }
        EXPECT_EQ(stores, c.stores);
    }
}

// A REAL(8) matrix product assigned to a matrix is one call of the
// BLAS-style matrix kernel, to a vector one of the matrix-vector kernel (a
// vector times a matrix as the transposed matrix times it); a TRANSPOSE
// operand is passed untransposed with the flag 'T'; a negation gives alpha
// -1, a scale alpha, the target added or subtracted beta 1 or -1, another
// array added the added array (the first call's); later calls have beta 1.
// A scale, both the target and another array, or either after two
// products are taken with -Keval only, with message 8220. Sections
// of unit strides (vectors: of positive constant strides) pass their first
// element; leading dimensions are the arrays' first extents. At -O0, with
// -znoinline=8, with the target's array among the operands, another
// section, a scale without -Keval, or of other types it is the MATMUL entry.
TEST_F(IntrinsicFormsTest, MatrixProductAssignmentCallsTheKernel) {
    struct Case {
        const char* statement;
        int level;
        bool no_inline;  // -znoinline=8
        std::uint32_t routine;
        std::vector<const char*> arrays;  // the kernel's: target, matrix, other operand
        const char* flags;
        std::vector<std::int64_t> leading;  // dimensions
        double alpha = 1.0, beta = 0.0;
        const char* added = nullptr;
        bool eval = false;  // -O3 -Keval with its messages: a scale other than 1 or -1 gives 8220
        const char* scale = nullptr;  // the REAL(8) variable passed as alpha
        std::vector<std::int32_t> offsets = {};  // of the sections' first elements: target, matrix, other
    };
    const Case cases[] = {
        {"c = matmul(a, b)", 3, false, 854, {"C", "A", "B"}, "NN", {2, 2, 3}},
        {"c = 2 * matmul(a, b)", 3, false, 854, {"C", "A", "B"}, "NN", {2, 2, 3}, 2.0, 0.0, nullptr, true},
        {"c = -2 * matmul(a, b)", 3, false, 854, {"C", "A", "B"}, "NN", {2, 2, 3}, -2.0, 0.0, nullptr, true},
        {"c = matmul(a, b) * x", 3, false, 854, {"C", "A", "B"}, "NN", {2, 2, 3}, 0.0, 0.0, nullptr, true, "X"},
        {"c = f + matmul(a, b) * 0.5", 3, false, 854, {"C", "A", "B"}, "NN", {2, 2, 3, 2}, 0.5, 0.0, "F", true},
        {"v = k * matmul(a, u)", 3, false, 853, {"V", "A", "U"}, "N", {2}, 0.0, 0.0, nullptr, true, "K"},
        {"c = w(2) * matmul(a, b)", 3, false, 854, {"C", "A", "B"}, "NN", {2, 2, 3}, 0.0, 0.0, nullptr, true, "W"},
        {"c = matmul(a, b) * (w(1) + x)", 3, false, 854, {"C", "A", "B"}, "NN", {2, 2, 3}, 0.0, 0.0, nullptr, true,
         "W"},
        {"c = c(1, 1) * matmul(a, b)", 3, false, 854, {"C", "A", "B"}, "NN", {2, 2, 3}, 0.0, 0.0, nullptr, true, "C"},
        {"v = (x * w(3) - 1 / x) * matmul(a, u)", 3, false, 853, {"V", "A", "U"}, "N", {2}, 0.0, 0.0, nullptr, true,
         "W"},
        {"c = w(2) * matmul(a, b)", 3, false, 846, {}, "", {}},
        {"c = 2 * matmul(a, b) + matmul(a, b)", 3, false, 854, {"C", "A", "B"}, "NN", {2, 2, 3}, 1.0, 1.0, nullptr,
         true},
        {"c = 1 * matmul(a, b)", 3, false, 854, {"C", "A", "B"}, "NN", {2, 2, 3}},
        {"c = c - x * matmul(a, b)", 3, false, 0, {}, "", {}, 1.0, 0.0, nullptr, true},
        {"c = matmul(e(1:2, 2:4), b)", 3, false, 854, {"C", "E", "B"}, "NN", {2, 4, 3}, 1.0, 0.0, nullptr, false,
         nullptr, {0, 32, 0}},
        {"c(:, 2:3) = matmul(a, b(:, 1:2))", 3, false, 854, {"C", "A", "B"}, "NN", {2, 2, 3}, 1.0, 0.0, nullptr,
         false, nullptr, {16, 0, 0}},
        {"c(1:2, 2:3) = c(1:2, 2:3) + matmul(a, b(:, 1:2))", 3, false, 854, {"C", "A", "B"}, "NN", {2, 2, 3},
         1.0, 1.0, nullptr, false, nullptr, {16, 0, 0}},
        {"c(:, 2:3) = c(:, 1:2) + matmul(a, b(:, 1:2))", 3, false, 846, {}, "", {}},
        {"v = matmul(a, d(2, 1:3))", 3, false, 853, {"V", "A", "D"}, "N", {2}, 1.0, 0.0, nullptr, false, nullptr,
         {0, 0, 8}},
        {"u = matmul(d(1:4:2, 3), h(1:2, :))", 3, false, 853, {"U", "H", "D"}, "T", {4}, 1.0, 0.0, nullptr, false,
         nullptr, {0, 0, 64}},
        {"c = matmul(e(1:4:2, 1:3), b)", 3, false, 846, {}, "", {}},
        {"c(:, 1:3) = matmul(c(:, 2:4), d(2:4, 2:4))", 3, false, 846, {}, "", {}},
        {"v = matmul(a, u(3:1:-1))", 3, false, 846, {}, "", {}},
        {"c = matmul(transpose(g), b)", 3, false, 854, {"C", "G", "B"}, "TN", {2, 3, 3}},
        {"c = matmul(a, transpose(h))", 3, false, 854, {"C", "A", "H"}, "NT", {2, 2, 4}},
        {"v = matmul(a, u)", 3, false, 853, {"V", "A", "U"}, "N", {2}},
        {"u = matmul(v, a)", 3, false, 853, {"U", "A", "V"}, "T", {2}},
        {"u = matmul(transpose(a), v)", 3, false, 853, {"U", "A", "V"}, "T", {2}},
        {"v = matmul(u, transpose(a))", 3, false, 853, {"V", "A", "U"}, "N", {2}},
        {"c = matmul(a, b) + c", 3, false, 854, {"C", "A", "B"}, "NN", {2, 2, 3}, 1.0, 1.0},
        {"c = c - matmul(transpose(g), b)", 3, false, 854, {"C", "G", "B"}, "TN", {2, 3, 3}, -1.0, 1.0},
        {"c = matmul(a, b) - c", 3, false, 854, {"C", "A", "B"}, "NN", {2, 2, 3}, 1.0, -1.0},
        {"c = -matmul(a, b)", 3, false, 854, {"C", "A", "B"}, "NN", {2, 2, 3}, -1.0, 0.0},
        {"c = f + matmul(a, b)", 3, false, 854, {"C", "A", "B"}, "NN", {2, 2, 3, 2}, 1.0, 0.0, "F"},
        {"v = y - matmul(u, transpose(a))", 3, false, 853, {"V", "A", "U"}, "N", {2}, -1.0, 0.0, "Y"},
        {"c = matmul(a, b) - f", 3, false, 846, {}, "", {}},
        {"c = 2 * matmul(a, b)", 3, false, 846, {}, "", {}},
        {"c = matmul(a, transpose(h)) - matmul(transpose(g), b)", 3, false, 854, {"C", "G", "B"}, "TN", {2, 3, 3},
         -1.0, 1.0},
        {"c = matmul(a, b) + matmul(a, b) + c", 3, false, 846, {}, "", {}},
        {"c = matmul(a, b) + matmul(a, b) + c", 3, false, 854, {"C", "A", "B"}, "NN", {2, 2, 3}, 1.0, 1.0, nullptr,
         true},
        {"c = c + matmul(a, b) - matmul(transpose(g), b)", 3, false, 854, {"C", "G", "B"}, "TN", {2, 3, 3}, -1.0,
         1.0},
        {"c = matmul(a, b) - matmul(a, b) + f - matmul(a, b)", 3, false, 846, {}, "", {}},
        {"c = -matmul(a, b) + f - matmul(a, b) - matmul(a, b)", 3, false, 854, {"C", "A", "B"}, "NN", {2, 2, 3},
         -1.0, 1.0},
        {"c = f + c - matmul(a, b)", 3, false, 846, {}, "", {}},
        {"c = f + c - matmul(a, b)", 3, false, 854, {"C", "A", "B"}, "NN", {2, 2, 3, 2}, -1.0, 1.0, "F", true},
        {"c = c + matmul(a, b) - (matmul(a, b) + c)", 3, false, 846, {}, "", {}},
        {"c = c + c + matmul(a, b)", 3, false, 846, {}, "", {}},
        {"c = matmul(a, b)", 0, false, 846, {}, "", {}},
        {"c = matmul(a, b)", 3, true, 846, {}, "", {}},
        {"v = matmul(a, u)", 3, true, 846, {}, "", {}},
        {"d = matmul(d, e)", 3, false, 846, {}, "", {}},
        {"d = matmul(transpose(d), e)", 3, false, 834, {}, "", {}},
        {"ic = matmul(ia, ib)", 3, false, 823, {}, "", {}},
        {"c = matmul(a, b) + 1", 3, false, 846, {}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.statement) + " at -O" + std::to_string(c.level) + (c.no_inline ? " -znoinline=8" : ""));
        block_.optimization_level = static_cast<std::uint8_t>(c.level);
        block_.eval = block_.optmsg = block_.eval_messages = c.eval ? 1 : 0;
        driver::developer_switches.no_inline[7] = c.no_inline ? 1 : 0;
        std::vector<il::Gen*> ops = lowered_body(
            "real(8) a(2, 3), b(3, 4), c(2, 4), d(4, 4), e(4, 4), f(2, 4), g(3, 2), h(4, 3), u(3), v(2), y(2), x, w(3)\n"
            "integer ia(2, 3), ib(3, 4), ic(2, 4), k",
            c.statement);
        driver::developer_switches.no_inline[7] = 0;
        block_.eval = block_.optmsg = block_.eval_messages = 0;
        const bool reordered = c.eval && (c.routine == 853 || c.routine == 854);
        EXPECT_EQ(numbers(), reordered ? std::vector<int>{8220} : std::vector<int>{});
        const std::vector<std::uint32_t> called = routines(ops);
        if (c.routine == 0) {  // inline
            EXPECT_TRUE(called.empty());
            continue;
        }
        ASSERT_FALSE(called.empty());
        EXPECT_EQ(called.front(), c.routine);
        if (c.arrays.empty()) continue;
        // One call per term; the block checked is the last one's, which adds
        // to what the first stored.
        std::size_t terms = 0;
        for (std::size_t at = 0; (at = std::string(c.statement).find("matmul", at)) != std::string::npos; ++at) ++terms;
        EXPECT_EQ(called.size(), terms);
        const bool matrix_target = c.routine == 854;
        il::Esd* outer = last_block(ops);
        ASSERT_NE(outer, nullptr);
        ASSERT_EQ(outer->argument_count, matrix_target ? 12 : 8);
        for (int i = 0; i < 3; ++i) {
            il::Esd* d = nested(outer, i);
            ASSERT_NE(d, nullptr);
            const il::Var* array = named(c.arrays[i]);
            ASSERT_NE(array, nullptr);
            // A section: its first element's reference into the array.
            const il::Record* data = d->entries()[0].operand;
            ASSERT_NE(data, nullptr);
            if (il::is_lgs_kind(data->kind)) {
                EXPECT_EQ(static_cast<const il::Lgs*>(data)->link, array);
                EXPECT_EQ(static_cast<const il::Lgs*>(data)->displacement, c.offsets.empty() ? -1 : c.offsets[i]);
            } else {
                EXPECT_EQ(data, array);
            }
            EXPECT_EQ(immediate(d, 1), il::type::kR8);
            EXPECT_EQ(immediate(d, 2), i == 1 || matrix_target ? 2 : 1);
        }
        if (c.added) {
            il::Esd* d = nested(outer, 3);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->entries()[0].operand, named(c.added));
        } else {
            EXPECT_EQ(immediate(outer, 3), 0);
            if (matrix_target) {
                EXPECT_EQ(immediate(outer, 11), 0);
            }
        }
        auto constant = [&](int i) { return static_cast<const il::Cnt*>(static_cast<const void*>(outer->entries()[i].operand)); };
        const int flags = matrix_target ? 2 : 1;
        for (int i = 0; i < flags; ++i) {
            ASSERT_EQ(constant(4 + i)->kind, il::kind::kCnt);
            EXPECT_EQ(std::string(constant(4 + i)->char_text(), 1), std::string(1, c.flags[i]));
        }
        if (!c.scale) {
            EXPECT_EQ(constant(4 + flags)->real_value(), c.alpha);
        } else {
            // A REAL(8) scale is passed itself, another converted.
            const il::Record* alpha = outer->entries()[4 + flags].operand;
            ASSERT_NE(alpha, nullptr);
            EXPECT_EQ(alpha->type, il::type::kR8);
            EXPECT_NE(alpha->kind, il::kind::kCnt);
            if (std::string(c.scale) == "X") EXPECT_EQ(alpha, named("X"));
            else EXPECT_NE(alpha, named(c.scale));
        }
        EXPECT_EQ(constant(5 + flags)->real_value(), c.beta);
        for (std::size_t i = 0; i < c.leading.size(); ++i)
            EXPECT_EQ(front::integer_value(constant(6 + flags + static_cast<int>(i))), c.leading[i]);
    }
}

// An OPTIONAL POINTER or ALLOCATABLE dummy given to an intrinsic, or
// passed on to a dummy of explicit shape, is read through its stand-in
// descriptor, which the entry sets to the caller's descriptor or to zero
// words when the slot is 0: no descriptor word is read through the slot
// itself, which is 0 when the argument is absent.
TEST_F(IntrinsicFormsTest, OptionalStorageDummiesAreReadThroughAStandIn) {
    constexpr int kSelectEq = 243;
    const struct {
        const char* declarations;
        const char* statement;
        int selects = 1;  // on the slot: the stand-in's, and the passed address's
    } cases[] = {
        {"real x(4), c(4)\nreal, optional, pointer :: y(:)", "c = max(x, 3.0, y)"},
        {"integer x(4), c(4)\ninteger, optional, allocatable :: y(:)", "c = ishftc(x, 3, y)"},
        {"real x(4), c\nlogical, optional, pointer :: y(:)", "c = sum(x, mask=y)"},
        {"real x(4), c\nlogical, optional, allocatable :: y(:)", "c = maxval(x, mask=y)"},
        {"real x(4), c(4)\nreal, optional, pointer :: y(:)", "c(1:size(pack(x, x > 0.0, y))) = 0.0"},
        // Passed on to a dummy of explicit shape: a copy, or the data address.
        {"real x(4), c(4)\nreal, optional, pointer :: y(:)", "call e(4, y)", 2},
        {"real x(4), c(4)\nreal, optional, allocatable :: y(:)", "call e(4, y)", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<il::Gen*> ops = lowered_source(std::string("subroutine s(x, y, c)\n") + c.declarations + "\n" +
                                                   c.statement + "\nend\n");
        const il::Var* y = named("Y");
        ASSERT_NE(y, nullptr);
        const il::Var* slot = dummy_address_slot(y);
        ASSERT_NE(slot, nullptr);
        int stand_ins = 0;
        for (il::Gen* g : ops) {
            if (g->opcode == kSelectEq && g->operand(4) == slot) ++stand_ins;
            for (int k = 1; k <= il::operand_count(g->opcode); ++k) {
                const il::Record* r = g->operand(k);
                if (!r || !il::is_lgs_kind(r->kind)) continue;
                const auto* through = static_cast<const il::Var*>(static_cast<const void*>(static_cast<const il::Lgs*>(r)->link));
                if (through && through->kind == il::kind::kVar && (through->flags2 & front::kVar2DescriptorObject)) {
                    EXPECT_NE(through->companion, slot) << "operation " << g->opcode;
                }
            }
        }
        EXPECT_EQ(stand_ins, c.selects);
    }
}

}  // namespace
}  // namespace rzq::lower::testing
