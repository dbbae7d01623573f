// The user's name order: the locale's collation without regard to case, ties by code point and
// then by bytes, the same whether a name is keyed through the ASCII weight table or not.

#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/NameCollation.h"

namespace {
using Names = std::vector<std::string>;

Names sorted(const char* locale, Names names) {
    NameCollation(QLocale(QString::fromLatin1(locale))).sort(names);
    return names;
}

// The order worked out the slow way: the collation's own keys for every name, then the ties.
Names referenceSorted(const char* locale, Names names) {
    QCollator collator{QLocale(QString::fromLatin1(locale))};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        const QString x = QString::fromUtf8(a), y = QString::fromUtf8(b);
        if (const int byCollation = collator.compare(x, y)) return byCollation < 0;
        const std::u32string p = x.toStdU32String(), q = y.toStdU32String();
        return p != q ? p < q : a < b;
    });
    return names;
}
}  // namespace

TEST(NameCollation, OrdersNamesAsTheLocalesLanguageDoes) {
    struct Case {
        const char* locale;
        Names expected;
    };
    const Case cases[] = {
        {"en_US",
         {"_x.jpg", "1.jpg", "a.jpg", "B.jpg", "b.jpg", "eclair", "éclair", "Ödön", "oslo", "Zulu",
          "Ωmega", "Жук"}},
        {"de_DE", {"Äpfel", "Bär", "eclair", "Éclair", "Ödön", "oslo", "Zulu"}},
        // Swedish puts Ö after Z; Danish reads "aa" as one letter after Z.
        {"sv_SE", {"oslo", "Zulu", "Ödön"}},
        {"da_DK", {"ab", "Zulu", "Aarhus"}},
    };
    for (const Case& c : cases) {
        Names shuffled = c.expected;
        std::reverse(shuffled.begin(), shuffled.end());
        EXPECT_EQ(sorted(c.locale, shuffled), c.expected) << c.locale;
    }
}

TEST(NameCollation, NamesTheCollationHoldsEqualGoByCodePointThenByBytes) {
    // Case differences only: capitals first. Two stray bytes both read as U+FFFD: the bytes decide.
    EXPECT_EQ(sorted("en_US", {"photo.jpg", "Photo.JPG", "PHOTO.jpg", "x\xff", "x\xfe"}),
              (Names{"PHOTO.jpg", "Photo.JPG", "photo.jpg", "x\xfe", "x\xff"}));
}

// The weight table stands in for the collation only where it orders ASCII as the collation
// does; either way, every name lands where the collation's own keys put it.
TEST(NameCollation, TableKeyedNamesMixWithTheOthersInTheCollationsOrder) {
    EXPECT_TRUE(NameCollation(QLocale("en_US")).tableKeys());
    EXPECT_FALSE(NameCollation(QLocale("da_DK")).tableKeys());
    EXPECT_FALSE(NameCollation(QLocale("cs_CZ")).tableKeys());  // "ch" is a letter after "h"

    const std::vector<std::string> pieces = {"a", "A", "aa", "b", "ch", "h",    "Z",  "z",
                                             "0", "9", " ",  "-", "_",  ".",    "~",  "é",
                                             "É", "ö", "ß",  "ø", "Ω",  "\xff", "jpg"};
    std::mt19937 random(7);
    Names names;
    for (int i = 0; i < 400; ++i) {
        std::string name;
        for (int k = 0, n = 1 + int(random() % 4); k < n; ++k)
            name += pieces[random() % pieces.size()];
        names.push_back(name);
    }
    for (const char* locale : {"en_US", "de_DE", "sv_SE", "da_DK", "cs_CZ", "tr_TR"})
        EXPECT_EQ(sorted(locale, names), referenceSorted(locale, names)) << locale;
}

TEST(NameCollation, TheUsersOrderPutsAccentedNamesBesideTheirLetters) {
    Names names = {"Zulu", "éclair", "oslo", "eclair", "Ödön"};
    NameCollation::forUser().sort(names);
    EXPECT_EQ(names, (Names{"eclair", "éclair", "Ödön", "oslo", "Zulu"}));
}
