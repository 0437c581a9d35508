#include "front/scan/scopes.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/constant_nodes.h"
#include "front/const/declaration_records.h"
#include "front/scan/declared_sizes.h"
#include "front/const/expression_copy.h"
#include "front/scan/module_files.h"
#include "front/scan/names.h"

namespace rzq::scan {

namespace {


ScopeTable* table_of(const il::Pud* scope) {
    return scope && scope->info ? scope->info->scope_table : nullptr;
}

bool matches(const ScopeEntry& e, const char* text, std::uint32_t length) {
    return name_equals(e.name, text, length);
}

ScopeEntry* new_entry(ScopeContext& c, ScopeTable& table, std::uint32_t bucket, int cls,
                      il::Spl* name) {
    auto* e = c.scope_area->make<ScopeEntry>(kScopeEntryKind);
    e->symbol_class = static_cast<std::uint8_t>(cls);
    e->name = name;
    e->next = table.buckets[bucket];
    table.buckets[bucket] = e;
    return e;
}

// An entry made tentatively marks the unit information.
void note_tentative(ScopeContext& c, const ScopeEntry& e, il::Pud* searched, int kind) {
    if (kind == kLookupTentative || !(e.flags & kEntryTentative)) return;
    il::Pud* s = c.check.executable ? c.scope : searched;
    if (s && s->info) s->info->flags |= kInfoTentativeUsed;
}

il::Ted* promoted(ScopeContext& c, int code) {
    return c.types ? c.types->get(code) : nullptr;
}

// A type record of the entity's own: the same code and copy flag, the
// length expression deep-copied.
void copy_for_entity(ScopeContext& c, il::Ted*& type) {
    if (!type) return;
    auto* copy = c.permanent->make<il::Ted>(il::kind::kTed);
    *copy = *type;
    copy->link = nullptr;
    if (record_kind(type->size) == kExpressionKind) {
        ExpressionCopyContext e{c.permanent, c.items, c.info};
        copy->size = as_record(copy_expression_tree(e, reinterpret_cast<const Dex*>(type->size)));
    }
    type = copy;
}

// The entity goes to the head of the letter's back-link list.
void add_back_link(ScopeContext& c, const ImplicitLetter& letter, void* object) {
    if (!(letter.flags & kLetterKeepBackLinks) || !letter.declaring) return;
    auto* cell = c.scope_area->make<Der>(kDerKind);
    cell->object = object;
    cell->next = letter.declaring->back_links;
    letter.declaring->back_links = cell;
}

// The DPD's derived type, and its mark when that is an enumeration type.
void set_derived_type(Attributes& d, const void* derived) {
    d.derived_type = derived;
    if (record_kind(derived) == kDerivedTypeKind &&
        (static_cast<const DerivedTypeDef*>(derived)->type_flags & kTypeFlagEnumeration))
        d.attributes |= kAttrEnumerationType;
}

il::Var* dummy_of(void* object) {
    il::Var* v = nullptr;
    if (record_kind(object) == il::kind::kVar) v = static_cast<il::Var*>(object);
    else if (record_kind(object) == kReferenceNodeKind) v = static_cast<ReferenceNode*>(object)->var;
    return v && (v->flags1 & kVar1Dummy) ? v : nullptr;
}

}  // namespace

std::uint32_t hash_name(const char* text, std::uint32_t length) {
    std::uint32_t h = 0;
    for (std::uint32_t i = 0; i < length; i += 4) {
        std::uint32_t w = 0;
        for (std::uint32_t k = 0; k < 4 && i + k < length; ++k)
            w |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i + k])) << (8 * k);
        h ^= w;
    }
    return h % kScopeBuckets;
}

ScopeEntry* find_entry_of_class(const ScopeTable& table, const char* text, std::uint32_t length,
                                int requested) {
    for (ScopeEntry* e = table.buckets[hash_name(text, length)]; e; e = e->next)
        if (matches(*e, text, length) && !classes_live_apart(requested, e->symbol_class)) return e;
    return nullptr;
}

int find_name_in_scope(ScopeContext& c, ScopeEntry** out, const il::Pud* scope, int mode) {
    const ScopeTable* table = table_of(scope);
    ScopeEntry* e = nullptr;
    if (mode == 1) e = c.last_scanned ? c.last_scanned->next : nullptr;
    else if (table) e = table->buckets[c.lexer->hash % kScopeBuckets];
    while (e && !matches(*e, c.lexer->token, c.lexer->length)) e = e->next;
    c.last_scanned = e;
    *out = e;
    return e ? 1 : 0;
}

LookupResult lookup_symbol(ScopeContext& c, ScopeEntry** out, int mode, il::Pud* scope,
                           int requested, std::uint32_t class_mask, const LookupRequest& request,
                           int kind) {
    Lexer& lx = *c.lexer;
    const std::uint32_t bucket = lx.hash_token_name();   // cuts a name past 240 (1015)
    c.last_bucket = bucket;
    const char* text = lx.token;
    const std::uint32_t length = lx.length;
    const bool quiet = kind == kLookupQuiet || lx.suppress;
    il::Spl* seen_name = nullptr;   // a same-name entry of another name space
    il::Pud* searched = scope;
    ScopeEntry* found = nullptr;
    for (il::Pud* s = scope; s && !found;) {
        ScopeTable* table = table_of(s);
        if (!table) break;
        searched = s;
        for (ScopeEntry* e = table->buckets[bucket]; e; e = e->next) {
            if (!matches(*e, text, length)) continue;
            if (s != scope && (e->flags & kEntryConstructorDo)) continue;
            if (classes_live_apart(requested, e->symbol_class)) {
                seen_name = e->name;
                continue;
            }
            found = e;
            break;
        }
        if (found || mode == kLookupLocal) break;
        s = s->parent;
    }
    ScopeTable* home = table_of(scope);
    if (!home) driver::report_fatal_error(101, 1993);
    if (!found) {
        // The entry's name record is the entity's too: it outlives the scope area.
        RecordArena& names = c.permanent ? *c.permanent : *c.scope_area;
        il::Spl* name = seen_name ? seen_name
                                     : make_name(names, text, lx.written, length, c.options.keep_case);
        ScopeEntry* e = new_entry(c, *home, bucket, requested, name);
        if (kind == kLookupTentative) e->flags |= kEntryTentative;
        if (c.made_entries) c.made_entries->push_back(e);
        *out = e;
        c.last_found = e;
        return {0, bucket};
    }
    c.last_found = found;
    if (searched == scope && !c.made_entries) found->flags &= static_cast<std::uint16_t>(~kEntryConstructorDo);
    if (found->flags & kEntryNotUsable) {
        if (!quiet && c.check.sink) c.check.sink->symbol_message(1736, found->name, true);
        return {1, bucket};
    }
    if (found->flags & kEntryAmbiguous) {
        if (!quiet && c.check.sink) c.check.sink->symbol_message(1754, found->name, true);
        return {1, bucket};
    }
    if (mode == kLookupLocal && (found->flags & kEntryHostReference)) {
        *out = found;
        if (!quiet && c.check.sink) c.check.sink->symbol_message(1738, found->name, true);
        return {1, bucket};
    }
    if (mode == kLookupLocal && (found->flags & kEntryHostDeclaration)) {
        const int k = found->symbol_class;
        const bool data = requested == 0 || requested == symclass::kDataEntity;
        if ((requested == symclass::kDerivedType && k == symclass::kDerivedType) ||
            (data && (k == 0 || k == symclass::kDataEntity || k == symclass::kEnumerator))) {
            if (k == 0) found->symbol_class = static_cast<std::uint8_t>(requested);
            *out = found;
            note_tentative(c, *found, searched, kind);
            return {0, bucket};
        }
    }
    CheckContext check = c.check;
    check.scope = searched;
    if (lx.suppress) check.sink = nullptr;
    if (!check_name_class_conflict(check, *found, requested, class_mask, request,
                                   quiet ? kLookupQuiet : kind))
        return {1, bucket};
    if (found->symbol_class == 0) found->symbol_class = static_cast<std::uint8_t>(requested);
    ScopeEntry* result = found;
    if (searched != scope) {
        result = new_entry(c, *home, bucket, found->symbol_class, found->name);
        result->object = found->object;
        result->flags = static_cast<std::uint16_t>(found->flags & ~kEntryNotCopied &
                                                   ~(kEntryHostReference | kEntryHostDeclaration));
        result->flags |= mode == kLookupHostReference ? kEntryHostReference : kEntryHostDeclaration;
    } else if (mode == kLookupHostReference && (found->flags & kEntryHostDeclaration)) {
        found->flags = static_cast<std::uint16_t>((found->flags & ~kEntryHostDeclaration) |
                                                  kEntryHostReference);
        found->list = nullptr;
    }
    if (c.check.executable && dummy_of(result->object)) check_entry_dummy_reference(c, *result);
    const std::uint8_t object_kind = record_kind(result->object);
    if (object_kind == il::kind::kVar && !(result->flags & kEntryHostReference) &&
        kind != kLookupNoMark) {
        auto* v = static_cast<il::Var*>(result->object);
        if (v->attributes) attributes_of(v)->attributes |= kAttrReferenced;
    }
    *out = result;
    c.last_found = result;
    note_tentative(c, *result, searched, kind);
    return {0, bucket};
}

namespace {

void make_private(il::Var& v) {
    v.flags2 |= kVar2Private;
    if (v.attributes) attributes_of(v)->access = kAccessPrivate;
}

bool is_private(const il::Var& v) { return (v.flags2 & kVar2Private) != 0; }

GenericBlock* generic_list(const il::Pud& u) { return static_cast<GenericBlock*>(u.defined_operators); }


// Calls f(entry) for every entry of the table's 503 buckets.
template <class F>
void each_entry(ScopeTable* table, F f) {
    if (!table) return;
    for (ScopeEntry* bucket : table->buckets)
        for (ScopeEntry* e = bucket; e; e = e->next) f(*e);
}

// A default PRIVATE for one entry's object.
void make_object_private(void* object) {
    switch (record_kind(object)) {
    case il::kind::kVar:
        make_private(*static_cast<il::Var*>(object));
        break;
    case kReferenceNodeKind: {
        auto* n = static_cast<ReferenceNode*>(object);
        bool marked = false;
        auto* u = static_cast<il::Pud*>(n->procedure);
        if (record_kind(n->generic) == kGenericBlockKind) {
            static_cast<GenericBlock*>(n->generic)->flags |= kGenericPrivate;
            if (record_kind(u) == il::kind::kPud) u->flags |= kUnitPrivate;
            marked = true;
        } else if (record_kind(u) == il::kind::kPud) {
            u->flags |= kUnitPrivate;
            marked = true;
        } else if (record_kind(n->procedure_reference) == kProcedureNameKind) {
            static_cast<ProcedureName*>(n->procedure_reference)->flags |= kDonPrivate;
        } else if (n->var) {
            make_private(*n->var);
        }
        if (marked && record_kind(n->procedure_record) == il::kind::kSed)
            static_cast<il::Sed*>(n->procedure_record)->flags |= kProcedurePrivate;
        break;
    }
    case kTypeNameBindingKind:
        if (DerivedTypeDef* t = static_cast<TypeNameBinding*>(object)->definition) {
            t->type_flags |= kTypeFlagPrivate;
            if (t->class_object) make_private(*t->class_object);
        }
        break;
    case il::kind::kNln:
        static_cast<decl::NamelistGroup*>(object)->flags |= decl::kNamelistPrivate;
        break;
    case 0:   // no object yet
    case il::kind::kCom:
    case decl::kStatementFunctionKind:
        break;
    default:
        driver::report_fatal_error(101, 1999);
    }
}

// Names of procedures that were referenced get their records.
void note_procedure_references(ScopeContext& c, il::Pud& module, ScopeEntry& e) {
    if (record_kind(e.object) != kReferenceNodeKind) return;
    auto* n = static_cast<ReferenceNode*>(e.object);
    if (record_kind(n->procedure_reference) == kProcedureNameKind) {
        il::Var* v = static_cast<ProcedureName*>(n->procedure_reference)->var;
        if (v && !(v->flags1 & kVar1Dummy)) {
            v->flags2 |= kVarCalled;
            v->flags3 |= kVarCalled;
        }
        return;
    }
    if (n->procedure_reference || n->generic || !n->var || !(n->var->flags3 & kVarCalled)) return;
    auto* d = c.permanent->make<ProcedureName>(kProcedureNameKind);
    d->level = module.nesting_level;
    d->top_unit = static_cast<const il::Pud*>(c.check.top_unit);
    d->calling_convention = c.managed ? 10 : 4;
    d->name = d->external_name = e.name;
    d->type = n->type;
    d->var = n->var;
    d->derived_type = n->derived_type;
    d->node = n;
    if (n->flags & kRefPromoted) d->flags |= kDonPromoted;
    if (is_private(*n->var)) d->flags |= kDonPrivate;
    d->flags |= kDonFunction;
    if (module.info) {
        d->next = module.info->procedure_references;
        module.info->procedure_references = d;
    }
    n->procedure_reference = d;
}

// What a tentative entry stands for, unless it is private.
void* unreferenced_object(void* object) {
    switch (record_kind(object)) {
    case il::kind::kVar:
        return is_private(*static_cast<il::Var*>(object)) ? nullptr : object;
    case kReferenceNodeKind: {
        auto* n = static_cast<ReferenceNode*>(object);
        if (auto* g = static_cast<GenericBlock*>(n->generic); record_kind(g) == kGenericBlockKind)
            return (g->flags & kGenericPrivate) ? nullptr : g;
        if (auto* u = static_cast<il::Pud*>(n->procedure); record_kind(u) == il::kind::kPud)
            return (u->flags & kUnitPrivate) ? nullptr : u;
        if (auto* d = static_cast<ProcedureName*>(n->procedure_reference);
            record_kind(d) == kProcedureNameKind)
            return (d->flags & kDonPrivate) ? nullptr : d;
        return nullptr;
    }
    case kTypeNameBindingKind: {
        DerivedTypeDef* t = static_cast<TypeNameBinding*>(object)->definition;
        return t && !(t->type_flags & kTypeFlagPrivate) ? t : nullptr;
    }
    case il::kind::kNln:
        return (static_cast<decl::NamelistGroup*>(object)->flags & decl::kNamelistPrivate) ? nullptr : object;
    case 0:
    case il::kind::kCom:
    case decl::kStatementFunctionKind:
        return nullptr;
    default:
        driver::report_fatal_error(101, 1999);
    }
}

void pass_message(ScopeContext& c, int number, const il::Spl* entity, const il::Spl* type,
                  const StatementNode* at) {
    if (c.pass_sink) c.pass_sink->unit_pass_message(number, entity, type, at);
    else if (c.check.sink) c.check.sink->symbol_message(number, entity, false);
}

// A private derived type of the module.
const DerivedTypeDef* private_type_of(const void* derived, const il::Pud& module) {
    if (record_kind(derived) != kDerivedTypeKind) return nullptr;
    auto* t = static_cast<const DerivedTypeDef*>(derived);
    return (t->type_flags & kTypeFlagPrivate) && t->owner == &module ? t : nullptr;
}

const DerivedTypeDef* private_type_of_var(const void* v, const il::Pud& module) {
    if (record_kind(v) != il::kind::kVar) return nullptr;
    const Attributes* d = attributes_of(static_cast<const il::Var*>(v));
    return d ? private_type_of(d->derived_type, module) : nullptr;
}

// A function's result variable: the PUD's, else its SED's.
const il::Var* result_of(const il::Pud& p) {
    if (p.result) return p.result;
    const void* sed = p.info ? p.info->procedure_record : nullptr;
    return record_kind(sed) == il::kind::kSed ? static_cast<const il::Sed*>(sed)->result : nullptr;
}

const DerivedTypeDef* private_dummy_type(const Der* dummies, const il::Pud& module) {
    for (const Der* d = dummies; d; d = d->next)
        if (const DerivedTypeDef* t = private_type_of_var(d->object, module)) return t;
    return nullptr;
}

// The private type of this module that the procedure's result or one of its
// dummy arguments (with entries, also those of its ENTRY points) has.
const DerivedTypeDef* private_interface_type(const il::Pud& p, const il::Pud& module,
                                             bool with_entries) {
    if (const DerivedTypeDef* t = private_type_of_var(result_of(p), module)) return t;
    if (const DerivedTypeDef* t = private_dummy_type(p.dummy_list, module)) return t;
    if (with_entries) {
        for (const il::Sed* e = p.entries; e; e = static_cast<const il::Sed*>(e->link))
            if (const DerivedTypeDef* t = private_dummy_type(e->dummies, module)) return t;
    }
    return nullptr;
}

bool procedure_is_private(const il::Pud& p) {
    if (p.flags & kUnitPrivate) return true;
    const void* sed = p.info ? p.info->procedure_record : nullptr;
    return record_kind(sed) == il::kind::kSed &&
           (static_cast<const il::Sed*>(sed)->flags & kProcedurePrivate);
}

// Public procedures whose interface has a private type of the module: 1195
// once per procedure, and 1194 at each public generic that lists one.
void check_private_interfaces(ScopeContext& c, il::Pud& module) {
    std::vector<const il::Pud*> reported;
    auto report_procedure = [&](const il::Pud& u, const DerivedTypeDef& t) {
        if (procedure_is_private(u)) return;
        for (const il::Pud* r : reported)
            if (r == &u) return;
        reported.push_back(&u);
        pass_message(c, 1195, u.name, t.name, u.first_statement);
    };
    for (const GenericBlock* g = generic_list(module); g; g = g->next) {
        if (record_kind(g) != kGenericBlockKind) continue;
        for (const Der* p = g->first; p; p = p->next) {
            auto* u = static_cast<const il::Pud*>(p->object);
            if (record_kind(u) != il::kind::kPud) continue;
            const DerivedTypeDef* t = private_interface_type(*u, module, false);
            if (!t) continue;
            report_procedure(*u, *t);
            if (!(g->flags & kGenericPrivate)) pass_message(c, 1194, g->name, t->name, g->statement);
        }
    }
    // The module procedures: those still on the contained list and those
    // the module's names stand for (a finished procedure leaves the list).
    auto check_module_procedure = [&](const il::Pud* u) {
        if (record_kind(u) != il::kind::kPud || (u->unit_kind != 8 && u->unit_kind != 9)) return;
        if (const DerivedTypeDef* t = private_interface_type(*u, module, true)) report_procedure(*u, *t);
    };
    for (const il::Pud* u = module.first_child; u; u = next_record(u)) check_module_procedure(u);
    each_entry(table_of(&module), [&](ScopeEntry& e) {
        if (record_kind(e.object) == kReferenceNodeKind)
            check_module_procedure(static_cast<const il::Pud*>(static_cast<ReferenceNode*>(e.object)->procedure));
    });
}

// Private types of this module in public places.
void check_private_types(ScopeContext& c, il::Pud& module) {
    if (!c.managed) {
        each_entry(table_of(&module), [&](ScopeEntry& e) {
            if (record_kind(e.object) != kTypeNameBindingKind) return;
            const DerivedTypeDef* t = static_cast<TypeNameBinding*>(e.object)->definition;
            // A PRIVATE statement in the definition hides the components.
            if (!t || (t->type_flags & (kTypeFlagPrivate | kTypeFlagPrivateComponents))) return;
            for (const il::Var* m = t->first_component; m; m = next_record(m)) {
                if (record_kind(m) != il::kind::kVar || !m->attributes) continue;
                if (const DerivedTypeDef* p = private_type_of(attributes_of(m)->derived_type, module))
                    pass_message(c, 1365, t->name, p->name, attributes_of(m)->declared_at);
            }
        });
    }
    for (const GenericBlock* g = generic_list(module); g; g = g->next) {
        if (record_kind(g) != kGenericBlockKind || (g->flags & kGenericPrivate)) continue;
        for (const Der* p = g->first; p; p = p->next) {
            auto* u = static_cast<const il::Pud*>(p->object);
            if (record_kind(u) != il::kind::kPud) continue;
            // A private specific is fine: users reach it through the generic.
            if (private_type_of_var(result_of(*u), module)) pass_message(c, 1189, g->name, u->name, g->statement);
        }
    }
    for (il::Var* v = module.variables; v; v = next_record(v)) {
        Attributes* d = attributes_of(v);
        if (!d || is_private(*v) || (v->flags3 & kVarCalled) || (d->attributes & kAttrExcluded)) continue;
        if (const DerivedTypeDef* p = private_type_of(d->derived_type, module)) {
            pass_message(c, 1170, v->name.spelling, p->name, d->declared_at);
            make_private(*v);
        }
    }
    for (ProcedureName* r = module.info ? module.info->procedure_references : nullptr; r; r = r->next) {
        if ((r->flags & kDonPrivate) || !(r->flags & kDonFunction) || !(r->flags & kDonExternal)) continue;
        if (const DerivedTypeDef* p = private_type_of(r->derived_type, module)) {
            pass_message(c, 1170, r->name, p->name, nullptr);
            r->flags |= kDonPrivate;
        }
    }
    check_private_interfaces(c, module);
}

void gather_module_common(ScopeContext& c, il::Pud& module) {
    CommonBlock* block = nullptr;
    CommonMember** tail = nullptr;
    const std::set<const il::Var*> named = interface_variables(module);
    for (il::Var* v = module.variables; v; v = next_record(v)) {
        const Attributes* d = attributes_of(v);
        if (!d || !(d->attributes & kAttrReferenced)) continue;
        // A PRIVATE POINTER or ALLOCATABLE variable's descriptor is storage
        // too: it joins the block, under a name no user sees; so does a
        // variable that a procedure's bounds or length names, which its
        // callers read.
        const bool storage = (v->flags2 & (kVar2Pointer | kVar2Allocatable)) != 0 || named.count(v);
        if ((v->flags2 & (kVar2NamedConstant | kVar2CommonMember)) || ((v->flags2 & kVar2Private) && !storage) ||
            (v->flags3 & (kVar3Excluded | kVarCalled)) || (v->flags1 & kVar1Excluded) ||
            (d->attributes & kAttrExcluded))
            continue;
        if (!block) {
            block = c.permanent->make<CommonBlock>(il::kind::kCom);
            block->name = module.name;
            block->next = module.common_blocks;
            module.common_blocks = block;
            tail = &block->members;
        }
        auto* m = c.permanent->make<CommonMember>(kCommonMemberKind);
        m->symbol = v;
        *tail = m;
        tail = &m->next;
        v->storage_class = kStorageCommon;
        v->flags2 |= kVar2CommonMember;
        attributes_of(v)->size_flags |= kSizeModuleCommon;
    }
    // The widest alignment first, so that no member of the storage (nor of
    // its users' copies of it) is misaligned.
    if (!block) return;
    std::vector<CommonMember*> members;
    for (CommonMember* m = block->members; m; m = m->next) members.push_back(m);
    // A POINTER, or an ALLOCATABLE array, is its descriptor, aligned as an address.
    const int address_alignment = c.address_mode == 2 ? 8 : 4;
    auto alignment = [&](const CommonMember* m) {
        const il::Var& v = *m->symbol;
        if ((v.flags2 & kVar2Pointer) || ((v.shape_flags & kShapeArray) && (v.flags2 & kVar2Allocatable)))
            return address_alignment;
        return v.descriptor ? static_cast<int>(v.descriptor->alignment) : 1;
    };
    std::stable_sort(members.begin(), members.end(),
                     [&](const CommonMember* a, const CommonMember* b) { return alignment(a) > alignment(b); });
    tail = &block->members;
    for (CommonMember* m : members) {
        *tail = m;
        tail = &m->next;
    }
    *tail = nullptr;
}

}  // namespace

void add_unreferenced_object(ScopeContext& c, void* object) {
    if (!c.info || !object) return;
    RecordArena* area = c.managed ? c.items : c.statement_local ? c.statement_local : c.scope_area;
    auto* cell = area->make<Der>(kDerKind);
    cell->object = object;
    cell->next = c.info->unreferenced;
    c.info->unreferenced = cell;
}

void report_unreferenced_entities(ScopeContext& c, il::Pud& unit) {
    for (il::Var* v = unit.variables; v; v = next_record(v)) {
        const Attributes* d = attributes_of(v);
        if (!d || !d->declared_at || is_private(*v)) continue;
        if ((v->flags2 & kVar2NamedConstant) || (v->flags3 & kVar3Excluded) || (v->flags1 & kVar1Excluded) ||
            (d->attributes & kAttrExcluded))
            continue;
        pass_message(c, 1662, v->name.spelling, nullptr, d->declared_at);
    }
    // The contained procedures: those still on the list and those the
    // unit's names stand for (a finished procedure leaves the list).
    std::vector<const il::Pud*> seen;
    auto check_contained = [&](const il::Pud* u) {
        if (record_kind(u) != il::kind::kPud) return;
        for (const il::Pud* s : seen)
            if (s == u) return;
        seen.push_back(u);
        const void* sed = u->info ? u->info->procedure_record : nullptr;
        if (record_kind(sed) != il::kind::kSed) return;
        if (static_cast<const il::Sed*>(sed)->flags & (kProcedureUsed | kProcedureExempt)) return;
        pass_message(c, 1680, u->name, nullptr, u->first_statement);
    };
    for (const il::Pud* u = unit.first_child; u; u = next_record(u)) check_contained(u);
    each_entry(table_of(&unit), [&](ScopeEntry& e) {
        if (record_kind(e.object) != kReferenceNodeKind) return;
        auto* u = static_cast<const il::Pud*>(static_cast<ReferenceNode*>(e.object)->procedure);
        if (record_kind(u) == il::kind::kPud && u->parent == &unit) check_contained(u);
    });
}

void end_of_unit_pass(ScopeContext& c, il::Pud& module, bool private_default) {
    ScopeTable* table = table_of(&module);
    const bool all_private = (module.access & kUnitDefaultPrivate) ||
                             (!(module.access & kUnitDefaultPublic) && private_default);
    if (all_private) {
        // The generics of names a PUBLIC statement gave stay public.
        std::vector<const GenericBlock*> named_public;
        each_entry(table, [&](ScopeEntry& e) {
            if (!(e.flags & kEntryPassedOver)) make_object_private(e.object);
            else if (record_kind(e.object) == kReferenceNodeKind)
                if (const void* g = static_cast<ReferenceNode*>(e.object)->generic; record_kind(g) == kGenericBlockKind)
                    named_public.push_back(static_cast<const GenericBlock*>(g));
            // A type's generic of its name goes with the type.
            if ((e.flags & kEntryPassedOver) && record_kind(e.object) == kTypeNameBindingKind)
                if (const DerivedTypeDef* t = static_cast<TypeNameBinding*>(e.object)->definition;
                    t && t->constructor_generic)
                    named_public.push_back(t->constructor_generic);
        });
        for (GenericBlock* g = generic_list(module); g; g = g->next) {
            if (record_kind(g) == kGenericBlockKind && !(g->flags & kGenericAccessGiven) &&
                std::find(named_public.begin(), named_public.end(), g) == named_public.end())
                g->flags |= kGenericPrivate;
        }
    }
    each_entry(table, [&](ScopeEntry& e) { note_procedure_references(c, module, e); });
    if (module.info && !(module.info->flags & kInfoTentativeUsed)) {
        UnitInfo* saved = c.info;
        c.info = module.info;
        each_entry(table, [&](ScopeEntry& e) {
            if (e.flags & kEntryTentative) add_unreferenced_object(c, unreferenced_object(e.object));
        });
        for (GenericBlock* g = generic_list(module); g; g = g->next) {
            if (record_kind(g) == kGenericBlockKind && (g->flags & kGenericTentative) &&
                !(g->flags & kGenericPrivate) && (g->flags & kGenericMarks12))
                add_unreferenced_object(c, g);
        }
        c.info = saved;
    }
    check_private_types(c, module);
    if (c.managed) {
        if (module.info && (module.info->flags & kInfoReportUnreferenced))
            report_unreferenced_entities(c, module);
        return;
    }
    gather_module_common(c, module);
}

int implicit_letter(char first) {
    if (first >= 'A' && first <= 'Z') return first - 'A';
    if (first == '$') return 26;
    if (first >= 'a' && first <= 'z') return 27 + (first - 'a');
    return -1;
}

void set_default_implicit_types(ScopeContext& c, ImplicitTable& table) {
    table.flags = 0;
    for (ImplicitLetter& l : table.letters) l = ImplicitLetter{};
    if (c.options.implicit_off || !c.types) return;
    const int integer_code = c.options.default_integer == 8   ? (c.options.unsigned_default ? 8 : 4)
                             : c.options.default_integer == 2 ? (c.options.unsigned_default ? 6 : 2)
                                                              : (c.options.unsigned_default ? 7 : 3);
    il::Ted* integer = c.types->get(integer_code);
    il::Ted* real = c.types->get(c.options.double_default_real ? 10 : 9);
    for (int i = 0; i < kImplicitLetters; ++i) {
        const int letter = i < 26 ? i : i == 26 ? -1 : i - 27;   // 0-25, $ none
        table.letters[i].type = letter >= 8 && letter <= 13 ? integer : real;
    }
}

ImplicitTable* copy_host_implicit_table(ScopeContext& c, const ImplicitTable& host) {
    auto* t = c.scope_area->make<ImplicitTable>(kImplicitTableKind);
    std::memcpy(t->letters, host.letters, sizeof t->letters);
    t->flags = host.flags & ~(kImplicitNoneSeen | kImplicitStatementSeen);
    for (ImplicitLetter& l : t->letters) l.flags &= static_cast<std::uint8_t>(~kLetterFromStatement);
    return t;
}

void apply_real_promotion(ScopeContext& c, il::Var& v) {
    int to = 0;
    if (c.options.promote_single && (v.type == 9 || v.type == 12)) to = v.type + 1;
    else if (c.options.promote_double && (v.type == 10 || v.type == 13)) to = v.type + 1;
    if (!to) return;
    v.type = static_cast<std::uint8_t>(to);
    if (il::Ted* t = promoted(c, to)) v.descriptor = t;
    v.flags2 |= kVar2Promoted;
}

il::Var* make_symbol_entry(ScopeContext& c, il::Var** entry, il::Spl* name, bool no_chain) {
    il::Var* v = *entry;
    if (v) {
        v->descriptor = c.pending_type;
        v->type = c.pending_type ? c.pending_type->type : 0;
        v->flags2 &= ~kVar2Promoted;
        if (v->attributes) set_derived_type(*attributes_of(v), c.pending_derived);
        apply_real_promotion(c, *v);
    } else {
        v = c.permanent->make<il::Var>(il::kind::kVar);
        auto* d = c.permanent->make<Attributes>(kAttributesKind);
        v->nesting_level = c.scope ? c.scope->nesting_level : 0;
        v->name.spelling = name;
        v->storage_class = kStorageDefault;
        v->attributes = d;
        d->declared_at = c.check.statement;
        d->name = name;
        if (c.check.executable) d->first_executable = c.check.statement;
        d->attributes = kAttrMade;
        d->top_unit = c.check.top_unit;
        d->access = kAccessPublic;
        const void* derived = nullptr;
        if (c.pending_type) {
            v->descriptor = c.pending_type;
            derived = c.pending_derived;
        } else {
            const int letter = name && name->length ? implicit_letter(name->text()[0]) : -1;
            if (letter < 0 || !c.implicit) driver::report_fatal_error(101, 1999);
            ImplicitLetter& l = c.implicit->letters[letter];
            v->descriptor = l.type;
            if (l.type && l.type->type == 18) derived = l.derived_type;
            add_back_link(c, l, v);
            if (l.flags & kLetterLengthNotConstant) {
                v->flags2 |= kVar2LengthNotConstant;
                d->size_flags |= kSizeLengthFromImplicit;
                if (c.info) note_nonconstant_size(*c.permanent, *c.info, *v, kSizeNoteLength, true, nullptr);
            }
            if ((l.flags & kLetterLengthNotConstant) || (l.type && (l.type->flags & kTypeCopyPerEntity)))
                copy_for_entity(c, v->descriptor);
        }
        v->type = v->descriptor ? v->descriptor->type : 0;
        apply_real_promotion(c, *v);
        if (!no_chain && c.scope) {
            v->link = c.scope->variables;
            c.scope->variables = v;
        }
        set_derived_type(*d, derived);
    }
    c.pending_type = nullptr;
    c.pending_derived = nullptr;
    *entry = v;
    return v;
}

ScopeEntry* enter_name(ScopeContext& c, il::Pud* scope, il::Spl* name, int cls) {
    ScopeTable* table = table_of(scope);
    if (!table || !name) return nullptr;
    for (ScopeEntry* e = table->buckets[hash_name(name->text(), name->length)]; e; e = e->next)
        if (matches(*e, name->text(), name->length)) return nullptr;
    return new_entry(c, *table, hash_name(name->text(), name->length), cls, name);
}

std::uint16_t take_over_dll_name(il::Pud* scope, ScopeEntry& entry) {
    std::uint16_t marks = 0;
    if (record_kind(entry.object) == kReferenceNodeKind) {
        auto* don = static_cast<ProcedureName*>(static_cast<ReferenceNode*>(entry.object)->procedure_reference);
        if (don) {
            if (don->dll & kDllExported) marks |= il::kCommonExported;
            if (don->dll & kDllImported) marks |= il::kCommonImported;
            UnitInfo* info = scope ? scope->info : nullptr;
            for (ProcedureName** p = info ? &info->procedure_references : nullptr; p && *p; p = &(*p)->next)
                if (*p == don) {
                    *p = don->next;
                    break;
                }
        }
    }
    entry.symbol_class = symclass::kCommonBlock;
    entry.object = nullptr;
    return marks;
}

ReferenceNode* make_reference_node(ScopeContext& c, ReferenceNode** out, il::Spl* name,
                                   il::Ted* type, bool keep_size) {
    auto* n = c.scope_area->make<ReferenceNode>(kReferenceNodeKind);
    n->name = name;
    if (type) {
        n->type = type;
    } else {
        const int letter = name && name->length ? implicit_letter(name->text()[0]) : -1;
        if (letter < 0 || !c.implicit) driver::report_fatal_error(101, 1999);
        ImplicitLetter& l = c.implicit->letters[letter];
        n->type = l.type;
        n->derived_type = l.derived_type;
        add_back_link(c, l, n);
        if ((l.flags & kLetterLengthNotConstant) || (l.type && (l.type->flags & kTypeCopyPerEntity)))
            copy_for_entity(c, n->type);
        if (n->type) {
            int code = n->type->type;
            if (c.options.promote_double && (code == 10 || code == 13)) {
                n->type = promoted(c, ++code);
                n->flags |= kRefPromoted;
            }
            if (c.options.promote_single && (code == 9 || code == 12)) {
                n->type = promoted(c, ++code);
                n->flags |= kRefPromoted;
            }
        }
        if (!keep_size && n->type && n->type->type == 17 && record_kind(n->type->size) == kExpressionKind)
            decl::evaluate_declared_sizes(c, n, nullptr, kSizeNoteLength);
    }
    *out = n;
    return n;
}

void check_entry_dummy_reference(ScopeContext& c, const ScopeEntry& entry) {
    const il::Sed* latest = c.state.entry_tail;
    il::Var* v = dummy_of(entry.object);
    if (!latest || !v) return;
    for (const Der* d = latest->dummies; d; d = d->next)
        if (d->object == v) return;
    if (!c.lexer->suppress && c.check.sink) c.check.sink->symbol_message(1187, entry.name, true);
}

il::Pud* make_unit_descriptor(ScopeContext& c, UnitScopeNode& node, il::Spl* name) {
    auto* u = c.permanent->make<il::Pud>(il::kind::kPud);
    u->unit_kind = node.kind;
    u->name = name;
    const std::uint8_t fixed = c.managed ? 10 : 4;
    const auto external = [](std::uint8_t kind) { return kind == 2 || kind == 5 || kind == 6; };
    if (node.flags & kScopeInterfaceBody) {
        u->nesting_level = static_cast<std::uint8_t>(c.scope ? c.scope->nesting_level : 1);
        u->convention = c.default_calling_convention;
    } else if ((node.flags & kScopeContained) && c.scope) {
        u->nesting_level = static_cast<std::uint8_t>(c.scope->nesting_level + 1);
        u->convention = fixed;
    } else if ((node.flags & kScopeEntry) && c.scope) {
        u->nesting_level = c.scope->nesting_level;
        u->convention = external(c.scope->unit_kind) ? c.default_calling_convention : fixed;
    } else {
        u->nesting_level = 1;
        u->convention = external(node.kind) ? c.default_calling_convention : fixed;
    }
    auto* info = c.items->make<UnitInfo>(kUnitInfoKind);
    info->name = name;
    info->top_unit = static_cast<il::Pud*>(const_cast<void*>(c.check.top_unit));
    u->info = info;
    node.descriptor = u;
    c.descriptors.push_back(u);
    c.descriptor_set.insert(u);
    return u;
}

il::Sed* make_procedure_record(ScopeContext& c, UnitScopeNode& node, il::Spl* name) {
    il::Pud* u = make_unit_descriptor(c, node, name);
    auto* p = c.permanent->make<il::Sed>(il::kind::kSed);
    p->name = name;
    p->unit = c.scope;
    p->parent_flags = c.scope ? c.scope->flags : 0;
    u->info->procedure_record = p;
    return p;
}

UnitScopeNode* next_unit_node(UnitScopeNode* current, UnitScopeNode* interface_bodies,
                              std::uint8_t unit_state, TakenNodes* taken) {
    UnitScopeNode* n = nullptr;
    if (unit_state == 7) n = interface_bodies;
    else if (current) n = (unit_state == 3 || unit_state == 5) ? current->contained : current->next;
    const UnitScopeNode* const first = n;
    if (taken && first)
        if (auto at = taken->find(first); at != taken->end()) n = at->second;
    while (n && (n->flags & kNodeUsed)) n = n->next;
    if (taken && first && n) (*taken)[first] = n;
    return n;
}

void release_unit_node(UnitScopeNode& node) { node.flags = static_cast<std::uint8_t>(node.flags & ~kNodeUsed); }

namespace {

// The scope's entry label (the current label record) and exit label;
// made only when the front-end work areas exist.
void make_scope_labels(ScopeContext& c, il::Pud& u) {
    if (!c.use_context || !driver::g_context || !driver::ctx().areas[front::kGeneralArea]) return;
    il::Oud* entry = nullptr;
    il::Oud* exit = nullptr;
    front::make_label(&entry, 0);
    entry->flags |= kLabelScopeEntry;
    front::make_label(&exit, 0);
    exit->flags |= kLabelScopeExit;
    u.entry_label = entry;
    u.exit_label = exit;
    c.state.label = entry;
}

// A target that keeps a list of its operator nodes is listed on by the copy
// too; the host's node must be on that list.
void link_operator_copy(ScopeContext& c, void* target, const GenericBlock& host_node, const GenericBlock& copy) {
    if (record_kind(target) != il::kind::kPud) return;
    auto* u = static_cast<il::Pud*>(target);
    if (!u->operator_nodes) return;
    bool listed = false;
    for (const OperatorLink* l = u->operator_nodes; l && !listed; l = l->next) listed = l->node == &host_node;
    if (!listed) driver::report_fatal_error(101, 1999);
    auto* link = c.permanent->make<OperatorLink>(kOperatorLinkKind);
    link->node = &copy;
    link->next = u->operator_nodes;
    u->operator_nodes = link;
}

// A contained procedure sees its host's generic blocks through copies that
// list the same specific procedures.
void copy_host_generics(ScopeContext& c, const il::Pud& host, il::Pud& inner) {
    GenericBlock** tail = reinterpret_cast<GenericBlock**>(&inner.defined_operators);
    while (*tail) tail = &(*tail)->next;
    for (auto* g = static_cast<const GenericBlock*>(host.defined_operators); g; g = g->next) {
        if (record_kind(g) != kGenericBlockKind || (g->flags & kGenericLocal) || (g->flags2 & kGeneric2NotCopied))
            continue;
        auto* copy = c.scope_area->make<GenericBlock>(kGenericBlockKind);
        *copy = *g;
        copy->next = nullptr;
        copy->first = copy->last = nullptr;
        copy->flags &= ~kGenericNotInherited;
        for (const Der* item = g->first; item; item = item->next) {
            auto* cell = c.scope_area->make<Der>(kDerKind);
            cell->object = item->object;
            if (copy->last) copy->last->next = cell;
            else copy->first = cell;
            copy->last = cell;
            link_operator_copy(c, item->object, *g, *copy);
        }
        *tail = copy;
        tail = &copy->next;
    }
}

FrameFields saved_fields(const HostFrame& f) {
    FrameFields s;
    s.flags = f.flags;
    s.executable_count = f.executable_count;
    s.label = f.label;
    s.item_tail = f.item_tail;
    s.derived_type_state = f.derived_type_state;
    s.data_tail = f.data_tail;
    s.capture_target = f.capture_target;
    s.entry_tail = f.entry_tail;
    s.equivalence_tail = f.equivalence_tail;
    s.common_tail = f.common_tail;
    s.namelist_tail = f.namelist_tail;
    s.define_file_list = f.define_file_list;
    s.type_bindings = f.type_bindings;
    s.size_tail = f.size_tail;
    s.derived_type_tail = f.derived_type_tail;
    return s;
}

void save_fields(HostFrame& f, const FrameFields& s) {
    f.flags = static_cast<std::uint16_t>(s.flags & 0xFFF);
    f.executable_count = s.executable_count;
    f.label = s.label;
    f.item_tail = s.item_tail;
    f.derived_type_state = s.derived_type_state;
    f.data_tail = s.data_tail;
    f.capture_target = s.capture_target;
    f.entry_tail = s.entry_tail;
    f.equivalence_tail = s.equivalence_tail;
    f.common_tail = s.common_tail;
    f.namelist_tail = s.namelist_tail;
    f.define_file_list = s.define_file_list;
    f.type_bindings = s.type_bindings;
    f.size_tail = s.size_tail;
    f.derived_type_tail = s.derived_type_tail;
}

}  // namespace

il::Pud* make_unit_scope(ScopeContext& c, UnitScopeNode& node) {
    node.flags |= kNodeUsed;
    c.state.flags &= static_cast<std::uint16_t>(~(frame::kUseAssociated | frame::kUnitStartDone));
    auto* made = static_cast<il::Pud*>(node.descriptor);
    const bool ours = made && c.descriptor_set.count(made);
    il::Pud* u = ours ? made : make_unit_descriptor(c, node, node.name);
    if (c.unit_state == 1) {   // a new unit
        c.option_copy = nullptr;
        c.child_tail = nullptr;
        c.sibling_names.host = nullptr;
    }
    u->option_block = copy_scope_options(c);
    if (c.use_context && driver::g_context) u->compile_unit = driver::ctx().compile_unit;
    il::Pud* host = c.unit_state == 1 ? nullptr : c.scope;   // a unit has no host
    const bool body = c.unit_state == 7;
    if (host && host != u) {
        if (body) {
            u->interface_host = host;
            u->flags |= kUnitInterfaceBody;
            u->info->host_level = host->nesting_level;
            if (host->info) {
                append_linked(reinterpret_cast<il::Pud*&>(host->info->interface_bodies), u);
            }
        } else {
            u->parent = host;
            if (il::Pud* tail = c.child_tail; tail && tail != u && tail->parent == host && !tail->link && host->first_child)
                tail->link = u;
            else
                append_linked(host->first_child, u);
            c.child_tail = u;
            if (host->info) host->info->flags |= kInfoHasContained;
            copy_host_generics(c, *host, *u);
        }
    }
    if (c.types) u->info->address_sizes = c.types->sizes;
    if (body) {
        auto* tie = c.scope_area->make<InterfaceBodyTie>(0);
        tie->host = host;
        tie->statement = c.check.statement;
        u->interface_tie = tie;
    } else {
        make_scope_labels(c, *u);
    }
    c.scope = u;
    c.info = u->info;
    u->info->scope_table = c.scope_area->make<ScopeTable>(kScopeTableKind);
    ImplicitTable* t;
    if ((c.unit_state == 3 || c.unit_state == 5) && c.implicit) {
        t = copy_host_implicit_table(c, *c.implicit);
    } else {
        t = c.scope_area->make<ImplicitTable>(kImplicitTableKind);
        set_default_implicit_types(c, *t);
    }
    u->info->implicit = t;
    c.implicit = t;
    if (c.unit_state == 3 || c.unit_state == 5 || c.unit_state == 7) ++c.unit_state;
    return u;
}

FrameFields fields_of_new_scope(const FrameFields& host, std::uint16_t kept_flags) {
    FrameFields fresh;
    fresh.item_tail = host.item_tail;
    fresh.derived_type_state = host.derived_type_state;
    fresh.flags = static_cast<std::uint16_t>(host.flags & kept_flags);
    fresh.type_keyword = host.type_keyword;
    fresh.declaration_state = host.declaration_state;
    fresh.result_state = host.result_state;
    fresh.open_derived_type = host.open_derived_type;
    fresh.early_scope = host.early_scope;
    return fresh;
}

il::Pud* open_contained_scope(ScopeContext& c, UnitScopeNode& node) {
    auto* f = c.scope_area->make<HostFrame>(kHostFrameKind);
    f->previous = c.frames;
    save_fields(*f, c.state);
    f->implicit = c.implicit;
    f->scope = c.scope;
    f->unit_state = c.unit_state;
    c.frames = f;
    c.state = fields_of_new_scope(c.state, frame::kUseAssociated | frame::kUnitStartDone);
    il::Pud* u = make_unit_scope(c, node);
    if (!u->first_statement) u->first_statement = c.check.statement;
    return u;
}

void pop_host_frame(ScopeContext& c) {
    HostFrame* f = c.frames;
    if (!f) driver::report_fatal_error(101, 1993);
    // A contained procedure stays on its host's list for the later phases.
    c.scope = f->scope;
    c.info = f->scope ? f->scope->info : nullptr;
    c.implicit = f->implicit;
    c.unit_state = f->unit_state;
    c.state = saved_fields(*f);   // the declaration bytes start afresh
    c.frames = f->previous;
}

driver::OptionNameNode* copy_scope_option_names(RecordArena& arena,
                                                const driver::OptionNameNode* list, int mode,
                                                bool keep_case) {
    driver::OptionNameNode* head = nullptr;
    driver::OptionNameNode** tail = &head;
    for (const driver::OptionNameNode* n = list; n; n = n->next) {
        auto* copy = arena.make<driver::OptionNameNode>(driver::kOptionNameNodeKind, n->length + 1u);
        copy->length = n->length;
        for (std::uint16_t i = 0; i < n->length; ++i) {
            char ch = n->text[i];
            if (mode == 1 && !keep_case && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
            copy->text[i] = ch;
        }
        *tail = copy;
        tail = &copy->next;
    }
    return head;
}

const driver::OptionBlock* copy_scope_options(ScopeContext& c) {
    if (c.option_copy) return c.option_copy;
    const driver::OptionBlock* from = c.unit_options;
    if (!from && c.use_context && driver::g_context) from = driver::ctx().current_options;
    if (!from) return nullptr;
    auto* copy = c.permanent->make<driver::OptionBlock>(driver::kOptionBlockKind);
    *copy = *from;
    copy->link = nullptr;
    copy->kind = driver::kOptionBlockKind;
    copy->y_names = copy_scope_option_names(*c.permanent, from->y_names, 1, c.options.keep_case);
    copy->inline_names = copy_scope_option_names(*c.permanent, from->inline_names, 2, c.options.keep_case);
    // The context keeps its own block: the driver copies each unit's options
    // into it, which would overwrite a unit's copy.
    c.option_copy = copy;
    return copy;
}

il::Spl* declare_unit_name(ScopeContext& c, il::Pud& unit, const il::Spl& name) {
    Lexer& lx = *c.lexer;
    const il::Spl* written = name.twin() ? name.twin() : &name;
    const std::uint32_t n = name.length < static_cast<std::uint32_t>(Lexer::kTokenLimit)
                                ? name.length
                                : static_cast<std::uint32_t>(Lexer::kTokenLimit);
    std::memcpy(lx.token, name.text(), n);
    lx.token[n] = '\0';
    std::memcpy(lx.written, written->text(), n);
    lx.written[n] = '\0';
    lx.length = n;
    lx.token_class = tok::kName;
    lx.name_blank = false;
    const bool quiet = lx.suppress;
    lx.suppress = true;
    il::Spl* r = make_name_from_token(lx, *c.permanent, c.options.keep_case);
    lx.suppress = quiet;
    unit.name = r;
    if (unit.info) unit.info->name = r;
    return r;
}

}  // namespace rzq::scan
