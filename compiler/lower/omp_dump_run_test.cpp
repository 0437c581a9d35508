// OpenMP directives through the built rzq_comp, seen in the FE3 dump: one
// FENCE per directive, the IF clause's evaluation before it, the ATOMIC
// update's lock, and the directive records dumped by field name.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "driver/base/compiler_run_fixture.h"

namespace {

class OmpDump : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string dump(const std::string& source) {
        write("t.f90", source);
        rzq::testing_support::CompilerOutcome r = run_compiler({"-O0", "-Free", "-Nopenmp", "-zdump=ffe", "t.f90"});
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }
    static int count(const std::string& text, const std::string& pattern) {
        const std::regex re(pattern);
        return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
    }
    // The dump lines of the unit's code, from its "Function:" line to the next.
    static std::string code_of(const std::string& text, const std::string& unit) {
        std::smatch m;
        if (!std::regex_search(text, m, std::regex("; Function: pud:\\S*\\(\"" + unit))) return {};
        const auto at = static_cast<std::size_t>(m.position(0));
        const auto end = text.find("; Function:", at + 1);
        return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }
};

TEST_F(OmpDump, OneFencePerDirectiveAndTheParallelRecordByName) {
    const std::string text = dump(
        "program p\n"
        "integer :: i, n, s\n"
        "n = 10\n"
        "s = 0\n"
        "!$omp parallel\n"
        "!$omp do reduction(+:s)\n"
        "do i = 1, n\n"
        "s = s + i\n"
        "end do\n"
        "!$omp end do\n"
        "!$omp barrier\n"
        "!$omp critical\n"
        "n = n + 1\n"
        "!$omp end critical\n"
        "!$omp end parallel\n"
        "print *, s\n"
        "end\n");
    const std::string host = code_of(text, "P\"");
    const std::string region = code_of(text, "_PRL_");
    ASSERT_FALSE(host.empty()) << text;
    ASSERT_FALSE(region.empty()) << text;
    // PARALLEL and END PARALLEL in the host; DO, END DO, BARRIER, CRITICAL
    // and END CRITICAL in the region.
    EXPECT_EQ(count(host, "fence +none +nil nil omp:"), 2) << host;
    EXPECT_EQ(count(region, "fence +none +nil nil omp:"), 5) << region;
    EXPECT_EQ(count(text, "OMP_omp_kind=parallel \\(1\\)"), 1) << text;
    EXPECT_EQ(count(text, "OMP_omp_kind=endparallel \\(2\\)"), 1) << text;
    EXPECT_EQ(count(text, "OMP_omp_kind=do \\(4\\)"), 1) << text;
    EXPECT_EQ(count(text, "<<OMR>>"), 1) << text;
}

TEST_F(OmpDump, AComputedIfIsEvaluatedBeforeTheFenceAPlainOneIsNot) {
    const std::string text = dump(
        "program p\n"
        "integer :: n\n"
        "logical :: flag\n"
        "n = 200\n"
        "flag = .true.\n"
        "!$omp parallel if(n > 100)\n"
        "print *, 1\n"
        "!$omp end parallel\n"
        "!$omp parallel if(flag)\n"
        "print *, 2\n"
        "!$omp end parallel\n"
        "end\n");
    const std::string host = code_of(text, "P\"");
    // The comparison's LOGICAL temporary is stored in the block before the
    // first FENCE; the second FENCE follows the first region's call with no
    // comparison between.
    const auto first = host.find("fence");
    const auto second = host.find("fence", host.find("fence", first + 1) + 1);
    ASSERT_NE(first, std::string::npos) << host;
    ASSERT_NE(second, std::string::npos) << host;
    const std::string before_first = host.substr(0, first);
    EXPECT_NE(before_first.find("gt "), std::string::npos) << host;
    EXPECT_NE(before_first.find("move      l4  var:"), std::string::npos) << host;
    const auto end_first = host.find("fence", first + 1);
    const std::string between = host.substr(end_first, second - end_first);
    EXPECT_EQ(between.find("gt "), std::string::npos) << host;
}

TEST_F(OmpDump, AnAtomicUpdateIsACriticalSectionOfItsTypesLock) {
    const std::string text = dump(
        "program p\n"
        "integer :: i, k\n"
        "k = 0\n"
        "!$omp parallel do\n"
        "do i = 1, 10\n"
        "!$omp atomic\n"
        "k = k + 1\n"
        "end do\n"
        "print *, k\n"
        "end\n");
    // The lock is taken and given back around the update.
    EXPECT_EQ(count(text, "EXTRN\t_rzv_pcrg"), 1) << text;
    EXPECT_EQ(count(text, "EXTRN\t_rzv_pcrf"), 1) << text;
}

}  // namespace
