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

private:
    void autoSize();
};
