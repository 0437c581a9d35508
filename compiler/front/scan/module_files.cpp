// A module unit's image for its module information file, and the reading
// of the modules a scope's USE statements name.
#include "front/scan/module_files.h"

#include <algorithm>
#include <cctype>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "driver/base/command_line.h"
#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/declaration_records.h"
#include "front/scan/fe1.h"
#include "front/scan/names.h"
#include "front/scan/scopes.h"
#include "front/scan/specification_items.h"
#include "platform/platform.h"

namespace rzq::scan {

namespace {

// The message of a module found and read whose entities cannot be
// associated yet.
constexpr int kModuleNotUsable = 1742;
constexpr int kModuleNotFound = 1743;
constexpr int kModuleFileTruncated = 1744;
constexpr int kModuleFileVersion = 1745;
constexpr int kModuleFileChecksum = 1746;
constexpr int kNotModuleFile = 1747;
constexpr int kNotModuleEntity = 1748;
constexpr int kPrivateModuleEntity = 1749;
constexpr int kModuleHadErrors = 1751;
constexpr int kModuleFileMalformed = 1753;

std::string text_of(const il::Spl* name) { return name ? std::string(name->text(), name->length) : std::string(); }

modfile::Dimension dimension_of(std::uint8_t shape) {
    modfile::Dimension d;
    d.deferred = shape;
    return d;
}

modfile::Object object_of(il::Var& v, const std::vector<const void*>& types) {
    modfile::Object o;
    o.name = text_of(v.name.spelling);
    if (v.flags2 & kVar2Pointer) o.flags |= modfile::entity_flag::kPointer;
    if (v.flags2 & kVar2Allocatable) o.flags |= modfile::entity_flag::kAllocatable;
    if (v.flags1 & kVar1Target) o.flags |= modfile::entity_flag::kTarget;
    if (v.flags1 & kVar1IntentIn) o.flags |= modfile::entity_flag::kIntentIn;
    if (v.flags1 & kVar1IntentOut) o.flags |= modfile::entity_flag::kIntentOut;
    if (v.flags1 & kVar1IntentInout) o.flags |= modfile::entity_flag::kIntentIn | modfile::entity_flag::kIntentOut;
    o.type.code = v.type;
    o.type.length = v.descriptor ? static_cast<std::int32_t>(v.descriptor->size_bytes) : -1;
    const Attributes* d = attributes_of(&v);
    if (d && d->derived_type) {
        const auto at = std::find(types.begin(), types.end(), d->derived_type);
        if (at != types.end())
            o.type.derived = modfile::first_entity_record + static_cast<std::uint32_t>(at - types.begin());
    }
    if (const auto* spec = d ? static_cast<const decl::ArraySpec*>(d->dimension) : nullptr)
        for (std::uint32_t i = 0; i < spec->rank && i < 31; ++i) o.dims.push_back(dimension_of(spec->shape));
    return o;
}

bool is_private_var(const il::Var& v) {
    const Attributes* d = attributes_of(&v);
    return (v.flags2 & kVar2Private) || (d && d->access == kAccessPrivate);
}


bool simple_type(const Fe1Unit& u, const modfile::TypeRef& t) {
    return t.derived == modfile::kNoRecord && t.code != il::type::kChar && t.code != il::type::kStruct &&
           u.types.get(t.code) != nullptr;
}

bool simple_scalar(const Fe1Unit& u, const modfile::Object& o) {
    return o.dims.empty() && simple_type(u, o.type) &&
           !(o.flags & (modfile::entity_flag::kPointer | modfile::entity_flag::kAllocatable));
}

il::Spl* name_record(Fe1Unit& u, const std::string& text) {
    std::string written = text;
    for (char& c : written) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return make_name(u.permanent_area(), text.c_str(), written.c_str(), static_cast<std::uint32_t>(text.size()),
                     u.options().a_U != 0);
}

// The names the USE record makes visible: each entity's local names.
std::map<std::string, std::vector<std::string>> visible_names(const modfile::Image& m, const UseRecord& r) {
    std::map<std::string, std::vector<std::string>> out;
    std::set<std::string> renamed;
    for (const UseItem* item = r.first_item; item; item = item->next) {
        if (item->item_kind != kUseItemName || !item->name) continue;
        const std::string entity = text_of(item->name);
        out[entity].push_back(text_of(item->local_name ? item->local_name : item->name));
        if (item->local_name) renamed.insert(entity);
    }
    if (r.full_use)
        for (const modfile::Entity& e : m.entities)
            if (e.access == modfile::Access::kPublic && !e.object.name.empty() && !renamed.count(e.object.name) &&
                !out.count(e.object.name))
                out[e.object.name].push_back(e.object.name);
    for (auto& [entity, names] : out) {
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
    }
    return out;
}

// A procedure's dummy argument or result: a scalar of its type.
il::Var* interface_object(Fe1Unit& u, const modfile::Object& o) {
    u.scopes.pending_type = u.types.get(o.type.code);
    il::Var* v = nullptr;
    make_symbol_entry(u.scopes, &v, name_record(u, o.name), true);
    v->flags3 |= kVar3ExplicitType;
    return v;
}

// The visible module procedures: each a unit of its kind whose host is a
// module unit of the module's name, so that calls reach the module's own
// linker names, with its dummy arguments and result.
void associate_procedures(Fe1Unit& u, const modfile::Image& m,
                          const std::map<std::string, std::vector<std::string>>& visible) {
    RecordArena& arena = u.permanent_area();
    il::Pud* host = nullptr;
    for (const modfile::Entity& e : m.entities) {
        const auto at = visible.find(e.object.name);
        if (e.kind != modfile::RecordKind::kProcedure || at == visible.end()) continue;
        if (!host) {
            host = arena.make<il::Pud>(il::kind::kPud);
            host->unit_kind = 7;
            host->nesting_level = 1;
            host->name = make_name(arena, m.name.c_str(), m.name.c_str(), static_cast<std::uint32_t>(m.name.size()), true);
        }
        auto* unit = arena.make<il::Pud>(il::kind::kPud);
        unit->unit_kind = e.code;
        unit->name = make_name(arena, e.object.name.c_str(), e.object.name.c_str(),
                               static_cast<std::uint32_t>(e.object.name.size()), true);
        unit->parent = host;
        // A module procedure's own convention and level, as its module gives them.
        unit->convention = u.scopes.managed ? 10 : 4;
        unit->nesting_level = 2;
        Der** tail = &unit->dummy_list;
        for (const modfile::Object& o : e.members) {
            il::Var* d = interface_object(u, o);
            d->flags1 |= kVar1Dummy;
            if ((o.flags & modfile::entity_flag::kIntentIn) && (o.flags & modfile::entity_flag::kIntentOut))
                d->flags1 |= kVar1IntentInout;
            else if (o.flags & modfile::entity_flag::kIntentIn) d->flags1 |= kVar1IntentIn;
            else if (o.flags & modfile::entity_flag::kIntentOut) d->flags1 |= kVar1IntentOut;
            d->storage_class = kStorageDummy;
            auto* cell = arena.make<Der>(kDerKind);
            cell->object = d;
            *tail = cell;
            tail = &cell->next;
        }
        il::Ted* type = nullptr;
        if (e.code == 9) {
            unit->result = interface_object(u, e.object);
            type = unit->result->descriptor;
        }
        il::Spl* local = name_record(u, at->second[0]);
        ScopeEntry* entry = enter_name(u.scopes, u.scopes.scope, local,
                                       e.code == 8 ? symclass::kModuleSubroutine : symclass::kModuleFunction);
        if (!entry) continue;
        ReferenceNode* node = nullptr;
        make_reference_node(u.scopes, &node, local, type, false);
        node->procedure = unit;
        if (type) node->flags |= kRefTyped;
        entry->object = node;
    }
}

// Associates the module's variables with the scope: the module storage
// becomes a block of the storage's name in the scope, its visible members
// named by their local names. False, with nothing made, when the USE makes
// visible what cannot be associated yet.
bool associate_module(Fe1Unit& u, const modfile::Image& m, const UseRecord& r) {
    const auto visible = visible_names(m, r);
    std::vector<const modfile::Entity*> storage;
    for (const modfile::Entity& e : m.entities) {
        if (e.kind == modfile::RecordKind::kVariable && e.storage_index >= 0) {
            if (!simple_scalar(u, e.object)) return false;
            storage.push_back(&e);
        }
        const auto at = visible.find(e.object.name);
        if (at == visible.end() || e.object.name.empty()) continue;
        if (at->second.size() != 1) return false;
        if (e.kind == modfile::RecordKind::kVariable && e.storage_index >= 0) continue;
        if (e.kind != modfile::RecordKind::kProcedure || (e.code != 8 && e.code != 9)) return false;
        if (e.code == 9 && !simple_scalar(u, e.object)) return false;
        for (const modfile::Object& d : e.members)
            if (!simple_scalar(u, d)) return false;
    }
    std::sort(storage.begin(), storage.end(),
              [](const modfile::Entity* a, const modfile::Entity* b) { return a->storage_index < b->storage_index; });
    il::Pud* scope = u.scopes.scope;
    if (!scope || !scope->info || !scope->info->scope_table || !r.module) return false;
    // A local name the scope already has (its own name, a dummy argument).
    const ScopeTable& table = *scope->info->scope_table;
    for (const auto& [entity, names] : visible) {
        const auto length = static_cast<std::uint32_t>(names[0].size());
        for (const ScopeEntry* e = table.buckets[hash_name(names[0].c_str(), length)]; e; e = e->next)
            if (name_equals(e->name, names[0].c_str(), length)) return false;
    }
    associate_procedures(u, m, visible);
    if (storage.empty()) return true;
    auto* block = u.permanent_area().make<CommonBlock>(il::kind::kCom);
    block->name = r.module->name;
    block->statement = r.first_statement;
    CommonMember** tail = &block->members;
    for (const modfile::Entity* e : storage) {
        const auto at = visible.find(e->object.name);
        il::Spl* name = name_record(u, at != visible.end() ? at->second[0] : e->object.name);
        ScopeEntry* entry = at != visible.end() ? enter_name(u.scopes, scope, name, symclass::kDataEntity) : nullptr;
        u.scopes.pending_type = u.types.get(e->object.type.code);
        il::Var* v = nullptr;
        make_symbol_entry(u.scopes, &v, name, false);
        v->flags3 |= kVar3ExplicitType;
        v->storage_class = kStorageCommon;
        v->flags2 |= kVar2CommonMember;
        v->common_block = block;
        if (entry) entry->object = v;
        auto* member = u.permanent_area().make<CommonMember>(kCommonMemberKind);
        member->symbol = v;
        *tail = member;
        tail = &member->next;
    }
    CommonBlock** end = &scope->common_blocks;
    while (*end) end = &(*end)->next;
    *end = block;
    return true;
}

}  // namespace

modfile::Image module_image(il::Pud& module, const driver::OptionBlock& options) {
    modfile::Image m;
    m.name = text_of(module.name);
    m.options[1] = 0;
    m.options[0] = static_cast<std::uint8_t>((options.a_U ? 0x2 : 0) | (options.a_c ? 0x4 : 0));
    m.options[2] = static_cast<std::uint8_t>(options.language_level);
    m.options[3] = static_cast<std::uint8_t>(options.source_dialect);
    if (UnitInfo* info = module.info)
        for (auto* r = static_cast<UseRecord*>(info->pending_use); r; r = r->next)
            if (r->module && !r->intrinsic) m.uses.push_back(text_of(r->module->name));

    // Types first, so that entities can name them by record index.
    std::vector<const void*> types;
    if (const ScopeTable* table = module.info ? module.info->scope_table : nullptr)
        for (const ScopeEntry* head : table->buckets)
            for (const ScopeEntry* e = head; e; e = e->next)
                if (record_kind(e->object) == kTypeNameBindingKind)
                    if (const DerivedTypeDef* t = static_cast<const TypeNameBinding*>(e->object)->definition)
                        if (std::find(types.begin(), types.end(), t) == types.end()) types.push_back(t);
    for (const void* p : types) {
        const auto* t = static_cast<const DerivedTypeDef*>(p);
        modfile::Entity e;
        e.kind = modfile::RecordKind::kType;
        e.access = (t->type_flags & kTypeFlagPrivate) ? modfile::Access::kPrivate : modfile::Access::kPublic;
        e.object.name = text_of(t->name);
        for (il::Var* c = t->first_component; c; c = next_record(c))
            if (c->kind == il::kind::kVar && c->name.spelling) e.members.push_back(object_of(*c, types));
        m.entities.push_back(std::move(e));
    }

    const CommonBlock* block = nullptr;
    for (const CommonBlock* b = module.common_blocks; b; b = b->next)
        if (b->name == module.name) block = b;
    if (block) m.storage_name = text_of(block->name);
    for (il::Var* v = module.variables; v; v = next_record(v)) {
        if (v->kind != il::kind::kVar || !v->name.spelling) continue;
        modfile::Entity e;
        e.kind = (v->flags2 & kVar2NamedConstant) ? modfile::RecordKind::kConstant : modfile::RecordKind::kVariable;
        e.access = is_private_var(*v) ? modfile::Access::kPrivate : modfile::Access::kPublic;
        e.object = object_of(*v, types);
        std::int32_t place = 0;
        for (const CommonMember* c = block ? block->members : nullptr; c; c = c->next, ++place)
            if (c->symbol == v) e.storage_index = place;
        m.entities.push_back(std::move(e));
    }

    std::vector<const il::Pud*> procedures;
    for (il::Pud* u = module.first_child; u; u = next_record(u)) {
        if (u->kind != il::kind::kPud || (u->unit_kind != 8 && u->unit_kind != 9)) continue;
        modfile::Entity e;
        e.kind = modfile::RecordKind::kProcedure;
        e.access = (u->flags & kUnitPrivate) ? modfile::Access::kPrivate : modfile::Access::kPublic;
        e.code = u->unit_kind;
        if (u->result) e.object = object_of(*u->result, types);
        e.object.name = text_of(u->name);
        if (u->unit_kind == 9) e.object.flags |= modfile::entity_flag::kFunction;
        if (u->flags & kUnitElemental) e.object.flags |= modfile::entity_flag::kElemental;
        for (const Der* cell = u->dummy_list; cell; cell = cell->next)
            if (auto* d = static_cast<il::Var*>(cell->object); d && d->kind == il::kind::kVar)
                e.members.push_back(object_of(*d, types));
        procedures.push_back(u);
        m.entities.push_back(std::move(e));
    }
    const auto first_procedure = static_cast<std::uint32_t>(m.entities.size() - procedures.size());

    for (const GenericBlock* g = static_cast<const GenericBlock*>(module.defined_operators); g; g = g->next) {
        if (g->kind != kGenericBlockKind || (g->flags & kGenericPlainBlock)) continue;
        modfile::Entity e;
        e.kind = modfile::RecordKind::kGeneric;
        e.access = (g->flags & kGenericPrivate) ? modfile::Access::kPrivate : modfile::Access::kPublic;
        e.object.name = text_of(g->name);
        if (g->flags & kGenericAssignment) {
            e.object.flags |= modfile::entity_flag::kAssignment;
        } else if (g->generic_kind == kGenericKindDefinedOperator) {
            e.object.flags |= modfile::entity_flag::kDefinedOperator;
        } else if (!(g->flags & kGenericName)) {
            e.object.flags |= modfile::entity_flag::kOperator;
            e.code = g->generic_kind;
        }
        for (const Der* cell = g->first; cell; cell = cell->next) {
            const auto at = std::find(procedures.begin(), procedures.end(), cell->object);
            if (at != procedures.end())
                e.specifics.push_back(modfile::first_entity_record + first_procedure +
                                      static_cast<std::uint32_t>(at - procedures.begin()));
        }
        m.entities.push_back(std::move(e));
    }
    return m;
}

std::vector<std::string> module_search_directories() {
    std::vector<std::string> dirs;
    if (!driver::g_context) return {"."};
    const driver::CompilerContext& c = driver::ctx();
    if (c.module_directory) dirs.emplace_back(c.module_directory);
    dirs.emplace_back(".");
    for (const driver::IncludeDirectory* d = c.include_directories; d; d = d->next)
        if (d->text) dirs.emplace_back(d->text, d->length);
    if (c.include_directory) dirs.emplace_back(c.include_directory);
    // A directory that does not exist holds no module and is not named.
    std::erase_if(dirs, [](const std::string& d) { return !platform::directory_exists(d); });
    return dirs;
}

// Writes the module unit's file; a file that cannot be written is a file
// error on its name.
void Fe1Unit::module_file_write(il::Pud& module) {
    const char* dir = driver::g_context ? driver::ctx().module_directory : nullptr;
    const std::string path = modfile::file_name(dir ? dir : ".", text_of(module.name), options_.a_U != 0);
    // Kept in the unit so that the file goes when a later phase fails the unit.
    static std::list<std::string> written;
    written.push_back(path);
    const_cast<driver::UnitEntry&>(unit_).module_file_name = written.back().c_str();
    if (!modfile::write_file(path, module_image(module, options_))) driver::report_file_error(path.c_str());
}

// Associates the scope's USE records with their modules: each module's file
// is found and read (a module of this source was written earlier in the
// run) and the ONLY and rename items are checked against its entities.
void Fe1Unit::use_statement() {
    UnitInfo* info = scopes.scope ? scopes.scope->info : nullptr;
    if (!info) return;
    for (auto* r = static_cast<UseRecord*>(info->pending_use); r; r = r->next) {
        if (r->intrinsic || !r->first_statement) continue;
        const il::Spl* name = r->module ? r->module->name : nullptr;
        const StatementNode* n = r->first_statement;
        auto message = [&](int number, const StatementNode* at, std::string insert, std::string insert2 = {}) {
            sink_.fe1_message({number, at, at->position.file, at->position.head.line, 0, std::move(insert),
                               std::move(insert2)});
        };
        // A module of this run that had errors left no file to read.
        bool failed = false;
        if (driver::g_context)
            for (const driver::UnitEntry* u = driver::ctx().unit_list; u; u = u->next)
                failed = failed || (u->kind == driver::kModuleUnit && u->name && u->level >= 12 &&
                                    text_of(name) == u->name);
        if (failed) {
            message(kModuleHadErrors, n, written_name(name));
            continue;
        }
        const std::vector<std::string> dirs = module_search_directories();
        const std::string path = modfile::search(dirs, text_of(name), options_.a_U != 0);
        if (path.empty()) {
            std::string searched;
            for (const std::string& d : dirs) searched += (searched.empty() ? "" : ", ") + d;
            message(kModuleNotFound, n, written_name(name), searched);
            continue;
        }
        const modfile::ReadResult read = modfile::read_file(path);
        switch (read.error) {
        case modfile::ReadError::kNone: break;
        case modfile::ReadError::kCannotOpen: driver::report_file_error(path.c_str());
        case modfile::ReadError::kTruncated: message(kModuleFileTruncated, n, path); continue;
        case modfile::ReadError::kVersion: message(kModuleFileVersion, n, path); continue;
        case modfile::ReadError::kChecksum: message(kModuleFileChecksum, n, path); continue;
        case modfile::ReadError::kNotModule: message(kNotModuleFile, n, path); continue;
        case modfile::ReadError::kMalformed: message(kModuleFileMalformed, n, path); continue;
        }
        bool item_failed = false;
        for (const UseItem* item = r->first_item; item; item = item->next) {
            if (item->item_kind != kUseItemName || !item->name) continue;
            const std::string wanted = text_of(item->name);
            const modfile::Entity* found = nullptr;
            for (const modfile::Entity& e : read.image.entities) {
                const std::uint32_t spec = modfile::entity_flag::kOperator | modfile::entity_flag::kDefinedOperator |
                                           modfile::entity_flag::kAssignment;
                if (e.object.name != wanted || (e.kind == modfile::RecordKind::kGeneric && (e.object.flags & spec)))
                    continue;
                if (!found || found->access == modfile::Access::kPrivate) found = &e;
            }
            if (!found) message(kNotModuleEntity, item->statement, written_name(item->name), written_name(name));
            else if (found->access == modfile::Access::kPrivate)
                message(kPrivateModuleEntity, item->statement, written_name(item->name), written_name(name));
            item_failed = item_failed || !found || found->access == modfile::Access::kPrivate;
        }
        if (!item_failed && !associate_module(*this, read.image, *r)) message(kModuleNotUsable, n, written_name(name));
    }
}

}  // namespace rzq::scan
