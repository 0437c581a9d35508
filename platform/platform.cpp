// Paths, file status, directories, time and settings.
#include "platform/platform.h"
#include "platform/processor.h"

#include <cpuid.h>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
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
    fs.accessed = filetime_from_unix(st.st_atim.tv_sec, static_cast<std::uint32_t>(st.st_atim.tv_nsec));
    fs.device = static_cast<std::uint64_t>(st.st_dev);
    fs.inode = static_cast<std::uint64_t>(st.st_ino);
    return fs;
}

bool same_file(const FileStatus& a, const FileStatus& b) { return a.device == b.device && a.inode == b.inode; }

std::optional<std::vector<std::uint8_t>> read_whole_file(std::string_view path, int* error)
{
    int ignored;
    int& code = error ? *error : ignored;
    std::FILE* f = std::fopen(to_host_path(path).c_str(), "rb");
    if (!f) {
        code = errno;
        return std::nullopt;
    }
    struct stat st {};
    bool endless = ::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode);
    std::vector<std::uint8_t> bytes;
    std::uint8_t buf[65536];
    std::size_t n;
    bool too_long = false;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        bytes.insert(bytes.end(), buf, buf + n);
        if (endless && bytes.size() > kStreamReadLimit) {
            too_long = true;
            break;
        }
    }
    bool failed = std::ferror(f) != 0;
    code = failed ? (errno ? errno : EIO) : too_long ? EFBIG : 0;
    std::fclose(f);
    if (failed || too_long)
        return std::nullopt;
    return bytes;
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

bool remove_file(std::string_view path)
{
    std::string host = to_host_path(path);
    struct stat st;
    // A device, pipe or socket named as an output (or the target of a link
    // so named) is not removed with it.
    if (::lstat(host.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode) && ::stat(host.c_str(), &st) != 0)
            st.st_mode = S_IFREG;   // a dangling link
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
            return false;
    }
    return ::unlink(host.c_str()) == 0;
}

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

bool set_current_directory(std::string_view path) { return ::chdir(to_host_path(path).c_str()) == 0; }

bool wildcard_match(std::string_view pattern, std::string_view name, bool ignore_case)
{
    auto same = [&](char a, char b) {
        return a == b || (ignore_case && std::tolower(static_cast<unsigned char>(a)) ==
                                             std::tolower(static_cast<unsigned char>(b)));
    };
    std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

namespace {

std::optional<FoundEntry> found_entry(const std::string& path, std::string name)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    FoundEntry e;
    bool dir = S_ISDIR(st.st_mode);
    e.attributes = dir ? 16 : 32;
    if ((st.st_mode & S_IWUSR) == 0)
        e.attributes |= 1;
    if (name.size() > 1 && name[0] == '.' && name != "..")
        e.attributes |= 2;
    e.size = dir || st.st_size < 0 ? 0 : static_cast<std::uint64_t>(st.st_size);
    e.modified = filetime_from_unix(st.st_mtim.tv_sec, static_cast<std::uint32_t>(st.st_mtim.tv_nsec));
    e.name = std::move(name);
    return e;
}

}  // namespace

std::vector<FoundEntry> find_entries(std::string_view name)
{
    std::vector<FoundEntry> found;
    if (name.empty() || is_separator(name.back()))
        return found;
    std::string dir = directory_part(name), pattern = file_part(name);
    std::string host_dir = dir.empty() ? std::string(".") : to_host_path(dir);
    if (pattern.find_first_of("*?") == std::string::npos) {
        if (auto e = found_entry(to_host_path(name), pattern))
            found.push_back(std::move(*e));
        return found;
    }
    DIR* d = ::opendir(host_dir.c_str());
    if (!d)
        return found;
    while (dirent* entry = ::readdir(d)) {
        std::string entry_name = entry->d_name;
        if (!wildcard_match(pattern, entry_name, false))
            continue;
        if (auto e = found_entry(host_dir + "/" + entry_name, entry_name))
            found.push_back(std::move(*e));
    }
    ::closedir(d);
    return found;
}

std::optional<std::string> loaded_module_path(std::string_view name)
{
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return std::nullopt;
    std::optional<std::string> path;
    char line[4096];
    while (!path && std::fgets(line, sizeof line, maps)) {
        std::string_view text = line;
        auto slash = text.find('/');
        if (slash == std::string_view::npos)
            continue;
        std::string_view file = text.substr(slash);
        while (!file.empty() && (file.back() == '\n' || file.back() == ' '))
            file.remove_suffix(1);
        std::string base = file_part(file);
        if (base == name || (base.rfind(std::string(name) + ".so", 0) == 0 &&
                             (base.size() == name.size() + 3 || base[name.size() + 3] == '.')))
            path = std::string(file);
    }
    std::fclose(maps);
    return path;
}

int processor_family_code(std::uint32_t eax, std::uint32_t edx)
{
    unsigned family = (eax >> 8) & 0xf;
    bool mmx = (edx >> 23) & 1;
    switch (family) {
        case 5: return mmx ? 2 : 1;
        case 6: return mmx ? 4 : 3;
        case 15: return 6;
        default: return 0;
    }
}

int detect_processor()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return 0;
    return processor_family_code(eax, edx);
}

std::string system_description()
{
    struct utsname u;
    if (::uname(&u) != 0)
        return {};
    return std::string(u.sysname) + " release " + u.release + " version " + u.version;
}

std::uint64_t available_physical_memory()
{
    struct sysinfo si;
    if (::sysinfo(&si) != 0)
        return 0;
    return static_cast<std::uint64_t>(si.freeram) * si.mem_unit;
}

std::uint64_t available_virtual_memory()
{
    struct rlimit lim;
    if (::getrlimit(RLIMIT_AS, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY)
        return static_cast<std::uint64_t>(lim.rlim_cur);
    struct sysinfo si;
    if (::sysinfo(&si) != 0)
        return 0;
    return (static_cast<std::uint64_t>(si.freeram) + si.freeswap) * si.mem_unit;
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

std::int64_t unix_from_filetime(std::uint64_t filetime)
{
    constexpr std::uint64_t kTicksPerSecond = 10'000'000;
    if (filetime >= kFiletimeUnixEpoch)
        return static_cast<std::int64_t>((filetime - kFiletimeUnixEpoch) / kTicksPerSecond);
    return -static_cast<std::int64_t>((kFiletimeUnixEpoch - filetime + kTicksPerSecond - 1) / kTicksPerSecond);
}

std::uint64_t filetime_now()
{
    timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return filetime_from_unix(ts.tv_sec, static_cast<std::uint32_t>(ts.tv_nsec));
}

int process_id() { return static_cast<int>(::getpid()); }

void sleep_milliseconds(unsigned milliseconds)
{
    timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1'000'000};
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    auto yoe = static_cast<unsigned>(y - era * 400);
    unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civil_from_days(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    auto doe = static_cast<unsigned>(z - era * 146097);
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

constexpr std::int64_t kDays1601To1970 = 134774;
constexpr std::uint64_t kTicksPerMs = 10'000;

}  // namespace

bool filetime_to_system_time(std::uint64_t filetime, SystemTime& out)
{
    if (filetime >> 63)
        return false;
    std::uint64_t ms = filetime / kTicksPerMs;
    auto days = static_cast<std::int64_t>(ms / 86'400'000);
    std::uint64_t in_day = ms % 86'400'000;
    std::int64_t y;
    unsigned m, d;
    civil_from_days(days - kDays1601To1970, y, m, d);
    out.year = static_cast<int>(y);
    out.month = static_cast<int>(m);
    out.day = static_cast<int>(d);
    out.day_of_week = static_cast<int>((days + 1) % 7);   // 1601-01-01 was a Monday
    out.hour = static_cast<int>(in_day / 3'600'000);
    out.minute = static_cast<int>(in_day / 60'000 % 60);
    out.second = static_cast<int>(in_day / 1000 % 60);
    out.millisecond = static_cast<int>(in_day % 1000);
    return true;
}

bool system_time_to_filetime(const SystemTime& t, std::uint64_t& out)
{
    static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.year < 1601 || t.year > 30827 || t.month < 1 || t.month > 12)
        return false;
    bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    int month_days = kMonthDays[t.month - 1] + (t.month == 2 && leap ? 1 : 0);
    if (t.day < 1 || t.day > month_days || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 ||
        t.second < 0 || t.second > 59 || t.millisecond < 0 || t.millisecond > 999)
        return false;
    std::int64_t days = days_from_civil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) +
                        kDays1601To1970;
    std::uint64_t ms = static_cast<std::uint64_t>(days) * 86'400'000 +
                       static_cast<std::uint64_t>(((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond);
    out = ms * kTicksPerMs;
    return true;
}

// ---- settings ---------------------------------------------------------------

std::optional<std::string> registry_locale()
{
    const char* value = std::getenv(kLocaleVariable);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

}  // namespace rzq::platform
