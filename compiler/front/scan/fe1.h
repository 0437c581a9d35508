// FE1: per program unit, the statement loop over the assembled statements:
// code refinement, dispatch to the statement handlers and the END that a
// unit without one is given.
#pragma once

#include <cstdint>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "il/operations.h"
#include "front/const/assembly.h"
#include "front/const/expression_copy.h"
#include "front/const/omp_constructs.h"
#include "front/scan/lexer.h"
#include "front/const/records.h"
#include "front/scan/references.h"
#include "front/scan/scopes.h"

namespace rzq::front {
struct FormatStream;
struct FormatExpressionItem;
}

namespace rzq::scan {

struct FrontCompileUnit;
struct IdentRecord;
struct BlockMarker;
struct ConstructBlock;
struct DoControl;
struct ControlRecord;
struct ControlSpecifier;
struct ForallHeader;
struct ForallItem;
struct AllocationObject;
struct NamelistMember;
struct NamelistGroup;
struct WhereItem;
struct ActualArgument;
struct ArgumentList;
struct OclContainer;

// UnitState values.
inline constexpr std::uint8_t kUnitStart = 1;
inline constexpr std::uint8_t kInUnit = 2;
inline constexpr std::uint8_t kAfterModuleContains = 3;
inline constexpr std::uint8_t kInModuleProcedure = 4;
inline constexpr std::uint8_t kAfterContains = 5;
inline constexpr std::uint8_t kInInternalProcedure = 6;
inline constexpr std::uint8_t kInInterfaceBlock = 7;
inline constexpr std::uint8_t kInInterfaceBody = 8;

// One label of a scope's label table (source labels in ascending order).
inline constexpr std::uint8_t kLabelItemKind = 230;
inline constexpr std::uint16_t kLabelDefined = 0x01, kLabelReferenced = 0x02, kLabelEndsDo = 0x04;
inline constexpr std::uint16_t kLabelOnElseOrCase = 0x08, kLabelAssigned = 0x10;
inline constexpr std::uint16_t kLabelGenerated = 0x80;
// Defined inside a WHERE or a FORALL construct: no branch target.
inline constexpr std::uint16_t kLabelInWhere = 0x100, kLabelInForall = 0x200;
// One reference of a label, in source order on its item.
inline constexpr std::uint8_t kLabelReferenceKind = 231;
inline constexpr std::uint16_t kRefLeavesBlocks = 0x01, kRefLabelInOtherBlock = 0x02, kRefFromAssign = 0x04,
                               kRefDoTerminal = 0x08, kRefFromAt = 0x10, kRefIntoBlock = 0x20,
                               kRefEntersLoop = 0x100,   // a loop is among the blocks it enters
                               kRefEndsIteration = 0x200;   // taken as the end of an outer loop's iteration
struct LabelReference {
    LabelReference* next;
    std::uint8_t kind;                    // kLabelReferenceKind
    const StatementNode* statement;
    void* block;                          // the open construct block, null outside blocks
    std::uint32_t blocks_opened;
    std::uint16_t flags;                  // kRef...
    void* openmp;
    il::Oud** go_to_target;               // a GO TO's target, null for other references
};
// A numbered position of a format (FND): a FORMAT statement's, or one made
// for a constant format.
inline constexpr std::uint32_t kFormatAssigned = 0x1, kFormatOutput = 0x2, kFormatChecked = 0x4;
inline constexpr std::uint32_t kFormatVariable = 0x8;   // holds variable format expressions
struct FormatRecord {
    FormatRecord* next;                   // the scope's numbered positions
    std::uint8_t kind;                    // il::kind::kFnd
    const StatementNode* statement;       // the statement that owns the format text
    std::uint32_t number;                 // label number, or the label counter's value
    std::uint32_t flags;                  // kFormat...
    const front::FormatStream* result;    // the checked FormatCode (FMD list)
    front::FormatExpressionItem* items;   // its variable format expressions
    std::uint32_t last;
    FormatRecord* next_variable;          // the unit's FORMATs with variable format expressions
};

// DSN: the mark of a label named only in ASSIGN statements so far (and,
// under cross-reference, of a label of a statement that cannot be branched
// to); it points to the OUD or FND once the label's kind is known.
inline constexpr std::uint8_t kLabelMarkKind = 191;
struct LabelMark {
    LabelMark* next;                      // the unit's marks, newest first
    std::uint8_t kind;                    // kLabelMarkKind
    std::uint32_t number;
    void* record;                         // OUD or FND, null while undetermined
};
// What an ASSIGN names: the OUD or FND, through the mark when the label was
// assigned before it was defined.
inline void* assigned_label_record(void* target) {
    auto* m = static_cast<LabelMark*>(target);
    return m && m->kind == kLabelMarkKind ? m->record : target;
}
// The front end's marks in a label record's (OUD) flag word.
inline constexpr std::uint32_t kOudNamedInAssign = 1u << 23;
inline constexpr std::uint32_t kOudConditionTrue = 1u << 24;   // branch marking: a condition's true target
inline constexpr std::uint32_t kOudConditionJoin = 1u << 25;   // branch marking: false target or join

struct LabelItem {
    LabelItem* next = nullptr;
    std::uint8_t kind = kLabelItemKind;
    std::uint16_t flags = 0;
    std::uint8_t label_kind = 0;          // 0 undetermined, 1 branch target, 2 FORMAT, 3 no target
    std::uint8_t mode = 0;                // generated items: 1 generated label, 2 numbered position
    std::uint32_t number = 0;             // generated items: the label counter at creation
    il::Oud* label_record = nullptr;      // mode 1
    FormatRecord* format = nullptr;       // mode 2
    const StatementNode* statement = nullptr;   // the defining statement
    LabelReference* references = nullptr;       // in source order
    LabelReference* references_tail = nullptr;
    std::uint32_t blocks_opened = 0;
    void* block = nullptr;                      // the block of the defining statement
    LabelMark* mark = nullptr;                  // kind 0 (and, under cross-reference, kind 3)
};

// The FE1 phase: the current unit of the context into its compile unit's
// records.
void fe1_run();

inline constexpr int kBlockStackSize = 50;

class Fe1Unit : private LexerSink, private SymbolSink, private LexerNames, private UnitPassSink,
                private DirectiveLines {
public:
    Fe1Unit(const driver::UnitEntry& unit, const driver::OptionBlock& options,
            const front::FileNameRecord* source, Fe1Sink& sink);
    // The statement loop, then the missing END.
    void run();
    // Members the declaration library defines; FE1 reaches them through
    // declaration_handlers(). An attribute statement's array specification
    // given to the entity (false after a message); the pending type of a
    // function prefix's type keyword (1 when not made); TYPE of a
    // derived-type definition; TYPE(name) and CLASS(name) declarations.
    bool attribute_array_spec(ScopeEntry& entry, il::Var& entity, bool deferred_only);
    int make_declared_type();
    void fe1_type_definition();
    void fe1_type_declaration();
    // STRUCTURE, END STRUCTURE, UNION, END UNION, MAP, END MAP and RECORD;
    // ENUM, ENUMERATOR and END ENUM.
    void fe1_structure_statement();
    void fe1_end_structure_statement();
    void fe1_union_statement();
    void fe1_end_union_statement();
    void fe1_map_statement();
    void fe1_end_map_statement();
    void fe1_record_statement();
    void fe1_enum_statement();
    void fe1_enumerator_statement();
    void fe1_end_enum_statement();
    // At END, CONTAINS and the interface statements: the blocks and
    // definitions still open are reported and closed (1421, 1422, 1424, 1425).
    void report_open_definitions();

    // The unit's statements in order, from the permanent area.
    StatementList nodes;
    const driver::UnitEntry* unit_list = nullptr;   // the units before this one, for 1373
    bool end_seen = false;
    // The unit's first statement is unclassified (a misspelt header, 1302).
    bool unknown_header() const { return unit_.unknown_header != 0; }
    std::uint8_t unit_state = kUnitStart;
    // Numbers the lists of specifics that USE gives generics (Der::group).
    std::uint32_t use_specific_lists = 0;
    // Set while a header's missing CONTAINS is taken as there.
    bool implied_contains = false;
    // A missing CONTAINS was taken as there (1193): the unit's missing END
    // after it is the same fault, so it gets no 1026.
    bool contains_was_implied = false;
    // The END of a contained procedure taken as a subroutine (1313), implied
    // by the procedure header that follows it.
    bool implied_end = false;
    const il::Pud* assumed_procedure = nullptr;
    Lexer lexer;

    // The lexer over one statement, with the unit's options.
    void start_lexer(const AssembledStatement& statement);
    const AssembledStatement* current() const { return current_; }
    // A message about the current statement as a whole; the insert is the
    // current token as written, or a name record's as-written text.
    void report_at_statement(int number);
    void report_at_statement_token(int number);
    void report_at_statement(int number, const il::Spl* name);
    // A zeroed item of size bytes (at least the header) for the current
    // statement, appended to the item list (its tail is the scope state's);
    // also stored into the scope state's capture target when one is set and
    // the code is the statement's (not 144).
    StatementItem* append_statement_item(StatementItem** out, std::uint8_t code, std::size_t size);
    StatementItem* first_item = nullptr;
    // The scopes of the unit and the names in them; scopes.state holds the
    // parse-state fields a host frame saves while a contained procedure or
    // interface body is parsed.
    ScopeContext scopes;
    TypeTables types;
    // The COMMON statement's record of each unit's list of COMMON blocks:
    // its head and last block, and its blocks by name in list order.
    struct CommonBlocksSeen {
        il::CommonBlock* head = nullptr;
        il::CommonBlock* last = nullptr;
        std::unordered_map<const il::Spl*, std::vector<il::CommonBlock*>> by_name;
    };
    std::unordered_map<const il::Pud*, CommonBlocksSeen> common_blocks_seen;
    // The end-of-unit pass's messages, with the entity and the type as
    // inserts (scopes.pass_sink in a compiler run).
    UnitPassSink& pass_messages() { return *this; }
    // The record that receives the statement items that follow.
    il::Oud* current_label() const { return static_cast<il::Oud*>(scopes.state.label); }
    bool executable_started() const { return (scopes.state.flags & frame::kExecutableStarted) != 0; }
    // Whether the dispatch has a handler for the code (else the empty case).
    static bool has_handler(std::uint8_t code);
    // The label table of the innermost scope. Enters a definition
    // (is_reference false) or a reference of the number; 0 with the item.
    // Messages 1020-1025 and 1450 (insert: the number) at (line, column), or
    // at the statement without a line; 1 with *out null after one.
    int define_or_reference_label(LabelItem** out, std::uint32_t number, bool is_reference,
                                  std::uint8_t label_kind, std::int32_t line, int column);
    // The current token, an integer literal, as a label reference: 1013
    // (over five digits), 1019 (0 or negative; under -X6, -X7 a 0 is 1491
    // and entered); 1 after a message.
    int read_label_reference(LabelItem** out, bool is_reference, std::uint8_t label_kind);
    // The next token as a branch target: 1216 when it is no integer; null
    // after a message.
    LabelItem* read_branch_target();
    // The condition of an IF after its "(": null after a message (the given
    // numbers for an operator without operand and for a missing ")").
    Dex* parse_if_condition(int no_operand_message, int no_parenthesis_message);
    // The flow state the executable handlers leave: the statement may branch.
    bool may_branch = false;
    LabelItem* labels = nullptr;
    // The table's index: its source labels by number, and its last item.
    struct LabelIndex {
        std::map<std::uint32_t, LabelItem*> source;
        LabelItem* tail = nullptr;
    };
    std::shared_ptr<LabelIndex> label_index = std::make_shared<LabelIndex>();
    // A generated label (mode 1) or numbered position (mode 2) for the
    // current statement, at the table's tail after the source labels.
    LabelItem* add_label_item(LabelItem** out, std::uint8_t mode);
    // Checks a format's text (the specification with its parentheses, at
    // offset in the statement text) into the numbered position, with its
    // variable format expressions parsed into their items.
    void check_format_text(FormatRecord& f, const char* text, std::size_t length, int offset);
    void parse_variable_format_expressions(FormatRecord& f, front::FormatExpressionItem* items, const char* text,
                                           int offset);
    // The nesting node of the unit being read (its announced ENTRY points).
    UnitScopeNode* current_scope_node() const;
    // Closes every open construct of the unit, each with its missing-END message.
    void close_open_constructs(int block_level, int try_level, int forall_level, int where_level,
                               int omp_level, int mode);
    // The open DO loops ending on a label no statement defines: their label's
    // 1027 says what is missing, so closing them at the unit's end adds no 1131.
    void note_undefined_loop_label(const LabelItem* label);
    // The nesting END and CONTAINS leave: END returns to the host unit (or
    // marks the unit ended), CONTAINS opens the part of contained procedures.
    void end_unit_nesting();
    // Closes an interface block left without its END INTERFACE.
    void close_interface_nesting() { follow_unit_nesting(code::kEndInterface, false); }
    void open_contained_part();
    bool label_next = false;   // the next executable statement gets a generated label
    // Flow state the executable handlers set: the previous statement ended
    // the flow of control (the next one needs a label, 1309); the next
    // statement must be CASE or END SELECT (1311); the next executable
    // statement gets a generated label; open blocks.
    bool unreachable = false;
    bool case_expected = false;
    bool label_after_construct = false;
    int block_depth = 0;
    FormatRecord* formats = nullptr;         // numbered positions, in order
    FormatRecord* formats_tail = nullptr;
    LabelMark* label_marks = nullptr;        // DSN records, newest first
    // The statement function whose definition is being parsed (its
    // references inside the definition are 1038), else null.
    const void* defined_statement_function = nullptr;
    // First line of a FUNCTION header whose prefix is parsed again once the
    // USE statements are associated; the statement that closed the USE part.
    // Developer mode (-zffe=e): the body of a block data unit or external
    // procedure is skipped; only its first statement and an END are processed.
    bool skip_body = false;
    const LineRecord* deferred_header = nullptr;
    const StatementNode* use_part_closed_at = nullptr;
    std::int32_t executable_count = 0;   // executable statements of the unit's scopes
    // After a module's statements: the end-of-unit pass, the module file and
    // the public marks of the procedures of its public operators.
    void end_module();
    // Cross-reference uses of the unit (kind names, ...), each noted once.
    ReferenceContext references;
    // Set by fe1_run: the compile unit the unit's PUD is chained in; the
    // standard types already set up for the run.
    FrontCompileUnit* compile_unit = nullptr;
    bool types_ready = false;
    // The records come from the context's FE1 work areas (else the unit's own).
    void use_work_areas();
    // The calling convention of the current statement: the run's default,
    // copied for every statement.
    std::uint8_t statement_calling_convention = 0;
    RecordArena& permanent_area() { return permanent_; }
    // The statement-item area, and the unit's kind as FE0 found it.
    RecordArena& item_area() { return items_; }
    std::uint8_t unit_entry_kind() const;
    // The container of optimisation-control items that waits for the next
    // statement (pending while the scope state's capture target is its
    // statement-item field), and the one that opened an ARRAYFUSION region.
    OclContainer* pending_ocl = nullptr;
    OclContainer* open_fusion = nullptr;
    // The scope entries USE association made: a later USE that brings
    // another entity under one of their names makes the name ambiguous.
    std::vector<const ScopeEntry*> use_made_entries;
    // The procedure-name record of a reference node, made on first use.
    ProcedureName* procedure_name_record(ReferenceNode& node);
    // A complete derived type made by USE joins the scope's types and is laid
    // out; its module's compilation reported the layout's messages.
    void use_associated_type(DerivedTypeDef& type) {
        append_derived_type(type);
        layout_type(type, nullptr, false);
    }
    // An ENUM's type made by USE joins the scope's types (it is its integer type).
    void use_associated_enumeration(DerivedTypeDef& type) { append_derived_type(type); }
    // The open TYPE definition (null outside one), and a component joining it.
    TypeNameBinding* open_type_definition() const { return open_definition_; }
    void add_component(il::Var& component) { append_component(*open_definition_, component); }
    // The #ident texts, newest first: the compile unit's list, else the unit's own.
    IdentRecord* idents() const;
    // Takes a #ident line: its character constant becomes a name record on
    // the ident list (a line without one is internal error 1999).
    void record_ident_line(const LineRecord& line);

    // One expression from the scan position as a DEX chain in source order;
    // the last node through last. Null (and *last null) after a message; the
    // current token is then the one whose operator ended the expression.
    Dex* parse_expression(Dex** last);
    // A DEX node from the expression area with the current token's operator.
    Dex* make_expression_node(Dex** out);
    // A variable designator at the next token: one node (a name, or a group
    // of its parenthesised part, or a component chain) whose operator code
    // is what follows it: the end, '=', '=>', ')', ',', ':' or '...' (else
    // 1104); also through *out. Null after a message.
    Dex* read_designator(Dex** out);
    // The component named by the current token in the type definition
    // (mode 1; the managed members of modes 2-4 are not built); null with
    // 1497 unless quiet.
    void* find_component(const void* type, int mode, bool quiet);
    // The unit's options.
    const driver::OptionBlock& options() const { return options_; }
    // A message about the current statement at a place of its text (no
    // line: the statement's own line), with an optional text insert.
    void report_at(int number, const LineRecord* line, int column, const char* insert = nullptr,
                   const char* insert2 = nullptr);
    // The declaration handlers' state, made by them on first use.
    std::shared_ptr<void> declarations;
    bool data_values = false;        // inside a DATA value list
    std::uint8_t io_transfer_kind = 0;   // of the last READ, WRITE or PRINT
    int deepest_implied_do = 0;          // the I/O lists' deepest implied-DO nesting
    bool call_arguments = false;     // the CALL handler's argument list
    ProcedureReference* procedure_references = nullptr;   // the unit's, newest first
    // v referenced as a function in a statement function's body: it cannot
    // become an array.
    bool called_as_function(const il::Var& v) const;
    void check_unit_name();
    ArgumentList* argument_lists = nullptr;               // the CALL statements', newest first
    // At the unit's END: 1838 at its directive for each THREADPRIVATE
    // variable of the unit that neither a SAVE nor an initial value made
    // static.
    void omp_check_unsaved_threadprivate();
    // A SAVE statement or attribute names a variable that joined the unit's
    // THREADPRIVATE block: true, and it waits for no SAVE any more.
    bool omp_threadprivate_saved(il::Var* v);

private:
    const driver::UnitEntry& unit_;
    const driver::OptionBlock& options_;
    const front::FileNameRecord* source_;
    Fe1Sink& sink_;
    AssemblyOptions assembly_options_;
    LexerOptions lexer_options_;
    const AssembledStatement* current_ = nullptr;
    // What the unit-nesting handlers keep, followed here: the open contained
    // procedures, interface blocks and interface bodies, innermost last.
    enum class Frame : std::uint8_t { kContained, kInterfaceBlock, kInterfaceBody };
    struct Nesting {
        Frame frame;
        std::uint8_t unit_state;   // the state to go back to when the frame closes
        LabelItem* labels;         // the host's label table
        FrameFields saved;         // the host's fields, restored here when no host frame was pushed
        bool framed;               // a scope was opened and its host frame pushed
        bool contains_saved = false;   // the host's CONTAINS copy of label_after_construct
        bool contains_label = false;
        std::shared_ptr<LabelIndex> label_index = nullptr;   // the host's
    };
    // The CONTAINS statement's copy of label_after_construct, given back to
    // the statements after CONTAINS.
    bool contains_saved_ = false;
    bool contains_label_ = false;
    // A scope opened early by a directive line, and that line.
    const LineRecord* early_line_ = nullptr;
    const front::FileNameRecord* early_file_ = nullptr;
    void push_contained_scope(bool interface_body);
    void withdraw_early_scope();
    // Derived-type definitions and STRUCTUREs being defined, innermost last,
    // with the unit information each replaced (null: it kept the scope's).
    struct Definition {
        std::uint8_t code;
        UnitInfo* outer;
        bool own;
    };
    std::vector<Definition> definitions_;
    bool in_derived_type() const;
    void follow_definitions(std::uint8_t code);
    void drop_definitions();
    // DirectiveLines
    std::uint8_t current_unit_state() const override { return unit_state; }
    bool open_early_scope(const LineRecord& line, const front::FileNameRecord* file) override;
    void optimisation_line(const AssembledStatement& text, const LineRecord& line,
                           const front::FileNameRecord* file) override;
    void pragma_line(const AssembledStatement& text, const LineRecord& line,
                     const front::FileNameRecord* file) override;
    void nca_line(const AssembledStatement& text, const LineRecord& line,
                  const front::FileNameRecord* file) override;
    void ident_line(const LineRecord& line) override { record_ident_line(line); }
    LabelItem* new_label_item();
    // The unit's statements join the compilation's list in the compile unit.
    void chain_statements();
    IdentRecord* own_idents_ = nullptr;
    bool labelled_ = false;
    bool label_ends_do_ = false;
    std::uint32_t deferred_label_ = 0;   // label of an assignment that may be a statement function
    bool label_deferred_ = false;
    void process_statement_label(StatementNode& node);
    bool use_part_ended_ = false;
    void set_state_flag(std::uint16_t flag, bool on);
    bool had_first_statement_ = false;
    void note_deferred_header(const StatementNode& node);
    void end_use_part(AssembledStatement& statement);
    void parse_deferred_function_prefix();
    void enter_statement_label(StatementNode& node, std::uint32_t number, std::uint8_t label_kind);
    void end_labelled_loops(AssembledStatement& statement);
    bool single_statement_form(const StatementNode& node) const;
    // The statement is the first of the scope a contained procedure or
    // interface body opened.
    bool first_in_scope_ = false;
    void start_contained(std::uint8_t code);
    void set_default_unit_kind();
    std::vector<Nesting> nesting_;
    bool after_contains_ = false;
    std::int32_t unit_start_line_ = 0;
    RecordArena scope_area_, permanent_, items_, statement_local_, expressions_;
    // Expression parser state, shared by its levels.
    bool expression_failed_ = false;
    bool token_pending_ = false;     // the current token is still to be taken
    std::uint8_t previous_op_ = 0;   // the code that ended the previous token
    bool level_without_operand_ = false;   // the last level read no operand
    void expression_message(int number, int offset, const char* insert);
    void place_operand(Dex& node);
    void place_operator(Dex& node);
    void* literal_operand();
    ScopeEntry* operand_entry(bool make_variable, std::uint32_t refused_classes = 0);
    // The classes of names that are no variable (a label variable's lookup).
    static constexpr std::uint32_t kNoVariableClasses =
        ((1u << symclass::kCount) - 1) & ~(1u << symclass::kUnset | 1u << symclass::kDataEntity);
    void make_variable_of(ScopeEntry& e);
    ProcedureReference* procedure_reference(void* callee);
    bool parenthesis_holds_colon();
    bool detect_implied_do();
    bool name_with_assignment_follows();
    void restore_token(int position, int start, int op_start, std::uint8_t cls, std::uint8_t op);
    Dex* parse_level(Dex** last, int mode, int context, Dex* head);
    bool parse_group(Dex& node, std::uint8_t form, std::uint8_t head_code, void* head_operand, int mode,
                     int context);
    bool follow_group(Dex& node);
    bool parse_name(Dex& node, int mode, int context, bool& grouped);
    bool parse_implied_do(Dex& node);
    bool read_implied_do(Dex& node);
    std::vector<ScopeEntry*> constructor_entries_;   // made in the array constructor's implied DOs
    // The designator reader's parts.
    bool designator_mode_ = false;   // follow_group leaves '%' to the reader
    struct PartShape;
    PartShape part_shape(bool subscripts);
    bool read_substring(Dex& node, bool scalar, int start, const std::string& name);
    Dex* read_designator_part(Dex** out, const void* type);
    bool select_component(Dex& node, const void* type);
    // 1400 for a component selector after an operand not of derived type;
    // for a period before a word of operator form, the undefined operator.
    void non_derived_selector_message(int offset);
    // The message number at offset, or 1430 at the period when the token's
    // period begins an operator word that no period closes.
    void period_fault_message(int number, int offset);
    static constexpr int kUndefinedOperator = 1493;
    static constexpr int kUnclosedOperator = 1430;
    bool parse_component_part(Dex& part, il::Var& component);
    Dex* restore_switches(const LexerSwitches& saved);
    bool private_from_module(const DerivedTypeDef* d) const;
    bool in_statement_function_definition() const;
    void constructor_in_statement_function(int offset);
    bool private_components_message(const il::Var& v);
    std::vector<UnitScopeNode*> scope_nodes_;   // open scopes' nodes; null: none opened
    TakenNodes taken_nodes_;                    // for next_unit_node
    void open_unit_scope();
    // Whether a scope was opened (and a host frame pushed).
    bool open_nested_scope(bool interface_body);
    void close_nested_scope(const Nesting& closed);
    void symbol_message(int number, const il::Spl* insert, bool at_token) override;
    void unit_pass_message(int number, const il::Spl* entity, const il::Spl* type,
                           const StatementNode* at) override;
    bool specification_ended_ = false;
    int check_statement_order(AssembledStatement& statement);
    void reject(int number, const StatementNode& node, const char* insert = nullptr);
    std::uint8_t scope_kind() const;

    void process_statement(AssembledStatement& statement);
    // May clear retry: the statement waits for the USE association.
    void refine_statement_code(AssembledStatement& statement, bool& retry);
    bool statement_function_form();
    const ScopeEntry* visible_entry(const char* name, std::uint32_t length, bool vars_only) const;
    bool names_an_array(const char* name, std::uint32_t length) const;
    bool glued_parameter_form();
    void dispatch_statement(AssembledStatement& statement);
    // The simple executable statements; false for a code they do not take.
    bool dispatch_simple_statement(std::uint8_t code);
    void fe1_assignment_statement();
    void fe1_assign_statement();
    void fe1_goto_statement();
    void fe1_computed_goto_statement();
    void fe1_assigned_goto_statement();
    void read_assigned_goto();
    void read_go_to();
    void fe1_return_statement();
    // The attribute, allocation, USE, SAVE, access and I/O statements, STOP,
    // PAUSE, pointer assignment and FORALL; false for a code they do not take.
    bool dispatch_specification_io_statement(std::uint8_t code);
    il::Var* attribute_entity(ScopeEntry** entry, std::uint32_t class_mask, const LookupRequest& request);
    void localize_host_entry(ScopeEntry& entry);
    int end_of_list_item(bool at_operator);
    int read_list_keyword(int length, int extension);
    void blank_after_keyword(int keyword_end);
    void cross_reference(const void* object, std::uint8_t occurrence, std::uint8_t usage);
    void fe1_static_automatic_statement(bool automatic);
    void fe1_value_statement();
    void fe1_target_pointer_statement(bool pointer);
    void parse_cray_pointer_list();
    void fe1_sequence_statement();
    void fe1_module_procedure_statement();
    void fe1_nullify_statement();
    void fe1_allocatable_statement();
    void fe1_volatile_statement();
    void fe1_namelist_statement();
    void fe1_namelist_group();
    NamelistMember* fe1_namelist_member();
    void volatile_common_block();
    void fe1_save_statement();
    void fe1_access_statement(bool is_private);
    int read_generic_spec(std::uint8_t* item_kind, il::Spl** name);
    void fe1_use_statement();
    void use_statement();
    void module_file_write(il::Pud& module);
    // The module unit's file name, kept in the unit: the file goes when the unit fails.
    std::string module_file_record(il::Pud& module);
    il::Pud* find_module_unit(il::Spl* name, int mode);
    // The program unit being compiled, also from an interface body (which has no host).
    const il::Pud* outermost_unit() const;
    void fe1_allocate_statement();
    void fe1_deallocate_statement();
    bool read_allocation_stat(const AllocationObject* objects, Dex** stat, Dex** end, bool deallocate);
    bool same_allocation_entity(const AllocationObject* objects, const void* entity) const;
    void fe1_stop_pause_statement(bool stop);
    void fe1_pointer_assignment_statement();
    void fe1_forall_statement();
    void fe1_end_forall_statement();
    Dex* parse_forall_bound(int which);
    void clear_forall_indexes(ForallHeader* header);
    void close_forall_constructs(int level, int mode);
    void fe1_io_statement();
    int parse_io_control();
    int parse_control_or_short_form(bool read);
    int parse_io_specifier_list();
    int parse_unit_specifier(bool positional);
    bool old_record_form() const { return options_.language_level == '6' || options_.language_level == '7'; }
    int parse_label_specifier();
    int parse_variable_specifier();
    int parse_value_specifier();
    int parse_encode_decode_control();
    int parse_format_specifier(int form);
    int check_constant_format(const std::string& text, bool output, int offset);
    int finish_specifier_list();
    int classify_transfer();
    int parse_io_list();
    int scan_io_list_parenthesis(bool entered);
    ControlSpecifier* append_control_specifier(void* value);
    void report_specifier(int number, int code, int offset);
    // FORALL constructs: the depth and the innermost open construct's item.
    int forall_depth_ = 0;
    ForallItem* current_forall_ = nullptr;
    // One I/O statement's specifier state.
    std::uint8_t io_code_ = 0;              // specifier being read
    std::uint32_t io_seen_[4] = {};         // by category
    std::uint16_t io_facts_ = 0;            // transfer facts
    int io_form_ = 0;                       // statement code minus 40
    int io_transfer_form_ = 0;
    bool io_control_parsed_ = false;
    int io_keyword_ = 0;                    // text offset of the keyword
    ControlRecord* io_control_ = nullptr;
    ControlSpecifier* io_last_ = nullptr;
    StatementItem* io_item_ = nullptr;
    // Executable constructs: the block stack, construct names and the
    // closers of what the source leaves open.
    bool dispatch_construct_statement(std::uint8_t code);
    int push_block(std::uint8_t kind, void* data, il::Oud* label, void* label_item, const il::Spl* name,
                   const LineRecord* line, int column);
    int declare_construct_name(ScopeEntry** found, int use);
    bool read_leading_construct_name(const il::Spl** name);
    void close_blocks(int level, int mode);
    // An END that FE0 took as the misspelt END of a construct becomes the
    // END statement of the innermost open construct; false when it is no
    // such END or no construct can take it.
    bool take_misspelt_end(AssembledStatement& s);
    // The branch-target rule: the current label record while it has no
    // items, else a new one.
    il::Oud* branch_target();
    void end_loop(ConstructBlock& b, std::uint8_t code, il::Oud*& c, bool& fresh);
    void close_labelled_loops();
    void end_outer_iterations(void* label, ConstructBlock& loop, il::Oud* continue_target);
    ConstructBlock* find_if_head();
    void check_end_name(ConstructBlock* head, int unnamed, int differs, int missing);
    void fe1_arithmetic_if_statement();
    void fe1_logical_if_statement();
    void fe1_block_if_statement();
    void fe1_else_if_statement(bool plain_else);
    void fe1_end_if_statement();
    void fe1_do_statement();
    void fe1_end_do_statement();
    void fe1_continue_statement();
    void fe1_exit_cycle_statement(bool exit);
    // SELECT CASE, WHERE, CALL, the unit headers, derived types and
    // statement functions; false for a code they do not take.
    bool dispatch_unit_statement(std::uint8_t code);
    // The lexer state a look-ahead restores.
    struct LexerMark {
        int position, start, op_start;
        std::uint8_t cls, op;
    };
    LexerMark mark_lexer() const;
    void restore_lexer(const LexerMark& mark);
    void peek_token();   // the next token with messages suppressed
    bool blank_missing_after_keyword() const;
    // A cross-reference record under the cross-reference option.
    void note_use(const void* object, std::uint8_t occurrence, std::uint8_t usage);
    void fe1_select_case_statement();
    ConstructBlock* find_select_head();
    void end_case_part(ConstructBlock& head);
    void fe1_case_statement();
    void fix_default_range(ConstructBlock& head, il::Oud* fallback);
    void fe1_end_select_statement();
    void close_select_construct(ConstructBlock& head);
    Dex* parse_where_mask();
    void fe1_where_statement();
    void fe1_elsewhere_statement(bool end_where);
    void close_where_constructs(int level, int mode);
    int where_depth_ = 0;
    WhereItem* current_where_ = nullptr;
    ProcedureReference* parse_procedure_designator(Dex** chain);
    bool parse_val_ref_argument(ActualArgument& argument);
    bool name_argument(ActualArgument& argument);
    void resolve_reference_callees();
    void fe1_call_statement();
    void name_unit(il::Pud& unit, ScopeEntry& entry);
    void fe1_program_statement();
    void fe1_block_data_statement();
    void fe1_subroutine_statement();
    void unit_start_processing(const StatementNode& node);
    ScopeEntry* quiet_lookup(const il::Spl& name, il::Pud* scope, int symbol_class);
    void declare_contained_procedures();
    il::Sed* entry_procedure(UnitScopeNode& node, il::Spl* name);
    void declare_unit_entries();
    void tie_result_variable(ScopeEntry& entry, il::Var* variable, il::Pud* unit, il::Sed* procedure);
    void declare_module_procedures();
    void declare_interface_bodies();
    void reassemble_function_header(AssembledStatement& out);
    int parse_prefix_kind_selector();
    int parse_prefix_type_name(ScopeEntry** host_entry, int form);
    // Stand-ins of the declaration services.
    int read_dummy_argument_list(Der** out);
    void parse_kind_selector();
    std::int32_t prefix_selector_value_ = 0;   // a prefix's constant kind or size
    bool in_function_prefix_ = false;          // reading a deferred FUNCTION prefix
    void append_derived_type(DerivedTypeDef& type);
    TypeNameBinding* make_type_binding(ScopeEntry& entry);
    // The binding a definition of the entry's name fills: a new one, also in
    // place of a host's; *found is set when the name is bound here already.
    TypeNameBinding* binding_to_define(ScopeEntry& entry, TypeNameBinding** found);
    // The STRUCTURE named as the function whose result the entry holds.
    TypeNameBinding* structure_beside_result(const ScopeEntry& entry) const;
    TypeNameBinding* define_structure_beside_result(ScopeEntry& entry, TypeNameBinding** found);
    void layout_type(DerivedTypeDef& type, const StatementNode* at, bool report = true);
    void append_component(TypeNameBinding& binding, il::Var& component);
    void repoint_host_type_references(ScopeEntry& entry, const TypeNameBinding& host, TypeNameBinding& local);
    void fe1_end_type_statement();
    TypeNameBinding* declared_type_binding(bool pointer_component, bool* made_forward, ScopeEntry** entry);
    TypeNameBinding* open_definition_ = nullptr;   // the open TYPE definition
    // The older record form: open STRUCTUREs, the innermost open UNION and
    // MAP (stacks through their pairing links), directly inside a UNION, the
    // next unnamed structure's number.
    int structure_depth_ = 0;
    BlockMarker* open_union_ = nullptr;
    BlockMarker* open_map_ = nullptr;
    bool directly_in_union_ = false;
    std::int16_t anonymous_structures_ = 1;
    BlockMarker* make_block_marker(std::uint8_t code, BlockMarker* pairing);
    void close_definition(TypeNameBinding& binding);
    // The open ENUM block's enumeration (null outside one), its count of
    // enumerators and the last one's value.
    TypeNameBinding* open_enum_ = nullptr;
    int enum_values_ = 0;
    const void* enum_last_ = nullptr;
    const void* enumerator_value(il::Var& enumerator, const std::string& written);
    void fe1_statement_function();
    int definition_order_check(std::uint8_t code, const StatementNode& node);
    // RETURN outside a subprogram: 1 after 1308 (the statement is dropped);
    // 0 when it stands in a subprogram or becomes STOP (1307).
    int return_placement_check(StatementNode& node);
    ConstructBlock* block_stack_[kBlockStackSize + 1] = {};
    ConstructBlock* current_block_ = nullptr;
    std::uint32_t blocks_opened_ = 0;
    std::uint16_t open_do_ = 0, open_if_ = 0, open_select_ = 0;
    int omp_depth_ = 0, try_depth_ = 0;
    void* construct_names_ = nullptr;          // newest first
    StatementItem* label_items_from_ = nullptr;   // the item tail when the current label record began
    // Label records begun since the last item, with the unit whose items
    // they begin: the next item of that unit is their first statement.
    std::vector<std::pair<il::Oud*, const UnitInfo*>> labels_before_item_;
    void begin_label_position(il::Oud* label);
    // A logical IF's action statement node, joined to the chain after its IF
    // once the next statement's node exists.
    StatementNode* action_node_ = nullptr;
    StatementNode* action_after_ = nullptr;
    // Where the search for the next statement's action records starts.
    const LineRecord* action_search_from_ = nullptr;
    void join_action_node();
    // Branch targets of conditions get the OUD marks (kOudCondition...).
    bool branch_marking() const { return options_.branch_marking != 0; }
    // A new label record whose OUD gets the mark under branch marking.
    il::Oud* marked_label(std::uint32_t mark);
    // The free-form blank checks (free form under -v95s): 3137.
    bool free_blank_checks() const { return lexer_options_.free_form && lexer_options_.standard_check; }
    void note_branch_across_blocks(ConstructBlock* label_block, ConstructBlock* reference_block,
                                   LabelReference& reference, const LabelItem& item);
    // RETURN (jump false) and the assigned GO TO (jump true) may leave the
    // innermost open loop.
    void mark_innermost_loop_left(bool jump);
    void fe1_do_while_statement();
    // The label reference a rejected DO statement made is taken back.
    void undo_do_label_reference(LabelItem* label);
    LabelItem* read_do_label(int keyword);
    bool label_loop_closed(const LabelItem* label) const;
    void own_label_reference(LabelItem* label);
    int define_statement_construct_name(const il::Spl** name);
    // OpenMP loops: a DO directive waits for its DO statement; the loop's
    // end makes the directive's implicit END DO.
    bool omp_do_pending_ = false;
    int omp_pending_end_do_ = 0, omp_preclosed_end_do_ = 0;
    int end_omp_do_loop(const ConstructBlock& loop);
    void make_implicit_end_do(int mode);
    // OpenMP directive lines (code 144): the directive word, its clauses and
    // the construct records with their nesting.
    void fe1_omp_directive();
    bool omp_directive(int code, int word);
    bool omp_clauses(OmpConstruct& c, int directive);
    // The items of a directive's lists in the order met, each with the message for a name met before it.
    void omp_report_repeated_items(const std::vector<std::pair<const front::Der*, int>>& met);
    void omp_check_do_variable(const il::Var* v);
    int omp_clause_list(front::Der** list, int kind);
    const void* omp_clause_expression(int message);
    OmpConstruct* omp_make(int code);
    void omp_open(OmpConstruct* c, std::uint8_t entry_code);
    void omp_close(OmpConstruct* end);
    void omp_item(OmpConstruct* c);
    bool omp_end(int code, int word, const char* form);
    void omp_resolve_pending_end_do(int mode);
    void omp_implicit_section();
    void omp_loop_index(il::Var* v);
    bool omp_threadprivate_variable(il::Var* v);
    struct UnsavedThreadprivate {
        il::Var* variable;
        const il::Pud* unit;
        const StatementNode* directive;
    };
    std::vector<UnsavedThreadprivate> omp_unsaved_threadprivate_;
    void omp_note_reference(const ScopeEntry* e);
    void omp_note_namelist(const NamelistGroup* g);
    void omp_note_variable(il::Var* v);
    // The innermost construct's referenced variables so far (null outside one).
    const OmpVariableNode* omp_references_mark() const;
    // Drops v from the references noted after the mark: the DO variable of
    // an array constructor's implied DO, a FORALL index (their own storage).
    void omp_forget_reference(const il::Var* v, const OmpVariableNode* mark);
    bool omp_statement_ends();
    void omp_extra_text();
    // What a directive left pending for the statement after it: the DO loop
    // of a DO directive, the assignment of ATOMIC, a SECTIONS' first SECTION.
    void omp_pending_statement(std::uint8_t code);
    void omp_close_left_open(int number, bool& after_combined);
    OmpStackEntry* omp_current_ = nullptr;   // the innermost open construct
    bool omp_section_pending_ = false;
    bool omp_atomic_pending_ = false;
    std::uint8_t omp_directive_code_ = 0;    // the directive word being handled
    void close_if_block(ConstructBlock& b);
    void note_wrong_end();
    LabelItem* statement_label_ = nullptr;      // the current statement's own label
    // A label list "(l, ...)" after its '(': each a branch reference in a
    // DER chain; -1 after a message.
    int read_label_list(Der** chain);
    void label_message(int number, std::uint32_t number_insert, std::int32_t line, int column);
    void report_unsupported_managed(int number, const char* name);
    void follow_unit_nesting(std::uint8_t code, bool first);
    void synthesize_end(StatementAssembler& assembler, bool report);
    void skip_unit_body(StatementAssembler& assembler);
    // A message at the unit's first statement, or at its first line when its
    // only statement is the synthesized END.
    void at_unit_start(int number, bool synthesized_only);
    void lexer_message(int number, int offset, const char* insert) override;
    int kind_constant(const char* name, std::uint32_t length, int offset, std::int64_t* value) override;
    void* defined_operator(const char* name, std::uint32_t length) override;
};

}  // namespace rzq::scan
