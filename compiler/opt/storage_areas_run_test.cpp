// Storage areas through the built rzq_comp: the area dump with alias
// vectors (-zmpa=mx) of COMMON blocks and EQUIVALENCE classes.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

class StorageAreaRun : public rzq::testing_support::CompilerRunFixture {
protected:
    // The last area dump with aliases of the compile.
    std::string areas(const std::string& source) {
        write("t.f90", source);
        rzq::testing_support::CompilerOutcome r =
            run_compiler({"-O3", "-zmpa=mx", "-Free", "-nobjout", "t.f90", "t.obj"});
        EXPECT_EQ(r.status, 0) << r.output;
        const std::string title = "=== rzqjdzpg dump with alias ===\n";
        const std::size_t at = r.output.rfind(title);
        EXPECT_NE(at, std::string::npos) << r.output;
        if (at == std::string::npos) return "";
        const std::size_t end = r.output.find("===", at + title.size());
        return r.output.substr(at + title.size(), end == std::string::npos ? std::string::npos : end - at - title.size());
    }
    // The id of the element naming `name`, and its alias vector's words.
    static int id_of(const std::string& dump, const std::string& name) {
        const std::size_t at = dump.find("\"" + name + "\"");
        EXPECT_NE(at, std::string::npos) << name << "\n" << dump;
        if (at == std::string::npos) return -1;
        const std::size_t var = dump.rfind("VAR:", at);
        return std::stoi(dump.substr(var + 4));
    }
    static std::vector<std::uint32_t> alias_words(const std::string& dump, const std::string& name) {
        std::vector<std::uint32_t> words;
        const std::size_t at = dump.find("\"" + name + "\"");
        if (at == std::string::npos) return words;
        const std::size_t next = dump.find('\n', at) + 1;
        const std::string head = " >> alias_bvd:";
        if (dump.compare(next, head.size(), head) != 0) return words;
        std::istringstream in(dump.substr(next + head.size(), dump.find('\n', next) - next - head.size()));
        std::string w;
        while (in >> w) words.push_back(static_cast<std::uint32_t>(std::stoul(w, nullptr, 16)));
        return words;
    }
    // Whether `name`'s alias vector holds the id of `other`.
    static bool aliases(const std::string& dump, const std::string& name, const std::string& other) {
        const int id = id_of(dump, other);
        const std::vector<std::uint32_t> w = alias_words(dump, name);
        if (id < 0 || static_cast<std::size_t>(id / 32) >= w.size()) return false;
        return (w[static_cast<std::size_t>(id / 32)] & (0x80000000u >> (id % 32))) != 0;
    }
};

// REAL(8) members at 0 and 8 of one block do not alias; an INTEGER(4) pair
// EQUIVALENCEd onto the first aliases it (and it the pair).
TEST_F(StorageAreaRun, NeighboursAreApartAndAnEquivalencedPairAliasesItsMember) {
    const std::string dump = areas(
        "subroutine s(a)\nreal(8) a(2), d1, d2\ninteger(4) iw(2)\ncommon /pair/ d1, d2\nequivalence (d1, iw)\n"
        "iw(2) = 1\na(1) = d1\na(2) = d2\nend\n");
    EXPECT_NE(dump.find("ZPG: flags=10 COMMON \"pair\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("ZPE: offset=0 length=8"), std::string::npos) << dump;
    EXPECT_NE(dump.find("ZPE: offset=8 length=8"), std::string::npos) << dump;
    EXPECT_TRUE(aliases(dump, "d1", "iw")) << dump;
    EXPECT_TRUE(aliases(dump, "iw", "d1")) << dump;
    EXPECT_FALSE(aliases(dump, "d1", "d2")) << dump;
    EXPECT_FALSE(aliases(dump, "d2", "d1")) << dump;
    EXPECT_FALSE(aliases(dump, "d2", "iw")) << dump;
}

// An EQUIVALENCE class of local variables is an area of its unit (0x80).
TEST_F(StorageAreaRun, ALocalEquivalenceClassIsAnAreaOfItsUnit) {
    const std::string dump = areas(
        "subroutine s(k)\nreal x\ninteger ix, k\nequivalence (x, ix)\nx = 1.0\nk = ix\nend\n");
    EXPECT_NE(dump.find("ZPG: flags=80 EQUIVALENCE"), std::string::npos) << dump;
    EXPECT_TRUE(aliases(dump, "x", "ix")) << dump;
    EXPECT_TRUE(aliases(dump, "ix", "x")) << dump;
}

// A host's members and an internal procedure's members of one block alias
// where they overlap, both ways; members apart do not.
TEST_F(StorageAreaRun, AHostsAndAnInternalProceduresMembersOfOneBlockAlias) {
    const std::string dump = areas(
        "program p\ninteger hx, hz\ncommon /hc/ hx, hz\ncall s\nprint *, hx, hz\ncontains\nsubroutine s\n"
        "integer iy, iw\ncommon /hc/ iy, iw\nhx = 1\niy = 2\nhz = iy + hx\niw = 3\nend subroutine\nend\n");
    EXPECT_TRUE(aliases(dump, "iy", "hx")) << dump;
    EXPECT_TRUE(aliases(dump, "hx", "iy")) << dump;
    EXPECT_TRUE(aliases(dump, "iw", "hz")) << dump;
    EXPECT_FALSE(aliases(dump, "iy", "hz")) << dump;
    EXPECT_FALSE(aliases(dump, "hx", "iw")) << dump;
}

}  // namespace
