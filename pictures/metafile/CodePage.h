#pragma once
// 8-bit text of metafile records decoded through the Windows code page of its font's character
// set (iconv knows them all), one character at a time so that every character keeps the bytes
// it came from: the spacing array of such a record has one entry per byte. What each character
// decodes to is looked up once per process.

#include <QString>
#include <span>
#include <vector>

// The code page of a font character set; 0 for sets without one (symbol and unknown sets).
int codePageOfCharSet(int charSet);

// bytesPerUnit, when given, receives per UTF-16 unit of the result the number of bytes it was
// decoded from (0 for the second unit of a surrogate pair). Bytes the code page has no character
// for stand for the Latin-1 character of their code, as do all bytes of an unknown page.
QString decodeCodePage(std::span<const std::uint8_t> bytes, int codePage,
                       std::vector<std::uint8_t>* bytesPerUnit = nullptr);
