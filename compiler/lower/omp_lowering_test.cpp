// OpenMP directives through FE1, FE2 and FE3: a PARALLEL region outlined
// into a contained unit that the fork-join call names, its private copies
// and the run-time calls of the constructs.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/long_options.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower {
namespace {

class OmpLoweringTest : public testing::SourceLoweringFixture {
protected:
    void SetUp() override {
        SourceLoweringFixture::SetUp();
        driver::set_openmp_directives(true);
    }
    void TearDown() override {
        driver::set_openmp_directives(false);
        SourceLoweringFixture::TearDown();
    }
    // The run-time codes the unit's CALLL operations name, in order.
    static std::vector<int> runtime_calls(Pud* u) {
        std::vector<int> out;
        for (il::Oud* b = u->first_block; b; b = static_cast<il::Oud*>(b->link))
            for (il::Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
                auto* g = static_cast<Gen*>(r);
                if ((g->opcode == opc::kCalll || g->opcode == opc::kCallpe) && g->operand(2) && g->operand(2)->kind == il::kind::kLbd)
                    out.push_back(static_cast<il::Lbd*>(g->operand(2))->key);
            }
        return out;
    }
    // The arguments of the unit's first call of the run-time code.
    static std::vector<Record*> arguments_of(Pud* u, int code) {
        std::vector<Record*> out;
        for (il::Oud* b = u->first_block; b; b = static_cast<il::Oud*>(b->link))
            for (il::Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
                auto* g = static_cast<Gen*>(r);
                if ((g->opcode != opc::kCalll && g->opcode != opc::kCallpe) || !g->operand(2) || g->operand(2)->kind != il::kind::kLbd ||
                    static_cast<il::Lbd*>(g->operand(2))->key != code)
                    continue;
                for (Record* a = static_cast<il::Aad*>(g->operand(3))->words[0]; a; a = a->link)
                    out.push_back(static_cast<il::Aae*>(a)->value);
                return out;
            }
        return out;
    }
    // Whether an operation of the unit names the variable.
    static bool names_variable(Pud* u, const Var* v) { return operations_naming(u, v) > 0; }
    // How many operations of the unit name the variable.
    static int operations_naming(Pud* u, const Var* v) {
        int count = 0;
        for (il::Oud* b = u->first_block; b; b = static_cast<il::Oud*>(b->link))
            for (il::Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
                auto* g = static_cast<Gen*>(r);
                bool found = false;
                for (int i = 1; i <= il::operand_count(g->opcode); ++i) {
                    Record* op = g->operand(i);
                    if (op == v || (op && il::is_lgs_kind(op->kind) && op->link == v)) found = true;
                    if (op && op->kind == il::kind::kAad)
                        for (Record* a = static_cast<il::Aad*>(op)->words[0]; a; a = a->link)
                            if (static_cast<il::Aae*>(a)->value == v) found = true;
                }
                count += found;
            }
        return count;
    }
    // How many operations of the unit reach the variable: as an operand,
    // the base or second operand of one, or an argument.
    static int operations_reaching(Pud* u, const Var* v) {
        auto reaches = [v](const Record* op) {
            if (!op) return false;
            if (op == v) return true;
            if (!il::is_lgs_kind(op->kind)) return false;
            const auto* l = static_cast<const il::Lgs*>(op);
            return l->link == v || l->second == v;
        };
        int count = 0;
        for (il::Oud* b = u->first_block; b; b = static_cast<il::Oud*>(b->link))
            for (il::Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
                auto* g = static_cast<Gen*>(r);
                bool found = false;
                for (int i = 1; i <= il::operand_count(g->opcode); ++i) {
                    Record* op = g->operand(i);
                    found = found || reaches(op);
                    if (op && op->kind == il::kind::kAad)
                        for (Record* a = static_cast<il::Aad*>(op)->words[0]; a; a = a->link)
                            found = found || reaches(static_cast<il::Aae*>(a)->value);
                }
                count += found;
            }
        return count;
    }
};

constexpr int kFork = 3101, kDo4 = 3102, kCopy = 3110, kLockTake = 3106, kLockGive = 3107, kReductionInit = 3108,
              kReductionCombine = 3109, kBarrier = 82;

TEST_F(OmpLoweringTest, ARegionBecomesAUnitTheForkJoinNames) {
    lowered_source(
        "program p\ninteger n\nn = 0\n!$omp parallel\n!$omp critical\nn = n + 1\n!$omp end critical\n"
        "!$omp end parallel\nprint *, n\nend\n");
    Pud* region = unit->first_child;
    ASSERT_NE(region, nullptr);
    EXPECT_STREQ(region->name->text(), "_PRL_1");
    EXPECT_EQ(region->parent, unit);
    EXPECT_EQ(region->nesting_level, unit->nesting_level + 1);
    EXPECT_EQ(region->prl_marks, il::pud_prl::kOutlined | il::pud_prl::kParallelRegion);
    EXPECT_TRUE(region->frame_flags & il::pud_frame::kRecursive);
    // The host forks; the region's statements are the unit's, the shared
    // variable the host's.
    EXPECT_EQ(runtime_calls(unit), std::vector<int>({55, kFork, 6}));  // compile options, fork, PRINT
    std::vector<Record*> fork = arguments_of(unit, kFork);
    ASSERT_EQ(fork.size(), 3u);
    EXPECT_EQ(fork[2], region);
    EXPECT_EQ(runtime_calls(region), std::vector<int>({kLockTake, kLockGive}));
    EXPECT_TRUE(names_variable(region, named("N")));
}

TEST_F(OmpLoweringTest, AnIfClauseIsEvaluatedIntoALogicalTemporaryBeforeTheFork) {
    lowered_source("program p\ninteger n\nn = 200\n!$omp parallel if(n > 100)\nn = 1\n!$omp end parallel\nend\n");
    std::vector<Record*> fork = arguments_of(unit, kFork);
    ASSERT_EQ(fork.size(), 3u);
    ASSERT_EQ(fork[1]->kind, il::kind::kVar);
    EXPECT_EQ(fork[1]->type, il::type::kL4);
    EXPECT_NE(fork[1], named("N"));
}

TEST_F(OmpLoweringTest, APrivateScalarIsRenamedToTheRegionsCopy) {
    lowered_source(
        "program p\ninteger i, s, t\ns = 0\n!$omp parallel do private(t) reduction(+:s)\ndo i = 1, 10\n"
        "t = i * 2\ns = s + t\nend do\nprint *, s, t\nend\n");
    Pud* region = unit->first_child;
    ASSERT_NE(region, nullptr);
    // t, s and the DO variable are the region's own; the host keeps its t
    // for the PRINT after the region.
    EXPECT_FALSE(names_variable(region, named("T")));
    EXPECT_FALSE(names_variable(region, named("I")));
    EXPECT_TRUE(names_variable(unit, named("T")));
    EXPECT_EQ(runtime_calls(region), std::vector<int>({kReductionInit, kDo4, kBarrier, kReductionCombine}));
    // The combination reads the copy into the host's s.
    std::vector<Record*> combine = arguments_of(region, kReductionCombine);
    ASSERT_EQ(combine.size(), 5u);
    EXPECT_EQ(combine[3], named("S"));
    EXPECT_NE(combine[4], named("S"));
}

TEST_F(OmpLoweringTest, ArrayCopiesAreTheRegionsAndAReductionCombinesIntoTheOriginal) {
    lowered_source(
        "program p\ninteger i, a(3), w(2,2)\na = 0\n!$omp parallel do private(w) reduction(+:a)\n"
        "do i = 1, 9\nw = i\na(mod(i,3)+1) = a(mod(i,3)+1) + w(1,2)\nend do\nprint *, a\nend\n");
    Pud* region = unit->first_child;
    ASSERT_NE(region, nullptr);
    // Only the combination names the host's a.
    EXPECT_EQ(operations_naming(region, named("A")), 1);
    EXPECT_FALSE(names_variable(region, named("W")));
    EXPECT_EQ(runtime_calls(region), std::vector<int>({kReductionInit, kDo4, kBarrier, kReductionCombine}));
    std::vector<Record*> combine = arguments_of(region, kReductionCombine);
    ASSERT_EQ(combine.size(), 5u);
    EXPECT_EQ(combine[3], named("A"));
    ASSERT_EQ(combine[4]->kind, il::kind::kVar);
    EXPECT_NE(combine[4], named("A"));
    EXPECT_TRUE(static_cast<Var*>(combine[4])->shape_flags & il::kShapeArray);
}

TEST_F(OmpLoweringTest, ADummysCopyIsReachedThroughASlotOfTheRegion) {
    lowered_source(
        "subroutine s(x, a)\ninteger x, a(3), i\n!$omp parallel do firstprivate(x) reduction(+:a)\n"
        "do i = 1, 9\na(mod(i,3)+1) = a(mod(i,3)+1) + x\nx = 0\nend do\nend\n");
    Pud* region = unit->first_child;
    ASSERT_NE(region, nullptr);
    Var* x = named("X");
    Var* a = named("A");
    ASSERT_NE(x->companion, nullptr);
    ASSERT_NE(a->companion, nullptr);
    // The dummies and their slots are read once each: x by the copy in, a
    // by the combination.
    EXPECT_EQ(operations_reaching(region, x), 1);
    EXPECT_EQ(operations_reaching(region, x->companion), 1);
    EXPECT_EQ(operations_reaching(region, a), 1);
    EXPECT_EQ(operations_reaching(region, a->companion), 1);
    std::vector<Record*> copy = arguments_of(region, kCopy);
    ASSERT_EQ(copy.size(), 4u);
    ASSERT_EQ(copy[2]->kind, il::kind::kExd);
    EXPECT_EQ(static_cast<il::Lgs*>(copy[2])->second, x->companion);
    // The copy is a dummy of the region whose slot holds a local's address.
    ASSERT_EQ(copy[1]->kind, il::kind::kExd);
    auto* to = static_cast<il::Lgs*>(copy[1]);
    ASSERT_NE(to->link, nullptr);
    ASSERT_EQ(to->link->kind, il::kind::kVar);
    Var* own = static_cast<Var*>(to->link);
    EXPECT_EQ(own->storage_class, il::storage_class::kDummy);
    ASSERT_NE(own->companion, nullptr);
    EXPECT_EQ(to->second, own->companion);
    EXPECT_NE(own->companion, x->companion);
    EXPECT_GE(operations_reaching(region, own->companion), 3);   // set, copied into, read and written
    std::vector<Record*> combine = arguments_of(region, kReductionCombine);
    ASSERT_EQ(combine.size(), 5u);
    ASSERT_EQ(combine[3]->kind, il::kind::kExd);
    EXPECT_EQ(static_cast<il::Lgs*>(combine[3])->second, a->companion);
    ASSERT_EQ(combine[4]->kind, il::kind::kExd);
    EXPECT_NE(static_cast<il::Lgs*>(combine[4])->second, a->companion);
}

TEST_F(OmpLoweringTest, APrivateArrayOfRunTimeSizeStopsRatherThanRunShared) {
    // An automatic array, an adjustable and an assumed-shape dummy.
    for (const char* source :
         {"subroutine s(n)\ninteger n, a(n)\n!$omp parallel private(a)\na = 1\nprint *, a\n"
          "!$omp end parallel\nend\n",
          "subroutine s(a, n)\ninteger n, a(n), i\n!$omp parallel do firstprivate(a)\ndo i = 1, n\n"
          "print *, a(i)\nend do\nend\n",
          "subroutine s(a)\ninteger a(:), i\n!$omp parallel do lastprivate(a)\ndo i = 1, 3\na(i) = i\n"
          "end do\nend\n"}) {
        SCOPED_TRACE(source);
        EXPECT_EXIT(
            {
                unit_context_.context.message_stream = stderr;
                ::dup2(2, 1);
                lowered_source(source);
            },
            ::testing::ExitedWithCode(1), "Internal compiler error. Detailed code=bb9");  // 3001
    }
}

}  // namespace
}  // namespace rzq::lower
