#include "front/const/assembly.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "front/scan/lines.h"

namespace rzq::scan {

namespace {

bool bit(std::uint32_t word, int n) { return (word >> n) & 1u; }

constexpr std::uint16_t kPassedOver = kRecSkipped | kRecAction;

std::deque<std::unique_ptr<char[]>>& file_records() {
    static std::deque<std::unique_ptr<char[]>> records;
    return records;
}

}  // namespace

ActionRecords statement_action_records(const LineRecord* unit_lines, const LineRecord* initial, bool fixed_form,
                                       const LineRecord** resume) {
    ActionRecords run;
    if (!initial) return run;
    auto next_initial = [](const LineRecord* r) {
        for (r = r ? r->next : nullptr; r; r = r->next)
            if (r->kind == kLineInitial && !(r->flags & (kRecFileMarker | kRecSkipped))) return r;
        return static_cast<const LineRecord*>(nullptr);
    };
    if (!fixed_form) {
        for (const LineRecord* r = next_initial(initial); r && (r->flags & kRecAction); r = next_initial(r)) {
            if (!run.first) run.first = r;
            run.last = r;
        }
        return run;
    }
    // The statement's last line: its last continuation, else the initial line.
    const LineRecord* last = initial;
    for (const LineRecord* q = initial->next; q; q = q->next) {
        if (q->kind == kLineInitial && !(q->flags & (kRecAction | kRecFileMarker | kRecSkipped))) break;
        if (q->kind == kLineContinuation) last = q;
    }
    // The run of action records that ends right before it, found from the
    // last line of an earlier statement when the caller keeps one (the
    // list is singly linked), else from the unit's first line.
    auto find_run = [&](const LineRecord* from) {
        const LineRecord* start = nullptr;
        const LineRecord* before = nullptr;
        const LineRecord* q = from;
        for (; q && q != last; q = q->next) {
            if (q->flags & kRecAction) {
                if (!start) start = q;
            } else {
                start = nullptr;
            }
            before = q;
        }
        if (!q) return false;
        if (start && before && before->next == last) {
            run.first = start;
            run.last = before;
        }
        return true;
    };
    const LineRecord* from = resume && *resume && *resume != last ? *resume : unit_lines;
    if (!find_run(from) && from != unit_lines) find_run(unit_lines);
    if (resume) *resume = last;
    return run;
}

const front::FileNameRecord* file_name_record(const char* name, std::size_t length) {
    for (const auto& r : file_records()) {
        const auto* f = reinterpret_cast<const front::FileNameRecord*>(r.get());
        if (f->length == length && std::memcmp(f->text, name, length) == 0) return f;
    }
    std::size_t size = sizeof(front::FileNameRecord) + length + 1;
    std::unique_ptr<char[]> block(new char[size]());
    auto* f = reinterpret_cast<front::FileNameRecord*>(block.get());
    f->length = static_cast<std::uint16_t>(length);
    if (length) std::memcpy(f->text, name, length);
    file_records().push_back(std::move(block));
    return f;
}

TokenPlace token_position(const AssembledStatement& statement, int offset) {
    if (offset < 0 || statement.pieces.empty()) return {nullptr, 0};
    // Pieces follow each other in the text: search them by halves.
    const LinePiece* piece = &statement.pieces.back();
    auto p = std::partition_point(statement.pieces.begin(), statement.pieces.end(),
                                  [offset](const LinePiece& q) { return q.last <= offset; });
    if (p != statement.pieces.end() && p->first <= offset) piece = &*p;
    if (!piece->line) return {nullptr, 0};
    const int start = piece->column >= 0 ? piece->column : piece->line->start_column;
    return {piece->line, start - piece->first + offset + 1};
}

StatementNode& StatementList::emplace_back() {
    RecordArena& arena = arena_ ? *arena_ : own_;
    auto* node = new (arena.raw(sizeof(StatementNode))) StatementNode{};
    order_.push_back(node);
    return *node;
}

StatementAssembler::StatementAssembler(const LineRecord* first, const front::FileNameRecord* file,
                                       const AssemblyOptions& options, Fe1Sink& sink,
                                       StatementList& nodes)
    : current_(first), file_(file), options_(options), sink_(sink), nodes_(nodes) {}

void StatementAssembler::at_statement(int number, const StatementNode* node, const char* insert) {
    sink_.fe1_message({number, node, node->position.file, node->position.head.line, 0,
                       insert ? insert : ""});
}

void StatementAssembler::at_line(int number, const LineRecord& line, const char* insert) {
    sink_.fe1_message({number, nullptr, file_, line.line, 0, insert ? insert : ""});
}

StatementNode* StatementAssembler::make_statement_node(const LineRecord& line) {
    StatementNode* n = &nodes_.emplace_back();
    n->position.head.kind = il::kind::kSib;
    n->position.head.line = line.line;
    n->position.file = file_;
    statement_number_ = (line.flags & kRecLineStart) || !last_ ? 1 : statement_number_ + 1;
    n->position.statement_number = statement_number_;
    n->code = line.code;
    n->executable = line.flags & kRecExecutable;
    n->recursive = line.flags & kRecRecursive;
    n->pure = line.flags & kRecPure;
    n->elemental = line.flags & kRecElemental;
    n->construct_name = line.flags & kRecConstructName;
    n->shared_line = line.flags & kRecSharedLine;
    n->initial = &line;
    if (last_) last_->next = n;
    last_ = n;
    return n;
}

void StatementAssembler::append_piece(AssembledStatement& out, const LineRecord& line) {
    int first = static_cast<int>(out.text.size());
    int start = line.start_column < 0 ? 0 : line.start_column;
    int avail = line.text_length - start;
    int n = line.part_length;
    if (n > avail) n = avail > 0 ? avail : 0;
    out.text.append(line.text() + start, static_cast<std::size_t>(n));
    if (line.flags & kRecClosedAtLimit) out.text.push_back(' ');
    out.pieces.push_back({&line, first, static_cast<int>(out.text.size())});
}

void StatementAssembler::common_checks(const LineRecord& line, const StatementNode* node) {
    const std::uint32_t e = line.diagnostics;
    const bool std_check = options_.standard_check;
    if (bit(e, 24) && std_check) at_line(3117, line);
    if (bit(e, 0)) at_line(1048, line);
    if (e & kDiagStatementCut) at_line(1050, line, options_.free_form ? "255" : "72");
    if (bit(e, 1) && line.kind != kLineComment) at_line(1444, line);
    if (bit(e, 10) && options_.language_level == '9') at_line(1041, line);
    if (bit(e, 11)) at_line(1495, line);
    if (bit(e, 13)) at_line(1375, line);
    if (bit(e, 18) && std_check) {
        if (node) at_statement(3112, node);
        else at_line(3112, line);
    }
    if (bit(e, 25) && std_check) at_line(3120, line);
    if (bit(e, 26) && options_.obsolescent_check) at_line(3909, line);
}

void StatementAssembler::line_checks(const LineRecord& line, AssembledStatement& out) {
    const std::uint32_t e = line.diagnostics;
    const bool std_check = options_.standard_check;
    const bool blanks = options_.free_form && std_check;
    auto include_name = [&]() {
        return parse_include_name(std::string(line.text(), static_cast<std::size_t>(line.text_length)),
                                  options_.free_form, options_.backslash_escapes, options_.multibyte)
            .name;
    };
    auto star_include_checks = [&](bool first) {
        if (first && bit(e, 19) && std_check) at_line(3113, line);
        if (bit(e, 9)) at_line(1429, line);
        if (bit(e, 5)) at_line(1431, line, include_name().c_str());
        if (bit(e, 6)) at_line(1433, line, include_name().c_str());
        if (bit(e, 7)) at_line(1434, line);
    };
    switch (line.kind) {
    case kLineInitial: {
        StatementNode* n = out.node;
        if (line.flags & kRecLabelled && line.label == 0)
            at_statement(options_.language_level == '9' ? 1019 : 1018, n);
        if (blanks && bit(e, 31)) at_statement(3136, n);
        if (blanks && (line.flags_byte & kByteNoBlankAfter)) at_statement(3137, n);
        if (bit(e, 12)) at_statement(1303, n);
        if (bit(e, 4)) at_statement(1013, n);
        if (bit(e, 28)) at_statement(1800, n);
        if (bit(e, 30)) at_statement(1802, n);
        if (bit(e, 27) && std_check) at_statement(3128, n);
        append_piece(out, line);
        break;
    }
    case kLineContinuation:
        if (bit(e, 3) || !out.node) {
            out.node = make_statement_node(line);
            at_statement(1012, out.node);
        }
        if (bit(e, 2)) at_line(1011, line);
        if (bit(e, 28)) at_line(1800, line);
        if (bit(e, 23) && std_check) at_line(3104, line, options_.free_form ? "39" : "19");
        if (bit(e, 27) && std_check) at_line(3128, line);
        append_piece(out, line);
        break;
    case kLineComment:
        if (line.flags_byte & kByteNestedContains) at_line(1192, line);
        if (bit(e, 28)) at_line(1800, line);
        if (bit(e, 29)) at_line(1801, line);
        if (bit(e, 30)) at_line(1802, line);
        break;
    case kLineFortranOption:
        if (bit(e, 14)) at_line(1009, line);
        break;
    case kLineOptions:
        if (bit(e, 15)) at_line(1010, line);
        if (bit(e, 22)) at_line(1610, line);
        break;
    case kLineProcess:
        if (bit(e, 16)) at_line(1489, line);
        else if (bit(e, 17)) at_line(1490, line);
        break;
    case kLineInclude:
        if (bit(e, 19) && std_check) at_line(3113, line);
        if (bit(e, 20) && std_check) at_line(3115, line);
        if (blanks && bit(e, 31)) at_line(3136, line);
        if (blanks && (line.flags_byte & kByteNoBlankAfter)) at_line(3137, line);
        if (line.flags & kRecLabelled) {
            // The label has no statement of its own: a temporary node for it.
            temporaries_.emplace_back();
            StatementNode* t = &temporaries_.back();
            t->position.head.kind = il::kind::kSib;
            t->position.head.line = line.line;
            t->position.file = file_;
            t->position.statement_number = 1;
            t->label = line.label;
            t->initial = &line;
            at_statement(1448, t);
        }
        if (bit(e, 4)) at_line(1013, line);
        if (bit(e, 8)) at_line(1447, line);
        star_include_checks(false);
        break;
    case kLineStarInclude:
        star_include_checks(true);
        break;
    case kLineOcl:
        if (!options_.ocl_lines) break;
        if (out.node) queued_ocl_.push_back(&line);
        else directive_line(line, false);
        break;
    case kLinePragma:
        if (out.node) queued_pragma_.push_back(&line);
        else directive_line(line, true);
        break;
    case kLineIdent:
        if (directives_) directives_->ident_line(line);
        break;
    case kLineNca:
    case kLineNcaContinuation:
        if (line.flags_byte & kByteNcaUnfinished) at_line(1286, line);
        // The text of an .NCA line and its continuations is its own.
        if (line.kind == kLineNca || !nca_line_) {
            nca_text_ = AssembledStatement{};
            nca_line_ = &line;
        }
        append_piece(nca_text_, line);
        break;
    default:
        break;
    }
    common_checks(line, out.node);
}

void StatementAssembler::list_source_line(const LineRecord& line) {
    if (!options_.source_listing || (line.flags & kRecListed)) return;
    char number[16];
    std::snprintf(number, sizeof number, "%9d ", static_cast<int>(line.line));
    sink_.listing_line(std::string(number) + std::string(line.text(), static_cast<std::size_t>(line.text_length)));
    // The listed mark lives on FE0's record.
    const_cast<LineRecord&>(line).flags |= kRecListed;
}

AssembledStatement StatementAssembler::directive_text(const LineRecord& line, bool pragma) const {
    AssembledStatement text;
    int start = 0;
    int length = line.text_length;
    if (pragma) {
        // From "$PRAGMA" on: the line's statement part.
        start = line.start_column < 0 ? 0 : line.start_column;
        if (start > length) start = length;
        const int rest = length - start;
        length = line.part_length > 0 && line.part_length < rest ? line.part_length : rest;
    }
    text.text.assign(line.text() + start, static_cast<std::size_t>(length));
    text.pieces.push_back({&line, 0, length, start});
    return text;
}

void StatementAssembler::directive_line(const LineRecord& line, bool pragma) {
    if (!directives_) return;
    const std::uint8_t state = directives_->current_unit_state();
    if ((state == 3 || state == 5 || state == 7) && !directives_->open_early_scope(line, file_)) {
        at_line(pragma ? 1098 : 1208, line);
        return;
    }
    const AssembledStatement text = directive_text(line, pragma);
    if (pragma) directives_->pragma_line(text, line, file_);
    else directives_->optimisation_line(text, line, file_);
}

void StatementAssembler::handle_queued_lines() {
    for (const LineRecord* line : queued_ocl_)
        if (directives_) directives_->optimisation_line(directive_text(*line, false), *line, file_);
    queued_ocl_.clear();
    for (const LineRecord* line : queued_pragma_)
        if (directives_) directives_->pragma_line(directive_text(*line, true), *line, file_);
    queued_pragma_.clear();
}

bool StatementAssembler::continues_after(const LineRecord& line) {
    for (const LineRecord* next = line.next; next; next = next->next) {
        if (next->flags & (kPassedOver | kRecFileMarker)) continue;
        if (next->kind == kLineContinuation) return !bit(next->diagnostics, 3);
        if (next->kind == kLineInitial) return false;
    }
    return false;
}

void StatementAssembler::end_nca_line() {
    const LineRecord* line = nca_line_;
    nca_line_ = nullptr;
    if (directives_) directives_->nca_line(nca_text_, *line, file_);
    nca_text_ = AssembledStatement{};
}

int StatementAssembler::assemble_statement(AssembledStatement& out) {
    out = AssembledStatement{};
    handle_queued_lines();
    while (current_) {
        const LineRecord& line = *current_;
        if (line.flags & kRecFileMarker) {
            if (line.line > 0) file_ = file_name_record(line.text(), static_cast<std::size_t>(line.line));
            current_ = line.next;
            continue;
        }
        if (line.flags & kPassedOver) {
            current_ = line.next;
            continue;
        }
        if (out.node) {
            // The statement ends before the next statement's first line, and
            // before a directive line that the statement does not go on after
            // (the line is then handled outside it).
            bool ends = line.kind == kLineInitial || line.kind == kLineNca ||
                        (line.kind == kLineContinuation && bit(line.diagnostics, 3));
            if (((line.kind == kLineOcl && options_.ocl_lines) || line.kind == kLinePragma) &&
                !continues_after(line))
                ends = true;
            if (ends) break;
        }
        if (line.kind == kLineInitial) {
            if (line.flags & kRecDebugPacket) {
                // Not compiled: this statement and its continuation lines.
                if (line.code == code::kDebug) at_line(1301, line);
                list_source_line(line);
                current_ = line.next;
                while (current_ && (current_->kind != kLineInitial ||
                                    (current_->flags & (kPassedOver | kRecFileMarker)))) {
                    if ((current_->flags & kRecFileMarker) && current_->line > 0)
                        file_ = file_name_record(current_->text(),
                                                 static_cast<std::size_t>(current_->line));
                    else if (!(current_->flags & kPassedOver))
                        list_source_line(*current_);
                    current_ = current_->next;
                }
                continue;
            }
            out.node = make_statement_node(line);
            out.node->label = line.label;
        }
        list_source_line(line);
        line_checks(line, out);
        current_ = line.next;
        if (nca_line_) {
            // The .NCA text is complete before a line that is no comment
            // and no .NCA continuation.
            const LineRecord* next = current_;
            while (next && (next->flags & (kPassedOver | kRecFileMarker))) next = next->next;
            if (!next || (next->kind != kLineComment && next->kind != kLineNcaContinuation)) end_nca_line();
        }
    }
    if (nca_line_) end_nca_line();
    return out.node ? 0 : 1;
}

}  // namespace rzq::scan
