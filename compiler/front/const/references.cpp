#include "front/const/references.h"

#include <cctype>
#include <cstring>
#include <new>
#include <string>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/base/option_block.h"
#include "front/const/constant_nodes.h"
#include "front/const/expression_copy.h"
#include "front/const/symbols.h"

namespace rzq::front {

namespace {

CrossReference* g_unit_references = nullptr;
const void* g_references_unit = nullptr;

const driver::OptionBlock* options() { return driver::g_context ? driver::ctx().current_options : nullptr; }

struct IntrinsicName {
    const char* name;
    int availability;
};

// The intrinsic names recognised in expressions, with their availability.
const IntrinsicName kIntrinsicNames[] = {
    {"ABS", 0}, {"IABS", 0}, {"ACHAR", 5}, {"ADJUSTL", 1}, {"ADJUSTR", 1}, {"CHAR", 0}, {"DIM", 0}, {"IDIM", 0},
    {"IACHAR", 5}, {"IAND", 0}, {"IBCLR", 0}, {"IBITS", 5}, {"IBSET", 0}, {"ICHAR", 0}, {"IEOR", 0}, {"INDEX", 0},
    {"INT", 0}, {"IOR", 0}, {"ISHFT", 0}, {"ISHFTC", 5}, {"LEN_TRIM", 1}, {"MERGE", 1}, {"MAX", 0}, {"MAX0", 0},
    {"MIN", 0}, {"MIN0", 0}, {"MOD", 0}, {"MODULO", 1}, {"NOT", 0}, {"SCAN", 1}, {"SIGN", 0}, {"ISIGN", 0},
    {"VERIFY", 1}, {"REPEAT", 1}, {"RESHAPE", 1}, {"SELECTED_INT_KIND", 1}, {"SELECTED_REAL_KIND", 1},
    {"TRANSFER", 1}, {"TRIM", 1}, {"LBOUND", 1}, {"SHAPE", 1}, {"SIZE", 1}, {"UBOUND", 1}, {"BIT_SIZE", 1},
    {"LEN", 0}, {"KIND", 1}, {"DIGITS", 1}, {"EPSILON", 1}, {"HUGE", 1}, {"MAXEXPONENT", 1}, {"MINEXPONENT", 1},
    {"PRECISION", 1}, {"RADIX", 1}, {"RANGE", 1}, {"TINY", 1}, {"OR", 2}, {"AND", 2}, {"XOR", 2}, {"LSHIFT", 2},
    {"RSHIFT", 2}, {"LRSHFT", 2}, {"NULL", 3}, {"I2ABS", 4}, {"IIABS", 4}, {"JIABS", 4}, {"I2DIM", 4},
    {"IIDIM", 4}, {"JIDIM", 4}, {"INT2", 4}, {"INT4", 4}, {"I2MAX0", 4}, {"IMAX0", 4}, {"JMAX0", 4},
    {"I2MIN0", 4}, {"IMIN0", 4}, {"JMIN0", 4}, {"I2MOD", 4}, {"IMOD", 4}, {"JMOD", 4}, {"I2SIGN", 4},
    {"IISIGN", 4}, {"JISIGN", 4}, {"IIAND", 4}, {"JIAND", 4}, {"IIBCLR", 4}, {"JIBCLR", 4}, {"IIBITS", 4},
    {"JIBITS", 4}, {"IIBSET", 4}, {"JIBSET", 4}, {"IIEOR", 4}, {"JIEOR", 4}, {"IIOR", 4}, {"JIOR", 4},
    {"IISHFT", 4}, {"JISHFT", 4}, {"IISHFTC", 4}, {"JISHFTC", 4}, {"INOT", 4}, {"JNOT", 4}, {"IZEXT2", 4},
    {"JZEXT4", 4}, {"INT1", 4}, {"JFIX", 4}, {"ISHA", 4}, {"ISHC", 4}, {"ISHL", 4}, {"IBCHNG", 4},
};
static_assert(sizeof(kIntrinsicNames) / sizeof(kIntrinsicNames[0]) == 108, "108 intrinsic names");

bool available(int availability) {
    const driver::OptionBlock* o = options();
    const bool old_level = o && (o->language_level == '6' || o->language_level == '7');
    switch (availability) {
        case 1: case 2: return !old_level;
        case 4: return o && o->extension_language;  // the specific extension names
        case 5: return !o || o->language_level == '9';
        default: return true;
    }
}

bool named_constant(const il::Var* v) {
    if (v->flags2 & scan::kVar2NamedConstant) return true;
    const scan::Attributes* dpd = scan::attributes_of(v);
    return dpd && dpd->value;
}

const il::Spl* callee_name(const scan::ProcedureReference* r) {
    const void* callee = r ? r->callee : nullptr;
    switch (scan::record_kind(callee)) {
        case scan::kReferenceNodeKind: return static_cast<const scan::ReferenceNode*>(callee)->name;
        case il::kind::kVar: return static_cast<const il::Var*>(callee)->name.spelling;
        case il::kind::kSpl: return static_cast<const il::Spl*>(callee);
        default: return nullptr;
    }
}

void walk(const Dex* first, const void* statement, CrossReference** owner);

void record_operand(const Dex* n, const void* statement, CrossReference** owner) {
    const void* operand = n->operand;
    switch (scan::record_kind(operand)) {
        case il::kind::kVar: {
            const auto* v = static_cast<const il::Var*>(operand);
            add_reference(statement, v, kOccurrenceUse, named_constant(v) ? xref_usage::kNamedConstant : xref_usage::kVar,
                          owner);
            break;
        }
        case il::kind::kSpl:
            if (n->op == 52) add_reference(statement, operand, kOccurrenceUse, xref_usage::kKeyword, owner);
            break;
        case scan::kDerivedTypeKind:
            add_reference(statement, operand, kOccurrenceUse, xref_usage::kTypeName, owner);
            break;
        case scan::kImpliedDoControlKind: {
            const auto* c = static_cast<const scan::ImpliedDoControl*>(operand);
            if (c->do_variable && c->do_variable->object)
                add_reference(statement, c->do_variable->object, kOccurrenceDefinition, xref_usage::kVar, owner);
            walk(c->start, statement, owner);
            walk(c->end, statement, owner);
            walk(c->step, statement, owner);
            break;
        }
        default: break;
    }
}

void record_function_reference(const Dex* n, const void* statement, CrossReference** owner) {
    const Dex* head = static_cast<const Dex*>(n->operand);
    const auto* r = head && scan::record_kind(head->operand) == scan::kProcedureReferenceKind
                        ? static_cast<const scan::ProcedureReference*>(head->operand)
                        : nullptr;
    const il::Spl* name = callee_name(r);
    const int cls = name ? intrinsic_name_class(name) : 0;
    if (cls == 2 && scan::record_kind(r->callee) == scan::kReferenceNodeKind)
        const_cast<scan::ReferenceNode*>(static_cast<const scan::ReferenceNode*>(r->callee))->flags |= 0x04;
    if (r) add_reference(statement, r->callee, kOccurrenceUse, cls ? xref_usage::kIntrinsicFun : xref_usage::kExternalFun, owner);
    if (head) walk(head->next, statement, owner);
}

void record_component_path(const Dex* n, const void* statement, CrossReference** owner) {
    const Dex* head = static_cast<const Dex*>(n->operand);
    const void* base = head ? head->operand : nullptr;
    if (scan::record_kind(base) != il::kind::kVar) driver::report_fatal_error(101, 999);
    Der* first = nullptr;
    Der* last = nullptr;
    for (const Dex* part = head; part; part = part->next) {
        if (part->form != dex_form::kOperand) {
            walk(static_cast<const Dex*>(part->operand), statement, owner);
            continue;
        }
        if (!part->operand) continue;
        auto* cell = static_cast<Der*>(alloc_general(static_cast<std::uint32_t>(sizeof(Der))));
        cell->kind = kDerKind;
        cell->object = part->operand;
        if (last) last->next = cell;
        else first = cell;
        last = cell;
    }
    const auto* v = static_cast<const il::Var*>(base);
    add_reference(statement, first, kOccurrenceUse, named_constant(v) ? xref_usage::kNamedConstant : xref_usage::kVar,
                  owner);
}

void walk(const Dex* first, const void* statement, CrossReference** owner) {
    for (const Dex* n = first; n; n = n->next) {
        switch (n->form) {
            case dex_form::kOperand: record_operand(n, statement, owner); break;
            case dex_form::kProcedure: record_function_reference(n, statement, owner); break;
            case dex_form::kComponents: record_component_path(n, statement, owner); break;
            default: {
                const Dex* head = static_cast<const Dex*>(n->operand);
                if (head && head->operand && scan::record_kind(head->operand) == il::kind::kVar)
                    record_operand(head, statement, owner);
                if (head && scan::record_kind(head->operand) == scan::kImpliedDoControlKind) record_operand(head, statement, owner);
                if (head) walk(head->next, statement, owner);
                break;
            }
        }
    }
}

}  // namespace

CrossReference* link_reference(CrossReference* r, const void* statement, const void* object, std::uint8_t occurrence,
                               std::uint8_t usage, CrossReference** head) {
    r->kind = kCrossReferenceKind;
    r->statement = statement;
    r->object = object;
    r->occurrence = occurrence;
    r->usage = usage;
    r->next = *head;
    *head = r;
    return r;
}

CrossReference*& unit_references() {
    const void* unit = driver::g_context ? driver::ctx().current_unit : nullptr;
    if (unit != g_references_unit) {
        g_references_unit = unit;
        g_unit_references = nullptr;
    }
    return g_unit_references;
}

CrossReference* add_reference(const void* statement, const void* object, std::uint8_t occurrence, std::uint8_t usage,
                              CrossReference** owner) {
    auto* r = new (alloc_general(static_cast<std::uint32_t>(sizeof(CrossReference)))) CrossReference();
    return link_reference(r, statement, object, occurrence, usage, owner ? owner : &unit_references());
}

void record_expression_references(const Dex* first, const void* statement, CrossReference** owner) {
    walk(first, statement, owner);
}

int intrinsic_name_class(const il::Spl* name) {
    if (!name || name->length >= 24) return 0;
    std::string n(name->text(), name->length);
    const driver::OptionBlock* o = options();
    if (o && o->a_U)
        for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const IntrinsicName& i : kIntrinsicNames)
        if (n == i.name) return available(i.availability) ? (i.availability == 3 ? 2 : 1) : 0;
    return 0;
}

std::uint8_t unit_usage(int unit_kind) {
    switch (unit_kind) {
        case 3: return xref_usage::kInternalFun;
        case 4: return xref_usage::kInternalSub;
        case 5: return xref_usage::kExternalSub;
        case 6: return xref_usage::kExternalFun;
        case 8: return xref_usage::kModuleSub;
        case 9: return xref_usage::kModuleFun;
        default: return xref_usage::kExternal;
    }
}

}  // namespace rzq::front
