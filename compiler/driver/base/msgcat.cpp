// Build tool: reads the message source file and writes the short and long
// message catalogues.
//
//   rzq_msgcat SOURCE OUTDIR
//
// Source lines: NNNN L "short text" ["long text"]
//   NNNN  four-digit message number, L severity letter i, w, s or u;
//   texts are C-style quoted strings (\n \t \" \\); the long text defaults to
//   the short one. '#' starts a comment line; blank lines are ignored.
// Each catalogue entry is the severity letter, a space and the text; numbers
// without a message get an empty entry.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "catalogue_format.h"

namespace {

struct Message {
    char severity;
    std::string short_text, long_text;
};

bool parse_quoted(const std::string& line, std::size_t& pos, std::string& out) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    if (pos >= line.size() || line[pos] != '"') return false;
    ++pos;
    out.clear();
    while (pos < line.size() && line[pos] != '"') {
        char c = line[pos++];
        if (c == '\\') {
            if (pos >= line.size()) return false;
            char e = line[pos++];
            switch (e) {
                case 'n': c = '\n'; break;
                case 't': c = '\t'; break;
                case '"': c = '"'; break;
                case '\\': c = '\\'; break;
                default: return false;
            }
        }
        out.push_back(c);
    }
    if (pos >= line.size()) return false;
    ++pos;
    return true;
}

bool write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: rzq_msgcat SOURCE OUTDIR\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[1] << ": cannot open\n";
        return 1;
    }
    std::map<int, Message> messages;
    std::string line;
    int lineno = 0;
    while (std::getline(in, line)) {
        ++lineno;
        auto fail = [&](const char* what) {
            std::cerr << argv[1] << ":" << lineno << ": " << what << "\n";
            return 1;
        };
        std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos || line[first] == '#') continue;
        if (line.size() < 6 || line.find_first_not_of("0123456789") != 4 || line[4] != ' ')
            return fail("expected a four-digit message number and a space");
        int number = std::stoi(line.substr(0, 4));
        char sev = line[5];
        if (number < 1) return fail("message numbers start at 1");
        if (sev != 'i' && sev != 'w' && sev != 's' && sev != 'u')
            return fail("severity must be i, w, s or u");
        Message m{sev, {}, {}};
        std::size_t pos = 6;
        if (!parse_quoted(line, pos, m.short_text)) return fail("bad short text");
        std::size_t rest = line.find_first_not_of(' ', pos);
        if (rest == std::string::npos) {
            m.long_text = m.short_text;
        } else {
            if (!parse_quoted(line, pos, m.long_text)) return fail("bad long text");
            if (line.find_first_not_of(' ', pos) != std::string::npos)
                return fail("text after the long text");
        }
        if (!messages.emplace(number, m).second) return fail("duplicate message number");
    }
    int count = messages.empty() ? 0 : messages.rbegin()->first;
    std::vector<std::string> shorts(count), longs(count);
    for (auto& [n, m] : messages) {
        shorts[n - 1] = std::string(1, m.severity) + " " + m.short_text;
        longs[n - 1] = std::string(1, m.severity) + " " + m.long_text;
    }
    std::string dir = argv[2];
    for (auto [name, texts] : {std::pair{"rzq_smsg", &shorts}, std::pair{"rzq_lmsg", &longs}}) {
        std::string path = dir + "/" + name;
        if (!write_file(path, rzq::driver::encode_catalogue(*texts))) {
            std::cerr << path << ": cannot write\n";
            return 1;
        }
    }
    return 0;
}
