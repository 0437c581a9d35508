// Formatted-transfer work area, the case-converting copy and the letter
// case of edited output.
#include "runtime.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace rzv;

extern "C" {
FormatWorkArea *rzv_ifca = nullptr;
}

namespace rzv {

bool upper_letters()
{
    const LibraryCommonArea &l = rzv_lca;
    return l.opt_X ? l.opt_q != 0 : l.opt_Ll == 0;
}

} // namespace rzv

extern "C" {

RZV_CDECL FormatWorkArea *rzv_icfc()
{
    auto *area = static_cast<FormatWorkArea *>(get_storage(sizeof(FormatWorkArea)));
    if (area)
        std::memset(area, 0, sizeof *area);
    return area;
}

RZV_CDECL char *rzv_iluc(std::int32_t lower, const char *text, std::int32_t length)
{
    FormatWorkArea &w = *rzv_ifca;
    std::int32_t need = length > 1 ? length : 1;
    if (need > 32768)
        need = length = 32768;
    if (w.case_buf_len < need) {
        free_storage(w.case_buf);
        std::int32_t size = need <= 256 ? 256 : 32768;
        w.case_buf = static_cast<char *>(get_storage(size));
        w.case_buf_len = w.case_buf ? size : 0;
        if (!w.case_buf)
            return nullptr;
    }
    if (length <= 0) {
        w.case_buf[0] = ' ';
        return w.case_buf;
    }
    for (std::int32_t i = 0; i < length; ++i) {
        char c = text[i];
        if (lower && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (!lower && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        w.case_buf[i] = c;
    }
    return w.case_buf;
}

} // extern "C"
