// A compiler context whose unit collects the diagnostics the optimizer
// issues, and statement records to issue them at.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/base/option_block.h"
#include "driver/base/unit_entry.h"
#include "front/const/diagnostic_api.h"
#include "il/records.h"

namespace rzq::opt::testing {

struct IssuedMessage {
    int number;
    int line;
    std::string insert;
};

class MessageCapture {
public:
    MessageCapture() {
        driver::create_context(&context_, areas_, 16, "qcx");
        context_.message_directory = RZQ_MSG_DIR;
        context_.current_options = &block_;
        context_.current_unit = &entry_;
        std::strcpy(file_.text, "t.f90");
        file_.record.length = 5;
    }
    ~MessageCapture() {
        if (driver::g_context == &context_) driver::g_context = nullptr;
    }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    // A statement record of the line in t.f90.
    il::Record* statement(int line) {
        auto* s = &statements_[used_++ % kStatements];
        *s = front::StatementPosition{};
        s->head.kind = il::kind::kSib;
        s->head.line = line;
        s->file = &file_.record;
        s->statement_number = line;
        return reinterpret_cast<il::Record*>(s);
    }
    std::vector<IssuedMessage> issued() const {
        std::vector<IssuedMessage> v;
        for (const driver::MessageGroup* g = entry_.message_groups; g; g = g->next)
            for (const driver::QueuedMessage* f = g->first; f; f = f->next_file)
                for (const driver::QueuedMessage* m = f; m; m = m->next)
                    v.push_back({m->number, m->line, m->insert_count && m->inserts[0] ? m->inserts[0] : ""});
        return v;
    }
    std::vector<int> numbers() const {
        std::vector<int> v;
        for (const IssuedMessage& m : issued()) v.push_back(m.number);
        return v;
    }
    const void* reported_unit() const { return context_.diagnostic_context; }

private:
    struct FileName {
        front::FileNameRecord record{};
        char text[16];
    };
    static constexpr int kStatements = 16;
    driver::CompilerContext context_{};
    driver::WorkArea areas_[driver::kWorkAreaCount]{};
    driver::OptionBlock block_{};
    driver::UnitEntry entry_{};
    FileName file_{};
    front::StatementPosition statements_[kStatements]{};
    int used_ = 0;
};

}  // namespace rzq::opt::testing
