#include "driver/module_order.h"

#include <cstdio>

#include "driver/work_files.h"

namespace rzq::drv {

namespace {
constexpr std::size_t kMaxLine = 4095;
}

std::optional<std::string> write_module_order_list(const std::vector<std::string>& sources)
{
    auto path = create_work_file("dnet", ".lst");
    if (!path)
        return std::nullopt;
    std::FILE* f = std::fopen(path->c_str(), "w");
    bool ok = f != nullptr;
    for (const auto& s : sources)
        if (ok && std::fprintf(f, "%s\n", s.c_str()) < 0)
            ok = false;
    if (f && std::fclose(f) != 0)
        ok = false;
    if (!ok) {
        remove_work_file(*path);
        return std::nullopt;
    }
    return path;
}

bool read_module_order(const std::string& path, std::vector<std::string>& sources)
{
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        return false;
    std::vector<std::string> order;
    std::string line;
    int c;
    bool pending = false;
    auto unquoted = [](const std::string& name) {
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            return name.substr(1, name.size() - 2);
        return name;
    };
    while ((c = std::fgetc(f)) != EOF) {
        pending = true;
        if (c == '\n' || line.size() == kMaxLine) {
            order.push_back(unquoted(line));
            line.clear();
            pending = c != '\n';
            if (c != '\n')
                line.push_back(static_cast<char>(c));
            continue;
        }
        line.push_back(static_cast<char>(c));
    }
    // A last line without its line end keeps all its characters.
    if (pending && !line.empty())
        order.push_back(unquoted(line));
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok)
        return false;
    sources = std::move(order);
    return true;
}

std::vector<std::string> module_order_compiler_words(const DriverOptions& o)
{
    std::vector<std::string> a = {std::string("-X") + o.language_level};
    if (o.form == FileKind::kFreeSource)
        a.push_back("-Free");
    else if (o.form == FileKind::kFixedSource)
        a.push_back("-Fixed");
    for (const auto& d : o.include_dirs) a.push_back("-I" + d);
    for (const auto& d : o.module_dirs) a.push_back("-M" + d);
    bool module_order = false;
    for (const auto& w : o.compiler_args) {
        a.push_back(w);
        if (w.size() > 2 && w.starts_with("-A") && w.find('m', 2) != std::string::npos)
            module_order = true;
    }
    if (!module_order)
        a.push_back("-Am");
    return a;
}

std::vector<std::string> module_order_arguments(const std::vector<std::string>& compiler_words,
                                                const std::string& list_file,
                                                const std::string& result_file)
{
    std::vector<std::string> a = compiler_words;
    // A module that no source defines (OMP_LIB, one of a module directory)
    // does not hide the sources' modules used after it.
    a.push_back("-Kpass-unknown");
    a.push_back("-ndnet=" + list_file);
    a.push_back("-File");
    a.push_back("-Z");
    a.push_back(result_file);
    return a;
}

}  // namespace rzq::drv
