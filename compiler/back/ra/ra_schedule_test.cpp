#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "back/gen_unit_fixture.h"
#include "back/ra/ra_internal.h"
#include "back/ra/ra_opcodes.h"
#include "back/ra/register_allocation.h"
#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "il/constants.h"
#include "il/storage_refs.h"
#include "il/walkers.h"

namespace rzq::back::ra {
namespace {

class RaSchedule : public testing::GenUnitTest {
protected:
    void SetUp() override {
        GenUnitTest::SetUp();
        unit_.kind = il::kind::kPud;
        unit_.unit_kind = 5;
        unit_.name = il::make_spelling("S");
        cud_.first_unit = &unit_;
        options_.optimization_level = 2;
        unit_.option_block = &options_;
        saved_ = driver::g_context;
        context_.current_options = &options_;
        driver::g_context = &context_;
        unsetenv("VUR_OPTION");
    }
    void TearDown() override {
        driver::g_context = saved_;
        unsetenv("VUR_OPTION");
        GenUnitTest::TearDown();
    }
    il::Std* value(int reg, int type = il::type::kI4) {
        il::Std* s = il::new_std(static_cast<il::ValueTypeCode>(type));
        regs_.push_back({s, reg});
        return s;
    }
    il::Prg* variable(int reg) {
        il::Prg* p = il::new_prg(il::type::kI4, &unit_);
        regs_.push_back({p, reg});
        return p;
    }
    // A REAL(8) sum stored through base r6 and index r7 (scale 8,
    // displacement 16), then the index stepped by one and compared with 10.
    il::Gen* sum_store_and_step() {
        il::Prg* base = variable(6);
        il::Prg* index = variable(7);
        il::Std* sum = value(32, il::type::kR8);
        gen(opc::kAdd, {sum, sum, value(33, il::type::kR8)}, il::type::kR8);
        il::Gen* store = gen(opc::kStore, {memory(base, index, 16, 3, il::type::kR8), sum}, il::type::kR8);
        gen(opc::kAdd, {index, index, constant(1)});
        gen(opc::kCmp, {nullptr, index, constant(10)});
        return store;
    }
    // The region tree of a loop of one block, the other blocks in the root.
    void one_block_loop(il::Oud* body, std::initializer_list<il::Oud*> outside) {
        il::Scr* root = il::new_scr();
        il::Scr* loop = il::new_scr();
        loop->parent = root;
        root->first_child = loop;
        loop->first_member = loop->last_member = body;
        body->region = loop;
        for (il::Oud* b : outside) b->region = root;
        unit_.region_root = root;
    }
    int reg_of(const il::Record* r) {
        for (auto& [v, reg] : regs_)
            if (v == r) return reg;
        return -1;
    }
    // A gen whose register fields come from its values; a storage
    // reference takes its base's and index's registers.
    il::Gen* gen(int opcode, std::vector<il::Record*> ops, int type = il::type::kI4) {
        ops.resize(3, nullptr);
        il::Gen* g = il::new_gen(opcode, static_cast<il::ValueTypeCode>(type), at_, ops[0], ops[1], ops[2]);
        for (int k = 1; k <= il::operand_count(opcode) && k <= 3; ++k) {
            il::Record* r = ops[static_cast<std::size_t>(k - 1)];
            if (r && il::is_lgs_kind(r->kind)) {
                auto* l = static_cast<il::Lgs*>(r);
                set_registers(g, k, l->second == unit_.fp_var ? 5 : reg_of(l->second), reg_of(l->first));
            } else {
                set_registers(g, k, reg_of(r), -1);
            }
        }
        at_ = g;
        return g;
    }
    il::Lgs* memory(il::Record* base, il::Record* index = nullptr, int displacement = 0, int scale = 0,
                    int type = il::type::kI4) {
        il::Lgs* l = il::make_lgs(il::kind::kBxd, static_cast<il::ValueTypeCode>(type), displacement, nullptr, 0,
                                  index, base, nullptr, nullptr, nullptr);
        l->mode = static_cast<std::uint8_t>(scale);
        return l;
    }
    il::Cnt* constant(std::int32_t v) { return il::make_il_constant(il::type::kI4, 0, static_cast<std::uint32_t>(v)); }
    std::vector<il::Gen*> gens(il::Oud* b) { return block_gens(b); }

    driver::OptionBlock options_{};
    driver::CompilerContext context_{};
    driver::CompilerContext* saved_ = nullptr;
    std::vector<std::pair<il::Record*, int>> regs_;
};

TEST_F(RaSchedule, AReloadIntoAnAddressRegisterMovesUpOneInstruction) {
    enum Before { kMove, kCall, kTouchesB, kConstant };
    const struct {
        const char* name;
        Before before;
        int level;
        const char* vur_option;
        bool moved;
    } cases[] = {
        {"independent move", kMove, 2, nullptr, true},
        {"call", kCall, 2, nullptr, false},
        {"defines the register", kTouchesB, 2, nullptr, false},
        {"constant operand", kConstant, 2, nullptr, false},
        {"level 0", kMove, 0, nullptr, false},
        {"hoisting off", kMove, 2, "x", false},
    };
    for (const auto& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        unit_.fp_var = nullptr;
        options_.optimization_level = static_cast<std::uint8_t>(c.level);
        if (c.vur_option) setenv("VUR_OPTION", c.vur_option, 1);
        else unsetenv("VUR_OPTION");
        il::Oud* b = block(unit_, 1, 1);
        b->flags |= kBlockReloads;
        il::Std* address = value(1);
        il::Gen* p = nullptr;
        switch (c.before) {
        case kMove: p = gen(opc::kMove, {value(2), value(3)}); break;
        case kCall: p = gen(opc::kCall, {nullptr, constant(0)}); break;
        case kTouchesB: p = gen(opc::kMove, {value(1), value(3)}); break;
        case kConstant: p = gen(opc::kMove, {value(2), constant(4)}); break;
        }
        il::Gen* reload = gen(opc::kLoad, {address, memory(il::pud_fp_var(&unit_), nullptr, -8)});
        reload->flags |= kSpillCode;
        gen(opc::kLoad, {value(0), memory(address)});
        schedule_after_allocation();
        std::vector<il::Gen*> order = gens(b);
        ASSERT_EQ(order.size(), 3u) << c.name;
        EXPECT_EQ(order[0] == reload, c.moved) << c.name;
        EXPECT_EQ(order[1] == p, c.moved) << c.name;
    }
}

TEST_F(RaSchedule, ALoopEndStoreMovesPastTheInductionUpdateIntoTheSuccessors) {
    const struct {
        const char* vur_option;
        bool sunk;
    } cases[] = {{nullptr, true}, {"n", false}};
    for (const auto& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        if (c.vur_option) setenv("VUR_OPTION", c.vur_option, 1);
        else unsetenv("VUR_OPTION");
        il::Oud* before = block(unit_, 1, 1);
        gen(opc::kMove, {value(7), constant(0)});
        il::Oud* body = block(unit_, 2, 2);
        il::Gen* store = sum_store_and_step();
        il::Gen* branch = gen(673, {nullptr, nullptr});  // blecc
        il::Oud* target = block(unit_, 3, 3);
        gen(opc::kReturn, {nullptr});
        il::Oud* exit = block(unit_, 4, 4);
        gen(opc::kReturn, {nullptr});
        branch->operand(1) = exit;  // the fall-through leads to target
        one_block_loop(body, {before, target, exit});
        schedule_after_allocation();
        std::vector<il::Gen*> in_body = gens(body);
        if (c.sunk) {
            ASSERT_EQ(gens(exit).front(), store);  // the branch's target first
            il::Gen* copy = gens(target).front();
            EXPECT_EQ(copy->opcode, opc::kStore);
            EXPECT_NE(copy->operand(1), store->operand(1));  // its own reference
            EXPECT_EQ(static_cast<il::Lgs*>(copy->operand(1))->displacement, 8);
            EXPECT_EQ(primary_register(copy, 1), 6);
            EXPECT_EQ(secondary_register(copy, 1), 7);
        } else {
            ASSERT_EQ(in_body.size(), 5u);
            EXPECT_EQ(in_body[3], store);  // just before the branch
            EXPECT_EQ(in_body[4], branch);
        }
        // The index register went up by 1 (8 bytes) before the store.
        EXPECT_EQ(static_cast<il::Lgs*>(store->operand(1))->displacement, 8);
    }
}

TEST_F(RaSchedule, ASuccessorEnteredFromElsewhereGetsABlockForTheStore) {
    // A loop of one block: its branch back to itself is entered from the
    // block before it too.
    il::Oud* before = block(unit_, 1, 1);
    gen(opc::kMove, {value(7), constant(0)});
    il::Oud* body = block(unit_, 2, 2);
    il::Gen* store = sum_store_and_step();
    il::Gen* branch = gen(673, {body, nullptr});  // blecc back to the loop's start
    il::Oud* exit = block(unit_, 3, 3);
    gen(opc::kReturn, {nullptr});
    one_block_loop(body, {before, exit});
    schedule_after_allocation();
    // before, the new block, body, exit.
    auto* edge = static_cast<il::Oud*>(before->link);
    ASSERT_NE(edge, body);
    EXPECT_EQ(edge->link, body);
    EXPECT_EQ(branch->operand(1), edge);
    il::Gen* jump = gens(before).back();
    EXPECT_EQ(jump->opcode, opc::kGoto);
    EXPECT_EQ(jump->operand(1), body);
    ASSERT_EQ(gens(edge).size(), 1u);
    EXPECT_EQ(gens(edge).front(), store);
    EXPECT_EQ(gens(exit).front()->opcode, opc::kStore);
    EXPECT_EQ(gens(body).back(), branch);
    EXPECT_EQ(unit_.last_block, exit);
}

TEST_F(RaSchedule, AStoreInABlockWithoutFloatingArithmeticStays) {
    il::Oud* body = block(unit_, 1, 1);
    il::Std* index = value(7);
    il::Gen* store = gen(opc::kStore, {memory(value(6), index, 0, 3, il::type::kR8), value(32, il::type::kR8)},
                         il::type::kR8);
    gen(opc::kAdd, {index, index, constant(1)});
    gen(673, {body, nullptr});
    one_block_loop(body, {});
    schedule_after_allocation();
    EXPECT_EQ(gens(body).front(), store);
    EXPECT_EQ(static_cast<il::Lgs*>(store->operand(1))->displacement, 0);
}

// The store writes 8 bytes of a frame slot; a compare or an add after it
// that reads 4 of them in memory keeps it in front.
TEST_F(RaSchedule, ALoopEndStoreStaysBeforeAGenReadingMemory) {
    const struct {
        const char* name;
        bool compare;
        int displacement;  // of the read, the store's at -24
    } cases[] = {{"compare of the high half", true, -20},
                 {"compare of the low half", true, -24},
                 {"add of the high half", false, -20}};
    for (const auto& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        il::Oud* before = block(unit_, 1, 1);
        gen(opc::kMove, {value(7), constant(0)});
        il::Oud* body = block(unit_, 2, 2);
        il::Std* sum = value(32, il::type::kR8);
        gen(opc::kAdd, {sum, sum, value(33, il::type::kR8)}, il::type::kR8);
        il::Record* fp = il::pud_fp_var(&unit_);
        il::Gen* store = gen(opc::kStore, {memory(fp, nullptr, -24, 0, il::type::kR8), sum}, il::type::kR8);
        il::Std* index = value(7);
        if (c.compare) gen(opc::kCmp, {nullptr, memory(fp, nullptr, c.displacement), constant(0)});
        else gen(opc::kAdd, {index, index, memory(fp, nullptr, c.displacement)});
        il::Gen* branch = gen(673, {nullptr, nullptr});
        il::Oud* exit = block(unit_, 3, 3);
        gen(opc::kReturn, {nullptr});
        branch->operand(1) = exit;
        one_block_loop(body, {before, exit});
        schedule_after_allocation();
        std::vector<il::Gen*> in_body = gens(body);
        ASSERT_EQ(in_body.size(), 4u) << c.name;
        EXPECT_EQ(in_body[1], store) << c.name;
        EXPECT_EQ(in_body[3], branch) << c.name;
        EXPECT_EQ(static_cast<il::Lgs*>(store->operand(1))->displacement, -24) << c.name;
    }
}

}  // namespace
}  // namespace rzq::back::ra
