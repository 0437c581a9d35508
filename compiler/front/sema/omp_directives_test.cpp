// OpenMP directives in FE2, on construct records built as the directive
// parser makes them.
#include "front/sema/omp_directives.h"

#include <strings.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "front/const/literals.h"
#include "front/const/temporaries.h"
#include "front/scan/names.h"
#include "front/sema/sema_test_util.h"
#include "front/sema/storage_standin.h"
#include "front/sema/value_descriptors.h"

namespace rzq::sema {
namespace {

namespace k = scan::omp_kind;

class OmpTest : public testing::Fe2Fixture {
public:
    // The source compiled (statements "t = <expression>" supply the clause
    // expressions' tokens); the first statement is the directive's position.
    void prepare(const std::string& source) {
        compile(source);
        ASSERT_TRUE(numbers().empty());
        Fe2StatementState& s = fe2_statement_state();
        s.unit = unit;
        ASSERT_FALSE(items().empty());
        position_ = items().front()->statement;
    }
    front::Dex* expression(int n) {
        int i = 0;
        for (scan::StatementItem* it : items())
            if (it->code == scan::code::kAssignment && i++ == n)
                return static_cast<AnalysedAssignment*>(it)->expression_tokens;
        ADD_FAILURE() << "no assignment " << n;
        return nullptr;
    }
    scan::OmpConstruct* construct(int directive) {
        auto* c = arena_.make<scan::OmpConstruct>(scan::kOmpConstructKind);
        c->directive = static_cast<std::uint8_t>(directive);
        return c;
    }
    scan::OmpStackEntry* entry(scan::OmpConstruct* c, std::initializer_list<const char*> referenced = {}) {
        auto* e = static_cast<scan::OmpStackEntry*>(arena_.raw(sizeof(scan::OmpStackEntry)));
        *e = scan::OmpStackEntry{};
        e->construct = c;
        e->directive = c->directive;
        scan::OmpVariableNode** tail = &e->referenced;
        for (const char* name : referenced) {
            auto* n = static_cast<scan::OmpVariableNode*>(arena_.raw(sizeof(scan::OmpVariableNode)));
            n->next = nullptr;
            n->variable = var(name);
            *tail = n;
            tail = &n->next;
        }
        c->entry = e;
        return e;
    }
    front::Der* list(std::initializer_list<void*> objects) {
        front::Der* first = nullptr;
        front::Der** tail = &first;
        for (void* o : objects) {
            auto* d = arena_.make<front::Der>(scan::kOmpItemKind);
            d->object = o;
            *tail = d;
            tail = &d->next;
        }
        return first;
    }
    il::Var* var(const char* name) {
        il::Var* v = variable(name);
        EXPECT_NE(v, nullptr) << name;
        return v;
    }
    scan::CommonBlock* block(const char* name) {
        for (scan::CommonBlock* b = unit->common_blocks; b; b = b->next)
            if (b->name && strcasecmp(b->name->text(), name) == 0) return b;
        ADD_FAILURE() << name;
        return nullptr;
    }
    scan::OmpReduction* reduction(int op, std::initializer_list<void*> items, const char* procedure = nullptr) {
        auto* r = arena_.make<scan::OmpReduction>(scan::kOmpReductionKind);
        r->code = static_cast<std::int16_t>(op);
        r->items = list(items);
        if (procedure) {
            r->flags = scan::kOmpReductionByName;
            const std::string upper = procedure;
            r->procedure = scan::make_name(arena_, upper.c_str(), upper.c_str(),
                                           static_cast<std::uint32_t>(upper.size()), false);
        }
        return r;
    }
    void run(scan::OmpConstruct* c) {
        auto* item = arena_.make<OmpDirectiveItem>(scan::kStatementItemKind);
        item->code = scan::code::kOpenMp;
        item->statement = position_;
        item->construct = c;
        fe2_statement_state().current_statement = item;
        fe2_set_current_statement(position_);
        fe2_omp_directive();
    }
    static std::vector<const il::Var*> vars(const front::Der* d) {
        std::vector<const il::Var*> v;
        for (; d; d = d->next) v.push_back(static_cast<const il::Var*>(d->object));
        return v;
    }
    std::string insert(int n) const {
        const driver::MessageGroup* g = unit_ ? unit_->message_groups : nullptr;
        if (!g || !g->first || g->first->insert_count <= n || !g->first->inserts[n]) return {};
        return g->first->inserts[n];
    }

    // A PARALLEL PRIVATE(/C/) with a DO nested in it naming A, a member of /C/.
    scan::OmpConstruct* nested_do(bool as_private) {
        scan::OmpConstruct* par = construct(k::kParallel);
        par->private_list = list({block("c")});
        scan::OmpStackEntry* e = entry(par);
        scan::OmpConstruct* loop = construct(k::kDo);
        (as_private ? loop->private_list : loop->firstprivate) = list({var("a")});
        auto* n = static_cast<scan::OmpNestedNode*>(arena_.raw(sizeof(scan::OmpNestedNode)));
        *n = scan::OmpNestedNode{};
        n->directive = k::kDo;
        n->construct = loop;
        n->position = position_;
        e->nested = n;
        return par;
    }

    scan::RecordArena arena_;
    scan::StatementNode* position_ = nullptr;
};

struct ClauseCase {
    const char* what;
    const char* source;
    std::function<scan::OmpConstruct*(OmpTest&)> build;
    std::vector<int> messages;
};


const char* const kDeclarations =
    "program p\ninteger n\nlogical l, m\ninteger i\nreal x\ndouble precision d\nreal a\ncommon /c/ a\n"
    "t = n\nt = 1.5\nm = l\nt = 2\nend\n";

// Dummies: a scalar, explicit-shape, assumed-shape and assumed-size arrays.
const char* const kDummies =
    "subroutine s(x, e, h, z)\nreal x, e(2, 3), h(:), z(*)\nx = e(1, 1) + h(1) + z(1)\nend\n";

const ClauseCase kClauseCases[] = {
    {"IF of an INTEGER", kDeclarations,
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->if_expression = t.expression(0);
         return c;
     },
     {2801}},
    {"IF of a LOGICAL", kDeclarations,
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->if_expression = t.expression(2);
         return c;
     },
     {}},
    {"NUM_THREADS of a REAL", kDeclarations,
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->num_threads = t.expression(1);
         return c;
     },
     {2818}},
    {"a REAL chunk", kDeclarations,
     [](OmpTest& t) {
         auto* c = t.construct(k::kDo);
         c->schedule = scan::kOmpScheduleStatic;
         c->chunk = t.expression(1);
         return c;
     },
     {2800}},
    {"REDUCTION(.AND.: I)", kDeclarations,
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->reductions = t.reduction(16, {t.var("i")});
         return c;
     },
     {2806}},
    {"REDUCTION(+: L)", kDeclarations,
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->reductions = t.reduction(3, {t.var("l")});
         return c;
     },
     {2806}},
    {"REDUCTION(.EOR.: L)", kDeclarations,
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->reductions = t.reduction(34, {t.var("l")});
         return c;
     },
     {}},
    {"REDUCTION(SIN: X)", kDeclarations,
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->reductions = t.reduction(0, {t.var("x")}, "SIN");
         return c;
     },
     {2802}},
    {"REDUCTION(IIAND: I)", kDeclarations,
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->reductions = t.reduction(0, {t.var("i")}, "IIAND");
         return c;
     },
     {2802}},
    {"REDUCTION(IAND: X)", kDeclarations,
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->reductions = t.reduction(0, {t.var("x")}, "IAND");
         return c;
     },
     {2806}},
    {"REDUCTION(MAX: array)", "program p\ninteger w(3,2)\nw = 1\nend\n",
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->reductions = t.reduction(0, {t.var("w")}, "MAX");
         return c;
     },
     {}},
    {"REDUCTION(+: dummy array)", "subroutine s(q, n)\ninteger n\nreal q(n)\nq(1) = 0\nend\n",
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->reductions = t.reduction(3, {t.var("q")});
         return c;
     },
     {2808}},
    {"REDUCTION(+: automatic array)", "subroutine s(n)\ninteger n\nreal q(n)\nq(1) = 0\nend\n",
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->reductions = t.reduction(3, {t.var("q")});
         return c;
     },
     {2808}},
    {"REDUCTION(+: ALLOCATABLE array)", "program p\ninteger, allocatable :: w(:)\nallocate(w(2))\nend\n",
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->reductions = t.reduction(3, {t.var("w")});
         return c;
     },
     {2808}},
    {"REDUCTION(+: dummy scalar, explicit-shape dummy)", kDummies,
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->reductions = t.reduction(3, {t.var("x"), t.var("e")});
         return c;
     },
     {}},
    {"REDUCTION(+: assumed-shape dummy)", kDummies,
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->reductions = t.reduction(3, {t.var("h")});
         return c;
     },
     {2808}},
    {"REDUCTION(MAX: assumed-size dummy)", kDummies,
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->reductions = t.reduction(0, {t.var("z")}, "MAX");
         return c;
     },
     {2808}},
    {"PRIVATE, FIRSTPRIVATE, LASTPRIVATE of dummies", kDummies,
     [](OmpTest& t) {
         auto* c = t.construct(k::kDo);
         c->private_list = t.list({t.var("x")});
         c->firstprivate = t.list({t.var("e")});
         c->lastprivate = t.list({t.var("h")});
         return c;
     },
     {}},
    {"PRIVATE(assumed-size dummy)", kDummies,
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->private_list = t.list({t.var("z")});
         return c;
     },
     {2110}},
    {"FIRSTPRIVATE(assumed-size dummy)", kDummies,
     [](OmpTest& t) {
         auto* c = t.construct(k::kSections);
         c->firstprivate = t.list({t.var("z")});
         return c;
     },
     {2110}},
    {"LASTPRIVATE(assumed-size dummy)", kDummies,
     [](OmpTest& t) {
         auto* c = t.construct(k::kDo);
         c->lastprivate = t.list({t.var("z")});
         return c;
     },
     {2110}},
    {"PRIVATE(/C/, A)", kDeclarations,
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->private_list = t.list({t.block("c"), t.var("a")});
         return c;
     },
     {1808}},
    {"SHARED(A, /C/)", kDeclarations,
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->shared = t.list({t.var("a"), t.block("c")});
         return c;
     },
     {1809}},
    {"PRIVATE(/C/) and PRIVATE(X)", kDeclarations,
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->private_list = t.list({t.block("c"), t.var("x")});
         return c;
     },
     {}},
    {"COPYIN(/C/) not THREADPRIVATE", kDeclarations,
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->copyin = t.list({t.block("c")});
         return c;
     },
     {2810}},
    {"DEFAULT(NONE) referencing X", kDeclarations,
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->default_kind = scan::kOmpDefaultNone;
         t.entry(c, {"x"});
         return c;
     },
     {2805}},
    {"DEFAULT(NONE) with SHARED(X)", kDeclarations,
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->default_kind = scan::kOmpDefaultNone;
         c->shared = t.list({t.var("x")});
         t.entry(c, {"x"});
         return c;
     },
     {}},
    {"COPYPRIVATE(X) of a PRIVATE X", kDeclarations,
     [](OmpTest& t) {
         auto* single = t.construct(k::kSingle);
         single->private_list = t.list({t.var("x")});
         auto* c = t.construct(k::kEndSingle);
         c->matching = single;
         c->private_list = t.list({t.var("x")});
         return c;
     },
     {1808}},
    {"COPYPRIVATE(A) of a COMMON member", kDeclarations,
     [](OmpTest& t) {
         auto* c = t.construct(k::kEndSingle);
         c->matching = t.construct(k::kSingle);
         c->private_list = t.list({t.var("a")});
         return c;
     },
     {2810}},
    {"PRIVATE(/C/) FIRSTPRIVATE(A)", kDeclarations,
     [](OmpTest& t) {
         auto* c = t.construct(k::kParallel);
         c->private_list = t.list({t.block("c")});
         c->firstprivate = t.list({t.var("a")});
         return c;
     },
     {2809}},
    {"PRIVATE(A) of a THREADPRIVATE block", kDeclarations,
     [](OmpTest& t) {
         t.block("c")->marks |= scan::kCommonOmpThreadprivate;
         auto* c = t.construct(k::kParallel);
         c->private_list = t.list({t.var("a")});
         return c;
     },
     {1807}},
    {"COPYIN(A) of a THREADPRIVATE block", kDeclarations,
     [](OmpTest& t) {
         t.block("c")->marks |= scan::kCommonOmpThreadprivate;
         auto* c = t.construct(k::kParallel);
         c->copyin = t.list({t.var("a")});
         return c;
     },
     {}},
    {"PARALLEL PRIVATE(/C/), nested DO FIRSTPRIVATE(A)", kDeclarations,
     [](OmpTest& t) { return t.nested_do(false); },
     {1808}},
    {"PARALLEL PRIVATE(/C/), nested DO PRIVATE(A)", kDeclarations,
     [](OmpTest& t) { return t.nested_do(true); },
     {}},
    {"PRIVATE(I) with the pointer mark", kDeclarations,
     [](OmpTest& t) {
         t.var("i")->flags1 |= scan::kVar1OmpPointerItem;
         auto* c = t.construct(k::kParallel);
         c->private_list = t.list({t.var("i")});
         return c;
     },
     {2807}},
    {"LASTPRIVATE(I) of a label variable", kDeclarations,
     [](OmpTest& t) {
         t.var("i")->flags1 |= scan::kVar1LabelVariable;
         auto* c = t.construct(k::kDo);
         c->lastprivate = t.list({t.var("i")});
         return c;
     },
     {}},
    {"REDUCTION(+: I) with the pointer mark", kDeclarations,
     [](OmpTest& t) {
         t.var("i")->flags1 |= scan::kVar1OmpPointerItem;
         auto* c = t.construct(k::kParallel);
         c->reductions = t.reduction(3, {t.var("i")});
         return c;
     },
     {2807}},
    {"PARALLEL REDUCTION(+: /C/), nested DO FIRSTPRIVATE(A)", kDeclarations,
     [](OmpTest& t) {
         scan::OmpConstruct* par = t.nested_do(false);
         par->private_list = nullptr;
         par->reductions = t.reduction(3, {t.block("c")});
         return par;
     },
     {1813}},
    {"CRITICAL named by a dummy", "subroutine s(q)\nreal q\nt = q\nend\n",
     [](OmpTest& t) {
         auto* c = t.construct(k::kCritical);
         c->private_list = t.list({t.var("q")});
         return c;
     },
     {2804}},
    {"CRITICAL named by an array", "program p\nreal w(3)\nw(1) = 1\nend\n",
     [](OmpTest& t) {
         auto* c = t.construct(k::kCritical);
         c->private_list = t.list({t.var("w")});
         return c;
     },
     {2804}},
};

TEST_F(OmpTest, ClauseChecks) {
    for (const ClauseCase& k : kClauseCases) {
        SCOPED_TRACE(k.what);
        prepare(k.source);
        if (HasFatalFailure()) return;
        run(k.build(*this));
        EXPECT_EQ(numbers(), k.messages);
    }
}

TEST_F(OmpTest, CopyinOfAVariableOutsideThreadprivateBlocks) {
    prepare(kDeclarations);
    scan::OmpConstruct* c = construct(k::kParallel);
    c->copyin = list({var("x")});
    run(c);
    EXPECT_EQ(numbers(), std::vector<int>{2810});
    EXPECT_EQ(insert(0), "COPYIN");
    EXPECT_EQ(insert(1), "x");   // as written
}

TEST_F(OmpTest, DynamicScheduleGetsChunkOne) {
    prepare(kDeclarations);
    scan::OmpConstruct* c = construct(k::kDo);
    c->schedule = scan::kOmpScheduleDynamic;
    scan::OmpStackEntry* e = entry(c);
    run(c);
    EXPECT_TRUE(numbers().empty());
    ASSERT_EQ(scan::record_kind(c->chunk), il::kind::kCnt);
    EXPECT_EQ(front::integer_value(static_cast<const il::Cnt*>(c->chunk)), 1);
    EXPECT_NE(e->clause_descriptor, nullptr);

    scan::OmpConstruct* s = construct(k::kDo);
    s->schedule = scan::kOmpScheduleStatic;
    run(s);
    EXPECT_EQ(s->chunk, nullptr);
}

TEST_F(OmpTest, MaxAndMinReductionsAreSplitByType) {
    prepare(kDeclarations);
    scan::OmpConstruct* c = construct(k::kParallel);
    c->reductions = reduction(0, {var("i"), var("x"), var("d")}, "MAX");
    scan::OmpReduction* original = c->reductions;
    run(c);
    EXPECT_TRUE(numbers().empty());
    std::map<int, std::vector<const il::Var*>> by_code;
    for (const scan::OmpReduction* r = c->reductions; r; r = r->next) {
        EXPECT_EQ(r->kind, scan::kOmpReductionKind);
        EXPECT_EQ(r->flags, scan::kOmpReductionByName);
        by_code[r->code] = vars(r->items);
    }
    EXPECT_EQ(by_code.size(), 3u);
    EXPECT_EQ(by_code[51], std::vector<const il::Var*>{var("i")});
    EXPECT_EQ(by_code[53], std::vector<const il::Var*>{var("x")});
    EXPECT_EQ(by_code[54], std::vector<const il::Var*>{var("d")});
    EXPECT_EQ(original->code, 51);

    scan::OmpConstruct* m = construct(k::kParallel);
    m->reductions = reduction(0, {var("x"), var("d")}, "MIN");
    original = m->reductions;
    run(m);
    EXPECT_EQ(original->code, 61);   // the REAL(8) group stays
    EXPECT_EQ(vars(original->items), std::vector<const il::Var*>{var("d")});
    ASSERT_NE(m->reductions, original);
    EXPECT_EQ(m->reductions->code, 60);
    EXPECT_EQ(m->reductions->next, original);
}

TEST_F(OmpTest, CriticalNameMakesItsLockBlock) {
    prepare("program p\nreal lock1\nt = 1\nend\n");
    il::Var* v = var("lock1");
    scan::OmpConstruct* c = construct(k::kCritical);
    c->private_list = list({v});
    run(c);
    EXPECT_TRUE(numbers().empty());
    auto* b = static_cast<const scan::CommonBlock*>(v->common_block);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(unit->common_blocks, b);
    EXPECT_STREQ(b->name->text(), "___LOCK1");
    EXPECT_EQ(b->size, 4);
    EXPECT_EQ(b->flags & kCommonCriticalLock, kCommonCriticalLock);
    ASSERT_NE(b->members, nullptr);
    EXPECT_EQ(b->members->symbol, v);
    EXPECT_EQ(b->members->next, nullptr);
    EXPECT_EQ(v->type, front::kInteger4);
    EXPECT_NE(v->flags2 & scan::kVar2CommonMember, 0u);

    // A second CRITICAL of the name keeps its block.
    run(c);
    EXPECT_TRUE(numbers().empty());
    EXPECT_EQ(unit->common_blocks, b);
}

TEST_F(OmpTest, ParallelDoPrivatizesTheIndexAndSharesTheRest) {
    prepare("program p\ninteger i, n\nreal a(10)\ndo i = 1, n\na(i) = 0\nend do\nend\n");
    il::Var* i = var("i");
    scan::OmpConstruct* par = construct(k::kParallel);
    scan::OmpStackEntry* pe = entry(par, {"i", "a", "n", "a"});
    pe->directive = k::kParallelDo;
    scan::OmpConstruct* loop = construct(k::kDo);
    scan::OmpStackEntry* de = entry(loop);
    de->indices = list({i});
    de->enclosing = pe;
    de->region_mark = 1;
    auto* nested = static_cast<scan::OmpNestedNode*>(arena_.raw(sizeof(scan::OmpNestedNode)));
    *nested = scan::OmpNestedNode{};
    nested->directive = k::kDo;
    nested->construct = loop;
    nested->indices = list({i});
    nested->flags = scan::kOmpNestedCombined;
    pe->nested = nested;

    run(par);
    run(loop);
    EXPECT_TRUE(numbers().empty());
    EXPECT_EQ(vars(loop->private_list), std::vector<const il::Var*>{i});
    EXPECT_EQ(par->private_list, nullptr);
    std::vector<const il::Var*> shared = vars(par->shared);
    EXPECT_EQ(std::count(shared.begin(), shared.end(), var("a")), 1);
    EXPECT_EQ(std::count(shared.begin(), shared.end(), var("n")), 1);
    EXPECT_EQ(fe2_unit_state().fe2_mode_flags & mode::kOmpDo, mode::kOmpDo);
    EXPECT_EQ(omp_state().current_parallel, par);
    // The DO's own marks are set while it is open.
    EXPECT_NE(scan::attributes_of(i)->size_flags & scan::kSizeOmpPrivate, 0u);

    scan::OmpConstruct* end = construct(k::kEndDo);
    end->matching = loop;
    run(end);
    EXPECT_EQ(scan::attributes_of(i)->size_flags & scan::kSizeOmpPrivate, 0u);
    EXPECT_EQ(fe2_unit_state().fe2_mode_flags & mode::kOmpDo, 0u);
}

TEST_F(OmpTest, DefaultPrivateSharesAnAssumedSizeArray) {
    prepare("subroutine s(z, n)\ninteger n\nreal z(*)\nz(1) = n\nend\n");
    scan::OmpConstruct* c = construct(k::kParallel);
    c->default_kind = scan::kOmpDefaultPrivate;
    entry(c, {"z", "n"});
    run(c);
    EXPECT_EQ(numbers(), std::vector<int>{2812});
    EXPECT_EQ(vars(c->shared), std::vector<const il::Var*>{var("z")});
    EXPECT_EQ(vars(c->private_list), std::vector<const il::Var*>{var("n")});
}

}  // namespace
}  // namespace rzq::sema

namespace rzq::sema {
namespace {

TEST_F(OmpTest, EndParallelGivesNestedItemsTheDefaultAttribute) {
    struct Case {
        std::uint8_t default_kind;
        bool shared;
    };
    for (const Case c : {Case{scan::kOmpDefaultShared, true}, Case{scan::kOmpDefaultPrivate, false}}) {
        SCOPED_TRACE(c.default_kind);
        prepare(kDeclarations);
        scan::OmpConstruct* par = construct(k::kParallel);
        par->default_kind = c.default_kind;
        scan::OmpStackEntry* e = entry(par);
        e->position = position_;
        scan::OmpConstruct* loop = construct(k::kDo);
        loop->firstprivate = list({var("x")});
        loop->shared = list({var("i")});
        auto* n = static_cast<scan::OmpNestedNode*>(arena_.raw(sizeof(scan::OmpNestedNode)));
        *n = scan::OmpNestedNode{};
        n->directive = k::kDo;
        n->construct = loop;
        e->nested = n;
        run(par);
        scan::OmpConstruct* end = construct(k::kEndParallel);
        end->matching = par;
        run(end);
        EXPECT_TRUE(numbers().empty());
        EXPECT_EQ(vars(c.shared ? par->shared : par->private_list), std::vector<const il::Var*>{var("x")});
        EXPECT_EQ(loop->shared, nullptr);
        EXPECT_EQ(omp_state().current_parallel, nullptr);
        EXPECT_EQ(scan::attributes_of(var("x"))->size_flags & kSizeOmpClauses, 0u);
    }
}

}  // namespace
}  // namespace rzq::sema

namespace rzq::sema {
namespace {

TEST_F(OmpTest, LoopIndexInsideSectionsBecomesPrivateOfTheParallel) {
    prepare(kDeclarations);
    il::Var* i = var("i");
    scan::OmpConstruct* par = construct(k::kParallel);
    scan::OmpStackEntry* pe = entry(par, {"i", "x"});
    scan::OmpConstruct* sections = construct(k::kSections);
    scan::OmpStackEntry* se = entry(sections);
    auto node = [&](std::uint8_t directive, scan::OmpConstruct* c) {
        auto* n = static_cast<scan::OmpNestedNode*>(arena_.raw(sizeof(scan::OmpNestedNode)));
        *n = scan::OmpNestedNode{};
        n->directive = directive;
        n->construct = c;
        return n;
    };
    scan::OmpNestedNode* inner = node(k::kDo, construct(k::kDo));
    inner->indices = list({i});
    se->nested = inner;
    scan::OmpNestedNode* outer = node(k::kSections, sections);
    pe->nested = outer;
    run(par);
    EXPECT_TRUE(numbers().empty());
    EXPECT_EQ(vars(par->private_list), std::vector<const il::Var*>{i});
    EXPECT_EQ(vars(par->shared), std::vector<const il::Var*>{var("x")});
    EXPECT_EQ(outer->indices, nullptr);
}

TEST_F(OmpTest, CopyinOfAThreadprivateBlockNotInTheUnit) {
    prepare(kDeclarations);
    scan::CommonBlock elsewhere{};
    elsewhere.kind = il::kind::kCom;
    elsewhere.marks = scan::kCommonOmpThreadprivate;
    elsewhere.name = scan::make_name(arena_, "E", "e", 1, false);
    il::Var* x = var("x");
    x->common_block = &elsewhere;
    scan::OmpConstruct* c = construct(k::kParallel);
    c->copyin = list({x});
    run(c);
    EXPECT_EQ(numbers(), std::vector<int>{2813});
    x->common_block = nullptr;
}

// The privatizing construct of each private and REDUCTION item (a COMMON
// block's members too) lasts from the begin directive to its END; the
// unit is marked as holding directives.
TEST_F(OmpTest, PrivatizingConstructFromBeginToEnd) {
    prepare(kDeclarations);
    il::Var* x = var("x");
    il::Var* a = var("a");
    il::Var* i = var("i");
    scan::OmpConstruct* par = construct(k::kParallel);
    par->private_list = list({x});
    par->reductions = reduction(3, {block("c")});
    scan::OmpConstruct* loop = construct(k::kDo);
    loop->private_list = list({x});
    loop->lastprivate = list({i});
    const auto privatizer = [](const il::Var* v) { return scan::attributes_of(v)->privatizing; };
    const auto marked = [](const il::Var* v) { return (scan::attributes_of(v)->size_flags & scan::kSizeOmpPrivatized) != 0; };
    run(par);
    EXPECT_TRUE(numbers().empty());
    EXPECT_TRUE(unit->info->flags & scan::kInfoHasOpenMp);
    EXPECT_EQ(privatizer(x), par);
    EXPECT_EQ(privatizer(a), par);
    EXPECT_TRUE(marked(x) && marked(a));
    run(loop);   // X keeps the outer construct
    EXPECT_EQ(privatizer(x), par);
    EXPECT_EQ(privatizer(i), loop);
    scan::OmpConstruct* end_loop = construct(k::kEndDo);
    end_loop->matching = loop;
    run(end_loop);
    EXPECT_EQ(privatizer(x), par);
    EXPECT_EQ(privatizer(i), nullptr);
    EXPECT_FALSE(marked(i));
    EXPECT_TRUE(i->flags1 & kVar1DefinedIndirectly);
    scan::OmpConstruct* end_par = construct(k::kEndParallel);
    end_par->matching = par;
    run(end_par);
    EXPECT_EQ(privatizer(x), nullptr);
    EXPECT_EQ(privatizer(a), nullptr);
    EXPECT_FALSE(marked(x) || marked(a));
    EXPECT_TRUE(x->flags1 & kVar1DefinedIndirectly);
    EXPECT_FALSE(a->flags1 & kVar1DefinedIndirectly);   // members are not marked
    EXPECT_TRUE(numbers().empty());
}

}  // namespace
}  // namespace rzq::sema
