#include "platform/accessibility/CaptionAccessible.h"

#include <QTimer>

#include "platform/Application.h"
#include "platform/accessibility/DrawnPartAccessible.h"
#include "platform/controls/TGradientCaption.h"

namespace {
using Button = CaptionAccessible::Button;

class CaptionButtonAccessible : public DrawnPartAccessible, public QAccessibleActionInterface {
public:
    CaptionButtonAccessible(CaptionAccessible* bar, Button button)
        : DrawnPartAccessible(bar), bar_(bar), button_(button) {}

    QAccessible::Role role() const override { return QAccessible::PushButton; }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QString();
        switch (button_) {
            case Button::SystemMenu:
                return QStringLiteral("System menu");
            case Button::Minimize:
                return QStringLiteral("Minimize");
            case Button::Close:
                return QStringLiteral("Close");
        }
        return QString();
    }

    QRect rect() const override {
        const TGradientCaption* caption = bar_->caption();
        const QRect r = button_ == Button::SystemMenu ? caption->iconRect()
                        : button_ == Button::Minimize ? caption->minimizeRect()
                                                      : caption->closeRect();
        return QRect(caption->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) s.invalid = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name != pressAction() || !isValid()) return;
        TGradientCaption* caption = bar_->caption();
        const Button button = button_;
        // Once the request has been answered: closing may show a message box of its own.
        QTimer::singleShot(0, caption, [caption, button] {
            guarded([&] {
                QWidget* window = caption->window();
                if (button == Button::SystemMenu) caption->showSystemMenu();
                if (button == Button::Minimize) window->showMinimized();
                if (button == Button::Close) window->close();
            });
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    CaptionAccessible* bar_;
    Button button_;
};
}  // namespace

CaptionAccessible::CaptionAccessible(TGradientCaption* caption)
    : QAccessibleWidget(caption, QAccessible::TitleBar), buttons_(std::make_unique<DrawnParts>()) {}

CaptionAccessible::~CaptionAccessible() = default;

TGradientCaption* CaptionAccessible::caption() const {
    return static_cast<TGradientCaption*>(widget());
}

QString CaptionAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return caption()->window()->windowTitle();
    return QAccessibleWidget::text(t);
}

int CaptionAccessible::childCount() const { return static_cast<int>(Button::Close) + 1; }

QAccessibleInterface* CaptionAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    auto* self = const_cast<CaptionAccessible*>(this);
    return buttons_->at(static_cast<std::size_t>(index), [&] {
        return new CaptionButtonAccessible(self, static_cast<Button>(index));
    });
}

int CaptionAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return buttons_->indexOf(child);
}

QAccessibleInterface* CaptionAccessible::childAt(int x, int y) const {
    for (int i = 0; i < childCount(); ++i)
        if (child(i)->rect().contains(x, y)) return child(i);
    return nullptr;
}
