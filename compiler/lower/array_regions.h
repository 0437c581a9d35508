// Array-statement regions: the VSHAPE/OVCR ... CVCR brackets around the
// scalar code of one element of an array statement, the region contexts
// that nest them, and nested lowering blocks.
#pragma once

#include <cstdint>
#include <vector>

#include "lower/lowering_state.h"

namespace rzq::lower {

inline constexpr std::uint8_t kRegionRecordKind = 232;
inline constexpr std::uint32_t kCloseTemplateFlag = 0x2000;  // CVCR of a statement's own region

// One region context (made once per depth and reused).
struct RegionRecord : Record {
    RegionRecord* child;   // the record of the next deeper context
    Gen* marker;           // the CONT where the region's code starts
    Gen* open;             // the OVCR once opened
    Gen* close;            // the CVCR once closed
    RegionRecord* parent;  // the stack top when this record was pushed
    Record* mask_load;     // the loaded mask element, or null
    Gen* saved_point;      // code that must run before the region goes after this
    std::uint8_t outer;    // 1: a nested lowering block's record
    Oud* saved_block;      // nested blocks: restored at the close
    Gen* saved_insertion_point;
    Record* saved_words[2];
    RegionRecord* owner;   // whose saved point this region uses
};

RegionRecord* new_region_record();
inline RegionRecord* current_region() { return static_cast<RegionRecord*>(lowering_state().array_region); }

// Mode 1 pushes a region context, mode 2 pops it.
void pop_array_region(int mode);
void emit_region_marker(RegionRecord* record);
// Opens the current region on the shape (an SZD); answers its OVCR.
Record* open_array_region(Record* shape);
// Mode 1: the CVCR of a statement's region (ignored while merging).
void close_array_region(int mode);
// Takes back the current region's VSHAPE and OVCR when nothing follows
// them (the statement's code then runs outside any region); false when
// the region holds code or none is open.
bool drop_empty_region();
// Mode 1 opens a nested lowering block at the insertion point, mode 2 closes it.
void nest_lowering_block(int mode);

// What splitting a block saved: the block made and the insertion point
// that continues after the code that followed the split.
struct BlockSplit {
    Oud* block = nullptr;
    Gen* insertion_point = nullptr;
};
// Ends the current block after the insertion point with an EFU; the
// operations that followed go to a new block chained after it.
void split_block_at_insertion(Oud* block, Gen* insertion_point, BlockSplit& out);

// Moves the operations emitted after node to the current region's saved
// point (its owner's), so that they run before the region.
void splice_region_code(Gen* node, int mode);
// Whether an operation of the region, from the one after its OVCR up to
// last, defines one of the values (constants and nulls never are).
bool defined_in_region(const RegionRecord* region, const Gen* last, const std::vector<Record*>& values);
// Moves the operations emitted after node, in the block of the current
// region's VSHAPE, to just before it; they must use no value the region
// defines. False, nothing moved, when the region is not open there.
bool move_before_region(Gen* node);
// The regions opened from here on run where they are lowered, after the
// code before them (an enclosing statement's region context would move
// them to its start).
void keep_regions_in_place();
// Whether the statement computed a value in the current block, from its
// SID up to the operation given, that may still be held (copy loops
// emitted after that point would split it from its uses).
bool statement_values_before(const Gen* at);
// The code lowered between open_before_region and close_before_region
// runs before the current region, at its saved point (at the statement's
// start in the block when a value is held before that point), in blocks
// of its own (copy loops among it). False, nothing changed, when no region
// is open or its saved point is not in the current block.
struct BeforeRegion {
    RegionRecord* region = nullptr;
    bool statement = false;  // before the statement, outside a region
    bool at_start = false;   // at the statement's start (its SID)
    Gen* at = nullptr;
    // The region's saved point when the code went in front of the values
    // computed before the region, in the same block: what follows it
    // stays after them.
    Gen* kept_point = nullptr;
    Gen* insertion_point = nullptr;
    Record* array_region = nullptr;
    Record* stack_top = nullptr;
    Record* vector_length = nullptr;
};
// The open region the current one lies in (it, when open), if any: a
// target's vector subscript is lowered in a context of its own inside it.
RegionRecord* enclosing_open_region();
// region, when given, is an open one that encloses the current region.
bool open_before_region(BeforeRegion& out, RegionRecord* region = nullptr);
// The same before the statement's code outside any region: at the start of
// the statement (its code so far in the current block), which computed
// nothing before it; false, nothing changed, when the statement started in
// an earlier block.
bool open_before_statement(BeforeRegion& out);
// Where a bound's array constructor puts its loops when values are held:
// before the enclosing open region, else at the statement's start.
bool open_before_constructor_loops(BeforeRegion& out);
// Lowers from the insertion point on in a nested block of its own (loops
// whose items make array temporaries keep them inside).
bool open_nested_here(BeforeRegion& out);
bool before_region_open(const BeforeRegion& b);
void close_before_region(const BeforeRegion& b);

}  // namespace rzq::lower
