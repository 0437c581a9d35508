#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "il/constants.h"
#include "il/storage_refs.h"
#include "il/variables.h"
#include "opt/dataflow.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Oud;
using il::Var;

class CoordinateIdsTest : public testing::OptTest {
protected:
    il::Cnt* one() { return il::make_il_constant(il::type::kI4, 0, 1); }
    // `count` variables, each set once in the block.
    std::vector<Var*> vars(Oud* b, int count, il::Pud* unit = nullptr) {
        std::vector<Var*> out;
        for (int i = 0; i < count; ++i) {
            std::string name = "v" + std::to_string(i);
            Var* v = var(name.c_str(), unit);
            gen(b, 8, {v, one()});
            out.push_back(v);
        }
        return out;
    }
    void collect() {
        rebuild();
        MP_dataflow_collect();
    }
    MpUnitState& state(il::Pud* u = nullptr) { return *unit_state_of(u ? u : &unit_); }

    // The block count of the compile unit caps the vectors; the id limit follows.
    void check_block_cap(int blocks, int length, bool overflow) {
        Oud* b = block();
        for (int i = 1; i < blocks; ++i) block();
        std::vector<Var*> v = vars(b, 7000);
        collect();
        EXPECT_EQ(state().glgbit_length, length);
        EXPECT_EQ(current().glgbit_length, length);
        EXPECT_EQ(state().cid_overflow != 0, overflow);
        int highest = 0, untracked = 0;
        for (Var* x : v) {
            if (x->coordinate_id > highest) highest = x->coordinate_id;
            untracked += x->coordinate_id == -1;
        }
        EXPECT_LE(highest, state().bvmxn_nm);
        EXPECT_LT(state().bvmxn_nm, length * 8);
        EXPECT_EQ(untracked > 0, overflow);
    }
};

TEST_F(CoordinateIdsTest, FewerThan5000BlocksAllow1024Bytes) { check_block_cap(4999, 1024, false); }
TEST_F(CoordinateIdsTest, From5000BlocksVectorsHave768BytesAndTheRestIsUntracked) {
    check_block_cap(5000, 768, true);
}

TEST_F(CoordinateIdsTest, HeavierThenHigherPriorityThenLaterOperandsGetLowerIds) {
    Oud* b = block();
    Var* light = var("light");
    Var* small = var("small", nullptr, il::type::kI1);
    Var* wide = var("wide", nullptr, il::type::kI8);
    Var* first = var("first");
    Var* later = var("later");
    gen(b, 8, {light, one()});
    for (Var* x : {small, wide, first, later}) {
        gen(b, 8, {x, one()});
        gen(b, 8, {x, one()});
    }
    collect();
    EXPECT_LT(wide->coordinate_id, small->coordinate_id);  // INTEGER(8) before INTEGER(1)
    // Of equal weight and priority, the one collected later (later on the
    // unit's variable list) gets the lower id.
    Var* collected_first = nullptr;
    for (auto* x = unit_.variables; x; x = static_cast<Var*>(x->link))
        if (x == first || x == later) {
            collected_first = x;
            break;
        }
    Var* collected_later = collected_first == first ? later : first;
    EXPECT_LT(collected_later->coordinate_id, collected_first->coordinate_id);
    EXPECT_GT(light->coordinate_id, small->coordinate_id);  // weight 1 after weight 2
    EXPECT_GE(wide->coordinate_id, 2);                      // 0 and 1 are kept
    EXPECT_EQ(state().alias_st, 0);
    EXPECT_EQ(state().alias_en, 0);
}

TEST_F(CoordinateIdsTest, OfWeightOneTheLaterOperandGetsTheLowerIdWhateverItsType) {
    Oud* b = block();
    Var* small = var("small", nullptr, il::type::kI1);
    Var* wide = var("wide", nullptr, il::type::kI8);
    gen(b, 8, {small, one()});
    gen(b, 8, {wide, one()});
    collect();
    Var* collected_first = nullptr;
    for (auto* x = unit_.variables; x && !collected_first; x = static_cast<Var*>(x->link))
        if (x == small || x == wide) collected_first = x;
    Var* collected_later = collected_first == small ? wide : small;
    EXPECT_LT(collected_later->coordinate_id, collected_first->coordinate_id);
}

TEST_F(CoordinateIdsTest, EachUnitsRangeFollowsThePreviousOneWithRoomForItsPrgs) {
    il::Pud inner{};
    inner.kind = il::kind::kPud;
    inner.unit_kind = 4;  // internal subroutine
    inner.option_block = &options_;
    inner.parent = &unit_;
    inner.nesting_level = 1;
    unit_.first_child = &inner;
    Oud* b = block();
    std::vector<Var*> outer = vars(b, 20);
    Oud* c = block(&inner);
    std::vector<Var*> own = vars(c, 3, &inner);
    current_pud() = &inner;
    rebuild();
    current_pud() = &unit_;
    collect();
    MpUnitState& host = state();
    MpUnitState& in = state(&inner);
    for (Var* x : own) EXPECT_GT(x->coordinate_id, host.bvmxn_nm);
    for (Var* x : outer) EXPECT_LE(x->coordinate_id, host.bvgre_nm);
    // Collection mode 32: room for as many later PRGs as the unit has ids.
    EXPECT_GE(host.bvmxn_nm - host.bvgns_nm, host.bvgre_nm - host.bvgrs_nm);
    EXPECT_EQ(in.bvgrs_nm, host.bvmxn_nm + 1);
    EXPECT_EQ(host.glgbit_length, in.glgbit_length);
    EXPECT_EQ(host.glgbit_length % 4, 0);
    EXPECT_GT(host.glgbit_length * 8, in.bvmxn_nm);
}

TEST_F(CoordinateIdsTest, LaterPrgsStopAtTheUnitsLastIdAndThenShareTheCatchAll) {
    Oud* b = block();
    vars(b, 5);
    collect();
    current_pud() = &unit_;
    MP_restore_unit_state(&unit_);
    const int last = current().bvmxn_num;
    int highest = 0, zeros = 0;
    for (int i = 0; i < 200; ++i) {
        int id = MP_new_cid();
        if (id > highest) highest = id;
        zeros += id == 0;
    }
    EXPECT_EQ(highest, last);
    EXPECT_GT(zeros, 0);
}

TEST_F(CoordinateIdsTest, AVariableOnNoUnitsListIsUntracked) {
    // The compile unit's named temporaries are on no unit's list: nothing
    // resets their id word, and a weight left in it from before may equal
    // the id of another variable.
    Oud* b = block();
    std::vector<Var*> listed = vars(b, 2);
    il::Pud elsewhere{};
    Var* temporary = il::add_pud_var(&elsewhere, il::type_descriptor(il::type::kI4), "t");
    temporary->coordinate_id = 1;
    gen(b, 8, {temporary, one()});
    il::Lgs* through = il::make_lgs(il::kind::kAxd, il::type::kI4, 0, temporary, 0, nullptr, nullptr, nullptr,
                                    nullptr, nullptr);
    gen(b, 8, {through, one()});
    collect();
    EXPECT_EQ(temporary->coordinate_id, -1);
    EXPECT_EQ(static_cast<std::int16_t>(through->field16), -1);
    EXPECT_GE(listed[0]->coordinate_id, 2);
    EXPECT_GE(listed[1]->coordinate_id, 2);
    EXPECT_NE(listed[0]->coordinate_id, listed[1]->coordinate_id);
}

TEST_F(CoordinateIdsTest, TheReserveDumpPrintsEveryState) {
    unit_.name = nullptr;
    Oud* b = block();
    vars(b, 2);
    collect();
    ::testing::internal::CaptureStdout();
    MP_reserve_dump(1);
    std::string text = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(text.find("!++GLOBAL++ OPT MESSAGE. Coordinate id cost.\n"), 0u);
    EXPECT_NE(text.find("!:  :: OPT MESSAGE. Coordinate id info.\n"), std::string::npos);
    EXPECT_NE(text.find("! gen num        ::00000002\n"), std::string::npos) << text;
    EXPECT_NE(text.find("! Exist_cid_overflow is 0\n"), std::string::npos);
}

}  // namespace
}  // namespace rzq::opt
