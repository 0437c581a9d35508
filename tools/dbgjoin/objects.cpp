#include "tools/dbgjoin/objects.h"

#include "platform/platform.h"

namespace rzq::dbgjoin {

namespace {

// name with its last three characters replaced by ext.
std::string with_last_three(std::string_view name, std::string_view ext)
{
    std::string out(name.substr(0, name.size() >= 3 ? name.size() - 3 : 0));
    return out + std::string(ext);
}

// The part after the last '\', ':' or '/'.
std::string base_name(std::string_view name)
{
    auto cut = name.find_last_of("\\:/");
    return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

bool ends_separator(std::string_view dir)
{
    return !dir.empty() && platform::is_separator(dir.back());
}

std::string in_directory(std::string_view dir, std::string_view name)
{
    return std::string(dir) + (ends_separator(dir) ? "" : "\\") + std::string(name);
}

// The ';'-separated directories of a list, quotes removed, empty ones left
// out.
std::vector<std::string> directory_list(std::string_view list)
{
    std::vector<std::string> dirs;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string_view::npos)
            end = list.size();
        std::string dir;
        for (char c : list.substr(start, end - start))
            if (c != '"')
                dir += c;
        if (!dir.empty())
            dirs.push_back(std::move(dir));
        start = end + 1;
    }
    return dirs;
}

void name_image(const LinkCommand &cmd, LinkObjects &objs)
{
    const std::string *output = nullptr;
    for (const std::string &item : cmd.items)
        if (istarts_with(item, "/out") || istarts_with(item, "-out"))
            output = &item;
    std::string_view ext = objs.dll ? "DLL" : "EXE";
    if (output) {
        std::string n = output->size() > 5 ? output->substr(5) : std::string();
        if (output->size() > 4 && iends_with(*output, objs.dll ? ".DLL" : ".EXE")) {
            objs.image = with_last_three(n, ext);
            objs.debug_file = with_last_three(objs.image, "ydg");
            return;
        }
        objs.image = n;
        std::size_t dot = objs.dll ? n.rfind('.') : n.find('.');
        if (dot == std::string::npos || dot == 0)
            objs.debug_file = n + ".ydg";
        else
            objs.debug_file = n.substr(0, dot) + ".ydg";
        return;
    }
    if (objs.objects.empty())
        return;
    const std::string &first = objs.objects.back();
    std::string base = base_name(first);
    if (first.size() > 4 && iends_with(first, ".OBJ")) {
        objs.image = with_last_three(base, ext);
    } else {
        std::size_t dot = base.find('.');
        objs.image = (dot == std::string::npos ? base : base.substr(0, dot)) + "." + std::string(ext);
    }
    objs.debug_file = with_last_three(objs.image, "ydg");
}

// The open entry (non-empty name) equal to one of the names.
std::optional<std::size_t> find_entry(const std::vector<std::string> &names,
                                      const std::vector<Identification> &table)
{
    for (const std::string &name : names)
        for (std::size_t k = 0; k < table.size(); ++k)
            if (!table[k].name.empty() && table[k].name == name)
                return k;
    return std::nullopt;
}

// Matches every "*.obj" file of dir against the open entries; with
// first_only the search ends at the first file that matches. True when
// a file matched.
bool search_directory(const Context &cx, std::string_view dir, std::vector<Identification> &table,
                      bool first_only)
{
    bool matched = false;
    for (const std::string &name : matching_files(dir, "*.obj")) {
        std::string path = in_directory(dir, name);
        if (auto k = match_object_identification(cx, path, table)) {
            table[*k].object = path;
            table[*k].name.clear();
            matched = true;
            if (first_only)
                break;
        }
    }
    return matched;
}

}  // namespace

std::string side_file_name(std::string_view object)
{
    if (object.size() > 4 && iends_with(object, ".OBJ"))
        return with_last_three(object, "DGQ");
    std::size_t dot = object.find('.');
    return std::string(object.substr(0, dot)) + ".DGQ";
}

bool is_coff_object(std::string_view name)
{
    int error = 0;
    auto bytes = read_whole_file(name, &error);
    return bytes && bytes->size() >= 2 && get_u16(bytes->data()) == machine_i386;
}

bool is_archive_library(const Context &cx, std::string_view name)
{
    auto dir = find_library_directory(cx, cx.env("LIB"), name);
    if (!dir)
        return false;
    int error = 0;
    auto bytes = read_whole_file(in_directory(*dir, base_name(name)), &error);
    return bytes && bytes->size() >= 7 && iequals(std::string_view(reinterpret_cast<const char *>(bytes->data()), 7),
                                                  "!<arch>");
}

std::optional<std::string> find_library_directory(const Context &cx, const std::optional<std::string> &list,
                                                  std::string_view name)
{
    auto up_to_last_separator = [](std::string_view path) {
        auto cut = path.find_last_of("\\/");
        return std::string(cut == std::string_view::npos ? std::string_view() : path.substr(0, cut));
    };
    std::string cwd = platform::current_directory();
    std::string tried;
    if (name.size() >= 3 && name[1] == ':' && name[2] == '\\')
        return up_to_last_separator(name);
    if (name.size() >= 2 && name[1] == ':') {
        // No drives here: the current directory stands for drive X's.
        tried = in_directory(cwd, name.substr(2));
    } else if (!name.empty() && platform::is_separator(name[0])) {
        tried = std::string(name);
    } else {
        tried = in_directory(cwd, name);
        if (!platform::file_exists(located(tried)) && list) {
            for (const std::string &dir : directory_list(*list)) {
                tried = in_directory(dir, name);
                if (platform::file_exists(located(tried)))
                    break;
            }
        }
    }
    if (platform::file_exists(located(tried)))
        return up_to_last_separator(tried);
    cx.error("No such library or directory.(" + tried + ") ");
    return std::nullopt;
}

bool coff_identifications(const std::vector<std::uint8_t> &bytes, std::size_t header,
                          std::vector<std::string> &names)
{
    if (header + 20 > bytes.size())
        return false;
    std::uint64_t table = get_u32(&bytes[header + 8]);
    std::uint64_t count = get_u32(&bytes[header + 12]);
    if (table == 0 || count == 0)
        return true;
    std::uint64_t strings = table + 18 * count;
    if (strings + 4 > bytes.size())
        return false;
    std::uint64_t strings_size = get_u32(&bytes[strings]);
    if (strings_size < 4 || strings + strings_size > bytes.size())
        return false;
    for (std::uint64_t i = 0; i < count; i += 1 + bytes[table + 18 * i + 17]) {
        const std::uint8_t *record = &bytes[table + 18 * i];
        if (get_u32(record) != 0)
            continue;
        std::uint64_t offset = get_u32(record + 4);
        if (offset >= strings_size)
            return false;
        const char *text = reinterpret_cast<const char *>(&bytes[strings + offset]);
        std::string_view rest(text, strings_size - offset);
        std::string_view name = rest.substr(0, rest.find('\0'));
        if (istarts_with(name, identification_prefix))
            names.emplace_back(name);
    }
    return true;
}

std::vector<Identification> read_image_identifications(const Context &cx, std::string_view image)
{
    int error = 0;
    auto bytes = read_whole_file(image, &error);
    if (!bytes)
        cx.fail(std::string(image) + " file open error.");
    if (bytes->size() < 64)
        cx.fail(std::string(image) + " read error.");
    std::size_t header = std::size_t{get_u32(&(*bytes)[60])} + 4;
    if (header + 20 > bytes->size())
        cx.fail(std::string(image) + " read error.");
    if (get_u16(&(*bytes)[header]) != machine_i386)
        cx.fail(std::string(image) + " not executable format.");
    std::vector<std::string> names;
    if (!coff_identifications(*bytes, header, names))
        cx.fail(std::string(image) + " read error.");
    std::vector<Identification> table;
    for (std::string &name : names)
        table.push_back({std::move(name), {}});
    return table;
}

std::optional<std::size_t> match_object_identification(const Context &cx, std::string_view object,
                                                       const std::vector<Identification> &table)
{
    int error = 0;
    auto bytes = read_whole_file(object, &error);
    if (!bytes)
        cx.fail(std::string(object) + " file open error.(" + std::to_string(error) + ")");
    if (bytes->size() < 2 || get_u16(bytes->data()) != machine_i386)
        return std::nullopt;
    std::vector<std::string> names;
    if (!coff_identifications(*bytes, 0, names))
        cx.fail(std::string(object) + " read error.");
    return find_entry(names, table);
}

LinkObjects sort_link_items(const Context &cx, const LinkCommand &cmd)
{
    LinkObjects objs;
    for (const std::string &item : cmd.items)
        if (iequals(item, "/DLL") || iequals(item, "-DLL"))
            objs.dll = true;
    for (const std::string &item : cmd.items) {
        if (is_option_item(item) || item.empty())
            continue;
        if (item.size() > 4 && iends_with(item, ".LIB"))
            objs.libraries.insert(objs.libraries.begin(), item);
        else if (item.size() > 4 && iends_with(item, ".OBJ"))
            objs.objects.insert(objs.objects.begin(), item);
        else if (item.find('.') == std::string::npos)
            objs.objects.insert(objs.objects.begin(), item + ".OBJ");
        else if (is_coff_object(item))
            objs.objects.insert(objs.objects.begin(), item);
        else if (is_archive_library(cx, item))
            objs.libraries.insert(objs.libraries.begin(), item);
    }
    for (const std::string &object : objs.objects)
        objs.side_files.push_back(side_file_name(object));
    name_image(cmd, objs);
    return objs;
}

void match_objects(const Context &cx, const LinkCommand &cmd, LinkObjects &objs)
{
    std::vector<Identification> table = read_image_identifications(cx, objs.image);
    for (const std::string &object : objs.objects) {
        if (auto k = match_object_identification(cx, object, table)) {
            table[*k].object = object;
            table[*k].name.clear();
        }
    }
    auto unmatched = [&] {
        for (const Identification &entry : table)
            if (entry.object.empty())
                return true;
        return false;
    };
    if (table.empty() || !unmatched())
        return;
    std::optional<std::string> merge_path = cx.env("KWZ_MERG_PATH");
    std::optional<std::string> library_dirs = cmd.link_syntax ? cx.env("LIB") : std::optional(cmd.library_path);
    for (std::size_t k = 0; k < table.size(); ++k) {
        if (!table[k].object.empty())
            continue;
        if (merge_path) {
            for (const std::string &dir : directory_list(*merge_path))
                if (search_directory(cx, dir, table, true))
                    break;
        }
        if (!table[k].object.empty())
            continue;
        std::optional<std::string> previous;
        for (const std::string &library : objs.libraries) {
            auto dir = find_library_directory(cx, library_dirs, library);
            if (!dir)
                continue;
            if (previous && iequals(*previous, *dir))
                continue;
            previous = dir;
            search_directory(cx, *dir, table, false);
        }
    }
    objs.objects.clear();
    objs.side_files.clear();
    for (const Identification &entry : table) {
        if (entry.object.empty())
            continue;
        objs.objects.push_back(entry.object);
        objs.side_files.push_back(with_last_three(entry.object, "DGQ"));
    }
}

}  // namespace rzq::dbgjoin
