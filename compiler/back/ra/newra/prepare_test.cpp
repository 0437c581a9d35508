#include "back/ra/newra/prepare.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "back/ra/newra/newra_fixture.h"
#include "back/ra/ra_internal.h"
#include "back/ra/ra_opcodes.h"

namespace rzq::back::ra::newra {
namespace {

class NewRaPrepare : public testing::NewRaUnitTest {
protected:
    il::Std* fresh(int type = il::type::kI4) { return il::new_std(static_cast<il::ValueTypeCode>(type)); }
    // A gen after the insertion point with every register field empty.
    il::Gen* gen(int opcode, std::initializer_list<il::Record*> operands, int type = il::type::kI4) {
        il::Record* o[4] = {};
        int i = 0;
        for (il::Record* r : operands) o[i++] = r;
        il::Gen* g = il::new_gen(opcode, static_cast<il::ValueTypeCode>(type), at_, o[0], o[1], o[2], o[3]);
        for (int k = 1; k <= il::operand_count(opcode); ++k) set_registers(g, k, -1, -1);
        at_ = g;
        return g;
    }
    std::vector<il::Gen*> gens() {
        std::vector<il::Gen*> out;
        for (il::Oud* b = unit_.first_block; b; b = static_cast<il::Oud*>(b->link))
            for (il::Gen* g : block_gens(b)) out.push_back(g);
        return out;
    }
    il::Gen* before(il::Gen* g, int n = 1) {
        std::vector<il::Gen*> all = gens();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == g) return i >= static_cast<std::size_t>(n) ? all[i - n] : nullptr;
        return nullptr;
    }
    il::Gen* after(il::Gen* g) {
        std::vector<il::Gen*> all = gens();
        for (std::size_t i = 0; i + 1 < all.size(); ++i)
            if (all[i] == g) return all[i + 1];
        return nullptr;
    }
};

TEST_F(NewRaPrepare, ATwoAddressResultSharesTheNumberOfItsFirstSource) {
    new_block();
    il::Std* d = fresh();
    il::Std* s = fresh();
    il::Std* x = fresh();
    il::Gen* add = gen(opc::kAdd, {d, s, x});
    ASSERT_EQ(newra_prepare_unit(), 1);
    const int t = primary_register(add, 1);
    EXPECT_GE(t, 128);
    EXPECT_EQ(primary_register(add, 2), t);
    EXPECT_NE(primary_register(add, 3), t);
    il::Gen* in = before(add);
    il::Gen* out = after(add);
    ASSERT_TRUE(in && out);
    EXPECT_EQ(in->opcode, opc::kMove);
    EXPECT_EQ(in->operand(2), s);
    EXPECT_EQ(primary_register(in, 1), t);
    EXPECT_EQ(out->opcode, opc::kMove);
    EXPECT_EQ(out->operand(1), d);
    EXPECT_EQ(primary_register(out, 2), t);
    std::set<int> numbers = {primary_register(in, 2), primary_register(add, 3), primary_register(out, 1), t};
    EXPECT_EQ(numbers.size(), 4u);  // one number per value
}

TEST_F(NewRaPrepare, HardRegistersAreReachedThroughCopiesNextToTheInstruction) {
    struct Case {
        const char* name;
        int opcode;
        int operand;   // the pinned operand
        int reg;       // its register
        bool copied_before;
    };
    const Case cases[] = {
        {"call result", opc::kCall, 1, 0, false}, {"return value", opc::kReturn, 1, 0, true},
        {"status word", opc::kNstsw, 1, 0, false}, {"shift count", opc::kSll, 3, 1, true},
        {"dividend", opc::kDivmod86, 2, 0, true},  {"dividend high", opc::kDivmod86, 4, 2, true},
    };
    for (const Case& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        new_block();
        il::Gen* g = nullptr;
        switch (c.opcode) {
        case opc::kCall: g = gen(opc::kCall, {fresh(), constant(0)}); break;
        case opc::kSll: g = gen(opc::kSll, {fresh(), fresh(), fresh()}); break;
        case opc::kDivmod86:
            g = gen(opc::kDivmod86, {il::new_ctd(il::type::kI4, fresh(), fresh()), fresh(), fresh(), fresh()});
            break;
        default: g = gen(c.opcode, {fresh()}); break;
        }
        ASSERT_EQ(newra_prepare_unit(), 1) << c.name;
        EXPECT_EQ(primary_register(g, c.operand), c.reg) << c.name;
        il::Gen* copy = c.copied_before ? before(g, c.opcode == opc::kDivmod86 && c.operand == 2 ? 2 : 1) : after(g);
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_EQ(copy->opcode, opc::kMove) << c.name;
        EXPECT_EQ(primary_register(copy, c.copied_before ? 1 : 2), c.reg) << c.name;
        EXPECT_GE(primary_register(copy, c.copied_before ? 2 : 1), 128) << c.name;
    }
}

TEST_F(NewRaPrepare, ADivisionWritesItsQuotientAndRemainderInEaxAndEdx) {
    new_block();
    il::Std* q = fresh();
    il::Std* r = fresh();
    il::Gen* g = gen(opc::kDivmod86, {il::new_ctd(il::type::kI4, q, r), fresh(), fresh(), fresh()});
    ASSERT_EQ(newra_prepare_unit(), 1);
    EXPECT_EQ(primary_register(g, 1), 0);
    EXPECT_EQ(secondary_register(g, 1), 2);
    EXPECT_GE(primary_register(g, 3), 128);  // the divisor keeps a virtual register
    std::set<il::Record*> copied;
    for (il::Gen* m = after(g); m && m->opcode == opc::kMove; m = after(m)) copied.insert(m->operand(1));
    EXPECT_EQ(copied, (std::set<il::Record*>{q, r}));
}

TEST_F(NewRaPrepare, AStringCompareTakesEsiEdiAndEcx) {
    new_block();
    il::Std* count = fresh();
    auto ref = [&](il::Std* base) {
        il::Lgs* l = il::make_lgs(il::kind::kBxd, il::type::kI1, 0, nullptr, 0, nullptr, base, nullptr, nullptr, nullptr);
        l->flags |= il::lgs_flag::kFourthOperand;
        l->fourth.operand = count;
        return l;
    };
    il::Gen* g = gen(opc::kCcmp, {nullptr, ref(fresh()), ref(fresh())});
    ASSERT_EQ(newra_unit_preparable(&unit_), 1);
    ASSERT_EQ(newra_prepare_unit(), 1);
    EXPECT_EQ(primary_register(g, 2), 6);
    EXPECT_EQ(primary_register(g, 3), 7);
    std::set<int> pinned;
    for (int i = 1; i <= 3; ++i) pinned.insert(primary_register(before(g, i), 1));
    EXPECT_EQ(pinned, (std::set<int>{1, 6, 7}));
}

TEST_F(NewRaPrepare, AByteStoreOfAWiderValueGoesThroughAByteRegister) {
    new_block();
    il::Lgs* m = il::make_lgs(il::kind::kBxd, il::type::kI1, 0, nullptr, 0, nullptr, fresh(), nullptr, nullptr, nullptr);
    il::Gen* g = gen(opc::kStore, {m, fresh(il::type::kI4)}, il::type::kI1);
    ASSERT_EQ(newra_prepare_unit(), 1);
    EXPECT_EQ(primary_register(g, 2), 2);
    EXPECT_GE(primary_register(g, 1), 128);  // the address base
}

TEST_F(NewRaPrepare, FormsThePreparationDoesNotTakeAreLeftToTheCostBasedAllocator) {
    enum Form { kValues, kVectors, kBranchingCall };
    const struct {
        const char* name;
        int opcode;
        Form form;
        const char* refused;  // null: prepared
    } cases[] = {
        {"plain move", opc::kMove, kValues, nullptr},
        {"string scan", opc::kCscan, kValues, "an instruction the preparation does not take"},
        {"vector value", opc::kVmove, kVectors, "a vector value"},
        {"jump through a register", opc::kJmp, kValues, nullptr},
        {"call branching on its result", opc::kCall, kBranchingCall, nullptr},
        {"goto through a register", opc::kGoto, kValues, "a transfer of control the flow graph does not follow"},
    };
    for (const auto& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        new_block();
        if (c.form == kVectors)
            gen(c.opcode, {il::new_vtd(il::type::kR8, &unit_), il::new_vtd(il::type::kR8, &unit_)}, il::type::kR8);
        else if (c.form == kBranchingCall)
            gen(c.opcode, {il::new_perm_record<il::Btl>(il::kind::kBtl), constant(0)});
        else
            gen(c.opcode, {fresh(), fresh(), fresh()});
        const char* why = nullptr;
        EXPECT_EQ(newra_unit_preparable(&unit_, &why), c.refused ? 0 : 1) << c.name;
        if (c.refused) {
            EXPECT_STREQ(why, c.refused) << c.name;
        }
    }
}

TEST_F(NewRaPrepare, AnInlineAssemblerStatementEndsTheCompilation) {
    new_block();
    gen(opc::kAsmst, {nullptr});
    EXPECT_DEATH(newra_unit_preparable(&unit_), "!! asm statment is not supported.");
}

TEST_F(NewRaPrepare, TheCheckOfAColouredUnit) {
    const struct {
        const char* name;
        int opcode;
        int regs[3];
        int type;
        const char* fault;  // null: the unit can be written
    } cases[] = {
        {"coloured add", opc::kAdd, {0, 0, 1}, il::type::kI4, nullptr},
        {"virtual register left", opc::kAdd, {0, 0, 300}, il::type::kI4, "value operand without a machine register"},
        {"two-address apart", opc::kAdd, {0, 2, 1}, il::type::kI4, "two-address operands apart"},
        {"byte value in esi", opc::kMove, {6, 1, -1}, il::type::kI1, "value operand without a machine register"},
        {"byte value in ecx", opc::kMove, {1, 2, -1}, il::type::kI1, nullptr},
    };
    for (const auto& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        new_block();
        il::Gen* g = c.opcode == opc::kAdd ? op(c.opcode, value(c.regs[0]), value(c.regs[1]), value(c.regs[2]))
                                           : op(c.opcode, value(c.regs[0], c.type), value(c.regs[1], c.type));
        g->type = static_cast<std::uint8_t>(c.type);
        const char* why = nullptr;
        EXPECT_EQ(newra_unit_allocated(&unit_, &why), c.fault ? 0 : 1) << c.name;
        if (c.fault) {
            EXPECT_STREQ(why, c.fault) << c.name;
        }
    }
}

TEST_F(NewRaPrepare, RestoringTheCopyGivesBackTheGensAsTheyCame) {
    new_block();
    il::Std* d = fresh();
    gen(opc::kAdd, {d, fresh(), fresh()});
    gen(opc::kSll, {fresh(), d, fresh()});
    gen(opc::kCall, {fresh(), constant(0)});
    gen(opc::kReturn, {d});
    struct Seen {
        il::Gen* gen;
        int opcode;
        std::vector<il::Record*> operands;
        std::vector<std::uint32_t> words;
        bool operator==(const Seen&) const = default;
    };
    auto look = [&] {
        std::vector<Seen> out;
        for (il::Gen* g : gens()) {
            Seen s{g, g->opcode, {}, {}};
            for (int k = 1; k <= il::operand_count(g->opcode); ++k) {
                s.operands.push_back(g->operand(k));
                s.words.push_back(g->extra->words()[k - 1]);
            }
            out.push_back(s);
        }
        return out;
    };
    const std::vector<Seen> first = look();
    GenCheckpoint copy;
    ASSERT_EQ(newra_prepare_unit(), 1);
    ASSERT_NE(look().size(), first.size());  // copies were made
    copy.restore();
    EXPECT_TRUE(look() == first);
}

}  // namespace
}  // namespace rzq::back::ra::newra
