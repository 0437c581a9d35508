// The small records of the lowering: pending values, COMPLEX pairs, call
// argument lists, type records and name constants; and operand conversion.
#pragma once

#include <cstdint>

#include "il/type_descriptors.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

// Record kinds the lowering makes or reads.
namespace fe3_kind {
inline constexpr std::uint8_t kTypeReference = 193;
inline constexpr std::uint8_t kComplexPair = 225;
inline constexpr std::uint8_t kValuesArray = 245;
inline constexpr std::uint8_t kDescriptorArray = 246;
inline constexpr std::uint8_t kRelease = 247;
inline constexpr std::uint8_t kQualifier = il::kind::kQlf;
inline constexpr std::uint8_t kArgumentList = 39;
inline constexpr std::uint8_t kArgumentItem = 40;
inline constexpr std::uint8_t kSpelling = 58;
inline constexpr std::uint8_t kComponentChain = 181;
inline constexpr std::uint8_t kSubscripted = 192;
inline constexpr std::uint8_t kFunctionReference = 167;
inline constexpr std::uint8_t kUnifiedEntity = 169;
inline constexpr std::uint8_t kRequestLevel = 236;
}  // namespace fe3_kind

// A COMPLEX value as its two REAL parts.
// kind fe3_kind::kComplexPair; type 12, 13 or 14.
struct ComplexPair : Record {
    Record* source;  // the constant it came from, if any
    Record* real;
    Record* imaginary;
};
ComplexPair* new_complex_pair(int type, Record* source, Record* real, Record* imaginary);

// A qualifier (kind 54): names the object or component an operand is reached through.
// kind fe3_kind::kQualifier; link: the next qualifier of the chain.
struct Qualifier : il::Qlf {
    Qualifier* next() const { return static_cast<Qualifier*>(link); }
};
Qualifier* copy_qualifier(const Qualifier* q);

// An element list (kind 130): a base word and an operand list.
struct ElementList : Record {
    Record* base;
    Record* list;
};

// A temporary queued for release (kind 247).
// kind fe3_kind::kRelease; link: the next record of its list.
struct ReleaseRecord : Record {
    std::uint8_t flags;  // 0x01 single-object release, 0x04 through routine 59
    Var* object;
    std::int32_t loop_depth;
};

// The item descriptors of a call argument list: value kind (3: the value
// word is an immediate integer), a byte of the caller's, a byte that starts as 1.
struct ArgumentDescriptor {
    std::uint8_t value_kind;
    std::uint8_t second;
    std::uint8_t third;
    std::uint8_t pad;
};

il::Esd* make_call_arg_list(il::Esd** out, Record*** values, ArgumentDescriptor** descriptors,
                            int count, int esd_kind);
il::Esd* make_esd(Pud* unit, int count, int esd_kind);
// A pending value: STD (21), VTD (22), CTD (23) or VCT (24).
Record* new_node_of_kind(Record** out, int kind, int type);
il::Ted* get_type_record(int type, Record* length, int width);
// A CHARACTER constant of the object's name, at most 255 characters.
Cnt* make_name_constant(const Record* object, int flag);
il::Aad* make_single_argument_list(Record* value);
// Puts an argument list the lowering made on the unit's list of them.
void add_argument_list(il::Aad* list);
int net_value_routine_code(int type);

// The unit FE3 lowers.
Pud* lowering_unit();

// ---- conversion -------------------------------------------------------------------

Record* convert_operand(Record* value, int target, int materialise, int vector, Record* vector_operand,
                        Record* destination, Record* store_vector_operand);
Cnt* convert_constant_node(const Cnt* constant, int target, int flags, void* area, int spare,
                           std::uint32_t length);
Cnt* real_zero_of(int type);
int entity_flags_match(const Var* variable);
Record* load_component_variable(Var* variable);
// The conversion method for (target, source), 48 to 56.
int conversion_method(int target, int source);
// The value type code of a lowered value.
int value_type_of(const Record* value);

}  // namespace rzq::lower
