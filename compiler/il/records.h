// The IL record model: the common record header, the record kinds with their
// names and sizes, and the value type codes with their properties.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "il/memory_pool.h"

namespace rzq::il {

// Every IL record begins with these fields. Record kinds are structs derived
// from it; the sizes that dumps and statistics report are the logical sizes of
// the kind size table, not the host's sizeof.
struct Record {
    Record* link;
    std::uint8_t kind;
    std::uint8_t type;
};

// Record kind codes used by the IL base.
namespace kind {
inline constexpr std::uint8_t kCud = 1;
inline constexpr std::uint8_t kPud = 5;
inline constexpr std::uint8_t kErd = 6;
inline constexpr std::uint8_t kInd = 7;
inline constexpr std::uint8_t kLbd = 8;
inline constexpr std::uint8_t kMrd = 9;
inline constexpr std::uint8_t kGpl = 12;
inline constexpr std::uint8_t kVar = 16;
inline constexpr std::uint8_t kCnt = 17;
inline constexpr std::uint8_t kPrg = 20;
inline constexpr std::uint8_t kStd = 21;
inline constexpr std::uint8_t kVtd = 22;
inline constexpr std::uint8_t kCtd = 23;
inline constexpr std::uint8_t kUld = 27;
inline constexpr std::uint8_t kSzd = 28;
inline constexpr std::uint8_t kSfd = 29;
inline constexpr std::uint8_t kTed = 30;
inline constexpr std::uint8_t kOud = 32;
inline constexpr std::uint8_t kIod = 34;
inline constexpr std::uint8_t kAde = 38;
inline constexpr std::uint8_t kAad = 39;
inline constexpr std::uint8_t kEhd = 51;
inline constexpr std::uint8_t kSst = 53;
// The lowering's qualifier: names what a storage reference reaches; shared, never copied.
inline constexpr std::uint8_t kQlf = 54;
inline constexpr std::uint8_t kSpl = 58;
inline constexpr std::uint8_t kSib = 64;
inline constexpr std::uint8_t kIfn = 69;
inline constexpr std::uint8_t kBtl = 72;
inline constexpr std::uint8_t kHdi = 99;
inline constexpr std::uint8_t kGen = 111;
inline constexpr std::uint8_t kSed = 128;
inline constexpr std::uint8_t kEsd = 129;
inline constexpr std::uint8_t kEqe = 135;
inline constexpr std::uint8_t kFnd = 139;
inline constexpr std::uint8_t kAdd = 37;
inline constexpr std::uint8_t kAae = 40;
inline constexpr std::uint8_t kVct = 24;
inline constexpr std::uint8_t kScr = 74;
inline constexpr std::uint8_t kBxd = 102;
inline constexpr std::uint8_t kAxd = 103;
inline constexpr std::uint8_t kExd = 104;
inline constexpr std::uint8_t kLpe = 106;
inline constexpr std::uint8_t kAdc = 114;
inline constexpr std::uint8_t kVsr = 130;
inline constexpr std::uint8_t kVsf = 131;
inline constexpr std::uint8_t kCom = 132;
inline constexpr std::uint8_t kNln = 136;
inline constexpr std::uint8_t kVid = 138;
}  // namespace kind

// A qualifier (kind kQlf): the object or component a storage reference is
// reached through; link: the next qualifier of the chain.
struct Qlf : Record {
    std::uint8_t flags;  // 0x40 the real part, 0x20 the imaginary part
    Record* object;
};

// Four-character upper-case names of all 256 codes ("*** " for codes without a record).
extern const char* const record_kind_names[256];

// The lower-case name of a back-end kind, or "unknown".
const char* record_kind_name(int kind);

struct KindSizeEntry {
    std::uint8_t kind;  // equal to the index where the entry is used, else 0
    std::uint8_t pad;
    std::uint16_t size;  // 0 when the size varies or is unknown
    const char* name;
};
inline constexpr int kKindSizeTableLength = 154;
extern const KindSizeEntry kind_size_table[kKindSizeTableLength];

// Count fields of the variable-size kinds whose records other libraries own (ULD,
// SZD, SFD, EHD, SST, EQE): each owner registers a reader of the count
// that `record_size` multiplies. A kind without a reader reports "bo error".
using RecordCountReader = std::uint32_t (*)(const Record* record);
void set_record_count_reader(int kind, RecordCountReader reader);

// The record's logical size in bytes; 0 after a "bo error id=" line.
std::uint32_t record_size(const Record* record);

// ---- value type codes -----------------------------------------------------------

namespace type {
inline constexpr std::uint8_t kNone = 0;
inline constexpr std::uint8_t kI1 = 1;
inline constexpr std::uint8_t kI2 = 2;
inline constexpr std::uint8_t kI4 = 3;
inline constexpr std::uint8_t kI8 = 4;
inline constexpr std::uint8_t kU1 = 5;
inline constexpr std::uint8_t kU2 = 6;
inline constexpr std::uint8_t kU4 = 7;
inline constexpr std::uint8_t kU8 = 8;
inline constexpr std::uint8_t kR4 = 9;
inline constexpr std::uint8_t kR8 = 10;
inline constexpr std::uint8_t kR16 = 11;
inline constexpr std::uint8_t kC8 = 12;
inline constexpr std::uint8_t kC16 = 13;
inline constexpr std::uint8_t kC32 = 14;
inline constexpr std::uint8_t kL1 = 15;
inline constexpr std::uint8_t kL4 = 16;
inline constexpr std::uint8_t kChar = 17;
inline constexpr std::uint8_t kStruct = 18;
inline constexpr std::uint8_t kNchar = 19;
inline constexpr std::uint8_t kBin = 20;
inline constexpr std::uint8_t kOctal = 21;
inline constexpr std::uint8_t kHexa = 22;
inline constexpr std::uint8_t kUnion = 23;
inline constexpr std::uint8_t kCc = 24;
inline constexpr std::uint8_t kL2 = 25;
inline constexpr std::uint8_t kL8 = 26;
inline constexpr std::uint8_t kCcr = 27;
inline constexpr std::uint8_t kR10 = 28;
inline constexpr std::uint8_t kP4 = 29;
inline constexpr std::uint8_t kP8 = 30;
inline constexpr int kCount = 31;
}  // namespace type

using ValueTypeCode = std::uint8_t;

// Class flag bits of type_property_table.
namespace type_class {
inline constexpr std::uint32_t kNumericOrNone = 0x001;
inline constexpr std::uint32_t kAggregate = 0x002;
inline constexpr std::uint32_t kInteger = 0x004;
inline constexpr std::uint32_t kReal = 0x008;
inline constexpr std::uint32_t kSigned = 0x010;
inline constexpr std::uint32_t kUnsigned = 0x020;
inline constexpr std::uint32_t kConditionCode = 0x040;
inline constexpr std::uint32_t kArithmetic = 0x080;
inline constexpr std::uint32_t kLogicalOrCharacter = 0x100;
inline constexpr std::uint32_t kComplex = 0x200;
}  // namespace type_class

struct TypeProperty {
    const char* name;
    std::uint8_t code;
    std::uint8_t size;
    std::uint8_t alignment;
    std::uint8_t pad;
    std::uint32_t class_flags;
};
// Constant but for the r16 and c32 alignments, which set_address_size raises
// in 64-bit mode.
extern TypeProperty type_property_table[type::kCount];

bool is_type_code(int code);
bool type_in_class(int code, std::uint32_t class_bits);

// Ranges of the code table: signed integers, reals and complexes of every kind.
inline bool is_integer_type(int code) { return code >= type::kI1 && code <= type::kI8; }
inline bool is_real_type(int code) { return code >= type::kR4 && code <= type::kR16; }
inline bool is_complex_type(int code) { return code >= type::kC8 && code <= type::kC32; }

void set_address_size(int mode);
ValueTypeCode address_integer_type();
ValueTypeCode pointer_type();
int address_width();

// ---- record construction ------------------------------------------------------

// A zeroed record of kind T from perm, with `extra` bytes after the struct.
template <class T>
T* new_perm_record(std::uint8_t kind, std::size_t extra = 0) {
    T* r = new (alloc_perm(sizeof(T) + extra)) T();
    r->kind = kind;
    return r;
}

// The storage behind a record struct (operand slots and other tails).
template <class Tail, class T>
Tail* tail_of(T* record) {
    return reinterpret_cast<Tail*>(reinterpret_cast<unsigned char*>(record) + sizeof(T));
}
template <class Tail, class T>
const Tail* tail_of(const T* record) {
    return reinterpret_cast<const Tail*>(reinterpret_cast<const unsigned char*>(record) +
                                         sizeof(T));
}

}  // namespace rzq::il
