#include "opt/mpa2/ddp_id.h"

#include <gtest/gtest.h>

#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/walkers.h"
#include "opt/dataflow.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Lgs;
using il::Oud;
using il::Scr;

constexpr int kLoad = 1;

// A unit whose root region holds one loop of one block.
class DdpIdTest : public testing::OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        ddp_id_reset();
        unit_.kind = il::kind::kPud;
        root_ = il::new_scr();
        loop_ = il::new_scr();
        loop_->parent = root_;
        loop_->level = 1;
        root_->first_child = loop_;
        unit_.region_root = root_;
        body_ = block();
        loop_->first_member = body_;
        base_ = var("a");
        base_->coordinate_id = 4;
        index_ = var("i");
        index_->coordinate_id = 5;
    }
    // A load of a(i) with the displacement; own coordinate id `id`.
    Lgs* load(std::int32_t displacement, int id, il::Record* base = nullptr, il::Record* index = nullptr) {
        Lgs* l = il::make_lgs(il::kind::kBxd, il::type::kI4, displacement, base ? base : base_, 0,
                              index ? index : index_, nullptr, nullptr, nullptr, nullptr);
        l->field16 = static_cast<std::uint16_t>(static_cast<std::int16_t>(id));
        gen(body_, kLoad, {il::new_std(il::type::kI4), l});
        return l;
    }
    Scr *root_ = nullptr, *loop_ = nullptr;
    Oud* body_ = nullptr;
    il::Var *base_ = nullptr, *index_ = nullptr;
};

TEST_F(DdpIdTest, GroupsComeFromTheDisplacements) {
    struct Case {
        std::int32_t displacement;
        int group;
    } cases[] = {{256, 2}, {1, 3}, {-4, 252}, {-1, 255}, {257, 3}, {8, 8}};
    std::vector<Lgs*> refs;
    int id = 10;
    for (const Case& c : cases) refs.push_back(load(c.displacement, id++));
    ddp_id_pass();
    for (std::size_t i = 0; i < refs.size(); ++i)
        EXPECT_EQ(lgs_group_byte(refs[i]), cases[i].group) << cases[i].displacement;
}

TEST_F(DdpIdTest, ReferencesOfOneVaryingIdShareTheFirstGroup) {
    Lgs* a = load(8, 7);
    Lgs* b = load(16, 7);
    ddp_id_pass();
    EXPECT_EQ(lgs_group_byte(a), 8);
    EXPECT_EQ(lgs_group_byte(b), 8);
}

TEST_F(DdpIdTest, UntrackedAndTypeBasedReferencesGetNoGroup) {
    il::Var* untracked = var("u");
    untracked->coordinate_id = -1;
    Lgs* by_base_id = load(4, 0, untracked);  // own id 0: the base's id -1
    Lgs* on_type = load(4, 9, il::type_descriptor(il::type::kI4));
    Lgs* tracked = load(4, 11);
    ddp_id_pass();
    EXPECT_EQ(lgs_coordinate_id(by_base_id), -1);
    EXPECT_EQ(lgs_group_byte(by_base_id), 0);
    EXPECT_EQ(lgs_group_byte(on_type), 0);
    EXPECT_EQ(lgs_group_byte(tracked), 4);
}

TEST_F(DdpIdTest, RegionsWhoseReferencesHaveGroupsAreSkipped) {
    Lgs* a = load(256, 7);
    lgs_group_byte(a) = 9;
    ddp_id_pass();
    EXPECT_EQ(lgs_group_byte(a), 9);
    // One reference without a group: the region's groups are made again.
    Lgs* b = load(1, 8);
    ddp_id_pass();
    EXPECT_EQ(lgs_group_byte(a), 2);
    EXPECT_EQ(lgs_group_byte(b), 3);
}

TEST_F(DdpIdTest, ANewNestRaisesTheGroupsByOne) {
    // A second unit whose loop is collected after this one's.
    il::Pud other{};
    other.kind = il::kind::kPud;
    other.option_block = &options_;
    unit_.link = &other;
    Scr* root2 = il::new_scr();
    Scr* loop2 = il::new_scr();
    loop2->parent = root2;
    loop2->level = 1;
    root2->first_child = loop2;
    other.region_root = root2;
    Oud* body2 = block(&other);
    loop2->first_member = body2;
    Lgs* first = load(8, 7);
    Lgs* l255 = il::make_lgs(il::kind::kBxd, il::type::kI4, 255, base_, 0, index_, nullptr, nullptr, nullptr, nullptr);
    l255->field16 = 12;
    Lgs* l8 = il::make_lgs(il::kind::kBxd, il::type::kI4, 8, base_, 0, index_, nullptr, nullptr, nullptr, nullptr);
    l8->field16 = 13;
    gen(body2, kLoad, {il::new_std(il::type::kI4), l255});
    gen(body2, kLoad, {il::new_std(il::type::kI4), l8});
    ddp_id_pass();
    unit_.link = nullptr;
    EXPECT_EQ(lgs_group_byte(first), 8);
    EXPECT_EQ(lgs_group_byte(l8), 9);
    EXPECT_EQ(lgs_group_byte(l255), 0);  // 255 + 1
}

TEST_F(DdpIdTest, APassThatChangedNothingIsRepeatedOnlyWhenItsInputsChange) {
    Lgs* a = load(8, 7);
    load(4, 9, il::type_descriptor(il::type::kI4));  // never grouped: the region is collected each pass
    ddp_id_units_begin();
    ddp_id_pass();
    ddp_id_pass();  // the same groups again: remembered
    EXPECT_EQ(lgs_group_byte(a), 8);
    lgs_group_byte(a) = 77;  // unseen by the memo: the unit is not collected again
    ddp_id_pass();
    EXPECT_EQ(lgs_group_byte(a), 77);
    // Each input the pass reads outside the unit's operations is looked at.
    struct Change {
        const char* what;
        void (*apply)(il::Var*);
        void (*undo)(il::Var*);
        int group;
    } changes[] = {
        {"address taken", [](il::Var* v) { v->flags |= il::var_flag::kA; },
         [](il::Var* v) { v->flags &= ~il::var_flag::kA; }, 0},
        {"exposed", [](il::Var* v) { v->flags |= il::var_flag::kT; },
         [](il::Var* v) { v->flags &= ~il::var_flag::kT; }, 0},
        {"id", [](il::Var* v) { v->coordinate_id = 6; }, [](il::Var* v) { v->coordinate_id = 4; }, 8},
    };
    for (const Change& c : changes) {
        lgs_group_byte(a) = 77;
        c.apply(base_);
        ddp_id_pass();
        EXPECT_EQ(lgs_group_byte(a), c.group) << c.what;
        c.undo(base_);
        ddp_id_pass();
        EXPECT_EQ(lgs_group_byte(a), 8) << c.what;
    }
    lgs_group_byte(a) = 77;
    ++coordinate_id_epoch();
    ddp_id_pass();
    EXPECT_EQ(lgs_group_byte(a), 8);
    // A unit named changed is collected again.
    Lgs* b = load(1, 7);
    ddp_id_unit_changed(&unit_);
    ddp_id_pass();
    EXPECT_EQ(lgs_group_byte(b), 8);  // a's group: one varying id
    ddp_id_units_end();
    lgs_group_byte(a) = 77;
    ddp_id_pass();
    EXPECT_EQ(lgs_group_byte(a), 8);
}

TEST_F(DdpIdTest, AMemoMadeAgainManyTimesStillWatchesItsVariables) {
    Lgs* a = load(8, 7);
    load(4, 9, il::type_descriptor(il::type::kI4));
    ddp_id_units_begin();
    ddp_id_pass();
    // Each remade memo leaves its old watch entries behind until they are
    // swept out; the kept ones must be the memo's own.
    for (int k = 0; k < 1500; ++k) {
        ddp_id_unit_changed(&unit_);
        ddp_id_pass();
    }
    lgs_group_byte(a) = 77;
    ddp_id_pass();
    EXPECT_EQ(lgs_group_byte(a), 77);
    base_->flags |= il::var_flag::kA;
    ddp_id_pass();
    EXPECT_EQ(lgs_group_byte(a), 0);
    ddp_id_units_end();
}

TEST_F(DdpIdTest, IndexDefinedTwiceInTheBlockDoesNotQualify) {
    // The second definition in the same statement or in a later one: the
    // count goes over the block's statement markers.
    for (bool later_statement : {false, true}) {
        if (later_statement) {  // a fresh loop body
            ddp_id_reset();
            body_ = block();
            loop_->first_member = body_;
        }
        Lgs* a = load(8, 7);
        gen(body_, 8, {index_, il::make_il_constant(il::type::kI4, 0, 1)});
        if (later_statement) gen(body_, il::op::kSid, {nullptr}, il::type::kNone);
        gen(body_, 8, {index_, il::make_il_constant(il::type::kI4, 0, 2)});
        ddp_id_pass();
        EXPECT_EQ(lgs_group_byte(a), 0) << later_statement;
    }
}

TEST_F(DdpIdTest, DumpsWithTheGroupBytes) {
    Lgs* a = load(256, 7);
    mpa_switches().mpa_general_dump_mask = 0x30;
    il::testing::ErrorCapture err;
    ddp_id_pass();
    std::string text = err.text();
    EXPECT_NE(text.find(": coordinate=7, next="), std::string::npos) << text;
    EXPECT_NE(text.find("LGS(id:7,fg:2) "), std::string::npos) << text;
    EXPECT_NE(text.find("\nOUD( "), std::string::npos) << text;
    EXPECT_EQ(lgs_group_byte(a), 2);
}

}  // namespace
}  // namespace rzq::opt
