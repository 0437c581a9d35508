// Array-statement regions, array temporaries and array assignments lowered
// from real sources.
#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "front/const/fatal_test_util.h"
#include "front/sema/sema_test_util.h"
#include "lower/array_regions.h"
#include "lower/array_temporaries.h"
#include "lower/call_services.h"
#include "lower/lower_test_util.h"
#include "lower/runtime_temporaries.h"
#include "lower/source_lowering_fixture.h"
#include "lower/statements.h"

namespace rzq::lower::testing {
namespace {

namespace t = il::type;

constexpr int kOvcr = 178, kCvcr = 179, kVshape = 182;
constexpr int kVadd = 265, kVlt = 312, kVconv = 299, kCallpe = 96;

class ArrayRegionTest : public LowerFixture {
protected:
    void SetUp() override {
        LowerFixture::SetUp();
        start_region_state();
        block_ = open_block();
    }
    std::vector<int> emitted() {
        std::vector<int> ops = opcodes(block_);
        ops.erase(ops.begin());
        return ops;
    }
    // A marker operation standing for the code of an element.
    Gen* element(float value) {
        emit_il_move(1, nullptr, r4(value));
        return lowering_state().insertion_point;
    }
    front::Szd* shape(std::vector<Record*> extents) {
        auto* s = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
        *s = front::Szd{};
        s->kind = il::kind::kSzd;
        s->rank = static_cast<std::uint16_t>(extents.size());
        for (std::size_t i = 0; i < extents.size(); ++i) s->extents[i] = extents[i];
        return s;
    }
    Record* shape_record(std::vector<Record*> extents) { return reinterpret_cast<Record*>(shape(std::move(extents))); }
    il::Oud* block_ = nullptr;
};

constexpr int kVmove = 264;

TEST_F(ArrayRegionTest, StatementRegionBracketsItsElementCode) {
    Record* s10 = shape_record({i4(10)});
    pop_array_region(1);
    EXPECT_EQ(emitted(), (std::vector<int>{opc::kCont}));
    Record* open = open_array_region(s10);
    element(1.0f);
    close_array_region(1);
    pop_array_region(2);
    ASSERT_EQ(emitted(), (std::vector<int>{kVshape, kOvcr, kVmove, kCvcr}));
    std::vector<il::Gen*> ops = operations(block_);
    EXPECT_EQ(ops[1]->operand(1), lowering_state().unit_address_temp);
    EXPECT_EQ(ops[1]->operand(2), s10);
    EXPECT_EQ(open, ops[2]);
    EXPECT_EQ(ops[4]->flags & kCloseTemplateFlag, kCloseTemplateFlag);
    EXPECT_EQ(lowering_state().array_region, nullptr);
    EXPECT_EQ(lowering_state().region_stack_top, nullptr);
}

TEST_F(ArrayRegionTest, OpeningWithoutARegionContextStops) {
    RZQ_STOPS_WITH(context_, open_array_region(shape_record({i4(3)})), "3019");
}

TEST_F(ArrayRegionTest, PoppingAnOpenRegionLeavesIt) {
    pop_array_region(1);
    open_array_region(shape_record({i4(3)}));
    RegionRecord* r = current_region();
    pop_array_region(2);
    EXPECT_EQ(current_region(), r);
    EXPECT_EQ(emitted(), (std::vector<int>{opc::kCont, kVshape, kOvcr}));
    close_array_region(0);
    pop_array_region(2);
    EXPECT_EQ(emitted(), (std::vector<int>{kVshape, kOvcr, kCvcr}));
    EXPECT_EQ(operations(block_)[3]->flags & kCloseTemplateFlag, 0u);
}

TEST_F(ArrayRegionTest, InnerRegionRunsBeforeTheStatementRegion) {
    Record* outer_shape = shape_record({i4(10)});
    Record* inner_shape = shape_record({i4(4)});
    pop_array_region(1);
    open_array_region(outer_shape);
    Gen* outer = element(1.0f);
    pop_array_region(1);
    open_array_region(inner_shape);
    Gen* inner = element(2.0f);
    close_array_region(0);
    pop_array_region(2);
    // Lowering goes on in the statement's region.
    EXPECT_EQ(lowering_state().insertion_point, outer);
    Gen* after = element(3.0f);
    close_array_region(1);
    pop_array_region(2);
    std::vector<il::Gen*> ops = operations(block_);
    ASSERT_EQ(emitted(), (std::vector<int>{kVshape, kOvcr, kVmove, kCvcr, kVshape, kOvcr, kVmove, kVmove, kCvcr}));
    EXPECT_EQ(ops[1]->operand(2), inner_shape);
    EXPECT_EQ(ops[3], inner);
    EXPECT_EQ(ops[5]->operand(2), outer_shape);
    EXPECT_EQ(ops[7], outer);
    EXPECT_EQ(ops[8], after);
}

TEST_F(ArrayRegionTest, InnerRegionReopenedIsMovedOutAgain) {
    pop_array_region(1);
    open_array_region(shape_record({i4(10)}));
    Gen* outer = element(1.0f);
    pop_array_region(1);
    open_array_region(shape_record({i4(4)}));
    Gen* first = element(2.0f);
    close_array_region(0);
    open_array_region(shape_record({i4(5)}));
    Gen* second = element(3.0f);
    close_array_region(0);
    pop_array_region(2);
    close_array_region(1);
    pop_array_region(2);
    std::vector<il::Gen*> ops = operations(block_);
    ASSERT_EQ(emitted(), (std::vector<int>{kVshape, kOvcr, kVmove, kCvcr, kVshape, kOvcr, kVmove, kCvcr, kVshape, kOvcr,
                                           kVmove, kCvcr}));
    EXPECT_EQ(ops[3], first);
    EXPECT_EQ(ops[7], second);
    EXPECT_EQ(ops[11], outer);
}

TEST_F(ArrayRegionTest, ShapeOfAnEarlierRegionIsCopied) {
    Record* s = shape_record({i4(5)});
    for (int i = 0; i < 2; ++i) {
        pop_array_region(1);
        open_array_region(s);
        close_array_region(1);
        pop_array_region(2);
    }
    std::vector<il::Gen*> ops = operations(block_);
    ASSERT_EQ(emitted(), (std::vector<int>{kVshape, kOvcr, kCvcr, kVshape, kOvcr, kCvcr}));
    EXPECT_EQ(ops[1]->operand(2), s);
    Record* copy = ops[4]->operand(2);
    ASSERT_NE(copy, s);
    EXPECT_EQ(reinterpret_cast<front::Szd*>(copy)->extents[0], i4(5));
}

TEST_F(ArrayRegionTest, NestedBlockSplitsTheBlockAndDoesNotNestRegions) {
    LoweringState& s = lowering_state();
    Gen* a = element(1.0f);
    Gen* b = element(2.0f);
    s.insertion_point = a;
    nest_lowering_block(1);
    EXPECT_EQ(s.array_region, nullptr);
    // The current block ends after A; B moved into a new block after it.
    EXPECT_EQ(emitted(), (std::vector<int>{kVmove, opc::kEfu}));
    auto* next = static_cast<il::Oud*>(block_->link);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(opcodes(next), (std::vector<int>{opc::kSid, kVmove}));
    EXPECT_EQ(operations(next)[1], b);
    EXPECT_EQ(block_->end, operations(block_).back());
    // A region pushed inside is its own owner: it is not moved out.
    pop_array_region(1);
    open_array_region(shape_record({i4(2)}));
    element(3.0f);
    close_array_region(1);
    pop_array_region(2);
    EXPECT_EQ(emitted(), (std::vector<int>{kVmove, kVshape, kOvcr, kVmove, kCvcr, opc::kEfu}));
    nest_lowering_block(2);
    EXPECT_EQ(s.current_block, next);
    element(4.0f);
    EXPECT_EQ(opcodes(next), (std::vector<int>{opc::kSid, kVmove, kVmove}));
    EXPECT_EQ(operations(next)[2], b);
    EXPECT_EQ(s.region_stack_top, nullptr);
    EXPECT_EQ(s.nested_block, nullptr);
}

// ---- array temporaries ----------------------------------------------------------------

struct TemporaryCase {
    const char* name;
    std::uint32_t varheap;
    std::int32_t elements;  // -1: an extent known at run time
    bool heap;
};

void PrintTo(const TemporaryCase& c, std::ostream* os) { *os << c.name; }

class ArrayTemporaryTest : public ArrayRegionTest, public ::testing::WithParamInterface<TemporaryCase> {};

TEST_P(ArrayTemporaryTest, StaticOrHeap) {
    const TemporaryCase& c = GetParam();
    options_.variable_heap_size = c.varheap;
    Record* extent = c.elements < 0 ? static_cast<Record*>(var("N", t::kI4)) : i4(c.elements);
    ArrayTemporary a =
        make_array_temporary(nullptr, 1, get_type_record(t::kR8, nullptr, 4), shape({extent}), nullptr, 0);
    EXPECT_EQ(a.descriptor != nullptr, c.heap) << c.name;
    EXPECT_EQ(a.variable->storage_class == il::storage_class::kDynamic, c.heap) << c.name;
    EXPECT_EQ(a.address != nullptr, c.heap) << c.name;
    EXPECT_EQ(lowering_state().heap_temporaries != nullptr, c.heap) << c.name;
    if (c.heap) {
        EXPECT_EQ(a.descriptor->flags1 & kTemporaryDescriptor, kTemporaryDescriptor);
        EXPECT_EQ(array_temporary_operand(a)->kind, il::kind::kExd);
        EXPECT_EQ(array_temporary_operand(a)->second, a.address);
    } else {
        EXPECT_EQ(array_temporary_operand(a)->kind, il::kind::kAxd);
        EXPECT_EQ(front::array_of(a.variable)->szd->count, i4(c.elements));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Varheap, ArrayTemporaryTest,
    ::testing::Values(TemporaryCase{"800_bytes_under_1000", 1000, 100, false},
                      TemporaryCase{"1600_bytes_over_1000", 1000, 200, true},
                      TemporaryCase{"novarheap", 0, 100000, false},
                      TemporaryCase{"4096_bytes_at_4096", 4096, 512, true},
                      TemporaryCase{"4088_bytes_under_4096", 4096, 511, false},
                      TemporaryCase{"run_time_extent", 0, -1, true}),
    [](const ::testing::TestParamInfo<TemporaryCase>& i) { return std::to_string(i.index); });

TEST_F(ArrayRegionTest, TemporaryMultipliersFoldOverConstantExtents) {
    ArrayTemporary a = make_array_temporary(nullptr, 3, get_type_record(t::kR8, nullptr, 4),
                                            shape({i4(3), i4(4), i4(5)}), nullptr, 0);
    EXPECT_EQ(a.strides->multipliers[0], i4(8));
    EXPECT_EQ(a.strides->multipliers[1], i4(24));
    EXPECT_EQ(a.strides->multipliers[2], i4(96));
    EXPECT_EQ(a.size, i4(480));
    EXPECT_EQ(a.shape->count, i4(60));
    EXPECT_EQ(a.shape->extents[1], i4(4));
    EXPECT_EQ(front::array_of(a.variable)->uld->bounds[2][0], i4(1));
    EXPECT_EQ(front::array_of(a.variable)->uld->bounds[2][1], i4(5));
    EXPECT_EQ(emitted(), std::vector<int>{});
}

TEST_F(ArrayRegionTest, EmptyDimensionOfATemporaryHoldsNoStorage) {
    ArrayTemporary a =
        make_array_temporary(nullptr, 1, get_type_record(t::kR4, nullptr, 4), shape({i4(-3)}), nullptr, 0);
    EXPECT_EQ(a.shape->extents[0], i4(0));
    EXPECT_EQ(a.size, i4(0));
}

TEST_F(ArrayRegionTest, RankZeroTemporaryStops) {
    RZQ_STOPS_WITH(context_, make_array_temporary(nullptr, 0, get_type_record(t::kR4, nullptr, 4), shape({}), nullptr, 0),
                   "3039");
}

TEST_F(ArrayRegionTest, HeapTemporaryInAnOpenRegionLoadsItsAddressBeforeTheRegion) {
    pop_array_region(1);
    open_array_region(shape_record({i4(10)}));
    ArrayTemporary a = make_array_temporary(nullptr, 1, get_type_record(t::kR4, nullptr, 4),
                                            shape({static_cast<Record*>(var("N", t::kI4))}), nullptr, 0);
    std::vector<il::Gen*> ops = operations(block_);
    ASSERT_EQ(emitted(), (std::vector<int>{opc::kCont, opc::kLoad, kVshape, kOvcr, opc::kMult}));
    EXPECT_EQ(ops[2]->operand(1), a.address);
    EXPECT_EQ(ops[5]->operand(1), a.size);
}

// ---- dynamic temporaries --------------------------------------------------------------

TEST_F(ArrayRegionTest, AllocatedTemporaryOfRunTimeLengthIsReleasedAtTheStatementEnd) {
    Var* length = var("L", t::kI4);
    Record* address = nullptr;
    Var* v = make_allocated_temporary(get_type_record(t::kChar, length, 1), 0, &address);
    EXPECT_EQ(v->storage_class, il::storage_class::kDynamic);
    ASSERT_NE(v->companion, nullptr);
    std::vector<il::Gen*> ops = operations(block_);
    ASSERT_EQ(emitted(), (std::vector<int>{opc::kStore, kCallpe, opc::kLoad}));
    EXPECT_EQ(ops[1]->operand(2), length);
    EXPECT_EQ(static_cast<il::Lbd*>(ops[2]->operand(2))->key, kRoutineXalc);
    auto* e = static_cast<il::Esd*>(ops[2]->operand(3));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(e->entries()[0].operand), 73u);
    EXPECT_EQ(ops[3]->operand(1), address);
    // A variable, which loops later in the statement leave intact.
    EXPECT_EQ(address->kind, il::kind::kVar);
    ASSERT_NE(lowering_state().pending_releases, nullptr);
    EXPECT_EQ(lowering_state().pending_releases->object, v->companion);
    fe3_free_pending_temporaries(2);
    ops = operations(block_);
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_EQ(static_cast<il::Lbd*>(ops[4]->operand(2))->key, kRoutineXdal);
    e = static_cast<il::Esd*>(ops[4]->operand(3));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(e->entries()[0].operand), 70u);
}

TEST_F(ArrayRegionTest, KeptDynamicTemporaryIsNotQueued) {
    Var* v = make_dynamic_temporary(nullptr, 1, get_type_record(t::kR4, nullptr, 4), 0, 1, 0);
    EXPECT_EQ(v->flags2 & 0x40u, 0x40u);
    EXPECT_EQ(lowering_state().pending_releases, nullptr);
    make_dynamic_temporary(nullptr, 1, get_type_record(t::kR4, nullptr, 4), 0, 0, 1);
    EXPECT_EQ(lowering_state().pending_releases, nullptr);
}

TEST_F(ArrayRegionTest, PairOperationHasNoResult) {
    Var* x = var("X", t::kI4);
    Var* y = var("Y", t::kI4);
    Gen* g = static_cast<Gen*>(emit_il_pair_op(x, y, opc::kAdd));
    EXPECT_EQ(g->opcode, opc::kAdd);
    EXPECT_EQ(g->operand(1), x);
    EXPECT_EQ(g->operand(2), nullptr);
    EXPECT_EQ(g->operand(3), y);
}

TEST_F(ArrayRegionTest, SubobjectStoreNamesTheComponent) {
    Var* base = var("T", t::kStruct);
    Var* component = var("C", t::kI4);
    component->offset = 12;
    make_subobject_operand(base, component, i4(7));
    il::Gen* store = operations(block_).back();
    ASSERT_EQ(store->opcode, opc::kStore);
    auto* l = static_cast<il::Lgs*>(store->operand(1));
    EXPECT_EQ(l->kind, il::kind::kAxd);
    EXPECT_EQ(l->displacement, 12);
    EXPECT_EQ(l->type, t::kI4);
    EXPECT_EQ(static_cast<Qualifier*>(l->third)->object, component);
    EXPECT_EQ(store->operand(2), i4(7));
}

// ---- array assignments from sources ---------------------------------------------------

class ArrayAssignmentTest : public SourceLoweringFixture {
protected:
    // FE1, FE2 and FE3 over a main program; the operations of its body.
    std::vector<il::Gen*> lowered(const std::string& declarations, const std::string& statements) {
        return lowered_body(declarations, statements);
    }
    static il::Var* base_of(const il::Gen* g, int slot) {
        Record* r = const_cast<il::Gen*>(g)->operand(slot);
        return r && il::is_lgs_kind(r->kind) ? static_cast<il::Var*>(static_cast<il::Lgs*>(r)->link) : nullptr;
    }
};

TEST_F(ArrayAssignmentTest, SumOfArraysIsOneVectorAddInARegion) {
    std::vector<il::Gen*> ops = lowered("real a(10), b(10), c(10)", "a = b + c");
    ASSERT_EQ(opcodes(ops), (std::vector<int>{kVshape, kOvcr, opc::kVload, opc::kVload, kVadd, opc::kVstore, kCvcr}));
    auto* shape = reinterpret_cast<front::Szd*>(ops[0]->operand(2));
    ASSERT_EQ(shape->rank, 1);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(shape->extents[0])), 10);
    EXPECT_EQ(base_of(ops[5], 1), named("A"));
    auto* strides = reinterpret_cast<front::Sfd*>(ops[5]->operand(3));
    ASSERT_EQ(strides->kind, il::kind::kSfd);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(strides->multipliers[0])), 4);
    EXPECT_EQ(static_cast<il::Lgs*>(ops[5]->operand(1))->flags & operand_flag::kWholeArray, operand_flag::kWholeArray);
}

struct AssignmentCase {
    const char* declarations;
    const char* statement;
    std::vector<int> ops;
};

void PrintTo(const AssignmentCase& c, std::ostream* os) { *os << c.statement; }

class ArrayAssignmentFormTest : public ArrayAssignmentTest, public ::testing::WithParamInterface<AssignmentCase> {};

TEST_P(ArrayAssignmentFormTest, Operations) {
    const AssignmentCase& c = GetParam();
    EXPECT_EQ(opcodes(lowered(c.declarations, c.statement)), c.ops) << c.statement;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ArrayAssignmentFormTest,
    ::testing::Values(
        // A scalar is spread over the elements.
        AssignmentCase{"real e(0:4, 3)", "e = 0.0", {kVshape, kOvcr, kVmove, opc::kVstore, kCvcr}},
        AssignmentCase{"real a(10)\ninteger k(10)", "a = k", {kVshape, kOvcr, opc::kVload, kVconv, opc::kVstore, kCvcr}},
        AssignmentCase{"real a(10), b(10)\nlogical l(10)",
                       "l = a .lt. b",
                       {kVshape, kOvcr, opc::kVload, opc::kVload, kVlt, opc::kVstore, kCvcr}},
        // COMPLEX: part by part.
        AssignmentCase{"complex z(4), w(4)",
                       "z = w",
                       {kVshape, kOvcr, opc::kVload, opc::kVload, opc::kVstore, opc::kVstore, kCvcr}},
        AssignmentCase{"character(4) c(5), d(5)", "c = d", {kVshape, kOvcr, opc::kVcmove, kCvcr}},
        AssignmentCase{"character(4) c(5), e(5)\ncharacter(8) d(5)",
                       "d = c // e",
                       {kVshape, kOvcr, opc::kVcmove, opc::kVcmove, kCvcr}},
        // The right side reads the target: evaluated into a temporary first.
        AssignmentCase{"real a(10)",
                       "a = a(10:1:-1)",
                       {kVshape, kOvcr, opc::kVload, opc::kVstore, kCvcr, kVshape, kOvcr, opc::kVload, opc::kVstore,
                        kCvcr}}),
    [](const ::testing::TestParamInfo<AssignmentCase>& i) { return std::to_string(i.index); });

TEST_F(ArrayAssignmentTest, ComplexImaginaryPartsLieHalfAnElementOn) {
    std::vector<il::Gen*> ops = lowered("complex(8) z(4), w(4)", "z = w");
    ASSERT_EQ(ops.size(), 7u);
    EXPECT_EQ(static_cast<il::Lgs*>(ops[4]->operand(1))->displacement, 0);
    EXPECT_EQ(static_cast<il::Lgs*>(ops[5]->operand(1))->displacement, 8);
    EXPECT_EQ(ops[5]->type, t::kR8);
}

TEST_F(ArrayAssignmentTest, SectionTargetStartsAtItsFirstElement) {
    std::vector<il::Gen*> ops = lowered("real a(10), b(10)", "a(2:10:2) = b(1:5)");
    il::Gen* store = nullptr;
    for (il::Gen* g : ops)
        if (g->opcode == opc::kVstore && base_of(g, 1) == named("A")) store = g;
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(static_cast<il::Lgs*>(store->operand(1))->displacement, 4);
    auto* strides = reinterpret_cast<front::Sfd*>(store->operand(3));
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(strides->multipliers[0])), 8);
}

TEST_F(ArrayAssignmentTest, FunctionOfTheRightSideIsCalledOnceBeforeTheRegion) {
    std::vector<il::Gen*> ops = lowered("real a(10), b(10), x, f", "a = b + f(x)");
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops[0]->opcode, kCallpe);
    EXPECT_EQ(ops[1]->opcode, kVshape);
    int calls = 0;
    for (il::Gen* g : ops) calls += g->opcode == kCallpe;
    EXPECT_EQ(calls, 1);
}

TEST_F(ArrayAssignmentTest, MixedKindOperandIsConvertedElementByElement) {
    std::vector<il::Gen*> ops = lowered("real a(3)\ndouble precision d(3), e(3)", "e = d + a");
    ASSERT_EQ(opcodes(ops),
              (std::vector<int>{kVshape, kOvcr, opc::kVload, opc::kVload, kVconv, kVadd, opc::kVstore, kCvcr}));
    EXPECT_EQ(ops[4]->operand(1)->kind, il::kind::kVtd);
    EXPECT_EQ(ops[4]->operand(1)->type, t::kR8);
}

TEST_F(ArrayAssignmentTest, ArrayComponentsAreWholeArraysAndSections) {
    const char* type = "type t\nreal y\nreal x(3)\nend type\ntype(t) u, q(4)\nreal v(3), w(4)";
    // A component array: its elements from the component's offset, 4 bytes apart.
    std::vector<il::Gen*> ops = lowered(type, "v = u%x");
    ASSERT_EQ(opcodes(ops), (std::vector<int>{kVshape, kOvcr, opc::kVload, opc::kVstore, kCvcr}));
    auto* x = static_cast<il::Lgs*>(ops[2]->operand(2));
    EXPECT_EQ(x->displacement, 4);
    EXPECT_EQ(x->flags & operand_flag::kWholeArray, operand_flag::kWholeArray);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(reinterpret_cast<front::Sfd*>(ops[2]->operand(3))->multipliers[0])), 4);
    // A component of an array of structures: one element of each structure.
    ops = lowered(type, "w = q%y");
    ASSERT_EQ(opcodes(ops), (std::vector<int>{kVshape, kOvcr, opc::kVload, opc::kVstore, kCvcr}));
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(reinterpret_cast<front::Sfd*>(ops[2]->operand(3))->multipliers[0])), 16);
    // An element of a component array: one scalar operand.
    ops = lowered(type, "u%x(3) = 1.0");
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.back()->opcode, opc::kStore);
    EXPECT_EQ(static_cast<il::Lgs*>(ops.back()->operand(1))->displacement, 12);
}

// An array constructor operand with an implied DO: its temporary is
// allocated and filled in loops before the statement's region, which reads
// it as it reads an array.
constexpr int kVsub = 266, kVmult = 267, kVabs = 272;

struct ConstructorOperandCase {
    const char* declarations;
    const char* statement;
    std::vector<int> region;  // VSHAPE to CVCR
};

void PrintTo(const ConstructorOperandCase& c, std::ostream* os) { *os << c.statement; }

class ConstructorOperandTest : public ArrayAssignmentTest,
                               public ::testing::WithParamInterface<ConstructorOperandCase> {};

TEST_P(ConstructorOperandTest, ConstructorIsBuiltBeforeTheRegion) {
    const ConstructorOperandCase& c = GetParam();
    const std::vector<int> all = opcodes(lowered(c.declarations, c.statement));
    const auto shape = std::find(all.begin(), all.end(), kVshape);
    ASSERT_NE(shape, all.end());
    EXPECT_NE(std::find(all.begin(), shape, kCallpe), shape);
    EXPECT_TRUE(std::none_of(all.begin(), shape, [](int o) { return o >= opc::kVector; }));
    const auto close = std::find(shape, all.end(), kCvcr);
    ASSERT_NE(close, all.end());
    EXPECT_EQ(std::vector<int>(shape, close + 1), c.region);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ConstructorOperandTest,
    ::testing::Values(
        ConstructorOperandCase{"integer a(5), b(5), i, n",
                               "a = b - (/ (i, i = 1, n) /)",
                               {kVshape, kOvcr, opc::kVload, opc::kVload, kVsub, opc::kVstore, kCvcr}},
        ConstructorOperandCase{"real x(5), y(5)\ninteger i, n",
                               "x = (/ (real(i), i = 1, n) /) * y",
                               {kVshape, kOvcr, opc::kVload, opc::kVload, kVmult, opc::kVstore, kCvcr}},
        ConstructorOperandCase{"integer a(6), b(6), i, n",
                               "a = b + (/ 0, (i, i = 1, n) /)",
                               {kVshape, kOvcr, opc::kVload, opc::kVload, kVadd, opc::kVstore, kCvcr}},
        ConstructorOperandCase{"complex z(3), w(3)\ninteger i",
                               "z = w * (/ (cmplx(i, -i), i = 1, 3) /)",
                               {kVshape, kOvcr, opc::kVload, opc::kVload, opc::kVload, opc::kVload, kVmult, kVmult,
                                kVsub, kVmult, kVmult, kVadd, opc::kVstore, opc::kVstore, kCvcr}},
        ConstructorOperandCase{"integer a(5), b(5), i, n",
                               "a = abs(b - (/ (i, i = 1, n) /))",
                               {kVshape, kOvcr, opc::kVload, opc::kVload, kVsub, kVabs, opc::kVstore, kCvcr}}),
    [](const ::testing::TestParamInfo<ConstructorOperandCase>& i) { return std::to_string(i.index); });

}  // namespace
}  // namespace rzq::lower::testing
