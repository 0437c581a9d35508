// REAL(8) matrix products through the built rzq_comp, seen in the FE3
// dump: the BLAS-style kernel's call block for a scaled product of a
// section into a section, and the MATMUL entry when the scale is not
// admitted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lower/ffe_dump_fixture.h"

namespace {

class MatmulKernelDump : public rzq::testing_support::FfeDumpFixture {
protected:
    std::string dump(const std::vector<std::string>& options) {
        write("t.f90",
              "program p\nreal(8) a(2, 5), b(3, 4), c(2, 6), x\nx = 3\na = 1\nb = 2\n"
              "c(:, 2:5) = x * matmul(a(:, 2:4), b)\nprint *, c\nend\n");
        std::vector<std::string> words = options;
        for (const char* w : {"-Free", "-zdump=ffe", "t.f90"}) words.emplace_back(w);
        rzq::testing_support::CompilerOutcome r = run_compiler(words);
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }
};

// One call with a block of 12: the target's first element C(1,2) (byte 16)
// with extents 2 and 4, A(1,2) (byte 16) with extents 2 and 3, the whole B,
// no added array, 'N' 'N', alpha the variable X, beta 0, and the arrays'
// first extents 2, 2 and 3 as leading dimensions.
TEST_F(MatmulKernelDump, ScaledSectionProductIsOneKernelCall) {
    const std::string text = dump({"-O3", "-Keval"});
    const std::string descriptor = "esd:\\S+args:10\\( ";
    const std::string cell = " cnt:\\S+:i4:0x";
    const std::string header = "\\)\\)#0xa #0x2 #0x1 #0 #0 ";  // the data's end; REAL(8), rank 2, an array
    const std::string call = "callpe +none +nil lbd:\\S+ esd:\\S+args:12\\( " + descriptor +
                             "axd:\\S+:r8:\\( var:\\S+\\(\"C\"[^)]*\\)/0 1\\)\\+16 [^)]*" + header + cell +
                             "8" + cell + "2" + cell + "10" + cell + "4\\) " + descriptor +
                             "axd:\\S+:r8:\\( var:\\S+\\(\"A\"[^)]*\\)/0 1\\)\\+16 [^)]*" + header + cell +
                             "8" + cell + "2" + cell + "10" + cell + "3\\) " + descriptor +
                             "var:\\S+\\(\"B\"[^)]*\\)/0 1\\)#0xa #0x2 #0x1 #0 #0 [^)]*\\)#0 +cnt:\\S+:char:#4e "
                             "cnt:\\S+:char:#4e var:\\S+\\(\"X\"[^)]*\\)/0 1\\) cnt:\\S+:r8:0x0 0x0" +
                             cell + "2" + cell + "2" + cell + "3#0 \\)";
    EXPECT_EQ(count(text, call), 1) << text;
    EXPECT_EQ(count(text, "call\\s+_g_mt22blasd"), 1) << text;
    EXPECT_EQ(count(text, "_g_matmld"), 0) << text;
    EXPECT_EQ(count(text, "rzq8220i"), 1) << text;
}

// Without -Keval the scale stays outside the product: the MATMUL entry.
TEST_F(MatmulKernelDump, ScaleWithoutEvalCallsTheMatmulEntry) {
    const std::string text = dump({"-O3"});
    EXPECT_EQ(count(text, "_g_mt22blasd"), 0) << text;
    EXPECT_GE(count(text, "call\\s+_g_matmld"), 1) << text;
    EXPECT_EQ(count(text, "rzq8220i"), 0) << text;
}

}  // namespace
