// CSET: unrolled stores, the loop of 4-byte stores, the string fill, the
// call of memset, patterns of constants and of values built at run time.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_conversion.h"
#include "back/ie/ie_test_support.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;

constexpr int kCsetIl = 71;

class IeBlockFillTest : public IeTest {
protected:
    void prepare() {
        unit_.frame_offset = 0;
        prepare_phase_with_unit();
        b_ = block();
    }
    // A CHARACTER reference of the given size at the frame variable.
    Lgs* area(Record* size) {
        Lgs* ref = IE_CreateAXD(0, variable(kChar, 2, -64), nullptr, kChar);
        ref->fourth.operand = size;
        ref->flags |= il::lgs_flag::kFourthOperand;
        return ref;
    }
    std::string fill(Record* size, Record* value) {
        expand(b_, gen(b_, kCsetIl, kChar, area(size), value));
        std::string out;
        for (Oud* b = b_; b; b = static_cast<Oud*>(b->link)) out += listing(b);
        return out;
    }
    Oud* b_ = nullptr;
};

TEST_F(IeBlockFillTest, ConstantSizes) {
    struct Case {
        std::int32_t size;
        const char* expected;
    } cases[] = {
        // Below 20 bytes unrolled 4-byte stores and the tail.
        {7, "store u4 bxd(0),#538976288\nstore u2 bxd(4),#8224\nstore u1 bxd(6),#32\n"},
        {8, "store u4 bxd(0),#538976288\nstore u4 bxd(4),#538976288\n"},
        {1, "store u1 bxd(0),#32\n"},
        // From 20 bytes one string fill: of 4-byte units, of bytes, of 2-byte units.
        {20, "move u4 prg,#538976288\nmove u4 prg,#5\ncset u4 bxd(0),prg,-\n"},
        {21, "move i4 std,#32\nmove u4 prg,#21\ncset u1 bxd(0),std,-\n"},
        {22, "move u2 prg,#8224\nmove u4 prg,#11\ncset u2 bxd(0),prg,-\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.size);
        prepare();
        EXPECT_EQ(fill(i4(k.size), i4(32)), std::string("sid -\naddr u4 prg,bxd(-64)\n") + k.expected + "efu\n");
    }
}

TEST_F(IeBlockFillTest, StringFillNamesTheAddressAndCountRegisters) {
    prepare();
    fill(i4(20), i4(0));
    Gen* cset = nullptr;
    for (Record* r = b_->begin; r && r->kind == il::kind::kGen; r = r->link)
        if (static_cast<Gen*>(r)->opcode == mop::kCset) cset = static_cast<Gen*>(r);
    ASSERT_NE(cset, nullptr);
    auto* ref = static_cast<Lgs*>(cset->operand(1));
    Gen* address = static_cast<Gen*>(b_->begin->link);
    EXPECT_EQ(ref->second, address->operand(1));
    EXPECT_EQ(ref->flag_byte & kSizedPair, kSizedPair);
    EXPECT_EQ(static_cast<Prg*>(ref->fourth.operand)->type, address_type());
}

TEST_F(IeBlockFillTest, LargeOrOptionCFillsLoopDownToZero) {
    IE_parse_options("C1");
    prepare();
    std::string text = fill(i4(8), i4(32));
    EXPECT_EQ(text, "sid -\naddr u4 prg,bxd(-64)\nmove u4 prg,#8\nefu\n"
                    "sid -\nsub u4 prg,prg,#4\nstore u4 bxd(0,x1),#538976288\ncmp u4 prg,prg,#0\nbnecc u4 oud,prg\nefu\n"
                    "sid -\nefu\n");
    Oud* loop = static_cast<Oud*>(b_->link);
    Record* r = loop->begin;
    while (r->link != loop->end) r = r->link;
    EXPECT_EQ(static_cast<Gen*>(r)->operand(1), loop);
    // The tail first, then the loop from its start.
    prepare();
    text = fill(i4(67), i4(0));
    EXPECT_EQ(text.substr(0, 83), "sid -\naddr u4 prg,bxd(-64)\nstore u2 bxd(64),#0\nstore u1 bxd(66),#0\nmove u4 prg,#64\n");
}

TEST_F(IeBlockFillTest, PatternOfAValueBuiltAtRunTime) {
    prepare();
    Record* v = IE_CreateTemp(kI1);
    EXPECT_EQ(fill(i4(6), v),
              "sid -\nconv i1 std,std,ted\nand u4 std,std,#255\nsll u4 std,std,#8\nor u4 std,std,std\n"
              "sll u4 std,std,#16\nor u4 prg,std,std\naddr u4 prg,bxd(-64)\nstore u4 bxd(0),prg\n"
              "conv u4 std,prg,ted\nstore u2 bxd(4),std\nefu\n");
}

TEST_F(IeBlockFillTest, SizeKnownOnlyAtRunTime) {
    prepare();
    Record* n = IE_CreateTemp(kI4);
    EXPECT_EQ(fill(n, i4(32)), "sid -\naddr u4 prg,bxd(-64)\nmove i4 prg,std\nmove i4 std,#32\ncset u1 bxd(0),std,-\nefu\n");
}

TEST_F(IeBlockFillTest, OptionC2CallsMemset) {
    IE_parse_options("C2");
    prepare();
    Lgs* ref = area(i4(100));
    expand(b_, gen(b_, kCsetIl, kChar, ref, i4(32)));
    std::string text = listing(b_);
    EXPECT_NE(text.find("push u4 prg\ncall -,lbd,aad\nadd u4 var,var,#12\n"), std::string::npos) << text;
    EXPECT_TRUE(static_cast<Var*>(ref->link)->flags & il::var_flag::kA);
}

TEST_F(IeBlockFillTest, Errors) {
    prepare();
    EXPECT_DEATH(fill(i4(8), r8(1.0)), "0x84\\(13\\) in ie");
    prepare();
    Cnt* big = il::make_il_constant(kI8, 1, 0);
    EXPECT_DEATH(fill(big, i4(0)), "0x84\\(103\\) in ie");
}

}  // namespace
}  // namespace rzq::back::ie
