// rundrv's messages: catalogue texts from the message directory beside the
// driver ("../msg/rzq_smsg"), printed on standard error without their
// severity letter, the driver's command name filling the first "%s".
#pragma once

#include <string>
#include <vector>

namespace rzq::drv {

enum RundrvMessage : int {
    kNoMemory = 11,            // u: the platform has no memory left
    kUnknownOption = 9701,     // w: option ignored
    kMissingValue = 9702,      // s
    kUnknownFileKind = 9703,   // s
    kNoInputFiles = 9704,      // s
    kNotAvailableYet = 9705,   // i
    kArgumentFileUnreadable = 9706,   // s
    kNoWorkFile = 9707,        // s
    kLibraryMissing = 9708,    // s
    kOneObjectName = 9709,     // s
    kEnvironmentUnreadable = 9710,   // w: VUDO90Z ignored
    kBadValue = 9711,          // s
    kOutputIsAnInput = 9712,   // s
    kOutputIsASource = 9713,   // s
    kObjectNameEnding = 9714,  // s
    kNoModuleOrder = 9715,     // w: the sources compile in the order given
    kMasmRefused = 9716,       // s: a construct the assembler cannot take
    kMasmUnreadable = 9717,    // s
    kMasmCommons = 9718,       // s: the assembled object's COMMON blocks
    kSourcesShareAnObject = 9719,   // s: two sources, one object name
    kObjectIsAnInput = 9720,   // s: a source's object is a named input
    kDllIsItsImportLibrary = 9721,   // s: a DLL named like its import library
    kImportLibraryIsAnInput = 9722,  // s: a DLL's import library over an input
    kImportLibraryDropped = 9723,    // w: a program's import library left out
    kNotLinked = 9724,         // w: a link input under -c
    kStandardOutputFailed = 9725,   // s: the compiler's messages lost
    kLinkInputNotAFile = 9726,      // s: a device named as an object or library
    kOutputIsAFolder = 9727,        // s: -o names a folder
    kSourceNotAFile = 9728,         // s: a device named as a source under -cpp
    kOutputIsTheDebugFile = 9729,   // s: -o names the image's own debug file
};

// Fills each "%s" of text with the next insert ("%%" is one "%").
std::string fill_inserts(const std::string& text, const std::vector<std::string>& inserts);

// The catalogue text of message number with the severity letter taken off;
// a built-in notice naming the number when the catalogue cannot be read.
std::string rundrv_message_text(int number);

// Prints message number with the command name and the other inserts.
void print_rundrv_message(const std::string& command_name, int number,
                          const std::vector<std::string>& inserts = {});

}  // namespace rzq::drv
