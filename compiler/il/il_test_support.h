// A back-end run for tests: the compiler's pools, an empty compile unit made
// current, fresh constant tables and type descriptors.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "il/backend_env.h"
#include "il/constants.h"
#include "il/memory_pool.h"
#include "il/records.h"
#include "il/unit_records.h"

namespace rzq::il::testing {

// Everything written to a scratch stream so far; later writes append.
inline std::string stream_text(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string s;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) s.append(buffer, n);
    std::fseek(file, 0, SEEK_END);
    return s;
}

class BackendRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool created = [] {
            create_il_pools();
            return true;
        }();
        (void)created;
        set_address_size(0);
        BackendEnvironment& env = backend_env();
        env.phase_name = "FFE";
        env.module_id = 0;
        env.alignment_switch = nullptr;
        env.pool_check_level = 0;
        env.error_stream = nullptr;
        cud_.kind = kind::kCud;
        env.compile_unit = &cud_;
        rebuild_constant_tables();
    }
    void TearDown() override {
        release_unit_pools();
        backend_env().compile_unit = nullptr;
        backend_env().error_stream = nullptr;
        set_address_size(0);
    }

    Cud cud_{};
    Pud unit_{};
};

// Collects what is written on the back end's error stream.
class ErrorCapture {
public:
    ErrorCapture() : file_(std::tmpfile()) { backend_env().error_stream = file_; }
    ~ErrorCapture() {
        backend_env().error_stream = nullptr;
        std::fclose(file_);
    }
    std::string text() { return stream_text(file_); }

private:
    std::FILE* file_;
};

}  // namespace rzq::il::testing
