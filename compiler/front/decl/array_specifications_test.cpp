// Array specifications, declared sizes and the first-dimension padding.
#include "front/decl/decl_test_util.h"

namespace rzq::decl {
namespace {

class ArraySpecTest : public testing::DeclFixture {
protected:
    // The specification after the entity name (the current token is its "(").
    ArraySpec* spec(const std::string& s, il::Var* entity = nullptr) {
        text("X" + s);
        fe1_->lexer.next_token();
        messages.clear();
        return read_array_spec(*fe1_, entity, nullptr, 0);
    }
    // An entity with the specification, as an entity declaration leaves it.
    il::Var* array(const std::string& name, const std::string& s) {
        il::Var* v = declare(name);
        ArraySpec* a = spec(s, v);
        EXPECT_NE(a, nullptr);
        scan::attributes_of(v)->dimension = a;
        v->shape_flags |= scan::kShapeArray;
        if (work_area(*fe1_).not_constant) {
            scan::note_nonconstant_size(fe1_->permanent_area(), *fe1_->scopes.info, *v, scan::kSizeNoteBounds, false,
                                        &node_);
            scan::attributes_of(v)->size_flags |= scan::kSizeBoundsPending;
            v->flags2 |= scan::kVar2LengthNotConstant;
        }
        return v;
    }
};

TEST_F(ArraySpecTest, Shapes) {
    ArraySpec* a = spec("(10)");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rank, 1u);
    EXPECT_EQ(bound_value(a->bounds->lower(0)), 1);
    EXPECT_EQ(bound_value(a->bounds->upper(0)), 10);
    EXPECT_EQ(a->shape2, kShapeExplicit);
    EXPECT_EQ(a->shape, 0);
    EXPECT_FALSE(work_area(*fe1_).not_constant);
    struct Case {
        const char* text;
        std::uint32_t rank;
        std::uint8_t shape, shape2;
    } cases[] = {
        {"(:,:)", 2, 0, kShapeDeferred},
        {"(1:,2:)", 2, kShapeAssumedShape, 0},
        {"(5,*)", 2, kShapeAssumedSize, 0},
        {"(2:5,0:*)", 2, kShapeAssumedSize, 0},
        {"(-1:1, 3)", 2, 0, kShapeExplicit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ArraySpec* s = spec(c.text);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(s->rank, c.rank);
        EXPECT_EQ(s->shape, c.shape);
        EXPECT_EQ(s->shape2, c.shape2);
    }
    ArraySpec* s = spec("(-1:1, 3)");
    EXPECT_EQ(bound_value(s->bounds->lower(0)), -1);
    EXPECT_EQ(bound_value(s->bounds->upper(1)), 3);
}

TEST_F(ArraySpecTest, ErrorsWithAndWithoutEntity) {
    il::Var* a = declare("A");
    struct Case {
        const char* text;
        int without, with;
    } cases[] = {
        {"(*,5)", 1342, 1177},
        {"(:5)", 1343, 1176},
        {"(5,:)", 1343, 1176},
        {"(,5)", 1343, 1176},
        {"(*:5)", 1343, 1176},
        {"(2.5)", 1344, 1175},
        {"(1:2:3)", 1343, 1176},
        {"(1, 2 +)", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(spec(c.text), nullptr);
        if (c.without == 0) {
            // The expression parser's message only.
            EXPECT_EQ(numbers().size(), 1u);
            continue;
        }
        EXPECT_EQ(numbers(), std::vector<int>{c.without});
        EXPECT_EQ(spec(c.text, a), nullptr);
        ASSERT_EQ(numbers(), std::vector<int>{c.with});
        EXPECT_EQ(messages[0].insert, "A");
    }
}

TEST_F(ArraySpecTest, RankLimits) {
    il::Var* a = declare("A");
    ArraySpec* eight = spec("(1,2,3,4,5,6,7,8)", a);
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(eight->rank, 8u);
    EXPECT_EQ(numbers(), std::vector<int>{1096});
    EXPECT_NE(spec("(1,2,3,4,5,6,7,8)"), nullptr);
    EXPECT_EQ(numbers(), std::vector<int>{1097});
    std::string thirty_one = "(1";
    for (int i = 1; i < 31; ++i) thirty_one += ",1";
    EXPECT_EQ(spec(thirty_one + ")", a), nullptr);
    EXPECT_EQ(numbers(), std::vector<int>{1094});
    EXPECT_EQ(spec(thirty_one + ")"), nullptr);
    EXPECT_EQ(numbers(), std::vector<int>{1095});
}

TEST_F(ArraySpecTest, VariableBoundIsNotConstant) {
    il::Var* n = declare("N");
    ArraySpec* a = spec("(N)");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(work_area(*fe1_).not_constant);
    EXPECT_EQ(a->shape2, kShapeExplicit);
    ASSERT_NE(a->bounds->upper(0), nullptr);
    EXPECT_EQ(a->bounds->upper(0)->operand, n);
    EXPECT_EQ(a->bounds->upper(0)->op, scan::opc::kEnd);
    spec("(5)");
    EXPECT_FALSE(work_area(*fe1_).not_constant);
}

TEST_F(ArraySpecTest, NamedConstantBoundIsFolded) {
    il::Var* n = declare("N");
    n->flags2 |= scan::kVar2NamedConstant;
    auto* item = fe1_->permanent_area().make<scan::ValueItem>(scan::kValueItemKind);
    item->value = make_integer_constant(3, 12);
    scan::attributes_of(n)->value = item;
    ArraySpec* a = spec("(N)");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(work_area(*fe1_).not_constant);
    EXPECT_EQ(bound_value(a->bounds->upper(0)), 12);
}

// A bound that becomes a REAL constant later: 1175 at the declaring
// statement, and the entity is a scalar.
TEST_F(ArraySpecTest, PendingBoundThatFoldsToARealConstant) {
    il::Var* n = declare("N");
    il::Var* a = array("A", "(N)");
    ASSERT_TRUE(scan::attributes_of(a)->size_flags & scan::kSizeBoundsNotConstant);
    n->flags2 |= scan::kVar2NamedConstant;
    auto* item = fe1_->permanent_area().make<scan::ValueItem>(scan::kValueItemKind);
    const float half = 0.5f;
    item->value = front::make_constant(front::kReal4, 0, &half);
    scan::attributes_of(n)->value = item;
    messages.clear();
    evaluate_declared_sizes(fe1_->scopes, a, nullptr, scan::kSizeNoteBounds);
    ASSERT_EQ(numbers(), std::vector<int>{1175});
    EXPECT_EQ(messages[0].insert, "A");
    EXPECT_EQ(messages[0].line, 7);
    EXPECT_FALSE(a->shape_flags & scan::kShapeArray);
    EXPECT_EQ(scan::attributes_of(a)->dimension, nullptr);
}

TEST_F(ArraySpecTest, PendingBoundFoldsOnceConstant) {
    il::Var* n = declare("N");
    il::Var* a = array("A", "(2, N)");
    evaluate_declared_sizes(fe1_->scopes, a, nullptr, scan::kSizeNoteBounds);
    EXPECT_TRUE(scan::attributes_of(a)->size_flags & scan::kSizeBoundsNotConstant);   // still pending
    n->flags2 |= scan::kVar2NamedConstant;
    auto* item = fe1_->permanent_area().make<scan::ValueItem>(scan::kValueItemKind);
    item->value = make_integer_constant(3, 7);
    scan::attributes_of(n)->value = item;
    finish_declared_sizes(fe1_->scopes);
    EXPECT_TRUE(messages.empty());
    auto* s = static_cast<const ArraySpec*>(scan::attributes_of(a)->dimension);
    EXPECT_EQ(bound_value(s->bounds->upper(1)), 7);
    EXPECT_FALSE(scan::attributes_of(a)->size_flags & scan::kSizeBoundsNotConstant);
    EXPECT_FALSE(scan::attributes_of(a)->size_flags & scan::kSizeBoundsPending);
    EXPECT_FALSE(a->flags2 & scan::kVar2LengthNotConstant);
}

TEST_F(ArraySpecTest, FirstDimensionPadding) {
    fe1_->scopes.options.first_dimension_padding = 1;
    fe1_->scopes.options.first_dimension_padding_value = 0;
    struct Case {
        const char* text;
        std::int64_t upper;
    } cases[] = {{"(32)", 33}, {"(8)", 8}, {"(48)", 48}, {"(0:15, 3)", 16}, {"(16:47)", 48}};
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        il::Var* a = array("A" + std::to_string(k++), c.text);
        EXPECT_EQ(pad_first_dimension(fe1_->scopes, a), 0);
        auto* s = static_cast<const ArraySpec*>(scan::attributes_of(a)->dimension);
        EXPECT_EQ(bound_value(s->bounds->upper(0)), c.upper);
        // Padded once only.
        pad_first_dimension(fe1_->scopes, a);
        EXPECT_EQ(bound_value(s->bounds->upper(0)), c.upper);
    }
    fe1_->scopes.options.first_dimension_padding_value = 3;
    il::Var* b = array("B", "(10)");
    pad_first_dimension(fe1_->scopes, b);
    EXPECT_EQ(bound_value(static_cast<const ArraySpec*>(scan::attributes_of(b)->dimension)->bounds->upper(0)), 13);
    fe1_->scopes.options.first_dimension_padding = 0;
    il::Var* c = array("C", "(32)");
    pad_first_dimension(fe1_->scopes, c);
    EXPECT_EQ(bound_value(static_cast<const ArraySpec*>(scan::attributes_of(c)->dimension)->bounds->upper(0)), 32);
}

TEST_F(ArraySpecTest, ConstantHelpers) {
    EXPECT_TRUE(constant_relation(make_integer_constant(3, 2), make_integer_constant(3, 5), 10));
    EXPECT_FALSE(constant_relation(make_integer_constant(3, 2), make_integer_constant(4, 2), 9));
    EXPECT_TRUE(is_power_of_two(make_integer_constant(3, 1)));
    EXPECT_TRUE(is_power_of_two(make_integer_constant(4, std::int64_t{1} << 40)));
    EXPECT_FALSE(is_power_of_two(make_integer_constant(4, (std::int64_t{1} << 40) + 4)));
    EXPECT_FALSE(is_power_of_two(make_integer_constant(3, 12)));
    EXPECT_FALSE(is_power_of_two(make_integer_constant(3, 0)));
}

}  // namespace
}  // namespace rzq::decl
