// Optimisation-control lines ("!OCL", "*VOCL"): one DCL item per specifier
// with its operand nodes. Items of a whole-unit line join the unit's list;
// items of a LOOP or STMT line join the container that the next statement
// takes over.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "front/const/constant_nodes.h"
#include "front/const/literals.h"
#include "front/const/temporaries.h"
#include "front/scan/directive_handlers.h"
#include "front/scan/fe1.h"
#include "front/scan/name_checks.h"
#include "front/scan/names.h"
#include "front/scan/ocl_records.h"
#include "front/scan/scopes.h"

namespace rzq::scan {

namespace {

constexpr int kSyntax = 1202, kScopeWord = 1201, kTotalInBody = 1205, kBlockData = 1206, kSafeInModule = 1208;

// Operand forms of the specifier words.
enum class Form : std::uint8_t {
    kNone, kNameList, kVariableList, kIndependentList, kOneOperand, kOneVariable, kCount, kRepeatList,
    kUnroll, kSlice, kCharacter, kDoptList, kFusionStart, kFusionEnd, kSafe,
};

struct Word {
    const char* text;
    std::uint8_t code;
    Form form;
};

// NOVREC needs an option that permits it; there is none, so it is unknown.
constexpr Word kWords[] = {
    {"REPEAT", 2, Form::kRepeatList},       {"NOEVAL", 5, Form::kNone},
    {"EVAL", 6, Form::kNone},               {"TEMP", 7, Form::kNameList},
    {"IF", 9, Form::kOneOperand},           {"NODOPT", 28, Form::kNone},
    {"NOVDOPT", 28, Form::kNone},           {"UNROLL", 29, Form::kUnroll},
    {"NOUNROLL", 30, Form::kNone},          {"PREEX", 32, Form::kNone},
    {"NOPREEX", 33, Form::kNone},           {"DISJOINT", 67, Form::kNameList},
    {"SERIAL", 69, Form::kNone},            {"PARALLEL", 70, Form::kNone},
    {"IXODR", 83, Form::kVariableList},     {"NOALIAS", 84, Form::kNameList},
    {"INDEPENDENT", 92, Form::kIndependentList}, {"DOPT", 128, Form::kDoptList},
    {"VDOPT", 128, Form::kDoptList},        {"MFUNC", 138, Form::kNone},
    {"VFUNC", 138, Form::kNone},            {"FMADD", 143, Form::kNone},
    {"NOFMADD", 144, Form::kNone},          {"NORECURRENCE", 171, Form::kNameList},
    {"REDUCTION", 172, Form::kNone},        {"NOREDUCTION", 173, Form::kNone},
    {"TILING", 174, Form::kCount},          {"NOTILING", 175, Form::kNone},
    {"FRECIPRO", 176, Form::kNone},         {"NOFRECIPRO", 177, Form::kNone},
    {"PSTRONG", 178, Form::kNone},          {"PWEAK", 179, Form::kNone},
    {"TEMPARRAY", 180, Form::kNameList},    {"BARRIER", 181, Form::kNone},
    {"NOBARRIER", 182, Form::kNone},        {"LOOPSLICE", 183, Form::kSlice},
    {"NOLOOPFUSION", 189, Form::kNone},     {"NOMFUNC", 190, Form::kNone},
    {"NOVFUNC", 190, Form::kNone},          {"VECT", 191, Form::kCount},
    {"STRIPING", 191, Form::kCount},        {"PI", 192, Form::kOneVariable},
    {"NOVECT", 201, Form::kNone},           {"NOSTRIPING", 201, Form::kNone},
    {"OBESW", 240, Form::kCharacter},       {"SAFE", 245, Form::kSafe},
    {"ARRAYFUSION", 0, Form::kFusionStart}, {"ENDARRAYFUSION", 0, Form::kFusionEnd},
};

struct SubWord {
    const char* text;
    std::uint8_t code;
    bool count;   // may have "(" integer ")"
};
constexpr SubWord kDoptWords[] = {
    {"VL", 22, true},      {"ITER", 22, true},     {"SUBSCR", 23, false}, {"IDX", 24, false},
    {"NOVL", 25, false},   {"NOITER", 25, false},  {"NOSUBSCR", 26, false}, {"NOIDX", 27, false},
    {"PTR", 164, false},   {"OVERLAP", 165, false}, {"VOL", 166, false},   {"NOPTR", 167, false},
    {"NOOVERLAP", 168, false}, {"NOVOL", 169, false},
};

bool in_body(std::uint8_t state) {
    return state == kInUnit || state == kInModuleProcedure || state == kInInternalProcedure ||
           state == kInInterfaceBody;
}

bool relational(std::uint8_t op) { return op >= opc::kEq && op <= opc::kGe; }

// OperatorCode 8-13 to the relation byte.
std::uint8_t relation_of(std::uint8_t op) {
    switch (op) {
        case opc::kEq: return 3;
        case opc::kNe: return 4;
        case opc::kLt: return 1;
        case opc::kLe: return 2;
        case opc::kGt: return 5;
        default: return 6;
    }
}

bool integer_literal(std::uint8_t cls) { return cls == tok::kInteger || cls == tok::kIntegerSigned; }

class OclLine {
public:
    OclLine(Fe1Unit& fe1, const LineRecord& line, const front::FileNameRecord* file,
            const StatementNode* statement)
        : fe1_(fe1), lx_(fe1.lexer), line_(line), file_(file), statement_(statement) {}

    int parse();

private:
    Fe1Unit& fe1_;
    Lexer& lx_;
    const LineRecord& line_;
    const front::FileNameRecord* file_;
    const StatementNode* statement_;
    std::uint8_t scope_ = kOclScopeTotal;
    std::uint8_t flags_ = 0;
    OclContainer* container_ = nullptr;
    OclItem* item_ = nullptr;
    OclOperandNode* tail_ = nullptr;

    il::Pud* unit() const { return fe1_.scopes.scope; }
    OclItem* new_item();
    void store(OclItem* item);
    void take_container();
    void add_operand(const void* value, std::uint8_t pattern = kOclNoPattern, int before = 0, int after = 0);
    il::Cnt* integer_constant(std::int64_t v, bool wide = false) const;
    // The forms; false: 1202.
    bool form(Form f);
    bool after_list();
    bool name_list(bool patterns, bool look_up);
    bool list_item(bool patterns, bool look_up);
    bool variable_operand(il::Var** out, bool make);
    bool integer_operand(bool allow_full);
    bool count_form(int low, int high);
    bool repeat_list();
    bool unroll_operand();
    bool slice();
    bool character_operand();
    bool dopt_list();
    bool relation_form();
    bool fusion(bool start);
};

OclItem* OclLine::new_item() {
    auto* i = fe1_.item_area().make<OclItem>(kOclItemKind);
    i->scope = scope_;
    i->flags = flags_;
    i->line = &line_;
    i->file = file_;
    tail_ = nullptr;
    return i;
}

void OclLine::store(OclItem* item) {
    il::Pud* u = unit();
    if (scope_ == kOclScopeTotal) {
        if (!u) return;
        auto** at = reinterpret_cast<OclItem**>(&u->ocl_items);
        while (*at) at = &(*at)->next;
        *at = item;
        return;
    }
    if (!container_) return;
    if (container_->last) container_->last->next = item;
    else container_->first = item;
    container_->last = item;
}

void OclLine::take_container() {
    FrameFields& state = fe1_.scopes.state;
    OclContainer* pending = fe1_.pending_ocl;
    if (pending && state.capture_target == &pending->statement_item) {
        container_ = pending;
        return;
    }
    auto* c = fe1_.item_area().make<OclContainer>(kOclContainerKind);
    c->statement = statement_;
    c->line = &line_;
    c->file = file_;
    if (il::Pud* u = unit()) {
        auto** at = reinterpret_cast<OclContainer**>(&u->ocl_containers);
        while (*at) at = &(*at)->next;
        *at = c;
    }
    state.capture_target = &c->statement_item;
    state.flags |= frame::kCapture;
    fe1_.pending_ocl = c;
    container_ = c;
}

void OclLine::add_operand(const void* value, std::uint8_t pattern, int before, int after) {
    auto* n = fe1_.item_area().make<OclOperandNode>(kOclOperandNodeKind);
    n->value = value;
    n->pattern = pattern;
    n->before = static_cast<std::int16_t>(before);
    n->after = static_cast<std::int16_t>(after);
    if (tail_) tail_->next = n;
    else item_->operands = n;
    tail_ = n;
    ++item_->operand_count;
}

il::Cnt* OclLine::integer_constant(std::int64_t v, bool wide) const {
    const auto u = static_cast<std::uint64_t>(v);
    const std::uint32_t w[2] = {static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(u >> 32)};
    return front::make_constant(wide ? front::kInteger8 : front::kInteger4, 0, w);
}

// The current token's integer value; false when it does not fit INTEGER(8).
bool literal_value(const Lexer& lx, std::int64_t* v) {
    std::uint32_t slot[2] = {};
    if (front::numeric_literal_value(slot, lx.token, static_cast<int>(lx.length), front::kInteger8) !=
        front::kLiteralFits)
        return false;
    *v = static_cast<std::int64_t>((static_cast<std::uint64_t>(slot[1]) << 32) | slot[0]);
    return true;
}

// The current token, a name, as a variable of the scope (made when new);
// false when the lookup refuses it or it names no variable.
bool OclLine::variable_operand(il::Var** out, bool make) {
    const int mode = scope_ != kOclScopeTotal || fe1_.unit_state == kUnitStart ? kLookupHostReference
                                                                                 : kLookupHostDeclaration;
    ScopeEntry* e = nullptr;
    if (lookup_symbol(fe1_.scopes, &e, mode, fe1_.scopes.scope, 0, 0x7ff7fbe, {}, kLookupQuiet).status != 0 || !e)
        return false;
    if (!e->object && make) {
        il::Var* v = nullptr;
        make_symbol_entry(fe1_.scopes, &v, e->name, false);
        e->object = v;
        if (e->symbol_class == symclass::kUnset) e->symbol_class = symclass::kDataEntity;
    }
    if (!e->object || record_kind(e->object) != il::kind::kVar) return false;
    *out = static_cast<il::Var*>(e->object);
    return true;
}

// A ")" ends the list and a delimiter must follow it.
bool OclLine::after_list() {
    lx_.next_token();
    return lx_.token_class == tok::kNone && (lx_.op == opc::kComma || lx_.op == opc::kEnd);
}

// One item at the current token: a variable (or, unlooked, a name record),
// or with patterns a name with one "*" or "?" before, inside or after it.
bool OclLine::list_item(bool patterns, bool look_up) {
    const bool keep_case = fe1_.options().a_U == 1;
    std::string prefix, prefix_written;
    if (lx_.token_class == tok::kName) {
        if (keep_case) lx_.fold_token_case();
        if (!patterns || (lx_.op != opc::kStar && lx_.op != opc::kQuestion)) {
            if (look_up) {
                il::Var* v = nullptr;
                if (!variable_operand(&v, true)) return false;
                add_operand(v);
            } else {
                add_operand(make_name_from_token(lx_, fe1_.permanent_area(), keep_case));
            }
            return true;
        }
        prefix.assign(lx_.token, lx_.length);
        prefix_written.assign(lx_.written, lx_.length);
    } else if (!patterns || lx_.token_class != tok::kNone || (lx_.op != opc::kStar && lx_.op != opc::kQuestion)) {
        return false;
    }
    const std::uint8_t pattern = lx_.op == opc::kStar ? kOclPatternStar : kOclPatternQuestion;
    lx_.next_token();
    std::string suffix, suffix_written;
    if (lx_.token_class == tok::kName) {
        if (keep_case) lx_.fold_token_case();
        suffix.assign(lx_.token, lx_.length);
        suffix_written.assign(lx_.written, lx_.length);
    } else if (lx_.token_class != tok::kNone) {
        return false;
    }
    if (prefix.empty() && suffix.empty()) return false;
    std::string text = prefix + suffix, written = prefix_written + suffix_written;
    if (text.size() > static_cast<std::size_t>(Lexer::kNameLimitCut)) return false;
    add_operand(make_name(fe1_.permanent_area(), text.c_str(), written.c_str(),
                          static_cast<std::uint32_t>(text.size()), keep_case),
                pattern, static_cast<int>(prefix.size()), static_cast<int>(suffix.size()));
    return true;
}

// "(" item {"," item} ")", the "(" current; without it no operands.
bool OclLine::name_list(bool patterns, bool look_up) {
    if (lx_.op != opc::kLeftParen) return true;
    const bool question = lx_.sw.question_mark;
    lx_.sw.question_mark = patterns;
    bool ok = true;
    for (;;) {
        lx_.next_token();
        if (!list_item(patterns, look_up)) {
            ok = false;
            break;
        }
        if (lx_.op == opc::kRightParen) break;
        if (lx_.op != opc::kComma) {
            ok = false;
            break;
        }
    }
    lx_.sw.question_mark = question;
    return ok && after_list();
}

// An unsigned integer literal or a named constant at the current token, as
// the operand; with allow_full the text FULL makes the item code 76.
bool OclLine::integer_operand(bool allow_full) {
    if (integer_literal(lx_.token_class) && lx_.token_class == tok::kInteger) {
        std::int64_t v = 0;
        if (!literal_value(lx_, &v) || v > INT32_MAX) return false;
        add_operand(integer_constant(v));
        return true;
    }
    if (allow_full && lx_.token_class == tok::kCharacter) {
        std::string t = lx_.literal_text();
        for (char& c : t)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (t != "FULL") return false;
        item_->code = 76;
        return true;
    }
    if (lx_.token_class != tok::kName) return false;
    il::Var* v = nullptr;
    if (!variable_operand(&v, false)) {
        if (!allow_full) return false;
        lx_.fold_token_case();
        if (std::strcmp(lx_.token, "FULL") != 0) return false;
        item_->code = 76;
        return true;
    }
    // A variable's value is not known here: only a named constant serves.
    if (!(v->flags2 & kVar2NamedConstant)) return false;
    add_operand(v);
    item_->flags |= kOclItemVariableOperand;
    return true;
}

// Optionally "(" integer ")" within [low, high] (high 0: no bound).
bool OclLine::count_form(int low, int high) {
    if (lx_.op != opc::kLeftParen) return true;
    lx_.next_token();
    if (integer_literal(lx_.token_class)) {
        std::int64_t v = 0;
        if (lx_.token_class != tok::kInteger || !literal_value(lx_, &v) || v < low || (high && v > high)) return false;
        add_operand(integer_constant(v));
    } else if (!integer_operand(false)) {
        return false;
    }
    item_->flags &= static_cast<std::uint8_t>(~kOclItemVariableOperand);
    return lx_.op == opc::kRightParen && after_list();
}

// REPEAT: three operands, missing ones the constant 0.
bool OclLine::repeat_list() {
    if (lx_.op == opc::kLeftParen) {
        for (;;) {
            lx_.next_token();
            if (item_->operand_count == 3 || !integer_operand(false)) return false;
            if (lx_.op == opc::kRightParen) break;
            if (lx_.op != opc::kComma) return false;
        }
        if (!after_list()) return false;
    }
    while (item_->operand_count < 3) add_operand(integer_constant(0));
    return true;
}

bool OclLine::unroll_operand() {
    if (lx_.op != opc::kLeftParen) return false;
    lx_.next_token();
    if (!integer_operand(true)) return false;
    return lx_.op == opc::kRightParen && after_list();
}

// "(" BLOCK or CYCLIC ["," integer] ")".
bool OclLine::slice() {
    if (lx_.op != opc::kLeftParen) return false;
    lx_.next_token();
    if (lx_.token_class != tok::kName) return false;
    lx_.fold_token_case();
    if (std::strcmp(lx_.token, "BLOCK") == 0) item_->code = 183;
    else if (std::strcmp(lx_.token, "CYCLIC") == 0) item_->code = 184;
    else return false;
    if (lx_.op == opc::kComma) {
        lx_.next_token();
        std::int64_t v = 0;
        if (lx_.token_class != tok::kInteger || !literal_value(lx_, &v) || v > INT32_MAX) return false;
        add_operand(integer_constant(v));
    }
    return lx_.op == opc::kRightParen && after_list();
}

bool OclLine::character_operand() {
    if (lx_.op != opc::kLeftParen) return false;
    lx_.next_token();
    if (lx_.token_class != tok::kCharacter || lx_.op != opc::kRightParen) return false;
    const std::string t = lx_.literal_text();
    std::string value(4, '\0');
    const auto n = static_cast<std::uint32_t>(t.size());
    std::memcpy(value.data(), &n, 4);
    value += t;
    add_operand(front::make_constant(front::kCharacter, 0, value.data()));
    return after_list();
}

// Without "(": code 128. With it each sub-word is an item of its own.
bool OclLine::dopt_list() {
    if (lx_.op != opc::kLeftParen) return true;
    for (;;) {
        lx_.next_token();
        if (lx_.token_class != tok::kName) return false;
        lx_.fold_token_case();
        const SubWord* w = nullptr;
        for (const SubWord& s : kDoptWords)
            if (std::strcmp(lx_.token, s.text) == 0) w = &s;
        if (!w) return false;
        item_->code = w->code;
        if (w->count && lx_.op == opc::kLeftParen) {
            lx_.next_token();
            if (!integer_operand(false) || lx_.op != opc::kRightParen) return false;
            lx_.next_token();
            if (lx_.token_class != tok::kNone) return false;
        }
        if (lx_.op == opc::kRightParen) break;
        if (lx_.op != opc::kComma) return false;
        store(item_);
        item_ = new_item();
    }
    return after_list();
}

// variable relational-operator (variable, named constant or integer).
bool OclLine::relation_form() {
    if (lx_.token_class != tok::kName || !relational(lx_.op)) return false;
    il::Var* first = nullptr;
    if (!variable_operand(&first, true)) return false;
    add_operand(first);
    item_->relation = relation_of(lx_.op);
    lx_.next_token();
    if (integer_literal(lx_.token_class)) {
        std::int64_t v = 0;
        if (!literal_value(lx_, &v)) return false;
        const bool wide = fe1_.options().default_integer_mapping != 0;
        if (!wide && (v < INT32_MIN || v > INT32_MAX)) return false;
        add_operand(integer_constant(v, wide));
        item_->code = 12;
    } else if (lx_.token_class == tok::kName) {
        il::Var* second = nullptr;
        if (!variable_operand(&second, true)) return false;
        add_operand(second);
        item_->code = (second->flags2 & kVar2NamedConstant) ? 12 : 11;
    } else {
        return false;
    }
    return lx_.op == opc::kComma || lx_.op == opc::kEnd;
}

bool OclLine::fusion(bool start) {
    if (scope_ == kOclScopeTotal || fe1_.unit_state == kInInterfaceBlock || !container_) return false;
    if (start) {
        if (fe1_.open_fusion) return false;
        container_->flags |= kContainerFusionStarts;
        container_->line = &line_;
        container_->file = file_;
        fe1_.open_fusion = container_;
        return true;
    }
    if (!fe1_.open_fusion) return false;
    if (fe1_.open_fusion == container_) container_->flags &= static_cast<std::uint8_t>(~kContainerFusionStarts);
    else container_->flags |= kContainerFusionEnds;
    fe1_.open_fusion = nullptr;
    return true;
}

bool OclLine::form(Form f) {
    switch (f) {
        case Form::kNone: return true;
        case Form::kNameList: return name_list(true, true);
        case Form::kVariableList: return lx_.op == opc::kLeftParen && name_list(false, true);
        case Form::kIndependentList: return name_list(true, false);
        case Form::kOneOperand:
            if (lx_.op != opc::kLeftParen) return false;
            lx_.next_token();
            if (!integer_operand(false)) return false;
            item_->flags &= static_cast<std::uint8_t>(~kOclItemVariableOperand);
            return lx_.op == opc::kRightParen && after_list();
        case Form::kOneVariable: {
            if (lx_.op != opc::kLeftParen) return false;
            lx_.next_token();
            il::Var* v = nullptr;
            if (lx_.token_class != tok::kName || !variable_operand(&v, true)) return false;
            add_operand(v);
            return lx_.op == opc::kRightParen && after_list();
        }
        case Form::kCount: return count_form(1, item_->code == 191 ? 255 : 0);
        case Form::kRepeatList: return repeat_list();
        case Form::kUnroll: return unroll_operand();
        case Form::kSlice: return slice();
        case Form::kCharacter:
            if (scope_ != kOclScopeTotal) item_->code = 241;
            return character_operand();
        case Form::kDoptList: return dopt_list();
        case Form::kFusionStart: return fusion(true);
        case Form::kFusionEnd: return fusion(false);
        case Form::kSafe: return scope_ != kOclScopeTotal && name_list(true, true);
    }
    return false;
}

int OclLine::parse() {
    lx_.suppress = true;
    if (fe1_.unit_entry_kind() == 2 || (unit() && unit()->unit_kind == 2)) return kBlockData;
    const std::string& text = fe1_.current()->text;
    const int length = static_cast<int>(text.size());
    if (!text.empty() && text[0] == '*') {
        lx_.set_position(length < 6 ? length : 6);
        lx_.next_token();
        if (lx_.token_class != tok::kName) return kScopeWord;
        lx_.fold_token_case();
        if (std::strcmp(lx_.token, "LOOP") == 0) scope_ = kOclScopeLoop;
        else if (std::strcmp(lx_.token, "STMT") == 0) scope_ = kOclScopeStatement;
        else if (std::strcmp(lx_.token, "TOTAL") == 0) scope_ = kOclScopeTotal;
        else return kScopeWord;
        if (scope_ == kOclScopeTotal && in_body(fe1_.unit_state)) return kTotalInBody;
        if (lx_.op != opc::kComma) return kSyntax;
    } else {
        lx_.set_position(length < 5 ? length : 5);
        scope_ = in_body(fe1_.unit_state) ? kOclScopeLoop : kOclScopeTotal;
        flags_ = kOclItemOwnScope;
    }
    if (scope_ != kOclScopeTotal) take_container();
    for (;;) {
        item_ = new_item();
        lx_.next_token();
        const Word* word = nullptr;
        if (lx_.token_class == tok::kName && !relational(lx_.op)) {
            if (fe1_.options().a_U == 1) lx_.fold_token_case();
            for (const Word& w : kWords)
                if (std::strcmp(lx_.token, w.text) == 0) word = &w;
        }
        if (word) {
            item_->code = word->code;
            if (word->form == Form::kSafe && fe1_.unit_entry_kind() == 7) return kSafeInModule;
            if (!form(word->form)) return kSyntax;
            if (word->form != Form::kFusionStart && word->form != Form::kFusionEnd) store(item_);
        } else {
            if (!relation_form()) return kSyntax;
            store(item_);
        }
        if (lx_.op == opc::kEnd) return 0;
        if (lx_.op != opc::kComma) return kSyntax;
    }
}

void print_operand(const OclOperandNode* n, std::FILE* f) {
    const void* v = n->value;
    const std::uint8_t kind = record_kind(v);
    if (kind == il::kind::kCnt) {
        const auto* c = static_cast<const il::Cnt*>(v);
        if (c->type == front::kCharacter)
            std::fprintf(f, " '%.*s'", static_cast<int>(c->char_length()), c->char_text());
        else
            std::fprintf(f, " %" PRId64, front::integer_value(c));
    } else if (kind == il::kind::kVar) {
        const il::Spl* s = static_cast<const il::Var*>(v)->name.spelling;
        std::fprintf(f, " %.*s", s ? s->length : 0, s ? s->text() : "");
    } else if (const auto* s = static_cast<const il::Spl*>(v)) {
        const char wildcard = n->pattern == kOclPatternStar ? '*' : '?';
        if (n->pattern == kOclNoPattern) std::fprintf(f, " %.*s", s->length, s->text());
        else std::fprintf(f, " %.*s%c%.*s", n->before, s->text(), wildcard, n->after, s->text() + n->before);
    }
}

void print_item(const OclItem* i, std::FILE* f) {
    std::fprintf(f, "pud-ocl:DCL(%.8x) code=%d scope=%d flags=0x%02x", static_cast<unsigned>(
                     reinterpret_cast<std::uintptr_t>(i)), i->code, i->scope, i->flags);
    if (i->relation) std::fprintf(f, " relation=%d", i->relation);
    std::fprintf(f, " operands=%d", i->operand_count);
    for (const OclOperandNode* n = i->operands; n; n = n->next) print_operand(n, f);
    std::fputc('\n', f);
}

}  // namespace

int fe1_ocl_line(Fe1Unit& fe1, const LinePiece& first, const LineRecord& line, const front::FileNameRecord* file,
                 const StatementNode* statement) {
    (void)first;
    const bool quiet = fe1.lexer.suppress;
    const int number = OclLine(fe1, line, file, statement).parse();
    fe1.lexer.suppress = quiet;
    return number;
}

void dump_ocl_records(const il::Pud* unit, std::FILE* f) {
    for (auto* i = static_cast<const OclItem*>(unit->ocl_items); i; i = i->next) print_item(i, f);
    for (auto* c = static_cast<const OclContainer*>(unit->ocl_containers); c; c = c->next) {
        std::fprintf(f, "pud-ocl:DOC(%.8x) flags=0x%02x taken=%d\n",
                     static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(c)), c->flags, c->statement_item ? 1 : 0);
        for (const OclItem* i = c->first; i; i = i->next) print_item(i, f);
    }
}

}  // namespace rzq::scan
