// Every sample metafile of the corpus: real producers' files load and play to their end; the
// plain Windows metafiles (no placeable header) are refused; damaged files neither crash nor
// hang.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <filesystem>

#include "base/Exceptions.h"
#include "pictures/FileBytes.h"
#include "pictures/metafile/MetafileLoader.h"
#include "pictures/metafile/MetafilePlayback.h"
#include "pictures/metafile/PainterBackend.h"
#include "tests/support/Corpus.h"

namespace fs = std::filesystem;

namespace {

bool plainWindowsMetafile(const FileContent& b) {
    return b.size() >= 4 && b[0] == 1 && b[1] == 0 && b[2] == 9 && b[3] == 0;
}

PlayResult playInto(const MetafileData& data, QSize size) {
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    PainterBackend backend(painter);
    return playMetafile(data, backend, canvas.rect());
}

TEST(MetafileCorpus, SampleFilesLoadAndPlay) {
    SKIP_WITHOUT_CORPUS();
    int played = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpusDir() / "metafile")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".emf" && ext != ".wmf") continue;
        const bool damaged = entry.path().string().find("emf-corrupted") != std::string::npos;
        const auto bytes = readFileBytes(entry.path().string());
        SCOPED_TRACE(entry.path().string());
        if (plainWindowsMetafile(*bytes)) {
            EXPECT_THROW(readMetafile(bytes), EInvalidGraphic);
            continue;
        }
        std::shared_ptr<const MetafileData> data;
        try {
            data = readMetafile(bytes);
        } catch (const EInvalidGraphic&) {
            EXPECT_TRUE(damaged) << "refused";
            continue;
        } catch (const EReadError&) {
            EXPECT_TRUE(damaged) << "refused";
            continue;
        }
        const PlayResult result = playInto(*data, QSize(320, 240));
        if (!damaged) {
            EXPECT_EQ(result, PlayResult::Finished);
        }
        EXPECT_NE(result, PlayResult::OverBudget);
        ++played;
    }
    EXPECT_GT(played, 50);
}

}  // namespace
