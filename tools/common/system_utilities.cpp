#include "tools/common/system_utilities.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <utility>

namespace tools {

namespace {

constexpr std::size_t kChunk = 8192;

std::string i4(int code)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%4d", code);
    std::string s = buf;
    return s.size() > 4 ? std::string(4, '*') : s;
}

std::int32_t clip(std::uint64_t v)
{
    return static_cast<std::int32_t>(std::min<std::uint64_t>(v, std::numeric_limits<std::int32_t>::max()));
}

FileTime filetime_of(std::uint64_t v) { return {static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)}; }

}  // namespace

std::string fit(std::string_view text, std::size_t length)
{
    std::string out(text.substr(0, length));
    out.resize(length, ' ');
    return out;
}

std::string_view trimmed(std::string_view text)
{
    auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string list_integer(long value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%12ld", value);
    return buf;
}

SystemUtilities::~SystemUtilities()
{
    for (Pipe& p : pipes_)
        rzq::platform::end_piped_process(p.child);
}

void SystemUtilities::set_error_code(std::string_view text, int code) { set_error(std::string(text) + i4(code)); }

int SystemUtilities::open_pipe(std::string_view command, const char* direction)
{
    error_.clear();
    if (first_use_)
        init_utils();
    if (pipes_.size() >= kMaxPipes) {
        set_error(" Attempt to open too many pipes, max =" + list_integer(kMaxPipes));
        return 0;
    }
    if (trimmed(command).empty()) {
        set_error("The required variable specifying the executable process has zero length.");
        return 0;
    }
    std::string_view dir = direction;
    if (dir != "from" && dir != "to") {
        set_error("No action specified for pipe procedure, should never come here.");
        return 0;
    }
    auto words = rzq::platform::split_command_line(trimmed(command));
    auto start = rzq::platform::start_piped_process(
        words, dir == "from" ? rzq::platform::PipeDirection::kFromChild : rzq::platform::PipeDirection::kToChild);
    if (!start.started) {
        set_error_code("Process creation failed. Win32 error code = ", start.error);
        return 0;
    }
    // The smallest number no open pipe has.
    int number = 1;
    while (locpipe(number) != 0)
        ++number;
    Pipe p;
    p.number = number;
    p.child = start.child;
    p.readable = dir == "from";
    p.writable = dir == "to";
    pipes_.push_back(std::move(p));
    return number;
}

int SystemUtilities::pipe_from(std::string_view command) { return open_pipe(command, "from"); }
int SystemUtilities::pipe_to(std::string_view command) { return open_pipe(command, "to"); }
int SystemUtilities::pipe_two_way(std::string_view command) { return open_pipe(command, "two way"); }

int SystemUtilities::locpipe(int pipe) const
{
    for (std::size_t i = 0; i < pipes_.size(); ++i)
        if (pipes_[i].number == pipe)
            return static_cast<int>(i + 1);
    return 0;
}

SystemUtilities::Pipe* SystemUtilities::usable_pipe(int pipe, bool read)
{
    int slot = locpipe(pipe);
    if (slot == 0) {
        set_error(read ? "Attempt to read from non-existent pipe." : "Attempt to write to a non-existent pipe.");
        return nullptr;
    }
    Pipe& p = pipes_[static_cast<std::size_t>(slot - 1)];
    if (read ? !p.readable : !p.writable) {
        set_error(read ? "Attempt to read from pipe that does not have read permission."
                       : "Attempt to write to a pipe that does not have write permission.");
        return nullptr;
    }
    return &p;
}

int SystemUtilities::pipe_read(std::string& line, std::size_t length, int pipe)
{
    error_.clear();
    line.assign(length, ' ');
    Pipe* found = usable_pipe(pipe, true);
    if (!found)
        return 0;
    Pipe& p = *found;
    std::size_t end;
    while ((end = p.pending.find('\n')) == std::string::npos && !p.ended) {
        char buf[kChunk];
        long n = rzq::platform::read_pipe(p.child, buf, sizeof buf);
        if (n < 0) {
            if (errno == EPIPE)
                set_error("Broken pipe.");
            else
                set_error(" Error occurred reading from pipe to buffer 1. Win32 error code:" + list_integer(errno));
            return 0;
        }
        if (n == 0)
            p.ended = true;
        p.pending.append(buf, static_cast<std::size_t>(n));
        // A line longer than the caller's text keeps its first length bytes
        // and its last one (a carriage return before the line feed), so
        // that an endless line takes no more memory.
        if (p.pending.size() > length + kChunk && p.pending.find('\n') == std::string::npos) {
            std::size_t drop = p.pending.size() - 1 - length;
            p.pending.erase(length, drop);
            p.cut += drop;
        }
    }
    if (end == std::string::npos && p.pending.empty())
        return -1;
    std::string text = p.pending.substr(0, end);
    p.pending.erase(0, end == std::string::npos ? std::string::npos : end + 1);
    std::size_t cut = std::exchange(p.cut, 0);
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    line = fit(text, length);
    if (result_ == LineResult::kTrimmedLength)
        return static_cast<int>(trimmed(line).size());
    return static_cast<int>(std::min<std::size_t>(text.size() + cut, std::numeric_limits<int>::max() - 1) + 1);
}

int SystemUtilities::pipe_write(std::string_view text, int pipe)
{
    error_.clear();
    Pipe* p = usable_pipe(pipe, false);
    if (!p)
        return 0;
    std::string_view data = trimmed(text);
    if (data.empty())
        return 0;
    long n = rzq::platform::write_pipe(p->child, data.data(), data.size());
    if (n < 0) {
        if (errno == EPIPE)
            set_error("Broken pipe.");
        else
            set_error(" Error occurred writing buffer to pipe. Win32 error code:" + list_integer(errno));
        return 0;
    }
    return static_cast<int>(n);
}

int SystemUtilities::pipe_end(int pipe)
{
    if (first_use_)
        init_utils();
    error_.clear();
    int slot = locpipe(pipe);
    if (slot == 0) {
        set_error("Call made to pipe_end when no pipe is open.");
        return -1;
    }
    auto at = pipes_.begin() + (slot - 1);
    rzq::platform::end_piped_process(at->child);
    // The last pipe takes the freed slot.
    if (at + 1 != pipes_.end())
        *at = std::move(pipes_.back());
    pipes_.pop_back();
    return 0;
}

std::string SystemUtilities::get_error_mess(std::size_t length) const
{
    return fit(trimmed(error_).empty() ? std::string_view("No error.") : std::string_view(error_), length);
}

void SystemUtilities::set_debug_level(int level)
{
    if (level < 0 || level > 3)
        set_error("Input value does not correspond to a valid debug level");
    else
        debug_level_ = level;
}

void SystemUtilities::delay(int milliseconds)
{
    if (milliseconds < 1)
        set_error("Negative or zero delay time.");
    else
        rzq::platform::sleep_milliseconds(static_cast<unsigned>(milliseconds));
}

std::string SystemUtilities::default_dir(std::size_t length)
{
    std::string dir = rzq::platform::current_directory();
    if (dir.empty()) {
        set_error_code(" GetCurrentDirectory API call failed. Win32 error code = ", errno);
        return fit("", length);
    }
    return fit(dir.size() > length ? std::string_view() : std::string_view(dir), length);
}

void SystemUtilities::set_default_dir(std::string_view dir)
{
    std::string_view d = trimmed(dir);
    if (d.size() >= 261)
        set_error("Directory string too long to set.");
    else if (!rzq::platform::set_current_directory(d))
        set_error("Attempt to set current directory failed.");
}

std::string SystemUtilities::exe_path(std::size_t length, std::optional<std::string_view> module)
{
    std::string path;
    if (module) {
        auto found = rzq::platform::loaded_module_path(trimmed(*module));
        if (!found) {
            set_error("  Error occurred getting handle for " + std::string(trimmed(*module)));
            return fit("", length);
        }
        path = *found;
    } else {
        path = rzq::platform::executable_path();
    }
    if (path.empty()) {
        set_error("  GetModuleFileName API call failed. Win32 error code = " + list_integer(errno));
        return fit("", length);
    }
    return fit(rzq::platform::directory_part(path), length);
}

std::string SystemUtilities::exe_name(std::size_t length)
{
    std::string path = rzq::platform::executable_path();
    if (path.empty()) {
        set_error_code(" GetModuleFileName API call failed. Win32 error code = ", errno);
        return fit("", length);
    }
    return fit(rzq::platform::file_part(path), length);
}

std::string SystemUtilities::get_os_info(std::size_t length) const
{
    return fit(" " + rzq::platform::system_description(), length);
}

std::int32_t SystemUtilities::avail_fast_mem() const { return clip(rzq::platform::available_physical_memory()); }
std::int32_t SystemUtilities::avail_vrt_mem() const { return clip(rzq::platform::available_virtual_memory()); }

bool SystemUtilities::single_file_exists(std::string_view name) const
{
    return !trimmed(name).empty() && !rzq::platform::find_entries(trimmed(name)).empty();
}

bool SystemUtilities::single_dir_exists(std::string_view name) const
{
    if (trimmed(name).empty())
        return false;
    auto found = rzq::platform::find_entries(trimmed(name));
    return !found.empty() && found.front().attributes == 16;
}

int SystemUtilities::multiple_dir_exists(std::string_view name, std::vector<std::string>& dirs) const
{
    dirs.clear();
    if (trimmed(name).empty())
        return 0;
    for (const auto& e : rzq::platform::find_entries(trimmed(name)))
        if (e.attributes == 16)
            dirs.push_back(e.name);
    return static_cast<int>(dirs.size());
}

int SystemUtilities::multiple_file_exists(std::string_view name, std::vector<std::string>& files,
                                          std::vector<FortranTime>* modify_times,
                                          std::vector<double>* file_sizes) const
{
    files.clear();
    if (modify_times)
        modify_times->clear();
    if (file_sizes)
        file_sizes->clear();
    if (trimmed(name).empty())
        return 0;
    for (const auto& e : rzq::platform::find_entries(trimmed(name))) {
        files.push_back(e.name);
        if (modify_times)
            modify_times->push_back(filetime_to_fortran_time(filetime_of(e.modified)));
        if (file_sizes)
            file_sizes->push_back(static_cast<double>(e.size));
    }
    return static_cast<int>(files.size());
}

int SystemUtilities::suckfile(std::string_view name, std::string& text, std::size_t length)
{
    text.assign(length, ' ');
    std::string_view n = trimmed(name);
    if (!single_file_exists(n)) {
        set_error(" The file \"" + std::string(n.substr(0, 249)) + "\" does not seem to exist.");
        return 0;
    }
    std::FILE* f = std::fopen(rzq::platform::to_host_path(n).c_str(), "rb");
    auto status = rzq::platform::file_status(n);
    if (!f || !status || status->is_directory) {
        if (f)
            std::fclose(f);
        set_error(" An error occurred when opening the file \"" + std::string(n.substr(0, 218)) + "\".");
        return 0;
    }
    std::fread(text.data(), 1, length, f);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        text.assign(length, ' ');
        return 0;
    }
    return static_cast<int>(trimmed(text).size());
}

}  // namespace tools
