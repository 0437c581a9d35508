#include "back/sse2_phase.h"

#include <gtest/gtest.h>

#include <cstring>

#include "back/data_emitter.h"
#include "back/fra_phase.h"
#include "back/gen_patterns.h"
#include "back/machine_phase_test_util.h"
#include "back/sse2_internal.h"
#include "il/constants.h"
#include "il/front_records.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"

namespace rzq::back {
namespace {

class Sse2PhaseTest : public testing::MachinePhaseTest {
protected:
    void SetUp() override {
        MachinePhaseTest::SetUp();
        sse2_settings() = Sse2Settings{};
        fra_settings() = FraSettings{};
    }
};

TEST_F(Sse2PhaseTest, WithoutSse2CodeTheFinalBranchPassRuns) {
    il::Pud* u = add_unit();
    il::Oud* b = add_block(u);
    il::Oud* target = add_block(u);
    il::Gen* add = append(b, il::op::kMachineAdd, il::type::kI4, il::new_std(il::type::kI4));
    add->flags |= kSse2Mark;
    il::Gen* g = append(b, 680, il::type::kCc, target, il::new_std(il::type::kCc));
    EXPECT_FALSE(sse2_phase());
    EXPECT_EQ(g->opcode, 656);
    EXPECT_EQ(names(b), (std::vector<std::string>{"add", "bpfcc", "bltucc"}));
    EXPECT_EQ(add->flags & kSse2Mark, 0u);
    EXPECT_TRUE(probe_.round_trip(u));
    EXPECT_TRUE(probe_.saved_last());
}

TEST_F(Sse2PhaseTest, UnoptimizedUnitsKeepNoState) {
    il::Pud* u = add_unit(0);
    add_block(u);
    EXPECT_FALSE(sse2_phase());
    EXPECT_FALSE(probe_.touched(u));
    EXPECT_TRUE(probe_.idle());
}

TEST_F(Sse2PhaseTest, OptionWords) {
    const Sse2Settings& s = sse2_settings();
    sse2_options("intellib");
    EXPECT_TRUE(s.vendor_library);
    sse2_options("expansion_vload:1");
    EXPECT_EQ(s.vload_expansion, 1);
    sse2_options("expansion_vload");
    EXPECT_EQ(s.vload_expansion, 2);
    sse2_options("expansion_vload:0");
    EXPECT_EQ(s.vload_expansion, 0);
    sse2_options("expansion_vstore");
    EXPECT_TRUE(s.vstore_expansion);
    sse2_options("expansion_vstore");
    EXPECT_FALSE(s.vstore_expansion);
    sse2_options("expansion_vload:3");
    sse2_options("intellibx");
    EXPECT_EQ(s.vload_expansion, 0);
}

TEST_F(Sse2PhaseTest, VendorLibraryTableEndsWithTypeZero) {
    int n = 0;
    while (sse2_vendor_library[n].type != 0) ++n;
    EXPECT_EQ(n, 19);
    EXPECT_STREQ(sse2_vendor_library[0].name, "__libm_sse2_sin");
    EXPECT_EQ(sse2_vendor_library[0].intrinsic, 73);
    EXPECT_EQ(sse2_vendor_library[18].type, il::type::kR4);
    EXPECT_STREQ(sse2_vendor_library[18].name, "__libm_sse2_atanf");
}

// One unit of one block; each gen is shown as its name.
class Sse2RewriteTest : public testing::MachinePhaseTest {
protected:
    void SetUp() override {
        MachinePhaseTest::SetUp();
        sse2_settings() = Sse2Settings{};
        fra_settings() = FraSettings{};
        unit_ = add_unit();
        block_ = add_block(unit_);
    }
    il::Std* value(int type = il::type::kR8) { return il::new_std(static_cast<il::ValueTypeCode>(type)); }
    il::Lgs* memory(int offset, int type = il::type::kR8, int alignment = 0) {
        il::Lgs* m = il::make_lgs(il::kind::kBxd, static_cast<il::ValueTypeCode>(type), offset, nullptr, 0, nullptr,
                                  il::pud_fp_var(unit_), nullptr, nullptr, nullptr);
        if (alignment) m->alignment = static_cast<std::uint8_t>(alignment);
        return m;
    }
    il::Gen* gen(int opcode, il::Record* a = nullptr, il::Record* b = nullptr, il::Record* c = nullptr,
                 int type = il::type::kR8) {
        return append(block_, opcode, static_cast<il::ValueTypeCode>(type), a, b, c);
    }
    std::vector<il::Gen*> gens() const {
        std::vector<il::Gen*> v;
        for (il::Record* r = block_->begin->link; r && r != block_->end; r = r->link)
            v.push_back(static_cast<il::Gen*>(r));
        return v;
    }
    // The names of the gens, with a "*" after each SSE2 one.
    std::vector<std::string> marked_names() const {
        std::vector<std::string> v;
        for (il::Gen* g : gens())
            v.push_back(std::string(il::opcode_property_table[g->opcode].name) + (g->flags & kSse2Mark ? "*" : ""));
        return v;
    }
    il::Gen* find(int opcode, int nth = 0) const {
        for (il::Gen* g : gens())
            if (g->opcode == opcode && nth-- == 0) return g;
        return nullptr;
    }

    il::Pud* unit_ = nullptr;
    il::Oud* block_ = nullptr;
};

using namespace sse2::mop;

TEST_F(Sse2RewriteTest, RealArithmeticBecomesSse2CodeAndIntegersStay) {
    il::Std *y = value(), *z = value(), *x = value(), *i = value(il::type::kI4), *j = value(il::type::kI4);
    gen(kLoad, y, memory(-8));
    gen(kLoad, z, memory(-16));
    gen(kMult, x, y, z);
    gen(kStore, memory(-24), x);
    gen(kLoad, i, memory(-28, il::type::kI4), nullptr, il::type::kI4);
    gen(kAdd, j, i, il::make_il_constant(il::type::kI4, 0, 1), il::type::kI4);
    EXPECT_TRUE(sse2_phase());
    EXPECT_EQ(marked_names(), (std::vector<std::string>{"vload*", "vload*", "vmult*", "vstore*", "load", "add"}));
    il::Gen* mult = find(kVmult);
    ASSERT_NE(mult, nullptr);
    EXPECT_EQ(mult->vector_length, 1);
    EXPECT_EQ(mult->operand(1)->kind, il::kind::kVtd);
}

TEST_F(Sse2RewriteTest, EachOperationHasItsSse2Form) {
    const struct {
        int opcode;
        std::vector<std::string> names;
    } cases[] = {
        {kAdd, {"vload*", "vload*", "vadd*", "vstore*"}},
        {kSub, {"vload*", "vload*", "vsub*", "vstore*"}},
        {kDiv, {"vload*", "vload*", "vdiv*", "vstore*"}},
        {kSqrt, {"vload*", "vload*", "vsqrt*", "vstore*"}},
        {kAbs, {"vload*", "vload*", "vload*", "vand*", "vstore*"}},
        {kUmin, {"vload*", "vload*", "vload*", "vexor*", "vstore*"}},
    };
    for (const auto& c : cases) {
        block_ = add_block(unit_);
        il::Std *y = value(), *z = value(), *x = value();
        gen(kLoad, y, memory(-8));
        gen(kLoad, z, memory(-16));
        if (c.opcode == kSqrt || c.opcode == kAbs || c.opcode == kUmin) gen(c.opcode, x, y);
        else gen(c.opcode, x, y, z);
        gen(kStore, memory(-24), x);
        sse2_phase();
        std::vector<std::string> got = marked_names();
        std::vector<std::string> want = c.names;
        // The unread load stays x87 code when nothing SSE2 reads it.
        if (c.opcode == kSqrt || c.opcode == kAbs || c.opcode == kUmin) want.erase(want.begin() + 1), want.insert(want.begin() + 1, "load");
        EXPECT_EQ(got, want) << c.opcode;
    }
}

TEST_F(Sse2RewriteTest, NegationIsAnExclusiveOrWithTheSignBit) {
    il::Std *y = value(), *x = value();
    gen(kLoad, y, memory(-8));
    gen(kUmin, x, y);
    gen(kStore, memory(-16), x);
    sse2_phase();
    il::Gen* mask = find(kVload, 1);
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->operand(2)->kind, il::kind::kAxd);
    const auto* c = static_cast<const il::Cnt*>(mask->operand(2)->link);
    EXPECT_EQ(c->word_pair(), 0x8000000000000000ull);
    il::Gen* x_or = find(kVexor);
    ASSERT_NE(x_or, nullptr);
    EXPECT_EQ(x_or->operand(3), mask->operand(1));
}

TEST_F(Sse2RewriteTest, X87CodeReadsSse2ValuesThroughAFrameSlot) {
    // "sin" has no SSE2 form: its operand goes to memory and back.
    il::Std *y = value(), *z = value(), *s = value(), *x = value();
    gen(kLoad, y, memory(-8));
    gen(kAdd, z, y, y);
    gen(716, s, z);
    gen(kAdd, x, s, y);
    gen(kStore, memory(-16), x);
    sse2_phase();
    EXPECT_EQ(marked_names(),
              (std::vector<std::string>{"vload*", "vmove*", "vadd*", "vstore*", "load", "sin", "store", "vload*",
                                        "vadd*", "vstore*"}));
    // The store and the load of each crossing use one slot.
    il::Gen* out = find(kVstore);
    il::Gen* in = find(kLoad);
    EXPECT_EQ(static_cast<il::Lgs*>(out->operand(1))->displacement,
              static_cast<il::Lgs*>(in->operand(2))->displacement);
}

TEST_F(Sse2RewriteTest, ValuesReadInOtherBlocksPassThroughAFrameSlot) {
    il::Std *y = value(), *z = value(), *x = value(), *w = value(), *s = value(), *t = value();
    il::Oud* first = block_;
    gen(kLoad, y, memory(8));
    gen(kLoad, z, memory(16));
    gen(kMult, x, y, z);
    // An SSE2 reader, then an x87 one ("sin" has no SSE2 form, its result
    // reaches the SSE2 store through a slot of its own), each in a block of its own.
    il::Oud* second = block_ = add_block(unit_);
    gen(kAdd, w, x, x);
    gen(kStore, memory(24), w);
    il::Oud* third = block_ = add_block(unit_);
    gen(716, s, x);
    gen(kStore, memory(32), s);
    // A block that reads the value and then sets it again.
    il::Oud* fourth = block_ = add_block(unit_);
    gen(kAdd, t, x, x);
    gen(kStore, memory(56), t);
    gen(kLoad, x, memory(40));
    gen(kStore, memory(48), x);
    EXPECT_TRUE(sse2_phase());
    block_ = first;
    EXPECT_EQ(marked_names(), (std::vector<std::string>{"vload*", "vload*", "vmult*", "vstore*"}));
    block_ = second;
    EXPECT_EQ(marked_names(), (std::vector<std::string>{"vload*", "vadd*", "vstore*"}));
    block_ = third;
    EXPECT_EQ(marked_names(), (std::vector<std::string>{"load", "sin", "store", "vload*", "vstore*"}));
    block_ = fourth;
    const std::vector<std::string> last = marked_names();
    EXPECT_EQ(last, (std::vector<std::string>{"vload*", "vadd*", "vstore*", "vload*", "vstore*", "vstore*"}));
    // Every read goes to the one slot each definition stores to.
    block_ = first;
    const std::int32_t slot = static_cast<il::Lgs*>(find(kVstore)->operand(1))->displacement;
    block_ = second;
    EXPECT_EQ(static_cast<il::Lgs*>(find(kVload)->operand(2))->displacement, slot);
    block_ = third;
    EXPECT_EQ(static_cast<il::Lgs*>(find(kLoad)->operand(2))->displacement, slot);
    block_ = fourth;
    int stores_to_slot = 0;
    for (il::Gen* g : gens())
        if (g->opcode == kVstore && static_cast<il::Lgs*>(g->operand(1))->displacement == slot) ++stores_to_slot;
    EXPECT_EQ(stores_to_slot, 1);
    EXPECT_EQ(static_cast<il::Lgs*>(gens()[0]->operand(2))->displacement, slot);
    // Each vector temporary has its register.
    for (il::Oud* b : {first, second, fourth}) {
        block_ = b;
        for (il::Gen* g : gens())
            for (int k = 1; k <= il::operand_count(g->opcode); ++k) {
                if (g->operand(k) && g->operand(k)->kind == il::kind::kVtd) {
                    EXPECT_GE(sse2::fields(static_cast<il::Vtd*>(g->operand(k))).reg, 16);
                }
            }
    }
}

TEST_F(Sse2RewriteTest, RealVariablesLiveInFrameSlots) {
    il::Prg* v = il::new_prg(il::type::kR8, unit_);
    il::Std* y = value();
    gen(kLoad, y, memory(-8));
    gen(kAdd, v, y, v);
    gen(kStore, memory(-16), v);
    sse2_phase();
    EXPECT_EQ(unit_->prgs, nullptr);
    EXPECT_EQ(marked_names(), (std::vector<std::string>{"vload*", "vload*", "vadd*", "vstore*", "vload*",
                                                        "vstore*"}));
    for (il::Gen* g : gens())
        for (int k = 1; k <= il::operand_count(g->opcode); ++k)
            EXPECT_NE(g->operand(k), static_cast<il::Record*>(v));
}

TEST_F(Sse2RewriteTest, ConversionsBetweenInteger4AndReals) {
    il::Std *i = value(il::type::kI4), *x = value(), *j = value(il::type::kI4), *w = value(il::type::kI8),
            *y = value();
    gen(kLoad, i, memory(-4, il::type::kI4), nullptr, il::type::kI4);
    gen(kConv, x, i, il::type_descriptor(il::type::kR8), il::type::kI4);
    gen(kConv, j, x, il::type_descriptor(il::type::kI4), il::type::kR8);
    gen(kLoad, w, memory(-16, il::type::kI8), nullptr, il::type::kI8);
    gen(kConv, y, w, il::type_descriptor(il::type::kR8), il::type::kI8);
    gen(kStore, memory(-24), y);
    sse2_phase();
    // INTEGER(8) has no SSE2 conversion here: it stays x87 code and its result
    // reaches the SSE2 store through memory.
    EXPECT_EQ(marked_names(), (std::vector<std::string>{"load", "vconv*", "vconv*", "load", "conv", "store",
                                                        "vload*", "vstore*"}));
    il::Gen* to_real = find(kVconv);
    EXPECT_EQ(to_real->type, il::type::kI4);
    EXPECT_EQ(to_real->operand(3), nullptr);
    EXPECT_EQ(find(kVconv, 1)->type, il::type::kR8);
}

TEST_F(Sse2RewriteTest, ConversionsOfAnX87PrgConvertAValueMovedToOrFromIt) {
    // The PRG a conditional move writes stays x87 code, which has no
    // conversion from or to an integer register: each conversion takes an
    // SSE2 value that an x87 move joins to the PRG through a frame slot.
    using il::type::kI4, il::type::kR4;
    constexpr int kMovefle = 734;
    il::Prg* p = il::new_prg(kR4, unit_);
    il::Std *i = value(kI4), *y = value(kR4), *cc = value(il::type::kCc), *j = value(kI4);
    gen(kLoad, i, memory(-4, kI4), nullptr, kI4);
    gen(kConv, p, i, il::type_descriptor(kR4), kI4);
    gen(kLoad, y, memory(-8, kR4), nullptr, kR4);
    gen(kFcmpi, cc, p, y, kR4);
    gen(kMovefle, p, y, cc, kR4);
    gen(kConv, j, p, il::type_descriptor(kI4), kR4);
    gen(kStore, memory(-12, kI4), j, nullptr, kI4);
    EXPECT_TRUE(sse2_phase());
    EXPECT_EQ(marked_names(), (std::vector<std::string>{"load", "vconv*", "vstore*", "load", "move", "load", "fcmpi",
                                                        "movefle", "move", "store", "vload*", "vconv*", "store"}));
    il::Gen* to_real = find(kVconv);
    EXPECT_EQ(find(kMove)->operand(1), static_cast<il::Record*>(p));
    EXPECT_EQ(find(kMove, 1)->operand(2), static_cast<il::Record*>(p));
    EXPECT_NE(to_real->operand(1), static_cast<il::Record*>(p));
    EXPECT_EQ(find(kVconv, 1)->operand(1), static_cast<il::Record*>(j));
    fra_phase();
    EXPECT_EQ(find(kConv), nullptr);
}

TEST_F(Sse2RewriteTest, CompareOfRealsSetsTheFlags) {
    il::Std *y = value(il::type::kR4), *cc = value(il::type::kCc);
    gen(kLoad, y, memory(-4, il::type::kR4), nullptr, il::type::kR4);
    gen(kCmp, cc, y, memory(-8, il::type::kR4), il::type::kR4);
    sse2_phase();
    EXPECT_EQ(marked_names(), (std::vector<std::string>{"vload*", "vcmp*"}));
    EXPECT_EQ(find(kVcmp)->operand(1), static_cast<il::Record*>(cc));
}

TEST_F(Sse2RewriteTest, VectorComparesExchangeTheirSources) {
    const struct {
        int opcode, type, becomes;
        bool exchanged;
    } cases[] = {{kVgt, il::type::kR4, kVlt, true},  {kVge, il::type::kR8, kVle, true},
                 {kVngt, il::type::kR4, kVnlt, true}, {kVnge, il::type::kR8, kVnle, true},
                 {kVgt, il::type::kI4, kVgt, false}, {kVlt, il::type::kR4, kVlt, false}};
    for (const auto& c : cases) {
        il::Vtd *m = sse2::make_vtd(unit_, c.type), *a = sse2::make_vtd(unit_, c.type),
                *b = sse2::make_vtd(unit_, c.type);
        il::Gen* g = gen(c.opcode, m, a, b, c.type);
        g->vector_length = 4;
        sse2::Run run{false, false, unit_};
        sse2::rewrite_vector_gen(run, block_, g);
        EXPECT_EQ(g->opcode, c.becomes) << c.opcode;
        EXPECT_EQ(g->operand(2), c.exchanged ? b : a) << c.opcode;
        EXPECT_TRUE(g->flags & kSse2Mark);
    }
}

TEST_F(Sse2RewriteTest, UnalignedLoadsOfTwoReal8AreExpandedInMode2Only) {
    for (int mode : {0, 1, 2}) {
        block_ = add_block(unit_);
        sse2_settings().vload_expansion = mode;
        il::Vtd* v = sse2::make_vtd(unit_, il::type::kR8);
        il::Gen* g = gen(kVload, v, memory(-32, il::type::kR8, 8));
        g->vector_length = 2;
        il::Gen* aligned = gen(kVload, sse2::make_vtd(unit_, il::type::kR8), memory(-64, il::type::kR8, 16));
        aligned->vector_length = 2;
        sse2::Run run{false, false, unit_};
        sse2::rewrite_vector_gen(run, block_, g);
        sse2::rewrite_vector_gen(run, block_, aligned);
        if (mode == 2) {
            EXPECT_EQ(names(block_), (std::vector<std::string>{"vload", "vloadhi", "vload"}));
            il::Gen* high = find(kVloadhi);
            EXPECT_EQ(high->operand(1), static_cast<il::Record*>(v));
            EXPECT_EQ(high->operand(2), g->operand(1));
            EXPECT_EQ(static_cast<il::Lgs*>(high->operand(3))->displacement, -24);
            EXPECT_EQ(g->vector_length, 1);
        } else {
            EXPECT_EQ(names(block_), (std::vector<std::string>{"vload", "vload"})) << mode;
            EXPECT_EQ(g->vector_length, 2);
        }
    }
}

TEST_F(Sse2RewriteTest, UnalignedStoresOfTwoReal8AreSplitWithVstoreExpansion) {
    sse2_settings().vstore_expansion = true;
    il::Vtd* v = sse2::make_vtd(unit_, il::type::kR8);
    il::Gen* g = gen(kVstore, memory(-32, il::type::kR8, 8), v);
    g->vector_length = 2;
    sse2::Run run{false, false, unit_};
    sse2::rewrite_vector_gen(run, block_, g);
    EXPECT_EQ(names(block_), (std::vector<std::string>{"vmove", "vstore", "vmove", "vunpackhi", "vstore"}));
    EXPECT_EQ(static_cast<il::Lgs*>(find(kVstore, 1)->operand(1))->displacement, -24);
}

TEST_F(Sse2RewriteTest, BroadcastOfAnUnsupportedTypeIsAnInternalError) {
    il::Gen* g = gen(kVmove, sse2::make_vtd(unit_, il::type::kI2), value(il::type::kI2), nullptr, il::type::kI2);
    g->vector_length = 8;
    sse2::Run run{false, false, unit_};
    EXPECT_DEATH(sse2::rewrite_vector_gen(run, block_, g), "internal error: 0x8f\\(99\\)");
}

TEST_F(Sse2RewriteTest, VendorLibrarySineTakesItsArgumentInARegister) {
    sse2_settings().vendor_library = true;
    auto* sine = il::new_perm_record<il::Ind>(il::kind::kInd);
    sine->key = 73;
    il::Std *address = value(il::type::kU4), *x = value();
    il::Var* sp = il::pud_sp_var(unit_);
    gen(kPush, address, nullptr, nullptr, il::type::kU4);
    gen(kCall, x, sine, nullptr);
    gen(kAdd, sp, sp, il::make_il_constant(il::type::kU4, 0, 4), il::type::kU4);
    gen(kStore, memory(-8), x);
    EXPECT_TRUE(sse2_phase());
    EXPECT_EQ(marked_names(), (std::vector<std::string>{"cont", "vload*", "vcallpe*", "cont", "vstore*"}));
    il::Gen* call = find(kVcallpe);
    EXPECT_STREQ(record_linker_name(call->operand(2)), "___libm_sse2_sin");
    il::Gen* load = find(kVload);
    EXPECT_EQ(call->operand(4), load->operand(1));
    EXPECT_EQ(static_cast<il::Lgs*>(load->operand(2))->second, static_cast<il::Record*>(address));
    // Argument and result are in xmm0.
    EXPECT_EQ(sse2::fields(static_cast<il::Vtd*>(call->operand(1))).reg, 16);
}

// The vendor's entries take one argument in XMM0: ATAN2's two stay an x87 call.
TEST_F(Sse2RewriteTest, VendorLibraryCallsOfTwoArgumentsStayX87Calls) {
    sse2_settings().vendor_library = true;
    auto* arctangent = il::new_perm_record<il::Ind>(il::kind::kInd);
    arctangent->key = 100;
    auto* arguments = il::new_perm_record<il::Aad>(il::kind::kAad);
    arguments->count = 2;
    il::Std *y = value(il::type::kU4), *x = value(il::type::kU4), *r = value();
    il::Var* sp = il::pud_sp_var(unit_);
    gen(kPush, x, nullptr, nullptr, il::type::kU4);
    gen(kPush, y, nullptr, nullptr, il::type::kU4);
    gen(kCall, r, arctangent, arguments);
    gen(kAdd, sp, sp, il::make_il_constant(il::type::kU4, 0, 8), il::type::kU4);
    gen(kStore, memory(-8), r);
    sse2_phase();
    EXPECT_EQ(find(kVcallpe), nullptr);
    ASSERT_NE(find(kCall), nullptr);
    EXPECT_EQ(find(kPush, 1)->operand(1), static_cast<il::Record*>(y));
}

// ---- XMM registers -----------------------------------------------------------------------

TEST_F(Sse2RewriteTest, TwoAddressFormsReadACopyOfASourceReadAgain) {
    il::Std *y = value(), *x = value(), *z = value();
    gen(kLoad, y, memory(-8));
    gen(kSub, x, y, y);
    gen(kAdd, z, x, y);
    gen(kStore, memory(-16), z);
    sse2_phase();
    EXPECT_EQ(marked_names(), (std::vector<std::string>{"vload*", "vmove*", "vsub*", "vadd*", "vstore*"}));
    il::Gen* copy = find(kVmove);
    il::Gen* sub = find(kVsub);
    il::Gen* add = find(kVadd);
    auto reg = [](il::Record* r) { return sse2::fields(static_cast<il::Vtd*>(r)).reg; };
    EXPECT_EQ(sub->operand(2), copy->operand(1));
    EXPECT_EQ(reg(sub->operand(1)), reg(sub->operand(2)));
    EXPECT_NE(reg(sub->operand(1)), reg(sub->operand(3)));
    EXPECT_EQ(reg(add->operand(1)), reg(add->operand(2)));
    for (il::Gen* g : gens())
        for (int k = 1; k <= il::operand_count(g->opcode); ++k)
            if (g->operand(k) && g->operand(k)->kind == il::kind::kVtd) {
                EXPECT_GE(reg(g->operand(k)), 16);
                EXPECT_LE(reg(g->operand(k)), 23);
            }
}

TEST_F(Sse2RewriteTest, ValuesLiveAcrossACallAreReloaded) {
    il::Std *y = value(), *x = value();
    gen(kLoad, y, memory(-8));
    gen(kCall, nullptr, il::new_external_reference(), nullptr, il::type::kNone);
    gen(kAdd, x, y, y);
    gen(kStore, memory(-16), x);
    sse2_phase();
    EXPECT_EQ(marked_names(),
              (std::vector<std::string>{"vload*", "vstore*", "call", "vload*", "vadd*", "vstore*"}));
}

TEST_F(Sse2RewriteTest, NineLiveValuesSpillOne) {
    std::vector<il::Std*> v;
    for (int i = 0; i < 9; ++i) {
        v.push_back(value());
        gen(kLoad, v.back(), memory(-8 * (i + 1)));
    }
    il::Std* sum = v[0];
    for (int i = 1; i < 9; ++i) {
        il::Std* s = value();
        gen(kAdd, s, sum, v[static_cast<std::size_t>(i)]);
        sum = s;
    }
    gen(kStore, memory(-100), sum);
    sse2_phase();
    int stores = 0;
    for (il::Gen* g : gens()) stores += g->opcode == kVstore;
    EXPECT_EQ(stores, 2);
    sse2_place_registers();
    for (il::Gen* g : gens())
        for (int k = 1; k <= il::operand_count(g->opcode); ++k)
            if (g->operand(k) && g->operand(k)->kind == il::kind::kVtd) {
                EXPECT_GE(primary_register(g, k), 16);
                EXPECT_LE(primary_register(g, k), 23);
            }
}

}  // namespace
}  // namespace rzq::back
