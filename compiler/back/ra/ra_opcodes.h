// Machine-level opcodes the register allocator tells apart.
#pragma once

namespace rzq::back::ra::opc {
inline constexpr int kLoad = 513, kStore = 514, kAddr = 517, kStorei = 518, kClr = 519, kMove = 520, kAdd = 521,
                     kSub = 522, kMult = 523, kDiv = 524, kMod = 525, kDivmod = 526, kSubwb = 527, kAbs = 528, kRound = 529,
                     kSqrt = 542, kAddwc = 543, kSll = 544, kSrl = 545, kSra = 548, kAndn = 549, kOrn = 550,
                     kNexor = 551, kConv = 555, kTrans = 558, kAnd = 560, kOr = 561, kExor = 562, kNot = 563,
                     kSetFirst = 564, kSetLast = 573, kDivmod86 = 577, kCdq = 578, kBtest = 586, kBset = 587, kBclr = 588,
                     kLcmp = 589, kFcmpi = 590, kFence = 606, kCall = 608, kEntry = 640, kCmp = 641, kMovehi = 647,
                     kReturn = 650, kGetGotBase = 653, kGoto = 664, kJmp = 666, kSid = 688, kEfu = 689,
                     kNoopt = 692, kCont = 693, kRorwc = 694, kRolwc = 695, kAsmst = 696, kPush = 697,
                     kPop = 698, kRor = 699, kRol = 700, kCvload = 701, kCvstore = 702, kCset = 703,
                     kCmove = 704, kCcmp = 705, kCscan = 706, kXch = 714, kNstsw = 728, kUmin = 730, kPrefetch = 745,
                     kVload = 769, kVstore = 770, kVmove = 776, kVadd = 777, kVsub = 778, kVmult = 779,
                     kVdiv = 780, kVtrans = 814, kVstorehi = 850, kVstorelow = 851, kVcallpe = 864;
// The integer conditional moves (movecs ... movereq).
inline constexpr int kMovecsFirst = 746, kMovecsLast = 761;
}  // namespace rzq::back::ra::opc
