#include "back/mi_codes.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "back/gen_patterns.h"
#include "back/gs_phase.h"
#include "back/machine_operand.h"
#include "il/operations.h"

namespace rzq::back {

const char* const mi_name_table[kMiCodeCount] = {
    "NONE", "ADC_RR", "ADC_RI", "ADC_MI", "ADC_RM", "ADC_MR", "ADD_RR", "ADD_RI", "ADD_MI", "ADD_RM",
    "ADD_MR", "AND_RR", "AND_RI", "AND_MI", "AND_RM", "AND_MR", "BSWAP", "BT", "BTC", "BTR", "BTS", "CALL",
    "CBW", "CWDE", "CLC", "CMC", "CMP_RR", "CMP_RI", "CMP_MI", "CMP_RM", "CMPS", "CWD", "CDQ", "DIV", "ENTER",
    "IDIV", "IMUL", "IMUL_R", "IMUL_M", "INC_R", "INC_M", "IRET", "JCC", "JMP", "LEA", "LEAVE", "LOOP",
    "LOOPZ", "LOOPNZ", "MOV", "MOVCR", "MOVDR", "MOVS", "MOVSX", "MOVZX", "MUL", "MUL_R", "MUL_M", "NEG_R",
    "NEG_M", "NOP", "NOT_R", "NOT_M", "OR_RR", "OR_RI", "OR_MI", "OR_RM", "OR_MR", "POP_R", "POP_M", "POPA",
    "POPF", "PUSH_R", "PUSH_I", "PUSH_M", "PUSHA", "PUSHF", "RCL_R", "RCL_M", "RCL_CL", "RCL_IC", "RCR_R",
    "RCR_M", "RCR_CL", "RCR_IC", "REP", "RET", "ROL_R", "ROL_M", "ROL_CL", "ROL_IC", "ROR_R", "ROR_M",
    "ROR_CL", "ROR_IC", "SAL_R", "SAL_M", "SAL_CL", "SAR_R", "SAR_M", "SAR_CL", "SHL_R", "SHL_M", "SHL_CL",
    "SHR_R", "SHR_M", "SHR_CL", "SBB_RR", "SBB_RI", "SBB_MI", "SBB_RM", "SBB_II", "SBB_MR", "SCAS", "SETCC_R",
    "SETCC_M", "SHLD", "SHRD", "STOS", "STR", "SUB_RR", "SUB_RI", "SUB_MI", "SUB_RM", "SUB_MR", "TEST_RR",
    "TEST_RI", "TEST_RM", "TEST_MI", "WAIT", "XADD_R", "XADD_M", "XCHG_RR", "XCHG_AR", "XCHG_MR", "XOR_RR",
    "XOR_RI", "XOR_MI", "XOR_RM", "XOR_MR", "F2XM1", "FABS", "FADD", "FADDP", "FBLD", "FBSTP", "FCHS",
    "FCLEX", "FCOM", "FCOMP", "FCOMPP", "FCOMI", "FCOMIP", "FUCOMI", "FUCOMIP", "FCOS", "FDECSTP", "FDIV",
    "FFREE", "FIADD", "FICOM", "FILD", "FIMUL", "FINCSTP", "FINT", "FIST", "FISUB", "FLD", "FLD80", "FLD1",
    "FLDCW", "FLDENV", "FLDL2E", "FLDL2T", "FLDLG2", "FLDLN2", "FLDPI", "FLDZ", "FMUL", "FNOP", "FPATAN",
    "FPREM", "FPREM1", "FPTAN", "FRNDINT", "FRSTOR", "FSAVE", "FSCALE", "FSIN", "FSINCOS", "FSQRT", "FST",
    "FST_ST", "FSTCW", "FSTENV", "FSTSW", "FNSTSW", "FSUB", "FTST", "FUCOM", "EXAM", "FXCH", "FXTRACT",
    "FYL2X", "FYL2XP1", "FWAIT", "MIX_NOCC", "MIX_ICC", "MIX_FCC", "PSEUDO", "INST_CVTDQ2PS_XX",
    "INST_CVTPS2DQ_XX", "INST_CVTTPS2DQ_XX", "INST_MOVD_XR", "INST_MOVD_RX", "INST_MOVDQA_XX",
    "INST_MOVDQU_XX", "INST_MOVDQ2Q_MX", "INST_MOVQ2DQ_XM", "INST_MOVQ_XX", "INST_PACKSSWB_XX",
    "INST_PACKSSDW_XX", "INST_PACKUSWB_XX", "INST_PADDB_XX", "INST_PADDW_XX", "INST_PADDD_XX",
    "INST_PADDSB_XX", "INST_PADDSW_XX", "INST_PADDUSB_XX", "INST_PADDSSW_XX", "INST_PADDQ_MM",
    "INST_PSUBQ_MM", "INST_PADDQ_XX", "INST_PSUBQ_XX", "INST_PAND_XX", "INST_PANDN_XX", "INST_PAVGB_XX",
    "INST_PAVGW_XX", "INST_PCMPEQB_XX", "INST_PCMPEQD_XX", "INST_PCMPEQW_XX", "INST_PCMPGTB_XX",
    "INST_PCMPGTD_XX", "INST_PCMPGTW_XX", "INST_PEXTRW_RXI", "INST_PISRW_XRI", "INST_PMADDWD_XX",
    "INST_PMAX_XX", "INST_PMIN_XX", "INST_PMOVMSKB_RX", "INST_PMULHUW_XX", "INST_PMULHW_XX", "INST_PMULLW_XX",
    "INST_PMULUDQ_MM", "INST_POR_XX", "INST_PSADBW_XX", "INST_PSHUFD_XXI", "INST_PSHUFHW_XXI",
    "INST_PSHUFLW_XXI", "INST_PSLLDQ_XI", "INST_PSLLW_XX", "INST_PSLLW_XI", "INST_PSLLD_XX", "INST_PSLLD_XI",
    "INST_PSLLQ_XX", "INST_PSLLQ_XI", "INST_PSRAW_XX", "INST_PSRAW_XI", "INST_PSRAD_XX", "INST_PSRAD_XI",
    "INST_PSRLDQ_XI", "INST_PSRLW_XX", "INST_PSRLW_XI", "INST_PSRLD_XX", "INST_PSRLD_XI", "INST_PSRLQ_XX",
    "INST_PSRLQ_XI", "INST_PSUBB_XX", "INST_PSUBW_XX", "INST_PSUBD_XX", "INST_PSUBSB_XX", "INST_PSUBSW_XX",
    "INST_PSUBUSB_XX", "INST_PSUBUSW_XX", "INST_PUNPCKHBW_XX", "INST_PUNPCKHWD_XX", "INST_PUNPCKHDQ_XX",
    "INST_PUNPCKHQDQ_XX", "INST_PUNPCKLBW_XX", "INST_PUNPCKLWD_XX", "INST_PUNPCKLDQ_XX", "INST_PUNPCKLQDQ_XX",
    "INST_PXOR_XX", "INST_ADDPD_XX", "INST_ADDSD_XX", "INST_ANDNPD_XX", "INST_ANDPD_XX", "INST_CMPPD_XX",
    "INST_CMPSD_XXI", "INST_COMISD_XX", "INST_CVTDQ2PD_XX", "INST_CVTPD2PI_MX", "INST_CVTPD2DQ_XX",
    "INST_CVTPD2PS_XX", "INST_CVTPI2PD_XX", "INST_CVTPS2PD_XX", "INST_CVTSD2SI_RX", "INST_CVTSD2SS_XX",
    "INST_CVTSI2SD_XR", "INST_CVTSS2SD_XX", "INST_CVTTPD2PI_MX", "INST_CVTTPD2DQ_XX", "INST_CVTTSD2SI_RX",
    "INST_DIVPD_XX", "INST_CIVSD_XX", "INST_MAXPD_XX", "INST_MAXSD_XX", "INST_MINPD_XX", "INST_MINSD_XX",
    "INST_MOVAPD_XX", "INST_MOVMSKPD_RX", "INST_MOVSD_XX", "INST_MOVUPD_XX", "INST_MULPD_XX", "INST_MULSS_XX",
    "INST_ORPD_XX", "INST_SHUFPD_XXI", "INST_SQRTPD_XX", "INST_SQRTSD_XX", "INST_SUBPD_XX", "INST_SUBSD_XX",
    "INST_UCOMISD_XX", "INST_UNPCKHPD_XX", "INST_UNPCKLPD_XX", "INST_XORPD_XX", "INST_ADDPS_XX",
    "INST_ADDSS_XX", "INST_ANDNPS_XX", "INST_ANDPS_XX", "INST_CMPPS_XX", "INST_CMPSS_XX", "INST_COMISS_XX",
    "INST_CVTPI2PS_XM", "INST_CVTPS2PI_MX", "INST_CVTSI2SS_XR", "INST_CVTSS2SI_RX", "INST_CVTTPS2PI_MX",
    "INST_CVTTSS2SI_RX", "INST_DIVPS_XX", "INST_DIVSS_XX", "INST_MAXPS_XX", "INST_MAXSS_XX", "INST_MINPS_XX",
    "INST_MINSS_XX", "INST_MOVAPS_XX", "INST_MOVHLPS_XX", "INST_MOVLHPS_XX", "INST_MOVMSKPS_RX",
    "INST_MOVSS_XX", "INST_MOVUPS_XX", "INST_MULPS_XX", "INST_ORPS_XX", "INST_RCPPS_XX", "INST_RCPSS_XX",
    "INST_RSQRTPS_XX", "INST_RSQRTSS_XX", "INST_SHUFPS_XXI", "INST_SQRTPS_XX", "INST_SQRTSS_XX",
    "INST_SUBPS_XX", "INST_SUBSS_XX", "INST_UCOMISS_XX", "INST_UNPCKHPS_XX", "INST_UNPCKLPS_XX",
    "INST_XORPS_XX", "INST_PAVGB_MM", "INST_PAVGW_MM", "INST_PEXTRW_RMI", "INST_PINSRW_MRI", "INST_PMAX_MM",
    "INST_PMIN_MM", "INST_PMOVMSKB_RM", "INST_PMULHUW_MM", "INST_PSADBW_MM", "INST_PSHUFW_MMI",
    "INST_MOVD_MR", "INST_MOVD_RM", "INST_MOVQ_MM", "INST_PACKSSWB_MM", "INST_PACKSSDW_MM",
    "INST_PACKUSWB_MM", "INST_PADDB_MM", "INST_PADDW_MM", "INST_PADDD_MM", "INST_PADDSB_MM", "INST_PADDSW_MM",
    "INST_PADDUSB_MM", "INST_PADDUSW_MM", "INST_PAND_MM", "INST_PANDN_MM", "INST_PCMPEQB_MM",
    "INST_PCMPEQD_MM", "INST_PCMPEQW_MM", "INST_PCMPGTB_MM", "INST_PCMPGTD_MM", "INST_PCMPGTW_MM",
    "INST_PMADDWD_MM", "INST_PMULHW_MM", "INST_PMULLW_MM", "INST_POR_MM", "INST_PSLLQ_MM", "INST_PSLLQ_MI",
    "INST_PSLLW_MM", "INST_PSLLW_MI", "INST_PSLLD_MM", "INST_PSLLD_MI", "INST_PSRAW_MM", "INST_PSRAW_MI",
    "INST_PSRAD_MM", "INST_PSRAD_MI", "INST_PSRLQ_MM", "INST_PSRLQ_MI", "INST_PSRLW_MM", "INST_PSRLW_MI",
    "INST_PSRLD_MM", "INST_PSRLD_MI", "INST_PSUBB_MM", "INST_PSUBW_MM", "INST_PSUBD_MM", "INST_PSUBSB_MM",
    "INST_PSUBSW_MM", "INST_PSUBUSB_MM", "INST_PSUBUSW_MM", "INST_PUNPCKHBW_MM", "INST_PUNPCKHWD_MM",
    "INST_PUNPCKHDQ_MM", "INST_PUNPCKLBW_MM", "INST_PUNPCKLWD_MM", "INST_PUNPCKLDQ_MM", "INST_PXOR_MM",
    "INST_EMMS", "INST_DEC", "INST_IN", "INST_OUT", "INST_MOVSB", "INST_MOVSW", "INST_MOVZB", "INST_MOVZW",
    "INST_SAHF", "INST_STOSB", "MOVECC", "MOVECC_F", "ADD", "AND", "CMP", "IMUL_I", "INC", "NEG", "NOT", "OR",
    "PUSH", "ROL", "ROR", "SAL", "SAR", "SHL", "SHR", "SETCC", "SUB", "TEST", "XCHG", "XOR", "FDIV_1",
    "FDIV_2", "FDIV_3", "FSQRT_SP", "FSQRT_DP", "FSQRT_EP",
};

namespace {

const std::int8_t kFlagClass[kMiCodeCount] = {
    0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0,
    0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1,
    1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0,
};

using namespace il::type;

bool floating_type(int type) { return type == kR4 || type == kR8 || type == kR16 || type == kR10; }
bool four_byte_vector(int type) { return type == kI4 || type == kU4 || type == kR4 || type == kL4; }
bool eight_byte_vector(int type) { return type == kI8 || type == kR8 || type == kL8; }

bool all_vector_temporaries(const il::Gen* gen) {
    if (il::operand_count(gen->opcode) < 3) return false;
    for (int k = 1; k <= 3; ++k) {
        const il::Record* r = gen_operand(gen, k);
        if (!r || r->kind != il::kind::kVtd) return false;
    }
    return true;
}

bool compare_branch_jcc(int op) { return (op >= 656 && op <= 659) || op == 674 || (op >= 677 && op <= 687); }
bool conditional_move(int op) {
    return (op >= 731 && op <= 738) || op == 743 || op == 744 || (op >= 746 && op <= 761);
}

int floating_or(const il::Gen* gen, int floating, int other) { return floating_type(gen->type) ? floating : other; }

// GS's own opcode table ("gs=cod").
int own_table_code(const il::Gen* gen) {
    switch (gen->opcode) {
    case 513: case 517: case 520: case 701: case 664: return floating_or(gen, mi::kFld, mi::kMov);
    case 514: case 702: return mi::kFst;
    case 521: return floating_or(gen, mi::kFadd, mi::kAddRr);
    case 522: return floating_or(gen, mi::kFsub, mi::kSubRr);
    case 523: return floating_or(gen, mi::kFmul, mi::kImul);
    case 524: case 525: case 542: return floating_or(gen, mi::kFdiv, mi::kIdiv);
    case 528: return mi::kFabs;
    case 544: return mi::kShlR;
    case 545: return mi::kShrR;
    case 548: return mi::kSarR;
    case 549: case 560: return mi::kAndRr;
    case 550: case 561: return mi::kOrRr;
    case 551: case 562: return mi::kXorRr;
    case 563: return mi::kNotR;
    case 589: case 641: return floating_or(gen, mi::kFcom, mi::kCmpRr);
    case 608: return mi::kCall;
    case 640: return mi::kEnter;
    case 650: return mi::kRet;
    case 666: return mi::kJmp;
    case 697: return mi::kPushR;
    case 698: return mi::kPopR;
    default:
        if ((gen->opcode >= 656 && gen->opcode <= 659) || (gen->opcode >= 672 && gen->opcode <= 687))
            return floating_or(gen, mi::kFld, mi::kMov);
        return mi::kPseudo;
    }
}

int pattern_code(const il::Gen* gen) {
    const char* name = pattern_mi_code(gen);
    int code = name ? mi_code_named(name) : -1;
    return code < 0 ? mi::kNone : code;
}

}  // namespace

int mi_code_named(const char* name) {
    static const std::unordered_map<std::string_view, int> kCodes = [] {
        std::unordered_map<std::string_view, int> m;
        for (int i = 0; i < kMiCodeCount; ++i) m.emplace(mi_name_table[i], i);
        return m;
    }();
    if (!name) return -1;
    auto it = kCodes.find(name);
    return it == kCodes.end() ? -1 : it->second;
}

int mi_flag_class(int code) { return code >= 0 && code < kMiCodeCount ? kFlagClass[code] : 0; }

int& mi_vector_length() {
    static int length = 0;
    return length;
}

int mi_code_of(il::Gen* gen) {
    if (gs_settings().own_mi_table) return own_table_code(gen);
    if (!gen->extra && gen->opcode >= il::op::kFirstMachineOpcode)
        gen->extra = il::new_perm_record<il::Hdi>(il::kind::kHdi,
                                                  sizeof(std::uint32_t) * il::operand_count(gen->opcode));
    const int op = gen->opcode;
    if (op == 526) return floating_or(gen, mi::kFdiv, mi::kIdiv);
    if (compare_branch_jcc(op)) return mi::kJcc;
    if (op == 692 || op == 953 || op == 954) return mi::kNone;
    if (op == 730) return floating_or(gen, mi::kMixFcc, mi::kMixIcc);
    if (op >= 703 && op <= 706) return mi::kMixIcc;
    if (op == 745) return mi::kPseudo;
    if (op == 769 || op == 770 || op == 776) {
        if (four_byte_vector(gen->type)) return mi::kMovupsXx;
        if (eight_byte_vector(gen->type)) return mi::kMovdqaXx;
        return mi::kMov;
    }
    if (op == 777) {
        if (!all_vector_temporaries(gen)) return mi::kAdd;
        if (four_byte_vector(gen->type)) return mi::kAddpsXx;
        if (eight_byte_vector(gen->type)) return mi::kAddpdXx;
        return mi::kAdd;
    }
    if (op == 779 && all_vector_temporaries(gen)) return mi_vector_length() < 2 ? mi::kMulpsXx : mi::kMulpdXx;
    if ((op == 779 || op == 816) && all_vector_temporaries(gen)) return mi::kAndpdXx;
    if (op == 779 || op == 816 || conditional_move(op)) return floating_or(gen, mi::kMoveccF, mi::kMovecc);
    if (op == 796 || op == 797 || op == 827 || op == 828) return mi::kFadd;
    return pattern_code(gen);
}

int mi_cost(il::Gen* gen) {
    if (il::operand_count(gen->opcode) >= 2) {
        const il::Record* source = gen_operand(gen, 2);
        if (source && source->kind == il::kind::kCnt) return mi_flags::kInteger;
    }
    return mi_flag_class(mi_code_of(gen));
}

}  // namespace rzq::back
