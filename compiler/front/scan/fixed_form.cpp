// Fixed-form source lines: columns 1-5 label, 6 continuation, 7-72 (or 255)
// statement; comment and debug lines, the tab form, ';' parts, the END-line
// rule and one line of lookahead.
#include "front/scan/characters.h"

#include "front/scan/lines.h"

namespace rzq::scan {

namespace {



constexpr int kInitialStatement = -2;
constexpr int kContinuationStatement = -3;
constexpr std::size_t kSequenceField = 8;   // columns 73-80

// What a line (or a part after ';') is.
struct FixedLine {
    int kind = kLineComment;       // a LineKind, or one of the two statement values
    std::size_t start = 6;
    std::uint32_t diagnostics = 0;
    std::uint32_t label = 0;
    bool labelled = false;
    bool tab_form = false;
    bool directive = false;        // OpenMP directive line
    bool option = false;           // kinds 3-5 and !OPTIONS
    int empty_part = -1;           // an empty part ends at this ';'
    std::size_t marker_position = 0;
};

struct LabelField {
    int result = 0;                // 0 standard, 1 tab-form initial, 2 continuation
    std::size_t start = 6;
};

LabelField classify_label_field(const std::string& t, std::size_t first) {
    LabelField f;
    const std::size_t n = t.size();
    if (n <= first) return f;
    if (first == 0) {
        char c = t[0];
        if (c == '&') return {2, 1};
        if (c == '*' || c == '!' || c == 'C' || c == 'c' || c == 'D' || c == 'd') return f;
    }
    std::size_t limit = n < 7 ? n : 7;
    for (std::size_t p = first; p < limit; ++p) {
        if (t[p] != '\t') continue;
        if (p + 1 >= limit) return f;
        char c = t[p + 1];
        if (c == '\t' || is_alpha_char(c) || c == '$' || c == ' ' ||
            c == '!')
            return {1, p + 1};
        if (c == '0') return {1, p + 2};
        return {2, p + 2};
    }
    return f;
}

// Label field of an initial line: digits build the label, blanks are
// skipped, a TAB or form feed ends it, anything else drops it (bit 0x10).
void read_label(const std::string& t, std::size_t first, FixedLine& r) {
    std::size_t end = t.size() < 5 ? t.size() : 5;
    std::uint32_t value = 0;
    bool digits = false;
    for (std::size_t p = first; p < end; ++p) {
        char c = t[p];
        if (c == ' ') continue;
        if (c == '\t' || c == '\f') break;
        if (is_digit_char(c)) {
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
            digits = true;
            continue;
        }
        r.diagnostics |= kDiagLabelTooLong;
        return;
    }
    r.label = value;
    r.labelled = digits;
}

bool label_field_blank(const std::string& t, std::size_t first) {
    std::size_t end = t.size() < 5 ? t.size() : 5;
    for (std::size_t p = first; p < end; ++p)
        if (t[p] != ' ' && t[p] != '\t' && t[p] != '\f') return false;
    return true;
}

// The ordinary analysis of a fresh line whose columns before `first` are
// blank (first 2 on a conditional line). Columns from `cut` on (past the
// line limit) take no part in the blank and comment test.
void analyse_statement_columns(const std::string& t, std::size_t first, std::size_t cut, FixedLine& r) {
    const std::size_t n = t.size();
    LabelField f = classify_label_field(t, first);
    if (f.result == 1 || f.result == 2) {
        r.tab_form = !(first == 0 && t[0] == '&');
        if (r.tab_form) r.diagnostics |= kDiagTabForm;
        r.start = f.start;
        if (f.result == 1) {
            r.kind = kInitialStatement;
            read_label(t, first, r);
        } else {
            r.kind = kContinuationStatement;
        }
        return;
    }
    // Standard layout.
    char c6 = n > 5 ? t[5] : ' ';
    if (c6 != ' ' && c6 != '0') {
        for (std::size_t p = first; p < 5 && p < n; ++p)
            if (t[p] == '!') {
                r.kind = kLineComment;
                return;
            }
        r.kind = kContinuationStatement;
        r.diagnostics |= kDiagFixedFormOnly;
        if (!label_field_blank(t, first)) r.diagnostics |= kDiagLabelFieldOnContinuation;
        r.start = 6;
        return;
    }
    if (c6 == '0') r.diagnostics |= kDiagFixedFormOnly;
    // Blank lines and comments after blanks.
    const std::size_t kept = n < cut ? n : cut;
    std::size_t p = first;
    while (p < kept && (is_blank(t[p]) || t[p] == '\f')) ++p;
    if (p >= kept) {
        r.kind = kLineComment;
        r.diagnostics &= ~kDiagFixedFormOnly;
        return;
    }
    if (t[p] == '!') {
        r.kind = kLineComment;
        r.diagnostics &= ~kDiagFixedFormOnly;
        if (folded(t, p + 1, 7) == "$PRAGMA") {
            r.kind = kLinePragma;
            r.start = p + 1;
        }
        return;
    }
    if (t[p] == ';' && p >= 6) {
        r.kind = kLineComment;
        r.empty_part = static_cast<int>(p);
        return;
    }
    r.kind = kInitialStatement;
    r.start = 6;
    read_label(t, first, r);
}

}  // namespace

namespace {

// Classifies a fresh line (part < 0) or the part of a line from `part`.
FixedLine classify_fixed(const std::string& t, int part, const LineOptions& o, bool at_head,
                         bool omp_in_progress, bool nca_before) {
    FixedLine r;
    const std::size_t n = t.size();
    if (part >= 0) {
        std::size_t p = static_cast<std::size_t>(part);
        r.start = p;
        if (t[p] == '!') {
            r.kind = kLineComment;
            if (folded(t, p + 1, 7) == "$PRAGMA") {
                r.kind = kLinePragma;
                r.start = p + 1;
            }
        } else {
            r.kind = kInitialStatement;
        }
        return r;
    }
    if (n == 0) return r;
    const char c0 = t[0];
    // The standard layout's statement field ends at the line limit.
    const std::size_t cut = o.wide_fixed ? n : 72;
    // OpenMP sentinels and conditional lines.
    if (o.openmp && (c0 == '!' || c0 == '*' || c0 == 'C' || c0 == 'c')) {
        std::string head = folded(t, 0, 5);
        if (n > 5 && head.size() == 5 && head.substr(1) == "$OMP") {
            char c6 = t[5];
            if (c6 == ' ' || c6 == '\t' || c6 == '0') {
                r.kind = kInitialStatement;
            } else if (omp_in_progress) {
                r.kind = kContinuationStatement;
            } else {
                return r;
            }
            r.directive = true;
            r.start = 6;
            return r;
        }
        if (folded(t, 1, 4) == "$PAR") return r;
        if (n > 1 && t[1] == '$') {
            for (std::size_t p = 2; p < 5 && p < n; ++p) {
                if (t[p] == '\t') break;
                if (t[p] != ' ' && !is_digit_char(t[p])) return r;
            }
            std::string copy = t;
            copy[0] = ' ';
            copy[1] = ' ';
            analyse_statement_columns(copy, 2, cut, r);
            return r;
        }
    }
    switch (c0) {
        case '!':
            if (o.managed && folded(t, 0, 5) == "!.NCA") {
                std::size_t p = 6;
                while (p < n && is_blank(t[p])) ++p;
                char c6 = n > 5 ? t[5] : ' ';
                if (p < n && t[p] != '!') {
                    if (c6 == ' ' || c6 == '\t' || c6 == '0') r.kind = kLineNca;
                    else if (nca_before) r.kind = kLineNcaContinuation;
                    if (r.kind != kLineComment) {
                        r.start = 6;
                        return r;
                    }
                }
            }
            if (folded(t, 0, 4) == "!OCL") r.kind = kLineOcl;
            else if (o.bang_options && folded(t, 0, 8) == "!OPTIONS") {
                r.kind = kLineOptions;
                r.option = true;
                if (!at_head) r.diagnostics |= kDiagBangOptionsMisplaced;
            } else if (folded(t, 1, 7) == "$PRAGMA") {
                r.kind = kLinePragma;
                r.start = 1;
            } else if (folded(t, 0, 5) == "!YOCL") {
                r.kind = kLineYocl;
            }
            return r;
        case '#': {
            std::size_t p = 1;
            while (p < n && is_blank(t[p])) ++p;
            if (t.compare(p, 7, "pragma ") == 0) {
                r.kind = kLineHashPragma;
            } else if (t.compare(p, 5, "ident") == 0) {
                std::size_t q = p + 5;
                while (q < n && is_blank(t[q])) ++q;
                if (q < n && t[q] == '"') r.kind = kLineIdent;
                else break;
            } else if (t.compare(p, 4, "line") == 0) {
                r.kind = kLineMarker;
                r.marker_position = p + 4;
            } else if (p < n && is_digit_char(t[p])) {
                r.kind = kLineMarker;
                r.marker_position = p;
            } else {
                break;
            }
            return r;
        }
        case '*':
            if (folded(t, 0, 8) == "*INCLUDE") {
                r.kind = kLineStarInclude;
                return r;
            }
            r.diagnostics |= kDiagFixedFormOnly;
            if (folded(t, 0, 8) == "*PROCESS" && o.option_lines) {
                r.kind = kLineProcess;
                r.option = true;
                if (!at_head) r.diagnostics |= kDiagStarProcessMisplaced;
            } else if (folded(t, 0, 5) == "*VOCL") {
                r.kind = kLineOcl;
            } else if (folded(t, 1, 7) == "$PRAGMA") {
                r.kind = kLinePragma;
                r.start = 1;
            }
            return r;
        case '@':
            if (o.option_lines) {
                std::string word = folded(t, 0, 8);
                std::uint32_t misplaced = 0;
                if (word == "@FORTRAN") {
                    r.kind = kLineFortranOption;
                    misplaced = kDiagFortranLineMisplaced;
                } else if (word == "@OPTIONS") {
                    r.kind = kLineOptions;
                    misplaced = kDiagOptionsLineMisplaced;
                } else if (word == "@PROCESS") {
                    r.kind = kLineProcess;
                    misplaced = kDiagAtProcessMisplaced;
                }
                if (misplaced) {
                    r.option = true;
                    r.diagnostics |= kDiagNonstandardExtension;
                    if (!at_head) r.diagnostics |= misplaced;
                    return r;
                }
            }
            break;
        case 'C':
        case 'c':
        case 'D':
        case 'd':
            r.diagnostics |= (c0 == 'C' || c0 == 'c') ? kDiagFixedFormOnly : kDiagNonstandardExtension;
            if (folded(t, 1, 7) == "$PRAGMA") {
                r.kind = kLinePragma;
                r.start = 1;
            }
            return r;
        default: break;
    }
    analyse_statement_columns(t, 0, cut, r);
    return r;
}

// An END line: the part, blanks removed, is one name that reads END or
// begins with the keywords of a unit's END statement.
enum class NameCheck { NotName, EndLine, OtherName };
NameCheck end_line_check(const std::string& part) {
    std::string word;
    for (char c : part) {
        if (is_blank(c)) continue;
        if (!is_alnum_char(c) && c != '_' && c != '$')
            return NameCheck::NotName;
        word += upper_char(c);
    }
    if (word.empty() || !is_alpha_char(word[0])) return NameCheck::NotName;
    if (word == "END") return NameCheck::EndLine;
    for (const char* k : {"ENDSUBROUTINE", "ENDBLOCKDATA", "ENDFUNCTION", "ENDPROGRAM", "ENDMODULE"})
        if (word.rfind(k, 0) == 0) return NameCheck::EndLine;
    return NameCheck::OtherName;
}

}  // namespace

bool StatementReader::next_fixed(ScannedStatement& out) {
    const std::size_t line_limit = options_.wide_fixed ? 255 : 72;
    int last_statement_record = -1;
    auto finish = [&]() {
        if (out.initial >= 0 && !out.include_line) at_unit_head_ = false;
        // An END statement continued onto further lines is no END line.
        if (out.initial >= 0 && !out.end_line && !out.include_line && !out.openmp_directive &&
            end_line_check(out.text) == NameCheck::EndLine) {
            for (std::size_t i = static_cast<std::size_t>(out.initial) + 1; i < out.lines.size(); ++i)
                if (out.lines[i].kind == kLineContinuation) {
                    out.lines[out.initial].diagnostics |= kDiagEndContinued;
                    break;
                }
        }
        return true;
    };
    for (;;) {
        const bool fresh = part_start_ < 0;
        if (fresh && !have_line_) {
            int status = read_line();
            for (auto& m : pending_markers_) out.lines.push_back(m);
            pending_markers_.clear();
            if (status == 7) continue;
            if (status == 2) {
                ScanLine dummy;
                dummy.kind = kLineComment;
                dummy.record_flags = kRecSkipped;
                dummy.start_column = -1;
                dummy.line_number = line_counter();
                out.lines.push_back(dummy);
                out.end_of_input = true;
                done_ = true;
                omp_in_progress_ = false;
                return finish();
            }
            have_line_ = true;
        }
        FixedLine c = classify_fixed(line_, part_start_, options_, at_unit_head_, omp_in_progress_,
                                     nca_line_before_);
        const bool statement = c.kind == kInitialStatement || c.kind == kContinuationStatement;
        // Completion with one line of lookahead.
        if (out.initial >= 0) {
            bool complete = c.kind == kInitialStatement || c.kind == kLineStarInclude ||
                            c.kind == kLineNca ||
                            (c.kind == kContinuationStatement &&
                             (prev_ended_semicolon_ || (omp_in_progress_ && !c.directive)));
            if (complete) {
                if (omp_in_progress_ && !c.directive) omp_in_progress_ = false;
                return finish();
            }
        }
        // Consume the line (or part).
        std::string t = line_;
        ScanLine rec;
        rec.line_number = line_counter();
        rec.kind = statement ? kLineInitial : static_cast<std::uint8_t>(c.kind);
        rec.diagnostics = c.diagnostics;
        rec.start_column = static_cast<std::int16_t>(c.start);
        std::size_t start = c.start;
        if (fresh) {
            have_line_ = false;
            cut_pending_ = false;
            cut_overruns_ = false;
            rec.record_flags |= kRecLineStart;
            if (line_length_ > static_cast<std::uint32_t>(kMaxKept) && !(t.size() && t[0] == '#'))
                rec.diagnostics |= kDiagLongLine;
            if (statement) field_start_ = static_cast<int>(start);
            else field_start_ = 6;
        } else {
            rec.record_flags |= kRecSharedLine;
        }
        part_start_ = -1;
        // The statement field ends at the line limit, counted from the field's
        // start and never past the line buffer.
        std::size_t limit = static_cast<std::size_t>(field_start_) + line_limit - 6;
        if (limit > static_cast<std::size_t>(kMaxKept)) limit = kMaxKept;
        if (fresh) {
            if (t.size() > start + 249) {
                t.resize(start + 249);
                rec.diagnostics |= kDiagLongLine;
            }
            if (!options_.wide_fixed && !(t.size() && t[0] == '#') && t.size() > limit) {
                bool clean = true;
                char after = t[limit];
                if (after != ' ' && after != '\t' && after != '&') clean = false;
                for (std::size_t p = limit + 1; clean && p < t.size(); ++p)
                    if (!is_blank(t[p])) clean = false;
                if (!clean) cut_pending_ = true;
                // Columns 73-80 may hold a sequence field; text past them
                // that is no comment belongs to the statement.
                std::size_t first = limit;
                while (first < t.size() && is_blank(t[first])) ++first;
                std::size_t last = t.size();
                while (last > first && is_blank(t[last - 1])) --last;
                cut_overruns_ = first < t.size() && t[first] != '!' && last > limit + kSequenceField;
                t.resize(limit);
            }
            line_ = t;   // later parts after ';' end at the cut as well
        }
        // The line buffer is blank-filled: a short statement line reaches its start column.
        if (statement && t.size() < start) t.append(start - t.size(), ' ');
        if (!statement && rec.start_column > static_cast<std::int16_t>(t.size()))
            rec.start_column = static_cast<std::int16_t>(t.size());
        rec.text = t;
        if (c.kind == kLineNca || c.kind == kLineNcaContinuation) {
            std::size_t e = t.find(';', start);
            if (e == std::string::npos) e = t.size();
            rec.part_length = static_cast<std::uint16_t>(e > start ? e - start : 0);
        }
        if (c.kind != kLineComment) nca_line_before_ = c.kind == kLineNca || c.kind == kLineNcaContinuation;
        if (!statement) {
            // Comment, option, INCLUDE and marker lines.
            if (c.kind == kLineStarInclude) at_unit_head_ = false;
            if (c.empty_part >= 0) {
                rec.record_flags |= kRecSharedLine;
                std::size_t q = static_cast<std::size_t>(c.empty_part) + 1;
                while (q < t.size() && (is_blank(t[q]) || t[q] == ';')) ++q;
                if (q < t.size()) part_start_ = static_cast<int>(q);
            }
            if (cut_pending_ && part_start_ < 0) {
                rec.diagnostics |= kDiagPastColumn72;
                cut_pending_ = false;
            }
            out.lines.push_back(rec);
            std::vector<ScanLine> after;
            if (c.option) {
                if (at_unit_head_) process_option(out.lines.back());
            } else if (c.kind == kLineStarInclude) {
                process_star_include(out.lines.back(), after);
            } else if (c.kind == kLineMarker) {
                ScanLine marker;
                if (process_line_marker(t, static_cast<int>(c.marker_position), marker,
                                        rec.line_number == 1 && current_file_ == 0))
                    after.push_back(marker);
            }
            for (auto& a : after) out.lines.push_back(a);
            if (c.kind == kLineStarInclude && out.initial < 0) return finish();
            continue;
        }
        at_unit_head_ = false;
        bool initial = c.kind == kInitialStatement;
        if (!initial) {
            ++cont_count_;
            if (cont_count_ >= 20) rec.diagnostics |= kDiagTooManyContinuations;
            if (out.initial < 0) {
                if (prev_ended_semicolon_) {
                    initial = true;
                } else {
                    rec.diagnostics |= kDiagContinuationFirst;
                }
            }
        }
        const bool continued_after_semicolon = c.kind == kContinuationStatement && initial;
        if (c.kind == kInitialStatement || initial) {
            if (c.kind == kInitialStatement || out.initial < 0) {
                reset_context();
                cont_count_ = 0;
            }
        }
        rec.kind = initial ? kLineInitial : kLineContinuation;
        if (initial && c.labelled) {
            rec.label = c.label;
            rec.record_flags |= kRecLabelled;
        }
        prev_ended_semicolon_ = false;
        EndScan e = find_statement_end(t, static_cast<int>(start), false, c.directive);
        std::size_t end = static_cast<std::size_t>(e.end);
        if (e.at_semicolon) {
            rec.record_flags |= kRecSharedLine;
            std::size_t q = end + 1;
            while (q < t.size() && (is_blank(t[q]) || t[q] == ';')) ++q;
            if (q < t.size()) part_start_ = static_cast<int>(q);
            else prev_ended_semicolon_ = true;
        } else if (!e.at_comment) {
            if (open_quote() || hollerith_left()) {
                // The constant takes the blanks up to the line limit.
                if (t.size() < limit) {
                    std::size_t added = limit - t.size();
                    if (!open_quote()) {
                        std::uint32_t left = hollerith_left();
                        hollerith_left_ = left > added ? left - static_cast<std::uint32_t>(added) : 0;
                    }
                    t.append(added, ' ');
                    rec.text = t;
                }
                end = t.size();
            } else if (last_close_ >= 0 && static_cast<std::size_t>(last_close_) + 1 == t.size() &&
                       t.size() < limit) {
                rec.record_flags |= kRecClosedAtLimit;
            }
        }
        if (cut_pending_ && part_start_ < 0) {   // the line's last part carries the cut
            rec.diagnostics |= cut_overruns_ && !e.at_comment ? kDiagStatementCut : kDiagPastColumn72;
            cut_pending_ = cut_overruns_ = false;
        }
        rec.part_length = static_cast<std::uint16_t>(end > start ? end - start : 0);
        std::string part = end > start ? t.substr(start, end - start) : std::string();
        if (initial) out.text.clear();
        out.text += part;
        out.lines.push_back(rec);
        last_statement_record = static_cast<int>(out.lines.size() - 1);
        if (initial || out.initial < 0) {
            out.initial = last_statement_record;
            out.label = rec.label;
        }
        if (initial) {
            out.openmp_directive = c.directive;
            omp_in_progress_ = c.directive;
            NameCheck check = end_line_check(part);
            if (check == NameCheck::EndLine && !c.directive) {
                out.end_line = true;
                return finish();
            }
            if (check == NameCheck::NotName && !c.directive) {
                std::vector<ScanLine> after;
                ScanLine& r = out.lines[last_statement_record];
                if (check_include_line(part, r, false, after)) {
                    if (continued_after_semicolon) r.diagnostics |= kDiagIncludeNonstandard;
                    out.include_line = true;
                    out.text.clear();
                    for (auto& a : after) out.lines.push_back(a);
                    part_start_ = -1;
                    prev_ended_semicolon_ = false;
                    return finish();
                }
            }
        }
    }
}

}  // namespace rzq::scan
