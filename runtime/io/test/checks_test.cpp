// The run-time checks of rzv_debg, each case in a child process (the check
// state lives for the process): the shared golden requests, then requests
// built here over descriptors laid out as rzv/check_request.h says.
#include "check_request_cases.h"
#include "child.h"
#include "platform/rt_platform.h"
#include "rzv/check_request.h"
#include "rzv/parallel.h"
#include "rzv/storage_request.h"
#include "runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <tuple>
#include <vector>

extern "C" RZV_CDECL void rzv_debg(const std::uint8_t *request);

namespace {

namespace ck = rzv::check;
namespace ent = rzv::entity;
namespace rs = rzv::storage;

void put(std::uint8_t *p, std::uint32_t at, std::int32_t v)
{
    std::memcpy(p + at, &v, 4);
}
void put_pointer(std::uint8_t *p, std::uint32_t at, const void *v)
{
    std::memcpy(p + at, &v, 4);
}

// A name record.
struct Name {
    std::uint8_t bytes[64] = {};
    explicit Name(const char *text)
    {
        bytes[ent::at_name_length] = static_cast<std::uint8_t>(std::strlen(text));
        std::memcpy(bytes + ent::at_name_text, text, std::strlen(text));
    }
};

// The message lines of a child's standard error: lines starting "rzv".
std::string messages(const std::string &err)
{
    std::string out;
    std::size_t at = 0;
    while (at < err.size()) {
        std::size_t end = err.find('\n', at);
        if (end == std::string::npos)
            end = err.size();
        std::string line = err.substr(at, end - at);
        if (line.rfind("rzv", 0) == 0)
            out += line + "\n";
        at = end + 1;
    }
    return out;
}

// ---- the shared golden cases ----------------------------------------------------

const check_cases::Case *running;

TEST(ChecksGolden, RzvDebgReadsTheSharedCases)
{
    for (const check_cases::Case &c : check_cases::cases()) {
        SCOPED_TRACE(c.name);
        running = &c;
        ChildResult r = run_child([] {
            alignas(4) static std::uint8_t lists[4][256];
            std::vector<Name> names;
            names.reserve(8);
            for (std::size_t l = 0; l < running->lists.size(); ++l)
                std::memcpy(lists[l], running->lists[l].data(), running->lists[l].size());
            for (const check_cases::Fixup &f : running->fixups) {
                const std::string o = f.operand;
                const void *p = nullptr;
                if (o[0] == '@')
                    p = lists[std::stoi(o.substr(1))];
                else if (o.rfind("name:", 0) == 0)
                    p = names.emplace_back(o.substr(5).c_str()).bytes;
                else
                    _exit(3);
                put_pointer(lists[f.list], f.offset, p);
            }
            rzv_debg(lists[0]);
            std::fflush(nullptr);
            _exit(0);
        });
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(messages(r.err), c.message);
    }
}

// ---- requests built here --------------------------------------------------------

// An entity descriptor: rank, type, flags, length, address, name, the
// bounds (the size word from them) and the subscript area.
struct Descriptor {
    alignas(4) std::uint8_t bytes[1024] = {};
    Name name;
    std::uint32_t area = 0;

    Descriptor(const char *n, std::uint8_t type, std::int32_t length, const void *address,
               std::initializer_list<std::pair<std::int32_t, std::int32_t>> bounds = {})
        : name(n)
    {
        const auto rank = static_cast<std::uint8_t>(bounds.size());
        bytes[ent::at_rank] = rank;
        bytes[ent::at_type] = type;
        bytes[ent::at_attributes] = rank ? ent::attr_array : 0;
        put(bytes, ent::at_length, length);
        put_pointer(bytes, ent::at_location, address);
        put_pointer(bytes, ent::at_name, name.bytes);
        std::int32_t multiplier = length;
        std::uint32_t at = ent::triples_offset(0);
        for (auto [lower, upper] : bounds) {
            put(bytes, at, lower);
            put(bytes, at + 4, upper);
            put(bytes, at + 8, multiplier);
            multiplier *= upper >= lower ? upper - lower + 1 : 0;
            at += ent::triple_bytes;
        }
        if (rank)
            put(bytes, ent::size_offset(0), multiplier);
        area = ck::subscript_area(0, rank, type == ck::type_derived);
    }
    Descriptor(const Descriptor &) = delete;
    void subscripts(std::initializer_list<std::int32_t> values)
    {
        std::uint32_t at = area;
        for (std::int32_t v : values) {
            put(bytes, at, v);
            at += 4;
        }
    }
    std::uint8_t &flags_b() { return bytes[ck::at_flags_b]; }
    std::uint8_t &flags_c() { return bytes[ck::at_flags_c]; }
    std::uint8_t &flags_d() { return bytes[ck::at_flags_d]; }
};

struct Request {
    alignas(4) std::uint8_t bytes[64] = {};
    Request(std::uint8_t kind, std::uint8_t form, const void *descriptor, std::int32_t line = 7)
    {
        bytes[ck::at_kind] = kind;
        bytes[ck::at_form] = form;
        put(bytes, ck::at_line, line);
        put_pointer(bytes, ck::at_descriptor, descriptor);
    }
};

// The subscript check of the rank-1 elements d(i), one after the other.
void check_elements(Descriptor &d, std::initializer_list<std::int32_t> subscripts)
{
    for (std::int32_t i : subscripts) {
        d.subscripts({i});
        Request r(ck::kind_subscripts, ck::form_element, d.bytes);
        rzv_debg(r.bytes);
    }
}

// Runs body in a child, which ends with status; its message lines.
template <class F> std::string checked(F body, int status = 0)
{
    ChildResult r = run_child([&] {
        body();
        std::fflush(nullptr);
        _exit(0);
    });
    EXPECT_EQ(r.status, status) << r.err;
    return messages(r.err);
}

std::string subscript_message(const char *name, const char *reference, const char *specification)
{
    return std::string("rzv0320i-w line 7 The subscript or substring ") + name +
           " is out of the specified range (reference value: " + reference + ", specification value: " +
           specification + ").\n";
}

struct SubscriptCase {
    const char *name;
    std::uint8_t form;
    std::vector<std::pair<std::int32_t, std::int32_t>> bounds;
    std::vector<std::int32_t> area;
    std::string message;
};

TEST(ChecksSubscripts, ReferencesAgainstTheirBounds)
{
    const std::vector<SubscriptCase> table = {
        {"element below", ck::form_element, {{1, 10}}, {0}, subscript_message("A", "0", "1:10")},
        {"element inside", ck::form_element, {{1, 10}}, {10}, ""},
        {"second dimension", ck::form_element, {{1, 3}, {-2, 2}}, {2, 3}, subscript_message("A", "2,3", "1:3,-2:2")},
        {"first of two exceeds into the second", ck::form_element, {{1, 3}, {1, 2}}, {4, 1},
         subscript_message("A", "4,1", "1:3,1:2")},
        {"zero-size array", ck::form_element, {{1, 0}}, {1},
         "rzv1566i-w line 7 Subscript out of range for array A (subscript: 1, declared size: 0).\n"},
        {"zero stride", ck::form_section, {{1, 10}}, {ck::entry_triplet, 1, 10, 0},
         subscript_message("A", "1:10:0", "1:10")},
        {"section past the end", ck::form_section, {{1, 10}}, {ck::entry_triplet, 2, 11, 3},
         subscript_message("A", "2:11:3", "1:10")},
        {"section whose last value stays inside", ck::form_section, {{1, 10}}, {ck::entry_triplet, 1, 11, 3}, ""},
        {"empty section", ck::form_section, {{1, 10}}, {ck::entry_triplet, 5, 1, 1}, ""},
        {"negative stride", ck::form_section, {{1, 10}}, {ck::entry_triplet, 10, 1, -2}, ""},
        {"negative stride below", ck::form_section, {{1, 10}}, {ck::entry_triplet, 10, -1, -1},
         subscript_message("A", "10:-1:-1", "1:10")},
        {"single subscript of a section", ck::form_section, {{1, 2}, {1, 3}},
         {ck::entry_single, 3, 0, 0, ck::entry_triplet, 1, 3, 1}, subscript_message("A", "3,1:3:1", "1:2,1:3")},
        {"triplet overflow", ck::form_section, {{1, 10}}, {ck::entry_triplet, 2147483647, 2147483647, 2},
         "rzv1565i-w line 7 Overflow or underflow was detected during addition of the first subscript and the "
         "stride (array name: A, subscript value: 2147483647:2147483647:2, specification value: 1:10).\n" +
             subscript_message("A", "2147483647:2147483647:2", "1:10")},
        {"subtraction overflow", ck::form_element, {{-5, 10}}, {2147483647},
         subscript_message("A", "2147483647", "-5:10")},
    };
    for (const SubscriptCase &c : table) {
        SCOPED_TRACE(c.name);
        std::string got = checked([&] {
            static float a[64];
            Descriptor d("A", ck::type_real4, 4, a, {});
            const auto rank = static_cast<std::uint8_t>(c.bounds.size());
            d.bytes[ent::at_rank] = rank;
            d.bytes[ent::at_attributes] = ent::attr_array;
            std::int32_t multiplier = 4;
            for (std::uint32_t k = 0; k < rank; ++k) {
                const std::uint32_t at = ent::triples_offset(0) + ent::triple_bytes * k;
                put(d.bytes, at, c.bounds[k].first);
                put(d.bytes, at + 4, c.bounds[k].second);
                put(d.bytes, at + 8, multiplier);
                multiplier *= std::max(c.bounds[k].second - c.bounds[k].first + 1, 0);
            }
            put(d.bytes, ent::size_offset(0), multiplier);
            std::uint32_t at = ck::subscript_area(0, rank, false);
            for (std::int32_t v : c.area) {
                put(d.bytes, at, v);
                at += 4;
            }
            Request r(ck::kind_subscripts, c.form, d.bytes);
            rzv_debg(r.bytes);
        });
        EXPECT_EQ(got, c.message);
    }
}

TEST(ChecksSubscripts, Substrings)
{
    struct Row {
        std::uint8_t form;
        std::vector<std::int32_t> area;
        std::string message;
    };
    const std::vector<Row> table = {
        {ck::form_substring, {3, 2}, ""},
        {ck::form_substring, {2, 2}, ""},
        {ck::form_substring, {2, 3}, subscript_message("C", "2:3", "*2")},
        {ck::form_substring, {0, 1}, subscript_message("C", "0:1", "*2")},
        {ck::form_element_substring, {2, 1, 2}, ""},
        {ck::form_element_substring, {2, 3, 2}, ""},  // empty: nothing more is checked
        {ck::form_element_substring, {4, 1, 3}, subscript_message("C", "4(1:3)", "(1:3)*2")},
        {ck::form_element_substring, {2, 0, 1}, subscript_message("C", "2(0:1)", "(1:3)*2")},
    };
    for (const Row &row : table) {
        std::string got = checked([&] {
            static char c[6];
            Descriptor scalar("C", ck::type_character, 2, c);
            Descriptor array("C", ck::type_character, 2, c, {{1, 3}});
            Descriptor &d = row.form == ck::form_substring ? scalar : array;
            std::uint32_t at = d.area;
            for (std::int32_t v : row.area) {
                put(d.bytes, at, v);
                at += 4;
            }
            Request r(ck::kind_subscripts, row.form, d.bytes);
            rzv_debg(r.bytes);
        });
        EXPECT_EQ(got, row.message) << row.area[0] << "," << row.area[1];
    }
}

// A dummy B(*) whose usable size the entry check recorded: 40 bytes of a
// 10-element actual; B(11) is beyond it, B(10) is not.
TEST(ChecksSubscripts, AssumedSizeDummyAgainstTheActual)
{
    std::string got = checked([] {
        static float actual[10];
        Descriptor b("B", ck::type_real4, 4, actual, {{1, 1}});
        b.flags_b() = ck::b_assumed_size | ck::b_usable_size;
        put(b.bytes, ent::size_offset(0), 40);
        // The entry's dummy list makes the size enforced.
        alignas(4) static std::uint8_t dummies[32] = {};
        Request entry(ck::kind_entry, 0, nullptr);
        put_pointer(entry.bytes, ck::at_line, dummies);
        rzv_debg(entry.bytes);
        check_elements(b, {10, 11});
    });
    EXPECT_EQ(got, "rzv0322i-w line 7 Reference to dummy array element (B(11)) is outside the bounds of the actual "
                   "argument.\n");
}

// A vector subscript of three elements, one out of range: one message for
// that element.
TEST(ChecksSubscripts, VectorSubscriptElements)
{
    std::string got = checked([] {
        static float a[10];
        static std::int32_t v[3] = {2, 12, 5};
        Descriptor d("A", ck::type_real4, 4, a, {{1, 10}});
        put(d.bytes, d.area, ck::entry_vector);
        put(d.bytes, d.area + ck::at_vector_width, 0);
        put(d.bytes, d.area + ck::at_vector_count, 3);
        put_pointer(d.bytes, d.area + ck::at_vector_elements, v);
        Request r(ck::kind_subscripts, ck::form_section, d.bytes);
        r.bytes[ck::at_mode] = 1;
        rzv_debg(r.bytes);
    });
    EXPECT_EQ(got, subscript_message("A", "12", "1:10"));
}

// Vectors of each element width: the element out of range reported with
// its value, a 64-bit one past the 32-bit range held at its end.
TEST(ChecksSubscripts, VectorSubscriptWidths)
{
    static std::int8_t bytes[3] = {2, 12, 5};
    static std::int16_t halves[3] = {2, -3, 5};
    static std::int64_t doubles[3] = {2, 5, 0x100000003LL};
    struct Row {
        std::int32_t width;
        const void *elements;
        std::string message;
    };
    const std::vector<Row> table = {
        {ck::vector_bytes, bytes, subscript_message("A", "12", "1:10")},
        {ck::vector_halfwords, halves, subscript_message("A", "-3", "1:10")},
        {ck::vector_doublewords, doubles, subscript_message("A", "2147483647", "1:10")},
    };
    for (const Row &row : table) {
        std::string got = checked([&] {
            static float a[10];
            Descriptor d("A", ck::type_real4, 4, a, {{1, 10}});
            put(d.bytes, d.area, ck::entry_vector);
            put(d.bytes, d.area + ck::at_vector_width, row.width);
            put(d.bytes, d.area + ck::at_vector_count, 3);
            put_pointer(d.bytes, d.area + ck::at_vector_elements, row.elements);
            Request r(ck::kind_subscripts, ck::form_section, d.bytes);
            r.bytes[ck::at_mode] = 1;
            rzv_debg(r.bytes);
        });
        EXPECT_EQ(got, row.message) << row.width;
    }
}

// A substring of a vector-subscripted section, its start and end after
// the vector entry: out of range it is reported once, with the first
// element; an element out of range is reported besides; an empty
// substring checks nothing.
TEST(ChecksSubscripts, VectorSectionSubstrings)
{
    struct Row {
        std::vector<std::int32_t> elements;
        std::int32_t start, end;
        std::string message;
    };
    const std::vector<Row> table = {
        {{2, 3, 1}, 1, 2, ""},
        {{2, 3, 1}, 0, 2, subscript_message("C", "2(0:2)", "(1:3)*2")},
        {{2, 4, 1}, 2, 3, subscript_message("C", "2(2:3)", "(1:3)*2") + subscript_message("C", "4", "1:3")},
        {{4, 1, 1}, 3, 2, ""},
    };
    for (const Row &row : table) {
        std::string got = checked([&] {
            static char c[6];
            static std::int32_t v[3];
            for (std::size_t k = 0; k < 3; ++k)
                v[k] = row.elements[k];
            Descriptor d("C", ck::type_character, 2, c, {{1, 3}});
            put(d.bytes, d.area, ck::entry_vector);
            put(d.bytes, d.area + ck::at_vector_width, 0);
            put(d.bytes, d.area + ck::at_vector_count, 3);
            put_pointer(d.bytes, d.area + ck::at_vector_elements, v);
            put(d.bytes, d.area + 4 * ck::vector_entry_words, row.start);
            put(d.bytes, d.area + 4 * ck::vector_entry_words + 4, row.end);
            Request r(ck::kind_subscripts, ck::form_section_substring, d.bytes);
            r.bytes[ck::at_mode] = 1;
            rzv_debg(r.bytes);
        });
        EXPECT_EQ(got, row.message) << row.start << ":" << row.end;
    }
}

// A section of many dimensions of long bounds: the specification text
// does not fit its buffer and ends in "...", within the buffer.
TEST(ChecksSubscripts, LongTextsAreCut)
{
    constexpr std::uint32_t rank = 20;
    std::string got = checked([] {
        static float a[4];
        Descriptor d("A", ck::type_real4, 4, a, {});
        d.bytes[ent::at_rank] = rank;
        d.bytes[ent::at_attributes] = ent::attr_array;
        for (std::uint32_t k = 0; k < rank; ++k) {
            const std::uint32_t at = ent::triples_offset(0) + ent::triple_bytes * k;
            put(d.bytes, at, -1999999999);
            put(d.bytes, at + 4, -1999999990);
            put(d.bytes, at + 8, 0);
        }
        put(d.bytes, ent::size_offset(0), 4);
        std::uint32_t at = ck::subscript_area(0, rank, false);
        for (std::uint32_t k = 0; k < rank; ++k, at += 16) {
            put(d.bytes, at, ck::entry_triplet);
            put(d.bytes, at + 4, -2000000000);
            put(d.bytes, at + 8, -1999999990);
            put(d.bytes, at + 12, 1000000000 + static_cast<std::int32_t>(k));
        }
        Request r(ck::kind_subscripts, ck::form_section, d.bytes);
        rzv_debg(r.bytes);
    });
    const std::size_t spec = got.find("specification value: ");
    ASSERT_NE(spec, std::string::npos) << got;
    const std::string text = got.substr(spec + 21, got.find(").\n", spec) - spec - 21);
    EXPECT_EQ(text.size(), 360u);
    EXPECT_EQ(text.substr(text.size() - 3), "...");
    EXPECT_EQ(text.substr(0, 24), "-1999999999:-1999999990,");
}

// ---- undefined values ----------------------------------------------------------

TEST(ChecksUndefined, ScalarsArraysAndSubstrings)
{
    std::string got = checked([] {
        static float x;
        static std::int32_t i;
        static char c[10];
        Descriptor dx("X", ck::type_real4, 4, &x);
        Descriptor di("I", ck::type_int4, 4, &i);
        Descriptor dc("C", ck::type_character, 10, c);
        alignas(4) static std::uint8_t list[16] = {};
        put(list, 0, 3);
        put_pointer(list, ck::at_list_entries, dx.bytes);
        put_pointer(list, ck::at_list_entries + 4, di.bytes);
        put_pointer(list, ck::at_list_entries + 8, dc.bytes);
        Request fill(ck::kind_fill, 0, nullptr);
        fill.bytes[ck::at_position] = ck::undefined_byte;
        put_pointer(fill.bytes, ck::at_line, list);
        rzv_debg(fill.bytes);
        Request rx(ck::kind_defined, ck::form_scalar, dx.bytes);
        rzv_debg(rx.bytes);
        rzv_debg(rx.bytes);  // once until filled again
        i = -1953789045;     // the bytes 8B 8B 8B 8B
        Request ri(ck::kind_defined, ck::form_scalar, di.bytes);
        rzv_debg(ri.bytes);
        c[4] = 'x';
        Request rc(ck::kind_defined, ck::form_scalar, dc.bytes);
        rzv_debg(rc.bytes);
        dc.subscripts({1, 4});
        Request rs(ck::kind_defined, ck::form_substring, dc.bytes);
        rzv_debg(rs.bytes);
    });
    EXPECT_EQ(got, "rzv0323i-w line 7 The variable (X) has an undefined value.\n"
                   "rzv0323i-w line 7 The variable (I) has an undefined value.\n"
                   "rzv0323i-w line 7 The variable (C(1:4)) has an undefined value.\n");
}

// Lists of a shared storage (a module's): the first list run fills it, a
// second list of the same storage, run later, leaves the values set since.
TEST(ChecksUndefined, SharedStorageIsFilledOnce)
{
    std::string got = checked([] {
        alignas(4) static std::int32_t block[2];
        Descriptor da("A", ck::type_int4, 4, &block[0]);
        Descriptor db("B", ck::type_int4, 4, &block[1]);
        Descriptor da2("A", ck::type_int4, 4, &block[0]);
        Descriptor db2("B", ck::type_int4, 4, &block[1]);
        alignas(4) static std::uint8_t first[12] = {}, second[12] = {};
        put(first, 0, 2);
        first[ck::at_list_flags] = ck::list_shared_storage;
        put_pointer(first, ck::at_list_entries, da.bytes);
        put_pointer(first, ck::at_list_entries + 4, db.bytes);
        put(second, 0, 2);
        second[ck::at_list_flags] = ck::list_shared_storage;
        put_pointer(second, ck::at_list_entries, da2.bytes);
        put_pointer(second, ck::at_list_entries + 4, db2.bytes);
        Request fill(ck::kind_fill, 0, nullptr);
        fill.bytes[ck::at_position] = ck::undefined_byte;
        put_pointer(fill.bytes, ck::at_line, first);
        rzv_debg(fill.bytes);
        block[0] = 7;
        put_pointer(fill.bytes, ck::at_line, second);
        rzv_debg(fill.bytes);
        Request ra(ck::kind_defined, ck::form_scalar, da2.bytes);
        rzv_debg(ra.bytes);
        Request rb(ck::kind_defined, ck::form_scalar, db2.bytes);
        rzv_debg(rb.bytes);
    });
    EXPECT_EQ(got, "rzv0323i-w line 7 The variable (B) has an undefined value.\n");
}

// The fill of a derived-type variable: its plain components take the
// undefined byte, a component's array descriptor keeps its words.
TEST(ChecksUndefined, FillOfAStructureKeepsComponentDescriptors)
{
    ChildResult r = run_child([] {
        alignas(4) static std::uint8_t t[4 + 28];
        std::memset(t, 0, sizeof t);
        Descriptor dt("T", ck::type_derived, sizeof t, t);
        Descriptor dx("X", ck::type_int4, 4, nullptr);
        dx.flags_b() = ent::flag_component;
        Descriptor dp("P", ck::type_real4, 4, reinterpret_cast<const void *>(4), {{1, 3}});
        dp.flags_b() = ent::flag_component;
        dp.bytes[ent::at_attributes] |= ent::attr_allocatable;
        put(dt.bytes, ent::at_components, 2);
        put_pointer(dt.bytes, ent::at_tail, dx.bytes);
        put_pointer(dt.bytes, ent::at_tail + 4, dp.bytes);
        alignas(4) static std::uint8_t list[8] = {};
        put(list, 0, 1);
        put_pointer(list, ck::at_list_entries, dt.bytes);
        Request fill(ck::kind_fill, 0, nullptr);
        fill.bytes[ck::at_position] = ck::undefined_byte;
        put_pointer(fill.bytes, ck::at_line, list);
        rzv_debg(fill.bytes);
        std::printf("%02x %02x\n", t[0], t[4]);
        std::fflush(nullptr);
        _exit(0);
    });
    EXPECT_EQ(r.out, "8b 00\n");
}

// The fill of an assumed-shape dummy's actual marked to be filled at its
// multipliers: only the elements they reach take the undefined byte (a
// section of steps, one of two dimensions, one of a negative step); the
// elements between keep their values.
TEST(ChecksUndefined, FillAtStridesReachesOnlyTheActualsElements)
{
    struct Case {
        const char *name;
        std::int32_t first;  // the element the storage word names
        std::vector<std::pair<std::int32_t, std::int32_t>> extents_multipliers;
        const char *filled;  // of the twelve elements, u where filled
    };
    static const std::vector<Case> table = {
        {"b(1:6:2)", 0, {{3, 8}}, "u.u.u......."},
        {"a(1:3:2,2:3) of a(4,3)", 4, {{2, 8}, {2, 16}}, "....u.u.u.u."},
        {"b(6:1:-2)", 5, {{3, -8}}, ".u.u.u......"},
        {"contiguous b(2:4)", 1, {{3, 4}}, ".uuu........"},
    };
    for (const Case &c : table) {
        SCOPED_TRACE(c.name);
        static const Case *now;
        now = &c;
        ChildResult r = run_child([] {
            alignas(4) static std::int32_t block[12];
            for (std::int32_t &x : block)
                x = 5;
            Descriptor d("X", ck::type_int4, 4, &block[now->first]);
            const auto rank = static_cast<std::uint32_t>(now->extents_multipliers.size());
            d.bytes[ent::at_rank] = static_cast<std::uint8_t>(rank);
            d.bytes[ent::at_attributes] = ent::attr_array;
            d.flags_c() = ck::c_fill_by_strides;
            std::int32_t size = 4;
            for (std::uint32_t k = 0; k < rank; ++k) {
                const std::uint32_t at = ent::triples_offset(0) + ent::triple_bytes * k;
                put(d.bytes, at, 1);
                put(d.bytes, at + 4, now->extents_multipliers[k].first);
                put(d.bytes, at + 8, now->extents_multipliers[k].second);
                size *= now->extents_multipliers[k].first;
            }
            put(d.bytes, ent::size_offset(0), size);
            alignas(4) static std::uint8_t list[8] = {};
            put(list, 0, 1);
            list[ck::at_list_flags] = ck::list_every_entry;
            put_pointer(list, ck::at_list_entries, d.bytes);
            Request fill(ck::kind_fill, 0, nullptr);
            fill.bytes[ck::at_position] = ck::undefined_byte;
            put_pointer(fill.bytes, ck::at_line, list);
            rzv_debg(fill.bytes);
            for (std::int32_t x : block)
                std::printf("%c", x == 5 ? '.' : x == -1953789045 ? 'u' : '?');
            std::printf("\n");
            std::fflush(nullptr);
            _exit(0);
        });
        EXPECT_EQ(r.out, std::string(c.filled) + "\n");
    }
}

TEST(ChecksUndefined, UnallocatedArrayAndComponentPath)
{
    std::string got = checked([] {
        alignas(4) static std::int32_t array_descriptor[7] = {};
        Descriptor d("P", ck::type_real4, 4, array_descriptor, {{1, 3}});
        d.bytes[ent::at_attributes] |= ent::attr_allocatable;
        Request r(ck::kind_defined, ck::form_array, d.bytes);
        rzv_debg(r.bytes);
        // A%B(2)%C: A of a type holding B(3) of a type holding C (REAL at 4).
        alignas(4) static std::uint8_t a[40];
        std::memset(a, 0, sizeof a);
        std::memset(a + 4 + 12 + 4, ck::undefined_byte, 4);
        Descriptor da("A", ck::type_derived, 40, a);
        Descriptor db("B", ck::type_derived, 12, reinterpret_cast<const void *>(4), {{1, 3}});
        db.flags_b() = ent::flag_component;
        db.flags_d() = ck::d_derived_type;
        db.subscripts({2});
        Descriptor dc("C", ck::type_real4, 4, reinterpret_cast<const void *>(4));
        dc.flags_b() = ent::flag_component;
        dc.flags_d() = ck::d_derived_type;
        alignas(4) static std::uint8_t elements[3][8] = {};
        const std::uint8_t forms[3] = {ck::form_scalar, ck::form_element, ck::form_scalar};
        const std::uint8_t *descriptors[3] = {da.bytes, db.bytes, dc.bytes};
        Request path(ck::kind_defined, ck::form_path, nullptr);
        put(path.bytes, ck::at_path_count, 3);
        for (std::uint32_t k = 0; k < 3; ++k) {
            elements[k][ck::at_element_form] = forms[k];
            put_pointer(elements[k], ck::at_element_descriptor, descriptors[k]);
            put_pointer(path.bytes, ck::at_path + 4 * k, elements[k]);
        }
        rzv_debg(path.bytes);
    });
    EXPECT_EQ(got, "rzv0324i-w line 7 Allocatable array (P) is not allocated.\n"
                   "rzv0323i-w line 7 The variable (A%B(2)%C) has an undefined value.\n");
}

// B%N through a POINTER or ALLOCATABLE scalar B: not associated, nothing
// (the association check's finding); not allocated, 324, after which the
// program ends (the component would be read through the null base); else
// the component's bytes in the storage its descriptor holds.
TEST(ChecksUndefined, ComponentPathThroughADescribedBase)
{
    struct Case {
        std::uint8_t attribute;
        bool storage;
        std::uint8_t component_byte;
        const char *want;
        int status;
    };
    const Case cases[] = {
        {ent::attr_pointer, false, 0, "", 0},
        {ent::attr_allocatable, false, 0, "rzv0324i-w line 7 Allocatable array (B) is not allocated.\n", 4},
        {ent::attr_allocatable, true, ck::undefined_byte, "rzv0323i-w line 7 The variable (B%N) has an undefined value.\n", 0},
        {ent::attr_pointer, true, ck::undefined_byte, "rzv0323i-w line 7 The variable (B%N) has an undefined value.\n", 0},
        {ent::attr_pointer, true, 0, "", 0},
    };
    for (const Case &c : cases) {
        std::string got = checked([&c] {
            alignas(4) static std::uint8_t object[8];
            std::memset(object, ck::undefined_byte, sizeof object);
            std::memset(object + 4, c.component_byte, 4);
            alignas(4) static std::int32_t array_descriptor[7] = {};
            put_pointer(reinterpret_cast<std::uint8_t *>(array_descriptor), 4 * rs::word_base,
                        c.storage ? object : nullptr);
            Descriptor db("B", ck::type_derived, 8, array_descriptor);
            db.bytes[ent::at_attributes] |= c.attribute;
            db.flags_d() = ck::d_derived_type;
            Descriptor dn("N", ck::type_int4, 4, reinterpret_cast<const void *>(4));
            dn.flags_b() = ent::flag_component;
            dn.flags_d() = ck::d_derived_type;
            alignas(4) static std::uint8_t elements[2][8] = {};
            const std::uint8_t *descriptors[2] = {db.bytes, dn.bytes};
            Request path(ck::kind_defined, ck::form_path, nullptr);
            put(path.bytes, ck::at_path_count, 2);
            for (std::uint32_t k = 0; k < 2; ++k) {
                elements[k][ck::at_element_form] = ck::form_scalar;
                put_pointer(elements[k], ck::at_element_descriptor, descriptors[k]);
                put_pointer(path.bytes, ck::at_path + 4 * k, elements[k]);
            }
            rzv_debg(path.bytes);
        }, c.status);
        EXPECT_EQ(got, c.want) << static_cast<int>(c.attribute) << " " << c.storage;
    }
}

// ---- the small checks ------------------------------------------------------------

// An absent optional allocatable under kind 28: only message 1575.
TEST(ChecksSmall, AbsentOptionalIsTheOnlyFinding)
{
    ChildResult r = run_child([] {
        Descriptor opt("O", ck::type_real4, 4, nullptr);
        opt.flags_d() = ck::d_optional;
        opt.bytes[ent::at_attributes] = ent::attr_allocatable;
        Request q(ck::kind_present_subscripts, ck::form_scalar, opt.bytes);
        rzv_debg(q.bytes);
        std::fflush(nullptr);
        _exit(0);
    });
    EXPECT_EQ(messages(r.err), "rzv1575i-s line 7 The optional dummy argument (O) is not associated with actual "
                               "argument.\nrzv0903i-u Error number 1575 was detected. maximum error count exceeded.\n");
}

// An unallocated array under kind 16: 324 for every form; an element or
// a section (or a component path going on through it), or the whole array
// while its descriptor still holds a size (after DEALLOCATE), would read
// through the null base, so the program ends after the message.
TEST(ChecksSmall, UnallocatedArrayEndsTheProgramOnlyForAStorageReference)
{
    struct Case {
        std::uint8_t form;
        std::int32_t path_count;
        std::int32_t byte_size;
        int status;
        const char *out;
    };
    const Case cases[] = {
        {ck::form_array, 0, 0, 0, "went on\n"},
        {ck::form_array, 0, 12, 4, ""},
        {ck::form_element, 0, 0, 4, ""},
        {ck::form_section, 0, 0, 4, ""},
        {ck::form_element_substring, 0, 0, 4, ""},
        {ck::form_path, 1, 0, 0, "went on\n"},
        {ck::form_path, 2, 0, 4, ""},
    };
    for (const Case &c : cases) {
        ChildResult r = run_child([&c] {
            alignas(4) static std::int32_t array_descriptor[7] = {};
            array_descriptor[rs::word_byte_size] = c.byte_size;
            Descriptor a("A", ck::type_real4, 4, array_descriptor, {{1, 3}});
            a.bytes[ent::at_attributes] |= ent::attr_allocatable;
            Request q(ck::kind_present_allocated, c.form, a.bytes);
            alignas(4) static std::uint8_t element[8] = {};
            if (c.form == ck::form_path) {
                element[ck::at_element_form] = ck::form_array;
                put_pointer(element, ck::at_element_descriptor, a.bytes);
                put(q.bytes, ck::at_path_count, c.path_count);
                put_pointer(q.bytes, ck::at_path, element);
            }
            rzv_debg(q.bytes);
            std::printf("went on\n");
            std::fflush(nullptr);
            _exit(0);
        });
        EXPECT_EQ(r.status, c.status) << static_cast<int>(c.form) << " " << c.path_count;
        EXPECT_EQ(r.out, c.out) << static_cast<int>(c.form);
        EXPECT_EQ(messages(r.err), "rzv0324i-w line 7 Allocatable array (A) is not allocated.\n")
            << static_cast<int>(c.form);
    }
}

// A REAL(8) increment: a NaN is not zero, -0.0 is.
TEST(ChecksSmall, IncrementOfNanAndMinusZero)
{
    ChildResult r = run_child([] {
        static double minus_zero = -0.0, nan = std::nan("");
        Request q(ck::kind_increment, 0, nullptr);
        q.bytes[ck::at_type_code] = ck::type_real8;
        put_pointer(q.bytes, ck::at_increment, &nan);
        rzv_debg(q.bytes);
        std::printf("nan passed\n");
        put_pointer(q.bytes, ck::at_increment, &minus_zero);
        rzv_debg(q.bytes);
        std::fflush(nullptr);
        _exit(0);
    });
    EXPECT_EQ(r.out, "nan passed\n");
    EXPECT_EQ(messages(r.err).substr(0, 69), "rzv1573i-s line 7 The value of the incrementation parameter is zero.\n");
}

struct SmallCase {
    const char *name;
    std::uint8_t kind;
    std::string message;
};

TEST(ChecksSmall, EachStopsTheRunAtItsLimit)
{
    const std::vector<SmallCase> table = {
        {"pointer", ck::kind_associated, "rzv1572i-s line 7 The pointer P is not associated.\n"},
        {"increment", ck::kind_increment, "rzv1573i-s line 7 The value of the incrementation parameter is zero(NAME:P).\n"},
        {"do variable", ck::kind_do_variable, "rzv1574i-s line 7 Do variable P cannot be redefined in range of do construct.\n"},
    };
    for (const SmallCase &c : table) {
        SCOPED_TRACE(c.name);
        ChildResult r = run_child([&] {
            Name p("P");
            static std::int32_t zero = 0, one = 1;
            Request q(c.kind, 0, nullptr);
            if (c.kind != ck::kind_associated)
                q.bytes[ck::at_type_code] = ck::type_int4;
            if (c.kind == ck::kind_associated) {
                put_pointer(q.bytes, ck::at_pointer_name, p.bytes);
            } else if (c.kind == ck::kind_increment) {
                put_pointer(q.bytes, ck::at_increment, &zero);
                put_pointer(q.bytes, ck::at_increment_name, p.bytes);
            } else {
                put_pointer(q.bytes, ck::at_do_variable, &zero);
                put_pointer(q.bytes, ck::at_do_copy, &one);
                put_pointer(q.bytes, ck::at_do_name, p.bytes);
            }
            rzv_debg(q.bytes);
            std::fflush(nullptr);
            _exit(0);
        });
        EXPECT_EQ(messages(r.err).substr(0, c.message.size()), c.message);
        EXPECT_NE(r.status, 0);
    }
}

// Kind 54 over storage holding the targets of three pointers, one of them
// the pointer named: the other two become not associated.
TEST(ChecksSmall, ReleasedStorageForgetsItsPointers)
{
    ChildResult r = run_child([] {
        static std::int32_t storage[4];
        static std::int32_t p1, p2, p3;
        std::int32_t *pointers[3] = {&p1, &p2, &p3};
        for (std::uint32_t k = 0; k < 3; ++k) {
            *pointers[k] = 1;
            Request a(ck::kind_associate, 0, nullptr);
            put_pointer(a.bytes, ck::at_pointer_variable, pointers[k]);
            put_pointer(a.bytes, ck::at_pointer_target, storage + k);
            rzv_debg(a.bytes);
        }
        Request rel(ck::kind_release, ck::release_storage, nullptr);
        put_pointer(rel.bytes, ck::at_release_start, storage);
        put(rel.bytes, ck::at_release_length, 16);
        put_pointer(rel.bytes, ck::at_release_pointer, &p2);
        rzv_debg(rel.bytes);
        std::printf("%d %d %d\n", p1, p2, p3);
        std::fflush(nullptr);
        _exit(0);
    });
    EXPECT_EQ(r.out, "0 1 0\n");
}

// Kind 54 naming one pointer: release_pointer sets it not associated,
// release_result keeps its value; either way a later release of its
// target's storage no longer writes it.
TEST(ChecksSmall, ReleasedPointerIsForgotten)
{
    struct Case {
        std::uint8_t form;
        const char *out;
    };
    for (const Case &c : {Case{ck::release_pointer, "0 1\n"}, Case{ck::release_result, "1 1\n"}}) {
        ChildResult r = run_child([&c] {
            static std::int32_t storage[2];
            static std::int32_t p;
            p = 1;
            Request a(ck::kind_associate, 0, nullptr);
            put_pointer(a.bytes, ck::at_pointer_variable, &p);
            put_pointer(a.bytes, ck::at_pointer_target, storage);
            rzv_debg(a.bytes);
            Request named(ck::kind_release, c.form, nullptr);
            put_pointer(named.bytes, ck::at_release_pointer, &p);
            rzv_debg(named.bytes);
            const std::int32_t after_exit = p;
            p = 1;
            Request rel(ck::kind_release, ck::release_storage, nullptr);
            put_pointer(rel.bytes, ck::at_release_start, storage);
            put(rel.bytes, ck::at_release_length, 8);
            rzv_debg(rel.bytes);
            std::printf("%d %d\n", after_exit, p);
            std::fflush(nullptr);
            _exit(0);
        });
        EXPECT_EQ(r.out, c.out) << int(c.form);
    }
}

TEST(ChecksSmall, ShapesOfAnArrayExpression)
{
    ChildResult result = run_child([] {
        static std::int32_t three = 3, four = 4;
        static const std::int32_t *first[2] = {&three, &four}, *second[2] = {&four, &three};
        Name a("A"), b("B");
        Request push(ck::kind_shape_push, 0, nullptr);
        rzv_debg(push.bytes);
        Request record(ck::kind_shape, 0, nullptr);
        put_pointer(record.bytes, ck::at_shape_extents, first);
        put(record.bytes, ck::at_shape_position, 1);
        put_pointer(record.bytes, ck::at_shape_name, a.bytes);
        put(record.bytes, ck::at_shape_rank, 2);
        rzv_debg(record.bytes);
        Request compare(ck::kind_shape, 0, nullptr);
        compare.bytes[ck::at_mode] = 1;
        put_pointer(compare.bytes, ck::at_shape_extents, first);
        put(compare.bytes, ck::at_shape_position, 1);
        put(compare.bytes, ck::at_shape_rank, 2);
        rzv_debg(compare.bytes);  // conforms
        put_pointer(compare.bytes, ck::at_shape_extents, second);
        put_pointer(compare.bytes, ck::at_shape_name, b.bytes);
        rzv_debg(compare.bytes);
        Request pop(ck::kind_shape_pop, 0, nullptr);
        rzv_debg(pop.bytes);
        std::fflush(nullptr);
        _exit(0);
    });
    const std::string got = messages(result.err);
    EXPECT_EQ(got.substr(0, got.find('\n') + 1), "rzv0329i-s line 7 Two entities must be in shape conformance (A,B).\n");
}

// ---- argument checks ----------------------------------------------------------

// One side of a call: kinds, types, lengths and descriptors, entry 0 the
// procedure.
struct Side {
    alignas(4) std::uint8_t list[32] = {};
    std::uint8_t kinds[8] = {};
    std::uint8_t types[8] = {};
    std::int32_t lengths[8] = {};
    const void *descriptors[10] = {};
    Name name;
    Side(const char *procedure, std::uint8_t kind, std::uint8_t flags,
         std::initializer_list<std::tuple<std::uint8_t, std::uint8_t, const Descriptor *>> arguments)
        : name(procedure)
    {
        kinds[0] = kind;
        descriptors[0] = name.bytes;
        std::uint16_t n = 0;
        for (auto [k, t, d] : arguments) {
            ++n;
            kinds[n] = k;
            types[n] = t;
            lengths[n] = d ? length_of(d) : 0;
            descriptors[ck::argument_descriptors_first + n - 1] = d ? d->bytes : nullptr;
        }
        std::memcpy(list + ck::at_argument_count, &n, 2);
        list[ck::at_argument_flags] = flags;
        put_pointer(list, ck::at_argument_kinds, kinds);
        put_pointer(list, ck::at_argument_types, types);
        put_pointer(list, ck::at_argument_lengths, lengths);
        put_pointer(list, ck::at_argument_descriptors, descriptors);
    }
    static std::int32_t length_of(const Descriptor *d)
    {
        std::int32_t v;
        std::memcpy(&v, d->bytes + ent::at_length, 4);
        return v;
    }
};

void call_and_enter(const Side &actual, const Side &dummy)
{
    Request call(ck::kind_call, 0, nullptr);
    put_pointer(call.bytes, ck::at_line, actual.list);
    put(call.bytes, ck::at_call_line, 12);
    rzv_debg(call.bytes);
    Request entry(ck::kind_entry, 0, nullptr);
    put_pointer(entry.bytes, ck::at_line, dummy.list);
    rzv_debg(entry.bytes);
}

// A call without an explicit interface of an entry that needs one: 1569 at
// the entry's interface check; when the entry reads descriptors the
// caller did not pass, the program ends after it.
TEST(ChecksArguments, InterfaceCheckEndsTheProgramWhenDescriptorsAreRead)
{
    for (const bool reads : {false, true}) {
        ChildResult r = run_child([reads] {
            Side actual("S", 1, 0, {});
            const std::uint8_t flags = ck::explicit_interface | (reads ? ck::passed_descriptors_read : 0);
            Side dummy("S", 1, flags, {});
            Request call(ck::kind_call, 0, nullptr);
            put_pointer(call.bytes, ck::at_line, actual.list);
            put(call.bytes, ck::at_call_line, 12);
            rzv_debg(call.bytes);
            Request entry(ck::kind_entry_interface, 0, nullptr);
            put_pointer(entry.bytes, ck::at_line, dummy.list);
            rzv_debg(entry.bytes);
            std::printf("went on\n");
            std::fflush(nullptr);
            _exit(0);
        });
        EXPECT_EQ(r.status, reads ? 4 : 0) << reads;
        EXPECT_EQ(r.out, reads ? "" : "went on\n") << reads;
        EXPECT_EQ(messages(r.err), "rzv1569i-w line 12 A procedure (S) should have an explicit interface.\n")
            << reads;
    }
}

TEST(ChecksArguments, CallAgainstEntry)
{
    std::string got = checked([] {
        static float r;
        static std::int32_t i;
        static float actual[10], dummy[20];
        Descriptor x("X", ck::type_real4, 4, &r), n("N", ck::type_int4, 4, &i);
        // CALL S(1.0) to an INTEGER dummy.
        call_and_enter(Side("S", 1, 0, {{ck::arg_expression, ck::type_real4, nullptr}}),
                       Side("s", 1, 0, {{ck::arg_scalar, ck::type_int4, &n}}));
        // CALL S(1, 2) to one dummy.
        call_and_enter(Side("S", 1, 0, {{ck::arg_expression, ck::type_int4, nullptr}, {ck::arg_expression, ck::type_int4, nullptr}}),
                       Side("S", 1, 0, {{ck::arg_scalar, ck::type_int4, &n}}));
        // A literal to a dummy S assigns.
        call_and_enter(Side("S", 1, 0, {{ck::arg_expression, ck::type_int4, nullptr}}),
                       Side("S", 1, 0, {{ck::arg_scalar | ck::arg_defined, ck::type_int4, &n}}));
        // A 10-element actual for a 20-element dummy.
        Descriptor w("A", ck::type_real4, 4, actual, {{1, 10}}), v("B", ck::type_real4, 4, actual, {{1, 20}});
        (void)dummy;
        call_and_enter(Side("S", 1, 0, {{ck::arg_array, ck::type_real4, &w}}),
                       Side("S", 1, 0, {{ck::arg_array, ck::type_real4, &v}}));
        // A subroutine called as a function: only 330.
        call_and_enter(Side("S", ck::procedure_function, 0, {{ck::arg_expression, ck::type_real4, nullptr}}),
                       Side("S", 1, 0, {{ck::arg_scalar, ck::type_int4, &n}, {ck::arg_scalar, ck::type_int4, &n}}));
        // Another procedure's entry: nothing.
        call_and_enter(Side("S", 1, 0, {{ck::arg_expression, ck::type_real4, nullptr}}),
                       Side("T", 1, 0, {{ck::arg_scalar, ck::type_int4, &n}}));
        (void)x;
    });
    EXPECT_EQ(got,
              "rzv0315i-w line 12 The type of argument 1 is inconsistent (actual argument no name: r*4, dummy argument N: i*4).\n"
              "rzv0313i-w line 12 The reference and definition number of arguments is different (actual number: 2, dummy number: 1).\n"
              "rzv0318i-w line 12 There is an assignment to dummy argument 1, which is associated with a constant, an expression that is not a variable, do variable or variable with intent(in) attribute actual argument.\n"
              "rzv0316i-w line 12 The array size of dummy argument 1 is greater than the usable size of the actual array (actual argument A: 40 bytes, dummy argument B: 80 bytes).\n"
              "rzv0330i-w line 12 Procedure (S) is illegally called.\n");
}

// An open loop's DO variable (actual kind 13): read past the table's
// last column, as the next row's first cells; a scalar dummy takes it, one
// the procedure assigns is 318, an array dummy 314.
TEST(ChecksArguments, DoVariableActual)
{
    std::string got = checked([] {
        static std::int32_t i, k[2];
        Descriptor w("I", ck::type_int4, 4, &i), n("N", ck::type_int4, 4, &i), v("V", ck::type_int4, 4, k, {{1, 2}});
        call_and_enter(Side("S", 1, 0, {{ck::arg_not_definable, ck::type_int4, &w}}),
                       Side("S", 1, 0, {{ck::arg_scalar, ck::type_int4, &n}}));
        call_and_enter(Side("S", 1, 0, {{ck::arg_not_definable, ck::type_int4, &w}}),
                       Side("S", 1, 0, {{ck::arg_scalar | ck::arg_defined, ck::type_int4, &n}}));
        call_and_enter(Side("S", 1, 0, {{ck::arg_not_definable, ck::type_int4, &w}}),
                       Side("S", 1, 0, {{ck::arg_array, ck::type_int4, &v}}));
    });
    EXPECT_EQ(got.substr(0, got.find(" (")),
              "rzv0318i-w line 12 There is an assignment to dummy argument 1, which is associated with a constant, an "
              "expression that is not a variable, do variable or variable with intent(in) attribute actual argument.\n"
              "rzv0314i-w line 12 An attribute of argument 1 is inconsistent");
}

// The usable size an assumed-size dummy takes from an element actual:
// A(5) of ten REAL(4) gives 24 bytes; B(7) is then beyond them.
TEST(ChecksArguments, ElementActualSizesAnAssumedSizeDummy)
{
    std::string got = checked([] {
        static float a[10];
        Descriptor w("A", ck::type_real4, 4, a, {{1, 10}});
        Descriptor v("B", ck::type_real4, 4, a + 4, {{1, 1}});
        v.flags_b() = ck::b_assumed_size;
        alignas(4) static std::uint8_t bases[4];
        put_pointer(bases, 0, a);
        w.flags_b() = 0;
        Side actual("S", 1, 0, {{ck::arg_element, ck::type_real4, &w}});
        put_pointer(actual.list, ck::at_argument_bases, bases);
        call_and_enter(actual, Side("S", 1, 0, {{ck::arg_array, ck::type_real4, &v}}));
        std::int32_t size;
        std::memcpy(&size, v.bytes + ent::size_offset(0), 4);
        std::printf("%d %d\n", size, v.flags_b() & ck::b_usable_size ? 1 : 0);
        check_elements(v, {6, 7});
    });
    EXPECT_EQ(got, "rzv0322i-w line 7 Reference to dummy array element (B(7)) is outside the bounds of the actual "
                   "argument.\n");
}

// An assumed-size dummy passed on: the actual takes the usable size the
// dummy got at its entry, at the caller's first call and at later ones
// (the callee's entry has replaced the caller's list by then); an actual
// of another name at the same storage has none.
TEST(ChecksArguments, AssumedSizeActualPassesOnItsUsableSize)
{
    std::string got = checked([] {
        static float a[10];
        Descriptor w("A", ck::type_real4, 4, a, {{1, 10}});
        Descriptor x("X", ck::type_real4, 4, a + 4, {{1, 1}});
        x.flags_b() = ck::b_assumed_size;
        w.flags_b() = 0;
        alignas(4) static std::uint8_t bases[4];
        put_pointer(bases, 0, a);
        Side outer("S", 1, 0, {{ck::arg_element, ck::type_real4, &w}});
        put_pointer(outer.list, ck::at_argument_bases, bases);
        call_and_enter(outer, Side("S", 1, 0, {{ck::arg_array, ck::type_real4, &x}}));
        // S passes X on to T(Y) of eight elements, twice.
        Descriptor passed("X", ck::type_real4, 4, a + 4, {{1, 1}});
        passed.flags_b() = ck::b_assumed_size;
        passed.flags_c() = ck::c_size_not_compared;
        Descriptor y("Y", ck::type_real4, 4, a + 4, {{1, 8}});
        Side inner("T", 1, 0, {{ck::arg_array, ck::type_real4, &passed}});
        Side callee("T", 1, 0, {{ck::arg_array, ck::type_real4, &y}});
        call_and_enter(inner, callee);
        call_and_enter(inner, callee);
        Descriptor other("Z", ck::type_real4, 4, a + 4, {{1, 1}});
        other.flags_b() = ck::b_assumed_size;
        other.flags_c() = ck::c_size_not_compared;
        call_and_enter(Side("T", 1, 0, {{ck::arg_array, ck::type_real4, &other}}), callee);
    });
    const std::string m = "rzv0316i-w line 12 The array size of dummy argument 1 is greater than the usable size of the "
                          "actual array (actual argument X: 24 bytes, dummy argument Y: 32 bytes).\n";
    EXPECT_EQ(got, m + m);
}

// A third nested call is refused with message 902.
TEST(ChecksNesting, ThirdNestedCallIsRefused)
{
    ChildResult result = run_child([] {
        // The error monitor's exit runs checked code: replace the monitor by
        // one that checks again.
        static rzv::ErrorMonitor saved;
        static float a[3];
        static Descriptor *d;
        static Descriptor descriptor("A", ck::type_real4, 4, a, {{1, 3}});
        d = &descriptor;
        d->subscripts({9});
        rzv::ensure_started();
        saved = rzv_lca.error_monitor;
        rzv_lca.error_monitor = [](std::int32_t *number) {
            const std::int32_t reported = *number;
            saved(number);
            if (reported == 320) {
                Request r(ck::kind_subscripts, ck::form_element, d->bytes);
                rzv_debg(r.bytes);
            }
        };
        Request r(ck::kind_subscripts, ck::form_element, d->bytes);
        rzv_debg(r.bytes);
        std::fflush(nullptr);
        _exit(0);
    });
    const std::string got = messages(result.err);
    const std::string m = subscript_message("A", "9", "1:3");
    EXPECT_EQ(got, m + m + m + "rzv0902i-u line 7 A recursive call error was detected.\n");
}

// ---- checks in the threads of a team ---------------------------------------------

constexpr std::int32_t rounds = 8;

// Each round every thread of a team of four records a call of S and,
// after a barrier, enters S: only the round's own thread passes a REAL
// to the INTEGER dummy.
void RZV_CDECL calls_in_rounds(std::int32_t, std::int32_t thread, std::int32_t, void *)
{
    static std::int32_t i;
    Descriptor n("N", ck::type_int4, 4, &i);
    Side dummy("S", 1, 0, {{ck::arg_scalar, ck::type_int4, &n}});
    for (std::int32_t round = 0; round < rounds; ++round) {
        const bool wrong = round % 4 == thread;
        Side actual("S", 1, 0, {{ck::arg_expression, wrong ? ck::type_real4 : ck::type_int4, nullptr}});
        Request call(ck::kind_call, 0, nullptr);
        put_pointer(call.bytes, ck::at_line, actual.list);
        put(call.bytes, ck::at_call_line, 100 + round);
        rzv_debg(call.bytes);
        rzv_pbrr();
        Request entry(ck::kind_entry, 0, nullptr);
        put_pointer(entry.bytes, ck::at_line, dummy.list);
        rzv_debg(entry.bytes);
        rzv_pbrr();
    }
}

TEST(ChecksThreads, EachEntryMeetsItsOwnThreadsCall)
{
    std::string got = checked([] { rzv_ppqv(4, 0, calls_in_rounds, nullptr); });
    std::string want;
    for (std::int32_t round = 0; round < rounds; ++round)
        want += "rzv0315i-w line " + std::to_string(100 + round) +
                " The type of argument 1 is inconsistent (actual argument no name: r*4, dummy argument N: i*4).\n";
    EXPECT_EQ(got, want);
}

// Threads 0, 1 and 2 are held inside their checks (in the storage the
// shape push takes) until thread 3 has made its own.
std::int32_t held_threads;
std::int32_t last_done;
rzv::StorageGet saved_get;

void *RZV_CDECL holding_get(const std::uint8_t *mode, std::int32_t size)
{
    thread_local bool was_held = false;
    if (!was_held && omp_get_thread_num_() < 3) {
        was_held = true;
        __atomic_add_fetch(&held_threads, 1, __ATOMIC_ACQ_REL);
        while (!__atomic_load_n(&last_done, __ATOMIC_ACQUIRE))
            rzv::platform::yield_thread();
    }
    return saved_get(mode, size);
}

void RZV_CDECL pushes_at_once(std::int32_t, std::int32_t thread, std::int32_t, void *)
{
    while (__atomic_load_n(&held_threads, __ATOMIC_ACQUIRE) < thread)
        rzv::platform::yield_thread();
    Request push(ck::kind_shape_push, 0, nullptr);
    rzv_debg(push.bytes);
    if (thread == 3)
        __atomic_store_n(&last_done, 1, __ATOMIC_RELEASE);
    Request pop(ck::kind_shape_pop, 0, nullptr);
    rzv_debg(pop.bytes);
}

// Four checks running at once in four threads are not nested calls.
TEST(ChecksThreads, ChecksRunningAtOnceAreNotNested)
{
    ChildResult r = run_child([] {
        // A check of the program's own thread first: its state is made.
        Request push(ck::kind_shape_push, 0, nullptr), pop(ck::kind_shape_pop, 0, nullptr);
        rzv_debg(push.bytes);
        rzv_debg(pop.bytes);
        saved_get = rzv_lca.storage_get;
        rzv_lca.storage_get = holding_get;
        rzv_ppqv(4, 0, pushes_at_once, nullptr);
        std::printf("held %d\n", held_threads);
        std::fflush(nullptr);
        _exit(0);
    });
    EXPECT_EQ(messages(r.err), "");
    EXPECT_EQ(r.out, "held 3\n");
    EXPECT_EQ(r.status, 0);
}

} // namespace

// A reference check whose descriptor is not the entry's: the usable size
// is the one the entry recorded for the same dummy (same storage, same
// name); a dummy of another name or storage has none.
TEST(ChecksArguments, ReferenceFindsTheEntrysUsableSize)
{
    std::string got = checked([] {
        static float a[10];
        Descriptor w("A", ck::type_real4, 4, a, {{1, 10}});
        Descriptor v("B", ck::type_real4, 4, a, {{1, 1}});
        v.flags_b() = ck::b_assumed_size;
        w.flags_b() = 0;
        // The entry's list stays current while the references are checked
        // (made here: an entry made in a frame that has returned is over).
        Side dummy("S", 1, 0, {{ck::arg_array, ck::type_real4, &v}});
        Side actual("S", 1, 0, {{ck::arg_array, ck::type_real4, &w}});
        Request call(ck::kind_call, 0, nullptr);
        put_pointer(call.bytes, ck::at_line, actual.list);
        put(call.bytes, ck::at_call_line, 12);
        rzv_debg(call.bytes);
        Request entry(ck::kind_entry, 0, nullptr);
        put_pointer(entry.bytes, ck::at_line, dummy.list);
        rzv_debg(entry.bytes);
        Descriptor reference("B", ck::type_real4, 4, a, {{1, 1}});
        reference.flags_b() = ck::b_assumed_size;
        check_elements(reference, {10, 11});
        Descriptor other_name("C", ck::type_real4, 4, a, {{1, 1}});
        other_name.flags_b() = ck::b_assumed_size;
        check_elements(other_name, {11});
        Descriptor other_storage("B", ck::type_real4, 4, a + 1, {{1, 1}});
        other_storage.flags_b() = ck::b_assumed_size;
        check_elements(other_storage, {11});
    });
    EXPECT_EQ(got, "rzv0322i-w line 7 Reference to dummy array element (B(11)) is outside the bounds of the actual "
                   "argument.\n");
}
