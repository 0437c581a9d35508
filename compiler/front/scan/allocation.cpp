// ALLOCATE, DEALLOCATE and NULLIFY: the object list with each object's
// bounds, and the STAT= (and, under the managed target, SOURCE=) specifier.
#include <cstring>

#include "driver/base/diagnostics.h"
#include "front/scan/fe1.h"
#include "front/scan/specification_items.h"

namespace rzq::scan {

namespace {

bool keyword_is(const Lexer& lexer, const char* word) {
    const std::size_t n = std::strlen(word);
    if (lexer.token_class != tok::kName || lexer.op != opc::kAssign || lexer.length != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = lexer.token[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != word[i]) return false;
    }
    return true;
}

// The entity of a designator's last part and the node of its parenthesised
// list (a subscript or argument group), or null for a plain name.
il::Var* designator_entity(Dex& object, Dex** list) {
    *list = nullptr;
    if (object.form == 0) return record_kind(object.operand) == il::kind::kVar ? static_cast<il::Var*>(object.operand) : nullptr;
    if (object.form == 1 || object.form == 2) {
        auto* head = static_cast<Dex*>(object.operand);
        void* base = head ? head->operand : nullptr;
        if (base && record_kind(base) == kProcedureReferenceKind) base = static_cast<ProcedureReference*>(base)->callee;
        *list = head;
        return record_kind(base) == il::kind::kVar ? static_cast<il::Var*>(base) : nullptr;
    }
    return nullptr;
}

// The last part of a component chain (a%b%c: the node of c); the node itself
// when it is not a chain.
Dex* last_part(Dex& object) {
    Dex* d = &object;
    while (d->form == 7) {
        auto* base = static_cast<Dex*>(d->operand);
        if (!base || !base->next) return nullptr;
        d = base->next;
    }
    return d;
}

// The entity a DEALLOCATE or NULLIFY object names: a name, or the last part
// of a component chain; null for anything else.
il::Var* whole_object_entity(Dex& object) {
    Dex* part = object.next ? nullptr : last_part(object);
    Dex* list = nullptr;
    return part && part->form == 0 ? designator_entity(*part, &list) : nullptr;
}

bool allocatable_or_pointer(const il::Var* v) { return v && (v->flags2 & (kVar2Allocatable | kVar2Pointer)); }

// Appends a DEALLOCATE or NULLIFY object (an array's rank counts as 1).
template <class Item>
void append_object(RecordArena& items, Item& item, AllocationObject*& tail, Dex* object, bool array) {
    auto* o = items.make<AllocationObject>(kAllocationObjectKind);
    o->object = object;
    if (array) o->rank = 1;
    if (tail) tail->next = o;
    else item.objects = o;
    tail = o;
    ++item.count;
}

}  // namespace

bool Fe1Unit::same_allocation_entity(const AllocationObject* objects, const void* entity) const {
    for (const AllocationObject* o = objects; o; o = o->next)
        if (o->object && o->object->form == 0 && o->object->operand == entity) return true;
    return false;
}

// STAT= after the objects, once: a variable that is not one of the objects
// (for ALLOCATE, one that could be allocated).
bool Fe1Unit::read_allocation_stat(const AllocationObject* objects, Dex** stat, Dex** end, bool deallocate) {
    if (options_.managed_target)
        expression_message(9999, lexer.token_start,
                           deallocate ? "STAT= in DEALLOCATE statement" : "STAT= in ALLOCATE statement");
    if (!objects) {
        expression_message(deallocate ? 1694 : 1693, lexer.token_start, nullptr);
        return false;
    }
    if (*stat) {
        expression_message(1695, lexer.token_start, "STAT");
        return false;
    }
    Dex* value = read_designator(end);
    if (!value) return false;
    Dex* list = nullptr;
    il::Var* v = designator_entity(*value, &list);
    if ((deallocate ? v != nullptr : allocatable_or_pointer(v)) && same_allocation_entity(objects, v)) {
        symbol_message(1428, v->name.spelling, false);
        return false;
    }
    if ((*end)->op != opc::kComma && (*end)->op != opc::kRightParen) {
        expression_message(1116, lexer.operator_start, nullptr);
        return false;
    }
    *stat = value;
    return true;
}

void Fe1Unit::fe1_allocate_statement() {
    lexer.read_keyword_text(8);
    auto* item = static_cast<AllocateItem*>(append_statement_item(nullptr, code::kAllocate, sizeof(AllocateItem)));
    auto reject = [&]() { item->code = 0; };
    lexer.next_token();
    if (!(lexer.token_class == tok::kNone && lexer.op == opc::kLeftParen)) {
        expression_message(1117, lexer.token_start, nullptr);
        return reject();
    }
    AllocationObject* tail = nullptr;
    for (;;) {
        const int saved = lexer.position();
        const bool quiet = lexer.suppress;
        lexer.suppress = true;
        lexer.next_token();
        lexer.suppress = quiet;
        Dex* end = nullptr;
        if (keyword_is(lexer, "STAT")) {
            if (!read_allocation_stat(item->objects, &item->stat, &end, false)) return reject();
        } else {
            lexer.set_position(saved);
            Dex* object = read_designator(&end);
            if (!object) return reject();
            if (end->op != opc::kComma && end->op != opc::kRightParen) {
                expression_message(1116, lexer.operator_start, nullptr);
                return reject();
            }
            const std::uint8_t delimiter = end->op;
            end->op = opc::kEnd;
            Dex* part = object->next ? nullptr : last_part(*object);
            if (!part || part->form == 4) {
                expression_message(1361, -1, nullptr);
                return reject();
            }
            if (part->form != 0 && part->form != 1 && part->form != 2) driver::report_fatal_error(101, 1999);
            Dex* list = nullptr;
            il::Var* v = designator_entity(*part, &list);
            if (!allocatable_or_pointer(v)) {
                expression_message(1361, -1, nullptr);
                return reject();
            }
            const bool array = (v->shape_flags & kShapeArray) != 0;
            if ((!array || (v->flags2 & kVar2Allocatable)) && same_allocation_entity(item->objects, v)) {
                symbol_message(1418, v->name.spelling, false);
                return reject();
            }
            if ((list != nullptr) != array) {
                symbol_message(1420, v->name.spelling, false);
                return reject();
            }
            auto* o = items_.make<AllocationObject>(kAllocationObjectKind);
            if (list) {
                // Each dimension: [lower :] upper, split at depth zero.
                const std::uint32_t rank = list->item_count;
                o->rank = static_cast<std::uint16_t>(rank);
                o->bounds = static_cast<Dex**>(items_.raw(sizeof(Dex*) * 2 * (rank ? rank : 1)));
                std::uint32_t d = 0;
                Dex* start = list->next;
                Dex* lower = nullptr;
                bool bad = false;
                for (Dex* n = list->next; n && !bad; n = n->next) {
                    const std::uint8_t op = n->op;
                    if (op == opc::kColon) {
                        if (lower) bad = true;
                        lower = start;
                        n->op = opc::kEnd;
                        start = n->next;
                    } else if (op == opc::kComma || op == opc::kRightParen) {
                        n->op = opc::kEnd;
                        if (d >= rank) bad = true;
                        else {
                            o->bounds[2 * d] = lower;
                            o->bounds[2 * d + 1] = start;
                        }
                        ++d;
                        lower = nullptr;
                        start = n->next;
                        if (op == opc::kRightParen) break;
                    }
                }
                // An empty bound is a node without operand ending its part.
                for (std::uint32_t i = 0; i < 2 * rank && !bad; ++i) {
                    const Dex* b = o->bounds[i];
                    if ((i % 2 == 1 && !b) || (b && !b->operand && b->form == 0 && b->op == opc::kEnd)) bad = true;
                }
                if (bad) {
                    symbol_message(1419, v->name.spelling, false);
                    return reject();
                }
                part->form = 0;
                part->operand = v;
                if (part == object) object->op = opc::kEnd;
            }
            o->object = object;
            if (tail) tail->next = o;
            else item->objects = o;
            tail = o;
            ++item->count;
            end = object;
            end->op = delimiter;
        }
        if (end->op == opc::kRightParen) break;
    }
    lexer.next_token();
    if (lexer.token_class != tok::kNone || lexer.op != opc::kEnd) {
        expression_message(1121, lexer.token_start, nullptr);
        return reject();
    }
}

void Fe1Unit::fe1_deallocate_statement() {
    lexer.read_keyword_text(10);
    auto* item = static_cast<DeallocateItem*>(append_statement_item(nullptr, code::kDeallocate,
                                                                     sizeof(DeallocateItem)));
    auto reject = [&]() { item->code = 0; };
    lexer.next_token();
    if (!(lexer.token_class == tok::kNone && lexer.op == opc::kLeftParen)) {
        expression_message(1117, lexer.token_start, nullptr);
        return reject();
    }
    AllocationObject* tail = nullptr;
    for (;;) {
        const int saved = lexer.position();
        const bool quiet = lexer.suppress;
        lexer.suppress = true;
        lexer.next_token();
        lexer.suppress = quiet;
        Dex* end = nullptr;
        if (keyword_is(lexer, "STAT")) {
            if (!read_allocation_stat(item->objects, &item->stat, &end, true)) return reject();
        } else {
            lexer.set_position(saved);
            Dex* object = read_designator(&end);
            if (!object) return reject();
            if (end->op != opc::kComma && end->op != opc::kRightParen) {
                expression_message(1116, lexer.operator_start, nullptr);
                return reject();
            }
            if (object->form > 4 && object->form != 7) driver::report_fatal_error(101, 1999);
            il::Var* v = whole_object_entity(*object);
            const bool array = v && (v->shape_flags & kShapeArray);
            if (!allocatable_or_pointer(v) || ((v->flags2 & kVar2Allocatable) && !array)) {
                expression_message(1361, -1, nullptr);
                return reject();
            }
            if ((!array || (v->flags2 & kVar2Allocatable)) && same_allocation_entity(item->objects, v)) {
                symbol_message(1427, v->name.spelling, false);
                return reject();
            }
            append_object(items_, *item, tail, object, array);
        }
        if (end->op == opc::kRightParen) break;
    }
    lexer.next_token();
    if (lexer.token_class != tok::kNone || lexer.op != opc::kEnd) {
        expression_message(1121, lexer.token_start, nullptr);
        return reject();
    }
}

void Fe1Unit::fe1_nullify_statement() {
    lexer.read_keyword_text(7);
    auto* item = static_cast<NullifyItem*>(append_statement_item(nullptr, code::kNullify, sizeof(NullifyItem)));
    lexer.next_token();
    if (!(lexer.token_class == tok::kNone && lexer.op == opc::kLeftParen)) {
        expression_message(1117, lexer.token_start, nullptr);
        item->code = 0;
        return;
    }
    AllocationObject* tail = nullptr;
    for (;;) {
        Dex* end = nullptr;
        Dex* object = read_designator(&end);
        if (!object) {
            item->code = 0;
            return;
        }
        if (end->op != opc::kComma && end->op != opc::kRightParen) {
            expression_message(1116, lexer.operator_start, nullptr);
            item->code = 0;
            return;
        }
        // A name or a component chain whose last part is a POINTER.
        il::Var* v = whole_object_entity(*object);
        if (!v || !(v->flags2 & kVar2Pointer) || object != end) {
            symbol_message(1362, v ? v->name.spelling : nullptr, false);
            item->code = 0;
            return;
        }
        append_object(items_, *item, tail, object, (v->shape_flags & kShapeArray) != 0);
        if (end->op == opc::kRightParen) break;
    }
    lexer.next_token();
    if (lexer.op != opc::kEnd || lexer.token_class != tok::kNone) {
        expression_message(1121, lexer.token_start, nullptr);
        item->code = 0;
    }
}

}  // namespace rzq::scan
