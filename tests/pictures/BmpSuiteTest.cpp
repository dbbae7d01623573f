// The BMP Suite and the other sample bitmaps of the corpus. Good files decode to their reference
// renderings; questionable and bad files give the outcome pinned here: they load (and then match
// a reference where one exists), or fail with one of our errors; none crashes. Each table prints
// what every file gave.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "pictures/BmpFileReader.h"
#include "pictures/TGraphic.h"
#include "tests/support/Corpus.h"

namespace fs = std::filesystem;

namespace {

Bytes readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

fs::path suite() { return corpusDir() / "bmpsuite"; }

std::vector<std::string> bmpFilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".bmp")
            names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

// The reference renderings that the corpus README pairs with each suite file.
std::map<std::string, std::vector<std::string>> suiteReferences() {
    std::ifstream in(corpusDir() / "README.md");
    std::map<std::string, std::vector<std::string>> refs;
    const std::regex row(R"(^\| ([gqb]/[^ |]+\.bmp) \|(?:[^|]*\|){4}([^|]*)\|)");
    const std::regex png(R"(html/[A-Za-z0-9_-]+\.png)");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        const std::string cell = m[2];
        for (auto it = std::sregex_iterator(cell.begin(), cell.end(), png);
             it != std::sregex_iterator(); ++it)
            refs[m[1]].push_back((suite() / it->str()).string());
    }
    return refs;
}

enum class Match { Same, SameWhereOpaque, Differs };

// Colours compared without alpha: our bitmaps are drawn opaque. Where the reference is partly
// transparent its colour there may be anything, so only its opaque pixels can be held to.
Match compare(const QImage& decoded, const QImage& reference) {
    if (decoded.size() != reference.size()) return Match::Differs;
    const QImage ours = decoded.convertToFormat(QImage::Format_ARGB32);
    const QImage ref = reference.convertToFormat(QImage::Format_ARGB32);
    bool allSame = true, opaqueSame = true, anyOpaque = false;
    for (int y = 0; y < ours.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(ref.constScanLine(y));
        for (int x = 0; x < ours.width(); ++x) {
            const bool same = (a[x] & 0xFFFFFF) == (b[x] & 0xFFFFFF);
            allSame = allSame && same;
            if (qAlpha(b[x]) == 255) {
                anyOpaque = true;
                opaqueSame = opaqueSame && same;
            }
        }
    }
    if (allSame) return Match::Same;
    return anyOpaque && opaqueSame ? Match::SameWhereOpaque : Match::Differs;
}

const char* failureText(DecodeKind f) {
    switch (f) {
        case DecodeKind::None:
            return "loads";
        case DecodeKind::StreamRead:
            return "Stream read error";
        case DecodeKind::Invalid:
            return "Bitmap image is not valid";
        case DecodeKind::OutOfMemory:
            return "Out of memory";
        case DecodeKind::Stopped:
        case DecodeKind::Jpeg:
            break;
    }
    return "?";
}

// "loads, matches x.png", "loads, matches x.png where opaque", "loads, differs", "loads" (no
// reference), or the error's text.
std::string outcome(const fs::path& file, const std::vector<std::string>& refs) {
    const DibReader::Result result = BmpFileReader::decode(readAll(file), kImageLimits);
    if (!result.ok()) return failureText(result.failure.kind);
    if (result.image.isNull()) return "loads as an empty picture";
    if (refs.empty()) return "loads";
    std::string best = "loads, differs";
    for (const std::string& ref : refs) {
        const std::string name = fs::path(ref).filename().string();
        switch (compare(result.image, QImage(QString::fromStdString(ref)))) {
            case Match::Same:
                return "loads, matches " + name;
            case Match::SameWhereOpaque:
                best = "loads, matches " + name + " where opaque";
                break;
            case Match::Differs:
                break;
        }
    }
    return best;
}

// Checks every .bmp file of folder against the pinned outcomes, printing the table of results.
void checkPinned(const fs::path& folder, const std::string& prefix,
                 const std::map<std::string, std::string>& expected,
                 const std::map<std::string, std::vector<std::string>>& refs) {
    std::ostringstream table;
    for (const std::string& file : bmpFilesIn(folder)) {
        const std::string name = prefix + file;
        const auto r = refs.find(name);
        const std::string got =
            outcome(folder / file, r != refs.end() ? r->second : std::vector<std::string>{});
        table << "| " << name << " | " << got << " |\n";
        const auto e = expected.find(name);
        if (e == expected.end())
            ADD_FAILURE() << name << " is not pinned; it gives: " << got;
        else
            EXPECT_EQ(got, e->second) << name;
    }
    std::cout << table.str();
    EXPECT_GE(bmpFilesIn(folder).size(), expected.size()) << "pinned files missing from " << folder;
}

}  // namespace

TEST(BmpSuite, GoodFilesDecodeToTheirReferenceRenderings) {
    SKIP_WITHOUT_CORPUS();
    const auto refs = suiteReferences();
    const std::vector<std::string> files = bmpFilesIn(suite() / "g");
    for (const std::string& file : files) {
        const std::string name = "g/" + file;
        ASSERT_TRUE(refs.count(name)) << name << " has no reference in the corpus README";
        const std::string got = outcome(suite() / name, refs.at(name));
        EXPECT_TRUE(got.starts_with("loads, matches") && !got.ends_with("where opaque"))
            << name << ": " << got;
    }
    EXPECT_GT(files.size(), 20u);
}

TEST(BmpSuite, QuestionableFilesGiveTheirPinnedOutcome) {
    SKIP_WITHOUT_CORPUS();
    // Alpha is not drawn (bitmaps are opaque), so references with transparent parts match only
    // where they are opaque. Pixels that run-length data skips are index 0 (the "-0" renderings).
    const std::map<std::string, std::string> expected = {
        {"q/pal1huffmsb.bmp", "Bitmap image is not valid"},  // Huffman compression
        {"q/pal1p1.bmp", "loads, matches pal1p1.png"},
        {"q/pal2.bmp", "loads, matches pal2.png"},
        {"q/pal2color.bmp", "loads, matches pal2color.png"},
        {"q/pal4rlecut.bmp", "loads, matches pal4rlecut.png"},
        {"q/pal4rletrns.bmp", "loads, matches pal4rletrns-0.png"},
        {"q/pal8offs.bmp", "loads, matches pal8.png"},  // the pixel offset is honoured
        {"q/pal8os2-hs.bmp", "loads, matches pal8.png"},
        {"q/pal8os2-sz.bmp", "loads, matches pal8.png"},
        {"q/pal8os2sp.bmp", "loads, matches pal8.png"},  // short table cut at the pixel offset
        {"q/pal8os2v2-16.bmp", "loads, matches pal8.png"},
        {"q/pal8os2v2-40sz.bmp", "loads, matches pal8.png"},
        {"q/pal8os2v2-sz.bmp", "loads, matches pal8.png"},
        {"q/pal8os2v2.bmp", "loads, matches pal8.png"},
        {"q/pal8oversizepal.bmp", "loads, matches pal8.png"},  // the first 256 entries
        {"q/pal8rlecut.bmp", "loads, matches pal8rlecut.png"},
        {"q/pal8rletrns.bmp", "loads, matches pal8rletrns-0.png"},
        {"q/rgb16-231.bmp", "loads, matches rgb16-231.png"},
        {"q/rgb16-3103.bmp", "loads, matches rgb16-3103.png"},
        {"q/rgb16faketrns.bmp", "loads, matches rgb16.png"},  // the unused bit is not alpha
        {"q/rgb24jpeg.bmp", "Bitmap image is not valid"},     // embedded JPEG
        {"q/rgb24largepal.bmp", "loads, matches rgb24.png"},
        {"q/rgb24lprof.bmp", "loads, matches rgb24.png"},
        {"q/rgb24png.bmp", "Bitmap image is not valid"},  // embedded PNG
        {"q/rgb24prof.bmp", "loads, matches rgb24.png"},
        {"q/rgb24prof2.bmp", "loads, differs"},             // colour profiles are not applied
        {"q/rgb24rle24.bmp", "Bitmap image is not valid"},  // 24-bit run-length compression
        {"q/rgb32-111110.bmp", "loads, differs"},  // 10- and 11-bit channels: see the test below
        {"q/rgb32-7187.bmp", "loads, matches rgb32-7187.png"},
        {"q/rgb32-xbgr.bmp", "loads, matches rgb24.png"},
        {"q/rgb32fakealpha.bmp", "loads, matches rgb24.png"},  // the unused byte is not alpha
        {"q/rgb32h52.bmp", "loads, matches rgb24.png"},
        {"q/rgba16-1924.bmp", "loads, matches rgba16-1924.png where opaque"},
        {"q/rgba16-4444.bmp", "loads, matches rgba16-4444.png where opaque"},
        {"q/rgba16-5551.bmp", "loads, matches rgba16-5551.png where opaque"},
        {"q/rgba32-1.bmp", "loads, matches rgba32.png where opaque"},
        {"q/rgba32-1010102.bmp", "loads, matches rgba32-1010102.png where opaque"},
        {"q/rgba32-2.bmp", "loads, matches rgba32.png where opaque"},
        {"q/rgba32-61754.bmp", "loads, matches rgba32-61754.png"},
        {"q/rgba32-81284.bmp", "loads, matches rgba32-81284.png"},
        {"q/rgba32abf.bmp", "loads, matches rgba32.png where opaque"},
        {"q/rgba32h56.bmp", "loads, matches rgba32.png where opaque"},
        {"q/rgba64.bmp", "Bitmap image is not valid"},  // 64 bits per pixel
    };
    checkPinned(suite() / "q", "q/", expected, suiteReferences());
}

TEST(BmpSuite, BadFilesAreRejectedWithOurErrorsOrLoadSafely) {
    SKIP_WITHOUT_CORPUS();
    const std::map<std::string, std::string> expected = {
        {"b/badbitcount.bmp", "Bitmap image is not valid"},  // 30000 bits per pixel
        {"b/badbitssize.bmp", "loads"},  // image size past the end: the bytes present are read
        {"b/baddens1.bmp", "loads"},     // the resolution is not used
        {"b/baddens2.bmp", "loads"},
        {"b/badfilesize.bmp", "loads"},     // the file size field is not used
        {"b/badheadersize.bmp", "loads"},   // a 66-byte information header: its first 40 bytes
        {"b/badpalettesize.bmp", "loads"},  // the first 256 entries; pixels at the offset given
        {"b/badplanes.bmp", "Bitmap image is not valid"},
        {"b/badrle.bmp", "loads"},  // runs cut at the row's end, nothing past the picture
        {"b/badrle4.bmp", "loads"},
        {"b/badrle4bis.bmp", "loads"},
        {"b/badrle4ter.bmp", "loads"},
        {"b/badrlebis.bmp", "loads"},
        {"b/badrleter.bmp", "loads"},
        {"b/badwidth.bmp", "Bitmap image is not valid"},  // negative width
        {"b/pal8badindex.bmp", "loads"},                  // indices past the table are black
        {"b/reallybig.bmp", "Out of memory"},             // 3000000 x 2000000
        {"b/rgb16-880.bmp", "loads, matches rgb16-880.png"},
        {"b/rletopdown.bmp", "Bitmap image is not valid"},  // compressed rows cannot be top-down
        {"b/shortfile.bmp", "loads"},                       // the missing pixel bytes are zero
    };
    checkPinned(suite() / "b", "b/", expected, suiteReferences());
    // An OS/2 bitmap array: its signature is "BA", not "BM".
    EXPECT_EQ(outcome(suite() / "x/ba-bm.bmp", {}), "Bitmap image is not valid");
}

TEST(BmpSuite, ElevenBitChannelsAreWithinOneLevelOfTheReference) {
    SKIP_WITHOUT_CORPUS();
    const QImage ours = BmpFileReader::decode(readAll(suite() / "q/rgb32-111110.bmp"), kImageLimits)
                            .image.convertToFormat(QImage::Format_RGB32);
    const QImage ref = QImage(QString::fromStdString((suite() / "html/rgb24.png").string()))
                           .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(ours.size(), ref.size());
    int worst = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb a = ours.pixel(x, y), b = ref.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 1);
}

TEST(BmpSamples, OtherSampleBitmapsMatchTheirSourcesExpectations) {
    SKIP_WITHOUT_CORPUS();
    const fs::path bmp = corpusDir() / "bmp";
    std::map<std::string, std::vector<std::string>> refs;
    for (const std::string& file : bmpFilesIn(bmp / "image-rs/images")) {
        const fs::path ref =
            bmp / "image-rs/reference" / (fs::path(file).filename().string() + ".png");
        if (fs::exists(ref)) refs["image-rs/images/" + file] = {ref.string()};
    }
    refs["pillow/hopper_rle8_grayscale.bmp"] = {(bmp / "pillow/bw_gradient.png").string()};
    refs["pillow/mmap_error.bmp"] = {(suite() / "html/pal8.png").string()};

    std::map<std::string, std::string> expected;
    for (const auto& [name, ref] : refs)
        expected[name] = "loads, matches " + fs::path(ref.front()).filename().string();
    for (const auto& [name, text] : std::map<std::string, std::string>{
             {"image-rs/bad/Bad_clrsUsed.bmp", "loads"},
             {"image-rs/bad/Bad_height.bmp", "Out of memory"},  // 2147483647 rows
             {"image-rs/bad/Bad_unusual_extend_buffer_usage.bmp", "loads"},
             {"image-rs/bad/Bad_width.bmp", "Out of memory"},
             {"image-rs/images/imagemagick_invalid_run_length_issue_2321.bmp", "loads"},
             {"image-rs/images/lenient/V5_A8_R8_G8_B8_Rgb_BadMask.bmp", "loads"},
             {"image-rs/images/lenient/rle_overflow.bmp", "loads"},
             {"libjpeg-turbo/shira_bird8.bmp", "loads"},
             {"libjpeg-turbo/testimg.bmp", "loads"},
             {"libjpeg-turbo/vgl_5674_0098.bmp", "loads"},
             {"libjpeg-turbo/vgl_6434_0018a.bmp", "loads"},
             {"libjpeg-turbo/vgl_6548_0026a.bmp", "loads"},
             {"pillow/hopper.bmp", "loads"},
             {"pillow/hopper_rle8.bmp", "loads"},
             {"pillow/hopper_rle8_row_overflow.bmp", "loads"},
         })
        expected[name] = text;
    checkPinned(bmp, "", expected, refs);
}
