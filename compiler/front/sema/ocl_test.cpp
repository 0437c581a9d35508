// Optimization-control lines in FE2, on items built as FE1 makes them.
#include <cstring>
#include <string>

#include "front/const/constant_nodes.h"
#include "front/const/literals.h"
#include "front/const/temporaries.h"
#include "front/sema/ocl.h"
#include "front/sema/sema_test_util.h"
#include "front/sema/value_descriptors.h"

namespace rzq::sema {
namespace {

using Numbers = std::vector<int>;

class OclTest : public testing::Fe2Fixture {
protected:
    // The source compiled; the statement of the given code made current.
    void at_statement(const std::string& source, int code) {
        compile(source);
        ASSERT_TRUE(numbers().empty());
        scan::StatementItem* s = first_item_of<scan::StatementItem>(code);
        ASSERT_NE(s, nullptr);
        fe2_statement_state().current_statement = s;
        fe2_set_current_statement(s->statement);
    }
    scan::OclItem* item(int code, std::initializer_list<const void*> operands, std::uint8_t scope = 1) {
        auto* i = arena_.make<scan::OclItem>(scan::kOclItemKind);
        i->code = static_cast<std::uint8_t>(code);
        i->scope = scope;
        scan::OclOperandNode* tail = nullptr;
        for (const void* o : operands) {
            auto* n = static_cast<scan::OclOperandNode*>(arena_.raw(sizeof(scan::OclOperandNode)));
            n->value = o;
            if (tail) tail->next = n;
            else i->operands = n;
            tail = n;
        }
        return i;
    }
    static const il::Cnt* integer(std::int64_t v) {
        const auto u = static_cast<std::uint64_t>(v);
        const std::uint32_t w[2] = {static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(u >> 32)};
        return front::make_constant(front::kInteger4, 0, w);
    }
    static const il::Cnt* text(const std::string& t) {
        std::string v(4, '\0');
        const auto n = static_cast<std::uint32_t>(t.size());
        std::memcpy(v.data(), &n, 4);
        v += t;
        return front::make_constant(front::kCharacter, 0, v.data());
    }
    scan::Ocl* apply(scan::OclItem* i) {
        scan::PendingOcl p{};
        p.items = i;
        return fe2_ocl_apply_pending(&p);
    }
    static std::vector<const scan::Oco*> operands(const scan::Ocl* r) {
        std::vector<const scan::Oco*> v;
        for (auto* o = static_cast<const scan::Oco*>(r->operands); o; o = o->next) v.push_back(o);
        return v;
    }
    scan::RecordArena arena_;
};

const char* const kLoop = "program p\ndo i = 1, 10\nend do\nend\n";

TEST_F(OclTest, UnrollBeforeALoop) {
    at_statement(kLoop, scan::code::kDo);
    scan::Ocl* r = apply(item(29, {integer(4)}));
    EXPECT_TRUE(numbers().empty());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, scan::kOclKind);
    EXPECT_EQ(r->code, 29);
    const std::vector<const scan::Oco*> o = operands(r);
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0]->kind, scan::kOclOperandKind);
    EXPECT_EQ(front::integer_value(static_cast<const il::Cnt*>(o[0]->value)), 4);

    scan::OclItem* full = item(29, {text("full")});
    full->flags |= scan::kOclItemFullAllowed;
    r = apply(full);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->code, 76);
    EXPECT_EQ(r->operands, nullptr);

    EXPECT_EQ(apply(item(29, {integer(-1)})), nullptr);
    EXPECT_EQ(numbers(), Numbers{1202});
}

TEST_F(OclTest, BranchLabelsOfAnArithmeticIf) {
    at_statement("program p\nif (i) 10, 20, 30\n10 continue\n20 continue\n30 continue\nend\n", scan::code::kArithmeticIf);
    scan::Ocl* r = apply(item(10, {integer(30), integer(30), integer(40)}, 2));
    EXPECT_TRUE(numbers().empty());
    ASSERT_NE(r, nullptr);
    const std::vector<const scan::Oco*> o = operands(r);
    ASSERT_EQ(o.size(), 3u);
    const auto* a = static_cast<const scan::ArithmeticIfItem*>(fe2_statement_state().current_statement);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(o[i]->label, a->targets[i]);
        EXPECT_EQ(o[i]->extra, 10u * static_cast<std::uint32_t>(i + 1));   // the label's number
    }

    EXPECT_EQ(apply(item(10, {integer(30), integer(30), integer(30)}, 2)), nullptr);
    EXPECT_EQ(numbers(), Numbers{1202});
}

TEST_F(OclTest, Scopes) {
    EXPECT_TRUE(ocl_allowed_in_scope(29, 1));
    EXPECT_FALSE(ocl_allowed_in_scope(29, 2));
    EXPECT_TRUE(ocl_allowed_in_scope(9, 2));
    EXPECT_FALSE(ocl_allowed_in_scope(9, 1));
    EXPECT_TRUE(ocl_allowed_in_scope(213, 3));
    EXPECT_FALSE(ocl_allowed_in_scope(215, 0));
    EXPECT_FALSE(ocl_allowed_in_scope(1, 4));
    // A loop-scope specifier before an assignment.
    at_statement("program p\nx = 1.0\nend\n", scan::code::kAssignment);
    EXPECT_EQ(apply(item(29, {integer(4)}, 2)), nullptr);
    EXPECT_EQ(numbers(), Numbers{1202});
}

TEST_F(OclTest, EntityOperandsAreMarkedUsed) {
    at_statement("program p\nreal a(10)\ndo i = 1, 10\nend do\nend\n", scan::code::kDo);
    il::Var* a = variable("a");
    a->flags1 &= ~kVar1Used;
    scan::Ocl* r = apply(item(7, {a}));
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(a->flags1 & kVar1Used);
    ASSERT_EQ(operands(r).size(), 1u);
    EXPECT_EQ(operands(r)[0]->value, a);
}

// A line among the statements (code 140), made current as the walk does.
class OclLineTest : public OclTest {
protected:
    scan::OclLineItem* line(scan::OclItem* items) {
        auto* l = arena_.make<scan::OclLineItem>(scan::kStatementItemKind);
        l->code = 140;
        l->statement = items_.front()->statement;
        l->items = items;
        Fe2StatementState& st = fe2_statement_state();
        st.unit = unit;
        st.previous_statement = nullptr;
        st.current_statement = l;
        fe2_set_current_statement(l->statement);
        return l;
    }
    // The tokens of the expression of the source's first assignment.
    front::Dex* tokens() {
        auto* a = first_item_of<AnalysedAssignment>(scan::code::kAssignment);
        return a ? a->expression_tokens : nullptr;
    }
    void compile_with_element(const char* expression, const char* target = "x") {
        compile(std::string("program p\nreal a(10), b(10)\ninteger i\ninteger, parameter :: two = 2\n") + target +
                " = " + expression + "\nend\n");
        ASSERT_TRUE(numbers().empty());
        items_ = items();
    }
    // The walk over the current statement alone.
    void walk() {
        Fe2StatementState& st = fe2_statement_state();
        st.last_item = st.current_statement;
        fe2_walk_block();
    }
    std::vector<scan::StatementItem*> items_;
};

TEST_F(OclLineTest, ElementSpecifierBecomesAServiceCall) {
    compile_with_element("a(i)");
    scan::OclLineItem* l = line(item(186, {tokens(), variable("two")}, 2));
    walk();
    EXPECT_TRUE(numbers().empty());
    auto* call = static_cast<scan::CallItem*>(fe2_statement_state().current_statement);
    ASSERT_NE(call, static_cast<scan::StatementItem*>(l));
    EXPECT_EQ(call->code, scan::code::kCall);
    EXPECT_EQ(call->statement, l->statement);
    ASSERT_NE(call->reference, nullptr);
    ASSERT_EQ(scan::record_kind(call->reference->callee), il::kind::kLbd);
    EXPECT_EQ(static_cast<const il::Lbd*>(call->reference->callee)->key, kOclElementRoutine);
    ASSERT_NE(call->arguments, nullptr);
    EXPECT_EQ(call->arguments->count, 2);
    const scan::ActualArgument* e = call->arguments->first;
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->next, nullptr);
    EXPECT_EQ(scan::record_kind(e->value), kDsbKind);
    EXPECT_EQ(static_cast<const Dsb*>(e->value)->entity, variable("a"));
    EXPECT_EQ(e->position, 1);
    EXPECT_EQ(e->next->position, 2);
    ASSERT_EQ(scan::record_kind(e->next->value), il::kind::kCnt);
    const auto* c = static_cast<const il::Cnt*>(e->next->value);
    EXPECT_EQ(c->type, front::kInteger4);
    EXPECT_EQ(front::integer_value(c), 2);
    EXPECT_NE(e->next->descriptor, nullptr);

    // The other variable specifiers call the other routine.
    compile_with_element("a(3)");
    line(item(187, {tokens(), integer(1)}, 2));
    walk();
    call = static_cast<scan::CallItem*>(fe2_statement_state().current_statement);
    ASSERT_EQ(call->code, scan::code::kCall);
    EXPECT_EQ(static_cast<const il::Lbd*>(call->reference->callee)->key, kOclVariableRoutine);
}

TEST_F(OclLineTest, WrongVariableLinesAreReportedOnce) {
    const struct {
        const char* target;
        const char* expression;
        bool use_integer;        // else the variable I
        std::int64_t value;
    } cases[] = {
        {"b", "a", true, 2},               // a whole array
        {"b(1:2)", "a(2:3)", true, 1},     // a section
        {"x", "a(i)", true, 3},            // a value other than 1 or 2
        {"x", "a(i)", false, 0},           // a variable, not a constant
        {"x", "i", true, 1},               // not an array element
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.expression);
        compile_with_element(k.expression, k.target);
        if (HasFatalFailure()) return;
        const void* second = k.use_integer ? static_cast<const void*>(integer(k.value)) : variable("i");
        scan::OclLineItem* l = line(item(186, {tokens(), second}, 2));
        walk();
        EXPECT_EQ(numbers(), Numbers{1202});
        EXPECT_EQ(fe2_statement_state().current_statement, l);
        EXPECT_TRUE(l->flags & scan::kOclLineDone);
        walk();   // done: nothing more
        EXPECT_EQ(numbers(), Numbers{1202});
    }
}

TEST_F(OclLineTest, OtherSpecifiersAreCheckedInStatementScope) {
    compile_with_element("1.0");
    scan::OclLineItem* l = line(item(52, {}, 2));
    walk();
    EXPECT_TRUE(numbers().empty());
    auto* r = static_cast<const scan::Ocl*>(l->items);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, scan::kOclKind);
    EXPECT_EQ(r->code, 52);

    l = line(item(29, {integer(4)}, 2));   // a loop specifier
    walk();
    EXPECT_EQ(numbers(), Numbers{1202});
    EXPECT_EQ(l->items, nullptr);
}

TEST_F(OclTest, RegionRecordsApplyUntilTheRegionEnds) {
    at_statement("program p\nx = 1.0\nend\n", scan::code::kAssignment);
    scan::PendingOcl open{};
    open.items = item(52, {}, 2);
    open.flags = scan::kPendingOpensRegion | scan::kPendingBeginMark;
    fe2_ocl_region_marks(&open);
    ASSERT_NE(open.items, nullptr);
    EXPECT_EQ(open.items->code, 36);
    scan::Ocl* first = fe2_ocl_apply_pending(&open);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->code, 36);
    ASSERT_NE(first->next, nullptr);
    EXPECT_EQ(first->next->code, 52);

    // A later statement's records are followed by the region's.
    scan::PendingOcl later{};
    later.items = item(53, {}, 2);
    scan::Ocl* second = fe2_ocl_apply_pending(&later);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->code, 53);
    EXPECT_EQ(second->next, first);

    scan::PendingOcl close{};
    close.items = item(54, {}, 2);
    close.flags = scan::kPendingEndsRegion | scan::kPendingEndMark;
    fe2_ocl_region_marks(&close);
    EXPECT_EQ(close.items->code, 37);
    scan::Ocl* third = fe2_ocl_apply_pending(&close);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->code, 37);
    ASSERT_NE(third->next, nullptr);
    EXPECT_EQ(third->next->code, 54);
    EXPECT_EQ(third->next->next, nullptr);
    EXPECT_TRUE(numbers().empty());
}

TEST_F(OclTest, WholeOperandListsAreKept) {
    at_statement(kLoop, scan::code::kDo);
    OclKeptList* before = ocl_kept_lists();
    scan::OclItem* independent = item(92, {integer(1), integer(2)});
    scan::Ocl* r = apply(independent);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->operands, independent->operands);
    OclKeptList* k = ocl_kept_lists();
    ASSERT_NE(k, before);
    EXPECT_EQ(k->kind, kOclKeptListKind);
    EXPECT_EQ(k->record, r);
    EXPECT_EQ(k->scope_flags, kKeptLoopScope);
    EXPECT_EQ(k->next, before);

    // An operand node that asks for it keeps the list once.
    scan::OclItem* eval = item(6, {integer(1), integer(2)});
    eval->operands->flags = scan::kOclKeepList;
    r = apply(eval);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->operands, eval->operands);
    ASSERT_NE(ocl_kept_lists(), k);
    EXPECT_EQ(ocl_kept_lists()->record, r);
    EXPECT_EQ(ocl_kept_lists()->next, k);
    EXPECT_TRUE(numbers().empty());
}

}  // namespace
}  // namespace rzq::sema
