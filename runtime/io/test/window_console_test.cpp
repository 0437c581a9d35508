// The window console of the window build over a recording platform: unit
// windows, titles, the shared standard window, focus, closes, drawing with
// wrapping and scrolling, line input, the file dialog and the end box.
// Each case runs in a child process and prints the platform's calls.
#include "child.h"
#include "folder.h"
#include "open_statement.h"
#include "statement.h"
#include "window/window_console.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>

extern "C" RZV_CDECL std::int32_t rzv_iocf(const void *control);
namespace rzv {
void show_window_messages(const char *text);
}

namespace {

using namespace rzv::window;

// Character cells of 8 by 16 pixels; the bitmap holds 10 columns and 3
// lines.
constexpr std::int32_t cell_width = 8, cell_height = 16;
constexpr std::int32_t bitmap_width = 80, bitmap_height = 48;

class RecordingWindows final : public WindowPlatform {
public:
    std::string log;
    std::deque<std::string> lines;        // typed lines, one per request
    std::deque<std::string> chosen_files; // "" for a cancelled dialog
    std::deque<bool> answers;             // Yes (true) or No
    std::map<std::int32_t, std::string> strings = {
        {501, "Program ended with code "}, {502, "Close the windows?"}, {511, "Go on?"}, {551, "Fortran console"},
        {552, "Select a file"},           {553, "No file for unit %d: give up?"}};
    std::uintptr_t next_handle = 0x100;
    WinHandle active = nullptr;
    std::string line_given;

    void note(const std::string &s) { log += s + "\n"; }
    static std::string h(WinHandle w) { return std::to_string(reinterpret_cast<std::uintptr_t>(w)); }

    WinHandle active_child(WinHandle, bool *maximized) override
    {
        *maximized = false;
        return active;
    }
    WinHandle create_child(WinHandle, WinHandle, const char *title, bool) override
    {
        active = reinterpret_cast<WinHandle>(next_handle);
        next_handle += 0x100;
        note("create " + h(active) + " '" + title + "'");
        return active;
    }
    void destroy_child(WinHandle, WinHandle child) override { note("destroy " + h(child)); }
    void set_focus(WinHandle w) override { focused = w; }
    void bring_to_top(WinHandle w) override { topped = w; }
    void set_title(WinHandle w, const char *title) override { note("title " + h(w) + " '" + title + "'"); }
    void invalidate(WinHandle, bool) override {}
    WinHandle hollow_brush() override { return reinterpret_cast<WinHandle>(1); }
    WinHandle system_font() override { return reinterpret_cast<WinHandle>(2); }
    bool create_surface(WinHandle w, WinHandle, Surface *s) override
    {
        auto base = reinterpret_cast<std::uintptr_t>(w);
        *s = Surface{reinterpret_cast<WinHandle>(base + 1), reinterpret_cast<WinHandle>(base + 2),
                     reinterpret_cast<WinHandle>(base + 3), nullptr, nullptr};
        return true;
    }
    void release_surface(WinHandle w, const Surface &) override { note("release " + h(w)); }
    WindowMetrics measure(WinHandle) override
    {
        return WindowMetrics{cell_width, cell_height, 60, 30, bitmap_width, bitmap_height};
    }
    void set_scroll_ranges(WinHandle, std::int32_t, std::int32_t) override {}
    void bitmap_size(WinHandle, std::int32_t *w, std::int32_t *hh) override
    {
        *w = bitmap_width;
        *hh = bitmap_height;
    }
    void set_transparent(WinHandle) override {}
    bool text_out(WinHandle dc, std::int32_t x, std::int32_t y, const char *text, std::int32_t n) override
    {
        note("text " + h(dc) + " " + std::to_string(x) + "," + std::to_string(y) + " '" + std::string(text, n) +
             "'");
        return true;
    }
    std::int32_t text_width(WinHandle, const char *, std::int32_t n) override { return n * cell_width; }
    void scroll_up(WinHandle dc, std::int32_t, std::int32_t, std::int32_t dy) override
    {
        note("scroll " + h(dc) + " " + std::to_string(dy));
    }
    std::int32_t load_string(WinHandle, std::int32_t id, char *buffer, std::int32_t size) override
    {
        auto it = strings.find(id);
        if (it == strings.end())
            return 0;
        std::snprintf(buffer, static_cast<std::size_t>(size), "%s", it->second.c_str());
        return static_cast<std::int32_t>(it->second.size());
    }
    bool ask_yes_no(WinHandle, const char *text, const char *caption, BoxIcon icon) override
    {
        bool yes = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        note(std::string("box '") + caption + "' '" + text + "'" + (icon == BoxIcon::warning_default_no ? " warning" : icon == BoxIcon::information ? " information" : "") +
             (yes ? " yes" : " no"));
        return yes;
    }
    bool open_file_dialog(WinHandle, WinHandle, const char *title, char *file, std::int32_t size) override
    {
        std::string chosen = chosen_files.empty() ? "" : chosen_files.front();
        if (!chosen_files.empty())
            chosen_files.pop_front();
        note(std::string("dialog '") + title + "'" + (chosen.empty() ? " cancelled" : " " + chosen));
        std::snprintf(file, static_cast<std::size_t>(size), "%s", chosen.c_str());
        return !chosen.empty();
    }
    void send_command(WinHandle w, std::uint32_t command, void *argument) override
    {
        note("command " + h(w) + " " + std::to_string(command));
        if (command == command_read_line && argument) {
            line_given = lines.empty() ? "" : lines.front();
            if (!lines.empty())
                lines.pop_front();
            *static_cast<const char **>(argument) = line_given.c_str();
        }
    }
    void send_destroy(WinHandle w) override { note("destroy-frame " + h(w)); }
    void grey_menu_item(WinHandle, std::uint32_t item) override { note("grey " + std::to_string(item)); }
    void suspend_thread(WinHandle) override { note("suspend"); }
    void exit_thread(std::int32_t code) override { note("exit-thread " + std::to_string(code)); }

    WinHandle focused = nullptr, topped = nullptr;
};

RecordingWindows windows;
WindowFrameRecord frame;

// Starts the run time as the window-console application does.
void start_window_console()
{
    frame = WindowFrameRecord{};
    frame.module_instance = reinterpret_cast<WinHandle>(0x10);
    frame.frame_window = reinterpret_cast<WinHandle>(0x20);
    frame.mdi_client = reinterpret_cast<WinHandle>(0x30);
    frame.program_thread = reinterpret_cast<WinHandle>(0x40);
    GXN_MainFRAMEpr = &frame;
    set_window_platform(&windows);
    rzv_x_init = 4;
    rzv::StartRecord record{};
    rzv_xint(&record);
}

// Prints the platform's calls and ends the child.
[[noreturn]] void finish()
{
    std::fputs(windows.log.c_str(), stdout);
    std::fflush(stdout);
    _exit(0);
}

std::int32_t open_unit(std::int32_t unit, const std::string &file, const std::string &title = "",
                       const std::int32_t *focus = nullptr)
{
    OpenBlock b(unit, rzv::ioctl::form_open_title);
    b.file(file);
    if (!title.empty())
        b.at(rzv::ioctl::at_open_title, rzv::ioctl::len_open_title, title);
    if (focus)
        b.integer(rzv::ioctl::at_open_focus, focus);
    return rzv_iocf(b.bytes);
}

std::int32_t close_unit(std::int32_t unit, const std::string &status)
{
    OpenBlock b = close_block(unit);
    b.status(status);
    return rzv_iocf(b.bytes);
}

UnitWindowDevice *device_of(std::int32_t unit)
{
    rzv::UnitControlBlock *u = rzv::find_unit(unit);
    return u ? static_cast<UnitWindowDevice *>(u->window) : nullptr;
}

TEST(window_console, WindowNamesInAnyLetterCase)
{
    struct Case {
        const char *name;
        std::int32_t window;
    } cases[] = {{"window", 1}, {"Window", 1}, {"WINDOW", 1}, {"windows", 0}, {"windo", 0}, {"", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(rzv_wfck(c.name, static_cast<std::int32_t>(std::strlen(c.name))), c.window) << c.name;

    Folder f;
    ChildResult r = in_folder(f, [] {
        start_window_console();
        if (open_unit(12, "Window") != 0 || write_line(12, "windowed") != 0)
            _exit(1);
        if (open_unit(13, "windows") != 0 || write_line(13, "in a file") != 0)
            _exit(2);
        if (!rzv::find_unit(12)->is_window || rzv::find_unit(13)->is_window || device_of(13))
            _exit(3);
        finish();
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "create 256 'unit 12'\n"
                     "text 258 0,0 'windowed'\n");
    EXPECT_EQ(f.names(), std::vector<std::string>{"windows"});
}

TEST(window_console, TitlesAndTheSharedStandardWindow)
{
    ChildResult r = run_child([] {
        start_window_console();
        windows.lines = {"typed"};
        std::string typed;
        if (write_line(6, "name?") != 0 || read_line(5, &typed) != 0 || typed != "typed")
            _exit(1);
        if (device_of(5) != device_of(6) || frame.first_device != device_of(6) || frame.first_device->next_device)
            _exit(2);
        // A TITLE= longer than the title buffer keeps its first 255 bytes.
        std::string long_title(300, 'x');
        long_title[254] = 'y';
        if (open_unit(14, "window", long_title) != 0 || write_line(14, "t") != 0)
            _exit(3);
        std::string shown = device_of(14)->title_text;
        if (shown.size() != 255 || shown.back() != 'y')
            _exit(4);
        finish();
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "create 256 'Fortran console'\n"
                     "text 258 0,0 'name?'\n"
                     "command 256 300\n"
                     "suspend\n"
                     "create 512 '" + std::string(254, 'x') + "y'\n"
                     "text 514 0,0 't'\n");
}

TEST(window_console, FocusNoBringsThePreviousChildBack)
{
    ChildResult r = run_child([] {
        start_window_console();
        std::int32_t no = 0;
        if (open_unit(12, "window") != 0 || write_line(12, "a") != 0)
            _exit(1);
        WinHandle first = device_of(12)->child_window;
        windows.focused = windows.topped = nullptr;
        if (open_unit(13, "window", "quiet", &no) != 0)
            _exit(2);
        rzv_iuia = rzv::find_unit(13);
        if (rzv_wcmw(rzv_iuia) != 0)
            _exit(3);
        if (windows.focused || windows.topped != first || frame.current_device != device_of(13))
            _exit(4);
        finish();
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "create 256 'unit 12'\n"
                     "text 258 0,0 'a'\n"
                     "create 512 'quiet'\n");
}

TEST(window_console, CloseKeepsOrDeletesTheWindow)
{
    ChildResult r = run_child([] {
        start_window_console();
        if (open_unit(12, "window") != 0 || write_line(12, "kept") != 0)
            _exit(1);
        if (open_unit(13, "window") != 0 || write_line(13, "gone") != 0)
            _exit(2);
        UnitWindowDevice *kept = device_of(12);
        if (close_unit(12, "KEEP") != 0 || close_unit(13, "DELETE") != 0)
            _exit(3);
        if (kept->closed != 1 || frame.first_device != kept || kept->next_device || device_of(13))
            _exit(4);
        if (rzv::find_unit(12)->is_window || rzv::find_unit(12)->opened)
            _exit(5);
        finish();
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "create 256 'unit 12'\n"
                     "text 258 0,0 'kept'\n"
                     "create 512 'unit 13'\n"
                     "text 514 0,0 'gone'\n"
                     "title 256 'unit 12-Closed'\n"
                     "release 512\n"
                     "destroy 512\n");
}

TEST(window_console, WideTextWrapsAndAFullBitmapScrolls)
{
    ChildResult r = run_child([] {
        start_window_console();
        if (open_unit(12, "window") != 0)
            _exit(1);
        rzv_iuia = rzv::find_unit(12);
        rzv_wcmw(rzv_iuia);
        UnitWindowDevice *d = device_of(12);
        // 25 characters: two full lines and 5 more; the next text fills the
        // line's 5 columns left, scrolls and goes on.
        const char wide[] = "abcdefghijABCDEFGHIJklmno";
        if (rzv_wvwr(wide, 25, d, 0) != 25 || d->text_x != 40 || d->text_y != 32)
            _exit(2);
        if (rzv_wvwr("0123456789", 10, d, 1) != 10 || d->text_x != 0 || d->text_y != 48)
            _exit(3);
        if (rzv_wvwr(nullptr, 0, d, 1) != 0 || d->text_y != 48)
            _exit(4);
        finish();
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "create 256 'unit 12'\n"
                     "text 258 0,0 'abcdefghij'\n"
                     "text 258 0,16 'ABCDEFGHIJ'\n"
                     "text 258 0,32 'klmno'\n"
                     "text 258 40,32 '01234'\n"
                     "scroll 258 16\n"
                     "text 258 0,32 '56789'\n"
                     "scroll 258 16\n");
}

TEST(window_console, NonadvancingWriteContinuesTheLine)
{
    ChildResult r = run_child([] {
        start_window_console();
        StatementOptions no;
        no.advance_no = true;
        if (write_line(6, "Name: ", no) != 0 || write_line(6, "done") != 0 || write_line(6, "next") != 0)
            _exit(1);
        // A line left open ends with a new line; a window has no position
        // to rewind.
        if (write_line(6, "open", no) != 0)
            _exit(2);
        rzv::UnitControlBlock *u = rzv::find_unit(6);
        rzv_iuia = u;
        UnitWindowDevice *d = device_of(6);
        if (u->end_record() != 1 || u->record_pending || d->text_x != 0 || d->text_y != 48)
            _exit(3);
        if (u->rewind_file() != 1 || u->backspace_record() != 1)
            _exit(4);
        finish();
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "create 256 'Fortran console'\n"
                     "text 258 0,0 'Name: '\n"
                     "text 258 48,0 'done'\n"
                     "text 258 0,16 'next'\n"
                     "text 258 0,32 'open'\n");
}

TEST(window_console, FileDialogAsksAgainUntilGivenUp)
{
    ChildResult r = run_child([] {
        start_window_console();
        windows.chosen_files = {"", "", "/tmp/picked.txt"};
        windows.answers = {false};
        rzv::UnitControlBlock *u = rzv::find_unit(7);
        if (!u) {
            if (open_unit(7, "window") != 0)
                _exit(1);
            u = rzv::find_unit(7);
        }
        rzv_iuia = u;
        if (rzv_wgfn() != 1 || std::string(u->file_name) != "/tmp/picked.txt" || u->name_kind != rzv::name_given)
            _exit(2);
        windows.chosen_files = {""};
        windows.answers = {true};
        if (rzv_wgfn() != 0)
            _exit(3);
        finish();
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "dialog 'Unit 7:Select a file' cancelled\n"
                     "box 'Unit 7:Select a file' 'No file for unit 7: give up?' no\n"
                     "dialog 'Unit 7:Select a file' cancelled\n"
                     "box 'Unit 7:Select a file' 'No file for unit 7: give up?' no\n"
                     "dialog 'Unit 7:Select a file' /tmp/picked.txt\n"
                     "dialog 'Unit 7:Select a file' cancelled\n"
                     "box 'Unit 7:Select a file' 'No file for unit 7: give up?' yes\n");
}

TEST(window_console, EndBoxAndOptionRv)
{
    struct Case {
        bool rv;
        bool yes;
        const char *log;
    } cases[] = {
        {false, true,
         "box 'Fortran' 'Program ended with code 3\nClose the windows?\n' warning yes\n"
         "destroy-frame 32\nexit-thread 3\n"},
        {false, false,
         "box 'Fortran' 'Program ended with code 3\nClose the windows?\n' warning no\n"
         "grey 41\ncommand 32 302\nexit-thread 3\n"},
        {true, false, "grey 41\ncommand 32 302\nexit-thread 3\n"},
    };
    for (const Case &c : cases) {
        ChildResult r = run_child([&] {
            start_window_console();
            rzv_lca.opt_Rv = c.rv ? 1 : 0;
            rzv_lca.exit_code = 3;
            windows.answers = {c.yes};
            rzv_wend();
            finish();
        });
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.log) << c.rv << c.yes;
    }
}

TEST(window_console, MessageBoxAnsweredNoEndsTheProgram)
{
    ChildResult r = run_child([] {
        start_window_console();
        rzv_lca.opt_Rv = 1;
        rzv_lca.exit_code = 8;
        windows.answers = {true, false};
        rzv::show_window_messages("rzv0999i-w first");
        rzv::show_window_messages("rzv0999i-w second");
        finish();
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "box 'Fortran' 'rzv0999i-w first\r\nGo on?' information yes\n"
                     "box 'Fortran' 'rzv0999i-w second\r\nGo on?' information no\n"
                     "grey 41\ncommand 32 302\nexit-thread 8\n");
}

} // namespace
