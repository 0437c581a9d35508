// ALLOCATE, DEALLOCATE and the temporary storage entries, each case in a
// child process (the caches live for the process).
#include "child.h"
#include "runtime.h"
#include "rzv/storage_request.h"
#include "storage_request_cases.h"
#include "descriptor_layout_cases.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

namespace rs = rzv::storage;

// An object descriptor: {storage address, size}.
struct Descriptor {
    void *address = nullptr;
    std::int32_t size = 0;
};

std::uint32_t word(const void *p)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

void put_word(std::vector<std::uint8_t> &b, std::uint32_t at, std::uint32_t v)
{
    if (b.size() < at + 4)
        b.resize(at + 4);
    std::memcpy(b.data() + at, &v, 4);
}

// A block of the older forms: the descriptors inline.
std::vector<std::uint8_t> older_block(std::uint8_t kind, std::uint8_t form, std::vector<Descriptor *> objects,
                                      std::int32_t *stat = nullptr, std::int32_t line = 0)
{
    std::vector<std::uint8_t> b(rs::head_bytes);
    b[rs::at_kind] = kind;
    b[rs::at_form] = form;
    put_word(b, rs::at_line, static_cast<std::uint32_t>(line));
    put_word(b, rs::at_count, static_cast<std::uint32_t>(objects.size()));
    put_word(b, rs::at_stat, word(stat));
    for (std::size_t i = 0; i < objects.size(); ++i)
        put_word(b, rs::at_objects + 4 * static_cast<std::uint32_t>(i), word(objects[i]));
    return b;
}

// A block of the object-list form with its per-object arrays.
struct ListBlock {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> descriptors, kinds, names, initials;
    std::vector<std::vector<std::uint8_t>> name_records;

    ListBlock(std::uint8_t kind, std::uint8_t form, std::vector<Descriptor *> objects, std::vector<std::uint8_t> object_kinds,
              std::vector<std::string> object_names, std::int32_t *stat = nullptr, std::int32_t line = 0,
              std::vector<const std::uint8_t *> initial = {})
        : bytes(rs::head_bytes + 16)
    {
        bytes[rs::at_kind] = kind;
        bytes[rs::at_form] = form;
        put_word(bytes, rs::at_line, static_cast<std::uint32_t>(line));
        put_word(bytes, rs::at_count, static_cast<std::uint32_t>(objects.size()));
        put_word(bytes, rs::at_stat, word(stat));
        for (std::size_t i = 0; i < objects.size(); ++i) {
            descriptors.push_back(word(objects[i]));
            kinds.push_back(object_kinds[i]);
            std::vector<std::uint8_t> r = {static_cast<std::uint8_t>(object_names[i].size()), 0};
            r.insert(r.end(), object_names[i].begin(), object_names[i].end());
            name_records.push_back(r);
            initials.push_back(i < initial.size() ? word(initial[i]) : 0);
        }
        for (auto &r : name_records)
            names.push_back(word(r.data()));
        put_word(bytes, rs::at_descriptors, word(descriptors.data()));
        put_word(bytes, rs::at_object_kinds, word(kinds.data()));
        put_word(bytes, rs::at_names, word(names.data()));
        put_word(bytes, rs::at_initial_values, word(initials.data()));
    }
    std::uint8_t *data() { return bytes.data(); }
};

bool aligned_block(const void *p)
{
    return p && word(p) % 64 == 0;
}

TEST(RuntimeStorage, SharedGoldenBlocks)
{
    for (const storage_cases::Case &c : storage_cases::cases()) {
        SCOPED_TRACE(c.name);
        ChildResult r = run_child([&] {
            std::map<std::string, Descriptor> d;
            d["D"].size = 10;
            d["D2"].size = 10;
            d["D1"].size = 100;
            if (c.entry == storage_cases::Entry::xdal) {
                auto b = older_block(rs::kind_allocate_unchecked, rs::form_plain, {&d["D1"]});
                rzv_xalc(b.data());
                if (!aligned_block(d["D1"].address))
                    _exit(1);
            }
            std::vector<std::uint8_t> bytes = c.bytes;
            for (const storage_cases::Fixup &f : c.fixups)
                put_word(bytes, f.offset, word(&d[f.descriptor]));
            if (c.entry == storage_cases::Entry::xalc) {
                rzv_xalc(bytes.data());
                _exit(aligned_block(d["D"].address) ? 0 : 2);
            }
            rzv_xdal(bytes.data());
            _exit(!d["D1"].address && !d["D2"].address ? 0 : 3);
        });
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

TEST(RuntimeStorage, SharedGoldenCollectBlocks)
{
    // The compiler's blocks must also sit at the header's offsets.
    EXPECT_EQ(rs::collect_at_code, 0u);
    EXPECT_EQ(rs::collect_at_item, 8u);
    EXPECT_EQ(rs::collect_at_dimensions + 2 * rs::collect_dimension_bytes, 36u);
    ChildResult r = run_child([] {
        std::int16_t x = 1;
        std::int16_t m[12];
        for (int k = 0; k < 12; ++k)
            m[k] = static_cast<std::int16_t>(10 + k);
        std::int32_t strides[2] = {2, 8}, extents[2] = {2, 3}, count = -1;
        Descriptor result{nullptr, -1};
        const std::map<std::string, const void *> objects = {{"X", &x},           {"M", m},
                                                             {"S0", &strides[0]}, {"S1", &strides[1]},
                                                             {"E0", &extents[0]}, {"E1", &extents[1]},
                                                             {"N", &count},       {"R", &result}};
        for (const storage_cases::CollectCase &c : storage_cases::collect_cases()) {
            std::vector<std::uint8_t> bytes = c.bytes;
            for (const storage_cases::Fixup &f : c.fixups)
                put_word(bytes, f.offset, word(objects.at(f.descriptor)));
            rzv_xars(bytes.data());
            if (std::string(c.name) == "finish") {
                const std::int16_t expected[] = {1, 10, 11, 14, 15, 18, 19};
                const auto *values = static_cast<const std::int16_t *>(result.address);
                if (count != 7 || result.size != 14 || !values)
                    _exit(1);
                for (int k = 0; k < 7; ++k)
                    if (values[k] != expected[k])
                        _exit(2);
            }
        }
        _exit(result.address ? 3 : 0);
    });
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(RuntimeStorage, DescriptorsOfEveryRankAreReadAtTheSharedOffsets)
{
    using descriptor_cases::Field;
    for (const descriptor_cases::Layout &l : descriptor_cases::layouts()) {
        SCOPED_TRACE(l.rank);
        EXPECT_EQ(4 * rs::descriptor_words(l.rank), l.bytes);
        for (const descriptor_cases::Slot &slot : l.slots) {
            std::uint32_t w = 0;
            switch (slot.field) {
            case Field::base: w = rs::word_base; break;
            case Field::byte_size: w = rs::word_byte_size; break;
            case Field::element_count: w = rs::word_element_count; break;
            case Field::lower: w = rs::dimension_word(slot.dimension, rs::dimension_lower); break;
            case Field::upper: w = rs::dimension_word(slot.dimension, rs::dimension_upper); break;
            case Field::multiplier: w = rs::dimension_word(slot.dimension, rs::dimension_multiplier); break;
            case Field::extent: w = rs::dimension_word(slot.dimension, rs::dimension_extent); break;
            }
            EXPECT_EQ(4 * w, slot.offset) << static_cast<int>(slot.field);
        }
        // ALLOCATE reads the byte size and writes the base; the other words stay.
        ChildResult r = run_child([&] {
            std::vector<std::uint8_t> d(l.bytes, 0xA5);
            std::memset(d.data(), 0, 4);
            put_word(d, 4, 40);
            std::vector<std::uint8_t> before = d;
            auto *descriptor = reinterpret_cast<Descriptor *>(d.data());
            ListBlock a(rs::kind_allocate, rs::form_list, {descriptor}, {rs::object_allocatable}, {"A"});
            rzv_xalc(a.data());
            void *base = nullptr;
            std::memcpy(&base, d.data(), sizeof base);
            if (!aligned_block(base) || std::memcmp(d.data() + 4, before.data() + 4, l.bytes - 4) != 0)
                _exit(1);
            std::memset(base, 0x11, 40);
            ListBlock b(rs::kind_deallocate, rs::form_list, {descriptor}, {rs::object_allocatable}, {"A"});
            rzv_xdal(b.data());
            _exit(std::memcmp(d.data(), before.data(), l.bytes) == 0 ? 0 : 2);
        });
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

TEST(RuntimeStorage, ObjectsGetAlignedDistinctStorageAndZeroSizeARealAddress)
{
    ChildResult r = run_child([] {
        Descriptor a{nullptr, 0}, b{nullptr, 200}, c{nullptr, -5};
        auto block = older_block(rs::kind_allocate, rs::form_plain, {&a, &b, &c});
        rzv_xalc(block.data());
        if (!aligned_block(a.address) || !aligned_block(b.address) || !aligned_block(c.address))
            _exit(1);
        if (a.address == b.address || b.address == c.address)
            _exit(2);
        std::memset(b.address, 0x5a, 200);
        std::memset(a.address, 0x11, 8);
        // Without checks, a size of 0 or less stores a null address.
        Descriptor e{reinterpret_cast<void *>(64), 0};
        auto unchecked = older_block(rs::kind_allocate_unchecked, rs::form_plain, {&e});
        rzv_xalc(unchecked.data());
        _exit(e.address == nullptr ? 0 : 3);
    });
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(RuntimeStorage, AllocatedAllocatableArrayIsRefused)
{
    // With STAT= the number is stored and the statement stops at the object.
    ChildResult with_stat = run_child([] {
        Descriptor a, b{nullptr, 4};
        std::int32_t stat = -1;
        ListBlock first(rs::kind_allocate, rs::form_list, {&a}, {rs::object_allocatable}, {"A"}, &stat);
        a.size = 16;
        rzv_xalc(first.data());
        if (stat != 0 || !a.address)
            _exit(1);
        void *kept = a.address;
        ListBlock again(rs::kind_allocate, rs::form_list, {&b, &a}, {rs::object_allocatable, rs::object_allocatable},
                        {"B", "A"}, &stat);
        rzv_xalc(again.data());
        if (stat != 1001 || a.address != kept || !b.address)
            _exit(2);
        // A pointer may be allocated again.
        ListBlock pointer(rs::kind_allocate, rs::form_list, {&a}, {rs::object_pointer}, {"P"}, &stat);
        rzv_xalc(pointer.data());
        _exit(stat == 0 && a.address != kept ? 0 : 3);
    });
    EXPECT_EQ(with_stat.status, 0) << with_stat.err;
    // Without it the monitor names the object: its place and its name in its own case.
    ChildResult reported = run_child([] {
        Descriptor a{nullptr, 8};
        ListBlock first(rs::kind_allocate, rs::form_list, {&a}, {rs::object_allocatable}, {"Arr"}, nullptr, 31);
        rzv_xalc(first.data());
        ListBlock again(rs::kind_allocate, rs::form_list, {&a, &a}, {rs::object_pointer, rs::object_allocatable},
                        {"P", "Arr"}, nullptr, 32);
        rzv_xalc(again.data());
    });
    EXPECT_NE(reported.err.find("rzv1001i-s line 32 An ALLOCATE statement cannot be executed for an allocatable "
                                "array (2-th argument:Arr) which is currently allocated."),
              std::string::npos)
        << reported.err;
}

TEST(RuntimeStorage, DeallocateChecksEachObject)
{
    struct Row {
        const char *name;
        std::uint8_t kind;  // object kind
        bool allocated;
        bool foreign;       // the address of storage no ALLOCATE made
        std::int32_t stat;
    };
    const Row rows[] = {
        {"allocated", rs::object_allocatable, true, false, 0},
        {"unallocated array", rs::object_allocatable, false, false, 1003},
        {"disassociated pointer", rs::object_pointer, false, false, 1004},
        {"pointer to a variable", rs::object_pointer, true, true, 1005},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ChildResult r = run_child([&] {
            alignas(64) static std::uint8_t variable[256];
            Descriptor d{nullptr, 24};
            std::int32_t stat = -1;
            if (row.allocated) {
                ListBlock a(rs::kind_allocate, rs::form_list, {&d}, {row.kind}, {"X"}, &stat);
                rzv_xalc(a.data());
            }
            if (row.foreign)
                d.address = variable + 128;
            void *before = d.address;
            ListBlock b(rs::kind_deallocate, rs::form_list, {&d}, {row.kind}, {"X"}, &stat);
            rzv_xdal(b.data());
            if (stat != row.stat)
                _exit(1);
            if (row.stat == 0 && d.address != nullptr)
                _exit(2);
            if (row.stat != 0 && d.address != before)
                _exit(3);
            _exit(0);
        });
        EXPECT_EQ(r.status, 0) << r.err;
    }
    // The statement stops at the failing object; those before it are released.
    ChildResult stops = run_child([] {
        Descriptor a{nullptr, 8}, b{nullptr, 8};
        std::int32_t stat = -1;
        ListBlock alloc(rs::kind_allocate, rs::form_list, {&a}, {rs::object_allocatable}, {"A"}, &stat);
        rzv_xalc(alloc.data());
        ListBlock dealloc(rs::kind_deallocate, rs::form_list, {&a, &b}, {rs::object_allocatable, rs::object_allocatable},
                          {"A", "B"}, &stat);
        rzv_xdal(dealloc.data());
        _exit(stat == 1003 && a.address == nullptr ? 0 : 1);
    });
    EXPECT_EQ(stops.status, 0) << stops.err;
}

TEST(RuntimeStorage, PointerToPartOfItsBlockIsRefused)
{
    // A pointer at the block's start that covers fewer bytes than ALLOCATE
    // asked for (a strided section, a column, an element) keeps the block.
    ChildResult r = run_child([] {
        std::int32_t stat = -1;
        for (std::uint8_t form : {rs::form_list, rs::form_pointer}) {
            Descriptor d{nullptr, 40};
            ListBlock a(rs::kind_allocate, rs::form_list, {&d}, {rs::object_pointer}, {"P"}, &stat);
            auto older_a = older_block(rs::kind_allocate, rs::form_pointer, {&d}, &stat);
            rzv_xalc(form == rs::form_list ? a.data() : older_a.data());
            void *block = d.address;
            d.size = 20;
            ListBlock b(rs::kind_deallocate, rs::form_list, {&d}, {rs::object_pointer}, {"P"}, &stat);
            auto older_b = older_block(rs::kind_deallocate, rs::form_pointer, {&d}, &stat);
            rzv_xdal(form == rs::form_list ? b.data() : older_b.data());
            if (stat != 1005 || d.address != block)
                _exit(1);
            d.size = 40;
            rzv_xdal(form == rs::form_list ? b.data() : older_b.data());
            if (stat != 0 || d.address)
                _exit(2);
        }
        _exit(0);
    });
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(RuntimeStorage, PointerToTheStartOfAMappingIsNotABlock)
{
    // The page before the target is unmapped: reading a header there would fault.
    ChildResult r = run_child([] {
        const long page = sysconf(_SC_PAGESIZE);
        auto *pages = static_cast<std::uint8_t *>(
            mmap(nullptr, static_cast<std::size_t>(2 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (pages == MAP_FAILED || munmap(pages, static_cast<std::size_t>(page)) != 0)
            _exit(1);
        Descriptor d{pages + page, 4};
        std::int32_t stat = -1;
        ListBlock b(rs::kind_deallocate, rs::form_list, {&d}, {rs::object_pointer}, {"P"}, &stat);
        rzv_xdal(b.data());
        if (stat != 1005 || d.address != pages + page)
            _exit(2);
        // The same for the older pointer form and the unchecked release.
        auto older = older_block(rs::kind_deallocate, rs::form_pointer, {&d}, &stat);
        rzv_xdal(older.data());
        if (stat != 1005)
            _exit(3);
        auto unchecked = older_block(rs::kind_release_unchecked, rs::form_plain, {&d});
        rzv_xdal(unchecked.data());
        _exit(d.address == pages + page ? 0 : 4);
    });
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(RuntimeStorage, OlderFormsCheckTheFormOfTheirObjects)
{
    ChildResult r = run_child([] {
        Descriptor a{nullptr, 8};
        std::int32_t stat = -1;
        auto alloc = older_block(rs::kind_allocate, rs::form_allocatable, {&a}, &stat);
        rzv_xalc(alloc.data());
        rzv_xalc(alloc.data());
        if (stat != 1001)
            _exit(1);
        // A pointer statement's storage is not an allocatable array's.
        Descriptor p{nullptr, 8};
        auto pointer = older_block(rs::kind_allocate, rs::form_pointer, {&p}, &stat);
        rzv_xalc(pointer.data());
        auto wrong = older_block(rs::kind_deallocate, rs::form_allocatable, {&p}, &stat);
        rzv_xdal(wrong.data());
        if (stat != 1003 || !p.address)
            _exit(2);
        auto right = older_block(rs::kind_deallocate, rs::form_allocatable, {&a}, &stat);
        rzv_xdal(right.data());
        if (stat != 0 || a.address)
            _exit(3);
        rzv_xdal(right.data());
        _exit(stat == 1003 ? 0 : 4);
    });
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(RuntimeStorage, InitialValuesFillEveryElement)
{
    ChildResult r = run_child([] {
        const std::int32_t seven = 7;
        const std::uint32_t record[2] = {4, word(&seven)};
        Descriptor a{nullptr, 12};
        std::int32_t stat = -1;
        ListBlock b(rs::kind_allocate, rs::form_list_initialised, {&a}, {rs::object_allocatable}, {"A"}, &stat, 0,
                    {reinterpret_cast<const std::uint8_t *>(record)});
        rzv_xalc(b.data());
        auto *v = static_cast<std::int32_t *>(a.address);
        _exit(stat == 0 && v && v[0] == 7 && v[1] == 7 && v[2] == 7 ? 0 : 1);
    });
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(RuntimeStorage, FreedBlocksAreCachedNewestFirst)
{
    // The default cache keeps the three blocks freed last.
    ChildResult r = run_child([] {
        Descriptor d[4];
        for (Descriptor &x : d)
            x.size = 100;
        auto alloc = older_block(rs::kind_allocate, rs::form_plain, {&d[0], &d[1], &d[2], &d[3]});
        rzv_xalc(alloc.data());
        void *addresses[4];
        for (int i = 0; i < 4; ++i)
            addresses[i] = d[i].address;
        auto release = older_block(rs::kind_release_unchecked, rs::form_plain, {&d[0], &d[1], &d[2], &d[3]});
        rzv_xdal(release.data());
        // A smaller request takes the newest block that fits, then the next.
        Descriptor small{nullptr, 10}, next{nullptr, 100};
        auto again = older_block(rs::kind_allocate, rs::form_plain, {&small, &next});
        rzv_xalc(again.data());
        _exit(small.address == addresses[3] && next.address == addresses[2] ? 0 : 1);
    });
    EXPECT_EQ(r.status, 0) << r.err;
    // A larger request does not take a cached block.
    ChildResult larger = run_child([] {
        Descriptor a{nullptr, 64};
        auto alloc = older_block(rs::kind_allocate, rs::form_plain, {&a});
        rzv_xalc(alloc.data());
        void *freed = a.address;
        auto release = older_block(rs::kind_release_unchecked, rs::form_plain, {&a});
        rzv_xdal(release.data());
        Descriptor big{nullptr, 65};
        auto again = older_block(rs::kind_allocate, rs::form_plain, {&big});
        rzv_xalc(again.data());
        _exit(big.address && big.address != freed ? 0 : 1);
    });
    EXPECT_EQ(larger.status, 0) << larger.err;
    // RUVI_DVT_BUFFER sets the limit: with 1 only the last block freed is kept.
    ChildResult one = run_child([] {
        setenv("RUVI_DVT_BUFFER", "1", 1);
        Descriptor a{nullptr, 100}, b{nullptr, 100};
        auto alloc = older_block(rs::kind_allocate, rs::form_plain, {&a, &b});
        rzv_xalc(alloc.data());
        void *second = b.address;
        auto release = older_block(rs::kind_release_unchecked, rs::form_plain, {&a, &b});
        rzv_xdal(release.data());
        Descriptor c{nullptr, 100};
        auto again = older_block(rs::kind_allocate, rs::form_plain, {&c});
        rzv_xalc(again.data());
        _exit(c.address == second ? 0 : 1);
    });
    EXPECT_EQ(one.status, 0) << one.err;
}

TEST(RuntimeStorage, ShortageIsStatusOrMessage912)
{
    ChildResult with_stat = run_child([] {
        Descriptor a{nullptr, 0x7fffffff};
        std::int32_t stat = -1;
        auto b = older_block(rs::kind_allocate, rs::form_plain, {&a}, &stat);
        rzv_xalc(b.data());
        _exit(stat == 912 && !a.address ? 0 : 1);
    });
    EXPECT_EQ(with_stat.status, 0) << with_stat.err;
    ChildResult reported = run_child([] {
        Descriptor a{nullptr, 0x7fffffff};
        auto b = older_block(rs::kind_allocate, rs::form_plain, {&a}, nullptr, 9);
        rzv_xalc(b.data());
    });
    EXPECT_EQ(reported.status, 16);
    // The cache holds nothing yet; the request is the rounded size and its header.
    EXPECT_EQ(reported.err, "rzv0912i-u line 9 The dynamic area cannot be reserved because of insufficient area. "
                            "The used size is 00000000KB. The required size is 02097153KB.\n");
}

// An ALLOCATE statement's size word with its sign bit set asks for 2 GiB or
// more (its size read unsigned), as does the largest positive word, where
// compiled code holds a size that passes it.
TEST(RuntimeStorage, StatementSizesOfTwoGigabytesOrMoreAreAShortage)
{
    struct Case {
        std::int32_t size;
        const char *kilobytes; // the required size in the message
    };
    const Case cases[] = {{-1, "04194305"}, {INT32_MIN, "02097153"}, {-1894967296, "02343751"}, {0x7fffffff, "02097153"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        ChildResult with_stat = run_child([&] {
            Descriptor a{nullptr, 16}, b{nullptr, c.size};
            std::int32_t stat = -1;
            ListBlock block(rs::kind_allocate, rs::form_list, {&a, &b}, {rs::object_allocatable, rs::object_allocatable},
                            {"small", "big"}, &stat);
            rzv_xalc(block.data());
            _exit(stat == 912 && a.address && !b.address ? 0 : 1);
        });
        EXPECT_EQ(with_stat.status, 0) << with_stat.err;
        ChildResult reported = run_child([&] {
            Descriptor b{nullptr, c.size};
            ListBlock block(rs::kind_allocate, rs::form_list, {&b}, {rs::object_pointer}, {"big"}, nullptr, 7);
            rzv_xalc(block.data());
            _exit(3);
        });
        EXPECT_EQ(reported.status, 16);
        EXPECT_EQ(reported.err, std::string("rzv0912i-u line 7 The dynamic area cannot be reserved because of "
                                            "insufficient area. The used size is 00000000KB. The required size is ") +
                                    c.kilobytes + "KB.\n");
    }
}

TEST(RuntimeStorage, TraceLinesOfObjectListStatements)
{
    ChildResult r = run_child([] {
        setenv("RUVI_ALLOC_TRACE", "1", 1);
        Descriptor a{nullptr, 40};
        ListBlock alloc(rs::kind_allocate, rs::form_list, {&a}, {rs::object_allocatable}, {"Work"}, nullptr, 12);
        rzv_xalc(alloc.data());
        std::printf("at %#0x\n", static_cast<unsigned>(word(a.address)));
        ListBlock dealloc(rs::kind_deallocate, rs::form_list, {&a}, {rs::object_allocatable}, {"Work"}, nullptr, 13);
        rzv_xdal(dealloc.data());
        // Older forms are not traced.
        auto older = older_block(rs::kind_allocate, rs::form_plain, {&a});
        rzv_xalc(older.data());
        std::fflush(stdout);
        _exit(0);
    });
    ASSERT_EQ(r.status, 0) << r.err;
    std::string::size_type at = r.out.find("at ");
    ASSERT_NE(at, std::string::npos) << r.out;
    std::string address = r.out.substr(at + 3, r.out.find('\n', at) - at - 3);
    EXPECT_EQ(r.out, "Allocate line:00000012 name=Work,address=" + address + ",size=40\nat " + address +
                         "\nDeallocate line:00000013 name=Work,address=" + address + "\n");
}

TEST(RuntimeStorage, AutomaticTemporariesHaveACacheOfTheirOwn)
{
    ChildResult r = run_child([] {
        Descriptor a{nullptr, 100}, b{nullptr, -1};
        auto block = older_block(0, 0, {&a, &b});
        rzv_xadt(block.data());
        if (!aligned_block(a.address) || !aligned_block(b.address) || a.address == b.address)
            _exit(1);
        void *first = a.address, *second = b.address;
        rzv_xddt(block.data());
        if (a.address || b.address)
            _exit(2);
        // The ALLOCATE cache does not hand out a freed temporary.
        Descriptor c{nullptr, 100};
        auto alloc = older_block(rs::kind_allocate, rs::form_plain, {&c});
        rzv_xalc(alloc.data());
        if (c.address == first || c.address == second)
            _exit(3);
        // The newest block that fits first.
        a.size = 64;
        rzv_xadt(block.data());
        _exit(a.address == second && b.address == first ? 0 : 4);
    });
    EXPECT_EQ(r.status, 0) << r.err;
}

// A block of rzv_xars: the item, its element length and per dimension
// its byte stride and extent.
struct CollectBlock {
    std::vector<std::uint8_t> bytes;
    std::vector<std::int32_t> strides, extents;

    CollectBlock(std::uint8_t code, const void *item, std::int32_t length, std::vector<std::int32_t> stride = {},
                 std::vector<std::int32_t> extent = {}, std::int32_t *count = nullptr, Descriptor *result = nullptr)
        : bytes(rs::collect_at_dimensions + rs::collect_dimension_bytes * stride.size()), strides(stride),
          extents(extent)
    {
        bytes[rs::collect_at_code] = code;
        bytes[rs::collect_at_rank] = static_cast<std::uint8_t>(stride.size());
        put_word(bytes, rs::collect_at_length, static_cast<std::uint32_t>(length));
        put_word(bytes, rs::collect_at_item, word(item));
        put_word(bytes, rs::collect_at_count, word(count));
        put_word(bytes, rs::collect_at_result, word(result));
        for (std::size_t d = 0; d < strides.size(); ++d) {
            put_word(bytes, rs::collect_at_dimensions + rs::collect_dimension_bytes * static_cast<std::uint32_t>(d),
                     word(&strides[d]));
            put_word(bytes, rs::collect_at_dimensions + rs::collect_dimension_bytes * static_cast<std::uint32_t>(d) + 4,
                     word(&extents[d]));
        }
    }
    std::uint8_t *data() { return bytes.data(); }
};

TEST(RuntimeStorage, CollectedValuesGrowByWholeKilobytes)
{
    ChildResult r = run_child([] {
        std::int32_t count = -1;
        Descriptor result;
        std::int32_t first = 7;
        CollectBlock open(rs::collect_open_add, &first, 4);
        rzv_xars(open.data());
        // 300 more INTEGER(4) values: 1204 bytes, past the first 1024.
        for (std::int32_t k = 1; k <= 300; ++k) {
            CollectBlock add(rs::collect_add, &k, 4);
            rzv_xars(add.data());
        }
        CollectBlock finish(rs::collect_finish, nullptr, 4, {}, {}, &count, &result);
        rzv_xars(finish.data());
        const auto *values = static_cast<const std::int32_t *>(result.address);
        if (count != 301 || result.size != 1204 || !values || values[0] != 7 || values[1] != 1 || values[300] != 300)
            _exit(1);
        if (reinterpret_cast<std::uintptr_t>(result.address) % 8 != 0)
            _exit(2);
        CollectBlock release(rs::collect_free, nullptr, 0, {}, {}, nullptr, &result);
        rzv_xars(release.data());
        _exit(result.address ? 3 : 0);
    });
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(RuntimeStorage, CollectionLevelsNestAndArrayItemsGoInElementOrder)
{
    ChildResult r = run_child([] {
        std::int32_t outer_count = -1, inner_count = -1;
        Descriptor outer, inner;
        std::int16_t a = 1, b = 2;
        CollectBlock open(rs::collect_open_add, &a, 2);
        rzv_xars(open.data());
        // A 2 x 3 section of a 4 x 3 INTEGER(2) array: strides 2 and 8 bytes.
        std::int16_t m[12];
        for (int k = 0; k < 12; ++k)
            m[k] = static_cast<std::int16_t>(10 + k);
        CollectBlock begin(rs::collect_open, nullptr, 0);
        rzv_xars(begin.data());
        CollectBlock section(rs::collect_add_finish, m, 2, {2, 8}, {2, 3}, &inner_count, &inner);
        rzv_xars(section.data());
        CollectBlock last(rs::collect_add_finish, &b, 2, {}, {}, &outer_count, &outer);
        rzv_xars(last.data());
        const auto *in = static_cast<const std::int16_t *>(inner.address);
        const auto *out = static_cast<const std::int16_t *>(outer.address);
        if (inner_count != 6 || inner.size != 12 || outer_count != 2 || outer.size != 4)
            _exit(1);
        const std::int16_t expected[] = {10, 11, 14, 15, 18, 19};
        for (int k = 0; k < 6; ++k)
            if (in[k] != expected[k])
                _exit(2);
        _exit(out[0] == 1 && out[1] == 2 ? 0 : 3);
    });
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(RuntimeStorage, ZeroLengthElementsAreOnlyCountedAndEmptyExtentsAddNone)
{
    ChildResult r = run_child([] {
        std::int32_t count = -1;
        Descriptor result{nullptr, -1};
        char text[4] = {};
        CollectBlock open(rs::collect_open_add, text, 0, {0}, {5});
        rzv_xars(open.data());
        CollectBlock scalar(rs::collect_add, text, 0);
        rzv_xars(scalar.data());
        CollectBlock empty(rs::collect_add, text, 0, {0}, {-3});
        rzv_xars(empty.data());
        CollectBlock finish(rs::collect_finish, nullptr, 0, {}, {}, &count, &result);
        rzv_xars(finish.data());
        _exit(count == 6 && result.size == 0 && result.address ? 0 : 1);
    });
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(RuntimeStorage, CollectedLengthsThatDifferAreError1006)
{
    ChildResult r = run_child([] {
        const char ab[] = "ab", xyz[] = "xyz";
        CollectBlock open(rs::collect_open_add, ab, 2);
        rzv_xars(open.data());
        CollectBlock add(rs::collect_add, xyz, 3);
        rzv_xars(add.data());
    });
    EXPECT_NE(r.err.find("rzv1006i-s "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("The character lengths of the elements of an array must all be the same."), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find(" line "), std::string::npos) << r.err;
}

} // namespace
