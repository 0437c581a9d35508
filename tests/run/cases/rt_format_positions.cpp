// Column moves: T back over written characters, T forward past the end,
// and T1 back over a record of 5000 characters on a file whose buffers
// hold 4 bytes, so that the file itself is positioned back.
#include "rt_format.h"

using namespace rt;

static std::int32_t six = 6, seven = 7;

int main()
{
    static const std::uint8_t over[] = {1, 59, 0, 5, 36, 0, 2, 59, 0, 1, 4};
    static const char abcde[5] = {'a', 'b', 'c', 'd', 'e'};
    static const char x = 'X';
    {
        Statement s(write_kind, &six, over);
        s.item(character, 5, abcde).item(character, 1, &x);
        rzv_isfm(s.bytes);
    }
    FormatText forward("(I3,T10,I2)");
    std::int32_t one = 1, two = 2;
    {
        Statement s(write_kind | text_format, &six, forward.bytes);
        s.item(int4, 4, &one).item(int4, 4, &two);
        rzv_isfm(s.bytes);
    }
    FormatText back("(TR3,A1,TL2,A1)");
    {
        Statement s(write_kind | text_format, &six, back.bytes);
        s.item(character, 1, &x).item(character, 1, abcde);
        rzv_isfm(s.bytes);
    }
    setenv("fu07bf", "4", 1);
    static char a5000[5000];
    for (char &c : a5000)
        c = 'a';
    static const char b = 'b';
    FormatText wide("(A5000,T1,A1)");
    {
        Statement s(write_kind | text_format, &seven, wide.bytes);
        s.item(character, 5000, a5000).item(character, 1, &b);
        rzv_isfm(s.bytes);
    }
    // CLOSE (UNIT=7).
    {
        alignas(4) static std::uint8_t close[100] = {};
        static std::int32_t lengths[32] = {};
        close[ioctl::at_flags_a] = ioctl::a_first_call;
        close[ioctl::at_flags_b] = 2;
        put(close + ioctl::at_unit, &seven);
        put(close + ioctl::at_lengths, lengths);
        rzv_iocf(close);
    }
    static char file[6000];
    void *f = fopen("fort.7", "rb");
    unsigned n = f ? fread(file, 1, sizeof file, f) : 0;
    if (f)
        fclose(f);
    unsigned as = 0;
    for (unsigned i = 1; i < n; ++i)
        if (file[i] == 'a')
            ++as;
    printf("fort.7: %u bytes, first %c, %u a, last %02x %02x\n", n, n ? file[0] : '-', as,
           n > 1 ? file[n - 2] & 0xff : 0, n ? file[n - 1] & 0xff : 0);
    flush();
    rzv_xend();
}
