#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "il/memory_pool.h"
#include "par/par_test_support.h"
#include "par/prl_switches.h"
#include "vector/vk_state.h"
#include "vector/vp/vp_driver.h"

namespace rzq::vector {
namespace {

std::vector<std::string>* g_calls = nullptr;
std::vector<il::Pud*>* g_vct_units = nullptr;
std::vector<int>* g_state_seen = nullptr;
il::PageFree g_original_free[5] = {};

template <int I>
void recording_free(void* page) {
    const std::string name = "release " + std::to_string(I);
    if (g_calls && (g_calls->empty() || g_calls->back() != name)) g_calls->push_back(name);
    g_original_free[I](page);
}
constexpr il::PageFree kRecordingFree[5] = {recording_free<0>, recording_free<1>,
                                            recording_free<2>, recording_free<3>,
                                            recording_free<4>};

class VpDriverTest : public par::testing::ParallelizerTest {
protected:
    void SetUp() override {
        ParallelizerTest::SetUp();
        par::PRL_parallel_mode = 1;  // as the parallelizer leaves it
        for (int i = 0; i < 5; ++i) {
            il::release_vector_pool(i);
            g_original_free[i] = il::il_pools().vector[i]->page_free;
        }
        g_vct_units = &vct_units_;
        vp_placeholder_action = [](const char* routine) {
            if (std::string(routine) == "vp_vct" && g_vct_units)
                g_vct_units->push_back(vp_current_pud);
        };
    }
    void TearDown() override {
        stop_recording_pools();
        g_vct_units = nullptr;
        ParallelizerTest::TearDown();
    }
    void record_pools() {
        g_calls = &calls_;
        for (int i = 0; i < 5; ++i) il::il_pools().vector[i]->page_free = kRecordingFree[i];
    }
    void stop_recording_pools() {
        for (int i = 0; i < 5; ++i)
            if (g_original_free[i]) il::il_pools().vector[i]->page_free = g_original_free[i];
        g_calls = nullptr;
    }
    il::Pud* unit_with_loop(il::Pud* parent = nullptr, int level = 2) {
        il::Pud* u = add_unit(parent, level);
        il::Scr* loop = add_region(root(u));
        loop->vk_link = loop;
        add_block(u, loop);
        return u;
    }
    void switches(bool sse2, bool packed) {
        options_.sse2 = sse2;
        options_.packed = packed;
    }

    std::vector<il::Pud*> vct_units_;
    std::vector<int> state_seen_;
};

TEST_F(VpDriverTest, NothingWithoutSse2AndPacked) {
    il::Pud* u = unit_with_loop();
    record_pools();
    vp_run_phases();
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(probe_.idle());
    EXPECT_NE(root(u)->first_child->vk_link, nullptr);
    EXPECT_EQ(opt::mp_phase_words().cid_reserve_factor, 16);
    EXPECT_EQ(par::PRL_parallel_mode, 1u);
}

TEST_F(VpDriverTest, VpOffCodeStopsEverything) {
    unit_with_loop();
    switches(true, true);
    par::PRL_parse_options("Uc21");
    vp_run_phases();
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(probe_.idle());
}

TEST_F(VpDriverTest, OneSwitchAnalysesUnitsAndConvertsWithoutUnitPhases) {
    for (bool sse2 : {true, false}) {
        calls_.clear();
        units_.clear();
        cud_.first_unit = nullptr;
        probe_.start(&cud_);
        il::Pud* u = unit_with_loop();
        switches(sse2, !sse2);
        record_pools();
        vp_run_phases();
        stop_recording_pools();
        // The whole-program collection comes last (its own steps).
        const std::vector<std::string> expected = {
            "PRL_refresh_unit_flow", "P4_conv_mask",
            "P4_conv_scalar",        "P4_conv_vector",
            "release 0",             "MP_mark_reg_candidates_dataflow",
            "MP_build_storage_areas"};
        EXPECT_EQ(calls_, expected) << sse2;
        EXPECT_TRUE(probe_.analysed(u->first_block)) << sse2;
        EXPECT_TRUE(probe_.touched(u)) << sse2;
        EXPECT_EQ(root(u)->first_child->vk_link, nullptr);
        EXPECT_EQ(opt::mp_phase_words().cid_reserve_factor, 48);
        EXPECT_EQ(opt::mp_phase_words().collect_all_lgs_operands, 0);
        EXPECT_EQ(opt::mp_phase_words().no_eval_rewrite, 0);
        EXPECT_EQ(par::PRL_parallel_mode, 0u);
    }
}

TEST_F(VpDriverTest, BothSwitchesRunTheUnitPhasesWithPoolReleases) {
    il::Pud* u = unit_with_loop();
    switches(true, true);
    record_pools();
    g_state_seen = &state_seen_;
    // Whose state the optimizer holds at each phase: 1 the unit's, -1 none.
    vp_placeholder_action = [](const char*) {
        const il::Record* owner = opt::current().owner;
        g_state_seen->push_back(owner == vp_current_pud ? 1 : owner ? 0 : -1);
    };
    vp_run_phases();
    g_state_seen = nullptr;
    const std::vector<std::string> expected = {
        "PRL_refresh_unit_flow",
        "vp_vct", "release 1", "release 2", "release 3", "release 4",
        "vp_cv1", "release 1", "release 2", "release 3", "release 4",
        // VREG
        "release 1", "release 2", "release 3", "release 4",
        "vp_cv3", "release 1", "release 2", "release 3", "release 4",
        "P4_conv_mask", "P4_conv_scalar", "P4_conv_vector", "release 0",
        "MP_mark_reg_candidates_dataflow", "MP_build_storage_areas"};
    EXPECT_EQ(calls_, expected);
    // The unit phases run on the restored, analysed unit, which is saved
    // before the conversions.
    EXPECT_EQ(state_seen_, (std::vector<int>{1, 1, 1, -1, -1, -1}));
    EXPECT_TRUE(probe_.analysed(u->first_block));
    EXPECT_TRUE(probe_.saved_last());
}

TEST_F(VpDriverTest, EligibleUnitsChildrenFirst) {
    il::Pud* parent = unit_with_loop();
    il::Pud* child = unit_with_loop(parent);
    unit_with_loop(nullptr, 0);
    add_unit();  // no blocks
    il::Pud* outlined = unit_with_loop();
    outlined->prl_marks = il::pud_prl::kOutlined;
    il::Pud* region_unit = unit_with_loop();
    region_unit->prl_marks = il::pud_prl::kOutlined | il::pud_prl::kParallelRegion;
    il::Pud* not_optimized = unit_with_loop();
    not_optimized->flag_byte = il::pud_byte::kNotOptimized;
    switches(true, true);
    vp_run_phases();
    EXPECT_EQ(vct_units_, (std::vector<il::Pud*>{child, parent, region_unit}));
    EXPECT_FALSE(called("vp_vopt"));
}

TEST_F(VpDriverTest, VoptOnlyForUnitsThatCv1Marked) {
    unit_with_loop();
    switches(true, true);
    vp_placeholder_action = [](const char* routine) {
        if (std::string(routine) == "vp_cv1") vp_current_pud->prl_marks |= il::pud_prl::kVectorCode;
    };
    vector::vp_dump_bits = 0x0041;  // "voptgen"
    ::testing::internal::CaptureStdout();
    vp_run_phases();
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(count("vp_vopt"), 1);
    EXPECT_NE(out.find("********** VOPT PHASE OUTPUT **********\n"), std::string::npos);
}

TEST_F(VpDriverTest, NewListOperandsRefreshTheVectorRegions) {
    unit_with_loop();
    switches(true, true);
    vp_placeholder_action = [](const char* routine) {
        if (std::string(routine) == "vp_vct") vp_new_list_operands = 3;
    };
    vp_run_phases();
    auto at = [&](const char* name) {
        return std::find(calls_.begin(), calls_.end(), name) - calls_.begin();
    };
    EXPECT_LT(at("vp_cv1"), at("PRL_refresh_vector_regions"));
    EXPECT_EQ(at("PRL_refresh_vector_regions") + 1, at("MPV_allocate_dvt"));
    EXPECT_EQ(at("MPV_allocate_dvt") + 1, at("vp_rebuild_vector_flow"));
    EXPECT_LT(at("vp_rebuild_vector_flow"), at("vp_cv3"));
    EXPECT_EQ(vp_new_list_operands, 0u);
}

TEST_F(VpDriverTest, DumpPointsPrintTheirHeadersOnly) {
    unit_with_loop();
    unit_with_loop();
    switches(true, true);
    par::PRL_parse_options("uvpsgen");
    ::testing::internal::CaptureStdout();
    vp_run_phases();
    std::string out = ::testing::internal::GetCapturedStdout();
    const std::string header = "********** VP PHASE INPUT **********\n";
    std::size_t first = out.find(header);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(out.find(header, first + 1), std::string::npos);  // once per unit
    EXPECT_EQ(out.find("VCT PHASE OUTPUT"), std::string::npos);
    EXPECT_GT(out.size(), 2 * header.size());  // the unit's code follows
}

TEST_F(VpDriverTest, ConversionDumpsComeOnceForTheLastUnit) {
    unit_with_loop();
    unit_with_loop();
    switches(true, false);
    par::PRL_parse_options("up4sgen");
    ::testing::internal::CaptureStdout();
    vp_run_phases();
    std::string out = ::testing::internal::GetCapturedStdout();
    const std::string header = "********** P4_conv_scalar OUTPUT **********\n";
    std::size_t first = out.find(header);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(out.find(header, first + 1), std::string::npos);
    EXPECT_EQ(out.find("P4_conv_mask OUTPUT"), std::string::npos);
}

TEST_F(VpDriverTest, UnknownDumpPointPrintsNothing) {
    vp_dump_bits = 0xffffffffu;
    ::testing::internal::CaptureStdout();
    vp_dump_phase(0);
    vp_dump_phase(11);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace rzq::vector
