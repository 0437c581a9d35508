// The back-end phase driver: runs the fifteen back-end phases of a program
// unit in table order, naming, timing, dumping and checking around each, and
// wires the IL base's environment to the context and the option block.
#pragma once

#include <cstdint>
#include <cstdio>

namespace rzq::driver {

struct BackendPhase {
    void (*routine)();             // null: the phase is not built
    const char* routine_name;      // what the call observer is told
    const char* name;              // four characters
    std::uint32_t dump_mask;       // bits of the option block's dump word
    std::uint32_t module_id;       // the id shifted left by 16
    std::uint8_t check_bits;       // checkpoints after this phase
    std::uint8_t target_selector;  // kNativeOnly, kBothTargets, kManagedOnly
};

inline constexpr std::uint8_t kNativeOnly = 0;
inline constexpr std::uint8_t kBothTargets = 1;
inline constexpr std::uint8_t kManagedOnly = 2;

inline constexpr int kBackendPhaseCount = 15;
inline constexpr int kMpaPhase = 0;
inline constexpr int kAloPhase = 1;
inline constexpr int kMpa2Phase = 2;
inline constexpr int kAlo2Phase = 3;
inline constexpr int kIePhase = 4;
inline constexpr int kMpbPhase = 5;
inline constexpr int kGsPhase = 6;
inline constexpr int kSse2Phase = 7;
inline constexpr int kFraPhase = 8;
inline constexpr int kRaPhase = 9;
inline constexpr int kSaPhase = 10;
inline constexpr int kDwf1Phase = 11;
inline constexpr int kCoPhase = 12;
inline constexpr int kIloPhase = 13;
inline constexpr int kDwf2Phase = 14;
extern const BackendPhase backend_phase_table[kBackendPhaseCount];

// Checkpoint bit of the state right after FE3.
inline constexpr std::uint8_t kCheckAfterFe3 = 0x01;
// Dump-word bit of the state right after FE3.
inline constexpr std::uint32_t kDumpAfterFe3 = 0x80000000u;

// Driver state kept between units.
struct BackendDriverState {
    std::uint8_t static_data_mode;   // handed to ALO and ALO2
    std::uint8_t debug_begun;        // DWF1 was armed for a unit of this run
    std::uint8_t scheduling_off;     // GS is skipped
    // The back end's running counters between units.
    std::uint32_t variable_counter;
    std::uint32_t block_counter;
};
extern BackendDriverState backend_driver_state;

// Whether the entry runs for the current unit under the options in force.
bool backend_phase_selected(int index);

// Points the IL base's hooks at the context and the option block.
void wire_backend_environment();

// Storage layout and DATA checks of a unit that reached level 12, writing
// nothing.
void layout_failed_unit_data();

// Told each back-end routine's name just before the phase driver calls it,
// in call order (null: nobody); tests set it.
extern void (*backend_call_observer)(const char* routine);

// Runs the back-end phases for the current unit (after FE3).
void run_backend_phases();

// The optimizer work area: one static instance; the compile loop points the
// current pointer at it before the first unit of a file.
struct MpaWorkArea {
    unsigned char state[256];
};
extern MpaWorkArea mpa_static_work_area;
extern MpaWorkArea* mpa_work_area;

// Intermediate language.
void create_il_pools();
void select_il_address_size(int address_mode);   // 0: 32-bit addressing
void select_managed_address_mode();

// Code output, with the context's streams and names.
void set_code_output_streams(std::FILE* output, std::FILE* object);
// Once per file, by the first unit that reaches the back end.
void obj_begin_file();
void obj_write_file();

}  // namespace rzq::driver
