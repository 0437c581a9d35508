// In-memory line source for the line-reader tests.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "front/scan/lines.h"

namespace rzq::scan::testing {

using Files = std::map<std::string, std::string>;

class MemorySource final : public LineSource {
public:
    // files["main.f"] is the source; other entries are INCLUDE files.
    explicit MemorySource(std::map<std::string, std::string> files, std::string top = "main.f")
        : files_(std::move(files)), top_(std::move(top)) {
        push(top_);
    }
    int read(char* buffer, std::uint32_t* length) override {
        if (stack_.empty()) return 2;
        Level& l = stack_.back();
        if (l.next >= l.lines.size()) {
            if (stack_.size() == 1) {
                stack_.clear();
                return 2;
            }
            stack_.pop_back();
            *length = 0;
            return 7;
        }
        const std::string& s = l.lines[l.next++];
        std::size_t kept = s.size() > 255 ? 255 : s.size();
        s.copy(buffer, kept);
        buffer[kept] = '\0';
        *length = static_cast<std::uint32_t>(s.size());
        return 1;
    }
    int open_include(const std::string& name, std::string& full_name) override {
        opened.push_back(name);
        if (!files_.count(name)) return 12;
        for (const Level& l : stack_)
            if (l.name == name) return 24;
        push(name);
        full_name = name;
        return 0;
    }
    int include_depth() const override { return static_cast<int>(stack_.size()) - 1; }
    void option_line(const std::string& text, bool first_unit) override {
        option_lines.push_back(text);
        option_first_unit.push_back(first_unit);
    }
    std::string source_name() const override { return top_; }

    std::vector<std::string> opened;
    std::vector<std::string> option_lines;
    std::vector<bool> option_first_unit;

private:
    struct Level {
        std::string name;
        std::vector<std::string> lines;
        std::size_t next = 0;
    };
    void push(const std::string& name) {
        Level l;
        l.name = name;
        std::istringstream in(files_[name]);
        std::string line;
        while (std::getline(in, line)) l.lines.push_back(line);
        stack_.push_back(l);
    }
    std::map<std::string, std::string> files_;
    std::string top_;
    std::vector<Level> stack_;
};

// Every statement of a source, read to the end.
inline std::vector<ScannedStatement> read_all(LineSource& source, const LineOptions& options) {
    StatementReader reader(source, options);
    std::vector<ScannedStatement> r;
    ScannedStatement s;
    while (r.size() < 10000 && reader.next(s)) r.push_back(s);
    return r;
}

// The statements only (those with an initial record).
inline std::vector<ScannedStatement> statements_of(const std::vector<ScannedStatement>& all) {
    std::vector<ScannedStatement> r;
    for (const auto& s : all)
        if (s.initial >= 0) r.push_back(s);
    return r;
}

inline const ScanLine& first(const ScannedStatement& s) { return s.lines[s.initial]; }

}  // namespace rzq::scan::testing
