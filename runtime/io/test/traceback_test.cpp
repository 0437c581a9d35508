// The traceback of errtra_: the chain of active routines named from the
// image's own symbols, each case in a child process.
#include "child.h"
#include "runtime.h"
#include "statement_table_cases.h"

#include <cstring>
#include <gtest/gtest.h>
#include <regex>
#include <string>

extern "C" {
RZV_CDECL void errtra_();

// A chain of routines with frames, ending at the name a main program has.
__attribute__((noinline, optimize("no-omit-frame-pointer"))) void tb_inner()
{
    errtra_();
    __asm__ volatile("");
}

__attribute__((noinline, optimize("no-omit-frame-pointer"))) void MAIN__()
{
    tb_inner();
    __asm__ volatile("");
}

// Statement-number tables of the two routines, left empty (and so passed
// over) until a test fills them: for tb_inner kind 0 {7, 0} {0, 4096}, for
// MAIN__ kind 1 {3, 2, 0} {0, 0, 4096}.
std::uint32_t rzv_ssn_tb_inner[7];
std::uint32_t rzv_ssn_MAIN__[9];
// Room for a golden table of the compiler's, filled by a test.
std::uint32_t rzv_ssn_golden[32];

__attribute__((noinline, optimize("no-omit-frame-pointer"))) void tb_recursive(int n)
{
    if (n > 0)
        tb_recursive(n - 1);
    else
        errtra_();
    __asm__ volatile("");
}
}

namespace {

int count_of(const std::string &text, const std::string &what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(IoCoreTraceback, NamesTheChainOfRoutines)
{
    ChildResult r = run_child([] {
        rzv::ensure_started();
        MAIN__();
    });
    const std::regex lines(" error occurs at _tb_inner +loc [0-9a-f]{8} offset [0-9a-f]{8}\n"
                           " _tb_inner +at loc [0-9a-f]{8} called from loc [0-9a-f]{8} in _MAIN__ +\n"
                           " _MAIN__ +at loc [0-9a-f]{8} called from o\\.s\\.\n");
    EXPECT_TRUE(std::regex_match(r.raw_err, lines)) << r.raw_err;
}

TEST(IoCoreTraceback, StopsAfterFortyCallers)
{
    ChildResult r = run_child([] {
        rzv::ensure_started();
        tb_recursive(42);
    });
    // Forty caller lines, each starting with the callee.
    EXPECT_EQ(count_of(r.raw_err, "\n _tb_recursive "), 40) << r.raw_err;
    EXPECT_NE(r.raw_err.find("  trace back terminated due to too much nesting over 40\n"), std::string::npos) << r.raw_err;
    EXPECT_EQ(r.raw_err.find("o.s."), std::string::npos) << r.raw_err;
}

TEST(IoCoreTraceback, LinesFromTheStatementNumberTables)
{
    ChildResult r = run_child([] {
        rzv::ensure_started();
        const std::uint32_t inner[] = {static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&tb_inner)), 0, 16, 7,
                                       0, 0, 4096};
        const std::uint32_t main[] = {static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&MAIN__)), 1, 24, 3, 2,
                                      0, 0, 0, 4096};
        std::memcpy(rzv_ssn_tb_inner, inner, sizeof inner);
        std::memcpy(rzv_ssn_MAIN__, main, sizeof main);
        MAIN__();
    });
    const std::regex lines(" error occurs at _tb_inner +line 7 loc [0-9a-f]{8} offset [0-9a-f]{8}\n"
                           " _tb_inner +at loc [0-9a-f]{8} called from loc [0-9a-f]{8} in _MAIN__ +line 3-2\n"
                           " _MAIN__ +at loc [0-9a-f]{8} called from o\\.s\\.\n");
    EXPECT_TRUE(std::regex_match(r.raw_err, lines)) << r.raw_err;
}

// The tables the compiler writes (the shared golden cases), relocated as
// the linker does, give the line of the routine's first statement.
TEST(IoCoreTraceback, LinesFromTheCompilersGoldenTables)
{
    for (const auto &c : statement_table_cases::cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_LE(c.bytes.size(), sizeof rzv_ssn_golden);
        ChildResult r = run_child([&c] {
            rzv::ensure_started();
            auto *table = reinterpret_cast<std::uint8_t *>(rzv_ssn_golden);
            std::memcpy(table, c.bytes.data(), c.bytes.size());
            for (const auto &fix : c.relocations) {
                std::uint32_t word;
                std::memcpy(&word, table + fix.offset, 4);
                bool own = std::strcmp(fix.symbol, statement_table_cases::table_symbol) == 0;
                word += static_cast<std::uint32_t>(own ? reinterpret_cast<std::uintptr_t>(table)
                                                       : reinterpret_cast<std::uintptr_t>(&tb_inner));
                std::memcpy(table + fix.offset, &word, 4);
            }
            MAIN__();
        });
        const std::regex first(" error occurs at _tb_inner +line " + std::to_string(c.statements[0].line) +
                               " loc [0-9a-f]{8} offset [0-9a-f]{8}\n[^]*");
        EXPECT_TRUE(std::regex_match(r.raw_err, first)) << r.raw_err;
    }
}

} // namespace
