// Slide timer accuracy: a show of SLIDES entries (cycling through the files given) with the timer
// at 1 s, no repeat, shrink on, on a 1920 x 1080 screen, from the first slide on screen to the
// tick that ends the show, which comes when the last slide has had its second, and each slide's
// time on screen, from its first paint to the next slide's (the last one's to the end), the first
// slide's included. Also from the click on Show.
// Usage: showTimer [--unprepared] SLIDES FILE...; prints the time taken against SLIDES seconds
// and the slides' times against 1.000 +- 0.010 s.
#include <QEventLoop>
#include <algorithm>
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
    using Clock = std::chrono::steady_clock;
    std::vector<Clock::time_point> seen;
    QObject::connect(frmProjector->Image1, &TImage::pictureShown,
                     [&] { seen.push_back(Clock::now()); });
    const auto click = Clock::now();
    guarded([] { frmSelector->btnShowClick(); });
    loop.exec();
    const auto end = Clock::now();
    if (seen.empty()) {
        std::fprintf(stderr, "no slide was painted\n");
        return 1;
    }
    seen.push_back(end);
    const double seconds = std::chrono::duration<double>(end - seen.front()).count();
    const double fromClick = std::chrono::duration<double>(end - click).count();
    std::printf(
        "%s: %d slides at 1 s took %.3f s from the first slide on screen (%+.3f s), %.3f s from "
        "the click on Show (%+.3f s)\n",
        showMode(), count, seconds, seconds - count, fromClick, fromClick - count);
    std::vector<double> onScreen;
    for (std::size_t i = 0; i + 1 < seen.size(); ++i)
        onScreen.push_back(std::chrono::duration<double>(seen[i + 1] - seen[i]).count());
    const auto [shortest, longest] = std::minmax_element(onScreen.begin(), onScreen.end());
    const auto off = std::count_if(onScreen.begin(), onScreen.end(),
                                   [](double s) { return s < 0.990 || s > 1.010; });
    std::printf("  %zu slides painted; on screen: first %.4f s, shortest %.4f s, longest %.4f s, "
                "median %.4f s; %td outside 1.000 +- 0.010 s\n",
                onScreen.size(), onScreen.front(), *shortest, *longest, medianOf(onScreen), off);
    return 0;
}
