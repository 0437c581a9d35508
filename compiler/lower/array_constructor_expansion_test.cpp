// Short array constructors assigned to a plain local array: one store per
// element into the array, no temporary; the other forms keep the general
// lowering through a temporary.
#include <string>
#include <vector>

#include "il/storage_refs.h"
#include "lower/source_lowering_fixture.h"

namespace rzq::lower::testing {
namespace {

class ConstructorExpansionTest : public SourceLoweringFixture {
protected:
    // The displacements of the scalar stores into A, in order.
    std::vector<std::int32_t> stores_into_a(const std::vector<il::Gen*>& ops) {
        std::vector<std::int32_t> out;
        il::Var* a = named("A");
        for (il::Gen* g : ops) {
            if (g->opcode != opc::kStore) continue;
            il::Record* to = g->operand(1);
            if (to && il::is_lgs_kind(to->kind) && to->link == a) out.push_back(static_cast<il::Lgs*>(to)->displacement);
        }
        return out;
    }
    static bool allocates(const std::vector<il::Gen*>& ops) {
        for (il::Gen* g : ops)
            if (g->opcode == opc::kCallpe) return true;
        return false;
    }
};

std::string item_list(int n, const char* item) {
    std::string s;
    for (int k = 0; k < n; ++k) s += std::string(k ? ", " : "") + item;
    return s;
}

TEST_F(ConstructorExpansionTest, FiftyItemsAreStoredOneByOneAndFiftyOneAreNot) {
    for (int n : {50, 51}) {
        SCOPED_TRACE(n);
        std::vector<il::Gen*> ops =
            lowered_body("integer a(" + std::to_string(n) + "), m", "m = 2\na = (/ " + item_list(n, "m") + " /)");
        std::vector<std::int32_t> stores = stores_into_a(ops);
        if (n == 50) {
            ASSERT_EQ(stores.size(), 50u);
            for (std::size_t k = 0; k < stores.size(); ++k) EXPECT_EQ(stores[k], static_cast<std::int32_t>(4 * k));
            EXPECT_FALSE(allocates(ops));
        } else {
            EXPECT_TRUE(stores.empty());
            EXPECT_TRUE(allocates(ops));
        }
    }
}

// A constructor of constants is stored element by element too.
TEST_F(ConstructorExpansionTest, ConstantItemsAreThreeStores) {
    std::vector<il::Gen*> ops = lowered_body("integer a(3)", "a = (/ 1, 2, 3 /)");
    EXPECT_EQ(stores_into_a(ops), (std::vector<std::int32_t>{0, 4, 8}));
    EXPECT_FALSE(allocates(ops));
    for (il::Gen* g : ops) EXPECT_NE(g->opcode, opc::kCmove);
}

// Items and targets the expansion leaves to the temporary (the one store
// into A of the first row is its own first statement's): an item that
// reads the target, an expression item, an item of another type, an
// item equivalenced with the target; a REAL(8) target with items of its
// type is expanded.
TEST_F(ConstructorExpansionTest, OnlyPlainTargetsAndItemsAreExpanded) {
    struct Row {
        const char* declarations;
        const char* statement;
        std::size_t stores;
    };
    const Row rows[] = {
        {"integer a(2)", "a(1) = 1\na = (/ a(2), a(1) /)", 1},
        {"integer a(2), m", "m = 1\na = (/ m + 1, m /)", 0},
        {"real a(2)\ninteger m", "m = 1\na = (/ real(m), 1.0 /)", 0},
        {"integer a(2), m\nequivalence (a(1), m)", "m = 1\na = (/ 5, m /)", 0},
        {"real(8) a(3), x", "x = 1\na = (/ x, 1.0d0, x /)", 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.statement);
        std::vector<il::Gen*> ops = lowered_body(row.declarations, row.statement);
        EXPECT_EQ(stores_into_a(ops).size(), row.stores);
    }
}

}  // namespace
}  // namespace rzq::lower::testing
