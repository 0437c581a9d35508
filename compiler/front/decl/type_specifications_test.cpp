// Type keywords and selectors through the type specification reader.
#include "front/decl/decl_test_util.h"

namespace rzq::decl {
namespace {

class TypeTest : public testing::DeclFixture {
protected:
    // The type of the specification: the resolved code, the record through
    // *record; -1 after a message.
    int type_of(const std::string& spec, il::Ted** record = nullptr) {
        text(spec);
        messages.clear();
        void* r = parse_type_specification(*fe1_);
        WorkArea& w = work_area(*fe1_);
        il::Ted* t = static_cast<il::Ted*>(r);
        if (!r && w.selector_state == kSelectorNone && messages.empty()) {
            EXPECT_EQ(make_declared_type(*fe1_, &t, false, nullptr, 0), 0);
        }
        if (record) *record = t;
        for (const Message& m : messages)
            if (m.number == 1326) return -1;
        if (t) {
            EXPECT_EQ(t->type, w.resolved_type);
        }
        return w.resolved_type;
    }
};

TEST_F(TypeTest, KindsTheKeywordsTake) {
    struct Case {
        const char* spec;
        int code;
        std::vector<int> numbers;
    } cases[] = {
        {"INTEGER(KIND=3)", -1, {1326}},
        {"REAL*6", -1, {1326}},
        {"LOGICAL(KIND=16)", -1, {1326}},
        {"DOUBLE PRECISION*8", -1, {1326}},
        {"BYTE(KIND=1)", -1, {1326}},
        {"REAL(KIND=8.0)", -1, {1326}},
        {"INTEGER(KIND=-1)", -1, {1326}},
        {"COMPLEX*16", 13, {}},
        {"COMPLEX(KIND=8)", 13, {}},
        {"COMPLEX(8)", 13, {}},
        {"COMPLEX(KIND=16)", 14, {}},
        {"COMPLEX*8", 12, {}},
        {"REAL*8", 10, {}},
        {"REAL(8)", 10, {}},
        {"REAL(KIND=4)", 9, {}},
        {"INTEGER(2)", 2, {}},
        {"INTEGER*8", 4, {}},
        {"LOGICAL(1)", 15, {}},
        {"DOUBLE INTEGER", 3, {1040}},
        {"DOUBLE PRECISION", 10, {}},
        {"DOUBLE", 10, {1040}},
        {"BYTE", 1, {}},
        {"INTEGER", 3, {}},
        {"REAL", 9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        EXPECT_EQ(type_of(c.spec), c.code);
        EXPECT_EQ(numbers(), c.numbers);
    }
}

// The 1326 of the type builder stands at the keyword.
TEST_F(TypeTest, RefusedKindIsReportedAtTheKeyword) {
    EXPECT_EQ(type_of("INTEGER(KIND=3)"), -1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].line, 7);
    EXPECT_EQ(messages[0].column, 1);
}

TEST_F(TypeTest, OptionsChangeTheDefaults) {
    block_.default_integer_mapping = 1;
    EXPECT_EQ(type_of("DOUBLE INTEGER"), 4);
    EXPECT_EQ(numbers(), std::vector<int>{1040});
    block_.default_integer_mapping = 2;   // IHALF
    EXPECT_EQ(type_of("INTEGER"), 2);
    EXPECT_EQ(type_of("UINTEGER"), 6);
    EXPECT_EQ(type_of("DOUBLE INTEGER"), 3);
    block_.default_integer_mapping = 0;
    block_.double_to_real16 = 1;
    EXPECT_EQ(type_of("DOUBLE PRECISION"), 11);
    block_.integer8_mapping = 2;
    EXPECT_EQ(type_of("INTEGER(8)"), -1);
    EXPECT_EQ(numbers(), std::vector<int>{1326});
}

TEST_F(TypeTest, CharacterLengths) {
    il::Ted* t = nullptr;
    EXPECT_EQ(type_of("CHARACTER(LEN=-3)", &t), 17);
    EXPECT_EQ(numbers(), std::vector<int>{1315});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(value_of(t->size), 0);
    il::Ted* first = nullptr;
    il::Ted* second = nullptr;
    EXPECT_EQ(type_of("CHARACTER*10", &first), 17);
    EXPECT_EQ(type_of("CHARACTER*10", &second), 17);
    EXPECT_EQ(first, second);
    EXPECT_EQ(value_of(first->size), 10);
    il::Ted* assumed = nullptr;
    EXPECT_EQ(type_of("CHARACTER(LEN=*)", &assumed), 17);
    EXPECT_TRUE(assumed->flags & scan::kTypeCopyPerEntity);
    EXPECT_EQ(work_area(*fe1_).selector_state, kSelectorAssumed);
}

TEST_F(TypeTest, CharacterLengthThatIsNoConstant) {
    declare("N");
    il::Ted* t = nullptr;
    EXPECT_EQ(type_of("CHARACTER(LEN=N)", &t), 17);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(work_area(*fe1_).selector_state, kSelectorExpression);
    il::Ted* u = nullptr;
    EXPECT_EQ(type_of("CHARACTER(LEN=N, KIND=1)", &u), 17);
    EXPECT_NE(t, u);
    EXPECT_EQ(type_of("CHARACTER(LEN=5, KIND=2)"), -1);
    EXPECT_EQ(numbers(), std::vector<int>{1326});
    EXPECT_EQ(type_of("CHARACTER(LEN=5, LEN=2)"), -1);
    EXPECT_EQ(numbers(), std::vector<int>{1326});
}

TEST_F(TypeTest, EnumTakesIntegerKindsOnly) {
    work_area(*fe1_).enum_statement = true;
    il::Ted* t = nullptr;
    EXPECT_EQ(type_of("INTEGER(2)", &t), 2);
    EXPECT_EQ(t, fe1_->types.get(2));
    EXPECT_EQ(type_of("REAL"), -1);
    EXPECT_EQ(numbers(), std::vector<int>{1326});
    text("INTEGER*2");
    EXPECT_EQ(parse_type_specification(*fe1_), nullptr);
    EXPECT_EQ(fe1_->lexer.op, scan::opc::kStar);
}

TEST_F(TypeTest, TypeNamedBeforeItsDefinition) {
    text("TYPE(POINT)");
    void* r = parse_type_specification(*fe1_);
    ASSERT_EQ(numbers(), std::vector<int>{1173});
    EXPECT_EQ(messages[0].insert, "POINT");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(scan::record_kind(r), scan::kDerivedTypeKind);
    scan::TypeNameBinding* forward = work_area(*fe1_).forward_types;
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(forward->definition, r);
    EXPECT_EQ(forward->type->type, 18);
    EXPECT_TRUE(scan::name_equals(forward->name, "POINT", 5));
    // A second use finds the placeholder without a message.
    messages.clear();
    text("TYPE(POINT)");
    EXPECT_EQ(parse_type_specification(*fe1_), r);
    EXPECT_TRUE(messages.empty());
}

TEST_F(TypeTest, NoKeyword) {
    text("FOO");
    EXPECT_EQ(parse_type_specification(*fe1_), nullptr);
    EXPECT_EQ(numbers(), std::vector<int>{1326});
}

}  // namespace
}  // namespace rzq::decl
