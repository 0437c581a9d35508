#include <algorithm>
#include <cstring>
#include <string>

#include "front/const/fatal_test_util.h"
#include "front/const/symbols.h"
#include "lower/call_services.h"
#include "lower/calls.h"
#include "lower/lower_test_util.h"
#include "lower/requests.h"
#include "il/front_records.h"

namespace rzq::lower::testing {
namespace {

using il::type::kI4;
using il::type::kR8;

class CallTest : public LowerFixture {
protected:
    void SetUp() override {
        LowerFixture::SetUp();
        start_state();
        block_ = open_block();
        front::make_label(&next_, 1);
        block_->link = next_;
    }
    template <class T>
    static T* zeroed() {
        auto* p = static_cast<T*>(il::alloc_perm(sizeof(T)));
        std::memset(static_cast<void*>(p), 0, sizeof(T));
        return p;
    }
    il::Record* external() { return il::new_external_reference(); }
    scan::ProcedureReference* reference(std::uint8_t form, il::Record* callee) {
        auto* r = zeroed<scan::ProcedureReference>();
        r->kind = scan::kProcedureReferenceKind;
        r->form = form;
        r->procedure_class = 2;
        r->callee = callee;
        r->arguments = zeroed<scan::ArgumentList>();
        r->arguments->kind = il::kind::kAad;
        return r;
    }
    scan::ActualArgument* actual(scan::ProcedureReference* r, void* value, int type = 0) {
        auto* a = zeroed<scan::ActualArgument>();
        a->kind = il::kind::kAae;
        a->value = value;
        if (type) {
            auto* d = zeroed<Dco>();
            d->kind = kDcoKind;
            d->type = static_cast<std::uint8_t>(type);
            a->descriptor = d;
        }
        scan::ActualArgument** tail = &r->arguments->first;
        while (*tail) tail = &(*tail)->next;
        *tail = a;
        ++r->arguments->count;
        return a;
    }
    Dco* result_of(int type) {
        auto* d = zeroed<Dco>();
        d->kind = kDcoKind;
        d->type = static_cast<std::uint8_t>(type);
        return d;
    }
    void call(scan::ProcedureReference* r) {
        auto* item = static_cast<scan::CallItem*>(statement(28, sizeof(scan::CallItem)));
        item->reference = r;
        lowering_state().current_statement = reinterpret_cast<il::Record*>(item);
        fe3_lower_call_statement();
    }
    std::vector<il::Gen*> emitted() {
        std::vector<il::Gen*> ops = operations(block_);
        ops.erase(ops.begin());
        return ops;
    }
    il::Gen* first(int opcode) {
        for (il::Gen* g : emitted())
            if (g->opcode == opcode) return g;
        return nullptr;
    }
    static std::vector<il::Aae*> items(il::Record* list) {
        std::vector<il::Aae*> out;
        if (!list || list->kind != il::kind::kAad) return out;
        for (il::Record* e = static_cast<il::Aad*>(list)->words[0]; e; e = e->link) out.push_back(static_cast<il::Aae*>(e));
        return out;
    }
    static il::Record* base_of(il::Record* operand) {
        return operand && il::is_lgs_kind(operand->kind) ? static_cast<il::Lgs*>(operand)->base() : operand;
    }
    static il::Cnt* text(const std::string& t) {
        auto n = static_cast<std::uint32_t>(t.size());
        std::vector<unsigned char> v(4 + n + 4, 0);
        std::memcpy(v.data(), &n, 4);
        std::memcpy(v.data() + 4, t.data(), n);
        return front::make_constant(il::type::kChar, 0, v.data());
    }

    il::Oud* block_ = nullptr;
    il::Oud* next_ = nullptr;
};

TEST_F(CallTest, AlternateReturnsGoToTheBranchTable) {
    // CALL S(X, *10, *20)
    il::Var* x = var("X", kI4);
    il::Oud* ten = nullptr;
    il::Oud* twenty = nullptr;
    front::make_label(&ten, 1);
    front::make_label(&twenty, 1);
    il::Record* s = external();
    scan::ProcedureReference* r = reference(scan::kDfrFormSubroutine, s);
    actual(r, x);
    actual(r, ten);
    actual(r, twenty);
    call(r);
    std::vector<il::Gen*> ops = emitted();
    // The call, the table jump and the end of the call's block.
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[2]->opcode, 177);
    il::Gen* c = ops[0];
    EXPECT_EQ(c->opcode, opc::kCallpe);
    EXPECT_EQ(c->operand(2), s);
    // The list holds X only; the call answers an address-sized index.
    std::vector<il::Aae*> list = items(c->operand(3));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(base_of(list[0]->value), x);
    EXPECT_EQ(list[0]->flags & 0x01, 0);
    il::Record* index = c->operand(1);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->kind, il::kind::kStd);
    EXPECT_EQ(index->type, kI4);
    il::Gen* g = ops[1];
    EXPECT_EQ(g->opcode, opc::kGotbl);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(g->operand(3))), 3);
    ASSERT_EQ(g->operand(1)->kind, il::kind::kBtl);
    auto* table = static_cast<il::Btl*>(g->operand(1));
    EXPECT_EQ(table->count, 3);
    // Index 0 goes on with the statements after the call, in a new block
    // between the call's block and the block that was next in the chain.
    il::Oud* after = lowering_state().current_block;
    EXPECT_NE(after, next_);
    EXPECT_EQ(block_->link, after);
    EXPECT_EQ(after->link, next_);
    EXPECT_EQ(table->default_target, after);
    EXPECT_EQ(table->targets()[0], after);
    EXPECT_EQ(table->targets()[1], ten);
    EXPECT_EQ(table->targets()[2], twenty);
    EXPECT_EQ(g->operand(2), index);
}

TEST_F(CallTest, AlternateReturnWithoutFollowingBlockStartsOne) {
    il::Oud* ten = nullptr;
    front::make_label(&ten, 1);
    block_->link = nullptr;
    scan::ProcedureReference* r = reference(scan::kDfrFormSubroutine, external());
    actual(r, ten);
    call(r);
    il::Gen* g = first(opc::kGotbl);
    ASSERT_NE(g, nullptr);
    auto* table = static_cast<il::Btl*>(g->operand(1));
    ASSERT_NE(block_->link, nullptr);
    EXPECT_EQ(table->default_target, block_->link);
    EXPECT_EQ(table->targets()[0], block_->link);
    EXPECT_EQ(table->targets()[1], ten);
    EXPECT_EQ(lowering_state().current_block, block_->link);
}

TEST_F(CallTest, ScalarsArraysAndCharacterLengths) {
    // CALL S(N, A, 'Hello', C) with A a REAL(8) array, C CHARACTER*3.
    il::Var* n = var("N", kI4);
    il::Var* a = var("A", kR8);
    a->shape_flags |= scan::kShapeArray;
    il::Var* c = var("C", il::type::kChar);
    c->descriptor = get_type_record(il::type::kChar, i4(3), 1);
    il::Cnt* hello = text("Hello");
    scan::ProcedureReference* r = reference(scan::kDfrFormSubroutine, external());
    actual(r, n);
    actual(r, a);
    actual(r, hello, il::type::kChar);
    actual(r, c, il::type::kChar);
    call(r);
    il::Gen* g = first(opc::kCallpe);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->operand(1), nullptr);
    EXPECT_EQ(first(opc::kGotbl), nullptr);
    auto* list = static_cast<il::Aad*>(g->operand(3));
    std::vector<il::Aae*> e = items(list);
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(base_of(e[0]->value), n);
    EXPECT_EQ(e[1]->value, a);  // the array's address
    // The 5-character constant is passed blank-padded to 8.
    il::Record* padded = base_of(e[2]->value);
    ASSERT_EQ(padded->kind, il::kind::kCnt);
    auto* p = static_cast<il::Cnt*>(padded);
    EXPECT_EQ(std::string(p->char_text(), p->char_length()), "Hello   ");
    EXPECT_EQ(base_of(e[3]->value), c);
    for (std::size_t i = 0; i < e.size(); ++i) EXPECT_EQ(e[i]->position, i + 1);
    // The lengths, as given, in the "f88len" list behind the arguments.
    ASSERT_NE(list->words[2], nullptr);
    auto* lengths = static_cast<il::Esd*>(list->words[2]);
    EXPECT_EQ(lengths->list_kind, 4);
    ASSERT_EQ(lengths->argument_count, 2);
    EXPECT_EQ(lengths->entries()[0].kind, 2);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(lengths->entries()[0].operand)), 5);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(lengths->entries()[1].operand)), 3);
}

TEST_F(CallTest, ValueArgumentsAreWidened) {
    // CALL S(%VAL(K), %VAL(X)) with INTEGER(2) K and REAL(8) X.
    il::Var* k = var("K", il::type::kI2);
    il::Var* x = var("X", kR8);
    scan::ProcedureReference* r = reference(scan::kDfrFormSubroutine, external());
    actual(r, k)->flags |= scan::kArgumentByValue;
    actual(r, x)->flags |= scan::kArgumentByValue;
    actual(r, i4(7))->flags |= scan::kArgumentByValue;
    call(r);
    il::Gen* g = first(opc::kCallpe);
    ASSERT_NE(g, nullptr);
    std::vector<il::Aae*> e = items(g->operand(3));
    ASSERT_EQ(e.size(), 3u);
    for (il::Aae* a : e) EXPECT_EQ(a->flags & 0x01, 0x01);
    // K converted to INTEGER(4); X's value as it is.
    EXPECT_EQ(e[0]->value->type, kI4);
    EXPECT_NE(base_of(e[0]->value), k);
    EXPECT_EQ(e[1]->value->type, kR8);
    std::vector<int> ops;
    for (il::Gen* o : emitted()) ops.push_back(o->opcode);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), opc::kConv), 1);
    EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(e[2]->value)), 7);
}

TEST_F(CallTest, ParenthesizedVariableIsPassedAsACopy) {
    // CALL S((N)): the address of a temporary holding N's value, which a
    // move of the variable gives (a load would need a storage reference).
    il::Var* n = var("N", kI4);
    scan::ProcedureReference* r = reference(scan::kDfrFormSubroutine, external());
    actual(r, n)->argument_class = scan::kArgumentVariableExpression;
    call(r);
    std::vector<il::Gen*> ops = emitted();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0]->opcode, opc::kMove);
    EXPECT_EQ(ops[0]->operand(2), n);
    EXPECT_EQ(ops[1]->opcode, opc::kMove);
    std::vector<il::Aae*> e = items(ops[2]->operand(3));
    ASSERT_EQ(e.size(), 1u);
    EXPECT_NE(base_of(e[0]->value), n);
    EXPECT_EQ(e[0]->value, ops[1]->operand(1));
}

TEST_F(CallTest, CharacterConstantPadding) {
    struct Case {
        std::size_t length;
        std::size_t passed;
    };
    for (Case k : {Case{5, 8}, Case{8, 8}, Case{1, 8}, Case{1992, 1992}, Case{1993, 1993}, Case{1991, 1992}}) {
        il::Cnt* c = text(std::string(k.length, 'x'));
        il::Cnt* p = padded_character_actual(c);
        EXPECT_EQ(p->char_length(), k.passed) << k.length;
        EXPECT_EQ(std::string(p->char_text(), k.length), std::string(k.length, 'x'));
        EXPECT_EQ(std::string(p->char_text() + k.length, k.passed - k.length), std::string(k.passed - k.length, ' '));
        if (k.passed == k.length) {
            EXPECT_EQ(p, c);
        }
    }
}

TEST_F(CallTest, CharacterLengthsKnownAtCompileTime) {
    il::Var* c = var("C", il::type::kChar);
    c->descriptor = get_type_record(il::type::kChar, i4(7), 1);
    auto* element = zeroed<Dsb>();
    element->kind = kDsbKind;
    element->entity = c;
    element->subscripts = i4(2);
    EXPECT_EQ(character_length_of_actual(text("abcd")), 4);
    EXPECT_EQ(character_length_of_actual(c), 7);
    EXPECT_EQ(character_length_of_actual(reinterpret_cast<il::Record*>(element)), 7);
    // A substring of constant bounds has their length; an open end is not known here.
    auto* range = zeroed<sema::Dsg>();
    range->start = i4(2);
    range->end = i4(4);
    element->substring = range;
    EXPECT_EQ(character_length_of_actual(reinterpret_cast<il::Record*>(element)), 3);
    element->subscripts = nullptr;
    EXPECT_EQ(character_length_of_actual(reinterpret_cast<il::Record*>(element)), 3);
    range->end = nullptr;
    EXPECT_EQ(character_length_of_actual(reinterpret_cast<il::Record*>(element)), 0);
    EXPECT_EQ(character_length_of_actual(nullptr), 0);
}

TEST_F(CallTest, FunctionReferencesAnswerTheirValue) {
    struct Case {
        int type;
    };
    for (Case k : {Case{kI4}, Case{kR8}, Case{il::type::kL4}}) {
        // F(X), an absent optional second argument.
        il::Var* x = var("X", kR8);
        il::Record* f = external();
        scan::ProcedureReference* r = reference(scan::kDfrFormFunction, f);
        r->result = result_of(k.type);
        actual(r, x);
        actual(r, nullptr);
        std::uint8_t is_array = 1;
        il::Record* v = lower_expression(reinterpret_cast<il::Record*>(r), nullptr, &is_array, nullptr, 0);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->kind, il::kind::kStd);
        EXPECT_EQ(v->type, k.type);
        EXPECT_EQ(is_array, 0);
        il::Gen* g = nullptr;
        for (il::Gen* o : emitted())
            if (o->opcode == opc::kCallpe && o->operand(2) == f) g = o;
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->type, k.type);
        EXPECT_EQ(g->operand(1), v);
        std::vector<il::Aae*> e = items(g->operand(3));
        ASSERT_EQ(e.size(), 2u);
        EXPECT_EQ(base_of(e[0]->value), x);
        EXPECT_EQ(e[1]->flags & 0x01, 0x01);
        EXPECT_EQ(front::integer_value(static_cast<il::Cnt*>(e[1]->value)), 0);
    }
}

TEST_F(CallTest, CallStatementReferencesASubroutine) {
    // A CALL's reference without its form is a subroutine reference.
    il::Record* s = external();
    scan::ProcedureReference* r = reference(0, s);
    call(r);
    il::Gen* g = first(opc::kCallpe);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->operand(2), s);
    EXPECT_EQ(g->type, 0);
    EXPECT_EQ(r->form & scan::kDfrFormSubroutine, scan::kDfrFormSubroutine);
}

TEST_F(CallTest, ElementalProcedureWithScalarsIsAnOrdinaryCall) {
    scan::ProcedureReference* r = reference(scan::kDfrFormSubroutine, external());
    r->procedure_marks = scan::kDfrMarkElemental;
    actual(r, var("X", kI4));
    call(r);
    il::Gen* g = first(opc::kCallpe);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(items(g->operand(3)).size(), 1u);
}

TEST_F(CallTest, InternalProcedureIsCalledByItsUnit) {
    // The IL keeps every user call as CALLPE; the callee tells the kind.
    il::Pud* inner = make_unit("T", 4);
    scan::ProcedureReference* r = reference(scan::kDfrFormSubroutine, inner);
    call(r);
    il::Gen* g = first(opc::kCallpe);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->operand(2), inner);
    EXPECT_TRUE(items(g->operand(3)).empty());
}

TEST_F(CallTest, UnloweredFormsStop) {
    scan::ProcedureReference* r = reference(0, external());
    RZQ_STOPS_WITH(context_, lower_procedure_reference(reinterpret_cast<il::Record*>(r), nullptr, nullptr, nullptr, 0),
                   "3034");
    r->callee = var("S", kI4)->name.spelling;
    RZQ_STOPS_WITH(context_, call(r), "3007");
    r->callee = external();
    r->array_reference = scan::kDfrElementalArray;
    RZQ_STOPS_WITH(context_, call(r), "3001");
    r->array_reference = 0;
    actual(r, var("X", kI4))->flags |= scan::kArgumentAssumedShape;
    RZQ_STOPS_WITH(context_, call(r), "3001");
    // An intrinsic subroutine's call names its run-time routine (an LBD).
    r->procedure_class = 1;
    RZQ_STOPS_WITH(context_, call(r), "3007");
    // An intrinsic subroutine rewritten as a call of its run-time routine.
    r->form = scan::kDfrFormSubroutine;
    r->procedure_class = 2;
    r->reference_form = 4;
    EXPECT_EQ(reference_call_form(*r), call_form::kIntrinsicSubroutine);
    RZQ_STOPS_WITH(context_, call(nullptr), "3093");
    // A function of a CHARACTER result needs the hidden result record.
    scan::ProcedureReference* f = reference(scan::kDfrFormFunction, external());
    f->result = result_of(il::type::kChar);
    RZQ_STOPS_WITH(context_, lower_procedure_reference(reinterpret_cast<il::Record*>(f), nullptr, nullptr, nullptr, 0),
                   "3001");
}

}  // namespace
}  // namespace rzq::lower::testing
