// The BMP Suite: good files decode to their reference renderings, questionable files give the
// outcome pinned here (loaded, or one of our errors), bad files never crash. The other sample
// bitmaps of the corpus must load or fail with our errors.

#include <gtest/gtest.h>

#include <QFile>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "platform/graphics/BmpFileReader.h"
#include "platform/graphics/TGraphic.h"
#include "tests/support/Corpus.h"

namespace fs = std::filesystem;

namespace {

Bytes readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

fs::path suite() { return CorpusDir() / "bmpsuite"; }

// The reference renderings that the corpus README pairs with each suite file.
std::map<std::string, std::vector<std::string>> references() {
    std::ifstream in(CorpusDir() / "README.md");
    std::map<std::string, std::vector<std::string>> refs;
    const std::regex row(R"(^\| ([gqb]/[^ |]+\.bmp) \|(?:[^|]*\|){4}([^|]*)\|)");
    const std::regex png(R"(html/[A-Za-z0-9_-]+\.png)");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        const std::string cell = m[2];
        for (auto it = std::sregex_iterator(cell.begin(), cell.end(), png);
             it != std::sregex_iterator(); ++it)
            refs[m[1]].push_back(it->str());
    }
    return refs;
}

// Opaque colours compared: our bitmaps are drawn opaque.
bool samePixels(const QImage& decoded, const QImage& reference) {
    if (decoded.size() != reference.size()) return false;
    for (int y = 0; y < decoded.height(); ++y)
        for (int x = 0; x < decoded.width(); ++x)
            if (qRgb(qRed(decoded.pixel(x, y)), qGreen(decoded.pixel(x, y)),
                     qBlue(decoded.pixel(x, y))) != qRgb(qRed(reference.pixel(x, y)),
                                                         qGreen(reference.pixel(x, y)),
                                                         qBlue(reference.pixel(x, y))))
                return false;
    return true;
}

const char* failureText(DibReader::Failure f) {
    switch (f) {
        case DibReader::Failure::None:
            return "loads";
        case DibReader::Failure::StreamRead:
            return "Stream read error";
        case DibReader::Failure::Invalid:
            return "Bitmap image is not valid";
        case DibReader::Failure::OutOfMemory:
            return "Out of memory";
    }
    return "?";
}

// "loads, matches html/x.png", "loads, differs", or the error's text.
std::string outcome(const std::string& name, const std::vector<std::string>& refs) {
    const DibReader::Result result = BmpFileReader::decode(readAll(suite() / name));
    if (!result.ok()) return failureText(result.failure);
    for (const std::string& ref : refs) {
        QImage reference(QString::fromStdString((suite() / ref).string()));
        if (samePixels(result.image, reference)) return "loads, matches " + ref;
    }
    return "loads, differs";
}

}  // namespace

TEST(BmpSuite, GoodFilesDecodeToTheirReferenceRenderings) {
    SKIP_WITHOUT_CORPUS();
    const auto refs = references();
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(suite() / "g")) {
        const std::string name = "g/" + entry.path().filename().string();
        ASSERT_TRUE(refs.count(name)) << name << " has no reference in the corpus README";
        EXPECT_EQ(outcome(name, refs.at(name)).rfind("loads, matches", 0), 0u)
            << name << ": " << outcome(name, refs.at(name));
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

TEST(BmpSuite, QuestionableFilesGiveTheirPinnedOutcome) {
    SKIP_WITHOUT_CORPUS();
    // Every file of q/. Alpha is not drawn (bitmaps are opaque), so files whose reference has
    // transparent parts differ there; pixels that run-length data skips are index 0 (the "-0"
    // references).
    const std::map<std::string, std::string> expected = {
        {"q/pal1huffmsb.bmp", "Bitmap image is not valid"},  // Huffman compression
        {"q/pal1p1.bmp", "loads, matches html/pal1p1.png"},
        {"q/pal2.bmp", "loads, matches html/pal2.png"},
        {"q/pal2color.bmp", "loads, matches html/pal2color.png"},
        {"q/pal4rlecut.bmp", "loads, matches html/pal4rlecut.png"},
        {"q/pal4rletrns.bmp", "loads, matches html/pal4rletrns-0.png"},
        {"q/pal8offs.bmp", "loads, matches html/pal8.png"},  // the pixel offset is honoured
        {"q/pal8os2-hs.bmp", "loads, matches html/pal8.png"},
        {"q/pal8os2-sz.bmp", "loads, matches html/pal8.png"},
        {"q/pal8os2sp.bmp", "loads, matches html/pal8.png"},
        {"q/pal8os2v2-16.bmp", "loads, matches html/pal8.png"},
        {"q/pal8os2v2-40sz.bmp", "loads, matches html/pal8.png"},
        {"q/pal8os2v2-sz.bmp", "loads, matches html/pal8.png"},
        {"q/pal8os2v2.bmp", "loads, matches html/pal8.png"},
        {"q/pal8oversizepal.bmp", "loads, matches html/pal8.png"},
        {"q/pal8rlecut.bmp", "loads, matches html/pal8rlecut.png"},
        {"q/pal8rletrns.bmp", "loads, matches html/pal8rletrns-0.png"},
        {"q/rgb16-231.bmp", "loads, matches html/rgb16-231.png"},
        {"q/rgb16-3103.bmp", "loads, matches html/rgb16-3103.png"},
        {"q/rgb16faketrns.bmp", "loads, matches html/rgb16.png"},
        {"q/rgb24jpeg.bmp", "Bitmap image is not valid"},  // embedded JPEG
        {"q/rgb24largepal.bmp", "loads, matches html/rgb24.png"},
        {"q/rgb24lprof.bmp", "loads, matches html/rgb24.png"},
        {"q/rgb24png.bmp", "Bitmap image is not valid"},  // embedded PNG
        {"q/rgb24prof.bmp", "loads, matches html/rgb24.png"},
        {"q/rgb24prof2.bmp", "loads, differs"},             // colour profiles are not applied
        {"q/rgb24rle24.bmp", "Bitmap image is not valid"},  // 24-bit run-length compression
        {"q/rgb32-111110.bmp", "loads, differs"},  // 11-bit channels: one level off in 128 pixels
        {"q/rgb32-7187.bmp", "loads, matches html/rgb32-7187.png"},
        {"q/rgb32-xbgr.bmp", "loads, matches html/rgb24.png"},
        {"q/rgb32fakealpha.bmp", "loads, matches html/rgb24.png"},
        {"q/rgb32h52.bmp", "loads, matches html/rgb24.png"},
        {"q/rgba16-1924.bmp", "loads, differs"},     // alpha
        {"q/rgba16-4444.bmp", "loads, differs"},     // alpha
        {"q/rgba16-5551.bmp", "loads, differs"},     // alpha
        {"q/rgba32-1.bmp", "loads, differs"},        // alpha
        {"q/rgba32-1010102.bmp", "loads, differs"},  // alpha
        {"q/rgba32-2.bmp", "loads, differs"},        // alpha
        {"q/rgba32-61754.bmp", "loads, matches html/rgba32-61754.png"},
        {"q/rgba32-81284.bmp", "loads, matches html/rgba32-81284.png"},
        {"q/rgba32abf.bmp", "loads, differs"},          // alpha
        {"q/rgba32h56.bmp", "loads, differs"},          // alpha
        {"q/rgba64.bmp", "Bitmap image is not valid"},  // 64 bits per pixel
    };
    const auto refs = references();
    std::ostringstream table;
    for (const auto& entry : fs::directory_iterator(suite() / "q")) {
        const std::string name = "q/" + entry.path().filename().string();
        const std::string got =
            outcome(name, refs.count(name) ? refs.at(name) : std::vector<std::string>{});
        table << "| " << name << " | " << got << " |\n";
        ASSERT_TRUE(expected.count(name)) << name << " is not pinned; it gives: " << got;
        EXPECT_EQ(got, expected.at(name)) << name;
    }
    std::cout << table.str();
}

TEST(BmpSuite, BadAndOtherSampleFilesFailWithOurErrorsOrLoad) {
    SKIP_WITHOUT_CORPUS();
    const std::vector<fs::path> folders = {suite() / "b", suite() / "x", CorpusDir() / "bmp"};
    int files = 0;
    for (const fs::path& folder : folders) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.path().extension() != ".bmp") continue;
            const DibReader::Result result = BmpFileReader::decode(readAll(entry.path()));
            std::cout << "| " << fs::relative(entry.path(), CorpusDir()).string() << " | "
                      << failureText(result.failure)
                      << (result.ok() ? "" : " (" + result.reason + ")") << " |\n";
            if (result.ok()) {
                EXPECT_FALSE(result.image.isNull()) << entry.path();
            }
            ++files;
        }
    }
    EXPECT_GT(files, 50);
}
