// Loop peeling, rerolling and reverse rotation through the built rzq_comp,
// read from the IL dump after the first peephole stage (-zmpa=Z4), which
// follows all three, and from their "!opt-msg" and rerolling lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/base/compiler_run_fixture.h"
#include "opt/mpa/dump_reading.h"

namespace {

class LoopReshapeRun : public rzq::testing_support::CompilerRunFixture {
protected:
    struct Result {
        std::string output, gens;
    };
    // `words` are MPA option words, given with the dump's.
    Result compile(const std::string& source, const std::string& words, std::vector<std::string> options = {}) {
        write("t.f90", source);
        const std::string mpa = "-zmpa=Z4" + words;
        for (const std::string& o : {std::string("-O3"), std::string("-Kloop"), std::string("-Knounroll"), mpa,
                                     std::string("-Free"), std::string("t.f90")})
            options.push_back(o);
        rzq::testing_support::CompilerOutcome r = run_compiler(options);
        EXPECT_EQ(r.status, 0) << r.output;
        return {r.output, rzq::testing_support::dump_gen_lines(r.output, "First Peephole")};
    }
    static int count(const std::string& text, const char* pattern) {
        return rzq::testing_support::count_matches(text, pattern);
    }
};

const char* const kStoreA = "store +r4 +axd:[^\n]*\\(\"A\"";
const char* const kLoadAX = "load +\\S+ +std:\\S+ axd:[^\n]*\\(\"[AX]\"";

std::string unit(const char* declarations, const std::string& loops) {
    return std::string("program p\n") + declarations + "\ninteger i, j, k, n\n" + loops + "\nend\n";
}

TEST_F(LoopReshapeRun, PeelingCopiesAnIterationOutOfTheLoop) {
    const char* const arrays = "real a(100), b(100), c(100)";
    const char* const body = "a(i) = b(i) + c(i)\nb(i) = a(i) * 2\n";
    const struct Case {
        const char* what;
        std::string loops;
        const char* words;
        int peeled_kind;     // 0: not peeled
        int stores;          // stores of A in the dump
        const char* trips;   // a trip count the dump holds, or null
        int trip_moves;      // moves of that count
    } cases[] = {
        {"fifty trips, four loads and stores", std::string("do i = 1, 50\n") + body + "end do\nprint *, a(1)",
         "peeling:msg", 2, 2, "0x31", 1},
        {"forty-nine trips", std::string("do i = 1, 49\n") + body + "end do\nprint *, a(1)", "peeling:msg", 0, 1,
         "0x31", 1},
        {"three loads and stores", "do i = 1, 50\na(i) = b(i) + c(i)\nend do\nprint *, a(1)", "peeling:msg", 0, 1,
         nullptr, 0},
        {"a call", std::string("do i = 1, 50\n") + body + "call t\nend do\nprint *, a(1)", "peeling:msg", 0, 1,
         nullptr, 0},
        {"peeling off", std::string("do i = 1, 50\n") + body + "end do\nprint *, a(1)", "peeling:offpeeling:msg", 0, 1,
         "0x32", 1},
        // The last iteration, for a loop one trip longer than the one before.
        {"one trip longer than the loop before",
         std::string("do i = 1, 10\nc(i) = i\nend do\ndo i = 1, 11\n") + body + "end do\nprint *, a(1)",
         "peeling:lastpeeling:msg", 1, 2, "0xa", 2},
        {"two trips longer", std::string("do i = 1, 10\nc(i) = i\nend do\ndo i = 1, 12\n") + body +
                                 "end do\nprint *, a(1)",
         "peeling:lastpeeling:msg", 0, 1, "0xc", 1},
        {"one trip longer, kind 1 not asked",
         std::string("do i = 1, 10\nc(i) = i\nend do\ndo i = 1, 11\n") + body + "end do\nprint *, a(1)",
         "peeling:msg", 0, 1, "0xb", 1},
    };
    for (const Case& c : cases) {
        const Result r = compile(unit(arrays, c.loops), c.words);
        const std::string message = "mpa: loop peeling(" + std::to_string(c.peeled_kind) + ") in t.f90";
        EXPECT_EQ(r.output.find("loop peeling(") != std::string::npos, c.peeled_kind != 0) << c.what << r.output;
        if (c.peeled_kind) {
            EXPECT_NE(r.output.find(message), std::string::npos) << c.what << r.output;
        }
        EXPECT_EQ(count(r.gens, kStoreA), c.stores) << c.what << "\n" << r.gens;
        if (c.trips) {
            const std::string trips = std::string("move +i4 +var:\\S+:\\(@[^\n]* cnt:\\S+:i4:") + c.trips + "\n";
            EXPECT_EQ(count(r.gens, trips.c_str()), c.trip_moves) << c.what << "\n" << r.gens;
        }
    }
}

TEST_F(LoopReshapeRun, RerollingUndoesAHandUnrolling) {
    const char* const arrays = "integer a(200), s\nreal x(200), t";
    const struct Case {
        const char* what;
        const char* loops;
        std::vector<std::string> options;
        bool rerolled;
        int loads;           // loads of A or X in the dump
        const char* trips;   // the loop's trip count
        bool off = false;    // -zmpa=R
    } cases[] = {
        {"four like groups, step 4", "s = 0\ndo i = 1, 100, 4\ns = s + a(i) + a(i+1) + a(i+2) + a(i+3)\nend do\nprint *, s",
         {}, true, 1, "0x64"},
        {"three groups, step 3", "s = 0\ndo i = 1, 99, 3\ns = s + a(i) + a(i+1) + a(i+2)\nend do\nprint *, s", {}, true,
         1, "0x63"},
        {"step 1", "s = 0\ndo i = 1, 100\ns = s + a(i)\nend do\nprint *, s", {}, false, 1, "0x64"},
        {"step 21", "s = 0\ndo i = 1, 100, 21\ns = s + a(i)\nend do\nprint *, s", {}, false, 1, "0x5"},
        {"elements two apart", "s = 0\ndo i = 1, 100, 4\ns = s + a(i) + a(i+2) + a(i+4) + a(i+6)\nend do\nprint *, s",
         {}, false, 4, "0x19"},
        {"a group of another shape",
         "s = 0\ndo i = 1, 100, 4\ns = s + a(i) + a(i+1) + 2*a(i+2) + a(i+3)\nend do\nprint *, s", {}, false, 4,
         "0x19"},
        {"fewer groups than the step", "s = 0\ndo i = 1, 100, 4\ns = s + a(i) + a(i+1)\nend do\nprint *, s", {},
         false, 2, "0x19"},
        {"the sum read inside a group",
         "s = 1\ndo i = 1, 100, 2\ns = s + a(i)*s + a(i+1)*s\nend do\nprint *, s", {}, false, 2, "0x32"},
        {"a REAL sum without EVAL", "t = 0\ndo i = 1, 100, 2\nt = t + x(i) + x(i+1)\nend do\nprint *, t", {}, false,
         2, "0x32"},
        {"a REAL sum under EVAL", "t = 0\ndo i = 1, 100, 2\nt = t + x(i) + x(i+1)\nend do\nprint *, t", {"-Keval"},
         true, 1, "0x64"},
        {"rerolling off", "s = 0\ndo i = 1, 100, 4\ns = s + a(i) + a(i+1) + a(i+2) + a(i+3)\nend do\nprint *, s",
         {}, false, 4, "0x19", true},
    };
    for (const Case& c : cases) {
        const Result r = compile(unit(arrays, c.loops), c.off ? "SlR" : "Sl", c.options);
        EXPECT_EQ(r.output.find("! Make rerolling. line: 6") != std::string::npos, c.rerolled) << c.what << r.output;
        EXPECT_EQ(count(r.gens, kLoadAX), c.loads) << c.what << "\n" << r.gens;
        const std::string trips = std::string("move +i4 +var:\\S+:\\(@[^\n]* cnt:\\S+:i4:") + c.trips + "\n";
        EXPECT_EQ(count(r.gens, trips.c_str()), 1) << c.what << "\n" << r.gens;
    }
}

// A dummy's sum is loaded before the groups and stored after them; the
// rerolled loop loads, adds and stores it in every iteration.
TEST_F(LoopReshapeRun, RerollingASumKeptInMemory) {
    const struct Case {
        const char* what;
        const char* body;
        bool rerolled;
        int loads;  // loads of A
    } cases[] = {
        {"four like groups", "s = s + a(i) + a(i+1) + a(i+2) + a(i+3)", true, 1},
        {"the sum read inside the groups", "s = s + a(i)*s + a(i+1)*s + a(i+2)*s + a(i+3)*s", false, 4},
    };
    for (const Case& c : cases) {
        const std::string source = std::string("subroutine t(a, s)\ninteger a(200), s, i\ndo i = 1, 100, 4\n") + c.body +
                                   "\nend do\nend\n";
        const Result r = compile(source, "Sl");
        EXPECT_EQ(r.output.find("! Make rerolling. line: 3") != std::string::npos, c.rerolled) << c.what << r.output;
        EXPECT_EQ(count(r.gens, "load +i4 +std:\\S+ exd:[^\n]*\\(\"A\""), c.loads) << c.what << "\n" << r.gens;
    }
}

// The elements of a zero-based dummy share one index value, computed before
// the groups.
TEST_F(LoopReshapeRun, RerollingWithAnIndexComputedOnce) {
    const Result r = compile(
        "subroutine t(w, total)\ninteger w(0:199), total, k, acc\nacc = 0\ndo k = 0, 195, 4\n"
        "acc = acc + w(k) + w(k+1) + w(k+2) + w(k+3)\nend do\ntotal = acc\nend\n",
        "Sl");
    EXPECT_NE(r.output.find("! Make rerolling. line: 4"), std::string::npos) << r.output;
    EXPECT_EQ(count(r.gens, "mult +i4 "), 1) << r.gens;
    EXPECT_EQ(count(r.gens, "load +i4 +std:\\S+ exd:[^\n]*\\(\"W\""), 1) << r.gens;
    EXPECT_EQ(count(r.gens, "move +i4 +var:\\S+:\\(@[^\n]* cnt:\\S+:i4:0xc4\n"), 1) << r.gens;
}

TEST_F(LoopReshapeRun, ReverseRotationRunsIndependentIterationsBackwards) {
    const char* const arrays = "real a(100), b(100), c(10,10), d(10,10), t";
    const char* const next = "\ndo i = 1, 10\nb(i) = a(i) * 2\nend do\nprint *, b(1), t";
    const char* const inner = "RevLoop:messageRevLoop:exec:inner";
    const char* const driver = "RevLoop:messageRevLoop:exec:innerRevLoop:stop:2";
    const struct Case {
        const char* what;
        std::string loops;
        const char* words;
        bool rotated;
        int written_down = 0;  // loops written with step -1
        // The DO variable's new start.
        const char* start = "move +i4 +var:\\S+:\\(\"I\"[^\n]* cnt:\\S+:i4:0xa\n";
    } cases[] = {
        {"independent iterations", std::string("do i = 1, 10\na(i) = i\nend do") + next, inner, true},
        {"a(i) from a(i-1)", std::string("do i = 2, 10\na(i) = a(i-1) + 1\nend do") + next, inner, false},
        {"a(i) from a(11-i)", std::string("do i = 1, 10\na(i) = a(11-i) + 1\nend do") + next, inner, false},
        {"a scalar stored in every iteration", std::string("do i = 1, 10\nt = a(i)\nend do") + next, inner, false},
        {"a sum", std::string("t = 0\ndo i = 1, 10\nt = t + a(i)\nend do") + next, inner, false},
        {"the DO variable wanted after the loop", std::string("do i = 1, 10\na(i) = i\nend do\nt = i") + next, inner,
         false},
        {"no following loop", "do i = 1, 10\na(i) = i\nend do\nprint *, a(1)", inner, false},
        // A trip count known at run time: the start becomes the counter's
        // entry value plus the start less one.
        {"a trip count known at run time",
         "do i = 1, n\na(i) = i\nend do\ndo i = 1, n\nb(i) = a(i) * 2\nend do\nprint *, b(1)", inner, true, 0,
         "move +i4 +var:\\S+:\\(\"I\"[^\n]* var:\\S+:\\(@[^\n]*\n"},
        {"from 3 to a count known at run time",
         "do i = 3, n\na(i) = i\nend do\ndo i = 3, n\nb(i) = a(i) * 2\nend do\nprint *, b(1)", inner, true, 0,
         "add +i4 +var:\\S+:\\(\"I\"[^\n]* var:\\S+:\\(@[^\n]* cnt:\\S+:i4:0x2\n"},
        {"a following loop of another step", "do i = 1, 10\na(i) = i\nend do\ndo i = 1, 10, 2\nb(i) = a(i)\nend do\n"
                                             "print *, b(1)",
         inner, false},
        {"a call", std::string("do i = 1, 10\na(i) = i\ncall s\nend do") + next, inner, false},
        {"rotation stopped", std::string("do i = 1, 10\na(i) = i\nend do") + next, "RevLoop:messageRevLoop:stop",
         false},
        {"the line excluded", std::string("do i = 1, 10\na(i) = i\nend do") + next,
         "RevLoop:messageRevLoop:exec:innerRevLoop:stop:line=4", false},
        // By default the outer loop of a nest.
        {"an independent nest",
         "do i = 1, 10\ndo j = 1, 10\nc(j,i) = i + j\nend do\nend do\ndo i = 1, 10\ndo j = 1, 10\nd(j,i) = c(j,i)\n"
         "end do\nend do\nprint *, d(1,1)",
         "RevLoop:message", true},
        {"a nest carried by its outer loop",
         "do i = 2, 10\ndo j = 1, 10\nc(j,i) = c(j,i-1) + 1\nend do\nend do\ndo i = 1, 10\ndo j = 1, 10\n"
         "d(j,i) = c(j,i)\nend do\nend do\nprint *, d(1,1)",
         "RevLoop:message", false},
        // Inner loops with zero-trip tests: their set-up and its temporaries
        // are theirs, as long as nothing else reads them.
        {"an independent nest over an inner bound known at run time",
         "do i = 1, 10\ndo j = 1, n\nc(j,i) = i + j\nend do\nend do\ndo i = 1, 10\ndo j = 1, n\nd(j,i) = c(j,i)\n"
         "end do\nend do\nprint *, d(1,1)",
         "RevLoop:message", true},
        {"the inner variable read after the inner loop",
         "do i = 1, 10\ndo j = 1, n\nc(j,i) = i + j\nend do\nd(1,i) = j\nend do\ndo i = 1, 10\ndo j = 1, n\n"
         "d(j,i) = d(j,i) + c(j,i)\nend do\nend do\nprint *, d(1,1)",
         "RevLoop:message", false},
        {"an inner loop only under the default", std::string("do i = 1, 10\na(i) = i\nend do") + next,
         "RevLoop:message", false},
        // The loop-optimization step's test: the next loop runs back over the range.
        {"a mirrored loop next", "do i = 1, 10\na(i) = i\nend do\ndo i = 10, 1, -1\nb(i) = a(i)\nend do\nprint *, b(1)",
         driver, true, 1},
        // Bounds known at run time: the loops' zero-trip tests stay, and the
        // start comes from the trip count the counter was given.
        {"a mirrored loop next over a bound known at run time",
         "do i = 1, n\na(i) = i\nend do\ndo i = n, 1, -1\nb(i) = a(i)\nend do\nprint *, b(1)", driver, true, 1,
         "move +i4 +var:\\S+:\\(\"I\"[^\n]* var:\\S+:\\(@[^\n]*\n"},
        {"a loop of the same direction next", std::string("do i = 1, 10\na(i) = i\nend do") + next, driver, false},
        {"a scalar set between the loops",
         "do i = 1, 10\na(i) = i\nend do\nt = 2\ndo i = 10, 1, -1\nb(i) = a(i) + t\nend do\nprint *, b(1)", driver,
         true, 1},
        {"a shorter range back", "do i = 1, 10\na(i) = i\nend do\ndo i = 9, 1, -1\nb(i) = a(i)\nend do\nprint *, b(1)",
         driver, false, 1},
    };
    for (const Case& c : cases) {
        const Result r = compile(unit(arrays, c.loops), c.words);
        const bool message = r.output.find("!opt-msg: 4: mpa: reverse loop rotation in t.f90") != std::string::npos;
        EXPECT_EQ(message, c.rotated) << c.what << r.output;
        EXPECT_EQ(r.output.find("reverse loop rotation", r.output.find("reverse loop rotation") + 1),
                  std::string::npos)
            << c.what << r.output;
        // The DO variable starts at 10 and steps by -1.
        const int down = count(r.gens, "add +i4 +var:\\S+:\\(\"I\"[^\n]* cnt:\\S+:i4:0xffffffff var:");
        EXPECT_EQ(down, (c.rotated ? 1 : 0) + c.written_down) << c.what << "\n" << r.gens;
        if (c.rotated) {
            EXPECT_GE(count(r.gens, c.start), 1) << c.what << r.gens;
        }
    }
}

}  // namespace
