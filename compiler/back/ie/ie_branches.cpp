// Branches and jumps: GOTO, the computed and assigned jumps, the counted
// branch, compare-and-branch of numeric and CHARACTER operands, NOOPT and
// FENCE.
#include "back/ie/ie.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

constexpr int kNoopt = 692, kFence = 606;

// Relations in IL order: LT, LE, EQ, GE, GT, NE.
enum Relation { kLt, kLe, kEq, kGe, kGt, kNe };

Gen* integer_branch(Relation r, ValueTypeCode t, Oud* target, Record* x, Record* y) {
    switch (r) {
        case kLt: return IE_BranchLT(t, target, x, y);
        case kLe: return IE_BranchLE(t, target, x, y);
        case kEq: return IE_BranchEQ(t, target, x, y);
        case kGe: return IE_BranchGE(t, target, x, y);
        case kGt: return IE_BranchGT(t, target, x, y);
        case kNe: return IE_BranchNE(t, target, x, y);
    }
    return nullptr;
}

Record* length_of(const Record* r) {
    if (!r || !il::is_lgs_kind(r->kind)) return nullptr;
    const auto* l = static_cast<const Lgs*>(r);
    return (l->flags & il::lgs_flag::kFourthOperand) ? l->fourth.operand : nullptr;
}

// The byte of a CHARACTER constant operand (an AXD without index and displacement on a CNT).
bool constant_byte(const Record* r, int i, std::int32_t& byte) {
    if (!is_kind(r, il::kind::kAxd)) return false;
    const auto* l = static_cast<const Lgs*>(r);
    if (l->first || l->displacement != 0 || !is_kind(l->link, il::kind::kCnt)) return false;
    const auto* c = static_cast<const Cnt*>(l->link);
    if (c->type != kChar) return false;
    byte = static_cast<std::uint8_t>(c->char_text()[i]);
    return true;
}

Record* address_of(Record* r) {
    Record* a = IE_CreateTemp(address_type());
    IE_LoadAddress(a, r);
    return a;
}

void ie_goto(Gen* gen) { IE_Gen(2, mop::kGoto, gen->operand(1)); }

// The machine jump takes its address register; the targets stay on the block's edges.
void ie_goadr(Gen* gen) { IE_Gen(2, mop::kJmp, IE_InRegister(gen->operand(2))); }

void ie_gotbl(Gen* gen) {
    auto* table = static_cast<il::Btl*>(gen->operand(1));
    Record* index = gen->operand(2);
    if (ie_settings().wide_addresses) ie_error(err::kSameTypes);
    switch (index->type) {
        case kI1: case kI2: case kI4: case kU1: case kU2: case kU4: break;
        default: ie_error(err::kTableIndex);
    }
    index = IE_InRegister(index);
    if (is_kind(table, il::kind::kBtl) && table->default_target) {
        IE_BranchGE(kU4, table->default_target, index, gen->operand(3));
        IE_NewBlock(nullptr);
    }
    Record* entry = IE_CreateTemp(address_type());
    IE_Load(address_type(), entry, IE_CreateAXDScaled(0, table, index, 2, address_type()));
    IE_Gen(2, mop::kJmp, entry);
}

void ie_goext(Gen* gen) {
    Record* to = gen->operand(1);
    if (is_kind(to, il::kind::kOud)) {
        IE_Gen(2, mop::kGoto, to);
        return;
    }
    IE_EntryTargets();
    IE_Gen(2, mop::kJmp, IE_InRegister(to));
}

// The counter (operand 1) counts down; the branch (operand 2) is taken while it is not zero.
void ie_bct(Gen* gen) {
    Record* counter = gen->operand(1);
    auto* target = static_cast<Oud*>(gen->operand(2));
    ValueTypeCode t = counter->type;
    if (ie_settings().managed || ((t == kI8 || t == kU8) && !ie_settings().words64)) {
        IE_GenSub(t, counter, counter, il::make_il_constant(t, 0, 1));
        IE_BranchNE(t, target, counter, il::zero_constant(t));
        return;
    }
    Record* result = IE_isRegister(counter) ? counter : IE_CreateTemp(t);
    Ctd* both = IE_CreateCTD(t, result, IE_CondCode(t));
    ie_state().forced_type = t;
    IE_Gen(4, mop::kSub, both, IE_InRegister(counter), il::make_il_constant(t, 0, 1));
    if (result != counter) IE_Store(t, counter, result);
    ie_state().forced_type = t;
    IE_Gen(3, mop::kBnecc, target, IE_CondCode(t));
}

void numeric_branch(Gen* gen, int relation, bool negated) {
    ValueTypeCode t = gen->type;
    auto* target = static_cast<Oud*>(gen->operand(1));
    Record* x = gen->operand(2);
    Record* y = gen->operand(3);
    bool bad = t == 0 || (t >= 12 && t <= 14) || (t >= 17 && t <= 24) || t == 27 || t >= 31;
    if (bad) ie_error(err::kBranchType);
    if (t == kR4 || t == kR8 || t == kR10) {
        // IE_FBranch numbers: 0 LE, 1 LT, 2 GE, 3 GT, 4 EQ, 5 NE, 6 NLT, 7 NLE, 8 NGE, 9 NGT.
        static const int kPlain[] = {1, 0, 4, 2, 3, 5};
        static const int kNegated[] = {6, 7, -1, 8, 9, -1};
        IE_FBranch(negated ? kNegated[relation] : kPlain[relation], t, target, x, y);
        return;
    }
    if (t == kR16) {
        // g_aflt, g_afle, g_afeq, g_afge, g_afgt, g_afne: 1 when the relation holds.
        Record* v = IE_CreateTemp(kI4);
        IE_CallRoutine(3, v, IE_Helper(static_cast<std::uint32_t>(551 + relation)), IE_ArgsByReference(nullptr, kR16, {x, y}));
        IE_BranchNE(kI4, target, v, IE_CreateCNT(kI4, negated ? 1 : 0));
        return;
    }
    if (negated) ie_error(err::kBranchType);
    integer_branch(static_cast<Relation>(relation), t, target, x, y);
}

// BLT..BNE (160-165); BNLT, BNLE (158, 159) and BNGE, BNGT (166, 167).
void ie_branch(Gen* gen) {
    switch (gen->opcode) {
        case 158: numeric_branch(gen, kLt, true); break;
        case 159: numeric_branch(gen, kLe, true); break;
        case 166: numeric_branch(gen, kGe, true); break;
        case 167: numeric_branch(gen, kGt, true); break;
        default: numeric_branch(gen, gen->opcode - 160, false); break;
    }
}

void ie_character_branch(Gen* gen) {
    auto relation = static_cast<Relation>(gen->opcode - 168);
    auto* target = static_cast<Oud*>(gen->operand(1));
    Record* a = gen->operand(2);
    Record* b = gen->operand(3);
    Record* la = length_of(a);
    Record* lb = length_of(b);
    std::int32_t na = la ? IE_GetValue(la) : 0;
    bool known_a = la && !IE_value_failed;
    std::int32_t nb = lb ? IE_GetValue(lb) : 0;
    bool known_b = lb && !IE_value_failed;
    if (!ie_settings().managed && ie_switches().c_value != 2 && known_a && known_b && na == nb && na > 0) {
        if (na == 1) {
            Record* xa = IE_CreateTemp(kU1);
            IE_Load(kU1, xa, IE_CreateBXD(0, nullptr, nullptr, address_of(a), kU1));
            std::int32_t byte;
            Record* xb;
            if (constant_byte(b, 0, byte)) {
                xb = il::make_il_constant(kU1, 0, static_cast<std::uint32_t>(byte));
            } else {
                xb = IE_CreateTemp(kU1);
                IE_Load(kU1, xb, IE_CreateBXD(0, nullptr, nullptr, address_of(b), kU1));
            }
            integer_branch(relation, kU1, target, xa, xb);
            return;
        }
        Prg* cc = IE_CompareStrings(a, b, na);
        static const int kOpcodes[] = {mop::kBltucc, mop::kBleucc, mop::kBeqcc, mop::kBgeucc, mop::kBgtucc, mop::kBnecc};
        ie_state().forced_type = kU4;
        IE_Gen(3, kOpcodes[relation], target, cc);
        return;
    }
    Record* v = IE_CallCharacterCompare(a, b);
    integer_branch(relation, kI4, target, v, IE_CreateCNT(kI4, 0));
    IE_NewBlock(nullptr);
}

void ie_noopt(Gen* gen) {
    Record* ops[3];
    for (int i = 0; i < 3; ++i) {
        Record* r = i < il::operand_count(gen->opcode) ? gen->operand(i + 1) : nullptr;
        if (r && (r->kind == il::kind::kBxd || r->kind == il::kind::kAxd || r->kind == il::kind::kExd)) {
            Lgs* wrap = IE_CreateBXD(0, nullptr, nullptr, nullptr, r->type);
            wrap->link = r;
            r = wrap;
        }
        ops[i] = r;
    }
    IE_Gen(4, kNoopt, ops[0], ops[1], ops[2]);
}

void ie_fence(Gen* gen) {
    int n = il::operand_count(gen->opcode);
    Record* a = n > 0 ? gen->operand(1) : nullptr;
    Record* b = n > 1 ? gen->operand(2) : nullptr;
    Record* c = n > 2 ? gen->operand(3) : nullptr;
    // A fence without operands (the optimizer's debug fences) orders the
    // optimizer's passes only: it becomes a gen without code.
    IE_Gen(4, !a && !b && !c ? kNoopt : kFence, a, b, c);
}

}  // namespace

il::Btl* IE_EntryTargets() {
    Pud* unit = ie_state().unit;
    int n = 0;
    for (il::Sed* e = unit->entries; e; e = static_cast<il::Sed*>(e->link)) ++n;
    if (n == 0) ie_error(err::kInvalidType);
    auto* btl = il::new_perm_record<il::Btl>(il::kind::kBtl, sizeof(Oud*) * static_cast<std::size_t>(n + 1));
    int i = 0;
    for (il::Sed* e = unit->entries; e; e = static_cast<il::Sed*>(e->link)) btl->targets()[i++] = e->block;
    btl->targets()[i] = unit->first_block;
    btl->count = static_cast<std::uint16_t>(n + 1);
    btl->default_target = nullptr;
    return btl;
}

void IE_install_branch_handlers(Handler* table) {
    table[152] = ie_goto;
    table[153] = ie_goadr;
    table[154] = ie_gotbl;
    table[155] = ie_goext;
    for (int op = 158; op <= 167; ++op) table[op] = ie_branch;
    for (int op = 168; op <= 173; ++op) table[op] = ie_character_branch;
    table[174] = ie_bct;
    table[180] = ie_noopt;
    table[94] = ie_fence;
}

}  // namespace rzq::back::ie
