#include <cstring>

#include "front/const/fatal_test_util.h"
#include "front/const/format_check.h"
#include "lower/call_services.h"
#include "lower/format_specifier.h"
#include "lower/io_statement.h"
#include "lower/unit_finish.h"
#include "lower/lower_test_util.h"

namespace rzq::lower::testing {
namespace {

using il::type::kI4;
using il::type::kR4;

// A laid-out call argument chain: immediates in place, the other words
// listed with their operands.
struct ChainBytes {
    std::vector<std::uint8_t> bytes;
    std::vector<std::pair<std::uint32_t, il::Record*>> words;  // offset, operand
    int lists = 0;
};

std::uint32_t immediate_width(std::uint8_t code) {
    switch (code) {
        case 5: return 1;
        case 2: return 2;
        case 4: return 8;
        default: return 4;
    }
}

ChainBytes lay_out(il::Esd* e) {
    ChainBytes out;
    for (; e; e = (e->flags & 0x08) ? static_cast<il::Esd*>(e->link) : nullptr) {
        ++out.lists;
        for (int i = 0; i < e->argument_count; ++i) {
            const il::EsdEntry& x = e->entries()[i];
            auto at = static_cast<std::uint32_t>(out.bytes.size());
            std::uint32_t w = x.kind == 3 ? immediate_width(x.bytes[0])
                              : x.kind == 2 ? il::type_property_table[x.operand->type].size
                                            : 4;
            auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(x.operand));
            for (std::uint32_t k = 0; k < w; ++k) out.bytes.push_back(x.kind == 3 ? static_cast<std::uint8_t>(v >> (8 * k)) : 0);
            if (x.kind != 3) out.words.emplace_back(at, x.operand);
        }
    }
    return out;
}

std::int32_t word_at(const ChainBytes& c, std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, c.bytes.data() + at, 4);
    return v;
}
il::Record* operand_at(const ChainBytes& c, std::uint32_t at) {
    for (const auto& w : c.words)
        if (w.first == at) return w.second;
    return nullptr;
}

class IoStatementTest : public LowerFixture {
protected:
    void SetUp() override {
        LowerFixture::SetUp();
        start_state();
        block_ = open_block();
    }
    sema::IoStatement* io(int code, int routine) {
        auto* st = static_cast<sema::IoStatement*>(statement(code, sizeof(sema::IoStatement)));
        st->routine = il::new_perm_record<il::Lbd>(il::kind::kLbd);
        st->routine->key = routine;
        st->control = zeroed<sema::Dct>();
        st->control->kind = sema::kDctKind;
        return st;
    }
    template <class T>
    static T* zeroed() {
        auto* p = static_cast<T*>(il::alloc_perm(sizeof(T)));
        std::memset(static_cast<void*>(p), 0, sizeof(T));
        return p;
    }
    // Specifiers in the order given (callers give them by ascending code).
    sema::IoSpecifier* spec(sema::IoStatement* st, int code, const void* value, int form = 0) {
        auto* s = zeroed<sema::IoSpecifier>();
        s->kind = sema::kIoSpecifierKind;
        s->code = static_cast<std::uint8_t>(code);
        s->form = static_cast<std::uint8_t>(form);
        s->value = value;
        sema::IoSpecifier** tail = &st->control->first_specifier;
        while (*tail) tail = &(*tail)->next;
        *tail = s;
        st->control->last_significant = s;
        return s;
    }
    sema::IoSpecifier* default_unit(sema::IoStatement* st) {
        sema::IoSpecifier* s = spec(st, 3, nullptr);
        s->state = sema::kUnitStateDefault;
        return s;
    }
    void item(sema::IoStatement* st, il::Record* value) {
        auto* d = zeroed<sema::Dio>();
        d->kind = sema::kDioKind;
        d->item = value;
        d->flags = sema::kItemLast;
        il::Record** tail = &st->control->first_item;
        while (*tail) {
            reinterpret_cast<sema::Dio*>(*tail)->flags = 0;
            tail = &reinterpret_cast<sema::Dio*>(*tail)->next;
        }
        *tail = reinterpret_cast<il::Record*>(d);
    }
    // A checked FORMAT whose code comes in the given pieces.
    scan::FormatRecord* format(const std::vector<std::vector<std::uint8_t>>& pieces) {
        auto* f = zeroed<scan::FormatRecord>();
        f->kind = il::kind::kFnd;
        front::FormatStream** tail = const_cast<front::FormatStream**>(&f->result);
        for (const auto& bytes : pieces) {
            auto* p = static_cast<front::FormatStream*>(il::alloc_perm(sizeof(front::FormatStream) + bytes.size()));
            std::memset(static_cast<void*>(p), 0, sizeof(front::FormatStream));
            p->length = static_cast<std::uint16_t>(bytes.size());
            std::memcpy(p->bytes(), bytes.data(), bytes.size());
            *tail = p;
            tail = &p->next;
        }
        return f;
    }
    // The FormatCode bytes a block entry addresses.
    static std::vector<std::uint8_t> code_bytes(il::Record* r) {
        if (!r || r->kind != il::kind::kCnt || r->type != il::type::kChar) return {};
        auto* c = static_cast<il::Cnt*>(r);
        return {c->char_text(), c->char_text() + c->char_length()};
    }
    il::Oud* label() {
        il::Oud* b = nullptr;
        front::make_label(&b, 1);
        return b;
    }
    void lower(sema::IoStatement* st) {
        lowering_state().current_statement = reinterpret_cast<il::Record*>(st);
        fe3_lower_io_statement();
        bind_managed_calls();  // the unit's finishing
    }
    std::vector<il::Gen*> emitted() {
        std::vector<il::Gen*> ops = operations(block_);
        ops.erase(ops.begin());
        return ops;
    }
    il::Gen* the_call() {
        for (il::Gen* g : emitted())
            if (g->opcode == opc::kCallpe) return g;
        return nullptr;
    }
    static std::int64_t int_value(il::Record* r) {
        return r && r->kind == il::kind::kCnt ? front::integer_value(static_cast<il::Cnt*>(r)) : -1;
    }
    il::Oud* block_ = nullptr;
};

TEST_F(IoStatementTest, FormattedWriteIsOneCallWithTheBlock) {
    // WRITE (6,10) N
    il::Var* n = var("N", kI4);
    // 10 FORMAT (I5, F8.3), its code in two pieces.
    scan::FormatRecord* ten = format({{0x01, 0x06, 0x05}, {0x08, 0x08, 0x03, 0x04}});
    sema::IoStatement* st = io(151, 1);
    spec(st, 3, i4(6));
    spec(st, 8, ten, sema::kFormatLabel);
    item(st, n);
    lower(st);
    il::Gen* call = the_call();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->type, kI4);
    EXPECT_EQ(call->operand(1), nullptr);  // no branch: no result
    EXPECT_EQ(call->operand(2), st->routine);
    ASSERT_EQ(call->operand(3)->kind, il::kind::kEsd);
    ChainBytes c = lay_out(static_cast<il::Esd*>(call->operand(3)));
    ASSERT_EQ(c.bytes.size(), 44u);
    EXPECT_EQ(c.lists, 2);
    EXPECT_EQ(c.bytes[0], 0x09);
    EXPECT_EQ(c.bytes[1], 0x02);
    EXPECT_EQ(c.bytes[2], 0);
    EXPECT_EQ(c.bytes[3], 0);
    EXPECT_EQ(word_at(c, 4), static_cast<std::int32_t>(st->statement->position.head.line));
    EXPECT_EQ(int_value(operand_at(c, 8)), 6);
    for (std::uint32_t at : {12u, 16u, 20u, 24u}) {
        EXPECT_EQ(word_at(c, at), 0) << at;
        EXPECT_EQ(operand_at(c, at), nullptr) << at;
    }
    // +28: the FORMAT's code, end to end, as a constant of the static data.
    il::Record* code = operand_at(c, 28);
    EXPECT_EQ(code_bytes(code), (std::vector<std::uint8_t>{0x01, 0x06, 0x05, 0x08, 0x08, 0x03, 0x04}));
    ASSERT_NE(code, nullptr);
    EXPECT_NE(static_cast<il::Cnt*>(code)->flags & il::cnt_flag::kMemory, 0);
    EXPECT_EQ((std::vector<std::uint8_t>{c.bytes[32], c.bytes[33], c.bytes[34], c.bytes[35]}),
              (std::vector<std::uint8_t>{0x61, 3, 0, 0}));
    EXPECT_EQ(word_at(c, 36), 4);
    il::Record* address = operand_at(c, 40);
    ASSERT_NE(address, nullptr);
    // A copy of N: the run time reads the value as it was at the item.
    EXPECT_NE(address, n);
    EXPECT_EQ(address->kind, il::kind::kVar);
    il::Gen* copy = emitted().front();
    EXPECT_EQ(copy->opcode, opc::kMove);
    EXPECT_EQ(copy->operand(1), address);
    EXPECT_EQ(copy->operand(2), n);
    // The block's lists are on the unit's list, the chain's adjacent.
    EXPECT_EQ(unit_->esd_list, call->operand(3));
}

TEST_F(IoStatementTest, ListDirectedPrintAndUnformattedWrite) {
    // PRINT *, X
    sema::IoStatement* print = io(174, 6);
    spec(print, 8, nullptr, sema::kFormatListDirected);
    item(print, var("X", kR4));
    lower(print);
    il::Gen* call = the_call();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(static_cast<il::Lbd*>(call->operand(2))->key, 6);
    EXPECT_EQ(call->operand(1), nullptr);
    ChainBytes c = lay_out(static_cast<il::Esd*>(call->operand(3)));
    EXPECT_EQ(c.bytes[1], 0xA2);
    EXPECT_EQ(int_value(operand_at(c, 8)), 2);  // the default output unit
    EXPECT_EQ(c.bytes[32], 0x61);
    EXPECT_EQ(c.bytes[33], kR4);

    // WRITE (1) A
    block_ = open_block();
    sema::IoStatement* write = io(153, 2);
    spec(write, 3, i4(1));
    item(write, var("A", kR4));
    lower(write);
    c = lay_out(static_cast<il::Esd*>(the_call()->operand(3)));
    EXPECT_EQ(c.bytes[1], 0x02);
    EXPECT_EQ(c.bytes[28], 0x61);  // 10 entries: the item at +28
    EXPECT_EQ(c.bytes.size(), 40u);
}

struct BranchCase {
    int end_label;  // 0 none; labels 1 and 2 are distinct
    int err_label;
    std::vector<int> opcodes;  // after the call
    std::vector<std::int64_t> compared;
};

class IoBranchTest : public IoStatementTest, public ::testing::WithParamInterface<BranchCase> {};

TEST_P(IoBranchTest, BranchesOnTheCallsResult) {
    const BranchCase& p = GetParam();
    il::Oud* labels[3] = {nullptr, label(), label()};
    sema::IoStatement* st = io(166, 6);
    spec(st, 3, i4(1));
    if (p.err_label) spec(st, 5, labels[p.err_label]);
    if (p.end_label) spec(st, 6, labels[p.end_label]);
    spec(st, 8, nullptr, sema::kFormatListDirected);
    item(st, var("X", kR4));
    lower(st);
    std::vector<il::Gen*> ops = emitted();
    std::size_t at = 0;
    while (at < ops.size() && ops[at]->opcode != opc::kCallpe) ++at;
    ASSERT_LT(at, ops.size());
    il::Record* result = ops[at]->operand(1);
    std::vector<int> after;
    std::vector<std::int64_t> compared;
    for (std::size_t i = at + 1; i < ops.size(); ++i) {
        if (ops[i]->opcode == opc::kSid || ops[i]->opcode == opc::kEfu) continue;
        after.push_back(ops[i]->opcode);
        EXPECT_EQ(ops[i]->operand(2), result);
        compared.push_back(int_value(ops[i]->operand(3)));
        int k = int_value(ops[i]->operand(3)) == 1 ? p.end_label : int_value(ops[i]->operand(3)) == 2 ? p.err_label : p.end_label ? p.end_label : p.err_label;
        EXPECT_EQ(ops[i]->operand(1), labels[k]);
    }
    EXPECT_EQ(after, p.opcodes);
    EXPECT_EQ(compared, p.compared);
    // The branches end their block: what follows, falling through to a label
    // the branches name too, goes on in a block of its own.
    il::Oud* now = lowering_state().current_block;
    if (p.opcodes.empty()) EXPECT_EQ(now, block_);
    else {
        EXPECT_NE(now, block_);
        EXPECT_EQ(block_->link, now);
    }
    if (p.opcodes.empty()) EXPECT_EQ(result, nullptr);
    else {
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->type, kI4);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IoBranchTest,
                         ::testing::Values(BranchCase{1, 1, {165}, {0}},      // END=10, ERR=10
                                           BranchCase{1, 2, {162, 162}, {1, 2}},  // END=10, ERR=20
                                           BranchCase{0, 2, {165}, {0}},      // ERR= only
                                           BranchCase{0, 0, {}, {}}));

// READ (1, *, END=10) followed by its item transfer: the transfer's call may
// meet the end of the file too, so it branches as the statement does; the
// next statement without END= takes no branch over.
TEST_F(IoStatementTest, ItemTransfersBranchAsTheirStatement) {
    il::Oud* ten = label();
    sema::IoStatement* st = io(166, 6);
    spec(st, 3, i4(1));
    spec(st, 6, ten);
    spec(st, 8, nullptr, sema::kFormatListDirected);
    st->control->flags |= sema::kDctNoList;
    lower(st);
    auto transfer = [&]() {
        sema::IoStatement* t = io(166, 6);
        t->control = nullptr;
        auto* d = zeroed<sema::Dio>();
        d->kind = sema::kDioKind;
        d->item = var("X", kR4);
        d->flags = sema::kItemLast;
        t->first_item = reinterpret_cast<il::Record*>(d);
        block_ = open_block();
        lower(t);
        std::vector<int> after;
        bool call = false;
        for (il::Gen* g : emitted()) {
            if (g->opcode == opc::kCallpe) call = true;
            else if (call && g->opcode != opc::kSid && g->opcode != opc::kEfu) after.push_back(g->opcode);
        }
        return after;
    };
    EXPECT_EQ(transfer(), (std::vector<int>{165}));
    sema::IoStatement* plain = io(166, 6);
    spec(plain, 3, i4(1));
    spec(plain, 8, nullptr, sema::kFormatListDirected);
    plain->control->flags |= sema::kDctNoList;
    block_ = open_block();
    lower(plain);
    EXPECT_EQ(transfer(), std::vector<int>{});
}

TEST_F(IoStatementTest, ChainFlagsAndSideBlocks) {
    // READ (1, *, IOSTAT=K) X, Y: the typed target is a block of its own.
    il::Var* k = var("K", kI4);
    sema::IoStatement* st = io(166, 6);
    spec(st, 3, i4(1));
    spec(st, 4, k)->descriptor = nullptr;
    spec(st, 8, nullptr, sema::kFormatListDirected);
    item(st, var("X", kR4));
    item(st, var("Y", kI4));
    lower(st);
    auto* first = static_cast<il::Esd*>(the_call()->operand(3));
    ChainBytes c = lay_out(first);
    EXPECT_EQ(c.lists, 3);
    // Every list but the last continues the chain; the lists are adjacent.
    il::Esd* e = first;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(e->flags & 0x08, 0x08);
        EXPECT_EQ(e->list_kind, 2);
        e = static_cast<il::Esd*>(e->link);
    }
    EXPECT_EQ(e->flags & 0x08, 0);
    // Items: the first not last (0x01), the second last and complete.
    EXPECT_EQ(c.bytes[32], 0x01);
    EXPECT_EQ(c.bytes[44], 0x61);
    // IOSTAT= at +12 addresses a separate block whose type byte is INTEGER(4).
    il::Record* target = operand_at(c, 12);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->kind, il::kind::kEsd);
    auto* t = static_cast<il::Esd*>(target);
    EXPECT_EQ(t->list_kind, 1);
    // Its four leading bytes are packed into one word: byte 3 the type.
    EXPECT_EQ(t->entries()[0].kind, 3);
    EXPECT_EQ(t->entries()[0].bytes[0], kI4);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(t->entries()[0].operand) >> 24, 3u);
    // The side block follows the chain's last piece.
    EXPECT_EQ(e->link, t);
}

TEST_F(IoStatementTest, WholeArrayIsOneCountedItem) {
    // PRINT *, A with REAL A(3,4)
    il::Var* a = var("A", kR4);
    sema::IoStatement* st = io(174, 6);
    spec(st, 8, nullptr, sema::kFormatListDirected);
    item(st, a);
    auto* shape = zeroed<sema::Dys>();
    shape->kind = sema::kDysKind;
    shape->rank = 2;
    shape->extents[0] = i4(3);
    shape->extents[1] = i4(4);
    auto* d = zeroed<Dco>();
    d->kind = kDcoKind;
    d->type = kR4;
    d->shape = shape;
    reinterpret_cast<sema::Dio*>(st->control->first_item)->descriptor = d;
    lower(st);
    auto* first = static_cast<il::Esd*>(the_call()->operand(3));
    ChainBytes c = lay_out(first);
    auto* items = static_cast<il::Esd*>(first->link);
    EXPECT_EQ(items->argument_count, 13 - 3);  // 13 entries, the leading four bytes packed
    EXPECT_EQ((std::vector<std::uint8_t>(c.bytes.begin() + 32, c.bytes.begin() + 36)),
              (std::vector<std::uint8_t>{0x71, 0, 2, 1}));
    EXPECT_EQ(word_at(c, 36), 3);
    EXPECT_EQ(word_at(c, 40), 4);
    EXPECT_EQ(c.bytes[45], kR4);
    EXPECT_EQ(word_at(c, 48), 4);  // the element length
    EXPECT_EQ(operand_at(c, 52), a);
    EXPECT_EQ(word_at(c, 56), 4);  // advance words
    EXPECT_EQ(word_at(c, 60), 4);
    EXPECT_EQ(c.bytes.size(), 64u);
}

TEST_F(IoStatementTest, CharacterConstantItemAndSpecifier) {
    auto text = [](const char* t) {
        std::uint32_t n = static_cast<std::uint32_t>(std::strlen(t));
        std::vector<unsigned char> v(4 + n + 4, 0);
        std::memcpy(v.data(), &n, 4);
        std::memcpy(v.data() + 4, t, n);
        return front::make_constant(il::type::kChar, 0, v.data());
    };
    // PRINT *, 'Hello'
    il::Cnt* hello = text("Hello");
    sema::IoStatement* print = io(174, 6);
    spec(print, 8, nullptr, sema::kFormatListDirected);
    item(print, hello);
    lower(print);
    ChainBytes c = lay_out(static_cast<il::Esd*>(the_call()->operand(3)));
    EXPECT_EQ(c.bytes[32], 0x61);
    EXPECT_EQ(c.bytes[33], il::type::kChar);
    EXPECT_EQ(word_at(c, 36), 5);
    il::Record* a = operand_at(c, 40);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(il::is_lgs_kind(a->kind));
    EXPECT_EQ(static_cast<il::Lgs*>(a)->base(), hello);

    // OPEN (1, <CHARACTER specifier 26>='a.dat'): its length in the length list.
    block_ = open_block();
    il::Cnt* name = text("a.dat");
    sema::IoStatement* open = io(46, 11);
    spec(open, 3, i4(1));
    spec(open, 26, name)->descriptor = nullptr;
    lower(open);
    auto* first = static_cast<il::Esd*>(the_call()->operand(3));
    c = lay_out(first);
    EXPECT_EQ(c.lists, 1);
    EXPECT_EQ(c.bytes.size(), 4u + 4u * (23 - 4));
    il::Record* lengths = operand_at(c, 20);
    ASSERT_NE(lengths, nullptr);
    ASSERT_EQ(lengths->kind, il::kind::kEsd);
    il::EsdEntry& length = static_cast<il::Esd*>(lengths)->entries()[1];
    EXPECT_EQ(length.kind, 2);
    EXPECT_EQ(int_value(length.operand), 5);
    il::Record* file = operand_at(c, 4 * (11 - 3));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(il::is_lgs_kind(file->kind));
    EXPECT_EQ(static_cast<il::Lgs*>(file)->base(), name);
}

TEST_F(IoStatementTest, DirectAccessCallAndItemTransfer) {
    // READ (1, 10, REC=K) X: the call is marked as a direct-access one.
    il::Var* k = var("K", kI4);
    sema::IoStatement* st = io(158, 3);
    spec(st, 3, i4(1));
    spec(st, 7, k);
    spec(st, 8, format({{0x01, 0x08, 0x08, 0x03, 0x04}}), sema::kFormatLabel);
    item(st, var("X", kR4));
    lower(st);
    il::Gen* call = the_call();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->flags & 0x80000u, 0x80000u);
    ChainBytes c = lay_out(static_cast<il::Esd*>(call->operand(3)));
    EXPECT_EQ(operand_at(c, 24), k);  // REC= at +24

    // A further transfer of a statement's items: the call passes the item list only.
    block_ = open_block();
    sema::IoStatement* more = io(151, 1);
    il::Var* y = var("Y", kI4);
    item(more, y);
    more->first_item = more->control->first_item;
    more->control = nullptr;
    lower(more);
    call = the_call();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->flags & 0x80000u, 0u);
    c = lay_out(static_cast<il::Esd*>(call->operand(3)));
    EXPECT_EQ(c.lists, 1);
    ASSERT_EQ(c.bytes.size(), 12u);
    EXPECT_EQ(c.bytes[0], 0x61);
    EXPECT_EQ(c.bytes[1], kI4);
    il::Record* a = operand_at(c, 8);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, y);   // the output item's copy
    EXPECT_EQ(emitted().front()->operand(2), y);
}

TEST_F(IoStatementTest, CharacterFormatPassesItsText) {
    // WRITE (6, F) N with CHARACTER*6 F: flags B 0x42, +28 the text block {0, 0, 0, F, 6}.
    il::Var* f = var("F", il::type::kChar);
    f->descriptor = get_type_record(il::type::kChar, i4(6), 0);
    sema::IoStatement* st = io(151, 1);
    spec(st, 3, i4(6));
    spec(st, 8, f, sema::kFormatExpression);
    item(st, var("N", kI4));
    lower(st);
    il::Gen* call = the_call();
    ASSERT_NE(call, nullptr);
    ChainBytes c = lay_out(static_cast<il::Esd*>(call->operand(3)));
    EXPECT_EQ(c.bytes[1], 0x42);
    il::Record* text = operand_at(c, 28);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->kind, il::kind::kEsd);
    auto* block = static_cast<il::Esd*>(text);
    // The leading bytes packed into one word by the unit's finishing.
    ASSERT_EQ(block->argument_count, 3);
    EXPECT_EQ(block->entries()[0].kind, 3);
    il::Record* address = block->entries()[1].operand;
    EXPECT_TRUE(address == f || (il::is_lgs_kind(address->kind) && static_cast<il::Lgs*>(address)->base() == f));
    EXPECT_EQ(block->entries()[2].kind, 2);
    EXPECT_EQ(int_value(block->entries()[2].operand), 6);
}

TEST_F(IoStatementTest, InternalFileWrite) {
    // WRITE (T, 10) N with CHARACTER*25 T: +8 the internal-file block {0, 17, 0, 25, T}.
    il::Var* t = var("T", il::type::kChar);
    t->descriptor = get_type_record(il::type::kChar, i4(25), 0);
    sema::IoStatement* st = io(165, 8);
    spec(st, 3, t)->state = sema::kUnitStateInternal;
    spec(st, 8, format({{0x01, 0x06, 0x05, 0x04}}), sema::kFormatLabel);
    item(st, var("N", kI4));
    lower(st);
    il::Gen* call = the_call();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->operand(2), st->routine);
    ChainBytes c = lay_out(static_cast<il::Esd*>(call->operand(3)));
    EXPECT_EQ(c.bytes[0], 0x09);
    EXPECT_EQ(c.bytes[1], 0x02);
    EXPECT_EQ(code_bytes(operand_at(c, 28)), (std::vector<std::uint8_t>{0x01, 0x06, 0x05, 0x04}));
    il::Record* file = operand_at(c, 8);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->kind, il::kind::kEsd);
    auto* block = static_cast<il::Esd*>(file);
    ASSERT_EQ(block->argument_count, 3);  // the leading bytes packed into one word
    const auto head = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(block->entries()[0].operand));
    EXPECT_EQ(head, 17u << 8);
    EXPECT_EQ(block->entries()[1].kind, 2);
    EXPECT_EQ(int_value(block->entries()[1].operand), 25);
    il::Record* address = block->entries()[2].operand;
    EXPECT_TRUE(address == t || (il::is_lgs_kind(address->kind) && static_cast<il::Lgs*>(address)->base() == t));

    // An array internal file needs the array item form.
    block_ = open_block();
    sema::IoStatement* array = io(165, 8);
    sema::IoSpecifier* unit = spec(array, 3, t);
    unit->state = sema::kUnitStateInternal;
    unit->descriptor = zeroed<Dco>();
    unit->descriptor->shape = zeroed<sema::Dys>();
    spec(array, 8, nullptr, sema::kFormatListDirected);
    item(array, var("N", kI4));
    RZQ_STOPS_WITH(context_, lower(array), "3001");
}

TEST_F(IoStatementTest, EncodeAndDecodeBuffers) {
    // ENCODE (N, 10, K) X and DECODE (N, 10, A) X with INTEGER(2) N, INTEGER K
    // and INTEGER A(3): +8 the counted block {0, type, 4, bytes, buffer,
    // INT4(N)}; flags B of a write, then of a read.
    struct Case {
        int statement;
        bool array;
        std::uint8_t flags_b;
        std::int64_t bytes;
    } cases[] = {{52, false, 0x02, 4}, {53, true, 0x00, 12}};
    for (const Case& e : cases) {
        SCOPED_TRACE(e.statement);
        block_ = open_block();
        il::Var* n = var("N", il::type::kI2);
        il::Var* k = var(e.array ? "A" : "K", kI4);
        sema::IoStatement* st = io(e.statement, 10);
        spec(st, 1, n);
        sema::IoSpecifier* buffer = spec(st, 2, k);
        buffer->descriptor = zeroed<Dco>();
        buffer->descriptor->kind = kDcoKind;
        buffer->descriptor->type = kI4;
        if (e.array) {
            auto* shape = zeroed<sema::Dys>();
            shape->kind = sema::kDysKind;
            shape->rank = 1;
            shape->extents[0] = i4(3);
            buffer->descriptor->shape = shape;
        }
        spec(st, 8, format({{0x01, 0x06, 0x05, 0x04}}), sema::kFormatLabel);
        item(st, var("X", kI4));
        lower(st);
        il::Gen* call = the_call();
        ASSERT_NE(call, nullptr);
        ChainBytes c = lay_out(static_cast<il::Esd*>(call->operand(3)));
        EXPECT_EQ(c.bytes[1], e.flags_b);
        il::Record* file = operand_at(c, 8);
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(file->kind, il::kind::kEsd);
        auto* block = static_cast<il::Esd*>(file);
        ASSERT_EQ(block->argument_count, 4);  // the leading bytes packed into one word
        const auto head = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(block->entries()[0].operand));
        EXPECT_EQ(head, (std::uint32_t{kI4} << 8) | (4u << 16));
        EXPECT_EQ(int_value(block->entries()[1].operand), e.bytes);
        il::Record* address = block->entries()[2].operand;
        EXPECT_TRUE(address == k || (il::is_lgs_kind(address->kind) && static_cast<il::Lgs*>(address)->base() == k));
        il::Record* count = block->entries()[3].operand;
        ASSERT_NE(count, nullptr);
        EXPECT_NE(count, n);
        EXPECT_EQ(count->type, kI4);
    }
}

TEST_F(IoStatementTest, EqualFormatsShareOneCode) {
    std::vector<std::vector<std::uint8_t>> code = {{0x01, 0x06, 0x05, 0x04}};
    EXPECT_EQ(format_code_constant(format(code)), format_code_constant(format(code)));
    EXPECT_NE(format_code_constant(format(code)), format_code_constant(format({{0x01, 0x06, 0x06, 0x04}})));
}

TEST_F(IoStatementTest, FormatsWithoutCodeStop) {
    // A FORMAT never checked, and one with a variable format expression (code 127).
    RZQ_STOPS_WITH(context_, format_code_constant(zeroed<scan::FormatRecord>()), "3088");
    RZQ_STOPS_WITH(context_, format_code_constant(format({{0x01, 0x7F, 0x04}})), "3001");
}

TEST_F(IoStatementTest, VariableFormatPassesItsText) {
    // WRITE (6,10) 42 with 10 FORMAT (I<N>, ' don''t'): the internal WRITE of N
    // into a CHARACTER(25) temporary, then the WRITE with flags B 0x42 and the
    // text "(I" // T // ",' don''t')" of length 38.
    il::Var* n = var("N", kI4);
    const std::vector<std::uint8_t> code = {0x01, 0x7F, 0x20, 0x00, 0x06, ' ', 'd', 'o', 'n', '\'', 't', 0x04};
    scan::FormatRecord* ten = format({code});
    auto* x = zeroed<front::FormatExpressionItem>();
    x->code = 6;
    x->is_expression[0] = 1;
    x->value[0] = n;
    ten->items = x;
    sema::IoStatement* st = io(151, 1);
    spec(st, 3, i4(6));
    spec(st, 8, ten, sema::kFormatLabel);
    item(st, i4(42));
    lower(st);
    std::vector<il::Gen*> calls;
    for (il::Gen* g : emitted())
        if (g->opcode == opc::kCallpe) calls.push_back(g);
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_EQ(calls[0]->operand(2)->kind, il::kind::kLbd);
    EXPECT_EQ(static_cast<il::Lbd*>(calls[0]->operand(2))->key, 8);
    ChainBytes internal = lay_out(static_cast<il::Esd*>(calls[0]->operand(3)));
    EXPECT_EQ(internal.bytes[0], 0x09);
    EXPECT_EQ(internal.bytes[1], 0x82);
    EXPECT_EQ(calls[1]->operand(2), st->routine);
    ChainBytes c = lay_out(static_cast<il::Esd*>(calls[1]->operand(3)));
    EXPECT_EQ(c.bytes[1], 0x42);
    il::Record* text = operand_at(c, 28);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->kind, il::kind::kEsd);
    auto* block = static_cast<il::Esd*>(text);
    ASSERT_EQ(block->argument_count, 3);
    EXPECT_EQ(int_value(block->entries()[2].operand), 38);
    // The text's pieces moved into it: "(I", the temporary, ",' don''t')".
    std::vector<std::int64_t> lengths;
    for (il::Gen* g : emitted())
        if (g->opcode == opc::kCmove) {
            auto* to = static_cast<il::Lgs*>(g->operand(1));
            lengths.push_back(int_value(to->fourth.operand));
        }
    EXPECT_EQ(lengths, (std::vector<std::int64_t>{2, 25, 11}));
}

TEST_F(IoStatementTest, VariableFormatRecordWithoutItsValueStops) {
    scan::FormatRecord* ten = format({{0x01, 0x7F, 0x04}});
    auto* x = zeroed<front::FormatExpressionItem>();
    x->code = 6;
    x->is_expression[0] = 1;
    ten->items = x;
    sema::IoStatement* st = io(151, 1);
    spec(st, 3, i4(6));
    spec(st, 8, ten, sema::kFormatLabel);
    item(st, i4(42));
    RZQ_STOPS_WITH(context_, lower(st), "3088");
    // A record of a code without a text form.
    x->code = 42;
    x->value[0] = var("N", kI4);
    RZQ_STOPS_WITH(context_, lower(st), "3085");
}

TEST_F(IoStatementTest, ContinuationCallsCarryItemsOnly) {
    // PRINT *, X, (...loop...): the statement's own call has items but does
    // not complete the statement; a later call only completes it.
    il::Var* x = var("X", kR4);
    sema::IoStatement* st = io(174, 6);
    spec(st, 8, nullptr, sema::kFormatListDirected);
    item(st, x);
    reinterpret_cast<sema::Dio*>(st->control->first_item)->flags = 0;
    lower(st);
    ChainBytes c = lay_out(static_cast<il::Esd*>(the_call()->operand(3)));
    EXPECT_EQ(c.bytes[0], 0x09);   // flags A: items follow, not complete
    EXPECT_EQ(c.bytes[32], 0x21);  // the last item of the call, the statement goes on
    // The end-of-statement transfer: no control block, one end-only word.
    sema::IoStatement* end = io(174, 6);
    end->control = nullptr;
    auto* d = zeroed<sema::Dio>();
    d->kind = sema::kDioKind;
    d->flags = sema::kItemLast;
    end->first_item = reinterpret_cast<il::Record*>(d);
    block_ = open_block();
    lower(end);
    auto* list = static_cast<il::Esd*>(the_call()->operand(3));
    ASSERT_EQ(list->argument_count, 1);
    EXPECT_EQ(lay_out(list).bytes, (std::vector<std::uint8_t>{0x80, 0, 0, 0}));
}

TEST_F(IoStatementTest, UnbuiltFormsStop) {
    sema::IoStatement* st = io(166, 6);
    spec(st, 3, i4(1));
    spec(st, 8, nullptr, sema::kFormatListDirected);
    auto* d = zeroed<sema::Ddo>();
    d->kind = sema::kDdoKind;
    st->control->first_item = reinterpret_cast<il::Record*>(d);
    RZQ_STOPS_WITH(context_, lower(st), "3001");
    st->control->first_item = nullptr;
    st->routine = nullptr;
    RZQ_STOPS_WITH(context_, lower(st), "3090");
}

}  // namespace
}  // namespace rzq::lower::testing

namespace rzq::lower::testing {
namespace {

class UnitFinishTest : public LowerFixture {
protected:
    void SetUp() override {
        LowerFixture::SetUp();
        start_state();
    }
    il::Esd* list(int mode, std::uint8_t flags = 0) {
        il::Esd* e = make_esd(unit_, 4, mode);
        e->flags = flags;
        return e;
    }
    std::vector<il::Esd*> order() {
        std::vector<il::Esd*> out;
        for (il::Esd* e = unit_->esd_list; e; e = static_cast<il::Esd*>(e->link)) out.push_back(e);
        return out;
    }
};

TEST_F(UnitFinishTest, CheckCallsLeaveTheirRegion) {
    // VSHAPE, OVCR, ADD, check(5), check(6), check(7), CVCR: the argument check
    // and the ADD it may read go before the VSHAPE, event 6 after the CVCR,
    // event 7 stays.
    LoweringState& s = lowering_state();
    il::Oud* b = nullptr;
    front::make_label(&b, 1);
    s.current_block = b;
    s.insertion_point = nullptr;
    emit_statement_sid(nullptr);
    unit_->first_block = b;
    il::Var* a = var("A", il::type::kI4);
    auto gen = [&](int opcode, il::Record* x = nullptr, il::Record* y = nullptr, il::Record* z = nullptr) {
        return il::new_gen(opcode, il::type::kI4, il::ListPosition(operations(b).back()), x, y, z);
    };
    auto check = [&](int routine, int event) {
        auto* lbd = il::new_perm_record<il::Lbd>(il::kind::kLbd);
        lbd->key = routine;
        il::Esd* e = make_esd(unit_, 3, 1);
        e->entries()[0].kind = 3;
        e->entries()[0].bytes[0] = il::type::kI1;
        e->entries()[0].operand = reinterpret_cast<il::Record*>(static_cast<std::uintptr_t>(event));
        return gen(opc::kCallpe, nullptr, lbd, e);
    };
    il::Gen* vshape = gen(182, a);
    il::Gen* ovcr = gen(178, a);
    il::Gen* add = gen(opc::kMove, a, i4(2));
    il::Gen* shape_check = check(18, 5);
    il::Gen* late = check(17, 6);
    il::Gen* stays = check(18, 7);
    il::Gen* cvcr = gen(179, a);
    hoist_check_calls(unit_);
    std::vector<il::Gen*> ops = operations(b);
    ops.erase(ops.begin());  // the line marker
    EXPECT_EQ(ops, (std::vector<il::Gen*>{add, shape_check, vshape, ovcr, stays, cvcr, late}));
    EXPECT_TRUE(is_hoisted_check_event(27));
    EXPECT_FALSE(is_hoisted_check_event(6));
}

TEST_F(UnitFinishTest, EntryProloguesGoOnToTheBody) {
    // Blocks: E1 (prologue, falls through), E2 (prologue, returns), BODY.
    LoweringState& s = lowering_state();
    auto block = [&](std::uint32_t flags) {
        il::Oud* b = nullptr;
        front::make_label(&b, 1);
        b->flags |= flags;
        s.current_block = b;
        s.insertion_point = nullptr;
        emit_statement_sid(nullptr);
        return b;
    };
    il::Oud* e1 = block(il::kOudAlternateEntry);
    emit_il_move(0, var("A", il::type::kI4), i4(1));
    ensure_block_efu();
    il::Oud* e2 = block(il::kOudAlternateEntry);
    IlTemplate r{};
    r.opcode = opc::kReturn;
    emit_il(r);
    ensure_block_efu();
    il::Oud* body = block(0);
    e1->link = e2;
    e2->link = body;
    auto entry = [&](il::Oud* b) {
        auto* e = il::new_perm_record<il::Sed>(il::kind::kSed);
        e->block = b;
        return e;
    };
    il::Sed* first = entry(e1);
    first->link = entry(e2);
    unit_->entries = first;
    s.current_block = body;
    close_entry_prologues(unit_);
    std::vector<il::Gen*> ops = operations(e1);
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops[ops.size() - 2]->opcode, opc::kGoto);
    EXPECT_EQ(ops[ops.size() - 2]->operand(1), body);
    EXPECT_EQ(ops.back()->opcode, opc::kEfu);
    EXPECT_EQ(opcodes(e2), (std::vector<int>{opc::kSid, opc::kReturn, opc::kEfu}));
    EXPECT_EQ(s.current_block, body);
}

TEST_F(UnitFinishTest, ChainsBecomeAdjacentAndFlagged) {
    il::Esd* plain = list(1);
    il::Esd* a = list(2);
    il::Esd* side = list(1);
    il::Esd* b = list(2);
    il::Esd* c = list(2, 0x08);  // the call's last piece
    il::Esd* after = list(1);
    finish_argument_lists(unit_);
    EXPECT_EQ(order(), (std::vector<il::Esd*>{plain, a, b, c, side, after}));
    EXPECT_EQ(a->flags & 0x08, 0x08);
    EXPECT_EQ(b->flags & 0x08, 0x08);
    EXPECT_EQ(c->flags & 0x08, 0);
    EXPECT_EQ(unit_->esd_tail, after);
}

TEST_F(UnitFinishTest, OneListChainAndOpenChain) {
    il::Esd* only = list(2, 0x08);
    finish_argument_lists(unit_);
    EXPECT_EQ(only->flags & 0x08, 0);
    list(2);
    RZQ_STOPS_WITH(context_, finish_argument_lists(unit_), "3038");
}

TEST_F(UnitFinishTest, LeadingBytesArePacked) {
    auto imm = [](il::EsdEntry& e, int type, std::uintptr_t v) {
        e.kind = 3;
        e.bytes[0] = static_cast<std::uint8_t>(type);
        e.operand = reinterpret_cast<il::Record*>(v);
    };
    // 1, 1, 2 bytes, then an address entry.
    il::Esd* e = make_esd(unit_, 4, 2);
    imm(e->entries()[0], il::type::kU1, 0x61);
    imm(e->entries()[1], il::type::kU1, 3);
    imm(e->entries()[2], il::type::kI2, 0x0102);
    il::Var* x = var("X", kI4);
    e->entries()[3].kind = 1;
    e->entries()[3].operand = x;
    pack_leading_bytes(e);
    ASSERT_EQ(e->argument_count, 2);
    EXPECT_EQ(e->entries()[0].bytes[0], kI4);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(e->entries()[0].operand), 0x01020361u);
    EXPECT_EQ(e->entries()[1].operand, x);
    EXPECT_EQ(e->entries()[2].operand, nullptr);
    // Four bytes.
    il::Esd* f = make_esd(unit_, 4, 2);
    for (int i = 0; i < 4; ++i) imm(f->entries()[i], il::type::kU1, static_cast<std::uintptr_t>(i + 1));
    pack_leading_bytes(f);
    ASSERT_EQ(f->argument_count, 1);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(f->entries()[0].operand), 0x04030201u);
    // A word first: unchanged.
    il::Esd* g = make_esd(unit_, 3, 1);
    imm(g->entries()[0], kI4, 7);
    imm(g->entries()[1], il::type::kU1, 1);
    imm(g->entries()[2], il::type::kI2, 1);
    pack_leading_bytes(g);
    EXPECT_EQ(g->argument_count, 3);
}

}  // namespace
}  // namespace rzq::lower::testing
