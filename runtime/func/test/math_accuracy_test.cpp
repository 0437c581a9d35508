// Accuracy of the math library against references from the host's
// libquadmath (math_accuracy_cases.inc): each family at REAL(4), REAL(8)
// and REAL(16), and the COMPLEX(16) functions, within the library's
// bounds in units in the last place of the result kind.
#include "math_accuracy_entries.h"
#include "monitor_stub.h"

namespace {

using namespace math_accuracy;

const AccuracyCase kCases[] = {
#include "math_accuracy_cases.inc"
};

// Every case of the kind within the bound; a family the table does not
// know fails the test, so the fixture and the test stay in step.
void check_kind(int kind, double bound)
{
    int checked = 0;
    for (const AccuracyCase &c : kCases) {
        if (c.kind != kind)
            continue;
        Q got = 0;
        ASSERT_TRUE(evaluate(c, got)) << c.family << " has no entry of kind " << kind;
        Q want = q_of(c.re);
        double e = ulps(got, want, kind);
        EXPECT_LE(e, bound) << c.family << " kind " << kind << " x=" << static_cast<double>(q_of(c.x))
                            << " got " << static_cast<double>(got) << " want " << static_cast<double>(want);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

using math_accuracy_real4 = MonitorFixture;
using math_accuracy_real8 = MonitorFixture;
using math_accuracy_real16 = MonitorFixture;
using math_accuracy_complex16 = MonitorFixture;

TEST_F(math_accuracy_real4, WithinOneUlp) { check_kind(4, 1.0); }
TEST_F(math_accuracy_real8, WithinTwoUlps) { check_kind(8, 2.0); }
TEST_F(math_accuracy_real16, WithinTwoUlps) { check_kind(16, 2.0); }

TEST_F(math_accuracy_complex16, PartsWithinTwoUlps)
{
    int checked = 0;
    for (const AccuracyCase &c : kCases) {
        if (c.kind != 32)
            continue;
        auto f = complex_families().find(c.family);
        ASSERT_NE(f, complex_families().end()) << c.family;
        Q z[2] = {q_of(c.x), q_of(c.y)}, r[2];
        f->second(r, z);
        EXPECT_LE(ulps(r[0], q_of(c.re), 16), 2.0) << c.family << " real part";
        EXPECT_LE(ulps(r[1], q_of(c.im), 16), 2.0) << c.family << " imaginary part";
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

} // namespace
