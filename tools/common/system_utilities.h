// The tools' system services: child programs on pipes read line by line,
// one error text that every failing operation fills, the process
// environment, and file tests and listings. Texts handed out are of a fixed
// length, blank-padded or cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "tools/common/win_interface.h"

namespace tools {

// text blank-padded or cut to length.
std::string fit(std::string_view text, std::size_t length);
// text without its trailing blanks.
std::string_view trimmed(std::string_view text);
// An integer as a list-directed record shows it: right-justified in 12
// columns.
std::string list_integer(long value);

class SystemUtilities {
public:
    // What pipe_read gives for a delivered line: its length + 1, or the
    // length of the caller's text up to its last non-blank character.
    enum class LineResult { kLengthPlusOne, kTrimmedLength };
    static constexpr int kMaxPipes = 40;
    static constexpr std::size_t kErrorLength = 260;

    explicit SystemUtilities(LineResult result = LineResult::kLengthPlusOne) : result_(result) {}
    SystemUtilities(const SystemUtilities&) = delete;
    SystemUtilities& operator=(const SystemUtilities&) = delete;
    ~SystemUtilities();   // ends the pipes still open

    // ---- pipes: the number of the new pipe, 0 when no child was started.
    // The command is cut into words as a Windows command line.
    int pipe_from(std::string_view command);
    int pipe_to(std::string_view command);
    int pipe_two_way(std::string_view command);   // not provided: always 0
    // The next line of the child's output (line ends LF or CR LF), into
    // line fitted to length: see LineResult; -1 at the end of the data (a
    // last line without a line end is delivered first); 0 on failure.
    int pipe_read(std::string& line, std::size_t length, int pipe);
    // Writes text up to its last non-blank character: the bytes written, 0
    // on failure.
    int pipe_write(std::string_view text, int pipe);
    // Ends the child and closes the pipe: 0, or -1 when no open pipe has
    // that number.
    int pipe_end(int pipe);
    // The slot (from 1) of the open pipe with that number, 0 when none.
    int locpipe(int pipe) const;

    // ---- error text and process environment
    // The error text, or "No error.", fitted to length.
    std::string get_error_mess(std::size_t length) const;
    void init_utils() { first_use_ = false; }
    void set_debug_level(int level);
    int debug_level() const { return debug_level_; }
    void delay(int milliseconds);
    int winvis() const { return 0; }   // no window system here
    // Reading: the current directory fitted to length, blank when it is
    // longer than length. Setting: makes dir (up to its last non-blank
    // character) the current directory.
    std::string default_dir(std::size_t length);
    void set_default_dir(std::string_view dir);
    // The directory of the running program (or of a loaded library named
    // module), without a trailing separator, fitted to length.
    std::string exe_path(std::size_t length, std::optional<std::string_view> module = std::nullopt);
    // The running program's file name.
    std::string exe_name(std::size_t length);
    std::string get_os_info(std::size_t length) const;
    std::int32_t avail_fast_mem() const;
    std::int32_t avail_vrt_mem() const;

    // ---- files (names may hold '*' and '?' in their last part)
    bool single_file_exists(std::string_view name) const;
    bool single_dir_exists(std::string_view name) const;
    int multiple_dir_exists(std::string_view name, std::vector<std::string>& dirs) const;
    int multiple_file_exists(std::string_view name, std::vector<std::string>& files,
                             std::vector<FortranTime>* modify_times = nullptr,
                             std::vector<double>* file_sizes = nullptr) const;
    // Reads up to length bytes of the file into text (blank-padded): the
    // position of its last non-blank character, 0 when nothing was read.
    int suckfile(std::string_view name, std::string& text, std::size_t length);

private:
    struct Pipe {
        int number = 0;
        rzq::platform::PipedChild child;
        bool readable = false, writable = false;
        std::string pending;   // read but not yet delivered
        std::size_t cut = 0;   // bytes of the pending line past what a caller sees, dropped
        bool ended = false;    // the child's data has ended
    };
    int open_pipe(std::string_view command, const char* direction);
    // The open pipe of that number, if it may be read (or written); else
    // nullptr with the error text set.
    Pipe* usable_pipe(int pipe, bool read);
    void set_error(std::string_view text) { error_ = fit(text, kErrorLength); }
    void set_error_code(std::string_view text, int code);   // text and the code in four columns

    LineResult result_;
    std::vector<Pipe> pipes_;
    std::string error_;
    int debug_level_ = 0;
    bool first_use_ = true;
};

}  // namespace tools
