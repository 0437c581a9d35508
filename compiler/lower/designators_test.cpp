#include <cstring>
#include <vector>

#include "front/const/fatal_test_util.h"
#include "front/const/declaration_records.h"
#include "front/const/symbols.h"
#include "lower/components.h"
#include "lower/designators.h"
#include "front/const/temporaries.h"
#include "lower/lower_test_util.h"
#include "lower/requests.h"

namespace rzq::lower::testing {
namespace {

namespace t = il::type;

template <class T>
T* zeroed() {
    auto* p = static_cast<T*>(il::alloc_perm(sizeof(T)));
    std::memset(static_cast<void*>(p), 0, sizeof(T));
    return p;
}

class DesignatorTest : public LowerFixture {
protected:
    void SetUp() override {
        LowerFixture::SetUp();
        start_state();
        clear_held_values();
        block_ = open_block();
    }
    il::Var* character(const char* name, int length) {
        il::Var* v = var(name, t::kChar);
        v->alignment = 1;
        v->descriptor = get_type_record(t::kChar, i4(length), 1);
        return v;
    }
    Dsb* element(il::Var* v, std::vector<Record*> subscripts, sema::Dsg* substring = nullptr) {
        auto* d = zeroed<Dsb>();
        d->kind = kDsbKind;
        d->type = v->type;
        d->tag = sema::kDsbDesignator;
        d->entity = v;
        if (!subscripts.empty()) {
            auto* list = zeroed<Dsu>();
            list->kind = kDsuKind;
            list->count = static_cast<std::int16_t>(subscripts.size());
            for (std::size_t i = 0; i < subscripts.size(); ++i) list->slots[i] = subscripts[i];
            d->subscripts = list;
            d->word = list;  // the subscripts' linear forms
        }
        d->substring = substring;
        return d;
    }
    sema::Dsg* range(Record* start, Record* end) {
        auto* g = zeroed<sema::Dsg>();
        g->kind = sema::kDsgKind;
        g->start = start;
        g->end = end;
        return g;
    }
    Ddy* node(int op, const void* left, const void* right) {
        auto* d = zeroed<Dco>();
        d->kind = kDcoKind;
        d->type = d->second_type = t::kI4;
        auto* n = zeroed<Ddy>();
        n->kind = kDdyKind;
        n->op = static_cast<std::uint8_t>(op);
        n->descriptor = d;
        n->left = left;
        n->right = right;
        return n;
    }
    il::Lgs* lowered(Dsb* d) {
        Record* r = lower_expression(reinterpret_cast<Record*>(d), nullptr, nullptr, nullptr, 1);
        EXPECT_TRUE(il::is_lgs_kind(r->kind));
        return static_cast<il::Lgs*>(r);
    }
    std::vector<il::Gen*> emitted() {
        std::vector<il::Gen*> ops = operations(block_);
        ops.erase(ops.begin());
        return ops;
    }
    static std::int64_t constant(const Record* r) {
        EXPECT_TRUE(r && r->kind == il::kind::kCnt);
        return r && r->kind == il::kind::kCnt ? front::integer_value(static_cast<const il::Cnt*>(r)) : -999;
    }
    il::Oud* block_ = nullptr;
};

TEST_F(DesignatorTest, ElementsOfAOneDimensionalArray) {
    il::Var* a = array("A", t::kR4, {}, {i4(4)});
    il::Var* i = var("I", t::kI4);
    // a(i+1): offset 0, index I*4, no ADD of 1.
    il::Lgs* l = lowered(element(a, {reinterpret_cast<Record*>(node(3, i, i4(1)))}));
    EXPECT_EQ(l->kind, il::kind::kAxd);
    EXPECT_EQ(l->link, a);
    EXPECT_EQ(l->displacement, 0);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0]->opcode, opc::kMult);
    EXPECT_EQ(l->first, ops[0]->operand(1));
    // a(i-1): offset -8.
    EXPECT_EQ(lowered(element(a, {reinterpret_cast<Record*>(node(4, i, i4(1)))}))->displacement, -8);
    // a(3): offset 8, no index.
    il::Lgs* three = lowered(element(a, {i4(3)}));
    EXPECT_EQ(three->displacement, 8);
    EXPECT_EQ(three->first, nullptr);
    EXPECT_EQ(emitted().size(), 2u);
}

TEST_F(DesignatorTest, TwoDimensionsWithAZeroLowerBound) {
    // real b(0:4, 3): b(i, j) has offset -20 and index I*4 + J*20.
    il::Var* b = array("B", t::kR4, {i4(0), nullptr}, {i4(4), i4(20)});
    il::Var* i = var("I", t::kI4);
    il::Var* j = var("J", t::kI4);
    il::Lgs* l = lowered(element(b, {i, j}));
    EXPECT_EQ(l->displacement, -20);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0]->opcode, opc::kMult);
    EXPECT_EQ(ops[1]->opcode, opc::kMult);
    EXPECT_EQ(ops[2]->opcode, opc::kAdd);
    EXPECT_EQ(l->first, ops[2]->operand(1));
    auto multiplies = [&](il::Gen* g, Record* x, std::int64_t k) {
        Record* other = g->operand(2) == x ? g->operand(3) : g->operand(3) == x ? g->operand(2) : nullptr;
        return other && other->kind == il::kind::kCnt && constant(other) == k;
    };
    EXPECT_TRUE(multiplies(ops[0], i, 4));
    EXPECT_TRUE(multiplies(ops[1], j, 20));
}

TEST_F(DesignatorTest, VariableStrideGoesIntoTheCorrection) {
    // A dummy a(n, m): the second stride is a variable; its lower bound 1
    // makes the stride itself the correction, subtracted from the base.
    il::Var* stride = var("S2", t::kI4);
    il::Var* a = array("A", t::kR4, {}, {i4(4), stride});
    a->storage_class = il::storage_class::kDummy;
    a->companion = var("A_ADDR", t::kI4);
    il::Var* i = var("I", t::kI4);
    il::Var* j = var("J", t::kI4);
    il::Lgs* l = lowered(element(a, {i, j}));
    EXPECT_EQ(l->kind, il::kind::kExd);
    EXPECT_EQ(l->displacement, -4);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_FALSE(ops.empty());
    il::Gen* last = ops.back();
    EXPECT_EQ(last->opcode, opc::kSub);
    EXPECT_EQ(last->operand(2), a->companion);
    EXPECT_EQ(last->operand(3), stride);
    EXPECT_EQ(l->second, last->operand(1));
}

struct SubstringCase {
    const char* name;
    int start;       // 0: the variable I, -1: none
    int end;         // 0: the variable J, 100: I+3, -1: none
    std::int32_t offset;
    std::int64_t length;  // -1: not constant
};

class SubstringTest : public DesignatorTest, public ::testing::WithParamInterface<SubstringCase> {};

TEST_P(SubstringTest, OffsetAndLength) {
    const SubstringCase& c = GetParam();
    il::Var* s10 = character("C", 10);
    il::Var* i = var("I", t::kI4);
    il::Var* j = var("J", t::kI4);
    Record* start = c.start == -1 ? nullptr : c.start == 0 ? static_cast<Record*>(i) : i4(c.start);
    Record* end = c.end == -1    ? nullptr
                  : c.end == 0   ? static_cast<Record*>(j)
                  : c.end == 100 ? reinterpret_cast<Record*>(node(3, i, i4(3)))
                                 : i4(c.end);
    il::Lgs* l = lowered(element(s10, {}, range(start, end)));
    EXPECT_EQ(l->displacement, c.offset) << c.name;
    ASSERT_TRUE(l->flags & operand_flag::kHasLength) << c.name;
    Record* length = l->fourth.operand;
    if (c.length >= 0) {
        EXPECT_EQ(constant(length), c.length) << c.name;
    } else {
        ASSERT_EQ(length->kind, il::kind::kStd) << c.name;
        il::Gen* max = static_cast<il::Std*>(length)->definition();
        EXPECT_EQ(max->opcode, opc::kMax) << c.name;
        EXPECT_EQ(constant(max->operand(2) == length ? max->operand(3) : max->operand(3)), 0) << c.name;
        // Below it the end is clamped at i - 1 (j - i + 1 itself wraps for far bounds).
        int clamps = 0;
        for (il::Gen* g : emitted())
            if (g->opcode == opc::kMax && g != max) ++clamps;
        EXPECT_EQ(clamps, 1) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Substrings, SubstringTest,
                         ::testing::Values(SubstringCase{"c(2:5)", 2, 5, 1, 4}, SubstringCase{"c(i:i+3)", 0, 100, -1, 4},
                                           SubstringCase{"c(i:j)", 0, 0, -1, -1}, SubstringCase{"c(5:2)", 5, 2, 4, 0},
                                           SubstringCase{"c(3:)", 3, -1, 2, 8}, SubstringCase{"c(:4)", -1, 4, 0, 4}));

struct ConstantSubstringCase {
    const char* name;
    int start;            // 0: the variable I
    int end;              // 0: the variable I, -1: none
    std::int32_t offset;
    std::int64_t length;
};

class ConstantSubstringTest : public DesignatorTest, public ::testing::WithParamInterface<ConstantSubstringCase> {};

// A substring of a CHARACTER constant is an operand of the constant itself.
TEST_P(ConstantSubstringTest, OffsetAndLengthOnTheConstant) {
    const ConstantSubstringCase& c = GetParam();
    std::vector<unsigned char> text(4 + 6 + 4, 0);
    std::uint32_t n = 6;
    std::memcpy(text.data(), &n, 4);
    std::memcpy(text.data() + 4, "abcdef", 6);
    il::Cnt* k = front::make_constant(t::kChar, 0, text.data());
    il::Var* i = var("I", t::kI4);
    Record* start = c.start == 0 ? static_cast<Record*>(i) : i4(c.start);
    Record* end = c.end == -1 ? nullptr : c.end == 0 ? static_cast<Record*>(i) : i4(c.end);
    il::Lgs* l = lowered(element(reinterpret_cast<il::Var*>(k), {}, range(start, end)));
    EXPECT_EQ(l->kind, il::kind::kAxd) << c.name;
    EXPECT_EQ(l->link, k) << c.name;
    EXPECT_EQ(l->displacement, c.offset) << c.name;
    EXPECT_EQ(l->first != nullptr, c.start == 0) << c.name;
    ASSERT_TRUE(l->flags & operand_flag::kHasLength) << c.name;
    EXPECT_EQ(constant(l->fourth.operand), c.length) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Substrings, ConstantSubstringTest,
                         ::testing::Values(ConstantSubstringCase{"'abcdef'(2:3)", 2, 3, 1, 2},
                                           ConstantSubstringCase{"'abcdef'(3:)", 3, -1, 2, 4},
                                           ConstantSubstringCase{"'abcdef'(4:2)", 4, 2, 3, 0},
                                           ConstantSubstringCase{"'abcdef'(i:i)", 0, 0, -1, 1}));

TEST_F(DesignatorTest, ComplexElementIsAPairOfParts) {
    il::Var* z = array("Z", t::kC32, {}, {i4(32)});
    Record* r = lower_expression(reinterpret_cast<Record*>(element(z, {i4(2)})), nullptr, nullptr, nullptr, 1);
    ASSERT_EQ(r->kind, fe3_kind::kComplexPair);
    auto* p = static_cast<ComplexPair*>(r);
    auto* re = static_cast<il::Lgs*>(p->real);
    auto* im = static_cast<il::Lgs*>(p->imaginary);
    EXPECT_EQ(re->type, t::kR16);
    EXPECT_EQ(re->displacement, 32);
    EXPECT_EQ(im->displacement - re->displacement, 16);
}

TEST_F(DesignatorTest, ElementAssignedFromAnExpression) {
    // a(i) = a(i) + 1.0: the element is loaded, added to and stored.
    il::Var* a = array("A", t::kR4, {}, {i4(4)});
    il::Var* i = var("I", t::kI4);
    auto* d = zeroed<Dco>();
    d->kind = kDcoKind;
    d->type = d->second_type = t::kR4;
    auto* sum = zeroed<Ddy>();
    sum->kind = kDdyKind;
    sum->op = 3;
    sum->descriptor = d;
    sum->left = element(a, {i});
    sum->right = r4(1.0f);
    LoweringRequest r{};
    r.target = reinterpret_cast<Record*>(element(a, {i}));
    r.source = reinterpret_cast<Record*>(sum);
    lower_data_reference(r);
    std::vector<int> codes;
    for (il::Gen* g : emitted()) codes.push_back(g->opcode);
    ASSERT_GE(codes.size(), 5u);
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 4),
              (std::vector<int>{opc::kMult, opc::kLoad, opc::kAdd, opc::kMult}));
    il::Gen* store = emitted().back();
    EXPECT_EQ(store->opcode, opc::kStore);
    auto* element_operand = static_cast<il::Lgs*>(store->operand(1));
    EXPECT_EQ(element_operand->link, a);
    EXPECT_EQ(element_operand->first, emitted()[3]->operand(1));
}

struct SectionCase {
    const char* name;
    int lower;   // 0: none, -1: the variable I
    int upper;   // 0: none, -1: the variable J (N)
    int stride;  // 0: none, 100: the constant 0
    std::int32_t offset;
    std::int64_t extent;     // -1: not constant
    std::int64_t multiplier;
    std::vector<int> opcodes;  // a computed extent is held at 0 or more (MAX) and kept in a temporary (MOVE)
};

class SectionTest : public DesignatorTest, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(SectionTest, ExtentMultiplierAndStart) {
    const SectionCase& c = GetParam();
    il::Var* a = array("A", t::kR4, {}, {i4(4)}, {i4(10)});
    il::Var* i = var("I", t::kI4);
    il::Var* j = var("J", t::kI4);
    auto* triplet = zeroed<sema::Das>();
    triplet->kind = kDasKind;
    triplet->lower = c.lower == -1 ? static_cast<Record*>(i) : c.lower ? i4(c.lower) : nullptr;
    triplet->upper = c.upper == -1 ? static_cast<Record*>(j) : c.upper ? i4(c.upper) : nullptr;
    triplet->stride = c.stride == 100 ? i4(0) : c.stride ? i4(c.stride) : nullptr;
    Dsb* d = element(a, {reinterpret_cast<Record*>(triplet)});
    d->flags_b |= sema::kDsbSection | sema::kDsbTriplet;
    LoweringRequest r{};
    std::uint8_t is_array = 0;
    Record* result = lower_expression(reinterpret_cast<Record*>(d), &r, &is_array, nullptr, 1);
    EXPECT_EQ(is_array, 1) << c.name;
    ASSERT_TRUE(il::is_lgs_kind(result->kind)) << c.name;
    EXPECT_EQ(static_cast<il::Lgs*>(result)->displacement, c.offset) << c.name;
    EXPECT_EQ(r.rank, 1) << c.name;
    auto* shape = reinterpret_cast<front::Szd*>(r.shape);
    auto* strides = reinterpret_cast<front::Sfd*>(r.strides);
    ASSERT_NE(shape, nullptr) << c.name;
    ASSERT_NE(strides, nullptr) << c.name;
    if (c.extent >= 0) {
        EXPECT_EQ(constant(shape->extents[0]), c.extent) << c.name;
    }
    EXPECT_EQ(constant(strides->multipliers[0]), c.multiplier) << c.name;
    std::vector<int> codes;
    for (il::Gen* g : emitted()) codes.push_back(g->opcode);
    EXPECT_EQ(codes, c.opcodes) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Sections, SectionTest,
    ::testing::Values(SectionCase{"a(2:10:3)", 2, 10, 3, 4, 3, 12, {}},
                      SectionCase{"a(:)", 0, 0, 0, 0, 10, 4, {}},
                      SectionCase{"a(i:j)", -1, -1, 0, -4, -1, 4, {opc::kAdd, opc::kSub, 12, opc::kMax, opc::kMult, opc::kMove}},
                      SectionCase{"a(1:n:2)", 1, -1, 2, 0, -1, 8, {opc::kAdd, 12, opc::kMax, opc::kMove}},
                      SectionCase{"a(::0)", 0, 0, 100, 0, -1, 0, {12, opc::kMax, opc::kMove}},
                      SectionCase{"a(5:3:-1)", 5, 3, -1, 16, 3, -4, {}},
                      SectionCase{"a(5:2)", 5, 2, 0, 16, 0, 4, {}},
                      SectionCase{"a(2:5:-1)", 2, 5, -1, 4, 0, -4, {}}));

TEST_F(DesignatorTest, ColumnOfATwoDimensionalArray) {
    // b(:, j) of real b(0:4, 3): extent 5, stride 4, offset -20 and index J*20.
    il::Var* b = array("B", t::kR4, {i4(0), nullptr}, {i4(4), i4(20)}, {i4(4), i4(3)});
    il::Var* j = var("J", t::kI4);
    auto* all = zeroed<sema::Das>();
    all->kind = kDasKind;
    Dsb* d = element(b, {reinterpret_cast<Record*>(all), j});
    d->flags_b |= sema::kDsbSection | sema::kDsbTriplet;
    LoweringRequest r{};
    auto* l = static_cast<il::Lgs*>(lower_expression(reinterpret_cast<Record*>(d), &r, nullptr, nullptr, 1));
    EXPECT_EQ(l->displacement, -20);
    EXPECT_EQ(r.rank, 1);
    EXPECT_EQ(constant(reinterpret_cast<front::Szd*>(r.shape)->extents[0]), 5);
    EXPECT_EQ(constant(reinterpret_cast<front::Sfd*>(r.strides)->multipliers[0]), 4);
    ASSERT_EQ(emitted().size(), 1u);
    EXPECT_EQ(l->first, emitted()[0]->operand(1));
}

class ComponentTest : public DesignatorTest {
protected:
    il::Var* component(const char* name, int type, std::int32_t offset) {
        il::Var* v = var(name, type);
        v->offset = offset;
        return v;
    }
    // The chain of parts, the first naming the base entity.
    Dse* chain(std::vector<std::pair<il::Var*, std::vector<Record*>>> parts) {
        Dse* first = nullptr;
        Dse* last = nullptr;
        for (auto& [v, subscripts] : parts) {
            auto* d = zeroed<Dse>();
            d->kind = kDseKind;
            d->component = v;
            if (!subscripts.empty()) {
                auto* list = zeroed<Dsu>();
                list->kind = kDsuKind;
                list->count = static_cast<std::int16_t>(subscripts.size());
                for (std::size_t i = 0; i < subscripts.size(); ++i) list->slots[i] = subscripts[i];
                d->subscripts = list;
            }
            if (last) last->next = d;
            else first = d;
            last = d;
        }
        return first;
    }
    Record* lowered_chain(Dse* d) {
        return lower_expression(reinterpret_cast<Record*>(d), nullptr, nullptr, nullptr, 1);
    }
};

TEST_F(ComponentTest, ArrayComponentElementIsOneOperand) {
    // t%a(3) with a REAL component a(5) at offset 8.
    il::Var* t = var("T", t::kStruct);
    il::Var* a = array("A", t::kR4, {}, {i4(4)});
    a->offset = 8;
    Record* r = lowered_chain(chain({{t, {}}, {a, {i4(3)}}}));
    ASSERT_EQ(r->kind, il::kind::kAxd);
    auto* l = static_cast<il::Lgs*>(r);
    EXPECT_EQ(l->link, t);
    EXPECT_EQ(l->type, t::kR4);
    EXPECT_EQ(l->displacement, (3 - 1) * 4 + 8);
    EXPECT_EQ(l->first, nullptr);
    ASSERT_NE(l->third, nullptr);
    EXPECT_EQ(static_cast<Qualifier*>(l->third)->object, a);
    EXPECT_TRUE(emitted().empty());
}

TEST_F(ComponentTest, PointerComponentLoadsItsBaseAddress) {
    // t%q%x with a POINTER component q at offset 4 and x at offset 12 of q's type.
    il::Var* t = var("T", t::kStruct);
    il::Var* q = component("Q", t::kStruct, 4);
    q->flags2 |= 0x1000000;
    il::Var* x = component("X", t::kR4, 12);
    Record* r = lowered_chain(chain({{t, {}}, {q, {}}, {x, {}}}));
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0]->opcode, opc::kLoad);
    auto* field = static_cast<il::Lgs*>(ops[0]->operand(2));
    EXPECT_EQ(field->link, t);
    EXPECT_EQ(field->displacement, 4);
    EXPECT_EQ(field->type, lowering_state().address_type);
    ASSERT_EQ(r->kind, il::kind::kBxd);
    auto* l = static_cast<il::Lgs*>(r);
    EXPECT_EQ(l->second, ops[0]->operand(1));
    EXPECT_EQ(l->displacement, 12);
    EXPECT_EQ(l->type, t::kR4);
    EXPECT_EQ(static_cast<Qualifier*>(l->third)->object, x);
}

TEST_F(ComponentTest, ComplexComponentIsAPair) {
    il::Var* z = var("Z", t::kStruct);
    il::Var* c = component("C", t::kC8, 8);
    Record* r = lowered_chain(chain({{z, {}}, {c, {}}}));
    ASSERT_EQ(r->kind, fe3_kind::kComplexPair);
    auto* p = static_cast<ComplexPair*>(r);
    auto* re = static_cast<il::Lgs*>(p->real);
    auto* im = static_cast<il::Lgs*>(p->imaginary);
    EXPECT_EQ(re->type, t::kR4);
    EXPECT_EQ(re->displacement, 8);
    EXPECT_EQ(im->displacement, 12);
    EXPECT_NE(re->third, im->third);
}

}  // namespace
}  // namespace rzq::lower::testing
