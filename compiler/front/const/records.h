// The records FE0 makes and FE1 reads: the unit list (`UnitEntry`, in
// driver/base/unit_entry.h), the line records of every unit (`LineRecord`),
// the nesting tree of a unit (`UnitScopeNode`), name records (`il::Spl`,
// SPL) and the statement codes.
// Every line kind, record flag and diagnostic bit is named here once.
#pragma once

#include <cstdint>

#include "driver/base/option_block.h"
#include "driver/base/unit_entry.h"
#include "il/variables.h"

namespace rzq::scan {

// ---- name record (SPL) -----------------------------------------------------------

inline constexpr int kNameLimit = 240;   // characters kept of a name

// Name records are the IL's spellings (SPL, il::Spl): the lookup spelling
// (folded unless names keep their case) with the as-written twin in its link
// word; the text follows the record, NUL-terminated.

// The record on an IL record's link word, as its own kind.
template <class T>
T* next_record(const T* record) {
    return static_cast<T*>(record->link);
}
// Appends the record to the list at head, chained through link words.
template <class T>
void append_linked(T*& head, T* record) {
    if (!head) {
        head = record;
        return;
    }
    T* last = head;
    while (last->link) last = next_record(last);
    last->link = record;
}
// Takes the record off the list at head; its link is cleared.
template <class T>
void unlink_linked(T*& head, T* record) {
    if (head == record) {
        head = next_record(record);
        record->link = nullptr;
        return;
    }
    for (T* r = head; r; r = next_record(r))
        if (r->link == record) {
            r->link = record->link;
            record->link = nullptr;
            return;
        }
}
// A front-end record where an IL field holds any record.
inline il::Record* as_record(const void* record) {
    return static_cast<il::Record*>(const_cast<void*>(record));
}

// ---- line kinds (LineRecord::kind) -------------------------------------------------

inline constexpr std::uint8_t kLineInitial = 0;          // also each ';'-part after the first
inline constexpr std::uint8_t kLineContinuation = 1;
inline constexpr std::uint8_t kLineComment = 2;          // also blank and dropped lines
inline constexpr std::uint8_t kLineFortranOption = 3;    // @FORTRAN
inline constexpr std::uint8_t kLineOptions = 4;          // @OPTIONS, !OPTIONS
inline constexpr std::uint8_t kLineProcess = 5;          // @PROCESS, *PROCESS
inline constexpr std::uint8_t kLineInclude = 6;
inline constexpr std::uint8_t kLineStarInclude = 7;      // *INCLUDE
inline constexpr std::uint8_t kLineOcl = 8;              // !OCL, *VOCL
inline constexpr std::uint8_t kLineMarker = 9;           // '#' line / '#' number
inline constexpr std::uint8_t kLineIdent = 10;           // '#' ident "text"
inline constexpr std::uint8_t kLineHashPragma = 11;      // '#' pragma
inline constexpr std::uint8_t kLinePragma = 14;          // $PRAGMA comment
inline constexpr std::uint8_t kLineYocl = 15;            // !YOCL
inline constexpr std::uint8_t kLineNca = 16;             // .NCA directive
inline constexpr std::uint8_t kLineNcaContinuation = 17;

// ---- record flags (LineRecord::flags, u16) -------------------------------------------

inline constexpr std::uint16_t kRecSharedLine = 0x1;       // ';' separation
inline constexpr std::uint16_t kRecLabelled = 0x2;         // initial line with a label
inline constexpr std::uint16_t kRecExecutable = 0x4;       // every record of the statement
inline constexpr std::uint16_t kRecFileMarker = 0x8;       // text = file name
inline constexpr std::uint16_t kRecSkipped = 0x10;         // FE1 ignores it
inline constexpr std::uint16_t kRecRecursive = 0x20;       // first record
inline constexpr std::uint16_t kRecConstructName = 0x40;   // first record
inline constexpr std::uint16_t kRecAction = 0x80;          // split action statement
inline constexpr std::uint16_t kRecListed = 0x100;         // set by FE1
inline constexpr std::uint16_t kRecDebugPacket = 0x200;    // first record
inline constexpr std::uint16_t kRecPure = 0x1000;          // first record
inline constexpr std::uint16_t kRecElemental = 0x2000;     // first record
inline constexpr std::uint16_t kRecLineStart = 0x4000;     // begins a physical line
inline constexpr std::uint16_t kRecClosedAtLimit = 0x8000; // fixed form: constant closed at the limit

// ---- flags byte (LineRecord::flags_byte) -------------------------------------------------

inline constexpr std::uint8_t kByteNoBlankAfter = 0x01;    // label / INCLUDE: 3137
inline constexpr std::uint8_t kByteNcaUnfinished = 0x02;   // 1286
inline constexpr std::uint8_t kByteNestedContains = 0x04;  // 1192: CONTAINS inside an internal procedure
inline constexpr std::uint8_t kByteImpliedContains = 0x08; // 1193: a procedure header without CONTAINS before it

// ---- diagnostic flags (LineRecord::diagnostics, u32), with FE1's message ----------------

inline constexpr std::uint32_t kDiagLongLine = 0x1;                    // 1048
inline constexpr std::uint32_t kDiagPastColumn72 = 0x2;                // 1444
inline constexpr std::uint32_t kDiagLabelFieldOnContinuation = 0x4;    // 1011
inline constexpr std::uint32_t kDiagContinuationFirst = 0x8;           // 1012
inline constexpr std::uint32_t kDiagLabelTooLong = 0x10;               // 1013
inline constexpr std::uint32_t kDiagIncludeNotFound = 0x20;            // 1431
inline constexpr std::uint32_t kDiagIncludeRecursive = 0x40;           // 1433
inline constexpr std::uint32_t kDiagIncludeDepth = 0x80;               // 1434
inline constexpr std::uint32_t kDiagIncludeContinued = 0x100;          // 1447
inline constexpr std::uint32_t kDiagIncludeMalformed = 0x200;          // 1429
inline constexpr std::uint32_t kDiagNonstandardLine = 0x400;           // 1041
inline constexpr std::uint32_t kDiagNoAmpersandInConstant = 0x800;     // 1495
inline constexpr std::uint32_t kDiagEndContinued = 0x1000;             // 1303
inline constexpr std::uint32_t kDiagIncludeEndedInStatement = 0x2000;  // 1375
inline constexpr std::uint32_t kDiagFortranLineMisplaced = 0x4000;     // 1009
inline constexpr std::uint32_t kDiagOptionsLineMisplaced = 0x8000;     // 1010
inline constexpr std::uint32_t kDiagAtProcessMisplaced = 0x10000;      // 1489
inline constexpr std::uint32_t kDiagStarProcessMisplaced = 0x20000;    // 1490
inline constexpr std::uint32_t kDiagTabForm = 0x40000;                 // 3112
inline constexpr std::uint32_t kDiagIncludeNonstandard = 0x80000;      // 3113
inline constexpr std::uint32_t kDiagIncludeEscape = 0x100000;          // 3115
inline constexpr std::uint32_t kDiagStatementCut = 0x200000;          // 1050
inline constexpr std::uint32_t kDiagBangOptionsMisplaced = 0x400000;   // 1610
inline constexpr std::uint32_t kDiagTooManyContinuations = 0x800000;   // 3104
inline constexpr std::uint32_t kDiagFreeLineOver132 = 0x1000000;       // 3117
inline constexpr std::uint32_t kDiagNonstandardExtension = 0x2000000;  // 3120
inline constexpr std::uint32_t kDiagFixedFormOnly = 0x4000000;         // 3909
inline constexpr std::uint32_t kDiagAmpersandOnly = 0x8000000;         // 3128
inline constexpr std::uint32_t kDiagOmpNoContinuation = 0x10000000;    // 1800
inline constexpr std::uint32_t kDiagOmpInStatement = 0x20000000;       // 1801
inline constexpr std::uint32_t kDiagOmpNoBlank = 0x40000000;           // 1802
inline constexpr std::uint32_t kDiagBlankInside = 0x80000000;          // 3136

inline constexpr int kMaxKept = 255;           // characters kept of a line
inline constexpr int kIncludeDepthLimit = 16;

// ---- line record ------------------------------------------------------------------

// One physical line, ';'-separated part, file change or split action
// statement. The text follows the record (NUL-terminated); a file-marker
// record holds the file name there, its length in `line` and its INCLUDE
// depth in `kind`.
struct LineRecord {
    LineRecord* next = nullptr;
    std::uint16_t flags = 0;          // kRec...
    std::int32_t line = 0;            // line number in its file
    std::uint8_t kind = 0;            // kLine...
    std::uint8_t code = 0;            // StatementCode, the same on every record of the statement
    std::int16_t start_column = 0;    // where this record's part of the statement begins
    std::uint16_t part_length = 0;    // characters of the statement from start_column
    std::uint8_t flags_byte = 0;      // kByte...
    std::uint32_t diagnostics = 0;    // kDiag...
    std::uint32_t label = 0;          // statement label of an initial line, 0 none
    std::int16_t text_length = 0;     // characters kept (at most 255)
    char* text() { return reinterpret_cast<char*>(this + 1); }
    const char* text() const { return reinterpret_cast<const char*>(this + 1); }
};

// ---- unit nesting tree --------------------------------------------------------------

inline constexpr std::uint8_t kScopeNoResult = 0x01;    // ENTRY or FUNCTION without RESULT
inline constexpr std::uint8_t kScopeEntry = 0x02;
inline constexpr std::uint8_t kScopeContained = 0x04;
inline constexpr std::uint8_t kScopeInterfaceBody = 0x08;
// Set by FE1: a contained or interface-body node whose unit began, an entry
// node whose ENTRY statement was read.
inline constexpr std::uint8_t kNodeUsed = 0x10;

// Node kinds (UnitKind): 1 main, 2 block data, 3 internal function,
// 4 internal subroutine, 5 subroutine (also interface subroutine),
// 6 function (also interface function), 7 module, 8 module subroutine,
// 9 module function; an entry node has its parent's kind.
struct UnitScopeNode {
    UnitScopeNode* next;             // sibling in the parent's list
    std::uint8_t kind;
    std::uint8_t flags;              // kScope...
    std::uint32_t interface_depth;   // of an interface-body node
    UnitScopeNode* parent;
    UnitScopeNode* entries;
    UnitScopeNode* contained;
    UnitScopeNode* interface_bodies;
    il::Spl* name;                // null when none
    void* descriptor;                // the PUD, once FE1 has made it
};

// ---- statement codes ------------------------------------------------------------------

namespace code {
inline constexpr std::uint8_t kUnclassified = 0;
inline constexpr std::uint8_t kAssignment = 1;
inline constexpr std::uint8_t kAssign = 2;
inline constexpr std::uint8_t kGoto = 3;
inline constexpr std::uint8_t kComputedGoto = 4;
inline constexpr std::uint8_t kAssignedGoto = 5;
inline constexpr std::uint8_t kArithmeticIf = 6;
inline constexpr std::uint8_t kLogicalIf = 7;
inline constexpr std::uint8_t kBlockIf = 8;
inline constexpr std::uint8_t kElseIf = 9;
inline constexpr std::uint8_t kElse = 10;
inline constexpr std::uint8_t kEndIf = 11;
inline constexpr std::uint8_t kDo = 12;
inline constexpr std::uint8_t kDoWhile = 13;
inline constexpr std::uint8_t kDoUntil = 14;
inline constexpr std::uint8_t kEndDo = 15;
inline constexpr std::uint8_t kContinue = 16;
inline constexpr std::uint8_t kCycle = 17;
inline constexpr std::uint8_t kExit = 18;
inline constexpr std::uint8_t kSelectCase = 19;
inline constexpr std::uint8_t kCase = 20;
inline constexpr std::uint8_t kEndSelect = 22;
inline constexpr std::uint8_t kWhere = 23;
inline constexpr std::uint8_t kElseWhere = 24;
inline constexpr std::uint8_t kEndWhere = 25;
inline constexpr std::uint8_t kAllocate = 26;
inline constexpr std::uint8_t kDeallocate = 27;
inline constexpr std::uint8_t kCall = 28;
inline constexpr std::uint8_t kReturn = 29;
inline constexpr std::uint8_t kEnd = 30;
inline constexpr std::uint8_t kPause = 31;
inline constexpr std::uint8_t kStop = 32;
inline constexpr std::uint8_t kPointerAssignment = 37;
inline constexpr std::uint8_t kForall = 38;
inline constexpr std::uint8_t kEndForall = 39;
inline constexpr std::uint8_t kRead = 40;
inline constexpr std::uint8_t kWrite = 41;
inline constexpr std::uint8_t kPrint = 42;
inline constexpr std::uint8_t kFind = 43;
inline constexpr std::uint8_t kRewrite = 44;
inline constexpr std::uint8_t kDelete = 45;
inline constexpr std::uint8_t kOpen = 46;
inline constexpr std::uint8_t kClose = 47;
inline constexpr std::uint8_t kInquire = 48;
inline constexpr std::uint8_t kBackspace = 49;
inline constexpr std::uint8_t kEndfile = 50;
inline constexpr std::uint8_t kRewind = 51;
inline constexpr std::uint8_t kEncode = 52;
inline constexpr std::uint8_t kDecode = 53;
inline constexpr std::uint8_t kPunch = 55;
inline constexpr std::uint8_t kTypeOutput = 56;
inline constexpr std::uint8_t kBlockData = 61;
inline constexpr std::uint8_t kCharacter = 62;
inline constexpr std::uint8_t kCommon = 63;
inline constexpr std::uint8_t kComplex = 64;
inline constexpr std::uint8_t kContains = 65;
inline constexpr std::uint8_t kData = 66;
inline constexpr std::uint8_t kDefineFile = 67;
inline constexpr std::uint8_t kDimension = 68;
inline constexpr std::uint8_t kDoublePrecision = 69;
inline constexpr std::uint8_t kOldHeader = 70;
inline constexpr std::uint8_t kEndInterface = 71;
inline constexpr std::uint8_t kEndType = 72;
inline constexpr std::uint8_t kEntry = 73;
inline constexpr std::uint8_t kEquivalence = 74;
inline constexpr std::uint8_t kExternal = 76;
inline constexpr std::uint8_t kFormat = 77;
inline constexpr std::uint8_t kFunction = 78;
inline constexpr std::uint8_t kImplicit = 79;
inline constexpr std::uint8_t kInterface = 80;
inline constexpr std::uint8_t kInteger = 81;
inline constexpr std::uint8_t kIntent = 82;
inline constexpr std::uint8_t kIntrinsic = 83;
inline constexpr std::uint8_t kLogical = 84;
inline constexpr std::uint8_t kModule = 85;
inline constexpr std::uint8_t kNamelist = 86;
inline constexpr std::uint8_t kTypeCode87 = 87;
inline constexpr std::uint8_t kOptional = 88;
inline constexpr std::uint8_t kParameter = 89;
inline constexpr std::uint8_t kPrivate = 91;
inline constexpr std::uint8_t kProgram = 92;
inline constexpr std::uint8_t kPublic = 93;
inline constexpr std::uint8_t kReal = 94;
inline constexpr std::uint8_t kSave = 95;
inline constexpr std::uint8_t kSubroutine = 96;
inline constexpr std::uint8_t kUse = 97;
inline constexpr std::uint8_t kTypeDefinition = 98;
inline constexpr std::uint8_t kTypeDeclaration = 99;
inline constexpr std::uint8_t kStatementFunction = 100;
inline constexpr std::uint8_t kDouble = 105;
inline constexpr std::uint8_t kDoubleInteger = 106;
inline constexpr std::uint8_t kDoublePrecisionComplex = 107;
inline constexpr std::uint8_t kAllocatable = 108;
inline constexpr std::uint8_t kGeneric = 109;
inline constexpr std::uint8_t kDebug = 110;
inline constexpr std::uint8_t kAt = 111;
inline constexpr std::uint8_t kIniton = 112;
inline constexpr std::uint8_t kInitoff = 113;
inline constexpr std::uint8_t kTraceon = 114;
inline constexpr std::uint8_t kTraceoff = 115;
inline constexpr std::uint8_t kDisplay = 116;
inline constexpr std::uint8_t kEndDebug = 117;
inline constexpr std::uint8_t kReference = 118;
inline constexpr std::uint8_t kProperty = 119;
inline constexpr std::uint8_t kInclude = 120;
inline constexpr std::uint8_t kEject = 121;
inline constexpr std::uint8_t kListon = 122;
inline constexpr std::uint8_t kListoff = 123;
inline constexpr std::uint8_t kTry = 124;
inline constexpr std::uint8_t kCatch = 125;
inline constexpr std::uint8_t kFinally = 126;
inline constexpr std::uint8_t kEndTry = 127;
inline constexpr std::uint8_t kUinteger = 128;
inline constexpr std::uint8_t kClass = 129;
inline constexpr std::uint8_t kSequence = 130;
inline constexpr std::uint8_t kPointer = 131;
inline constexpr std::uint8_t kTarget = 132;
inline constexpr std::uint8_t kNullify = 133;
inline constexpr std::uint8_t kModuleProcedure = 134;
inline constexpr std::uint8_t kDoubleComplex = 135;
inline constexpr std::uint8_t kByte = 136;
inline constexpr std::uint8_t kValue = 137;
inline constexpr std::uint8_t kAutomatic = 138;
inline constexpr std::uint8_t kStatic = 139;
inline constexpr std::uint8_t kDllExport = 141;
inline constexpr std::uint8_t kDllImport = 142;
inline constexpr std::uint8_t kChangeEntry = 143;
inline constexpr std::uint8_t kOpenMp = 144;
inline constexpr std::uint8_t kVolatile = 145;
inline constexpr std::uint8_t kTypeAlias = 146;
inline constexpr std::uint8_t kProcedure = 147;
inline constexpr std::uint8_t kEnum = 148;
inline constexpr std::uint8_t kEndEnum = 149;
inline constexpr std::uint8_t kInitial = 184;
inline constexpr std::uint8_t kThrow = 185;
inline constexpr std::uint8_t kEnumerator = 186;
inline constexpr std::uint8_t kStructure = 190;
inline constexpr std::uint8_t kEndStructure = 191;
inline constexpr std::uint8_t kRecord = 192;
inline constexpr std::uint8_t kUnion = 193;
inline constexpr std::uint8_t kEndUnion = 194;
inline constexpr std::uint8_t kMap = 195;
inline constexpr std::uint8_t kEndMap = 196;
inline constexpr std::uint8_t kVoid = 230;

// The statements that begin with a type: type declarations.
inline constexpr bool is_type_code(std::uint8_t c) {
    switch (c) {
    case kCharacter: case kComplex: case kDoublePrecision: case kInteger: case kLogical:
    case kTypeCode87: case kReal: case kTypeDeclaration: case kDouble: case kDoubleInteger:
    case kDoublePrecisionComplex: case kUinteger: case kClass: case kDoubleComplex: case kByte:
        return true;
    default: return false;
    }
}
}  // namespace code

// ---- added by the line readers --------------------------------------------------------
// (fields and bits the line readers need beyond the above go here)

// Records a unit's first statement is not: file markers and skipped records.
inline constexpr std::uint32_t kStatementNotFirst = kRecFileMarker | kRecSkipped;

}  // namespace rzq::scan
