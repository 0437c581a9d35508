// Array element and section references and substrings: subscript checks,
// extents and element counts, constant substring lengths and the
// compile-time bounds checks under subscript checking.
#include "front/sema/loop_records.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

class SubscriptTest : public testing::Fe2Fixture {
protected:
    // The printed reference of "print *, <item>" after the declarations.
    const Dsb* printed(const std::string& declarations, const std::string& item) {
        const void* x = printed_item(declarations, item);
        return scan::record_kind(x) == kDsbKind ? static_cast<const Dsb*>(x) : nullptr;
    }
    static std::int64_t value(const void* x) {
        EXPECT_EQ(scan::record_kind(x), il::kind::kCnt);
        if (scan::record_kind(x) != il::kind::kCnt) return -999;
        return static_cast<std::int32_t>(static_cast<const il::Cnt*>(x)->word(0));
    }
};

TEST_F(SubscriptTest, ElementsAndSections) {
    const Dsb* r = printed("real v(10)", "v(3)");
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(numbers().empty());
    EXPECT_EQ(r->entity, variable("v"));
    EXPECT_FALSE(r->flags_b & kDsbSection);
    EXPECT_EQ(r->descriptor->shape, nullptr);
    EXPECT_EQ(r->descriptor->type, 9);
    const auto* dsu = static_cast<const Dsu*>(r->subscripts);
    ASSERT_NE(dsu, nullptr);
    EXPECT_EQ(dsu->count, 1);
    EXPECT_EQ(value(dsu->slots[0]), 3);

    struct Case {
        const char* item;
        std::int64_t extent;
    };
    const Case cases[] = {{"v(1:10:3)", 4}, {"v(5:1)", 0},   {"v(1:5:-1)", 0}, {"v(5:1:-1)", 5},
                          {"v(:)", 10},     {"v(4:)", 7},    {"v(:3)", 3},     {"v(2:9:2)", 4}};
    for (const Case& k : cases) {
        r = printed("real v(10)", k.item);
        ASSERT_NE(r, nullptr) << k.item;
        EXPECT_TRUE(numbers().empty()) << k.item;
        EXPECT_TRUE(r->flags_b & kDsbSection) << k.item;
        ASSERT_NE(r->descriptor->shape, nullptr) << k.item;
        EXPECT_EQ(r->descriptor->shape->rank, 1u);
        EXPECT_EQ(value(r->descriptor->shape->extents[0]), k.extent) << k.item;
        EXPECT_EQ(value(r->descriptor->shape->element_count), k.extent) << k.item;
    }
    EXPECT_TRUE(variable("v")->flags3 & scan::kVar3SectionUse);

    r = printed("real a(4,5,6)", "a(2,:,1:3)");
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->descriptor->shape, nullptr);
    EXPECT_EQ(r->descriptor->shape->rank, 2u);
    EXPECT_EQ(value(r->descriptor->shape->extents[0]), 5);
    EXPECT_EQ(value(r->descriptor->shape->extents[1]), 3);
    EXPECT_EQ(value(r->descriptor->shape->element_count), 15);

    r = printed("real v(n)", "v(1:n)");
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->descriptor->shape->flags & kShapeNotConstant);
    EXPECT_EQ(r->descriptor->shape->element_count, nullptr);
}

TEST_F(SubscriptTest, VectorSubscripts) {
    const Dsb* r = printed("real v(10)\ninteger k(3)", "v(k)");
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(numbers().empty());
    EXPECT_TRUE(r->flags_b & kDsbVector);
    ASSERT_NE(r->descriptor->shape, nullptr);
    EXPECT_EQ(value(r->descriptor->shape->extents[0]), 3);
    const auto* das = static_cast<const Das*>(static_cast<const Dsu*>(r->subscripts)->slots[0]);
    ASSERT_EQ(das->kind, kDasKind);
    EXPECT_TRUE(das->flags & kDasVector);
    EXPECT_EQ(das->upper, variable("k"));
}

TEST_F(SubscriptTest, Errors) {
    struct Case {
        const char* declarations;
        const char* item;
        std::vector<int> messages;
    };
    const Case cases[] = {
        {"real a(2,3,4)", "a(1,2)", {2219}},
        {"real v(10)", "v(1:10:0)", {2240}},
        {"real v(10)\ninteger k(2,2)", "v(k)", {2275}},
        {"real v(10)\nlogical m(3)", "v(m)", {2202}},
        {"real v(10)", "v(.true.)", {511}},
        {"real v(10)\ncharacter c", "v(c)", {2202}},
        {"real v(10)\ncharacter c(3)", "v(c)", {2202}},
        {"real v(10)\ncharacter(len=4) c(3)", "v(c(2:3))", {2202}},
        {"real v(10)", "v(1.0e30)", {540}},
        {"real v(10)", "v(2.0)", {}},
    };
    for (const Case& k : cases) {
        printed(k.declarations, k.item);
        EXPECT_EQ(numbers(), k.messages) << k.item;
    }
    printed("real a(2,3,4)", "a(1,2)");
    EXPECT_EQ(first_insert(), "a");
}

TEST_F(SubscriptTest, BoundsChecksUnderSubscriptChecking) {
    struct Case {
        const char* item;
        bool reported;
    };
    const Case cases[] = {{"v(11)", true},      {"v(0)", true},      {"v(10)", false},    {"v(2:11)", true},
                          {"v(1:10:3)", false}, {"v(1:12:4)", false}, {"v(1:13:5)", true}, {"v(5:1)", false},
                          {"v(-1:3)", true}};
    for (const Case& k : cases) {
        block_.subscript_check = 0;
        printed("real v(10)", k.item);
        EXPECT_TRUE(numbers().empty()) << k.item;
        block_.subscript_check = 1;
        const Dsb* r = printed("real v(10)", k.item);
        EXPECT_NE(r, nullptr) << k.item;
        EXPECT_EQ(numbers(), k.reported ? std::vector<int>{2153} : std::vector<int>{}) << k.item;
    }
    block_.subscript_check = 1;
    printed("real a(3,3)", "a(4,4)");
    EXPECT_EQ(numbers(), std::vector<int>{2153});
}

TEST_F(SubscriptTest, NamedConstantVectorsUnderSubscriptChecking) {
    struct Case {
        const char* declarations;
        bool reported;
    };
    const Case cases[] = {
        {"integer, parameter :: k(2) = (/ 1, 12 /)", true},
        {"integer, parameter :: k(3) = (/ 1, 10, 5 /)", false},
        {"integer, parameter :: k(2) = 0", true},
        {"integer k(2)", false},
    };
    for (const Case& k : cases) {
        const std::string declarations = std::string("real v(10)\n") + k.declarations;
        block_.subscript_check = 0;
        EXPECT_NE(printed(declarations, "v(k)"), nullptr) << k.declarations;
        EXPECT_TRUE(numbers().empty()) << k.declarations;
        block_.subscript_check = 1;
        EXPECT_NE(printed(declarations, "v(k)"), nullptr) << k.declarations;
        EXPECT_EQ(numbers(), k.reported ? std::vector<int>{2153} : std::vector<int>{}) << k.declarations;
    }
    block_.subscript_check = 0;
}

TEST_F(SubscriptTest, ContiguityMark) {
    struct Case {
        const char* item;
        bool contiguous;
    };
    const Case cases[] = {{"a(:,1)", true},     {"a(1,:)", false},   {"a(::2,1)", false}, {"a(k,1)", false},
                          {"a(:,2:3)", true},   {"a(2:3,:)", false}, {"a(1:4,2:3)", true}, {"a(2:3,1)", true},
                          {"a(1,2)", false},    {"a(:,:)", true}};
    for (const Case& k : cases) {
        const Dsb* r = printed("real a(4,5)\ninteger k(2)", k.item);
        ASSERT_NE(r, nullptr) << k.item;
        EXPECT_TRUE(numbers().empty()) << k.item;
        EXPECT_EQ((r->flags_b & kDsbContiguous) != 0, k.contiguous) << k.item;
    }
    // Storage that may not be contiguous, and a substring of a section.
    const Dsb* r = printed("real, pointer :: a(:,:)", "a(:,1)");
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->flags_b & kDsbContiguous);
    r = printed("character*4 b(3)", "b(:)(1:2)");
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->flags_b & kDsbContiguous);
}

TEST_F(SubscriptTest, TripletLastElement) {
    struct Case {
        std::int64_t lower, upper, stride, last;
    };
    const Case cases[] = {{1, 10, 3, 10}, {1, 9, 3, 7}, {10, 1, -3, 1}, {2, 11, 1, 11}, {1, 2, 5, 1}};
    compile("program p\nend\n");
    for (const Case& k : cases) {
        Das d{};
        d.kind = kDasKind;
        const auto make = [](std::int64_t v) {
            const std::uint32_t w[2] = {static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)};
            return front::make_constant(3, 0, w);
        };
        d.lower = make(k.lower);
        d.upper = make(k.upper);
        d.stride = make(k.stride);
        const il::Cnt* last = triplet_last_element(d);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(static_cast<std::int32_t>(last->word(0)), k.last) << k.lower << ":" << k.upper << ":" << k.stride;
    }
}

TEST_F(SubscriptTest, Substrings) {
    struct Case {
        const char* item;
        std::int64_t length;   // -1: not constant
    };
    const Case cases[] = {{"c(2:5)", 4}, {"c(:3)", 3}, {"c(4:)", 7}, {"c(5:4)", 0}, {"c(6:4)", -1}, {"c(n:3)", -1}};
    for (const Case& k : cases) {
        const Dsb* r = printed("character*10 c", k.item);
        ASSERT_NE(r, nullptr) << k.item;
        EXPECT_TRUE(numbers().empty()) << k.item;
        const auto* g = static_cast<const Dsg*>(r->substring);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->kind, kDsgKind);
        EXPECT_EQ(r->descriptor->type, 17);
        if (k.length < 0) EXPECT_EQ(g->constant_length, nullptr) << k.item;
        else EXPECT_EQ(value(g->constant_length), k.length) << k.item;
    }
    const Dsb* r = printed("character*10 c", "c(:3)");
    EXPECT_EQ(value(static_cast<const Dsg*>(r->substring)->start), 1);

    struct Error {
        const char* declarations;
        const char* item;
        std::vector<int> messages;
        bool stands;
    };
    const Error errors[] = {
        {"character*10 c", "c(1:2:3)", {1104}, false},
        {"character*10 c", "c(1.0:2)", {2229}, true},
        {"integer i", "i(1:2)", {2203}, false},
        {"character*10 c\ninteger k(2)", "c(k:2)", {2202}, false},
    };
    for (const Error& e : errors) {
        r = printed(e.declarations, e.item);
        EXPECT_EQ(numbers(), e.messages) << e.item;
        EXPECT_EQ(r != nullptr, e.stands) << e.item;
    }
    r = printed("character*10 c", "c(1.0:2)");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(value(static_cast<const Dsg*>(r->substring)->start), 1);
}

TEST_F(SubscriptTest, SubstringsOfElementsAndSections) {
    struct Case {
        const char* item;
        std::int64_t length;   // -1: not constant
        bool section;
    };
    const Case cases[] = {{"b(2)(1:3)", 3, false}, {"b(k)(2:)", 3, false}, {"b(2)(k:k)", -1, false},
                          {"b(:)(1:2)", 2, true}, {"b(2)(1 + 1:3)", 2, false}};
    for (const Case& k : cases) {
        const Dsb* r = printed("character*4 b(3)\ninteger k", k.item);
        ASSERT_NE(r, nullptr) << k.item;
        EXPECT_TRUE(numbers().empty()) << k.item;
        EXPECT_EQ(r->entity, variable("b"));
        ASSERT_NE(r->subscripts, nullptr) << k.item;
        const auto* g = static_cast<const Dsg*>(r->substring);
        ASSERT_NE(g, nullptr) << k.item;
        if (k.length < 0) EXPECT_EQ(g->constant_length, nullptr) << k.item;
        else EXPECT_EQ(value(g->constant_length), k.length) << k.item;
        EXPECT_EQ((r->flags_b & kDsbSection) != 0, k.section) << k.item;
        EXPECT_EQ(r->descriptor->shape != nullptr, k.section) << k.item;
        EXPECT_FALSE(r->flags_b & kDsbContiguous) << k.item;
    }
    // The substring group goes with its element: what follows still counts.
    const void* x = printed_item("character*4 b(3)", "b(1)(1:2) // b(2)(3:4)");
    ASSERT_EQ(scan::record_kind(x), kDdyKind);
    EXPECT_TRUE(numbers().empty());

    const Case errors[] = {{"b(2)(1:2:3)", 1104, false}, {"b(2)(v:2)", 2202, false}, {"n(2)(1:2)", 2203, false}};
    for (const Case& e : errors) {
        EXPECT_EQ(printed("character*4 b(3)\ninteger n(3), v(2)", e.item), nullptr) << e.item;
        EXPECT_EQ(numbers(), std::vector<int>{static_cast<int>(e.length)}) << e.item;
    }
    block_.subscript_check = 1;
    EXPECT_NE(printed("character*4 b(3)", "b(2)(3:5)"), nullptr);
    EXPECT_EQ(numbers(), std::vector<int>{2154});
    block_.subscript_check = 0;

    // A substring of an element of an array component goes into the chain's
    // last part.
    x = printed_item("type t\ncharacter*4 c(2)\nend type\ntype(t) y", "y%c(2)(2:3)");
    EXPECT_TRUE(numbers().empty());
    ASSERT_EQ(scan::record_kind(x), kDseKind);
    const auto* part = static_cast<const Dse*>(x);
    ASSERT_NE(part->next, nullptr);
    EXPECT_EQ(part->substring, nullptr);
    part = part->next;
    ASSERT_NE(part->subscripts, nullptr);
    ASSERT_NE(part->substring, nullptr);
    EXPECT_EQ(value(static_cast<const Dsg*>(part->substring)->constant_length), 2);
    EXPECT_EQ(printed_item("type t\ncharacter*4 c(2)\nend type\ntype(t) y", "y%c(2)(1:2:3)"), nullptr);
    EXPECT_EQ(numbers(), std::vector<int>{1104});

    // As the variable of an assignment and as an input item.
    compile("program p\ncharacter*4 b(3)\nb(2)(2:3) = 'xy'\nend\n");
    EXPECT_TRUE(numbers().empty());
    auto* a = first_item_of<AnalysedAssignment>(scan::code::kAssignment);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->assignment_descriptor, nullptr);
    ASSERT_EQ(scan::record_kind(a->variable), kDsbKind);
    const auto* v = static_cast<const Dsb*>(a->variable);
    ASSERT_NE(v->substring, nullptr);
    EXPECT_EQ(value(static_cast<const Dsg*>(v->substring)->constant_length), 2);
    compile("program p\ncharacter*4 b(3)\nread (5,*) b(2)(2:3)\nend\n");
    EXPECT_TRUE(numbers().empty());
    const IoStatement* io = nullptr;
    for (scan::StatementItem* i : items())
        if (fe2_dispatch_case(i->code) == 17) io = static_cast<IoStatement*>(i);
    ASSERT_NE(io, nullptr);
    const void* first = io->first_item ? io->first_item : io->control ? io->control->first_item : nullptr;
    ASSERT_NE(first, nullptr);
    x = reinterpret_cast<const Dio*>(first)->item;
    ASSERT_EQ(scan::record_kind(x), kDsbKind);
    EXPECT_NE(static_cast<const Dsb*>(x)->substring, nullptr);
}

TEST_F(SubscriptTest, SubstringsOfConstants) {
    struct Case {
        const char* item;
        std::int64_t length;   // -1: not constant
    };
    const Case cases[] = {{"'xyz'(2:3)", 2}, {"'xyz'(2:)", 2}, {"'abcdef'(:4)", 4}, {"'xyz'(n:3)", -1}};
    for (const Case& k : cases) {
        const Dsb* r = printed("integer n", k.item);
        ASSERT_NE(r, nullptr) << k.item;
        EXPECT_TRUE(numbers().empty()) << k.item;
        ASSERT_EQ(scan::record_kind(r->entity), il::kind::kCnt) << k.item;
        EXPECT_EQ(r->tag, kDsbDesignator);
        EXPECT_EQ(r->subscripts, nullptr);
        EXPECT_EQ(r->descriptor->type, 17);
        EXPECT_EQ(r->descriptor->shape, nullptr);
        const auto* g = static_cast<const Dsg*>(r->substring);
        ASSERT_NE(g, nullptr);
        if (k.length < 0) EXPECT_EQ(g->constant_length, nullptr) << k.item;
        else EXPECT_EQ(value(g->constant_length), k.length) << k.item;
    }
    // The constant's length bounds the range under subscript checking.
    block_.subscript_check = 1;
    EXPECT_NE(printed("integer n", "'xyz'(2:4)"), nullptr);
    EXPECT_EQ(numbers(), std::vector<int>{2154});
    block_.subscript_check = 0;
    EXPECT_EQ(printed("integer n", "'xyz'(1:2:3)"), nullptr);
    EXPECT_EQ(numbers(), std::vector<int>{1104});
    // Its length takes part in the assignment's checks.
    compile("program p\ncharacter*2 c\nc = 'xyz'(2:3) // ''\nend\n");
    EXPECT_TRUE(numbers().empty());
}

TEST_F(SubscriptTest, SubstringChecksUnderSubscriptChecking) {
    const char* const reported[] = {"c(0:3)", "c(3:11)"};
    for (const char* item : reported) {
        printed("character*10 c", item);
        EXPECT_TRUE(numbers().empty()) << item;
        block_.subscript_check = 1;
        EXPECT_NE(printed("character*10 c", item), nullptr);
        EXPECT_EQ(numbers(), std::vector<int>{2154}) << item;
        block_.subscript_check = 0;
    }
    block_.subscript_check = 1;
    printed("character*10 c", "c(1:10)");
    EXPECT_TRUE(numbers().empty());
}

TEST_F(SubscriptTest, AssignmentOfSections) {
    compile("program p\nreal a(5), b(5)\na(1:3) = b(1:4)\nend\n");
    EXPECT_EQ(numbers(), std::vector<int>{2317});
    compile("program p\nreal a(5), b(5)\na(1:3) = b(2:4)\nend\n");
    EXPECT_TRUE(numbers().empty());
    auto* a = first_item_of<AnalysedAssignment>(scan::code::kAssignment);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->assignment_descriptor, nullptr);
    EXPECT_NE(a->assignment_descriptor->shape, nullptr);
    compile("program p\nreal a(5)\na(2) = 1\nend\n");
    EXPECT_TRUE(numbers().empty());
    a = first_item_of<AnalysedAssignment>(scan::code::kAssignment);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->assignment_descriptor, nullptr);
    EXPECT_EQ(a->assignment_descriptor->shape, nullptr);
    EXPECT_EQ(scan::record_kind(a->variable), kDsbKind);
}

TEST_F(SubscriptTest, ItemSubscriptedByAnEarlierItemIsTransferredApart) {
    compile("program p\nreal v(10)\nread (5,*) i, v(i)\nend\n");
    EXPECT_TRUE(numbers().empty());
    std::vector<IoStatement*> s;
    for (scan::StatementItem* i : items())
        if (fe2_dispatch_case(i->code) == 17) s.push_back(static_cast<IoStatement*>(i));
    ASSERT_EQ(s.size(), 2u);
    ASSERT_NE(s[0]->control, nullptr);
    ASSERT_NE(s[0]->control->first_item, nullptr);
    EXPECT_EQ(reinterpret_cast<const Dio*>(s[0]->control->first_item)->item, variable("i"));
    EXPECT_EQ(s[1]->control, nullptr);
    ASSERT_NE(s[1]->first_item, nullptr);
    const void* x = reinterpret_cast<const Dio*>(s[1]->first_item)->item;
    ASSERT_EQ(scan::record_kind(x), kDsbKind);
    EXPECT_EQ(static_cast<const Dsb*>(x)->entity, variable("v"));
}

}  // namespace
}  // namespace rzq::sema

namespace rzq::sema {
namespace {

class LinearFormTest : public testing::Fe2Fixture {
protected:
    // The linear forms of the subscripts of the assignment's variable.
    const il::Sst* forms(const std::string& declarations, const std::string& variable) {
        compile("program p\n" + declarations + "\n" + variable + " = 0\nend\n");
        auto* a = first_item_of<AnalysedAssignment>(scan::code::kAssignment);
        if (!a || scan::record_kind(a->variable) != kDsbKind) return nullptr;
        return static_cast<const il::Sst*>(static_cast<const Dsb*>(a->variable)->word);
    }
    static std::vector<const il::Sst*> chain(const il::Sst* f) {
        std::vector<const il::Sst*> v;
        for (; f; f = static_cast<const il::Sst*>(static_cast<const void*>(f->link))) v.push_back(f);
        return v;
    }
};

TEST_F(LinearFormTest, TermsOfEachSubscript) {
    const std::vector<const il::Sst*> f = chain(forms("real a(5,5,5)", "a(i, j+1, 2*k-1)"));
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0]->count, 1);
    EXPECT_EQ(f[1]->count, 2);
    EXPECT_EQ(f[2]->count, 3);
    EXPECT_EQ(static_cast<const void*>(const_cast<il::Sst*>(f[0])->entries()[0].operand), variable("i"));
    EXPECT_EQ(const_cast<il::Sst*>(f[1])->entries()[1].kind, 3);
    EXPECT_EQ(const_cast<il::Sst*>(f[2])->entries()[1].kind, 5);
    EXPECT_EQ(const_cast<il::Sst*>(f[2])->entries()[2].kind, 4);

    const std::vector<const il::Sst*> e = chain(forms("real a(5,5)\ninteger b(5)", "a(b(i), i**2)"));
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0]->count, 0);
    EXPECT_EQ(e[1]->count, 0);
}

TEST_F(LinearFormTest, Triplets) {
    struct Case {
        const char* subscript;
        bool whole;
    };
    const Case cases[] = {{":", true}, {"::1", true}, {"::2", false}, {"1:n", false}, {"2:", false}};
    for (const Case& k : cases) {
        const il::Sst* f = forms("real a(9)", std::string("a(") + k.subscript + ")");
        ASSERT_NE(f, nullptr) << k.subscript;
        EXPECT_TRUE(f->flags & kSstTriplet) << k.subscript;
        EXPECT_EQ((f->flags & kSstWholeExtent) != 0, k.whole) << k.subscript;
        EXPECT_EQ(f->count, 3);
        EXPECT_NE(const_cast<il::Sst*>(f)->entries()[2].operand, nullptr) << k.subscript;
    }
    // Outside array contexts the forms are not wanted.
    const Dsb* r = nullptr;
    compile("program p\nreal a(9)\nprint *, a(1)\nend\n");
    for (scan::StatementItem* i : items())
        if (fe2_dispatch_case(i->code) == 17)
            if (auto* s = static_cast<IoStatement*>(i); s->control && s->control->first_item)
                r = static_cast<const Dsb*>(reinterpret_cast<const Dio*>(s->control->first_item)->item);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->word, nullptr);
}

}  // namespace
}  // namespace rzq::sema
