// The information file the listing tool reads: rzq_comp run with a ".fl"
// name, the file read back record by record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"
#include "front/sema/xref_reader_test_util.h"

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

// One name entry of the cross-reference stream.
struct XrefName {
    std::string name;
    int cls;
    int type;
    std::string type_name;   // a derived type's definition
    std::uint64_t attributes;
    std::vector<std::pair<int, int>> references;   // occurrence mode, line
    std::vector<int> files;                        // the references' source files
};
struct XrefComponent {
    std::string name;
    int type;
    int flags;
};
struct XrefType {
    std::string name;
    std::vector<XrefComponent> components;
};
struct XrefLabel {
    std::uint32_t value;
    int kind;
    std::vector<std::pair<int, int>> references;
};
struct XrefUnit {
    int cls;
    std::string name;
    std::vector<XrefName> names;
    std::vector<XrefType> types;
    std::vector<XrefLabel> labels;
};
// A definition's argument or result, with its entity's name, storage
// class, rank, bound form and bounds when it names one.
struct XrefArgument {
    int type;
    int flags;
    std::string entity;   // "" for none
    int storage = 0;
    int rank = 0;
    int form = 0;
    std::vector<std::int64_t> bounds;
    std::string type_name;   // a derived type's description
    std::uint32_t size = 0;
    // A reference's actual argument or result: reference form, CHARACTER length.
    int form_of_reference = 0;
    std::uint32_t length = 0;
};
struct XrefInterface {
    int kind;
    int unit_kind;
    int convention;
    int flags;
    int argument_count;
    std::uint32_t line;
    std::string name;
    std::vector<XrefArgument> arguments;   // the result first
    int file = 0;
};
struct XrefContents {
    int version = 0;
    std::string head_name;
    std::uint32_t sub_options = 0;
    std::vector<XrefUnit> units;
    std::vector<XrefInterface> interfaces;
    bool interfaces_ended = false;   // the section's end tag
    bool complete = false;   // ended with the end tag, nothing after it
};

void skip_character_length(rzq::sema::testing::XrefReader& r) {
    if (r.byte() == 1) r.value(false);
}

// Occurrence modes and lines up to the end tag; the file numbers, when
// asked for, in `files`.
std::vector<std::pair<int, int>> references_of(rzq::sema::testing::XrefReader& r,
                                               std::vector<int>* files = nullptr) {
    std::vector<std::pair<int, int>> out;
    for (int mode = r.byte(); r.ok && mode != 255; mode = r.byte()) {
        const int file = r.half();
        if (files) files->push_back(file);
        out.emplace_back(mode, static_cast<int>(r.word()));
    }
    return out;
}

void type_description_of(rzq::sema::testing::XrefReader& r, XrefArgument& a);

// A definition's argument after its tag 21, with the entity description
// (tag 23) and the derived-type description (tag 24) that follow it; the
// tag after them in `tag`.
XrefArgument argument_of(rzq::sema::testing::XrefReader& r, int& tag) {
    XrefArgument a{};
    a.type = r.byte();
    a.flags = r.half();
    tag = r.byte();
    if (tag != 23) return a;
    a.entity = r.name();
    a.storage = r.byte();
    const int type = r.byte();
    if (type == 17 || type == 19) skip_character_length(r);
    const std::uint32_t word_a = r.word();
    r.word();
    r.word();
    if (word_a & 0x8) {   // DIMENSION
        a.rank = r.half();
        a.form = r.byte();
        for (int d = 0; d < a.rank && a.form != 1; ++d) {
            a.bounds.push_back(r.value(false));
            if (a.form == 0) a.bounds.push_back(r.value(false));
        }
        EXPECT_EQ(r.byte(), 0);
    }
    tag = r.byte();
    if (tag != 24) return a;
    type_description_of(r, a);
    tag = r.byte();
    return a;
}

// A derived-type description after its tag 24, to its end tag 25.
void type_description_of(rzq::sema::testing::XrefReader& r, XrefArgument& a) {
    r.name();
    a.type_name = r.name();
    if (a.type_name.empty()) r.half();
    r.word();
    r.half();
    a.size = r.word();
    EXPECT_EQ(r.byte(), 25);
}

// A reference's actual argument or result after its tag 22: type, flags,
// reference form, storage class, rank, CHARACTER length, and a derived
// type's description; the tag after them in `tag`.
XrefArgument reference_argument_of(rzq::sema::testing::XrefReader& r, int& tag) {
    XrefArgument a{};
    a.type = r.byte();
    a.flags = r.half();
    a.form_of_reference = r.byte();
    a.storage = r.byte();
    a.rank = r.half();
    a.length = r.word();
    tag = r.byte();
    if (tag != 24) return a;
    type_description_of(r, a);
    tag = r.byte();
    return a;
}

// The stream of an "Xref" body as the listing tool reads it (32-bit form).
XrefContents xref_of(const std::string& body) {
    XrefContents out;
    rzq::sema::testing::XrefReader r(body.substr(4), u32_at(body, 0));
    EXPECT_TRUE(r.ok);
    if (r.byte() != 1) return out;
    out.version = r.half();
    out.head_name = r.name();
    out.sub_options = r.word();
    while (r.ok && !r.at_end()) {
        int tag = r.byte();
        if (tag == 19) {
            out.complete = r.at_end();
            break;
        }
        if (tag == 20) {
            // The procedure interface section, to its end tag 26.
            while (r.ok && tag == 20) {
                XrefInterface f{r.byte(), r.byte(), r.byte(), r.half(), r.half(), 0, {}, {}};
                f.line = r.word();
                f.file = r.half();
                f.name = r.name();
                tag = r.byte();
                // Definitions' arguments (tag 21), references' (tag 22).
                while (r.ok && tag == 21) f.arguments.push_back(argument_of(r, tag));
                while (r.ok && tag == 22) f.arguments.push_back(reference_argument_of(r, tag));
                out.interfaces.push_back(f);
            }
            out.interfaces_ended = tag == 26;
            continue;
        }
        if (tag != 2) {
            ADD_FAILURE() << "tag " << tag;
            break;
        }
        XrefUnit u{r.byte(), r.name(), {}, {}, {}};
        for (int t = r.byte(); r.ok && t != 18; t = r.byte()) {
            if (t == 4) {
                XrefName n{r.name(), r.byte(), r.byte(), {}, 0, {}, {}};
                if (n.type == 18) n.type_name = r.name();
                if (n.type == 17) skip_character_length(r);
                n.attributes = r.wide();
                n.references = references_of(r, &n.files);
                u.names.push_back(n);
            } else if (t == 16) {
                XrefLabel l{r.word(), r.byte(), {}};
                l.references = references_of(r);
                u.labels.push_back(l);
            } else if (t == 7) {
                XrefType d{r.name(), {}};
                r.word();
                for (int c = r.byte(); r.ok && c != 13; c = r.byte()) {
                    if (c != 10) continue;   // UNION and MAP marks
                    XrefComponent k{r.name(), r.byte(), 0};
                    if (k.type == 18) r.name();
                    if (k.type == 17) skip_character_length(r);
                    k.flags = r.half();
                    d.components.push_back(k);
                }
                u.types.push_back(d);
            } else if (t != 3 && t != 5 && t != 6 && t != 14 && t != 15 && t != 17) {
                ADD_FAILURE() << "tag " << t;
                return out;
            }
        }
        out.units.push_back(u);
    }
    EXPECT_TRUE(r.ok);
    return out;
}

const XrefName* find_name(const XrefUnit& u, const std::string& name) {
    for (const XrefName& n : u.names)
        if (n.name == name) return &n;
    return nullptr;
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

constexpr const char* kXrefSource =
    "program Demo\n"                       // 1
    "  type point\n"                       // 2
    "    integer :: x\n"                   // 3
    "    character(len=8) :: label\n"      // 4
    "    real, pointer :: p(:)\n"          // 5
    "  end type\n"                         // 6
    "  type(point) :: pt\n"                // 7
    "  integer :: Count\n"                 // 8
    "  real :: total(3)\n"                 // 9
    "  Count = 1\n"                        // 10
    "  pt%x = Count\n"                     // 11
    "  total(Count) = pt%x + Count\n"      // 12
    "  call show(Count)\n"                 // 13
    "contains\n"                           // 14
    "  subroutine show(n)\n"               // 15
    "    integer :: n\n"                   // 16
    "    print *, n\n"                     // 17
    "  end subroutine\n"                   // 18
    "end program\n";                       // 19

// The "Xref" record: each unit with its referenced names, their classes and
// every reference line, sorted by the source spelling; the derived-type
// section only under -Qd.
TEST_F(InformationFile, CrossReferenceRecordListsNamesClassesAndLines) {
    write("x.f90", kXrefSource);
    rzq::testing_support::CompilerOutcome r = run_compiler({"-Free", "-Qx", "x.f90", "x.obj", "x.fl"});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<Record> records = records_of(read("x.fl"));
    std::vector<std::string> tags;
    for (const Record& rec : records) tags.push_back(rec.tag);
    ASSERT_EQ(tags, (std::vector<std::string>{"Proc", "Xref", "EOFL"}));
    const XrefContents x = xref_of(records[1].body);
    EXPECT_TRUE(x.complete);
    EXPECT_EQ(x.version, 1);
    EXPECT_EQ(x.head_name, "Demo");
    EXPECT_EQ(x.sub_options, 8u);
    ASSERT_EQ(x.units.size(), 2u);
    EXPECT_EQ(x.units[0].cls, 1);   // main program
    EXPECT_EQ(x.units[0].name, "Demo");
    EXPECT_EQ(x.units[1].cls, 5);   // internal procedure
    EXPECT_EQ(x.units[1].name, "show");
    EXPECT_TRUE(x.units[0].types.empty());

    std::vector<std::string> names;
    for (const XrefName& n : x.units[0].names) names.push_back(n.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Count", "point", "pt", "show", "total"}));
    const XrefName* count = find_name(x.units[0], "Count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->cls, 1);    // variable
    EXPECT_EQ(count->type, 3);   // INTEGER(4)
    // Line 13 passes it to a CALL: an address reference.
    EXPECT_EQ(count->references, (std::vector<std::pair<int, int>>{{3, 10}, {1, 11}, {1, 12}, {4, 13}}));
    const XrefName* show = find_name(x.units[0], "show");
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->cls, 7);     // internal subroutine
    EXPECT_EQ(show->references, (std::vector<std::pair<int, int>>{{1, 13}}));
    const XrefName* point = find_name(x.units[0], "point");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->cls, 3);    // type name
    EXPECT_EQ(point->type, 18);
    const XrefName* pt = find_name(x.units[0], "pt");
    ASSERT_NE(pt, nullptr);
    EXPECT_EQ(pt->type, 18);
    EXPECT_EQ(pt->type_name, "point");
    const XrefName* total = find_name(x.units[0], "total");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->type, 9);   // REAL(4)
    EXPECT_EQ(total->attributes & 0x8, 0x8u);   // DIMENSION
    ASSERT_EQ(total->references.size(), 1u);
    EXPECT_EQ(total->references[0], std::make_pair(3, 12));

    ASSERT_EQ(x.units[1].names.size(), 1u);
    const XrefName& n = x.units[1].names[0];
    EXPECT_EQ(n.name, "n");
    EXPECT_EQ(n.attributes & 0x4000, 0x4000u);   // dummy argument
    EXPECT_EQ(n.references, (std::vector<std::pair<int, int>>{{1, 17}}));
}

// The attribute bits of units and variables: RECURSIVE, PURE, a host's
// variable seen from an internal procedure, initialised variables (once,
// or at each entry for a local of a type with default initialisation), and
// a CALL of an external subroutine with its actual arguments.
TEST_F(InformationFile, AttributesOfUnitsAndVariablesAndCalls) {
    write("a.f90",
          "module m\n"                                      // 1
          "  type t\n"                                      // 2
          "    integer :: v = 3\n"                          // 3
          "  end type\n"                                    // 4
          "contains\n"                                      // 5
          "  recursive subroutine r(n)\n"                   // 6
          "    integer :: n\n"                              // 7
          "    type(t) :: w\n"                              // 8
          "    if (n > 0) call r(n - w%v)\n"                // 9
          "  end subroutine\n"                              // 10
          "  pure integer function f(k)\n"                  // 11
          "    integer, intent(in) :: k\n"                  // 12
          "    f = k\n"                                     // 13
          "  end function\n"                                // 14
          "  pure subroutine ps(k)\n"                       // 15
          "    integer, intent(in) :: k\n"                  // 16
          "  end subroutine\n"                              // 17
          "  subroutine u\n"                                // 18
          "    call ps(f(1))\n"                             // 19
          "  end subroutine\n"                              // 20
          "end module\n"                                    // 21
          "program p\n"                                     // 22
          "  use m\n"                                       // 23
          "  integer :: j = 1, q\n"                         // 24
          "  q = f(j)\n"                                    // 25
          "  call r(q)\n"                                   // 26
          "  call ext(j, q + 1)\n"                          // 27
          "  call inner\n"                                  // 28
          "contains\n"                                      // 29
          "  subroutine inner\n"                            // 30
          "    print *, j\n"                                // 31
          "  end subroutine\n"                              // 32
          "end program\n");                                 // 33
    rzq::testing_support::CompilerOutcome r = run_compiler({"-Free", "-Qx", "a.f90", "a.obj", "a.fl"});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<Record> records = records_of(read("a.fl"));
    // One record per compile group: the module's, then the program's.
    std::vector<XrefUnit> all;
    for (const Record& rec : records)
        if (rec.tag == "Xref")
            for (const XrefUnit& u : xref_of(rec.body).units) all.push_back(u);
    const XrefUnit* module_r = nullptr;
    const XrefUnit* main = nullptr;
    const XrefUnit* inner = nullptr;
    const XrefUnit* module_u = nullptr;
    for (const XrefUnit& u : all) {
        if (u.name == "u") module_u = &u;
        if (u.name == "r") module_r = &u;
        if (u.name == "p") main = &u;
        if (u.name == "inner") inner = &u;
    }
    std::string units;
    for (const XrefUnit& u : all) units += u.name + " ";
    ASSERT_TRUE(module_r && main && inner && module_u) << units;
    constexpr std::uint64_t kOutside = 0x10000, kOnce = 0x80000, kEachEntry = 0x40000;
    constexpr std::uint64_t kRecursive = 0x4000000, kPure = 0x8000000;
    const XrefName* self = find_name(*module_r, "r");
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->attributes & kRecursive, kRecursive);
    EXPECT_EQ(self->references, (std::vector<std::pair<int, int>>{{1, 9}}));
    const XrefName* w = find_name(*module_r, "w");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->attributes & (kOnce | kEachEntry), 0u);   // only its type is initialised
    for (const char* pure_name : {"ps", "f"}) {
        const XrefName* p = find_name(*module_u, pure_name);
        ASSERT_NE(p, nullptr) << pure_name;
        EXPECT_EQ(p->attributes & kPure, kPure) << pure_name;
        EXPECT_EQ(p->references, (std::vector<std::pair<int, int>>{{1, 19}})) << pure_name;
    }
    // The module's procedures are named as its other imported names are.
    const XrefName* f = find_name(*main, "f");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->references, (std::vector<std::pair<int, int>>{{1, 25}}));
    ASSERT_NE(find_name(*main, "r"), nullptr);
    EXPECT_EQ(find_name(*main, "r")->references, (std::vector<std::pair<int, int>>{{1, 26}}));
    const XrefName* j = find_name(*main, "j");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->attributes & (kOnce | kEachEntry | kOutside), kOnce);
    EXPECT_EQ(j->references, (std::vector<std::pair<int, int>>{{4, 25}, {4, 27}}));
    const XrefName* q = find_name(*main, "q");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->references, (std::vector<std::pair<int, int>>{{3, 25}, {4, 26}, {1, 27}}));
    const XrefName* ext = find_name(*main, "ext");
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->cls, 4);   // external subroutine
    EXPECT_EQ(ext->references, (std::vector<std::pair<int, int>>{{1, 27}}));
    const XrefName* host_j = find_name(*inner, "j");
    ASSERT_NE(host_j, nullptr);
    EXPECT_EQ(host_j->attributes & kOutside, kOutside);
}

TEST_F(InformationFile, SubOptionsSelectTheSections) {
    write("x.f90", kXrefSource);
    struct Case {
        const char* option;
        std::uint32_t word;
        bool names;
        bool types;
    };
    const Case cases[] = {
        {"-Qa", 1, true, false},
        {"-Qd", 2, false, true},
        {"-Qg", 4, false, false},
        {"-Qa,d,x", 11, true, true},
    };
    for (const Case& c : cases) {
        rzq::testing_support::CompilerOutcome r = run_compiler({"-Free", c.option, "x.f90", "x.obj", "x.fl"});
        ASSERT_EQ(r.status, 0) << c.option << r.output;
        const std::vector<Record> records = records_of(read("x.fl"));
        ASSERT_EQ(records.size(), 3u) << c.option;
        ASSERT_EQ(records[1].tag, "Xref") << c.option;
        const XrefContents x = xref_of(records[1].body);
        EXPECT_TRUE(x.complete) << c.option;
        EXPECT_EQ(x.sub_options, c.word) << c.option;
        ASSERT_EQ(x.units.size(), 2u) << c.option;
        EXPECT_EQ(!x.units[0].names.empty(), c.names) << c.option;
        ASSERT_EQ(x.units[0].types.size(), c.types ? 1u : 0u) << c.option;
        if (!c.types) continue;
        const XrefType& t = x.units[0].types[0];
        EXPECT_EQ(t.name, "point");
        ASSERT_EQ(t.components.size(), 3u);
        EXPECT_EQ(t.components[0].name, "x");
        EXPECT_EQ(t.components[1].type, 17);
        EXPECT_EQ(t.components[2].flags, 3);   // POINTER, DIMENSION
    }
    // Without a listing sub-option the file has no "Xref" record.
    rzq::testing_support::CompilerOutcome r = run_compiler({"-Free", "x.f90", "x.obj", "x.fl"});
    ASSERT_EQ(r.status, 0) << r.output;
    for (const Record& rec : records_of(read("x.fl"))) EXPECT_NE(rec.tag, "Xref");
}

// Under -Qg the stream ends with the interfaces of the external procedures
// and their ENTRY points: kind 1, the unit kind, the argument count and
// line, a function's result first, then each dummy with its flags (0x0100: it
// addresses its actual's storage) and its
// entity (arrays with their bound form and bounds); an alternate return
// has no entity. A group with a serious message lists none.
TEST_F(InformationFile, QgListsTheInterfacesOfExternalProcedures) {
    const std::string source =
        "subroutine Fill(a, n, *)\n"              // 1
        "  integer, intent(in) :: n\n"            // 2
        "  real, intent(out) :: a(2:5)\n"         // 3
        "  a = 1.0\n"                             // 4
        "  return\n"                              // 5
        "entry Clear(a)\n"                        // 6
        "  a = 0.0\n"                             // 7
        "end subroutine\n"                        // 8
        "function Twice(x) result(y)\n"           // 9
        "  real, optional :: x(:)\n"              // 10
        "  real :: y\n"                           // 11
        "  y = 2 * x(1)\n"                        // 12
        "end function\n"                          // 13
        "subroutine Move(p)\n"                    // 14
        "  type point\n"                          // 15
        "    sequence\n"                          // 16
        "    integer :: x, y\n"                   // 17
        "  end type\n"                            // 18
        "  type(point) :: p\n"                    // 19
        "  p%x = p%y\n"                           // 20
        "end subroutine\n";                       // 21
    write("x.f90", source);
    rzq::testing_support::CompilerOutcome r = run_compiler({"-Free", "-Qg", "x.f90", "x.obj", "x.fl"});
    ASSERT_EQ(r.status, 0) << r.output;
    // Each compile group (here each external procedure) writes its own
    // "Xref" record: their interfaces in order.
    auto interfaces = [&] {
        XrefContents all;
        for (const Record& rec : records_of(read("x.fl"))) {
            if (rec.tag != "Xref") continue;
            const XrefContents x = xref_of(rec.body);
            EXPECT_TRUE(x.complete);
            EXPECT_EQ(x.interfaces_ended, !x.interfaces.empty());
            all.interfaces.insert(all.interfaces.end(), x.interfaces.begin(), x.interfaces.end());
        }
        return all;
    };
    XrefContents x = interfaces();
    ASSERT_EQ(x.interfaces.size(), 4u);
    struct Expected {
        const char* name;
        int unit_kind, flags, count;
        std::uint32_t line;
        std::vector<std::pair<std::string, int>> arguments;   // entity, flags
    };
    const Expected expected[] = {
        {"Fill", 5, 0, 3, 1, {{"a", 0x0184}, {"n", 0x0001}, {"", 0x0040}}},
        {"Clear", 5, 0x8, 1, 6, {{"a", 0x0184}}},
        {"Twice", 6, 0, 1, 9, {{"y", 0}, {"x", 0x0190}}},
        {"Move", 5, 0, 1, 14, {{"p", 0x0100}}},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const XrefInterface& f = x.interfaces[i];
        const Expected& e = expected[i];
        EXPECT_EQ(f.kind, 1) << e.name;
        EXPECT_EQ(f.name, e.name);
        EXPECT_EQ(f.unit_kind, e.unit_kind) << e.name;
        EXPECT_EQ(f.flags, e.flags) << e.name;
        EXPECT_EQ(f.argument_count, e.count) << e.name;
        EXPECT_EQ(f.line, e.line) << e.name;
        ASSERT_EQ(f.arguments.size(), e.arguments.size()) << e.name;
        for (std::size_t k = 0; k < e.arguments.size(); ++k) {
            EXPECT_EQ(f.arguments[k].entity, e.arguments[k].first) << e.name << k;
            EXPECT_EQ(f.arguments[k].flags, e.arguments[k].second) << e.name << k;
        }
    }
    const XrefArgument& a = x.interfaces[0].arguments[0];
    EXPECT_EQ(a.type, 9);   // REAL(4)
    EXPECT_EQ(a.rank, 1);
    EXPECT_EQ(a.form, 0);
    EXPECT_EQ(a.bounds, (std::vector<std::int64_t>{2, 5}));
    const XrefArgument& shaped = x.interfaces[2].arguments[1];
    EXPECT_EQ(shaped.form, 2);
    EXPECT_EQ(shaped.bounds, (std::vector<std::int64_t>{1}));
    const XrefArgument& record = x.interfaces[3].arguments[0];
    EXPECT_EQ(record.type, 18);
    EXPECT_EQ(record.type_name, "point");
    EXPECT_EQ(record.size, 8u);

    // Without -Qg, and after a serious message, the section is not there.
    r = run_compiler({"-Free", "-Qa", "x.f90", "x.obj", "x.fl"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(interfaces().interfaces.empty());
    write("x.f90", source + "subroutine Bad\n  call = = 1\nend subroutine\n");
    r = run_compiler({"-Free", "-Qg", "x.f90", "x.obj", "x.fl"});
    ASSERT_NE(r.status, 0) << r.output;
    x = interfaces();
    ASSERT_EQ(x.interfaces.size(), 4u);   // the other groups' stay

}

// One procedure interface record as text: "D" a definition or "R" a
// reference, the unit kind or reference form, the name, the line, the
// flags, then each argument (the result first). A definition's argument:
// its flags and entity; a reference's: type/flags/form/storage/rank/length.
std::string interface_text(const XrefInterface& f) {
    char head[96];
    std::snprintf(head, sizeof head, "%c%d %s@%u f=%04x n=%d", f.kind == 2 ? 'R' : f.kind == 1 ? 'D' : '?',
                  f.unit_kind, f.name.c_str(), f.line, f.flags, f.argument_count);
    std::string out = head;
    for (const XrefArgument& a : f.arguments) {
        char arg[96];
        if (f.kind == 2)
            std::snprintf(arg, sizeof arg, " %d/%04x/%d/%d/%d/%u", a.type, a.flags, a.form_of_reference, a.storage,
                          a.rank, a.length);
        else
            std::snprintf(arg, sizeof arg, " %04x:%s", a.flags, a.entity.c_str());
        out += arg;
        if (!a.type_name.empty()) out += "<" + a.type_name + ":" + std::to_string(a.size) + ">";
    }
    return out;
}

// Under -Qg the procedure interface section lists, beside the definitions,
// every call (form 5) and function reference (form 2) of a procedure that
// is not intrinsic: its name and line, its marks, and each actual with its
// type, kind of designator, storage class, rank and CHARACTER length (a
// function's result first; a concatenation's the sum of constant lengths);
// a definition's dummies carry their storage and allocation marks, and
// 0x0800 when an INTENT statement names them.
TEST_F(InformationFile, QgListsCallsAndFunctionReferencesWithTheirActuals) {
    struct Case {
        const char* title;
        const char* source;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {"call with variables, element, section, constant, expression",
         "subroutine Caller(a, k)\n"
         "  real :: a(10)\n"
         "  integer :: k\n"
         "  character(len=4) :: s\n"
         "  s = 'abcd'\n"
         "  call Work(a, a(k), a(2:5), 3, k + 1, s, s(1:2))\n"
         "end subroutine\n",
         {"D5 Caller@1 f=0000 n=2 0180:a 0000:k",
          "R5 Work@6 f=0000 n=7 9/0881/2/2/1/0 9/0801/3/2/0/0 9/0881/6/2/1/0 3/0004/0/0/0/0 3/0002/0/0/0/0 "
          "17/0001/1/8/0/4 17/0001/4/8/0/2"}},
        {"function references, nested, a dummy procedure; intrinsics not listed",
         "function Outer(f, x) result(y)\n"
         "  real, external :: f\n"
         "  real :: x, y, g\n"
         "  y = g(f(x), 2.0) + g(x, x) + sqrt(x)\n"
         "  call cpu_time(x)\n"
         "end function\n",
         {"D6 Outer@1 f=0000 n=2 0000:y 0200:f 0000:x", "R2 f@4 f=0400 n=1 9/0002/0/0/0/0 9/0801/1/8/0/0",
          "R2 g@4 f=0000 n=2 9/0002/0/0/0/0 9/0002/0/0/0/0 9/0004/0/0/0/0",
          "R2 g@4 f=0000 n=2 9/0002/0/0/0/0 9/0801/1/8/0/0 9/0801/1/8/0/0"}},
        {"internal procedure, pointer and allocatable actuals, keyword",
         "program Host\n"
         "  real, pointer :: p(:)\n"
         "  real, allocatable, target :: q(:)\n"
         "  allocate(q(3))\n"
         "  p => q\n"
         "  call inner(v=q, u=p)\n"
         "contains\n"
         "  subroutine inner(u, v)\n"
         "    real, pointer :: u(:)\n"
         "    real, allocatable :: v(:)\n"
         "  end subroutine\n"
         "end program\n",
         // Associated with the dummies: the actuals in the dummies' order.
         {"R5 inner@6 f=0100 n=2 9/0289/2/7/1/0 9/02b1/2/6/1/0"}},
        {"dummies' storage and allocation marks, a derived-type actual",
         "subroutine Grow(v, n, t)\n"
         "  type pt\n"
         "    sequence\n"
         "    integer :: i, j\n"
         "  end type\n"
         "  real, allocatable :: v(:)\n"
         "  integer, value :: n\n"
         "  type(pt) :: t\n"
         "  deallocate(v)\n"
         "  allocate(v(n))\n"
         "  call Use(t, *10)\n"
         "10 continue\n"
         "end subroutine\n",
         {"D5 Grow@1 f=0000 n=3 5180:v 2001:n 0100:t<pt:8>",
          "R5 Use@11 f=0000 n=2 18/0801/1/2/0/0<pt:8> 0/0040/0/0/0/0"}},
        {"external procedures of the file: implicit interfaces, each group's records in order",
         "function Half(x)\n"
         "  real :: x, Half\n"
         "  Half = x / 2\n"
         "end function\n"
         "program Main\n"
         "  real :: Half\n"
         "  print *, Half(4.0)\n"
         "  call Twice(Half(1.0))\n"
         "end program\n"
         "subroutine Twice(y)\n"
         "  real :: y\n"
         "  print *, 2 * y\n"
         "end subroutine\n",
         {"D6 Half@1 f=0000 n=1 0000:Half 0000:x", "R2 Half@7 f=0000 n=1 9/0002/0/0/0/0 9/0004/0/0/0/0",
          "R2 Half@8 f=0000 n=1 9/0002/0/0/0/0 9/0004/0/0/0/0", "R5 Twice@8 f=0000 n=1 9/0002/0/0/0/0",
          "D5 Twice@10 f=0000 n=1 0000:y"}},
        {"CHARACTER expressions and function results with their constant lengths; INTENT statement mark",
         "subroutine Joiner(s, t)\n"
         "  character(len=*) :: s\n"
         "  character(len=3) :: t\n"
         "  character(len=5) :: Name\n"
         "  intent(in) :: s\n"
         "  call Show(t // 'ab', Name(t), t // s, t(1:2) // (t // t), s // 'x', (t // t))\n"
         "end subroutine\n",
         {"D5 Joiner@1 f=0000 n=2 0901:s 0100:t", "R2 Name@6 f=0000 n=1 17/0002/0/0/0/5 17/0801/1/2/0/3",
          "R5 Show@6 f=0000 n=6 17/0002/0/0/0/5 17/0002/0/0/0/5 17/0002/0/0/0/0 17/0002/0/0/0/8 "
          "17/0002/0/0/0/0 17/0002/0/0/0/6"}},
    };
    for (const Case& c : cases) {
        write("g.f90", c.source);
        rzq::testing_support::CompilerOutcome r = run_compiler({"-X9", "-Free", "-Qg", "g.f90", "g.obj", "g.fl"});
        ASSERT_EQ(r.status, 0) << c.title << r.output;
        std::vector<std::string> got;
        for (const Record& rec : records_of(read("g.fl"))) {
            if (rec.tag != "Xref") continue;
            const XrefContents x = xref_of(rec.body);
            EXPECT_TRUE(x.complete) << c.title;
            EXPECT_EQ(x.interfaces_ended, !x.interfaces.empty()) << c.title;
            for (const XrefInterface& f : x.interfaces) got.push_back(interface_text(f));
        }
        EXPECT_EQ(got, c.records) << c.title;
    }
}

// The stream's bytes for small sources under -Qg: the head, the unit, the
// definition (tag 20 kind 1 with its dummies' tags 21 and 23) and the
// reference (tag 20 kind 2 with each actual's tag 22: type, flags, form,
// storage class, rank, length), items aligned inside the block.
TEST_F(InformationFile, QgStreamBytesOfSmallSources) {
    struct Case {
        const char* source;
        const char* hex;   // the block's data
    };
    const Case cases[] = {
        {"subroutine S(a)\n  real :: a(3)\n  call T(a(2), 1.5)\nend subroutine\n",
         "010001000153000004000000"                  // head: version 1, "S", -Qg
         "0202015312"                                // unit: external procedure "S"
         "14010504000000010000000100000000000153"    // S: kind 1, unit kind 5, 1 argument, line 1
         "150980011701610209000000"                  // a: REAL(4), DIMENSION and storage marks; entity
         "8e40000000000000800000000100000001000000"  //   words A, B, C; rank 1, explicit shape: 1
         "0300000000"                                //   and 3; array end
         "14020504000000020000000300000000000154"    // reference: kind 2, call, 2 arguments, line 3, "T"
         "1609010803020000"                          // a(2): REAL(4), variable of a dummy, element,
         "00000000"                                  //   storage class 2, rank 0, no length
         "160904000000000000000000"                  // 1.5: a constant
         "1a13"},
        {"function F(c)\n  character(len=3) :: c\n  integer :: F, G\n  F = G(c, c(2:3))\nend function\n",
         "010001000146000004000000"
         "0202014612"
         "14010604000000010000000100000000000146"    // F: unit kind 6, 1 argument
         "1503000017014608030000000300000000400000"  // the result F: INTEGER(4), entity
         "80000000"
         "15110001170163021101000003000000"          // c: CHARACTER, storage mark; length 3
         "844000000000000080000000"
         "14020204000002000400000000000147"          // reference: function, 2 arguments, line 4, "G"
         "160302000000000000000000"                  // its result: INTEGER(4), an expression
         "1611010801020000030000001611010804020000"  // c (length 3); c(2:3): a substring (length 2)
         "02000000"
         "1a13"},
    };
    for (const Case& c : cases) {
        write("b.f90", c.source);
        rzq::testing_support::CompilerOutcome r = run_compiler({"-X9", "-Free", "-Qg", "b.f90", "b.obj", "b.fl"});
        ASSERT_EQ(r.status, 0) << c.source << r.output;
        const std::vector<Record> records = records_of(read("b.fl"));
        ASSERT_EQ(records.size(), 3u) << c.source;
        ASSERT_EQ(records[1].tag, "Xref");
        const std::string& body = records[1].body;
        ASSERT_EQ(u32_at(body, 0), 1u);   // one block
        const std::uint32_t length = u32_at(body, 20);
        ASSERT_EQ(body.size(), 24 + ((length + 3) & ~3u));
        std::string hex;
        for (std::size_t i = 0; i < length; ++i) {
            char b[3];
            std::snprintf(b, sizeof b, "%02x", static_cast<unsigned char>(body[24 + i]));
            hex += b;
        }
        EXPECT_EQ(hex, c.hex) << c.source;
        EXPECT_EQ(body.substr(24 + length), std::string((4 - length % 4) % 4, '\0'));
    }
}

// A module lists its operator interface under its printed name and its
// derived type; a program that uses the module lists the type among its
// names but not among its own definitions.
TEST_F(InformationFile, ModuleInterfacesAndTypesAreListedWhereDefined) {
    write("m.f90",
          "module shapes\n"
          "  type vec\n"
          "    real :: x\n"
          "  end type\n"
          "  interface operator(+)\n"
          "    module procedure addv\n"
          "  end interface\n"
          "contains\n"
          "  function addv(a, b) result(c)\n"
          "    type(vec), intent(in) :: a, b\n"
          "    type(vec) :: c\n"
          "    c%x = a%x + b%x\n"
          "  end function\n"
          "end module\n"
          "program main\n"
          "  use shapes\n"
          "  type(vec) :: u\n"
          "  u%x = 1.0\n"
          "  u = u + u\n"
          "  print *, u%x\n"
          "end program\n");
    rzq::testing_support::CompilerOutcome r = run_compiler({"-Free", "-Qa,d", "m.f90", "m.obj", "m.fl"});
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<XrefContents> streams;
    for (const Record& rec : records_of(read("m.fl")))
        if (rec.tag == "Xref") streams.push_back(xref_of(rec.body));
    ASSERT_EQ(streams.size(), 2u);   // one per compile group
    ASSERT_EQ(streams[0].units.size(), 2u);
    const XrefUnit& module = streams[0].units[0];
    EXPECT_EQ(module.cls, 3);
    const XrefName* plus = find_name(module, "[OPERATOR(+)]");
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->cls, 14);
    EXPECT_EQ(plus->references, (std::vector<std::pair<int, int>>{{2, 5}}));
    ASSERT_EQ(module.types.size(), 1u);
    EXPECT_EQ(module.types[0].name, "vec");
    const XrefUnit& addv = streams[0].units[1];
    EXPECT_EQ(addv.cls, 6);   // module procedure
    const XrefName* a = find_name(addv, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->attributes & 0x4010, 0x4010u);   // dummy, INTENT(IN)

    ASSERT_EQ(streams[1].units.size(), 1u);
    const XrefUnit& main = streams[1].units[0];
    EXPECT_TRUE(main.types.empty());
    const XrefName* shapes = find_name(main, "shapes");
    ASSERT_NE(shapes, nullptr);
    EXPECT_EQ(shapes->cls, 18);   // module
    const XrefName* u = find_name(main, "u");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->type_name, "vec");
}

// A reference in an INCLUDE file gives that file's number and its own line.
TEST_F(InformationFile, IncludedReferencesCarryTheirFileAndLine) {
    write("inc.h", "  k = k + 2\n");
    write("i.f90", "program inc\n  integer :: k\n  k = 1\n  include 'inc.h'\n  print *, k\nend program\n");
    rzq::testing_support::CompilerOutcome r = run_compiler({"-Free", "-Qx", "i.f90", "i.obj", "i.fl"});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<Record> records = records_of(read("i.fl"));
    ASSERT_EQ(records.size(), 3u);
    const XrefContents x = xref_of(records[1].body);
    ASSERT_EQ(x.units.size(), 1u);
    const XrefName* k = find_name(x.units[0], "k");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->references, (std::vector<std::pair<int, int>>{{3, 3}, {3, 1}, {1, 1}, {1, 5}}));
    EXPECT_EQ(k->files, (std::vector<int>{0, 1, 1, 0}));
}

// Statement labels are listed under -Qx only, in ascending order, with
// their kind and every reference.
TEST_F(InformationFile, LabelsAreListedUnderQx) {
    write("l.f90",
          "program lab\n"
          "  integer :: k\n"
          "  k = 0\n"
          "10 k = k + 1\n"
          "  if (k < 3) goto 10\n"
          "  write (*, 20) k\n"
          "20 format (i3)\n"
          "end program\n");
    rzq::testing_support::CompilerOutcome r = run_compiler({"-Free", "-Qx", "l.f90", "l.obj", "l.fl"});
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<Record> records = records_of(read("l.fl"));
    ASSERT_EQ(records.size(), 3u);
    XrefContents x = xref_of(records[1].body);
    EXPECT_TRUE(x.complete);
    ASSERT_EQ(x.units.size(), 1u);
    const std::vector<XrefLabel>& labels = x.units[0].labels;
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].value, 10u);
    EXPECT_EQ(labels[0].kind, 2);   // a statement label
    EXPECT_EQ(labels[0].references, (std::vector<std::pair<int, int>>{{3, 4}, {1, 5}}));
    EXPECT_EQ(labels[1].value, 20u);
    EXPECT_EQ(labels[1].kind, 1);   // a FORMAT
    EXPECT_EQ(labels[1].references, (std::vector<std::pair<int, int>>{{1, 6}, {3, 7}}));

    r = run_compiler({"-Free", "-Qa", "l.f90", "l.obj", "l.fl"});
    ASSERT_EQ(r.status, 0) << r.output;
    records = records_of(read("l.fl"));
    ASSERT_EQ(records.size(), 3u);
    x = xref_of(records[1].body);
    ASSERT_EQ(x.units.size(), 1u);
    EXPECT_TRUE(x.units[0].labels.empty());
    EXPECT_FALSE(x.units[0].names.empty());
}

// A file that takes no bytes (here /dev/full): the failed write or close of
// the records, the "Xref" one among them, is a file error on its name.
TEST_F(InformationFile, FullDeviceIsAFileError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    write("q.f90", "subroutine q(a)\n  real :: a(4)\n  call r(a)\nend subroutine\n");
    std::filesystem::create_symlink("/dev/full", dir_ / "q.fl");
    rzq::testing_support::CompilerOutcome r = run_compiler({"-X9", "-Free", "-Qg", "q.f90", "q.obj", "q.fl"});
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_EQ(r.signal, 0);
    EXPECT_NE(r.output.find("q.fl"), std::string::npos) << r.output;
}

TEST_F(InformationFile, UnwritableFileIsAFileError) {
    write("z.f90", "program z\nend program\n");
    rzq::testing_support::CompilerOutcome r = run_compiler({"-Free", "z.f90", "z.obj", "nowhere/z.fl"});
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_EQ(r.signal, 0);
    EXPECT_NE(r.output.find("nowhere/z.fl"), std::string::npos) << r.output;
}

}  // namespace
