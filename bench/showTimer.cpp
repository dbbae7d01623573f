// Slide timer accuracy: a show of SLIDES entries (cycling through the files given) with the timer
// at 1 s, no repeat, shrink on, on a 1920 x 1080 screen, from the first slide on screen to the
// tick that ends the show, which comes when the last slide has had its second. Also from the click
// on Show: the first slide's second counts from its placement, before it is painted.
// Usage: showTimer [--unprepared] SLIDES FILE...; prints the time taken against SLIDES seconds.
#include <QEventLoop>
#include <cstdio>
#include <cstdlib>

#include "bench/showHarness.h"
#include "platform/controls/TTimer.h"

namespace {
// Ends the loop when the projector hides.
class HideWatch : public QObject {
public:
    explicit HideWatch(QEventLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};
}  // namespace

int main(int argc, char** argv) {
    const int first = takeModeOption(argc, argv);
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: %s [--unprepared] SLIDES FILE...\n", argv[0]);
        return 2;
    }
    const int count = std::max(1, std::atoi(argv[first]));
    std::vector<std::string> slides;
    for (int i = 0; i < count; ++i) slides.push_back(argv[first + 1 + i % (argc - first - 1)]);
    ShowBench bench(argv, 1920, 1080);

    frmSelector->cbAutoRepeat->SetChecked(false);
    frmSelector->cbShrinkToScreen->SetChecked(true);
    frmSelector->cbEnableTimer->SetChecked(true);
    frmSelector->seRunningTime->SetValue(1);
    frmSelector->lbSelectedPics->SetItems(slides);
    QEventLoop loop;
    HideWatch watch(loop);
    frmProjector->installEventFilter(&watch);
    const auto click = std::chrono::steady_clock::now();
    Guarded([] { frmSelector->btnShowClick(); });
    frmProjector->Image1->repaint();
    const auto start = std::chrono::steady_clock::now();
    loop.exec();
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    const double fromClick = std::chrono::duration<double>(end - click).count();
    std::printf(
        "%s: %d slides at 1 s took %.3f s from the first slide on screen (%+.3f s), %.3f s from "
        "the click on Show (%+.3f s)\n",
        showMode(), count, seconds, seconds - count, fromClick, fromClick - count);
    return 0;
}
