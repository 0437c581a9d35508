// The attribute statements: STATIC, AUTOMATIC, VALUE, TARGET, POINTER (with
// the Cray form), SEQUENCE, MODULE PROCEDURE, NULLIFY, ALLOCATABLE and
// VOLATILE.
#include <string>

#include "driver/base/diagnostics.h"
#include "front/const/declaration_records.h"
#include "front/scan/declaration_handlers.h"
#include "front/scan/fe1.h"
#include "front/scan/specification_items.h"

namespace rzq::scan {

namespace {

constexpr LookupRequest kStaticRequest{0xfe, 0x1ff, 0x4ec202c};
constexpr LookupRequest kAutomaticRequest{0x21fe, 0, 0x4ee236c};
constexpr LookupRequest kValueRequest{0x21fa, 0x1ff, 0x4fe237b};
constexpr LookupRequest kTargetRequest{0xe2, 0x1ff, 0xb0};
constexpr LookupRequest kPointerRequest{0x18e2, 0x1ff, 0x52d1db5};
constexpr LookupRequest kCrayPointerRequest{0x118e2, 0x1ff, 0x1d00b3};
constexpr LookupRequest kPointeeRequest{0x1bfe6, 0x1ff, 0x7fb7ffd};

constexpr std::uint8_t kMainKind = 1, kBlockDataKind = 2, kModuleKind = 7;

bool is_subprogram(std::uint8_t kind) {
    return kind == 3 || kind == 4 || kind == 5 || kind == 6 || kind == 8 || kind == 9;
}

bool name_token(std::uint8_t cls) { return cls == tok::kName || cls == 3; }

}  // namespace

bool Fe1Unit::dispatch_specification_io_statement(std::uint8_t c) {
    if (!scopes.scope) return false;
    switch (c) {
    case code::kStatic: fe1_static_automatic_statement(false); return true;
    case code::kAutomatic: fe1_static_automatic_statement(true); return true;
    case code::kValue: fe1_value_statement(); return true;
    case code::kTarget: fe1_target_pointer_statement(false); return true;
    case code::kPointer: fe1_target_pointer_statement(true); return true;
    case code::kSequence: fe1_sequence_statement(); return true;
    case code::kModuleProcedure: fe1_module_procedure_statement(); return true;
    case code::kNullify: fe1_nullify_statement(); return true;
    case code::kAllocatable: fe1_allocatable_statement(); return true;
    case code::kVolatile: fe1_volatile_statement(); return true;
    case code::kNamelist: fe1_namelist_statement(); return true;
    case code::kSave: fe1_save_statement(); return true;
    case code::kPrivate: fe1_access_statement(true); return true;
    case code::kPublic: fe1_access_statement(false); return true;
    case code::kUse: fe1_use_statement(); return true;
    case code::kAllocate: fe1_allocate_statement(); return true;
    case code::kDeallocate: fe1_deallocate_statement(); return true;
    case code::kStop: fe1_stop_pause_statement(true); return true;
    case code::kPause: fe1_stop_pause_statement(false); return true;
    case code::kPointerAssignment: fe1_pointer_assignment_statement(); return true;
    case code::kForall: fe1_forall_statement(); return true;
    case code::kEndForall: fe1_end_forall_statement(); return true;
    case code::kRead: case code::kWrite: case code::kPrint: case code::kFind: case code::kOpen:
    case code::kClose: case code::kInquire: case code::kBackspace: case code::kEndfile: case code::kRewind:
    case code::kEncode: case code::kDecode: case code::kTypeOutput:
        fe1_io_statement();
        return true;
    default: return false;
    }
}

// A name known through the host becomes a local entity: a symbol entry of
// its own, with the nodes that referred to the host's entry pointed to it.
void Fe1Unit::localize_host_entry(ScopeEntry& e) {
    void* old = e.object;
    il::Var* v = nullptr;
    make_symbol_entry(scopes, &v, e.name, false);
    for (Der* d = static_cast<Der*>(e.list); d; d = d->next) {
        const std::uint8_t kind = record_kind(d->object);
        if (kind == kExpressionKind) {
            auto* node = static_cast<Dex*>(const_cast<void*>(d->object));
            if (node->operand == old) node->operand = v;
        } else if (kind != kImpliedDoControlKind && kind != kReferenceNodeKind && kind != 190) {
            driver::report_fatal_error(101, 1999);
        }
    }
    e.object = v;
    e.flags = static_cast<std::uint16_t>(e.flags & ~(kEntryHostDeclaration | kEntryHostReference));
    e.list = nullptr;
    e.symbol_class = symclass::kDataEntity;
}

// The current token's entity in the current scope: looked up as a data
// entity with the statement's conflict masks, made when it has none yet;
// null when the lookup rejected the name.
il::Var* Fe1Unit::attribute_entity(ScopeEntry** entry, std::uint32_t class_mask, const LookupRequest& request) {
    ScopeEntry* e = nullptr;
    *entry = nullptr;
    if (lookup_symbol(scopes, &e, kLookupLocal, scopes.scope, symclass::kDataEntity, class_mask, request,
                      kLookupNormal).status != 0 || !e)
        return nullptr;
    // A typed name turned statement function keeps its data-entity class.
    if (record_kind(e->object) == decl::kStatementFunctionKind) {
        symbol_message(1720, e->name, true);
        return nullptr;
    }
    if (e->flags & kEntryHostDeclaration) localize_host_entry(*e);
    make_variable_of(*e);
    if (record_kind(e->object) != il::kind::kVar) driver::report_fatal_error(101, 1999);
    *entry = e;
    return static_cast<il::Var*>(e->object);
}

// After a list item: 1 a ',' (the next token read), 0 the end of the
// statement, -1 after 1116 at the operator.
int Fe1Unit::end_of_list_item(bool at_operator) {
    if (lexer.op == opc::kComma) {
        lexer.next_token();
        return 1;
    }
    if (lexer.op == opc::kEnd) return 0;
    expression_message(1116, at_operator ? lexer.operator_start : lexer.token_start, nullptr);
    return -1;
}

// Under the cross-reference option, a reference record of the object at
// the current statement.
void Fe1Unit::cross_reference(const void* object, std::uint8_t occurrence, std::uint8_t usage) {
    if (references.cross_reference && object && current_)
        add_reference(references, current_->node, object, occurrence, usage, nullptr);
}

// Under the free-form standard check, a name or literal glued to the
// statement keyword (the current token) is 3137.
void Fe1Unit::blank_after_keyword(int keyword_end) {
    if (lexer_options_.free_form && lexer_options_.standard_check && lexer.token_class != tok::kNone &&
        lexer.token_start == keyword_end)
        expression_message(3137, lexer.token_start, nullptr);
}

// The statement keyword of the given length, then the first token of the
// list with an optional "::" passed over; the keyword's offset. The
// extension message, when given, comes under the standard check.
int Fe1Unit::read_list_keyword(int length, int extension) {
    lexer.read_keyword_text(length);
    const int keyword = lexer.token_start;
    const int keyword_end = lexer.operator_start;
    if (extension && options_.f95_standard_level == 4) expression_message(extension, keyword, nullptr);
    lexer.next_token();
    blank_after_keyword(keyword_end);
    if (lexer.token_class == tok::kNone && lexer.op == opc::kDoubleColon) lexer.next_token();
    return keyword;
}

void Fe1Unit::fe1_static_automatic_statement(bool automatic) {
    const int keyword = read_list_keyword(automatic ? 9 : 6, 3100);
    const std::uint8_t kind = scope_kind();
    if (kind == kModuleKind || kind == kBlockDataKind) {
        expression_message(automatic ? 1613 : 1614, keyword, nullptr);
        return;
    }
    il::Pud& u = *scopes.scope;
    const std::uint8_t own = automatic ? kUnitAllAutomatic : kUnitAllStatic;
    UnitInfo* info = u.info;
    const std::uint32_t list_mark = automatic ? kInfoAutomaticList : kInfoStaticList;
    const bool list_seen = info && (info->flags & list_mark);
    const int twice = automatic ? 1616 : 1617;
    if (lexer.token_class == tok::kNone && lexer.op == opc::kEnd) {
        const std::uint8_t excluding = automatic ? (kUnitAllSaved | kUnitAllStatic) : kUnitAllAutomatic;
        if (u.flags & excluding) {
            expression_message(1615, keyword, nullptr);
            return;
        }
        if ((u.flags & own) || list_seen) expression_message(twice, keyword, nullptr);
        u.flags |= own;
        return;
    }
    if (u.flags & own) expression_message(twice, keyword, nullptr);
    if (info) info->flags |= list_mark;
    for (;;) {
        if (lexer.token_class != tok::kName) {
            expression_message(1110, lexer.token_start, nullptr);
            return;
        }
        ScopeEntry* e = nullptr;
        il::Var* v = attribute_entity(&e, kEntityClassMask, automatic ? kAutomaticRequest : kStaticRequest);
        if (!v) return;
        Attributes* d = attributes_of(v);
        if (!automatic && d && (d->attributes & kAttrThreadprivate)) {
            symbol_message(1797, e->name, true);
        } else {
            if (d) d->size_flags |= automatic ? kSizeAutomatic : kSizeStatic;
            v->storage_class = automatic ? kStorageAuto : kStorageStatic;
        }
        cross_reference(v, kOccurrenceUse, kUsageReference);
        if (end_of_list_item(true) <= 0) return;
    }
}

void Fe1Unit::fe1_value_statement() {
    const int keyword = read_list_keyword(5, 3100);
    if (!is_subprogram(scope_kind())) {
        expression_message(1062, keyword, nullptr);
        return;
    }
    for (;;) {
        if (lexer.token_class != tok::kName) {
            expression_message(1110, lexer.token_start, nullptr);
            return;
        }
        ScopeEntry* e = nullptr;
        il::Var* v = attribute_entity(&e, kEntityClassMask, kValueRequest);
        if (!v) return;
        if (v->storage_class == kStorageExternalReference) {
            symbol_message(1459, e->name, true);
            return;
        }
        if (v->flags1 & (kVar1IntentOut | kVar1IntentInout)) {
            symbol_message(1649, e->name, true);
            return;
        }
        v->flags2 |= kVar2Value;
        v->flags1 = (v->flags1 & ~kVar1Intent) | kVar1IntentIn;
        cross_reference(v, kOccurrenceUse, kUsageReference);
        if (end_of_list_item(true) <= 0) return;
    }
}

void Fe1Unit::fe1_target_pointer_statement(bool pointer) {
    lexer.read_keyword_text(pointer ? 7 : 6);
    const int keyword = lexer.token_start;
    const int keyword_end = lexer.operator_start;
    lexer.next_token();
    if (!pointer) blank_after_keyword(keyword_end);
    if (pointer && lexer.token_class == tok::kNone && lexer.op == opc::kLeftParen) {
        if (options_.f95_standard_level == 4) expression_message(3100, keyword, nullptr);
        if (scope_kind() == kModuleKind) {
            expression_message(1372, keyword, nullptr);
            return;
        }
        if (options_.managed_target) expression_message(4001, keyword, "CRAY POINTER");
        parse_cray_pointer_list();
        return;
    }
    if (pointer) scopes.scope->flags |= kUnitHasPointers;
    if (lexer.token_class == tok::kNone && lexer.op == opc::kDoubleColon) lexer.next_token();
    for (;;) {
        if (!name_token(lexer.token_class)) {
            expression_message(1110, lexer.token_start, nullptr);
            return;
        }
        ScopeEntry* e = nullptr;
        il::Var* v = attribute_entity(&e, kEntityClassMask, pointer ? kPointerRequest : kTargetRequest);
        bool failed = v == nullptr;
        Attributes* d = v ? attributes_of(v) : nullptr;
        if (!failed && d && (d->size_flags & kSizeCrayPointer)) {
            symbol_message(1791, e->name, true);
            failed = true;
        }
        if (!failed && (v->flags2 & kVar2NamedConstant)) {
            symbol_message(1715, e->name, true);
            failed = true;
        }
        if (!failed) {
            if (pointer && (v->flags1 & kVar1Intent)) {
                // A dummy with INTENT: it stays a pointer, without the INTENT.
                symbol_message(1771, e->name, true);
                v->flags1 &= ~kVar1Intent;
            }
            if (pointer) {
                v->storage_class = kStorageDummy;
                v->flags2 |= kVar2Pointer;
            } else {
                if (v->flags1 & kVar1Initialised) symbol_message(1798, e->name, true);
                v->flags1 |= kVar1Target;
                v->flags |= il::var_flag::kTarget;
            }
            cross_reference(v, kOccurrenceUse, kUsageReference);
            if (lexer.op == opc::kLeftParen) {
                if (v->shape_flags & kShapeArray) {
                    symbol_message(1036, e->name, true);
                    failed = true;
                } else if ((v->flags3 & (0x8 | 0x40000)) || (v->flags3 & kVar3ActiveDo)) {
                    symbol_message(1733, e->name, true);
                    failed = true;
                } else if (!declaration_handlers().attribute_array_spec(*this, *e, *v, false)) {
                    failed = true;
                }
            }
        }
        if (failed) lexer.skip_to_delimiter(3);
        if (end_of_list_item(true) <= 0) return;
    }
}

// (pointer, pointee) pairs; the lexer stands on the first "(".
void Fe1Unit::parse_cray_pointer_list() {
    for (;;) {
        lexer.next_token();
        if (!name_token(lexer.token_class)) {
            expression_message(1110, lexer.token_start, nullptr);
            return;
        }
        ScopeEntry* pe = nullptr;
        il::Var* p = attribute_entity(&pe, kEntityClassMask, kCrayPointerRequest);
        if (!p) return;
        if (!(p->flags3 & kVar3ExplicitType)) {
            il::Ted* saved = scopes.pending_type;
            scopes.pending_type = types.get(scopes.address_integer_code);
            make_symbol_entry(scopes, &p, pe->name, false);
            scopes.pending_type = saved;
        }
        if (Attributes* d = attributes_of(p)) d->size_flags |= kSizeCrayPointer;
        if (lexer.op != opc::kComma) {
            expression_message(1116, lexer.operator_start, nullptr);
            return;
        }
        lexer.next_token();
        if (!name_token(lexer.token_class)) {
            expression_message(1110, lexer.token_start, nullptr);
            return;
        }
        ScopeEntry* ae = nullptr;
        il::Var* a = attribute_entity(&ae, kEntityClassMask, kPointeeRequest);
        if (!a) return;
        Attributes* ad = attributes_of(a);
        if (ad && (ad->size_flags & kSizeCrayPointer)) {
            symbol_message(1791, ae->name, true);
            return;
        }
        a->storage_class = kStorageDummy;
        if (ad) ad->linked = p;
        if (lexer.op == opc::kLeftParen) {
            if (a->shape_flags & kShapeArray) {
                symbol_message(1036, ae->name, true);
                return;
            }
            if (a->flags3 & (0x8 | 0x40000)) {
                symbol_message(1733, ae->name, true);
                return;
            }
            if (!declaration_handlers().attribute_array_spec(*this, *ae, *a, false)) return;
        }
        if (lexer.op != opc::kRightParen) {
            expression_message(1118, lexer.operator_start, nullptr);
            return;
        }
        lexer.next_token();
        if (lexer.op == opc::kEnd) return;
        if (lexer.op != opc::kComma) {
            expression_message(1116, lexer.operator_start, nullptr);
            return;
        }
        lexer.next_token();
        if (!(lexer.token_class == tok::kNone && lexer.op == opc::kLeftParen)) {
            expression_message(1117, lexer.token_start, nullptr);
            return;
        }
    }
}

void Fe1Unit::fe1_sequence_statement() {
    lexer.read_keyword_text(8);
    const int keyword = lexer.token_start;
    auto* type = static_cast<DerivedTypeDef*>(const_cast<void*>(scopes.state.open_derived_type));
    if (!in_derived_type() || (type && type->member_count > 0)) {
        expression_message(1395, keyword, nullptr);
        return;
    }
    if (type && (type->type_flags & kTypeFlagSequence)) {
        expression_message(1394, keyword, nullptr);
        return;
    }
    lexer.next_token();
    if (lexer.op != opc::kEnd || lexer.token_class != tok::kNone) expression_message(1121, lexer.token_start, nullptr);
    if (type) type->type_flags |= kTypeFlagSequence;
}

// Outside an interface block the statement is 1130; inside one the names
// are read, and are added to the generic interface once the INTERFACE
// statement keeps its interface record.
void Fe1Unit::fe1_module_procedure_statement() {
    lexer.read_keyword_text(6);
    const int keyword = lexer.token_start;
    const int module_end = lexer.operator_start;
    lexer.read_keyword_text(9);
    if (lexer.token_start == module_end && lexer_options_.free_form && lexer_options_.standard_check)
        expression_message(3137, lexer.token_start, nullptr);
    const int keyword_end = lexer.operator_start;
    if (unit_state != kInInterfaceBlock) {
        expression_message(1130, keyword, "MODULE PROCEDURE");
        return;
    }
    lexer.next_token();
    blank_after_keyword(keyword_end);
    if (lexer.token_class == tok::kNone && lexer.op == opc::kDoubleColon) lexer.next_token();
    for (;;) {
        if (lexer.token_class != tok::kName) {
            expression_message(1333, lexer.token_start, nullptr);
            lexer.skip_to_delimiter(3);
        }
        if (end_of_list_item(true) <= 0) return;
    }
}

void Fe1Unit::fe1_allocatable_statement() {
    const int keyword = read_list_keyword(11, 0);
    if (scope_kind() == kBlockDataKind) {
        expression_message(1306, keyword, nullptr);
        return;
    }
    for (;;) {
        if (!name_token(lexer.token_class)) {
            expression_message(1110, lexer.token_start, nullptr);
            lexer.skip_to_delimiter(3);
        } else {
            ScopeEntry* e = nullptr;
            il::Var* v = attribute_entity(&e, kEntityClassMask, {});
            Attributes* d = v ? attributes_of(v) : nullptr;
            if (!v) {
                lexer.skip_to_delimiter(3);
            } else if (d && (d->size_flags & kSizeCrayPointer)) {
                symbol_message(1791, e->name, true);
                lexer.skip_to_delimiter(3);
            } else {
                cross_reference(v, kOccurrenceDeclaration, 1);
                v->flags2 |= kVar2Allocatable;
                if (lexer.op == opc::kLeftParen) {
                    bool failed = true;
                    if (v->shape_flags & kShapeArray) symbol_message(1036, e->name, true);
                    else if ((v->flags3 & (0x8 | 0x40000)) || (v->flags3 & kVar3ActiveDo))
                        symbol_message(1733, e->name, true);
                    else failed = !declaration_handlers().attribute_array_spec(*this, *e, *v, true);
                    if (failed) lexer.skip_to_delimiter(3);
                }
            }
        }
        if (end_of_list_item(true) <= 0) return;
    }
}

void Fe1Unit::fe1_volatile_statement() {
    read_list_keyword(8, 3620);
    for (;;) {
        if (lexer.token_class == tok::kNone && lexer.op == opc::kSlash) {
            volatile_common_block();
            if (lexer.op == opc::kEnd) return;
            if (end_of_list_item(true) < 0) return;
            continue;
        }
        if (lexer.token_class != tok::kName) {
            expression_message(1110, lexer.token_start, nullptr);
            return;
        }
        ScopeEntry* e = nullptr;
        if (lookup_symbol(scopes, &e, kLookupHostReference, scopes.scope, 0, 0, {}, kLookupNormal).status != 0 || !e)
            return;
        if (e->flags & kEntryNotCopied) {
            symbol_message(1756, e->name, true);
        } else if (record_kind(e->object) == il::kind::kVar &&
                   (static_cast<il::Var*>(e->object)->flags2 & kVar2NamedConstant)) {
            symbol_message(1715, e->name, true);
        } else if (!e->object || record_kind(e->object) == il::kind::kVar) {
            make_variable_of(*e);
            e->symbol_class = symclass::kDataEntity;
            static_cast<il::Var*>(e->object)->flags |= il::var_flag::kVolatile;
            e->flags |= kEntryNotCopied;
            cross_reference(e->object, kOccurrenceDeclaration, 1);
        } else if (record_kind(e->object) == kReferenceNodeKind) {
            const auto* node = static_cast<const ReferenceNode*>(e->object);
            if (node->procedure == scopes.scope && scopes.scope->info) {
                scopes.scope->info->flags |= kInfoResultVolatile;
                e->flags |= kEntryNotCopied;
            } else {
                int number = 0;
                switch (e->symbol_class) {
                case 3: number = 1711; break;
                case 4: number = 1712; break;
                case 8: number = 1716; break;
                case 9: number = 1717; break;
                case 18: number = 1726; break;
                case 19: number = 1727; break;
                default: driver::report_fatal_error(101, 1999);
                }
                symbol_message(number, e->name, true);
            }
        } else if (record_kind(e->object) == decl::kStatementFunctionKind) {
            symbol_message(1720, e->name, true);
        } else {
            driver::report_fatal_error(101, 1999);
        }
        if (end_of_list_item(true) <= 0) return;
    }
}

// "/ name /" of a VOLATILE list; the lexer stands on the first "/" and is
// left on the token after the closing one.
void Fe1Unit::volatile_common_block() {
    lexer.next_token();
    if (lexer.token_class != tok::kName) {
        expression_message(1110, lexer.token_start, nullptr);
        lexer.skip_to_delimiter(3);
        return;
    }
    ScopeEntry* e = nullptr;
    if (lookup_symbol(scopes, &e, kLookupLocal, scopes.scope, symclass::kCommonBlock, 0, {}, kLookupNormal).status != 0 ||
        !e) {
        lexer.skip_to_delimiter(3);
        return;
    }
    auto* block = static_cast<CommonBlock*>(e->object);
    if (!block || record_kind(block) != il::kind::kCom || (block->flags & 0x10)) {
        const std::uint16_t dll = e->symbol_class == symclass::kDllName ? take_over_dll_name(scopes.scope, *e) : 0;
        block = permanent_.make<CommonBlock>(il::kind::kCom);
        block->name = e->name;
        block->flags = dll;
        CommonBlock** tail = &scopes.scope->common_blocks;
        while (*tail) tail = &(*tail)->next;
        *tail = block;
        e->object = block;
        e->symbol_class = symclass::kCommonBlock;
    }
    block->flags |= kCommonVolatile;
    e->flags |= kEntryNotCopied;
    cross_reference(block, kOccurrenceDeclaration, 19);
    if (lexer.op != opc::kSlash) {
        expression_message(1162, lexer.operator_start, nullptr);
        lexer.skip_to_delimiter(3);
        return;
    }
    lexer.next_token();
    if (lexer.token_class != tok::kNone || (lexer.op != opc::kComma && lexer.op != opc::kEnd))
        expression_message(1116, lexer.token_start, nullptr);
}

}  // namespace rzq::scan
