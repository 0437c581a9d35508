// What MPA2 reads of storage layout and register allocation before those
// phases keep it themselves: the ALO letter "s", the frame's argument base
// and the argument-offset fields of an argument list.
#pragma once

#include <cstdint>

namespace rzq::il {
struct Esd;
}

namespace rzq::opt {

// The ALO option letter "s" (a third word per CHARACTER hidden result).
bool& alo_letter_s();
// The frame's argument base of the target.
int frame_argument_base();

// The argument offset of a list and its offset-set mark.
struct EsdArgumentOffset {
    std::int32_t offset = 0;
    std::uint8_t offset_set = 0;
};
EsdArgumentOffset& esd_argument_offset(il::Esd* list);
void reset_esd_argument_offsets();

}  // namespace rzq::opt
