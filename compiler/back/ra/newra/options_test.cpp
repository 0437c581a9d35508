#include "back/ra/newra/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace rzq::back::ra::newra {
namespace {

class NewRaOptions : public ::testing::Test {
protected:
    void SetUp() override { reset_newra_options(); }
    void TearDown() override { reset_newra_options(); }
};

TEST_F(NewRaOptions, RahLettersToggleCountAndEndAtZ) {
    const struct {
        const char* text;
        int RahSwitches::*field;
        int expected;
    } cases[] = {
        {"r", &RahSwitches::pooled, 0},
        {"rr", &RahSwitches::pooled, 1},
        {"5", &RahSwitches::rotate_colours, 0},
        {"3", &RahSwitches::narrowing_keeps_form, 1},
        {"y", &RahSwitches::replace_memory, 1},
        {"sssssss", &RahSwitches::spill_strategy, 7},
        {"SS", &RahSwitches::spill_dumps, 2},
        {"pp", &RahSwitches::progress, 2},
        {"Mq?#M", &RahSwitches::memory_dumps, 2},  // unknown characters ignored
        {"zr100", &RahSwitches::scratch_offset, 100},
        {"zr0", &RahSwitches::scratch_offset, 256},  // 0 keeps the value
        {"zR5", &RahSwitches::rename_limit, 5},
        {"zR0", &RahSwitches::rename_limit, 1},
        {"zrs", &RahSwitches::spill_strategy, 0},   // z ends the word
        {"zs", &RahSwitches::spill_strategy, 0},
        {"s zr9s", &RahSwitches::spill_strategy, 1},
    };
    for (const auto& c : cases) {
        reset_newra_options();
        rah_parse_options(c.text);
        EXPECT_EQ(rah_switches().*c.field, c.expected) << c.text;
    }
}

TEST_F(NewRaOptions, RanCountsAndByteGlobals) {
    const struct {
        const char* text;
        int no_byte, local, global;
    } cases[] = {
        {"p", 1, 128, 128},       {"pp", 0, 128, 128}, {"r128:4", 0, 128, 4},
        {"r0:4", 0, 128, 128},    {"r32", 0, 32, 128}, {"r16:2p", 1, 16, 2},
        {"x", 0, 128, 128},
    };
    for (const auto& c : cases) {
        reset_newra_options();
        ran_parse_options(c.text);
        EXPECT_EQ(ran_switches().no_byte_globals, c.no_byte) << c.text;
        EXPECT_EQ(ran_switches().local_count, c.local) << c.text;
        EXPECT_EQ(ran_switches().global_count, c.global) << c.text;
    }
}

TEST_F(NewRaOptions, TraceGoesToTheDebugFileOnceDIsGiven) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("newra_trace_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path old = fs::current_path();
    fs::current_path(dir);
    EXPECT_EQ(rah_trace_stream(), stdout);
    rah_parse_options("d");
    EXPECT_EQ(rah_switches().trace_level, 1);
    EXPECT_NE(rah_trace_stream(), stdout);
    rah_trace("## input for %s\n", "MAIN__");
    rah_close_trace();
    EXPECT_EQ(rah_trace_stream(), stdout);
    std::ifstream in(dir / "rah.debug.out");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "## input for MAIN__\n");
    fs::current_path(old);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace rzq::back::ra::newra
