// The PARAMETER statement over parsed units.
#include "front/decl/decl_test_util.h"

#include "front/const/init_expression.h"
#include "front/const/literals.h"
#include "front/const/temporaries.h"

namespace rzq::decl {
namespace {

class ParameterTest : public testing::DeclFixture {
protected:
    void SetUp() override {
        block_.fixed_form = 0;
        block_.language_level = '9';
        unit_context_.start(block_);
    }
    // The scope's entity of the name after the run, or null.
    il::Var* entity(const std::string& name) {
        text(name);
        fe1_->lexer.next_token();
        fe1_->lexer.hash_token_name();
        scan::ScopeEntry* e = nullptr;
        scan::find_name_in_scope(fe1_->scopes, &e, fe1_->scopes.scope, 0);
        return e && scan::record_kind(e->object) == il::kind::kVar ? static_cast<il::Var*>(e->object) : nullptr;
    }
    void run(const std::string& body) {
        start("program p\n" + body + "end\n", true);
    }
};

TEST_F(ParameterTest, Messages) {
    struct Case {
        const char* statement;
        int number;
        int column;
        const char* insert;
    } cases[] = {
        {"parameter (n)", 1125, 12, ""},
        {"parameter (1 = 2)", 1110, 12, ""},
        {"parameter (x = .true.)", 1142, 12, "x"},
        {"parameter (n = 1) k", 1121, 19, ""},
        {"parameter (n = 1 : 2)", 1116, 18, ""},
        {"parameter (n = )", 1161, 16, "n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        messages.clear();
        run(std::string(c.statement) + "\n");
        ASSERT_EQ(numbers(), std::vector<int>{c.number});
        EXPECT_EQ(messages[0].line, 2);
        EXPECT_EQ(messages[0].column, c.column);
        EXPECT_EQ(messages[0].insert, c.insert);
    }
}

TEST_F(ParameterTest, CharacterValueOfAnIntegerConstant) {
    run("parameter (i = 'AB')\n");
    ASSERT_EQ(numbers(), std::vector<int>{510});
    EXPECT_EQ(messages[0].line, 2);
    EXPECT_EQ(messages[0].column, 12);
    il::Var* i = entity("I");
    ASSERT_NE(i, nullptr);
    EXPECT_TRUE(i->flags2 & scan::kVar2NamedConstant);
    EXPECT_EQ(i->storage_class, 3);
    const scan::ValueItem* item = scan::attributes_of(i)->value;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->kind, scan::kValueItemKind);
    EXPECT_EQ(value_of(item->repeat), 1);
    const auto* c = static_cast<const il::Cnt*>(item->value);
    ASSERT_EQ(scan::record_kind(c), il::kind::kCnt);
    EXPECT_EQ(c->type, front::kInteger4);
    const unsigned char* b = c->value();
    EXPECT_EQ(std::vector<int>(b, b + 4), (std::vector<int>{0x41, 0x42, 0x20, 0x20}));
}

TEST_F(ParameterTest, ValuesFoldThroughEarlierConstants) {
    run("parameter (n = 10, m = n, k = -3)\n");
    EXPECT_TRUE(messages.empty()) << messages[0].number;
    std::int64_t v = 0;
    il::Var* m = entity("M");
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(integer_value(*m, &v));
    EXPECT_EQ(v, 10);
    il::Var* k = entity("K");
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(integer_value(*k, &v));
    EXPECT_EQ(v, -3);
}

// CHARACTER constants: an assumed length takes the value's, another length
// pads or cuts the value.
TEST_F(ParameterTest, CharacterConstantsTakeTheirLength) {
    run("");
    auto character = [&](const char* name, il::Cnt* length) {
        il::Var* v = declare(name);
        v->descriptor = scan::make_type_record(fe1_->types, fe1_->permanent_area(), 17, length);
        if (!length) v->descriptor->flags |= scan::kTypeCopyPerEntity;
        v->type = 17;
        v->flags3 |= scan::kVar3ExplicitType;
        return v;
    };
    il::Var* c = character("C", make_integer_constant(3, 5));
    il::Var* d = character("D", nullptr);
    il::Var* e = character("E", make_integer_constant(3, 2));
    text("PARAMETER (C = 'abc', D = 'abc', E = 'abc')", scan::code::kParameter);
    fe1_parameter_statement(*fe1_);
    EXPECT_TRUE(messages.empty());
    auto text_of = [](const il::Var* v) {
        const auto* k = static_cast<const il::Cnt*>(scan::attributes_of(v)->value->value);
        EXPECT_EQ(k->type, front::kCharacter);
        return std::string(k->char_text(), k->char_length());
    };
    EXPECT_EQ(text_of(c), "abc  ");
    EXPECT_EQ(text_of(d), "abc");
    EXPECT_EQ(value_of(d->descriptor->size), 3);
    EXPECT_EQ(text_of(e), "ab");
}

TEST_F(ParameterTest, NameUsedBeforeGives1723) {
    run("x = 1\nparameter (x = 2)\n");
    ASSERT_EQ(numbers(), (std::vector<int>{1318, 1723}));
    EXPECT_EQ(messages[1].insert, "x");
}

// Values the constant folder computes: expressions of earlier constants,
// concatenations, conversions and named-constant arrays in their own shape.
TEST_F(ParameterTest, TypeDeclarationValuesAreFolded) {
    run("integer, parameter :: n = 3, m = n*2\nreal a(m)\n"
        "character(len=*), parameter :: s = 'ab'//'cd'\n"
        "integer, parameter :: v(3) = (/1,2,3/), w(0:2) = 7, k = v(2) + size(v)\n"
        "integer, parameter :: i = 2.75*2\ninteger, parameter :: bad(2) = (/1,2,3/)\n");
    EXPECT_TRUE(messages.empty()) << messages[0].number;
    std::int64_t x = 0;
    ASSERT_TRUE(integer_value(*entity("M"), &x));
    EXPECT_EQ(x, 6);
    ASSERT_TRUE(integer_value(*entity("K"), &x));
    EXPECT_EQ(x, 5);
    ASSERT_TRUE(integer_value(*entity("I"), &x));
    EXPECT_EQ(x, 5);
    const auto* a = static_cast<const ArraySpec*>(scan::attributes_of(entity("A"))->dimension);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(bound_value(a->bounds->upper(0)), 6);
    il::Var* s = entity("S");
    const auto* text = static_cast<const il::Cnt*>(scan::attributes_of(s)->value->value);
    EXPECT_EQ(std::string(text->char_text(), text->char_length()), "abcd");
    EXPECT_EQ(value_of(s->descriptor->size), 4);
    // Arrays: an object of the constant's bounds with the value's runs.
    struct Case {
        const char* name;
        std::int64_t lower;
        std::vector<std::pair<std::int64_t, std::int64_t>> runs;
    } cases[] = {{"V", 1, {{1, 1}, {1, 2}, {1, 3}}}, {"W", 0, {{3, 7}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        il::Var* v = entity(c.name);
        ASSERT_TRUE(v->flags2 & scan::kVar2NamedConstant);
        auto* object = static_cast<il::Var*>(const_cast<void*>(scan::attributes_of(v)->value->value));
        ASSERT_TRUE(front::is_array_object(object));
        const front::Ard* shape = front::array_of(object);
        EXPECT_EQ(front::integer_value(static_cast<const il::Cnt*>(shape->uld->bounds[0][0])), c.lower);
        EXPECT_EQ(front::integer_value(static_cast<const il::Cnt*>(shape->szd->count)), 3);
        std::vector<std::pair<std::int64_t, std::int64_t>> runs;
        for (auto* r = reinterpret_cast<const scan::ValueItem*>(object->value_list); r; r = r->next)
            runs.emplace_back(front::integer_value(static_cast<const il::Cnt*>(r->repeat)),
                              front::integer_value(static_cast<const il::Cnt*>(r->value)));
        EXPECT_EQ(runs, c.runs);
    }
    // A value of another shape (2317 from the folder) leaves no constant.
    EXPECT_FALSE(entity("BAD")->flags2 & scan::kVar2NamedConstant);
    EXPECT_EQ(queued(), std::vector<int>{2317});
}

}  // namespace
}  // namespace rzq::decl
