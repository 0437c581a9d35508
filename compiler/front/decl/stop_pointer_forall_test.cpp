// STOP, PAUSE, pointer assignment and FORALL over parsed free-form units.
#include <cstring>
#include <string>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/scan/specification_items.h"
#include "front/scan/statement_test_fixture.h"

namespace rzq::scan {
namespace {

using ExecutableTest = testing::StatementTest;

std::string in_subroutine(const std::string& body) { return "subroutine s\n" + body + "\nend\n"; }

TEST_F(ExecutableTest, Messages) {
    struct Case {
        const char* body;
        std::vector<int> numbers;
    } cases[] = {
        {"stop 1234567", {1415}},
        {"stop 'a'//'b'", {1416}},
        {"stop 'done'", {}},
        {"stop 12 x", {1121}},
        {"stop (1)", {1416}},
        {"pointer p\np => t", {}},
        {"x => t", {1386}},
        {"a(1) => t", {1386}},
        // Classification takes no pointer assignment whose left side is no designator.
        {"p + 1 => t", {1302}},
        {"pointer p\np => ", {1352}},
        {"forall (a(i) > 0) x = 1", {1081}},
        {"forall (i = 1) x = 1", {1159}},
        {"forall (i = 1:n) call s(i)", {1082}},
        {"end forall", {1080}},
        {"forall (i = 1:n)\ncall s\nend forall", {1083}},
        {"forall (i = 1:n)\ninteger k\nend forall", {1083}},
        {"forall (i = 1:n)\nx = i\nend forall x", {1079}},
        {"l: forall (i = 1:n)\nx = i\nend forall m", {1078}},
        {"l: forall (i = 1:n)\nx = i\nend forall", {1078}},
        {"l: forall (i = 1:n)\nx = i\nend forall l", {}},
        {"forall (i = 1:n, j = 1:m, i > j)\nx = i\nend forall", {}},
        {"forall (i = 1:n) x", {1082}},
        {"forall (i = 1:2, )\nend forall", {1104, 1080}},
        {"forall i = 1:n\nend forall", {1302, 1121, 1080}},   // FORALL I is no name
        {"forall (i = :n)\nend forall", {2538, 1080}},
        {"forall (i = 1:n)\nx = i", {1084}},
        {"forall (i = 1:n)\nforall (j = 1:n)\nx = i\nend forall", {1084}},
        {"do i = 1, 2\nforall (j = 1:n)\nend do", {1083, 1084, 1131}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        run(in_subroutine(c.body));
        EXPECT_EQ(numbers, c.numbers);
    }
}

TEST_F(ExecutableTest, PauseUnderTheDeletedAndObsolescentChecks) {
    run(in_subroutine("pause"), [](driver::OptionBlock& b) {
        b.f95_deleted_check = 1;
        b.f90_obsolescent_check = 1;
    });
    EXPECT_EQ(numbers, std::vector<int>{3800});
    run(in_subroutine("pause"), [](driver::OptionBlock& b) { b.f90_obsolescent_check = 1; });
    EXPECT_EQ(numbers, std::vector<int>{3900});
    run(in_subroutine("pause"));
    EXPECT_TRUE(numbers.empty());
}

TEST_F(ExecutableTest, StopKeepsTheLastFiveDigits) {
    constants = true;
    auto fe1 = run(in_subroutine("stop 1234567"));
    EXPECT_EQ(numbers, std::vector<int>{1415});
    auto stops = items(*fe1, code::kStop);
    ASSERT_EQ(stops.size(), 1u);
    const auto* item = static_cast<const StopItem*>(stops[0]);
    EXPECT_EQ(item->form, kStopDigits);
    ASSERT_NE(item->operand, nullptr);
    const char* value = reinterpret_cast<const char*>(item->operand) + front::kConstantHeadSize;
    std::uint32_t length = 0;
    std::memcpy(&length, value, 4);
    EXPECT_EQ(std::string(value + 4, length), "34567");
}

TEST_F(ExecutableTest, StopEndsTheFlowPauseDoesNot) {
    run(in_subroutine("stop\nx = 1"));
    EXPECT_EQ(numbers, std::vector<int>{1309});
    run(in_subroutine("pause\nx = 1"));
    EXPECT_TRUE(numbers.empty());
    auto fe1 = run(in_subroutine("stop 'done'"));
    auto stops = items(*fe1, code::kStop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(static_cast<const StopItem*>(stops[0])->form, kStopCharacter);
}

TEST_F(ExecutableTest, PointerAssignmentKeepsBothChains) {
    auto fe1 = run(in_subroutine("pointer p\np => t"));
    ASSERT_TRUE(numbers.empty());
    auto a = items(*fe1, code::kPointerAssignment);
    ASSERT_EQ(a.size(), 1u);
    const auto* item = static_cast<const PointerAssignmentItem*>(a[0]);
    ASSERT_NE(item->pointer, nullptr);
    EXPECT_EQ(item->pointer->operand, variable(*fe1, "P"));
    EXPECT_EQ(item->pointer->op, opc::kEnd);
    ASSERT_NE(item->target, nullptr);
    EXPECT_EQ(item->target->operand, variable(*fe1, "T"));
    fe1 = run(in_subroutine("x => t"));
    a = items(*fe1, code::kPointerAssignment);
    EXPECT_TRUE(a.empty());
}

TEST_F(ExecutableTest, ForallStatementBracketsItsAssignment) {
    auto fe1 = run(in_subroutine("forall (i = 1:n) x = i"));
    ASSERT_TRUE(numbers.empty()) << numbers[0];
    std::vector<int> c = codes(*fe1);
    EXPECT_EQ(c, (std::vector<int>{code::kForall, code::kAssignment, code::kEndForall}));
    auto f = items(*fe1, code::kForall);
    ASSERT_EQ(f.size(), 1u);
    const auto* item = static_cast<const ForallItem*>(f[0]);
    const ForallHeader* h = item->header;
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->kind, kForallHeaderKind);
    ASSERT_NE(h->indexes, nullptr);
    EXPECT_EQ(h->indexes->next, nullptr);
    const il::Var* i = variable(*fe1, "I");
    EXPECT_EQ(h->indexes->variable, i);
    ASSERT_NE(h->indexes->stride, nullptr);
    EXPECT_EQ(attributes_of(i)->size_flags & kSizeForallIndex, 0u);
    auto e = items(*fe1, code::kEndForall);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(item->end, e[0]);
    EXPECT_EQ(static_cast<const EndForallItem*>(e[0])->forall, item);
    EXPECT_EQ(static_cast<const EndForallItem*>(e[0])->header, h);
}

TEST_F(ExecutableTest, ForallConstructWithIndexesAndMask) {
    auto fe1 = run(in_subroutine("forall (i = 1:n, j = 1:m:2, i > j)\nx = i\nend forall"));
    ASSERT_TRUE(numbers.empty()) << numbers[0];
    EXPECT_EQ(codes(*fe1), (std::vector<int>{code::kForall, code::kAssignment, code::kEndForall}));
    const auto* item = static_cast<const ForallItem*>(items(*fe1, code::kForall)[0]);
    const ForallHeader* h = item->header;
    ASSERT_NE(h->indexes, nullptr);
    ASSERT_NE(h->indexes->next, nullptr);
    EXPECT_EQ(h->indexes->next->previous, h->indexes);
    EXPECT_EQ(h->indexes->next->variable, variable(*fe1, "J"));
    EXPECT_NE(h->mask, nullptr);
    EXPECT_EQ(attributes_of(variable(*fe1, "J"))->size_flags & kSizeForallIndex, 0u);
}

TEST_F(ExecutableTest, ForallStatementInFixedForm) {
    const auto fixed = [](driver::OptionBlock& b) { b.fixed_form = 1; };
    const std::vector<int> bracketed{code::kForall, code::kAssignment, code::kEndForall};
    auto fe1 = run("      SUBROUTINE S\n      FORALL (I = 1:N) X = I\n      END\n", fixed);
    EXPECT_TRUE(numbers.empty());
    EXPECT_EQ(codes(*fe1), bracketed);
    fe1 = run("      SUBROUTINE S\n      FORALL (I = 1:N)\n     &  X = I\n      END\n", fixed);
    EXPECT_TRUE(numbers.empty());
    EXPECT_EQ(codes(*fe1), bracketed);
    fe1 = run("      SUBROUTINE S\n      FORALL (I = 1:N)\n      X = I\n      END FORALL\n      END\n", fixed);
    EXPECT_TRUE(numbers.empty());
    EXPECT_EQ(codes(*fe1), bracketed);
}

TEST_F(ExecutableTest, ForallStatementAsTheActionOfALogicalIf) {
    auto fe1 = run(in_subroutine("logical l\nif (l) forall (i = 1:n) x = i\ny = 1"));
    ASSERT_TRUE(numbers.empty()) << numbers[0];
    EXPECT_EQ(codes(*fe1), (std::vector<int>{code::kLogicalIf, code::kForall, code::kAssignment,
                                             code::kEndForall, code::kAssignment}));
}

// A DO statement inside a FORALL construct is rejected by the order check,
// so no DO loop is left open there for END FORALL to close.
TEST_F(ExecutableTest, DoInsideForallIsRejected) {
    auto fe1 = run(in_subroutine("forall (i = 1:n)\ndo j = 1, 2\nend forall"));
    EXPECT_EQ(numbers, std::vector<int>{1083});
    EXPECT_TRUE(items(*fe1, code::kDo).empty());
}

}  // namespace
}  // namespace rzq::scan
