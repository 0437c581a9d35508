// Program-unit nesting and the unit split: turns classified statements into
// the unit list, each unit with its line records and nesting tree; and the
// ordering of units so that a module comes before the units that use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "front/scan/classify.h"
#include "front/const/records.h"

namespace rzq::scan {

struct UnitOptions {
    ClassifyOptions classify;
    bool keep_case = false;   // names keep their case (-AU)
    bool fixed_form = false;
};

class UnitBuilder {
public:
    // Zeroed record storage (the unit and line areas in FE0, the heap in tests).
    using Allocator = void* (*)(void* owner, std::size_t size, bool unit_area);

    UnitBuilder(const UnitOptions& options, Allocator allocate, void* owner);

    // A line record with its text (NUL-terminated after it).
    LineRecord* make_record(std::string_view text);
    // A file-marker record naming the file.
    LineRecord* make_file_marker(std::string_view file_name, std::uint8_t depth);

    // Appends lines that belong to no statement (comments, markers, option
    // lines), linked first..last.
    void add_lines(LineRecord* first, LineRecord* last);
    // Appends one statement's records (first..last, the statement's own
    // records from `initial` on; lines before it are comments or markers)
    // and classifies its text.
    void add_statement(LineRecord* first, LineRecord* last, LineRecord* initial, std::string_view text);
    // Opens the first unit before any line is read, so that messages of the
    // lines at its head have a unit to go to.
    void begin();
    // The end of the input; the options are copied to the last unit.
    driver::UnitEntry* finish(const driver::OptionBlock* options);

    // Called at a split with the options to copy to the ended unit; the
    // builder asks for the options to start the next unit with.
    const driver::OptionBlock* unit_options = nullptr;
    std::string_view file_name;   // current file, for the marker after END
    // Called when a unit begins (first: the input's first unit).
    void (*unit_started)(void* owner, driver::UnitEntry* unit, bool first) = nullptr;

    // An END has ended the unit and the next unit has not begun yet.
    bool unit_ending() const { return end_record_ != nullptr; }
    // Copies the options to the ended unit now (before an option line of the
    // next unit changes them).
    void take_ended_unit_options();

    Classifier classifier;
    driver::UnitEntry* units() const { return first_unit_; }
    std::uint8_t nesting_state() const { return classifier.nesting_state; }

private:
    UnitOptions options_;
    Allocator allocate_;
    void* owner_;
    driver::UnitEntry* first_unit_ = nullptr;
    driver::UnitEntry* unit_ = nullptr;
    LineRecord* tail_ = nullptr;
    LineRecord* end_record_ = nullptr;   // last record of an END that ended the unit
    UnitScopeNode* scope_ = nullptr;
    // The node open_unit_scope added last and the list it went on.
    UnitScopeNode** added_list_ = nullptr;
    UnitScopeNode* added_node_ = nullptr;
    std::uint8_t saved_state_ = 1;
    std::int32_t interface_depth_ = 0;
    bool debug_packet_ = false;
    // After a CONTAINS inside an internal procedure: the procedures nested
    // there are passed over, up to the END of the internal procedure.
    bool nested_procedures_ = false;
    std::int32_t nested_depth_ = 0;       // procedure headers open among them
    std::int32_t nested_interfaces_ = 0;  // interface blocks open among them
    // A procedure header in a main program or external procedure without
    // CONTAINS, and its scope, until its END decides (kByteImpliedContains).
    LineRecord* unsure_header_ = nullptr;
    UnitScopeNode* unsure_scope_ = nullptr;
    // The scope a contained procedure's first statement opened when it is
    // no header (a subroutine is assumed): a header in it ends it.
    UnitScopeNode* assumed_scope_ = nullptr;
    std::string_view text_;
    // The DO, IF, SELECT CASE, WHERE and FORALL constructs open in the
    // current scope, innermost last: the kind letter and, for a DO loop
    // that ends on a label, the label.
    struct OpenConstruct {
        char kind;
        std::uint32_t label;
    };
    std::vector<OpenConstruct> constructs_;

    bool pass_over_nested(std::uint8_t c, LineRecord* first, LineRecord* last, LineRecord* initial);

    driver::UnitEntry* new_unit();
    void append(LineRecord* first, LineRecord* last);
    void split_if_pending(const LineRecord* first, const LineRecord* last);
    il::Spl* make_name(std::string_view folded, std::string_view original);
    void set_unit_name(il::Spl* name);
    void open_unit_scope(std::uint8_t code);
    void enter(std::uint8_t code);                  // 1 -> 2; 3, 5, 7 -> scope
    void enter_assumed(std::uint8_t code);          // enter, noting a scope no header opened
    void nest(std::uint8_t code, LineRecord* first);
    bool follow_constructs(std::uint8_t code, const LineRecord* initial);
    void end_statement();
    il::Spl* read_unit_header_name(std::uint8_t code, bool* no_result);
    il::Spl* read_function_name();
    il::Spl* token_name(TokenReader& r);
    LineRecord* split_action(LineRecord* r, std::uint8_t code);
    LineRecord* split_action_fixed(LineRecord* r, std::uint8_t code);
    void action_of(std::uint8_t code, std::uint8_t* action, bool* executable) const;
    bool default_given_ = false;
    bool options_taken_ = false;     // the ended unit has its options   // the header reader gave a default name
};

// Orders the units of the list by USE: a module gets a lower order number
// than the units that use it.
void order_units_by_use(driver::UnitEntry* list, bool keep_case);

}  // namespace rzq::scan
