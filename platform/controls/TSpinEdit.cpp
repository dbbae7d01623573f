#include "platform/controls/TSpinEdit.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/Application.h"
#include "platform/controls/Beep.h"
#include "platform/controls/TSpinButtons.h"

// The edit part: the keyboard can only delete and step, never type.
class TSpinEditor : public QLineEdit {
public:
    TSpinEditor(TSpinEdit* owner) : QLineEdit(owner), owner_(owner) {
        setAcceptDrops(false);
        setDragEnabled(false);
        setAttribute(Qt::WA_InputMethodEnabled, false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        guarded([&] {
            if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste)) {
                event->accept();
                return;
            }
            switch (event->key()) {
                case Qt::Key_Up:
                    owner_->step(+1);
                    event->accept();
                    return;
                case Qt::Key_Down:
                    owner_->step(-1);
                    event->accept();
                    return;
                case Qt::Key_Backspace:
                    Beep();
                    event->accept();
                    return;
                default:
                    break;
            }
            const QString text = event->text();
            if (!text.isEmpty() && text.at(0).isPrint()) {
                Beep();
                event->accept();
                return;
            }
            QLineEdit::keyPressEvent(event);
        });
    }

    void contextMenuEvent(QContextMenuEvent* event) override {
        guarded([&] {
            QMenu* menu = createStandardContextMenu();
            for (QAction* action : menu->actions()) {
                const QString name = action->objectName();
                if (name == "edit-cut" || name == "edit-paste") action->setEnabled(false);
            }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(event->globalPos());
        });
    }

    // The X11 selection is pasted with the middle button: refused like any other paste.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::MiddleButton) return event->accept();
        QLineEdit::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::MiddleButton) return event->accept();
        QLineEdit::mouseReleaseEvent(event);
    }

private:
    TSpinEdit* owner_;
};

TSpinEdit::TSpinEdit(QWidget* parent) : QWidget(parent) {
    editor_ = new TSpinEditor(this);
    editor_->setMaxLength(MaxLength);
    editor_->setText("0");
    editor_->setTextMargins(0, 0, kButtonWidth, 0);
    buttons_ = new TSpinButtons(this);
    setFocusProxy(editor_);
    setFocusPolicy(Qt::StrongFocus);
    connect(editor_, &QLineEdit::textChanged, this, [this] {
        announceValue();
        guarded([this] {
            if (OnChange) OnChange();
        });
    });
}

int TSpinEdit::Value() const {
    bool ok = false;
    const int value = editor_->text().toInt(&ok);
    if (!ok) return 0;
    return std::clamp(value, MinValue, MaxValue);
}

void TSpinEdit::SetValue(int value) {
    const QString text = QString::number(std::clamp(value, MinValue, MaxValue));
    if (text == editor_->text()) return;
    {
        // Set by code: the handler runs here, so that its error reaches the caller.
        const QSignalBlocker blocker(editor_);
        editor_->setText(text);
    }
    announceValue();
    if (OnChange) OnChange();
}

QString TSpinEdit::Text() const { return editor_->text(); }

void TSpinEdit::announceValue() {
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent event(this, Value());
    QAccessible::updateAccessibility(&event);
}

void TSpinEdit::step(int delta) {
    if (!isEnabled()) return;
    SetValue(Value() + delta);
}

void TSpinEdit::resizeEvent(QResizeEvent*) {
    editor_->setGeometry(rect());
    // The buttons sit inside the edit's sunken frame.
    buttons_->setGeometry(width() - 2 - kButtonWidth, 2, kButtonWidth, height() - 4);
}
