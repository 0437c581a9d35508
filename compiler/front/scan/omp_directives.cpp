// OpenMP directive lines: the directive word, its clauses, the construct
// records (one statement item each) and their nesting.
#include <cstring>
#include <string>
#include <vector>

#include "driver/base/context.h"
#include "front/const/declaration_records.h"
#include "front/const/literals.h"
#include "front/const/services.h"
#include "front/scan/fe1.h"
#include "front/scan/names.h"
#include "front/scan/specification_items.h"
#include "front/scan/statement_items.h"

namespace rzq::scan {

namespace k = omp_kind;

namespace {

constexpr int kCriticalInSameName = 2824;
constexpr int kDoVariableInClause = 2827;
constexpr int kDirectiveInWhere = 2828;

enum Word : std::uint8_t {
    kWAtomic, kWBarrier, kWCritical, kWDo, kWEndParallelWorkshare, kWEndParallelSections, kWEndParallelDo,
    kWEndWorkshare, kWEndParallel, kWEndSections, kWEndCritical, kWEndOrdered, kWEndSingle, kWEndMaster, kWEndDo,
    kWFlush, kWMaster, kWOrdered, kWParallelWorkshare, kWParallelSections, kWParallelDo, kWParallel, kWSections,
    kWSection, kWSingle, kWThreadprivate, kWWorkshare, kWNone,
};

struct WordEntry {
    const char* text;
    Word word;
};
// In test order: a longer word before the word it begins with.
constexpr WordEntry kWords[] = {
    {"ATOMIC", kWAtomic},
    {"BARRIER", kWBarrier},
    {"CRITICAL", kWCritical},
    {"DO", kWDo},
    {"ENDPARALLELWORKSHARE", kWEndParallelWorkshare},
    {"ENDPARALLELSECTIONS", kWEndParallelSections},
    {"ENDPARALLELDO", kWEndParallelDo},
    {"ENDWORKSHARE", kWEndWorkshare},
    {"ENDPARALLEL", kWEndParallel},
    {"ENDSECTIONS", kWEndSections},
    {"ENDCRITICAL", kWEndCritical},
    {"ENDORDERED", kWEndOrdered},
    {"ENDSINGLE", kWEndSingle},
    {"ENDMASTER", kWEndMaster},
    {"ENDDO", kWEndDo},
    {"FLUSH", kWFlush},
    {"MASTER", kWMaster},
    {"ORDERED", kWOrdered},
    {"PARALLELWORKSHARE", kWParallelWorkshare},
    {"PARALLELSECTIONS", kWParallelSections},
    {"PARALLELDO", kWParallelDo},
    {"PARALLEL", kWParallel},
    {"SECTIONS", kWSections},
    {"SECTION", kWSection},
    {"SINGLE", kWSingle},
    {"THREADPRIVATE", kWThreadprivate},
    {"WORKSHARE", kWWorkshare},
};

// Clause codes and the clauses each directive permits.
enum Clause : std::uint8_t {
    kCIf = 1, kCCopyin, kCShared, kCDefault, kCOrdered, kCPrivate, kCSchedule, kCReduction, kCLastprivate,
    kCFirstprivate, kCNumThreads,
};
struct ClauseWord {
    const char* text;
    Clause clause;
};
constexpr ClauseWord kClauseWords[] = {
    {"IF", kCIf},           {"COPYIN", kCCopyin},       {"SHARED", kCShared},
    {"DEFAULT", kCDefault}, {"ORDERED", kCOrdered},     {"PRIVATE", kCPrivate},
    {"SCHEDULE", kCSchedule}, {"REDUCTION", kCReduction}, {"LASTPRIVATE", kCLastprivate},
    {"FIRSTPRIVATE", kCFirstprivate}, {"NUM_THREADS", kCNumThreads},
};
constexpr std::uint32_t bit(Clause c) { return 1u << c; }
// A clause of an opening directive, or one an END directive takes.
bool is_clause_word(const char* text) {
    for (const ClauseWord& w : kClauseWords)
        if (std::strcmp(text, w.text) == 0) return true;
    return std::strcmp(text, "NOWAIT") == 0 || std::strcmp(text, "COPYPRIVATE") == 0;
}
// The clause word of a list (14 the THREADPRIVATE directive, 15 FLUSH).
std::string clause_text(int kind) {
    if (kind == 14) return "THREADPRIVATE";
    if (kind == 15) return "FLUSH";
    if (kind == 16) return "COPYPRIVATE";
    for (const ClauseWord& w : kClauseWords)
        if (w.clause == kind) return w.text;
    return "";
}
constexpr std::uint32_t kParallelClauses = bit(kCIf) | bit(kCCopyin) | bit(kCShared) | bit(kCDefault) |
                                           bit(kCPrivate) | bit(kCReduction) | bit(kCFirstprivate) |
                                           bit(kCNumThreads);
std::uint32_t permitted(int directive) {
    switch (directive) {
    case k::kParallel: case k::kParallelWorkshare: return kParallelClauses;
    case k::kParallelDo: return 0xffeu;
    case k::kDo:
        return bit(kCOrdered) | bit(kCPrivate) | bit(kCSchedule) | bit(kCReduction) | bit(kCLastprivate) |
               bit(kCFirstprivate);
    case k::kParallelSections: return kParallelClauses | bit(kCLastprivate);
    case k::kSections: return bit(kCPrivate) | bit(kCReduction) | bit(kCLastprivate) | bit(kCFirstprivate);
    case k::kSingle: return bit(kCPrivate) | bit(kCFirstprivate);
    default: return 0;
    }
}

// REDUCTION operators: + - * .OR. .AND. .EQV. .NEQV. .XOR. .EOR.
bool reduction_operator(std::uint8_t op) {
    return op == opc::kPlus || op == opc::kMinus || op == opc::kStar || (op >= opc::kOr && op <= opc::kXor) ||
           op == opc::kEor;
}

// The END form an open construct misses, and its code.
const char* missing_end(int open) {
    switch (open) {
    case k::kParallel: return "END PARALLEL";
    case k::kDo: return "END DO";
    case k::kSections: return "END SECTIONS";
    case k::kSection: return "END SECTIONS";
    case k::kSingle: return "END SINGLE";
    case k::kMaster: return "END MASTER";
    case k::kCritical: return "END CRITICAL";
    case k::kOrdered: return "END ORDERED";
    default: return "END WORKSHARE";
    }
}
// The END directive a construct left open lacks: its combined form for the
// construct of a PARALLEL DO, SECTIONS or WORKSHARE; none for a SECTION.
const char* missing_end(const OmpStackEntry& e) {
    const int open = e.construct->directive;
    if (open == k::kSection) return nullptr;
    if (e.context & kOmpContextCombined) {
        if (open == k::kDo) return "END PARALLEL DO";
        if (open == k::kSections) return "END PARALLEL SECTIONS";
        if (open == k::kWorkshare) return "END PARALLEL WORKSHARE";
    }
    return missing_end(open);
}
int end_code(int open) {
    return open == k::kSections ? k::kEndSections : open == k::kSection ? k::kEndSectionBlock : open + 1;
}

bool is_end_token(const Lexer& l) { return l.token_class == tok::kNone && l.op == opc::kEnd; }

front::Der** list_tail(front::Der** list) {
    while (*list) list = &(*list)->next;
    return list;
}

}  // namespace

OmpConstruct* Fe1Unit::omp_make(int code) {
    auto* c = permanent_.make<OmpConstruct>(kOmpConstructKind);
    c->directive = static_cast<std::uint8_t>(code);
    if (omp_current_ && omp_current_->construct) c->default_kind = omp_current_->construct->default_kind;
    return c;
}

void Fe1Unit::omp_item(OmpConstruct* c) {
    auto* item = static_cast<OmpDirectiveItem*>(
        append_statement_item(nullptr, code::kOpenMp, sizeof(OmpDirectiveItem)));
    item->construct = c;
}

// An opener: its item, its stack entry (enclosed by the current one) and the
// node that names it in the enclosing construct.
void Fe1Unit::omp_open(OmpConstruct* c, std::uint8_t entry_code) {
    omp_item(c);
    auto* e = static_cast<OmpStackEntry*>(permanent_.raw(sizeof(OmpStackEntry)));
    e->directive = entry_code;
    e->construct = c;
    e->position = current_->node;
    e->enclosing = omp_current_;
    e->region_mark = omp_current_ ? 1 : 0;
    e->block_depth = block_depth;
    front::Der** tail = &e->enclosing_constructs;
    for (OmpStackEntry* x = omp_current_; x; x = x->enclosing) {
        auto* d = permanent_.make<front::Der>(kOmpItemKind);
        d->object = x->construct;
        *tail = d;
        tail = &d->next;
    }
    if (omp_current_) {
        e->context = omp_current_->context & kOmpContextInherited;
        auto* n = static_cast<OmpNestedNode*>(permanent_.raw(sizeof(OmpNestedNode)));
        n->directive = c->directive;
        n->construct = c;
        n->position = current_->node;
        OmpNestedNode** t = &omp_current_->nested;
        while (*t) t = &(*t)->next;
        *t = n;
    }
    c->entry = e;
    omp_current_ = e;
    ++omp_depth_;
}

// A closer of the current construct: its item, partners and an entry that
// names its opener's.
void Fe1Unit::omp_close(OmpConstruct* end) {
    OmpStackEntry* b = omp_current_;
    omp_item(end);
    // The variables of a closed construct: a work-sharing construct keeps
    // them on its node in the enclosing one; the others pass them up to the
    // nearest PARALLEL, DO, SECTIONS or SINGLE.
    const int code = b->construct->directive;
    if (b->referenced && b->enclosing) {
        if (code == k::kDo || code == k::kSections || code == k::kSingle) {
            for (OmpNestedNode* n = b->enclosing->nested; n; n = n->next)
                if (n->construct == b->construct) n->referenced = b->referenced;
        } else if (code != k::kParallel) {
            OmpStackEntry* up = b->enclosing;
            while (up && up->construct->directive != k::kParallel && up->construct->directive != k::kDo &&
                   up->construct->directive != k::kSections && up->construct->directive != k::kSingle)
                up = up->enclosing;
            if (up) {
                for (OmpVariableNode* n = b->referenced; n;) {
                    OmpVariableNode* next = n->next;
                    bool known = false;
                    for (const OmpVariableNode* m = up->referenced; m && !known; m = m->next) known = m->variable == n->variable;
                    if (!known) {
                        n->next = up->referenced;
                        up->referenced = n;
                    }
                    n = next;
                }
                b->referenced = nullptr;
            }
        }
    }
    end->matching = b->construct;
    b->construct->matching = end;
    auto* e = static_cast<OmpStackEntry*>(permanent_.raw(sizeof(OmpStackEntry)));
    e->begin = b;
    e->directive = end->directive;
    e->construct = end;
    e->position = current_->node;
    e->enclosing = b->enclosing;
    e->region_mark = b->region_mark;
    e->block_depth = b->block_depth;
    end->entry = e;
    omp_current_ = b->enclosing;
    --omp_depth_;
}

// The DO variable of a loop read while a construct is open: the loop index
// of the innermost construct and of its node in the enclosing one.
void Fe1Unit::omp_loop_index(il::Var* v) {
    if (!omp_current_ || !v) return;
    auto add = [&](front::Der** list) {
        for (front::Der* d = *list; d; d = d->next)
            if (d->object == v) return;
        auto* d = permanent_.make<front::Der>(front::kDerKind);
        d->object = v;
        *list_tail(list) = d;
    };
    add(&omp_current_->indices);
    if (OmpStackEntry* outer = omp_current_->enclosing)
        for (OmpNestedNode* n = outer->nested; n; n = n->next)
            if (n->construct == omp_current_->construct) add(&n->indices);
}

// A THREADPRIVATE variable joins the unit's THREADPRIVATE COMMON block,
// "_OMP_TP_" and the unit's name (its hosts' names before it), whose
// instances each thread keeps; a module's variable is marked alone. Only a
// variable of the unit's own static storage of a size known here can:
// false for any other.
bool Fe1Unit::omp_threadprivate_variable(il::Var* v) {
    il::Pud* unit = scopes.scope;
    Attributes* d = attributes_of(v);
    if (!unit || !unit->name || !d || v->nesting_level != unit->nesting_level || is_dummy(v) ||
        v->storage_class == kStorageAuto)
        return false;
    constexpr std::uint32_t kNotStatic = kVar2CommonMember | kVar2Pointer | kVar2Allocatable | kVar2FunctionResult |
                                         kVar2NamedConstant | kVar2DummyProcedure | kVar2LengthNotConstant |
                                         kVar2Equivalenced;
    constexpr std::uint32_t kSizeNotKnown = kSizeBoundsPending | kSizeLengthFromImplicit | kSizeBoundsNotConstant |
                                            kSizeLengthNotConstant | kSizeAutomatic;
    if ((v->flags2 & kNotStatic) || (v->flags3 & kVar3EntryResult) || (d->size_flags & kSizeNotKnown) ||
        (d->attributes & kAttrThreadprivate))
        return false;
    // Each thread's copy would share the ALLOCATABLE components' storage.
    const void* type = d->derived_type;
    if (record_kind(type) == kTypeNameBindingKind) type = static_cast<const TypeNameBinding*>(type)->definition;
    if (record_kind(type) == kDerivedTypeKind &&
        (static_cast<const DerivedTypeDef*>(type)->type_flags & kTypeFlagAllocatableComponent))
        return false;
    // A module's variable stays in the module's storage, which its users
    // share: each thread keeps its own instance of that storage.
    if (unit->unit_kind == 7) {
        d->attributes |= kAttrThreadprivate;
        return true;
    }
    std::string folded = "_OMP_TP_", written = folded;
    std::vector<const il::Pud*> chain;
    for (const il::Pud* p = unit; p && p->name; p = p->parent) chain.insert(chain.begin(), p);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const il::Spl* name = chain[i]->name;
        folded += std::string(i ? "_" : "") + name->text();
        written += std::string(i ? "_" : "") + (name->twin() ? name->twin() : name)->text();
    }
    CommonBlock* block = nullptr;
    for (CommonBlock* b = unit->common_blocks; b && !block; b = b->next)
        if (b->name && b->name->length == folded.size() && std::memcmp(b->name->text(), folded.data(), folded.size()) == 0)
            block = b;
    if (!block) {
        block = permanent_.make<CommonBlock>(il::kind::kCom);
        block->name = make_name(permanent_, folded.c_str(), written.c_str(), static_cast<std::uint32_t>(folded.size()),
                                false);
        block->statement = current_ ? current_->node : nullptr;
        // Held here alone: its initial values are this unit's to give.
        block->flags |= il::kCommonExternal;
        block->marks |= kCommonOmpThreadprivate;
        block->next = unit->common_blocks;
        unit->common_blocks = block;
    }
    // A local that is not static yet must be saved later in the unit (a main
    // program's locals are saved).
    const bool saved = (v->flags3 & kVar3Saved) || (v->flags1 & kVar1Initialised) ||
                       v->storage_class == kStorageStatic || (d->size_flags & (kSizeStatic | kSizeDeclaredStatic)) ||
                       (unit->flags & (kUnitAllSaved | kUnitAllStatic)) || unit->unit_kind == 1 || options_.save;
    if (!saved) omp_unsaved_threadprivate_.push_back({v, unit, current_ ? current_->node : nullptr});
    auto* member = permanent_.make<CommonMember>(kCommonMemberKind);
    member->symbol = v;
    CommonMember** tail = &block->members;
    while (*tail) tail = &(*tail)->next;
    *tail = member;
    v->flags3 &= ~kVar3Saved;   // the block's storage is static
    d->size_flags &= ~(kSizeStatic | kSizeDeclaredStatic);
    d->attributes |= kAttrThreadprivate;
    v->storage_class = kStorageCommon;
    v->flags2 |= kVar2CommonMember;
    v->common_block = block;
    return true;
}

bool Fe1Unit::omp_threadprivate_saved(il::Var* v) {
    const Attributes* d = attributes_of(v);
    if (!d || !(d->attributes & kAttrThreadprivate) || !(v->flags2 & kVar2CommonMember)) return false;
    std::erase_if(omp_unsaved_threadprivate_, [v](const UnsavedThreadprivate& t) { return t.variable == v; });
    return true;
}

void Fe1Unit::omp_check_unsaved_threadprivate() {
    const il::Pud* unit = scopes.scope;
    std::erase_if(omp_unsaved_threadprivate_, [&](const UnsavedThreadprivate& t) {
        if (t.unit != unit) return false;
        const il::Var* v = t.variable;
        if (!(v->flags1 & kVar1Initialised) && !(unit->flags & (kUnitAllSaved | kUnitAllStatic)) && t.directive)
            sink_.fe1_message({1838, t.directive, t.directive->position.file, t.directive->position.head.line, 0,
                               written_name(v->name.spelling)});
        return true;
    });
}

// A variable an executable statement names inside an open construct (not
// on a directive line): a referenced variable of the innermost construct.
void Fe1Unit::omp_note_reference(const ScopeEntry* e) {
    if (!omp_current_ || !e || !e->object || record_kind(e->object) != il::kind::kVar) return;
    omp_note_variable(static_cast<il::Var*>(e->object));
}

// The objects of a namelist group an I/O statement names inside an open
// construct: each one referenced there.
void Fe1Unit::omp_note_namelist(const NamelistGroup* g) {
    if (!omp_current_) return;
    for (const NamelistMember* m = g->members; m; m = m->next)
        if (m->item && m->item->entity) omp_note_variable(m->item->entity);
}

void Fe1Unit::omp_note_variable(il::Var* v) {
    if (current_ && current_->node && current_->node->code == code::kOpenMp) return;
    if (const Attributes* d = attributes_of(v); d && (d->size_flags & kSizeForallIndex)) return;
    for (const OmpVariableNode* n = omp_current_->referenced; n; n = n->next)
        if (n->variable == v) return;
    auto* n = static_cast<OmpVariableNode*>(permanent_.raw(sizeof(OmpVariableNode)));
    n->variable = v;
    n->next = omp_current_->referenced;
    omp_current_->referenced = n;
}

const OmpVariableNode* Fe1Unit::omp_references_mark() const {
    return omp_current_ ? omp_current_->referenced : nullptr;
}

void Fe1Unit::omp_forget_reference(const il::Var* v, const OmpVariableNode* mark) {
    if (!omp_current_) return;
    for (OmpVariableNode** p = &omp_current_->referenced; *p && *p != mark; p = &(*p)->next)
        if ((*p)->variable == v) {
            *p = (*p)->next;
            return;
        }
}

bool Fe1Unit::omp_statement_ends() {
    lexer.next_token();
    if (is_end_token(lexer)) return true;
    omp_extra_text();
    return false;
}

// Text after a directive that takes no more: a clause word of another
// directive is a clause not allowed on this one.
void Fe1Unit::omp_extra_text() {
    if (lexer.token_class == tok::kName) {
        if (options_.a_U == 1) lexer.fold_token_case();
        if (is_clause_word(lexer.token)) {
            expression_message(1824, lexer.token_start, std::string(lexer.token).c_str());
            return;
        }
    }
    report_at_statement(1121);
}

// An expression clause after its name: "(" expression ")"; null after a
// message (the clause's own when there is no expression).
const void* Fe1Unit::omp_clause_expression(int message) {
    if (lexer.op != opc::kLeftParen) {
        report_at_statement(1117);
        return nullptr;
    }
    lexer.sw.no_array_brackets = false;
    Dex* e = parse_expression(nullptr);
    lexer.sw.no_array_brackets = true;
    if (!e) {
        if (!expression_failed_) report_at_statement(message);
        return nullptr;
    }
    if (lexer.op != opc::kRightParen) {
        report_at_statement(1118);
        return nullptr;
    }
    return e;
}

// A parenthesised list of variables and "/block/" names, appended to the
// list; "(" is current. 0 at its ")", 1 after a message.
int Fe1Unit::omp_clause_list(front::Der** list, int kind) {
    if (lexer.op != opc::kLeftParen) {
        report_at_statement(1117);
        return 1;
    }
    front::Der** tail = list_tail(list);
    for (;;) {
        lexer.next_token();
        void* object = nullptr;
        if (lexer.token_class == tok::kName) {
            ScopeEntry* e = nullptr;
            if (lookup_symbol(scopes, &e, kLookupHostReference, scopes.scope, 0, 0, {}, kLookupNormal).status != 0 ||
                !e)
                return 1;
            make_variable_of(*e);
            if (!e->object || record_kind(e->object) != il::kind::kVar) {
                report_at_statement(1110);
                return 1;
            }
            object = e->object;
        } else if (lexer.token_class == tok::kNone && lexer.op == opc::kSlash && (kind == kCReduction || kind == 15)) {
            report_at_statement(kind == kCReduction ? 1835 : 1836);
            return 1;
        } else if (lexer.token_class == tok::kNone && lexer.op == opc::kSlash) {
            lexer.next_token();
            if (lexer.token_class != tok::kName) {
                report_at_statement(1110);
                return 1;
            }
            ScopeEntry* e = nullptr;
            if (lookup_symbol(scopes, &e, kLookupLocal, scopes.scope, symclass::kCommonBlock, 0, {}, kLookupNormal)
                        .status != 0 ||
                !e)
                return 1;
            // The COMMON statement keeps its blocks on the unit's list.
            auto* block = static_cast<CommonBlock*>(e->object);
            if (!block || record_kind(block) != il::kind::kCom) block = nullptr;
            for (CommonBlock* b = scopes.scope ? scopes.scope->common_blocks : nullptr; b && !block; b = b->next)
                if (b->name == e->name && !(b->flags & 0x10)) block = b;
            // THREADPRIVATE's is 1838, at the directive.
            if (!block && current_ && current_->node && kind == 14) {
                report_at_statement(1838, e->name);
            } else if (!block && current_ && current_->node) {
                const StatementNode* n = current_->node;
                const TokenPlace at = token_position(*current_, lexer.token_start);
                sink_.fe1_message({1837, n, n->position.file, at.line ? at.line->line : n->position.head.line,
                                   at.column, clause_text(kind), written_name(e->name)});
            }
            if (!block) return 1;
            if (lexer.op != opc::kSlash) {
                report_at_statement(1162);
                return 1;
            }
            object = block;
        } else {
            report_at_statement(1110);
            return 1;
        }
        auto* d = permanent_.make<front::Der>(kOmpItemKind);
        d->object = object;
        *tail = d;
        tail = &d->next;
        // After a block's closing "/" the next token is the delimiter.
        if (record_kind(object) == il::kind::kCom) {
            lexer.next_token();
            if (lexer.token_class != tok::kNone) {
                report_at_statement(1116);
                return 1;
            }
        }
        if (lexer.op == opc::kRightParen) return 0;
        if (lexer.op == opc::kComma) continue;
        report_at_statement(lexer.op == opc::kEnd ? 1118 : 1116);
        return 1;
    }
}

// A variable named twice in the data-sharing clauses of one directive
// (FIRSTPRIVATE with LASTPRIVATE excepted): the message of the clause it
// was met in first. The items are in the order of the source, each with the
// message of its clause.
void Fe1Unit::omp_report_repeated_items(const std::vector<std::pair<const front::Der*, int>>& met) {
    const StatementNode* n = current_ ? current_->node : nullptr;
    auto pair_allowed = [](int a, int b) { return (a == 1810 && b == 1811) || (a == 1811 && b == 1810); };
    for (std::size_t j = 0; j < met.size(); ++j) {
        const front::Der* d = met[j].first;
        if (record_kind(d->object) != il::kind::kVar) continue;
        int message = 0;
        for (std::size_t i = 0; i < j && !message; ++i)
            if (met[i].first->object == d->object && !pair_allowed(met[i].second, met[j].second))
                message = met[i].second;
        if (message && n)
            sink_.fe1_message({message, n, n->position.file, n->position.head.line, 0,
                               written_name(static_cast<const il::Var*>(d->object)->name.spelling)});
    }
}

// The DO variable of the loop of a DO directive is private to it: only its
// PRIVATE and LASTPRIVATE clauses (and no clause of a combined PARALLEL's
// other) may name it.
void Fe1Unit::omp_check_do_variable(const il::Var* v) {
    const OmpStackEntry* e = omp_current_;
    if (!v || !e || e->construct->directive != k::kDo) return;
    auto names = [v](const front::Der* list) {
        for (const front::Der* d = list; d; d = d->next)
            if (d->object == v) return true;
        return false;
    };
    auto named = [&](const OmpConstruct& c) {
        if (names(c.shared) || names(c.firstprivate) || names(c.copyin)) return true;
        for (const OmpReduction* r = c.reductions; r; r = r->next)
            if (names(r->items)) return true;
        return false;
    };
    const bool combined = (e->context & kOmpContextCombined) && e->enclosing;
    const StatementNode* n = current_ ? current_->node : nullptr;
    if (n && (named(*e->construct) || (combined && named(*e->enclosing->construct))))
        sink_.fe1_message({kDoVariableInClause, n, n->position.file, n->position.head.line, 0,
                           written_name(v->name.spelling)});
}

// The clauses after the directive words; false after a message.
bool Fe1Unit::omp_clauses(OmpConstruct& c, int directive) {
    lexer.next_token();
    if (is_end_token(lexer)) return true;
    bool seen_if = false, seen_threads = false, seen_default = false;
    // The data-sharing items in the order met, each with its clause's message for a repeat.
    std::vector<std::pair<const front::Der*, int>> met;
    auto listed = [&](front::Der** list, int kind, int message) {
        front::Der** from = list_tail(list);
        const int failed = omp_clause_list(list, kind);
        for (const front::Der* d = *from; d; d = d->next) met.emplace_back(d, message);
        return failed;
    };
    for (;;) {
        if (lexer.token_class != tok::kName) {
            report_at_statement(1817);
            return false;
        }
        if (options_.a_U == 1) lexer.fold_token_case();
        const int name_at = lexer.token_start;
        Clause clause = static_cast<Clause>(0);
        for (const ClauseWord& w : kClauseWords)
            if (std::strcmp(lexer.token, w.text) == 0) clause = w.clause;
        bool split_ordered = false;
        if (!clause && lexer.length > 7 && std::strncmp(lexer.token, "ORDERED", 7) == 0) {
            clause = kCOrdered;
            split_ordered = true;
        }
        if (!clause) {
            if (is_clause_word(lexer.token)) expression_message(1824, name_at, std::string(lexer.token).c_str());
            else report_at_statement(1817);
            return false;
        }
        if (!(permitted(directive) & bit(clause))) {
            expression_message(1824, name_at, std::string(lexer.token).c_str());
            return false;
        }
        bool parenthesised = true;
        int failed = 0;
        switch (clause) {
        case kCIf:
        case kCNumThreads: {
            bool& seen = clause == kCIf ? seen_if : seen_threads;
            if (seen) report_at_statement(1825);
            seen = true;
            const void* e = omp_clause_expression(2801);
            if (!e) return false;
            (clause == kCIf ? c.if_expression : c.num_threads) = e;
            break;
        }
        case kCDefault: {
            if (seen_default) report_at_statement(1826);
            seen_default = true;
            if (lexer.op != opc::kLeftParen) {
                report_at_statement(1117);
                return false;
            }
            lexer.next_token();
            if (options_.a_U == 1) lexer.fold_token_case();
            if (lexer.token_class == tok::kName && !std::strcmp(lexer.token, "PRIVATE")) c.default_kind = kOmpDefaultPrivate;
            else if (lexer.token_class == tok::kName && !std::strcmp(lexer.token, "SHARED")) c.default_kind = kOmpDefaultShared;
            else if (lexer.token_class == tok::kName && !std::strcmp(lexer.token, "NONE")) c.default_kind = kOmpDefaultNone;
            else {
                report_at_statement(1827);
                return false;
            }
            if (lexer.op != opc::kRightParen) {
                report_at_statement(1118);
                return false;
            }
            break;
        }
        case kCOrdered:
            if (c.flags & kOmpOrderedClause) report_at_statement(1828);
            c.flags |= kOmpOrderedClause;
            parenthesised = false;
            if (split_ordered) {
                // ORDERED written against the next clause: its seven letters.
                lexer.set_position(name_at);
                lexer.read_keyword_text(7);
                lexer.next_token();
                continue;
            }
            break;
        case kCSchedule: {
            if (c.schedule) report_at_statement(1829);
            if (lexer.op != opc::kLeftParen) {
                report_at_statement(1117);
                return false;
            }
            lexer.next_token();
            if (options_.a_U == 1) lexer.fold_token_case();
            static const char* const kKinds[] = {"STATIC", "DYNAMIC", "GUIDED", "RUNTIME"};
            std::uint8_t kind = 0;
            for (int i = 0; i < 4; ++i)
                if (lexer.token_class == tok::kName && !std::strcmp(lexer.token, kKinds[i]))
                    kind = static_cast<std::uint8_t>(i + 1);
            if (!kind) {
                report_at_statement(1830);
                return false;
            }
            c.schedule = kind;
            if (lexer.op == opc::kComma) {
                if (kind == kOmpScheduleRuntime) {
                    report_at_statement(1831);
                    return false;
                }
                lexer.sw.no_array_brackets = false;
                Dex* e = parse_expression(nullptr);
                lexer.sw.no_array_brackets = true;
                if (!e) {
                    if (!expression_failed_) report_at_statement(2800);
                    return false;
                }
                c.chunk = e;
            }
            if (lexer.op != opc::kRightParen) {
                report_at_statement(1118);
                return false;
            }
            break;
        }
        case kCPrivate: failed = listed(&c.private_list, clause, 1808); break;
        case kCShared: failed = listed(&c.shared, clause, 1809); break;
        case kCFirstprivate: failed = listed(&c.firstprivate, clause, 1810); break;
        case kCLastprivate: failed = listed(&c.lastprivate, clause, 1811); break;
        case kCCopyin: failed = listed(&c.copyin, clause, 1812); break;
        case kCReduction: {
            if (lexer.op != opc::kLeftParen) {
                report_at_statement(1117);
                return false;
            }
            lexer.next_token();
            OmpReduction* group = nullptr;
            if (lexer.token_class == tok::kNone && reduction_operator(lexer.op)) {
                for (OmpReduction* r = c.reductions; r; r = r->next)
                    if (!(r->flags & kOmpReductionByName) && r->code == lexer.op) group = r;
                if (!group) {
                    group = permanent_.make<OmpReduction>(kOmpReductionKind);
                    group->code = lexer.op;
                    group->flags = 0x1;
                }
                lexer.next_token();
            } else if (lexer.token_class == tok::kName) {
                if (options_.a_U == 1) lexer.fold_token_case();
                group = permanent_.make<OmpReduction>(kOmpReductionKind);
                group->flags = kOmpReductionByName;
                group->procedure = make_name(permanent_, lexer.token, lexer.written, lexer.length, false);
                lexer.token_class = tok::kNone;   // the name's delimiter is the colon
            } else if (lexer.token_class == tok::kNone && lexer.op != opc::kColon) {
                report_at_statement(1832);
                return false;
            } else {
                report_at_statement(1833);
                return false;
            }
            if (lexer.token_class != tok::kNone || lexer.op != opc::kColon) {
                report_at_statement(1159);
                return false;
            }
            lexer.op = opc::kLeftParen;   // the list reader starts after "(" or ":"
            failed = listed(&group->items, clause, 1813);
            bool linked = false;
            for (OmpReduction* r = c.reductions; r; r = r->next) linked |= r == group;
            if (!linked) {
                OmpReduction** t = &c.reductions;
                while (*t) t = &(*t)->next;
                *t = group;
            }
            break;
        }
        }
        if (failed) return false;
        // After the clause: another clause (a comma is optional), or the end.
        if (parenthesised) {
            lexer.next_token();
        } else if (lexer.op == opc::kComma || lexer.op == opc::kEnd) {
            lexer.token_class = tok::kNone;
        } else {
            report_at_statement(1116);
            return false;
        }
        if (lexer.token_class == tok::kName) continue;
        if (lexer.token_class == tok::kNone && lexer.op == opc::kComma) {
            lexer.next_token();
            continue;
        }
        if (is_end_token(lexer)) {
            omp_report_repeated_items(met);
            return true;
        }
        report_at_statement(1116);
        return false;
    }
}

// A pending END DO (the loop's end was followed by a directive line) is made
// before any other directive.
void Fe1Unit::omp_resolve_pending_end_do(int mode) {
    if (omp_pending_end_do_ < 1) return;
    omp_pending_end_do_ -= omp_preclosed_end_do_;
    omp_preclosed_end_do_ = 0;
    if (omp_pending_end_do_ < 0 || omp_pending_end_do_ > 2) driver::report_fatal_error(101, 1992);
    if (omp_pending_end_do_ == 1) make_implicit_end_do(mode);
}

// The END DO (and END PARALLEL of a PARALLEL DO) of a DO construct whose loop
// ended without one; the constructs opened inside it are closed first.
void Fe1Unit::make_implicit_end_do(int) {
    bool after_combined = false;
    while (omp_current_ && omp_current_->construct->directive != k::kDo) omp_close_left_open(1816, after_combined);
    if (!omp_current_) driver::report_fatal_error(101, 1992);
    const bool combined = omp_current_->context & kOmpContextCombined;
    omp_close(omp_make(k::kEndDo));
    if (combined && omp_current_ && omp_current_->construct->directive == k::kParallel)
        omp_close(omp_make(k::kEndParallel));
    if (omp_pending_end_do_ > 0 && omp_pending_end_do_ != omp_preclosed_end_do_) --omp_pending_end_do_;
}

// The SECTION a SECTIONS construct begins with when the source leaves it out.
void Fe1Unit::omp_implicit_section() {
    omp_section_pending_ = false;
    if (!omp_current_ || omp_current_->construct->directive != k::kSections) driver::report_fatal_error(101, 1992);
    OmpConstruct* s = omp_make(k::kSection);
    omp_open(s, k::kSection);
    omp_current_->context |= kOmpContextSections;
}

// An END form: the current construct must be its opener (code), else 1816
// with the form at the word END.
bool Fe1Unit::omp_end(int code, int word, const char* form) {
    OmpStackEntry* e = omp_current_;
    const bool combined = e && (e->context & kOmpContextCombined);
    const bool wants_combined = code == k::kParallelDo || code == k::kParallelSections || code == k::kParallelWorkshare;
    int opener = code == k::kParallelDo ? k::kDo : code == k::kParallelSections ? k::kSections
               : code == k::kParallelWorkshare ? k::kWorkshare : code;
    bool match = e && e->construct->directive == opener;
    if (match && (opener == k::kDo || opener == k::kSections)) match = combined == wants_combined;
    if (!match || e->block_depth != block_depth) {
        expression_message(1816, word, form);
        return false;
    }
    return true;
}

void Fe1Unit::omp_pending_statement(std::uint8_t c) {
    if (omp_section_pending_) omp_implicit_section();
    if (omp_atomic_pending_) {
        omp_atomic_pending_ = false;
        if (c != code::kAssignment) report_at_statement(2811);
    }
    if (omp_do_pending_ && c != code::kDo) {
        report_at_statement(1814);
        omp_do_pending_ = false;
        make_implicit_end_do(1);
    }
    // A WORKSHARE body holds assignments, WHERE and FORALL constructs only.
    if (omp_current_ && (omp_current_->context & kOmpContextWorkshare) && c != code::kEnd &&
        c != code::kAssignment && c != code::kWhere && c != code::kElseWhere && c != code::kEndWhere &&
        c != code::kForall && c != code::kEndForall)
        report_at_statement(1844);
    // Constructs left open at the end of the unit or of its executable part.
    if (c == code::kEnd || c == code::kContains) {
        bool after_combined = false;
        while (omp_current_) omp_close_left_open(1806, after_combined);
    }
}

// Closes the current construct, left open: 1816 (the END's words after END)
// when an OpenMP DO's loop ends, 1806 (the whole END directive) otherwise, at
// the opening directive; the PARALLEL of a combined construct gets none.
void Fe1Unit::omp_close_left_open(int number, bool& after_combined) {
    const OmpStackEntry& e = *omp_current_;
    const int open = e.construct->directive;
    const char* insert = missing_end(e);
    if (insert && !(after_combined && open == k::kParallel)) {
        if (number == 1816) insert += 4;
        const auto* n = static_cast<const StatementNode*>(e.position);
        sink_.fe1_message({number, n, n->position.file, n->position.head.line, 0, insert});
    }
    after_combined = (e.context & kOmpContextCombined) && open != k::kParallel;
    omp_close(omp_make(end_code(open)));
}

void Fe1Unit::fe1_omp_directive() {
    lexer.sw.no_array_brackets = true;
    struct Restore {
        Lexer& l;
        ~Restore() { l.sw.no_array_brackets = false; }
    } restore{lexer};
    const int saved = lexer.position();
    peek_token();
    lexer.set_position(saved);
    if (is_end_token(lexer)) return;
    // A directive cannot stand between a DO directive and its loop.
    if (omp_do_pending_) {
        report_at_statement(1814);
        omp_do_pending_ = false;
        make_implicit_end_do(1);
    }
    // Nor between an ATOMIC directive and its assignment.
    if (omp_atomic_pending_) {
        report_at_statement(2811);
        omp_atomic_pending_ = false;
    }
    if (forall_depth_ > 0) report_at_statement(1841);
    if (where_depth_ > 0) report_at_statement(kDirectiveInWhere);
    if (scopes.info) scopes.info->flags |= kInfoHasOpenMp;
    Word word = kWNone;
    if (lexer.token_class == tok::kName) {
        if (options_.a_U == 1) lexer.fold_token_case();
        for (const WordEntry& w : kWords)
            if (std::strncmp(lexer.token, w.text, std::strlen(w.text)) == 0) {
                word = w.word;
                break;
            }
        // "SECTION SHARED" reads as SECTIONS: a clause word after SECTION, none after SECTIONS.
        if (word == kWSections && lexer.length > 8 && !is_clause_word(lexer.token + 8) &&
            is_clause_word(lexer.token + 7))
            word = kWSection;
    }
    const bool ok = word != kWNone && omp_directive(word, lexer.token_start);
    if (word == kWNone) report_at_statement(1815);
    if (!ok) {
        omp_resolve_pending_end_do(1);
        if (omp_section_pending_) omp_implicit_section();
    }
}

// The directive of the word; false after a message that leaves nothing recorded
// (a construct whose clauses or text after it have one is still opened).
bool Fe1Unit::omp_directive(int word_code, int at) {
    const Word word = static_cast<Word>(word_code);
    auto words = [&](const char* text) { lexer.read_keyword_text(static_cast<int>(std::strlen(text))); };
    const bool end_do_form = word == kWEndDo || word == kWEndParallelDo;
    if (!end_do_form && word != kWParallel && word != kWParallelDo && word != kWParallelSections &&
        word != kWParallelWorkshare)
        omp_resolve_pending_end_do(1);
    else if (!end_do_form)
        omp_resolve_pending_end_do(0);
    if (omp_section_pending_ && word != kWSection) omp_implicit_section();
    // The work-sharing openers may not nest in one another inside a region.
    auto nesting = [&]() {
        const std::uint32_t ctx = omp_current_ ? omp_current_->context : 0;
        if (ctx & (kOmpContextDo | kOmpContextSections | kOmpContextSingle | kOmpContextWorkshare)) {
            report_at_statement(1818);
            return false;
        }
        const char* inside = ctx & kOmpContextMaster ? "MASTER" : ctx & kOmpContextCritical ? "CRITICAL"
                           : ctx & kOmpContextOrdered ? "ORDERED" : nullptr;
        if (inside) {
            expression_message(1846, at, inside);
            return false;
        }
        return true;
    };
    switch (word) {
    case kWParallel:
    case kWParallelDo:
    case kWParallelSections:
    case kWParallelWorkshare: {
        const int parse_code = word == kWParallel ? k::kParallel : word == kWParallelDo ? k::kParallelDo
                             : word == kWParallelSections ? k::kParallelSections : k::kParallelWorkshare;
        words(word == kWParallel ? "PARALLEL" : word == kWParallelDo ? "PARALLELDO"
              : word == kWParallelSections ? "PARALLELSECTIONS" : "PARALLELWORKSHARE");
        OmpConstruct* par = omp_make(k::kParallel);
        par->default_kind = kOmpDefaultShared;
        // A construct is opened after a message for its clauses too, for its END.
        omp_clauses(*par, parse_code);
        omp_open(par, static_cast<std::uint8_t>(parse_code));
        omp_current_->context = kOmpContextParallel;
        if (word == kWParallel) return true;
        const int inner = word == kWParallelDo ? k::kDo : word == kWParallelSections ? k::kSections : k::kWorkshare;
        OmpConstruct* c = omp_make(inner);
        if (inner != k::kWorkshare) {
            c->firstprivate = par->firstprivate;
            c->lastprivate = par->lastprivate;
            par->firstprivate = par->lastprivate = nullptr;
        }
        if (inner == k::kDo) {
            c->schedule = par->schedule;
            c->chunk = par->chunk;
            c->flags |= par->flags & kOmpOrderedClause;
            par->schedule = 0;
            par->chunk = nullptr;
            par->flags &= ~kOmpOrderedClause;
        }
        omp_open(c, static_cast<std::uint8_t>(inner));
        omp_current_->context |= kOmpContextCombined |
                                 (inner == k::kDo ? kOmpContextDo : inner == k::kSections ? kOmpContextSections
                                                                                           : kOmpContextWorkshare);
        par->entry->nested->flags |= kOmpNestedCombined;
        if (inner == k::kDo) omp_do_pending_ = true;
        if (inner == k::kSections) omp_section_pending_ = true;
        return true;
    }
    case kWDo:
    case kWSections:
    case kWSingle:
    case kWWorkshare: {
        const int code = word == kWDo ? k::kDo : word == kWSections ? k::kSections : word == kWSingle ? k::kSingle
                                                                                                     : k::kWorkshare;
        const char* text = word == kWDo ? "DO" : word == kWSections ? "SECTIONS" : word == kWSingle ? "SINGLE"
                                                                                                  : "WORKSHARE";
        words(text);
        if (!nesting()) return false;
        OmpConstruct* c = omp_make(code);
        if (code == k::kWorkshare) omp_statement_ends();
        else omp_clauses(*c, code);
        omp_open(c, static_cast<std::uint8_t>(code));
        omp_current_->context |= code == k::kDo ? kOmpContextDo : code == k::kSections ? kOmpContextSections
                               : code == k::kSingle ? kOmpContextSingle : kOmpContextWorkshare;
        if (code == k::kDo) omp_do_pending_ = true;
        if (code == k::kSections) omp_section_pending_ = true;
        return true;
    }
    case kWSection: {
        words("SECTION");
        omp_section_pending_ = false;
        OmpStackEntry* e = omp_current_;
        const int c = e ? e->construct->directive : 0;
        if (c != k::kSections && c != k::kSection) {
            expression_message(1816, at, "SECTION");
            return false;
        }
        omp_statement_ends();
        if (c == k::kSection) omp_close(omp_make(k::kEndSectionBlock));
        omp_open(omp_make(k::kSection), k::kSection);
        return true;
    }
    case kWMaster:
    case kWBarrier: {
        words(word == kWMaster ? "MASTER" : "BARRIER");
        const std::uint32_t ctx = omp_current_ ? omp_current_->context : 0;
        if (ctx & (kOmpContextInherited & ~kOmpContextParallel)) {
            expression_message(1816, at, word == kWMaster ? "MASTER" : "BARRIER");
            return false;
        }
        omp_statement_ends();
        if (word == kWBarrier) {
            omp_item(omp_make(k::kBarrier));
        } else {
            omp_open(omp_make(k::kMaster), k::kMaster);
            omp_current_->context |= kOmpContextMaster;
        }
        return true;
    }
    case kWOrdered: {
        words("ORDERED");
        const std::uint32_t ctx = omp_current_ ? omp_current_->context : 0;
        if (ctx & (kOmpContextSections | kOmpContextSingle | kOmpContextMaster | kOmpContextCritical |
                   kOmpContextWorkshare)) {
            expression_message(1816, at, "ORDERED");
            return false;
        }
        if (ctx & kOmpContextDo) {
            // The innermost DO or ORDERED: an ORDERED of the same DO, or a DO without the clause.
            const OmpStackEntry* e = omp_current_;
            while (e && e->directive != k::kDo && e->directive != k::kOrdered) e = e->enclosing;
            if (e && (e->directive == k::kOrdered || !(e->construct->flags & kOmpOrderedClause))) {
                report_at_statement(e->directive == k::kOrdered ? 1822 : 1823);
                return false;
            }
        } else if (ctx & kOmpContextParallel) {
            report_at_statement(1821);
            return false;
        }
        omp_statement_ends();
        omp_open(omp_make(k::kOrdered), k::kOrdered);
        omp_current_->context |= kOmpContextOrdered;
        return true;
    }
    case kWCritical: {
        words("CRITICAL");
        OmpConstruct* c = omp_make(k::kCritical);
        lexer.next_token();
        if (lexer.token_class == tok::kNone && lexer.op == opc::kLeftParen) {
            lexer.next_token();
            if (lexer.token_class != tok::kName) {
                report_at_statement(1110);
                return false;
            }
            ScopeEntry* e = nullptr;
            if (lookup_symbol(scopes, &e, kLookupHostReference, scopes.scope, 0, 0, {}, kLookupNormal).status != 0 ||
                !e)
                return false;
            make_variable_of(*e);
            if (!e->object || record_kind(e->object) != il::kind::kVar) {
                report_at_statement(1110);
                return false;
            }
            // A lock name the implicit rules leave untyped is an INTEGER(4).
            if (auto* lock = static_cast<il::Var*>(e->object); lock->type == 0) {
                il::Ted* saved = scopes.pending_type;
                scopes.pending_type = types.get(front::kInteger4);
                make_symbol_entry(scopes, &lock, e->name, false);
                scopes.pending_type = saved;
            }
            auto* d = permanent_.make<front::Der>(kOmpItemKind);
            d->object = e->object;
            c->private_list = d;
            if (lexer.op != opc::kRightParen) {
                report_at_statement(1118);
                return false;
            }
            omp_statement_ends();
        } else if (!is_end_token(lexer)) {
            omp_extra_text();
        }
        // No CRITICAL inside one of its own name (still opened, for its END).
        const void* name = c->private_list ? c->private_list->object : nullptr;
        for (const OmpStackEntry* e = omp_current_; e; e = e->enclosing)
            if (e->directive == k::kCritical &&
                (e->construct->private_list ? e->construct->private_list->object : nullptr) == name) {
                report_at_statement(kCriticalInSameName);
                break;
            }
        omp_open(c, k::kCritical);
        omp_current_->context |= kOmpContextCritical;
        return true;
    }
    case kWAtomic:
    case kWFlush: {
        words(word == kWAtomic ? "ATOMIC" : "FLUSH");
        OmpConstruct* c = omp_make(word == kWAtomic ? k::kAtomic : k::kFlush);
        lexer.next_token();
        if (word == kWFlush && lexer.token_class == tok::kNone && lexer.op == opc::kLeftParen) {
            if (omp_clause_list(&c->private_list, 15) || !omp_statement_ends()) return false;
        } else if (!is_end_token(lexer)) {
            omp_extra_text();
        }
        omp_item(c);
        if (word == kWAtomic) omp_atomic_pending_ = true;
        return true;
    }
    case kWThreadprivate: {
        words("THREADPRIVATE");
        lexer.next_token();
        front::Der* list = nullptr;
        if (omp_clause_list(&list, 14) || !omp_statement_ends()) return false;
        for (front::Der* d = list; d; d = d->next) {
            if (record_kind(d->object) == il::kind::kCom) {
                static_cast<CommonBlock*>(d->object)->marks |= kCommonOmpThreadprivate;
            } else if (auto* v = static_cast<il::Var*>(d->object); !omp_threadprivate_variable(v)) {
                report_at_statement(1838, v->name.spelling);
                return false;
            }
        }
        return true;
    }
    case kWEndParallel:
    case kWEndParallelDo:
    case kWEndParallelSections:
    case kWEndParallelWorkshare:
    case kWEndDo:
    case kWEndSections:
    case kWEndWorkshare:
    case kWEndSingle:
    case kWEndMaster:
    case kWEndCritical:
    case kWEndOrdered: {
        struct EndForm {
            Word word;
            const char* text;
            const char* form;
            int opener;
        };
        static const EndForm kForms[] = {
            {kWEndParallel, "ENDPARALLEL", "END PARALLEL", k::kParallel},
            {kWEndParallelDo, "ENDPARALLELDO", "END PARALLEL DO", k::kParallelDo},
            {kWEndParallelSections, "ENDPARALLELSECTIONS", "END PARALLEL SECTIONS", k::kParallelSections},
            {kWEndParallelWorkshare, "ENDPARALLELWORKSHARE", "END PARALLEL WORKSHARE", k::kParallelWorkshare},
            {kWEndDo, "ENDDO", "END DO", k::kDo},
            {kWEndSections, "ENDSECTIONS", "END SECTIONS", k::kSections},
            {kWEndWorkshare, "ENDWORKSHARE", "END WORKSHARE", k::kWorkshare},
            {kWEndSingle, "ENDSINGLE", "END SINGLE", k::kSingle},
            {kWEndMaster, "ENDMASTER", "END MASTER", k::kMaster},
            {kWEndCritical, "ENDCRITICAL", "END CRITICAL", k::kCritical},
            {kWEndOrdered, "ENDORDERED", "END ORDERED", k::kOrdered},
        };
        const EndForm* f = nullptr;
        for (const EndForm& x : kForms)
            if (x.word == word) f = &x;
        words(f->text);
        // The END DO of a loop whose end made it already.
        if (end_do_form && omp_pending_end_do_ > 0 && omp_pending_end_do_ == omp_preclosed_end_do_) {
            --omp_pending_end_do_;
            --omp_preclosed_end_do_;
            return omp_statement_ends();
        }
        if (end_do_form && omp_pending_end_do_ > 0) --omp_pending_end_do_;
        // A SECTIONS ends its last section first.
        const bool sections = f->opener == k::kSections || f->opener == k::kParallelSections;
        if (sections && omp_current_ && omp_current_->construct->directive == k::kSection &&
            omp_current_->enclosing && omp_current_->enclosing->block_depth == block_depth) {
            OmpStackEntry* s = omp_current_->enclosing;
            const bool combined = s->context & kOmpContextCombined;
            if (combined != (f->opener == k::kParallelSections)) {
                expression_message(1816, at, f->form);
                return false;
            }
            omp_close(omp_make(k::kEndSectionBlock));
        }
        if (!omp_end(f->opener, at, f->form)) return false;
        // NOWAIT may end END DO, END SECTIONS, END SINGLE and END WORKSHARE.
        const bool nowait_form = word == kWEndDo || word == kWEndSections || word == kWEndSingle || word == kWEndWorkshare;
        lexer.next_token();
        bool nowait = false;
        if (word == kWEndCritical) {
            // The name of a named CRITICAL must be repeated; an unnamed one takes none.
            const front::Der* lock = omp_current_->construct->private_list;
            const il::Spl* name = lock ? static_cast<const il::Var*>(lock->object)->name.spelling : nullptr;
            if (lexer.token_class == tok::kNone && lexer.op == opc::kLeftParen) {
                lexer.next_token();
                if (options_.a_U == 1) lexer.fold_token_case();
                if (lexer.token_class == tok::kName) {
                    if (!name) {
                        report_at_statement(1820);
                        return false;
                    }
                    if (name->length != lexer.length || std::strncmp(name->text(), lexer.token, lexer.length) != 0) {
                        report_at_statement(1819);
                        return false;
                    }
                    if (lexer.op != opc::kRightParen) {
                        report_at_statement(1118);
                        return false;
                    }
                    lexer.next_token();
                } else if (name) {
                    report_at_statement(1819);
                    return false;
                }
            } else if (name) {
                report_at_statement(1819);
                return false;
            }
        }
        // END SINGLE may also name COPYPRIVATE variables.
        front::Der* copyprivate = nullptr;
        // After a message for text that does not belong, the construct still ends here.
        bool extra = false;
        while (nowait_form && lexer.token_class == tok::kName) {
            if (options_.a_U == 1) lexer.fold_token_case();
            if (word == kWEndSingle && !copyprivate && std::strcmp(lexer.token, "COPYPRIVATE") == 0) {
                if (omp_clause_list(&copyprivate, 16)) return false;
                std::vector<std::pair<const front::Der*, int>> met;
                for (const front::Der* d = copyprivate; d; d = d->next) met.emplace_back(d, 1845);
                omp_report_repeated_items(met);
                lexer.next_token();
                continue;
            }
            if (nowait || std::strcmp(lexer.token, "NOWAIT") != 0) {
                if (nowait) report_at_statement(1121);
                else omp_extra_text();
                extra = true;
                break;
            }
            nowait = true;
            lexer.next_token();
        }
        // The copies reach the other threads at the END SINGLE's barrier, which NOWAIT would take away.
        if (nowait && copyprivate) {
            report_at_statement(1843);
            nowait = false;
        }
        if (!extra && !is_end_token(lexer)) omp_extra_text();
        const int inner_end = f->opener == k::kParallelDo || f->opener == k::kDo ? k::kEndDo
                            : f->opener == k::kParallelSections || f->opener == k::kSections ? k::kEndSections
                            : f->opener == k::kParallelWorkshare || f->opener == k::kWorkshare ? k::kEndWorkshare
                            : f->opener + 1;
        OmpConstruct* end = omp_make(inner_end);
        if (nowait) end->flags |= kOmpNowait;
        if (copyprivate) end->private_list = copyprivate;
        if (f->opener == k::kCritical) end->private_list = omp_current_->construct->private_list;
        omp_close(end);
        if (f->opener == k::kParallelDo || f->opener == k::kParallelSections || f->opener == k::kParallelWorkshare)
            omp_close(omp_make(k::kEndParallel));
        return true;
    }
    case kWNone: break;
    }
    return false;
}

}  // namespace rzq::scan
