// I/O items through the built rzq_comp, seen in the FE3 dump.
#include <gtest/gtest.h>

#include <string>

#include "lower/ffe_dump_fixture.h"

namespace {

class IoItemsDump : public rzq::testing_support::FfeDumpFixture {};

// Under the run-time checks each item is a call of its own; an array of
// derived type in INQUIRE (IOLENGTH=) is an item of plain storage (type
// 0x11), as in an unformatted WRITE, not a walk of components the list
// does not hold.
TEST_F(IoItemsDump, IolengthOfADerivedArrayCountsItsStorage) {
    const std::string text = dump_program(
        "type t\ninteger :: i\nreal :: v(2)\nend type\ntype(t) :: a(4)\ninteger :: n\n"
        "a%i = 1\ninquire (iolength=n) a\nprint *, n\nwrite (10) a",
        "-He");
    EXPECT_EQ(count(text, "args:8\\(#0x1010071 #0x4 #0 #0x11 #0x4 #0xc  axd:\\S+:struct:\\( var:\\S+\\(\"A\""), 2) << text;
    EXPECT_EQ(count(text, "#0x12 #0x4 #0xc "), 0) << text;
}

}  // namespace
