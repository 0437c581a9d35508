#include "tools/binwrap/binwrap.h"

#include <cstdlib>

#include "tools/common/test_support.h"

namespace {

using tools::test::Outcome;
using tools::test::Scratch;

std::uint32_t u32(const std::string& b, std::size_t at)
{
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}
std::uint32_t u16(const std::string& b, std::size_t at) { return u32(b + "\0\0", at) & 0xFFFF; }

// The 32-byte empty entry that opens every 32-bit .RES file.
const std::string kEmptyEntry = std::string("\0\0\0\0\x20\0\0\0\xff\xff\0\0\xff\xff\0\0", 16) + std::string(16, '\0');

class BinwrapTest : public Scratch {
protected:
    Outcome binwrap(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv = {RZQ_BINWRAP};
        argv.insert(argv.end(), args.begin(), args.end());
        return run_program(argv);
    }
    // Runs a shell command line, true when it succeeded.
    static bool sh(const std::string& command) { return std::system((command + " >tool.log 2>&1").c_str()) == 0; }
};

TEST_F(BinwrapTest, TheEmptyEntryAloneGivesTheBareObject)
{
    write("in.res", kEmptyEntry);
    Outcome r = binwrap({"-nologo", "in.res", "objs/res.obj"});
    // The output's folder must exist; binwrap makes no folders.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "could not open objs/res.obj\n");
    std::filesystem::create_directory("objs");
    r = binwrap({"-NOLOGO", "in.res", "objs/res.obj"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    std::string o = read("objs/res.obj");
    ASSERT_EQ(o.size(), 246u);
    EXPECT_EQ(u16(o, 0), 0x014Cu);
    EXPECT_EQ(u16(o, 2), 3u);                     // sections
    EXPECT_EQ(u32(o, 8), 206u);                   // symbol table
    EXPECT_EQ(u32(o, 12), 2u);                    // symbols
    EXPECT_EQ(o.substr(20, 8), ".debug$S");
    EXPECT_EQ(u32(o, 20 + 16), 50u);              // Sdbg
    EXPECT_EQ(u32(o, 60 + 16), 16u);              // the root table alone
    EXPECT_EQ(u32(o, 100 + 16), 0u);              // no data
    EXPECT_EQ(u16(o, 144), 14u);                  // object-name record: n + 7
    EXPECT_EQ(o.substr(152, 8), std::string("\x07res.obj"));
    EXPECT_EQ(o.substr(169, 21), "Zelto BINWRAP VER 2.2");
    EXPECT_EQ(u32(o, 242), 0u);                   // the string table's size word
}

TEST_F(BinwrapTest, UsageFilesAndTruncatedInput)
{
    write("in.res", kEmptyEntry);
    struct Case {
        std::vector<std::string> args;
        std::string res;   // written to t.res first when not empty
        int status;
        std::string out;
    };
    // An entry of 6 data bytes with the named type "AB" and the id 1.
    std::string entry = std::string("\x06\0\0\0\x20\0\0\0A\0B\0\0\0\xff\xff\x01\0\0\0", 20) +
                        std::string(16, '\0') + "data12\0\0";
    const Case cases[] = {
        {{}, "", 1, "BINWRAP Version 2.2 (resource file to COFF object converter)\n"
                    "Usage: BINWRAP [-nologo] input.RES output.OBJ\n"},
        {{"-nologo", "in.res"}, "", 1, "Usage: BINWRAP [-nologo] input.RES output.OBJ\n"},
        {{"-nologo", "gone.res", "x.obj"}, "", 2, "could not open gone.res\n"},
        {{"-nologo", "in.res", "in.res"}, "", 2, "could not open in.res\n"},
        {{"-nologo", "t.res", "x.obj"}, kEmptyEntry + entry.substr(0, 3), 1,
         "eof encountered during read in get_word\n"},
        {{"-nologo", "t.res", "x.obj"}, kEmptyEntry + entry.substr(0, 11), 1,
         "end of file encountered during getordinalorname\n"},
        {{"-nologo", "t.res", "x.obj"}, kEmptyEntry + entry.substr(0, 26), 1,
         "eof encountered during read in get_word\n"},
        {{"-nologo", "t.res", "x.obj"}, kEmptyEntry + entry.substr(0, 40), 1,
         "eof encountered during read in get_word\n"},
        {{"-nologo", "t.res", "x.obj"}, kEmptyEntry + entry, 0, ""},
    };
    for (const Case& c : cases) {
        if (!c.res.empty())
            write("t.res", c.res);
        Outcome r = binwrap(c.args);
        EXPECT_EQ(r.status, c.status) << c.out;
        EXPECT_EQ(r.out, c.out);
        // A failed run leaves no object behind.
        EXPECT_EQ(exists("x.obj"), c.status == 0) << c.out;
    }
    EXPECT_EQ(read("in.res"), kEmptyEntry);
}

// Each resource takes one relocation of ".rsrc$01", whose count is 16 bits.
TEST_F(BinwrapTest, AtMost65535ResourcesGoIntoOneObject)
{
    auto res = [](std::uint32_t count) {
        std::string b = kEmptyEntry;
        for (std::uint32_t i = 0; i < count; ++i) {
            // Type 1 + i / 32768, name id i % 32768, 4 data bytes.
            std::string e = std::string("\x04\0\0\0\x20\0\0\0\xff\xff", 10);
            e += static_cast<char>(1 + i / 32768), e += '\0', e += "\xff\xff";
            e += static_cast<char>(i & 0xFF), e += static_cast<char>(i >> 8 & 0x7F);
            b += e + std::string(16, '\0') + "data";
        }
        return b;
    };
    write("ok.res", res(65535));
    Outcome r = binwrap({"-nologo", "ok.res", "ok.obj"});
    ASSERT_EQ(r.status, 0) << r.out;
    std::string o = read("ok.obj");
    EXPECT_EQ(u16(o, 60 + 32), 65535u);           // .rsrc$01 NumberOfRelocations
    EXPECT_EQ(u32(o, 100 + 16), 4u * 65535);      // .rsrc$02 data
    write("big.res", res(65536));
    r = binwrap({"-nologo", "big.res", "big.obj"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "more than 65535 resources for one object\n");
    EXPECT_FALSE(exists("big.obj"));
}

#if !defined(__SANITIZE_ADDRESS__)
TEST_F(BinwrapTest, AnInputLargerThanTheMemoryThereIsIsRefused)
{
    Outcome r = run_program({"/bin/sh", "-c", "ulimit -v 50000 && exec \"$0\" -nologo /dev/zero x.obj", RZQ_BINWRAP});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "not enough memory\n");
    EXPECT_FALSE(exists("x.obj"));
}
#endif

TEST_F(BinwrapTest, CompiledResourcesLinkIntoAnImage)
{
    write("app.rc",
          "1 MYDATA { \"abcde\" }\n"
          "ICON2 MYDATA { \"xy\" }\n"
          "icon2 MYDATA { \"zz\" }\n"
          "2 RCDATA { \"12345678\" }\n");
    ASSERT_TRUE(sh("llvm-rc -no-preprocess -fo app.res app.rc")) << read("tool.log");
    Outcome r = binwrap({"app.res", "app.obj"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind("BINWRAP Version 2.2", 0), 0u);

    ASSERT_TRUE(sh("llvm-readobj --sections --relocations app.obj")) << read("tool.log");
    std::string sections = read("tool.log");
    for (const char* text : {"Name: .debug$S", "Name: .rsrc$01", "Name: .rsrc$02", "RelocationCount: 3",
                             "IMAGE_REL_I386_DIR32NB .rsrc$02"})
        EXPECT_NE(sections.find(text), std::string::npos) << text << "\n" << sections;

    // No @feat.00 symbol: the object is not marked safe for SafeSEH.
    ASSERT_TRUE(sh("lld-link -dll -noentry -machine:x86 -safeseh:no -out:app.dll app.obj")) << read("tool.log");
    ASSERT_TRUE(sh("llvm-readobj --coff-resources app.dll")) << read("tool.log");
    std::string res = read("tool.log");
    // MYDATA (a name) first, then RCDATA (id 10); under MYDATA the name
    // ICON2 once, then the id 1.
    auto at = [&](const std::string& text, std::size_t from = 0) { return res.find(text, from); };
    std::size_t mydata = at("Type: MYDATA"), rcdata = at("Type: RCDATA (ID 10)");
    ASSERT_NE(mydata, std::string::npos) << res;
    ASSERT_NE(rcdata, std::string::npos) << res;
    EXPECT_LT(mydata, rcdata);
    std::size_t icon2 = at("Name: ICON2", mydata), id1 = at("Name: (ID 1)", mydata);
    ASSERT_NE(icon2, std::string::npos) << res;
    EXPECT_LT(icon2, id1);
    EXPECT_EQ(at("Name: ICON2", icon2 + 1), std::string::npos) << res;
    // The data: the first ICON2 ("xy"), "abcde" 4 bytes on, then 8 more.
    std::string data = read("app.dll");
    std::size_t xy = data.find(std::string("xy\0\0abcde\0\0\0" "12345678", 20));
    EXPECT_NE(xy, std::string::npos);
    EXPECT_EQ(data.find("zz"), std::string::npos);
}

}  // namespace
