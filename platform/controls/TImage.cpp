#include "platform/controls/TImage.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "pictures/DisplayDepth.h"
#include "pictures/PictureWorker.h"
#include "pictures/StretchDraw.h"
#include "pictures/TPicture.h"
#include "platform/Application.h"

namespace {
// Qt refuses larger widgets; a picture side beyond it is clipped by the window anyway.
constexpr std::int32_t kMaxSide = QWIDGETSIZE_MAX;

int clampSide(std::int64_t side) { return int(std::clamp<std::int64_t>(side, 0, kMaxSide)); }

// The controls whose picture's work is still with the worker (user-interface thread only).
std::vector<TImage*>& waitingControls() {
    static std::vector<TImage*> controls;
    return controls;
}
}  // namespace

TImage::TImage(QWidget* parent) : QWidget(parent), picture_(std::make_unique<TPicture>()) {
    picture_->OnChange = [this] { pictureChanged(); };
    // Read here, on the user-interface thread: pictures never ask the screen themselves.
    picture_->setDisplay(currentDisplayMetrics());
    applyGeometry();
    static const bool listening = (PictureWorker::setOnTaskEnded(&TImage::workEnded), true);
    (void)listening;
}

TImage::~TImage() {
    picture_->OnChange = nullptr;
    std::erase(waitingControls(), this);
}

void TImage::SetStretch(bool stretch) {
    if (stretch == stretch_) return;
    stretch_ = stretch;
    adjustSize();
    update();
}

void TImage::SetAutoSize(bool autoSize) {
    if (autoSize == autoSize_) return;
    autoSize_ = autoSize;
    adjustSize();
}

void TImage::SetCenter(bool center) {
    if (center == center_) return;
    center_ = center;
    update();
}

void TImage::SetLeft(std::int32_t left) { SetBounds(left, Top(), Width(), Height()); }
void TImage::SetTop(std::int32_t top) { SetBounds(Left(), top, Width(), Height()); }
void TImage::SetWidth(std::int32_t width) { SetBounds(Left(), Top(), width, Height()); }
void TImage::SetHeight(std::int32_t height) { SetBounds(Left(), Top(), Width(), height); }

void TImage::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                       std::int32_t height) {
    const QRect bounds(left, top, clampSide(width), clampSide(height));
    if (bounds == bounds_) return;
    bounds_ = bounds;
    applyGeometry();
    update();
}

QRect TImage::destRect() const {
    if (stretch_) return {0, 0, Width(), Height()};
    const int w = picture_->Width(), h = picture_->Height();
    if (center_) return {(Width() - w) / 2, (Height() - h) / 2, w, h};
    return {0, 0, w, h};
}

void TImage::pictureChanged() {
    adjustSize();
    unseen_ = true;
    if (picture_->readyToDraw())
        pictureReady();
    else
        waitForPicture(isVisible());
    update();
}

void TImage::waitForPicture(bool holdWindow) {
    if (!waiting_) waitingControls().push_back(this);
    waiting_ = true;
    if (holdWindow && !holdsWindow_) {
        holdsWindow_ = true;
        window()->setUpdatesEnabled(false);
    }
}

void TImage::pictureReady() {
    if (waiting_) std::erase(waitingControls(), this);
    waiting_ = false;
    releaseWindow();
    update();
}

// Painting the window again repaints all of it.
void TImage::releaseWindow() {
    if (!holdsWindow_) return;
    holdsWindow_ = false;
    window()->setUpdatesEnabled(true);
}

void TImage::workEnded() {
    const std::vector<TImage*> waiting = waitingControls();
    for (TImage* control : waiting)
        if (control->picture_->readyToDraw()) control->pictureReady();
}

// A hidden window has nothing on screen to keep; shown again, it paints black where the picture
// goes until the picture can be drawn.
void TImage::hideEvent(QHideEvent* event) {
    releaseWindow();
    QWidget::hideEvent(event);
}

void TImage::adjustSize() {
    if (autoSize_) SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
}

// The widget covers the device-pixel bounds with whole logical pixels; painting trims the rest.
void TImage::applyGeometry() {
    const qreal ratio = devicePixelRatioF();
    const auto toLogical = [ratio](std::int64_t v, bool up) {
        const double x = double(v) / ratio;
        return std::int64_t(up ? std::ceil(x) : std::floor(x));
    };
    const std::int64_t x0 = toLogical(bounds_.x(), false), y0 = toLogical(bounds_.y(), false);
    const std::int64_t x1 = toLogical(std::int64_t(bounds_.x()) + bounds_.width(), true);
    const std::int64_t y1 = toLogical(std::int64_t(bounds_.y()) + bounds_.height(), true);
    setGeometry(int(std::clamp<std::int64_t>(x0, -kMaxSide, kMaxSide)),
                int(std::clamp<std::int64_t>(y0, -kMaxSide, kMaxSide)), clampSide(x1 - x0),
                clampSide(y1 - y0));
}

void TImage::paintEvent(QPaintEvent* event) {
    if (!picture_->readyToDraw()) {
        waitForPicture(false);
        return;
    }
    paintPicture(event);
    // The draw handed its work to the worker (a metafile at a size or part it had no frame
    // for): the picture is painted, and seen, once that has ended.
    if (!picture_->readyToDraw()) {
        waitForPicture(false);
        return;
    }
    if (unseen_) {
        unseen_ = false;
        emit pictureShown();
    }
}

void TImage::paintPicture(QPaintEvent* event) {
    if (picture_->Empty() || Width() <= 0 || Height() <= 0) return;
    const qreal ratio = devicePixelRatioF();
    // Device-pixel geometry, relative to the control's own top-left corner.
    const QPointF offset(bounds_.x() - x() * ratio, bounds_.y() - y() * ratio);
    const QPointF inWindow = QPointF(mapTo(window(), QPoint(0, 0))) * ratio + offset;
    const QRectF windowArea(-inWindow, QSizeF(window()->size()) * ratio);
    const QRectF dirty(QPointF(event->rect().topLeft()) * ratio - offset,
                       QSizeF(event->rect().size()) * ratio);
    const QRect visible =
        QRect(0, 0, Width(), Height()) & windowArea.toAlignedRect() & dirty.toAlignedRect();
    if (visible.isEmpty()) return;

    // An opaque picture that covers the whole part overwrites every pixel of it.
    const bool covered = picture_->opaque() && destRect().contains(visible);
    if (covered && ratio == 1 && picture_->drawsReadyFrame(destRect())) {
        // A frame made ahead goes straight onto the window: no second screen-sized buffer.
        part_ = QImage();
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.translate(offset);
        painter.setClipRect(visible);
        drawPicture(painter);
        return;
    }
    // Otherwise the picture draws into an image of just the part that can be seen: a picture
    // much larger than the screen costs no more than the screen, and the drawing sees a plain
    // image device with its own origin rather than a window's backing store shared with other
    // controls. Kept from paint to paint: a frame's worth of fresh memory costs page faults
    // every time.
    if (part_.size() != visible.size())
        part_ = QImage(visible.size(), QImage::Format_ARGB32_Premultiplied);
    if (!covered) part_.fill(Qt::transparent);
    {
        QPainter canvas(&part_);
        canvas.translate(-visible.topLeft());
        drawPicture(canvas);
    }
    QPainter painter(this);
    if (ratio != 1) painter.scale(1 / ratio, 1 / ratio);
    const QPointF at = offset + QPointF(visible.topLeft());
    if (covered)
        drawOpaqueCopy(painter, at, part_);
    else
        painter.drawImage(at, part_);
}

void TImage::drawPicture(QPainter& canvas) {
    try {
        picture_->Draw(canvas, destRect());
    } catch (...) {
        // Never a modal box inside a paint: the report comes once painting has returned.
        Application->handleExceptionLater(std::current_exception());
    }
}
