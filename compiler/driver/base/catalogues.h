// Message catalogues: the texts of the numbered messages, read from the
// catalogue files in the message directory and kept for the run.
#pragma once

namespace rzq::driver {

inline constexpr const char* kShortCatalogue = "rzq_smsg";
inline constexpr const char* kLongCatalogue = "rzq_lmsg";
inline constexpr const char* kDefaultMessageDirectory = "C:\\HX95\\MSG";
inline constexpr const char* kMessageNotFound = "Message not found!!\n";

// The text named by key ("catalogue:number"), or default_text when it cannot
// be found (null default: kMessageNotFound; null directory: the default one).
const char* read_catalogue_message(const char* key, const char* default_text,
                                   const char* directory);

// The text, severity letter first, of the message with these four digits.
// When the catalogue fails it ends the run (built-in text or internal error).
const char* lookup_message_text(const char* number);

// True when the user's registry locale is Japanese ("00000411").
bool is_japanese_locale();

// Set when a catalogue could not be held in memory; stays set.
bool catalogue_out_of_memory();

}  // namespace rzq::driver
