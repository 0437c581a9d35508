// Vector operations: each maps one for one onto the machine-level vector
// operation of the IL opcode plus 512, once its vector operands are known to
// be vector temporaries; loads and stores split their memory operand, and
// the synchronisation operations become cont.
#include "back/ie/ie.h"

namespace rzq::back::ie {
namespace {

constexpr int kMachineOffset = 512;
// A vector operand that is not a VTD has the code of the widening check.
constexpr std::uint32_t kNotVectorTemporary = err::kWiden64;

void need_vectors(Gen* g, int count) {
    for (int i = 1; i <= count; ++i)
        if (!is_kind(g->operand(i), il::kind::kVtd)) ie_error(kNotVectorTemporary);
}

// Result and inputs VTDs; operands 1-4 go over.
void ie_vector_operation(Gen* g) {
    need_vectors(g, 3);
    IE_Gen(5, g->opcode + kMachineOffset, g->operand(1), g->operand(2), g->operand(3), g->operand(4));
}

void ie_vector_shift(Gen* g) {
    need_vectors(g, 2);
    if (g->opcode == 342) {
        IE_Gen(6, g->opcode + kMachineOffset, g->operand(1), g->operand(2), g->operand(3), g->operand(4), g->operand(5));
        return;
    }
    IE_Gen(5, g->opcode + kMachineOffset, g->operand(1), g->operand(2), g->operand(3), g->operand(4));
}

bool word_integer(const Record* r) { return r && (r->type == il::type::kI4 || r->type == il::type::kU4); }

void ie_vector_conversion(Gen* g) {
    if (word_integer(g->operand(1)) && word_integer(g->operand(2))) {
        IE_Gen(5, mop::kVtrans, g->operand(1), g->operand(2), g->operand(3), g->operand(4));
        return;
    }
    IE_Gen(7, mop::kVconv, g->operand(1), g->operand(2), g->operand(3), g->operand(4), g->operand(5), g->operand(6));
}

void ie_vector_load(Gen* g) { IE_GenVectorLoad(g->operand(1), g->operand(2), g->operand(3), g->operand(4)); }
void ie_vector_store(Gen* g) { IE_GenVectorStore(g->operand(1), g->operand(2), g->operand(3), g->operand(4)); }

void ie_vector_move(Gen* g) {
    Record* to = g->operand(1);
    Record* from = g->operand(2);
    if (is_kind(to, il::kind::kVar)) {
        IE_GenVectorStore(to, from, g->operand(3), g->operand(4));
        return;
    }
    if (is_kind(from, il::kind::kCnt)) {
        const auto* c = static_cast<const Cnt*>(from);
        if (c->type == il::type::kChar && c->char_length() == 16) {
            IE_GenVectorLoad(to, from, g->operand(3), g->operand(4));
            return;
        }
        IE_Gen(5, mop::kVmove, to, from, g->operand(3), g->operand(4));
        return;
    }
    constexpr std::uint32_t kPackedImage = 0x8 | 0x40;
    if (is_kind(from, il::kind::kVar) && (static_cast<const Var*>(from)->flags & kPackedImage) == kPackedImage) {
        IE_GenVectorLoad(to, from, g->operand(3), g->operand(4));
        return;
    }
    IE_Gen(5, mop::kVmove, to, IE_InRegister(from), g->operand(3), g->operand(4));
}

// A call of a vector routine: a VTD result, the routine's IND and an AAD of
// one VTD argument, which a GPL on the list points to.
constexpr std::uint32_t kVectorCallOperands = 0x840009;
constexpr std::uint32_t kVectorCallArguments = 0x840063;
void ie_vector_call(Gen* g) {
    if (!is_kind(g->operand(1), il::kind::kVtd) || !is_kind(g->operand(2), il::kind::kInd) ||
        !is_kind(g->operand(3), il::kind::kAad))
        ie_error(kVectorCallOperands);
    auto* list = static_cast<il::Aad*>(g->operand(3));
    auto* item = static_cast<il::Aae*>(list->words[0]);
    if (!item || item->link || !is_kind(item->value, il::kind::kVtd)) ie_error(kVectorCallArguments);
    Record* gpl = new_gpl(item->value);
    gpl->link = list->words[1];
    list->words[1] = gpl;
    IE_Gen(5, mop::kVcallpe, g->operand(1), g->operand(2), g->operand(3), g->operand(4));
}

void ie_vector_length(Gen* g) { IE_Gen(5, g->opcode + kMachineOffset, nullptr, g->operand(2)); }

void ie_vector_wait(Gen*) { IE_Gen(1, mop::kCont); }

}  // namespace

void IE_install_vector_handlers(Handler* table) {
    for (int op : {257, 336, 337}) table[op] = ie_vector_load;
    for (int op : {258, 338, 339}) table[op] = ie_vector_store;
    table[264] = ie_vector_move;
    for (int op : {265, 266, 267, 268, 304, 305, 306, 340, 341, 343, 344, 492, 277, 278, 312, 313, 314, 315, 316, 317})
        table[op] = ie_vector_operation;
    for (int op : {288, 289, 290, 292, 345, 346, 342}) table[op] = ie_vector_shift;
    table[299] = ie_vector_conversion;
    table[352] = ie_vector_call;
    for (int op : {441, 442}) table[op] = ie_vector_length;
    for (int op : {443, 444, 446, 447}) table[op] = ie_vector_wait;
}

}  // namespace rzq::back::ie
