#pragma once
// Modal message boxes, behind a seam: tests answer them and keep a record of each box shown.

#include <QString>
#include <QStringList>

class QWidget;

enum class MessageIcon { None, Error, Question, Warning, Information };

struct MessageBoxRequest {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::None;
    QStringList buttons{"OK"};  // captions, "&" marking the accelerator
    int defaultButton = 0;      // pressed by Enter
    int escapeButton = 0;       // answered by Esc and by the close box; -1: Esc does nothing
};

// Shows the box modally, centred on the screen and as wide as its caption needs; returns the
// index of the button that closed it, or the escape button's index when it was closed otherwise.
int showMessageBox(const MessageBoxRequest& request);

// The plain message: captioned with the application title, no icon, one OK button.
void showMessage(const QString& text);

class MessageBoxSeam {
public:
    virtual ~MessageBoxSeam() = default;
    virtual int show(const MessageBoxRequest& request) = 0;
};

// Installs a seam (tests); nullptr puts the real boxes back.
void setMessageBoxSeam(MessageBoxSeam* seam);
