// The end-of-unit marks over parsed units.
#include "front/decl/decl_test_util.h"
#include "front/decl/threadprivate_standin.h"

namespace rzq::decl {
namespace {

class UnitMarksTest : public testing::DeclFixture {
protected:
    void SetUp() override {
        block_.fixed_form = 0;
        block_.language_level = '9';
        unit_context_.start(block_);
    }
    scan::CommonBlock* block(const char* name) {
        for (scan::CommonBlock* b = fe1_->scopes.scope->common_blocks; b; b = b->next)
            if (b->name && std::string(b->name->text(), b->name->length) == name) return b;
        return nullptr;
    }
    OmpCommonNode* node(scan::CommonBlock* b, OmpCommonNode* next) {
        auto* n = fe1_->permanent_area().make<OmpCommonNode>(kOmpCommonNodeKind);
        n->block = b;
        n->next = next;
        return n;
    }
};

TEST_F(UnitMarksTest, ThreadprivateBlockNamedTwiceKeepsOneEntry) {
    start("subroutine s\ncommon /c/ x\ncommon /d/ y\nend\n", true);
    scan::CommonBlock* c = block("C");
    scan::CommonBlock* d = block("D");
    ASSERT_NE(c, nullptr);
    ASSERT_NE(d, nullptr);
    auto* record = fe1_->permanent_area().make<ThreadprivateRecord>(kOmpDirectiveKind);
    record->directive = kOmpThreadprivate;
    record->nodes = node(c, node(c, nullptr));
    record->count = 2;
    fe1_->scopes.scope->threadprivate = record;
    finish_threadprivate_list(*fe1_);
    ASSERT_NE(record->nodes, nullptr);
    EXPECT_EQ(record->nodes->block, c);
    EXPECT_EQ(record->nodes->next, nullptr);
    EXPECT_EQ(record->count, 1u);
    EXPECT_TRUE(c->marks & scan::kCommonOmpThreadprivate);
    EXPECT_FALSE(d->marks & scan::kCommonOmpThreadprivate);
    // Blocks apart stay in the record.
    record->nodes = node(c, node(d, node(c, nullptr)));
    record->count = 3;
    finish_threadprivate_list(*fe1_);
    EXPECT_EQ(record->count, 2u);
    EXPECT_EQ(record->nodes->next->block, d);
    EXPECT_TRUE(d->marks & scan::kCommonOmpThreadprivate);
}

TEST_F(UnitMarksTest, BlocksOfAChainedUnitShareTheirMembers) {
    start("subroutine s\ncommon /c/ x\ncommon /e/ z\nend\n", true);
    il::Pud* unit = fe1_->scopes.scope;
    scan::CommonBlock* c = block("C");
    scan::CommonBlock* e = block("E");
    ASSERT_NE(c, nullptr);
    ASSERT_NE(e, nullptr);
    // A chained unit with its own /C/ (a copy of this one's record).
    auto* other = fe1_->permanent_area().make<il::Pud>(il::kind::kPud);
    auto* copy = fe1_->permanent_area().make<scan::CommonBlock>(il::kind::kCom);
    copy->name = c->name;
    il::Var* w = declare("W");
    auto* member = fe1_->permanent_area().make<scan::CommonMember>(scan::kCommonMemberKind);
    member->symbol = w;
    copy->members = member;
    other->common_blocks = copy;
    unit->link = other;
    mark_shared_common_blocks(*fe1_);
    EXPECT_TRUE(scan::attributes_of(c->members->symbol)->size_flags & scan::kSizeSharedCommon);
    EXPECT_TRUE(scan::attributes_of(w)->size_flags & scan::kSizeSharedCommon);
    EXPECT_FALSE(scan::attributes_of(e->members->symbol)->size_flags & scan::kSizeSharedCommon);
    unit->link = nullptr;
}

TEST_F(UnitMarksTest, DummyArgumentChecks) {
    struct Case {
        const char* source;
        std::vector<int> numbers;
        const char* insert;
        int line = 1;   // of the message
    } cases[] = {
        {"pure subroutine s(x, p)\nreal x\nreal, pointer :: p\nend\n", {1089}, "x"},
        {"pure subroutine s(x)\nreal, intent(out) :: x\nend\n", {}, ""},
        {"pure function f(x)\nreal, intent(out) :: x\nf = 1\nend\n", {1090}, "x"},
        {"pure function f(x)\nreal, intent(in) :: x\nf = x\nend\n", {}, ""},
        {"subroutine s(x)\nreal x\nend\n", {}, ""},
        // A contained procedure named like a dummy argument of its host.
        {"subroutine s(f)\ncontains\nfunction f()\nf = 1\nend function\nend\n", {1279}, "f", 3},
        {"subroutine s(x)\ncontains\nsubroutine g()\nend subroutine\nend\n", {}, ""},
        // ... or like the host itself.
        {"integer function f(n)\nf = n\ncontains\ninteger function f(k)\nf = k\nend function\nend\n", {1280}, "f", 4},
        {"subroutine s\ncontains\nsubroutine s\nend subroutine\nend\n", {1716, 1280}, "s", 3},
        // ... or like another contained procedure (1270 alone).
        {"subroutine s\ncontains\nsubroutine g\nend subroutine\nsubroutine g\nend subroutine\nend\n", {1270}, "g", 5},
        {"subroutine s\ncontains\nsubroutine g\nend subroutine\nsubroutine h\nend subroutine\nsubroutine g\nend subroutine\nend\n",
         {1270}, "g", 7},
        // The names of one host's procedures are not another host's.
        {"module m\ncontains\nsubroutine g\nend subroutine\nsubroutine h\ncontains\nsubroutine k\nend subroutine\n"
         "end subroutine\nsubroutine k\nend subroutine\nend module\n", {}, ""},
        {"module m\ncontains\nsubroutine g\nend subroutine\nsubroutine h\ncontains\nsubroutine g\nend subroutine\n"
         "end subroutine\nsubroutine g\nend subroutine\nend module\n", {1270}, "g", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        messages.clear();
        start(c.source, true);
        EXPECT_EQ(numbers(), c.numbers);
        if (!c.numbers.empty()) {
            EXPECT_EQ(messages[0].line, c.line);
            EXPECT_EQ(messages[0].insert, c.insert);
        }
    }
}

}  // namespace
}  // namespace rzq::decl
