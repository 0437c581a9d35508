// Splitting the process command line into the argument vector.
#include "runtime.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> split(const char *line, std::int32_t *units_out = nullptr)
{
    std::vector<char> text(std::strlen(line) + 1);
    std::int32_t units = 1;
    std::uint8_t quiet = 0;
    auto **argv = static_cast<char **>(rzv_lca.storage_get(&quiet, units * 8));
    std::int32_t count = rzv::split_command_line(line, text.data(), &argv, &units);
    std::vector<std::string> args;
    for (std::int32_t i = 0; i < count; ++i)
        args.emplace_back(argv[i]);
    EXPECT_EQ(argv[count], nullptr);
    rzv_lca.storage_free(&quiet, argv);
    if (units_out)
        *units_out = units;
    return args;
}

struct SplitCase {
    const char *line;
    std::vector<std::string> args;
};

TEST(IoCoreCommandLine, Splits)
{
    const SplitCase cases[] = {
        {"prog  a  \"b c\"  d\\\"e", {"prog", "a", "b c", "d\"e"}},
        {"  prog   ", {"prog"}},
        {"", {""}},
        {"\"C:\\Program Files\\p.exe\" -x", {"C:\\Program Files\\p.exe", "-x"}},
        // Within argv[0] a backslash is kept and the quote toggles.
        {"pr\\\"o g\" x", {"pr\\o g", "x"}},
        {"a \"\" b", {"a", "", "b"}},
        {"a b\"c d\"e", {"a", "bc de"}},
        {"x \\\"q\\\" \"y \\\" z\"", {"x", "\"q\"", "y \" z"}},
    };
    for (const SplitCase &c : cases)
        EXPECT_EQ(split(c.line), c.args) << c.line;
}

TEST(IoCoreCommandLine, VectorGrows)
{
    std::int32_t units = 0;
    std::vector<std::string> args = split("p 1 2 3 4 5 6 7 8 9", &units);
    ASSERT_EQ(args.size(), 10u);
    EXPECT_EQ(args[9], "9");
    EXPECT_GE(units * 2, 11);
}

} // namespace
