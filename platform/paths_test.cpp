#include <unistd.h>

#include <filesystem>

#include "platform/platform.h"
#include "platform/platform_test_util.h"

namespace p = rzq::platform;

namespace {

struct SplitCase {
    const char* path;
    const char* directory;
    const char* file;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << '"' << c.path << '"'; }

class PlatformPathSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PlatformPathSplit, DirectoryAndFilePart)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(p::directory_part(c.path), c.directory) << c.path;
    EXPECT_EQ(p::file_part(c.path), c.file) << c.path;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlatformPathSplit,
                         ::testing::Values(SplitCase{"a/b.f", "a", "b.f"},
                                           SplitCase{"a\\b.f", "a", "b.f"},
                                           SplitCase{"a/b\\c.f", "a/b", "c.f"},
                                           SplitCase{"a\\b/c.f", "a\\b", "c.f"},
                                           SplitCase{"C:\\dir\\x.f90", "C:\\dir", "x.f90"},
                                           SplitCase{"C:x.f", "", "C:x.f"},
                                           SplitCase{"C:\\x.f", "C:", "x.f"},
                                           SplitCase{"x.f", "", "x.f"},
                                           SplitCase{"", "", ""},
                                           SplitCase{"/x", "/", "x"},
                                           SplitCase{"\\x", "\\", "x"},
                                           SplitCase{"//x", "/", "x"},
                                           SplitCase{"a//b", "a", "b"},
                                           SplitCase{"a/b/", "a/b", ""}));

TEST(PlatformPath, SeparatorsAndHostForm)
{
    EXPECT_TRUE(p::is_separator('/'));
    EXPECT_TRUE(p::is_separator('\\'));
    EXPECT_FALSE(p::is_separator(':'));
    EXPECT_EQ(p::to_host_path("C:\\a\\b/c"), "C:/a/b/c");
}

TEST(PlatformPath, JoinAddsOneSeparator)
{
    EXPECT_EQ(p::join_path("", "n"), "n");
    EXPECT_EQ(p::join_path("d", "n"), "d/n");
    EXPECT_EQ(p::join_path("d/", "n"), "d/n");
    EXPECT_EQ(p::join_path("d\\", "n"), "d\\n");
    EXPECT_EQ(p::join_path("d", "\\n"), "d\\n");
    EXPECT_EQ(p::join_path("C:", "n"), "C:/n");
    EXPECT_EQ(p::join_path("/", "n"), "/n");
}

class PlatformExecutable : public PlatformScratch {};

TEST_F(PlatformExecutable, PathIsThisProgram)
{
    std::string self = p::executable_path();
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(std::filesystem::path(self), std::filesystem::canonical("/proc/self/exe"));
    EXPECT_EQ(p::executable_directory(), p::directory_part(self));
}

TEST_F(PlatformExecutable, DirectoryComesFromTheSystemNotArgv0)
{
    // Started through a symbolic link elsewhere, the child still reports the
    // directory of the real file; argv[0] names the link.
    std::string link = path("linked_child");
    ASSERT_EQ(::symlink(RZQ_PLATFORM_TEST_CHILD, link.c_str()), 0);
    p::SpawnOptions o;
    o.stdout_path = path("out");
    p::SpawnResult r = p::run_process({link, "exedir"}, o);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.status, 0);
    std::string real_dir = std::filesystem::canonical(RZQ_PLATFORM_TEST_CHILD).parent_path().string();
    EXPECT_EQ(read(path("out")), real_dir + "\n");
}

}  // namespace
