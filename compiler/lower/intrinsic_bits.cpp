// Inline bit intrinsics: NOT, IAND, IOR, IEOR, the shifts, IBSET, IBCLR,
// BTEST and the zero extensions, one operation each; IBSET and IBCLR with a
// variable position as a mask computation.
#include <vector>

#include "front/const/fold.h"
#include "front/const/intrinsic_table.h"
#include "lower/call_services.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/intrinsic_lowering.h"
#include "lower/nodes.h"

namespace rzq::lower {
namespace {

namespace t = il::type;

constexpr int kShftll = 32, kShftrl = 33, kShftal = 34, kShftra = 36;
constexpr int kAnd = 48, kOr = 49, kExor = 50, kNot = 51;
constexpr int kBtest = 74, kBset = 75, kBclr = 76;
constexpr int kShiftFamily = 1;

// The opcode of a bit intrinsic code (kShiftFamily for ISHFT), 0 for none.
int bit_opcode(int code) {
    switch (code) {
        case 186: return kNot;
        case front::intrinsic_code::kIand: return kAnd;
        case front::intrinsic_code::kIor: return kOr;
        case front::intrinsic_code::kIeor: return kExor;
        case 191: case 193: case 194: case 420: return kShiftFamily;
        case 195: case 197: case 198: case 421: return kBset;
        case 199: case 201: case 202: case 422: return kBclr;
        case 203: case 204: case 205: case 206: case 736: case 737: case 738: case 739: return kBtest;
        default: break;
    }
    if (code >= 602 && code <= 605) return kShftll;
    if (code >= 606 && code <= 609) return kShftra;
    if (code >= 610 && code <= 613) return kShftrl;
    if (code >= 980 && code <= 984) return kAnd;
    return 0;
}

bool zero_extension(int code) { return code >= 980 && code <= 984; }


Record* convert(Record* value, int type, const IntrinsicContext& c) {
    return convert_operand(value, type, 0, c.vector ? 1 : 0, nullptr, nullptr, nullptr);
}

// The value of an INTEGER constant (INTEGER(8) in full).
std::int64_t constant_value(const Cnt* c) {
    if (c->type == t::kI8) return static_cast<std::int64_t>(c->word_pair());
    return constant_integer_value(c);
}

struct BitArguments {
    std::vector<Record*> values;
    std::vector<int> types;  // dummy types
    std::vector<const Record*> written;  // the values as written
};

BitArguments lower_bit_arguments(scan::ProcedureReference& r, IntrinsicContext& context, int opcode) {
    const LoweringState& s = lowering_state();
    const int result = intrinsic_result_type(r);
    BitArguments a;
    for (scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr; e; e = e->next) {
        a.written.push_back(static_cast<const Record*>(e->value));
        a.values.push_back(lower_intrinsic_argument(e, context));
        a.types.push_back(argument_dummy_type(e));
    }
    if (a.values.empty()) lowering_error(fe3_error::kNodeKind);
    // Converted once every argument is lowered: an array argument after a
    // scalar one makes the reference elementwise.
    for (std::size_t i = 0; i < a.values.size(); ++i) {
        Record*& v = a.values[i];
        const int dummy = a.types[i];
        if (opcode == kAnd || opcode == kOr || opcode == kExor) {
            v = convert(v, result, context);
        } else if (i == 1 && opcode != kNot) {
            const int first = a.types[0];
            if (s.addr64 && (first == t::kI8 || first == t::kL4)) v = convert(v, t::kI8, context);
            else if (dummy == t::kI1 || dummy == t::kI2 || dummy == t::kI8) v = convert(v, t::kI4, context);
        }
    }
    return a;
}

}  // namespace

bool shift_count_is_bit_size(std::int64_t count, int type) {
    const int bits = bit_size_of(type);
    return bits != 0 && count == bits;
}

Record* lower_bit_intrinsic_inline(scan::ProcedureReference& r, IntrinsicContext& context) {
    const LoweringState& s = lowering_state();
    const int code = intrinsic_code_of(r);
    const int result = intrinsic_result_type(r);
    const int opcode = bit_opcode(code);
    if (!opcode) lowering_error(intrinsic_error::kClass);
    BitArguments args = lower_bit_arguments(r, context, opcode);
    Record* a = args.values[0];
    Record* b = args.values.size() > 1 ? args.values[1] : nullptr;
    Record* destination = make_intrinsic_value_node(r, context);
    auto op = [&](int o, Record* x, Record* y) { return emit_intrinsic_operation(o, context, result, destination, x, y); };
    if (opcode == kShiftFamily) {
        if (!b) lowering_error(fe3_error::kNodeKind);
        const Record* written = args.written[1];
        if (!written || written->kind != il::kind::kCnt) return op(kShftal, a, b);
        const auto* count = static_cast<const Cnt*>(written);
        std::int64_t c = constant_value(count);
        const bool left = c > 0 || (count->type == t::kI8 && c == 0);
        const std::int64_t distance = left ? c : -c;
        if (shift_count_is_bit_size(distance, result) || distance > bit_size_of(result)) {
            // Every bit is shifted out.
            return emit_il_move(context.vector ? 1 : 0, destination, intrinsic_integer_constant(result, 0));
        }
        const int count_type = s.addr64 && result == t::kI8 ? t::kI8 : t::kI4;
        return op(left ? kShftll : kShftrl, a, intrinsic_integer_constant(count_type, distance));
    }
    if (opcode == kNot) return op(kNot, a, nullptr);
    if (zero_extension(code)) {
        const int type = value_type_of(a);
        if (type != result) a = convert(a, result, context);
        const std::int64_t mask = args.types[0] == t::kI1 ? 0xFF : args.types[0] == t::kI2 ? 0xFFFF : -1;
        return op(kAnd, a, intrinsic_integer_constant(result, mask));
    }
    if (!b) lowering_error(fe3_error::kNodeKind);
    if ((opcode == kBtest || opcode == kBset || opcode == kBclr) && !s.addr64) {
        const Record* written = args.written[1];
        if (!written || written->kind != il::kind::kCnt) lowering_error(fe3_error::kNotBuilt);
        const auto* position = static_cast<const Cnt*>(written);
        b = intrinsic_integer_constant(t::kI4, static_cast<std::int32_t>(position->word(0)));
    }
    return op(opcode, a, b);
}

Record* lower_ibset_ibclr_inline(scan::ProcedureReference& r, IntrinsicContext& context) {
    const int code = intrinsic_code_of(r);
    const int result = intrinsic_result_type(r);
    BitArguments args = lower_bit_arguments(r, context, kBset);
    if (args.values.size() < 2) lowering_error(fe3_error::kNodeKind);
    Record* a = args.values[0];
    Record* b = convert(args.values[1], t::kI4, context);
    auto op = [&](int o, Record* x, Record* y) {
        return emit_intrinsic_operation(o, context, result, make_intrinsic_value_node(r, context), x, y);
    };
    Record* mask = op(kShftll, convert(intrinsic_integer_constant(t::kI4, 1), result, context), b);
    if (code == 197) return op(kOr, a, mask);
    return op(kAnd, a, op(kNot, mask, nullptr));
}

int bit_size_of(int type) {
    switch (type) {
        case t::kI1: return 8;
        case t::kI2: return 16;
        case t::kI4: return 32;
        case t::kI8: return 64;
        default: return 0;
    }
}

}  // namespace rzq::lower
