// Compares into 0/1 values.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_test_support.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;

constexpr int kLt = 56, kLe = 57, kEq = 58, kGe = 59, kGt = 60, kCeq = 67, kNle = 27, kNgt = 29;

class IeCompareTest : public IeTest {
protected:
    void prepare(int level = 0) {
        options_.optimization_level = static_cast<std::uint8_t>(level);
        prepare_phase_with_unit();
        b_ = block();
    }
    Lgs* character(Record* entity, int length) { return IE_CreateAXDSized(0, entity, i4(length), kChar); }
    std::string compare(int opcode, ValueTypeCode type, Record* a, Record* b, ValueTypeCode result = kL4) {
        expand(b_, gen(b_, opcode, type, IE_CreateTemp(result), a, b));
        return listing(b_);
    }
    Oud* b_ = nullptr;
};

TEST_F(IeCompareTest, LiteralFirstOperandMirrorsTheSet) {
    prepare();
    std::string text = compare(kGt, kI4, i4(5), IE_CreateTemp(kI4));
    EXPECT_EQ(text.find("cmp i4 prg,std,#5\nsetlt u1 std,prg,-\n"), std::string("sid -\n").size()) << text;
}

TEST_F(IeCompareTest, OptimizedEqualityHasNoSet) {
    prepare(1);
    std::string text = compare(kEq, kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4), kI4);
    EXPECT_NE(text.find("cmp i4 prg,std,#1\nsubwb i4 std,#0,#0,prg\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("set"), std::string::npos) << text;
}

TEST_F(IeCompareTest, CharacterEqualLengthsAreOneBlockCompareElseACall) {
    prepare();
    Var* a = variable(kChar, 2, -8);
    Var* b = variable(kChar, 2, -24);
    std::string text = compare(kCeq, kChar, character(a, 8), character(b, 8));
    EXPECT_NE(text.find("ccmp"), std::string::npos) << text;
    EXPECT_EQ(text.find("call"), std::string::npos) << text;
    b_ = block();
    text = compare(kCeq, kChar, character(a, 8), character(b, 9));
    EXPECT_EQ(text.find("ccmp"), std::string::npos) << text;
    EXPECT_NE(text.find("call i4 std,ind,aad"), std::string::npos) << text;
}

TEST_F(IeCompareTest, X87LessThanReadsTheStatusWord) {
    prepare();
    std::string text = compare(kLt, kR8, IE_CreateTemp(kR8), IE_CreateTemp(kR8));
    EXPECT_NE(text.find("nstsw u2 std\nand u2 std,std,#17664\ncmp i4 prg,std,#256\nseteq u1 std,prg,-\n"),
              std::string::npos) << text;
    ie_switches().v = 0;
    b_ = block();
    text = compare(kLt, kR8, IE_CreateTemp(kR8), IE_CreateTemp(kR8));
    EXPECT_NE(text.find("nstsw u2 std\nlcmp i4 prg,std,#256\nsetne u1 std,prg,-\n"), std::string::npos) << text;
}

TEST_F(IeCompareTest, ManagedComparesGiveLogicalValues) {
    struct Case {
        int opcode;
        ValueTypeCode type;
        const char* text;
    } cases[] = {
        {kLt, kI4, "lt i4 std,std,std\n"},
        {kGe, kI4, "lt i4 std,std,std\neq l1 std,std,#0\n"},
        {kLe, kI4, "gt i4 std,std,std\neq l1 std,std,#0\n"},
        {kNle, kR8, "fugt r8 std,std,std\n"},
        {kNgt, kR8, "fgt r8 std,std,std\neq l1 std,std,#0\n"},
        {kLe, kR4, "fugt r4 std,std,std\neq l1 std,std,#0\n"},
    };
    prepare();
    ie_settings().managed = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        b_ = block();
        std::string text = compare(c.opcode, c.type, IE_CreateTemp(c.type), IE_CreateTemp(c.type), kL1);
        EXPECT_EQ(text, std::string("sid -\n") + c.text + "efu\n");
    }
    // Only LOGICAL(1) results; no negated forms on integers.
    EXPECT_DEATH(compare(kLt, kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4), kL4), "0x84\\(12\\) in ie");
    EXPECT_DEATH(compare(kNle, kI4, IE_CreateTemp(kI4), IE_CreateTemp(kI4), kL1), "0x84\\(37\\) in ie");
}

}  // namespace
}  // namespace rzq::back::ie
