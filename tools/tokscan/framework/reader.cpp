#include "tools/tokscan/framework/reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <vector>

#include "platform/platform.h"
#include "tools/tokscan/framework/messages.h"

namespace rzq::tokscan {

namespace {

constexpr char kReaderComponent = '0';
constexpr std::size_t kStreamBuffer = 64 * 1024;
constexpr int kLineCharacters = kHistoryLineBytes - 1;

struct EndRecord {
    std::int32_t kind = 0;
    Word w2 = 0;
};

struct Level {
    std::FILE *file = nullptr;
    bool active = false;    // a file was opened at this level and has not been left
    bool ended = false;     // the main source delivered its end
    std::string name;
    // The names of the files around this one, outermost first.
    std::vector<std::string> includers;
    const char *interned = nullptr;
    std::vector<char> history;
    std::vector<char> stream_buffer;
    int slot = -1;
    std::uint16_t physical = 0;
    std::uint16_t line = 0;
    int column = 0;
    const char *resume_line = nullptr;
    // The end records of this file or of files it included that were
    // current (not taken) when a later INCLUDE file opened: delivered again,
    // latest first, when the INCLUDE files are left.
    std::vector<EndRecord> pending_ends;
    bool deferred_end = false;
    // A level whose file ended when another INCLUDE file opened above it
    // before anything more was read: it keeps that file's name for the
    // records still to be listed and gives back its end record, then the
    // reading goes on where it stood (held).
    bool held = false;
    const char *resume_char = nullptr;
};

// One spare entry above the highest level a file may reach.
std::array<Level, kMaxIncludeLevel + 2> g_levels;
int g_level = 0;
const char *g_line = nullptr;
const char *g_char = nullptr;
bool g_need_line = false;
bool g_open_request = false;
std::uint32_t g_request_position = 0;
std::string g_source_name;
std::string g_include_dirs;
std::vector<std::string> g_saved_names;
std::deque<std::string> g_file_names;
TokenRecord g_record;

// Character classes of 0..127.
const std::array<std::int32_t, 128> kClassTable = [] {
    std::array<std::int32_t, 128> t{};
    t.fill(ck::kOther);
    for (int c = 33; c < 127; ++c) {
        char text[2] = {static_cast<char>(c), 0};
        if (std::int32_t k = kind_of(kCharacterNames, text))
            t[static_cast<std::size_t>(c)] = k;
    }
    t[0] = ck::kNul;
    t['\t'] = ck::kTab;
    t['\n'] = ck::kNewline;
    t['\r'] = ck::kReturn;
    t[' '] = ck::kBlank;
    return t;
}();

void report(std::string_view id, std::uint32_t position, const char *name)
{
    int severity = report_with_arguments(kReaderComponent, id, {Word{position}, reinterpret_cast<Word>(name)});
    g_record.kind = ck::kErrorTerminal;
    g_record.w1 = 0;
    g_record.w2 = static_cast<Word>(severity);
    g_record.w3 = current_position();
}

const char *intern(const std::string &name)
{
    for (const std::string &n : g_file_names)
        if (n == name)
            return n.c_str();
    g_file_names.push_back(name);
    return g_file_names.back().c_str();
}

const char *find_interned(const std::string &name)
{
    for (const std::string &n : g_file_names)
        if (n == name)
            return n.c_str();
    return nullptr;
}

bool is_slash(char c) { return c == '/' || c == '\\'; }

// A device or a pipe as a source may never end (/dev/zero): it is not opened.
bool endless(const std::string &name)
{
    auto status = platform::file_status(name);
    return status && !status->is_regular && !status->is_directory;
}

std::FILE *open_with_include_search(Level &entry, bool include)
{
    if (entry.name.size() > kMaxNameLength)
        return nullptr;
    if (endless(entry.name))
        return nullptr;
    if (std::FILE *f = std::fopen(platform::to_host_path(entry.name).c_str(), "r"))
        return f;
    if (!include || g_include_dirs.empty() || g_include_dirs.size() > kMaxNameLength)
        return nullptr;
    std::size_t from = 0;
    while (from <= g_include_dirs.size()) {
        std::size_t end = g_include_dirs.find(';', from);
        if (end == std::string::npos)
            end = g_include_dirs.size();
        std::string dir = g_include_dirs.substr(from, end - from);
        from = end + 1;
        if (dir.empty())
            continue;
        bool dir_slash = is_slash(dir.back());
        bool name_slash = !entry.name.empty() && is_slash(entry.name.front());
        if (dir_slash && name_slash)
            dir.pop_back();
        std::string path = dir + (dir_slash || name_slash ? "" : "/") + entry.name;
        if (path.size() > kMaxNameLength || endless(path))
            continue;
        if (std::FILE *f = std::fopen(platform::to_host_path(path).c_str(), "r")) {
            entry.name = path;
            return f;
        }
    }
    return nullptr;
}

// Whether the file is one of the files that include it: the including file
// (which may have ended already, when its INCLUDE line was its last) and
// the files around that one.
bool being_read(const std::string &name, const std::vector<std::string> &includers)
{
    auto status = platform::file_status(name);
    if (!status)
        return false;
    for (const std::string &n : includers) {
        auto open = platform::file_status(n);
        if (open && platform::same_file(*open, *status))
            return true;
    }
    return false;
}

bool ends_file(std::int32_t kind) { return kind == ck::kEndMarker || kind == ck::kIncludeEnd; }

bool open_next_source()
{
    // Right after an INCLUDE file ended the parent is set to deliver its
    // last character again already, and the ended file's level is held.
    bool after_end = g_record.kind == ck::kIncludeEnd;
    int level = g_level;
    int held = -1;
    if (g_levels[static_cast<std::size_t>(level)].active) {
        ++level;
        if (after_end && level < kMaxIncludeLevel && !g_levels[static_cast<std::size_t>(level)].active)
            held = level++;
        g_levels[static_cast<std::size_t>(level)].pending_ends.clear();
    }
    Level &entry = g_levels[static_cast<std::size_t>(level)];
    // The including file is at the level of the INCLUDE line; it may be
    // the level the new file takes (the including file ended already).
    std::vector<std::string> includers;
    if (level > 0) {
        const Level &at = g_levels[std::min<std::size_t>(position_level(g_request_position),
                                                         static_cast<std::size_t>(level))];
        includers = at.includers;
        includers.push_back(at.name);
    }
    // The level keeps its file (which may be the including one) until the
    // new file opens.
    Level probe;
    probe.name = g_source_name;
    const char *interned = nullptr;
    try {
        interned = intern(probe.name);
    } catch (const std::bad_alloc &) {
        report("A008", g_request_position, probe.name.c_str());
        return false;
    }
    if (level == 0) {
        entry.name = probe.name;
        entry.interned = interned;
    }
    if (static_cast<int>(includers.size()) >= kMaxIncludeLevel || level >= kMaxIncludeLevel) {
        report("A005", g_request_position, interned);
        return false;
    }
    bool step_back = level > 0 && !after_end;
    if (step_back) {
        Level &parent = g_levels[static_cast<std::size_t>(g_level)];
        parent.resume_line = g_line;
        parent.column -= 1;
    }
    std::FILE *f = open_with_include_search(probe, level > 0);
    bool recursive = f && being_read(probe.name, includers);
    if (recursive)
        std::fclose(f);
    if (!f || recursive) {
        report(recursive ? "A00B" : level > 0 ? "A009" : "A006", g_request_position, probe.name.c_str());
        if (step_back) {
            Level &parent = g_levels[static_cast<std::size_t>(g_level)];
            parent.column += 1;
        }
        return false;
    }
    if (held >= 0) {
        Level &h = g_levels[static_cast<std::size_t>(held)];
        h.active = true;
        h.held = true;
        h.resume_line = g_line;
        h.resume_char = g_char;
        h.pending_ends.assign(1, EndRecord{g_record.kind, g_record.w2});
        h.deferred_end = false;
    } else if (level > 0 && ends_file(g_record.kind)) {
        g_levels[static_cast<std::size_t>(g_level)].pending_ends.push_back(EndRecord{g_record.kind, g_record.w2});
    }
    entry.name = std::move(probe.name);
    entry.interned = interned;
    g_level = level;
    entry.includers = std::move(includers);
    entry.active = true;
    entry.ended = false;
    try {
        entry.stream_buffer.resize(kStreamBuffer);
    } catch (const std::bad_alloc &) {
        entry.file = f;
        report("A00D", current_position(), entry.interned);
        return false;
    }
    entry.file = f;
    if (std::setvbuf(f, entry.stream_buffer.data(), _IOFBF, entry.stream_buffer.size()) != 0) {
        report("A00D", current_position(), entry.interned);
        return false;
    }
    if (entry.history.empty()) {
        try {
            entry.history.assign(static_cast<std::size_t>(kHistoryLines * kHistoryLineBytes), '\n');
        } catch (const std::bad_alloc &) {
            report("A007", current_position(), entry.interned);
            return false;
        }
    }
    entry.slot = -1;
    entry.physical = 0;
    entry.line = 0;
    entry.column = 0;
    entry.deferred_end = false;
    g_need_line = true;
    if (const char *known = find_interned(entry.name))
        entry.interned = known;
    return true;
}

enum class Fetch { kLine, kEnd, kError };

// A UTF-8 byte-order mark before a file's first line is no source text.
void skip_byte_order_mark(std::FILE *f)
{
    long at = std::ftell(f);
    if (at != 0)
        return;
    unsigned char mark[3];
    if (std::fread(mark, 1, 3, f) == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF)
        return;
    std::clearerr(f);
    std::fseek(f, at, SEEK_SET);
}

Fetch fetch_source_line()
{
    Level &entry = g_levels[static_cast<std::size_t>(g_level)];
    entry.physical = static_cast<std::uint16_t>(entry.physical + 1);
    entry.line = entry.physical;
    entry.slot = (entry.slot + 1) % kHistoryLines;
    g_need_line = false;
    entry.column = 0;
    char *slot = entry.history.data() + static_cast<std::ptrdiff_t>(entry.slot) * kHistoryLineBytes;
    g_line = slot;
    g_char = slot;
    int n = 0;
    int c = 0;
    if (entry.physical == 1)
        skip_byte_order_mark(entry.file);
    while (n < kLineCharacters && (c = std::getc(entry.file)) != EOF) {
        slot[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (n == 0) {
        if (std::ferror(entry.file)) {
            std::fprintf(stderr, "Compiler Error: File reading error (buffer) %s\n", std::strerror(errno));
            report("A00A", current_position(), entry.interned);
            return Fetch::kError;
        }
        return Fetch::kEnd;
    }
    if (slot[n - 1] != '\n') {
        // Too long, or the last line without a line end: skip to the line end.
        while ((c = std::getc(entry.file)) != EOF && c != '\n') {
        }
        if (c == EOF && std::ferror(entry.file)) {
            std::fprintf(stderr, "Compiler Error: File reading error (trash) %s\n", std::strerror(errno));
            report("A00A", current_position(), entry.interned);
            return Fetch::kError;
        }
        if (n < kLineCharacters)
            slot[n] = '\n';
    }
    slot[kLineCharacters] = '\n';
    return Fetch::kLine;
}

// Back to the parent level after an INCLUDE file ended at the current one.
void resume_parent()
{
    g_levels[static_cast<std::size_t>(g_level)].pending_ends.clear();
    --g_level;
    Level &parent = g_levels[static_cast<std::size_t>(g_level)];
    if (!parent.pending_ends.empty())
        parent.deferred_end = true;
    g_line = parent.resume_line;
    g_char = parent.held ? parent.resume_char : parent.resume_line ? parent.resume_line + parent.column : nullptr;
    if (!g_char)
        g_need_line = true;
}

void set_event(std::int32_t kind, Word w2)
{
    g_record.kind = kind;
    g_record.w1 = 0;
    g_record.w2 = w2;
    g_record.w3 = 0;
}

}  // namespace

void reset_source_reader()
{
    for (Level &l : g_levels) {
        if (l.file)
            std::fclose(l.file);
        l = Level{};
    }
    g_level = 0;
    g_line = g_char = nullptr;
    g_need_line = false;
    g_open_request = true;
    g_request_position = 0;
    g_file_names.clear();
    g_saved_names.clear();
    g_record = TokenRecord{};
}

const TokenRecord *source_reader()
{
    if (g_open_request) {
        g_open_request = false;
        if (!open_next_source())
            return &g_record;
        set_event(g_level == 0 ? ck::kBeginMarker : ck::kIncludeBegin, make_position(static_cast<std::uint32_t>(g_level), 0, 0));
        return &g_record;
    }
    Level *entry = &g_levels[static_cast<std::size_t>(g_level)];
    if (!entry->active)
        return &g_record;   // the main source did not open: its error again
    if (g_need_line && !entry->ended) {
        switch (fetch_source_line()) {
        case Fetch::kError: return &g_record;
        case Fetch::kEnd:
            if (g_level == 0) {
                bool closed = std::fclose(entry->file) == 0;
                entry->file = nullptr;
                entry->ended = true;
                if (!closed) {
                    report("A00E", current_position(), entry->interned);
                    return &g_record;
                }
                set_event(ck::kEndMarker, current_position());
                return &g_record;
            } else {
                std::uint32_t ended = current_position();
                entry->history.clear();
                entry->history.shrink_to_fit();
                bool closed = std::fclose(entry->file) == 0;
                entry->file = nullptr;
                entry->active = false;
                if (!closed) {
                    report("A004", ended, entry->interned);
                    return &g_record;
                }
                set_event(ck::kIncludeEnd, ended);
                g_request_position = ended;
                resume_parent();
                return &g_record;
            }
        case Fetch::kLine: break;
        }
    }
    entry = &g_levels[static_cast<std::size_t>(g_level)];
    if (entry->deferred_end) {
        // An INCLUDE-END again is of a file left already: the reading
        // stays at this level.
        set_event(entry->pending_ends.back().kind, g_request_position);
        entry->pending_ends.pop_back();
        entry->deferred_end = !entry->pending_ends.empty();
        if (!entry->deferred_end && entry->held) {
            // Back to the level below, at the character it stood at.
            entry->held = false;
            entry->active = false;
            --g_level;
        }
        return &g_record;
    }
    Level &above = g_levels[static_cast<std::size_t>(g_level + 1)];
    above.pending_ends.clear();
    above.active = false;
    if (entry->ended || !g_char) {
        set_event(ck::kEndMarker, current_position());
        return &g_record;
    }
    entry->column += 1;
    auto c = static_cast<unsigned char>(*g_char++);
    g_record.kind = c > 127 ? ck::kOther : kClassTable[c];
    g_record.w1 = 0;
    g_record.w2 = c;
    g_record.w3 = current_position();
    if (c == '\n')
        g_need_line = true;
    return &g_record;
}

void include_pop()
{
    if (g_saved_names.empty())
        return;
    g_source_name = g_saved_names.front();
    g_saved_names.erase(g_saved_names.begin());
}

const TokenRecord *include_push(std::string_view name, std::uint32_t position)
{
    g_open_request = true;
    g_request_position = position;
    g_saved_names.insert(g_saved_names.begin(), g_source_name);
    g_source_name.assign(name);
    TokenRecord current = g_record;
    const TokenRecord *r = source_reader();
    if (r->kind == ck::kErrorTerminal && !g_levels[static_cast<std::size_t>(g_level) + 1].active) {
        // The file did not open (reported): the including file goes on
        // with the record that was current; the caller gets the error.
        static TokenRecord failed;
        failed = g_record;
        g_record = current;
        include_pop();
        return &failed;
    }
    return r;
}

std::string &source_name_buffer() { return g_source_name; }
std::string &include_directories() { return g_include_dirs; }

void reset_level_name() { g_levels[static_cast<std::size_t>(g_level)].name = g_source_name; }

std::uint32_t current_position()
{
    const Level &l = g_levels[static_cast<std::size_t>(g_level)];
    return make_position(static_cast<std::uint32_t>(g_level), l.line, static_cast<std::uint32_t>(l.column));
}

int current_level() { return g_level; }

const char *interned_name(unsigned level)
{
    return level < g_levels.size() ? g_levels[level].interned : nullptr;
}

int find_level_opened_as(const char *name)
{
    for (int l = g_level; l >= 0; --l)
        if (g_levels[static_cast<std::size_t>(l)].name == name)
            return l;
    return -1;
}

std::uint32_t level_line(unsigned level) { return level < g_levels.size() ? g_levels[level].line : 0; }

std::string_view history_line(unsigned level, std::uint32_t n)
{
    if (level >= g_levels.size() || g_levels[level].history.empty() || n == 0)
        return {};
    const char *slot = g_levels[level].history.data() +
                       static_cast<std::ptrdiff_t>((n - 1) % kHistoryLines) * kHistoryLineBytes;
    const void *end = std::memchr(slot, '\n', kHistoryLineBytes);
    return std::string_view(slot, static_cast<const char *>(end) - slot + 1);
}

}  // namespace rzq::tokscan
