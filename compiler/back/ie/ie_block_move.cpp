// Block moves: CHARACTER assignment and other copies of runs of bytes, as
// unrolled loads and stores, a counted loop, a string move or a call of the
// run time; CHARACTER moves of unequal lengths padded with blanks.
#include <algorithm>
#include <cstring>

#include "back/ie/ie.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

constexpr int kCmove = 704;
constexpr std::int32_t kFCmove = 1001, kFScmov = 1002, kMemcpy = 2003;

Record* length_of(const Record* r) {
    if (!r || !il::is_lgs_kind(r->kind)) return nullptr;
    const auto* l = static_cast<const Lgs*>(r);
    return (l->flags & il::lgs_flag::kFourthOperand) ? l->fourth.operand : nullptr;
}

bool known_length(const Record* r, std::int32_t& n) {
    Record* l = length_of(r);
    if (!is_kind(l, il::kind::kCnt)) return false;
    n = IE_GetValue(l);
    return !IE_value_failed;
}

bool character(const Record* r) { return r->type == kChar || r->type == kNchar; }

ValueTypeCode unit_type(int unit) { return unit == 1 ? kU1 : unit == 2 ? kU2 : unit == 4 ? kU4 : kU8; }

Record* address_std(Record* r) {
    Record* a = il::new_std(address_type());
    IE_LoadAddress(a, r);
    return a;
}

// One piece of `width` bytes at the offset, from source to destination.
void move_piece(Record* to, Record* from, std::int32_t offset, int width, Record* index = nullptr) {
    ValueTypeCode t = unit_type(width);
    Record* v = il::new_std(t);
    IE_Load(t, v, IE_CreateBXD(offset, nullptr, index, from, t));
    IE_Store(t, IE_CreateBXD(offset, nullptr, index, to, t), v);
}

// The tail of `tail` bytes at the offset, in pieces of 4, 2 and 1 bytes.
void move_tail(Record* to, Record* from, std::int32_t at, int tail) {
    std::int32_t o = at;
    for (int width : {4, 2, 1}) {
        if (tail >= width) {
            move_piece(to, from, o, width);
            o += width;
            tail -= width;
        }
    }
}

int reduced_unit(int boundary, bool allow8) {
    if (boundary >= 16) boundary = 8;
    if (boundary == 8 && !allow8) boundary = 4;
    return boundary < 1 ? 1 : boundary;
}

bool move_unrolled(Record* d, Record* s, std::int32_t length, int unit) {
    if (unit == 8 && ie_switches().cmove8 && length % 8 != 0) unit = 4;
    bool fits = (unit == 8 && length < 256) || (unit == 4 && length < 65) || (unit == 2 && length < 33) ||
                (unit == 1 && length < 17);
    if (!fits) return false;
    Record* to = address_std(d);
    Record* from = address_std(s);
    int tail = length % unit;
    std::int32_t body = length - tail;
    if (tail) move_tail(to, from, body, tail);
    for (std::int32_t o = 0; o < body; o += unit) move_piece(to, from, o, unit);
    return true;
}

void move_loop(Record* d, Record* s, std::int32_t length, int unit) {
    if (ie_switches().c_value != 1) ie_error(err::kRegisterAddress);
    Record* to = address_std(d);
    Record* from = address_std(s);
    int tail = length % unit;
    std::int32_t body = length - tail;
    if (tail) move_tail(to, from, body, tail);
    if (body <= 0) return;
    Record* counter = IE_NewPrg(kI4);
    IE_LoadConst(counter, IE_CreateCNT(kI4, body));
    Oud* loop = IE_NewBlock(nullptr);
    ie_state().forced_type = kI4;
    IE_Gen(4, mop::kSub, counter, counter, IE_CreateCNT(kI4, unit));
    move_piece(to, from, 0, unit, counter);
    Prg* cc = IE_CondCode(kI4);
    ie_state().forced_type = kI4;
    IE_Gen(4, mop::kCmp, cc, counter, il::zero_constant(kI4));
    ie_state().forced_type = kI4;
    IE_Gen(3, mop::kBnecc, loop, cc);
    IE_NewBlock(nullptr);
}

}  // namespace

void IE_MoveBlockString(Record* d, Record* s, std::int32_t length) {
    int unit = length % 2 ? 1 : length % 4 ? 2 : 4;
    ValueTypeCode t = unit_type(unit);
    Record* pd = IE_NewPrg(address_type());
    IE_LoadAddress(pd, d);
    Record* ps = IE_NewPrg(address_type());
    IE_LoadAddress(ps, s);
    Record* count = IE_NewPrg(kI4);
    IE_LoadConst(count, IE_CreateCNT(kI4, length / unit));
    ie_state().forced_type = t;
    IE_Gen(4, kCmove, IE_CreateBXDPair(0, nullptr, count, pd, t), IE_CreateBXDPair(0, nullptr, count, ps, t), count);
}

namespace {

// The source's bytes from its offset on into the image; false when they are
// not known here (a VAR's initial values are not carried by the IL).
bool constant_image(const Record* s, std::int32_t length, unsigned char* image) {
    const auto* ref = static_cast<const Lgs*>(s);
    const Record* e = ref->link;
    if (is_kind(e, il::kind::kVar)) return false;
    if (!is_kind(e, il::kind::kCnt) || (e->type != kChar && e->type != kR16)) ie_error(err::kConstantSource);
    const auto* c = static_cast<const Cnt*>(e);
    std::int64_t size = c->type == kChar ? c->char_length() : 16;
    const unsigned char* bytes =
        c->type == kChar ? reinterpret_cast<const unsigned char*>(c->char_text()) : c->value();
    std::int64_t from = ref->displacement;
    if (from < 0 || from + length > size) return false;
    std::memcpy(image, bytes + from, static_cast<std::size_t>(length));
    return true;
}

// The image bytes at the offset as a constant of `width` bytes, least
// significant byte first.
Cnt* image_constant(const unsigned char* image, std::int32_t offset, int width) {
    std::uint32_t words[2] = {0, 0};
    for (int i = 0; i < width; ++i) words[i / 4] |= static_cast<std::uint32_t>(image[offset + i]) << (8 * (i % 4));
    return il::make_il_constant(unit_type(width), words[1], words[0]);
}

// Stores the source's known bytes as immediates: the tail first, then the
// body in units of the destination's boundary. Declines (false) when the
// bytes are not known.
bool move_from_constant(Record* d, Record* s, std::int32_t length) {
    unsigned char image[256];
    if (length > 256 || !constant_image(s, length, image)) return false;
    int unit = reduced_unit(IE_GetOperandBoundary(d), ie_settings().wide_addresses);
    Record* to = address_std(d);
    int tail = length % unit;
    std::int32_t body = length - tail;
    std::int32_t o = body;
    for (int width : {4, 2, 1}) {
        if (tail >= width) {
            ValueTypeCode t = unit_type(width);
            IE_Store(t, IE_CreateBXD(o, nullptr, nullptr, to, t), image_constant(image, o, width));
            o += width;
            tail -= width;
        }
    }
    ValueTypeCode t = unit_type(unit);
    for (o = 0; o < body; o += unit) IE_Store(t, IE_CreateBXD(o, nullptr, nullptr, to, t), image_constant(image, o, unit));
    return true;
}

// The constant-image form applies to an unindexed AXD on a known constant
// that is short enough for the destination's boundary.
bool constant_source(const Record* d, const Record* s, std::int32_t length, bool allow8) {
    if (!is_kind(s, il::kind::kAxd) || static_cast<const Lgs*>(s)->first) return false;
    const Record* e = s->link;
    if (!is_kind(e, il::kind::kCnt) || e->type != kChar) return false;
    int boundary = reduced_unit(IE_GetOperandBoundary(d), allow8);
    std::int32_t limit = boundary == 8 ? 255 : boundary == 4 ? 128 : boundary == 2 ? 64 : 32;
    return length <= limit;
}

Record* length_value(Record* r) {
    Record* l = length_of(r);
    return l ? l : IE_CreateCNT(kI4, 0);
}

}  // namespace

void IE_MoveBlockByCall(Record* d, Record* s) {
    Record* to = address_std(d);
    Record* from = address_std(s);
    il::Aad* args;
    std::int32_t routine;
    if (d->type == kStruct && s->type == kStruct) {
        routine = kMemcpy;
        args = IE_ArgsByValue(nullptr, {to, from, length_value(d)});
    } else {
        routine = !ie_settings().plain_character_move && character(d) ? kFCmove : kFScmov;
        args = IE_ArgsByValue(nullptr, {to, from, length_value(d), length_value(s)});
    }
    IE_CallRoutine(3, nullptr, IE_Service(routine), args);
}

void IE_FillBlanks(Record* base, Record* blank, Record* count) {
    Record* n = IE_NewPrg(address_type());
    IE_Move(n, count);
    Oud* loop = IE_NewBlock(nullptr);
    Prg* cc = IE_CondCode(kU4);
    ie_state().forced_type = kU4;
    IE_Gen(4, mop::kSub, IE_CreateCTD(kU4, n, cc), n, IE_CreateCNT(kU4, 1));
    ie_state().forced_type = kU4;
    Gen* leave = IE_Gen(3, mop::kBltucc, nullptr, cc);
    IE_NewBlock(nullptr);
    IE_Store(kU1, IE_CreateBXD(0, nullptr, n, base, kU1), blank);
    ie_state().forced_type = kU4;
    IE_Gen(3, mop::kBgeucc, loop, cc);
    IE_NewBlock(leave);
}

void IE_MoveCharacterPadded(Record* d, Record* s, Record* dl, Record* sl) {
    Record* ld = IE_NewPrg(kI4);
    IE_MaxWithZero(ld, dl);
    Record* ls = IE_NewPrg(kI4);
    IE_MaxWithZero(ls, sl);
    Record* to = address_std(d);
    Record* from = address_std(s);
    Gen* second = IE_BranchGT(kI4, nullptr, ld, ls);
    IE_NewBlock(nullptr);
    IE_CallRoutine(3, nullptr, IE_Service(kMemcpy), IE_ArgsByValue(nullptr, {to, from, ld}));
    Gen* past = IE_Gen(2, mop::kGoto, nullptr);
    IE_NewBlock(second);
    IE_CallRoutine(3, nullptr, IE_Service(kMemcpy), IE_ArgsByValue(nullptr, {to, from, ls}));
    Record* rest = IE_NewPrg(kI4);
    IE_GenSub(kI4, rest, ld, ls);
    Record* start = IE_NewPrg(address_type());
    IE_GenAdd(address_type(), start, to, ls);
    IE_FillBlanks(start, il::make_il_constant(kU1, 0, 32), rest);
    IE_NewBlock(past);
}

void IE_MoveBlock(Record* d, Record* s) {
    const IeSettings& st = ie_settings();
    if (st.managed) {
        if (character(d) && character(s)) {
            IE_MoveBlockByCall(d, s);
        } else {
            Record* v = il::new_std(kStruct);
            IE_Load(kStruct, v, s);
            IE_Store(kStruct, d, v);
        }
        return;
    }
    int strategy = ie_switches().c_value;
    std::int32_t dl = 0, sl = 0;
    if (known_length(d, dl) && known_length(s, sl)) {
        if (dl == 0) {
            IE_Gen(1, mop::kCont);
            return;
        }
        if (sl != 0 && strategy == 2) {
            IE_MoveBlockByCall(d, s);
            return;
        }
        if (sl != 0 && dl == sl) {
            bool allow8 = st.words64 || ie_switches().cmove8;
            int unit = reduced_unit(std::min(IE_GetOperandBoundary(d), IE_GetOperandBoundary(s)), allow8);
            if (strategy == 0 && st.opt_level != 0 && constant_source(d, s, dl, allow8) &&
                move_from_constant(d, s, dl))
                return;
            if (strategy == 0 && move_unrolled(d, s, dl, unit)) return;
            if (st.opt_level != 0 && (st.plain_character_move || !character(d))) {
                if (strategy == 1) move_loop(d, s, dl, reduced_unit(unit, st.words64));
                else IE_MoveBlockString(d, s, dl);
                return;
            }
        }
    }
    if (ie_switches().f_scmov && st.opt_level != 0 && st.plain_character_move && character(d)) {
        IE_MoveCharacterPadded(d, s, length_value(d), length_value(s));
        return;
    }
    IE_MoveBlockByCall(d, s);
}

void ie_cmove(Gen* gen) { IE_MoveBlock(gen->operand(1), gen->operand(2)); }

}  // namespace rzq::back::ie
