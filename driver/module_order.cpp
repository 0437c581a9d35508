#include "driver/module_order.h"

#include <cpuid.h>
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
    while ((c = std::fgetc(f)) != EOF) {
        pending = true;
        if (c == '\n' || line.size() == kMaxLine) {
            order.push_back(line);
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
        order.push_back(line);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok)
        return false;
    sources = std::move(order);
    return true;
}

std::vector<std::string> module_order_arguments(const std::vector<std::string>& compiler_words,
                                                const std::string& list_file,
                                                const std::string& result_file)
{
    std::vector<std::string> a = compiler_words;
    a.push_back("-ndnet=" + list_file);
    a.push_back("-File");
    a.push_back("-Z");
    a.push_back(result_file);
    return a;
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

}  // namespace rzq::drv
