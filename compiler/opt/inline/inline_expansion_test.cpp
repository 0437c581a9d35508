#include "opt/inline/inline_expansion.h"

#include <gtest/gtest.h>

#include <cstring>

#include "front/const/constant_nodes.h"
#include "il/constants.h"
#include "il/front_records.h"
#include "il/storage_refs.h"
#include "opt/message_test_support.h"
#include "opt/opt_messages.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;
using il::Var;

constexpr int kLoad = 1, kStore = 2, kMove = 8, kAdd = 9, kCallpe = 96, kReturn = 138, kPutdfv = 137,
              kSid = 176, kCont = 181, kGoto = 152;

class InlineTest : public testing::OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        options_.inline_switch = 1;
        options_.optmsg = 1;
        options_.inline_messages = 1;
        unit_.unit_kind = 1;
        unit_.name = il::make_spelling("P");
        mpa_switches().mpa_inline = 1;
        MP_current_statement_marker() = nullptr;
    }
    void TearDown() override {
        MP_current_statement_marker() = nullptr;
        reset_inline_state();
        OptTest::TearDown();
    }

    il::Cnt* int_constant(int v) { return il::make_il_constant(il::type::kI4, 0, static_cast<std::uint32_t>(v)); }

    // An internal subroutine of the host with one dummy per name: entry,
    // body and exit blocks; the body is left to the test.
    struct Callee {
        Pud unit{};
        driver::OptionBlock options{};
        std::vector<Var*> dummies;
        Oud* body = nullptr;
        Var* local = nullptr;
    };
    Callee& callee(const char* name, int dummies, Pud* host = nullptr) {
        auto* c = new (il::alloc_perm(sizeof(Callee))) Callee();
        Pud* u = &c->unit;
        u->kind = il::kind::kPud;
        u->unit_kind = 4;
        u->name = il::make_spelling(name);
        c->options.optimization_level = 2;
        u->option_block = &c->options;
        Pud* h = host ? host : &unit_;
        u->parent = h;
        u->link = h->first_child;
        h->first_child = u;
        front::Der** tail = &u->dummy_list;
        il::DummyArgument** dtail = &u->dummies;
        for (int i = 0; i < dummies; ++i) {
            Var* d = var("K", u);
            d->storage_class = il::storage_class::kDummy;
            d->companion = var(nullptr, u, il::type::kP4);
            auto* cell = static_cast<front::Der*>(il::alloc_perm(sizeof(front::Der)));
            std::memset(static_cast<void*>(cell), 0, sizeof(front::Der));
            cell->object = d;
            *tail = cell;
            tail = &cell->next;
            auto* a = static_cast<il::DummyArgument*>(il::alloc_perm(sizeof(il::DummyArgument)));
            std::memset(static_cast<void*>(a), 0, sizeof(il::DummyArgument));
            a->address = d->companion;
            *dtail = a;
            dtail = &a->next;
            c->dummies.push_back(d);
        }
        block(u);
        c->body = block(u);
        Oud* exit = block(u);
        gen(exit, kReturn, {}, il::type::kNone);
        u->exit_block = exit;
        return *c;
    }
    // A reference through the dummy.
    il::Lgs* through(Var* dummy, int displacement = 0, Record* index = nullptr) {
        return il::make_lgs(il::kind::kExd, dummy->type, displacement, dummy, 0, index, dummy->companion, nullptr,
                            nullptr, nullptr);
    }
    // K = K + 1 in the callee's body.
    void increment(Callee& c, Var* dummy) {
        il::Std* a = il::new_std(il::type::kI4);
        il::Std* b = il::new_std(il::type::kI4);
        a->link = gen(c.body, kLoad, {a, through(dummy)});
        b->link = gen(c.body, kAdd, {b, a, int_constant(1)});
        gen(c.body, kStore, {through(dummy), b});
    }
    il::Aad* arguments(std::initializer_list<Record*> values) {
        il::Aad* a = il::new_aad(&unit_);
        Record** tail = &a->words[0];
        std::uint16_t n = 0;
        for (Record* v : values) {
            auto* e = il::new_perm_record<il::Aae>(il::kind::kAae);
            e->value = v;
            e->position = ++n;
            *tail = e;
            tail = &e->link;
        }
        a->count = n;
        return a;
    }
    Gen* call(Oud* b, Record* target, il::Aad* args, Record* result = nullptr, bool chosen = true) {
        Gen* g = gen(b, kCallpe, {result, target, args}, result ? result->type : il::type::kNone);
        if (chosen) g->flags |= il::gen_flag::kInlineCall;
        return g;
    }
    // Every gen of the unit's blocks, markers left out.
    std::vector<Gen*> gens(Pud* u) {
        std::vector<Gen*> out;
        for (Oud* b = u->first_block; b; b = static_cast<Oud*>(b->link))
            for (Record* r = b->begin->link; r && r != b->end; r = r->link) out.push_back(static_cast<Gen*>(r));
        return out;
    }
    int count_calls_of(Pud* u, Pud* target) {
        int n = 0;
        for (Gen* g : gens(u)) n += g->opcode == kCallpe && g->operand(2) == target;
        return n;
    }
    std::vector<int> refusals() {
        std::vector<int> out;
        for (InlineRequest* q = inline_state().requests; q; q = q->next_created)
            out.push_back((q->flags & kRequestRefused) ? q->refusal : 0);
        return out;
    }
    void run() {
        MP_inline_expansion();
    }
    testing::MessageCapture capture_;
};

TEST_F(InlineTest, AScalarDummyBoundToAVariableIsReplacedByIt) {
    Callee& inc = callee("INC", 1);
    increment(inc, inc.dummies[0]);
    Var* n = var("N");
    Oud* top = block();
    Oud* loop_body = block();
    Gen* c = call(loop_body, &inc.unit, arguments({n}));
    Oud* latch = block();
    gen(latch, kGoto, {loop_body}, il::type::kNone);
    (void)top;
    run();
    EXPECT_EQ(c->opcode, kCont);
    EXPECT_EQ(count_calls_of(&unit_, &inc.unit), 0);
    // The copy reads and writes N itself; no reference through the dummy remains.
    int reads = 0, writes = 0, adds = 0;
    for (Gen* g : gens(&unit_)) {
        for (int i = 1; i <= il::operand_count(g->opcode); ++i) {
            Record* r = g->operand(i);
            ASSERT_FALSE(r && il::is_lgs_kind(r->kind)) << "opcode " << g->opcode;
        }
        reads += g->opcode == kMove && g->operand(2) == n;
        writes += g->opcode == kMove && g->operand(1) == n;
        adds += g->opcode == kAdd;
    }
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(adds, 1);
    // The copied blocks stand between the call's block and the latch.
    std::vector<Oud*> order = chain(&unit_);
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order[1], loop_body);
    EXPECT_EQ(order[5], latch);
    EXPECT_EQ(capture_.numbers(), std::vector<int>({8101}));
}

TEST_F(InlineTest, ASavedLocalMovesToTheHostOrModuleAndIsSharedByTheCopies) {
    // Host kinds: a main program, or a module (the callee a module procedure).
    for (const bool module_host : {false, true}) {
        SCOPED_TRACE(module_host ? "module host" : "main program host");
        unit_ = Pud{};
        unit_.option_block = &options_;
        unit_.unit_kind = 1;
        unit_.nesting_level = 1;
        unit_.name = il::make_spelling("P");
        reset_inline_state();
        Pud* host = &unit_;
        Pud module{};
        if (module_host) {
            module.kind = il::kind::kPud;
            module.unit_kind = 7;
            module.nesting_level = 1;
            unit_.parent = &module;
            host = &module;
        }
        Callee& c = callee("HOLD", 0, host);
        c.unit.nesting_level = 2;
        Var* n = var("N", &c.unit);
        n->storage_class = il::storage_class::kStatic;
        n->nesting_level = 2;
        il::Std* a = il::new_std(il::type::kI4);
        a->link = gen(c.body, kAdd, {a, n, int_constant(1)});
        gen(c.body, kMove, {n, a});
        Oud* b = block();
        Gen* first = call(b, &c.unit, nullptr);
        Gen* second = call(b, &c.unit, nullptr);
        run();
        EXPECT_EQ(first->opcode, kCont);
        EXPECT_EQ(second->opcode, kCont);
        // One storage: N left the callee's list for the host's, at its level,
        // and both copies write N itself.
        bool on_callee = false, on_host = false;
        for (Var* v = c.unit.variables; v; v = static_cast<Var*>(v->link)) on_callee = on_callee || v == n;
        for (Var* v = host->variables; v; v = static_cast<Var*>(v->link)) on_host = on_host || v == n;
        EXPECT_FALSE(on_callee);
        EXPECT_TRUE(on_host);
        EXPECT_EQ(n->nesting_level, host->nesting_level);
        int writes = 0;
        for (Gen* g : gens(&unit_)) writes += g->opcode == kMove && g->operand(1) == n;
        EXPECT_EQ(writes, 2);
    }
}

TEST_F(InlineTest, AnArrayElementGetsALocalCopyGivenBackAtTheExit) {
    Callee& inc = callee("INC", 1);
    increment(inc, inc.dummies[0]);
    Var* a = var("A");
    il::Lgs* element = il::make_lgs(il::kind::kAxd, il::type::kI4, 4, a, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    Oud* b = block();
    call(b, &inc.unit, arguments({element}));
    run();
    std::vector<Gen*> all = gens(&unit_);
    std::vector<int> ops;
    for (Gen* g : all) ops.push_back(g->opcode);
    // Copy in, the body on the copy, the give-back.
    EXPECT_EQ(ops, std::vector<int>({kCont, kLoad, kMove, kMove, kAdd, kMove, kMove, kStore}));
    Var* copy = static_cast<Var*>(all[2]->operand(1));
    EXPECT_NE(copy, a);
    EXPECT_EQ(all[3]->operand(2), copy);
    EXPECT_EQ(all[5]->operand(1), copy);
    for (Gen* g : {all[1], all[7]}) {
        auto* r = static_cast<il::Lgs*>(g->opcode == kLoad ? g->operand(2) : g->operand(1));
        ASSERT_EQ(r->kind, il::kind::kAxd);
        EXPECT_NE(r, element);  // a fresh reference per gen
        EXPECT_EQ(r->link, a);
        EXPECT_EQ(r->displacement, 4);
    }
    EXPECT_NE(all[7]->flags & 0x80000000u, 0u);
}

TEST_F(InlineTest, AConstantActualIsNeverStoredBack) {
    Callee& inc = callee("INC", 1);
    increment(inc, inc.dummies[0]);
    Oud* b = block();
    il::Cnt* three = int_constant(3);
    call(b, &inc.unit, arguments({three}));
    run();
    std::vector<int> ops;
    for (Gen* g : gens(&unit_)) ops.push_back(g->opcode);
    EXPECT_EQ(ops, std::vector<int>({kCont, kMove, kMove, kAdd, kMove}));
    EXPECT_EQ(gens(&unit_)[1]->operand(2), three);
}

TEST_F(InlineTest, TwoCallsShareTheLocalsButGetFreshBlocksAndTheCallersConstants) {
    Callee& sub = callee("SUB", 0);
    Var* t = var("T", &sub.unit);
    il::Cnt* one = int_constant(1);
    gen(sub.body, kMove, {t, one});
    Oud* b = block();
    call(b, &sub.unit, nullptr);
    call(b, &sub.unit, nullptr);
    run();
    std::vector<Gen*> moves;
    for (Gen* g : gens(&unit_))
        if (g->opcode == kMove) moves.push_back(g);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0]->operand(1), moves[1]->operand(1));
    EXPECT_NE(moves[0]->operand(1), t);
    EXPECT_EQ(moves[0]->operand(2), one);
    EXPECT_EQ(moves[0]->operand(2), int_constant(1));
    // 1 call block split in two, 3 blocks per copy.
    std::vector<Oud*> order = chain(&unit_);
    ASSERT_EQ(order.size(), 8u);
    std::vector<std::uint32_t> ids;
    for (Oud* o : order) {
        for (std::uint32_t id : ids) EXPECT_NE(id, o->label_id);
        ids.push_back(o->label_id);
    }
}

TEST_F(InlineTest, EachCallerGetsItsOwnCopiesOfTheCalleesLocals) {
    Callee& sub = callee("SUB", 0);
    Var* t = var("T", &sub.unit);
    gen(sub.body, kMove, {t, int_constant(1)});
    Callee& other = callee("OTHER", 0);
    call(other.body, &sub.unit, nullptr);
    other.options.inline_switch = 1;
    call(block(), &sub.unit, nullptr);
    run();
    auto copy_in = [&](Pud* u) -> Record* {
        for (Gen* g : gens(u))
            if (g->opcode == kMove) return g->operand(1);
        return nullptr;
    };
    Record* in_host = copy_in(&unit_);
    Record* in_other = copy_in(&other.unit);
    ASSERT_NE(in_host, nullptr);
    ASSERT_NE(in_other, nullptr);
    EXPECT_NE(in_host, in_other);
    bool listed = false;
    for (Var* v = other.unit.variables; v; v = static_cast<Var*>(v->link)) listed = listed || v == in_other;
    EXPECT_TRUE(listed);
}

TEST_F(InlineTest, AFunctionResultReachesTheCallsResultAndLiveValuesBecomeVariables) {
    Callee& f = callee("TWICE", 1);
    Var* r = var("TWICE", &f.unit);
    f.unit.result = r;
    f.unit.unit_kind = 3;
    il::Std* k = il::new_std(il::type::kI4);
    k->link = gen(f.body, kLoad, {k, through(f.dummies[0])});
    gen(f.body, 11, {r, k, int_constant(2)});
    Gen* put = gen(f.unit.exit_block, kPutdfv, {nullptr, r});
    il::Gen* ret = put->link && put->link->kind == il::kind::kGen ? static_cast<Gen*>(put->link) : nullptr;
    // The return stays last.
    ASSERT_NE(ret, nullptr);
    Var* n = var("N");
    Oud* b = block();
    il::Std* before = il::new_std(il::type::kI4);
    before->link = gen(b, kAdd, {before, n, int_constant(5)});
    il::Std* result = il::new_std(il::type::kI4);
    Gen* c = call(b, &f.unit, arguments({n}), result);
    result->link = c;
    il::Std* sum = il::new_std(il::type::kI4);
    Gen* use = gen(b, kAdd, {sum, result, before});
    sum->link = use;
    gen(b, kMove, {n, sum});
    run();
    ASSERT_EQ(c->opcode, kCont);
    Record* kept_result = use->operand(2);
    Record* kept_before = use->operand(3);
    ASSERT_EQ(kept_result->kind, il::kind::kVar);
    ASSERT_EQ(kept_before->kind, il::kind::kVar);
    EXPECT_EQ(before->link == nullptr ? nullptr : static_cast<Gen*>(before->link)->operand(1), kept_before);
    // The gens after the call stand in a block of their own after the copy.
    std::vector<Oud*> order = chain(&unit_);
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(use, static_cast<Gen*>(order[4]->begin->link));
    // The callee writes the result variable that the later gens read.
    bool written = false;
    for (Oud* o : {order[1], order[2], order[3]})
        for (Record* x = o->begin; x; x = x->link)
            written = written || (x->kind == il::kind::kGen && static_cast<Gen*>(x)->opcode == 11 &&
                                  static_cast<Gen*>(x)->operand(1) == kept_result);
    EXPECT_TRUE(written);
}

TEST_F(InlineTest, RefusedCallsStayCallsWithTheirStoredCodes) {
    struct Case {
        const char* what;
        int statements;
        bool debug;
        bool recursive;
        bool listed;
        bool unmarked;
        bool few_actuals;
        std::vector<int> codes;
        std::vector<int> messages;
    };
    const Case cases[] = {
        {"fifty statements", 50, false, false, false, false, false, {0}, {8101}},
        {"fifty-one statements", 51, false, false, false, false, false, {8109}, {}},
        {"fifty-one but named by -x", 51, false, false, true, false, false, {0}, {8101}},
        {"debug", 1, true, false, false, false, false, {8103}, {8103}},
        {"calls itself", 1, false, true, false, false, false, {8102}, {8102}},
        {"not chosen", 1, false, false, false, true, false, {0}, {}},
        {"fewer actuals than dummies", 1, false, false, false, false, true, {8120}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        testing::MessageCapture capture;
        unit_ = Pud{};
        unit_.option_block = &options_;
        unit_.unit_kind = 1;
        unit_.name = il::make_spelling("P");
        reset_inline_state();
        Callee& c = callee("SUB", k.few_actuals ? 1 : 0);
        c.options.debug = k.debug;
        static testing::StatementRecord records[64];
        for (int i = 0; i < k.statements; ++i) gen(c.body, kSid, {reinterpret_cast<Record*>(&records[i])}, il::type::kNone);
        if (k.recursive) call(c.body, &c.unit, nullptr);
        static char name_node[sizeof(driver::OptionNameNode) + 16];
        auto* listed = reinterpret_cast<driver::OptionNameNode*>(name_node);
        listed->next = nullptr;
        listed->length = 5;
        std::strcpy(listed->text, "P.SUB");
        options_.inline_names = k.listed ? listed : nullptr;
        Oud* b = block();
        Gen* g = call(b, &c.unit, k.few_actuals ? arguments({}) : nullptr, nullptr, !k.unmarked);
        run();
        options_.inline_names = nullptr;
        std::vector<int> codes = refusals();
        if (k.unmarked) {
            ASSERT_EQ(codes.size(), 1u);
            EXPECT_NE(inline_state().requests->flags & kRequestRefused, 0u);
            EXPECT_EQ(g->opcode, kCallpe);
        } else {
            EXPECT_EQ(codes, k.codes);
            EXPECT_EQ(g->opcode, k.codes[0] ? kCallpe : kCont);
        }
        EXPECT_EQ(capture.numbers(), k.messages);
    }
}

TEST_F(InlineTest, ARecursiveCalleeIsRefusedAtEveryCallUnlessRecursionIsAllowed) {
    Callee& c = callee("REC", 0);
    call(c.body, &c.unit, nullptr);
    Oud* b = block();
    Gen* first = call(b, &c.unit, nullptr);
    Gen* second = call(b, &c.unit, nullptr);
    run();
    EXPECT_EQ(first->opcode, kCallpe);
    EXPECT_EQ(second->opcode, kCallpe);
    EXPECT_EQ(capture_.numbers(), std::vector<int>({8102, 8102}));
}

TEST_F(InlineTest, WithRecursionAllowedASelfCallIsExpandedOnce) {
    MPA_parse_options("ti");
    Callee& c = callee("REC", 0);
    Var* t = var("T", &c.unit);
    gen(c.body, kMove, {t, int_constant(4)});
    Gen* inner = call(c.body, &c.unit, nullptr);
    c.options.inline_switch = 1;
    run();
    // REC's own call is expanded once; the call inside the copy stays.
    EXPECT_EQ(inner->opcode, kCont);
    EXPECT_EQ(count_calls_of(&c.unit, &c.unit), 1);  // the copy's call stays
}

TEST_F(InlineTest, AChainBackToTheCallerIsExpandedOnceAndStops) {
    // A (the host) calls B, B calls A.
    Callee& b = callee("B", 0);
    Oud* a_block = block();
    call(b.body, &unit_, nullptr);
    Gen* a_call = call(a_block, &b.unit, nullptr);
    unit_.kind = il::kind::kPud;
    run();
    EXPECT_EQ(a_call->opcode, kCont);
    EXPECT_EQ(count_calls_of(&unit_, &b.unit), 0);
    EXPECT_EQ(count_calls_of(&unit_, &unit_), 1);
}

TEST_F(InlineTest, ACallThroughAProcedureVariableIsRefusedWith8127) {
    Var* p = var("P");
    Oud* b = block();
    Gen* g = call(b, p, nullptr);
    run();
    EXPECT_EQ(refusals(), std::vector<int>({8127}));
    EXPECT_EQ(g->opcode, kCallpe);
}

TEST_F(InlineTest, AnExternalProcedureIsRefusedWith8127AndAPassedOneStaysReferenced) {
    auto* erd = il::new_perm_record<il::ExternalReference>(il::kind::kErd);
    erd->name = il::make_spelling("EXT");
    Oud* b = block();
    Gen* g = call(b, reinterpret_cast<Record*>(erd), arguments({}));
    auto* passed = il::new_perm_record<il::ExternalReference>(il::kind::kErd);
    passed->name = il::make_spelling("F");
    call(b, reinterpret_cast<Record*>(erd), arguments({reinterpret_cast<Record*>(passed)}), nullptr, false);
    run();
    EXPECT_EQ(refusals(), std::vector<int>({8127, 0}));
    EXPECT_EQ(g->opcode, kCallpe);
    EXPECT_NE(passed->marks & il::kErdMarkReferenced, 0u);
    EXPECT_TRUE(capture_.numbers().empty());
}

TEST_F(InlineTest, DifferentEntryDummyListsAreRefusedWith8104) {
    Callee& c = callee("SUB", 1);
    auto* e = il::new_perm_record<il::Sed>(il::kind::kSed);
    c.unit.entries = e;  // no dummies: differs from the unit's list
    Oud* b = block();
    Var* n = var("N");
    Gen* g = call(b, &c.unit, arguments({n}));
    run();
    EXPECT_EQ(refusals(), std::vector<int>({8104}));
    EXPECT_EQ(g->opcode, kCallpe);
    EXPECT_EQ(capture_.numbers(), std::vector<int>({8104}));
    EXPECT_EQ(MP_inline_entries_compatible(&unit_), 1);
}

TEST_F(InlineTest, ACalleeWithDirectiveRecordsIsRefusedWithoutMessage) {
    Callee& c = callee("SUB", 0);
    Record* omp = il::new_perm_record<Record>(61, 16);
    gen(c.body, kMove, {var("T", &c.unit), omp});
    Oud* b = block();
    call(b, &c.unit, nullptr);
    run();
    EXPECT_EQ(refusals(), std::vector<int>({8111}));
    EXPECT_TRUE(capture_.numbers().empty());
}

TEST_F(InlineTest, AnOperandKindThatCannotBeCopiedIsAnInternalError) {
    Callee& c = callee("SUB", 0);
    Record* mrd = il::new_perm_record<Record>(il::kind::kMrd, 16);
    gen(c.body, kMove, {var("T", &c.unit), mrd});
    Oud* b = block();
    call(b, &c.unit, nullptr);
    EXPECT_DEATH(run(), "rzqrzmag,270:Invalid bo code _lb_mrd.*0x42\\(1\\)");
}

TEST_F(InlineTest, AnArrayDummyAddressesTheActualArrayThroughItsOffset) {
    Callee& c = callee("SET", 1);
    Var* d = c.dummies[0];
    Var* m = var("M", &c.unit);
    gen(c.body, kStore, {through(d, -4, m), int_constant(7)});
    Var* a = var("A");
    Oud* b = block();
    call(b, &c.unit, arguments({a}));
    run();
    il::Lgs* r = nullptr;
    for (Gen* g : gens(&unit_))
        if (g->opcode == kStore) r = static_cast<il::Lgs*>(g->operand(1));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, il::kind::kAxd);
    EXPECT_EQ(r->link, a);
    EXPECT_EQ(r->displacement, -4);
    ASSERT_NE(r->first, nullptr);
    EXPECT_NE(r->first, m);  // the callee's local, copied
    EXPECT_EQ(r->first->kind, il::kind::kVar);
}

TEST_F(InlineTest, AWholeArrayDummyBoundToAnElementIsSubstitutedNotCopied) {
    Callee& c = callee("SHOW", 1);
    Var* d = c.dummies[0];
    d->shape_flags |= il::kShapeArray;
    Var* t = var("T", &c.unit);
    gen(c.body, kMove, {t, through(d)});
    Var* a = var("A");
    il::Lgs* element = il::make_lgs(il::kind::kAxd, il::type::kI4, 8, a, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    Oud* b = block();
    call(b, &c.unit, arguments({element}));
    run();
    std::vector<Gen*> all = gens(&unit_);
    ASSERT_EQ(all.size(), 2u);  // the call's cont and the move: no copy in or out
    auto* r = static_cast<il::Lgs*>(all[1]->operand(2));
    ASSERT_EQ(r->kind, il::kind::kAxd);
    EXPECT_EQ(r->link, a);
    EXPECT_EQ(r->displacement, 8);
}

TEST_F(InlineTest, AComplexDummyBoundToAnElementIsSubstitutedNotCopied) {
    Callee& c = callee("ROT", 1);
    Var* d = c.dummies[0];
    d->type = il::type::kC8;
    il::Std* re = il::new_std(il::type::kR4);
    il::Std* im = il::new_std(il::type::kR4);
    il::Ctd* value = il::new_ctd(il::type::kC8, re, im);
    value->link = gen(c.body, kLoad, {value, through(d)}, il::type::kC8);
    gen(c.body, kStore, {through(d), value}, il::type::kC8);
    Var* z = var("Z", nullptr, il::type::kC8);
    il::Lgs* element = il::make_lgs(il::kind::kAxd, il::type::kC8, 16, z, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    Oud* b = block();
    call(b, &c.unit, arguments({element}));
    run();
    EXPECT_EQ(refusals(), std::vector<int>({0}));
    std::vector<Gen*> all = gens(&unit_);
    std::vector<int> ops;
    for (Gen* g : all) ops.push_back(g->opcode);
    EXPECT_EQ(ops, std::vector<int>({kCont, kLoad, kStore}));  // no copy in or out
    for (Gen* g : {all[1], all[2]}) {
        auto* r = static_cast<il::Lgs*>(g->opcode == kLoad ? g->operand(2) : g->operand(1));
        ASSERT_TRUE(il::is_lgs_kind(r->kind));
        EXPECT_EQ(r->link, z);
        EXPECT_EQ(r->displacement, 16);
    }
}

TEST_F(InlineTest, AComplexValueLiveAcrossTheCallKeepsTheCall) {
    Callee& c = callee("SUB", 0);
    gen(c.body, kMove, {var("T", &c.unit), int_constant(1)});
    Var* z = var("Z", nullptr, il::type::kC8);
    Oud* b = block();
    il::Std* re = il::new_std(il::type::kR4);
    il::Std* im = il::new_std(il::type::kR4);
    il::Ctd* value = il::new_ctd(il::type::kC8, re, im);
    value->link = gen(b, kLoad, {value, z}, il::type::kC8);
    Gen* g = call(b, &c.unit, nullptr);
    gen(b, kMove, {z, value}, il::type::kC8);
    run();
    EXPECT_EQ(refusals(), std::vector<int>({8110}));
    EXPECT_EQ(g->opcode, kCallpe);
}

TEST_F(InlineTest, ExpansionLevelsBoundAChainBackToTheCaller) {
    MPA_parse_options("tl2");
    Callee& b = callee("B", 0);
    call(b.body, &unit_, nullptr);
    Oud* a_block = block();
    Gen* a_call = call(a_block, &b.unit, nullptr);
    unit_.kind = il::kind::kPud;
    run();
    EXPECT_EQ(a_call->opcode, kCont);
    EXPECT_EQ(count_calls_of(&unit_, &b.unit), 0);
    EXPECT_EQ(count_calls_of(&unit_, &unit_), 1);
}

TEST_F(InlineTest, TheMpaLettersSetRecursionAndLevels) {
    MPA_parse_options("tit");
    EXPECT_EQ(mpa_switches().mpa_inline_recursive, 1);
    EXPECT_EQ(mpa_switches().mpa_inline_levels, 0);
    reset_mpa_switches();
    MPA_parse_options("tl3");
    EXPECT_EQ(mpa_switches().mpa_inline_recursive, 0);
    EXPECT_EQ(mpa_switches().mpa_inline_levels, 3);
}

TEST_F(InlineTest, UnifyingCommonKeepsOneRecordPerBlockName) {
    il::CommonBlock first{}, second{}, other{};
    first.name = il::make_spelling("C");
    second.name = il::make_spelling("C");
    other.name = il::make_spelling("D");
    first.size = 8;
    second.size = 16;
    first.next = &other;
    other.next = &second;
    unit_.common_blocks = &first;
    MPA_unify_common_all();
    EXPECT_EQ(first.next, &other);
    EXPECT_EQ(other.next, nullptr);
    EXPECT_EQ(first.size, 16);
}

TEST_F(InlineTest, UnifyingCommonKeepsTheLaterRecordsMembers) {
    il::CommonBlock first{}, second{};
    first.name = il::make_spelling("C");
    second.name = il::make_spelling("C");
    il::Var a{}, b{};
    a.common_block = &first;
    b.common_block = &second;
    il::CommonMember ma{}, mb{}, again{};
    ma.symbol = &a;
    mb.symbol = &b;
    again.symbol = &a;
    first.members = &ma;
    second.members = &mb;
    mb.next = &again;
    first.next = &second;
    unit_.common_blocks = &first;
    MPA_unify_common_all();
    EXPECT_EQ(first.next, nullptr);
    ASSERT_EQ(ma.next, &mb);
    EXPECT_EQ(mb.next, nullptr);
    EXPECT_EQ(b.common_block, &first);
}

}  // namespace
}  // namespace rzq::opt
