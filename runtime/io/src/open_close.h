// OPEN and CLOSE statements.
#ifndef RZV_OPEN_CLOSE_H
#define RZV_OPEN_CLOSE_H

#include "rzv/common_area.h"

namespace rzv {

// A character specifier of a statement's control block: its text (null
// when absent) and length.
struct Specifier {
    const char *text = nullptr;
    std::int32_t length = 0;
    // A value of length 0 or less counts as absent.
    bool present() const { return text && length > 0; }
    bool blank() const;
};

} // namespace rzv

extern "C" {
// The statement entry of OPEN and CLOSE: 0 go on, 2 ERR=, or the error
// completion's code.
RZV_CDECL std::int32_t rzv_iocf(const void *control);
// OPEN steps; nonzero on success. rzv_iop0's argument is 1 for the OPEN of
// the standard units (no physical connection).
RZV_CDECL std::int32_t rzv_iop0(std::uint8_t standard_reopen);
RZV_CDECL std::int32_t rzv_iop1();
RZV_CDECL std::int32_t rzv_iop2();
RZV_CDECL std::int32_t rzv_iopc();
RZV_CDECL std::int32_t rzv_iop7();
RZV_CDECL std::int32_t rzv_iop8();
RZV_CDECL std::int32_t rzv_iocl();
// 1 when the value is the keyword apart from blanks around it.
RZV_CDECL std::int32_t rzv_iop3(const char *keyword, std::int32_t keyword_length, const char *value,
                                std::int32_t value_length);
RZV_CDECL std::int32_t rzv_iop6(const char *value, std::int32_t length);
// Restores the unit block saved at the start of the statement (rzv_iop5
// keeps the statement's results).
RZV_CDECL void rzv_iop4();
RZV_CDECL void rzv_iop5();
// Error reports of OPEN and CLOSE.
RZV_CDECL std::int32_t rzv_iopw(std::int32_t number, std::int32_t length, const char *keyword);
RZV_CDECL void rzv_iope(std::int32_t number, std::int32_t length, const char *keyword, std::int32_t length2,
                        const char *keyword2);
RZV_CDECL void rzv_iops(std::int32_t number);
}

#endif
