#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <thread>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/platform_test_util.h"

namespace p = rzq::platform;

namespace {

class PlatformFiles : public PlatformScratch {};

TEST_F(PlatformFiles, StatusOfFileDirectoryAndNothing)
{
    const std::uint64_t before = p::filetime_now();
    write(path("f.txt"), "12345");
    auto fs = p::file_status(path("f.txt"));
    const std::uint64_t after = p::filetime_now();
    ASSERT_TRUE(fs);
    EXPECT_TRUE(fs->is_regular);
    EXPECT_FALSE(fs->is_directory);
    EXPECT_EQ(fs->size, 5u);
    // Written between the two readings of the clock, in 100 ns units (two
    // seconds allowed for a file system's coarser time stamps), however
    // long the machine took.
    constexpr std::uint64_t kStampGrain = 20'000'000ULL;
    EXPECT_GE(fs->modified + kStampGrain, before);
    EXPECT_LE(fs->modified, after + kStampGrain);

    auto ds = p::file_status(dir_);
    ASSERT_TRUE(ds);
    EXPECT_TRUE(ds->is_directory);
    EXPECT_FALSE(ds->is_regular);

    EXPECT_FALSE(p::file_status(path("missing")));
    EXPECT_TRUE(p::file_exists(path("f.txt")));
    EXPECT_FALSE(p::file_exists(dir_));
    EXPECT_FALSE(p::file_exists(path("missing")));
    EXPECT_TRUE(p::directory_exists(dir_));
    EXPECT_FALSE(p::directory_exists(path("f.txt")));
}

TEST_F(PlatformFiles, BackslashPathsReachTheSameFiles)
{
    std::string win_dir = dir_ + "\\sub";
    ASSERT_TRUE(p::make_directory(win_dir));
    EXPECT_TRUE(p::directory_exists(path("sub")));
    write(path("sub/x.f"), "x");
    EXPECT_TRUE(p::file_exists(win_dir + "\\x.f"));
    auto names = p::list_directory(win_dir);
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, std::vector<std::string>{"x.f"});
    EXPECT_TRUE(p::remove_file(win_dir + "\\x.f"));
    EXPECT_FALSE(p::file_exists(path("sub/x.f")));
}

TEST_F(PlatformFiles, MakeDirectory)
{
    EXPECT_TRUE(p::make_directory(path("d")));
    EXPECT_TRUE(p::make_directory(path("d")));       // already there
    write(path("f"), "");
    EXPECT_FALSE(p::make_directory(path("f")));      // a file is in the way
    EXPECT_FALSE(p::make_directory(path("no/such/parent")));
}

TEST_F(PlatformFiles, RemoveFile)
{
    write(path("f"), "x");
    EXPECT_TRUE(p::remove_file(path("f")));
    EXPECT_FALSE(p::remove_file(path("f")));
    // A pipe (as a device) named where an output goes stays.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    EXPECT_FALSE(p::remove_file(path("pipe")));
    EXPECT_TRUE(std::filesystem::is_fifo(path("pipe")));
    // So does a link to a device; a link to a file goes.
    std::filesystem::create_symlink("/dev/full", path("full"));
    EXPECT_FALSE(p::remove_file(path("full")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("full")));
    write(path("g"), "x");
    std::filesystem::create_symlink(path("g"), path("to_g"));
    EXPECT_TRUE(p::remove_file(path("to_g")));
    EXPECT_TRUE(std::filesystem::exists(path("g")));
}

TEST_F(PlatformFiles, ListDirectorySortedWithoutDots)
{
    for (const char* n : {"b", "a", "C", "a.f"})
        write(path(n), "");
    ASSERT_TRUE(p::make_directory(path("dir")));
    auto names = p::list_directory(dir_);
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (std::vector<std::string>{"C", "a", "a.f", "b", "dir"}));
    EXPECT_EQ(p::list_directory(path("dir")), std::vector<std::string>{});
    EXPECT_FALSE(p::list_directory(path("missing")));
    EXPECT_FALSE(p::list_directory(path("a")));
}

class PlatformTempFile : public PlatformScratch {};

TEST_F(PlatformTempFile, CreatesNewPrivateFilesWithDistinctNames)
{
    auto a = p::create_temp_file(dir_, "rzq", ".tmp");
    auto b = p::create_temp_file(dir_, "rzq", ".tmp");
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NE(a->path, b->path);
    for (const auto* t : {&*a, &*b}) {
        std::string name = p::file_part(t->path);
        EXPECT_EQ(name.rfind("rzq", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
        EXPECT_EQ(p::directory_part(t->path), dir_);
        struct stat st;
        ASSERT_EQ(::fstat(t->fd, &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, 0);
        EXPECT_TRUE(::fcntl(t->fd, F_GETFD) & FD_CLOEXEC);
        ASSERT_EQ(::write(t->fd, "ok", 2), 2);
        ::close(t->fd);
    }
    EXPECT_EQ(read(a->path), "ok");
}

TEST_F(PlatformTempFile, NeverReusesAnExistingName)
{
    write(path("pA.s"), "keep");
    write(path("pB.s"), "keep");
    std::vector<std::string> parts{"A", "B", "C"};
    std::size_t next = 0;
    auto t = p::detail::create_temp_file_using(dir_, "p", ".s", [&] { return parts.at(next++); });
    ASSERT_TRUE(t);
    EXPECT_EQ(t->path, path("pC.s"));
    EXPECT_EQ(next, 3u);
    ::close(t->fd);
    EXPECT_EQ(read(path("pA.s")), "keep");
    EXPECT_EQ(read(path("pB.s")), "keep");
}

TEST_F(PlatformTempFile, GivesUpWhenEveryNameIsTaken)
{
    write(path("pX"), "keep");
    int tries = 0;
    auto t = p::detail::create_temp_file_using(dir_, "p", "", [&] { ++tries; return std::string("X"); });
    EXPECT_FALSE(t);
    EXPECT_GT(tries, 1);
    EXPECT_EQ(read(path("pX")), "keep");
}

TEST_F(PlatformTempFile, MissingDirectoryFails)
{
    EXPECT_FALSE(p::create_temp_file(path("missing"), "p", ".s"));
}

TEST_F(PlatformTempFile, ThreadsNeverShareAName)
{
    constexpr int kThreads = 4, kEach = 50;
    std::vector<std::vector<std::string>> made(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            for (int j = 0; j < kEach; ++j)
                if (auto t = p::create_temp_file(dir_, "t", "")) {
                    made[i].push_back(t->path);
                    ::close(t->fd);
                }
        });
    for (auto& t : threads)
        t.join();
    std::set<std::string> all;
    for (auto& v : made)
        all.insert(v.begin(), v.end());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
}

class PlatformTempDirectory : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* n : {"TMP", "TMPDIR"})
            if (const char* v = std::getenv(n))
                saved_.emplace_back(n, v);
        ::unsetenv("TMP");
        ::unsetenv("TMPDIR");
    }
    void TearDown() override
    {
        ::unsetenv("TMP");
        ::unsetenv("TMPDIR");
        for (auto& [n, v] : saved_)
            ::setenv(n.c_str(), v.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(PlatformTempDirectory, TmpThenTmpdirThenSlashTmp)
{
    EXPECT_EQ(p::temp_directory(), "/tmp");
    ::setenv("TMPDIR", "/from/tmpdir", 1);
    EXPECT_EQ(p::temp_directory(), "/from/tmpdir");
    ::setenv("TMP", "/from/tmp", 1);
    EXPECT_EQ(p::temp_directory(), "/from/tmp");
    ::setenv("TMP", "", 1);
    EXPECT_EQ(p::temp_directory(), "/from/tmpdir");
}

}  // namespace

namespace {

TEST_F(PlatformFiles, FindIgnoringCaseTakesTheNameAsFormedFirst)
{
    write(path("x.dgq"), "1");
    write(path("both.dgq"), "1");
    write(path("both.DGQ"), "2");
    EXPECT_EQ(p::find_ignoring_case(path("x.DGQ")), path("x.dgq"));
    EXPECT_EQ(p::find_ignoring_case(dir_ + "\\x.dgq"), dir_ + "\\x.dgq");
    EXPECT_EQ(p::find_ignoring_case(path("both.DGQ")), path("both.DGQ"));
    EXPECT_FALSE(p::find_ignoring_case(path("y.DGQ")));
    EXPECT_FALSE(p::find_ignoring_case(path("nodir/x.dgq")));
}

TEST_F(PlatformFiles, RenameReplacesAndCurrentDirectoryIsAbsolute)
{
    write(path("a"), "new");
    write(path("b"), "old");
    EXPECT_TRUE(p::rename_file(path("a"), path("b")));
    EXPECT_EQ(read(path("b")), "new");
    EXPECT_FALSE(p::file_exists(path("a")));
    EXPECT_FALSE(p::rename_file(path("a"), path("c")));
    std::string cwd = p::current_directory();
    ASSERT_FALSE(cwd.empty());
    EXPECT_EQ(cwd.front(), '/');
}

}  // namespace

namespace {

TEST_F(PlatformFiles, ReplaceFileSwapsInTheNewContentsOnly)
{
    write(path("out.ydg"), "old");
    EXPECT_TRUE(p::replace_file(path("out.ydg"), "new!", 4));
    EXPECT_EQ(read(path("out.ydg")), "new!");
    EXPECT_TRUE(p::replace_file(path("fresh"), "", 0));
    EXPECT_EQ(read(path("fresh")), "");
    // A directory that does not exist: nothing is written.
    EXPECT_FALSE(p::replace_file(path("none/out.ydg"), "x", 1));
    auto names = p::list_directory(dir_);
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (std::vector<std::string>{"fresh", "out.ydg"}));
}

}  // namespace

namespace {

TEST_F(PlatformFiles, FindEntriesWithWildcardsAndAttributes)
{
    write(path("a.txt"), "12345");
    write(path(".hidden"), "");
    write(path("ab.TXT"), "");
    std::filesystem::create_directory(path("sub"));
    struct Case {
        std::string name;
        std::set<std::string> found;
    };
    const Case cases[] = {
        {"*.txt", {"a.txt"}},  {"a*", {"a.txt", "ab.TXT"}}, {"??.TXT", {"ab.TXT"}}, {"sub", {"sub"}},
        {"sub/", {}},          {"*[", {}},                  {"gone*", {}},          {".*", {".", "..", ".hidden"}},
        {"a.txt", {"a.txt"}},  {"", {}},
    };
    for (const Case& c : cases) {
        std::set<std::string> found;
        for (const auto& e : p::find_entries(c.name.empty() ? "" : path(c.name)))
            found.insert(e.name);
        EXPECT_EQ(found, c.found) << c.name;
    }
    auto one = p::find_entries(path("a.txt"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].attributes, 32u);
    EXPECT_EQ(one[0].size, 5u);
    EXPECT_EQ(p::find_entries(path("sub"))[0].attributes, 16u);
    EXPECT_EQ(p::find_entries(path(".hidden"))[0].attributes, 34u);
    ::chmod(path("sub").c_str(), 0555);
    EXPECT_EQ(p::find_entries(path("sub"))[0].attributes, 17u);
    ::chmod(path("sub").c_str(), 0755);
}

TEST_F(PlatformFiles, WholeFilesAndFileIdentity)
{
    write(path("f"), std::string("a\0b", 3));
    EXPECT_EQ(p::read_whole_file(path("f")), (std::vector<std::uint8_t>{'a', 0, 'b'}));
    EXPECT_FALSE(p::read_whole_file(path("gone")));
    EXPECT_FALSE(p::read_whole_file(dir_));
    // A device that never ends is refused past the stream limit.
    int error = 0;
    EXPECT_FALSE(p::read_whole_file("/dev/zero", &error));
    EXPECT_EQ(error, EFBIG);
    write(path("g"), std::string("a\0b", 3));
    std::filesystem::create_hard_link(path("f"), path("link"));
    auto f = p::file_status(path("f")), g = p::file_status(path("g")), link = p::file_status(path("link"));
    EXPECT_TRUE(p::same_file(*f, *link));
    EXPECT_FALSE(p::same_file(*f, *g));
}

}  // namespace
