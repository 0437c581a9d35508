// The numbered optimization messages: issued at the statement of the gen
// concerned when the unit's message options enable the number's class.
#pragma once

#include "il/operations.h"

namespace rzq::il {
struct Iod;
struct Spl;
}

namespace rzq::opt {

// Optimizations counted during the compilation (every message call counts
// one, whether or not it is shown); non-zero: the unit changed.
int& MP_optimization_count();

// At a statement record (a SIB; null: no position); `text` the insert or
// null. 8101's text is also kept for the object's message texts. A number
// outside its groups is internal error 0x42000a once messages are enabled.
void MP_issue_opt_message(int number, il::Record* statement, const char* text);
// At the statement of the marker gen (or of the nearest marker before it).
void MP_issue_opt_message_at_gen(int number, il::Record* marker, const char* text);
// At the current statement marker.
void MP_issue_opt_message_current(int number, const char* text);
il::Gen*& MP_current_statement_marker();
// With the spelling's text as insert, at the current statement marker.
void MP_issue_opt_message_name(int number, const il::Spl* spelling);
// The nearest statement marker at or before the gen becomes current; the
// message has no insert.
void MP_issue_opt_message_near(int number, il::Gen* gen);
// 8210 or 8211 (both class f) for two loops: the larger of their first
// statement lines as insert, issued at the loop with the smaller line.
void MP_issue_loop_pair_message(int number, il::Iod* a, il::Iod* b);
// The same for two loops named by their statement markers.
void MP_issue_loop_pair_message_at(int number, il::Gen* a, il::Gen* b);

}  // namespace rzq::opt
