#include "tools/ccconv/ccconv.h"

#include <cstdio>
#include <iostream>
#include <new>
#include <optional>

#include "platform/platform.h"
#include "tools/common/option_word.h"

namespace rzq::ccconv {

namespace {

bool is_feed(char c) { return c == '\n' || c == '\f'; }

}  // namespace

std::string merge_overprint_line(std::string_view p, std::string_view o, Mode mode)
{
    if (p.size() == 1)
        return std::string(p) + std::string(o);
    if (mode != Mode::kN)
        return std::string(p) + '\r' + std::string(o);
    std::size_t start = !p.empty() && is_feed(p[0]) ? 1 : 0;
    if (p.size() > o.size()) {
        std::string out(p);
        for (std::size_t i = 0; i < o.size() && start + i < out.size(); ++i)
            out[start + i] = o[i];
        return out;
    }
    return (start ? std::string(1, p[0]) : std::string()) + std::string(o);
}

std::string convert(std::string_view input, Mode mode, int& invalid)
{
    std::string out;
    std::optional<std::string> pending;
    std::size_t at = 0;
    while (at < input.size()) {
        std::size_t end = input.find('\n', at);
        // The characters after the last line feed end no line.
        if (end == std::string_view::npos)
            break;
        std::string_view line = input.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string text;
        bool overprint = false;
        if (!line.empty()) {
            char control = line[0];
            std::string_view rest = line.substr(1);
            switch (control) {
                case ' ': text = rest; break;
                case '0': text = "\n" + std::string(rest); break;
                case '1': text = "\f" + std::string(rest); break;
                case '+': text = rest, overprint = true; break;
                default: text = line, ++invalid; break;
            }
        }
        if (!pending) {
            pending = text;
        } else if (overprint) {
            pending = merge_overprint_line(*pending, text, mode);
        } else {
            out += *pending + '\n';
            pending = text;
        }
    }
    if (pending)
        out += *pending + '\n';
    return out;
}

int run(const std::vector<std::string>& args)
{
    auto fail = [](const std::string& text) {
        std::cerr << "ccconv: " << text << "\n";
        return 1;
    };
    Mode mode = Mode::kNone;
    std::size_t i = 0;
    for (; i < args.size() && i < 2 && tools::is_option_word(args[i]); ++i) {
        char c = args[i].size() > 1 ? args[i][1] : '\0';
        if (c == 'e')
            mode = Mode::kE;
        else if (c == 'n')
            mode = Mode::kN;
        else
            return fail("unknown parameter " + args[i]);
    }
    std::string input_name = "Standard input";
    std::string text;
    try {
        if (i < args.size()) {
            input_name = args[i];
            auto bytes = platform::read_whole_file(input_name);
            if (!bytes)
                return fail("cannot open " + input_name);
            text.assign(bytes->begin(), bytes->end());
        } else {
            text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
            // The iterator stops at a read error without marking the stream.
            if (std::cin.bad() || std::ferror(stdin))
                return fail("cannot open " + input_name);
        }
    } catch (const std::bad_alloc&) {
        return fail("cannot reserve work area");
    }
    std::FILE* out = stdout;
    std::string output_name = "Standard output";
    if (i + 1 < args.size()) {
        output_name = args[i + 1];
        auto in_status = platform::file_status(input_name);
        auto out_status = platform::file_status(output_name);
        if (in_status && out_status && platform::same_file(*in_status, *out_status))
            return fail("input and output files must be different");
        out = std::fopen(platform::to_host_path(output_name).c_str(), "w");
        if (!out)
            return fail("cannot open " + output_name);
    }
    int invalid = 0;
    std::string result;
    try {
        result = convert(text, mode, invalid);
    } catch (const std::bad_alloc&) {
        if (out != stdout) {
            std::fclose(out);
            platform::remove_file(output_name);
        }
        return fail("cannot reserve work area");
    }
    bool written = std::fwrite(result.data(), 1, result.size(), out) == result.size();
    written = (out == stdout ? std::fflush(out) : std::fclose(out)) == 0 && written;
    if (!written) {
        // No half-written output stays behind.
        if (out != stdout)
            platform::remove_file(output_name);
        return fail("cannot write " + output_name);
    }
    if (invalid != 0 && mode != Mode::kE)
        std::cerr << "ccconv: invalid " << invalid << (invalid == 1 ? " line" : " lines")
                  << " carriage control conventions in " << input_name << "\n";
    return 0;
}

}  // namespace rzq::ccconv
