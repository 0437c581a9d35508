// Optimization-control lines in FE2, on items built as FE1 makes them.
#include <cstring>
#include <string>

#include "front/const/constant_nodes.h"
#include "front/const/literals.h"
#include "front/const/temporaries.h"
#include "front/sema/ocl.h"
#include "front/sema/sema_test_util.h"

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
    for (int i = 0; i < 3; ++i) EXPECT_EQ(o[i]->label, a->targets[i]);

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

}  // namespace
}  // namespace rzq::sema
