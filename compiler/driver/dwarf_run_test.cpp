// The debug side files that rzq_comp -g writes, read back with the DWARF 1.1
// reader, and joined by dbgjoin.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"
#include "dwarf1_reader.h"

namespace {

namespace fs = std::filesystem;
namespace d1 = rzq::testing_support::dwarf1;

using d1::Bytes;
using d1::Entry;

constexpr std::uint16_t kName = 0x0038, kLocation = 0x0023, kFundType = 0x0055, kModFundType = 0x0063,
                        kUserDefType = 0x0072, kModUDType = 0x0083, kOrdering = 0x0095, kSubscrData = 0x00a3, kByteSize = 0x00b6,
                        kStmtList = 0x0106, kLowPc = 0x0111, kHighPc = 0x0121, kLanguage = 0x0136,
                        kCommonReference = 0x01a2, kCompDir = 0x01b8, kProducer = 0x0258;

class DwarfRun : public rzq::testing_support::CompilerRunFixture {
protected:
    // Compiles name.f90 (free form) with -g into name.obj; answers the side file.
    d1::SideFile compile(const std::string& name, const std::string& source,
                         const std::vector<std::string>& options = {}) {
        write(name + ".f90", source);
        std::vector<std::string> arguments{"-X9", "-Free", "-nobjout", "-g"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.insert(arguments.end(), {name + ".f90", name + ".obj"});
        auto r = run_compiler(arguments);
        EXPECT_EQ(r.status, 0) << r.output;
        object_ = d1::read_file((dir_ / (name + ".obj")).string());
        return d1::read_side_file(d1::read_file((dir_ / (name + ".dgq")).string()));
    }
    // Compiles module Geo (a REAL(8) scalar and an INTEGER array) in a file of its own.
    void compile_geo_module() {
        write("geo.f90", "module Geo\n  real(8) :: radius\n  integer :: count(3)\nend module\n");
        auto r = run_compiler({"-X9", "-Free", "-nobjout", "geo.f90", "geo.obj"});
        ASSERT_EQ(r.status, 0) << r.output;
    }
    // The top-level entry with that tag and name.
    static const Entry& find(const d1::SideFile& f, std::uint16_t tag, const std::string& name) {
        for (const Entry& e : f.entries)
            if (e.tag == tag && e.name() == name) return e;
        ADD_FAILURE() << "no entry " << tag << " " << name;
        return f.entries.front();
    }
    // The names of the variable entries of a procedure, sorted.
    static std::vector<std::string> variable_names(const d1::SideFile& f, const char* procedure) {
        std::vector<std::string> names;
        for (const Entry* e : d1::children(f.entries, find(f, 0x06, procedure)))
            if (e->tag == 0x0c) names.push_back(e->name());
        std::sort(names.begin(), names.end());
        return names;
    }
    static const Entry& child(const d1::SideFile& f, const Entry& parent, std::uint16_t tag, const std::string& name) {
        for (const Entry* e : d1::children(f.entries, parent))
            if (e->tag == tag && e->name() == name) return *e;
        ADD_FAILURE() << "no child " << tag << " " << name << " of " << parent.name();
        return parent;
    }
    static const Entry& referenced(const d1::SideFile& f, const Entry& e, std::uint16_t attribute) {
        const d1::Attribute* a = e.find(attribute);
        const Entry* t = a ? d1::entry_at(f.entries, a->value) : nullptr;
        if (!t) {
            ADD_FAILURE() << "no reference " << attribute << " from " << e.name();
            return e;
        }
        return *t;
    }
    std::uint32_t symbol_value(const std::string& name) const {
        for (const d1::CoffSymbol& s : d1::coff_symbols(object_))
            if (s.name == name) return s.value;
        ADD_FAILURE() << "no symbol " << name;
        return 0;
    }
    Bytes object_;
};

using DwarfSideFile = DwarfRun;
using DwarfEntries = DwarfRun;

std::vector<std::uint8_t> atoms(const Entry& e) {
    std::vector<std::uint8_t> ops;
    if (const d1::Attribute* a = e.find(kLocation))
        for (const d1::Atom& atom : d1::read_location(a->block)) ops.push_back(atom.op);
    return ops;
}

const std::string kProgram =
    "program main\n"
    "  integer :: k\n"
    "  real(8), pointer :: q\n"
    "  real :: grid(2,3)\n"
    "  common /blk/ x, y\n"
    "  common z\n"
    "  k = 1\n"
    "  grid(1,1) = 2.0\n"
    "  call s(k, grid)\n"
    "  print *, f(k)\n"
    "end\n"
    "subroutine s(n, b)\n"
    "  integer :: n\n"
    "  real :: b(2,3)\n"
    "  b(1,2) = n\n"
    "end\n"
    "function f(m)\n"
    "  integer :: m\n"
    "  f = m + 1.5\n"
    "end\n";

TEST_F(DwarfSideFile, HeaderNamesTheObject) {
    d1::SideFile f = compile("t", kProgram);
    EXPECT_EQ(f.marker, "Tessuro Z90/C DEBUG INFO");
    EXPECT_EQ(f.time_stamp, d1::coff_time_stamp(object_));
    EXPECT_EQ(f.version, "4.01");
    EXPECT_EQ(f.zero32, 0u);
    EXPECT_EQ(f.header_size, 78u);
    EXPECT_EQ(f.debug_offset, f.line_size + 78);
    EXPECT_EQ(f.identification.size(), 19u);
    EXPECT_EQ(f.identification.rfind("_Qv", 0), 0u);
    symbol_value(f.identification);
}

TEST_F(DwarfSideFile, CompileUnitDescribesTheSourceFile) {
    d1::SideFile f = compile("t", kProgram);
    const Entry& cu = f.entries.front();
    EXPECT_EQ(cu.tag, 0x11);
    EXPECT_EQ(cu.name(), "t.f90");
    ASSERT_TRUE(cu.find(kLanguage) && cu.find(kProducer) && cu.find(kStmtList) && cu.find(kCompDir));
    EXPECT_EQ(cu.find(kLanguage)->value, 8u);
    EXPECT_EQ(cu.find(kProducer)->text, "TESSURO LIMITED: V4.0.2 :");
    EXPECT_EQ(cu.find(kStmtList)->value, 0u);
    EXPECT_EQ(fs::path(cu.find(kCompDir)->text), fs::canonical(dir_));
    // Its sibling is the end of the section, which padding keeps to 4n bytes.
    EXPECT_EQ(cu.sibling(), f.debug_size);
    EXPECT_EQ(f.debug_size % 4, 0u);
}

TEST_F(DwarfSideFile, RelocationNumbersRunInOrderAndMatchTheObjectTable) {
    d1::SideFile f = compile("t", kProgram);
    std::vector<std::uint32_t> numbers = d1::address_fields(f.entries);
    ASSERT_GE(numbers.size(), 8u);
    for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], i + 1);
    EXPECT_EQ(f.line_base, 1u);
    // The object's table: pairs of number and address, then a zero pair.
    Bytes rdata = d1::coff_section(object_, ".rdata");
    std::size_t at = symbol_value(f.identification);
    std::uint32_t count = 0;
    while (at + 8 <= rdata.size() && rdata[at] | rdata[at + 1] << 8) {
        EXPECT_EQ(rdata[at] | rdata[at + 1] << 8, static_cast<int>(count + 1));
        ++count;
        at += 8;
    }
    EXPECT_EQ(count, numbers.size());
}

TEST_F(DwarfSideFile, OneLineEntryPerStatementOfTheSourceFile) {
    write("inc.f90", "  k = k + 1\n  k = k * 2\n");
    d1::SideFile f = compile("t",
                             "program main\n"
                             "  integer :: k\n"
                             "  k = 1\n"
                             "  include 'inc.f90'\n"
                             "  if (k > 2) then\n"
                             "    k = 0\n"
                             "  end if\n"
                             "  print *, k\n"
                             "end\n");
    std::vector<std::uint32_t> lines;
    for (std::size_t i = 0; i + 1 < f.lines.size(); ++i) {
        lines.push_back(f.lines[i].line);
        EXPECT_EQ(f.lines[i].position, 0xffff);
        if (i > 0) {
            EXPECT_GE(f.lines[i].address, f.lines[i - 1].address);
        }
    }
    EXPECT_EQ(lines, (std::vector<std::uint32_t>{1, 3, 5, 6, 7, 8, 9}));
    ASSERT_FALSE(f.lines.empty());
    EXPECT_EQ(f.lines.back().line, 0u);
    EXPECT_EQ(f.lines.back().address, d1::coff_section(object_, ".text").size());
    EXPECT_EQ(f.line_table_length, f.line_size);
}

// A main program's code from an INCLUDE file belongs to the source file's
// next statement; RETURN statements get no line entry, and an END that
// closes an ENTRY gets one.
TEST_F(DwarfSideFile, LineEntriesFollowTheStatementRules) {
    write("inc.f90", "  k = k + 1\n  k = k * 2\n");
    auto lines_of = [](const d1::SideFile& f) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
        for (std::size_t i = 0; i + 1 < f.lines.size(); ++i) out.emplace_back(f.lines[i].line, f.lines[i].address);
        return out;
    };
    auto address = [](const std::vector<std::pair<std::uint32_t, std::uint32_t>>& lines, std::uint32_t line) {
        for (const auto& [l, a] : lines)
            if (l == line) return a;
        ADD_FAILURE() << "no line " << line;
        return 0u;
    };
    const std::string tail = "  if (k > 2) k = 0\n  print *, k\nend\n";
    auto plain = lines_of(compile("p", "program main\n  integer :: k\n  k = 1\n  continue\n" + tail));
    auto included = lines_of(compile("t", "program main\n  integer :: k\n  k = 1\n  include 'inc.f90'\n" + tail));
    // The code of line 3 ends where the included code begins, as where line 5's begins without it.
    EXPECT_EQ(address(included, 5) - address(included, 3), address(plain, 5) - address(plain, 3));

    d1::SideFile f = compile("s",
                             "subroutine s(n)\n"
                             "  integer :: n\n"
                             "  if (n > 3) return\n"
                             "  n = n + 1\n"
                             "  return\n"
                             "entry e(n)\n"
                             "  n = 2\n"
                             "end\n");
    std::vector<std::uint32_t> lines;
    for (const auto& [line, at] : lines_of(f)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::uint32_t>{1, 3, 4, 6, 7, 8}));
}

TEST_F(DwarfSideFile, PaddingBringsTheSectionToFourBytes) {
    // Names one byte longer each: the sizes before the padding take every
    // residue.
    bool seen[4] = {};
    for (const std::string name : {"v", "vv", "vvv", "vvvv"}) {
        d1::SideFile f = compile("t", "program p\n  integer :: " + name + "\n  " + name + " = 1\nend\n");
        ASSERT_GE(f.entries.size(), 2u);
        const Entry& pad = f.entries.back();
        EXPECT_EQ(pad.tag, 0);
        std::uint32_t before = f.debug_size - pad.length;
        std::uint32_t r = before % 4;
        seen[r] = true;
        EXPECT_EQ(pad.length, r == 0 ? 4u : 8 - r) << name;
        EXPECT_EQ(f.debug_size % 4, 0u);
        Bytes tail(f.debug_section.end() - pad.length + 4, f.debug_section.end());
        EXPECT_EQ(tail, Bytes(pad.length - 4, 0));
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

TEST_F(DwarfSideFile, BlockDataAloneHasNoCompileUnit) {
    write("t.f90", "block data init\n  common /c/ i\n  data i /3/\nend\n");
    auto r = run_compiler({"-X9", "-Free", "-nobjout", "-g", "t.f90", "t.obj"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(fs::file_size(dir_ / "t.dgq"), 0u);

    // A procedure after the BLOCK DATA begins the compile unit.
    d1::SideFile f = compile("u", "block data init\n  common /c/ i\n  data i /3/\nend\nsubroutine s\n  common /c/ i\n  i = 2\nend\n");
    EXPECT_EQ(f.entries.front().tag, 0x11);
    find(f, 0x06, "_S_");
}

TEST_F(DwarfSideFile, AFailedWriteStopsWithStatusTwo) {
    write("t.f90", "program p\n  k = 1\nend\n");
    fs::create_symlink("/dev/full", dir_ / "t.dgq");
    auto r = run_compiler({"-X9", "-Free", "-nobjout", "-g", "t.f90", "t.obj"});
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(": t.dgq: No space left on device\n"), std::string::npos) << r.output;
}

TEST_F(DwarfEntries, ProceduresWithTheirDummiesAndResults) {
    d1::SideFile f = compile("t", kProgram);
    const Entry& main = find(f, 0x06, "_MAIN__");
    ASSERT_TRUE(main.find(kLowPc) && main.find(kHighPc));
    const Entry& s = find(f, 0x06, "_S_");
    EXPECT_EQ(s.find(kFundType), nullptr);
    // Dummies by reference through their argument slots.
    const std::vector<std::uint8_t> by_reference{0x02, 0x04, 0x07, 0x06};
    const Entry& n = child(f, s, 0x05, "n");
    ASSERT_TRUE(n.find(kFundType));
    EXPECT_EQ(n.find(kFundType)->value, 0x000au);
    EXPECT_EQ(atoms(n), by_reference);
    EXPECT_EQ(d1::read_location(n.find(kLocation)->block)[1].operand, 8u);
    const Entry& b = child(f, s, 0x05, "b");
    EXPECT_EQ(atoms(b), by_reference);
    EXPECT_EQ(d1::read_location(b.find(kLocation)->block)[1].operand, 12u);
    EXPECT_EQ(referenced(f, b, kUserDefType).tag, 0x01);

    const Entry& fn = find(f, 0x06, "_F_");
    ASSERT_TRUE(fn.find(kFundType));
    EXPECT_EQ(fn.find(kFundType)->value, 0x000eu);
    EXPECT_EQ(child(f, fn, 0x0c, "f").find(kFundType)->value, 0x000eu);
    child(f, fn, 0x05, "m");
}

TEST_F(DwarfEntries, LocalsArraysAndPointers) {
    d1::SideFile f = compile("t", kProgram);
    const Entry& main = find(f, 0x06, "_MAIN__");
    const Entry& k = child(f, main, 0x0c, "k");
    EXPECT_EQ(k.find(kFundType)->value, 0x000au);
    EXPECT_EQ(atoms(k), (std::vector<std::uint8_t>{0x03, 0x04, 0x07}));

    const Entry& grid = child(f, main, 0x0c, "grid");
    const Entry& shape = referenced(f, grid, kUserDefType);
    EXPECT_EQ(shape.tag, 0x01);
    EXPECT_EQ(shape.find(kOrdering)->value, 1u);
    d1::SubscriptData sd = d1::read_subscripts(shape.find(kSubscrData)->block);
    ASSERT_EQ(sd.items.size(), 2u);
    for (int d = 0; d < 2; ++d) {
        EXPECT_EQ(sd.items[d].format, 0);
        EXPECT_EQ(sd.items[d].index_type, 0x0008);
        EXPECT_EQ(sd.items[d].bounds[0], 1);
        EXPECT_EQ(sd.items[d].bounds[1], d == 0 ? 2 : 3);
    }
    EXPECT_EQ(sd.element_attribute, kFundType);
    EXPECT_EQ(sd.element_value, (Bytes{0x0e, 0x00}));

    const Entry& q = child(f, main, 0x0c, "q");
    ASSERT_TRUE(q.find(kModFundType));
    EXPECT_EQ(q.find(kModFundType)->block, (Bytes{0x01, 0x0f, 0x00}));
}

// The functions a program calls are not its variables, whether external
// and implicitly typed (f), external and given a type (g), or intrinsic.
TEST_F(DwarfEntries, CalledFunctionsAreNotVariables) {
    d1::SideFile f = compile("t",
                             "program main\n"
                             "  integer :: k, g\n"
                             "  k = 1\n"
                             "  print *, f(k), g(k), char(k + 64), sqrt(2.0)\n"
                             "end\n");
    EXPECT_EQ(variable_names(f, "_MAIN__"), std::vector<std::string>{"k"});
}

// Nor are the intrinsic functions an initialization expression references
// (NULL of a pointer's initialization, KIND of a named constant's).
TEST_F(DwarfEntries, FunctionsOfInitializationsAreNotVariables) {
    d1::SideFile f = compile("t",
                             "subroutine s\n"
                             "  integer, parameter :: k = kind(1.0)\n"
                             "  real, pointer :: p => null()\n"
                             "  integer :: j\n"
                             "  j = k\n"
                             "  print *, associated(p), j\n"
                             "end\n");
    EXPECT_EQ(variable_names(f, "_S_"), (std::vector<std::string>{"j", "k", "p"}));
}

// A named constant is a variable entry of a constant type located in the
// unit's static data, and the bytes there are its value: scalars of each
// intrinsic type and an array, in a main program and a procedure.
TEST_F(DwarfEntries, NamedConstantsHoldTheirValuesWhereTheyAreLocated) {
    d1::SideFile f = compile("t",
                             "program main\n"
                             "  integer, parameter :: np = 7\n"
                             "  real(8), parameter :: pi = 3.5d0\n"
                             "  character(len=3), parameter :: tag = 'abc'\n"
                             "  integer(2), parameter :: v(3) = (/ 5, -6, 7 /)\n"
                             "  print *, np, pi, tag, v(2)\n"
                             "end\n"
                             "subroutine s\n"
                             "  logical, parameter :: yes = .true.\n"
                             "  complex, parameter :: z = (1.5, -2.0)\n"
                             "  integer(1), parameter :: b = -2\n"
                             "  print *, yes, z, b\n"
                             "end\n");
    const Bytes data = d1::coff_section(object_, ".data");
    struct Row {
        const char* unit;
        const char* name;
        Bytes value;
    } const rows[] = {
        {"_MAIN__", "np", {7, 0, 0, 0}},
        {"_MAIN__", "pi", {0, 0, 0, 0, 0, 0, 0x0c, 0x40}},
        {"_MAIN__", "tag", {'a', 'b', 'c'}},
        {"_MAIN__", "v", {5, 0, 0xfa, 0xff, 7, 0}},
        {"_S_", "yes", {1, 0, 0, 0}},
        {"_S_", "z", {0, 0, 0xc0, 0x3f, 0, 0, 0, 0xc0}},
        {"_S_", "b", {0xfe}},
    };
    for (const Row& r : rows) {
        const Entry& e = child(f, find(f, 0x06, r.unit), 0x0c, r.name);
        ASSERT_EQ(atoms(e), (std::vector<std::uint8_t>{0x03, 0x04, 0x07})) << r.name;
        const std::vector<d1::Atom> at = d1::read_location(e.find(kLocation)->block);
        const std::uint32_t offset =
            d1::relocation_table_entry(object_, f.identification, at[0].operand) + at[1].operand;
        ASSERT_LE(offset + r.value.size(), data.size()) << r.name;
        EXPECT_EQ(Bytes(data.begin() + offset, data.begin() + offset + r.value.size()), r.value) << r.name;
    }
    // A BLOCK DATA's named constant is no DATA object of its own (no 8655).
    write("b.f90", "block data bd\n  integer, parameter :: n = 2\n  common /c/ a(n)\n  data a /1.0, 2.0/\nend\n");
    auto r = run_compiler({"-X9", "-Free", "-nobjout", "-g", "b.f90", "b.obj"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("rzq8655"), std::string::npos) << r.output;
}

// Labelled statements of a procedure get their labels, named by the digits,
// at the statement's code: the line entry's address.
TEST_F(DwarfEntries, StatementLabelsAtTheirCode) {
    d1::SideFile f = compile("t",
                             "subroutine s(k)\n"
                             "  integer :: k\n"
                             "  k = 1\n"
                             "10 k = k + 1\n"
                             "  if (k < 5) goto 10\n"
                             "  write (*, 100) k\n"
                             "100 format (i4)\n"
                             "20 end\n");
    struct Case {
        std::string name;
        std::uint32_t line;
    };
    std::vector<std::string> labels;
    for (const Entry* e : d1::children(f.entries, find(f, 0x06, "_S_")))
        if (e->tag == 0x0a) labels.push_back(e->name());
    EXPECT_EQ(labels, (std::vector<std::string>{"10", "20"}));
    for (const Case& c : {Case{"10", 4}, Case{"20", 8}}) {
        const Entry& label = child(f, find(f, 0x06, "_S_"), 0x0a, c.name);
        ASSERT_TRUE(label.find(kLowPc));
        std::uint32_t address = 0;
        for (const d1::LineEntry& l : f.lines)
            if (l.line == c.line) address = l.address;
        EXPECT_EQ(d1::relocation_table_entry(object_, f.identification, label.find(kLowPc)->value), address) << c.name;
    }
}

// An internal procedure sees its host's dummy arguments and variables
// through the static link (frame slots) or where they live (static data);
// its own names hide the host's.
TEST_F(DwarfEntries, HostVariablesSeenFromAnInternalProcedure) {
    d1::SideFile f = compile("t",
                             "recursive subroutine host(n)\n"
                             "  integer :: n, j, m\n"
                             "  integer, save :: s\n"
                             "  j = 2\n"
                             "  m = 3\n"
                             "  s = 4\n"
                             "  call inner\n"
                             "  print *, n, j, m, s\n"
                             "contains\n"
                             "  subroutine inner\n"
                             "    integer :: m\n"
                             "    m = 5\n"
                             "    n = n + j + s + m\n"
                             "  end subroutine\n"
                             "end\n");
    const Entry& host = find(f, 0x06, "_HOST_");
    const Entry& inner = find(f, 0x14, "_HOST@_INNER_");
    std::vector<std::string> names;
    for (const Entry* e : d1::children(f.entries, inner))
        if (e->tag == 0x0c) names.push_back(e->name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"j", "m", "n", "s"}));
    auto operands = [](const Entry& e) {
        std::vector<std::pair<std::uint8_t, std::uint32_t>> out;
        for (const d1::Atom& a : d1::read_location(e.find(kLocation)->block)) out.emplace_back(a.op, a.operand);
        return out;
    };
    auto host_frame = [](std::uint32_t offset, bool by_reference) {
        std::vector<std::pair<std::uint8_t, std::uint32_t>> out{
            {0x02, 22}, {0x04, 0xfffffff0u}, {0x07, 0}, {0x06, 0}, {0x04, offset}, {0x07, 0}};
        if (by_reference) out.emplace_back(0x06, 0);
        return out;
    };
    // The host's dummy through its argument slot in the host's frame.
    EXPECT_EQ(operands(child(f, inner, 0x0c, "n")), host_frame(8, true));
    // A frame local of the host at its slot in the host's frame.
    const std::uint32_t j_slot = operands(child(f, host, 0x0c, "j"))[1].second;
    EXPECT_EQ(operands(child(f, inner, 0x0c, "j")), host_frame(j_slot, false));
    // Static data as in the host.
    EXPECT_EQ(atoms(child(f, inner, 0x0c, "s")), atoms(child(f, host, 0x0c, "s")));
    EXPECT_EQ(operands(child(f, inner, 0x0c, "s"))[1], operands(child(f, host, 0x0c, "s"))[1]);
    // The internal procedure's own m, not the host's frame slot.
    EXPECT_NE(atoms(child(f, inner, 0x0c, "m")).size(), host_frame(0, false).size());
}

// The frame offset at which the code stores a 32-bit constant: "mov
// dword [ebp+d], imm32" or "mov eax, imm32" then "mov [ebp+d], eax", with an
// 8-bit or a 32-bit displacement d.
std::optional<std::int32_t> store_slot(const Bytes& text, std::uint32_t value) {
    auto word = [&](std::size_t at) {
        return at + 4 <= text.size() ? text[at] | text[at + 1] << 8 | text[at + 2] << 16 |
                                           static_cast<std::uint32_t>(text[at + 3]) << 24
                                     : ~value;
    };
    // The displacement of the ebp operand whose ModRM byte is at m, and where
    // the instruction continues.
    auto displacement = [&](std::size_t m, std::int32_t* d) -> std::size_t {
        if (m + 1 >= text.size()) return 0;
        if (text[m] == 0x45) return *d = static_cast<std::int8_t>(text[m + 1]), m + 2;
        if (text[m] == 0x85) return *d = static_cast<std::int32_t>(word(m + 1)), m + 5;
        return 0;
    };
    for (std::size_t i = 0; i + 7 <= text.size(); ++i) {
        std::int32_t d = 0;
        if (text[i] == 0xc7)
            if (std::size_t next = displacement(i + 1, &d); next && word(next) == value) return d;
        if (text[i] == 0xb8 && word(i + 1) == value && i + 6 < text.size() && text[i + 5] == 0x89 &&
            displacement(i + 6, &d))
            return d;
    }
    return std::nullopt;
}

// A RECURSIVE procedure's locals live in its frame: each is described at the
// slot its code stores into, whether the unit is optimised or not, with
// saved registers and a whole-array assignment's loop slots in the frame,
// and as seen from an internal procedure through the static link.
TEST_F(DwarfEntries, FrameLocalsAtTheSlotsTheirCodeUses) {
    const std::string source =
        "recursive subroutine s(n, v)\n"
        "  integer :: n, k0, k1\n"
        "  real :: v(4), a(4)\n"
        "  a = v\n"
        "  k0 = 9000\n"
        "  k1 = 9001\n"
        "  v = a * k0 + k1\n"
        "  if (n > 0) call s(n - 1, v)\n"
        "  call inner\n"
        "  print *, k0, k1, a(2)\n"
        "contains\n"
        "  subroutine inner\n"
        "    print *, k0 + k1\n"
        "  end subroutine\n"
        "end\n";
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"-zdebug", "-O1"},
          std::vector<std::string>{"-zdebug", "-O3"}}) {
        std::string label = options.empty() ? "-g" : options[0] + " " + options[1];
        d1::SideFile f = compile("t", source, options);
        const Bytes text = d1::coff_section(object_, ".text");
        const Entry& unit = find(f, 0x06, "_S_");
        const Entry& inner = find(f, 0x14, "_S@_INNER_");
        for (const auto& [name, value] : {std::pair<std::string, std::uint32_t>{"k0", 9000}, {"k1", 9001}}) {
            std::optional<std::int32_t> slot = store_slot(text, value);
            ASSERT_TRUE(slot) << label << " " << name;
            std::vector<d1::Atom> own = d1::read_location(child(f, unit, 0x0c, name).find(kLocation)->block);
            ASSERT_EQ(own.size(), 3u) << label << " " << name;
            EXPECT_EQ(static_cast<std::int32_t>(own[1].operand), *slot) << label << " " << name;
            std::vector<d1::Atom> seen = d1::read_location(child(f, inner, 0x0c, name).find(kLocation)->block);
            ASSERT_EQ(seen.size(), 6u) << label << " " << name;
            EXPECT_EQ(static_cast<std::int32_t>(seen[4].operand), *slot) << label << " " << name;
        }
    }
}

// A dummy procedure is a formal parameter whose type is a subroutine type:
// with its result's type attribute for a function, none for a subroutine.
TEST_F(DwarfEntries, DummyProceduresHaveSubroutineTypes) {
    d1::SideFile f = compile("t",
                             "subroutine s(f, g, h, p, e, x)\n"
                             "  real, external :: f\n"
                             "  external g, e\n"
                             "  interface\n"
                             "    function h(y)\n"
                             "      real(8) :: h, y\n"
                             "    end function\n"
                             "    subroutine p(k)\n"
                             "      integer :: k\n"
                             "    end subroutine\n"
                             "  end interface\n"
                             "  real :: x\n"
                             "  x = f(x) + e(2)\n"
                             "  call g(x)\n"
                             "  x = h(1d0)\n"
                             "  call t(p)\n"
                             "end\n");
    struct Case {
        std::string name;
        std::optional<std::uint16_t> result;  // the result's fundamental type
    };
    const Entry& unit = find(f, 0x06, "_S_");
    for (const Case& c : {Case{"f", 0x000e}, Case{"g", std::nullopt}, Case{"h", 0x000f}, Case{"p", std::nullopt},
                          Case{"e", 0x000e}}) {
        const Entry& dummy = child(f, unit, 0x05, c.name);
        ASSERT_TRUE(dummy.find(kUserDefType)) << c.name;
        const Entry& type = referenced(f, dummy, kUserDefType);
        EXPECT_EQ(type.tag, 0x15) << c.name;
        const d1::Attribute* result = type.find(kFundType);
        ASSERT_EQ(result != nullptr, c.result.has_value()) << c.name;
        if (result) {
            EXPECT_EQ(result->value, *c.result) << c.name;
        }
        EXPECT_EQ(atoms(dummy), (std::vector<std::uint8_t>{0x02, 0x04, 0x07, 0x06})) << c.name;
    }
    EXPECT_EQ(child(f, unit, 0x05, "x").find(kFundType)->value, 0x000eu);
}

TEST_F(DwarfEntries, NamedAndBlankCommonBlocks) {
    d1::SideFile f = compile("t", kProgram);
    const Entry& main = find(f, 0x06, "_MAIN__");
    std::vector<std::string> included;
    for (const Entry* e : d1::children(f.entries, main))
        if (e->tag == 0x1b) included.push_back(referenced(f, *e, kCommonReference).name());
    EXPECT_EQ(included, (std::vector<std::string>{"__BLNK__", "blk"}));

    const Entry& blk = find(f, 0x1a, "blk");
    EXPECT_EQ(atoms(blk), std::vector<std::uint8_t>{0x03});
    std::vector<const Entry*> contents = d1::children(f.entries, blk);
    ASSERT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents[0]->tag, 0x07);
    const Entry& layout = referenced(f, *contents[0], kUserDefType);
    EXPECT_EQ(layout.tag, 0x13);
    EXPECT_EQ(layout.find(kByteSize)->value, 8u);
    const Entry& y = child(f, layout, 0x0d, "y");
    EXPECT_EQ(d1::read_location(y.find(kLocation)->block)[0].operand, 4u);
    find(f, 0x1a, "__BLNK__");
    // Members are variables of the procedure too, located in their block.
    EXPECT_EQ(atoms(child(f, main, 0x0c, "z")), (std::vector<std::uint8_t>{0x03, 0x04, 0x07}));
}

// A block imported from a DLL is reached through its import-table entry,
// which holds the block's address: the block and each member go through it.
TEST_F(DwarfEntries, ImportedCommonBlockThroughItsImportEntry) {
    d1::SideFile f = compile("t",
                             "program main\n  common /shared/ count, total\n  dllimport shared\n"
                             "  integer :: count\n  real :: total\n  count = 1\n  print *, count, total\nend\n");
    const Entry& main = find(f, 0x06, "_MAIN__");
    EXPECT_EQ(atoms(find(f, 0x1a, "shared")), (std::vector<std::uint8_t>{0x03, 0x06}));
    const Entry& total = child(f, main, 0x0c, "total");
    EXPECT_EQ(atoms(total), (std::vector<std::uint8_t>{0x03, 0x06, 0x04, 0x07}));
    EXPECT_EQ(d1::read_location(total.find(kLocation)->block)[2].operand, 4u);
}

TEST_F(DwarfEntries, ModuleAndItsDataArea) {
    d1::SideFile f = compile("m",
                             "module Geo\n"
                             "  real(8) :: radius\n"
                             "  integer :: count(3)\n"
                             "contains\n"
                             "  subroutine grow(x)\n"
                             "    real(8) :: x\n"
                             "    radius = radius * x\n"
                             "  end subroutine\n"
                             "end module\n");
    const Entry& geo = find(f, 0x1e, "_geo_");
    ASSERT_TRUE(geo.find(kLowPc) && geo.find(kHighPc));
    const Entry& area = find(f, 0x1a, "_geo_");
    const Entry& layout = referenced(f, *d1::children(f.entries, area).at(0), kUserDefType);
    EXPECT_EQ(layout.find(kByteSize)->value, 20u);
    child(f, layout, 0x0d, "radius");
    child(f, layout, 0x0d, "count");
    const Entry& grow = find(f, 0x06, "_GEO@_GROW_");
    std::vector<const Entry*> inside = d1::children(f.entries, grow);
    ASSERT_FALSE(inside.empty());
    EXPECT_EQ(inside[0]->tag, 0x1b);
    EXPECT_EQ(referenced(f, *inside[0], kCommonReference).offset, area.offset);
}

// The data area of a module compiled in another file: described once in
// the file, named by its symbol, and included by each procedure that uses it.
TEST_F(DwarfEntries, DataAreaOfAModuleFromAnotherFile) {
    ASSERT_NO_FATAL_FAILURE(compile_geo_module());
    d1::SideFile f = compile("t",
                             "subroutine grow(x)\n"
                             "  use geo\n"
                             "  real(8) :: x\n"
                             "  radius = radius * x\n"
                             "end\n"
                             "subroutine tally\n"
                             "  use geo\n"
                             "  count(1) = count(1) + 1\n"
                             "end\n");
    std::size_t areas = 0;
    for (const Entry& e : f.entries) areas += e.tag == 0x1a;
    EXPECT_EQ(areas, 1u);
    const Entry& area = find(f, 0x1a, "_geo_");
    EXPECT_EQ(atoms(area), std::vector<std::uint8_t>{0x03});
    const Entry& layout = referenced(f, *d1::children(f.entries, area).at(0), kUserDefType);
    EXPECT_EQ(layout.find(kByteSize)->value, 20u);
    EXPECT_EQ(d1::read_location(child(f, layout, 0x0d, "count").find(kLocation)->block)[0].operand, 8u);
    for (const char* name : {"_GROW_", "_TALLY_"}) {
        const Entry& procedure = find(f, 0x06, name);
        std::vector<const Entry*> inside = d1::children(f.entries, procedure);
        ASSERT_FALSE(inside.empty()) << name;
        EXPECT_EQ(inside[0]->tag, 0x1b) << name;
        EXPECT_EQ(referenced(f, *inside[0], kCommonReference).offset, area.offset) << name;
    }
}

// An internal procedure sees the COMMON blocks of its hosts and the data
// areas of the modules they use (a procedure's or a module's USE), each once.
TEST_F(DwarfEntries, HostsAreasSeenFromInternalProcedures) {
    ASSERT_NO_FATAL_FAILURE(compile_geo_module());
    d1::SideFile f = compile("t",
                             "subroutine host(x)\n"
                             "  use geo\n"
                             "  real(8) :: x\n"
                             "  common /blk/ q\n"
                             "  radius = x\n"
                             "  call inner\n"
                             "contains\n"
                             "  subroutine inner\n"
                             "    count(1) = count(1) + 1\n"
                             "    q = 2\n"
                             "  end subroutine\n"
                             "end\n"
                             "module shop\n"
                             "  use geo\n"
                             "  integer :: sold\n"
                             "contains\n"
                             "  subroutine sell\n"
                             "    call tally\n"
                             "  contains\n"
                             "    subroutine tally\n"
                             "      use geo\n"
                             "      count(1) = sold\n"
                             "    end subroutine\n"
                             "  end subroutine\n"
                             "end module\n");
    std::size_t geo_areas = 0;
    for (const Entry& e : f.entries) geo_areas += e.tag == 0x1a && e.name() == "_geo_";
    EXPECT_EQ(geo_areas, 1u);
    struct Case {
        std::uint16_t tag;
        std::string name;
        std::vector<std::string> areas;
    };
    for (const Case& c : {Case{0x06, "_HOST_", {"_geo_", "blk"}}, Case{0x14, "_HOST@_INNER_", {"_geo_", "blk"}},
                          Case{0x06, "_SHOP@_SELL_", {"_geo_", "_shop_"}},
                          Case{0x14, "_SHOP@_SELL@_TALLY_", {"_geo_", "_shop_"}}}) {
        std::vector<std::string> included;
        for (const Entry* e : d1::children(f.entries, find(f, c.tag, c.name)))
            if (e->tag == 0x1b) {
                const Entry& block = referenced(f, *e, kCommonReference);
                EXPECT_EQ(block.tag, 0x1a) << c.name;
                included.push_back(block.name());
            }
        std::sort(included.begin(), included.end());
        EXPECT_EQ(included, c.areas) << c.name;
    }
}

TEST_F(DwarfEntries, EntryPointsAndCharacterLengths) {
    d1::SideFile f = compile("t",
                             "subroutine first(a)\n"
                             "  real :: a, b\n"
                             "  character(len=8) :: label\n"
                             "  label = 'x'\n"
                             "  a = 1\n"
                             "  return\n"
                             "entry second(a, b)\n"
                             "  b = 2\n"
                             "end\n");
    const Entry& first = find(f, 0x06, "_FIRST_");
    const Entry& second = child(f, first, 0x03, "_SECOND_");
    ASSERT_TRUE(second.find(kLowPc));
    std::vector<std::string> dummies;
    for (const Entry* e : d1::children(f.entries, second)) dummies.push_back(e->name());
    EXPECT_EQ(dummies, (std::vector<std::string>{"a", "b"}));
    const Entry& text = referenced(f, child(f, first, 0x0c, "label"), kUserDefType);
    EXPECT_EQ(text.tag, 0x12);
    ASSERT_TRUE(text.find(0x0193));
    EXPECT_EQ(text.find(0x0193)->block, (Bytes{0x04, 8, 0, 0, 0}));
}

// Entities whose storage is reached through an address the code keeps: the
// dummies of a procedure with ENTRY statements (their addresses copied to
// static data), the hidden result argument of a COMPLEX or CHARACTER
// function, allocatable and automatic arrays (the address at the start of
// their descriptor or pointer). A POINTER stays where its pointer stands.
TEST_F(DwarfEntries, LocationsThroughTheAddressesTheCodeKeeps) {
    const std::vector<std::uint8_t> frame{0x02, 0x04, 0x07}, frame_by_reference{0x02, 0x04, 0x07, 0x06},
        static_place{0x03, 0x04, 0x07}, static_by_reference{0x03, 0x04, 0x07, 0x06};
    struct Case {
        const char* source;
        std::uint16_t procedure_tag;
        const char* procedure;
        std::uint16_t entity_tag;
        const char* entity;
        std::vector<std::uint8_t> ops;
    };
    const char* entries =
        "subroutine first(a)\n  real :: a, b\n  a = 1\n  return\nentry second(a, b)\n  b = a\nend\n";
    const char* automatic =
        "recursive subroutine r(n)\n  integer :: n\n  real :: w(n)\n  real, pointer :: p(:)\n"
        "  real, allocatable :: q(:)\n  allocate(p(n), q(n))\n  w = 1\n  p = 2\n  q = 3\n"
        "  print *, w, p, q\nend\n";
    const char* allocatable = "program main\n  integer, allocatable :: al(:)\n  allocate(al(3))\n  al = 3\n"
                              "  print *, al\nend\n";
    const Case cases[] = {
        {entries, 0x06, "_FIRST_", 0x05, "a", static_by_reference},
        {entries, 0x03, "_SECOND_", 0x05, "b", static_by_reference},
        {"complex function cf(a)\n  real :: a\n  cf = cmplx(a, a)\nend\n", 0x06, "_CF_", 0x0c, "cf",
         frame_by_reference},
        {"character(len=6) function chf(k)\n  integer :: k\n  chf = 'abcdef'\nend\n", 0x06, "_CHF_", 0x0c, "chf",
         frame_by_reference},
        {automatic, 0x06, "_R_", 0x0c, "w", frame_by_reference},
        {automatic, 0x06, "_R_", 0x0c, "q", frame_by_reference},
        {automatic, 0x06, "_R_", 0x0c, "p", frame},
        {allocatable, 0x06, "_MAIN__", 0x0c, "al", static_by_reference},
        {"function f(m)\n  integer :: m\n  f = m\nend\n", 0x06, "_F_", 0x0c, "f", static_place},
    };
    for (const Case& c : cases) {
        d1::SideFile f = compile("t", c.source);
        const Entry* unit = nullptr;
        for (const Entry& e : f.entries)
            if (e.tag == c.procedure_tag && e.name() == c.procedure) unit = &e;
        ASSERT_TRUE(unit) << c.procedure;
        EXPECT_EQ(atoms(child(f, *unit, c.entity_tag, c.entity)), c.ops) << c.procedure << " " << c.entity;
    }
    // The hidden result's slot is the first argument slot.
    d1::SideFile f = compile("t", cases[2].source);
    const Entry& result = child(f, find(f, 0x06, "_CF_"), 0x0c, "cf");
    EXPECT_EQ(d1::read_location(result.find(kLocation)->block)[1].operand, 8u);
}

// Contained procedures without a header (1313) share one linker name that
// only the first defines; a later one starts at its own code, after the
// procedure before it.
TEST_F(DwarfEntries, ContainedProceduresWithoutAHeaderStartAtTheirCode) {
    d1::SideFile f = compile("t",
                             "program p\n  call t\ncontains\n  k = 1\n  subroutine t\n    print *, 't'\n"
                             "  end subroutine t\n  k = 2\nend program p\n");
    std::vector<const Entry*> unnamed;
    for (const Entry& e : f.entries)
        if (e.tag == 0x14 && e.name() == "_P@__") unnamed.push_back(&e);
    ASSERT_EQ(unnamed.size(), 2u);
    auto address = [&](const Entry& e, std::uint16_t attribute) {
        return d1::relocation_table_entry(object_, f.identification, e.find(attribute)->value);
    };
    EXPECT_EQ(address(*unnamed[0], kLowPc), 0u);
    EXPECT_EQ(address(*unnamed[1], kLowPc), address(find(f, 0x14, "_P@_T_"), kHighPc));
    EXPECT_EQ(address(*unnamed[0], kHighPc), symbol_value("_P@_T_"));
}

// A recursive host keeps its dummies' bounds and lengths in its frame; an
// internal procedure reaches them through its static link, as it reaches
// the dummies themselves.
TEST_F(DwarfEntries, HostBoundsAndLengthsInTheHostsFrame) {
    d1::SideFile f = compile("t",
                             "recursive subroutine h(n, arr, s)\n  integer :: n\n  real :: arr(n)\n"
                             "  character(len=*) :: s\n  arr(1) = 1\n  call inner\ncontains\n"
                             "  subroutine inner\n    arr(n) = len(s)\n  end subroutine\nend subroutine\n");
    auto ops = [](const Bytes& block) {
        std::vector<std::uint8_t> out;
        for (const d1::Atom& a : d1::read_location(block)) out.push_back(a.op);
        return out;
    };
    auto last_offset = [](const Bytes& block) {
        std::vector<d1::Atom> atoms = d1::read_location(block);
        return static_cast<std::int32_t>(atoms[atoms.size() - 2].operand);
    };
    const Entry& host = find(f, 0x06, "_H_");
    const Entry& inner = find(f, 0x14, "_H@_INNER_");
    const std::vector<std::uint8_t> own{0x02, 0x04, 0x07}, through_link{0x02, 0x04, 0x07, 0x06, 0x04, 0x07};
    const Bytes host_bound =
        d1::read_subscripts(referenced(f, child(f, host, 0x05, "arr"), kUserDefType).find(kSubscrData)->block)
            .items.at(0)
            .bound_blocks[1];
    const Bytes seen_bound =
        d1::read_subscripts(referenced(f, child(f, inner, 0x0c, "arr"), kUserDefType).find(kSubscrData)->block)
            .items.at(0)
            .bound_blocks[1];
    EXPECT_EQ(ops(host_bound), own);
    EXPECT_EQ(ops(seen_bound), through_link);
    EXPECT_EQ(last_offset(seen_bound), last_offset(host_bound));
    const Bytes host_length = referenced(f, child(f, host, 0x05, "s"), kUserDefType).find(0x0193)->block;
    const Bytes seen_length = referenced(f, child(f, inner, 0x0c, "s"), kUserDefType).find(0x0193)->block;
    EXPECT_EQ(ops(host_length), own);
    EXPECT_EQ(ops(seen_length), through_link);
    EXPECT_EQ(last_offset(seen_length), last_offset(host_length));
}

TEST_F(DwarfEntries, DerivedTypesAndTheirComponents) {
    d1::SideFile f = compile("t",
                             "program p\n"
                             "  type point\n"
                             "    integer :: tag\n"
                             "    real(8) :: xy(2)\n"
                             "  end type\n"
                             "  type(point) :: here, there\n"
                             "  here%tag = 1\n"
                             "  there = here\n"
                             "end\n");
    const Entry& main = find(f, 0x06, "_MAIN__");
    const Entry& type = referenced(f, child(f, main, 0x0c, "here"), kUserDefType);
    EXPECT_EQ(type.tag, 0x13);
    EXPECT_EQ(type.name(), "point");
    EXPECT_EQ(type.find(kByteSize)->value, 24u);
    // Described once for both.
    EXPECT_EQ(referenced(f, child(f, main, 0x0c, "there"), kUserDefType).offset, type.offset);
    const Entry& xy = child(f, type, 0x0d, "xy");
    EXPECT_EQ(d1::read_location(xy.find(kLocation)->block)[0].operand, 8u);
    EXPECT_EQ(referenced(f, xy, kUserDefType).tag, 0x01);
    EXPECT_EQ(child(f, type, 0x0d, "tag").find(kFundType)->value, 0x000au);
}

// A UNION of a record structure: a member of a union type written after the
// structure, one member per MAP, each MAP a structure of its components at
// their offsets from the start of the union.
TEST_F(DwarfEntries, UnionsAndMapsOfARecordStructure) {
    d1::SideFile f = compile("t",
                             "program p\n"
                             "  structure /pair/\n"
                             "    integer*4 tag\n"
                             "    union\n"
                             "      map\n"
                             "        integer*4 i\n"
                             "        integer*2 j(3)\n"
                             "      end map\n"
                             "      map\n"
                             "        real*8 d\n"
                             "      end map\n"
                             "    end union\n"
                             "    integer*2 last\n"
                             "  end structure\n"
                             "  record /pair/ v\n"
                             "  v.tag = 1\n"
                             "  v.d = 2.0\n"
                             "  v.last = 3\n"
                             "end\n");
    auto offset = [](const Entry& member) { return d1::read_location(member.find(kLocation)->block).at(0).operand; };
    auto members = [&](const Entry& parent) {
        std::vector<std::pair<std::string, std::uint32_t>> out;
        for (const Entry* e : d1::children(f.entries, parent)) out.emplace_back(e->name(), offset(*e));
        return out;
    };
    const Entry& main = find(f, 0x06, "_MAIN__");
    const Entry& pair = referenced(f, child(f, main, 0x0c, "v"), kUserDefType);
    EXPECT_EQ(pair.name(), "pair");
    using Members = std::vector<std::pair<std::string, std::uint32_t>>;
    EXPECT_EQ(members(pair), (Members{{"tag", 0}, {".0fake", 8}, {"last", 18}}));
    const Entry& u = referenced(f, child(f, pair, 0x0d, ".0fake"), kUserDefType);
    EXPECT_EQ(u.tag, 0x17);
    EXPECT_GT(u.offset, pair.offset);
    EXPECT_EQ(u.find(kByteSize)->value, 10u);
    EXPECT_EQ(members(u), (Members{{".1fake", 0}, {".2fake", 0}}));
    struct Case {
        std::string map;
        std::uint32_t size;
        Members components;
    };
    for (const Case& c : {Case{".1fake", 10, {{"i", 0}, {"j", 4}}}, Case{".2fake", 8, {{"d", 0}}}}) {
        const Entry& map = referenced(f, child(f, u, 0x0d, c.map), kUserDefType);
        EXPECT_EQ(map.tag, 0x13) << c.map;
        EXPECT_EQ(map.name(), c.map);
        EXPECT_EQ(map.find(kByteSize)->value, c.size) << c.map;
        EXPECT_EQ(members(map), c.components) << c.map;
    }
    EXPECT_EQ(referenced(f, child(f, referenced(f, child(f, u, 0x0d, ".1fake"), kUserDefType), 0x0d, "j"),
                         kUserDefType).tag, 0x01);
}

// A type whose component points to the type itself is described once, the
// component naming the type's own entry (it recursed without end).
TEST_F(DwarfEntries, ATypeThatPointsToItself) {
    d1::SideFile f = compile("t",
                             "program p\n"
                             "  type node\n"
                             "    integer :: val\n"
                             "    type(node), pointer :: next\n"
                             "  end type\n"
                             "  type(node), target :: a\n"
                             "  a%val = 1\n"
                             "  a%next => a\n"
                             "end\n");
    const Entry& main = find(f, 0x06, "_MAIN__");
    const Entry& type = referenced(f, child(f, main, 0x0c, "a"), kUserDefType);
    EXPECT_EQ(type.name(), "node");
    const Entry& next = child(f, type, 0x0d, "next");
    ASSERT_NE(next.find(kModUDType), nullptr);
    const std::vector<std::uint8_t>& block = next.find(kModUDType)->block;
    ASSERT_EQ(block.size(), 5u);  // pointer-to, then the type's reference
    const std::uint32_t ref = block[1] | block[2] << 8 | block[3] << 16 | static_cast<std::uint32_t>(block[4]) << 24;
    EXPECT_EQ(ref, static_cast<std::uint32_t>(type.offset));
}

// Two units' side files joined for an image: the second part's references
// move with it; a stale side file is left out with a warning.
// The whole side file of a program of many kinds of entity is one valid
// tree: each sibling chain stays inside its parent, every reference names an
// entry, and every line row lies in a procedure's code, which no other
// procedure's overlaps; at -O0 and at -O3 kept by -zdebug.
TEST_F(DwarfSideFile, EveryReferenceNamesAnEntryAndEveryRowAProcedure) {
    const std::string source =
        "module geo\n  type pt\n    integer :: id\n    real(8) :: x\n    character(len=5) :: tag\n  end type\n"
        "  real(8) :: radius = 2\n  type(pt) :: origin\ncontains\n  subroutine ash(v)\n    integer :: v(:)\n"
        "    v(1) = size(v)\n  end subroutine\nend module\n"
        "program main\n  use geo\n  integer :: k\n  integer, allocatable :: al(:)\n  real(8), pointer :: q\n"
        "  real(8), target :: tq\n  common /blk/ cx\n  type(pt) :: p\n  allocate(al(3))\n  q => tq\n"
        "  k = 1\n  call ash(al)\n  call host(k, 'abc')\n  print *, k, inner(2), cz(1.0), p%id\n"
        "contains\n  integer function inner(j)\n    integer :: j\n    inner = j + k\n  end function\nend program\n"
        "recursive subroutine host(n, s)\n  integer :: n\n  character(len=*) :: s\n  real :: w(n)\n"
        "  w = 1\n  call inner\ncontains\n  subroutine inner\n    w(n) = len(s)\n  end subroutine\nend\n"
        "complex function cz(a)\n  real :: a\n  cz = a\n  return\nentry cz2(a)\n  cz2 = a\nend\n";
    const auto source_lines = static_cast<std::uint32_t>(std::count(source.begin(), source.end(), '\n'));
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"-zdebug", "-O3"}}) {
        d1::SideFile f = compile("t", source, options);
        const std::size_t end = f.debug_size;
        // Sibling chains: each entry's children end before its sibling.
        std::vector<std::size_t> limits{end};
        for (const Entry& e : f.entries) {
            while (limits.size() > 1 && e.offset >= limits.back()) limits.pop_back();
            if (e.tag == 0) continue;
            std::uint32_t sibling = e.sibling();
            EXPECT_GT(sibling, e.offset) << e.name();
            EXPECT_LE(sibling, limits.back()) << e.name();
            EXPECT_TRUE(sibling == end || d1::entry_at(f.entries, sibling)) << e.name();
            if (e.offset + e.length < sibling) limits.push_back(sibling);
        }
        auto names_entry = [&](std::uint32_t offset, const Entry& from) {
            EXPECT_TRUE(d1::entry_at(f.entries, offset)) << from.name() << " " << offset;
        };
        for (const Entry& e : f.entries)
            for (const d1::Attribute& a : e.attributes) {
                if ((a.code & 0xf) == 2 && a.code != 0x0012) names_entry(a.value, e);
                if (a.code == kModUDType) {
                    ASSERT_GE(a.block.size(), 4u);
                    const std::size_t n = a.block.size();
                    names_entry(a.block[n - 4] | a.block[n - 3] << 8 | a.block[n - 2] << 16 |
                                    static_cast<std::uint32_t>(a.block[n - 1]) << 24,
                                e);
                }
                if (a.code == kSubscrData) {
                    d1::SubscriptData sd = d1::read_subscripts(a.block);
                    if (sd.element_attribute == kUserDefType) {
                        const Bytes& v = sd.element_value;
                        ASSERT_EQ(v.size(), 4u);
                        names_entry(v[0] | v[1] << 8 | v[2] << 16 | static_cast<std::uint32_t>(v[3]) << 24, e);
                    }
                }
            }
        // Procedures' code: low at the linker name, high at the code end.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> code;
        for (const Entry& e : f.entries)
            if (e.tag == 0x06 || e.tag == 0x14)
                code.emplace_back(symbol_value(e.name()),
                                  d1::relocation_table_entry(object_, f.identification, e.find(kHighPc)->value));
        std::sort(code.begin(), code.end());
        ASSERT_GE(code.size(), 6u);
        for (std::size_t i = 0; i < code.size(); ++i) {
            EXPECT_LT(code[i].first, code[i].second);
            if (i > 0) {
                EXPECT_LE(code[i - 1].second, code[i].first);
            }
        }
        ASSERT_FALSE(f.lines.empty());
        for (std::size_t i = 0; i + 1 < f.lines.size(); ++i) {
            const std::uint32_t at = f.lines[i].address;
            EXPECT_TRUE(std::any_of(code.begin(), code.end(), [at](const auto& c) { return c.first <= at && at < c.second; }))
                << "line " << f.lines[i].line << " at " << at;
            EXPECT_LE(f.lines[i].line, source_lines);
        }
    }
}

TEST_F(DwarfSideFile, DbgjoinJoinsWhatTheCompilerWrote) {
    d1::SideFile a = compile("a", kProgram);
    d1::SideFile b = compile("b", "subroutine t(x)\n  real :: x\n  x = 2 * x\nend\n");
    std::string image(64, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    image[60] = 64;
    image += std::string("PE\0\0", 4) + std::string(20, '\0');
    image[68] = 0x4c;
    image[69] = 0x01;
    image[72] = 0x21;
    write("app.exe", image);
    auto r = run_program(RZQ_DBGJOIN, {"/TLINK2", "a.obj", "b.obj", "-out:app.exe"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "");
    d1::JoinedFile j = d1::read_joined_file(d1::read_file((dir_ / "app.ydg").string()));
    EXPECT_EQ(j.marker, "Tessuro Z90/C DEBUG INFO");
    EXPECT_EQ(j.time_stamp, 0x21u);
    ASSERT_EQ(j.parts.size(), 2u);
    EXPECT_EQ(j.parts[0].identification, b.identification);
    EXPECT_EQ(j.parts[1].identification, a.identification);
    EXPECT_EQ(j.second_parts.size(), a.debug_size + b.debug_size);
    // Every reference lands on an entry of the joined section or its end.
    std::size_t references = 0;
    for (const Entry& e : j.entries)
        for (const d1::Attribute& at : e.attributes)
            if ((at.code & 0xf) == 2) {
                ++references;
                EXPECT_TRUE(d1::entry_at(j.entries, at.value) || at.value == j.second_parts.size())
                    << e.name() << " " << at.value;
            }
    EXPECT_GT(references, 20u);
    const Entry* second_cu = d1::entry_at(j.entries, b.debug_size);
    ASSERT_TRUE(second_cu);
    EXPECT_EQ(second_cu->name(), "a.f90");
    EXPECT_EQ(second_cu->sibling(), j.second_parts.size());

    // b's side file no longer matches its object.
    Bytes stale = d1::read_file((dir_ / "b.dgq").string());
    stale[24] ^= 1;
    write("b.dgq", std::string(stale.begin(), stale.end()));
    r = run_program(RZQ_DBGJOIN, {"/TLINK2", "a.obj", "b.obj", "-out:app.exe"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("file newest b.obj file. Can not debug b.obj file."), std::string::npos) << r.output;
    j = d1::read_joined_file(d1::read_file((dir_ / "app.ydg").string()));
    ASSERT_EQ(j.parts.size(), 1u);
    EXPECT_EQ(j.parts[0].identification, a.identification);
}

}  // namespace
