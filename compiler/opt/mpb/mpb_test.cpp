#include <gtest/gtest.h>

#include <string>

#include "il/constants.h"
#include "il/storage_refs.h"
#include "opt/mpb/mpb_check.h"
#include "opt/mpb/mpb_il.h"
#include "opt/mpb/mpb_options.h"
#include "opt/mpb/mpb_phase.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Cnt;
using il::Gen;
using il::Oud;

class MpbTest : public testing::OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        reset_mpb_switches();
        reset_mpb_unit_facts();
        phase_mode() = 1;
    }
    static Cnt* i4(std::int32_t v) { return il::make_il_constant(il::type::kI4, 0, static_cast<std::uint32_t>(v)); }
    static Cnt* i8(std::int64_t v) {
        auto u = static_cast<std::uint64_t>(v);
        return il::make_il_constant(il::type::kI8, static_cast<std::uint32_t>(u >> 32), static_cast<std::uint32_t>(u));
    }
    Gen* mgen(Oud* b, int opcode, std::initializer_list<il::Record*> ops, il::ValueTypeCode t = il::type::kI4) {
        Gen* g = gen(b, opcode, ops, t);
        g->id = ++ids_;
        return g;
    }
    std::uint32_t ids_ = 0;
};

TEST(MpbOptions, LettersAndWords) {
    struct Case {
        const char* text;
        bool (*check)();
    } cases[] = {
        {"Pstride:32", [] { return mpb_switches().prefetch_stride == 32 && mpb_prefetch_distance() == 32; }},
        {"Pstride:", [] { return mpb_switches().prefetch_stride == 0 && mpb_prefetch_distance() == 64; }},
        {"z1f,V", [] { return mpa_switches().mpa_sysdbg_mask == 0x1f && mpb_switches().prepass; }},
        {"z1f V", [] { return mpa_switches().mpa_sysdbg_mask == 0x1f && mpb_switches().prepass; }},
        {"a1", [] { return !mpb_switches().check_only; }},
        {"a0", [] { return mpb_switches().check_only; }},
        {"PallPon", [] { return mpb_switches().prefetch_mode == 1 && mpb_switches().prefetch_on; }},
        {"Pallon", [] { return !mpb_switches().prefetch_on && mpb_switches().inner_only; }},
        {"Pxyz", [] { return mpb_switches().prefetch_mode == 0 && !mpb_switches().prefetch_on; }},
        {"q", [] {
             const MpbSwitches& s = mpb_switches();
             return s.off[2] && s.off[5] && s.off[6] && s.off[7] && !s.off[1] && s.second_o && !s.inner_only;
         }},
        {"r240", [] { return mpb_switches().r_mask == 0x240 && mpb_switches().s_switch; }},
        {"u4uzx8", [] { return mpb_switches().off[4] && mpa_switches().mpb_mask == 8; }},
        {"i12o", [] { return mpb_switches().count_i == 12 && mpb_switches().inner_only; }},
        {"a", [] { return !mpb_switches().check_only; }},
        {"u", [] { return true; }},
    };
    for (const Case& c : cases) {
        reset_mpb_switches();
        reset_mpa_switches();
        MPB_parse_options(c.text);
        EXPECT_TRUE(c.check()) << c.text;
    }
    reset_mpb_switches();
    reset_mpa_switches();
}

TEST_F(MpbTest, ConstantOperandsOfAddGoIntoTemporaries) {
    Oud* b = block();
    il::Std* r = il::new_std(il::type::kI4);
    Gen* a = mgen(b, mop::kAdd, {r, i4(5), i4(7)});
    Gen* z = mgen(b, mop::kAdd, {r, i4(0), i4(7)});
    il::Std* r8 = il::new_std(il::type::kI8);
    Gen* big = mgen(b, mop::kAdd, {r8, i8(0), i8(std::int64_t{1} << 40)}, il::type::kI8);
    MPB_check_unit(&unit_);
    ASSERT_EQ(a->operand(2)->kind, mkind::kTemp);
    Gen* move = static_cast<il::Std*>(a->operand(2))->definition();
    EXPECT_EQ(move->opcode, mop::kMove);
    EXPECT_EQ(move->operand(2), i4(5));
    EXPECT_EQ(a->operand(3), i4(7));
    EXPECT_EQ(z->operand(2), i4(0));
    EXPECT_EQ(z->operand(3), i4(7));
    EXPECT_EQ(big->operand(2), i8(0));
    EXPECT_EQ(big->operand(3)->kind, mkind::kTemp);
}

TEST_F(MpbTest, ConstantFirstOperandSwapsWithARegister) {
    Oud* b = block();
    il::Std* r = il::new_std(il::type::kI4);
    il::Std* t = il::new_std(il::type::kI4);
    Gen* a = mgen(b, mop::kMult, {r, i4(9), t});
    MPB_check_unit(&unit_);
    EXPECT_EQ(a->operand(2), t);
    EXPECT_EQ(a->operand(3), i4(9));
}

TEST_F(MpbTest, EightByteShiftCountOf64GoesIntoATemporary) {
    Oud* b = block();
    il::Std* r = il::new_std(il::type::kI8);
    il::Std* x = il::new_std(il::type::kI8);
    Gen* s64 = mgen(b, mop::kSll, {r, x, i4(64)}, il::type::kI8);
    Gen* s63 = mgen(b, mop::kSll, {r, x, i4(63)}, il::type::kI8);
    MPB_check_unit(&unit_);
    EXPECT_EQ(s64->operand(3)->kind, mkind::kTemp);
    EXPECT_EQ(s64->operand(2), x);
    EXPECT_EQ(s63->operand(3), i4(63));
}

TEST_F(MpbTest, MalformedLoadsAndStoresAreReported) {
    Oud* b = block();
    il::Var* v = var("v");
    il::Lgs* m = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, v, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    il::Std* t = il::new_std(il::type::kI4);
    mgen(b, mop::kStore, {m, t}, il::type::kC8);
    mgen(b, mop::kLoad, {t, nullptr}, il::type::kC8);
    ::testing::internal::CaptureStdout();
    MPB_check_unit(&unit_);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              " Illegal Store type-1 ( gen => 1 )\n"
              " Illegal Load Instruction( gen => 2 )\n"
              " Illegal Load gen-type ( gen => 2 )\n");
}

TEST_F(MpbTest, ConstantIndexFoldsIntoTheScaledDisplacement) {
    Oud* b = block();
    il::Var* v = var("v");
    il::Std* t = il::new_std(il::type::kI4);
    il::Std* r = il::new_std(il::type::kI4);
    Gen* move = mgen(b, mop::kMove, {t, i4(3)});
    il::Lgs* m = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, v, 2, t, nullptr, nullptr, nullptr, nullptr);
    mgen(b, mop::kLoad, {r, m});
    MPB_check_unit(&unit_);
    EXPECT_EQ(m->displacement, 12);
    EXPECT_EQ(m->first, nullptr);
    EXPECT_EQ(move->opcode, mop::kCont);
}

TEST_F(MpbTest, IndexFoldIsOffWithC) {
    MPB_parse_options("C");
    Oud* b = block();
    il::Var* v = var("v");
    il::Std* t = il::new_std(il::type::kI4);
    mgen(b, mop::kMove, {t, i4(3)});
    il::Lgs* m = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, v, 2, t, nullptr, nullptr, nullptr, nullptr);
    mgen(b, mop::kLoad, {il::new_std(il::type::kI4), m});
    MPB_check_unit(&unit_);
    EXPECT_EQ(m->displacement, 0);
    EXPECT_EQ(m->first, t);
}

class AddressConstantFold : public MpbTest {
protected:
    void SetUp() override {
        MpbTest::SetUp();
        b_ = block();
        base_ = var("area");
        base_->area_kind = il::area_kind::kStatic;
        base_->offset = 0;
        v_ = var("v");
        v_->area_kind = il::area_kind::kStatic;
        v_->offset = 16;
        adc_ = il::make_adc(il::type::kP4, 4, v_);
        t_ = il::new_std(il::type::kP4);
        move_ = mgen(b_, mop::kMove, {t_, adc_}, il::type::kP4);
    }
    // [t + d] of the area's base.
    il::Lgs* through_t(std::int32_t d, std::uint8_t mode = 0) {
        il::Lgs* m = il::make_lgs(il::kind::kBxd, il::type::kI4, d, base_, 0, nullptr, t_, nullptr, nullptr, nullptr);
        m->mode = mode;
        return m;
    }
    Oud* b_ = nullptr;
    il::Var *base_ = nullptr, *v_ = nullptr;
    il::Adc* adc_ = nullptr;
    il::Std* t_ = nullptr;
    Gen* move_ = nullptr;
};

// A load or store through the temporary becomes absolute; the cases where
// the reference keeps its form.
TEST_F(AddressConstantFold, ReferenceThroughTheTemporaryBecomesAbsolute) {
    struct Case {
        const char* name;
        int area;             // the base's area kind
        std::uint8_t mode;    // the reference's mode
        bool second_use;      // t read once more
        bool store;
        bool folds;
    } cases[] = {
        {"load", il::area_kind::kStatic, 0, false, false, true},
        {"store", il::area_kind::kStatic, 0, false, true, true},
        {"scaled mode", il::area_kind::kStatic, 0x04, false, false, false},
        {"frame area", il::area_kind::kAuto, 0, false, false, false},
        {"used twice", il::area_kind::kStatic, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit_.first_block = unit_.last_block = nullptr;
        SetUp();
        base_->area_kind = static_cast<std::uint8_t>(c.area);
        v_->area_kind = static_cast<std::uint8_t>(c.area);
        il::Lgs* m = through_t(8, c.mode);
        il::Std* r = il::new_std(il::type::kI4);
        if (c.store)
            mgen(b_, mop::kStore, {m, i4(1)});
        else
            mgen(b_, mop::kLoad, {r, m});
        if (c.second_use) mgen(b_, mop::kPush, {t_});
        MPB_check_unit(&unit_);
        if (c.folds) {
            EXPECT_EQ(m->kind, il::kind::kAxd);
            EXPECT_EQ(m->displacement, 4 + 16 + 8);
            EXPECT_EQ(m->second, nullptr);
            EXPECT_EQ(move_->opcode, mop::kCont);
        } else {
            EXPECT_EQ(m->kind, il::kind::kBxd);
            EXPECT_EQ(m->displacement, 8);
            EXPECT_EQ(m->second, t_);
            EXPECT_EQ(move_->opcode, mop::kMove);
        }
    }
}

// The address of [t + 12] is the address constant moved 12 further; its
// one reader, a push, takes the constant itself.
TEST_F(AddressConstantFold, AddressThroughTheTemporaryGoesIntoThePush) {
    il::Std* r = il::new_std(il::type::kP4);
    Gen* addr = mgen(b_, mop::kAddr, {r, through_t(12)}, il::type::kP4);
    Gen* push = mgen(b_, mop::kPush, {r});
    MPB_check_unit(&unit_);
    EXPECT_EQ(adc_->displacement, 16);
    EXPECT_EQ(addr->opcode, mop::kCont);
    EXPECT_EQ(move_->opcode, mop::kCont);
    EXPECT_EQ(push->operand(1), adc_);
}

// A register result is written by the move itself.
TEST_F(AddressConstantFold, AddressIntoARegisterIsWrittenByTheMove) {
    il::Prg* p = il::new_prg(il::type::kP4, &unit_);
    Gen* addr = mgen(b_, mop::kAddr, {p, through_t(12)}, il::type::kP4);
    mgen(b_, mop::kPush, {p});
    MPB_check_unit(&unit_);
    EXPECT_EQ(addr->opcode, mop::kCont);
    EXPECT_EQ(move_->opcode, mop::kMove);
    EXPECT_EQ(move_->operand(1), p);
    EXPECT_EQ(adc_->displacement, 16);
}

TEST_F(MpbTest, UnitWithoutCallsClearsItsFrameWord) {
    block();
    MPB_check_unit(&unit_);
    EXPECT_FALSE(mpb_unit_facts(&unit_).has_calls);
    EXPECT_EQ(mpb_unit_facts(&unit_).frame_word, 0u);
}

TEST(MpbAttributes, RowsOfTheTable) {
    EXPECT_EQ(mpb_attribute(mop::kLoad, mpb_col::kCheck), 3);
    EXPECT_EQ(mpb_attribute(mop::kStore, mpb_col::kFold), 15);
    EXPECT_EQ(mpb_attribute(675, mpb_col::kFold), 13);
    EXPECT_EQ(mpb_attribute(660, mpb_col::kFold), 0);
    EXPECT_EQ(mpb_attribute(mop::kSub, mpb_col::kFold), 2);
    EXPECT_EQ(mpb_opcode_attributes[mop::kUmin - 512][6], 14);
    EXPECT_TRUE(mpb_passes_over(300));
    EXPECT_TRUE(mpb_passes_over(800));
    EXPECT_FALSE(mpb_passes_over(mop::kAdd));
}

}  // namespace
}  // namespace rzq::opt

namespace rzq::opt {
namespace {

class ReturnDuplicationTest : public MpbTest {
protected:
    void SetUp() override {
        MpbTest::SetUp();
        b_ = block();
        t_ = block();
        t_->flags |= 0x40;
        root_.kind = il::kind::kScr;
        root_.first_member = b_;
        b_->next_in_region = t_;
        unit_.region_root = &root_;
        current_pud() = &unit_;
    }
    void TearDown() override {
        mpb_final_check() = false;
        unit_.region_root = nullptr;
        MpbTest::TearDown();
    }
    il::Oud* b_ = nullptr;
    il::Oud* t_ = nullptr;
    il::Scr root_{};
};

TEST_F(ReturnDuplicationTest, GotoToAReturnBlockBecomesAReturn) {
    il::Prg* r = il::new_prg(il::type::kI4, &unit_);
    r->coordinate_id = 3;
    Gen* g = mgen(b_, mop::kGoto, {t_});
    MP_add_edge(b_, t_);
    mgen(t_, mop::kReturn, {r});
    mpb_final_check() = true;
    MPB_check_unit(&unit_);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, mop::kReturn, 177}));
    EXPECT_NE(static_cast<Gen*>(b_->begin->link), g);
    EXPECT_EQ(static_cast<Gen*>(b_->begin->link)->operand(1), r);
    EXPECT_EQ(t_->predecessor_count, 0);
}

TEST_F(ReturnDuplicationTest, KeptWithoutTheFinalCheckForPairsAndUnderX8) {
    il::Ctd* pair = il::new_ctd(il::type::kI8, il::new_std(il::type::kI4), il::new_std(il::type::kI4));
    mgen(b_, mop::kGoto, {t_});
    MP_add_edge(b_, t_);
    Gen* ret = mgen(t_, mop::kReturn, {il::new_prg(il::type::kI4, &unit_)});
    static_cast<il::Prg*>(ret->operand(1))->coordinate_id = 2;
    MPB_check_unit(&unit_);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, mop::kGoto, 177}));
    mpb_final_check() = true;
    MPB_parse_options("x8");
    MPB_check_unit(&unit_);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, mop::kGoto, 177}));
    mpa_switches().mpb_mask = 0;
    ret->operand(1) = pair;
    MPB_check_unit(&unit_);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, mop::kGoto, 177}));
}

// A block of the outermost region that falls through into a return block
// gets the return itself; the return block, now unreached, keeps no return.
TEST_F(ReturnDuplicationTest, FallThroughIntoAReturnBlockBecomesAReturn) {
    il::Std* v = il::new_std(il::type::kI4);
    b_->region = &root_;
    mgen(b_, mop::kMove, {v, i4(3)});
    MP_add_edge(b_, t_);
    Gen* ret = mgen(t_, mop::kReturn, {v});
    mpb_final_check() = true;
    MPB_check_unit(&unit_);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{176, mop::kMove, mop::kReturn, 177}));
    EXPECT_EQ(static_cast<Gen*>(b_->begin->link->link)->operand(1), v);
    EXPECT_EQ(t_->predecessor_count, 0);
    EXPECT_EQ(ret->opcode, mop::kCont);
    EXPECT_EQ(root_.first_member, b_);
    EXPECT_EQ(b_->next_in_region, nullptr);
}

// Kept: a block inside a loop, a return without a value, a block that is
// not followed by its successor.
TEST_F(ReturnDuplicationTest, FallThroughKeptOutsideItsCases) {
    struct Case {
        const char* name;
        int level;
        bool value;
        bool successor_follows;
    } cases[] = {
        {"loop", 1, true, true},
        {"no value", 0, false, true},
        {"successor elsewhere", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit_.first_block = unit_.last_block = nullptr;
        ReturnDuplicationTest::SetUp();
        il::Oud* other = c.successor_follows ? t_ : block();
        if (!c.successor_follows) other->flags |= 0x40;
        il::Scr loop{};
        loop.kind = il::kind::kScr;
        loop.level = static_cast<std::uint16_t>(c.level);
        b_->region = c.level ? &loop : &root_;
        il::Std* v = il::new_std(il::type::kI4);
        mgen(b_, mop::kMove, {v, i4(3)});
        MP_add_edge(b_, other);
        Gen* ret = mgen(other, mop::kReturn, {c.value ? v : nullptr});
        mpb_final_check() = true;
        MPB_check_unit(&unit_);
        EXPECT_EQ(opcodes(b_), (std::vector<int>{176, mop::kMove, 177}));
        EXPECT_EQ(ret->opcode, mop::kReturn);
        mpb_final_check() = false;
    }
}

}  // namespace
}  // namespace rzq::opt
