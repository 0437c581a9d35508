// The SELECT CASE construct, checked whole at its SELECT CASE statement:
// the selector, every case value made a constant of the selector's class,
// open range ends filled, overlaps found, INTEGER values put in ascending
// order.
#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/literals.h"
#include "front/const/references.h"
#include "front/const/temporaries.h"
#include "front/scan/declared_sizes.h"
#include "front/sema/control_statements.h"

namespace rzq::sema {

namespace {

using front::Dex;

enum SelectorClass { kNoClass = 0, kIntegerClass = 1, kCharacterClass = 2, kLogicalClass = 3 };

bool integer_type(int t) { return t >= front::kInteger1 && t <= front::kInteger8; }
bool logical_type(int t) {
    return t == front::kLogical1 || t == front::kLogical4 || t == front::kLogical2 || t == front::kLogical8;
}
bool character_type(int t) { return t == front::kCharacter || t == front::kNational; }

int selector_class(int t) {
    if (integer_type(t)) return kIntegerClass;
    if (character_type(t)) return kCharacterClass;
    if (logical_type(t)) return kLogicalClass;
    return kNoClass;
}

// One case value while the construct is checked.
struct CaseEntry {
    scan::CaseValue* value;
    scan::CaseItem* owner;
    il::Cnt* lower;
    il::Cnt* upper;            // a single value: the same constant as lower
    bool range;
    std::uint8_t open_ends;    // scan::kCaseOpen...: the bounds that are limits
};

void report_at_case(const scan::CaseItem* c, int number) {
    fe2_set_current_statement(c->statement);
    fe2_diagnose_entity(number, nullptr);
}

// The constant of a token list (null when it is none).
il::Cnt* case_constant(Dex* tokens, const scan::CaseItem* owner) {
    if (!tokens) return nullptr;
    prescan_expression_tokens(tokens);
    void* result = nullptr;
    const int failed = decl::evaluate_constant(tokens, &result, nullptr);
    if (references_recorded())
        front::record_expression_references(tokens, owner->statement, &front::unit_references());
    if (failed || scan::record_kind(result) != il::kind::kCnt) return nullptr;
    return static_cast<il::Cnt*>(result);
}

bool allowed_bound(const il::Cnt* c) {
    const int t = c->type;
    return !(logical_type(t) || (t >= front::kReal4 && t <= front::kComplex16) || t == front::kDerived);
}
bool allowed_single(const il::Cnt* c) {
    const int t = c->type;
    return integer_type(t) || logical_type(t) || character_type(t);
}

std::string character_value(const il::Cnt* c) { return std::string(c->char_text(), c->char_length()); }

// Character values compare with the shorter one blank-extended.
int compare_text(const il::Cnt* a, const il::Cnt* b) {
    std::string x = character_value(a), y = character_value(b);
    const std::size_t n = std::max(x.size(), y.size());
    x.resize(n, ' ');
    y.resize(n, ' ');
    return std::memcmp(x.data(), y.data(), n);
}

// -1, 0, 1 as a is less than, equal to or greater than b.
int compare_case_values(const il::Cnt* a, const il::Cnt* b) {
    if (character_type(a->type) && character_type(b->type)) return compare_text(a, b);
    const std::int64_t x = front::integer_value(a), y = front::integer_value(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool logical_true(const il::Cnt* c) { return c->type == front::kLogical8 ? c->word_pair() != 0 : c->word(0) != 0; }

bool integer_limits(int type, std::int64_t* low, std::int64_t* high) {
    switch (type) {
    case front::kInteger1: *low = -128; *high = 127; return true;
    case front::kInteger2: *low = -32768; *high = 32767; return true;
    case front::kInteger4: *low = std::numeric_limits<std::int32_t>::min(); *high = std::numeric_limits<std::int32_t>::max(); return true;
    case front::kInteger8: *low = std::numeric_limits<std::int64_t>::min(); *high = std::numeric_limits<std::int64_t>::max(); return true;
    default: return false;
    }
}

il::Cnt* integer_constant(int type, std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    const std::uint32_t w[2] = {static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(u >> 32)};
    return front::make_constant(type, 0, w);
}

// A CHARACTER constant as long as the longest CHARACTER case constant and
// at least 1 (an upper limit then overlaps a value of length 0 or more),
// every byte 0 or 255.
il::Cnt* make_character_case_limit(const std::vector<CaseEntry>& entries, bool upper) {
    std::uint32_t length = 1;
    for (const CaseEntry& e : entries)
        for (const il::Cnt* c : {e.lower, e.upper})
            if (c && c->type == front::kCharacter) length = std::max(length, c->char_length());
    std::string value(4, '\0');
    std::memcpy(value.data(), &length, 4);
    value.append(length, upper ? '\xff' : '\0');
    return front::make_constant(front::kCharacter, 0, value.data());
}

// 0 with the limit; 1 when the selector's type has none.
int make_case_limit(int type, const std::vector<CaseEntry>& entries, bool upper, il::Cnt** out) {
    std::int64_t low = 0, high = 0;
    if (integer_limits(type, &low, &high)) {
        *out = integer_constant(type, upper ? high : low);
        return 0;
    }
    if (type == front::kCharacter) {
        *out = make_character_case_limit(entries, upper);
        return 0;
    }
    return 1;
}

bool fits_selector(int selector_type, const il::Cnt* c) {
    if (!integer_type(c->type)) return true;
    std::int64_t low = 0, high = 0;
    if (!integer_limits(selector_type, &low, &high)) return true;
    const std::int64_t v = front::integer_value(c);
    return v >= low && v <= high;
}

bool same_class(int selector_type, const il::Cnt* c) {
    switch (selector_class(selector_type)) {
    case kIntegerClass: return integer_type(c->type);
    case kLogicalClass: return logical_type(c->type);
    case kCharacterClass: return c->type == selector_type;
    default: return false;
    }
}

bool overlap(const CaseEntry& c, const CaseEntry& s) {
    return compare_case_values(c.lower, s.upper) <= 0 && compare_case_values(s.lower, c.upper) <= 0;
}

// 0, or 1 after 2311 (values of two CASE statements overlap) or 2322 (two
// values of one CASE statement overlap).
// The first entry that overlaps an earlier one is reported, against the
// first of those it overlaps.
int check_overlaps(std::vector<CaseEntry>& entries, int cls) {
    if (cls == kLogicalClass) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            for (std::size_t j = 0; j < i; ++j) {
                if (logical_true(entries[j].lower) != logical_true(entries[i].lower)) continue;
                report_at_case(entries[i].owner, entries[j].owner != entries[i].owner ? 2311 : 2322);
                return 1;
            }
        return 0;
    }
    // The entries before the first overlap are disjoint ranges: kept by
    // their lower bounds, those an entry overlaps are a run of them.
    const auto less = [](const il::Cnt* a, const il::Cnt* b) { return compare_case_values(a, b) < 0; };
    std::map<const il::Cnt*, std::size_t, decltype(less)> by_lower(less);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CaseEntry& s = entries[i];
        std::size_t first = entries.size();
        for (auto it = by_lower.upper_bound(s.upper); it != by_lower.begin();) {
            --it;
            if (!overlap(entries[it->second], s)) break;
            first = std::min(first, it->second);
        }
        if (first < entries.size()) {
            report_at_case(s.owner, entries[first].owner != s.owner ? 2311 : 2322);
            return 1;
        }
        by_lower.emplace(s.lower, i);
    }
    if (cls == kIntegerClass)
        std::stable_sort(entries.begin(), entries.end(),
                         [](const CaseEntry& a, const CaseEntry& b) { return compare_case_values(a.lower, b.lower) < 0; });
    return 0;
}

// The construct's chain from its default record, in the entries' order;
// a range keeps its record with the constants as its bounds.
void store_case_values(scan::SelectCaseItem* select, const std::vector<CaseEntry>& entries) {
    scan::CaseValue* tail = select->default_value;
    for (const CaseEntry& e : entries) {
        if (e.range) {
            auto* r = scan::record_kind(e.value->value) == scan::kCaseRangeKind
                          ? static_cast<scan::CaseRange*>(e.value->value)
                          : fe2_arena().make<scan::CaseRange>(scan::kCaseRangeKind);
            // After FE2 the bounds are constants.
            r->lower = static_cast<Dex*>(static_cast<void*>(e.lower));
            r->upper = static_cast<Dex*>(static_cast<void*>(e.upper));
            r->open_ends = e.open_ends;
            e.value->value = r;
        } else {
            e.value->value = e.lower;
        }
        if (tail) tail->next = e.value;
        tail = e.value;
    }
    if (tail) tail->next = nullptr;
}

// The CASE items of the construct, in order.
std::vector<scan::CaseItem*> case_items(scan::SelectCaseItem* select) {
    std::vector<scan::CaseItem*> v;
    const scan::StatementItem* last = fe2_statement_state().last_item;
    int depth = 0;
    for (scan::StatementItem* i = select->next; i; i = i->next) {
        if (i->code == scan::code::kSelectCase) ++depth;
        else if (i->code == scan::code::kEndSelect && depth-- == 0) break;
        else if (i->code == scan::code::kCase && static_cast<scan::CaseItem*>(i)->construct == select)
            v.push_back(static_cast<scan::CaseItem*>(i));
        if (i == last) break;
    }
    return v;
}

}  // namespace

namespace {

// FE3 reads the analysed selector; the CASE items keep naming FE1's item.
void replace_with_analysed(scan::SelectCaseItem* select, const void* selector, Dco* d) {
    auto* analysed = fe2_arena().make<AnalysedSelectCase>(scan::kStatementItemKind);
    static_cast<scan::SelectCaseItem&>(*analysed) = *select;
    analysed->value = selector;
    analysed->descriptor = d;
    replace_current_statement(analysed);
}

}  // namespace

void fe2_select_case_statement() {
    scan::StatementItem* item = fe2_statement_state().current_statement;
    if (item->code != scan::code::kSelectCase) return;
    auto* select = static_cast<scan::SelectCaseItem*>(item);
    const void* selector = nullptr;
    Dco* d = nullptr;
    bool valid = false;
    int selector_type = 0;
    if (select->selector && analyse_token_list(select->selector, &selector, &d) == 0 && d) {
        if (references_recorded()) fe2_record_references(selector, 1);
        selector_type = d->type;
        if (d->shape || (scan::record_kind(selector) == il::kind::kVar &&
                         is_array_entity(static_cast<const il::Var*>(selector)))) {
            fe2_diagnose_entity(2500, nullptr);
        } else if (selector_class(selector_type) == kNoClass) {
            fe2_diagnose_entity_at(2309, nullptr, select->selector->operand_line, select->selector->operand_column);
        } else {
            valid = true;
        }
    }
    // Evaluation.
    const std::vector<scan::CaseItem*> owners = case_items(select);
    std::vector<CaseEntry> entries;
    bool dropped = false;
    for (std::size_t k = 0; k < owners.size(); ++k) {
        scan::CaseItem* owner = owners[k];
        const scan::CaseValue* stop = nullptr;
        for (std::size_t j = k + 1; j < owners.size() && !stop; ++j) stop = owners[j]->values;
        for (scan::CaseValue* cv = owner->values; cv && cv != stop; cv = cv->next) {
            CaseEntry e{cv, owner, nullptr, nullptr, false, 0};
            Dex* first = nullptr;
            bool ok = true;
            if (scan::record_kind(cv->value) == scan::kCaseRangeKind) {
                auto* r = static_cast<scan::CaseRange*>(cv->value);
                e.range = true;
                if (r->upper) {
                    e.upper = case_constant(r->upper, owner);
                    ok = e.upper && allowed_bound(e.upper);
                    if (!ok) first = r->upper;
                }
                if (ok && r->lower) {
                    e.lower = case_constant(r->lower, owner);
                    ok = e.lower && allowed_bound(e.lower);
                    if (!ok) first = r->lower;
                }
            } else {
                first = static_cast<Dex*>(cv->value);
                e.lower = e.upper = case_constant(first, owner);
                ok = e.lower && allowed_single(e.lower);
            }
            if (!ok) {
                fe2_set_current_statement(owner->statement);
                fe2_diagnose_entity_at(1132, nullptr, first ? first->operand_line : nullptr, first ? first->operand_column : 0);
                dropped = true;
                continue;
            }
            entries.push_back(e);
        }
    }
    if (!valid) {
        // A selector left without its analysis: FE3 finds no value and stops.
        if (fe2_statement_state().analysis_deferred) replace_with_analysed(select, nullptr, nullptr);
        return;
    }
    // The checks of each value; the values that pass them are checked for
    // overlaps even after another value was refused.
    bool reported = dropped;
    std::vector<CaseEntry> checked;
    for (CaseEntry e : entries) {
        if (e.range) {
            if (selector_class(selector_type) == kLogicalClass) {
                report_at_case(e.owner, 2312);
                reported = true;
                continue;
            }
            for (bool upper : {true, false}) {
                il::Cnt*& bound = upper ? e.upper : e.lower;
                if (bound) continue;
                if (make_case_limit(selector_type, entries, upper, &bound)) {
                    report_at_case(e.owner, 2310);
                    reported = true;
                    break;
                }
                e.open_ends |= upper ? scan::kCaseOpenUpper : scan::kCaseOpenLower;
            }
            if (!e.lower || !e.upper) continue;
            const bool both_text = (e.lower->type == front::kCharacter && e.upper->type == front::kCharacter) ||
                                   (e.lower->type == front::kNational && e.upper->type == front::kNational);
            if (!both_text && !(integer_type(e.lower->type) && integer_type(e.upper->type))) {
                report_at_case(e.owner, 2312);
                reported = true;
                continue;
            }
        }
        if (!fits_selector(selector_type, e.lower) || !fits_selector(selector_type, e.upper)) {
            report_at_case(e.owner, 2312);
            reported = true;
            continue;
        }
        if (e.range) {
            const int order = compare_case_values(e.lower, e.upper);
            // A CHARACTER limit equal to the bound written still stands for
            // the values past it (longer selectors of bytes 0 or 255).
            if (order == 0 && (!e.open_ends || integer_type(e.lower->type))) {
                e.range = false;
                e.upper = e.lower;
            } else if (order > 0) {
                report_at_case(e.owner, 2313);
                continue;
            }
        }
        if (!same_class(selector_type, e.upper)) {
            report_at_case(e.owner, 2310);
            reported = true;
            continue;
        }
        checked.push_back(e);
    }
    if (check_overlaps(checked, selector_class(selector_type)) || reported) return;
    store_case_values(select, checked);
    replace_with_analysed(select, selector, d);
}

}  // namespace rzq::sema
