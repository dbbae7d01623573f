#include "platform/accessibility/AccessibleFactory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>

#include "platform/accessibility/CaptionAccessible.h"
#include "platform/accessibility/DriveBoxAccessible.h"
#include "platform/accessibility/SlideListAccessible.h"
#include "platform/accessibility/SpinEditAccessible.h"
#include "platform/accessibility/StatusBarAccessible.h"
#include "platform/controls/TGradientCaption.h"
#include "platform/controls/TSlideListBox.h"
#include "platform/controls/TSpinEdit.h"
#include "platform/controls/TStatusBar.h"

namespace {
// Asked for each class of the object from the most derived up, so TForm serves every window.
QAccessibleInterface* programInterface(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("TSlideListBox"))
        return new SlideListAccessible(static_cast<TSlideListBox*>(widget));
    if (className == QLatin1String("TSpinEdit"))
        return new SpinEditAccessible(static_cast<TSpinEdit*>(widget));
    if (className == QLatin1String("TStatusBar"))
        return new StatusBarAccessible(static_cast<TStatusBar*>(widget));
    if (className == QLatin1String("TDriveComboBox"))
        return new DriveBoxAccessible(static_cast<QComboBox*>(widget));
    if (className == QLatin1String("TGradientCaption"))
        return new CaptionAccessible(static_cast<TGradientCaption*>(widget));
    if (className == QLatin1String("TForm"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("TImage"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    return nullptr;
}
}  // namespace

void installAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(programInterface);
}
