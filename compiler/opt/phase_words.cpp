#include "opt/phase_words.h"

namespace rzq::opt {

MpPhaseWords& mp_phase_words() {
    static MpPhaseWords words;
    return words;
}

void reset_phase_words() { mp_phase_words() = MpPhaseWords{}; }

}  // namespace rzq::opt
