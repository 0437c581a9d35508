#include "front/scan/scopes.h"

#include <cstring>

#include "driver/diagnostics.h"
#include "front/scan/names.h"

namespace rzq::scan {

namespace {

inline constexpr std::uint8_t kNodeUsed = 0x10;   // UnitScopeNode::flags, set by FE1

ScopeTable* table_of(const UnitDescriptor* scope) {
    return scope && scope->info ? scope->info->scope_table : nullptr;
}

bool matches(const ScopeEntry& e, const char* text, std::uint32_t length) {
    return name_equals(e.name, text, length);
}

ScopeEntry* new_entry(ScopeContext& c, ScopeTable& table, std::uint32_t bucket, int cls,
                      NameRecord* name) {
    auto* e = c.scope_area->make<ScopeEntry>(kScopeEntryKind);
    e->symbol_class = static_cast<std::uint8_t>(cls);
    e->name = name;
    e->next = table.buckets[bucket];
    table.buckets[bucket] = e;
    return e;
}

// Step 10: an entry made tentatively marks the unit information.
void note_tentative(ScopeContext& c, const ScopeEntry& e, UnitDescriptor* searched, int kind) {
    if (kind == kLookupTentative || !(e.flags & kEntryTentative)) return;
    UnitDescriptor* s = c.check.executable ? c.scope : searched;
    if (s && s->info) s->info->flags |= kInfoTentativeUsed;
}

TypeRecord* promoted(ScopeContext& c, int code) {
    return c.types ? c.types->get(code) : nullptr;
}

void copy_for_entity(ScopeContext& c, TypeRecord*& type) {
    if (!type) return;
    auto* copy = c.permanent->make<TypeRecord>(kTypeRecordKind);
    *copy = *type;
    copy->next = nullptr;   // the length expression is shared until expressions can be copied
    type = copy;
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

int find_name_in_scope(ScopeContext& c, ScopeEntry** out, const UnitDescriptor* scope, int mode) {
    const ScopeTable* table = table_of(scope);
    ScopeEntry* e = nullptr;
    if (mode == 1) e = c.last_scanned ? c.last_scanned->next : nullptr;
    else if (table) e = table->buckets[c.lexer->hash % kScopeBuckets];
    while (e && !matches(*e, c.lexer->token, c.lexer->length)) e = e->next;
    c.last_scanned = e;
    *out = e;
    return e ? 1 : 0;
}

LookupResult lookup_symbol(ScopeContext& c, ScopeEntry** out, int mode, UnitDescriptor* scope,
                           int requested, std::uint32_t class_mask, const LookupRequest& request,
                           int kind) {
    Lexer& lx = *c.lexer;
    const std::uint32_t bucket = lx.hash_token_name();   // cuts a name past 240 (1015)
    c.last_bucket = bucket;
    const char* text = lx.token;
    const std::uint32_t length = lx.length;
    const bool quiet = kind == kLookupQuiet || lx.suppress;
    NameRecord* seen_name = nullptr;   // a same-name entry of another name space
    UnitDescriptor* searched = scope;
    ScopeEntry* found = nullptr;
    for (UnitDescriptor* s = scope; s && !found;) {
        ScopeTable* table = table_of(s);
        if (!table) break;
        searched = s;
        for (ScopeEntry* e = table->buckets[bucket]; e; e = e->next) {
            if (!matches(*e, text, length)) continue;
            if (classes_live_apart(requested, e->symbol_class)) {
                seen_name = e->name;
                continue;
            }
            found = e;
            break;
        }
        if (found || mode == kLookupLocal) break;
        s = s->host;
    }
    ScopeTable* home = table_of(scope);
    if (!home) driver::report_fatal_error(101, 1993);
    if (!found) {
        NameRecord* name = seen_name ? seen_name
                                     : make_name(*c.scope_area, text, lx.written, length,
                                                 c.options.keep_case);
        ScopeEntry* e = new_entry(c, *home, bucket, requested, name);
        if (kind == kLookupTentative) e->flags |= kEntryTentative;
        *out = e;
        c.last_found = e;
        return {0, bucket};
    }
    c.last_found = found;
    if (found->flags & kEntryNotUsable) {
        if (!quiet && c.check.sink) c.check.sink->symbol_message(1736, found->name, true);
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
    const std::uint8_t object_kind =
        result->object ? static_cast<const unsigned char*>(result->object)[sizeof(void*)] : 0;
    if (object_kind == kSymbolKind && !(result->flags & kEntryHostReference) &&
        kind != kLookupNoMark) {
        auto* v = static_cast<SymbolEntry*>(result->object);
        if (v->attributes) v->attributes->attributes |= kAttrReferenced;
    }
    *out = result;
    c.last_found = result;
    note_tentative(c, *result, searched, kind);
    return {0, bucket};
}

namespace {

void make_private(SymbolEntry& v) {
    v.flags2 |= kVar2Private;
    if (v.attributes) v.attributes->access = kAccessPrivate;
}

}  // namespace

void end_of_unit_pass(ScopeContext& c, UnitDescriptor& module, bool private_default) {
    ScopeTable* table = table_of(&module);
    const bool all_private = (module.access & kUnitDefaultPrivate) ||
                             (!(module.access & kUnitDefaultPublic) && private_default);
    if (table && all_private) {
        for (ScopeEntry* bucket : table->buckets) {
            for (ScopeEntry* e = bucket; e; e = e->next) {
                if ((e->flags & kEntryPassedOver) || !e->object) continue;
                const std::uint8_t k = static_cast<const unsigned char*>(e->object)[sizeof(void*)];
                if (k == kSymbolKind) {
                    make_private(*static_cast<SymbolEntry*>(e->object));
                } else if (k == kReferenceNodeKind) {
                    auto* n = static_cast<ReferenceNode*>(e->object);
                    if (auto* u = static_cast<UnitDescriptor*>(n->procedure);
                        u && u->kind == kUnitDescriptorKind)
                        u->flags |= kUnitPrivate;
                    else if (n->var)
                        make_private(*n->var);
                }
            }
        }
    }
    CommonBlock* block = nullptr;
    CommonMember** tail = nullptr;
    for (SymbolEntry* v = module.variables; v; v = v->next) {
        const Attributes* d = v->attributes;
        if (!d || !(d->attributes & kAttrReferenced)) continue;
        if ((v->flags2 & (kVar2Excluded | kVar2CommonMember | kVar2Private)) ||
            (v->flags3 & (kVar3Excluded | kVarCalled)) || (v->flags1 & kVar1Excluded) ||
            (d->attributes & kAttrExcluded))
            continue;
        if (!block) {
            block = c.permanent->make<CommonBlock>(kCommonBlockKind);
            block->name = module.name;
            block->next = module.common_blocks;
            module.common_blocks = block;
            tail = &block->members;
        }
        auto* m = c.permanent->make<CommonMember>(kCommonMemberKind);
        m->symbol = v;
        *tail = m;
        tail = &m->next;
        v->storage = kStorageCommon;
        v->flags2 |= kVar2CommonMember;
        v->attributes->size_flags |= kSizeModuleCommon;
    }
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
    TypeRecord* integer = c.types->get(integer_code);
    TypeRecord* real = c.types->get(c.options.double_default_real ? 10 : 9);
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

void apply_real_promotion(ScopeContext& c, SymbolEntry& v) {
    int to = 0;
    if (c.options.promote_single && (v.type_code == 9 || v.type_code == 12)) to = v.type_code + 1;
    else if (c.options.promote_double && (v.type_code == 10 || v.type_code == 13)) to = v.type_code + 1;
    if (!to) return;
    v.type_code = static_cast<std::uint8_t>(to);
    if (TypeRecord* t = promoted(c, to)) v.type = t;
    v.flags2 |= kVar2Promoted;
}

SymbolEntry* make_symbol_entry(ScopeContext& c, SymbolEntry** entry, NameRecord* name, bool no_chain) {
    SymbolEntry* v = *entry;
    if (v) {
        v->type = c.pending_type;
        v->type_code = c.pending_type ? c.pending_type->type_code : 0;
        v->flags2 &= ~kVar2Promoted;
        if (v->attributes) v->attributes->derived_type = c.pending_derived;
        apply_real_promotion(c, *v);
    } else {
        v = c.permanent->make<SymbolEntry>(kSymbolKind);
        auto* d = c.permanent->make<Attributes>(kAttributesKind);
        v->level = c.scope ? c.scope->level : 0;
        v->name = name;
        v->storage = kStorageDefault;
        v->attributes = d;
        d->declared_at = c.check.statement;
        d->name = name;
        if (c.check.executable) d->first_executable = c.check.statement;
        d->attributes = kAttrMade;
        d->top_unit = c.check.top_unit;
        d->access = kAccessPublic;
        const void* derived = nullptr;
        if (c.pending_type) {
            v->type = c.pending_type;
            derived = c.pending_derived;
        } else {
            const int letter = name && name->length ? implicit_letter(name->text()[0]) : -1;
            if (letter < 0 || !c.implicit) driver::report_fatal_error(101, 1999);
            ImplicitLetter& l = c.implicit->letters[letter];
            v->type = l.type;
            if (l.type && l.type->type_code == 18) derived = l.derived_type;
            if (l.flags & kLetterLengthNotConstant) {
                v->flags2 |= kVar2LengthNotConstant;
                d->size_flags |= kSizeLengthFromImplicit;
                if (c.info) note_nonconstant_size(*c.permanent, *c.info, *v, kSizeNoteLength, true, nullptr);
            }
            if ((l.flags & kLetterLengthNotConstant) || (l.type && (l.type->flags & kTypeCopyPerEntity)))
                copy_for_entity(c, v->type);
        }
        v->type_code = v->type ? v->type->type_code : 0;
        apply_real_promotion(c, *v);
        if (!no_chain && c.scope) {
            v->next = c.scope->variables;
            c.scope->variables = v;
        }
        d->derived_type = derived;
    }
    c.pending_type = nullptr;
    c.pending_derived = nullptr;
    *entry = v;
    return v;
}

ReferenceNode* make_reference_node(ScopeContext& c, ReferenceNode** out, NameRecord* name,
                                   TypeRecord* type, bool /*keep_size*/) {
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
        if ((l.flags & kLetterLengthNotConstant) || (l.type && (l.type->flags & kTypeCopyPerEntity)))
            copy_for_entity(c, n->type);
        if (n->type) {
            int code = n->type->type_code;
            if (c.options.promote_double && (code == 10 || code == 13)) {
                n->type = promoted(c, ++code);
                n->flags |= kRefPromoted;
            }
            if (c.options.promote_single && (code == 9 || code == 12)) {
                n->type = promoted(c, ++code);
                n->flags |= kRefPromoted;
            }
        }
    }
    *out = n;
    return n;
}

UnitDescriptor* make_unit_descriptor(ScopeContext& c, UnitScopeNode& node, NameRecord* name) {
    auto* u = c.permanent->make<UnitDescriptor>(kUnitDescriptorKind);
    u->unit_kind = node.kind;
    u->name = name;
    if (node.flags & kScopeInterfaceBody) {
        u->level = static_cast<std::uint8_t>(c.scope ? c.scope->level : 1);
        u->calling_convention = 4;
    } else if ((node.flags & kScopeContained) && c.scope) {
        u->level = static_cast<std::uint8_t>(c.scope->level + 1);
        u->calling_convention = 4;
    } else {
        u->level = 1;
        u->calling_convention = (node.kind == 2 || node.kind == 5 || node.kind == 6) ? 0 : 4;
    }
    auto* info = c.items->make<UnitInfo>(kUnitInfoKind);
    info->name = name;
    info->top_unit = static_cast<UnitDescriptor*>(const_cast<void*>(c.check.top_unit));
    u->info = info;
    node.descriptor = u;
    return u;
}

ProcedureRecord* make_procedure_record(ScopeContext& c, UnitScopeNode& node, NameRecord* name) {
    UnitDescriptor* u = make_unit_descriptor(c, node, name);
    auto* p = c.permanent->make<ProcedureRecord>(kProcedureRecordKind);
    p->name = name;
    p->parent = c.scope;
    p->parent_flags = c.scope ? c.scope->flags : 0;
    u->info->procedure_record = p;
    return p;
}

UnitScopeNode* next_unit_node(UnitScopeNode* current, UnitScopeNode* interface_bodies,
                              std::uint8_t unit_state) {
    UnitScopeNode* n = nullptr;
    if (unit_state == 7) n = interface_bodies;
    else if (current) n = (unit_state == 3 || unit_state == 5) ? current->contained : current->next;
    while (n && (n->flags & kNodeUsed)) n = n->next;
    return n;
}

UnitDescriptor* make_unit_scope(ScopeContext& c, UnitScopeNode& node) {
    node.flags |= kNodeUsed;
    UnitDescriptor* u = node.descriptor ? static_cast<UnitDescriptor*>(node.descriptor)
                                        : make_unit_descriptor(c, node, node.name);
    UnitDescriptor* host = c.scope;
    if (host && host != u) {
        if (c.unit_state == 7) {
            u->interface_host = host;
            u->flags |= kUnitInterfaceBody;
            u->info->host_level = host->level;
        } else {
            u->host = host;
            UnitDescriptor** tail = &host->contained;
            while (*tail) tail = &(*tail)->next;
            *tail = u;
            if (host->info) host->info->flags |= kInfoHasContained;
        }
    }
    if (c.types) u->info->address_sizes = c.types->sizes;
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

UnitDescriptor* open_contained_scope(ScopeContext& c, UnitScopeNode& node) {
    auto* f = c.scope_area->make<HostFrame>(kHostFrameKind);
    f->previous = c.frames;
    f->implicit = c.implicit;
    f->scope = c.scope;
    f->unit_state = c.unit_state;
    c.frames = f;
    return make_unit_scope(c, node);
}

void pop_host_frame(ScopeContext& c) {
    HostFrame* f = c.frames;
    if (!f) driver::report_fatal_error(101, 1993);
    UnitDescriptor* u = c.scope;
    if (u && u->host) {
        for (UnitDescriptor** p = &u->host->contained; *p; p = &(*p)->next)
            if (*p == u) {
                *p = u->next;
                u->next = nullptr;
                break;
            }
    }
    c.scope = f->scope;
    c.info = f->scope ? f->scope->info : nullptr;
    c.implicit = f->implicit;
    c.unit_state = f->unit_state;
    c.frames = f->previous;
}

}  // namespace rzq::scan
