// The object file of a source file whose units stop at different phases.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver/base/compiler_run_fixture.h"

namespace {

class ObjectOutputRun : public rzq::testing_support::CompilerRunFixture {};

// A serious message in any unit leaves an empty object file and status 1,
// also when the units after it reach the back end (the object is begun by
// the first unit that gets there).
TEST_F(ObjectOutputRun, AFileWithErrorsGetsNoObject) {
    struct Case {
        const char* name;
        const char* source;
    } cases[] = {
        {"first unit fails", "program p\nimplicit none\nx = 1\nend\nsubroutine s(a)\na = 2.0\nend\n"},
        {"last unit fails", "subroutine s(a)\na = 2.0\nend\nprogram p\nimplicit none\nx = 1\nend\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("t.f90", c.source);
        const auto r = run_compiler({"-Free", "-nobjout", "t.f90", "t.obj"});
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("rzq2018i-s"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("Encountered 1 error"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("standard output"), std::string::npos) << r.output;
        EXPECT_EQ(std::filesystem::file_size(dir_ / "t.obj"), 0u);
    }
}

// Without errors the first unit to reach the back end begins the object,
// whichever unit of the file it is.
TEST_F(ObjectOutputRun, ObjectOfEveryUnit) {
    write("t.f90", "subroutine s(a)\na = 2.0\nend\nprogram p\ncall s(x)\nend\n");
    const auto r = run_compiler({"-Free", "-nobjout", "t.f90", "t.obj"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_GT(std::filesystem::file_size(dir_ / "t.obj"), 100u);
}

}  // namespace
