#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/platform_test_util.h"

namespace p = rzq::platform;

namespace {

class PlatformFindProgram : public PlatformScratch {
protected:
    void SetUp() override
    {
        PlatformScratch::SetUp();
        const char* old = ::getenv("PATH");
        saved_ = old ? old : "";
    }
    void TearDown() override
    {
        ::setenv("PATH", saved_.c_str(), 1);
        PlatformScratch::TearDown();
    }
    void make_program(const std::string& file, mode_t mode)
    {
        write(file, "#!/bin/sh\n");
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    }
    std::string saved_;
};

TEST_F(PlatformFindProgram, SkipsRelativeAndEmptyEntriesAndNonExecutables)
{
    ASSERT_TRUE(p::make_directory(path("a")));
    ASSERT_TRUE(p::make_directory(path("b")));
    make_program(path("a/tool"), 0644);   // not executable
    make_program(path("b/tool"), 0755);
    // The current directory holds a tool too; "", "." and "rel" must not find it.
    std::string cwd = p::current_directory();
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    make_program(path("tool"), 0755);
    ::setenv("PATH", (":.:a:" + path("a") + ":" + path("b")).c_str(), 1);
    EXPECT_EQ(p::find_program_on_path("tool"), path("b/tool"));
    ::setenv("PATH", ":.:b", 1);
    EXPECT_EQ(p::find_program_on_path("tool"), std::nullopt);
    EXPECT_EQ(p::find_program_on_path("b/tool"), std::nullopt);
    EXPECT_EQ(p::find_program_on_path(""), std::nullopt);
    ASSERT_EQ(::chdir(cwd.c_str()), 0);
}

TEST_F(PlatformFindProgram, DirectoriesAreNotPrograms)
{
    ASSERT_TRUE(p::make_directory(path("d")));
    ASSERT_TRUE(p::make_directory(path("d/tool")));
    ::setenv("PATH", path("d").c_str(), 1);
    EXPECT_EQ(p::find_program_on_path("tool"), std::nullopt);
}

}  // namespace
