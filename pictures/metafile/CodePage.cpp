#include "pictures/metafile/CodePage.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>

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

    // The bytes as one character: its UTF-16 units, none when they make no character, and
    // whether they may be the start of a longer one.
    struct Step {
        QString units;
        bool incomplete = false;
    };
    Step convert(std::span<const std::uint8_t> bytes) {
        char16_t units[8];
        char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
        char* out = reinterpret_cast<char*>(units);
        std::size_t inLeft = bytes.size(), outLeft = sizeof units;
        const std::size_t result = iconv(cd_, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        // Flush what a composing converter holds back, and start the next character afresh.
        if (result != std::size_t(-1)) iconv(cd_, nullptr, nullptr, &out, &outLeft);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        const qsizetype produced = qsizetype((sizeof units - outLeft) / 2);
        if (result != std::size_t(-1) && produced > 0)
            return {QString(reinterpret_cast<const QChar*>(units), produced), false};
        return {QString(), result != std::size_t(-1) || error == EINVAL};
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

namespace {

// What one character of a code page decodes to, found once with iconv and kept for the process
// (converting each character afresh costs a microsecond or more, and a record may hold a
// million): a table of the single bytes, and one of the trail bytes for each lead byte met.
struct Decoded {
    char16_t units[4] = {};
    std::uint8_t count = 0;  // none: the bytes start no character of the page
    std::uint8_t taken = 1;

    static Decoded of(const QString& converted, std::uint8_t taken) {
        Decoded d;
        if (converted.size() > qsizetype(std::size(d.units))) return d;
        for (qsizetype i = 0; i < converted.size(); ++i) d.units[i] = converted[i].unicode();
        d.count = std::uint8_t(converted.size());
        d.taken = taken;
        return d;
    }
    // A byte that stands for the character of its own value.
    static Decoded unit(std::uint8_t byte) {
        Decoded d;
        d.units[0] = char16_t(byte);
        d.count = 1;
        return d;
    }
};

class PageTable {
public:
    explicit PageTable(int codePage) : converter_(codePage) {}

    // Held by whoever asks next(), once for a whole text.
    std::mutex& mutex() { return mutex_; }

    Decoded next(std::span<const std::uint8_t> bytes) {
        if (!converter_.valid()) return {};
        const Single& first = single(bytes[0]);
        if (!first.lead || bytes.size() < kMaxCharBytes) return first.decoded;
        return trailsOf(bytes[0])[bytes[1]];
    }

private:
    struct Single {
        Decoded decoded;
        bool lead = false;  // makes no character alone, but may start one of two bytes
        bool known = false;
    };

    const Single& single(std::uint8_t b) {
        Single& s = singles_[b];
        if (!s.known) {
            const Converter::Step step = converter_.convert(std::span(&b, 1));
            s = {Decoded::of(step.units, 1), step.units.isEmpty() && step.incomplete, true};
        }
        return s;
    }

    const std::array<Decoded, 256>& trailsOf(std::uint8_t lead) {
        auto& trails = trails_[lead];
        if (!trails) {
            trails = std::make_unique<std::array<Decoded, 256>>();
            for (std::size_t t = 0; t < 256; ++t) {
                const std::uint8_t pair[kMaxCharBytes] = {lead, std::uint8_t(t)};
                const QString units = converter_.convert(std::span(pair, kMaxCharBytes)).units;
                if (!units.isEmpty()) (*trails)[t] = Decoded::of(units, kMaxCharBytes);
            }
        }
        return *trails;
    }

    std::mutex mutex_;
    Converter converter_;
    std::array<Single, 256> singles_;
    std::array<std::unique_ptr<std::array<Decoded, 256>>, 256> trails_;
};

PageTable& tableOf(int codePage) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<PageTable>> tables;
    const std::lock_guard lock(mutex);
    auto& table = tables[codePage];
    if (!table) table = std::make_unique<PageTable>(codePage);
    return *table;
}

}  // namespace

QString decodeCodePage(std::span<const std::uint8_t> bytes, int codePage,
                       std::vector<std::uint8_t>* bytesPerUnit) {
    QString out;
    out.reserve(qsizetype(bytes.size()));
    if (bytesPerUnit) bytesPerUnit->clear();
    PageTable* table = codePage != 0 ? &tableOf(codePage) : nullptr;
    std::unique_lock<std::mutex> lock;
    if (table) lock = std::unique_lock(table->mutex());
    std::size_t at = 0;
    while (at < bytes.size()) {
        Decoded decoded = table ? table->next(bytes.subspan(at)) : Decoded{};
        if (decoded.count == 0) decoded = Decoded::unit(bytes[at]);
        out.append(reinterpret_cast<const QChar*>(decoded.units), decoded.count);
        if (bytesPerUnit) {
            bytesPerUnit->push_back(decoded.taken);
            bytesPerUnit->insert(bytesPerUnit->end(), std::size_t(decoded.count - 1), 0);
        }
        at += decoded.taken;
    }
    return out;
}
