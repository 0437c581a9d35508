// The system's windowing services for the window console: GDI, USER32 and
// the common open-file dialog on Win32; none elsewhere.
#include "window_platform.h"

#ifdef _WIN32

#include <windows.h>
#include <commdlg.h>

#include <new>

namespace rzv::window {

namespace {

constexpr char child_class[] = "GXNCLDWDW";

template <typename T> T as(WinHandle h)
{
    return reinterpret_cast<T>(h);
}

class Win32WindowPlatform final : public WindowPlatform {
public:
    WinHandle active_child(WinHandle mdi_client, bool *maximized) override
    {
        BOOL zoomed = FALSE;
        auto active = reinterpret_cast<HWND>(
            SendMessageA(as<HWND>(mdi_client), WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&zoomed)));
        *maximized = active && IsZoomed(active);
        return active;
    }

    WinHandle create_child(WinHandle mdi_client, WinHandle instance, const char *title, bool maximized) override
    {
        MDICREATESTRUCTA c{};
        c.szClass = child_class;
        c.szTitle = title;
        c.hOwner = as<HINSTANCE>(instance);
        c.x = c.y = c.cx = c.cy = CW_USEDEFAULT;
        c.style = static_cast<DWORD>(WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                                     WS_MAXIMIZEBOX | WS_HSCROLL | WS_VSCROLL);
        if (maximized)
            c.style |= WS_MAXIMIZE;
        return reinterpret_cast<HWND>(
            SendMessageA(as<HWND>(mdi_client), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&c)));
    }

    void destroy_child(WinHandle mdi_client, WinHandle child) override
    {
        SendMessageA(as<HWND>(mdi_client), WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
    }

    void set_focus(WinHandle window) override { SetFocus(as<HWND>(window)); }
    void bring_to_top(WinHandle window) override { BringWindowToTop(as<HWND>(window)); }
    void set_title(WinHandle window, const char *title) override { SetWindowTextA(as<HWND>(window), title); }
    void invalidate(WinHandle window, bool erase) override
    {
        InvalidateRect(as<HWND>(window), nullptr, erase ? TRUE : FALSE);
    }

    WinHandle hollow_brush() override { return GetStockObject(NULL_BRUSH); }
    WinHandle system_font() override { return GetStockObject(SYSTEM_FONT); }

    bool create_surface(WinHandle window, WinHandle font, Surface *s) override
    {
        HDC window_dc = GetDC(as<HWND>(window));
        HDC memory = CreateCompatibleDC(window_dc);
        int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
        HBITMAP bitmap = CreateCompatibleBitmap(window_dc, w, h);
        if (!window_dc || !memory || !bitmap)
            return false;
        SelectObject(memory, bitmap);
        SelectObject(memory, GetStockObject(WHITE_BRUSH));
        SelectObject(memory, GetStockObject(WHITE_PEN));
        Rectangle(memory, 0, 0, w, h);
        HGDIOBJ pen = GetStockObject(BLACK_PEN);
        SelectObject(memory, pen);
        SetBkMode(memory, TRANSPARENT);
        HGDIOBJ brush = GetStockObject(BLACK_BRUSH);
        SelectObject(memory, brush);
        SetBkColor(memory, RGB(255, 255, 255));
        SetTextColor(memory, RGB(0, 0, 0));
        SelectObject(memory, as<HGDIOBJ>(font));
        *s = Surface{window_dc, memory, bitmap, pen, brush};
        return true;
    }

    void release_surface(WinHandle window, const Surface &s) override
    {
        ReleaseDC(as<HWND>(window), as<HDC>(s.window_dc));
        DeleteDC(as<HDC>(s.memory_dc));
        DeleteObject(as<HGDIOBJ>(s.bitmap));
    }

    WindowMetrics measure(WinHandle window) override
    {
        WindowMetrics m{};
        HWND w = as<HWND>(window);
        HDC dc = GetDC(w);
        if (!dc)
            return m;
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        RECT r{};
        GetClientRect(w, &r);
        m.char_width = tm.tmAveCharWidth;
        m.line_height = tm.tmHeight + tm.tmExternalLeading;
        m.client_width = r.right - r.left;
        m.client_height = r.bottom - r.top;
        m.device_width = GetDeviceCaps(dc, HORZRES);
        m.device_height = GetDeviceCaps(dc, VERTRES);
        ReleaseDC(w, dc);
        return m;
    }

    void set_scroll_ranges(WinHandle window, std::int32_t horizontal, std::int32_t vertical) override
    {
        SetScrollRange(as<HWND>(window), SB_HORZ, 0, horizontal, FALSE);
        SetScrollRange(as<HWND>(window), SB_VERT, 0, vertical, FALSE);
    }

    void bitmap_size(WinHandle memory_dc, std::int32_t *width, std::int32_t *height) override
    {
        *width = GetDeviceCaps(as<HDC>(memory_dc), HORZRES);
        *height = GetDeviceCaps(as<HDC>(memory_dc), VERTRES);
    }

    void set_transparent(WinHandle memory_dc) override { SetBkMode(as<HDC>(memory_dc), TRANSPARENT); }

    bool text_out(WinHandle memory_dc, std::int32_t x, std::int32_t y, const char *text,
                  std::int32_t length) override
    {
        return TextOutA(as<HDC>(memory_dc), x, y, text, length) != FALSE;
    }

    std::int32_t text_width(WinHandle memory_dc, const char *text, std::int32_t length) override
    {
        SIZE size{};
        GetTextExtentPoint32A(as<HDC>(memory_dc), text, length, &size);
        return size.cx;
    }

    void scroll_up(WinHandle memory_dc, std::int32_t width, std::int32_t height, std::int32_t dy) override
    {
        HDC dc = as<HDC>(memory_dc);
        BitBlt(dc, 0, 0, width, height - dy, dc, 0, dy, SRCCOPY);
        BitBlt(dc, 0, height - dy, width, dy, nullptr, 0, 0, WHITENESS);
        SetBkColor(dc, RGB(255, 255, 255));
    }

    std::int32_t load_string(WinHandle instance, std::int32_t id, char *buffer, std::int32_t size) override
    {
        return LoadStringA(as<HINSTANCE>(instance), static_cast<UINT>(id), buffer, size);
    }

    bool ask_yes_no(WinHandle owner, const char *text, const char *caption, BoxIcon icon) override
    {
        UINT style = MB_YESNO;
        if (icon == BoxIcon::information)
            style |= MB_ICONINFORMATION;
        else if (icon == BoxIcon::warning_default_no)
            style |= MB_ICONEXCLAMATION | MB_DEFBUTTON2;
        return MessageBoxA(as<HWND>(owner), text, caption, style) == IDYES;
    }

    bool open_file_dialog(WinHandle owner, WinHandle instance, const char *title, char *file,
                          std::int32_t size) override
    {
        static constexpr char filter[] = "Text files(*.txt)\0*.txt\0All files(*.*)\0*.*\0";
        char file_title[256] = {};
        OPENFILENAMEA o{};
        o.lStructSize = 76; // the structure without the Windows 2000 tail
        o.hwndOwner = as<HWND>(owner);
        o.hInstance = as<HINSTANCE>(instance);
        o.lpstrFilter = filter;
        o.nFilterIndex = 2;
        o.lpstrFile = file;
        o.nMaxFile = static_cast<DWORD>(size);
        o.lpstrFileTitle = file_title;
        o.nMaxFileTitle = sizeof file_title;
        o.lpstrTitle = title;
        o.Flags = OFN_PATHMUSTEXIST;
        return GetOpenFileNameA(&o) != FALSE;
    }

    void send_command(WinHandle window, std::uint32_t command, void *argument) override
    {
        SendMessageA(as<HWND>(window), WM_COMMAND, command, reinterpret_cast<LPARAM>(argument));
    }

    void send_destroy(WinHandle window) override { SendMessageA(as<HWND>(window), WM_DESTROY, 0, 0); }

    void grey_menu_item(WinHandle menu, std::uint32_t item) override
    {
        EnableMenuItem(as<HMENU>(menu), item, MF_GRAYED);
    }

    void suspend_thread(WinHandle thread) override { SuspendThread(as<HANDLE>(thread)); }

    void exit_thread(std::int32_t code) override { ExitThread(static_cast<DWORD>(code)); }
};

} // namespace

// Made in place and never destroyed: no exit routine to register.
WindowPlatform *system_window_platform()
{
    alignas(Win32WindowPlatform) static unsigned char storage[sizeof(Win32WindowPlatform)];
    static WindowPlatform *platform = new (storage) Win32WindowPlatform;
    return platform;
}

} // namespace rzv::window

#else

namespace rzv::window {

WindowPlatform *system_window_platform()
{
    return nullptr;
}

} // namespace rzv::window

#endif
