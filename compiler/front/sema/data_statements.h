// The DATA step of FE2: initializations merged into the DATA list, the
// DATA driver with its object routines and item records, component
// initializations in DATA form and the null start of allocatable
// components of module variables.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "front/const/expression_nodes.h"
#include "front/const/data_items.h"
#include "front/sema/storage_standin.h"

namespace rzq::sema {

// The DATA driver's state for the item being worked on.
struct DataDriverState {
    il::Pud* unit = nullptr;
    decl::DataItem* item = nullptr;          // the IVL
    front::Dex* token = nullptr;             // the current object token
    front::Dex* object = nullptr;            // its object (a token may wrap the parsed designator)
    void* first = nullptr;                   // the item chain
    void* last = nullptr;                    // the last item made
    void* last_complete = nullptr;           // the last made while no implied DO was open
    DataDoStack* stack = nullptr;
    // The template objects made by the component initializations, per type.
    std::vector<std::pair<const scan::DerivedTypeDef*, il::Var*>> templates;
};
// A static object holding a type's default initialization for the objects
// of a procedure that take it on each entry (third flag word).
inline constexpr std::uint32_t kVar3InitialValueTemplate = 0x40;
DataDriverState& data_driver_state();
// Where the item records go: they stay with the unit's statements.
scan::RecordArena& data_record_arena();

// ---- the driver ----------------------------------------------------------------
// The DATA list of the unit turned into item chains.
void run_data_statements(il::Pud& u);
// The item chain of an IVL once the driver has run (its object part).
inline void* data_item_chain(const decl::DataItem& item) { return item.objects; }

// ---- initializations ---------------------------------------------------------
void merge_initialization_items(il::Pud& u);
// 1 when the initialization is dropped after its message.
int check_initialization_item(decl::DataItem& item);

// ---- object routines: 0, or 1 after a message -------------------------------
int data_open_implied_do();
int data_close_implied_do();
int data_variable_object();
int data_array_object();
int data_substring_object();
int data_component_object();
void check_data_values(scan::ValueItem* values);

// ---- record builders -------------------------------------------------------------
// A new item record of the kind, linked behind the driver's last item.
void* new_data_item(std::uint8_t kind, std::uint8_t dimension_count, il::Var* variable);
// The compile-time list of the expression from *cursor up to a ",", ":" or
// ")" of its level; *cursor moves past that node and *ending gets its code.
// Mode 1 is DO-control mode. Null after a message.
CompileTimeToken* data_expression_tokens(front::Dex** cursor, int mode, std::uint8_t* ending);
// The start and end of a substring from its range nodes: 1 after a message.
int data_substring_bounds(front::Dex* range, il::Var* v, const void** start, const void** end);
// A one-token list of the constant.
CompileTimeToken* constant_tokens(const void* constant);

// ---- component initialization ----------------------------------------------------
// 0; *removed when the source item was dropped, *last the last item kept.
int expand_component_initialization(decl::DataItem* item, decl::DataItem* previous, int* removed,
                                    decl::DataItem** last);
void init_module_allocatable_components(il::Pud& u);

}  // namespace rzq::sema
