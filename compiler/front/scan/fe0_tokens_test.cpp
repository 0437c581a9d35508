#include "front/scan/fe0_tokens.h"

#include <gtest/gtest.h>

#include <string>

namespace rzq::scan {
namespace {

TEST(Fe0Tokens, BlanksNeverEndANameOrNumber) {
    TokenReader a("END DO", {}), b("ENDDO", {});
    a.next();
    b.next();
    EXPECT_EQ(a.token, "ENDDO");
    EXPECT_EQ(a.token, b.token);
    EXPECT_EQ(a.delimiter, kDelimEnd);
    EXPECT_EQ(a.kind, kTokenName);
}

TEST(Fe0Tokens, DelimitersAndCharacterConstants) {
    TokenReader r("CALL S('a,b')", {});
    r.next();
    EXPECT_EQ(r.token, "CALLS");
    EXPECT_EQ(r.delimiter, kDelimOpen);
    r.next();
    EXPECT_EQ(r.kind, kTokenConstant);
    EXPECT_EQ(r.delimiter, kDelimClose);
    r.next();
    EXPECT_EQ(r.kind, kTokenNone);
    EXPECT_EQ(r.delimiter, kDelimEnd);

    TokenReader x("X(1) = 2", {});
    x.next();
    EXPECT_EQ(x.token, "X");
    EXPECT_EQ(x.delimiter, kDelimOpen);
}

TEST(Fe0Tokens, HollerithConstantCoversItsCount) {
    TokenReader r("5HAB,CD", {});
    r.next();
    EXPECT_EQ(r.kind, kTokenConstant);
    EXPECT_EQ(r.delimiter, kDelimEnd);
    TokenReader big("999999HX", {});
    big.next();
    EXPECT_EQ(big.kind, kTokenConstant);   // count capped, stops at the end
    EXPECT_EQ(big.delimiter, kDelimEnd);
}

TEST(Fe0Tokens, LongNamesAreCountedButCut) {
    std::string name(300, 'A');
    TokenReader r(name, {});
    r.next();
    EXPECT_EQ(r.length, 300u);
    EXPECT_EQ(r.token.size(), 241u);
}

TEST(Fe0Tokens, DoubleColonAcrossBlanks) {
    for (const char* t : {"A::B", "A: :B"}) {
        TokenReader r(t, {});
        r.next();
        EXPECT_EQ(r.token, "A") << t;
        EXPECT_EQ(r.delimiter, kDelimDoubleColon) << t;
        r.next();
        EXPECT_EQ(r.token, "B") << t;
    }
    TokenReader c("L: DO", {});
    c.next();
    EXPECT_EQ(c.delimiter, kDelimColon);
}

TEST(Fe0Tokens, OtherSpecialCharactersEndTheTokenAndAreConsumed) {
    TokenReader r("A+B", {});
    r.next();
    EXPECT_EQ(r.token, "A");
    EXPECT_EQ(r.delimiter, kDelimOther);
    r.next();
    EXPECT_EQ(r.token, "B");
    EXPECT_EQ(r.delimiter, kDelimEnd);
}

TEST(Fe0Tokens, KeepCaseAndHollerithCount) {
    TokenReader r("Abc", {});
    r.keep_case = true;
    r.next();
    EXPECT_EQ(r.token, "Abc");
    TokenReader d("12 X", {});
    d.next();
    EXPECT_EQ(d.kind, kTokenDigits);
    EXPECT_EQ(d.hollerith_count(), 12u);
    EXPECT_EQ(d.delimiter, kDelimOther);   // the letter is read again
    d.next();
    EXPECT_EQ(d.token, "X");
}

}  // namespace
}  // namespace rzq::scan
