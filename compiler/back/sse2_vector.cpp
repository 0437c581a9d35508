// The SSE2 rewrite of the vector gens (compares, constant and broadcast
// moves, unaligned loads and stores of two REAL(8) elements) and the calls
// of the vendor library's SSE2 routines.
#include <cstring>

#include "back/constant_slots.h"
#include "back/data_emitter.h"
#include "back/sse2_internal.h"
#include "back/sse2_phase.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/front_records.h"
#include "il/internal_error.h"
#include "il/storage_refs.h"

namespace rzq::back::sse2 {

namespace {

using il::Gen;
using il::Record;

il::ListPosition before(Gen* g) { return il::ListPosition(g->previous); }
il::ListPosition after(Gen* g) { return il::ListPosition(static_cast<Record*>(g)); }

Gen* vector_gen(int opcode, int type, int elements, il::ListPosition at, Record* a, Record* b = nullptr,
                Record* c = nullptr, Record* d = nullptr) {
    Gen* g = il::new_gen(opcode, static_cast<il::ValueTypeCode>(type), at, a, b, c, d);
    g->vector_length = static_cast<std::uint8_t>(elements);
    return g;
}

int element_size(int type) { return il::type_property_table[static_cast<std::size_t>(type)].size; }

bool aligned_16(const Record* r) {
    const auto* m = static_cast<const il::Lgs*>(r);
    return m->alignment == 16 && m->field16 == 0;
}

// The reference eight bytes further on.
il::Lgs* plus_8(Record* r) {
    il::Lgs* m = il::copy_lgs(static_cast<il::Lgs*>(r));
    m->displacement += 8;
    return m;
}

// A 16-byte constant of 16 / size copies of the element's bytes.
il::Cnt* packed_constant(const il::Cnt* c) {
    const int size = element_size(c->type);
    std::uint32_t words[4];
    for (int i = 0; i < 4; ++i) words[i] = size == 8 ? c->word(i % 2) : c->word(0);
    return il::make_r16_constant(words);
}

il::Lgs* static_reference(il::Cnt* c, int type) {
    allocate_constant_slot(c);
    return il::make_lgs(il::kind::kAxd, static_cast<il::ValueTypeCode>(type), 0, c, 0, nullptr, nullptr, nullptr,
                        nullptr, nullptr);
}

bool is_zero(const il::Cnt* c) {
    return element_size(c->type) == 8 ? c->word_pair() == 0 : c->word(0) == 0;
}

void exchange_sources(Gen* g, int opcode) {
    g->opcode = static_cast<std::int16_t>(opcode);
    Record* t = g->operand(2);
    g->operand(2) = g->operand(3);
    g->operand(3) = t;
}

}  // namespace

void rewrite_vector_gen(Run& run, il::Oud*, Gen* g) {
    const int op = g->opcode;
    const int type = g->type;
    const int elements = g->vector_length;
    const bool real = is_sse2_type(type);
    run.found = true;
    switch (op) {
    case mop::kVload:
        if (elements >= 2 && !aligned_16(g->operand(2)) && sse2_settings().vload_expansion == 2 &&
            type == il::type::kR8) {
            Record* destination = g->operand(1);
            il::Vtd* low = make_vtd(run.unit, type);
            g->operand(1) = low;
            g->vector_length = 1;
            vector_gen(mop::kVloadhi, type, 1, after(g), destination, low, plus_8(g->operand(2)));
        }
        break;
    case mop::kVstore:
        if (elements >= 2 && !aligned_16(g->operand(1)) && sse2_settings().vstore_expansion &&
            type == il::type::kR8) {
            Record* source = g->operand(2);
            il::Vtd* q = make_vtd(run.unit, type);
            il::Vtd* r = make_vtd(run.unit, type);
            il::Vtd* t = make_vtd(run.unit, type);
            vector_gen(mop::kVmove, type, elements, before(g), q, source);
            g->operand(2) = q;
            g->vector_length = 1;
            Gen* m = vector_gen(mop::kVmove, type, elements, after(g), r, q);
            Gen* u = vector_gen(mop::kVunpackhi, type, elements, after(m), t, r, r);
            vector_gen(mop::kVstore, type, 1, after(u), plus_8(g->operand(1)), t);
        }
        break;
    case mop::kVmove: {
        Record* s = g->operand(2);
        if (s && s->kind == il::kind::kCnt) {
            auto* c = static_cast<il::Cnt*>(s);
            if (is_zero(c)) break;
            Record* from = elements <= 1 ? static_cast<Record*>(static_reference(c, type))
                                         : static_reference(packed_constant(c), type);
            Gen* load = vector_gen(mop::kVload, type, elements, before(g), g->operand(1), from);
            load->flags = g->flags | kSse2Mark;
            il::unlink_gen(g);
            return;
        }
        if (s && (s->kind == il::kind::kPrg || s->kind == il::kind::kStd) && elements > 1) {
            if (type == il::type::kI4 || type == il::type::kU4 || type == il::type::kL4) {
                il::Vtd* p = make_vtd(run.unit, type);
                Record* destination = g->operand(1);
                g->operand(1) = p;
                vector_gen(mop::kVshuffle, type, elements, after(g), destination, p, p,
                           il::make_il_constant(il::type::kI4, 0, 0));
            } else if (type == il::type::kR4) {
                Gen* n = vector_gen(mop::kVshuffle, type, elements, before(g), g->operand(1), s, s,
                                    il::make_il_constant(il::type::kI4, 0, 0));
                n->flags = g->flags;
                il::unlink_gen(g);
                g = n;
            } else if (type == il::type::kR8) {
                Gen* n = vector_gen(mop::kVunpacklow, type, elements, before(g), g->operand(1), s, s);
                n->flags = g->flags;
                il::unlink_gen(g);
                g = n;
            } else {
                il::backend_internal_error(0x8f0063);
            }
        }
        break;
    }
    case mop::kVnge: if (real) exchange_sources(g, mop::kVnle); break;
    case mop::kVngt: if (real) exchange_sources(g, mop::kVnlt); break;
    case mop::kVge: if (real) exchange_sources(g, mop::kVle); break;
    case mop::kVgt: if (real) exchange_sources(g, mop::kVlt); break;
    default: break;
    }
    g->flags |= kSse2Mark;
}

Gen* vendor_library_call(Run& run, Gen* call) {
    Record* result = call->operand(1);
    Record* callee = call->operand(2);
    if (!result || !is_sse2_type(call->type) || !callee || callee->kind != il::kind::kInd) return nullptr;
    const auto key = static_cast<const il::Ind*>(callee)->key;
    const VendorLibraryEntry* entry = sse2_vendor_library;
    while (entry->type != 0 && !(entry->type == call->type && entry->intrinsic == key)) ++entry;
    if (entry->type == 0) return nullptr;
    // The vendor's entries take one argument, in XMM0: a call of two (ATAN2)
    // stays an x87 call.
    const Record* arguments = call->operand(3);
    if (arguments && arguments->kind == il::kind::kAad && static_cast<const il::Aad*>(arguments)->count > 1)
        return nullptr;
    // The x87 argument: pushed, or stored into the outgoing argument area.
    il::Var* sp = il::pud_sp_var(run.unit);
    Gen* argument = nullptr;
    for (Gen* g = reinterpret_cast<Gen*>(call->previous); g && !il::is_begin_marker(g->opcode);
         g = reinterpret_cast<Gen*>(g->previous)) {
        if (!real_gen(g)) continue;
        if (g->opcode == mop::kPush) {
            argument = g;
            break;
        }
        if (g->opcode == mop::kStore && g->operand(1) && il::is_lgs_kind(g->operand(1)->kind)) {
            const auto* m = static_cast<const il::Lgs*>(g->operand(1));
            if (m->second == sp && m->displacement == 0) {
                argument = g;
                break;
            }
        }
        if (il::opcode_property_table[static_cast<std::size_t>(g->opcode)].flags & il::opflag::kCall) break;
    }
    if (!argument) il::backend_internal_error(0x8f0063);
    const bool pushed = argument->opcode == mop::kPush;
    Record* address = pushed ? argument->operand(1) : argument->operand(2);
    // The stack clean-up after a pushed argument.
    Gen* cleanup = nullptr;
    if (pushed) {
        for (Record* r = call->link; r && r->kind == il::kind::kGen; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            if (g->opcode == mop::kAdd && g->operand(1) == sp && g->operand(2) == sp) {
                cleanup = g;
                break;
            }
            if (il::is_end_marker(g->opcode)) break;
        }
        if (!cleanup) il::backend_internal_error(0x8f0063);
    }
    auto* erd = il::new_external_reference();
    erd->type = entry->type;
    set_record_linker_name(erd, (std::string("_") + entry->name).c_str());
    il::Cud* cud = il::current_compile_unit();
    erd->link = cud->routine_list;
    cud->routine_list = erd;
    il::Std* value = il::new_std(entry->type);
    Record* reference = il::make_lgs(il::kind::kBxd, entry->type, 0, nullptr, 0, nullptr, address, nullptr,
                                     nullptr, nullptr);
    Gen* load = vector_gen(mop::kVload, entry->type, 1, before(call), value, reference);
    load->flags |= kSse2Mark;
    Gen* v = vector_gen(mop::kVcallpe, call->type, 1, before(call), result, erd, call->operand(3));
    v->operand(4) = value;
    v->flags = call->flags | kSse2Mark;
    il::unlink_gen(call);
    argument->opcode = mop::kCont;
    if (cleanup) cleanup->opcode = mop::kCont;
    return v;
}

}  // namespace rzq::back::sse2
