// Free-form source lines: line kinds, labels, ';' parts and '&' or '-'
// continuation.
#include "front/scan/characters.h"

#include "front/scan/lines.h"

namespace rzq::scan {

namespace {



std::size_t skip_blanks(const std::string& t, std::size_t i) {
    while (i < t.size() && (is_blank(t[i]) || t[i] == '\f')) ++i;
    return i;
}

constexpr int kUndecided = -1;
constexpr int kStatementLine = -2;

}  // namespace

bool StatementReader::next_free(ScannedStatement& out) {
    char cont = 0;              // '&' or '-' when a continuation is expected
    int continuation_count = 0;
    bool label_continued = false;
    int label_digits = 0;
    int last_statement_record = -1;
    nca_waiting_ = -1;   // an index into this statement's lines only
    auto finish = [&](bool complete) {
        if (!complete) out.unfinished = true;
        if (out.initial >= 0 && !out.include_line) at_unit_head_ = false;
        return true;
    };
    auto end_record = [&]() {
        ScanLine dummy;
        dummy.kind = kLineComment;
        dummy.record_flags = kRecSkipped;
        dummy.start_column = -1;
        dummy.line_number = line_counter();
        out.lines.push_back(dummy);
    };
    for (;;) {
        const bool fresh = part_start_ < 0;
        std::size_t start = fresh ? 0 : static_cast<std::size_t>(part_start_);
        part_start_ = -1;
        if (fresh && !rescan_) {
            int status = read_line();
            for (auto& m : pending_markers_) out.lines.push_back(m);
            pending_markers_.clear();
            if (status == 7) {
                if (cont && last_statement_record >= 0) {
                    // As at the end of the input: the statement stays unfinished.
                    out.lines[last_statement_record].diagnostics |= kDiagIncludeEndedInStatement;
                    end_record();
                    omp_pending_ = false;
                    return finish(false);
                }
                continue;
            }
            if (status == 2) {
                end_record();
                out.end_of_input = true;
                done_ = true;
                omp_pending_ = false;
                return finish(!cont);
            }
        }
        rescan_ = false;
        const std::string& t = line_;
        const std::size_t n = t.size();
        ScanLine rec;
        rec.line_number = line_counter();
        rec.text = t;
        rec.start_column = static_cast<std::int16_t>(start);
        if (fresh) {
            rec.record_flags |= kRecLineStart;
            if (line_length_ > static_cast<std::uint32_t>(kMaxKept) && !(n && t[0] == '#'))
                rec.diagnostics |= kDiagLongLine;
            if (line_length_ > 132) rec.diagnostics |= kDiagFreeLineOver132;
        } else {
            rec.record_flags |= kRecSharedLine;
        }
        int kind = kUndecided;
        bool sentinel_line = false;
        std::size_t marker_position = 0;
        if (fresh && n) {
            const char c0 = t[0];
            if (c0 == '!') {
                if (cont != '-') {
                    kind = kLineComment;
                    if (folded(t, 0, 4) == "!OCL") {
                        kind = kLineOcl;
                    } else if (folded(t, 0, 8) == "!OPTIONS" && options_.bang_options) {
                        kind = kLineOptions;
                        if (!at_unit_head_) rec.diagnostics |= kDiagBangOptionsMisplaced;
                    } else if (folded(t, 1, 7) == "$PRAGMA") {
                        kind = kLinePragma;
                        rec.start_column = 1;
                    } else if (folded(t, 0, 5) == "!YOCL") {
                        kind = kLineYocl;
                    }
                }
            } else if (c0 == '"' || c0 == '+') {
                if (!cont) {
                    kind = kLineComment;
                    rec.diagnostics |= kDiagNonstandardLine;
                }
            } else if (c0 == '#') {
                if (!cont) {
                    std::size_t p = 1;
                    while (p < n && is_blank(t[p])) ++p;
                    if (t.compare(p, 7, "pragma ") == 0) {
                        kind = kLineHashPragma;
                    } else if (t.compare(p, 5, "ident") == 0) {
                        std::size_t q = p + 5;
                        while (q < n && is_blank(t[q])) ++q;
                        if (q < n && t[q] == '"') kind = kLineIdent;
                    } else if (t.compare(p, 4, "line") == 0) {
                        kind = kLineMarker;
                        marker_position = p + 4;
                    } else if (p < n && is_digit_char(t[p])) {
                        kind = kLineMarker;
                        marker_position = p;
                    }
                }
            } else if (c0 == '*') {
                if (!cont) {
                    kind = kLineComment;
                    if (folded(t, 0, 8) == "*INCLUDE") {
                        kind = kLineStarInclude;
                    } else if (folded(t, 0, 8) == "*PROCESS") {
                        if (options_.option_lines) {
                            kind = kLineProcess;
                            if (!at_unit_head_) rec.diagnostics |= kDiagStarProcessMisplaced;
                        }
                    } else if (folded(t, 0, 5) == "*VOCL") {
                        kind = kLineOcl;
                    } else {
                        rec.diagnostics |= kDiagNonstandardLine;
                    }
                }
            } else if (c0 == '@' && options_.option_lines && !cont) {
                std::string word = folded(t, 0, 8);
                std::uint32_t misplaced = 0;
                if (word == "@FORTRAN") {
                    kind = kLineFortranOption;
                    misplaced = kDiagFortranLineMisplaced;
                } else if (word == "@OPTIONS") {
                    kind = kLineOptions;
                    misplaced = kDiagOptionsLineMisplaced;
                } else if (word == "@PROCESS") {
                    kind = kLineProcess;
                    misplaced = kDiagAtProcessMisplaced;
                }
                if (misplaced) {
                    rec.diagnostics |= kDiagNonstandardExtension;
                    if (!at_unit_head_) rec.diagnostics |= misplaced;
                }
            }
        }
        // Blank lines, comments after blanks and empty ';' parts.
        if (kind == kUndecided) {
            if (cont == '-') {
                kind = kStatementLine;
            } else {
                std::size_t p = skip_blanks(t, start);
                if (p >= n) {
                    kind = kLineComment;
                } else if (t[p] == '!') {
                    kind = kLineComment;
                    if (folded(t, p + 1, 7) == "$PRAGMA") {
                        kind = kLinePragma;
                        rec.start_column = static_cast<std::int16_t>(p + 1);
                    }
                } else if (t[p] == ';') {
                    kind = kLineComment;
                    rec.record_flags |= kRecSharedLine;
                    std::size_t q = p + 1;
                    while (q < n && (is_blank(t[q]) || t[q] == ';')) ++q;
                    if (q < n) part_start_ = static_cast<int>(q);
                } else {
                    kind = kStatementLine;
                }
            }
        }
        // OpenMP directive lines and conditional-compilation lines.
        if (options_.openmp && kind == kLineComment) {
            std::size_t p = skip_blanks(t, start);
            if (folded(t, p, 5) == "!$OMP") {
                sentinel_line = true;
                if (!cont && p + 5 < n && !is_blank(t[p + 5]))
                    rec.diagnostics |= kDiagOmpNoBlank;
                if (!cont || omp_pending_) {
                    std::size_t q = skip_blanks(t, p + 5);
                    if (q < n) {
                        kind = kStatementLine;
                        if (!cont) {
                            omp_pending_ = true;
                            out.openmp_directive = true;
                        }
                        start = q;
                    }
                } else {
                    rec.diagnostics |= kDiagOmpInStatement;
                }
            } else if (fresh && t.compare(p, 2, "!$") == 0 &&
                       (cont || p + 2 >= n || is_blank(t[p + 2]))) {
                std::size_t q = skip_blanks(t, p + 2);
                if (q < n && t[q] != '!') {
                    kind = kStatementLine;
                    start = q;
                }
            }
        }
        // .NCA directive lines of the managed target.
        bool nca_line = false;
        if (options_.managed && kind == kLineComment && cont != '&') {
            std::size_t p = skip_blanks(t, start);
            if (folded(t, p, 5) == "!.NCA" && p + 5 < n && is_blank(t[p + 5])) {
                std::size_t q = skip_blanks(t, p + 5);
                if (q < n && t[q] != '!') {
                    kind = nca_waiting_ >= 0 ? kLineNcaContinuation : kLineNca;
                    nca_line = true;
                    rec.start_column = static_cast<std::int16_t>(q);
                    std::size_t e = t.find(';', q);
                    if (e == std::string::npos) e = n;
                    rec.part_length = static_cast<std::uint16_t>(e - q);
                }
            }
        }
        if (nca_waiting_ >= 0 && kind != kLineNcaContinuation && kind != kLineComment &&
            static_cast<std::size_t>(nca_waiting_) < out.lines.size()) {
            out.lines[nca_waiting_].flags_byte |= kByteNcaUnfinished;
            nca_waiting_ = -1;
        }
        if (nca_line) {
            std::size_t e = n;
            while (e > 0 && is_blank(t[e - 1])) --e;
            nca_waiting_ = e > 0 && t[e - 1] == '&' ? static_cast<int>(out.lines.size()) : -1;
        }
        // An OpenMP continuation that does not come: the directive ends and
        // this line is read again as a line of its own.
        if (omp_pending_ && cont && !sentinel_line && kind == kStatementLine) {
            if (last_statement_record >= 0)
                out.lines[last_statement_record].diagnostics |= kDiagOmpNoContinuation;
            rec.record_flags |= kRecSkipped;
            rec.kind = kLineComment;
            out.lines.push_back(rec);
            omp_pending_ = false;
            rescan_ = true;
            part_start_ = -1;
            return finish(true);
        }
        if (kind != kStatementLine) {
            rec.kind = static_cast<std::uint8_t>(kind);
            out.lines.push_back(rec);
            std::vector<ScanLine> after;
            switch (kind) {
                case kLineFortranOption:
                case kLineOptions:
                case kLineProcess:
                    if (at_unit_head_) process_option(rec);
                    break;
                case kLineStarInclude:
                    process_star_include(out.lines.back(), after);
                    break;
                case kLineMarker: {
                    ScanLine marker;
                    if (process_line_marker(t, static_cast<int>(marker_position), marker,
                                            rec.line_number == 1 && current_file_ == 0))
                        after.push_back(marker);
                    break;
                }
                default: break;
            }
            for (auto& a : after) out.lines.push_back(a);
            continue;
        }

        // A statement line: initial or continuation.
        bool initial = !cont;
        if (initial) {
            rec.kind = kLineInitial;
            reset_context();
            out.text.clear();
            continuation_count = 0;
            label_digits = 0;
        } else {
            rec.kind = kLineContinuation;
            if (++continuation_count >= 40) rec.diagnostics |= kDiagTooManyContinuations;
            if (cont == '&') {
                std::size_t p = skip_blanks(t, start);
                if (p < n && t[p] == '&') start = p + 1;
                else if (open_quote() || hollerith_left()) rec.diagnostics |= kDiagNoAmpersandInConstant;
            }
        }
        // Label (also the rest of a label split by '&').
        if (initial || label_continued) {
            ScanLine& owner = initial ? rec : out.lines[out.initial];
            std::uint32_t value = initial ? 0 : owner.label;
            bool blank_after = false, blank_inside = false, digit_before_end = false;
            bool carried = false;
            std::size_t p = start;
            label_continued = false;
            while (p < n) {
                char c = t[p];
                if (is_blank(c)) {
                    if (label_digits) blank_after = true;
                    digit_before_end = false;
                    ++p;
                    continue;
                }
                if (c == '\f') {
                    ++p;
                    continue;
                }
                if (is_digit_char(c)) {
                    if (blank_after) blank_inside = true;
                    blank_after = false;
                    if (++label_digits == 6) {
                        value = 0;
                        owner.record_flags &= static_cast<std::uint16_t>(~kRecLabelled);
                        owner.diagnostics |= kDiagLabelTooLong;
                        while (p < n && is_digit_char(t[p])) ++p;
                        digit_before_end = false;
                        break;
                    }
                    value = value * 10 + static_cast<std::uint32_t>(c - '0');
                    owner.record_flags |= kRecLabelled;
                    digit_before_end = true;
                    ++p;
                    continue;
                }
                if (c == '&' || c == '-') {
                    if (label_digits) {
                        label_continued = true;
                        carried = true;
                    }
                }
                break;
            }
            if (label_digits == 0) p = start;   // leading blanks stay in the part
            owner.label = value;
            if (value) {
                if (blank_inside) owner.diagnostics |= kDiagBlankInside;
                if (digit_before_end && !carried && p < n)
                    owner.flags_byte |= kByteNoBlankAfter;
                else
                    owner.flags_byte &= static_cast<std::uint8_t>(~kByteNoBlankAfter);
            }
            start = p;
        }
        rec.start_column = static_cast<std::int16_t>(start);
        EndScan e = find_statement_end(t, static_cast<int>(start), true, omp_pending_);
        std::size_t end = static_cast<std::size_t>(e.end);
        // The line's last part goes on past the kept characters: its
        // statement loses text.
        if (line_length_ > static_cast<std::uint32_t>(kMaxKept) && !e.at_semicolon && !e.at_comment &&
            !(n && t[0] == '#')) {
            rec.diagnostics &= ~kDiagLongLine;
            rec.diagnostics |= kDiagStatementCut;
        }
        bool pragma_after = false;
        if (e.at_semicolon) {
            rec.record_flags |= kRecSharedLine;
            std::size_t q = end + 1;
            while (q < n && (is_blank(t[q]) || t[q] == ';')) ++q;
            if (q < n) part_start_ = static_cast<int>(q);
        } else if (e.at_comment && n - end > 8 && folded(t, end + 1, 7) == "$PRAGMA") {
            pragma_after = true;
        }
        // Trailing '&' or '-'.
        std::size_t part_end = end;
        {
            std::size_t p = end;
            while (p > start && is_blank(t[p - 1])) --p;
            if (p > start && t[p - 1] == '&') {
                cont = '&';
                part_end = p - 1;
            } else if (p > start && t[p - 1] == '-' && !open_quote()) {
                cont = '-';
                part_end = p - 1;
                rec.diagnostics |= kDiagNonstandardLine;
            } else if (p == start && start > 0 && t[start - 1] == '&' && !initial) {
                cont = '&';   // nothing but the leading '&'
                part_end = start;
                rec.diagnostics |= kDiagAmpersandOnly;
            } else {
                cont = 0;
            }
            if (cont == '&' && part_end == start && initial) rec.diagnostics |= kDiagAmpersandOnly;
        }
        if (label_continued && !cont) label_continued = false;
        rec.part_length = static_cast<std::uint16_t>(part_end - start);
        out.text.append(t, start, part_end - start);
        out.lines.push_back(rec);
        last_statement_record = static_cast<int>(out.lines.size() - 1);
        if (initial) {
            out.initial = last_statement_record;
            out.label = rec.label;
        } else {
            out.label = out.lines[out.initial].label;
        }
        if (pragma_after) {
            ScanLine pragma;
            pragma.kind = kLinePragma;
            pragma.line_number = rec.line_number;
            pragma.text = t;
            pragma.start_column = static_cast<std::int16_t>(end + 1);
            pragma.part_length = static_cast<std::uint16_t>(n - end - 1);
            out.lines.push_back(pragma);
        }
        if (initial && !out.openmp_directive) {
            std::vector<ScanLine> after;
            if (check_include_line(out.text, out.lines[last_statement_record], true, after)) {
                out.include_line = true;
                out.text.clear();
                for (auto& a : after) out.lines.push_back(a);
                part_start_ = -1;
                cont = 0;
                return finish(true);
            }
        }
        if (!cont) {
            omp_pending_ = false;
            return finish(true);
        }
    }
}

}  // namespace rzq::scan
