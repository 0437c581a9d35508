#include "opt/sfg/linear_forms.h"

#include <new>

#include "il/constants.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "opt/sfg/sfg.h"

namespace rzq::opt::sfg {

namespace {

bool integer_type(std::uint8_t t) { return t >= il::type::kI1 && t <= il::type::kU8; }
bool other_value_type(std::uint8_t t) {
    return (t >= il::type::kR4 && t <= il::type::kNchar) || t == il::type::kL2 || t == il::type::kL8 ||
           t == il::type::kR10;
}

// The value of an integer constant.
std::int64_t constant_value(const il::Cnt* c) {
    switch (c->type) {
        case il::type::kI1: return static_cast<std::int8_t>(c->word());
        case il::type::kI2: return static_cast<std::int16_t>(c->word());
        case il::type::kI4: return static_cast<std::int32_t>(c->word());
        case il::type::kI8: return static_cast<std::int64_t>(c->word_pair());
        case il::type::kU8: return static_cast<std::int64_t>(c->word_pair());
        default: return c->word();
    }
}

}  // namespace

DepTerm* MP_build_term_list(const il::Sst* form) {
    if (!form || form->count == 0) return dep_empty();
    DepTerm* head = nullptr;
    DepTerm** tail = &head;
    DepTerm* current = nullptr;
    bool failed = false;
    const il::SstEntry* e = const_cast<il::Sst*>(form)->entries();
    for (int k = 0; k < form->count && !failed; ++k) {
        const std::uint8_t code = e[k].kind;
        il::Record* op = e[k].operand;
        if (code == sst_code::kDivide || code == 50 || code == 58 || !op) {
            failed = true;
            break;
        }
        if (code >= 1 && code <= 4) {
            current = dep_constant(code == 2 || code == 4 ? -1 : 1);
            *tail = current;
            tail = &current->next;
        } else if (code != sst_code::kTimes || !current) {
            failed = true;
            break;
        }
        if (op->kind == il::kind::kCnt) {
            if (!integer_type(op->type)) {
                if (!other_value_type(op->type)) il::backend_internal_error(kSfgInternalError);
                failed = true;
                break;
            }
            const bool wide = op->type == il::type::kI8 || op->type == il::type::kU8;
            if (wide) current->flags |= term_flag::kWide;
            std::int64_t product = 0;
            if (__builtin_mul_overflow(current->coefficient, constant_value(static_cast<const il::Cnt*>(op)), &product) ||
                (!wide && (product < INT32_MIN || product > INT32_MAX))) {
                failed = true;
                break;
            }
            current->coefficient = product;
            continue;
        }
        if (op->kind != il::kind::kVar && op->kind != il::kind::kPrg) {
            failed = true;
            break;
        }
        if (!integer_type(op->type)) {
            if (!other_value_type(op->type)) il::backend_internal_error(kSfgInternalError);
            failed = true;
            break;
        }
        if (current->count >= kMaxTermEntries) {
            failed = true;
            break;
        }
        if (op->type == il::type::kI8 || op->type == il::type::kU8) current->flags |= term_flag::kWide;
        current->factors[current->count - 1] = op;
        ++current->count;
    }
    if (failed || !MP_dep_normalize(&head)) {
        set_reason(reason::kNotLinear);
        return dep_empty();
    }
    return head;
}

il::Sst* MP_copy_linear_form(const DepTerm* list) {
    if (dep_is_empty(list)) return il::new_perm_record<il::Sst>(il::kind::kSst);
    int n = 0;
    for (const DepTerm* t = list; t; t = t->next) {
        if (t->flags & term_flag::kMarker) continue;
        const bool unit = t->coefficient == 1 || t->coefficient == -1;
        n += t->factor_count() ? t->factor_count() + (unit ? 0 : 1) : 1;
    }
    auto* s = il::new_perm_record<il::Sst>(il::kind::kSst, sizeof(il::SstEntry) * static_cast<std::size_t>(n));
    s->count = static_cast<std::uint16_t>(n);
    il::SstEntry* e = s->entries();
    int k = 0;
    for (const DepTerm* t = list; t; t = t->next) {
        if (t->flags & term_flag::kMarker) continue;
        const bool wide = (t->flags & term_flag::kWide) != 0;
        const auto c = static_cast<std::uint64_t>(t->coefficient);
        il::Record* coefficient = il::make_il_constant(wide ? il::type::kI8 : il::type::kI4,
                                                       wide ? static_cast<std::uint32_t>(c >> 32) : 0,
                                                       static_cast<std::uint32_t>(c));
        if (!t->factor_count()) {
            e[k++] = {coefficient, sst_code::kPlus, {}};
            continue;
        }
        e[k++] = {t->factors[0], t->coefficient == -1 ? sst_code::kMinus : sst_code::kPlus, {}};
        for (int f = 1; f < t->factor_count(); ++f) e[k++] = {t->factors[f], sst_code::kTimes, {}};
        if (t->coefficient != 1 && t->coefficient != -1) e[k++] = {coefficient, sst_code::kTimes, {}};
    }
    return s;
}

void triplet_term_lists(const il::Sst* triplet, DepTerm** initial, DepTerm** limit, DepTerm** step) {
    DepTerm** out[3] = {initial, limit, step};
    const il::SstEntry* e = const_cast<il::Sst*>(triplet)->entries();
    for (int k = 0; k < 3; ++k) {
        const il::Record* sub = k < triplet->count ? e[k].operand : nullptr;
        *out[k] = sub && sub->kind == il::kind::kSst ? MP_build_term_list(static_cast<const il::Sst*>(sub)) : dep_empty();
    }
}

void MP_mark_form_by_defs(DepTerm** list, RedefinedPredicate redefined, void* context) {
    if (!*list || dep_is_empty(*list) || ((*list)->flags & term_flag::kMarker)) return;
    DepTerm* markers = nullptr;
    for (const DepTerm* t = *list; t; t = t->next)
        for (int f = 0; f < t->factor_count(); ++f)
            if (redefined(t->factors[f], context)) {
                DepTerm* m = dep_variable(t->factors[f], 0);
                m->flags |= term_flag::kMarker;
                m->next = markers;
                markers = m;
            }
    if (!markers) return;
    DepTerm* last = markers;
    while (last->next) last = last->next;
    last->next = *list;
    *list = markers;
}

}  // namespace rzq::opt::sfg
