// The numeric inquiry intrinsics: DIGITS, MAXEXPONENT, MINEXPONENT,
// PRECISION, RADIX, RANGE, EPSILON, HUGE and TINY are constants of the
// model of their argument's type; the argument is not evaluated.
#include <cstdint>
#include <cstring>

#include "front/const/constant_nodes.h"
#include "lower/emit.h"
#include "lower/intrinsic_lowering.h"
#include "lower/nodes.h"

namespace rzq::lower {
namespace {

namespace t = il::type;

constexpr int kDigits = 284, kMaxExponent = 287, kMinExponent = 288, kPrecision = 289, kRadix = 290, kRange = 291,
              kEpsilon = 814, kHuge = 815, kTiny = 816;

// The INTEGER values by type code; 0 for a type the function has no value for.
std::int64_t integer_model_value(int code, int type) {
    const bool integer = il::is_integer_type(type);
    const bool real = il::is_real_type(type);
    const bool complex = il::is_complex_type(type);
    // Index 0 for INTEGER(1)/REAL(4)/COMPLEX(8), up to 3 for INTEGER(8).
    const int k = integer ? type - t::kI1 : real ? type - t::kR4 : complex ? type - t::kC8 : -1;
    if (k < 0) return 0;
    switch (code) {
        case kDigits: {
            constexpr std::int64_t ints[] = {7, 15, 31, 63}, reals[] = {24, 53, 113};
            return integer ? ints[k] : real ? reals[k] : 0;
        }
        case kMaxExponent: { constexpr std::int64_t v[] = {128, 1024, 16384}; return real ? v[k] : 0; }
        case kMinExponent: { constexpr std::int64_t v[] = {-125, -1021, -16381}; return real ? v[k] : 0; }
        case kPrecision: { constexpr std::int64_t v[] = {6, 15, 33}; return integer ? 0 : v[k]; }
        case kRadix: return complex ? 0 : 2;
        case kRange: {
            constexpr std::int64_t ints[] = {2, 4, 9, 18}, reals[] = {37, 307, 4931};
            return integer ? ints[k] : reals[k];
        }
        default: return 0;
    }
}

// A REAL constant of the type from its bit pattern (the low 64 bits first).
Cnt* real_pattern(int type, std::uint64_t low, std::uint64_t high) {
    std::uint32_t words[4] = {static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(low >> 32),
                              static_cast<std::uint32_t>(high), static_cast<std::uint32_t>(high >> 32)};
    return front::make_constant(type, 0, words);
}

// EPSILON, HUGE and TINY: the IEEE values of the REAL type, HUGE of the INTEGER ones.
Cnt* real_model_constant(int code, int type) {
    if (il::is_integer_type(type)) {
        // All 64 bits of HUGE of INTEGER(8), also under 32-bit addressing.
        const std::uint64_t huge = code == kHuge ? (std::uint64_t{1} << (bit_size_of(type) - 1)) - 1 : 0;
        const std::uint32_t words[2] = {static_cast<std::uint32_t>(huge), static_cast<std::uint32_t>(huge >> 32)};
        return front::make_constant(type, 0, words);
    }
    struct Patterns { std::uint64_t low, high; };
    // By code (EPSILON, HUGE, TINY) and kind: 2**-(p-1), the largest finite, the smallest normal.
    constexpr Patterns r4[] = {{0x34000000, 0}, {0x7F7FFFFF, 0}, {0x00800000, 0}};
    constexpr Patterns r8[] = {{0x3CB0000000000000, 0}, {0x7FEFFFFFFFFFFFFF, 0}, {0x0010000000000000, 0}};
    constexpr Patterns r16[] = {{0, 0x3F8F000000000000}, {~std::uint64_t{0}, 0x7FFEFFFFFFFFFFFF}, {0, 0x0001000000000000}};
    const int i = code - kEpsilon;
    switch (type) {
        case t::kR4: return real_pattern(type, r4[i].low, 0);
        case t::kR8: return real_pattern(type, r8[i].low, 0);
        case t::kR16: return real_pattern(type, r16[i].low, r16[i].high);
        default: lowering_error(fe3_error::kOperandForm);
    }
}

}  // namespace

bool numeric_inquiry_constant_code(int code) {
    return code == kDigits || (code >= kMaxExponent && code <= kRange) || (code >= kEpsilon && code <= kTiny);
}

Record* lower_numeric_inquiry_constant(scan::ProcedureReference& r) {
    const int code = intrinsic_code_of(r);
    if (!numeric_inquiry_constant_code(code)) lowering_error(fe3_error::kNotBuilt);
    const scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr;
    if (!e) lowering_error(fe3_error::kNodeKind);
    const int type = argument_dummy_type(e);
    Cnt* value = code >= kEpsilon ? real_model_constant(code, type)
                                  : intrinsic_integer_constant(intrinsic_result_type(r), integer_model_value(code, type));
    // The value has the constant's type (HUGE of INTEGER(8) is INTEGER(8)).
    Record* result = nullptr;
    new_node_of_kind(&result, il::kind::kStd, value->type);
    return emit_il_move(0, result, value);
}

Record* lower_malloc_call(scan::ProcedureReference& r) {
    scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr;
    if (!e || !e->value) lowering_error(fe3_error::kNodeKind);
    // The 64-bit addressing form (f_mloc64 and an INTEGER(8) result) is not built.
    if (lowering_state().addr64) lowering_error(fe3_error::kNotBuilt);
    IntrinsicContext scalar;
    // The entry takes the size as an INTEGER(8), by reference.
    Record* size = lower_intrinsic_argument(e, scalar);
    if (value_type_of(size) != il::type::kI8)
        size = convert_operand(size, il::type::kI8, 0, 0, nullptr, nullptr, nullptr);
    auto* routine = static_cast<Record*>(r.callee);
    check_intrinsic_entry(r, routine);
    IlTemplate call{};
    call.opcode = opc::kCalli;
    call.type = static_cast<std::uint8_t>(intrinsic_result_type(r));
    call.operand[0] = make_intrinsic_value_node(r, scalar);
    call.operand[1] = routine;
    call.operand[2] = entry_argument_list({{size, false}});
    return emit_il(call);
}

}  // namespace rzq::lower
