// The internal-error stop with the frame's hooks: the notice follows the
// message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "driver/base/diagnostics.h"
#include "driver/base/frame_test_util.h"
#include "driver/base/unit_entry.h"
#include "driver/compile_loop.h"

namespace rzq::driver {
namespace {

class FatalStops : public frame_test::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        install_frame_hooks();
        std::memcpy(context_.phase_name, "FE1 ", 5);
        context_.current_options->long_message_texts = 0;
        context_.source_name = "t.f90";
        unit_.name = "P";
        unit_.name_length = 1;
        context_.current_unit = &unit_;
        context_.unit_list = &unit_;
    }

    UnitEntry unit_{};
};

TEST_F(FatalStops, InternalErrorNamesPhaseAndDetail) {
    struct {
        const char* phase;
        long detail;
        const char* expect;
    } cases[] = {
        {"FE1 ", 999, "code=999, current substep name=FE1\\."},
        {"IE  ", 0x84001a, "code=84001a, current substep name=IE\\."},
    };
    for (auto& c : cases) {
        std::memcpy(context_.phase_name, c.phase, 5);
        EXPECT_EXIT(
            {
                context_.message_stream = stderr;
                ::dup2(2, 1);
                report_fatal_error(101, c.detail);
            },
            ::testing::ExitedWithCode(1),
            std::string("^Fortran diagnostic messages: program name\\(P\\)\n  rzq0101i-u  "
                        "Internal compiler error\\. Detailed ") +
                c.expect + "\n\nInternal compiler error\\.\nPlease forward the code to:\n");
    }
}

}  // namespace
}  // namespace rzq::driver
