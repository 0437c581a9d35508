#include "front/const/constant_nodes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "front/const/literals.h"
#include "il/backend_env.h"
#include "il/memory_pool.h"

namespace rzq::front {
namespace {

// A value in make_constant's layout.
struct Value {
    unsigned char bytes[40] = {};
    static Value words(std::vector<std::uint32_t> w) {
        Value v;
        std::memcpy(v.bytes, w.data(), 4 * w.size());
        return v;
    }
    static Value text(const char* t) {
        Value v;
        auto n = static_cast<std::uint32_t>(std::strlen(t));
        std::memcpy(v.bytes, &n, 4);
        std::memcpy(v.bytes + 4, t, n);
        return v;
    }
};

class ConstantNodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver::create_context(&context_, areas_, 16, "qcx");
        context_.message_directory = RZQ_MSG_DIR;
        context_.current_options = &block_;
        context_.compile_unit = &cud_;
        cud_.kind = il::kind::kCud;
        start_unit_constants(&cud_);
    }
    // The context goes with the fixture: later tests must not reach it.
    void TearDown() override {
        if (::rzq::driver::g_context == &context_) ::rzq::driver::g_context = nullptr;
    }
    Cnt* make(int type, int marked, const Value& v) { return make_constant(type, marked, v.bytes); }
    static int count(const Cnt* head) {
        int n = 0;
        for (; head; head = static_cast<const Cnt*>(head->link)) ++n;
        return n;
    }

    driver::CompilerContext context_{};
    driver::WorkArea areas_[driver::kWorkAreaCount]{};
    driver::OptionBlock block_{};
    il::Cud cud_{};
};

struct IdentityCase {
    const char* name;
    int type_a;
    int mark_a;
    Value a;
    int type_b;
    int mark_b;
    Value b;
    bool same;
};

const std::uint32_t kR8OneHigh = 0x3FF00000u;

const IdentityCase kIdentityCases[] = {
    {"i4_equal", kInteger4, 0, Value::words({5}), kInteger4, 0, Value::words({5}), true},
    {"i4_mark_ignored", kInteger4, 0, Value::words({5}), kInteger4, 1, Value::words({5}), true},
    {"i4_vs_u4", kInteger4, 0, Value::words({5}), kUnsigned4, 0, Value::words({5}), false},
    {"i8_high_word", kInteger8, 0, Value::words({1, 0}), kInteger8, 0, Value::words({1, 1}), false},
    {"i8_equal", kInteger8, 0, Value::words({1, 2}), kInteger8, 0, Value::words({1, 2}), true},
    {"r4_negative_zero", kReal4, 0, Value::words({0x80000000u}), kReal4, 0, Value::words({0}), false},
    {"r8_negative_zero", kReal8, 0, Value::words({0, 0x80000000u}), kReal8, 0, Value::words({0, 0}), false},
    {"r16_negative_zero", kReal16, 0, Value::words({0, 0, 0, 0x80000000u}), kReal16, 0,
     Value::words({0, 0, 0, 0}), false},
    {"r8_sign_only_high_not_zero", kReal8, 0, Value::words({1, 0x80000000u}), kReal8, 0,
     Value::words({1, 0}), false},
    {"r8_marks_differ", kReal8, 0, Value::words({0, kR8OneHigh}), kReal8, 1,
     Value::words({0, kR8OneHigh}), false},
    {"r8_same_mark", kReal8, 1, Value::words({0, kR8OneHigh}), kReal8, 1,
     Value::words({0, kR8OneHigh}), true},
    {"r4_vs_i4_bits", kReal4, 0, Value::words({7}), kInteger4, 0, Value::words({7}), false},
    {"c4_swapped_parts", kComplex4, 0, Value::words({1, 2}), kComplex4, 0, Value::words({2, 1}), false},
    {"c4_negative_zero_part", kComplex4, 0, Value::words({0x80000000u, 3}), kComplex4, 0,
     Value::words({0, 3}), false},
    {"c8_marks_differ", kComplex8, 0, Value::words({1, 2, 3, 4}), kComplex8, 1,
     Value::words({1, 2, 3, 4}), false},
    {"c16_equal", kComplex16, 0, Value::words({1, 2, 3, 4, 5, 6, 7, 8}), kComplex16, 0,
     Value::words({1, 2, 3, 4, 5, 6, 7, 8}), true},
    {"char_equal", kCharacter, 0, Value::text("HELLO"), kCharacter, 0, Value::text("HELLO"), true},
    {"char_prefix", kCharacter, 0, Value::text("AB"), kCharacter, 0, Value::text("ABC"), false},
    {"char_empty", kCharacter, 0, Value::text(""), kCharacter, 0, Value::text(""), true},
    {"l4_equal", kLogical4, 0, Value::words({1}), kLogical4, 0, Value::words({1}), true},
    {"l4_vs_l1", kLogical4, 0, Value::words({1}), kLogical1, 0, Value::words({1}), false},
    {"national_never_shared", kNational, 0, Value::text("AB"), kNational, 0, Value::text("AB"), false},
    {"hex_never_shared", kHexadecimal, 0, Value::text("\x0f"), kHexadecimal, 0, Value::text("\x0f"), false},
};

class ConstantIdentityTest : public ConstantNodesTest,
                             public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(ConstantIdentityTest, OneNodePerValueAndType) {
    const IdentityCase& c = GetParam();
    Cnt* a = make(c.type_a, c.mark_a, c.a);
    Cnt* b = make(c.type_b, c.mark_b, c.b);
    EXPECT_EQ(a == b, c.same);
    EXPECT_EQ(a->kind, il::kind::kCnt);
    EXPECT_EQ(a->type, c.type_a);
    EXPECT_EQ(b->type, c.type_b);
    // A repeated request finds the node it made.
    if (c.type_a != kNational && c.type_a != kHexadecimal) {
        EXPECT_EQ(make(c.type_a, c.mark_a, c.a), a);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConstantIdentityTest, ::testing::ValuesIn(kIdentityCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConstantNodesTest, NodesStandOnTheirTypeLists) {
    make(kInteger4, 0, Value::words({1}));
    make(kInteger4, 0, Value::words({2}));
    make(kInteger4, 0, Value::words({1}));
    Cnt* c = make(kComplex4, 0, Value::words({1, 2}));
    make(kCharacter, 0, Value::text("X"));
    make(kNational, 0, Value::text("X"));
    EXPECT_EQ(count(cud_.constant_lists[il::cnt_list::kI4]), 2);
    EXPECT_EQ(cud_.constant_lists[il::cnt_list::kC8], c);
    EXPECT_EQ(c->link, nullptr);  // the parts stand on no list
    EXPECT_EQ(count(cud_.constant_lists[il::cnt_list::kR4]), 0);
    EXPECT_EQ(count(cud_.constant_lists[il::cnt_list::kChar]), 1);
    EXPECT_EQ(count(cud_.constant_lists[il::cnt_list::kNchar]), 0);
}

TEST_F(ConstantNodesTest, NewestNodeFirstOnList) {
    Cnt* a = make(kReal4, 0, Value::words({0x3F800000u}));
    Cnt* b = make(kReal4, 0, Value::words({0x40000000u}));
    EXPECT_EQ(cud_.constant_lists[il::cnt_list::kR4], b);
    EXPECT_EQ(b->link, a);
}

TEST_F(ConstantNodesTest, LogicalListsAscending) {
    for (std::uint32_t v : {5u, 0u, 1u, 5u, 3u}) make(kLogical4, 0, Value::words({v}));
    std::vector<std::uint32_t> seen;
    for (const Cnt* n = cud_.constant_lists[il::cnt_list::kL4]; n; n = static_cast<const Cnt*>(n->link))
        seen.push_back(n->word(0));
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{0, 1, 3, 5}));
}

TEST_F(ConstantNodesTest, Logical8OrderedByHighWordFirst) {
    make(kLogical8, 0, Value::words({0, 1}));
    make(kLogical8, 0, Value::words({7, 0}));
    make(kLogical8, 0, Value::words({0, 0}));
    std::vector<std::uint64_t> seen;
    for (const Cnt* n = cud_.constant_lists[il::cnt_list::kL8]; n; n = static_cast<const Cnt*>(n->link))
        seen.push_back(n->word_pair());
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{0, 7, std::uint64_t{1} << 32}));
}

TEST_F(ConstantNodesTest, ComplexNodeParts) {
    Cnt* c = make(kComplex8, 1, Value::words({0, 0x3FF00000u, 0, 0x40000000u}));
    ASSERT_NE(c->parts, nullptr);
    const Cnt* re = c->real_part();
    const Cnt* im = c->imaginary_part();
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(re->type, kReal8);
    EXPECT_EQ(im->type, kReal8);
    EXPECT_EQ(re->flags, fe_cnt_flag::kRealPart | fe_cnt_flag::kMarked);
    EXPECT_EQ(im->flags, fe_cnt_flag::kImaginaryPart | fe_cnt_flag::kMarked);
    EXPECT_EQ(re->alignment, 8);
    EXPECT_EQ(re->word_pair(), 0x3FF0000000000000u);
    EXPECT_EQ(im->word_pair(), 0x4000000000000000u);
    EXPECT_EQ(im->link, nullptr);
    EXPECT_EQ(c->flags, fe_cnt_flag::kMarked);
}

TEST_F(ConstantNodesTest, CharacterNodeHoldsLengthAndText) {
    Cnt* c = make(kCharacter, 0, Value::text("ABCDE"));
    EXPECT_EQ(c->char_length(), 5u);
    EXPECT_EQ(std::memcmp(c->char_text(), "ABCDE", 5), 0);
    EXPECT_EQ(driver::pool_record_size(c) - 4, sizeof(Cnt) + 4 + 8);  // text rounded to 4
}

struct AlignmentCase {
    int type;
    std::uint32_t length;
    int alignment;
};

TEST_F(ConstantNodesTest, Alignments) {
    const AlignmentCase cases[] = {
        {kCharacter, 0, 1}, {kCharacter, 1, 1}, {kCharacter, 2, 2}, {kCharacter, 3, 2},
        {kCharacter, 4, 4}, {kCharacter, 7, 4}, {kCharacter, 8, 8}, {kCharacter, 100, 8},
        {kInteger1, 0, 1},  {kInteger2, 0, 2},  {kInteger4, 0, 4},  {kInteger8, 0, 8},
        {kUnsigned1, 0, 0}, {kUnsigned8, 0, 0}, {kReal4, 0, 4},     {kReal16, 0, 8},
        {kComplex4, 0, 4},  {kComplex16, 0, 8}, {kLogical1, 0, 1},  {kLogical2, 0, 2},
        {kLogical8, 0, 8},  {kNational, 0, 2},  {kBinary, 0, 4},    {kHexadecimal, 0, 4},
    };
    for (const AlignmentCase& c : cases)
        EXPECT_EQ(constant_alignment(c.type, c.length), c.alignment) << c.type << " " << c.length;
    EXPECT_EQ(make(kCharacter, 0, Value::text("ABCDEFGH"))->alignment, 8);
    EXPECT_EQ(make(kCharacter, 0, Value::text("ABC"))->alignment, 2);
}

TEST_F(ConstantNodesTest, FindConstantReportsWhereToChain) {
    Cnt** head = nullptr;
    Cnt* previous = nullptr;
    Der** bucket = nullptr;
    Value v = Value::words({42});
    EXPECT_EQ(find_constant(&head, &previous, kInteger4, v.bytes, 0, &bucket), nullptr);
    EXPECT_EQ(head, &cud_.constant_lists[il::cnt_list::kI4]);
    ASSERT_NE(bucket, nullptr);
    Cnt* made = make(kInteger4, 0, v);
    EXPECT_EQ(find_constant(&head, &previous, kInteger4, v.bytes, 0, &bucket), made);
    ASSERT_NE(*bucket, nullptr);
    EXPECT_EQ((*bucket)->kind, kDerKind);
    EXPECT_EQ((*bucket)->object, made);

    Cnt* zero = make(kLogical4, 0, Value::words({0}));
    Value one = Value::words({1});
    EXPECT_EQ(find_constant(&head, &previous, kLogical4, one.bytes, 0, &bucket), nullptr);
    EXPECT_EQ(previous, zero);
    EXPECT_EQ(bucket, nullptr);

    Value text = Value::text("Z");
    EXPECT_EQ(find_constant(&head, &previous, kNational, text.bytes, 0, &bucket), nullptr);
    EXPECT_EQ(head, nullptr);
}

TEST_F(ConstantNodesTest, CompilationUnitsKeepSeparateTables) {
    Cnt* a = make(kInteger4, 0, Value::words({9}));
    il::Cud other{};
    context_.compile_unit = &other;
    Cnt* b = make(kInteger4, 0, Value::words({9}));
    EXPECT_NE(a, b);
    EXPECT_EQ(other.constant_lists[il::cnt_list::kI4], b);
}

struct BytesCase {
    const char* a;
    const char* b;
    std::uint32_t count;
    int result;
};

TEST(CompareBytes, Sign) {
    const BytesCase cases[] = {
        {"abc", "abc", 3, 0}, {"abc", "abd", 3, -1}, {"abd", "abc", 3, 1},
        {"abc", "abd", 2, 0}, {"", "", 0, 0},         {"\x80", "\x01", 1, 1},
    };
    for (const BytesCase& c : cases) EXPECT_EQ(compare_bytes(c.a, c.b, c.count), c.result) << c.a;
}

TEST_F(ConstantNodesTest, CommonConstants) {
    make_common_constants();
    const CommonConstants& c = unit_constants().common;
    EXPECT_EQ(c.i4_zero->type, kInteger4);
    EXPECT_EQ(c.i4_zero->word(0), 0u);
    EXPECT_EQ(c.i2_one->type, kInteger2);
    EXPECT_EQ(c.i2_one->word(0), 1u);
    const Cnt* powers[] = {c.i4_one, c.i4_two, c.i4_four, c.i4_eight, c.i4_sixteen, c.i4_thirty_two};
    std::uint32_t expected = 1;
    for (const Cnt* p : powers) {
        EXPECT_EQ(p->word(0), expected);
        expected *= 2;
    }
    EXPECT_EQ(make(kInteger4, 0, Value::words({16})), c.i4_sixteen);
    EXPECT_EQ(make(kReal4, 0, Value::words({0})), c.r4_zero);
    EXPECT_NE(make(kReal4, 0, Value::words({0x80000000u})), c.r4_zero);
    EXPECT_EQ(c.r16_zero->type, kReal16);
    EXPECT_EQ(cud_.real_zero[0], c.r4_zero);
    EXPECT_EQ(cud_.real_zero[1], c.r8_zero);
    EXPECT_EQ(cud_.real_zero[2], c.r16_zero);
    EXPECT_EQ(cud_.real_zero[3], nullptr);
}

using ConstantNodesDeathTest = ConstantNodesTest;

TEST_F(ConstantNodesDeathTest, TypesWithoutConstantsStop) {
    for (int type : {kNoType, kDerived, kUnion, kConditionCode}) {
        EXPECT_EXIT(
            {
                context_.message_stream = stderr;
                ::dup2(2, 1);
                make(type, 0, Value::words({1}));
            },
            ::testing::ExitedWithCode(1), "Detailed code=3e7,")
            << type;
    }
}

TEST_F(ConstantNodesTest, LabelsNumberedFromTheCounter) {
    label_counter() = 40;
    il::Oud* out = nullptr;
    il::Oud* user = make_label(&out, 1);
    EXPECT_EQ(out, user);
    EXPECT_EQ(user->kind, il::kind::kOud);
    EXPECT_EQ(user->label_id, 40u);
    EXPECT_EQ(user->flags & kCompilerLabelFlag, 0u);
    il::Oud* own = make_label(&out, 0);
    EXPECT_EQ(own->label_id, 41u);
    EXPECT_EQ(own->flags & kCompilerLabelFlag, kCompilerLabelFlag);
    EXPECT_EQ(label_counter(), 42);
}

// The back end numbers its own blocks from the same count: a label made
// after them takes a number above theirs, and they go on above it.
TEST_F(ConstantNodesTest, LabelsAndBackEndBlocksShareTheNumbering) {
    std::uint32_t& blocks = il::backend_env().block_counter;
    const std::uint32_t saved = blocks;
    label_counter() = 5;
    blocks = 9;
    il::Oud* out = nullptr;
    EXPECT_EQ(make_label(&out, 1)->label_id, 10u);
    EXPECT_EQ(blocks, 10u);
    EXPECT_EQ(make_label(&out, 0)->label_id, 11u);
    blocks = saved;
}

TEST_F(ConstantNodesTest, LabelSizeFollowsOptimization) {
    struct SizeCase {
        int level;
        int on;
        int inline_switch;
        bool full;
    };
    const SizeCase cases[] = {{0, 0, 0, false}, {2, 0, 0, true}, {0, 1, 0, true}, {0, 0, 1, true}};
    for (const SizeCase& c : cases) {
        block_.optimization_level = static_cast<std::uint8_t>(c.level);
        block_.optimization_on = static_cast<std::uint8_t>(c.on);
        block_.inline_switch = static_cast<std::uint8_t>(c.inline_switch);
        il::Oud* out = nullptr;
        make_label(&out, 1);
        std::uint32_t expected = c.full ? full_label_size() : short_label_size();
        EXPECT_GE(driver::pool_record_size(out) - 4, expected);
        EXPECT_LT(driver::pool_record_size(out) - 4, expected + 8);
    }
    EXPECT_LT(short_label_size(), full_label_size());
}

class UnitWalkTest : public ConstantNodesTest {
protected:
    // A (A1 (A11), A2), B
    void SetUp() override {
        ConstantNodesTest::SetUp();
        cud_.first_unit = &a_;
        link(&a_, nullptr, &a1_);
        a_.link = &b_;
        link(&a1_, &a_, &a11_);
        a1_.link = &a2_;
        link(&a11_, &a1_, nullptr);
        link(&a2_, &a_, nullptr);
        link(&b_, nullptr, nullptr);
    }
    static void link(il::Pud* u, il::Pud* host, il::Pud* child) {
        u->parent = host;
        u->first_child = child;
    }
    std::vector<il::Pud*> walk(int mode) {
        std::vector<il::Pud*> order;
        for (il::Pud* u = next_program_unit(mode, nullptr); u; u = next_program_unit(mode, u)) {
            order.push_back(u);
            if (order.size() > 10) break;
        }
        return order;
    }
    il::Pud a_{}, a1_{}, a11_{}, a2_{}, b_{};
};

TEST_F(UnitWalkTest, PostOrderVisitsContainedUnitsFirst) {
    EXPECT_EQ(walk(1), (std::vector<il::Pud*>{&a11_, &a1_, &a2_, &a_, &b_}));
}

TEST_F(UnitWalkTest, PreOrderVisitsHostsFirst) {
    EXPECT_EQ(walk(0), (std::vector<il::Pud*>{&a_, &a1_, &a11_, &a2_, &b_}));
    EXPECT_EQ(walk(2), walk(0));
}

TEST_F(UnitWalkTest, EmptyCompileUnit) {
    cud_.first_unit = nullptr;
    EXPECT_EQ(next_program_unit(1, nullptr), nullptr);
    EXPECT_EQ(next_program_unit(0, nullptr), nullptr);
}

// The back end's tables, rebuilt from the compile unit's lists, give back the
// front end's nodes.
TEST_F(ConstantNodesTest, BackEndFindsTheFrontEndNodes) {
    static const bool created = [] {
        il::create_il_pools();
        return true;
    }();
    (void)created;
    make_common_constants();
    Cnt* i4 = make(kInteger4, 0, Value::words({1234}));
    Cnt* r8 = make(kReal8, 0, Value::words({0, kR8OneHigh}));
    Cnt* c4 = make(kComplex4, 0, Value::words({0x3F800000u, 0x40000000u}));
    Cnt* ch = make(kCharacter, 0, Value::text("ABC"));
    Cnt* l4 = make(kLogical4, 0, Value::words({1}));
    il::backend_env().compile_unit = &cud_;
    il::rebuild_constant_tables();
    EXPECT_EQ(il::make_il_constant(il::type::kI4, 0, 1234), i4);
    const std::uint32_t r8_bits[2] = {0, kR8OneHigh};
    EXPECT_EQ(il::make_r8_constant(r8_bits), r8);
    const std::uint32_t re = 0x3F800000u, im = 0x40000000u;
    EXPECT_EQ(il::make_c8_constant(&re, &im), c4);
    EXPECT_EQ(il::make_character_constant("ABC", 3), ch);
    EXPECT_EQ(il::make_il_constant(il::type::kL4, 0, 1), l4);
    EXPECT_EQ(il::zero_constant(il::type::kR8), unit_constants().common.r8_zero);
    il::release_unit_pools();
    il::backend_env().compile_unit = nullptr;
}

}  // namespace
}  // namespace rzq::front
