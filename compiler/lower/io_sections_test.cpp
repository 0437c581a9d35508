// I/O items lowered from real sources: array sections and arrays of
// run-time shape walked by their dimension words, CHARACTER items of
// run-time length and derived-type items with their component descriptors.
#include <string>
#include <vector>

#include "front/const/fatal_test_util.h"
#include "front/const/temporaries.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe3.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower::testing {
namespace {

class IoSectionItemTest : public SourceLoweringFixture {
protected:
    struct Entry {
        int kind;            // 1 address, 2 value, 3 immediate
        std::int64_t value;  // an immediate's
        il::Record* operand;
    };
    using List = std::vector<Entry>;

    // The chain of the unit's first I/O call, after the unit's finishing.
    std::vector<List> first_chain(const std::string& source) {
        ops_ = lowered_source(source);
        for (il::Gen* g : ops_)
            if (g->opcode == opc::kCallpe && g->operand(3) && g->operand(3)->kind == il::kind::kEsd &&
                (static_cast<il::Esd*>(g->operand(3))->flags & 0x08))
                return chain(g);
        ADD_FAILURE() << "no I/O call";
        return {};
    }
    std::vector<il::Gen*> ops_;
    // Whether r is v or a temporary v is moved into.
    bool holds(const il::Record* r, const il::Record* v) const {
        if (r == v) return true;
        for (il::Gen* g : ops_)
            if (g->opcode == opc::kMove && g->operand(1) == r && g->operand(2) == v) return true;
        return false;
    }
    // Whether r is a temporary a computed value is moved into.
    bool holds_computed(const il::Record* r) const {
        for (il::Gen* g : ops_)
            if (g->opcode == opc::kMove && g->operand(1) == r && g->operand(2) && g->operand(2)->kind == il::kind::kStd)
                return true;
        return false;
    }
    // The lists of a main program's first I/O statement.
    std::vector<List> main_chain(const std::string& declarations, const std::string& statement) {
        return first_chain("program p\n" + declarations + "\n" + statement + "\nend\n");
    }
    static std::vector<List> chain(il::Gen* call) {
        std::vector<List> out;
        for (auto* e = static_cast<il::Esd*>(call->operand(3)); e;
             e = (e->flags & 0x08) ? static_cast<il::Esd*>(e->link) : nullptr) {
            List l;
            for (int i = 0; i < e->argument_count; ++i) {
                const il::EsdEntry& x = e->entries()[i];
                const auto v = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(x.operand));
                l.push_back({x.kind, x.kind == 3 ? v : 0, x.kind == 3 ? nullptr : x.operand});
            }
            out.push_back(l);
        }
        return out;
    }
    // The chain's lists and the separate blocks their entries address.
    static std::vector<List> with_blocks(std::vector<List> lists) {
        for (std::size_t i = 0; i < lists.size(); ++i)
            for (std::size_t k = 0; k < lists[i].size(); ++k) {
                il::Record* r = lists[i][k].operand;
                if (!r || r->kind != il::kind::kEsd) continue;
                auto* e = static_cast<il::Esd*>(r);
                if (e->flags & 0x08) continue;
                List l;
                for (int n = 0; n < e->argument_count; ++n) {
                    const il::EsdEntry& x = e->entries()[n];
                    const auto v = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(x.operand));
                    l.push_back({x.kind, x.kind == 3 ? v : 0, x.kind == 3 ? nullptr : x.operand});
                }
                lists.push_back(l);
            }
        return lists;
    }
    // The immediates of a list (-1 for an address, -2 for a value).
    static std::vector<std::int64_t> shape(const List& l) {
        std::vector<std::int64_t> out;
        for (const Entry& e : l) out.push_back(e.kind == 3 ? e.value : e.kind == 1 ? -1 : -2);
        return out;
    }
    static std::int64_t displacement(const il::Record* r) {
        return r && il::is_lgs_kind(r->kind) ? static_cast<const il::Lgs*>(r)->displacement : -999;
    }
    static constexpr std::int64_t kAddress = -1, kValue = -2;
    // Packed leading bytes: flag byte, type or 0, then a halfword or two bytes.
    static constexpr std::int64_t head(int b0, int b1, int rest) { return b0 | (b1 << 8) | (rest << 16); }
    static constexpr std::int64_t array_head(int flags, int levels, int groups) {
        return flags | (levels << 16) | (groups << 24);
    }
};

// Sections of constant bounds: the extents as counts, advance words from
// the byte strides; the address is that of the section's first element.
TEST_F(IoSectionItemTest, ConstantSectionsFoldTheirWords) {
    struct Case {
        const char* statement;
        std::vector<std::int64_t> item;
        std::int64_t first;  // displacement of the first element
    };
    const Case cases[] = {
        // v(2:8:2): 4 elements 8 bytes apart.
        {"print *, v(2:8:2)", {array_head(0x71, 1, 1), 4, 0, 3, 4, 4, kAddress, 8}, 4},
        // r(6:1:-2): REAL(4) going back.
        {"print *, r(6:1:-2)", {array_head(0x71, 1, 1), 3, 0, 9, 4, 4, kAddress, -8}, 20},
        // b(1:3:2, 2:4): counts 2 and 3; words 8 and 8 + (12 - 8 * 2).
        {"print *, b(1:3:2, 2:4)", {array_head(0x71, 2, 1), 2, 3, 0, 3, 4, 4, kAddress, 8, 4}, 12},
        // b(2, :): one dimension of stride 12 from b(2, 1).
        {"print *, b(2, :)", {array_head(0x71, 1, 1), 4, 0, 3, 4, 4, kAddress, 12}, 4},
        // An empty section keeps its count; the run time transfers nothing.
        {"print *, v(5:4)", {array_head(0x71, 1, 1), 0, 0, 3, 4, 4, kAddress, 4}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<List> lists = main_chain("integer v(10), b(3, 4)\nreal r(6)", c.statement);
        ASSERT_EQ(lists.size(), 2u);
        EXPECT_EQ(shape(lists[1]), c.item);
        const Entry& address = lists[1][lists[1].size() - 1 - (c.item[0] >> 16 & 0xff)];
        EXPECT_EQ(displacement(address.operand), c.first);
    }
}

TEST_F(IoSectionItemTest, RunTimeBoundsGiveValueWords) {
    // v(i:j): the count is computed before the call; the stride stays 4.
    std::vector<List> lists = main_chain("integer v(10), i, j", "print *, v(i:j), v(j:i:-1)");
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(shape(lists[1]), (std::vector<std::int64_t>{array_head(0x11, 1, 1), kValue, 0, 3, 4, 4, kAddress, 4}));
    EXPECT_EQ(shape(lists[2]), (std::vector<std::int64_t>{array_head(0x71, 1, 1), kValue, 0, 3, 4, 4, kAddress, -4}));
    // Input: the addresses are written by the run time.
    lists = main_chain("integer v(10), i, j", "read (5, *) v(i:j)");
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[1][1].kind, 2);
}

TEST_F(IoSectionItemTest, ArraysOfRunTimeShapeAreWalkedByTheirDimensions) {
    std::vector<List> lists;
    // An assumed-shape dummy: extents and strides from the caller's
    // descriptor; an adjustable one: from its bounds.
    for (const char* declaration : {"integer a(:, :)", "integer m, n, a(m, n)"}) {
        SCOPED_TRACE(declaration);
        lists = first_chain(std::string("subroutine s(a, m, n)\n") + declaration + "\nprint *, a\nend\n");
        ASSERT_EQ(lists.size(), 2u);
        const std::vector<std::int64_t> item = shape(lists[1]);
        ASSERT_EQ(item.size(), 10u);
        EXPECT_EQ(item[0], array_head(0x71, 2, 1));
        EXPECT_EQ(item[1], kValue);
        EXPECT_EQ(item[2], kValue);
        EXPECT_EQ(item[7], kAddress);
        EXPECT_EQ(item[9], kValue);   // word 2 depends on the extent
    }
    // A dummy of constant shape: reached through its address, not the
    // address of the dummy's own slot.
    lists = first_chain("subroutine s(a)\ninteger a(3)\nprint *, a\nend\n");
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(shape(lists[1]), (std::vector<std::int64_t>{array_head(0x71, 1, 1), 3, 0, 3, 4, 4, kAddress, 4}));
    EXPECT_NE(lists[1][6].operand, named("A"));
    EXPECT_TRUE(il::is_lgs_kind(lists[1][6].operand->kind));
    // A section of an assumed-shape dummy.
    lists = first_chain("subroutine s(a)\ninteger a(:)\nprint *, a(2::3)\nend\n");
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(shape(lists[1]).size(), 8u);
    EXPECT_EQ(lists[1][1].kind, 2);
}

TEST_F(IoSectionItemTest, CharacterLengthsKnownAtRunTime) {
    // A substring of run-time bounds and an assumed-length dummy give the
    // length as a value; a constant substring as an immediate.
    std::vector<List> lists = main_chain("character(6) s\ninteger i, j", "print *, s(i:j), s(2:4)");
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(shape(lists[1]), (std::vector<std::int64_t>{head(0x01, 17, 0), kValue, kAddress}));
    EXPECT_EQ(shape(lists[2]), (std::vector<std::int64_t>{head(0x61, 17, 0), 3, kAddress}));
    EXPECT_EQ(displacement(lists[2][2].operand), 1);
    lists = first_chain("subroutine s(c)\ncharacter(*) c\nprint *, c\nend\n");
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(shape(lists[1]), (std::vector<std::int64_t>{head(0x61, 17, 0), kValue, kAddress}));
    // An empty substring of constant bounds transfers no characters.
    lists = main_chain("character(6) s", "print *, s(3:2)");
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(shape(lists[1]), (std::vector<std::int64_t>{head(0x61, 17, 0), 0, kAddress}));
}

TEST_F(IoSectionItemTest, CharacterSections) {
    // Elements of 4 characters; a substring of a section keeps the stride
    // of the elements and the length of the substring.
    std::vector<List> lists = main_chain("character(4) t(5)", "print *, t(2:5:3), t(:)(2:3)");
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(shape(lists[1]), (std::vector<std::int64_t>{array_head(0x11, 1, 1), 2, 0, 17, 4, 4, kAddress, 12}));
    EXPECT_EQ(shape(lists[2]), (std::vector<std::int64_t>{array_head(0x71, 1, 1), 5, 0, 17, 4, 2, kAddress, 4}));
    EXPECT_EQ(displacement(lists[2][6].operand), 1);
    // The elements of an assumed-length array: a length value.
    lists = first_chain("subroutine s(c, n)\ninteger n\ncharacter(*) c(n)\nprint *, c(n:1:-1)\nend\n");
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[1][5].kind, 2);
}

// Vector subscripts: one subscripted group whose levels are addressed
// through subscript blocks; the base is the reference at subscript 0.
TEST_F(IoSectionItemTest, VectorSubscriptsGoThroughSubscriptBlocks) {
    std::vector<List> lists = with_blocks(
        main_chain("integer v(6), iv(3), b(3, 4)\ninteger(2) jv(2)", "print *, v(iv), b(1:3:2, jv)"));
    ASSERT_EQ(lists.size(), 3u + 3u);
    // v(iv): three elements, the group's kind 1, the block's address.
    EXPECT_EQ(shape(lists[1]), (std::vector<std::int64_t>{array_head(0x11, 1, 1), 3, 1, 3, 4, 4, kAddress, kAddress}));
    EXPECT_EQ(displacement(lists[1][6].operand), -4);
    // b(1:3:2, jv): two levels, the triplet's block, then the vector's.
    EXPECT_EQ(shape(lists[2]),
              (std::vector<std::int64_t>{array_head(0x71, 2, 1), 2, 2, 1, 3, 4, 4, kAddress, kAddress, kAddress}));
    EXPECT_EQ(displacement(lists[2][7].operand), -12);
    // The blocks: {1, 0, 0, subscript 0, stride 8}; {2, INTEGER(2), 0,
    // multiplier 12, count 2, 0, the index array, its stride 2}.
    ASSERT_EQ(lists[2][8].operand->kind, il::kind::kEsd);
    auto value = [](const Entry& e) {
        return e.kind == 2 && e.operand->kind == il::kind::kCnt ? front::integer_value(static_cast<const il::Cnt*>(e.operand))
                                                                 : -999;
    };
    const List* single = nullptr;
    const List* vector = nullptr;
    for (std::size_t k = 3; k < lists.size(); ++k) {
        if (lists[k][0].value == head(1, 0, 0)) single = &lists[k];
        if (lists[k][0].value == head(2, il::type::kI2, 0)) vector = &lists[k];
    }
    ASSERT_NE(single, nullptr);
    ASSERT_NE(vector, nullptr);
    ASSERT_EQ(single->size(), 3u);
    EXPECT_EQ(value((*single)[1]), 0);
    EXPECT_EQ(value((*single)[2]), 8);
    ASSERT_EQ(vector->size(), 6u);
    EXPECT_EQ(value((*vector)[1]), 12);
    EXPECT_EQ(value((*vector)[2]), 2);
    EXPECT_EQ((*vector)[4].kind, 1);
    const il::Record* index = (*vector)[4].operand;
    EXPECT_TRUE(index == named("JV") ||
                (il::is_lgs_kind(index->kind) && static_cast<const il::Lgs*>(index)->link == named("JV")));
    EXPECT_EQ(value((*vector)[5]), 2);
}

// The DO variable of a nest is set before the call: an earlier item's
// address does not read it at the call.
TEST_F(IoSectionItemTest, ItemsBeforeANestKeepTheirIndex) {
    for (const char* statement : {"print *, s(i:i+1), (v(i), i = 1, 3)", "print *, c(i:i+1), (v(i), i = 1, 3)",
                                  "read (5, *) v(i), (v(i), i = 1, 3)"}) {
        SCOPED_TRACE(statement);
        std::vector<List> lists = main_chain("character(5) s\ninteger(1) c(5)\nreal v(4)\ninteger i", statement);
        ASSERT_GE(lists.size(), 2u);
        const il::Record* address = nullptr;
        for (const Entry& e : lists[1])
            if (e.kind == 1) address = e.operand;
        ASSERT_NE(address, nullptr);
        ASSERT_TRUE(il::is_lgs_kind(address->kind));
        const il::Record* index = static_cast<const il::Lgs*>(address)->first;
        ASSERT_NE(index, nullptr);
        EXPECT_NE(index, named("I"));
        // A copy of I taken before the nest, or of a value computed from it.
        if (index->kind == il::kind::kVar) {
            EXPECT_TRUE(holds(index, named("I")) || holds_computed(index));
        }
    }
}

// An assumed-length internal file and FORMAT: their lengths are the
// dummies' length temporaries.
TEST_F(IoSectionItemTest, SpecifiersOfRunTimeLength) {
    std::vector<List> lists = with_blocks(first_chain("subroutine s(c, f)\ncharacter(*) c, f\nwrite (c, f) 1\nend\n"));
    ASSERT_FALSE(lists.empty());
    for (const char* name : {"C", "F"}) {
        SCOPED_TRACE(name);
        il::Var* length = assumed_length_of(named(name));
        ASSERT_NE(length, nullptr);
        bool found = false;
        for (const List& l : lists)
            for (const Entry& e : l) found = found || (e.kind == 2 && holds(e.operand, length));
        EXPECT_TRUE(found);
    }
    // A section as internal file: a separate array item (flag byte 0x11)
    // whose records are its elements.
    lists = with_blocks(main_chain("character(5) t(4)\ninteger i", "write (t(i:4), '(I5)') 1"));
    bool separate = false;
    for (const List& l : lists)
        if (!l.empty() && l[0].kind == 3 && l[0].value == array_head(0x11, 1, 1)) {
            separate = true;
            EXPECT_EQ(shape(l), (std::vector<std::int64_t>{array_head(0x11, 1, 1), kValue, 0, 17, 4, 5, kAddress, 5}));
        }
    EXPECT_TRUE(separate);
}

constexpr const char* kTypes =
    "type pt\ninteger x\nreal y\ncharacter(4) n\nend type\n"
    "type box\ntype(pt) a\ninteger k(3)\nlogical f\nend type\n";

TEST_F(IoSectionItemTest, DerivedScalarsCarryTheirComponents) {
    std::vector<List> lists = main_chain(std::string(kTypes) + "type(pt) u\ntype(box) b", "print *, u, b");
    // Control block; u and its three components; b, its a with a's three,
    // its k and its f.
    ASSERT_EQ(lists.size(), 1u + 4u + 7u);
    EXPECT_EQ(shape(lists[1]), (std::vector<std::int64_t>{head(0x01, 18, 0), 12, kAddress, 0, 3}));
    EXPECT_EQ(shape(lists[2]), (std::vector<std::int64_t>{head(0, 3, 0), 4, 0}));
    EXPECT_EQ(shape(lists[3]), (std::vector<std::int64_t>{head(0, 9, 0), 4, 4}));
    EXPECT_EQ(shape(lists[4]), (std::vector<std::int64_t>{head(0, 17, 0), 4, 8}));
    EXPECT_EQ(shape(lists[5]), (std::vector<std::int64_t>{head(0x61, 18, 0), 28, kAddress, 0, 3}));
    // The nested structure: its size, offset, no descriptor, its count.
    EXPECT_EQ(shape(lists[6]), (std::vector<std::int64_t>{head(0, 18, 0), 12, 0, 0, 3}));
    EXPECT_EQ(shape(lists[9]).back(), 8);
    // The array component: counted, its element count in the descriptor word.
    EXPECT_EQ(shape(lists[10]), (std::vector<std::int64_t>{head(0, 3, 4), 4, 12, kValue}));
    EXPECT_EQ(lists[10][3].operand->kind, il::kind::kCnt);
    EXPECT_EQ(front::integer_value(static_cast<const il::Cnt*>(lists[10][3].operand)), 3);
    EXPECT_EQ(shape(lists[11]), (std::vector<std::int64_t>{head(0, il::type::kL4, 0), 4, 24}));
}

TEST_F(IoSectionItemTest, DerivedArraysAreFollowedByTheirComponentCount) {
    std::vector<List> lists = main_chain(std::string(kTypes) + "type(pt) q(3)", "print *, q(3:1:-2)");
    ASSERT_EQ(lists.size(), 1u + 2u + 3u);
    EXPECT_EQ(shape(lists[1]), (std::vector<std::int64_t>{array_head(0x71, 1, 1), 2, 0, 18, 4, 12, kAddress, -24}));
    // The component-count list: no flags, no address, then the components.
    EXPECT_EQ(shape(lists[2]), (std::vector<std::int64_t>{head(0, 18, 0), 12, 0, 0, 3}));
    EXPECT_EQ(shape(lists[5]), (std::vector<std::int64_t>{head(0, 17, 0), 4, 8}));
}

// A vector subscript of a component, of an array of structures and of a
// POINTER array: the same subscripted group, its base the reference with
// the vector at 0, the vector's multiplier that of its part.
TEST_F(IoSectionItemTest, VectorSubscriptsOfComponentsStructuresAndPointers) {
    auto value = [](const Entry& e) {
        return e.kind == 2 && e.operand->kind == il::kind::kCnt ? front::integer_value(static_cast<const il::Cnt*>(e.operand))
                                                                 : -999;
    };
    // The block of a vector subscript: {2, INTEGER(4), 0, multiplier, count, ...}.
    auto vector_block = [](const std::vector<List>& lists, std::size_t from) -> const List* {
        for (std::size_t k = from; k < lists.size(); ++k)
            if (!lists[k].empty() && lists[k][0].value == head(2, il::type::kI4, 0)) return &lists[k];
        return nullptr;
    };
    const std::string types = std::string(kTypes) + "type gt\ninteger n\nreal u(4, 2)\nend type\n";
    struct Case {
        const char* statement;
        std::int64_t base;        // the displacement of the base address
        std::int64_t multiplier;  // the vector's
    };
    for (const Case& c : {Case{"print *, g%u(iv, 2)", 16, 4}, Case{"read (5, *) g%u(iv, 2)", 16, 4},
                          Case{"print *, t(2)%u(1, iv)", 36 + 4 - 16, 16}, Case{"print *, t(iv)%n", -36, 36},
                          Case{"write (1) h%g%u(iv, 1)", 4 + 4 - 4, 4}}) {
        SCOPED_TRACE(c.statement);
        std::vector<List> lists = with_blocks(main_chain(
            types + "type ht\ninteger k\ntype(gt) g\nend type\ntype(gt) g, t(3)\ntype(ht) h\ninteger iv(2)", c.statement));
        ASSERT_EQ(lists.size(), 2u + 1u);
        EXPECT_EQ(shape(lists[1]), (std::vector<std::int64_t>{shape(lists[1])[0], 2, 1, shape(lists[1])[3], 4, 4, kAddress,
                                                              kAddress}));
        EXPECT_EQ(displacement(lists[1][6].operand), c.base);
        const List* vector = vector_block(lists, 2);
        ASSERT_NE(vector, nullptr);
        EXPECT_EQ(value((*vector)[1]), c.multiplier);
        EXPECT_EQ(value((*vector)[2]), 2);
    }
    // Structures: the component-count list and the components follow the
    // item, the subscript block after them.
    std::vector<List> lists =
        with_blocks(main_chain(std::string(kTypes) + "type(pt) q(3)\ninteger iv(2)", "print *, q(iv)"));
    ASSERT_EQ(lists.size(), 1u + 1u + 4u + 1u);
    EXPECT_EQ(shape(lists[1]), (std::vector<std::int64_t>{array_head(0x71, 1, 1), 2, 1, 18, 4, 12, kAddress, kAddress}));
    EXPECT_EQ(displacement(lists[1][6].operand), -12);
    EXPECT_EQ(shape(lists[2]), (std::vector<std::int64_t>{head(0, 18, 0), 12, 0, 0, 3}));
    const List* vector = vector_block(lists, 6);
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(value((*vector)[1]), 12);
    // A POINTER array: the multiplier is read from its descriptor.
    lists = with_blocks(main_chain("real, pointer :: pa(:)\ninteger iv(2)", "print *, pa(iv)"));
    vector = vector_block(lists, 2);
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ((*vector)[1].kind, 2);
    EXPECT_NE((*vector)[1].operand->kind, il::kind::kCnt);
    // CHARACTER elements: a substring's length, from its start; an assumed
    // length's value.
    lists = with_blocks(main_chain("character(5) cs(3)\ninteger iv(2)", "print *, cs(iv)(2:3)"));
    EXPECT_EQ(shape(lists[1]), (std::vector<std::int64_t>{array_head(0x71, 1, 1), 2, 1, 17, 4, 2, kAddress, kAddress}));
    EXPECT_EQ(displacement(lists[1][6].operand), -5 + 1);
    lists = with_blocks(first_chain("subroutine s(c, iv)\ncharacter(*) c(:)\ninteger iv(2)\nprint *, c(iv)\nend\n"));
    ASSERT_GE(lists.size(), 2u);
    ASSERT_EQ(lists[1].size(), 8u);
    EXPECT_EQ(lists[1][5].kind, 2);
    EXPECT_TRUE(holds(lists[1][5].operand, assumed_length_of(named("C"))));
    // The bases and indices computed for an assumed-shape dummy's items are
    // kept in temporaries: no address the call reads is a value of the
    // statement's code.
    lists = with_blocks(
        first_chain("subroutine s(a, iv)\nreal a(:)\ninteger iv(:)\nprint *, a(iv), a(iv(1):iv(2)), a(iv(2))\nend\n"));
    ASSERT_EQ(lists.size(), 4u + 1u);
    for (std::size_t k = 1; k < lists.size(); ++k)
        for (const Entry& e : lists[k])
            if (e.kind == 1 && il::is_lgs_kind(e.operand->kind)) {
                const auto* l = static_cast<const il::Lgs*>(e.operand);
                EXPECT_FALSE(l->first && l->first->kind == il::kind::kStd) << k;
                EXPECT_FALSE(l->second && l->second->kind == il::kind::kStd) << k;
            }
}

TEST_F(IoSectionItemTest, UnformattedTransfersPassStructuresAsStorage) {
    std::vector<List> lists = main_chain(std::string(kTypes) + "type(pt) u", "write (1) u");
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(shape(lists[1]), (std::vector<std::int64_t>{head(0x61, 18, 0), 12, kAddress}));
    // An array of structures: CHARACTER elements of the structure's 12
    // bytes, with no component lists, for a section and a whole array.
    for (const char* statement : {"write (1) q(3:1:-2)", "read (1) q"}) {
        SCOPED_TRACE(statement);
        lists = main_chain(std::string(kTypes) + "type(pt) q(3)", statement);
        ASSERT_EQ(lists.size(), 2u);
        const std::vector<std::int64_t> item = shape(lists[1]);
        ASSERT_EQ(item.size(), 8u);
        EXPECT_EQ(item[3], 17);
        EXPECT_EQ(item[5], 12);
        EXPECT_EQ(item[7], statement[0] == 'w' ? -24 : 12);
    }
}

}  // namespace
}  // namespace rzq::lower::testing
