// Storage references (BXD, AXD, EXD), address constants (ADC) and the copy of
// subscript linear-form chains (SST).
#pragma once

#include <cstdint>

#include "il/records.h"

namespace rzq::il {

struct Pud;
struct Sst;

// The linear forms of a reference's subscripts as the front end wrote them,
// with the index operand and displacement the lowering gave the reference.
struct SubscriptForms {
    Sst* list;
    Record* index;
    std::int32_t displacement;
};

inline bool is_lgs_kind(int k) { return k >= kind::kBxd && k <= kind::kExd; }

namespace lgs_flag {
// A vector operand that names a whole array (an entity, a temporary, or a
// component across every element): the region steps through each of its
// elements, so its shape is the array's. Sections never carry it.
inline constexpr std::uint16_t kWholeArray = 0x0001;
inline constexpr std::uint16_t kFourthOperand = 0x0002;
inline constexpr std::uint16_t kFourthData = 0x0004;
inline constexpr std::uint16_t kCarried = 0x0020;
inline constexpr std::uint16_t kInUse = 0x0100;
// A word of the frame header at its fixed offset from the frame register
// (the static link): the frame pass does not move it with the locals.
inline constexpr std::uint16_t kFrameHeaderWord = 0x0800;
// A section whose every subscript is a bare `:` (`a(:)`, `b(:,:)`): it
// steps through each element of the array, as a whole reference does.
inline constexpr std::uint16_t kWholeSection = 0x1000;
}  // namespace lgs_flag

// A storage reference (48 bytes in the target layout); link holds the base.
struct Lgs : Record {
    std::uint8_t phase_byte;
    std::uint8_t alignment;
    std::uint16_t field16;
    std::uint8_t byte_before_flags;
    std::uint8_t flag_byte;  // bits 0x01 and 0x02 come from a template
    std::uint16_t flags;
    std::uint8_t mode;  // addressing mode in bits 0 and 1; 0x40 from a template
    std::uint8_t phase_byte2;
    std::int32_t displacement;
    Record* first;
    Record* second;
    Record* third;
    std::uint32_t carried_word;
    std::uint32_t phase_word;
    union {
        Record* operand;
        std::uint8_t data[2];
    } fourth;
    std::uint8_t carried_bytes[2];
    std::uint8_t phase_bytes[2];
    const SubscriptForms* forms;

    Record*& base() { return link; }
    // The fourth operand (a size) when the reference carries one.
    Record* fourth_operand() const { return (flags & lgs_flag::kFourthOperand) ? fourth.operand : nullptr; }
};

// A pointer-target element (kind LPE): the target whose address is taken and
// the byte offset stored through it.
struct Lpe : Record {
    Record* target;
    std::int32_t offset;
};

// An address constant (48 bytes); link holds the substance.
struct Adc : Record {
    std::uint8_t byte;
    std::uint8_t alignment;
    std::uint16_t field16;
    std::uint8_t cleared_byte;
    std::uint32_t phase_words[3];
    std::int32_t displacement;
    Record* null_word;
    std::uint32_t more_words[3];

    Record*& substance() { return link; }
};

// One record of a subscript linear-form chain; its entries follow.
struct SstEntry {
    Record* operand;
    std::uint8_t kind;
    std::uint8_t bytes[3];
};
struct Sst : Record {
    std::uint16_t flags;  // 0x08: two extra entries when the unit asks for them
    std::uint16_t count;
    SstEntry* entries() { return tail_of<SstEntry>(this); }
};

// The reference's subscript forms while they still describe it (its
// displacement unchanged, its index computed as it was), else null. They
// speak of the loop variables as the lowering left them: the dependence
// analysis runs before the loop passes that replace those.
Sst* subscript_forms_of(const Lgs* reference);
void attach_subscript_forms(Lgs* reference, Sst* list);

Lgs* make_lgs(std::uint8_t lgs_kind, ValueTypeCode type, std::int32_t displacement, Record* base,
              std::uint8_t mode, Record* first, Record* second, Record* fourth, Record* third,
              const Lgs* templ);
Lgs* copy_lgs(Lgs* reference);
Adc* make_adc(ValueTypeCode type, std::int32_t displacement, Record* substance);
Sst* clone_sst_chain(Sst* chain, const Pud* unit);

}  // namespace rzq::il
