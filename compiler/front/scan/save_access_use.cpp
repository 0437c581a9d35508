// SAVE, PUBLIC and PRIVATE, and the USE statement with its ONLY and rename
// lists; the association reads the module files (module_files.cpp).
#include <cstring>
#include <string>

#include "driver/base/diagnostics.h"
#include "driver/base/long_options.h"
#include "front/const/declaration_records.h"
#include "front/scan/fe1.h"
#include "front/scan/names.h"
#include "front/scan/specification_items.h"

namespace rzq::scan {

namespace {

constexpr std::uint8_t kModuleKind = 7;

// A SAVE statement's list names no dummy argument (1760) and no function
// result (1782).
constexpr LookupRequest kSaveRequest{0x4, 0, 0x2000};

bool token_is(const Lexer& lexer, const char* word) {
    const std::size_t n = std::strlen(word);
    if (lexer.length != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = lexer.token[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != word[i]) return false;
    }
    return true;
}

bool intrinsic_operator(std::uint8_t op) { return (op >= opc::kPlus && op <= opc::kConcat) || op == opc::kEor; }

const char* operator_text(std::uint8_t op) {
    static const char* const kTexts[] = {"+", "-", "*", "/", "**", "==", "/=", "<", "<=", ">", ">=",
                                         ".NOT.", ".OR.", ".AND.", ".EQV.", ".NEQV.", ".XOR.", "//"};
    if (op >= opc::kPlus && op <= opc::kConcat) return kTexts[op - opc::kPlus];
    return op == opc::kEor ? ".EOR." : "";
}

}  // namespace

void Fe1Unit::fe1_save_statement() {
    lexer.read_keyword_text(4);
    const int keyword = lexer.token_start;
    const int keyword_end = lexer.operator_start;
    il::Pud& u = *scopes.scope;
    if (u.flags & kUnitAllSaved) expression_message(1446, keyword, nullptr);
    lexer.next_token();
    blank_after_keyword(keyword_end);
    if (lexer.token_class == tok::kNone && lexer.op == opc::kEnd) {
        if (u.flags & kUnitAllAutomatic) expression_message(1615, keyword, nullptr);
        else if (u.info && (u.info->flags & kInfoSaveList) && !(u.flags & kUnitAllSaved))
            expression_message(1446, keyword, nullptr);
        u.flags |= kUnitAllSaved;
        return;
    }
    if (u.info) u.info->flags |= kInfoSaveList;
    if (lexer.token_class == tok::kNone && lexer.op == opc::kDoubleColon) lexer.next_token();
    for (;;) {
        bool failed = false;
        if (lexer.token_class == tok::kNone && lexer.op == opc::kSlash) {
            lexer.next_token();
            ScopeEntry* e = nullptr;
            if (lexer.token_class != tok::kName) {
                expression_message(1333, lexer.token_start, nullptr);
                failed = true;
            } else if (lookup_symbol(scopes, &e, kLookupLocal, scopes.scope, symclass::kCommonBlock, 0, {},
                                     kLookupNormal).status != 0 || !e) {
                return;
            } else {
                auto* block = static_cast<CommonBlock*>(e->object);
                if (!block || record_kind(block) != il::kind::kCom || (block->flags & 0x10)) {
                    const std::uint16_t dll = e->symbol_class == symclass::kDllName ? take_over_dll_name(scopes.scope, *e) : 0;
                    block = permanent_.make<CommonBlock>(il::kind::kCom);
                    block->name = e->name;
                    block->flags = static_cast<std::uint16_t>(dll | kCommonSaved);
                    CommonBlock** tail = &u.common_blocks;
                    while (*tail) tail = &(*tail)->next;
                    *tail = block;
                    e->object = block;
                    e->symbol_class = symclass::kCommonBlock;
                } else if (block->flags & kCommonSaved) {
                    symbol_message(1775, e->name, true);
                    failed = true;
                } else {
                    block->flags |= kCommonSaved;
                }
                if (!failed) cross_reference(block, kOccurrenceDeclaration, 19);
                if (!failed && lexer.op != opc::kSlash) {
                    expression_message(1162, lexer.operator_start, nullptr);
                    failed = true;
                }
                if (!failed) lexer.next_token();
            }
        } else if (lexer.token_class == tok::kName) {
            ScopeEntry* e = nullptr;
            il::Var* v = attribute_entity(&e, kEntityClassMask, kSaveRequest);
            if (!v) return;
            if (v->flags3 & kVar3Saved) {
                symbol_message(1775, e->name, true);
                failed = true;
            } else if (v->flags2 & kVar2NamedConstant) {
                symbol_message(1724, e->name, true);
                failed = true;
            } else if (omp_threadprivate_saved(v)) {
                cross_reference(v, kOccurrenceDeclaration, 1);
            } else if (is_use_associated_variable(*v)) {
                symbol_message(1763, e->name, true);
                failed = true;
            } else if (v->flags2 & kVar2CommonMember) {
                symbol_message(1794, e->name, true);
                failed = true;
            } else {
                if (v->storage_class == kStorageDefault) v->storage_class = kStorageStatic;
                v->flags3 |= kVar3Saved;
                cross_reference(v, kOccurrenceDeclaration, 1);
            }
        } else {
            expression_message(1110, lexer.token_start, nullptr);
            failed = true;
        }
        if (failed) {
            lexer.skip_to_delimiter(3);
            if (lexer.op != opc::kComma) return;
        }
        if (end_of_list_item(true) <= 0) return;
    }
}

// After "OPERATOR" or "ASSIGNMENT" and its "(": the generic specification's
// item kind (27, an intrinsic operator's code, or 50 with the defined
// operator's name); the token after the ")" is read. -1 after a message.
int Fe1Unit::read_generic_spec(std::uint8_t* item_kind, il::Spl** name) {
    *name = nullptr;
    if (token_is(lexer, "ASSIGNMENT")) {
        lexer.next_token();
        if (!(lexer.token_class == tok::kNone && lexer.op == opc::kAssign)) {
            expression_message(1125, lexer.token_start, nullptr);
            return -1;
        }
        *item_kind = kUseItemAssignment;
    } else {
        lexer.sw.period_token = true;
        lexer.next_token();
        lexer.sw.period_token = false;
        if (lexer.token_class == tok::kNone && intrinsic_operator(lexer.op)) {
            *item_kind = lexer.op;
        } else if (lexer.token_class == tok::kNone && lexer.op == opc::kUserOperator && lexer.user_operator) {
            *item_kind = kUseItemDefinedOperator;
            *name = static_cast<GenericBlock*>(lexer.user_operator)->name;
        } else if (lexer.token_class == tok::kNone && lexer.op == opc::kPeriod) {
            lexer.sw.period_token = true;
            lexer.next_token();
            lexer.sw.period_token = false;
            if (lexer.token_class != tok::kName || lexer.op != opc::kPeriod) {
                expression_message(1035, lexer.operator_start, nullptr);
                return -1;
            }
            *item_kind = kUseItemDefinedOperator;
            *name = make_name_from_token(lexer, permanent_, options_.a_U != 0);
        } else {
            expression_message(1035, lexer.operator_start, nullptr);
            return -1;
        }
    }
    lexer.next_token();
    if (!(lexer.token_class == tok::kNone && lexer.op == opc::kRightParen)) {
        expression_message(1118, lexer.token_start, nullptr);
        return -1;
    }
    lexer.next_token();
    return 0;
}

void Fe1Unit::fe1_access_statement(bool is_private) {
    lexer.read_keyword_text(is_private ? 7 : 6);
    const int keyword = lexer.token_start;
    if (in_derived_type()) {
        auto* type = static_cast<DerivedTypeDef*>(const_cast<void*>(scopes.state.open_derived_type));
        if (scope_kind() != kModuleKind) expression_message(1364, keyword, nullptr);
        else if (type && type->member_count > 0) expression_message(1395, keyword, nullptr);
        else if (type && (type->type_flags & kTypeFlagPrivateStatement)) expression_message(1394, keyword, nullptr);
        else if (type) type->type_flags |= kTypeFlagPrivateStatement | kTypeFlagPrivateComponents;
        lexer.next_token();
        if (lexer.op != opc::kEnd || lexer.token_class != tok::kNone)
            expression_message(1121, lexer.token_start, nullptr);
        return;
    }
    if (scope_kind() != kModuleKind) {
        expression_message(1364, keyword, nullptr);
        return;
    }
    il::Pud& u = *scopes.scope;
    const LexerSwitches saved = lexer.sw;
    lexer.sw.no_array_brackets = true;
    const int keyword_end = lexer.operator_start;
    lexer.next_token();
    blank_after_keyword(keyword_end);
    if (lexer.token_class == tok::kNone && lexer.op == opc::kEnd) {
        if (u.access & (kUnitDefaultPrivate | kUnitDefaultPublic)) expression_message(1385, keyword, nullptr);
        else u.access |= is_private ? kUnitDefaultPrivate : kUnitDefaultPublic;
        lexer.sw = saved;
        return;
    }
    if (lexer.token_class == tok::kNone && lexer.op == opc::kDoubleColon) lexer.next_token();
    for (;;) {
        if (lexer.token_class != tok::kName) {
            expression_message(1110, lexer.token_start, nullptr);
            break;
        }
        if (lexer.op == opc::kLeftParen && (token_is(lexer, "ASSIGNMENT") || token_is(lexer, "OPERATOR"))) {
            std::uint8_t kind = 0;
            il::Spl* name = nullptr;
            const int at = lexer.token_start;
            if (read_generic_spec(&kind, &name) != 0) break;
            if (lexer.token_class != tok::kNone) {
                expression_message(1116, lexer.token_start, nullptr);
                break;
            }
            // The scope's generic block of the specification, made when absent.
            auto* block = static_cast<GenericBlock*>(u.defined_operators);
            const std::uint8_t code = kind == kUseItemAssignment ? opc::kAssign : kind;
            for (; block; block = block->next) {
                if (block->generic_kind != code) continue;
                if (code != kUseItemDefinedOperator) break;
                if (name && block->name && name_equals(block->name, name->text(), name->length)) break;
            }
            if (!block) {
                block = permanent_.make<GenericBlock>(kGenericBlockKind);
                block->generic_kind = code;
                block->name = name;
                block->statement = current_->node;
                // Made as an INTERFACE statement makes it, which may come later.
                block->flags = kind == kUseItemAssignment ? kGenericAssignment : kGenericIntrinsicOperator;
                if (code == kUseItemDefinedOperator) block->second_name = name;
                block->level = u.nesting_level;
                block->outermost = u.info ? u.info->top_unit : nullptr;
                block->next = static_cast<GenericBlock*>(u.defined_operators);
                u.defined_operators = block;
            }
            if (block->flags & (kGenericPrivate | kGenericPublic)) {
                std::string text = kind == kUseItemAssignment ? "ASSIGNMENT(=)"
                                   : name ? "OPERATOR(." + std::string(name->text(), name->length) + ".)"
                                          : "OPERATOR(" + std::string(operator_text(kind)) + ")";
                expression_message((block->flags & kGenericPrivate) ? 1199 : 1198, at, text.c_str());
            } else {
                block->flags |= is_private ? kGenericPrivate : kGenericPublic;
            }
        } else {
            ScopeEntry* e = nullptr;
            if (lookup_symbol(scopes, &e, kLookupLocal, scopes.scope, 0, 0, {}, kLookupNormal).status != 0 || !e)
                break;
            if (!e->object) make_variable_of(*e);
            auto* v = record_kind(e->object) == il::kind::kVar ? static_cast<il::Var*>(e->object) : nullptr;
            auto* group = record_kind(e->object) == il::kind::kNln ? static_cast<decl::NamelistGroup*>(e->object)
                                                                    : nullptr;
            const bool already_private = (v && (v->flags2 & kVar2Private)) ||
                                         (group && (group->flags & decl::kNamelistPrivate));
            if (e->flags & kEntryPassedOver) {
                symbol_message(1761, e->name, true);
            } else if (already_private) {
                symbol_message(1762, e->name, true);
            } else if (!is_private) {
                e->flags |= kEntryPassedOver;
            } else if (v) {
                v->flags2 |= kVar2Private;
                if (Attributes* d = attributes_of(v)) d->access = kAccessPrivate;
            } else if (group) {
                group->flags |= decl::kNamelistPrivate;
            } else if (record_kind(e->object) == kTypeNameBindingKind) {
                if (auto* t = static_cast<TypeNameBinding*>(e->object)->definition) {
                    t->type_flags |= kTypeFlagPrivate;
                    if (t->constructor_generic) t->constructor_generic->flags |= kGenericPrivate;
                }
            } else if (record_kind(e->object) == kReferenceNodeKind) {
                auto* node = static_cast<ReferenceNode*>(e->object);
                if (auto* g = static_cast<GenericBlock*>(node->generic)) g->flags |= kGenericPrivate;
                if (auto* p = static_cast<il::Pud*>(node->procedure); p && record_kind(p) == il::kind::kPud)
                    p->flags |= kUnitPrivate;
                if (node->var) node->var->flags2 |= kVar2Private;
                // An EXTERNAL name without a symbol entry: its procedure-name record.
                if (auto* don = static_cast<ProcedureName*>(node->procedure_reference);
                    record_kind(don) == kProcedureNameKind)
                    don->flags |= kDonPrivate;
            }
        }
        if (lexer.op == opc::kEnd) break;
        if (lexer.op != opc::kComma) {
            expression_message(1116, lexer.operator_start, nullptr);
            break;
        }
        lexer.next_token();
    }
    lexer.sw = saved;
}

// A module unit (with its unit information) stands for each module a USE
// names, kept on the scope's module list; use_statement reads the
// module's file for it when the scope's USE part ends.
const il::Pud* Fe1Unit::outermost_unit() const {
    const il::Pud* unit = scopes.scope;
    while (unit->parent) unit = unit->parent;
    // An interface body has no host: the unit it is written in is the
    // outermost scope's.
    if (!scope_nodes_.empty() && scope_nodes_.front() && scope_nodes_.front()->descriptor)
        unit = static_cast<const il::Pud*>(scope_nodes_.front()->descriptor);
    return unit;
}

il::Pud* Fe1Unit::find_module_unit(il::Spl* name, int mode) {
    if (mode != 2) driver::report_fatal_error(101, 1999);
    auto* u = permanent_.make<il::Pud>(il::kind::kPud);
    u->unit_kind = kModuleKind;
    u->name = name;
    auto* info = items_.make<UnitInfo>(kUnitInfoKind);
    info->name = name;
    info->top_unit = u;
    u->info = info;
    return u;
}

void Fe1Unit::fe1_use_statement() {
    const LexerSwitches saved = lexer.sw;
    lexer.sw.no_array_brackets = true;
    lexer.read_keyword_text(3);
    const int keyword = lexer.token_start;
    UnitInfo* info = scopes.scope->info;
    const bool implicit_seen =
        info && info->implicit && (info->implicit->flags & (kImplicitStatementSeen | kImplicitNoneSeen));
    // FORMAT, ENTRY, DATA and PARAMETER statements of the scope before this one.
    bool other_seen = false;
    for (const StatementNode* n = scopes.scope->first_statement; n && n != current_->node && !other_seen; n = n->next)
        other_seen = n->code == code::kFormat || n->code == code::kEntry || n->code == code::kData ||
                     n->code == code::kParameter;
    if ((scopes.state.flags & (frame::kExecutableStarted | frame::kSpecificationSeen)) || other_seen ||
        implicit_seen) {
        expression_message(1130, keyword, "USE");
        lexer.sw = saved;
        return;
    }
    if (info) info->flags |= kInfoUsesModules;
    const int keyword_end = lexer.operator_start;
    lexer.next_token();
    blank_after_keyword(keyword_end);
    if (lexer.token_class != tok::kName) {
        expression_message(1333, lexer.token_start, nullptr);
        lexer.sw = saved;
        return;
    }
    // An intrinsic module's names are taken in upper case even when names
    // keep their case.
    std::uint8_t intrinsic = 0;
    if (token_is(lexer, "SERVICE_ROUTINES")) intrinsic = kIntrinsicServiceRoutines;
    else if (driver::openmp_directives() && token_is(lexer, "OMP_LIB")) intrinsic = kIntrinsicOmpLib;
    const bool keep_case = options_.a_U && !intrinsic;
    if (options_.a_U && intrinsic) lexer.fold_token_case();
    ScopeEntry* e = nullptr;
    // The unit's own name is refused by its class (a program, subroutine or
    // function name, 1710...).
    constexpr std::uint32_t kUnitNames =
        1u << symclass::kProgram | 1u << symclass::kSubroutine | 1u << symclass::kFunction |
        1u << symclass::kInternalSubroutine | 1u << symclass::kInternalFunction | 1u << symclass::kModuleSubroutine |
        1u << symclass::kModuleFunction;
    if (lookup_symbol(scopes, &e, kLookupLocal, scopes.scope, symclass::kModule, kUnitNames, {}, kLookupNormal)
                .status != 0 ||
        !e) {
        lexer.sw = saved;
        return;
    }
    auto* node = record_kind(e->object) == kReferenceNodeKind ? static_cast<ReferenceNode*>(e->object) : nullptr;
    // A dummy argument or the function's result already has the name (the
    // lookup's class is taken back).
    if (e->object && !node) {
        symbol_message(1709, e->name, true);
        if (e->symbol_class == symclass::kModule) e->symbol_class = symclass::kUnset;
        lexer.sw = saved;
        return;
    }
    // The module being compiled, by its reference node or by its name.
    const il::Pud* unit = outermost_unit();
    const bool itself = unit->unit_kind == kModuleKind && unit->name && e->name &&
                        name_equals(unit->name, e->name->text(), e->name->length);
    if ((node && node->procedure == scopes.scope) || itself) {
        symbol_message(1369, e->name, true);
        lexer.sw = saved;
        return;
    }
    if (!node) {
        make_reference_node(scopes, &node, e->name, nullptr, false);
        e->object = node;
    }
    if (!node->procedure) node->procedure = find_module_unit(e->name, 2);
    auto* module = static_cast<il::Pud*>(node->procedure);
    cross_reference(module, kOccurrenceUse, 18);
    // The scope's USE record of the module, in the order of first use.
    UseRecord* record = info ? static_cast<UseRecord*>(info->pending_use) : nullptr;
    UseRecord* last = nullptr;
    for (; record && record->module != module; record = record->next) last = record;
    if (!record) {
        record = items_.make<UseRecord>(kUseRecordKind);
        record->module = module;
        record->first_statement = record->full_use_statement = current_->node;
        record->intrinsic = intrinsic;
        if (last) last->next = record;
        else if (info) info->pending_use = record;
    }
    bool only = false;
    UseItem* first = nullptr;
    UseItem* tail = nullptr;
    if (lexer.op == opc::kComma) {
        lexer.next_token();
        if (lexer.token_class == tok::kName && lexer.op == opc::kColon && token_is(lexer, "ONLY")) {
            only = true;
            lexer.next_token();
        }
        while (!(lexer.token_class == tok::kNone && lexer.op == opc::kEnd)) {
            if (lexer.token_class != tok::kName) {
                expression_message(1110, lexer.token_start, nullptr);
                break;
            }
            auto* item = items_.make<UseItem>(kUseRecordKind);
            item->statement = current_->node;
            item->item_kind = kUseItemName;
            bool done = false;
            if (lexer.op == opc::kLeftParen && (token_is(lexer, "ASSIGNMENT") || token_is(lexer, "OPERATOR"))) {
                if (read_generic_spec(&item->item_kind, &item->name) != 0) break;
                done = true;
                if (lexer.token_class == tok::kNone && lexer.op == opc::kPointsTo) {
                    // A defined operator's rename: OPERATOR(.local.) => OPERATOR(.used.).
                    const std::uint8_t local_kind = item->item_kind;
                    item->local_name = item->name;
                    if (options_.f95_standard_level == 4) expression_message(3100, lexer.operator_start, nullptr);
                    lexer.next_token();
                    if (local_kind != kUseItemDefinedOperator || lexer.token_class != tok::kName ||
                        lexer.op != opc::kLeftParen || !token_is(lexer, "OPERATOR")) {
                        expression_message(1116, lexer.token_start, nullptr);
                        break;
                    }
                    if (read_generic_spec(&item->item_kind, &item->name) != 0) break;
                    if (item->item_kind != kUseItemDefinedOperator) {
                        expression_message(1116, lexer.token_start, nullptr);
                        break;
                    }
                    record->renames = 1;
                } else if (!only) {
                    expression_message(1104, lexer.operator_start, nullptr);
                    break;
                }
            } else {
                if (options_.a_U && intrinsic) lexer.fold_token_case();
                item->name = make_name_from_token(lexer, permanent_, keep_case);
                if (lexer.op == opc::kPointsTo) {
                    item->local_name = item->name;
                    record->renames = 1;
                    lexer.next_token();
                    if (lexer.token_class != tok::kName) {
                        expression_message(1110, lexer.token_start, nullptr);
                        break;
                    }
                    if (options_.a_U && intrinsic) lexer.fold_token_case();
                    item->name = make_name_from_token(lexer, permanent_, keep_case);
                    cross_reference(item->name, kOccurrenceUse, 25);
                } else if (!only) {
                    expression_message(1104, lexer.operator_start, nullptr);
                    break;
                }
            }
            if (tail) tail->next = item;
            else first = item;
            tail = item;
            if (done) {
                if (lexer.token_class != tok::kNone) {
                    expression_message(1116, lexer.token_start, nullptr);
                    break;
                }
            }
            if (lexer.op == opc::kEnd) break;
            if (lexer.op != opc::kComma) {
                expression_message(1116, lexer.operator_start, nullptr);
                break;
            }
            lexer.next_token();
        }
    } else if (lexer.op != opc::kEnd) {
        expression_message(1116, lexer.operator_start, nullptr);
    }
    if (!only) {
        if (!record->full_use) record->full_use_statement = current_->node;
        record->full_use = 1;
    }
    if (first) {
        if (record->last_item) record->last_item->next = first;
        else record->first_item = first;
        record->last_item = tail;
    }
    lexer.sw = saved;
}

}  // namespace rzq::scan
