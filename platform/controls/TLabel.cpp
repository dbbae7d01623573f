#include "platform/controls/TLabel.h"

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
}

std::string TLabel::Caption() const { return text().toStdString(); }

void TLabel::SetCaption(const std::string& caption) { SetCaption(QString::fromStdString(caption)); }

void TLabel::SetCaption(const QString& caption) {
    setText(caption);
    autoSize();
}

QColor TLabel::FontColor() const { return palette().color(QPalette::WindowText); }

void TLabel::SetFontColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::WindowText, color);
    p.setColor(QPalette::Inactive, QPalette::WindowText, color);
    setPalette(p);
}

void TLabel::SetFont(const QFont& font) {
    setFont(font);
    autoSize();
}

void TLabel::autoSize() {
    const QFontMetrics metrics(font());
    const int w = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    resize(w, metrics.height());
}
