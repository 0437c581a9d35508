#include "lower/format_encode.h"

#include "lower/io_items.h"
#include "rzv/format_code.h"

namespace rzq::lower {

namespace {

constexpr std::uint8_t kVariableCode = 127;

// The text form of a code: its pattern and its operands (1 a byte, 2 a
// two-byte operand, high byte first).
struct Spelling {
    std::uint8_t code;
    const char* pattern;
    std::uint8_t operands[3];
};

constexpr Spelling kSpellings[] = {
    {1, "(", {}},          {2, "!(", {1}},          {3, ")", {}},           {4, ")", {}},
    {5, "!", {1}},         {6, "I!", {1}},          {7, "I!.!", {1, 1}},    {8, "F!.!", {1, 1}},
    {9, "E!.!", {1, 1}},   {10, "E!.!E!", {1, 1, 1}}, {11, "EN!.!", {1, 1}}, {12, "EN!.!E!", {1, 1, 1}},
    {13, "D!.!", {1, 1}},  {14, "Q!.!", {1, 1}},    {15, "L!", {1}},        {17, "G!", {1, 1}},
    {18, "G!.!", {1, 1}},  {19, "G!.!E!", {1, 1, 1}}, {20, "Z!", {1}},      {68, "Z!", {1}},
    {21, "B!", {1}},       {66, "B!", {1}},         {23, "A!", {1}},        {24, "R!", {1}},
    {34, "T!", {1}},       {35, "T!", {2}},         {36, "T!", {2}},        {37, "NT!", {1}},
    {38, "TL!", {2}},      {39, "TR!", {2}},        {40, "!X", {2}},        {41, "!X", {2}},
    {42, "/", {}},         {43, ":", {}},           {44, "S", {}},          {45, "SP", {}},
    {46, "SS", {}},        {47, "!P", {2}},         {48, "!Q", {2}},        {49, "BN", {}},
    {50, "BZ", {}},        {51, "\\", {}},          {90, "\\", {}},         {52, "*", {}},
    {53, "C", {}},         {54, "W", {}},           {55, "$", {}},          {56, "B!.!", {1, 1}},
    {70, "B!.!", {1, 1}},  {57, "O!.!", {1, 1}},    {72, "O!.!", {1, 1}},   {58, "Z!.!", {1, 1}},
    {69, "Z!.!", {1, 1}},  {59, "A!", {2}},         {60, "!(", {2}},        {61, "!", {2}},
    {62, "E!.!D!", {1, 1, 1}}, {63, "E!.!Q!", {1, 1, 1}}, {64, "G!.!D!", {1, 1, 1}}, {65, "G!.!Q!", {1, 1, 1}},
    {67, "O!", {1}},       {71, "O!", {1}},         {73, "ES!.!", {1, 1}},  {74, "ES!.!E!", {1, 1, 1}},
    {75, "B", {}},         {76, "O", {}},           {77, "Z", {}},          {78, "I", {}},
    {79, "L", {}},         {80, "F", {}},           {81, "F!", {1}},        {82, "E", {}},
    {83, "E!", {1}},       {84, "D", {}},           {85, "D!", {1}},        {86, "G", {}},
    {87, "R", {}},         {88, "!R", {1}},         {89, "Q", {}},
};

const Spelling* spelling(std::uint8_t code) {
    for (const Spelling& s : kSpellings)
        if (s.code == code) return &s;
    return nullptr;
}

// Layouts of a variable-expression record by its code.
enum class Layout { none, repeat, width, width_digits, width_digits_exponent };

struct RecordForm {
    Layout layout;
    const char* letters;
    const char* exponent;
};

RecordForm record_form(std::uint8_t code) {
    switch (code) {
    case 2: case 60: return {Layout::repeat, "(", nullptr};
    case 5: case 61: return {Layout::repeat, "", nullptr};
    case 40: case 41: return {Layout::repeat, "X", nullptr};
    case 47: return {Layout::repeat, "P", nullptr};
    case 48: return {Layout::repeat, "Q", nullptr};
    case 88: return {Layout::repeat, "R", nullptr};
    case 6: return {Layout::width, "I", nullptr};
    case 15: return {Layout::width, "L", nullptr};
    case 16: case 17: return {Layout::width, "G", nullptr};
    case 20: case 68: return {Layout::width, "Z", nullptr};
    case 21: case 66: return {Layout::width, "B", nullptr};
    case 23: case 59: return {Layout::width, "A", nullptr};
    case 24: return {Layout::width, "R", nullptr};
    case 34: case 35: case 36: return {Layout::width, "T", nullptr};
    case 37: return {Layout::width, "NT", nullptr};
    case 38: return {Layout::width, "TL", nullptr};
    case 39: return {Layout::width, "TR", nullptr};
    case 67: case 71: return {Layout::width, "O", nullptr};
    case 81: return {Layout::width, "F", nullptr};
    case 83: return {Layout::width, "E", nullptr};
    case 85: return {Layout::width, "D", nullptr};
    case 7: return {Layout::width_digits, "I", nullptr};
    case 8: return {Layout::width_digits, "F", nullptr};
    case 9: return {Layout::width_digits, "E", nullptr};
    case 11: return {Layout::width_digits, "EN", nullptr};
    case 13: return {Layout::width_digits, "D", nullptr};
    case 14: return {Layout::width_digits, "Q", nullptr};
    case 18: return {Layout::width_digits, "G", nullptr};
    case 56: case 70: return {Layout::width_digits, "B", nullptr};
    case 57: case 72: return {Layout::width_digits, "O", nullptr};
    case 58: case 69: return {Layout::width_digits, "Z", nullptr};
    case 73: return {Layout::width_digits, "ES", nullptr};
    case 10: return {Layout::width_digits_exponent, "E", "E"};
    case 12: return {Layout::width_digits_exponent, "EN", "E"};
    case 19: return {Layout::width_digits_exponent, "G", "E"};
    case 62: return {Layout::width_digits_exponent, "E", "D"};
    case 63: return {Layout::width_digits_exponent, "E", "Q"};
    case 64: return {Layout::width_digits_exponent, "G", "D"};
    case 65: return {Layout::width_digits_exponent, "G", "Q"};
    case 74: return {Layout::width_digits_exponent, "ES", "E"};
    default: return {Layout::none, nullptr, nullptr};
    }
}

bool separator_follows(std::uint8_t previous) {
    return !(previous == 1 || previous == 2 || previous == 5 || previous == 60 || previous == 61);
}

struct Encoder {
    EncodedFormat out;
    std::string text;

    void end_piece() {
        if (text.empty()) return;
        FormatPiece p;
        p.text = std::move(text);
        out.pieces.push_back(std::move(p));
        text.clear();
    }
    void number(const front::FormatExpressionItem& r, int field) {
        if (!r.is_expression[field]) {
            text += format_decimal(r.constant[field]);
            return;
        }
        end_piece();
        FormatPiece p;
        p.variable = true;
        p.item = &r;
        p.field = field;
        out.pieces.push_back(std::move(p));
    }
    // A variable-expression record; false when it has no text form.
    bool record(const front::FormatExpressionItem& r) {
        RecordForm f = record_form(r.code);
        // G with digits takes the width-and-digits layout.
        if (r.code == 16 && (r.is_expression[1] || r.constant[1] != 0)) f = {Layout::width_digits, "G", nullptr};
        switch (f.layout) {
        case Layout::none:
            return false;
        case Layout::repeat:
            number(r, 0);
            text += f.letters;
            return true;
        case Layout::width:
            if (!r.is_expression[0]) return false;
            text += f.letters;
            number(r, 0);
            return true;
        case Layout::width_digits:
        case Layout::width_digits_exponent:
            text += f.letters;
            number(r, 0);
            text += '.';
            number(r, 1);
            if (f.layout == Layout::width_digits_exponent) {
                text += f.exponent;
                number(r, 2);
            }
            return true;
        }
        return false;
    }
};

}  // namespace

int format_text_operand_bytes(std::uint8_t code) {
    if (code == 16) return 2;
    if (code == 22) return 1;
    const Spelling* s = spelling(code);
    if (!s) return -1;
    int n = 0;
    for (std::uint8_t w : s->operands) n += w;
    return n;
}

std::string format_decimal(std::int64_t n) { return std::to_string(n); }

void append_format_pattern(std::string& text, const char* pattern, const std::vector<std::int64_t>& operands) {
    std::size_t next = 0;
    for (const char* p = pattern; *p; ++p) {
        if (*p != '!') {
            text += *p;
            continue;
        }
        text += format_decimal(next < operands.size() ? operands[next] : 0);
        ++next;
    }
}

namespace {

// The size of an item without a text form, within the stream.
std::size_t passed_over(const std::vector<std::uint8_t>& bytes, std::size_t i) {
    const rzv::fmt::FormatCodeInfo& info = rzv::fmt::code_info(bytes[i]);
    if (info.operands == rzv::fmt::operands_national) {
        std::size_t n = 1;
        while (i + n < bytes.size() && bytes[i + n] != 255) ++n;
        return n + 1;
    }
    if (info.operands == rzv::fmt::operands_string) return 1;
    return 1u + info.operands;
}

std::vector<std::uint8_t> stream_bytes(const front::FormatStream* stream) {
    std::vector<std::uint8_t> bytes;
    for (const front::FormatStream* s = stream; s; s = s->next) bytes.insert(bytes.end(), s->bytes(), s->bytes() + s->length);
    return bytes;
}

}  // namespace

bool format_has_variable_expressions(const front::FormatStream* stream) {
    const std::vector<std::uint8_t> bytes = stream_bytes(stream);
    for (std::size_t i = 0; i < bytes.size();) {
        const std::uint8_t code = bytes[i];
        if (code == kVariableCode) return true;
        if (code == 0) break;
        if (code == 31 || code == 32) {
            if (i + 2 >= bytes.size()) break;
            i += 3 + ((static_cast<std::size_t>(bytes[i + 1]) << 8) | bytes[i + 2]);
            continue;
        }
        std::size_t n = 1;
        if (code == 16 || code == 22) {
            n = code == 16 ? 3 : 2;
        } else if (const Spelling* s = spelling(code)) {
            for (std::uint8_t w : s->operands) n += w;
        } else if (rzv::fmt::is_compiled_code(code)) {
            n = passed_over(bytes, i);
        }
        i += n;
    }
    return false;
}

EncodedFormat encode_format(const front::FormatStream* stream, const front::FormatExpressionItem* expressions) {
    const std::vector<std::uint8_t> bytes = stream_bytes(stream);
    Encoder e;
    std::uint8_t previous = 1;
    const front::FormatExpressionItem* record = expressions;
    std::size_t i = 0;
    auto byte = [&](std::size_t at) -> std::int64_t { return at < bytes.size() ? bytes[at] : 0; };
    while (i < bytes.size()) {
        const std::uint8_t code = bytes[i];
        if (code == 0) break;
        if (code != 3 && code != 4 && separator_follows(previous) && i > 0) e.text += ',';
        if (code == kVariableCode) {
            if (!record || !e.record(*record)) {
                e.out.internal_error = kFormatRecordError;
                e.out.pieces.clear();
                return e.out;
            }
            previous = record->code;
            record = record->next;
            ++i;
            continue;
        }
        if (code == 31 || code == 32) {
            const std::size_t n = (static_cast<std::size_t>(byte(i + 1)) << 8) | static_cast<std::size_t>(byte(i + 2));
            const std::size_t at = i + 3;
            const std::size_t end = at + n <= bytes.size() ? at + n : bytes.size();
            if (code == 31) {
                e.text += format_decimal(static_cast<std::int64_t>(n));
                e.text += 'H';
                e.text.append(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(end));
            } else {
                // The checker keeps one apostrophe of each doubled pair.
                e.text += '\'';
                for (std::size_t k = at; k < end; ++k) {
                    e.text += static_cast<char>(bytes[k]);
                    if (bytes[k] == '\'') e.text += '\'';
                }
                e.text += '\'';
            }
            previous = code;
            i = end;
            continue;
        }
        std::size_t n = 1;
        if (code == 16) {
            // G with a second operand: "G!" when it is non-zero, else "G!.0".
            append_format_pattern(e.text, byte(i + 2) != 0 ? "G!" : "G!.!", {byte(i + 1), 0});
            n = 3;
        } else if (code == 22) {
            // A with an ignored operand byte.
            e.text += 'A';
            n = 2;
        } else if (const Spelling* s = spelling(code)) {
            std::vector<std::int64_t> operands;
            for (std::uint8_t w : s->operands) {
                if (w == 1) operands.push_back(byte(i + n));
                else if (w == 2) operands.push_back(static_cast<std::int16_t>((byte(i + n) << 8) | byte(i + n + 1)));
                n += w;
            }
            append_format_pattern(e.text, s->pattern, operands);
        } else if (rzv::fmt::is_compiled_code(code)) {
            // No text form: passed over.
            n = passed_over(bytes, i);
        }
        previous = code;
        i += n;
        if (code == 4) break;
    }
    e.end_piece();
    return e.out;
}

std::int64_t encoded_format_length(const EncodedFormat& f) {
    std::int64_t n = 0;
    for (const FormatPiece& p : f.pieces) n += p.variable ? kVariableTextLength : static_cast<std::int64_t>(p.text.size());
    return n;
}

std::uint8_t variable_format_value_type(std::uint8_t type_code) {
    return type_code >= 1 && type_code <= 4 ? type_code : 4;
}

VariableFormatWrite build_variable_format_write(const std::string& temporary, const std::string& length,
                                                const std::string& value, std::uint8_t value_type,
                                                std::int32_t line, bool addr64) {
    IoControlInput in;
    in.statement = 165;  // list-directed WRITE on an internal file
    in.line = line;
    in.addr64 = addr64;
    IoSpecifier fmt;
    fmt.code = io_spec::kFmt;
    in.specifiers = {fmt};
    in.format.form = 1;
    in.internal_unit = true;
    in.internal.file = IoOperand{temporary, 17, length};
    VariableFormatWrite w;
    w.control = build_io_control_list(in);
    const std::uint8_t type = variable_format_value_type(value_type);
    IoElement e;
    e.type = type;
    e.size = io_value_width(type);
    w.item = build_scalar_item(IoItemPlace{true, true, false}, e, value, io_ref::kRead, {}, addr64);
    return w;
}

VariableFormatPlan plan_variable_format(const EncodedFormat& f, const std::vector<std::string>& temporaries,
                                        const std::vector<std::string>& values,
                                        const std::vector<std::uint8_t>& value_types, std::int32_t line,
                                        bool addr64) {
    VariableFormatPlan plan;
    const std::string length = addr64 ? "int8(const:25)" : "const:25";
    std::size_t k = 0;
    for (const FormatPiece& p : f.pieces) {
        VariableFormatPart part;
        if (!p.variable) {
            part.text = p.text;
            plan.length += static_cast<std::int64_t>(p.text.size());
        } else if (k < temporaries.size() && k < values.size() && k < value_types.size()) {
            part.variable = true;
            part.temporary = temporaries[k];
            plan.writes.push_back(
                build_variable_format_write(temporaries[k], length, values[k], value_types[k], line, addr64));
            plan.length += kVariableTextLength;
            ++k;
        } else {
            return VariableFormatPlan{};
        }
        plan.parts.push_back(std::move(part));
    }
    return plan;
}

}  // namespace rzq::lower
