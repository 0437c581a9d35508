// FORMAT statements with variable format expressions: their checked
// FormatCode respelled as FORMAT text (EncodedFormat) in constant pieces
// and variable pieces, the CHARACTER(25) temporaries each statement gives
// the variable pieces, and the internal WRITE that puts a value's text
// into its temporary.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "front/const/format_check.h"
#include "lower/io_control_block.h"

namespace rzq::lower {

// One piece of an encoded FORMAT: a run of FORMAT text, or the value of a
// variable format expression (field 0 width or count, 1 digits, 2
// exponent) inserted as text.
struct FormatPiece {
    bool variable = false;
    std::string text;
    const front::FormatExpressionItem* item = nullptr;
    int field = 0;
};

struct EncodedFormat {
    std::vector<FormatPiece> pieces;
    int internal_error = 0;  // a detail code of message 101, 0 when encoded
};

// Internal error: a variable-expression record of a code without a text
// form, or a width-only record whose width is not variable.
inline constexpr int kFormatRecordError = 3085;

// The operand bytes of a code's text form, or -1 when it has none (codes
// 31 and 32 carry a string).
int format_text_operand_bytes(std::uint8_t code);

// The decimal text of a number.
std::string format_decimal(std::int64_t n);
// Appends a pattern with each "!" replaced, in order, by the decimal text
// of the next operand.
void append_format_pattern(std::string& text, const char* pattern, const std::vector<std::int64_t>& operands);

// Whether a FormatCode stream holds variable format expressions (code
// 127): its statements pass it as text.
bool format_has_variable_expressions(const front::FormatStream* stream);

// Respells the stream (its FMD pieces in order) with its expression
// records (in FORMAT order).
EncodedFormat encode_format(const front::FormatStream* stream, const front::FormatExpressionItem* expressions);

// The length of the text a statement passes: the constant pieces and one
// temporary of variable_text_length characters per variable piece.
inline constexpr std::int32_t kVariableTextLength = 25;
std::int64_t encoded_format_length(const EncodedFormat& f);

// The integer kind a variable format expression is evaluated in:
// INTEGER(1) to INTEGER(8) keep their kind, any other as INTEGER(8).
std::uint8_t variable_format_value_type(std::uint8_t type_code);

// The list-directed internal WRITE of a value into a variable piece's
// temporary: the control block (11 entries, flags B 0x82, the unit an
// internal file of length variable_text_length) and the value's item,
// marked as the end of the chain. lists[0] is the chain's control block,
// lists.back() the item.
struct VariableFormatWrite {
    IoControlBlock control;
    IoList item;
};
VariableFormatWrite build_variable_format_write(const std::string& temporary, const std::string& length,
                                                const std::string& value, std::uint8_t value_type,
                                                std::int32_t line, bool addr64);

// What a statement that passes an encoded FORMAT does before its call:
// each variable piece gets a CHARACTER(25) temporary (named by the
// caller's namer for piece k) and the internal WRITE of its value, whose
// kind variable_format_value_type gives; the text is the concatenation of
// the constant pieces and the temporaries.
struct VariableFormatPart {
    bool variable = false;
    std::string text;       // a constant piece
    std::string temporary;  // a variable piece's temporary
};
struct VariableFormatPlan {
    std::vector<VariableFormatPart> parts;
    std::vector<VariableFormatWrite> writes;  // one per temporary, in piece order
    std::int64_t length = 0;                  // the text length
};
// value_type gives the type code of a piece's expression and value the
// name of the temporary it is evaluated into.
VariableFormatPlan plan_variable_format(const EncodedFormat& f, const std::vector<std::string>& temporaries,
                                        const std::vector<std::string>& values,
                                        const std::vector<std::uint8_t>& value_types, std::int32_t line,
                                        bool addr64);

}  // namespace rzq::lower
