// Statement classification and program-unit tracking: what kind each
// complete statement is, where it stands in its program unit, and the
// units' kinds, names and USE names.
#include <cctype>

#include "tools/deporder/deporder.h"

namespace rzq::deporder {

namespace {

constexpr char kConstant = '\'';

bool name_start(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '$' || c == '_';
}
bool name_char(char c)
{
    return name_start(c) || std::isdigit(static_cast<unsigned char>(c));
}
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// One token of a normalized statement and what follows it.
struct Token {
    bool is_name = false;
    bool is_number = false;
    std::string_view text;
    std::size_t end = 0;   // the place after the token
    char next = 0;         // the character after it, 0 at the end
    bool double_colon = false;
};

Token token_at(std::string_view s, std::size_t pos)
{
    Token t;
    std::size_t i = pos;
    if (i < s.size() && name_start(s[i])) {
        t.is_name = true;
        while (i < s.size() && name_char(s[i])) ++i;
    } else if (i < s.size() && digit(s[i])) {
        t.is_number = true;
        while (i < s.size() && digit(s[i])) ++i;
    } else if (i < s.size()) {
        ++i;
    }
    t.text = s.substr(pos, i - pos);
    t.end = i;
    t.next = i < s.size() ? s[i] : 0;
    t.double_colon = t.next == ':' && i + 1 < s.size() && s[i + 1] == ':';
    return t;
}

// The place after the parenthesized group that opens at pos; npos when it
// does not close.
std::size_t skip_group(std::string_view s, std::size_t pos)
{
    int depth = 0;
    for (std::size_t i = pos; i < s.size(); ++i) {
        if (s[i] == '(')
            ++depth;
        else if (s[i] == ')' && --depth == 0)
            return i + 1;
    }
    return std::string_view::npos;
}

// The assignment test: 1 for an assignment, 37 for a pointer assignment,
// 0 when the keyword classifier decides.
int precheck(std::string_view s)
{
    int depth = 0;
    int code = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '(') {
            ++depth;
            continue;
        }
        if (c == ')') {
            --depth;
            if (depth == 0 && code == 0 && i + 1 < s.size() && name_char(s[i + 1]))
                return 0;
            continue;
        }
        if (depth != 0)
            continue;
        if (code == 0) {
            if (c == ',' || c == '+' || c == '-' || c == '*' || c == '/' || c == '<' || c == '>')
                return 0;
            if (c == '=')
                code = i + 1 < s.size() && s[i + 1] == '>' ? 37 : 1;
        } else if (c == ',') {
            return 0;
        }
    }
    return code;
}

struct Keyword {
    const char* word;
    int code;
};
enum : int {
    kPrefixRule = -1,
    kIfRule = -2,
    kElseIf = -3,
    kModuleProcedure = -4,
    kType = -5,
    kDoubleForm = -6,   // the code, or 12 when '=' follows
};

// The keywords of each first letter, in test order.
const std::vector<Keyword>& keywords(char letter)
{
    static const std::vector<Keyword> none;
    static const std::vector<Keyword> table[26] = {
        {{"ALLOCATABLE", 108}, {"AUTOMATIC", 138}, {"ALLOCATE", 26}, {"ASSIGN", 2}, {"AT", 111}},
        {{"BACKSPACE", 49}, {"BLOCKDATA", 61}, {"BYTE", 136}},
        {{"CONTINUE", 16}, {"CONTAINS", 65}, {"CALL", 28}, {"CASE", 20}, {"CLOSE", 47}, {"CYCLE", 17},
         {"CHARACTER", 62}, {"COMPLEX", 64}, {"COMMON", 63}},
        {{"DOUBLEPRECISIONCOMPLEX", kDoubleForm}, {"DOUBLEPRECISION", kDoubleForm},
         {"DOUBLECOMPLEX", kDoubleForm}, {"DOUBLEINTEGER", kDoubleForm}, {"DOUBLE", kDoubleForm},
         {"DECODE", 53}, {"DO", 12}, {"DATA", 66}, {"DIMENSION", 68}, {"DEALLOCATE", 27},
         {"DEFINEFILE", 67}, {"DISPLAY", 116}, {"DEBUG", 110}},
        {{"ENDINTERFACE", 71}, {"ENDSTRUCTURE", 191}, {"ENDSELECT", 22}, {"ENDFORALL", 39},
         {"ELSEWHERE", 24}, {"ELEMENTAL", kPrefixRule}, {"ENDDEBUG", 117}, {"ENDUNION", 194},
         {"ENDWHERE", 25}, {"EXTERNAL", 76}, {"ENDFILE", 50}, {"ENDTYPE", 72}, {"ELSEIF", kElseIf},
         {"ENCODE", 52}, {"ENDMAP", 196}, {"ENDDO", 15}, {"EJECT", 121}, {"ENDIF", 11},
         {"ENTRY", 73}, {"EQUIVALENCE", 74}, {"ELSE", 10}, {"EXIT", 18}, {"END", 30}},
        {{"FUNCTION", 78}, {"FORALL", 38}, {"FORMAT", 77}, {"FIND", 43}},
        {{"GOTO", 3}, {"GENERIC", 109}},
        {},
        {{"IF", kIfRule}, {"INTERFACE", 80}, {"INTRINSIC", 83}, {"IMPLICIT", 79}, {"INTEGER", 81},
         {"INQUIRE", 48}, {"INCLUDE", 120}, {"INITOFF", 113}, {"INTENT", 82}, {"INITON", 112}},
        {},
        {},
        {{"LOGICAL", 84}, {"LISTOFF", 123}, {"LISTON", 122}},
        {{"MODULEPROCEDURE", kModuleProcedure}, {"MODULE", 85}, {"MAP", 195}},
        {{"NAMELIST", 86}, {"NULLIFY", 133}},
        {{"OPEN", 46}, {"OPTIONAL", 88}},
        {{"PARAMETER", 89}, {"POINTER", 131}, {"PROGRAM", 92}, {"PRIVATE", 91}, {"PUBLIC", 93},
         {"PRINT", 42}, {"PAUSE", 31}, {"PURE", kPrefixRule}},
        {},
        {{"READ", 40}, {"REAL", 94}, {"RECURSIVE", kPrefixRule}, {"RECORD", 192}, {"RETURN", 29},
         {"REWIND", 51}},
        {{"SELECTCASE", 19}, {"SUBROUTINE", 96}, {"STRUCTURE", 190}, {"SEQUENCE", 130},
         {"STATIC", 139}, {"SAVE", 95}, {"STOP", 32}},
        {{"TYPE", kType}, {"TARGET", 132}, {"TRACEON", 114}, {"TRACEOFF", 115}},
        {{"UNION", 193}, {"USE", 97}},
        {{"VALUE", 137}},
        {{"WHERE", 23}, {"WRITE", 41}},
        {},
        {},
        {},
    };
    if (letter < 'A' || letter > 'Z')
        return none;
    return table[letter - 'A'];
}

int double_code(std::string_view word)
{
    if (word == "DOUBLEPRECISIONCOMPLEX" || word == "DOUBLEPRECISION")
        return 69;
    if (word == "DOUBLECOMPLEX")
        return 135;
    if (word == "DOUBLEINTEGER")
        return 106;
    return 105;
}

constexpr std::string_view kPrefixWords[] = {"ELEMENTAL", "PURE", "RECURSIVE"};

// Searches s from pos for word, passing over parenthesized groups; the place
// after it, or npos.
std::size_t find_word(std::string_view s, std::size_t pos, std::string_view word)
{
    std::size_t i = pos;
    while (i < s.size()) {
        if (s[i] == '(') {
            i = skip_group(s, i);
            continue;
        }
        if (s.substr(i, word.size()) == word)
            return i + word.size();
        ++i;
    }
    return std::string_view::npos;
}

struct Classification {
    int code = 0;
    bool prefix = false;   // ELEMENTAL, PURE or RECURSIVE stood before the header
};

// The prefix rule: FUNCTION gives 78, SUBROUTINE 96, else 0.
Classification prefixed_header(std::string_view s)
{
    Classification c;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '(') {
            i = skip_group(s, i);
            continue;
        }
        bool matched = false;
        for (std::string_view w : kPrefixWords) {
            if (s.substr(i, w.size()) == w) {
                c.prefix = true;
                i += w.size();
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        if (s.substr(i, 8) == "FUNCTION") {
            c.code = 78;
            return c;
        }
        if (s.substr(i, 10) == "SUBROUTINE") {
            c.code = 96;
            return c;
        }
        ++i;
    }
    c.code = 0;
    return c;
}

bool is_type_code(int code)
{
    switch (code) {
        case 81: case 94: case 64: case 62: case 84: case 69: case 99: case 105: case 106:
        case 135: case 136:
            return true;
        default:
            return false;
    }
}

// Whether a type statement is a FUNCTION header: the type keyword (length
// keyword_length) and its selector, prefixes, FUNCTION, a name and an
// argument list.
bool typed_function(std::string_view s, int code, std::size_t keyword_length)
{
    std::size_t i = keyword_length;
    bool selector = false;
    if (code == 99) {
        i = skip_group(s, i);
        if (i == std::string_view::npos)
            return false;
        selector = true;
    } else if (code == 62 || code == 64 || code == 81 || code == 84 || code == 94) {
        if (i < s.size() && s[i] == '*') {
            ++i;
            if (i < s.size() && s[i] == '(') {
                i = skip_group(s, i);
                if (i == std::string_view::npos)
                    return false;
            } else {
                std::size_t start = i;
                while (i < s.size() && digit(s[i])) ++i;
                if (i == start)
                    return false;
            }
            selector = true;
        } else if (i < s.size() && s[i] == '(') {
            i = skip_group(s, i);
            if (i == std::string_view::npos)
                return false;
            selector = true;
        }
    }
    for (bool again = true; again;) {
        again = false;
        for (std::string_view w : kPrefixWords)
            if (s.substr(i, w.size()) == w) {
                i += w.size();
                again = true;
            }
    }
    if (s.substr(i, 8) != "FUNCTION")
        return false;
    i += 8;
    if (i >= s.size() || !name_start(s[i]))
        return false;
    while (i < s.size() && name_char(s[i])) ++i;
    if (!selector && i < s.size() && s[i] == '*') {
        ++i;
        if (i < s.size() && s[i] == '(') {
            i = skip_group(s, i);
            if (i == std::string_view::npos)
                return false;
        } else {
            while (i < s.size() && digit(s[i])) ++i;
        }
    }
    return i < s.size() && s[i] == '(' && skip_group(s, i) != std::string_view::npos;
}

// The IF rule on a statement whose first token is IF.
int if_code(std::string_view s, const Token& first)
{
    if (first.text != "IF" || first.next != '(')
        return 7;
    std::size_t after = skip_group(s, first.end);
    if (after == std::string_view::npos)
        return 7;
    std::string_view rest = s.substr(after);
    if (rest == "THEN")
        return 8;
    if (!rest.empty() && digit(rest[0]))
        return 6;
    return 7;
}

Classification classify(std::string_view s, int state)
{
    Classification c;
    c.code = precheck(s);
    if (c.code != 0)
        return c;
    Token first = token_at(s, 0);
    if (!first.is_name)
        return c;
    if (first.next == ':' && !first.double_colon) {
        Token second = token_at(s, first.end + 1);
        std::string_view w = second.text;
        if (!second.is_name)
            c.code = 0;
        else if (w.starts_with("DO"))
            c.code = 12;
        else if (w.starts_with("IF"))
            c.code = 8;
        else if (w.starts_with("WHERE"))
            c.code = 23;
        else if (w.starts_with("FORALL"))
            c.code = 38;
        else if (w.starts_with("SELECTCASE"))
            c.code = 19;
        return c;
    }
    std::size_t keyword_length = 0;
    for (const Keyword& k : keywords(first.text[0])) {
        std::string_view word = k.word;
        if (!first.text.starts_with(word))
            continue;
        keyword_length = word.size();
        switch (k.code) {
            case kPrefixRule: return prefixed_header(s);
            case kIfRule: c.code = if_code(s, first); return c;
            case kElseIf: c.code = first.next == '(' ? 9 : 10; break;
            case kModuleProcedure: c.code = state == 1 ? 85 : 134; break;
            case kType: c.code = first.next == '(' ? 99 : 98; break;
            case kDoubleForm: c.code = first.next == '=' ? 12 : double_code(word); break;
            default: c.code = k.code; break;
        }
        break;
    }
    if (is_type_code(c.code) && (state == 1 || state == 3 || state == 5 || state == 7) &&
        typed_function(s, c.code, keyword_length))
        c.code = 78;
    return c;
}

}  // namespace

std::string normalized_statement(std::string_view text)
{
    std::string out;
    char last = 0;   // the last character kept, 0 at the start
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (c == '\'' || c == '"') {
            for (++i; i < text.size(); ++i) {
                if (text[i] == c) {
                    if (i + 1 < text.size() && text[i + 1] == c) {
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (static_cast<unsigned char>(text[i]) >= 0x80)
                    ++i;
            }
            out += kConstant;
            last = kConstant;
            continue;
        }
        if (digit(c) && (last == 0 || last == '(' || last == ',' || last == '/' || last == ':' ||
                         last == '=')) {
            std::size_t j = i;
            unsigned long count = 0;
            while (j < text.size() && digit(text[j])) {
                count = count * 10 + static_cast<unsigned long>(text[j] - '0');
                if (count > 1000000)
                    count = 1000000;
                ++j;
            }
            if (j < text.size() && (text[j] == 'H' || text[j] == 'h')) {
                i = j + 1 + count < text.size() ? j + 1 + count : text.size();
                out += kConstant;
                last = kConstant;
                continue;
            }
            out.append(text.substr(i, j - i));
            last = text[j - 1];
            i = j;
            continue;
        }
        char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        out += u;
        last = u;
        ++i;
    }
    return out;
}

int statement_code(std::string_view statement, int unit_state)
{
    return classify(statement, unit_state).code;
}

UnitTracker::UnitTracker() { units_.emplace_back(); }

void UnitTracker::line_begins()
{
    if (!ended_)
        return;
    units_.emplace_back();
    ended_ = false;
}

void UnitTracker::step_other(int code)
{
    switch (state_) {
        case 1: state_ = 2; break;
        case 3: state_ = 4; break;
        case 5: state_ = 6; break;
        case 7: state_ = code == 134 ? 7 : 8; break;
        default: break;
    }
}

void UnitTracker::read_name(std::string_view s, std::size_t skip, bool search_word,
                            std::string_view word)
{
    std::size_t pos = skip;
    if (search_word)
        pos = find_word(s, 0, word);
    Unit& u = units_.back();
    if (pos != std::string_view::npos && pos <= s.size()) {
        Token t = token_at(s, pos);
        if (t.is_name) {
            u.name = std::string(t.text.substr(0, kNameLimit));
            u.unnamed = false;
            return;
        }
    }
    if (u.kind == kBlockDataUnit)
        u.name = "__BLKDT__";
}

void UnitTracker::statement(std::string_view text)
{
    std::string s = normalized_statement(text);
    if (s.empty())
        return;
    Classification c = classify(s, state_);
    Unit& u = units_.back();
    bool module = u.kind == kModuleUnit;
    switch (c.code) {
        case 92: case 85: case 61:
            if (state_ == 1) {
                state_ = 2;
                if (c.code == 85)
                    u.kind = kModuleUnit;
                if (c.code == 61) {
                    if (u.unnamed) {
                        u.kind = kBlockDataUnit;
                        read_name(s, 9, false, {});
                    }
                } else {
                    read_name(s, c.code == 92 ? 7 : 6, false, {});
                }
            } else {
                step_other(c.code);
            }
            break;
        case 78: case 96:
            if (state_ == 1) {
                state_ = 2;
                if (u.unnamed) {
                    u.kind = c.code == 78 ? kFunctionUnit : kSubroutineUnit;
                    if (c.code == 78)
                        read_name(s, 0, true, "FUNCTION");
                    else
                        read_name(s, 10, c.prefix, "SUBROUTINE");
                }
            } else {
                step_other(c.code);
            }
            break;
        case 65:
            switch (state_) {
                case 1: case 2: state_ = module ? 3 : 5; break;
                case 3: state_ = 4; break;
                case 4: state_ = 5; break;
                case 5: state_ = 6; break;
                case 7: state_ = 8; break;
                default: break;
            }
            break;
        case 80:
            step_other(c.code);
            if (interface_count_ <= 0)
                saved_state_ = state_;
            state_ = 7;
            ++interface_count_;
            break;
        case 71:
            if (interface_count_ <= 0) {
                step_other(c.code);
            } else {
                --interface_count_;
                state_ = interface_count_ > 0 ? 8 : saved_state_;
            }
            break;
        case 30:
            for (;;) {
                if (state_ == 7) {
                    --interface_count_;
                    state_ = interface_count_ > 0 ? 8 : saved_state_;
                    if (interface_count_ < 0)
                        interface_count_ = 0;
                    if (state_ == 7)
                        state_ = 1;
                    continue;
                }
                switch (state_) {
                    case 4: state_ = 3; break;
                    case 5: state_ = module ? 3 : 1; break;
                    case 6: state_ = 5; break;
                    case 8: state_ = 7; break;
                    default: state_ = 1; break;
                }
                break;
            }
            if (state_ == 1)
                ended_ = true;
            break;
        case 97: {
            Token t = token_at(s, 3);
            if (t.is_name)
                u.uses.emplace_back(t.text.substr(0, kNameLimit));
            break;
        }
        case 120: case 121: case 122: case 123:
            break;
        case 0:
            if (state_ == 3 || state_ == 5 || state_ == 7)
                ++state_;
            break;
        case 117:
            step_other(c.code);
            state_ = 1;
            break;
        default:
            step_other(c.code);
            break;
    }
}

}  // namespace rzq::deporder
