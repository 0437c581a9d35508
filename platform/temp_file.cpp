// Temporary files, created exclusively: a name is taken by open(O_EXCL)
// itself, never checked first, so a file someone else made is never reused.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace rzq::platform {

namespace {

constexpr int kMaxTries = 1000;

std::uint64_t mix(std::uint64_t x)
{
    // splitmix64 finalizer: a bijection, so distinct counters give distinct names.
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

std::uint64_t process_seed()
{
    timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    static int anchor;
    return mix(static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000'000ULL +
               static_cast<std::uint64_t>(ts.tv_nsec)) ^
           (static_cast<std::uint64_t>(::getpid()) << 32) ^
           static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&anchor));
}

std::string next_unique_part()
{
    static const std::uint64_t seed = process_seed();
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t value = mix(seed + counter.fetch_add(1, std::memory_order_relaxed));
    char text[17];
    std::snprintf(text, sizeof text, "%012llx",
                  static_cast<unsigned long long>(value & 0xFFFFFFFFFFFFULL));
    return text;
}

}  // namespace

namespace detail {

std::optional<TempFile> create_temp_file_using(std::string_view dir, std::string_view prefix,
                                               std::string_view suffix,
                                               const std::function<std::string()>& next_unique)
{
    std::string base = dir.empty() ? temp_directory() : std::string(dir);
    for (int i = 0; i < kMaxTries; ++i) {
        std::string name = std::string(prefix) + next_unique() + std::string(suffix);
        std::string path = join_path(base, name);
        int fd = ::open(to_host_path(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            return TempFile{std::move(path), fd};
        if (errno != EEXIST && errno != EINTR)
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace detail

std::optional<TempFile> create_temp_file(std::string_view dir, std::string_view prefix,
                                         std::string_view suffix)
{
    return detail::create_temp_file_using(dir, prefix, suffix, next_unique_part);
}

std::string temp_directory()
{
    for (const char* name : {"TMP", "TMPDIR"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return "/tmp";
}

bool replace_file(std::string_view path, const void* data, std::size_t size)
{
    std::string dir = directory_part(path);
    auto temp = create_temp_file(dir.empty() ? "." : dir, file_part(path) + ".", ".tmp");
    if (!temp)
        return false;
    const char* p = static_cast<const char*>(data);
    bool ok = true;
    while (ok && size > 0) {
        ssize_t n = ::write(temp->fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok) {
            p += n;
            size -= static_cast<std::size_t>(n);
        }
    }
    mode_t mask = ::umask(0);
    ::umask(mask);
    ok = ok && ::fchmod(temp->fd, 0666 & ~mask) == 0;
    ok = ::close(temp->fd) == 0 && ok;
    ok = ok && rename_file(temp->path, path);
    if (!ok)
        remove_file(temp->path);
    return ok;
}

}  // namespace rzq::platform
