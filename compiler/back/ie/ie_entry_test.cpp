// Incoming arguments, function values and RETURN.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_test_support.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;

constexpr int kGetdav = 112, kGetdaa = 113, kGetada = 114, kGetial = 117, kReturnIl = 138, kSetrc = 142, kPutstr = 143, kPutdfv = 137;

class IeEntryTest : public IeTest {
protected:
    void SetUp() override {
        IeTest::SetUp();
        prepare_phase_with_unit();
        b_ = block();
    }
    // A dummy-argument item: its argument position and its variable.
    il::Aae* dummy(int position, Var* v) {
        auto* e = il::new_perm_record<il::Aae>(il::kind::kAae);
        e->position = static_cast<std::uint16_t>(position);
        e->value = v;
        return e;
    }
    Gen* last_machine_gen() {
        Gen* last = nullptr;
        for (Record* r = b_->begin; r && r->kind == il::kind::kGen; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            if (g->opcode == mop::kReturn) last = g;
        }
        return last;
    }
    Lgs* character(Var* v, int length) {
        Lgs* l = IE_CreateAXDSized(0, v, i4(length), kChar);
        return l;
    }
    Oud* b_ = nullptr;
};

TEST_F(IeEntryTest, DummyHomeInItsIncomingSlotIsOneCont) {
    Var* home = variable(kU4, 2, 12);  // the second incoming word
    expand(b_, gen(b_, kGetdaa, kU4, home, dummy(2, home)));
    EXPECT_EQ(listing(b_), "sid -\ncont\nefu\n");
    Var* elsewhere = variable(kU4, 2, -4);
    b_ = block();
    expand(b_, gen(b_, kGetdaa, kU4, elsewhere, dummy(2, elsewhere)));
    EXPECT_EQ(listing(b_), "sid -\nload u4 std,bxd(12)\nstore u4 bxd(-4),std\nefu\n");
}

TEST_F(IeEntryTest, HiddenLengthsFollowTheArgumentsAndDescriptorsTheLengths) {
    // Three argument words; the second and third dummies are CHARACTER, the
    // third passed without its length.
    Var* plain = variable(kI4, 2, -4);
    Var* text = variable(kChar, 2, -8);
    Var* bare = variable(kChar, 2, -12);
    bare->flags |= il::var_flag::kNoHiddenLength;
    il::Aad* list = il::new_aad(&unit_);
    list->offset_count = 3;
    list->words[0] = dummy(1, plain);
    list->words[0]->link = dummy(2, text);
    list->words[0]->link->link = dummy(3, bare);
    // Length 1 is word 4 (offset 8 + 12); descriptor 1 lies past that length.
    expand(b_, gen(b_, kGetial, kU4, IE_CreateTemp(kU4), list, i4(1)));
    EXPECT_EQ(listing(b_), "sid -\nload u4 std,bxd(20)\nefu\n");
    b_ = block();
    expand(b_, gen(b_, kGetada, kU4, IE_CreateTemp(kU4), list, i4(1)));
    EXPECT_EQ(listing(b_), "sid -\nload u4 std,bxd(24)\nefu\n");
    // Into the word's own home: nothing to move.
    b_ = block();
    expand(b_, gen(b_, kGetada, kU4, variable(kU4, 2, 28), list, i4(2)));
    EXPECT_EQ(listing(b_), "sid -\ncont\nefu\n");
    // Managed code reads nothing, and no register receives it.
    ie_settings().managed = true;
    b_ = block();
    expand(b_, gen(b_, kGetial, kU4, variable(kU4, 2, -16), list, i4(1)));
    EXPECT_EQ(listing(b_), "sid -\ncont\nefu\n");
    EXPECT_DEATH(expand(b_, gen(b_, kGetial, kU4, IE_CreateTemp(kU4), list, i4(1))), "0x84\\(46\\) in ie");
    ie_settings().managed = false;
    // The index is a constant.
    EXPECT_DEATH(expand(b_, gen(b_, kGetial, kU4, IE_CreateTemp(kU4), list, IE_CreateTemp(kI4))), "0x84\\(13\\) in ie");
    Gen* other = gen(b_, kGetdaa, kU4, IE_CreateTemp(kU4), list, i4(1));
    start(b_, other);
    EXPECT_DEATH(ie_handler_table_entry(kGetada)(ie_state().scratch_gen), "0x84\\(102\\) in ie");
}

TEST_F(IeEntryTest, GetdavReadsThroughTheArgumentAddress) {
    Record* d = IE_CreateTemp(kI4);
    expand(b_, gen(b_, kGetdav, kI4, d, dummy(1, variable(kI4, 2, -4))));
    EXPECT_EQ(listing(b_), "sid -\nload u4 std,bxd(8)\nload i4 std,bxd(0)\nefu\n");
}

TEST_F(IeEntryTest, ReturnWithoutValueHasTypeZero) {
    expand(b_, gen(b_, kReturnIl, 0));
    Gen* r = last_machine_gen();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->type, 0);
    EXPECT_EQ(r->operand(1), nullptr);
}

TEST_F(IeEntryTest, ResultPreferences) {
    struct Case {
        ValueTypeCode type;
        bool split;
        int first, second;
    } cases[] = {{kR8, false, 24, -1}, {kI4, false, 0, -1}, {kC16, false, 24, 26}, {kI8, true, 0, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.type));
        ie_settings().split = k.split;
        b_ = block();
        Record* h;
        if (k.type == kC16) {
            h = IE_CreateCTD(kC16, IE_NewPrg(kR8), IE_NewPrg(kR8));
            ie_state().return_value = h;
        } else {
            Var* v = variable(k.type, 2, -16);
            expand(b_, gen(b_, k.type == kI8 ? kPutdfv : kSetrc, k.type, nullptr, v));
            h = ie_state().return_value;
            ASSERT_NE(h, nullptr);
        }
        expand(b_, gen(b_, kReturnIl, 0));
        Gen* r = last_machine_gen();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->operand(1), h);
        EXPECT_EQ(r->type, k.type);
        if (k.second < 0) {
            EXPECT_EQ(value_register(h), k.first);
            EXPECT_TRUE(value_mark(h) & kFunctionResult);
        } else {
            auto* pair = static_cast<Ctd*>(h);
            EXPECT_EQ(value_register(pair->first), k.first);
            EXPECT_EQ(value_register(pair->second), k.second);
        }
        EXPECT_EQ(ie_state().return_value, nullptr);
    }
}

TEST_F(IeEntryTest, ShortCharacterResultTravelsInARegister) {
    Var* s = variable(kChar, 2, -8);
    expand(b_, gen(b_, kPutstr, kChar, nullptr, character(s, 3)));
    Record* h = ie_state().return_value;
    ASSERT_TRUE(is_kind(h, il::kind::kPrg));
    EXPECT_EQ(h->type, kI4);
    EXPECT_EQ(listing(b_), "sid -\naddr u4 std,bxd(-8)\nload i4 prg,bxd(0)\nefu\n");
}

TEST_F(IeEntryTest, LongCharacterResultIsMovedToTheHiddenAddress) {
    Var* s = variable(kChar, 2, -16);
    s->alignment = 4;
    expand(b_, gen(b_, kPutstr, kChar, nullptr, character(s, 12)));
    EXPECT_EQ(ie_state().return_value, nullptr);
    std::string text = listing(b_);
    EXPECT_EQ(text.find("load u4 std,bxd(8)\n"), std::string("sid -\n").size()) << text;
    EXPECT_EQ(text.find("call"), std::string::npos) << text;
}

// A derived result (such as the descriptor of a POINTER or ALLOCATABLE array
// result) of over 8 bytes is block-moved to the hidden result address; the
// destination reference carries the type descriptor as its entity.
TEST_F(IeEntryTest, DerivedResultIsMovedToTheHiddenAddress) {
    for (bool reference : {false, true}) {
        SCOPED_TRACE(reference ? "storage reference" : "variable");
        b_ = block();
        Var* d = variable(kStruct, 2, -48);
        d->descriptor = il::intern_type_descriptor(kStruct, i4(36), 4);
        d->alignment = 4;
        Record* value = reference ? static_cast<Record*>(IE_CreateAXDSized(0, d, i4(36), kStruct)) : d;
        expand(b_, gen(b_, kPutstr, kStruct, nullptr, value));
        EXPECT_EQ(ie_state().return_value, nullptr);
        std::string text = listing(b_);
        EXPECT_EQ(text.find("load u4 std,bxd(8)\n"), std::string("sid -\n").size()) << text;
        // All 36 bytes are moved: by a call with that count or by nine words.
        bool by_call = text.find("push i4 #36\n") != std::string::npos;
        bool by_words = text.find("store u4 bxd(32),std\n") != std::string::npos &&
                        text.find("bxd(36)") == std::string::npos;
        EXPECT_TRUE(by_call || by_words) << text;
    }
}

}  // namespace
}  // namespace rzq::back::ie
