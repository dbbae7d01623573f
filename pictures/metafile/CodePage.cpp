#include "pictures/metafile/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

namespace {

// The longest character of the double-byte code pages.
constexpr std::size_t kMaxCharBytes = 2;

QByteArray iconvName(int codePage) {
    switch (codePage) {
        case 1361:
            return "JOHAB";
        case 10000:
            return "MACINTOSH";
        case 437:
            return "IBM437";
        default:
            return "CP" + QByteArray::number(codePage);
    }
}

class Converter {
public:
    explicit Converter(int codePage)
        : cd_(iconv_open("UTF-16LE", iconvName(codePage).constData())) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return cd_ != iconv_t(-1); }

    // One character from the start of bytes: its UTF-16 units and the bytes it took; no units
    // when the bytes start no character of the page.
    std::pair<QString, std::size_t> next(std::span<const std::uint8_t> bytes) {
        for (std::size_t length = 1; length <= std::min(kMaxCharBytes, bytes.size()); ++length) {
            char16_t units[8];
            char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
            char* out = reinterpret_cast<char*>(units);
            std::size_t inLeft = length, outLeft = sizeof units;
            const std::size_t result = iconv(cd_, &in, &inLeft, &out, &outLeft);
            const int error = errno;
            // Flush what a composing converter holds back, and start the next character afresh.
            if (result != std::size_t(-1)) iconv(cd_, nullptr, nullptr, &out, &outLeft);
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            const qsizetype produced = qsizetype((sizeof units - outLeft) / 2);
            if (result != std::size_t(-1) && produced > 0)
                return {QString(reinterpret_cast<const QChar*>(units), produced), length};
            if (result == std::size_t(-1) && error != EINVAL) break;
        }
        return {QString(), 1};
    }

private:
    iconv_t cd_;
};

}  // namespace

int codePageOfCharSet(int charSet) {
    static constexpr std::pair<int, int> pages[] = {
        {0, 1252},   {1, 1252},   {77, 10000}, {128, 932},  {129, 949},  {130, 1361},
        {134, 936},  {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255},
        {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {255, 437},
    };
    for (const auto& [set, page] : pages)
        if (set == charSet) return page;
    return 0;
}

QString decodeCodePage(std::span<const std::uint8_t> bytes, int codePage,
                       std::vector<std::uint8_t>* bytesPerUnit) {
    QString out;
    out.reserve(qsizetype(bytes.size()));
    if (bytesPerUnit) bytesPerUnit->clear();
    std::optional<Converter> converter;
    if (codePage != 0) converter.emplace(codePage);
    std::size_t at = 0;
    while (at < bytes.size()) {
        auto [units, taken] = converter && converter->valid()
                                  ? converter->next(bytes.subspan(at))
                                  : std::pair<QString, std::size_t>{QString(), 1};
        if (units.isEmpty()) units = QChar(char16_t(bytes[at]));
        out += units;
        if (bytesPerUnit) {
            bytesPerUnit->push_back(std::uint8_t(taken));
            bytesPerUnit->insert(bytesPerUnit->end(), std::size_t(units.size() - 1), 0);
        }
        at += taken;
    }
    return out;
}
