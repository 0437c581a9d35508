// I/O statements in FE2: codes and entry routines, control specifiers and
// the grouping of list items into transfers.
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

class IoStatementTest : public testing::Fe2Fixture {
protected:
    // The I/O statement items and their item-transfer statements, in order.
    std::vector<IoStatement*> io_items() const {
        std::vector<IoStatement*> v;
        for (scan::StatementItem* i : items())
            if (fe2_dispatch_case(i->code) == 17) v.push_back(static_cast<IoStatement*>(i));
        return v;
    }
    static std::vector<const Dio*> chain(il::Record* first) {
        std::vector<const Dio*> v;
        for (auto* r = reinterpret_cast<const Dio*>(first); r; r = reinterpret_cast<const Dio*>(r->next)) v.push_back(r);
        return v;
    }
};

TEST_F(IoStatementTest, ListDirectedPrint) {
    compile("program p\nprint *, 'hello'\nend\n");
    EXPECT_TRUE(numbers().empty());
    const std::vector<IoStatement*> s = io_items();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0]->code, 174);
    ASSERT_NE(s[0]->control, nullptr);
    EXPECT_EQ(s[0]->control->kind, kDctKind);
    ASSERT_NE(s[0]->routine, nullptr);
    EXPECT_EQ(s[0]->routine->key, 6);
    const std::vector<const Dio*> d = chain(s[0]->control->first_item);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]->kind, kDioKind);
    EXPECT_TRUE(d[0]->flags & kItemLast);
    EXPECT_EQ(d[0]->descriptor->type, 17);
}

TEST_F(IoStatementTest, Specifiers) {
    compile("program p\nwrite (10, rec=0) x\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2319});
    EXPECT_EQ(first_insert(), "REC");

    compile("program p\nwrite (10, rec=n) x\nend\n");
    EXPECT_TRUE(numbers().empty());

    compile("program p\nopen (unit=-1, file='f')\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2327});
    std::vector<IoStatement*> s = io_items();
    ASSERT_EQ(s.size(), 1u);
    ASSERT_NE(s[0]->routine, nullptr);
    EXPECT_EQ(s[0]->routine->key, 11);
    EXPECT_TRUE(s[0]->control->flags & kDctNoList);

    compile("program p\nreal r\nopen (unit=r, file='f')\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2319});
    EXPECT_EQ(first_insert(), "UNIT");

    // An INTEGER array (a variable, a named constant, a section) is no external unit.
    for (const char* text : {"program p\ninteger k(3)\nwrite (k, '(a)') 'x'\nend\n",
                             "program p\ninteger, parameter :: k(2) = 6\nread (k, *) x\nend\n",
                             "program p\ninteger k(3)\nclose (k(2:3))\nend\n"}) {
        compile(text);
        EXPECT_EQ(numbers(), std::vector<int>{2319}) << text;
        EXPECT_EQ(first_insert(), "UNIT") << text;
    }
    compile("program p\ninteger k(3)\nwrite (k(2), '(a)') 'x'\nend\n");
    EXPECT_TRUE(numbers().empty());

    // A derived-type array is no format; an INTEGER one is (1040).
    compile("program p\ntype t\ncharacter*8 c\nend type\ntype(t) f(3)\nwrite (*, f) 'x'\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2319});
    EXPECT_EQ(first_insert(), "FMT");
    compile("program p\ninteger f(3)\nwrite (*, f) 'x'\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{1040});

    compile("program p\nlogical l\ninquire (10, opened=i)\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2319});
    EXPECT_EQ(first_insert(), "OPENED");
}

TEST_F(IoStatementTest, EncodeBuffers) {
    // An array is a buffer as a scalar is; a derived-type variable is not.
    compile("program p\ninteger k(3)\nencode (12, '(3a4)', k) 'abcd'\nend\n");
    EXPECT_TRUE(numbers().empty());
    compile("program p\ncharacter*4 c(3)\ndecode (12, '(a4)', c) i\nend\n");
    EXPECT_TRUE(numbers().empty());
    compile("program p\ntype t\ninteger i\nend type\ntype(t) r\nencode (4, '(i4)', r) 1\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2329});
}

TEST_F(IoStatementTest, InternalFileComponents) {
    // A CHARACTER component is a variable: an internal file for WRITE as for READ.
    compile("program p\ntype t\ncharacter*8 c\nend type\ntype(t) r\nwrite (r%c, '(i8)') 1\nread (r%c, *) i\nend\n");
    EXPECT_TRUE(numbers().empty());
    const std::vector<IoStatement*> s = io_items();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]->code, 165);
    EXPECT_EQ(s[1]->code, 164);
    // A constant is not.
    compile("program p\nwrite ('abc', '(i2)') 1\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2319});
}

TEST_F(IoStatementTest, PureProcedures) {
    // FE1 refuses the other I/O statements of a PURE procedure itself.
    compile("pure subroutine s\nrewind 1\nend\n");
    EXPECT_EQ(fe1_messages, std::vector<int>{1086});
    EXPECT_TRUE(numbers().empty());
    compile("pure subroutine s\ncharacter*10 c\nwrite (c, '(i2)') 1\nend\n");
    EXPECT_TRUE(numbers().empty());
    const std::vector<IoStatement*> s = io_items();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0]->code, 165);
    EXPECT_EQ(s[0]->routine->key, 8);
}

TEST_F(IoStatementTest, OneControlItemRead) {
    compile("program p\ncharacter*10 fmtstr\nread (fmtstr)\nend\n");
    EXPECT_TRUE(numbers().empty());
    std::vector<IoStatement*> s = io_items();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0]->code, 150);
    const IoSpecifier* f = s[0]->control->first_specifier;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->code, 8);
    EXPECT_EQ(f->form, kFormatExpression);
    EXPECT_EQ(f->value, variable("fmtstr"));

    compile("program p\nread (u)\nend\n");
    s = io_items();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0]->code, 152);
}

TEST_F(IoStatementTest, Transfers) {
    compile("program p\nread (5,*) a, b\nend\n");
    EXPECT_TRUE(numbers().empty());
    std::vector<IoStatement*> s = io_items();
    ASSERT_EQ(s.size(), 1u);
    std::vector<const Dio*> d = chain(s[0]->control->first_item);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]->item, variable("a"));
    EXPECT_FALSE(d[0]->flags & kItemLast);
    EXPECT_TRUE(d[1]->flags & kItemLast);

    // A variable read first and then used in a subscript's place of the group.
    compile("program p\nread (5,*) i, j, i\nend\n");
    s = io_items();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(chain(s[0]->control->first_item).size(), 2u);
    EXPECT_EQ(s[1]->control, nullptr);
    ASSERT_EQ(chain(s[1]->first_item).size(), 1u);

    compile("program p\ncommon /k/ x\nread (5,*) x\nend\n");
    s = io_items();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]->control->first_item, nullptr);
    d = chain(s[1]->first_item);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]->item, variable("x"));
    EXPECT_TRUE(d[0]->flags & kItemLast);
    EXPECT_EQ(s[1]->code, s[0]->code);
    EXPECT_EQ(s[1]->statement, s[0]->statement);

    block_.subscript_check = 1;
    compile("program p\nread (5,*) a, b\nend\n");
    s = io_items();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0]->control->first_item, nullptr);
    EXPECT_EQ(chain(s[1]->first_item).size(), 1u);
    EXPECT_EQ(chain(s[2]->first_item).size(), 1u);
    EXPECT_TRUE(chain(s[2]->first_item)[0]->flags & kItemLast);
}

TEST_F(IoStatementTest, ListItems) {
    compile("program p\nprint *, z'ff'\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{1601});
    compile("subroutine s(k)\ninteger, intent(in) :: k\nread *, k\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2042});
}

TEST_F(IoStatementTest, SpecifiersThatDefineRefuseIntentIn) {
    struct Row {
        const char* statement;
        std::vector<int> numbers;
    };
    for (const Row& r : {Row{"read (*, *, iostat=k) m", {2042}}, Row{"read (*, '(a)', advance='no', size=k) m", {2042}},
                         Row{"inquire (10, number=k)", {2042}}, Row{"inquire (iolength=k) m", {2042}},
                         Row{"inquire (file=c, exist=q)", {}}, Row{"write (c, '(i3)') m", {2042}},
                         Row{"write (c(2:3), '(i2)') m", {2042}}, Row{"read (c, '(i3)') m", {}},
                         Row{"write (*, '(i3)', iostat=m) k", {}}, Row{"read (10, '(i3)', rec=k) m", {}},
                         Row{"read (*, nml=g)", {2042}}, Row{"write (*, nml=g)", {}}}) {
        compile(std::string("subroutine s(k, c)\ninteger, intent(in) :: k\ncharacter(*), intent(in) :: c\nlogical q\n"
                            "namelist /g/ k, m\n") +
                r.statement + "\nend\n");
        EXPECT_EQ(numbers(), r.numbers) << r.statement;
    }
}

TEST_F(IoStatementTest, PureInternalFileIoDefinesOnlyItsOwnVariables) {
    struct Row {
        const char* statement;
        std::vector<int> numbers;
    };
    for (const Row& r : {Row{"read (c, *, iostat=g) k", {2543}}, Row{"read (c, *) g", {2543}},
                         Row{"write (h, '(i3)') k", {2543}}, Row{"write (b, '(i3)', iostat=k) k", {}},
                         Row{"read (c, *) k, b", {}}}) {
        compile(std::string("module m\ninteger g\ncharacter(8) h\ncontains\npure subroutine s(c)\n"
                            "character(*), intent(in) :: c\ncharacter(8) b\ninteger k\n") +
                r.statement + "\nend subroutine\nend module\n");
        EXPECT_EQ(numbers(), r.numbers) << r.statement;
    }
}

TEST_F(IoStatementTest, AListStoppedShortMarksItsStatement) {
    // The items after the refused one are never analysed: FE3 must not
    // take the statement as whole.
    compile("program p\ntype t\ninteger, pointer :: q\nend type\ntype(t) v\nprint *, 1, v, 2\nprint *, 3\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2396});
    const std::vector<IoStatement*> s = io_items();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_TRUE(s[0]->unanalysed);
    EXPECT_FALSE(s[1]->unanalysed);
    // So does a specifier check that stops the statement.
    compile("program p\nreal r(2)\nread (r(1, 2))\nend\n");
    EXPECT_FALSE(numbers().empty());
    for (IoStatement* st : io_items()) EXPECT_TRUE(st->unanalysed);
}

}  // namespace
}  // namespace rzq::sema

namespace rzq::sema {
namespace {

class TransferTest : public testing::Fe2Fixture {};

TEST_F(TransferTest, BranchSpecifierMovesTheFirstItem) {
    compile("program p\nwrite (6, *, err=10) a, b\n10 continue\nend\n");
    EXPECT_TRUE(numbers().empty());
    std::vector<IoStatement*> s;
    for (scan::StatementItem* i : items())
        if (i->code == 167) s.push_back(static_cast<IoStatement*>(i));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_TRUE(s[0]->control->flags & kDctBranch);
    EXPECT_EQ(s[0]->control->first_item, nullptr);
    const auto* a = reinterpret_cast<const Dio*>(s[1]->first_item);
    ASSERT_NE(a, nullptr);
    const auto* b = reinterpret_cast<const Dio*>(a->next);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->flags & kItemLast);
}

TEST_F(TransferTest, ConstantUnitsAndInteger8) {
    compile("program p\nwrite (6_8, *) 1\nend\n");
    EXPECT_TRUE(numbers().empty());
    auto* s = first_item_of<IoStatement>(167);
    ASSERT_NE(s, nullptr);
    const IoSpecifier* unit = s->control->first_specifier;
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->code, 3);
    EXPECT_EQ(unit->state, kUnitStateNumber);
    ASSERT_EQ(scan::record_kind(unit->value), il::kind::kCnt);
    EXPECT_EQ(static_cast<const il::Cnt*>(unit->value)->type, 3);
}

}  // namespace
}  // namespace rzq::sema
