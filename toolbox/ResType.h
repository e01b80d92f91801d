// Resource types: four MacRoman characters as a big-endian 32-bit value, the
// first character in the most significant byte. Types are written as byte
// constants because several hold MacRoman letters that a UTF-8 literal would
// turn into other bytes (shïp is 73 68 95 70).
#pragma once

#include <cstdint>

#include "platform/ByteOrder.h"

using ResType = uint32_t;

constexpr ResType MakeResType(uint8_t a, uint8_t b, uint8_t c, uint8_t d) { return BigCode(a, b, c, d); }

// Types read as records in native order (see ResourceConversion.h).
constexpr ResType kResTypeChar = MakeResType('c', 'h', 0x8A, 'r');  // chär
constexpr ResType kResTypeCron = MakeResType('c', 'r', 0x9A, 'n');  // crön
constexpr ResType kResTypeColr = MakeResType('c', 0x9A, 'l', 'r');  // cölr
constexpr ResType kResTypeDude = MakeResType('d', 0x9F, 'd', 'e');  // düde
constexpr ResType kResTypeFlet = MakeResType('f', 'l', 0x91, 't');  // flët
constexpr ResType kResTypeGovt = MakeResType('g', 0x9A, 'v', 't');  // gövt
constexpr ResType kResTypeJunk = MakeResType('j', 0x9F, 'n', 'k');  // jünk
constexpr ResType kResTypeMisn = MakeResType('m', 0x95, 's', 'n');  // mïsn
constexpr ResType kResTypeNebu = MakeResType('n', 0x91, 'b', 'u');  // nëbu
constexpr ResType kResTypeOutf = MakeResType('o', 0x9F, 't', 'f');  // oütf
constexpr ResType kResTypePers = MakeResType('p', 0x91, 'r', 's');  // përs
constexpr ResType kResTypeRle8 = MakeResType('r', 'l', 0x91, '8');  // rlë8
constexpr ResType kResTypeRleD = MakeResType('r', 'l', 0x91, 'D');  // rlëD
constexpr ResType kResTypeRank = MakeResType('r', 0x8A, 'n', 'k');  // ränk
constexpr ResType kResTypeRoid = MakeResType('r', 0x9A, 'i', 'd');  // röid
constexpr ResType kResTypeShan = MakeResType('s', 'h', 0x8A, 'n');  // shän
constexpr ResType kResTypeShip = MakeResType('s', 'h', 0x95, 'p');  // shïp
constexpr ResType kResTypeSpin = MakeResType('s', 'p', 0x95, 'n');  // spïn
constexpr ResType kResTypeSpob = MakeResType('s', 'p', 0x9A, 'b');  // spöb
constexpr ResType kResTypeSyst = MakeResType('s', 0xD8, 's', 't');  // sÿst
constexpr ResType kResTypeWeap = MakeResType('w', 0x91, 'a', 'p');  // wëap
constexpr ResType kResTypeBug = MakeResType(0x91, 'b', 'u', 'g');   // ëbug
constexpr ResType kResTypeIntf = MakeResType(0x95, 'n', 't', 'f');  // ïntf
constexpr ResType kResTypeOops = MakeResType(0x9A, 'o', 'p', 's');  // öops

// Types returned exactly as stored.
constexpr ResType kResTypeStrList = MakeResType('S', 'T', 'R', '#');      // STR#
constexpr ResType kResTypeStr = MakeResType('S', 'T', 'R', ' ');          // STR
constexpr ResType kResTypeDesc = MakeResType('d', 0x91, 's', 'c');        // dësc
constexpr ResType kResTypeLeet = MakeResType('l', '3', '3', 't');         // l33t
constexpr ResType kResTypeBlendTable = MakeResType('T', 't', 0x8A, 'b');  // Ttäb
constexpr ResType kResTypePict = MakeResType('P', 'I', 'C', 'T');
constexpr ResType kResTypeCicn = MakeResType('c', 'i', 'c', 'n');
constexpr ResType kResTypePpat = MakeResType('p', 'p', 'a', 't');
constexpr ResType kResTypeSnd = MakeResType('s', 'n', 'd', ' ');
constexpr ResType kResTypeDlog = MakeResType('D', 'L', 'O', 'G');
constexpr ResType kResTypeDitl = MakeResType('D', 'I', 'T', 'L');
constexpr ResType kResTypeMenu = MakeResType('M', 'E', 'N', 'U');
constexpr ResType kResTypeCntl = MakeResType('C', 'N', 'T', 'L');
