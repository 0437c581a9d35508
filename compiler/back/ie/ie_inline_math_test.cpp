// Inline x87 forms of math-library calls: the operations, the rounding of
// REAL(4) results through memory, and the COMPLEX division by a constant.
#include <gtest/gtest.h>

#include "back/ie/ie.h"
#include "back/ie/ie_conversion.h"
#include "back/ie/ie_test_support.h"
#include "back/constant_slots.h"

namespace rzq::back::ie {
namespace {

using namespace il::type;
using testing::IeTest;

constexpr int kCallpeIl = 96;

class IeInlineMathTest : public IeTest {
protected:
    void prepare() {
        back::begin_constant_slots(0);
        options_.mathlib = 1;
        unit_.frame_offset = 0;
        prepare_phase_with_unit();
        b_ = block();
    }
    il::Aad* args(std::initializer_list<Record*> values) { return argument_list(values, false); }
    std::string call(std::uint32_t code, ValueTypeCode t, Record* result, std::initializer_list<Record*> values) {
        expand(b_, gen(b_, kCallpeIl, t, result, IE_Helper(code), args(values)));
        return chain_listing(b_);
    }

    // The blocks of a chain, one listing each.
    static std::vector<std::string> block_listings(const il::Oud* first) {
        std::vector<std::string> out;
        for (const il::Oud* b = first; b; b = static_cast<const il::Oud*>(b->link)) out.push_back(listing(b));
        return out;
    }

    // The constant of the first load from the constant area in the block.
    static const Cnt* loaded_constant(const il::Oud* b) {
        for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            if (g->opcode == mop::kLoad && g->operand(2)->link && g->operand(2)->link->kind == il::kind::kCnt)
                return static_cast<const Cnt*>(g->operand(2)->link);
            if (g == b->end) break;
        }
        return nullptr;
    }
    Oud* b_ = nullptr;
};

TEST_F(IeInlineMathTest, SineIsInlineOnlyUpToAQuarterPi) {
    // |x| <= pi/4: FSIN; beyond, and NaN (the unordered branch), the entry.
    prepare();
    EXPECT_EQ(call(73, kR8, IE_CreateTemp(kR8), {variable(kR8, 2, -40)}),
              "sid -\nload r8 std,bxd(-40)\nmove r8 prg,std\nabs r8 std,prg\nload r8 std,axd(0)\n"
              "fcmpi r8 prg,std,std\nfbugtcc i4 oud,prg\nefu\n"
              "sid -\nsin r8 prg,prg\ngoto oud\nefu\n"
              "sid -\nstore r8 bxd(-8),prg\naddr u4 std,bxd(-8)\npush u4 std\ncall r8 std,ind,aad\n"
              "move r8 std,std\nadd u4 var,var,#4\nmove r8 prg,std\nefu\n"
              "sid -\nmove r8 std,prg\nefu\n");
    const il::Oud* test = b_;
    auto* direct = static_cast<const il::Oud*>(test->link);
    auto* far = static_cast<const il::Oud*>(direct->link);
    auto* done = static_cast<const il::Oud*>(far->link);
    // The branch leads to the call, the goto past it.
    auto gen_before_end = [](const il::Oud* b) {
        Gen* last = nullptr;
        for (Record* r = b->begin; r && r != b->end; r = r->link) last = static_cast<Gen*>(r);
        return last;
    };
    EXPECT_EQ(gen_before_end(test)->operand(1), far);
    EXPECT_EQ(gen_before_end(direct)->operand(1), done);
    EXPECT_EQ(called_entries(b_), "73 ");
    // The bound is the largest REAL(8) at most pi/4.
    ASSERT_NE(loaded_constant(test), nullptr);
    EXPECT_EQ(loaded_constant(test)->word_pair(), 0x3FE921FB54442D18ull);
}

TEST_F(IeInlineMathTest, CircularFunctionsCallTheirEntryBeyondAQuarterPi) {
    struct Case {
        std::uint32_t code;
        ValueTypeCode type;
        const char* direct;  // the start of the inline block
        const char* entries;
    } cases[] = {
        {72, kR4, "sid -\nsin r8 std,prg\nstore r4 bxd(-4),std\nload r4 prg,bxd(-4)\n", "72 "},
        {73, kR8, "sid -\nsin r8 prg,prg\n", "73 "},
        {78, kR4, "sid -\ncos r8 std,prg\nstore r4 bxd(-4),std\nload r4 prg,bxd(-4)\n", "78 "},
        {79, kR8, "sid -\ncos r8 prg,prg\n", "79 "},
        {84, kR4, "sid -\ntan r4 ctd,prg\nstore r4 bxd(-4),std\nload r4 prg,bxd(-4)\n", "84 "},
        {85, kR8, "sid -\ntan r8 ctd,prg\n", "85 "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        prepare();
        call(k.code, k.type, IE_CreateTemp(k.type), {IE_CreateTemp(k.type)});
        std::vector<std::string> blocks = block_listings(b_);
        ASSERT_EQ(blocks.size(), 4u);
        EXPECT_NE(blocks[0].find("abs"), std::string::npos) << blocks[0];
        EXPECT_NE(blocks[0].find("fbugtcc"), std::string::npos) << blocks[0];
        EXPECT_EQ(blocks[1].rfind(k.direct, 0), 0u) << blocks[1];
        EXPECT_NE(blocks[2].find("call"), std::string::npos) << blocks[2];
        EXPECT_EQ(called_entries(b_), k.entries);
        const Cnt* bound = loaded_constant(b_);
        ASSERT_NE(bound, nullptr);
        if (k.type == kR4) EXPECT_EQ(bound->word(0), 0x3F490FDAu);
        else EXPECT_EQ(bound->word_pair(), 0x3FE921FB54442D18ull);
    }
    // REAL(4) results reach memory rounded: a result in memory is stored.
    prepare();
    std::string text = call(78, kR4, variable(kR4, 2, -40), {IE_CreateTemp(kR4)});
    EXPECT_NE(text.find("sid -\nstore r4 bxd(-40),prg\nefu\n"), std::string::npos) << text;
}

TEST_F(IeInlineMathTest, SineCosinePairIsInlineOnlyUpToAQuarterPi) {
    prepare();
    Ctd* result = IE_CreateCTD(kR8, IE_CreateTemp(kR8), IE_CreateTemp(kR8));
    call(296, kR8, result, {IE_CreateTemp(kR8)});
    std::vector<std::string> blocks = block_listings(b_);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_NE(blocks[0].find("fbugtcc"), std::string::npos) << blocks[0];
    EXPECT_EQ(blocks[1], "sid -\nsincos r8 ctd,prg,-\nmove r8 prg,std\nmove r8 prg,std\ngoto oud\nefu\n");
    // Beyond: the sine entry and the cosine entry, each of the one argument.
    EXPECT_EQ(called_entries(b_), "73 79 ");
    EXPECT_EQ(blocks[3], "sid -\nmove r8 std,prg\nmove r8 std,prg\nefu\n");
    prepare();
    call(295, kR4, IE_CreateCTD(kR4, IE_CreateTemp(kR4), IE_CreateTemp(kR4)), {IE_CreateTemp(kR4)});
    EXPECT_EQ(called_entries(b_), "72 78 ");
}

TEST_F(IeInlineMathTest, ExpReducesByTheSplitLn2) {
    // Up to the bound the inline block; beyond it (and NaN) the entry.
    // REAL(4): n = round(x log2 e), 2^n (f2xm1(x log2 e - n) + 1).
    prepare();
    call(111, kR4, IE_CreateTemp(kR4), {IE_CreateTemp(kR4)});
    std::vector<std::string> blocks = block_listings(b_);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[1], "sid -\nmove r4 std,#r\nmult r4 std,std,prg\nmove r4 std,std\nround r4 std,std\n"
                         "sub r4 std,std,std\nf2xm1 r4 std,std\nmove r4 std,#r\nadd r4 std,std,std\n"
                         "scale r8 std,std,std\nstore r4 bxd(-4),std\nload r4 prg,bxd(-4)\ngoto oud\nefu\n");
    EXPECT_EQ(called_entries(b_), "111 ");
    ASSERT_NE(loaded_constant(b_), nullptr);
    EXPECT_EQ(loaded_constant(b_)->word(0), 0x42B00000u);  // 88.0
    // REAL(8): r = (x - n ln2_head) - n ln2_tail, 2^n (f2xm1(r log2 e) + 1).
    prepare();
    call(112, kR8, IE_CreateTemp(kR8), {IE_CreateTemp(kR8)});
    blocks = block_listings(b_);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[1], "sid -\nmove r8 std,#r\nmult r8 std,std,prg\nmove r8 std,std\nround r8 std,std\n"
                         "load r8 std,axd(0)\nmult r8 std,std,std\nsub r8 std,prg,std\n"
                         "load r8 std,axd(0)\nmult r8 std,std,std\nsub r8 std,std,std\n"
                         "move r8 std,#r\nmult r8 std,std,std\n"
                         "f2xm1 r8 std,std\nmove r8 std,#r\nadd r8 std,std,std\nscale r8 prg,std,std\ngoto oud\nefu\n");
    EXPECT_EQ(called_entries(b_), "112 ");
    ASSERT_NE(loaded_constant(b_), nullptr);
    EXPECT_EQ(loaded_constant(b_)->word_pair(), 0x4086200000000000ull);  // 708.0
    // The first constant of the inline block is log2(e); the head of ln 2
    // has its low 25 bits clear, so that its product with n is exact.
    const auto* direct = static_cast<const il::Oud*>(b_->link);
    auto* first = static_cast<Gen*>(direct->begin->link);
    EXPECT_EQ(first->operand(2), il::log2_e_constant(kR8));
    std::vector<std::uint64_t> loaded;
    for (Record* r = direct->begin->link; r && r != direct->end; r = r->link) {
        auto* gen = static_cast<Gen*>(r);
        if (gen->opcode != mop::kLoad) continue;
        const Record* c = gen->operand(2)->link;
        ASSERT_EQ(c->kind, il::kind::kCnt);
        loaded.push_back(static_cast<const Cnt*>(c)->word_pair());
    }
    EXPECT_EQ(loaded, (std::vector<std::uint64_t>{0x3FE62E42FE000000ull, 0x3E1F473DE6AF278Full}));
    // With the fstore word: computed apart, stored and reloaded.
    IE_parse_x_word("fstore");
    prepare();
    std::string text = call(112, kR8, IE_CreateTemp(kR8), {IE_CreateTemp(kR8)});
    EXPECT_NE(text.find("scale r8 std,std,std\nstore r8 bxd(-8),std\nload r8 prg,bxd(-8)\n"), std::string::npos) << text;
}

TEST_F(IeInlineMathTest, LogarithmsAndArcTangents) {
    struct Case {
        std::uint32_t code;
        ValueTypeCode type;
        const char* expected;
    } cases[] = {
        {125, kR8, "move r8 std,#r\nyl2x r8 std,std,std\n"},
        {124, kR4, "move r4 std,#r\nyl2x r4 std,std,std\nstore r4 bxd(-4),std\nload r4 std,bxd(-4)\n"},
        // The arc tangent is computed apart and moved.
        {97, kR8, "move r8 std,#r\natan r8 std,std,std\nmove r8 std,std\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        prepare();
        EXPECT_EQ(call(k.code, k.type, IE_CreateTemp(k.type), {IE_CreateTemp(k.type)}),
                  std::string("sid -\n") + k.expected + "efu\n");
    }
    // ATAN2: the first argument over the second.
    prepare();
    Record* y = IE_CreateTemp(kR8);
    Record* x = IE_CreateTemp(kR8);
    call(100, kR8, IE_CreateTemp(kR8), {y, x});
    auto* atan = static_cast<Gen*>(b_->begin->link);
    EXPECT_EQ(atan->operand(2), y);
    EXPECT_EQ(atan->operand(3), x);
}

TEST_F(IeInlineMathTest, ComplexExponential) {
    // The sine and cosine of the imaginary part as the pair's (FSINCOS up
    // to pi/4, the entries beyond), then EXP of the real part times each.
    prepare();
    Ctd* z = IE_CreateCTD(kC16, IE_CreateTemp(kR8), IE_CreateTemp(kR8));
    Ctd* result = IE_CreateCTD(kC16, IE_CreateTemp(kR8), IE_CreateTemp(kR8));
    call(115, kC16, result, {z});
    std::vector<std::string> blocks = block_listings(b_);
    // EXP of the real part: inline up to its bound, the entry beyond.
    ASSERT_EQ(blocks.size(), 7u);
    EXPECT_NE(blocks[0].find("fbugtcc"), std::string::npos) << blocks[0];
    EXPECT_EQ(blocks[1].rfind("sid -\nsincos r8 ctd,prg,-\n", 0), 0u) << blocks[1];
    EXPECT_NE(blocks[3].find("fbugtcc"), std::string::npos) << blocks[3];
    EXPECT_NE(blocks[4].find("f2xm1"), std::string::npos) << blocks[4];
    EXPECT_EQ(called_entries(b_), "73 79 112 ");
    EXPECT_NE(blocks[6].find("mult r8 std,prg,prg\nmult r8 std,prg,prg\n"), std::string::npos) << blocks[6];
    // The real part is e cos y, the imaginary part e sin y: the products
    // read the cosine and the sine the far block's calls deliver.
    std::vector<Gen*> mults;
    const il::Oud* done = b_;
    for (int i = 0; i < 6; ++i) done = static_cast<const il::Oud*>(done->link);
    for (Record* r = done->begin; r && r != done->end; r = r->link)
        if (static_cast<Gen*>(r)->opcode == mop::kMult) mults.push_back(static_cast<Gen*>(r));
    ASSERT_GE(mults.size(), 2u);
    Gen* real = mults[mults.size() - 2];
    Gen* imaginary = mults.back();
    EXPECT_EQ(real->operand(1), result->first);
    EXPECT_EQ(imaginary->operand(1), result->second);
    std::vector<Record*> delivered;  // the far block's moves into the sine, then the cosine
    const il::Oud* far = static_cast<const il::Oud*>(b_->link->link);
    for (Record* r = far->begin; r && r != far->end; r = r->link)
        if (static_cast<Gen*>(r)->opcode == mop::kMove && is_kind(static_cast<Gen*>(r)->operand(1), il::kind::kPrg))
            delivered.push_back(static_cast<Gen*>(r)->operand(1));
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(real->operand(3), delivered[1]);
    EXPECT_EQ(imaginary->operand(3), delivered[0]);
    // COMPLEX(4): computed in REAL(8) (the REAL(8) entries), the parts converted.
    prepare();
    Ctd* single = IE_CreateCTD(kC8, IE_CreateTemp(kR4), IE_CreateTemp(kR4));
    std::string text = call(114, kC8, single, {IE_CreateCTD(kC8, IE_CreateTemp(kR4), IE_CreateTemp(kR4))});
    EXPECT_EQ(called_entries(b_), "73 79 112 ");
    EXPECT_NE(text.find("mult r8 std,prg,prg\nmult r8 std,prg,prg\nconv r8 std,std,"), std::string::npos) << text;
}

TEST_F(IeInlineMathTest, ComplexDivisionByAConstant) {
    prepare();
    float re = 0, im = 2;
    Cnt* divisor = il::make_c8_constant(&re, &im);
    Ctd* a = IE_CreateCTD(kC8, IE_CreateTemp(kR4), IE_CreateTemp(kR4));
    Ctd* result = IE_CreateCTD(kC8, IE_CreateTemp(kR4), IE_CreateTemp(kR4));
    // |C| < |D|: r = 0, den = 2; re = (A*r + B) / den, im = (B*r - A) / den.
    EXPECT_EQ(call(323, kC8, result, {a, divisor}),
              "sid -\nload r4 std,axd(0)\nload r4 std,axd(0)\nmult r4 std,std,std\nadd r4 std,std,std\n"
              "mult r4 std,std,std\nsub r4 std,std,std\ndiv r4 std,std,std\ndiv r4 std,std,std\nefu\n");
    // The folded den is 2.
    auto* den = static_cast<Gen*>(b_->begin->link->link);
    const Record* c = den->operand(2)->link;
    ASSERT_EQ(c->kind, il::kind::kCnt);
    float two = 2;
    EXPECT_EQ(static_cast<const Cnt*>(c)->word(0), il::make_r4_constant(&two)->word(0));
}

TEST_F(IeInlineMathTest, ComplexDivisionThatCannotFoldStaysACall) {
    prepare();
    // |C| >= |D|: r = 1 and den = C + D overflows.
    float re = 3e38f, im = 3e38f;
    Cnt* divisor = il::make_c8_constant(&re, &im);
    back::allocate_constant_slot(divisor);
    Ctd* a = IE_CreateCTD(kC8, IE_CreateTemp(kR4), IE_CreateTemp(kR4));
    Ctd* result = IE_CreateCTD(kC8, IE_CreateTemp(kR4), IE_CreateTemp(kR4));
    call(323, kC8, result, {a, divisor});
    std::string text = listing(b_);
    EXPECT_NE(text.find("call"), std::string::npos) << text;
    // Division by zero while folding.
    prepare();
    re = im = 0;
    Cnt* zero = il::make_c8_constant(&re, &im);
    back::allocate_constant_slot(zero);
    call(323, kC8, IE_CreateCTD(kC8, IE_CreateTemp(kR4), IE_CreateTemp(kR4)), {a, zero});
    EXPECT_NE(listing(b_).find("call"), std::string::npos);
    // A dividend in memory declines too.
    prepare();
    back::allocate_constant_slot(divisor);
    call(323, kC8, IE_CreateCTD(kC8, IE_CreateTemp(kR4), IE_CreateTemp(kR4)), {variable(kC8, 2, -8), divisor});
    EXPECT_NE(listing(b_).find("call"), std::string::npos);
}

TEST_F(IeInlineMathTest, WithoutMathlibACall) {
    prepare();
    ie_settings().mathlib = false;
    EXPECT_NE(call(72, kR4, IE_CreateTemp(kR4), {IE_CreateTemp(kR4)}).find("call"), std::string::npos);
}

}  // namespace
}  // namespace rzq::back::ie
