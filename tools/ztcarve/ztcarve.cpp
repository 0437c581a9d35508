#include "tools/ztcarve/ztcarve.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "tools/common/guard_word.h"
#include "tools/common/system_utilities.h"

namespace rzq::ztcarve {

namespace {

using tools::trimmed;

const char* const kUsage[] = {
    "",
    " ztcarve v1.1  Fortran source splitter",
    "",
    "   Synopsis:",
    "     Split a Fortran IV/77/90 source file into separate files",
    "     for each main program, subroutine, function, module or",
    "     block data. Each output file will have the name of the",
    "     routine that was split with the extension of the original",
    "     source file. The user will be prompted if a name conflict",
    "     occurs. Unnamed main programs will be named \"main.ext\";",
    "     unnamed block data will be named \"blkdata.ext\".",
    "     Source code is assumed to be in free format if it has an",
    "     extension \".z90\" or \".f95\". Any other extension assumes",
    "     fixed format. Use of the \"-free\" or \"-fix\" switches will",
    "     override these defaults. Include files must be present in",
    "     the directory specified in the INCLUDE statement. File",
    "     extensions must be specified. High level syntax must be",
    "     valid.",
    "",
    "   Usage: ztcarve [filename.ext] [options]",
    "",
    "   Option list:",
    "     -ext <ext>   Change extension to <ext> for output files",
    "     -fix         Split source code in fixed format.",
    "     -free        Split source code in free format.",
    "     -help        Display this message then exit.",
    "",
};

constexpr std::size_t kListingLine = 4096;
constexpr const char* kNoMemory = "Not enough memory";

struct Options {
    std::string source, extension;
    bool usage = false, echo = false, fixed = false, free = false;
};

// The form of the source: the last form option, else free for the free-form
// endings anywhere in the name.
bool free_form(const Options& o)
{
    if (o.free || o.fixed)
        return o.free;
    for (const char* ending : {".z90", ".f95", ".Z90", ".F95", ".f90", ".F90"})
        if (o.source.find(ending) != std::string::npos)
            return true;
    return false;
}

// The first value of a list-directed read of one line: a quoted text, or
// the text up to a blank, comma or slash.
std::string first_value(const std::string& line)
{
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos)
        return {};
    char q = line[at];
    if (q == '\'' || q == '"') {
        std::size_t end = line.find(q, at + 1);
        return line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    }
    std::size_t end = line.find_first_of(" \t,/", at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Tells, a character at a time, whether a line holds no token: it is
// blank, or a comment line that cannot be a directive (a directive has a
// '$' in its sentinel).
class CommentLine {
public:
    void add(char c)
    {
        if (count_ == 0)
            first_ = c;
        if (blank_at_ == count_ && (c == ' ' || c == '\t'))
            ++blank_at_;
        else if (blank_at_ == count_)
            first_text_ = c;
        dollar_ = dollar_ || c == '$';
        ++count_;
    }
    bool comment(bool free) const
    {
        if (blank_at_ == count_)
            return true;
        if (dollar_)
            return false;
        if (free)
            return first_text_ == '!';
        return first_ == 'C' || first_ == 'c' || first_ == '*' || (first_text_ == '!' && blank_at_ != 5);
    }

private:
    std::size_t count_ = 0, blank_at_ = 0;   // blank_at_: the first character not a blank or tab
    char first_ = 0, first_text_ = 0;
    bool dollar_ = false;
};

// The lines of the source, read forwards as they are asked for: split at
// line feeds, a carriage return before one dropped.
class LineStream {
public:
    // A regular file is read as it goes; anything else whole, up to the
    // stream limit, and shared by every stream over it.
    static std::optional<LineStream> open(const std::string& name, int& error,
                                          std::shared_ptr<const std::vector<std::uint8_t>>& whole)
    {
        LineStream s;
        auto status = platform::file_status(name);
        if (status && status->is_regular) {
            s.file_.reset(std::fopen(platform::to_host_path(name).c_str(), "rb"));
            if (!s.file_) {
                error = errno;
                return std::nullopt;
            }
            s.buffer_.resize(1 << 16);
            return s;
        }
        if (!whole) {
            auto bytes = platform::read_whole_file(name, &error);
            if (!bytes)
                return std::nullopt;
            whole = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
        }
        s.whole_ = whole;
        return s;
    }
    // The next line; false at the end of the source or on a read error.
    bool next(std::string& line)
    {
        line.clear();
        bool any = next_pieces([&](const char* p, std::size_t n) { line.append(p, n); });
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return any;
    }
    // Whether the next line holds no token, without keeping it; nullopt at
    // the end of the source or on a read error.
    std::optional<bool> next_comment(bool free)
    {
        CommentLine c;
        bool cr = false;
        bool any = next_pieces([&](const char* p, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                if (cr)
                    c.add('\r');
                cr = p[i] == '\r';
                if (!cr)
                    c.add(p[i]);
            }
        });
        if (!any)
            return std::nullopt;
        return c.comment(free);
    }
    // The system's error code after a read error, else 0.
    int error() const { return error_; }
    // A second stream over the source named name, at this one's place.
    std::optional<LineStream> copy(const std::string& name) const
    {
        LineStream s;
        s.consumed_ = consumed_;
        if (whole_) {
            s.whole_ = whole_;
            s.whole_done_ = whole_done_;
            s.at_ = at_, s.end_ = end_;
            return s;
        }
        s.file_.reset(std::fopen(platform::to_host_path(name).c_str(), "rb"));
        if (!s.file_ || std::fseek(s.file_.get(), static_cast<long>(consumed_), SEEK_SET) != 0)
            return std::nullopt;
        s.buffer_.resize(1 << 16);
        return s;
    }

private:
    // Hands the next line to piece in parts, without its line feed; false
    // when no line is left.
    template <typename F>
    bool next_pieces(F piece)
    {
        bool any = false;
        while (at_ < end_ || fill()) {
            const char* p = data() + at_;
            auto n = end_ - at_;
            auto* nl = static_cast<const char*>(std::memchr(p, '\n', n));
            std::size_t take = nl ? static_cast<std::size_t>(nl - p) : n;
            piece(p, take);
            any = true;
            at_ += take;
            consumed_ += take;
            if (nl) {
                ++at_, ++consumed_;
                break;
            }
        }
        return any;
    }
    const char* data() const
    {
        return whole_ ? reinterpret_cast<const char*>(whole_->data()) : buffer_.data();
    }
    bool fill()
    {
        at_ = end_ = 0;
        if (whole_) {
            end_ = whole_done_ ? 0 : whole_->size();
            whole_done_ = true;
            return end_ > 0;
        }
        if (!file_ || error_)
            return false;
        end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
        if (end_ == 0 && std::ferror(file_.get()))
            error_ = errno ? errno : EIO;
        return end_ > 0;
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, std::fclose};
    std::vector<char> buffer_;
    std::shared_ptr<const std::vector<std::uint8_t>> whole_;
    bool whole_done_ = false;
    std::size_t at_ = 0, end_ = 0;
    std::uint64_t consumed_ = 0;   // the bytes of the lines delivered
    int error_ = 0;
};

// The source for the splitter: its lines read forwards as the units are
// written, a look at the lines of a unit's heading ahead of them, and a
// second pass ahead of them all that tells comment lines.
class Source {
public:
    // The messages' second record when it cannot be opened.
    std::optional<std::string> open(const std::string& name, bool free)
    {
        name_ = name;
        free_ = free;
        int error = EISDIR;
        std::shared_ptr<const std::vector<std::uint8_t>> whole;
        std::optional<LineStream> lines, ahead;
        if (!platform::directory_exists(name))
            lines = LineStream::open(name, error, whole);
        if (lines)
            ahead = LineStream::open(name, error, whole);
        if (!lines || !ahead)
            return !platform::file_status(name) ? std::string("The specified file does not exist.")
                                                : std::string(std::strerror(error));
        lines_ = std::move(lines);
        ahead_ = std::move(ahead);
        return std::nullopt;
    }
    // Line n (from 1), at or after the last line read; nullptr past the
    // end. It stays until another line is asked for.
    const std::string* line(long n)
    {
        for (; next_ <= n; ++next_) {
            if (!lines_ || !lines_->next(spare_))
                return nullptr;
            last_.swap(spare_);
        }
        return n == next_ - 1 ? &last_ : nullptr;
    }
    int error() const { return lines_ ? lines_->error() : 0; }

    // Lines at or after the last one read, in rising order, without reading
    // them for the units.
    class Look {
    public:
        const std::string* line(long n)
        {
            if (n < at_)
                return nullptr;
            for (; at_ < n; ++at_)
                if (!lines_ || !lines_->next(text_))
                    return nullptr;
            return &text_;
        }

    private:
        friend class Source;
        std::optional<LineStream> lines_;
        long at_ = 0;   // the line in text_
        std::string text_;
    };
    Look look()
    {
        Look l;
        l.lines_ = lines_ ? lines_->copy(name_) : std::nullopt;
        l.at_ = next_ - 1;
        l.text_ = last_;
        return l;
    }

    // Whether line n certainly holds no token; nullopt when that is not
    // known (past the end, or before the last line asked about: the pass
    // goes forwards only).
    std::optional<bool> comment(long n)
    {
        while (ahead_at_ < n) {
            std::optional<bool> c = ahead_ ? ahead_->next_comment(free_) : std::nullopt;
            if (!c) {
                ahead_.reset();
                return std::nullopt;
            }
            ++ahead_at_;
            ahead_comment_ = *c;
        }
        if (ahead_at_ != n)
            return std::nullopt;
        return ahead_comment_;
    }

private:
    std::string name_;
    bool free_ = false;
    std::optional<LineStream> lines_, ahead_;
    long next_ = 1;      // the next line lines_ gives
    std::string last_;   // line next_ - 1
    std::string spare_;
    long ahead_at_ = 0;
    bool ahead_comment_ = false;
};

// The last line of the statement that begins on line first (from 1): its
// continuation lines follow, with comment and blank lines between them.
long statement_end(Source::Look source, long first, bool free)
{
    // Free form: the line's code (before a '!' outside quotes) ends in '&'.
    auto continued = [](const std::string& l) {
        char quote = 0;
        std::size_t end = l.size();
        for (std::size_t i = 0; i < l.size(); ++i) {
            char c = l[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '!') {
                end = i;
                break;
            }
        }
        std::size_t last = l.find_last_not_of(" \t", end == 0 ? 0 : end - 1);
        return end > 0 && last != std::string::npos && last < end && l[last] == '&';
    };
    auto comment = [&](const std::string& l) {
        std::size_t at = l.find_first_not_of(" \t");
        if (free)
            return at == std::string::npos || l[at] == '!';
        return l.empty() || std::strchr("Cc*!", l[0]) != nullptr || at == std::string::npos ||
               (at < l.size() && l[at] == '!' && at != 5);
    };
    long last = first;
    if (free) {
        for (long i = first; source.line(i) && continued(*source.line(i));) {
            long j = i + 1;
            while (source.line(j) && comment(*source.line(j)))
                ++j;
            if (!source.line(j))
                break;
            last = i = j;
        }
        return last;
    }
    for (long j = first + 1; const std::string* l = source.line(j); ++j) {
        if (comment(*l))
            continue;
        if (l->size() > 5 && (*l)[5] != ' ' && (*l)[5] != '0' && l->find_first_not_of(' ') == 5)
            last = j;
        else
            break;
    }
    return last;
}

class Splitter {
public:
    Splitter(const Options& o, std::istream& in, std::ostream& out, tools::SystemUtilities& su, int pipe)
        : o_(o), in_(in), out_(out), su_(su), pipe_(pipe), free_(free_form(o))
    {
    }
    // Reads the listing to its end; the exit status.
    int split();
    bool open_source();

private:
    enum Code { kNone, kMain, kModule, kSubprogram, kName, kLabelField, kEndProgram, kEndModule,
                kEndSubprogram, kProgramKeyword, kBlockData, kEndBlockData };

    void record(std::string_view text) { out_ << text << "\n"; }
    bool any_open() const { return in_main_ || in_module_ || in_subprogram_ || in_block_data_; }
    void read_error(int number, const std::string& line, std::size_t field_at, bool show_line, bool show_rest);
    // The file name between the first (or last) two quotation marks, and
    // where the text after it begins; nullopt when there are none.
    std::optional<std::string> file_field(const std::string& line, bool last_pair, std::size_t& after) const;
    bool passes(const std::string& name) const { return name == trimmed(o_.source) || name == "(null)"; }
    // How a record's line follows the lines named before it: anywhere near
    // them; at or after all of them (a statement's end); or, a unit's first
    // statement or its END, also on a line that holds a token.
    enum class Place { kNear, kRising, kStatement };
    // The line number after the file-name field, corrected for the 16-bit
    // wrap of the listing, and the column after it (0 when there is none).
    std::optional<long> line_field(const std::string& line, std::size_t after, long* column = nullptr,
                                   Place place = Place::kNear);
    // The file-name test with its read error; false when the line is not of
    // the source itself.
    bool own_line(const std::string& line, bool last_pair, int error, std::size_t& after);
    bool start(const std::string& line, std::size_t after, int error);
    bool write_unit(const std::string& line, std::size_t after);
    // A module or block data, which no other unit may hold.
    void begin_outer_unit(const std::string& line, bool& open, const char* name, int error_name, int error_line);

    const Options& o_;
    std::istream& in_;
    std::ostream& out_;
    tools::SystemUtilities& su_;
    int pipe_;
    bool free_;
    Source source_;
    // The last line of the unit's heading statement, once it is known.
    std::optional<long> heading_end_;
    bool in_main_ = false, in_module_ = false, in_subprogram_ = false, in_block_data_ = false;
    bool after_contains_ = false, unit_named_ = false;
    // Open interface blocks (an interface body may hold one of its own).
    int interface_depth_ = 0;
    int nested_ = 0;
    std::string unit_name_;
    long start_line_ = 0, next_source_line_ = 1, highest_line_ = 0;
    // Where the keyword of the unit's first statement stands: the unit's
    // name is the first name after it (a type before FUNCTION has names of
    // its own). The statement's label field follows in the listing and
    // gives its first line, which a prefix on a line of its own may put
    // before the keyword's line.
    long heading_line_ = 0, heading_column_ = 0;
    bool heading_label_due_ = false;
    bool failed_ = false, stop_ = false;
};

bool Splitter::open_source()
{
    std::string name(trimmed(o_.source));
    if (auto why = source_.open(name, free_)) {
        record(" Error occurred opening source file: " + name);
        record(" " + *why);
        return false;
    }
    return true;
}

void Splitter::read_error(int number, const std::string& line, std::size_t field_at, bool show_line,
                          bool show_rest)
{
    record(" Internal read error " + std::to_string(number));
    record(" The listing field is not in the expected form.");
    if (show_line)
        record(trimmed(line));
    if (show_rest)
        record(trimmed(line.substr(std::min(field_at, line.size()))));
    record("");
    failed_ = true;
}

std::optional<std::string> Splitter::file_field(const std::string& line, bool last_pair, std::size_t& after) const
{
    std::size_t open, close;
    if (last_pair) {
        close = line.rfind('"');
        open = close == std::string::npos || close == 0 ? std::string::npos : line.rfind('"', close - 1);
    } else {
        open = line.find('"');
        close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
    }
    if (open == std::string::npos || close == std::string::npos)
        return std::nullopt;
    after = close + 1;
    return line.substr(open + 1, close - open - 1);
}

std::optional<long> Splitter::line_field(const std::string& line, std::size_t after, long* column, Place place)
{
    std::size_t at = line.find_first_not_of(' ', after);
    if (at == std::string::npos || line[at] != ',')
        return std::nullopt;
    const char* text = line.c_str() + at + 1;
    char* end = nullptr;
    long number = std::strtol(text, &end, 10);
    // A listing's line number is never negative nor past 32 bits.
    if (end == text || number < 0 || number > 0x7fffffffL)
        return std::nullopt;
    if (column)
        *column = *end == ',' ? std::strtol(end + 1, nullptr, 10) : 0;
    // The records of a statement may name earlier lines than the highest
    // one named so far, by less than half the range: the line is the first
    // one from there (and from line 1) with the listing's number. A rising
    // record follows every line named before it. Comment lines hold no
    // statement, so a run of 65536 of them or more is passed over: the line
    // of a statement is the first such line that holds a token, if the
    // source has one.
    constexpr long kRange = 65536;
    long low = std::max(1L, place != Place::kNear ? highest_line_ : highest_line_ - kRange / 2);
    long full = number;
    if (full < low)
        full += (low - full + kRange - 1) / kRange * kRange;
    if (place == Place::kStatement) {
        long past = full;
        std::optional<bool> comment;
        while ((comment = source_.comment(past)) && *comment)
            past += kRange;
        if (comment)
            full = past;
    }
    highest_line_ = std::max(highest_line_, full);
    return full;
}

bool Splitter::own_line(const std::string& line, bool last_pair, int error, std::size_t& after)
{
    auto name = file_field(line, last_pair, after);
    if (!name) {
        // Without quotation marks the field is the whole line.
        std::size_t quote = line.find('"');
        read_error(error, line, quote == std::string::npos ? 0 : quote + 1, true, true);
        return false;
    }
    return passes(*name);
}

bool Splitter::start(const std::string& line, std::size_t after, int error)
{
    long column = 0;
    auto n = line_field(line, after, &column, Place::kStatement);
    if (!n) {
        read_error(error, line, after, true, true);
        return false;
    }
    start_line_ = heading_line_ = *n;
    heading_end_.reset();
    heading_column_ = column;
    heading_label_due_ = true;
    return true;
}

void Splitter::begin_outer_unit(const std::string& line, bool& open, const char* name, int error_name,
                                int error_line)
{
    std::size_t after = 0;
    if (!own_line(line, false, error_name, after))
        return;
    if (any_open()) {
        record(" Syntax error -- split aborted.");
        failed_ = stop_ = true;
        return;
    }
    open = true;
    unit_name_ = name;
    start(line, after, error_line);
}

bool Splitter::write_unit(const std::string& line, std::size_t after)
{
    auto end = line_field(line, after, nullptr, Place::kStatement);
    if (!end) {
        read_error(11, line, after, true, false);
        return true;
    }
    std::string name = (unit_name_.empty() ? std::string("unnamed") : unit_name_) + std::string(trimmed(o_.extension));
    if (su_.single_file_exists(name)) {
        record(" The file " + name + " already exists, overwrite? (y,n):");
        std::string answer;
        std::getline(in_, answer);
        answer = first_value(answer);
        char a = answer.empty() ? ' ' : answer[0];
        if (a != 'y' && a != 'Y') {
            record(" Enter alternate file name:");
            std::string alternate;
            std::getline(in_, alternate);
            name = first_value(alternate);
            if (trimmed(name).empty()) {
                record(" Exiting.");
                failed_ = stop_ = true;
                return false;
            }
        }
    }
    record(" Writing program unit: " + name);
    record("   Starting line: " + tools::list_integer(start_line_));
    record("   Ending line  : " + tools::list_integer(*end));
    std::FILE* f = std::fopen(platform::to_host_path(name).c_str(), "w");
    if (!f) {
        record(" Error occurred opening output file: " + name);
        record(" " + std::string(std::strerror(errno)));
        failed_ = stop_ = true;
        return false;
    }
    bool ok = true, no_memory = false;
    next_source_line_ = std::max(next_source_line_, start_line_);
    try {
        for (; next_source_line_ <= *end; ++next_source_line_) {
            const std::string* l = source_.line(next_source_line_);
            if (!l) {
                record(" Error occurred reading source file");
                record(" " + (source_.error() ? std::string(std::strerror(source_.error())) : "End of file"));
                failed_ = true;
                break;
            }
            std::string_view text = *l;
            auto last = text.find_last_not_of(' ');
            text = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
            // A blank line's view has no data pointer to hand to fwrite.
            ok = ok && (text.empty() || std::fwrite(text.data(), 1, text.size(), f) == text.size()) &&
                 std::fputc('\n', f) != EOF;
        }
    } catch (const std::bad_alloc&) {
        no_memory = true;
    }
    ok = std::fclose(f) == 0 && ok;
    if (no_memory) {
        platform::remove_file(name);
        record(" Error occurred reading source file");
        record(std::string(" ") + kNoMemory);
        failed_ = stop_ = true;
        return false;
    }
    if (!ok) {
        platform::remove_file(name);
        record(" Error occurred writing file: " + name);
        failed_ = stop_ = true;
        return false;
    }
    unit_named_ = false;
    next_source_line_ = *end + 1;
    return true;
}

int Splitter::split()
{
    std::string line;
    bool finished = false;
    while (!stop_) {
        int n = su_.pipe_read(line, kListingLine, pipe_);
        if (n <= 0)
            break;
        line = std::string(trimmed(line));
        if (o_.echo)
            record(line);
        auto has = [&](const char* text) { return line.find(text) != std::string::npos; };
        if (has("{(end_of_statement)}")) {
            // Every statement's end of the source itself carries the count
            // of wraps past a unit longer than the range.
            std::size_t after = 0;
            auto file = file_field(line, false, after);
            if (file && passes(*file))
                line_field(line, after, nullptr, Place::kRising);
            continue;
        }
        Code code = kNone;
        if (has("Highest error level is")) {
            // A unit left open, or statements the front end could not read.
            if (any_open() || has("is FATAL") || has("is ABORT")) {
                record(" An error may have occurred in splitting the file.");
                record(" The split may be incomplete.");
                failed_ = true;
            }
            finished = true;
            break;
        }
        if (has("Unable to open include file")) {
            record(line);
            failed_ = true;
            break;
        }
        if (has("main_program_stmt"))
            code = kMain;
        else if (has("{(PROGRAM"))
            code = kProgramKeyword;
        else if (has("{(INTERFACE)}"))
            ++interface_depth_;
        else if (has("{(END_INTERFACE)}"))
            interface_depth_ = std::max(interface_depth_ - 1, 0);
        else if (has("{(CONTAINS)}"))
            after_contains_ = true;
        else if (has("subprogram_stmt")) {
            // After CONTAINS, internal and module procedures only count
            // their depth.
            if (after_contains_) {
                if (interface_depth_ == 0)
                    ++nested_;
                continue;
            }
            code = kSubprogram;
        } else if (has("module_stmt"))
            code = kModule;
        else if (has("block_data_stmt"))
            code = kBlockData;
        else if (has("{(name)}"))
            code = kName;
        else if (heading_label_due_ && (has("{(no_stmt_label)}") || has("{(stmt_label)}")))
            code = kLabelField;
        else if (has("end_program_unit_stmt"))
            code = in_subprogram_ ? kEndSubprogram : kEndProgram;
        else if (has("{(END_MODULE)}"))
            code = kEndModule;
        else if (has("{(END_BLOCK_DATA)}"))
            code = kEndBlockData;
        if (interface_depth_ > 0 || code == kNone)
            continue;

        std::size_t after = 0;
        switch (code) {
            case kMain:
                if (!own_line(line, false, 1, after) || in_module_ || in_subprogram_ || in_main_)
                    break;
                in_main_ = true;
                unit_name_ = "main";
                start(line, after, 2);
                break;
            case kProgramKeyword:
                if (unit_named_ || !own_line(line, false, 3, after) || in_module_ || in_subprogram_)
                    break;
                if (has("{(PROGRAM_IMPLICIT)}")) {
                    unit_named_ = true;
                    unit_name_ = "main";
                }
                break;
            case kModule:
                begin_outer_unit(line, in_module_, "", 4, 5);
                break;
            case kSubprogram:
                if (!own_line(line, false, 6, after) || in_module_)
                    break;
                if (in_subprogram_) {
                    ++nested_;
                    break;
                }
                in_subprogram_ = true;
                unit_name_.clear();
                start(line, after, 7);
                break;
            case kBlockData:
                begin_outer_unit(line, in_block_data_, "blkdata", 6, 7);
                break;
            case kName: {
                if (unit_named_ || !any_open() || !own_line(line, true, 8, after))
                    break;
                long column = 0;
                auto number = line_field(line, after, &column);
                if (!number) {
                    read_error(9, line, after, false, true);
                    break;
                }
                // The first name token after the keyword of the unit's
                // first statement, on its line or a continuation line.
                bool after_keyword = *number > heading_line_ || (*number == heading_line_ && column >= heading_column_);
                if (after_keyword && !heading_end_)
                    heading_end_ = statement_end(source_.look(), std::max(start_line_, 1L), free_);
                if (after_keyword && *number <= *heading_end_) {
                    std::size_t q1 = line.find('"'), q2 = line.find('"', q1 + 1);
                    unit_name_ = line.substr(q1 + 1, q2 - q1 - 1);
                    unit_named_ = true;
                }
                break;
            }
            case kLabelField: {
                heading_label_due_ = false;
                if (!own_line(line, true, 8, after))
                    break;
                auto number = line_field(line, after);
                if (number && *number < start_line_ && *number >= next_source_line_) {
                    start_line_ = *number;
                    heading_end_.reset();
                }
                break;
            }
            default: {   // the END lines
                if (!own_line(line, true, 10, after))
                    break;
                bool close = false;
                if (in_main_) {
                    if (nested_ > 0) {
                        --nested_;
                    } else {
                        in_subprogram_ = after_contains_ = false;
                        if (code == kEndProgram)
                            in_main_ = false, close = true;
                    }
                } else if (in_module_) {
                    // A module procedure's END, else the module's own (a
                    // bare END closes the module too).
                    if (nested_ > 0 && code != kEndModule)
                        --nested_;
                    else
                        in_module_ = after_contains_ = false, nested_ = 0, close = true;
                } else if (in_subprogram_) {
                    if (nested_ > 0)
                        --nested_;
                    else
                        in_subprogram_ = after_contains_ = false, close = true;
                } else if (in_block_data_) {
                    if (code == kEndBlockData || code == kEndProgram)
                        in_block_data_ = false, close = true;
                }
                if (close)
                    write_unit(line, after);
                break;
            }
        }
    }
    if (!finished && !stop_ && !failed_) {
        if (any_open()) {
            record(" An error may have occurred in splitting the file.");
            record(" The split may be incomplete.");
        }
        failed_ = true;
    }
    return failed_ ? 1 : 0;
}

// The front end: tokscan beside this program, else along PATH.
std::string front_end_program()
{
    std::string dir = platform::executable_directory();
    if (!dir.empty()) {
        std::string beside = platform::join_path(dir, "tokscan");
        if (platform::file_exists(beside))
            return beside;
    }
    return "tokscan";
}

}  // namespace

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out)
{
    Options o;
    tools::SystemUtilities su;
    o.usage = args.empty();
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string w = args[i];
        if (w.rfind("--", 0) == 0) {
            if (w == "--debug" || w == "--Debug" || w == "--DEBUG")
                su.set_debug_level(w == "--debug" ? 1 : w == "--Debug" ? 2 : 3);
            else if (w == "--atom")
                o.echo = true;
            continue;
        }
        if (w.rfind("-", 0) == 0) {
            for (char& c : w)
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c + 32);
            if (w.rfind("-ext", 0) == 0) {
                std::string ext;
                if (w.size() > 4)
                    ext = w.substr(4);
                else if (i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0)
                    ext = args[++i];
                if (ext.empty()) {
                    out << " Error: The \"-ext\" switch was specified but no \n";
                    out << "        extension was supplied.\n";
                    return 1;
                }
                o.extension = ext[0] == '.' ? ext : "." + ext;
                continue;
            }
            if (w == "-fix")
                o.fixed = true, o.free = false;
            else if (w == "-free")
                o.free = true, o.fixed = false;
            else if (w == "-help")
                o.usage = true;
            continue;
        }
        o.source = w;
    }
    if (o.usage) {
        for (const char* line : kUsage)
            out << line << "\n";
        return 0;
    }
    bool extension_given = !o.extension.empty();
    if (!extension_given) {
        auto dot = o.source.rfind('.');
        if (dot != std::string::npos)
            o.extension = o.source.substr(dot);
    }
    std::vector<std::string> command = {front_end_program(), tools::kGuardWord};
    if (free_form(o))
        command.push_back("-free");
    command.push_back(o.source);
    std::string command_text = platform::join_command_line(command);
    int pipe = su.pipe_from(command_text);
    if (pipe == 0) {
        out << " Error opening pipe\n";
        out << " " << command_text << "\n";
        out << " " << trimmed(su.get_error_mess(tools::SystemUtilities::kErrorLength)) << "\n";
        return 1;
    }
    int status = 1;
    try {
        Splitter s(o, in, out, su, pipe);
        bool source_open = s.open_source();
        status = s.split();
        if (!source_open)
            status = 1;
    } catch (const std::bad_alloc&) {
        out << " " << kNoMemory << "\n";
        status = 1;
    }
    su.pipe_end(pipe);
    return status;
}

}  // namespace rzq::ztcarve
