#include "front/const/services.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/base/option_block.h"
#include "front/const/constant_nodes.h"
#include "front/const/literals.h"
#include "front/const/temporaries.h"
#include "front/const/symbols.h"
#include "il/records.h"

namespace rzq::front {

namespace {

const driver::OptionBlock* options() { return driver::g_context ? driver::ctx().current_options : nullptr; }

// Hexadecimal images, byte by byte, of the largest finite values and of the
// smallest positive subnormal values.
void image(std::uint8_t* buffer, const char* hex) {
    for (int i = 0; hex[2 * i]; ++i) buffer[i] = static_cast<std::uint8_t>(std::strtoul(std::string(hex + 2 * i, 2).c_str(), nullptr, 16));
}

}  // namespace

int real_literal_bits(std::uint8_t* buffer, const char* text, int length, int kind) {
    const int size = kind == 4 ? 4 : kind == 5 ? 8 : 16;
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    bool negative = false;
    int i = 0;
    std::string digits;
    int before_point = -1;
    for (; i < length; ++i) {
        const char c = text[i];
        if (c == '+') continue;
        if (c == '-') {
            negative = true;
            continue;
        }
        if (c == '.') {
            before_point = static_cast<int>(digits.size());
            continue;
        }
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
            continue;
        }
        break;
    }
    if (before_point < 0) before_point = static_cast<int>(digits.size());
    std::int32_t exponent = 0;
    if (i < length && std::strchr("EeDdQq", text[i])) {
        std::uint32_t slot = 0;
        const int start = ++i;
        while (i < length && (std::isdigit(static_cast<unsigned char>(text[i])) || ((text[i] == '+' || text[i] == '-') && i == start)))
            ++i;
        if (i > start && numeric_literal_value(&slot, text + start, i - start, kInteger4) != kLiteralFits)
            slot = text[start] == '-' ? 0x80000000u : 0x7FFFFFFFu;
        exponent = static_cast<std::int32_t>(slot);
    }
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        if (negative) buffer[size - 1] = 0x80;  // -0.0 keeps its sign
        return kLiteralFits;
    }
    // Every digit goes to the correctly rounded host conversion.
    std::string significant = digits.substr(first);
    while (!significant.empty() && significant.back() == '0') significant.pop_back();
    const std::int64_t e10 = std::int64_t{exponent} + before_point - static_cast<std::int64_t>(first);
    const bool over = kind == 4 ? e10 >= 40 : kind == 5 ? e10 >= 310 : e10 > 4933;
    const bool under = kind == 4 ? e10 < -45 : kind == 5 ? e10 < -323 : e10 < -4965;
    int result = kLiteralFits;
    if (!over && !under) {
        const std::string number = "0." + significant + "e" + std::to_string(e10);
        if (kind == 4) {
            const float f = std::strtof(number.c_str(), nullptr);
            if (std::isinf(f)) result = kLiteralTooLarge;
            else if (f == 0) result = kLiteralTooSmall;
            else std::memcpy(buffer, &f, 4);
        } else if (kind == 5) {
            const double d = std::strtod(number.c_str(), nullptr);
            if (std::isinf(d)) result = kLiteralTooLarge;
            else if (d == 0) result = kLiteralTooSmall;
            else std::memcpy(buffer, &d, 8);
        } else {
            const _Float128 q = strtof128(number.c_str(), nullptr);
            if (q > 0 && q - q != 0) result = kLiteralTooLarge;
            else if (q == 0) result = kLiteralTooSmall;
            else std::memcpy(buffer, &q, 16);
        }
    } else {
        result = over ? kLiteralTooLarge : kLiteralTooSmall;
    }
    if (result == kLiteralTooLarge)
        image(buffer, kind == 4 ? "FFFF7F7F" : kind == 5 ? "FFFFFFFFFFFFEF7F" : "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFE7F");
    else if (result == kLiteralTooSmall)
        image(buffer, kind == 4 ? "01000000" : kind == 5 ? "0100000000000000" : "01000000000000000000000000000000");
    if (negative) buffer[size - 1] |= 0x80;
    return result;
}

int intrinsic_subroutine_code(const il::Spl* name, int check_mode, int intrup) {
    const driver::OptionBlock* o = options();
    std::string n(name->text(), name->length);
    if (o && o->a_U)
        for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Entry {
        const char* name;
        int code;
    };
    static const Entry kNames[] = {
        {"EXIT", 874},         {"FREE", 905},        {"DVCHK", 861},        {"ERROR", 867},
        {"FLUSH", 868},        {"GETCL", 869},       {"OVEFL", 865},        {"UNDFL", 866},
        {"BREAK", 879},        {"MVBITS", 256},      {"GETENV", 875},       {"NDPEXC", 864},
        {"PROMPT", 871},       {"SYSTEM", 872},      {"NBREAK", 880},       {"INTRUP", 881},
        {"INVALOP", 862},      {"CPU_TIME", 258},    {"PRECFILL", 870},     {"__LDTOKEN", 3524},
        {"IOSTAT_MSG", 873},   {"RANDOM_SEED", 253}, {"SYSTEM_CLOCK", 251}, {"DATE_AND_TIME", 250},
        {"RANDOM_NUMBER", 252},
    };
    int code = 0;
    for (const Entry& e : kNames)
        if (n == e.name) code = e.code;
    if (code == 881 && intrup != 1) code = 0;
    if (!code || check_mode != 1) return code;
    const bool f90 = o && o->language_level == '9';
    if ((code >= 250 && code <= 253) || code == 256) return f90 ? code : 0;
    if (code == 258) return f90 && !o->not_fortran95 ? code : 0;
    if (code >= 861 && code <= 881)
        return o && o->extension_language && !(o->extension_language == 1 && o->no_intrinsic) ? code : 0;
    if (code == 905) return o && o->malloc_free ? code : 0;
    if (code == 3524) return o && o->managed_target ? code : 0;
    return code;
}

std::uint32_t& generated_name_counter() { return driver::ctx().frontend_phase_number; }

il::Spl* make_generated_name() {
    std::uint32_t& counter = generated_name_counter();
    if (counter < 100000 || counter > 999999) driver::report_fatal_error(101, 999);
    const std::string text = "_" + std::to_string(counter) + "_";
    auto make = [&text]() {
        auto* s = static_cast<il::Spl*>(alloc_general(static_cast<std::uint32_t>(sizeof(il::Spl) + text.size() + 1)));
        s->kind = il::kind::kSpl;
        s->length = static_cast<std::uint16_t>(text.size());
        std::memcpy(s->text(), text.c_str(), text.size() + 1);
        return s;
    };
    il::Spl* name = make();
    const driver::OptionBlock* o = options();
    if (!o || !o->a_U) name->link = make();
    ++counter;
    return name;
}

Vid* get_namelist_item(const void* related, il::Var* entity) {
    // Without a compile unit there is none to keep the record.
    if (!driver::g_context) return nullptr;
    // Kept with the unit's constants: a new unit's CUD and entities may take
    // the addresses of the last unit's, whose items went with its work areas.
    auto& cache = unit_constants().namelist_items;
    if (auto it = cache.find(entity); it != cache.end()) return it->second;
    auto* vid = static_cast<Vid*>(alloc_general(static_cast<std::uint32_t>(sizeof(Vid))));
    vid->kind = kVidKind;
    vid->related = related;
    vid->entity = entity;
    il::Pud* unit = current_unit();
    while (unit && unit->nesting_level > entity->nesting_level && unit->parent) unit = unit->parent;
    if (unit) {
        vid->level = unit->nesting_level;
        vid->next = reinterpret_cast<Vid*>(unit->vid_list);
        unit->vid_list = reinterpret_cast<il::Record*>(vid);
    }
    cache[entity] = vid;
    return vid;
}

// ---- type comparison ----------------------------------------------------------------

namespace {

bool names_equal(const il::Spl* a, const il::Spl* b) { return a == b || il::same_spelling(a, b); }

struct Guard {
    const Guard* next;
    const void* a;
    const void* b;
};

bool guarded(const Guard* g, const void* a, const void* b) {
    for (; g; g = g->next)
        if ((g->a == a && g->b == b) || (g->a == b && g->b == a)) return true;
    return false;
}

const scan::DerivedTypeDef* type_of_component(const il::Var* c) {
    const auto* dpd = static_cast<const scan::Attributes*>(c->attributes);
    return dpd ? static_cast<const scan::DerivedTypeDef*>(dpd->derived_type) : nullptr;
}

bool size_constants_equal(const il::Var* x, const il::Var* y) {
    const il::Record* a = x->descriptor ? x->descriptor->size : nullptr;
    const il::Record* b = y->descriptor ? y->descriptor->size : nullptr;
    if (a == b) return true;
    if (!a || !b || a->kind != il::kind::kCnt || b->kind != il::kind::kCnt) return false;
    return static_cast<const Cnt*>(a)->word_pair() == static_cast<const Cnt*>(b)->word_pair();
}

bool same_text_any_case(const il::Spl* a, const il::Spl* b) {
    if (!a || !b || a->length != b->length) return false;
    for (std::uint16_t i = 0; i < a->length; ++i)
        if (std::tolower(static_cast<unsigned char>(a->text()[i])) !=
            std::tolower(static_cast<unsigned char>(b->text()[i])))
            return false;
    return true;
}

const il::Spl* original_name(const scan::DerivedTypeDef* t) { return t->full_name ? t->full_name : t->name; }

// The module whose specification part defines the type (read from a module
// file or defined in the module being compiled); null for a type of any
// other scope.
const il::Spl* defining_module(const scan::DerivedTypeDef* t) {
    const il::Pud* o = t->owner;
    if (!o || o->unit_kind != 7 || o->parent) return nullptr;
    if (!(t->type_flags & scan::kTypeFlagDefinedHere)) return o->name;
    for (const scan::DerivedTypeDef* d = o->info ? o->info->derived_types : nullptr; d; d = d->next)
        if (d == t) return o->name;
    return nullptr;
}

bool definitions_equal(const scan::DerivedTypeDef* a, const scan::DerivedTypeDef* b, const Guard* guard) {
    if (a == b) return true;
    // One definition of a module, whatever way it is reached, is one type.
    const il::Spl* ma = defining_module(a);
    const il::Spl* mb = defining_module(b);
    if (ma && mb && same_text_any_case(ma, mb) && same_text_any_case(original_name(a), original_name(b))) return true;
    // Other definitions make one type only when both are SEQUENCE types of
    // the same name and components.
    if (!(a->type_flags & scan::kTypeFlagSequence) || !(b->type_flags & scan::kTypeFlagSequence)) return false;
    if (!names_equal(original_name(a), original_name(b))) return false;
    const il::Var* x = a->first_component;
    const il::Var* y = b->first_component;
    for (; x && y; x = static_cast<const il::Var*>(x->link), y = static_cast<const il::Var*>(y->link)) {
        if (x->kind != y->kind) return false;
        if (x->kind != il::kind::kVar) continue;
        if (x->type != y->type || !names_equal(x->name.spelling, y->name.spelling)) return false;
        if ((x->shape_flags ^ y->shape_flags) & scan::kShapeArray) return false;
        if (x->type == kDerived) {
            const scan::DerivedTypeDef* tx = type_of_component(x);
            const scan::DerivedTypeDef* ty = type_of_component(y);
            if (!tx || !ty) return tx == ty;
            if (!guarded(guard, tx, ty)) {
                const Guard pushed{guard, tx, ty};
                if (!definitions_equal(tx, ty, &pushed)) return false;
            }
        } else if (!size_constants_equal(x, y)) {
            return false;
        }
    }
    return !x && !y;
}

}  // namespace

int trees_equal(const void* a, const void* b) {
    if (a == b) return 0;
    if (!a || !b) return 1;
    const std::uint8_t ka = scan::record_kind(a), kb = scan::record_kind(b);
    if (ka == il::kind::kSpl && kb == il::kind::kSpl)
        return names_equal(static_cast<const il::Spl*>(a), static_cast<const il::Spl*>(b)) ? 0 : 1;
    if (ka != scan::kDerivedTypeKind || kb != scan::kDerivedTypeKind) return 1;
    const auto* x = static_cast<const scan::DerivedTypeDef*>(a);
    const auto* y = static_cast<const scan::DerivedTypeDef*>(b);
    if (definitions_equal(x, y, nullptr)) return 0;
    for (const scan::DerivedTypeDef* base = y->base_class; base; base = base->base_class)
        if (definitions_equal(x, base, nullptr)) return 0;
    return 1;
}

// ---- routine records ----------------------------------------------------------------

namespace {
il::Record*& routine_list() {
    if (!driver::g_context || !driver::ctx().compile_unit) driver::report_fatal_error(101, 999);
    return driver::ctx().compile_unit->routine_list;
}
template <class T>
T* new_routine_record(std::uint8_t kind) {
    auto* r = new (alloc_general(static_cast<std::uint32_t>(sizeof(T)))) T();
    r->kind = kind;
    return r;
}
std::int16_t ind_code(const il::Record* r) {
    return static_cast<std::int16_t>(static_cast<const il::Ind*>(r)->key);
}
}  // namespace

il::Ind* note_helper_routine(int code, int type) {
    if (code == 1008) code = 169;
    il::Record*& list = routine_list();
    il::Record* after = nullptr;
    for (il::Record* r = list; r; r = r->link) {
        if (r->kind != il::kind::kInd) continue;
        const int c = ind_code(r);
        if (c > code) {
            after = r;
            continue;
        }
        if (c == code) {
            if (r->type == type) return static_cast<il::Ind*>(r);
            after = r;
            continue;
        }
        break;
    }
    auto* ind = new_routine_record<il::Ind>(il::kind::kInd);
    ind->type = static_cast<std::uint8_t>(type);
    ind->key = static_cast<std::uint32_t>(static_cast<std::int16_t>(code));
    il::Record*& slot = after ? after->link : list;
    ind->link = slot;
    slot = ind;
    return ind;
}

il::Lbd* note_service_routine(int code, int mode) {
    il::Record*& list = routine_list();
    const driver::OptionBlock* o = options();
    auto push_head = [&list](int c) {
        auto* lbd = new_routine_record<il::Lbd>(il::kind::kLbd);
        lbd->key = static_cast<std::int16_t>(c);
        lbd->link = list;
        list = lbd;
        return lbd;
    };
    auto find = [&list](int c) -> il::Lbd* {
        for (il::Record* r = list; r; r = r->link)
            if (r->kind == il::kind::kLbd && static_cast<std::int16_t>(static_cast<il::Lbd*>(r)->key) == static_cast<std::int16_t>(c))
                return static_cast<il::Lbd*>(r);
        return nullptr;
    };
    if (mode == 3) {
        if (o && o->managed_target && (code == 3522 || code == 3523 || code == 3530)) {
            if (!list) return push_head(code);
            auto* lbd = new_routine_record<il::Lbd>(il::kind::kLbd);
            lbd->key = static_cast<std::int16_t>(code);
            lbd->link = list->link;
            list->link = lbd;
            return lbd;
        }
        if (il::Lbd* found = find(code)) return found;
        return push_head(code);
    }
    if (il::Lbd* found = find(18)) return found;
    return push_head(code);
}

}  // namespace rzq::front
