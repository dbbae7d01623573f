#include "platform/NameCollation.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <optional>

namespace {
constexpr unsigned char kFirstPrintable = 0x20, kLastPrintable = 0x7e;

bool printableAscii(const std::string& name) {
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < kFirstPrintable || byte > kLastPrintable) return false;
    }
    return true;
}

int sign(int value) { return (value > 0) - (value < 0); }

// Names the collation holds equal: code point order (the UTF-8 of the decoded text, in which
// stray bytes have become U+FFFD), then the bytes themselves.
int compareTies(const std::string& a, const std::string& b) {
    const QByteArray x = QString::fromUtf8(a).toUtf8(), y = QString::fromUtf8(b).toUtf8();
    if (x != y) return x < y ? -1 : 1;
    return sign(a.compare(b));
}
}  // namespace

struct NameCollation::Keyed {
    QCollatorSortKey key;
    const std::string* name;
};

NameCollation::NameCollation(const QLocale& locale) : collator_(locale) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    tableKeys_ = buildTable();
}

const NameCollation& NameCollation::forUser() {
    static const NameCollation order([] {
        const QLocale locale = QLocale::system().collation();
        return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                               : locale;
    }());
    return order;
}

bool NameCollation::buildTable() {
    const auto text = [](const std::string& ascii) { return QString::fromLatin1(ascii); };
    std::vector<std::string> characters;
    for (unsigned c = kFirstPrintable; c <= kLastPrintable; ++c)
        characters.emplace_back(1, static_cast<char>(c));
    std::stable_sort(characters.begin(), characters.end(), [&](const auto& a, const auto& b) {
        return collator_.compare(text(a), text(b)) < 0;
    });
    std::uint8_t weight = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (i == 0 || collator_.compare(text(characters[i - 1]), text(characters[i])) != 0)
            ++weight;
        weight_[static_cast<unsigned char>(characters[i][0])] = weight;
    }

    // The table stands for the collation only if it orders every text of one or two of these
    // characters as the collation does; joined letters and other tailorings show there.
    std::vector<std::string> probes = characters;
    for (const std::string& first : characters)
        for (const std::string& second : characters) probes.push_back(first + second);
    const auto weights = [this](const std::string& probe) {
        std::string w;
        for (const char c : probe) w += static_cast<char>(weight_[static_cast<unsigned char>(c)]);
        return w;
    };
    std::sort(probes.begin(), probes.end(),
              [&](const auto& a, const auto& b) { return weights(a) < weights(b); });
    for (std::size_t i = 1; i < probes.size(); ++i) {
        const int byTable = weights(probes[i - 1]) == weights(probes[i]) ? 0 : -1;
        if (sign(collator_.compare(text(probes[i - 1]), text(probes[i]))) != byTable) {
            weight_ = {};
            return false;
        }
    }
    return true;
}

QCollatorSortKey NameCollation::collatedKey(const std::string& name) const {
    return collator_.sortKey(QString::fromUtf8(name));
}

int NameCollation::compareCollated(const Keyed& a, const Keyed& b) const {
    const int byKey = a.key.compare(b.key);
    return byKey != 0 ? sign(byKey) : compareTies(*a.name, *b.name);
}

// The table's keys: one run of weights per name, side by side in one buffer, its first 16
// weights also held as two numbers that compare as the run does, for a quick first look.
struct NameCollation::TableKeyed {
    std::uint64_t head[2];
    std::uint32_t offset, length;
    const std::string* name;
};

// Names of printable ASCII keyed by the table (their weights appended to weights), the others
// by the collation.
void NameCollation::keyNames(const std::vector<std::string>& names, std::string& weights,
                             std::vector<TableKeyed>& tabled, std::vector<Keyed>& collated) const {
    if (tableKeys_) {
        std::size_t total = 0;
        for (const std::string& name : names) total += name.size();
        weights.reserve(total);
    }
    for (const std::string& name : names) {
        if (!tableKeys_ || !printableAscii(name)) {
            collated.push_back({collatedKey(name), &name});
            continue;
        }
        TableKeyed keyed{{0, 0},
                         static_cast<std::uint32_t>(weights.size()),
                         static_cast<std::uint32_t>(name.size()),
                         &name};
        for (std::size_t i = 0; i < name.size(); ++i) {
            const std::uint8_t w = weight_[static_cast<unsigned char>(name[i])];
            if (i < 16) keyed.head[i / 8] |= std::uint64_t(w) << (56 - 8 * (i % 8));
            weights += static_cast<char>(w);
        }
        tabled.push_back(keyed);
    }
}

void NameCollation::sortTableKeyed(std::vector<TableKeyed>& tabled, const std::string& weights) {
    const char* const base = weights.data();
    std::sort(tabled.begin(), tabled.end(), [base](const TableKeyed& a, const TableKeyed& b) {
        if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
        if (a.length > 16 && b.length > 16) {
            const int byKey = std::memcmp(base + a.offset + 16, base + b.offset + 16,
                                          std::min(a.length, b.length) - 16);
            if (byKey != 0) return byKey < 0;
        }
        if (a.length != b.length) return a.length < b.length;
        return *a.name < *b.name;  // ASCII: byte order is code point order
    });
}

// The other names go in among the table's by binary search, with the collation's keys of only
// the few table-keyed names the searches look at. Both lists are sorted; the names are moved out
// of names into the result.
std::vector<std::string> NameCollation::merged(std::vector<std::string>& names,
                                               const std::vector<TableKeyed>& tabled,
                                               const std::vector<Keyed>& collated) const {
    std::vector<std::optional<QCollatorSortKey>> looked(collated.empty() ? 0 : tabled.size());
    const auto collatedAt = [&](std::size_t i) {
        if (!looked[i]) looked[i] = collatedKey(*tabled[i].name);
        return Keyed{*looked[i], tabled[i].name};
    };
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    const auto take = [&](const std::string* name) {
        sorted.push_back(std::move(names[static_cast<std::size_t>(name - names.data())]));
    };
    std::size_t next = 0;
    for (const Keyed& other : collated) {
        std::size_t low = next, high = tabled.size();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (compareCollated(collatedAt(middle), other) < 0) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        for (; next < low; ++next) take(tabled[next].name);
        take(other.name);
    }
    for (; next < tabled.size(); ++next) take(tabled[next].name);
    return sorted;
}

void NameCollation::sort(std::vector<std::string>& names) const {
    std::string weights;
    std::vector<TableKeyed> tabled;
    std::vector<Keyed> collated;
    keyNames(names, weights, tabled, collated);
    sortTableKeyed(tabled, weights);
    std::sort(collated.begin(), collated.end(),
              [this](const Keyed& a, const Keyed& b) { return compareCollated(a, b) < 0; });
    names = merged(names, tabled, collated);
}
