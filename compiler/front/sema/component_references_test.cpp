// Component references on part lists the tests build (FE1 makes them only
// for types with components, which it does not enter yet) from the tokens
// of entities standing for the components.
#include "front/const/literals.h"
#include "front/sema/calls.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

class ComponentReferenceTest : public testing::Fe2Fixture {
protected:
    // The first token of each assignment's expression, in order.
    std::vector<front::Dex*> expression_tokens() const {
        std::vector<front::Dex*> v;
        for (scan::StatementItem* i : items())
            if (i->code == scan::code::kAssignment) v.push_back(static_cast<AnalysedAssignment*>(i)->expression_tokens);
        return v;
    }
    // base%part from two tokens: 0 with the chain.
    int select(const front::Dex* base, const front::Dex* part, const Dse** out) {
        auto* b = fe2_arena().make<front::Dex>(front::kExpressionKind);
        *b = *base;
        b->op = 51;
        auto* p = fe2_arena().make<front::Dex>(front::kExpressionKind);
        *p = *part;
        p->op = 48;
        p->next = nullptr;
        b->next = p;
        auto* node = fe2_arena().make<front::Dex>(front::kExpressionKind);
        node->form = front::dex_form::kComponents;
        node->operand = b;
        node->op = 48;
        Fe2StatementState& s = fe2_statement_state();
        s.unit = unit;
        s.current_statement = items().front();
        const void* value = nullptr;
        Dco* d = nullptr;
        const int r = analyse_token_list(node, &value, &d);
        s.unit = nullptr;
        s.current_statement = nullptr;
        *out = scan::record_kind(value) == kDseKind ? static_cast<const Dse*>(value) : nullptr;
        return r;
    }
};

const char* const kSource =
    "program p\nreal a(3), b(2), y, z(3)\nreal, pointer :: q\nz = a(1:3)\nz(1:2) = b(1:2)\ny = q\ny = a(2)\n"
    "y = b(1)\ny = y\nend\n";

TEST_F(ComponentReferenceTest, PartsOfNonzeroRank) {
    // a(1:3), b(1:2), p (POINTER), a(2), b, y: the parts.
    compile(kSource);
    const std::vector<front::Dex*> t = expression_tokens();
    ASSERT_EQ(t.size(), 6u);
    const Dse* chain = nullptr;
    EXPECT_EQ(select(t[0], t[1], &chain), 1);
    EXPECT_EQ(numbers(), std::vector<int>{2241});
    compile(kSource);
    const std::vector<front::Dex*> u = expression_tokens();
    EXPECT_EQ(select(u[0], u[2], &chain), 1);
    EXPECT_EQ(numbers(), std::vector<int>{2127});
    EXPECT_EQ(select(u[3], u[2], &chain), 0);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->descriptor->shape, nullptr);
    // a(1:3)%y: the shape of the section, the type of the last part.
    EXPECT_EQ(select(u[0], u[5], &chain), 0);
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(chain->descriptor->shape, nullptr);
    EXPECT_EQ(chain->descriptor->shape->rank, 1u);
    EXPECT_EQ(chain->descriptor->type, front::kReal4);
    ASSERT_NE(chain->next, nullptr);
    EXPECT_EQ(chain->next->component, variable("y"));
    EXPECT_EQ(select(u[3], u[1], &chain), 0);
    ASSERT_NE(chain, nullptr);
    EXPECT_NE(chain->descriptor->shape, nullptr);
}

// A scalar base with subscripts, which FE1 reads as a function reference.
TEST_F(ComponentReferenceTest, SubscriptedScalarBase) {
    compile("program p\ntype t\ninteger n\nend type\ntype(t) m, w(2)\nk = m(1)%n\nk = w(1)%n\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2241});
}

// A whole array component has its rank as an intrinsic's argument.
TEST_F(ComponentReferenceTest, WholeArrayComponentsAreArrays) {
    compile("program p\ntype q\ninteger :: a(3)\nreal, pointer :: r(:, :)\nend type\ntype(q) t\n"
            "k = sum(t%a)\nj = size(t%r)\nend\n");
    EXPECT_TRUE(numbers().empty());
    std::uint32_t rank = 0;
    for (scan::StatementItem* i : items()) {
        if (i->code != scan::code::kAssignment) continue;
        ++rank;
        const auto* r = static_cast<const scan::ProcedureReference*>(static_cast<AnalysedAssignment*>(i)->expression);
        ASSERT_EQ(scan::record_kind(r), scan::kProcedureReferenceKind);
        const scan::ActualArgument* a = r->arguments ? r->arguments->first : nullptr;
        ASSERT_NE(a, nullptr);
        const Dco* d = static_cast<const Dco*>(a->descriptor);
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->shape, nullptr);
        EXPECT_EQ(d->shape->rank, rank);
    }
    EXPECT_EQ(rank, 2u);
}

}  // namespace
}  // namespace rzq::sema
