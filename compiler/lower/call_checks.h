// Run-time checks around procedure references and at entries: under -Ha
// the caller records its actual-argument list with rzv_debg before the
// call, and the callee's entry hands over its dummy-argument list for the
// comparison; under -Hx a call's DO variables are compared with copies
// saved before it, a loop's increment is checked for zero, and pointer
// associations are recorded so that releasing a target disassociates them.
#pragma once

#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/expression_copy.h"
#include "il/storage_refs.h"
#include "lower/fe3.h"

namespace rzq::scan {
struct ActualArgument;
}

namespace rzq::lower {

// Whether calls and entries of the unit get the argument checks.
bool argument_checks_on();

// The kind-41 request of a reference: its actual-argument list, the
// callee's name and the call's line. Emitted after the argument list is
// built and right before the call. A CHARACTER function's result length
// is the one its call was lowered with (result_length), else the length
// the caller declares.
void emit_call_argument_check(scan::ProcedureReference& r, const il::Record* result_length = nullptr);

// While it lives, the element operands the loops of an elemental
// reference pass for its array actuals are described by those actuals: an
// element of an array variable (a definable actual), or an expression's
// value.
class ElementArguments {
public:
    ElementArguments() = default;
    ~ElementArguments();
    ElementArguments(const ElementArguments&) = delete;
    ElementArguments& operator=(const ElementArguments&) = delete;
    // element stands for the elements of the array actual array.
    void add(const scan::ActualArgument* element, const scan::ActualArgument& array);

private:
    std::vector<const scan::ActualArgument*> added_;
};

// The contiguous copy a whole assumed-shape dummy actual is passed
// through: the call's check describes the actual at the copy, so that its
// size is compared with the dummy's; an OPTIONAL one's at the address
// passed, null when it is absent (passed). Noted while the list is
// lowered; a list forgets its actuals' notes first.
void note_copied_actual(const scan::ActualArgument* actual, il::Lgs* copy, Record* passed = nullptr);
void forget_copied_actuals(const scan::ProcedureReference& r);

struct SectionActual;
// The element length, extents and byte size of an array section actual,
// held in temporaries before its copy loops (bytes null: not described).
struct SectionSize {
    Record* length = nullptr;
    Record* bytes = nullptr;
    std::vector<Record*> extents;
    std::vector<Record*> multipliers;
};
// element_length: a CHARACTER section's, else null (the entity's).
SectionSize section_size_for_check(const scan::ActualArgument& actual, const SectionActual& section,
                                   Record* element_length);
// The storage a section actual is passed at (its first element or its
// contiguous copy): the call's check describes the section there, so that
// its size is compared with the dummy's.
void note_section_actual(const scan::ActualArgument* actual, Record* location, const SectionSize& size);

// The kind-40 request of an entry: its dummy-argument list (kinds, types,
// the dummies' check descriptors) under the entry's name, with the
// result's kind and type first. Nothing in a main program.
void emit_entry_argument_check(const front::Der* dummies, const Var* result, const il::Spl* name);

// Under -Ha, first at an entry that needs an explicit interface: the
// check of the call's interface (1569), before the entry reads the
// descriptors or result area a call without one does not pass.
void emit_entry_interface_check(const front::Der* dummies, const Var* result, const il::Spl* name);

// A DO variable of an open loop and the temporary holding its value from
// before a call.
struct SavedDoVariable {
    Var* variable;
    Var* copy;
};

// Under -Hx: copies of the DO variables of the open loops, taken before a
// call; after it, one kind-52 request for each, which reports 1574 when the
// call changed the variable.
std::vector<SavedDoVariable> save_do_variables_for_check();
void emit_do_variable_checks(const std::vector<SavedDoVariable>& saved);

// Under -Hx: the kind-51 request on a DO loop's increment, held in
// increment, which reports 1573 when it is zero; named is the variable the
// increment was read from (null: an expression).
void emit_increment_check(Var* increment, const Var* named);
// The variable a loop's increment expression names, or null.
const Var* named_step(const void* step);

// Under -Hx: a pointer assignment records, by kind 53, the association of
// the pointer whose descriptor is given with its new target; a DEALLOCATE
// of a pointer's target, by kind 54, disassociates every other recorded
// pointer into the storage it releases. Pointers whose descriptors are not
// in static or automatic storage are not recorded.
void emit_association_record(Var* descriptor);
void emit_storage_release(Var* descriptor);
// The storage a DEALLOCATE is to release, read before it: its base and
// byte size in temporaries (null under other options); and the release of
// that range, made after the DEALLOCATE has succeeded.
struct StorageRange {
    Var* descriptor = nullptr;
    Var* base = nullptr;
    Var* size = nullptr;
};
StorageRange saved_storage_range(Var* descriptor);
void emit_storage_release(const StorageRange& range);
// Under -Hx, at each exit of a unit: the associations recorded for the
// unit's pointers of automatic storage are forgotten (kind 54, release
// form 2), so that no later release writes into a frame that is gone.
// The list of such pointers is emptied once the unit is finished.
void emit_automatic_pointer_release();
void forget_automatic_pointers();

}  // namespace rzq::lower
