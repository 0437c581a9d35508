#include "il/internal_error.h"

#include <gtest/gtest.h>

#include "il/backend_env.h"

namespace rzq::il {
namespace {

TEST(IlInternalError, ModuleNames) {
    const struct {
        std::uint32_t id;
        const char* name;
    } cases[] = {{0x84, "ie"}, {0x42, "mp"},   {0x44, "mpa2"}, {0x8c, "do"},     {0x11, "cfe"},
                 {0x8f, "sse2"}, {0xf1, "unknown"}, {0x91, "unknown"}, {0, "unknown"}};
    for (const auto& c : cases) EXPECT_STREQ(module_name(c.id), c.name) << c.id;
}

TEST(IlInternalError, ReportAfterThePhaseNameLine) {
    backend_env().phase_name = "Instruction Extension phase";
    EXPECT_DEATH(report_internal_error(0x84001a),
                 "^Instruction Extension phase\n: failed for compiler internal error: 0x84\\(26\\) in ie\n$");
    backend_env().phase_name = "RA  ";
    EXPECT_DEATH(report_internal_error(0xf1000a),
                 "^RA  \n: failed for compiler internal error: 0xf1\\(10\\) in unknown\n$");
    EXPECT_DEATH(backend_internal_error(0x420001),
                 "^: failed for compiler internal error: 0x42\\(1\\) in mp\n$");
    backend_env().phase_name = "FFE";
}

}  // namespace
}  // namespace rzq::il
