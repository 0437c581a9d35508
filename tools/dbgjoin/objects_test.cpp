#include "tools/dbgjoin/objects.h"

#include "tools/dbgjoin/fixtures.h"
#include "tools/dbgjoin/test_support.h"

namespace rzq::dbgjoin::test {
namespace {

using Names = std::vector<std::string>;

class ObjectsTest : public Scratch {
protected:
    LinkObjects sorted(const Names &items, bool link_syntax = true)
    {
        LinkCommand cmd;
        cmd.items = items;
        cmd.link_syntax = link_syntax;
        Context cx = context();
        return sort_link_items(cx, cmd);
    }
};

TEST_F(ObjectsTest, ItemsSortIntoObjectsAndLibrariesInOppositeOrder)
{
    write("x.o", object_file(1, {}));
    write("arch.a", "!<ARCH>\nrest");
    write("junk.txt", "text");
    LinkObjects objs =
        sorted({"/TLINK2", "a.obj", "b.OBJ", "m.lib", "prog", "x.o", "arch.a", "junk.txt", "n.LIB", "c.obj"});
    EXPECT_EQ(objs.objects, (Names{"c.obj", "x.o", "prog.OBJ", "b.OBJ", "a.obj"}));
    EXPECT_EQ(objs.side_files, (Names{"c.DGQ", "x.DGQ", "prog.DGQ", "b.DGQ", "a.DGQ"}));
    EXPECT_EQ(objs.libraries, (Names{"n.LIB", "arch.a", "m.lib"}));
    EXPECT_FALSE(objs.dll);
    EXPECT_EQ(output(), "");
}

TEST_F(ObjectsTest, AnUnknownFileItemIsLookedUpAsALibrary)
{
    LinkObjects objs = sorted({"a.obj", "gone.a"});
    EXPECT_EQ(objs.objects, Names{"a.obj"});
    EXPECT_EQ(output(), "dbgjoin:[error] No such library or directory.(" + dir_ + "\\gone.a) \n");
}

struct NameCase {
    Names items;
    std::string image;
    std::string debug_file;
};

TEST_F(ObjectsTest, ImageAndDebugFileNames)
{
    const NameCase cases[] = {
        {{"/OUT:bin\\app.exe"}, "bin\\app.EXE", "bin\\app.ydg"},
        {{"/OUT:app.out"}, "app.out", "app.ydg"},
        {{"/OUT:my.lib.x", "/DLL"}, "my.lib.x", "my.lib.ydg"},
        {{"/OUT:my.lib.x"}, "my.lib.x", "my.ydg"},
        {{"-out:Lib.dll", "-dll"}, "Lib.DLL", "Lib.ydg"},
        {{"-out:app.dll"}, "app.dll", "app.ydg"},
        {{"/out:first.exe", "/OUT:noext"}, "noext", "noext.ydg"},
        {{"/out:.hidden"}, ".hidden", ".hidden.ydg"},
        {{"src\\main.obj", "b.obj"}, "main.EXE", "main.ydg"},
        {{"c:prog", "/DLL"}, "prog.DLL", "prog.ydg"},
        {{"m.lib"}, "", ""},
    };
    for (const NameCase &c : cases) {
        LinkObjects objs = sorted(c.items);
        EXPECT_EQ(objs.image, c.image) << c.items.front();
        EXPECT_EQ(objs.debug_file, c.debug_file) << c.items.front();
    }
}

TEST_F(ObjectsTest, SideFileNames)
{
    EXPECT_EQ(side_file_name("x.obj"), "x.DGQ");
    EXPECT_EQ(side_file_name("d\\X.OBJ"), "d\\X.DGQ");
    EXPECT_EQ(side_file_name("a.b.o"), "a.DGQ");
    EXPECT_EQ(side_file_name("prog"), "prog.DGQ");
}

TEST_F(ObjectsTest, ImageIdentificationsComeFromTheStringTable)
{
    write("app.exe", image_file(7, {"_QvAbc1", "_other", "_qvLower"}, 0x014C));
    write("aux.exe", coff(image_file(0, {}).substr(0, 68), 0x014C, 7, {"_QvA", "_QvB"}, true));
    write("bare.exe", image_file(7, {}));
    Context cx = context();
    auto table = read_image_identifications(cx, "app.exe");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].name, "_QvAbc1");
    EXPECT_EQ(table[1].name, "_qvLower");
    EXPECT_EQ(read_image_identifications(cx, "aux.exe").size(), 2u);
    EXPECT_TRUE(read_image_identifications(cx, "bare.exe").empty());
    EXPECT_EQ(output(), "");
}

TEST_F(ObjectsTest, ImageFailures)
{
    std::string truncated = image_file(7, {"_QvAbc1"});
    truncated.resize(truncated.size() - 3);
    std::string wild_offset = image_file(7, {"_QvAbc1"});
    put32(wild_offset, 68 + 20 + 4, 0x7fffffff);   // the name's string offset
    std::string far_header(64, '\0');
    put32(far_header, 60, 0xfffffff0);
    write("t.exe", truncated);
    write("w.exe", wild_offset);
    write("f.exe", far_header);
    write("arm.exe", image_file(7, {}, 0x01C0));
    const std::pair<const char *, const char *> cases[] = {
        {"missing.exe", "dbgjoin:[error] missing.exe file open error.\n"},
        {"arm.exe", "dbgjoin:[error] arm.exe not executable format.\n"},
        {"t.exe", "dbgjoin:[error] t.exe read error.\n"},
        {"w.exe", "dbgjoin:[error] w.exe read error.\n"},
        {"f.exe", "dbgjoin:[error] f.exe read error.\n"},
    };
    for (auto [image, message] : cases) {
        out_.str("");
        Context cx = context();
        EXPECT_THROW(read_image_identifications(cx, image), Failure);
        EXPECT_EQ(output(), message);
    }
}

TEST_F(ObjectsTest, FindLibraryDirectory)
{
    write("here.lib", "");
    write("d1/x.lib", "");
    write("d2/x.lib", "");
    write("d2/y.lib", "");
    Context cx = context();
    EXPECT_EQ(find_library_directory(cx, std::nullopt, "here.lib"), dir_);
    EXPECT_EQ(find_library_directory(cx, "\"d0\";;d1;d2", "x.lib"), "d1");
    EXPECT_EQ(find_library_directory(cx, "d1;d2\\", "y.lib"), "d2");
    EXPECT_EQ(find_library_directory(cx, std::nullopt, "C:\\any\\where\\z.lib"), "C:\\any\\where");
    EXPECT_EQ(find_library_directory(cx, std::nullopt, dir_ + "/d1/x.lib"), dir_ + "/d1");
    EXPECT_EQ(output(), "");
    EXPECT_EQ(find_library_directory(cx, "d1;d2", "none.lib"), std::nullopt);
    EXPECT_EQ(output(), "dbgjoin:[error] No such library or directory.(d2\\none.lib) \n");
}

TEST_F(ObjectsTest, AllNamesMatchedKeepsTheCommandLineOrder)
{
    write("app.exe", image_file(9, {"_QvA", "_QvB"}));
    write("a.obj", object_file(1, {"_QvA"}));
    write("b.obj", object_file(2, {"_QvB"}));
    write("c.obj", object_file(3, {}));
    LinkCommand cmd;
    cmd.items = {"a.obj", "b.obj", "c.obj", "/out:app.exe"};
    Context cx = context();
    LinkObjects objs = sort_link_items(cx, cmd);
    match_objects(cx, cmd, objs);
    EXPECT_EQ(objs.objects, (Names{"c.obj", "b.obj", "a.obj"}));
    EXPECT_EQ(objs.side_files, (Names{"c.DGQ", "b.DGQ", "a.DGQ"}));
}

TEST_F(ObjectsTest, UnmatchedNamesAreSearchedAndTheListRebuilt)
{
    write("app.exe", image_file(9, {"_QvA", "_QvM1", "_QvL", "_QvNone"}));
    write("a.obj", object_file(1, {"_QvA"}));
    write("c.obj", object_file(3, {}));
    write("m1/one.obj", object_file(4, {"_QvM1"}));
    write("m1/two.obj", object_file(4, {"_QvA"}));
    write("libs/x.lib", "!<arch>\n");
    write("libs/lib.obj", object_file(5, {"_QvL"}));
    write("libs/not.txt", object_file(5, {"_QvNone"}));
    env_["KWZ_MERG_PATH"] = "nowhere;\"m1\"";
    env_["LIB"] = "libs";
    LinkCommand cmd;
    cmd.link_syntax = true;
    cmd.items = {"/TLINK2", "a.obj", "c.obj", "x.lib", "/out:app.exe"};
    Context cx = context();
    LinkObjects objs = sort_link_items(cx, cmd);
    EXPECT_EQ(objs.libraries, Names{"x.lib"});
    match_objects(cx, cmd, objs);
    // _QvA is taken by a.obj before the search; _QvL comes from the
    // library's directory; _QvNone stays without object, c.obj is left out.
    EXPECT_EQ(objs.objects, (Names{"a.obj", "m1\\one.obj", "libs\\lib.obj"}));
    EXPECT_EQ(objs.side_files, (Names{"a.DGQ", "m1\\one.DGQ", "libs\\lib.DGQ"}));
}

TEST_F(ObjectsTest, Link386SearchesTheLibraryPath)
{
    write("app.exe", image_file(9, {"_QvL"}));
    write("a.obj", object_file(1, {}));
    write("p/y.lib", "!<arch>\n");
    write("p/l.OBJ", object_file(5, {"_QvL"}));
    LinkCommand cmd;
    cmd.items = {"a.obj", "y.lib", "/out:app.exe"};
    cmd.library_path = "p;";
    Context cx = context();
    LinkObjects objs = sort_link_items(cx, cmd);
    match_objects(cx, cmd, objs);
    EXPECT_EQ(objs.objects, Names{"p\\l.OBJ"});
    EXPECT_EQ(objs.side_files, Names{"p\\l.DGQ"});
}

TEST_F(ObjectsTest, AnObjectThatCannotBeOpenedEndsTheRun)
{
    write("app.exe", image_file(9, {"_QvA"}));
    LinkCommand cmd;
    cmd.items = {"gone.obj", "/out:app.exe"};
    Context cx = context();
    LinkObjects objs = sort_link_items(cx, cmd);
    EXPECT_THROW(match_objects(cx, cmd, objs), Failure);
    EXPECT_EQ(output(), "dbgjoin:[error] gone.obj file open error.(2)\n");
}

}  // namespace
}  // namespace rzq::dbgjoin::test
