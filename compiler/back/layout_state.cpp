#include "back/layout_state.h"

#include <initializer_list>

#include "il/type_descriptors.h"

namespace rzq::back {

namespace {
StorageLayoutState* current_state = nullptr;
}  // namespace

void clear_layout_state(StorageLayoutState& state) {
    state = StorageLayoutState{};
    for (int t = 0; t < il::type::kCount; ++t) state.size_table[t] = il::type_property_table[t].size;
    using namespace il::type;
    state.size_table[kChar] = state.size_table[kNchar] = 88;
    state.size_table[kStruct] = state.size_table[kUnion] = 77;
    state.size_table[kBin] = state.size_table[kOctal] = state.size_table[kHexa] = 99;
    state.size_table[kCc] = 99;
    for (int k : {6, 7, 8}) state.relocation_kind[k] = reloc_kind::kData;
    state.relocation_kind[9] = reloc_kind::kBss;
    for (int k : {10, 11, 12, 13, 14}) state.relocation_kind[k] = reloc_kind::kGroup;
    state.relocation_kind[20] = reloc_kind::kRodata;
}

StorageLayoutState* current_layout_state() { return current_state; }
void set_current_layout_state(StorageLayoutState* state) { current_state = state; }

}  // namespace rzq::back
