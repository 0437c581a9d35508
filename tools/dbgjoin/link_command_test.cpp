#include "tools/dbgjoin/link_command.h"

#include "platform/platform.h"
#include "tools/dbgjoin/run.h"
#include "tools/dbgjoin/test_support.h"

namespace rzq::dbgjoin::test {
namespace {

using Items = std::vector<std::string>;

class LinkCommandTest : public Scratch {
protected:
    LinkCommand read(const Items &args)
    {
        Context cx = context();
        return read_link_command(cx, args);
    }
    Items items(const Items &args) { return read(args).items; }
    // The run's status and messages when reading fails.
    std::string failure(const Items &args)
    {
        Context cx = context();
        EXPECT_THROW(read_link_command(cx, args), Failure);
        return output();
    }
};

TEST_F(LinkCommandTest, NoArgumentsGiveStatusOneAndNoOutput)
{
    Context cx = context();
    EXPECT_EQ(run(cx, {}), 1);
    EXPECT_EQ(output(), "");
    platform::SpawnOptions opts;
    opts.stdout_path = "out";
    opts.stderr_path = "&1";
    auto r = platform::run_process({RZQ_DBGJOIN}, opts);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Scratch::read("out"), "");
}

TEST_F(LinkCommandTest, SplitsAtBlanksAndTabsOutsideQuotes)
{
    EXPECT_EQ(split_link_words("  a\tb \"c d\"e  \"\" f"), (Items{"a", "b", "c de", "f"}));
    EXPECT_EQ(split_link_words(""), Items{});
}

struct Case386 {
    Items args;
    Items expected;
};

TEST_F(LinkCommandTest, Link386WordsBecomeItems)
{
    const Case386 cases[] = {
        {{"-lib", "a,b.lib,c,"}, {"a.lib", "b.lib", "c.lib"}},
        {{"-l", "a,,x.LIB", ".lib"}, {"a.lib", "x.LIB", ".lib.lib"}},
        {{"-exe", "a.exe", "-dll", "b"}, {"a.exe", "/OUT:b.dll", "/DLL"}},
        {{"-dll", "b.DLL", "-exe", "a.exe"}, {"b.DLL", "/OUT:a.exe"}},
        {{"-DLL", "x.dll"}, {"/OUT:x.dll", "/DLL"}},
        {{"-stack", "4000", "x.obj"}, {"x.obj"}},
        {{"-export", "f1", "f2", "-lib", "m"}, {"m.lib"}},
        {{"lib\\c0x32.obj", "c0x32.obj", "src/QVCRT0.OBJ", "wildargs.obj"},
         {"c0x32.obj", "wildargs.obj"}},
        {{"x*.obj", "/nologo", "-unknown"}, {"x*.obj"}},
        {{"-map", "-stack", "y.obj"}, {"y.obj"}},
        {{"a.obj  "}, {"a.obj"}},
    };
    for (const Case386 &c : cases) {
        LinkCommand cmd = read(c.args);
        EXPECT_FALSE(cmd.link_syntax);
        EXPECT_EQ(cmd.items, c.expected) << c.args.front();
    }
}

TEST_F(LinkCommandTest, LibraryPathCollectsDirectoriesThenLibAndLinkcmd)
{
    env_["LIB"] = "e:\\lib";
    env_["LINKCMD"] = "f";
    LinkCommand cmd = read({"x.obj", "-libpath", "a,b", "c", "-libp", "d"});
    EXPECT_EQ(cmd.library_path, "a;b;c;d;e:\\lib;f;");
    EXPECT_EQ(cmd.items, Items{"x.obj"});
}

TEST_F(LinkCommandTest, Link386VariableWordsComeAfterTheArguments)
{
    env_["386LINK"] = "  late.obj\tx  @cmd ";
    write("cmd", "from.obj");
    EXPECT_EQ(items({"first.obj"}), (Items{"first.obj", "late.obj\tx", "from.obj"}));
}

TEST_F(LinkCommandTest, Link386CommandFileWords)
{
    write("c1", "a.obj b.obj ! comment x.obj\r\nc.obj\r\n\"d e\".obj\nf.obj\n\"g h");
    EXPECT_EQ(items({"@c1", "z.obj"}), (Items{"a.obj", "b.obj", "c.obj", "d e.obj", "f.obj", "g h", "z.obj"}));
    write("c3", "a \"b c\"");
    EXPECT_EQ(items({"@c3"}), (Items{"a", "b c"}));
    write("c2", "-lib m -stack\r\n100 k.obj");
    EXPECT_EQ(items({"@c2"}), (Items{"m.lib", "k.obj"}));
}

TEST_F(LinkCommandTest, TlinkAnywhereSelectsLinkSyntax)
{
    LinkCommand cmd = read({"a.obj", "-stack", "100", "-tlink2"});
    EXPECT_TRUE(cmd.link_syntax);
    EXPECT_EQ(cmd.items, (Items{"a.obj", "-stack", "100", "-tlink2"}));
}

TEST_F(LinkCommandTest, LinkVariableComesFirstAndExpandsWildcards)
{
    write("x1.obj", "");
    write("X2.OBJ", "");
    write("y.obj", "");
    write("sub/x3.obj", "");
    std::filesystem::create_directory("xdir.obj");
    env_["LINK"] = "\"/opt a\" x*.obj sub\\x?.obj nomatch*.obj";
    EXPECT_EQ(items({"/TLINK2", "x*.obj"}),
              (Items{"/opt a", "X2.OBJ", "x1.obj", "sub\\x3.obj", "/TLINK2", "x*.obj"}));
}

TEST_F(LinkCommandTest, LinkCommandFileLines)
{
    write("x1.obj", "");
    // Only a carriage return is taken off; ';' starts a comment on later
    // lines unless it ends the line.
    write("rsp", "first.obj\r\n\nx*.obj b.obj;comment\r\nlast.lib;\nbare.obj\n");
    EXPECT_EQ(items({"/TLINK2", "@rsp"}),
              (Items{"/TLINK2", "first.obj", "x1.obj", "b.obj", "last.lib;", "bare.obj"}));
}

TEST_F(LinkCommandTest, CommandFileFailures)
{
    EXPECT_EQ(failure({"/TLINK2", "@missing"}), "dbgjoin:[error] @commandfile(link option) open error.\n");
    out_.str("");
    write("empty", "");
    EXPECT_EQ(failure({"@empty"}), "dbgjoin:[error] Can not read file.(empty)\n");
    Context cx = context();
    out_.str("");
    EXPECT_EQ(run(cx, {"@missing"}), 1);
    EXPECT_EQ(output(), "dbgjoin:[error] @commandfile(link option) open error.\n");
}

}  // namespace
}  // namespace rzq::dbgjoin::test
