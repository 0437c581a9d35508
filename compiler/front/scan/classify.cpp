#include "front/scan/classify.h"

#include "front/scan/characters.h"
#include <cstring>
#include <string>

#include "front/const/records.h"

namespace rzq::scan {

namespace {

using namespace code;

// Keyword rules beyond plain matching.
enum Rule : std::uint8_t {
    kPlain,
    kManagedOnly,
    kDoubleForm,     // DO when followed by '='
    kDoublePrecisionComplexForm,
    kElseWhereRule,
    kElseIfRule,
    kEndIfRule,
    kEndWhereRule,
    kEndTypeRule,
    kIntrinsicRule,
    kModuleProcedureRule,
    kVoidRule,
    kPrefixRule,
    kIfRule,
    kForallRule,
    kWhereRule,
    kTypeRule,
};

struct Keyword {
    const char* text;
    std::uint8_t code;
    Rule rule;
};

// Per first letter, in the order they are tried.
const Keyword kA[] = {{"ABSTRACTINTERFACE", kInterface, kManagedOnly}, {"ALLOCATABLE", kAllocatable, kPlain},
                      {"AUTOMATIC", kAutomatic, kPlain}, {"ALLOCATE", kAllocate, kPlain},
                      {"ASSIGN", kAssign, kPlain}, {"AT", kAt, kPlain}, {nullptr, 0, kPlain}};
const Keyword kB[] = {{"BACKSPACE", kBackspace, kPlain}, {"BLOCKDATA", kBlockData, kPlain},
                      {"BYTE", kByte, kPlain}, {nullptr, 0, kPlain}};
const Keyword kC[] = {{"CONTINUE", kContinue, kPlain}, {"CONTAINS", kContains, kPlain},
                      {"CALL", kCall, kPlain}, {"CASE", kCase, kPlain}, {"CLOSE", kClose, kPlain},
                      {"CYCLE", kCycle, kPlain}, {"CHARACTER", kCharacter, kPlain},
                      {"COMPLEX", kComplex, kPlain}, {"CLASS", kClass, kManagedOnly},
                      {"CATCH", kCatch, kManagedOnly}, {"COMMON", kCommon, kPlain},
                      {"CHANGEENTRY", kChangeEntry, kPlain}, {nullptr, 0, kPlain}};
const Keyword kD[] = {{"DOUBLEPRECISIONCOMPLEX", kDoublePrecision, kDoublePrecisionComplexForm},
                      {"DOUBLEPRECISION", kDoublePrecision, kDoubleForm},
                      {"DOUBLECOMPLEX", kDoubleComplex, kDoubleForm},
                      {"DOUBLEINTEGER", kDoubleInteger, kDoubleForm},
                      {"DOUBLE", kDouble, kDoubleForm}, {"DECODE", kDecode, kPlain}, {"DO", kDo, kPlain},
                      {"DATA", kData, kPlain}, {"DIMENSION", kDimension, kPlain},
                      {"DEALLOCATE", kDeallocate, kPlain}, {"DEFINEFILE", kDefineFile, kPlain},
                      {"DLL_EXPORT", kDllExport, kPlain}, {"DLL_IMPORT", kDllImport, kPlain},
                      {"DLLEXPORT", kDllExport, kPlain}, {"DLLIMPORT", kDllImport, kPlain},
                      {"DISPLAY", kDisplay, kPlain}, {"DEBUG", kDebug, kPlain}, {nullptr, 0, kPlain}};
const Keyword kE[] = {{"ENDINTERFACE", kEndInterface, kPlain}, {"ENDSTRUCTURE", kEndStructure, kPlain},
                      {"ENDSELECT", kEndSelect, kPlain}, {"ENDFORALL", kEndForall, kPlain},
                      {"ELSEWHERE", kElseWhere, kElseWhereRule}, {"ELEMENTAL", 0, kPrefixRule},
                      {"ENDDEBUG", kEndDebug, kPlain}, {"ENDUNION", kEndUnion, kPlain},
                      {"ENDWHERE", kEndWhere, kEndWhereRule}, {"EXTERNAL", kExternal, kPlain},
                      {"ENDENUM", kEndEnum, kPlain}, {"ENDFILE", kEndfile, kPlain},
                      {"ENDTYPE", kEndType, kEndTypeRule}, {"ELSEIF", kElseIf, kElseIfRule},
                      {"ENCODE", kEncode, kPlain}, {"ENDMAP", kEndMap, kPlain},
                      {"ENDTRY", kEndTry, kManagedOnly}, {"ENDDO", kEndDo, kPlain},
                      {"EJECT", kEject, kPlain}, {"ENDIF", kEndIf, kEndIfRule}, {"ENTRY", kEntry, kPlain},
                      {"EQUIVALENCE", kEquivalence, kPlain}, {"ELSE", kElse, kPlain},
                      {"ENUMERATOR", kEnumerator, kPlain}, {"ENUM", kEnum, kPlain},
                      {"EXIT", kExit, kPlain}, {"END", kEnd, kPlain}, {nullptr, 0, kPlain}};
const Keyword kF[] = {{"FUNCTION", kFunction, kPlain}, {"FINALLY", kFinally, kManagedOnly},
                      {"FORALL", kForall, kForallRule}, {"FORMAT", kFormat, kPlain},
                      {"FIND", kFind, kPlain}, {nullptr, 0, kPlain}};
const Keyword kG[] = {{"GOTO", kGoto, kPlain}, {"GENERIC", kGeneric, kPlain}, {nullptr, 0, kPlain}};
const Keyword kI[] = {{"IF", 0, kIfRule}, {"INTERFACE", kInterface, kPlain},
                      {"INTRINSIC", kIntrinsic, kIntrinsicRule}, {"IMPLICIT", kImplicit, kPlain},
                      {"INTEGER", kInteger, kPlain}, {"INQUIRE", kInquire, kPlain},
                      {"INCLUDE", kInclude, kPlain}, {"INITIAL", kInitial, kManagedOnly},
                      {"INITOFF", kInitoff, kPlain}, {"INTENT", kIntent, kPlain},
                      {"INITON", kIniton, kPlain}, {nullptr, 0, kPlain}};
const Keyword kL[] = {{"LOGICAL", kLogical, kPlain}, {"LISTOFF", kListoff, kPlain},
                      {"LISTON", kListon, kPlain}, {nullptr, 0, kPlain}};
const Keyword kM[] = {{"MODULEPROCEDURE", kModuleProcedure, kModuleProcedureRule},
                      {"MODULE", kModule, kPlain}, {"MAP", kMap, kPlain},
                      {"ML_EXTERNAL", kChangeEntry, kPlain}, {nullptr, 0, kPlain}};
const Keyword kN[] = {{"NAMELIST", kNamelist, kPlain}, {"NULLIFY", kNullify, kPlain}, {nullptr, 0, kPlain}};
const Keyword kO[] = {{"OPEN", kOpen, kPlain}, {"OPTIONAL", kOptional, kPlain}, {nullptr, 0, kPlain}};
const Keyword kP[] = {{"PARAMETER", kParameter, kPlain}, {"PROCEDURE", kProcedure, kManagedOnly},
                      {"PROPERTY", kProperty, kManagedOnly}, {"POINTER", kPointer, kPlain},
                      {"PROGRAM", kProgram, kPlain}, {"PRIVATE", kPrivate, kPlain},
                      {"PUBLIC", kPublic, kPlain}, {"PRINT", kPrint, kPlain}, {"PAUSE", kPause, kPlain},
                      {"PURE", 0, kPrefixRule}, {nullptr, 0, kPlain}};
const Keyword kR[] = {{"READ", kRead, kPlain}, {"REAL", kReal, kPlain}, {"RECURSIVE", 0, kPrefixRule},
                      {"RECORD", kRecord, kPlain}, {"RETURN", kReturn, kPlain},
                      {"REWIND", kRewind, kPlain}, {"REFERENCE", kReference, kManagedOnly},
                      {nullptr, 0, kPlain}};
const Keyword kS[] = {{"SELECTCASE", kSelectCase, kPlain}, {"SUBROUTINE", kSubroutine, kPlain},
                      {"STRUCTURE", kStructure, kPlain}, {"SEQUENCE", kSequence, kPlain},
                      {"STATIC", kStatic, kPlain}, {"SAVE", kSave, kPlain}, {"STOP", kStop, kPlain},
                      {nullptr, 0, kPlain}};
const Keyword kT[] = {{"TYPE", 0, kTypeRule}, {"TARGET", kTarget, kPlain}, {"TRY", kTry, kManagedOnly},
                      {"THROW", kThrow, kManagedOnly}, {"TRACEON", kTraceon, kPlain},
                      {"TRACEOFF", kTraceoff, kPlain}, {nullptr, 0, kPlain}};
const Keyword kU[] = {{"UINTEGER", kUinteger, kManagedOnly}, {"UNION", kUnion, kPlain},
                      {"USE", kUse, kPlain}, {nullptr, 0, kPlain}};
const Keyword kV[] = {{"VOLATILE", kVolatile, kPlain}, {"VALUE", kValue, kPlain},
                      {"VOID", kVoid, kVoidRule}, {nullptr, 0, kPlain}};
const Keyword kW[] = {{"WHERE", 0, kWhereRule}, {"WRITE", kWrite, kPlain}, {nullptr, 0, kPlain}};

const Keyword* keywords_for(char letter) {
    switch (letter) {
        case 'A': return kA;
        case 'B': return kB;
        case 'C': return kC;
        case 'D': return kD;
        case 'E': return kE;
        case 'F': return kF;
        case 'G': return kG;
        case 'I': return kI;
        case 'L': return kL;
        case 'M': return kM;
        case 'N': return kN;
        case 'O': return kO;
        case 'P': return kP;
        case 'R': return kR;
        case 'S': return kS;
        case 'T': return kT;
        case 'U': return kU;
        case 'V': return kV;
        case 'W': return kW;
        default: return nullptr;
    }
}

bool starts_with(const std::string& token, const char* word) {
    return token.compare(0, std::strlen(word), word) == 0;
}

struct Result {
    std::uint8_t code = 0;
    bool executable = false;
};

namespace {

// Free form: DO, a blank, an optional label and a name followed by '=' is a
// DO statement whatever its loop control (DO I = 1 TO 10 assigns no DOI).
bool do_then_variable(std::string_view t, std::size_t p) {
    auto cls = [&](std::size_t i) { return i < t.size() ? char_class(static_cast<unsigned char>(t[i])) : kClassEnd; };
    auto skip_blanks = [&] {
        while (cls(p) == kClassBlank) ++p;
    };
    skip_blanks();
    if (p + 2 >= t.size() || upper_char(t[p]) != 'D' || upper_char(t[p + 1]) != 'O' || cls(p + 2) != kClassBlank)
        return false;
    p += 2;
    skip_blanks();
    if (cls(p) == kClassDigit) {
        while (cls(p) == kClassDigit) ++p;
        skip_blanks();
    }
    if (cls(p) != kClassName) return false;
    while (cls(p) == kClassName || cls(p) == kClassDigit) ++p;
    skip_blanks();
    return p < t.size() && t[p] == '=' && (p + 1 >= t.size() || (t[p + 1] != '=' && t[p + 1] != '>'));
}

// Whether the statement ends with the word THEN after something that is
// no '=' or ',' (blanks and case aside).
bool ends_with_then(std::string_view t, std::size_t start) {
    std::string folded;
    for (std::size_t i = start; i < t.size(); ++i)
        if (char_class(static_cast<unsigned char>(t[i])) != kClassBlank) folded += upper_char(t[i]);
    if (folded.size() < 7 || folded.compare(folded.size() - 4, 4, "THEN") != 0) return false;
    const char before = folded[folded.size() - 5];
    return before != '=' && before != ',';
}

}  // namespace

// One classification run over a statement text.
class Run {
public:
    Run(Classifier& c, std::string_view text) : c_(c), r_(text, c.options.text) {}

    Result statement_at(std::size_t start) {
        r_.seek(start);
        Result a = detect_assignment(start);
        if (a.code) return a;
        return classify_statement(start);
    }

    Result classify_statement(std::size_t start);
    Result detect_assignment(std::size_t start);

private:
    Classifier& c_;
    TokenReader r_;
    bool action_ = false;

    // Reads tokens to the ')' that closes a '(' already read; false at the end.
    bool skip_to_close() {
        int depth = 1;
        for (;;) {
            r_.next();
            if (r_.delimiter == kDelimOpen) ++depth;
            else if (r_.delimiter == kDelimClose && --depth == 0) return true;
            else if (r_.delimiter == kDelimEnd) return false;
        }
    }
    // Reads tokens until "::" (true) or the end (false).
    bool skip_to_double_colon() {
        for (;;) {
            if (r_.delimiter == kDelimDoubleColon) return true;
            if (r_.delimiter == kDelimEnd) return false;
            r_.next();
        }
    }

    Result apply_keyword(const Keyword& k, std::size_t start);
    Result classify_if(std::size_t start);
    void classify_where_or_forall(bool where);
    Result classify_prefixed(std::size_t start);
    Result classify_type(std::size_t start);
    std::uint8_t detect_typed_function_header(std::uint8_t type_code, std::size_t start);
    bool skip_type_selector(int mode);
};

namespace {

// Whether the letters at p, up to a closing '.', spell an intrinsic
// operator or a logical constant (blanks between skipped).
bool dotted_operator_word(std::string_view t, std::size_t p) {
    std::string word;
    for (; p < t.size() && word.size() < 6; ++p) {
        const auto c = static_cast<unsigned char>(t[p]);
        if (char_class(c) == kClassBlank) continue;
        if (char_class(c) != kClassName) break;
        word += upper_char(t[p]);
    }
    while (p < t.size() && char_class(static_cast<unsigned char>(t[p])) == kClassBlank) ++p;
    if (p >= t.size() || t[p] != '.') return false;
    static constexpr const char* kWords[] = {"NOT", "AND", "OR",  "EQV", "NEQV", "XOR",  "EQ",  "NE",
                                             "LT",  "LE",  "GT",  "GE",  "TRUE", "FALSE"};
    for (const char* w : kWords)
        if (word == w) return true;
    return false;
}

// PARAMETER without parentheses, otherwise read as an assignment to a name
// that begins with PARAMETER: the keyword, a blank, a name and '='. In
// fixed form PARAMETERS = 3 without the blank stays an assignment.
bool parameter_without_parentheses(std::string_view t, std::size_t p) {
    auto cls = [&](std::size_t i) { return i < t.size() ? char_class(static_cast<unsigned char>(t[i])) : kClassEnd; };
    while (cls(p) == kClassBlank) ++p;
    for (const char* k = "PARAMETER"; *k; ++k, ++p)
        if (p >= t.size() || upper_char(t[p]) != *k) return false;
    if (cls(p) != kClassBlank) return false;
    while (cls(p) == kClassBlank) ++p;
    if (cls(p) != kClassName) return false;
    while (cls(p) == kClassName || cls(p) == kClassDigit || cls(p) == kClassBlank) ++p;
    return p < t.size() && t[p] == '=';
}

}  // namespace

Result Run::detect_assignment(std::size_t start) {
    std::string_view t = r_.text();
    if (c_.options.free_form && do_then_variable(t, start)) return {kDo, true};
    Result res;
    int depth = 0;
    bool equals = false, just_closed = false, in_word = false;
    bool digits_active = false;
    std::uint32_t digit_value = 0;
    int digit_count = 0;
    for (std::size_t pos = start; pos < t.size(); ++pos) {
        char ch = t[pos];
        std::uint8_t cls = char_class(static_cast<unsigned char>(ch));
        if (cls == kClassEnd) break;
        // A name or digit right after a closing parenthesis ends the left side
        // (IF (X) Y = 1); on the right side it is an operand: (I+1)*2.
        if (cls == kClassName) {
            if (just_closed && !equals) break;
            if (digits_active && (ch == 'H' || ch == 'h')) {
                std::uint32_t n = digit_count >= 6 ? kHollerithLimit
                                                   : (digit_value > kHollerithLimit ? kHollerithLimit : digit_value);
                pos = n >= t.size() - pos ? t.size() : pos + n;
                digits_active = false;
                in_word = false;
                continue;
            }
            digits_active = false;
            in_word = true;
            continue;
        }
        if (cls == kClassDigit) {
            if (just_closed && !equals) break;
            if (!in_word && (depth > 0 || equals)) {
                digits_active = true;
                digit_value = 0;
                digit_count = 0;
            }
            if (digits_active && digit_count < 6) {
                digit_value = digit_value * 10 + static_cast<std::uint32_t>(ch - '0');
                ++digit_count;
            }
            in_word = true;
            continue;
        }
        if (cls == kClassBlank) continue;
        if (cls != kClassSpecial) continue;
        in_word = false;
        digits_active = false;
        switch (ch) {
            case '(':
                ++depth;
                just_closed = false;
                break;
            case ')':
                --depth;
                if (depth == 0) just_closed = true;
                break;
            case '=':
                just_closed = false;
                if (depth == 0 && !equals) {
                    equals = true;
                    res = {kAssignment, true};
                    std::size_t p = pos + 1;
                    while (p < t.size() && char_class(static_cast<unsigned char>(t[p])) == kClassBlank) ++p;
                    if (p < t.size() && t[p] == '>') {
                        res.code = kPointerAssignment;
                        pos = p;
                    }
                }
                break;
            case ',':
                if (depth == 0) {
                    if (equals) res = {};
                    return res;
                }
                break;
            case '"':
            case '\'':
                // A constant right after a closing parenthesis ends the left
                // side too: WRITE (*, F) 'A' == B.
                if (just_closed && !equals) return res;
                pos = skip_character_constant(t, pos, c_.options.text) - 1;
                break;
            case '%':
                just_closed = false;   // a component after a subscript: A(1)%B = 2
                break;
            case '.':
                // A field after a subscript: A(1).B = 2; an intrinsic operator
                // or logical constant ends the left side: WRITE (*, F) .NOT. K == 2.
                if (depth == 0 && just_closed) {
                    std::size_t p = pos + 1;
                    while (p < t.size() && char_class(static_cast<unsigned char>(t[p])) == kClassBlank) ++p;
                    if (p < t.size() && char_class(static_cast<unsigned char>(t[p])) == kClassName) {
                        if (!equals && dotted_operator_word(t, p)) return res;
                        just_closed = false;
                    }
                }
                break;
            default:
                if (depth == 0 && !equals) return res;
                break;
        }
    }
    if (res.code == kAssignment && !action_ && parameter_without_parentheses(t, start))
        return {kParameter, code_is_executable(kParameter)};
    return res;
}

Result Run::classify_statement(std::size_t start) {
    Result res{0, true};
    c_.construct_name = false;
    r_.seek(start);
    r_.next();
    if (r_.kind != kTokenName) return {0, false};
    if (r_.delimiter == kDelimColon) {
        c_.construct_name = true;
        r_.next();
        if (r_.kind != kTokenName) return {0, false};
        const std::string& t = r_.token;
        if (starts_with(t, "DO")) {
            res.code = kDo;
        } else if (starts_with(t, "IF")) {
            res.code = kBlockIf;
            ++c_.if_depth;
        } else if (starts_with(t, "TRY")) {
            res.code = c_.options.managed ? kTry : 0;
        } else if (starts_with(t, "WHERE")) {
            res.code = kWhere;
            c_.where_construct = true;
            ++c_.where_depth;
        } else if (starts_with(t, "FORALL")) {
            res.code = kForall;
            c_.forall_construct = true;
        } else if (starts_with(t, "SELECTCASE")) {
            res.code = kSelectCase;
        }
    } else {
        const Keyword* k = keywords_for(r_.token[0]);
        for (; k && k->text; ++k) {
            if (!starts_with(r_.token, k->text)) continue;
            res = apply_keyword(*k, start);
            break;
        }
    }
    if (res.code == 0) res.executable = false;
    std::uint8_t n = c_.nesting_state;
    // A unit's body too: its procedures may lack CONTAINS (outside a module
    // only in free form, where no declaration reads the same); so a contained
    // procedure taken as a subroutine, which a header ends.
    const bool headers = n == 1 || n == 3 || n == 5 || n == 7 ||
                         ((n == 2 || ((n == 4 || n == 6) && c_.in_assumed_procedure)) &&
                          (c_.in_module || c_.options.free_form) && !c_.in_type_definition);
    if (headers && !action_ && is_type_code(res.code))
        res.code = detect_typed_function_header(res.code, start);
    if (res.code == kFunction || res.code == kSubroutine) res.executable = false;
    return res;
}

Result Run::apply_keyword(const Keyword& k, std::size_t start) {
    Result res{k.code, code_is_executable(k.code)};
    switch (k.rule) {
        case kPlain: break;
        case kManagedOnly:
            if (!c_.options.managed) res = {};
            break;
        case kDoubleForm:
            if (r_.delimiter == kDelimEquals) res = {kDo, true};
            break;
        case kDoublePrecisionComplexForm:
            if (r_.delimiter == kDelimEquals) res = {kDo, true};
            else if (c_.options.language_level == '6') res.code = kDoublePrecisionComplex;
            break;
        case kElseWhereRule:
            if (!(c_.where_depth != 0 || c_.if_depth < 1)) res.code = kElse;
            res.executable = true;
            break;
        case kElseIfRule:
            if (r_.delimiter != kDelimOpen) res.code = kElse;
            break;
        case kEndIfRule:
            if (c_.if_depth > 0) --c_.if_depth;
            break;
        case kEndWhereRule:
            if (c_.where_depth > 0) --c_.where_depth;
            break;
        case kEndTypeRule: c_.in_type_definition = false; break;
        case kIntrinsicRule:
            if (c_.options.language_level == '6') res = {};
            break;
        case kModuleProcedureRule:
            if (c_.nesting_state == 1) res = {kModule, false};
            break;
        case kVoidRule:
            if (!c_.options.void_switch) res = {};
            break;
        case kPrefixRule: res = classify_prefixed(start); break;
        case kIfRule: res = classify_if(start); break;
        case kForallRule:
            res = {kForall, true};
            classify_where_or_forall(false);
            break;
        case kWhereRule:
            res = {kWhere, true};
            classify_where_or_forall(true);
            break;
        case kTypeRule:
            res = classify_type(start);
            if (res.code == kTypeDefinition) c_.in_type_definition = true;
            break;
    }
    return res;
}

Result Run::classify_if(std::size_t start) {
    c_.if_action = 0;
    c_.if_action_executable = false;
    // A condition without its parentheses before THEN: an IF-THEN statement,
    // refused there, whose block stays open.
    auto refused = [&]() -> Result {
        if (action_ || !ends_with_then(r_.text(), start)) return {kLogicalIf, true};
        ++c_.if_depth;
        return {kBlockIf, true};
    };
    if (r_.token != "IF" || r_.delimiter != kDelimOpen) return refused();
    if (!skip_to_close()) return refused();
    std::size_t noted = r_.position();
    r_.next();
    if (r_.kind == kTokenName && r_.token == "THEN" && r_.length == 4 && r_.delimiter == kDelimEnd) {
        ++c_.if_depth;
        return {kBlockIf, true};
    }
    if (r_.kind == kTokenDigits) return {kArithmeticIf, true};
    // Nothing after the condition: an IF-THEN lacking THEN, refused there,
    // whose block stays open.
    if (!action_ && r_.kind == kTokenNone && r_.delimiter == kDelimEnd) {
        ++c_.if_depth;
        return {kBlockIf, true};
    }
    bool saved = action_;
    action_ = true;
    Result a = detect_assignment(noted);
    if (!a.code) a = classify_statement(noted);
    action_ = saved;
    c_.if_action = a.code;
    c_.if_action_executable = a.executable;
    return {kLogicalIf, true};
}

void Run::classify_where_or_forall(bool where) {
    std::uint8_t& action = where ? c_.where_action : c_.forall_action;
    bool& action_exec = where ? c_.where_action_executable : c_.forall_action_executable;
    bool& construct = where ? c_.where_construct : c_.forall_construct;
    action = 0;
    action_exec = false;
    construct = false;
    if (r_.token != (where ? "WHERE" : "FORALL") || r_.delimiter != kDelimOpen) return;
    if (!skip_to_close()) return;
    std::size_t noted = r_.position();
    r_.next();
    if (r_.kind == kTokenNone && r_.delimiter == kDelimEnd) {
        construct = true;
        if (where) ++c_.where_depth;
        return;
    }
    bool saved = action_;
    action_ = true;
    Result a = detect_assignment(noted);
    action_ = saved;
    action = a.code;
    action_exec = a.executable;
}

Result Run::classify_prefixed(std::size_t start) {
    static const char* const kWords[] = {"ELEMENTAL", "FUNCTION", "PURE", "RECURSIVE", "SUBROUTINE"};
    std::string_view t = r_.text();
    int word = -1;
    std::size_t matched = 0;
    std::size_t pos = start;
    while (pos < t.size()) {
        char ch = upper_char(t[pos]);
        if (char_class(static_cast<unsigned char>(ch)) == kClassBlank) {
            ++pos;
            continue;
        }
        if (ch == '(') {
            r_.seek(pos + 1);
            skip_to_close();
            pos = r_.position();
            word = -1;
            continue;
        }
        if (word >= 0) {
            if (ch != kWords[word][matched]) {
                word = -1;   // look at this character again
                continue;
            }
            ++pos;
            if (kWords[word][++matched] != '\0') continue;
            switch (word) {
                case 0: c_.elemental = true; break;
                case 2: c_.pure = true; break;
                case 3: c_.recursive = true; break;
                case 1: return {kFunction, false};
                default: return {kSubroutine, false};
            }
            word = -1;
            continue;
        }
        ++pos;
        for (int w = 0; w < 5; ++w)
            if (kWords[w][0] == ch) {
                word = w;
                matched = 1;
                break;
            }
    }
    return {};
}

Result Run::classify_type(std::size_t start) {
    r_.seek(r_.skip_nonblank(start, 4));
    r_.next();
    if (r_.kind == kTokenNone) {
        if (r_.delimiter == kDelimStar) return {kTypeOutput, true};
        if (r_.delimiter == kDelimComma) {
            r_.next();
            return skip_to_double_colon() ? Result{kTypeDefinition, false} : Result{kTypeOutput, true};
        }
        if (r_.delimiter == kDelimOpen) {
            for (;;) {
                r_.next();
                if (r_.kind == kTokenName && r_.delimiter == kDelimPeriod) continue;
                if (r_.kind == kTokenName && r_.delimiter == kDelimClose) break;
                return {kTypeOutput, true};
            }
            r_.next();
            if (r_.kind == kTokenNone && r_.delimiter == kDelimComma) {
                r_.next();
                return skip_to_double_colon() ? Result{kTypeDeclaration, false} : Result{kTypeOutput, true};
            }
            return {kTypeDeclaration, false};
        }
        return {kTypeDefinition, false};
    }
    if (r_.kind == kTokenName) {
        if (c_.options.managed && starts_with(r_.token, "ALIAS") && r_.delimiter == kDelimDoubleColon)
            return {kTypeAlias, false};
        if (r_.delimiter == kDelimComma) return {kTypeOutput, true};
        return {kTypeDefinition, false};
    }
    return {kTypeOutput, true};
}

bool Run::skip_type_selector(int mode) {
    // The delimiter just read is '*' or '(' (mode 1) or '*' (mode 2).
    if (r_.delimiter == kDelimStar) {
        r_.next();
        if (r_.kind == kTokenDigits) return true;
        if (r_.kind == kTokenNone && r_.delimiter == kDelimOpen) return skip_to_close();
        return false;
    }
    if (mode == 1 && r_.delimiter == kDelimOpen) return skip_to_close();
    return false;
}

std::uint8_t Run::detect_typed_function_header(std::uint8_t type_code, std::size_t start) {
    std::size_t letters;
    switch (type_code) {
        case kCharacter: letters = 9; break;
        case kComplex: case kInteger: case kLogical: letters = 7; break;
        case kDoublePrecision: letters = 15; break;
        case kTypeCode87: letters = 10; break;
        case kReal: case kByte: case kTypeDeclaration: letters = 4; break;
        case kDouble: letters = 6; break;
        case kDoubleInteger: case kDoubleComplex: letters = 13; break;
        case kDoublePrecisionComplex: letters = 22; break;
        case kUinteger: letters = 8; break;
        case kClass: letters = 5; break;
        default: return type_code;
    }
    r_.seek(r_.skip_nonblank(start, letters));
    r_.next();
    if (type_code == kTypeDeclaration || type_code == kClass) {
        if (r_.kind != kTokenNone || r_.delimiter != kDelimOpen) return type_code;
        for (;;) {
            r_.next();
            if (r_.kind != kTokenName) return type_code;
            if (r_.delimiter == kDelimClose) break;
            if (r_.delimiter != kDelimPeriod) return type_code;
        }
        r_.next();
    } else if (r_.kind == kTokenNone) {
        if (!skip_type_selector(1)) return type_code;
        r_.next();
    }
    // Prefixes and FUNCTION, blank-insensitively inside one name token.
    bool prefixes[3] = {false, false, false};
    for (;;) {
        if (r_.kind != kTokenName) return type_code;
        static const char* const kPrefixes[] = {"ELEMENTAL", "PURE", "RECURSIVE"};
        bool passed = false;
        for (int i = 0; i < 3; ++i)
            if (starts_with(r_.token, kPrefixes[i])) {
                prefixes[i] = true;
                r_.seek(r_.skip_nonblank(r_.token_start, std::strlen(kPrefixes[i])));
                r_.next();
                passed = true;
                break;
            }
        if (passed) continue;
        if (!starts_with(r_.token, "FUNCTION")) return type_code;
        const std::size_t after = r_.skip_nonblank(r_.token_start, 8);
        // In a free-form unit's body a blank follows: INTEGER FUNCTIONAL(N) declares.
        if (c_.options.free_form && c_.nesting_state == 2 &&
            (after >= r_.text().size() || char_class(static_cast<unsigned char>(r_.text()[after])) != kClassBlank))
            return type_code;
        r_.seek(after);
        r_.next();
        break;
    }
    if (r_.kind != kTokenName) return type_code;
    if (r_.delimiter == kDelimStar) {
        if (!skip_type_selector(2)) return type_code;
        // A length constant carries the "(" as its delimiter; "*(len)" ends at its ")".
        if (r_.delimiter == kDelimClose) r_.next();
        if ((r_.kind != kTokenNone && r_.kind != kTokenDigits) || r_.delimiter != kDelimOpen) return type_code;
    } else if (r_.delimiter != kDelimOpen) {
        return type_code;
    }
    for (;;) {
        r_.next();
        if (r_.kind != kTokenNone && r_.kind != kTokenName) return type_code;
        if (r_.delimiter == kDelimClose || r_.delimiter == kDelimEnd) break;
        if (r_.delimiter != kDelimComma && r_.delimiter != kDelimStar) return type_code;
    }
    if (prefixes[0]) c_.elemental = true;
    if (prefixes[1]) c_.pure = true;
    if (prefixes[2]) c_.recursive = true;
    return kFunction;
}

}  // namespace

bool code_is_executable(std::uint8_t c) {
    if ((c >= 61 && c <= 69) || (c >= 71 && c <= 74) || (c >= 76 && c <= 86) || c == 88 || c == 89 ||
        (c >= 91 && c <= 99) || (c >= 105 && c <= 111) || (c >= 117 && c <= 123) ||
        (c >= 128 && c <= 132) || (c >= 134 && c <= 139) || (c >= 141 && c <= 143) ||
        (c >= 145 && c <= 149) || c == 184 || c == 186 || (c >= 190 && c <= 196) || c == 230)
        return false;
    return true;
}

void Classifier::classify(std::string_view text) {
    code = 0;
    executable = false;
    construct_name = false;
    if (openmp_pending) {
        openmp_pending = false;
        code = kOpenMp;
        executable = true;
        TokenReader r(text, options.text);
        r.next();
        if (r.kind == kTokenName && r.length >= 13 && starts_with(r.token, "THREADPRIVATE")) executable = false;
        return;
    }
    Run run(*this, text);
    Result a = run.detect_assignment(0);
    if (!a.code) a = run.classify_statement(0);
    code = a.code;
    executable = a.executable;
}

}  // namespace rzq::scan
