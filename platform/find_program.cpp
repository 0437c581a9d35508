// Program lookup on PATH for the drivers: absolute directories only.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/platform.h"

namespace rzq::platform {

std::optional<std::string> find_program_on_path(std::string_view name)
{
    if (name.empty())
        return std::nullopt;
    for (char c : name)
        if (is_separator(c))
            return std::nullopt;
    const char* path = std::getenv("PATH");
    if (!path)
        return std::nullopt;
    std::string_view rest(path);
    while (true) {
        std::size_t end = rest.find(':');
        std::string_view dir = rest.substr(0, end);
        if (!dir.empty() && dir.front() == '/') {
            std::string candidate = join_path(dir, name);
            struct stat st;
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return std::nullopt;
}

}  // namespace rzq::platform
