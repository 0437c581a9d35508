// The entries of a parameter list that a run-time call stores before it is
// made (an ESD): immediates of a type, references (addresses) and values,
// laid out in their order.
#pragma once

#include <cstdint>
#include <vector>

#include "il/operations.h"
#include "lower/fe3.h"
#include "lower/nodes.h"

namespace rzq::lower {

// The list kind of a run-time call's parameter list.
inline constexpr std::uint8_t kParameterList = 1;
// The list kind of the hidden CHARACTER lengths behind a call's arguments.
inline constexpr std::uint8_t kLengthList = 4;
// What the run time does with a referenced entry: reads it, writes it, both.
inline constexpr std::uint8_t kUseRead = il::esd_use::kRead, kUseWritten = il::esd_use::kWritten,
                               kUseBoth = il::esd_use::kBoth;

class ParameterList {
public:
    static constexpr std::uint8_t kReference = il::esd_entry::kReference, kValue = il::esd_entry::kValue, kImmediate = il::esd_entry::kImmediate;
    // An immediate entry compiled code does not store: in static storage it
    // keeps what the run time wrote there from one use of the list to the next.
    static constexpr std::uint8_t kKeptEntry = 0x02;

    void immediate(int type, std::int64_t value, std::uint8_t flags = 0) {
        il::EsdEntry e{};
        e.kind = kImmediate;
        e.bytes[0] = static_cast<std::uint8_t>(type);
        e.flags = flags;
        e.operand = reinterpret_cast<Record*>(static_cast<std::uintptr_t>(static_cast<std::uint64_t>(value)));
        entries_.push_back(e);
    }
    void address_immediate(std::int64_t value) { immediate(lowering_state().address_type, value); }
    void reference(Record* operand, std::uint8_t use) {
        if (!operand) lowering_error(fe3_error::kEsdValue);
        il::EsdEntry e{};
        e.kind = kReference;
        e.bytes[1] = use;
        e.operand = operand;
        entries_.push_back(e);
    }
    void value(Record* operand, int type) {
        il::EsdEntry e{};
        e.kind = kValue;
        e.bytes[0] = static_cast<std::uint8_t>(type);
        e.operand = operand;
        entries_.push_back(e);
    }
    // The 64-bit filler after the leading small entries.
    void filler() {
        if (lowering_state().addr64) immediate(il::type::kI4, 0);
    }
    il::Esd* make(int list_kind, std::uint8_t flags) const {
        il::Esd* e = make_esd(lowering_unit(), static_cast<int>(entries_.size()), list_kind);
        for (std::size_t i = 0; i < entries_.size(); ++i) e->entries()[i] = entries_[i];
        e->flags |= flags;
        return e;
    }

private:
    std::vector<il::EsdEntry> entries_;
};

// The hidden lengths of a call's CHARACTER arguments: a value entry each.
inline il::Esd* hidden_length_list(const std::vector<Record*>& lengths) {
    il::Esd* l = make_esd(lowering_unit(), static_cast<int>(lengths.size()), kLengthList);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        il::EsdEntry& e = l->entries()[i];
        e.kind = il::esd_entry::kValue;
        e.bytes[0] = lengths[i]->type;
        e.operand = lengths[i];
    }
    return l;
}

}  // namespace rzq::lower
