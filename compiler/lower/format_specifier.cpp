#include "lower/format_specifier.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/format_check.h"
#include "front/const/services.h"
#include "front/const/temporaries.h"
#include "lower/control_flow.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe2_records.h"
#include "lower/format_encode.h"
#include "lower/io_control_block.h"
#include "lower/io_statement.h"
#include "lower/nodes.h"
#include "lower/requests.h"

namespace rzq::lower {

namespace {

// A CHARACTER constant of the bytes: its length word, then the bytes.
Cnt* character_constant(const unsigned char* bytes, std::size_t n) {
    std::vector<unsigned char> value(4);
    value.insert(value.end(), bytes, bytes + n);
    const auto length = static_cast<std::uint32_t>(n);
    std::memcpy(value.data(), &length, 4);
    return front::make_constant(il::type::kChar, 0, value.data());
}

Var* temporary(int type, Cnt* size) {
    Var* t = nullptr;
    front::make_temporary(&t, type, 0, 1, size, front::kVarRecordSize, 0);
    return t;
}

// A variable as an operand of the statement's lists.
Record* operand_of(Record* variable) {
    std::uint8_t is_array = 0;
    Record* v = lower_expression(variable, nullptr, &is_array, nullptr, 0);
    if (!v || is_array) lowering_error(fe3_error::kNotBuilt);
    return v;
}

// The FORMAT record the statement's FMT= names by label, or null.
const scan::FormatRecord* labelled_format(const sema::IoStatement* st) {
    if (!st || !st->control) return nullptr;
    for (const sema::IoSpecifier* sp = st->control->first_specifier; sp; sp = sp->next)
        if (sp->code == io_spec::kFmt && sp->form == sema::kFormatLabel)
            return static_cast<const scan::FormatRecord*>(sp->value);
    return nullptr;
}

}  // namespace

Cnt* format_code_constant(const scan::FormatRecord* format) {
    if (!format || !format->result) lowering_error(kFormatUnchecked);
    if (format_has_variable_expressions(format->result)) lowering_error(fe3_error::kNotBuilt);
    std::vector<unsigned char> bytes;
    for (const front::FormatStream* p = format->result; p; p = p->next)
        bytes.insert(bytes.end(), p->bytes(), p->bytes() + p->length);
    Cnt* c = character_constant(bytes.data(), bytes.size());
    c->flags |= il::cnt_flag::kMemory;
    return c;
}

PreparedFormat prepare_format_specifier(const sema::IoStatement* st) {
    const scan::FormatRecord* format = labelled_format(st);
    if (!format) return {};
    if (!format->result) lowering_error(kFormatUnchecked);
    if (!format_has_variable_expressions(format->result)) return {};
    const EncodedFormat encoded = encode_format(format->result, format->items);
    if (encoded.internal_error) lowering_error(encoded.internal_error);
    LoweringState& s = lowering_state();
    const bool addr64 = s.addr64 != 0;
    const std::int32_t line = st->statement ? st->statement->position.head.line : 0;

    // Each variable piece: its value in a temporary of its integer kind,
    // and the CHARACTER(25) temporary its text goes to.
    std::map<std::string, Record*> operands;
    operands["const:25"] = integer_constant(il::type::kI4, kVariableTextLength);
    std::vector<std::string> texts, values;
    std::vector<std::uint8_t> types;
    std::vector<Var*> text_variables;
    for (const FormatPiece& p : encoded.pieces) {
        if (!p.variable) continue;
        const void* expression = p.item ? p.item->value[p.field] : nullptr;
        if (!expression) lowering_error(kFormatUnchecked);
        const auto* d = static_cast<const Dco*>(p.item->descriptor[p.field]);
        // Each statement lowers its own copy: lowering leaves values in the nodes.
        auto* copy = fe3_copy_expression(static_cast<Record*>(const_cast<void*>(expression)));
        std::uint8_t is_array = 0;
        Record* v = lower_expression(copy, nullptr, &is_array, nullptr, 0);
        if (!v || is_array) lowering_error(fe3_error::kNotBuilt);
        const std::uint8_t type = variable_format_value_type(static_cast<std::uint8_t>(d ? d->type : value_type_of(v)));
        Var* value = temporary(type, nullptr);
        convert_operand(v, type, 1, 0, nullptr, value, nullptr);
        Var* text = temporary(il::type::kChar, integer_constant(s.address_type, kVariableTextLength));
        const std::string k = std::to_string(values.size());
        values.push_back("value" + k);
        texts.push_back("text" + k);
        operands[values.back()] = operand_of(value);
        operands[texts.back()] = operand_of(text);
        types.push_back(type);
        text_variables.push_back(text);
    }
    const VariableFormatPlan plan = plan_variable_format(encoded, texts, values, types, line, addr64);
    if (plan.parts.empty()) lowering_error(kFormatRecordError);

    // The internal WRITEs, one call of rzv_iinf each.
    for (const VariableFormatWrite& w : plan.writes) {
        if (w.control.refused) lowering_error(kIoBlockRefused);
        std::vector<IoList> lists = w.control.lists;
        lists.push_back(w.item);
        IlTemplate t{};
        t.opcode = opc::kCalll;
        t.type = il::type::kI4;
        t.operand[1] = front::note_service_routine(8, 3);
        t.operand[2] = make_io_argument_lists(lists, operands);
        emit_il(t);
    }

    // The text: the concatenation of the pieces, in one temporary.
    Record* left = nullptr;
    Ddy* previous = nullptr;
    std::size_t k = 0;
    for (const VariableFormatPart& part : plan.parts) {
        Record* piece = part.variable
                            ? static_cast<Record*>(text_variables[k++])
                            : character_constant(reinterpret_cast<const unsigned char*>(part.text.data()), part.text.size());
        if (!left) {
            left = piece;
            continue;
        }
        auto* node = il::new_perm_record<Ddy>(kDdyKind);
        node->op = 20;
        node->left = left;
        node->right = piece;
        if (previous) previous->next = node;
        previous = node;
        left = reinterpret_cast<Record*>(node);
    }
    PreparedFormat out;
    out.text = operand_of(left);
    out.length = plan.length;
    return out;
}

}  // namespace rzq::lower
