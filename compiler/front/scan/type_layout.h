// Derived-type layout: component offsets, the type's size and alignment,
// with the padding notes.
#pragma once

#include <cstdint>

#include "front/const/symbols.h"

namespace rzq::scan {

// DPD attribute flag: the component has been prepared by the layout.
inline constexpr std::uint32_t kAttrLaidOut = 0x80000000u;
inline constexpr std::uint32_t kTypeFlagTypeBound = 0x20000, kTypeFlagDelegate = 0x20000000;

struct LayoutOptions {
    bool align_components = true;   // off under -AA
    bool natural_alignment = false; // 8-byte targets of pointers aligned to 8 in 32-bit mode
    bool wide = false;              // 64-bit address mode
};

// Messages of the layout: number, name insert (none: null), statement.
class LayoutSink {
public:
    virtual void layout_message(int number, const il::Spl* insert, const StatementNode* at) = 0;
protected:
    ~LayoutSink() = default;
};

// Lays the type out; definition_at is its TYPE statement. Sets kTypeFlagLaidOut,
// and kTypeFlagLayoutFailed on failure (size 0). Returns 0, or 1 on failure.
int layout_derived_type(DerivedTypeDef& type, const StatementNode* definition_at, const LayoutOptions& options,
                        LayoutSink& sink);

// The bytes a component occupies.
std::int64_t component_storage_size(const il::Var& component, const LayoutOptions& options);

}  // namespace rzq::scan
