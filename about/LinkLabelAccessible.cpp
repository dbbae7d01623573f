/*
 * Gives Qt's accessibility layer an interface for LinkLabel. The factory chooses it by class name,
 * and its press action raises the same clicked() signal as the mouse does.
 */
#include "about/LinkLabelAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaObject>

#include "about/LinkLabel.h"

namespace {
class LinkLabelAccessible : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(LinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {
        addControllingSignal(QStringLiteral("clicked()"));
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<const LinkLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& name) override {
        // An unknown action name is ignored, and so is a press on a disabled label, which would
        // get no mouse clicks either.
        if (name != pressAction() || !widget()->isEnabled()) return;
        // Once the request has been answered: the link asks its question in a modal box.
        QMetaObject::invokeMethod(static_cast<LinkLabel*>(widget()), &LinkLabel::clicked,
                                  Qt::QueuedConnection);
    }
};

QAccessibleInterface* linkLabelInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("LinkLabel") && object && object->isWidgetType())
        return new LinkLabelAccessible(static_cast<LinkLabel*>(object));
    // Null leaves the object to Qt's other factories.
    return nullptr;
}
}  // namespace

void installLinkLabelAccessibility() {
    static bool installed = false;
    // Each LinkLabel constructor comes through here; the flag lets only the first one register the
    // factory.
    if (installed) return;
    installed = true;
    QAccessible::installFactory(linkLabelInterface);
}
