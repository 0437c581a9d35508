// Optimizer timers, SYSDBG dumps and the repeated dead-code sweep.
#pragma once

namespace rzq::il {
struct Cud;
struct Pud;
struct Scr;
struct Var;
struct Oud;
}

namespace rzq::opt {

inline constexpr int kTimerDepth = 50;

void MP_timer_start(const char* title);
void MP_timer_stop();
int timer_depth();
void reset_timers();

void MP_sysdbg_dump_cud(il::Cud* cud, const char* title);
void MP_sysdbg_dump_pud(il::Pud* unit, const char* title);
void MP_sysdbg_dump_scr(il::Pud* listing, il::Scr* region, const char* title);
void MP_print_var_gen(il::Var* variable);
void MP_recursive_optimize();

// The busy-information dump of the unit's region tree on standard output:
// the title line, then the loop report of every region, parents first.
void dump_scr_tree(il::Pud* unit, const char* title);

// The source line of a block's begin marker (0 when it has none).
int source_line(il::Oud* block);

}  // namespace rzq::opt
