#include "front/scan/units.h"

#include "front/scan/characters.h"
#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "driver/base/diagnostics.h"

namespace rzq::scan {

using driver::UnitEntry;
using namespace code;

namespace {

constexpr std::uint16_t kFirstRecordFlags = kRecRecursive | kRecConstructName | kRecDebugPacket |
                                            kRecPure | kRecElemental;

bool is_statement_record(const LineRecord* r) {
    return !(r->flags & (kRecFileMarker | kRecSkipped)) &&
           (r->kind == kLineInitial || r->kind == kLineContinuation);
}

// Skips the parenthesised group whose '(' is at pos; the position after it.
std::size_t skip_group(std::string_view t, std::size_t pos, const TextOptions& o) {
    TokenReader r(t, o);
    r.seek(pos + 1);
    int depth = 1;
    for (;;) {
        r.next();
        if (r.delimiter == kDelimOpen) ++depth;
        else if ((r.delimiter == kDelimClose && --depth == 0) || r.delimiter == kDelimEnd) return r.position();
    }
}

// Walks the characters matching `word` one after another (case and blanks
// ignored, groups skipped, anything else restarts); the position after the
// word, or npos.
std::size_t find_word(std::string_view t, const char* word, const TextOptions& o) {
    std::size_t matched = 0, pos = 0, n = std::strlen(word);
    while (pos < t.size()) {
        char ch = upper_char(t[pos]);
        if (ch == ' ' || ch == '\t') {
            ++pos;
            continue;
        }
        if (ch == '(') {
            pos = skip_group(t, pos, o);
            matched = 0;
            continue;
        }
        if (ch == word[matched]) {
            ++pos;
            if (++matched == n) return pos;
            continue;
        }
        if (matched) {
            matched = 0;
            continue;
        }
        ++pos;
    }
    return std::string_view::npos;
}

}  // namespace

UnitBuilder::UnitBuilder(const UnitOptions& options, Allocator allocate, void* owner)
    : options_(options), allocate_(allocate), owner_(owner) {
    classifier.options = options.classify;
}

LineRecord* UnitBuilder::make_record(std::string_view text) {
    void* p = allocate_(owner_, sizeof(LineRecord) + text.size() + 1, false);
    auto* r = new (p) LineRecord{};
    std::memcpy(r->text(), text.data(), text.size());
    r->text()[text.size()] = '\0';
    r->text_length = static_cast<std::int16_t>(text.size() > 255 ? 255 : text.size());
    return r;
}

LineRecord* UnitBuilder::make_file_marker(std::string_view name, std::uint8_t depth) {
    LineRecord* r = make_record(name);
    r->flags = kRecFileMarker;
    r->line = static_cast<std::int32_t>(name.size());
    r->kind = depth;
    r->text_length = 0;
    return r;
}

il::Spl* UnitBuilder::make_name(std::string_view folded, std::string_view original) {
    if (folded.size() > kNameLimit) folded = folded.substr(0, kNameLimit);
    if (original.size() > kNameLimit) original = original.substr(0, kNameLimit);
    auto make = [&](std::string_view s) {
        void* p = allocate_(owner_, sizeof(il::Spl) + s.size() + 1, true);
        auto* n = new (p) il::Spl{};
        n->kind = il::kind::kSpl;
        n->length = static_cast<std::uint16_t>(s.size());
        std::memcpy(n->text(), s.data(), s.size());
        n->text()[s.size()] = '\0';
        return n;
    };
    il::Spl* n = make(folded);
    if (!options_.keep_case) n->link = make(original);
    return n;
}

il::Spl* UnitBuilder::token_name(TokenReader& r) {
    if (r.kind != kTokenName) return nullptr;
    return make_name(r.token, r.original);
}

UnitEntry* UnitBuilder::new_unit() {
    void* p = allocate_(owner_, sizeof(UnitEntry), true);
    auto* u = new (p) UnitEntry{};
    u->kind = 1;
    void* s = allocate_(owner_, sizeof(UnitScopeNode), true);
    u->scope = new (s) UnitScopeNode{};
    u->scope->kind = 1;
    scope_ = u->scope;
    added_list_ = nullptr;
    added_node_ = nullptr;
    unsure_header_ = nullptr;
    unsure_scope_ = nullptr;
    assumed_scope_ = nullptr;
    classifier.nesting_state = 1;
    classifier.in_module = false;
    if (unit_) unit_->next = u;
    else first_unit_ = u;
    bool first = unit_ == nullptr;
    unit_ = u;
    if (unit_started) unit_started(owner_, u, first);
    set_unit_name(options_.keep_case ? make_name("main", "main") : make_name("MAIN", "main"));
    u->default_name = 1;
    return u;
}

void UnitBuilder::begin() {
    if (!unit_) new_unit();
}

void UnitBuilder::set_unit_name(il::Spl* name) {
    if (!name || !unit_) return;
    unit_->name_record = name;
    unit_->name = name->text();
    unit_->name_length = name->length;
    unit_->scope->name = name;
    unit_->default_name = 0;
}

void UnitBuilder::append(LineRecord* first, LineRecord* last) {
    if (!first) return;
    if (!unit_) new_unit();
    // Lines after an ending END are held after it until a statement or a
    // directive line makes the split.
    split_if_pending(first, last);
    if (tail_) tail_->next = first;
    else unit_->statements = first;
    tail_ = last;
}

void UnitBuilder::split_if_pending(const LineRecord* first, const LineRecord* last) {
    if (!end_record_) return;
    bool makes_split = false;
    const LineRecord* splitter = nullptr;
    for (const LineRecord* r = first; r; r = r->next) {
        std::uint8_t k = r->kind;
        if (!(r->flags & kRecFileMarker) && k != kLineComment && k != kLineMarker && k != kLineIdent &&
            k != kLineHashPragma && k != kLinePragma) {
            makes_split = true;
            splitter = r;
            break;
        }
        if (r == last) break;
    }
    if (!makes_split) return;
    if (unit_options && !options_taken_) unit_->options = *unit_options;
    options_taken_ = false;
    if (splitter->kind == kLineInitial && !(splitter->flags & kRecLineStart)) unit_->ends_before_semicolon = 1;
    LineRecord* marker = end_record_->next;
    LineRecord* held_tail = tail_;
    end_record_->next = nullptr;
    end_record_ = nullptr;
    bool after_semicolon = unit_->ends_before_semicolon;
    new_unit();
    unit_->starts_after_semicolon = after_semicolon;
    unit_->statements = marker;
    marker->flags = static_cast<std::uint16_t>(marker->flags & ~kRecSkipped);
    tail_ = held_tail;
}

void UnitBuilder::take_ended_unit_options() {
    if (!end_record_ || options_taken_) return;
    if (unit_options) unit_->options = *unit_options;
    options_taken_ = true;
}

void UnitBuilder::add_lines(LineRecord* first, LineRecord* last) { append(first, last); }

void UnitBuilder::open_unit_scope(std::uint8_t c) {
    void* p = allocate_(owner_, sizeof(UnitScopeNode), true);
    auto* node = new (p) UnitScopeNode{};
    if (!scope_) {
        node->kind = 1;
        scope_ = node;
        return;
    }
    node->parent = scope_;
    UnitScopeNode** list = nullptr;
    switch (classifier.nesting_state) {
        case 2:
        case 4:
            node->flags = kScopeEntry;
            node->kind = scope_->kind;
            list = &scope_->entries;
            break;
        case 3:
            node->flags = kScopeContained;
            node->kind = c == kFunction ? 9 : 8;
            list = &scope_->contained;
            break;
        case 5:
            node->flags = kScopeContained;
            node->kind = c == kFunction ? 3 : 4;
            list = &scope_->contained;
            break;
        case 7:
            node->flags = kScopeInterfaceBody;
            node->interface_depth = static_cast<std::uint32_t>(interface_depth_);
            node->kind = c == kFunction ? 6 : 5;
            list = &scope_->interface_bodies;
            break;
        default: driver::report_fatal_error(101, 999);
    }
    // Appended after the node added last when it is still that list's last.
    UnitScopeNode** end = list;
    if (list == added_list_ && added_node_ && !added_node_->next && *list) end = &added_node_->next;
    while (*end) end = &(*end)->next;
    *end = node;
    added_list_ = list;
    added_node_ = node;
    if (!(node->flags & kScopeEntry)) scope_ = node;
    bool no_result = false;
    if (c == kEntry || c == kSubroutine) node->name = read_unit_header_name(c, &no_result);
    else if (c == kFunction) node->name = read_function_name();
    if (c == kEntry && no_result) node->flags |= kScopeNoResult;
}

il::Spl* UnitBuilder::read_unit_header_name(std::uint8_t c, bool* no_result) {
    *no_result = false;
    default_given_ = false;
    const TextOptions& o = options_.classify.text;
    TokenReader r(text_, o);
    std::size_t letters = c == kBlockData ? 9 : c == kEntry ? 5 : c == kModule ? 6 : c == kProgram ? 7 : 10;
    std::size_t pos;
    if (c == kSubroutine && (classifier.recursive || classifier.pure || classifier.elemental)) {
        pos = find_word(text_, "SUBROUTINE", o);
        if (pos == std::string_view::npos) pos = text_.size();
    } else {
        pos = r.skip_nonblank(0, letters);
    }
    r.seek(pos);
    r.keep_case = options_.keep_case;
    r.next();
    if (r.kind == kTokenName) {
        // An ENTRY name that begins with no letter is refused at its
        // statement (1641) and declares no entry.
        if (c == kEntry && !r.token.empty() && !std::isalpha(static_cast<unsigned char>(r.token[0]))) return nullptr;
        il::Spl* n = token_name(r);
        if (c == kEntry) {
            bool lacks = true;
            if (r.delimiter == kDelimOpen) {
                int depth = 1;
                bool closed = false;
                while (!closed) {
                    r.next();
                    if (r.delimiter == kDelimOpen) ++depth;
                    else if (r.delimiter == kDelimClose && --depth == 0) closed = true;
                    else if (r.delimiter == kDelimEnd) break;
                }
                if (closed) {
                    r.next();
                    if (r.kind == kTokenName && r.length == 6 && r.token == "RESULT" &&
                        r.delimiter == kDelimOpen) {
                        r.next();
                        if (r.kind == kTokenName) lacks = false;
                    }
                }
            }
            *no_result = lacks;
        }
        return n;
    }
    if (r.kind != kTokenNone) return nullptr;
    default_given_ = true;
    if (c == kBlockData) return make_name("__BLKDT__", "__BLKDT__");
    if (c == kModule && options_.classify.managed) return make_name("_MODULE", "_MODULE");
    default_given_ = false;
    return nullptr;
}

il::Spl* UnitBuilder::read_function_name() {
    const TextOptions& o = options_.classify.text;
    std::size_t pos = find_word(text_, "FUNCTION", o);
    if (pos == std::string_view::npos) driver::report_fatal_error(101, 999);
    TokenReader r(text_, o);
    r.seek(pos);
    r.keep_case = options_.keep_case;
    r.next();
    return token_name(r);
}

void UnitBuilder::enter(std::uint8_t c) {
    std::uint8_t& s = classifier.nesting_state;
    switch (s) {
        case 1: s = 2; break;
        case 3: open_unit_scope(c); s = 4; break;
        case 5: open_unit_scope(c); s = 6; break;
        case 7: open_unit_scope(c); s = 8; break;
        default: break;
    }
}

// A statement that opens a contained procedure without being its header.
void UnitBuilder::enter_assumed(std::uint8_t c) {
    const std::uint8_t s = classifier.nesting_state;
    enter(c);
    if (s == 3 || s == 5) assumed_scope_ = scope_;
}

namespace {

// The statement text folded to upper case without blanks and tabs.
std::string folded_text(std::string_view text) {
    std::string folded;
    for (char ch : text)
        if (ch != ' ' && ch != '\t') folded += upper_char(ch);
    return folded;
}

// Whether the END statement's text goes on with the word (blanks and case
// aside).
bool end_names(std::string_view text, const char* word) {
    const std::string folded = folded_text(text);
    return folded.compare(0, 3, "END") == 0 && folded.compare(3, std::strlen(word), word) == 0;
}

// Whether the END statement goes on with a word that begins as no unit's
// kind word does: the misspelt END of a construct.
bool end_names_no_unit(const std::string& folded) {
    if (folded.size() <= 3 || folded.compare(0, 3, "END") != 0) return false;
    const unsigned char first = static_cast<unsigned char>(folded[3]);
    if (first < 'A' || first > 'Z') return false;
    for (const char* unit : {"PRO", "SUB", "FUN", "MOD", "BLO"})
        if (folded.compare(3, 3, unit) == 0) return false;
    return true;
}

// The label a DO statement's loop ends on, 0 for a block DO.
std::uint32_t do_label(const std::string& folded, bool construct_name) {
    std::size_t at = 0;
    if (construct_name) {
        at = folded.find(':');
        if (at == std::string::npos) return 0;
        ++at;
    }
    at += 2;   // DO
    std::uint32_t label = 0;
    for (int digits = 0; at < folded.size() && digits < 5 && folded[at] >= '0' && folded[at] <= '9'; ++digits)
        label = label * 10 + static_cast<std::uint32_t>(folded[at++] - '0');
    return label;
}

}  // namespace

// Follows the constructs that open and close in the current scope; true
// when the statement is an END whose word names no unit while a construct
// is open: it is taken as that construct's misspelt END (FE1 reports it).
bool UnitBuilder::follow_constructs(std::uint8_t c, const LineRecord* initial) {
    std::vector<OpenConstruct>& open = constructs_;
    bool label_ended_loop = false;
    if (initial && initial->label) {
        for (std::size_t i = 0; i < open.size(); ++i)
            if (open[i].kind == 'L' && open[i].label == initial->label) {
                open.resize(i);
                label_ended_loop = true;
                break;
            }
    }
    // Closes the innermost open construct of the kind and those inside it.
    auto close = [&](char kind) {
        for (std::size_t i = open.size(); i-- > 0;)
            if (open[i].kind == kind) {
                open.resize(i);
                return;
            }
    };
    switch (c) {
        case kDo: {
            const std::uint32_t label = do_label(folded_text(text_), classifier.construct_name);
            open.push_back({label ? 'L' : 'D', label});
            break;
        }
        case kBlockIf: open.push_back({'I', 0}); break;
        case kSelectCase: open.push_back({'S', 0}); break;
        case kWhere:
            if (classifier.where_construct) open.push_back({'W', 0});
            break;
        case kForall:
            if (classifier.forall_construct) open.push_back({'F', 0});
            break;
        case kEndDo:
            if (!label_ended_loop) close('D');
            break;
        case kEndIf: close('I'); break;
        case kEndSelect: close('S'); break;
        case kEndWhere: close('W'); break;
        case kEndForall: close('F'); break;
        case kEnd:
            if (!open.empty() && open.back().kind != 'L' && end_names_no_unit(folded_text(text_))) {
                open.pop_back();
                return true;
            }
            open.clear();
            break;
        default: break;
    }
    return false;
}

void UnitBuilder::nest(std::uint8_t c, LineRecord* first) {
    std::uint8_t& s = classifier.nesting_state;
    bool module = unit_->kind == 7;
    switch (c) {
        case kUnclassified:
            classifier.executable = false;
            if (s == 1) unit_->unknown_header = 1;
            if (s == 3 || s == 5 || s == 7) enter_assumed(c);
            break;
        case kEnd:
            assumed_scope_ = nullptr;
            if (unsure_header_ && s == 6) {
                // The END of a procedure a main program or external procedure
                // holds without CONTAINS: END SUBROUTINE or END FUNCTION
                // takes the CONTAINS as there, any other END is the host's
                // and the header is out of place.
                if (end_names(text_, "SUBROUTINE") || end_names(text_, "FUNCTION")) {
                    unsure_header_->flags_byte |= kByteImpliedContains;
                } else {
                    if (unsure_scope_ && unsure_scope_->parent) {
                        UnitScopeNode** n = &unsure_scope_->parent->contained;
                        while (*n && *n != unsure_scope_) n = &(*n)->next;
                        if (*n) *n = unsure_scope_->next;
                        scope_ = unsure_scope_->parent;
                    }
                    added_list_ = nullptr;
                    added_node_ = nullptr;
                    s = 2;
                }
                unsure_header_ = nullptr;
                unsure_scope_ = nullptr;
            }
            // An END PROGRAM or END MODULE in a contained procedure left
            // without its END ends the host as well (FE1 reports it).
            for (int ends = (s == 6 && unit_->kind == 1 && end_names(text_, "PROGRAM")) ||
                                    (s == 4 && module && end_names(text_, "MODULE"))
                                ? 2
                                : 1;
                 ends > 0; --ends) {
            if (scope_ && scope_->parent) scope_ = scope_->parent;
            for (;;) {
                if (s == 7) {
                    --interface_depth_;
                    if (interface_depth_ > 0) break;
                    s = saved_state_;
                    continue;
                }
                switch (s) {
                    case 1: case 2: case 3: s = 1; break;
                    case 4: s = 3; break;
                    case 5: s = module ? 3 : 1; break;
                    case 6: s = 5; break;
                    case 8: s = 7; break;
                    default: break;
                }
                break;
            }
            }
            if (s == 1) classifier.in_module = false;
            debug_packet_ = false;
            break;
        case kBlockData:
        case kModule:
        case kProgram:
            if (s == 1) {
                s = 2;
                if (c == kBlockData) unit_->kind = unit_->scope->kind = 2;
                if (c == kModule) unit_->kind = unit_->scope->kind = 7;
                classifier.in_module = c == kModule;
                if (c != kBlockData || unit_->default_name) {
                    bool no_result;
                    il::Spl* n = read_unit_header_name(c, &no_result);
                    bool was_default = default_given_;
                    set_unit_name(n);
                    if (n && was_default) unit_->default_name = 1;
                }
            } else {
                enter(c);
            }
            break;
        case kContains:
            if (classifier.in_type_definition) break;
            debug_packet_ = false;
            assumed_scope_ = nullptr;
            for (;;) {
                if (s == 1 || s == 2) s = module ? 3 : 5;
                else if (s == 3) { open_unit_scope(c); s = 5; }
                else if (s == 4) s = 5;
                else if (s == 5) { open_unit_scope(c); s = 6; }
                else if (s == 7) {
                    if (interface_depth_ <= 0) driver::report_fatal_error(101, 999);
                    if (interface_depth_ == 1 && saved_state_ != 6) {
                        interface_depth_ = 0;
                        s = saved_state_;
                        continue;
                    }
                }
                break;
            }
            break;
        case kOldHeader:
            if (s == 1 && (options_.classify.language_level == '6' || options_.classify.language_level == '7')) {
                bool no_result;
                set_unit_name(read_unit_header_name(kProgram, &no_result));
            }
            break;
        case kEndInterface:
            if (interface_depth_ > 0) {
                if (s == 8 && scope_ && scope_->parent) scope_ = scope_->parent;
                if (--interface_depth_ == 0) s = saved_state_;
                else s = 8;
            } else {
                enter(c);
            }
            break;
        case kFunction:
        case kSubroutine:
            if (s == 1) {
                s = 2;
                if (unit_->default_name) {
                    unit_->kind = unit_->scope->kind = c == kFunction ? 6 : 5;
                    bool no_result;
                    il::Spl* n = c == kFunction ? read_function_name() : read_unit_header_name(c, &no_result);
                    set_unit_name(n);
                }
            } else if ((s == 4 || s == 6) && assumed_scope_ && scope_ == assumed_scope_ && interface_depth_ == 0) {
                // A header in a procedure taken as a subroutine ends it.
                scope_ = scope_->parent;
                s = static_cast<std::uint8_t>(s - 1);
                assumed_scope_ = nullptr;
                enter(c);
            } else {
                // In a module's specification part the CONTAINS it lacks is
                // taken as there (FE1 reports it); in a main program or
                // external procedure its END decides.
                const bool lacks_contains = first && s == 2 && unit_->kind != 2 && !classifier.in_type_definition;
                if (lacks_contains) s = module ? 3 : 5;
                enter(c);
                if (lacks_contains && module) first->flags_byte |= kByteImpliedContains;
                else if (lacks_contains) {
                    unsure_header_ = first;
                    unsure_scope_ = added_node_;
                }
            }
            if (classifier.recursive) first->flags |= kRecRecursive;
            if (classifier.pure) first->flags |= kRecPure;
            if (classifier.elemental) first->flags |= kRecElemental;
            classifier.recursive = classifier.pure = classifier.elemental = false;
            break;
        case kInterface:
            enter(c);
            if (interface_depth_ == 0) saved_state_ = s;
            s = 7;
            ++interface_depth_;
            break;
        case kInclude:
        case kEject:
        case kListon:
        case kListoff: break;
        default:
            if (c != kModuleProcedure || s != 7) enter_assumed(c);
            if (c == kEntry && ((s == 2 && (unit_->kind == 5 || unit_->kind == 6)) || s == 4))
                open_unit_scope(c);
            if (c == kDebug) debug_packet_ = true;
            break;
    }
}

LineRecord* UnitBuilder::split_action(LineRecord* r, std::uint8_t c) {
    LineRecord* copy = make_record(std::string_view(r->text(), static_cast<std::size_t>(r->text_length)));
    copy->line = r->line;
    copy->start_column = r->start_column;
    copy->part_length = r->part_length;
    copy->next = r->next;
    r->next = copy;
    copy->kind = kLineInitial;
    copy->flags = kRecAction;
    std::uint8_t action = 0;
    bool exec = false;
    action_of(c, &action, &exec);
    copy->code = action;
    if (exec) copy->flags |= kRecExecutable;
    if (c == kLogicalIf && ((action == kWhere && !classifier.where_construct) ||
                            (action == kForall && !classifier.forall_construct)))
        return split_action(copy, action);
    return copy;
}

LineRecord* UnitBuilder::split_action_fixed(LineRecord* r, std::uint8_t c) {
    std::size_t size = sizeof(LineRecord) + static_cast<std::size_t>(r->text_length) + 1;
    if (r->flags & kRecFileMarker) size = sizeof(LineRecord) + static_cast<std::size_t>(r->line) + 1;
    void* p = allocate_(owner_, size, false);
    std::memcpy(p, static_cast<const void*>(r), size);
    auto* copy = static_cast<LineRecord*>(p);
    copy->next = r->next;
    r->next = copy;
    std::uint8_t action;
    bool exec;
    action_of(c, &action, &exec);
    r->kind = kLineInitial;
    r->code = action;
    r->flags = static_cast<std::uint16_t>(kRecAction | (exec ? kRecExecutable : 0));
    if ((action == kWhere && !classifier.where_construct) || (action == kForall && !classifier.forall_construct))
        if (c == kLogicalIf) return split_action_fixed(copy, action);
    return copy;
}

void UnitBuilder::action_of(std::uint8_t c, std::uint8_t* action, bool* exec) const {
    if (c == kLogicalIf) {
        *action = classifier.if_action;
        *exec = classifier.if_action_executable;
    } else if (c == kWhere) {
        *action = classifier.where_action;
        *exec = classifier.where_action_executable;
    } else {
        *action = classifier.forall_action;
        *exec = classifier.forall_action_executable;
    }
}

// A CONTAINS inside an internal procedure (state 6) has its mark, and it
// and the procedures after it, up to the END of the internal procedure,
// become comment lines: the program's structure stays whole. While they
// are passed over the classifier sees the states they would have (5
// between procedures, 6 inside one, 7 in an interface block), so that a
// typed FUNCTION header is known. True when the statement is passed over.
bool UnitBuilder::pass_over_nested(std::uint8_t c, LineRecord* first, LineRecord* last, LineRecord* initial) {
    std::uint8_t& state = classifier.nesting_state;
    if (!nested_procedures_) {
        if (c != kContains || state != 6 || classifier.in_type_definition) return false;
        nested_procedures_ = true;
        nested_depth_ = 0;
        nested_interfaces_ = 0;
        if (initial) initial->flags_byte |= kByteNestedContains;
        state = 5;
    } else if (c == kFunction || c == kSubroutine) {
        ++nested_depth_;
        if (!nested_interfaces_) state = 6;
    } else if (c == kInterface) {
        ++nested_interfaces_;
        state = 7;
    } else if (c == kEndInterface && nested_interfaces_ > 0) {
        state = --nested_interfaces_ ? 7 : 6;
    } else if (c == kContains && !classifier.in_type_definition && !nested_interfaces_) {
        state = 5;
    } else if (c == kEnd) {
        if (nested_depth_-- == 0) {
            // The internal procedure's own END.
            nested_procedures_ = false;
            state = 6;
            return false;
        }
        if (!nested_interfaces_) state = 5;
    }
    for (LineRecord* r = first; r; r = r->next) {
        if (!(r->flags & kRecFileMarker) && (r->kind == kLineInitial || r->kind == kLineContinuation))
            r->kind = kLineComment;
        if (r == last) break;
    }
    // A prefix read from a passed-over header is no later header's.
    classifier.recursive = classifier.pure = classifier.elemental = false;
    return true;
}

void UnitBuilder::add_statement(LineRecord* first, LineRecord* last, LineRecord* initial,
                                std::string_view text) {
    append(first, last);
    text_ = text;
    classifier.where_construct = classifier.forall_construct = false;
    classifier.in_assumed_procedure = assumed_scope_ && scope_ == assumed_scope_ && interface_depth_ == 0;
    classifier.classify(text);
    std::uint8_t c = classifier.code;
    if (pass_over_nested(c, first, last, initial)) return;
    if (follow_constructs(c, initial)) {
        c = kUnclassified;
        classifier.code = c;
    }
    const std::uint8_t state = classifier.nesting_state;
    const UnitScopeNode* scope = scope_;
    nest(c, initial);
    if (classifier.nesting_state != state || scope_ != scope) constructs_.clear();
    if (!initial) return;
    initial->flags = static_cast<std::uint16_t>(initial->flags & ~(kRecConstructName | kRecDebugPacket));
    if (classifier.construct_name) initial->flags |= kRecConstructName;
    if (debug_packet_ || c == kDebug) initial->flags |= kRecDebugPacket;
    for (LineRecord* r = initial;; r = r->next) {
        if (!(r->flags & kRecFileMarker)) {
            r->code = c;
            if (classifier.executable) r->flags |= kRecExecutable;
        }
        if (r == last) break;
    }
    if (c == kEndDebug) {
        debug_packet_ = false;
        classifier.nesting_state = 1;
    }
    if (c == kInclude) {
        initial->kind = kLineInclude;
        if (initial != last) {
            initial->diagnostics |= kDiagIncludeContinued;
            for (LineRecord* r = initial->next; r; r = r->next) {
                r->kind = kLineComment;
                if (r == last) break;
            }
        } else {
            initial->diagnostics |= kDiagIncludeMalformed;
        }
    }
    if ((c == kLogicalIf) || (c == kWhere && !classifier.where_construct) ||
        (c == kForall && !classifier.forall_construct)) {
        if (options_.fixed_form) {
            // The action splits off the statement's last line; comment and
            // blank lines read after it stay where they are.
            LineRecord* line = last;
            for (LineRecord* r = initial;; r = r->next) {
                if ((r->kind == kLineInitial || r->kind == kLineContinuation) && !(r->flags & kRecFileMarker))
                    line = r;
                if (r == last) break;
            }
            LineRecord* end = split_action_fixed(line, c);
            if (line == last) last = end;
        } else {
            last = split_action(last, c);
        }
        tail_ = last;
    }
    if (c == kEnd && classifier.nesting_state == 1) {
        LineRecord* marker = make_file_marker(file_name, 0);
        marker->flags |= kRecSkipped;
        marker->next = last->next;
        last->next = marker;
        end_record_ = last;
        tail_ = marker;
    }
}

UnitEntry* UnitBuilder::finish(const driver::OptionBlock* options) {
    if (!unit_) {
        new_unit();
        LineRecord* marker = make_file_marker(file_name, 0);
        unit_->statements = marker;
        tail_ = marker;
    }
    if (options) unit_->options = *options;
    return first_unit_;
}

// ---- ordering by USE -------------------------------------------------------------

namespace {

void scan_unit_use_statements(UnitEntry* unit, bool keep_case);

// The list's first module of each name, and how many modules of each name
// are among the units whose USE statements are being scanned (the chain of
// users up from the unit scanned now).
struct UseOrder {
    std::unordered_map<std::string, UnitEntry*> modules;
    std::unordered_map<std::string, int> in_chain;
};
UseOrder* g_use_order = nullptr;

std::string module_key(const UnitEntry* u) { return std::string(u->name, u->name_length); }

void raise_module_order(const std::string& name, UnitEntry* user, bool keep_case) {
    if (const auto c = g_use_order->in_chain.find(name); c != g_use_order->in_chain.end() && c->second > 0) return;
    const auto found = g_use_order->modules.find(name);
    UnitEntry* module = found == g_use_order->modules.end() ? nullptr : found->second;
    if (!module || user->order < module->order) return;
    module->order = user->order + 1;
    module->user = user;
    scan_unit_use_statements(module, keep_case);
    module->user = nullptr;
}

void read_use_module_name(const LineRecord* r, UnitEntry* user, bool keep_case) {
    std::string name;
    int skipped = 0;
    for (const LineRecord* rec = r; rec; rec = rec->next) {
        if (rec != r) {
            if (rec->kind == kLineInitial || (rec->diagnostics & kDiagContinuationFirst)) break;
            if ((rec->flags & (kRecFileMarker | kRecSkipped)) || rec->kind != kLineContinuation) continue;
        }
        const char* t = rec->text();
        int end = rec->start_column + rec->part_length;
        if (end > rec->text_length) end = rec->text_length;
        for (int i = rec->start_column; i < end; ++i) {
            char ch = t[i];
            if (ch == ' ' || ch == '\t') continue;
            if (skipped < 3) {
                ++skipped;
                continue;
            }
            bool letter = is_alpha_char(ch);
            bool other = is_digit_char(ch) || ch == '_';
            if (!letter && !(other && !name.empty())) {
                if (!name.empty()) raise_module_order(name, user, keep_case);
                return;
            }
            if (name.size() < static_cast<std::size_t>(kNameLimit))
                name.push_back(keep_case ? ch : upper_char(ch));
        }
    }
    if (!name.empty()) raise_module_order(name, user, keep_case);
}

void scan_unit_use_statements(UnitEntry* unit, bool keep_case) {
    const bool counted = unit->kind == 7 && unit->name;
    if (counted) ++g_use_order->in_chain[module_key(unit)];
    bool in_use = false;
    for (const LineRecord* r = unit->statements; r; r = r->next) {
        if (!is_statement_record(r)) continue;
        if (r->kind == kLineInitial || (r->diagnostics & kDiagContinuationFirst)) in_use = false;
        if (in_use) continue;
        if (r->kind == kLineInitial && r->code == kUse && !(r->flags & kRecAction)) {
            read_use_module_name(r, unit, keep_case);
            in_use = true;
        }
    }
    if (counted) --g_use_order->in_chain[module_key(unit)];
}

}  // namespace

void order_units_by_use(UnitEntry* list, bool keep_case) {
    UseOrder order;
    for (UnitEntry* u = list; u; u = u->next)
        if (u->kind == 7 && u->name) order.modules.emplace(module_key(u), u);
    g_use_order = &order;
    int n = 0;
    for (UnitEntry* u = list; u; u = u->next) {
        ++n;
        if (u->order == 0) scan_unit_use_statements(u, keep_case);
    }
    g_use_order = nullptr;
    std::int32_t j = 0;
    for (UnitEntry* u = list; u; u = u->next) {
        if (u->order > j) j = u->order;
        u->ordering_mark = 1;
    }
    std::int32_t k = 1;
    while (k <= n && j >= 0) {
        for (UnitEntry* u = list; u; u = u->next)
            if (u->order == j && u->ordering_mark) {
                u->order = k++;
                u->ordering_mark = 0;
            }
        --j;
    }
}

}  // namespace rzq::scan
