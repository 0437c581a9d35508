// The frame's tests run with the hooks the compiler sets at start-up.
#include <gtest/gtest.h>

#include "driver/base/diagnostics.h"
#include "driver/compile_loop.h"

namespace rzq::driver {
namespace {

const bool hooks_installed = (install_frame_hooks(), true);

TEST(FrameHooks, TheFatalStopsListThroughTheFrame) {
    ASSERT_TRUE(hooks_installed);
    EXPECT_NE(diagnostic_hooks.list_unit, nullptr);
    EXPECT_NE(diagnostic_hooks.finish_message_groups, nullptr);
    EXPECT_NE(diagnostic_hooks.print_phase_banner, nullptr);
    EXPECT_NE(diagnostic_hooks.print_internal_error_notice, nullptr);
    EXPECT_NE(diagnostic_hooks.delete_failed_module_files, nullptr);
    EXPECT_EQ(diagnostic_hooks.describe_subprogram, nullptr);
}

}  // namespace
}  // namespace rzq::driver
