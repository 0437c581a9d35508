// What the back end's base reads from the compiler context and the back-end
// phase driver. The driver fills these in; the IL base never reaches the
// context itself.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace rzq::front {
struct Der;
}

namespace rzq::il {

struct Cud;
struct Pud;
struct Var;
struct Record;
struct Spl;

// Option bytes of a unit that the MPA entry and the dumps read; the driver
// answers them.
struct MpaUnitOptions {
    int optimization_level = 0;
    bool flow_graph_without_optimization = false;
    int address_mode = 0;  // the option block's address mode: 1 is 64-bit addressing
};
using MpaOptionReader = MpaUnitOptions (*)(const Pud* unit);

// A bound of a declared array dimension: a constant, or the variable that
// holds it (neither: not known).
struct DeclaredBound {
    bool constant = false;
    std::int32_t value = 0;
    const Var* variable = nullptr;
};

// What the debug side file needs of a front-end entity's declaration.
struct EntityFacts {
    bool dummy = false, pointer = false, named_constant = false;
    bool declared = false;     // the front end holds its declaration
    bool module_data = false;  // held in its module's data area
    bool procedure = false;    // the name of an external function the unit calls
    bool dummy_procedure = false;  // a dummy argument that is a procedure
    bool function = false;         // that procedure is a function (its value type is the result's)
    std::vector<DeclaredBound> lower, upper;  // one of each a dimension; none: not an array
    const Record* array_size = nullptr;  // the array's bytes, as declared
    const void* derived_type = nullptr;  // its derived type, for derived_type_facts
};

// One item of a record structure's component list: a component, or the
// start or end of a UNION or MAP block.
enum class ComponentMark : std::uint8_t { kComponent, kUnion, kEndUnion, kMap, kEndMap };
struct ComponentItem {
    ComponentMark mark = ComponentMark::kComponent;
    const Var* component = nullptr;
};

// A derived type: its name (null when it has none), size and components
// in order, with the UNION and MAP blocks of a record structure.
struct DerivedTypeFacts {
    const Spl* name = nullptr;
    std::uint32_t size_bytes = 0;
    std::vector<ComponentItem> components;
};

struct BackendEnvironment {
    // Pool self-check level: one per letter "M" in the value of the -z word "zzz".
    int pool_check_level = 0;
    // Name of the running back-end phase ("FFE" before the first one, or a text
    // of the phase's own such as "Instruction Extension phase").
    const char* phase_name = "FFE";
    // Module id of the running phase, unshifted (0x84 IE, 0x81 RA, ...).
    std::uint32_t module_id = 0;
    // The compile unit of the current back-end run.
    Cud* compile_unit = nullptr;
    // The alignment switch of the current unit's option block; null reads as off.
    bool (*alignment_switch)() = nullptr;
    // Prints message 0011 and ends the compiler with status 1. Null: a plain
    // line on the error stream and exit status 1.
    void (*out_of_memory)() = nullptr;
    // Compilation-wide counters: numbered variables and block label ids.
    std::uint32_t variable_counter = 0;
    std::uint32_t block_counter = 0;
    // The standard error stream of the back end's reports; null: stderr.
    std::FILE* error_stream = nullptr;
    // The unit's options; null: level 0, no flow graph.
    MpaOptionReader option_reader = nullptr;
    // The bytes of a front-end array entity from its array record (0 when its
    // size is not a constant); null: the storage layout takes the descriptor's
    // size alone.
    std::int64_t (*array_storage_length)(const Var* variable) = nullptr;
    // The declaration facts of an entity and of a derived type; null: none
    // (entities are described by their descriptors alone).
    EntityFacts (*entity_facts)(const Var* variable) = nullptr;
    DerivedTypeFacts (*derived_type_facts)(const void* type) = nullptr;
    // The variables of a list of dummy arguments, in order (alternate
    // returns left out); null: none.
    std::vector<const Var*> (*dummy_variables)(const front::Der* list) = nullptr;
};

BackendEnvironment& backend_env();

// The stream named by backend_env().error_stream, or stderr.
std::FILE* error_stream();

// The compile unit of the current back-end run; without one the compiler
// ends abnormally with a line on the error stream.
Cud* current_compile_unit();

}  // namespace rzq::il
