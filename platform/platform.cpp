// Paths, file status, directories, time and settings.
#include "platform/platform.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace rzq::platform {

// ---- paths ----------------------------------------------------------------

bool is_separator(char c) { return c == '/' || c == '\\'; }

std::string to_host_path(std::string_view path)
{
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string join_path(std::string_view dir, std::string_view name)
{
    if (dir.empty())
        return std::string(name);
    std::string out(dir);
    if (!is_separator(out.back()) && !(!name.empty() && is_separator(name.front())))
        out += '/';
    out += name;
    return out;
}

namespace {

std::string_view::size_type last_separator(std::string_view path)
{
    for (auto i = path.size(); i > 0; --i)
        if (is_separator(path[i - 1]))
            return i - 1;
    return std::string_view::npos;
}

}  // namespace

std::string directory_part(std::string_view path)
{
    auto pos = last_separator(path);
    if (pos == std::string_view::npos)
        return {};
    // "a//b" gives "a"; a run of separators at the start is the root.
    auto end = pos;
    while (end > 0 && is_separator(path[end - 1]))
        --end;
    if (end == 0)
        return std::string(path.substr(0, 1));
    return std::string(path.substr(0, end));
}

std::string file_part(std::string_view path)
{
    auto pos = last_separator(path);
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string executable_path()
{
    std::string buf(256, '\0');
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return {};
        if (static_cast<std::size_t>(n) < buf.size()) {
            buf.resize(static_cast<std::size_t>(n));
            return buf;
        }
        if (buf.size() >= (1u << 20))
            return {};
        buf.resize(buf.size() * 2);
    }
}

std::string executable_directory()
{
    std::string path = executable_path();
    if (path.empty())
        return {};
    return directory_part(path);
}

// ---- file status and directories ------------------------------------------

std::optional<FileStatus> file_status(std::string_view path)
{
    struct stat st;
    if (::stat(to_host_path(path).c_str(), &st) != 0)
        return std::nullopt;
    FileStatus fs;
    fs.is_directory = S_ISDIR(st.st_mode);
    fs.is_regular = S_ISREG(st.st_mode);
    fs.size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    fs.modified = filetime_from_unix(st.st_mtim.tv_sec, static_cast<std::uint32_t>(st.st_mtim.tv_nsec));
    return fs;
}

bool file_exists(std::string_view path)
{
    auto fs = file_status(path);
    return fs && !fs->is_directory;
}

bool directory_exists(std::string_view path)
{
    auto fs = file_status(path);
    return fs && fs->is_directory;
}

bool make_directory(std::string_view path)
{
    if (::mkdir(to_host_path(path).c_str(), 0777) == 0)
        return true;
    return errno == EEXIST && directory_exists(path);
}

bool remove_file(std::string_view path) { return ::unlink(to_host_path(path).c_str()) == 0; }

std::optional<std::vector<std::string>> list_directory(std::string_view path)
{
    DIR* dir = ::opendir(to_host_path(path).c_str());
    if (!dir)
        return std::nullopt;
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    bool failed = errno != 0;
    ::closedir(dir);
    if (failed)
        return std::nullopt;
    std::sort(names.begin(), names.end());
    return names;
}

bool rename_file(std::string_view from, std::string_view to)
{
    return std::rename(to_host_path(from).c_str(), to_host_path(to).c_str()) == 0;
}

std::string current_directory()
{
    std::string buffer(256, '\0');
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()))
            return buffer.c_str();
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::string> find_ignoring_case(std::string_view path)
{
    if (file_status(path))
        return std::string(path);
    std::string name = file_part(path);
    if (name.empty())
        return std::nullopt;
    std::string dir = directory_part(path);
    auto names = list_directory(dir.empty() ? "." : dir);
    if (!names)
        return std::nullopt;
    auto lower = [](unsigned char c) { return std::tolower(c); };
    for (const std::string& entry : *names) {
        if (entry.size() == name.size() &&
            std::equal(entry.begin(), entry.end(), name.begin(),
                       [&](char a, char b) { return lower(a) == lower(b); }))
            return std::string(path.substr(0, path.size() - name.size())) + entry;
    }
    return std::nullopt;
}

// ---- time -------------------------------------------------------------------

std::uint64_t filetime_from_unix(std::int64_t seconds, std::uint32_t nanoseconds)
{
    // Out-of-range times clamp to the ends of the FILETIME range.
    constexpr std::int64_t kTicksPerSecond = 10'000'000;
    seconds += nanoseconds / 1'000'000'000u;
    nanoseconds %= 1'000'000'000u;
    constexpr std::int64_t kEpochSeconds = static_cast<std::int64_t>(kFiletimeUnixEpoch / kTicksPerSecond);
    if (seconds < -kEpochSeconds)
        return 0;
    auto since1601 = static_cast<std::uint64_t>(seconds + kEpochSeconds);
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    if (since1601 > (kMax - nanoseconds / 100) / kTicksPerSecond)
        return kMax;
    return since1601 * kTicksPerSecond + nanoseconds / 100;
}

std::uint64_t filetime_now()
{
    timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return filetime_from_unix(ts.tv_sec, static_cast<std::uint32_t>(ts.tv_nsec));
}

int process_id() { return static_cast<int>(::getpid()); }

// ---- settings ---------------------------------------------------------------

std::optional<std::string> registry_locale()
{
    const char* value = std::getenv(kLocaleVariable);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

}  // namespace rzq::platform
