#include "back/constant_slots.h"

#include <gtest/gtest.h>

#include "il/constants.h"
#include "il/il_test_support.h"

namespace rzq::back {
namespace {

using namespace rzq::il;

class ConstantSlotsTest : public il::testing::BackendRunTest {
protected:
    void SetUp() override {
        BackendRunTest::SetUp();
        begin_constant_slots(13);
    }
    static int listed_count() {
        int n = 0;
        for (const MemoryConstantNode* p = constant_slot_state().first; p; p = p->next) ++n;
        return n;
    }
};

TEST_F(ConstantSlotsTest, Complex4AfterAByteSlotAtThirteen) {
    Cnt* b = make_il_constant(type::kI1, 0, 1);
    allocate_constant_slot(b);
    EXPECT_EQ(b->slot_offset, 13);
    float re = 1.0f, im = 2.0f;
    Cnt* z = make_c8_constant(&re, &im);
    allocate_constant_slot(z);
    EXPECT_EQ(z->storage_class, kStaticAreaKind);
    EXPECT_EQ(z->slot_offset, 16);
    EXPECT_EQ(z->parts->slot_offset, 16);
    EXPECT_EQ(static_cast<Cnt*>(z->parts->link)->slot_offset, 20);
    EXPECT_EQ(constant_slot_state().static_area_end, 24);
    EXPECT_EQ(constant_slot_state().static_area_size, 24);
    ASSERT_EQ(listed_count(), 2);
    EXPECT_EQ(constant_slot_state().first->constant, b);
    EXPECT_EQ(constant_slot_state().first->kind, kConstantSlotNode);
}

TEST_F(ConstantSlotsTest, AlignmentAndSizeByType) {
    struct Case {
        Cnt* constant;
        std::int32_t offset;
        std::int32_t end;
    };
    unsigned char r16[16] = {};
    float f = 0.5f;
    Case cases[] = {
        {make_il_constant(type::kI2, 0, 1), 14, 16},
        {make_r16_constant(r16), 16, 32},  // 16 even where REAL(16) variables get 8
        {make_il_constant(type::kL1, 0, 1), 32, 33},
        {make_r4_constant(&f), 36, 40},
        {make_il_constant(type::kI8, 0, 1), 40, 48},
        {make_character_constant("ABC", 3), 48, 51},
    };
    for (const Case& c : cases) {
        allocate_constant_slot(c.constant);
        EXPECT_EQ(c.constant->slot_offset, c.offset) << int(c.constant->type);
        EXPECT_EQ(constant_slot_state().static_area_end, c.end) << int(c.constant->type);
    }
}

TEST_F(ConstantSlotsTest, PlacedOncePerUnit) {
    Cnt* k = make_il_constant(type::kI4, 0, 7);
    allocate_constant_slot(k);
    allocate_constant_slot(k);
    EXPECT_EQ(listed_count(), 1);
    EXPECT_EQ(constant_slot_state().static_area_end, 20);
    begin_constant_slots(0);
    allocate_constant_slot(k);
    EXPECT_EQ(k->slot_offset, 0);
    EXPECT_EQ(listed_count(), 1);
}

TEST_F(ConstantSlotsTest, ConstantWithStorageIsLeftAlone) {
    Cnt* k = make_il_constant(type::kI4, 0, 9);
    k->flags |= cnt_flag::kSlotAssigned;
    k->slot_offset = 100;
    allocate_constant_slot(k);
    EXPECT_EQ(k->slot_offset, 100);
    EXPECT_EQ(listed_count(), 0);
}

TEST_F(ConstantSlotsTest, TypeWithoutSlotIsAnInternalError) {
    Cnt* k = make_il_constant(type::kI4, 0, 9);
    k->type = type::kStruct;
    EXPECT_DEATH(allocate_constant_slot(k), "0x82\\(10\\)");
}

}  // namespace
}  // namespace rzq::back

namespace rzq::back {
namespace {

class CallArgumentsTest : public il::testing::BackendRunTest {
protected:
    void SetUp() override {
        BackendRunTest::SetUp();
        constant_slot_state().argument_area_base = 8;
        constant_slot_state().address_size = 4;
    }
    ArgumentItem items_[3] = {};
    ArgumentArea area_{};
    void chain(il::Record* first, il::Record* second, il::Record* third) {
        il::Record* ops[3] = {first, second, third};
        for (int i = 0; i < 3; ++i) {
            items_[i] = ArgumentItem{i < 2 ? &items_[i + 1] : nullptr, ops[i], false, -1, 0};
        }
        area_.items = items_;
    }
};

TEST_F(CallArgumentsTest, HiddenResultWordsByResultType) {
    struct Case {
        std::uint8_t result;
        std::int32_t start;
        std::uint16_t first_word;
    };
    const Case cases[] = {{il::type::kChar, 16, 3}, {il::type::kR16, 12, 2}, {il::type::kC8, 12, 2},
                          {il::type::kStruct, 12, 2}, {il::type::kI4, 8, 1}, {il::type::kR8, 8, 1}};
    il::Cnt* k = il::make_il_constant(il::type::kI4, 0, 1);
    for (const Case& c : cases) {
        chain(k, k, k);
        area_ = ArgumentArea{0, c.result, 0, items_};
        layout_call_arguments(nullptr, &area_);
        EXPECT_EQ(area_.start_offset, c.start) << int(c.result);
        EXPECT_EQ(items_[0].word_number, c.first_word) << int(c.result);
        EXPECT_EQ(items_[0].offset, 0);
        EXPECT_EQ(items_[2].offset, 8);
        EXPECT_TRUE(area_.flags & argument_area_flag::kLaidOut);
    }
}

TEST_F(CallArgumentsTest, WideByValueArgumentTakesTwoWords) {
    double d = 1.0;
    il::Cnt* r8 = il::make_r8_constant(&d);
    il::Cnt* k = il::make_il_constant(il::type::kI4, 0, 1);
    chain(k, r8, k);
    items_[1].by_value = true;
    layout_call_arguments(nullptr, &area_);
    EXPECT_EQ(items_[1].word_number, 2);
    EXPECT_EQ(items_[2].word_number, 4);
    EXPECT_EQ(items_[2].offset, 12);
}

TEST_F(CallArgumentsTest, SkippedOrLaidOutDescriptorsAreLeftAlone) {
    il::Cnt* k = il::make_il_constant(il::type::kI4, 0, 1);
    for (std::uint8_t flag : {argument_area_flag::kSkip, argument_area_flag::kLaidOut}) {
        chain(k, k, k);
        area_ = ArgumentArea{flag, il::type::kChar, 77, items_};
        layout_call_arguments(nullptr, &area_);
        EXPECT_EQ(area_.start_offset, 77);
        EXPECT_EQ(items_[0].offset, -1);
    }
}

}  // namespace
}  // namespace rzq::back
