#include "vector/vk_loop_copies.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "il/walkers.h"
#include "opt/opt_test_support.h"

namespace rzq::vector {
namespace {

using il::Gen;
using il::Oud;
using il::Scr;
using opt::Bvd;

constexpr int kMove = 8, kAdd = 9, kCont = 181;
constexpr int kD = 1, kS = 2, kT = 3;

// A loop region: head H (the back target), then the blocks the test adds.
class LoopCopiesTest : public opt::testing::OptTest {
public:
    void SetUp() override {
        OptTest::SetUp();
        opt::current().glgbit_length = 8;
        root_ = il::new_scr();
        loop_ = il::new_scr();
        loop_->parent = root_;
        loop_->level = 1;
        root_->first_child = loop_;
        d_ = var("d");
        s_ = var("s");
        t_ = var("t");
        d_->coordinate_id = kD;
        s_->coordinate_id = kS;
        t_->coordinate_id = kT;
        head_ = member();
        loop_->back_target = head_;
        loop_->def = bits({});
        loop_->box = bits({});
    }
    static Bvd* bits(std::initializer_list<int> ids) {
        Bvd* v = opt::new_bvd(8);
        for (int id : ids) opt::bv_set(v, id);
        return v;
    }
    Oud* member() {
        Oud* b = block();
        b->def = bits({});
        b->ref = bits({});
        b->dbr = bits({});
        b->box = bits({});
        b->region = loop_;
        if (last_)
            last_->next_in_region = b;
        else
            loop_->first_member = b;
        last_ = b;
        return b;
    }
    static void add(il::Record* v, int id) { opt::bv_set(static_cast<Bvd*>(v), id); }
    static bool has(il::Record* v, int id) { return opt::bv_test(static_cast<Bvd*>(v), id); }
    il::Cnt* one() { return il::make_il_constant(il::type::kI4, 0, 1); }
    // B: d = s, then a use of d; Y: t = d + 1.
    void straight_loop() {
        b_ = member();
        y_ = member();
        move_ = gen(b_, kMove, {d_, s_});
        use_b_ = gen(b_, kMove, {t_, d_});
        use_y_ = gen(y_, kAdd, {t_, d_, one()});
        opt::MP_add_edge(head_, b_);
        opt::MP_add_edge(b_, y_);
        opt::MP_add_edge(y_, head_);
        add(b_->def, kD);
        add(b_->def, kT);
        add(b_->ref, kS);
        add(b_->ref, kD);
        add(y_->ref, kD);
        add(y_->def, kT);
        add(loop_->def, kD);
        add(loop_->def, kT);
    }
    Scr *root_ = nullptr, *loop_ = nullptr;
    Oud *head_ = nullptr, *last_ = nullptr, *b_ = nullptr, *y_ = nullptr;
    il::Var *d_ = nullptr, *s_ = nullptr, *t_ = nullptr;
    Gen *move_ = nullptr, *use_b_ = nullptr, *use_y_ = nullptr;
};

TEST_F(LoopCopiesTest, AMoveOfAnUnassignedSourceBecomesCont) {
    straight_loop();
    vk_propagate_loop_copies(loop_);
    EXPECT_EQ(move_->opcode, kCont);
    EXPECT_EQ(use_b_->operand(2), s_);
    EXPECT_EQ(use_y_->operand(2), s_);
    EXPECT_FALSE(has(b_->def, kD));
    EXPECT_FALSE(has(y_->ref, kD));
    EXPECT_TRUE(has(y_->ref, kS));
    EXPECT_TRUE(has(b_->box, kS));  // s is read in a later block
}

TEST_F(LoopCopiesTest, RegionsThatAreNotInnermostLoopsAreNotExamined) {
    straight_loop();
    root_->first_member = b_;
    vk_propagate_loop_copies(root_);  // level 0
    EXPECT_EQ(move_->opcode, kMove);
    Scr* inner = il::new_scr();
    loop_->first_child = inner;
    vk_propagate_loop_copies(loop_);
    EXPECT_EQ(move_->opcode, kMove);
}

TEST_F(LoopCopiesTest, MovesThatStay) {
    straight_loop();
    struct Case {
        const char* what;
        void (*change)(LoopCopiesTest&);
    } cases[] = {
        {"constant source", [](LoopCopiesTest& t) { t.move_->operand(2) = t.one(); }},
        {"untracked destination", [](LoopCopiesTest& t) { t.d_->coordinate_id = -1; }},
        {"destination id 0", [](LoopCopiesTest& t) { t.d_->coordinate_id = 0; }},
        {"d live around the loop", [](LoopCopiesTest& t) { add(t.loop_->box, kD); }},
        {"another definition of d", [](LoopCopiesTest& t) { add(t.y_->def, kD); }},
    };
    for (const Case& c : cases) {
        LoopCopiesTest& self = *this;
        std::int16_t d_id = d_->coordinate_id;
        c.change(self);
        vk_propagate_loop_copies(loop_);
        EXPECT_EQ(move_->opcode, kMove) << c.what;
        EXPECT_EQ(use_y_->operand(2), d_) << c.what;
        // Undo.
        d_->coordinate_id = d_id;
        move_->operand(2) = s_;
        opt::bv_reset(static_cast<Bvd*>(loop_->box), kD);
        opt::bv_reset(static_cast<Bvd*>(y_->def), kD);
    }
}

// B: d = s; s = s + 1; t = d. d is read after s changed.
TEST_F(LoopCopiesTest, SourceRedefinedBeforeAUseInTheBlock) {
    b_ = member();
    move_ = gen(b_, kMove, {d_, s_});
    gen(b_, kAdd, {s_, s_, one()});
    use_b_ = gen(b_, kMove, {t_, d_});
    opt::MP_add_edge(head_, b_);
    opt::MP_add_edge(b_, head_);
    add(b_->def, kD);
    add(b_->def, kS);
    add(b_->ref, kS);
    add(b_->ref, kD);
    add(loop_->def, kD);
    add(loop_->def, kS);
    vk_propagate_loop_copies(loop_);
    EXPECT_EQ(move_->opcode, kMove);
    EXPECT_EQ(use_b_->operand(2), d_);
}

// B: d = s; X: s = s + 1; Y: t = d, in one iteration: Y would read the new s.
TEST_F(LoopCopiesTest, SourceRedefinedOnThePathToAUse) {
    b_ = member();
    Oud* x = member();
    y_ = member();
    move_ = gen(b_, kMove, {d_, s_});
    gen(x, kAdd, {s_, s_, one()});
    use_y_ = gen(y_, kMove, {t_, d_});
    opt::MP_add_edge(head_, b_);
    opt::MP_add_edge(b_, x);
    opt::MP_add_edge(x, y_);
    opt::MP_add_edge(y_, head_);
    add(b_->def, kD);
    add(b_->ref, kS);
    add(x->def, kS);
    add(x->ref, kS);
    add(y_->ref, kD);
    add(y_->def, kT);
    add(loop_->def, kD);
    add(loop_->def, kS);
    // With d live out of X the liveness test refuses; without it (stale
    // vectors) the path test still does.
    for (bool live : {true, false}) {
        if (live)
            add(x->box, kD);
        else
            opt::bv_reset(static_cast<Bvd*>(x->box), kD);
        vk_propagate_loop_copies(loop_);
        EXPECT_EQ(move_->opcode, kMove) << live;
        EXPECT_EQ(use_y_->operand(2), d_) << live;
    }
}

// B: d = s; Y: t = d; X: s = s + 1: the use comes before s changes.
TEST_F(LoopCopiesTest, SourceRedefinedAfterTheLastUse) {
    b_ = member();
    y_ = member();
    Oud* x = member();
    move_ = gen(b_, kMove, {d_, s_});
    use_y_ = gen(y_, kMove, {t_, d_});
    gen(x, kAdd, {s_, s_, one()});
    opt::MP_add_edge(head_, b_);
    opt::MP_add_edge(b_, y_);
    opt::MP_add_edge(y_, x);
    opt::MP_add_edge(x, head_);
    add(b_->def, kD);
    add(b_->ref, kS);
    add(x->def, kS);
    add(x->ref, kS);
    add(y_->ref, kD);
    add(y_->def, kT);
    add(loop_->def, kD);
    add(loop_->def, kS);
    vk_propagate_loop_copies(loop_);
    EXPECT_EQ(move_->opcode, kCont);
    EXPECT_EQ(use_y_->operand(2), s_);
}

}  // namespace
}  // namespace rzq::vector
