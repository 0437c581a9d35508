// FE0 line readers: free-form and fixed-form source lines, directive, option
// and INCLUDE lines. A StatementReader reads physical lines through a
// LineSource and hands out one ScannedStatement at a time: the line records
// (one per physical line, ';'-separated part and file change) from the
// statement's first record to its last, with the comment, option and marker
// lines met before and between them, and the joined statement text.
// The caller classifies the statement and turns the ScanLines into its
// LineRecords (statement code, executable bits, unit split).
#pragma once

#include "front/scan/characters.h"

#include <cstdint>
#include <string>
#include <vector>

#include "front/const/records.h"

namespace rzq::scan {

// A blank or a tab.
inline bool is_blank(char c) { return c == ' ' || c == '\t'; }
// The n characters of text from position, folded to upper case.
inline std::string folded(const std::string& text, std::size_t position, std::size_t n) {
    std::string r;
    for (std::size_t i = position; i < text.size() && r.size() < n; ++i)
        r += upper_char(text[i]);
    return r;
}


// Line kinds, record flags and diagnostic bits: records.h.

// What the line readers read of the option block.
struct LineOptions {
    bool fixed_form = false;
    bool wide_fixed = false;          // 255 columns
    bool option_lines = true;         // @ and *PROCESS lines
    bool bang_options = false;        // !OPTIONS lines honoured
    bool openmp = false;
    bool backslash_escapes = true;    // off under -AE
    bool multibyte = false;
    bool managed = false;
    char language_level = '9';
};
LineOptions line_options_from(const driver::OptionBlock& block);
// The option block's -AE byte: set (the default) turns backslash escapes in
// character constants on, -Ae clears it. FE0 and FE1 read it through this.
bool backslash_escapes_on(const driver::OptionBlock& block);

// One future LineRecord. A file-marker record (kRecFileMarker) holds the
// file name in text, its length in line_number and its INCLUDE depth in kind.
struct ScanLine {
    std::uint32_t line_number = 0;
    std::uint8_t kind = kLineComment;
    std::int16_t start_column = 0;
    std::uint16_t part_length = 0;    // characters of the statement from start_column
    std::uint8_t flags_byte = 0;
    std::uint32_t diagnostics = 0;
    std::uint32_t label = 0;
    std::uint16_t record_flags = 0;
    std::string text;                 // the line as read (at most 255 characters)
};

struct ScannedStatement {
    std::vector<ScanLine> lines;
    std::string text;                 // the statement parts joined
    int initial = -1;                 // index of the statement's first record; -1: no statement
    std::uint32_t label = 0;
    bool end_line = false;            // fixed form: an END line (complete at once)
    bool include_line = false;        // an INCLUDE line (handled by the reader)
    bool openmp_directive = false;
    bool unfinished = false;          // the input ended while a continuation was expected
    bool end_of_input = false;        // nothing follows
    void clear() { *this = ScannedStatement{}; }
};

// Where the lines come from: the frame's INCLUDE stack (frame_line_source)
// or an in-memory table in tests.
class LineSource {
public:
    virtual ~LineSource() = default;
    // 1 a line (buffer: at most 255 characters and a NUL; length: the full
    // length), 7 the current INCLUDE file ended, 2 end of input (for good).
    virtual int read(char* buffer, std::uint32_t* length) = 0;
    // open_include_file's answers: 0 opened (full name out), 12, 24.
    virtual int open_include(const std::string& name, std::string& full_name) = 0;
    virtual int include_depth() const = 0;
    // Applies one option line; first_unit: no unit of the file completed yet.
    virtual void option_line(const std::string& text, bool first_unit) = 0;
    // The name of the file the input starts with.
    virtual std::string source_name() const = 0;
    // The next read delivers the last line again (a unit split).
    virtual void read_again() {}
    // A line marker on the source's first line names another file.
    virtual void set_source_name(const std::string&) {}
};

// The LineSource over the frame's source input (read_stacked_line,
// open_include_file, process_option_line); a read fault is internal error
// 101 with detail 1046.
LineSource& frame_line_source();

// Source-file records, one per distinct file name met.
struct SourceFileRecord {
    int parent = -1;                  // index in the reader's list
    std::int16_t number = 0;
    std::string name;
    std::uint32_t line_counter = 0;
    bool ended = false;
    bool source_changed = false;
    bool plain_marker = false;
};

class StatementReader {
public:
    StatementReader(LineSource& source, const LineOptions& options);

    // The next statement (or, at the end, the trailing comment and marker
    // lines with end_of_input set). False once the end has been handed out.
    // An unfinished statement (the input or an INCLUDE file ended while a
    // continuation was expected) is not to be classified.
    bool next(ScannedStatement& out);

    // Set by the caller from its nesting state: option lines are processed
    // only at a unit's head (free form: between units; fixed form: the
    // reader also clears it on every statement line; both clear it when a
    // statement is handed out). first_unit: no unit of this file has been
    // completed yet.
    void set_unit_head(bool at_head) { at_unit_head_ = at_head; }
    void set_first_unit(bool first) { first_unit_ = first; }
    bool at_unit_head() const { return at_unit_head_; }

    // A file-marker record for the current file (the caller places one at
    // the start of every unit and after a unit's END).
    ScanLine current_file_marker() const;

    const std::vector<SourceFileRecord>& files() const { return files_; }
    int include_depth() const { return depth_; }
    const LineOptions& options() const { return options_; }

    // Unit-at-a-time mode: a reader kept from one run to the next simply
    // goes on (and keeps the INCLUDE files open). Otherwise, at a split,
    // release_line gives the held lookahead line back to the source (read
    // again by the next reader) and answers the column of a pending ';' part
    // (-1 when none); the next run's reader, in the same source file, starts
    // with resume_at(that column, line_count() of the old reader).
    int release_line();
    std::uint32_t line_count() const { return files_[current_file_].line_counter; }
    void resume_at(int column, std::uint32_t line_count) {
        resume_column_ = column;
        files_[current_file_].line_counter = line_count;
    }

    // ---- pieces shared by the two forms (also used by the tests) ----
    struct EndScan {
        int end;                      // position where the part ends
        bool at_semicolon;
        bool at_comment;
    };
    // Statement end of text[start..): constants, Hollerith counts, '!' and
    // ';', with the character context carried from line to line.
    EndScan find_statement_end(const std::string& text, int start, bool free_form,
                               bool in_directive);
    std::uint8_t open_quote() const { return quote_; }
    std::uint32_t hollerith_left() const { return hollerith_left_; }
    void reset_context() {
        quote_ = 0;
        escape_pending_ = false;
        hollerith_left_ = 0;
        hollerith_may_start_ = false;
        paren_depth_ = 0;
        first_paren_seen_ = false;
    }

    // INCLUDE lines (both forms): true when the statement text is an INCLUDE
    // line; then line gets kind 6 and its bits, the file is opened and its
    // file-marker record goes to out_after.
    bool check_include_line(const std::string& statement_text, ScanLine& line, bool free_form,
                            std::vector<ScanLine>& out_after);
    void process_star_include(ScanLine& line, std::vector<ScanLine>& out_after);
    // '#' line markers: true with a file-marker record when the marker names
    // a file; the line counter is set in every case.
    bool process_line_marker(const std::string& text, int position, ScanLine& marker,
                             bool first_line);
    // Option lines of kinds 3-5 at a unit's head.
    void process_option(const ScanLine& line);

private:
    bool next_free(ScannedStatement& out);
    bool next_fixed(ScannedStatement& out);
    int read_line();                  // 1 a line, 7 an INCLUDE file ended, 2 the end
    void switch_to_include(const std::string& full_name);
    void include_ended();
    std::uint32_t& line_counter() { return files_[current_file_].line_counter; }

    LineSource& source_;
    LineOptions options_;
    bool at_unit_head_ = true;
    bool first_unit_ = true;
    std::vector<SourceFileRecord> files_;
    int current_file_ = 0;
    int depth_ = 0;                   // INCLUDE depth of the current file
    std::vector<ScanLine> pending_markers_;  // file markers of ended INCLUDE files

    std::string line_;                // current physical line (kept part)
    std::uint32_t line_length_ = 0;   // its full length
    bool have_line_ = false;          // fixed form: line_ is the unconsumed lookahead
    int part_start_ = -1;             // >= 0: the next part of line_ starts here
    int resume_column_ = -1;          // a held line resumes after its ';'
    bool rescan_ = false;             // process line_ again without reading
    bool ended_ = false;
    bool done_ = false;

    // character context carried between lines
    std::uint8_t quote_ = 0;          // open constant delimiter
    bool escape_pending_ = false;
    std::uint32_t hollerith_left_ = 0;
    bool hollerith_may_start_ = false;
    int paren_depth_ = 0;
    bool first_paren_seen_ = false;
    int last_close_ = -1;             // position where the last constant closed

    bool prev_ended_semicolon_ = false;  // fixed form: the previous line ended with ';'
    int field_start_ = 6;             // fixed form: start column of the line's statement field
    bool cut_pending_ = false;        // fixed form: bit 0x2 for the line's last part
    bool cut_overruns_ = false;       // fixed form: the cut text runs past a sequence field
    int cont_count_ = 0;              // fixed form: continuation lines of the statement
    bool omp_pending_ = false;        // free form: an OpenMP directive is being collected
    bool omp_in_progress_ = false;    // fixed form: the same
    int nca_waiting_ = -1;            // free form: .NCA record (in the statement's lines) ended by '&'
    bool nca_line_before_ = false;    // fixed form: the last line was a .NCA line
};

// The INCLUDE name of an INCLUDE statement text; bits as on the line.
struct IncludeName {
    std::string name;
    std::uint32_t diagnostics = 0;
    std::uint8_t flags_byte = 0;
    bool ok = false;
};
IncludeName parse_include_name(const std::string& text, bool free_form, bool escapes,
                               bool multibyte);
// True when the statement text is an INCLUDE line (not e.g. INCLUDE(1) = 2).
bool is_include_statement(const std::string& text);

}  // namespace rzq::scan
