// MPV through the built rzq_comp: the loops it makes, seen in the dump of
// the MPA phase, and its own dumps.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "driver/base/compiler_run_fixture.h"

namespace {

class MpvRun : public rzq::testing_support::CompilerRunFixture {
protected:
    std::string compile(const std::string& source, const std::vector<std::string>& options) {
        write("t.f90", source);
        std::vector<std::string> args = options;
        args.push_back("-Free");
        args.push_back("t.f90");
        rzq::testing_support::CompilerOutcome r = run_compiler(args);
        EXPECT_EQ(r.status, 0) << r.output;
        return r.output;
    }
    // The count-down branches that close loops in the MPA dump.
    static int loops(const std::string& text) {
        static const std::regex bct("\\bbct\\b");
        return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), bct), std::sregex_iterator()));
    }
};

// Local arrays: the front end gives the second statement no temporary.
const char* const kTwoStatements =
    "subroutine s\n"
    "real a(8), b(8)\n"
    "save a, b\n"
    "b = 1.0\n"
    "a = b + 1.0\n"
    "end\n";
const char* const kCallBetween =
    "subroutine s\n"
    "real a(8), b(8)\n"
    "save a, b\n"
    "b = 1.0\n"
    "call t\n"
    "a = b + 1.0\n"
    "end\n";

// The second statement reads the element after the one the first wrote:
// one loop, from the last element to the first. When the first also reads
// ahead of what the second writes, no order serves both.
const char* const kShiftedStatements =
    "subroutine s\n"
    "real a(8), b(8)\n"
    "save a, b\n"
    "a(1:7) = b(1:7) + 1.0\n"
    "b(1:7) = a(2:8)\n"
    "end\n";
const char* const kCrossedStatements =
    "subroutine s\n"
    "real a(8), b(8)\n"
    "save a, b\n"
    "a(1:7) = b(2:8) + 1.0\n"
    "b(1:7) = a(2:8)\n"
    "end\n";

TEST_F(MpvRun, NeighbouringStatementsOfOneShapeShareOneLoop) {
    struct Case {
        const char* source;
        std::vector<std::string> options;
        int loops;
    };
    const Case cases[] = {
        {kTwoStatements, {"-O0"}, 1},
        {kTwoStatements, {"-O3"}, 1},
        {kTwoStatements, {"-O0", "-zmpa=K1"}, 2},  // fusion off
        {kTwoStatements, {"-O3", "-zmpa=K1"}, 2},
        {kTwoStatements, {"-O3", "-zmpa=K10000"}, 1},  // the element-dependence method
        {kCallBetween, {"-O0"}, 2},
        {kCallBetween, {"-O3"}, 2},
        {kShiftedStatements, {"-O0"}, 1},
        {kShiftedStatements, {"-O3"}, 1},
        {kCrossedStatements, {"-O0"}, 2},
        {kCrossedStatements, {"-O3"}, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> options = c.options;
        // The loops of seven iterations stay loops: unrolling would remove them.
        options.push_back("-Knounroll");
        options.push_back("-zdump=mpa");
        const std::string text = compile(c.source, options);
        EXPECT_EQ(loops(text), c.loops) << c.options.front() << " " << c.options.back() << "\n" << text;
    }
}

// A statement of adjustable dummies whose value goes through a temporary:
// the temporary's factor, computed inside the first loop from the extent,
// is one value in every iteration, so the temporary's store and its copy
// share one loop (one nest at rank 2) at -O0 too.
TEST_F(MpvRun, ATemporarysStoreAndCopyShareOneLoop) {
    const char* const turned = "subroutine s(a, b, n)\ninteger n\nreal a(n), b(n)\na = b(n:1:-1) + 1.0\nend\n";
    const char* const rank2 =
        "subroutine s(c, d, n, m)\ninteger n, m\nreal c(n, m), d(n, m)\nc = d(n:1:-1, m:1:-1) + 1.0\nend\n";
    // Each element read in the other order of the one written: two nests.
    const char* const itself =
        "subroutine s(c, n, m)\ninteger n, m\nreal c(n, m)\nc = c(n:1:-1, m:1:-1) + 1.0\nend\n";
    // Two such statements: each one's factors are defined in its own
    // region, after the statement marker between them; one nest at -O3.
    const char* const two =
        "subroutine s(a, b, c, n, m)\ninteger n, m\nreal a(n, m), b(n, m), c(n, m)\na = b + 1.0\nc = a * 2.0\nend\n";
    struct Case {
        const char* source;
        std::vector<std::string> options;
        int loops;
    };
    const Case cases[] = {
        {turned, {"-O0"}, 1},
        {turned, {"-O0", "-zmpa=K1"}, 2},  // fusion off
        {turned, {"-O3"}, 1},
        {rank2, {"-O0"}, 2},               // one nest of two loops
        {rank2, {"-O0", "-zmpa=K1"}, 4},
        {itself, {"-O0"}, 4},
        {two, {"-O3"}, 2},
        {two, {"-O3", "-zmpa=K1"}, 8},  // four nests
    };
    for (const Case& c : cases) {
        std::vector<std::string> options = c.options;
        // The loops of seven iterations stay loops: unrolling would remove them.
        options.push_back("-Knounroll");
        options.push_back("-zdump=mpa");
        const std::string text = compile(c.source, options);
        EXPECT_EQ(loops(text), c.loops) << c.source << c.options.back() << "\n" << text;
    }
}

// Statements whose extents the block computes at run time share one loop
// at -O3 when each computes them from the same bounds, unchanged between
// them: sections of the same bound variables or array elements, sections
// of one assumed-shape dummy's extent. A bound changed between them, or
// a section whose extent is computed from other bounds, keeps two loops.
TEST_F(MpvRun, StatementsOfTheSameRunTimeExtentsShareOneLoop) {
    const auto unit = [](const char* body) {
        return std::string("subroutine s(a, b, c, i, j, k, x, y, n)\ninteger i, j, k(2), n\n") +
               "real a(100), b(100), c(100), x(:), y(:)\n" + body + "end\n";
    };
    struct Case {
        const char* name;
        const char* body;
        int loops;
    };
    const Case cases[] = {
        {"bound variables", "b(i:j) = a(i:j) + 1.0\nc(i:j) = b(i:j) * 2.0\n", 1},
        {"array elements", "b(k(1):k(2)) = a(k(1):k(2)) + 1.0\nc(k(1):k(2)) = b(k(1):k(2)) * 2.0\n", 1},
        {"an assumed-shape dummy", "x(2:n) = y(2:n) + 1.0\ny(2:n) = x(2:n) * 2.0\n", 1},
        {"a bound changed between", "b(i:j) = a(i:j) + 1.0\nj = j - 1\nc(i:j) = b(i:j) * 2.0\n", 2},
        {"an element of a bound changed", "b(k(1):k(2)) = a(k(1):k(2))\nk(2) = 3\nc(k(1):k(2)) = b(k(1):k(2))\n", 2},
        {"other bounds", "b(i:j) = a(i:j) + 1.0\nc(i:j) = b(i+1:j+1) * 2.0\n", 2},
    };
    for (const Case& c : cases) {
        const std::string text = compile(unit(c.body), {"-O3", "-Knounroll", "-zdump=mpa"});
        EXPECT_EQ(loops(text), c.loops) << c.name << "\n" << text;
        // Without fusion each statement has its temporary's two loops.
        const std::string apart = compile(unit(c.body), {"-O3", "-zmpa=K1", "-Knounroll", "-zdump=mpa"});
        EXPECT_EQ(loops(apart), 4) << c.name << "\n" << apart;
    }
}

// Statements on different assumed-shape dummies whose extents only the
// first statement's conformance makes equal: whole references of one
// array in both share one loop at -O3 (by either method). A section of
// it with other bounds (`y(1:m)` of an assumed-shape `y`, `y(2:)`) is no
// whole reference, a bare `y(:)` (or `y(1:)` of a lower bound of 1) is,
// and a dependence that no order
// serves keeps the statements apart; -O0 computes each statement's
// extents between them and keeps its two loops per statement.
TEST_F(MpvRun, StatementsOnArraysTheFirstMakesConformShareOneLoop) {
    const auto unit = [](const char* body) {
        return std::string("subroutine s(x, y, z, a, b, c, m)\nreal x(:), y(:), z(:), a(:,:), b(:,:), c(:,:)\n") +
               "integer m\n" + body + "end\n";
    };
    struct Case {
        const char* name;
        const char* body;
        int loops;  // -O3, fused
        int apart;  // -O3 -zmpa=K1
    };
    const Case cases[] = {
        {"a target read whole", "y = x + 1.0\nz = y * 2.0\n", 1, 4},
        {"a chain of three", "y = x + 1.0\nz = y * 2.0\nx = z - y\n", 1, 6},
        {"a scalar between", "y = x + 1.0\nm = m + 1\nz = y * 2.0\n", 1, 4},
        {"a section read first", "y = x(m:m+5) + 1.0\nz = y * 2.0\n", 1, 4},
        {"rank 2", "b = a + 1.0\nc = b - a\n", 2, 8},
        {"rank 2, a colon section read", "b = a + 1.0\nc = b(:,:) - a\n", 2, 8},
        {"a section written first", "y(1:m) = x(1:m) + 1.0\nz = y * 3.0\n", 2, 4},
        {"a colon section written first", "y(:) = x + 1.0\nz = y * 2.0\n", 1, 4},
        {"a colon section read", "y = x + 1.0\nz(:) = y(:) * 2.0\n", 1, 4},
        {"the lower bound given", "y(1:) = x + 1.0\nz = y * 2.0\n", 1, 4},
        {"a section from 2", "y(2:) = x(2:) + 1.0\nz = y * 2.0\n", 2, 4},
        {"sections only", "y = x + 1.0\nz(1:m) = y(2:m+1) * 2.0\n", 2, 4},
        {"crossed dependences", "x(2:m) = y(1:m-1) + 1.0\ny = x * 2.0\n", 2, 4},
    };
    for (const Case& c : cases) {
        for (const char* method : {"", "-zmpa=K10000"}) {
            std::vector<std::string> options = {"-O3", "-Knounroll", "-zdump=mpa"};
            if (*method) options.push_back(method);
            const std::string text = compile(unit(c.body), options);
            EXPECT_EQ(loops(text), c.loops) << c.name << method << "\n" << text;
        }
        const std::string apart = compile(unit(c.body), {"-O3", "-zmpa=K1", "-Knounroll", "-zdump=mpa"});
        EXPECT_EQ(loops(apart), c.apart) << c.name << "\n" << apart;
    }
    // An ALLOCATABLE array read whole by both; a POINTER pointed elsewhere
    // between them gives the second statement another shape.
    const char* const allocatable =
        "subroutine s(p, y, z)\nreal, allocatable :: p(:)\nreal y(:), z(:)\ny = p + 1.0\nz = p * 2.0\nend\n";
    const char* const repointed = "subroutine s(p, y, z, q)\nreal, pointer :: p(:)\nreal, target :: q(:)\n"
                                  "real y(:), z(:)\ny = p + 1.0\np => q\nz = p * 2.0\nend\n";
    EXPECT_EQ(loops(compile(allocatable, {"-O3", "-Knounroll", "-zdump=mpa"})), 1);
    // ALLOCATABLE arrays written: each statement's copies of the base
    // address and multiplier read one descriptor word, so the element
    // pairs are exact. A reallocation between keeps two loops.
    const auto local = [](const char* body) {
        return std::string("subroutine s(n)\ninteger n\nreal, allocatable :: p(:), q(:), r(:)\n") +
               "allocate(p(n), q(n), r(n))\n" + body + "end\n";
    };
    for (const char* method : {"", "-zmpa=K10000"}) {
        std::vector<std::string> options = {"-O3", "-Knounroll", "-zdump=mpa"};
        if (*method) options.push_back(method);
        EXPECT_EQ(loops(compile(local("p = q + 1.0\nr = p * 2.0\n"), options)), 1) << method;
        EXPECT_EQ(loops(compile(local("p = q + 1.0\ndeallocate(p)\nallocate(p(n))\nr = p * 2.0\n"), options)), 2)
            << method;
    }
    EXPECT_EQ(loops(compile(local("p = q + 1.0\nr = p * 2.0\n"), {"-O3", "-zmpa=K1", "-Knounroll", "-zdump=mpa"})), 2);
    EXPECT_EQ(loops(compile(repointed, {"-O3", "-Knounroll", "-zdump=mpa"})),
              loops(compile(repointed, {"-O3", "-zmpa=K1", "-Knounroll", "-zdump=mpa"})));
    const std::string o0 = compile(unit("y = x + 1.0\nz = y * 2.0\n"), {"-O0", "-Knounroll", "-zdump=mpa"});
    EXPECT_EQ(loops(o0), 2) << o0;
    // One fusion region of both statements' regions, one group.
    const std::string text = compile(unit("y = x + 1.0\nz = y * 2.0\n"), {"-O3", "-Knounroll", "-zmpa=k100"});
    EXPECT_NE(text.find(" ZIR_zix_num = 4\n"), std::string::npos) << text;
    std::vector<std::string> ids;
    static const std::regex id("ZIX_fusion_id = ([0-9]+) ,");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), id); it != std::sregex_iterator(); ++it)
        ids.push_back((*it)[1]);
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "1", "1", "1"})) << text;
}

// A section whose bounds are the declared ones names its array whole, so
// statements whose extents only conformance makes equal share one loop at
// -O3: an adjustable dummy's own bound, SIZE or UBOUND of an
// assumed-shape dummy, a stride of 1 written (sections of constant bounds
// have constant extents, equal without it). A bound the unit may
// change (assigned, read, passed to a function), other bounds or another
// stride make a section of part of it; -O0 keeps each statement's loops.
TEST_F(MpvRun, SectionsOfTheDeclaredBoundsAreWholeReferences) {
    const auto unit = [](const char* body) {
        return std::string("subroutine s(x, y, z, w, m)\ninteger m, k\nreal x(:), y(m), z(:), w(:)\n") +
               body + "end\n";
    };
    struct Case {
        const char* name;
        const char* body;
        int loops;  // -O3
    };
    const Case cases[] = {
        {"the adjustable bound", "y(1:m) = x + 1.0\nz = y(1:m) * 2.0\n", 1},
        {"the adjustable bound, a stride of 1", "y(1:m:1) = x + 1.0\nz = y(:m) * 2.0\n", 1},
        {"SIZE", "w(1:size(w)) = x + 1.0\nz = w * 2.0\n", 1},
        {"UBOUND", "w(:ubound(w, 1)) = x + 1.0\nz = w(1:size(w, 1)) * 2.0\n", 1},
        {"the bound assigned", "y(1:m) = x + 1.0\nz = y(1:m) * 2.0\nm = 2\n", 2},
        {"the bound read", "y(1:m) = x + 1.0\nz = y(1:m) * 2.0\nread *, m\n", 2},
        {"the bound passed", "y(1:m) = x + 1.0\nz = y(1:m) * 2.0\nk = f(m)\n", 2},
        {"another upper bound", "y(1:m-1) = x + 1.0\nz = y(1:m-1) * 2.0\n", 2},
        {"another lower bound", "y(2:m) = x + 1.0\nz = y(2:m) * 2.0\n", 2},
        {"a stride of 2", "y(1:m:2) = x + 1.0\nz = y(1:m:2) * 2.0\n", 2},
        {"SIZE of another array", "w(1:size(x)) = x + 1.0\nz = w(1:size(x)) * 2.0\n", 2},
    };
    for (const Case& c : cases) {
        const std::string text = compile(unit(c.body), {"-O3", "-Knounroll", "-zdump=mpa"});
        EXPECT_EQ(loops(text), c.loops) << c.name << "\n" << text;
        const std::string o0 = compile(unit(c.body), {"-O0", "-Knounroll", "-zdump=mpa"});
        EXPECT_EQ(loops(o0), 2) << c.name << "\n" << o0;
    }
    // One fusion region of both statements' regions, one group.
    const std::string text = compile(unit("y(1:m) = x + 1.0\nz = y(1:m) * 2.0\n"), {"-O3", "-Knounroll", "-zmpa=k100"});
    std::vector<std::string> ids;
    static const std::regex id("ZIX_fusion_id = ([0-9]+) ,");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), id); it != std::sregex_iterator(); ++it)
        ids.push_back((*it)[1]);
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "1", "1", "1"})) << text;
}

// A chain of neighbouring statements is grouped as a whole, from one
// fusion region of all its regions: the second reads ahead of what the
// first writes (one loop, backwards), the third behind it (forwards), so
// the third starts a loop of its own, though it has no dependence on the
// second. The fusion states of non-neighbours ("-" and "+") come from the
// dependences between the first statement and the later ones. A long
// chain, each statement reading what the one before wrote, shares one
// loop: the fusion group limit counts the scalar gens between regions.
TEST_F(MpvRun, AChainOfStatementsIsGroupedAsAWhole) {
    const char* const three =
        "subroutine s\nreal a(10), b(10), c(10), d(10)\nsave a, b, c, d\n"
        "a(2:8) = b(2:8) + 1.0\nc(2:8) = a(3:9)\nd(2:8) = a(1:7) + c(2:8)\nend\n";
    EXPECT_EQ(loops(compile(three, {"-O0", "-Knounroll", "-zdump=mpa"})), 2);
    EXPECT_EQ(loops(compile(three, {"-O3", "-Knounroll", "-zdump=mpa"})), 2);
    const std::string text = compile(three, {"-O0", "-Knounroll", "-zmpa=k100"});
    // One fusion region: each statement's temporary store and copy.
    const std::size_t zir = text.find(" ZIR_zix_num = 6\n");
    ASSERT_NE(zir, std::string::npos) << text;
    EXPECT_EQ(text.find("ZIR :", zir), std::string::npos) << text;
    EXPECT_NE(text.find("{. 0 . ./. . . -/. + . ./", zir), std::string::npos) << text;
    std::vector<std::string> ids;
    static const std::regex id("ZIX_fusion_id = ([0-9]+) ,");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), id); it != std::sregex_iterator(); ++it)
        ids.push_back((*it)[1]);
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "1", "1", "1", "2", "2"})) << text;

    std::string chain = "subroutine s\nreal a(8, 0:24)\nsave a\na(:, 0) = 1.0\n";
    for (int k = 1; k <= 24; ++k)
        chain += "a(:, " + std::to_string(k) + ") = a(:, " + std::to_string(k - 1) + ") * 2.0\n";
    chain += "end\n";
    EXPECT_EQ(loops(compile(chain, {"-O3", "-Knounroll", "-zdump=mpa"})), 1);
    EXPECT_GT(loops(compile(chain, {"-O3", "-Knounroll", "-zmpa=K1", "-zdump=mpa"})), 25);
}

// Scalar statements between two statements of one shape: a scalar or an
// element that only the second reads, or that nothing in the loop reads,
// is stored in each iteration of their one loop; a read of what the first
// wrote, or of what a later scalar statement writes, keeps them apart
// (-O3 also moves what it can in front of the first).
std::string between(const char* body) {
    return std::string("subroutine s\nreal a(8), b(8), c(8), x, y\nsave a, b, c, x, y\n") + body + "end\n";
}

TEST_F(MpvRun, ScalarStatementsBetweenJoinTheLoopWhenTheyMay) {
    struct Case {
        const char* name;
        const char* body;
        int loops_o0, loops_o3;
    };
    const Case cases[] = {
        {"read by the second", "b = 1.0\nx = 3.0\nc = b + x\n", 1, 1},
        {"read by no one in the loop", "b = 1.0\nx = 3.0\ny = 2.0\nc = b + 1.0\n", 1, 1},
        {"reads what the first wrote", "b = 2.0\nx = b(3) + 1.0\nc = b + x\n", 2, 2},
        {"writes an element the second reads", "c = a + 1.0\nb(4) = 10.0\na = b + c\n", 1, 1},
        {"reads what a later one writes", "b = a\ny = x\nx = 5.0\nc = b + y\n", 2, 1},
        {"a reduction of what the first wrote", "b = a * 2.0\nx = sum(b)\nc = b + x\n", 2, 2},
        // After a loop of two statements: what the loop's statements and
        // scalars touch decides, as after one.
        {"after a loop of two", "b = 1.0\nc = b + 1.0\nx = 3.0\na = c * 2.0\n", 1, 1},
        {"writes what the loop stored", "b = 1.0\nx = 3.0\nc = b + x\nx = 4.0\na = c * 2.0\n", 2, 1},
    };
    for (const Case& c : cases)
        for (const char* level : {"-O0", "-O3"}) {
            for (const char* method : {"", "-zmpa=K10000"}) {
                std::vector<std::string> options = {level, "-zdump=mpa"};
                if (*method) options.push_back(method);
                const std::string text = compile(between(c.body), options);
                EXPECT_EQ(loops(text), level[2] == '0' ? c.loops_o0 : c.loops_o3)
                    << c.name << " " << level << " " << method << "\n" << text;
            }
        }
    // In the fusion records the scalar entry after the first region takes
    // the pair's fusion id when it joins their loop, else 0 (here the
    // second region reads the first's elements in reverse order).
    const std::pair<const char*, const char*> records[] = {
        {cases[0].body, "ZIX_fusion_id = 1 ,"},
        {"b = 1.0\nx = 3.0\nc = b(8:1:-1)\n", "ZIX_fusion_id = 0 ,"},
    };
    for (const auto& [body, id] : records) {
        const std::string text = compile(between(body), {"-O0", "-zmpa=k100"});
        const std::size_t entry = text.find("  ZIX_index_no = 2 \n");
        ASSERT_NE(entry, std::string::npos) << text;
        EXPECT_EQ(text.find("ZIX_fusion_id", entry), text.find(id, entry)) << body << "\n" << text;
        // A scalar entry: it names its gen.
        const std::size_t gen = text.find("ZIX_lgh_ptr    :(", entry);
        ASSERT_NE(gen, std::string::npos) << text;
        EXPECT_NE(text.compare(gen + 17, 9, "00000000)"), 0) << text;
    }
}

// A scalar stored in a fused loop is a reference of that loop: the
// chain's one table pairs it with the reads of the statement it joins and
// of the one after, "?" both; the one after stays apart (the join rule
// decides the statement it joins). The pairs of b and c, each written and
// read in one iteration, are 0.
TEST_F(MpvRun, AScalarStoredInAFusedLoopPairsWithTheNextStatementsReads) {
    const char* const body = "b = 1.0\nx = 3.0\nc = b + x\na = c * x\n";
    EXPECT_EQ(loops(compile(between(body), {"-O0", "-zdump=mpa"})), 2);
    const std::string text = compile(between(body), {"-O0", "-zmpa=k30000"});
    const std::size_t first = text.find("SFG LOCAL-BO");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("SFG LOCAL-BO", first + 1), std::string::npos) << text;
    const std::string pairs = text.substr(first);
    static const std::regex unknown(":1, *[0-9a-f]+:3,  \\?\n");
    static const std::regex same(":1, *[0-9a-f]+:2,  0\n");
    static const std::regex store(",  1,  0000\n");
    auto count = [](const std::string& in, const std::regex& r) {
        return std::distance(std::sregex_iterator(in.begin(), in.end(), r), std::sregex_iterator());
    };
    EXPECT_EQ(count(pairs, unknown), 2) << pairs;
    EXPECT_EQ(count(pairs, same), 2) << pairs;
    // The writes of the chain: b, x, c and a.
    EXPECT_EQ(count(text, store), 4) << text;
}

// With constant extents the loop of a dimension a hundred times costlier
// than the one inside it becomes the inner loop: INTEGER(1) elements give
// the factors (1, 4). The loops set their trip counters outermost first.
TEST_F(MpvRun, LoopOrderFollowsTheCostOfEachDimension) {
    struct Case {
        const char* declaration;
        std::vector<std::string> trips;
    };
    const Case cases[] = {
        {"integer(1) a(4,1000)", {"0x4", "0x3e8"}},  // dimension 2 inner
        {"integer(1) a(10,20)", {"0x14", "0xa"}},    // dimension 1 inner
    };
    static const std::regex trip("move +i4 +var:[^\\n]* cnt:\\$[0-9a-f]+:i4:(0x[0-9a-f]+)\\n");
    for (const Case& c : cases) {
        const std::string text = compile(std::string("subroutine s(a)\n") + c.declaration + "\na = 1\nend\n",
                                         {"-O0", "-zdump=mpa"});
        std::vector<std::string> trips;
        for (auto m = std::sregex_iterator(text.begin(), text.end(), trip); m != std::sregex_iterator(); ++m)
            if ((*m)[1] != "0x0") trips.push_back((*m)[1]);
        EXPECT_EQ(trips, c.trips) << c.declaration << "\n" << text;
    }
}

TEST_F(MpvRun, TheMpvDumpsCarryTheirTitles) {
    const std::string fused = compile(kTwoStatements, {"-O3", "-zmpa=k2"});
    EXPECT_NE(fused.find("<f,g>, VCR optimize"), std::string::npos) << fused;
    const std::string minimal = compile(kTwoStatements, {"-O0", "-zmpa=k2"});
    EXPECT_NE(minimal.find("<f,g>, VCR_opt"), std::string::npos) << minimal;
    const std::string allocated = compile(kTwoStatements, {"-O3", "-zmpa=k8"});
    EXPECT_NE(allocated.find("allocate DVT"), std::string::npos) << allocated;
    // No temporary of run-time size: every loop's YDR tree is empty.
    const std::string trees = compile(kTwoStatements, {"-O3", "-zmpa=k200"});
    EXPECT_NE(trees.find("YDR_base : ('scr':"), std::string::npos) << trees;
    EXPECT_EQ(trees.find("YDR : ("), std::string::npos) << trees;
    // Store hoisting's loop dumps, and the fusion records of the pair.
    const std::string stores = compile(kTwoStatements, {"-O3", "-zmpa=k1000000"});
    EXPECT_NE(stores.find("afph ... (mae) :\n"), std::string::npos) << stores;
    EXPECT_NE(stores.find("afph ... (ato) :\n"), std::string::npos) << stores;
    for (const char* level : {"-O0", "-O3"}) {
        const std::string records = compile(kTwoStatements, {level, "-zmpa=k100"});
        EXPECT_NE(records.find(" ZIR_zix_num = 2\n"), std::string::npos) << records;
        EXPECT_NE(records.find("ZIX_fusion_id = 1 ,"), std::string::npos) << records;
    }
}

// Two statements of an adjustable dummy that each reverse the array need a
// temporary of run-time size: at -O3 the second takes the first's storage,
// unless the size may change between them.
std::string reversals(const char* between) {
    return std::string("subroutine s(a, n)\ninteger n\nreal a(n)\na = a(n:1:-1)\n") + between +
           "a = a(n:1:-1) + 1.0\nend\n";
}

TEST_F(MpvRun, TemporariesOfOneSizeShareTheirStorage) {
    struct Case {
        const char* between;
        std::vector<std::string> options;
        int allocations;
    };
    const Case cases[] = {
        {"", {"-O0"}, 2},
        {"", {"-O3"}, 1},
        {"", {"-O3", "-zmpa=K20"}, 2},  // cancellation off
        {"", {"-O3", "-zmpa=K10e0"}, 2},  // every step of DVT optimization off
        {"n = n - 1\n", {"-O3"}, 2},   // the size changes
        {"call t\n", {"-O3"}, 2},      // a call may change it
        {"a(1) = 0.0\n", {"-O3"}, 1},  // scalar code between is no obstacle
    };
    static const std::regex allocation("#0x49 #0 #0x20");
    for (const Case& c : cases) {
        std::vector<std::string> options = c.options;
        options.push_back("-zdump=mpa");
        const std::string text = compile(reversals(c.between), options);
        const int n = static_cast<int>(
            std::distance(std::sregex_iterator(text.begin(), text.end(), allocation), std::sregex_iterator()));
        EXPECT_EQ(n, c.allocations) << c.between << " " << c.options.back() << "\n" << text;
    }
    const std::string traced = compile(reversals(""), {"-O3", "-zmpa=k2000"});
    EXPECT_NE(traced.find("afcn ... (mae) :\n"), std::string::npos) << traced;
    EXPECT_NE(traced.find("afcn ... (ato) :\n"), std::string::npos) << traced;
    EXPECT_NE(traced.find("の相殺 ... (先行ydr :("), std::string::npos) << traced;
}

// The temporary of a loop's array statement whose size does not change in
// the loop is allocated in front of the loop (in front of its zero-trip
// test) and released after it: the loop's own count-down branch then lies
// between the two calls, besides those of the statement's element loops.
TEST_F(MpvRun, TemporariesOfLoopInvariantSizeLeaveTheLoop) {
    const char* const turn =
        "subroutine s(a, n, m)\ninteger n, m, k\nreal a(n)\ndo k = 1, m\na = a(n:1:-1) + 1.0\nend do\nend\n";
    const char* const nest =
        "subroutine s(b, n1, n2, m)\ninteger n1, n2, m, k, j\nreal b(n1, n2)\ndo k = 1, m\ndo j = 1, n2\n"
        "b(:, j) = b(n1:1:-1, j) + k\nend do\nend do\nend\n";
    const char* const shrink =
        "subroutine s(a, n)\ninteger n, k, m\nreal a(n)\nm = n\ndo k = 1, 3\na(1:m) = a(m:1:-1)\nm = m - 1\n"
        "end do\nend\n";
    const char* const leave =
        "subroutine s(a, n, m)\ninteger n, m, k\nreal a(n)\ndo k = 1, m\na = a(n:1:-1) + 1.0\n"
        "if (a(1) > 9.0) return\nend do\nend\n";
    struct Case {
        const char* source;
        std::vector<std::string> options;
        int loops_inside;
    };
    const Case cases[] = {
        {turn, {"-O0"}, 2},
        {turn, {"-O3"}, 3},
        {turn, {"-O3", "-zmpa=K40"}, 2},  // moving out off
        {turn, {"-O3", "-zmpa=K10e0"}, 2},
        {nest, {"-O3"}, 4},               // out of both loops
        {shrink, {"-O3"}, 2},             // the size changes in the loop
        {leave, {"-O3"}, 2},              // a second way out of the loop
    };
    static const std::regex line("[^\n]*\n");
    for (const Case& c : cases) {
        std::vector<std::string> options = c.options;
        options.push_back("-zdump=mpa");
        const std::string text = compile(c.source, options);
        int inside = -1;
        for (auto m = std::sregex_iterator(text.begin(), text.end(), line); m != std::sregex_iterator(); ++m) {
            const std::string l = m->str();
            if (l.find("#0x49 #0 #0x20") != std::string::npos) inside = 0;
            else if (l.find("#0x46 #0 #0x20") != std::string::npos) break;
            else if (inside >= 0 && std::regex_search(l, std::regex("^; [0-9a-f]+ bct "))) ++inside;
        }
        EXPECT_EQ(inside, c.loops_inside) << c.options.back() << "\n" << text;
    }
    const std::string traced = compile(turn, {"-O3", "-zmpa=k4000"});
    EXPECT_NE(traced.find("afmv ... (mae) :\n"), std::string::npos) << traced;
    EXPECT_NE(traced.find("の移動 ...\n"), std::string::npos) << traced;
}

// A WHERE of run-time shape keeps its mask and values in four temporaries
// whose DVT regions nest: at -O3 the enclosed ones are allocated with the
// outermost, by one call.
TEST_F(MpvRun, NestedDvtRegionsAllocateAtOnce) {
    const char* const masked =
        "subroutine s(x, n)\ninteger n\nreal x(n)\nwhere (x < 0.0)\nx = -x\nelsewhere\nx = x + 0.25\n"
        "end where\nend\n";
    struct Case {
        std::vector<std::string> options;
        int allocations;
    };
    const Case cases[] = {
        {{"-O0"}, 4},
        {{"-O3"}, 1},
        {{"-O3", "-zmpa=K80"}, 4},  // merging off
    };
    static const std::regex allocation("#0x49 #0 #0x20");
    for (const Case& c : cases) {
        std::vector<std::string> options = c.options;
        options.push_back("-zdump=mpa");
        const std::string text = compile(masked, options);
        const int n = static_cast<int>(
            std::distance(std::sregex_iterator(text.begin(), text.end(), allocation), std::sregex_iterator()));
        EXPECT_EQ(n, c.allocations) << c.options.back() << "\n" << text;
    }
    const std::string traced = compile(masked, {"-O3", "-zmpa=k8000"});
    EXPECT_NE(traced.find("afon ... (mae) :\n "), std::string::npos) << traced;
    EXPECT_NE(traced.find("の一括処理(子移動) ...\n"), std::string::npos) << traced;
}

// A temporary of run-time size whose statement steps through an array of
// at most 400 elements per optimization level (or the size hint) gets
// static storage at -O3: no allocation call is left. An array declared
// with a first or last extent of 1 may be one of any size: it sizes
// nothing.
TEST_F(MpvRun, SmallTemporariesGetStaticStorage) {
    const std::string turn = "subroutine s(a, n)\ninteger n\nreal a(SIZE)\na(1:n) = a(n:1:-1)\nend\n";
    const char* const matrix =
        "subroutine s(b, n)\ninteger n\nreal b(10, 10)\nb(1:n, 1:n) = b(n:1:-1, 1:n)\nend\n";
    const char* const plane =
        "subroutine s(c, n)\ninteger n\nreal c(3, 4, 2)\nc(1:n, 2, 1:n) = c(n:1:-1, 3, 1:n)\nend\n";
    const char* const wide = "subroutine s(b, n)\ninteger n\nreal b(40, 40)\nb(1:n, 1:n) = b(n:1:-1, 1:n)\nend\n";
    auto sized = [&](const char* size) { return std::regex_replace(turn, std::regex("SIZE"), size); };
    struct Case {
        std::string source;
        std::vector<std::string> options;
        int allocations;
    };
    const Case cases[] = {
        {sized("100"), {"-O0"}, 1},
        {sized("100"), {"-O3"}, 0},
        {sized("1200"), {"-O3"}, 0},                     // 400 per level
        {sized("1201"), {"-O3"}, 1},
        {sized("100"), {"-O3", "-zmpa=K400"}, 1},        // switch bit 10
        {sized("100"), {"-O3", "-zmpa=MPV:svt=99"}, 1},  // the size hint
        {sized("100"), {"-O3", "-zmpa=MPV:svt=100"}, 0},
        {sized("n"), {"-O3"}, 1},                        // no constant size
        {sized("1"), {"-O3"}, 1},                        // an old assumed size
        {matrix, {"-O3"}, 0},                            // rank 2
        {matrix, {"-O0"}, 1},
        {plane, {"-O3"}, 0},                             // a plane of a rank-3 array
        {wide, {"-O3"}, 1},                              // 1600 elements
    };
    static const std::regex allocation("#0x49 #0 #0x20");
    for (const Case& c : cases) {
        std::vector<std::string> options = c.options;
        options.push_back("-zdump=mpa");
        const std::string text = compile(c.source, options);
        const int n = static_cast<int>(
            std::distance(std::sregex_iterator(text.begin(), text.end(), allocation), std::sregex_iterator()));
        EXPECT_EQ(n, c.allocations) << c.source << c.options.back() << "\n" << text;
    }
}

// A temporary passed to a call with alternate returns is released right
// after the call, before the branch that takes them: every way on passes
// the release, in a loop too, at -O0 and -O3 and with the optional
// preparation steps.
TEST_F(MpvRun, TemporariesOfACallWithAlternateReturnsAreReleasedBeforeItsBranch) {
    const char* const source =
        "subroutine s(a, n, m, hits)\ninteger n, m, k, hits\nreal a(n)\ndo k = 1, m\n"
        "call t(a(n:1:-1) + 1.0, n, *10)\ncycle\n10 hits = hits + 1\nend do\nend\n";
    static const std::regex line("[^\n]*\n");
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"-O0"}, {"-O3"}, {"-O3", "-zmpa=K1400000"}}) {
        std::vector<std::string> args = options;
        args.push_back("-zdump=mpa");
        const std::string text = compile(source, args);
        std::string previous;
        int branches = 0, releases_before = 0, releases = 0;
        for (auto m = std::sregex_iterator(text.begin(), text.end(), line); m != std::sregex_iterator(); ++m) {
            const std::string l = m->str();
            if (std::regex_search(l, std::regex("^; [0-9a-f]+ gotbl "))) {
                ++branches;
                releases_before += previous.find("#0x46 #0 #0x20") != std::string::npos;
            }
            releases += l.find("#0x46 #0 #0x20") != std::string::npos;
            if (l.rfind("; ", 0) == 0) previous = l;
        }
        EXPECT_EQ(branches, 1) << options.back() << "\n" << text;
        EXPECT_EQ(releases_before, 1) << options.back() << "\n" << text;
        EXPECT_EQ(releases, 1) << options.back() << "\n" << text;
    }
}

}  // namespace
