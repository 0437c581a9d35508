// The golden I/O blocks that the compiler's block builders must write and
// the run time's statement entries must read: per case the statement's
// lists as bytes (list 0 the chain of control block and items, the
// others its side blocks), the words filled in before the call (an
// operand's address, or its value) and what the run time does with it.
// Operand names: "@n" list n; "unit:N" the unit constant N; "const:N"
// an INTEGER(4) constant; "default_output_unit"; "format:10" the FORMAT
// code (I5); "copy:N" (INTEGER(4) 42), "copy:X" (REAL(4) 1.5), "A"
// (INTEGER(4) 1, 2, 3, 4), "K" (an INTEGER(8) IOSTAT= target), "I"
// (an INTEGER(4) IOSTAT= target), "T" (CHARACTER(25)), "V" (INTEGER(4) 5),
// "W" (an INTEGER(4) index array 1, 0), "IV" and "J2" (INTEGER(4) and
// INTEGER(2) associated variables of DEFINE FILE).
#ifndef RZV_TEST_IO_BLOCK_CASES_H
#define RZV_TEST_IO_BLOCK_CASES_H

#include <cstdint>
#include <vector>

namespace io_cases {

struct Fixup {
    std::uint32_t list;
    std::uint32_t offset;
    bool value;           // the operand's value, else its address
    const char *operand;
};

enum class Entry { none, isfm, ilst, iinf, iddf };

struct Case {
    const char *name;
    std::vector<std::vector<std::uint8_t>> lists;
    std::vector<Fixup> fixups;
    Entry entry;
    const char *output;    // standard output, or the text of "T"
    std::int32_t result;   // the entry's result
    std::int64_t iostat;   // the IOSTAT= target after the call (-1: none)
};

inline const std::vector<Case> &cases()
{
    static const std::vector<Case> table = {
        // WRITE (6,10) N: 11 entries and one scalar item, 44 bytes.
        {"write_formatted",
         {{0x09, 0x02, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           0, 0, 0, 0, 0, 0, 0, 0, 0x61, 3, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}},
         {{0, 8, false, "const:6"}, {0, 28, false, "format:10"}, {0, 40, false, "copy:N"}},
         Entry::isfm, "   42\n", 0, -1},
        // PRINT *, X.
        {"print_list",
         {{0x09, 0xa2, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           0, 0, 0, 0, 0, 0, 0, 0, 0x61, 9, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}},
         {{0, 8, false, "default_output_unit"}, {0, 40, false, "copy:X"}},
         Entry::ilst, " 1.50000000\n", 0, -1},
        // PRINT *, A with A(2,2): a whole array, 13 entries.
        {"print_whole_array",
         {{0x09, 0xa2, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           0, 0, 0, 0, 0, 0, 0, 0, 0x71, 0, 2, 1, 2, 0, 0, 0, 2, 0, 0, 0, 0, 3, 4, 0,
           4, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0}},
         {{0, 8, false, "default_output_unit"}, {0, 52, false, "A"}},
         Entry::ilst, " 1 2 3 4\n", 0, -1},
        // PRINT *, (A(J), J = 1, 3) iterated by the run time.
        {"print_implied_do",
         {{0x09, 0xa2, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           0, 0, 0, 0, 0, 0, 0, 0, 0x71, 0, 1, 1, 3, 0, 0, 0, 0, 3, 4, 0, 4, 0, 0, 0,
           0, 0, 0, 0, 4, 0, 0, 0}},
         {{0, 8, false, "default_output_unit"}, {0, 48, false, "A"}},
         Entry::ilst, " 1 2 3\n", 0, -1},
        // WRITE (6,10,IOSTAT=K) N with an INTEGER(8) K: a typed target.
        {"write_iostat_int8",
         {{0x09, 0x02, 0, 0, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           0, 0, 0, 0, 0, 0, 0, 0, 0x61, 3, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0},
          {0, 0, 0, 4, 0, 0, 0, 0}},
         {{0, 8, false, "const:6"}, {0, 12, false, "@1"}, {0, 28, false, "format:10"}, {0, 40, false, "copy:N"},
          {1, 4, false, "K"}},
         Entry::isfm, "   42\n", 0, 0},
        // The list-directed internal WRITE of a variable FORMAT value V
        // into its CHARACTER(25) temporary T.
        {"internal_write",
         {{0x09, 0x82, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           0, 0, 0, 0, 0, 0, 0, 0, 0x61, 3, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0},
          {0, 17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
         {{0, 8, false, "@1"}, {0, 40, false, "V"}, {1, 4, true, "const:25"}, {1, 8, false, "T"}},
         Entry::iinf, " 5                       ", 0, -1},
        // PRINT *, A(2, W) with A(2,2), indices from 0 and element 0 the
        // base: a subscripted group, a single subscript (1, stride 4) and
        // a vector subscript (multiplier 8, index array W, stride 4).
        {"print_subscripted",
         {{0x09, 0xa2, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           0, 0, 0, 0, 0, 0, 0, 0, 0x71, 0, 2, 1, 1, 0, 0, 0, 2, 0, 0, 0, 1, 3, 4, 0,
           4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {2, 3, 0, 0, 8, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0}},
         {{0, 8, false, "default_output_unit"}, {0, 52, false, "A"}, {0, 56, false, "@1"}, {0, 60, false, "@2"},
          {1, 4, true, "const:1"}, {1, 8, true, "const:4"}, {2, 16, false, "W"}},
         Entry::ilst, " 4 2\n", 0, -1},
        // WRITE (1) N: unformatted, 10 entries, items at +28.
        {"write_unformatted",
         {{0x09, 0x02, 0, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           0, 0, 0, 0, 0x61, 3, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}},
         {{0, 8, false, "const:1"}, {0, 36, false, "copy:N"}},
         Entry::none, nullptr, 0, -1},
        // A keyed WRITE (statement 170, KEY=N, IOSTAT=I): 17 entries,
        // items at +56; the run time has no keyed access and refuses it.
        {"write_keyed",
         {{0x09, 0x11, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           0, 0, 0, 0, 0, 0, 0, 0, 0x61, 3, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0},
          {0, 0, 0, 3, 0, 0, 0, 0}},
         {{0, 8, false, "const:6"}, {0, 12, false, "@1"}, {0, 24, false, "copy:N"}, {0, 28, false, "format:10"},
          {0, 64, false, "copy:N"}, {1, 4, false, "I"}},
         Entry::isfm, "", 0, 921},
        // DEFINE FILE 10(5, 1, U, IV), 11(3, 6, U, J2) on line 17: the
        // first unit's record length in four-byte words, the second's in
        // two-byte units with an INTEGER(2) variable; 24 bytes each, the
        // last marked. The output: unit, RECL in bytes, records, INTEGER(4)
        // variable.
        {"define_file",
         {{0x08, 0x20, 0, 0, 17, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
           0x68, 0xc0, 0, 0, 17, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0}},
         {{0, 8, false, "unit:10"}, {0, 20, false, "IV"}, {0, 32, false, "unit:11"}, {0, 44, false, "J2"}},
         Entry::iddf, "10 4 5 1\n11 12 3 0\n", 0, -1},
    };
    return table;
}

} // namespace io_cases

#endif
