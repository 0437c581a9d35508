// Source reading: a source in fixed or free form, with its INCLUDE files
// read at the place of the INCLUDE, turned into complete statements for the
// unit tracking.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/platform.h"
#include "tools/deporder/deporder.h"

namespace rzq::deporder {

namespace {

constexpr std::size_t kLineRead = 259;    // characters of a line read
constexpr std::size_t kLineKept = 255;    // characters of a line scanned
constexpr std::size_t kFixedText = 249;   // fixed form: statement text of a line
constexpr std::size_t kFixedNarrow = 66;  // fixed form without -w: to column 72
constexpr int kDeepestLevel = 16;
constexpr char kCtrlZ = 26;

bool blank(char c) { return c == ' ' || c == '\t'; }
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::string upper(std::string_view s)
{
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

std::size_t first_nonblank(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && blank(s[i])) ++i;
    return i;
}

// What a line is, before its statement text is looked at.
enum class LineKind {
    kStatement,   // a statement line (initial or continuation)
    kComment,     // comment or blank line
    kMarker,      // line marker, pragma, ident or $PRAGMA line
    kDirective,   // other directive lines (!OCL, *PROCESS ...)
    kInclude,     // *INCLUDE line
};

// A '#' line: a line marker (with its file name, when quoted), a pragma or
// ident line, or a statement line.
LineKind hash_line(std::string_view line, std::string* marker_name)
{
    std::size_t i = 1;
    while (i < line.size() && blank(line[i])) ++i;
    std::string_view rest = line.substr(i);
    bool marker = false;
    if (rest.starts_with("line")) {
        marker = true;
        i += 4;
    } else if (!rest.empty() && digit(rest[0])) {
        marker = true;
    }
    if (marker) {
        // Blanks and C comments before the number.
        for (;;) {
            while (i < line.size() && blank(line[i])) ++i;
            if (line.substr(i, 2) == "/*") {
                std::size_t end = line.find("*/", i + 2);
                i = end == std::string_view::npos ? line.size() : end + 2;
                continue;
            }
            break;
        }
        std::size_t n = i;
        while (n < line.size() && digit(line[n])) ++n;
        if (n == i)
            return LineKind::kMarker;
        while (n < line.size() && blank(line[n])) ++n;
        if (marker_name && n < line.size() && line[n] == '"') {
            std::size_t close = line.find('"', n + 1);
            if (close != std::string_view::npos)
                *marker_name = std::string(line.substr(n + 1, close - n - 1));
        }
        return LineKind::kMarker;
    }
    if (rest.starts_with("pragma "))
        return LineKind::kMarker;
    if (rest.starts_with("ident")) {
        std::size_t j = 5;
        while (j < rest.size() && blank(rest[j])) ++j;
        if (j < rest.size() && (rest[j] == '"' || rest[j] == '\''))
            return LineKind::kMarker;
    }
    return LineKind::kStatement;
}

// The column-1 forms shared by both source forms ('!', '*', '#'); nullopt
// for other lines.
std::optional<LineKind> column_one(std::string_view line, std::string* marker_name)
{
    if (line.empty())
        return std::nullopt;
    std::string head = upper(line.substr(0, 9));
    switch (line[0]) {
        case '!':
            if (head.starts_with("!$PRAGMA"))
                return LineKind::kMarker;
            if (head.starts_with("!OCL") || head.starts_with("!YOCL"))
                return LineKind::kDirective;
            return LineKind::kComment;
        case '*':
            if (head.starts_with("*INCLUDE"))
                return LineKind::kInclude;
            if (head.starts_with("*$PRAGMA"))
                return LineKind::kMarker;
            if (head.starts_with("*PROCESS") || head.starts_with("*VOCL"))
                return LineKind::kDirective;
            return LineKind::kComment;
        case '#':
            return hash_line(line, marker_name);
        default:
            return std::nullopt;
    }
}

class Scanner {
public:
    Scanner(const ScanSettings& settings) : settings_(settings) {}

    std::vector<Unit> scan(std::string name, std::string text)
    {
        stack_.push_back(Level{std::move(name), std::move(text)});
        for (;;) {
            std::string line;
            if (!read_line(line)) {
                // A statement ends with its file.
                complete();
                continuing_ = false;
                if (open_pending_include())
                    continue;
                if (stack_.size() == 1)
                    break;
                stack_.pop_back();
                continue;
            }
            if (settings_.free_form)
                free_line(line);
            else
                fixed_line(line);
            open_pending_include();
        }
        return tracker_.take_units();
    }

private:
    struct Level {
        std::string name;
        std::string text;
        std::size_t pos = 0;
        std::size_t line_start = 0;
        bool first_line = true;
    };

    // The next line of the file on top: false at its end.
    bool read_line(std::string& line)
    {
        Level& l = stack_.back();
        if (l.pos >= l.text.size())
            return false;
        if (l.text[l.pos] == kCtrlZ) {
            l.pos = l.text.size();
            return false;
        }
        l.line_start = l.pos;
        std::size_t end = l.text.find('\n', l.pos);
        if (end == std::string::npos)
            end = l.text.size();
        std::string_view whole(l.text.data() + l.pos, end - l.pos);
        l.pos = end < l.text.size() ? end + 1 : end;
        std::size_t cut = whole.size();
        while (cut > 0 && whole[cut - 1] == '\r') --cut;
        if (cut > 0 && whole[cut - 1] == kCtrlZ)
            --cut;
        line.assign(whole.substr(0, std::min({cut, kLineRead, kLineKept})));
        return true;
    }

    // Takes the line just read back, to be read again after an INCLUDE.
    void unread() { stack_.back().pos = stack_.back().line_start; }

    bool first_source_line()
    {
        Level& l = stack_.back();
        bool first = stack_.size() == 1 && l.first_line;
        l.first_line = false;
        return first;
    }

    // A directive line starts the next unit; comments and markers do not.
    void other_line(LineKind kind)
    {
        if (kind == LineKind::kDirective)
            tracker_.line_begins();
    }

    void fixed_line(const std::string& line)
    {
        std::string marker;
        bool first = first_source_line();
        if (line.find_first_not_of(" \t") == std::string::npos)
            return;
        if (auto kind = column_one(line, first ? &marker : nullptr)) {
            if (first && !marker.empty())
                marker_name_ = marker;
            if (*kind == LineKind::kInclude) {
                include_line(line);
                return;
            }
            if (*kind != LineKind::kStatement) {
                other_line(*kind);
                return;
            }
        } else if (std::strchr("CDcd", line[0]) != nullptr) {
            return;   // comment, or a $PRAGMA directive line
        }
        std::size_t start = 6;
        bool continuation = false;
        std::size_t tab = line.find('\t');
        if (line[0] == '&') {
            start = 1;
            continuation = true;
        } else if (tab != std::string::npos && tab < 6) {
            if (tab + 1 < line.size() && line[tab + 1] >= '1' && line[tab + 1] <= '9') {
                start = tab + 2;
                continuation = true;
            } else {
                start = tab + 1;
            }
        } else if (line.size() > 5 && line[5] != ' ' && line[5] != '0') {
            if (line.substr(0, 5).find('!') != std::string::npos)
                return;
            continuation = true;
        }
        if (!continuation && line[first_nonblank(line)] == '!')
            return;
        if (!continuation || !have_statement_) {
            complete();
            if (!pending_include_.empty()) {
                unread();
                return;
            }
            tracker_.line_begins();
            have_statement_ = true;
        }
        std::string_view text;
        if (start < line.size())
            text = std::string_view(line).substr(start,
                                                 settings_.wide ? kFixedText : kFixedNarrow);
        add_text(text);
    }

    void free_line(const std::string& line)
    {
        std::string marker;
        bool first = first_source_line();
        std::string_view text(line);
        if (continuing_ && minus_continuation_) {
            continuing_ = false;
        } else if (continuing_) {
            std::size_t i = first_nonblank(text);
            if (i == text.size() || text[i] == '!')
                return;   // blank and comment lines may stand between continued lines
            if (text[i] == '&')
                ++i;
            text = text.substr(i);
            continuing_ = false;
        } else {
            if (line.find_first_not_of(" \t") == std::string::npos)
                return;
            if (line[0] == '"' || line[0] == '+')
                return;
            if (auto kind = column_one(line, first ? &marker : nullptr)) {
                if (first && !marker.empty())
                    marker_name_ = marker;
                if (*kind == LineKind::kInclude) {
                    include_line(line);
                    return;
                }
                if (*kind != LineKind::kStatement) {
                    other_line(*kind);
                    return;
                }
            }
            std::size_t i = first_nonblank(text);
            if (text[i] == '!')
                return;
            tracker_.line_begins();
            // A label of up to 5 digits.
            std::size_t j = i;
            while (j < text.size() && j - i < 5 && digit(text[j])) ++j;
            if (j > i && (j == text.size() || blank(text[j])))
                i = j;
            text = text.substr(i);
            have_statement_ = true;
        }
        add_text(text);
        std::size_t last = statement_.find_last_not_of(" \t");
        if (quote_ == 0 && hollerith_ == 0 && last != std::string::npos &&
            (statement_[last] == '&' || statement_[last] == '-')) {
            minus_continuation_ = statement_[last] == '-';
            statement_.resize(last);
            continuing_ = true;
            return;
        }
        if (last != std::string::npos && statement_[last] == '&') {
            // '&' inside a constant continues it on the next line.
            statement_.resize(last);
            minus_continuation_ = false;
            continuing_ = true;
            return;
        }
        complete();
    }

    // Adds a line's statement part: up to a '!' outside constants, each ';'
    // ending a statement.
    void add_text(std::string_view text)
    {
        std::size_t start = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (quote_ != 0) {
                if (c == quote_) {
                    if (i + 1 < text.size() && text[i + 1] == quote_)
                        ++i;
                    else
                        quote_ = 0;
                } else if (static_cast<unsigned char>(c) >= 0x80) {
                    ++i;
                }
                continue;
            }
            if (hollerith_ > 0) {
                --hollerith_;
                continue;
            }
            if (c == '\'' || c == '"') {
                quote_ = c;
                last_ = c;
            } else if (c == '!') {
                statement_.append(text.substr(start, i - start));
                return;
            } else if (c == ';') {
                statement_.append(text.substr(start, i - start));
                complete();
                have_statement_ = true;
                start = i + 1;
            } else if (digit(c) && (last_ == 0 || std::strchr("(,/:=", last_) != nullptr)) {
                std::size_t j = i;
                long count = 0;
                while (j < text.size() && digit(text[j])) {
                    count = std::min(count * 10 + (text[j] - '0'), 1000000L);
                    ++j;
                }
                if (j < text.size() && (text[j] == 'H' || text[j] == 'h'))
                    hollerith_ = count;
                last_ = text[j - 1];
                i = j < text.size() && hollerith_ > 0 ? j : j - 1;
            } else if (!blank(c)) {
                last_ = c;
            }
        }
        statement_.append(text.substr(start));
    }

    void complete()
    {
        if (statement_.find_first_not_of(" \t") != std::string::npos) {
            std::string name;
            if (include_statement(statement_, name))
                pending_include_ = name;
            else
                tracker_.statement(statement_);
        }
        statement_.clear();
        quote_ = 0;
        hollerith_ = 0;
        last_ = 0;
        have_statement_ = false;
    }

    // An INCLUDE statement and its file name.
    static bool include_statement(std::string_view raw, std::string& name)
    {
        std::string s = normalized_statement(raw);
        bool keyword = s.starts_with("INCLUDE1_") || s.starts_with("INCLUDE");
        if (!keyword)
            return false;
        std::size_t after = s.starts_with("INCLUDE1_") ? 9 : 7;
        if (after < s.size() && (std::isalnum(static_cast<unsigned char>(s[after])) ||
                                 s[after] == '_' || s[after] == '$'))
            return false;
        char next = after < s.size() ? s[after] : 0;
        if (next != '\'' && (next != '(' || statement_code(s, 2) == 1))
            return false;
        std::size_t i = first_nonblank(raw);
        if (upper(raw.substr(i, 7)) != "INCLUDE")
            return false;
        i += 7;
        while (i < raw.size() && blank(raw[i])) ++i;
        if (i < raw.size() && raw[i] == '1') {
            ++i;
            while (i < raw.size() && (blank(raw[i]) || raw[i] == '_')) ++i;
            if (i >= raw.size() || (raw[i] != '\'' && raw[i] != '"'))
                return false;
        }
        if (i >= raw.size())
            return false;
        char close = raw[i] == '(' ? ')' : raw[i];
        if (close != '\'' && close != '"' && close != ')')
            return false;
        std::size_t end = raw.find(close, i + 1);
        if (end == std::string_view::npos || end == i + 1)
            return false;
        name = std::string(raw.substr(i + 1, end - i - 1));
        return true;
    }

    void include_line(const std::string& line)
    {
        complete();
        if (!pending_include_.empty()) {
            unread();
            return;
        }
        tracker_.line_begins();
        std::string name = line.size() > 9 ? line.substr(9) : "";
        std::size_t last = name.find_last_not_of(' ');
        name.resize(last == std::string::npos ? 0 : last + 1);
        if (!name.empty())
            open_include(name);
    }

    bool open_pending_include()
    {
        if (pending_include_.empty())
            return false;
        std::string name = std::move(pending_include_);
        pending_include_.clear();
        open_include(name);
        return true;
    }

    void open_include(const std::string& name)
    {
        if (static_cast<int>(stack_.size()) - 1 >= kDeepestLevel)
            return;
        std::vector<std::string> candidates;
        if (name[0] == '/') {
            candidates.push_back(name);
        } else {
            std::string including = stack_.size() == 1 && !marker_name_.empty()
                                        ? marker_name_
                                        : stack_.back().name;
            std::size_t cut = including.find_last_of("/\\");
            if (cut == std::string::npos)
                cut = including.find_last_of(':');
            if (cut != std::string::npos)
                candidates.push_back(including.substr(0, cut + 1) + name);
            candidates.push_back(name);
            for (const std::string& dir : settings_.include_dirs)
                candidates.push_back(platform::join_path(dir, name));
        }
        for (const std::string& c : candidates) {
            if (!platform::file_exists(c))
                continue;
            for (const Level& l : stack_)
                if (l.name == c)
                    return;
            if (c == marker_name_)
                return;
            auto bytes = platform::read_whole_file(c);
            if (!bytes)
                continue;
            stack_.push_back(Level{c, std::string(bytes->begin(), bytes->end())});
            return;
        }
    }

    ScanSettings settings_;
    UnitTracker tracker_;
    std::vector<Level> stack_;
    std::string marker_name_;
    std::string statement_;
    bool have_statement_ = false;
    char quote_ = 0;
    long hollerith_ = 0;
    char last_ = 0;
    bool continuing_ = false, minus_continuation_ = false;
    std::string pending_include_;
};

}  // namespace

std::vector<Unit> scan_text(std::string_view text, const std::string& name,
                            const ScanSettings& settings)
{
    return Scanner(settings).scan(name, std::string(text));
}

bool scan_file(const std::string& path, const ScanSettings& settings, std::vector<Unit>& units,
               int* error)
{
    if (!platform::file_exists(path)) {
        if (error)
            *error = platform::directory_exists(path) ? EISDIR : ENOENT;
        return false;
    }
    auto bytes = platform::read_whole_file(path, error);
    if (!bytes)
        return false;
    units = scan_text(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                      path, settings);
    return true;
}

}  // namespace rzq::deporder
