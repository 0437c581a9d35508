#include "back/ra/newra/spill.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "back/ra/newra/newra_fixture.h"
#include "back/ra/newra/options.h"
#include "back/ra/newra/sequences.h"
#include "back/ra/ra_internal.h"
#include "back/ra/ra_opcodes.h"
#include "back/ra/register_allocation.h"

namespace rzq::back::ra::newra {
namespace {

class NewRaSpill : public testing::NewRaUnitTest {
protected:
    void TearDown() override {
        reset_spill_folds();
        NewRaUnitTest::TearDown();
    }
    // The iteration record of the unit's gens, renaming off.
    regalloc* built(int reg_class) {
        rah_parse_options("R");
        rproc* p = rproc_new(context_, &unit_, reg_class);
        rproc_scan_registers(p, context_, reg_class);
        regalloc* ra = regalloc_build(context_, p, rproc_make_regsets(context_, reg_class, false, false), 0, 0, reg_class);
        EXPECT_FALSE(ra->forced_retry);
        return ra;
    }
    rstatement* statement_of(regalloc* ra, const il::Gen* g) {
        for (std::uint32_t i = 0; i < ra_vector_size(ra->proc->statements); ++i)
            if (rstatement* s = rproc_statement(ra->proc, static_cast<int>(i)); s->gen == g) return s;
        return nullptr;
    }
    il::Record* vtd(int reg) {
        il::Vtd* v = il::new_vtd(il::type::kR8, &unit_);
        regs_[v] = reg;
        return v;
    }
    // Runs straight-line allocated gens: registers and frame slots by
    // displacement; answers the returned value.
    std::int64_t run() {
        std::map<int, std::int64_t> regs, frame;
        auto read = [&](il::Gen* g, int k) -> std::int64_t {
            const il::Record* o = g->operand(k);
            if (o->kind == il::kind::kCnt) return static_cast<const il::Cnt*>(o)->word(0);
            if (o->kind == il::kind::kBxd) return frame[static_cast<const il::Lgs*>(o)->displacement];
            return regs[primary_register(g, k)];
        };
        auto write = [&](il::Gen* g, std::int64_t value) {
            const il::Record* o = g->operand(1);
            if (o->kind == il::kind::kBxd) frame[static_cast<const il::Lgs*>(o)->displacement] = value;
            else regs[primary_register(g, 1)] = value;
        };
        for (il::Oud* b = unit_.first_block; b; b = static_cast<il::Oud*>(b->link))
            for (il::Record* r = b->begin->link; r && r != b->end; r = r->link) {
                auto* g = static_cast<il::Gen*>(r);
                switch (g->opcode) {
                case opc::kMove: case opc::kTrans: case opc::kLoad: case opc::kStore: write(g, read(g, 2)); break;
                case opc::kAdd: write(g, read(g, 2) + read(g, 3)); break;
                case opc::kSub: write(g, read(g, 2) - read(g, 3)); break;
                case opc::kReturn: return read(g, 1);
                default: break;
                }
            }
        return -1;
    }
};

TEST_F(NewRaSpill, SlotsTakeTheNextFreeNumberAndAreFoundAgain) {
    new_block();
    rproc* p = rproc_new(context_, &unit_, kIntegerClass);
    rproc_scan_registers(p, context_, kIntegerClass);
    const int first = p->next_free;
    rspillslot* a = spill_slot_for(p, 130, -8);
    rspillslot* b = spill_slot_for(p, 131, -12);
    EXPECT_EQ(a->slot_number, first);
    EXPECT_EQ(b->slot_number, first + 1);
    EXPECT_EQ(p->next_free, first + 2);
    EXPECT_EQ(spill_slot_for(p, 130, -99), a);  // a second spill reuses the slot
    EXPECT_EQ(a->offset, -8);
    EXPECT_EQ(find_spill_slot(p, 131), b);
    EXPECT_EQ(find_spill_slot_by_number(p, first), a);
    EXPECT_EQ(find_spill_slot(p, 132), nullptr);
    EXPECT_EQ(regalloc_is_precoloured(p, a->slot_number), 1);
}

TEST_F(NewRaSpill, TheSlotAt32767IsTooBig) {
    new_block();
    rproc* p = rproc_new(context_, &unit_, kIntegerClass);
    p->next_free = 32766;
    EXPECT_EQ(new_spill_slot(p, 130, -4)->slot_number, 32766);
    EXPECT_DEATH(new_spill_slot(p, 131, -8), "internal error too big spill");
}

TEST_F(NewRaSpill, TheCountOfSSelectsTheStrategy) {
    const int expected[] = {8, 7, 2, 6, 4, 5, 3, 1, 1};
    for (int count = 0; count < 9; ++count) EXPECT_EQ(spill_strategy_for_count(count), expected[count]) << count;
    rah_parse_options("sssssss");
    EXPECT_EQ(spill_strategy_for_count(rah_switches().spill_strategy), 1);
}

TEST_F(NewRaSpill, FinishingRewritesMovesOfTheUnit) {
    const struct {
        const char* rah;
        bool zero_becomes_exor;
    } cases[] = {{"", true}, {"P", false}};
    for (const auto& c : cases) {
        reset_newra_options();
        rah_parse_options(c.rah);
        unit_.first_block = unit_.last_block = nullptr;
        il::Oud* b = new_block();
        il::Std* x = value(2);
        il::Std* y = value(2);
        il::Gen* noopt = op(opc::kNoopt, value(1));
        il::Gen* zero = op(opc::kMove, x, constant(0));
        il::Gen* self = op(opc::kMove, y, x);  // both in edx
        il::Gen* store = op(opc::kMove, memory(value(6)), x);
        il::Gen* load = op(opc::kMove, value(3), memory(value(6)));
        rproc_finish_moves(&unit_);
        EXPECT_EQ(noopt->opcode, opc::kCont);
        EXPECT_EQ(store->opcode, opc::kStore);
        EXPECT_EQ(load->opcode, opc::kLoad);
        if (c.zero_becomes_exor) {
            EXPECT_EQ(zero->opcode, opc::kCont);
            auto* exor = static_cast<il::Gen*>(zero->link);
            ASSERT_EQ(exor->opcode, opc::kExor);
            for (int k = 1; k <= 3; ++k) EXPECT_EQ(primary_register(exor, k), 2);
            EXPECT_EQ(self->opcode, opc::kCont);
        } else {
            EXPECT_EQ(zero->opcode, opc::kMove);
            EXPECT_EQ(self->opcode, opc::kMove);
        }
        (void)b;
    }
}

TEST_F(NewRaSpill, AnIndexOnlyAddressTakesItsIndexAsBase) {
    new_block();
    il::Std* i = value(1);
    il::Lgs* ref = memory(nullptr, i);
    il::Gen* g = op(opc::kLoad, value(3), ref);
    set_registers(g, 2, -1, 1);
    rproc_finish_moves(&unit_);
    EXPECT_EQ(lgs_base(ref), i);
    EXPECT_EQ(lgs_index(ref), nullptr);
    EXPECT_EQ(primary_register(g, 2), 1);
    EXPECT_EQ(secondary_register(g, 2), -1);
}

TEST_F(NewRaSpill, AReloadOfTheRegisterJustStoredIsRemoved) {
    const struct {
        bool call_between;
        bool removed;
    } cases[] = {{false, true}, {true, false}};
    rah_parse_options("R");  // no renaming: the spill code comes after it
    for (const auto& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        new_block();
        rproc* p = rproc_new(context_, &unit_, kIntegerClass);
        rproc_scan_registers(p, context_, kIntegerClass);
        const int slot = p->first_memory;
        il::Std* r = value(130);
        il::Std* m = value(slot);
        op(opc::kMove, r, constant(4));
        op(opc::kMove, m, r);  // store into the slot
        if (c.call_between) op(opc::kCall, nullptr);
        il::Gen* reload = op(opc::kMove, value(130), m);
        op(opc::kAdd, value(131), r, r);
        // An iteration copy keeps the numbering of the class run.
        rproc* copy = rproc_new(context_, &unit_, kIntegerClass);
        copy->scratch_base = p->scratch_base;
        copy->scratch_count = p->scratch_count;
        copy->first_memory = p->first_memory;
        copy->next_free = p->next_free + 1;
        p = copy;
        regalloc* ra = regalloc_build(context_, p, rproc_make_regsets(context_, kIntegerClass, false, false), 0, 0,
                                      kIntegerClass);
        ASSERT_FALSE(ra->forced_retry);
        cleanupspill(p, ra, 0);
        EXPECT_EQ(reload->opcode == opc::kCont, c.removed) << c.call_between;
    }
}

TEST_F(NewRaSpill, APressuredBlockIsSpilledUntilItColours) {
    new_block();
    std::vector<il::Std*> v;
    for (int i = 0; i < 9; ++i) {
        v.push_back(value(130 + i));
        op(opc::kMove, v.back(), constant(i));
    }
    il::Std* sum = value(150);
    op(opc::kAdd, sum, v[0], v[1]);
    for (int i = 2; i < 9; ++i) op(opc::kAdd, sum, sum, v[static_cast<std::size_t>(i)]);
    op(opc::kReturn, sum);
    rah_parse_options("sssssss");  // plain spilling
    ASSERT_EQ(regalloc_allocate_class(&unit_, kIntegerClass, false), 1);
    int stores = 0, loads = 0;
    for (il::Oud* b = unit_.first_block; b; b = static_cast<il::Oud*>(b->link))
        for (il::Record* r = b->begin->link; r && r != b->end; r = r->link) {
            auto* g = static_cast<il::Gen*>(r);
            if (g->flags & kSpillCode) {
                stores += g->opcode == opc::kStore;
                loads += g->opcode == opc::kLoad;
                const int frame = g->opcode == opc::kStore ? 1 : 2;
                EXPECT_EQ(primary_register(g, frame), 5);
            }
            if (g->opcode == opc::kCont || !g->extra) continue;
            for (int k = 1; k <= il::operand_count(g->opcode); ++k) {
                const il::Record* o = g->operand(k);
                if (!o || o->kind != il::kind::kStd) continue;
                const int reg = primary_register(g, k);
                EXPECT_TRUE(reg >= 0 && reg <= 7 && reg != 4 && reg != 5)
                    << il::opcode_property_table[g->opcode].name << " " << k << " " << reg;
            }
        }
    EXPECT_GT(stores, 0);
    EXPECT_GT(loads, 0);
    // Run the allocated gens: the sum comes out whatever was spilled.
    std::map<int, std::int64_t> regs, frame;
    auto read = [&](il::Gen* g, int k) -> std::int64_t {
        const il::Record* o = g->operand(k);
        if (o->kind == il::kind::kCnt) return static_cast<const il::Cnt*>(o)->word(0);
        if (o->kind == il::kind::kBxd) return frame[static_cast<const il::Lgs*>(o)->displacement];
        return regs[primary_register(g, k)];
    };
    std::int64_t returned = -1;
    for (il::Oud* b = unit_.first_block; b; b = static_cast<il::Oud*>(b->link))
        for (il::Record* r = b->begin->link; r && r != b->end; r = r->link) {
            auto* g = static_cast<il::Gen*>(r);
            switch (g->opcode) {
            case opc::kMove: case opc::kTrans: case opc::kLoad: regs[primary_register(g, 1)] = read(g, 2); break;
            case opc::kAdd: regs[primary_register(g, 1)] = read(g, 2) + read(g, 3); break;
            case opc::kStore: frame[static_cast<il::Lgs*>(g->operand(1))->displacement] = read(g, 2); break;
            case opc::kReturn: returned = read(g, 1); break;
            default: break;
            }
        }
    EXPECT_EQ(returned, 36);
}

TEST_F(NewRaSpill, FoldingASlotIntoADefinition) {
    // v is 130, w 131; the answer and the opcode after the fold.
    const struct {
        int opcode;
        int a, b;  // source operands: a register, or 0 for a constant
        int answer, opcode_after;
        int from_type = il::type::kI4, to_type = il::type::kI4;
    } cases[] = {
        {opc::kMove, 131, -1, 1, opc::kStore},
        {opc::kMove, 0, -1, 1, opc::kStore},
        {opc::kMove, 130, -1, 0, opc::kMove},
        {opc::kAdd, 130, 131, 2, opc::kAdd},
        {opc::kAdd, 131, 130, 2, opc::kAdd},
        {opc::kAdd, 130, 0, 2, opc::kAdd},
        {opc::kSub, 131, 130, 0, opc::kSub},
        {opc::kSub, 130, 0, 2, opc::kSub},
        {opc::kMult, 130, 131, 0, opc::kMult},
        {opc::kConv, 131, -1, 1, opc::kStore, il::type::kI4, il::type::kI1},
        {opc::kConv, 131, -1, 0, opc::kConv, il::type::kI1, il::type::kI4},
    };
    for (const auto& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        new_block();
        auto source = [&](int reg, int type) -> il::Record* { if (reg < 0) return nullptr;
            if (!reg) return constant(5);
            return value(reg, type);
        };
        op(opc::kMove, value(131), constant(1));
        op(opc::kMove, value(130), constant(2));
        il::Gen* g = op(c.opcode, value(130, c.to_type), source(c.a, c.from_type), source(c.b, c.from_type));
        op(opc::kReturn, value(130));
        regalloc* ra = built(kIntegerClass);
        const rspillslot* slot = new_spill_slot(ra->proc, 130, -8);
        rstatement* s = statement_of(ra, g);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(spill_fold_def(s, 130, ra, 1, 120, 0), c.answer) << c.opcode;
        EXPECT_EQ(g->opcode, c.opcode);  // only asked
        EXPECT_EQ(spill_fold_def(s, 130, ra, 1, 120, 1), c.answer) << c.opcode;
        EXPECT_EQ(g->opcode, c.opcode_after) << c.opcode;
        EXPECT_EQ(rstatement_defines(s, 130), c.answer == 0) << c.opcode;
        // A conversion folded into a store writes the narrow result only.
        if (c.opcode == opc::kConv) {
            EXPECT_EQ(g->type, c.answer ? c.to_type : il::type::kI4);
        }
        if (!c.answer) continue;
        EXPECT_TRUE(g->flags & kSpillCode);
        const int folded[] = {1, c.answer == 2 ? (c.a == 130 ? 2 : 3) : 0};
        for (int k : folded) {
            if (!k) continue;
            ASSERT_EQ(g->operand(k)->kind, il::kind::kBxd) << c.opcode << " " << k;
            EXPECT_EQ(static_cast<il::Lgs*>(g->operand(k))->displacement, slot->offset);
            EXPECT_EQ(primary_register(g, k), 5);
        }
    }
}

TEST_F(NewRaSpill, FoldingASlotIntoAUse) {
    const struct {
        int opcode;
        int a, b;  // sources: a register, 0 a constant, -1 none
        int folded;  // the operand that names the slot, 0 none
        int opcode_after;
        int to_type = il::type::kI4, from_type = il::type::kI4;
    } cases[] = {
        {opc::kMove, 130, -1, 2, opc::kLoad},
        {opc::kAdd, 131, 130, 3, opc::kAdd},
        {opc::kAdd, 130, 131, 2, opc::kAdd},
        {opc::kAdd, 130, 130, 0, opc::kAdd},
        {opc::kSub, 130, 131, 0, opc::kSub},
        {opc::kSub, 131, 130, 3, opc::kSub},
        {opc::kConv, 130, -1, 0, opc::kConv},
        {opc::kConv, 130, -1, 2, opc::kConv, il::type::kI4, il::type::kI1},
    };
    for (const auto& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        new_block();
        auto source = [&](int reg, int type) -> il::Record* { if (reg < 0) return nullptr;
            if (!reg) return constant(5);
            return value(reg, type);
        };
        op(opc::kMove, value(131), constant(1));
        op(opc::kMove, value(130, c.from_type), constant(2));
        il::Gen* g = op(c.opcode, value(131, c.to_type), source(c.a, c.from_type), source(c.b, c.from_type));
        op(opc::kReturn, value(131));
        regalloc* ra = built(kIntegerClass);
        new_spill_slot(ra->proc, 130, -8);
        rstatement* s = statement_of(ra, g);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(spill_fold_use(s, 130, ra, 210, 1), c.folded ? 1 : 0) << c.opcode;
        EXPECT_EQ(g->opcode, c.opcode_after) << c.opcode;
        EXPECT_EQ(rstatement_reads(s, 130), c.folded == 0) << c.opcode;
        if (c.folded) {
            EXPECT_EQ(g->operand(c.folded)->kind, il::kind::kBxd) << c.opcode;
        }
    }
}

TEST_F(NewRaSpill, ComparisonsAndFloatingUsesFoldOnlyWhereTheyCan) {
    const struct {
        int reg_class, opcode;
        int a, b;
        int folded;
    } cases[] = {
        {kIntegerClass, opc::kCmp, 130, 0, 2},
        {kIntegerClass, opc::kCmp, 131, 130, 3},
        {kIntegerClass, opc::kCmp, 130, 131, 2},
        {kFloatingClass, opc::kVadd, 131, 130, 3},
        {kFloatingClass, opc::kVadd, 130, 131, 0},
        {kFloatingClass, opc::kVmove, 130, -1, 2},
    };
    for (const auto& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        new_block();
        const bool floating = c.reg_class == kFloatingClass;
        auto reg = [&](int n) -> il::Record* { return floating ? vtd(n) : static_cast<il::Record*>(value(n)); };
        auto source = [&](int n) -> il::Record* {
            if (n < 0) return nullptr;
            if (!n) return constant(5);
            return reg(n);
        };
        if (floating) op(opc::kVload, reg(132), memory(nullptr));
        op(floating ? opc::kVmove : opc::kMove, reg(131), floating ? reg(132) : constant(1));
        op(floating ? opc::kVmove : opc::kMove, reg(130), floating ? reg(132) : constant(2));
        il::Gen* g = op(c.opcode, c.opcode == opc::kCmp ? nullptr : reg(133), source(c.a), source(c.b));
        op(opc::kReturn, reg(floating ? 133 : 131));
        regalloc* ra = built(c.reg_class);
        new_spill_slot(ra->proc, 130, -16);
        rstatement* s = statement_of(ra, g);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(spill_fold_use(s, 130, ra, 210, 1), c.folded ? 1 : 0) << c.opcode << " " << c.a;
        if (c.folded) {
            EXPECT_EQ(g->operand(c.folded)->kind, il::kind::kBxd) << c.opcode;
        }
    }
}

TEST_F(NewRaSpill, MemoryRegisterFoldsNameTheSlotNumber) {
    new_block();
    op(opc::kMove, value(131), constant(1));
    il::Gen* g = op(opc::kMove, value(130), value(131));
    op(opc::kReturn, value(130));
    regalloc* ra = built(kIntegerClass);
    const rspillslot* slot = new_spill_slot(ra->proc, 130, -8);
    use_memory_register_folds();
    rstatement* s = statement_of(ra, g);
    EXPECT_EQ(spill_fold_def(s, 130, ra, 1, 239, 1), 1);
    EXPECT_EQ(g->opcode, opc::kMove);
    EXPECT_EQ(primary_register(g, 1), slot->slot_number);
    EXPECT_EQ(s->defs[0].reg, slot->slot_number);
    // A scratch register never folds.
    new_spill_slot(ra->proc, ra->proc->scratch_base, -12);
    EXPECT_EQ(spill_fold_use(s, ra->proc->scratch_base, ra, 421, 0), 0);
}

TEST_F(NewRaSpill, SpillingWithMemoryOperandsKeepsTheResult) {
    new_block();
    std::vector<il::Std*> v;
    for (int i = 0; i < 9; ++i) {
        v.push_back(value(130 + i));
        op(opc::kMove, v.back(), constant(i + 1));
    }
    il::Std* sum = value(150);
    op(opc::kAdd, sum, v[0], v[1]);
    for (int i = 2; i < 9; ++i) op(opc::kAdd, sum, sum, v[static_cast<std::size_t>(i)]);
    op(opc::kSub, sum, sum, v[0]);
    op(opc::kReturn, sum);
    rah_parse_options("ss");
    ASSERT_EQ(regalloc_allocate_class(&unit_, kIntegerClass, false), 1);
    int folded = 0;
    for (il::Oud* b = unit_.first_block; b; b = static_cast<il::Oud*>(b->link))
        for (il::Record* r = b->begin->link; r && r != b->end; r = r->link) {
            auto* g = static_cast<il::Gen*>(r);
            if (!(g->flags & kSpillCode)) continue;
            // A folded statement keeps its own opcode or became a store of its source.
            if (g->opcode == opc::kAdd || g->opcode == opc::kSub) ++folded;
            if (g->opcode == opc::kStore && g->operand(2)->kind == il::kind::kCnt) ++folded;
        }
    EXPECT_GT(folded, 0);
    EXPECT_EQ(run(), 44);
}


// Nine values live at once, an increment and a subtraction: more than the
// integer registers hold, so every strategy has to spill.
TEST_F(NewRaSpill, EveryStrategyKeepsTheResultOfAPressuredBlock) {
    const struct {
        const char* rah;
        int strategy;
    } cases[] = {{"", 8}, {"s", 7}, {"ss", 2}, {"sss", 6}, {"ssss", 4}, {"sssss", 5}, {"ssssss", 3}, {"sssssss", 1},
                 {"x", 8}};
    for (const auto& c : cases) {
        reset_newra_options();
        reset_spill_folds();
        rah_parse_options(c.rah);
        EXPECT_EQ(spill_strategy_for_count(rah_switches().spill_strategy), c.strategy) << c.rah;
        unit_.first_block = unit_.last_block = nullptr;
        regs_.clear();
        new_block();
        std::vector<il::Std*> v;
        for (int i = 0; i < 9; ++i) {
            v.push_back(value(130 + i));
            op(opc::kMove, v.back(), constant(i + 1));
        }
        op(opc::kAdd, v[3], v[3], constant(10));  // defines and uses one of them
        il::Std* sum = value(150);
        op(opc::kAdd, sum, v[0], v[1]);
        for (int i = 2; i < 9; ++i) op(opc::kAdd, sum, sum, v[static_cast<std::size_t>(i)]);
        op(opc::kSub, sum, sum, v[0]);
        op(opc::kReturn, sum);
        ASSERT_EQ(regalloc_allocate_class(&unit_, kIntegerClass, false), 1) << c.rah;
        int spill_code = 0;
        for (il::Oud* b = unit_.first_block; b; b = static_cast<il::Oud*>(b->link))
            for (il::Record* r = b->begin->link; r && r != b->end; r = r->link) {
                auto* g = static_cast<il::Gen*>(r);
                spill_code += (g->flags & kSpillCode) != 0;
                if (g->opcode == opc::kCont || !g->extra) continue;
                for (int k = 1; k <= il::operand_count(g->opcode); ++k) {
                    const il::Record* o = g->operand(k);
                    if (!o) continue;
                    const int reg = primary_register(g, k);
                    // Slot numbers became frame operands; values sit in machine registers.
                    if (o->kind == il::kind::kBxd) {
                        EXPECT_EQ(reg, 5) << c.rah;
                    } else if (o->kind == il::kind::kStd) {
                        EXPECT_TRUE(reg >= 0 && reg <= 7 && reg != 4 && reg != 5) << c.rah << " " << k << " " << reg;
                    }
                }
            }
        EXPECT_GT(spill_code, 0) << c.rah;
        EXPECT_EQ(run(), 54) << c.rah;
    }
}

class NewRaSpill8 : public NewRaSpill {
protected:
    // v (130) is set, then multiplied by w (131) in place, then returned.
    regalloc* multiply_in_place(il::Gen** first, il::Gen** mult, il::Gen** ret) {
        new_block();
        *first = op(opc::kMove, value(130), constant(3));
        op(opc::kMove, value(131), constant(2));
        *mult = op(opc::kMult, value(130), value(130), value(131));
        *ret = op(opc::kReturn, value(130));
        regalloc* ra = built(kIntegerClass);
        rvarset_add(ra->spilled_nodes, rproc_lookup_variable(ra->proc, 130));
        return ra;
    }
    static il::Gen* next(il::Gen* g) { return static_cast<il::Gen*>(g->link); }
    il::Gen* before(il::Gen* g) {
        for (il::Record* r = unit_.first_block->begin; r; r = r->link)
            if (r->link == g) return static_cast<il::Gen*>(r);
        return nullptr;
    }
};

TEST_F(NewRaSpill8, ADefinitionAndUseShareOneScratchRegister) {
    il::Gen *first, *mult, *ret;
    regalloc* ra = multiply_in_place(&first, &mult, &ret);
    rproc* p = ra->proc;
    spill8(ra);
    const rspillslot* slot = find_spill_slot(p, 130);
    ASSERT_NE(slot, nullptr);
    const int m = slot->slot_number, t = p->scratch_base;
    // The constant move names the slot number itself.
    EXPECT_EQ(first->opcode, opc::kMove);
    EXPECT_EQ(primary_register(first, 1), m);
    // One scratch register for the use and the definition of the multiply.
    il::Gen* load = before(mult);
    il::Gen* store = next(mult);
    ASSERT_EQ(load->opcode, opc::kMove);
    EXPECT_EQ(primary_register(load, 1), t);
    EXPECT_EQ(primary_register(load, 2), m);
    EXPECT_EQ(primary_register(mult, 1), t);
    EXPECT_EQ(primary_register(mult, 2), t);
    EXPECT_EQ(primary_register(mult, 3), 131);
    ASSERT_EQ(store->opcode, opc::kMove);
    EXPECT_EQ(primary_register(store, 1), m);
    EXPECT_EQ(primary_register(store, 2), t);
    for (il::Gen* g : {load, store}) EXPECT_TRUE(g->flags & kSpillCode);
    // The returned value is moved from the slot into a scratch register.
    il::Gen* reload = before(ret);
    ASSERT_EQ(reload->opcode, opc::kMove);
    EXPECT_EQ(primary_register(reload, 1), t);
    EXPECT_EQ(primary_register(reload, 2), m);
    EXPECT_EQ(primary_register(ret, 1), t);
    // After the last iteration the slot number becomes the frame operand.
    rproc_memory_slots_to_frame(p);
    for (il::Gen* g : {first, store}) {
        ASSERT_EQ(g->operand(1)->kind, il::kind::kBxd);
        EXPECT_EQ(static_cast<il::Lgs*>(g->operand(1))->displacement, slot->offset);
        EXPECT_EQ(primary_register(g, 1), 5);
    }
    EXPECT_EQ(load->operand(2)->kind, il::kind::kBxd);
    EXPECT_EQ(primary_register(mult, 1), t);  // scratch numbers stay for the colouring
}

TEST_F(NewRaSpill8, TheSecondAllocationSplitsUnlessXIsOff) {
    for (const char* rah : {"", "x"}) {
        reset_newra_options();
        rah_parse_options(rah);
        unit_.first_block = unit_.last_block = nullptr;
        il::Gen *first, *mult, *ret;
        regalloc* ra = multiply_in_place(&first, &mult, &ret);
        ra->iteration = 1;
        spill8(ra);
        const bool spilled = find_spill_slot(ra->proc, 130) != nullptr;
        EXPECT_EQ(spilled, *rah == 'x') << rah;
    }
}

TEST_F(NewRaSpill8, SpillSevenStoresAndLoadsThroughScratchRegisters) {
    rah_parse_options("s");
    il::Gen *first, *mult, *ret;
    regalloc* ra = multiply_in_place(&first, &mult, &ret);
    rproc* p = ra->proc;
    spill7(ra);
    const rspillslot* slot = find_spill_slot(p, 130);
    ASSERT_NE(slot, nullptr);
    const int t = p->scratch_base;
    EXPECT_EQ(first->opcode, opc::kStore);  // the constant goes straight into the slot
    // The multiply reads and defines one scratch register, between a load
    // and a store of the slot.
    il::Gen* store = next(mult);
    ASSERT_EQ(store->opcode, opc::kStore);
    EXPECT_EQ(primary_register(store, 2), t);
    EXPECT_EQ(primary_register(mult, 1), t);
    il::Gen* load = before(mult);
    ASSERT_EQ(load->opcode, opc::kLoad);
    EXPECT_EQ(primary_register(load, 1), t);
    EXPECT_EQ(primary_register(mult, 2), t);
    EXPECT_EQ(before(ret)->opcode, opc::kLoad);
}

TEST_F(NewRaSpill8, AStatementNamingEveryScratchRegisterIsAnInternalError) {
    new_block();
    op(opc::kMove, value(130), constant(1));
    il::Gen* g = op(opc::kAdd, value(131), value(130), value(130));
    op(opc::kReturn, value(131));
    regalloc* ra = built(kIntegerClass);
    rstatement* s = statement_of(ra, g);
    const int t = ra->proc->scratch_base;
    EXPECT_EQ(pick_scratch_register(s, ra->proc), t);
    s->defs[0].reg = static_cast<std::int16_t>(t);
    EXPECT_EQ(pick_scratch_register(s, ra->proc), t + 1);
    s->uses[1][0].reg = static_cast<std::int16_t>(t + 1);
    s->uses[2][0].reg = static_cast<std::int16_t>(t + 2);
    EXPECT_DEATH(pick_scratch_register(s, ra->proc), "internal error no scratch register left");
}

TEST_F(NewRaSpill8, SpillSixSpillsAtTheKeptPlacesThenGivesUp) {
    rah_parse_options("sss");
    new_block();
    il::Gen* set = op(opc::kMove, value(130), constant(1));
    il::Gen* use = op(opc::kAdd, value(131), value(130), constant(1));
    op(opc::kReturn, value(131));
    regalloc* ra = built(kIntegerClass);
    rvarset_add(ra->spilled_nodes, rproc_lookup_variable(ra->proc, 130));
    auto spill_code = [&] {
        int n = 0;
        for (il::Record* r = unit_.first_block->begin->link; r && r != unit_.first_block->end; r = r->link)
            n += (static_cast<il::Gen*>(r)->flags & kSpillCode) != 0;
        return n;
    };
    // First: the stretch fits in a register and is kept.
    spill6(ra);
    rspillslot* slot = find_spill_slot(ra->proc, 130);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(spill_code(), 0);
    ASSERT_EQ(ra_vector_size(slot->kept_definitions), 1u);
    EXPECT_EQ(ra_vector_at<il::Gen>(slot->kept_definitions, 0), set);
    ASSERT_EQ(ra_vector_size(slot->kept_uses), 1u);
    EXPECT_EQ(ra_vector_at<il::Gen>(slot->kept_uses, 0), use);
    // Second: a store after the kept definition, a load before the kept use.
    spill6(ra);
    EXPECT_EQ(spill_code(), 2);
    EXPECT_EQ(static_cast<il::Gen*>(set->link)->opcode, opc::kStore);
    EXPECT_EQ(before(use)->opcode, opc::kLoad);
    EXPECT_EQ(slot->respills, 2);
    EXPECT_EQ(ra->give_up, 0);
    // Third: the give-up mode.
    spill6(ra);
    EXPECT_EQ(ra->give_up, 1);
}

TEST_F(NewRaSpill8, GivingUpAddsANeighbourOfASpilledVariable) {
    new_block();
    op(opc::kMove, value(130), constant(1));
    op(opc::kMove, value(131), constant(2));
    op(opc::kAdd, value(132), value(130), value(131));
    op(opc::kReturn, value(132));
    regalloc* ra = built(kIntegerClass);
    rproc* p = ra->proc;
    rvar* v = rproc_lookup_variable(p, 130);
    rvar* w = rproc_lookup_variable(p, 131);
    ASSERT_TRUE(rvarset_contains(v->info->adjacency, w));
    regalloc_more_spill(ra);  // nothing spilled: nothing added
    EXPECT_FALSE(rvarset_contains(ra->spilled_nodes, w));
    rvarset_add(ra->spilled_nodes, v);
    new_spill_slot(p, 130, -4);
    regalloc_more_spill(ra);
    EXPECT_TRUE(rvarset_contains(ra->spilled_nodes, w));
    EXPECT_FALSE(rvarset_contains(ra->spilled_nodes, rproc_lookup_variable(p, 132)));
}

}  // namespace
}  // namespace rzq::back::ra::newra
