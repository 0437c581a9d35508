#include "back/patterns.h"

#include <cstdio>

#include "back/code_output.h"
#include "back/machine_operand.h"
#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/records.h"

namespace rzq::back {

namespace {

[[noreturn]] void cannot(const char* format, int code, std::uint32_t error) {
    std::fprintf(il::error_stream(), format, static_cast<unsigned>(code));
    il::report_internal_error(error);
}

}  // namespace

int respell_step(int code, std::uint8_t flags_a, std::uint8_t flags_b) {
    if (!(flags_a & hdi_flag::kSignalling)) {
        if (code == ins::kFcom) code = ins::kFucom;
        else if (code == ins::kFcomi) code = ins::kFucomi;
        else if (code == ins::kComiss) code = ins::kUcomiss;
        else if (code == ins::kComisd) code = ins::kUcomisd;
    }
    if (flags_b & hdi_flag::kReverse) {
        switch (code) {
        case ins::kFadd: case ins::kFld: case ins::kFmul: case ins::kFst: break;
        case ins::kFdiv: code = ins::kFdivr; break;
        case ins::kFidiv: code = ins::kFidivr; break;
        case ins::kFsub: code = ins::kFsubr; break;
        case ins::kFisub: code = ins::kFisubr; break;
        default: cannot("coa: cannot reverse 0x%x\n", code, 0x8a0525);
        }
    }
    if (flags_b & hdi_flag::kPopTwice) {
        if (code == ins::kFcom) return ins::kFcompp;
        if (code == ins::kFucom) return ins::kFucompp;
        cannot("coa: cannot pop2 0x%x\n", code, 0x8a0564);
    }
    if (flags_b & hdi_flag::kPop) {
        switch (code) {
        case ins::kFadd: return ins::kFaddp;
        case ins::kFcom: return ins::kFcomp;
        case ins::kFcomi: return ins::kFcomip;
        case ins::kFucomi: return ins::kFucomip;
        case ins::kFdecstp: case ins::kFincstp: return code;
        case ins::kFdiv: return ins::kFdivp;
        case ins::kFdivr: return ins::kFdivrp;
        case ins::kFicom: return ins::kFicomp;
        case ins::kFist: return ins::kFistp;
        case ins::kFmul: return ins::kFmulp;
        case ins::kFst: return ins::kFstp;
        case ins::kFsub: return ins::kFsubp;
        case ins::kFsubr: return ins::kFsubrp;
        case ins::kFucom: return ins::kFucomp;
        default: cannot("coa: cannot pop 0x%x\n", code, 0x8a0555);
        }
    }
    return code;
}

int respell_integer_memory(int code) {
    switch (code) {
    case ins::kFadd: return ins::kFiadd;
    case ins::kFcom: return ins::kFicom;
    case ins::kFcomp: return ins::kFicomp;
    case ins::kFdiv: return ins::kFidiv;
    case ins::kFdivr: return ins::kFidivr;
    case ins::kFmul: return ins::kFimul;
    case ins::kFsub: return ins::kFisub;
    case ins::kFsubr: return ins::kFisubr;
    default: return code;
    }
}

int matching_type(int type, bool short_branch) {
    using namespace il::type;
    if (short_branch) return kI1;
    switch (type) {
    case kL1: return kU1;
    case kL2: return kU2;
    case kL4: return kU4;
    case kL8: return kU8;
    case kChar: return kI1;
    case kCc: return kI4;
    default: return type;
    }
}

bool needs_stack_probe(const ProbeQuery& q, bool ask_only) {
    if (q.kept && *q.kept) return *q.kept == 1;
    const CoSwitches& s = co_switches();
    bool probe = !s.never_probe && (q.option_probe || q.procedure_probe || s.always_probe ||
                                    q.frame_offset <= -4000 || q.frame_offset >= 4000);
    if (!ask_only && q.kept) *q.kept = probe ? 1 : 2;
    return probe;
}

}  // namespace rzq::back
