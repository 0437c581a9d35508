// Every message number the compiler's code issues has an entry in the
// catalogue source: a missing one ends a run with internal error 101.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "driver/base/long_options.h"

namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<int> catalogue_numbers() {
    std::set<int> numbers;
    std::ifstream in(fs::path(RZQ_SOURCE_DIR) / "messages.txt");
    std::string line;
    static const std::regex entry(R"(^(\d{4}) [iwsu] ")");
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, entry)) numbers.insert(std::stoi(m[1]));
    return numbers;
}

TEST(MessageNumbers, EveryIssuedNumberIsCatalogued) {
    const std::set<int> known = catalogue_numbers();
    ASSERT_GT(known.size(), 100u);
    // The routines that take a message number as their first argument; every
    // number written in that argument (a conditional may give two) counts.
    static const std::regex call(
        R"(\b(message|at_line|at_statement|at_unit_start|reject|queue|symbol_message|report|)"
        R"(report_at_statement|report_at_statement_token|report_unsupported_managed|)"
        R"(report_fatal_error|report_fatal_unit_error|unit_pass_message|issue_diagnostic|)"
        R"(issue_diagnostic_at|issue_diagnostic_named|issue_backend_diagnostic)\(([^,;)]*))");
    static const std::regex number(R"(\b\d{3,4}\b)");
    const fs::path compiler = fs::path(RZQ_SOURCE_DIR).parent_path().parent_path();
    std::string missing;
    int calls = 0;
    for (const auto& e : fs::recursive_directory_iterator(compiler)) {
        const std::string name = e.path().filename().string();
        const std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        if (name.find("_test") != std::string::npos || name.find("fixture") != std::string::npos)
            continue;
        const std::string text = read_all(e.path());
        for (std::sregex_iterator c(text.begin(), text.end(), call), end; c != end; ++c) {
            const std::string argument = (*c)[2];
            for (std::sregex_iterator n(argument.begin(), argument.end(), number); n != end; ++n) {
                ++calls;
                if (!known.count(std::stoi(n->str())))
                    missing += n->str() + " (" + e.path().lexically_relative(compiler).string() + ")\n";
            }
        }
    }
    EXPECT_GT(calls, 100);
    EXPECT_EQ(missing, "");
}

// Catalogue grade letter by number.
std::map<int, char> catalogue_grades() {
    std::map<int, char> grades;
    std::ifstream in(fs::path(RZQ_SOURCE_DIR) / "messages.txt");
    std::string line;
    static const std::regex entry(R"(^(\d{4}) ([iwsu]) ")");
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, entry)) grades[std::stoi(m[1])] = m[2].str()[0];
    return grades;
}

TEST(MessageNumbers, NoSuppressibleMessageIsAnError) {
    const std::map<int, char> grades = catalogue_grades();
    std::string errors;
    int suppressible = 0;
    for (const auto& [number, grade] : grades) {
        if (!rzq::driver::is_suppressible_message(number)) continue;
        ++suppressible;
        if (grade != 'i' && grade != 'w') errors += std::to_string(number) + " " + grade + "\n";
    }
    EXPECT_GT(suppressible, 100);
    EXPECT_EQ(errors, "");
}

TEST(MessageNumbers, AnIgnoredReturnInAMainProgramOnlyWarns) {
    const std::map<int, char> grades = catalogue_grades();
    ASSERT_TRUE(grades.count(1308));
    EXPECT_EQ(grades.at(1308), 'w');
}

}  // namespace
