// Automatic type promotion: the promotion bytes of a word, which types a
// unit's digits widen, and FE2 on units parsed by FE1: entities, actual
// arguments, COMMON and EQUIVALENCE members and their storage laid out
// again.
#include "front/sema/type_promotion.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/scan/declared_sizes.h"
#include "front/scan/fe1.h"
#include "front/scan/names.h"
#include "front/scan/symbol_test_util.h"
#include "front/scan/unit_statement_items.h"
#include "front/scan/unit_test_util.h"
#include "front/sema/fe2.h"

namespace rzq::sema {
namespace {

// The word the option AUTODBL(code) gives: bit 0 and one bit per digit.
std::uint32_t word_of(const char* code) {
    static const int kFirstBit[5] = {1, 5, 11, 15, 19};
    std::uint32_t w = 1;
    for (int i = 0; i < 5; ++i) w |= 1u << (kFirstBit[i] + code[i] - '0');
    return w;
}

TEST(PromotionBytes, RepackedFromTheDigits) {
    struct Case {
        std::uint32_t word;
        std::uint8_t bytes[4];
    };
    const Case cases[] = {
        {1u << 11, {0x80, 0, 0, 0}},
        {1u << 14, {0x10, 0, 0, 0}},
        {1u << 16, {0, 0x40, 0, 0}},
        {1u << 18, {0, 0x10, 0, 0}},
        {1u << 19, {0, 0, 0x80, 0}},
        {1u << 26, {0, 0, 0x01, 0}},
        {word_of("33334"), {0x10, 0x10, 0x08, 0}},
        {word_of("13336"), {0x10, 0x10, 0x02, 0}},
        {0x7FE, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::uint8_t b[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        build_promotion_bytes(c.word, b);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(b[i], c.bytes[i]) << std::hex << c.word << " byte " << i;
    }
}

TEST(PromotionBytes, TypesTheDigitsWiden) {
    struct Case {
        const char* code;
        std::vector<int> widened;   // type codes; every other code of `all` stays
    };
    const std::vector<int> all = {1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 25, 26};
    const Case cases[] = {
        {"00010", {2}},
        {"00020", {3}},
        {"00030", {2, 3}},
        {"00100", {15}},
        {"00200", {16}},
        {"00300", {15, 16}},
        {"00001", {9, 12}},
        {"00002", {10, 13}},
        {"00003", {9, 10, 12, 13}},
        {"00004", {}},               // REAL(16) and COMPLEX(32) have no wider type
        {"00007", {9, 10, 12, 13}},
        {"00000", {}},
    };
    for (const Case& c : cases) {
        build_promotion_bytes(word_of(c.code), fe2_unit_state().promotion);
        for (int t : all) {
            bool expected = false;
            for (int w : c.widened) expected = expected || w == t;
            EXPECT_EQ(type_promotable(t), expected) << c.code << " type " << t;
        }
    }
    const int pairs[][2] = {{2, 3}, {3, 4}, {15, 25}, {16, 26}, {9, 10}, {10, 11}, {12, 13}, {13, 14}};
    for (const auto& p : pairs) EXPECT_EQ(promoted_type_code(p[0]), p[1]);
    for (int t : {1, 4, 11, 14, 17, 18, 26}) EXPECT_EQ(promoted_type_code(t), 0) << t;
}

struct Message {
    int number;
    std::string insert;
};

class PromotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        block_.fixed_form = 0;
        block_.language_level = '9';
        fe2_mode() = 1;
    }
    void TearDown() override { fe2_mode() = 1; }
    // FE1 and FE2 over the source under AUTODBL(code).
    void compile(const char* code, const std::string& source) {
        block_.autodbl_mask = word_of(code);
        block_.double_switch = (code[0] - '0') & 1;
        block_.quad_switch = ((code[0] - '0') & 2) != 0;
        context_.start(block_);
        context_.context.message_directory = RZQ_MSG_DIR;
        unit_ = store_.scan({{"main.f", source}}, block_);
        ASSERT_NE(unit_, nullptr);
        context_.context.current_unit = unit_;
        scan::fe1_run();
        sema::fe2_run();
    }
    il::Pud& unit(int n = 0) {
        il::Pud* u = context_.context.compile_unit->first_unit;
        while (n-- > 0 && u) u = static_cast<il::Pud*>(u->link);
        return *u;
    }
    static il::Var* find(il::Pud& u, const char* name) {
        for (il::Var* v = u.variables; v; v = static_cast<il::Var*>(v->link))
            if (v->name.spelling && scan::name_equals(v->name.spelling, name, std::strlen(name))) return v;
        ADD_FAILURE() << name;
        return nullptr;
    }
    int type(const char* name, int n = 0) {
        il::Var* v = find(unit(n), name);
        return v ? v->type : -1;
    }
    static std::int64_t value(const void* constant) {
        std::int64_t n = -999;
        EXPECT_TRUE(decl::integer_constant_value(constant, &n));
        return n;
    }
    std::vector<Message> messages() const {
        std::vector<Message> out;
        for (const driver::MessageGroup* g = unit_->message_groups; g; g = g->next)
            for (const driver::QueuedMessage* f = g->first; f; f = f->next_file)
                for (const driver::QueuedMessage* m = f; m; m = m->next)
                    out.push_back({m->number, m->insert_count ? m->inserts[0] : ""});
        return out;
    }
    scan::CommonBlock* block(const char* name, int n = 0) {
        for (scan::CommonBlock* b = unit(n).common_blocks; b; b = b->next)
            if (b->name && scan::name_equals(b->name, name, std::strlen(name))) return b;
        ADD_FAILURE() << name;
        return nullptr;
    }
    // The members' offsets, then the block's size.
    std::vector<std::int32_t> layout(const char* name) {
        std::vector<std::int32_t> v;
        scan::CommonBlock* b = block(name);
        if (!b) return v;
        for (scan::CommonMember* m = b->members; m; m = m->next) v.push_back(m->offset);
        v.push_back(b->size);
        return v;
    }

    driver::OptionBlock block_{};
    scan::testing::CompileUnitContext context_;
    scan::testing::RecordStore store_;
    driver::UnitEntry* unit_ = nullptr;
};

// Which entities the second digit reaches, with the types the later
// digits widen.
TEST_F(PromotionTest, EntitiesOfTheUnitByTheDigits) {
    const std::string source =
        "subroutine s(n, x)\n"
        "integer n, k\ninteger(2) h\nlogical l\nlogical(1) b\nreal x, r\nreal(8) d\ncomplex z\n"
        "character(4) c\ntype t\ninteger m\nend type\ntype(t) w\ninteger, parameter :: p = 3\n"
        "k = p\nh = 1\nl = .true.\nb = .false.\nr = x\nd = r\nz = r\nc = 'a'\nw%m = n\n"
        "end\n";
    struct Case {
        const char* code;
        std::vector<std::pair<const char*, int>> types;
    };
    const Case cases[] = {
        // Every entity; named constants, CHARACTER and derived types keep theirs.
        {"05030", {{"N", 4}, {"K", 4}, {"H", 3}, {"L", 16}, {"X", 9}, {"P", 3}, {"C", 17}, {"W", 18}}},
        {"05020", {{"N", 4}, {"K", 4}, {"H", 2}}},
        {"05300", {{"K", 3}, {"L", 26}, {"B", 25}}},
        {"05003", {{"X", 10}, {"R", 10}, {"D", 11}, {"Z", 13}, {"K", 3}}},
        // Dummies only (digits 1 and 3), none (digits 0, 2 and 4).
        {"01030", {{"N", 4}, {"K", 3}, {"X", 9}}},
        {"03001", {{"N", 3}, {"X", 10}, {"R", 9}}},
        {"00030", {{"N", 3}, {"K", 3}}},
        {"02030", {{"N", 3}, {"K", 3}}},
        {"04030", {{"N", 3}, {"K", 3}}},
        // The first digit widened REAL(4) already: it is not widened twice,
        // while REAL(8) goes on to REAL(16).
        {"15003", {{"R", 10}, {"X", 10}, {"D", 11}}},
    };
    for (const Case& c : cases) {
        compile(c.code, source);
        for (const auto& [name, code] : c.types) EXPECT_EQ(type(name), code) << c.code << " " << name;
        for (const Message& m : messages()) EXPECT_NE(m.number, 2017) << c.code;
    }
}

// A widened array has twice the byte size and byte strides; its element
// type is the wider one.
TEST_F(PromotionTest, ArrayByteSizeAndStridesDouble) {
    compile("05020", "subroutine s\ninteger a(10), b(2, 3)\na = 1\nb = 2\nend\n");
    il::Var* a = find(unit(), "A");
    il::Var* b = find(unit(), "B");
    ASSERT_TRUE(a && b);
    const auto* sa = static_cast<const decl::ArraySpec*>(scan::attributes_of(*a)->dimension);
    const auto* sb = static_cast<const decl::ArraySpec*>(scan::attributes_of(*b)->dimension);
    EXPECT_EQ(value(sa->total_size), 80);
    EXPECT_EQ(value(sa->strides->strides[0]), 8);
    EXPECT_EQ(sa->element_type->type, 4);
    EXPECT_EQ(value(sb->total_size), 48);
    EXPECT_EQ(value(sb->strides->strides[0]), 8);
    EXPECT_EQ(value(sb->strides->strides[1]), 16);
    EXPECT_EQ(a->alignment, 8);
    EXPECT_NE(a->flags2 & kVar2AutoPromoted, 0u);
}

// COMMON members are widened under digits 1, 3 and 5 and the block laid
// out again; digits 2 and 4 leave it.
TEST_F(PromotionTest, CommonBlockLaidOutAgain) {
    const std::string source = "subroutine s\ninteger i, j, a(3)\nreal x\ncommon /c/ i, x, j, a\ni = 1\nend\n";
    struct Case {
        const char* code;
        std::vector<std::int32_t> layout;
    };
    const Case cases[] = {
        {"01030", {0, 8, 12, 20, 44}},
        {"03030", {0, 8, 12, 20, 44}},
        {"01033", {0, 8, 16, 24, 48}},
        {"02030", {0, 4, 8, 12, 24}},
        {"04030", {0, 4, 8, 12, 24}},
        {"01000", {0, 4, 8, 12, 24}},
    };
    for (const Case& c : cases) {
        compile(c.code, source);
        EXPECT_EQ(layout("C"), c.layout) << c.code;
    }
}

// A COMMON block that widening makes larger than 2147483647 bytes.
TEST_F(PromotionTest, CommonBlockOverflowAfterPromotion) {
    compile("01030", "subroutine s\ninteger a(300000000)\ncommon /big/ a\na(1) = 1\nend\n");
    std::vector<std::string> reported;
    for (const Message& m : messages())
        if (m.number == 2422) reported.push_back(m.insert);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(strcasecmp(reported[0].c_str(), "big"), 0) << reported[0];
    compile("01000", "subroutine s\ninteger a(300000000)\ncommon /big/ a\na(1) = 1\nend\n");
    for (const Message& m : messages()) EXPECT_NE(m.number, 2422);
}

// Storage association survives: a set whose member the first digit widened
// is widened whole, and the sets linked to it through a shared entity
// follow.
TEST_F(PromotionTest, EquivalenceSetsPromotedTogether) {
    const std::string source =
        "subroutine s\nreal x(2)\ninteger k(2), n, m\nequivalence (x, k)\nequivalence (k(2), n)\n"
        "equivalence (m, n)\nx = 1.0\nend\n";
    compile("13030", source);
    EXPECT_EQ(type("X"), 10);
    EXPECT_EQ(type("K"), 4);
    EXPECT_EQ(type("N"), 4);
    EXPECT_EQ(type("M"), 4);
    // Without spreading (digit 1) the sets keep their other members.
    compile("11030", source);
    EXPECT_EQ(type("X"), 10);
    EXPECT_EQ(type("N"), 3);
    EXPECT_EQ(type("M"), 3);
    // Digit 4: every set clear of COMMON.
    compile("04030", source);
    EXPECT_EQ(type("K"), 4);
    EXPECT_EQ(type("M"), 4);
}

// Digit 4 leaves a set that reaches a COMMON block; digit 3 widens it.
TEST_F(PromotionTest, EquivalenceSetReachingCommon) {
    const std::string source =
        "subroutine s\ninteger i, j, k\ncommon /c/ i\nequivalence (i, j)\nequivalence (j, k)\ni = 1\nend\n";
    compile("04030", source);
    EXPECT_EQ(type("I"), 3);
    EXPECT_EQ(type("K"), 3);
    compile("03030", source);
    EXPECT_EQ(type("I"), 4);
    EXPECT_EQ(type("J"), 4);
    EXPECT_EQ(type("K"), 4);
}

// The actuals of a CALL: entities of the unit and constants are passed
// widened (digits 1, 3, 5); an intrinsic subroutine's are kept.
TEST_F(PromotionTest, ActualArgumentsOfCalls) {
    const std::string source =
        "subroutine s\ninteger i, j, c, a(3), b(3)\nreal x\ncall t(i, 7, x, j + 1)\ncall system_clock(c)\n"
        "call t(a(2), b(1) + 1)\nend\n";
    compile("01030", source);
    EXPECT_EQ(type("I"), 4);
    EXPECT_EQ(type("J"), 3);
    EXPECT_EQ(type("C"), 3);
    EXPECT_EQ(type("X"), 9);
    EXPECT_EQ(type("A"), 4);
    EXPECT_EQ(type("B"), 3);
    const il::Cnt* seven = nullptr;
    for (scan::StatementItem* i = unit().info->first_item; i; i = i->next) {
        if (i->code == scan::code::kCall && !seven) {
            auto* call = static_cast<scan::CallItem*>(i);
            const scan::ArgumentList* list = call->arguments ? call->arguments : call->reference->arguments;
            ASSERT_TRUE(list && list->first && list->first->next);
            const void* second = list->first->next->value;
            if (scan::record_kind(second) == scan::kExpressionKind)
                second = static_cast<const scan::Dex*>(second)->operand;
            if (scan::record_kind(second) == il::kind::kCnt) seven = static_cast<const il::Cnt*>(second);
        }
        if (i == unit().info->last_item) break;
    }
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->type, 4);
    EXPECT_EQ(value(seven), 7);
    // Digit 2 passes only equivalenced entities widened.
    compile("02030", source);
    EXPECT_EQ(type("I"), 3);
}

}  // namespace
}  // namespace rzq::sema
