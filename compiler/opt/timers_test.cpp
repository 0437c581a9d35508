#include "opt/timers.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "il/il_dump.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::testing::ErrorCapture;
using testing::OptTest;

class TimerTest : public OptTest {};

TEST_F(TimerTest, TimersPrintOnlyUnderTheTimingSwitch) {
    ErrorCapture capture;
    MP_timer_start("control flow");
    MP_timer_stop();
    EXPECT_EQ(capture.text(), "");
    EXPECT_EQ(timer_depth(), 0);
}

TEST_F(TimerTest, NestedTimersEndInnermostFirst) {
    MPA_parse_options("T");
    ErrorCapture capture;
    MP_timer_start("control flow");
    MP_timer_start("dataflow ana start");
    EXPECT_EQ(timer_depth(), 2);
    MP_timer_stop();
    MP_timer_stop();
    std::string text = capture.text();
    EXPECT_EQ(text.rfind("MP:start control flow \nMP:start dataflow ana start \nMP:end   dataflow ana start ", 0), 0u)
        << text;
    // The elapsed time in seconds, as a fixed-point number (its value is
    // whatever the machine took).
    EXPECT_TRUE(std::regex_search(text, std::regex("MP:end   control flow [0-9]+\\.[0-9]{6}\n$")))
        << text;
    EXPECT_EQ(timer_depth(), 0);
}

TEST_F(TimerTest, TheFiftiethNestedTimerOverflows) {
    MPA_parse_options("T");
    EXPECT_DEATH(
        {
            for (int i = 0; i < kTimerDepth; ++i) MP_timer_start("t");
        },
        " MP:timer routine stack over flow \n.*0x42\\(598\\)");
}

TEST_F(TimerTest, SysdbgDumpsNameTheMask) {
    std::FILE* f = std::tmpfile();
    std::FILE* old = il::set_dump_stream(f);
    MPA_parse_options("Z80000002");
    block();
    MP_sysdbg_dump_pud(&unit_, "Control Flow 1");
    il::set_dump_stream(old);
    std::string text = il::testing::stream_text(f);
    std::fclose(f);
    EXPECT_EQ(text.rfind("MP SYSDBG: Control Flow 1 (sysdbg option:-zmpb=z80000002)\n", 0), 0u) << text;
}

TEST_F(TimerTest, RecursiveOptimizeWithoutIterationsDoesNothing) {
    MP_recursive_optimize();
    EXPECT_TRUE(calls_.empty());
    MPA_parse_options("s0Si");
    ErrorCapture capture;
    MP_recursive_optimize();
    EXPECT_NE(capture.text().find("*****"), std::string::npos);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(TimerTest, RecursiveOptimizeStopsWhenNothingChanges) {
    il::Var* x = var("x");
    gen(block(), 9, {var("y"), x, il::make_il_constant(il::type::kI4, 0, 1)});
    MP_build_flow_graph();
    MP_compute_dominators();
    MP_make_scrs();
    MPA_parse_options("Si");
    mpa_switches().mpa_recursive_opt = 3;
    mpa_switches().recursive_optimize_sweep = 1;
    ErrorCapture capture;
    MP_recursive_optimize();
    std::string text = capture.text();
    EXPECT_EQ(calls_, (std::vector<std::string>{"MP_Sweep_DeadCode", "MP_sweep_dead_gens", "MP_cmcc"}));
    EXPECT_NE(text.find("* 繰り返し回数の上限は 3 回です.\n"), std::string::npos);
    // Pseudo entry block and one block; one edge and the block's three gens.
    EXPECT_NE(text.find("     IS    1       1     \n     OUD   2       2     \n     LGH   3       3     \n"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace rzq::opt
