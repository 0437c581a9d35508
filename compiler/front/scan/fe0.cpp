// The FE0 phase: reads the source through the line readers, classifies and
// nests the statements into program units and, when the whole file is read
// at once, orders the units by USE.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "driver/base/command_line.h"
#include "driver/base/context.h"
#include "front/scan/fe0.h"
#include "front/scan/lines.h"
#include "front/scan/units.h"

namespace rzq::scan {

namespace {

using driver::CompilerContext;
using driver::ctx;
using driver::UnitEntry;

// Units read ahead in unit-at-a-time mode, handed out one per run.
struct HandOut {
    std::vector<UnitEntry*> units;
    std::size_t next = 0;
};
HandOut hand_out;

void* allocate(void*, std::size_t size, bool unit_area) {
    CompilerContext& c = ctx();
    driver::WorkArea* a = unit_area ? c.areas[driver::kFileArea] : c.areas[driver::kScratchArea];
    return driver::work_area_alloc_aligned(a, static_cast<std::uint32_t>(size));
}

void enter_source_file(const char* text, std::size_t length) {
    std::string_view name(text, length);
    // The preprocessor's "<built-in>" and "<command-line>" are no files.
    if (name.size() >= 2 && name.front() == '<' && name.back() == '>') return;
    CompilerContext& c = ctx();
    for (driver::SourceFileEntry* e = c.source_files; e; e = e->next)
        if (name == std::string_view(e->name, e->name_length)) return;
    std::size_t size = (offsetof(driver::SourceFileEntry, name) + name.size() + 1 + 3) & ~std::size_t{3};
    auto* e = static_cast<driver::SourceFileEntry*>(
        driver::work_area_alloc(c.areas[driver::kFileArea], static_cast<std::uint32_t>(size)));
    std::memset(static_cast<void*>(e), 0, size);
    e->name_length = static_cast<std::uint16_t>(name.size());
    e->fixed_form = c.current_options ? c.current_options->fixed_form : 1;
    std::memcpy(e->name, name.data(), name.size());
    if (c.last_source_file) c.last_source_file->next = e;
    else c.source_files = e;
    c.last_source_file = e;
}

struct Chain {
    LineRecord* first = nullptr;
    LineRecord* last = nullptr;
    LineRecord* initial = nullptr;
};

Chain make_records(UnitBuilder& b, const ScannedStatement& st, const UnitHooks& hooks) {
    Chain ch;
    for (std::size_t i = 0; i < st.lines.size(); ++i) {
        const ScanLine& s = st.lines[i];
        LineRecord* r;
        if (s.record_flags & kRecFileMarker) {
            r = b.make_file_marker(s.text, s.kind);
            r->flags = s.record_flags;
            // INCLUDE files and the files line markers name.
            if (hooks.file_entered) hooks.file_entered(s.text.data(), s.text.size());
            b.file_name = std::string_view(r->text(), s.text.size());
        } else {
            r = b.make_record(s.text);
            r->line = static_cast<std::int32_t>(s.line_number);
            r->kind = s.kind;
            r->start_column = s.start_column;
            r->part_length = s.part_length;
            r->flags_byte = s.flags_byte;
            r->diagnostics = s.diagnostics;
            r->label = s.label;
            r->flags = s.record_flags;
        }
        if (ch.last) ch.last->next = r;
        else ch.first = r;
        ch.last = r;
        if (static_cast<int>(i) == st.initial) ch.initial = r;
    }
    return ch;
}

void unit_started(void*, UnitEntry* unit, bool first) {
    CompilerContext& c = ctx();
    if (!first) driver::renew_scratch_area();
    unit->scratch_area = c.areas[driver::kScratchArea];
    c.current_unit = unit;   // messages of the scan go to the unit being read
}

// The scan in progress: an option line at the head of the next unit gives
// the ended unit its options and resets them before it is applied.
struct Scan {
    const UnitHooks* hooks = nullptr;
    UnitBuilder* builder = nullptr;
    bool reset_done = false;
};
Scan active_scan;

void scan_unit_started(void* owner, UnitEntry* unit, bool first) {
    if (!first && !active_scan.reset_done && active_scan.hooks->options_reset)
        active_scan.hooks->options_reset();
    active_scan.reset_done = false;
    if (active_scan.hooks->unit_started) active_scan.hooks->unit_started(owner, unit, first);
}

class SplittingSource final : public LineSource {
public:
    explicit SplittingSource(LineSource& inner) : inner_(inner) {}
    int read(char* buffer, std::uint32_t* length) override { return inner_.read(buffer, length); }
    int open_include(const std::string& name, std::string& full_name) override {
        return inner_.open_include(name, full_name);
    }
    int include_depth() const override { return inner_.include_depth(); }
    void option_line(const std::string& text, bool first_unit) override {
        if (active_scan.builder && active_scan.builder->unit_ending() && !active_scan.reset_done) {
            active_scan.builder->take_ended_unit_options();
            if (active_scan.hooks->options_reset) active_scan.hooks->options_reset();
            active_scan.reset_done = true;
        }
        inner_.option_line(text, first_unit);
    }
    std::string source_name() const override { return inner_.source_name(); }
    void read_again() override { inner_.read_again(); }
    void set_source_name(const std::string& name) override { inner_.set_source_name(name); }

private:
    LineSource& inner_;
};

// The next unit starts from the file's options, with no option line applied.
void reset_unit_options() {
    driver::restore_option_block();
    ctx().unit_line_seen = 0;
}

UnitOptions unit_options_from(const driver::OptionBlock& block, const LineOptions& lines) {
    UnitOptions o;
    o.classify.text.backslash_escapes = lines.backslash_escapes;
    o.classify.text.multibyte = lines.multibyte;
    o.classify.managed = lines.managed;
    o.classify.language_level = lines.language_level;
    o.classify.free_form = !lines.fixed_form;
    o.keep_case = block.a_U != 0;
    o.fixed_form = lines.fixed_form;
    return o;
}

void hand_out_next() {
    CompilerContext& c = ctx();
    UnitEntry* u = hand_out.units[hand_out.next++];
    u->next = nullptr;
    *c.current_options = u->options;
    c.current_unit = u;
    if (hand_out.next >= hand_out.units.size()) {
        hand_out = HandOut{};
        c.end_of_source = 1;
    }
}

}  // namespace

UnitEntry* fe0_scan(LineSource& source, const driver::OptionBlock& block, const UnitHooks& hooks) {
    LineOptions lo = line_options_from(block);
    SplittingSource splitting(source);
    StatementReader reader(splitting, lo);
    UnitBuilder b(unit_options_from(block, lo), hooks.allocate, hooks.owner);
    active_scan = Scan{&hooks, &b, false};
    b.unit_started = &scan_unit_started;
    b.unit_options = hooks.options;
    std::string top = source.source_name();
    b.file_name = top;
    b.begin();
    ScannedStatement st;
    bool any_unit_done = false;
    while (reader.next(st)) {
        Chain ch = make_records(b, st, hooks);
        if (ch.first) {
            if (ch.initial && !st.include_line) {
                b.classifier.openmp_pending = st.openmp_directive;
                b.add_statement(ch.first, ch.last, ch.initial, st.text);
            } else {
                b.add_lines(ch.first, ch.last);
            }
        }
        if (b.units() && b.units()->next) any_unit_done = true;
        reader.set_first_unit(!any_unit_done);
        reader.set_unit_head(b.nesting_state() == 1);
        if (st.end_of_input) break;
    }
    UnitEntry* units = b.finish(hooks.options);
    active_scan = Scan{};
    return units;
}

void fe0_run() {
    CompilerContext& c = ctx();
    if (!c.whole_file && !hand_out.units.empty()) {
        hand_out_next();
        return;
    }
    driver::open_work_area(c.areas[driver::kScratchArea], 0, 4, driver::kPageArea);
    driver::open_work_area(c.areas[driver::kFileArea], 0, 4, driver::kPageArea);
    c.current_unit = nullptr;
    UnitHooks hooks;
    hooks.allocate = &allocate;
    hooks.unit_started = &unit_started;
    hooks.file_entered = &enter_source_file;
    hooks.options_reset = &reset_unit_options;
    hooks.options = c.current_options;
    UnitEntry* units = fe0_scan(frame_line_source(), *c.current_options, hooks);
    bool keep_case = c.current_options->a_U != 0;
    // Modules come before their users in every mode, so that a module
    // written after its users in the file is compiled first.
    order_units_by_use(units, keep_case);
    driver::close_work_area(c.areas[driver::kScratchArea], 1);
    c.end_of_source = 1;
    if (c.whole_file) {
        UnitEntry** link = &c.unit_list;
        while (*link) link = &(*link)->next;
        *link = units;
        return;
    }
    // One unit per run: the rest wait, in compile order.
    c.end_of_source = 0;
    for (UnitEntry* u = units; u; u = u->next) hand_out.units.push_back(u);
    std::stable_sort(hand_out.units.begin(), hand_out.units.end(),
                     [](const UnitEntry* a, const UnitEntry* b) { return a->order < b->order; });
    hand_out_next();
}

}  // namespace rzq::scan
