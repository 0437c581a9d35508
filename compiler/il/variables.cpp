#include "il/variables.h"

#include <cstring>

#include "il/backend_env.h"
#include "il/front_records.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"

namespace rzq::il {
namespace {

const char* const kStorageClassNames[] = {nullptr,  "extr_com", "extr_ref", "static",    "static_sav",
                                          "auto",   "dynamic",  "dummy",    "fort_local"};

const char* const kAreaKindNames[] = {
    nullptr,         "instakunder4k", "instak", "outstak", "auto",     "dynamic",
    "staticunder4k", "static",        "staticnonbase", "staticunix", "ecm", "common",
    "scom",          "vsu",           "dynamicae", "darg",   "module",   "const",
    "extinit",       "extref",        "staticconst", "staticinitial", nullptr, nullptr,
    nullptr,         nullptr,         nullptr,  nullptr,   nullptr,    nullptr,
    nullptr,         "sp",            "fp",     "GOT_base", "cw"};

template <class T>
void push(T*& head, T* record) {
    record->link = head;
    head = record;
}

Iod* deepest_first_descendant(Iod* node) {
    while (node->first_child) node = node->first_child;
    return node;
}

}  // namespace

const char* storage_class_name(int code) {
    return code >= 0 && code <= 8 ? kStorageClassNames[code] : nullptr;
}

const char* area_kind_name(int code) {
    return code >= 0 && code <= 34 ? kAreaKindNames[code] : nullptr;
}

// ---- variables --------------------------------------------------------------------

Var* new_var(Ted* descriptor, const char* name) {
    Var* v = new_perm_record<Var>(kind::kVar);
    v->storage_class = storage_class::kAuto;
    v->alignment = static_cast<std::uint8_t>(descriptor->alignment);
    v->type = descriptor->type;
    v->cleared_byte = 0;
    v->flag_byte = kVarByteFlagMade;
    if (name) {
        v->name.spelling = make_spelling(name);
    } else {
        v->name.number = ++backend_env().variable_counter;
        v->flags |= var_flag::kNumbered;
    }
    v->descriptor = descriptor;
    return v;
}

Var* add_pud_var(Pud* unit, Ted* descriptor, const char* name) {
    Var* v = new_var(descriptor, name);
    v->nesting_level = unit->nesting_level;
    push(unit->variables, v);
    return v;
}

Var* new_area_base_var(Pud* unit, std::uint8_t area) {
    Ted* descriptor = type_descriptor(pointer_type());
    Var* v = new_perm_record<Var>(kind::kVar);
    v->type = descriptor->type;
    v->alignment = static_cast<std::uint8_t>(descriptor->alignment);
    v->descriptor = descriptor;
    v->storage_class = storage_class::kAuto;
    v->flags = var_flag::kBase1 | var_flag::kBase2 | var_flag::kNumbered | var_flag::kP;
    v->name.number = ++backend_env().variable_counter;
    v->coordinate_id = -1;
    v->nesting_level = unit->nesting_level;
    v->area_kind = area;
    // The stack and frame pointers live in esp and ebp.
    if (area == area_kind::kSp || area == area_kind::kFp) v->flag_byte |= kVarByteFlagRegister;
    push(unit->variables, v);
    return v;
}

Var* pud_fp_var(Pud* unit) {
    if (!unit->fp_var) unit->fp_var = new_area_base_var(unit, area_kind::kFp);
    return unit->fp_var;
}

Var* pud_sp_var(Pud* unit) {
    if (!unit->sp_var) unit->sp_var = new_area_base_var(unit, area_kind::kSp);
    return unit->sp_var;
}

bool is_auto_var(const Var* variable) { return variable->storage_class == storage_class::kAuto; }

int var_storage_group(const Var* variable) {
    switch (variable->storage_class) {
        case storage_class::kStatic:
        case storage_class::kStaticSav:
            return 1;
        case storage_class::kAuto:
        case storage_class::kFortLocal:
            return 2;
        default:
            return 0;
    }
}

Var* copy_var(const Var* variable, Pud* unit) {
    Var* v = new_perm_record<Var>(kind::kVar);
    *v = *variable;
    v->link = nullptr;
    if (unit) push(unit->variables, v);
    return v;
}

CommonBlock* copy_common_block(const CommonBlock* block, Pud* unit, bool no_initial_values) {
    auto* c = static_cast<CommonBlock*>(alloc_perm(sizeof(CommonBlock)));
    *c = *block;
    c->next = nullptr;
    if (no_initial_values) c->flags &= static_cast<std::uint16_t>(~kCommonInitialised);
    CommonMember** tail = &c->members;
    for (const CommonMember* m = block->members; m; m = m->next) {
        auto* n = static_cast<CommonMember*>(alloc_perm(sizeof(CommonMember)));
        *n = *m;
        n->next = nullptr;
        Var* v = copy_var(m->symbol, unit);
        v->nesting_level = unit->nesting_level;
        v->coordinate_id = 0;
        v->offset = 0;
        v->layout_flags &= ~var_layout::kOffsetAssigned;
        v->storage_group = nullptr;
        v->area_kind = 0;
        v->common_block = c;
        if (no_initial_values) {
            v->value_list = nullptr;
            v->flags1 &= ~kVar1Initialised;
            v->companion = nullptr;
        }
        n->symbol = v;
        *tail = n;
        tail = &n->next;
    }
    CommonBlock** end = &unit->common_blocks;
    while (*end) end = &(*end)->next;
    *end = c;
    return c;
}

Prg* copy_prg(const Prg* prg, Pud* unit) {
    Prg* p = new_perm_record<Prg>(kind::kPrg);
    *p = *prg;
    p->link = nullptr;
    p->flags &= static_cast<std::uint8_t>(~prg_flag::kNamed);
    if (unit) push(unit->prgs, p);
    return p;
}

// ---- value records ----------------------------------------------------------------

Std* new_std(ValueTypeCode type) {
    Std* s = new_perm_record<Std>(kind::kStd);
    s->type = type;
    return s;
}

Prg* new_prg(ValueTypeCode type, Pud* unit) {
    Prg* p = new_perm_record<Prg>(kind::kPrg);
    p->type = type;
    push(unit->prgs, p);
    return p;
}

Ctd* new_ctd(ValueTypeCode type, Record* first, Record* second) {
    Ctd* c = new_perm_record<Ctd>(kind::kCtd);
    c->type = type;
    c->first = first;
    c->second = second;
    return c;
}

namespace {
void add_map_entry(CopyMap* map, Record* old_record, Record* new_record) {
    auto* e = static_cast<CopyMapEntry*>(alloc_temp_zeroed(sizeof(CopyMapEntry)));
    e->old_record = old_record;
    e->new_record = new_record;
    e->next = map->head;
    map->head = e;
}
}  // namespace

Std* map_std(Std* old_value, CopyMap* map) {
    Std* s = new_std(old_value->type);
    add_map_entry(map, old_value, s);
    return s;
}

Ctd* map_ctd(Ctd* old_value, CopyMap* map) {
    Record* first = old_value->first;
    Record* second = old_value->second;
    if (first && first->kind == kind::kStd) first = map_std(static_cast<Std*>(first), map);
    if (second && second->kind == kind::kStd) second = map_std(static_cast<Std*>(second), map);
    Ctd* c = new_ctd(old_value->type, first, second);
    add_map_entry(map, old_value, c);
    return c;
}

Record* find_mapped(const CopyMap* map, const Record* old_record) {
    for (const CopyMapEntry* e = map ? map->head : nullptr; e; e = e->next)
        if (e->old_record == old_record) return e->new_record;
    return nullptr;
}

Record* find_mapped_std(const CopyMap* map, const Record* old_value) {
    Record* found = find_mapped(map, old_value);
    if (!found) report_internal_error(kIeNoMappedValue);
    return found;
}

// ---- spellings and loop records -------------------------------------------------

Spl* make_spelling(const char* text) {
    std::size_t length = std::strlen(text);
    Spl* s = new_perm_record<Spl>(kind::kSpl, length + 1);
    s->length = static_cast<std::uint16_t>(length);
    std::memcpy(s->text(), text, length + 1);
    return s;
}

char* copy_spelling_text(char* buffer, const Spl* spelling) {
    const Spl* source = spelling->link ? static_cast<const Spl*>(spelling->link) : spelling;
    std::memcpy(buffer, source->text(), source->length);
    buffer[source->length] = '\0';
    return buffer;
}

Iod* next_iod(int mode, Iod* node) {
    if (mode == 1) {
        if (node->not_root == 0) return deepest_first_descendant(node);
        if (node->link) return deepest_first_descendant(static_cast<Iod*>(node->link));
        return node->parent;
    }
    if (node->first_child) return node->first_child;
    for (Iod* n = node; n; n = n->parent)
        if (n->link) return static_cast<Iod*>(n->link);
    return nullptr;
}

Iod* copy_iod_tree(const Iod* node, Pud* context, IodOperandMap map) {
    if (!node) return nullptr;
    Iod* copy = new_perm_record<Iod>(kind::kIod);
    *copy = *node;
    copy->first_child = copy_iod_tree(node->first_child, context, map);
    copy->link = copy_iod_tree(static_cast<const Iod*>(node->link), context, map);
    for (Iod* child = copy->first_child; child; child = static_cast<Iod*>(child->link))
        child->parent = copy;
    if (map)
        for (int i = 0; i < 6; ++i) copy->operands[i] = map(node->operands[i], context);
    return copy;
}

Aad* new_aad(Pud* unit) {
    Aad* a = new_perm_record<Aad>(kind::kAad);
    a->field = 4;
    push(unit->aads, a);
    return a;
}

Vtd* new_vtd(std::uint8_t sub_kind, Pud* unit) {
    Vtd* v = new_perm_record<Vtd>(kind::kVtd);
    v->type = sub_kind;
    push(unit->vtds, v);
    return v;
}

// ---- helper-routine records -----------------------------------------------------

namespace {
Record*& routine_list() { return current_compile_unit()->routine_list; }
}  // namespace

Ind* find_or_add_ind(std::uint32_t key) {
    Record*& list = routine_list();
    if (key != 0)
        for (Record* r = list; r; r = r->link)
            if (r->kind == kind::kInd && static_cast<Ind*>(r)->key == key) return static_cast<Ind*>(r);
    Ind* ind = new_perm_record<Ind>(kind::kInd);
    ind->key = key;
    push(list, static_cast<Record*>(ind));
    return ind;
}

Lbd* find_or_add_lbd(std::int32_t key) {
    Record*& list = routine_list();
    auto key16 = static_cast<std::int16_t>(key);
    if (key != 0)
        for (Record* r = list; r; r = r->link)
            if (r->kind == kind::kLbd && static_cast<std::int16_t>(static_cast<Lbd*>(r)->key) == key16)
                return static_cast<Lbd*>(r);
    Lbd* lbd = new_perm_record<Lbd>(kind::kLbd);
    lbd->key = key16;
    push(list, static_cast<Record*>(lbd));
    return lbd;
}

}  // namespace rzq::il
