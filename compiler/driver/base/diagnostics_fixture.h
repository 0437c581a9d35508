// The diagnostics tests' fixture: a context with two source files and a
// unit to queue messages on.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "driver/base/catalogues.h"
#include "driver/base/command_line.h"
#include "driver/base/diagnostics.h"
#include "driver/base/frame_test_util.h"
#include "driver/base/unit_entry.h"

namespace rzq::driver::frame_test {

class Diagnostics : public frame_test::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        std::memcpy(context_.phase_name, "FE1 ", 5);
        context_.current_options->long_message_texts = 0;
        context_.source_name = "t.f90";
        add_file("t.f90");
        add_file("inc.h");
        unit_.name = "P";
        unit_.name_length = 1;
        context_.current_unit = &unit_;
        context_.unit_list = &unit_;
    }

    void add_file(const char* name) {
        std::size_t n = std::strlen(name);
        auto* e = static_cast<SourceFileEntry*>(permanent_alloc(offsetof(SourceFileEntry, name) + n + 1));
        e->name_length = static_cast<std::uint16_t>(n);
        std::memcpy(e->name, name, n + 1);
        if (context_.last_source_file)
            context_.last_source_file->next = e;
        else
            context_.source_files = e;
        context_.last_source_file = e;
    }

    void queue(int number, int line, int column, const char* file = "t.f90",
               const char* insert = nullptr) {
        DiagnosticRecord r{};
        r.number = static_cast<std::uint16_t>(number);
        r.line = line;
        r.column = static_cast<std::uint16_t>(column);
        if (file) {
            r.file_name = file;
            r.file_name_length = static_cast<std::uint16_t>(std::strlen(file));
        }
        if (insert) {
            r.insert_count = 1;
            r.inserts[0] = insert;
        }
        queue_unit_message(r);
    }

    std::string text(int number) {
        char digits[5];
        std::snprintf(digits, sizeof digits, "%04d", number);
        return lookup_message_text(digits) + 2;
    }

    char letter(int number) {
        char digits[5];
        std::snprintf(digits, sizeof digits, "%04d", number);
        return lookup_message_text(digits)[0];
    }

    std::string printed() {
        print_unit_messages();
        return messages();
    }

    UnitEntry unit_{};
};

}  // namespace rzq::driver::frame_test
