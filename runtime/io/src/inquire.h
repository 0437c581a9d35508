// INQUIRE statement.
#ifndef RZV_INQUIRE_H
#define RZV_INQUIRE_H

#include "rzv/common_area.h"
#include "unit.h"

extern "C" {
// The statement entry: 0 go on, 2 ERR=, or the error completion's code.
RZV_CDECL std::int32_t rzv_iinq(const void *control);
// INQUIRE by unit: identifies the unit and answers; 0 when the statement
// must end.
RZV_CDECL std::int32_t rzv_iunt();
// INQUIRE by file: 1 when the file is connected to a unit (answered
// through it).
RZV_CDECL std::int32_t rzv_ifil();
// The answers of the situations: connected unit, standard unit not used,
// preconnected, not connected, nonexistent; existing file not connected,
// missing file.
RZV_CDECL void rzv_iiq0();
RZV_CDECL void rzv_iiqs();
RZV_CDECL void rzv_iiq1();
RZV_CDECL void rzv_iiq2();
RZV_CDECL void rzv_iiq3();
RZV_CDECL void rzv_iiq4(const rzv::FileName *record);
RZV_CDECL void rzv_iiq5(const rzv::FileName *record);
// One character answer by specifier code; one integer or logical answer;
// NEXTREC=; the window answers TITLE= (blank) and FOCUS= (false).
RZV_CDECL void rzv_iiqc(std::int32_t code, std::int32_t answer);
RZV_CDECL void rzv_iiqi(void *descriptor, std::int32_t value);
RZV_CDECL void rzv_iiqt(std::int32_t flag);
RZV_CDECL void rzv_wiqt();
RZV_CDECL void rzv_wiqf();
// Records or reports an INQUIRE error.
RZV_CDECL void rzv_iiqe(std::int32_t number, std::int32_t length, const char *text);
// IOLENGTH= accumulation; steps over derived-type component descriptors.
RZV_CDECL void rzv_iiol();
RZV_CDECL const std::uint8_t *rzv_iils(const std::uint8_t *p, std::int32_t count);
}

#endif
