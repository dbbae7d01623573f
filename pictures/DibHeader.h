#pragma once
// The header stage of the bitmap decoder: header fields, colour masks and colour table, with
// every cut-off and every unsupported combination reported as a failure with its reason.

#include <QList>
#include <QRgb>
#include <limits>

#include "pictures/DibReader.h"

struct DibParse {
    DibReader::Header header;
    QList<QRgb> palette;         // the entries read, at most 256
    std::uint64_t masksEnd = 0;  // where the colour table starts
    DecodeFailure failure;
};

inline constexpr std::uint64_t kNoTableLimit = std::numeric_limits<std::uint64_t>::max();

// tableLimit: where the pixels are known to start; a colour table reaching past it is cut there
// instead of failing. iconImage halves the height (colour rows, then the AND mask).
DibParse dibParseHeader(ByteSpan info, std::uint64_t tableLimit, bool iconImage);

bool dibIsRle(const DibReader::Header& header);
