// SCAN, VERIFY and INDEX without BACK as inline loops over the bytes of
// their CHARACTER arguments.
#include "back/ie/ie_conversion.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

Cnt* i4(std::int32_t v) { return IE_CreateCNT(kI4, v); }

Record* held(Record* v, ValueTypeCode t) {
    Record* p = IE_NewPrg(t);
    IE_Move(p, v);
    return p;
}

Record* address_of(Record* object) {
    Record* a = IE_NewPrg(address_type());
    IE_LoadAddress(a, object);
    return a;
}

// The byte at base + index + offset, as INTEGER(1).
Record* byte_at(Record* base, Record* index, std::int32_t offset) {
    Record* b = IE_CreateTemp(kI1);
    IE_Load(kI1, b, IE_CreateBXD(offset, nullptr, index, base, kI1));
    return b;
}

// The n-th (from 1) value of the AAD's appended by-value list.
Record* appended_value(const Record* aad, int n) {
    if (!is_kind(aad, il::kind::kAad)) return nullptr;
    auto* values = static_cast<il::Esd*>(static_cast<const il::Aad*>(aad)->words[kAadAppendedValues]);
    if (!values || values->argument_count < n) return nullptr;
    const il::EsdEntry& item = values->entries()[n - 1];
    if (item.kind == 3)
        return il::make_il_constant(item.bytes[0], 0,
                                    static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(item.operand)));
    return item.operand;
}

// BACK absent or the constant false.
bool forward_only(const Record* back) {
    if (!back) return true;
    if (!is_kind(back, il::kind::kCnt)) return false;
    std::int32_t v = IE_GetValue(back);
    return !IE_value_failed && v == 0;
}

bool constant_length(const Record* length, std::int32_t& n) {
    if (!is_kind(length, il::kind::kCnt)) return false;
    n = IE_GetValue(length);
    return !IE_value_failed;
}

void deliver(Record* result, Record* answer) {
    if (il::type_property_table[result->type].size == 4) IE_Move(result, answer);
    else IE_ConvertMove(result, answer);
}

void add_to(ValueTypeCode t, Record* v, std::int32_t k) { IE_GenAdd(t, v, v, IE_CreateCNT(t, k)); }

// SCAN (verify false) and VERIFY of STRING against SET.
void scan_or_verify(bool verify, Record* result, Record* string, Record* set, Record* back, Record* aad) {
    Record* ls = appended_value(aad, 1);
    Record* lt = appended_value(aad, 2);
    if (!forward_only(back) || !ls || !lt) {
        IE_value_failed = true;
        return;
    }
    std::int32_t n = 0;
    if (constant_length(ls, n) && n == 0) {
        IE_Move(result, il::zero_constant(result->type));
        IE_value_failed = false;
        return;
    }
    if (constant_length(lt, n) && n == 0) {
        IE_Move(result, verify ? IE_CreateCNT(kI4, 1) : il::zero_constant(kI4));
        IE_value_failed = false;
        return;
    }
    Record* k = held(il::zero_constant(kI4), kI4);
    Gen* to_end = nullptr;
    // An empty STRING gives 0; an empty SET 0 for SCAN and 1 for VERIFY.
    if (!is_kind(ls, il::kind::kCnt)) {
        to_end = IE_BranchEQ(kI4, nullptr, ls, il::zero_constant(kI4));
        IE_NewBlock(nullptr);
    }
    if (!is_kind(lt, il::kind::kCnt)) {
        Gen* set_not_empty = IE_BranchNE(kI4, nullptr, lt, il::zero_constant(kI4));
        IE_NewBlock(nullptr);
        if (verify) IE_Move(k, i4(1));
        to_end = IE_JoinBranches(to_end, IE_Gen(2, mop::kGoto, nullptr));
        IE_NewBlock(set_not_empty);
    }
    Record* s = address_of(string);
    Record* t = address_of(set);
    Record* i = held(i4(1), kI4);
    Record* count = held(ls, kI4);
    to_end = IE_JoinBranches(to_end, IE_BranchLT(kI4, nullptr, count, i4(1)));
    Oud* outer = IE_NewBlock(nullptr);
    Record* j = held(il::zero_constant(kI4), kI4);
    Record* m = held(lt, kI4);
    Gen* no_inner = IE_BranchLE(kI4, nullptr, m, il::zero_constant(kI4));
    Oud* inner = IE_NewBlock(nullptr);
    Record* c1 = byte_at(s, i, -1);
    Record* c2 = byte_at(t, j, 0);
    if (!verify) {
        Gen* differ = IE_BranchNE(kI1, nullptr, c1, c2);
        IE_NewBlock(nullptr);
        IE_Move(k, i);
        Gen* found = IE_Gen(2, mop::kGoto, nullptr);
        IE_NewBlock(differ);
        add_to(kI4, j, 1);
        add_to(kI4, m, -1);
        IE_BranchGT(kI4, inner, m, il::zero_constant(kI4));
        IE_NewBlock(IE_JoinBranches(found, no_inner));
        to_end = IE_JoinBranches(to_end, IE_BranchNE(kI4, nullptr, k, il::zero_constant(kI4)));
        IE_NewBlock(nullptr);
    } else {
        Gen* in_set = IE_BranchEQ(kI1, nullptr, c1, c2);
        IE_NewBlock(nullptr);
        add_to(kI4, j, 1);
        add_to(kI4, m, -1);
        IE_BranchGT(kI4, inner, m, il::zero_constant(kI4));
        // No byte of SET matched: this position is the answer.
        IE_NewBlock(no_inner);
        IE_Move(k, i);
        to_end = IE_JoinBranches(to_end, IE_Gen(2, mop::kGoto, nullptr));
        IE_NewBlock(in_set);
    }
    add_to(kI4, i, 1);
    add_to(kI4, count, -1);
    IE_BranchNE(kI4, outer, count, il::zero_constant(kI4));
    IE_NewBlock(to_end);
    deliver(result, k);
    IE_value_failed = false;
}

}  // namespace

void IE_InlineScan(ValueTypeCode, Record* result, Record* string, Record* set, Record* back, Record* aad) {
    scan_or_verify(false, result, string, set, back, aad);
}

void IE_InlineVerify(ValueTypeCode, Record* result, Record* string, Record* set, Record* back, Record* aad) {
    scan_or_verify(true, result, string, set, back, aad);
}

void IE_InlineIndex(ValueTypeCode, Record* result, Record* string, Record* substring, Record* back, Record* aad) {
    Record* ls = appended_value(aad, 1);
    Record* lb = appended_value(aad, 2);
    if (!forward_only(back) || !ls || !lb) {
        IE_value_failed = true;
        return;
    }
    std::int32_t n = 0;
    if (constant_length(lb, n) && n == 0) {
        IE_Move(result, i4(1));
        IE_value_failed = false;
        return;
    }
    ValueTypeCode at = address_type();
    Record* answer = IE_NewPrg(kI4);
    Gen* to_end = nullptr;
    if (!is_kind(lb, il::kind::kCnt)) {
        IE_Move(answer, i4(1));
        to_end = IE_BranchEQ(kI4, nullptr, lb, il::zero_constant(kI4));
        IE_NewBlock(nullptr);
    }
    IE_Move(answer, il::zero_constant(kI4));
    Record* s = address_of(string);
    Record* b = address_of(substring);
    Record* d = IE_NewPrg(kI4);
    IE_GenSub(kI4, d, ls, lb);
    Record* e = IE_NewPrg(at);
    IE_GenAdd(at, e, b, lb);
    Record* c = held(il::zero_constant(kI4), kI4);
    Record* count = IE_NewPrg(kI4);
    IE_GenAdd(kI4, count, d, i4(1));
    to_end = IE_JoinBranches(to_end, IE_BranchLT(kI4, nullptr, d, il::zero_constant(kI4)));
    IE_NewBlock(nullptr);
    Record* first = byte_at(b, nullptr, 0);
    // Each candidate: its first byte, then the rest up to the end of SUBSTRING.
    Oud* candidate = IE_NewBlock(nullptr);
    Record* v = IE_NewPrg(at);
    IE_GenAdd(at, v, s, c);
    Gen* next = IE_BranchNE(kI1, nullptr, byte_at(v, nullptr, 0), first);
    IE_NewBlock(nullptr);
    Record* p = IE_NewPrg(at);
    IE_GenAdd(at, p, v, IE_CreateCNT(at, 1));
    Record* q = IE_NewPrg(at);
    IE_GenAdd(at, q, b, IE_CreateCNT(at, 1));
    Oud* rest = IE_NewBlock(nullptr);
    Gen* matched = IE_BranchEQ(at, nullptr, q, e);
    IE_NewBlock(nullptr);
    next = IE_JoinBranches(next, IE_BranchNE(kI1, nullptr, byte_at(p, nullptr, 0), byte_at(q, nullptr, 0)));
    IE_NewBlock(nullptr);
    add_to(at, p, 1);
    add_to(at, q, 1);
    IE_Gen(2, mop::kGoto, rest);
    IE_NewBlock(matched);
    IE_GenAdd(kI4, answer, c, i4(1));
    to_end = IE_JoinBranches(to_end, IE_Gen(2, mop::kGoto, nullptr));
    IE_NewBlock(next);
    add_to(kI4, c, 1);
    add_to(kI4, count, -1);
    IE_BranchNE(kI4, candidate, count, il::zero_constant(kI4));
    IE_NewBlock(to_end);
    deliver(result, answer);
    IE_value_failed = false;
}

}  // namespace rzq::back::ie
