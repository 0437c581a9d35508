#include "back/encoder.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "back/coff_writer.h"
#include "il/backend_env.h"
#include "il/internal_error.h"

namespace rzq::back {

namespace {

// Template flags.
constexpr std::uint8_t kW = 0x01;
constexpr std::uint8_t kModrm = 0x08;
constexpr std::uint8_t kAnyImm8 = 0x80;

// Operand kinds.
enum : std::uint8_t {
    kR = 1, kM = 5, kImm = 6, kImm8 = 8, kRm = 12, kStAny = 14, kStTop = 15, kAcc = 16, kCl = 17,
    kOne = 10, kLabel = 20, kRmByte = 47, kRmWord = 48, kMem32 = 52, kMem64 = 53, kMemWord = 51, kSse = 55,
    kImmOrLabel = 57,  // an immediate, symbol address or a block's address
    kSymbolOnly = 58,
    kAbsolute = 59,    // memory without base or index (the accumulator moves' offset)
    // Kind 12 by the register file the instruction reads: an SSE register
    // in a general register's place (or the reverse) would encode as another
    // register.
    kGm = 60,  // general register or memory
    kXm = 61,  // SSE register or memory
};

// Actions.
enum : std::uint8_t {
    aImm8 = 2, aImm16 = 3, aReg = 7, aRmReg = 8, aAddIndex = 10, aAddReg = 11, aNone = 12, aMem = 13,
    aRegOrMem = 15, aImm = 16, aRel32 = 18, aRel8 = 19, aLiteral = 23,
};

struct Template {
    int code;
    std::uint8_t mode;
    std::uint8_t flags;
    std::int32_t opcode;
    std::int8_t digit;
    std::uint8_t kinds[3];
    std::uint8_t count;
    std::uint8_t actions[10];  // (selector, action) pairs, ended by selector 0
};

// The instruction code of a mnemonic; the first row when it is spelled twice.
int code_of(const char* name) {
    for (int c = 100; c <= 561; ++c)
        if (std::strcmp(mnemonic(c), name) == 0) return c;
    il::report_internal_error(0x8a0001);
}

std::vector<Template> build_templates() {
    std::vector<Template> t;
    auto add = [&](int code, int mode, int flags, int opcode, int digit, std::initializer_list<int> kinds,
                   std::initializer_list<int> actions) {
        Template x{};
        x.code = code;
        x.mode = static_cast<std::uint8_t>(mode);
        x.flags = static_cast<std::uint8_t>(flags);
        x.opcode = opcode;
        x.digit = static_cast<std::int8_t>(digit);
        int i = 0;
        for (int k : kinds) x.kinds[i++] = static_cast<std::uint8_t>(k);
        x.count = static_cast<std::uint8_t>(i);
        i = 0;
        for (int a : actions) x.actions[i++] = static_cast<std::uint8_t>(a);
        t.push_back(x);
    };
    const struct { int code, digit; } alu[] = {{ins::kAdd, 0}, {ins::kOr, 1}, {ins::kAdc, 2}, {ins::kSbb, 3},
                                              {ins::kAnd, 4}, {ins::kSub, 5}, {ins::kXor, 6}, {ins::kCmp, 7}};
    for (const auto& a : alu) {
        int b = a.digit * 8;
        add(a.code, 6, kModrm, 0x83, a.digit, {kGm, kImm8}, {1, aRegOrMem, 2, aImm8});
        add(a.code, 7, kW, b + 4, -1, {kAcc, kImm}, {1, aNone, 2, aImm});
        add(a.code, 7, kW | kModrm, 0x80, a.digit, {kGm, kImm}, {1, aRegOrMem, 2, aImm});
        add(a.code, 7, kW | kModrm, b, -1, {kGm, kR}, {2, aReg, 1, aRegOrMem});
        add(a.code, 7, kW | kModrm, b + 2, -1, {kR, kGm}, {1, aReg, 2, aRegOrMem});
    }
    add(ins::kMov, 7, kW | kModrm, 0x88, -1, {kGm, kR}, {2, aReg, 1, aRegOrMem});
    add(ins::kMov, 7, kW | kModrm, 0x8a, -1, {kR, kGm}, {1, aReg, 2, aRegOrMem});
    // The accumulator and an absolute address: no ModRM byte, the offset follows.
    add(ins::kMov, 7, kW, 0xa0, -1, {kAcc, kAbsolute}, {1, aNone, 2, aMem});
    add(ins::kMov, 7, kW, 0xa2, -1, {kAbsolute, kAcc}, {1, aMem, 2, aNone});
    add(ins::kMov, 2, 0, 0xb0, -1, {kR, kImm}, {1, aAddReg, 2, aImm});
    add(ins::kMov, 6, 0, 0xb8, -1, {kR, kImmOrLabel}, {1, aAddReg, 2, aImm});
    add(ins::kMov, 7, kW | kModrm, 0xc6, 0, {kM, kImmOrLabel}, {1, aMem, 2, aImm});
    add(ins::kPush, 6, kModrm, 0xff, 6, {kM}, {1, aMem});
    add(ins::kPush, 6, 0, 0x50, -1, {kR}, {1, aAddReg});
    add(ins::kPush, 6, 0, 0x6a, -1, {kImm8}, {1, aImm8});
    add(ins::kPush, 6, 0, 0x68, -1, {kImmOrLabel}, {1, aImm});
    add(ins::kPop, 6, 0, 0x58, -1, {kR}, {1, aAddReg});
    add(ins::kPop, 6, kModrm, 0x8f, 0, {kM}, {1, aMem});
    add(ins::kCall, 6, 0, 0xe8, -1, {kImm}, {1, aImm});
    add(ins::kCall, 6, kModrm, 0xff, 2, {kGm}, {1, aRegOrMem});
    add(ins::kRet, 1, 0, 0xc3, -1, {}, {});
    add(ins::kRet, 1, 0, 0xc2, -1, {kImm}, {1, aImm16});
    add(ins::kJmp, 2, 0, 0xeb, -1, {kLabel}, {1, aRel8});
    add(ins::kJmp, 6, 0, 0xe9, -1, {kLabel}, {1, aRel32});
    add(ins::kJmp, 6, 0, 0xe9, -1, {kSymbolOnly}, {1, aImm});
    add(ins::kJmp, 6, kModrm, 0xff, 4, {kGm}, {1, aRegOrMem});
    for (int code = ins::kJa; code <= ins::kJne + 16; ++code) {
        static const std::map<std::string, int> cc = {
            {"jo", 0}, {"jno", 1}, {"jb", 2}, {"jc", 2}, {"jnae", 2}, {"jae", 3}, {"jnb", 3}, {"jnc", 3},
            {"je", 4}, {"jz", 4}, {"jne", 5}, {"jnz", 5}, {"jbe", 6}, {"jna", 6}, {"ja", 7}, {"jnbe", 7},
            {"js", 8}, {"jns", 9}, {"jp", 10}, {"jpe", 10}, {"jnp", 11}, {"jl", 12}, {"jnge", 12},
            {"jge", 13}, {"jnl", 13}, {"jle", 14}, {"jng", 14}, {"jg", 15}, {"jnle", 15}};
        auto it = cc.find(mnemonic(code));
        if (it == cc.end()) continue;
        add(code, 2, 0, 0x70 + it->second, -1, {kLabel}, {1, aRel8});
        add(code, 6, 0, 0x0f80 + it->second, -1, {kLabel}, {1, aRel32});
    }
    add(ins::kLea, 6, kModrm, 0x8d, -1, {kR, kM}, {1, aReg, 2, aMem});
    add(ins::kLeave, 1, 0, 0xc9, -1, {}, {});
    add(ins::kNop, 1, 0, 0x90, -1, {}, {});
    add(ins::kCdq, 1, 0, 0x99, -1, {}, {});
    add(ins::kInc, 7, kW | kModrm, 0xfe, 0, {kGm}, {1, aRegOrMem});
    add(ins::kDec, 7, kW | kModrm, 0xfe, 1, {kGm}, {1, aRegOrMem});
    add(ins::kNot, 7, kW | kModrm, 0xf6, 2, {kGm}, {1, aRegOrMem});
    add(ins::kNeg, 7, kW | kModrm, 0xf6, 3, {kGm}, {1, aRegOrMem});
    add(ins::kImul, 6, kModrm, 0x0faf, -1, {kR, kGm}, {1, aReg, 2, aRegOrMem});
    add(ins::kImul, 7, kW | kModrm, 0xf6, 5, {kGm}, {1, aRegOrMem});
    add(ins::kIdiv, 7, kW | kModrm, 0xf6, 7, {kGm}, {1, aRegOrMem});
    add(ins::kTest, 7, kW | kModrm, 0x84, -1, {kGm, kR}, {2, aReg, 1, aRegOrMem});
    add(ins::kTest, 7, kW, 0xa8, -1, {kAcc, kImm}, {1, aNone, 2, aImm});
    add(ins::kTest, 7, kW | kModrm, 0xf6, 0, {kGm, kImm}, {1, aRegOrMem, 2, aImm});
    const struct { int code, digit; } shifts[] = {{ins::kShl, 4}, {ins::kShr, 5}, {ins::kSar, 7}};
    for (const auto& s : shifts) {
        add(s.code, 7, kW | kModrm | kAnyImm8, 0xc0, s.digit, {kGm, kImm8}, {1, aRegOrMem, 2, aImm8});
        add(s.code, 7, kW | kModrm, 0xd2, s.digit, {kGm, kCl}, {1, aRegOrMem, 2, aNone});
    }
    add(ins::kMovsx, 6, kModrm, 0x0fbe, -1, {kR, kRmByte}, {1, aReg, 2, aRegOrMem});
    add(ins::kMovsx, 6, kModrm, 0x0fbf, -1, {kR, kRmWord}, {1, aReg, 2, aRegOrMem});
    add(ins::kMovzx, 6, kModrm, 0x0fb6, -1, {kR, kRmByte}, {1, aReg, 2, aRegOrMem});
    add(ins::kMovzx, 6, kModrm, 0x0fb7, -1, {kR, kRmWord}, {1, aReg, 2, aRegOrMem});
    // x87.
    const struct { int code, m32, m64, d, ext, extd; } loads[] = {
        {ins::kFld, 0xd9, 0xdd, 0, 0xdb, 5}, {ins::kFst, 0xd9, 0xdd, 2, -1, 0}, {ins::kFstp, 0xd9, 0xdd, 3, 0xdb, 7}};
    for (const auto& l : loads) {
        add(l.code, 9, kModrm, l.m32, l.d, {kMem32}, {1, aMem});
        add(l.code, 9, kModrm, l.m64, l.d, {kMem64}, {1, aMem});
        if (l.ext > 0) add(l.code, 11, kModrm, l.ext, l.extd, {kM}, {1, aMem});
    }
    add(ins::kFld, 9, 0, 0xd9c0, -1, {kStAny}, {1, aAddIndex});
    // The x87 moves name the destination position too; a load always pushes,
    // so the first operand is implicit.
    add(ins::kFld, 9, 0, 0xd9c0, -1, {kStAny, kStAny}, {1, aNone, 2, aAddIndex});
    add(ins::kFld, 9, kModrm, 0xd9, 0, {kStAny, kMem32}, {1, aNone, 2, aMem});
    add(ins::kFld, 9, kModrm, 0xdd, 0, {kStAny, kMem64}, {1, aNone, 2, aMem});
    add(ins::kFst, 9, 0, 0xddd0, -1, {kStAny}, {1, aAddIndex});
    add(ins::kFstp, 9, 0, 0xddd8, -1, {kStAny}, {1, aAddIndex});
    const struct { int code, d, st_sti, sti_st, pop; } arith[] = {
        {ins::kFadd, 0, 0xd8c0, 0xdcc0, 0xdec1}, {ins::kFmul, 1, 0xd8c8, 0xdcc8, 0xdec9},
        {ins::kFsub, 4, 0xd8e0, 0xdce8, 0xdee9}, {ins::kFsubr, 5, 0xd8e8, 0xdce0, 0xdee1},
        {ins::kFdiv, 6, 0xd8f0, 0xdcf8, 0xdef9}, {ins::kFdivr, 7, 0xd8f8, 0xdcf0, 0xdef1}};
    for (const auto& a : arith) {
        add(a.code, 8, kModrm, 0xd8, a.d, {kM}, {1, aMem});
        add(a.code, 9, kModrm, 0xdc, a.d, {kM}, {1, aMem});
        add(a.code, 9, 0, a.st_sti, -1, {kStTop, kStAny}, {2, aAddIndex});
        add(a.code, 9, 0, a.sti_st, -1, {kStAny, kStTop}, {1, aAddIndex});
        add(a.code, 9, 0, a.pop, -1, {}, {});
    }
    const struct { int code, base; } pops[] = {{ins::kFaddp, 0xdec0}, {ins::kFmulp, 0xdec8},
                                               {ins::kFsubp, 0xdee8}, {ins::kFsubrp, 0xdee0}};
    for (const auto& p : pops) {
        add(p.code, 9, 0, p.base, -1, {kStAny, kStTop}, {1, aAddIndex});
        add(p.code, 9, 0, p.base + 1, -1, {}, {});
    }
    // Any size: the byte size class of fxch is taken as the doubleword one.
    add(ins::kFxch, 1, 0, 0xd9c8, -1, {kStAny}, {1, aAddIndex});
    add(ins::kFxch, 1, 0, 0xd9c9, -1, {}, {});
    add(ins::kFldz, 1, 0, 0xd9ee, -1, {}, {});
    add(ins::kFld1, 1, 0, 0xd9e8, -1, {}, {});
    add(ins::kFchs, 1, 0, 0xd9e0, -1, {}, {});
    add(ins::kFild, 1, kModrm, 0xdb, 0, {kMem32}, {1, aMem});
    add(ins::kFild, 1, kModrm, 0xdf, 5, {kMem64}, {1, aMem});
    add(ins::kFild, 1, kModrm, 0xdf, 0, {kMemWord}, {1, aMem});
    add(ins::kFistp, 1, kModrm, 0xdb, 3, {kMem32}, {1, aMem});
    add(ins::kFistp, 1, kModrm, 0xdf, 7, {kMem64}, {1, aMem});
    add(ins::kFcom, 9, 0, 0xd8d0, -1, {kStAny}, {1, aAddIndex});
    add(ins::kFcomp, 9, 0, 0xd8d8, -1, {kStAny}, {1, aAddIndex});
    add(ins::kFcompp, 1, 0, 0xded9, -1, {}, {});
    add(ins::kFucom, 9, 0, 0xdde0, -1, {kStAny}, {1, aAddIndex});
    add(ins::kFucomp, 9, 0, 0xdde8, -1, {kStAny}, {1, aAddIndex});
    add(ins::kFucompp, 1, 0, 0xdae9, -1, {}, {});
    // More x87 forms.
    add(code_of("fdivp"), 9, 0, 0xdef8, -1, {kStAny, kStTop}, {1, aAddIndex});
    add(code_of("fdivp"), 9, 0, 0xdef9, -1, {}, {});
    add(code_of("fdivrp"), 9, 0, 0xdef0, -1, {kStAny, kStTop}, {1, aAddIndex});
    add(code_of("fdivrp"), 9, 0, 0xdef1, -1, {}, {});
    const struct { const char* name; int digit; } iarith[] = {{"fiadd", 0}, {"fimul", 1}, {"ficom", 2}, {"ficomp", 3},
                                                          {"fisub", 4}, {"fisubr", 5}, {"fidiv", 6}, {"fidivr", 7}};
    for (const auto& a : iarith) {
        add(code_of(a.name), 1, kModrm, 0xda, a.digit, {kMem32}, {1, aMem});
        add(code_of(a.name), 1, kModrm, 0xde, a.digit, {kMemWord}, {1, aMem});
    }
    add(ins::kFcom, 8, kModrm, 0xd8, 2, {kM}, {1, aMem});
    add(ins::kFcom, 9, kModrm, 0xdc, 2, {kM}, {1, aMem});
    add(ins::kFcomp, 8, kModrm, 0xd8, 3, {kM}, {1, aMem});
    add(ins::kFcomp, 9, kModrm, 0xdc, 3, {kM}, {1, aMem});
    add(ins::kFcom, 9, 0, 0xd8d1, -1, {}, {});
    add(ins::kFcomp, 9, 0, 0xd8d9, -1, {}, {});
    add(ins::kFucom, 9, 0, 0xdde1, -1, {}, {});
    add(ins::kFucomp, 9, 0, 0xdde9, -1, {}, {});
    const struct { int code, base; } comi[] = {{ins::kFcomi, 0xdbf0}, {ins::kFcomip, 0xdff0},
                                               {ins::kFucomi, 0xdbe8}, {ins::kFucomip, 0xdfe8}};
    for (const auto& c : comi) add(c.code, 9, 0, c.base, -1, {kStTop, kStAny}, {2, aAddIndex});
    add(ins::kFist, 1, kModrm, 0xdb, 2, {kMem32}, {1, aMem});
    add(ins::kFist, 1, kModrm, 0xdf, 2, {kMemWord}, {1, aMem});
    add(ins::kFistp, 1, kModrm, 0xdf, 3, {kMemWord}, {1, aMem});
    add(code_of("fldcw"), 1, kModrm, 0xd9, 5, {kM}, {1, aMem});
    add(code_of("fnstcw"), 1, kModrm, 0xd9, 7, {kM}, {1, aMem});
    add(code_of("fnstsw"), 1, 0, 0xdfe0, -1, {kAcc}, {1, aNone});
    add(code_of("fnstsw"), 1, kModrm, 0xdd, 7, {kM}, {1, aMem});
    const struct { const char* name; int opcode; } x87[] = {
        {"fabs", 0xd9e1}, {"ftst", 0xd9e4}, {"fxam", 0xd9e5}, {"fldl2t", 0xd9e9}, {"fldl2e", 0xd9ea},
        {"fldpi", 0xd9eb}, {"fldlg2", 0xd9ec}, {"fldln2", 0xd9ed}, {"f2xm1", 0xd9f0}, {"fyl2x", 0xd9f1},
        {"fptan", 0xd9f2}, {"fpatan", 0xd9f3}, {"fxtract", 0xd9f4}, {"fprem1", 0xd9f5}, {"fdecstp", 0xd9f6},
        {"fincstp", 0xd9f7}, {"fprem", 0xd9f8}, {"fyl2xp1", 0xd9f9}, {"fsqrt", 0xd9fa}, {"fsincos", 0xd9fb},
        {"frndint", 0xd9fc}, {"fscale", 0xd9fd}, {"fsin", 0xd9fe}, {"fcos", 0xd9ff}, {"fwait", 0x9b}};
    for (const auto& x : x87) add(code_of(x.name), 1, 0, x.opcode, -1, {}, {});
    // Constant loads into a named stack position (the position is implicit).
    const struct { int code, opcode; } constants[] = {
        {ins::kFldz, 0xd9ee}, {ins::kFld1, 0xd9e8}, {ins::kFldl2t, 0xd9e9}, {ins::kFldl2e, 0xd9ea},
        {ins::kFldpi, 0xd9eb}, {ins::kFldlg2, 0xd9ec}, {ins::kFldln2, 0xd9ed}};
    for (const auto& c : constants) add(c.code, 1, 0, c.opcode, -1, {kStAny}, {1, aNone});
    // fcmovcc st, st(i).
    const struct { int code, opcode; } fcmov[] = {
        {ins::kFcmovb, 0xdac0}, {ins::kFcmove, 0xdac8}, {ins::kFcmovbe, 0xdad0}, {code_of("fcmovu"), 0xdad8},
        {ins::kFcmovnb, 0xdbc0}, {ins::kFcmovne, 0xdbc8}, {ins::kFcmovnbe, 0xdbd0}, {code_of("fcmovnu"), 0xdbd8}};
    for (const auto& c : fcmov) add(c.code, 9, 0, c.opcode, -1, {kStTop, kStAny}, {1, aNone, 2, aAddIndex});
    // The repeated string instructions; the prefix is part of the opcode.
    const struct { int code, opcode; } strings[] = {
        {ins::kRepMovsb, 0xf3a4}, {ins::kRepMovsw, 0xf366a5}, {ins::kRepMovsd, 0xf3a5},
        {ins::kRepStosb, 0xf3aa}, {ins::kRepStosw, 0xf366ab}, {ins::kRepStosd, 0xf3ab},
        {ins::kRepeCmpsb, 0xf3a6}, {ins::kRepeCmpsw, 0xf366a7}, {ins::kRepeCmpsd, 0xf3a7},
        {code_of("repe_scasb"), 0xf3ae}, {code_of("repe_scasw"), 0xf366af}, {code_of("repe_scasd"), 0xf3af},
        {code_of("repne_cmpsb"), 0xf2a6}, {ins::kRepneScasb, 0xf2ae}};
    for (const auto& x : strings) add(x.code, 1, 0, x.opcode, -1, {}, {});
    // Prefetch hints: 0F 18 /digit on a memory operand of any size.
    const struct { int code, digit; } prefetches[] = {
        {ins::kPrefetchnta, 0}, {ins::kPrefetcht0, 1}, {ins::kPrefetcht1, 2}, {ins::kPrefetcht2, 3}};
    for (const auto& x : prefetches) add(x.code, 1, kModrm, 0x0f18, x.digit, {kM}, {1, aMem});
    add(ins::kXadd, 7, kW | kModrm, 0x0fc0, -1, {kGm, kR}, {2, aReg, 1, aRegOrMem});
    // More integer forms.
    add(ins::kCbw, 1, 0, 0x6698, -1, {}, {});
    add(ins::kCwd, 1, 0, 0x6699, -1, {}, {});
    add(code_of("div"), 7, kW | kModrm, 0xf6, 6, {kGm}, {1, aRegOrMem});
    add(code_of("mul"), 7, kW | kModrm, 0xf6, 4, {kGm}, {1, aRegOrMem});
    add(ins::kImul, 6, kModrm, 0x6b, -1, {kR, kGm, kImm8}, {1, aReg, 2, aRegOrMem, 3, aImm8});
    add(ins::kImul, 6, kModrm, 0x69, -1, {kR, kGm, kImm}, {1, aReg, 2, aRegOrMem, 3, aImm});
    const struct { const char* name; int digit; } rotates[] = {{"rol", 0}, {"ror", 1}, {"rcl", 2}, {"rcr", 3}};
    for (const auto& r : rotates) {
        add(code_of(r.name), 7, kW | kModrm, 0xd0, r.digit, {kGm, kOne}, {1, aRegOrMem, 2, aNone});
        add(code_of(r.name), 7, kW | kModrm | kAnyImm8, 0xc0, r.digit, {kGm, kImm8}, {1, aRegOrMem, 2, aImm8});
        add(code_of(r.name), 7, kW | kModrm, 0xd2, r.digit, {kGm, kCl}, {1, aRegOrMem, 2, aNone});
    }
    const struct { const char* name; int cc; } setcc[] = {
        {"seto", 0}, {"setno", 1}, {"setb", 2}, {"setc", 2}, {"setnae", 2}, {"setae", 3}, {"setnb", 3},
        {"setnc", 3}, {"sete", 4}, {"setz", 4}, {"setne", 5}, {"setnz", 5}, {"setbe", 6}, {"setna", 6},
        {"seta", 7}, {"setnbe", 7}, {"sets", 8}, {"setns", 9}, {"setp", 10}, {"setpe", 10}, {"setnp", 11},
        {"setpo", 11}, {"setl", 12}, {"setnge", 12}, {"setge", 13}, {"setnl", 13}, {"setle", 14},
        {"setng", 14}, {"setg", 15}, {"setnle", 15}};
    for (const auto& c : setcc) add(code_of(c.name), 1, kModrm, 0x0f90 + c.cc, 0, {kRmByte}, {1, aRegOrMem});
    const struct { const char* name; int cc; } cmov[] = {
        {"cmovb", 2}, {"cmovc", 2}, {"cmovnae", 2}, {"cmovae", 3}, {"cmovnb", 3}, {"cmovnc", 3}, {"cmove", 4},
        {"cmovne", 5}, {"cmovbe", 6}, {"cmovna", 6}, {"cmova", 7}, {"cmovnbe", 7}, {"cmovl", 12},
        {"cmovnge", 12}, {"cmovge", 13}, {"cmovnl", 13}, {"cmovle", 14}, {"cmovng", 14}, {"cmovg", 15},
        {"cmovnle", 15}};
    for (const auto& c : cmov) add(code_of(c.name), 6, kModrm, 0x0f40 + c.cc, -1, {kR, kGm}, {1, aReg, 2, aRegOrMem});
    add(code_of("bt"), 6, kModrm, 0x0fa3, -1, {kGm, kR}, {2, aReg, 1, aRegOrMem});
    add(code_of("bts"), 6, kModrm, 0x0fab, -1, {kGm, kR}, {2, aReg, 1, aRegOrMem});
    add(code_of("btr"), 6, kModrm, 0x0fb3, -1, {kGm, kR}, {2, aReg, 1, aRegOrMem});
    add(code_of("bt"), 6, kModrm | kAnyImm8, 0x0fba, 4, {kGm, kImm8}, {1, aRegOrMem, 2, aImm8});
    add(code_of("bts"), 6, kModrm | kAnyImm8, 0x0fba, 5, {kGm, kImm8}, {1, aRegOrMem, 2, aImm8});
    add(code_of("btr"), 6, kModrm | kAnyImm8, 0x0fba, 6, {kGm, kImm8}, {1, aRegOrMem, 2, aImm8});
    add(code_of("sahf"), 1, 0, 0x9e, -1, {}, {});
    add(code_of("xchg"), 7, kW | kModrm, 0x86, -1, {kGm, kR}, {2, aReg, 1, aRegOrMem});
    add(code_of("xchg"), 7, kW | kModrm, 0x86, -1, {kR, kGm}, {1, aReg, 2, aRegOrMem});
    // The string movsd (no operands) shares its name with the SSE scalar move.
    add(code_of("movsd"), 1, 0, 0xa5, -1, {}, {});
    // SSE and SSE2 scalar, packed and integer forms: (xmm, xmm/m) and the stores (xmm/m, xmm).
    const struct { const char* name; int load, store; } moves[] = {
        {"movss", 0xf30f10, 0xf30f11}, {"movsd", 0xf20f10, 0xf20f11}, {"movaps", 0x0f28, 0x0f29},
        {"movapd", 0x660f28, 0x660f29}, {"movups", 0x0f10, 0x0f11}, {"movupd", 0x660f10, 0x660f11},
        {"movdqa", 0x660f6f, 0x660f7f}, {"movdqu", 0xf30f6f, 0xf30f7f}, {"movd", 0x660f6e, 0x660f7e}};
    for (const auto& m : moves) {
        int other = std::strcmp(m.name, "movd") == 0 ? kGm : kXm;
        add(code_of(m.name), 7, kModrm, m.load, -1, {kSse, other}, {1, aReg, 2, aRegOrMem});
        add(code_of(m.name), 7, kModrm, m.store, -1, {other, kSse}, {2, aReg, 1, aRegOrMem});
    }
    // The half-register moves have memory forms only.
    const struct { const char* name; int load, store; } halves[] = {
        {"movhps", 0x0f16, 0x0f17}, {"movhpd", 0x660f16, 0x660f17}, {"movlps", 0x0f12, 0x0f13},
        {"movlpd", 0x660f12, 0x660f13}};
    for (const auto& m : halves) {
        add(code_of(m.name), 7, kModrm, m.load, -1, {kSse, kM}, {1, aReg, 2, aMem});
        add(code_of(m.name), 7, kModrm, m.store, -1, {kM, kSse}, {2, aReg, 1, aMem});
    }
    const struct { const char* name; int opcode; } sse[] = {
        {"addss", 0xf30f58}, {"addsd", 0xf20f58}, {"subss", 0xf30f5c}, {"subsd", 0xf20f5c},
        {"mulss", 0xf30f59}, {"mulsd", 0xf20f59}, {"divss", 0xf30f5e}, {"divsd", 0xf20f5e},
        {"sqrtss", 0xf30f51}, {"sqrtsd", 0xf20f51}, {"maxss", 0xf30f5f}, {"maxsd", 0xf20f5f},
        {"minss", 0xf30f5d}, {"minsd", 0xf20f5d}, {"cvtsd2ss", 0xf20f5a}, {"cvtss2sd", 0xf30f5a},
        {"cvtsi2sd", 0xf20f2a}, {"cvtsi2ss", 0xf30f2a}, {"andps", 0x0f54}, {"andpd", 0x660f54},
        {"andnps", 0x0f55}, {"andnpd", 0x660f55}, {"orps", 0x0f56}, {"orpd", 0x660f56}, {"xorps", 0x0f57},
        {"xorpd", 0x660f57}, {"comiss", 0x0f2f}, {"comisd", 0x660f2f}, {"ucomiss", 0x0f2e},
        {"ucomisd", 0x660f2e}, {"sqrtps", 0x0f51}, {"sqrtpd", 0x660f51}, {"maxps", 0x0f5f}, {"maxpd", 0x660f5f},
        {"minps", 0x0f5d}, {"minpd", 0x660f5d}, {"addps", 0x0f58}, {"addpd", 0x660f58}, {"mulps", 0x0f59},
        {"mulpd", 0x660f59}, {"subps", 0x0f5c}, {"subpd", 0x660f5c}, {"divps", 0x0f5e}, {"divpd", 0x660f5e},
        {"unpckhps", 0x0f15}, {"unpckhpd", 0x660f15}, {"unpcklps", 0x0f14}, {"unpcklpd", 0x660f14},
        {"cvtdq2pd", 0xf30fe6}, {"cvtdq2ps", 0x0f5b}, {"cvtpd2ps", 0x660f5a}, {"cvtps2pd", 0x0f5a},
        {"cvttps2dq", 0xf30f5b}, {"cvttpd2dq", 0x660fe6}, {"paddw", 0x660ffd}, {"paddd", 0x660ffe},
        {"paddq", 0x660fd4}, {"pxor", 0x660fef}, {"pmuludq", 0x660ff4}, {"psubd", 0x660ffa},
        {"pand", 0x660fdb}, {"pandn", 0x660fdf}, {"punpckldq", 0x660f62}, {"punpckhdq", 0x660f6a},
        {"pcmpeqd", 0x660f76}, {"pcmpgtd", 0x660f66}, {"por", 0x660feb}};
    for (const auto& x : sse) {
        int source = std::strncmp(x.name, "cvtsi2", 6) == 0 ? kGm : kXm;
        add(code_of(x.name), 7, kModrm, x.opcode, -1, {kSse, source}, {1, aReg, 2, aRegOrMem});
    }
    // Register forms only: with a memory operand these opcodes are movlps and movhps.
    add(code_of("movhlps"), 7, kModrm, 0x0f12, -1, {kSse, kSse}, {1, aReg, 2, aRmReg});
    add(code_of("movlhps"), 7, kModrm, 0x0f16, -1, {kSse, kSse}, {1, aReg, 2, aRmReg});
    add(code_of("cvttsd2si"), 7, kModrm, 0xf20f2c, -1, {kR, kXm}, {1, aReg, 2, aRegOrMem});
    add(code_of("cvttss2si"), 7, kModrm, 0xf30f2c, -1, {kR, kXm}, {1, aReg, 2, aRegOrMem});
    // The compare forms carry their predicate as a literal immediate byte.
    const char* const predicates[] = {"eq", "lt", "le", nullptr, "neq", "nlt", "nle"};
    for (int p = 0; p < 7; ++p) {
        if (!predicates[p]) continue;
        const struct { const char* suffix; int opcode; } forms[] = {
            {"ss", 0xf30fc2}, {"sd", 0xf20fc2}, {"ps", 0x0fc2}, {"pd", 0x660fc2}};
        for (const auto& f : forms) {
            std::string name = std::string("cmp") + predicates[p] + f.suffix;
            add(code_of(name.c_str()), 7, kModrm, f.opcode, -1, {kSse, kXm}, {1, aReg, 2, aRegOrMem, 1, aLiteral, p});
        }
    }
    const struct { const char* name; int opcode; } shuffles[] = {{"shufps", 0x0fc6}, {"shufpd", 0x660fc6},
                                                               {"pshufd", 0x660f70}};
    for (const auto& x : shuffles)
        add(code_of(x.name), 7, kModrm | kAnyImm8, x.opcode, -1, {kSse, kXm, kImm8},
            {1, aReg, 2, aRegOrMem, 3, aImm8});
    const struct { const char* name; int opcode, digit; } pshifts[] = {
        {"pslldq", 0x660f73, 7}, {"psrldq", 0x660f73, 3}, {"pslld", 0x660f72, 6}, {"psllq", 0x660f73, 6},
        {"psrld", 0x660f72, 2}, {"psrlq", 0x660f73, 2}, {"psrad", 0x660f72, 4}};
    for (const auto& x : pshifts)
        add(code_of(x.name), 7, kModrm | kAnyImm8, x.opcode, x.digit, {kSse, kImm8}, {1, aRegOrMem, 2, aImm8});
    return t;
}

const std::vector<Template>& templates() {
    static const std::vector<Template> t = build_templates();
    return t;
}

struct Fixup {
    std::int32_t offset;
    std::uint8_t length_to_end;
    std::uint8_t field_offset;
    std::int16_t code;
    int label;
};

struct EncoderState {
    std::int32_t procedure_bytes = 0;
    std::vector<std::int32_t> label_table;
    std::vector<Fixup> fixups;
    std::vector<DeferredRelocation> relocations;
};

EncoderState& st() {
    static EncoderState s;
    return s;
}

bool is_general(const MachineOperand* o) { return o && o->type == opnd::kRegister; }
bool is_immediate(const MachineOperand* o) {
    return o && (o->type == opnd::kImmediate || o->type == opnd::kImmediate16 || o->type == opnd::kImmediate8);
}
bool in_byte(int v) { return v >= -128 && v <= 127; }

// The matcher of a mov with an fs: operand takes registers, memory and labels only.
bool fs_kind(std::uint8_t kind) {
    return kind == kR || kind == kM || kind == kRm || kind == kGm || kind == kXm || kind == kAcc || kind == kLabel ||
           kind == kAbsolute;
}

bool fits(std::uint8_t kind, const MachineOperand* o, const Template& t, bool fs_mov) {
    if (!o) return false;
    if (fs_mov && !fs_kind(kind)) return false;
    switch (kind) {
    case kR: return o->type == opnd::kRegister;
    case kM: return o->type == opnd::kMemory;
    case kImm: return is_immediate(o) || o->type == opnd::kSymbol;
    case kImmOrLabel: return is_immediate(o) || o->type == opnd::kSymbol || o->type == opnd::kLabel;
    case kSymbolOnly: return o->type == opnd::kSymbol;
    case kImm8: return is_immediate(o) && ((t.flags & kAnyImm8) || in_byte(o->value));
    case kRm: return o->type == opnd::kRegister || o->type == opnd::kSse || o->type == opnd::kMemory;
    case kGm: return o->type == opnd::kRegister || o->type == opnd::kMemory;
    case kXm: return o->type == opnd::kSse || o->type == opnd::kMemory;
    case kStAny: return o->type == opnd::kStI || o->type == opnd::kSt;
    case kStTop: return o->type == opnd::kSt || (o->type == opnd::kStI && o->value == 0);
    case kAcc: return is_general(o) && o->value == reg::kEax;
    case kCl: return is_general(o) && o->value == reg::kEcx && o->size_class == size::kByte;
    case kLabel: return o->type == opnd::kLabel;
    case kRmByte:
        return (is_general(o) || o->type == opnd::kMemory) && o->size_class == size::kByte;
    case kRmWord:
        return (is_general(o) || o->type == opnd::kMemory) && o->size_class == size::kWord;
    case kMemWord: return o->type == opnd::kMemory && o->size_class == size::kWord;
    case kMem32:
        return o->type == opnd::kMemory && (o->size_class == size::kDword || o->size_class == size::kReal4);
    case kMem64:
        return o->type == opnd::kMemory && (o->size_class == size::kQword || o->size_class == size::kReal8);
    case kSse: return o->type == opnd::kSse;
    case kAbsolute: return o->type == opnd::kMemory && o->base == reg::kNone && o->index == reg::kNone;
    case kOne: return is_immediate(o) && o->value == 1;
    default: return false;
    }
}

struct Assembly {
    std::uint8_t bytes[16];
    int length = 0;
    void put(std::uint32_t b) { bytes[length++] = static_cast<std::uint8_t>(b); }
    void put32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) put(v >> (8 * i));
    }
    // Requests recorded while encoding, kept until the bytes are appended.
    struct Request {
        const char* name;
        int position;
        std::int32_t addend;
        int type;
    };
    Request requests[3];
    int request_count = 0;
    char label_name[16];  // "$n" of a label used as an address
    struct Branch {
        int length_to_end, field_offset, label;
    } branch{};
    bool has_branch = false;
};

// Mode fit; answers whether the template fits and sets the prefix and w bit.
bool mode_fits(const Template& t, int size_class, const MachineOperand* first, int count, bool& prefix, bool& w) {
    prefix = false;
    w = false;
    if (size_class == 0) return true;
    switch (t.mode) {
    case 1: case 20: return true;
    case 6: case 7: {
        int s = size_class;
        if (s == size::kFromFirst) {
            // Only a word or doubleword first operand gives the size.
            s = first ? first->size_class : 0;
            if (s != size::kWord && s != size::kDword) return false;
        }
        if (s == size::kWord) prefix = true;
        if (t.mode == 6) return s != size::kByte;
        w = s == size::kWord || s == size::kDword;
        return true;
    }
    case 0: case 10: case 13: case 14: case 15: case 16: case 17: case 18: case 19:
        std::fprintf(il::error_stream(), "cob:invalid mode\n");
        il::report_internal_error(0x8a03ff);
    default:
        return count == 0 || size_class == t.mode;
    }
}

void encode_memory(Assembly& a, int modrm_index, const MachineOperand& m) {
    int disp = m.number;
    if (modrm_index < 0) {
        // No ModRM byte (the accumulator moves): the 32-bit offset alone.
        if (m.symbol) a.requests[a.request_count++] = {m.symbol, a.length, disp, reloc::kDir32};
        a.put32(m.symbol ? 0u : static_cast<std::uint32_t>(disp));
        return;
    }
    std::uint8_t& modrm = a.bytes[modrm_index];
    int base = m.base, index = m.index;
    int scale = m.value & 3;
    if (index == reg::kEax && scale == 0 && base == reg::kNone) {
        base = reg::kEax;
        index = reg::kNone;
    }
    int mod = disp == 0 ? (base == reg::kEbp ? 1 : 0) : (in_byte(disp) ? 1 : 2);
    if (m.symbol) mod = 2;
    bool disp32 = false;
    if (index == reg::kNone) {
        if (base != reg::kNone) {
            modrm = static_cast<std::uint8_t>(modrm | mod << 6 | (base & 7));
        } else {
            modrm = static_cast<std::uint8_t>(modrm | 5);
            mod = 0;
            disp32 = true;
        }
    } else {
        int sib;
        if (index == reg::kEsp) {
            sib = scale << 6 | 4 << 3 | 4;
        } else if (base == reg::kNone) {
            sib = scale << 6 | (index & 7) << 3 | 5;
            mod = 0;
            disp32 = true;
        } else {
            sib = scale << 6 | (index & 7) << 3 | (base & 7);
        }
        modrm = static_cast<std::uint8_t>(modrm | mod << 6 | 4);
        a.put(static_cast<std::uint32_t>(sib));
    }
    if (m.symbol) a.requests[a.request_count++] = {m.symbol, a.length, disp, reloc::kDir32};
    if (mod == 1) {
        a.put(static_cast<std::uint32_t>(disp));
    } else if (mod == 2 || disp32) {
        a.put32(m.symbol ? 0u : static_cast<std::uint32_t>(disp));
    }
}

void encode_immediate(Assembly& a, int code, int size_class, const MachineOperand& o) {
    if (o.type == opnd::kLabel) {
        // A block's address: 32-bit absolute, resolved through the label list.
        std::snprintf(a.label_name, sizeof a.label_name, "$%d", o.value);
        a.requests[a.request_count++] = {a.label_name, a.length, 0, reloc::kDir32};
        a.put32(0);
        return;
    }
    if (o.type == opnd::kSymbol) {
        if (code == ins::kCall || code == ins::kJmp) {
            a.requests[a.request_count++] = {o.symbol, a.length, o.number, reloc::kRel32};
        } else {
            a.requests[a.request_count++] = {o.symbol, a.length, o.number, reloc::kDir32};
        }
        a.put32(0);
        return;
    }
    int s = size_class;
    if (s == size::kFromFirst || s == 0) {
        s = o.size_class ? o.size_class
                         : (o.type == opnd::kImmediate8 ? size::kByte
                                                        : o.type == opnd::kImmediate16 ? size::kWord : size::kDword);
    }
    auto v = static_cast<std::uint32_t>(o.value);
    switch (s) {
    case size::kByte: a.put(v); break;
    case size::kWord: a.put(v); a.put(v >> 8); break;
    case size::kDword: a.put32(v); break;
    default:
        std::fprintf(il::error_stream(), "cob:invalid imm\n");
        il::report_internal_error(0x8a0234);
    }
}

int hardware(const MachineOperand& o) { return o.type == opnd::kSse ? (o.value - 16) & 7 : o.value & 7; }

// Finds the template and assembles the instruction; false when none fits.
bool assemble(int code, int size_class, const MachineOperand* op1, const MachineOperand* op2,
              const MachineOperand* op3, Assembly& a) {
    const MachineOperand* ops[3] = {op1, op2, op3};
    int count = op3 ? 3 : op2 ? 2 : op1 ? 1 : 0;
    if (code == ins::kFxch && size_class == size::kByte) size_class = size::kDword;
    // A mov with an fs: operand: with a base register any form, else only the
    // accumulator forms with an absolute address.
    bool fs_mov = false, based = false;
    for (int i = 0; i < count && code == ins::kMov; ++i) {
        if (ops[i]->type != opnd::kMemory) continue;
        fs_mov = fs_mov || ops[i]->fs;
        based = based || ops[i]->base != reg::kNone || ops[i]->index == reg::kEsp;  // [esp+d] is based
    }
    for (const Template& t : templates()) {
        if (t.code != code) continue;
        if (fs_mov && !based && t.kinds[0] != kAbsolute && t.kinds[1] != kAbsolute) continue;
        bool prefix, w;
        if (!mode_fits(t, size_class, op1, count, prefix, w)) continue;
        if (t.count != count) continue;
        bool ok = true;
        for (int i = 0; i < count && ok; ++i) ok = fits(t.kinds[i], ops[i], t, fs_mov);
        if (!ok) continue;
        if (prefix) a.put(0x66);
        // The segment prefix belongs to whichever operand is the memory operand.
        for (int i = 0; i < count; ++i)
            if (ops[i]->type == opnd::kMemory && ops[i]->fs) {
                a.put(0x64);
                break;
            }
        std::int32_t opcode = t.opcode + ((w && (t.flags & kW)) ? 1 : 0);
        if (opcode & 0xff0000) a.put(static_cast<std::uint32_t>(opcode >> 16));
        if (opcode & 0xff00) a.put(static_cast<std::uint32_t>(opcode >> 8));
        int last = a.length;
        a.put(static_cast<std::uint32_t>(opcode));
        int modrm = -1;
        if (t.flags & kModrm) {
            modrm = a.length;
            a.put(static_cast<std::uint32_t>(t.digit < 0 ? 0 : t.digit << 3));
        }
        for (int i = 0; i < 10 && t.actions[i]; i += 2) {
            if (t.actions[i] > 4) {
                std::fprintf(il::error_stream(), "cob:invalid parameter number\n");
                il::report_internal_error(0x8a01b2);
            }
            if (t.actions[i + 1] == aLiteral) {
                a.put(t.actions[i + 2]);
                ++i;
                continue;
            }
            const MachineOperand& o = *ops[(t.actions[i] == 4 ? 1 : t.actions[i]) - 1];
            switch (t.actions[i + 1]) {
            case aImm8: a.put(static_cast<std::uint32_t>(o.value)); break;
            case aImm16: a.put(static_cast<std::uint32_t>(o.value)); a.put(static_cast<std::uint32_t>(o.value) >> 8); break;
            case aReg: a.bytes[modrm] = static_cast<std::uint8_t>(a.bytes[modrm] | hardware(o) << 3); break;
            case aRmReg: a.bytes[modrm] = static_cast<std::uint8_t>(a.bytes[modrm] | 0xc0 | hardware(o)); break;
            case aAddIndex: a.bytes[last] = static_cast<std::uint8_t>(a.bytes[last] + o.value); break;
            case aAddReg: a.bytes[last] = static_cast<std::uint8_t>(a.bytes[last] + hardware(o)); break;
            case aNone: break;
            case aMem:
                if (o.type != opnd::kMemory) {
                    std::fprintf(il::error_stream(), "cob:invalid mem\n");
                    il::report_internal_error(0x8a01c7);
                }
                encode_memory(a, modrm, o);
                break;
            case aRegOrMem:
                if (o.type == opnd::kRegister || o.type == opnd::kSse)
                    a.bytes[modrm] = static_cast<std::uint8_t>(a.bytes[modrm] | 0xc0 | hardware(o));
                else
                    encode_memory(a, modrm, o);
                break;
            case aImm: encode_immediate(a, code, size_class, o); break;
            case aRel32: case aRel8: {
                if (o.type != opnd::kLabel) {
                    std::fprintf(il::error_stream(), "cob:invalid rel\n");
                    il::report_internal_error(t.actions[i + 1] == aRel32 ? 0x8a01ee : 0x8a01e6);
                }
                int field = a.length;
                int n = t.actions[i + 1] == aRel32 ? 4 : 1;
                for (int k = 0; k < n; ++k) a.put(0);
                a.branch = {a.length, field, o.value};
                a.has_branch = true;
                break;
            }
            default:
                std::fprintf(il::error_stream(), "cob:no param match\n");
                il::report_internal_error(0x8a0241);
            }
        }
        return true;
    }
    return false;
}

[[noreturn]] void cannot_find(int code, const MachineOperand* op1, const MachineOperand* op2) {
    std::FILE* e = il::error_stream();
    std::fprintf(e, "cob:cannot find\n");
    std::fprintf(e, "code=%d=%s\n", code, mnemonic(code));
    std::fprintf(e, "arg_opr[0]=%x  arg_opr[1]=%x \n", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(op1)),
                 static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(op2)));
    if (op1)
        std::fprintf(e,
                     "arg_opr[0]: \t_opr_type: %d\n\t_opr_mode: %d\n\top2-_opr_type: %d\n\top2-_opr_mode: %d\n"
                     "\ttype: %d\n\tvalue: %d\n        prefix_flg: %d\n\tsym: %s\n",
                     static_cast<int>(op1->type), op1->size_class, op2 ? static_cast<int>(op2->type) : 0,
                     op2 ? op2->size_class : 0, static_cast<int>(op1->type), op1->value, op1->fs ? 1 : 0,
                     op1->symbol ? op1->symbol : "");
    il::report_internal_error(0x8a05b7);
}

}  // namespace

int encode_to_buffer(int code, int size_class, const MachineOperand* op1, const MachineOperand* op2,
                     const MachineOperand* op3, std::uint8_t* out) {
    Assembly a;
    if (!assemble(code, size_class, op1, op2, op3, a)) cannot_find(code, op1, op2);
    std::memcpy(out, a.bytes, static_cast<std::size_t>(a.length));
    return a.length;
}

bool encoder_accepts(int code, int size_class, const MachineOperand* op1, const MachineOperand* op2,
                     const MachineOperand* op3) {
    Assembly a;
    return assemble(code, size_class, op1, op2, op3, a);
}

int measure_instruction(int code, int size_class, const MachineOperand* op1, const MachineOperand* op2,
                        const MachineOperand* op3) {
    Assembly a;
    if (!assemble(code, size_class, op1, op2, op3, a)) cannot_find(code, op1, op2);
    return a.length;
}

int encode_instruction(int code, int size_class, const MachineOperand* op1, const MachineOperand* op2,
                       const MachineOperand* op3) {
    Assembly a;
    if (!assemble(code, size_class, op1, op2, op3, a)) cannot_find(code, op1, op2);
    std::int32_t at = obj_item_counter(sect::kText);
    for (int i = 0; i < a.request_count; ++i)
        add_deferred_relocation(a.requests[i].name, at + a.requests[i].position, size_class, a.requests[i].addend,
                                a.requests[i].type);
    if (a.has_branch) add_branch_fixup(code, at, a.branch.length_to_end, a.branch.field_offset, a.branch.label);
    obj_append_bytes(sect::kText, a.bytes, a.length, 1);
    st().procedure_bytes += a.length;
    return 0;
}

std::int32_t& procedure_byte_count() { return st().procedure_bytes; }

void record_label(int label, std::int32_t code_offset) {
    auto& t = st().label_table;
    if (t.empty()) t.assign(500, -1);
    if (label >= static_cast<int>(t.size())) t.resize(static_cast<std::size_t>(label) + 1000, -1);
    t[static_cast<std::size_t>(label)] = code_offset;
}

void add_branch_fixup(int code, std::int32_t code_offset, int length_to_field_end, int field_offset, int label) {
    st().fixups.push_back(Fixup{code_offset, static_cast<std::uint8_t>(length_to_field_end),
                                static_cast<std::uint8_t>(field_offset), static_cast<std::int16_t>(code), label});
}

void patch_branches() {
    auto& s = st();
    for (auto it = s.fixups.rbegin(); it != s.fixups.rend(); ++it) {
        const Fixup& f = *it;
        std::int32_t target = f.label >= 0 && f.label < static_cast<int>(s.label_table.size())
                                  ? s.label_table[static_cast<std::size_t>(f.label)] : -1;
        if (target < 0) il::report_internal_error(0x8a01ee);
        std::int32_t value = target - f.offset - f.length_to_end;
        std::uint8_t bytes[4];
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
        obj_patch_text(sect::kText, f.offset + f.field_offset, bytes, f.length_to_end - f.field_offset == 4 ? 4 : 1);
    }
    s.fixups.clear();
    s.label_table.clear();
}

void add_deferred_relocation(const char* name, std::int32_t offset, int size_class, std::int32_t addend, int type) {
    DeferredRelocation r{"", offset + obj_running_size(sect::kText), size_class, addend, 0, 0, type};
    if (name[0] == '$') {
        switch (name[1]) {
        case 'B': r.label_list = 7; break;
        case 'R': r.label_list = 6; break;
        case 'S': r.label_list = 5; break;
        case 'X': r.label_list = 13; break;
        default: r.label_list = 1; break;
        }
        r.area = std::atoi(name + (r.label_list == 1 ? 1 : 2));
    } else {
        r.name = name;
    }
    st().relocations.push_back(std::move(r));
}

void emit_deferred_relocations() {
    for (const DeferredRelocation& r : st().relocations) {
        if (!r.name.empty())
            obj_add_symbol_relocation(r.name.c_str(), r.type, sect::kText, r.offset, r.addend);
        else
            obj_add_relocation(r.type, r.label_list, sect::kText, r.offset, r.addend, r.area);
    }
    st().relocations.clear();
}

const std::vector<DeferredRelocation>& deferred_relocations() { return st().relocations; }

std::vector<std::uint8_t> procedure_padding(std::int32_t byte_count) {
    static const std::vector<std::uint8_t> kFill[8] = {
        {},
        {0x90},
        {0x8b, 0xff},
        {0x8d, 0x49, 0x00},
        {0x8d, 0x64, 0x24, 0x00},
        {0x05, 0x00, 0x00, 0x00, 0x00},
        {0x8d, 0x9b, 0x00, 0x00, 0x00, 0x00},
        {0x8d, 0xa4, 0x24, 0x00, 0x00, 0x00, 0x00},
    };
    static const std::vector<int> kPlan[16] = {
        {}, {1, 7, 7}, {7, 7}, {6, 7}, {5, 7}, {4, 7}, {3, 7}, {2, 7}, {1, 7}, {7}, {6}, {5}, {4}, {3}, {2}, {1}};
    std::vector<std::uint8_t> out;
    for (int n : kPlan[byte_count & 15]) out.insert(out.end(), kFill[n].begin(), kFill[n].end());
    return out;
}

void pad_procedure() {
    std::vector<std::uint8_t> pad = procedure_padding(st().procedure_bytes);
    if (pad.empty()) return;
    obj_append_bytes(sect::kText, pad.data(), static_cast<int>(pad.size()), 1);
    st().procedure_bytes += static_cast<std::int32_t>(pad.size());
}

void reset_encoder_state() { st() = EncoderState{}; }

}  // namespace rzq::back
