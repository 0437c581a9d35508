#include "driver/files.h"

#include <cctype>
#include <filesystem>

#include "platform/platform.h"

namespace rzq::drv {

namespace {

bool ends_with_ignoring_case(std::string_view name, std::string_view ending)
{
    if (name.size() <= ending.size())
        return false;
    std::string_view tail = name.substr(name.size() - ending.size());
    for (std::size_t i = 0; i < ending.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != ending[i])
            return false;
    return true;
}

}  // namespace

FileKind classify_file(std::string_view name)
{
    struct Ending {
        const char* text;
        FileKind kind;
    };
    static constexpr Ending kEndings[] = {
        {".f", FileKind::kFixedSource},    {".for", FileKind::kFixedSource},
        {".f90", FileKind::kFreeSource},   {".z90", FileKind::kFreeSource},
        {".obj", FileKind::kObject},       {".lib", FileKind::kLibrary},
        {".rc", FileKind::kResourceScript}, {".res", FileKind::kResource},
    };
    std::string_view base = name.substr(name.find_last_of("/\\") == std::string_view::npos
                                            ? 0
                                            : name.find_last_of("/\\") + 1);
    for (const Ending& e : kEndings)
        if (ends_with_ignoring_case(base, e.text))
            return e.kind;
    return FileKind::kUnknown;
}

bool is_source(FileKind kind)
{
    return kind == FileKind::kFixedSource || kind == FileKind::kFreeSource;
}

bool has_source_ending(std::string_view name)
{
    if (is_source(classify_file(name)))
        return true;
    for (const char* ending : {".f95", ".f03", ".f08", ".ftn", ".fpp"})
        if (ends_with_ignoring_case(platform::file_part(name), ending))
            return true;
    return false;
}

std::string replace_extension(std::string_view name, std::string_view extension)
{
    std::string base = platform::file_part(name);
    std::size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0)
        base.resize(dot);
    return base + std::string(extension);
}

std::string with_default_ending(const std::string& name, std::string_view ending)
{
    return platform::file_part(name).find('.') == std::string::npos ? name + std::string(ending) : name;
}

std::string replace_extension_in_place(std::string_view name, std::string_view extension)
{
    std::size_t slash = name.find_last_of("/\\");
    std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    std::size_t dot = name.rfind('.');
    std::string base(name);
    if (dot != std::string_view::npos && dot > start)
        base.resize(dot);
    return base + std::string(extension);
}

void remove_object(const std::string& object)
{
    platform::remove_file(object);
    platform::remove_file(replace_extension_in_place(object, ".dgq"));
}

std::string file_argument(const std::string& name)
{
    return !name.empty() && name[0] == '-' ? "./" + name : name;
}

std::string outside_file_argument(const std::string& name)
{
    return file_argument(platform::to_host_path(name));
}

bool same_file(const std::string& a, const std::string& b)
{
    namespace fs = std::filesystem;
    fs::path ha = platform::to_host_path(a), hb = platform::to_host_path(b);
    std::error_code ea, eb;
    fs::path pa = fs::weakly_canonical(fs::absolute(ha, ea), ea);
    fs::path pb = fs::weakly_canonical(fs::absolute(hb, eb), eb);
    if (!ea && !eb && pa == pb)
        return true;
    std::error_code e;
    return fs::equivalent(ha, hb, e) && !e;
}

bool is_device(const std::string& name)
{
    auto status = platform::file_status(name);
    return status && !status->is_regular && !status->is_directory;
}

}  // namespace rzq::drv
