#include "platform/controls/ClassicLook.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace {
// The "Windows Standard" scheme.
const QColor kButtonFace(192, 192, 192);
const QColor kButtonShadow(128, 128, 128);
const QColor kButtonHighlight(255, 255, 255);
const QColor kDarkShadow(0, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kInfoBack(255, 255, 225);

bool applied = false;
}  // namespace

void applyClassicLook() {
    if (applied) return;
    applied = true;
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
    if (QStyle* style = QStyleFactory::create("Windows")) QApplication::setStyle(style);

    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, kButtonFace);
        palette.setColor(group, QPalette::Button, kButtonFace);
        palette.setColor(group, QPalette::Base, disabled ? kButtonFace : Qt::white);
        palette.setColor(group, QPalette::AlternateBase, kButtonFace);
        palette.setColor(group, QPalette::WindowText, disabled ? kButtonShadow : Qt::black);
        palette.setColor(group, QPalette::ButtonText, disabled ? kButtonShadow : Qt::black);
        palette.setColor(group, QPalette::Text, disabled ? kButtonShadow : Qt::black);
        palette.setColor(group, QPalette::Light, kButtonHighlight);
        palette.setColor(group, QPalette::Midlight, QColor(223, 223, 223));
        palette.setColor(group, QPalette::Mid, kButtonShadow);
        palette.setColor(group, QPalette::Dark, kButtonShadow);
        palette.setColor(group, QPalette::Shadow, kDarkShadow);
        palette.setColor(group, QPalette::Highlight, kNavy);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::ToolTipBase, kInfoBack);
        palette.setColor(group, QPalette::ToolTipText, Qt::black);
        palette.setColor(group, QPalette::BrightText, Qt::white);
        palette.setColor(group, QPalette::Link, Qt::blue);
    }
    QApplication::setPalette(palette);
    QApplication::setFont(sansSerifFont());
}

QFont sansSerifFont(int pixelHeight, bool bold) {
    QFont font("MS Sans Serif");
    font.setPixelSize(pixelHeight > 0 ? pixelHeight : 11);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

namespace sysColor {
QColor Menu() { return QApplication::palette().color(QPalette::Button); }
QColor WindowText() { return QApplication::palette().color(QPalette::WindowText); }
QColor ActiveCaption() { return QApplication::palette().color(QPalette::Highlight); }
QColor InactiveCaption() { return QApplication::palette().color(QPalette::Dark); }
QColor CaptionText() { return QApplication::palette().color(QPalette::HighlightedText); }
QColor InactiveCaptionText() { return QApplication::palette().color(QPalette::Button); }
}  // namespace sysColor
