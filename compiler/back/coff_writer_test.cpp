#include "back/coff_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "back/bytes_test_util.h"

namespace rzq::back {
namespace {

using testing_support::u16;
using testing_support::u32;

class CoffWriter : public ::testing::Test {
protected:
    void begin(const std::string& source = "prog.f90", bool debug = false) {
        // One file per test: the tests may run in parallel processes.
        path_ = ::testing::TempDir() + "coff_writer_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".obj";
        file_ = std::fopen(path_.c_str(), "w+b");
        ASSERT_NE(file_, nullptr);
        ObjFileSetup setup;
        setup.stream = file_;
        setup.file_name = path_.c_str();
        setup.source_name = source;
        setup.directory = "/work/dir";
        setup.letters = "qwertyui";
        setup.time_stamp = 1234567;
        setup.debug_information = debug;
        obj_begin_file(setup);
    }
    std::vector<std::uint8_t> finish() {
        obj_write_file();
        std::fflush(file_);
        std::fseek(file_, 0, SEEK_END);
        long n = std::ftell(file_);
        std::vector<std::uint8_t> b(static_cast<std::size_t>(n));
        std::fseek(file_, 0, SEEK_SET);
        EXPECT_EQ(std::fread(b.data(), 1, b.size(), file_), b.size());
        std::fclose(file_);
        file_ = nullptr;
        return b;
    }
    void TearDown() override {
        if (file_) std::fclose(file_);
        std::remove(path_.c_str());
    }
    // Symbol record i of the table.
    static std::size_t symbol_at(const std::vector<std::uint8_t>& b, int i) { return u32(b, 8) + 18u * static_cast<unsigned>(i); }
    static std::string short_name(const std::vector<std::uint8_t>& b, std::size_t at) {
        return std::string(reinterpret_cast<const char*>(&b[at]), strnlen(reinterpret_cast<const char*>(&b[at]), 8));
    }
    std::string path_;
    std::FILE* file_ = nullptr;
};

TEST_F(CoffWriter, HeaderSectionsAndFirstSymbols) {
    begin();
    static const std::uint8_t code[] = {0xc3};
    obj_define_symbol(symkind::kGlobalProc, "_MAIN__", 0);
    obj_append_bytes(sect::kText, code, 1, 1);
    obj_end_unit();
    std::vector<std::uint8_t> b = finish();
    EXPECT_EQ(u16(b, 0), 0x14c);
    EXPECT_EQ(u16(b, 2), 6);
    EXPECT_EQ(u32(b, 4), 1234567u);
    const char* names[] = {".text", ".data", ".rdata", ".CRT$XCU", ".drectve", ".bss"};
    const std::uint32_t characteristics[] = {0x60500020, 0xc0500040, 0x40400040, 0xc0300040, 0x00100a00, 0xc0400080};
    for (int k = 0; k < 6; ++k) {
        std::size_t h = 20 + 40u * static_cast<unsigned>(k);
        EXPECT_EQ(short_name(b, h), names[k]);
        EXPECT_EQ(u32(b, h + 36), characteristics[k]) << names[k];
    }
    EXPECT_EQ(u32(b, 20 + 16), 1u);    // .text size
    EXPECT_EQ(u32(b, 20 + 20), 260u);  // .text raw data
    EXPECT_EQ(b[260], 0xc3);
    // .file with its name, .dir, .ver "QvSIV4.010".
    std::size_t s = symbol_at(b, 0);
    EXPECT_EQ(short_name(b, s), ".file");
    EXPECT_EQ(static_cast<std::int16_t>(u16(b, s + 12)), -2);
    EXPECT_EQ(b[s + 16], 103);
    EXPECT_EQ(b[s + 17], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[s + 18])), "prog.f90");
    EXPECT_EQ(short_name(b, symbol_at(b, 2)), ".dir");
    EXPECT_EQ(short_name(b, symbol_at(b, 4)), ".ver");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[symbol_at(b, 5)])), "QvSIV4.010");
    std::size_t feat = symbol_at(b, 6);
    EXPECT_EQ(short_name(b, feat), "@feat.00");
    EXPECT_EQ(u32(b, feat + 8), 1u);
    EXPECT_EQ(static_cast<std::int16_t>(u16(b, feat + 12)), -1);
    std::size_t m = symbol_at(b, 7);
    EXPECT_EQ(short_name(b, m), "_MAIN__");
    EXPECT_EQ(u16(b, m + 12), 1);
    EXPECT_EQ(u16(b, m + 14), 0x20);
    EXPECT_EQ(b[m + 16], 2);
    // Section symbols follow, two records apart; the symbol count covers them.
    EXPECT_EQ(short_name(b, symbol_at(b, 8)), ".text");
    EXPECT_EQ(short_name(b, symbol_at(b, 18)), ".bss");
    EXPECT_EQ(u32(b, 12), 20u);
}

TEST_F(CoffWriter, LongNamesGoToTheStringTable) {
    begin(std::string(18, 'a'));
    obj_define_symbol(symkind::kGlobalData, "_eight_c", 0);
    obj_define_symbol(symkind::kGlobalData, "_nine_chr", 0);
    obj_append_zeros(sect::kData, 8);
    obj_end_unit();
    std::vector<std::uint8_t> b = finish();
    // An 18-character file name takes two auxiliary records.
    EXPECT_EQ(b[symbol_at(b, 0) + 17], 2);
    EXPECT_EQ(short_name(b, symbol_at(b, 3)), ".dir");
    int first = 3 + 2 + 2 + 1;  // .dir "/work/dir" has one record, .ver one, then @feat.00
    std::size_t eight = symbol_at(b, first);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[eight]), 8), "_eight_c");
    std::size_t nine = symbol_at(b, first + 1);
    EXPECT_EQ(u32(b, nine), 0u);
    std::size_t strings = symbol_at(b, static_cast<int>(u32(b, 12)));
    EXPECT_EQ(u32(b, strings), 4u + 10u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[strings + u32(b, nine + 4)])), "_nine_chr");
}

TEST_F(CoffWriter, ReferenceDefinedLaterIsWrittenAsDefinedAndFirstDefinitionWins) {
    begin();
    obj_add_symbol_relocation("_f", reloc::kRel32, sect::kText, 1, 0);
    static const std::uint8_t call[] = {0xe8, 0, 0, 0, 0};
    obj_append_bytes(sect::kText, call, 5, 1);
    obj_define_symbol(symkind::kGlobalProc, "_f", 5);
    obj_define_symbol(symkind::kGlobalProc, "_f", 0);
    static const std::uint8_t ret[] = {0xc3};
    obj_append_bytes(sect::kText, ret, 1, 1);
    obj_end_unit();
    EXPECT_EQ(obj_symbol_value("_f"), 5);
    std::vector<std::uint8_t> b = finish();
    std::size_t f = symbol_at(b, 7);
    EXPECT_EQ(short_name(b, f), "_f");
    EXPECT_EQ(u16(b, f + 12), 1);
    EXPECT_EQ(u32(b, f + 8), 5u);
    // One REL32 relocation against symbol 6 at offset 1.
    std::size_t r = u32(b, 20 + 24);
    EXPECT_EQ(u16(b, 20 + 32), 1);
    EXPECT_EQ(u32(b, r), 1u);
    EXPECT_EQ(u32(b, r + 4), 7u);
    EXPECT_EQ(u16(b, r + 8), 20);
}

TEST_F(CoffWriter, LabelRelocationsUseTheSectionSymbolAndTheLabelOffset) {
    begin();
    static const char text[] = "hello";
    obj_append_zeros(sect::kRdata, 4);
    obj_add_position_record(6, obj_item_counter(sect::kRdata), 1);
    obj_append_bytes(sect::kRdata, text, 6, 1);
    obj_advance_section(sect::kRdata, obj_item_counter(sect::kRdata));
    obj_item_counter(sect::kRdata) = 0;
    static const std::uint8_t push[] = {0x68, 0, 0, 0, 0};
    obj_append_bytes(sect::kText, push, 5, 1);
    obj_add_relocation(reloc::kDir32, 6, sect::kText, 1, 2, 1);
    obj_end_unit();
    std::vector<std::uint8_t> b = finish();
    EXPECT_EQ(u32(b, 261), 6u);  // label offset 4 + addend 2
    std::size_t r = u32(b, 20 + 24);
    EXPECT_EQ(u32(b, r + 4), 11u);  // .rdata section symbol: .text is 7, .data 9, .rdata 11
    EXPECT_EQ(short_name(b, symbol_at(b, 11)), ".rdata");
}

TEST_F(CoffWriter, RepeatedZerosAreOneChunkAndRawDataIsComplete) {
    begin();
    static const std::uint8_t one = 7;
    obj_append_bytes(sect::kData, &one, 1, 1);
    obj_append_zeros(sect::kData, 5000);
    std::uint32_t word = 0x01020304;
    obj_append_bytes(sect::kData, &word, 4, 3);
    obj_end_unit();
    std::vector<std::uint8_t> b = finish();
    EXPECT_EQ(u32(b, 60 + 16), 5013u);
    std::size_t raw = u32(b, 60 + 20);
    EXPECT_EQ(raw, 260u);
    EXPECT_EQ(b[raw], 7);
    EXPECT_EQ(b[raw + 5000], 0);
    EXPECT_EQ(u32(b, raw + 5001), 0x01020304u);
    EXPECT_EQ(u32(b, raw + 5009), 0x01020304u);
}

TEST_F(CoffWriter, SymbolSizeIsPublishedInRdata) {
    begin();
    obj_define_symbol(symkind::kGlobalProc, "_p", 0);
    static const std::uint8_t code[] = {0x90, 0x90, 0xc3};
    obj_append_bytes(sect::kText, code, 3, 1);
    EXPECT_EQ(obj_set_symbol_size("_p", -1), 3);
    EXPECT_EQ(obj_symbol_value("_rzv_sz__p"), 0);
    EXPECT_DEATH(obj_set_symbol_size("_absent", -1), "internal error: 0xf1\\(1\\)");
}

TEST_F(CoffWriter, SourceNameIsCutToWhatTheAuxiliaryCountHolds) {
    // 4589 characters take 255 records; one more would need 256.
    for (std::size_t length : {4589u, 4590u, 20000u}) {
        begin(std::string(length, 'n'));
        obj_define_symbol(symkind::kGlobalProc, "_p", 0);
        obj_end_unit();
        std::vector<std::uint8_t> b = finish();
        std::size_t file = symbol_at(b, 0);
        EXPECT_EQ(b[file + 17], 255) << length;
        EXPECT_EQ(b[file + 18 + 4588], 'n') << length;
        EXPECT_EQ(b[file + 18 + 4589], 0) << length;
        EXPECT_EQ(short_name(b, symbol_at(b, 256)), ".dir") << length;
        EXPECT_EQ(short_name(b, symbol_at(b, 256 + 2 + 2 + 1)), "_p") << length;
        EXPECT_EQ(u32(b, 12), 256u + 2 + 2 + 1 + 1 + 12) << length;
        // A reader walks past the auxiliary records to the program symbol.
        if (std::FILE* probe = std::fopen("/usr/bin/llvm-readobj", "rb")) {
            std::fclose(probe);
            std::string listing = path_ + ".txt";
            std::string command = "/usr/bin/llvm-readobj --symbols " + path_ + " >" + listing + " 2>&1";
            EXPECT_EQ(std::system(command.c_str()), 0) << length;
            std::string text;
            if (std::FILE* f = std::fopen(listing.c_str(), "rb")) {
                char chunk[4096];
                for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
                std::fclose(f);
            }
            std::remove(listing.c_str());
            EXPECT_NE(text.find("Name: .dir"), std::string::npos) << length;
            EXPECT_NE(text.find("Name: _p\n"), std::string::npos) << length << text.substr(0, 2000);
        }
        TearDown();
    }
}

TEST_F(CoffWriter, SizeOfRawDataIsTheRunningSize) {
    begin();
    static const std::uint8_t code[] = {0x90, 0xc3};
    obj_append_bytes(sect::kText, code, 2, 1);
    std::uint32_t word = 0x11223344;
    obj_append_bytes(sect::kData, &word, 4, 1);
    obj_end_unit();
    // Appended to .rdata and .CRT$XCU, only .CRT$XCU advanced: .rdata shows nothing.
    obj_append_bytes(sect::kRdata, &word, 4, 2);
    obj_append_bytes(sect::kCrt, &word, 4, 1);
    obj_advance_section(sect::kCrt, 4);
    std::vector<std::uint8_t> b = finish();
    const std::uint32_t sizes[] = {2, 4, 0, 4, 0, 0};
    const std::uint32_t raw[] = {260, 262, 266, 266, 270, 0};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(u32(b, 20 + 40u * static_cast<unsigned>(k) + 16), sizes[k]) << k;
        EXPECT_EQ(u32(b, 20 + 40u * static_cast<unsigned>(k) + 20), raw[k]) << k;
    }
    EXPECT_EQ(u32(b, 262), 0x11223344u);
    EXPECT_EQ(u32(b, 266), 0x11223344u);
    EXPECT_EQ(u32(b, 8), 270u);  // the symbol table follows the written data
}

TEST_F(CoffWriter, CommonAreaValueIsItsSize) {
    begin();
    obj_define_symbol(symkind::kCommon, "_blk", 12);
    EXPECT_EQ(obj_symbol_value("_blk"), 12);
    obj_set_symbol_size("_blk", 400);
    obj_define_symbol(symkind::kCommon, "_nosize", 24);
    std::vector<std::uint8_t> b = finish();
    std::size_t blk = symbol_at(b, 7), nosize = symbol_at(b, 8);
    EXPECT_EQ(short_name(b, blk), "_blk");
    EXPECT_EQ(u32(b, blk + 8), 400u);
    EXPECT_EQ(u16(b, blk + 12), 0);
    EXPECT_EQ(short_name(b, nosize), "_nosize");
    EXPECT_EQ(u32(b, nosize + 8), 0u);
}

TEST_F(CoffWriter, DebugKindsNeverReachTheObject) {
    begin();
    static const std::uint8_t line[] = {1, 2, 3, 4};
    EXPECT_DEATH(obj_append_bytes(sect::kDebugLine, line, 4, 1), "internal error: 0xf1\\(3\\)");
    EXPECT_DEATH(obj_append_zeros(sect::kDebugLine, 4), "internal error: 0xf1\\(3\\)");
    EXPECT_DEATH(obj_append_bytes(sect::kDebugInfo, line, 4, 1), "internal error: 0xf1\\(3\\)");
}

TEST_F(CoffWriter, DebugRelocationsBecomeANumberedTableInRdata) {
    begin();
    obj_define_symbol(symkind::kGlobalProc, "_p", 0);
    static const std::uint8_t ret[] = {0xc3};
    obj_append_bytes(sect::kText, ret, 1, 1);
    obj_end_unit();
    obj_add_symbol_relocation("_p", reloc::kDir32, sect::kDebugInfo, 40, 0);
    obj_add_symbol_relocation("_p", reloc::kDir32, sect::kDebugInfo, 8, 0);
    std::vector<std::uint8_t> b = finish();
    // .rdata: 1, field, 2, field, two zero words.
    std::size_t rdata = u32(b, 100 + 20);
    ASSERT_EQ(u32(b, 100 + 16), 24u);
    EXPECT_EQ(u32(b, rdata), 1u);
    EXPECT_EQ(u32(b, rdata + 8), 2u);
    EXPECT_EQ(u32(b, rdata + 16), 0u);
    EXPECT_EQ(u16(b, 100 + 32), 2);
    std::size_t r = u32(b, 100 + 24);
    EXPECT_EQ(u32(b, r), 4u);
    EXPECT_EQ(u16(b, r + 8), 7);  // DIR32NB
    EXPECT_EQ(u32(b, r + 10), 12u);
    // The identification symbol names the table: "_Qv", 8 letters, reversed time digits.
    std::size_t q = symbol_at(b, 8);
    std::size_t strings = symbol_at(b, static_cast<int>(u32(b, 12)));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[strings + u32(b, q + 4)])), "_Qvqwertyui7654321");
    EXPECT_EQ(b[q + 16], 3);
}

TEST_F(CoffWriter, WithoutDebugRelocationsThereIsNoTable) {
    begin();
    obj_end_unit();
    std::vector<std::uint8_t> b = finish();
    EXPECT_EQ(u32(b, 100 + 16), 0u);
    EXPECT_EQ(u32(b, 100 + 24), 0u);
    EXPECT_EQ(u32(b, 12), 19u);
}

TEST_F(CoffWriter, MoreThan65535RelocationsGetTheOverflowRecord) {
    for (int n : {65535, 65536}) {
        begin();
        static const std::uint8_t call[] = {0xe8, 0, 0, 0, 0};
        for (int i = 0; i < n; ++i) {
            obj_add_symbol_relocation("_ext", reloc::kRel32, sect::kText, 5 * i + 1, 0);
            obj_append_bytes(sect::kText, call, 5, 1);
        }
        obj_end_unit();
        obj_options("r");
        ::testing::internal::CaptureStdout();
        std::vector<std::uint8_t> b = finish();
        std::string out = ::testing::internal::GetCapturedStdout();
        std::size_t r = u32(b, 20 + 24);
        if (n == 65535) {
            EXPECT_EQ(u16(b, 20 + 32), 65535);
            EXPECT_EQ(u32(b, 20 + 36), 0x60500020u);
            EXPECT_EQ(u32(b, r), 1u);
            EXPECT_EQ(out, "");
        } else {
            EXPECT_EQ(u16(b, 20 + 32), 0xffff);
            EXPECT_EQ(u32(b, 20 + 36), 0x61500020u);
            EXPECT_EQ(u32(b, r), 65537u);
            EXPECT_EQ(u16(b, r + 8), 0);
            EXPECT_EQ(u32(b, r + 10), 1u);
            // The symbol table follows all 65537 entries.
            EXPECT_EQ(u32(b, 8), r + 10u * 65537u);
            EXPECT_EQ(out, "text overflow 0x00010000\n");
        }
        TearDown();
    }
}

TEST_F(CoffWriter, FailedWriteEndsWithStatusTwoAndRemovesTheFile) {
    // The object's name is a real file; its stream is a device that is always full.
    std::string name = ::testing::TempDir() + "coff_writer_full.obj";
    std::FILE* marker = std::fopen(name.c_str(), "wb");
    ASSERT_NE(marker, nullptr);
    std::fclose(marker);
    std::FILE* probe = std::fopen("/dev/full", "rb");
    if (!probe) GTEST_SKIP() << "no /dev/full";
    std::fclose(probe);
    EXPECT_EXIT(
        {
            std::FILE* full = std::fopen("/dev/full", "r+b");
            ObjFileSetup setup;
            setup.stream = full;
            setup.file_name = name.c_str();
            setup.program_name = "rzq_comp";
            setup.letters = "abcdefgh";
            obj_begin_file(setup);
            std::vector<std::uint8_t> code(100000, 0x90);
            obj_append_bytes(sect::kText, code.data(), static_cast<int>(code.size()), 1);
            obj_end_unit();
            obj_write_file();
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "rzq_comp: .*coff_writer_full.obj: No space left on device");
    EXPECT_EQ(std::fopen(name.c_str(), "rb"), nullptr);
}

}  // namespace
}  // namespace rzq::back
