#include <cstring>

#include "front/const/fatal_test_util.h"
#include "front/scan/specification_items.h"
#include "front/scan/statement_items.h"
#include "front/const/symbols.h"
#include "front/sema/control_statements.h"
#include "lower/control_flow.h"
#include "lower/lower_test_util.h"
#include "lower/requests.h"

namespace rzq::lower::testing {
namespace {

using il::type::kI4;
using il::type::kI8;

constexpr int kStop = 157, kSetrc = 142, kPutdfv = 137;

// The run time's reading of the compile-option word (rzv_xcop): the Fortran
// 90 output forms are off only when both low bits are set; bit 2 is the
// compatibility form.
bool runtime_fortran95_forms(std::uint32_t word) { return (word & 0x3) == 0x3; }
bool runtime_compatibility_form(std::uint32_t word) { return (word & 0x4) != 0; }

TEST(CompileOptionWord, LanguageLevelsAndDialect) {
    struct Case {
        char level;
        char dialect;
        std::uint32_t low_bits;
    };
    for (Case c : {Case{'6', 'S', 1}, Case{'7', 'S', 2}, Case{'9', 'S', 3}, Case{'7', 'F', 6}, Case{'6', 'F', 5}}) {
        driver::OptionBlock o{};
        o.language_level = c.level;
        o.source_dialect = c.dialect;
        std::uint32_t w = compile_option_word(o);
        EXPECT_EQ(w & 0x7, c.low_bits) << c.level << c.dialect;
        EXPECT_EQ(runtime_fortran95_forms(w), c.level == '9');
        EXPECT_EQ(runtime_compatibility_form(w), c.dialect == 'F');
    }
}

TEST(CompileOptionWord, OtherBits) {
    driver::OptionBlock o{};
    o.language_level = '9';
    o.trap_on_error = 1;
    o.recovery_value = 1;
    o.target_processor[1] = 13;
    EXPECT_EQ(compile_option_word(o), 0x3u);
    o.a_U = 1;
    o.a_E = 1;
    o.f95_standard_level = 4;
    o.fastlib = 1;
    std::memcpy(o.trap_letters, "diou", 4);
    EXPECT_EQ(compile_option_word(o), 0x3u | 0x8 | 0x10 | 0x20 | 0xf00 | 0x4000);
    o = {};
    o.language_level = '7';
    o.trap_letters[0] = 'o';
    // -NRnotrap, -NRnorecoveryvalue and another processor.
    EXPECT_EQ(compile_option_word(o), 0x2u | 0x400 | 0x100000 | 0x200000 | 0x400000);
}

class UnitExitTest : public LowerFixture {
public:
    scan::StopItem* stop(int code, std::uint32_t form, il::Cnt* text) {
        auto* s = static_cast<scan::StopItem*>(statement(code, sizeof(scan::StopItem)));
        s->form = form;
        s->operand = text;
        return s;
    }
    static il::Cnt* text(const char* t) {
        std::vector<unsigned char> v(4 + std::strlen(t) + 4, 0);
        auto n = static_cast<std::uint32_t>(std::strlen(t));
        std::memcpy(v.data(), &n, 4);
        std::memcpy(v.data() + 4, t, n);
        return front::make_constant(il::type::kChar, 0, v.data());
    }
    sema::AnalysedReturn* return_statement(il::Record* value) {
        auto* r = static_cast<sema::AnalysedReturn*>(statement(29, sizeof(sema::AnalysedReturn)));
        if (value) {
            r->expression = reinterpret_cast<front::Dex*>(value);  // only its presence is read
            r->value = value;
        }
        return r;
    }
    // The unit's statements in the blocks FE3 makes for them.
    void lower_unit(const std::vector<scan::StatementItem*>& list) {
        for (std::size_t i = 0; i + 1 < list.size(); ++i) list[i]->next = list[i + 1];
        make_unit_blocks(unit_, list.front(), list.back());
        fe3_run();
    }
    static std::vector<int> opcodes_of(const std::vector<il::Gen*>& ops) {
        std::vector<int> out;
        for (il::Gen* g : ops) out.push_back(g->opcode);
        return out;
    }
    static std::int64_t immediate(const il::EsdEntry& e) {
        return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(e.operand));
    }
    void alternate_return_dummy() {
        auto* d = static_cast<front::Der*>(il::alloc_perm(sizeof(front::Der)));
        std::memset(static_cast<void*>(d), 0, sizeof(front::Der));
        unit_->dummy_list = d;  // an alternate return names no object
    }
};

TEST_F(UnitExitTest, MainProgramStartsWithTheCompileOptionCallAndEndsWithStop) {
    options_.language_level = '7';
    options_.source_dialect = 'F';
    il::Var* i = var("I", kI4);
    lower_unit({assign(i, i4(1), kI4)});
    std::vector<il::Oud*> b = blocks(unit_);
    // The first operation after the first SID.
    std::vector<il::Gen*> first = operations(b[0]);
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first[0]->opcode, opc::kSid);
    il::Gen* call = first[1];
    EXPECT_EQ(call->opcode, opc::kCallpe);
    ASSERT_EQ(call->operand(2)->kind, il::kind::kLbd);
    EXPECT_EQ(static_cast<il::Lbd*>(call->operand(2))->key, 55);
    ASSERT_EQ(call->operand(3)->kind, il::kind::kAad);
    auto* args = static_cast<il::Aad*>(call->operand(3));
    ASSERT_EQ(args->count, 4);
    auto* word = static_cast<il::Aae*>(args->words[0]);
    ASSERT_EQ(word->value->kind, il::kind::kCnt);
    EXPECT_EQ(word->value->type, il::type::kL4);
    EXPECT_EQ(static_cast<il::Cnt*>(word->value)->word(0) & 0x7, 6u);
    // The run time reads the word through its address.
    EXPECT_EQ(word->flags & 0x01, 0);
    int items = 0;
    for (il::Record* e = args->words[0]; e; e = e->link) ++items;
    EXPECT_EQ(items, 4);
    // The END: STOP of rzv_xstp; its control block's leading bytes are
    // packed into one word by the unit's finishing: code kind 1.
    std::vector<il::Gen*> ops = statement_ops(unit_);
    ASSERT_EQ(opcodes_of(ops), (std::vector<int>{opc::kMove, kStop}));
    EXPECT_EQ(static_cast<il::Lbd*>(ops[1]->operand(2))->key, 19);
    auto* block = static_cast<il::Esd*>(ops[1]->operand(3));
    ASSERT_EQ(block->argument_count, 2);
    EXPECT_EQ(immediate(block->entries()[0]), 1);
    // The exit block holds nothing beyond its markers.
    EXPECT_EQ(opcodes(b.back()), (std::vector<int>{opc::kSid, opc::kEfu}));
}

TEST_F(UnitExitTest, StopControlBlocks) {
    start_state();
    open_block();
    LoweringState& s = lowering_state();
    s.current_position = 12;
    struct Case {
        bool addr64;
        il::Cnt* code;
        int fields;
    };
    il::Cnt* x = text("x");
    for (Case c : {Case{false, nullptr, 5}, Case{false, x, 6}, Case{true, nullptr, 6}, Case{true, x, 7}}) {
        s.addr64 = c.addr64;
        scan::StopItem* st = stop(32, c.code ? sema::kStopConstant : scan::kStopNoOperand, c.code);
        s.current_statement = reinterpret_cast<il::Record*>(st);
        fe3_lower_stop_pause();
        il::Gen* g = s.insertion_point;
        ASSERT_EQ(g->opcode, kStop);
        auto* e = static_cast<il::Esd*>(g->operand(3));
        ASSERT_EQ(e->argument_count, c.fields);
        il::EsdEntry* f = e->entries();
        EXPECT_EQ(immediate(f[0]), c.code ? 32 : 1);
        EXPECT_EQ(immediate(f[1]), c.code ? 1 : 0);
        int line = c.addr64 ? 5 : 4;
        if (c.addr64) {
            EXPECT_EQ(f[4].bytes[0], kI4);
            EXPECT_EQ(immediate(f[4]), 0);
        }
        EXPECT_EQ(f[line].bytes[0], c.addr64 ? kI8 : kI4);
        EXPECT_EQ(immediate(f[line]), 12);
        if (c.code) {
            EXPECT_EQ(f[line + 1].kind, 1);
            EXPECT_EQ(f[line + 1].operand, x);
        }
    }
}

TEST_F(UnitExitTest, StatementsAfterStopAreDropped) {
    il::Var* i = var("I", kI4);
    scan::StatementItem* after_stop = assign(i, i4(2), kI4);
    lower_unit({assign(i, i4(1), kI4), stop(32, scan::kStopNoOperand, nullptr), after_stop});
    // The END after the STOP is not reached: one STOP, no further line marker.
    std::vector<il::Gen*> ops = statement_ops(unit_);
    EXPECT_EQ(opcodes_of(ops), (std::vector<int>{opc::kMove, kStop}));
    EXPECT_EQ(opcodes(blocks(unit_)[1]).back(), opc::kEfu);
    EXPECT_EQ(opcodes(blocks(unit_)[1]).end()[-2], kStop);
}

TEST_F(UnitExitTest, StatementsAfterPauseAreLowered) {
    il::Var* j = var("J", kI4);
    lower_unit({stop(31, scan::kStopDigits, text("12")), assign(j, i4(2), kI4)});
    std::vector<il::Gen*> ops = statement_ops(unit_);
    EXPECT_EQ(opcodes_of(ops), (std::vector<int>{opc::kCallpe, opc::kMove, kStop}));
    EXPECT_EQ(static_cast<il::Lbd*>(ops[0]->operand(2))->key, 20);
}

TEST_F(UnitExitTest, SubroutineExits) {
    il::Var* i = var("I", kI4);
    unit_->unit_kind = 5;
    lower_unit({assign(i, i4(1), kI4)});
    EXPECT_EQ(opcodes(blocks(unit_).back()), (std::vector<int>{opc::kSid, kSetrc, opc::kReturn, opc::kEfu}));
    il::Gen* setrc = operations(blocks(unit_).back())[1];
    EXPECT_EQ(setrc->type, kI4);
    ASSERT_EQ(setrc->operand(2)->kind, il::kind::kCnt);
    EXPECT_EQ(static_cast<il::Cnt*>(setrc->operand(2))->word(0), 0u);
    EXPECT_TRUE(blocks(unit_).back()->flags & 0x40);

}

TEST_F(UnitExitTest, ContainedSubroutineOnlyReturns) {
    unit_->unit_kind = 4;
    lower_unit({assign(var("J", kI4), i4(1), kI4)});
    EXPECT_EQ(opcodes(blocks(unit_).back()), (std::vector<int>{opc::kSid, opc::kReturn, opc::kEfu}));

}

TEST_F(UnitExitTest, FunctionReturnsItsResult) {
    unit_->unit_kind = 6;
    il::Var* f = var("F", kI4);
    unit_->result = f;
    lower_unit({assign(f, i4(3), kI4)});
    std::vector<il::Gen*> exit = operations(blocks(unit_).back());
    ASSERT_EQ(opcodes_of(exit), (std::vector<int>{opc::kSid, kPutdfv, opc::kReturn, opc::kEfu}));
    EXPECT_EQ(exit[1]->operand(2), f);
}

TEST_F(UnitExitTest, AlternateReturnCode) {
    unit_->unit_kind = 5;
    alternate_return_dummy();
    il::Var* i = var("I", kI4);
    lower_unit({assign(i, i4(1), kI4), return_statement(i4(2))});
    Var* code = lowering_state().alt_return_temp;
    ASSERT_NE(code, nullptr);
    std::vector<il::Gen*> ops = statement_ops(unit_);
    // RETURN 2 as the last statement before END: the code, no GO TO.
    ASSERT_EQ(opcodes_of(ops), (std::vector<int>{opc::kMove, opc::kMove}));
    EXPECT_EQ(ops[1]->operand(1), code);
    EXPECT_EQ(static_cast<il::Cnt*>(ops[1]->operand(2))->word(0), 2u);
    std::vector<il::Gen*> exit = operations(blocks(unit_).back());
    ASSERT_EQ(opcodes_of(exit), (std::vector<int>{opc::kSid, kSetrc, opc::kReturn, opc::kEfu}));
    EXPECT_EQ(exit[1]->operand(2), code);
}

// RETURN K with a dummy K reached through its address slot: the code is
// loaded into its temporary, not moved from storage.
TEST_F(UnitExitTest, AlternateReturnCodeOfADummyIsLoaded) {
    unit_->unit_kind = 5;
    alternate_return_dummy();
    il::Var* k = var("K", kI4, il::storage_class::kDummy);
    k->companion = var("SLOT", kI4);
    lower_unit({return_statement(k)});
    Var* code = lowering_state().alt_return_temp;
    ASSERT_NE(code, nullptr);
    int loads = 0;
    for (il::Gen* g : statement_ops(unit_)) {
        if (g->opcode == opc::kMove) {
            EXPECT_FALSE(il::is_lgs_kind(g->operand(2)->kind));
        }
        if (g->opcode == opc::kLoad && g->operand(1) == code && g->operand(2)->kind == il::kind::kExd) ++loads;
    }
    EXPECT_EQ(loads, 1);
}

TEST_F(UnitExitTest, EndOfAlternateReturnSubroutineSetsZero) {
    unit_->unit_kind = 5;
    alternate_return_dummy();
    lower_unit({assign(var("I", kI4), i4(1), kI4)});
    std::vector<il::Gen*> ops = statement_ops(unit_);
    ASSERT_EQ(opcodes_of(ops), (std::vector<int>{opc::kMove, opc::kMove}));
    EXPECT_EQ(ops[1]->operand(1), lowering_state().alt_return_temp);
    EXPECT_EQ(static_cast<il::Cnt*>(ops[1]->operand(2))->word(0), 0u);
}

TEST_F(UnitExitTest, ReturnBeforeALabelBranchesToTheExit) {
    unit_->unit_kind = 5;
    il::Var* i = var("I", kI4);
    // RETURN; X = 2 (unreached); 10 I = 1; GO TO 10: the RETURN jumps to
    // the exit, the unreached statement is cut.
    il::Oud* ten = nullptr;
    front::make_label(&ten, 1);
    auto* go = static_cast<scan::GotoItem*>(statement(3, sizeof(scan::GotoItem)));
    go->target = ten;
    scan::StatementItem* ret = return_statement(nullptr);
    scan::StatementItem* unreached = assign(var("X", kI4), i4(2), kI4);
    scan::StatementItem* labelled = assign(i, i4(1), kI4);
    ten->first_statement = labelled;
    lower_unit({ret, unreached, labelled, go});
    EXPECT_EQ(ret->next, labelled);
    std::vector<il::Gen*> ops = statement_ops(unit_);
    ASSERT_EQ(opcodes_of(ops), (std::vector<int>{opc::kGoto, opc::kMove, opc::kGoto}));
    EXPECT_EQ(ops[0]->operand(1), unit_->exit_block);
    EXPECT_EQ(ops[1]->operand(1), i);
    EXPECT_EQ(ops[2]->operand(1), ten);
    // Label 10 heads the block of its statement.
    std::vector<il::Oud*> b = blocks(unit_);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[2], ten);
    EXPECT_EQ(opcodes(ten), (std::vector<int>{opc::kSid, opc::kMove, opc::kSid, opc::kGoto, opc::kEfu}));
}

// A function with two ENTRY points: three prologues each ending with the
// selector, three exit blocks each ending in RETURN, and the END leaving
// through the selector.
class EntryTest : public UnitExitTest {
public:
    il::Sed* entry(const char* name) {
        auto* e = il::new_perm_record<il::Sed>(il::kind::kSed);
        e->name = il::make_spelling(name);
        e->unit = unit_;
        front::make_label(&e->block, 0);
        e->block->flags |= 0x20;
        front::make_label(&e->entry_label, 0);
        e->entry_label->flags |= 0x40;
        e->result = var(name, kI4);
        il::Sed** tail = &unit_->entries;
        while (*tail) tail = reinterpret_cast<il::Sed**>(&(*tail)->link);
        *tail = e;
        return e;
    }
    void run_function() {
        unit_->unit_kind = 6;
        unit_->result = var("F", kI4);
        first_ = entry("G");
        second_ = entry("H");
        scan::StatementItem* a = assign(unit_->result, i4(1), kI4);
        scan::StatementItem* b = assign(first_->result, i4(2), kI4);
        scan::StatementItem* c = assign(second_->result, i4(3), kI4);
        first_->block->first_statement = b;
        second_->block->first_statement = c;
        lower_unit({a, b, c});
    }
    il::Sed* first_ = nullptr;
    il::Sed* second_ = nullptr;
};

TEST_F(EntryTest, ThreeProloguesThreeExitsSelectorByAddress) {
    run_function();
    Var* selector = static_cast<Var*>(lowering_state().entry_selector);
    ASSERT_NE(selector, nullptr);
    // Each prologue ends with its selector: the address of its exit label.
    struct Prologue {
        il::Oud* block;
        il::Oud* exit;
    };
    for (Prologue p : {Prologue{unit_->first_block, unit_->exit_block}, Prologue{first_->block, first_->entry_label},
                       Prologue{second_->block, second_->entry_label}}) {
        std::vector<il::Gen*> ops = operations(p.block);
        ASSERT_GE(ops.size(), 3u);
        il::Gen* last = ops.end()[-2];
        // An ENTRY's prologue falls through to its body by a GOTO (unit finishing).
        if (p.block != unit_->first_block && last->opcode == 152) {
            EXPECT_EQ(last->operand(1), p.block->link);
            ASSERT_GE(ops.size(), 4u);
            last = ops.end()[-3];
        }
        EXPECT_EQ(last->opcode, 5);  // ADDR
        EXPECT_EQ(last->operand(1), selector);
        EXPECT_EQ(last->operand(2), p.exit);
    }
    // Three exit blocks, each with its own result, each ending in RETURN.
    for (auto [exit, result] : {std::pair{unit_->exit_block, unit_->result}, std::pair{first_->entry_label, first_->result},
                                std::pair{second_->entry_label, second_->result}}) {
        std::vector<il::Gen*> ops = operations(exit);
        ASSERT_EQ(opcodes_of(ops), (std::vector<int>{opc::kSid, kPutdfv, opc::kReturn, opc::kEfu}));
        EXPECT_EQ(ops[1]->operand(2), result);
    }
    EXPECT_EQ(first_->return_block, first_->entry_label);
    // Code before an ENTRY goes round its prologue, which goes on into its
    // body; the END leaves through the selector.
    std::vector<il::Gen*> ops = statement_ops(unit_);
    std::vector<int> expected = {opc::kMove, opc::kGoto, 5, opc::kGoto, opc::kMove, opc::kGoto,
                                 5, opc::kGoto, opc::kMove, 155};
    EXPECT_EQ(opcodes_of(ops), expected);
    EXPECT_EQ(ops.back()->operand(1), selector);
}

// The dummies of a unit with ENTRY points are bound by each prologue of an
// entry that has them (GETDAA into the address slot); the frame places none.
TEST_F(EntryTest, DummiesOfAUnitWithEntriesAreBoundByTheirPrologues) {
    unit_->unit_kind = 5;
    il::Var* x = var("X", il::type::kR4);
    auto* d = static_cast<front::Der*>(il::alloc_perm(sizeof(front::Der)));
    std::memset(static_cast<void*>(d), 0, sizeof(front::Der));
    d->object = x;
    unit_->dummy_list = d;
    il::Sed* e = entry("G");
    scan::StatementItem* a = assign(x, i4(1), kI4);
    e->block->first_statement = a;
    make_unit_blocks(unit_, a, a);
    fe3_run();
    EXPECT_EQ(unit_->dummies, nullptr);
    ASSERT_NE(x->companion, nullptr);
    auto bindings = [](il::Oud* block) {
        std::vector<il::Gen*> out;
        for (il::Gen* g : operations(block))
            if (g->opcode == 113) out.push_back(g);
        return out;
    };
    std::vector<il::Gen*> own = bindings(unit_->first_block);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0]->operand(1), x->companion);
    EXPECT_EQ(static_cast<il::Aae*>(own[0]->operand(2))->position, 1);
    EXPECT_TRUE(bindings(e->block).empty());  // G has no dummies
}

TEST_F(EntryTest, SelectorByIndexAndTableExit) {
    lowering_context().dispatch_option = 0;
    run_function();
    Var* selector = static_cast<Var*>(lowering_state().entry_selector);
    for (auto [block, index] : {std::pair{unit_->first_block, 0}, std::pair{first_->block, 1},
                                std::pair{second_->block, 2}}) {
        il::Gen* last = operations(block).end()[-2];
        if (block != unit_->first_block && last->opcode == opc::kGoto) last = operations(block).end()[-3];
        EXPECT_EQ(last->opcode, opc::kMove);
        EXPECT_EQ(last->operand(1), selector);
        EXPECT_EQ(static_cast<il::Cnt*>(last->operand(2))->word(0), static_cast<std::uint32_t>(index));
    }
    il::Gen* dispatch = statement_ops(unit_).back();
    ASSERT_EQ(dispatch->opcode, opc::kGotbl);
    auto* table = static_cast<il::Btl*>(dispatch->operand(1));
    ASSERT_EQ(table->count, 3);
    EXPECT_EQ(table->targets()[0], unit_->exit_block);
    EXPECT_EQ(table->targets()[1], first_->entry_label);
    EXPECT_EQ(table->targets()[2], second_->entry_label);
    EXPECT_EQ(dispatch->operand(2), selector);
}

// The dummies are not copied in: no forced set-up when optimised; the
// dynamic policy of -O0 reads the argument's address into the dummy's slot.
void expect_plain_dummy_binding(UnitExitTest& t, int level, std::vector<int> expected) {
    t.options_.optimization_level = level;
    t.unit_->unit_kind = 5;
    il::Var* n = t.var("N", kI4, il::storage_class::kDummy);
    auto* d = static_cast<front::Der*>(il::alloc_perm(sizeof(front::Der)));
    std::memset(static_cast<void*>(d), 0, sizeof(front::Der));
    d->object = n;
    t.unit_->dummy_list = d;
    t.lower_unit({t.assign(n, t.i4(1), kI4)});
    EXPECT_EQ(t.opcodes(t.unit_->first_block), expected);
    EXPECT_NE(t.unit_->dummies, nullptr);
}

TEST_F(UnitExitTest, PlainDummiesNeedNoPrologue) {
    expect_plain_dummy_binding(*this, 3, {opc::kSid, opc::kEfu});
}
TEST_F(UnitExitTest, PlainDummyIsBoundThroughItsAddressUnderTheDynamicPolicy) {
    expect_plain_dummy_binding(*this, 0, {opc::kSid, 113, opc::kEfu});
}

TEST_F(UnitExitTest, DataDummiesAreReachedThroughTheirArgumentSlots) {
    unit_->unit_kind = 5;
    il::Var* n = var("N", kI4);
    il::Var* x = var("X", il::type::kR4);
    front::Der* items[3];
    for (auto*& d : items) {
        d = static_cast<front::Der*>(il::alloc_perm(sizeof(front::Der)));
        std::memset(static_cast<void*>(d), 0, sizeof(front::Der));
    }
    items[0]->object = n;  // items[1] is an alternate return
    items[2]->object = x;
    items[0]->next = items[1];
    items[1]->next = items[2];
    unit_->dummy_list = items[0];
    lower_unit({assign(x, i4(1), kI4)});
    const il::DummyArgument* first = unit_->dummies;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->next, nullptr);
    EXPECT_EQ(first->next->next, nullptr);
    EXPECT_EQ(first->address, n->companion);
    EXPECT_EQ(first->next->address, x->companion);
    EXPECT_NE(n->companion, x->companion);
    for (il::Var* v : {n, x}) {
        ASSERT_NE(v->companion, nullptr);
        EXPECT_EQ(v->storage_class, il::storage_class::kDummy);
        EXPECT_EQ(v->companion->type, lowering_state().pointer_type);
    }
}

TEST_F(UnitExitTest, AdjustableDummyStopsUntilItsPrologueIsBuilt) {
    unit_->unit_kind = 5;
    il::Var* a = var("A", il::type::kR4, il::storage_class::kDummy);
    a->shape_flags |= scan::kShapeArray;  // bounds unknown: no constant shape
    auto* d = static_cast<front::Der*>(il::alloc_perm(sizeof(front::Der)));
    std::memset(static_cast<void*>(d), 0, sizeof(front::Der));
    d->object = a;
    unit_->dummy_list = d;
    scan::StatementItem* item = assign(var("I", kI4), i4(1), kI4);
    make_unit_blocks(unit_, item, item);
    RZQ_STOPS_WITH(context_, fe3_run(), "3001");
}

TEST_F(UnitExitTest, SubroutineWithoutEntryHasNoSelector) {
    unit_->unit_kind = 5;
    lower_unit({assign(var("I", kI4), i4(1), kI4)});
    EXPECT_EQ(lowering_state().entry_selector, nullptr);
}

}  // namespace
}  // namespace rzq::lower::testing
