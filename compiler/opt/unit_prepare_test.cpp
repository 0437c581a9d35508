#include "opt/unit_prepare.h"

#include <gtest/gtest.h>

#include "il/constants.h"
#include "il/storage_refs.h"
#include "opt/cmcc.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Var;
using testing::OptTest;

class UnitPrepareTest : public OptTest {
protected:
    static bool candidate(const Var* v) { return (v->flags & il::var_flag::kRegisterCandidate) != 0; }
    static bool exposed(const Var* v) { return (v->flags & il::var_flag::kExposure) != 0; }
    static bool kept_in_memory(const Var* v) { return (v->cleared_byte & var_register::kNoRegister) != 0; }
    // A variable that starts as a candidate, as those the compiler makes do.
    Var* temp(const char* name, il::Pud* unit = nullptr) {
        Var* v = var(name, unit);
        v->flags |= il::var_flag::kRegisterCandidate;
        return v;
    }
};

// Plain uses keep a local a candidate; its address taken, or its storage
// reached through a reference, keep it in memory. A user's variable never
// becomes one here.
TEST_F(UnitPrepareTest, OnlyVariablesUsedByNameAreRegisterCandidates) {
    Var* plain = temp("plain");
    Var* taken = temp("taken");
    Var* based = temp("based");
    Var* p = temp("p");
    Var* user = var("user");
    Oud* b = block();
    gen(b, 9, {plain, plain, i4(1)});
    gen(b, 9, {user, user, i4(1)});
    gen(b, 5, {p, taken});
    gen(b, 8, {il::make_lgs(il::kind::kAxd, il::type::kI4, 4, based, 0, nullptr, nullptr, nullptr, nullptr, nullptr),
               plain});
    MP_mark_reg_candidates_dataflow(&unit_);
    EXPECT_TRUE(candidate(plain));
    EXPECT_FALSE(kept_in_memory(plain));
    EXPECT_FALSE(candidate(taken));
    EXPECT_TRUE(exposed(taken));
    EXPECT_TRUE(kept_in_memory(taken));
    EXPECT_FALSE(candidate(based));
    EXPECT_FALSE(exposed(based));
    EXPECT_TRUE(candidate(p));
    EXPECT_FALSE(candidate(user));
    EXPECT_EQ(calls_, (std::vector<std::string>{"MP_mark_reg_candidates_dataflow"}));
}

// Storage that something else may reach is never a candidate.
TEST_F(UnitPrepareTest, SharedStorageIsNeverACandidate) {
    struct Case {
        const char* what;
        void (*mark)(Var*);
    };
    const Case cases[] = {
        {"volatile", [](Var* v) { v->flags |= il::var_flag::kVolatile; }},
        {"target", [](Var* v) { v->flags |= il::var_flag::kTarget; }},
        {"common", [](Var* v) { v->storage_class = il::storage_class::kExtrCom; }},
        {"equivalence", [](Var* v) { v->flags |= il::var_flag::kEquivalenceMember; }},
        {"address escapes", [](Var* v) { v->flags |= il::var_flag::kAdref; }},
        {"static", [](Var* v) { v->storage_class = il::storage_class::kStatic; }},
    };
    for (const Case& c : cases) {
        Var* v = temp(c.what);
        c.mark(v);
        gen(block(), 8, {v, i4(1)});
        MP_mark_reg_candidates_dataflow(&unit_);
        EXPECT_FALSE(candidate(v)) << c.what;
    }
}

// With the default limit the copies of the first three dummy arguments may
// be candidates and the fourth's may not; a hidden length never is.
TEST_F(UnitPrepareTest, DummyArgumentCopiesFromTheLimitOnStayInMemory) {
    il::DummyArgument cells[4] = {};
    Var* copies[4];
    for (int i = 0; i < 4; ++i) {
        copies[i] = temp("copy");
        copies[i]->storage_class = il::storage_class::kFortLocal;
        cells[i].address = copies[i];
        if (i < 3) cells[i].next = &cells[i + 1];
    }
    Var* length = temp("length");
    cells[1].length = length;
    unit_.dummies = &cells[0];
    Oud* b = block();
    for (Var* c : copies) gen(b, 9, {c, c, i4(1)});
    gen(b, 8, {length, i4(3)});
    MP_mark_reg_candidates_dataflow(&unit_);
    EXPECT_TRUE(candidate(copies[0]));
    EXPECT_TRUE(candidate(copies[2]));
    EXPECT_FALSE(candidate(copies[3]));
    EXPECT_FALSE(candidate(length));
    // The unit entry has no such limit.
    copies[3]->flags |= il::var_flag::kRegisterCandidate;
    MP_mark_reg_candidates_unit(&unit_, 2, nullptr);
    EXPECT_TRUE(candidate(copies[3]));
}

// A host's variable that an internal unit names stays in memory, and an
// address taken there exposes it.
TEST_F(UnitPrepareTest, HostVariablesNamedByAnInternalUnitStayInMemory) {
    il::Pud inner{};
    inner.kind = il::kind::kPud;
    inner.unit_kind = 4;
    inner.option_block = &options_;
    inner.parent = &unit_;
    inner.nesting_level = 2;
    unit_.nesting_level = 1;
    unit_.first_child = &inner;
    Var* shared = temp("shared");
    Var* taken = temp("taken");
    Var* mine = temp("mine");
    Var* own = temp("own", &inner);
    gen(block(), 9, {mine, shared, taken});
    Oud* b = block(&inner);
    gen(b, 8, {shared, own});
    gen(b, 5, {own, taken});
    int calls = -1;
    MP_mark_reg_candidates_unit(&unit_, 2, &calls);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(candidate(mine));
    EXPECT_FALSE(candidate(shared));
    EXPECT_FALSE(candidate(taken));
    EXPECT_TRUE(exposed(taken));
    // The internal unit's own variable is its own marking's.
    MP_mark_reg_candidates_unit(&inner, 2, nullptr);
    EXPECT_TRUE(candidate(own));
}

// Preparation links each result temporary to its gen and clears the
// common-expression mark of address arithmetic.
TEST_F(UnitPrepareTest, PreparationLinksResultsAndClearsMarks) {
    Var* x = var("x");
    Oud* b = block();
    il::Std* s = il::new_std(il::type::kI4);
    Gen* add = gen(b, 9, {s, x, i4(1)});
    add->flags |= kGenCseMark;
    Gen* move = gen(b, 8, {x, s});
    move->flags |= kGenCseMark;
    s->link = nullptr;
    MP_prepare_units();
    EXPECT_EQ(s->definition(), add);
    EXPECT_FALSE(add->flags & kGenCseMark);
    EXPECT_TRUE(move->flags & kGenCseMark);
}

// A loop descriptor gets the statement of the last statement marker of its
// initial block.
TEST_F(UnitPrepareTest, LoopDescriptorsGetTheirStatements) {
    static testing::StatementRecord first_line{nullptr, il::kind::kSib, 0, {}, 4};
    static testing::StatementRecord last_line{nullptr, il::kind::kSib, 0, {}, 5};
    Oud* b = block();
    gen(b, il::op::kSid, {reinterpret_cast<il::Record*>(&first_line)}, il::type::kNone);
    gen(b, il::op::kSid, {reinterpret_cast<il::Record*>(&last_line)}, il::type::kNone);
    il::Iod root{};
    root.kind = il::kind::kIod;
    il::Iod loop{};
    loop.kind = il::kind::kIod;
    loop.not_root = 1;
    loop.operands[il::iod_slot::kInitialBlock] = b;
    root.first_child = &loop;
    loop.parent = &root;
    unit_.root_iod = &root;
    MP_set_iod_statements(nullptr);
    EXPECT_EQ(MP_iod_statement(&loop), reinterpret_cast<il::Record*>(&last_line));
    EXPECT_EQ(MP_iod_statement(b), nullptr);
    il::Scr* region = il::new_scr();
    region->loop = &loop;
    EXPECT_EQ(MP_scr_iod_statement(region), reinterpret_cast<il::Record*>(&last_line));
}

}  // namespace
}  // namespace rzq::opt
