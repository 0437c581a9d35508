#include "opt/pred_walks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Oud;

class PredWalksTest : public testing::OptTest {};

// d -> h -> a -> b -> h: a loop whose latch lies deep in its body.
TEST_F(PredWalksTest, ALoopHeadersBlocksAreEveryBodyBlockThatReachesTheLatch) {
    Oud* d = block();
    Oud* h = block();
    Oud* a = block();
    Oud* b = block();
    Oud* after = block();
    MP_add_edge(d, h);
    MP_add_edge(h, a);
    MP_add_edge(a, b);
    MP_add_edge(b, h);
    MP_add_edge(b, after);
    h->idom = d;
    after->idom = b;
    std::vector<Oud*> preds = MP_collect_preds(h);
    std::sort(preds.begin(), preds.end());
    std::vector<Oud*> expected = {h, a, b};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(preds, expected);
    // One predecessor: only the dominator's exit is marked.
    for (Oud* x : {d, h, a, b, after}) ensure_bvd(x->box, 4);
    MP_mark_busy_in_preds(after, 5);
    EXPECT_TRUE(bv_test(static_cast<Bvd*>(b->box), 5));
    EXPECT_FALSE(bv_test(static_cast<Bvd*>(a->box), 5));
    MP_mark_busy_in_preds(h, 7);
    for (Oud* x : {d, h, a, b}) EXPECT_TRUE(bv_test(static_cast<Bvd*>(x->box), 7));
    EXPECT_FALSE(bv_test(static_cast<Bvd*>(after->box), 7));
    // No dominator: nothing.
    MP_mark_busy_in_preds(d, 9);
    EXPECT_FALSE(bv_test(static_cast<Bvd*>(d->box), 9));
}

// d -> c1 -> ... -> c5 -> j and d -> j: a join with a long side path.
TEST_F(PredWalksTest, ALimitStopsTheWalkOneBlockPastIt) {
    Oud* d = block();
    std::vector<Oud*> chain;
    for (int i = 0; i < 5; ++i) chain.push_back(block());
    Oud* j = block();
    MP_add_edge(d, chain[0]);
    for (int i = 0; i + 1 < 5; ++i) MP_add_edge(chain[i], chain[i + 1]);
    MP_add_edge(chain[4], j);
    MP_add_edge(d, j);
    j->idom = d;
    EXPECT_EQ(MP_collect_preds(j).size(), 5u);
    EXPECT_EQ(MP_collect_preds(j, 5).size(), 5u);
    EXPECT_EQ(MP_collect_preds(j, 3).size(), 4u);
}

// d -> a1, b1; a_i and b_i -> a_i+1 and b_i+1; a_n, b_n -> j: every block
// is met from two successors, and the walk outgrows its first table.
TEST_F(PredWalksTest, ALadderOfJoinsListsEachBlockOnce) {
    constexpr int kRungs = 100;
    Oud* d = block();
    std::vector<Oud*> rungs;
    for (int i = 0; i < 2 * kRungs; ++i) rungs.push_back(block());
    Oud* j = block();
    MP_add_edge(d, rungs[0]);
    MP_add_edge(d, rungs[1]);
    for (int i = 0; i + 1 < kRungs; ++i)
        for (int from : {2 * i, 2 * i + 1})
            for (int to : {2 * i + 2, 2 * i + 3}) MP_add_edge(rungs[from], rungs[to]);
    MP_add_edge(rungs[2 * kRungs - 2], j);
    MP_add_edge(rungs[2 * kRungs - 1], j);
    j->idom = d;
    std::vector<Oud*> preds = MP_collect_preds(j);
    ASSERT_EQ(preds.size(), rungs.size());
    // Nearest first: the pair of each rung before the pairs above it.
    for (std::size_t k = 0; k < preds.size(); ++k) {
        auto at = std::find(rungs.begin(), rungs.end(), preds[k]) - rungs.begin();
        EXPECT_EQ(at / 2, kRungs - 1 - static_cast<int>(k / 2)) << k;
    }
    std::sort(preds.begin(), preds.end());
    EXPECT_EQ(std::adjacent_find(preds.begin(), preds.end()), preds.end());
    EXPECT_EQ(MP_collect_preds(j, 150).size(), 151u);
}

}  // namespace
}  // namespace rzq::opt
