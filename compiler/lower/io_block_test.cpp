// The block builders against the golden blocks that the run time's tests
// read (one table), and the layout rules the table does not show.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "io_block_cases.h"
#include "lower/io_control_block.h"
#include "lower/io_define_files.h"
#include "lower/io_items.h"
#include "rzv/io_control.h"

namespace rzq::lower {
namespace {

IoSpecifier spec(std::uint8_t code, std::string name = {}, std::uint8_t type = 3) {
    IoSpecifier s;
    s.code = code;
    s.value.name = std::move(name);
    s.value.type = type;
    return s;
}

IoElement int4() { return IoElement{3, 0, 4, {}}; }

// The statement of a case: its control input and its item lists.
struct Statement {
    IoControlInput control;
    std::function<std::vector<IoList>(const IoControlBlock&)> items;
};

IoItemPlace last_of_statement() { return IoItemPlace{true, true, false}; }

std::map<std::string, Statement> statements() {
    std::map<std::string, Statement> m;
    {
        Statement s;
        s.control.statement = 151;
        s.control.line = 12;
        s.control.specifiers = {spec(io_spec::kUnit, "const:6"), spec(io_spec::kFmt)};
        s.control.format.form = 0;
        s.control.format.operand.name = "format:10";
        s.items = [](const IoControlBlock& b) {
            return std::vector<IoList>{build_scalar_item(last_of_statement(), int4(), "copy:N",
                                                         io_item_ref_class(151, b.num_size_eor), {}, false)};
        };
        m["write_formatted"] = s;
        s.control.line = 13;
        s.control.specifiers = {spec(io_spec::kUnit, "const:6"), spec(io_spec::kIostat, "K", 4),
                                spec(io_spec::kFmt)};
        m["write_iostat_int8"] = s;
    }
    {
        Statement s;
        s.control.statement = 174;
        s.control.line = 7;
        s.control.specifiers = {spec(io_spec::kFmt)};
        s.control.format.form = 1;
        s.items = [](const IoControlBlock&) {
            return std::vector<IoList>{
                build_scalar_item(last_of_statement(), IoElement{9, 0, 4, {}}, "copy:X", io_ref::kRead, {}, false)};
        };
        m["print_list"] = s;
        s.control.line = 8;
        s.items = [](const IoControlBlock&) {
            const auto words = io_advance_words({4, 8}, {2, 2});
            IoGroup g{int4(), "A", 0, {{words[0], {}}, {words[1], {}}}};
            return std::vector<IoList>{
                build_array_item(last_of_statement(), {{2, {}}, {2, {}}}, {g}, io_ref::kRead, false)};
        };
        m["print_whole_array"] = s;
        s.control.line = 9;
        s.items = [](const IoControlBlock&) {
            IoGroup g{int4(), "A", 0, {{4, {}}}};
            return std::vector<IoList>{build_array_item(last_of_statement(), {{io_trip_count(1, 3, 1, false), {}}},
                                                        {g}, io_ref::kRead, false)};
        };
        m["print_implied_do"] = s;
        s.control.line = 10;
        s.items = [](const IoControlBlock& b) {
            // The subscript blocks are lists 1 and 2 of the call, after the
            // control block's side lists.
            const std::size_t first = b.lists.size();
            IoGroup g{int4(), "A", rzv::ioctl::group_subscripted,
                      {{0, io_list_operand(first)}, {0, io_list_operand(first + 1)}}};
            IoList single = build_single_subscript("const:1", "const:4", false);
            single.mode = 1;
            IoList section = build_section_subscript(
                3, {io_immediate(3, 8), io_immediate(3, 2), io_immediate(3, 0), io_address("W", io_ref::kRead),
                    io_immediate(3, 4)},
                false);
            return std::vector<IoList>{
                build_array_item(last_of_statement(), {{1, {}}, {2, {}}}, {g}, io_ref::kRead, false), single, section};
        };
        m["print_subscripted"] = s;
    }
    {
        Statement s;
        s.control.statement = 165;
        s.control.line = 14;
        s.control.specifiers = {spec(io_spec::kFmt)};
        s.control.format.form = 1;
        s.control.internal_unit = true;
        s.control.internal.file = IoOperand{"T", 17, "const:25"};
        s.items = [](const IoControlBlock&) {
            return std::vector<IoList>{build_scalar_item(last_of_statement(), int4(), "V", io_ref::kRead, {}, false)};
        };
        m["internal_write"] = s;
    }
    {
        Statement s;
        s.control.statement = 153;
        s.control.line = 15;
        s.control.specifiers = {spec(io_spec::kUnit, "const:1")};
        s.items = [](const IoControlBlock&) {
            return std::vector<IoList>{build_scalar_item(last_of_statement(), int4(), "copy:N", io_ref::kRead, {}, false)};
        };
        m["write_unformatted"] = s;
    }
    {
        Statement s;
        s.control.statement = 170;
        s.control.line = 16;
        s.control.specifiers = {spec(io_spec::kUnit, "const:6"), spec(io_spec::kIostat, "I"), spec(io_spec::kFmt),
                                spec(io_spec::kKey, "copy:N")};
        s.control.format.form = 0;
        s.control.format.operand.name = "format:10";
        s.items = [](const IoControlBlock&) {
            return std::vector<IoList>{build_scalar_item(last_of_statement(), int4(), "copy:N", io_ref::kRead, {}, false)};
        };
        m["write_keyed"] = s;
    }
    return m;
}

TEST(IoBlockGolden, BuildersWriteTheSharedCases) {
    const auto built = statements();
    for (const io_cases::Case& c : io_cases::cases()) {
        SCOPED_TRACE(c.name);
        if (c.entry == io_cases::Entry::iddf) continue;
        auto it = built.find(c.name);
        ASSERT_NE(it, built.end());
        IoControlBlock b = build_io_control_list(it->second.control);
        ASSERT_FALSE(b.refused);
        // The chain, then the side blocks: the control block's, then the items'.
        std::vector<IoList> chain = {b.lists[0]};
        std::vector<IoList> sides(b.lists.begin() + 1, b.lists.end());
        for (IoList& l : it->second.items(b)) (l.mode == 2 ? chain : sides).push_back(std::move(l));
        std::vector<IoBlockBytes> laid = {lay_out_chain(chain, false)};
        for (const IoList& l : sides) laid.push_back(lay_out_list(l, false));
        ASSERT_EQ(laid.size(), c.lists.size());
        std::vector<io_cases::Fixup> fixups;
        for (std::size_t i = 0; i < laid.size(); ++i) {
            EXPECT_EQ(laid[i].bytes, c.lists[i]) << "list " << i;
            for (const IoFixup& f : laid[i].fixups)
                fixups.push_back({static_cast<std::uint32_t>(i), f.offset, f.setup == IoSetup::value, nullptr});
        }
        ASSERT_EQ(fixups.size(), c.fixups.size());
        std::size_t n = 0;
        for (std::size_t i = 0; i < laid.size(); ++i)
            for (const IoFixup& f : laid[i].fixups) {
                const io_cases::Fixup& want = c.fixups[n++];
                EXPECT_EQ(i, want.list);
                EXPECT_EQ(f.offset, want.offset);
                EXPECT_EQ(f.setup == IoSetup::value, want.value);
                EXPECT_EQ(f.operand, want.operand);
            }
    }
}

// The DEFINE FILE chain of the shared case, and its 64-bit form.
TEST(IoBlockGolden, DefineFileChainWritesTheSharedCase) {
    const io_cases::Case* golden = nullptr;
    for (const io_cases::Case& c : io_cases::cases())
        if (c.entry == io_cases::Entry::iddf) golden = &c;
    ASSERT_NE(golden, nullptr);
    std::vector<DefineFileEntry> entries(2);
    entries[0] = {1, false, 17, 5, 1, "unit:10", "IV"};
    entries[1] = {2, true, 17, 3, 6, "unit:11", "J2"};
    const IoBlockBytes laid = lay_out_chain(build_define_file_chain(entries, false), false);
    ASSERT_EQ(golden->lists.size(), 1u);
    EXPECT_EQ(laid.bytes, golden->lists[0]);
    ASSERT_EQ(laid.fixups.size(), golden->fixups.size());
    for (std::size_t n = 0; n < laid.fixups.size(); ++n) {
        EXPECT_EQ(laid.fixups[n].offset, golden->fixups[n].offset);
        EXPECT_EQ(laid.fixups[n].setup, IoSetup::address);
        EXPECT_EQ(laid.fixups[n].operand, golden->fixups[n].operand);
    }
    // 64-bit: a filler word after the bytes and wide words, 48 bytes an entry.
    const IoBlockBytes wide = lay_out_chain(build_define_file_chain(entries, true), true);
    EXPECT_EQ(wide.bytes.size(), 96u);
    EXPECT_EQ(wide.bytes[48], 0x68);
    ASSERT_EQ(wide.fixups.size(), 4u);
    EXPECT_EQ(wide.fixups[1].offset, 40u);
}

// Entry counts, flags B and where the items begin.
TEST(IoControlBlock, EntryCountsAndFlags) {
    struct Row {
        std::uint8_t statement;
        std::vector<IoSpecifier> specifiers;
        bool addr64;
        std::uint32_t entries;
        std::uint8_t flags_b;
    };
    IoSpecifier star = spec(io_spec::kUnit);
    star.star = true;
    const std::vector<Row> rows = {
        {153, {spec(io_spec::kUnit, "u")}, false, 10, 0x02},
        {174, {spec(io_spec::kFmt)}, false, 11, 0xa2},
        {150, {spec(io_spec::kUnit, "u"), spec(io_spec::kFmt), spec(io_spec::kAdvance, "a")}, false, 15, 0x84},
        {48, {spec(io_spec::kNum, "n")}, false, 12, 8},
        {46, {spec(io_spec::kUnit, "u"), spec(io_spec::kConvert, "c")}, false, 28, 34},
        {46, {star, spec(io_spec::kTitle, "t")}, false, 25, 28},
        {46, {star, spec(io_spec::kBlocksize, "b")}, false, 26, 30},
        {48, {spec(27, "f"), spec(io_spec::kTitle, "t")}, false, 46, 12},
        {48, {spec(io_spec::kUnit, "u"), spec(io_spec::kBinary, "b")}, false, 48, 16},
        {51, {spec(io_spec::kUnit, "u")}, false, 10, 4},
        // 64-bit: one entry more; the keyed statements get room for entry 17.
        {151, {spec(io_spec::kUnit, "u"), spec(io_spec::kFmt)}, true, 12, 0x82},
        {170, {spec(io_spec::kUnit, "u"), spec(io_spec::kFmt), spec(19, "d")}, true, 18, 0x91},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.statement));
        IoControlInput in;
        in.statement = r.statement;
        in.specifiers = r.specifiers;
        in.addr64 = r.addr64;
        in.format.form = 1;
        IoControlBlock b = build_io_control_list(in);
        EXPECT_FALSE(b.refused);
        EXPECT_EQ(b.entries, r.entries);
        EXPECT_EQ(b.flags_b, r.flags_b);
        EXPECT_EQ(b.lists[0].entries.size(), r.entries);
        if (!r.addr64) {
            EXPECT_EQ(lay_out_list(b.lists[0], false).bytes.size(), rzv::ioctl::block_bytes(r.entries));
        }
    }
}

// The builders' specifier entries are the words the run time reads.
TEST(IoControlBlock, SpecifierEntriesAreTheSharedOffsets) {
    namespace c = rzv::ioctl;
    struct Row {
        std::uint8_t statement, code;
        std::uint32_t at;
        int length;
    };
    const std::vector<Row> rows = {
        {151, 3, c::at_unit, -1},  {151, 4, c::at_iostat, -1}, {151, 5, c::at_err, -1},
        {151, 6, c::at_end, -1},   {158, 7, c::at_rec, -1},    {151, 8, c::at_format, -1},
        {151, 10, c::at_num, -1},  {151, 11, c::at_advance, -1}, {151, 13, c::at_eor, -1},
        {47, 23, c::at_open_status, c::len_open_status},     {46, 25, c::at_open_recl, -1},
        {46, 26, c::at_open_blank, c::len_open_blank},       {46, 27, c::at_open_file, c::len_open_file},
        {46, 28, c::at_open_access, c::len_open_access},     {46, 29, c::at_open_form, c::len_open_form},
        {46, 30, c::at_open_action, c::len_open_action},     {46, 31, c::at_open_position, c::len_open_position},
        {46, 32, c::at_open_delim, c::len_open_delim},       {46, 33, c::at_open_pad, c::len_open_pad},
        {46, 34, c::at_open_totalrec, -1},                   {46, 59, c::at_open_title, c::len_open_title},
        {46, 60, c::at_open_focus, -1},                      {46, 61, c::at_open_blocksize, -1},
        {46, 62, c::at_open_carriage, c::len_open_carriage}, {46, 71, c::at_open_convert, c::len_open_convert},
        {48, 24, c::at_inq_direct, c::len_inq_direct},       {48, 25, c::at_inq_recl, -1},
        {48, 26, c::at_inq_blank, c::len_inq_blank},         {48, 27, c::at_inq_file, c::len_inq_file},
        {48, 28, c::at_inq_access, c::len_inq_access},       {48, 29, c::at_inq_form, c::len_inq_form},
        {48, 30, c::at_inq_action, c::len_inq_action},       {48, 31, c::at_inq_position, c::len_inq_position},
        {48, 32, c::at_inq_delim, c::len_inq_delim},         {48, 33, c::at_inq_pad, c::len_inq_pad},
        {48, 36, c::at_inq_formatted, c::len_inq_formatted}, {48, 37, c::at_inq_unformatted, c::len_inq_unformatted},
        {48, 38, c::at_inq_opened, -1},                      {48, 39, c::at_inq_number, -1},
        {48, 40, c::at_inq_named, -1},                       {48, 41, c::at_inq_name, c::len_inq_name},
        {48, 42, c::at_inq_sequential, c::len_inq_sequential}, {48, 43, c::at_inq_exist, -1},
        {48, 44, c::at_inq_nextrec, -1},                     {48, 46, c::at_inq_write, c::len_inq_write},
        {48, 47, c::at_inq_read, c::len_inq_read},           {48, 48, c::at_inq_readwrite, c::len_inq_readwrite},
        {48, 59, c::at_inq_title, c::len_inq_title},         {48, 60, c::at_inq_focus, -1},
        {48, 61, c::at_inq_blocksize, -1},                   {48, 69, c::at_inq_binary, c::len_inq_binary},
        {48, 62, c::at_inq_carriage, c::len_inq_carriage},   {48, 70, c::at_inq_flen, -1},
        {48, 71, c::at_inq_convert, c::len_inq_convert},     {48, 10, c::at_inq_iolength, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.code));
        const int k = io_specifier_entry(r.statement, r.code);
        ASSERT_GE(k, 4);
        EXPECT_EQ(c::entry_offset(static_cast<std::uint32_t>(k)), r.at);
        EXPECT_EQ(io_specifier_length_position(r.statement, r.code), r.length);
    }
    // The CHARACTER length list address.
    EXPECT_EQ(c::entry_offset(8), c::at_lengths);
}

TEST(IoControlBlock, LengthListsOfOpenCloseInquire) {
    struct Row {
        std::uint8_t statement;
        std::vector<IoSpecifier> specifiers;
        std::size_t lengths;  // 0: none
    };
    IoSpecifier file = spec(27, "f", 17);
    file.value.length = "flen";
    const std::vector<Row> rows = {
        {47, {spec(io_spec::kUnit, "u")}, 1},
        {46, {spec(io_spec::kUnit, "u"), file}, 10},
        {46, {spec(io_spec::kUnit, "u"), file, spec(io_spec::kConvert, "c")}, 13},
        {48, {spec(io_spec::kUnit, "u"), file}, 21},
        {48, {spec(io_spec::kNum, "n")}, 0},
    };
    for (const Row& r : rows) {
        IoControlInput in;
        in.statement = r.statement;
        in.specifiers = r.specifiers;
        IoControlBlock b = build_io_control_list(in);
        ASSERT_FALSE(b.refused);
        if (!r.lengths) {
            EXPECT_EQ(b.lists[0].entries[8].setup, IoSetup::immediate);
            continue;
        }
        ASSERT_GE(b.lists.size(), 2u);
        EXPECT_EQ(b.lists[1].entries.size(), r.lengths);
        // Entry 8 addresses the list; FILE='s length stands in position 2.
        EXPECT_EQ(b.lists[0].entries[8].operand, io_list_operand(1));
        if (r.statement != 47) {
            EXPECT_EQ(b.lists[1].entries[2].operand, "flen");
        }
    }
}

TEST(IoControlBlock, UnitAndFormatForms) {
    IoControlInput in;
    in.statement = 150;
    IoSpecifier star = spec(io_spec::kUnit);
    star.star = true;
    in.specifiers = {star, spec(io_spec::kFmt)};
    in.format.form = 3;
    in.format.operand = IoOperand{"text", 17, "tlen"};
    IoControlBlock b = build_io_control_list(in);
    EXPECT_EQ(b.flags_b, 0x60);
    EXPECT_EQ(b.lists[0].entries[5].operand, "unit:1");
    ASSERT_EQ(b.lists.size(), 2u);
    const IoBlockBytes fd = lay_out_list(b.lists[1], false);
    EXPECT_EQ(fd.bytes.size(), rzv::ioctl::fd_bytes);
    ASSERT_EQ(fd.fixups.size(), 2u);
    EXPECT_EQ(fd.fixups[0].offset, rzv::ioctl::at_fd_text);
    EXPECT_EQ(fd.fixups[1].offset, rzv::ioctl::at_fd_length);
    EXPECT_EQ(fd.fixups[1].operand, "tlen");
    // A text array of unknown length.
    in.format.length_unknown = true;
    b = build_io_control_list(in);
    const IoBlockBytes unknown = lay_out_list(b.lists[1], false);
    EXPECT_EQ(unknown.bytes[8], 0xff);
    EXPECT_EQ(unknown.bytes[11], 0x7f);
    // READ with no unit reads the default input unit.
    in.specifiers = {spec(io_spec::kFmt)};
    b = build_io_control_list(in);
    EXPECT_EQ(b.lists[0].entries[5].operand, "default_input_unit");
    EXPECT_EQ(b.flags_b & rzv::ioctl::b_default_unit, rzv::ioctl::b_default_unit);
}

TEST(IoControlBlock, SixtyFourBitHeadAndTypedTargets) {
    IoControlInput in;
    in.statement = 151;
    in.line = 0x1234;
    in.addr64 = true;
    in.specifiers = {spec(io_spec::kUnit, "u"), spec(io_spec::kIostat, "k", 4), spec(io_spec::kFmt)};
    in.format.form = 0;
    in.format.operand.name = "f";
    IoControlBlock b = build_io_control_list(in);
    const IoBlockBytes head = lay_out_list(b.lists[0], true);
    EXPECT_EQ(head.bytes.size(), 4u + 4u + 7u * 8u);
    EXPECT_EQ(head.bytes[8], 0x34);
    EXPECT_EQ(head.bytes[9], 0x12);
    ASSERT_EQ(head.fixups.size(), 3u);
    EXPECT_EQ(head.fixups[0].offset, 16u);  // the unit
    EXPECT_EQ(head.fixups[1].offset, 24u);  // IOSTAT=
    EXPECT_EQ(head.fixups[2].offset, 56u);  // the format
    const IoBlockBytes target = lay_out_list(b.lists[1], true);
    EXPECT_EQ(target.bytes.size(), 16u);
    EXPECT_EQ(target.bytes[3], 4);
    EXPECT_EQ(target.fixups[0].offset, 8u);
}

// ADVANCE= and SIZE= share one block; SIZE= is a typed target.
TEST(IoControlBlock, AdvanceAndSizeBlock) {
    IoControlInput in;
    in.statement = 150;
    IoSpecifier advance = spec(io_spec::kAdvance, "adv", 17);
    advance.value.length = "advlen";
    in.specifiers = {spec(io_spec::kUnit, "u"), spec(io_spec::kFmt), advance, spec(io_spec::kSize, "sz", 4),
                     spec(io_spec::kEor)};
    in.format.form = 1;
    IoControlBlock b = build_io_control_list(in);
    ASSERT_FALSE(b.refused);
    EXPECT_TRUE(b.num_size_eor);
    EXPECT_EQ(b.entries, 15u);
    ASSERT_EQ(b.lists.size(), 3u);
    const IoBlockBytes head = lay_out_list(b.lists[0], false);
    const IoBlockBytes block = lay_out_list(b.lists[1], false);
    const IoBlockBytes size = lay_out_list(b.lists[2], false);
    EXPECT_EQ(block.bytes.size(), rzv::ioctl::advance_bytes);
    ASSERT_EQ(block.fixups.size(), 3u);
    EXPECT_EQ(block.fixups[0].operand, "adv");
    EXPECT_EQ(block.fixups[1].operand, "advlen");
    EXPECT_EQ(block.fixups[2].operand, io_list_operand(2));
    EXPECT_EQ(size.bytes[rzv::ioctl::target_type], 4);
    // The block's address at +36, EOR= present at +44.
    bool advance_at = false, eor_at = false;
    for (const IoFixup& f : head.fixups) {
        advance_at |= f.offset == rzv::ioctl::at_advance && f.operand == io_list_operand(1);
        eor_at |= f.offset == rzv::ioctl::at_eor && f.operand == "zero";
    }
    EXPECT_TRUE(advance_at);
    EXPECT_TRUE(eor_at);
}

TEST(IoControlBlock, LastSpecifierRules) {
    IoControlInput in;
    in.statement = 46;
    in.specifiers = {spec(io_spec::kUnit, "u"), spec(io_spec::kConvert, "c"), spec(io_spec::kPassword, "p")};
    EXPECT_EQ(io_last_specifier(in), io_spec::kConvert);
    in.statement = 170;
    in.specifiers = {spec(io_spec::kUnit, "u"), spec(io_spec::kNum, "n"), spec(io_spec::kKey, "k")};
    EXPECT_EQ(io_last_specifier(in), io_spec::kNum);
}

// A specifier whose entry the block's form has no room for is refused,
// never written past the list.
TEST(IoControlBlock, EntryPastTheBlockIsRefused) {
    IoControlInput in;
    in.statement = 46;
    in.addr64 = true;
    in.specifiers = {spec(io_spec::kUnit, "u"), spec(io_spec::kTitle, "t")};
    EXPECT_TRUE(build_io_control_list(in).refused);
}

TEST(IoItems, ScalarDerivedAndSubscriptForms) {
    // READ (1,*) C(1:5): the substring length as a value, class 3.
    IoList c = build_scalar_item(last_of_statement(), IoElement{17, 0, 0, "len"}, "c", io_item_ref_class(166, false),
                                 {}, false);
    IoBlockBytes cb = lay_out_list(c, false);
    EXPECT_EQ(cb.bytes[0], 0x61);
    ASSERT_EQ(cb.fixups.size(), 2u);
    EXPECT_EQ(cb.fixups[0].setup, IoSetup::value);
    EXPECT_EQ(cb.fixups[1].ref_class, io_ref::kUpdated);
    // A section's element count sets attribute bit 2 and a count word.
    IoBlockBytes counted = lay_out_list(build_scalar_item({}, int4(), "a", 1, "n", false), false);
    EXPECT_EQ(counted.bytes.size(), 16u);
    EXPECT_EQ(counted.bytes[rzv::ioctl::at_item_attributes], rzv::ioctl::item_counted);
    // Doubled storage doubles the length.
    IoBlockBytes half = lay_out_list(build_scalar_item({}, IoElement{9, 1, 4, {}}, "a", 1, {}, false), false);
    EXPECT_EQ(half.bytes[rzv::ioctl::at_item_length], 8);
    // A derived item with an INTEGER and a derived component of one REAL.
    IoComponent inner{IoElement{9, 0, 4, {}}, 0, false, {}, {}};
    IoComponent d{IoElement{18, 0, 4, {}}, 4, false, {}, {inner}};
    IoComponent i{int4(), 0, false, {}, {}};
    auto lists = build_derived_item({}, IoElement{18, 0, 8, {}}, "s", 1, {}, {i, d}, false);
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(lay_out_list(lists[0], false).bytes.size(), rzv::ioctl::item_bytes(rzv::ioctl::derived_entries));
    EXPECT_EQ(lay_out_list(lists[1], false).bytes.size(), 12u);
    EXPECT_EQ(lay_out_list(lists[2], false).bytes.size(), 20u);
    // A single-subscript block: {1, 0, 0, subscript at +4, stride at +8}.
    IoBlockBytes single = lay_out_list(build_single_subscript("s", "st", false), false);
    EXPECT_EQ(single.bytes, (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(single.fixups[0].offset, rzv::ioctl::at_subscript_value);
    EXPECT_EQ(single.fixups[1].offset, rzv::ioctl::at_subscript_stride);
    // A run-time implied DO of two items over one level: c + b(c + 5) + 4.
    IoGroup g{int4(), "a", 0, {{4, {}}}};
    IoList two = build_array_item({}, {{0, "trips"}}, {g, g}, 2, false);
    EXPECT_EQ(two.entries.size(), rzv::ioctl::array_entries(1, 2));
    // A whole rank-2 array: 2r + 9 entries.
    IoList whole = build_array_item({}, {{2, {}}, {2, {}}}, {IoGroup{int4(), "a", 0, {{4, {}}, {4, {}}}}}, 1, false);
    EXPECT_EQ(whole.entries.size(), 13u);
    // 64-bit: a zero word after every head, eight-byte words.
    IoList whole64 = build_array_item({}, {{2, {}}, {2, {}}}, {IoGroup{int4(), "a", 0, {{4, {}}, {4, {}}}}}, 1, true);
    EXPECT_EQ(whole64.entries.size(), 2u * 2u + 11u);
    EXPECT_EQ(lay_out_list(whole64, true).bytes.size(), 8u + 16u + 8u + 16u + 16u);
}

TEST(IoItems, InputTransfersAndReferenceClasses) {
    EXPECT_TRUE(is_input_transfer(150, false));
    EXPECT_FALSE(is_input_transfer(151, false));
    EXPECT_TRUE(is_input_transfer(48, true));
    EXPECT_EQ(io_item_ref_class(150, false), io_ref::kWritten);
    EXPECT_EQ(io_item_ref_class(150, true), io_ref::kUpdated);
    EXPECT_EQ(io_item_ref_class(166, false), io_ref::kUpdated);
    EXPECT_EQ(io_item_ref_class(151, false), io_ref::kRead);
    EXPECT_EQ(io_statement_direction(175), 0);
    EXPECT_EQ(io_statement_direction(174), 2);
    EXPECT_EQ(io_star_unit(150), 1);
    EXPECT_EQ(io_star_unit(151), 2);
    EXPECT_EQ(io_star_unit(176), 3);
    EXPECT_EQ(io_star_unit(46), 0);
}

TEST(IoItems, AdvanceWordsAndTripCounts) {
    // A 3 x 4 section of a 10 x 10 REAL(4) array, every second column.
    EXPECT_EQ(io_advance_words({4, 80}, {3, 4}), (std::vector<std::int64_t>{4, 72}));
    EXPECT_EQ(io_trip_count(1, 10, 3, false), 4);
    EXPECT_EQ(io_trip_count(1, 0, 1, false), 0);
    EXPECT_EQ(io_trip_count(1, 0, 1, true), 1);
    EXPECT_EQ(io_trip_count(10, 1, -2, false), 5);
}

}  // namespace
}  // namespace rzq::lower
