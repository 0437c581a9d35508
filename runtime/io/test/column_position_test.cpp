// Column moves on sequential files whose buffers hold 4 bytes: a READ
// that moves left out of the buffer reads the file again, a move right
// past the end of a record stops there, and a WRITE keeps the length of a
// line whose start it writes over.
#include "folder.h"
#include "format_statement.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace rzv;

struct SmallBuffers {
    SmallBuffers() { setenv("fu08bf", "4", 1); }
    ~SmallBuffers() { unsetenv("fu08bf"); }
};

FormatRun on_unit_8(const Folder &folder, const char *format, std::vector<Item> items, bool read,
                    std::vector<std::pair<const void *, std::int32_t>> dump = {})
{
    FormatStatement s{format, true, std::move(items)};
    s.unit = 8;
    s.read = read;
    s.folder = folder.path.c_str();
    s.dump = std::move(dump);
    static std::string back;
    back = folder.at("fort.8");
    if (!read)
        s.file_back = back.c_str();
    return run_statement(s);
}

TEST(ColumnPosition, ReadLeftOutOfTheBufferReadsTheFileAgain)
{
    Folder folder;
    put_file(folder.at("fort.8"), "abcdefghij\nsecond\n");
    SmallBuffers small;
    static char a[6], b[3];
    FormatRun r = on_unit_8(folder, "(A6,T2,A3)", {{type_character, 6, a}, {type_character, 3, b}}, true,
                            {{a, 6}, {b, 3}});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.record, "abcdefbcd");
}

TEST(ColumnPosition, ReadRightPastTheEndOfTheRecordStopsThere)
{
    Folder folder;
    put_file(folder.at("fort.8"), "abcdefghijklmnopqrst\n");
    SmallBuffers small;
    static char a[2], b[3];
    FormatRun r = on_unit_8(folder, "(T15,A2,TR10,A3)", {{type_character, 2, a}, {type_character, 3, b}}, true,
                            {{a, 2}, {b, 3}});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.record, "op   ");
}

TEST(ColumnPosition, WriteOverTheStartOfALineKeepsItsLength)
{
    Folder folder;
    static char line[30];
    std::memset(line, 'x', sizeof line);
    FormatRun r = on_unit_8(folder, "(A30,T1,A2)", {{type_character, 30, line}, {type_character, 2, "ab"}}, false);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.record, "ab" + std::string(28, 'x') + "\r\n");
    SmallBuffers small;
    Folder small_folder;
    FormatRun s = on_unit_8(small_folder, "(A30,T3,A2,TR5,A1)",
                            {{type_character, 30, line}, {type_character, 2, "ab"}, {type_character, 1, "c"}}, false);
    EXPECT_EQ(s.record, "xxab" + std::string(5, 'x') + "c" + std::string(20, 'x') + "\r\n");
}

} // namespace

namespace {

TEST(ColumnPosition, LeftOutOfTheBufferOnAPipeIsMessage71)
{
    ChildResult r = run_child([] {
        int fds[2];
        if (pipe(fds) != 0)
            _exit(3);
        dup2(fds[1], 1);
        ensure_started();
        static std::int32_t six = 6;
        static char line[5000];
        std::memset(line, 'a', sizeof line);
        static const char text[] = "(A5000,T1,A1)";
        alignas(4) static std::uint8_t descriptor[12];
        alignas(4) static std::uint8_t block[64];
        const char *t = text;
        std::int32_t n = sizeof text - 1;
        std::memcpy(descriptor + 4, &t, 4);
        std::memcpy(descriptor + 8, &n, 4);
        block[ioctl::at_flags_a] = ioctl::a_first_call;
        block[ioctl::at_flags_b] = ioctl::kind_write | ioctl::format_text;
        const std::int32_t *u = &six;
        const std::uint8_t *f = descriptor;
        std::memcpy(block + ioctl::at_unit, &u, 4);
        std::memcpy(block + ioctl::at_format, &f, 4);
        std::uint8_t *item = block + ioctl::at_items;
        item[1] = type_character;
        std::int32_t length = 5000;
        const char *address = line;
        std::memcpy(item + 4, &length, 4);
        std::memcpy(item + 8, &address, 4);
        item += 12;
        item[0] = item_batch_end | item_list_end;
        item[1] = type_character;
        length = 1;
        std::memcpy(item + 4, &length, 4);
        std::memcpy(item + 8, &address, 4);
        rzv_isfm(block);
        std::fflush(nullptr);
        _exit(0);
    });
    EXPECT_NE(r.err.find("rzv0071i-e An I/O statement cannot be executed for a special file (unit= 6)."),
              std::string::npos)
        << r.err;
}

} // namespace
