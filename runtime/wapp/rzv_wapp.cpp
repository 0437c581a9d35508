// The window-console application of window programs: an MDI frame whose
// children show the units' windows, drawn by the I/O library into their
// memory DCs. The Fortran program runs on a thread of its own; a READ from
// a unit window asks this thread for a line (command 300) and suspends
// itself until the line is stored.
#ifdef _WIN32

#include "rzv/common_area.h"
#include "rzv_xrt0/guard.h"
#include "window/window_console.h"

#include <windows.h>

using rzv::window::UnitWindowDevice;
using rzv::window::WindowFrameRecord;

extern "C" {
RZV_CDECL void rzv_xend();
RZV_CDECL void MAIN__(std::int32_t argc, char **argv, char **envp);
int rzv_wapp_main() __asm__("_main");
}

namespace rzv::xrt0 {
void run_initializers();
}

namespace {

constexpr char frame_class[] = "GXNFRAMEWDW";
constexpr char child_class[] = "GXNCLDWDW";
constexpr UINT menu_stop = rzv::window::menu_item_run;
constexpr UINT menu_exit = 42;
constexpr int line_size = 256;

WindowFrameRecord frame;
rzv::StartRecord start;

// The line being typed for a READ: the unit window, the program's pointer
// variable, the text.
struct LineInput {
    HWND child;
    const char **target;
    char text[line_size];
    int length;
};
LineInput input;
char given_line[line_size];

UnitWindowDevice *device_of(HWND child)
{
    for (UnitWindowDevice *d = frame.first_device; d; d = d->next_device)
        if (d->child_window == child)
            return d;
    return nullptr;
}

// Resumes the program thread once it has suspended itself.
void resume_program()
{
    auto thread = static_cast<HANDLE>(frame.program_thread);
    for (;;) {
        DWORD previous = SuspendThread(thread);
        if (previous == static_cast<DWORD>(-1))
            return;
        if (previous >= 1) {
            ResumeThread(thread);
            ResumeThread(thread);
            return;
        }
        ResumeThread(thread);
        Sleep(1);
    }
}

// Draws the typed text after the prompt, or ends the line.
void echo(UnitWindowDevice *d, bool end)
{
    HDC dc = static_cast<HDC>(d->memory_dc);
    int x = d->text_x, y = d->text_y;
    PatBlt(dc, x, y, GetDeviceCaps(dc, HORZRES) - x, d->line_height, WHITENESS);
    TextOutA(dc, x, y, input.text, input.length);
    if (end) {
        if (d->text_y + 2 * d->line_height > GetDeviceCaps(dc, VERTRES))
            rzv_wsct(d, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES), d->line_height);
        d->text_y += d->line_height;
        d->text_x = 0;
    }
    InvalidateRect(d->child_window ? static_cast<HWND>(d->child_window) : nullptr, nullptr, FALSE);
}

void typed(HWND child, char c)
{
    UnitWindowDevice *d = device_of(child);
    if (!input.target || input.child != child || !d)
        return;
    if (c == '\r') {
        echo(d, true);
        CopyMemory(given_line, input.text, static_cast<SIZE_T>(input.length));
        given_line[input.length] = '\0';
        *input.target = given_line;
        input.target = nullptr;
        resume_program();
        return;
    }
    if (c == '\b') {
        if (input.length > 0)
            --input.length;
    } else if (static_cast<unsigned char>(c) >= ' ' && input.length < line_size - 1) {
        input.text[input.length++] = c;
    }
    echo(d, false);
}

void scroll(HWND child, int bar, WPARAM how)
{
    UnitWindowDevice *d = device_of(child);
    if (!d)
        return;
    std::int32_t &position = bar == SB_HORZ ? d->app_36 : d->app_40;
    std::int32_t range = bar == SB_HORZ ? d->h_scroll_range : d->v_scroll_range;
    switch (LOWORD(how)) {
    case SB_LINEUP: case SB_PAGEUP: --position; break;
    case SB_LINEDOWN: case SB_PAGEDOWN: ++position; break;
    case SB_THUMBTRACK: case SB_THUMBPOSITION: position = HIWORD(how); break;
    default: return;
    }
    position = position < 0 ? 0 : (position > range ? range : position);
    SetScrollPos(child, bar, position, TRUE);
    InvalidateRect(child, nullptr, FALSE);
}

LRESULT CALLBACK child_procedure(HWND w, UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        if (UnitWindowDevice *d = device_of(w)) {
            RECT r;
            GetClientRect(w, &r);
            BitBlt(dc, 0, 0, r.right, r.bottom, static_cast<HDC>(d->memory_dc), d->app_36 * d->char_width,
                   d->app_40 * d->line_height, SRCCOPY);
        }
        EndPaint(w, &ps);
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == rzv::window::command_read_line) {
            input.child = w;
            input.target = reinterpret_cast<const char **>(lp);
            input.length = 0;
            SetFocus(w);
            return 0;
        }
        break;
    case WM_CHAR:
        typed(w, static_cast<char>(wp));
        return 0;
    case WM_HSCROLL:
        scroll(w, SB_HORZ, wp);
        return 0;
    case WM_VSCROLL:
        scroll(w, SB_VERT, wp);
        return 0;
    default:
        break;
    }
    return DefMDIChildProcA(w, message, wp, lp);
}

LRESULT CALLBACK frame_procedure(HWND w, UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_CREATE: {
        CLIENTCREATESTRUCT c{};
        c.idFirstChild = 1000;
        frame.mdi_client = CreateWindowExA(0, "MDICLIENT", nullptr,
                                           WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0, 0,
                                           0, 0, w, nullptr, static_cast<HINSTANCE>(frame.module_instance), &c);
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == rzv::window::command_program_ended) {
            SetWindowTextA(w, "Fortran (ended)");
            return 0;
        }
        if (LOWORD(wp) == menu_stop) {
            TerminateThread(static_cast<HANDLE>(frame.program_thread), static_cast<DWORD>(rzv_lca.exit_code));
            EnableMenuItem(static_cast<HMENU>(frame.menu), menu_stop, MF_GRAYED);
            return 0;
        }
        if (LOWORD(wp) == menu_exit) {
            DestroyWindow(w);
            return 0;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefFrameProcA(w, static_cast<HWND>(frame.mdi_client), message, wp, lp);
}

void run_main_program(void *)
{
    MAIN__(start.argc, start.argv, start.envp);
    // A pending x87 exception is raised here, inside the block.
    __asm__ volatile("fwait");
    rzv_xend();
}

// The run time starts on the program thread, whose floating-point
// control it sets; the main program runs in the start-up's guarded block
// unless floating-point traps are off.
DWORD WINAPI run_program(void *)
{
    rzv_wprm(&start);
    rzv_xint(&start);
    if (rzv_lca.fp_trap == 0) {
        MAIN__(start.argc, start.argv, start.envp);
        rzv_xend();
        return 0;
    }
    rzv::xrt0::run_guarded(run_main_program, nullptr);
    return 0;
}

} // namespace

int rzv_wapp_main()
{
    rzv::xrt0::run_initializers();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA c{};
    c.lpfnWndProc = frame_procedure;
    c.hInstance = instance;
    c.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    c.lpszClassName = frame_class;
    RegisterClassA(&c);
    c.lpfnWndProc = child_procedure;
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    c.lpszClassName = child_class;
    c.style = CS_HREDRAW | CS_VREDRAW;
    RegisterClassA(&c);

    HMENU menu = CreateMenu();
    HMENU program = CreatePopupMenu();
    AppendMenuA(program, MF_STRING, menu_stop, "&Stop");
    AppendMenuA(program, MF_STRING, menu_exit, "E&xit");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(program), "&Program");

    frame.module_instance = instance;
    frame.menu = menu;
    HWND w = CreateWindowExA(0, frame_class, "Fortran", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, menu, instance, nullptr);
    if (!w)
        ExitProcess(1);
    frame.frame_window = w;
    ShowWindow(w, SW_SHOWDEFAULT);
    UpdateWindow(w);

    GXN_MainFRAMEpr = &frame;
    rzv_x_init = 4;
    HANDLE thread = CreateThread(nullptr, 0, run_program, nullptr, CREATE_SUSPENDED, nullptr);
    if (!thread)
        ExitProcess(1);
    frame.program_thread = thread;
    ResumeThread(thread);

    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        if (!TranslateMDISysAccel(static_cast<HWND>(frame.mdi_client), &m)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    ExitProcess(static_cast<UINT>(rzv_lca.exit_code));
}

#endif
