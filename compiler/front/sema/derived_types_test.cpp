// Derived-type comparison over hand-built definitions.
#include "front/sema/derived_types.h"

#include <gtest/gtest.h>

#include <cstring>

#include "front/const/record_arena.h"
#include "front/scan/names.h"

namespace rzq::sema {
namespace {

class DerivedTypes : public ::testing::Test {
protected:
    scan::RecordArena arena;

    il::Spl* name(const char* text) {
        return scan::make_name(arena, text, text, static_cast<std::uint32_t>(std::strlen(text)), true);
    }
    scan::DerivedTypeDef* type(const char* type_name, bool sequence) {
        auto* d = arena.make<scan::DerivedTypeDef>(scan::kDerivedTypeKind);
        d->name = name(type_name);
        if (sequence) d->type_flags |= scan::kTypeFlagSequence;
        return d;
    }
    // A component appended to the definition: type code, and its type's
    // definition for code 18.
    il::Var* component(scan::DerivedTypeDef* d, const char* component_name, int code,
                       const scan::DerivedTypeDef* of = nullptr, std::uint32_t flags2 = 0) {
        auto* v = arena.make<il::Var>(il::kind::kVar);
        v->name.spelling = name(component_name);
        v->type = static_cast<std::uint8_t>(code);
        v->flags2 = flags2;
        if (of) {
            auto* a = arena.make<scan::Attributes>(scan::kAttributesKind);
            a->derived_type = of;
            v->attributes = a;
        }
        il::Record** tail = reinterpret_cast<il::Record**>(&d->first_component);
        while (*tail) tail = &(*tail)->link;
        *tail = v;
        return v;
    }
    int match(const scan::DerivedTypeDef* a, const scan::DerivedTypeDef* b, int mode, int* code) {
        *code = -1;
        return derived_types_match(a, b, mode, code);
    }
};

TEST_F(DerivedTypes, SameDefinitionAndEqualSequenceTypes) {
    int code = 0;
    scan::DerivedTypeDef* a = type("T", true);
    component(a, "I", 3);
    component(a, "X", 6);
    scan::DerivedTypeDef* b = type("T", true);
    component(b, "I", 3);
    component(b, "X", 6);
    EXPECT_EQ(match(a, a, kNamedComparison, &code), 0);
    EXPECT_EQ(code, kTypesSame);
    EXPECT_EQ(match(a, b, kNamedComparison, &code), 0);
    EXPECT_EQ(code, kTypesSame);
}

TEST_F(DerivedTypes, Differences) {
    auto base = [&](const char* type_name, bool sequence) {
        scan::DerivedTypeDef* d = type(type_name, sequence);
        component(d, "I", 3);
        return d;
    };
    int code = 0;
    scan::DerivedTypeDef* t = base("T", true);
    // Names: named comparison only.
    scan::DerivedTypeDef* u = base("U", true);
    EXPECT_EQ(match(t, u, kNamedComparison, &code), 1);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(match(t, u, kStructuralComparison, &code), 0);
    EXPECT_EQ(code, kTypesSame);
    // SEQUENCE against none.
    EXPECT_EQ(match(t, base("T", false), kNamedComparison, &code), 1);
    EXPECT_EQ(code, kSequenceDiffers);
    // A component's type, its POINTER attribute, its name, one more component.
    scan::DerivedTypeDef* real = type("T", true);
    component(real, "I", 6);
    EXPECT_EQ(match(t, real, kNamedComparison, &code), 1);
    EXPECT_EQ(code, kComponentsDiffer);
    scan::DerivedTypeDef* pointer = type("T", true);
    component(pointer, "I", 3, nullptr, scan::kVar2Pointer);
    EXPECT_EQ(match(t, pointer, kNamedComparison, &code), 1);
    EXPECT_EQ(code, kComponentsDiffer);
    scan::DerivedTypeDef* renamed = type("T", true);
    component(renamed, "J", 3);
    EXPECT_EQ(match(t, renamed, kNamedComparison, &code), 1);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(match(t, renamed, kStructuralComparison, &code), 0);
    scan::DerivedTypeDef* longer = base("T", true);
    component(longer, "K", 3);
    EXPECT_EQ(match(t, longer, kNamedComparison, &code), 1);
    EXPECT_EQ(code, kComponentsDiffer);
}

TEST_F(DerivedTypes, NestedTypesAreComparedAndSelfReferenceEnds) {
    int code = 0;
    scan::DerivedTypeDef* inner1 = type("IN", true);
    component(inner1, "A", 3);
    scan::DerivedTypeDef* inner2 = type("IN", true);
    component(inner2, "A", 6);
    scan::DerivedTypeDef* outer1 = type("OUT", true);
    component(outer1, "C", 18, inner1);
    scan::DerivedTypeDef* outer2 = type("OUT", true);
    component(outer2, "C", 18, inner2);
    EXPECT_EQ(match(outer1, outer2, kNamedComparison, &code), 1);
    EXPECT_EQ(code, kComponentsDiffer);
    // Two lists whose nodes point to their own type.
    scan::DerivedTypeDef* node1 = type("NODE", true);
    component(node1, "V", 3);
    component(node1, "NEXT", 18, node1, scan::kVar2Pointer);
    scan::DerivedTypeDef* node2 = type("NODE", true);
    component(node2, "V", 3);
    component(node2, "NEXT", 18, node2, scan::kVar2Pointer);
    EXPECT_EQ(match(node1, node2, kNamedComparison, &code), 0);
    EXPECT_EQ(code, kTypesSame);
}

TEST_F(DerivedTypes, NoDerivedTypeOnTheActualSide) {
    int code = 0;
    EXPECT_EQ(match(nullptr, type("T", true), kNamedComparison, &code), 0);
    EXPECT_EQ(code, kComponentsDiffer);
}

}  // namespace
}  // namespace rzq::sema
