#include "front/const/temporaries.h"

#include <cstring>
#include <new>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/base/option_block.h"
#include "front/const/declaration_records.h"
#include "front/const/literals.h"
#include "rzv/storage_request.h"

namespace rzq::front {

namespace {

namespace rs = rzv::storage;

il::Ted* g_types = nullptr;
il::Cud* g_types_unit = nullptr;
std::uint32_t g_variable_counter = 1;
il::Pud* g_current_unit = nullptr;

template <class T>
T* make_record() {
    return new (alloc_general(static_cast<std::uint32_t>(sizeof(T)))) T();
}

const driver::OptionBlock* options() { return driver::g_context ? driver::ctx().current_options : nullptr; }

bool wide_addresses() {
    const driver::OptionBlock* o = options();
    return o && o->address_mode != 0;
}

bool has_size_operand(int type) { return type == kCharacter || type == kDerived || type == kNational; }

il::Ted* find_or_make_type(int type, Cnt* size, int alignment) {
    il::Ted*& list = temporary_types();
    const bool sized = has_size_operand(type);
    const std::int16_t wanted = static_cast<std::int16_t>(alignment ? alignment : 1);
    for (il::Ted* t = list; t; t = static_cast<il::Ted*>(t->link)) {
        if (t->type != type) continue;
        if (!sized) return t;
        if (t->size == size && size && size->kind == il::kind::kCnt && !(t->flags & 0x01) &&
            t->alignment == wanted)
            return t;
    }
    auto* t = make_record<il::Ted>();
    t->kind = il::kind::kTed;
    t->type = static_cast<std::uint8_t>(type);
    if (sized) {
        t->size = size;
        t->alignment = type == kCharacter ? 1 : type == kNational ? 2 : wanted;
    } else {
        // The type's own alignment: code generation reads it from the variable.
        t->alignment = static_cast<std::int16_t>(il::type_property_table[type].alignment);
    }
    t->link = list;
    list = t;
    return t;
}

}  // namespace

il::Ted*& temporary_types() {
    il::Cud* cud = driver::g_context ? driver::ctx().compile_unit : nullptr;
    if (cud != g_types_unit) {
        g_types_unit = cud;
        g_types = nullptr;
    }
    return g_types;
}

std::uint32_t& variable_counter() { return g_variable_counter; }

il::Pud* set_current_unit(il::Pud* unit) {
    il::Pud* previous = g_current_unit;
    g_current_unit = unit;
    return previous;
}
il::Pud* current_unit() { return g_current_unit; }

Ard* array_of(const il::Var* v) {
    return v && v->array_descriptor ? reinterpret_cast<Ard*>(v->array_descriptor) : nullptr;
}

il::Var* make_temporary(il::Var** out, int type, int rank, int chain_mode, Cnt* size, int record_size,
                        int alignment) {
    if (record_size != static_cast<int>(kVarRecordSize) || rank < 0 || rank > kMaxRank)
        driver::report_fatal_error(101, 999);
    const driver::OptionBlock* opts = options();
    // The managed target's attribute record and member list need the
    // managed type table, which is not built yet.
    if (opts && opts->managed_target) driver::report_fatal_error(101, 1999);
    il::Ted* ted = find_or_make_type(type, size, alignment);
    Ard* ard = nullptr;
    if (rank > 0) {
        auto* uld = make_record<Uld>();
        uld->kind = il::kind::kUld;
        uld->rank = static_cast<std::uint32_t>(rank);
        auto* szd = make_record<Szd>();
        szd->kind = il::kind::kSzd;
        szd->rank = static_cast<std::uint16_t>(rank);
        auto* sfd = make_record<Sfd>();
        sfd->kind = il::kind::kSfd;
        sfd->rank = static_cast<std::uint32_t>(rank);
        ard = make_record<Ard>();
        ard->kind = kArdKind;
        ard->type = ted;
        ard->uld = uld;
        ard->szd = szd;
        ard->sfd = sfd;
        ard->rank = static_cast<std::uint16_t>(rank);
    }
    auto* v = make_record<il::Var>();
    v->kind = il::kind::kVar;
    v->type = static_cast<std::uint8_t>(type);
    v->alignment = static_cast<std::uint8_t>(ted->alignment);
    v->cleared_byte = 0;
    v->flag_byte |= il::kVarByteFlagMade;
    v->storage_class = opts && opts->automatic_storage ? kStorageAuto : kStorageFortLocal;
    if (g_current_unit) v->nesting_level = g_current_unit->nesting_level;
    v->name.number = g_variable_counter++;
    v->flags |= kTemporaryNumbered;
    if (rank > 0) v->flags |= kTemporaryArray;
    v->descriptor = ted;
    v->array_descriptor = reinterpret_cast<il::Record*>(ard);
    if (chain_mode == 1 && g_current_unit) {
        v->link = g_current_unit->variables;
        g_current_unit->variables = v;
    }
    if (out) *out = v;
    return v;
}

il::Var* make_word_record_temporary(int count, int chain_mode, std::int32_t first_offset) {
    const bool wide = wide_addresses();
    const std::uint32_t word = wide ? 8 : 4;
    auto* type = make_record<scan::DerivedTypeDef>();
    type->kind = scan::kDerivedTypeKind;
    type->member_count = count;
    auto* dpd = make_record<scan::Attributes>();
    dpd->kind = scan::kAttributesKind;
    dpd->derived_type = type;
    const std::uint32_t bytes = word * static_cast<std::uint32_t>(count);
    Cnt* size = make_constant(kInteger4, 0, &bytes);
    il::Var* record = make_temporary(nullptr, kDerived, 0, chain_mode, size, kVarRecordSize, static_cast<int>(word));
    record->attributes = dpd;
    il::Var* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* c = make_record<il::Var>();
        c->kind = il::kind::kVar;
        c->type = static_cast<std::uint8_t>(wide ? kInteger8 : kInteger4);
        c->alignment = static_cast<std::uint8_t>(word);
        c->flags1 |= kVarGroupMember;
        c->attributes = dpd;
        c->offset = first_offset + static_cast<std::int32_t>(word) * i;
        if (previous) previous->link = c;
        else type->first_component = c;
        previous = c;
    }
    return record;
}

il::Var* word_record_component(const il::Var* record, int n) {
    const auto* dpd = static_cast<const scan::Attributes*>(record->attributes);
    const auto* type = static_cast<const scan::DerivedTypeDef*>(dpd->derived_type);
    il::Var* c = type->first_component;
    for (int i = 1; c && i < n; ++i) c = static_cast<il::Var*>(c->link);
    return c;
}

il::Var* make_array_descriptor(il::Var* entity, int chain_mode, std::int32_t first_offset, int extra,
                               int initial_value_mode) {
    const driver::OptionBlock* opts = options();
    if (opts && opts->managed_target) driver::report_fatal_error(101, 1999);  // the address companion
    if (entity->flags1 & kVarGroupMember) chain_mode = 0;
    Ard* ard = array_of(entity);
    // A declared entity's rank is its array specification's; its bounds are
    // read from the descriptor where it is referenced.
    const scan::Attributes* attributes = entity->attributes ? scan::attributes_of(entity) : nullptr;
    const auto* spec = !ard && attributes && attributes->kind == scan::kAttributesKind
                           ? static_cast<const decl::ArraySpec*>(attributes->dimension)
                           : nullptr;
    const int rank = ard ? ard->rank : spec ? static_cast<int>(spec->rank) : 0;
    const int count = static_cast<int>(rs::descriptor_words(static_cast<std::uint32_t>(rank))) + (rank && extra ? 1 : 0);
    il::Var* d = make_word_record_temporary(count, chain_mode, first_offset);
    entity->companion = d;
    d->flags2 |= kVar2DescriptorObject;
    if (ard && (entity->flags & 0x40) && !(entity->flags1 & kVarGroupMember) &&
        (!(entity->flags & 0x200) || initial_value_mode == 1)) {
        const std::uint32_t zero[2] = {0, 0}, one[2] = {1, 0};
        const int t = bound_type();
        d->value_list = reinterpret_cast<il::Record*>(make_value_run(make_constant(t, 0, one), make_constant(t, 0, zero)));
        d->flags2 |= 0x40;
    }
    if (ard) {
        // Components count from 1, the descriptor's words from 0.
        auto word = [&](std::uint32_t w) { return word_record_component(d, static_cast<int>(w) + 1); };
        ard->total_size = word(rs::word_byte_size);
        ard->szd->count = word(rs::word_element_count);
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(rank); ++i) {
            ard->uld->bounds[i][0] = word(rs::dimension_word(i, rs::dimension_lower));
            ard->uld->bounds[i][1] = word(rs::dimension_word(i, rs::dimension_upper));
            ard->sfd->multipliers[i] = word(rs::dimension_word(i, rs::dimension_multiplier));
            ard->szd->extents[i] = word(rs::dimension_word(i, rs::dimension_extent));
        }
    }
    return d;
}

ValueItem* make_value_run(const Cnt* count, const void* value) {
    auto* r = make_record<ValueItem>();
    r->kind = scan::kValueItemKind;
    r->repeat = count;
    r->value = value;
    return r;
}

int bound_type() { return wide_addresses() ? kInteger8 : kInteger4; }

Cnt* bound_constant(std::int64_t v) {
    const std::uint64_t u = static_cast<std::uint64_t>(v);
    const std::uint32_t words[2] = {static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(u >> 32)};
    return make_constant(bound_type(), 0, words);
}

std::int64_t integer_value(const Cnt* c) {
    switch (c->type) {
        case kInteger8: return static_cast<std::int64_t>(c->word_pair());
        case kUnsigned8: return static_cast<std::int64_t>(c->word_pair());
        case kUnsigned1: case kUnsigned2: case kUnsigned4: return c->word(0);
        default: return static_cast<std::int32_t>(c->word(0));
    }
}

}  // namespace rzq::front
