#include "front/scan/name_checks.h"

#include "driver/base/diagnostics.h"
#include "front/const/declaration_records.h"
#include "front/scan/names.h"
#include "front/scan/scopes.h"

namespace rzq::scan {

namespace {

// Message by SymbolClass when the mask holds the entry's class.
constexpr int kClassMessage[symclass::kCount] = {
    0,    1766, 1710, 1711, 1712, 1713, 1714, 1715, 1716, 1717, 1718, 1719, 1720, 1721,
    1722, 1723, 1724, 1725, 1726, 1727, 1764, 1729, 1730, 1764, 1731, 1732, 1709,
};

// Rules for a variable; 0 when none fires. Messages 1031 and 1032 are
// reported on the way.
int variable_rule(const CheckContext& c, const ScopeEntry& e, const il::Var& v,
                  const LookupRequest& r, int kind) {
    const Attributes* d = attributes_of(v);
    const std::uint32_t size = d ? d->size_flags : 0;
    const std::uint32_t attr = d ? d->attributes : 0;
    const bool in_common = (v.flags1 & kVar1InCommon) != 0;
    if (((v.flags3 & 0x4) || is_use_associated_variable(v) || (d && d->top_unit != c.top_unit)) && (r.w1 & 0x20))
        return 1763;
    if ((v.flags1 & kVar1Dummy) && (r.w1 & 0x4)) return 1760;
    if (((v.flags2 & kVar2FunctionResult) || (v.flags3 & kVar3EntryResult)) && (r.w3 & 0x2000)) return 1782;
    if ((v.flags2 & kVar2Allocatable) && (r.w3 & 0x1)) return 1769;
    if ((v.flags2 & kVar2Pointer) && (r.w3 & 0x10)) return 1773;
    if (in_common && (r.w3 & 0x2)) return 1770;
    if ((v.flags3 & kVar3Saved) && (r.w3 & 0x40)) return 1775;
    if ((v.flags1 & kVar1Target) && (r.w3 & 0x80)) return 1776;
    if ((attr & 0x2) && (r.w3 & 0x4)) return 1771;
    if ((v.flags2 & kVar2Optional) && (r.w3 & 0x8)) return 1772;
    if (v.storage_class == kStorageDummy && !(v.flags2 & kVar2Pointer) && (r.w3 & 0x20)) return 1774;
    if ((v.flags1 & kVar1Initialised) && (r.w3 & 0x20000)) return 1786;
    if ((v.flags2 & kVar2Private) && (r.w1 & 0x10)) return 1762;
    if ((e.flags & kEntryPassedOver) && (r.w1 & 0x8)) return 1761;
    if ((v.flags2 & kVar2CommonMember) && (r.w3 & 0x200)) {
        if (!(size & kSizeModuleCommon)) return 1778;
        return (attr & kAttrThreadprivate) && (r.w1 & 0x100) ? 1807 : 1723;
    }
    if ((v.flags2 & 0x100) && (r.w3 & 0x100)) return (attr & 0x20) ? 1777 : 1723;
    if ((v.flags2 & kVar2NamelistMember) && (r.w3 & 0x400)) return 1779;
    if (in_common && v.common_block) {
        const std::uint16_t f = static_cast<const CommonBlock*>(v.common_block)->flags;
        if ((f & 0x1) && (r.w3 & 0x40000)) return 1787;
        if ((f & 0x2) && (r.w3 & 0x80000)) return 1788;
    }
    if ((in_common || (v.flags2 & kVar2CommonMember)) && v.common_block &&
        (static_cast<const CommonBlock*>(v.common_block)->flags & kCommonImported) && (r.w3 & 0x100000))
        return 1789;
    if ((v.flags3 & kVar3ExplicitType) && (r.w1 & 0x1)) return 1056;
    if ((e.flags & kEntryNotCopied) && (r.w1 & 0x4000)) return 1756;
    if ((v.flags2 & kVar2Value) && (r.w3 & 0x200000)) return 1793;
    if ((size & kSizeAutomatic) && (r.w3 & 0x400000)) return 1795;
    if ((size & 0x800) && (r.w3 & 0x800000)) return 1796;
    if ((v.flags3 & kVar3Referenced) && (r.w1 & 0x2)) return 1300;
    if ((size & kSizeOmpPrivate) && (r.w1 & 0x200)) return 1808;
    if ((size & kSizeOmpShared) && (r.w1 & 0x400)) return 1809;
    if ((size & kSizeOmpFirstprivate) && (r.w1 & 0x800)) return 1810;
    if ((size & kSizeOmpLastprivate) && (r.w1 & 0x1000)) return 1811;
    if ((size & kSizeOmpCopyin) && (r.w1 & 0x2000)) return 1812;
    if ((size & kSizeOmpReduction) && (r.w3 & 0x1000000)) return 1813;
    if ((attr & kAttrThreadprivate) && (r.w1 & 0x100)) return 1807;
    if ((attr & kAttrCopyprivate) && (r.w1 & 0x8000)) return 1845;
    if ((v.flags3 & (kVar3BareEndBound | kVar3BareIncrement)) && (r.w3 & 0x8000) &&
        kind == kLookupNormal && c.language == 'F' && c.sink)
        c.sink->symbol_message(1031, e.name, true);
    if ((v.flags3 & kVar3ActiveDo) && (r.w3 & 0x4000) && kind == kLookupNormal) {
        if (c.language == '9') return 1635;
        if (c.sink) c.sink->symbol_message(1032, e.name, true);
    }
    if ((size & kSizeForallIndex) && (r.w3 & 0x2000000)) return 1642;
    if (d && d->further && (r.w1 & 0x10000)) return 1723;
    return 0;
}

// Rules of a reference node: its procedure reference record, its own
// flags, its VAR, the unit it names and its generic entry.
int reference_rule(const CheckContext& c, const ReferenceNode& n, const LookupRequest& r) {
    const std::uint32_t f = n.flags;
    if (const auto* d = static_cast<const ProcedureName*>(n.procedure_reference)) {
        if (((d->flags & kDonForeign) || d->top_unit != c.top_unit) && (r.w1 & 0x20)) return 1763;
        if (d->var && (d->var->flags1 & kVar1Dummy) && (r.w1 & 0x4)) return 1760;
        if ((d->flags & kDonIntrinsic) && (r.w2 & 0x20)) return 1767;
        if ((d->flags & kDonExternal) && (r.w2 & 0x10)) return 1766;
        if ((d->dll & kDllExported) && (r.w1 & 0x40)) return 1759;
        if ((d->dll & kDllImported) && (r.w1 & 0x80)) return 1758;
    }
    if ((f & 0x2) && (r.w2 & 0x2)) return 1718;
    if ((f & 0x1) && (r.w2 & 0x1)) return 1719;
    if (n.generic && (r.w2 & 0x40)) return 1768;
    if ((f & 0x4) && (r.w2 & 0x4)) return 1764;
    if ((f & 0x8) && (r.w2 & 0x8)) return 1765;
    if ((f & 0x10) && (r.w1 & 0x1)) return 1056;
    if (n.var && (n.var->flags1 & kVar1Dummy) && (r.w1 & 0x4)) return 1760;
    if ((f & 0x40) && (r.w1 & 0x2)) return 1300;
    if (const auto* unit = static_cast<const il::Pud*>(n.procedure)) {
        if ((unit->linkage & kLinkageExported) && (r.w1 & 0x40)) return 1759;
        if ((unit->linkage & kLinkageImported) && (r.w1 & 0x80)) return 1758;
        if (unit->info && (unit->info->flags & (1u << 31)) && (r.w2 & 0x100)) return 1708;
    }
    if (const auto* g = static_cast<const GenericBlock*>(n.generic); g && g->kind == kGenericBlockKind) {
        if ((g->flags & kGenericName) && (r.w1 & 0x40)) return 1759;
    }
    if ((f & 0x400) && (r.w2 & 0x80)) return c.suite_driver ? 1757 : 1799;
    return 0;
}

int namelist_rule(const ScopeEntry& e, const decl::NamelistGroup& g, const LookupRequest& r) {
    if ((g.flags & decl::kNamelistPrivate) && (r.w1 & 0x10)) return 1762;
    if ((e.flags & kEntryPassedOver) && (r.w1 & 0x8)) return 1761;
    return 0;
}

int type_name_rule(const ScopeEntry& e, const TypeNameBinding& b, const LookupRequest& r) {
    if (b.definition && (b.definition->type_flags & kTypeFlagPrivate) && (r.w1 & 0x10)) return 1762;
    if ((e.flags & kEntryPassedOver) && (r.w1 & 0x8)) return 1761;
    return 0;
}

int common_rule(const ScopeEntry& e, const CommonBlock& b, const LookupRequest& r) {
    const std::uint16_t f = b.flags;
    const std::uint32_t g = b.marks;
    if ((f & 0x10) && (r.w1 & 0x20)) return 1763;
    if ((e.flags & kEntryNotCopied) && (r.w1 & 0x4000)) return 1756;
    if ((f & kCommonExported) && (r.w1 & 0x40)) return 1759;
    if ((f & kCommonImported) && (r.w1 & 0x80)) return 1758;
    if ((g & kCommonOmpThreadprivate) && (r.w1 & 0x100)) return 1807;
    if ((g & kCommonOmpPrivate) && (r.w1 & 0x200)) return 1808;
    if ((g & kCommonOmpShared) && (r.w1 & 0x400)) return 1809;
    if ((g & kCommonOmpFirstprivate) && (r.w1 & 0x800)) return 1810;
    if ((g & kCommonOmpLastprivate) && (r.w1 & 0x1000)) return 1811;
    if ((g & kCommonOmpCopyin) && (r.w1 & 0x2000)) return 1812;
    if ((g & kCommonOmpCopyprivate) && (r.w1 & 0x8000)) return 1845;
    return 0;
}

int report(const CheckContext& c, ScopeEntry& e, int message, int kind) {
    if (kind == kLookupNormal) {
        if (c.sink) c.sink->symbol_message(message, e.name, true);
        return 0;
    }
    if (kind == kLookupTentative) {
        if (e.flags & kEntryTentative) {
            e.flags |= kEntryNotUsable;
            return 1;
        }
        if (c.sink) c.sink->symbol_message(1740, e.name, false);
        return 0;
    }
    return 0;
}

}  // namespace

bool classes_live_apart(int requested, int entry_class) {
    auto meets_common = [](int k) { return k == 2 || k == 5 || k == 6 || k == 7 || k == 17 || k == 20; };
    if (requested == symclass::kCommonBlock) return !meets_common(entry_class);
    if (entry_class == symclass::kCommonBlock) return !meets_common(requested);
    return false;
}

int class_message(int symbol_class) {
    return symbol_class > symclass::kUnset && symbol_class < symclass::kCount ? kClassMessage[symbol_class] : 1723;
}

int check_name_class_conflict(const CheckContext& c, ScopeEntry& e, int /*requested*/,
                              std::uint32_t mask, const LookupRequest& r, int kind) {
    const std::uint8_t object_kind = record_kind(e.object);
    const bool own_unit = (r.w2 & kRequestOwnUnit) && c.scope && object_kind == kReferenceNodeKind &&
                          static_cast<const ReferenceNode*>(e.object)->procedure == c.scope;
    if (e.symbol_class < 32 && ((mask & (1u << e.symbol_class)) || own_unit)) {
        int message = 0;
        if (e.symbol_class != symclass::kUnset) {
            message = class_message(e.symbol_class);
            if ((message == 1711 || message == 1712) && object_kind == kReferenceNodeKind) {
                const auto* n = static_cast<const ReferenceNode*>(e.object);
                const auto* unit = static_cast<const il::Pud*>(n->procedure);
                if (unit && unit->info && (unit->info->flags & (1u << 17)))
                    message = message == 1711 ? 1633 : 1634;
            }
        } else if (object_kind == il::kind::kVar) {
            const auto* v = static_cast<const il::Var*>(e.object);
            message = (v->flags1 & kVar1Dummy)            ? 1760
                      : (v->flags2 & kVar2Optional)       ? 1772
                      : (v->flags2 & kVar2Private)        ? 1762
                      : (e.flags & kEntryPassedOver)      ? 1761
                      : (v->flags3 & kVar3ExplicitType)   ? 1056
                                                          : 1723;
        } else if (object_kind == kReferenceNodeKind || object_kind == decl::kStatementFunctionKind) {
            message = 1056;
        } else {
            driver::report_fatal_error(101, 1999);
        }
        return report(c, e, message, kind);
    }
    int message = 0;
    if (object_kind == il::kind::kVar) {
        auto* v = static_cast<il::Var*>(e.object);
        message = variable_rule(c, e, *v, r, kind);
        if (!message) {
            if (c.executable && v->attributes && !attributes_of(v)->first_executable) {
                attributes_of(v)->first_executable = c.statement;
                if (attributes_of(v)->linked && attributes_of(v)->linked->attributes &&
                    !attributes_of(attributes_of(v)->linked)->first_executable)
                    attributes_of(attributes_of(v)->linked)->first_executable = c.statement;
            }
            return 1;
        }
    } else if (object_kind == kReferenceNodeKind) {
        message = reference_rule(c, *static_cast<const ReferenceNode*>(e.object), r);
    } else if (object_kind == il::kind::kCom) {
        message = common_rule(e, *static_cast<const CommonBlock*>(e.object), r);
    } else if (object_kind == il::kind::kNln) {
        message = namelist_rule(e, *static_cast<const decl::NamelistGroup*>(e.object), r);
    } else if (object_kind == decl::kStatementFunctionKind) {
        const auto* f = static_cast<const decl::StatementFunction*>(e.object);
        if ((f->flags & decl::kStatementFunctionTyped) && (r.w1 & 0x1)) message = 1056;
    } else if (object_kind == kTypeNameBindingKind) {
        message = type_name_rule(e, *static_cast<const TypeNameBinding*>(e.object), r);
    }
    return message ? report(c, e, message, kind) : 1;
}

int find_kind_constant(const il::Pud* scope, const char* name, std::uint32_t length,
                       std::int64_t* value, il::Var** found) {
    if (found) *found = nullptr;
    const std::uint32_t bucket = hash_name(name, length);
    il::Var* v = nullptr;
    for (const il::Pud* s = scope; s && !v; s = s->parent) {
        const ScopeTable* table = s->info ? s->info->scope_table : nullptr;
        if (!table) continue;
        for (const ScopeEntry* e = table->buckets[bucket]; e; e = e->next) {
            if (name_equals(e->name, name, length) && record_kind(e->object) == il::kind::kVar) {
                v = static_cast<il::Var*>(e->object);
                break;
            }
        }
    }
    if (found) *found = v;
    std::int64_t known = 0;
    // A named constant whose value is known (first flag word 0x8 clear).
    if (!v || !(v->flags2 & kVar2NamedConstant) || (v->flags1 & kVar1InCommon) ||
        !decl::integer_value(*v, &known))
        return 1380;
    if (v->type < 1 || v->type > 4) return 1379;
    if (v->type == 4 && (static_cast<std::uint64_t>(known) >> 32) != 0) return 1379;
    v->flags3 |= kVar3Referenced;
    *value = known;
    return 0;
}

void* find_defined_operator(const il::Pud* scope, const char* name, std::uint32_t length) {
    if (!scope) return nullptr;
    // A defined operator's block, no longer tentative.
    for (auto* g = static_cast<GenericBlock*>(scope->defined_operators); g; g = g->next) {
        if (g->kind == kGenericBlockKind && g->generic_kind == kGenericKindDefinedOperator &&
            !(g->flags & kGenericTentative) &&
            name_equals(g->name, name, length))
            return g;
    }
    return nullptr;
}

int operator_sequence_action(std::uint8_t previous, std::uint8_t current) {
    auto row = [](int p) -> int {
        switch (p) {
        case 47: return 0;
        case 1: case 2: case 3: case 4: case 5: case 6: case 7: return 1;
        case 8: case 9: case 10: case 11: case 12: case 13: case 20: return 2;
        case 15: case 16: case 17: case 18: case 19: case 27: case 32: case 34: case 40:
        case 50: case 63: return 3;
        case 14: return 4;
        case 58: return 5;
        case 21: return 6;
        case 22: return 7;
        case 28: case 51: return 8;
        case 30: return 9;
        case 29: return 10;
        case 31: case 39: case 65: return 11;
        case 37: case 64: return 12;
        case 41: return 13;
        case 52: return 14;
        default: return -1;
        }
    };
    auto column = [](int k) -> int {
        switch (k) {
        case 1: case 2: case 3: case 4: return 0;
        case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13:
        case 15: case 16: case 17: case 18: case 19: case 20: case 34: return 1;
        case 32: return 2;
        case 37: return 3;
        case 40: return 4;
        case 41: return 5;
        case 14: return 6;
        case 50: case 58: return 7;
        case 22: return 8;
        case 21: return 9;
        case 27: return 10;
        case 24: case 48: return 11;
        case 28: case 51: return 12;
        case 53: return 13;
        case 59: return 14;
        default: return -1;
        }
    };
    // . go on, E error, S ends, U unary, W warning, P parenthesised expression
    static const char* const kActions[15] = {
        "UE.S.S..SSSSEEE", "EE.E.EE.EEEEEEE", "UE.E.EE.EEEEEEE", "UE.E.E..EEEEEEE",
        "UE.E.EW.EEEEEEE", "EE.E.E.EEEEEEEE", "UE.E.E...EEE.EE", "UE...E....EEEEE",
        "EEEEEEEEEEEEEEE", "UE.E.E...EEEEEE", "UE...E...EEEEEE", "UE...E..EEEE.EE",
        "..P.E.E...ES.E.", "..E.E.E...ESEEE", "UE.E.E..EEEE.EE",
    };
    const int r = row(previous), k = column(current);
    if (r < 0 || k < 0) return -1;
    switch (kActions[r][k]) {
    case 'E': return 1;
    case 'S': return 2;
    case 'U': return 3;
    case 'W': return 4;
    case 'P': return 5;
    default: return 0;
    }
}

}  // namespace rzq::scan
