#include "front/const/services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "front/const/eval_test_util.h"
#include "front/const/fatal_test_util.h"
#include "front/const/init_expression.h"
#include "front/const/literals.h"
#include "front/const/symbols.h"
#include "descriptor_layout_cases.h"

namespace rzq::front {
namespace {

class ServicesTest : public testing::EvalFixture {
protected:
    std::vector<std::uint8_t> bits(const char* text, int kind, int* result) {
        std::vector<std::uint8_t> b(16, 0xEE);
        *result = real_literal_bits(b.data(), text, static_cast<int>(std::strlen(text)), kind);
        b.resize(kind == 4 ? 4 : kind == 5 ? 8 : 16);
        return b;
    }
    il::Spl* name(const char* text) {
        const std::size_t n = std::strlen(text);
        auto* s = static_cast<il::Spl*>(alloc_general(static_cast<std::uint32_t>(sizeof(il::Spl) + n + 1)));
        s->kind = il::kind::kSpl;
        s->length = static_cast<std::uint16_t>(n);
        std::memcpy(s->text(), text, n + 1);
        return s;
    }
};

TEST_F(ServicesTest, RealLiteralBits) {
    int r = 0;
    EXPECT_EQ(bits("1.0E39", 4, &r), (std::vector<std::uint8_t>{0xFF, 0xFF, 0x7F, 0x7F}));
    EXPECT_EQ(r, kLiteralTooLarge);
    EXPECT_EQ(bits("1.0E-46", 4, &r), (std::vector<std::uint8_t>{0x01, 0, 0, 0}));
    EXPECT_EQ(r, kLiteralTooSmall);
    EXPECT_EQ(bits("-1.5", 4, &r), (std::vector<std::uint8_t>{0, 0, 0xC0, 0xBF}));
    EXPECT_EQ(r, kLiteralFits);
    EXPECT_EQ(bits("3.4028235E38", 4, &r), (std::vector<std::uint8_t>{0xFF, 0xFF, 0x7F, 0x7F}));
    EXPECT_EQ(r, kLiteralFits);
    EXPECT_EQ(bits("0.1D0", 5, &r), (std::vector<std::uint8_t>{0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}));
    EXPECT_EQ(bits("000.000", 5, &r), std::vector<std::uint8_t>(8, 0));
    EXPECT_EQ(r, kLiteralFits);
    // A signed zero keeps its sign bit at every kind.
    EXPECT_EQ(bits("-0.0", 4, &r), (std::vector<std::uint8_t>{0, 0, 0, 0x80}));
    EXPECT_EQ(r, kLiteralFits);
    EXPECT_EQ(bits("-0.0D0", 5, &r), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x80}));
    std::vector<std::uint8_t> minus_zero(16, 0);
    minus_zero[15] = 0x80;
    EXPECT_EQ(bits("-000Q5", 6, &r), minus_zero);
    std::vector<std::uint8_t> one(16, 0);
    one[15] = 0x3F;
    one[14] = 0xFF;
    EXPECT_EQ(bits("1Q0", 6, &r), one);
    EXPECT_EQ(bits("10.0E-1", 6, &r), one);
    std::vector<std::uint8_t> third = bits("0.333333333333333333333333333333333333333", 6, &r);
    EXPECT_EQ(third[15], 0x3F);
    EXPECT_EQ(third[14], 0xFD);
}

// Every digit counts: values just below, at and just above the midpoint of
// two neighbours round to the nearest, ties to even.
TEST_F(ServicesTest, RealLiteralBitsRoundEveryDigit) {
    struct Case {
        const char* text;
        int kind;
        const char* hex;  // the value's bytes, most significant first
    };
    static const Case cases[] = {
        {"1.0000000596046447754", 4, "3F800001"},
        {"1.000000059604644775390625", 4, "3F800000"},
        {"1.000000059604644775390625000000000001", 4, "3F800001"},
        {"1.000000178813934326171875", 4, "3F800002"},
        {"1.0000000596046447753", 4, "3F800000"},
        {"0.00000000000000000000000000000000000000000000210194769648722560638559437493487419692039291", 4, "00000001"},
        {"123456789.01229999959", 5, "419D6F34540C985F"},
        {"12345678901229999959D-11", 5, "419D6F34540C985F"},
        {"1.00000000000000011102230246251565404236316680908203125", 5, "3FF0000000000000"},
        {"1.000000000000000111022302462515654042363166809082031250001", 5, "3FF0000000000001"},
        {"2.4703282292062328D-324", 5, "0000000000000001"},
        {"1.00000000000000000000000000000000009629649721936179265279889712924636592690508241076940976199693977832794189453125",
         6, "3FFF0000000000000000000000000000"},
        {"1.000000000000000000000000000000000096296497219361792652798897129246365926905082410769409761996939778327941894531251",
         6, "3FFF0000000000000000000000000001"},
    };
    for (const Case& c : cases) {
        int r = 0;
        std::vector<std::uint8_t> b = bits(c.text, c.kind, &r);
        std::string hex;
        static const char digits[] = "0123456789ABCDEF";
        for (auto it = b.rbegin(); it != b.rend(); ++it) {
            hex += digits[*it >> 4];
            hex += digits[*it & 15];
        }
        EXPECT_EQ(hex, c.hex) << c.text;
        EXPECT_EQ(r, kLiteralFits) << c.text;
    }
}

TEST_F(ServicesTest, HexadecimalDigitsRightAligned) {
    std::uint8_t b[4];
    hex_digits_to_bytes(b, "ABC", 3, 4);
    EXPECT_EQ(std::vector<std::uint8_t>(b, b + 4), (std::vector<std::uint8_t>{0x00, 0x00, 0x0A, 0xBC}));
}

TEST_F(ServicesTest, IntrinsicSubroutineNames) {
    EXPECT_EQ(intrinsic_subroutine_code(name("EXIT"), 0, 0), 874);
    EXPECT_EQ(intrinsic_subroutine_code(name("exit"), 0, 0), 0);
    block_.a_U = 1;
    EXPECT_EQ(intrinsic_subroutine_code(name("exit"), 0, 0), 874);
    block_.a_U = 0;
    EXPECT_EQ(intrinsic_subroutine_code(name("INTRUP"), 0, 0), 0);
    EXPECT_EQ(intrinsic_subroutine_code(name("INTRUP"), 0, 1), 881);
    block_.language_level = '7';
    EXPECT_EQ(intrinsic_subroutine_code(name("DATE_AND_TIME"), 1, 0), 0);
    block_.language_level = '9';
    EXPECT_EQ(intrinsic_subroutine_code(name("DATE_AND_TIME"), 1, 0), 250);
    EXPECT_EQ(intrinsic_subroutine_code(name("FREE"), 1, 0), 0);
    block_.malloc_free = 1;
    EXPECT_EQ(intrinsic_subroutine_code(name("FREE"), 1, 0), 905);
}

TEST_F(ServicesTest, GeneratedNames) {
    context_.frontend_phase_number = 110001;
    il::Spl* n = make_generated_name();
    EXPECT_EQ(std::string(n->text(), n->length), "_110001_");
    ASSERT_NE(n->twin(), nullptr);
    EXPECT_EQ(std::string(n->twin()->text()), "_110001_");
    EXPECT_EQ(context_.frontend_phase_number, 110002u);
    block_.a_U = 1;
    EXPECT_EQ(make_generated_name()->twin(), nullptr);
}

TEST_F(ServicesTest, HelperRoutinesInDescendingCodeOrder) {
    il::Ind* five = note_helper_routine(5, kInteger4);
    note_helper_routine(9, kInteger4);
    note_helper_routine(7, kInteger4);
    std::vector<int> codes;
    for (il::Record* r = cud_.routine_list; r; r = r->link) codes.push_back(static_cast<int>(static_cast<il::Ind*>(r)->key));
    EXPECT_EQ(codes, (std::vector<int>{9, 7, 5}));
    EXPECT_EQ(note_helper_routine(5, kInteger4), five);
    il::Ind* real = note_helper_routine(5, kReal4);
    EXPECT_NE(real, five);
    EXPECT_EQ(note_helper_routine(1008, kInteger4)->key, 169u);
}

TEST_F(ServicesTest, ServiceRoutines) {
    il::Lbd* a = note_service_routine(40, 3);
    EXPECT_EQ(note_service_routine(40, 3), a);
    block_.managed_target = 1;
    il::Lbd* b = note_service_routine(3522, 3);
    il::Lbd* c = note_service_routine(3522, 3);
    EXPECT_NE(b, c);
    EXPECT_EQ(cud_.routine_list, a);
    EXPECT_EQ(a->link, c);
    EXPECT_EQ(c->link, b);
    block_.managed_target = 0;
    il::Lbd* d = note_service_routine(18, 2);
    EXPECT_EQ(note_service_routine(18, 2), d);
}

TEST_F(ServicesTest, TemporariesShareTypeDescriptors) {
    Cnt* four = integer(kInteger4, 4);
    il::Var* a = make_temporary(nullptr, kCharacter, 0, 0, four, 84, 0);
    il::Var* b = make_temporary(nullptr, kCharacter, 0, 0, four, 84, 0);
    il::Var* c = make_temporary(nullptr, kCharacter, 0, 0, integer(kInteger4, 5), 84, 0);
    EXPECT_EQ(a->descriptor, b->descriptor);
    EXPECT_NE(a->descriptor, c->descriptor);
    EXPECT_NE(a->name.number, b->name.number);
    EXPECT_EQ(a->storage_class, kStorageFortLocal);
    block_.automatic_storage = 1;
    EXPECT_EQ(make_temporary(nullptr, kInteger4, 1, 0, nullptr, 84, 0)->storage_class, kStorageAuto);
}

// The next compile unit's CUD may sit where the last one was; its
// temporaries get type descriptors of their own.
TEST_F(ServicesTest, ANewUnitStartsWithoutTheLastUnitsTemporaryTypes) {
    il::Var* a = make_temporary(nullptr, kInteger4, 0, 0, nullptr, 84, 0);
    start_unit_constants(&cud_);
    EXPECT_EQ(temporary_types(), nullptr);
    il::Var* b = make_temporary(nullptr, kInteger4, 0, 0, nullptr, 84, 0);
    EXPECT_NE(a->descriptor, b->descriptor);
}

// Temporaries made inside a scope belong to its unit; the unit before comes
// back when the scope ends, nested scopes too.
TEST_F(ServicesTest, CurrentUnitScopeRestoresTheUnitBefore) {
    il::Pud outer{}, inner{};
    il::Pud* const before = current_unit();
    {
        const CurrentUnitScope a(&outer);
        EXPECT_EQ(current_unit(), &outer);
        {
            const CurrentUnitScope b(&inner);
            EXPECT_EQ(current_unit(), &inner);
        }
        EXPECT_EQ(current_unit(), &outer);
    }
    EXPECT_EQ(current_unit(), before);
    EXPECT_EQ(set_current_unit(&outer), before);
    EXPECT_EQ(set_current_unit(before), &outer);
}

// A numeric temporary is aligned as its type: code generation reads the
// alignment from the variable.
TEST_F(ServicesTest, NumericTemporariesTakeTheirTypesAlignment) {
    EXPECT_EQ(make_temporary(nullptr, kInteger4, 0, 0, nullptr, 84, 0)->alignment, 4);
    EXPECT_EQ(make_temporary(nullptr, kReal8, 0, 0, nullptr, 84, 0)->alignment,
              il::type_property_table[kReal8].alignment);
    EXPECT_EQ(make_temporary(nullptr, front::kInteger2, 0, 0, nullptr, 84, 0)->alignment, 2);
}

TEST_F(ServicesTest, ManagedTemporariesWaitForTheManagedTypeTable) {
    block_.managed_target = 1;
    RZQ_STOPS_WITH(context_, make_temporary(nullptr, kInteger4, 0, 0, nullptr, 84, 0), "7cf");
}

TEST_F(ServicesTest, DescriptorObjectComponentsTieToTheArrayRecords) {
    using descriptor_cases::Field;
    for (const descriptor_cases::Layout& l : descriptor_cases::layouts()) {
        SCOPED_TRACE(l.rank);
        il::Var* array = make_temporary(nullptr, kReal4, static_cast<int>(l.rank), 0, nullptr, 84, 0);
        il::Var* d = make_array_descriptor(array, 0, 0, 0, 0);
        EXPECT_EQ(array->companion, d);
        const auto* type = static_cast<const scan::DerivedTypeDef*>(static_cast<const scan::Attributes*>(d->attributes)->derived_type);
        EXPECT_EQ(static_cast<std::uint32_t>(type->member_count) * 4, l.bytes);
        const Ard* a = array_of(array);
        for (const descriptor_cases::Slot& slot : l.slots) {
            // The component at the slot's offset, and the array record tied to it.
            il::Var* c = word_record_component(d, static_cast<int>(slot.offset / 4) + 1);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->offset, static_cast<std::int32_t>(slot.offset));
            const il::Record* tied = nullptr;
            switch (slot.field) {
                case Field::base: tied = c; break;  // no array record names the base
                case Field::byte_size: tied = a ? a->total_size : c; break;
                case Field::element_count: tied = a->szd->count; break;
                case Field::lower: tied = a->uld->bounds[slot.dimension][0]; break;
                case Field::upper: tied = a->uld->bounds[slot.dimension][1]; break;
                case Field::multiplier: tied = a->sfd->multipliers[slot.dimension]; break;
                case Field::extent: tied = a->szd->extents[slot.dimension]; break;
            }
            EXPECT_EQ(tied, c) << static_cast<int>(slot.field) << " of dimension " << slot.dimension;
        }
    }
    // The extra word follows an array's words; a scalar has none.
    il::Var* e = make_array_descriptor(make_temporary(nullptr, kReal4, 2, 0, nullptr, 84, 0), 0, 0, 1, 0);
    EXPECT_EQ(static_cast<const scan::DerivedTypeDef*>(static_cast<const scan::Attributes*>(e->attributes)->derived_type)->member_count, 12);
}

TEST_F(ServicesTest, ShapeConformance) {
    RunBuilder r10, r11;
    r10.add(integer(kInteger4, 1), 10);
    r11.add(integer(kInteger4, 1), 11);
    il::Var* a = make_array_constant(kInteger4, 0, nullptr, 10, r10.finish(), false, at());
    il::Var* b = make_array_constant(kInteger4, 0, nullptr, 11, r11.finish(), false, at());
    EXPECT_EQ(check_shape_conformance(a, b, kOpAssign, at()), 1);
    EXPECT_EQ(check_shape_conformance(a, b, kOpAdd, at()), 1);
    EXPECT_EQ(messages(), (std::vector<int>{2105, 2317}));  // one line: in number order
    EXPECT_EQ(check_shape_conformance(a, a, kOpAdd, at()), 0);
    EXPECT_EQ(check_shape_conformance(a, integer(kInteger4, 1), kOpAssign, nullptr), 0);
}

TEST_F(ServicesTest, TypeComparison) {
    EXPECT_EQ(trees_equal(name("T"), name("T")), 0);
    EXPECT_EQ(trees_equal(name("T"), name("U")), 1);
    EXPECT_EQ(trees_equal(name("T"), nullptr), 1);
    auto make_type = [&](const char* n) {
        auto* t = static_cast<scan::DerivedTypeDef*>(alloc_general(sizeof(scan::DerivedTypeDef)));
        t->kind = scan::kDerivedTypeKind;
        t->name = name(n);
        return t;
    };
    scan::DerivedTypeDef* t = make_type("T");
    scan::DerivedTypeDef* u = make_type("T");
    scan::DerivedTypeDef* v = make_type("V");
    // A recursive component: a pointer to its own type.
    auto component = [&](scan::DerivedTypeDef* owner, scan::DerivedTypeDef* of) {
        auto* c = static_cast<il::Var*>(alloc_general(sizeof(il::Var)));
        c->kind = il::kind::kVar;
        c->type = kDerived;
        c->name.spelling = name("NEXT");
        auto* dpd = static_cast<scan::Attributes*>(alloc_general(sizeof(scan::Attributes)));
        dpd->kind = scan::kAttributesKind;
        dpd->derived_type = of;
        c->attributes = dpd;
        owner->first_component = c;
    };
    component(t, t);
    component(u, u);
    EXPECT_EQ(trees_equal(t, t), 0);
    // Two definitions of the same components are one type only as SEQUENCE types.
    EXPECT_EQ(trees_equal(t, u), 1);
    t->type_flags |= scan::kTypeFlagSequence;
    EXPECT_EQ(trees_equal(t, u), 1);
    u->type_flags |= scan::kTypeFlagSequence;
    EXPECT_EQ(trees_equal(t, u), 0);
    EXPECT_EQ(trees_equal(t, v), 1);
}

TEST_F(ServicesTest, TypesOfModulesAreOneTypeWhereverUsed) {
    auto module = [&](const char* n) {
        auto* m = static_cast<il::Pud*>(alloc_general(sizeof(il::Pud)));
        m->kind = il::kind::kPud;
        m->unit_kind = 7;
        m->name = name(n);
        return m;
    };
    // A type as a USE makes it: its local name, its name in its module.
    auto used = [&](const il::Pud* home, const char* local, const char* original) {
        auto* t = static_cast<scan::DerivedTypeDef*>(alloc_general(sizeof(scan::DerivedTypeDef)));
        t->kind = scan::kDerivedTypeKind;
        t->name = name(local);
        t->full_name = name(original);
        t->owner = home;
        auto* c = static_cast<il::Var*>(alloc_general(sizeof(il::Var)));
        c->kind = il::kind::kVar;
        c->type = kInteger4;
        c->name.spelling = name("I");
        t->first_component = c;
        return t;
    };
    const il::Pud* a = module("A");
    const il::Pud* a_again = module("a");
    const il::Pud* b = module("B");
    EXPECT_EQ(trees_equal(used(a, "PA", "PA"), used(a_again, "PA", "PA")), 0);   // the module read twice
    EXPECT_EQ(trees_equal(used(a, "QA", "PA"), used(a, "PA", "PA")), 0);         // renamed
    EXPECT_EQ(trees_equal(used(a, "PA", "PA"), used(b, "PA", "PA")), 1);         // another module's
    EXPECT_EQ(trees_equal(used(a, "PA", "PA"), used(a, "PB", "PB")), 1);
    // A type a module's procedure defines is no type of the module.
    scan::DerivedTypeDef* local = used(a, "PA", "PA");
    local->type_flags |= scan::kTypeFlagDefinedHere;
    EXPECT_EQ(trees_equal(local, used(a, "PA", "PA")), 1);
}

}  // namespace
}  // namespace rzq::front
