// The information file the listing tool reads: rzq_comp run with a ".fl"
// name, the file read back record by record.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

struct Record {
    std::string tag;
    std::string body;   // the bytes after the tag and the length word
};

std::uint32_t u32_at(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}
std::uint16_t u16_at(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

// The records after the magic; a record whose length leaves the file fails.
std::vector<Record> records_of(const std::string& file) {
    std::vector<Record> out;
    EXPECT_EQ(file.substr(0, 12), "TessuroPagem");
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        Record r{file.substr(at, 4), {}};
        std::uint32_t length = u32_at(file, at + 4);
        if (r.tag == "EOFL") length = 12;   // its length word is 0
        EXPECT_GE(length, 8u) << r.tag;
        EXPECT_LE(at + length, file.size()) << r.tag;
        if (length < 8 || at + length > file.size()) break;
        r.body = file.substr(at + 8, length - 8);
        out.push_back(r);
        at += length;
    }
    EXPECT_EQ(at, file.size());
    return out;
}

struct MessageEntry {
    int number;
    int line;
    std::vector<std::string> inserts;
};

// The message entries of a "MsgI" body (group headers passed over); the
// entry count and sizes checked on the way.
std::vector<MessageEntry> messages_of(const std::string& body, int* headers) {
    std::vector<MessageEntry> out;
    const std::uint32_t count = u32_at(body, 0);
    std::size_t at = 4;
    *headers = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t size = u32_at(body, at);
        EXPECT_EQ(size % 4, 0u);
        EXPECT_LE(at + size, body.size());
        if (size == 8 + ((u16_at(body, at + 6) + 3u) & ~3u) && u16_at(body, at + 4) <= 4 && size < 22) {
            ++*headers;
        } else {
            MessageEntry m{u16_at(body, at + 4), static_cast<int>(u32_at(body, at + 8)), {}};
            const int inserts = u16_at(body, at + 18);
            std::size_t p = at + 20;
            for (int k = 0; k < inserts; ++k) {
                const std::uint16_t n = u16_at(body, p);
                m.inserts.push_back(body.substr(p + 2, n));
                p += 2u + n;
            }
            out.push_back(m);
        }
        at += size;
    }
    EXPECT_EQ(at, body.size());
    return out;
}

class InformationFile : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string read(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(InformationFile, UnitRecordsMessagesAndEnd) {
    write("x.f90",
          "subroutine sub5(a)\n"
          "  real :: a\n"
          "  a = 1.0\n"
          "end subroutine\n"
          "program p\n"
          "  integer :: k\n"
          "  k = 1\n"
          "  call sub5(k, k, k)\n"
          "  goto 99\n"
          "end program\n");
    rzq::testing_support::CompilerOutcome r = run_compiler({"-Free", "-Qx", "x.f90", "x.obj", "x.fl"});
    EXPECT_NE(r.status, 0) << r.output;
    const std::vector<Record> records = records_of(read("x.fl"));
    std::vector<std::string> procs;
    std::vector<MessageEntry> messages;
    for (const Record& rec : records) {
        if (rec.tag == "Proc") {
            const std::uint16_t n = u16_at(rec.body, 0);
            EXPECT_EQ(rec.body.size(), 4u + ((n + 3u) & ~3u));
            procs.push_back(rec.body.substr(4, n));
            for (std::size_t i = 4u + n; i < rec.body.size(); ++i) EXPECT_EQ(rec.body[i], '\0');
        } else if (rec.tag == "MsgI") {
            int headers = 0;
            for (const MessageEntry& m : messages_of(rec.body, &headers)) messages.push_back(m);
            EXPECT_GE(headers, 1);
        }
    }
    ASSERT_EQ(procs.size(), 2u) << r.output;
    EXPECT_EQ(procs[0], "SUB5");
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().tag, "EOFL");
    EXPECT_EQ(records.back().body, std::string(4, '\0'));
    // The printed messages and the file's agree: each printed number and line is there.
    ASSERT_FALSE(messages.empty()) << r.output;
    for (const MessageEntry& m : messages) {
        char id[16];
        std::snprintf(id, sizeof id, "rzq%04d", m.number);
        EXPECT_NE(r.output.find(id), std::string::npos) << m.number << "\n" << r.output;
        EXPECT_NE(r.output.find("line " + std::to_string(m.line)), std::string::npos) << r.output;
    }
}

TEST_F(InformationFile, CleanUnitHasNoMessageRecord) {
    write("y.f90", "program hello\n  print *, 1\nend program\n");
    rzq::testing_support::CompilerOutcome r = run_compiler({"-Free", "y.f90", "y.obj", "y.fl"});
    EXPECT_EQ(r.status, 0) << r.output;
    const std::vector<Record> records = records_of(read("y.fl"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].tag, "Proc");
    EXPECT_EQ(records[0].body.substr(0, 2), std::string("\x05\x00", 2));
    EXPECT_EQ(records[0].body[2], '\x01');   // a main program
    EXPECT_EQ(records[0].body.substr(4), std::string("HELLO\0\0\0", 8));
    EXPECT_EQ(records[1].tag, "EOFL");
}

TEST_F(InformationFile, UnwritableFileIsAFileError) {
    write("z.f90", "program z\nend program\n");
    rzq::testing_support::CompilerOutcome r = run_compiler({"-Free", "z.f90", "z.obj", "nowhere/z.fl"});
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_EQ(r.signal, 0);
    EXPECT_NE(r.output.find("nowhere/z.fl"), std::string::npos) << r.output;
}

}  // namespace
