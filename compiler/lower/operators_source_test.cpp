// CHARACTER operators of array and run-time-length operands, lowered from
// real sources.
#include <string>
#include <vector>

#include "lower/runtime_temporaries.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower::testing {
namespace {

class CharacterOperatorTest : public SourceLoweringFixture {
protected:
    static std::vector<il::Gen*> with_opcode(const std::vector<il::Gen*>& ops, int opcode) {
        std::vector<il::Gen*> out;
        for (il::Gen* g : ops)
            if (g->opcode == opcode) out.push_back(g);
        return out;
    }
    // The run-time routine codes of the calls, in order.
    static std::vector<int> routine_calls(const std::vector<il::Gen*>& ops) {
        std::vector<int> out;
        for (il::Gen* g : ops)
            if (g->opcode == opc::kCallpe && g->operand(2) && g->operand(2)->kind == il::kind::kLbd)
                out.push_back(static_cast<il::Lbd*>(g->operand(2))->key);
        return out;
    }
    static std::int64_t length_of(const il::Record* operand) {
        auto* l = static_cast<const il::Lgs*>(operand);
        EXPECT_TRUE(l->flags & operand_flag::kHasLength);
        const il::Record* n = l->fourth.operand;
        return n && n->kind == il::kind::kCnt ? front::integer_value(static_cast<const il::Cnt*>(n)) : -1;
    }
};

// Element by element, each array operand with its stride list (operands 5
// and 6); a scalar constant is padded to the other operand's length.
TEST_F(CharacterOperatorTest, VectorComparisonsCarryTheStrideLists) {
    struct Row {
        const char* statement;
        int opcode;
        bool left_array, right_array;
    };
    const Row rows[] = {
        {"l = a .eq. b", 323, true, true},
        {"l = a .lt. c", 321, true, false},
        {"l = 'AB' .ne. b", 326, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.statement);
        std::vector<il::Gen*> ops = lowered_source(std::string("subroutine s(a, b, c, l)\n"
                                                               "character(4) a(10), b(10), c\nlogical l(10)\n") +
                                                   row.statement + "\nend\n");
        std::vector<il::Gen*> compares = with_opcode(ops, row.opcode);
        ASSERT_EQ(compares.size(), 1u);
        il::Gen* g = compares[0];
        EXPECT_EQ(g->operand(1)->kind, il::kind::kVtd);
        EXPECT_EQ(length_of(g->operand(2)), 4);
        EXPECT_EQ(length_of(g->operand(3)), 4);
        EXPECT_EQ(g->operand(5) != nullptr, row.left_array);
        EXPECT_EQ(g->operand(6) != nullptr, row.right_array);
        for (int i : {5, 6}) {
            if (g->operand(i)) {
                EXPECT_EQ(g->operand(i)->kind, il::kind::kSfd);
            }
        }
        if (!row.left_array) {
            auto* padded = static_cast<il::Lgs*>(g->operand(2));
            ASSERT_EQ(padded->link->kind, il::kind::kCnt);
            EXPECT_EQ(std::string(static_cast<il::Cnt*>(padded->link)->char_text(), 4), "AB  ");
        }
        // The scalar forms are not used.
        EXPECT_TRUE(with_opcode(ops, row.opcode - opc::kVector).empty());
    }
}

// A concatenation whose total length is known only at run time, built
// through a temporary: storage of that length is allocated for the
// statement and released after it.
TEST_F(CharacterOperatorTest, RunTimeLengthConcatenationGoesThroughAllocatedStorage) {
    std::vector<il::Gen*> ops = lowered_source("subroutine s(a, b)\ncharacter(*) a, b\na = b // a\nend\n");
    EXPECT_EQ(routine_calls(ops), (std::vector<int>{kRoutineXalc, kRoutineXdal}));
    std::vector<il::Gen*> moves = with_opcode(ops, opc::kCmove);
    ASSERT_EQ(moves.size(), 3u);
    // Both operands into the temporary, at offset 0 and after B; then the temporary into A.
    il::Record* storage = moves[0]->operand(1)->link;
    EXPECT_EQ(moves[1]->operand(1)->link, storage);
    EXPECT_EQ(moves[0]->operand(1)->kind, il::kind::kExd);
    EXPECT_EQ(moves[2]->operand(2)->link, storage);
    EXPECT_EQ(moves[2]->operand(1)->link, named("A"));
    // The second piece starts where the first, stopped at A's length, ends.
    EXPECT_EQ(static_cast<il::Lgs*>(moves[1]->operand(1))->first, static_cast<il::Lgs*>(moves[0]->operand(1))->fourth.operand);
    EXPECT_EQ(with_opcode(ops, opc::kMin).size(), 1u);
    // The allocation comes before the first move, the release after the last.
    std::size_t allocate = 0, release = 0, first = 0, last = 0;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (ops[i] == moves[0]) first = i;
        if (ops[i] == moves[2]) last = i;
        if (ops[i]->opcode == opc::kCallpe && ops[i]->operand(2)->kind == il::kind::kLbd) {
            int key = static_cast<il::Lbd*>(ops[i]->operand(2))->key;
            (key == kRoutineXalc ? allocate : release) = i;
        }
    }
    EXPECT_LT(allocate, first);
    EXPECT_GT(release, last);
}

// A source overlapping its target is built in a temporary of the target's
// length: the pieces stop at its end.
TEST_F(CharacterOperatorTest, TemporaryPiecesStopAtTheTargetsLength) {
    std::vector<il::Gen*> ops = with_opcode(
        lowered_source("program p\ncharacter(6) t\ncharacter(4) b\nt = t(1:4) // b\nend\n"), opc::kCmove);
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(length_of(ops[0]->operand(1)), 4);
    EXPECT_EQ(length_of(ops[1]->operand(1)), 2);
    EXPECT_EQ(static_cast<il::Lgs*>(ops[1]->operand(1))->displacement, 4);
    EXPECT_EQ(ops[1]->operand(2)->link, named("B"));
    EXPECT_EQ(ops[2]->operand(1)->link, named("T"));
}

// An array target that may overlap its concatenation: every element is
// built in an array temporary first, then the temporary is moved in a
// region of its own.
TEST_F(CharacterOperatorTest, ArrayConcatenationThroughAnArrayTemporary) {
    std::vector<il::Gen*> ops =
        lowered_source("subroutine s(a, b, n)\ninteger n\ncharacter(*) a(n), b(n)\nb = a // 'x'\nend\n");
    std::vector<int> codes;
    for (il::Gen* g : ops)
        if (g->opcode == opc::kVcmove || g->opcode == 178 || g->opcode == 179) codes.push_back(g->opcode);
    constexpr int kOvcr = 178, kCvcr = 179;
    EXPECT_EQ(codes, (std::vector<int>{kOvcr, opc::kVcmove, opc::kVcmove, kCvcr, kOvcr, opc::kVcmove, kCvcr}));
    std::vector<il::Gen*> moves = with_opcode(ops, opc::kVcmove);
    ASSERT_EQ(moves.size(), 3u);
    il::Record* temporary = moves[0]->operand(1)->link;
    EXPECT_EQ(moves[1]->operand(1)->link, temporary);
    EXPECT_EQ(moves[2]->operand(2)->link, temporary);
    EXPECT_EQ(moves[2]->operand(1)->link, named("B"));
    // The temporary's elements have B's length, known at run time.
    EXPECT_EQ(static_cast<il::Var*>(temporary)->descriptor->size, static_cast<il::Lgs*>(moves[2]->operand(1))->fourth.operand);
    for (il::Gen* g : moves) EXPECT_NE(g->operand(5), nullptr);
    EXPECT_EQ(moves[1]->operand(6), nullptr);  // the scalar constant
}

// An overlapping array assignment of run-time length: the source goes into
// an array temporary whose elements have the target's length.
TEST_F(CharacterOperatorTest, OverlappingArrayOfRunTimeLengthThroughATemporary) {
    std::vector<il::Gen*> moves = with_opcode(
        lowered_source("subroutine s(a, n)\ninteger n\ncharacter(*) a(n)\na(2:n) = a(1:n-1)\nend\n"), opc::kVcmove);
    ASSERT_EQ(moves.size(), 2u);
    il::Record* temporary = moves[0]->operand(1)->link;
    EXPECT_EQ(moves[1]->operand(2)->link, temporary);
    EXPECT_EQ(moves[0]->operand(2)->link, named("A"));
    EXPECT_EQ(moves[1]->operand(1)->link, named("A"));
    il::Record* length = static_cast<il::Lgs*>(moves[1]->operand(1))->fourth.operand;
    ASSERT_NE(length, nullptr);
    EXPECT_NE(length->kind, il::kind::kCnt);
    EXPECT_EQ(static_cast<il::Var*>(temporary)->descriptor->size, length);
    // The temporary's first stride is that length.
    front::Ard* info = front::array_of(static_cast<il::Var*>(temporary));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->sfd->multipliers[0], length);
}

}  // namespace
}  // namespace rzq::lower::testing
