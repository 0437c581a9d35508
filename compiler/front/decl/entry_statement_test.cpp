// The ENTRY statement over parsed units.
#include "front/decl/decl_test_util.h"

namespace rzq::decl {
namespace {

class EntryTest : public testing::DeclFixture {
protected:
    void SetUp() override {
        block_.fixed_form = 0;
        block_.language_level = '9';
        unit_context_.start(block_);
    }
    // The unit's ENTRY records in order.
    std::vector<il::Sed*> entries() const {
        std::vector<il::Sed*> list;
        for (il::Sed* e = fe1_->scopes.scope ? fe1_->scopes.scope->entries : nullptr; e;
             e = static_cast<il::Sed*>(e->link))
            list.push_back(e);
        return list;
    }
    static std::vector<std::string> dummy_names(const il::Sed* e) {
        std::vector<std::string> names;
        for (const scan::Der* d = e->dummies; d; d = d->next) {
            const auto* v = static_cast<const il::Var*>(d->object);
            names.push_back(v ? std::string(v->name.spelling->text(), v->name.spelling->length) : "*");
        }
        return names;
    }
    static std::string name_of(const il::Var* v) {
        return v ? std::string(v->name.spelling->text(), v->name.spelling->length) : "";
    }
};

TEST_F(EntryTest, RecordsWithDummiesLabelsAndTheUnitsList) {
    start("subroutine s(x)\nentry e(a, b)\nentry f(*)\nentry g\na = b\nend\n", true);
    EXPECT_TRUE(messages.empty()) << messages[0].number;
    const std::vector<il::Sed*> list = entries();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(dummy_names(list[0]), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(dummy_names(list[1]), std::vector<std::string>{"*"});
    EXPECT_TRUE(dummy_names(list[2]).empty());
    EXPECT_FALSE(list[0]->entry_flags & il::sed_entry::kAlternateReturn);
    EXPECT_TRUE(list[1]->entry_flags & il::sed_entry::kAlternateReturn);
    for (il::Sed* e : list) {
        EXPECT_EQ(e->unit, fe1_->scopes.scope);
        ASSERT_NE(e->statement, nullptr);
        ASSERT_NE(e->label_item, nullptr);
        EXPECT_EQ(static_cast<scan::LabelItem*>(e->label_item)->statement, e->statement);
        ASSERT_NE(e->entry_label, nullptr);
        EXPECT_TRUE(e->entry_label->flags & scan::kLabelScopeExit);
    }
    // Each its own label and statement.
    EXPECT_NE(list[0]->entry_label, list[1]->entry_label);
    EXPECT_NE(list[0]->label_item, list[1]->label_item);
    EXPECT_EQ(list[0]->statement->position.head.line, 2);
    EXPECT_EQ(list[2]->statement->position.head.line, 4);
    // The ENTRY points' records are those unit start-up made.
    EXPECT_EQ(std::string(list[0]->name->text(), list[0]->name->length), "E");
}

TEST_F(EntryTest, FunctionResults) {
    start("function f(x)\nentry f2(y) result(r)\nentry f3(z)\nr = y\nf3 = z\nf = x\nend\n", true);
    EXPECT_TRUE(messages.empty()) << messages[0].number;
    const std::vector<il::Sed*> list = entries();
    ASSERT_EQ(list.size(), 2u);
    ASSERT_NE(list[0]->result, nullptr);
    EXPECT_EQ(name_of(list[0]->result), "R");
    EXPECT_TRUE(list[0]->result->flags2 & scan::kVar2FunctionResult);
    EXPECT_TRUE(list[0]->result->flags3 & scan::kVar3EntryResult);
    ASSERT_NE(list[1]->result, nullptr);
    EXPECT_EQ(name_of(list[1]->result), "F3");
    EXPECT_TRUE(list[1]->result->flags2 & scan::kVar2FunctionResult);
}

TEST_F(EntryTest, Messages) {
    struct Case {
        const char* source;
        int number;
        int line, column;
    } cases[] = {
        {"program p\nentry e\nend\n", 1319, 2, 1},
        {"module m\nentry e\nend\n", 1372, 2, 1},
        {"subroutine s\ncontains\nsubroutine t\nentry e\nend subroutine\nend\n", 1319, 4, 1},
        {"subroutine s\nentry 1\nend\n", 1333, 2, 7},
        {"subroutine s\nentry s\nend\n", 1711, 2, 7},
        {"subroutine s\nentry e(a) b\nend\n", 1121, 2, 12},
        {"function f()\nreal g\nentry g() result(r)\nr = 1\nf = 1\nend\n", 1739, 3, 1},
        {"function f()\nentry g() result(f)\nf = 1\nend\n", 1782, 2, 18},
        {"module m\ncontains\nsubroutine s\nentry t\nend subroutine\nsubroutine t\nend subroutine\nend module\n",
         1726, 4, 7},
        {"module m\ncontains\nfunction t()\nt = 1\nend function\nsubroutine v\nentry t\nend subroutine\n"
         "end module\n",
         1727, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        messages.clear();
        start(c.source, true);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0].number, c.number);
        EXPECT_EQ(messages[0].line, c.line);
        EXPECT_EQ(messages[0].column, c.column);
    }
}

}  // namespace
}  // namespace rzq::decl
