#include "back/frames.h"
#include "back/storage_layout.h"
#include "back/constant_slots.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/operations.h"
#include "il/records.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/mpa2/mpa2.h"

namespace rzq::opt {

namespace {
constexpr std::uint8_t kLayoutHere = 0x10;
constexpr std::uint8_t kLayoutFixed = 0x04;  // also the offset-set mark
constexpr std::uint8_t kDone = 0x04;
}  // namespace

std::int32_t hidden_result_offset(il::Pud* unit, il::Esd* list) {
    const int a = il::address_width() == 64 ? 8 : 4;
    std::int32_t offset = back::frame_argument_base(unit);
    switch (list->type) {
        case il::type::kR16:
        case il::type::kStruct: offset += a; break;
        case il::type::kC8:
        case il::type::kC16:
        case il::type::kC32:
            if (a == 4) offset += a;
            break;
        case il::type::kChar:
        case il::type::kNchar: offset += back::alo_switches().two_length_slots ? 3 * a : 2 * a; break;
        default: break;
    }
    if ((list->flags & kLayoutHere) && !(list->flags & kLayoutFixed)) {
        list->offset = offset;
        list->flags |= kLayoutFixed;
        list->flags2 |= kDone;
    }
    return offset;
}

int mpa2_place_memory_constants() {
    il::Cud* cud = il::current_compile_unit();
    for (il::Cnt* head : cud->constant_lists) {
        for (il::Cnt* c = head; c; c = static_cast<il::Cnt*>(c->link)) {
            if (!(c->flags & il::cnt_flag::kMemory) || (c->flags & il::cnt_flag::kSlotAssigned)) continue;
            back::allocate_constant_slot(c);
            c->flags &= static_cast<std::uint8_t>(~il::cnt_flag::kMemory);
        }
    }
    return 0;
}

void mpa2_size_argument_areas() {
    for (il::Pud* u = il::next_pud(1, nullptr); u; u = il::next_pud(1, u))
        for (il::Esd* e = u->esd_list; e; e = static_cast<il::Esd*>(e->link))
            if (!(e->flags2 & kDone)) hidden_result_offset(u, e);
}

}  // namespace rzq::opt
