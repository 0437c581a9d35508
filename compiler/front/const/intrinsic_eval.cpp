#include "front/const/intrinsic_eval.h"

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/base/option_block.h"
#include "front/const/convert.h"
#include "front/const/data_designators.h"
#include "front/const/fold.h"
#include "front/const/init_expression.h"
#include "front/const/intrinsic_table.h"
#include "front/const/literals.h"
#include "front/const/services.h"
#include "front/const/temporaries.h"
#include "front/const/declaration_records.h"
#include "front/const/expression_copy.h"
#include "front/const/symbols.h"

namespace rzq::front {

namespace {

using C = IntrinsicCheck;

const char* const kwA[] = {"A", ""};
const char* const kwI[] = {"I", ""};
const char* const kwC[] = {"C", ""};
const char* const kwX[] = {"X", ""};
const char* const kwR[] = {"R", ""};
const char* const kwString[] = {"STRING", ""};
const char* const kwIKind[] = {"I", "KIND", ""};
const char* const kwAKind[] = {"A", "KIND", ""};
const char* const kwXY[] = {"X", "Y", ""};
const char* const kwIJ[] = {"I", "J", ""};
const char* const kwIPos[] = {"I", "POS", ""};
const char* const kwIPosLen[] = {"I", "POS", "LEN", ""};
const char* const kwIndex[] = {"STRING", "SUBSTRING", "BACK", ""};
const char* const kwShift[] = {"I", "SHIFT", ""};
const char* const kwShiftc[] = {"I", "SHIFT", "SIZE", ""};
const char* const kwMerge[] = {"TSOURCE", "FSOURCE", "MASK", ""};
const char* const kwAn[] = {"An", ""};
const char* const kwAP[] = {"A", "P", ""};
const char* const kwScan[] = {"STRING", "SET", "BACK", ""};
const char* const kwAB[] = {"A", "B", ""};
const char* const kwRepeat[] = {"STRING", "NCOPIES", ""};
const char* const kwReshape[] = {"SOURCE", "SHAPE", "PAD", "ORDER", ""};
const char* const kwPR[] = {"P", "R", ""};
const char* const kwTransfer[] = {"SOURCE", "MOLD", "SIZE", ""};
const char* const kwArrayDim[] = {"ARRAY", "DIM", ""};
const char* const kwSource[] = {"SOURCE", ""};
const char* const kwMold[] = {"MOLD", ""};
const char* const kwNone[] = {""};

const IntrinsicEvalRow kRows[kEvaluableIntrinsics] = {
    {"ABS", 1, 1, 1, "07", kwA, C::kSingle},
    {"IABS", 2, 1, 1, "07", kwA, C::kSingle},
    {"ACHAR", 3, 1, 5, "01", kwI, C::kSingle},
    {"ADJUSTL", 4, 1, 3, "03", kwString, C::kSingle},
    {"ADJUSTR", 5, 1, 3, "03", kwString, C::kSingle},
    {"CHAR", 6, 0, 2, "0101", kwIKind, C::kKind},
    {"DIM", 7, 2, 1, "0505", kwXY, C::kElemental},
    {"IDIM", 8, 2, 1, "0505", kwXY, C::kElemental},
    {"IACHAR", 9, 1, 5, "02", kwC, C::kSingle},
    {"IAND", 10, 2, 2, "0101", kwIJ, C::kElemental},
    {"IBCLR", 11, 2, 2, "0101", kwIPos, C::kElemental},
    {"IBITS", 12, 3, 5, "010101", kwIPosLen, C::kElemental},
    {"IBSET", 13, 2, 2, "0101", kwIPos, C::kElemental},
    {"ICHAR", 14, 1, 2, "03", kwC, C::kSingle},
    {"IEOR", 15, 2, 2, "0101", kwIJ, C::kElemental},
    {"INDEX", 16, 0, 2, "031209", kwIndex, C::kElemental},
    {"INT", 17, 0, 1, "0701", kwAKind, C::kKind},
    {"IOR", 18, 2, 2, "0101", kwIJ, C::kElemental},
    {"ISHFT", 19, 2, 1, "0101", kwShift, C::kElemental},
    {"ISHFTC", 20, 0, 5, "010101", kwShiftc, C::kElemental},
    {"LEN_TRIM", 21, 1, 3, "03", kwString, C::kSingle},
    {"MERGE", 22, 3, 3, "111209", kwMerge, C::kElemental},
    {"MAX", 23, 0, 1, "05", kwAn, C::kElemental},
    {"MAX0", 24, 0, 1, "05", kwAn, C::kElemental},
    {"MIN", 25, 0, 1, "05", kwAn, C::kElemental},
    {"MIN0", 26, 0, 1, "05", kwAn, C::kElemental},
    {"MOD", 27, 2, 1, "0505", kwAP, C::kElemental},
    {"MODULO", 28, 2, 3, "0505", kwAP, C::kElemental},
    {"NOT", 29, 1, 2, "01", kwI, C::kSingle},
    {"SCAN", 30, 0, 3, "031209", kwScan, C::kElemental},
    {"SIGN", 31, 2, 1, "0505", kwAB, C::kElemental},
    {"ISIGN", 32, 2, 1, "0505", kwAB, C::kElemental},
    {"VERIFY", 33, 0, 3, "031209", kwScan, C::kElemental},
    {"REPEAT", 34, 2, 3, "0301", kwRepeat, C::kRepeat},
    {"RESHAPE", 35, 0, 3, "11011201", kwReshape, C::kReshape},
    {"SELECTED_INT_KIND", 36, 1, 3, "01", kwR, C::kInquiry},
    {"SELECTED_REAL_KIND", 37, 0, 3, "0101", kwPR, C::kKind},
    {"TRANSFER", 38, 0, 3, "111101", kwTransfer, C::kTransfer},
    {"TRIM", 39, 1, 3, "03", kwString, C::kInquiry},
    {"LBOUND", 40, 0, 3, "1101", kwArrayDim, C::kBoundInquiry},
    {"SHAPE", 41, 1, 3, "11", kwSource, C::kBoundInquiry},
    {"SIZE", 42, 0, 3, "1101", kwArrayDim, C::kBoundInquiry},
    {"UBOUND", 43, 0, 3, "1101", kwArrayDim, C::kBoundInquiry},
    {"BIT_SIZE", 44, 1, 3, "01", kwI, C::kInquiry},
    {"LEN", 45, 1, 2, "03", kwString, C::kInquiry},
    {"KIND", 46, 1, 3, "10", kwX, C::kInquiry},
    {"DIGITS", 47, 1, 3, "05", kwX, C::kInquiry},
    {"EPSILON", 48, 1, 3, "04", kwX, C::kInquiry},
    {"HUGE", 49, 1, 3, "05", kwX, C::kInquiry},
    {"MAXEXPONENT", 50, 1, 3, "04", kwX, C::kInquiry},
    {"MINEXPONENT", 51, 1, 3, "04", kwX, C::kInquiry},
    {"PRECISION", 52, 1, 3, "06", kwX, C::kInquiry},
    {"RADIX", 53, 1, 3, "05", kwX, C::kInquiry},
    {"RANGE", 54, 1, 3, "07", kwX, C::kInquiry},
    {"TINY", 55, 1, 3, "04", kwX, C::kInquiry},
    {"OR", 56, 2, 4, "1515", kwIJ, C::kElemental},
    {"AND", 57, 2, 4, "1515", kwIJ, C::kElemental},
    {"XOR", 58, 2, 4, "1515", kwIJ, C::kElemental},
    {"LSHIFT", 59, 2, 4, "0101", kwShift, C::kElemental},
    {"RSHIFT", 60, 2, 4, "0101", kwShift, C::kElemental},
    {"LRSHFT", 61, 2, 4, "0101", kwShift, C::kElemental},
    {"NULL", 62, 0, 3, "11", kwMold, C::kNull},
    {"I2ABS", 63, 1, 6, "13", kwNone, C::kSingle},
    {"IIABS", 64, 1, 6, "07", kwNone, C::kSingle},
    {"JIABS", 65, 1, 6, "07", kwNone, C::kSingle},
    {"I2DIM", 66, 2, 6, "1313", kwNone, C::kElemental},
    {"IIDIM", 67, 2, 6, "0505", kwNone, C::kElemental},
    {"JIDIM", 68, 2, 6, "0505", kwNone, C::kElemental},
    {"INT2", 69, 1, 6, "07", kwNone, C::kKind},
    {"INT4", 70, 1, 6, "07", kwNone, C::kKind},
    {"I2MAX0", 71, 0, 6, "13", kwNone, C::kElemental},
    {"IMAX0", 72, 0, 6, "05", kwNone, C::kElemental},
    {"JMAX0", 73, 0, 6, "05", kwNone, C::kElemental},
    {"I2MIN0", 74, 0, 6, "13", kwNone, C::kElemental},
    {"IMIN0", 75, 0, 6, "05", kwNone, C::kElemental},
    {"JMIN0", 76, 0, 6, "05", kwNone, C::kElemental},
    {"I2MOD", 77, 2, 6, "1313", kwNone, C::kElemental},
    {"IMOD", 78, 2, 6, "0505", kwNone, C::kElemental},
    {"JMOD", 79, 2, 6, "0505", kwNone, C::kElemental},
    {"I2SIGN", 80, 2, 6, "1313", kwNone, C::kElemental},
    {"IISIGN", 81, 2, 6, "0505", kwNone, C::kElemental},
    {"JISIGN", 82, 2, 6, "0505", kwNone, C::kElemental},
    {"IIAND", 83, 2, 6, "0101", kwNone, C::kElemental},
    {"JIAND", 84, 2, 6, "0101", kwNone, C::kElemental},
    {"IIBCLR", 85, 2, 6, "0101", kwNone, C::kElemental},
    {"JIBCLR", 86, 2, 6, "0101", kwNone, C::kElemental},
    {"IIBITS", 87, 3, 6, "010101", kwNone, C::kElemental},
    {"JIBITS", 88, 3, 6, "010101", kwNone, C::kElemental},
    {"IIBSET", 89, 2, 6, "0101", kwNone, C::kElemental},
    {"JIBSET", 90, 2, 6, "0101", kwNone, C::kElemental},
    {"IIEOR", 91, 2, 6, "0101", kwNone, C::kElemental},
    {"JIEOR", 92, 2, 6, "0101", kwNone, C::kElemental},
    {"IIOR", 93, 2, 6, "0101", kwNone, C::kElemental},
    {"JIOR", 94, 2, 6, "0101", kwNone, C::kElemental},
    {"IISHFT", 95, 2, 6, "0101", kwNone, C::kElemental},
    {"JISHFT", 96, 2, 6, "0101", kwNone, C::kElemental},
    {"IISHFTC", 97, 0, 6, "010101", kwNone, C::kElemental},
    {"JISHFTC", 98, 0, 6, "010101", kwNone, C::kElemental},
    {"INOT", 99, 1, 6, "01", kwNone, C::kSingle},
    {"JNOT", 100, 1, 6, "01", kwNone, C::kSingle},
    {"IZEXT2", 101, 1, 6, "13", kwNone, C::kSingle},
    {"JZEXT4", 102, 1, 6, "14", kwNone, C::kSingle},
    {"INT1", 103, 1, 6, "07", kwNone, C::kKind},
    {"JFIX", 104, 1, 6, "07", kwNone, C::kKind},
    {"ISHA", 105, 2, 6, "0101", kwNone, C::kElemental},
    {"ISHC", 106, 2, 6, "0101", kwNone, C::kElemental},
    {"ISHL", 107, 2, 6, "0101", kwNone, C::kElemental},
    {"IBCHNG", 108, 2, 6, "0101", kwNone, C::kElemental},
    {"USTRING", 109, 1, 7, "03", kwNone, C::kManagedString},
    {"UASTRING", 110, 1, 7, "03", kwNone, C::kManagedString},
};

// Row numbers the evaluators name.
enum Row : int {
    kAbs = 1, kIabs = 2, kAchar = 3, kAdjustl = 4, kAdjustr = 5, kChar = 6, kDim = 7, kIdim = 8, kIachar = 9,
    kIand = 10, kIbclr = 11, kIbits = 12, kIbset = 13, kIchar = 14, kIeor = 15, kIndex = 16, kInt = 17, kIor = 18,
    kIshft = 19, kIshftc = 20, kLenTrim = 21, kMerge = 22, kMax = 23, kMax0 = 24, kMin = 25, kMin0 = 26, kMod = 27,
    kModulo = 28, kNot = 29, kScan = 30, kSign = 31, kIsign = 32, kVerify = 33, kRepeatRow = 34, kReshapeRow = 35,
    kSelectedIntKind = 36, kSelectedRealKind = 37, kTransferRow = 38, kTrim = 39, kLbound = 40, kShape = 41,
    kSize = 42, kUbound = 43, kBitSize = 44, kLen = 45, kKind = 46, kDigits = 47, kEpsilon = 48, kHuge = 49,
    kMaxexponent = 50, kMinexponent = 51, kPrecision = 52, kRadix = 53, kRange = 54, kTiny = 55, kOr = 56,
    kAnd = 57, kXor = 58, kLshift = 59, kRshift = 60, kLrshft = 61, kNullRow = 62,
};

// The base row whose evaluator a specific name uses.
int base_row(int row) {
    static const int kSpecific[] = {
        kAbs, kAbs, kAbs, kDim, kDim, kDim, kInt, kInt, kMax, kMax, kMax, kMin, kMin, kMin, kMod, kMod, kMod,
        kSign, kSign, kSign, kIand, kIand, kIbclr, kIbclr, kIbits, kIbits, kIbset, kIbset, kIeor, kIeor, kIor,
        kIor, kIshft, kIshft, kIshftc, kIshftc, kNot, kNot, 101, 102, kInt, kInt, 105, kIshftc, kIshft, 108};
    if (row >= 63 && row <= 108) return kSpecific[row - 63];
    switch (row) {
        case kIabs: return kAbs;
        case kIdim: return kDim;
        case kMax0: return kMax;
        case kMin0: return kMin;
        case kIsign: return kSign;
        case kOr: return kIor;
        case kAnd: return kIand;
        case kXor: return kIeor;
        default: return row;
    }
}

const driver::OptionBlock* options() { return driver::ctx().current_options; }

std::string upper_text(const il::Spl* name) {
    std::string n(name->text(), name->length);
    if (options() && options()->a_U)
        for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return n;
}

std::string text_of(const il::Spl* name) { return name ? std::string(name->text(), name->length) : std::string(); }

void message(int number, const il::Spl* name, const void* position) {
    if (!position) return;
    const std::string t = text_of(name);
    init_message_text(number, position, name ? t.c_str() : nullptr);
}

Cnt* as_constant(const void* p) {
    return p && static_cast<const il::Record*>(p)->kind == il::kind::kCnt ? static_cast<Cnt*>(const_cast<void*>(p))
                                                                          : nullptr;
}

bool integer_type(int t) { return t >= kInteger1 && t <= kInteger8; }
bool real_type(int t) { return t >= kReal4 && t <= kReal16; }
bool complex_type(int t) { return t >= kComplex4 && t <= kComplex16; }
bool logical_type(int t) { return t == kLogical1 || t == kLogical2 || t == kLogical4 || t == kLogical8; }

int default_integer() { return options() && options()->default_integer_mapping == 1 ? kInteger8 : kInteger4; }

int bits_of(int type) { return 8 * static_cast<int>(type_byte_size(type)); }

Cnt* integer_constant(int type, std::int64_t v) {
    const int bits = bits_of(type);
    if (bits < 64) {
        const std::int64_t m = std::int64_t{1} << bits;
        v &= m - 1;
        if (v >= m / 2) v -= m;
    }
    const auto u = static_cast<std::uint64_t>(v);
    const std::uint32_t w[2] = {static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(u >> 32)};
    return make_constant(type, 0, w);
}

Cnt* character_constant(int type, const std::string& text) {
    std::vector<unsigned char> v(4 + text.size() + 4);
    const auto n = static_cast<std::uint32_t>(text.size());
    std::memcpy(v.data(), &n, 4);
    std::memcpy(v.data() + 4, text.data(), text.size());
    return make_constant(type, 0, v.data());
}

std::string chars_of(const Cnt* c) { return std::string(c->char_text(), c->char_length()); }

bool accepts(int type_class, int t) {
    switch (type_class) {
        case 1: return integer_type(t);
        case 2: return t == kCharacter;
        case 3: return t == kCharacter || t == kNational;
        case 4: return real_type(t);
        case 5: return integer_type(t) || real_type(t);
        case 6: return real_type(t) || complex_type(t);
        case 7: return integer_type(t) || real_type(t) || complex_type(t);
        case 8: return integer_type(t) || logical_type(t) || t == kCharacter || t == kNational;
        case 9: return logical_type(t);
        case 10: return integer_type(t) || real_type(t) || complex_type(t) || logical_type(t) || t == kCharacter ||
                        t == kNational;
        case 11: case 12: return true;
        case 13: return t == kInteger2;
        case 14: return t == kInteger4;
        case 15: return integer_type(t) || logical_type(t);
        default: return false;
    }
}

int type_class_at(const IntrinsicEvalRow& row, int position) {
    const std::size_t n = std::strlen(row.type_classes) / 2;
    std::size_t i = static_cast<std::size_t>(position - 1);
    if (i >= n) i = n - 1;
    return (row.type_classes[2 * i] - '0') * 10 + (row.type_classes[2 * i + 1] - '0');
}

bool is_max_min(int row) { return (row >= kMax && row <= kMin0) || (row >= 71 && row <= 76); }

bool conformance_checking() { return options() && options()->f95_standard_level == 4; }

bool name_in(const char* name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (std::strcmp(name, n) == 0) return true;
    return false;
}

// An integer argument whose kind does not match the specific name.
bool kind_mismatch(const char* name, int t) {
    if (!integer_type(t)) return false;
    const bool long_kind = t == kInteger8 && default_integer() != kInteger8;
    if (name_in(name, {"IABS", "IDIM", "MAX0", "MIN0", "ISIGN"})) return t == kInteger1 || long_kind;
    if (name_in(name, {"IIABS", "IIDIM", "IMAX0", "IMIN0", "IMOD", "IISIGN", "IIAND", "IIBCLR", "IIBITS", "IIBSET",
                       "IIEOR", "IIOR", "IISHFT", "IISHFTC", "INOT"}))
        return t != kInteger2;
    if (name_in(name, {"JIABS", "JIDIM", "JMAX0", "JMIN0", "JMOD", "JISIGN", "JIAND", "JIBCLR", "JIBITS", "JIBSET",
                       "JIEOR", "JIOR", "JISHFT", "JISHFTC", "JNOT"}))
        return t == kInteger1 || t == kInteger2 || long_kind;
    return false;
}

// The rows whose arguments must have one kind under conformance checking.
bool needs_same_kind(const char* name) {
    return name_in(name, {"DIM", "IDIM", "IAND", "IEOR", "IOR", "MAX", "MAX0", "MIN", "MIN0", "MOD", "MODULO",
                          "SIGN", "ISIGN"});
}

// ---- arguments ------------------------------------------------------------------------

// The extents an inquiry reads, from a variable or a constant object.
struct Shape {
    bool known = false;
    int rank = 0;
    std::int64_t lower[kMaxRank] = {}, upper[kMaxRank] = {};
};

struct Argument {
    void* value = nullptr;          // a constant, an array object, or a variable
    Dex* expression = nullptr;
    Shape shape;                    // of an inquired designator
    std::int64_t length = -1;       // of an inquired character designator
    int type = 0;
};

// A variable declared with constant bounds whose array record is not made
// yet (its declarations are still being read): the declared bounds.
bool declared_shape(const il::Var* v, Shape& s) {
    const scan::Attributes* d = scan::attributes_of(v);
    const auto* spec = d && (v->shape_flags & scan::kShapeArray) ? static_cast<const decl::ArraySpec*>(d->dimension)
                                                                  : nullptr;
    if (!spec || spec->rank > static_cast<std::uint32_t>(kMaxRank)) return false;
    s.rank = static_cast<int>(spec->rank);
    for (int i = 0; i < s.rank; ++i)
        if (!constant_bounds(v, i, s.lower[i], s.upper[i])) return false;
    s.known = true;
    return true;
}

bool shape_of_object(const void* v, Shape& s) {
    const Ard* a = array_of(static_cast<const il::Var*>(v));
    if (!a && declared_shape(static_cast<const il::Var*>(v), s)) return true;
    s.rank = a ? a->rank : 0;
    for (int i = 0; i < s.rank; ++i) {
        const auto* lo = static_cast<const Cnt*>(a->uld->bounds[i][0]);
        const auto* hi = static_cast<const Cnt*>(a->uld->bounds[i][1]);
        if (scan::record_kind(lo) != il::kind::kCnt || scan::record_kind(hi) != il::kind::kCnt) return false;
        s.lower[i] = integer_value(lo);
        s.upper[i] = integer_value(hi);
    }
    s.known = true;
    return true;
}

// The value of one part of a subscript (null node: missing).
bool part_value(Dex*& node, std::int64_t& value, bool& present, int& terminator, const void* position) {
    present = false;
    if (node->form == dex_form::kOperand && !node->operand &&
        (node->op == init_op::kComma || node->op == init_op::kColon || node->op == init_op::kRightParen)) {
        terminator = node->op;
        node = node->next;
        return true;
    }
    void* v = nullptr;
    Dex* next = nullptr;
    if (eval_init_expression(node, &next, &v, &terminator, position)) return false;
    const Cnt* c = as_constant(v);
    if (!c || !(c->type >= kInteger1 && c->type <= kInteger8)) {
        init_message(2206, position);
        return false;
    }
    value = integer_value(c);
    present = true;
    node = next;
    return true;
}

// The shape of a section of a variable with constant bounds, or the
// character length of a substring.
bool designator_shape(Dex* designator, Argument& a, const il::Spl* name, const void* position) {
    Dex* head = static_cast<Dex*>(designator->operand);
    auto* v = static_cast<il::Var*>(head->operand);
    if (scan::record_kind(v) != il::kind::kVar) return false;
    if (designator->form == dex_form::kParenthesised) {
        // A substring: its length.
        const Cnt* size = v->descriptor && scan::record_kind(v->descriptor->size) == il::kind::kCnt
                              ? static_cast<const Cnt*>(static_cast<const void*>(v->descriptor->size))
                              : nullptr;
        if (!size) return false;
        const std::int64_t length = integer_value(size);
        Dex* node = head->next;
        std::int64_t values[2] = {1, length};
        for (int i = 0; i < 2; ++i) {
            std::int64_t x = 0;
            bool present = false;
            int terminator = 0;
            if (!part_value(node, x, present, terminator, position)) return false;
            if (present) values[i] = x;
        }
        if (values[1] >= values[0] && (values[0] < 1 || values[1] > length)) {
            init_message(508, position);
            return false;
        }
        a.length = values[1] >= values[0] ? values[1] - values[0] + 1 : 0;
        a.type = v->type;
        return true;
    }
    Shape base;
    if (!shape_of_object(v, base)) return false;
    Dex* node = head->next;
    Shape s;
    for (int d = 0; node && d < base.rank; ++d) {
        std::int64_t parts[3] = {base.lower[d], base.upper[d], 1};
        int count = 0, terminator = 0;
        bool present[3] = {};
        do {
            std::int64_t x = 0;
            if (count == 3 || !part_value(node, x, present[count], terminator, position)) return false;
            if (present[count]) parts[count] = x;
            ++count;
        } while (terminator == init_op::kColon && node);
        if (count == 1) {
            if (parts[0] < base.lower[d] || parts[0] > base.upper[d]) {
                init_message(530, position, name);
                return false;
            }
            continue;
        }
        if (parts[2] == 0) {
            init_message(2240, position);
            return false;
        }
        const std::int64_t n = (parts[1] - parts[0] + parts[2]) / parts[2];
        const std::int64_t extent = n > 0 ? n : 0;
        if (extent > 0) {
            const std::int64_t last = parts[0] + (extent - 1) * parts[2];
            if (parts[0] < base.lower[d] || parts[0] > base.upper[d] || last < base.lower[d] || last > base.upper[d]) {
                init_message(530, position, name);
                return false;
            }
        }
        s.lower[s.rank] = 1;
        s.upper[s.rank] = extent;
        ++s.rank;
    }
    s.known = true;
    a.shape = s;
    a.type = v->type;
    return true;
}

bool inquires_designator(int row) {
    switch (row) {
        case kLbound: case kShape: case kSize: case kUbound: case kLen: case kKind:
        // The numeric model of the argument's type.
        case kBitSize: case kDigits: case kEpsilon: case kHuge: case kMaxexponent: case kMinexponent:
        case kPrecision: case kRadix: case kRange: case kTiny:
            return true;
        default: return false;
    }
}

// Collects the arguments into position slots; 1 after a message.
int fill_slots(int row, Dex* head, std::vector<Argument>& slots, const il::Spl* name, const void* position) {
    bool keyword_seen = false;
    bool a1 = false, a2 = false;
    int position_index = 0;
    for (Dex* node = head ? head->next : nullptr; node;) {
        int slot = 0;
        if (node->form == dex_form::kOperand && scan::record_kind(node->operand) == il::kind::kSpl && node->op == 52) {
            const auto* keyword = static_cast<const il::Spl*>(node->operand);
            const std::string k = upper_text(keyword);
            if (is_max_min(row) && row != 73 && row != 76) {
                if (k.size() < 2 || k[0] != 'A' || k[1] == '0' ||
                    k.find_first_not_of("0123456789", 1) != std::string::npos) {
                    message(2270, name, position);
                    return 1;
                }
                slot = std::stoi(k.substr(1));
                if (slot == 1) a1 = true;
                if (slot == 2) a2 = true;
            } else {
                slot = find_intrinsic_keyword(row, keyword);
                if (!slot) {
                    message(2270, name, position);
                    return 1;
                }
            }
            keyword_seen = true;
            node = node->next;
        } else {
            if (keyword_seen) {
                message(2274, name, position);
                return 1;
            }
            slot = ++position_index;
            if (is_max_min(row)) {
                if (slot == 1) a1 = true;
                if (slot == 2) a2 = true;
            }
        }
        if (!node) break;
        if (slot > static_cast<int>(slots.size())) slots.resize(static_cast<std::size_t>(slot));
        Argument& a = slots[static_cast<std::size_t>(slot - 1)];
        if (a.value || a.expression) {
            message(2271, name, position);
            return 1;
        }
        a.expression = node;
        // A designator whose bounds, length or kind are asked.
        const bool single = node->op == init_op::kComma || node->op == init_op::kRightParen;
        if (inquires_designator(row) && slot == 1 && single) {
            if (node->form == dex_form::kOperand && scan::record_kind(node->operand) == il::kind::kVar &&
                !named_constant_value(static_cast<il::Var*>(node->operand)) &&
                !is_constant_object(node->operand)) {
                auto* v = static_cast<il::Var*>(node->operand);
                a.value = v;
                a.type = v->type;
                shape_of_object(v, a.shape);
                if (row == kLen && v->descriptor && scan::record_kind(v->descriptor->size) == il::kind::kCnt)
                    a.length = integer_value(static_cast<const Cnt*>(static_cast<const void*>(v->descriptor->size)));
                node = node->next;
                continue;
            }
            if ((node->form == dex_form::kElement || node->form == dex_form::kParenthesised) && node->operand) {
                const Dex* h = static_cast<const Dex*>(node->operand);
                auto* v = scan::record_kind(h->operand) == il::kind::kVar ? static_cast<il::Var*>(h->operand) : nullptr;
                if (v && !named_constant_value(v)) {
                    if (!designator_shape(node, a, record_name(v), position)) return 1;
                    a.value = v;
                    node = node->next;
                    continue;
                }
            }
        }
        Dex* next = nullptr;
        void* value = nullptr;
        if (evaluate_constant_expression(node, &next, &value, position)) return 1;
        if (scan::record_kind(value) == il::kind::kInd || (scan::record_kind(value) == il::kind::kVar && !is_constant_object(value))) {
            message(562, name, position);
            return 1;
        }
        a.value = value;
        a.type = type_of(value);
        if (is_array_object(value)) shape_of_object(value, a.shape);
        else if (is_constant_object(value)) a.shape.known = true;
        else a.shape.known = true;
        if (const Cnt* c = as_constant(value)) {
            if (c->type == kCharacter || c->type == kNational) a.length = c->char_length();
        } else if (a.type == kCharacter || a.type == kNational) {
            a.length = character_length_of(value);
        }
        node = next;
    }
    if (is_max_min(row) && (!a1 || !a2)) {
        message(2272, name, position);
        return 1;
    }
    return 0;
}

// ---- evaluators ---------------------------------------------------------------------

struct Failure {
    int number = 0;   // 0: no failure
};

Cnt* abs_of(const Cnt* a, Failure& f) {
    if (integer_type(a->type)) {
        const std::int64_t v = integer_value(a);
        const int bits = bits_of(a->type);
        const std::int64_t most_negative = bits == 64 ? INT64_MIN : -(std::int64_t{1} << (bits - 1));
        if (v == most_negative) {
            f.number = 1049;
            return nullptr;
        }
        return integer_constant(a->type, v < 0 ? -v : v);
    }
    f.number = 567;
    return nullptr;
}

std::int64_t mask_of(int type) {
    const int bits = bits_of(type);
    return bits == 64 ? -1 : (std::int64_t{1} << bits) - 1;
}

// One element of an elemental row; null on failure (f.number: the message;
// a warning when the value is still given).
Cnt* evaluate_element(int row, const std::vector<const Cnt*>& x, int type, Failure& f) {
    const int b = base_row(row);
    const Cnt* a = x[0];
    auto iv = [&](int i) { return integer_value(x[static_cast<std::size_t>(i)]); };
    const int bits = bits_of(type);
    const std::uint64_t mask = static_cast<std::uint64_t>(mask_of(type));
    switch (b) {
        case kDim: {
            if (iv(0) <= iv(1)) return integer_constant(type, 0);
            Cnt* out = nullptr;
            if (fold_operation(&out, a, x[1], kOpSubtract, nullptr, 0)) {
                f.number = 1049;
                return nullptr;
            }
            return out;
        }
        case kSign: {
            const __int128 v = iv(0);
            const __int128 m = v < 0 ? -v : v;
            const __int128 result = iv(1) < 0 ? -m : m;
            const int width = bits_of(type);
            const __int128 limit = static_cast<__int128>(1) << (width - 1);
            if (result >= limit || result < -limit) {
                f.number = 1049;
                return nullptr;
            }
            return integer_constant(type, static_cast<std::int64_t>(result));
        }
        case kIand: return integer_constant(type, iv(0) & iv(1));
        case kIor: return integer_constant(type, iv(0) | iv(1));
        case kIeor: return integer_constant(type, iv(0) ^ iv(1));
        case kIbset: case kIbclr: case 108: {
            const std::int64_t pos = iv(1);
            if (pos < 0 || pos >= bits) {
                f.number = 2206;
                return nullptr;
            }
            const std::int64_t bit = std::int64_t{1} << pos;
            return integer_constant(type, b == kIbset ? (iv(0) | bit) : b == kIbclr ? (iv(0) & ~bit) : (iv(0) ^ bit));
        }
        case kIbits: {
            const std::int64_t pos = iv(1), len = iv(2);
            if (pos < 0 || len < 0 || pos > bits || len > bits - pos) {
                f.number = 2206;
                return nullptr;
            }
            const std::uint64_t u = (static_cast<std::uint64_t>(iv(0)) & mask) >> pos;
            return integer_constant(type, len >= 64 ? static_cast<std::int64_t>(u) : static_cast<std::int64_t>(u & ((std::uint64_t{1} << len) - 1)));
        }
        case kIshft: case kLshift: case kRshift: case kLrshft: {
            std::int64_t shift = iv(1);
            if (b == kRshift || b == kLrshft) shift = -shift;
            const std::uint64_t u = static_cast<std::uint64_t>(iv(0)) & mask;
            if (shift > bits || shift < -bits) {
                f.number = 2237;
                return integer_constant(type, 0);
            }
            if (shift >= bits || shift <= -bits) return integer_constant(type, 0);
            if (b == kRshift && iv(0) < 0) return integer_constant(type, iv(0) >> -shift);
            return integer_constant(type, static_cast<std::int64_t>(shift >= 0 ? u << shift : u >> -shift));
        }
        case kIshftc: {
            const std::int64_t size = x.size() > 2 && x[2] ? iv(2) : bits;
            const std::int64_t shift = iv(1);
            if (size <= 0 || size > bits) {
                f.number = 2206;
                return nullptr;
            }
            if (shift > size || shift < -size) {
                f.number = 2237;
                return integer_constant(type, iv(0));
            }
            const std::uint64_t field_mask = size >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << size) - 1;
            const std::uint64_t u = static_cast<std::uint64_t>(iv(0)) & mask;
            const std::uint64_t field = u & field_mask;
            const std::int64_t s = ((shift % size) + size) % size;
            const std::uint64_t rotated =
                s == 0 ? field : (((field << s) | (field >> (size - s))) & field_mask);
            return integer_constant(type, static_cast<std::int64_t>((u & ~field_mask) | rotated));
        }
        case kMax: case kMin: {
            const Cnt* best = a;
            for (std::size_t i = 1; i < x.size(); ++i) {
                if (!x[i]) continue;
                const bool greater = integer_value(x[i]) > integer_value(best);
                const bool less = integer_value(x[i]) < integer_value(best);
                if ((b == kMax && greater) || (b == kMin && less)) best = x[i];
            }
            return integer_constant(type, integer_value(best));
        }
        case kMod: case kModulo: {
            const std::int64_t p = iv(1);
            if (p == 0) {
                f.number = 540;
                return nullptr;
            }
            if (p == -1) return integer_constant(type, 0);
            std::int64_t r = iv(0) % p;
            if (b == kModulo && r != 0 && ((r < 0) != (p < 0))) r += p;
            return integer_constant(type, r);
        }
        case kIndex: case kScan: case kVerify: {
            const std::string s = chars_of(a), t = chars_of(x[1]);
            const bool back = x.size() > 2 && x[2] && x[2]->word(0) != 0;
            std::int64_t result = 0;
            if (b == kIndex) {
                const std::size_t at = back ? s.rfind(t) : s.find(t);
                result = at == std::string::npos ? 0 : static_cast<std::int64_t>(at) + 1;
                if (t.empty()) result = back ? static_cast<std::int64_t>(s.size()) + 1 : 1;
            } else {
                const std::size_t at = b == kScan ? (back ? s.find_last_of(t) : s.find_first_of(t))
                                                  : (back ? s.find_last_not_of(t) : s.find_first_not_of(t));
                result = at == std::string::npos ? 0 : static_cast<std::int64_t>(at) + 1;
            }
            return integer_constant(type, result);
        }
        case kMerge: return const_cast<Cnt*>(x[2] && x[2]->word(0) ? x[0] : x[1]);
        default: f.number = 560; return nullptr;
    }
}

bool rows_with_integer_only(int row) { return (row >= 1 && row <= 33) || (row >= 63 && row <= 100) || row == 103 || row == 104; }

// The result's element type of an elemental row.
int elemental_type(int row, const std::vector<Argument>& args) {
    const int b = base_row(row);
    if (b == kIndex || b == kScan || b == kVerify) return default_integer();
    if (b == kIbclr || b == kIbits || b == kIbset || b == kIshft || b == kIshftc || b == kMerge || b == kLshift ||
        b == kRshift || b == kLrshft || b == 105 || b == 108)
        return args[0].type;
    int t = 0;
    for (const Argument& a : args)
        if (a.type > t) t = a.type;
    return t;
}

// The result of an elemental row over its arguments: scalar constants, or
// an array object when an argument is an array.
void* evaluate_elemental(int row, std::vector<Argument>& args, const il::Spl* name, const void* position) {
    const int type = elemental_type(row, args);
    const il::Var* shaping = nullptr;
    for (const Argument& a : args)
        if (is_array_object(a.value)) {
            if (shaping && (rank_of(shaping) != rank_of(static_cast<const il::Var*>(a.value)) ||
                            element_count(shaping) != element_count(static_cast<const il::Var*>(a.value)))) {
                message(2255, name, position);
                return nullptr;
            }
            shaping = static_cast<const il::Var*>(a.value);
        }
    const std::int64_t n = shaping ? element_count(shaping) : 1;
    std::vector<ElementCursor> cursors(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) start_elements(cursors[i], args[i].value);
    RunBuilder runs;
    Cnt* scalar = nullptr;
    bool warned = false;
    for (std::int64_t e = 0; e < n; ++e) {
        std::vector<const Cnt*> x(args.size(), nullptr);
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (!args[i].value) continue;
            const Cnt* c = as_constant(next_array_element(cursors[i]));
            // The operands of the arithmetic rows share the result type.
            const int b = base_row(row);
            if (c && integer_type(type) && integer_type(c->type) && c->type != type &&
                (b == kDim || b == kSign || b == kMax || b == kMin || b == kMod || b == kModulo || b == kIand ||
                 b == kIor || b == kIeor))
                c = convert_constant(c, type, 0, driver::ctx().areas[kGeneralArea], position, 0);
            x[i] = c;
        }
        if (!x[0]) return nullptr;
        Failure f;
        Cnt* value = evaluate_element(row, x, type, f);
        if (f.number == 2237 && value) {
            if (!warned) message(2237, name, position);
            warned = true;
        } else if (f.number) {
            if (f.number == 1049 || f.number == 540) init_message(f.number, position);
            else message(f.number, name, position);
            return nullptr;
        }
        if (!shaping) scalar = value;
        else runs.add(value);
    }
    if (!shaping) return scalar;
    const Ard* a = array_of(shaping);
    const Cnt* extents[kMaxRank];
    for (int i = 0; i < a->rank; ++i) extents[i] = static_cast<const Cnt*>(a->szd->extents[i]);
    const std::uint32_t length = type == kCharacter || type == kNational ? character_length_of(shaping) : 0;
    il::Var* object = make_shaped_object(type, length, nullptr, a->rank, nullptr, extents, position);
    if (!object) return nullptr;
    object->value_list = reinterpret_cast<il::Record*>(runs.finish());
    return object;
}

// Type facts of the inquiry rows.
int kind_of(int t) {
    switch (t) {
        case kInteger1: case kLogical1: case kUnsigned1: case kCharacter: return 1;
        case kInteger2: case kLogical2: case kUnsigned2: case kNational: return 2;
        case kInteger8: case kLogical8: case kUnsigned8: case kReal8: case kComplex8: return 8;
        case kReal16: case kComplex16: return 16;
        default: return 4;
    }
}
int real_part(int t) { return complex_type(t) ? t - 3 : t; }

void* evaluate_inquiry(int row, const Argument& a, const il::Spl* name, const void* position) {
    const int t = a.type;
    const int di = default_integer();
    switch (row) {
        case kSelectedIntKind: {
            const Cnt* c = as_constant(a.value);
            if (!c) {
                message(a.value ? 2255 : 562, name, position);
                return nullptr;
            }
            const std::int64_t r = integer_value(c);
            return integer_constant(di, r <= 2 ? 1 : r <= 4 ? 2 : r <= 9 ? 4 : r <= 18 ? 8 : -1);
        }
        case kTrim: {
            const Cnt* c = as_constant(a.value);
            if (!c) {
                message(a.value ? 2255 : 562, name, position);
                return nullptr;
            }
            std::string s = chars_of(c);
            while (!s.empty() && s.back() == ' ') s.pop_back();
            return character_constant(c->type, s);
        }
        case kBitSize: return integer_constant(t, bits_of(t));
        case kLen:
            if (a.length < 0) {
                message(2206, name, position);
                return nullptr;
            }
            return integer_constant(di, t == kNational && !as_constant(a.value) ? a.length / 2 : a.length);
        case kKind: return integer_constant(di, kind_of(t));
        case kDigits: {
            const int bits = integer_type(t) ? bits_of(t) - 1 : t == kReal4 ? 24 : t == kReal8 ? 53 : 113;
            return integer_constant(di, bits);
        }
        case kRadix: return integer_constant(di, 2);
        case kRange: {
            if (integer_type(t)) return integer_constant(di, t == kInteger1 ? 2 : t == kInteger2 ? 4 : t == kInteger4 ? 9 : 18);
            const int r = real_part(t);
            return integer_constant(di, r == kReal4 ? 37 : r == kReal8 ? 307 : 4931);
        }
        case kPrecision: {
            const int r = real_part(t);
            return integer_constant(di, r == kReal4 ? 6 : r == kReal8 ? 15 : 33);
        }
        case kMaxexponent: return integer_constant(di, t == kReal4 ? 128 : t == kReal8 ? 1024 : 16384);
        case kMinexponent: return integer_constant(di, t == kReal4 ? -125 : t == kReal8 ? -1021 : -16381);
        case kHuge: case kEpsilon: case kTiny: {
            if (integer_type(t)) return integer_constant(t, bits_of(t) == 64 ? INT64_MAX : (std::int64_t{1} << (bits_of(t) - 1)) - 1);
            std::uint32_t w[4] = {};
            if (t == kReal4) w[0] = row == kHuge ? 0x7F7FFFFF : row == kEpsilon ? 0x34000000 : 0x00800000;
            else if (t == kReal8) w[1] = row == kHuge ? 0x7FEFFFFF : row == kEpsilon ? 0x3CB00000 : 0x00100000,
                                  w[0] = row == kHuge ? 0xFFFFFFFF : 0;
            else {
                w[3] = row == kHuge ? 0x7FFEFFFF : row == kEpsilon ? 0x3F8F0000 : 0x00010000;
                if (row == kHuge) w[0] = w[1] = w[2] = 0xFFFFFFFF;
            }
            return make_constant(t, 0, w);
        }
        default: message(560, name, position); return nullptr;
    }
}

void* evaluate_bound_inquiry(int row, std::vector<Argument>& args, const il::Spl* name, const void* position) {
    const Argument& array = args[0];
    if (!array.value) {
        message(2272, name, position);
        return nullptr;
    }
    if (!array.shape.known) {
        message(2206, name, position);
        return nullptr;
    }
    const Shape& s = array.shape;
    if (row != kShape && s.rank == 0) {
        message(2255, name, position);
        return nullptr;
    }
    int dim = 0;
    if (args.size() > 1 && args[1].value) {
        const Cnt* d = as_constant(args[1].value);
        if (!d || integer_value(d) < 1 || integer_value(d) > s.rank) {
            message(2206, name, position);
            return nullptr;
        }
        dim = static_cast<int>(integer_value(d));
    }
    const int di = default_integer();
    auto extent = [&](int i) { return s.upper[i] >= s.lower[i] ? s.upper[i] - s.lower[i] + 1 : 0; };
    auto value_for = [&](int i) -> std::int64_t {
        switch (row) {
            case kLbound: return extent(i) == 0 ? 1 : s.lower[i];
            case kUbound: return extent(i) == 0 ? 0 : s.upper[i];
            default: return extent(i);
        }
    };
    if (row == kSize) {
        std::int64_t n = 1;
        if (dim) n = extent(dim - 1);
        else
            for (int i = 0; i < s.rank; ++i) n *= extent(i);
        return integer_constant(di, n);
    }
    if (dim) return integer_constant(di, value_for(dim - 1));
    RunBuilder runs;
    for (int i = 0; i < s.rank; ++i) runs.add(integer_constant(di, value_for(i)));
    return make_array_constant(di, 0, nullptr, s.rank, runs.finish(), true, position);
}

// The bytes of a value in element order.
bool is_structure_object(const void* value) {
    return is_constant_object(value) && !is_array_object(value) && static_cast<const il::Var*>(value)->type == kDerived;
}

const scan::DerivedTypeDef* structure_definition(const void* value) {
    if (scan::record_kind(value) != il::kind::kVar) return nullptr;
    const auto* dpd = static_cast<const scan::Attributes*>(static_cast<const il::Var*>(value)->attributes);
    return dpd ? static_cast<const scan::DerivedTypeDef*>(dpd->derived_type) : nullptr;
}

// The bytes of a constant, an array's elements in order; a structure gives
// its type's storage: each component at its offset, padding zero.
void append_bytes(const void* value, std::vector<unsigned char>& out) {
    if (is_structure_object(value)) {
        const auto* v = static_cast<const il::Var*>(value);
        const scan::DerivedTypeDef* type = structure_definition(v);
        if (!type || !scan::has_laid_out_size(*type)) {
            for (const auto* run = reinterpret_cast<const ValueItem*>(v->value_list); run; run = run->next)
                for (std::int64_t k = integer_value(static_cast<const Cnt*>(run->repeat)); k > 0; --k)
                    append_bytes(run->value, out);
            return;
        }
        std::vector<unsigned char> image(static_cast<std::size_t>(type->type->size_bytes), 0);
        const il::Var* c = type->first_component;
        for (const auto* run = reinterpret_cast<const ValueItem*>(v->value_list); run; run = run->next)
            for (std::int64_t k = integer_value(static_cast<const Cnt*>(run->repeat)); k > 0; --k) {
                while (c && c->kind != il::kind::kVar) c = static_cast<const il::Var*>(c->link);
                if (!c) break;
                std::vector<unsigned char> part;
                append_bytes(run->value, part);
                const std::size_t at = c->offset > 0 ? static_cast<std::size_t>(c->offset) : 0;
                for (std::size_t i = 0; i < part.size() && at + i < image.size(); ++i) image[at + i] = part[i];
                c = static_cast<const il::Var*>(c->link);
            }
        out.insert(out.end(), image.begin(), image.end());
        return;
    }
    ElementCursor c;
    start_elements(c, value);
    const std::int64_t n = is_array_object(value) ? element_count(static_cast<const il::Var*>(value)) : 1;
    for (std::int64_t i = 0; i < n; ++i) {
        const void* element = next_array_element(c);
        if (is_structure_object(element)) {
            append_bytes(element, out);
            continue;
        }
        const Cnt* e = as_constant(element);
        if (!e) return;
        if (e->type == kCharacter || e->type == kNational) {
            out.insert(out.end(), e->char_text(), e->char_text() + e->char_length());
        } else if (complex_type(e->type)) {
            const std::uint32_t p = type_byte_size(e->type) / 2;
            out.insert(out.end(), e->real_part()->value(), e->real_part()->value() + p);
            out.insert(out.end(), e->imaginary_part()->value(), e->imaginary_part()->value() + p);
        } else {
            out.insert(out.end(), e->value(), e->value() + type_byte_size(e->type));
        }
    }
}

Cnt* constant_from_bytes(int type, std::uint32_t length, const unsigned char* bytes) {
    if (type == kCharacter || type == kNational) return character_constant(type, std::string(reinterpret_cast<const char*>(bytes), length));
    unsigned char v[32] = {};
    const std::uint32_t n = type_byte_size(type);
    std::memcpy(v, bytes, n);
    if (type == kInteger1 || type == kInteger2) {
        const std::int64_t s = type == kInteger1 ? static_cast<std::int8_t>(v[0]) : static_cast<std::int16_t>(v[0] | (v[1] << 8));
        return integer_constant(type, s);
    }
    return make_constant(type, 0, v);
}

// A derived type's laid-out bytes (0 when not known): an array element's size.
std::uint32_t structure_storage_bytes(const scan::DerivedTypeDef* type) {
    return type && scan::has_laid_out_size(*type) ? static_cast<std::uint32_t>(type->type->size_bytes) : 0;
}

// A component's element count and the bytes of one element in the stream
// of TRANSFER; false for a POINTER or ALLOCATABLE component or one whose
// size is not constant.
bool component_stream_size(const il::Var* c, std::int64_t* count, std::uint32_t* bytes);

// The bytes one element of a derived type takes in TRANSFER's stream, its
// storage with the padding; 0 when not known or when a component has no
// bytes of its own there.
std::uint32_t structure_stream_bytes(const scan::DerivedTypeDef* type) {
    if (!type || !scan::has_laid_out_size(*type)) return 0;
    for (const il::Var* c = type->first_component; c; c = static_cast<const il::Var*>(c->link)) {
        if (c->kind != il::kind::kVar) continue;
        std::int64_t count = 0;
        std::uint32_t bytes = 0;
        if (!component_stream_size(c, &count, &bytes)) return 0;
    }
    return structure_storage_bytes(type);
}

// An array component's element count (-1 when not constant), or 0 for a
// scalar one.
std::int64_t component_elements(const il::Var* c, bool* array) {
    *array = false;
    if (const Ard* a = array_of(c)) {
        *array = true;
        const Cnt* n = a->szd ? as_constant(a->szd->count) : nullptr;
        return n ? integer_value(n) : -1;
    }
    if (!is_array_variable(c)) return 0;
    *array = true;
    if (element_length(c) > 0) return storage_length(c) / element_length(c);
    return scan::declared_constant_elements(*c);
}

bool component_stream_size(const il::Var* c, std::int64_t* count, std::uint32_t* bytes) {
    if (c->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) return false;
    bool array = false;
    *count = component_elements(c, &array);
    if (!array) *count = 1;
    if (*count < 0) return false;
    if (c->type == kDerived) {
        const auto* dpd = static_cast<const scan::Attributes*>(c->attributes);
        *bytes = structure_stream_bytes(dpd ? static_cast<const scan::DerivedTypeDef*>(dpd->derived_type) : nullptr);
    } else if (c->type == kCharacter || c->type == kNational) {
        const il::Record* size = c->descriptor ? c->descriptor->size : nullptr;
        if (scan::record_kind(size) != il::kind::kCnt) return false;
        *bytes = static_cast<std::uint32_t>(integer_value(static_cast<const Cnt*>(size)));
    } else {
        *bytes = type_byte_size(c->type);
    }
    return *bytes > 0;
}

// One element of a derived type from its storage at base in the stream
// (zero bytes past its end): each component from the bytes at its offset,
// an array component element by element; null when a component cannot be
// made.
il::Var* structure_from_bytes(const scan::DerivedTypeDef* type, const il::Record* attributes,
                              const std::vector<unsigned char>& stream, std::size_t base, const void* position) {
    ValueItem* first = nullptr;
    ValueItem* last = nullptr;
    for (const il::Var* c = type->first_component; c; c = static_cast<const il::Var*>(c->link)) {
        if (c->kind != il::kind::kVar) continue;
        std::int64_t count = 0;
        std::uint32_t bytes = 0;
        if (!component_stream_size(c, &count, &bytes)) return nullptr;
        const bool national = c->type == kNational;
        std::size_t at = base + (c->offset > 0 ? static_cast<std::size_t>(c->offset) : 0);
        auto element = [&]() -> const void* {
            if (c->type == kDerived) {
                const auto* dpd = static_cast<const scan::Attributes*>(c->attributes);
                il::Var* v = structure_from_bytes(static_cast<const scan::DerivedTypeDef*>(dpd->derived_type),
                                                  c->attributes, stream, at, position);
                at += bytes;
                return v;
            }
            std::vector<unsigned char> e(bytes, 0);
            for (std::uint32_t k = 0; k < bytes && at + k < stream.size(); ++k) e[k] = stream[at + k];
            at += bytes;
            return constant_from_bytes(c->type, national ? bytes / 2 : bytes, e.data());
        };
        const void* value = nullptr;
        bool array = false;
        component_elements(c, &array);
        if (array) {
            // Its own shape when the bounds are constants, else rank 1.
            const Ard* a = array_of(c);
            int rank = a && a->uld && a->szd && a->rank > 0 && a->rank <= kMaxRank ? a->rank : 0;
            const Cnt* lower[kMaxRank] = {};
            const Cnt* extents[kMaxRank] = {};
            for (int i = 0; i < rank; ++i) {
                lower[i] = as_constant(a->uld->bounds[i][0]);
                extents[i] = as_constant(a->szd->extents[i]);
                if (!lower[i] || !extents[i]) rank = 0;
            }
            const Cnt* extent = bound_constant(count);
            RunBuilder runs;
            for (std::int64_t i = 0; i < count; ++i) {
                const void* v = element();
                if (!v) return nullptr;
                runs.add(v);
            }
            const auto* dpd = static_cast<const scan::Attributes*>(c->attributes);
            const std::uint32_t element_length =
                c->type == kDerived
                    ? structure_storage_bytes(static_cast<const scan::DerivedTypeDef*>(dpd->derived_type))
                    : (national ? bytes / 2 : bytes);
            il::Var* object =
                make_shaped_object(c->type, element_length, static_cast<const il::Record*>(c->attributes),
                                   rank ? rank : 1, rank ? lower : nullptr, rank ? extents : &extent, position);
            if (!object) return nullptr;
            object->value_list = reinterpret_cast<il::Record*>(runs.finish());
            value = object;
        } else {
            value = element();
        }
        if (!value) return nullptr;
        ValueItem* entry = make_value_run(bound_constant(1), value);
        if (last) last->next = entry;
        else first = entry;
        last = entry;
    }
    const il::Record* size = type->type ? type->type->size : nullptr;
    il::Var* object = make_constant_object(
        kDerived, 0, scan::record_kind(size) == il::kind::kCnt ? static_cast<Cnt*>(const_cast<il::Record*>(size)) : nullptr,
        0, attributes);
    object->value_list = reinterpret_cast<il::Record*>(first);
    return object;
}

void* evaluate_transfer(std::vector<Argument>& args, const il::Spl* name, const void* position) {
    if (args.size() < 2 || !args[0].value || !args[1].value) {
        message(2272, name, position);
        return nullptr;
    }
    const int type = args[1].type;
    // A derived-type MOLD: elements made component by component.
    const scan::DerivedTypeDef* structure = type == kDerived ? structure_definition(args[1].value) : nullptr;
    const std::uint32_t length = type == kDerived ? structure_stream_bytes(structure)
                                 : type == kCharacter || type == kNational
                                     ? (as_constant(args[1].value) ? as_constant(args[1].value)->char_length()
                                                                   : character_length_of(args[1].value))
                                     : type_byte_size(type);
    // A typeless SOURCE has no bits of a type to give.
    if (length == 0 || (args[0].type >= kBinary && args[0].type <= kHexadecimal)) {
        message(2206, name, position);
        return nullptr;
    }
    std::vector<unsigned char> bytes;
    append_bytes(args[0].value, bytes);
    std::int64_t count = -1;
    if (args.size() > 2 && args[2].value) {
        const Cnt* s = as_constant(args[2].value);
        if (!s) {
            message(2255, name, position);
            return nullptr;
        }
        count = integer_value(s) < 0 ? 0 : integer_value(s);
        if (count > INT32_MAX / length || count > kConstantElementLimit) {
            message(563, name, position);
            return nullptr;
        }
    } else if (is_array_object(args[1].value)) {
        count = static_cast<std::int64_t>((bytes.size() + length - 1) / length);
    }
    // Elements while SOURCE's bytes last (the bytes of a last partial
    // element beyond the end are zero); then the last one repeated.
    il::Record* attributes = nullptr;
    if (structure) {
        auto* dpd = static_cast<scan::Attributes*>(alloc_general(static_cast<std::uint32_t>(sizeof(scan::Attributes))));
        dpd->kind = scan::kAttributesKind;
        dpd->derived_type = const_cast<scan::DerivedTypeDef*>(structure);
        attributes = reinterpret_cast<il::Record*>(dpd);
    }
    auto element = [&](std::int64_t i) -> const void* {
        if (structure) {
            return structure_from_bytes(structure, attributes, bytes, static_cast<std::size_t>(i) * length, position);
        }
        std::vector<unsigned char> e(length, 0);
        for (std::uint32_t k = 0; k < length; ++k) {
            const std::size_t at = static_cast<std::size_t>(i) * length + k;
            if (at < bytes.size()) e[k] = bytes[at];
        }
        return constant_from_bytes(type, length, e.data());
    };
    if (count < 0) {
        const void* one = element(0);
        if (!one) message(2206, name, position);
        return const_cast<void*>(one);
    }
    const std::int64_t available = static_cast<std::int64_t>((bytes.size() + length - 1) / length);
    RunBuilder runs;
    const void* last = nullptr;
    for (std::int64_t i = 0; i < count; ++i) {
        if (i < available || !last) last = element(i);
        if (!last) {
            message(2206, name, position);
            return nullptr;
        }
        runs.add(last);
    }
    const std::uint32_t element_length = structure                                      ? structure_storage_bytes(structure)
                                         : type == kCharacter || type == kNational ? length
                                                                                   : 0;
    return make_array_constant(type, element_length, attributes, runs.total,
                               runs.finish(), true, position);
}

std::vector<const void*> elements_of(const void* value) {
    std::vector<const void*> out;
    ElementCursor c;
    start_elements(c, value);
    const std::int64_t n = is_array_object(value) ? element_count(static_cast<const il::Var*>(value)) : 1;
    for (std::int64_t i = 0; i < n; ++i) out.push_back(next_array_element(c));
    return out;
}

void* evaluate_reshape(std::vector<Argument>& args, const il::Spl* name, const void* position) {
    args.resize(4);
    Argument& source = args[0];
    Argument& shape = args[1];
    if (!source.value || !shape.value) {
        message(2272, name, position);
        return nullptr;
    }
    if (!is_array_object(source.value)) {
        message(2255, name, position);
        return nullptr;
    }
    if (!is_array_object(shape.value) || rank_of(static_cast<const il::Var*>(shape.value)) != 1) {
        message(2267, name, position);
        return nullptr;
    }
    const std::vector<const void*> extents_in = elements_of(shape.value);
    if (extents_in.empty() || extents_in.size() > kMaxRank) {
        message(2267, name, position);
        return nullptr;
    }
    const int rank = static_cast<int>(extents_in.size());
    std::int64_t extents[kMaxRank];
    std::int64_t total = 1;
    for (int i = 0; i < rank; ++i) {
        extents[i] = integer_value(as_constant(extents_in[static_cast<std::size_t>(i)]));
        if (extents[i] < 0) {
            message(565, name, position);
            return nullptr;
        }
        if (extents[i] && total > kConstantElementLimit / extents[i]) {
            message(563, name, position);
            return nullptr;
        }
        total *= extents[i];
    }
    const std::vector<const void*> src = elements_of(source.value);
    std::vector<const void*> pad;
    if (args[2].value) {
        if (!is_array_object(args[2].value)) {
            message(2255, name, position);
            return nullptr;
        }
        if (args[2].type != source.type) {
            message(2264, name, position);
            return nullptr;
        }
        pad = elements_of(args[2].value);
    }
    if (pad.empty() && static_cast<std::int64_t>(src.size()) < total) {
        message(564, name, position);
        return nullptr;
    }
    int order[kMaxRank];
    for (int i = 0; i < rank; ++i) order[i] = i + 1;
    if (args[3].value) {
        const std::vector<const void*> o = elements_of(args[3].value);
        if (!is_array_object(args[3].value) || static_cast<int>(o.size()) != rank) {
            message(2255, name, position);
            return nullptr;
        }
        bool seen[kMaxRank + 1] = {};
        for (int i = 0; i < rank; ++i) {
            const std::int64_t v = integer_value(as_constant(o[static_cast<std::size_t>(i)]));
            if (v < 1 || v > rank || seen[v]) {
                message(566, name, position);
                return nullptr;
            }
            seen[v] = true;
            order[i] = static_cast<int>(v);
        }
    }
    // The stride of each dimension: the extents of the dimensions before it in ORDER.
    std::int64_t stride[kMaxRank];
    std::int64_t running = 1;
    for (int i = 0; i < rank; ++i) {
        stride[order[i] - 1] = running;
        running *= extents[order[i] - 1];
    }
    RunBuilder runs;
    if (total > 0) {
        std::int64_t subscripts[kMaxRank] = {};
        for (;;) {
            std::int64_t q = 0;
            for (int d = 0; d < rank; ++d) q += subscripts[d] * stride[d];
            const std::int64_t ns = static_cast<std::int64_t>(src.size());
            const void* v = q < ns ? src[static_cast<std::size_t>(q)]
                                   : pad[static_cast<std::size_t>((q - ns) % static_cast<std::int64_t>(pad.size()))];
            runs.add(v);
            int d = 0;
            for (; d < rank; ++d) {
                if (++subscripts[d] < extents[d]) break;
                subscripts[d] = 0;
            }
            if (d == rank) break;
        }
    }
    const Cnt* extent_constants[kMaxRank];
    for (int i = 0; i < rank; ++i) extent_constants[i] = bound_constant(extents[i]);
    il::Var* object = make_shaped_object(source.type, character_length_of(source.value),
                                         static_cast<const il::Record*>(static_cast<il::Var*>(source.value)->attributes),
                                         rank, nullptr, extent_constants, position);
    if (!object) return nullptr;
    object->value_list = reinterpret_cast<il::Record*>(runs.finish());
    return object;
}

// NULL(): the routine record of code 254; NULL(MOLD) needs a pointer.
void* evaluate_null(Dex* head, int count, const il::Spl* name, const void* position) {
    if (count == 1) {
        Dex* node = head->next;
        if (node && node->form == dex_form::kOperand && scan::record_kind(node->operand) == il::kind::kSpl && node->op == 52) {
            if (find_intrinsic_keyword(kNullRow, static_cast<const il::Spl*>(node->operand)) != 1) {
                message(2270, name, position);
                return nullptr;
            }
            node = node->next;
        }
        const auto* v = node && node->form == dex_form::kOperand && scan::record_kind(node->operand) == il::kind::kVar
                            ? static_cast<const il::Var*>(node->operand)
                            : nullptr;
        if (!v || node->op != init_op::kRightParen || !(v->flags2 & scan::kVar2Pointer)) {
            message(2258, name, position);
            return nullptr;
        }
    }
    return note_helper_routine(intrinsic_code::kNull, 0);
}

void* evaluate_single(int row, const Argument& a, const il::Spl* name, const void* position) {
    const int b = base_row(row);
    bool ichar_reported = false;
    auto one = [&](const Cnt* c, Failure& f) -> Cnt* {
        switch (b) {
            case kAbs: return abs_of(c, f);
            case kNot: return integer_constant(c->type, ~integer_value(c));
            case 101: case 102: {
                const int to = b == 101 ? kInteger4 : kInteger8;
                return integer_constant(to, integer_value(c) & mask_of(c->type));
            }
            case kAchar: return fold_character_scalar(CharacterFold::kAchar, c, kInteger4);
            case kIachar: case kIchar: {
                if (c->char_length() == 0 || (b == kIachar && c->char_length() != 1)) {
                    f.number = 2206;
                    return nullptr;
                }
                if (b == kIchar && c->char_length() != 1 && conformance_checking() && !ichar_reported) {
                    message(3202, name, position);
                    ichar_reported = true;
                }
                return fold_character_scalar(CharacterFold::kIchar, c, default_integer());
            }
            case kLenTrim: return fold_character_scalar(CharacterFold::kLenTrim, c, default_integer());
            case kAdjustl: return fold_character_scalar(CharacterFold::kAdjustl, c, 0);
            case kAdjustr: return fold_character_scalar(CharacterFold::kAdjustr, c, 0);
            default: f.number = 560; return nullptr;
        }
    };
    RunBuilder runs;
    ElementCursor cur;
    start_elements(cur, a.value);
    const bool array = is_array_object(a.value);
    const std::int64_t n = array ? element_count(static_cast<const il::Var*>(a.value)) : 1;
    Cnt* scalar = nullptr;
    int type = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const Cnt* c = as_constant(next_array_element(cur));
        if (!c) return nullptr;
        Failure f;
        Cnt* v = one(c, f);
        if (!v) {
            if (f.number == 1049) init_message(1049, position);
            else message(f.number, name, position);
            return nullptr;
        }
        type = v->type;
        if (!array) scalar = v;
        else runs.add(v);
    }
    if (!array) return scalar;
    const Ard* d = array_of(static_cast<const il::Var*>(a.value));
    const Cnt* extents[kMaxRank];
    for (int i = 0; i < d->rank; ++i) extents[i] = static_cast<const Cnt*>(d->szd->extents[i]);
    il::Var* object = make_shaped_object(type ? type : a.type, character_length_of(a.value), nullptr, d->rank, nullptr,
                                         extents, position);
    if (!object) return nullptr;
    object->value_list = reinterpret_cast<il::Record*>(runs.finish());
    return object;
}

void* evaluate_kind_row(int row, std::vector<Argument>& args, const il::Spl* name, const void* position) {
    if (row == kSelectedRealKind) {
        const Cnt* p = args.size() > 0 ? as_constant(args[0].value) : nullptr;
        const Cnt* r = args.size() > 1 ? as_constant(args[1].value) : nullptr;
        if ((args.size() > 0 && args[0].value && !p) || (args.size() > 1 && args[1].value && !r)) {
            message(2255, name, position);
            return nullptr;
        }
        const std::int64_t pv = p ? integer_value(p) : 0, rv = r ? integer_value(r) : 0;
        int kind_p = pv <= 6 ? 4 : pv <= 15 ? 8 : pv <= 33 ? 16 : -1;
        int kind_r = rv <= 37 ? 4 : rv <= 307 ? 8 : rv <= 4931 ? 16 : -2;
        int result;
        if (kind_p < 0 && kind_r < 0) result = -3;
        else if (kind_p < 0) result = -1;
        else if (kind_r < 0) result = -2;
        else result = kind_p > kind_r ? kind_p : kind_r;
        return integer_constant(default_integer(), result);
    }
    if (args.empty() || !args[0].value) {
        message(2272, name, position);
        return nullptr;
    }
    int kind = row == kChar || row == 103 ? 1 : row == 69 ? 2 : default_integer() == kInteger8 ? 8 : 4;
    if (args.size() > 1 && args[1].value) {
        const Cnt* k = as_constant(args[1].value);
        if (!k || !integer_type(k->type)) {
            message(2261, name, position);
            return nullptr;
        }
        kind = static_cast<int>(integer_value(k));
    }
    int type;
    if (row == kChar) {
        if (kind != 1) {
            message(2261, name, position);
            return nullptr;
        }
        type = kCharacter;
    } else {
        type = kind == 1 ? kInteger1 : kind == 2 ? kInteger2 : kind == 4 ? kInteger4 : kind == 8 ? kInteger8 : 0;
        if (!type) {
            message(2261, name, position);
            return nullptr;
        }
    }
    RunBuilder runs;
    ElementCursor cur;
    start_elements(cur, args[0].value);
    const bool array = is_array_object(args[0].value);
    const std::int64_t n = array ? element_count(static_cast<const il::Var*>(args[0].value)) : 1;
    Cnt* scalar = nullptr;
    for (std::int64_t i = 0; i < n; ++i) {
        const Cnt* c = as_constant(next_array_element(cur));
        if (!c) return nullptr;
        Cnt* v = row == kChar ? character_constant(kCharacter, std::string(1, static_cast<char>(integer_value(c))))
                              : convert_constant(c, type, 0, driver::ctx().areas[kGeneralArea], position, 0);
        if (!v) return nullptr;
        if (!array) scalar = v;
        else runs.add(v);
    }
    if (!array) return scalar;
    const Ard* d = array_of(static_cast<const il::Var*>(args[0].value));
    const Cnt* extents[kMaxRank];
    for (int i = 0; i < d->rank; ++i) extents[i] = static_cast<const Cnt*>(d->szd->extents[i]);
    il::Var* object = make_shaped_object(type, type == kCharacter ? 1 : 0, nullptr, d->rank, nullptr, extents, position);
    if (!object) return nullptr;
    object->value_list = reinterpret_cast<il::Record*>(runs.finish());
    return object;
}

void* evaluate_repeat(std::vector<Argument>& args, const il::Spl* name, const void* position) {
    if (args.size() < 2 || !args[0].value || !args[1].value) {
        message(2272, name, position);
        return nullptr;
    }
    const Cnt* s = as_constant(args[0].value);
    const Cnt* n = as_constant(args[1].value);
    if (!s || !n) {
        message(2255, name, position);
        return nullptr;
    }
    const std::int64_t copies = integer_value(n);
    if (copies < 0) {
        message(2206, name, position);
        return nullptr;
    }
    const std::int64_t length = static_cast<std::int64_t>(s->char_length());
    if (length > 0 && copies > 65000 / length) {
        init_message(1407, position);
        return nullptr;
    }
    // An empty STRING gives the empty string however many copies are asked.
    const std::string one = chars_of(s);
    std::string out;
    if (length > 0)
        for (std::int64_t i = 0; i < copies; ++i) out += one;
    return character_constant(s->type, out);
}

int check_class(int row, const il::Spl* name, const void* position) {
    const driver::OptionBlock* o = options();
    const char level = o ? o->language_level : '9';
    const int cls = kRows[row - 1].language_class;
    auto refuse = [&](bool with_2212) {
        if (with_2212) message(2212, name, position);
        message(560, name, position);
        return 1;
    };
    switch (cls) {
        case 2: return level == '6' ? refuse(true) : 0;
        case 6: return o && o->obsfun ? 0 : refuse(false);
        case 3: return level == '9' ? 0 : refuse(true);
        case 5: return level == '9' || (o && o->a_w) ? 0 : refuse(true);
        case 7: driver::report_fatal_error(101, 1999);  // managed strings: the managed type table
        default: return 0;
    }
}

int count_accepted(int row, int count) {
    const int fixed = kRows[row - 1].argument_count;
    if (fixed) return count == fixed;
    switch (row) {
        case kChar: case kInt: case kSelectedRealKind: case kLbound: case kSize: case kUbound: case 69: case 70:
        case 103: case 104:
            return count == 1 || count == 2;
        case kIndex: case kIshftc: case kScan: case kVerify: case kTransferRow: case 97: case 98:
            return count == 2 || count == 3;
        case kReshapeRow: return count >= 2 && count <= 4;
        case kNullRow: return count <= 1;
        default: return is_max_min(row) ? count >= 2 : false;
    }
}

}  // namespace

const IntrinsicEvalRow* intrinsic_eval_table() { return kRows; }

int find_evaluable_intrinsic(const il::Spl* name, const void* position) {
    const std::string n = upper_text(name);
    for (const IntrinsicEvalRow& r : kRows)
        if (n == r.name) return r.index;
    message(560, name, position);
    return 0;
}

int find_intrinsic_keyword(int row, const il::Spl* keyword) {
    const std::string k = upper_text(keyword);
    const char* const* list = kRows[row - 1].keywords;
    for (int i = 0; list[i][0]; ++i)
        if (k == list[i]) return i + 1;
    return 0;
}

int evaluate_intrinsic_reference(Dex* node, const void* position) {
    Dex* head = static_cast<Dex*>(node->operand);
    const auto* reference = head && scan::record_kind(head->operand) == scan::kProcedureReferenceKind
                                ? static_cast<const scan::ProcedureReference*>(head->operand)
                                : nullptr;
    const il::Spl* name = reference ? record_name(reference) : nullptr;
    if (!name) {
        init_message(560, position);
        return 1;
    }
    const int row = find_evaluable_intrinsic(name, position);
    if (!row || check_class(row, name, position)) return 1;
    // The arguments by position.
    const int count = static_cast<int>(head->item_count);
    if (count == 0 && row != kNullRow) {
        message(2210, name, position);
        return 1;
    }
    if (!count_accepted(row, count)) {
        message(2210, name, position);
        return 1;
    }
    // The name is the intrinsic function's, not a variable of the unit.
    if (scan::record_kind(reference->callee) == il::kind::kVar)
        scan::mark_function_name(*static_cast<const il::Var*>(reference->callee));
    if (row == kNullRow) {
        void* routine = evaluate_null(head, count, name, position);
        if (!routine) return 1;
        node->form = dex_form::kOperand;
        node->operand = routine;
        return 0;
    }
    std::vector<Argument> args(row == kReshapeRow ? 4 : 3);
    if (is_max_min(row)) args.resize(static_cast<std::size_t>(count));
    if (count && fill_slots(row, head, args, name, position)) return 1;
    const IntrinsicEvalRow& r = kRows[row - 1];
    bool kind_reported = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!args[i].value) continue;
        const int t = args[i].type;
        if (!kind_reported && kind_mismatch(r.name, t)) {
            message(2207, name, position);
            kind_reported = true;
        }
        if (!accepts(type_class_at(r, static_cast<int>(i) + 1), t)) {
            message(2206, name, position);
            return 1;
        }
        // AND, OR and XOR of LOGICAL arguments: two of one kind.
        if (logical_type(t) && type_class_at(r, 1) == 15 && args[i == 0 ? 1 : 0].value &&
            args[i == 0 ? 1 : 0].type != t) {
            message(2206, name, position);
            return 1;
        }
        if (rows_with_integer_only(row) && !(integer_type(t) || logical_type(t) || t == kCharacter || t == kNational)) {
            message(567, name, position);
            return 1;
        }
    }
    if (conformance_checking() && needs_same_kind(r.name)) {
        int first = 0;
        for (const Argument& a : args) {
            if (!a.value) continue;
            if (!first) first = a.type;
            else if (a.type != first) {
                message(3202, name, position);
                break;
            }
        }
    }
    void* result = nullptr;
    switch (r.check) {
        case IntrinsicCheck::kSingle: result = evaluate_single(row, args[0], name, position); break;
        case IntrinsicCheck::kInquiry: result = evaluate_inquiry(row, args[0], name, position); break;
        case IntrinsicCheck::kKind: result = evaluate_kind_row(row, args, name, position); break;
        case IntrinsicCheck::kBoundInquiry: result = evaluate_bound_inquiry(row, args, name, position); break;
        case IntrinsicCheck::kElemental: {
            while (!args.empty() && !args.back().value) args.pop_back();
            for (const Argument& a : args)
                if (!a.value) {
                    message(2272, name, position);
                    return 1;
                }
            result = evaluate_elemental(row, args, name, position);
            break;
        }
        case IntrinsicCheck::kRepeat: result = evaluate_repeat(args, name, position); break;
        case IntrinsicCheck::kTransfer: result = evaluate_transfer(args, name, position); break;
        case IntrinsicCheck::kReshape: result = evaluate_reshape(args, name, position); break;
        default: message(560, name, position); return 1;
    }
    if (!result) return 1;
    node->form = dex_form::kOperand;
    node->operand = result;
    return 0;
}

Cnt* fold_character_scalar(CharacterFold f, const Cnt* c, int result_type) {
    if (!c || c->kind != il::kind::kCnt) return nullptr;
    const bool character = c->type == kCharacter || c->type == kNational;
    switch (f) {
        case CharacterFold::kAchar:
            if (!integer_type(c->type)) return nullptr;
            return character_constant(kCharacter, std::string(1, static_cast<char>(integer_value(c))));
        case CharacterFold::kIchar:
            if (!character || c->char_length() == 0) return nullptr;
            return integer_constant(result_type, static_cast<unsigned char>(c->char_text()[0]));
        case CharacterFold::kLenTrim: {
            if (!character) return nullptr;
            std::string s = chars_of(c);
            while (!s.empty() && s.back() == ' ') s.pop_back();
            return integer_constant(result_type, static_cast<std::int64_t>(s.size()));
        }
        case CharacterFold::kAdjustl: case CharacterFold::kAdjustr: {
            if (!character) return nullptr;
            const std::string s = chars_of(c);
            const std::size_t first = s.find_first_not_of(' ');
            const std::size_t last = s.find_last_not_of(' ');
            if (first == std::string::npos) return const_cast<Cnt*>(c);
            const std::string core = s.substr(first, last - first + 1);
            const std::string pad(s.size() - core.size(), ' ');
            return character_constant(c->type, f == CharacterFold::kAdjustl ? core + pad : pad + core);
        }
    }
    return nullptr;
}

Cnt* numeric_inquiry_value(int code, int type) {
    if (!integer_type(type) && !real_type(type)) return nullptr;
    int row = 0;
    switch (code) {
        case 284: row = kDigits; break;
        case 287: row = kMaxexponent; break;
        case 288: row = kMinexponent; break;
        case 289: row = kPrecision; break;
        case 290: row = kRadix; break;
        case 291: row = kRange; break;
        case 814: row = kEpsilon; break;
        case 815: row = kHuge; break;
        case 816: row = kTiny; break;
        default: return nullptr;
    }
    const bool real_only = row == kMaxexponent || row == kMinexponent || row == kPrecision || row == kEpsilon ||
                           row == kTiny;
    if (real_only && !real_type(type)) return nullptr;
    Argument a;
    a.type = type;
    return static_cast<Cnt*>(evaluate_inquiry(row, a, nullptr, nullptr));
}

}  // namespace rzq::front
