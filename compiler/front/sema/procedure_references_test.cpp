// Function references: argument association and its messages, the
// procedure FE3 calls, passing modes and the marks of the actuals.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "front/sema/procedure_references.h"
#include "front/sema/sema_test_util.h"
#include "front/sema/storage_standin.h"

namespace rzq::sema {
namespace {

class ProcedureReferenceTest : public testing::Fe2Fixture {
protected:
    // As the FE2 driver runs: every unit's entities completed before any walk.
    void compile(const std::string& source) { compile_with(source, [] {}); }
    // The same, with between run after FE1 (to complete records FE1 leaves open).
    template <class F>
    void compile_with(const std::string& source, F between) {
        run_fe1(source);
        between();
        std::vector<il::Pud*> units;
        for (const il::Pud* p : fe1_->scopes.descriptors)
            if (p->info && p->unit_kind != 0) units.push_back(const_cast<il::Pud*>(p));
        for (il::Pud* u : units) {
            front_end_state().current_unit = u;
            clear_fe2_unit_state();
            complete_unit_entities(*u);
        }
        for (il::Pud* u : units) {
            front_end_state().current_unit = u;
            fe2_walk_unit(*u);
            if (!unit) unit = u;
        }
    }
    // A main program assigning the reference, with an internal function.
    void call(const std::string& reference, const std::string& function) {
        compile("program p\nreal y\ny = " + reference + "\ncontains\n" + function + "\nend\n");
    }
    const scan::ProcedureReference* reference() const {
        const void* v = assigned();
        return scan::record_kind(v) == scan::kProcedureReferenceKind
                   ? static_cast<const scan::ProcedureReference*>(v)
                   : nullptr;
    }
    il::Pud* unit_named(const char* name) const {
        for (const il::Pud* p : fe1_->scopes.descriptors)
            if (p->name && p->name->length == std::strlen(name) &&
                strncasecmp(p->name->text(), name, p->name->length) == 0)
                return const_cast<il::Pud*>(p);
        return nullptr;
    }
    // A generic block of the first unit made to list the named units as its
    // specifics (those FE1 has not listed already).
    void fill_generic(const std::vector<const char*>& specifics, std::uint32_t flags = 0) {
        il::Pud* main = unit_named("p");
        ASSERT_NE(main, nullptr);
        auto* g = static_cast<scan::GenericBlock*>(main->defined_operators);
        ASSERT_NE(g, nullptr);
        g->flags |= flags;
        for (const char* name : specifics) {
            il::Pud* unit = unit_named(name);
            ASSERT_NE(unit, nullptr) << name;
            bool listed = false;
            for (const scan::Der* c = g->first; c; c = c->next) listed = listed || c->object == unit;
            if (listed) continue;
            auto* cell = fe1_->permanent_area().make<scan::Der>(scan::kDerKind);
            cell->object = unit;
            if (g->last) g->last->next = cell;
            else g->first = cell;
            g->last = cell;
        }
    }
    // A main program with a generic interface g of interface bodies.
    void generic(const std::string& declarations, const std::string& reference, const std::string& bodies,
                 const std::vector<const char*>& specifics, std::uint32_t flags = 0) {
        compile_with("program p\nreal y\n" + declarations + "interface g\n" + bodies + "end interface\ny = " +
                         reference + "\nend\n",
                     [&] { fill_generic(specifics, flags); });
    }
    static std::vector<const scan::ActualArgument*> entries(const scan::ProcedureReference& r) {
        std::vector<const scan::ActualArgument*> v;
        for (const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next)
            v.push_back(a);
        return v;
    }
};

const char* const kTwoReals = "real function f(a, b)\nreal a, b\nf = a + b\nend function";

TEST_F(ProcedureReferenceTest, AssociationMessages) {
    const struct {
        const char* reference;
        int message;
    } cases[] = {
        {"f(b=1.0, 2.0)", 2274}, {"f(a=1.0, a=2.0)", 2511}, {"f(1.0, a=2.0)", 2271},
        {"f(1.0, 2.0, 3.0)", 2519}, {"f()", 2512}, {"f(1, 2.0)", 2204},
        {"f(1.0, c=2.0)", 2510},
    };
    for (const auto& c : cases) {
        call(c.reference, kTwoReals);
        EXPECT_EQ(numbers(), std::vector<int>{c.message}) << c.reference;
    }
}

TEST_F(ProcedureReferenceTest, TypelessActualOnlyForIntrinsics) {
    const struct {
        const char* statement;
        std::vector<int> messages;
    } cases[] = {
        {"y = f(B'1', 2.0)", {1601}},    // an internal function
        {"y = g(Z'FF')", {1601}},        // an external one
        {"call s(O'7')", {1601}},
        {"y = iand(Z'FF', 3)", {}},
        {"y = f(1.0, 2.0)", {}},
    };
    for (const auto& c : cases) {
        compile(std::string("program p\nreal y\n") + c.statement + "\ncontains\n" + kTwoReals + "\nend\n");
        EXPECT_EQ(numbers(), c.messages) << c.statement;
    }
}

TEST_F(ProcedureReferenceTest, KeywordsTakeTheirDummiesPlaces) {
    call("f(b=2.0, a=1.0)", kTwoReals);
    EXPECT_TRUE(numbers().empty());
    const scan::ProcedureReference* r = reference();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(scan::record_kind(r->callee), il::kind::kPud);
    EXPECT_EQ(r->procedure_class, 2);
    ASSERT_NE(r->result, nullptr);
    EXPECT_EQ(static_cast<const Dco*>(r->result)->type, 9);
    const auto e = entries(*r);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0]->position, 1);
    EXPECT_EQ(e[0]->keyword->text()[0], 'A');
    EXPECT_EQ(e[1]->keyword->text()[0], 'B');
}

TEST_F(ProcedureReferenceTest, OmittedOptionalGetsAnEntry) {
    call("f(1.0)", "real function f(a, b)\nreal a\nreal, optional :: b\nf = a\nend function");
    EXPECT_TRUE(numbers().empty());
    const scan::ProcedureReference* r = reference();
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->arguments, nullptr);
    EXPECT_EQ(r->arguments->count, 2);
    EXPECT_TRUE(r->arguments->flags & scan::kArgumentsOptionalOmitted);
    const auto e = entries(*r);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_NE(e[0]->value, nullptr);
    EXPECT_EQ(e[1]->value, nullptr);
    EXPECT_EQ(e[1]->kind, il::kind::kAae);
    EXPECT_EQ(e[1]->position, 2);
    ASSERT_NE(e[1]->descriptor, nullptr);
    EXPECT_EQ(static_cast<const Dco*>(e[1]->descriptor)->type, 9);
}

TEST_F(ProcedureReferenceTest, RecursionNeedsRecursive) {
    compile("function g(x) result(r)\nreal x, r\nr = g(x)\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2230});
    compile("recursive function g(x) result(r)\nreal x, r\nr = g(x)\nend\n");
    EXPECT_TRUE(numbers().empty());
}

// A name defined as a variable and then written with a list is no function.
TEST_F(ProcedureReferenceTest, DefinedVariableWithAListIsNoFunction) {
    const struct {
        const char* source;
        std::vector<int> messages;
    } cases[] = {
        {"program p\ncharacter(10) c\nc = 'abc'\nprint *, c(1, 2)\nend\n", {2202}},
        {"program p\ninteger k\nk = 1\nj = k(1)\nend\n", {1723}},
        // A typed name never defined is an external function.
        {"program p\ncharacter(10) c\nprint *, c(1, 2)\nend\n", {}},
        {"program p\ny = h(1.0) + h(2.0)\nend\n", {}},
        // The result variable of a RECURSIVE function calls the function.
        {"recursive integer function f(n)\nf = 1\nif (n > 1) f = n * f(n - 1)\nend\n", {}},
        // A defined dummy procedure is still called.
        {"subroutine s(g)\ny = g(1.0)\nend\n", {}},
    };
    for (const auto& c : cases) {
        compile(c.source);
        EXPECT_EQ(numbers(), c.messages) << c.source;
    }
}

TEST_F(ProcedureReferenceTest, UndeclaredNameIsAnExternalFunction) {
    compile("program p\ny = h(a=1.0)\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2525});
    compile("program p\ny = h(1.0) + h(2.0)\nend\n");
    EXPECT_TRUE(numbers().empty());
    const Ddy* sum = testing::as_operation(assigned());
    ASSERT_NE(sum, nullptr);
    ASSERT_EQ(scan::record_kind(sum->left), scan::kProcedureReferenceKind);
    ASSERT_EQ(scan::record_kind(sum->right), scan::kProcedureReferenceKind);
    const void* left = static_cast<const scan::ProcedureReference*>(sum->left)->callee;
    const void* right = static_cast<const scan::ProcedureReference*>(sum->right)->callee;
    ASSERT_EQ(scan::record_kind(left), il::kind::kErd);
    EXPECT_EQ(left, right);
    const auto* e = static_cast<const ExternalReference*>(left);
    EXPECT_EQ(e->procedure_kind, 6);
    EXPECT_TRUE(e->marks & kErdMarkReferenced);
    EXPECT_EQ(e->type_code, 9);
}

TEST_F(ProcedureReferenceTest, PassingModesFollowTheDummies) {
    compile("program p\nreal y\nreal u(3)\nreal, pointer :: v\nreal, allocatable :: w(:)\ny = f(u, v, w)\n"
            "contains\nreal function f(a, b, c)\nreal a(:)\nreal, pointer :: b\nreal, allocatable :: c(:)\n"
            "f = 0\nend function\nend\n");
    EXPECT_TRUE(numbers().empty());
    const scan::ProcedureReference* r = reference();
    ASSERT_NE(r, nullptr);
    const auto e = entries(*r);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0]->flags, scan::kArgumentAssumedShape);
    EXPECT_EQ(e[1]->flags, scan::kArgumentPointer);
    EXPECT_EQ(e[2]->flags, scan::kArgumentAllocatable);
}

TEST_F(ProcedureReferenceTest, PointerAndAllocatableDummiesNeedTheirAttribute) {
    compile("program p\nreal y, v\ny = f(v)\ncontains\nreal function f(b)\nreal, pointer :: b\nf = 0\n"
            "end function\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2514});
    compile("program p\nreal y, w(3)\ny = f(w)\ncontains\nreal function f(c)\nreal, allocatable :: c(:)\n"
            "f = 0\nend function\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2161});
    compile("program p\nreal y, w\ny = f(w)\ncontains\nreal function f(c)\nreal c(:)\nf = 0\nend function\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2515});
}

TEST_F(ProcedureReferenceTest, FunctionOfPointerResultIsAPointerActual) {
    const char* text =
        "program p\nreal, target :: t\ncall s(f())\ncontains\nfunction f() result(r)\nreal, %s :: r\n"
        "r%s t\nend function\nsubroutine s(b)\nreal, pointer :: b\nend subroutine\nend\n";
    struct Row {
        const char* attribute;
        const char* assignment;
        std::vector<int> messages;
    };
    for (const Row& row : {Row{"pointer", " =>", {}}, Row{"target", " =", {2514}}}) {
        char source[256];
        std::snprintf(source, sizeof source, text, row.attribute, row.assignment);
        compile(source);
        EXPECT_EQ(numbers(), row.messages) << row.attribute;
    }
}

TEST_F(ProcedureReferenceTest, IntentMarksTheActual) {
    compile("program p\nreal y, u, v\ny = f(u, v)\ncontains\nreal function f(a, b)\nreal, intent(in) :: a\n"
            "real, intent(out) :: b\nf = 0\nb = 0\nend function\nend\n");
    EXPECT_TRUE(numbers().empty());
    EXPECT_TRUE(variable("u")->flags1 & kVar1Used);
    EXPECT_FALSE(variable("u")->flags1 & kVar1DefinedIndirectly);
    EXPECT_TRUE(variable("v")->flags1 & kVar1DefinedIndirectly);
}

TEST_F(ProcedureReferenceTest, IntentInDummyCannotBeAssigned) {
    compile("subroutine s(x, y)\nreal, intent(in) :: x\nreal y(2)\nx = 1.0\ny(1) = x\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2042});
    EXPECT_EQ(first_insert(), "x");
}

// A definition through a POINTER component of an INTENT(IN) dummy defines
// the target, not the dummy; the pointer's own association is the dummy's.
TEST_F(ProcedureReferenceTest, IntentInDummyDefinedThroughPointerParts) {
    const char* text =
        "module m\ntype t\nreal, pointer :: p => null()\nreal, pointer :: v(:) => null()\n"
        "type(t), pointer :: n => null()\nreal :: r\nend type\ncontains\nsubroutine s(h, x)\n"
        "type(t), intent(in) :: h\nreal, target :: x\n%s\nend subroutine\nend module\n";
    struct Row {
        const char* statement;
        std::vector<int> messages;
    };
    for (const Row& row : {Row{"h%p = 1.0", {}}, Row{"h%v(2) = x", {}}, Row{"h%n%r = 2.0", {}},
                           Row{"read (*, *) h%p", {}}, Row{"allocate(h%n%p)", {}}, Row{"nullify(h%n%v)", {}},
                           Row{"h%n%p => x", {}}, Row{"h%r = 2.0", {2042}}, Row{"h%p => x", {2042}},
                           Row{"allocate(h%v(3))", {2042}}, Row{"nullify(h%p)", {2042}},
                           Row{"read (*, *) h%r", {2042}}}) {
        char source[512];
        std::snprintf(source, sizeof source, text, row.statement);
        compile(source);
        EXPECT_EQ(numbers(), row.messages) << row.statement;
    }
}

TEST_F(ProcedureReferenceTest, ResultExtentsComeFromTheActuals) {
    compile("program p\nreal y(10)\ny = f(10)\ncontains\nfunction f(n)\ninteger n\nreal f(n)\nf = 0\n"
            "end function\nend\n");
    EXPECT_TRUE(numbers().empty());
    const scan::ProcedureReference* r = reference();
    ASSERT_NE(r, nullptr);
    const auto* extents = static_cast<const decl::ExtentList*>(r->result_extents);
    const auto* lowers = static_cast<const decl::BoundsArray*>(r->result_lower_bounds);
    ASSERT_NE(extents, nullptr);
    ASSERT_NE(lowers, nullptr);
    EXPECT_EQ(extents->rank, 1u);
    const Ddy* extent = testing::as_operation(extents->extents[0]);
    ASSERT_NE(extent, nullptr);
    EXPECT_EQ(extent->op, op::kMinus);
    EXPECT_EQ(extent->left, entries(*r)[0]);
    std::int64_t value = -1;
    EXPECT_TRUE(decl::integer_constant_value(extent->right, &value));
    EXPECT_EQ(value, 0);
    ASSERT_NE(lowers->bounds[0], nullptr);
    EXPECT_TRUE(decl::integer_constant_value(lowers->bounds[0]->operand, &value));
    EXPECT_EQ(value, 1);

    compile("program p\nreal, pointer :: y(:)\ny => f(10)\ncontains\nfunction f(n)\ninteger n\n"
            "real, pointer :: f(:)\nallocate(f(n))\nend function\nend\n");
    const auto* a = first_item_of<AnalysedAssignment>(scan::code::kPointerAssignment);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(scan::record_kind(a->expression), scan::kProcedureReferenceKind);
    EXPECT_EQ(static_cast<const scan::ProcedureReference*>(a->expression)->result_extents, nullptr);
}

const char* const kIntegerAndReal =
    "real function gi(n)\ninteger n\nend function\nreal function gr(x)\nreal x\nend function\n";

TEST_F(ProcedureReferenceTest, GenericCallsTheSpecificThatFits) {
    const struct {
        const char* reference;
        const char* specific;
    } cases[] = {{"g(1)", "GI"}, {"g(1.0)", "GR"}, {"g(n=2)", "GI"}};
    for (const auto& c : cases) {
        generic("", c.reference, kIntegerAndReal, {"gi", "gr"});
        EXPECT_TRUE(numbers().empty()) << c.reference;
        const scan::ProcedureReference* r = reference();
        ASSERT_NE(r, nullptr) << c.reference;
        EXPECT_TRUE(r->procedure_marks & scan::kDfrMarkGenericTrial);
        EXPECT_EQ(r->specific, unit_named(c.specific));
        ASSERT_EQ(scan::record_kind(r->callee), il::kind::kErd) << c.reference;
        const auto* e = static_cast<const ExternalReference*>(r->callee);
        EXPECT_EQ(std::string(e->name->text(), e->name->length), c.specific);
        EXPECT_EQ(static_cast<const Dco*>(r->result)->type, 9);
    }
}

TEST_F(ProcedureReferenceTest, GenericTrialMessages) {
    const char* const two_integers =
        "real function gi(n)\ninteger n\nend function\nreal function gj(m)\ninteger m\nend function\n";
    const char* const array = "real function ga(x)\nreal x(3)\nend function\n";
    const struct {
        const char* declarations;
        const char* reference;
        const char* bodies;
        std::vector<const char*> specifics;
        std::uint32_t flags;
        int message;
    } cases[] = {
        {"", "g(.true.)", kIntegerAndReal, {"gi", "gr"}, 0, 2516},
        // Asked for, the first failure's message instead.
        {"", "g(.true.)", kIntegerAndReal, {"gi", "gr"}, scan::kGenericFirstError, 2204},
        {"", "g(1)", two_integers, {"gi", "gj"}, 0, 2520},
        // A keyword order fault ends the trial at once.
        {"", "g(b=1.0, 2.0)", "real function g2(a, b)\nreal a, b\nend function\n", {"g2"}, 0, 2274},
        // An element stands for an array dummy only outside a trial.
        {"real u(3)\n", "g(u(1))", array, {"ga"}, 0, 2516},
        {"real u(3)\n", "g(u)", array, {"ga"}, 0, 0},
    };
    for (const auto& c : cases) {
        generic(c.declarations, c.reference, c.bodies, c.specifics, c.flags);
        EXPECT_EQ(numbers(), c.message ? std::vector<int>{c.message} : std::vector<int>{}) << c.reference;
    }
}

TEST_F(ProcedureReferenceTest, ElementalSpecificGivesWayToTheArrayOne) {
    const char* const bodies =
        "elemental real function ge(x)\nreal, intent(in) :: x\nend function\n"
        "real function gv(x)\nreal x(:)\nend function\n";
    generic("real u(3)\n", "g(u)", bodies, {"ge", "gv"});
    EXPECT_TRUE(numbers().empty());
    ASSERT_NE(reference(), nullptr);
    EXPECT_EQ(reference()->specific, unit_named("gv"));
    generic("real u(3)\n", "g(u)", bodies, {"gv", "ge"});
    EXPECT_TRUE(numbers().empty());
    ASSERT_NE(reference(), nullptr);
    EXPECT_EQ(reference()->specific, unit_named("gv"));
    // Both scalar: neither is preferred.
    generic("", "g(1.0)", "elemental real function ge(x)\nreal, intent(in) :: x\nend function\n"
                          "real function gs(x)\nreal x\nend function\n",
            {"ge", "gs"});
    EXPECT_EQ(numbers(), std::vector<int>{2520});
}

// An elemental function reference with array actuals has the shape of
// its array actuals, which must conform (2552); with scalars it is scalar.
TEST_F(ProcedureReferenceTest, ElementalReferenceTakesTheShapeOfItsArrayActuals) {
    const struct {
        const char* reference;
        std::vector<int> messages;
        int rank;  // of the result; -1: no reference to look at
    } cases[] = {
        {"e(u, 1.0)", {}, 1},     {"e(1.0, u(2:4))", {}, 1}, {"e(u, w)", {}, 1},
        {"e(u, s)", {2552}, -1},  {"e(u, m)", {2552}, -1},   {"e(1.0, 2.0)", {}, 0},
    };
    for (const auto& c : cases) {
        compile(std::string("program p\nreal y(3), u(3), w(3), s(4), m(3,1)\ny = ") + c.reference +
                "\ncontains\nelemental real function e(a, b)\nreal, intent(in) :: a, b\ne = a + b\nend function\nend\n");
        EXPECT_EQ(numbers(), c.messages) << c.reference;
        if (c.rank < 0) continue;
        const scan::ProcedureReference* r = reference();
        ASSERT_NE(r, nullptr) << c.reference;
        const auto* d = static_cast<const Dco*>(r->result);
        ASSERT_NE(d, nullptr) << c.reference;
        EXPECT_EQ(d->type, il::type::kR4) << c.reference;
        EXPECT_EQ((r->array_reference & scan::kDfrElementalArray) != 0, c.rank > 0) << c.reference;
        if (c.rank == 0) {
            EXPECT_EQ(d->shape, nullptr) << c.reference;
            continue;
        }
        ASSERT_NE(d->shape, nullptr) << c.reference;
        EXPECT_EQ(d->shape->rank, 1u) << c.reference;
        const auto* n = static_cast<const il::Cnt*>(d->shape->element_count);
        ASSERT_NE(n, nullptr) << c.reference;
        EXPECT_EQ(n->word(0), 3u) << c.reference;
    }
}

TEST_F(ProcedureReferenceTest, GenericOfAnIntrinsicsName) {
    const struct {
        const char* reference;
        int procedure_class;
    } cases[] = {{"sin(2)", 2}, {"sin(2.0)", 1}};
    for (const auto& c : cases) {
        compile_with(std::string("program p\nreal y\ninterface sin\nreal function isin(n)\ninteger n\n"
                                 "end function\nend interface\ny = ") +
                         c.reference + "\nend\n",
                     [&] { fill_generic({"isin"}); });
        EXPECT_TRUE(numbers().empty()) << c.reference;
        const scan::ProcedureReference* r = reference();
        ASSERT_NE(r, nullptr) << c.reference;
        EXPECT_EQ(r->procedure_class, c.procedure_class) << c.reference;
    }
}

// A typed name EXTERNAL declares is the external procedure even when an
// intrinsic (or an extension such as VAL or LOC) has its name; typing alone
// leaves the intrinsic.
TEST_F(ProcedureReferenceTest, ExternalWinsOverAnIntrinsicsName) {
    const struct {
        const char* declarations;
        const char* reference;
        bool intrinsic;
    } cases[] = {
        {"real, external :: val\n", "val(2.0)", false},
        {"real, external :: sin\n", "sin(2.0)", false},
        {"real sin\nexternal sin\n", "sin(2.0)", false},
        {"external loc\nreal loc\n", "loc(2.0)", false},
        {"integer, external :: nblank\n", "nblank(2.0)", false},
        {"real sin\n", "sin(2.0)", true},
        {"", "sin(2.0)", true},
    };
    for (const auto& c : cases) {
        compile(std::string("program p\nreal y\n") + c.declarations + "y = " + c.reference + "\nend\n");
        EXPECT_TRUE(numbers().empty()) << c.declarations << c.reference;
        const scan::ProcedureReference* r = reference();
        ASSERT_NE(r, nullptr) << c.declarations << c.reference;
        EXPECT_EQ(r->procedure_class == 1, c.intrinsic) << c.declarations << c.reference;
        if (!c.intrinsic) {
            EXPECT_NE(r->result, nullptr) << c.declarations << c.reference;
        }
    }
}

TEST_F(ProcedureReferenceTest, LengthsAndDerivedTypesOfDummies) {
    const struct {
        const char* declarations;
        const char* actual;
        const char* dummy;
        int message;
    } cases[] = {
        {"character*4 w(2)", "w", "character*3 c(:)", 2201},
        {"character*3 w(2)", "w", "character*3 c(:)", 0},
        {"character*4, pointer :: w", "w", "character*3, pointer :: c", 2546},
        {"character*4, pointer :: w(:)", "w", "character*4, pointer :: c(:)", 0},
        {"type(u) w", "w", "type(t) c", 2529},
        {"type(t) w", "w", "type(t) c", 0},
    };
    for (const auto& c : cases) {
        compile(std::string("program p\ntype t\ninteger i\nend type\ntype u\ninteger i\nend type\nreal y\n") +
                c.declarations + "\ny = f(" + c.actual + ")\ncontains\nreal function f(c)\n" + c.dummy +
                "\nf = 0\nend function\nend\n");
        EXPECT_EQ(numbers(), c.message ? std::vector<int>{c.message} : std::vector<int>{}) << c.dummy;
    }
}

TEST_F(ProcedureReferenceTest, ExternalDeclaredFunctionIsAnExternalReference) {
    const struct {
        const char* declarations;
        int type;
    } cases[] = {
        {"external f\ninteger f\n", 3},
        {"integer f\nexternal f\n", 3},
        {"real, external :: f\n", 9},
        {"external f\n", 9},
        {"double precision, external :: f\n", 10},
    };
    for (const auto& c : cases) {
        compile(std::string("program p\nreal y\n") + c.declarations + "y = f(2)\nend\n");
        EXPECT_TRUE(numbers().empty()) << c.declarations;
        const scan::ProcedureReference* r = reference();
        ASSERT_NE(r, nullptr) << c.declarations;
        ASSERT_EQ(scan::record_kind(r->callee), il::kind::kErd) << c.declarations;
        const auto* e = static_cast<const ExternalReference*>(r->callee);
        EXPECT_EQ(e->procedure_kind, 6);
        EXPECT_EQ(e->type_code, c.type) << c.declarations;
        EXPECT_EQ(static_cast<const Dco*>(r->result)->type, c.type) << c.declarations;
    }
    // An EXTERNAL name is not the intrinsic of that name.
    compile("program p\nreal y\nexternal sin\ny = sin(a=2.0)\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2525});
}

}  // namespace
}  // namespace rzq::sema

namespace rzq::sema {
namespace {

class EntryReferenceTest : public testing::Fe2Fixture {};

TEST_F(EntryReferenceTest, FunctionEntryOfTheUnit) {
    const char* const body = "function f(x) result(r)\nreal x, r, q\nr = 1\nreturn\nentry g(x) result(q)\n"
                             "q = 2\nif (x > 0) q = g(x - 1.0)\nend\n";
    compile(body);
    EXPECT_EQ(numbers(), std::vector<int>{2231});
    compile(std::string("recursive ") + body);
    EXPECT_TRUE(numbers().empty());
}

}  // namespace
}  // namespace rzq::sema
