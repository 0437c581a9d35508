#include "driver/base/catalogues.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/base/catalogue_format.h"
#include "driver/base/frame_test_util.h"

namespace rzq::driver {
namespace {

class Catalogues : public frame_test::FrameFixture {
protected:
    std::string catalogue(const std::string& name, const std::vector<std::string>& texts) {
        auto bytes = encode_catalogue(texts);
        return write(name, std::string(bytes.begin(), bytes.end()));
    }
    std::string dir() const { return dir_.string(); }
};

TEST_F(Catalogues, NumbersOutsideTheCountAnswerTheDefault) {
    std::vector<std::string> texts;
    for (int i = 1; i <= 10; ++i) texts.push_back("i text " + std::to_string(i));
    catalogue("count10", texts);
    struct {
        const char* key;
        const char* expect;
    } cases[] = {
        {"count10:0001", "i text 1"}, {"count10:0010", "i text 10"}, {"count10:10", "i text 10"},
        {"count10:0011", "dflt"},     {"count10:0000", "dflt"},      {"count10", "dflt"},
        {"count10:", "dflt"},         {"count10:00x1", "dflt"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_STREQ(read_catalogue_message(c.key, "dflt", dir().c_str()), c.expect);
    }
    EXPECT_STREQ(read_catalogue_message("count10:0099", nullptr, dir().c_str()),
                 "Message not found!!\n");
}

TEST_F(Catalogues, MalformedCatalogueAnswersTheDefault) {
    struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"short_file", {0, 0}},
        {"count_past_offsets", {0, 0, 0, 9, 0, 0, 0, 8, 'x', 0}},
        {"offset_past_end", {0, 0, 0, 1, 0, 0, 1, 0, 'x', 0}},
        {"no_nul", {0, 0, 0, 1, 0, 0, 0, 8, 'i', ' ', 'x'}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.name, std::string(c.bytes.begin(), c.bytes.end()));
        std::string key = std::string(c.name) + ":0001";
        EXPECT_STREQ(read_catalogue_message(key.c_str(), "dflt", dir().c_str()), "dflt");
    }
}

TEST_F(Catalogues, UnreadableCatalogueIsTriedAgain) {
    EXPECT_STREQ(read_catalogue_message("later:0001", "dflt", dir().c_str()), "dflt");
    catalogue("later", {"w now"});
    EXPECT_STREQ(read_catalogue_message("later:0001", "dflt", dir().c_str()), "w now");
}

TEST_F(Catalogues, DirectoryMayUseBackslashes) {
    catalogue("sub/bs", {"s found"});
    std::string d = dir() + "\\sub";
    EXPECT_STREQ(read_catalogue_message("bs:0001", "dflt", d.c_str()), "s found");
}

TEST_F(Catalogues, ShortTextsBeforeTheFirstPhase) {
    // 1431 has distinct short and long texts in the installed catalogues.
    std::string shorter = read_catalogue_message("rzq_smsg:1431", "x", RZQ_MSG_DIR);
    std::string longer = read_catalogue_message("rzq_lmsg:1431", "x", RZQ_MSG_DIR);
    ASSERT_NE(shorter, longer);
    context_.current_options->long_message_texts = 1;
    EXPECT_EQ(lookup_message_text("1431"), shorter);
    std::memcpy(context_.phase_name, "FE1 ", 5);
    EXPECT_EQ(lookup_message_text("1431"), longer);
    context_.current_options->long_message_texts = 0;
    EXPECT_EQ(lookup_message_text("1431"), shorter);
}

TEST_F(Catalogues, JapaneseLocaleNeedsTheExactValue) {
    struct {
        const char* value;
        bool japanese;
    } cases[] = {{"00000411", true}, {"00000409", false}, {"000004110", false},
                 {"0000041", false}, {"", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.value);
        ::setenv(platform::kLocaleVariable, c.value, 1);
        EXPECT_EQ(is_japanese_locale(), c.japanese);
    }
    ::unsetenv(platform::kLocaleVariable);
    EXPECT_FALSE(is_japanese_locale());
}

TEST_F(Catalogues, MissingDirectoryPrintsTheBuiltInText) {
    // Catalogues stay cached for the process: the child must start afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    context_.message_directory = "/nonexistent/rzq/msg";
    EXPECT_EXIT(
        {
            // The child exits here: its own scratch folder goes first.
            std::filesystem::remove_all(dir_);
            ::dup2(2, 1);
            lookup_message_text("0006");
        },
        ::testing::ExitedWithCode(1), "(^|\n)qcx: Message directory not found\\.\n$");
    context_.command_name = "zt95";
    ::setenv(platform::kLocaleVariable, "00000411", 1);
    EXPECT_EXIT(
        {
            // The child exits here: its own scratch folder goes first.
            std::filesystem::remove_all(dir_);
            ::dup2(2, 1);
            lookup_message_text("0006");
        },
        ::testing::ExitedWithCode(1), "(^|\n)zt95: メッセージディレクトリが見つかりません.\n$");
    ::unsetenv(platform::kLocaleVariable);
}

TEST_F(Catalogues, MissingMessageIsAnInternalError) {
    // 0003 has an empty entry in the catalogues.
    ASSERT_STREQ(read_catalogue_message("rzq_smsg:0003", "x", RZQ_MSG_DIR), "");
    context_.current_options->long_message_texts = 0;
    EXPECT_EXIT(
        {
            context_.message_stream = stderr;
            ::dup2(2, 1);
            lookup_message_text("0003");
        },
        ::testing::ExitedWithCode(1),
        "rzq0101i-u  Internal compiler error. Detailed code=3, current substep name=LIST\\.");
}

}  // namespace
}  // namespace rzq::driver
