#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "driver/base/context.h"
#include "front/const/fatal_test_util.h"
#include "front/scan/names.h"
#include "front/sema/fe2.h"

namespace rzq::sema {
namespace {

class TypeSignatureTest : public ::testing::Test {
protected:
    void SetUp() override { type_signatures() = nullptr; }
    void TearDown() override { type_signatures() = nullptr; }
    const il::Spl* name(const char* text) {
        return scan::make_name(arena_, text, text, static_cast<std::uint32_t>(std::strlen(text)), true);
    }
    // A sequence type T with the components' names, INTEGER scalars.
    TypeSignature& sequence(const char* type_name, std::initializer_list<const char*> components) {
        TypeSignature& s = signatures_.emplace_back();
        s.one = 1;
        s.flags = kSignatureSequence;
        s.name = name(type_name);
        SignatureComponent** tail = &s.components;
        for (const char* c : components) {
            SignatureComponent& k = components_.emplace_back();
            k.type = 3;
            k.one = 1;
            k.name = name(c);
            *tail = &k;
            tail = &k.next;
            ++s.component_count;
        }
        return s;
    }
    // Records s with the next number.
    void record(TypeSignature& s) {
        std::uint32_t last = 0;
        TypeSignature** tail = &type_signatures();
        while (*tail) {
            last = (*tail)->number;
            tail = &(*tail)->next;
        }
        s.number = last + 1;
        *tail = &s;
    }
    scan::RecordArena arena_;
    std::deque<TypeSignature> signatures_;
    std::deque<SignatureComponent> components_;
};

TEST_F(TypeSignatureTest, SequenceTypesOfTheSameStructureShareANumber) {
    record(sequence("T", {"A", "B"}));
    record(sequence("U", {"A"}));
    EXPECT_EQ(find_equal_type_signature(&sequence("T", {"A", "B"})), 1u);
    EXPECT_EQ(find_equal_type_signature(&sequence("U", {"A"})), 2u);
    EXPECT_EQ(find_equal_type_signature(&sequence("T", {"A", "C"})), 0u);   // a component renamed
    EXPECT_EQ(find_equal_type_signature(&sequence("V", {"A", "B"})), 0u);
    EXPECT_EQ(find_equal_type_signature(&sequence("T", {"A"})), 0u);
    EXPECT_EQ(find_equal_type_signature(nullptr), 0u);
    // Neither SEQUENCE nor a second name: no number is shared.
    TypeSignature& plain = sequence("T", {"A", "B"});
    plain.flags = 0;
    EXPECT_EQ(find_equal_type_signature(&plain), 0u);
    TypeSignature& flagged = sequence("T", {"A", "B"});
    flagged.flags |= kSignatureTypeFlag;
    EXPECT_EQ(find_equal_type_signature(&flagged), 0u);
}

TEST_F(TypeSignatureTest, ComponentsCompareByTypeLengthAndShape) {
    TypeSignature& recorded = sequence("T", {"A"});
    SignatureComponent& a = *recorded.components;
    a.type = 17;
    a.value = 8;
    record(recorded);
    struct Case {
        std::uint8_t type;
        std::int64_t length;
        std::uint32_t flags;
        std::uint32_t expected;
    } cases[] = {
        {17, 8, 0, 1}, {17, 4, 0, 0}, {3, 8, 0, 0}, {17, 8, kComponentPointer, 0},
    };
    for (const Case& k : cases) {
        TypeSignature& n = sequence("T", {"A"});
        n.components->type = k.type;
        n.components->value = k.length;
        n.components->flags = k.flags;
        EXPECT_EQ(find_equal_type_signature(&n), k.expected) << int(k.type) << " " << k.length;
    }
}

TEST_F(TypeSignatureTest, ArrayComponentsCompareTheirConstantBounds) {
    auto array = [&](std::int32_t lower, std::int32_t upper, std::uint32_t dimension_flags, std::uint32_t flags) {
        TypeSignature& s = sequence("T", {"A"});
        SignatureComponent& c = *s.components;
        c.flags = kComponentArray | flags;
        c.rank = 1;
        c.dimensions[0] = {upper, lower, upper - lower + 1, dimension_flags};
        return &s;
    };
    record(*array(1, 10, 0, 0));
    EXPECT_EQ(find_equal_type_signature(array(1, 10, 0, 0)), 1u);
    EXPECT_EQ(find_equal_type_signature(array(0, 9, 0, 0)), 0u);
    EXPECT_EQ(find_equal_type_signature(array(1, 10, kDimensionUpperNotConstant, 0)), 0u);
    // Deferred shapes compare by rank only.
    type_signatures() = nullptr;
    record(*array(1, 10, 0, kComponentPointer));
    EXPECT_EQ(find_equal_type_signature(array(5, 7, 0, kComponentPointer)), 1u);
}

TEST_F(TypeSignatureTest, EqualSecondNamesMatchAtOnce) {
    TypeSignature& r = sequence("T", {"A"});
    r.flags = kSignatureSecondName;
    r.second_name = name("M.T");
    record(r);
    TypeSignature& n = sequence("T", {"X"});
    n.flags = kSignatureSecondName;
    n.second_name = name("M.T");
    EXPECT_EQ(find_equal_type_signature(&n), 1u);
    n.second_name = name("N.T");
    EXPECT_EQ(find_equal_type_signature(&n), 0u);
}

TEST_F(TypeSignatureTest, MarkersAndNamelessComponents) {
    TypeSignature& r = sequence("T", {"A", "B"});
    r.components->marker = 4;
    record(r);
    TypeSignature& n = sequence("T", {"Z", "B"});
    n.components->marker = 4;
    EXPECT_EQ(find_equal_type_signature(&n), 1u);
    TypeSignature& only_new = sequence("T", {"A", "B"});
    only_new.components->next->marker = 4;
    EXPECT_EQ(find_equal_type_signature(&only_new), 0u);

    driver::CompilerContext context{};
    driver::WorkArea areas[driver::kWorkAreaCount]{};
    driver::create_context(&context, areas, 16, "qcx");
    context.message_directory = RZQ_MSG_DIR;
    type_signatures() = nullptr;
    record(sequence("T", {"A", "B"}));
    TypeSignature& nameless = sequence("T", {"A", "B"});
    nameless.components->next->flags = kComponentNoName;
    RZQ_STOPS_WITH(context, find_equal_type_signature(&nameless), "b91");   // 2961
    TypeSignature& short_list = sequence("T", {"A", "B"});
    short_list.components->next = nullptr;
    RZQ_STOPS_WITH(context, find_equal_type_signature(&short_list), "b92");   // 2962
    driver::g_context = nullptr;
}

}  // namespace
}  // namespace rzq::sema
