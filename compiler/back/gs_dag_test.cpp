#include "back/gs_dag.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "back/gen_patterns.h"
#include "back/gs_phase.h"
#include "back/machine_operand.h"
#include "il/constants.h"
#include "il/il_test_support.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/variables.h"

namespace rzq::back {
namespace {

using namespace il::type;

class GsDag : public il::testing::BackendRunTest {
protected:
    void SetUp() override {
        BackendRunTest::SetUp();
        gs_settings() = GsSettings{};
        gs_settings().model = kGsDefaultModel;
    }
    void TearDown() override {
        gs_settings() = GsSettings{};
        BackendRunTest::TearDown();
    }
};

il::Prg* prg(il::ValueTypeCode t, int id = -1) {
    auto* p = il::new_perm_record<il::Prg>(il::kind::kPrg);
    p->type = t;
    p->coordinate_id = static_cast<std::int16_t>(id);
    return p;
}

// A reference [base + displacement] with coordinate id 0.
il::Lgs* at(il::Record* base, int displacement, il::ValueTypeCode t) {
    il::Lgs* l = il::make_lgs(il::kind::kBxd, t, displacement, base, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    l->field16 = 0;
    return l;
}

struct Scope {
    std::vector<il::Gen*> gens;
    il::Gen* add(int opcode, il::ValueTypeCode t, il::Record* a = nullptr, il::Record* b = nullptr,
                 il::Record* c = nullptr) {
        gens.push_back(il::new_gen(opcode, t, nullptr, a, b, c));
        return gens.back();
    }
    // Builds the DAG, its priorities and its paths.
    void build() {
        entries.clear();
        for (il::Gen* g : gens) entries.push_back({g, g, 0, false, nullptr});
        gs_build_dag(entries, 1);
        gs_compute_priorities();
        gs_make_paths();
    }
    std::vector<ScopeEntry> entries;
};

DagNode& node(int i) { return gs_dag().nodes[static_cast<std::size_t>(i)]; }

int edge(int from, int to) {
    for (const DagEdge& e : node(to).predecessors)
        if (e.other == &node(from)) return e.kinds;
    return 0;
}

TEST_F(GsDag, EdgesFlagsAndPaths) {
    struct Row {
        const char* what;
        std::function<void(Scope&)> make;
        std::function<void()> check;
    };
    il::Record* pool = il::make_il_constant(kI4, 0, 0);  // a constant as the base
    const Row rows[] = {
        {"two loads from the constant area, and a store after them: no edges",
         [&](Scope& s) {
             s.add(513, kR8, prg(kR8), at(pool, 0, kR8));
             s.add(513, kR8, prg(kR8), at(pool, 8, kR8));
             s.add(514, kR8, at(pool, 0, kR8), prg(kR8));
         },
         [] {
             EXPECT_EQ(edge(0, 1), 0);
             EXPECT_EQ(edge(0, 2), 0);
             EXPECT_EQ(edge(1, 2), 0);
         }},
        {"REAL(8) store, then a load 8 bytes on through the same register: independent",
         [&](Scope& s) {
             gs_settings().aggressive_disambiguation = true;
             il::Prg* base = prg(kI4);
             il::Gen* st = s.add(514, kR8, at(base, 0, kR8), prg(kR8));
             il::Gen* ld = s.add(513, kR8, prg(kR8), at(base, 8, kR8));
             set_registers(st, 1, reg::kEbx);
             set_registers(ld, 2, reg::kEbx);
         },
         [] { EXPECT_EQ(edge(0, 1), 0); }},
        {"REAL(8) store, then a load 4 bytes on: may overlap",
         [&](Scope& s) {
             gs_settings().aggressive_disambiguation = true;
             il::Prg* base = prg(kI4);
             il::Gen* st = s.add(514, kR8, at(base, 0, kR8), prg(kR8));
             il::Gen* ld = s.add(513, kR8, prg(kR8), at(base, 4, kR8));
             set_registers(st, 1, reg::kEbx);
             set_registers(ld, 2, reg::kEbx);
         },
         [] { EXPECT_EQ(edge(0, 1), dep::kMemory); }},
        {"8 bytes on, but through another base value: may overlap",
         [&](Scope& s) {
             gs_settings().aggressive_disambiguation = true;
             il::Gen* st = s.add(514, kR8, at(prg(kI4), 0, kR8), prg(kR8));
             il::Gen* ld = s.add(513, kR8, prg(kR8), at(prg(kI4), 8, kR8));
             set_registers(st, 1, reg::kEbx);
             set_registers(ld, 2, reg::kEbx);
         },
         [] { EXPECT_EQ(edge(0, 1), dep::kMemory); }},
        {"a floating add after ldcw reads the control word",
         [&](Scope& s) {
             s.add(710, kNone, at(prg(kI4), 0, kI2));
             il::Prg* x = prg(kR8);
             s.add(521, kR8, x, prg(kR8), prg(kR8));
         },
         [] { EXPECT_TRUE(edge(0, 1) & dep::kReadAfterWrite); }},
        {"every operation after a call depends on it",
         [&](Scope& s) {
             il::Prg* a = prg(kI4);
             s.add(520, kI4, a, prg(kI4));
             s.add(608, kNone, prg(kI4), nullptr, nullptr);
             s.add(513, kR8, prg(kR8), at(prg(kI4), 0, kR8));
             s.add(521, kI4, prg(kI4), prg(kI4), prg(kI4));
             s.add(520, kI4, prg(kI4), prg(kI4));
         },
         [] {
             for (int i = 2; i <= 4; ++i) EXPECT_NE(edge(1, i), 0) << i;
             EXPECT_NE(edge(0, 1), 0);
         }},
        {"without a branch the last flag-setting operation is the final flags setter",
         [&](Scope& s) {
             s.add(521, kI4, prg(kI4), prg(kI4), prg(kI4));
             s.add(522, kI4, prg(kI4), prg(kI4), prg(kI4));
             s.add(520, kI4, prg(kI4), prg(kI4));
         },
         [] {
             EXPECT_FALSE(node(0).flags & dag_flag::kFinalFlagsSetter);
             EXPECT_TRUE(node(1).flags & dag_flag::kFinalFlagsSetter);
             EXPECT_FALSE(node(2).flags & dag_flag::kFinalFlagsSetter);
         }},
        {"budgets 6 and 4, roots of 2 integer registers each: a new path every second root",
         [&](Scope& s) {
             for (int i = 0; i < 6; ++i) s.add(520, kI4, prg(kI4), prg(kI4));
         },
         [] {
             const int paths[] = {0, 0, 1, 1, 2, 2};
             for (int i = 0; i < 6; ++i) {
                 EXPECT_EQ(node(i).integer_need, 2) << i;
                 EXPECT_EQ(node(i).path, paths[i]) << i;
             }
             EXPECT_EQ(gs_dag().path_count, 3);
         }},
        {"the status word is read after the floating compare that sets it",
         [&](Scope& s) {
             s.add(641, kR8, prg(kCc), prg(kR8), prg(kR8));
             s.add(728, kU2, il::new_std(kU2));
         },
         [] { EXPECT_NE(edge(0, 1), 0); }},
        {"a rotate left through the carry reads the add before it; a later and waits for it",
         [&](Scope& s) {
             s.add(521, kI4, prg(kI4), prg(kI4), prg(kI4));
             s.add(695, kI4, prg(kI4), prg(kI4), il::make_il_constant(kI4, 0, 1));
             s.add(560, kI4, prg(kI4), prg(kI4), prg(kI4));
         },
         [] {
             EXPECT_NE(edge(0, 1), 0);
             EXPECT_NE(edge(1, 2), 0);
         }},
        {"an and before the add whose carry the add-with-carry takes stays before the add",
         [&](Scope& s) {
             s.add(560, kI4, prg(kI4), prg(kI4), prg(kI4));
             s.add(521, kI4, il::new_ctd(kStruct, prg(kI4), prg(kCc)), prg(kI4), prg(kI4));
             il::Gen* adc = s.add(543, kI4, prg(kI4), prg(kI4), prg(kI4));
             adc->operand(4) = prg(kCc);
         },
         [] {
             EXPECT_NE(edge(0, 1), 0);
             EXPECT_NE(edge(1, 2), 0);
         }},
        {"a rotate right through the carry reads the shift before it; a later sar waits for it",
         [&](Scope& s) {
             s.add(548, kI4, prg(kI4), prg(kI4), il::make_il_constant(kI4, 0, 1));
             s.add(694, kI4, prg(kI4), prg(kI4), il::make_il_constant(kI4, 0, 1));
             s.add(548, kI4, prg(kI4), prg(kI4), il::make_il_constant(kI4, 0, 31));
         },
         [] {
             EXPECT_NE(edge(0, 1), 0);
             EXPECT_NE(edge(1, 2), 0);
         }},
        {"pushes and pops keep their order",
         [&](Scope& s) {
             s.add(697, kI4, prg(kI4));
             s.add(697, kI4, prg(kI4));
             s.add(698, kI4, prg(kI4));
         },
         [] {
             EXPECT_NE(edge(0, 1), 0);
             EXPECT_NE(edge(1, 2), 0);
         }},
        {"a conversion rounds by the control word ldcw writes",
         [&](Scope& s) {
             s.add(710, kNone, at(prg(kI4), 0, kI2));
             s.add(555, kI4, prg(kI4), prg(kR8), nullptr);
         },
         [] { EXPECT_NE(edge(0, 1), 0); }},
        {"a value's writer, reader and rewriter",
         [&](Scope& s) {
             il::Prg* v = prg(kI4, 7);
             s.add(520, kI4, v, prg(kI4));
             s.add(520, kI4, prg(kI4), v);
             s.add(520, kI4, v, prg(kI4));
         },
         [] {
             EXPECT_EQ(edge(0, 1), dep::kReadAfterWrite);
             EXPECT_EQ(edge(1, 2), dep::kWriteAfterRead);
             EXPECT_EQ(edge(0, 2), dep::kWriteAfterWrite);
             EXPECT_GT(node(0).priority, node(2).priority);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        gs_settings() = GsSettings{};
        gs_settings().model = kGsDefaultModel;
        Scope s;
        r.make(s);
        s.build();
        r.check();
    }
}

// Each add reads the two results before it: the needs summed over the
// shared predecessors grow as Fibonacci numbers, and stop at their bound
// rather than overflow.
TEST_F(GsDag, RegisterNeedsOfSharedPredecessorsStayBounded) {
    Scope s;
    std::vector<il::Prg*> values{prg(kI4), prg(kI4)};
    il::Record* pool = il::make_il_constant(kI4, 0, 0);
    s.add(513, kI4, values[0], at(pool, 0, kI4));
    s.add(513, kI4, values[1], at(pool, 4, kI4));
    for (int i = 2; i < 80; ++i) {
        values.push_back(prg(kI4));
        s.add(il::op::kMachineAdd, kI4, values[i], values[i - 1], values[i - 2]);
    }
    s.build();
    const DagNode& last = node(79);
    EXPECT_GT(last.integer_need, 1000000);
    EXPECT_LE(last.integer_need, 1 << 24);
    EXPECT_GE(last.integer_need, node(78).integer_need);
}

TEST_F(GsDag, BranchMarksTheCompareItReads) {
    Scope s;
    il::Prg* cc = prg(kCc);
    s.add(641, kI4, cc, prg(kI4), prg(kI4));
    s.add(520, kI4, prg(kI4), prg(kI4));
    s.add(674, kNone, nullptr, cc);
    s.build();
    EXPECT_TRUE(node(0).flags & dag_flag::kFinalFlagsSetter);
    EXPECT_TRUE(node(2).flags & dag_flag::kBlockEnd);
    EXPECT_NE(edge(0, 2), 0);
    EXPECT_EQ(edge(1, 2), 0);
}

// A store, then a load or a compare of the same base register at another
// width and offset: an edge exactly when their bytes may overlap.
TEST_F(GsDag, AccessesOfDifferentWidthsAreOrderedWhenTheirBytesOverlap) {
    const struct {
        const char* what;
        bool aggressive;
        il::ValueTypeCode store_type;
        int store_at;
        il::ValueTypeCode read_type;
        int read_at;
        bool compare;
        bool ordered;
    } cases[] = {
        {"REAL(8) store, compare of its high half", false, kR8, -24, kI4, -20, true, true},
        {"REAL(8) store, compare of its high half, disambiguating", true, kR8, -24, kI4, -20, true, true},
        {"REAL(8) store, load of its high half", true, kR8, 0, kI4, 4, false, true},
        {"INTEGER(4) store into a REAL(8) place", true, kI4, 4, kR8, 0, false, true},
        {"COMPLEX(4) store, its imaginary part", true, kC8, 0, kR4, 4, false, true},
        {"COMPLEX(8) store, its imaginary part", true, kC16, 0, kR8, 8, false, true},
        {"byte store inside a word", true, kI1, 3, kI4, 0, false, true},
        {"CHARACTER store: its length is unknown", true, kChar, 0, kI4, 8, false, true},
        {"two halfwords side by side", true, kI2, 0, kI2, 2, false, false},
        {"REAL(8) store, the word below it", true, kR8, 0, kI4, -4, false, false},
        {"REAL(8) store, the word after it", true, kR8, 0, kI4, 8, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gs_settings() = GsSettings{};
        gs_settings().model = kGsDefaultModel;
        gs_settings().aggressive_disambiguation = c.aggressive;
        il::Prg* base = prg(kI4);
        Scope s;
        il::Gen* st = s.add(514, c.store_type, at(base, c.store_at, c.store_type), prg(c.store_type));
        il::Gen* rd = c.compare ? s.add(641, c.read_type, prg(kCc), at(base, c.read_at, c.read_type),
                                        il::make_il_constant(c.read_type, 0, 0))
                                : s.add(513, c.read_type, prg(c.read_type), at(base, c.read_at, c.read_type));
        set_registers(st, 1, reg::kEbx);
        set_registers(rd, 2, reg::kEbx);
        s.build();
        EXPECT_EQ(edge(0, 1), c.ordered ? dep::kMemory : 0);
    }
}

TEST_F(GsDag, AliasTestSettings) {
    il::Gen* st = il::new_gen(514, kR8, nullptr, at(prg(kI4), 0, kR8), prg(kR8));
    il::Gen* ld = il::new_gen(513, kR8, nullptr, prg(kR8), at(prg(kI4), 64, kR8));
    EXPECT_EQ(gs_alias_test(st, ld, false, false), 3);
    gs_settings().no_alias = true;
    EXPECT_EQ(gs_alias_test(st, ld, false, false), 0);
    gs_settings().always_dependent = true;
    EXPECT_EQ(gs_alias_test(st, ld, false, false), 1);
    gs_settings() = GsSettings{};
    ld->flags |= 0x08000000u;  // a spill load against a user store
    EXPECT_EQ(gs_alias_test(st, ld, false, false), 0);
    EXPECT_STREQ(gs_dependence_name(dep::kMemory), "MEMORY");
    EXPECT_STREQ(gs_dependence_name(dep::kNone), "NO_DEPENDENCY");
}

TEST_F(GsDag, OpcodeWithoutARuleIsAnInternalError) {
    Scope s;
    s.add(519, kI4, prg(kI4));  // "clr"
    EXPECT_DEATH(s.build(), "");
}

}  // namespace
}  // namespace rzq::back
