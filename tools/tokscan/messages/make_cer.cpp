// Compiles tokscan's message text (fend_x.txt) into the binary message file
// fend_x.cer: a count, an index of 11-byte entries, then each message's
// length-prefixed records.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMaxRecord = 255;
constexpr std::size_t kHeaderMinimum = 17;

struct Message {
    std::vector<std::string> records;   // header, texts, end
};

// \n, \t and \\ in a text line become the characters they name.
std::string unescape(const std::string &line)
{
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            char c = line[i + 1];
            if (c == 'n' || c == 't' || c == '\\') {
                out.push_back(c == 'n' ? '\n' : c == 't' ? '\t' : '\\');
                ++i;
                continue;
            }
        }
        out.push_back(line[i]);
    }
    return out;
}

void put32(std::string &out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

int fail(const std::string &where, const std::string &what)
{
    std::cerr << "make_cer: " << where << ": " << what << "\n";
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: make_cer messages.txt fend_x.cer\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in)
        return fail(argv[1], "cannot be read");
    std::vector<Message> messages;
    bool open = false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string where = std::string(argv[1]) + ":" + std::to_string(number);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!open && (line.empty() || line[0] == '#'))
            continue;
        if (!open) {
            if (line.size() < kHeaderMinimum || line[1] != ' ' || line[6] != ' ')
                return fail(where, "a message header is expected");
            messages.emplace_back();
            open = true;
        } else if (line.empty() || (line[0] != '-' && line[0] != '"')) {
            return fail(where, "a text line or an end line is expected");
        }
        std::string record = open && line[0] == '"' ? unescape(line) : line;
        if (record.size() > kMaxRecord)
            return fail(where, "the record is longer than 255 bytes");
        messages.back().records.push_back(record);
        if (line[0] == '-')
            open = false;
    }
    if (open)
        return fail(argv[1], "the last message has no end line");
    std::string out;
    put32(out, static_cast<std::uint32_t>(messages.size()));
    std::size_t offset = 4 + 11 * messages.size();
    for (const Message &m : messages) {
        out.append(m.records[0], 0, 7);
        put32(out, static_cast<std::uint32_t>(offset));
        for (const std::string &r : m.records)
            offset += 4 + r.size();
    }
    for (const Message &m : messages)
        for (const std::string &r : m.records) {
            put32(out, static_cast<std::uint32_t>(r.size()));
            out += r;
        }
    std::FILE *f = std::fopen(argv[2], "wb");
    if (!f)
        return fail(argv[2], "cannot be written");
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(argv[2]);
        return fail(argv[2], "cannot be written");
    }
    return 0;
}
