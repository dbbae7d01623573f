#pragma once
// A static text that sizes itself to its caption, keeping its left edge.

#include <QLabel>
#include <string>

class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr);

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    void SetCaption(const QString& caption);
    void SetCaption(const char* caption) { SetCaption(std::string(caption)); }

    QColor FontColor() const;
    void SetFontColor(const QColor& color);

    // Fonts change the size, too.
    void SetFont(const QFont& font);

private:
    void autoSize();
};
