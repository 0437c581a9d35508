// DO loops: the loop-control check, constant trip counts, zero-trip labels,
// DO WHILE conditions and the unit's tree of loop descriptors.
#include "front/sema/loop_records.h"
#include "front/sema/omp_directives.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

class DoLoopTest : public testing::Fe2Fixture {
protected:
    AnalysedDo* first_do() const { return first_item_of<AnalysedDo>(scan::code::kDo); }
    void loop(const std::string& declarations, const std::string& control) {
        compile("program p\n" + declarations + "\ndo " + control + "\nx = 1\nend do\nend\n");
    }
    static std::int64_t value(const void* x) {
        if (scan::record_kind(x) != il::kind::kCnt) return -999;
        return static_cast<std::int32_t>(static_cast<const il::Cnt*>(x)->word(0));
    }
};

TEST_F(DoLoopTest, ConstantTripCounts) {
    struct Case {
        const char* control;
        std::int64_t count;
        bool label;
        std::vector<int> messages;
    };
    const Case cases[] = {
        {"i = 1, 10", 10, false, {}},
        {"i = 1, 10, 3", 4, false, {}},
        {"i = 10, 1, -1", 10, false, {}},
        {"i = 1, 0", 0, true, {2408}},
        {"i = 1, 10, 0", 10, false, {1146}},
    };
    for (const Case& k : cases) {
        loop("", k.control);
        EXPECT_EQ(numbers(), k.messages) << k.control;
        AnalysedDo* d = first_do();
        ASSERT_NE(d, nullptr) << k.control;
        EXPECT_EQ(value(d->trip_count), k.count) << k.control;
        EXPECT_EQ(d->zero_trip_label != nullptr, k.label) << k.control;
        ASSERT_NE(d->loop, nullptr);
        EXPECT_EQ(d->loop->loop_kind, kLoopCounted);
        EXPECT_FALSE(d->control->flags & scan::kDoControlError);
    }
    loop("", "i = 1, 10, 0");
    EXPECT_EQ(value(first_do()->step), 1);
    loop("", "i = 1, 0");
    EXPECT_TRUE(first_do()->marks & kDoReported);
}

TEST_F(DoLoopTest, OneTripLoopsUnderFortran66) {
    block_.language_level = '6';
    loop("", "i = 1, 0");
    EXPECT_EQ(numbers(), std::vector<int>{2408});
    AnalysedDo* d = first_do();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(value(d->trip_count), 1);
    EXPECT_EQ(d->zero_trip_label, nullptr);
    loop("", "i = 1, n");
    EXPECT_EQ(first_do()->zero_trip_label, nullptr);
}

TEST_F(DoLoopTest, VariableParameters) {
    loop("", "i = 1, n");
    EXPECT_TRUE(numbers().empty());
    AnalysedDo* d = first_do();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->trip_count, nullptr);
    EXPECT_NE(d->zero_trip_label, nullptr);
    EXPECT_EQ(d->end, variable("n"));
    EXPECT_FALSE(variable("i")->flags3 & scan::kVar3ActiveDo);   // closed by END DO
    EXPECT_FALSE(variable("n")->flags3 & scan::kVar3BareEndBound);
}

TEST_F(DoLoopTest, ControlErrors) {
    struct Case {
        const char* declarations;
        const char* control;
        std::vector<int> messages;
    };
    const Case cases[] = {
        {"character c", "c = 1, 2", {2409}},
        {"integer k(3)", "k = 1, 2", {2500}},
        {"character c", "i = c, 2", {2409}},
        {"logical l", "i = l, 2", {511}},
    };
    for (const Case& k : cases) {
        loop(k.declarations, k.control);
        EXPECT_EQ(numbers(), k.messages) << k.control;
    }
    loop("character c", "c = 1, 2");
    AnalysedDo* d = first_do();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->control->flags & scan::kDoControlError);
    EXPECT_EQ(d->loop, nullptr);
    EXPECT_EQ(fe2_do_depth(), 1);
}

TEST_F(DoLoopTest, RealControlsUnderConformanceChecks) {
    struct Case {
        const char* declarations;
        const char* control;
        int deleted, obsolescent, standard;   // the message under -v95d, -v90o, -v95s
    };
    const Case cases[] = {
        {"real x", "x = 0.0, 1.0, 0.1", 3801, 3901, 0},
        {"real(8) x", "x = 1, 2", 3801, 3901, 0},
        {"integer i", "i = 1.0, 2", 3801, 3901, 0},
        {"real(16) x", "x = 1, 2", 0, 0, 3212},
        {"integer i", "i = 1, 2", 0, 0, 0},
    };
    for (const Case& k : cases) {
        const auto expect = [](int n) { return n ? std::vector<int>{n} : std::vector<int>{}; };
        loop(k.declarations, k.control);
        EXPECT_TRUE(numbers().empty()) << k.control;
        block_.f95_deleted_check = 1;
        block_.f90_obsolescent_check = 1;
        loop(k.declarations, k.control);
        EXPECT_EQ(numbers(), expect(k.deleted)) << k.control;
        block_.f95_deleted_check = 0;
        loop(k.declarations, k.control);
        EXPECT_EQ(numbers(), expect(k.obsolescent)) << k.control;
        block_.f90_obsolescent_check = 0;
        block_.f95_standard_level = 4;
        loop(k.declarations, k.control);
        EXPECT_EQ(numbers(), expect(k.standard)) << k.control;
        block_.f95_standard_level = 0;
        // The loop stands.
        ASSERT_NE(first_do(), nullptr);
        EXPECT_FALSE(first_do()->control->flags & scan::kDoControlError) << k.control;
    }
}

TEST_F(DoLoopTest, LoopOfAnOpenMpDoDirective) {
    struct Case {
        const char* declarations;
        std::vector<int> messages;
    };
    const Case cases[] = {{"real x", {2803}}, {"integer x", {}}};
    for (const Case& k : cases) {
        run_fe1("program p\n" + std::string(k.declarations) + "\ndo x = 1, 2\nend do\ndo x = 1, 2\nend do\nend\n");
        for (const il::Pud* p : fe1_->scopes.descriptors) {
            auto* u = const_cast<il::Pud*>(p);
            if (!u->info || u->unit_kind == 0) continue;
            front_end_state().current_unit = u;
            clear_fe2_unit_state();
            complete_unit_entities(*u);
            fe2_unit_state().fe2_mode_flags |= mode::kOmpDo;
            fe2_walk_unit(*u);
            if (!unit) unit = u;
        }
        // Only the first loop follows the directive.
        EXPECT_EQ(numbers(), k.messages) << k.declarations;
        EXPECT_EQ(fe2_unit_state().fe2_mode_flags & mode::kOmpDo, 0u);
    }
}

TEST_F(DoLoopTest, DoWhile) {
    compile("program p\nlogical l\ndo while (l)\nx = 1\nend do\nend\n");
    EXPECT_TRUE(numbers().empty());
    auto* w = first_item_of<AnalysedWhile>(scan::code::kDoWhile);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->analysed_condition, variable("l"));
    ASSERT_NE(w->loop, nullptr);
    EXPECT_EQ(w->loop->loop_kind, kLoopWhile);
    EXPECT_EQ(fe2_do_depth(), 1);

    compile("program p\nreal x\ndo while (x)\ny = 1\nend do\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2301});
    EXPECT_EQ(first_item_of<AnalysedWhile>(scan::code::kDoWhile), nullptr);
    bool dropped = false;
    for (scan::StatementItem* i : items())
        if (i->code == 0 && static_cast<AnalysedWhile*>(i)->loop == nullptr) dropped = true;
    EXPECT_TRUE(dropped);
    EXPECT_EQ(fe2_do_depth(), 1);
    EXPECT_EQ(unit_loop_tree()->first_inner, nullptr);
}

TEST_F(DoLoopTest, LoopTree) {
    compile("program p\ndo i = 1, 2\ndo j = 1, 3\nx = 1\nend do\nend do\ndo k = 1, 4\nend do\nend\n");
    EXPECT_TRUE(numbers().empty());
    const Iod* root = unit_loop_tree();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->level, 0);
    EXPECT_EQ(root->loop_kind, kLoopRoot);
    const Iod* first = root->first_inner;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->level, 1);
    EXPECT_EQ(first->parent, root);
    ASSERT_NE(first->first_inner, nullptr);
    EXPECT_EQ(first->first_inner->level, 2);
    EXPECT_EQ(first->first_inner->parent, first);
    const Iod* second = first->next;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->parent, root);
    EXPECT_EQ(second->first_inner, nullptr);
    EXPECT_EQ(second->next, nullptr);
    EXPECT_EQ(first->statement_count, 4u);
    EXPECT_EQ(fe2_do_depth(), 1);
}

TEST_F(DoLoopTest, LabelledLoopsEndingOnOneStatement) {
    compile("program p\ndo 10 i = 1, 3\ndo 10 j = 1, 3\n10 x = i\ndo k = 1, 2\nend do\nend\n");
    EXPECT_TRUE(numbers().empty());
    const Iod* root = unit_loop_tree();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->first_inner, nullptr);
    ASSERT_NE(root->first_inner->first_inner, nullptr);
    const Iod* third = root->first_inner->next;
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->parent, root);
    EXPECT_EQ(fe2_do_depth(), 1);
    EXPECT_FALSE(variable("i")->flags3 & scan::kVar3ActiveDo);
    EXPECT_FALSE(variable("j")->flags3 & scan::kVar3ActiveDo);
}

TEST_F(DoLoopTest, ImpliedDoVariablesOfIoLists) {
    compile("program p\nreal b(3,3)\nread (5,*) ((b(i,j), j=1,3), i=1,3)\nend\n");
    EXPECT_TRUE(numbers().empty());
    compile("program p\nreal b(3,3)\nread (5,*) ((b(i,i), i=1,3), i=1,3)\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2320});
    EXPECT_EQ(first_insert(), "i");
    compile("program p\nreal v(3)\ndo i = 1, 2\nread (5,*) (v(i), i=1,3)\nend do\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2320});
    compile("program p\nreal v(3)\ndo i = 1, 2\nend do\nread (5,*) (v(i), i=1,3), (v(i), i=1,2)\nend\n");
    EXPECT_TRUE(numbers().empty());
}

}  // namespace
}  // namespace rzq::sema
