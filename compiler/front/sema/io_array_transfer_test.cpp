// Implied-DO nests of I/O lists handed to the run time as one array item
// (a DDO of form 1), and the nests that run as loops instead.
#include "front/sema/loop_records.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

class IoArrayTransferTest : public testing::Fe2Fixture {
protected:
    void print(const std::string& list, const std::string& declarations = "") {
        compile("program p\ninteger n, m, k\nreal v(10), b(3,4)\ncomplex z(3)\n" + declarations + "print *, " + list + "\nend\n");
    }
    // The statement's DDO records of form 1, in order.
    std::vector<const Ddo*> nests() const {
        std::vector<const Ddo*> out;
        for (scan::StatementItem* i : items()) {
            if (i->code != 174 && i->code != 166) continue;
            const auto* st = static_cast<const IoStatement*>(i);
            const il::Record* r = st->control ? st->control->first_item : st->first_item;
            while (r) {
                if (r->kind == kDdoKind) {
                    const auto* d = reinterpret_cast<const Ddo*>(r);
                    if (d->form == kDdoNest) out.push_back(d);
                    r = d->next;
                } else {
                    r = reinterpret_cast<const Dio*>(r)->next;
                }
            }
        }
        return out;
    }
    int loops() const {
        int n = 0;
        for (scan::StatementItem* i : items()) n += i->code == scan::code::kDo;
        return n;
    }
    static std::int64_t value(const void* x) {
        if (scan::record_kind(x) != il::kind::kCnt) return -999;
        return static_cast<std::int32_t>(static_cast<const il::Cnt*>(x)->word(0));
    }
    // The coefficients of subscript d of item k, as (DO variable name, coefficient).
    static std::vector<std::pair<std::string, std::int64_t>> terms(const Ddo* d, int k, int s) {
        std::vector<std::pair<std::string, std::int64_t>> out;
        for (const auto* t = static_cast<const Dss*>(d->terms[k]->slots[s]); t; t = t->next)
            out.emplace_back(std::string(t->variable->name.spelling->text(), t->variable->name.spelling->length), value(t->expression));
        return out;
    }
};

using Terms = std::vector<std::pair<std::string, std::int64_t>>;

TEST_F(IoArrayTransferTest, OneLevelOneItem) {
    print("(v(i), i = 1, n)");
    EXPECT_TRUE(numbers().empty());
    EXPECT_EQ(loops(), 0);
    auto d = nests();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]->rank, 1);
    EXPECT_EQ(d[0]->count, 1);
    EXPECT_TRUE(d[0]->flags & kItemLast);
    EXPECT_EQ(d[0]->levels[0].trip_count, nullptr);
    EXPECT_EQ(value(d[0]->levels[0].start), 1);
    EXPECT_EQ(value(d[0]->levels[0].step), 1);
    EXPECT_EQ(scan::record_kind(d[0]->items[0]), kDsbKind);
    EXPECT_EQ(terms(d[0], 0, 0), (Terms{{"I", 1}}));
}

TEST_F(IoArrayTransferTest, TermsAndLevels) {
    print("((b(2*i+1, j), b(i, 2*j-j), j = 1, 4, 3), i = 1, 3), x");
    EXPECT_TRUE(numbers().empty());
    EXPECT_EQ(loops(), 0);
    auto d = nests();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]->rank, 2);
    EXPECT_EQ(d[0]->count, 2);
    EXPECT_FALSE(d[0]->flags & kItemLast);
    // Innermost first: j with trip count 2, then i with 3.
    EXPECT_EQ(std::string(d[0]->levels[0].variable->name.spelling->text(), 1), "J");
    EXPECT_EQ(value(d[0]->levels[0].trip_count), 2);
    EXPECT_EQ(value(d[0]->levels[0].step), 3);
    EXPECT_EQ(value(d[0]->levels[1].trip_count), 3);
    EXPECT_EQ(terms(d[0], 0, 0), (Terms{{"I", 2}}));
    EXPECT_EQ(terms(d[0], 0, 1), (Terms{{"J", 1}}));
    EXPECT_EQ(terms(d[0], 1, 0), (Terms{{"I", 1}}));
    EXPECT_EQ(terms(d[0], 1, 1), (Terms{{"J", 1}}));
}

TEST_F(IoArrayTransferTest, LoopsInstead) {
    const char* lists[] = {
        "(v(i) * 2, i = 1, n)",             // not an array element alone
        "((b(i*j, 1), i = 1, 3), j = 1, 2)",  // a product of DO variables
        "(v(i/2), i = 1, 3)",               // a division of the DO variable
        "(v(k*i), i = 1, 3)",               // a variable coefficient
        "(v(i), i = 1, 3.5)",               // a REAL parameter
        "(z(i), i = 1, 3)",                 // COMPLEX elements
        "(v(i), v(i), v(i), v(i), v(i), v(i), v(i), v(i), v(i), i = 1, 3)",  // nine items
    };
    for (const char* list : lists) {
        print(list);
        EXPECT_TRUE(nests().empty()) << list;
        EXPECT_GE(loops(), 1) << list;
    }
    print("(v(i), v(i), v(i), v(i), v(i), v(i), v(i), v(i), i = 1, 3)");
    EXPECT_EQ(nests().size(), 1u);
    // The outer level runs as a loop; the inner one alone is a nest.
    for (const char* list : {"((b(i,j), j = 1, i), i = 1, 3)", "((b(i,j), j = 1, 3), x, i = 1, 3)"}) {
        print(list);
        EXPECT_EQ(loops(), 1) << list;
        ASSERT_EQ(nests().size(), 1u) << list;
        EXPECT_EQ(nests()[0]->rank, 1) << list;
    }
}

TEST_F(IoArrayTransferTest, RunTimeChecksAndDummiesTakeLoops) {
    block_.subscript_check = 1;
    print("(v(i), i = 1, n)");
    EXPECT_TRUE(nests().empty());
    EXPECT_EQ(loops(), 1);
    block_.subscript_check = 0;
    compile("subroutine s(a, n)\nreal a(10)\nprint *, (a(i), i = 1, n)\nend\n");
    EXPECT_TRUE(nests().empty());
    EXPECT_EQ(loops(), 1);
    compile("subroutine s(n)\nreal a(10)\nprint *, (a(i), i = 1, n)\nend\n");
    EXPECT_TRUE(nests().empty());
}

TEST_F(IoArrayTransferTest, ReadsSplitAroundTheirBounds) {
    compile("program p\ninteger k(6)\nread (5,*) n, (k(i), i = 1, n), i\nend\n");
    EXPECT_TRUE(numbers().empty());
    // n, then the nest (its bound was read before), then i (the nest sets i after its call).
    int transfers = 0;
    for (scan::StatementItem* i : items()) transfers += i->code == 166;
    EXPECT_EQ(transfers, 3);
    ASSERT_EQ(nests().size(), 1u);
}

TEST_F(IoArrayTransferTest, OutputAfterTheNestUsingItsVariable) {
    print("(v(i), i = 1, 3), i");
    int transfers = 0;
    for (scan::StatementItem* i : items()) transfers += i->code == 174;
    EXPECT_EQ(transfers, 2);
}

TEST_F(IoArrayTransferTest, ZeroTripsReportAsForLoops) {
    print("(v(i), i = 3, 1)");
    EXPECT_EQ(numbers(), std::vector<int>{2408});
    auto d = nests();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(value(d[0]->levels[0].trip_count), 0);
}

}  // namespace
}  // namespace rzq::sema
