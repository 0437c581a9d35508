// The DATA statement driver: each item of the unit's DATA list has its
// object tokens turned into item records; and the initialization items of
// the unit and its hosts merged in front of the DATA list.
#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/temporaries.h"
#include "front/decl/declaration_statements.h"
#include "front/scan/declared_sizes.h"
#include "front/sema/derived_types.h"
#include "front/sema/data_statements.h"
#include "front/sema/entity_shapes.h"
#include "front/sema/fe2.h"

namespace rzq::sema {

using front::Dex;

namespace {

DataDriverState g_state;

constexpr std::uint8_t kOpenCode = 33, kCloseCode = 38, kObjectCode = 48;
constexpr std::uint8_t kProcedureReferenceKind = 167;

const driver::OptionBlock* options_of(const il::Pud& u) {
    if (u.option_block) return static_cast<const driver::OptionBlock*>(u.option_block);
    return driver::g_context ? driver::ctx().current_options : nullptr;
}

bool is_component(const il::Var* v) {
    const scan::Attributes* d = scan::attributes_of(v);
    return d && d->owning_type;
}

// The entity the chain's first item initializes (a path's last part).
il::Var* first_object_entity(void* chain) {
    switch (scan::record_kind(chain)) {
    case kDataComponentKind: {
        auto* p = static_cast<DataComponentPath*>(chain);
        return p->part_count ? p->parts[p->part_count - 1]->variable : nullptr;
    }
    case kDataVariableKind:
    case kDataElementKind:
    case kDataSectionKind:
    case kDataSubstringKind:
    case kDataElementSubstringKind:
    case kDataSectionSubstringKind: return static_cast<DataItem*>(chain)->variable;
    default: return nullptr;
    }
}

// An initialization's value against its object's shape: 1 after 2035.
int shapes_differ(il::Var* e, const void* value) {
    il::Var* v = as_var(value);
    std::int64_t ee[front::kMaxRank], ve[front::kMaxRank];
    const int er = entity_extents(e, ee);
    const int vr = v ? entity_extents(v, ve) : 0;
    if (er == 0) return vr != 0;
    if (vr == 0) return 0;
    if (er != vr) return 1;
    for (int i = 0; i < er; ++i)
        if (ee[i] >= 0 && ve[i] >= 0 && ee[i] != ve[i]) return 1;
    return 0;
}

// One item's objects; true when the component expansion took the item over.
bool walk_objects(decl::DataItem* item, decl::DataItem* previous, int* removed, decl::DataItem** last) {
    DataDriverState& s = g_state;
    const driver::OptionBlock* o = driver::g_context ? driver::ctx().current_options : nullptr;
    while (s.token) {
        Dex* t = s.token;
        int r = 0;
        if (t->op == kOpenCode && t->form == 0) {
            r = data_open_implied_do();
        } else if (t->op == kCloseCode && t->form == 0) {
            r = data_close_implied_do();
        } else if (t->op == kObjectCode) {
            // A token may wrap the designator the expression parser read.
            Dex* object = t;
            if (t->form == 0 && scan::record_kind(t->operand) == front::kExpressionKind)
                object = static_cast<Dex*>(t->operand);
            s.object = object;
            switch (object->form) {
            case 0:
                if (il::Var* v = as_var(object->operand); v && is_component(v)) {
                    expand_component_initialization(item, previous, removed, last);
                    return true;
                }
                if (object->operand) r = data_variable_object();
                break;
            case 1: r = data_array_object(); break;
            case 4: {
                const Dex* head = static_cast<const Dex*>(object->operand);
                const il::Var* v = head ? as_var(head->operand) : nullptr;
                if (is_array_entity(v)) {
                    r = data_array_object();
                } else {
                    if (o && o->f95_standard_level && s.stack->depth) fe2_diagnose_entity(3208, nullptr);
                    r = data_substring_object();
                }
                break;
            }
            case 7: r = data_component_object(); break;
            default: driver::report_fatal_error(101, 2903);
            }
        } else {
            driver::report_fatal_error(101, 2903);
        }
        if (r) {
            if (s.last_complete) *static_cast<void**>(s.last_complete) = nullptr;
            else s.first = nullptr;
            return false;
        }
        if (!s.stack->depth) s.last_complete = s.last;
        s.token = s.token->next;
    }
    // An implied DO left open is cut off.
    if (s.stack->depth) {
        if (s.last_complete) *static_cast<void**>(s.last_complete) = nullptr;
        else s.first = nullptr;
    }
    return false;
}

}  // namespace

DataDriverState& data_driver_state() { return g_state; }

void run_data_statements(il::Pud& u) {
    const driver::OptionBlock* o = options_of(u);
    const bool managed = o && o->managed_target;
    g_state = DataDriverState{};
    g_state.unit = &u;
    g_state.stack = fe2_arena().make<DataDoStack>(kDataDoStackKind);
    decl::DataItem* previous = nullptr;
    for (decl::DataItem* item = u.data_list; item;) {
        DataDoStack* stack = g_state.stack;
        *stack = DataDoStack{};
        stack->kind = kDataDoStackKind;
        g_state.item = item;
        g_state.token = item->objects;
        g_state.first = g_state.last = g_state.last_complete = nullptr;
        fe2_set_current_statement(item->statement);
        check_data_values(item->values);
        const bool initialization = item->values && !item->values->repeat;
        if (managed && initialization) {
            if (scan::record_kind(item->objects) == front::kExpressionKind) check_managed_initializations(item);
            previous = item;
            item = item->next;
            continue;
        }
        int removed = 0;
        decl::DataItem* last = nullptr;
        decl::DataItem* next = item->next;
        if (walk_objects(item, previous, &removed, &last)) {
            // The expansion put its items in front of the source item.
            if (last) previous = last;
            item = next;
            continue;
        }
        if (initialization && g_state.first) {
            il::Var* e = first_object_entity(g_state.first);
            if (e && shapes_differ(e, item->values->value)) {
                fe2_diagnose_entity(2035, e);
                g_state.first = nullptr;
            }
        }
        item->objects = static_cast<Dex*>(g_state.first);
        previous = item;
        item = item->next;
    }
    fe2_set_current_statement(u.first_statement);
    if (!managed) return;
    for (decl::DataItem** p = &u.data_list; *p;) {
        decl::DataItem* item = *p;
        if (item->values && !item->values->repeat && scan::record_kind(item->values->value) == kProcedureReferenceKind)
            *p = item->next;
        else
            p = &item->next;
    }
}

// ---- initialization items ------------------------------------------------------------

namespace {

int type_category(int type) {
    if (type >= 1 && type <= 14) return 1;
    if (type == 15 || type == 16 || type == 25 || type == 26) return 2;
    if (type == 17) return 3;
    if (type == 18) return 4;
    if (type == 19) return 5;
    if (type >= 20 && type <= 22) return 6;
    return 0;
}

il::Var* initialized_entity(const decl::DataItem& item) {
    const Dex* d = item.objects;
    if (scan::record_kind(d) == front::kExpressionKind) return as_var(d->operand);
    return as_var(d);
}

void merge_from_scope(const il::Pud& from, il::Pud& into) {
    decl::DataItem* run = nullptr;
    decl::DataItem** tail = &run;
    for (decl::DataItem* i = decl::initialization_items(from); i; i = i->next) {
        if (check_initialization_item(*i)) continue;
        auto* copy = data_record_arena().make<decl::DataItem>(decl::kDataItemKind);
        copy->objects = i->objects;
        copy->values = i->values;
        copy->statement = i->statement;
        *tail = copy;
        tail = &copy->next;
    }
    if (!run) return;
    *tail = into.data_list;
    into.data_list = run;
}

}  // namespace

int check_initialization_item(decl::DataItem& item) {
    if (!item.values || item.values->repeat || !item.statement) return 0;
    fe2_set_current_statement(item.statement);
    il::Var* e = initialized_entity(item);
    if (!e) return 0;
    const void* value = item.values->value;
    const il::Var* vv = as_var(value);
    int c = 0;
    if (vv) c = vv->type;
    else if (scan::record_kind(value) == il::kind::kCnt) c = static_cast<const il::Cnt*>(value)->type;
    const int a = e->type;
    int message = 0;
    const bool pointer = (e->flags2 & scan::kVar2Pointer) != 0;
    if (type_category(c) == 6) {
        if (a == 18) message = 2067;
    } else if (type_category(c) == type_category(a)) {
        int m = 0;
        if (a == 18 && c != 0 && vv &&
            derived_types_match(entity_derived_type(vv), entity_derived_type(e), kNamedComparison, &m))
            message = 2069;
    } else if (!(c == 0 && pointer)) {
        message = 2067;
    }
    if (!message) {
        if (is_array_entity(e)) {
            const std::int64_t s = is_array_entity(vv) ? entity_element_count(vv) : 0;
            if (!(s == 0 || pointer || s == entity_element_count(e))) message = 2068;
        } else if (is_array_entity(vv)) {
            message = 2068;
        }
    }
    if (!message) return 0;
    if (!(e->flags2 & kVar2InitialisationReported)) {
        e->flags2 |= kVar2InitialisationReported;
        fe2_diagnose_entity(message, nullptr);
    }
    return 1;
}

void merge_initialization_items(il::Pud& u) {
    const il::Pud* scopes[3] = {&u, u.parent, u.parent ? u.parent->parent : nullptr};
    bool any = false;
    for (const il::Pud* s : scopes) any = any || (s && decl::initialization_items(*s));
    if (!any) return;
    const void* saved = fe2_unit_state().fe2_position;
    for (const il::Pud* s : scopes)
        if (s) merge_from_scope(*s, u);
    fe2_set_current_statement(saved);
}

}  // namespace rzq::sema
