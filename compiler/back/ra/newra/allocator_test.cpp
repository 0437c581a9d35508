#include "back/ra/newra/allocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "back/ra/newra/newra_fixture.h"
#include "back/data_emitter.h"
#include "back/ra/newra/options.h"
#include "back/ra/newra/spill.h"
#include "back/ra/ra_opcodes.h"

namespace rzq::back::ra::newra {
namespace {

class NewRa : public testing::NewRaUnitTest {
protected:
    // A procedure numbered for a class run.
    rproc* scanned(int reg_class) {
        rproc* p = rproc_new(context_, &unit_, reg_class);
        rproc_scan_registers(p, context_, reg_class);
        return p;
    }
    regalloc* built(int reg_class, bool reserved_ebx = false, int iteration = 0) {
        rproc* p = scanned(reg_class);
        p->reserved_ebx = reserved_ebx;
        rregsets* sets = rproc_make_regsets(context_, reg_class, reserved_ebx, false);
        regalloc* ra = regalloc_build(context_, p, sets, iteration, 0, reg_class);
        EXPECT_FALSE(ra->forced_retry);
        return ra;
    }
    il::Record* vtd(int reg) {
        il::Vtd* v = il::new_vtd(il::type::kR8, &unit_);
        regs_[v] = reg;
        return v;
    }
    std::vector<il::Gen*> all_gens() {
        std::vector<il::Gen*> out;
        for (il::Oud* b = unit_.first_block; b; b = static_cast<il::Oud*>(b->link))
            for (il::Record* r = b->begin->link; r && r != b->end; r = r->link) out.push_back(static_cast<il::Gen*>(r));
        return out;
    }
};

TEST_F(NewRa, NumberingOfAClassRun) {
    const struct {
        int reg_class;
        int highest;  // -1: no register operand
        int scratch_base, first_memory;
    } cases[] = {{kIntegerClass, -1, 297, 300}, {kFloatingClass, -1, 297, 299}, {kIntegerClass, 300, 556, 559}};
    for (const auto& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        new_block();
        if (c.highest >= 0) op(opc::kMove, value(c.highest), constant(1));
        rproc* p = scanned(c.reg_class);
        EXPECT_EQ(p->scratch_base, c.scratch_base) << c.highest;
        EXPECT_EQ(p->first_memory, c.first_memory) << c.highest;
        EXPECT_EQ(regalloc_is_scratch(p, c.scratch_base), 1);
        EXPECT_EQ(regalloc_is_scratch(p, c.first_memory), 0);
        EXPECT_EQ(regalloc_is_precoloured(p, c.first_memory), 1);
        EXPECT_EQ(regalloc_is_precoloured(p, c.first_memory - 1), 0);
    }
    unit_.first_block = unit_.last_block = nullptr;
    new_block();
    rah_parse_options("zr10");
    EXPECT_EQ(scanned(kIntegerClass)->scratch_base, 51);
}

TEST_F(NewRa, ReloadCandidatesOfFrameSlotsBecomeMovesOfFixedSlotsUnderRahY) {
    const struct {
        const char* letters;
        bool frame_base, marked;
        bool replaced;
    } cases[] = {{"y", true, true, true}, {"", true, true, false}, {"y", true, false, false}, {"y", false, true, false}};
    for (const auto& c : cases) {
        reset_newra_options();
        rah_parse_options(c.letters);
        unit_.first_block = unit_.last_block = nullptr;
        new_block();
        il::Record* base = c.frame_base ? static_cast<il::Record*>(il::pud_fp_var(&unit_)) : value(2);
        il::Lgs* slot = il::make_lgs(il::kind::kBxd, il::type::kI4, 16, nullptr, 0, nullptr, base, nullptr, nullptr, nullptr);
        regs_[slot] = 5;
        il::Gen* load = op(opc::kLoad, value(1), slot);
        il::Gen* store = op(opc::kStore, il::make_lgs(il::kind::kBxd, il::type::kI4, 16, nullptr, 0, nullptr, base, nullptr,
                                                       nullptr, nullptr),
                            value(1));
        if (c.marked) load->flags |= kReloadCandidate, store->flags |= kReloadCandidate;
        rproc* p = rproc_new(context_, &unit_, kIntegerClass);
        p->spill_slots = ra_vector_new(context_, 4);
        rproc_scan_registers(p, context_, kIntegerClass);
        const int first_memory = p->first_memory;
        EXPECT_EQ(load->opcode, c.replaced ? opc::kMove : opc::kLoad) << c.letters << c.frame_base << c.marked;
        EXPECT_EQ(store->opcode, c.replaced ? opc::kMove : opc::kStore) << c.letters << c.frame_base << c.marked;
        if (!c.replaced) {
            EXPECT_EQ(ra_vector_size(p->spill_slots), 0u);
            continue;
        }
        ASSERT_EQ(ra_vector_size(p->spill_slots), 2u);
        auto* s1 = ra_vector_at<rspillslot>(p->spill_slots, 0);
        auto* s2 = ra_vector_at<rspillslot>(p->spill_slots, 1);
        EXPECT_EQ(s1->offset, 16);
        EXPECT_EQ(s1->fixed, 1);
        EXPECT_EQ(s1->slot_number, first_memory);
        EXPECT_EQ(s2->slot_number, first_memory + 1);
        EXPECT_EQ(load->operand(2)->kind, il::kind::kStd);
        EXPECT_EQ(primary_register(load, 2), s1->slot_number);
        EXPECT_EQ(store->operand(1)->kind, il::kind::kStd);
        EXPECT_EQ(primary_register(store, 1), s2->slot_number);
    }
}

TEST_F(NewRa, ColoursOfANodeByAccessAndCalls) {
    const struct {
        int type;
        bool across_call, reserved_ebx;
        int k;
    } cases[] = {
        {il::type::kI1, false, false, 4}, {il::type::kI1, true, false, 1}, {il::type::kI1, false, true, 3},
        {il::type::kI1, true, true, 0},   {il::type::kI2, false, false, 6}, {il::type::kI2, true, false, 3},
        {il::type::kI4, false, false, 7}, {il::type::kI4, true, false, 4},
    };
    for (const auto& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        new_block();
        il::Std* v = value(130, c.type);
        op(opc::kMove, v, constant(1));
        if (c.across_call) op(opc::kCall, nullptr);
        op(opc::kAdd, value(131, c.type), v, v);
        regalloc* ra = built(kIntegerClass, c.reserved_ebx);
        rvar* var = rproc_lookup_variable(ra->proc, 130);
        ASSERT_NE(var, nullptr);
        EXPECT_EQ(regalloc_k(ra, var), c.k) << int(c.type) << c.across_call << c.reserved_ebx;
    }
}

TEST_F(NewRa, AFloatingValueAcrossACallHasNoColour) {
    new_block();
    il::Record* v = vtd(140);
    il::Record* w = vtd(141);
    op(769, w, memory(nullptr));  // vload
    op(776, v, w);                // vmove
    op(opc::kCall, nullptr);
    op(776, vtd(142), v);
    regalloc* ra = built(kFloatingClass);
    rvar* var = rproc_lookup_variable(ra->proc, 140);
    ASSERT_NE(var, nullptr);
    EXPECT_EQ(regalloc_k(ra, var), 0);
    EXPECT_TRUE(rvarset_contains(ra->spill_worklist, var));
}

TEST_F(NewRa, TwoDefinitionsOfOneStatementInterfere) {
    new_block();
    il::Std* q = value(150);
    il::Std* r = value(151);
    il::Std* dividend = value(152);
    il::Std* divisor = value(153);
    op(opc::kMove, dividend, constant(7));
    op(opc::kMove, divisor, constant(2));
    il::Ctd* pair = il::new_ctd(il::type::kI4, q, r);
    il::Gen* g = op(opc::kDivmod, pair, dividend, divisor);
    set_registers(g, 1, 150, 151);
    op(opc::kAdd, value(154), q, r);
    regalloc* ra = built(kIntegerClass);
    rvar* a = rproc_lookup_variable(ra->proc, 150);
    rvar* b = rproc_lookup_variable(ra->proc, 151);
    EXPECT_TRUE(rvarset_contains(a->info->adjacency, b));
    EXPECT_TRUE(rvarset_contains(b->info->adjacency, a));
}

TEST_F(NewRa, RotationOfTheRegisterList) {
    const struct {
        const char* rah;
        int first, second;
    } cases[] = {{"", 2, 0}, {"5", 2, 2}};
    for (const auto& c : cases) {
        reset_newra_options();
        rah_parse_options(c.rah);
        new_block();
        rproc* p = scanned(kIntegerClass);
        rregsets* sets = rproc_make_regsets(context_, kIntegerClass, false, false);
        regalloc* ra = regalloc_new(context_, p, sets, 0, 0, kIntegerClass);
        ra->coloured_nodes = rvarset_new(context_, 400, &p->table);
        ra->select_stack = ra_stack_new(context_, 4);
        ra->spilled_nodes = rvarset_new(context_, 400, &p->table);
        rvar* x = rproc_variable(p, 130);
        rvar* y = rproc_variable(p, 131);
        ra_stack_push(ra->select_stack, reinterpret_cast<RaWord>(y));
        ra_stack_push(ra->select_stack, reinterpret_cast<RaWord>(x));  // the top is coloured first
        regalloc_select(ra, 1);
        EXPECT_EQ(x->location->value, c.first) << c.rah;
        EXPECT_EQ(y->location->value, c.second) << c.rah;
    }
}

TEST_F(NewRa, SpillSelectionTerminatesWhenEveryRatioIsTheStartValue) {
    new_block();
    rproc* p = scanned(kIntegerClass);
    regalloc* ra = regalloc_new(context_, p, rproc_make_regsets(context_, kIntegerClass, false, false), 0, 0, 0);
    ra->spill_worklist = rvarset_new(context_, 400, &p->table);
    ra->simplify_worklist = rvarset_new(context_, 400, &p->table);
    ra->freeze_worklist = rvarset_new(context_, 400, &p->table);
    ra->active_moves = rset_new(context_);
    ra->worklist_moves = rset_new(context_);
    ra->frozen_moves = rset_new(context_);
    for (int n : {133, 131, 132}) {
        rvar* v = rproc_variable(p, n);
        v->cost = FLT_MAX;
        rvarset_add(ra->spill_worklist, v);
    }
    regalloc_select_spill(ra);
    EXPECT_TRUE(rvarset_contains(ra->simplify_worklist, rproc_lookup_variable(p, 131)));
    EXPECT_EQ(rvarset_count(ra->spill_worklist), 2);
    rproc_lookup_variable(p, 133)->cost = 5.0;
    regalloc_select_spill(ra);
    EXPECT_TRUE(rvarset_contains(ra->simplify_worklist, rproc_lookup_variable(p, 133)));
}

// Under the loop's orders each simplify step takes the first member of the
// least cost and each spill choice the first of the least cost over degree,
// as scans of the worklists would, while simplifying lowers the degrees.
TEST_F(NewRa, SimplifyAndSpillChoicesAreTheScansFirstLeast) {
    // Values of staggered live ranges and several uses, so that degrees
    // fall unevenly.
    new_block();
    constexpr int kValues = 40;
    std::vector<il::Std*> values;
    std::vector<int> last;
    il::Std* sum = value(130);
    op(opc::kMove, sum, constant(0));
    for (int i = 0; i < kValues; ++i) {
        values.push_back(value(131 + i));
        last.push_back(i + 4 + (i * 7) % 19);
        op(opc::kMove, values.back(), constant(i));
        for (int k = 0; k < i % 4; ++k) op(opc::kAdd, values.back(), values.back(), values.back());
        for (int j = 0; j <= i; ++j)
            if (last[static_cast<std::size_t>(j)] == i) op(opc::kAdd, sum, sum, values[static_cast<std::size_t>(j)]);
    }
    for (int j = 0; j < kValues; ++j)
        if (last[static_cast<std::size_t>(j)] >= kValues) op(opc::kAdd, sum, sum, values[static_cast<std::size_t>(j)]);
    op(opc::kReturn, sum);
    regalloc* ra = built(kIntegerClass, false, 1);
    auto first_least = [](rvarset* s, auto value) {
        rvar* best = nullptr;
        rvarset_each(s, [&](rvar* v) {
            if (!best || value(v) < value(best)) best = v;
        });
        return best;
    };
    auto cost = [](rvar* v) { return v->cost; };
    auto ratio = [](rvar* v) { return v->cost / std::max(v->info->degree, 1); };
    regalloc_orders_begin(ra);
    int simplified = 0, spilled = 0;
    while (true) {
        rvar* simplify = nullptr;
        rvar* spill = nullptr;
        if (!rvarset_is_empty(ra->simplify_worklist))
            simplify = first_least(ra->simplify_worklist, cost);
        else if (rset_is_empty(ra->worklist_moves) && rvarset_is_empty(ra->freeze_worklist))
            spill = first_least(ra->spill_worklist, ratio);
        if (!regalloc_step(ra)) break;
        if (simplify) {
            ++simplified;
            EXPECT_EQ(reinterpret_cast<rvar*>(ra_stack_top(ra->select_stack)), simplify) << simplify->number;
        }
        if (spill) {
            ++spilled;
            EXPECT_TRUE(rvarset_contains(ra->simplify_worklist, spill)) << spill->number;
        }
    }
    regalloc_orders_end(ra);
    EXPECT_GE(spilled, 3);
    EXPECT_GE(simplified, 20);
}

TEST_F(NewRa, ConservativeTestCountsSignificantNeighbours) {
    new_block();
    rproc* p = scanned(kIntegerClass);
    regalloc* ra = regalloc_new(context_, p, rproc_make_regsets(context_, kIntegerClass, false, false), 0, 0, 0);
    const struct {
        int significant;
        int expected;
    } cases[] = {{2, 1}, {3, 0}, {4, 0}};
    for (const auto& c : cases) {
        rvarset* s = rvarset_new(context_, 400, &p->table);
        for (int i = 0; i < 6; ++i) {
            rvar* v = rproc_variable(p, 160 + i);
            v->info->degree = i < c.significant ? 7 : 1;  // K is 7
            rvarset_add(s, v);
        }
        EXPECT_EQ(regalloc_conservative(ra, s), c.expected) << c.significant;
    }
}

TEST_F(NewRa, CoalescingRetriesOnlyBelowIteration128) {
    const struct {
        int iteration;
        std::uint32_t reasons;
    } cases[] = {{0, retry_reason::kCoalesce}, {127, retry_reason::kCoalesce}, {128, 0}};
    for (const auto& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        new_block();
        il::Std* x = value(130);
        il::Std* y = value(131);
        op(opc::kMove, x, constant(1));
        op(opc::kMove, y, x);
        op(opc::kAdd, value(132), y, y);
        regalloc* ra = built(kIntegerClass, false, c.iteration);
        ASSERT_FALSE(ra->forced_retry);
        regalloc_allocate(ra);
        EXPECT_EQ(ra->retry_reasons, c.reasons) << c.iteration;
        EXPECT_EQ(rset_count(ra->coalesced_moves), 1u);
    }
}

// Spill code takes a scratch register for one statement without looking at
// what is live there, so a copy between a scratch register and a value that
// lives on is never coalesced, whichever end the scratch register is.
TEST_F(NewRa, AScratchRegisterIsNeverCoalesced) {
    constexpr int kScratch = 140;
    for (bool scratch_defined : {true, false}) {
        unit_.first_block = unit_.last_block = nullptr;
        new_block();
        il::Std* x = value(130);
        il::Std* t = value(kScratch);
        il::Std* base = value(131);
        op(opc::kMove, base, constant(64));
        il::Gen* copy;
        if (scratch_defined) {
            op(opc::kMove, x, constant(1));
            copy = op(opc::kTrans, t, x);  // a split copy defined through a scratch register
            op(opc::kStore, memory(base), t);
        } else {
            op(opc::kLoad, t, memory(base));
            copy = op(opc::kMove, x, t);
        }
        il::Std* y = value(132);
        op(opc::kAdd, y, x, x);
        op(opc::kReturn, y);
        rproc* p = scanned(kIntegerClass);
        p->scratch_base = kScratch;
        p->first_memory = kScratch + p->scratch_count;
        // An iteration after the first: no renaming.
        regalloc* ra = regalloc_build(context_, p, rproc_make_regsets(context_, kIntegerClass, false, false), 1, 0,
                                      kIntegerClass);
        ASSERT_FALSE(ra->forced_retry);
        rstatement* move = nullptr;
        for (std::uint32_t i = 0; i < ra_vector_size(p->statements); ++i)
            if (rproc_statement(p, static_cast<int>(i))->gen == copy) move = rproc_statement(p, static_cast<int>(i));
        ASSERT_NE(move, nullptr);
        ASSERT_TRUE(rset_contains(ra->worklist_moves, move)) << scratch_defined;
        regalloc_allocate(ra);
        EXPECT_FALSE(rset_contains(ra->coalesced_moves, move)) << scratch_defined;
        EXPECT_TRUE(rvarset_is_empty(ra->coalesced_nodes)) << scratch_defined;
        EXPECT_EQ(primary_register(copy, scratch_defined ? 1 : 2), kScratch) << scratch_defined;
    }
}

// Each coalescing step takes the worklist move of the deepest block, the
// first in the set's own order among equal depths, also after moves came
// back to the worklist.
TEST_F(NewRa, CoalescingTakesTheDeepestMoveFirstInTheSetsOrder) {
    static std::map<const il::Oud*, int> depths;
    depths.clear();
    set_region_depth_reader([](const il::Oud* b) {
        auto it = depths.find(b);
        return it == depths.end() ? 0 : it->second;
    });
    int reg = 130;
    std::vector<il::Std*> live;
    auto copies = [&](int count) {
        for (int i = 0; i < count; ++i) {
            il::Std* to = value(++reg);
            op(opc::kMove, to, live[static_cast<std::size_t>(i) % live.size()]);
            live.push_back(to);
        }
    };
    new_block();
    for (int i = 0; i < 4; ++i) {
        live.push_back(value(++reg));
        op(opc::kMove, live.back(), constant(i));
    }
    copies(5);
    // Each block ends in a jump to the next, so that each is a block of its own.
    il::Gen* jump = op(opc::kGoto, nullptr);
    for (int depth : {2, 1, 2, 0}) {
        il::Oud* b = new_block();
        jump->operand(1) = b;
        depths[b] = depth;
        copies(4);
        jump = op(opc::kGoto, nullptr);
    }
    jump->operand(1) = new_block();
    il::Std* sum = value(++reg);
    op(opc::kMove, sum, constant(0));
    for (il::Std* v : live) op(opc::kAdd, sum, sum, v);
    op(opc::kReturn, sum);
    regalloc* ra = built(kIntegerClass, false, 1);
    auto expected = [&]() -> RaObject* {
        RaObject* best = nullptr;
        float depth = -1.0f;
        ra_vector* moves = ra_hashtable_keys(ra->worklist_moves->table, context_);
        for (std::uint32_t i = 0; i < moves->count; ++i) {
            auto* m = ra_vector_at<RaObject>(moves, i);
            auto* b = reinterpret_cast<rbasicblock*>(ra_hashtable_get(ra->move_block, m));
            if (b && static_cast<float>(b->depth) > depth) depth = static_cast<float>(b->depth), best = m;
        }
        return best;
    };
    int steps = 0;
    while (true) {
        RaObject* m = rvarset_is_empty(ra->simplify_worklist) ? expected() : nullptr;
        if (!regalloc_step(ra)) break;
        if (!m) continue;
        ++steps;
        EXPECT_TRUE(rset_contains(ra->coalesced_moves, m) || rset_contains(ra->constrained_moves, m) ||
                    rset_contains(ra->active_moves, m))
            << steps;
    }
    EXPECT_GE(steps, 10);
    EXPECT_TRUE(rset_is_empty(ra->worklist_moves));
    EXPECT_GE(ra_vector_size(ra->cfg->blocks), 6u);
}

TEST_F(NewRa, ANodesMovesComeInTheOrderOfASetMadeOfThem) {
    // One value copied to more values than a set has buckets, so that
    // buckets hold several moves; some moves leave the worklist.
    new_block();
    il::Std* source = value(130);
    op(opc::kMove, source, constant(1));
    std::vector<il::Std*> copies;
    for (int i = 0; i < 90; ++i) {
        copies.push_back(value(131 + i));
        op(opc::kMove, copies.back(), i % 3 || i == 0 ? source : copies.front());
    }
    il::Std* sum = value(240);
    op(opc::kMove, sum, constant(0));
    for (il::Std* v : copies) op(opc::kAdd, sum, sum, v);
    op(opc::kAdd, sum, sum, source);
    op(opc::kReturn, sum);
    regalloc* ra = built(kIntegerClass, false, 1);
    ra_vector* all = ra_hashtable_keys(ra->worklist_moves->table, context_);
    ASSERT_GT(all->count, 2 * kRsetBuckets);
    for (std::uint32_t i = 0; i < all->count; i += 4) rset_remove(ra->worklist_moves, ra_vector_at<RaObject>(all, i));
    for (std::uint32_t i = 0; i < all->count; i += 8) rset_add(ra->active_moves, ra_vector_at<RaObject>(all, i));
    for (int number : {130, 131, 133, 240}) {
        rvar* v = rproc_lookup_variable(ra->proc, number);
        ASSERT_TRUE(v && v->info) << number;
        rset* expected = rset_new(context_);
        ra_vector* moves = ra_hashtable_keys(v->info->moves->table, context_);
        for (std::uint32_t i = 0; i < moves->count; ++i)
            if (const auto* m = ra_vector_at<const RaObject>(moves, i);
                rset_contains(ra->active_moves, m) || rset_contains(ra->worklist_moves, m))
                rset_add(expected, m);
        ra_vector* order = ra_hashtable_keys(expected->table, context_);
        const std::vector<const RaObject*> got = regalloc_node_moves(ra, v);
        ASSERT_EQ(got.size(), order->count) << number;
        for (std::uint32_t i = 0; i < order->count; ++i) EXPECT_EQ(got[i], ra_vector_at<const RaObject>(order, i)) << number;
        EXPECT_EQ(regalloc_move_related(ra, v), order->count ? 1 : 0) << number;
    }
}

TEST_F(NewRa, AHardRegisterAbsorbsOnlyValuesThatMayLiveInIt) {
    new_block();
    il::Std* v = value(130);
    op(opc::kMove, v, constant(1));
    op(opc::kCall, nullptr);
    op(opc::kMove, value(0), v);  // eax = v, v lives across the call
    regalloc* ra = built(kIntegerClass);
    rvar* eax = rproc_lookup_variable(ra->proc, 0);
    rvar* var = rproc_lookup_variable(ra->proc, 130);
    rstatement* move = rproc_statement(ra->proc, 3);
    ASSERT_EQ(move->kind, stmt_kind::kMove);
    EXPECT_EQ(regalloc_combine(ra, eax, var, move), 0);
}

TEST_F(NewRa, ACopyInALoopIsCoalescedAndTheUnitGetsHardRegisters) {
    new_block();
    il::Std* x = value(130);
    il::Std* y = value(131);
    il::Std* i = value(132);
    op(opc::kMove, x, constant(0));
    op(opc::kMove, i, constant(10));
    il::Oud* loop = new_block();
    il::Gen* copy = op(opc::kMove, y, x);
    op(opc::kAdd, x, y, i);
    op(opc::kSub, i, i, constant(1));
    op(677, loop);  // bnecc: back to the loop's head
    new_block();
    op(opc::kReturn, x);
    rah_parse_options("p");  // progress lines on the trace stream
    ::testing::internal::CaptureStdout();
    int done = regalloc_allocate_class(&unit_, kIntegerClass, false);
    std::string trace = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(done, 1);
    EXPECT_NE(trace.find("repeat because of coalesce "), std::string::npos) << trace;
    EXPECT_NE(trace.find("start _S outside iteration of #1 (integer)"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("#2"), std::string::npos) << trace;
    EXPECT_EQ(copy->opcode, opc::kCont);
    for (il::Gen* g : all_gens()) {
        if (g->opcode == opc::kCont || !g->extra) continue;
        for (int k = 1; k <= 3 && k <= il::operand_count(g->opcode); ++k) {
            const il::Record* r = g->operand(k);
            if (!r || r->kind != il::kind::kStd) continue;
            EXPECT_GE(primary_register(g, k), 0) << il::opcode_property_table[g->opcode].name << " " << k;
            EXPECT_LE(primary_register(g, k), 7) << il::opcode_property_table[g->opcode].name << " " << k;
        }
    }
}

TEST_F(NewRa, TheProcedureListPutsInternalProceduresFirst) {
    il::Pud child{};
    child.kind = il::kind::kPud;
    child.unit_kind = 3;
    child.name = il::make_spelling("INNER");
    child.parent = &unit_;
    unit_.first_child = &child;
    rcallgraph* list = build_procedure_list(context_);
    ASSERT_EQ(ra_vector_size(list->procs), 2u);
    EXPECT_EQ(ra_vector_at<rproc>(list->procs, 0)->unit, &child);
    EXPECT_EQ(ra_vector_at<rproc>(list->procs, 1)->unit, &unit_);
    EXPECT_EQ(ra_vector_at<rproc>(list->procs, 0)->listed, 1);
    unit_.first_child = nullptr;
    EXPECT_EQ(ra_vector_size(build_procedure_list(context_)->procs), 1u);
}

TEST_F(NewRa, TheTraceFileHoldsEveryStepOfAUnit) {
    namespace fs = std::filesystem;
    new_block();
    il::Std* x = value(130);
    il::Std* y = value(131);
    op(opc::kMove, x, constant(1));
    il::Oud* loop = new_block();
    op(opc::kMove, y, x);
    op(opc::kAdd, x, y, constant(1));
    op(677, loop);
    new_block();
    op(opc::kReturn, x);
    fs::path dir = fs::temp_directory_path() / ("newra_unit_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path old = fs::current_path();
    fs::current_path(dir);
    rah_parse_options("d");
    EXPECT_EQ(newra_allocate_unit(), 1);
    rah_close_trace();
    std::ifstream in(dir / "rah.debug.out");
    std::stringstream text;
    text << in.rdbuf();
    fs::current_path(old);
    fs::remove_all(dir);
    const std::string t = text.str();
    const std::string name = static_symbol_of(&unit_).name;
    std::size_t at = 0;
    for (std::string line : {"## input for " + name, std::string("## result of floating"), "## input for " + name,
                             std::string("repeat because of coalesce "), "## result of integer " + name,
                             std::string("## output")}) {
        at = t.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << "\n" << t;
        if (at == std::string::npos) break;
    }
    // The copy is gone from the result.
    const std::string result = t.substr(t.find("## result of integer"));
    EXPECT_NE(result.find("cont"), std::string::npos) << result;
}

}  // namespace
}  // namespace rzq::back::ra::newra
