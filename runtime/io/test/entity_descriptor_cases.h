// The golden namelist group descriptors and entity descriptors that the
// compiler's builder must write and the run time's namelist transfer must
// read: per case the declarations of a group G, the lists as bytes (list 0
// the group descriptor, then the entity descriptors in the order the group
// names them), the address words filled in before the call and the text a
// namelist WRITE of the group puts into an internal file (run-time option
// X clear, then set). Operands: "@n" list n; "name:X" the name record of
// X; any other name the variable's storage, whose values the cases give.
#ifndef RZV_TEST_ENTITY_DESCRIPTOR_CASES_H
#define RZV_TEST_ENTITY_DESCRIPTOR_CASES_H

#include <cstdint>
#include <vector>

namespace entity_cases {

struct Fixup {
    std::uint32_t list;
    std::uint32_t offset;
    const char *operand;
};

struct Case {
    const char *name;
    const char *declarations;
    std::vector<std::vector<std::uint8_t>> lists;
    std::vector<Fixup> fixups;
    const char *output;    // option X clear
    const char *output_x;  // option X set: records joined by "|"
};

inline const std::vector<Case> &cases()
{
    static const std::vector<Case> table = {
        // Two INTEGER(4) scalars I = 5 and J = -3: a group of 4 words and
        // entity descriptors of 8 words each.
        {"two_integers",
         "integer :: i, j\nnamelist /g/ i, j",
         {{0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {0, 3, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {0, 3, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
         {{0, 0, "name:G"}, {0, 8, "@1"}, {0, 12, "@2"}, {1, 8, "I"}, {1, 16, "name:I"}, {2, 8, "J"},
          {2, 16, "name:J"}},
         " &G I=5,J=-3 /",
         " &G| I=5,J=-3| &end"},
        // CHARACTER*10 A(2,3) of values "ab": 15 words, with the length
        // 10, 6 elements of 60 bytes and the triples (1,2,10) and (1,3,20).
        {"character_array",
         "character(len=10) :: a(2,3)\nnamelist /g/ a",
         {{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
          {2, 17, 4, 0, 10, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0,
           60, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 20, 0, 0, 0}},
         {{0, 0, "name:G"}, {0, 8, "@1"}, {1, 8, "A"}, {1, 16, "name:A"}},
         " &G A=ab        ab        ab        ab        ab        ab         /",
         " &G| A='ab        ','ab        ','ab        ','ab        ','ab        ','ab        '| &end"},
    };
    return table;
}

} // namespace entity_cases

#endif
