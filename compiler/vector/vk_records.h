// The vector-kernel records: loop groups (VAS), the loop-block tree (MAB,
// SAB, ABF, ABU), statement-group descriptors and elements (SGD, SGE), masks
// (MSK) and statement dependences (DDR), with their dumps.
#pragma once

#include <cstdint>
#include <new>

#include "il/memory_pool.h"
#include "il/records.h"

namespace rzq::il {
struct Oud;
struct Scr;
}  // namespace rzq::il

namespace rzq::vector {

// Record kinds of the vector-kernel records (their own numbering).
namespace vk_kind {
inline constexpr std::uint8_t kVas = 1;
inline constexpr std::uint8_t kMab = 2;
inline constexpr std::uint8_t kSab = 3;
inline constexpr std::uint8_t kAbf = 4;
inline constexpr std::uint8_t kAbu = 5;
inline constexpr std::uint8_t kRewrite = 6;
inline constexpr std::uint8_t kMsk = 7;
inline constexpr std::uint8_t kMcr = 8;
inline constexpr std::uint8_t kSgd = 9;
inline constexpr std::uint8_t kSge = 10;
inline constexpr std::uint8_t kDdr = 11;
}  // namespace vk_kind

// The vector pool a kind's records come from.
int vk_pool_of(std::uint8_t kind);

// abf_attr bits.
namespace abf_flag {
inline constexpr std::uint8_t kMab = 0x1;  // stands for a nested MAB
inline constexpr std::uint8_t kFirstVcr = 0x2;
inline constexpr std::uint8_t kLastVcr = 0x4;
inline constexpr std::uint8_t kOudsInVcr = 0x8;
}  // namespace abf_flag

struct Msk;
struct Ddr;
struct Sgd;
struct Sge;
struct Mab;

// The node head of MAB, SAB, ABF and ABU.
struct VkNode : il::Record {
    VkNode* parent;
    il::Record* top;   // first child; an ABU's first gen
    il::Record* last;  // last child; an ABU's last gen
    VkNode* back;
    VkNode* next;
    std::int16_t managemen;
    Msk* mask;            // MAB, ABF, ABU
    std::int16_t depend;  // ABF, ABU
    union {
        Ddr* ddr;     // MAB, ABU
        il::Oud* oud; // ABF
    };
};

struct Vas : il::Record {
    Vas* next;
    Vas* back;
    Mab* mab;
    il::Record* sfg;  // SFG dependence pairs
    std::uint32_t words[3];
    std::uint16_t word16;
    std::uint16_t mi_attr;
    std::int16_t dim_num;
    std::uint16_t attr;
};

struct Mab : VkNode {
    il::Record* top_sib;
    il::Record* last_sib;
    std::int16_t sgd_num, scc_sr, scc_lw, sequence;
    std::uint32_t vdopt_lvl;
    std::uint32_t cab_attr;
    il::Scr* scr;
    il::Oud* top_oud;
    il::Oud* last_oud;
    Sgd* sgd;
    il::Record* avl;
    il::Record* lvl;
    il::Record* def_bvd;
    il::Record* ref_bvd;
    il::Record* use_bvd;
    il::Record* ent_bvd;
    il::Record* inv;
    il::Record* vcr;
    std::uint8_t generate;
    std::uint32_t mab_attr;
};

struct Abu : VkNode {
    il::Record* top_sib;
    il::Record* last_sib;
    std::int16_t sgd_num, scc_sr, scc_lw, sequence;
    std::uint32_t cab_attr;
    Mab* mab;
    il::Record* macro;  // MCR dictionary
    std::uint8_t ind_kind;
    std::int16_t in_opd, move_opd;
    std::uint16_t abu_attr1;
    std::uint16_t abu_attr2;
};

struct Sab : VkNode {
    std::uint32_t sab_attr;
};

struct Abf : VkNode {
    std::uint8_t abf_attr;
};

struct Sgd : il::Record {
    Sgd* next;
    Sge* top_sge;
    Sge* last_sge;
    Ddr* ddr;
    std::int16_t num, top_num, dep_num;
    std::uint16_t attr;
};

struct Sge : il::Record {
    Sge* next;
    Sge* back;
    il::Record* abu;  // an ABU or the MAB of an inner loop
};

struct Msk : il::Record {
    Msk* next;
    il::Record* exmask;
    il::Record* rcmask;
    il::Record* storemask;
    std::int16_t true_;  // probability in 1/10000
    std::uint16_t attr;
};

struct Ddr : il::Record {
    Ddr* next;
    Abu* abu;
    Sgd* sgd;
    std::uint16_t attr;
};

// A zero-filled record of the kind from its vector pool.
template <class T>
T* vk_new_record(std::uint8_t kind) {
    T* r = new (il::alloc_vector(sizeof(T), vk_pool_of(kind))) T();
    r->kind = kind;
    return r;
}

// Bit 0 becomes the most significant printed bit.
std::uint16_t vk_bit_reverse16(std::uint16_t word);
std::uint32_t vk_bit_reverse32(std::uint32_t word);

// Dumps on standard output.
void vk_dump_vas(Vas* vas);
void vk_dump_mab(Mab* mab);
void vk_dump_sab(Sab* sab);
void vk_dump_abf(Abf* abf);
void vk_dump_abu(Abu* abu);
void vk_dump_sge(Sge* sge);
void vk_dump_sgd(Sgd* sgd);
void vk_dump_msk(Msk* msk);
void vk_dump_ddr(Ddr* ddr);

}  // namespace rzq::vector
