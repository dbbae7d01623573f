// Tasks on the picture worker: work done ahead learns whether any picture still wants it.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "pictures/PictureTask.h"
#include "pictures/PictureWorker.h"
#include "pictures/TBitmap.h"
#include "pictures/TIcon.h"
#include "pictures/TJPEGImage.h"
#include "pictures/metafile/TMetafile.h"
#include "tests/pictures/BmpFixtures.h"
#include "tests/pictures/JpegFixtures.h"
#include "tests/pictures/metafile/MetafileFixtures.h"
#include "tests/support/WorkerGate.h"

namespace {
// A task that notes whether it was abandoned when its work ran.
std::shared_ptr<PreparedResult<int>> noting(const std::shared_ptr<std::atomic<int>>& seen) {
    return std::make_shared<PreparedResult<int>>([seen](const PictureTask& task) {
        *seen = task.abandoned() ? 1 : 0;
        return 0;
    });
}
}  // namespace

TEST(PictureTask, IsAbandonedOnlyWhenTheWorkerRunsItForNoOne) {
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "a picture keeps the task" : "every picture let go of it");
        const auto seen = std::make_shared<std::atomic<int>>(-1);
        {
            WorkerGate gate;
            auto task = noting(seen);
            PictureWorker::submit(task);
            gate.waitUntilHeld();  // taken by the worker, not yet at work
            const auto holder = kept ? task : nullptr;
            task.reset();
            gate.open();
            PictureWorker::waitIdle();
        }
        EXPECT_EQ(*seen, kept ? 0 : 1);
    }
    // The draw doing the work itself holds it.
    const auto seen = std::make_shared<std::atomic<int>>(-1);
    PictureWorker::setEnabled(false);
    noting(seen)->runHere();
    PictureWorker::setEnabled(true);
    EXPECT_EQ(*seen, 0);
}

// The work every kind prepares for the show learns that it was let go, by Esc (the prepared work
// discarded) or by a new load (the picture gone), and not while a picture still wants it.
TEST(PictureTask, EveryKindsPreparedWorkIsAbandonedOnceItsPictureLetsGo) {
    struct Kind {
        const char* name;
        std::function<std::unique_ptr<TGraphic>()> make;
        Bytes file;
    };
    const std::vector<Kind> kinds = {
        {"JPEG", [] { return std::make_unique<TJPEGImage>(); },
         encodeJpeg(jpegTestPattern(64, 48))},
        {"bitmap", [] { return std::make_unique<TBitmap>(); },
         fixtures::bmpFile(fixtures::infoHeader({.width = 64, .height = 48, .bitCount = 24}), {})},
        {"icon", [] { return std::make_unique<TIcon>(); },
         fixtures::iconFile({{32, 32, 24, fixtures::solidIconImage(32, 0xffff0000)}})},
        {"metafile", [] { return std::make_unique<TMetafile>(); },
         fixture::EmfWriter().bytes()},
    };
    enum class LetGo { No, Discarded, Destroyed };
    for (const Kind& kind : kinds)
        for (const LetGo letGo : {LetGo::No, LetGo::Discarded, LetGo::Destroyed}) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(int(letGo)));
            std::atomic<int> abandoned{-1};
            PictureWorker::setAfterWorkForTesting(
                [&](const PictureTask& task) { abandoned = task.abandoned() ? 1 : 0; });
            {
                WorkerGate gate;
                std::unique_ptr<TGraphic> picture = kind.make();
                picture->LoadFromBytes(std::make_shared<const FileContent>(kind.file));
                picture->prepare(QSize(32, 24));
                gate.waitUntilHeld();
                if (letGo == LetGo::Discarded) picture->discardPrepared();
                if (letGo == LetGo::Destroyed) picture.reset();
                gate.open();
                PictureWorker::waitIdle();
            }
            PictureWorker::setAfterWorkForTesting(nullptr);
            EXPECT_EQ(abandoned, letGo == LetGo::No ? 0 : 1);
        }
}
