// Execution counts of -Kcover units: tables registered once, counts per
// block, the report written at the end (and a report that cannot be
// written said so).
#include "folder.h"
#include "runtime.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
RZV_CDECL void _ncov_entrance(const std::int32_t *table);
RZV_CDECL void _ncov_block(const std::int32_t *table, const std::int32_t *element);
}

namespace {

std::int32_t address(const char *text) { return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(text)); }

// The report is a text file: its lines end in carriage return and line
// feed. Runs two units' blocks in a child whose program is "<folder>/prog.exe".
ChildResult run_counts(const Folder &f)
{
    return run_child([&f] {
        if (chdir(f.path.c_str()) != 0)
            std::_Exit(3);
        static char program[] = "somewhere/prog.exe";
        static char *argv[] = {program, nullptr};
        rzv_lca.start_record.argc = 1;
        rzv_lca.start_record.argv = argv;
        static const char file[] = "a.f90", unit[] = "_MAIN__", other[] = "_SUB_";
        static std::int32_t main_table[] = {0x040002, address(unit), address(file), 3, address(file), 5, address(file), 0};
        static std::int32_t sub_table[] = {0x040002, address(other), address(file), 9, address(file), 0};
        _ncov_entrance(main_table);
        _ncov_entrance(main_table);
        for (int k = 0; k < 3; ++k)
            _ncov_block(main_table, &main_table[3]);
        _ncov_block(main_table, &main_table[5]);
        _ncov_block(main_table, &main_table[7]);  // past the last block: not counted
        _ncov_block(sub_table, &sub_table[3]);    // not registered yet: not counted
        _ncov_entrance(sub_table);
        _ncov_block(sub_table, &sub_table[3]);
        rzv::write_coverage_report();
        rzv::write_coverage_report();  // once only
        std::_Exit(0);
    });
}

TEST(Coverage, CountsEveryBlockOfEveryRegisteredUnit)
{
    Folder f;
    ChildResult r = run_counts(f);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::ifstream in(f.at("prog.cov"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "a.f90:3: 3 _MAIN__\r\na.f90:5: 1 _MAIN__\r\na.f90:9: 1 _SUB_\r\n");
}

TEST(Coverage, AReportThatCannotBeWrittenIsSaid)
{
    Folder f;
    ASSERT_EQ(mkdir(f.at("prog.cov").c_str(), 0755), 0);
    ChildResult r = run_counts(f);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "coverage counts not written to prog.cov\n");
}

} // namespace
