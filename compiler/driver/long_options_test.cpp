#include "driver/long_options.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/command_line.h"
#include "driver/command_line_test_util.h"
#include "driver/option_block.h"

namespace rzq::driver {
namespace {

class LongOptionsTest : public testing_support::ContextFixture {};

// No option word is accepted yet: the replay reports each letter once, in
// command-line order, and leaves the block at its defaults.
TEST_F(LongOptionsTest, ReplayReportsWordsNotAcceptedInOrder) {
    char** argv = make_argv({"-O0", "/Kfast", "-I", "inc", "-Mmods", "-znosignal", "-N", "save,pause"});
    ::testing::internal::CaptureStdout();
    parse_command_line(argc(), argv);
    init_option_template();
    build_file_option_block(nullptr);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, message_line("0001", "-O") + message_line("0001", "/K") +
                       message_line("0001", "-N") + message_line("0001", "-N"));
    EXPECT_EQ(context_.current_options->optimization_level, 3);
    EXPECT_EQ(context_.current_options->save, 0);
}

}  // namespace
}  // namespace rzq::driver
