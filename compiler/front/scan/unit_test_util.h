// Test helpers over FE0's unit list: zeroed record storage for its hooks,
// kept until the store goes, and a scan of in-memory files.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "front/scan/fe0.h"
#include "front/scan/line_test_util.h"

namespace rzq::scan::testing {

class RecordStore {
public:
    RecordStore() = default;
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;
    ~RecordStore() {
        for (void* p : blocks_) std::free(p);
    }
    void* allocate(std::size_t size) {
        void* p = std::calloc(1, size);
        blocks_.push_back(p);
        return p;
    }
    // A line record of the kind holding the text, flagged as starting a line.
    LineRecord* line_record(std::uint8_t kind, std::int32_t line, const std::string& text) {
        auto* r = static_cast<LineRecord*>(allocate(sizeof(LineRecord) + text.size() + 1));
        std::memcpy(r->text(), text.data(), text.size());
        r->text_length = static_cast<std::int16_t>(text.size());
        r->kind = kind;
        r->line = line;
        r->flags = kRecLineStart;
        return r;
    }
    // The hooks of a scan whose records the store keeps, with the options
    // every unit gets.
    UnitHooks hooks(const driver::OptionBlock& options) {
        UnitHooks h;
        h.allocate = &allocate_for;
        h.owner = this;
        h.options = &options;
        return h;
    }
    // FE0 over the files, with the options as each unit's.
    driver::UnitEntry* scan(const Files& files, const driver::OptionBlock& options) {
        MemorySource source(files);
        return fe0_scan(source, options, hooks(options));
    }

private:
    std::vector<void*> blocks_;
    static void* allocate_for(void* owner, std::size_t size, bool) {
        return static_cast<RecordStore*>(owner)->allocate(size);
    }
};

}  // namespace rzq::scan::testing
