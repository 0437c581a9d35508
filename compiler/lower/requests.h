// Evaluation requests, expression lowering and assignment lowering.
#pragma once

#include <cstdint>

#include "lower/fe2_records.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

// What lowering code asks to have evaluated, converted, stored or shaped.
struct LoweringRequest {
    Record* result;
    std::uint8_t unused0;
    std::uint8_t type;
    std::uint8_t unused1[2];
    std::int16_t rank;
    std::uint8_t unused2[2];
    std::uint32_t flags;
    Record* target;
    Record* source;
    // A target lowered only after the source is copied (kept out of the
    // source's lowering).
    Record* later_target;
    const Dco* shape_source;
    Record* shape;
    Record* strides;
    Record* complex_operand;
    Record* work[3];
    std::uint8_t unused3[2];
    std::uint8_t conversion_type;
    std::uint8_t intrinsic_kind;
    Record* second_shape;
    Record* intrinsic_extra;
    // Read by the expression lowering.
    std::uint8_t options;
    Record* bound_pairs;
    std::uint8_t assumed_size;
    Record* auxiliary;
    // Under -He, with no target: the designator the value is stored into
    // later, whose shape the source's operands are compared with.
    Record* shape_target;
};

namespace request_flag {
inline constexpr std::uint32_t kArrayTemporary = 0x00001;
inline constexpr std::uint32_t kIndex = 0x00002;
inline constexpr std::uint32_t kCounted = 0x00004;
inline constexpr std::uint32_t kOperandForm = 0x00008;
inline constexpr std::uint32_t kArray = 0x00010;
inline constexpr std::uint32_t kNational = 0x00020;
inline constexpr std::uint32_t kDoubleElement = 0x00040;
inline constexpr std::uint32_t kDescribeResult = 0x00080;
inline constexpr std::uint32_t kMode3 = 0x00200;
inline constexpr std::uint32_t kMode4 = 0x00800;
inline constexpr std::uint32_t kAddressSize = 0x01000;
inline constexpr std::uint32_t kConvert = 0x02000;
inline constexpr std::uint32_t kUncounted = 0x04000;
inline constexpr std::uint32_t kInlineIntrinsic = 0x08000;
inline constexpr std::uint32_t kSecondShape = 0x10000;
inline constexpr std::uint32_t kRequestLevel = 0x20000;
// With kArrayTemporary: an array in storage is copied too (not described).
inline constexpr std::uint32_t kStoredCopy = 0x40000;
}  // namespace request_flag

Record* lower_data_reference(LoweringRequest& request);
// The value of the node stored into a new scalar temporary of the type,
// which it answers.
Var* lowered_into_temporary(Record* node, int type);

// The pending value an operation node (DDY) was lowered to; cleared per unit.
Record*& held_value(const void* node);
void clear_held_values();

// A level of reference requests under shape checking (kind 236); link: the child level.
struct RequestLevel : Record {
    std::int32_t depth;
    std::int32_t check_count;  // shape checks emitted at this level
    RequestLevel* parent;
};
void push_request_level();
void pop_request_level();

// Under -He, while an elemental CALL is lowered: its array actuals are
// compared with each other, in a shape record of their own.
class ElementalCallShapes {
public:
    explicit ElementalCallShapes(const scan::ProcedureReference& r);
    ~ElementalCallShapes();
    ElementalCallShapes(const ElementalCallShapes&) = delete;
    ElementalCallShapes& operator=(const ElementalCallShapes&) = delete;

private:
    bool on_ = false;
};
Record* lower_request_value(LoweringRequest& request);
// An operand whose elements are addressed through a vector subscript's
// elements: usable only inside the region that read them.
bool indexed_by_vector(const Record* operand);

// The operand through which IL refers to an analysed primary.
Record* lower_expression(Record* node, LoweringRequest* request, std::uint8_t* is_array,
                         std::int32_t* shape_flag, int mode);
Record* lower_constant_operand(Cnt* constant, int type);
il::Lgs* copy_operand(const il::Lgs* operand);
// A scalar INTEGER, REAL or LOGICAL component (moved by one load and store).
bool scalar_component(const Var* c);
// A derived-type value under 128 bytes copied component by component
// between two whole variables of the type (not under run-time checking,
// not in mode 1): 1 when it copied, else 0 (the caller moves a block).
int copy_small_structure_by_components(int mode, Record* target, Record* source, const scan::DerivedTypeDef* type);
Record* lower_reference_descriptor(Record** out_operand, int* out_type, std::uint8_t* out_array,
                                   Record* reference, LoweringRequest* request, Record** out_shape,
                                   int region_flag);

// Assignments: the statement is the lowering state's current statement.
void fe3_lower_assignment();
// The ordinary assignment's target and its overlap marks.
void set_assignment_marks(AnalysedAssignment& statement);
int mark_derived_assignment(Record* left, Record* right);
int mark_derived_reference(Record* reference);
int expression_references_target(Record* expression);
int node_references_target(Record* node);

}  // namespace rzq::lower
