#include "front/const/intrinsic_table.h"

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "front/const/literals.h"
#include "il/variables.h"

namespace rzq::front {

namespace {

using namespace intrinsic_mark;

// Argument types of the specific rows of a family.
enum class Args { kNone, kInteger, kIntegerUnsigned, kReal, kRealComplex, kIntegerReal, kNumeric, kComplex,
                  kCharacter, kLogical, kAny };

std::vector<int> argument_types(Args a) {
    switch (a) {
        case Args::kNone: return {};
        case Args::kInteger: return {kInteger1, kInteger2, kInteger4, kInteger8};
        case Args::kIntegerUnsigned:
            return {kInteger1, kInteger2, kInteger4, kInteger8, kUnsigned1, kUnsigned2, kUnsigned4, kUnsigned8};
        case Args::kReal: return {kReal4, kReal8, kReal16};
        case Args::kRealComplex: return {kReal4, kReal8, kReal16, kComplex4, kComplex8, kComplex16};
        case Args::kIntegerReal: return {kInteger1, kInteger2, kInteger4, kInteger8, kReal4, kReal8, kReal16};
        case Args::kNumeric:
            return {kInteger1, kInteger2, kInteger4, kInteger8, kReal4, kReal8, kReal16, kComplex4, kComplex8, kComplex16};
        case Args::kComplex: return {kComplex4, kComplex8, kComplex16};
        case Args::kCharacter: return {kCharacter};
        case Args::kLogical: return {kLogical1, kLogical2, kLogical4, kLogical8};
        case Args::kAny: return {0};
    }
    return {};
}

// A group: its name, the specific argument types (none: one row that is
// itself specific, with the given argument type), result (0: follows the
// argument), rule, counts and code.
struct Group {
    const char* name;
    Args family;
    int argument;       // the argument type of a one-row group
    int result;
    int rule;
    int min, max;
    int code;
};

// Codes of the lowering and run-time entry tables.
const std::unordered_map<std::string, int>& codes() {
    static const std::unordered_map<std::string, int> c = {
        {"INT", 1}, {"IFIX", 2}, {"IDINT", 3}, {"IQINT", 4}, {"HFIX", 5}, {"REAL", 6}, {"FLOAT", 7}, {"SNGL", 8},
        {"SNGLQ", 9}, {"DBLE", 10}, {"DFLOAT", 11}, {"DBLEQ", 12}, {"DREAL", 13}, {"QEXT", 14}, {"QFLOAT", 15},
        {"QEXTD", 16}, {"QREAL", 17}, {"CMPLX", 18}, {"DCMPLX", 19}, {"QCMPLX", 20}, {"ABS", 21}, {"IABS", 22},
        {"DABS", 23}, {"QABS", 24}, {"CABS", 25}, {"CDABS", 26}, {"CQABS", 27}, {"AINT", 28}, {"DINT", 29},
        {"QINT", 30}, {"ANINT", 31}, {"DNINT", 32}, {"QNINT", 33}, {"NINT", 34}, {"IDNINT", 35}, {"IQNINT", 36},
        {"MOD", 37}, {"AMOD", 38}, {"DMOD", 39}, {"QMOD", 40}, {"SIGN", 41}, {"ISIGN", 42}, {"DSIGN", 43},
        {"QSIGN", 44}, {"DIM", 45}, {"IDIM", 46}, {"DDIM", 47}, {"QDIM", 48}, {"DPROD", 49}, {"QPROD", 50},
        {"MAX", intrinsic_code::kMax}, {"MAX0", 52}, {"AMAX1", intrinsic_code::kAmax1},
        {"DMAX1", intrinsic_code::kDmax1}, {"QMAX1", intrinsic_code::kQmax1}, {"AMAX0", 56},
        {"MAX1", 57}, {"MIN", intrinsic_code::kMin}, {"MIN0", 59},
        {"AMIN1", intrinsic_code::kAmin1}, {"DMIN1", intrinsic_code::kDmin1}, {"QMIN1", intrinsic_code::kQmin1},
        {"AMIN0", 63}, {"MIN1", intrinsic_code::kMin1},
        {"CONJG", 65}, {"DCONJG", 66}, {"QCONJG", 67}, {"AIMAG", 68}, {"IMAG", 69}, {"DIMAG", 70}, {"QIMAG", 71},
        {"SIN", 72}, {"DSIN", 73}, {"QSIN", 74}, {"CSIN", 75}, {"CDSIN", 76}, {"CQSIN", 77}, {"COS", 78},
        {"DCOS", 79}, {"QCOS", 80}, {"CCOS", 81}, {"CDCOS", 82}, {"CQCOS", 83}, {"TAN", 84}, {"DTAN", 85},
        {"QTAN", 86}, {"COTAN", 87}, {"DCOTAN", 88}, {"QCOTAN", 89}, {"ASIN", 90}, {"DASIN", 91}, {"QASIN", 92},
        {"ACOS", 93}, {"DACOS", 94}, {"QACOS", 95}, {"ATAN", 96}, {"DATAN", 97}, {"QATAN", 98}, {"ATAN2", 99},
        {"DATAN2", 100}, {"QATAN2", 101}, {"SINH", 102}, {"DSINH", 103}, {"QSINH", 104}, {"COSH", 105},
        {"DCOSH", 106}, {"QCOSH", 107}, {"TANH", 108}, {"DTANH", 109}, {"QTANH", 110}, {"EXP", 111},
        {"DEXP", 112}, {"QEXP", 113}, {"CEXP", 114}, {"CDEXP", 115}, {"CQEXP", 116}, {"EXP2", 117},
        {"DEXP2", 118}, {"QEXP2", 119}, {"EXP10", 120}, {"DEXP10", 121}, {"QEXP10", 122}, {"LOG", 123},
        {"ALOG", 124}, {"DLOG", 125}, {"QLOG", 126}, {"CLOG", 127}, {"CDLOG", 128}, {"CQLOG", 129},
        {"LOG10", 130}, {"ALOG10", 131}, {"DLOG10", 132}, {"QLOG10", 133}, {"LOG2", 134}, {"ALOG2", 135},
        {"DLOG2", 136}, {"QLOG2", 137}, {"SQRT", 138}, {"DSQRT", 139}, {"QSQRT", 140}, {"CSQRT", 141},
        {"CDSQRT", 142}, {"CQSQRT", 143}, {"CBRT", 144}, {"DCBRT", 145}, {"QCBRT", 146}, {"ERF", 147},
        {"DERF", 148}, {"QERF", 149}, {"ERFC", 150}, {"DERFC", 151}, {"QERFC", 152}, {"GAMMA", 153},
        {"DGAMMA", 154}, {"QGAMMA", 155}, {"LGAMMA", 156}, {"ALGAMA", 157}, {"DLGAMA", 158}, {"QLGAMA", 159},
        {"ACHAR", 800}, {"IACHAR", 161}, {"CHAR", 163}, {"ICHAR", 164}, {"INDEX", 167}, {"LEN_TRIM", 169}, {"SCAN", 173},
        {"VERIFY", 175}, {"LGE", 176}, {"LGT", 178}, {"LLE", 180}, {"LLT", 182}, {"LEN", 184}, {"NOT", 186},
        {"IAND", intrinsic_code::kIand}, {"IOR", intrinsic_code::kIor},
        {"IEOR", intrinsic_code::kIeor}, {"AND", intrinsic_code::kIand}, {"OR", intrinsic_code::kIor},
        {"XOR", intrinsic_code::kIeor}, {"ISHFT", 193}, {"IBSET", 197}, {"IBCLR", 201},
        {"BTEST", 205}, {"IRE", 207}, {"IDE", 208}, {"IQE", 209}, {"AMT", 210}, {"DMT", 211}, {"QMT", 212},
        {"ISHFTC", 215}, {"IBITS", 219}, {"BIT_SIZE", 221}, {"CEILING", 222}, {"FLOOR", 225}, {"MODULO", 230},
        {"MERGE", 241}, {"DATE_AND_TIME", 250}, {"SYSTEM_CLOCK", 251}, {"RANDOM_NUMBER", 252},
        {"RANDOM_SEED", 253}, {"NULL", intrinsic_code::kNull}, {"EXPONENT", 257}, {"FRACTION", 260},
        {"NEAREST", 263}, {"RRSPACING", 266}, {"SCALE", 269}, {"SET_EXPONENT", 274}, {"SPACING", 277},
        {"KIND", 235}, {"SELECTED_INT_KIND", 236}, {"SELECTED_REAL_KIND", 237}, {"DIGITS", 284}, {"MAXEXPONENT", 287}, {"MINEXPONENT", 288}, {"PRECISION", 289}, {"RADIX", 290},
        {"RANGE", 291}, {"SIND", 431}, {"DSIND", 432}, {"QSIND", 433}, {"COSD", 437}, {"DCOSD", 438},
        {"QCOSD", 439}, {"TAND", 443}, {"DTAND", 444}, {"QTAND", 445}, {"COTAND", 446}, {"DCOTAND", 447},
        {"QCOTAND", 448}, {"ASIND", 449}, {"DASIND", 450}, {"QASIND", 451}, {"ACOSD", 452}, {"DACOSD", 453},
        {"QACOSD", 454}, {"ATAND", 455}, {"DATAND", 456}, {"QATAND", 457}, {"ATAN2D", 458}, {"DATAN2D", 459},
        {"QATAN2D", 460}, {"SINQ", 471}, {"DSINQ", 472}, {"QSINQ", 473}, {"CSINQ", 474}, {"CDSINQ", 475},
        {"CQSINQ", 476}, {"COSQ", 477}, {"DCOSQ", 478}, {"QCOSQ", 479}, {"CCOSQ", 480}, {"CDCOSQ", 481},
        {"CQCOSQ", 482}, {"TANQ", 483}, {"DTANQ", 484}, {"QTANQ", 485}, {"COTANQ", 486}, {"DCOTANQ", 487},
        {"QCOTANQ", 488}, {"ASINQ", 489}, {"DASINQ", 490}, {"QASINQ", 491}, {"ACOSQ", 492}, {"DACOSQ", 493},
        {"QACOSQ", 494}, {"ATANQ", 495}, {"DATANQ", 496}, {"QATANQ", 497}, {"ATAN2Q", 498}, {"DATAN2Q", 499},
        {"QATAN2Q", 500}, {"LSHIFT", 604}, {"RSHIFT", 608}, {"LRSHFT", 612}, {"SUM", intrinsic_code::kSum},
        {"MINLOC", intrinsic_code::kMinloc},
        {"ARSIN", 90}, {"DARSIN", 91}, {"QARSIN", 92}, {"ARCOS", 93}, {"DARCOS", 94}, {"QARCOS", 95},
        {"COT", 87}, {"DCOT", 88}, {"DCABS", 26}, {"DCSQRT", 142}, {"DCEXP", 115}, {"DCLOG", 128},
        {"DCSIN", 76}, {"DCCOS", 82},
        {"LOGICAL", 238}, {"ALLOCATED", 239}, {"PRESENT", 240}, {"ASSOCIATED", 256}, {"LOC", 601},
        // The extension names that are never passed as actual arguments.
        {"JFIX", 382}, {"NDPERR", 863}, {"RND", 876}, {"RRAND", 877}, {"RANDS", 878}, {"CHARNB", 882},
        {"INT2", 953}, {"INT4", 954}, {"IBCHNG", 987}, {"ISHA", 991}, {"VAL", 1001}, {"INT1", 1002},
        {"ISHC", 1003}, {"ISHL", 1004}, {"POINTER", 1005}, {"OFFSET", 1006}, {"CARG", 1007}, {"NBLANK", 1008},
        {"ADJUSTL", 801}, {"ADJUSTR", 802}, {"REPEAT", 803}, {"TRIM", 804}, {"LBOUND", 810}, {"UBOUND", 811},
        {"SIZE", 812}, {"SHAPE", 813}, {"EPSILON", 814}, {"HUGE", 815}, {"TINY", 816}, {"TRANSFER", 820},
        {"DOT_PRODUCT", 821}, {"PRODUCT", 822}, {"MATMUL", 823}, {"PACK", 824}, {"UNPACK", 825},
        {"SPREAD", 826}, {"RESHAPE", 827}, {"ALL", 828}, {"ANY", 829}, {"COUNT", 830}, {"CSHIFT", 832},
        {"EOSHIFT", 833}, {"TRANSPOSE", 834}, {"MAXLOC", 835}, {"MAXVAL", 837}, {"MINVAL", 838},
    };
    return c;
}

bool in(const std::string& n, std::initializer_list<const char*> names) {
    for (const char* x : names)
        if (n == x) return true;
    return false;
}

const std::unordered_set<std::string>& fortran90_names() {
    static const std::unordered_set<std::string> s = {
        "PRESENT", "ACHAR", "IACHAR", "ADJUSTL", "ADJUSTR", "REPEAT", "SCAN", "TRIM", "VERIFY", "DIGITS",
        "EPSILON", "RADIX", "TINY", "HUGE", "MAXEXPONENT", "MINEXPONENT", "TRANSFER", "EXPONENT", "FRACTION",
        "NEAREST", "RRSPACING", "SCALE", "SET_EXPONENT", "DOT_PRODUCT", "MATMUL", "ALL", "ANY", "COUNT",
        "MAXVAL", "MINVAL", "PRODUCT", "SUM", "ALLOCATED", "LEN_TRIM", "MERGE", "PACK", "RESHAPE", "SPREAD",
        "CSHIFT", "EOSHIFT", "TRANSPOSE", "ASSOCIATED", "BIT_SIZE", "CEILING", "FLOOR", "IBITS", "ISHFTC", "KIND",
        "LBOUND", "LOGICAL", "MODULO", "PRECISION", "RANGE", "SELECTED_INT_KIND", "SELECTED_REAL_KIND", "SHAPE",
        "NULL", "SIZE", "SPACING", "UBOUND", "UNPACK", "MAXLOC", "MINLOC", "DATE_AND_TIME", "SYSTEM_CLOCK",
        "RANDOM_NUMBER", "RANDOM_SEED", "IAND", "IOR", "IEOR", "NOT"};
    return s;
}

std::uint32_t name_marks(const std::string& n) {
    std::uint32_t m = 0;
    if (in(n, {"CHAR", "IAND", "ICHAR", "INDEX", "LEN", "LGE", "LGT", "LLE", "LLT"})) m |= kCharacterFamily;
    if (in(n, {"ALLOCATED", "ASSOCIATED", "DIGITS", "EPSILON", "HUGE", "KIND", "LBOUND", "LEN", "MAXEXPONENT",
               "MINEXPONENT", "NULL", "PRECISION", "PRESENT", "RADIX", "RANGE", "SHAPE", "SIZE", "TINY", "UBOUND"}))
        m |= kInquiry;
    if (in(n, {"BTEST", "IBCLR", "IBSET", "IBITS", "ISHFT", "ISHFTC", "BITEST", "BJTEST", "IIBCLR", "JIBCLR",
               "IIBSET", "JIBSET", "IIBITS", "JIBITS", "IISHFT", "JISHFT", "IISHFTC", "JISHFTC", "ALL", "ANY",
               "COUNT", "CSHIFT", "EOSHIFT", "MAXLOC", "MINLOC", "MAXVAL", "MINVAL", "PRODUCT", "SUM", "PACK",
               "UNPACK", "SPREAD", "RESHAPE", "MERGE", "MATMUL", "DOT_PRODUCT", "TRANSFER", "SIZE", "LBOUND",
               "UBOUND", "REPEAT", "SCAN", "VERIFY", "EXPONENT", "SCALE", "SET_EXPONENT", "SELECTED_REAL_KIND"}))
        m |= kRoleArguments;
    if (fortran90_names().count(n)) m |= kFortran90;
    if (in(n, {"AMT", "DMT", "QMT", "IRE", "IDE", "IQE"})) m |= kNotIntrinsic;
    if (in(n, {"ALL", "ANY", "COUNT", "CSHIFT", "DOT_PRODUCT", "EOSHIFT", "MATMUL", "MAXLOC", "MAXVAL", "MINLOC",
               "MINVAL", "PACK", "PRODUCT", "REPEAT", "RESHAPE", "SELECTED_INT_KIND", "SELECTED_REAL_KIND",
               "SPREAD", "SUM", "TRANSFER", "TRANSPOSE", "TRIM", "UNPACK", "CHARNB"}))
        m |= kTransformational;
    if (in(n, {"LGE", "LGT", "LLE", "LLT"})) m |= kLexical;
    if (in(n, {"DATE_AND_TIME", "RANDOM_NUMBER", "RANDOM_SEED", "SYSTEM_CLOCK", "SEMA_CREATE", "SEMA_GET",
               "SEMA_SIGNAL", "SEMA_WAIT"}))
        m |= kSubroutine;
    if (in(n, {"BIT_SIZE", "IAND", "IEOR", "IOR", "NOT", "IIAND", "JIAND", "IIEOR", "JIEOR", "IIOR", "JIOR",
               "INOT", "JNOT"}))
        m |= kBitwise;
    if (in(n, {"ABS", "AIMAG", "AINT", "AMOD", "ANINT", "CMPLX", "CONJG", "DBLE", "DIM", "DPROD", "FLOAT", "MAX",
               "MAX0", "MAX1", "AMAX0", "AMAX1", "DMAX1", "QMAX1", "MIN", "MIN0", "MIN1", "AMIN0", "AMIN1",
               "DMIN1", "QMIN1", "MOD", "REAL", "SIGN", "IABS", "DABS", "QABS", "CABS", "CDABS", "CQABS", "DMOD",
               "QMOD", "ISIGN", "DSIGN", "QSIGN", "IDIM", "DDIM", "QDIM", "QPROD", "DINT", "QINT", "DNINT",
               "QNINT", "DCMPLX", "QCMPLX", "DCONJG", "QCONJG", "DIMAG", "QIMAG", "IMAG", "DFLOAT", "QFLOAT"}))
        m |= kFollowsArgument;
    if (in(n, {"CHAR", "LEN", "LGE", "LGT", "LLE", "LLT"})) m |= kCharacterLength;
    return m;
}

int name_class(const std::string& n) {
    if (in(n, {"ARCOS", "ARSIN", "COT", "DARCOS", "DARSIN", "DCABS", "DCCOS", "DCEXP", "DCLOG", "DCSIN", "DCSQRT",
               "DCOT"}))
        return 1;
    if (in(n, {"CHAR", "ICHAR", "INDEX", "LEN", "LGE", "LGT", "LLE", "LLT", "IAND", "IOR", "IEOR", "NOT", "ISHFT",
               "IBCLR", "IBSET", "BTEST", "NINT", "ANINT", "DNINT", "IDNINT", "QNINT", "IQNINT", "DPROD", "QPROD",
               "DACOS", "DASIN", "QACOS", "QASIN"}))
        return 2;
    if (in(n, {"QARCOS", "QARSIN"})) return 4;
    if (in(n, {"LOC", "AND", "OR", "XOR", "LSHIFT", "RSHIFT", "LRSHFT"})) return 6;
    if (in(n, {"CARG", "CHARNB", "NBLANK", "NDPERR", "OFFSET", "POINTER", "RANDS", "RND", "RRAND", "MALLOC"}))
        return 8;
    if (n == "VAL") return 9;
    if (in(n, {"DATE_AND_TIME", "SYSTEM_CLOCK", "RANDOM_NUMBER", "RANDOM_SEED"})) return 5;
    if (fortran90_names().count(n)) return 3;
    const bool trig_extension = n.size() > 3 && (n.back() == 'D' || n.back() == 'Q') &&
                                (n.find("SIN") != std::string::npos || n.find("COS") != std::string::npos ||
                                 n.find("TAN") != std::string::npos);
    if (trig_extension) return 6;
    return 5;
}

bool elemental(const std::string& n, std::uint32_t marks) {
    if (marks & (kInquiry | kTransformational | kSubroutine)) return false;
    return !in(n, {"PRESENT", "LOC", "MALLOC", "POINTER", "OFFSET", "RANDS", "RND", "RRAND", "NDPERR", "VAL",
                   "SEMA_CREATE", "SEMA_GET", "SEMA_SIGNAL", "SEMA_WAIT", "LBOUND", "UBOUND", "SHAPE", "SIZE"});
}

class Builder {
public:
    std::vector<IntrinsicRow> rows;

    IntrinsicRow row(const std::string& name, bool continuation, int result, int rule, int min, int max,
                     std::uint32_t marks, int cls, int argument, int code) {
        IntrinsicRow r{};
        if (continuation) std::memcpy(r.name, "       ", 7);
        else std::memcpy(r.name, name.data(), name.size() < 24 ? name.size() : 23);
        r.result_type = static_cast<std::uint8_t>(result);
        r.argument_rule = static_cast<std::uint8_t>(rule);
        r.min_arguments = static_cast<std::uint8_t>(min);
        r.max_arguments = static_cast<std::uint32_t>(max);
        r.marks = marks;
        r.row_class = static_cast<std::uint8_t>(cls);
        r.argument_type = static_cast<std::uint8_t>(argument);
        r.code = static_cast<std::uint16_t>(code);
        return r;
    }

    void group(const Group& g) {
        const std::string n = g.name;
        std::uint32_t marks = name_marks(n);
        if (elemental(n, marks)) marks |= kElemental;
        const int cls = name_class(n);
        const auto code_it = codes().find(n);
        const int code = g.code ? g.code : code_it != codes().end() ? code_it->second : 0;
        const std::vector<int> types = argument_types(g.family);
        auto result_for = [&](int argument) {
            if (g.result) return g.result;
            return argument;
        };
        auto integer_mark = [&](int result) {
            return result >= kInteger1 && result <= kInteger8 ? kIntegerResult : 0u;
        };
        if (types.empty()) {
            const int result = result_for(g.argument);
            rows.push_back(row(n, false, result, g.rule, g.min, g.max, marks | integer_mark(result), cls, g.argument, code));
            return;
        }
        const int head_result = g.result ? g.result : types.front() ? types.front() : 0;
        rows.push_back(row(n, false, head_result, g.rule, g.min, g.max, marks | kGenericHead | integer_mark(head_result),
                           cls, 0, code));
        for (std::size_t i = 0; i < types.size(); ++i) {
            const int result = result_for(types[i]);
            std::uint32_t m = marks | integer_mark(result);
            if (i + 1 == types.size()) m |= kLastSpecific;
            rows.push_back(row(n, true, result, g.rule, g.min, g.max, m, cls, types[i], code));
        }
    }

    // A row given field by field (the telling rows).
    void exact(const char* name, int result, int rule, int min, int max, std::uint32_t marks, int cls, int argument,
               int code) {
        rows.push_back(row(name ? name : "", name == nullptr, result, rule, min, max, marks, cls, argument, code));
    }
};

std::vector<IntrinsicRow> build() {
    Builder b;
    constexpr int I2 = kInteger2, I4 = kInteger4, R4 = kReal4, R8 = kReal8, R16 = kReal16, C8 = kComplex4,
                  C16 = kComplex8, C32 = kComplex16, L4 = kLogical4, CH = kCharacter;
    auto one = [&](const char* name, int argument, int result, int min = 1, int max = 1, int rule = 1, int code = 0) {
        b.group({name, Args::kNone, argument, result, rule, min, max, code});
    };
    auto family = [&](const char* name, Args a, int result, int min = 1, int max = 1, int rule = 1, int code = 0) {
        b.group({name, a, 0, result, rule, min, max, code});
    };
    // An any-integer specific inside the generic group above it: a sub-head,
    // then its INTEGER(2) row (INTEGER(2) results also get an INTEGER(2) row
    // after the INTEGER(4) one) and its INTEGER(4) row; AMAX0 and AMIN0 also
    // keep their REAL result for INTEGER(8) arguments.
    auto any_integer = [&](const char* name, int result, int min, int max) {
        const std::string n = name;
        const int code = codes().at(n);
        const bool integer = result == I4;
        const std::uint32_t m = name_marks(n) | kElemental | (integer ? kIntegerResult : 0u);
        b.rows.push_back(b.row(n, false, result, 1, min, max, m | kIntegerHead, 5, 0, code));
        b.rows.push_back(b.row(n, false, result, 1, min, max, m, 5, I2, code));
        if (integer) b.rows.push_back(b.row(n, false, I2, 1, min, max, m, 5, I2, code));
        const bool wide = code == 56 || code == 63;
        b.rows.push_back(b.row(n, false, result, 1, min, max, m | (wide ? 0u : kLastSpecific), 5, I4, code));
        if (wide) b.rows.push_back(b.row(n, false, result, 1, min, max, m | kLastSpecific, 5, kInteger8, code));
    };
    // INTEGER(2) and INTEGER(4) specific extension names.
    for (const char* n : {"I2ABS", "IIABS", "JIABS", "I2DIM", "IIDIM", "JIDIM", "INT2", "INT4", "IINT", "JINT",
                          "IIDINT", "JIDINT", "IIFIX", "JIFIX", "I2MAX0", "IMAX0", "JMAX0", "IMAX1", "JMAX1",
                          "AIMAX0", "AJMAX0", "I2MIN0", "IMIN0", "JMIN0", "IMIN1", "JMIN1", "AIMIN0", "AJMIN0",
                          "I2MOD", "IMOD", "JMOD", "I2NINT", "ININT", "JNINT", "IIDNNT", "JIDNNT", "FLOATI",
                          "FLOATJ", "DFLOTI", "DFLOTJ", "I2SIGN", "IISIGN", "JISIGN", "BITEST", "BJTEST", "IIAND",
                          "JIAND", "IIBCLR", "JIBCLR", "IIBSET", "JIBSET", "IIEOR", "JIEOR", "IIOR", "JIOR",
                          "IIBITS", "JIBITS", "IISHFT", "JISHFT", "IISHFTC", "JISHFTC", "INOT", "JNOT", "IZEXT",
                          "IZEXT2", "JZEXT", "JZEXT2", "JZEXT4"}) {
        const std::string s = n;
        const bool two = s[0] == 'I' && (s[1] == '2' || s[1] == 'I' || s == "IZEXT" || s == "IZEXT2");
        const bool maxmin = s.find("MAX") != std::string::npos || s.find("MIN") != std::string::npos;
        const bool real_result = s[0] == 'A' || s.rfind("FLOAT", 0) == 0 || s.rfind("DFLOT", 0) == 0;
        const int result = real_result ? (s[0] == 'D' ? R8 : R4) : s.find("TEST") != std::string::npos ? L4 : two ? I2 : I4;
        b.rows.push_back(b.row(s, false, result, s.find("TEST") != std::string::npos || s.find("ISHFT") == 1 ? 3 : 1,
                               maxmin ? 2 : 1, maxmin ? 255 : (s.find("BITS") != std::string::npos ? 3 : 1),
                               kElemental | kShortIntegerName | (result == I2 || result == I4 ? kIntegerResult : 0), 7,
                               two ? I2 : I4, codes().count(s) ? codes().at(s) : 0));
    }
    one("VAL", 0, 0);
    // INT1, JFIX, ISHA, ISHC, ISHL and IBCHNG close the INTEGER(1)/INTEGER(2)
    // names above, of their class.
    constexpr int kShortNames = 7;
    for (const char* n : {"IBCHNG", "ISHC", "ISHA", "ISHL"})
        b.rows.push_back(b.row(n, false, I4, std::string(n) == "ISHL" ? 3 : 1, 2, 2,
                               name_marks(n) | kElemental | kIntegerResult, kShortNames, I4, codes().at(n)));
    b.rows.push_back(b.row("INT1", false, kInteger1, 1, 1, 1, name_marks("INT1") | kElemental | kIntegerResult,
                           kShortNames, 0, codes().at("INT1")));
    b.rows.push_back(b.row("JFIX", false, I4, 1, 1, 1, name_marks("JFIX") | kElemental | kIntegerResult,
                           kShortNames, 0, codes().at("JFIX")));
    for (const char* n : {"NDPERR", "RANDS", "RND", "RRAND", "POINTER", "NBLANK", "OFFSET", "CARG", "CHARNB"})
        one(n, 0, std::string(n) == "RND" || std::string(n) == "RRAND" ? R4 : I4, 0, 1);
    // MALLOC(SIZE) of any INTEGER kind: the address of the storage, an INTEGER(4).
    family("MALLOC", Args::kInteger, I4, 1, 1, 1, 904);
    // INT: a generic row and one per integer and unsigned argument type, then
    // a group for REAL(4) arguments and the other reals and complexes.
    b.group({"INT", Args::kIntegerUnsigned, 0, I4, 1, 1, 2, 0});
    {
        std::uint32_t m = name_marks("INT") | kElemental | kIntegerResult;
        const int types[] = {R4, R8, R16, C8, C16, C32};
        b.rows.push_back(b.row("INT", false, I4, 1, 1, 2, m, 5, R4, 1));
        for (std::size_t i = 1; i < 6; ++i)
            b.rows.push_back(b.row("INT", true, I4, 1, 1, 2, m | (i == 5 ? kLastSpecific : 0u), 5, types[i], 1));
    }
    one("IFIX", R4, I4);
    one("IDINT", R8, I4);
    one("IQINT", R16, I4);
    one("HFIX", R4, I2);
    family("REAL", Args::kNumeric, R4, 1, 2);
    any_integer("FLOAT", R4, 1, 1);
    one("SNGL", R8, R4);
    one("SNGLQ", R16, R4);
    family("DBLE", Args::kNumeric, R8);
    any_integer("DFLOAT", R8, 1, 1);
    one("DBLEQ", R16, R8);
    one("DREAL", C16, R8);
    family("QEXT", Args::kNumeric, R16);
    any_integer("QFLOAT", R16, 1, 1);
    one("QEXTD", R8, R16);
    one("QREAL", C32, R16);
    family("CMPLX", Args::kNumeric, C8, 1, 3);
    family("DCMPLX", Args::kNumeric, C16, 1, 2);
    family("QCMPLX", Args::kNumeric, C32, 1, 2);
    family("ICHAR", Args::kCharacter, I4, 1, 2);
    family("CHAR", Args::kInteger, CH, 1, 2);
    for (const char* n : {"AINT", "ANINT"}) family(n, Args::kReal, 0, 1, 2);
    one("DINT", R8, R8);
    one("QINT", R16, R16);
    one("DNINT", R8, R8);
    one("QNINT", R16, R16);
    family("NINT", Args::kReal, I4, 1, 2);
    one("IDNINT", R8, I4);
    one("IQNINT", R16, I4);
    one("DCABS", C16, R8);
    // ABS, IABS and DABS as the telling rows give them.
    {
        const std::uint32_t head = kGenericHead | kElemental | kFollowsArgument | kIntegerResult;
        const std::uint32_t spec = kElemental | kFollowsArgument | kIntegerResult;
        b.exact("ABS", R4, 1, 1, 1, head, 5, 0, 21);
        b.exact(nullptr, kInteger1, 1, 1, 1, spec, 5, kInteger1, 21);
        b.exact(nullptr, I4, 1, 1, 1, spec, 5, I2, 21);
        b.exact(nullptr, I2, 1, 1, 1, spec, 5, I2, 21);
        b.exact("IABS", I4, 1, 1, 1, kIntegerHead | spec, 5, 0, 22);
        b.exact("IABS", I4, 1, 1, 1, spec, 5, I2, 22);
        b.exact("IABS", I2, 1, 1, 1, spec, 5, I2, 22);
        b.exact("IABS", I4, 1, 1, 1, spec, 5, I4, 22);
        b.exact(nullptr, kInteger8, 1, 1, 1, spec | kLastSpecific, 5, kInteger8, 21);
        b.exact("ABS", R4, 1, 1, 1, kElemental | kFollowsArgument, 5, R4, 21);
        b.exact(nullptr, R8, 1, 1, 1, kElemental | kFollowsArgument, 5, R8, 21);
        b.exact(nullptr, R16, 1, 1, 1, kElemental | kFollowsArgument, 5, R16, 21);
        b.exact(nullptr, R4, 1, 1, 1, kElemental | kFollowsArgument, 5, C8, 25);
        b.exact(nullptr, R8, 1, 1, 1, kElemental | kFollowsArgument, 5, C16, 26);
        b.exact(nullptr, R16, 1, 1, 1, kElemental | kFollowsArgument | kLastSpecific, 5, C32, 27);
        b.exact("DABS", R8, 1, 1, 1, kElemental | kFollowsArgument, 5, R8, 23);
        b.exact(nullptr, R8, 1, 1, 1, kElemental | kFollowsArgument, 5, R8, 21);
    }
    one("QABS", R16, R16);
    one("CABS", C8, R4);
    one("CDABS", C16, R8);
    one("CQABS", C32, R16);
    family("MOD", Args::kIntegerReal, 0, 2, 2);
    one("AMOD", R4, R4, 2, 2);
    one("DMOD", R8, R8, 2, 2);
    one("QMOD", R16, R16, 2, 2);
    family("SIGN", Args::kIntegerReal, 0, 2, 2);
    any_integer("ISIGN", I4, 2, 2);
    one("DSIGN", R8, R8, 2, 2);
    one("QSIGN", R16, R16, 2, 2);
    {
        // DIM is called: each argument type's row carries its specific's entry.
        const std::size_t head = b.rows.size();
        family("DIM", Args::kIntegerReal, 0, 2, 2);
        for (std::size_t i = head + 1; i < b.rows.size(); ++i) {
            IntrinsicRow& r = b.rows[i];
            const char* specific = r.argument_type == R8    ? "DDIM"
                                   : r.argument_type == R16 ? "QDIM"
                                   : r.argument_type == R4  ? "DIM"
                                                            : "IDIM";
            // INTEGER(8) has its own entry, f_jdim.
            constexpr std::uint16_t kJdim = 377;
            r.code = r.argument_type == kInteger8 ? kJdim : static_cast<std::uint16_t>(codes().at(specific));
        }
    }
    any_integer("IDIM", I4, 2, 2);
    one("DDIM", R8, R8, 2, 2);
    one("QDIM", R16, R16, 2, 2);
    one("DPROD", R4, R8, 2, 2);
    one("QPROD", R8, R16, 2, 2);
    {
        const std::uint32_t head = kGenericHead | kElemental | kFollowsArgument | kIntegerResult;
        const std::uint32_t spec = kElemental | kFollowsArgument | kIntegerResult;
        b.exact("MAX", I4, 1, 2, 255, head, 5, 0, 51);
        b.exact(nullptr, kInteger1, 1, 2, 255, spec, 5, kInteger1, 51);
        b.exact(nullptr, I2, 1, 2, 255, spec, 5, I2, 51);
        b.exact(nullptr, I4, 1, 2, 255, spec, 5, I4, 51);
        b.exact(nullptr, kInteger8, 1, 2, 255, spec, 5, kInteger8, 51);
        b.exact(nullptr, R4, 1, 2, 255, kElemental | kFollowsArgument, 5, R4, 51);
        b.exact(nullptr, R8, 1, 2, 255, kElemental | kFollowsArgument, 5, R8, 51);
        b.exact(nullptr, R16, 1, 2, 255, kElemental | kFollowsArgument | kLastSpecific, 5, R16, 51);
        b.exact("MAX0", I4, 1, 2, 255, kIntegerHead | spec, 5, 0, 52);
        b.exact("MAX0", I4, 1, 2, 255, spec, 5, I2, 52);
        b.exact(nullptr, I4, 1, 2, 255, spec | kLastSpecific, 5, I4, 52);
    }
    one("AMAX1", R4, R4, 2, 255);
    one("DMAX1", R8, R8, 2, 255);
    one("QMAX1", R16, R16, 2, 255);
    any_integer("AMAX0", R4, 2, 255);
    one("MAX1", R4, I4, 2, 255);
    family("MIN", Args::kIntegerReal, 0, 2, 255);
    any_integer("MIN0", I4, 2, 255);
    one("AMIN1", R4, R4, 2, 255);
    one("DMIN1", R8, R8, 2, 255);
    one("QMIN1", R16, R16, 2, 255);
    any_integer("AMIN0", R4, 2, 255);
    one("MIN1", R4, I4, 2, 255);
    {
        const std::uint32_t m = kCharacterFamily | kInquiry | kCharacterLength | kIntegerResult;
        b.exact("LEN", I4, 1, 1, 1, kGenericHead | m, 2, 0, 184);
        b.exact("LEN", I4, 1, 1, 1, m, 2, CH, 184);
        b.exact(nullptr, I4, 1, 1, 1, m, 2, CH, 185);
        b.exact(nullptr, I4, 1, 1, 1, m, 2, kNational, 184);
        b.exact(nullptr, I4, 1, 1, 1, m | kLastSpecific, 2, CH, 185);
    }
    family("INDEX", Args::kCharacter, I4, 2, 3, 2);
    {
        // References take the entry with BACK (166); the next row is the
        // specific a name passes as an actual argument (167).
        IntrinsicRow& with_back = b.rows.back();
        IntrinsicRow passed = with_back;
        with_back.code = 166;
        with_back.marks &= ~kLastSpecific;
        b.rows.push_back(passed);
    }
    for (const char* n : {"IMAG", "AIMAG"}) {
        // The imaginary part is REAL of the argument's kind.
        const std::size_t head = b.rows.size();
        family(n, Args::kComplex, 0, 1, 1);
        for (std::size_t i = head; i < b.rows.size(); ++i) {
            IntrinsicRow& r = b.rows[i];
            const int from = i == head ? C8 : r.argument_type;
            r.result_type = static_cast<std::uint8_t>(from == C16 ? R8 : from == C32 ? R16 : R4);
        }
    }
    one("DIMAG", C16, R8);
    one("QIMAG", C32, R16);
    family("CONJG", Args::kComplex, 0);
    one("DCONJG", C16, C16);
    one("QCONJG", C32, C32);
    // The mathematical functions: generic with its specific D, Q, C, CD and
    // CQ forms.
    struct Math {
        const char* generic;
        const char* forms[6];   // R4 (or null), R8, R16, C8, C16, C32
        bool complex;
    };
    const Math math[] = {
        {"SQRT", {nullptr, "DSQRT", "QSQRT", "CSQRT", "CDSQRT", "CQSQRT"}, true},
        {"CBRT", {nullptr, "DCBRT", "QCBRT", nullptr, nullptr, nullptr}, false},
        {"EXP", {nullptr, "DEXP", "QEXP", "CEXP", "CDEXP", "CQEXP"}, true},
        {"EXP2", {nullptr, "DEXP2", "QEXP2", nullptr, nullptr, nullptr}, false},
        {"EXP10", {nullptr, "DEXP10", "QEXP10", nullptr, nullptr, nullptr}, false},
        {"LOG", {"ALOG", "DLOG", "QLOG", "CLOG", "CDLOG", "CQLOG"}, true},
        {"LOG10", {"ALOG10", "DLOG10", "QLOG10", nullptr, nullptr, nullptr}, false},
        {"LOG2", {"ALOG2", "DLOG2", "QLOG2", nullptr, nullptr, nullptr}, false},
        {"SIN", {nullptr, "DSIN", "QSIN", "CSIN", "CDSIN", "CQSIN"}, true},
        {"COS", {nullptr, "DCOS", "QCOS", "CCOS", "CDCOS", "CQCOS"}, true},
        {"TAN", {nullptr, "DTAN", "QTAN", nullptr, nullptr, nullptr}, false},
        {"COTAN", {nullptr, "DCOTAN", "QCOTAN", nullptr, nullptr, nullptr}, false},
        {"ASIN", {nullptr, "DASIN", "QASIN", nullptr, nullptr, nullptr}, false},
        {"ACOS", {nullptr, "DACOS", "QACOS", nullptr, nullptr, nullptr}, false},
        {"ATAN", {nullptr, "DATAN", "QATAN", nullptr, nullptr, nullptr}, false},
        {"ATAN2", {nullptr, "DATAN2", "QATAN2", nullptr, nullptr, nullptr}, false},
        {"SINH", {nullptr, "DSINH", "QSINH", nullptr, nullptr, nullptr}, false},
        {"COSH", {nullptr, "DCOSH", "QCOSH", nullptr, nullptr, nullptr}, false},
        {"TANH", {nullptr, "DTANH", "QTANH", nullptr, nullptr, nullptr}, false},
        {"ERF", {nullptr, "DERF", "QERF", nullptr, nullptr, nullptr}, false},
        {"ERFC", {nullptr, "DERFC", "QERFC", nullptr, nullptr, nullptr}, false},
        {"GAMMA", {nullptr, "DGAMMA", "QGAMMA", nullptr, nullptr, nullptr}, false},
        {"LGAMMA", {"ALGAMA", "DLGAMA", "QLGAMA", nullptr, nullptr, nullptr}, false},
    };
    const int part_types[6] = {R4, R8, R16, C8, C16, C32};
    for (const Math& m : math) {
        const bool two = std::string(m.generic) == "ATAN2";
        const std::string g = m.generic;
        if (g == "SQRT") one("DCSQRT", C16, C16);
        if (g == "EXP") one("DCEXP", C16, C16);
        if (g == "LOG") one("DCLOG", C16, C16);
        if (g == "SIN") one("DCSIN", C16, C16);
        if (g == "COS") one("DCCOS", C16, C16);
        const std::size_t head = b.rows.size();
        b.group({m.generic, m.complex ? Args::kRealComplex : Args::kReal, 0, 0, 2, two ? 2 : 1, two ? 2 : 1, 0});
        // Each specific row carries the code of its specific name (the run-time entry).
        for (std::size_t i = head + 1, k = 0; i < b.rows.size(); ++i, ++k)
            if (m.forms[k]) b.rows[i].code = static_cast<std::uint16_t>(codes().at(m.forms[k]));
        for (int i = 0; i < 6; ++i)
            if (m.forms[i]) one(m.forms[i], part_types[i], part_types[i], two ? 2 : 1, two ? 2 : 1, 2);
        if (g == "COTAN") {
            one("COT", R4, R4, 1, 1, 2);
            one("DCOT", R8, R8, 1, 1, 2);
        }
        if (g == "ASIN") {
            one("ARSIN", R4, R4, 1, 1, 2);
            one("DARSIN", R8, R8, 1, 1, 2);
            one("QARSIN", R16, R16, 1, 1, 2);
        }
        if (g == "ACOS") {
            one("ARCOS", R4, R4, 1, 1, 2);
            one("DARCOS", R8, R8, 1, 1, 2);
            one("QARCOS", R16, R16, 1, 1, 2);
        }
    }
    for (const char* n : {"IRE", "IDE", "IQE"}) one(n, n[1] == 'R' ? R4 : n[1] == 'D' ? R8 : R16, I4);
    for (const char* n : {"AMT", "DMT", "QMT"}) one(n, n[0] == 'A' ? R4 : n[0] == 'D' ? R8 : R16, n[0] == 'A' ? R4 : n[0] == 'D' ? R8 : R16);
    for (const char* n : {"LGE", "LGT", "LLE", "LLT"}) one(n, CH, L4, 2, 2);
    family("NOT", Args::kInteger, 0);
    for (const char* n : {"IAND", "IOR", "IEOR"}) family(n, Args::kInteger, 0, 2, 2);
    family("ISHFT", Args::kInteger, 0, 2, 2, 3);
    family("IBSET", Args::kInteger, 0, 2, 2, 3);
    family("IBCLR", Args::kInteger, 0, 2, 2, 3);
    family("BTEST", Args::kInteger, L4, 2, 2, 3);
    for (const char* n : {"OR", "AND", "XOR", "LSHIFT", "RSHIFT", "LRSHFT"}) family(n, Args::kInteger, 0, 2, 2);
    one("LOC", 0, I4);
    // The degree and quarter-turn names are generic as their radian twins
    // are: the plain name is the REAL(4) specific, the D and Q forms (and
    // the C, CD and CQ forms of the quarter turns) the others. SIN and COS
    // take complex arguments too; their entries follow the real ones in
    // code order (the degree forms have no complex specific names).
    for (const char unit : {'D', 'Q'}) {
        for (const char* base : {"SIN", "COS", "TAN", "COTAN", "ASIN", "ACOS", "ATAN", "ATAN2"}) {
            const std::string name = std::string(base) + unit;
            const int n = std::string(base) == "ATAN2" ? 2 : 1;
            const bool complex = std::string(base) == "SIN" || std::string(base) == "COS";
            const std::string forms[6] = {"", "D" + name, "Q" + name, "C" + name, "CD" + name, "CQ" + name};
            const std::size_t head = b.rows.size();
            b.group({name.c_str(), complex ? Args::kRealComplex : Args::kReal, 0, 0, 2, n, n, 0});
            const int first = codes().at(name);
            for (std::size_t i = head + 1, k = 0; i < b.rows.size(); ++i, ++k)
                b.rows[i].code = static_cast<std::uint16_t>(first + static_cast<int>(k));
            const int specifics = unit == 'Q' && complex ? 6 : 3;
            for (int i = 1; i < specifics; ++i) one(forms[i].c_str(), part_types[i], part_types[i], n, n, 2);
        }
    }
    // Fortran 90 and 95.
    one("PRESENT", 0, L4);
    family("ACHAR", Args::kIntegerUnsigned, CH);
    family("IACHAR", Args::kCharacter, I4);
    for (const char* n : {"ADJUSTL", "ADJUSTR"}) family(n, Args::kCharacter, CH, 1, 1, 2);
    one("REPEAT", CH, CH, 2, 2, 2);
    one("SCAN", CH, I4, 2, 3, 2);
    family("TRIM", Args::kCharacter, CH, 1, 1, 2);
    one("VERIFY", CH, I4, 2, 3, 2);
    for (const char* n : {"DIGITS", "RADIX"}) one(n, 0, I4);
    for (const char* n : {"EPSILON", "TINY", "HUGE"}) one(n, 0, 0, 1, 1, 2);
    for (const char* n : {"MAXEXPONENT", "MINEXPONENT"}) one(n, 0, I4);
    one("TRANSFER", 0, 0, 2, 3, 2);
    // The numeric model: each real kind's row calls its kind's entry (the
    // REAL(8) entry follows the REAL(4) one; SCALE's REAL(16) entry is 273).
    auto model = [&](const char* name, int result, int arguments, int real16_code) {
        const std::size_t head = b.rows.size();
        family(name, Args::kReal, result, arguments, arguments);
        const int base = codes().at(name);
        const int kind_codes[3] = {base, base + 1, real16_code ? real16_code : base + 2};
        for (std::size_t i = head + 1, k = 0; i < b.rows.size() && k < 3; ++i, ++k)
            b.rows[i].code = static_cast<std::uint16_t>(kind_codes[k]);
    };
    model("EXPONENT", I4, 1, 0);
    model("FRACTION", 0, 1, 0);
    model("RRSPACING", 0, 1, 0);
    model("NEAREST", 0, 2, 0);
    model("SCALE", 0, 2, 273);
    model("SET_EXPONENT", 0, 2, 0);
    one("DOT_PRODUCT", 0, 0, 2, 2, 2);
    one("MATMUL", 0, 0, 2, 2, 2);
    one("ALL", 0, L4, 1, 2, 2);
    one("ANY", 0, L4, 1, 2, 2);
    one("COUNT", 0, I4, 1, 2, 2);
    one("MAXVAL", 0, 0, 1, 3, 2);
    one("MINVAL", 0, 0, 1, 3, 2);
    one("PRODUCT", 0, 0, 1, 3, 2);
    {
        const std::uint32_t m = kRoleArguments | kFortran90 | kTransformational;
        b.exact("SUM", I4, 2, 1, 3, kGenericHead | m, 3, 0, 831);
        const int types[] = {kInteger1, I2, I4, kInteger8, R4, R8, R16, C8, C16, C32};
        for (std::size_t i = 0; i < 10; ++i)
            b.exact(nullptr, types[i], 2, 1, 3, m | (i == 9 ? kLastSpecific : 0u), 3, types[i], 831);
    }
    one("ALLOCATED", 0, L4);
    family("LEN_TRIM", Args::kCharacter, I4, 1, 1, 2);
    one("MERGE", 0, 0, 3, 3);
    one("PACK", 0, 0, 2, 3, 2);
    one("RESHAPE", 0, 0, 2, 4, 2);
    one("SPREAD", 0, 0, 3, 3, 2);
    one("CSHIFT", 0, 0, 2, 3, 2);
    one("EOSHIFT", 0, 0, 2, 4, 2);
    one("TRANSPOSE", 0, 0, 1, 1, 2);
    one("ASSOCIATED", 0, L4, 1, 2, 3);
    one("BIT_SIZE", 0, 0);
    // The specific rows of a group numbered by argument type from its first code.
    auto number_specifics = [&](std::size_t head, int first) {
        for (std::size_t i = head + 1; i < b.rows.size(); ++i)
            b.rows[i].code = static_cast<std::uint16_t>(first + (i - head - 1));
    };
    for (const char* n : {"CEILING", "FLOOR"}) {
        const std::size_t head = b.rows.size();
        family(n, Args::kReal, I4, 1, 2, 2);
        number_specifics(head, b.rows[head].code);
    }
    family("IBITS", Args::kInteger, 0, 3, 3);
    family("ISHFTC", Args::kInteger, 0, 2, 3);
    one("KIND", 0, I4);
    one("LBOUND", 0, I4, 1, 2, 2);
    family("LOGICAL", Args::kLogical, 0, 1, 2);
    {
        const std::size_t head = b.rows.size();
        family("MODULO", Args::kIntegerReal, 0, 2, 2, 2);
        number_specifics(head, 228);
    }
    for (const char* n : {"PRECISION", "RANGE"}) one(n, 0, I4);
    one("SELECTED_INT_KIND", I4, I4, 1, 1, 3);
    one("SELECTED_REAL_KIND", I4, I4, 0, 2, 3);
    one("SHAPE", 0, I4, 1, 1, 2);
    {
        const std::uint32_t m = kInquiry | kFortran90;
        b.exact("NULL", 0, 1, 0, 1, kGenericHead | m, 3, 0, intrinsic_code::kNull);
        b.exact(nullptr, 0, 1, 0, 1, m, 3, 0, intrinsic_code::kNull);
        b.exact(nullptr, kInteger1, 1, 0, 1, m | kLastSpecific, 3, kInteger1, intrinsic_code::kNull);
    }
    one("SIZE", 0, I4, 1, 2, 2);
    model("SPACING", 0, 1, 0);
    one("UBOUND", 0, I4, 1, 2, 2);
    one("UNPACK", 0, 0, 3, 3, 2);
    one("MAXLOC", 0, I4, 1, 3, 2);
    one("MINLOC", 0, I4, 1, 3, 2);
    // The intrinsic subroutines, after MINLOC.
    for (const char* n : {"SEMA_CREATE", "SEMA_GET", "SEMA_SIGNAL", "SEMA_WAIT"}) one(n, 0, 0, 1, 1);
    {
        const std::uint32_t m = kFortran90 | kSubroutine;
        b.exact("DATE_AND_TIME", I4, 1, 0, 4, kGenericHead | m, 5, I4, 250);
        b.exact(nullptr, I4, 1, 0, 4, m | kLastSpecific, 5, I4, 250);
    }
    one("SYSTEM_CLOCK", I4, I4, 0, 3);
    one("RANDOM_NUMBER", 0, 0, 1, 1);
    one("RANDOM_SEED", I4, I4, 0, 3);
    return b.rows;
}

const std::vector<IntrinsicRow>& table() {
    static const std::vector<IntrinsicRow> rows = build();
    return rows;
}

}  // namespace

const IntrinsicRow* intrinsic_table() { return table().data(); }
std::size_t intrinsic_table_size() { return table().size(); }

bool is_continuation_row(const IntrinsicRow& row) { return std::memcmp(row.name, "       ", 7) == 0 && row.name[7] == 0; }

const IntrinsicRow* find_intrinsic_function(const char* name, std::size_t length) {
    if (length > 23) return nullptr;
    for (const IntrinsicRow& row : table()) {
        if (!is_continuation_row(row) && std::strlen(row.name) == length && std::memcmp(row.name, name, length) == 0)
            return (row.marks & kNotIntrinsic) ? nullptr : &row;
        if (row.code == intrinsic_code::kMinloc) break;  // the subroutines follow
    }
    return nullptr;
}

const IntrinsicRow* find_intrinsic_function(const il::Spl* name) {
    if (!name || name->length == 0 || name->length > 23) return nullptr;
    char upper[24];
    for (std::uint16_t i = 0; i < name->length; ++i)
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name->text()[i])));
    upper[name->length] = '\0';
    return find_intrinsic_function(upper, name->length);
}

}  // namespace rzq::front
