// OpenMP directive lines read from sources under -Nopenmp: the construct
// records FE1 makes, in statement order, and the checks FE2 runs on them.
#include <algorithm>
#include <string>
#include <vector>

#include "driver/base/long_options.h"
#include "front/sema/omp_directives.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

namespace k = scan::omp_kind;

class OmpSourceTest : public testing::Fe2Fixture {
protected:
    void SetUp() override {
        Fe2Fixture::SetUp();
        driver::set_openmp_directives(true);
    }
    void TearDown() override {
        driver::set_openmp_directives(false);
        Fe2Fixture::TearDown();
    }
    // The directive codes of the unit's OpenMP items in statement order.
    std::vector<int> codes() const {
        std::vector<int> v;
        for (scan::StatementItem* i : items())
            if (i->code == scan::code::kOpenMp) v.push_back(static_cast<scan::OmpDirectiveItem*>(i)->construct->directive);
        return v;
    }
    scan::OmpConstruct* construct(int n) const {
        int i = 0;
        for (scan::StatementItem* it : items())
            if (it->code == scan::code::kOpenMp && i++ == n) return static_cast<scan::OmpDirectiveItem*>(it)->construct;
        return nullptr;
    }
    static std::vector<std::string> names(const front::Der* d) {
        std::vector<std::string> v;
        for (; d; d = d->next) v.push_back(static_cast<const il::Var*>(d->object)->name.spelling->text());
        return v;
    }
    std::vector<int> all_messages() const {
        std::vector<int> v = fe1_messages;
        for (int n : numbers()) v.push_back(n);
        return v;
    }
};

const char* const kHead = "program p\ninteger i, n, s, j, m\nreal x, y\nlogical l\ncommon /c/ y\nn = 4\n";

struct NestingCase {
    const char* what;
    const char* body;
    std::vector<int> codes;
    std::vector<int> messages;
};

const NestingCase kNesting[] = {
    {"PARALLEL DO with its END", "!$omp parallel do private(j) reduction(+:s)\ndo i = 1, n\ns = s + i\nend do\n"
                                 "!$omp end parallel do\n",
     {k::kParallel, k::kDo, k::kEndDo, k::kEndParallel}, {}},
    {"a DO whose loop ends without END DO", "!$omp parallel\n!$omp do\ndo i = 1, n\ns = s + i\nend do\nx = 1\n"
                                             "!$omp end parallel\n",
     {k::kParallel, k::kDo, k::kEndDo, k::kEndParallel}, {}},
    {"the END DO made before a BARRIER", "!$omp parallel\n!$omp do\ndo i = 1, n\ns = s + i\nend do\n!$omp barrier\n"
                                          "!$omp end parallel\n",
     {k::kParallel, k::kDo, k::kEndDo, k::kBarrier, k::kEndParallel}, {}},
    {"PARALLEL SECTIONS with two sections", "!$omp parallel sections\nx = 1\n!$omp section\ny = 2\n"
                                            "!$omp end parallel sections\n",
     {k::kParallel, k::kSections, k::kSection, k::kEndSectionBlock, k::kSection, k::kEndSectionBlock,
      k::kEndSections, k::kEndParallel},
     {}},
    {"SINGLE, MASTER, CRITICAL and ATOMIC", "!$omp parallel\n!$omp single\nx = 1\n!$omp end single nowait\n"
                                            "!$omp master\ny = 1\n!$omp end master\n!$omp critical (lk)\ns = s + 1\n"
                                            "!$omp end critical (lk)\n!$omp atomic\ns = s + 1\n!$omp end parallel\n",
     {k::kParallel, k::kSingle, k::kEndSingle, k::kMaster, k::kEndMaster, k::kCritical, k::kEndCritical, k::kAtomic,
      k::kEndParallel},
     {}},
    {"an unknown directive", "!$omp paralel\nx = 1\n", {}, {1815}},
    {"END DO without DO", "!$omp parallel\n!$omp end do\n!$omp end parallel\n", {k::kParallel, k::kEndParallel},
     {1816}},
    {"a DO directive before an assignment", "!$omp do\nx = 1\n", {k::kDo, k::kEndDo}, {1814}},
    {"a BARRIER in a SINGLE", "!$omp parallel\n!$omp single\n!$omp barrier\n!$omp end single\n!$omp end parallel\n",
     {k::kParallel, k::kSingle, k::kEndSingle, k::kEndParallel}, {1816}},
    {"a DO nested in a DO of the region", "!$omp parallel\n!$omp do\ndo i = 1, n\n!$omp do\ndo j = 1, n\nend do\n"
                                          "end do\n!$omp end parallel\n",
     {k::kParallel, k::kDo, k::kEndDo, k::kEndParallel}, {1818}},
    {"a clause the directive does not take", "!$omp do copyin(/c/)\ndo i = 1, n\nend do\n", {k::kDo, k::kEndDo},
     {1824}},
    {"an END directive's clause on PARALLEL", "!$omp parallel nowait\n!$omp end parallel\n",
     {k::kParallel, k::kEndParallel}, {1824}},
    {"a clause on MASTER and on END DO", "!$omp parallel\n!$omp master private(x)\n!$omp end master\n!$omp do\n"
                                         "do i = 1, n\nend do\n!$omp end do copyin(/c/)\n!$omp end parallel\n",
     {k::kParallel, k::kMaster, k::kEndMaster, k::kDo, k::kEndDo, k::kEndParallel}, {1824, 1824}},
    {"a REDUCTION of an INTEGER by .AND.", "!$omp parallel reduction(.and.: i)\n!$omp end parallel\n",
     {k::kParallel, k::kEndParallel}, {2806}},
    {"a PARALLEL left open", "!$omp parallel\nx = 1\n", {k::kParallel, k::kEndParallel}, {1806}},
    {"a COMMON block in a REDUCTION list", "!$omp parallel reduction(+: /c/)\n!$omp end parallel\n",
     {k::kParallel, k::kEndParallel}, {1835}},
    {"END CRITICAL without the name", "!$omp critical (lk)\nx = 1\n!$omp end critical\n", {k::kCritical, k::kEndCritical},
     {1819, 1806}},
    {"END CRITICAL naming an unnamed one", "!$omp critical\nx = 1\n!$omp end critical (lk)\n",
     {k::kCritical, k::kEndCritical}, {1820, 1806}},
    {"ORDERED in a DO with the ORDERED clause", "!$omp do ordered\ndo i = 1, n\n!$omp ordered\ns = s + i\n"
                                                "!$omp end ordered\nend do\n",
     {k::kDo, k::kOrdered, k::kEndOrdered, k::kEndDo}, {}},
    {"ORDERED in a region outside any DO", "!$omp parallel\n!$omp ordered\nx = 1\n!$omp end ordered\n"
                                           "!$omp end parallel\n",
     {k::kParallel, k::kEndParallel}, {1821, 1816}},
    {"ORDERED in a DO without the ORDERED clause", "!$omp parallel do\ndo i = 1, n\n!$omp ordered\ns = s + i\n"
                                                   "!$omp end ordered\nend do\n",
     {k::kParallel, k::kDo, k::kEndDo, k::kEndParallel}, {1823, 1816}},
    {"ORDERED in an ORDERED of the same DO", "!$omp do ordered\ndo i = 1, n\n!$omp ordered\n!$omp ordered\n"
                                             "s = s + i\n!$omp end ordered\n!$omp end ordered\nend do\n",
     {k::kDo, k::kOrdered, k::kEndOrdered, k::kEndDo}, {1822, 1816}},
    {"ORDERED in a CRITICAL of the DO", "!$omp do ordered\ndo i = 1, n\n!$omp critical\n!$omp ordered\n"
                                        "s = s + i\n!$omp end ordered\n!$omp end critical\nend do\n",
     {k::kDo, k::kCritical, k::kEndCritical, k::kEndDo}, {1816, 1816}},
    {"a COMMON block in a FLUSH list", "!$omp flush (x, /c/)\n", {}, {1836}},
    {"NOWAIT with COPYPRIVATE on END SINGLE", "!$omp parallel private(x)\n!$omp single\nx = 1\n"
                                              "!$omp end single copyprivate(x) nowait\n!$omp end parallel\n",
     {k::kParallel, k::kSingle, k::kEndSingle, k::kEndParallel}, {1843}},
    {"assignments in a WORKSHARE and a PRINT",
     "!$omp parallel workshare\nx = 1\ny = x\nprint *, x\n!$omp end parallel workshare\n",
     {k::kParallel, k::kWorkshare, k::kEndWorkshare, k::kEndParallel}, {1844}},
};

TEST_F(OmpSourceTest, ConstructRecordsInStatementOrder) {
    for (const NestingCase& c : kNesting) {
        compile(std::string(kHead) + c.body + "end\n");
        EXPECT_EQ(codes(), c.codes) << c.what;
        EXPECT_EQ(all_messages(), c.messages) << c.what;
    }
}

// The clauses of a combined directive: the DO keeps SCHEDULE, LASTPRIVATE
// and FIRSTPRIVATE; the rest stays on the PARALLEL. Ends pair with their
// openers.
TEST_F(OmpSourceTest, CombinedClausesAndPartners) {
    compile(std::string(kHead) +
            "!$omp parallel do private(j) shared(n), firstprivate(x) lastprivate(i) &\n"
            "!$omp& reduction(+: s) reduction(max: m) schedule(static, 2) if(n > 100) num_threads(2)\n"
            "do i = 1, n\ns = s + i\nend do\nend\n");
    ASSERT_EQ(codes(), (std::vector<int>{k::kParallel, k::kDo, k::kEndDo, k::kEndParallel}));
    EXPECT_EQ(all_messages(), std::vector<int>{});
    scan::OmpConstruct* par = construct(0);
    scan::OmpConstruct* loop = construct(1);
    EXPECT_EQ(names(par->private_list), (std::vector<std::string>{"J"}));
    EXPECT_EQ(names(loop->firstprivate), (std::vector<std::string>{"X"}));
    EXPECT_EQ(names(loop->lastprivate), (std::vector<std::string>{"I"}));
    EXPECT_EQ(par->firstprivate, nullptr);
    EXPECT_EQ(loop->schedule, scan::kOmpScheduleStatic);
    EXPECT_NE(loop->chunk, nullptr);
    EXPECT_NE(par->if_expression, nullptr);
    EXPECT_NE(par->num_threads, nullptr);
    ASSERT_NE(par->reductions, nullptr);
    int groups = 0;
    for (const scan::OmpReduction* r = par->reductions; r; r = r->next) ++groups;
    EXPECT_EQ(groups, 2);
    EXPECT_EQ(construct(2)->matching, loop);
    EXPECT_EQ(loop->matching, construct(2));
    EXPECT_EQ(construct(3)->matching, par);
    // The loop's DO variable is its index.
    ASSERT_NE(loop->entry, nullptr);
    ASSERT_NE(loop->entry->indices, nullptr);
    EXPECT_EQ(static_cast<const il::Var*>(loop->entry->indices->object)->name.spelling->text(), std::string("I"));
}

// The variables a region names get their attributes from FE2: DEFAULT(NONE)
// wants each in a clause; otherwise they are shared, and the DO variable of
// a loop in the region is private.
TEST_F(OmpSourceTest, RegionReferencesTakeTheirAttributes) {
    compile(std::string(kHead) + "!$omp parallel default(none) shared(n)\nx = n\n!$omp critical\ns = s + 1\n"
                                 "!$omp end critical\n!$omp end parallel\nend\n");
    EXPECT_EQ(all_messages(), (std::vector<int>{2805, 2805}));
    compile(std::string(kHead) + "!$omp parallel private(m)\nx = n\ndo j = 1, n\nm = j\nend do\n"
                                 "!$omp end parallel\nend\n");
    EXPECT_EQ(all_messages(), std::vector<int>{});
    scan::OmpConstruct* par = construct(0);
    std::vector<std::string> shared = names(par->shared);
    std::sort(shared.begin(), shared.end());
    EXPECT_EQ(shared, (std::vector<std::string>{"N", "X"}));
    std::vector<std::string> own = names(par->private_list);
    std::sort(own.begin(), own.end());
    EXPECT_EQ(own, (std::vector<std::string>{"J", "M"}));
}

// A THREADPRIVATE variable or COMMON member takes no clause: DEFAULT(NONE)
// asks none for it (no 2805) and DEFAULT(PRIVATE) makes no private copy.
TEST_F(OmpSourceTest, ThreadprivateTakesNoDefault) {
    const std::string head = "subroutine p(n)\ninteger k, n\ncommon /t/ k\n!$omp threadprivate(/t/)\n"
                             "real, save :: v\n!$omp threadprivate(v)\n";
    for (const char* dk : {"none", "private"}) {
        compile(head + "!$omp parallel default(" + dk + ") shared(n)\nk = n\nv = 1.0\n!$omp end parallel\nend\n");
        EXPECT_EQ(all_messages(), std::vector<int>{}) << dk;
        EXPECT_EQ(names(construct(0)->private_list), std::vector<std::string>{}) << dk;
    }
}

// A variable the PARALLEL gives an attribute (DEFAULT(PRIVATE) included)
// keeps it inside the DO, SECTIONS and SINGLE of the region: they make no
// copy of their own unless their clauses name it.
TEST_F(OmpSourceTest, NestedConstructsKeepTheRegionsAttributes) {
    struct Row {
        const char* what;
        const char* body;
        int nested;                           // the construct whose PRIVATE list is checked
        std::vector<std::string> region_private, nested_private;
        std::vector<int> messages;
    };
    const Row rows[] = {
        {"DO under DEFAULT(PRIVATE)",
         "!$omp parallel default(private) shared(s)\nm = 3\n!$omp do reduction(+: s)\ndo i = 1, n\ns = s + m * i\n"
         "end do\n!$omp end do\n!$omp end parallel\n",
         1, {"I", "M", "N"}, {}, {}},
        {"SECTIONS under DEFAULT(PRIVATE)",
         "!$omp parallel default(private) shared(s)\nm = 3\n!$omp sections\n!$omp section\nx = m\n!$omp section\n"
         "y = m\n!$omp end sections\ns = x + y\n!$omp end parallel\n",
         1, {"M", "X", "Y"}, {}, {}},
        {"SINGLE after a SECTIONS under DEFAULT(PRIVATE)",
         "!$omp parallel default(private) shared(s)\n!$omp sections\n!$omp section\nx = 1\n!$omp end sections\n"
         "!$omp single\nj = m\n!$omp end single\n!$omp end parallel\n",
         5, {"J", "M", "X"}, {}, {}},
        {"a DO naming the variable in its own PRIVATE",
         "!$omp parallel default(private) shared(s)\nm = 3\n!$omp do private(m) reduction(+: s)\ndo i = 1, n\n"
         "m = i\ns = s + m\nend do\n!$omp end do\n!$omp end parallel\n",
         1, {"I", "M", "N"}, {"M"}, {}},
        {"DEFAULT(NONE): the PARALLEL's clauses cover the DO",
         "!$omp parallel default(none) shared(s, n) private(m)\nm = 3\n!$omp do reduction(+: s)\ndo i = 1, n\n"
         "s = s + m * i\nend do\n!$omp end do\n!$omp end parallel\n",
         1, {"M"}, {"I"}, {}},
        {"DEFAULT(NONE): a DO variable without any attribute",
         "!$omp parallel default(none) shared(s, n)\n!$omp do reduction(+: s)\ndo i = 1, n\ns = s + j * i\n"
         "end do\n!$omp end do\n!$omp end parallel\n",
         1, {}, {"I"}, {2805}},
    };
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    for (const Row& r : rows) {
        compile(std::string(kHead) + r.body + "end\n");
        EXPECT_EQ(all_messages(), r.messages) << r.what;
        ASSERT_NE(construct(r.nested), nullptr) << r.what;
        EXPECT_EQ(sorted(names(construct(0)->private_list)), r.region_private) << r.what;
        EXPECT_EQ(sorted(names(construct(r.nested)->private_list)), r.nested_private) << r.what;
    }
}

// A branch stays inside its structured block: out of one or into one is
// message 2817 at the branch, once per statement.
TEST_F(OmpSourceTest, BranchesInAndOutOfStructuredBlocks) {
    struct Row {
        const char* what;
        const char* body;
        std::vector<int> messages;
    };
    const Row rows[] = {
        {"GO TO out of a region", "!$omp parallel\ngo to 10\n!$omp end parallel\n10 continue\n", {2817}},
        {"GO TO into a region", "go to 10\n!$omp parallel\n10 continue\n!$omp end parallel\n", {2817}},
        {"GO TO inside a region", "!$omp parallel\nif (l) go to 10\nx = 1\n10 continue\n!$omp end parallel\n", {}},
        {"GO TO around a region", "if (l) go to 10\n!$omp parallel\nx = 1\n!$omp end parallel\n10 continue\n", {}},
        {"out of a CRITICAL inside the region",
         "!$omp parallel\n!$omp critical\nif (l) go to 10\n!$omp end critical\n10 continue\n!$omp end parallel\n",
         {2817}},
        {"arithmetic IF out of a region", "!$omp parallel\nif (n) 10, 20, 20\n20 continue\n!$omp end parallel\n"
                                          "10 continue\n",
         {2817}},
        {"computed GO TO with two targets outside", "!$omp parallel\ngo to (10, 20) n\n!$omp end parallel\n"
                                                    "10 continue\n20 continue\n",
         {2817}},
        {"from one SECTION to another", "!$omp parallel sections\n!$omp section\ngo to 10\n!$omp section\n"
                                        "10 continue\n!$omp end parallel sections\n",
         {2817}},
        {"to the loop's end inside a DO construct",
         "!$omp parallel do\ndo 10 i = 1, n\nif (l) go to 10\ns = s + i\n10 continue\n", {}},
        {"IF (l) EXIT of a loop around the region",
         "do j = 1, n\n!$omp parallel\nif (l) exit\n!$omp end parallel\nend do\n", {1842}},
    };
    for (const Row& r : rows) {
        compile(std::string(kHead) + r.body + "end\n");
        EXPECT_EQ(all_messages(), r.messages) << r.what;
    }
}

// EXIT and CYCLE stay inside their structured block: of a loop outside the
// innermost construct 1842, EXIT of a DO construct's own loop 1805, CYCLE
// of it out of its ORDERED construct 1839; one message per statement.
TEST_F(OmpSourceTest, ExitAndCycleLeavingStructuredBlocks) {
    struct Row {
        const char* what;
        const char* body;
        std::vector<int> messages;
    };
    const Row rows[] = {
        {"EXIT of a loop around a region", "do j = 1, n\n!$omp parallel\nexit\n!$omp end parallel\nend do\n", {1842}},
        {"CYCLE of a loop around a region", "do j = 1, n\n!$omp parallel\ncycle\n!$omp end parallel\nend do\n",
         {1842}},
        {"named EXIT out of a CRITICAL", "outer: do j = 1, n\n!$omp parallel\ndo i = 1, n\n!$omp critical\n"
                                         "if (l) exit outer\n!$omp end critical\nend do\n!$omp end parallel\nend do outer\n",
         {1842}},
        {"EXIT of the DO construct's loop", "!$omp parallel do\ndo i = 1, n\nif (i > 2) exit\ns = s + i\nend do\n", {1805}},
        {"EXIT of an orphaned DO's loop", "!$omp do\ndo i = 1, n\nexit\nend do\n", {1805}},
        {"CYCLE of the DO construct's loop out of ORDERED",
         "!$omp parallel do ordered\ndo i = 1, n\n!$omp ordered\nif (l) cycle\n!$omp end ordered\nend do\n", {1839}},
        {"CYCLE of the DO construct's loop out of a CRITICAL",
         "!$omp parallel do\ndo i = 1, n\n!$omp critical\ncycle\n!$omp end critical\nend do\n", {1842}},
        {"EXIT out of a SECTION", "do j = 1, n\n!$omp parallel sections\n!$omp section\nexit\n"
                                  "!$omp end parallel sections\nend do\n",
         {1842}},
        {"EXIT out of SINGLE and MASTER", "!$omp parallel\ndo j = 1, n\n!$omp single\nif (l) exit\n!$omp end single\n"
                                          "!$omp master\nif (l) cycle\n!$omp end master\nend do\n!$omp end parallel\n",
         {1842, 1842}},
        {"CYCLE of the DO construct's own loop", "!$omp parallel do\ndo i = 1, n\nif (i > 2) cycle\ns = s + i\nend do\n",
         {}},
        {"EXIT and CYCLE of a loop inside the block",
         "!$omp parallel\ndo j = 1, n\nif (l) cycle\nif (j > 2) exit\nend do\n!$omp end parallel\n", {}},
        {"EXIT of an inner loop of the DO construct",
         "!$omp parallel do\ndo i = 1, n\ndo j = 1, n\nif (j > i) exit\nend do\nend do\n", {}},
        {"EXIT of a loop around a region, outside it", "do j = 1, n\n!$omp parallel\nx = 1\n!$omp end parallel\n"
                                                       "if (l) exit\nend do\n",
         {}},
    };
    for (const Row& r : rows) {
        compile(std::string(kHead) + r.body + "end\n");
        EXPECT_EQ(all_messages(), r.messages) << r.what;
    }
}

// THREADPRIVATE variables join one THREADPRIVATE COMMON block of the unit,
// "_OMP_TP_" and its name, in the order named; COPYIN then takes them. A
// name that is no variable of the unit's static storage is 1838.
TEST_F(OmpSourceTest, ThreadprivateVariablesJoinTheUnitsBlock) {
    compile("subroutine sub\ninteger, save :: x = 1\nreal, save :: y(3)\ncharacter(4) :: t\n"
            "!$omp threadprivate(x, y)\n!$omp threadprivate(t)\nsave t\n"
            "!$omp parallel copyin(x, t)\nx = x + 1\n!$omp end parallel\nend\n");
    EXPECT_EQ(all_messages(), std::vector<int>{});
    const il::Var* x = variable("x");
    ASSERT_NE(x, nullptr);
    const auto* block = static_cast<const scan::CommonBlock*>(x->common_block);
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block->name->text(), "_OMP_TP_SUB");
    EXPECT_TRUE(block->marks & scan::kCommonOmpThreadprivate);
    std::vector<std::string> members;
    for (const scan::CommonMember* m = block->members; m; m = m->next) members.push_back(m->symbol->name.spelling->text());
    EXPECT_EQ(members, (std::vector<std::string>{"X", "Y", "T"}));
    EXPECT_EQ(variable("y")->common_block, block);
    // A module's variable stays in the module's storage, marked.
    compile("module m\ninteger :: k = 1\n!$omp threadprivate(k)\nend module\n");
    EXPECT_EQ(all_messages(), std::vector<int>{});
    ASSERT_NE(variable("k"), nullptr);
    EXPECT_TRUE(scan::is_threadprivate(variable("k")));
    const auto* storage = static_cast<const scan::CommonBlock*>(variable("k")->common_block);
    EXPECT_TRUE(!storage || std::string(storage->name->text()).rfind("_OMP_TP_", 0) != 0);

    struct Row {
        const char* what;
        const char* source;
        std::vector<int> messages;
    };
    const Row rows[] = {
        {"a dummy", "subroutine s(d)\ninteger d\n!$omp threadprivate(d)\nend\n", {1838}},
        {"a POINTER", "subroutine s\ninteger, pointer, save :: p\n!$omp threadprivate(p)\nend\n", {1838}},
        {"an ALLOCATABLE array", "subroutine s\ninteger, allocatable, save :: a(:)\n!$omp threadprivate(a)\nend\n",
         {1838}},
        {"an automatic array", "subroutine s(n)\ninteger n\nreal w(n)\n!$omp threadprivate(w)\nend\n", {1838}},
        {"a member of a COMMON block", "subroutine s\ninteger c\ncommon /b/ c\n!$omp threadprivate(c)\nend\n",
         {1838}},
        {"named twice", "subroutine s\ninteger, save :: k\n!$omp threadprivate(k, k)\nend\n", {1838}},
        // Each thread's copy would share the ALLOCATABLE components' storage.
        {"a type with an ALLOCATABLE component",
         "subroutine s\ntype t\ninteger, allocatable :: v(:)\nend type\ntype(t), save :: x(2)\n"
         "!$omp threadprivate(x)\nend\n",
         {1838}},
        {"a module's variable of a type whose component has one",
         "module m\ntype i\ninteger, allocatable :: v(:)\nend type\ntype o\ntype(i) :: c\ninteger :: k = 1\n"
         "end type\ntype(o) :: x\n!$omp threadprivate(x)\nend module\n",
         {1838}},
        {"a type with a POINTER component", "subroutine s\ntype t\ninteger, pointer :: p(:)\nend type\n"
                                            "type(t), save :: x\n!$omp threadprivate(x)\nend\n",
         {}},
        {"a host's variable", "subroutine s\ninteger, save :: k\ncontains\nsubroutine t\n"
                              "!$omp threadprivate(k)\nend subroutine\nend\n",
         {1838}},
        // A local must be saved by the unit's END; a main program's is.
        {"an unsaved local", "subroutine s\ninteger k, m\n!$omp threadprivate(k, m)\nsave m\nend\n", {1838}},
        {"a local saved after", "subroutine s\ninteger k, m\n!$omp threadprivate(k, m)\nsave\nend\n", {}},
        // Named before its declaration, which saves it.
        {"a local declared after with SAVE",
         "subroutine s\nimplicit none\n!$omp threadprivate(k)\ninteger, save :: k(2)\nk = 1\nend\n", {}},
        {"a module procedure's local declared after with SAVE",
         "module m\ncontains\nsubroutine t\n!$omp threadprivate(k)\nreal(8), save :: k\nk = 1\n"
         "end subroutine\nend module\n",
         {}},
        {"a local declared after without SAVE",
         "subroutine s\nimplicit none\n!$omp threadprivate(k)\ninteger :: k\nk = 1\nend\n", {1838}},
        {"a local given a value after", "subroutine s\ninteger k\n!$omp threadprivate(k)\ndata k /1/\nend\n",
         {}},
        {"a main program's local", "program p\ninteger k\n!$omp threadprivate(k)\nk = 1\nend\n", {}},
        {"an internal procedure's local", "program p\ncontains\nsubroutine t\ninteger k\n"
                                          "!$omp threadprivate(k)\nend subroutine\nend\n",
         {1838}},
    };
    for (const Row& r : rows) {
        compile(r.source);
        EXPECT_EQ(all_messages(), r.messages) << r.what;
    }
}

TEST_F(OmpSourceTest, FixedFormSentinelsAndPlainComments) {
    block_.fixed_form = 1;
    compile("      program p\n      integer i, s\nc$omp parallel\n*$omp critical\n      s = s + 1\n"
            "!$omp end critical\nc$omp end\nc$omp& parallel\n      end\n");
    EXPECT_EQ(codes(), (std::vector<int>{k::kParallel, k::kCritical, k::kEndCritical, k::kEndParallel}));
    EXPECT_EQ(all_messages(), std::vector<int>{});
    block_.fixed_form = 0;
    driver::set_openmp_directives(false);
    compile(std::string(kHead) + "!$omp parallel\nx = 1\n!$omp end parallel\nend\n");
    EXPECT_EQ(codes(), std::vector<int>{});
    EXPECT_EQ(all_messages(), std::vector<int>{});
}

}  // namespace
}  // namespace rzq::sema
