#include <cstring>

#include "front/const/fatal_test_util.h"
#include "lower/lower_test_util.h"
#include "lower/requests.h"

namespace rzq::lower::testing {
namespace {

using il::type::kI4;
using il::type::kR4;

class RequestTest : public LowerFixture {
protected:
    void SetUp() override {
        LowerFixture::SetUp();
        start_state();
        block_ = open_block();
    }
    std::vector<il::Gen*> emitted() {
        std::vector<il::Gen*> ops = operations(block_);
        ops.erase(ops.begin());
        return ops;
    }
    il::Cnt* complex8(float re, float im) {
        float v[2] = {re, im};
        return front::make_constant(il::type::kC8, 0, v);
    }
    il::Oud* block_ = nullptr;
};

TEST_F(RequestTest, ComplexAssignmentStoresBothParts) {
    il::Var* z = var("Z", il::type::kC8);
    LoweringRequest r{};
    r.flags = request_flag::kArray;
    r.target = z;
    r.source = complex8(1.0f, 2.0f);
    Dco d{};
    d.kind = kDcoKind;
    d.type = il::type::kC8;
    r.shape_source = &d;
    lower_data_reference(r);
    std::vector<il::Gen*> ops = emitted();
    std::vector<il::Gen*> stores;
    for (il::Gen* g : ops)
        if (g->opcode == opc::kStore) stores.push_back(g);
    ASSERT_EQ(stores.size(), 2u);
    auto* real = static_cast<il::Lgs*>(stores[0]->operand(1));
    auto* imaginary = static_cast<il::Lgs*>(stores[1]->operand(1));
    EXPECT_EQ(real->link, z);
    EXPECT_EQ(real->type, kR4);
    EXPECT_EQ(imaginary->displacement - real->displacement, 4);
    EXPECT_EQ(lowering_state().request_depth, 0);
}

TEST_F(RequestTest, IntegerToRealAssignmentConverts) {
    il::Var* x = var("X", kR4);
    il::Var* n = var("N", kI4);
    LoweringRequest r{};
    r.flags = request_flag::kArray;
    r.target = x;
    r.source = n;
    lower_data_reference(r);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0]->opcode, opc::kConv);
    EXPECT_EQ(ops[0]->operand(1), x);
    EXPECT_EQ(ops[0]->operand(2), n);
    EXPECT_EQ(ops[0]->type, kR4);
}

TEST_F(RequestTest, OperatorNodeWithoutDescriptorIsAnInternalError) {
    il::Var* a = var("A", kI4);
    Ddy add{nullptr, kDdyKind, 3, 0, nullptr, a, a};
    LoweringRequest r{};
    r.source = reinterpret_cast<Record*>(&add);
    RZQ_STOPS_WITH(context_, lower_data_reference(r), "3012");
    Ddy odd{nullptr, kDdyKind, 40, 0, nullptr, a, a};
    r.source = reinterpret_cast<Record*>(&odd);
    RZQ_STOPS_WITH(context_, lower_data_reference(r), "3011");
}

TEST_F(RequestTest, HeldOperationValue) {
    Record* held = new_node_of_kind(nullptr, il::kind::kStd, kI4);
    Ddy done{nullptr, kDdyKind, 3, 0, nullptr, nullptr, nullptr};
    held_value(&done) = held;
    EXPECT_EQ(lower_expression(reinterpret_cast<Record*>(&done), nullptr, nullptr, nullptr, 0), held);
}

TEST_F(RequestTest, NamedScalarCharacterConstantIsAnOperandOfTheConstant) {
    std::vector<unsigned char> text(4 + 2 + 4, 0);
    std::uint32_t n = 2;
    std::memcpy(text.data(), &n, 4);
    std::memcpy(text.data() + 4, "ab", 2);
    il::Cnt* k = front::make_constant(il::type::kChar, 0, text.data());
    Record* r = lower_constant_operand(k, il::type::kChar);
    ASSERT_EQ(r->kind, il::kind::kAxd);
    EXPECT_EQ(r->link, k);
    EXPECT_EQ(lower_constant_operand(i4(4), kI4)->kind, il::kind::kCnt);
}

// A constant copied into a longer CHARACTER target is first fitted to the
// target's length; the fitted constant is one of the compile unit's, which
// the storage layout places.
TEST_F(RequestTest, FittedCharacterConstantIsInTheConstantLists) {
    il::Var* c = var("C", il::type::kChar);
    auto* length = il::new_perm_record<il::Ted>(il::kind::kTed);
    length->type = il::type::kChar;
    length->size = i4(5);
    length->alignment = 1;
    c->descriptor = length;
    c->alignment = 1;
    std::vector<unsigned char> text(4 + 3 + 4, 0);
    std::uint32_t n = 3;
    std::memcpy(text.data(), &n, 4);
    std::memcpy(text.data() + 4, "abc", 3);
    il::Cnt* k = front::make_constant(il::type::kChar, 0, text.data());
    LoweringRequest r{};
    r.flags = request_flag::kArray;
    r.target = c;
    r.source = k;
    Dco d{};
    d.kind = kDcoKind;
    d.type = il::type::kChar;
    r.shape_source = &d;
    lower_data_reference(r);
    il::Gen* cmove = nullptr;
    for (il::Gen* g : emitted())
        if (g->opcode == opc::kCmove) cmove = g;
    ASSERT_NE(cmove, nullptr);
    il::Record* from = cmove->operand(2)->link;
    ASSERT_EQ(from->kind, il::kind::kCnt);
    auto* fitted = static_cast<il::Cnt*>(from);
    ASSERT_EQ(fitted->char_length(), 5u);
    EXPECT_EQ(std::memcmp(fitted->char_text(), "abc  ", 5), 0);
    bool listed = false;
    for (il::Record* x = cud_.constant_lists[il::cnt_list::kChar]; x; x = x->link) listed |= x == fitted;
    EXPECT_TRUE(listed);
}

TEST_F(RequestTest, TargetOnTheRightSetsTheOverlapMark) {
    il::Var* x = var("X", kR4);
    lowering_state().assignment_target = x;
    lower_expression(x, nullptr, nullptr, nullptr, 1);
    EXPECT_EQ(lowering_state().rhs_overlaps_target, 1);
}

TEST_F(RequestTest, RequestLevelsGoDownAndUp) {
    LoweringState& s = lowering_state();
    auto* root = il::new_perm_record<RequestLevel>(fe3_kind::kRequestLevel);
    root->depth = 1;
    s.request_level = s.request_level_root = root;
    push_request_level();
    auto* child = static_cast<RequestLevel*>(s.request_level);
    EXPECT_EQ(child->depth, 2);
    child->check_count = 3;
    pop_request_level();
    EXPECT_EQ(s.request_level, root);
    push_request_level();
    EXPECT_EQ(s.request_level, child);
    EXPECT_EQ(child->check_count, 0);
}

TEST_F(RequestTest, MoveRangeBehindALaterOperation) {
    LoweringState& s = lowering_state();
    il::Var* a = var("A", kI4);
    il::Var* b = var("B", kI4);
    il::Var* c = var("C", kI4);
    emit_il_move(0, a, i4(1));
    il::Gen* first = s.insertion_point;
    emit_il_move(0, b, i4(2));
    il::Gen* last = s.insertion_point;
    emit_il_move(0, c, i4(3));
    il::Gen* after = s.insertion_point;
    ASSERT_TRUE(move_il_range(after, first, last));
    EXPECT_EQ(emitted(), (std::vector<il::Gen*>{after, first, last}));
    EXPECT_EQ(first->previous, &after->link);
    // Emission goes on behind the operation that preceded the range.
    EXPECT_EQ(s.insertion_point, operations(block_).front());
}

TEST_F(RequestTest, LoopValueBetweenStopsTheMove) {
    LoweringState& s = lowering_state();
    // The range uses a value defined in a loop by an operation between the
    // range and the place it would go to.
    Record* value = new_node_of_kind(nullptr, il::kind::kStd, kI4);
    static_cast<il::Std*>(value)->flags1 |= 0x20;
    emit_il_move(0, var("A", kI4), value);
    il::Gen* user = s.insertion_point;
    emit_il_move(0, value, i4(4));
    emit_il_move(0, var("C", kI4), i4(5));
    il::Gen* later = s.insertion_point;
    std::vector<il::Gen*> before = emitted();
    EXPECT_FALSE(move_il_range(later, user, user));
    EXPECT_EQ(emitted(), before);
}

}  // namespace
}  // namespace rzq::lower::testing
