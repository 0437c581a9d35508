// The I/O statements: the control list with its specifiers and their
// values, the format specifier in every form, the transfer kind and the
// I/O list with its implied DOs.
#include <cstring>
#include <string>
#include <vector>

#include "driver/base/diagnostics.h"
#include "front/const/constant_nodes.h"
#include "front/const/format_check.h"
#include "front/const/init_expression.h"
#include "front/const/literals.h"
#include "front/scan/fe1.h"
#include "front/scan/specification_items.h"
#include "front/scan/type_records.h"

namespace rzq::scan {

namespace {

// The node of a scalar CHARACTER constant, else null.
const il::Cnt* character_constant(const void* value) {
    const auto* r = static_cast<const il::Record*>(value);
    return r && r->kind == il::kind::kCnt && r->type == front::kCharacter ? static_cast<const il::Cnt*>(value) : nullptr;
}

// I/O form indexes (statement code minus 40).
enum : int { kRead = 0, kWrite = 1, kPrint = 2, kFind = 3, kOpen = 6, kClose = 7, kInquire = 8, kBackspace = 9,
             kEndfile = 10, kRewind = 11, kEncode = 12, kDecode = 13, kType = 16 };
constexpr std::uint32_t kR = 1u << kRead, kW = 1u << kWrite, kF = 1u << kFind, kO = 1u << kOpen,
                        kC = 1u << kClose, kI = 1u << kInquire,
                        kP = (1u << kBackspace) | (1u << kEndfile) | (1u << kRewind);

// Specifier codes.
enum : std::uint8_t { kUnit = 3, kIostat = 4, kErr = 5, kEnd = 6, kRec = 7, kFmt = 8, kNml = 9, kIolength = 10,
                      kAdvance = 11, kSize = 12, kEor = 13, kStatus = 23, kRecl = 25, kFile = 27, kAccess = 28,
                      kNum = 66 };

// Transfer facts.
constexpr std::uint16_t kFactsNamelist = 32, kFactsList = 64, kFactsFormat = 128, kFactsDefaultUnit = 512,
                        kFactsUnit = 1024, kFactsRecord = 4;

enum class Reader : std::uint8_t { kUnit, kLabel, kVariable, kValue, kFormat, kValueOrVariable };

struct Specifier {
    std::uint8_t code;
    const char* keyword;
    Reader reader;
    std::uint8_t category;
    std::uint8_t bit;
    std::uint32_t statements;
    bool extension;   // 3109 under the standard check
};

constexpr Specifier kSpecifiers[] = {
    {3, "UNIT", Reader::kUnit, 0, 30, kR | kW | kF | kO | kC | kI | kP, false},
    {4, "IOSTAT", Reader::kVariable, 0, 25, kR | kW | kO | kC | kI | kP, false},
    {5, "ERR", Reader::kLabel, 0, 27, kR | kW | kO | kC | kI | kP, false},
    {6, "END", Reader::kLabel, 0, 26, kR, false},
    {7, "REC", Reader::kValue, 0, 24, kR | kW | kF, false},
    {8, "FMT", Reader::kFormat, 0, 29, kR | kW, false},
    {9, "NML", Reader::kFormat, 0, 28, kR | kW, false},
    {10, "IOLENGTH", Reader::kVariable, 2, 25, kI, false},
    {11, "ADVANCE", Reader::kValue, 0, 11, kR | kW, false},
    {12, "SIZE", Reader::kVariable, 0, 10, kR, false},
    {13, "EOR", Reader::kLabel, 2, 26, kR, false},
    {23, "STATUS", Reader::kValue, 0, 22, kO | kC, false},
    {24, "DIRECT", Reader::kVariable, 1, 24, kI, false},
    {25, "RECL", Reader::kValueOrVariable, 0, 19, kO | kI, false},
    {26, "BLANK", Reader::kValueOrVariable, 0, 18, kO | kI, false},
    {27, "FILE", Reader::kValue, 0, 23, kO | kI, false},
    {28, "ACCESS", Reader::kValueOrVariable, 0, 21, kO | kI, false},
    {29, "FORM", Reader::kValueOrVariable, 0, 20, kO | kI, false},
    {30, "ACTION", Reader::kValueOrVariable, 0, 17, kO | kI, false},
    {31, "POSITION", Reader::kValueOrVariable, 0, 14, kO | kI, false},
    {32, "DELIM", Reader::kValueOrVariable, 0, 13, kO | kI, false},
    {33, "PAD", Reader::kValueOrVariable, 0, 12, kO | kI, false},
    {34, "TOTALREC", Reader::kValue, 0, 16, kO, true},
    {36, "FORMATTED", Reader::kVariable, 1, 22, kI, false},
    {37, "UNFORMATTED", Reader::kVariable, 1, 21, kI, false},
    {38, "OPENED", Reader::kVariable, 1, 29, kI, false},
    {39, "NUMBER", Reader::kVariable, 1, 28, kI, false},
    {40, "NAMED", Reader::kVariable, 1, 27, kI, false},
    {41, "NAME", Reader::kVariable, 1, 26, kI, false},
    {42, "SEQUENTIAL", Reader::kVariable, 1, 25, kI, false},
    {43, "EXIST", Reader::kVariable, 1, 30, kI, false},
    {44, "NEXTREC", Reader::kVariable, 1, 20, kI, false},
    {46, "WRITE", Reader::kVariable, 1, 19, kI, false},
    {47, "READ", Reader::kVariable, 1, 18, kI, false},
    {48, "READWRITE", Reader::kVariable, 1, 17, kI, false},
    {59, "TITLE", Reader::kValueOrVariable, 0, 3, kO | kI, true},
    {60, "FOCUS", Reader::kValueOrVariable, 0, 2, kO | kI, true},
    {61, "BLOCKSIZE", Reader::kValueOrVariable, 0, 1, kO | kI, true},
    {62, "CARRIAGECONTROL", Reader::kValueOrVariable, 0, 0, kO | kI, true},
    {66, "NUM", Reader::kVariable, 2, 15, kR | kW, true},
    {69, "BINARY", Reader::kVariable, 1, 10, kI, true},
    {70, "FLEN", Reader::kVariable, 1, 9, kI, true},
    {71, "CONVERT", Reader::kValueOrVariable, 3, 30, kO | kI, true},
};

const Specifier* specifier_of(std::uint8_t code) {
    for (const Specifier& s : kSpecifiers)
        if (s.code == code) return &s;
    return nullptr;
}

const Specifier* specifier_named(const char* text, std::uint32_t length) {
    for (const Specifier& s : kSpecifiers)
        if (std::strlen(s.keyword) == length && std::memcmp(s.keyword, text, length) == 0) return &s;
    return nullptr;
}

// The words a value specifier's constant may start with, longest first.
constexpr const char* kWords[] = {
    "LITTLE_ENDIAN", "PRESENTATION", "UNFORMATTED", "TRANSPARENT", "SEQUENTIAL", "READ/WRITE", "APOSTROPHE",
    "BIG_ENDIAN", "FORMATTED", "READWRITE", "SCRATCH", "REPLACE", "UNKNOWN", "FORTRAN", "DELETE", "DIRECT",
    "REWIND", "APPEND", "SYSOUT", "BINARY", "NATIVE", "KEYED", "WRITE", "QUOTE", "KEEP", "NULL", "ZERO", "READ",
    "BOTH", "ASIS", "NONE", "LIST", "OLD", "NEW", "SHR", "YES", "REC", "KEY", "IBM", "NO"};

struct Accepted {
    std::uint8_t code;
    int form;   // -1 every statement
    std::vector<const char*> words;
};

const std::vector<Accepted>& accepted_words() {
    static const std::vector<Accepted> table = {
        {kAdvance, -1, {"YES", "NO"}},
        {33, -1, {"YES", "NO"}},
        {kStatus, kOpen, {"OLD", "NEW", "SCRATCH", "REPLACE", "UNKNOWN", "SHR"}},
        {kStatus, kClose, {"KEEP", "DELETE"}},
        {26, -1, {"NULL", "ZERO"}},
        {kAccess, -1, {"SEQUENTIAL", "DIRECT", "KEYED", "APPEND", "TRANSPARENT"}},
        {29, -1, {"FORMATTED", "UNFORMATTED", "BINARY"}},
        {30, -1, {"READ", "WRITE", "BOTH", "READWRITE"}},
        {31, -1, {"ASIS", "REWIND", "APPEND"}},
        {32, -1, {"APOSTROPHE", "QUOTE", "NONE"}},
        {62, -1, {"FORTRAN", "LIST"}},
        {71, -1, {"LITTLE_ENDIAN", "BIG_ENDIAN", "IBM", "NATIVE"}},
    };
    return table;
}

// Whether the specifier's value, a constant text, is one of its words (a
// specifier without a word list takes any value).
bool value_accepted(std::uint8_t code, int form, const std::string& text, bool suite_driver) {
    const Accepted* row = nullptr;
    for (const Accepted& a : accepted_words())
        if (a.code == code && (a.form < 0 || a.form == form)) row = &a;
    if (!row) return true;
    std::string candidate;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    for (; i < text.size() && candidate.size() < 13; ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        candidate += c;
    }
    for (const char* word : kWords) {
        if (std::strcmp(word, "TRANSPARENT") == 0 && !suite_driver) continue;
        const std::size_t n = std::strlen(word);
        if (candidate.size() < n || candidate.compare(0, n, word) != 0) continue;
        for (const char* w : row->words)
            if (std::strcmp(w, word) == 0) return std::strcmp(w, "TRANSPARENT") != 0 || suite_driver;
        return false;
    }
    return false;
}

bool is_delimiter(std::uint8_t op) { return op == opc::kComma || op == opc::kRightParen || op == opc::kEnd; }

}  // namespace

ControlSpecifier* Fe1Unit::append_control_specifier(void* value) {
    auto* s = items_.make<ControlSpecifier>(kControlSpecifierKind);
    s->code = io_code_ == kNum ? static_cast<std::uint8_t>(kIolength) : io_code_;
    s->value = value;
    ControlRecord& r = *io_control_;
    switch (io_code_) {
    case kUnit: r.unit = s; break;
    case kIostat: r.iostat = s; break;
    case kErr: r.err = s; break;
    case kEnd: r.end = s; break;
    case kFmt: r.format = s; break;
    default:
        if (io_last_) io_last_->next = s;
        else r.others = s;
        io_last_ = s;
        break;
    }
    ++r.count;
    return s;
}

void Fe1Unit::report_specifier(int number, int code, int offset) {
    const Specifier* s = specifier_of(static_cast<std::uint8_t>(code));
    expression_message(number, offset, s ? s->keyword : "0");
}

void Fe1Unit::fe1_io_statement() {
    StatementNode* node = current_->node;
    const std::uint8_t c = node->code;
    const bool pure = pure_scope(scopes.scope);
    if (pure && c != code::kRead && c != code::kWrite) {
        lexer.suppress = true;
        lexer.next_token();
        lexer.suppress = false;
        expression_message(1086, lexer.token_start, nullptr);
        return;
    }
    io_control_ = nullptr;
    io_last_ = nullptr;
    for (std::uint32_t& w : io_seen_) w = 0;
    io_code_ = 0;
    io_transfer_kind = 0;
    io_facts_ = 0;
    io_transfer_form_ = 0;
    io_control_parsed_ = false;
    io_form_ = c - 40;
    int length = 4;
    switch (c) {
    case code::kWrite: case code::kPrint: case code::kClose: length = 5; break;
    case code::kInquire: length = 7; break;
    case code::kBackspace: length = 9; break;
    case code::kRewind: case code::kEncode: case code::kDecode: length = 6; break;
    case code::kEndfile: length = 3; break;
    default: break;
    }
    lexer.read_keyword_text(length);
    io_keyword_ = lexer.token_start;
    if (c == code::kEndfile) lexer.read_keyword_text(4);
    if (options_.f95_standard_level == 4 && (c == code::kFind || c == code::kTypeOutput))
        expression_message(3100, io_keyword_, nullptr);
    if (c == code::kEncode || c == code::kDecode) report_at_statement(1040);
    if (c == code::kTypeOutput) node->code = code::kPrint;
    io_item_ = append_statement_item(nullptr, node->code, sizeof(IoItem));
    bool ok = parse_io_control() == 0;
    if (ok && (c == code::kRead || c == code::kWrite || c == code::kPrint || c == code::kTypeOutput))
        ok = classify_transfer() == 0;
    if (ok) ok = parse_io_list() == 0;
    if (!ok) io_item_->code = 0;
}

int Fe1Unit::parse_io_control() {
    if (scopes.scope->info) scopes.scope->info->flags |= kInfoHasIo;
    lexer.sw.quote_as_delimiter = false;
    lexer.suppress = false;
    io_control_ = items_.make<ControlRecord>(kControlRecordKind);
    static_cast<IoItem*>(io_item_)->control = io_control_;
    switch (io_form_) {
    case kRead: return parse_control_or_short_form(true);
    case kBackspace: case kEndfile: case kRewind: return parse_control_or_short_form(false);
    case kPrint: case kType: {
        io_code_ = kFmt;
        const int saved = lexer.position();
        lexer.suppress = true;
        lexer.next_token();
        lexer.suppress = false;
        blank_after_keyword(saved);
        if (io_form_ == kPrint && lexer.token_class == tok::kNone &&
            (lexer.op == opc::kComma || lexer.op == opc::kEnd)) {
            ControlSpecifier* s = append_control_specifier(nullptr);
            s->format_form = kFormatFormList;
            io_facts_ |= kFactsList;
            expression_message(1568, lexer.token_start, nullptr);
            return 0;
        }
        lexer.set_position(saved);
        if (parse_format_specifier(3) != 0) return 1;
        const Specifier* s = specifier_of(io_code_);
        io_seen_[0] |= 1u << s->bit;
        return 0;
    }
    default:
        lexer.sw.no_complex = true;
        lexer.next_token();
        lexer.sw.no_complex = false;
        if (!(lexer.token_class == tok::kNone && lexer.op == opc::kLeftParen)) {
            expression_message(1117, lexer.token_start, nullptr);
            return 1;
        }
        return parse_io_specifier_list();
    }
}

// READ and the positioning statements: a parenthesised control list, or
// the short form (READ f [, list]; BACKSPACE u).
int Fe1Unit::parse_control_or_short_form(bool read) {
    const int saved = lexer.position();
    lexer.suppress = true;
    lexer.sw.no_complex = true;
    lexer.next_token();
    lexer.sw.no_complex = false;
    bool control = false;
    if (lexer.token_class == tok::kNone && lexer.op == opc::kLeftParen) {
        // The record form u'r of the old language levels.
        lexer.sw.quote_as_delimiter = read && old_record_form();
        for (int depth = 1; depth > 0;) {
            lexer.next_token();
            if (lexer.op == opc::kLeftParen) ++depth;
            else if (lexer.op == opc::kRightParen) --depth;
            else if (lexer.op == opc::kEnd) break;
        }
        lexer.sw.quote_as_delimiter = false;
        const bool signs = lexer.sw.signs_are_operators;
        lexer.sw.signs_are_operators = true;
        lexer.next_token();
        lexer.sw.signs_are_operators = signs;
        const std::uint8_t op = lexer.op;
        control = lexer.token_class != tok::kNone || op == opc::kLeftParen || op == opc::kColon ||
                  op == opc::kEnd || (read && op == opc::kEllipsis);
    }
    lexer.suppress = false;
    if (!control) {
        lexer.set_position(saved);
        lexer.suppress = true;
        lexer.next_token();
        lexer.suppress = false;
        blank_after_keyword(saved);
    }
    lexer.set_position(saved);
    if (control) {
        lexer.sw.no_complex = true;
        lexer.next_token();
        lexer.sw.no_complex = false;
        return parse_io_specifier_list();
    }
    if (read) {
        io_code_ = kFmt;
        if (parse_format_specifier(3) != 0) return 1;
        io_seen_[0] |= 1u << specifier_of(io_code_)->bit;
        return 0;
    }
    io_code_ = kUnit;
    if (parse_unit_specifier(true) != 0) return 1;
    io_seen_[0] |= 1u << specifier_of(kUnit)->bit;
    return 0;
}

int Fe1Unit::parse_io_specifier_list() {
    io_control_parsed_ = true;
    if (io_form_ == kEncode || io_form_ == kDecode) return parse_encode_decode_control();
    int p = 1;
    bool unit_positional = false;
    const bool standard = options_.f95_standard_level == 4;
    for (;;) {
        const int saved = lexer.position();
        lexer.suppress = true;
        lexer.next_token();
        lexer.suppress = false;
        std::uint8_t code = 0;
        int form = 0;
        const int at = lexer.token_start;
        if (lexer.token_class == tok::kName && lexer.op == opc::kAssign) {
            std::string folded(lexer.token, lexer.length);
            for (char& ch : folded)
                if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
            const Specifier* s = specifier_named(folded.data(), static_cast<std::uint32_t>(folded.size()));
            if (!s) {
                expression_message(1548, at, std::string(lexer.written, lexer.length).c_str());
                return 1;
            }
            if (!(s->statements & (1u << io_form_))) {
                report_specifier(1550, s->code, at);
                return 1;
            }
            if (io_seen_[s->category] & (1u << s->bit)) {
                report_specifier(1551, s->code, at);
                return 1;
            }
            if (standard && s->extension) report_specifier(3109, s->code, at);
            if (options_.managed_target) {
                if (s->code == kNml || s->code == kNum || s->code == 70 || s->code == 59 || s->code == 60)
                    report_specifier(4008, s->code, at);
                else if (s->code != kUnit && s->code != kFmt)
                    expression_message(9999, at, "This I/O specifier");
            }
            code = s->code;
            form = code == kFmt ? 1 : code == kNml ? 2 : 0;
        } else {
            lexer.set_position(saved);
            if (p == 1) {
                code = kUnit;
                unit_positional = true;
            } else if (p == 2 && io_form_ == kOpen) {
                if (!unit_positional) {
                    expression_message(1547, at, nullptr);
                    return 1;
                }
                if (standard) expression_message(3110, at, "FILE");
                code = kFile;
            } else if (p == 2) {
                code = kFmt;
                form = 3;
            } else {
                expression_message(1547, at, nullptr);
                return 1;
            }
        }
        io_code_ = code;
        const Specifier* s = specifier_of(code);
        int failed = 0;
        switch (s->reader) {
        case Reader::kUnit: failed = parse_unit_specifier(form == 0 && unit_positional && p == 1); break;
        case Reader::kLabel: failed = parse_label_specifier(); break;
        case Reader::kVariable: failed = parse_variable_specifier(); break;
        case Reader::kValue: failed = parse_value_specifier(); break;
        case Reader::kValueOrVariable:
            failed = io_form_ == kInquire ? parse_variable_specifier() : parse_value_specifier();
            break;
        case Reader::kFormat: failed = parse_format_specifier(form); break;
        }
        if (failed) return 1;
        if (s->reader == Reader::kFormat) {
            if (form == 3 && standard && !unit_positional) expression_message(3110, at, io_code_ == kNml ? "NML" : "FMT");
            const Specifier* f = specifier_of(io_code_);
            if ((io_seen_[0] & (1u << f->bit)) && form == 3) {
                report_specifier(1551, f->code, at);
                return 1;
            }
            io_seen_[0] |= 1u << f->bit;
            if (io_code_ == kNml) io_transfer_form_ = 5;
            else if ((io_facts_ & kFactsList) && io_transfer_form_ == 0) io_transfer_form_ = 1;
        } else {
            io_seen_[s->category] |= 1u << s->bit;
        }
        if (code == kRec) io_transfer_form_ = 3;
        p = p == 1 && (io_form_ == kRead || io_form_ == kWrite || io_form_ == kOpen) ? 2 : 3;
        if (lexer.op == opc::kRightParen) break;
        if (lexer.op != opc::kComma) {
            expression_message(1116, lexer.operator_start, nullptr);
            return 1;
        }
    }
    return finish_specifier_list();
}

// The combinations of the specifiers given, at the closing parenthesis.
int Fe1Unit::finish_specifier_list() {
    auto seen = [this](std::uint8_t code) {
        const Specifier* s = specifier_of(code);
        return (io_seen_[s->category] & (1u << s->bit)) != 0;
    };
    auto conflict = [this]() {
        expression_message(1553, io_keyword_, nullptr);
        return 1;
    };
    if (io_form_ == kRead || io_form_ == kWrite) {
        std::vector<std::uint8_t> rejected;
        switch (io_transfer_form_) {
        case 1: rejected = {kAdvance, kSize, kNum}; break;
        case 3: rejected = {kNml, kEnd, kAdvance, kSize, kEor}; break;
        case 4: rejected = {kNml, kEnd, kAdvance, kSize, kEor, kNum}; break;
        case 5: rejected = {kFmt, kRec, kAdvance, kSize, kNum}; break;
        default: break;
        }
        for (std::uint8_t code : rejected)
            if (seen(code)) return conflict();
        if (seen(kAdvance) && !seen(kFmt)) return conflict();
        if ((seen(kSize) || seen(kEor)) && !(seen(kFmt) && seen(kAdvance))) return conflict();
        if (seen(kNum) && seen(kFmt)) return conflict();
    }
    if (io_form_ == kOpen && seen(kRecl) && !seen(kAccess) &&
        (options_.language_level == '6' || options_.language_level == '7')) {
        report_at_statement(1449);
        io_code_ = kAccess;
        Dex* direct = make_expression_node(nullptr);
        direct->op = opc::kEnd;
        if (constants_available()) {
            std::string value(4, '\0');
            value[0] = 6;
            value += "DIRECT";
            direct->operand = front::make_constant(front::kCharacter, 0, value.data());
        }
        append_control_specifier(direct);
    }
    if (io_form_ == kInquire) {
        if (seen(kIolength)) {
            if (io_control_->count > 1) return conflict();
        } else if (!seen(kUnit) && !seen(kFile)) {
            expression_message(1552, io_keyword_, "UNIT");
            return 1;
        } else if (seen(kUnit) && seen(kFile) && options_.f95_standard_level == 4) {
            expression_message(3119, io_keyword_, nullptr);
        }
    } else {
        if ((seen(kFmt) || seen(kNml)) && seen(kIolength)) return conflict();
        if (!seen(kUnit)) {
            expression_message(1552, io_keyword_, "UNIT");
            return 1;
        }
        if (io_form_ == kFind && !seen(kRec)) {
            expression_message(1552, io_keyword_, "REC");
            return 1;
        }
    }
    return 0;
}

int Fe1Unit::parse_unit_specifier(bool positional) {
    const int saved = lexer.position();
    lexer.suppress = true;
    lexer.sw.quote_as_delimiter = true;
    lexer.next_token();
    bool star = false;
    if (lexer.token_class == tok::kNone && lexer.op == opc::kStar &&
        (io_form_ == kRead || io_form_ == kWrite || (io_form_ == kOpen && options_.extension_language))) {
        lexer.next_token();
        star = lexer.token_class == tok::kNone && (lexer.op == opc::kComma || lexer.op == opc::kRightParen);
    }
    lexer.sw.quote_as_delimiter = false;
    lexer.suppress = false;
    if (star) {
        ControlSpecifier* s = append_control_specifier(nullptr);
        s->asterisk = 1;
        io_facts_ |= kFactsDefaultUnit;
        return 0;
    }
    lexer.set_position(saved);
    Dex* last = nullptr;
    const bool record_form = old_record_form() && io_control_parsed_;
    if (record_form) lexer.sw.quote_as_delimiter = true;
    Dex* unit = parse_expression(&last);
    lexer.sw.quote_as_delimiter = false;
    if (!unit) {
        if (!expression_failed_) expression_message(1104, lexer.token_start, nullptr);
        return 1;
    }
    if (level_without_operand_) {
        expression_message(1104, lexer.token_start, nullptr);
        return 1;
    }
    if (record_form && lexer.op == opc::kQuote) {
        // u'r: the record number follows the unit as REC.
        if (unit != last) {
            report_specifier(1549, kUnit, lexer.operator_start);
            return 1;
        }
        const bool first = positional && io_control_->count == 0 &&
                           (io_form_ == kRead || io_form_ == kWrite || io_form_ == kFind);
        if (!first) {
            expression_message(1116, lexer.operator_start, nullptr);
            return 1;
        }
        report_at_statement(1040);
        last->op = opc::kEnd;
        append_control_specifier(unit);
        io_facts_ |= kFactsUnit;
        io_code_ = kRec;
        if (parse_value_specifier() != 0) return 1;
        const Specifier* rec = specifier_of(kRec);
        io_seen_[rec->category] |= 1u << rec->bit;
        io_code_ = kUnit;
        io_transfer_form_ = 4;
        return 0;
    }
    if (!is_delimiter(lexer.op) || (lexer.op == opc::kEnd && io_control_parsed_)) {
        expression_message(1116, lexer.operator_start, nullptr);
        return 1;
    }
    last->op = opc::kEnd;
    append_control_specifier(unit);
    io_facts_ |= kFactsUnit;
    return 0;
}

int Fe1Unit::parse_label_specifier() {
    const std::uint8_t code = io_code_;
    lexer.sw.no_kind_suffix = true;
    lexer.next_token();
    lexer.sw.no_kind_suffix = false;
    if (lexer.token_class != tok::kInteger || (lexer.op != opc::kComma && lexer.op != opc::kRightParen)) {
        report_specifier(1549, code, lexer.token_start);
        return 1;
    }
    LabelItem* label = nullptr;
    if (read_label_reference(&label, true, 1) != 0 || !label) return 1;
    const bool first = !(io_seen_[0] & ((1u << 27) | (1u << 26))) && !(io_seen_[2] & (1u << 26));
    append_control_specifier(label->label_record);
    if (first) add_label_item(nullptr, 1);
    return 0;
}

int Fe1Unit::parse_variable_specifier() {
    Dex* end = nullptr;
    Dex* variable = read_designator(&end);
    if (!variable) return 1;
    if (end->op != opc::kComma && end->op != opc::kRightParen) {
        expression_message(1116, lexer.operator_start, nullptr);
        return 1;
    }
    append_control_specifier(variable);
    return 0;
}

int Fe1Unit::parse_value_specifier() {
    const std::uint8_t code = io_code_;
    const int saved = lexer.position();
    lexer.suppress = true;
    lexer.next_token();
    lexer.suppress = false;
    const int at = lexer.token_start;
    if ((lexer.token_class == tok::kCharacter || lexer.token_class == tok::kHollerith) &&
        (lexer.op == opc::kComma || lexer.op == opc::kRightParen)) {
        std::string text(lexer.token, lexer.length);
        if (!value_accepted(code, io_form_, text, options_.extension_language != 0)) {
            report_specifier(1549, code, at);
            return 1;
        }
    }
    lexer.set_position(saved);
    Dex* last = nullptr;
    Dex* value = parse_expression(&last);
    if (!value) {
        if (!expression_failed_) report_specifier(1549, code, at);
        return 1;
    }
    if (level_without_operand_) {
        report_specifier(1549, code, at);
        return 1;
    }
    if (lexer.op != opc::kComma && lexer.op != opc::kRightParen) {
        expression_message(1116, lexer.operator_start, nullptr);
        return 1;
    }
    last->op = opc::kEnd;
    append_control_specifier(value);
    if (code == kRec) io_facts_ = static_cast<std::uint16_t>(io_facts_ + kFactsRecord);
    return 0;
}

// ENCODE and DECODE: (count, format, buffer).
int Fe1Unit::parse_encode_decode_control() {
    io_code_ = 1;
    const int saved = lexer.position();
    lexer.suppress = true;
    lexer.next_token();
    lexer.suppress = false;
    const std::uint8_t cls = lexer.token_class;
    const int at = lexer.token_start;
    lexer.set_position(saved);
    if (cls == tok::kName) {
        if (parse_variable_specifier() != 0) return 1;
    } else if (cls == tok::kInteger || (cls >= tok::kIntegerKind && cls <= tok::kIntegerKind + 3)) {
        Dex* last = nullptr;
        Dex* count = parse_expression(&last);
        if (!count) {
            if (!expression_failed_) expression_message(1559, at, nullptr);
            return 1;
        }
        last->op = opc::kEnd;
        append_control_specifier(count);
    } else {
        expression_message(1559, at, nullptr);
        return 1;
    }
    if (lexer.op != opc::kComma) {
        expression_message(1116, lexer.operator_start, nullptr);
        return 1;
    }
    io_seen_[0] = 1u << 8;
    io_code_ = kFmt;
    if (parse_format_specifier(1) != 0) return 1;
    if (lexer.op != opc::kComma) {
        expression_message(1116, lexer.operator_start, nullptr);
        return 1;
    }
    io_seen_[0] |= 1u << 29;
    io_code_ = 2;
    Dex* end = nullptr;
    Dex* buffer = read_designator(&end);
    if (!buffer) return 1;
    const auto* v = buffer->form == 0 && record_kind(buffer->operand) == il::kind::kVar
                        ? static_cast<const il::Var*>(buffer->operand)
                        : nullptr;
    if (!v || buffer != end || (v->flags2 & kVar2NamedConstant)) {
        expression_message(1560, at, nullptr);
        return 1;
    }
    append_control_specifier(buffer);
    io_seen_[0] |= 1u << 7;
    io_facts_ |= kFactsFormat;
    if (end->op != opc::kRightParen) {
        expression_message(1118, lexer.operator_start, nullptr);
        return 1;
    }
    return 0;
}

// A constant format's text, checked into its new numbered position; an
// output statement's narrow F and E fields give 1561-1563.
int Fe1Unit::check_constant_format(const std::string& text, bool output, int offset) {
    LabelItem* position = nullptr;
    add_label_item(&position, 2);
    FormatRecord* f = position->format;
    f->statement = current_->node;
    check_format_text(*f, text.data(), text.size(), offset);
    if (output) {
        std::uint8_t flags = 0;
        for (const front::FormatStream* p = f->result; p; p = p->next) flags |= p->flags;
        if (flags & front::fmd_flag::kNarrowF) report_at_statement(1561);
        if (flags & front::fmd_flag::kNarrowE) report_at_statement(1562);
        if (flags & front::fmd_flag::kNarrowEe) report_at_statement(1563);
    }
    ControlSpecifier* s = append_control_specifier(f);
    s->format_form = kFormatFormLabel;
    io_facts_ |= kFactsFormat;
    return 0;
}

void Fe1Unit::check_format_text(FormatRecord& f, const char* text, std::size_t length, int offset) {
    // The checker's stream needs the compile unit's work areas.
    if (!constants_available()) return;
    // The expression items point into the text: it lives as long as the unit.
    auto* copy = static_cast<char*>(permanent_.raw(length + 1));
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    front::FormatExpressionItem* items = nullptr;
    f.result = front::check_format(copy, copy + length, nullptr, &current_->node->position, &items);
    parse_variable_format_expressions(f, items, copy, offset);
}

void Fe1Unit::parse_variable_format_expressions(FormatRecord& f, front::FormatExpressionItem* items,
                                                const char* text, int offset) {
    f.flags |= kFormatChecked;
    f.items = items;
    f.statement = current_->node;
    f.last = 0;
    if (!items) return;
    const Lexer saved = lexer;
    const bool failed = expression_failed_, without_operand = level_without_operand_;
    for (front::FormatExpressionItem* x = items; x; x = x->next)
        for (int k = 0; k < 3; ++k) {
            if (!x->is_expression[k]) continue;
            // The expression text at its statement offset, so that places
            // found while parsing it fall in the statement.
            const int at = offset + static_cast<int>(x->begin[k] + 1 - text);
            std::string source(static_cast<std::size_t>(at > 0 ? at : 0), ' ');
            source.append(x->begin[k] + 1, x->end[k]);
            lexer.start(source.data(), static_cast<int>(source.size()), lexer_options_, this);
            lexer.set_position(at > 0 ? at : 0);
            Dex* last = nullptr;
            Dex* e = parse_expression(&last);
            if (!e || level_without_operand_ || lexer.op != opc::kEnd || (e == last && !e->operand)) {
                sink_.fe1_message({1572, nullptr, nullptr, 0, 0, ""});
                x->is_expression[k] = 0;
                continue;
            }
            last->op = opc::kEnd;
            x->expression[k] = e;
        }
    lexer = saved;
    expression_failed_ = failed;
    level_without_operand_ = without_operand;
    // A numbered position joins its unit's list for FE2's check (once).
    UnitInfo* info = scopes.scope ? scopes.scope->info : nullptr;
    if (!info || f.kind != il::kind::kFnd || (f.flags & kFormatVariable)) return;
    f.flags |= kFormatVariable;
    info->format_flags |= kUnitVariableFormats;
    f.next_variable = nullptr;
    if (info->variable_formats_tail) info->variable_formats_tail->next_variable = &f;
    else info->variable_formats = &f;
    info->variable_formats_tail = &f;
}

int Fe1Unit::parse_format_specifier(int form) {
    const bool output = io_form_ == kWrite || io_form_ == kPrint || io_form_ == kType || io_form_ == kEncode;
    if (form == 2) {
        lexer.next_token();
        ScopeEntry* e = nullptr;
        if (lexer.token_class != tok::kName) {
            report_specifier(1549, kNml, lexer.token_start);
            return 1;
        }
        if (lookup_symbol(scopes, &e, kLookupHostReference, scopes.scope, symclass::kNamelistGroup, 0, {},
                          kLookupNormal).status != 0 || !e)
            return 1;
        // Namelist records come with the NAMELIST statement.
        if (!e->object || record_kind(e->object) != il::kind::kNln) {
            report_specifier(1549, kNml, lexer.token_start);
            return 1;
        }
        io_code_ = kNml;
        ControlSpecifier* s = append_control_specifier(e->object);
        s->format_form = kFormatFormNamelist;
        omp_note_namelist(static_cast<const NamelistGroup*>(e->object));
        io_facts_ |= kFactsNamelist;
        if (!is_delimiter(lexer.op)) {
            expression_message(1104, lexer.operator_start, nullptr);
            return 1;
        }
        return 0;
    }
    const int saved = lexer.position();
    lexer.suppress = true;
    lexer.sw.no_kind_suffix = true;
    lexer.next_token();
    lexer.sw.no_kind_suffix = false;
    lexer.suppress = false;
    const std::uint8_t cls = lexer.token_class;
    const std::uint8_t op = lexer.op;
    if (cls == tok::kInteger && is_delimiter(op)) {
        // The lexer has taken the label as the current token.
        LabelItem* label = nullptr;
        if (read_label_reference(&label, true, 2) != 0 || !label) return 1;
        if (label->format && output && io_form_ != kType) label->format->flags |= kFormatOutput;
        if (label->format && output && io_form_ == kType) label->format->flags |= kFormatOutput;
        ControlSpecifier* s = append_control_specifier(label->format);
        s->format_form = kFormatFormLabel;
        io_facts_ |= kFactsFormat;
        return 0;
    }
    if (cls == tok::kNone && op == opc::kStar) {
        lexer.next_token();
        if (lexer.token_class != tok::kNone || !is_delimiter(lexer.op)) {
            expression_message(1104, lexer.token_start, nullptr);
            return 1;
        }
        ControlSpecifier* s = append_control_specifier(nullptr);
        s->format_form = kFormatFormList;
        io_facts_ |= kFactsList;
        return 0;
    }
    if (cls == tok::kName && is_delimiter(op)) {
        ScopeEntry* e = nullptr;
        if (lookup_symbol(scopes, &e, kLookupHostReference, scopes.scope, symclass::kDataEntity, 0, {},
                          kLookupNormal).status != 0 || !e)
            return 1;
        if (e->object && record_kind(e->object) == il::kind::kNln) {
            if (form == 1 && options_.language_level == '9') report_at_statement(1040);
            if (io_form_ == kPrint && options_.f95_standard_level == 4) symbol_message(3129, e->name, true);
            io_code_ = kNml;
            ControlSpecifier* s = append_control_specifier(e->object);
            s->format_form = kFormatFormNamelist;
            omp_note_namelist(static_cast<const NamelistGroup*>(e->object));
            io_facts_ |= kFactsNamelist;
            return 0;
        }
        make_variable_of(*e);
        if (record_kind(e->object) == il::kind::kVar) {
            // A named character constant of known value is a constant format.
            auto* v = static_cast<il::Var*>(e->object);
            if ((v->flags2 & kVar2NamedConstant) && constants_available()) {
                v->flags3 |= kVar3Referenced;
                if (const il::Cnt* c = character_constant(front::named_constant_value(v)))
                    return check_constant_format(std::string(c->char_text(), c->char_length()), output,
                                                 lexer.token_start);
            }
        }
        Dex* node = make_expression_node(nullptr);
        node->op = opc::kEnd;
        node->operand = e->object;
        place_operand(*node);
        if (record_kind(e->object) == il::kind::kVar) static_cast<il::Var*>(e->object)->flags3 |= kVar3Referenced;
        ControlSpecifier* s = append_control_specifier(node);
        s->format_form = kFormatFormVariable;
        io_facts_ |= kFactsFormat;
        return 0;
    }
    if ((cls == tok::kCharacter || cls == tok::kHollerith) && is_delimiter(op)) {
        // Read again with messages: the look-ahead kept the literal's quiet.
        lexer.set_position(saved);
        lexer.next_token();
        // A format taken from past the statement is not what was written.
        if (lexer.token_class == tok::kHollerith && lexer.hollerith_padded)
            expression_message(1004, lexer.token_start, nullptr);
        return check_constant_format(lexer.literal_text(), output, lexer.token_start + 1);
    }
    lexer.set_position(saved);
    Dex* last = nullptr;
    Dex* expression = parse_expression(&last);
    if (!expression && !expression_failed_) expression_message(1104, lexer.token_start, nullptr);
    if (!expression) return 1;
    if (level_without_operand_ || !is_delimiter(lexer.op)) {
        expression_message(1104, lexer.operator_start, nullptr);
        return 1;
    }
    last->op = opc::kEnd;
    // A constant expression of character type is a constant format.
    if (constants_available()) {
        void* value = nullptr;
        Dex* after = nullptr;
        if (front::evaluate_constant_expression(expression, &after, &value, nullptr) == 0 &&
            character_constant(value) &&
            front::evaluate_constant_expression(expression, &after, &value, &current_->node->position) == 0)
            if (const il::Cnt* c = character_constant(value))
                return check_constant_format(std::string(c->char_text(), c->char_length()), output, saved);
    }
    ControlSpecifier* s = append_control_specifier(expression);
    s->format_form = kFormatFormVariable;
    io_facts_ |= kFactsFormat;
    return 0;
}

int Fe1Unit::classify_transfer() {
    const int facts = io_facts_;
    int kind = 0;
    auto any = [facts](std::initializer_list<int> values) {
        for (int v : values)
            if (v == facts) return true;
        return false;
    };
    if (io_form_ == kRead) {
        kind = any({512, 1024}) ? 152 : facts == 1028 ? 160 : any({32, 544, 1056}) ? 162
             : any({64, 576, 1088}) ? 166 : any({128, 640, 1152}) ? 150 : facts == 1156 ? 158 : 0;
    } else if (io_form_ == kWrite) {
        kind = any({512, 1024}) ? 153 : facts == 1028 ? 161 : any({544, 1056}) ? 163
             : any({576, 1088}) ? 167 : any({640, 1152}) ? 151 : facts == 1156 ? 159 : 0;
    } else {
        kind = facts == 32 ? 173 : facts == 64 ? 174 : facts == 128 ? 172 : 0;
    }
    if (options_.managed_target && kind != 0 && kind != 166 && kind != 167 && kind != 174)
        expression_message(9999, -1, "Format specifier except *");
    if (kind == 0) {
        expression_message(1554, io_keyword_, nullptr);
        return 1;
    }
    io_transfer_kind = static_cast<std::uint8_t>(kind);
    io_item_->code = io_transfer_kind;
    return 0;
}

// At a "(" of an I/O list item: 1 a grouping parenthesis, 2 an implied DO,
// 3 an ordinary expression, 4 malformed. The lexer is left as it was.
int Fe1Unit::scan_io_list_parenthesis(bool entered) {
    const int saved = lexer.position();
    const int start = lexer.token_start, op_start = lexer.operator_start;
    const std::uint8_t cls = lexer.token_class, op = lexer.op;
    const bool quiet = lexer.suppress;
    lexer.suppress = true;
    int result = 3;
    int depth = 1;
    bool comma = false;
    for (;;) {
        lexer.next_token();
        const std::uint8_t c = lexer.op;
        if (c == opc::kEnd) {
            result = 4;
            break;
        }
        if (c == opc::kLeftParen || c == opc::kArrayOpen) ++depth;
        else if (c == opc::kRightParen || c == opc::kArrayClose) {
            if (--depth == 0) break;
        } else if (c == opc::kComma && depth == 1) {
            comma = true;
        } else if (c == opc::kAssign && depth == 1 && comma) {
            result = entered ? 1 : 2;
            break;
        }
    }
    if (result == 3 && comma) result = 1;
    if (result == 3) {
        // "(e)": an expression unless a delimiter follows it.
        lexer.next_token();
        const bool follows_delimiter = lexer.token_class == tok::kNone && is_delimiter(lexer.op);
        if (follows_delimiter && (io_form_ == kRead || io_form_ == kDecode)) result = 1;
    }
    lexer.suppress = quiet;
    restore_token(saved, start, op_start, cls, op);
    return result;
}

int Fe1Unit::parse_io_list() {
    const std::uint8_t c = current_->node->code;
    const std::uint8_t k = io_transfer_kind;
    const bool no_list = c == code::kFind || c == code::kOpen || c == code::kClose || c == code::kBackspace ||
                         c == code::kEndfile || c == code::kRewind ||
                         (c == code::kInquire && !(io_seen_[2] & (1u << 25))) || k == 162 || k == 163 || k == 173;
    int saved = lexer.position();
    if (io_control_parsed_) {
        lexer.next_token();
        if (lexer.token_class == tok::kNone && lexer.op == opc::kEnd) return 0;
        if (no_list) {
            expression_message(1121, lexer.token_start, nullptr);
            return 0;
        }
        lexer.set_position(saved);
    } else {
        if (lexer.op == opc::kEnd) return 0;
        if (lexer.op != opc::kComma) {
            expression_message(1121, lexer.operator_start >= 0 ? lexer.operator_start : lexer.token_start, nullptr);
            return 0;
        }
        if (no_list) {
            expression_message(1121, lexer.operator_start, nullptr);
            return 0;
        }
    }
    const bool designators = c == code::kRead || c == code::kDecode;
    struct Open {
        Dex* marker;     // null for a grouping parenthesis
        Dex* before;     // the last node before the implied DO's items
    };
    std::vector<Open> open;
    Dex* head = nullptr;
    Dex* tail = nullptr;
    auto append = [&](Dex* first, Dex* last) {
        if (tail) tail->next = first;
        else head = first;
        tail = last;
    };
    int depth = 0;
    bool grouped = false;
    auto finish = [&](int result) {
        if (grouped) report_at_statement(1040);
        return result;
    };
    for (;;) {
        // One item, from the token after the previous delimiter.
        saved = lexer.position();
        const int start = lexer.token_start, op_start = lexer.operator_start;
        const std::uint8_t cls = lexer.token_class, op = lexer.op;
        lexer.suppress = true;
        lexer.next_token();
        lexer.suppress = false;
        const bool paren = lexer.token_class == tok::kNone && lexer.op == opc::kLeftParen;
        if (paren) {
            const int r = scan_io_list_parenthesis(false);
            if (r == 2) {
                Dex* marker = make_expression_node(nullptr);
                marker->op = kIoImpliedDoOpen;
                marker->operand = items_.make<ImpliedDoControl>(kImpliedDoControlKind);
                place_operand(*marker);
                Dex* before = tail;
                append(marker, marker);
                open.push_back({marker, before});
                if (++depth > kIoImpliedDoLimit) {
                    expression_message(1539, lexer.token_start, nullptr);
                    return finish(1);
                }
                if (depth > deepest_implied_do) deepest_implied_do = depth;
                continue;
            }
            if (r == 1) {
                grouped = true;
                open.push_back({nullptr, nullptr});
                continue;
            }
            if (r == 4) {
                expression_message(1034, lexer.token_start, nullptr);
                return finish(1);
            }
        }
        restore_token(saved, start, op_start, cls, op);
        if (name_with_assignment_follows()) {
            if (open.empty() || !open.back().marker) {
                lexer.next_token();
                expression_message(1140, lexer.token_start, nullptr);
                return finish(1);
            }
            // The implied DO's control: v = start, end [, step] ).
            Open o = open.back();
            open.pop_back();
            auto* control = static_cast<ImpliedDoControl*>(o.marker->operand);
            if (tail == o.marker) {
                lexer.next_token();
                expression_message(1140, lexer.token_start, nullptr);
                return finish(1);
            }
            tail->op = kIoImpliedDoClose;
            lexer.next_token();
            const TokenPlace at = token_position(*current_, lexer.token_start);
            control->line = at.line;
            control->column = static_cast<std::int16_t>(at.column);
            ScopeEntry* e = operand_entry(true);
            if (!e) return finish(1);
            if (record_kind(e->object) != il::kind::kVar) {
                expression_message(1640, lexer.token_start, nullptr);
                return finish(1);
            }
            control->do_variable = e;
            static_cast<il::Var*>(e->object)->flags3 |= kVar3Referenced;
            auto bound = [&](Dex** out, bool comma_only) {
                Dex* last = nullptr;
                *out = parse_expression(&last);
                if (!*out || level_without_operand_ ||
                    (lexer.op != opc::kComma && (comma_only || lexer.op != opc::kRightParen))) {
                    if (*out || !expression_failed_) expression_message(1140, lexer.operator_start, nullptr);
                    return false;
                }
                last->op = opc::kEnd;
                return true;
            };
            if (!bound(&control->start, true)) return finish(1);
            if (!bound(&control->end, false)) return finish(1);
            if (lexer.op == opc::kComma) {
                control->flags |= 1;
                if (!bound(&control->step, false)) return finish(1);
                if (lexer.op != opc::kRightParen) {
                    expression_message(1140, lexer.operator_start, nullptr);
                    return finish(1);
                }
            } else {
                Dex* one = make_expression_node(nullptr);
                one->op = opc::kEnd;
                if (constants_available()) {
                    const std::uint32_t v = 1;
                    one->operand = front::make_constant(front::kInteger4, 0, &v);
                }
                control->step = one;
            }
            lexer.next_token();
            Dex* closing = make_expression_node(nullptr);
            closing->op = lexer.op;
            append(closing, closing);
            --depth;
            if (lexer.token_class != tok::kNone) {
                expression_message(1116, lexer.token_start, nullptr);
                return finish(1);
            }
        } else {
            Dex* last = nullptr;
            Dex* item = nullptr;
            if (designators) {
                item = read_designator(&last);
                // A function reference is no variable to read into.
                if (item && item->form == 2) {
                    const StatementNode* n = current_->node;
                    sink_.fe1_message({1104, n, n->position.file,
                                       item->operand_line ? item->operand_line->line : n->position.head.line,
                                       item->operand_column, ""});
                    return finish(1);
                }
                if (item) last = item;
                while (last && last->next) last = last->next;
            } else {
                item = parse_expression(&last);
                if (item && level_without_operand_) {
                    expression_message(1104, lexer.token_start, nullptr);
                    return finish(1);
                }
            }
            if (!item) {
                if (!expression_failed_) expression_message(1104, lexer.token_start, nullptr);
                return finish(1);
            }
            append(item, last);
        }
        // What follows the item: ',' the next one; ')' closes groups; the end.
        while (lexer.op == opc::kRightParen) {
            if (open.empty()) {
                expression_message(1104, lexer.operator_start, nullptr);
                return finish(1);
            }
            if (open.back().marker) {
                expression_message(1140, lexer.operator_start, nullptr);
                return finish(1);
            }
            open.pop_back();
            lexer.next_token();
            if (lexer.token_class != tok::kNone || !is_delimiter(lexer.op)) {
                expression_message(1116, lexer.token_start, nullptr);
                return finish(1);
            }
            tail->op = lexer.op;
        }
        if (lexer.op == opc::kEnd) {
            if (!open.empty()) {
                expression_message(open.back().marker ? 1140 : 1034, lexer.operator_start, nullptr);
                return finish(1);
            }
            break;
        }
        if (lexer.op != opc::kComma) {
            expression_message(1116, lexer.operator_start, nullptr);
            return finish(1);
        }
    }
    static_cast<IoItem*>(io_item_)->list = head;
    return finish(0);
}

}  // namespace rzq::scan
