// Jumps and branches: the jump table's range test, the counted branch and
// the CHARACTER compare-and-branch forms.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_test_support.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;

constexpr int kGotbl = 154, kBceq = 170, kBclt = 168, kBct = 174, kBlt = 160;

class IeBranchTest : public IeTest {
protected:
    void SetUp() override {
        IeTest::SetUp();
        prepare_phase_with_unit();
        b_ = block();
        target_ = block();
    }
    Lgs* character(Record* entity, int length) { return IE_CreateAXDSized(0, entity, i4(length), kChar); }
    std::string all_blocks() {
        std::string out;
        for (Oud* o = b_; o && o != target_; o = static_cast<Oud*>(o->link)) out += listing(o);
        return out;
    }
    Oud* b_ = nullptr;
    Oud* target_ = nullptr;
};

TEST_F(IeBranchTest, JumpTableIndexOutOfRangeTakesTheUnsignedGeBranch) {
    Oud* out_of_range = block();
    auto* table = il::new_perm_record<il::Btl>(il::kind::kBtl, sizeof(Oud*) * 7);
    table->count = 7;
    table->default_target = out_of_range;
    Record* index = IE_CreateTemp(kI4);
    expand(b_, gen(b_, kGotbl, 0, table, index, i4(7)));
    std::string text = all_blocks();
    // A negative index is a large unsigned one: the same branch leaves the table.
    EXPECT_EQ(text.find("cmp u4 prg,std,#7\nbgeucc u4 oud,prg\n"), std::string("sid -\n").size()) << text;
    EXPECT_NE(text.find("load u4 std,axd(0,x4)\njmp std\n"), std::string::npos) << text;
}

TEST_F(IeBranchTest, CountedBranchIsOneSubSettingTheConditionCode) {
    Record* counter = IE_NewPrg(kI4);
    expand(b_, gen(b_, kBct, 0, counter, target_));
    EXPECT_EQ(listing(b_), "sid -\ncont\nsub i4 ctd,prg,#1\nbnecc i4 oud,prg\nefu\n");
}

TEST_F(IeBranchTest, SingleCharacterAgainstAConstantComparesAnImmediate) {
    Var* c = variable(kChar, 2, -4);
    Cnt* letter = il::make_character_constant("A", 1);
    letter->storage_class = 17;
    expand(b_, gen(b_, kBceq, 0, target_, character(c, 1), character(letter, 1)));
    EXPECT_EQ(listing(b_), "sid -\naddr u4 std,bxd(-4)\nload u1 std,bxd(0)\ncmp u1 prg,std,#65\nbeqcc u1 oud,prg\nefu\n");
}

TEST_F(IeBranchTest, EqualKnownLengthsAreOneBlockCompare) {
    Var* a = variable(kChar, 2, -8);
    Var* b = variable(kChar, 2, -16);
    expand(b_, gen(b_, kBceq, 0, target_, character(a, 8), character(b, 8)));
    std::string text = listing(b_);
    EXPECT_NE(text.find("ccmp"), std::string::npos) << text;
    EXPECT_NE(text.find("beqcc u4 oud,prg\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("call"), std::string::npos) << text;
}

TEST_F(IeBranchTest, UnequalLengthsCallTheRunTime) {
    Var* a = variable(kChar, 2, -8);
    Var* b = variable(kChar, 2, -16);
    expand(b_, gen(b_, kBclt, 0, target_, character(a, 5), character(b, 7)));
    std::string text = listing(b_);
    EXPECT_NE(text.find("call i4 std,ind,aad\n"), std::string::npos) << text;
    EXPECT_NE(text.find("bltcc i4 oud,prg\n"), std::string::npos) << text;
}

TEST_F(IeBranchTest, IntegerBranchTypesAreChecked) {
    Record* x = IE_CreateTemp(kI4);
    expand(b_, gen(b_, kBlt, kI4, target_, x, i4(3)));
    EXPECT_EQ(listing(b_), "sid -\ncmp i4 prg,std,#3\nbltcc i4 oud,prg\nefu\n");
    b_ = block();
    EXPECT_DEATH(expand(b_, gen(b_, kBlt, kChar, target_, x, x)), "0x84\\(53\\)");
}

}  // namespace
}  // namespace rzq::back::ie
