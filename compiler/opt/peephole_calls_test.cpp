// The call peephole on hand-built blocks: helper calls that become gens,
// SQRT of EXP, IBITS, the "fmath" partners and one-character compares.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "il/constants.h"
#include "il/storage_refs.h"
#include "opt/gen_utils.h"
#include "opt/opt_test_support.h"
#include "opt/peephole.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Record;
using testing::OptTest;
namespace ty = il::type;

constexpr int kLoad = 1, kMove = 8, kMult = 11, kAbs = 16, kSqrt = 30, kShftrl = 33, kConv = 43, kAnd = 48,
              kLt = 56, kNe = 61, kClt = 65, kCne = 70, kCallpe = 96;

class PeepholeCallsTest : public OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        options_.optimization_level = 3;
        b_ = block();
    }
    il::Cnt* ci(std::int32_t v) { return il::make_il_constant(ty::kI4, 0, static_cast<std::uint32_t>(v)); }
    // A value of the type made by a gen of its own (a LOAD of a fresh variable).
    il::Std* value(il::ValueTypeCode type) {
        il::Std* s = il::new_std(type);
        Gen* g = gen(b_, kMove, {s, var("v", nullptr, type)}, type);
        s->link = g;
        return s;
    }
    il::Lgs* ref(il::ValueTypeCode type) {
        return il::make_lgs(il::kind::kBxd, type, 0, var("a", nullptr, type), 0, nullptr, nullptr, nullptr, nullptr,
                            nullptr);
    }
    // r = helper(args...) of the type; the arguments' reads counted.
    Gen* call(std::uint32_t number, il::ValueTypeCode type, std::vector<Record*> args) {
        il::Ind* ind = il::find_or_add_ind(number);
        ind->type = type;
        il::Aad* list = il::new_aad(&unit_);
        list->type = type;
        Record** tail = &list->words[0];
        for (Record* a : args) {
            auto* e = il::new_perm_record<il::Aae>(il::kind::kAae);
            e->value = a;
            e->type = a->type;
            e->use = 1;
            e->position = static_cast<std::uint16_t>(++list->count);
            *tail = e;
            tail = &e->link;
        }
        il::Std* r = il::new_std(type);
        Gen* g = gen(b_, kCallpe, {r, ind, list}, type);
        r->link = g;
        MP_adjust_use_counts(g, +1);
        return g;
    }
    // A use of the gen's result after it.
    void use(Gen* g) {
        Record* r = g->operand(1);
        Gen* m = gen(b_, kMove, {var("u", nullptr, r->type), r}, r->type);
        MP_adjust_use_counts(m, +1);
    }
    static il::Std* std_of(Record* r) { return static_cast<il::Std*>(r); }
    static std::uint32_t routine(Gen* g) { return static_cast<il::Ind*>(g->operand(2))->key; }
    static Record* first_argument(Gen* g) {
        return static_cast<il::Aae*>(static_cast<il::Aad*>(g->operand(3))->words[0])->value;
    }
    std::vector<Gen*> real_gens() {
        std::vector<Gen*> out;
        for (Record* r = b_->begin->link; r && r != b_->end; r = r->link)
            if (!MP_is_pseudo_gen(static_cast<Gen*>(r))) out.push_back(static_cast<Gen*>(r));
        return out;
    }
    void restart() {
        unit_.first_block = unit_.last_block = nullptr;
        reset_mpa_switches();
        options_.eval = 0;
        options_.optimization_level = 3;
        b_ = block();
    }
    Oud* b_ = nullptr;
};

TEST_F(PeepholeCallsTest, AbsAndSqrtCallsOfOneArgumentBecomeGens) {
    struct Case {
        std::uint32_t number;
        il::ValueTypeCode type;
        int source;               // the argument: 0 a value, 1 a storage reference (loaded first), 2 a square
        il::ValueTypeCode argument;
        std::uint32_t skip;       // mpa_skip_mask
        int opcode;               // the gen made; 0: the call stays
    };
    const Case cases[] = {
        {21, ty::kR4, 0, ty::kR4, 0, kAbs},
        {22, ty::kI4, 0, ty::kI4, 0, kAbs},
        {23, ty::kR8, 1, ty::kR8, 0, kAbs},
        {138, ty::kR4, 2, ty::kR4, 0, kSqrt},    // SQRT of x*x cannot fail
        {139, ty::kR8, 2, ty::kR8, 0, kSqrt},
        {138, ty::kR4, 0, ty::kR4, 0, 0},        // a value that may be negative keeps the call's error
        {139, ty::kR8, 1, ty::kR8, 0, 0},
        {22, ty::kI8, 0, ty::kI8, 0, 0},         // INTEGER(8) ABS stays a call
        {21, ty::kR4, 0, ty::kR4, 0x80000, 0},   // ABS calls kept
        {138, ty::kR4, 2, ty::kR4, 0x1, 0},      // SQRT calls kept
        {138, ty::kR4, 0, ty::kR8, 0, 0},        // an argument of another type
        {72, ty::kR4, 0, ty::kR4, 0, 0},         // SIN is no such helper
    };
    for (const Case& c : cases) {
        restart();
        mpa_switches().mpa_skip_mask = c.skip;
        Record* arg = nullptr;
        if (c.source == 1) {
            arg = ref(c.argument);
        } else if (c.source == 2) {
            il::Std* x = value(c.argument);
            il::Std* sq = il::new_std(c.argument);
            sq->link = gen(b_, kMult, {sq, x, x}, c.argument);
            MP_adjust_use_counts(static_cast<Gen*>(sq->link), +1);
            arg = sq;
        } else {
            arg = value(c.argument);
        }
        Gen* g = call(c.number, c.type, {arg});
        Record* r = g->operand(1);
        use(g);
        MP_peephole_math_calls(&unit_);
        std::vector<Gen*> gens = real_gens();
        if (!c.opcode) {
            EXPECT_EQ(gens[gens.size() - 2], g) << c.number;
            continue;
        }
        Gen* made = gens[gens.size() - 2];
        EXPECT_EQ(made->opcode, c.opcode) << c.number;
        EXPECT_EQ(made->type, c.type);
        EXPECT_EQ(made->operand(1), r);
        EXPECT_EQ(std_of(r)->definition(), made);
        Record* x = made->operand(2);
        if (c.source == 1) {
            Gen* load = gens[gens.size() - 3];
            EXPECT_EQ(load->opcode, kLoad);
            EXPECT_EQ(load->operand(2), arg);
            EXPECT_EQ(load->operand(1), x);
        } else {
            EXPECT_EQ(x, arg);
        }
        EXPECT_EQ(std_of(x)->use_count, 1) << c.number;
    }
}

// SQRT(EXP(a)) becomes EXP(a * 0.5) only with EVAL permission.
TEST_F(PeepholeCallsTest, SqrtOfExpHalvesTheArgument) {
    struct Case {
        il::ValueTypeCode type;
        bool eval;
        std::uint32_t skip;
        bool exp_used_twice;
        bool reference;
        bool rewritten;
    };
    const Case cases[] = {
        {ty::kR4, true, 0, false, false, true},
        {ty::kR8, true, 0, false, true, true},
        {ty::kR4, false, 0, false, false, false},
        {ty::kR4, true, 0x100000, false, false, false},
        {ty::kR4, true, 0, true, false, false},
    };
    for (const Case& c : cases) {
        restart();
        options_.eval = c.eval ? 1 : 0;
        mpa_switches().mpa_skip_mask = c.skip;
        Record* a = c.reference ? static_cast<Record*>(ref(c.type)) : value(c.type);
        Gen* e = call(c.type == ty::kR4 ? 111 : 112, c.type, {a});
        Record* t = e->operand(1);
        Gen* s = call(c.type == ty::kR4 ? 138 : 139, c.type, {t});
        Record* r = s->operand(1);
        if (c.exp_used_twice) use(e);
        use(s);
        MP_peephole_math_calls(&unit_);
        std::vector<Gen*> gens = real_gens();
        bool has_sqrt = false;
        for (Gen* g : gens) has_sqrt |= g->opcode == kSqrt || (g->opcode == kCallpe && routine(g) >= 138);
        EXPECT_EQ(has_sqrt, !c.rewritten) << c.type << " " << c.eval;
        if (!c.rewritten) continue;
        // [load] t = a * 0.5; r = EXP(t); the use of r.
        Gen* m = gens[gens.size() - 3];
        ASSERT_EQ(m->opcode, kMult);
        EXPECT_EQ(m->type, c.type);
        EXPECT_EQ(m->operand(1), t);
        EXPECT_EQ(static_cast<il::Cnt*>(m->operand(3))->real_value(), 0.5);
        if (c.reference) {
            EXPECT_EQ(gens[gens.size() - 4]->opcode, kLoad);
            EXPECT_EQ(gens[gens.size() - 4]->operand(1), m->operand(2));
        } else {
            EXPECT_EQ(m->operand(2), a);
        }
        EXPECT_EQ(gens[gens.size() - 2], e);
        EXPECT_EQ(e->operand(1), r);
        EXPECT_EQ(std_of(r)->definition(), e);
        EXPECT_EQ(first_argument(e), t);
        EXPECT_EQ(std_of(t)->definition(), m);
        EXPECT_EQ(std_of(t)->use_count, 1);
    }
}

// IBITS(i, pos, n) of INTEGER(4) with a constant n: (i >> pos) .AND. mask.
TEST_F(PeepholeCallsTest, IbitsOfAConstantLengthBecomesAShiftAndAMask) {
    struct Case {
        std::uint32_t number;
        il::ValueTypeCode type;
        bool constant_length;
        std::int32_t length;
        std::int32_t position;  // -1: known only at run time
        bool rewritten;
        std::uint32_t mask;
    };
    const Case cases[] = {
        {219, ty::kI4, true, 5, 3, true, 0x1f},
        {219, ty::kI4, true, 32, 0, true, 0xffffffffu},
        {219, ty::kI4, true, 0, 31, true, 0},
        {219, ty::kI4, true, 4, 28, true, 0xf},
        {219, ty::kI4, true, 5, 28, false, 0},   // past the word's end: the call reports it
        {219, ty::kI4, true, 5, -1, false, 0},   // a position known only at run time
        {219, ty::kI4, false, 0, 3, false, 0},   // a length known only at run time
        {220, ty::kI8, true, 5, 3, false, 0},    // INTEGER(8)
    };
    for (const Case& c : cases) {
        restart();
        Record* i = c.type == ty::kI4 ? static_cast<Record*>(ref(ty::kI4)) : value(c.type);
        Record* pos = c.position >= 0 ? static_cast<Record*>(ci(c.position)) : value(ty::kI4);
        Record* n = c.constant_length ? static_cast<Record*>(ci(c.length)) : value(ty::kI4);
        Gen* g = call(c.number, c.type, {i, pos, n});
        Record* r = g->operand(1);
        use(g);
        MP_peephole_math_calls(&unit_);
        std::vector<Gen*> gens = real_gens();
        if (!c.rewritten) {
            EXPECT_EQ(gens[gens.size() - 2], g) << c.length;
            continue;
        }
        ASSERT_GE(gens.size(), 4u);
        Gen* load = gens[gens.size() - 4];
        Gen* shift = gens[gens.size() - 3];
        Gen* mask = gens[gens.size() - 2];
        EXPECT_EQ(load->opcode, kLoad);
        EXPECT_EQ(load->operand(2), i);
        EXPECT_EQ(shift->opcode, kShftrl);
        EXPECT_EQ(shift->operand(2), load->operand(1));
        EXPECT_EQ(shift->operand(3), pos);
        EXPECT_EQ(mask->opcode, kAnd);
        EXPECT_EQ(mask->operand(1), r);
        EXPECT_EQ(mask->operand(2), shift->operand(1));
        EXPECT_EQ(static_cast<il::Cnt*>(mask->operand(3))->word(0), c.mask) << c.length;
        EXPECT_EQ(std_of(shift->operand(1))->use_count, 1);
    }
}

// REAL(f(DBLE(x))) with x REAL(4) under "fmath": f's single-precision partner.
TEST_F(PeepholeCallsTest, FmathCallsTheSingleRoutineOfASingleValue) {
    struct Case {
        std::uint32_t number;
        bool fmath;
        bool argument_used_twice;
        std::uint32_t partner;  // 0: unchanged
        int opcode;             // kCallpe, or the gen the call became
    };
    const Case cases[] = {
        {73, true, false, 72, kCallpe},     // DSIN to SIN
        {112, true, false, 111, kCallpe},   // DEXP to EXP
        {139, true, false, 138, kCallpe},   // DSQRT to SQRT, the call kept for its run-time error
        {23, true, false, 0, kAbs},         // DABS: a REAL(4) ABS gen
        {73, false, false, 0, kCallpe},     // without "fmath"
        {73, true, true, 0, kCallpe},       // the widened value read twice
        {74, true, false, 0, kCallpe},      // no single-precision partner
    };
    for (const Case& c : cases) {
        restart();
        if (c.fmath) MPA_parse_options("Afmath");
        il::Std* x = value(ty::kR4);
        il::Std* w = il::new_std(ty::kR8);
        Gen* widen = gen(b_, kConv, {w, x, il::type_descriptor(ty::kR8)}, ty::kR8);
        w->link = widen;
        MP_adjust_use_counts(widen, +1);
        Gen* g = call(c.number, ty::kR8, {w});
        Record* r = g->operand(1);
        il::Std* n = il::new_std(ty::kR4);
        Gen* narrow = gen(b_, kConv, {n, r, il::type_descriptor(ty::kR4)}, ty::kR4);
        n->link = narrow;
        MP_adjust_use_counts(narrow, +1);
        if (c.argument_used_twice) use(widen);
        MP_peephole_math_calls(&unit_);
        Gen* f = std_of(r)->definition();
        EXPECT_EQ(f->opcode, c.opcode) << c.number;
        const bool single = c.partner || c.opcode != kCallpe;
        EXPECT_EQ(f->type, single ? ty::kR4 : ty::kR8) << c.number;
        EXPECT_EQ(r->type, f->type);
        EXPECT_EQ(w->type, f->type);
        EXPECT_EQ(widen->opcode, single ? kMove : kConv) << c.number;
        EXPECT_EQ(narrow->opcode, single ? kMove : kConv);
        if (single) {
            EXPECT_EQ(widen->type, ty::kR4);
            EXPECT_EQ(narrow->operand(2), r);
        }
        if (c.opcode == kCallpe) {
            EXPECT_EQ(routine(f), c.partner ? c.partner : c.number);
        }
    }
}

// A comparison of one-character operands compares their codes as INTEGER(4).
TEST_F(PeepholeCallsTest, OneCharacterComparesBecomeIntegerCompares) {
    struct Case {
        int opcode;
        std::int32_t left, right;  // lengths
        int level;
        int result;  // 0: unchanged
    };
    const Case cases[] = {
        {kClt, 1, 1, 3, kLt},
        {kCne, 1, 1, 3, kNe},
        {kClt + 2, 1, 1, 3, kLt + 2},  // CEQ to EQ
        {kClt, 1, 2, 3, 0},
        {kClt, 1, 1, 2, 0},
    };
    for (const Case& c : cases) {
        restart();
        options_.optimization_level = c.level;
        auto text = [&](std::int32_t length) {
            il::Lgs* l = il::make_lgs(il::kind::kBxd, ty::kChar, 0, var("c", nullptr, ty::kChar), 0, nullptr,
                                      nullptr, ci(length), nullptr, nullptr);
            l->flags |= il::lgs_flag::kFourthOperand;
            return l;
        };
        il::Lgs* a = text(c.left);
        il::Lgs* b = text(c.right);
        il::Std* l = il::new_std(ty::kL4);
        Gen* g = gen(b_, c.opcode, {l, a, b}, ty::kL4);
        MP_peephole_math_calls(&unit_);
        std::vector<Gen*> gens = real_gens();
        if (!c.result) {
            EXPECT_EQ(g->opcode, c.opcode);
            EXPECT_EQ(gens.size(), 1u);
            continue;
        }
        ASSERT_EQ(gens.size(), 3u);
        EXPECT_EQ(g->opcode, c.result);
        EXPECT_EQ(g->type, ty::kI4);
        EXPECT_EQ(g->operand(1), l);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(gens[i]->opcode, kConv);
            EXPECT_EQ(gens[i]->type, ty::kI4);
            EXPECT_EQ(gens[i]->operand(2), i == 0 ? a : b);
            EXPECT_EQ(g->operand(2 + i), gens[i]->operand(1));
            EXPECT_EQ(std_of(gens[i]->operand(1))->use_count, 1);
        }
    }
}

}  // namespace
}  // namespace rzq::opt
