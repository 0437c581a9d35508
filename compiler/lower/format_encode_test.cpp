// FORMAT respelling: checked FORMAT text back to text, pieces of variable
// format expressions, and the internal WRITE of their values.
#include "lower/format_encode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "front/const/eval_test_util.h"
#include "io_block_cases.h"
#include "rzv/format_code.h"

namespace rzq::lower {
namespace {

class FormatEncodeTest : public front::testing::EvalFixture {
protected:
    const front::FormatStream* check(const std::string& text) {
        texts_.push_back(text);
        const std::string& t = texts_.back();
        expressions_ = nullptr;
        return front::check_format(t.data(), t.data() + t.size(), nullptr, at(), &expressions_);
    }
    static std::vector<std::uint8_t> bytes(const front::FormatStream* s) {
        std::vector<std::uint8_t> b;
        for (; s; s = s->next) b.insert(b.end(), s->bytes(), s->bytes() + s->length);
        return b;
    }
    // The pieces as text, variable pieces as <expression>.
    static std::string spelled(const EncodedFormat& f) {
        std::string s;
        for (const FormatPiece& p : f.pieces) {
            if (!p.variable) {
                s += "[" + p.text + "]";
                continue;
            }
            s += std::string(p.item->begin[p.field], p.item->end[p.field] + 1);
        }
        return s;
    }
    std::list<std::string> texts_;
    front::FormatExpressionItem* expressions_ = nullptr;
};

// Respelled text checks into the same FormatCode.
TEST_F(FormatEncodeTest, RespelledTextChecksIntoTheSameCode) {
    const char* texts[] = {"(3(I5))",  "(2P,F10.3)",   "(-2P)",         "(E12.4E3)", "(16R)",     "(3X)",
                           "(I5.2, A, A10, L2, 'X', /, :, TL3, SP, BN)", "(5HHELLO)", "('a''b', 'c')",
                           "(I2,(I3))", "(T10,TR2,L1,Z8,O3,B4.2,G12.4E2,EN10.2,ES9.1,D20.10)", "(S,SS,BZ,$)"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const front::FormatStream* s = check(t);
        ASSERT_FALSE(format_has_variable_expressions(s));
        EncodedFormat f = encode_format(s, nullptr);
        ASSERT_EQ(f.internal_error, 0);
        ASSERT_EQ(f.pieces.size(), 1u);
        EXPECT_EQ(bytes(check(f.pieces[0].text)), bytes(s)) << f.pieces[0].text;
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(FormatEncodeTest, Spellings) {
    EXPECT_EQ(encode_format(check("(I5 ,  2X , 'AB')"), nullptr).pieces[0].text, "(I5,2X,'AB')");
    EXPECT_EQ(encode_format(check("(3(I5))"), nullptr).pieces[0].text, "(3(I5))");
    EXPECT_EQ(encode_format(check("(-2P,F10.3)"), nullptr).pieces[0].text, "(-2P,F10.3)");
    // Each apostrophe of a string is doubled again.
    EXPECT_EQ(encode_format(check("(' don''t')"), nullptr).pieces[0].text, "(' don''t')");
}

TEST_F(FormatEncodeTest, VariableExpressionsMakePieces) {
    const front::FormatStream* s = check("(I<N>, ' don''t')");
    ASSERT_TRUE(format_has_variable_expressions(s));
    EncodedFormat f = encode_format(s, expressions_);
    ASSERT_EQ(f.internal_error, 0);
    EXPECT_EQ(spelled(f), "[(I]<N>[,' don''t')]");
    // "(I" // T // ",' don''t')" with a CHARACTER(25) T.
    EXPECT_EQ(encoded_format_length(f), 38);
    // A variable repeat count stands before its group.
    s = check("(<M>(1X,I5))");
    EXPECT_EQ(spelled(encode_format(s, expressions_)), "[(]<M>[(1X,I5))]");
    s = check("(<K>I3,<L>X,T<J>)");
    EXPECT_EQ(spelled(encode_format(s, expressions_)), "[(]<K>[I3,]<L>[X,T]<J>[)]");
    EXPECT_TRUE(messages().empty());
}

// Hand-made expression records: digits and exponents, and the records
// without a text form.
TEST_F(FormatEncodeTest, RecordLayouts) {
    static const char n[] = "<n>", k[] = "<k>";
    auto record = [&](std::uint8_t code, std::uint8_t w, std::uint8_t d, std::uint8_t e, bool vw, bool vd, bool ve) {
        front::FormatExpressionItem r{};
        r.code = code;
        r.constant[0] = w;
        r.constant[1] = d;
        r.constant[2] = e;
        r.is_expression[0] = vw;
        r.is_expression[1] = vd;
        r.is_expression[2] = ve;
        for (int i = 0; i < 3; ++i) {
            r.begin[i] = i == 0 ? n : k;
            r.end[i] = r.begin[i] + 2;
        }
        return r;
    };
    // (I<n>,F10.<k>): five pieces.
    front::FormatExpressionItem i = record(6, 0, 0, 0, true, false, false);
    front::FormatExpressionItem f = record(8, 10, 0, 0, false, true, false);
    i.next = &f;
    struct Stream {
        front::FormatStream head;
        std::uint8_t b[8];
    } st{};
    const std::uint8_t code[] = {1, 127, 127, 4};
    st.head.length = sizeof code;
    std::memcpy(st.b, code, sizeof code);
    EncodedFormat e = encode_format(&st.head, &i);
    ASSERT_EQ(e.internal_error, 0);
    EXPECT_EQ(e.pieces.size(), 5u);
    EXPECT_EQ(spelled(e), "[(I]<n>[,F10.]<k>[)]");
    // E with a variable exponent; G with digits takes the digits layout.
    const std::uint8_t one[] = {1, 127, 4};
    st.head.length = sizeof one;
    std::memcpy(st.b, one, sizeof one);
    front::FormatExpressionItem ee = record(10, 12, 4, 0, false, false, true);
    EXPECT_EQ(spelled(encode_format(&st.head, &ee)), "[(E12.4E]<k>[)]");
    front::FormatExpressionItem g = record(16, 0, 3, 0, true, false, false);
    EXPECT_EQ(spelled(encode_format(&st.head, &g)), "[(G]<n>[.3)]");
    // A width-only record with a constant width, or a code without a
    // text form: internal error 3085.
    front::FormatExpressionItem constant = record(6, 5, 0, 0, false, false, false);
    EXPECT_EQ(encode_format(&st.head, &constant).internal_error, kFormatRecordError);
    front::FormatExpressionItem slash = record(42, 0, 0, 0, true, false, false);
    EXPECT_EQ(encode_format(&st.head, &slash).internal_error, kFormatRecordError);
    EXPECT_EQ(encode_format(&st.head, nullptr).internal_error, kFormatRecordError);
}

// Strings longer than any fixed buffer: the text grows.
TEST_F(FormatEncodeTest, LongStringsGrowTheText) {
    const std::size_t n = 65000;
    std::vector<std::uint8_t> code = {1};
    for (int twice = 0; twice < 2; ++twice) {
        code.insert(code.end(), {32, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n & 0xff)});
        code.insert(code.end(), n, 'x');
    }
    code.push_back(4);
    // In FMD pieces of at most 32000 bytes.
    std::vector<std::vector<std::uint8_t>> storage;
    std::vector<front::FormatStream*> pieces;
    for (std::size_t at = 0; at < code.size(); at += 32000) {
        const std::size_t len = std::min<std::size_t>(32000, code.size() - at);
        storage.emplace_back(sizeof(front::FormatStream) + len);
        auto* p = reinterpret_cast<front::FormatStream*>(storage.back().data());
        p->next = nullptr;
        p->length = static_cast<std::uint16_t>(len);
        std::memcpy(p->bytes(), code.data() + at, len);
        if (!pieces.empty()) pieces.back()->next = p;
        pieces.push_back(p);
    }
    EncodedFormat f = encode_format(pieces.front(), nullptr);
    ASSERT_EQ(f.pieces.size(), 1u);
    EXPECT_EQ(f.pieces[0].text.size(), 2 * (n + 2) + 3);
    EXPECT_EQ(f.pieces[0].text.substr(0, 3), "('x");
    EXPECT_EQ(f.pieces[0].text.substr(f.pieces[0].text.size() - 3), "x')");
}

// The text forms take the operands the shared FormatCode table gives every
// code that compiled code may pass.
TEST(FormatTextForms, AgreeWithTheFormatCodeTable) {
    for (int c = 1; c < 256; ++c) {
        const auto code = static_cast<std::uint8_t>(c);
        if (!rzv::fmt::is_compiled_code(code)) continue;
        const rzv::fmt::FormatCodeInfo& info = rzv::fmt::code_info(code);
        if (info.operands == rzv::fmt::operands_string || info.operands == rzv::fmt::operands_national) continue;
        EXPECT_EQ(format_text_operand_bytes(code), info.operands) << c;
    }
}

TEST(FormatDecimal, Numbers) {
    EXPECT_EQ(format_decimal(0), "0");
    EXPECT_EQ(format_decimal(-32768), "-32768");
    std::string t = "(";
    append_format_pattern(t, "E!.!E!", {12, 4, 3});
    EXPECT_EQ(t, "(E12.4E3");
    EXPECT_EQ(variable_format_value_type(2), 2);
    EXPECT_EQ(variable_format_value_type(9), 4);
}

TEST_F(FormatEncodeTest, PlanGivesEachVariablePieceItsWrite) {
    const front::FormatStream* s = check("(I<N>,T<W>)");
    EncodedFormat f = encode_format(s, expressions_);
    ASSERT_EQ(f.internal_error, 0);
    VariableFormatPlan p = plan_variable_format(f, {"t1", "t2"}, {"n", "w"}, {3, 2}, 5, false);
    ASSERT_EQ(p.parts.size(), 5u);
    EXPECT_EQ(p.parts[1].temporary, "t1");
    EXPECT_EQ(p.parts[3].temporary, "t2");
    EXPECT_EQ(p.parts[2].text, ",T");
    EXPECT_EQ(p.length, 2 + 25 + 2 + 25 + 1);
    ASSERT_EQ(p.writes.size(), 2u);
    // The INTEGER(2) value is written as INTEGER(2): its item has type 2, length 2.
    const IoBlockBytes item = lay_out_list(p.writes[1].item, false);
    EXPECT_EQ(item.bytes[1], 2);
    EXPECT_EQ(item.bytes[4], 2);
    EXPECT_EQ(p.writes[1].control.lists[1].entries[4].operand, "t2");
    // A piece without a temporary gives no plan.
    EXPECT_TRUE(plan_variable_format(f, {"t1"}, {"n"}, {3}, 5, false).parts.empty());
}

// WRITE (6,10) 42 with 10 FORMAT (I<N>, ' don''t'): the internal WRITE of
// N into T, then the WRITE's block with the text "(I" // T // ",' don''t')".
TEST_F(FormatEncodeTest, StatementWithAVariableFormat) {
    const front::FormatStream* s = check("(I<N>, ' don''t')");
    VariableFormatPlan p = plan_variable_format(encode_format(s, expressions_), {"T"}, {"n"}, {3}, 20, false);
    ASSERT_EQ(p.writes.size(), 1u);
    EXPECT_EQ(p.writes[0].control.entries, 11u);
    EXPECT_EQ(p.writes[0].control.flags_b, 0x82);
    EXPECT_EQ(p.length, 38);
    IoControlInput in;
    in.statement = 151;
    IoSpecifier unit;
    unit.code = io_spec::kUnit;
    unit.value.name = "const:6";
    IoSpecifier fmt;
    fmt.code = io_spec::kFmt;
    in.specifiers = {unit, fmt};
    in.format.form = 2;
    in.format.operand = IoOperand{"text", 17, "const:38"};
    IoControlBlock b = build_io_control_list(in);
    EXPECT_EQ(b.flags_b, 0x42);
    ASSERT_EQ(b.lists.size(), 2u);
    const IoBlockBytes fd = lay_out_list(b.lists[1], false);
    ASSERT_EQ(fd.fixups.size(), 2u);
    EXPECT_EQ(fd.fixups[0].operand, "text");
    EXPECT_EQ(fd.fixups[1].operand, "const:38");
}

// The internal WRITE of a variable piece's value is the shared golden block.
TEST(VariableFormatWrite, IsTheSharedInternalWriteBlock) {
    const io_cases::Case* golden = nullptr;
    for (const io_cases::Case& c : io_cases::cases())
        if (std::string(c.name) == "internal_write") golden = &c;
    ASSERT_NE(golden, nullptr);
    VariableFormatWrite w = build_variable_format_write("T", "const:25", "V", 3, 14, false);
    ASSERT_FALSE(w.control.refused);
    EXPECT_EQ(w.control.entries, 11u);
    const IoBlockBytes chain = lay_out_chain({w.control.lists[0], w.item}, false);
    EXPECT_EQ(chain.bytes, golden->lists[0]);
    ASSERT_EQ(w.control.lists.size(), 2u);
    EXPECT_EQ(lay_out_list(w.control.lists[1], false).bytes, golden->lists[1]);
    // 64-bit: the line an eight-byte word at +8, the unit at +16.
    VariableFormatWrite w64 = build_variable_format_write("T", "const:25", "V", 3, 14, true);
    const IoBlockBytes c64 = lay_out_chain({w64.control.lists[0], w64.item}, true);
    EXPECT_EQ(c64.bytes[8], 14);
    ASSERT_FALSE(c64.fixups.empty());
    EXPECT_EQ(c64.fixups[0].offset, 16u);
}

}  // namespace
}  // namespace rzq::lower
