#pragma once
// The status bar as a status bar whose name is the text it shows (the folder).

#include <QAccessibleWidget>

class TStatusBar;

class StatusBarAccessible : public QAccessibleWidget {
public:
    explicit StatusBarAccessible(TStatusBar* bar);
    QString text(QAccessible::Text t) const override;
};
