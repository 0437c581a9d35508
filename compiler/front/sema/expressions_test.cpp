// Expression analysis: the trees of the precedence pass, operation types
// and messages, shapes of elemental operations.
#include <algorithm>

#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

using testing::as_operation;

class ExpressionTest : public testing::Fe2Fixture {
protected:
    void assign(const std::string& declarations, const std::string& expression) {
        compile("program p\n" + declarations + "\nx = " + expression + "\nend\n");
    }
    // A token list as FE1 leaves one: each token the operand and the operator after it.
    static front::Dex* tokens(std::initializer_list<std::pair<int, void*>> list) {
        front::Dex* first = nullptr;
        front::Dex* last = nullptr;
        for (const auto& [code, operand] : list) {
            auto* d = fe2_arena().make<front::Dex>(front::kExpressionKind);
            d->op = static_cast<std::uint8_t>(code);
            d->operand = operand;
            if (last) last->next = d;
            else first = d;
            last = d;
        }
        return first;
    }
    // The analysis of a token list at the program's first statement.
    const void* analyse(front::Dex* first) {
        fe2_set_current_statement(items().front()->statement);
        const void* v = nullptr;
        Dco* d = nullptr;
        return analyse_token_list(first, &v, &d) ? nullptr : v;
    }
};

const char* const kScalars = "real a, b, c\nlogical l1, l2, l\ncharacter*4 s1, s2, s3";

TEST_F(ExpressionTest, MinusAndPowerAssociate) {
    assign(kScalars, "a - b - c");
    EXPECT_TRUE(numbers().empty());
    const Ddy* root = as_operation(assigned());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->op, op::kMinus);
    EXPECT_EQ(root->right, variable("c"));
    const Ddy* left = as_operation(root->left);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->op, op::kMinus);
    EXPECT_EQ(left->left, variable("a"));
    EXPECT_EQ(left->right, variable("b"));
    EXPECT_EQ(root->descriptor->type, 9);

    assign(kScalars, "a ** b ** c");
    root = as_operation(assigned());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->op, op::kPower);
    EXPECT_EQ(root->left, variable("a"));
    const Ddy* right = as_operation(root->right);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->op, op::kPower);
    EXPECT_EQ(right->left, variable("b"));
}

TEST_F(ExpressionTest, UnaryMinusTakesTheProduct) {
    assign(kScalars, "-a * b");
    const Ddy* root = as_operation(assigned());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->op, op::kUnaryMinus);
    EXPECT_EQ(root->right, nullptr);
    const Ddy* product = as_operation(root->left);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->op, op::kTimes);

    assign(kScalars, "a .eq. -b");
    EXPECT_EQ(numbers(), std::vector<int>{511});   // a logical value assigned to REAL x
    root = as_operation(assigned());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->op, op::kEq);
    EXPECT_EQ(root->descriptor->type, 16);
}

TEST_F(ExpressionTest, ParenthesesAndDoubleNot) {
    assign(kScalars, "(l1 .and. l2)");
    const Ddy* root = as_operation(assigned());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->op, op::kAnd);
    EXPECT_TRUE(root->flags & kDdyParenthesized);

    assign(kScalars, "l1 .and. l2");
    root = as_operation(assigned());
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->flags & kDdyParenthesized);

    // FE1 refuses the form itself (1445); the pass cancels the pair.
    EXPECT_EQ(analyse(tokens({{op::kNot, nullptr}, {op::kNot, nullptr}, {48, variable("l")}})), variable("l"));
    EXPECT_EQ(numbers(), std::vector<int>{511});   // l1 .and. l2 assigned to REAL x
}

TEST_F(ExpressionTest, ConcatenationLeansLeft) {
    assign(kScalars, "s1 // (s2 // s3)");
    const Ddy* root = as_operation(assigned());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->op, op::kConcat);
    EXPECT_EQ(root->right, variable("s3"));
    const Ddy* left = as_operation(root->left);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->left, variable("s1"));
    EXPECT_EQ(left->right, variable("s2"));
}

TEST_F(ExpressionTest, SingleOperandsAndNamedConstants) {
    assign("integer, parameter :: n = 7", "n");
    const void* v = assigned();
    ASSERT_EQ(scan::record_kind(v), il::kind::kCnt);
    auto* a = first_item_of<AnalysedAssignment>(scan::code::kAssignment);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->expression_descriptor->type, 3);
    EXPECT_EQ(a->assignment_descriptor->type, 3);
    EXPECT_EQ(a->assignment_descriptor->second_type, 9);   // x is REAL
}

TEST_F(ExpressionTest, SyntaxErrors) {
    // FE1 refuses these forms itself (1035); the pass reports them by the operator before.
    compile(std::string("program p\n") + kScalars + "\nx = a\nend\n");
    il::Var* a = variable("a");
    il::Var* b = variable("b");
    struct Case {
        front::Dex* list;
        int message;
    } cases[] = {
        {tokens({{op::kTimes, a}, {op::kUnaryMinus, nullptr}, {48, b}}), 2100},
        {tokens({{op::kLt, a}, {op::kNot, nullptr}, {48, b}}), 2101},
        {tokens({{op::kAnd, a}, {27, b}}), 2301},
        {tokens({{op::kConcat, a}, {27, b}}), 2103},
        {tokens({{48, a}, {48, b}}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::size_t before = numbers().size();
        const void* v = analyse(c.list);
        if (c.message) {
            EXPECT_EQ(v, nullptr);
            ASSERT_EQ(numbers().size(), before + 1);
            const std::vector<int> all = numbers();
            EXPECT_EQ(std::count(all.begin(), all.end(), c.message), 1);
        } else {
            EXPECT_EQ(v, a);
        }
        EXPECT_EQ(fe2_statement_state().operand_top, -1);
        EXPECT_EQ(fe2_statement_state().operator_top, -1);
    }
}

TEST_F(ExpressionTest, ComplexOperandAfterAComponent) {
    // An array constructor right after a component reference is no operand
    // the pass can join to it: 1035, not an internal error.
    compile("program p\ntype t\ninteger :: v(3)\nend type\ntype(t) :: m\ninteger :: k\nk = m%v(/1)\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{1035});
}

TEST_F(ExpressionTest, OperationMessagesInAPrintList) {
    struct Case {
        const char* item;
        std::vector<int> messages;
    } cases[] = {
        {"i .eq. s1", {2104}},
        {"1 .eq. 'AB'", {510}},
        {"l1 + l2", {511}},
        {"l1 .xor. l2", {1040}},
        {"z'ff'", {1601}},
        {"a + 1", {}},
        {"s1 // 1", {2104}},
        {".not. a", {2106}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        compile(std::string("program p\n") + kScalars + "\nprint *, " + c.item + "\nend\n");
        EXPECT_EQ(numbers(), c.messages);
    }
}

TEST_F(ExpressionTest, LogicalOperandsComputedAsIntegers) {
    compile(std::string("program p\n") + kScalars + "\nprint *, l1 + l2\nend\n");
    auto* s = first_item_of<IoStatement>(174);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->control, nullptr);
    const auto* d = reinterpret_cast<const Dio*>(s->control->first_item);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->descriptor->type, 3);
    const Ddy* sum = as_operation(d->item);
    ASSERT_NE(sum, nullptr);
    EXPECT_TRUE(sum->flags & kDdyLogicalAsInteger);
}

TEST_F(ExpressionTest, ShapesOfElementalOperations) {
    const std::string declarations = "real a(10), b(11), c(10,2)\n";
    for (const char* item : {"a + b", "a + c"}) {
        SCOPED_TRACE(item);
        compile("program p\n" + declarations + "print *, " + item + "\nend\n");
        EXPECT_EQ(numbers(), std::vector<int>{2105});
    }
    compile("program p\n" + declarations + "print *, a + 1.0\nprint *, a + a\nend\n");
    EXPECT_TRUE(numbers().empty());
    std::vector<const Dio*> dios;
    for (scan::StatementItem* i : items())
        if (i->code == 174) dios.push_back(reinterpret_cast<const Dio*>(static_cast<IoStatement*>(i)->control->first_item));
    ASSERT_EQ(dios.size(), 2u);
    Dys* own = entity_shape(*variable("a"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(dios[0]->descriptor->shape, own);
    EXPECT_EQ(own->rank, 1u);
    std::int64_t extent = 0;
    EXPECT_TRUE(decl::integer_constant_value(own->extents[0], &extent));
    EXPECT_EQ(extent, 10);
    const Dys* copy = dios[1]->descriptor->shape;
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, own);
    EXPECT_EQ(copy->rank, 1u);
    EXPECT_FALSE(copy->flags & kShapeMismatch);
}

TEST_F(ExpressionTest, OperandFitsAndTypeClasses) {
    EXPECT_EQ(operands_fit_intrinsic_operator(op::kPlus, 3, 9), 0);
    EXPECT_EQ(operands_fit_intrinsic_operator(op::kPlus, 16, 16), 1);
    EXPECT_EQ(operands_fit_intrinsic_operator(op::kXor, 16, 16), 1);
    EXPECT_EQ(operands_fit_intrinsic_operator(op::kEq, 3, 17), 1);
    EXPECT_EQ(operands_fit_intrinsic_operator(op::kConcat, 17, 17), 0);
    EXPECT_EQ(operands_fit_intrinsic_operator(op::kLt, 12, 12), 1);
    EXPECT_EQ(unary_operand_fits(op::kNot, 16), 0);
    EXPECT_EQ(unary_operand_fits(op::kNot, 3), 1);
    EXPECT_EQ(unary_operand_fits(op::kUnaryMinus, 9), 0);
    Dco* i2 = new_value_descriptor(2, 2, nullptr);
    EXPECT_EQ(check_operand_type_class(i2, 9, 0, nullptr, 0), 0);
    EXPECT_EQ(check_operand_type_class(i2, 5, 0, nullptr, 0), 1);
    Dco* l2 = new_value_descriptor(25, 25, nullptr);
    EXPECT_EQ(check_operand_type_class(l2, 21, 0, nullptr, 0), 1);
}

TEST_F(ExpressionTest, PrecisionMarks) {
    // REAL(8) times COMPLEX(8): marked only with the marked REAL(8) operand.
    const std::uint64_t zero[2] = {0, 0};
    const il::Cnt* plain = front::make_constant(10, 0, zero);
    const il::Cnt* marked = front::make_constant(10, 1, zero);
    const il::Cnt* complex = front::make_constant(12, 0, zero);
    EXPECT_EQ(operation_keeps_precision_mark(plain, complex, 13, 10, 12), 0);
    EXPECT_EQ(operation_keeps_precision_mark(marked, complex, 13, 10, 12), 1);
}

}  // namespace
}  // namespace rzq::sema

namespace rzq::sema {
namespace {

class ComparisonTest : public testing::Fe2Fixture {
protected:
    const Ddy* printed(const std::string& declarations, const std::string& item) {
        compile("program p\n" + declarations + "\nprint *, " + item + "\nend\n");
        auto* s = first_item_of<IoStatement>(174);
        if (!s || !s->control || !s->control->first_item) return nullptr;
        return as_operation(reinterpret_cast<const Dio*>(s->control->first_item)->item);
    }
};

TEST_F(ComparisonTest, CharacterConstantsComparedWithNumbers) {
    const Ddy* n = printed("", "i .eq. 'AB'");
    EXPECT_EQ(numbers(), std::vector<int>{510});
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->descriptor->type, 16);
    EXPECT_EQ(n->descriptor->second_type, 3);
    const auto* right = static_cast<const il::Cnt*>(n->right);
    ASSERT_EQ(scan::record_kind(right), il::kind::kCnt);
    EXPECT_EQ(right->type, 3);
    EXPECT_EQ(right->word(0), 0x20204241u);   // "AB  "

    n = printed("integer(2) k", "k .lt. 'A'");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(static_cast<const il::Cnt*>(n->right)->word(0), 0x2041u);

    n = printed("logical(1) b", "b .eq. 'AB'");
    EXPECT_EQ(numbers(), std::vector<int>{510});
    ASSERT_NE(n, nullptr);
    right = static_cast<const il::Cnt*>(n->right);
    EXPECT_EQ(right->type, 16);
    EXPECT_EQ(right->word(0), 0x4142u);   // the last four bytes reversed
    EXPECT_TRUE(n->flags & kDdyLogicalAsInteger);
}

}  // namespace
}  // namespace rzq::sema

namespace rzq::sema {
namespace {

class OperandTest : public testing::Fe2Fixture {
protected:
    // The first PRINT's first item record.
    const Dio* first_printed() const {
        auto* s = first_item_of<IoStatement>(174);
        return s && s->control ? reinterpret_cast<const Dio*>(s->control->first_item) : nullptr;
    }
};

TEST_F(OperandTest, LongConcatenationChainsLeanLeft) {
    compile("program p\ncharacter*2 a, b, c, d\nprint *, a // (b // (c // d))\nend\n");
    EXPECT_TRUE(numbers().empty());
    const Dio* item = first_printed();
    ASSERT_NE(item, nullptr);
    const Ddy* n = as_operation(item->item);
    std::vector<const void*> rights;
    const void* leftmost = nullptr;
    while (n) {
        EXPECT_EQ(n->op, op::kConcat);
        rights.push_back(n->right);
        leftmost = n->left;
        n = as_operation(n->left);
    }
    ASSERT_EQ(rights.size(), 3u);
    EXPECT_EQ(rights[0], variable("d"));
    EXPECT_EQ(rights[1], variable("c"));
    EXPECT_EQ(rights[2], variable("b"));
    EXPECT_EQ(leftmost, variable("a"));
}

TEST_F(OperandTest, ConstantsAndNamedConstants) {
    compile("program p\ninteger, parameter :: n = 4\nprint *, n\nend\n");
    const Dio* item = first_printed();
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(scan::record_kind(item->item), il::kind::kCnt);
    EXPECT_EQ(static_cast<const il::Cnt*>(item->item)->word(0), 4u);

    compile("program p\nprint *, -3\nend\n");
    item = first_printed();
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(scan::record_kind(item->item), il::kind::kCnt);
    EXPECT_EQ(static_cast<std::int32_t>(static_cast<const il::Cnt*>(item->item)->word(0)), -3);

    // A typeless constant takes the other operand's type.
    compile("program p\nprint *, i + z'10'\nend\n");
    EXPECT_TRUE(numbers().empty());
    item = first_printed();
    ASSERT_NE(item, nullptr);
    const Ddy* sum = as_operation(item->item);
    ASSERT_NE(sum, nullptr);
    ASSERT_EQ(scan::record_kind(sum->right), il::kind::kCnt);
    EXPECT_EQ(static_cast<const il::Cnt*>(sum->right)->type, 3);
    EXPECT_EQ(sum->descriptor->type, 3);
}

TEST_F(OperandTest, OperationsOnConstantsFoldExceptPowers) {
    compile("program p\nprint *, 'a' // 'b', 2 ** 3, 2 + 3, .not. .true.\nend\n");
    EXPECT_TRUE(numbers().empty());
    const Dio* item = first_printed();
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(scan::record_kind(item->item), il::kind::kCnt);
    EXPECT_EQ(static_cast<const il::Cnt*>(item->item)->type, 17);
    const Dio* power = reinterpret_cast<const Dio*>(item->next);
    ASSERT_NE(power, nullptr);
    const Ddy* c = as_operation(power->item);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->op, op::kPower);
}

TEST_F(OperandTest, AssumedSizeWholeArrays) {
    compile("subroutine s(a)\nreal a(*)\nprint *, a\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2110});
}

}  // namespace
}  // namespace rzq::sema

namespace rzq::sema {
namespace {

class RedirectionTest : public testing::Fe2Fixture {
protected:
    // x is held inside h: its attribute record's further record links to h.
    void hold(il::Var* x, il::Var* h) {
        x->flags2 |= kVar2HeldInside;
        scan::Attributes* a = scan::attributes_of(x);
        ASSERT_NE(a, nullptr);
        a->attributes |= kAttrHeldInside;
        auto* link = fe2_arena().make<il::Record>(0);
        link->link = h;
        a->further = link;
    }
};

TEST_F(RedirectionTest, HeldEntitiesBecomeHolderChains) {
    compile("program p\nreal x, h, y\nreal a(4)\nx = 1.0\nend\n");
    il::Var* x = variable("x");
    il::Var* h = variable("h");
    hold(x, h);
    const auto* p = static_cast<const Dse*>(redirect_entity_reference(x));
    ASSERT_EQ(scan::record_kind(p), kDseKind);
    EXPECT_EQ(p->component, h);
    EXPECT_TRUE(p->flags_b & kDseHolderPart);
    ASSERT_NE(p->next, nullptr);
    EXPECT_EQ(p->next->component, x);
    EXPECT_TRUE(p->next->flags_a & kDseMark6);
    EXPECT_EQ(p->descriptor->type, 9);

    // An array held entity: the holder part carries the array mark.
    il::Var* a = variable("a");
    hold(a, h);
    p = static_cast<const Dse*>(redirect_entity_reference(a));
    ASSERT_EQ(scan::record_kind(p), kDseKind);
    EXPECT_TRUE(p->flags_a & kDseArrayReference);

    // Other references come back as they are; named constants as their values.
    il::Var* y = variable("y");
    EXPECT_EQ(redirect_entity_reference(y), y);
}

TEST_F(RedirectionTest, OperandsOfTheAnalysis) {
    compile("program p\nreal x, h\nx = 1.0\nend\n");
    il::Var* x = variable("x");
    hold(x, variable("h"));
    auto* t = fe2_arena().make<front::Dex>(front::kExpressionKind);
    t->op = 48;
    t->operand = x;
    fe2_set_current_statement(items().front()->statement);
    const void* v = nullptr;
    Dco* d = nullptr;
    ASSERT_EQ(analyse_token_list(t, &v, &d), 0);
    ASSERT_EQ(scan::record_kind(v), kDseKind);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->type, 9);
}

}  // namespace
}  // namespace rzq::sema
