#include "tools/dbgjoin/context.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace rzq::dbgjoin {

Environment process_environment()
{
    return [](const char *name) -> std::optional<std::string> {
        const char *value = std::getenv(name);
        if (!value)
            return std::nullopt;
        return std::string(value);
    };
}

void Context::error(std::string_view text) const
{
    out << "dbgjoin:[error] " << text << '\n';
}

void Context::warning(std::string_view text) const
{
    out << "dbgjoin:[warning] " << text << '\n';
}

void Context::fail(std::string_view text) const
{
    error(text);
    throw Failure{};
}

namespace {

char lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

bool iequals(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

bool istarts_with(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && iequals(text.substr(0, prefix.size()), prefix);
}

bool iends_with(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && iequals(text.substr(text.size() - suffix.size()), suffix);
}

std::string trim_trailing_blanks(std::string_view text)
{
    auto end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

std::string located(std::string_view name)
{
    if (auto found = platform::find_ignoring_case(name))
        return *found;
    return std::string(name);
}

bool wildcard_match(std::string_view pattern, std::string_view name)
{
    return platform::wildcard_match(pattern, name, true);
}

std::vector<std::string> matching_files(std::string_view dir, std::string_view pattern)
{
    std::string where = dir.empty() ? std::string(".") : std::string(dir);
    std::vector<std::string> found;
    auto names = platform::list_directory(where);
    if (!names)
        return found;
    for (std::string &name : *names)
        if (wildcard_match(pattern, name) && !platform::directory_exists(platform::join_path(where, name)))
            found.push_back(std::move(name));
    return found;
}

std::optional<std::vector<std::uint8_t>> read_whole_file(std::string_view name, int *error)
{
    return platform::read_whole_file(located(name), error);
}

std::uint16_t get_u16(const std::uint8_t *p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t get_u32(const std::uint8_t *p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void put_u32(std::uint8_t *p, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace rzq::dbgjoin
