// The fatal stops of the diagnostics with the frame's hooks: the LIST phase
// (which prints and counts the unit's messages) and the internal-error
// notice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "driver/base/diagnostics.h"
#include "driver/base/diagnostics_fixture.h"
#include "driver/compile_loop.h"

namespace rzq::driver {
namespace {

class FatalStops : public frame_test::Diagnostics {
protected:
    void SetUp() override {
        Diagnostics::SetUp();
        install_frame_hooks();
    }
};

TEST_F(FatalStops, ErrorLimitStopsAfterTheLastAllowedSerious) {
    context_.current_options->error_limit = 3;
    EXPECT_EXIT(
        {
            context_.message_stream = stderr;
            queue(1431, 1, 0, "t.f90", "a");
            queue(1431, 2, 0, "t.f90", "b");
            queue(1048, 3, 0, "t.f90");
            std::fprintf(stderr, "<two>\n");
            queue(1431, 4, 0, "t.f90", "c");
            std::fprintf(stderr, "<not reached>\n");
        },
        ::testing::ExitedWithCode(1),
        "<two>\nFortran error message:\n"
        "(  rzq1[0-9]+i-[sw]  \"t.f90\", line [0-9]: [^\n]*\n){4}"
        "  rzq0102i-u  \"t.f90\", line 4: The number of serious errors has reached the limit[^\n]*\n"
        "Encountered 4 errors, 1 warning, 0 informations in file t.f90.\n$");
}

TEST_F(FatalStops, FatalUnitErrorEndsWithItsStatus) {
    EXPECT_EXIT(
        {
            context_.message_stream = stderr;
            report_fatal_unit_error(8694, nullptr, nullptr);
        },
        ::testing::ExitedWithCode(8694 & 0xff), "Encountered 1 error");
}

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
