// ALLOCATE and the dynamic locals through the built rzq_comp, seen in the
// FE3 dump: one run-time call per statement or entry, however many
// objects it names.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

class StorageDump : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string dump(const std::string& source) {
        write("t.f90", source);
        rzq::testing_support::CompilerOutcome r = run_compiler({"-O0", "-Free", "-zdump=ffe", "t.f90"});
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }
    // The calls whose argument list opens with the routine code `code`
    // (its low byte) and the number of request variables each names.
    static std::vector<int> requests_of_calls(const std::string& text, int code) {
        static const std::regex call("callpe +none +nil lbd:\\S+ esd:\\S+args:\\d+\\(#0x([0-9a-f]+) ([^\\n]*)");
        static const std::regex request("var:\\$");
        std::vector<int> found;
        for (auto m = std::sregex_iterator(text.begin(), text.end(), call); m != std::sregex_iterator(); ++m) {
            if ((std::stoul((*m)[1], nullptr, 16) & 0xff) != static_cast<unsigned>(code)) continue;
            const std::string rest = (*m)[2];
            found.push_back(static_cast<int>(
                std::distance(std::sregex_iterator(rest.begin(), rest.end(), request), std::sregex_iterator())));
        }
        return found;
    }
};

constexpr int kAllocate = 72;      // rzv_xalc: the objects of one ALLOCATE
constexpr int kDynamicLocals = 73; // rzv_xadt: the dynamic locals of an entry

TEST_F(StorageDump, OneAllocationCallPerStatementAndOneForTheDynamicLocals) {
    const std::string text = dump(
        "subroutine s(n)\n"
        "integer :: n\n"
        "real, allocatable :: a(:), b(:)\n"
        "real :: w(n)\n"
        "character(len=n) :: c\n"
        "allocate(a(10), b(n))\n"
        "w = 1.0\n"
        "c = 'x'\n"
        "print *, size(a), size(b), w(1), c\n"
        "deallocate(a, b)\n"
        "end\n");
    // Both objects' descriptors in the one ALLOCATE call.
    EXPECT_EQ(requests_of_calls(text, kAllocate), (std::vector<int>{2})) << text;
    // W(N) and CHARACTER(LEN=N) are two requests of one call at entry.
    EXPECT_EQ(requests_of_calls(text, kDynamicLocals), (std::vector<int>{2})) << text;
}

}  // namespace
