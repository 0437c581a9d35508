#include "driver/backend_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "driver/compile_loop.h"
#include "driver/base/developer_options.h"
#include "driver/data/data_emitter.h"
#include "driver/data/static_data.h"
#include "driver/base/frame_test_util.h"
#include "front/const/records.h"
#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/unit_records.h"

namespace rzq::driver {
namespace {

using Calls = std::vector<std::string>;

std::function<void(const char*)> g_action;
std::vector<std::string>* g_calls = nullptr;
// Records each back-end call, then runs the test's action.
void observe_call(const char* routine) {
    if (g_calls) g_calls->emplace_back(routine);
    if (g_action) g_action(routine);
}

int page_count(const il::MemoryPool* pool) {
    int n = 0;
    for (const il::PoolPage* p = pool->first_page; p; p = p->next) ++n;
    return n;
}

// What went to standard output, with each number after a tab shown as "T".
std::string mask_times(const std::string& out) {
    std::string masked;
    for (std::size_t i = 0; i < out.size(); ++i) {
        masked += out[i];
        if (out[i] != '\t') continue;
        masked += 'T';
        while (i + 1 < out.size() &&
               (std::isdigit(static_cast<unsigned char>(out[i + 1])) || out[i + 1] == '.'))
            ++i;
    }
    return masked;
}

const Calls kUnitEnd = {"obj_end_unit", "ra_end_unit"};

Calls with_unit_end(Calls phases) {
    phases.insert(phases.end(), kUnitEnd.begin(), kUnitEnd.end());
    return phases;
}

class BackendDriver : public frame_test::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        OptionBlock& o = options();
        o.optimization_level = 0;
        o.managed_target = 0;
        o.sse2 = 0;
        o.debug_info_level = 0;
        o.whole_file_scan = 0;
        o.dump_word = 0;
        o.output_kind = 'A';
        context_.compile_order = 1;
        context_.current_unit = &unit_;
        backend_driver_state = {};
        check_state.request = 0;
        output_write_failed = false;
        g_calls = &calls_;
        backend_call_observer = observe_call;
        g_action = nullptr;
    }
    void TearDown() override {
        g_calls = nullptr;
        backend_call_observer = nullptr;
        g_action = nullptr;
        check_state.request = 0;
        check_state.header = 1;
        il::backend_env().error_stream = nullptr;
        FrameFixture::TearDown();
    }

    OptionBlock& options() { return *context_.current_options; }

    Calls run() {
        calls_.clear();
        run_backend_phases();
        return calls_;
    }

    UnitEntry unit_{};
    Calls calls_;
};

TEST_F(BackendDriver, PhaseSelectionFollowsTargetLevelAndSwitches) {
    struct Case {
        const char* name;
        std::uint8_t managed, level, sse2, debug, whole_file, scheduling_off;
        Calls phases;
    };
    const Case cases[] = {
        {"level 0", 0, 0, 0, 0, 0, 0,
         {"mpa_phase", "alo_phase", "alo2_phase", "IE_phase", "fra_phase", "ra_phase", "co_phase"}},
        {"level 0 sse2", 0, 0, 1, 0, 0, 0,
         {"mpa_phase", "alo_phase", "alo2_phase", "IE_phase", "sse2_phase", "fra_phase",
          "ra_phase", "co_phase"}},
        {"level 0 debug -Am", 0, 0, 0, 1, 1, 0,
         {"mpa_phase", "alo_phase", "alo2_phase", "IE_phase", "fra_phase", "ra_phase",
          "dwf1_phase", "co_phase", "dwf2_phase"}},
        {"level 0 debug unit by unit", 0, 0, 0, 1, 0, 0,
         {"mpa_phase", "alo_phase", "alo2_phase", "IE_phase", "fra_phase", "ra_phase",
          "co_phase", "dwf2_phase"}},
        {"level 2", 0, 2, 0, 0, 0, 0,
         {"mpa_phase", "alo_phase", "MPA2_phase", "alo2_phase", "IE_phase", "MPB_phase",
          "gs_phase", "fra_phase", "ra_phase", "co_phase"}},
        {"level 2 scheduling off", 0, 2, 0, 0, 0, 1,
         {"mpa_phase", "alo_phase", "MPA2_phase", "alo2_phase", "IE_phase", "MPB_phase",
          "fra_phase", "ra_phase", "co_phase"}},
        {"managed", 1, 0, 0, 0, 0, 0,
         {"mpa_phase", "alo_phase", "IE_phase", "sa_phase", "ilo_phase"}},
        {"managed level 2 sse2 debug -Am", 1, 2, 1, 1, 1, 0,
         {"mpa_phase", "alo_phase", "IE_phase", "sa_phase", "ilo_phase"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        OptionBlock& o = options();
        o.managed_target = k.managed;
        o.optimization_level = k.level;
        o.sse2 = k.sse2;
        o.debug_info_level = k.debug;
        o.whole_file_scan = k.whole_file;
        backend_driver_state = {};
        backend_driver_state.scheduling_off = k.scheduling_off;
        unit_.debug_begin = 0;
        EXPECT_EQ(run(), with_unit_end(k.phases));
    }
}

TEST_F(BackendDriver, DebugInformationBeginsWithTheFirstUnitOnly) {
    options().debug_info_level = 1;
    options().whole_file_scan = 1;
    Calls first = run();
    EXPECT_EQ(unit_.debug_begin, 1);
    EXPECT_NE(std::find(first.begin(), first.end(), "dwf1_phase"), first.end());

    UnitEntry second{};
    context_.current_unit = &second;
    Calls next = run();
    EXPECT_EQ(second.debug_begin, 0);
    EXPECT_EQ(std::find(next.begin(), next.end(), "dwf1_phase"), next.end());
    EXPECT_NE(std::find(next.begin(), next.end(), "dwf2_phase"), next.end());
}

TEST_F(BackendDriver, ChecksAndDumpsRunAtTheirCheckpoints) {
    struct Case {
        std::uint8_t request;
        std::uint32_t dump_word;
        Calls calls;
    };
    const Case cases[] = {
        {0x08, 0,
         {"mpa_phase", "alo_phase", "alo2_phase", "IE_phase", "check_il", "fra_phase", "ra_phase",
          "co_phase"}},
        {0x20, 0,
         {"mpa_phase", "alo_phase", "alo2_phase", "IE_phase", "fra_phase", "check_il", "ra_phase",
          "check_il", "co_phase"}},
        {0x01 | 0x02, 0,
         {"check_il", "mpa_phase", "check_il", "alo_phase", "alo2_phase", "IE_phase", "fra_phase",
          "ra_phase", "co_phase"}},
        {0, 0x80000000u | 0x08000000u,
         {"dump_after_phase", "mpa_phase", "alo_phase", "alo2_phase", "IE_phase",
          "dump_after_phase", "fra_phase", "ra_phase", "co_phase"}},
        {0, 0x01000000u,
         {"mpa_phase", "alo_phase", "alo2_phase", "IE_phase", "fra_phase", "ra_phase", "co_phase",
          "dump_after_phase"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.request);
        SCOPED_TRACE(k.dump_word);
        check_state.request = k.request;
        options().dump_word = k.dump_word;
        EXPECT_EQ(run(), with_unit_end(k.calls));
    }
}

TEST_F(BackendDriver, TimingLinesNameEachPhase) {
    context_.timing = 1;
    context_.unit_time = 0;
    g_action = [](const char* routine) {
        if (std::string(routine) != "mpa_phase") return;
        std::clock_t start = std::clock();
        while (std::clock() == start) {
        }
    };
    ::testing::internal::CaptureStdout();
    run();
    std::string out = mask_times(::testing::internal::GetCapturedStdout());
    EXPECT_EQ(out,
              "  MPA  time:\tT\n  ALO  time:\tT\n  ALO2 time:\tT\n  IE   time:\tT\n"
              "  FRA  time:\tT\n  RA   time:\tT\n  CO   time:\tT\n");
    EXPECT_GT(context_.unit_time, 0);
}

TEST_F(BackendDriver, StatisticsPrecedeUnnamedTimeLines) {
    std::FILE* stats = std::tmpfile();
    ASSERT_NE(stats, nullptr);
    il::backend_env().error_stream = stats;
    context_.timing = 1;
    context_.statistics = 1;
    options().managed_target = 1;
    ::testing::internal::CaptureStdout();
    run();
    std::string out = mask_times(::testing::internal::GetCapturedStdout());
    EXPECT_EQ(out,
              "MPA  statistics start\ntime:\tT\nALO  statistics start\ntime:\tT\n"
              "IE   statistics start\ntime:\tT\nSA   statistics start\ntime:\tT\n"
              "ILO  statistics start\ntime:\tT\n");
    EXPECT_GT(std::ftell(stats), 0);  // the pool statistics
    il::backend_env().error_stream = nullptr;
    std::fclose(stats);
}

TEST_F(BackendDriver, NoTimingNoOutput) {
    ::testing::internal::CaptureStdout();
    run();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(context_.unit_time, 0);
}

TEST_F(BackendDriver, InternalErrorNamesTheRunningPhase) {
    struct Case {
        const char* routine;
        std::uint32_t code;
        const char* expected;
    };
    static const Case cases[] = {
        {"IE_phase", 0x84001a, "^IE  \n: failed for compiler internal error: 0x84\\(26\\) in ie\n"},
        {"ra_phase", 0x810005, "^RA  \n: failed for compiler internal error: 0x81\\(5\\) in ra\n"},
        {"check_il", 0xf1000a, "^FFE\n: failed for compiler internal error: 0xf1\\(10\\) in unknown\n"},
    };
    static const Case* current = nullptr;
    check_state.request = 0x01;
    // The checker's own "phase" line would come first.
    check_state.header = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.routine);
        current = &k;
        g_action = [](const char* routine) {
            if (std::string(routine) == current->routine) il::report_internal_error(current->code);
        };
        EXPECT_DEATH(run(), k.expected);
    }
}

TEST_F(BackendDriver, EnvironmentFollowsTheRunningPhase) {
    struct Seen {
        std::string routine, phase_name, context_name;
        std::uint32_t module_id;
        bool unit;
    };
    static std::vector<Seen> seen;
    static CompilerContext* c = nullptr;
    seen.clear();
    c = &context_;
    g_action = [](const char* routine) {
        il::BackendEnvironment& env = il::backend_env();
        seen.push_back({routine, env.phase_name, c->phase_name, env.module_id,
                        env.compile_unit != nullptr});
    };
    options().managed_target = 1;
    run();
    ASSERT_GE(seen.size(), 5u);
    const char* names[] = {"MPA ", "ALO ", "IE  ", "SA  ", "ILO "};
    std::uint32_t ids[] = {0x42, 0x82, 0x84, 0x91, 0x8a};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(seen[i].routine);
        EXPECT_EQ(seen[i].phase_name, names[i]);
        EXPECT_EQ(seen[i].context_name, names[i]);
        EXPECT_EQ(seen[i].module_id, ids[i]);
        EXPECT_TRUE(seen[i].unit);
    }
}

TEST_F(BackendDriver, TheContextsCompileUnitGoesToTheBackEnd) {
    static il::Cud cud{};
    context_.compile_unit = &cud;
    run();
    EXPECT_EQ(il::backend_env().compile_unit, &cud);
    context_.compile_unit = nullptr;
    run();
    EXPECT_NE(il::backend_env().compile_unit, &cud);
    EXPECT_NE(il::backend_env().compile_unit, nullptr);
}

TEST_F(BackendDriver, PhasePoolsEmptyAfterEachPhaseUnitPoolsAfterTheUnit) {
    // Pages of the temp and perm pools after MPA's allocations and in ALO.
    static int temp_pages[2], perm_pages[2];
    g_action = [](const char* routine) {
        std::string r = routine;
        if (r == "mpa_phase") {
            for (int i = 0; i < 3; ++i) {
                il::alloc_temp_zeroed(30000);
                il::alloc_perm(120000);
            }
            temp_pages[0] = page_count(il::il_pools().temp);
            perm_pages[0] = page_count(il::il_pools().perm);
        } else if (r == "alo_phase") {
            temp_pages[1] = page_count(il::il_pools().temp);
            perm_pages[1] = page_count(il::il_pools().perm);
        }
    };
    run();
    EXPECT_GT(temp_pages[0], 1);
    EXPECT_EQ(temp_pages[1], 1);
    EXPECT_GT(perm_pages[0], 1);
    EXPECT_EQ(perm_pages[1], perm_pages[0]);
    EXPECT_EQ(page_count(il::il_pools().perm), 1);
    EXPECT_EQ(page_count(il::il_pools().temp), 1);
}

TEST_F(BackendDriver, StaticDataModeCountersAndWorkAreaAcrossTheRun) {
    static std::vector<int> modes;
    static MpaWorkArea other;
    modes.clear();
    context_.static_data_mode = 1;
    backend_driver_state.variable_counter = 41;
    backend_driver_state.block_counter = 7;
    MpaWorkArea* before = mpa_work_area;
    g_action = [](const char* routine) {
        std::string r = routine;
        if (r == "alo_phase" || r == "alo2_phase") modes.push_back(backend_driver_state.static_data_mode);
        if (r == "mpa_phase") {
            il::BackendEnvironment& env = il::backend_env();
            EXPECT_EQ(env.variable_counter, 41u);
            EXPECT_EQ(env.block_counter, 7u);
            ++env.variable_counter;
            ++env.block_counter;
            mpa_work_area = &other;
        }
    };
    run();
    EXPECT_EQ(modes, (std::vector<int>{1, 3}));
    EXPECT_EQ(backend_driver_state.variable_counter, 42u);
    EXPECT_EQ(backend_driver_state.block_counter, 8u);
    EXPECT_EQ(mpa_work_area, before);
    EXPECT_EQ(context_.static_data_mode, 1);
}

TEST_F(BackendDriver, FullDeviceSetsTheOutputWriteFailure) {
    std::FILE* full = std::fopen("/dev/full", "w");
    if (!full) GTEST_SKIP() << "no /dev/full";
    std::fputs("x", full);
    context_.output_stream = full;
    run();
    EXPECT_TRUE(output_write_failed);
    context_.output_stream = nullptr;
    std::fclose(full);
    output_write_failed = false;
}

TEST_F(BackendDriver, AlignmentSwitchReadsTheOptionBlock) {
    wire_backend_environment();
    auto query = il::backend_env().alignment_switch;
    ASSERT_NE(query, nullptr);
    options().alignc = 1;
    EXPECT_TRUE(query());
    options().alignc = 0;
    EXPECT_FALSE(query());
}

}  // namespace
}  // namespace rzq::driver


namespace rzq::driver {
namespace {

class FailedUnitTest : public frame_test::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        if (!il::il_pools().perm) il::create_il_pools();
        out_ = std::tmpfile();
        ASSERT_NE(out_, nullptr);
        emitter_state() = EmitterState{};
        emitter_state().code_output = out_;
    }
    void TearDown() override {
        backend_call_observer = nullptr;
        set_current_layout_state(nullptr);
        emitter_state() = EmitterState{};
        il::backend_env().compile_unit = nullptr;
        il::release_unit_pools();
        std::fclose(out_);
        FrameFixture::TearDown();
    }
    std::FILE* out_ = nullptr;
};

TEST_F(FailedUnitTest, RunsAloThenAlo2InCheckingModeAndWritesNothing) {
    il::Cud cud{};
    il::Pud unit{};
    unit.kind = il::kind::kPud;
    unit.unit_kind = 1;
    cud.first_unit = &unit;
    context_.compile_unit = &cud;
    context_.static_data_mode = 1;
    static std::vector<std::string> calls;
    calls.clear();
    backend_call_observer = [](const char* routine) { calls.emplace_back(routine); };
    layout_failed_unit_data();
    EXPECT_EQ(calls, (std::vector<std::string>{"alo_phase", "alo2_phase"}));
    // ALO's own state, laid out for the unit, is what ALO2 checked.
    StorageLayoutState* state = current_layout_state();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->compile_unit, &cud);
    EXPECT_EQ(state->static_data_size, 0);
    EXPECT_EQ(state->mode, 1);
    EXPECT_EQ(il::backend_env().compile_unit, &cud);
    std::fflush(out_);
    EXPECT_EQ(std::ftell(out_), 0);
}

}  // namespace
}  // namespace rzq::driver
