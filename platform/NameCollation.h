#pragma once
// Sorting file and folder names as the user's language orders them: the locale's collation
// without regard to case ("éclair" beside "eclair", "Ödön" before "oslo"); names the collation
// holds equal are ordered by code point, then by their bytes. Each name's sort key is made once.
//
// Names of printable ASCII, the bulk of most folders, get their keys from a table of the
// collation's weights for those characters, built and checked against the collation itself when
// the order is made; a locale whose collation joins ASCII letters (Danish "aa", Czech "ch") keeps
// the collation's own keys for every name.

#include <QCollator>
#include <QLocale>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class NameCollation {
public:
    explicit NameCollation(const QLocale& locale);

    // The order of the user's collation locale. A C or POSIX locale names no language: it gets
    // Unicode's default order, in which accented letters stand beside their plain ones.
    static const NameCollation& forUser();

    // Sorts names (8-bit, UTF-8 where valid) in this order.
    void sort(std::vector<std::string>& names) const;

    // Whether printable ASCII names are keyed through the weight table.
    bool tableKeys() const { return tableKeys_; }

private:
    struct Keyed;
    struct TableKeyed;
    bool buildTable();
    // The stages of sort(): the names keyed, the table-keyed ones sorted, the two lists merged.
    void keyNames(const std::vector<std::string>& names, std::string& weights,
                  std::vector<TableKeyed>& tabled, std::vector<Keyed>& collated) const;
    static void sortTableKeyed(std::vector<TableKeyed>& tabled, const std::string& weights);
    std::vector<std::string> merged(std::vector<std::string>& names,
                                    const std::vector<TableKeyed>& tabled,
                                    const std::vector<Keyed>& collated) const;
    int compareCollated(const Keyed& a, const Keyed& b) const;
    QCollatorSortKey collatedKey(const std::string& name) const;

    QCollator collator_;
    // The weight of each printable ASCII character, equal for a capital and its small letter;
    // 0 where there is none.
    std::array<std::uint8_t, 128> weight_{};
    bool tableKeys_ = false;
};
