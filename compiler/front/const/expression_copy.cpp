#include "front/const/expression_copy.h"

#include <cstddef>

namespace rzq::scan {

namespace {

void push_back_link(ExpressionCopyContext& c, ScopeEntry* entry, void* node) {
    Der* b = c.expression_area->make<Der>(kDerKind);
    b->object = node;
    b->next = static_cast<Der*>(entry->list);
    entry->list = b;
}

// Every operand record starts with a link and its kind byte.
void* copy_operand(ExpressionCopyContext& c, void* operand) {
    if (!operand) return nullptr;
    const std::uint8_t kind = *reinterpret_cast<const std::uint8_t*>(
        static_cast<const unsigned char*>(operand) + offsetof(ProcedureReference, kind));
    if (kind == kProcedureReferenceKind) {
        auto* copy = c.statement_area->make<ProcedureReference>(kProcedureReferenceKind);
        *copy = *static_cast<const ProcedureReference*>(operand);
        copy->next = c.scope_references ? *c.scope_references : nullptr;
        if (c.scope_references) *c.scope_references = copy;
        return copy;
    }
    if (kind == kImpliedDoControlKind) {
        const auto* from = static_cast<const ImpliedDoControl*>(operand);
        auto* copy = c.expression_area->make<ImpliedDoControl>(kImpliedDoControlKind);
        *copy = *from;
        copy->next = nullptr;
        copy->start = copy_expression_tree(c, from->start);
        copy->end = copy_expression_tree(c, from->end);
        copy->step = copy_expression_tree(c, from->step);
        if (copy->do_variable) push_back_link(c, copy->do_variable, copy);
        return copy;
    }
    return operand;
}

}  // namespace

Dex* copy_expression_tree(ExpressionCopyContext& c, const Dex* first) {
    Dex* head = nullptr;
    Dex** tail = &head;
    for (const Dex* n = first; n; n = n->next) {
        Dex* copy = c.expression_area->make<Dex>(kExpressionKind);
        *copy = *n;
        copy->next = nullptr;
        if (n->form != 0) {
            copy->operand = copy_expression_tree(c, static_cast<const Dex*>(n->operand));
        } else {
            if (n->scope_entry) push_back_link(c, n->scope_entry, copy);
            copy->operand = copy_operand(c, n->operand);
        }
        *tail = copy;
        tail = &copy->next;
    }
    return head;
}

}  // namespace rzq::scan
