// The binding of a function result at each entry: a CHARACTER result is
// the caller's buffer, reached through the hidden result address, with the
// hidden result length for an assumed length.
#include "front/const/temporaries.h"
#include "front/scan/symbols.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe3.h"
#include "lower/nodes.h"

namespace rzq::lower {
namespace {

namespace get_opc {
inline constexpr int kGetifa = 119, kGetifl = 121;
}  // namespace get_opc

// The temporaries all entries of the unit share.
struct ResultSetup {
    Var* address = nullptr;            // the hidden result address
    Var* length = nullptr;             // the hidden result length
    bool assumed_length_result = false;  // some entry's result has length `*`
};

ResultSetup& setup_of_unit() {
    static ResultSetup s;
    return s;
}

bool is_character(int type) { return type == il::type::kChar || type == il::type::kNchar; }

Var* compiler_temporary(int type) {
    Var* v = nullptr;
    front::make_temporary(&v, type, 0, 1, nullptr, front::kVarRecordSize, 0);
    return v;
}

bool constant_length(const Var* r) {
    return r->descriptor && r->descriptor->size && r->descriptor->size->kind == il::kind::kCnt;
}

bool assumed_length_result(const Var* r) { return r && is_character(r->type) && is_assumed_length(r); }

void emit_get(int opcode, Var* target) {
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(opcode);
    t.operand[0] = target;
    emit_il(t);
}

// The hidden result address into the shared temporary, which becomes the
// result's address slot.
void bind_result_address(Var* r) {
    ResultSetup& s = setup_of_unit();
    Pud* unit = lowering_unit();
    if (!s.address) {
        s.address = compiler_temporary(lowering_state().pointer_type);
        unit->result_address = s.address;
    }
    emit_get(get_opc::kGetifa, s.address);
    r->companion = s.address;
    r->storage_class = il::storage_class::kDummy;
    r->flags2 |= kVar2ResultThroughAddress;
}

Var* result_length_temporary() {
    ResultSetup& s = setup_of_unit();
    if (!s.length) {
        s.length = compiler_temporary(lowering_state().address_type);
        lowering_unit()->result_length = s.length;
    }
    return s.length;
}

}  // namespace

int hidden_result_words(const Pud* unit) {
    return unit && unit->result && is_character(unit->result->type) ? 2 : 0;
}

bool constant_bound_result(const Var*) { return false; }

void prepare_result_binding(const Pud* unit) {
    ResultSetup& s = setup_of_unit();
    s = ResultSetup{};
    s.assumed_length_result = assumed_length_result(unit->result);
    for (const il::Sed* e = unit->entries; e; e = static_cast<const il::Sed*>(e->link))
        s.assumed_length_result = s.assumed_length_result || assumed_length_result(e->result);
}

void emit_result_prologue(Var* r) {
    constexpr std::uint32_t kPointerOrAllocatable = scan::kVar2Pointer | scan::kVar2Allocatable;
    LoweringState& st = lowering_state();
    // Descriptors of pointer and allocatable results and the caller's
    // area of array results belong to the exit code's result forms.
    if (r->flags2 & kPointerOrAllocatable) lowering_error(fe3_error::kNotBuilt);
    if (r->shape_flags & scan::kShapeArray) {
        if (!constant_bound_result(r)) return;
        bind_result_address(r);
        return;
    }
    if (!is_character(r->type)) return;
    if (st.managed_target || r->type == il::type::kNchar) lowering_error(fe3_error::kNotBuilt);
    const bool assumed = is_assumed_length(r);
    // A length computed at entry makes the result a dynamic object.
    if (!assumed && !constant_length(r)) lowering_error(fe3_error::kNotBuilt);
    bind_result_address(r);
    if (assumed) {
        Var* length = result_length_temporary();
        emit_get(get_opc::kGetifl, length);
        r->descriptor->size = length;
    } else if (setup_of_unit().assumed_length_result) {
        emit_get(get_opc::kGetifl, result_length_temporary());
    }
}

}  // namespace rzq::lower
