// Helpers of the FE0 tests: a unit builder over heap storage and statements
// written one per line.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "front/scan/units.h"

namespace rzq::scan::test {

class HeapBuilder {
public:
    explicit HeapBuilder(const UnitOptions& options = {}) : builder(options, &allocate, this) {
        builder.file_name = "t.f90";
    }
    ~HeapBuilder() {
        for (void* p : blocks_) std::free(p);
    }
    HeapBuilder(const HeapBuilder&) = delete;
    HeapBuilder& operator=(const HeapBuilder&) = delete;

    // One statement on a line of its own (with the label, if any); its
    // last record.
    LineRecord* statement(const std::string& text, std::uint32_t label = 0) {
        LineRecord* r = builder.make_record(text);
        r->line = ++line_;
        r->kind = kLineInitial;
        r->label = label;
        r->part_length = static_cast<std::uint16_t>(text.size());
        r->flags = kRecLineStart;
        builder.add_statement(r, r, r, text);
        return r;
    }
    LineRecord* comment(const std::string& text) {
        LineRecord* r = builder.make_record(text);
        r->line = ++line_;
        r->kind = kLineComment;
        builder.add_lines(r, r);
        return r;
    }
    driver::UnitEntry* finish() { return builder.finish(nullptr); }

    UnitBuilder builder;

private:
    std::vector<void*> blocks_;
    std::int32_t line_ = 0;
    static void* allocate(void* owner, std::size_t size, bool) {
        void* p = std::calloc(1, size);
        static_cast<HeapBuilder*>(owner)->blocks_.push_back(p);
        return p;
    }
};

inline std::vector<driver::UnitEntry*> unit_vector(driver::UnitEntry* u) {
    std::vector<driver::UnitEntry*> v;
    for (; u; u = u->next) v.push_back(u);
    return v;
}

inline std::string name_of(const il::Spl* n) { return n ? std::string(n->text(), n->length) : "<none>"; }

}  // namespace rzq::scan::test
