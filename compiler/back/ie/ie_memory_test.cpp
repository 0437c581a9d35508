// Addressing (static bases, absolute addresses, host frames) and the load,
// store, move and address expansions.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_test_support.h"
#include "back/constant_slots.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;

constexpr int kLoadIl = 1, kStoreIl = 2, kAddrIl = 5, kMoveIl = 8, kConvIl = 43;

class IeMemoryTest : public IeTest {
protected:
    void prepare() {
        prepare_phase_with_unit();
        b_ = block();
    }
    // Expands LOAD of the operand into a new slot; answers the block's listing.
    std::string load(Record* source, ValueTypeCode type) {
        Record* d = IE_CreateTemp(type);
        expand(b_, gen(b_, kLoadIl, type, d, source));
        return listing(b_);
    }
    Oud* b_ = nullptr;
};

TEST_F(IeMemoryTest, StaticVariablesNearTheAreaStartUseTheCachedBase) {
    options_.imagebase = 1;
    prepare();
    struct Case {
        std::int32_t offset;
        const char* expected;
    } cases[] = {
        {0, "move u4 std,adc\nload i4 std,bxd(-128)\n"},
        {253, "move u4 std,adc\nload i4 std,bxd(125)\n"},
        {254, "load i4 std,axd(0)\n"},
        {-4, "load i4 std,axd(0)\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.offset);
        b_ = block();
        IE_reset_static_bases();
        std::string text = load(variable(kI4, 7, k.offset), kI4);
        EXPECT_EQ(text, std::string("sid -\n") + k.expected + "efu\n");
    }
}

TEST_F(IeMemoryTest, CachedBaseServesTheBlockAndAddressesTheAreaVariable) {
    options_.imagebase = 1;
    prepare();
    Var* a = variable(kI4, 7, 8);
    Var* c = variable(kI4, 7, 16);
    load(a, kI4);
    std::string text = load(c, kI4);
    EXPECT_EQ(text, "sid -\nmove u4 std,adc\nload i4 std,bxd(-120)\nload i4 std,bxd(-112)\nefu\n");
    Gen* move = static_cast<Gen*>(b_->begin->link);
    auto* adc = static_cast<il::Adc*>(move->operand(2));
    ASSERT_EQ(adc->link->kind, il::kind::kVar);
    EXPECT_EQ(static_cast<Var*>(adc->link)->offset, 128);
    Gen* second = static_cast<Gen*>(move->link->link);
    EXPECT_EQ(static_cast<Lgs*>(second->operand(2))->second, move->operand(1));
}

TEST_F(IeMemoryTest, WithoutImagebaseStaticVariablesAreAbsolute) {
    prepare();
    EXPECT_EQ(load(variable(kI4, 7, 0), kI4), "sid -\nload i4 std,axd(0)\nefu\n");
}

TEST_F(IeMemoryTest, HostVariableTwoLevelsOut) {
    unit_.nesting_level = 2;
    unit_.unit_flags = il::pud_flag::kInternal;
    prepare();
    Var* v = variable(kI4, 2, -8);
    v->nesting_level = 0;
    // The host's local at -8 lies below its 32-byte header: at -8 - 24.
    EXPECT_EQ(load(v, kI4), "sid -\nload u4 std,bxd(-16)\nload u4 std,bxd(-16)\nload i4 std,bxd(-32)\nefu\n");
    Gen* first = static_cast<Gen*>(b_->begin->link);
    Gen* second = static_cast<Gen*>(first->link);
    Gen* third = static_cast<Gen*>(second->link);
    EXPECT_EQ(static_cast<Lgs*>(first->operand(2))->second, unit_.fp_var);
    EXPECT_EQ(static_cast<Lgs*>(second->operand(2))->second, first->operand(1));
    EXPECT_EQ(static_cast<Lgs*>(third->operand(2))->second, second->operand(1));
}

TEST_F(IeMemoryTest, HostDistanceWithoutStaticLinkIsAnInternalError) {
    unit_.nesting_level = 2;
    prepare();
    Var* v = variable(kI4, 2, -8);
    v->nesting_level = 0;
    EXPECT_DEATH(load(v, kI4), "0x84\\(501\\) in ie");
}

TEST_F(IeMemoryTest, StoreOfAConstantIsOneStore) {
    prepare();
    Var* v = variable(kI4, 2, -4);
    expand(b_, gen(b_, kStoreIl, kI4, v, i4(5)));
    EXPECT_EQ(listing(b_), "sid -\nstore i4 bxd(-4),#5\nefu\n");
}

TEST_F(IeMemoryTest, EightByteElementLoadsAsHalvesInSplitMode) {
    prepare();
    for (ValueTypeCode t : {kI8, kU8}) {
        b_ = block();
        Var* array = variable(t, 2, -40);
        Record* index = IE_CreateTemp(kU4);
        Lgs* element = IE_CreateAXDScaled(8, array, index, 3, t);
        const char* half = t == kI8 ? "i4" : "u4";
        std::string expected = std::string("sid -\nload ") + half + " std,bxd(-32,x8)\nload " + half +
                               " std,bxd(-28,x8)\nefu\n";
        EXPECT_EQ(load(element, t), expected);
    }
}

TEST_F(IeMemoryTest, RealConstants) {
    back::begin_constant_slots(0);
    prepare();
    struct Case {
        double value;
        bool pic;
        const char* expected;
    } cases[] = {
        {0.0, false, "move r8 std,#r\n"},
        {1.0, false, "move r8 std,#r\n"},
        {2.0, false, "load r8 std,axd(0)\n"},
        {0.0, true, "load r8 std,axd(0)\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        ie_settings().pic = k.pic;
        b_ = block();
        Record* d = IE_CreateTemp(kR8);
        Cnt* constant = r8(k.value);
        expand(b_, gen(b_, kMoveIl, kR8, d, constant));
        EXPECT_EQ(listing(b_), std::string("sid -\n") + k.expected + "efu\n");
        if (std::string(k.expected).starts_with("load")) {
            EXPECT_EQ(constant->storage_class, 7);
        }
    }
}

TEST_F(IeMemoryTest, WideningAShortIntegerInSplitMode) {
    prepare();
    Record* d = IE_CreateTemp(kI8);
    start(b_, gen(b_, kConvIl, kI8, d, il::make_il_constant(kI2, 0, 0xffffffffu)));
    IE_WidenToInteger8(d, il::make_il_constant(kI2, 0, 0xffffffffu));
    EXPECT_EQ(listing(b_), "sid -\nconv i2 std,#-1,ted\nsra i4 std,std,#31\nmove i4 std,std\nmove i4 std,std\nefu\n");
}

TEST_F(IeMemoryTest, AddressOfAStackVariable) {
    prepare();
    Var* v = variable(kR8, 2, -24);
    Record* d = IE_CreateTemp(kU4);
    expand(b_, gen(b_, kAddrIl, kU4, d, v));
    EXPECT_EQ(listing(b_), "sid -\naddr u4 std,bxd(-24)\nefu\n");
}

TEST_F(IeMemoryTest, MemoryToMemoryMoveGoesThroughASlot) {
    prepare();
    Var* a = variable(kI4, 2, -4);
    Var* c = variable(kI4, 2, -8);
    expand(b_, gen(b_, kMoveIl, kI4, a, c));
    EXPECT_EQ(listing(b_), "sid -\nload i4 std,bxd(-8)\nstore i4 bxd(-4),std\nefu\n");
}

TEST_F(IeMemoryTest, ManagedCodeAddressesEntitiesAndAddsIndexes) {
    options_.target_processor[0] = 'F';
    prepare();
    EXPECT_EQ(load(variable(kI4, 2, -8), kI4), "sid -\nload i4 std,axd(0)\nefu\n");
    b_ = block();
    Record* base = IE_CreateTemp(kU4);
    Record* index = IE_CreateTemp(kU4);
    Lgs* element = IE_CreateBXD(12, nullptr, index, base, kI4);
    EXPECT_EQ(load(element, kI4), "sid -\ncont\nadd u4 std,std,std\nload i4 std,bxd(12)\nefu\n");
    b_ = block();
    Lgs* indexed_absolute = IE_CreateAXD(4, variable(kI4, 7, 0), IE_CreateTemp(kU4), kI4);
    EXPECT_DEATH(load(indexed_absolute, kI4), "0x84\\(263\\) in ie");
}

TEST_F(IeMemoryTest, ManagedAddressOfAVariableIsTakenWhole) {
    options_.target_processor[0] = 'F';
    prepare();
    Record* d = IE_CreateTemp(kU4);
    expand(b_, gen(b_, kAddrIl, kU4, d, variable(kI4, 2, -8)));
    EXPECT_EQ(listing(b_), "sid -\naddr u4 std,axd(0)\nefu\n");
    b_ = block();
    Record* e = IE_CreateTemp(kU4);
    expand(b_, gen(b_, kAddrIl, kU4, e, IE_CreateAXD(4, variable(kI4, 11, 0), nullptr, kI4)));
    EXPECT_EQ(listing(b_), "sid -\naddr u4 std,axd(0)\nefu\n");
}

TEST_F(IeMemoryTest, VectorLoadsAndStoresFollowTheIlOpcode) {
    prepare();
    Var* v = variable(kR8, 2, -64);
    Record* vr = IE_CreateTemp(kR8);
    start(b_, gen(b_, 336, kR8, vr, v));
    IE_GenVectorLoad(vr, v, nullptr, nullptr);
    b_ = block();
    start(b_, gen(b_, 258, kR8, v, vr));
    IE_GenVectorStore(v, vr, nullptr, nullptr);
    EXPECT_EQ(listing(b_), "sid -\nvstore r8 bxd(-64),std,-,-\nefu\n");
    EXPECT_EQ(listing(static_cast<Oud*>(b_->previous)), "sid -\nvloadhi r8 std,bxd(-64),-,-\nefu\n");
}

TEST_F(IeMemoryTest, MissingOperandIsAnInternalError) {
    prepare();
    EXPECT_DEATH(expand(b_, gen(b_, kLoadIl, kI4, IE_CreateTemp(kI4), nullptr)), "0x84\\(10\\) in ie");
    EXPECT_DEATH(expand(b_, gen(b_, kStoreIl, kI4, nullptr, i4(1))), "0x84\\(10\\) in ie");
}

TEST_F(IeMemoryTest, AddressIntoMemoryGoesThroughASlot) {
    prepare();
    Var* p = variable(kU4, 2, -4);
    expand(b_, gen(b_, kAddrIl, kU4, p, variable(kI4, 2, -8)));
    EXPECT_EQ(listing(b_), "sid -\naddr u4 std,bxd(-8)\nstore u4 bxd(-4),std\nefu\n");
}

TEST_F(IeMemoryTest, StoreThroughAPointerTargetElement) {
    prepare();
    auto* lpe = il::new_perm_record<il::Lpe>(il::kind::kLpe);
    lpe->target = variable(kI4, 2, -16);
    lpe->offset = 8;
    start(b_, gen(b_, 4, kI4, lpe, i4(3)));
    ie_strlpe(ie_state().scratch_gen);
    EXPECT_EQ(listing(b_), "sid -\naddr u4 std,bxd(-16)\nstore i4 bxd(8),#3\nefu\n");
    b_ = block();
    start(b_, gen(b_, 4, kI4, variable(kI4, 2, -4), i4(3)));
    EXPECT_DEATH(ie_strlpe(ie_state().scratch_gen), "0x84\\(17\\) in ie");
}

TEST_F(IeMemoryTest, MaskedRealStoreGoesThroughTheScratchVariable) {
    prepare();
    Var* x = variable(kR8, 2, -32);
    Var* y = variable(kR8, 2, -40);
    start(b_, gen(b_, 3, kR8, x, y, i4(-2)));
    ie_strpr(ie_state().scratch_gen);
    EXPECT_EQ(listing(b_),
              "sid -\nload r8 std,bxd(-40)\nstore r8 bxd(-8),std\nload u4 std,bxd(-8)\nmove u4 std,#-2\n"
              "and u4 std,std,std\nstore u4 bxd(-8),std\nload r8 std,bxd(-8)\nstore r8 bxd(-32),std\nefu\n");
}

TEST_F(IeMemoryTest, SameSizeTransfers) {
    prepare();
    start(b_, gen(b_, kMoveIl, kU4, IE_CreateTemp(kU4), i4(1)));
    IE_TransferSameSize(IE_CreateTemp(kU4), i4(9));
    IE_TransferSameSize(variable(kR4, 2, -4), IE_CreateTemp(kI4));
    EXPECT_EQ(listing(b_), "sid -\nmove i4 std,#9\ntrans u4 std,std\nstore r4 bxd(-4),std\nefu\n");
    EXPECT_DEATH(IE_TransferSameSize(IE_CreateTemp(kI4), IE_CreateTemp(kI4)), "0x84\\(12\\) in ie");
}

TEST_F(IeMemoryTest, SplitEightByteTransferBetweenRegistersIsTwoTrans) {
    prepare();
    start(b_, gen(b_, kMoveIl, kU8, IE_CreateTemp(kU8), IE_CreateTemp(kI8)));
    IE_ConvertInteger(IE_CreateTemp(kU8), IE_CreateTemp(kI8));
    EXPECT_EQ(listing(b_), "sid -\ntrans i4 std,std\ntrans i4 std,std\nefu\n");
    EXPECT_DEATH(IE_ConvertInteger(IE_CreateTemp(kI4), IE_CreateTemp(kI4)), "0x84\\(39\\) in ie");
}

}  // namespace
}  // namespace rzq::back::ie
