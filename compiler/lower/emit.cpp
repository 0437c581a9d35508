#include "lower/emit.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "front/const/constant_nodes.h"
#include "front/const/convert.h"
#include "front/const/expression_nodes.h"
#include "front/const/fold.h"
#include "front/const/init_expression.h"
#include "front/const/temporaries.h"
#include "il/constants.h"
#include "il/memory_pool.h"
#include "il/operations.h"
#include "lower/allocation.h"
#include "lower/call_services.h"
#include "lower/entry_setup.h"
#include "lower/fe3.h"
#include "lower/nodes.h"
#include "lower/unit_finish.h"

namespace rzq::lower {
namespace {

// Properties of opcodes 0-511 by name, as the IL definition lists them.
struct EmitProperties {
    std::array<std::uint8_t, 512> value{};
    std::array<std::uint8_t, 512> commutative{};
    std::array<std::uint8_t, 512> rule{};
    std::array<std::uint8_t, 512> klass{};
};

int opcode_named(std::string_view name) {
    for (int i = 0; i < 512; ++i) {
        const il::OpcodeProperty& p = il::opcode_property_table[i];
        if (p.opcode != il::kUnusedOpcode && p.name && name == p.name) return i;
    }
    return -1;
}

void set_named(std::array<std::uint8_t, 512>& table, std::initializer_list<const char*> names,
               std::uint8_t value) {
    for (const char* n : names) {
        int op = opcode_named(n);
        if (op >= 0) table[static_cast<std::size_t>(op)] = value;
    }
}

const EmitProperties& emit_properties() {
    static const EmitProperties props = [] {
        EmitProperties p;
        p.rule.fill(6);
        set_named(p.value, {"load", "store", "strpr", "addr", "asub", "addrb", "move", "add", "sub", "mult",
                            "div", "mod", "abs", "round", "trunc", "sign", "dprod", "max", "min", "select",
                            "movepr", "vload", "vstore", "vstrpr", "vaddr", "vmove", "vadd", "vsub", "vmult",
                            "vdiv", "vmod", "vabs", "vround", "vtrunc", "vsign", "vdprod", "vmax", "vmin",
                            "vselect", "vmovepr"},
                  1);
        set_named(p.commutative, {"add", "mult", "dprod", "max", "min", "and", "or", "exor", "vadd", "vmult",
                                  "vdprod", "vmax", "vmin"},
                  1);
        set_named(p.rule, {"fence", "calll", "calld", "callsyn", "argchk", "return", "goto", "goadr", "gotbl",
                           "goext", "goalt", "stop", "bnlt", "sid", "efu", "ovcr", "cvcr", "noopt", "cont",
                           "vshape", "vcalld"},
                  0);
        set_named(p.rule, {"addr", "asub", "addrb", "getdal", "getial", "getdfl", "getifl", "putadv", "putdfp",
                           "putifd", "setrc", "bct", "vgs"},
                  1);
        set_named(p.rule, {"complx", "btest", "bset", "bclr", "callpe", "callpi", "callpm", "calli", "getdav",
                           "getdaa", "getada", "getadv", "getdfa", "getifa", "vcomplx", "vbtest", "vbset",
                           "vbclr", "vcallpe", "vcallpi", "vcallpm", "vcalli", "vselle", "vfmaxf", "vfminf",
                           "vfmaxl", "vfminl", "vts"},
                  2);
        set_named(p.rule, {"load", "store", "strpr", "strlpe", "move", "add", "sub", "mult", "div", "mod", "abs",
                           "round", "trunc", "sign", "dprod", "max", "min", "select", "movepr", "shftll",
                           "shftrl", "shftal", "shftla", "shftra", "conv", "trans", "and", "or", "exor", "not",
                           "lt", "le", "eq", "ge", "gt", "ne", "putdfv", "blt", "ble", "beq", "bge", "bgt",
                           "bne", "vload", "vstore", "vstrpr", "vmove", "vadd", "vsub", "vmult", "vdiv", "vmod",
                           "vabs", "vround", "vtrunc", "vsign", "vdprod", "vmax", "vmin", "vselect", "vmovepr",
                           "vshftll", "vshftrl", "vshftal", "vconv", "vtrans", "vand", "vor", "vexor", "vnot",
                           "vlt", "vle", "veq", "vge", "vgt", "vne", "vcmprss", "vexpand"},
                  3);
        set_named(p.rule, {"putdav"}, 4);
        set_named(p.rule, {"cmove", "bclt", "bcle", "bceq", "bcge", "bcgt", "bcne", "vcmove"}, 5);
        set_named(p.rule, {"clt", "cle", "ceq", "cge", "cgt", "cne", "bnpr", "vclt", "vcle", "vceq", "vcge",
                           "vcgt", "vcne"},
                  7);
        // The call opcodes that the IL keeps only as CALLPE.
        for (int op : {opc::kCallpe, opc::kCallpi, opc::kCallpm, opc::kVcallpe, opc::kVcallpi, opc::kVcallpm})
            p.klass[static_cast<std::size_t>(op)] = 1;
        for (int op : {opc::kCalli, opc::kVcalli}) p.klass[static_cast<std::size_t>(op)] = 2;
        p.klass[opc::kCalll] = 3;
        for (int op : {opc::kCalld, opc::kVcalld}) p.klass[static_cast<std::size_t>(op)] = 4;
        for (int op : {opc::kCalll, opc::kCalld, opc::kCallsyn, opc::kVcalld}) p.rule[static_cast<std::size_t>(op)] = 0;
        for (int op : {opc::kCallpi, opc::kCallpm, opc::kCalli, opc::kVcallpi, opc::kVcallpm, opc::kVcalli})
            p.rule[static_cast<std::size_t>(op)] = 2;
        set_named(p.klass, {"goto", "goadr", "gotbl", "goext", "goalt", "blt", "ble", "beq", "bge", "bgt",
                            "bne", "bclt", "bcle", "bceq", "bcge", "bcgt", "bcne", "bct"},
                  5);
        return p;
    }();
    return props;
}

bool is_operand_record(const Record* r) { return r && il::is_lgs_kind(r->kind); }

// The opcode a call is stored with.
int stored_opcode(int opcode) {
    switch (opcode) {
        case opc::kCallpi: case opc::kCallpm: case opc::kCalli: case opc::kCalll: case opc::kCalld: case opc::kCallsyn:
            return opc::kCallpe;
        case opc::kVcallpi: case opc::kVcallpm: case opc::kVcalli: case opc::kVcalld:
            return opc::kVcallpe;
        default:
            return opcode;
    }
}

// Operand slots of an opcode; the call classes have those of the call they become.
int slots(int opcode) { return il::operand_count(stored_opcode(opcode)); }

void raise_use(Record* r) {
    if (r && r->kind == il::kind::kStd) ++static_cast<il::Std*>(r)->use_count;
}

void mark_constant_used(Record* r) {
    if (r && r->kind == il::kind::kCnt) static_cast<Cnt*>(r)->flags |= il::cnt_flag::kMemory;
}

constexpr std::uint32_t kComponentVariable = 0x4000000;

bool is_component_variable(const Record* r) {
    return r && r->kind == il::kind::kVar && (static_cast<const Var*>(r)->flags2 & kComponentVariable);
}

// A field of an operand record or list: settled like an operand slot.
void settle_field(Record*& field) {
    Record* r = field;
    if (!r) return;
    mark_constant_used(r);
    raise_use(r);
}

void settle_ctd(Record* r) {
    auto* c = static_cast<il::Ctd*>(r);
    raise_use(c->first);
    raise_use(c->second);
}

void settle_operand_record(Lgs* l) {
    LoweringState& s = lowering_state();
    if (l->kind == il::kind::kBxd && l->alignment > 4) l->alignment = s.addr64 ? 8 : 4;
    if (!l->link) lowering_error(fe3_error::kOperandBase);
    mark_constant_used(l->link);
    settle_field(l->first);
    if (l->kind != il::kind::kAxd) settle_field(l->second);
    if (l->flags & operand_flag::kHasLength) settle_field(l->fourth.operand);
    if (l->kind == il::kind::kBxd) {
        Record* base = l->link;
        if (base->kind == il::kind::kVar) {
            auto* v = static_cast<Var*>(base);
            if (v->type == l->type && v->descriptor) {
                l->link = v->descriptor;
            } else {
                // Reached through a qualifier chain that ends at a VAR.
                auto* q = static_cast<Qualifier*>(l->third);
                while (q && q->next()) q = q->next();
                if (!q || !q->object || q->object->kind != il::kind::kVar) lowering_error(fe3_error::kOperandBase);
                auto* owner = static_cast<Var*>(q->object);
                if (l->type >= il::type::kChar && l->type <= il::type::kNchar) {
                    if (owner->type != l->type) lowering_error(fe3_error::kOperandBase);
                    l->link = owner->descriptor;
                } else {
                    l->link = get_type_record(l->type, nullptr, 4);
                }
            }
        } else if (base->kind != il::kind::kTed) {
            lowering_error(fe3_error::kOperandBase);
        }
    }
    auto* last = static_cast<Qualifier*>(l->third);
    while (last && last->next()) last = last->next();
    if (last && s.complex_real_part && last->object == static_cast<Qualifier*>(s.complex_real_part)->object)
        last->flags |= 0x40;
    if (last && s.complex_imag_part && last->object == static_cast<Qualifier*>(s.complex_imag_part)->object)
        last->flags |= 0x20;
}

void settle_esd(il::Esd* e) {
    for (il::Esd* list = e; list;) {
        for (int i = 0; i < list->argument_count; ++i) {
            il::EsdEntry& item = list->entries()[i];
            if (item.kind == 3) continue;
            if (!item.operand) lowering_error(fe3_error::kEsdValue);
            Record*& v = item.operand;
            if (v->kind == il::kind::kCtd) {
                settle_ctd(v);
            } else if (is_operand_record(v)) {
                settle_operand_record(static_cast<Lgs*>(v));
            } else if (v->kind == il::kind::kEsd) {
                settle_esd(static_cast<il::Esd*>(v));
            } else {
                mark_constant_used(v);
                raise_use(v);
            }
        }
        // A call's lowered pieces (kind 2) need not be neighbours on the
        // unit's list: other lists may stand between them.
        if (list->list_kind == 2) {
            list = next_lowered_piece(list);
            continue;
        }
        if (list->list_kind != 8 || (list->flags & 0x08) || !list->link || list->link->kind != il::kind::kEsd) break;
        list = static_cast<il::Esd*>(list->link);
    }
}

void settle_argument_list(il::Aad* list) {
    LoweringState& s = lowering_state();
    for (auto* a = static_cast<il::Aae*>(list->words[0]); a; a = static_cast<il::Aae*>(a->link)) {
        Record* v = a->value;
        if (!v || v->kind == il::kind::kEsd) lowering_error(fe3_error::kOperandBase);
        if (!a->type) {
            switch (v->kind) {
                case il::kind::kPud: case il::kind::kErd: case il::kind::kInd: case il::kind::kSed:
                    a->type = s.unsigned_address_type;
                    break;
                case il::kind::kVar:
                    a->type = (static_cast<Var*>(v)->flags2 & 0x1000) ? s.unsigned_address_type : v->type;
                    break;
                case il::kind::kCnt: case il::kind::kStd: case il::kind::kVtd: case il::kind::kCtd:
                case il::kind::kVct: case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd:
                    a->type = v->type;
                    break;
                default:
                    lowering_error(fe3_error::kOperandBase);
            }
        }
        if (is_operand_record(v)) {
            settle_operand_record(static_cast<Lgs*>(v));
        } else if (v->kind == il::kind::kCtd) {
            settle_ctd(v);
        } else {
            settle_field(a->value);
        }
    }
    // The hidden lengths are read by the call as well.
    if (auto* lengths = list->words[2]; lengths && lengths->kind == il::kind::kEsd) {
        for (auto* e = static_cast<il::Esd*>(lengths); e; e = il::next_in_chain(e))
            for (int i = 0; i < e->argument_count; ++i)
                if (e->entries()[i].kind != il::esd_entry::kImmediate) raise_use(e->entries()[i].operand);
    }
}

Gen* link_new_gen(int opcode, int type) {
    LoweringState& s = lowering_state();
    Gen* g = s.insertion_point ? il::new_gen(opcode, static_cast<std::uint8_t>(type), il::ListPosition(s.insertion_point))
                               : il::new_gen(opcode, static_cast<std::uint8_t>(type),
                                             il::ListPosition(&s.current_block->begin));
    s.insertion_point = g;
    if (s.current_block) ++s.current_block->gen_count;
    return g;
}


Lgs* precision_operand() {
    LoweringState& s = lowering_state();
    Lgs* l = nullptr;
    make_operand(&l, il::kind::kBxd, get_type_record(il::type::kI4, nullptr, 4));
    l->second = s.precision_temp;
    l->type = il::type::kI4;
    l->alignment = 4;
    return l;
}

}  // namespace

bool opcode_has_value_result(int opcode) { return opcode >= 0 && opcode < 512 && emit_properties().value[opcode]; }
bool opcode_is_commutative(int opcode) {
    return opcode >= 0 && opcode < 512 && emit_properties().commutative[opcode];
}
int opcode_result_rule(int opcode) { return opcode >= 0 && opcode < 512 ? emit_properties().rule[opcode] : 6; }
int opcode_class(int opcode) { return opcode >= 0 && opcode < 512 ? emit_properties().klass[opcode] : 0; }

Record* emit_il(IlTemplate& t) {
    LoweringState& s = lowering_state();
    int opcode = t.opcode;
    // Vector length.
    if (opcode >= opc::kVector && opcode != 456 && opcode != 505 && opcode != 457 && opcode != 458 &&
        !(opcode == opc::kVload && t.operand[2] && t.operand[2]->kind == il::kind::kVsr))
        t.operand[3] = s.vector_length;
    if (s.managed_target && opcode == opc::kGotbl) lowering_error(fe3_error::kNotBuilt);
    // Operand walk.
    bool vector = false;
    int count = slots(opcode);
    for (int i = 0; i < count && i < 6; ++i) {
        Record* r = t.operand[i];
        if (!r) continue;
        switch (r->kind) {
            case il::kind::kCnt:
                mark_constant_used(r);
                break;
            case il::kind::kStd:
                if (i > 0) raise_use(r);
                break;
            case il::kind::kVtd: case il::kind::kVct:
                vector = true;
                break;
            case il::kind::kCtd:
                if (i > 0) settle_ctd(r);
                break;
            case il::kind::kSzd:
                t.operand[i] = materialize_shape(r, 21);
                break;
            case il::kind::kSfd:
                t.operand[i] = materialize_operand_list(r, 21);
                break;
            case il::kind::kVsr: {
                auto* e = static_cast<ElementList*>(r);
                if (e->list) e->list = materialize_operand_list(e->list, 21);
                break;
            }
            case il::kind::kAad:
                settle_argument_list(static_cast<il::Aad*>(r));
                break;
            case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd:
                settle_operand_record(static_cast<Lgs*>(r));
                break;
            case il::kind::kEsd:
                settle_esd(static_cast<il::Esd*>(r));
                break;
            default:
                break;
        }
    }
    // Precision stores.
    if (s.store_precision &&
        (opcode == opc::kStore || opcode == opc::kMove || opcode == opc::kVstore || opcode == opc::kVmove) &&
        t.operand[0] && (t.operand[0]->kind == il::kind::kVar || is_operand_record(t.operand[0])) && t.operand[1] &&
        il::is_real_type(value_type_of(t.operand[1]))) {
        Lgs* p = precision_operand();
        switch (opcode) {
            case opc::kStore: opcode = opc::kStrpr; t.operand[2] = p; break;
            case opc::kMove: opcode = opc::kMovepr; t.operand[2] = p; break;
            case opc::kVstore: opcode = opc::kVstrpr; t.operand[4] = p; break;
            default: opcode = opc::kVmovepr; t.operand[2] = p; break;
        }
    }
    // Vector promotion.
    if (vector && opcode < opc::kVector) {
        opcode += opc::kVector;
        t.operand[3] = s.vector_length;
    }
    count = slots(opcode);
    // Canonical order of commutative operations.
    if (opcode_is_commutative(opcode) && t.operand[1] && t.operand[2]) {
        Record* a = t.operand[1];
        Record* b = t.operand[2];
        if (a->kind < b->kind || (a->kind == b->kind && il::allocation_distance(a, b) > 0))
            std::swap(t.operand[1], t.operand[2]);
    }
    // Result type.
    int type = t.type;
    if (!type) {
        switch (opcode_result_rule(opcode)) {
            case 1: type = s.address_type; break;
            case 2: type = value_type_of(t.operand[0]); break;
            case 3: type = value_type_of(t.operand[1]); break;
            case 4: type = value_type_of(t.operand[2]); break;
            case 5: type = il::type::kChar; break;
            case 7: type = s.logical8_default ? il::type::kL8 : il::type::kL4; break;
            default: break;
        }
    }
    // Result operand.
    if (!t.operand[0] && opcode_has_value_result(opcode)) {
        int result_type = type;
        if (opcode == opc::kDprod || opcode == opc::kDprod + opc::kVector) {
            if (type == il::type::kR4) result_type = il::type::kR8;
            else if (type == il::type::kR8) result_type = il::type::kR16;
            else lowering_error(fe3_error::kDprodType);
        }
        new_node_of_kind(&t.operand[0], opcode >= opc::kVector ? il::kind::kVtd : il::kind::kStd, result_type);
    } else if (opcode == opc::kDprod && type != il::type::kR4 && type != il::type::kR8) {
        lowering_error(fe3_error::kDprodType);
    }
    Gen* g = link_new_gen(stored_opcode(opcode), type);
    for (int i = 0; i < count && i < 6; ++i) g->operand(i + 1) = t.operand[i];
    g->flags = t.flags;
    if (t.operand[0] && t.operand[0]->kind == il::kind::kStd) t.operand[0]->link = g;
    if (t.operand[0] && t.operand[0]->kind == il::kind::kCtd) {
        // A result in two parts (a COMPLEX function's): the gen defines both.
        auto* parts = static_cast<il::Ctd*>(t.operand[0]);
        parts->link = g;
        for (Record* p : {parts->first, parts->second})
            if (p && p->kind == il::kind::kStd) p->link = g;
    }
    // Book-keeping.
    Pud* unit = lowering_unit();
    if (opcode >= opc::kVector && unit) unit->flag_byte |= il::pud_byte::kArrayStatements;
    if (Oud* b = s.current_block) {
        switch (opcode_class(opcode)) {
            case 1:
                b->flags |= il::kOudCallsOther;
                if (unit) unit->flag_byte |= il::pud_byte::kCallsProcedure;
                break;
            case 2: b->flags |= il::kOudCallsHelper; break;
            case 3:
                b->flags |= il::kOudCallsRuntime;
                if (unit) unit->flag_byte |= il::pud_byte::kCallsRuntime;
                break;
            case 4: b->flags |= 0x200000; break;
            default: break;
        }
    }
    t = IlTemplate{};
    return count > 0 ? g->operand(1) : nullptr;
}

Record* emit_il_load(int vector, Record* destination, Record* source, Record* vector_operand) {
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(vector == 1 ? opc::kVload : opc::kLoad);
    t.operand[0] = destination;
    t.operand[1] = source;
    if (vector == 1) t.operand[2] = vector_operand;
    return emit_il(t);
}

Record* emit_il_store(int vector, Record* destination, Record* source, Record* vector_operand) {
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(vector == 1 ? opc::kVstore : opc::kStore);
    t.operand[0] = destination;
    t.operand[1] = source;
    if (vector == 1) t.operand[2] = vector_operand;
    return emit_il(t);
}

Record* emit_il_move(int vector, Record* destination, Record* source) {
    // A scalar copy reads storage by a load and writes it by a store; a move
    // takes neither.
    if (vector == 0 && is_operand_record(destination)) {
        if (is_operand_record(source)) source = emit_il_load(0, nullptr, source, nullptr);
        return emit_il_store(0, destination, source, nullptr);
    }
    if (vector == 0 && is_operand_record(source)) return emit_il_load(0, destination, source, nullptr);
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(vector == 1 ? opc::kVmove : opc::kMove);
    t.operand[0] = destination;
    t.operand[1] = source;
    return emit_il(t);
}

Record* emit_il_cmove(int vector, Record* destination, Record* source, Record* destination_strides,
                      Record* source_strides) {
    if (!is_operand_record(destination) || !is_operand_record(source)) lowering_error(fe3_error::kCmoveOperand);
    if (lowering_state().managed_target && source->link && source->link->kind == il::kind::kCnt)
        lowering_error(fe3_error::kNotBuilt);
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(vector == 1 ? opc::kVcmove : opc::kCmove);
    t.operand[0] = destination;
    t.operand[1] = source;
    if (vector == 1) {
        t.operand[4] = destination_strides;
        t.operand[5] = source_strides;
    }
    return emit_il(t);
}

Record* emit_il_binary(IlTemplate& t) {
    LoweringState& s = lowering_state();
    for (int i = 1; i <= 2; ++i) {
        Record*& r = t.operand[i];
        if (!r) continue;
        if (is_component_variable(r)) r = load_component_variable(static_cast<Var*>(r));
        else if (r->kind == il::kind::kCnt) mark_constant_used(r);
        else raise_use(r);
    }
    int opcode = t.opcode;
    if ((opcode == opc::kAdd || opcode == opc::kMult || opcode == opc::kMax || opcode == opc::kMin) && t.operand[1] &&
        t.operand[2]) {
        Record* a = t.operand[1];
        Record* b = t.operand[2];
        if (a->kind < b->kind ||
            (a->kind == b->kind && il::allocation_distance(a, b) >= 56))
            std::swap(t.operand[1], t.operand[2]);
    }
    int type = value_type_of(t.operand[1]);
    if (!t.operand[0]) new_node_of_kind(&t.operand[0], il::kind::kStd, type);
    Gen* g = link_new_gen(opcode, type);
    for (int i = 0; i < 3; ++i) g->operand(i + 1) = t.operand[i];
    g->flags = t.flags;
    if (t.operand[0]->kind == il::kind::kStd) t.operand[0]->link = g;
    Record* result = t.operand[0];
    (void)s;
    t = IlTemplate{};
    return result;
}

Lgs* make_operand(Lgs** out, std::uint8_t kind, Record* base) {
    if (front::is_array_object(base)) lowering_error(fe3_error::kNotBuilt);   // a constant array value
    auto* l = il::new_perm_record<Lgs>(kind);
    l->link = base;
    if (base) {
        l->type = base->type;
        if (base->kind == il::kind::kVar) {
            auto* v = static_cast<Var*>(base);
            l->alignment = v->alignment;
            l->flag_byte |= v->flag_byte & 0x01;
            if (kind == il::kind::kExd && v->companion) l->second = pointee_address(v);
        } else if (base->kind == il::kind::kCnt) {
            l->alignment = static_cast<Cnt*>(base)->alignment;
        }
        int t = base->type;
        if (il::is_complex_type(t) || t == il::type::kStruct) l->flags |= operand_flag::kAggregate;
        if (t >= il::type::kChar && t <= il::type::kNchar && t != il::type::kStruct) {
            l->flags |= operand_flag::kHasLength;
            if (base->kind == il::kind::kVar) {
                il::Ted* ted = static_cast<Var*>(base)->descriptor;
                l->fourth.operand = ted ? ted->size : nullptr;
                // In an entry's prologue a length still held as an expression is its temporary.
                if (l->fourth.operand && l->fourth.operand->kind == front::kExpressionKind)
                    if (Record* now = entry_length_now(static_cast<Var*>(base))) l->fourth.operand = now;
            } else if (base->kind == il::kind::kCnt) {
                std::uint32_t length = static_cast<Cnt*>(base)->char_length();
                l->fourth.operand = make_typed_constant(lowering_state().address_type ? lowering_state().address_type
                                                                                      : il::type::kI4,
                                                        0, &length);
            }
        }
    }
    if (out) *out = l;
    return l;
}

Cnt* make_typed_constant(int type, int flags, const void* value) {
    const auto* words = static_cast<const std::uint32_t*>(value);
    if (type == il::type::kI8 || type == il::type::kL8) {
        if (!lowering_state().addr64) {
            std::uint32_t w = words[0];
            Cnt* c = front::make_constant(il::type::kI4, flags, &w);
            return convert_constant_node(c, type, 0, nullptr, 0, 0);
        }
        return front::make_constant(type, flags, words);
    }
    std::uint32_t w = words[0];
    return front::make_constant(type, flags, &w);
}

Record* emit_extent_product(Record* const* extents, int count, int clamp) {
    LoweringState& s = lowering_state();
    if (count <= 0) return nullptr;
    if (count == 1) return extents[0];
    Cnt* zero = s.addr64 ? s.int8.zero : s.int4.zero;
    auto clamped = [&](Record* e) -> Record* {
        if (clamp != 1 || !e) return e;
        if (e->kind == il::kind::kCnt) return front::integer_value(static_cast<Cnt*>(e)) > 0 ? e : zero;
        IlTemplate t{};
        t.opcode = opc::kMax;
        t.operand[1] = e;
        t.operand[2] = zero;
        return emit_il(t);
    };
    Record* product = clamped(extents[0]);
    for (int i = 1; i < count; ++i) {
        Record* e = clamped(extents[i]);
        Cnt* folded = nullptr;
        if (product->kind == il::kind::kCnt && e->kind == il::kind::kCnt &&
            front::fold_operation(&folded, static_cast<Cnt*>(product), static_cast<Cnt*>(e), 5, nullptr, 0) == 0) {
            product = folded;
            continue;
        }
        IlTemplate t{};
        t.opcode = opc::kMult;
        if (i == count - 1) {
            Var* temp = nullptr;
            front::make_temporary(&temp, value_type_of(product), 0, 1, nullptr, front::kVarRecordSize, 0);
            t.operand[0] = temp;
        }
        t.operand[1] = product;
        t.operand[2] = e;
        product = emit_il(t);
    }
    return product;
}

Record* emit_il_mult_folded(Record* a, Record* b, Record* c, Record* d) {
    auto is_const = [](const Record* r) { return r && r->kind == il::kind::kCnt; };
    auto is_one = [&](const Record* r) { return is_const(r) && front::integer_value(static_cast<const Cnt*>(r)) == 1; };
    auto fold = [](Record* x, Record* y, int op) -> Cnt* {
        Cnt* out = nullptr;
        if (front::fold_operation(&out, static_cast<Cnt*>(x), static_cast<Cnt*>(y), op, nullptr, 0) != 0) return nullptr;
        return out;
    };
    auto binary = [](int opcode, Record* x, Record* y) {
        IlTemplate t{};
        t.opcode = static_cast<std::uint16_t>(opcode);
        t.operand[1] = x;
        t.operand[2] = y;
        return emit_il_binary(t);
    };
    Record* m = nullptr;
    if (is_const(b) && is_const(d)) m = fold(b, d, 5);
    if (!m) {
        if (is_one(b)) m = d;
        else if (is_one(d)) m = b;
        else m = binary(opc::kMult, b, d);
    }
    if (is_const(a) && is_const(c) && is_const(m)) {
        if (Cnt* cm = fold(c, m, 4))
            if (Cnt* r = fold(a, cm, 3)) return r;
    }
    if (is_const(a) && is_const(c)) {
        if (Cnt* ac = fold(a, c, 3)) return binary(opc::kSub, ac, m);
    }
    if (is_const(m) && (is_const(a) || is_const(c))) {
        Record* k = is_const(a) ? a : c;
        Record* other = is_const(a) ? c : a;
        if (Cnt* diff = fold(k, m, 4)) return binary(opc::kAdd, other, diff);
    }
    Record* difference = binary(opc::kSub, c, m);
    return binary(opc::kAdd, a, difference);
}

bool move_il_range(Gen* after, Gen* first, Gen* last) {
    LoweringState& s = lowering_state();
    auto next_gen = [](Gen* g) -> Gen* {
        return g->link && g->link->kind == il::kind::kGen ? static_cast<Gen*>(g->link) : nullptr;
    };
    auto used_in_range = [&](const Record* value) {
        for (Gen* g = first; g; g = next_gen(g)) {
            for (int i = 2; i <= il::operand_count(g->opcode); ++i)
                if (g->operand(i) == value) return true;
            if (g == last) break;
        }
        return false;
    };
    // The operations from the one after first to the one before after.
    for (Gen* g = next_gen(first); g && g != after; g = next_gen(g)) {
        if (il::operand_count(g->opcode) < 1) continue;
        Record* defined = g->operand(1);
        if (defined && defined->kind == il::kind::kStd && (static_cast<il::Std*>(defined)->flags1 & 0x20) &&
            used_in_range(defined))
            return false;
    }
    Gen* predecessor = nullptr;
    if (s.current_block)
        for (Record* r = s.current_block->begin; r && r != first && r->kind == il::kind::kGen; r = r->link)
            predecessor = static_cast<Gen*>(r);
    Record** before_first = first->previous;
    Record* rest = last->link;
    *before_first = rest;
    if (rest && rest->kind == il::kind::kGen) static_cast<Gen*>(rest)->previous = before_first;
    Record* following = after->link;
    after->link = first;
    first->previous = &after->link;
    last->link = following;
    if (following && following->kind == il::kind::kGen) static_cast<Gen*>(following)->previous = &last->link;
    if (predecessor) s.insertion_point = predecessor;
    return true;
}

Gen* unlink_il_node(Gen* node) {
    Record* next = il::unlink_gen(node);
    return next && next->kind == il::kind::kGen ? static_cast<Gen*>(next) : nullptr;
}

// ---- blocks ----------------------------------------------------------------------

Gen* last_block_gen(const Oud* block) {
    Record* r = block ? block->begin : nullptr;
    if (!r || r->kind != il::kind::kGen) return nullptr;
    while (r->link && r->link->kind == il::kind::kGen) r = r->link;
    return static_cast<Gen*>(r);
}

Gen* ensure_block_efu() {
    LoweringState& s = lowering_state();
    Oud* b = s.current_block;
    Gen* last = last_block_gen(b);
    if (last && last->opcode == opc::kEfu) {
        s.insertion_point = last;
        b->end = last;
        return last;
    }
    Gen* efu = last ? il::new_gen(opc::kEfu, il::type::kNone, il::ListPosition(last))
                    : (s.insertion_point ? il::new_gen(opc::kEfu, il::type::kNone, il::ListPosition(s.insertion_point))
                                         : il::new_gen(opc::kEfu, il::type::kNone, il::ListPosition(&b->begin)));
    ++b->gen_count;
    b->end = efu;
    s.insertion_point = efu;
    return efu;
}

Gen* emit_statement_sid(const void* line) {
    LoweringState& s = lowering_state();
    s.current_line = line;
    Oud* b = s.current_block;
    auto* operand = static_cast<Record*>(const_cast<void*>(line));
    if (!b->begin) {
        Gen* sid = il::new_gen(opc::kSid, il::type::kNone, il::ListPosition(&b->begin), operand);
        ++b->gen_count;
        s.insertion_point = sid;
    } else if (line != s.last_sid_line) {
        link_new_gen(opc::kSid, il::type::kNone)->operand(1) = operand;
    }
    return s.insertion_point;
}

Gen* fe3_start_block() {
    LoweringState& s = lowering_state();
    ensure_block_efu();
    Oud* b = nullptr;
    front::make_label(&b, 1);
    Oud* current = s.current_block;
    b->link = current->link;
    current->link = b;
    b->previous = current;
    if (b->link) static_cast<Oud*>(b->link)->previous = b;
    b->loop = s.current_loop;
    if (Pud* unit = lowering_unit(); unit && unit->last_block == current) unit->last_block = b;
    s.current_block = b;
    s.insertion_point = nullptr;
    const void* line = s.next_block_line;
    if (!line) line = s.statement_line_record;
    return emit_statement_sid(line);
}

void start_block_after_transfer() {
    const Gen* last = lowering_state().insertion_point;
    if (last && last->opcode >= 0 && last->opcode < 1024 &&
        (il::opcode_property_table[last->opcode].flags & il::opflag::kControl))
        fe3_start_block();
}

}  // namespace rzq::lower
