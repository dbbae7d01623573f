// Scores a rendering of a metafile against a reference rendering with SSIM.
//
//   metafile-compare METAFILE REFERENCE.png [--out OURS.png] [--size N] [--program-rect]
//   metafile-compare --png OURS.png REFERENCE.png [--size N]
//   metafile-compare --trace METAFILE WIDTHxHEIGHT   (each record read, and what it drew)
//
// The metafile is loaded and drawn through the picture holder at the reference's size onto a
// transparent image. The reference renderers map the picture's frame onto all of the image's
// pixels, while the program hands the player its rectangle with the right and bottom pulled in
// by one; so that both put the frame on the same pixels, the picture is drawn into a rectangle
// one pixel wider and taller than the image (--program-rect: into the image's own rectangle,
// as the show draws it). Both pictures are composited over white (the references have transparent
// or white backgrounds), scaled to a common size (longest side N, default 512) and compared on
// their luminance with an 11 x 11 Gaussian window. Prints the mean SSIM.
//
// The trace plays the metafile into a rectangle of the given size and prints one line per
// record (offset, the format's name of its type, size, what became of it), each followed by
// the calls it made on the drawing backend, indented, and last the playback's result.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/Exceptions.h"
#include "pictures/FileBytes.h"
#include "pictures/TPicture.h"
#include "pictures/metafile/MetafileLoader.h"
#include "pictures/metafile/MetafilePlayback.h"
#include "pictures/metafile/RecordObserver.h"
#include "pictures/metafile/RecordingBackend.h"

namespace {

QImage overWhite(const QImage& image, QSize size) {
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint(0, 0), size), image);
    return out;
}

std::vector<double> luminance(const QImage& image) {
    std::vector<double> y(std::size_t(image.width()) * image.height());
    for (int r = 0; r < image.height(); ++r) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(r));
        for (int c = 0; c < image.width(); ++c)
            y[std::size_t(r) * image.width() + c] =
                0.299 * qRed(row[c]) + 0.587 * qGreen(row[c]) + 0.114 * qBlue(row[c]);
    }
    return y;
}

// Separable Gaussian blur (sigma 1.5, radius 5) with clamped edges.
std::vector<double> blur(const std::vector<double>& in, int w, int h) {
    double k[11], sum = 0;
    for (int i = -5; i <= 5; ++i) sum += k[i + 5] = std::exp(-(i * i) / (2 * 1.5 * 1.5));
    for (double& v : k) v /= sum;
    std::vector<double> tmp(in.size()), out(in.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double a = 0;
            for (int i = -5; i <= 5; ++i)
                a += k[i + 5] * in[std::size_t(y) * w + std::clamp(x + i, 0, w - 1)];
            tmp[std::size_t(y) * w + x] = a;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double a = 0;
            for (int i = -5; i <= 5; ++i)
                a += k[i + 5] * tmp[std::size_t(std::clamp(y + i, 0, h - 1)) * w + x];
            out[std::size_t(y) * w + x] = a;
        }
    return out;
}

double ssim(const QImage& a, const QImage& b) {
    const int w = a.width(), h = a.height();
    const auto x = luminance(a), y = luminance(b);
    std::vector<double> xx(x.size()), yy(x.size()), xy(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        xx[i] = x[i] * x[i];
        yy[i] = y[i] * y[i];
        xy[i] = x[i] * y[i];
    }
    const auto mx = blur(x, w, h), my = blur(y, w, h);
    const auto sxx = blur(xx, w, h), syy = blur(yy, w, h), sxy = blur(xy, w, h);
    const double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
    double total = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double vx = sxx[i] - mx[i] * mx[i], vy = syy[i] - my[i] * my[i];
        const double cov = sxy[i] - mx[i] * my[i];
        total += ((2 * mx[i] * my[i] + c1) * (2 * cov + c2)) /
                 ((mx[i] * mx[i] + my[i] * my[i] + c1) * (vx + vy + c2));
    }
    return total / double(x.size());
}

// Prints each record as it is read, with the backend calls made since the one before.
class TracePrinter : public RecordObserver {
public:
    explicit TracePrinter(const RecordingBackend& backend) : backend_(backend) {}

    void recordRead(const RecordEvent& event) override {
        std::printf("%s\n", describeRecord(event).c_str());
        printCalls();
    }
    void printCalls() {
        const QStringList& calls = backend_.trace();
        for (; printed_ < calls.size(); ++printed_)
            std::printf("  %s\n", calls[printed_].toLocal8Bit().constData());
    }

private:
    const RecordingBackend& backend_;
    qsizetype printed_ = 0;
};

int trace(const std::string& path, const std::string& size) {
    int w = 0, h = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2) return 2;
    std::shared_ptr<const FileContent> content;
    try {
        content = readFileBytes(path);
    } catch (const Exception&) {
        return 2;
    }
    try {
        const auto data = readMetafile(std::move(content));
        RecordingBackend backend;
        TracePrinter printer(backend);
        const PlayResult result =
            playMetafile(*data, backend, QRect(0, 0, w, h), DisplayMetrics(), {}, &printer);
        printer.printCalls();
        std::printf("result %d\n", int(result));
    } catch (const Exception& e) {
        std::printf("%s: %s\n", e.ClassName(), e.Message().c_str());
    }
    return 0;
}

QSize commonSize(QSize reference, int longest) {
    if (reference.isEmpty()) return QSize(longest, longest);
    return reference.scaled(longest, longest, Qt::KeepAspectRatio).expandedTo(QSize(16, 16));
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--trace") return trace(args[1], args[2]);
    int longest = 512;
    std::string out;
    bool pngs = false, programRect = false;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--size" && i + 1 < args.size())
            longest = std::stoi(args[++i]);
        else if (args[i] == "--out" && i + 1 < args.size())
            out = args[++i];
        else if (args[i] == "--png")
            pngs = true;
        else if (args[i] == "--program-rect")
            programRect = true;
        else
            files.push_back(args[i]);
    }
    if (files.size() != 2) {
        std::fprintf(stderr,
                     "usage: metafile-compare [--png] OURS REFERENCE.png [--out F] [--size N] "
                     "[--program-rect]\n");
        return 2;
    }
    const QImage reference(QString::fromLocal8Bit(files[1].c_str()));
    if (reference.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", files[1].c_str());
        return 2;
    }
    QImage ours;
    if (pngs) {
        ours = QImage(QString::fromLocal8Bit(files[0].c_str()));
    } else {
        ours = QImage(reference.size(), QImage::Format_ARGB32_Premultiplied);
        ours.fill(Qt::transparent);
        try {
            TPicture picture;
            picture.LoadFromFile(files[0]);
            QPainter painter(&ours);
            const QSize drawn = reference.size() + (programRect ? QSize(0, 0) : QSize(1, 1));
            picture.Draw(painter, QRect(QPoint(0, 0), drawn));
        } catch (const Exception& e) {
            std::fprintf(stderr, "%s: %s\n", e.ClassName(), e.Message().c_str());
        }
        if (!out.empty()) overWhite(ours, ours.size()).save(QString::fromLocal8Bit(out.c_str()));
    }
    const QSize size = commonSize(reference.size(), longest);
    std::printf("%.4f\n", ssim(overWhite(ours, size), overWhite(reference, size)));
    return 0;
}
