// Tests that compile a small main program with -zdump=ffe and read FE3's
// dump: counts of a pattern and the offsets of stores into a variable.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace rzq::testing_support {

class FfeDumpFixture : public CompilerRunFixture {
protected:
    // The dump of "program p / <body> / print *, 1 / end" compiled with option.
    std::string dump_program(const std::string& body, const std::string& option = "-O0") {
        write("t.f90", "program p\n" + body + "\nprint *, 1\nend\n");
        CompilerOutcome r = run_compiler({option, "-Free", "-zdump=ffe", "t.f90"});
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }
    static int count(const std::string& text, const std::string& pattern) {
        const std::regex re(pattern);
        return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
    }
    // The byte offsets of the scalar stores into the named variable.
    static std::vector<int> store_offsets(const std::string& text, const std::string& name) {
        const std::regex store("\\bstore +\\w+ +axd:\\S+\\( var:\\S+\\(\"" + name + "\"[^)]*\\)/0 1\\)\\+(\\d+)");
        std::vector<int> out;
        for (auto m = std::sregex_iterator(text.begin(), text.end(), store); m != std::sregex_iterator(); ++m)
            out.push_back(std::stoi((*m)[1]));
        return out;
    }
};

}  // namespace rzq::testing_support
