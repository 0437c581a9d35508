// Inline numeric intrinsics: conversions, MAX and MIN, CMPLX, ABS, NINT,
// AINT, ANINT, MOD, SIGN, DPROD, CONJG and AIMAG as short IL sequences.
#include <vector>

#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "front/const/literals.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/intrinsic_lowering.h"
#include "lower/nodes.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

namespace t = il::type;

// Numeric sub-classes of the inline codes.
enum Subclass {
    kConversion = 1, kMax = 2, kMin = 3, kComplex = 4, kAbs = 5, kNint = 6, kRemainder = 7, kSign = 8,
    kProduct = 16, kConjugate = 17, kImaginary = 18, kTruncate = 20, kRound = 21,
};

int numeric_subclass(int code) {
    if (code >= 1 && code <= 17) return kConversion;
    if (code >= 18 && code <= 20) return kComplex;
    if (code >= 21 && code <= 24) return kAbs;
    if (code >= 28 && code <= 30) return kTruncate;
    if (code >= 31 && code <= 33) return kRound;
    if (code >= 34 && code <= 36) return kNint;
    if (code >= 37 && code <= 39) return kRemainder;
    if (code >= 41 && code <= 44) return kSign;
    if (code >= 49 && code <= 50) return kProduct;
    if (code >= 51 && code <= 57) return kMax;
    if (code >= 58 && code <= 64) return kMin;
    if (code >= 65 && code <= 67) return kConjugate;
    if (code >= 68 && code <= 71) return kImaginary;
    return 0;
}

// The REAL type of a COMPLEX kind's parts.
int part_type(int complex) { return complex - t::kC8 + t::kR4; }

Record* convert(Record* value, int type, int copy, const IntrinsicContext& c) {
    return convert_operand(value, type, copy, c.vector ? 1 : 0, nullptr, nullptr, nullptr);
}

int common_type(int so_far, int type) {
    if (!so_far) return type;
    int out = 0;
    if (front::operation_result_type(&out, front::kOpAdd, so_far, type) != 0) lowering_error(fe3_error::kConversion);
    return out;
}

Cnt* zero_of(int type) {
    const LoweringState& s = lowering_state();
    switch (type) {
        case t::kR4: return s.real4_zero;
        case t::kR8: return s.real8_zero;
        case t::kR16: return s.real16_zero;
        default: return nullptr;
    }
}

// The REAL(16)-as-REAL(8) option ("cR16R8").
bool real16_as_real8() {
    const driver::OptionBlock* o = driver::g_context ? driver::ctx().current_options : nullptr;
    return o && o->real16_mapping == 1;
}

ComplexPair* as_pair(Record* value) {
    if (!value || value->kind != fe3_kind::kComplexPair) lowering_error(fe3_error::kComplexForm);
    return static_cast<ComplexPair*>(value);
}

}  // namespace

Record* lower_numeric_intrinsic_inline(scan::ProcedureReference& r, IntrinsicContext& context) {
    const LoweringState& s = lowering_state();
    const int code = intrinsic_code_of(r);
    const int result = intrinsic_result_type(r);
    const int sub = numeric_subclass(code);
    if (!sub) lowering_error(intrinsic_error::kNumericSubclass);
    // A REAL remainder has no inline form: A - INT(A/P)*P loses the low
    // digits once the quotient is large (MOD(1.0E9, 7.0) gave 48.0), so the
    // library's exact entries compute it.
    if (sub == kRemainder && (result == t::kR4 || result == t::kR8 || result == t::kR16))
        return lower_intrinsic_library_call(r, context);
    std::vector<Record*> args;
    int common = 0;
    const bool level6 = s.language_level == '6';
    for (scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr; e; e = e->next) {
        Record* v = lower_intrinsic_argument(e, context);
        if (sub == kMax || sub == kMin || sub == kProduct || (code == 18 && level6))
            common = common_type(common, argument_dummy_type(e));
        args.push_back(v);
    }
    // Converted once every argument is lowered: an array argument after a
    // scalar one opens the array region the conversion belongs in.
    if (sub == kRemainder || sub == kSign)
        for (std::size_t i = 0; i < args.size() && i < 2; ++i) args[i] = convert(args[i], result, 0, context);
    if (args.empty()) lowering_error(fe3_error::kNodeKind);
    Record* a = args[0];
    Record* b = args.size() > 1 ? args[1] : nullptr;
    auto op = [&](int opcode, int type, Record* x, Record* y) {
        return emit_intrinsic_operation(opcode, context, type, nullptr, x, y);
    };
    constexpr int kMod = 13, kAbsOp = 16, kRoundOp = 17, kTrunc = 18, kSignOp = 19;
    Record* value = nullptr;
    switch (sub) {
        case kConversion:
            if (level6 && code == 6 && a->kind == fe3_kind::kComplexPair) {
                // A REAL(16) part has no register: its scalar copy is a temporary in storage.
                Record* part = as_pair(a)->real;
                Record* into = !context.vector && value_type_of(part) == t::kR16 ? new_scalar_temporary(t::kR16) : nullptr;
                value = emit_il_move(context.vector ? 1 : 0, into, part);
                if (into) value = into;
                break;
            }
            value = convert(a, result, intrinsic_copy_flag(a), context);
            break;
        case kMax: case kMin: {
            Record* running = convert(a, common, 0, context);
            for (std::size_t i = 1; i < args.size(); ++i)
                running = op(sub == kMax ? opc::kMax : opc::kMin, common, running, convert(args[i], common, 0, context));
            value = convert(running, result, 0, context);
            break;
        }
        case kComplex: {
            if (!b) {
                if (code == 18 && level6 && il::is_real_type(value_type_of(a))) {
                    const int part = value_type_of(a);
                    Record* real = emit_il_move(context.vector ? 1 : 0, nullptr, a);
                    value = new_complex_pair(part - t::kR4 + t::kC8, nullptr, real, zero_of(part));
                    break;
                }
                value = convert(a, result, intrinsic_copy_flag(a), context);
                break;
            }
            const int part = part_type(result);
            Record* real = convert(a, part, 0, context);
            // A scalar X beside an array Y: the pair's real part is spread over the elements.
            if (context.vector && real->kind != il::kind::kVtd) real = emit_il_move(1, nullptr, real);
            value = new_complex_pair(result, nullptr, real, convert(b, part, 0, context));
            break;
        }
        case kAbs:
            value = op(kAbsOp, value_type_of(a), a, nullptr);
            if (value_type_of(a) == t::kI2) value = convert(value, result, 0, context);
            break;
        case kNint: case kRound:
            value = convert(op(kRoundOp, value_type_of(a), a, nullptr), result, 0, context);
            break;
        case kTruncate:
            value = convert(op(kTrunc, value_type_of(a), a, nullptr), result, 0, context);
            break;
        case kRemainder:
            if (!b) lowering_error(fe3_error::kNodeKind);
            value = op(kMod, result, a, b);
            break;
        case kSign:
            if (!b) lowering_error(fe3_error::kNodeKind);
            value = op(kSignOp, result, b, a);
            break;
        case kProduct: {
            if (!b) lowering_error(fe3_error::kNodeKind);
            Record* x = convert(a, common, 0, context);
            Record* y = convert(b, common, 0, context);
            // Operands a promotion option widened to the result type multiply in it.
            const bool wide = common == result || common == t::kR16 || (common == t::kR8 && real16_as_real8());
            value = op(wide ? opc::kMult : opc::kDprod, common, x, y);
            break;
        }
        case kConjugate: {
            const int part = part_type(result);
            ComplexPair* p = as_pair(a);
            Record* real = convert(p->real, part, intrinsic_copy_flag(p->real), context);
            Record* imaginary = op(opc::kSub, part, zero_of(part), p->imaginary);
            value = new_complex_pair(result, nullptr, real, imaginary);
            break;
        }
        case kImaginary:
            value = convert(as_pair(a)->imaginary, result, 0, context);
            break;
        default:
            lowering_error(intrinsic_error::kNumericSubclass);
    }
    return value;
}

}  // namespace rzq::lower
