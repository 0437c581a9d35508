// Stand-in for the narrowing of an 8-byte integer, logical or pointer value
// into a destination of at most 4 bytes; a weak definition that the type
// conversion expansion replaces.
#include "back/ie/ie_narrow_standin.h"

namespace rzq::back::ie {

using namespace il::type;

__attribute__((weak)) void IE_NarrowFrom8(Record* d, Record* s) {
    ValueTypeCode st = s->type, dt = d->type;
    if (st != kI8 && st != kU8 && st != kL8 && st != kP8) ie_error(0x840006);
    if (il::type_property_table[dt].size > 4 || !(caps_of(dt) & 0x800)) ie_error(err::kPairTypes);
    const IeSettings& settings = ie_settings();
    if (settings.words64) {
        IE_ConvertMove(d, s);
        return;
    }
    if (!settings.split) {
        Record* from = s;
        if (!IE_isRegister(from)) {
            from = IE_CreateTemp(st);
            IE_LoadReg(from, s);
        }
        Record* to = IE_isRegister(d) ? d : IE_CreateTemp(dt);
        IE_Convert(to, dt, from, st);
        if (to != d) IE_StoreReg(d, to);
        return;
    }
    Record* low;
    if (is_kind(s, il::kind::kCtd)) {
        low = static_cast<Ctd*>(s)->first;
    } else {
        Ctd* pair = IE_CreateCTD(st, IE_CreateTemp(kI4), IE_CreateTemp(kI4));
        IE_LoadReg(pair, s);
        low = pair->first;
    }
    if (il::type_property_table[dt].size == 4) {
        IE_Move(d, low);
        return;
    }
    bool is_signed = dt == kI1 || dt == kI2;
    Record* word = IE_CreateTemp(is_signed ? kI4 : kU4);
    ie_state().forced_type = word->type;
    IE_Gen(3, mop::kMove, word, low);
    IE_ConvertMove(d, word);
}

}  // namespace rzq::back::ie
