#include "driver/response_file.h"

#include <cstdio>
#include <map>

namespace rzq::drv {

bool read_text_file(const std::string& path, std::string& text)
{
    std::FILE* f = std::fopen(platform::to_host_path(path).c_str(), "rb");
    if (!f)
        return false;
    text.clear();
    char buffer[4096];
    std::size_t n;
    bool ok = true;
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        text.append(buffer, n);
        ok = text.size() <= kTextFileLimit;
    }
    ok = ok && !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool split_response_text(std::string_view text, std::vector<std::string>& words,
                         std::string& error)
{
    int line = 1;
    // A UTF-8 byte-order mark that opens the text is none of its words.
    std::size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    bool line_start = true;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            line_start = true;
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
            continue;
        }
        if (line_start && c == '#') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        line_start = false;
        std::string word;
        bool quoted = false, nul = false;
        while (i < text.size()) {
            c = text[i];
            if (c == '\n' || c == '\r') {
                if (quoted) {
                    error = "a quoted word is not closed on line " + std::to_string(line);
                    return false;
                }
                break;
            }
            if (!quoted && (c == ' ' || c == '\t' || c == '\f' || c == '\v'))
                break;
            if (c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
                word.push_back('"');
                i += 2;
                continue;
            }
            if (c == '"') {
                quoted = !quoted;
                ++i;
                continue;
            }
            if (c == '\0')
                nul = true;
            word.push_back(c);
            ++i;
        }
        if (quoted) {
            error = "a quoted word is not closed on line " + std::to_string(line);
            return false;
        }
        if (nul) {
            error = "the word " + shown_word(word) + " on line " + std::to_string(line) +
                    " holds a NUL byte";
            return false;
        }
        words.push_back(std::move(word));
    }
    return true;
}

namespace {

struct Expansion {
    std::size_t words = 0;  // of all files read, at each reading
    // The words of each file read, by its name: a file named again is not
    // read again.
    std::map<std::string, std::vector<std::string>> files;
};

bool expand_into(const std::vector<std::string>& in, std::vector<std::string>& out, int depth,
                 Expansion& x, std::string& error)
{
    for (const std::string& word : in) {
        if (word == "@") {
            error = "An @ names no response file.";
            return false;
        }
        if (word.size() < 2 || word[0] != '@') {
            out.push_back(word);
            continue;
        }
        std::string name = word.substr(1);
        if (depth >= kMaxResponseNesting) {
            error = "The response file " + name + " is nested more than " +
                    std::to_string(kMaxResponseNesting) + " levels deep.";
            return false;
        }
        auto found = x.files.find(name);
        if (found == x.files.end()) {
            std::string text;
            if (!read_text_file(name, text)) {
                error = "The response file " + name + " cannot be read.";
                return false;
            }
            std::vector<std::string> words;
            std::string why;
            if (!split_response_text(text, words, why)) {
                error = "In the response file " + name + ", " + why + ".";
                return false;
            }
            found = x.files.emplace(name, std::move(words)).first;
        }
        const std::vector<std::string>& words = found->second;
        if (words.size() > kMaxResponseWords - x.words) {
            error = "The response files hold more than " + std::to_string(kMaxResponseWords) +
                    " words together (at " + name + ").";
            return false;
        }
        x.words += words.size();
        if (!expand_into(words, out, depth + 1, x, error))
            return false;
    }
    return true;
}

}  // namespace

bool expand_response_files(std::vector<std::string>& words, std::string& error)
{
    std::vector<std::string> out;
    Expansion x;
    if (!expand_into(words, out, 0, x, error))
        return false;
    words = std::move(out);
    return true;
}

std::string quoted_word(const std::string& w)
{
    std::string q = "\"";
    for (char c : w) {
        if (c == '"')
            q += '\\';
        q += c;
    }
    return q + "\"";
}

std::string shown_word(const std::string& w)
{
    bool plain = !w.empty();
    for (unsigned char c : w)
        if (c <= ' ' || c == 0x7f || c == '"')
            plain = false;
    if (plain)
        return w;
    std::string q = "\"";
    for (unsigned char c : w) {
        if (c == '"' || c == '\\') {
            q += '\\';
            q += static_cast<char>(c);
        } else if (c < ' ' || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            q += hex;
        } else {
            q += static_cast<char>(c);
        }
    }
    return q + "\"";
}

}  // namespace rzq::drv
