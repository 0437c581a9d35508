// Intrinsic keyword arguments: the actual arguments of an intrinsic
// reference put in the order of the intrinsic's dummies by the keyword
// tables of the functions and of the subroutines.
#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "front/const/intrinsic_table.h"
#include "front/sema/calls.h"

namespace rzq::sema {

namespace {

struct KeywordRow {
    const char* name;           // an intrinsic name of the row's code
    const char* keywords[6];    // null-terminated
};

// The functions' rows, each named by one of the names of its code.
const KeywordRow kFunctionRows[] = {
    {"IMAX0", {"A1", "A2"}}, {"AIMAX0", {"A1", "A2"}}, {"AMAX1", {"A1", "A2"}}, {"DMAX1", {"A1", "A2"}},
    {"MAX0", {"A1", "A2"}}, {"IMAX1", {"A1", "A2"}}, {"IMIN0", {"A1", "A2"}}, {"AIMIN0", {"A1", "A2"}},
    {"AMIN1", {"A1", "A2"}}, {"DMIN1", {"A1", "A2"}}, {"MIN0", {"A1", "A2"}}, {"IMIN1", {"A1", "A2"}},
    {"MAX", {"A1", "A2"}}, {"MIN", {"A1", "A2"}},
    {"ABS", {"A"}}, {"ACHAR", {"I"}}, {"ACOS", {"X"}}, {"ADJUSTL", {"STRING"}}, {"ADJUSTR", {"STRING"}},
    {"AIMAG", {"Z"}}, {"AINT", {"A", "KIND"}}, {"ALOG", {"X"}}, {"ALOG10", {"X"}}, {"ALL", {"MASK", "DIM"}},
    {"ALLOCATED", {"ARRAY"}}, {"AMOD", {"A", "P"}}, {"ANINT", {"A", "KIND"}}, {"ANY", {"MASK", "DIM"}},
    {"ASIN", {"X"}}, {"ASSOCIATED", {"POINTER", "TARGET"}}, {"ATAN", {"X"}}, {"ATAN2", {"Y", "X"}},
    {"BIT_SIZE", {"I"}}, {"BTEST", {"I", "POS"}}, {"CABS", {"A"}}, {"CCOS", {"X"}}, {"CEILING", {"A", "KIND"}},
    {"CEXP", {"X"}}, {"CHAR", {"I", "KIND"}}, {"CLOG", {"X"}}, {"CMPLX", {"X", "Y", "KIND"}}, {"CONJG", {"Z"}},
    {"COS", {"X"}}, {"COSH", {"X"}}, {"CSIN", {"X"}}, {"CSQRT", {"X"}}, {"COUNT", {"MASK", "DIM"}},
    {"CSHIFT", {"ARRAY", "SHIFT", "DIM"}}, {"DABS", {"A"}}, {"DACOS", {"X"}}, {"DASIN", {"X"}}, {"DATAN", {"X"}},
    {"DATAN2", {"Y", "X"}}, {"DBLE", {"A"}}, {"DCOS", {"X"}}, {"DCOSH", {"X"}}, {"DDIM", {"X", "Y"}},
    {"DEXP", {"X"}}, {"DIGITS", {"X"}}, {"DIM", {"X", "Y"}}, {"DINT", {"A"}}, {"DLOG", {"X"}},
    {"DMOD", {"A", "P"}}, {"DNINT", {"A"}}, {"DLOG10", {"X"}}, {"DOT_PRODUCT", {"VECTOR_A", "VECTOR_B"}},
    {"DPROD", {"X", "Y"}}, {"DSIGN", {"A", "B"}}, {"DSIN", {"X"}}, {"DSINH", {"X"}}, {"DSQRT", {"X"}},
    {"DTAN", {"X"}}, {"DTANH", {"X"}}, {"EOSHIFT", {"ARRAY", "SHIFT", "BOUNDARY", "DIM"}}, {"EPSILON", {"X"}},
    {"EXP", {"X"}}, {"EXPONENT", {"X"}}, {"FLOAT", {"A"}}, {"FLOOR", {"A", "KIND"}}, {"FRACTION", {"X"}},
    {"HUGE", {"X"}}, {"IIABS", {"A"}}, {"IACHAR", {"C"}}, {"IAND", {"I", "J"}}, {"IBCLR", {"I", "POS"}},
    {"IBITS", {"I", "POS", "LEN"}}, {"IBSET", {"I", "POS"}}, {"ICHAR", {"C"}}, {"IDIM", {"X", "Y"}},
    {"IDINT", {"A"}}, {"IDNINT", {"A"}}, {"IEOR", {"I", "J"}}, {"IFIX", {"A"}},
    {"INDEX", {"STRING", "SUBSTRING", "BACK"}}, {"INT", {"A", "KIND"}}, {"IOR", {"I", "J"}},
    {"ISHFT", {"I", "SHIFT"}}, {"ISHFTC", {"I", "SHIFT", "SIZE"}}, {"ISIGN", {"A", "B"}}, {"KIND", {"X"}},
    {"LBOUND", {"ARRAY", "DIM"}}, {"LEN", {"STRING"}}, {"LEN_TRIM", {"STRING"}}, {"LGE", {"STRING_A", "STRING_B"}},
    {"LGT", {"STRING_A", "STRING_B"}}, {"LLE", {"STRING_A", "STRING_B"}}, {"LLT", {"STRING_A", "STRING_B"}},
    {"LOG", {"X"}}, {"LOG10", {"X"}}, {"LOGICAL", {"L", "KIND"}}, {"MATMUL", {"MATRIX_A", "MATRIX_B"}},
    {"MAXEXPONENT", {"X"}}, {"MAXLOC", {"ARRAY", "DIM", "MASK"}}, {"MAXVAL", {"ARRAY", "DIM", "MASK"}},
    {"MERGE", {"TSOURCE", "FSOURCE", "MASK"}}, {"MINEXPONENT", {"X"}}, {"MINLOC", {"ARRAY", "DIM", "MASK"}},
    {"MINVAL", {"ARRAY", "DIM", "MASK"}}, {"MOD", {"A", "P", "MASK"}}, {"MODULO", {"A", "P", "MASK"}},
    {"NEAREST", {"X", "S"}}, {"NINT", {"A", "KIND"}}, {"NOT", {"I"}}, {"PACK", {"ARRAY", "MASK", "VECTOR"}},
    {"PRECISION", {"X"}}, {"PRESENT", {"A"}}, {"PRODUCT", {"ARRAY", "DIM", "MASK"}}, {"RADIX", {"X"}},
    {"RANGE", {"X"}}, {"REAL", {"A", "KIND"}}, {"REPEAT", {"STRING", "NCOPIES"}},
    {"RESHAPE", {"SOURCE", "SHAPE", "PAD", "ORDER"}}, {"RRSPACING", {"X"}}, {"SCALE", {"X", "I"}},
    {"SCAN", {"STRING", "SET", "BACK"}}, {"SELECTED_INT_KIND", {"R"}}, {"SELECTED_REAL_KIND", {"P", "R"}},
    {"SET_EXPONENT", {"X", "I"}}, {"SHAPE", {"SOURCE"}}, {"SIGN", {"A", "B"}}, {"SIN", {"X"}}, {"SINH", {"X"}}, {"NULL", {"MOLD"}},
    {"SIZE", {"ARRAY", "DIM"}}, {"SNGL", {"A"}}, {"SPACING", {"X"}}, {"SPREAD", {"SOURCE", "DIM", "NCOPIES"}},
    {"SQRT", {"X"}}, {"SUM", {"ARRAY", "DIM", "MASK"}}, {"TAN", {"X"}}, {"TANH", {"X"}}, {"TINY", {"X"}},
    {"TRANSFER", {"SOURCE", "MOLD", "SIZE"}}, {"TRANSPOSE", {"MATRIX"}}, {"TRIM", {"STRING"}},
    {"UBOUND", {"ARRAY", "DIM"}}, {"UNPACK", {"VECTOR", "MASK", "FIELD"}}, {"VERIFY", {"STRING", "SET", "BACK"}},
    {"OFFSET", {"X"}}, {"NBLANK", {"STRING"}}, {"POINTER", {"X"}}, {"CARG", {"X"}}, {"VAL", {"X"}},
    {"CHARNB", {"STRING"}}, {"NDPERR", {"LVAR"}}, {"RANDS", {"X"}},
};

struct SubroutineRow {
    int code;
    const char* keywords[6];
};
const SubroutineRow kSubroutineRows[] = {
    {250, {"DATE", "TIME", "ZONE", "VALUES"}}, {252, {"HARVEST"}}, {253, {"SIZE", "PUT", "GET"}},
    {256, {"FROM", "FROMPOS", "LEN", "TO", "TOPOS"}}, {251, {"COUNT", "COUNT_RATE", "COUNT_MAX"}},
    {258, {"TIME"}}, {872, {"COMND", "DOSBOX", "SPAWN"}}, {867, {"MESSAGE"}}, {873, {"IOSTAT", "MESSAGE"}},
    {869, {"RESULT"}}, {874, {"ILEVEL"}}, {868, {"IUNIT"}}, {871, {"MESSAGE"}}, {870, {"FILCHR"}},
    {862, {"LFLAG"}}, {865, {"LFLAG"}}, {866, {"LFLAG"}}, {861, {"LFLAG"}}, {879, {"LFLAG"}},
    {875, {"VARIABLE", "VALUE"}},
};

// The functions' rows by the code of their name.
const std::unordered_map<int, const char* const*>& function_rows() {
    static const std::unordered_map<int, const char* const*> rows = [] {
        std::unordered_map<int, const char* const*> m;
        for (const KeywordRow& r : kFunctionRows)
            if (const front::IntrinsicRow* t = front::find_intrinsic_function(r.name, std::strlen(r.name)))
                m.emplace(t->code, r.keywords);
        return m;
    }();
    return rows;
}

bool max_min_family(int code) { return code >= 51 && code <= 64; }

std::string upper(const il::Spl* s) {
    std::string t(s->text(), s->length);
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
}

// A keyword of the MAX and MIN family: A followed by a number not
// beginning with 0; its number, or 0.
int family_keyword(const std::string& k) {
    if (k.size() < 2 || k[0] != 'A' || k[1] == '0') return 0;
    int n = 0;
    for (std::size_t i = 1; i < k.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(k[i])) || n > 100000) return 0;
        n = n * 10 + (k[i] - '0');
    }
    return n;
}

void relink(scan::ArgumentList& list, const std::vector<scan::ActualArgument*>& order) {
    scan::ActualArgument** t = &list.first;
    std::uint16_t n = 0;
    for (scan::ActualArgument* e : order) {
        *t = e;
        t = &e->next;
        e->position = ++n;
    }
    *t = nullptr;
    list.count = n;
}

}  // namespace

const char* const* intrinsic_keyword_row(int code, int table) {
    if (table == 1) {
        const auto& rows = function_rows();
        const auto it = rows.find(code);
        return it == rows.end() ? nullptr : it->second;
    }
    for (const SubroutineRow& r : kSubroutineRows)
        if (r.code == code) return r.keywords;
    return nullptr;
}

int match_intrinsic_keywords(scan::ArgumentList* list, int code, int table, int min_args, int row_class) {
    if (!list) return 0;
    const char* const* row = intrinsic_keyword_row(code, table);
    int slots = 0;
    while (row && slots < 5 && row[slots]) ++slots;
    if (min_args < 0) min_args = 0;
    std::vector<scan::ActualArgument*> order;
    for (scan::ActualArgument* e = list->first; e; e = e->next) order.push_back(e);
    const bool family = max_min_family(code);
    // SUM(A, M) with a LOGICAL M: M is the MASK.
    if (table == 1 && order.size() == 2 && !order[0]->keyword && !order[1]->keyword &&
        (code == 831 || code == 836 || !row || (slots == 3 && std::strcmp(row[2], "MASK") == 0 &&
                                                std::strcmp(row[1], "DIM") == 0))) {
        const auto* d = static_cast<const Dco*>(order[1]->descriptor);
        if (d && (d->type == 15 || d->type == 16 || d->type == 25 || d->type == 26) && row && slots == 3)
            order[1]->keyword = front_end_state().mask_name;
    }
    bool keyword_seen = false;
    int family_named = 0;
    std::vector<std::string> seen;
    std::vector<scan::ActualArgument*> placed;
    std::size_t positional = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        scan::ActualArgument* e = order[i];
        if (!e->keyword) {
            if (keyword_seen) return kKeywordPositionalAfter;
            if (family) {
                const std::string implied = "A" + std::to_string(i + 1);
                for (std::size_t j = i + 1; j < order.size(); ++j)
                    if (order[j]->keyword && upper(order[j]->keyword) == implied) return kKeywordTwice;
            }
            placed.push_back(e);
            ++positional;
            continue;
        }
        keyword_seen = true;
        if (!row || row_class == 6 || row_class == 7 || row_class == 9) return kKeywordNotAllowed;
        const std::string k = upper(e->keyword);
        for (const std::string& t : seen)
            if (t == k) return kKeywordTwice;
        seen.push_back(k);
        int slot = 0;
        for (int j = 0; j < slots && !slot; ++j)
            if (k == row[j]) slot = j + 1;
        if (family) {
            if (!slot && !family_keyword(k)) return kKeywordUnknown;
            if (slot == 1 || slot == 2) ++family_named;
            placed.push_back(e);
            continue;
        }
        if (!slot) return kKeywordUnknown;
        const auto at = static_cast<std::size_t>(slot - 1);
        if (at < positional) return kKeywordTwice;
        while (placed.size() <= at) placed.push_back(nullptr);
        if (placed[at]) return kKeywordTwice;
        placed[at] = e;
    }
    // Empty entries where no argument was given.
    for (scan::ActualArgument*& p : placed)
        if (!p) {
            p = fe2_arena().make<scan::ActualArgument>(il::kind::kAae);
            p->owner = list;
        }
    order = placed;
    relink(*list, order);
    if (family) {
        if (static_cast<int>(order.size()) + family_named < 2) return kKeywordMissing;
        return 0;
    }
    if (code == 237) return 0;
    for (int p = 0; p < min_args; ++p)
        if (static_cast<std::size_t>(p) >= order.size() || !order[static_cast<std::size_t>(p)]->value)
            return kKeywordMissing;
    return 0;
}

}  // namespace rzq::sema
