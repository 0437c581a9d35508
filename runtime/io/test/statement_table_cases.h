// The golden statement-number tables that the compiler must write for a
// procedure "_S_" and the traceback must read: per case the statements
// (line, file, code offset) and the procedure's end offset, the table's
// bytes as they stand in the object's .rdata (a relocated word holds its
// addend), and the relocations, each adding a symbol's address to the word
// at its offset.
#ifndef RZV_TEST_STATEMENT_TABLE_CASES_H
#define RZV_TEST_STATEMENT_TABLE_CASES_H

#include <cstdint>
#include <vector>

namespace statement_table_cases {

inline constexpr char procedure[] = "_S_";
inline constexpr char table_symbol[] = "_rzv_ssn__S_";

struct Statement {
    std::uint32_t line;
    const char *file;
    std::uint32_t offset;
};

struct Relocation {
    std::uint32_t offset;
    const char *symbol;
};

struct Case {
    const char *name;
    bool debug_information;
    std::vector<Statement> statements;
    std::uint32_t end;
    std::vector<std::uint8_t> bytes;
    std::vector<Relocation> relocations;
};

inline const std::vector<Case> &cases()
{
    static const std::vector<Case> table = {
        // One source file: no file indexes.
        {"one_file",
         false,
         {{7, "t.f90", 0}, {9, "t.f90", 0x800}},
         0x1000,
         {0, 0, 0, 0, /* kind */ 0, 0, 0, 0, /* length */ 24, 0, 0, 0,
          7, 0, 0, 0, 0, 0, 0, 0,
          9, 0, 0, 0, 0x00, 0x08, 0, 0,
          0, 0, 0, 0, 0x00, 0x10, 0, 0,
          /* flags */ 0, 0, 0, 0, /* files */ 1, 0, 0, 0, /* name at */ 48, 0, 0, 0,
          't', '.', 'f', '9', '0', 0},
         {{0, procedure}, {44, table_symbol}}},
        // A statement from an INCLUDE file between two of the source's:
        // a file index per entry; debug information in the flags.
        {"two_files",
         true,
         {{3, "a.f90", 0}, {12, "inc.h", 0x800}, {4, "a.f90", 0xc00}},
         0x1000,
         {0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, 0,
          3, 0, 0, 0, 0, 0, 0, 0,
          12, 0, 0, 0, 0x00, 0x08, 0, 0,
          4, 0, 0, 0, 0x00, 0x0c, 0, 0,
          0, 0, 0, 0, 0x00, 0x10, 0, 0,
          /* flags */ 1, 0, 0, 0, /* files */ 2, 0, 0, 0, /* names at */ 68, 0, 0, 0, 74, 0, 0, 0,
          /* indexes */ 0, 0, 1, 0, 0, 0, 0, 0,
          'a', '.', 'f', '9', '0', 0, 'i', 'n', 'c', '.', 'h', 0},
         {{0, procedure}, {52, table_symbol}, {56, table_symbol}}},
    };
    return table;
}

} // namespace statement_table_cases

#endif
