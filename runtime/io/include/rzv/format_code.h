// The FORMAT byte code (FormatCode): the code numbers, the operand bytes of
// each item, the item kinds a data edit descriptor accepts and whether
// compiled code may pass the code. Shared by the compiler, which writes the
// byte code of FORMAT statements, and the run time, which interprets it and
// translates FORMAT text into the same items. Two-byte operands are stored
// high byte first.
#ifndef RZV_FORMAT_CODE_H
#define RZV_FORMAT_CODE_H

#include <cstdint>

namespace rzv::fmt {

// Code numbers.
enum : std::uint8_t {
    code_invalid = 0,
    code_start = 1,
    code_group = 2,      // count 1-255
    code_group_end = 3,
    code_end = 4,        // final right parenthesis
    code_repeat = 5,     // count 1-255 for the next data descriptor
    code_I = 6,
    code_I_m = 7,
    code_F = 8,
    code_E = 9,
    code_E_e = 10,
    code_EN = 11,
    code_EN_e = 12,
    code_D = 13,
    code_Q_real = 14,
    code_L = 15,
    code_G2 = 16,
    code_G_w = 17,
    code_G = 18,
    code_G_e = 19,
    code_Z_x = 20,
    code_B_x = 21,
    code_A = 22,
    code_A_w = 23,
    code_R_w = 24,
    code_national_1 = 25,
    code_national_2 = 26,
    code_hollerith = 31,
    code_string = 32,
    code_T_short = 34,
    code_T = 35,
    code_T_2 = 36,
    code_TL = 38,
    code_TR = 39,
    code_X_blanks = 40,
    code_X = 41,
    code_slash = 42,
    code_colon = 43,
    code_S = 44,
    code_SP = 45,
    code_SS = 46,
    code_P = 47,
    code_Q_count = 48,
    code_BN = 49,
    code_BZ = 50,
    code_dollar = 55,
    code_B_m = 56,
    code_O_m = 57,
    code_Z_m = 58,
    code_A_wide = 59,
    code_group_wide = 60,   // count 256-32767
    code_repeat_wide = 61,  // count 256-32767
    code_B_w = 66,
    code_O_w = 67,
    code_Z_w = 68,
    code_Z_xm = 69,
    code_B_xm = 70,
    code_O_x = 71,
    code_O_xm = 72,
    code_ES = 73,
    code_ES_e = 74,
    code_B_0 = 75,
    code_O_0 = 76,
    code_Z_0 = 77,
    code_I_0 = 78,
    code_L_0 = 79,
    code_F_0 = 80,
    code_F_w = 81,
    code_E_0 = 82,
    code_E_w = 83,
    code_D_0 = 84,
    code_D_w = 85,
    code_G_0 = 86,
    code_radix_10 = 87,
    code_radix = 88,
    code_Q_chars = 89,
    code_backslash = 90,
};

// Item kinds of list items, and the kinds a data descriptor accepts.
enum : std::uint8_t {
    kind_integer = 0x80,
    kind_real = 0x40,     // REAL and COMPLEX
    kind_logical = 0x20,
    kind_character = 0x10,
    kind_derived = 0x08,
    kind_national = 0x04,
    kinds_any = kind_integer | kind_real | kind_logical | kind_character,
    kinds_q = kind_integer | kind_logical,
};

// Operand shapes beyond a fixed count of bytes.
enum : std::uint8_t {
    operands_string = 0xff,   // two-byte length, then the characters
    operands_national = 0xfe, // bytes up to and including a byte 255
};

// Code properties.
enum : std::uint8_t {
    code_compiled = 0x01, // compiled code may pass the code
    code_data = 0x02,     // a data edit descriptor
    code_action = 0x04,   // the byte-code interpreter executes the code
};

struct FormatCodeInfo {
    std::uint8_t operands; // operand bytes after the code, or an operands_ shape
    std::uint8_t mask;     // kinds a data descriptor accepts
    std::uint8_t props;
};

namespace detail {

struct CodeRow {
    std::uint8_t code, operands, mask, props;
};

inline constexpr std::uint8_t c = code_compiled | code_action;
inline constexpr std::uint8_t d = code_compiled | code_action | code_data;

inline constexpr CodeRow code_rows[] = {
    {code_start, 0, 0, c},
    {code_group, 1, 0, c},
    {code_group_end, 0, 0, c},
    {code_end, 0, 0, c},
    {code_repeat, 1, 0, c},
    {code_I, 1, kind_integer, d},
    {code_I_m, 2, kind_integer, d},
    {code_F, 2, kind_real, d},
    {code_E, 2, kind_real, d},
    {code_E_e, 3, kind_real, d},
    {code_EN, 2, kind_real, d},
    {code_EN_e, 3, kind_real, d},
    {code_D, 2, kind_real, d},
    {code_Q_real, 2, kind_real, d},
    {code_L, 1, kind_logical, d},
    {code_G2, 2, kinds_any, d},
    {code_G_w, 2, kinds_any, d},
    {code_G, 2, kinds_any, d},
    {code_G_e, 3, kinds_any, d},
    {code_Z_x, 1, kinds_any, d},
    {code_B_x, 1, kinds_any, d},
    {code_A, 1, kinds_any, d},
    {code_A_w, 1, kinds_any, d},
    {code_R_w, 1, kinds_any, d},
    {code_national_1, operands_national, kind_national, d},
    {code_national_2, operands_national, kind_national, d},
    {code_hollerith, operands_string, 0, c},
    {code_string, operands_string, 0, c},
    {code_T_short, 1, 0, c},
    {code_T, 2, 0, c},
    {code_T_2, 2, 0, c},
    {code_TL, 2, 0, c},
    {code_TR, 2, 0, c},
    {code_X_blanks, 2, 0, c},
    {code_X, 2, 0, c},
    {code_slash, 0, 0, c},
    {code_colon, 0, 0, c},
    {code_S, 0, 0, c},
    {code_SP, 0, 0, c},
    {code_SS, 0, 0, c},
    {code_P, 2, 0, c},
    {code_Q_count, 2, kinds_q, d},
    {code_BN, 0, 0, c},
    {code_BZ, 0, 0, c},
    {code_dollar, 0, 0, c},
    {code_B_m, 2, kinds_any, d},
    {code_O_m, 2, kinds_any, d},
    {code_Z_m, 2, kinds_any, d},
    {code_A_wide, 2, kinds_any, d},
    {code_group_wide, 2, 0, c},
    {code_repeat_wide, 2, 0, c},
    // E/D and G variants: no byte-code form.
    {62, 0, kind_real, 0},
    {63, 0, kind_real, 0},
    {64, 0, kinds_any, 0},
    {65, 0, kinds_any, 0},
    {code_B_w, 1, kinds_any, d},
    {code_O_w, 1, kinds_any, d},
    {code_Z_w, 1, kinds_any, d},
    {code_Z_xm, 2, kinds_any, d},
    {code_B_xm, 2, kinds_any, d},
    {code_O_x, 1, kinds_any, d},
    {code_O_xm, 2, kinds_any, d},
    {code_ES, 2, kind_real, d},
    {code_ES_e, 3, kind_real, d},
    {code_B_0, 0, kinds_any, d},
    {code_O_0, 0, kinds_any, d},
    {code_Z_0, 0, kinds_any, d},
    {code_I_0, 0, kind_integer, d},
    {code_L_0, 0, kind_logical, d},
    {code_F_0, 0, kind_real, d},
    {code_F_w, 1, kind_real, d},
    {code_E_0, 0, kind_real, d},
    {code_E_w, 1, kind_real, d},
    {code_D_0, 0, kind_real, d},
    {code_D_w, 1, kind_real, d},
    {code_G_0, 0, kinds_any, d},
    {code_radix_10, 0, 0, c},
    {code_radix, 1, 0, c},
    {code_Q_chars, 0, kinds_q, d},
    {code_backslash, 0, 0, c},
};

struct CodeTable {
    FormatCodeInfo info[256];
    constexpr CodeTable() : info{}
    {
        for (const CodeRow &r : code_rows)
            info[r.code] = FormatCodeInfo{r.operands, r.mask, r.props};
    }
};

inline constexpr CodeTable code_table{};

} // namespace detail

// The properties of a code; codes without a row (0, 27-30, 33, 37, 51-54,
// 91-255) have none.
constexpr const FormatCodeInfo &code_info(std::uint8_t code)
{
    return detail::code_table.info[code];
}

constexpr bool is_data_code(std::uint8_t code)
{
    return (code_info(code).props & code_data) != 0;
}

constexpr bool is_compiled_code(std::uint8_t code)
{
    return (code_info(code).props & code_compiled) != 0;
}

// The size of the item at p (code and operands); 0 for a code without a
// byte-code form.
inline std::uint32_t item_size(const std::uint8_t *p)
{
    const FormatCodeInfo &i = code_info(p[0]);
    if (!(i.props & code_compiled))
        return 0;
    if (i.operands == operands_string)
        return 3u + ((static_cast<std::uint32_t>(p[1]) << 8) | p[2]);
    if (i.operands == operands_national) {
        std::uint32_t n = 1;
        while (p[n] != 255)
            ++n;
        return n + 1;
    }
    return 1u + i.operands;
}

// A two-byte operand.
inline std::uint32_t operand16(const std::uint8_t *p)
{
    return (static_cast<std::uint32_t>(p[0]) << 8) | p[1];
}

// Groups nest at most this deep.
inline constexpr int max_group_depth = 29;

} // namespace rzv::fmt

#endif
