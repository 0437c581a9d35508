// Inline array reductions: the reduction step of the evaluation request.
#include <string>
#include <vector>

#include "front/const/fatal_test_util.h"
#include "il/variables.h"
#include "lower/array_regions.h"
#include "lower/inline_reductions.h"
#include "lower/lower_test_util.h"
#include "lower/requests.h"

namespace rzq::lower::testing {
namespace {

namespace t = il::type;
namespace rk = reduction_kind;

constexpr int kOvcr = 178, kCvcr = 179, kVshape = 182;
constexpr int kVsum = 456, kVfmaxf = 457, kVfminf = 458, kVproduct = 505, kVne = 317, kVand = 304, kVmult = 267;

int count_of(const std::vector<il::Gen*>& ops, int opcode) {
    int n = 0;
    for (il::Gen* g : ops) n += g->opcode == opcode;
    return n;
}

class InlineReductionTest : public LowerFixture {
protected:
    void SetUp() override {
        LowerFixture::SetUp();
        start_region_state();
        block_ = open_block();
    }
    std::vector<il::Gen*> emitted() {
        std::vector<il::Gen*> ops = operations(block_);
        ops.erase(ops.begin());
        return ops;
    }
    // A request of the shape with its region open, and a vector value in it.
    Record* open_request(LoweringRequest& r, std::vector<Record*> extents, int kind, int value_type) {
        auto* s = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
        *s = front::Szd{};
        s->kind = il::kind::kSzd;
        s->rank = static_cast<std::uint16_t>(extents.size());
        for (std::size_t i = 0; i < extents.size(); ++i) s->extents[i] = extents[i];
        s->count = i4(12);
        r.shape = reinterpret_cast<Record*>(s);
        r.rank = static_cast<std::int16_t>(extents.size());
        r.intrinsic_kind = static_cast<std::uint8_t>(kind);
        r.conversion_type = t::kI4;
        pop_array_region(1);
        open_array_region(r.shape);
        return new_node_of_kind(nullptr, il::kind::kVtd, value_type);
    }
    il::Oud* block_ = nullptr;
};

// MAXLOC of a rank-2 array: one vfmaxf whose result list holds the maximum
// and two location temporaries, stored after the region into the rank-1
// array of locations that becomes the request's result.
TEST_F(InlineReductionTest, MaxlocOfRankTwoKeepsTwoLocations) {
    LoweringRequest r{};
    Record* value = open_request(r, {i4(3), i4(4)}, rk::kMaxloc, t::kR4);
    Record* result = lower_inline_reduction(r, value, t::kR4, nullptr, 0);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(count_of(ops, kVfmaxf), 1);
    il::Gen* reduce = nullptr;
    std::size_t close = 0;
    for (std::size_t k = 0; k < ops.size(); ++k) {
        if (ops[k]->opcode == kVfmaxf) reduce = ops[k];
        if (ops[k]->opcode == kCvcr) close = k;
    }
    ASSERT_EQ(reduce->operand(1)->kind, il::kind::kAad);
    std::vector<Record*> items;
    for (auto* e = static_cast<il::Aae*>(static_cast<il::Aad*>(reduce->operand(1))->words[0]); e;
         e = static_cast<il::Aae*>(e->link))
        items.push_back(e->value);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->type, t::kR4);
    EXPECT_EQ(items[1]->type, t::kI4);
    EXPECT_EQ(items[2]->type, t::kI4);
    EXPECT_NE(items[1], items[2]);
    // The k-th location into element k, after the region's close.
    std::vector<std::int32_t> offsets;
    for (std::size_t k = close; k < ops.size(); ++k)
        if (ops[k]->opcode == opc::kStore) {
            offsets.push_back(static_cast<il::Lgs*>(ops[k]->operand(1))->displacement);
            EXPECT_EQ(ops[k]->operand(2), items[1 + offsets.size() - 1]);
        }
    EXPECT_EQ(offsets, (std::vector<std::int32_t>{0, 4}));
    ASSERT_TRUE(il::is_lgs_kind(result->kind));
    EXPECT_EQ(r.rank, 1);
}

// With DIM 1 of a rank-1 array the location temporary is the result.
TEST_F(InlineReductionTest, MinlocAlongTheOnlyDimensionAnswersTheLocation) {
    LoweringRequest r{};
    Record* value = open_request(r, {i4(6)}, rk::kMinlocDimOne, t::kI4);
    Record* result = lower_inline_reduction(r, value, t::kI4, nullptr, 0);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(count_of(ops, kVfminf), 1);
    EXPECT_EQ(count_of(ops, opc::kStore), 0);
    EXPECT_EQ(result->kind, il::kind::kVar);
    EXPECT_EQ(result->type, t::kI4);
}

// COUNT compares with the LOGICAL zero and sums the counts in the result
// kind; a LOGICAL DOT_PRODUCT multiplies with VAND.
TEST_F(InlineReductionTest, CountComparesWithTheLogicalZero) {
    LoweringRequest r{};
    Record* value = open_request(r, {i4(6)}, rk::kCount, t::kL8);
    r.conversion_type = t::kI8;
    lower_inline_reduction(r, value, t::kL8, nullptr, 0);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(count_of(ops, kVne), 1);
    for (il::Gen* g : ops) {
        if (g->opcode == kVne) {
            EXPECT_EQ(g->operand(3)->type, t::kL8);
        }
        if (g->opcode == kVsum) {
            EXPECT_EQ(g->type, t::kI8);
        }
    }
}

TEST_F(InlineReductionTest, LogicalDotProductMultipliesWithAnd) {
    LoweringRequest d{};
    Record* a = open_request(d, {i4(6)}, rk::kDotProduct, t::kL4);
    d.conversion_type = t::kL4;
    d.second_shape = new_node_of_kind(nullptr, il::kind::kVtd, t::kL4);
    lower_inline_reduction(d, a, t::kL4, nullptr, 0);
    std::vector<il::Gen*> ops = emitted();
    EXPECT_EQ(count_of(ops, kVand), 1);
    EXPECT_EQ(count_of(ops, kVmult), 0);
    EXPECT_EQ(count_of(ops, kVsum), 1);
}

// A value that is no vector value, or strides passed, are 3083.
TEST_F(InlineReductionTest, AValueOfAnotherFormIsAnInternalError) {
    LoweringRequest r{};
    open_request(r, {i4(6)}, rk::kSum, t::kR4);
    il::Var* x = var("X", t::kR4);
    RZQ_STOPS_WITH(context_, lower_inline_reduction(r, x, t::kR4, nullptr, 0), "3083");
    Record* v = new_node_of_kind(nullptr, il::kind::kVtd, t::kR4);
    RZQ_STOPS_WITH(context_, lower_inline_reduction(r, v, t::kR4, r.shape, 0), "3083");
    RZQ_STOPS_WITH(context_, lower_inline_reduction(r, v, t::kC8, nullptr, 1), "3083");
}

// Through the evaluation request: an array argument, its value descriptor
// giving the shape, lowered with the inline-intrinsic flag.
class InlineReductionRequestTest : public InlineReductionTest {
protected:
    const sema::Dco* shaped(int type, std::vector<std::int32_t> extents) {
        auto* shape = zeroed_record<sema::Dys>();
        shape->kind = sema::kDysKind;
        shape->rank = static_cast<std::uint32_t>(extents.size());
        std::int32_t count = 1;
        for (std::size_t i = 0; i < extents.size(); ++i) {
            shape->extents[i] = i4(extents[i]);
            count *= extents[i];
        }
        shape->element_count = i4(count);
        auto* d = zeroed_record<sema::Dco>();
        d->kind = sema::kDcoKind;
        d->type = d->second_type = static_cast<std::uint8_t>(type);
        d->shape = shape;
        return d;
    }
    Record* reduce(Record* source, const sema::Dco* descriptor, int kind, int result_type) {
        LoweringRequest r{};
        r.flags = request_flag::kArray | request_flag::kInlineIntrinsic;
        r.source = source;
        r.shape_source = descriptor;
        r.intrinsic_kind = static_cast<std::uint8_t>(kind);
        r.conversion_type = static_cast<std::uint8_t>(result_type);
        Record* result = lower_data_reference(r);
        rank_ = r.rank;
        return result;
    }
    // The operations between the region's open and close.
    std::vector<il::Gen*> in_region(const std::vector<il::Gen*>& ops) {
        std::vector<il::Gen*> out;
        bool open = false;
        for (il::Gen* g : ops) {
            if (g->opcode == kOvcr) open = true;
            else if (g->opcode == kCvcr) open = false;
            else if (open) out.push_back(g);
        }
        return out;
    }
    int rank_ = 0;
};

TEST_F(InlineReductionRequestTest, SumIsOneVsumInTheRegion) {
    il::Var* a = array("A", t::kR4, {}, {i4(4)}, {i4(6)});
    Record* result = reduce(a, shaped(t::kR4, {6}), rk::kSum, t::kR4);
    std::vector<il::Gen*> ops = emitted();
    EXPECT_EQ(count_of(ops, kOvcr), 1);
    EXPECT_EQ(count_of(ops, kCvcr), 1);
    std::vector<il::Gen*> region = in_region(ops);
    EXPECT_EQ(count_of(region, kVsum), 1);
    EXPECT_EQ(count_of(ops, kVsum), 1);
    EXPECT_EQ(count_of(region, opc::kVload), 1);
    ASSERT_EQ(result->kind, il::kind::kVar);
    EXPECT_EQ(result->type, t::kR4);
}

TEST_F(InlineReductionRequestTest, MaxlocOfRankTwoGivesTwoLocationTemporaries) {
    il::Var* m = array("M", t::kI4, {}, {i4(4), i4(12)}, {i4(3), i4(4)});
    Record* result = reduce(m, shaped(t::kI4, {3, 4}), rk::kMaxloc, t::kI4);
    std::vector<il::Gen*> ops = emitted();
    il::Gen* reduction = nullptr;
    for (il::Gen* g : in_region(ops))
        if (g->opcode == kVfmaxf) reduction = g;
    ASSERT_NE(reduction, nullptr);
    EXPECT_EQ(count_of(ops, kVfmaxf), 1);
    ASSERT_EQ(reduction->operand(1)->kind, il::kind::kAad);
    std::vector<Record*> items;
    for (auto* e = static_cast<il::Aae*>(static_cast<il::Aad*>(reduction->operand(1))->words[0]); e;
         e = static_cast<il::Aae*>(e->link))
        items.push_back(e->value);
    ASSERT_EQ(items.size(), 3u);  // the maximum and one location per dimension
    EXPECT_EQ(items[1]->kind, il::kind::kVar);
    EXPECT_EQ(items[2]->kind, il::kind::kVar);
    EXPECT_NE(items[1], items[2]);
    EXPECT_TRUE(il::is_lgs_kind(result->kind));
    EXPECT_EQ(rank_, 1);
}

// A scalar value reaches the reduction step as no vector value: 3083.
TEST_F(InlineReductionRequestTest, AValueThatIsNoVectorIsAnInternalError) {
    il::Var* x = var("X", t::kR4);
    auto* d = zeroed_record<sema::Dco>();
    d->kind = sema::kDcoKind;
    d->type = d->second_type = t::kR4;
    RZQ_STOPS_WITH(context_, reduce(x, d, rk::kSum, t::kR4), "3083");
}

}  // namespace
}  // namespace rzq::lower::testing
