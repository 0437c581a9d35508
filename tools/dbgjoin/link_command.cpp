#include "tools/dbgjoin/link_command.h"

#include <array>

#include "platform/platform.h"

namespace rzq::dbgjoin {

bool is_option_item(std::string_view item)
{
    return !item.empty() && (item[0] == '-' || item[0] == '/' || item[0] == '@');
}

std::vector<std::string> split_link_words(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

namespace {

// The bytes of a command file; a file that cannot be opened, measured or
// read ends the run.
std::string command_file_text(const Context &cx, std::string_view name)
{
    std::string file = located(name);
    auto status = platform::file_status(file);
    if (!status || status->is_directory)
        cx.fail("@commandfile(link option) open error.");
    int error = 0;
    auto bytes = read_whole_file(file, &error);
    if (!bytes)
        cx.fail("fstat error.(" + std::string(name) + ")");
    if (bytes->empty())
        cx.fail("Can not read file.(" + std::string(name) + ")");
    return std::string(bytes->begin(), bytes->end());
}

// A word of LINK or of a LINK command file: with '*' or '?' every matching
// file of its directory becomes an item (directory part as written).
void add_link_word(std::vector<std::string> &items, const std::string &word)
{
    if (word.find_first_of("*?") == std::string::npos) {
        items.push_back(word);
        return;
    }
    std::size_t cut = word.find_last_of("\\/");
    std::string prefix = cut == std::string::npos ? std::string() : word.substr(0, cut + 1);
    std::string pattern = cut == std::string::npos ? word : word.substr(cut + 1);
    for (const std::string &name : matching_files(prefix, pattern))
        items.push_back(prefix + name);
}

void read_link_command_file(const Context &cx, std::string_view name, std::vector<std::string> &items)
{
    std::string text = command_file_text(cx, name);
    bool first = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        // Only a carriage return is taken off a line's end.
        if (line.back() == '\r')
            line.pop_back();
        if (!first) {
            std::size_t semi = line.find(';');
            if (semi != std::string::npos && semi + 1 < line.size())
                line.erase(semi);
        }
        first = false;
        for (const std::string &word : split_link_words(line))
            add_link_word(items, word);
    }
}

void read_386link_command_file(const Context &cx, std::string_view name, std::vector<std::string> &raw)
{
    std::string text = command_file_text(cx, name);
    std::size_t i = 0, n = text.size();
    auto word_end = [](char c) { return c == ' ' || c == '!' || c == '\r' || c == '\n'; };
    while (i < n) {
        char c = text[i];
        if (c == ' ' || c == '\n') {
            ++i;
        } else if (c == '\r') {
            i += 2;
        } else if (c == '!') {
            while (i < n && text[i] != '\n')
                ++i;
        } else {
            std::string word;
            if (c == '"') {
                std::size_t close = text.find('"', i + 1);
                if (close == std::string::npos)
                    close = n;
                word = text.substr(i + 1, close - i - 1);
                i = close < n ? close + 1 : n;
            }
            while (i < n && !word_end(text[i]))
                word += text[i++];
            if (i < n && text[i] == '\r')
                i += 2;
            else if (i < n && text[i] == '\n')
                ++i;
            if (!word.empty())
                raw.push_back(std::move(word));
        }
    }
}

void collect_386link_words(const Context &cx, const std::vector<std::string> &args, LinkCommand &cmd)
{
    std::vector<std::string> raw;
    for (const std::string &arg : args) {
        if (!arg.empty() && arg[0] == '@')
            read_386link_command_file(cx, std::string_view(arg).substr(1), raw);
        else
            raw.push_back(arg);
    }
    if (auto value = cx.env("386LINK")) {
        std::size_t i = 0;
        while (i < value->size()) {
            std::size_t end = value->find(' ', i);
            if (end == std::string::npos)
                end = value->size();
            std::string word = value->substr(i, end - i);
            i = end + 1;
            if (word.empty())
                continue;
            if (word[0] == '@')
                read_386link_command_file(cx, std::string_view(word).substr(1), raw);
            else
                raw.push_back(std::move(word));
        }
    }
    parse_link_command(cx, raw, cmd);
}

constexpr std::array startup_objects{"c0d32.obj", "c0d32dyn.obj", "c0d32x.obj",
                                     "c0x32.obj", "wildargs.obj", "qvcrt0.obj"};

constexpr std::array options_with_argument{
    "-exeformat", "-exef",     "-portexe",    "-relexe",      "-start",       "-mindata",
    "-maxdata",   "-mind",     "-maxd",       "-offset",      "-off",         "-stack",
    "-s",         "-MINREAL",  "-MAXREAL",    "-REAKBREAK",   "-CALLBUF",     "-MINIBUF",
    "-MAXIBUF",   "-NISTACK",  "-ISTSIZE",    "-map",         "-m",           "-mapnames",
    "-mapwidth",  "-mapn",     "-mapw",       "-publist",     "-publ",        "-symfile",
    "-symf",      "-define",   "-def",        "-redefine",    "-redef",       "-import",
    "-implib",    "-subsystem", "-startobj",  "-maxlinmem",   "-maxl",        "-dumpfile",
    "-makeimplib", "-makereffile", "-defstubname", "-subsys"};

constexpr std::array options_with_list{
    "-skipdefaultlib", "-skipd",  "-stub",      "-rename",  "-ren",     "-attributes",
    "-attribute",      "-attr",   "-purge",     "-order",   "-ord",     "-reclass",
    "-recl",           "-exportlib", "-export", "-empty",   "-dbgscr",  "-dbgs",
    "-dump",           "-outdump", "-symdump",  "-importdeclspec", "-binary", "-bin",
    "-endobj",         "-createsegsyms", "-segment", "-seg"};

template <std::size_t N>
bool one_of(std::string_view word, const std::array<const char *, N> &table)
{
    for (const char *entry : table)
        if (iequals(word, entry))
            return true;
    return false;
}

bool starts_option(const std::string &word)
{
    return !word.empty() && word[0] == '-';
}

}  // namespace

void parse_link_command(const Context &cx, const std::vector<std::string> &raw, LinkCommand &cmd)
{
    // Of "-exe" and "-dll" the last one is in force.
    bool dll_in_force = false;
    for (const std::string &word : raw) {
        if (iequals(word, "-exe"))
            dll_in_force = false;
        else if (iequals(word, "-dll"))
            dll_in_force = true;
    }
    std::size_t n = raw.size();
    for (std::size_t i = 0; i < n;) {
        const std::string &word = raw[i++];
        if (!is_option_item(word)) {
            bool startup = false;
            for (const char *name : startup_objects) {
                std::string_view s(name);
                if (word.size() > s.size() && iends_with(word, s))
                    startup = true;
            }
            if (!startup)
                cmd.items.push_back(word);
        } else if (iequals(word, "-libpath") || iequals(word, "-libp")) {
            for (; i < n && !starts_option(raw[i]); ++i) {
                std::string dir = raw[i];
                for (char &c : dir)
                    if (c == ',')
                        c = ';';
                cmd.library_path += dir + ";";
            }
        } else if (iequals(word, "-lib") || iequals(word, "-l")) {
            for (; i < n && !starts_option(raw[i]); ++i) {
                const std::string &list = raw[i];
                std::size_t start = 0;
                while (start <= list.size()) {
                    std::size_t comma = list.find(',', start);
                    if (comma == std::string::npos)
                        comma = list.size();
                    std::string piece = list.substr(start, comma - start);
                    start = comma + 1;
                    if (piece.empty())
                        continue;
                    if (!(piece.size() >= 5 && iends_with(piece, ".lib")))
                        piece += ".lib";
                    cmd.items.push_back(std::move(piece));
                }
            }
        } else if (iequals(word, "-exe")) {
            if (!dll_in_force && i < n)
                cmd.items.push_back("/OUT:" + raw[i++]);
        } else if (iequals(word, "-dll")) {
            if (dll_in_force && i < n) {
                const std::string &name = raw[i++];
                bool has_extension = name.size() > 4 && iends_with(name, ".DLL");
                cmd.items.push_back("/OUT:" + name + (has_extension ? "" : ".dll"));
                cmd.items.push_back("/DLL");
            }
        } else if (one_of(word, options_with_argument)) {
            if (i < n)
                ++i;
        } else if (one_of(word, options_with_list)) {
            while (i < n && !starts_option(raw[i]))
                ++i;
        }
    }
    if (auto lib = cx.env("LIB"))
        cmd.library_path += *lib + ";";
    if (auto linkcmd = cx.env("LINKCMD"))
        cmd.library_path += *linkcmd + ";";
}

LinkCommand read_link_command(const Context &cx, const std::vector<std::string> &args)
{
    LinkCommand cmd;
    for (const std::string &arg : args)
        if (iequals(arg, "/TLINK2") || iequals(arg, "-TLINK2"))
            cmd.link_syntax = true;
    if (cmd.link_syntax) {
        if (auto value = cx.env("LINK"))
            for (const std::string &word : split_link_words(*value))
                add_link_word(cmd.items, word);
        for (const std::string &arg : args) {
            if (!arg.empty() && arg[0] == '@')
                read_link_command_file(cx, std::string_view(arg).substr(1), cmd.items);
            else
                cmd.items.push_back(arg);
        }
    } else {
        collect_386link_words(cx, args, cmd);
    }
    for (std::string &item : cmd.items)
        item = trim_trailing_blanks(item);
    return cmd;
}

}  // namespace rzq::dbgjoin
