// The golden I/O blocks that the compiler's builders write (one table
// with the compiler's tests), read by the statement entries: each case's
// lists are copied, their words filled in with the operands' addresses
// and values, and the entry runs in a child process.
#include "child.h"
#include "io_block_cases.h"
#include "rzv/io_control.h"
#include "runtime.h"
#include "unit.h"
#include "work_area.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace rzv;

struct Operands {
    std::int32_t unit6 = 6, unit1 = 1, output_unit = 2, length25 = 25;
    std::uint8_t format10[4] = {1, 6, 5, 4};  // (I5)
    std::int32_t n = 42, v = 5;
    float x = 1.5f;
    std::int32_t a[4] = {1, 2, 3, 4};
    std::int32_t w[2] = {1, 0};
    std::int64_t k = -1;
    std::int32_t i = -1;
    std::int32_t unit10 = 10, unit11 = 11, iv = 0;
    std::int16_t j2 = 0;
    char t[25];
    alignas(4) std::uint8_t lists[4][128] = {};

    Operands() { std::memset(t, '*', sizeof t); }

    const void *address(const std::string &name)
    {
        if (name[0] == '@')
            return lists[std::stoi(name.substr(1))];
        if (name == "const:6")
            return &unit6;
        if (name == "const:1")
            return &unit1;
        if (name == "default_output_unit")
            return &output_unit;
        if (name == "format:10")
            return format10;
        if (name == "copy:N")
            return &n;
        if (name == "copy:X")
            return &x;
        if (name == "A")
            return a;
        if (name == "K")
            return &k;
        if (name == "I")
            return &i;
        if (name == "T")
            return t;
        if (name == "V")
            return &v;
        if (name == "W")
            return w;
        if (name == "unit:10")
            return &unit10;
        if (name == "unit:11")
            return &unit11;
        if (name == "IV")
            return &iv;
        if (name == "J2")
            return &j2;
        return nullptr;
    }
    std::int32_t value(const std::string &name)
    {
        if (name == "const:25")
            return length25;
        if (name == "const:1")
            return 1;
        if (name == "const:4")
            return 4;
        return 0;
    }
};

Operands *ops;

// Lays the case's lists out for the run time.
bool set_up(const io_cases::Case &c)
{
    for (std::size_t l = 0; l < c.lists.size(); ++l) {
        if (l >= 4 || c.lists[l].size() > sizeof ops->lists[l])
            return false;
        std::memcpy(ops->lists[l], c.lists[l].data(), c.lists[l].size());
    }
    for (const io_cases::Fixup &f : c.fixups) {
        std::int32_t word;
        if (f.value) {
            word = ops->value(f.operand);
        } else {
            const void *p = ops->address(f.operand);
            if (!p)
                return false;
            word = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(p));
        }
        std::memcpy(ops->lists[f.list] + f.offset, &word, 4);
    }
    return true;
}

const io_cases::Case *running;

TEST(IoBlockGolden, EntriesReadTheSharedCases)
{
    for (const io_cases::Case &c : io_cases::cases()) {
        SCOPED_TRACE(c.name);
        if (c.entry == io_cases::Entry::none)
            continue;
        running = &c;
        ChildResult r = run_child([] {
            static Operands o;
            ops = &o;
            ensure_started();
            if (!set_up(*running))
                _exit(3);
            std::int32_t code = -1;
            switch (running->entry) {
            case io_cases::Entry::isfm:
                code = rzv_isfm(o.lists[0]);
                break;
            case io_cases::Entry::ilst:
                code = rzv_ilst(o.lists[0]);
                break;
            case io_cases::Entry::iinf:
                code = rzv_iinf(o.lists[0]);
                break;
            case io_cases::Entry::iddf:
                rzv_iddf(o.lists[0]);
                code = 0;
                for (std::int32_t n : {10, 11}) {
                    const UnitControlBlock *u = find_unit(n);
                    if (!u)
                        _exit(4);
                    std::printf("%d %d %d %d\n", static_cast<int>(n), static_cast<int>(u->recl),
                                static_cast<int>(u->max_record), static_cast<int>(u->assoc_var_int4));
                }
                break;
            case io_cases::Entry::none:
                break;
            }
            if (running->entry == io_cases::Entry::iinf)
                std::printf("%.25s", o.t);
            bool iostat = running->iostat < 0 ||
                          (std::strstr(running->name, "int8") ? o.k == running->iostat : o.i == running->iostat);
            std::fflush(nullptr);
            _exit(code == running->result && iostat ? 0 : 1);
        });
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.output);
    }
}

// Where the items of each case begin, as the entries read them.
TEST(IoBlockGolden, ItemOffsets)
{
    using namespace rzv::ioctl;
    for (const io_cases::Case &c : io_cases::cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> &b = c.lists[0];
        if (c.entry == io_cases::Entry::iddf) {
            // Entries of define_file_bytes, only the last one marked.
            ASSERT_EQ(b.size() % define_file_bytes, 0u);
            for (std::size_t e = 0; e < b.size(); e += define_file_bytes)
                EXPECT_EQ((b[e + at_flags_a] & define_last) != 0, e + define_file_bytes == b.size());
            continue;
        }
        std::uint32_t items = at_items;
        if (b[at_flags_b] & b_keyed)
            items = at_items_keyed;
        else if (std::string(c.name) == "write_unformatted")
            items = at_items_unformatted;
        else if (b[at_flags_b] & b_extended)
            items = at_items_extended;
        ASSERT_LT(items, b.size());
        EXPECT_EQ(b[items] & item_always, item_always);
        EXPECT_EQ(b[items] & item_list_end, item_list_end);
        if (b[items] & item_array)
            EXPECT_EQ(b.size() - items, array_bytes(b[items + at_array_levels], b[items + at_array_groups]));
        else
            EXPECT_EQ(b.size() - items, item_bytes(scalar_entries));
    }
}

} // namespace
