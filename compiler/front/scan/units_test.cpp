#include "front/scan/units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "front/scan/fe0_test_util.h"

namespace rzq::scan {
namespace {

using test::HeapBuilder;
using test::name_of;
using test::unit_vector;

std::vector<const LineRecord*> records_of(const driver::UnitEntry* u) {
    std::vector<const LineRecord*> v;
    for (const LineRecord* r = u->statements; r; r = r->next) v.push_back(r);
    return v;
}

TEST(Units, EmptySourceGivesOneMainProgram) {
    HeapBuilder b;
    auto units = unit_vector(b.finish());
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0]->kind, 1);
    EXPECT_STREQ(units[0]->name, "MAIN");
    EXPECT_EQ(name_of(units[0]->name_record->twin()), "main");
    EXPECT_EQ(units[0]->default_name, 1);
    ASSERT_NE(units[0]->statements, nullptr);
    EXPECT_TRUE(units[0]->statements->flags & kRecFileMarker);
}

TEST(Units, NamesKeepTheirCaseUnderKeepCase) {
    UnitOptions o;
    o.keep_case = true;
    HeapBuilder b(o);
    b.statement("Subroutine Sub");
    b.statement("end");
    auto units = unit_vector(b.finish());
    EXPECT_STREQ(units[0]->name, "Sub");
    EXPECT_EQ(units[0]->name_record->twin(), nullptr);
}

TEST(Units, ProgramWithContainedSubroutine) {
    HeapBuilder b;
    for (const char* s : {"PROGRAM P", "CONTAINS", "SUBROUTINE S", "END SUBROUTINE", "END PROGRAM"})
        b.statement(s);
    auto units = unit_vector(b.finish());
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0]->kind, 1);
    EXPECT_STREQ(units[0]->name, "P");
    EXPECT_EQ(units[0]->default_name, 0);
    const UnitScopeNode* top = units[0]->scope;
    ASSERT_NE(top->contained, nullptr);
    EXPECT_EQ(top->contained->kind, 4);
    EXPECT_EQ(top->contained->flags, kScopeContained);
    EXPECT_EQ(name_of(top->contained->name), "S");
    EXPECT_EQ(top->contained->parent, top);
}

TEST(Units, EndWithAWordNamingNoUnitInAConstructIsNoUnitEnd) {
    // The statements after SUBROUTINE S, the label of each (0 none), and
    // the code the last one gets: 0 for the misspelt END of a construct,
    // which leaves the unit open; END (30) when it ends the unit.
    struct Row {
        std::vector<std::pair<const char*, std::uint32_t>> body;
        std::uint8_t code;
        std::uint8_t state;
    };
    const std::vector<Row> rows = {
        {{{"SELECT CASE (I)", 0}, {"ENDSELCT", 0}}, 0, 2},
        {{{"DO I = 1, 2", 0}, {"END DP", 0}}, 0, 2},
        {{{"OUTER: DO", 0}, {"IF (X) THEN", 0}, {"END IF", 0}, {"END OUTR", 0}}, 0, 2},
        {{{"WHERE (A > 0)", 0}, {"END WHRE", 0}}, 0, 2},
        {{{"FORALL (I = 1:2)", 0}, {"END FORAL", 0}}, 0, 2},
        // A misspelt unit word, a closed construct, a loop that ends on a
        // label, or a bare END: the unit's END.
        {{{"DO I = 1, 2", 0}, {"END SUBROUTIN", 0}}, 30, 1},
        {{{"DO I = 1, 2", 0}, {"END DO", 0}, {"END DP", 0}}, 30, 1},
        {{{"DO 10 I = 1, 2", 0}, {"END DP", 0}}, 30, 1},
        {{{"DO I = 1, 2", 0}, {"DO 10 J = 1, 2", 0}, {"END DO", 10}, {"END DO", 0}, {"END DP", 0}}, 30, 1},
        {{{"SELECT CASE (I)", 0}, {"END", 0}}, 30, 1},
        // A labelled loop ends on its label, leaving the block around it open.
        {{{"DO I = 1, 2", 0}, {"DO 10 J = 1, 2", 0}, {"CONTINUE", 10}, {"END DP", 0}}, 0, 2},
    };
    for (const Row& row : rows) {
        HeapBuilder b;
        b.statement("SUBROUTINE S");
        LineRecord* last = nullptr;
        for (const auto& [text, label] : row.body) last = b.statement(text, label);
        EXPECT_EQ(last->code, row.code) << row.body.back().first;
        EXPECT_EQ(b.builder.nesting_state(), row.state) << row.body.back().first;
    }
}

TEST(Units, HeaderWithoutContainsIsDecidedByItsEnd) {
    // END SUBROUTINE: the CONTAINS it lacks is taken as there.
    HeapBuilder b;
    b.statement("PROGRAM P");
    b.statement("X = 1");
    LineRecord* header = b.statement("SUBROUTINE S");
    b.statement("END SUBROUTINE S");
    EXPECT_EQ(b.builder.nesting_state(), 5);
    b.statement("END PROGRAM P");
    auto units = unit_vector(b.finish());
    ASSERT_EQ(units.size(), 1u);
    EXPECT_TRUE(header->flags_byte & kByteImpliedContains);
    ASSERT_NE(units[0]->scope->contained, nullptr);
    EXPECT_EQ(units[0]->scope->contained->kind, 4);
    // A bare END is the host's: the unit ends there and holds no procedure.
    HeapBuilder c;
    c.statement("PROGRAM P");
    c.statement("X = 1");
    header = c.statement("SUBROUTINE S");
    c.statement("END");
    EXPECT_EQ(c.builder.nesting_state(), 1);
    units = unit_vector(c.finish());
    ASSERT_EQ(units.size(), 1u);
    EXPECT_FALSE(header->flags_byte & kByteImpliedContains);
    EXPECT_EQ(units[0]->scope->contained, nullptr);
}

TEST(Units, ModuleProcedureAndTwoEnds) {
    HeapBuilder b;
    b.statement("MODULE M");
    b.statement("CONTAINS");
    b.statement("FUNCTION F()");
    b.statement("END");
    EXPECT_EQ(b.builder.nesting_state(), 3);
    b.statement("END MODULE");
    EXPECT_EQ(b.builder.nesting_state(), 1);
    auto units = unit_vector(b.finish());
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0]->kind, 7);
    ASSERT_NE(units[0]->scope->contained, nullptr);
    EXPECT_EQ(units[0]->scope->contained->kind, 9);
    EXPECT_EQ(name_of(units[0]->scope->contained->name), "F");
}

TEST(Units, CommentsBetweenUnitsBelongToTheNextAfterAFileMarker) {
    HeapBuilder b;
    b.statement("SUBROUTINE A");
    b.statement("END");
    b.comment("! about B");
    b.statement("SUBROUTINE B");
    b.statement("END");
    auto units = unit_vector(b.finish());
    ASSERT_EQ(units.size(), 2u);
    EXPECT_STREQ(units[0]->name, "A");
    EXPECT_STREQ(units[1]->name, "B");
    EXPECT_EQ(units[0]->kind, 5);
    EXPECT_EQ(units[1]->kind, 5);
    auto a = records_of(units[0]);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a.back()->code, code::kEnd);
    auto r = records_of(units[1]);
    ASSERT_GE(r.size(), 3u);
    EXPECT_TRUE(r[0]->flags & kRecFileMarker);
    EXPECT_FALSE(r[0]->flags & kRecSkipped);
    EXPECT_EQ(r[1]->kind, kLineComment);
    EXPECT_EQ(r[2]->code, code::kSubroutine);
}

TEST(Units, UnnamedBlockDataKeepsItsDefaultName) {
    HeapBuilder b;
    b.statement("BLOCK DATA");
    b.statement("END");
    auto units = unit_vector(b.finish());
    EXPECT_EQ(units[0]->kind, 2);
    EXPECT_STREQ(units[0]->name, "__BLKDT__");
    EXPECT_EQ(units[0]->default_name, 1);
}

TEST(Units, InterfaceBodyInsideASubroutine) {
    HeapBuilder b;
    for (const char* s : {"SUBROUTINE T", "INTERFACE", "SUBROUTINE X", "END", "END INTERFACE"}) b.statement(s);
    EXPECT_EQ(b.builder.nesting_state(), 2);
    b.statement("END");
    auto units = unit_vector(b.finish());
    const UnitScopeNode* top = units[0]->scope;
    ASSERT_NE(top->interface_bodies, nullptr);
    EXPECT_EQ(top->interface_bodies->kind, 5);
    EXPECT_EQ(top->interface_bodies->flags, kScopeInterfaceBody);
    EXPECT_EQ(top->interface_bodies->interface_depth, 1u);
    EXPECT_EQ(name_of(top->interface_bodies->name), "X");
    EXPECT_EQ(units.size(), 1u);
}

TEST(Units, EntryNodesAndResultClause) {
    HeapBuilder b;
    for (const char* s : {"FUNCTION F(X)", "ENTRY E1(Y)", "ENTRY E2(Z) RESULT(R)", "END"}) b.statement(s);
    auto units = unit_vector(b.finish());
    EXPECT_EQ(units[0]->kind, 6);
    EXPECT_STREQ(units[0]->name, "F");
    const UnitScopeNode* e = units[0]->scope->entries;
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->next, nullptr);
    EXPECT_EQ(name_of(e->name), "E1");
    EXPECT_EQ(e->flags, kScopeEntry | kScopeNoResult);
    EXPECT_EQ(e->kind, 6);
    EXPECT_EQ(name_of(e->next->name), "E2");
    EXPECT_EQ(e->next->flags, kScopeEntry);
}

TEST(Units, LogicalIfWithWhereGivesThreeRecordsInFreeForm) {
    HeapBuilder b;
    b.statement("IF (A) WHERE (M) X = Y");
    auto units = unit_vector(b.finish());
    auto r = records_of(units[0]);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0]->code, code::kLogicalIf);
    EXPECT_FALSE(r[0]->flags & kRecAction);
    EXPECT_EQ(r[1]->code, code::kWhere);
    EXPECT_TRUE(r[1]->flags & kRecAction);
    EXPECT_EQ(r[2]->code, code::kAssignment);
    EXPECT_TRUE(r[2]->flags & kRecAction);
    EXPECT_TRUE(r[2]->flags & kRecExecutable);
    EXPECT_STREQ(r[2]->text(), "IF (A) WHERE (M) X = Y");
}

TEST(Units, FixedFormPutsTheActionRecordsFirst) {
    UnitOptions o;
    o.fixed_form = true;
    HeapBuilder b(o);
    LineRecord* first = b.statement("IF (A) WHERE (M) X = Y");
    first->label = 0;
    auto units = unit_vector(b.finish());
    auto r = records_of(units[0]);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0]->code, code::kWhere);
    EXPECT_TRUE(r[0]->flags & kRecAction);
    EXPECT_EQ(r[1]->code, code::kAssignment);
    EXPECT_TRUE(r[1]->flags & kRecAction);
    EXPECT_EQ(r[2]->code, code::kLogicalIf);
    EXPECT_FALSE(r[2]->flags & kRecAction);
    EXPECT_TRUE(r[2]->flags & kRecLineStart);
}

TEST(Units, RecordsGetCodeExecutableAndPrefixFlags) {
    HeapBuilder b;
    LineRecord* h = b.statement("RECURSIVE PURE SUBROUTINE S(N)");
    LineRecord* d = b.statement("INTEGER N");
    LineRecord* l = b.statement("OUTER: DO I = 1, N");
    b.statement("END");
    auto units = unit_vector(b.finish());
    EXPECT_STREQ(units[0]->name, "S");
    EXPECT_TRUE(h->flags & kRecRecursive);
    EXPECT_TRUE(h->flags & kRecPure);
    EXPECT_FALSE(h->flags & kRecElemental);
    EXPECT_FALSE(h->flags & kRecExecutable);
    EXPECT_EQ(d->code, code::kInteger);
    EXPECT_FALSE(d->flags & kRecExecutable);
    EXPECT_EQ(l->code, code::kDo);
    EXPECT_TRUE(l->flags & kRecExecutable);
    EXPECT_TRUE(l->flags & kRecConstructName);
}

TEST(Units, DebugPacketAndEndDebug) {
    HeapBuilder b;
    b.statement("X = 1");
    LineRecord* d = b.statement("DEBUG");
    LineRecord* t = b.statement("TRACE ON");
    b.statement("END DEBUG");
    EXPECT_EQ(b.builder.nesting_state(), 1);
    LineRecord* after = b.statement("Y = 2");
    b.statement("END");
    auto units = unit_vector(b.finish());
    EXPECT_EQ(units.size(), 1u);
    EXPECT_TRUE(d->flags & kRecDebugPacket);
    EXPECT_TRUE(t->flags & kRecDebugPacket);
    EXPECT_FALSE(after->flags & kRecDebugPacket);
}

TEST(Units, IncludeStatementThatIsNoIncludeLine) {
    HeapBuilder b;
    LineRecord* r = b.statement("INCLUDE x");
    b.finish();
    EXPECT_EQ(r->kind, kLineInclude);
    EXPECT_TRUE(r->diagnostics & kDiagIncludeMalformed);
}

TEST(Units, HeaderlessStatementsMakeAMainProgram) {
    HeapBuilder b;
    b.statement("X = 1");
    auto units = unit_vector(b.finish());
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0]->kind, 1);
    EXPECT_STREQ(units[0]->name, "MAIN");
}

TEST(Units, EndSharingItsLineWithTheNextUnit) {
    HeapBuilder b;
    b.statement("SUBROUTINE A");
    b.statement("END");
    LineRecord* r = b.builder.make_record("SUBROUTINE B");
    r->kind = kLineInitial;
    r->flags = kRecSharedLine;   // after ';' on the END line
    r->part_length = 12;
    b.builder.add_statement(r, r, r, "SUBROUTINE B");
    b.statement("END");
    auto units = unit_vector(b.finish());
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0]->ends_before_semicolon, 1);
    EXPECT_EQ(units[1]->starts_after_semicolon, 1);
}

TEST(Units, TypedFunctionHeadersNameTheirUnitAndInternalProcedures) {
    HeapBuilder b;
    for (const char* s : {"INTEGER FUNCTION F(X)", "CONTAINS", "REAL*8 FUNCTION G()", "END", "END"})
        b.statement(s);
    b.statement("CHARACTER*8 FUNCTION H(Y)");
    b.statement("END");
    auto units = unit_vector(b.finish());
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0]->kind, 6);
    EXPECT_STREQ(units[0]->name, "F");
    ASSERT_NE(units[0]->scope->contained, nullptr);
    EXPECT_EQ(units[0]->scope->contained->kind, 3);
    EXPECT_EQ(name_of(units[0]->scope->contained->name), "G");
    EXPECT_EQ(units[1]->kind, 6);
    EXPECT_STREQ(units[1]->name, "H");
}

TEST(Units, UnitOptionsAreCopiedAtTheSplit) {
    driver::OptionBlock first{}, second{};
    first.language_level = '7';
    second.language_level = '9';
    HeapBuilder b;
    b.builder.unit_options = &first;
    b.statement("SUBROUTINE A");
    b.statement("END");
    b.builder.unit_options = &second;
    b.statement("SUBROUTINE B");
    b.statement("END");
    auto units = unit_vector(b.builder.finish(&second));
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0]->options.language_level, '9');   // the options in force when B began
    EXPECT_EQ(units[1]->options.language_level, '9');
}

TEST(Units, MalformedStatementsNeverStopTheScan) {
    const char* const kNasty[] = {
        "", "(", ")", "'open", "\"open", "5H", "999999H", "IF (", "IF (X", "IF (X) ", "TYPE(", "TYPE(A",
        "TYPE(A)", "TYPE,", "WHERE (", "WHERE (M", "FORALL (", "X = 5Habc", "ENTRY", "ENTRY E(", "FUNCTION",
        "SUBROUTINE", "MODULE", "CONTAINS", "INTERFACE", "INTERFACE", "END INTERFACE", "END INTERFACE",
        "END INTERFACE", "PURE", "RECURSIVE FUNCTION", "CHARACTER*(", "REAL(", "INTEGER FUNCTION F(",
        "DOUBLE PRECISION FUNCTION", "MODULE PROCEDURE", "&", "::", "A: ", ":", "L: IF", "ELSE WHERE",
        "END WHERE", "END IF", "END", "END", "END", "CONTAINS", "FUNCTION F", "INTERFACE", "CONTAINS",
        "END", "END", "END"};
    HeapBuilder b;
    for (const char* s : kNasty) b.statement(s);
    std::string long_name(5000, 'N');
    b.statement("CALL " + long_name + "(1)");
    EXPECT_FALSE(unit_vector(b.finish()).empty());

    HeapBuilder fresh;
    fresh.statement("SUBROUTINE " + long_name);
    auto units = unit_vector(fresh.finish());
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0]->name_length, 240);
}

// ---- ordering ------------------------------------------------------------------

std::vector<int> orders(driver::UnitEntry* list) {
    std::vector<int> v;
    for (auto* u : unit_vector(list)) v.push_back(u->order);
    return v;
}

TEST(UnitOrder, ModulesComeBeforeTheirUsers) {
    HeapBuilder b;
    for (const char* s : {"PROGRAM A", "USE M1", "END", "MODULE M1", "USE M2", "END MODULE", "MODULE M2",
                          "END MODULE"})
        b.statement(s);
    driver::UnitEntry* list = b.finish();
    order_units_by_use(list, false);
    EXPECT_EQ(orders(list), (std::vector<int>{3, 2, 1}));
}

TEST(UnitOrder, CircularUseGivesEveryUnitOneNumber) {
    HeapBuilder b;
    for (const char* s : {"MODULE A", "USE B", "END", "MODULE B", "USE A", "END", "SUBROUTINE S", "END"})
        b.statement(s);
    driver::UnitEntry* list = b.finish();
    order_units_by_use(list, false);
    std::vector<int> o = orders(list);
    std::vector<int> sorted = o;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3}));
}

TEST(UnitOrder, UseWithDoubleColonDoesNotReorder) {
    HeapBuilder b;
    for (const char* s : {"PROGRAM A", "USE :: M", "USE, INTRINSIC :: M", "END", "MODULE M", "END"})
        b.statement(s);
    driver::UnitEntry* list = b.finish();
    order_units_by_use(list, false);
    EXPECT_EQ(orders(list), (std::vector<int>{1, 2}));
}

TEST(UnitOrder, LongModuleNamesCompareOnTheirFirst240Characters) {
    std::string name(300, 'Q');
    HeapBuilder b;
    b.statement("PROGRAM A");
    b.statement("USE " + name);
    b.statement("END");
    b.statement("MODULE " + name);
    b.statement("END");
    driver::UnitEntry* list = b.finish();
    EXPECT_EQ(list->next->name_length, 240);
    order_units_by_use(list, false);
    EXPECT_EQ(orders(list), (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace rzq::scan
