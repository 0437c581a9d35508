// The golden check requests and entity check descriptors that the
// compiler's check lowering must write and rzv_debg must read: per case
// the source of a program unit (the reference on its line 4), the lists as
// bytes (list 0 the request, list 1 the descriptor), the address words
// filled in before the call, the words compiled code stores from values
// (the bytes hold the values the case runs with), and the message the
// check reports (empty: none). Operands: "@n" list n; "name:X" the name
// record of X; any other name the variable whose value is stored.
#ifndef RZV_TEST_CHECK_REQUEST_CASES_H
#define RZV_TEST_CHECK_REQUEST_CASES_H

#include <cstdint>
#include <vector>

#include "entity_descriptor_cases.h"

namespace check_cases {

// An address word filled in before the call, as the descriptor cases have it.
using entity_cases::Fixup;

struct Case {
    const char *name;
    const char *source;
    std::vector<std::vector<std::uint8_t>> lists;
    std::vector<Fixup> fixups;
    std::vector<Fixup> values;
    const char *message;
};

inline const std::vector<Case> &cases()
{
    static const std::vector<Case> table = {
        // REAL A(3), the element A(I) with I = 4: kind 5, form 3; the
        // descriptor of rank 1, type REAL(4), flags A array, length 4, no
        // address (the check reads the bounds only), the size word 12, the
        // triple (1, 3, 4) and the subscript.
        {"element",
         "subroutine s\ninteger :: i\nreal :: a(3)\nprint *, a(i)\nend\n",
         {{5, 3, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0},
          {1, 9, 4, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           12, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0}},
         {{0, 8, "@1"}, {1, 16, "name:A"}},
         {{1, 48, "I"}},
         "rzv0320i-w line 4 The subscript or substring A is out of the specified range (reference value: 4, "
         "specification value: 1:3).\n"},
        // CHARACTER*3 C, the substring C(2:I) with I = 5: kind 5, form 4;
        // the scalar's descriptor holds the start and end at 32.
        {"substring",
         "subroutine s\ninteger :: i\ncharacter(len=3) :: c\nprint *, c(2:i)\nend\n",
         {{5, 4, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0},
          {0, 17, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           2, 0, 0, 0, 5, 0, 0, 0}},
         {{0, 8, "@1"}, {1, 16, "name:C"}},
         {{1, 36, "I"}},
         "rzv0320i-w line 4 The subscript or substring C is out of the specified range (reference value: 2:5, "
         "specification value: *3).\n"},
    };
    return table;
}

} // namespace check_cases

#endif
