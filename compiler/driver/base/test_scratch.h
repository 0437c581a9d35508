// The scratch folder of the running test: one level deep in the temporary
// folder, named by the process and the test (a parameterized test's '/'
// becomes '_'), so parallel test processes never share one.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"

namespace rzq::testing_support {

inline std::filesystem::path test_scratch_folder(const std::string& prefix) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + "_" + std::to_string(rzq::platform::process_id()) + "_" +
                       info->test_suite_name() + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return std::filesystem::temp_directory_path() / name;
}

}  // namespace rzq::testing_support
