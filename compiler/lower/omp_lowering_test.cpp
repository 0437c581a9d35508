// OpenMP directives through FE1, FE2 and FE3: a PARALLEL region outlined
// into a contained unit that the fork-join call names, its private copies
// and the run-time calls of the constructs.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver/base/long_options.h"
#include "front/const/temporaries.h"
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
    // The arguments of each of the unit's calls of the run-time code, in order.
    static std::vector<std::vector<Record*>> calls_of(Pud* u, int code) {
        std::vector<std::vector<Record*>> out;
        for (il::Oud* b = u->first_block; b; b = static_cast<il::Oud*>(b->link))
            for (il::Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
                auto* g = static_cast<Gen*>(r);
                if ((g->opcode != opc::kCalll && g->opcode != opc::kCallpe) || !g->operand(2) || g->operand(2)->kind != il::kind::kLbd ||
                    static_cast<il::Lbd*>(g->operand(2))->key != code)
                    continue;
                out.emplace_back();
                for (Record* a = static_cast<il::Aad*>(g->operand(3))->words[0]; a; a = a->link)
                    out.back().push_back(static_cast<il::Aae*>(a)->value);
            }
        return out;
    }
    // The arguments of the unit's first call of the run-time code.
    static std::vector<Record*> arguments_of(Pud* u, int code) {
        std::vector<std::vector<Record*>> calls = calls_of(u, code);
        return calls.empty() ? std::vector<Record*>() : calls.front();
    }
    // The constant the unit moves into a temporary (an argument held for
    // its address), or -1.
    static std::int64_t held_value(Pud* u, const Record* t) {
        for (il::Oud* b = u->first_block; b; b = static_cast<il::Oud*>(b->link))
            for (il::Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
                auto* g = static_cast<Gen*>(r);
                if (g->opcode == opc::kMove && g->operand(1) == t && g->operand(2) && g->operand(2)->kind == il::kind::kCnt)
                    return front::integer_value(static_cast<const il::Cnt*>(g->operand(2)));
            }
        return -1;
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

TEST_F(OmpLoweringTest, ARegionsCopiesOfRunTimeSizeHaveStorageOfTheirOwn) {
    lowered_source(
        "subroutine s(n, c)\ninteger n\ncharacter(len=*) c\ncharacter(len=n) k\nreal, allocatable :: w(:)\n"
        "real t(n)\n!$omp parallel private(w, t, c, k)\nallocate(w(n))\nw = 1\nt = w\nc = 'x'\nk = c\n"
        "print *, t, c, k\ndeallocate(w)\n!$omp end parallel\nend\n");
    Pud* region = unit->first_child;
    ASSERT_NE(region, nullptr);
    for (const char* name : {"W", "T", "C", "K"}) {
        SCOPED_TRACE(name);
        Var* v = named(name);
        ASSERT_NE(v, nullptr);
        ASSERT_NE(v->companion, nullptr);
        EXPECT_EQ(operations_reaching(region, v), 0);
        // An automatic object's sizes are taken from its descriptor, once.
        EXPECT_EQ(operations_reaching(region, v->companion), std::string("TK").find(name[0]) != std::string::npos);
    }
    // Storage for the automatic copies and the assumed-length one.
    std::vector<int> calls = runtime_calls(region);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 58), 3);
}

TEST_F(OmpLoweringTest, CopiesOfRunTimeShapeLengthPointersAndOwningTypesAreLowered) {
    // An assumed-shape dummy, a dummy array whose CHARACTER length is an
    // expression, a POINTER, and LASTPRIVATE and COPYPRIVATE of a type with
    // allocatable components (a nested one): each copy is made (they stopped).
    for (const char* source :
         {"program p\ntype q\ninteger, allocatable :: a(:)\nend type\ntype r\ntype(q) x(2)\nend type\ntype(r) h\n"
          "integer i\n!$omp parallel do lastprivate(h)\ndo i = 1, 3\nprint *, i\nend do\nend\n",
          "subroutine s\ntype q\ninteger, allocatable :: a(:)\nend type\ntype(q) h\n!$omp parallel\ncall f(h)\n"
          "!$omp end parallel\ncontains\nsubroutine f(h)\ntype(q) h\n!$omp single\nallocate(h%a(2))\n"
          "!$omp end single copyprivate(h)\nend subroutine\nend\n",
          "subroutine s(a)\ninteger a(:), i\n!$omp parallel do lastprivate(a)\ndo i = 1, 3\na(i) = i\n"
          "end do\nend\n",
          "subroutine s(a)\ninteger a(:), i\n!$omp parallel private(a)\na = 1\n!$omp end parallel\nend\n",
          "subroutine s(w, n)\ninteger n, i\ncharacter(len=n) w(n)\n!$omp parallel do firstprivate(w)\n"
          "do i = 1, n\nprint *, w(i)\nend do\nend\n",
          "subroutine s\ninteger, pointer :: p(:)\n!$omp parallel private(p)\nallocate(p(2))\n"
          "!$omp end parallel\nend\n",
          // An orphaned SINGLE's COPYPRIVATE of an assumed-shape dummy, of a
          // type with allocatable components too; such a dummy's copies.
          "subroutine s(a)\nreal a(:, :)\n!$omp single\na = 1.0\n!$omp end single copyprivate(a)\nend\n",
          "subroutine s(d)\ntype q\ninteger, allocatable :: a(:)\nend type\ntype(q) d(:)\n!$omp single\n"
          "allocate(d(1)%a(2))\n!$omp end single copyprivate(d)\nend\n",
          "subroutine s(d)\ntype q\ninteger, allocatable :: a(:)\nend type\ntype(q) d(:)\ninteger i\n"
          "!$omp parallel do firstprivate(d) lastprivate(d)\ndo i = 1, 3\nd(1)%a = i\nend do\n"
          "!$omp parallel private(d)\n!$omp single\nallocate(d(2)%a(1))\n!$omp end single copyprivate(d)\n"
          "!$omp end parallel\nend\n",
          // A COMMON block's POINTER members in FIRSTPRIVATE and LASTPRIVATE,
          // and in an orphaned DO's PRIVATE.
          "subroutine s\ninteger, pointer :: p, q(:)\ninteger i\ncommon /c/ p, q\n"
          "!$omp parallel firstprivate(/c/)\nprint *, p, q\n!$omp end parallel\n"
          "!$omp parallel do lastprivate(/c/)\ndo i = 1, 3\nnullify(p, q)\nend do\n"
          "!$omp do private(/c/)\ndo i = 1, 3\nnullify(p)\nend do\nend\n"}) {
        SCOPED_TRACE(source);
        EXPECT_FALSE(lowered_source(source).empty());
    }
}

TEST_F(OmpLoweringTest, StructureAndCharacterCopiesAreRegionLocalsOfTheirTypeAndSize) {
    lowered_source(
        "program p\ntype t\nreal(8) x(3)\ninteger k, j\nend type\ntype(t) h\ncharacter(len=7) w(2)\ninteger i\n"
        "!$omp parallel do firstprivate(h) lastprivate(w)\ndo i = 1, 4\nh%k = i\nw(1) = 'abc'\nend do\n"
        "print *, h%k, w\nend\n");
    Pud* region = unit->first_child;
    ASSERT_NE(region, nullptr);
    Var* h = named("H");
    Var* w = named("W");
    // The copy in and the copy out are the only operations naming the originals.
    EXPECT_EQ(operations_naming(region, h), 1);
    EXPECT_EQ(operations_naming(region, w), 1);
    std::vector<std::vector<Record*>> copies = calls_of(region, kCopy);
    ASSERT_EQ(copies.size(), 2u);
    struct Expected {
        Var* original;
        std::size_t from, to;   // argument positions: original, copy
        std::int64_t bytes;
    };
    for (const Expected& e : {Expected{h, 2, 1, 32}, Expected{w, 1, 2, 14}}) {
        const std::vector<Record*>& call = e.original == h ? copies[0] : copies[1];
        ASSERT_EQ(call.size(), 4u);
        EXPECT_EQ(call[e.from], e.original);
        ASSERT_EQ(call[e.to]->kind, il::kind::kVar);
        auto* copy = static_cast<Var*>(call[e.to]);
        EXPECT_NE(copy, e.original);
        EXPECT_EQ(copy->type, e.original->type);
        EXPECT_EQ(copy->descriptor, e.original->descriptor);
        EXPECT_EQ(copy->storage_class, il::storage_class::kAuto);
        EXPECT_EQ(held_value(region, call[3]), e.bytes);
    }
}

TEST_F(OmpLoweringTest, StructureAndCharacterDummiesCopyThroughTheirSlots) {
    lowered_source(
        "subroutine s(d, c)\ntype t\ninteger k\nend type\ntype(t) d\ncharacter(len=5) c\ninteger i\n"
        "!$omp parallel do firstprivate(d) lastprivate(c)\ndo i = 1, 3\nd%k = d%k + i\nc = 'abcde'\nend do\nend\n");
    Pud* region = unit->first_child;
    ASSERT_NE(region, nullptr);
    std::vector<std::vector<Record*>> copies = calls_of(region, kCopy);
    ASSERT_EQ(copies.size(), 2u);
    const std::vector<Record*> in = copies[0], out = copies[1];
    Var* d = named("D");
    Var* c = named("C");
    ASSERT_NE(d->companion, nullptr);
    ASSERT_NE(c->companion, nullptr);
    // The originals through the caller's addresses, the copies through slots
    // of the region.
    for (Record* original : {in[2], out[1]}) ASSERT_EQ(original->kind, il::kind::kExd);
    EXPECT_EQ(static_cast<il::Lgs*>(in[2])->second, d->companion);
    EXPECT_EQ(static_cast<il::Lgs*>(out[1])->second, c->companion);
    for (Record* copy : {in[1], out[2]}) {
        ASSERT_EQ(copy->kind, il::kind::kExd);
        auto* own = static_cast<Var*>(static_cast<il::Lgs*>(copy)->link);
        EXPECT_EQ(own->storage_class, il::storage_class::kDummy);
        EXPECT_EQ(static_cast<il::Lgs*>(copy)->second, own->companion);
        EXPECT_NE(own->companion, d->companion);
        EXPECT_NE(own->companion, c->companion);
    }
    EXPECT_EQ(held_value(region, in[3]), 4);
    EXPECT_EQ(held_value(region, out[3]), 5);
}

TEST_F(OmpLoweringTest, APrivateCopyOfADefaultInitialisedTypeIsNotInitialised) {
    with_data_statements = true;
    lowered_source(
        "subroutine s\ntype t\ninteger :: k = 7\nend type\ntype(t) h\ninteger i\n"
        "!$omp parallel do private(h)\ndo i = 1, 3\nh%k = i\nprint *, h%k\nend do\nprint *, h%k\nend\n");
    Pud* region = unit->first_child;
    ASSERT_NE(region, nullptr);
    Var* image = nullptr;
    for (Record* r = unit->variables; r; r = r->link)
        if (r->kind == il::kind::kVar && (static_cast<Var*>(r)->flags3 & sema::kVar3InitialValueTemplate))
            image = static_cast<Var*>(r);
    ASSERT_NE(image, nullptr);
    // The host's h takes the type's image at entry; the region's copy does not.
    EXPECT_GE(operations_reaching(unit, image), 1);
    EXPECT_EQ(operations_reaching(region, image), 0);
}

TEST_F(OmpLoweringTest, ACommonPointerMembersCopyIsReachedThroughASlotOfItsOwn) {
    lowered_source(
        "subroutine s\ninteger, pointer :: p\ninteger m\ncommon /c/ p, m\n!$omp parallel firstprivate(/c/)\n"
        "print *, p\np => null()\n!$omp end parallel\nend\n");
    Pud* region = unit->first_child;
    ASSERT_NE(region, nullptr);
    std::vector<std::vector<Record*>> copies = calls_of(region, kCopy);
    ASSERT_EQ(copies.size(), 2u);   // the pointer's association, then m
    const std::vector<Record*>& in = copies[0];
    ASSERT_EQ(in.size(), 4u);
    // Into the copy's own descriptor, from the member's in its block.
    ASSERT_EQ(in[1]->kind, il::kind::kVar);
    auto* own = static_cast<Var*>(in[1]);
    Var* p = named("P");
    ASSERT_NE(p->companion, nullptr);
    EXPECT_TRUE(own->flags2 & front::kVar2DescriptorObject);
    EXPECT_NE(own, p->companion);
    EXPECT_EQ(in[2]->kind, il::kind::kExd);
    EXPECT_GT(held_value(region, in[3]), 4);   // more than the address word
    // The region's slot of the member's descriptor is no longer read: its
    // references reach the copy's descriptor through a slot of their own.
    ASSERT_NE(p->companion->companion, nullptr);
    EXPECT_EQ(operations_reaching(region, p->companion->companion), 0);
}

TEST_F(OmpLoweringTest, ACopyThatIsNotItsBytesStops) {
    // A POINTER member of a THREADPRIVATE COMMON block (each thread's
    // instance would hold a descriptor).
    for (const char* source :
         {"subroutine s\ninteger, pointer :: p\ncommon /c/ p\n!$omp threadprivate(/c/)\n!$omp parallel\n"
          "print *, associated(p)\n!$omp end parallel\nend\n"}) {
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
