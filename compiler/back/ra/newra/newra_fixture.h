// A test fixture for the graph-colouring allocator: a program unit of
// machine gens whose values carry register numbers, and an allocation
// context released after each test.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "back/gen_unit_fixture.h"
#include "back/ra/newra/options.h"
#include "back/ra/newra/proc.h"
#include "back/ra/register_allocation.h"
#include "il/constants.h"
#include "il/storage_refs.h"
#include "il/variables.h"

namespace rzq::back::ra::newra::testing {

class NewRaUnitTest : public back::testing::GenUnitTest {
protected:
    void SetUp() override {
        GenUnitTest::SetUp();
        reset_register_allocation();
        reset_newra_options();
        unit_.kind = il::kind::kPud;
        unit_.unit_kind = 5;
        unit_.name = il::make_spelling("S");
        cud_.first_unit = &unit_;
        context_ = ra_context_new();
        static int depth;
        depth = 0;
        depth_ = &depth;
        set_region_depth_reader([](const il::Oud*) { return depth; });
    }
    void TearDown() override {
        ra_context_delete(context_);
        clear_gen_fixed_registers();
        reset_register_allocation();
        reset_newra_options();
        GenUnitTest::TearDown();
    }
    // An integer temporary that lives in register `reg`.
    il::Std* value(int reg, int type = il::type::kI4) {
        il::Std* s = il::new_std(static_cast<il::ValueTypeCode>(type));
        regs_[s] = reg;
        return s;
    }
    il::Cnt* constant(std::int32_t v) { return il::make_il_constant(il::type::kI4, 0, static_cast<std::uint32_t>(v)); }
    il::Lgs* memory(il::Std* base, il::Std* index = nullptr) {
        il::Lgs* r = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, nullptr, 0, index, base, nullptr, nullptr, nullptr);
        regs_[r] = base ? regs_[base] : -1;
        index_regs_[r] = index ? regs_[index] : -1;
        return r;
    }
    // A gen after the insertion point, its register record from the values.
    il::Gen* op(int opcode, il::Record* a = nullptr, il::Record* b = nullptr, il::Record* c = nullptr) {
        il::Gen* g = il::new_gen(opcode, il::type::kI4, at_, a, b, c);
        il::Record* ops[3] = {a, b, c};
        for (int k = 1; k <= 3 && k <= il::operand_count(opcode); ++k) {
            if (!ops[k - 1] || !g->extra) continue;
            auto it = regs_.find(ops[k - 1]);
            auto ix = index_regs_.find(ops[k - 1]);
            set_registers(g, k, it == regs_.end() ? -1 : it->second, ix == index_regs_.end() ? -1 : ix->second);
        }
        at_ = g;
        return g;
    }
    il::Oud* new_block() { return block(unit_, ++label_, 1); }
    rproc* proc(int reg_class = kIntegerClass) {
        rproc* p = rproc_new(context_, &unit_, reg_class);
        p->next_free = 300;
        rproc_make_statements(p);
        return p;
    }
    rcfg* graph(rproc* p, regalloc* ra = nullptr) {
        rcfg* g = rcfg_new(context_, p, 1, ra);
        rcfg_order_blocks(g);
        rcfg_alloc_usage_tables(p, g);
        rproc_variable_table(p);
        return g;
    }
    std::vector<int> successors(rcfg* g, int block) {
        std::vector<int> out;
        auto* b = ra_vector_at<rbasicblock>(g->blocks, static_cast<std::uint32_t>(block));
        for (std::uint32_t i = 0; i < b->succ->count; ++i) out.push_back(ra_vector_at<rbasicblock>(b->succ, i)->number);
        return out;
    }
    std::vector<int> members(const rvarset* s) {
        std::vector<int> out;
        for (RaObject* e = rvarset_enumerate(const_cast<rvarset*>(s)); ra_has_more(e);)
            out.push_back(reinterpret_cast<rvar*>(ra_next(e))->number);
        return out;
    }
    rbasicblock* block_at(rcfg* g, int i) { return ra_vector_at<rbasicblock>(g->blocks, static_cast<std::uint32_t>(i)); }

    RaContext* context_ = nullptr;
    int* depth_ = nullptr;
    int label_ = 0;
    std::map<il::Record*, int> regs_, index_regs_;
};

}  // namespace rzq::back::ra::newra::testing
