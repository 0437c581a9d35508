// Pieces shared by the two line readers: reading lines and switching source
// files, the statement-end scan with its character context, INCLUDE lines,
// '#' line markers and option lines.
#include "front/scan/characters.h"
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "driver/base/command_line.h"
#include "driver/base/diagnostics.h"
#include "driver/base/long_options.h"
#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "driver/base/option_lines.h"
#include "driver/base/source_input.h"
#include "front/scan/lines.h"

namespace rzq::scan {

namespace {


class FrameLineSource final : public LineSource {
public:
    int read(char* buffer, std::uint32_t* length) override {
        char line[driver::kLineBufferSize + 4];
        for (;;) {
            std::uint32_t n = 0;
            int answer = driver::read_stacked_line(line, &n);
            if (answer == driver::kReopenFailed) driver::report_fatal_error(101, 1046);
            if (answer == driver::kIncludeEnded) {
                back_to_source_ = driver::ctx().include_depth == 1;
                *length = 0;
                buffer[0] = '\0';
                return 7;
            }
            if (answer == driver::kSourceEnded) {
                if (back_to_source_) {   // once after an INCLUDE file returned to the top file
                    back_to_source_ = false;
                    continue;
                }
                *length = 0;
                buffer[0] = '\0';
                return 2;
            }
            back_to_source_ = false;
            // A NUL inside the line is one of its characters.
            std::size_t kept = std::max<std::size_t>(std::strlen(line), n);
            if (kept > static_cast<std::size_t>(kMaxKept)) kept = kMaxKept;
            std::memcpy(buffer, line, kept);
            buffer[kept] = '\0';
            *length = n > 32767 ? 32767 : n;
            return 1;
        }
    }
    int open_include(const std::string& name, std::string& full_name) override {
        const char* out = nullptr;
        std::uint32_t length = 0;
        int answer = driver::open_include_file(name.c_str(), &out, &length);
        if (answer == driver::kIncludeOpened && out) full_name.assign(out, length);
        return answer;
    }
    int include_depth() const override { return driver::ctx().include_depth; }
    void option_line(const std::string& text, bool first_unit) override {
        driver::process_option_line(text.c_str(), first_unit ? 1 : 0);
    }
    std::string source_name() const override {
        const char* name = driver::ctx().source_name;
        return name ? name : "";
    }
    void read_again() override {
        driver::CompilerContext& c = driver::ctx();
        if (c.include_depth == 0) c.base_pushback = 1;
        else c.pushback = 1;
    }
    void set_source_name(const std::string& name) override {
        // A file record of our own for the frame's copy.
        std::vector<char> storage(offsetof(driver::SourceFileEntry, name) + name.size() + 1);
        auto* entry = reinterpret_cast<driver::SourceFileEntry*>(storage.data());
        entry->name_length = static_cast<std::uint16_t>(name.size());
        std::memcpy(entry->name, name.c_str(), name.size() + 1);
        driver::set_source_name(entry);
    }

private:
    bool back_to_source_ = false;
};

}  // namespace

bool backslash_escapes_on(const driver::OptionBlock& block) { return block.a_E != 0; }

LineOptions line_options_from(const driver::OptionBlock& block) {
    LineOptions o;
    o.fixed_form = block.fixed_form != 0;
    o.backslash_escapes = backslash_escapes_on(block);
    o.multibyte = block.multibyte != 0;
    o.managed = block.managed_target != 0;
    o.language_level = block.language_level;
    o.openmp = driver::openmp_directives();
    return o;
}

LineSource& frame_line_source() {
    static FrameLineSource source;
    return source;
}

StatementReader::StatementReader(LineSource& source, const LineOptions& options)
    : source_(source), options_(options) {
    SourceFileRecord top;
    top.name = source.source_name();
    top.number = 1;
    files_.push_back(top);
}

bool StatementReader::next(ScannedStatement& out) {
    out.clear();
    if (done_) return false;
    return options_.fixed_form ? next_fixed(out) : next_free(out);
}

ScanLine StatementReader::current_file_marker() const {
    ScanLine m;
    m.record_flags = kRecFileMarker;
    m.text = files_[current_file_].name;
    m.line_number = static_cast<std::uint32_t>(m.text.size());
    m.kind = static_cast<std::uint8_t>(depth_);
    m.start_column = -1;
    return m;
}

// Reads the next physical line into line_; an ended INCLUDE file switches
// back and leaves a file-marker record in pending_markers_ (status 7 is
// answered so the forms can check an open continuation).
int StatementReader::read_line() {
    char buffer[kMaxKept + 1];
    std::uint32_t length = 0;
    int status = source_.read(buffer, &length);
    if (status == 7) {
        include_ended();
        return 7;
    }
    if (status != 1) {
        line_.clear();
        line_length_ = 0;
        ended_ = true;
        return 2;
    }
    // The buffer holds the line's characters up to its length (a NUL among them).
    line_.assign(buffer, std::min<std::size_t>(std::max<std::size_t>(std::strlen(buffer), length), kMaxKept));
    line_length_ = length;
    if (resume_column_ >= 0) {   // a line held over a unit split, resumed after its ';'
        if (static_cast<std::size_t>(resume_column_) < line_.size()) part_start_ = resume_column_;
        resume_column_ = -1;
    }
    // A Ctrl-Z at the end of the line is dropped.
    if (!line_.empty() && line_.back() == '\x1a') {
        line_.pop_back();
        if (line_length_) --line_length_;
    }
    ++line_counter();
    return 1;
}

void StatementReader::switch_to_include(const std::string& full_name) {
    int found = -1;
    for (std::size_t i = 0; i < files_.size(); ++i)
        if (files_[i].name == full_name) found = static_cast<int>(i);
    if (found < 0) {
        SourceFileRecord r;
        r.name = full_name;
        r.number = static_cast<std::int16_t>(files_.back().number + 1);
        files_.push_back(r);
        found = static_cast<int>(files_.size() - 1);
    }
    files_[found].ended = false;
    files_[found].line_counter = 0;
    files_[found].parent = current_file_;
    current_file_ = found;
    ++depth_;
}

int StatementReader::release_line() {
    int column = part_start_;
    if (have_line_ || part_start_ >= 0) {
        source_.read_again();
        if (line_counter()) --line_counter();
    }
    have_line_ = false;
    part_start_ = -1;
    return column;
}

void StatementReader::include_ended() {
    if (depth_) --depth_;
    SourceFileRecord* f = &files_[current_file_];
    f->ended = true;
    while (f->parent >= 0) {
        current_file_ = f->parent;
        f = &files_[current_file_];
        if (!f->ended || f->parent < 0) break;
    }
    pending_markers_.push_back(current_file_marker());
}

StatementReader::EndScan StatementReader::find_statement_end(const std::string& text, int start,
                                                             bool free_form, bool in_directive) {
    const int n = static_cast<int>(text.size());
    int i = start;
    auto line_end_for_hollerith = [&]() {
        if (!free_form) return n;
        int p = n - 1;
        while (p >= i && is_blank(text[p])) --p;
        if (p >= i && (text[p] == '&' || text[p] == '-')) return p;
        return n;
    };
    if (quote_ && escape_pending_) {
        escape_pending_ = false;
        if (i < n) ++i;
    } else if (!quote_ && hollerith_left_) {
        int end = line_end_for_hollerith();
        int available = end > i ? end - i : 0;
        if (static_cast<std::uint32_t>(available) > hollerith_left_) {
            i += static_cast<int>(hollerith_left_);
            hollerith_left_ = 0;
        } else {
            hollerith_left_ -= static_cast<std::uint32_t>(available);
            return {n, false, false};
        }
    }
    char previous = 0;   // last nonblank character outside constants
    last_close_ = -1;
    while (i < n) {
        char c = text[i];
        if (quote_) {
            if (options_.backslash_escapes && c == '\\') {
                if (i + 1 >= n) {
                    escape_pending_ = true;
                    return {n, false, false};
                }
                i += 2;
                continue;
            }
            if (options_.multibyte && is_lead_byte(static_cast<unsigned char>(c))) {
                i += 2;
                continue;
            }
            if (c == static_cast<char>(quote_)) {
                if (i + 1 < n && text[i + 1] == c) {
                    i += 2;
                    continue;
                }
                quote_ = 0;
                last_close_ = i;
                previous = c;
            }
            ++i;
            continue;
        }
        if (is_blank(c) || c == '\f') {
            ++i;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote_ = static_cast<std::uint8_t>(c);
            hollerith_may_start_ = false;
            ++i;
            continue;
        }
        if (c == '!') return {i, false, true};
        if (c == ';' && !in_directive) return {i, true, false};
        if (is_digit_char(c) && hollerith_may_start_ &&
            !is_alnum_char(previous) && previous != '_') {
            std::uint32_t count = 0;
            int digits = 0;
            int j = i;
            while (j < n && (is_digit_char(text[j]) ||
                             (!free_form && is_blank(text[j])))) {
                if (text[j] != ' ' && text[j] != '\t' && ++digits <= 6)
                    count = count * 10 + static_cast<std::uint32_t>(text[j] - '0');
                ++j;
            }
            if (j < n && (text[j] == 'H' || text[j] == 'h')) {
                if (count > 65000) count = 65000;
                i = j + 1;
                hollerith_may_start_ = false;
                previous = 'H';
                int end = line_end_for_hollerith();
                int available = end > i ? end - i : 0;
                if (static_cast<std::uint32_t>(available) > count) {
                    i += static_cast<int>(count);
                    continue;
                }
                hollerith_left_ = count - static_cast<std::uint32_t>(available);
                return {n, false, false};
            }
            hollerith_may_start_ = false;
            previous = text[j - 1];
            i = j;
            continue;
        }
        // A count may start after these at any depth: the items of a
        // FORMAT and the arguments of a call are inside parentheses.
        if (c == '(') {
            hollerith_may_start_ = true;
            first_paren_seen_ = true;
            ++paren_depth_;
        } else if (c == ')') {
            if (paren_depth_) --paren_depth_;
            hollerith_may_start_ = false;
        } else if (c == ',' || c == '/' || c == ':' || c == '=') {
            hollerith_may_start_ = true;
        } else {
            hollerith_may_start_ = false;
        }
        if (options_.multibyte && is_lead_byte(static_cast<unsigned char>(c))) ++i;
        previous = c;
        ++i;
    }
    return {n, false, false};
}

// ---- INCLUDE lines ---------------------------------------------------------

bool is_include_statement(const std::string& text) {
    // First token: letters (blanks dropped) up to a character that is not a
    // letter, digit or '_'.
    std::string word;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (is_blank(c)) {
            ++i;
            continue;
        }
        if (is_alnum_char(c) || c == '_') {
            word += upper_char(c);
            ++i;
            continue;
        }
        break;
    }
    if (word != "INCLUDE" && word != "INCLUDE1_") return false;
    if (i >= text.size()) return false;
    char c = text[i];
    if (c != '(') {
        // Ended by a quote or a character outside the Fortran set.
        static const char kDelimiters[] = "=+-*/(),.:;%<>&!";
        return c == '\'' || c == '"' || !std::strchr(kDelimiters, c);
    }
    std::size_t close = text.find(')', i);
    if (close == std::string::npos) return false;
    // An assignment: '=' (not '==') after the parentheses at depth 0.
    int depth = 0;
    char quote = 0;
    for (std::size_t j = i; j < text.size(); ++j) {
        char d = text[j];
        if (quote) {
            if (d == quote) quote = 0;
            continue;
        }
        if (d == '\'' || d == '"') quote = d;
        else if (d == '(') ++depth;
        else if (d == ')') --depth;
        else if (d == '=' && depth == 0) {
            bool doubled = (j + 1 < text.size() && text[j + 1] == '=') || (j && text[j - 1] == '=');
            bool relational = j && (text[j - 1] == '/' || text[j - 1] == '<' || text[j - 1] == '>');
            if (!doubled && !relational) return false;
        }
    }
    return true;
}

IncludeName parse_include_name(const std::string& text, bool free_form, bool escapes,
                               bool multibyte) {
    IncludeName r;
    const std::size_t n = text.size();
    std::size_t i = 0;
    int letters = 0;
    bool blank_inside = false;
    while (i < n && letters < 7) {
        if (is_blank(text[i])) {
            if (letters) blank_inside = true;
            ++i;
            continue;
        }
        ++letters;
        ++i;
    }
    if (free_form && blank_inside) r.diagnostics |= kDiagBlankInside;
    bool no_blank = free_form && !(i < n && is_blank(text[i]));
    while (i < n && is_blank(text[i])) ++i;
    if (i < n && text[i] == '1') {
        ++i;
        bool blanks = false;
        while (i < n && (is_blank(text[i]) || text[i] == '_')) {
            if (is_blank(text[i])) blanks = true;
            ++i;
        }
        if (free_form && blanks) r.diagnostics |= kDiagBlankInside;
        if (i >= n || (text[i] != '\'' && text[i] != '"')) {
            r.diagnostics |= kDiagIncludeMalformed;
            return r;
        }
    }
    char close;
    bool parenthesised = false;
    if (i < n && text[i] == '(') {
        parenthesised = true;
        r.diagnostics |= kDiagIncludeNonstandard;
        close = ')';
    } else {
        while (i < n && is_blank(text[i])) ++i;
        if (i >= n || (text[i] != '\'' && text[i] != '"')) {
            r.diagnostics |= kDiagIncludeMalformed;
            return r;
        }
        close = text[i];
        if (no_blank) r.flags_byte |= kByteNoBlankAfter;
    }
    ++i;
    bool closed = false;
    while (i < n) {
        char c = text[i];
        if (c == close) {
            closed = true;
            break;
        }
        if (!parenthesised && escapes && c == '\\') {
            r.diagnostics |= kDiagIncludeEscape;
            if (i + 1 >= n) {
                r.diagnostics |= kDiagIncludeMalformed;
                return r;
            }
            r.name += escaped_char(text[i + 1]);
            i += 2;
            continue;
        }
        if (multibyte && is_lead_byte(static_cast<unsigned char>(c)) && i + 1 < n) {
            r.name += c;
            r.name += text[i + 1];
            i += 2;
            continue;
        }
        r.name += c;
        ++i;
    }
    if (parenthesised) {   // ('name'): the quotes and blanks inside go
        std::size_t a = r.name.find_first_not_of(" \t");
        std::size_t b = r.name.find_last_not_of(" \t");
        r.name = a == std::string::npos ? std::string() : r.name.substr(a, b - a + 1);
        if (r.name.size() >= 2 && (r.name[0] == '\'' || r.name[0] == '"') &&
            r.name.back() == r.name[0])
            r.name = r.name.substr(1, r.name.size() - 2);
    }
    // A NUL would cut the path short: such a name is malformed.
    if (r.name.empty() || r.name.find('\0') != std::string::npos) {
        r.diagnostics |= kDiagIncludeMalformed;
        return r;
    }
    if (closed) {
        ++i;
        for (; i < n; ++i)
            if (!is_blank(text[i])) {
                r.diagnostics |= kDiagIncludeNonstandard;
                break;
            }
    }
    r.ok = true;
    return r;
}

namespace {

// Opens the named file at the depth limit's check; the answer's bit or 0.
std::uint32_t open_named_include(LineSource& source, int depth, const std::string& name,
                                 std::string& full_name) {
    if (depth >= kIncludeDepthLimit) return kDiagIncludeDepth;
    switch (source.open_include(name, full_name)) {
        case driver::kIncludeOpened: return 0;
        case driver::kIncludeNotFound: return kDiagIncludeNotFound;
        default: return kDiagIncludeRecursive;
    }
}

}  // namespace

bool StatementReader::check_include_line(const std::string& statement_text, ScanLine& line,
                                         bool free_form, std::vector<ScanLine>& out_after) {
    if (!is_include_statement(statement_text)) return false;
    line.kind = kLineInclude;
    if (line.record_flags & kRecSharedLine) line.diagnostics |= kDiagIncludeNonstandard;
    IncludeName name = parse_include_name(statement_text, free_form, options_.backslash_escapes,
                                          options_.multibyte);
    line.diagnostics |= name.diagnostics;
    line.flags_byte |= name.flags_byte;
    if (!name.ok) return true;
    std::string full_name;
    std::uint32_t bit = open_named_include(source_, depth_, name.name, full_name);
    line.diagnostics |= bit;
    if (!bit && !full_name.empty()) {
        switch_to_include(full_name);
        out_after.push_back(current_file_marker());
    }
    return true;
}

void StatementReader::process_star_include(ScanLine& line, std::vector<ScanLine>& out_after) {
    line.kind = kLineStarInclude;
    line.diagnostics |= kDiagIncludeNonstandard;
    const std::string& t = line.text;
    std::size_t i = 9;
    while (i < t.size() && is_blank(t[i])) ++i;
    std::size_t e = t.size();
    while (e > i && is_blank(t[e - 1])) --e;
    if (e <= i) return;
    std::string full_name;
    std::uint32_t bit = open_named_include(source_, depth_, t.substr(i, e - i), full_name);
    line.diagnostics |= bit;
    if (!bit && !full_name.empty()) {
        switch_to_include(full_name);
        out_after.push_back(current_file_marker());
    }
}

bool StatementReader::process_line_marker(const std::string& text, int position, ScanLine& marker,
                                          bool first_line) {
    const std::size_t n = text.size();
    std::size_t i = static_cast<std::size_t>(position);
    for (;;) {
        while (i < n && is_blank(text[i])) ++i;
        if (i + 1 < n && text[i] == '/' && text[i + 1] == '*') {
            std::size_t close = text.find("*/", i + 2);
            i = close == std::string::npos ? n : close + 2;
            continue;
        }
        break;
    }
    std::uint32_t number = 0;
    while (i < n && is_digit_char(text[i])) {
        if (number < 100000000) number = number * 10 + static_cast<std::uint32_t>(text[i] - '0');
        ++i;
    }
    while (i < n && is_blank(text[i])) ++i;
    bool named = false;
    if (i < n && text[i] == '"') {
        std::size_t last_nonblank = n;
        while (last_nonblank > i + 1 && is_blank(text[last_nonblank - 1])) --last_nonblank;
        std::size_t close = text.rfind('"');
        std::string name;
        bool new_file = false;
        if (close > i) {
            name = text.substr(i + 1, close - i - 1);
            new_file = last_nonblank > close + 1 && text[last_nonblank - 1] == '1';
        } else {
            name = text.substr(i + 1, last_nonblank - i - 1);
        }
        int previous = current_file_;
        int found = -1;
        for (std::size_t k = 0; k < files_.size(); ++k)
            if (files_[k].name == name) found = static_cast<int>(k);
        if (found < 0) {
            SourceFileRecord r;
            r.name = name;
            r.number = static_cast<std::int16_t>(files_.back().number + 1);
            files_.push_back(r);
            found = static_cast<int>(files_.size() - 1);
        }
        files_[found].ended = false;
        files_[found].line_counter = 0;
        files_[found].parent = files_[previous].parent;
        if (!new_file) files_[found].plain_marker = true;
        current_file_ = found;
        if (first_line && name != files_[0].name) {
            files_[0].source_changed = true;
            source_.set_source_name(name);
        }
        marker = current_file_marker();
        named = true;
    }
    line_counter() = number ? number - 1 : 0;
    return named;
}

void StatementReader::process_option(const ScanLine& line) {
    source_.option_line(line.text, first_unit_);
}

}  // namespace rzq::scan
