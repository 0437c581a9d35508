#include "opt/mpv/mpv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "il/constant_fold.h"
#include "il/il_dump.h"
#include "il/storage_refs.h"
#include "opt/mpv/mpv_dvt.h"
#include "opt/mpv/mpv_expansion.h"
#include "opt/mpv/mpv_fusion.h"
#include "opt/gen_utils.h"
#include "opt/mpv/mpv_internal.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Record;
using testing::OptTest;
using Codes = std::vector<int>;

constexpr int kVshape = 182, kOvcr = 178, kCvcr = 179, kVload = 257, kVstore = 258, kVadd = 265, kVsum = 456;

class MpvTest : public OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        unit_.flag_byte |= il::pud_byte::kArrayStatements;
    }
    front::Szd* shape(std::initializer_list<Record*> extents) {
        auto* s = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
        *s = front::Szd{};
        s->kind = il::kind::kSzd;
        for (Record* e : extents) s->extents[s->rank++] = e;
        return s;
    }
    front::Sfd* factors(std::initializer_list<Record*> multipliers) {
        auto* f = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
        *f = front::Sfd{};
        f->kind = il::kind::kSfd;
        for (Record* m : multipliers) f->multipliers[f->rank++] = m;
        return f;
    }
    Record* as_record(void* p) { return static_cast<Record*>(p); }
    il::Lgs* element(Record* base, il::ValueTypeCode type = il::type::kR4, std::uint8_t k = il::kind::kAxd) {
        return il::make_lgs(k, type, 0, base, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    il::Vtd* vtd(il::ValueTypeCode type = il::type::kR4) { return il::new_vtd(type, &unit_); }
    // vshape and ovcr of a region of the shape.
    void open(Oud* b, front::Szd* s) {
        gen(b, kVshape, {var("@shape"), as_record(s)}, il::type::kNone);
        gen(b, kOvcr, {}, il::type::kNone);
    }
    void close(Oud* b) { gen(b, kCvcr, {}, il::type::kNone); }
    // a = b + 1.0 over the shape.
    void sum_region(Oud* b, front::Szd* s, front::Sfd* f) {
        open(b, s);
        il::Vtd* x = vtd();
        il::Vtd* y = vtd();
        gen(b, kVload, {x, element(var("b", nullptr, il::type::kR4)), as_record(f)}, il::type::kR4);
        gen(b, kVadd, {y, x, il::one_constant(il::type::kR4)}, il::type::kR4);
        gen(b, kVstore, {element(var("a", nullptr, il::type::kR4)), y, as_record(f)}, il::type::kR4);
        close(b);
    }
    void run_mpv() {
        MPV_generate_vcr();
        MPV_collect_dvt_uses();
        MPV_allocate_dvt();
        MPV_scalar_expansion();
    }
    // A temporary of run-time size, reached through the address its descriptor
    // holds, as the front end leaves it: the load of the address, then a region
    // that stores the temporary; answers the temporary's operand.
    il::Lgs* stored_run_time_temporary(Oud* b) {
        il::Var* n = var("n");
        il::Var* address = var("p");
        il::Var* t = var("t", nullptr, il::type::kR4);
        t->flags |= front::kTemporaryArray | il::var_flag::kNumbered;
        t->storage_class = il::storage_class::kDynamic;
        auto* ard = static_cast<front::Ard*>(il::alloc_perm(sizeof(front::Ard)));
        *ard = front::Ard{};
        ard->rank = 1;
        ard->szd = shape({n});
        ard->sfd = factors({i4(4)});
        t->array_descriptor = reinterpret_cast<Record*>(ard);
        gen(b, 1, {address, element(var("d"), il::type::kI4)});
        open(b, shape({n}));
        il::Vtd* x = vtd();
        il::Lgs* slot = element(t, il::type::kR4, il::kind::kExd);
        slot->second = address;
        gen(b, kVload, {x, element(var("b", nullptr, il::type::kR4)), as_record(factors({i4(4)}))}, il::type::kR4);
        gen(b, kVstore, {slot, x, as_record(factors({i4(4)}))}, il::type::kR4);
        close(b);
        return slot;
    }
    std::vector<Codes> block_codes() {
        std::vector<Codes> out;
        for (Oud* b = unit_.first_block; b; b = static_cast<Oud*>(b->link)) out.push_back(opcodes(b));
        return out;
    }
    int count(int opcode) {
        int n = 0;
        for (const Codes& c : block_codes())
            for (int o : c) n += o == opcode;
        return n;
    }
    bool any_vector_or_bracket() {
        for (const Codes& c : block_codes())
            for (int o : c)
                if ((o >= 256 && o < 512) || o == kVshape || o == kOvcr || o == kCvcr) return true;
        return false;
    }
};

TEST_F(MpvTest, RegionsNestAndFollowProgramOrder) {
    Oud* b = block();
    open(b, shape({i4(4)}));
    open(b, shape({i4(4)}));
    close(b);
    close(b);
    open(b, shape({i4(4)}));
    close(b);
    MPV_generate_vcr();
    Vcr* first = MPV_region_list(&unit_);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->first_child, nullptr);
    auto* second = static_cast<Vcr*>(first->link);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->first_child->parent, first);
    EXPECT_EQ(first->first_child->link, nullptr);
    EXPECT_EQ(second->link, nullptr);
    EXPECT_EQ(second->parent, nullptr);
    EXPECT_EQ(first->top_block, b);
    EXPECT_EQ(first->last_gen->opcode, kCvcr);
    // Post-order visits the inner region first.
    EXPECT_EQ(MPV_next_region(1, nullptr, &unit_), first->first_child);
}

TEST_F(MpvTest, UnbalancedBracketsAreInternalErrors) {
    struct Case {
        std::vector<int> codes;
        const char* message;
    };
    const Case cases[] = {
        {{kOvcr, kCvcr}, "0x42\\(8300\\)"},         // no VSHAPE before the OVCR
        {{kVshape, kOvcr}, "0x42\\(8301\\)"},       // an OVCR without its CVCR
        {{kCvcr}, "0x42\\(8301\\)"},                // a CVCR without its OVCR
    };
    for (const Case& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        Oud* b = block();
        for (int code : c.codes) gen(b, code, code == kVshape ? std::initializer_list<Record*>{var("s"), as_record(shape({i4(2)}))}
                                                              : std::initializer_list<Record*>{},
                                     il::type::kNone);
        EXPECT_DEATH(MPV_generate_vcr(), c.message);
    }
}

TEST_F(MpvTest, AConstantShapeBecomesOneCountedLoopWithoutGuard) {
    Oud* b = block();
    sum_region(b, shape({i4(10)}), factors({i4(4)}));
    run_mpv();
    EXPECT_FALSE(any_vector_or_bracket());
    // Head: control and trip counter; body: the element's offset, load, add,
    // offset, store, step and count-down branch; exit.
    EXPECT_EQ(block_codes(), (std::vector<Codes>{{176, 8, 8, 177}, {176, 11, 1, 9, 11, 2, 9, 174, 177}, {176, 177}}));
    Oud* body = static_cast<Oud*>(unit_.first_block->link);
    Gen* branch = gen_previous(body->end);
    ASSERT_EQ(branch->opcode, 174);
    EXPECT_EQ(branch->operand(2), body);
}

// a = n with n a scalar in storage: the vector move becomes a load of n in
// the loop (a move takes no storage reference); of a constant, a move.
TEST_F(MpvTest, AVectorMoveOfAValueInStorageBecomesALoad) {
    for (bool in_storage : {true, false}) {
        SCOPED_TRACE(in_storage);
        unit_.first_block = unit_.last_block = nullptr;
        Oud* b = block();
        open(b, shape({i4(8)}));
        il::Vtd* v = vtd(il::type::kI4);
        Record* source = in_storage ? static_cast<Record*>(element(var("n"), il::type::kI4)) : i4(3);
        gen(b, 264, {v, source}, il::type::kI4);
        gen(b, kVstore, {element(var("a"), il::type::kI4), v, as_record(factors({i4(4)}))}, il::type::kI4);
        close(b);
        run_mpv();
        EXPECT_FALSE(any_vector_or_bracket());
        int loads_of_source = 0, moves_of_source = 0;
        for (Oud* o = unit_.first_block; o; o = static_cast<Oud*>(o->link))
            for (Gen* g = o->begin_marker(); g; g = static_cast<Gen*>(g->link)) {
                if (g->opcode == 1 && g->operand(2) == source) ++loads_of_source;
                if (g->opcode == 8 && g->operand(2) == source) ++moves_of_source;
                if (g == o->end) break;
            }
        EXPECT_EQ(loads_of_source, in_storage ? 1 : 0);
        EXPECT_EQ(moves_of_source, in_storage ? 0 : 1);
    }
}

TEST_F(MpvTest, ARunTimeExtentGetsAZeroTripGuardToTheExit) {
    il::Var* n = var("n");
    Oud* b = block();
    sum_region(b, shape({n}), factors({i4(4)}));
    run_mpv();
    EXPECT_FALSE(any_vector_or_bracket());
    Gen* guard = nullptr;
    for (Gen* g = unit_.first_block->begin_marker(); g; g = static_cast<Gen*>(g->link))
        if (g->opcode == 161) guard = g;
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->operand(1), unit_.last_block);
    EXPECT_EQ(count(174), 1);
}

TEST_F(MpvTest, RankTwoGivesTwoNestedLoops) {
    Oud* b = block();
    sum_region(b, shape({i4(3), i4(5)}), factors({i4(4), i4(12)}));
    run_mpv();
    EXPECT_FALSE(any_vector_or_bracket());
    EXPECT_EQ(count(174), 2);
    // Outer head, inner head, inner body, outer step, exit.
    EXPECT_EQ(block_codes().size(), 5u);
}

TEST_F(MpvTest, AMuchCostlierDimensionMovesInwards) {
    struct Case {
        std::uint32_t extents[2];
        bool factors_known;
        std::uint32_t factors[2];
        int inner_dimension;
    };
    const Case cases[] = {
        {{10, 20}, true, {1, 10}, 0},
        {{4, 1000}, true, {1, 4}, 1},
        {{4, 1000}, false, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        std::vector<ExpansionLoop> loops(2);
        loops[0].dimension = 1;
        loops[0].extent = i4(c.extents[1]);
        loops[1].dimension = 0;
        loops[1].extent = i4(c.extents[0]);
        front::Sfd* f = c.factors_known ? factors({i4(c.factors[0]), i4(c.factors[1])}) : nullptr;
        MPV_order_loops(loops, f);
        EXPECT_EQ(loops[1].dimension, c.inner_dimension) << c.extents[0] << "x" << c.extents[1];
    }
}

TEST_F(MpvTest, ALogicalSumStartsFromZeroAndAccumulatesWithOr) {
    il::Var* any = var("any", nullptr, il::type::kL4);
    Oud* b = block();
    open(b, shape({i4(4)}));
    il::Vtd* x = vtd(il::type::kL4);
    front::Sfd* f = factors({i4(4)});
    gen(b, kVload, {x, element(var("l", nullptr, il::type::kL4), il::type::kL4), as_record(f)}, il::type::kL4);
    gen(b, kVsum, {any, x}, il::type::kL4);
    close(b);
    run_mpv();
    EXPECT_FALSE(any_vector_or_bracket());
    Gen* start = static_cast<Gen*>(unit_.first_block->begin->link);
    EXPECT_EQ(start->opcode, 8);
    EXPECT_EQ(start->operand(1), any);
    EXPECT_EQ(start->operand(2), il::zero_constant(il::type::kL4));
    EXPECT_EQ(count(49), 1);
    EXPECT_EQ(count(9), 1);  // only the step
}

// a = s over the shape, s a variable or read through a storage reference:
// the element's scalar form of the broadcast is a move of the variable and a
// load of the reference.
struct BroadcastCase {
    bool through_storage;
    int opcode;
};
class MpvBroadcastTest : public MpvTest, public ::testing::WithParamInterface<BroadcastCase> {};

TEST_P(MpvBroadcastTest, AReadFromStorageBecomesALoad) {
    const BroadcastCase c = GetParam();
    Record* source = c.through_storage ? static_cast<Record*>(element(var("d"), il::type::kI4, il::kind::kExd))
                                       : static_cast<Record*>(var("n"));
    Oud* b = block();
    open(b, shape({i4(6)}));
    il::Vtd* x = vtd(il::type::kI4);
    gen(b, 264, {x, source}, il::type::kI4);
    gen(b, kVstore, {element(var("a"), il::type::kI4), x, as_record(factors({i4(4)}))}, il::type::kI4);
    close(b);
    run_mpv();
    EXPECT_FALSE(any_vector_or_bracket());
    Gen* read = nullptr;
    for (Oud* o = unit_.first_block; o; o = static_cast<Oud*>(o->link))
        for (Gen* g = o->begin_marker(); g; g = mpv_as_gen(g->link))
            if (g->opcode != 2 && il::operand_count(g->opcode) >= 2 && g->operand(2) == source) read = g;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->opcode, c.opcode);
    EXPECT_EQ(read->operand(1)->kind, il::kind::kStd);
}

INSTANTIATE_TEST_SUITE_P(Sources, MpvBroadcastTest,
                         ::testing::Values(BroadcastCase{true, 1}, BroadcastCase{false, 8}));

// b = 1.0 then a = b + 1.0 (with `shifted`, a(i) = b(i+1) + 1.0; with
// `crossed` as well, the first statement is b(i) = a(i+1)), with a
// run-time call between them when asked.
class MpvFusionTest : public MpvTest {
protected:
    void two_statements(Record* a, Record* b, bool shifted, bool call_between, bool crossed = false) {
        Oud* block = this->block();
        front::Szd* s = shape({i4(8)});
        front::Sfd* f = factors({i4(4)});
        open(block, s);
        il::Vtd* one = vtd();
        if (crossed) {
            il::Lgs* ahead = element(a);
            ahead->displacement = 4;
            gen(block, kVload, {one, ahead, as_record(f)}, il::type::kR4);
        } else {
            gen(block, 264, {one, il::one_constant(il::type::kR4)}, il::type::kR4);
        }
        gen(block, kVstore, {element(b), one, as_record(f)}, il::type::kR4);
        close(block);
        if (call_between) gen(block, 96, {nullptr, il::find_or_insert_lbd(7), nullptr}, il::type::kNone);
        open(block, s);
        il::Vtd* x = vtd();
        il::Vtd* y = vtd();
        il::Lgs* source = element(b);
        if (shifted) source->displacement = 4;
        gen(block, kVload, {x, source, as_record(f)}, il::type::kR4);
        gen(block, kVadd, {y, x, il::one_constant(il::type::kR4)}, il::type::kR4);
        gen(block, kVstore, {element(a), y, as_record(f)}, il::type::kR4);
        close(block);
    }
    int loops_after_fusion() {
        MPV_generate_vcr();
        while (MPV_next_fusion_pair() == 1)
            while (work_area()->slots[slot::kVcrPair].pointer) {
                MPV_pair_element_dependences();
                MPV_fuse_pair_default();
            }
        MPV_allocate_dvt();
        MPV_scalar_expansion();
        EXPECT_FALSE(any_vector_or_bracket());
        return count(174);
    }
};

// A read of the element after the one the first statement wrote fuses
// into a loop that runs from the last element to the first; a pair that
// needs that order for one array and the other order for another does not
// fuse.
TEST_F(MpvFusionTest, NeighboursOfOneShapeFuseUnlessAnElementIsInTheWay) {
    struct Case {
        const char* name;
        bool shifted, call_between, equivalenced, crossed;
        int loops;
        bool backward;
    };
    const Case cases[] = {
        {"same elements", false, false, false, false, 1, false},
        {"a shifted read of what the first wrote", true, false, false, false, 1, true},
        {"ahead in one array and behind in the other", true, false, false, true, 2, false},
        {"a call between", false, true, false, false, 2, false},
        {"two members of one storage sequence", false, false, true, false, 2, false},
    };
    for (const Case& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        il::Var* a = var("a", nullptr, il::type::kR4);
        il::Var* b = var("b", nullptr, il::type::kR4);
        if (c.equivalenced) {
            a->flags2 |= scan::kVar2Equivalenced;
            b->flags2 |= scan::kVar2Equivalenced;
        }
        two_statements(a, b, c.shifted, c.call_between, c.crossed);
        EXPECT_EQ(loops_after_fusion(), c.loops) << c.name;
        // A backward loop's control variable starts at extent - 1.
        bool starts_at_last = false;
        for (Oud* o = unit_.first_block; o; o = static_cast<Oud*>(o->link))
            for (Gen* g = o->begin_marker(); g; g = mpv_as_gen(g->link))
                if (g->opcode == 8 && mpv_is_kind(g->operand(2), il::kind::kCnt) &&
                    static_cast<il::Cnt*>(g->operand(2))->word(0) == 7)
                    starts_at_last = true;
        EXPECT_EQ(starts_at_last, c.backward) << c.name;
    }
}

// Scalar gens between b = 1.0 and a = b + t run in each iteration of the
// fused loop when doing so does what running them once did: t is a
// temporary they compute, x a scalar variable, the shape 8 elements or the
// variable n (a loop that may run no iteration), the group limit 20.
TEST_F(MpvFusionTest, ScalarGensBetweenJoinTheLoopWhenEachIterationMayRunThem) {
    enum Between { kTemporary, kStore, kReadAfter, kReadsFirst, kReadsLater, kTwentyOne, kTwenty };
    struct Case {
        const char* name;
        Between between;
        bool run_time;
        int loops;
    };
    const Case cases[] = {
        {"a temporary the second reads", kTemporary, false, 1},
        {"a temporary, a loop that may run no iteration", kTemporary, true, 1},
        {"a store into a scalar", kStore, false, 1},
        {"a store, a loop that may run no iteration", kStore, true, 2},
        {"a temporary read after the second", kReadAfter, false, 2},
        {"a read of an element the first wrote", kReadsFirst, false, 2},
        {"a read of a scalar a later gen writes", kReadsLater, false, 2},
        {"more gens than the group limit", kTwentyOne, false, 2},
        {"as many as the group limit", kTwenty, false, 1},
    };
    for (const Case& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        il::Var* a = var("a", nullptr, il::type::kR4);
        il::Var* b = var("b", nullptr, il::type::kR4);
        il::Var* x = var("x", nullptr, il::type::kR4);
        Oud* block = this->block();
        front::Szd* s = shape({c.run_time ? static_cast<Record*>(var("n")) : i4(8)});
        front::Sfd* f = factors({i4(4)});
        open(block, s);
        il::Vtd* one = vtd();
        gen(block, 264, {one, il::one_constant(il::type::kR4)}, il::type::kR4);
        gen(block, kVstore, {element(b), one, as_record(f)}, il::type::kR4);
        close(block);
        gen(block, 176, {}, il::type::kNone);
        il::Std* t = il::new_std(il::type::kR4);
        switch (c.between) {
            case kTemporary: case kReadAfter:
                gen(block, 8, {t, il::one_constant(il::type::kR4)}, il::type::kR4);
                break;
            case kStore:
                gen(block, 8, {t, il::one_constant(il::type::kR4)}, il::type::kR4);
                gen(block, 2, {element(x), t}, il::type::kR4);
                break;
            case kReadsFirst: {
                il::Lgs* third = element(b);
                third->displacement = 8;
                gen(block, 1, {t, third}, il::type::kR4);
                break;
            }
            case kReadsLater:
                gen(block, 1, {t, element(x)}, il::type::kR4);
                gen(block, 2, {element(x), il::one_constant(il::type::kR4)}, il::type::kR4);
                break;
            case kTwentyOne: case kTwenty:
                for (int k = c.between == kTwentyOne ? 21 : 20; k > 1; --k)
                    gen(block, 8, {il::new_std(il::type::kR4), il::one_constant(il::type::kR4)}, il::type::kR4);
                gen(block, 8, {t, il::one_constant(il::type::kR4)}, il::type::kR4);
                break;
        }
        open(block, s);
        il::Vtd* v = vtd();
        il::Vtd* w = vtd();
        gen(block, kVload, {v, element(b), as_record(f)}, il::type::kR4);
        gen(block, kVadd, {w, v, t}, il::type::kR4);
        gen(block, kVstore, {element(a), w, as_record(f)}, il::type::kR4);
        close(block);
        if (c.between == kReadAfter) gen(block, 2, {element(x), t}, il::type::kR4);
        EXPECT_EQ(loops_after_fusion(), c.loops) << c.name;
    }
}

// The escaping step on the fusion region of b = 1.0, t = 1.0, a = b + t:
// t escapes when it is also read after the second region's end; a store
// into a variable is left to the join rule.
TEST_F(MpvFusionTest, AScalarWhoseTemporaryIsReadAfterTheNextRegionEscapes) {
    enum Reader { kSecondOnly, kAfterSecond, kStoreBetween };
    const std::pair<Reader, bool> cases[] = {{kSecondOnly, false}, {kAfterSecond, true}, {kStoreBetween, false}};
    for (const auto& [reader, escapes] : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        il::Var* a = var("a", nullptr, il::type::kR4);
        il::Var* b = var("b", nullptr, il::type::kR4);
        il::Var* x = var("x", nullptr, il::type::kR4);
        Oud* block = this->block();
        front::Szd* s = shape({i4(8)});
        front::Sfd* f = factors({i4(4)});
        open(block, s);
        il::Vtd* one = vtd();
        gen(block, 264, {one, il::one_constant(il::type::kR4)}, il::type::kR4);
        gen(block, kVstore, {element(b), one, as_record(f)}, il::type::kR4);
        close(block);
        il::Std* t = il::new_std(il::type::kR4);
        if (reader == kStoreBetween) gen(block, 2, {element(x), il::one_constant(il::type::kR4)}, il::type::kR4);
        gen(block, 8, {t, il::one_constant(il::type::kR4)}, il::type::kR4);
        open(block, s);
        il::Vtd* v = vtd();
        il::Vtd* w = vtd();
        gen(block, kVload, {v, element(b), as_record(f)}, il::type::kR4);
        gen(block, kVadd, {w, v, t}, il::type::kR4);
        gen(block, kVstore, {element(a), w, as_record(f)}, il::type::kR4);
        close(block);
        if (reader == kAfterSecond) gen(block, 2, {element(x), t}, il::type::kR4);
        MPV_generate_vcr();
        Vcr* first = MPV_region_list(&unit_);
        ASSERT_TRUE(first && first->link);
        Zir* zir = MPV_build_fusion_region(block, gen_previous(first->top_gen), static_cast<Vcr*>(first->link), nullptr);
        MPV_mark_escaping_scalars(zir);
        std::vector<bool> marked;
        for (Zix* e = zir->zixbase; e; e = e->next)
            if (!e->vcr) marked.push_back((e->attr & zix_attr::kNotinclude) != 0);
        const std::vector<bool> expected =
            reader == kStoreBetween ? std::vector<bool>{false, false} : std::vector<bool>{escapes};
        EXPECT_EQ(marked, expected) << reader;
    }
}

// b = 1.0; a = b + 1.0; c = b(8:1:-1); d = c + 1.0, one statement each:
// the first two fuse, the third reads b the other way round and starts a
// loop of its own, which the fourth joins. Each statement record carries
// the fusion id of its loop.
TEST_F(MpvFusionTest, FusedStatementsCarryTheirLoopsFusionId) {
    testing::StatementRecord statements[4];
    for (int k = 0; k < 4; ++k) statements[k].line = 10 + k;
    il::Var* a = var("a", nullptr, il::type::kR4);
    il::Var* b = var("b", nullptr, il::type::kR4);
    il::Var* c = var("c", nullptr, il::type::kR4);
    il::Var* d = var("d", nullptr, il::type::kR4);
    Oud* block = this->block();
    block->begin_marker()->operand(1) = reinterpret_cast<Record*>(&statements[0]);
    front::Szd* s = shape({i4(8)});
    front::Sfd* f = factors({i4(4)});
    front::Sfd* backwards = factors({i4(-4)});
    open(block, s);
    il::Vtd* one = vtd();
    gen(block, 264, {one, il::one_constant(il::type::kR4)}, il::type::kR4);
    gen(block, kVstore, {element(b), one, as_record(f)}, il::type::kR4);
    close(block);
    // `to` = `from` (+ 1.0), `from` read with the factors.
    auto copy = [&](int statement, Record* to, Record* from, front::Sfd* factors, int displacement, bool add) {
        gen(block, 176, {reinterpret_cast<Record*>(&statements[statement])}, il::type::kNone);
        open(block, s);
        il::Vtd* x = vtd();
        il::Vtd* y = vtd();
        il::Lgs* source = element(from);
        source->displacement = displacement;
        gen(block, kVload, {x, source, as_record(factors)}, il::type::kR4);
        if (add) gen(block, kVadd, {y, x, il::one_constant(il::type::kR4)}, il::type::kR4);
        gen(block, kVstore, {element(to), add ? y : x, as_record(f)}, il::type::kR4);
        close(block);
    };
    copy(1, a, b, f, 0, true);
    copy(2, c, b, backwards, 28, false);
    copy(3, d, c, f, 0, true);
    EXPECT_EQ(loops_after_fusion(), 2);
    std::vector<int> ids;
    for (const auto& r : statements) ids.push_back(MP_statement_fusion_id(reinterpret_cast<const Record*>(&r)));
    EXPECT_EQ(ids, (std::vector<int>{1, 1, 2, 2}));
}

// The routines of the unit's runtime calls (opcode 96 with a routine), in order.
std::vector<int> runtime_routines(Oud* b) {
    std::vector<int> routines;
    for (Gen* g = b->begin_marker(); g; g = static_cast<Gen*>(g->link))
        if (g->opcode == 96 && g->operand(2)) routines.push_back(static_cast<il::Lbd*>(g->operand(2))->key);
    return routines;
}

// Allocation before the load of the address, release after the region.
TEST_F(MpvTest, ARunTimeTemporaryIsAllocatedAndReleasedOnce) {
    struct Case {
        int allocation;
        int allocate, release;
    };
    testing::StatementRecord statement;
    statement.line = 7;
    for (const Case c : {Case{1, kRoutineXalc, kRoutineXdal}, Case{0, kRoutineXadt, kRoutineXddt}}) {
        unit_.first_block = unit_.last_block = nullptr;
        mpa_switches().mpv_allocation = c.allocation;
        Oud* b = block();
        b->begin_marker()->operand(1) = reinterpret_cast<Record*>(&statement);
        stored_run_time_temporary(b);
        MPV_generate_vcr();
        MPV_collect_dvt_uses();
        MPV_allocate_dvt();
        // Size: n * 4, at least 0, into the size word; the call; the load.
        EXPECT_EQ(opcodes(b), (Codes{176, 11, 21, 2, 96, 1, kVshape, kOvcr, kVload, kVstore, kCvcr, 96, 177}));
        EXPECT_EQ(runtime_routines(b), (std::vector<int>{c.allocate, c.release}));
        MPV_scalar_expansion();
        EXPECT_FALSE(any_vector_or_bracket());
        EXPECT_EQ(count(96), 2);
    }
}

// A call whose lists are chained (an I/O call: its control list, then its
// items) uses the temporary where any of its lists names it: the storage
// is released after the call, not after the region that stored it.
TEST_F(MpvTest, ATemporaryNamedByALaterListOfACallLivesUntilTheCall) {
    testing::StatementRecord statement;
    statement.line = 7;
    mpa_switches().mpv_allocation = 1;
    Oud* b = block();
    b->begin_marker()->operand(1) = reinterpret_cast<Record*>(&statement);
    il::Lgs* slot = stored_run_time_temporary(b);
    auto list = [](int count) {
        auto* e = il::new_perm_record<il::Esd>(il::kind::kEsd, sizeof(il::EsdEntry) * static_cast<std::size_t>(count));
        e->argument_count = static_cast<std::uint16_t>(count);
        e->list_kind = 2;
        for (int i = 0; i < count; ++i) {
            e->entries()[i].kind = 3;
            e->entries()[i].bytes[0] = il::type::kI4;
        }
        return e;
    };
    il::Esd* control = list(2);
    il::Esd* item = list(2);
    control->link = item;
    control->flags = 0x08;  // more lists of the call follow
    item->entries()[1].kind = 1;
    item->entries()[1].operand = il::copy_lgs(slot);
    gen(b, 96, {nullptr, nullptr, control});
    MPV_generate_vcr();
    MPV_collect_dvt_uses();
    MPV_allocate_dvt();
    EXPECT_EQ(opcodes(b), (Codes{176, 11, 21, 2, 96, 1, kVshape, kOvcr, kVload, kVstore, kCvcr, 96, 96, 177}));
    EXPECT_EQ(runtime_routines(b), (std::vector<int>{kRoutineXalc, kRoutineXdal}));
    // The call itself, then the release.
    Gen* release = nullptr;
    Gen* call = nullptr;
    for (Gen* g = b->begin_marker(); g; g = static_cast<Gen*>(g->link))
        if (g->opcode == 96) {
            if (g->operand(3) == control) call = g;
            else if (call && !release) release = g;
        }
    ASSERT_NE(call, nullptr);
    EXPECT_NE(release, nullptr);
}

// A temporary stored before a loop of blocks that reads an element of it
// each time round (the front end's loops before a statement's region),
// with a branch round the loop when it has no trip: the release goes
// after the loop, where the branch round it lands, not in its body.
TEST_F(MpvTest, ATemporaryReadInALoopOfBlocksIsReleasedAfterTheLoop) {
    constexpr int kBle = 161, kBct = 174;
    testing::StatementRecord statement;
    statement.line = 7;
    mpa_switches().mpv_allocation = 1;
    Oud* head = block();
    head->begin_marker()->operand(1) = reinterpret_cast<Record*>(&statement);
    il::Lgs* slot = stored_run_time_temporary(head);
    Oud* body = block();
    Oud* after = block();
    Oud* done = block();
    il::Var* count = var("k");
    gen(head, kBle, {done, count, il::zero_constant(il::type::kI4)});
    il::Lgs* element_read = il::copy_lgs(slot);
    element_read->flags &= static_cast<std::uint16_t>(~0x0001u);
    gen(body, 1, {var("x", nullptr, il::type::kR4), element_read}, il::type::kR4);
    gen(body, kBct, {count, body});
    gen(after, 1, {var("y"), count});
    MPV_generate_vcr();
    MPV_collect_dvt_uses();
    MPV_allocate_dvt();
    EXPECT_EQ(runtime_routines(head), (std::vector<int>{kRoutineXalc}));
    EXPECT_TRUE(runtime_routines(body).empty());
    EXPECT_TRUE(runtime_routines(after).empty());
    EXPECT_EQ(runtime_routines(done), (std::vector<int>{kRoutineXdal}));
}

// Runs a unit's scalar code over integers: variables and temporaries by
// record, array elements by base and byte offset.
class Interpreter {
public:
    std::map<const Record*, std::int64_t> values;
    std::map<std::pair<const Record*, std::int64_t>, std::int64_t> memory;

    std::int64_t get(Record* r) {
        if (r->kind == il::kind::kCnt) return static_cast<std::int32_t>(static_cast<il::Cnt*>(r)->word(0));
        return values[r];
    }
    std::pair<const Record*, std::int64_t> at(Record* r) {
        auto* l = static_cast<il::Lgs*>(r);
        return {l->link, l->displacement + (l->first ? get(l->first) : 0)};
    }
    void run(il::Pud& unit) {
        int steps = 0;
        for (Oud* b = unit.first_block; b && ++steps < 10000;) {
            Oud* next = static_cast<Oud*>(b->link);
            for (Gen* g = b->begin_marker(); g; g = static_cast<Gen*>(g->link)) {
                auto branch = [&](bool taken, Record* target) {
                    if (taken) next = static_cast<Oud*>(target);
                };
                switch (g->opcode) {
                    case 1: values[g->operand(1)] = memory[at(g->operand(2))]; break;
                    case 2: memory[at(g->operand(1))] = get(g->operand(2)); break;
                    case 8: case 43: values[g->operand(1)] = get(g->operand(2)); break;
                    case 9: values[g->operand(1)] = get(g->operand(2)) + get(g->operand(3)); break;
                    case 10: values[g->operand(1)] = get(g->operand(2)) - get(g->operand(3)); break;
                    case 11: values[g->operand(1)] = get(g->operand(2)) * get(g->operand(3)); break;
                    case 160: branch(get(g->operand(2)) < get(g->operand(3)), g->operand(1)); break;
                    case 161: branch(get(g->operand(2)) <= get(g->operand(3)), g->operand(1)); break;
                    case 164: branch(get(g->operand(2)) > get(g->operand(3)), g->operand(1)); break;
                    case 174: {
                        const std::int64_t left = get(g->operand(1)) - 1;
                        values[g->operand(1)] = left;
                        branch(left != 0, g->operand(2));
                        break;
                    }
                    case 176: case 177: case 181: break;
                    default: ADD_FAILURE() << "opcode " << g->opcode;
                }
            }
            b = next;
        }
    }
};

// MAXLOC- and MINLOC-like reductions: the loop runs from the last element
// to the first, and an equal element replaces the result, so the first of
// equal extremes gives the location.
TEST_F(MpvTest, ALocationReductionKeepsTheFirstOfEqualExtremes) {
    struct Case {
        int opcode;
        std::int64_t elements[4];
        std::int64_t result, location;
    };
    const Case cases[] = {
        {457, {3, 7, 7, 1}, 7, 2},
        {458, {4, 1, 9, 1}, 1, 2},
        {457, {9, 2, 3, 4}, 9, 1},
    };
    for (const Case& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        il::Var* x = var("x");
        il::Var* result = var("r");
        il::Var* location = var("loc");
        il::Aad* record = il::new_aad(&unit_);
        for (Record* r : {static_cast<Record*>(location), static_cast<Record*>(result)}) {
            auto* item = static_cast<il::Aae*>(il::alloc_perm(sizeof(il::Aae)));
            *item = il::Aae{};
            item->kind = il::kind::kAae;
            item->value = r;
            item->link = record->words[0];
            record->words[0] = item;
        }
        Oud* b = block();
        open(b, shape({i4(4)}));
        il::Vtd* v = vtd(il::type::kI4);
        gen(b, kVload, {v, element(x, il::type::kI4), as_record(factors({i4(4)}))});
        gen(b, c.opcode, {record, v});
        close(b);
        run_mpv();
        EXPECT_FALSE(any_vector_or_bracket());
        Interpreter run;
        for (int k = 0; k < 4; ++k) run.memory[{x, 4 * k}] = c.elements[k];
        run.run(unit_);
        EXPECT_EQ(run.values[result], c.result) << c.opcode << " " << c.elements[1];
        EXPECT_EQ(run.values[location], c.location) << c.opcode << " " << c.elements[1];
    }
}

// A call with a COMPLEX vector result (VCALLPE of a helper) whose parts are
// stored: the call defines a CTD whose halves the stores read.
TEST_F(MpvTest, AComplexVectorTemporaryBecomesAPairOfItsParts) {
    Oud* b = block();
    open(b, shape({i4(3)}));
    auto* z = static_cast<il::Vtd*>(il::alloc_perm(sizeof(il::Vtd)));
    *z = il::Vtd{};
    z->kind = il::kind::kVct;
    z->type = il::type::kC8;
    il::Vtd* re = vtd(il::type::kR4);
    il::Vtd* im = vtd(il::type::kR4);
    z->words[0] = re;
    z->words[2] = im;
    il::Aad* arguments = il::new_aad(&unit_);
    front::Sfd* f = factors({i4(8)});
    gen(b, 352, {z, il::find_or_insert_lbd(9), arguments}, il::type::kC8);
    gen(b, kVstore, {element(var("a", nullptr, il::type::kR4)), re, as_record(f)}, il::type::kR4);
    gen(b, kVstore, {element(var("c", nullptr, il::type::kR4)), im, as_record(f)}, il::type::kR4);
    close(b);
    run_mpv();
    EXPECT_FALSE(any_vector_or_bracket());
    Gen* call = nullptr;
    std::vector<Record*> stored;
    for (Oud* o = unit_.first_block; o; o = static_cast<Oud*>(o->link))
        for (Gen* g = o->begin_marker(); g; g = mpv_as_gen(g->link)) {
            if (g->opcode == 96) call = g;
            if (g->opcode == 2) stored.push_back(g->operand(2));
        }
    ASSERT_NE(call, nullptr);
    ASSERT_EQ(call->operand(1)->kind, il::kind::kCtd);
    auto* pair = static_cast<il::Ctd*>(call->operand(1));
    EXPECT_EQ(stored, (std::vector<Record*>{pair->first, pair->second}));
    EXPECT_EQ(static_cast<il::Std*>(pair->first)->use_count, 1);
}

std::string dumped(const std::function<void()>& f) {
    std::FILE* file = std::tmpfile();
    std::FILE* old = il::set_dump_stream(file);
    f();
    il::set_dump_stream(old);
    std::rewind(file);
    std::string text;
    for (int ch; (ch = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(ch));
    std::fclose(file);
    return text;
}

TEST_F(MpvTest, AnEmptyYdrTreePrintsOnlyItsBase) {
    il::Iod loop{};
    loop.kind = il::kind::kIod;
    char expected[64];
    std::snprintf(expected, sizeof expected, "YDR_base : ('iod':%.8x)\n",
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&loop)));
    EXPECT_EQ(dumped([&] { MPV_dump_ydr_tree(nullptr, &loop); }), expected);
}

// Under dump bit 9 the collection prints every loop's DVT regions: here the
// unit's root loop with one region of one temporary, written once.
TEST_F(MpvTest, TheCollectionDumpsEachLoopsDvtRegions) {
    options_.optimization_level = 0;
    il::Iod root{};
    root.kind = il::kind::kIod;
    unit_.root_iod = &root;
    testing::StatementRecord statement;
    il::Var* n = var("n");
    il::Var* descriptor = var("d");
    il::Var* address = var("p");
    il::Var* t = var("t", nullptr, il::type::kR4);
    t->flags |= front::kTemporaryArray | il::var_flag::kNumbered;
    t->storage_class = il::storage_class::kDynamic;
    Oud* b = block();
    b->begin_marker()->operand(1) = reinterpret_cast<Record*>(&statement);
    gen(b, 1, {address, element(descriptor, il::type::kI4)});
    open(b, shape({n}));
    il::Vtd* x = vtd();
    il::Lgs* slot = element(t, il::type::kR4, il::kind::kExd);
    slot->second = address;
    gen(b, kVload, {x, element(var("b", nullptr, il::type::kR4)), as_record(factors({i4(4)}))}, il::type::kR4);
    gen(b, kVstore, {slot, x, as_record(factors({i4(4)}))}, il::type::kR4);
    close(b);
    MPV_generate_vcr();
    mpa_switches().mpv_dump_mask = 0x200;
    const std::string text = dumped([] { MPV_collect_dvt_uses(); });
    for (const char* line : {"YDR_base : ('iod':", "YDR_dvt_num   = 1\n", "YDA_dynamicbase_attr = (ON)\n",
                             "YDU_dvt_kind : Definition\n", "YDA_baseload_lgh_ptr :(", ";load(i4) \n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("YDR : ("), text.rfind("YDR : (")) << text;
    EXPECT_EQ(MPV_loop_ydrs(&root)->ydabase->dvt, t);
}

// General optimization's code motion: a scalar gen that neither reads what
// a region writes nor is read by it goes in front of the region, and one
// between two regions in front of the first; a call between regions stops
// the motion past it.
class MpvMotionTest : public MpvTest {
protected:
    void optimize() {
        rebuild();
        MP_dataflow_collect();
        current_pud() = &unit_;
        MP_restore_unit_state(&unit_);
        MPV_generate_vcr();
        MPV_general_optimize();
    }
    // a = b over four elements.
    void copy_region(Oud* b, il::Var* to, il::Var* from) {
        open(b, shape({i4(4)}));
        il::Vtd* x = vtd();
        gen(b, kVload, {x, element(from), as_record(factors({i4(4)}))}, il::type::kR4);
        gen(b, kVstore, {element(to), x, as_record(factors({i4(4)}))}, il::type::kR4);
        close(b);
    }
};

TEST_F(MpvMotionTest, AnIndependentScalarGenLeavesItsRegion) {
    il::Var* a = var("a", nullptr, il::type::kR4);
    il::Var* b = var("b", nullptr, il::type::kR4);
    il::Var* x = var("x");
    il::Var* y = var("y");
    Oud* o = block();
    open(o, shape({i4(4)}));
    il::Vtd* v = vtd();
    gen(o, kVload, {v, element(b), as_record(factors({i4(4)}))}, il::type::kR4);
    gen(o, kVstore, {element(a), v, as_record(factors({i4(4)}))}, il::type::kR4);
    il::Std* t = il::new_std(il::type::kR4);
    gen(o, 9, {y, x, i4(1)});            // independent
    t->link = gen(o, 1, {t, element(a)}, il::type::kR4);  // reads what the region writes
    close(o);
    // Both results are used.
    gen(o, 2, {element(var("c")), y});
    gen(o, 2, {element(var("e", nullptr, il::type::kR4)), t}, il::type::kR4);
    t->use_count = 1;
    optimize();
    EXPECT_EQ(opcodes(o), (Codes{176, 9, kVshape, kOvcr, kVload, kVstore, 1, kCvcr, 2, 2, 177}));
}

TEST_F(MpvMotionTest, AScalarGenBetweenRegionsMovesInFrontOfTheFirst) {
    struct Case {
        const char* name;
        bool call_before;
        Codes expected;
    };
    const Case cases[] = {
        {"independent", false,
         {176, 9, kVshape, kOvcr, kVload, kVstore, kCvcr, kVshape, kOvcr, kVload, kVstore, kCvcr, 2, 177}},
        {"after a call", true,
         {176, kVshape, kOvcr, kVload, kVstore, kCvcr, 96, 9, kVshape, kOvcr, kVload, kVstore, kCvcr, 2, 177}},
    };
    for (const Case& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        il::Var* a = var("a", nullptr, il::type::kR4);
        il::Var* b = var("b", nullptr, il::type::kR4);
        il::Var* d = var("d", nullptr, il::type::kR4);
        il::Var* x = var("x");
        Oud* o = block();
        copy_region(o, b, d);
        if (c.call_before) gen(o, 96, {nullptr, il::find_or_insert_lbd(7), nullptr}, il::type::kNone);
        gen(o, 9, {x, var("k"), i4(5)});
        copy_region(o, a, b);
        gen(o, 2, {element(var("c")), x});  // x is used
        optimize();
        EXPECT_EQ(opcodes(o), c.expected) << c.name;
    }
}

// A gen that stays between the regions defines a temporary; the gen that
// reads it, in a later statement, stays after it.
TEST_F(MpvMotionTest, AGenStaysAfterTheDefinitionOfItsTemporaryInAnEarlierStatement) {
    il::Var* a = var("a", nullptr, il::type::kR4);
    il::Var* b = var("b", nullptr, il::type::kR4);
    il::Var* d = var("d", nullptr, il::type::kR4);
    il::Var* x = var("x");
    Oud* o = block();
    copy_region(o, b, d);
    il::Std* t = il::new_std(il::type::kI4);
    t->link = gen(o, 9, {t, var("k"), nullptr});  // an operand missing: never moved
    t->use_count = 1;
    gen(o, il::op::kSid, {nullptr}, il::type::kNone);
    gen(o, 9, {x, t, i4(5)});
    copy_region(o, a, b);
    gen(o, 2, {element(var("c")), x});
    optimize();
    EXPECT_EQ(opcodes(o), (Codes{176, kVshape, kOvcr, kVload, kVstore, kCvcr, 9, 176, 9, kVshape, kOvcr, kVload,
                                 kVstore, kCvcr, 2, 177}));
}

TEST_F(MpvTest, MaskedOperationsRunOnlyWhereTheMaskElementIsTrue) {
    // m loaded unmasked; a = b + 1.0 under it; then c = b unmasked.
    Oud* b = block();
    front::Szd* s = shape({i4(6)});
    front::Sfd* f = factors({i4(4)});
    open(b, s);
    il::Vtd* m = vtd(il::type::kL4);
    il::Vtd* x = vtd();
    il::Vtd* y = vtd();
    il::Vtd* z = vtd();
    gen(b, kVload, {m, element(var("mask", nullptr, il::type::kL4), il::type::kL4), as_record(f)}, il::type::kL4);
    gen(b, kVload, {x, element(var("b", nullptr, il::type::kR4)), as_record(f), m}, il::type::kR4);
    gen(b, kVadd, {y, x, il::one_constant(il::type::kR4), m}, il::type::kR4);
    gen(b, kVstore, {element(var("a", nullptr, il::type::kR4)), y, as_record(f), m}, il::type::kR4);
    gen(b, kVload, {z, element(var("b", nullptr, il::type::kR4)), as_record(f)}, il::type::kR4);
    gen(b, kVstore, {element(var("c", nullptr, il::type::kR4)), z, as_record(f)}, il::type::kR4);
    close(b);
    run_mpv();
    EXPECT_FALSE(any_vector_or_bracket());
    // One branch on the mask element skips the masked run to the unmasked store.
    Gen* branch = nullptr;
    Oud* skipped = nullptr;
    for (Oud* o = unit_.first_block; o; o = static_cast<Oud*>(o->link))
        for (Gen* g = o->begin_marker(); g; g = mpv_as_gen(g->link))
            if (g->opcode == 162) {
                EXPECT_EQ(branch, nullptr);
                branch = g;
                skipped = static_cast<Oud*>(o->link);
            }
    ASSERT_NE(branch, nullptr);
    EXPECT_EQ(branch->type, il::type::kL4);
    EXPECT_EQ(branch->operand(3)->kind, il::kind::kCnt);
    ASSERT_NE(skipped, nullptr);
    EXPECT_EQ(opcodes(skipped), (Codes{176, 11, 1, 9, 11, 2, 177}));
    auto* target = static_cast<Oud*>(branch->operand(1));
    EXPECT_EQ(target, skipped->link);
    // The unmasked store, the step and the count-down branch follow.
    EXPECT_EQ(opcodes(target), (Codes{176, 11, 1, 11, 2, 9, 174, 177}));
    EXPECT_EQ(count(174), 1);
}

// The fusion records of each pair, dumped under bit 8 of the MPV dump
// mask: one entry per region, a certain edge between neighbours that fuse
// and share one fusion id (a reverse one when the fused loop runs
// backwards), an uncertain one between neighbours that do not.
TEST_F(MpvFusionTest, EachPairLeavesItsFusionRecords) {
    struct Case {
        bool shifted, crossed;
        const char* second_id;
        std::vector<const char*> edges;
    };
    const Case cases[] = {
        {false, false, "ZIX_fusion_id = 1 ,",
         {"ZID_attr(accesseqcond/reverse/direction/uncertain/././././):.... ....\n",
          "ZID_attr(accesseqcond/reverse/direction/uncertain/././././):.... .1..\n"}},
        {true, false, "ZIX_fusion_id = 1 ,",
         {"ZID_attr(accesseqcond/reverse/direction/uncertain/././././):.... ..11\n",
          "ZID_attr(accesseqcond/reverse/direction/uncertain/././././):.... .111\n"}},
        {true, true, "ZIX_fusion_id = 2 ,",
         {"ZID_attr(accesseqcond/reverse/direction/uncertain/././././):.... 1...\n",
          "ZID_attr(accesseqcond/reverse/direction/uncertain/././././):.... 11..\n"}},
    };
    for (const Case& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        two_statements(var("a", nullptr, il::type::kR4), var("b", nullptr, il::type::kR4), c.shifted, false,
                       c.crossed);
        mpa_switches().mpv_dump_mask = 0x100;
        const std::string text = dumped([&] { loops_after_fusion(); });
        EXPECT_NE(text.find(" ZIR_zix_num = 2\n"), std::string::npos) << text;
        const std::size_t second = text.find("  ZIX_index_no = 2 \n");
        ASSERT_NE(second, std::string::npos) << text;
        EXPECT_NE(text.find(c.second_id, second), std::string::npos) << text;
        EXPECT_NE(text.find(",VCR_access_sequence: FREE\n"), std::string::npos) << text;
        for (const char* edge : c.edges) EXPECT_NE(text.find(edge), std::string::npos) << edge << "\n" << text;
        mpa_switches().mpv_dump_mask = 0;
    }
}

// The element dumps of a pair: its references by coordinate id (every
// one in slot 0 at level 0), the pairs with their values, and the linear
// forms of the addresses: b(i) written, b(i+1) read one element further
// (one name line for the slot, before its first reference).
TEST_F(MpvFusionTest, TheElementDumpsShowReferencesPairsAndForms) {
    options_.optimization_level = 0;
    two_statements(var("a", nullptr, il::type::kR4), var("b", nullptr, il::type::kR4), true, false);
    mpa_switches().mpv_dump_mask = 0x70000;
    const std::string text = dumped([&] { loops_after_fusion(); });
    mpa_switches().mpv_dump_mask = 0;
    const std::vector<std::string> pieces = {
        "\nZEL LOCAL-BO\nCOORDINATE:  0   text     op  attr\n",
        ",  1,  0000\n",
        ",  2,  0000\n",
        "\nSFG LOCAL-BO\n              dim   f_gen      g_gen     sfgvalue(1..n)\n",
        ":1,",
        ":2, -1\n",
        "\n===== subscript =====\n  opt  address   next-tn  attr  no   stl_tn  op&element(1,2...)\n<   0: name='b'>\n",
        "0, 0000,  1,       0, +4\n",
    };
    std::size_t at = 0;
    for (const std::string& piece : pieces) {
        const std::size_t found = text.find(piece, at);
        EXPECT_NE(found, std::string::npos) << piece << "\n" << text;
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(text.find("COORDINATE: -1"), std::string::npos) << text;
}

// A fenced region keeps a shifted dependence apart (it becomes unknown),
// unless switch bit 25 is set; bit 26 reports the change.
TEST_F(MpvFusionTest, AFencedRegionKeepsAShiftedDependenceApart) {
    struct Case {
        std::uint32_t switches;
        int loops;
        bool message;
    };
    const Case cases[] = {{0, 2, false}, {0x4000000, 2, true}, {0x2000000, 1, false}};
    for (const Case& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        two_statements(var("a", nullptr, il::type::kR4), var("b", nullptr, il::type::kR4), true, false);
        mpa_switches().mpv_skip_mask = c.switches;
        const std::string text = dumped([&] {
            MPV_generate_vcr();
            MPV_region_list(&unit_)->flags |= vcr_flag::kFenced;
            while (MPV_next_fusion_pair() == 1)
                while (work_area()->slots[slot::kVcrPair].pointer) {
                    MPV_pair_element_dependences();
                    MPV_fuse_pair_default();
                }
            MPV_allocate_dvt();
            MPV_scalar_expansion();
        });
        mpa_switches().mpv_skip_mask = 0;
        EXPECT_EQ(count(174), c.loops) << c.switches;
        EXPECT_EQ(text.find(": FS_REVERSE => FS_UNKNOWN\n") != std::string::npos, c.message) << text;
    }
}

// A matrix of 88 entries fills one block of 3916 bytes: 122 lines of 32
// signs and a last one of 12. A scalar entry prints no region lines.
TEST_F(MpvTest, AFullMatrixBlockPrintsInLinesOfThirtyTwoSigns) {
    Zir zir{};
    zir.kind = kind::kZir;
    zir.zix_num = 88;
    zir.zitbase = MPV_new_zit_blocks(88);
    ASSERT_EQ(zir.zitbase->element_num, kZitBytes);
    EXPECT_EQ(zir.zitbase->next, nullptr);
    EXPECT_EQ(MPV_new_zit_blocks(89)->next->element_num, 89 * 90 / 2 - kZitBytes);
    *MPV_zit_byte(&zir, 2, 1) = fs::kTwin;
    *MPV_zit_byte(&zir, 88, 88) = fs::kUnknown;
    Zix scalar{};
    scalar.kind = kind::kZix;
    scalar.index_no = 1;
    zir.zixbase = &scalar;
    const std::string text = dumped([&] { MPV_dump_zir_list(&zir); });
    const std::size_t open = text.find(" ZIT_sfg_vlue =\n{");
    ASSERT_NE(open, std::string::npos) << text;
    const std::string signs = text.substr(open + 17, text.find("}\n", open) - open - 17);
    std::vector<std::string> lines;
    for (std::size_t at = 0, next; at <= signs.size(); at = next + 2) {
        next = signs.find("\n ", at);
        if (next == std::string::npos) next = signs.size();
        lines.push_back(signs.substr(at, next - at));
    }
    ASSERT_EQ(lines.size(), 123u) << signs;
    EXPECT_EQ(lines.front().substr(0, 8), ". 0 . ./");
    EXPECT_EQ(lines[121].size(), 63u);
    EXPECT_EQ(lines.back().size(), 24u);
    EXPECT_EQ(lines.back().substr(22), "?/");
    EXPECT_EQ(text.find("VCR_firstsib"), std::string::npos) << text;
    EXPECT_NE(text.find("ZIX_attr(in/out/sidexist/notinclude/vcrbranch/./././):.... ....\n"), std::string::npos);
    EXPECT_STREQ(MPV_fs_name(63), "FS_FORWARD");
    EXPECT_STREQ(MPV_fs_name(5), "---");
    EXPECT_DEATH(MPV_zit_byte(&zir, 1, 89), "0x42\\(8305\\)");
}

// The clean-up before fusion, in an optimized unit the general
// optimization left alone: a scalar result nobody reads goes (a call's
// stays), and an index computed in front of a region for one vector load
// moves next to it.
TEST_F(MpvMotionTest, TheCleanUpDropsDeadResultsAndSinksIndexesOfOneUse) {
    struct Case {
        const char* name;
        bool second_use;
        std::uint32_t switches;
        Codes expected;
    };
    const Case cases[] = {
        {"one use", false, 0, {176, 96, kVshape, kOvcr, 11, kVload, kVstore, kCvcr, 177}},
        {"two uses", true, 0, {176, 96, 11, kVshape, kOvcr, kVload, kVstore, kCvcr, 8, 177}},
        {"switch bit 21", false, 0x200000, {176, 9, 96, kVshape, kOvcr, 11, kVload, kVstore, kCvcr, 177}},
        {"switch bit 23", false, 0x800000, {176, 96, 11, kVshape, kOvcr, kVload, kVstore, kCvcr, 177}},
    };
    for (const Case& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        mpa_switches().mpv_skip_mask = c.switches;
        il::Var* a = var("a", nullptr, il::type::kR4);
        il::Var* b = var("b", nullptr, il::type::kR4);
        il::Var* j = var("j");
        Oud* o = block();
        il::Std* dead = il::new_std(il::type::kI4);
        dead->link = gen(o, 9, {dead, j, i4(1)});
        il::Std* unused = il::new_std(il::type::kI4);
        unused->link = gen(o, 96, {unused, il::find_or_insert_lbd(7), nullptr});
        il::Std* index = il::new_std(il::type::kI4);
        index->link = gen(o, 11, {index, j, i4(2)});
        index->use_count = c.second_use ? 2 : 1;
        open(o, shape({i4(4)}));
        il::Vtd* x = vtd();
        il::Lgs* source = element(b);
        source->first = index;
        gen(o, kVload, {x, source, as_record(factors({i4(4)}))}, il::type::kR4);
        gen(o, kVstore, {element(a), x, as_record(factors({i4(4)}))}, il::type::kR4);
        close(o);
        if (c.second_use) gen(o, 8, {var("k"), index});
        rebuild();
        MP_dataflow_collect();
        MP_restore_unit_state(&unit_);
        MP_dataflow_analyze();
        MPV_pre_fusion_cleanup();
        EXPECT_EQ(opcodes(o), c.expected) << c.name;
    }
}

// Store hoisting of DVT optimization: a store goes up over the gens it
// does not depend on, to just after what it reads or what reads its
// target, or to the start of its statements.
TEST_F(MpvMotionTest, AStoreMovesUpToWhatItDependsOn) {
    enum Between { kNothing, kStatement, kRegion };  // between the MOVE and the store
    struct Case {
        const char* name;
        bool stores_loaded, stores_loaded_value;
        Between between;
        std::uint32_t switches;
        Codes expected;
    };
    const Codes unmoved{176, 1, 8, 2, 177};
    const Case cases[] = {
        {"independent", false, false, kNothing, 0, {176, 2, 1, 8, 177}},
        {"independent, in a later statement", false, false, kStatement, 0, {176, 2, 1, 8, 176, 177}},
        {"target read before it", true, false, kNothing, 0, {176, 1, 2, 8, 177}},
        {"value loaded before it", false, true, kStatement, 0, {176, 1, 2, 8, 176, 177}},
        {"a region before it", false, true, kRegion, 0,
         {176, 1, 8, kVshape, kOvcr, kVload, kVstore, kCvcr, 176, 2, 177}},
        {"switch bit 12", false, false, kNothing, 0x1000, unmoved},
        {"switch bit 13", false, false, kNothing, 0x2000, unmoved},
    };
    for (const Case& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        mpa_switches().mpv_skip_mask = c.switches;
        mpa_switches().mpv_dump_mask = 0x2000000;
        il::Var* a = var("a", nullptr, il::type::kR4);
        il::Var* d = var("d", nullptr, il::type::kR4);
        Oud* o = block();
        il::Std* loaded = il::new_std(il::type::kR4);
        loaded->link = gen(o, 1, {loaded, element(d)}, il::type::kR4);
        loaded->use_count = c.stores_loaded_value ? 1 : 0;
        gen(o, 8, {var("y"), var("x")});
        if (c.between == kRegion) copy_region(o, var("e", nullptr, il::type::kR4), var("f", nullptr, il::type::kR4));
        if (c.between != kNothing) gen(o, il::op::kSid, {}, il::type::kNone);
        Record* value = c.stores_loaded_value ? static_cast<Record*>(loaded) : il::one_constant(il::type::kR4);
        Gen* store = gen(o, 2, {element(c.stores_loaded ? d : a), value}, il::type::kR4);
        rebuild();
        MP_dataflow_collect();
        MP_restore_unit_state(&unit_);
        MP_dataflow_analyze();
        MPV_generate_vcr();
        const std::string text = dumped([] { MPV_dvt_optimize(); });
        EXPECT_EQ(opcodes(o), c.expected) << c.name;
        const bool moved = c.expected != unmoved && c.between != kRegion;
        char line[64];
        std::snprintf(line, sizeof line, "MPV: DVT Optimize: Moved store-gen(%.8x)\n",
                      static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(store)));
        EXPECT_EQ(text.find(line) != std::string::npos, moved) << c.name << "\n" << text;
    }
}


// Temporaries of run-time size over n elements: each address is loaded
// where it is made; `stored` and `read` give a region that stores the
// temporaries, or reads them, copying from or to `other`.
class MpvStorageTest : public MpvMotionTest {
protected:
    struct Temporary {
        il::Var* variable;
        il::Var* address;
    };
    Temporary temporary(Oud* b, const char* name) {
        il::Var* t = var(name, nullptr, il::type::kR4);
        t->flags |= front::kTemporaryArray | il::var_flag::kNumbered;
        t->storage_class = il::storage_class::kDynamic;
        auto* ard = static_cast<front::Ard*>(il::alloc_perm(sizeof(front::Ard)));
        *ard = front::Ard{};
        ard->rank = 1;
        ard->szd = shape({n_});
        ard->sfd = factors({i4(4)});
        t->array_descriptor = reinterpret_cast<Record*>(ard);
        const std::string base = std::string(name) + "p";
        il::Var* address = var(base.c_str());
        gen(b, 1, {address, element(var((std::string(name) + "d").c_str()), il::type::kI4)});
        return {t, address};
    }
    il::Lgs* slot(const Temporary& t) {
        il::Lgs* l = element(t.variable, il::type::kR4, il::kind::kExd);
        l->second = t.address;
        return l;
    }
    void stored(Oud* b, std::initializer_list<Temporary> temporaries) {
        open(b, shape({n_}));
        il::Vtd* x = vtd();
        gen(b, kVload, {x, element(var("b", nullptr, il::type::kR4)), as_record(factors({i4(4)}))}, il::type::kR4);
        for (const Temporary& t : temporaries) gen(b, kVstore, {slot(t), x, as_record(factors({i4(4)}))}, il::type::kR4);
        close(b);
    }
    void read(Oud* b, const Temporary& t) {
        open(b, shape({n_}));
        il::Vtd* x = vtd();
        gen(b, kVload, {x, slot(t), as_record(factors({i4(4)}))}, il::type::kR4);
        gen(b, kVstore, {element(var("a", nullptr, il::type::kR4)), x, as_record(factors({i4(4)}))}, il::type::kR4);
        close(b);
    }
    // The region ends and calls of the block, in order.
    std::string ends_and_calls(Oud* b) {
        std::string out;
        for (int o : opcodes(b)) {
            if (o == kCvcr) out += 'C';
            if (o == 96) out += 'F';
        }
        return out;
    }
    il::Var* n_ = nullptr;
};

// Releases that only whole regions separate from a later one in the block
// join it (switch bit 22); an allocation between keeps the earlier apart.
TEST_F(MpvStorageTest, ReleasesSeparatedOnlyByRegionsJoinTheLastOne) {
    struct Case {
        const char* name;
        bool allocation_between;
        std::uint32_t switches;
        const char* expected;  // C: a region's end, F: a release call
    };
    const Case cases[] = {
        {"each after its last region", false, 0, "CFCCF"},
        {"joined", false, 0x400000, "CCCFF"},
        {"an allocation between", true, 0x400000, "CFCCFF"},
        {"each after its own, with an allocation between", true, 0, "CFCFCF"},
    };
    testing::StatementRecord statement;
    statement.line = 3;
    for (const Case& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        mpa_switches().mpv_skip_mask = c.switches;
        mpa_switches().mpv_allocation = 1;
        n_ = var("n");
        Oud* o = block();
        o->begin_marker()->operand(1) = reinterpret_cast<Record*>(&statement);
        const Temporary first = temporary(o, "t1");
        const Temporary second = temporary(o, "t2");
        stored(o, {first, second});
        if (c.allocation_between) stored(o, {temporary(o, "t3")});
        else stored(o, {});
        read(o, second);
        rebuild();
        current_pud() = &unit_;
        MPV_generate_vcr();
        MPV_collect_dvt_uses();
        MPV_allocate_dvt();
        // Drop the allocation calls in front of the regions.
        std::string seen = ends_and_calls(o);
        const std::size_t first_end = seen.find('C');
        seen = seen.substr(first_end);
        if (c.allocation_between) seen.erase(seen.find("CF") + 2, 1);  // t3's allocation
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}

// With switch bit 24 the region that directly follows the load of a
// temporary's address lies between FENCEs during fusion and is marked
// fenced; the brackets go afterwards. Without the bit nothing is marked.
TEST_F(MpvStorageTest, RegionsThatStartATemporaryAreFencedUnderTheirSwitch) {
    for (const std::uint32_t switches : {0u, 0x1000000u}) {
        unit_.first_block = unit_.last_block = nullptr;
        mpa_switches().mpv_skip_mask = switches;
        n_ = var("n");
        Oud* o = block();
        stored(o, {temporary(o, "t1")});
        stored(o, {});
        rebuild();
        current_pud() = &unit_;
        MPV_generate_vcr();
        MPV_collect_dvt_uses();
        const bool bracketed = switches != 0;
        if (bracketed) MPV_bracket_alloc_regions();
        MPV_mark_fenced_vcrs();
        EXPECT_EQ(count(94), bracketed ? 2 : 0);
        if (bracketed) {
            EXPECT_EQ(opcodes(o), (Codes{176, 1, 94, kVshape, kOvcr, kVload, kVstore, kCvcr, 94, kVshape, kOvcr, kVload,
                                         kCvcr, 177}));
        }
        Vcr* first = MPV_region_list(&unit_);
        ASSERT_NE(first, nullptr);
        auto* second = static_cast<Vcr*>(first->link);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ((first->flags & vcr_flag::kFenced) != 0, bracketed);
        EXPECT_EQ(second->flags & vcr_flag::kFenced, 0);
        MPV_remove_alloc_brackets();
        EXPECT_EQ(count(94), 0);
        MPV_mark_fenced_vcrs();
        EXPECT_EQ(first->flags & vcr_flag::kFenced, 0);
    }
}

// A temporary passed to a call with alternate returns whose release lies
// past the branch that takes them is released again in the branch's
// target, which only that branch reaches.
TEST_F(MpvStorageTest, AReleasePastTheAlternateReturnsIsMadeAgainInTheirTarget) {
    testing::StatementRecord statement;
    statement.line = 5;
    mpa_switches().mpv_allocation = 1;
    n_ = var("n");
    Oud* call_block = block();
    call_block->begin_marker()->operand(1) = reinterpret_cast<Record*>(&statement);
    const Temporary t = temporary(call_block, "t1");
    stored(call_block, {t});
    auto* arguments = il::new_perm_record<il::Esd>(il::kind::kEsd, sizeof(il::EsdEntry));
    arguments->argument_count = 1;
    arguments->list_kind = 2;
    arguments->entries()[0].kind = il::esd_entry::kReference;
    arguments->entries()[0].operand = slot(t);
    il::Std* which = il::new_std(il::type::kI4);
    which->link = gen(call_block, 96, {which, il::find_or_insert_lbd(7), arguments}, il::type::kI4);
    Oud* target = block();
    Oud* after = block();
    auto* returns = il::new_perm_record<il::Btl>(il::kind::kBtl, sizeof(Oud*));
    returns->count = 1;
    returns->targets()[0] = target;
    returns->default_target = target;
    gen(call_block, 154, {returns, which, i4(1)}, il::type::kNone);
    // The blocks as they are: no simplification joins them.
    MP_build_flow_graph();
    MP_compute_dominators();
    MP_make_scrs();
    current_pud() = &unit_;
    MPV_generate_vcr();
    MPV_collect_dvt_uses();
    // Released where the normal way continues, past the branch.
    mpv_dvt_placements(&unit_)[t.variable] = {call_block, MPV_loop_ydrs(call_block->region)->allocins_lgh, after,
                                              MP_oud_first_gen(after), {}};
    MPV_allocate_dvt();
    EXPECT_EQ(runtime_routines(call_block), (std::vector<int>{kRoutineXalc, 7}));
    EXPECT_EQ(runtime_routines(target), (std::vector<int>{kRoutineXdal}));
    EXPECT_EQ(runtime_routines(after), (std::vector<int>{kRoutineXdal}));
}

}  // namespace
}  // namespace rzq::opt
