// Run-time message catalogue: message records by number.
#ifndef RZV_CATALOGUE_H
#define RZV_CATALOGUE_H

#include "rzv/common_area.h"

#include <string_view>

namespace rzv {

// Message record (32 bytes): the printed text is fragment 1, insert 1,
// fragment 2, insert 2, ...; a null fragment address ends the list, a null
// first address means no text. Texts are in capitals; parts that keep their
// case lie between two 0xFF bytes.
struct MessageRecord {
    std::uint8_t total_length;
    std::uint8_t insert_count;
    std::uint8_t fragment_length[6];
    const char *fragment[6];
};
static_assert(sizeof(MessageRecord) == 32);

// {first number, last number}; a range with first number 0 ends a table.
struct MessageRange {
    std::int32_t first;
    std::int32_t last;
};

// Set record: the record arrays of its ranges and the ranges.
struct MessageSet {
    const MessageRecord *const *bases;
    const MessageRange *ranges;
};

using MessageSetRoutine = const MessageSet *(RZV_CDECL *)();

// Set index entry: {upper limit, set routine}; limit 0 ends the index.
struct MessageSetIndex {
    std::int32_t limit;
    MessageSetRoutine routine;
};

extern const MessageSetIndex txt_itbl[];

// A message's text as it prints after the identifier (%n marks an insert);
// empty when the catalogue has none.
std::string_view message_text(std::int32_t number);

} // namespace rzv

extern "C" {
// The number's record, or null when no set range holds it.
RZV_CDECL const rzv::MessageRecord *rzv_etxt(std::int32_t number);
RZV_CDECL const rzv::MessageSet *rzv_ems1();
RZV_CDECL const rzv::MessageSet *rzv_ems2();
RZV_CDECL const rzv::MessageSet *rzv_ems3();
RZV_CDECL const rzv::MessageSet *rzv_ems4();
RZV_CDECL const rzv::MessageSet *rzv_ems5();
RZV_CDECL const rzv::MessageSet *rzv_emsx();
RZV_CDECL const rzv::MessageSet *rzv_emsi();
RZV_CDECL const rzv::MessageSet *rzv_emsf();
RZV_CDECL const rzv::MessageSet *rzv_emss();
RZV_CDECL const rzv::MessageSet *rzv_emso();
}

#endif
