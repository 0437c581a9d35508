#include "tools/dbgjoin/joined.h"
#include "tools/dbgjoin/objects.h"

#include "platform/platform.h"
#include "tools/dbgjoin/fixtures.h"
#include "tools/dbgjoin/run.h"
#include "tools/dbgjoin/test_support.h"

namespace rzq::dbgjoin::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes(const std::string &s)
{
    return Bytes(s.begin(), s.end());
}

std::string text(const Bytes &b)
{
    return std::string(b.begin(), b.end());
}

// A 60-byte part whose one entry holds every kind of reference: a form-2
// value 0x10 at 8, a 0x0083 block's 0x08 at 16, a subscript block's
// element type 0x20 at 38, and a 0x3003 block without references.
std::string referencing_part()
{
    std::string a3 = std::string(1, '\0') + u16(7) + u32(1) + u32(10) + std::string(1, '\x08') + u16(0x0072) +
                     u32(0x20);
    std::string s3003 = std::string(1, '\x17') + u16(7) + u16(0) + u16(0) + u16(0) + std::string(1, '\x08') +
                        u16(0x0055) + u16(7);
    std::string attrs = u16(0x0012) + u32(0x10) + u16(0x0083) + u16(4) + u32(0x08) + u16(0x00A3) +
                        u16(static_cast<std::uint32_t>(a3.size())) + a3 + u16(0x3003) +
                        u16(static_cast<std::uint32_t>(s3003.size())) + s3003;
    return dwarf_entry(0x0013, attrs);
}

// A 100-byte part: an entry with one reference, then a tag-0 entry.
std::string plain_part()
{
    std::string e = dwarf_entry(0x0011, u16(0x0012) + u32(0x20));
    return e + dwarf_entry(0, std::string(100 - e.size() - 6, 'z'));
}

TEST(Relocation, EveryReferenceGrowsByTheShift)
{
    std::string part = referencing_part();
    ASSERT_EQ(part.size(), 60u);
    Bytes b = bytes(part);
    std::ostringstream out;
    Context cx{out, {}};
    ASSERT_TRUE(relocate_debug_references(cx, b, 100));
    std::string want = part;
    put32(want, 8, 0x74);
    put32(want, 16, 0x6C);
    put32(want, 38, 0x84);
    EXPECT_EQ(text(b), want);
    EXPECT_EQ(out.str(), "");
}

struct WalkCase {
    const char *what;
    std::string part;
    std::string result;    // after a shift of 0x100, when the walk succeeds
    const char *message;   // else the Dwarf error
};

TEST(Relocation, EntriesAndForms)
{
    std::string values = u16(0x0011) + u32(5) + u16(0x0025) + u16(6) + u16(0x0036) + u32(7) + u16(0x0047) +
                         std::string(8, '\x01') + u16(0x0038) + std::string("ab\0", 3) + u16(0x0044) + u32(2) +
                         "xy";
    std::string ref = dwarf_entry(1, u16(0x0012) + u32(1));
    std::string ref_shifted = dwarf_entry(1, u16(0x0012) + u32(0x101));
    const WalkCase cases[] = {
        {"null entries", u32(4) + u32(0) + ref, u32(4) + u32(0) + ref_shifted, nullptr},
        {"5-byte padding", u32(5) + std::string(1, '\0') + ref, u32(5) + std::string(1, '\0') + ref_shifted, nullptr},
        {"tag 0", dwarf_entry(0, u16(0x0010) + u32(1)) + ref, dwarf_entry(0, u16(0x0010) + u32(1)) + ref_shifted,
         nullptr},
        {"plain forms", dwarf_entry(1, values), dwarf_entry(1, values), nullptr},
        {"other blocks", dwarf_entry(1, u16(0x0093) + u16(4) + u32(1)), dwarf_entry(1, u16(0x0093) + u16(4) + u32(1)),
         nullptr},
        {"index by reference",
         dwarf_entry(1, u16(0x00A3) + u16(16) + std::string(1, '\x07') + u32(3) + u16(1) + "a" + u16(0) +
                            std::string(1, '\x08') + u16(0x0063) + u16(1) + "q"),
         dwarf_entry(1, u16(0x00A3) + u16(16) + std::string(1, '\x07') + u32(3) + u16(1) + "a" + u16(0) +
                            std::string(1, '\x08') + u16(0x0063) + u16(1) + "q"),
         nullptr},
        {"form 0", dwarf_entry(1, u16(0x0010) + u32(1)), "", "dbgjoin:[error] Dwarf error.(tag_name(0))\n"},
        {"form 9", dwarf_entry(1, u16(0x0019)), "", "dbgjoin:[error] Dwarf error.(tag_name(*))\n"},
        {"format 9", dwarf_entry(1, u16(0x00A3) + u16(1) + "\x09"), "", "dbgjoin:[error] Dwarf error.(fmt_name(0))\n"},
        {"0x3003 with code 3", dwarf_entry(1, u16(0x3003) + u16(1) + "\x03"), "",
         "dbgjoin:[error] Dwarf error.(fmt_name(0))\n"},
        {"entry past the part", u32(40) + u16(1) + u16(0x0012) + u32(1), "", "dbgjoin:[error] Dwarf error.(length)\n"},
        {"short tail", ref + "\x05", "", "dbgjoin:[error] Dwarf error.(length)\n"},
        {"value past the entry", dwarf_entry(1, u16(0x0012) + "ab"), "", "dbgjoin:[error] Dwarf error.(length)\n"},
        {"block past the entry", dwarf_entry(1, u16(0x0083) + u16(9) + u32(1)), "",
         "dbgjoin:[error] Dwarf error.(length)\n"},
        {"4-byte block past the entry", dwarf_entry(1, u16(0x0014) + u32(0xFFFFFFF0)), "",
         "dbgjoin:[error] Dwarf error.(length)\n"},
        {"string without end", dwarf_entry(1, u16(0x0038) + "abc"), "", "dbgjoin:[error] Dwarf error.(length)\n"},
        {"subscripts without end", dwarf_entry(1, u16(0x00A3) + u16(11) + std::string(1, '\0') + u16(1) + u32(0) +
                                                      u32(0)),
         "", "dbgjoin:[error] Dwarf error.(length)\n"},
    };
    for (const WalkCase &c : cases) {
        Bytes b = bytes(c.part);
        std::ostringstream out;
        Context cx{out, {}};
        bool ok = relocate_debug_references(cx, b, 0x100);
        EXPECT_EQ(ok, c.message == nullptr) << c.what;
        if (ok)
            EXPECT_EQ(text(b), c.result) << c.what;
        else
            EXPECT_EQ(out.str(), c.message) << c.what;
    }
}

class JoinTest : public Scratch {
protected:
    int dbgjoin(const std::vector<std::string> &args)
    {
        Context cx = context();
        return run(cx, args);
    }
};

TEST_F(JoinTest, TwoSideFilesAreJoinedAndTheSecondIsRelocated)
{
    write("app.exe", image_file(0x12345678, {}));
    write("a.obj", object_file(11, {}));
    write("b.obj", object_file(22, {}));
    // Written as the compiler names them; found apart from case.
    write("a.dgq", side_file(11, "first-a", referencing_part(), "_QvA_identification_long", "T1.0"));
    write("b.dgq", side_file(22, "first-b-part", plain_part(), "_QvB", "T2.0"));
    ASSERT_EQ(dbgjoin({"/TLINK2", "a.obj", "b.obj", "-out:app.exe"}), 0);
    EXPECT_EQ(output(), "");
    std::string y = read("app.ydg");
    ASSERT_EQ(y.size(), 162u + 19 + 160);
    EXPECT_EQ(y.substr(0, 24), "Tessuro Z90/C DEBUG INFO");
    EXPECT_EQ(get32(y, 24), 0x12345678u);
    EXPECT_EQ(y.substr(28, 4), "T1.0");   // the last header read
    EXPECT_EQ(get32(y, 32), 2u);
    EXPECT_EQ(y.substr(36, 14), std::string(14, '*'));
    EXPECT_EQ(get32(y, 50), 162u);
    EXPECT_EQ(get32(y, 54), 19u);
    EXPECT_EQ(get32(y, 58), 181u);
    EXPECT_EQ(get32(y, 62), 160u);
    // The object list is b, a.
    EXPECT_EQ(get32(y, 66), 162u);
    EXPECT_EQ(get32(y, 70), 12u);
    EXPECT_EQ(get32(y, 74), 181u);
    EXPECT_EQ(get32(y, 78), 100u);
    EXPECT_EQ(y.substr(82, 20), std::string("_QvB") + std::string(16, '\0'));
    EXPECT_EQ(y.substr(102, 12), std::string(12, '*'));
    EXPECT_EQ(get32(y, 114), 174u);
    EXPECT_EQ(get32(y, 118), 7u);
    EXPECT_EQ(get32(y, 122), 281u);
    EXPECT_EQ(get32(y, 126), 60u);
    EXPECT_EQ(y.substr(130, 20), std::string("_QvA_identification") + std::string(1, '\0'));
    EXPECT_EQ(y.substr(162, 19), "first-b-partfirst-a");
    EXPECT_EQ(y.substr(181, 100), plain_part());
    std::string moved = referencing_part();
    put32(moved, 8, 0x74);
    put32(moved, 16, 0x6C);
    put32(moved, 38, 0x84);
    EXPECT_EQ(y.substr(281), moved);
}

TEST_F(JoinTest, OneSideFileIsWrittenUnchanged)
{
    write("app.exe", image_file(5, {"_QvX"}));
    write("x.obj", object_file(3, {"_QvX"}));
    write("x.DGQ", side_file(3, "12345", referencing_part(), "_QvX"));
    ASSERT_EQ(dbgjoin({"x.obj", "-exe", "app.exe"}), 0);
    std::string y = read("app.ydg");
    EXPECT_EQ(get32(y, 66), 114u);
    EXPECT_EQ(get32(y, 74), 119u);
    EXPECT_EQ(y.substr(119), referencing_part());
}

TEST_F(JoinTest, TheJoinedFileStandsBesideTheImage)
{
    write("bin/app.exe", image_file(5, {}));
    write("src/x.obj", object_file(3, {}));
    write("src/x.dgq", side_file(3, "1", "", "_QvX"));
    ASSERT_EQ(dbgjoin({"/TLINK2", "src\\x.obj", "/OUT:bin\\app.exe"}), 0);
    EXPECT_EQ(output(), "");
    EXPECT_EQ(read("bin/app.ydg").size(), 115u);
}

TEST_F(JoinTest, StaleAndMissingSideFilesAreSkipped)
{
    write("app.exe", image_file(5, {}));
    write("x.obj", object_file(3, {}));
    write("e.obj", object_file(3, {}));
    write("c.obj", object_file(3, {}));
    write("k.obj", object_file(3, {}));
    write("x.dgq", side_file(2, "x", "", "_QvX"));
    write("e.DGQ", "");
    write("k.DGQ", side_file(3, "kept", "", "_QvK"));
    ASSERT_EQ(dbgjoin({"/TLINK2", "k.obj", "c.obj", "e.obj", "x.obj", "/out:app.exe"}), 0);
    EXPECT_EQ(output(),
              "dbgjoin:[warning] x.DGQ file newest x.obj file. Can not debug x.obj file.\n"
              "dbgjoin:[warning] c.DGQ file open error.(2) Can not debug c.obj file.\n");
    std::string y = read("app.ydg");
    EXPECT_EQ(get32(y, 32), 1u);
    EXPECT_EQ(y.substr(114), "kept");
}

TEST_F(JoinTest, NoSideFileKeptWritesNothing)
{
    write("app.exe", image_file(5, {}));
    write("x.obj", object_file(3, {}));
    ASSERT_EQ(dbgjoin({"/TLINK2", "x.obj", "/out:app.exe"}), 0);
    EXPECT_FALSE(platform::file_exists("app.ydg"));
    EXPECT_EQ(output(), "dbgjoin:[warning] x.DGQ file open error.(2) Can not debug x.obj file.\n");
}

TEST_F(JoinTest, AnUnwalkableSecondPartLeavesTheOlderFile)
{
    write("app.exe", image_file(5, {}));
    write("a.obj", object_file(1, {}));
    write("b.obj", object_file(2, {}));
    write("a.DGQ", side_file(1, "", dwarf_entry(1, u16(0x0010) + u32(1)), "_QvA"));
    write("b.DGQ", side_file(2, "", plain_part(), "_QvB"));
    write("app.ydg", "older");
    EXPECT_EQ(dbgjoin({"/TLINK2", "a.obj", "b.obj", "/out:app.exe"}), 1);
    EXPECT_EQ(output(),
              "dbgjoin:[error] Dwarf error.(tag_name(0))\n"
              "dbgjoin:[error] Dwarf sibling set error.\n"
              "dbgjoin:[error] Debug struct put error.\n");
    EXPECT_EQ(read("app.ydg"), "older");
    auto names = platform::list_directory(".");
    ASSERT_TRUE(names);
    EXPECT_EQ(names->size(), 6u);   // no temporary left behind
}

TEST_F(JoinTest, LoadFailures)
{
    write("a.obj", object_file(1, {}));
    write("short.obj", "L\x01");
    write("short.DGQ", side_file(1, "", "", ""));
    std::string bad = side_file(1, "abc", "", "_QvA");
    put32(bad, 40, 0xFFFFFFF0);
    write("a.DGQ", bad);
    const std::pair<const char *, const char *> cases[] = {
        {"a.obj", "dbgjoin:[error] a.DGQ read error.\ndbgjoin:[error] Debug file get error.\n"},
        {"short.obj", "dbgjoin:[error] short.obj read error.\ndbgjoin:[error] Debug file get error.\n"},
        {"gone.obj", "dbgjoin:[error] gone.obj file open error.(2)\ndbgjoin:[error] Debug file get error.\n"},
    };
    for (auto [object, messages] : cases) {
        out_.str("");
        Context cx = context();
        EXPECT_THROW(load_side_files(cx, {object}, {side_file_name(object)}), Failure);
        EXPECT_EQ(output(), messages);
    }
}

TEST_F(JoinTest, AnImageThatCannotBeReadWritesNothing)
{
    SideFiles sides;
    sides.entries.push_back({bytes("1"), bytes("2"), "_QvA"});
    write("short.exe", "MZ");
    const std::pair<const char *, const char *> cases[] = {
        {"gone.exe", "dbgjoin:[error] gone.exe file open error.(2)\ndbgjoin:[error] Debug struct put error.\n"},
        {"short.exe", "dbgjoin:[error] short.exe read error.\n"},
    };
    for (auto [image, messages] : cases) {
        out_.str("");
        Context cx = context();
        EXPECT_THROW(write_joined_debug_file(cx, image, "app.ydg", sides), Failure);
        EXPECT_EQ(output(), messages);
        EXPECT_FALSE(platform::file_exists("app.ydg"));
    }
}

TEST_F(JoinTest, TheProgramWritesTheJoinedFile)
{
    write("app.exe", image_file(5, {"_QvX"}));
    write("x.obj", object_file(3, {"_QvX"}));
    write("x.dgq", side_file(3, "12345", plain_part(), "_QvX"));
    platform::SpawnOptions opts;
    opts.stdout_path = "out";
    auto r = platform::run_process({RZQ_DBGJOIN, "/TLINK2", "x.obj", "-out:app.exe"}, opts);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read("out"), "");
    EXPECT_EQ(read("app.ydg").size(), 114u + 5 + 100);
}

}  // namespace
}  // namespace rzq::dbgjoin::test
