// The golden group and entity descriptors that the compiler's builder
// writes (one table with the compiler's tests), read by namelist WRITE on
// an internal file: each case's lists are copied, their address words
// filled in, and the statement runs in a child process under run-time
// option X clear and set.
#include "child.h"
#include "entity_descriptor_cases.h"
#include "rzv/entity_descriptor.h"
#include "rzv/io_control.h"
#include "runtime.h"
#include "unit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

extern "C" RZV_CDECL std::int32_t rzv_inam(std::uint8_t *control);

namespace {

using namespace rzv;

constexpr std::int32_t kRecord = 100, kRecords = 3;

struct Operands {
    std::int32_t i = 5, j = -3;
    char a[60];
    alignas(4) std::uint8_t lists[4][128] = {};
    std::uint8_t names[4][8] = {};
    std::int32_t named = 0;
    char file[kRecord * kRecords];

    Operands()
    {
        for (int e = 0; e < 6; ++e) {
            std::memset(a + 10 * e, ' ', 10);
            std::memcpy(a + 10 * e, "ab", 2);
        }
        std::memset(file, ' ', sizeof file);
    }
    const void *address(const std::string &name)
    {
        if (name[0] == '@')
            return lists[std::stoi(name.substr(1))];
        if (name.rfind("name:", 0) == 0 && named < 4) {
            std::uint8_t *r = names[named++];
            const std::string text = name.substr(5);
            r[entity::at_name_length] = static_cast<std::uint8_t>(text.size());
            std::memcpy(r + entity::at_name_text, text.data(), text.size());
            return r;
        }
        if (name == "I")
            return &i;
        if (name == "J")
            return &j;
        if (name == "A")
            return a;
        return nullptr;
    }
};

const entity_cases::Case *running;
bool option_x;

// The internal file's records, trailing blanks dropped, joined by "|".
std::string records(const char *file)
{
    std::string out;
    for (int r = 0; r < kRecords; ++r) {
        std::string text(file + r * kRecord, kRecord);
        text.erase(text.find_last_not_of(' ') + 1);
        if (text.empty())
            continue;
        out += (out.empty() ? "" : "|") + text;
    }
    return out;
}

// The case's lists with their address words filled in.
bool set_up(Operands &o, const entity_cases::Case &c)
{
    for (std::size_t l = 0; l < c.lists.size(); ++l)
        std::memcpy(o.lists[l], c.lists[l].data(), c.lists[l].size());
    for (const entity_cases::Fixup &f : c.fixups) {
        const void *p = o.address(f.operand);
        if (!p)
            return false;
        std::memcpy(o.lists[f.list] + f.offset, &p, 4);
    }
    return true;
}

// A namelist READ or WRITE of the group in list 0 on the internal file of
// kRecords records, with IOSTAT= when given; the entry's result.
std::int32_t namelist_statement(Operands &o, bool read, std::int32_t *iostat)
{
    alignas(4) static std::uint8_t block[64];
    alignas(4) static std::uint8_t file[16];
    file[1] = type_character;
    file[2] = item_counted;
    const std::int32_t length = kRecord, count = kRecords;
    const char *address = o.file;
    std::memcpy(file + 4, &length, 4);
    std::memcpy(file + 8, &address, 4);
    std::memcpy(file + 12, &count, 4);
    block[ioctl::at_flags_a] = ioctl::a_first_call | ioctl::a_no_items | ioctl::a_ends;
    block[ioctl::at_flags_b] = (read ? ioctl::kind_read : ioctl::kind_write) | ioctl::format_namelist;
    const void *where = file, *group = o.lists[0];
    std::memcpy(block + ioctl::at_unit, &where, 4);
    std::memcpy(block + ioctl::at_iostat, &iostat, 4);
    std::memcpy(block + ioctl::at_format, &group, 4);
    return rzv_iinf(block);
}

TEST(EntityDescriptorGolden, NamelistWriteReadsTheSharedCases)
{
    for (const entity_cases::Case &c : entity_cases::cases()) {
        for (bool x : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (x ? " option X" : ""));
            running = &c;
            option_x = x;
            ChildResult r = run_child([] {
                static Operands o;
                ensure_started();
                rzv_lca.opt_X = option_x ? 1 : 0;
                if (!set_up(o, *running))
                    _exit(3);
                const std::int32_t code = namelist_statement(o, false, nullptr);
                std::printf("%s", records(o.file).c_str());
                std::fflush(nullptr);
                _exit(code == 0 ? 0 : 1);
            });
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, x ? c.output_x : c.output);
        }
    }
}

// Namelist READ from an internal file through the two-integer case's
// descriptors, with IOSTAT=: the values read, or the message number
// recorded and the objects left.
TEST(EntityDescriptorGolden, NamelistReadOfTheSharedCase)
{
    struct Input {
        const char *records[2];
        std::int32_t iostat, i, j;
    };
    static const Input inputs[] = {
        {{" &g j=1*7, i=1 /", ""}, 0, 1, 7},
        {{" &other i=1 /", " &G I=, J=4 /"}, 0, 5, 4},
        {{" &G Q=1 /", ""}, 186, 5, -3},
        {{" &G I 1 /", ""}, 187, 5, -3},
        {{" &G I(70000)=1 /", ""}, 188, 5, -3},
        {{" &G I=1,2,3 /", ""}, 190, 1, -3},
        {{" &G I='x' /", ""}, 183, 5, -3},
        {{" &G J=8", ""}, -1, 5, 8},
    };
    static const Input *input;
    for (const Input &in : inputs) {
        SCOPED_TRACE(in.records[0]);
        input = &in;
        ChildResult r = run_child([] {
            static Operands o;
            ensure_started();
            if (!set_up(o, entity_cases::cases()[0]))
                _exit(3);
            for (int k = 0; k < 2; ++k)
                std::memcpy(o.file + k * kRecord, input->records[k], std::strlen(input->records[k]));
            static std::int32_t iostat = -99;
            namelist_statement(o, true, &iostat);
            std::printf("%d %d %d", iostat, o.i, o.j);
            std::fflush(nullptr);
            _exit(0);
        });
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, std::to_string(in.iostat) + " " + std::to_string(in.i) + " " + std::to_string(in.j));
    }
}

// Namelist READ on unit 5 connected to a terminal (a pseudo-terminal's
// slave side holds the lines): the group name may be left out; a wrong
// one is message 189 with the name read, recorded for IOSTAT= or reported
// with the group passed over.
TEST(EntityDescriptorGolden, NamelistReadAtATerminal)
{
    struct Input {
        const char *lines;
        bool iostat;
        const char *out;
        const char *err;
    };
    static const Input inputs[] = {
        {"  &G I=1 /\n", true, "0 1 -3", ""},
        {"\n  I=2, J=3 /\n", true, "0 2 3", ""},
        {" &H I=1 /\n", true, "189 5 -3", ""},
        {" &H I=1 /\n &G J=4 /\n", false, "0 5 -3", "rzv0189i-e NAMELIST H is invalid (unit= 5).\n &H I=1 /"},
    };
    static const Input *input;
    for (const Input &in : inputs) {
        SCOPED_TRACE(in.lines);
        input = &in;
        ChildResult r = run_child([] {
            static Operands o;
            int master = posix_openpt(O_RDWR | O_NOCTTY);
            if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
                _exit(3);
            int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
            const std::size_t n = std::strlen(input->lines);
            if (slave < 0 || write(master, input->lines, n) != static_cast<ssize_t>(n) || dup2(slave, 0) < 0)
                _exit(3);
            ensure_started();
            if (!set_up(o, entity_cases::cases()[0]))
                _exit(3);
            alignas(4) static std::uint8_t block[64];
            static std::int32_t unit = 5, iostat = -99;
            const void *where = &unit, *group = o.lists[0];
            std::int32_t *target = input->iostat ? &iostat : nullptr;
            block[ioctl::at_flags_a] = ioctl::a_first_call | ioctl::a_no_items | ioctl::a_ends;
            block[ioctl::at_flags_b] = ioctl::kind_read | ioctl::format_namelist;
            std::memcpy(block + ioctl::at_unit, &where, 4);
            std::memcpy(block + ioctl::at_iostat, &target, 4);
            std::memcpy(block + ioctl::at_format, &group, 4);
            iostat = 0;
            rzv_inam(block);
            std::printf("%d %d %d", iostat, o.i, o.j);
            std::fflush(nullptr);
            _exit(0);
        });
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, in.out);
        EXPECT_EQ(r.err.substr(0, std::strlen(in.err)), in.err);
    }
}

// The fixed words of each entity descriptor lie where the shared header
// says: the rank, type and attribute bytes, and an array's triples after
// its size word.
TEST(EntityDescriptorGolden, FixedWordsAndTriples)
{
    const entity_cases::Case &c = entity_cases::cases()[1];
    const std::vector<std::uint8_t> &a = c.lists[1];
    ASSERT_EQ(a.size(), entity::triples_offset(0) + 2 * entity::triple_bytes);
    EXPECT_EQ(a[entity::at_rank], 2);
    EXPECT_EQ(a[entity::at_type], type_character);
    EXPECT_EQ(a[entity::at_attributes], entity::attr_array);
    EXPECT_EQ(a[entity::at_length], 10);
    EXPECT_EQ(a[entity::at_count], 6);
    EXPECT_EQ(a[entity::at_flags], entity::flag_explicit_shape);
    EXPECT_EQ(a[entity::size_offset(0)], 60);
    EXPECT_EQ(a[entity::triples_offset(0) + entity::triple_bytes + 8], 20);
}

} // namespace
