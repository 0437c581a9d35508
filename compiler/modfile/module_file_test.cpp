#include "modfile/module_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/platform.h"

namespace rzq::modfile {
namespace {

Image sample() {
    Image m;
    m.name = "GEOMETRY";
    m.options = {0x2, 0, '9', 0, 0, 0, 0, 0};
    m.storage_name = "GEOMETRY";
    m.uses = {"BASICS"};
    Entity point;
    point.kind = RecordKind::kType;
    point.object.name = "POINT";
    point.object.flags = entity_flag::kSequence;
    point.members = {{"X", 0, {9, 4}, {}, {}}, {"Y", entity_flag::kInitialValue, {9, 4}, {}, {0, 0, 0x80, 0x3f}}};
    Entity origin;
    origin.kind = RecordKind::kVariable;
    origin.object = {"ORIGIN", entity_flag::kTarget, {41, 0, 2}, {}, {}};
    origin.storage_index = 0;
    Entity grid;
    grid.kind = RecordKind::kVariable;
    grid.access = Access::kPrivate;
    grid.object = {"GRID", 0, {3, 4}, {{1, 10, 0}, {-2, 2, 0}}, {}};
    Entity limit;
    limit.kind = RecordKind::kConstant;
    limit.object = {"LIMIT", 0, {3, 4}, {}, {}};
    limit.value = {100, 0, 0, 0};
    Entity twice_i;
    twice_i.kind = RecordKind::kProcedure;
    twice_i.code = 9;
    twice_i.object = {"TWICE_I", entity_flag::kFunction | entity_flag::kPure, {3, 4}, {}, {}};
    twice_i.members = {{"K", entity_flag::kIntentIn, {3, 4}, {}, {}}};
    Entity twice_r = twice_i;
    twice_r.object.name = "TWICE_R";
    twice_r.members[0].type = {9, 4};
    Entity generic;
    generic.kind = RecordKind::kGeneric;
    generic.object.name = "TWICE";
    generic.specifics = {6, 7};
    Entity plus;
    plus.kind = RecordKind::kGeneric;
    plus.object.flags = entity_flag::kOperator;
    plus.code = 3;
    plus.specifics = {6};
    // What the module has by USE of BASICS: a variable of BASICS's storage
    // and a procedure renamed.
    Entity seed;
    seed.kind = RecordKind::kVariable;
    seed.object = {"SEED", 0, {3, 4}, {}, {}};
    seed.home = "BASICS";
    seed.storage_index = 1;
    Entity square = twice_i;
    square.object.name = "SQ";
    square.home = "BASICS";
    square.home_name = "SQUARE";
    // A namelist group of one own variable and one the module has by USE.
    Entity inputs;
    inputs.kind = RecordKind::kNamelist;
    inputs.object.name = "INPUTS";
    inputs.specifics = {3, 10};
    // A function whose result's bounds are expressions of its dummy: (K:2*K+1).
    Entity stretch = twice_i;
    stretch.object.name = "STRETCH";
    using namespace bound_code;
    stretch.object.dims = {{2, 8, kBoundExpressions, {kDummy, 1, kConstant, 2, kDummy, 1, kMultiply, kConstant, 1, kAdd}}};
    // EXTERNAL procedures the module names: a typed function, and a
    // subroutine the module has by USE under another name.
    Entity fg;
    fg.kind = RecordKind::kProcedure;
    fg.code = kExternalProcedure;
    fg.object = {"FG", entity_flag::kFunction, {10, 8}, {}, {}};
    Entity tick = fg;
    tick.access = Access::kPrivate;
    tick.object = {"TICK", 0, {9, 4}, {}, {}};
    tick.home_name = "CLOCK_TICK";
    // A name USE made stand for entities of two modules.
    Entity shared;
    shared.kind = RecordKind::kAmbiguous;
    shared.object.name = "SHARED";
    // A STRUCTURE with a field, a UNION of two MAPs (the second holding a
    // UNION of one MAP) and a field after it.
    Entity pair;
    pair.kind = RecordKind::kType;
    pair.object = {"PAIR", entity_flag::kSequence | entity_flag::kStructure, {}, {}, {}};
    pair.members = {{"TAG", 0, {2, 2}, {}, {}}, {"I", 0, {3, 4}, {}, {}}, {"D", 0, {10, 8}, {}, {}},
                    {"B", 0, {1, 1}, {}, {}}, {"AFTER", 0, {3, 4}, {}, {}}};
    {
        using namespace block_mark;
        pair.specifics = {word(kUnion, 1), word(kMap, 1),      word(kEndMap, 2),   word(kMap, 2), word(kUnion, 3),
                          word(kMap, 3),   word(kEndMap, 4),   word(kEndUnion, 4), word(kEndMap, 4),
                          word(kEndUnion, 4)};
    }
    // A PRIVATE variable of a name the compiler made.
    Entity hidden;
    hidden.kind = RecordKind::kVariable;
    hidden.access = Access::kPrivate;
    hidden.object = {"%LP", 0, {3, 4}, {}, {}};
    m.entities = {point, origin, grid, limit, twice_i, twice_r, generic, plus, seed, square, inputs, stretch, fg, tick,
                  shared, pair, hidden};
    m.storages = {{"BASICS", {{"SCALE", 0, {9, 4}, {}, {}}, {"SEED", 0, {3, 4}, {}, {}}}}};
    // Both storages overlapped by EQUIVALENCE: the own one and the used one.
    m.placements = {{"GEOMETRY", 24, {8}}, {"BASICS", 8, {4, 0}}};
    return m;
}

std::vector<std::uint8_t> bytes_of(const Image& m) {
    auto b = encode(m);
    EXPECT_TRUE(b.has_value());
    return b ? *b : std::vector<std::uint8_t>{};
}

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The CRC over everything after the header block, recomputed after a change,
// so that the change itself is what the reader meets.
void reseal(std::vector<std::uint8_t>& b) {
    const std::size_t after_header = 16 + 4 + 16 + 20;
    put32(b, 48, static_cast<std::uint32_t>(b.size()));
    put32(b, 52, crc32(b.data() + after_header, b.size() - after_header));
}

TEST(ModuleFile, ImageSurvivesTheFile) {
    const Image m = sample();
    const auto b = bytes_of(m);
    ReadResult r = decode(b.data(), b.size());
    ASSERT_EQ(r.error, ReadError::kNone);
    EXPECT_EQ(r.image, m);
    // The frame: version 100, the block count with header and module record, -1.
    EXPECT_EQ(b[0] | b[1] << 8, 100);
    EXPECT_EQ(b[2] | b[3] << 8, static_cast<int>(m.entities.size() + m.storages.size() + m.placements.size() + 2));
    EXPECT_EQ(std::memcmp(b.data() + 4, "\xff\xff\xff\xff", 4), 0);
    EXPECT_EQ(std::memcmp(b.data() + 8, m.options.data(), 8), 0);
}

TEST(ModuleFile, CrcMatchesTheStandardCheckValue) {
    const char* text = "123456789";
    EXPECT_EQ(crc32(reinterpret_cast<const std::uint8_t*>(text), 9), 0xCBF43926u);
}

TEST(ModuleFile, EveryCorruptFormIsRefused) {
    const auto good = bytes_of(sample());
    const std::size_t first_block = 16;
    const std::size_t module_block = first_block + 4 + 16 + 20;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        ReadError error;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, ReadError::kTruncated});
    cases.push_back({"13 bytes", {good.begin(), good.begin() + 13}, ReadError::kTruncated});
    cases.push_back({"cut in a block", {good.begin(), good.end() - 7}, ReadError::kTruncated});
    cases.push_back({"text", {'m', 'o', 'd', 'u', 'l', 'e', ' ', 'm', '\n'}, ReadError::kNotModule});
    {
        auto b = good;
        b[b.size() - 30] ^= 0x10;
        cases.push_back({"one flipped byte", b, ReadError::kChecksum});
    }
    {
        auto b = good;
        b[0] = 7;
        cases.push_back({"older layout", b, ReadError::kVersion});
    }
    {
        auto b = good;
        b[0] = 5;
        cases.push_back({"other frame version", b, ReadError::kNotModule});
    }
    {
        auto b = good;
        put32(b, 44, kFormatVersion + 1);
        cases.push_back({"other format version", b, ReadError::kVersion});
    }
    {
        auto b = good;
        b[first_block + 4 + 16] = 'X';
        cases.push_back({"bad magic", b, ReadError::kNotModule});
    }
    {
        auto b = good;
        b[2] = 0xff;
        b[3] = 0x7f;
        cases.push_back({"block count beyond the file", b, ReadError::kTruncated});
    }
    {
        auto b = good;
        put32(b, module_block, 12);
        reseal(b);
        cases.push_back({"used count below 16", b, ReadError::kMalformed});
    }
    {
        auto b = good;
        put32(b, module_block, 65524);
        reseal(b);
        cases.push_back({"used count above 65520", b, ReadError::kMalformed});
    }
    {
        auto b = good;
        put32(b, module_block + 16, 400);
        reseal(b);
        cases.push_back({"content length not matching the used count", b, ReadError::kMalformed});
    }
    {
        auto b = good;
        b.insert(b.end(), {0, 0, 0, 0});
        reseal(b);
        cases.push_back({"bytes after the last block", b, ReadError::kMalformed});
    }
    // Outside the check sum: the option record's unused bits and bytes, its level characters, the header's index.
    for (const std::size_t at : {std::size_t{8}, std::size_t{9}, std::size_t{10}, std::size_t{11}, std::size_t{12},
                                 std::size_t{15}, first_block + 12}) {
        auto b = good;
        b[at] ^= 0x80;
        cases.push_back({"a byte outside the check sum", b, ReadError::kMalformed});
    }
    {
        Image m = sample();
        m.entities[1].object.type.derived = 4;  // names a variable, not a type
        cases.push_back({"type index naming no type", bytes_of(m), ReadError::kMalformed});
    }
    {
        Image m = sample();
        m.entities[6].specifics = {40};
        cases.push_back({"specific beyond the records", bytes_of(m), ReadError::kMalformed});
        m = sample();
        m.entities[10].specifics = {3, 6};  // a procedure among a group's variables
        cases.push_back({"group member naming no variable", bytes_of(m), ReadError::kMalformed});
        m = sample();
        m.entities[6].specifics = {3};  // a variable among a generic's procedures
        cases.push_back({"specific naming no procedure", bytes_of(m), ReadError::kMalformed});
    }
    {
        Image m = sample();
        m.entities[8].storage_index = 2;  // BASICS's storage has two members
        cases.push_back({"member beyond its storage", bytes_of(m), ReadError::kMalformed});
        m = sample();
        m.entities[8].home = "OTHER";
        cases.push_back({"storage the file does not hold", bytes_of(m), ReadError::kMalformed});
        m = sample();
        // Of two storages of one name the first is the variable's.
        m.storages.insert(m.storages.begin(), {"BASICS", {{"SCALE", 0, {9, 4}, {}, {}}}});
        m.placements.pop_back();
        cases.push_back({"member beyond the first storage of its name", bytes_of(m), ReadError::kMalformed});
        m = sample();
        m.entities[2].object.dims[1] = {1, 0x40000000, 0};
        cases.push_back({"constant bounds of more than 2**31 - 1 bytes", bytes_of(m), ReadError::kMalformed});
        m = sample();
        m.entities[2].object.dims[0] = {INT64_MIN, INT64_MAX, 0};
        cases.push_back({"constant bounds of every 64-bit value", bytes_of(m), ReadError::kMalformed});
        m = sample();
        m.entities[2].object.dims[0].deferred = kBoundExpressions + 1;
        cases.push_back({"unknown shape mark", bytes_of(m), ReadError::kMalformed});
        m = sample();
        m.entities[11].object.dims[0].upper = 9;  // the words hold 2 + 8
        cases.push_back({"bound words not matching their counts", bytes_of(m), ReadError::kMalformed});
        m = sample();
        m.entities[11].object.dims[0].lower = -1;
        m.entities[11].object.dims[0].upper = 11;
        cases.push_back({"a negative count of bound words", bytes_of(m), ReadError::kMalformed});
        m = sample();
        m.entities[11].object.dims[0] = {0, static_cast<std::int64_t>(kBoundCodeLimit) + 2, kBoundExpressions,
                                         std::vector<std::int64_t>(kBoundCodeLimit + 2, bound_code::kNegate)};
        cases.push_back({"more bound words than a dimension holds", bytes_of(m), ReadError::kMalformed});
        m = sample();
        m.entities[14].kind = static_cast<RecordKind>(static_cast<std::uint32_t>(RecordKind::kPlacement) + 1);
        cases.push_back({"a record of no known kind", bytes_of(m), ReadError::kMalformed});
        m = sample();
        m.placements[1].storage = "ELSEWHERE";
        cases.push_back({"a placement of no storage of the file", bytes_of(m), ReadError::kMalformed});
        m = sample();
        m.placements[0].offsets.push_back(0);
        cases.push_back({"a placement of more members than its storage has", bytes_of(m), ReadError::kMalformed});
        m = sample();
        m.placements[1].offsets[0] = 9;
        cases.push_back({"a member placed past its storage's extent", bytes_of(m), ReadError::kMalformed});
        m = sample();
        m.placements.push_back(m.placements[1]);
        cases.push_back({"a storage placed twice", bytes_of(m), ReadError::kMalformed});
        m = sample();
        m.placements[0].storage.clear();
        cases.push_back({"a placement without a storage name", bytes_of(m), ReadError::kMalformed});
        m = sample();
        m.entities[15].specifics.pop_back();
        cases.push_back({"a UNION left open", bytes_of(m), ReadError::kMalformed});
        m = sample();
        m.entities[15].specifics = {6};  // a procedure record's index
        cases.push_back({"a type naming a procedure as a block mark", bytes_of(m), ReadError::kMalformed});
        // Names: a letter, $ or % first, then letters, digits, _, $ and %.
        for (const char* name : {"1X", "_X", "#X", "X Y", "X\x80", ""}) {
            m = sample();
            m.entities[4].object.name = name;
            cases.push_back({"a procedure name that is no name", bytes_of(m), ReadError::kMalformed});
            m = sample();
            m.entities[4].members[0].name = name;
            cases.push_back({"a dummy name that is no name", bytes_of(m), ReadError::kMalformed});
            m = sample();
            m.entities[0].members[1].name = name;
            cases.push_back({"a component name that is no name", bytes_of(m), ReadError::kMalformed});
        }
        m = sample();
        m.entities[4].object.flags |= entity_flag::kElemental;
        m.entities[4].members[0].dims = {Dimension{1, 1, kAssumedShape}};
        cases.push_back({"an ELEMENTAL procedure of an array dummy", bytes_of(m), ReadError::kMalformed});
        m = sample();
        m.entities[4].object.flags |= entity_flag::kElemental;
        m.entities[4].object.flags |= entity_flag::kPointer;
        cases.push_back({"an ELEMENTAL procedure of a POINTER result", bytes_of(m), ReadError::kMalformed});
        m = sample();
        m.entities[4].object.name = "%TWICE_I";
        cases.push_back({"a PUBLIC procedure of a name the compiler made", bytes_of(m), ReadError::kMalformed});
    }
    for (const Case& c : cases) {
        ReadResult r = decode(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(r.error, c.error) << c.what;
        EXPECT_TRUE(r.image.entities.empty()) << c.what;
    }
}

// The block marks of a type nest, close and lie in member order.
TEST(ModuleFile, BlockMarksNestInMemberOrder) {
    using namespace block_mark;
    struct Case {
        const char* what;
        std::vector<std::uint32_t> words;
        bool valid;
    };
    const Case cases[] = {
        {"none", {}, true},
        {"a UNION of two MAPs", {word(kUnion, 0), word(kMap, 0), word(kEndMap, 1), word(kMap, 1), word(kEndMap, 3),
                                 word(kEndUnion, 3)}, true},
        {"an empty UNION", {word(kUnion, 1), word(kEndUnion, 1)}, true},
        {"marks after the last member", {word(kUnion, 4), word(kMap, 4), word(kEndMap, 4), word(kEndUnion, 4)}, true},
        {"a member directly in a UNION", {word(kUnion, 0), word(kEndUnion, 1)}, false},
        {"a MAP outside a UNION", {word(kMap, 0), word(kEndMap, 1)}, false},
        {"a UNION directly in a UNION", {word(kUnion, 0), word(kUnion, 0), word(kEndUnion, 0), word(kEndUnion, 0)},
         false},
        {"END UNION closing a MAP", {word(kUnion, 0), word(kMap, 0), word(kEndUnion, 1)}, false},
        {"END MAP with none open", {word(kEndMap, 0)}, false},
        {"a MAP left open", {word(kUnion, 0), word(kMap, 0)}, false},
        {"places going back", {word(kUnion, 2), word(kMap, 2), word(kEndMap, 1), word(kEndUnion, 1)}, false},
        {"a place past the members", {word(kUnion, 0), word(kMap, 0), word(kEndMap, 5), word(kEndUnion, 5)}, false},
        {"an unknown mark", {word(5, 0)}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(valid_block_marks(c.words, 4), c.valid) << c.what;
}

// A bound expression is whole: each operator has its operands, one value
// is left, and a dummy's position is among the dummies.
TEST(ModuleFile, BoundCodeIsCheckedAsOneExpression) {
    using namespace bound_code;
    const struct {
        std::vector<std::int64_t> words;
        bool valid;
    } cases[] = {
        {{kConstant, 4}, true},
        {{kDummy, 2, kNegate}, true},
        {{kDummy, 1, kDummy, 2, kPower, kConstant, 3, kDivide}, true},
        {{}, false},
        {{kConstant}, false},                     // its operand word missing
        {{kDummy, 3}, false},                     // beyond the two dummies
        {{kDummy, 0}, false},
        {{kConstant, 1, kConstant, 2}, false},    // two values left
        {{kConstant, 1, kSubtract}, false},       // an operand missing
        {{kNegate}, false},
        {{kConstant, 1, 99}, false},              // no such word
        {{kVariable, 5, kDummy, 1, kAdd}, true},  // a module variable's record
        {{kVariable, 1}, false},                  // the module record is no variable's
        {{kDummy, 1, kConstant, 2, kMax, 2}, true},
        {{kDummy, 1, kConstant, 2, kDummy, 2, kMin, 3, kConstant, 1, kSubtract}, true},
        {{kDummy, 1, kConstant, 2, kMax, 3}, false},  // more operands than values
        {{kDummy, 1, kMin, 1}, false},                // fewer than two
        {{kDummy, 1, kConstant, 2, kMax}, false},     // its count missing
        {{kComponent, 1, 2, 2, 1, kConstant, 1, kAdd}, true},  // m%s%n + 1
        {{kComponent, 3, 1, 1}, false},                     // beyond the two dummies
        {{kComponent, 1, 2, 1}, false},                     // a place missing
        {{kComponent, 1, 1, 0}, false},                     // no place 0
        {{kComponent, 1, 0}, false},                        // no component
        {{kComponentInquiry, kSize, 0, 1, 2, 2, 1, kConstant, 1, kAdd}, true},  // size(m%s%v) + 1
        {{kComponentInquiry, kUbound, 1, 2, 1, 3}, true},   // ubound(m%v, 1)
        {{kComponentInquiry, kLbound, 0, 1, 1, 2}, false},  // LBOUND without a dimension
        {{kComponentInquiry, kLenTrim, 0, 1, 1, 2}, true},  // len_trim(m%s)
        {{kComponentInquiry, kLen, 1, 1, 1, 2}, false},     // LEN with a dimension
        {{kComponentInquiry, kDummy, 0, 1, 1, 2}, false},   // no inquiry
        {{kComponentInquiry, kSize, 8, 1, 1, 2}, false},    // past the largest rank
        {{kComponentInquiry, kSize, 0, 3, 1, 2}, false},    // beyond the two dummies
        {{kComponentInquiry, kSize, 0, 1, 2, 2}, false},    // a place missing
        {{kComponentInquiry, kSize, 0, 1, 1, 0}, false},    // no place 0
        {{kComponentInquiry, kSize, 0, 1, 0}, false},       // no component
        {{kConstant, 1, kConstant, 2, kComponentElement, 1, 1, 2, 2}, true},  // m%g(1, 2)
        {{kConstant, 1, kComponentElement, 1, 2, 1, 3, 1, kConstant, 1, kAdd}, true},  // m%s%v(1) + 1
        {{kConstant, 1, kComponentElement, 1, 1, 2, 2}, false},  // more subscripts than values
        {{kConstant, 1, kComponentElement, 1, 1, 2, 0}, false},  // no subscript
        {{kConstant, 1, kComponentElement, 1, 1, 2, 8}, false},  // past the largest rank
        {{kConstant, 1, kComponentElement, 3, 1, 2, 1}, false},  // beyond the two dummies
        {{kConstant, 1, kComponentElement, 1, 1, 0, 1}, false},  // no place 0
        {{kConstant, 1, kComponentElement, 1, 0, 1}, false},     // no component
        {{kConstant, 1, kComponentElement, 1, 2, 1}, false},     // cut off
        {{kConstant, 2, kVariableSection, kArray, 5, 1, 3, 0, kReduction, 1}, true},  // sum(v(2:))
        {{kVariableSection, kArray, 5, 1, 1, 0, kReduction, 1}, true},                // sum(v(:))
        {{kVariableSection, kRealArray, 5, 1, 1, 0, kReduction, 1}, false},           // not INTEGER
        {{kVariableSection, kArray, 1, 1, 1, 0, kReduction, 1}, false},               // before the records
        {{kVariableSection, kArray, 5, 1, 0, 0, kReduction, 1}, false},               // an element
        {{kVariableSection, kArray, 5, 1, 1}, false},                                 // cut off
        {{kConstant, 1, kVariableElementComponent, 5, 1, 2, 1, 3}, true},  // c(1)%s%n
        {{kConstant, 1, kVariableElementComponent, 5, 2, 1, 1}, false},    // more subscripts than values
        {{kConstant, 1, kVariableElementComponent, 5, 1, 0}, false},       // no component
        {{kConstant, 1, kVariableElementComponent, 5, 1, 1, 0}, false},    // no place 0
        {{kConstant, 1, kVariableElementComponent, 1, 1, 1, 1}, false},    // before the records
        {{kConstant, 1, kVariableElementComponent, 5, 1, 2, 1}, false},    // cut off
        {{kConstant, 2, kElement, 2, 1}, true},             // k(2)
        {{kConstant, 2, kDummy, 1, kElement, 2, 2, kNegate}, true},
        {{kConstant, 2, kElement, 2, 2}, false},            // more subscripts than values
        {{kConstant, 2, kElement, 2, 0}, false},            // no subscript
        {{kConstant, 2, kElement, 0, 1}, false},
        {{kLen, 2, kConstant, 1, kAdd}, true},              // len(s) + 1
        {{kLenTrim, 1, kDummy, 2, kMax, 2}, true},
        {{kLen, 3}, false},                                 // beyond the two dummies
        {{kLenTrim, 0}, false},
        {{kLen}, false},                                    // its position missing
        {{kLen, 1, kLenTrim, 1}, false},                    // two values left
        {{kArray, 1, kReduction, 1}, true},                 // sum(v)
        {{kArrayLenTrim, 2, kReduction, 3, kConstant, 1, kAdd}, true},  // maxval(len_trim(w)) + 1
        {{kArray, 1, kConstant, 0, kCompare, 5, kReduction, 5}, true},  // count(v > 0)
        {{kArray, 1, kDummy, 2, kCompare, 6, kReduction, 5, kNegate}, true},
        {{kArray, 1}, false},                               // an array left
        {{kArray, 1, kConstant, 0, kCompare, 5}, false},    // a LOGICAL array left
        {{kArray, 1, kReduction, 5}, false},                // COUNT of an INTEGER array
        {{kLogicalArray, 2, kReduction, 5}, true},          // count(mask)
        {{kLogicalArray, 2, kReduction, 1}, false},         // SUM of a LOGICAL array
        {{kLogicalArray, 2}, false},                        // an array bound
        {{kLogicalArray, 2, kConstant, 1, kAdd}, false},    // a LOGICAL operand of +
        {{kLogicalArray, 3, kReduction, 5}, false},         // beyond the two dummies
        {{kLogicalArray}, false},                           // its position missing
        {{kArray, 1, kConstant, 0, kCompare, 5, kReduction, 1}, false},  // SUM of a LOGICAL one
        {{kConstant, 0, kArray, 1, kCompare, 3, kReduction, 5}, true},   // count(0 < v)
        {{kArray, 1, kArray, 2, kCompare, 1, kReduction, 5}, true},      // count(v == u)
        {{kConstant, 0, kConstant, 1, kCompare, 3, kReduction, 5}, false},  // two scalars compared
        {{kArray, 1, kConstant, 0, kCompare, 0, kReduction, 5}, false},  // relation 0
        {{kArray, 1, kConstant, 0, kCompare, 7, kReduction, 5}, false},  // relation 7
        {{kArray, 1, kReduction, 0}, false},                // reduction 0
        {{kArray, 1, kReduction, 6}, false},                // reduction 6
        {{kArray, 3, kReduction, 1}, false},                // beyond the two dummies
        {{kArrayLenTrim, 0, kReduction, 1}, false},
        {{kArray, 1, kReduction}, false},                   // its reduction missing
        {{kArray, 1, kConstant, 1, kAdd, kReduction, 1}, true},    // sum(v + 1)
        {{kConstant, 1, kArray, 1, kSubtract, kReduction, 3}, true},  // maxval(1 - v)
        {{kArray, 1, kArray, 2, kMultiply, kReduction, 2}, true},  // product(v * u)
        {{kArray, 1, kNegate, kAbs, kReduction, 4}, true},  // minval(abs(-v))
        {{kDummy, 1, kAbs}, true},                          // abs(n)
        {{kArray, 1, kConstant, 1, kAdd}, false},           // an array left
        {{kArray, 1, kAbs}, false},                         // ... of ABS
        {{kArray, 1, kDummy, 2, kMax, 2}, false},           // an array MAX left
        {{kArray, 1, kElement, 1, 1}, false},               // ... as a subscript
        {{kArray, 1, kArray, 2, kCompare, 1, kAdd, kReduction, 5}, false},  // ... a LOGICAL one of +
        {{kRealArray, 1, kDummy, 2, kCompare, 5, kReduction, 5}, true},     // count(x > n)
        {{kRealArray, 1, kArray, 2, kSubtract, kConstant, 0, kCompare, 4, kReduction, 5}, true},
        {{kRealArray, 1, kReduction, 1}, false},            // SUM of a REAL array
        {{kArray, 1, kRealArray, 2, kAdd, kReduction, 3}, false},  // ... of a REAL sum
        {{kRealArray, 1, kAbs, kNegate, kReduction, 4}, false},
        {{kRealArray, 3, kConstant, 0, kCompare, 1, kReduction, 5}, false},  // beyond the two dummies
        {{kCharacterArray, 1, kCharacterConstant, 1, 0x20, kCompare, 2, kReduction, 5}, true},  // count(w /= ' ')
        {{kCharacterConstant, 9, 0x6867666564636261, 0x69, kCharacterArray, 2, kCompare, 1, kReduction, 5}, true},
        {{kCharacterConstant, 0, kCharacterArray, 2, kCompare, 1, kReduction, 5}, true},  // count('' == w)
        {{kCharacterArray, 1, kCharacterDummy, 2, kCompare, 6, kReduction, 5}, true},    // count(w >= c)
        {{kCharacterArray, 1, kCharacterArray, 2, kCompare, 6, kReduction, 5}, true},
        {{kCharacterDummy, 1, kCharacterDummy, 2, kCompare, 1, kReduction, 5}, false},  // two scalars
        {{kCharacterArray, 1, kConstant, 0, kCompare, 1, kReduction, 5}, false},  // with an INTEGER
        {{kArray, 1, kCharacterDummy, 2, kCompare, 1, kReduction, 5}, false},
        {{kCharacterArray, 1, kReduction, 3}, false},       // MAXVAL of a CHARACTER array
        {{kCharacterArray, 1, kNegate, kCharacterDummy, 2, kCompare, 1, kReduction, 5}, false},
        {{kCharacterDummy, 1, kAbs}, false},
        {{kCharacterDummy, 1, kConstant, 1, kAdd}, false},
        {{kCharacterDummy, 3, kCharacterArray, 1, kCompare, 1, kReduction, 5}, false},  // beyond the dummies
        {{kCharacterConstant, 9, 0x6867666564636261, kCharacterArray, 2, kCompare, 1, kReduction, 5}, false},
        {{kCharacterConstant, -1, kCharacterArray, 2, kCompare, 1, kReduction, 5}, false},
        {{kCharacterConstant, 65, kCharacterArray, 2, kCompare, 1, kReduction, 5}, false},  // too long
        {{kCharacterConstant}, false},                      // its length missing
        {{kCharacterConstant, 1, 0x20}, false},             // a CHARACTER bound
        // Sections: the parts given before the code, one triplet at least.
        {{kConstant, 2, kSection, kArray, 1, 1, 3, 0, kReduction, 1}, true},              // sum(v(2:))
        {{kConstant, 2, kConstant, 1, kSection, kArray, 1, 2, 0, 5, 0, kReduction, 1}, true},  // sum(m(2, :1))
        {{kConstant, 1, kConstant, 4, kConstant, 2, kSection, kRealArray, 2, 1, 15, 0, kConstant, 0, kCompare, 5,
          kReduction, 5}, true},                                                          // count(x(1:4:2) > 0)
        {{kDummy, 2, kSection, kCharacterArray, 1, 1, 1, 5, kCharacterConstant, 0, kCompare, 1, kReduction, 5},
         true},                                                                           // count(w(:)(:n) == '')
        {{kSection, kArray, 1, 1, 1, 0, kReduction, 1}, true},                           // sum(v(:))
        {{kConstant, 2, kSection, kArray, 1, 1, 0, 0, kReduction, 1}, false},            // an element
        {{kSection, kArray, 1, 1, 3, 0, kReduction, 1}, false},                          // its part missing
        {{kRealConstant, 4, 0, kSection, kArray, 1, 1, 3, 0, kReduction, 1}, false},      // ... a REAL one
        {{kSection, kArray, 1, 1, 16, 0, kReduction, 1}, false},                         // no such section word
        {{kSection, kArray, 1, 1, 2, 0, kReduction, 1}, false},                          // a part without a triplet
        {{kSection, kArray, 1, 1, 1, 1, kReduction, 1}, false},                          // a substring of INTEGERs
        {{kConstant, 1, kSection, kCharacterArray, 1, 1, 1, 9, kCharacterConstant, 0, kCompare, 1, kReduction, 5},
         false},                                                                          // a substring's stride
        {{kSection, kArray, 1, 0, 0, kReduction, 1}, false},                             // no subscripts
        {{kSection, kArray, 1, 8, 1, 1, 1, 1, 1, 1, 1, 1, 0, kReduction, 1}, false},     // rank 8
        {{kSection, kDummy, 1, 1, 1, 0, kReduction, 1}, false},                          // no array code
        {{kSection, kArray, 3, 1, 1, 0, kReduction, 1}, false},                          // beyond the two dummies
        {{kSection, kArray, 1, 1, 1}, false},                                            // its substring word missing
        {{kSection, kArray, 1, 1, 1, 0}, false},                                         // an array bound
        // REAL constants and dummies: compared or operands of arrays only.
        {{kRealArray, 1, kRealConstant, 4, 0x3f000000, kCompare, 5, kReduction, 5}, true},  // count(x > 0.5)
        {{kRealArray, 1, kRealConstant, 8, 0, kDummy, 2, kMultiply, kCompare, 3, kReduction, 5}, true},
        {{kArray, 1, kRealDummy, 2, kSubtract, kConstant, 0, kCompare, 4, kReduction, 5}, true},
        {{kRealArray, 1, kRealConstant, 16, 0, kCompare, 5, kReduction, 5}, false},      // kind 16
        {{kRealArray, 1, kRealConstant, 4}, false},                                      // its bytes missing
        {{kRealConstant, 4, 0}, false},                                                  // a REAL bound
        {{kRealDummy, 1, kConstant, 1, kAdd}, false},
        {{kArray, 1, kRealDummy, 2, kAdd, kReduction, 1}, false},                        // SUM of a REAL array
        {{kRealDummy, 1, kRealDummy, 2, kCompare, 1, kReduction, 5}, false},             // two scalars
        {{kRealDummy, 1, kElement, 1, 1}, false},                                        // a REAL subscript
        {{kRealArray, 1, kRealDummy, 3, kCompare, 1, kReduction, 5}, false},             // beyond the two dummies
        // MOD, MODULO, and MAX and MIN of arrays, element by element.
        {{kArray, 1, kConstant, 2, kMod, kReduction, 1}, true},                          // sum(mod(v, 2))
        {{kDummy, 1, kConstant, 3, kModulo}, true},                                      // modulo(n, 3)
        {{kArray, 1, kArray, 2, kModulo, kReduction, 3}, true},
        {{kArray, 1, kDummy, 2, kConstant, 0, kMax, 3, kReduction, 1}, true},            // sum(max(v, n, 0))
        {{kRealArray, 1, kConstant, 1, kMin, 2, kConstant, 0, kCompare, 5, kReduction, 5}, true},
        {{kArray, 1, kMod, kReduction, 1}, false},                                       // one operand
        {{kArray, 1, kConstant, 2, kMod}, false},                                        // an array bound
        {{kRealArray, 1, kConstant, 2, kMod, kReduction, 1}, false},                     // SUM of a REAL one
        {{kCharacterArray, 1, kConstant, 2, kMod, kReduction, 1}, false},                // of CHARACTER
        {{kArray, 1, kConstant, 0, kCompare, 5, kConstant, 1, kMax, 2, kReduction, 5}, false},  // of LOGICAL
        {{kArray, 1, kRealDummy, 2, kMax, 2, kReduction, 1}, false},                     // SUM of a REAL MAX
        {{kRealDummy, 1, kConstant, 1, kMax, 2}, false},                                 // a REAL bound
        // SIGN and DIM as MOD; INT and NINT make INTEGER values of REAL ones.
        {{kArray, 1, kDummy, 2, kSignOf, kReduction, 1}, true},                          // sum(sign(v, n))
        {{kArray, 1, kConstant, 1, kDim, kReduction, 3}, true},                          // maxval(dim(v, 1))
        {{kRealArray, 1, kNint, kReduction, 1}, true},                                   // sum(nint(x))
        {{kRealArray, 1, kConstant, 2, kMultiply, kInt, kReduction, 2}, true},           // product(int(x * 2))
        {{kRealDummy, 1, kNint}, true},                                                  // nint(t)
        {{kRealArray, 1, kDummy, 2, kSignOf, kReduction, 1}, false},                     // SUM of a REAL SIGN
        {{kArray, 1, kDim, kReduction, 1}, false},                                       // one operand
        {{kRealArray, 1, kInt}, false},                                                  // an array bound
        {{kInt}, false},                                                                 // no operand
        {{kCharacterArray, 1, kNint, kReduction, 1}, false},                             // NINT of CHARACTER
        {{kArray, 1, kConstant, 0, kCompare, 5, kInt, kReduction, 1}, false},            // ... of LOGICAL
        // The bit intrinsics of INTEGER values; BTEST of an array is LOGICAL;
        // CEILING and FLOOR make INTEGER values of REAL ones.
        {{kArray, 1, kDummy, 2, kIand, kReduction, 1}, true},                            // sum(iand(v, n))
        {{kDummy, 1, kConstant, 3, kIor}, true},                                         // ior(n, 3)
        {{kArray, 1, kNot, kReduction, 3}, true},                                        // maxval(not(v))
        {{kArray, 1, kConstant, 1, kConstant, 2, kIbits, kReduction, 1}, true},          // sum(ibits(v, 1, 2))
        {{kArray, 1, kDummy, 2, kIshftc, 2, kReduction, 1}, true},                       // sum(ishftc(v, n))
        {{kConstant, 3, kArray, 1, kBtest, kReduction, 5}, true},                        // count(btest(3, v))
        {{kRealArray, 1, kFloor, kReduction, 1}, true},                                  // sum(floor(x))
        {{kRealDummy, 1, kCeiling}, true},                                               // ceiling(t)
        {{kRealArray, 1, kConstant, 1, kIeor, kReduction, 1}, false},                    // IEOR of REAL
        {{kArray, 1, kIshft, kReduction, 1}, false},                                     // one operand
        {{kArray, 1, kConstant, 1, kIshftc, 1, kReduction, 1}, false},                   // ISHFTC of one
        {{kArray, 1, kConstant, 1, kIshftc}, false},                                     // ... its count missing
        {{kDummy, 1, kConstant, 1, kBtest}, false},                                      // BTEST of scalars
        {{kArray, 1, kConstant, 1, kBtest, kReduction, 1}, false},                       // SUM of LOGICAL
        {{kArray, 1, kCeiling, kReduction, 1}, false},                                   // CEILING of INTEGER
        {{kCharacterArray, 1, kNot, kReduction, 1}, false},                              // NOT of CHARACTER
        // Array constructors of INTEGER scalars; vector subscripts of them.
        {{kConstant, 1, kDummy, 2, kConstructor, 2, kReduction, 1}, true},              // sum((/ 1, n /))
        {{kConstant, 1, kDummy, 2, kConstructor, 2, kSection, kArray, 1, 1, 16, 0, kReduction, 1}, true},
        {{kArray, 2, kSection, kRealArray, 1, 1, 16, 0, kConstant, 0, kCompare, 5, kReduction, 5}, true},
        {{kConstant, 1, kConstructor, 1}, false},                                        // an array bound
        {{kConstant, 1, kConstructor, 65, kReduction, 1}, false},                        // past the limit
        {{kRealDummy, 1, kConstructor, 1, kReduction, 1}, false},                        // of a REAL
        {{kDummy, 2, kSection, kArray, 1, 1, 16, 0, kReduction, 1}, false},              // a scalar vector
        {{kRealArray, 2, kSection, kArray, 1, 1, 16, 0, kReduction, 1}, false},          // a REAL vector
        // MERGE of two INTEGER or two REAL values by a LOGICAL array.
        {{kArray, 1, kConstant, 0, kArray, 1, kDummy, 2, kCompare, 5, kMerge, kReduction, 1}, true},
        {{kRealArray, 1, kRealDummy, 2, kRealArray, 1, kRealDummy, 2, kCompare, 3, kMerge, kConstant, 0, kCompare, 5,
          kReduction, 5}, true},                                                         // count(merge(x, t, x < t) > 0)
        {{kArray, 1, kRealDummy, 2, kArray, 1, kDummy, 2, kCompare, 5, kMerge, kReduction, 1}, false},  // mixed
        {{kArray, 1, kConstant, 0, kArray, 1, kMerge, kReduction, 1}, false},           // an INTEGER mask
        {{kConstant, 0, kArray, 1, kDummy, 2, kCompare, 5, kMerge, kReduction, 1}, false},  // two values
        {{kConstant, 1, kConstant, 0, kArray, 1, kDummy, 2, kCompare, 5, kMerge}, false},  // an array bound
        // SIZE of an array value; PACK of one by a LOGICAL array, an array of its type.
        {{kArray, 1, kArraySize}, true},
        {{kCharacterArray, 1, kCharacterConstant, 0, kCompare, 2, kArraySize}, true},  // of a LOGICAL one
        {{kArray, 1, kArray, 1, kDummy, 2, kCompare, 5, kPack, kArraySize}, true},
        {{kArray, 1, kArray, 1, kDummy, 2, kCompare, 5, kPack, kReduction, 1}, true},  // sum(pack(v, v > n))
        {{kDummy, 1, kArraySize}, false},                                               // of a scalar
        {{kArraySize}, false},                                                          // of nothing
        {{kArray, 1, kArray, 2, kPack, kArraySize}, false},                             // an INTEGER mask
        {{kDummy, 1, kArray, 1, kDummy, 2, kCompare, 5, kPack, kArraySize}, false},    // a scalar packed
        {{kArray, 1, kArray, 1, kDummy, 2, kCompare, 5, kPack}, false},                // an array bound
        {{kRealArray, 1, kRealArray, 1, kRealDummy, 2, kCompare, 5, kPack, kReduction, 1}, false},  // SUM of REAL
        // REAL of a numeric value (a kind of 4 or 8, or 0 none written) and SQRT of a REAL one.
        {{kDummy, 1, kRealOf, 0, kSqrt, kNint}, true},
        {{kDummy, 1, kRealOf, 8, kSqrt, kRealDummy, 2, kMultiply, kCeiling}, true},
        {{kArray, 1, kRealOf, 4, kSqrt, kInt, kReduction, 1}, true},                   // sum(int(sqrt(real(v))))
        {{kDummy, 1, kSqrt, kNint}, false},                                             // SQRT of an INTEGER
        {{kDummy, 1, kRealOf, 0}, false},                                               // a REAL bound
        {{kDummy, 1, kRealOf, 16, kNint}, false},                                       // a kind not written
        {{kCharacterDummy, 1, kRealOf, 0, kNint}, false},                               // of a CHARACTER value
        {{kDummy, 1, kRealOf}, false},                                                  // cut off
        {{kSqrt}, false},
        // MERGE by a scalar mask (a comparison of scalars, a LOGICAL dummy): of its sources' shape.
        {{kDummy, 1, kDummy, 2, kDummy, 1, kDummy, 2, kCompare, 5, kMerge}, true},
        {{kDummy, 1, kConstant, 0, kLogicalDummy, 2, kMerge}, true},
        {{kRealDummy, 1, kRealConstant, 4, 0, kLogicalDummy, 2, kMerge, kNint}, true},
        {{kArray, 1, kConstant, 0, kLogicalDummy, 2, kMerge, kReduction, 1}, true},
        {{kDummy, 1, kConstant, 0, kLogicalDummy, 2, kMerge, kReduction, 1}, false},  // SUM of a scalar
        {{kDummy, 1, kDummy, 2, kCompare, 5}, false},                                 // a LOGICAL bound
        {{kDummy, 1, kDummy, 2, kCompare, 5, kReduction, 5}, false},                  // COUNT of a scalar
        {{kLogicalDummy, 1, kConstant, 0, kLogicalDummy, 2, kMerge}, false},          // a LOGICAL source
        {{kDummy, 1, kLogicalDummy, 2, kAdd}, false},                                 // a LOGICAL operand
        {{kLogicalDummy, 3}, false},                                                  // past the dummies
        // A whole INTEGER array component: an array value, operands as kComponent's.
        {{kComponentArray, 1, 1, 1, kReduction, 3}, true},
        {{kComponentArray, 1, 2, 1, 2, kConstant, 0, kCompare, 5, kReduction, 5}, true},
        {{kComponentArray, 1, 1, 1}, false},                                          // an array bound
        {{kComponentArray, 1, 0, kReduction, 3}, false},                              // no components
        {{kComponentArray, 3, 1, 1, kReduction, 3}, false},                           // past the dummies
        {{kComponentArray, 1, 1, 0, kReduction, 3}, false},                           // place 0
        {{kComponentArray, 1, 1}, false},                                             // cut off
        // The component of each element of a dummy array: an array value.
        {{kElementsComponent, 1, 2, 2, 1, kReduction, 1}, true},
        {{kElementsComponent, 1, 1, 1}, false},                                       // an array bound
        {{kElementsComponent, 1, 0, kReduction, 1}, false},                           // no components
        {{kElementsComponent, 3, 1, 1, kReduction, 1}, false},                        // past the dummies
        {{kElementsComponent, 1, 1}, false},                                          // cut off
        // Implied DOs of constructors: (i, i = 1, n) and ((j + i, j = 1, i), i = 1, n).
        {{kConstant, 1, kDummy, 2, kConstant, 1, kDoStart, kDoVariable, 1, kImpliedDo, 1, kConstructor, 1,
          kSection, kArray, 1, 1, 16, 0, kReduction, 1}, true},
        {{kConstant, 1, kDummy, 2, kConstant, 1, kDoStart, kConstant, 1, kDoVariable, 1, kConstant, 1, kDoStart,
          kDoVariable, 1, kDoVariable, 2, kAdd, kImpliedDo, 1, kImpliedDo, 1, kConstructor, 1, kReduction, 1}, true},
        {{kDoVariable, 1}, false},                                                        // outside a DO
        {{kConstant, 1, kConstant, 2, kConstant, 1, kDoStart, kDoVariable, 2, kImpliedDo, 1, kConstructor, 1,
          kReduction, 1}, false},                                                         // past the DOs open
        {{kConstant, 1, kImpliedDo, 1, kConstructor, 1, kReduction, 1}, false},         // no start
        {{kConstant, 1, kConstant, 2, kConstant, 1, kDoStart, kConstant, 1, kConstant, 2, kImpliedDo, 1,
          kConstructor, 1, kReduction, 1}, false},                                        // a count short
        {{kConstant, 1, kConstant, 2, kConstant, 1, kDoStart, kConstant, 1, kImpliedDo, 1, kConstant, 1, kAdd},
         false},                                                                          // a DO's values added
        {{kArray, 1, kConstant, 2, kConstant, 1, kDoStart, kConstant, 1, kImpliedDo, 1, kConstructor, 1,
          kReduction, 1}, false},                                                         // an array start
        {{kConstant, 1, kConstant, 2, kConstant, 1, kDoStart, kConstant, 1}, false},    // never closed
        // INDEX, SCAN and VERIFY: a count of bytes, its words; a scalar INTEGER.
        {{kSearch, 9, 0x0102030405060708, 9, kConstant, 1, kAdd}, true},
        {{kSearch, kSearchBytesLimit, 0}, false},                                        // words short
        {{kSearch, 2, 0}, false}, {{kSearch, kSearchBytesLimit + 1, 0}, false},         // counts out of range
        {{kSearch}, false},                                                               // cut off
        {{kSearch, 3, 0, kConstant, 0, kMax, 2}, true},                                  // under MAX
        // Of substrings, elements and concatenations: the same frame.
        {{kSearchExpression, 9, 0x0102030405060708, 9, kConstant, 1, kAdd}, true},
        {{kSearchExpression, 2, 0}, false}, {{kSearchExpression, kSearchBytesLimit + 1, 0}, false},
        {{kSearchExpression, 17, 0, 0}, false},                                          // words short
        {{kSearchExpression}, false},                                                     // cut off
        // References of module functions: f(n + 1, x) and g(f(x, 2)).
        {{kDummy, 1, kConstant, 1, kAdd, kActualDummy, 2, kFunction, 20, 2}, true},
        {{kActualDummy, 2, kConstant, 2, kFunction, 20, 2, kFunction, 21, 1}, true},
        {{kActualDummy, 3, kFunction, 20, 1}, false},                                    // past the dummies
        {{kActualDummy, 0, kFunction, 20, 1}, false},                                    // position 0
        {{kActualDummy, 1}, false},                                                      // passed to nothing
        {{kActualDummy, 1, kReduction, 1}, false},                                       // ... reduced
        {{kArray, 1, kFunction, 20, 1}, false},                                          // an array value
        {{kDummy, 1, kFunction, 20, 2}, false},                                          // a value short
        {{kDummy, 1, kFunction, 20, 0}, false},                                          // no arguments
        {{kDummy, 1, kFunction, 0, 1}, false},                                           // record 0
        {{kDummy, 1, kFunction, 20}, false},                                             // cut off
        // A reference to a record no USE names: operands as kFunction's.
        {{kActualDummy, 2, kDummy, 1, kHiddenFunction, 20, 2, kFunction, 21, 1}, true},
        {{kDummy, 1, kHiddenFunction, 20, 2}, false},                                    // a value short
        {{kArray, 1, kHiddenFunction, 20, 1}, false},                                    // an array value
        {{kDummy, 1, kHiddenFunction, 20}, false},                                       // cut off
        {{kDummy, 1, kHiddenFunction + 1, 20, 1}, false},                                // a code past the last
        {{kDummy, 1, kLastCode + 1}, false},
        // ICHAR and IACHAR of a scalar CHARACTER value.
        {{kCharacterDummy, 1, kIchar, kCharacterConstant, 1, 97, kIachar, kSubtract}, true},
        {{kCharacterArray, 1, kIchar}, false},                                           // an array value
        {{kDummy, 1, kIachar}, false},                                                   // an INTEGER operand
        {{kIchar}, false},                                                               // no operand
        // A constant array: its count and values; LOGICAL operators of masks.
        {{kConstantArray, 2, 7, 8, kReduction, 1}, true},
        {{kConstantArray, 3, 7, 8, kReduction, 1}, false},                               // a value short
        {{kConstantArray, 0, kReduction, 1}, false},                                     // no values
        {{kArray, 1, kArray, 2, kCompare, 3, kLogical, 2, kReduction, 5}, false},        // an INTEGER operand
        {{kArray, 1, kConstant, 0, kCompare, 3, kLogical, 1, kReduction, 5}, true},
        {{kArray, 1, kConstant, 0, kCompare, 3, kLogical, 6, kReduction, 5}, false},     // no such operator
        // PACK with a vector of the array's type; SUM of a REAL array under NINT.
        {{kArray, 1, kArray, 1, kConstant, 0, kCompare, 5, kArray, 2, kPackVector, kArraySize}, true},
        {{kArray, 1, kArray, 1, kConstant, 0, kCompare, 5, kRealArray, 2, kPackVector, kArraySize}, false},
        {{kRealArray, 1, kReduction, 1, kNint}, true},
        {{kRealArray, 1, kReduction, 1}, false},                                         // a REAL bound
        {{kRealArray, 1, kReduction, 5, kNint}, false},                                  // COUNT of REAL
    };
    for (const auto& c : cases)
        EXPECT_EQ(valid_bound_code(c.words.data(), c.words.size(), 2), c.valid) << c.words.size();
    // The references listed: each one's record and the dummies passed whole.
    {
        const std::vector<std::int64_t> words = {kActualDummy, 2, kDummy, 1, kActualDummy, 1, kFunction, 21, 2,
                                                 kFunction, 20, 2, kActualDummy, 2, kFunction, 22, 1, kAdd};
        std::vector<BoundCall> calls;
        ASSERT_TRUE(valid_bound_code(words.data(), words.size(), 2, &calls));
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0].record, 21);
        EXPECT_EQ(calls[0].arguments, (std::vector<std::int64_t>{0, 1}));
        EXPECT_EQ(calls[1].record, 20);
        EXPECT_EQ(calls[1].arguments, (std::vector<std::int64_t>{2, 0}));
        EXPECT_EQ(calls[2].arguments, (std::vector<std::int64_t>{2}));
    }
    // Implied DOs one inside another: as deep as the limit, not deeper.
    for (const std::int64_t depth : {kImpliedDoDepthLimit, kImpliedDoDepthLimit + 1}) {
        std::vector<std::int64_t> words;
        for (std::int64_t i = 0; i < depth; ++i) words.insert(words.end(), {kConstant, 1, kConstant, 2, kConstant, 1, kDoStart});
        words.insert(words.end(), {kDoVariable, depth});
        for (std::int64_t i = 0; i < depth; ++i) words.insert(words.end(), {kImpliedDo, 1});
        words.insert(words.end(), {kConstructor, 1, kReduction, 1});
        EXPECT_EQ(valid_bound_code(words.data(), words.size(), 2), depth <= kImpliedDoDepthLimit) << depth;
    }
}

TEST(ModuleFile, ARecordLargerThanABlockIsNotWritten) {
    Image m = sample();
    m.entities[0].members.assign(4000, Object{"COMPONENT_NAME", 0, {3, 4}, {}, {}});
    EXPECT_FALSE(encode(m).has_value());
}

class ModuleFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = platform::temp_directory() + "/rzq_modfile_" + std::to_string(platform::process_id());
        ASSERT_TRUE(platform::make_directory(dir_));
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
    std::string dir_;
};

TEST_F(ModuleFileOnDisk, WrittenFileIsReadBackAndFoundOnTheSearchPath) {
    const std::string sub = dir_ + "/out";
    ASSERT_TRUE(platform::make_directory(sub));
    const std::string path = file_name(sub, "ALPHA", false);
    EXPECT_EQ(path, sub + "/alpha.mod");
    EXPECT_EQ(file_name("", "Alpha", true), "./Alpha.mod");
    ASSERT_TRUE(write_file(path, sample()));
    EXPECT_EQ(search({dir_, sub}, "ALPHA", false), path);
    EXPECT_EQ(search({dir_}, "ALPHA", false), "");
    ReadResult r = read_file(path);
    EXPECT_EQ(r.error, ReadError::kNone);
    EXPECT_EQ(r.image, sample());
    // Only the file itself is left: no temporary beside it.
    EXPECT_EQ(platform::list_directory(sub)->size(), 1u);
    EXPECT_EQ(read_file(dir_ + "/none.mod").error, ReadError::kCannotOpen);
}

// A pipe under a module file's name is refused without waiting for a writer.
TEST_F(ModuleFileOnDisk, PipeIsNoModuleFile) {
    const std::string path = dir_ + "/pipe.mod";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(read_file(path).error, ReadError::kNotModule);
    EXPECT_EQ(read_file("/dev/null").error, ReadError::kNotModule);
}

// A file longer or shorter than its header's length is refused; of a long
// one only a byte past that length is read (a sparse 256 MiB file here).
TEST_F(ModuleFileOnDisk, FileOfAnotherLengthThanItsHeaderSaysIsRefused) {
    const std::string path = dir_ + "/long.mod";
    ASSERT_TRUE(write_file(path, sample()));
    const auto size = std::filesystem::file_size(path);
    for (const std::uintmax_t extra : {std::uintmax_t{1}, std::uintmax_t{8192}, std::uintmax_t{256} << 20}) {
        std::filesystem::resize_file(path, size + extra);
        EXPECT_EQ(read_file(path).error, ReadError::kMalformed) << extra;
    }
    std::filesystem::resize_file(path, size - 1);
    EXPECT_EQ(read_file(path).error, ReadError::kTruncated);
    std::filesystem::resize_file(path, size);
    EXPECT_EQ(read_file(path).error, ReadError::kNone);
}

TEST_F(ModuleFileOnDisk, FailedWriteLeavesTheOlderFileWhole) {
    const std::string path = dir_ + "/beta.mod";
    ASSERT_TRUE(write_file(path, sample()));
    Image big = sample();
    big.entities[0].members.assign(4000, Object{"COMPONENT_NAME", 0, {3, 4}, {}, {}});
    EXPECT_FALSE(write_file(path, big));
    EXPECT_EQ(read_file(path).error, ReadError::kNone);
    EXPECT_FALSE(write_file(dir_ + "/missing/gamma.mod", sample()));
    EXPECT_EQ(platform::list_directory(dir_)->size(), 1u);
}

// The uses a file lists are read again after write_file wrote its path,
// and after another writer changed it (its size or identity differ).
TEST_F(ModuleFileOnDisk, UsesFollowTheFile) {
    const std::string path = dir_ + "/delta.mod";
    std::vector<std::string> uses;
    EXPECT_EQ(read_uses(path, &uses), ReadError::kCannotOpen);
    EXPECT_TRUE(uses.empty());
    ASSERT_TRUE(write_file(path, sample()));
    EXPECT_EQ(read_uses(path, &uses), ReadError::kNone);
    EXPECT_EQ(uses, std::vector<std::string>{"BASICS"});
    Image two = sample();
    two.uses = {"BASICS", "MORE"};
    ASSERT_TRUE(write_file(path, two));
    EXPECT_EQ(read_uses(path, &uses), ReadError::kNone);
    EXPECT_EQ(uses, (std::vector<std::string>{"BASICS", "MORE"}));
    // Another process's file under the name: a new file renamed over it.
    const std::string other = dir_ + "/other.mod";
    Image three = sample();
    three.uses = {"LONGER_NAME_OF_A_MODULE"};
    ASSERT_TRUE(write_file(other, three));
    std::filesystem::rename(other, path);
    EXPECT_EQ(read_uses(path, &uses), ReadError::kNone);
    EXPECT_EQ(uses, std::vector<std::string>{"LONGER_NAME_OF_A_MODULE"});
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1);
    EXPECT_EQ(read_uses(path, &uses), ReadError::kTruncated);
    EXPECT_TRUE(uses.empty());
}

}  // namespace
}  // namespace rzq::modfile
