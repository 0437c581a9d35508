#include "front/const/fatal_test_util.h"
#include "il/operations.h"
#include "il/variables.h"
#include "lower/loop_descriptors.h"
#include "lower/lower_test_util.h"

namespace rzq::lower::testing {
namespace {

// A parent loop over five linked blocks; children made at chosen blocks.
class LoopDescriptorTest : public LowerFixture {
public:
    void SetUp() override {
        LowerFixture::SetUp();
        for (auto*& b : blocks_) b = il::new_perm_record<il::Oud>(il::kind::kOud);
        for (int i = 0; i + 1 < 5; ++i) blocks_[i]->link = blocks_[i + 1];
        root_ = il::new_perm_record<il::Iod>(il::kind::kIod);
        root_->operands[il::iod_slot::kInitialBlock] = blocks_[0];
        root_->operands[il::iod_slot::kTopBlock] = blocks_[4];
        lowering_state() = LoweringState{};
    }
    il::Iod* child_at(int at, int first, int top) {
        LoweringState& s = lowering_state();
        s.current_loop = root_;
        s.current_block = blocks_[at];
        return make_loop_descriptor(blocks_[first], blocks_[top], nullptr, nullptr, nullptr);
    }
    std::vector<il::Iod*> children() const {
        std::vector<il::Iod*> out;
        for (il::Iod* c = root_->first_child; c; c = static_cast<il::Iod*>(c->link)) out.push_back(c);
        return out;
    }
    il::Oud* blocks_[5] = {};
    il::Iod* root_ = nullptr;
};

TEST_F(LoopDescriptorTest, ChildrenStayInBlockOrder) {
    il::Iod* middle = child_at(2, 2, 3);
    EXPECT_EQ(lowering_state().current_loop, middle);
    EXPECT_EQ(blocks_[3]->loop, middle);
    EXPECT_EQ(middle->parent, root_);
    EXPECT_EQ(middle->lowering_words[2], 1u);
    il::Iod* last = child_at(4, 4, 4);
    il::Iod* first = child_at(0, 0, 1);
    il::Iod* second = child_at(1, 1, 1);
    EXPECT_EQ(children(), (std::vector<il::Iod*>{first, second, middle, last}));
    // A loop inside a child is that child's, one level deeper.
    LoweringState& s = lowering_state();
    s.current_loop = middle;
    s.current_block = blocks_[3];
    il::Iod* inner = make_loop_descriptor(blocks_[3], blocks_[3], nullptr, nullptr, nullptr);
    EXPECT_EQ(middle->first_child, inner);
    EXPECT_EQ(inner->lowering_words[2], 2u);
}

TEST_F(LoopDescriptorTest, UnplacedLoopsStop) {
    child_at(2, 2, 3);
    // The current block is not among the parent's blocks.
    LoweringState& s = lowering_state();
    s.current_loop = root_;
    s.current_block = il::new_perm_record<il::Oud>(il::kind::kOud);
    RZQ_STOPS_WITH(context_, make_loop_descriptor(nullptr, nullptr, nullptr, nullptr, nullptr), "3073");
    // The first child has no first block.
    root_->first_child->operands[il::iod_slot::kInitialBlock] = nullptr;
    s.current_block = blocks_[1];
    RZQ_STOPS_WITH(context_, make_loop_descriptor(nullptr, nullptr, nullptr, nullptr, nullptr), "3073");
}

}  // namespace
}  // namespace rzq::lower::testing
