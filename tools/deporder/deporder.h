// deporder: puts Fortran sources in an order in which every source that
// defines a MODULE comes before the sources that USE it. It scans each
// source (both source forms, INCLUDE files, optionally through the C
// preprocessor), records its program units with their USE names, gives
// every source a module level and writes the sources from the highest
// level down: a plain list (-File) or a make-style object list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rzq::deporder {

// Names are compared and kept on their first 240 characters.
inline constexpr std::size_t kNameLimit = 240;

// Program-unit kinds.
enum UnitKind : int { kMainUnit = 1, kBlockDataUnit = 2, kSubroutineUnit = 5, kFunctionUnit = 6,
                      kModuleUnit = 7 };

struct Unit {
    int kind = kMainUnit;
    std::string name = "main";
    bool unnamed = true;
    std::vector<std::string> uses;   // module names of its USE statements, upper case
    std::uint32_t level = 0;   // module level, set by module_order
};

struct Source {
    std::string name;     // as named
    std::string object;   // file name without directory and suffix, then ".obj"
    int mark = 1;         // 2: free form by its suffix; 1: the default form
    std::vector<Unit> units;
    std::uint32_t level = 0;
};

// ---- statements ----------------------------------------------------------

// A statement's text made ready for classification: upper case, blanks and
// tabs taken out, each character or Hollerith constant replaced by one '\''.
std::string normalized_statement(std::string_view text);

// The statement code of a normalized statement in the given unit state
// (1 unit start ... 8 interface body): 0 when no rule applies.
int statement_code(std::string_view statement, int unit_state);

// Follows one program-unit list through the statements of one source.
class UnitTracker {
public:
    UnitTracker();
    // A line that is a statement or directive line (not a comment, blank
    // line, line marker, pragma, ident or $PRAGMA line): after a unit has
    // ended it starts the next one.
    void line_begins();
    // One complete statement (raw text, as the source holds it).
    void statement(std::string_view text);
    int state() const { return state_; }
    std::vector<Unit> take_units() { return std::move(units_); }

private:
    void step_other(int code);
    void read_name(std::string_view statement, std::size_t skip, bool search_word,
                   std::string_view word);

    std::vector<Unit> units_;
    int state_ = 1, saved_state_ = 1, interface_count_ = 0;
    bool ended_ = false;
};

// ---- sources -------------------------------------------------------------

struct ScanSettings {
    bool free_form = false;
    bool wide = false;   // fixed form: 255 columns instead of 72
    // The -I directories: searched for an INCLUDE file after the including
    // file's directory and the current one, as the compiler searches them.
    std::vector<std::string> include_dirs;
};

// The program units of a source whose text is given (INCLUDE files are read
// from disk; name is the source's name, for INCLUDE searches).
std::vector<Unit> scan_text(std::string_view text, const std::string& name,
                            const ScanSettings& settings);
// The same for a file; false, with *error (when given) set to the system's
// error code, when it cannot be read.
bool scan_file(const std::string& path, const ScanSettings& settings, std::vector<Unit>& units,
               int* error = nullptr);

// ---- order and output ----------------------------------------------------

// Gives every source and unit its module level; the indices of the sources
// in output order. With trace, the two passes' levels are appended to it. A
// USE of a module no source defines stops the walk over that unit's later
// USE names, unless pass_unknown (-Kpass-unknown) passes over it: a module
// of the suite or of a module directory used before one of the sources'.
std::vector<std::size_t> module_order(std::vector<Source>& sources, std::string* trace,
                                      bool pass_unknown = false);

// The text written to the result stream.
enum class OutputForm { kMake, kOneLine, kLines };
std::string order_output(const std::vector<Source>& sources,
                         const std::vector<std::size_t>& order, OutputForm form);

// ---- the program ---------------------------------------------------------

// One run; argv0 is the tool's own path (the preprocessor directory is
// derived from it). Messages and the trace go to standard output.
int run(const std::vector<std::string>& args, const std::string& argv0);

}  // namespace rzq::deporder
