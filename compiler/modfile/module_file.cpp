#include "modfile/module_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/platform.h"

namespace rzq::modfile {

namespace {

constexpr std::size_t kFrameSize = 16;       // version, count, -1, option record
constexpr std::uint32_t kRecordHead = 16;    // size word, two words, content length
constexpr std::uint32_t kHeaderContent = 20; // magic, format version, file length, CRC
// The header's file length, after the frame, the used count, the record
// head, the magic and the format version; its CRC follows.
constexpr std::size_t kLengthField = kFrameSize + 4 + kRecordHead + kMagic.size() + 4;

std::uint32_t align4(std::uint32_t n) { return (n + 3) & ~3u; }

class Writer {
public:
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u16(std::uint16_t v) { put(v, 2); }
    void u32(std::uint32_t v) { put(v, 4); }
    void i64(std::int64_t v) { put(static_cast<std::uint64_t>(v), 8); }
    void text(std::string_view s) {
        u16(static_cast<std::uint16_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    void raw(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    void patch32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    std::vector<std::uint8_t> bytes;

private:
    void put(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

// Reads little-endian values within [p, end); any read past the end marks
// the reader failed and yields zeros.
class Reader {
public:
    Reader(const std::uint8_t* p, std::size_t n) : p_(p), end_(p + n) {}
    std::uint64_t get(int n) {
        if (failed || static_cast<std::size_t>(end_ - p_) < static_cast<std::size_t>(n)) {
            failed = true;
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(p_[i]) << (8 * i);
        p_ += n;
        return v;
    }
    std::uint8_t u8() { return static_cast<std::uint8_t>(get(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(get(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(get(4)); }
    std::int64_t i64() { return static_cast<std::int64_t>(get(8)); }
    bool bytes(std::size_t n, const std::uint8_t** out) {
        if (failed || static_cast<std::size_t>(end_ - p_) < n) return !(failed = true);
        *out = p_;
        p_ += n;
        return true;
    }
    std::string text() {
        const std::size_t n = u16();
        const std::uint8_t* b = nullptr;
        if (!bytes(n, &b)) return {};
        return std::string(reinterpret_cast<const char*>(b), n);
    }
    bool at_end() const { return p_ == end_; }
    bool failed = false;

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

}  // namespace

namespace {

// A name: a letter, $ or % (a name the compiler made) first, then
// letters, digits, _, $ and %.
bool fortran_name(const std::string& s) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '$' || c == '%'; };
    if (s.empty() || !letter(s[0])) return false;
    return std::all_of(s.begin() + 1, s.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '_'; });
}

// The entity's own name and its members' are names; an operator's or the
// assignment's generic has none of its own, an alternate return's dummy is *.
bool entity_names_valid(const Entity& e) {
    constexpr std::uint32_t unnamed =
        entity_flag::kOperator | entity_flag::kAssignment;
    if (!(e.kind == RecordKind::kGeneric && (e.object.name.empty() || (e.object.flags & unnamed))) &&
        !fortran_name(e.object.name))
        return false;
    // No user names what the compiler named, but a type.
    if (e.object.name.starts_with('%') && e.kind != RecordKind::kType && e.access != Access::kPrivate) return false;
    return std::all_of(e.members.begin(), e.members.end(), [](const Object& o) {
        return (o.flags & entity_flag::kAlternateReturn) ? o.name == "*" : fortran_name(o.name);
    });
}

// An ELEMENTAL procedure's result and dummies are scalars, neither POINTER
// nor ALLOCATABLE, and no dummy is a procedure or an alternate return.
bool elemental_valid(const Entity& e) {
    if (e.kind != RecordKind::kProcedure || !(e.object.flags & entity_flag::kElemental)) return true;
    constexpr std::uint32_t refused = entity_flag::kPointer | entity_flag::kAllocatable;
    constexpr std::uint32_t dummy_refused = refused | entity_flag::kDummyProcedure | entity_flag::kAlternateReturn;
    return e.object.dims.empty() && !(e.object.flags & refused) &&
           std::all_of(e.members.begin(), e.members.end(),
                       [](const Object& o) { return o.dims.empty() && !(o.flags & dummy_refused); });
}

}  // namespace

bool valid_bound_code(const std::int64_t* words, std::size_t count, std::size_t dummies) {
    return valid_bound_code(words, count, dummies, nullptr);
}

bool valid_bound_code(const std::int64_t* words, std::size_t count, std::size_t dummies, std::vector<BoundCall>* calls) {
    constexpr std::int64_t kLargestRank = 7;
    // The kind of each value on the stack.
    enum : char {
        kScalar, kIntegerArray, kRealArray, kLogicalArray, kCharacterScalar, kCharacterArray, kRealScalar,
        kLogicalScalar,  // a comparison of scalars, a LOGICAL dummy: MERGE's mask only
        kDoMark,  // an open implied DO's start, end and stride
        kDoList,  // an implied DO's values
        kActual   // a dummy as a function's actual argument
    };
    std::vector<char> stack;
    // The positions of the dummies passed whole on the stack, in order.
    std::vector<std::int64_t> actuals;
    std::int64_t open_dos = 0;
    // The last n values, constructor items: scalars or implied DOs.
    auto items = [&](std::size_t n) {
        if (stack.size() < n) return false;
        for (std::size_t i = stack.size() - n; i < stack.size(); ++i)
            if (stack[i] != kScalar && stack[i] != kDoList) return false;
        return true;
    };
    auto scalars = [&](std::size_t n) {
        if (stack.size() < n) return false;
        for (std::size_t i = stack.size() - n; i < stack.size(); ++i)
            if (stack[i] != kScalar) return false;
        return true;
    };
    // An element of n scalar subscripts: they become its one value.
    auto element = [&](std::int64_t n) {
        if (n < 1 || n > kLargestRank || !scalars(static_cast<std::size_t>(n))) return false;
        stack.resize(stack.size() - static_cast<std::size_t>(n) + 1);
        return true;
    };
    auto position = [&](std::size_t k) {
        return k + 1 < count && words[k + 1] >= 1 && static_cast<std::uint64_t>(words[k + 1]) <= dummies;
    };
    auto numeric = [](char v) { return v == kScalar || v == kIntegerArray || v == kRealArray || v == kRealScalar; };
    auto array = [](char v) { return v == kIntegerArray || v == kRealArray || v == kCharacterArray; };
    // The value of an elementwise operation on the last n values: REAL when
    // one is, an array when one is; false when one is not numeric.
    auto elementwise = [&](std::size_t n) {
        if (n < 1 || stack.size() < n) return false;
        bool real = false, arrays = false;
        for (std::size_t i = stack.size() - n; i < stack.size(); ++i) {
            if (!numeric(stack[i])) return false;
            real = real || stack[i] == kRealArray || stack[i] == kRealScalar;
            arrays = arrays || array(stack[i]);
        }
        stack.resize(stack.size() - n + 1);
        stack.back() = arrays ? (real ? kRealArray : kIntegerArray) : (real ? kRealScalar : kScalar);
        return true;
    };
    // The same on INTEGER values only.
    auto integers = [&](std::size_t n) {
        if (n < 1 || stack.size() < n) return false;
        bool arrays = false;
        for (std::size_t i = stack.size() - n; i < stack.size(); ++i) {
            if (stack[i] != kScalar && stack[i] != kIntegerArray) return false;
            arrays = arrays || stack[i] == kIntegerArray;
        }
        stack.resize(stack.size() - n + 1);
        stack.back() = arrays ? kIntegerArray : kScalar;
        return true;
    };
    for (std::size_t k = 0; k < count; ++k) {
        switch (words[k]) {
            case bound_code::kConstant:
            case bound_code::kDummy:
            case bound_code::kVariable:
            case bound_code::kLen:
            case bound_code::kLenTrim:
                if (k + 1 >= count) return false;
                if ((words[k] == bound_code::kDummy || words[k] == bound_code::kLen || words[k] == bound_code::kLenTrim) &&
                    !position(k))
                    return false;
                if (words[k] == bound_code::kVariable && words[k + 1] < static_cast<std::int64_t>(first_entity_record))
                    return false;
                ++k;
                stack.push_back(kScalar);
                break;
            case bound_code::kArray:
            case bound_code::kArrayLenTrim:
            case bound_code::kRealArray:
            case bound_code::kCharacterArray:
                if (!position(k)) return false;
                stack.push_back(words[k] == bound_code::kRealArray        ? kRealArray
                                : words[k] == bound_code::kCharacterArray ? kCharacterArray
                                                                          : kIntegerArray);
                ++k;
                break;
            case bound_code::kLogicalArray:
            case bound_code::kLogicalDummy:
                if (!position(k)) return false;
                stack.push_back(words[k] == bound_code::kLogicalArray ? kLogicalArray : kLogicalScalar);
                ++k;
                break;
            case bound_code::kCharacterDummy:
            case bound_code::kRealDummy:
                if (!position(k)) return false;
                stack.push_back(words[k] == bound_code::kRealDummy ? kRealScalar : kCharacterScalar);
                ++k;
                break;
            case bound_code::kRealConstant:
                if (k + 2 >= count || (words[k + 1] != 4 && words[k + 1] != 8)) return false;
                k += 2;
                stack.push_back(kRealScalar);
                break;
            case bound_code::kSection:
            case bound_code::kVariableSection: {
                using namespace bound_section;
                // A dummy's of the three array codes, or the module's INTEGER variable's.
                const bool holder = words[k] == bound_code::kSection
                                        ? k + 2 < count && words[k + 2] >= 1 &&
                                              static_cast<std::uint64_t>(words[k + 2]) <= dummies &&
                                              (words[k + 1] == bound_code::kArray ||
                                               words[k + 1] == bound_code::kRealArray ||
                                               words[k + 1] == bound_code::kCharacterArray)
                                        : k + 2 < count &&
                                              words[k + 2] >= static_cast<std::int64_t>(first_entity_record) &&
                                              words[k + 1] == bound_code::kArray;
                if (k + 3 >= count || !holder || words[k + 3] < 1 ||
                    words[k + 3] > kLargestRank || static_cast<std::uint64_t>(words[k + 3]) >= count - k - 4)
                    return false;
                const auto n = static_cast<std::size_t>(words[k + 3]);
                const bool character = words[k + 1] == bound_code::kCharacterArray;
                // The parts' kinds in order.
                std::vector<char> parts;
                bool triplet = false;
                for (std::size_t i = 0; i <= n; ++i) {
                    const std::int64_t s = words[k + 4 + i];
                    const std::int64_t largest =
                        i < n ? (kTriplet | kLowerGiven | kUpperGiven | kStrideGiven) : (kTriplet | kLowerGiven | kUpperGiven);
                    if (s == kSubscript) {
                        if (i < n) parts.push_back(kScalar);
                        continue;
                    }
                    if (s == kVector && i < n) {
                        parts.push_back(kIntegerArray);
                        triplet = true;
                        continue;
                    }
                    if (s < 0 || s > largest || !(s & kTriplet) || (i == n && !character)) return false;
                    triplet = triplet || i < n;
                    for (std::int64_t given : {kLowerGiven, kUpperGiven, kStrideGiven})
                        if (s & given) parts.push_back(kScalar);
                }
                if (!triplet || parts.size() > stack.size() ||
                    !std::equal(parts.begin(), parts.end(), stack.end() - static_cast<std::ptrdiff_t>(parts.size())))
                    return false;
                stack.resize(stack.size() - parts.size());
                stack.push_back(character ? kCharacterArray : words[k + 1] == bound_code::kRealArray ? kRealArray
                                                                                                   : kIntegerArray);
                k += 4 + n;
                break;
            }
            case bound_code::kSearch:
            case bound_code::kSearchExpression: {
                if (k + 1 >= count || words[k + 1] < 3 || words[k + 1] > bound_code::kSearchBytesLimit) return false;
                const std::size_t n = character_constant_words(words[k + 1]);
                if (n > count - k - 1) return false;
                k += n;
                stack.push_back(kScalar);
                break;
            }
            case bound_code::kCharacterConstant: {
                if (k + 1 >= count || words[k + 1] < 0 || words[k + 1] > kCharacterConstantLimit) return false;
                const std::size_t n = character_constant_words(words[k + 1]);
                if (n > count - k - 1) return false;
                k += n;
                stack.push_back(kCharacterScalar);
                break;
            }
            case bound_code::kCompare: {
                if (k + 1 >= count || words[k + 1] < bound_relation::kEq || words[k + 1] > bound_relation::kGe ||
                    stack.size() < 2)
                    return false;
                const char left = stack[stack.size() - 2], right = stack.back();
                const bool characters = (left == kCharacterScalar || left == kCharacterArray) &&
                                        (right == kCharacterScalar || right == kCharacterArray);
                if (!(characters || (numeric(left) && numeric(right)))) return false;
                ++k;
                stack.pop_back();
                stack.back() = array(left) || array(right) ? kLogicalArray : kLogicalScalar;
                break;
            }
            case bound_code::kReduction: {
                if (k + 1 >= count || words[k + 1] < bound_reduction::kSum || words[k + 1] > bound_reduction::kCount ||
                    stack.empty())
                    return false;
                const bool real = words[k + 1] != bound_reduction::kCount && stack.back() == kRealArray;
                if (!real && stack.back() != (words[k + 1] == bound_reduction::kCount ? kLogicalArray : kIntegerArray))
                    return false;
                ++k;
                stack.back() = real ? kRealScalar : kScalar;
                break;
            }
            case bound_code::kConstantArray: {
                if (k + 1 >= count || words[k + 1] < 1 || words[k + 1] > bound_code::kConstantArrayLimit ||
                    static_cast<std::uint64_t>(words[k + 1]) > count - k - 2)
                    return false;
                k += 1 + static_cast<std::size_t>(words[k + 1]);
                stack.push_back(kIntegerArray);
                break;
            }
            case bound_code::kLogical: {
                auto logical = [](char v) { return v == kLogicalArray || v == kLogicalScalar; };
                if (k + 1 >= count || words[k + 1] < bound_logical::kNot || words[k + 1] > bound_logical::kNeqv) return false;
                const std::size_t n = words[k + 1] == bound_logical::kNot ? 1 : 2;
                if (stack.size() < n) return false;
                bool arrays = false;
                for (std::size_t i = stack.size() - n; i < stack.size(); ++i) {
                    if (!logical(stack[i])) return false;
                    arrays = arrays || stack[i] == kLogicalArray;
                }
                stack.resize(stack.size() - n + 1);
                stack.back() = arrays ? kLogicalArray : kLogicalScalar;
                ++k;
                break;
            }
            case bound_code::kPackVector: {
                if (stack.size() < 3 || stack[stack.size() - 2] != kLogicalArray) return false;
                const char a = stack[stack.size() - 3], v = stack.back();
                if (a != v || (!array(a) && a != kLogicalArray)) return false;
                stack.resize(stack.size() - 2);
                break;
            }
            case bound_code::kSize: case bound_code::kLbound: case bound_code::kUbound:
                if (k + 2 >= count || words[k + 1] < 1 || static_cast<std::uint64_t>(words[k + 1]) > dummies ||
                    words[k + 2] < (words[k] == bound_code::kSize ? 0 : 1) || words[k + 2] > kLargestRank)
                    return false;
                k += 2;
                stack.push_back(kScalar);
                break;
            case bound_code::kComponent:
            case bound_code::kComponentArray:
            case bound_code::kElementsComponent: {
                if (k + 2 >= count || words[k + 1] < 1 || static_cast<std::uint64_t>(words[k + 1]) > dummies ||
                    words[k + 2] < 1 || words[k + 2] > kComponentPathLimit ||
                    static_cast<std::uint64_t>(words[k + 2]) > count - k - 3)
                    return false;
                const std::size_t parts = static_cast<std::size_t>(words[k + 2]);
                for (std::size_t i = 0; i < parts; ++i)
                    if (words[k + 3 + i] < 1) return false;
                stack.push_back(words[k] == bound_code::kComponent ? kScalar : kIntegerArray);
                k += 2 + parts;
                break;
            }
            case bound_code::kComponentInquiry: {
                const bool length = k + 1 < count &&
                                    (words[k + 1] == bound_code::kLen || words[k + 1] == bound_code::kLenTrim);
                if (k + 4 >= count ||
                    (words[k + 1] != bound_code::kSize && words[k + 1] != bound_code::kLbound &&
                     words[k + 1] != bound_code::kUbound && !length) ||
                    words[k + 2] < (words[k + 1] == bound_code::kSize || length ? 0 : 1) ||
                    words[k + 2] > (length ? 0 : kLargestRank) ||
                    words[k + 3] < 1 || static_cast<std::uint64_t>(words[k + 3]) > dummies || words[k + 4] < 1 ||
                    words[k + 4] > kComponentPathLimit || static_cast<std::uint64_t>(words[k + 4]) > count - k - 5)
                    return false;
                const std::size_t parts = static_cast<std::size_t>(words[k + 4]);
                for (std::size_t i = 0; i < parts; ++i)
                    if (words[k + 5 + i] < 1) return false;
                k += 4 + parts;
                stack.push_back(kScalar);
                break;
            }
            case bound_code::kComponentElement: {
                if (k + 3 >= count || words[k + 1] < 1 || static_cast<std::uint64_t>(words[k + 1]) > dummies ||
                    words[k + 2] < 1 || words[k + 2] > kComponentPathLimit ||
                    static_cast<std::uint64_t>(words[k + 2]) > count - k - 4)
                    return false;
                const std::size_t parts = static_cast<std::size_t>(words[k + 2]);
                for (std::size_t i = 0; i < parts; ++i)
                    if (words[k + 3 + i] < 1) return false;
                if (!element(words[k + 3 + parts])) return false;
                k += 3 + parts;
                break;
            }
            case bound_code::kVariableElement:
                if (k + 2 >= count || words[k + 1] < static_cast<std::int64_t>(first_entity_record) ||
                    !element(words[k + 2]))
                    return false;
                k += 2;
                break;
            case bound_code::kVariableComponent:
            case bound_code::kVariableElementComponent: {
                // The element's subscripts first, then the path as kComponent's.
                const std::size_t at = words[k] == bound_code::kVariableComponent ? k + 2 : k + 3;
                if (at >= count || words[k + 1] < static_cast<std::int64_t>(first_entity_record) ||
                    words[at] < 1 || words[at] > kComponentPathLimit ||
                    static_cast<std::uint64_t>(words[at]) > count - at - 1)
                    return false;
                const std::size_t parts = static_cast<std::size_t>(words[at]);
                for (std::size_t i = 0; i < parts; ++i)
                    if (words[at + 1 + i] < 1) return false;
                if (at == k + 3) {
                    if (!element(words[k + 2])) return false;
                } else {
                    stack.push_back(kScalar);
                }
                k = at + parts;
                break;
            }
            case bound_code::kElement:
                if (k + 2 >= count || words[k + 1] < 1 || static_cast<std::uint64_t>(words[k + 1]) > dummies ||
                    !element(words[k + 2]))
                    return false;
                k += 2;
                break;
            case bound_code::kNegate:
            case bound_code::kAbs:
                if (stack.empty() || !numeric(stack.back())) return false;
                break;
            case bound_code::kMax: case bound_code::kMin:
                if (k + 1 >= count || words[k + 1] < 2 || static_cast<std::uint64_t>(words[k + 1]) > stack.size() ||
                    !elementwise(static_cast<std::size_t>(words[k + 1])))
                    return false;
                ++k;
                break;
            case bound_code::kMod: case bound_code::kModulo: case bound_code::kSignOf: case bound_code::kDim:
                if (!elementwise(2)) return false;
                break;
            case bound_code::kInt: case bound_code::kNint:
                if (stack.empty() || !numeric(stack.back())) return false;
                stack.back() = array(stack.back()) ? kIntegerArray : kScalar;
                break;
            case bound_code::kAdd: case bound_code::kSubtract: case bound_code::kMultiply: case bound_code::kDivide:
            case bound_code::kPower:
                if (!elementwise(2)) return false;
                break;
            case bound_code::kIand: case bound_code::kIor: case bound_code::kIeor: case bound_code::kIshft:
            case bound_code::kIbset: case bound_code::kIbclr:
                if (!integers(2)) return false;
                break;
            case bound_code::kNot:
                if (!integers(1)) return false;
                break;
            case bound_code::kIbits:
                if (!integers(3)) return false;
                break;
            case bound_code::kIshftc:
                if (k + 1 >= count || (words[k + 1] != 2 && words[k + 1] != 3) ||
                    !integers(static_cast<std::size_t>(words[k + 1])))
                    return false;
                ++k;
                break;
            case bound_code::kBtest:
                if (!integers(2) || stack.back() != kIntegerArray) return false;
                stack.back() = kLogicalArray;
                break;
            case bound_code::kDoStart:
                if (!scalars(3) || ++open_dos > bound_code::kImpliedDoDepthLimit) return false;
                stack.resize(stack.size() - 2);
                stack.back() = kDoMark;
                break;
            case bound_code::kDoVariable:
                if (k + 1 >= count || words[k + 1] < 1 || words[k + 1] > open_dos) return false;
                ++k;
                stack.push_back(kScalar);
                break;
            case bound_code::kImpliedDo: {
                if (k + 1 >= count || words[k + 1] < 1 || words[k + 1] > bound_code::kConstructorLimit) return false;
                const auto n = static_cast<std::size_t>(words[k + 1]);
                if (open_dos < 1 || !items(n) || stack.size() < n + 1 || stack[stack.size() - n - 1] != kDoMark)
                    return false;
                stack.resize(stack.size() - n);
                stack.back() = kDoList;
                --open_dos;
                ++k;
                break;
            }
            case bound_code::kConstructor:
                if (k + 1 >= count || words[k + 1] < 1 || words[k + 1] > bound_code::kConstructorLimit ||
                    !items(static_cast<std::size_t>(words[k + 1])))
                    return false;
                stack.resize(stack.size() - static_cast<std::size_t>(words[k + 1]) + 1);
                stack.back() = kIntegerArray;
                ++k;
                break;
            case bound_code::kMerge: {
                if (stack.size() < 3 || (stack.back() != kLogicalArray && stack.back() != kLogicalScalar)) return false;
                const char t = stack[stack.size() - 3], f = stack[stack.size() - 2];
                const bool integer = (t == kScalar || t == kIntegerArray) && (f == kScalar || f == kIntegerArray);
                const bool real = (t == kRealScalar || t == kRealArray) && (f == kRealScalar || f == kRealArray);
                if (!integer && !real) return false;
                // An array where the mask or a source is one.
                const bool arrays = stack.back() == kLogicalArray || array(t) || array(f);
                stack.resize(stack.size() - 2);
                stack.back() = integer ? (arrays ? kIntegerArray : kScalar) : (arrays ? kRealArray : kRealScalar);
                break;
            }
            case bound_code::kActualDummy:
                if (!position(k)) return false;
                actuals.push_back(words[++k]);
                stack.push_back(kActual);
                break;
            case bound_code::kFunction:
            case bound_code::kHiddenFunction: {
                if (k + 2 >= count || words[k + 1] < 1 || words[k + 2] < 1 ||
                    words[k + 2] > bound_code::kArgumentLimit || stack.size() < static_cast<std::size_t>(words[k + 2]))
                    return false;
                const auto n = static_cast<std::size_t>(words[k + 2]);
                BoundCall call{words[k + 1], {}};
                std::size_t passed = 0;
                for (std::size_t i = stack.size() - n; i < stack.size(); ++i) {
                    if (stack[i] != kScalar && stack[i] != kActual) return false;
                    passed += stack[i] == kActual;
                }
                if (passed > actuals.size()) return false;
                std::size_t next = actuals.size() - passed;
                for (std::size_t i = stack.size() - n; i < stack.size(); ++i)
                    call.arguments.push_back(stack[i] == kActual ? actuals[next++] : 0);
                actuals.resize(actuals.size() - passed);
                if (calls) calls->push_back(std::move(call));
                stack.resize(stack.size() - n + 1);
                stack.back() = kScalar;
                k += 2;
                break;
            }
            case bound_code::kArraySize:
                if (stack.empty() || (!array(stack.back()) && stack.back() != kLogicalArray)) return false;
                stack.back() = kScalar;
                break;
            case bound_code::kPack:
                if (stack.size() < 2 || stack.back() != kLogicalArray ||
                    (!array(stack[stack.size() - 2]) && stack[stack.size() - 2] != kLogicalArray))
                    return false;
                stack.pop_back();
                break;
            case bound_code::kRealOf:
                if (k + 1 >= count || (words[k + 1] != 0 && words[k + 1] != 4 && words[k + 1] != 8) ||
                    stack.empty() || !numeric(stack.back()))
                    return false;
                stack.back() = array(stack.back()) ? kRealArray : kRealScalar;
                ++k;
                break;
            case bound_code::kSqrt:
                if (stack.empty() || (stack.back() != kRealArray && stack.back() != kRealScalar)) return false;
                break;
            case bound_code::kCeiling: case bound_code::kFloor:
                if (stack.empty() || (stack.back() != kRealArray && stack.back() != kRealScalar)) return false;
                stack.back() = stack.back() == kRealArray ? kIntegerArray : kScalar;
                break;
            case bound_code::kIchar: case bound_code::kIachar:
                if (stack.empty() || stack.back() != kCharacterScalar) return false;
                stack.back() = kScalar;
                break;
            default: return false;
        }
    }
    return stack.size() == 1 && stack.back() == kScalar;
}

bool valid_block_marks(const std::vector<std::uint32_t>& words, std::size_t members) {
    std::vector<std::uint32_t> open;
    std::uint32_t before = 0;
    for (std::uint32_t w : words) {
        const std::uint32_t code = block_mark::code_of(w), at = block_mark::members_before(w);
        if (at < before || at > members) return false;
        // No member lies directly in a UNION.
        if (at != before && !open.empty() && open.back() == block_mark::kUnion) return false;
        before = at;
        switch (code) {
            case block_mark::kUnion:
                if (!open.empty() && open.back() != block_mark::kMap) return false;
                open.push_back(code);
                break;
            case block_mark::kMap:
                if (open.empty() || open.back() != block_mark::kUnion) return false;
                open.push_back(code);
                break;
            case block_mark::kEndUnion:
            case block_mark::kEndMap:
                if (open.empty() || open.back() != code - 1) return false;
                open.pop_back();
                break;
            default: return false;
        }
    }
    return open.empty();
}

namespace {

void put_object(Writer& w, const Object& o) {
    w.text(o.name);
    w.u32(o.flags);
    w.u8(o.type.code);
    w.u32(static_cast<std::uint32_t>(o.type.length));
    w.u32(o.type.derived);
    w.u8(static_cast<std::uint8_t>(o.dims.size()));
    for (const Dimension& d : o.dims) {
        w.i64(d.lower);
        w.i64(d.upper);
        w.u8(d.deferred);
        if (d.deferred == kBoundExpressions) {
            w.u32(static_cast<std::uint32_t>(d.code.size()));
            for (std::int64_t word : d.code) w.i64(word);
        }
    }
    w.u32(static_cast<std::uint32_t>(o.value.size()));
    w.raw(o.value.data(), o.value.size());
}

Object get_object(Reader& r) {
    Object o;
    o.name = r.text();
    o.flags = r.u32();
    o.type.code = r.u8();
    o.type.length = static_cast<std::int32_t>(r.u32());
    o.type.derived = r.u32();
    const int rank = r.u8();
    for (int i = 0; i < rank && !r.failed; ++i) {
        Dimension d;
        d.lower = r.i64();
        d.upper = r.i64();
        d.deferred = r.u8();
        if (d.deferred > kBoundExpressions) r.failed = true;
        if (d.deferred == kBoundExpressions) {
            const std::uint32_t words = r.u32();
            // The two expressions' word counts add up to the words.
            if (words > kBoundCodeLimit || d.lower < 0 || d.upper < 1 ||
                static_cast<std::uint64_t>(d.lower) + static_cast<std::uint64_t>(d.upper) != words)
                r.failed = true;
            for (std::uint32_t k = 0; k < words && !r.failed; ++k) d.code.push_back(r.i64());
        }
        o.dims.push_back(d);
    }
    // Constant bounds of more than 2**31 - 1 bytes, which no layout takes.
    if (o.type.length > 0) {
        std::uint64_t elements = 1;
        for (const Dimension& d : o.dims) {
            if (d.deferred != kExplicitShape) break;
            const std::uint64_t extent =
                d.upper < d.lower ? 0 : static_cast<std::uint64_t>(d.upper) - static_cast<std::uint64_t>(d.lower) + 1;
            if (extent == 0 && d.upper >= d.lower) r.failed = true;   // the whole 64-bit range
            if (extent && elements > INT32_MAX / extent) r.failed = true;
            if (r.failed) break;
            elements *= extent;
        }
        if (elements * static_cast<std::uint64_t>(o.type.length) > INT32_MAX) r.failed = true;
    }
    const std::uint32_t value = r.u32();
    const std::uint8_t* v = nullptr;
    if (r.bytes(value, &v)) o.value.assign(v, v + value);
    return o;
}

void put_module(Writer& w, const Image& m) {
    w.text(m.name);
    w.u32(m.flags);
    w.text(m.storage_name);
    w.u32(static_cast<std::uint32_t>(m.uses.size()));
    for (const std::string& u : m.uses) w.text(u);
}

void put_entity(Writer& w, const Entity& e) {
    w.u8(static_cast<std::uint8_t>(e.access));
    w.u8(e.code);
    w.u32(static_cast<std::uint32_t>(e.storage_index));
    w.text(e.home);
    w.text(e.home_name);
    put_object(w, e.object);
    w.u32(static_cast<std::uint32_t>(e.value.size()));
    w.raw(e.value.data(), e.value.size());
    w.u32(static_cast<std::uint32_t>(e.members.size()));
    for (const Object& o : e.members) put_object(w, o);
    w.u32(static_cast<std::uint32_t>(e.specifics.size()));
    for (std::uint32_t s : e.specifics) w.u32(s);
}

void put_storage(Writer& w, const Storage& s) {
    w.text(s.name);
    w.u32(static_cast<std::uint32_t>(s.members.size()));
    for (const Object& o : s.members) put_object(w, o);
}

// One block image: used count, then the record (size word, kind, index,
// content length, content padded to 4 bytes).
bool put_block(Writer& out, RecordKind kind, std::uint32_t index, const std::vector<std::uint8_t>& content) {
    if (content.size() > kLargestUsedCount - kRecordHead) return false;
    const auto length = static_cast<std::uint32_t>(content.size());
    const std::uint32_t used = align4(length) + kRecordHead;
    out.u32(used);
    out.u32(used);
    out.u32(static_cast<std::uint32_t>(kind));
    out.u32(index);
    out.u32(length);
    out.raw(content.data(), content.size());
    for (std::uint32_t i = length; i < align4(length); ++i) out.u8(0);
    return true;
}

bool known_kind(std::uint32_t k) {
    return (k >= 2 && k <= 6) || k == static_cast<std::uint32_t>(RecordKind::kNamelist) ||
           k == static_cast<std::uint32_t>(RecordKind::kAmbiguous);
}

}  // namespace

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

bool entity_fits(const Entity& e) {
    Writer w;
    put_entity(w, e);
    return w.bytes.size() <= kLargestUsedCount - kRecordHead;
}

std::optional<std::vector<std::uint8_t>> encode(const Image& image) {
    Writer out;
    out.u16(kFrameVersion);
    const std::size_t blocks =
        image.entities.size() + image.storages.size() + image.placements.size() + first_entity_record;
    out.u16(static_cast<std::uint16_t>(blocks));
    out.u32(0xffffffffu);
    out.raw(image.options.data(), image.options.size());
    if (blocks > 0xffff) return std::nullopt;
    Writer header;
    header.raw(kMagic.data(), kMagic.size());
    header.u32(kFormatVersion);
    header.u32(0);  // file length, patched below
    header.u32(0);  // CRC, patched below
    put_block(out, RecordKind::kHeader, 0, header.bytes);
    const std::size_t after_header = out.bytes.size();
    Writer module;
    put_module(module, image);
    if (!put_block(out, RecordKind::kModule, 1, module.bytes)) return std::nullopt;
    std::uint32_t index = first_entity_record;
    for (const Entity& e : image.entities) {
        Writer w;
        put_entity(w, e);
        if (!put_block(out, e.kind, index++, w.bytes)) return std::nullopt;
    }
    for (const Storage& st : image.storages) {
        Writer w;
        put_storage(w, st);
        if (!put_block(out, RecordKind::kStorage, index++, w.bytes)) return std::nullopt;
    }
    for (const Placement& p : image.placements) {
        Writer w;
        w.text(p.storage);
        w.u32(p.extent);
        w.u32(static_cast<std::uint32_t>(p.offsets.size()));
        for (std::uint32_t o : p.offsets) w.u32(o);
        if (!put_block(out, RecordKind::kPlacement, index++, w.bytes)) return std::nullopt;
    }
    out.patch32(kLengthField, static_cast<std::uint32_t>(out.bytes.size()));
    out.patch32(kLengthField + 4, crc32(out.bytes.data() + after_header, out.bytes.size() - after_header));
    return std::move(out.bytes);
}

ReadResult decode(const std::uint8_t* data, std::size_t size) {
    ReadResult result;
    auto refuse = [&](ReadError e) {
        result.error = e;
        result.image = Image{};
        return result;
    };
    if (size < 2) return refuse(ReadError::kTruncated);
    Reader frame(data, size);
    const std::uint16_t version = frame.u16();
    if (version == kOlderFrameVersion) return refuse(ReadError::kVersion);
    if (version != kFrameVersion) return refuse(ReadError::kNotModule);
    if (size < kFrameSize) return refuse(ReadError::kTruncated);
    const std::uint32_t count = frame.u16();
    if (frame.u32() != 0xffffffffu) return refuse(ReadError::kNotModule);
    for (std::uint8_t& b : result.image.options) b = frame.u8();
    // Only the option bits and the level characters (of the -X levels and
    // variants, or 0) are ever set.
    const OptionRecord& o = result.image.options;
    if ((o[0] & ~0x07) || o[1] || o[4] || o[5] || o[6] || o[7]) return refuse(ReadError::kMalformed);
    auto one_of = [](std::uint8_t c, std::string_view set) {
        return c == 0 || set.find(static_cast<char>(c)) != std::string_view::npos;
    };
    if (!one_of(o[2], "679") || !one_of(o[3], "SF")) return refuse(ReadError::kMalformed);
    // Every block image takes at least 20 bytes.
    if (count < first_entity_record) return refuse(ReadError::kMalformed);
    if ((size - kFrameSize) / (kSmallestUsedCount + 4) < count) return refuse(ReadError::kTruncated);

    struct Block {
        std::uint32_t kind, index, length;
        const std::uint8_t* content;
    };
    std::vector<Block> blocks;
    std::size_t at = kFrameSize;
    std::size_t after_header = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        Reader r(data + at, size - at);
        const std::uint32_t used = r.u32();
        if (r.failed) return refuse(ReadError::kTruncated);
        if (used < kSmallestUsedCount || used > kLargestUsedCount) return refuse(ReadError::kMalformed);
        if (size - at - 4 < used) return refuse(ReadError::kTruncated);
        Block b{};
        const std::uint32_t size_word = r.u32();
        b.kind = r.u32();
        b.index = r.u32();
        b.length = r.u32();
        if (size_word != used || b.length > used - kRecordHead || align4(b.length) + kRecordHead != used)
            return refuse(ReadError::kMalformed);
        r.bytes(b.length, &b.content);
        at += 4 + used;
        if (i == 0) {
            // The header: ours, of this version, of this length, unchanged.
            Reader h(b.content, b.length);
            const std::uint8_t* magic = nullptr;
            if (b.kind != static_cast<std::uint32_t>(RecordKind::kHeader) || b.length != kHeaderContent ||
                !h.bytes(kMagic.size(), &magic) || std::memcmp(magic, kMagic.data(), kMagic.size()) != 0)
                return refuse(ReadError::kNotModule);
            if (h.u32() != kFormatVersion) return refuse(ReadError::kVersion);
            if (b.index != 0) return refuse(ReadError::kMalformed);
            const std::uint32_t length = h.u32();
            const std::uint32_t crc = h.u32();
            if (length > size) return refuse(ReadError::kTruncated);
            if (length < size) return refuse(ReadError::kMalformed);
            after_header = at;
            if (crc32(data + after_header, size - after_header) != crc) return refuse(ReadError::kChecksum);
        }
        blocks.push_back(b);
    }
    if (at != size) return refuse(ReadError::kMalformed);

    Image& m = result.image;
    {
        const Block& b = blocks[1];
        if (b.kind != static_cast<std::uint32_t>(RecordKind::kModule) || b.index != 1)
            return refuse(ReadError::kMalformed);
        Reader r(b.content, b.length);
        m.name = r.text();
        m.flags = r.u32();
        m.storage_name = r.text();
        const std::uint32_t uses = r.u32();
        for (std::uint32_t i = 0; i < uses && !r.failed; ++i) m.uses.push_back(r.text());
        if (r.failed || !r.at_end() || m.name.empty()) return refuse(ReadError::kMalformed);
    }
    for (std::uint32_t i = first_entity_record; i < count; ++i) {
        const Block& b = blocks[i];
        if (b.index != i) return refuse(ReadError::kMalformed);
        Reader r(b.content, b.length);
        // The placements follow the storages.
        if (b.kind == static_cast<std::uint32_t>(RecordKind::kPlacement)) {
            Placement p;
            p.storage = r.text();
            p.extent = r.u32();
            const std::uint32_t members = r.u32();
            for (std::uint32_t k = 0; k < members && !r.failed; ++k) p.offsets.push_back(r.u32());
            if (r.failed || !r.at_end() || p.storage.empty()) return refuse(ReadError::kMalformed);
            m.placements.push_back(std::move(p));
            continue;
        }
        if (!m.placements.empty()) return refuse(ReadError::kMalformed);
        // The storages follow the entities.
        if (b.kind == static_cast<std::uint32_t>(RecordKind::kStorage)) {
            Storage st;
            st.name = r.text();
            const std::uint32_t members = r.u32();
            for (std::uint32_t k = 0; k < members && !r.failed; ++k) st.members.push_back(get_object(r));
            if (r.failed || !r.at_end() || st.name.empty()) return refuse(ReadError::kMalformed);
            m.storages.push_back(std::move(st));
            continue;
        }
        if (!known_kind(b.kind) || !m.storages.empty()) return refuse(ReadError::kMalformed);
        Entity e;
        e.kind = static_cast<RecordKind>(b.kind);
        const std::uint8_t access = r.u8();
        if (access != static_cast<std::uint8_t>(Access::kPublic) && access != static_cast<std::uint8_t>(Access::kPrivate))
            return refuse(ReadError::kMalformed);
        e.access = static_cast<Access>(access);
        e.code = r.u8();
        e.storage_index = static_cast<std::int32_t>(r.u32());
        e.home = r.text();
        e.home_name = r.text();
        e.object = get_object(r);
        const std::uint32_t value = r.u32();
        const std::uint8_t* v = nullptr;
        if (r.bytes(value, &v)) e.value.assign(v, v + value);
        const std::uint32_t members = r.u32();
        for (std::uint32_t k = 0; k < members && !r.failed; ++k) e.members.push_back(get_object(r));
        const std::uint32_t specifics = r.u32();
        for (std::uint32_t k = 0; k < specifics && !r.failed; ++k) e.specifics.push_back(r.u32());
        if (r.failed || !r.at_end() || !entity_names_valid(e) || !elemental_valid(e))
            return refuse(ReadError::kMalformed);
        m.entities.push_back(std::move(e));
    }
    // Record indices must name records of the right kind.
    auto is = [&](std::uint32_t index, RecordKind kind) {
        return index >= first_entity_record && index - first_entity_record < m.entities.size() &&
               m.entities[index - first_entity_record].kind == kind;
    };
    auto type_ok = [&](const Object& o) { return o.type.derived == kNoRecord || is(o.type.derived, RecordKind::kType); };
    // The first storage of each name.
    std::unordered_map<std::string_view, const Storage*> storage_named;
    for (const Storage& x : m.storages) storage_named.emplace(x.name, &x);
    for (const Entity& e : m.entities) {
        if (!type_ok(e.object)) return refuse(ReadError::kMalformed);
        for (const Object& o : e.members)
            if (!type_ok(o)) return refuse(ReadError::kMalformed);
        if (e.kind == RecordKind::kType) {
            if (!valid_block_marks(e.specifics, e.members.size())) return refuse(ReadError::kMalformed);
        } else {
            const RecordKind listed = e.kind == RecordKind::kNamelist ? RecordKind::kVariable : RecordKind::kProcedure;
            for (std::uint32_t s : e.specifics)
                if (!is(s, listed)) return refuse(ReadError::kMalformed);
        }
        // A variable another module's storage holds names a member of it.
        if (e.kind == RecordKind::kVariable && !e.home.empty()) {
            const auto st = storage_named.find(e.home);
            if (st == storage_named.end() || e.storage_index < 0 ||
                static_cast<std::size_t>(e.storage_index) >= st->second->members.size())
                return refuse(ReadError::kMalformed);
        }
    }
    for (const Storage& st : m.storages)
        for (const Object& o : st.members)
            if (!type_ok(o)) return refuse(ReadError::kMalformed);
    // A placement names a storage of the file once and places each of its members inside its extent.
    std::unordered_set<std::string_view> placed;
    for (const Placement& p : m.placements) {
        std::size_t members = 0;
        if (p.storage == m.storage_name) {
            for (const Entity& e : m.entities)
                members += e.kind == RecordKind::kVariable && e.home.empty() && e.storage_index >= 0;
        } else {
            const auto st = storage_named.find(p.storage);
            if (st == storage_named.end()) return refuse(ReadError::kMalformed);
            members = st->second->members.size();
        }
        if (p.offsets.size() != members) return refuse(ReadError::kMalformed);
        for (std::uint32_t o : p.offsets)
            if (o > p.extent) return refuse(ReadError::kMalformed);
        if (!placed.insert(p.storage).second) return refuse(ReadError::kMalformed);
    }
    return result;
}

namespace {

struct UsesEntry {
    platform::FileStatus status;
    ReadError error = ReadError::kNone;
    std::vector<std::string> uses;
};

std::unordered_map<std::string, UsesEntry>& uses_cache() {
    static std::unordered_map<std::string, UsesEntry> cache;
    return cache;
}

bool same_status(const platform::FileStatus& a, const platform::FileStatus& b) {
    return a.size == b.size && a.modified == b.modified && a.device == b.device && a.inode == b.inode &&
           a.is_regular == b.is_regular;
}

}  // namespace

bool write_file(const std::string& path, const Image& image) {
    uses_cache().erase(path);
    const auto bytes = encode(image);
    return bytes && platform::replace_file(path, bytes->data(), bytes->size());
}

ReadError read_uses(const std::string& path, std::vector<std::string>* uses) {
    const auto st = platform::file_status(path);
    auto& cache = uses_cache();
    if (st) {
        if (const auto it = cache.find(path); it != cache.end() && same_status(it->second.status, *st)) {
            *uses = it->second.uses;
            return it->second.error;
        }
    }
    ReadResult r = read_file(path);
    uses->clear();
    if (r.error == ReadError::kNone) *uses = r.image.uses;
    if (st) cache[path] = UsesEntry{*st, r.error, *uses};
    return r.error;
}

ReadResult read_file(const std::string& path) {
    ReadResult result;
    // A pipe or a device is no module file (and a pipe would never end).
    if (const auto st = platform::file_status(path); st && !st->is_regular) {
        result.error = ReadError::kNotModule;
        return result;
    }
    std::FILE* f = std::fopen(platform::to_host_path(path).c_str(), "rb");
    if (!f) {
        result.error = ReadError::kCannotOpen;
        return result;
    }
    // Past the length its header records a file is refused whatever follows:
    // one byte more is read, not a file of any size.
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[8192];
    std::size_t n = 0;
    std::size_t limit = SIZE_MAX;
    while ((limit == SIZE_MAX || bytes.size() <= limit) && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
        if (limit == SIZE_MAX && bytes.size() >= kLengthField + 4) {
            limit = 0;
            for (int i = 3; i >= 0; --i) limit = limit << 8 | bytes[kLengthField + static_cast<std::size_t>(i)];
        }
    }
    if (limit != SIZE_MAX && bytes.size() > limit + 1) bytes.resize(limit + 1);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        result.error = ReadError::kCannotOpen;
        return result;
    }
    return decode(bytes.data(), bytes.size());
}

std::string file_name(std::string_view directory, std::string_view module, bool keep_case) {
    std::string name(module);
    if (!keep_case)
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::string(directory.empty() ? "." : directory) + "/" + name + ".mod";
}

std::string search(const std::vector<std::string>& directories, std::string_view module, bool keep_case) {
    for (const std::string& d : directories) {
        std::string path = file_name(d, module, keep_case);
        if (platform::file_exists(path)) return path;
    }
    return {};
}

}  // namespace rzq::modfile
