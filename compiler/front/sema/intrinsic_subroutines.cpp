// Intrinsic subroutine calls: the Fortran 95 subroutines, the service
// subroutines and FREE recognised by name, their arguments checked against
// each subroutine's rules, the run-time routine chosen and the CALL's DFR
// turned into a call of it.
#include <cstring>
#include <vector>

#include "driver/base/context.h"
#include "front/const/constant_nodes.h"
#include "front/const/literals.h"
#include "front/const/services.h"
#include "front/const/temporaries.h"
#include "front/const/symbols.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/calls.h"
#include "front/sema/loop_records.h"
#include "front/sema/storage_standin.h"

namespace rzq::sema {

namespace {

using namespace front;

enum : int {
    kDateAndTime = 250, kSystemClock = 251, kRandomNumber = 252, kRandomSeed = 253, kMvbits = 256,
    kCpuTime = 258, kDvchk = 861, kInvalop = 862, kNdpexc = 864, kOvefl = 865, kUndfl = 866, kError = 867,
    kFlush = 868, kGetcl = 869, kPrecfill = 870, kPrompt = 871, kSystem = 872, kIostatMsg = 873, kExit = 874,
    kGetenv = 875, kBreak = 879, kNbreak = 880, kIntrup = 881, kFree = 905, kLdtoken = 3524,
};

bool integer_type(int t) { return t >= kInteger1 && t <= kInteger8; }
bool integer48(int t) { return t == kInteger4 || t == kInteger8; }
bool real_type(int t) { return t == kReal4 || t == kReal8 || t == kReal16; }
bool logical_type(int t) { return t == kLogical1 || t == kLogical2 || t == kLogical4 || t == kLogical8; }
int bit_size(int t) { return t == kInteger1 ? 8 : t == kInteger2 ? 16 : t == kInteger4 ? 32 : 64; }

const il::Var* entity_of(const void* v) {
    switch (scan::record_kind(v)) {
    case il::kind::kVar: return static_cast<const il::Var*>(v);
    case kDsbKind: return static_cast<const Dsb*>(v)->entity;
    case kDseKind: return static_cast<const Dse*>(v)->component;
    default: return nullptr;
    }
}

bool named_constant(const il::Var* v) { return v && (v->flags2 & scan::kVar2NamedConstant); }

// 0 a definable variable; else the message (named constants: constant_message).
int definable(const void* v, int constant_message) {
    switch (scan::record_kind(v)) {
    case il::kind::kVar:
        return named_constant(static_cast<const il::Var*>(v)) ? constant_message : 0;
    case kDsbKind: {
        const auto* b = static_cast<const Dsb*>(v);
        if (scan::record_kind(b->entity) != il::kind::kVar || named_constant(b->entity)) return constant_message;
        return (b->flags_b & kDsbVector) ? 2387 : 0;
    }
    case kDseKind: {
        const auto* e = static_cast<const Dse*>(v);
        return named_constant(e->component) ? constant_message : 0;
    }
    default: return constant_message == 2376 ? 2376 : 2379;
    }
}

bool intent_in_dummy(const void* v) {
    const il::Var* e = entity_of(v);
    return e && (e->flags1 & scan::kVar1Dummy) && (e->flags1 & scan::kVar1IntentIn);
}

// A constant's INTEGER value.
bool constant_value(const void* v, std::int64_t* out) {
    if (scan::record_kind(v) == il::kind::kVar && named_constant(static_cast<const il::Var*>(v)))
        v = named_constant_value(*static_cast<const il::Var*>(v));
    if (scan::record_kind(v) != il::kind::kCnt) return false;
    const auto* c = static_cast<const il::Cnt*>(v);
    if (c->type < kInteger1 || c->type > kInteger8) return false;
    *out = integer_value(c);
    return true;
}

// The argument-count rule of each subroutine: true when n (-1: no list) fits.
bool count_fits(int code, int n) {
    switch (code) {
    case kDateAndTime: return n <= 4;
    case kSystemClock: case kRandomSeed: return n <= 3;
    case kRandomNumber: case kCpuTime: case kFree: return n == 1;
    case kMvbits: return n == 5;
    case kDvchk: case kInvalop: case kOvefl: case kUndfl: case kError: case kFlush: case kGetcl: case kPrecfill:
    case kPrompt: case kExit: return n >= 0 && n <= 1;
    case kNdpexc: case kNbreak: return n < 0;
    case kSystem: return n >= 0 && n <= 3;
    case kIostatMsg: case kGetenv: return n == 0 || n == 2;
    case kBreak: return n <= 1;
    default: return true;
    }
}

// The arguments that are only referenced (others may be defined).
bool referenced_only(int code, int k) {
    switch (code) {
    case kError: case kFlush: case kPrecfill: case kPrompt: case kSystem: case kExit: return true;
    case kMvbits: return k != 4;
    case kRandomSeed: return k == 2;
    case kGetenv: case kIostatMsg: return k == 1;
    default: return false;
    }
}

struct Checker {
    int code;
    const il::Spl* name;
    scan::ProcedureReference& r;
    bool array_seen = false;
    int first_rank = -1;
    const Dco* first_array = nullptr;
    int present = 0;
    bool wide_clock = false;
    int from_type = 0, to_type = 0;
    bool to_scalar = false;
    const void* constants[6] = {};

    int fail(int number, const void* insert = nullptr) {
        fe2_diagnose_entity_at(number, insert, r.line, r.column);
        return 1;
    }
    // The messages that name the subroutine stand with its name folded.
    int fail_named(int number) {
        Fe2UnitState& us = fe2_unit_state();
        const std::uint32_t saved = us.fe2_message_gate;
        us.fe2_message_gate |= kGateFolded;
        fail(number, name);
        us.fe2_message_gate = saved;
        return 1;
    }

    // One argument at position k; its value and descriptor analysed.
    int check(int k, scan::ActualArgument& e) {
        const void* v = e.value;
        const auto* d = static_cast<const Dco*>(e.descriptor);
        const int type = d ? d->type : 0;
        const bool array = d && d->shape;
        auto scalar = [&](int m) { return array ? fail_named(m) : 0; };
        auto define = [&](int constant_message) {
            const int m = definable(v, constant_message);
            return m ? fail_named(m) : 0;
        };
        switch (code) {
        case kDateAndTime:
            if (k <= 3) {
                if (type != kCharacter) return fail_named(2371);
                if (scalar(2379) || define(2379)) return 1;
                const std::int64_t limit = k == 1 ? 7 : k == 2 ? 9 : 4;
                if (const std::int64_t n = constant_length_value(v); n >= 0 && n <= limit)
                    fe2_diagnose_entity_at(2374, nullptr, r.line, r.column);
                return 0;
            }
            if (!integer48(type)) return fail_named(2371);
            if (!array) return fail(2373);
            if (scan::record_kind(v) == il::kind::kVar && assumed_size_array(static_cast<const il::Var*>(v)))
                return fail(2110, v);
            if (const int m = definable(v, 2379)) return fail_named(m);
            if (d->shape->rank != 1) return fail(2373);
            if (std::int64_t n = 0; constant_value(d->shape->extents[0], &n) && n <= 7)
                fe2_diagnose_entity_at(2375, nullptr, r.line, r.column);
            return 0;
        case kSystemClock:
            if (array) fe2_diagnose_entity_at(2379, name, r.line, r.column);
            if (!integer48(type)) return fail_named(2371);
            if (type == kInteger8) wide_clock = true;
            return define(2379);
        case kRandomNumber:
            if (!real_type(type)) return fail_named(2371);
            if (define(2376)) return 1;
            if (intent_in_dummy(v)) return fail_named(2378);
            if (!array && type == kReal4) code = 259;
            else if (!array && type == kReal8) code = 260;
            return 0;
        case kRandomSeed:
            if (!integer48(type)) return fail_named(2371);
            if (k == 1) {
                if (scalar(2386) || define(2371)) return 1;
                if (intent_in_dummy(v)) return fail_named(2378);
            } else {
                if (!array || d->shape->rank != 1) return fail_named(2386);
                if (k == 3) {
                    if (define(2371)) return 1;
                    if (intent_in_dummy(v)) return fail_named(2378);
                }
            }
            {
                const il::Var* x = entity_of(v);
                if (!(x && (x->flags1 & scan::kVar1Dummy) && (x->flags2 & scan::kVar2Optional)) && ++present > 1)
                    return fail_named(2372);
            }
            return 0;
        case kMvbits:
            if (!integer_type(type)) return fail_named(2371);
            if (array) {
                if (scan::record_kind(v) == il::kind::kVar && assumed_size_array(static_cast<const il::Var*>(v)))
                    return fail(2110, v);
                if (first_rank < 0) {
                    first_rank = static_cast<int>(d->shape->rank);
                    first_array = d;
                } else if (static_cast<int>(d->shape->rank) != first_rank) {
                    return fail(2380);
                } else if (!(d->shape->flags & kShapeNotConstant) &&
                           !(first_array->shape->flags & kShapeNotConstant)) {
                    for (std::uint32_t i = 0; i < d->shape->rank; ++i) {
                        std::int64_t a = 0, b = 0;
                        if (constant_value(d->shape->extents[i], &a) &&
                            constant_value(first_array->shape->extents[i], &b) && a != b)
                            return fail(2380);
                    }
                }
            }
            if (k == 1) from_type = type;
            if (k == 2 || k == 3 || k == 5) {
                std::int64_t n = 0;
                if (constant_value(v, &n)) {
                    if (n < 0) return fail(2377);
                    constants[k] = v;
                }
            }
            if (k == 4) {
                to_type = type;
                to_scalar = !array;
                if (!array && array_seen) return fail(2380);
                const int m = definable(v, 2383);
                if (m == 2387) return fail_named(2387);
                if (m) return fail(2383);
            }
            if (k == 5 && to_scalar && (array_seen || array)) return fail(2380);
            if (array) array_seen = true;
            return 0;
        case kCpuTime:
            if (!real_type(type)) return fail_named(2371);
            if (scalar(2379) || define(2379)) return 1;
            if (intent_in_dummy(v)) return fail_named(2378);
            return 0;
        case kFree: {
            const int want = (fe2_unit_state().fe2_mode_flags & kModeAddress64) ? kInteger8 : kInteger4;
            if (type != want) return fail_named(2371);
            if (scalar(2379) || define(2379)) return 1;
            if (auto* x = const_cast<il::Var*>(entity_of(v)); x && !(x->flags1 & scan::kVar1Initialised))
                x->flags1 |= kVar1DefinedIndirectly;
            return 0;
        }
        case kDvchk: case kInvalop: case kOvefl: case kUndfl: case kBreak:
            if (!logical_type(type)) return fail_named(2371);
            return scalar(2386) || define(2379);
        case kFlush: case kExit:
            if (!integer_type(type)) return fail_named(2371);
            return scalar(2386);
        case kError: case kPrecfill: case kPrompt:
            if (type != kCharacter) return fail_named(2371);
            return scalar(2386);
        case kGetcl:
            if (type != kCharacter) return fail_named(2371);
            return scalar(2386) || define(2379);
        case kSystem:
            if (k == 1 ? type != kCharacter : !logical_type(type)) return fail_named(2371);
            return scalar(2386);
        case kIostatMsg:
            if (k == 1 ? !integer48(type) : type != kCharacter) return fail_named(2371);
            return scalar(2386) || (k == 2 && define(2379));
        case kGetenv:
            if (type != kCharacter) return fail_named(2371);
            return scalar(2386) || (k == 2 && define(2379));
        default: return 0;
        }
    }

    // The MVBITS checks of constant positions and lengths against the bit sizes.
    int check_mvbits_constants() {
        if (from_type && to_type && from_type != to_type) fe2_diagnose_entity_at(2382, nullptr, r.line, r.column);
        std::int64_t from_pos = 0, len = 0, to_pos = 0;
        const bool has_len = constants[3] && constant_value(constants[3], &len);
        if (constants[2] && constant_value(constants[2], &from_pos)) {
            const int size = bit_size(from_type);
            if (from_pos > size || (has_len && from_pos + len > size)) return fail(2381);
        }
        if (constants[5] && constant_value(constants[5], &to_pos)) {
            const int size = bit_size(to_type ? to_type : from_type);
            if (to_pos > size || (has_len && to_pos + len > size)) return fail(2384);
        }
        code = from_type == kInteger1 ? 254 : from_type == kInteger2 ? 255 : from_type == kInteger8 ? 257 : 256;
        return 0;
    }
};

bool entry_name(const il::Spl* name) {
    const il::Pud* u = fe2_statement_state().unit;
    for (const il::Sed* e = u ? u->entries : nullptr; e; e = static_cast<const il::Sed*>(static_cast<const void*>(e->link))) {
        const il::Spl* n = e->name;
        if (n && name && n->length == name->length && std::memcmp(n->text(), name->text(), n->length) == 0)
            return true;
    }
    return false;
}

bool internal_procedure(const il::Spl* name) {
    const il::Pud* u = fe2_statement_state().unit;
    for (const il::Pud* c = u ? u->first_child : nullptr; c; c = static_cast<const il::Pud*>(static_cast<const void*>(c->link)))
        if ((c->unit_kind == 3 || c->unit_kind == 4) && c->name && c->name->length == name->length &&
            std::memcmp(c->name->text(), name->text(), name->length) == 0)
            return true;
    return false;
}

// Analyses the argument's token list with the marks of its use.
int analyse_argument(scan::ActualArgument& e, int code, int k) {
    if (scan::record_kind(e.value) != kExpressionKind || (e.flags & scan::kArgumentByValue)) return -1;
    auto* first = static_cast<front::Dex*>(e.value);
    if (first->form == scan::kFormValArgument || first->form == scan::kFormRefArgument) return -1;
    if (!referenced_only(code, k)) mark_defined_actual(first);
    const void* value = nullptr;
    Dco* d = nullptr;
    if (analyse_token_list(first, &value, &d)) return 1;
    e.value = const_cast<void*>(value);
    e.descriptor = d ? d : descriptor_of(value);
    return 0;
}

// A DEX token list of one LOGICAL constant.
front::Dex* logical_token(bool value) {
    const std::uint32_t word = value ? 1 : 0;
    auto* t = fe2_arena().make<front::Dex>(kExpressionKind);
    t->op = 48;
    t->operand = front::make_constant(managed_target() ? kLogical1 : kLogical4, 0, &word);
    return t;
}

// SYSTEM always has three arguments: DOSBOX true and SPAWN false where
// they are not given.
void supply_system_arguments(scan::ArgumentList& list) {
    std::vector<scan::ActualArgument*> e;
    for (scan::ActualArgument* a = list.first; a; a = a->next) e.push_back(a);
    auto append = [&](bool value) {
        auto* a = fe2_arena().make<scan::ActualArgument>(il::kind::kAae);
        a->owner = &list;
        a->value = logical_token(value);
        if (e.empty()) list.first = a;
        else e.back()->next = a;
        e.push_back(a);
        ++list.count;
    };
    if (e.size() == 3 && !e[1]->value) e[1]->value = logical_token(true);
    if (e.size() == 1) append(true);
    if (e.size() == 2) append(false);
}

}  // namespace

int check_intrinsic_subroutine_call(const il::Spl* name, scan::ProcedureReference& r, bool analysed, int* failed) {
    *failed = 0;
    int code = intrinsic_subroutine_code(name, 0, 1);
    if (!code) return 0;
    const driver::OptionBlock* o = fe2_options();
    Fe2UnitState& us = fe2_unit_state();
    auto silenced = [&](int number) {
        const std::uint32_t saved = us.fe2_message_gate;
        us.fe2_message_gate |= kGateFolded;
        diagnose_at_reference(number, name, r);
        us.fe2_message_gate = saved;
        *failed = 1;
        return 0;
    };
    const bool f95 = o && o->language_level == '9';
    if (code < 861) {
        if (!f95) return silenced(2370);
        if (code == kCpuTime && o->not_fortran95) return silenced(2218);
    } else if (code <= kIntrup) {
        if (!o || !o->extension_language || (o->extension_language == 1 && o->no_intrinsic)) return 0;
        if (code == kIntrup) return silenced(2700);
    } else if (code == kFree) {
        if (!o || !o->malloc_free) return 0;
    } else if (code == kLdtoken && !managed_target()) {
        return 0;
    }
    scan::ArgumentList* list = r.arguments;
    const int n = list ? list->count : -1;
    auto fail = [&](int number) {
        const std::uint32_t saved = us.fe2_message_gate;
        us.fe2_message_gate |= kGateFolded;
        diagnose_at_reference(number, name, r);
        us.fe2_message_gate = saved;
        *failed = 1;
        return 1;
    };
    if (!count_fits(code, n)) return fail(2372);
    if (const int m = match_intrinsic_keywords(list, code, 0, 0, 0)) return fail(m - 41 + 2270);
    if (code == kSystem && list) supply_system_arguments(*list);
    if (internal_procedure(name)) {
        fe2_diagnose_entity(2521, name);
        *failed = 1;
        return 1;
    }
    if (entry_name(name)) return 0;
    Checker c{code, name, r};
    int k = 0;
    for (scan::ActualArgument* e = list ? list->first : nullptr; e; e = e->next) {
        ++k;
        e->position = static_cast<std::uint16_t>(k);
        if (!e->value) continue;
        if (analysed) {
            const std::uint8_t kind = scan::record_kind(e->value);
            if (kind == il::kind::kPud || kind == il::kind::kErd || kind == il::kind::kLbd ||
                (e->flags & scan::kArgumentByValue))
                return fail(2385);
        } else {
            const int a = analyse_argument(*e, code, k);
            if (a < 0) return fail(2385);
            if (a > 0) {
                *failed = 1;
                return 1;
            }
        }
        if (c.check(k, *e)) {
            *failed = 1;
            return 1;
        }
    }
    if (c.code == kMvbits && c.check_mvbits_constants()) {
        *failed = 1;
        return 1;
    }
    code = c.code;
    if (code == kSystemClock && c.wide_clock) code = 301;
    if (code == kRandomSeed) code = 302;
    if (code == kFree && (us.fe2_mode_flags & kModeAddress64)) code = 907;
    const il::Pud* unit = fe2_statement_state().unit;
    if (unit && (unit->unit_attributes & il::pud_attr::kPure)) {
        const bool impure = (code >= 250 && code <= 253) || (code >= 258 && code <= 260) || code == 301 ||
                            code == 302 || (o && o->extension_language && code >= 861 && code <= 880);
        if (impure) return fail(2544);
    }
    r.callee = note_service_routine(code, 4);
    r.reference_form = scan::kDfrCallIntrinsic;
    r.form |= scan::kDfrFormSubroutine;
    r.procedure_marks |= scan::kDfrMarkPure;
    r.array_reference |= scan::kDfrElementalArray;
    r.procedure_class = 1;
    if (code == 256) r.linkage_marks |= scan::kDfrLinkageMvbits4;
    if (references_recorded()) {
        fe2_record_references(&r, 1);
        int j = 0;
        for (const scan::ActualArgument* e = list ? list->first : nullptr; e; e = e->next) {
            ++j;
            if (!e->value) continue;
            const bool use = (c.code >= 254 && c.code <= 257 && j != 4) || (code == 302 && j == 2);
            fe2_record_references(e->value, use ? 1 : 3);
        }
    }
    return 1;
}

}  // namespace rzq::sema
