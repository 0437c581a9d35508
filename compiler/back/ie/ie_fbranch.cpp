// Floating compare-and-branch: the managed branches, the SSE2 and fcomi
// compares that set the flags, and the x87 compare with its status word
// moved to the flags or tested explicitly.
#include "back/ie/ie.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

constexpr int kNstsw = 728, kSahf = 709;

// Relations as IE_FBranch numbers them.
enum Relation { kLe, kLt, kGe, kGt, kEq, kNe, kNlt, kNle, kNge, kNgt };

struct Form {
    int managed;
    int flag_branch;
    int toggled_sahf;  // after sahf with the letter v toggled
    Relation delegate;  // the negated forms under the toggled v
};

constexpr Form kForms[] = {
    {595, 681, mop::kBleucc, kLe},  // LE: fble, fblecc
    {594, 680, mop::kBltucc, kLt},  // LT
    {597, 683, mop::kBgeucc, kGe},  // GE
    {596, 682, mop::kBgtucc, kGt},  // GT
    {592, 678, mop::kBeqcc, kEq},   // EQ
    {593, 679, mop::kBnecc, kNe},   // NE
    {601, 684, 0, kGe},             // NLT: fbuge, fbugecc
    {600, 685, 0, kGt},             // NLE: fbugt, fbugtcc
    {598, 687, 0, kLt},             // NGE: fbult, fbultcc
    {599, 686, 0, kLe},             // NGT: fbule, fbulecc
};

Cnt* u2(std::uint32_t v) { return il::make_il_constant(kU2, 0, v); }

Gen* flag_branch(int opcode, ValueTypeCode t, Oud* target, Prg* cc) {
    ie_state().forced_type = t;
    return IE_Gen(3, opcode, target, cc);
}

// The explicit test of the status word (letter v on).
Gen* status_word_test(Relation r, Oud* target, Record* w) {
    IeState& s = ie_state();
    Prg* cc = IE_CondCode(kI4);
    auto masked = [&](std::uint32_t mask) {
        Record* m = IE_CreateTemp(kU2);
        s.forced_type = kU2;
        IE_Gen(4, mop::kAnd, m, w, u2(mask));
        return m;
    };
    auto test = [&](std::uint32_t mask) {
        s.forced_type = kI4;
        IE_Gen(4, mop::kLcmp, cc, w, u2(mask));
    };
    auto compare = [&](Record* v, std::uint32_t c) {
        s.forced_type = kI4;
        IE_Gen(4, mop::kCmp, cc, v, u2(c));
    };
    switch (r) {
        case kLt: case kNlt:
            compare(masked(0x4500), 0x100);
            return flag_branch(r == kLt ? mop::kBeqcc : mop::kBnecc, kI4, target, cc);
        case kLe: case kNle: {
            Record* t2 = IE_CreateTemp(kU2);
            IE_GenSub(kU2, t2, masked(0x4500), u2(1));
            return r == kLe ? IE_BranchLT(kU2, target, t2, u2(0x4000)) : IE_BranchGE(kU2, target, t2, u2(0x4000));
        }
        case kEq:
            compare(masked(0x4500), 0x4000);
            return flag_branch(mop::kBeqcc, kI4, target, cc);
        case kGe: case kNge:
            test(0x500);
            return flag_branch(r == kGe ? mop::kBeqcc : mop::kBnecc, kI4, target, cc);
        case kGt: case kNgt:
            test(0x4500);
            return flag_branch(r == kGt ? mop::kBeqcc : mop::kBnecc, kI4, target, cc);
        case kNe: {
            Ctd* both = IE_CreateCTD(kU2, IE_CreateTemp(kU2), cc);
            s.forced_type = kU2;
            IE_Gen(4, mop::kExor, both, masked(0x4400), u2(0x4000));
            return flag_branch(mop::kBnecc, kI4, target, cc);
        }
    }
    return nullptr;
}

// The single mask test of the letter v toggled: unordered counts as less and equal.
Gen* toggled_test(Relation r, Oud* target, Record* w) {
    Prg* cc = IE_CondCode(kI4);
    std::uint32_t mask = (r == kLt || r == kGe) ? 0x100 : (r == kLe || r == kGt) ? 0x4100 : 0x4000;
    ie_state().forced_type = kI4;
    IE_Gen(4, mop::kLcmp, cc, w, u2(mask));
    bool taken_when_set = r == kLt || r == kLe || r == kEq;
    return flag_branch(taken_when_set ? mop::kBnecc : mop::kBeqcc, kI4, target, cc);
}

}  // namespace

Gen* IE_FBranch(int relation, ValueTypeCode t, Oud* target, Record* x, Record* y) {
    const IeSettings& st = ie_settings();
    IeState& s = ie_state();
    if (relation < 0 || relation > 9) ie_error(err::kGeneral);
    auto r = static_cast<Relation>(relation);
    const Form& f = kForms[r];
    if (!(t == kR4 || t == kR8 || t == kR16 || t == kR10)) ie_error(err::kNotFloating);
    if (st.managed) {
        Record* a = IE_InRegister(x);
        Record* b = IE_InRegister(y);
        s.forced_type = t;
        return IE_Gen(4, f.managed, target, a, b);
    }
    if (st.sse2_level != 0 && t != kR10) {
        Record* a = IE_InRegister(x);
        Record* b = IE_isRegister(y) ? y : IE_InRegister(y);
        s.forced_type = t;
        IE_Gen(4, mop::kCmp, IE_CondCode(t), a, b);
        return flag_branch(f.flag_branch, t, target, IE_CondCode(t));
    }
    bool negated = r >= kNlt;
    bool toggled = !ie_switches().v;
    if (negated && toggled) return IE_FBranch(f.delegate, t, target, x, y);
    Record* a = IE_InRegister(x);
    Record* b = IE_InRegister(y);
    if (ie_switches().fcomi) {
        Prg* cc = IE_CondCode(kI4);
        s.forced_type = t;
        IE_Gen(4, mop::kFcmpi, cc, a, b);
        return flag_branch(f.flag_branch, kI4, target, cc);
    }
    s.forced_type = t;
    IE_Gen(4, mop::kCmp, IE_CondCode(t), a, b);
    Record* w = IE_CreateTemp(kU2);
    IE_Gen(2, kNstsw, w)->type = kU2;
    if (ie_switches().old_fcmp) return toggled ? toggled_test(r, target, w) : status_word_test(r, target, w);
    Prg* cc = IE_CondCode(kU2);
    IE_Gen(2, kSahf, cc)->type = kU2;
    return flag_branch(toggled ? f.toggled_sahf : f.flag_branch, kU2, target, cc);
}

}  // namespace rzq::back::ie
