// The I/O statements over parsed free-form units: control lists, formats,
// transfer kinds and I/O lists.
#include <cstring>
#include <string>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/scan/specification_items.h"
#include "front/scan/statement_test_fixture.h"

namespace rzq::scan {
namespace {

using IoTest = testing::StatementTest;

std::string in_subroutine(const std::string& body) { return "subroutine s\n" + body + "\nend\n"; }

// The record form u'r of the older language levels gives REC=, for FIND
// as for READ and WRITE.
TEST_F(IoTest, RecordFormGivesTheRecordSpecifier) {
    struct Case {
        const char* body;
        std::vector<int> numbers;
    } cases[] = {
        {"find (10'4)", {1040}},
        {"read (10'n) x", {1040}},
        {"write (10'2) 33", {1040}},
        {"find (10)", {1552}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        run(in_subroutine(c.body), [](driver::OptionBlock& b) { b.language_level = '7'; });
        EXPECT_EQ(numbers, c.numbers);
    }
}

TEST_F(IoTest, Messages) {
    struct Case {
        const char* body;
        std::vector<int> numbers;
        std::vector<std::string> inserts;
    } cases[] = {
        {"write (6, *, advance='NO') x", {1553}, {}},
        {"read (5, '(A)', size=n) s", {1553}, {}},
        {"read (5, '(A)', advance='NO', size=n) t", {}, {}},
        {"open (file='a', 10)", {1547}, {}},
        {"open (10, 'a')", {}, {}},
        {"close (10, iostat=k, iostat=l)", {1551}, {}},
        {"open (10, status='KEEP')", {1549}, {"STATUS"}},
        {"open (10, status='oldx')", {}, {}},
        {"close (10, status='DELETE')", {}, {}},
        {"inquire (exist=l)", {1552}, {"UNIT"}},
        {"inquire (iolength=n, unit=5)", {1553}, {}},
        {"find (10)", {1552}, {"REC"}},
        {"read (*, rec=5) x", {1554}, {}},
        {"print , x", {1568}, {}},
        {"open (10, file='A') x", {1121}, {}},
        {"write (*, *) (x, y)", {1040}, {}},
        {"write (6, bogus=1) x", {1548}, {"bogus"}},
        {"write (6, end=10) x\n10 continue", {1550}, {"END"}},
        {"write (6, 100, 200) x\n100 format (a)", {1547}, {}},
        {"write 6", {1117}, {}},
        {"read (5, *) x +", {1104}, {}},
        {"write (6, *) x y", {1302}, {}},
        {"write (6, *) x, i = 1", {1140}, {}},
        {"write (6, *) x)", {1104}, {}},
        {"rewind 5", {}, {}},
        {"backspace (unit=5, err=10)\n10 continue", {}, {}},
        {"write (6, *) ((a(i, j), i = 1, 2), j = 1, 3)", {}, {}},
        {"write (6, *) ,", {1104}, {}},
        {"write (6, *) )", {1104}, {}},
        {"read ()", {1104}, {}},
        {"read (unit=)", {1104}, {}},
        {"open (10, status=)", {1549}, {"STATUS"}},
        {"write (6, *) (x, i = 1, )", {1140}, {}},
        {"encode (80, 100, buf) x\n100 format (a)", {1040}, {}},
        {"encode (80, 100, buf(1:10)) x\n100 format (a)", {1040, 1560}, {}},
        {"decode (n, 100, buf) x\n100 format (a)", {1040}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        run(in_subroutine(c.body));
        EXPECT_EQ(numbers, c.numbers);
        if (!c.inserts.empty()) {
            EXPECT_EQ(inserts, c.inserts);
        }
    }
}

TEST_F(IoTest, PureProcedureTakesOnlyReadAndWrite) {
    auto fe1 = run("pure subroutine s(x)\nreal, intent(in) :: x\nprint *, x\nwrite (6, '(I5)') n\nstop\nend\n");
    EXPECT_EQ(numbers, (std::vector<int>{1086, 1086}));
    EXPECT_TRUE(items(*fe1, 174).empty());
    EXPECT_EQ(items(*fe1, 151).size(), 1u);
}

// An I/O statement marks the unit's information, not its flag byte (whose
// 0x40 is ELEMENTAL).
TEST_F(IoTest, IoMarkIsOnTheUnitInformation) {
    auto fe1 = run("subroutine s(x)\nreal x(2)\nprint *, x\nend\n");
    const il::Pud* u = fe1->scopes.scope;
    ASSERT_NE(u, nullptr);
    ASSERT_NE(u->info, nullptr);
    EXPECT_NE(u->info->flags & kInfoHasIo, 0u);
    EXPECT_EQ(u->flags & kUnitElemental, 0);
}

std::string nested_implied_do(int depth) {
    std::string s = "write (6, *) ";
    for (int i = 0; i < depth; ++i) s += "(";
    s += "x";
    for (int i = 0; i < depth; ++i) s += " &\n, i = 1, 2)";
    return s;
}

TEST_F(IoTest, ImpliedDoNestingLimit) {
    auto fe1 = run(in_subroutine(nested_implied_do(25)));
    EXPECT_TRUE(numbers.empty());
    EXPECT_EQ(fe1->deepest_implied_do, 25);
    run(in_subroutine(nested_implied_do(26)));
    EXPECT_EQ(numbers, std::vector<int>{1539});
}

const IoItem* only_io_item(const Fe1Unit& fe1) {
    const IoItem* found = nullptr;
    for (const StatementItem* i = fe1.first_item; i; i = i->next)
        if (i->code >= 40 && i->code != 0) found = static_cast<const IoItem*>(i);
    return found;
}

TEST_F(IoTest, UnformattedWriteWithAnImpliedDo) {
    constants = true;
    auto fe1 = run(in_subroutine("write (6) (a(i), i = 1, 10)"));
    ASSERT_TRUE(numbers.empty()) << numbers[0];
    const IoItem* item = only_io_item(*fe1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->code, 153);
    EXPECT_EQ(fe1->io_transfer_kind, 153);
    ASSERT_NE(item->control, nullptr);
    EXPECT_EQ(item->control->kind, kControlRecordKind);
    ASSERT_NE(item->control->unit, nullptr);
    EXPECT_EQ(item->control->count, 1);
    // Opening marker, the item, the closing node.
    const Dex* open = item->list;
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->op, kIoImpliedDoOpen);
    const auto* control = static_cast<const ImpliedDoControl*>(open->operand);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->kind, kImpliedDoControlKind);
    EXPECT_EQ(control->flags & 1, 0);
    ASSERT_NE(control->step, nullptr);
    const auto* one = static_cast<const il::Cnt*>(control->step->operand);
    ASSERT_NE(one, nullptr);
    std::uint32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const char*>(one) + front::kConstantHeadSize, 4);
    EXPECT_EQ(value, 1u);
    ASSERT_NE(control->do_variable, nullptr);
    EXPECT_EQ(std::string(control->do_variable->name->text(), 1), "I");
    const Dex* a = open->next;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->op, kIoImpliedDoClose);
    ASSERT_NE(a->next, nullptr);
    EXPECT_EQ(a->next->op, opc::kEnd);
    EXPECT_EQ(a->next->next, nullptr);
    int implied = 0;
    for (const Dex* n = item->list; n; n = n->next) implied += n->op == kIoImpliedDoOpen;
    EXPECT_EQ(implied, 1);
}

TEST_F(IoTest, TransferKinds) {
    struct Case {
        const char* body;
        int kind;
    } cases[] = {
        {"read *, a, b", 166},       {"read (5, 100) x\n100 format (a)", 150},       {"read (5) x", 152},          {"read (5, rec=3) x", 160},
        {"read (5, 100) x\n100 format (a)", 150}, {"write (6, *) x", 167}, {"write (6, 10, rec=2) x\n10 format (a)", 159},
        {"print *, x", 174},         {"print 10, x\n10 format (a)", 172}, {"write (6, '(a)') x", 151},
        {"read (a)//b, x", 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto fe1 = run(in_subroutine(c.body));
        EXPECT_EQ(numbers, std::vector<int>{});
        const IoItem* item = only_io_item(*fe1);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->code, c.kind);
    }
}

TEST_F(IoTest, RecordFormOfTheOldLanguageLevels) {
    auto fe1 = run(in_subroutine("read (5'12) x"), [](driver::OptionBlock& b) { b.language_level = '7'; });
    EXPECT_EQ(numbers, std::vector<int>{1040});
    const IoItem* item = only_io_item(*fe1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->code, 160);
    ASSERT_NE(item->control->others, nullptr);
    EXPECT_EQ(item->control->others->code, 7);
    run(in_subroutine("write (6'3, 100) x\n100 format (a)"), [](driver::OptionBlock& b) { b.language_level = '7'; });
    EXPECT_EQ(numbers, std::vector<int>{1040});
    run(in_subroutine("read (5'12) x"));
    EXPECT_FALSE(numbers.empty());
    fe1 = run(in_subroutine("open (10, recl=80)"), [](driver::OptionBlock& b) { b.language_level = '7'; });
    EXPECT_EQ(numbers, std::vector<int>{1449});
    item = only_io_item(*fe1);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->control->others, nullptr);
    ASSERT_NE(item->control->others->next, nullptr);
    EXPECT_EQ(item->control->others->next->code, 28);   // ACCESS='DIRECT'
}

TEST_F(IoTest, TypeBecomesPrint) {
    auto fe1 = run(in_subroutine("type 100, x\n100 format (a)"));
    ASSERT_TRUE(numbers.empty()) << numbers[0];
    EXPECT_EQ(fe1->nodes[1].code, code::kPrint);
    const IoItem* item = only_io_item(*fe1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->code, 172);
    ASSERT_NE(item->control->format, nullptr);
    EXPECT_EQ(item->control->format->format_form, kFormatFormLabel);
}

TEST_F(IoTest, PositionalUnitAndFormatAndTheFirstLabelSpecifier) {
    auto fe1 = run(in_subroutine("read (5, 100, end=10) x\n100 format (a)\n10 continue"));
    ASSERT_TRUE(numbers.empty()) << numbers[0];
    const IoItem* item = only_io_item(*fe1);
    ASSERT_NE(item, nullptr);
    const ControlRecord* r = item->control;
    ASSERT_NE(r->unit, nullptr);
    EXPECT_EQ(r->unit->code, 3);
    ASSERT_NE(r->format, nullptr);
    EXPECT_EQ(r->format->code, 8);
    EXPECT_EQ(r->format->format_form, kFormatFormLabel);
    const auto* format = static_cast<const FormatRecord*>(r->format->value);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->number, 100u);
    ASSERT_NE(r->end, nullptr);
    EXPECT_EQ(r->end->code, 6);
    EXPECT_EQ(r->count, 3);
    // END= started a new item list: a generated label of the READ.
    int generated = 0;
    for (const LabelItem* l = fe1->labels; l; l = l->next)
        if ((l->flags & kLabelGenerated) && l->statement == &fe1->nodes[1]) ++generated;
    EXPECT_EQ(generated, 2);   // the first executable statement's and END='s
}

TEST_F(IoTest, ConstantFormatTakesANumberedPosition) {
    constants = true;
    auto fe1 = run(in_subroutine("write (6, '(I5, A)') n, s"));
    ASSERT_TRUE(numbers.empty());
    const IoItem* item = only_io_item(*fe1);
    ASSERT_NE(item, nullptr);
    const ControlSpecifier* f = item->control->format;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->format_form, kFormatFormLabel);
    const auto* format = static_cast<const FormatRecord*>(f->value);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format, fe1->formats);
    EXPECT_TRUE(format->flags & kFormatChecked);
    bool numbered = false;
    for (const LabelItem* l = fe1->labels; l; l = l->next)
        if (l->mode == 2 && l->format == format) numbered = l->number == format->number;
    EXPECT_TRUE(numbered);
    // Two list items, in source order.
    ASSERT_NE(item->list, nullptr);
    EXPECT_EQ(item->list->op, opc::kComma);
    ASSERT_NE(item->list->next, nullptr);
    EXPECT_EQ(item->list->next->op, opc::kEnd);
}

TEST_F(IoTest, FormatInAVariable) {
    auto fe1 = run(in_subroutine("write (6, fmt=f) x"));
    ASSERT_TRUE(numbers.empty());
    const IoItem* item = only_io_item(*fe1);
    ASSERT_NE(item, nullptr);
    const ControlSpecifier* f = item->control->format;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->format_form, kFormatFormVariable);
    const auto* node = static_cast<const Dex*>(f->value);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->operand, variable(*fe1, "F"));
    EXPECT_EQ(item->code, 151);
}

}  // namespace
}  // namespace rzq::scan
