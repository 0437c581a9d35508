#include <gtest/gtest.h>

#include "il/constants.h"
#include "il/storage_refs.h"
#include "opt/gen_utils.h"
#include "opt/opt_test_support.h"
#include "opt/peephole.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using testing::OptTest;

constexpr int kLoad = 1, kStore = 2, kAdd = 9, kSub = 10, kCont = 181;

class BaseFoldTest : public OptTest {
protected:
    il::Var* tracked(const char* name) {
        il::Var* v = var(name);
        v->coordinate_id = static_cast<std::int16_t>(++ids_);
        return v;
    }
    il::Cnt* k(std::int32_t v) { return il::make_il_constant(il::type::kI4, 0, static_cast<std::uint32_t>(v)); }
    il::Lgs* bxd(il::Record* base, std::int32_t disp, il::Record* index = nullptr) {
        return il::make_lgs(il::kind::kBxd, il::type::kI4, disp, nullptr, 0, index, base, nullptr, nullptr, nullptr);
    }
    int ids_ = 0;
};

TEST_F(BaseFoldTest, SumsOfTheBaseGoToTheDisplacementOrTheIndex) {
    struct Case {
        int opcode;
        bool constant_first, constant;  // K + u, or u op v
        std::int32_t disp;              // the displacement after folding, from 4
    };
    const Case cases[] = {{kAdd, false, true, 12}, {kAdd, true, true, 12}, {kSub, false, true, -4},
                          {kAdd, false, false, 4}};
    for (const Case& c : cases) {
        Oud* b = block();
        il::Var* u = tracked("u");
        il::Var* v = tracked("v");
        il::Std* t = il::new_std(il::type::kI4);
        il::Std* r = il::new_std(il::type::kI4);
        il::Record* second = c.constant ? static_cast<il::Record*>(k(8)) : v;
        Gen* d = c.constant_first ? gen(b, c.opcode, {t, k(8), u}) : gen(b, c.opcode, {t, u, second});
        t->link = d;
        t->use_count = 1;
        il::Lgs* ref = bxd(t, 4);
        Gen* load = gen(b, kLoad, {r, ref});
        EXPECT_EQ(MP_fold_base_register(load, b), 1);
        EXPECT_EQ(ref->second, u);
        EXPECT_EQ(ref->first, c.constant ? nullptr : static_cast<il::Record*>(v));
        EXPECT_EQ(ref->displacement, c.disp);
        EXPECT_EQ(d->opcode, kCont);
    }
}

TEST_F(BaseFoldTest, ASumWithOtherUsesStaysAndAnIndexedOrRedefinedBaseIsLeft) {
    Oud* b = block();
    il::Var* u = tracked("u");
    il::Std* t = il::new_std(il::type::kI4);
    Gen* d = gen(b, kAdd, {t, u, k(8)});
    t->link = d;
    t->use_count = 2;
    il::Lgs* kept = bxd(t, 0);
    Gen* store = gen(b, kStore, {kept, u});
    EXPECT_EQ(MP_fold_base_register(store, b), 1);
    EXPECT_EQ(d->opcode, kAdd);
    EXPECT_EQ(t->use_count, 1);
    // An index already there.
    il::Lgs* indexed = bxd(t, 0, u);
    Gen* second = gen(b, kStore, {indexed, u});
    EXPECT_EQ(MP_fold_base_register(second, b), 0);
    EXPECT_EQ(indexed->second, t);
    // u changes between the sum and the reference.
    il::Std* s = il::new_std(il::type::kI4);
    Gen* d2 = gen(b, kAdd, {s, u, k(4)});
    s->link = d2;
    s->use_count = 1;
    gen(b, 8, {u, k(0)});
    il::Lgs* late = bxd(s, 0);
    Gen* third = gen(b, kStore, {late, u});
    EXPECT_EQ(MP_fold_base_register(third, b), 0);
    EXPECT_EQ(late->second, s);
}

}  // namespace
}  // namespace rzq::opt
