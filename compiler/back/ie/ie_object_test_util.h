// The object tests' last step: the expanded unit written through the frame
// pass, code output and the COFF writer into a temporary object, and that
// object's disassembly.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "back/code_output.h"
#include "back/coff_writer.h"
#include "back/data_emitter.h"
#include "back/ie/ie_test_support.h"
#include "back/object_output.h"
#include "il/backend_env.h"

namespace rzq::back::ie::testing {

// The disassembly of the unit written as the object `name` (empty after a
// failure, which the test reports).
inline std::string write_and_disassemble(const std::string& name) {
    std::string path = ::testing::TempDir() + name;
    std::FILE* out = tool::begin_object_output(path.c_str(), "rzq_ie_tests", "ie.f90");
    if (!out) {
        ADD_FAILURE() << "cannot open " << path;
        return {};
    }
    il::backend_env().module_id = 0x8a;
    il::backend_env().phase_name = "CO";
    declare_external_symbols();
    co_phase();
    obj_end_unit();
    finish_code_output();
    obj_write_file();
    EXPECT_EQ(std::fclose(out), 0);
    reset_code_output();
#ifdef RZQ_LLVM_OBJDUMP
    std::string dis = run_command(std::string(RZQ_LLVM_OBJDUMP) + " -d " + path + " 2>&1");
#else
    std::string dis;
#endif
    std::remove(path.c_str());
    return dis;
}

}  // namespace rzq::back::ie::testing
