// Inline-expansion selection: which calls get the inline mark, and the
// refusal messages under -Ei.
#include "front/sema/inline_selection.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "driver/base/long_options.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

class InlineSelectionTest : public testing::Fe2Fixture {
protected:
    void SetUp() override {
        Fe2Fixture::SetUp();
        block_.optimization_level = 3;
        block_.inline_switch = 1;
        block_.target_processor[0] = '8';
        block_.target_processor[1] = 32;   // PENTIUM_PRO, the default
        clear_kept_groups();
    }
    void TearDown() override {
        inline_keep_service() = nullptr;
        clear_kept_groups();
        Fe2Fixture::TearDown();
    }
    // The options of -x: internal, external or both; with -Ei.
    void ask(bool internal, bool external, bool messages = false) {
        block_.inline_internal = internal ? 1 : 0;
        block_.inline_external = external ? 1 : 0;
        block_.optmsg = block_.inline_messages = messages ? 1 : 0;
    }
    // Every unit completed before any walk, as the FE2 driver runs them.
    void compile_group(const std::string& source) {
        run_fe1(source);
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
        head = unit;
        references = fe1_->procedure_references;
        if (!unit_context_.cud.first_unit || unit_context_.cud.first_unit->unit_kind == 0)
            unit_context_.cud.first_unit = head;
    }
    void select() {
        ASSERT_NE(head, nullptr);
        front_end_state().current_unit = head;
        clear_fe2_unit_state();
        select_inline_candidates(*head, references);
    }
    // The calls of the group, in source order, as callee name and mark.
    std::vector<std::pair<std::string, bool>> calls() const {
        std::vector<std::pair<std::string, bool>> v;
        for (const scan::ProcedureReference* r = references; r; r = r->next) {
            if (!r->calling_unit || r->procedure_class == 1) continue;
            std::string name;
            switch (scan::record_kind(r->callee)) {
            case il::kind::kPud: name = static_cast<const il::Pud*>(r->callee)->name->text(); break;
            case il::kind::kSed: name = static_cast<const il::Sed*>(r->callee)->name->text(); break;
            case il::kind::kErd: name = static_cast<const ExternalReference*>(r->callee)->name->text(); break;
            case il::kind::kVar: name = static_cast<const il::Var*>(r->callee)->name.spelling->text(); break;
            default: name = "?";
            }
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            v.insert(v.begin(), {name, (r->flags & scan::kDfrInlineCall) != 0});
        }
        return v;
    }
    std::vector<std::string> marked() const {
        std::vector<std::string> v;
        for (const auto& c : calls())
            if (c.second) v.push_back(c.first);
        return v;
    }
    il::Pud* unit_named(const char* name) const {
        for (const il::Pud* p : fe1_->scopes.descriptors)
            if (p->name && p->name->length == std::strlen(name) &&
                strncasecmp(p->name->text(), name, p->name->length) == 0)
                return const_cast<il::Pud*>(p);
        return nullptr;
    }
    int count(int number) const {
        int n = 0;
        for (int m : numbers()) n += m == number;
        return n;
    }
    void list_names(const std::vector<const char*>& names) {
        block_.inline_names = nullptr;
        for (const char* n : names) driver::add_module_name(&block_.inline_names, n, std::strlen(n));
    }

    il::Pud* head = nullptr;
    scan::ProcedureReference* references = nullptr;
};

const char* const kTwoInternal =
    "program p\n"
    "integer k, j\n"
    "k = 1\n"
    "call s(k)\n"
    "j = f(k)\n"
    "print *, k, j\n"
    "contains\n"
    "subroutine s(i)\ninteger i\ni = i + 1\nend subroutine\n"
    "integer function f(i)\ninteger i\nf = 2 * i\nend function\n"
    "end\n";

// INT marks every suitable call of a contained procedure, and the units.
TEST_F(InlineSelectionTest, InternalCalleesAreSelected) {
    ask(true, false);
    compile_group(kTwoInternal);
    select();
    EXPECT_EQ(marked(), (std::vector<std::string>{"s", "f"}));
    EXPECT_NE(unit_named("s")->inline_marks & il::pud_inline::kInlinedSomewhere, 0);
    EXPECT_NE(unit_named("f")->inline_marks & il::pud_inline::kInlinedSomewhere, 0);
    EXPECT_NE(head->inline_marks & il::pud_inline::kHasInlinedCalls, 0);
    EXPECT_NE(unit_context_.cud.flag_word & il::cud_flag::kInlining, 0);
    EXPECT_TRUE(numbers().empty());
}

// Without the inline switch, and with EXT alone, no contained call is marked.
TEST_F(InlineSelectionTest, NothingSelectedWithoutInternalInlining) {
    ask(true, false);
    block_.inline_switch = 0;
    compile_group(kTwoInternal);
    select();
    EXPECT_TRUE(marked().empty());
    block_.inline_switch = 1;
    ask(false, true);
    select();
    EXPECT_TRUE(marked().empty());
    EXPECT_EQ(head->inline_marks, 0);
}

// EXT marks an external call only when its definition is a unit of the
// group; one not found is refused with 2450 under -Ei.
TEST_F(InlineSelectionTest, ExternalsFoundInTheGroupOnly) {
    ask(false, true, true);
    compile_group("subroutine s(i)\ninteger i\ni = i + 1\nend\n");
    il::Pud* s = head;
    head = nullptr;
    unit = nullptr;
    unit_context_.cud.first_unit = nullptr;
    compile_group("program p\ninteger k\nk = 1\ncall s(k)\ncall t(k)\nend\n");
    // The definition of s joins the group after p; t has none.
    s->link = nullptr;
    head->link = s;
    select();
    EXPECT_EQ(marked(), (std::vector<std::string>{"s"}));
    for (const scan::ProcedureReference* r = references; r; r = r->next) {
        if (scan::record_kind(r->callee) == il::kind::kErd && (r->flags & scan::kDfrInlineCall)) {
            EXPECT_EQ(static_cast<const ExternalReference*>(r->callee)->definition, s);
        }
    }
    EXPECT_EQ(count(kInlineNotFound), 1);
}

// An external callee is expanded only when its options agree with the
// caller's: each group (XOPT, DEBUG, PR) and the target.
TEST_F(InlineSelectionTest, ExternalCalleeOptionsMustAgree) {
    struct Case {
        const char* what;
        void (*change)(driver::OptionBlock&);
        bool marked;
    } cases[] = {
        {"same", [](driver::OptionBlock&) {}, true},
        {"eval on one side", [](driver::OptionBlock& b) { b.optimization_on = b.eval = 1; }, false},
        {"eval under XOPT off", [](driver::OptionBlock& b) { b.optimization_on = 0; b.eval = 1; }, true},
        {"subscript check", [](driver::OptionBlock& b) { b.debug = 1; b.subscript_check = 1; }, false},
        {"PR value", [](driver::OptionBlock& b) { b.pr_given = 1; b.pr_value = 3; }, false},
        {"target", [](driver::OptionBlock& b) { b.target_processor[0] = ':'; b.target_processor[1] = 34; }, false},
    };
    for (const Case& c : cases) {
        ask(false, true, true);
        block_.optimization_on = 0;
        head = nullptr;
        unit = nullptr;
        unit_context_.cud.first_unit = nullptr;
        compile_group("subroutine s(i)\ninteger i\ni = i + 1\nend\n");
        il::Pud* s = head;
        driver::OptionBlock callee = block_;
        c.change(callee);
        s->option_block = &callee;
        head = nullptr;
        unit = nullptr;
        unit_context_.cud.first_unit = nullptr;
        compile_group("program p\ninteger k\nk = 1\ncall s(k)\nend\n");
        s->link = nullptr;
        head->link = s;
        const int before = count(kInlineOptions);
        select();
        EXPECT_EQ(marked().size(), c.marked ? 1u : 0u) << c.what;
        EXPECT_EQ(count(kInlineOptions) - before, c.marked ? 0 : 1) << c.what;
    }
}

// A found definition referenced in another form than it has: a function
// called as a subroutine (2462), a subroutine referenced as a function
// (2463), a POINTER result referenced as none (2468).
TEST_F(InlineSelectionTest, FoundDefinitionsReferencedInAnotherForm) {
    struct Case {
        const char* definition;
        const char* caller;
        int message;
    } cases[] = {
        {"integer function f(i)\ninteger i\nf = i\nend\n", "program p\ninteger k\nk = 1\ncall f(k)\nend\n",
         kInlineFunctionCalled},
        {"subroutine f(i)\ninteger i\ni = 1\nend\n", "program p\ninteger k\nk = 1\nk = f(k)\nend\n",
         kInlineSubroutineReferenced},
        {"function f(i)\ninteger i\ninteger, pointer :: f\nallocate(f)\nf = i\nend\n",
         "program p\ninteger k\nk = 1\nk = f(k)\nend\n", kInlineCallForm},
    };
    for (const Case& c : cases) {
        ask(false, true, true);
        head = nullptr;
        unit = nullptr;
        unit_context_.cud.first_unit = nullptr;
        compile_group(c.definition);
        il::Pud* f = head;
        head = nullptr;
        unit = nullptr;
        unit_context_.cud.first_unit = nullptr;
        compile_group(c.caller);
        f->link = nullptr;
        head->link = f;
        const int before = count(c.message);
        select();
        EXPECT_TRUE(marked().empty()) << c.definition;
        EXPECT_EQ(count(c.message) - before, 1) << c.definition;
    }
}

// The INLINE count limit bounds the levels of nested expansion: a callee
// whose own calls are expanded too brings two.
TEST_F(InlineSelectionTest, NestedExpansionStopsAtTheCountLimit) {
    struct Case {
        std::uint32_t limit;
        std::vector<std::string> marked;
    } cases[] = {
        {0, {"outer", "leaf"}},
        {2, {"outer", "leaf"}},
        {1, {"leaf"}},
    };
    for (const Case& c : cases) {
        ask(true, false, true);
        block_.inline_count_limit = c.limit;
        head = nullptr;
        unit = nullptr;
        compile_group("program p\ninteger k\nk = 1\ncall outer(k)\ncontains\n"
                      "subroutine outer(i)\ninteger i\ncall leaf(i)\nend subroutine\n"
                      "subroutine leaf(i)\ninteger i\ni = i + 1\nend subroutine\nend\n");
        const int before = count(kInlineNestedTooDeep);
        select();
        EXPECT_EQ(marked(), c.marked) << c.limit;
        EXPECT_EQ(count(kInlineNestedTooDeep) - before, c.limit == 1 ? 1 : 0) << c.limit;
    }
}

// A module as the found definition: a PRIVATE, an ALLOCATABLE or a POINTER
// variable, or DLL linkage, refuses its procedures; the message names the
// procedure and the module.
TEST_F(InlineSelectionTest, ModuleDefinitionsWithEntitiesACopyCannotReach) {
    struct Case {
        const char* declaration;
        bool dll;
        int message;
    } cases[] = {
        {"integer :: v\n", false, 0},
        {"integer, private :: v\n", false, kInlineModulePrivate},
        {"integer, allocatable :: v(:)\n", false, kInlineModuleAllocatable},
        {"integer, pointer :: v\n", false, kInlineModulePointer},
        {"integer :: v\n", true, kInlineModuleDll},
    };
    for (const Case& c : cases) {
        ask(false, true, true);
        head = nullptr;
        unit = nullptr;
        compile_group(std::string("module m\n") + c.declaration +
                      "contains\nsubroutine a()\ncall b()\nend subroutine\nsubroutine b()\nend subroutine\nend module\n");
        il::Pud* m = unit_named("m");
        ASSERT_NE(m, nullptr);
        m->linkage = c.dll ? 1 : 0;
        scan::ProcedureReference* call = nullptr;
        for (scan::ProcedureReference* r = references; r; r = r->next)
            if (r->calling_unit == unit_named("a")) call = r;
        ASSERT_NE(call, nullptr);
        front_end_state().current_unit = head;
        const int before = static_cast<int>(numbers().size());
        EXPECT_EQ(check_inline_unit(*m, nullptr, nullptr, *call), c.message ? 1 : 0) << c.declaration;
        ASSERT_EQ(static_cast<int>(numbers().size()) - before, c.message ? 1 : 0) << c.declaration;
        if (c.message) {
            EXPECT_EQ(numbers().back(), c.message) << c.declaration;
        }
    }
}

// "H.P" selects only H's contained P; a name without a point names an
// external procedure, never a contained one.
TEST_F(InlineSelectionTest, NameListSelectsByQualifiedName) {
    ask(true, false);
    struct Case {
        std::vector<const char*> names;
        std::vector<std::string> expected;
    } cases[] = {
        {{"P.S"}, {"s"}},
        {{"P.F"}, {"f"}},
        {{"Q.S"}, {}},
        {{"S"}, {}},
        {{"P.S", "P.F"}, {"s", "f"}},
    };
    for (const Case& c : cases) {
        list_names(c.names);
        head = nullptr;
        unit = nullptr;
        compile_group(kTwoInternal);
        select();
        EXPECT_EQ(marked(), c.expected) << c.names[0];
    }
}

// A chain A -> B -> A: B is expanded into A once, and not A into B.
TEST_F(InlineSelectionTest, RecursiveChainStops) {
    ask(true, false);
    compile_group(
        "program p\ninteger k\nk = 0\ncall a(k)\nprint *, k\ncontains\n"
        "recursive subroutine a(i)\ninteger i\ni = i + 1\nif (i < 3) call b(i)\nend subroutine\n"
        "subroutine b(i)\ninteger i\nif (i < 3) call a(i)\nend subroutine\n"
        "end\n");
    select();
    // a is RECURSIVE: its calls are refused; b's call in a is marked.
    EXPECT_EQ(calls(), (std::vector<std::pair<std::string, bool>>{{"a", false}, {"b", true}, {"a", false}}));
}

TEST_F(InlineSelectionTest, MutualCallsWithoutRecursiveAttribute) {
    ask(true, false);
    compile_group(
        "program p\ninteger k\nk = 5\ncall a(k)\nprint *, k\ncontains\n"
        "subroutine a(i)\ninteger i\nif (i < 3) call b(i)\nend subroutine\n"
        "subroutine b(i)\ninteger i\nif (i < 3) call a(i)\nend subroutine\n"
        "end\n");
    select();
    EXPECT_EQ(calls(), (std::vector<std::pair<std::string, bool>>{{"a", true}, {"b", true}, {"a", false}}));
}

const char* const kEntryModule =
    "module m\ncontains\n"
    "subroutine s(i)\ninteger i\ni = 1\nreturn\nentry e(i)\ni = 2\nend subroutine\n"
    "subroutine t(k)\ninteger k\ncall e(k)\ncall e(k)\ncall s(k)\nend subroutine\n"
    "end module\n";

// A call of a subroutine's ENTRY of the subroutine's own dummies is marked
// like a call of the subroutine; calls of other ENTRY points are not: 2485
// once per call site under -Ei, nothing without it.
TEST_F(InlineSelectionTest, EntryCallsAreMarkedWhenTheirUnitCanBeEnteredThere) {
    struct Case {
        const char* what;
        const char* source;
        std::vector<std::string> marked;
        int refused;
    };
    const Case cases[] = {
        {"an ENTRY of the same dummies", kEntryModule, {"e", "e", "s"}, 0},
        {"an ENTRY of other dummies",
         "module m\ncontains\nsubroutine s(i, j)\ninteger i, j\ni = j\nreturn\nentry e(i)\ni = 2\nend subroutine\n"
         "subroutine t(k)\ninteger k\ncall e(k)\ncall e(k)\ncall s(k, k)\nend subroutine\nend module\n",
         {"s"}, 2},
        {"an ENTRY of a function",
         "module m\ncontains\ninteger function f(i)\ninteger i\nf = i\nreturn\nentry g(i)\ng = 2 * i\nend function\n"
         "subroutine t(k)\ninteger k\nk = g(k)\nk = g(k)\nend subroutine\nend module\n",
         {}, 2},
    };
    for (const Case& c : cases)
        for (bool messages : {true, false}) {
            ask(true, false, messages);
            head = nullptr;
            unit = nullptr;
            compile_group(c.source);
            unit_context_.cud.first_unit = head;
            const int before = count(kInlineEntry);
            select();
            EXPECT_EQ(marked(), c.marked) << c.what;
            EXPECT_EQ(count(kInlineEntry) - before, messages ? c.refused : 0) << c.what;
        }
}

// A call with fewer actuals than dummies is refused (2466), as are an
// OPTIONAL dummy, an alternate return and an array result.
TEST_F(InlineSelectionTest, ArgumentsThatDoNotFitAreRefused) {
    struct Case {
        const char* source;
        int message;
    } cases[] = {
        {"program p\ninteger k\nk = 1\ncall s(k)\ncontains\n"
         "subroutine s(i, j)\ninteger i\ninteger, optional :: j\ni = 2\nend subroutine\nend\n",
         kInlineArgumentCount},
        {"program p\ninteger k\nk = 1\ncall s(k, k)\ncontains\n"
         "subroutine s(i, j)\ninteger i\ninteger, optional :: j\ni = 2\nend subroutine\nend\n",
         kInlineNotPassable},
        {"program p\ninteger k\nk = 1\ncall s(k, *10)\n10 continue\ncontains\n"
         "subroutine s(i, *)\ninteger i\ni = 2\nreturn 1\nend subroutine\nend\n",
         kInlineArgumentForm},
        {"program p\ninteger k\nk = 1\nprint *, f(k)\ncontains\n"
         "function f(i)\ninteger i, f(2)\nf = i\nend function\nend\n",
         kInlineArrayResult},
    };
    for (const Case& c : cases) {
        ask(true, false, true);
        head = nullptr;
        unit = nullptr;
        compile_group(c.source);
        const int before = count(c.message);
        select();
        EXPECT_EQ(calls().size(), 1u) << c.source;
        EXPECT_TRUE(marked().empty()) << c.source;
        EXPECT_EQ(count(c.message) - before, 1) << c.source;
    }
}

TEST_F(InlineSelectionTest, ProcedureVariableCallsAreRefused) {
    ask(true, true, true);
    compile_group(
        "subroutine h(g)\nexternal g\ninteger k\nk = 1\ncall g(k)\ncall s(k)\ncontains\n"
        "subroutine s(i)\ninteger i\ni = 2\nend subroutine\nend\n");
    select();
    EXPECT_EQ(calls(), (std::vector<std::pair<std::string, bool>>{{"g", false}, {"s", true}}));
}

// A group is kept once per name and kind: the second gets 2455.
TEST_F(InlineSelectionTest, GroupKeptTwiceGives2455) {
    ask(false, true);
    compile_group("subroutine s(i)\ninteger i\ni = 1\nend\n");
    front_end_state().current_unit = head;
    unit_context_.cud.first_unit = head;
    keep_group_for_inlining();
    EXPECT_EQ(count(kInlineKeptTwice), 0);
    keep_group_for_inlining();
    EXPECT_EQ(count(kInlineKeptTwice), 1);
}

// The keep service is handed the group's name, ENTRY names and kind.
TEST_F(InlineSelectionTest, KeepServiceGetsNameAndEntries) {
    static std::string name;
    static std::vector<std::string> entries;
    static int kind = 0;
    inline_keep_service() = [](const char* n, const std::vector<std::string>& e, const KeepRecord& r,
                               std::uint8_t k) {
        name = n;
        entries = e;
        kind = k;
        return r.version == 2 && r.keep_kind == 1 ? kKeepAnswerKept : -1;
    };
    compile_group("subroutine s(i)\ninteger i\ni = 1\nreturn\nentry e1(i)\nreturn\nentry e2(i)\nend\n");
    unit_context_.cud.first_unit = head;
    keep_group_for_inlining();
    EXPECT_EQ(strcasecmp(name.c_str(), "s"), 0);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(strcasecmp(entries[0].c_str(), "e1"), 0);
    EXPECT_EQ(strcasecmp(entries[1].c_str(), "e2"), 0);
    EXPECT_EQ(kind, 5);
}

// A module procedure reached from another group: the call is pointed at a
// reference record of the defining group, made once and then reused.
TEST_F(InlineSelectionTest, ModuleProcedureCallsGetReferenceRecords) {
    compile_group(kEntryModule);
    il::Pud* t = unit_named("t");
    il::Pud* s = unit_named("s");
    ASSERT_NE(t, nullptr);
    ASSERT_NE(s, nullptr);
    scan::ProcedureReference* call = nullptr;
    for (scan::ProcedureReference* r = references; r; r = r->next)
        if (r->calling_unit == t && r->callee == s) call = r;
    ASSERT_NE(call, nullptr);
    // Without a reference list in the defining group nothing changes.
    il::Cud defining{};
    defining.kind = il::kind::kCud;
    unit_named("m")->compile_unit = &defining;
    link_module_procedure_calls(*t, references);
    EXPECT_EQ(call->callee, s);
    auto* other = fe2_arena().make<ExternalReference>(il::kind::kErd);
    defining.routine_list = reinterpret_cast<il::Record*>(other);
    link_module_procedure_calls(*t, references);
    ASSERT_EQ(scan::record_kind(call->callee), il::kind::kErd);
    auto* made = static_cast<ExternalReference*>(call->callee);
    EXPECT_NE(made, other);
    EXPECT_EQ(strcasecmp(made->name->text(), "s"), 0);
    EXPECT_EQ(strcasecmp(made->module_name->text(), "m"), 0);
    EXPECT_EQ(made->procedure_kind, 8);
    EXPECT_EQ(defining.routine_list, reinterpret_cast<il::Record*>(made));
    // A second call of the same procedure finds the record.
    call->callee = s;
    link_module_procedure_calls(*t, references);
    EXPECT_EQ(call->callee, made);
    EXPECT_EQ(defining.routine_list->link, reinterpret_cast<il::Record*>(other));
    EXPECT_EQ(other->link, nullptr);
}

}  // namespace
}  // namespace rzq::sema
