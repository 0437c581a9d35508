// The phase driver: block splits before transfers and after large
// expansions, block markers in their machine forms, the return mark, and the
// stop at an opcode without a handler.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_test_support.h"
#include "il/il_dump.h"

namespace rzq::back::ie {
namespace {

using testing::IeTest;

constexpr int kGotoIl = 152, kBeqIl = 162, kAddIl = 9, kNoopt = 180;
constexpr int kNoOperationIl = 15;  // no IL operation has this number

// A transfer emits one machine goto.
void transfer_handler(Gen* g) { IE_Gen(2, mop::kGoto, g->operand(1)); }
// ADD stands for an expansion of 1025 gens.
void large_handler(Gen*) {
    for (int i = 0; i < 1025; ++i) IE_Gen(1, mop::kCont);
}
void noopt_handler(Gen*) { IE_Gen(1, mop::kCont); }
// A run-time call of three word arguments, laid out in the outgoing area under "fast".
void runtime_call_handler(Gen*) {
    Record* w = IE_CreateTemp(il::type::kI4);
    IE_ArgsByValue(nullptr, {w, w, w});
}

class IePhaseTest : public IeTest {
protected:
    void SetUp() override {
        IeTest::SetUp();
        IE_init_handler_table();
        ie_handler_table[kGotoIl] = ie_handler_table[kBeqIl] = transfer_handler;
        ie_handler_table[kAddIl] = large_handler;
        ie_handler_table[kNoopt] = noopt_handler;
    }
    void TearDown() override {
        IE_init_handler_table();
        IeTest::TearDown();
    }
    int block_count() {
        int n = 0;
        for (Oud* b = unit_.first_block; b; b = static_cast<Oud*>(b->link)) ++n;
        return n;
    }
    // The opcodes of each block, blocks separated by '|'.
    std::string shape() {
        std::string s;
        for (Oud* b = unit_.first_block; b; b = static_cast<Oud*>(b->link)) {
            if (!s.empty()) s += "|";
            int conts = 0;
            for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
                auto* g = static_cast<Gen*>(r);
                if (g->opcode == mop::kCont) {
                    ++conts;
                } else {
                    if (conts) s += (conts > 1 ? std::to_string(conts) : "") + "cont ";
                    conts = 0;
                    s += std::string(il::opcode_property_table[g->opcode].name) + " ";
                }
                if (g == b->end) break;
            }
        }
        return s;
    }
};

TEST_F(IePhaseTest, SecondAndLaterTransfersStartBlocks) {
    Oud* b = block();
    Oud* target = block();
    gen(b, kGotoIl, 0, target);
    gen(b, kBeqIl, 0, target);
    gen(b, kGotoIl, 0, target);
    IE_phase();
    EXPECT_EQ(shape(), "sid goto efu |sid goto efu |sid goto efu |sid efu ");
    // Every begin marker a split makes carries the block's label; blocks get new numbers.
    Oud* second = static_cast<Oud*>(unit_.first_block->link);
    EXPECT_GT(second->label_id, target->label_id);
}

TEST_F(IePhaseTest, OneTransferAtTheEndDoesNotSplit) {
    Oud* b = block();
    gen(b, kNoopt, 0);
    gen(b, kGotoIl, 0, b);
    IE_phase();
    EXPECT_EQ(shape(), "sid cont goto efu ");
}

// The outgoing area lies at the bottom of the frame, above the stack pointer:
// the frame code reserves it as the unit's positive extent.
// The frame layout reserves this area (FrameOutput.OutgoingArgumentAreaLiesBelowTheLocals).
TEST_F(IePhaseTest, StoredArgumentsSetTheOutgoingAreaSize) {
    options_.optimization_level = 1;
    ie_handler_table[kNoopt] = runtime_call_handler;
    Oud* b = block();
    gen(b, kNoopt, 0);
    IE_phase();
    ASSERT_TRUE(ie_switches().fast);
    EXPECT_EQ(unit_.outgoing_area_size, 12u);
}

TEST_F(IePhaseTest, SizeSplitBeforeTheNextGen) {
    Oud* b = block();
    gen(b, kAddIl, il::type::kI4);
    gen(b, kNoopt, 0);
    IE_phase();
    EXPECT_EQ(shape(), "sid 1025cont efu |sid cont efu ");
}

TEST_F(IePhaseTest, TransferAfterASizeSplitSplitsOnce) {
    Oud* b = block();
    gen(b, kGotoIl, 0, b);
    gen(b, kAddIl, il::type::kI4);
    gen(b, kGotoIl, 0, b);
    IE_phase();
    EXPECT_EQ(shape(), "sid goto 1025cont efu |sid goto efu ");
}

TEST_F(IePhaseTest, NoSizeSplitInManagedMode) {
    options_.target_processor[0] = 'F';
    Oud* b = block();
    gen(b, kAddIl, il::type::kI4);
    gen(b, kNoopt, 0);
    IE_phase();
    EXPECT_EQ(block_count(), 1);
}

TEST_F(IePhaseTest, ExpansionThatEmitsNothingLeavesTheGen) {
    ie_handler_table[kAddIl] = [](Gen*) {};
    Oud* b = block();
    Gen* add = gen(b, kAddIl, il::type::kI4, il::new_std(il::type::kI4), i4(1), i4(2));
    IE_phase();
    EXPECT_EQ(add->opcode, kAddIl);
    EXPECT_EQ(add->operand(2), i4(1));
    EXPECT_TRUE(add->flags & kGenVisited);
}

TEST_F(IePhaseTest, MarkersTurnIntoMachineMarkersInPlace) {
    Oud* b = block();
    Gen* begin = b->begin_marker();
    Gen* efu_end = b->end;
    Gen* ovcr = gen(b, 178, 0);
    Gen* cvcr = gen(b, 179, 0);
    Gen* cont = gen(b, 181, 0);
    IE_phase();
    EXPECT_EQ(begin->opcode, mop::kSid);
    EXPECT_EQ(efu_end->opcode, mop::kEfu);
    EXPECT_EQ(ovcr->opcode, mop::kOvcr);
    EXPECT_EQ(cvcr->opcode, mop::kCvcr);
    EXPECT_EQ(cont->opcode, mop::kCont);
    EXPECT_TRUE(begin->flags & kGenVisited);
}

TEST_F(IePhaseTest, SplitReturnBlockHandsOnItsMark) {
    Oud* first = block();
    Oud* ret = block();
    Oud* after = block();
    unit_.return_block = ret;
    ret->flags |= 0x40;
    gen(first, kNoopt, 0);
    gen(ret, kGotoIl, 0, first);
    gen(ret, kGotoIl, 0, first);
    gen(ret, kGotoIl, 0, first);
    IE_phase();
    ASSERT_EQ(block_count(), 5);
    EXPECT_FALSE(ret->flags & 0x40);
    Oud* last_of_chain = static_cast<Oud*>(after->previous);
    EXPECT_NE(last_of_chain, ret);
    EXPECT_EQ(unit_.return_block, last_of_chain);
    EXPECT_TRUE(last_of_chain->flags & 0x40);
    EXPECT_FALSE(after->flags & 0x40);
}

TEST_F(IePhaseTest, EntryBlockGetsTheEntryGen) {
    Oud* b = block();
    b->flags |= 0x20;
    gen(b, kNoopt, 0);
    IE_phase();
    EXPECT_EQ(shape(), "sid entry cont efu ");
}

TEST_F(IePhaseTest, EntryTraceCallsTheRunTime) {
    Oud* b = block();
    b->flags |= 0x20;
    unit_.unit_kind = 1;
    IE_prepare_phase();
    ie_settings().entry_trace = true;
    ie_settings().trace_variable = variable(il::type::kI4, 7, 0);
    IE_prepare_unit(&unit_);
    ie_state().block = b;
    IE_expand_entry_block(&unit_, b);
    EXPECT_EQ(shape(), "sid entry addr push call add efu ");
    Gen* call = nullptr;
    for (Record* r = b->begin; r; r = r->link)
        if (static_cast<Gen*>(r)->opcode == mop::kCall) call = static_cast<Gen*>(r);
    ASSERT_NE(call, nullptr);
    ASSERT_EQ(call->operand(2)->kind, il::kind::kLbd);
    EXPECT_EQ(static_cast<il::Lbd*>(call->operand(2))->key, 54);
    ie_settings().trace_variable = nullptr;
    EXPECT_DEATH(IE_expand_entry_block(&unit_, b), "0x84\\(10\\) in ie");
}

TEST_F(IePhaseTest, ReturnPopCount) {
    Oud* b = block();
    unit_.return_block = b;
    il::Aad args{};
    args.argument_bytes = 12;
    unit_.argument_descriptor = &args;
    prepare_phase_with_unit();
    unit_.convention = 1;  // the callee pops
    IE_return_pop_count(&unit_, b);
    ASSERT_NE(ie_state().return_pop, nullptr);
    EXPECT_EQ(ie_state().return_pop->word(0), 12u);
    EXPECT_EQ(ie_state().return_pop->type, il::type::kU4);
    unit_.convention = 2;
    unit_.argument_descriptor = nullptr;
    IE_return_pop_count(&unit_, b);
    ASSERT_NE(ie_state().return_pop, nullptr);
    EXPECT_EQ(ie_state().return_pop->word(0), 0u);
    unit_.convention = 4;
    IE_return_pop_count(&unit_, b);
    EXPECT_EQ(ie_state().return_pop, nullptr);
    // A hidden result pointer with "lib5".
    ie_settings().lib5 = true;
    Var* result = variable(il::type::kC16, 2, -16);
    result->flags2 = 0x40;
    unit_.result = result;
    IE_return_pop_count(&unit_, b);
    ASSERT_NE(ie_state().return_pop, nullptr);
    EXPECT_EQ(ie_state().return_pop->word(0), 4u);
    EXPECT_DEATH(IE_return_pop_count(&unit_, block()), "0x84\\(10\\) in ie");
}

TEST_F(IePhaseTest, HiddenResults) {
    prepare_phase_with_unit();
    EXPECT_FALSE(IE_hidden_result(nullptr));
    EXPECT_TRUE(IE_hidden_result(variable(il::type::kStruct, 2, -8)));
    EXPECT_FALSE(IE_hidden_result(variable(il::type::kI4, 2, -8)));
    EXPECT_FALSE(IE_hidden_result(IE_CreateTemp(il::type::kI4)));
    Var* flagged = variable(il::type::kR8, 2, -8);
    flagged->flags |= 0x8;
    EXPECT_TRUE(IE_hidden_result(flagged));
}

TEST_F(IePhaseTest, DumpBeforeAndAfter) {
    Oud* b = block();
    Var* a = variable(il::type::kI4, 2, -4);
    Var* c = variable(il::type::kI4, 2, -8);
    gen(b, 8, il::type::kI4, c, a);
    std::FILE* dump = std::tmpfile();
    std::FILE* previous = il::set_dump_stream(dump);
    il::dump_pud_code(&unit_);
    std::string before = il::testing::stream_text(dump);
    IE_phase();
    il::dump_pud_code(&unit_);
    std::string after = il::testing::stream_text(dump).substr(before.size());
    il::set_dump_stream(previous);
    std::fclose(dump);
    EXPECT_NE(before.find(" move      i4  var:"), std::string::npos) << before;
    EXPECT_EQ(before.find(" load "), std::string::npos) << before;
    EXPECT_NE(after.find(" load      i4  std:"), std::string::npos) << after;
    EXPECT_NE(after.find("+-4 "), std::string::npos) << after;
    EXPECT_NE(after.find(" store     i4  bxd:"), std::string::npos) << after;
    EXPECT_NE(after.find("+-8 "), std::string::npos) << after;
    EXPECT_NE(after.find("(%fp)"), std::string::npos) << after;
    EXPECT_EQ(after.find(" move "), std::string::npos) << after;
}

TEST_F(IePhaseTest, OpcodeWithoutHandlerStops) {
    IE_init_handler_table();
    Oud* b = block();
    gen(b, kNoOperationIl, il::type::kI4);
    EXPECT_DEATH(IE_phase(), "^Instruction Extension phase\n: failed for compiler internal error: 0x84\\(26\\) in ie\n");
}

}  // namespace
}  // namespace rzq::back::ie
