// Developer dumps of the intermediate language on the dump stream.
#pragma once

#include <cstdio>

#include "il/records.h"

namespace rzq::il {

struct Cud;
struct Pud;
struct Gen;
struct Scr;

struct DumpSwitches {
    bool addresses = true;
    bool numbered = false;
    bool short_variables = false;
    bool full_operands = false;
    bool per_operand_data = false;
    bool verbose_aliases = false;
    bool code_dump = true;
    bool structure_dump = true;
    bool pool_pages = false;
};
DumpSwitches& dump_switches();

// What the bug-report header names; the driver fills it in.
struct DumpEnvironment {
    const char* (*source_name)() = nullptr;  // null or null answer: "!(noname)"
    int argc = 0;                            // 0: the arguments are not known
    char** argv = nullptr;
    // The unit's optimisation-control records, one line each, labelled
    // "pud-ocl"; null: "NO pud-ocl".
    void (*unit_ocl_records)(const Pud* unit, std::FILE* stream) = nullptr;
};
DumpEnvironment& dump_environment();

// The letters of the -z word "dbg".
void parse_zdbg_option(const char* letters);

std::FILE* set_dump_stream(std::FILE* stream);
std::FILE* get_dump_stream();

// An operation's flag byte is the low byte of its flag word; bits 8 to 15
// hold the small count the text line shows as "/%d".
void print_il_node_line(Gen* operation, std::FILE* stream);
void print_il_operand(Record* record);
void print_il_gen(Gen* operation);

// The unit's optimization level: 0 when it is not optimized or has no options.
int unit_optimization_level(const Pud* unit);

void dump_record(Record* record, const char* label, const char* spelling, int expected_kind);
void dump_node(Record* record);
void dump_all_puds();
void dump_pud_code(Pud* unit);
void dump_function_listing(Pud* unit, Scr* region);
void dump_after_phase();
void dump_cud(Cud* compile_unit);
void dump_pud(Pud* unit);
void dump_scr_record(Scr* region);

}  // namespace rzq::il
