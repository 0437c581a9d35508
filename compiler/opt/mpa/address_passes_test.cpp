// Load rewriting and address-variable CSE on small blocks of references
// through an address value (references based on a type descriptor).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "il/storage_refs.h"
#include "opt/dataflow.h"
#include "opt/opt_test_support.h"

namespace {

using rzq::il::Gen;
using rzq::il::Lgs;
using rzq::il::Oud;
using rzq::il::Record;
using rzq::il::Std;
using rzq::il::Var;
namespace il = rzq::il;
namespace opt = rzq::opt;

constexpr int kLoad = 1, kStore = 2, kMove = 8, kAdd = 9, kCallpe = 96;

class AddressPassTest : public opt::testing::OptTest {
public:
    using OptTest::block;
    using OptTest::gen;
    using OptTest::i4;
    using OptTest::var;
    // address + displacement, a tracked reference of the type.
    Lgs* through(Record* address, std::int32_t displacement, il::ValueTypeCode type = il::type::kI4) {
        Lgs* l = il::make_lgs(il::kind::kBxd, type, displacement, il::type_descriptor(type), 0, nullptr, address,
                              nullptr, nullptr, nullptr);
        opt::set_coordinate_id(l, ++ids_);
        return l;
    }
    Std* temp(il::ValueTypeCode type = il::type::kI4) { return il::new_std(type); }
    Var* local(const char* name) {
        Var* v = var(name);
        opt::set_coordinate_id(v, ++ids_);
        return v;
    }
    int ids_ = 0;
};

// ---- load rewriting -----------------------------------------------------------------

struct Between {
    const char* what;
    // Gens placed between `load s1 = [a+0]` and `load s2 = [a+0]`.
    std::function<void(AddressPassTest&, Oud*, Std* a)> place;
    bool rewritten;
};

class LoadRewriteTest : public AddressPassTest {
protected:
    void run_row(const Between& row) {
        Oud* b = block();
        Std* a = temp();
        Std* s1 = temp();
        Std* s2 = temp();
        gen(b, kLoad, {s1, through(a, 0)});
        row.place(*this, b, a);
        Gen* load = gen(b, kLoad, {s2, through(a, 0)});
        gen(b, kAdd, {temp(), s2, i4(1)});
        opt::MP_load_rewrite_unit(&unit_);
        if (row.rewritten) {
            EXPECT_EQ(load->opcode, kMove) << row.what;
            EXPECT_EQ(load->operand(1), s2) << row.what;
            EXPECT_EQ(load->operand(2), s1) << row.what;
            EXPECT_EQ(s2->definition(), load) << row.what;
        } else {
            EXPECT_EQ(load->opcode, kLoad) << row.what;
        }
    }
};

TEST_F(LoadRewriteTest, ALoadTakesTheEarlierValueOnlyWhenNothingBetweenMayChangeIt) {
    const std::vector<Between> rows = {
        {"nothing between", [](AddressPassTest&, Oud*, Std*) {}, true},
        {"arithmetic into a temporary",
         [](AddressPassTest& t, Oud* b, Std*) { t.gen(b, kAdd, {t.temp(), t.i4(2), t.i4(3)}); }, true},
        {"a store beside the bytes through the same address",
         [](AddressPassTest& t, Oud* b, Std* a) { t.gen(b, kStore, {t.through(a, 4), t.i4(9)}); }, true},
        {"a store just below them",
         [](AddressPassTest& t, Oud* b, Std* a) { t.gen(b, kStore, {t.through(a, -4), t.i4(9)}); }, true},
        {"an overlapping store",
         [](AddressPassTest& t, Oud* b, Std* a) { t.gen(b, kStore, {t.through(a, 2), t.i4(9)}); }, false},
        {"a store of another type over the bytes",
         [](AddressPassTest& t, Oud* b, Std* a) {
             t.gen(b, kStore, {t.through(a, 0, il::type::kI1), t.i4(9)}, il::type::kI1);
         },
         false},
        {"a store through another address",
         [](AddressPassTest& t, Oud* b, Std*) { t.gen(b, kStore, {t.through(t.temp(), 64), t.i4(9)}); }, false},
        {"a store into a named variable",
         [](AddressPassTest& t, Oud* b, Std*) {
             Lgs* x = il::make_lgs(il::kind::kAxd, il::type::kI4, 0, t.local("x"), 0, nullptr, nullptr, nullptr,
                                   nullptr, nullptr);
             t.gen(b, kStore, {x, t.i4(9)});
         },
         false},
        {"a call",
         [](AddressPassTest& t, Oud* b, Std*) { t.gen(b, kCallpe, {nullptr, t.local("f"), nullptr}); }, false},
        {"a redefinition of the address",
         [](AddressPassTest& t, Oud* b, Std* a) { t.gen(b, kAdd, {a, a, t.i4(4)}); }, false},
        {"a move into a local", [](AddressPassTest& t, Oud* b, Std*) { t.gen(b, kMove, {t.local("k"), t.i4(1)}); },
         true},
        {"a move into a TARGET local",
         [](AddressPassTest& t, Oud* b, Std*) {
             Var* k = t.local("k");
             k->flags |= il::var_flag::kTarget;
             t.gen(b, kMove, {k, t.i4(1)});
         },
         false},
        {"a move into a dummy",
         [](AddressPassTest& t, Oud* b, Std*) {
             Var* k = t.local("k");
             k->storage_class = il::storage_class::kDummy;
             t.gen(b, kMove, {k, t.i4(1)});
         },
         false},
    };
    for (const Between& row : rows) run_row(row);
}

TEST_F(LoadRewriteTest, AStoredValueIsTakenAndARedefinedOneIsNot) {
    Oud* b = block();
    Std* a = temp();
    Var* v = local("v");
    // [a] = 7; s2 = [a]: s2 = 7.
    Record* seven = i4(7);
    gen(b, kStore, {through(a, 0), seven});
    Std* s2 = temp();
    Gen* first = gen(b, kLoad, {s2, through(a, 0)});
    // [a+8] = v; v = 1; s3 = [a+8]: v no longer holds the stored value.
    gen(b, kStore, {through(a, 8), v});
    gen(b, kMove, {v, i4(1)});
    Gen* second = gen(b, kLoad, {temp(), through(a, 8)});
    opt::MP_load_rewrite_unit(&unit_);
    EXPECT_EQ(first->opcode, kMove);
    EXPECT_EQ(first->operand(2), seven);
    EXPECT_EQ(second->opcode, kLoad);
}

TEST_F(LoadRewriteTest, RefusedForUntrackedReferencesOtherTypesAndUnderTheMaskBit) {
    struct Row {
        const char* what;
        std::function<void(Lgs*, Gen*)> change;
        std::uint32_t pass_mask;
    };
    const std::vector<Row> rows = {
        {"an untracked reference", [](Lgs* l, Gen*) { opt::set_coordinate_id(l, -1); }, 0},
        {"an earlier load of another type", [](Lgs*, Gen* e) { e->type = il::type::kU4; }, 0},
        {"pass-mask bit 0x08", [](Lgs*, Gen*) {}, 0x08},
    };
    for (const Row& row : rows) {
        unit_.first_block = unit_.last_block = nullptr;
        opt::mpa_switches().mpa_pass_mask = row.pass_mask;
        Oud* b = block();
        Std* a = temp();
        Gen* e = gen(b, kLoad, {temp(), through(a, 0)});
        Lgs* l = through(a, 0);
        Gen* load = gen(b, kLoad, {temp(), l});
        row.change(l, e);
        opt::MP_load_rewrite_unit(&unit_);
        EXPECT_EQ(load->opcode, kLoad) << row.what;
    }
}

// ---- address-variable CSE -----------------------------------------------------------

class AddressVarCseTest : public AddressPassTest {
protected:
    Var* dummy(const char* name) {
        Var* d = local(name);
        d->storage_class = il::storage_class::kDummy;
        return d;
    }
    static Record* address_of(Gen* g) {
        return static_cast<Lgs*>(g->operand(g->opcode == kStore ? 1 : 2))->second;
    }
};

TEST_F(AddressVarCseTest, ARunOfReferencesReadsTheVariableOnce) {
    Var* d = dummy("d");
    Oud* b = block();
    Std* s1 = temp();
    Gen* r1 = gen(b, kLoad, {s1, through(d, 0)});
    Gen* r2 = gen(b, kLoad, {temp(), through(d, 4)});
    Gen* r3 = gen(b, kStore, {through(d, 8), s1});
    opt::MP_cse_address_vars(&unit_);
    Gen* move = static_cast<Gen*>(b->begin->link);
    ASSERT_EQ(move->opcode, kMove);
    EXPECT_EQ(move->operand(2), d);
    Record* t = move->operand(1);
    ASSERT_EQ(t->kind, il::kind::kStd);
    for (Gen* g : {r1, r2, r3}) EXPECT_EQ(address_of(g), t);
    EXPECT_EQ(static_cast<Std*>(t)->use_count, 3);
}

TEST_F(AddressVarCseTest, TheRunStartsAfterTheGenThatMayChangeTheVariable) {
    struct Row {
        const char* what;
        std::function<Gen*(AddressVarCseTest&, Oud*, Var* d)> stop;
    };
    const std::vector<Row> rows = {
        {"a call",
         [](AddressVarCseTest& t, Oud* b, Var*) { return t.gen(b, kCallpe, {nullptr, t.local("f"), nullptr}); }},
        {"a load into the variable",
         [](AddressVarCseTest& t, Oud* b, Var* d) { return t.gen(b, kLoad, {d, t.through(t.temp(), 0)}); }},
        {"a move into the variable",
         [](AddressVarCseTest& t, Oud* b, Var* d) { return t.gen(b, kMove, {d, t.i4(0)}); }},
        {"a store through another address",
         [](AddressVarCseTest& t, Oud* b, Var*) { return t.gen(b, kStore, {t.through(t.temp(), 0), t.i4(1)}); }},
    };
    for (const Row& row : rows) {
        unit_.first_block = unit_.last_block = nullptr;
        Var* d = dummy("d");
        Oud* b = block();
        Gen* before = gen(b, kLoad, {temp(), through(d, 0)});
        Gen* stop = row.stop(*this, b, d);
        Gen* r1 = gen(b, kLoad, {temp(), through(d, 4)});
        Gen* r2 = gen(b, kStore, {through(d, 8), i4(3)});
        opt::MP_cse_address_vars(&unit_);
        auto* move = static_cast<Gen*>(stop->link);
        ASSERT_EQ(move->opcode, kMove) << row.what;
        EXPECT_EQ(move->operand(2), d) << row.what;
        EXPECT_EQ(address_of(r1), move->operand(1)) << row.what;
        EXPECT_EQ(address_of(r2), move->operand(1)) << row.what;
        EXPECT_EQ(address_of(before), d) << row.what;
    }
}

TEST_F(AddressVarCseTest, LeftAloneWithoutASecondReferenceForLocalsAndUnderTheMaskBit) {
    struct Row {
        const char* what;
        il::ValueTypeCode storage;
        int references;
        std::uint32_t pass_mask;
    };
    const std::vector<Row> rows = {
        {"one reference", il::storage_class::kDummy, 1, 0},
        {"an automatic variable", il::storage_class::kAuto, 3, 0},
        {"a static variable", il::storage_class::kStatic, 3, 0},
        {"pass-mask bit 0x10", il::storage_class::kDummy, 3, 0x10},
    };
    for (const Row& row : rows) {
        unit_.first_block = unit_.last_block = nullptr;
        opt::mpa_switches().mpa_pass_mask = row.pass_mask;
        Var* d = local("d");
        d->storage_class = row.storage;
        Oud* b = block();
        std::vector<Gen*> refs;
        for (int i = 0; i < row.references; ++i) refs.push_back(gen(b, kLoad, {temp(), through(d, 4 * i)}));
        opt::MP_cse_address_vars(&unit_);
        EXPECT_EQ(static_cast<Gen*>(b->begin->link), refs.front()) << row.what;
        for (Gen* g : refs) EXPECT_EQ(address_of(g), d) << row.what;
    }
}

// A reference that names the variable as its base reads the variable's own
// storage: the run stops there and that reference keeps the variable.
TEST_F(AddressVarCseTest, AReferenceToTheVariablesOwnStorageEndsTheRun) {
    Var* d = dummy("d");
    Oud* b = block();
    Lgs* own = il::make_lgs(il::kind::kExd, il::type::kI4, 0, d, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    Gen* reads_d = gen(b, kLoad, {temp(), own});
    Gen* r1 = gen(b, kLoad, {temp(), through(d, 0)});
    Gen* r2 = gen(b, kLoad, {temp(), through(d, 4)});
    opt::MP_cse_address_vars(&unit_);
    EXPECT_EQ(own->link, d);
    auto* move = static_cast<Gen*>(reads_d->link);
    ASSERT_EQ(move->opcode, kMove);
    EXPECT_EQ(address_of(r1), move->operand(1));
    EXPECT_EQ(address_of(r2), move->operand(1));
}

}  // namespace
