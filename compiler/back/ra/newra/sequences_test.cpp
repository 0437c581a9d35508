#include "back/ra/newra/sequences.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "back/ra/newra/newra_fixture.h"
#include "back/ra/newra/options.h"
#include "back/ra/newra/spill.h"
#include "back/ra/ra_opcodes.h"

namespace rzq::back::ra::newra {
namespace {

class NewRaSequences : public testing::NewRaUnitTest {
protected:
    regalloc* built() {
        rah_parse_options("R");
        rproc* p = rproc_new(context_, &unit_, kIntegerClass);
        rproc_scan_registers(p, context_, kIntegerClass);
        regalloc* ra = regalloc_build(context_, p, rproc_make_regsets(context_, kIntegerClass, false, false), 0, 0,
                                      kIntegerClass);
        EXPECT_FALSE(ra->forced_retry);
        return ra;
    }
    struct Shape {
        std::uint8_t kind;
        int next;
    };
    std::vector<Shape> shapes(const rduuseqs& s) {
        std::vector<Shape> out;
        for (const rduuseq& it : s.items) out.push_back({it.kind, it.next});
        return out;
    }
};

using namespace seq_kind;

TEST_F(NewRaSequences, ItemsOfAVariableByBlock) {
    const std::uint8_t stretch = kDef | kEndUse;
    const struct {
        const char* name;
        int form;
        std::vector<std::uint8_t> kinds;
        std::vector<int> next;
    } cases[] = {
        // Defined and used twice in one block, dead at both ends.
        {"stretches", 0, {stretch, stretch}, {-1, -1}},
        // An increment: the old value's end use before the new value's def.
        {"increment", 1, {stretch, stretch}, {-1, 0}},
        // Defined, carried through a block without occurrence, used.
        {"pass-through", 2, {kDef | kLiveOut, kLiveIn | kLiveOut, kLiveIn | kEndUse}, {-1, -1, -1}},
    };
    for (const auto& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        new_block();
        il::Std* w = value(131);
        if (c.form == 0) {
            op(opc::kMove, value(130), constant(1));
            op(opc::kAdd, w, value(130), constant(1));
            op(opc::kMove, value(130), constant(2));
            op(opc::kAdd, w, w, value(130));
            op(opc::kReturn, w);
        } else if (c.form == 1) {
            op(opc::kMove, value(130), constant(1));
            op(opc::kAdd, value(130), value(130), constant(1));
            op(opc::kReturn, value(130));
        } else {
            op(opc::kMove, value(130), constant(1));
            il::Gen* first = op(opc::kGoto, nullptr);
            il::Oud* b2 = new_block();
            op(opc::kMove, w, constant(2));
            il::Gen* second = op(opc::kGoto, nullptr);
            il::Oud* b3 = new_block();
            op(opc::kAdd, w, w, value(130));
            first->operand(1) = b2;
            second->operand(1) = b3;
            op(opc::kReturn, w);
        }
        regalloc* ra = built();
        rduuseqs seqs;
        build_sequences(seqs, ra, 130);
        std::vector<std::uint8_t> kinds;
        std::vector<int> next;
        for (const Shape& s : shapes(seqs)) kinds.push_back(s.kind), next.push_back(s.next);
        EXPECT_EQ(kinds, c.kinds) << c.name;
        EXPECT_EQ(next, c.next) << c.name;
        // Reading only the blocks where the variable occurs (and walking the
        // ones it lives through) gives the same items.
        const std::vector<std::vector<char>> occurs = occurrence_blocks(ra, {130, 131, 130});
        ASSERT_EQ(occurs.size(), 3u);
        EXPECT_EQ(occurs[0], occurs[2]) << c.name;
        rduuseqs restricted;
        build_sequences(restricted, ra, 130, &occurs[0]);
        ASSERT_EQ(restricted.items.size(), seqs.items.size()) << c.name;
        for (std::size_t i = 0; i < seqs.items.size(); ++i) {
            const rduuseq &a = seqs.items[i], &b = restricted.items[i];
            EXPECT_EQ(b.block, a.block) << c.name << " " << i;
            EXPECT_EQ(b.kind, a.kind) << c.name << " " << i;
            EXPECT_EQ(b.first, a.first) << c.name << " " << i;
            EXPECT_EQ(b.last, a.last) << c.name << " " << i;
            EXPECT_EQ(b.next, a.next) << c.name << " " << i;
            EXPECT_EQ(b.previous, a.previous) << c.name << " " << i;
        }
        EXPECT_EQ(restricted.statement_item, seqs.statement_item) << c.name;
        mark_sequences(seqs, ra, build_spill_info(ra), 130);
        for (const rduuseq& it : seqs.items) {
            // Only stretches inside a block under the register count stay in a register.
            const bool crosses = it.kind & (kLiveIn | kLiveOut);
            EXPECT_EQ(it.needs_memory, crosses ? 1 : 0) << c.name << " " << it.number;
            EXPECT_EQ(it.available, regalloc_k(ra, rproc_lookup_variable(ra->proc, 130))) << c.name;
        }
    }
}

TEST_F(NewRaSequences, ACallInsideASequenceLimitsItsRegisters) {
    new_block();
    op(opc::kMove, value(130), constant(1));
    op(opc::kCall, nullptr);
    op(opc::kReturn, value(130));
    regalloc* ra = built();
    rduuseqs seqs;
    build_sequences(seqs, ra, 130);
    mark_sequences(seqs, ra, build_spill_info(ra), 130);
    ASSERT_EQ(seqs.items.size(), 1u);
    EXPECT_NE(seqs.items[0].call_class, 0);
    EXPECT_LT(seqs.items[0].available, regalloc_register_count(ra, rproc_lookup_variable(ra->proc, 130), nullptr));
}

TEST_F(NewRaSequences, KeepOrSpillLeavesALowPressureStretchAlone) {
    new_block();
    op(opc::kMove, value(130), constant(1));
    op(opc::kAdd, value(131), value(130), constant(1));
    op(opc::kReturn, value(131));
    regalloc* ra = built();
    rvarset_add(ra->spilled_nodes, rproc_lookup_variable(ra->proc, 130));
    const std::size_t before = [&] {
        std::size_t n = 0;
        for (il::Record* r = unit_.first_block->begin->link; r && r != unit_.first_block->end; r = r->link) ++n;
        return n;
    }();
    spill4(ra);
    std::size_t after = 0;
    for (il::Record* r = unit_.first_block->begin->link; r && r != unit_.first_block->end; r = r->link) {
        ++after;
        EXPECT_FALSE(static_cast<il::Gen*>(r)->flags & kSpillCode);
    }
    EXPECT_EQ(after, before);
    // Spilled a second time, the variable goes through its slot everywhere.
    spill4(ra);
    int spill_code = 0;
    for (il::Record* r = unit_.first_block->begin->link; r && r != unit_.first_block->end; r = r->link)
        spill_code += (static_cast<il::Gen*>(r)->flags & kSpillCode) != 0;
    EXPECT_EQ(spill_code, 2);  // the move became a store, the add reads a load
}

}  // namespace
}  // namespace rzq::back::ra::newra
