// FORMAT text: blanks inside, and the FORMAT errors a statement with
// IOSTAT= records.
#include "rt_format.h"

using namespace rt;

static std::int32_t six = 6;

// WRITE (6, text, IOSTAT=) with one item; the IOSTAT= value.
static std::int32_t write(const char *text, std::uint8_t type, const void *value, std::int32_t length)
{
    FormatText f(text);
    std::int32_t iostat = -99;
    Statement s(write_kind | text_format, &six, f.bytes, &iostat);
    s.item(type, length, value);
    rzv_isfm(s.bytes);
    return iostat;
}

int main()
{
    std::int32_t n = 42;
    FormatText spaced("(I5 ,  2X , 'AB')");
    {
        Statement s(write_kind | text_format, &six, spaced.bytes);
        s.item(int4, 4, &n);
        rzv_isfm(s.bytes);
    }
    static char deep[80];
    int k = 0;
    for (int i = 0; i < 31; ++i)
        deep[k++] = '(';
    deep[k++] = 'I';
    deep[k++] = '5';
    for (int i = 0; i < 31; ++i)
        deep[k++] = ')';
    static const char abc[3] = {'a', 'b', 'c'};
    std::int32_t results[] = {
        write("(I5", int4, &n, 4),
        write(deep, int4, &n, 4),
        write("I5)", int4, &n, 4),
        write("(F8.3)", int4, &n, 4),
        write("(I5)", character, abc, 3),
        write("(I4294967301)", int4, &n, 4),
        write("(I5,Y)", int4, &n, 4),
        write("('')", int4, &n, 4),
    };
    flush();
    for (std::int32_t r : results)
        printf("%d\n", static_cast<int>(r));
    flush();
    rzv_xend();
}
