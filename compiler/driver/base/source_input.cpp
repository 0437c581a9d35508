#include "driver/base/source_input.h"

#include <cstring>
#include <string>

#include "driver/base/command_line.h"
#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "platform/platform.h"

namespace rzq::driver {

namespace {

struct StackEntry {
    const char* name;
    long position;
};

struct LevelState {
    char line[kLineBufferSize];
    std::uint32_t length;
    std::int32_t count;
    std::uint8_t end_seen;
    std::uint8_t end_reported;
    std::uint8_t resume;
};

StackEntry stack[kIncludeLevels];
LevelState levels[kIncludeLevels];

// Bytes of the source file still to be read, and its name for the refusal.
std::uint64_t source_bytes_left = 0;
const char* limited_source = nullptr;
bool limited_regular = false;

// Stops the compilation with the message for a source past its limit.
[[noreturn]] void refuse_source(const char* name, bool regular) {
    std::string limit = std::to_string(regular ? kSourceSizeLimit : platform::kStreamReadLimit);
    print_numbered_message("0016", name, limit.c_str());
    end_run(1);
}

// Sets the limit of the source file just opened.
void limit_source_size(const char* name) {
    auto status = platform::file_status(name);
    bool regular = status && status->is_regular;
    if (regular && status->size > kSourceSizeLimit) refuse_source(name, true);
    source_bytes_left = regular ? kSourceSizeLimit : platform::kStreamReadLimit;
    limited_source = name;
    limited_regular = regular;
}

// Reads a byte of a line; the source file stops the compilation when it
// passes its limit.
int line_byte(std::FILE* f) {
    int ch = std::getc(f);
    if (ch == EOF || ctx().include_depth != 0) return ch;
    if (source_bytes_left == 0) refuse_source(limited_source, limited_regular);
    --source_bytes_left;
    return ch;
}

constexpr int kEndOfFileMark = 26;

void clear_level(int d) {
    std::memset(levels[d].line, ' ', kLineBufferSize);
    levels[d].length = 0;
    levels[d].count = 0;
    levels[d].end_seen = levels[d].end_reported = levels[d].resume = 0;
}

void write_line_text() {
    CompilerContext& c = ctx();
    std::snprintf(c.global_line_text, sizeof c.global_line_text, "%08u",
                  static_cast<unsigned>(c.global_line_count % 100000000u));
}

// Hands back the saved line of level d.
int hand_back(int d, char* buffer, std::uint32_t* out_length) {
    CompilerContext& c = ctx();
    std::uint32_t n = levels[d].length < static_cast<std::uint32_t>(kLineKept)
                          ? levels[d].length
                          : static_cast<std::uint32_t>(kLineKept);
    std::memcpy(buffer, levels[d].line, n);
    buffer[n] = '\0';
    *out_length = levels[d].length;
    c.current_line_number = levels[d].count;
    std::uint32_t saved = c.global_line_count;
    c.global_line_count = saved ? saved - 1 : 0;
    write_line_text();
    c.global_line_count = saved;
    return kLineRead;
}

// Closes the current INCLUDE file, drops one level and reopens the including
// file at its saved position.
bool pop_level() {
    CompilerContext& c = ctx();
    if (c.source_stream) std::fclose(c.source_stream);
    c.source_stream = nullptr;
    --c.include_depth;
    const StackEntry& e = stack[c.include_depth];
    if (!e.name) return false;
    std::FILE* f = std::fopen(platform::to_host_path(e.name).c_str(), "r");
    if (!f) return false;
    if (std::fseek(f, e.position, SEEK_SET) != 0) {
        std::fclose(f);
        return false;
    }
    c.source_stream = f;
    return true;
}

bool is_path_separator(char ch) { return ch == '/' || ch == '\\'; }

// A UTF-8 byte-order mark before a file's first line is no source text.
void skip_byte_order_mark(std::FILE* f) {
    long at = std::ftell(f);
    if (at != 0) return;
    unsigned char mark[3];
    if (std::fread(mark, 1, 3, f) == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF)
        return;
    std::clearerr(f);
    std::fseek(f, at, SEEK_SET);
}

// The directory part of the including file joined with name.
std::string beside_including_file(const char* name) {
    CompilerContext& c = ctx();
    const char* including = stack[c.include_depth].name;
    if (c.include_depth == 0 && c.line_directive_name) including = c.line_directive_name;
    if (!including) return name;
    std::string s = including;
    std::size_t cut = s.find_last_of("/\\");
    if (cut == std::string::npos) cut = s.find_last_of(':');
    if (cut == std::string::npos) return name;
    return s.substr(0, cut + 1) + name;
}

bool on_stack(const std::string& path) {
    CompilerContext& c = ctx();
    for (int d = 0; d <= c.include_depth; ++d)
        if (stack[d].name && path == stack[d].name) return true;
    return c.line_directive_name && path == c.line_directive_name;
}

}  // namespace

void reset_include_stack(const char* base_name, bool clear_all) {
    for (int d = 0; d < kIncludeLevels; ++d) {
        if (clear_all)
            clear_level(d);
        else
            levels[d].count = 0;
        if (d) stack[d] = StackEntry{};
    }
    stack[0] = StackEntry{base_name, 0};
    ctx().include_depth = 0;
    limit_source_size(base_name);
}

std::FILE* open_for_reading(const char* path) {
    auto status = platform::file_status(path);
    if (!status || !status->is_regular) return nullptr;
    return std::fopen(platform::to_host_path(path).c_str(), "r");
}

void set_source_name(const SourceFileEntry* file_record) {
    ctx().line_directive_name = permanent_string(file_record->name, file_record->name_length);
}

int open_include_file(const char* name, const char** out_name, std::uint32_t* out_length) {
    CompilerContext& c = ctx();
    if (c.include_depth >= c.include_limit || c.include_depth >= kIncludeLevels - 1)
        return kIncludeOpened;
    std::string chosen;
    std::FILE* f = nullptr;
    if (name[0] == '/') {
        chosen = name;
        if (on_stack(chosen)) return kIncludeRecursive;
        f = open_for_reading(name);
    } else {
        std::string candidate = beside_including_file(name);
        if ((f = open_for_reading(candidate.c_str()))) chosen = candidate;
        if (!f && (f = open_for_reading(name))) chosen = name;
        for (IncludeDirectory* d = c.include_directories; !f && d; d = d->next) {
            std::string dir(d->text, d->length);
            if (dir.empty() || !is_path_separator(dir.back())) dir += '\\';
            candidate = dir + name;
            if ((f = open_for_reading(candidate.c_str()))) chosen = candidate;
        }
    }
    if (!f) return kIncludeNotFound;
    long position = c.source_stream ? std::ftell(c.source_stream) : 0;
    if (position < 0) {
        std::fclose(f);
        report_file_error(c.source_name);
    }
    stack[c.include_depth].position = position;
    if (on_stack(chosen)) {
        std::fclose(f);
        return kIncludeRecursive;
    }
    if (c.source_stream && std::fclose(c.source_stream) != 0) {
        c.source_stream = nullptr;
        std::fclose(f);
        report_file_error(c.source_name);
    }
    int d = c.include_depth + 1;
    stack[d].name = permanent_string(chosen.c_str());
    stack[d].position = 0;
    levels[c.include_depth].resume = c.pushback;
    c.pushback = 0;
    c.include_depth = d;
    levels[d].count = 0;
    levels[d].end_seen = levels[d].end_reported = 0;
    c.source_stream = f;
    *out_name = stack[d].name;
    *out_length = static_cast<std::uint32_t>(chosen.size());
    return kIncludeOpened;
}

int read_stacked_line(char* buffer, std::uint32_t* out_length) {
    CompilerContext& c = ctx();
    *out_length = 0;
    buffer[0] = '\0';
    for (;;) {
        int d = c.include_depth;
        std::FILE* f = c.source_stream;
        int next = f ? std::getc(f) : EOF;
        if (next == EOF && f && std::ferror(f)) return kReopenFailed;
        if (next != EOF) std::ungetc(next, f);
        LevelState& level = levels[d];

        if (d == 0 && c.base_pushback) {
            c.base_pushback = 0;
            return hand_back(0, buffer, out_length);
        }
        if (d > 0 && !level.end_seen && (c.pushback || level.resume)) {
            c.pushback = 0;
            level.resume = 0;
            return hand_back(d, buffer, out_length);
        }

        if (next == EOF || next == kEndOfFileMark) {
            if (d == 0) return kSourceEnded;
            if (c.pushback) {
                c.pushback = 0;
                level.resume = 0;
                if (!pop_level()) return kReopenFailed;
                if (c.include_depth == 0) return kSourceEnded;
                continue;
            }
            if (!level.end_seen) {
                level.end_seen = 1;
                if (d == 1) level.end_reported = 1;
                return kIncludeEnded;
            }
            if (d == 1) {
                if (!pop_level()) return kReopenFailed;
                clear_level(1);
                stack[1] = StackEntry{};
                return kSourceEnded;
            }
            level.end_reported = 1;
            if (!pop_level()) return kReopenFailed;
            clear_level(d);
            stack[d] = StackEntry{};
            continue;
        }

        // One line.
        if (level.count == 0) skip_byte_order_mark(f);
        ++c.global_line_count;
        ++level.count;
        c.current_line_number = level.count;
        std::uint32_t read = 0;
        bool newline = false, ended = false;
        while (read < static_cast<std::uint32_t>(kLineBufferSize)) {
            int ch = line_byte(f);
            if (ch == EOF) {
                if (std::ferror(f)) return kReopenFailed;
                ended = true;
                break;
            }
            if (ch == '\n') {
                newline = true;
                break;
            }
            buffer[read++] = static_cast<char>(ch);
        }
        // A line's length ends at its last character that is not blank.
        auto blank = [](int ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
        std::uint32_t kept, length;
        if (!newline && !ended) {
            // A long line: the rest up to its newline is dropped.
            length = read;
            while (length && blank(static_cast<unsigned char>(buffer[length - 1]))) --length;
            for (std::uint32_t at = read;;) {
                int ch = line_byte(f);
                if (ch == EOF) {
                    if (std::ferror(f)) return kReopenFailed;
                    break;
                }
                if (ch == '\n') break;
                ++at;
                if (!blank(ch)) length = at;
            }
            kept = static_cast<std::uint32_t>(kLineKept);
        } else {
            kept = read;
            if (newline)
                while (kept && buffer[kept - 1] == '\r') --kept;
            int marks = ended ? 2 : 1;
            while (marks-- && kept && buffer[kept - 1] == kEndOfFileMark) --kept;
            length = kept;
            while (length && blank(static_cast<unsigned char>(buffer[length - 1]))) --length;
        }
        buffer[kept] = '\0';
        std::memset(level.line, ' ', kLineBufferSize);
        std::memcpy(level.line, buffer, kept);
        level.length = kept;
        write_line_text();
        *out_length = length;
        return kLineRead;
    }
}

std::int32_t stacked_line_number() { return levels[ctx().include_depth].count; }

const char* stacked_file_name() { return stack[ctx().include_depth].name; }

const char* saved_line(int level, std::uint32_t* length) {
    if (level < 0 || level >= kIncludeLevels) return nullptr;
    *length = levels[level].length;
    return levels[level].line;
}

}  // namespace rzq::driver
