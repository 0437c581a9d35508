// Loop unrolling through the built rzq_comp: the copies of the body, the
// loop branch left, the partial sums and the messages, read from the MPA
// dump and the "!opt-msg" lines of -zmpa=mu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"
#include "opt/mpa/dump_reading.h"

namespace {

class UnrollRun : public rzq::testing_support::CompilerRunFixture {
protected:
    struct Result {
        std::string output, gens;
    };
    Result compile(const std::string& source, std::vector<std::string> options = {}) {
        write("t.f90", source);
        for (const char* o : {"-O3", "-zmpa=mu", "-zmpa=x800", "-zdump=mpa", "-Free", "t.f90"}) options.push_back(o);
        rzq::testing_support::CompilerOutcome r = run_compiler(options);
        EXPECT_EQ(r.status, 0) << r.output;
        const std::size_t at = r.output.find("phase MPA");
        EXPECT_NE(at, std::string::npos) << r.output;
        return {r.output, at == std::string::npos ? "" : rzq::testing_support::gen_lines(r.output, at)};
    }
    static int count(const std::string& text, const char* pattern) {
        return rzq::testing_support::count_matches(text, pattern);
    }
};

std::string loop(const char* bounds, const char* body = "a(i) = a(i) + 1.0") {
    return std::string("subroutine s(a, n)\nreal a(200)\ninteger i, n\ndo i = ") + bounds + "\n" + body +
           "\nend do\nend\n";
}

const char* kStoreA = "store +r4 +exd:[^\n]*\\(\"A\"";
const char* kLoopBranch = "\\b(bct|blt|ble|bgt|bge)\\b";

TEST_F(UnrollRun, ConstantTripCountsGiveCopiesOfTheBody) {
    const struct Case {
        const char* bounds;
        int stores, branches;
        const char* message;
        const char* counter;  // the unrolled loop's count of rounds
        const char* rest = nullptr;  // the remainder loop's count
    } cases[] = {
        // Every iteration a copy: no loop is left.
        {"1, 4", 4, 0, "unrolled 4 times \\(1\\)", nullptr},
        {"10, 1, -3", 4, 0, "unrolled 4 times \\(1\\)", nullptr},
        // Two rounds of four copies, then a loop of one copy for the three
        // remaining iterations.
        {"1, 11", 5, 2, "unrolled 4 times \\(5\\)", "move +i4 +var:[^\n]* cnt:\\S+:i4:0x2\n",
         "move +i4 +var:[^\n]* cnt:\\S+:i4:0x3\n"},
        // Twenty-five rounds of four.
        {"1, 100", 4, 1, "unrolled 4 times \\(2\\)", "move +i4 +var:[^\n]* cnt:\\S+:i4:0x19\n"},
        // A count known at run time: the odd iteration, then rounds of two
        // copies (the rounds are the count halved as an unsigned value, by
        // a logical shift, twice the half taken from the count for the odd
        // iteration, tested against zero).
        // (The zero-trip test before the loop is a branch too.)
        {"1, n", 3, 2, "unrolled 2 times \\(4\\)", "add +i4 +\\S+ (\\S+) \\1\n"},
    };
    for (const Case& c : cases) {
        const Result r = compile(loop(c.bounds));
        EXPECT_EQ(count(r.gens, kStoreA), c.stores) << c.bounds << "\n" << r.gens;
        EXPECT_EQ(count(r.gens, kLoopBranch), c.branches) << c.bounds << "\n" << r.gens;
        EXPECT_EQ(count(r.output, c.message), 1) << c.bounds << "\n" << r.output;
        if (c.counter) {
            EXPECT_EQ(count(r.gens, c.counter), 1) << c.bounds << "\n" << r.gens;
        }
        if (c.rest) {
            EXPECT_EQ(count(r.gens, c.rest), 1) << c.bounds << "\n" << r.gens;
        }
    }
}

TEST_F(UnrollRun, LoopsThatAreNotOneCountedPathStayAsWritten) {
    const struct Case {
        const char* bounds;
        const char* body;
    } cases[] = {
        {"1, 10", "a(i) = a(i) + 1.0\ncall ext(i)"},          // a call
        {"1, 10", "a(i) = a(i) + 1.0\nif (a(i) > 5.0) exit"},  // an exit
        {"1, 10", "if (a(i) > 5.0) a(i) = 0.0"},               // a branch in the body
    };
    for (const Case& c : cases) {
        const Result r = compile(loop(c.bounds, c.body));
        EXPECT_EQ(count(r.gens, kStoreA), 1) << c.body << "\n" << r.gens;
        EXPECT_GE(count(r.gens, kLoopBranch), 1) << c.body << "\n" << r.gens;
        EXPECT_EQ(count(r.output, "mpa: unrolled"), 0) << c.body << "\n" << r.output;
        EXPECT_EQ(count(r.output, "mpa: not unrolled"), 1) << c.body << "\n" << r.output;
    }
}

TEST_F(UnrollRun, ASumIsSplitIntoPartialSumsOfTheCopies) {
    const char* source =
        "subroutine s(x, r, k, m)\nTYPE x(12), r, v\ninteger i, k(12), m, j\nv = 0\nj = 0\ndo i = 1, 12\n"
        "v = v + x(i)\nj = j - k(i)\nend do\nr = v\nm = j\nend\n";
    const struct Case {
        const char* type;
        std::vector<std::string> options;
        int real_partials;
        bool message;
    } cases[] = {
        {"real(8)", {"-Keval", "-Ee"}, 3, true},
        // Without EVAL a floating sum keeps its order; an INTEGER one is split still.
        {"real(8)", {"-Ee"}, 0, false},
        {"real", {"-Keval", "-Ee"}, 3, true},
    };
    for (const Case& c : cases) {
        std::string text = source;
        text.replace(text.find("TYPE"), 4, c.type);
        const Result r = compile(text, c.options);
        const char* real = c.type[4] == '(' ? "r8" : "r4";
        const std::string zero = std::string("move +") + real + " +prg:[^\n]* cnt:";
        EXPECT_EQ(count(r.gens, zero.c_str()), c.real_partials) << c.type << "\n" << r.gens;
        EXPECT_EQ(count(r.gens, "move +i4 +prg:[^\n]* cnt:\\S+:i4:0x0\n"), 3) << c.type << "\n" << r.gens;
        // The partial results are added into the variables after the loop
        // (or into temporaries, when only the block after it reads the sum).
        const std::string sum = std::string("add +") + real + " +(var:\\S+\\(\"V\"|std:)[^\n]* prg:";
        EXPECT_EQ(count(r.gens, sum.c_str()), c.real_partials ? 2 : 0) << c.type << "\n" << r.gens;
        EXPECT_EQ(count(r.gens, "add +i4 +(var:\\S+\\(\"J\"|std:)[^\n]* prg:"), 2) << c.type << "\n" << r.gens;
        EXPECT_EQ(r.output.find("rzq8208i") != std::string::npos, c.message) << c.type << "\n" << r.output;
    }
}

// An optimization-control line before a loop (under -Kocl) sets its count
// or keeps it rolled, whatever the unit's option says.
TEST_F(UnrollRun, ControlLinesSetTheCountOfTheirLoop) {
    const struct Case {
        const char* line;
        std::vector<std::string> options;
        int stores;
        const char* message;
    } cases[] = {
        {"", {"-Kocl"}, 4, "unrolled 4 times \\(2\\)"},
        {"!ocl unroll(2)", {"-Kocl"}, 2, "unrolled 2 times \\(2\\)"},
        {"!ocl unroll(5)", {"-Kocl"}, 5, "unrolled 5 times \\(2\\)"},
        {"!ocl unroll(1)", {"-Kocl"}, 1, "not unrolled in"},
        {"!ocl nounroll", {"-Kocl"}, 1, "not unrolled in"},
        {"!ocl unroll(2)", {"-Kocl", "-Knounroll"}, 2, "unrolled 2 times \\(2\\)"},
        {"!ocl nounroll", {"-Kocl", "-Knounroll"}, 1, nullptr},
        {"", {"-Kocl", "-Knounroll"}, 1, nullptr},
    };
    for (const Case& c : cases) {
        const std::string source = std::string("subroutine s(a)\nreal a(200)\ninteger i\n") + c.line +
                                   "\ndo i = 1, 100\na(i) = a(i) + 1.0\nend do\nend\n";
        // -O3 comes first: it would turn unrolling on again.
        write("t.f90", source);
        std::vector<std::string> options{"-O3", "-zmpa=mu", "-zdump=mpa", "-Free", "t.f90"};
        options.insert(options.begin() + 1, c.options.begin(), c.options.end());
        const rzq::testing_support::CompilerOutcome o = run_compiler(options);
        ASSERT_EQ(o.status, 0) << o.output;
        const Result r{o.output, rzq::testing_support::gen_lines(o.output, o.output.find("phase MPA"))};
        EXPECT_EQ(count(r.gens, kStoreA), c.stores) << c.line << "\n" << r.gens;
        if (c.message) {
            EXPECT_EQ(count(r.output, c.message), 1) << c.line << "\n" << r.output;
        } else {
            EXPECT_EQ(count(r.output, "mpa: (not )?unrolled"), 0) << c.line << "\n" << r.output;
        }
    }
}

}  // namespace
