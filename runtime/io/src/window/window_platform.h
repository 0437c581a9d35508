// The windowing services the window console draws and asks through: one
// interface, a Win32 form (GDI, USER32 and the common dialog) in the DLL
// build and a recording fake in the tests. Handles are opaque words.
#ifndef RZV_WINDOW_PLATFORM_H
#define RZV_WINDOW_PLATFORM_H

#include <cstdint>

namespace rzv::window {

using WinHandle = void *;

// The drawing surface of a unit window: the window's DC, the memory DC
// holding a screen-sized bitmap painted white, with a transparent text
// background, black pen and brush and the given font selected.
struct Surface {
    WinHandle window_dc;
    WinHandle memory_dc;
    WinHandle bitmap;
    WinHandle pen;
    WinHandle brush;
};

// What the surface set-up measures: the font's average character width and
// line height (height and external leading), the client area, and the
// device size (HORZRES, VERTRES) of the window's DC.
struct WindowMetrics {
    std::int32_t char_width;
    std::int32_t line_height;
    std::int32_t client_width;
    std::int32_t client_height;
    std::int32_t device_width;
    std::int32_t device_height;
};

class WindowPlatform {
public:
    virtual ~WindowPlatform() = default;

    // MDI: the active child (null when none) and whether it is maximized;
    // a new visible child of class "GXNCLDWDW"; its destruction.
    virtual WinHandle active_child(WinHandle mdi_client, bool *maximized) = 0;
    virtual WinHandle create_child(WinHandle mdi_client, WinHandle instance, const char *title,
                                   bool maximized) = 0;
    virtual void destroy_child(WinHandle mdi_client, WinHandle child) = 0;
    virtual void set_focus(WinHandle window) = 0;
    virtual void bring_to_top(WinHandle window) = 0;
    virtual void set_title(WinHandle window, const char *title) = 0;
    // Marks the whole client area for painting.
    virtual void invalidate(WinHandle window, bool erase) = 0;

    // Stock objects.
    virtual WinHandle hollow_brush() = 0;
    virtual WinHandle system_font() = 0;

    // Surfaces.
    virtual bool create_surface(WinHandle window, WinHandle font, Surface *surface) = 0;
    virtual void release_surface(WinHandle window, const Surface &surface) = 0;
    virtual WindowMetrics measure(WinHandle window) = 0;
    virtual void set_scroll_ranges(WinHandle window, std::int32_t horizontal, std::int32_t vertical) = 0;
    // The size of the memory DC's bitmap (HORZRES, VERTRES).
    virtual void bitmap_size(WinHandle memory_dc, std::int32_t *width, std::int32_t *height) = 0;
    virtual void set_transparent(WinHandle memory_dc) = 0;
    virtual bool text_out(WinHandle memory_dc, std::int32_t x, std::int32_t y, const char *text,
                          std::int32_t length) = 0;
    virtual std::int32_t text_width(WinHandle memory_dc, const char *text, std::int32_t length) = 0;
    // Moves rows dy.. of a width x height area up to row 0, paints the
    // bottom dy rows white and restores the background colour.
    virtual void scroll_up(WinHandle memory_dc, std::int32_t width, std::int32_t height, std::int32_t dy) = 0;

    // Resources and boxes. load_string: the length copied (0 when the
    // string is missing), NUL-terminated within size.
    virtual std::int32_t load_string(WinHandle instance, std::int32_t id, char *buffer, std::int32_t size) = 0;
    // A Yes/No box; true for Yes.
    enum class BoxIcon { none, information, warning_default_no };
    virtual bool ask_yes_no(WinHandle owner, const char *text, const char *caption, BoxIcon icon) = 0;
    // The open-file dialog with the text-file filter; true with the chosen
    // path in file (size bytes), false when cancelled.
    virtual bool open_file_dialog(WinHandle owner, WinHandle instance, const char *title, char *file,
                                  std::int32_t size) = 0;

    // Messages and threads.
    virtual void send_command(WinHandle window, std::uint32_t command, void *argument) = 0;
    virtual void send_destroy(WinHandle window) = 0;
    virtual void grey_menu_item(WinHandle menu, std::uint32_t item) = 0;
    virtual void suspend_thread(WinHandle thread) = 0;
    // Ends the program thread (ExitThread); a fake may return.
    virtual void exit_thread(std::int32_t code) = 0;
};

// The platform the window console uses: the Win32 form in the DLL build,
// none on other systems until a test installs one.
WindowPlatform *window_platform();
void set_window_platform(WindowPlatform *platform);
// The system's own form: the Win32 one, or null.
WindowPlatform *system_window_platform();

} // namespace rzv::window

#endif
