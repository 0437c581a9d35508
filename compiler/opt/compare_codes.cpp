#include "opt/compare_codes.h"

#include "il/gen_cost.h"
#include "il/records.h"

namespace rzq::opt {

namespace {

// Whether the gen compares floating values (its first source operand's type).
bool compares_floating(const il::Gen* g) {
    const il::Record* first = il::operand_count(g->opcode) >= 2 ? g->operands()[1] : nullptr;
    return first && il::type_in_class(first->type, il::type_class::kReal);
}

}  // namespace

int MP_negate_compare_code(const il::Gen* gen) {
    return il::negated_compare_opcode(gen);
}

int MP_negate_branch_code(const il::Gen* gen) {
    const bool floating = compares_floating(gen);
    switch (gen->opcode) {
        case 77: return 78;
        case 78: return 77;
        case 158: return 160;
        case 159: return 161;
        case 160: return floating ? 158 : 163;
        case 161: return floating ? 159 : 164;
        case 162: return 165;
        case 163: return floating ? 166 : 160;
        case 164: return floating ? 167 : 161;
        case 165: return 162;
        case 166: return 163;
        case 167: return 164;
        case 168: return 171;
        case 169: return 172;
        case 170: return 173;
        case 171: return 168;
        case 172: return 169;
        case 173: return 170;
        case 615: return 618;
        case 616: return 619;
        case 617: return 620;
        case 618: return 615;
        case 619: return 616;
        case 620: return 617;
        case 656: return 658;
        case 657: return 659;
        case 658: return 656;
        case 659: return 657;
        case 672: return 675;
        case 673: return 676;
        case 674: return 677;
        case 675: return 672;
        case 676: return 673;
        case 677: return 674;
        case 678: return 679;
        case 679: return 678;
        // Floating condition-code branches negate into their unordered partners.
        case 680: return 684;
        case 681: return 685;
        case 682: return 686;
        case 683: return 687;
        case 684: return 680;
        case 685: return 681;
        case 686: return 682;
        case 687: return 683;
        default: return 0;
    }
}

int MP_swap_branch_code(int opcode) {
    switch (opcode) {
        case 77: case 78: case 162: case 165: case 170: case 173:
        case 617: case 620: case 674: case 677: case 678: case 679:
            return opcode;
        case 158: return 167;
        case 159: return 166;
        case 160: return 164;
        case 161: return 163;
        case 163: return 161;
        case 164: return 160;
        case 166: return 159;
        case 167: return 158;
        case 168: return 172;
        case 169: return 171;
        case 171: return 169;
        case 172: return 168;
        case 615: return 619;
        case 616: return 618;
        case 618: return 616;
        case 619: return 615;
        case 656: return 659;
        case 657: return 658;
        case 658: return 657;
        case 659: return 656;
        case 672: return 676;
        case 673: return 675;
        case 675: return 673;
        case 676: return 672;
        case 680: return 682;
        case 681: return 683;
        case 682: return 680;
        case 683: return 681;
        case 684: return 686;
        case 685: return 687;
        case 686: return 684;
        case 687: return 685;
        default: return 0;
    }
}

int MP_branch_to_compare_code(int opcode) {
    switch (opcode) {
        case 158: return 26;
        case 159: return 27;
        case 160: return 56;
        case 161: return 57;
        case 162: return 58;
        case 163: return 59;
        case 164: return 60;
        case 165: return 61;
        case 166: return 28;
        case 167: return 29;
        default: return 0;
    }
}

il::Record* MP_jump_target_label(il::Gen* gen) {
    if (gen->opcode != 152 && gen->opcode != 664 && gen->opcode != 666) return nullptr;
    return gen->operand(1);
}

}  // namespace rzq::opt
