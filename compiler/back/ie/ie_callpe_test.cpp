// CALLPE: argument words pushed or stored, hidden results, the caller's pop
// and the stack probe; ESD blocks filled before the call.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_test_support.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;

constexpr int kCallpe = 96;

class IeCallpeTest : public IeTest {
protected:
    void prepare(int level = 0) {
        options_.optimization_level = static_cast<std::uint8_t>(level);
        prepare_phase_with_unit();
        b_ = block();
    }
    Pud* callee(int convention) {
        auto* p = il::new_perm_record<Pud>(il::kind::kPud);
        p->convention = static_cast<std::uint8_t>(convention);
        return p;
    }
    il::Aad* args(std::initializer_list<Record*> values, bool by_value) {
        il::Aad* aad = il::new_aad(&unit_);
        Record** tail = &aad->words[0];
        for (Record* v : values) {
            auto* e = il::new_perm_record<il::Aae>(il::kind::kAae);
            e->value = v;
            if (by_value) e->flags |= kByValue;
            *tail = e;
            tail = &e->link;
            aad->count++;
        }
        return aad;
    }
    std::string call(Record* result, Record* routine, Record* arguments, ValueTypeCode type = 0) {
        expand(b_, gen(b_, kCallpe, type, result, routine, arguments));
        return listing(b_);
    }
    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    Oud* b_ = nullptr;
};

TEST_F(IeCallpeTest, CallWithoutArgumentsIsOneCall) {
    prepare();
    EXPECT_EQ(call(nullptr, callee(0), nullptr), "sid -\ncall -,pud,aad\nefu\n");
}

TEST_F(IeCallpeTest, StdcallCalleePopsItsValueArguments) {
    prepare();
    std::string text = call(nullptr, callee(2), args({i4(1), i4(2), i4(3)}, true));
    EXPECT_EQ(count(text, "push"), 3) << text;
    EXPECT_EQ(text.find("add"), std::string::npos) << text;
    b_ = block();
    text = call(nullptr, callee(0), args({i4(1), i4(2), i4(3)}, true));
    EXPECT_EQ(count(text, "push"), 3) << text;
    EXPECT_NE(text.find("add u4 var,var,#12"), std::string::npos) << text;
}

TEST_F(IeCallpeTest, ReferenceArgumentsArePushedLastFirst) {
    prepare();
    Var* a = variable(kI4, 2, -4);
    Var* b = variable(kI4, 2, -8);
    Var* c = variable(kI4, 2, -12);
    il::Aad* list = args({a, b, c}, false);
    std::string text = call(nullptr, callee(0), list);
    EXPECT_EQ(text, "sid -\naddr u4 std,bxd(-12)\npush u4 std\naddr u4 std,bxd(-8)\npush u4 std\n"
                    "addr u4 std,bxd(-4)\npush u4 std\ncall -,pud,aad\nadd u4 var,var,#12\nefu\n");
    EXPECT_EQ(list->argument_bytes, 12u);
}

TEST_F(IeCallpeTest, FastStoresIntoTheOutgoingAreaUnlessTheCalleePops) {
    prepare(1);
    ASSERT_TRUE(ie_switches().fast);
    std::string text = call(nullptr, callee(0), args({i4(1), i4(2), i4(3)}, true));
    EXPECT_EQ(text, "sid -\nstore i4 bxd(0),#1\nstore i4 bxd(4),#2\nstore i4 bxd(8),#3\ncall -,pud,aad\nefu\n");
    EXPECT_GE(unit_.outgoing_area_size, 12u);
    // A STDCALL entry point removes its arguments: they are pushed.
    auto* entry = il::new_perm_record<il::Sed>(il::kind::kSed);
    entry->convention = 2;
    b_ = block();
    text = call(nullptr, entry, args({i4(1)}, true));
    EXPECT_EQ(text, "sid -\npush i4 #1\ncall -,sed,aad\nefu\n");
}

TEST_F(IeCallpeTest, ComplexResultAddsAHiddenAddressPushedLast) {
    prepare();
    Var* result = variable(kC16, 2, -16);
    Var* x = variable(kI4, 2, -20);
    std::string text = call(result, callee(0), args({x}, false), kC16);
    EXPECT_EQ(text, "sid -\naddr u4 std,bxd(-20)\npush u4 std\naddr u4 std,bxd(-16)\npush u4 std\n"
                    "call c16 std,pud,aad\nmove c16 std,std\nstore c16 bxd(-16),std\nadd u4 var,var,#8\nefu\n");
}

TEST_F(IeCallpeTest, AllocaProbeRoundsTheSizeUp) {
    prepare();
    Record* probe = IE_Service(2101);
    std::string text = call(nullptr, probe, args({i4(10)}, true));
    EXPECT_EQ(text, "sid -\npush i4 #12\ncall -,lbd,aad\nadd u4 var,var,#4\nefu\n");
}

TEST_F(IeCallpeTest, EsdItemsFollowTheAlignmentOfTheItemBefore) {
    prepare();
    Var* h = variable(kI2, 2, -2);
    Var* w = variable(kI4, 2, -8);
    auto* esd = il::new_perm_record<il::Esd>(il::kind::kEsd, sizeof(il::EsdEntry) * 3);
    esd->argument_count = 3;
    esd->list_kind = 1;
    esd->area_kind = 2;
    esd->offset = -32;
    esd->entries()[0] = {2, {0, 0}, 0, h};
    esd->entries()[1] = {2, {0, 0}, 0, w};
    esd->entries()[2] = {2, {0, 0}, 0x02, w};  // takes its room, stores nothing
    std::string text = call(nullptr, callee(0), esd);
    EXPECT_NE(text.find("store i2 bxd(0)"), std::string::npos) << text;
    EXPECT_NE(text.find("store i4 bxd(2)"), std::string::npos) << text;
    EXPECT_EQ(count(text, "store"), 2) << text;
    EXPECT_NE(text.find("push u4 std\ncall -,pud,aad\nadd u4 var,var,#4\n"), std::string::npos) << text;
}

TEST_F(IeCallpeTest, PairArgumentsGoThroughFrameTemporaries) {
    prepare();
    ie_settings().split = true;
    // COMPLEX(8) by reference: the parts side by side, the address pushed.
    Ctd* z = IE_CreateCTD(kC8, IE_NewPrg(kR4), IE_NewPrg(kR4));
    il::Aad* by_reference = args({z}, false);
    std::string text = call(nullptr, callee(0), by_reference);
    EXPECT_EQ(text, "sid -\nstore r4 bxd(-8),prg\nstore r4 bxd(-4),prg\naddr u4 std,bxd(-8)\npush u4 std\n"
                    "call -,pud,aad\nadd u4 var,var,#4\nefu\n");
    // The entry names the temporary, no more the pair read before the call.
    EXPECT_TRUE(is_kind(static_cast<il::Aae*>(by_reference->words[0])->value, il::kind::kVar));
    // INTEGER(8) in halves, double width: the halves 8 bytes apart in a 16-byte temporary.
    b_ = block();
    Ctd* k = IE_CreateCTD(kI8, IE_NewPrg(kI4), IE_NewPrg(kI4));
    il::Aad* list = args({k}, false);
    static_cast<il::Aae*>(list->words[0])->flags |= kDoubleWidth;
    text = call(nullptr, callee(0), list);
    EXPECT_NE(text.find("store i4 bxd(-24),prg\nstore i4 bxd(-16),prg\naddr u4 std,bxd(-24)\npush u4 std\n"),
              std::string::npos) << text;
    // COMPLEX(8) by value: stored whole, loaded whole, pushed; the entry names the value.
    b_ = block();
    list = args({z}, true);
    text = call(nullptr, callee(0), list);
    EXPECT_NE(text.find("load c8 std,bxd("), std::string::npos) << text;
    EXPECT_NE(text.find("push c8 std\ncall"), std::string::npos) << text;
    EXPECT_TRUE(is_kind(static_cast<il::Aae*>(list->words[0])->value, il::kind::kStd));
    // A pair of another type has no passing form.
    b_ = block();
    Ctd* odd = IE_CreateCTD(kR8, IE_NewPrg(kR4), IE_NewPrg(kR4));
    EXPECT_DEATH(call(nullptr, callee(0), args({odd}, false)), "0x84\\(10\\) in ie");
}

TEST_F(IeCallpeTest, AppendedValuesAndReferencesFollowTheArguments) {
    prepare();
    Var* a = variable(kI4, 2, -4);
    Var* b = variable(kI4, 2, -8);
    il::Aad* list = args({a}, false);
    auto* values = il::new_perm_record<il::Esd>(il::kind::kEsd, sizeof(il::EsdEntry));
    values->argument_count = 1;
    values->entries()[0] = {3, {kI4, 0}, 0, reinterpret_cast<Record*>(std::uintptr_t{7})};
    auto* references = il::new_perm_record<il::Esd>(il::kind::kEsd, sizeof(il::EsdEntry) * 2);
    references->argument_count = 2;
    references->entries()[0] = {1, {0, 0}, 0, b};
    references->entries()[1] = {2, {0, 0}, 0, nullptr};  // no such argument: the null address
    list->words[kAadAppendedValues] = values;
    list->words[kAadAppendedReferences] = references;
    std::string text = call(nullptr, callee(0), list);
    EXPECT_EQ(text, "sid -\npush u4 #0\naddr u4 std,bxd(-8)\npush u4 std\npush i4 #7\naddr u4 std,bxd(-4)\n"
                    "push u4 std\ncall -,pud,aad\nadd u4 var,var,#16\nefu\n");
    EXPECT_EQ(list->argument_bytes, 16u);
}

TEST_F(IeCallpeTest, DoubleWidthRegisterArgumentIsCopiedIntoAWiderTemporary) {
    prepare();
    il::Aad* list = args({IE_CreateTemp(kI4)}, false);
    static_cast<il::Aae*>(list->words[0])->flags |= kDoubleWidth;
    std::string text = call(nullptr, callee(0), list);
    EXPECT_EQ(text, "sid -\nstore i4 bxd(-8),std\naddr u4 std,bxd(-8)\npush u4 std\ncall -,pud,aad\n"
                    "add u4 var,var,#4\nefu\n");
    EXPECT_TRUE(is_kind(static_cast<il::Aae*>(list->words[0])->value, il::kind::kAxd));
}

}  // namespace
}  // namespace rzq::back::ie
