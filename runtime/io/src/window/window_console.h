// The window console of the window build: the record the window-console
// application shares with the library, one record per unit window, and
// the routines that open, draw, read and close unit windows.
#ifndef RZV_WINDOW_CONSOLE_H
#define RZV_WINDOW_CONSOLE_H

#include "../unit.h"
#include "window_platform.h"

#include <cstddef>
#include <cstdint>

namespace rzv::window {

struct UnitWindowDevice;

// Filled by the application before it starts the program thread.
struct WindowFrameRecord {
    WinHandle module_instance;      // 0
    WinHandle frame_window;         // 4
    WinHandle mdi_client;           // 8
    UnitWindowDevice *first_device; // 12
    WinHandle program_thread;       // 16
    std::int32_t unused_20;         // 20
    WinHandle menu;                 // 24
    std::int32_t unused_28;         // 28
    UnitWindowDevice *current_device; // 32
    std::int32_t unused_36;         // 36
    WinHandle hollow_brush;         // 40
    WinHandle frame_font;           // 44
};
static_assert(offsetof(WindowFrameRecord, program_thread) == 16);
static_assert(offsetof(WindowFrameRecord, menu) == 24);
static_assert(offsetof(WindowFrameRecord, current_device) == 32);
static_assert(offsetof(WindowFrameRecord, frame_font) == 44);

// One unit window; the application's child-window procedure reads it.
struct UnitWindowDevice {
    UnitWindowDevice *next_device;  // 0
    WinHandle child_window;         // 4
    WinHandle window_dc;            // 8
    WinHandle memory_dc;            // 12
    char *title_text;               // 16
    std::int32_t text_y;            // 20
    std::int32_t text_x;            // 24
    std::int32_t owner_unit;        // 28
    std::int32_t closed;            // 32
    std::int32_t app_36, app_40;    // 36, 40
    std::int32_t width_excess;      // 44
    std::int32_t height_excess;     // 48
    std::int32_t char_width;        // 52
    std::int32_t line_height;       // 56
    std::int32_t app_60;            // 60
    std::int32_t h_scroll_range;    // 64
    std::int32_t v_scroll_range;    // 68
    std::int32_t unused_72;         // 72
    WinHandle pen;                  // 76
    WinHandle brush;                // 80
    std::int32_t app_84;            // 84
    std::uint32_t bk_colour;        // 88
    std::uint32_t text_colour;      // 92
    WinHandle font;                 // 96
    std::int32_t app_100, app_104;  // 100, 104
    std::int32_t transparent_bk;    // 108
    std::int32_t app_112, app_116;  // 112, 116
    std::int32_t app_120;           // 120
    std::int32_t client_width;      // 124
    std::int32_t client_height;     // 128
    WinHandle bitmap;               // 132
};
inline constexpr std::int32_t unit_window_device_size = 136;
static_assert(sizeof(UnitWindowDevice) == unit_window_device_size);
static_assert(offsetof(UnitWindowDevice, title_text) == 16);
static_assert(offsetof(UnitWindowDevice, width_excess) == 44);
static_assert(offsetof(UnitWindowDevice, pen) == 76);
static_assert(offsetof(UnitWindowDevice, bk_colour) == 88);
static_assert(offsetof(UnitWindowDevice, font) == 96);
static_assert(offsetof(UnitWindowDevice, transparent_bk) == 108);
static_assert(offsetof(UnitWindowDevice, app_120) == 120);
static_assert(offsetof(UnitWindowDevice, bitmap) == 132);

// The title buffer's size; a longer TITLE= is cut to its last byte but one.
inline constexpr std::int32_t title_size = 256;

// Commands sent to the application's windows.
inline constexpr std::uint32_t command_read_line = 300;
inline constexpr std::uint32_t command_program_ended = 302;
// The frame menu's item greyed at the end.
inline constexpr std::uint32_t menu_item_run = 41;

// String resources of the application's module.
enum : std::int32_t {
    string_end_question = 501,
    string_end_question_tail = 502,
    string_error_question = 511,
    string_standard_title = 551,
    string_dialog_title = 552,
    string_dialog_cancelled = 553,
};

} // namespace rzv::window

extern "C" {
// The application's frame record.
extern RZV_IO_DATA rzv::window::WindowFrameRecord *GXN_MainFRAMEpr;

RZV_CDECL std::int32_t qvgxn_set_device(rzv::window::UnitWindowDevice *device);
RZV_CDECL std::int32_t rzv_wsct(rzv::window::UnitWindowDevice *device, std::int32_t width, std::int32_t height,
                                std::int32_t dy);
RZV_CDECL std::int32_t rzv_wprm(rzv::StartRecord *record);

// Called by the unit layer in window mode.
RZV_CDECL std::int32_t rzv_wfop();
RZV_CDECL std::int32_t rzv_wclw(rzv::UnitControlBlock *u);
RZV_CDECL std::int32_t rzv_wfck(const char *name, std::int32_t length);
RZV_CDECL std::int32_t rzv_wgfn();
RZV_CDECL void rzv_wend();

// Internal.
RZV_CDECL std::int32_t rzv_wcmw(rzv::UnitControlBlock *u);
RZV_CDECL void rzv_wtmk(rzv::window::UnitWindowDevice *device, const rzv::UnitControlBlock *u);
RZV_CDECL std::int32_t rzv_wvwr(const char *text, std::int32_t length, rzv::window::UnitWindowDevice *device,
                                std::int32_t newline);
RZV_CDECL std::int32_t rzv_wfgs();
RZV_CDECL std::int32_t rzv_wgsd();
RZV_CDECL std::int32_t rzv_wfps();
RZV_CDECL std::int32_t rzv_wfps1(rzv::UnitControlBlock *u, rzv::BufferHeader *b, std::int32_t newline);
RZV_CDECL std::int32_t rzv_wtsd();
}

#endif
