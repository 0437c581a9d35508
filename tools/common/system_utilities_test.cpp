#include "tools/common/system_utilities.h"

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "tools/common/test_support.h"

namespace {

using tools::SystemUtilities;
using tools::test::Scratch;

class UtilitiesTest : public Scratch {
protected:
    std::string error(std::size_t length = 260) const { return std::string(tools::trimmed(su.get_error_mess(length))); }
    SystemUtilities su;
};

TEST_F(UtilitiesTest, ErrorTextDebugLevelDelayAndDirectories)
{
    EXPECT_EQ(error(), "No error.");
    su.delay(0);
    EXPECT_EQ(error(), "Negative or zero delay time.");
    EXPECT_EQ(su.get_error_mess(20), "Negative or zero del");
    su.set_debug_level(3);
    EXPECT_EQ(su.debug_level(), 3);
    EXPECT_EQ(error(), "Negative or zero delay time.");   // kept until another failure
    for (int bad : {4, -1}) {
        su.set_debug_level(bad);
        EXPECT_EQ(su.debug_level(), 3);
        EXPECT_EQ(error(), "Input value does not correspond to a valid debug level");
    }
    su.delay(1);

    std::string cwd = rzq::platform::current_directory();
    EXPECT_EQ(tools::trimmed(su.default_dir(300)), cwd);
    EXPECT_EQ(su.default_dir(3), "   ");
    std::filesystem::create_directory("sub");
    su.set_default_dir("sub   ");
    EXPECT_EQ(rzq::platform::current_directory(), cwd + "/sub");
    su.set_default_dir(cwd);
    su.set_default_dir(std::string(261, 'd'));
    EXPECT_EQ(error(), "Directory string too long to set.");
    su.set_debug_level(0);
    su.set_default_dir(std::string(260, 'd'));   // passed on, and refused by the system
    EXPECT_EQ(error(), "Attempt to set current directory failed.");
    EXPECT_EQ(rzq::platform::current_directory(), cwd);

    std::string self = rzq::platform::executable_path();
    EXPECT_EQ(tools::trimmed(su.exe_path(300)), rzq::platform::directory_part(self));
    EXPECT_EQ(tools::trimmed(su.exe_name(300)), rzq::platform::file_part(self));
    EXPECT_EQ(tools::trimmed(su.exe_path(300, "libnot-loaded-here")), "");
    EXPECT_EQ(error(), "  Error occurred getting handle for libnot-loaded-here");
    // A library that is loaded: the C library.
    EXPECT_NE(tools::trimmed(su.exe_path(300, "libc")), "");
}

TEST_F(UtilitiesTest, PipesDeliverLinesAndEnd)
{
    script("lines.sh", "printf 'a\\r\\nb\\n\\nlast'\n");
    std::string line;
    int p = su.pipe_from("./lines.sh");
    ASSERT_EQ(p, 1) << error();
    struct Read {
        int result;
        const char* line;
    };
    const Read reads[] = {{2, "a"}, {2, "b"}, {1, ""}, {5, "last"}, {-1, ""}};
    for (const Read& r : reads) {
        EXPECT_EQ(su.pipe_read(line, 3, p), r.result);
        EXPECT_EQ(line, tools::fit(r.line, 3));
    }
    EXPECT_EQ(su.pipe_end(p), 0);
    EXPECT_EQ(su.pipe_end(p), -1);
    EXPECT_EQ(error(), "Call made to pipe_end when no pipe is open.");

    // The trimmed-length results: an empty line gives 0.
    SystemUtilities trim(SystemUtilities::LineResult::kTrimmedLength);
    p = trim.pipe_from("./lines.sh");
    for (int expected : {1, 1, 0, 3, -1})
        EXPECT_EQ(trim.pipe_read(line, 3, p), expected);

    // A line longer than one chunk read comes joined.
    script("long.sh", "head -c 20000 /dev/zero | tr '\\000' x; printf '\\nend\\n'\n");
    p = su.pipe_from("./long.sh");
    EXPECT_EQ(su.pipe_read(line, 30000, p), 20001);
    EXPECT_EQ(line, std::string(20000, 'x') + std::string(10000, ' '));
    EXPECT_EQ(su.pipe_read(line, 3, p), 4);
    EXPECT_EQ(line, "end");
    EXPECT_EQ(su.pipe_end(p), 0);
    // A line of many chunks is cut to the text, its full length still told.
    script("longer.sh", "head -c 1000000 /dev/zero | tr '\\000' y; printf '\\r\\nend\\n'\n");
    p = su.pipe_from("./longer.sh");
    EXPECT_EQ(su.pipe_read(line, 3, p), 1000001);
    EXPECT_EQ(line, "yyy");
    EXPECT_EQ(su.pipe_read(line, 3, p), 4);
    EXPECT_EQ(line, "end");
    EXPECT_EQ(su.pipe_end(p), 0);
}

TEST_F(UtilitiesTest, PipeFailures)
{
    std::string line;
    EXPECT_EQ(su.pipe_from("no-such-program-here arg"), 0);
    EXPECT_EQ(error(), "Process creation failed. Win32 error code =    2");
    EXPECT_EQ(su.pipe_from("   "), 0);
    EXPECT_EQ(error(), "The required variable specifying the executable process has zero length.");
    EXPECT_EQ(su.pipe_two_way("cat"), 0);
    EXPECT_EQ(error(), "No action specified for pipe procedure, should never come here.");
    EXPECT_EQ(su.pipe_read(line, 5, 7), 0);
    EXPECT_EQ(error(), "Attempt to read from non-existent pipe.");
    EXPECT_EQ(su.pipe_write("x", 7), 0);
    EXPECT_EQ(error(), "Attempt to write to a non-existent pipe.");

    int to = su.pipe_to("cat");
    int from = su.pipe_from("sleep 5");
    EXPECT_EQ(to, 1);
    EXPECT_EQ(from, 2);
    EXPECT_EQ(su.pipe_read(line, 5, to), 0);
    EXPECT_EQ(error(), "Attempt to read from pipe that does not have read permission.");
    EXPECT_EQ(su.pipe_write("x", from), 0);
    EXPECT_EQ(error(), "Attempt to write to a pipe that does not have write permission.");
    EXPECT_EQ(su.pipe_write("hello   ", to), 5);
    EXPECT_EQ(su.pipe_write("   ", to), 0);
    EXPECT_EQ(error(), "No error.");
    // Ending the first moves the second to slot 1; a new pipe gets a
    // number no open pipe has.
    EXPECT_EQ(su.pipe_end(to), 0);
    EXPECT_EQ(su.locpipe(from), 1);
    EXPECT_EQ(su.pipe_from("sleep 5"), 1);
    EXPECT_EQ(su.locpipe(from), 1);
    EXPECT_EQ(su.locpipe(1), 2);

    std::vector<int> open = {1, from};
    while (open.size() < SystemUtilities::kMaxPipes)
        open.push_back(su.pipe_from("sleep 5"));
    EXPECT_EQ(open.back(), SystemUtilities::kMaxPipes);
    EXPECT_EQ(su.pipe_from("sleep 5"), 0);
    EXPECT_EQ(error(), " Attempt to open too many pipes, max =          40");
    EXPECT_EQ(su.locpipe(41), 0);
    for (int p : open)
        EXPECT_EQ(su.pipe_end(p), 0);
}

TEST_F(UtilitiesTest, FileTestsListingsAndWholeFiles)
{
    write("a.txt", "01234567\r\n");
    write("b.dat", "x");
    std::filesystem::create_directory("d1");
    std::filesystem::create_directory("d2");
    std::filesystem::create_directory("ro");
    ASSERT_EQ(::chmod("ro", 0555), 0);
    struct Test {
        const char* name;
        bool file, dir;
    };
    const Test tests[] = {
        {"d1", true, true},   {"ro", true, false},  {"d1/", false, false}, {"a.*", true, false},
        {"*.none", false, false}, {"", false, false}, {"gone", false, false}, {"?.txt", true, false},
    };
    for (const Test& t : tests) {
        EXPECT_EQ(su.single_file_exists(t.name), t.file) << t.name;
        EXPECT_EQ(su.single_dir_exists(t.name), t.dir) << t.name;
    }
    std::vector<std::string> names;
    EXPECT_EQ(su.multiple_dir_exists("*", names), 4);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "d1", "d2"}));
    EXPECT_EQ(su.multiple_dir_exists("*.txt", names), 0);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(error(), "No error.");

    // Sizes beyond 32 bits, and the last-write time as a Fortran time.
    ASSERT_EQ(::truncate("b.dat", 5000000000LL), 0);
    utimbuf when{988849796, 988849796};   // 2001-05-03 00:29:56 UTC
    ASSERT_EQ(::utime("b.dat", &when), 0);
    std::vector<tools::FortranTime> times;
    std::vector<double> sizes;
    EXPECT_EQ(su.multiple_file_exists("b.*", names, &times, &sizes), 1);
    EXPECT_EQ(names, std::vector<std::string>{"b.dat"});
    EXPECT_EQ(sizes, std::vector<double>{5000000000.0});
    EXPECT_EQ(times, (std::vector<tools::FortranTime>{{2001, 5, 3, tools::kNotAvailable, 0, 29, 56, 0}}));
    EXPECT_EQ(su.multiple_file_exists("*", names), 7);

    std::string text;
    EXPECT_EQ(su.suckfile("a.txt  ", text, 100), 10);
    EXPECT_EQ(text, tools::fit("01234567\r\n", 100));
    EXPECT_EQ(su.suckfile("a.txt", text, 4), 4);
    EXPECT_EQ(text, "0123");
    EXPECT_EQ(su.suckfile("gone.txt", text, 10), 0);
    EXPECT_EQ(error(), " The file \"gone.txt\" does not seem to exist.");
    EXPECT_EQ(su.suckfile("d1", text, 10), 0);
    EXPECT_EQ(error(), " An error occurred when opening the file \"d1\".");
    EXPECT_EQ(text, "          ");
    ::chmod("ro", 0755);
}

}  // namespace
