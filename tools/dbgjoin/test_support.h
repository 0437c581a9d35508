// Test fixture of dbgjoin: a scratch directory that is the working
// directory while a test runs, an environment of its own and the captured
// messages.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tools/common/test_support.h"
#include "tools/dbgjoin/context.h"

namespace rzq::dbgjoin::test {

class Scratch : public tools::test::Scratch {
protected:
    Context context()
    {
        return Context{out_, [this](const char *name) -> std::optional<std::string> {
                           auto it = env_.find(name);
                           if (it == env_.end())
                               return std::nullopt;
                           return it->second;
                       }};
    }
    std::string output() const { return out_.str(); }

    std::map<std::string, std::string> env_;
    std::ostringstream out_;
};

}  // namespace rzq::dbgjoin::test
