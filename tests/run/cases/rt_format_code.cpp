// FORMAT byte code and FORMAT text on standard output: data descriptors
// with repeat counts, exponent letters before and after the compile-option
// word, character strings and a column move, minimal widths I0 and F0.2.
#include "rt_format.h"

using namespace rt;

static std::int32_t six = 6;

int main()
{
    static const std::uint8_t numbers[] = {1, 6, 5, 8, 8, 3, 9, 12, 4, 4};
    std::int32_t n = 42;
    float x = 3.14159f, y = 1234.56f;
    for (int pass = 0; pass < 2; ++pass) {
        Statement s(write_kind, &six, numbers);
        s.item(int4, 4, &n).item(real4, 4, &x).item(real4, 4, &y);
        rzv_isfm(s.bytes);
        // Both low bits of the compile-option word: upper-case letters.
        std::int32_t word = 3, size = 0;
        if (pass == 0)
            rzv_xcop(&word, &size);
    }
    static const std::uint8_t hello[] = {1, 31, 0, 5, 'H', 'E', 'L', 'L', 'O', 41, 0, 1, 22, 0, 4};
    static const char world[5] = {'w', 'o', 'r', 'l', 'd'};
    {
        Statement s(write_kind, &six, hello);
        s.item(character, 5, world);
        rzv_isfm(s.bytes);
    }
    std::int32_t m = -12;
    float half = 0.5f;
    static const std::uint8_t minimal[] = {1, 6, 0, 41, 0, 1, 8, 0, 2, 4};
    {
        Statement s(write_kind, &six, minimal);
        s.item(int4, 4, &m).item(real4, 4, &half);
        rzv_isfm(s.bytes);
    }
    FormatText text("(I0,1X,F0.2)");
    {
        Statement s(write_kind | text_format, &six, text.bytes);
        s.item(int4, 4, &m).item(real4, 4, &half);
        rzv_isfm(s.bytes);
    }
    // Widths of the descriptors without w come from the item.
    std::int32_t ones[2] = {7, -300};
    double pi = 3.14159265358979;
    FormatText bare("(2I,'|',F,'|',Z)");
    {
        Statement s(write_kind | text_format, &six, bare.bytes);
        s.item(int4, 4, ones, 2).item(real8, 8, &pi).item(int4, 4, &n);
        rzv_isfm(s.bytes);
    }
    rzv_xend();
}
