#pragma once
// The caption bar as a title bar named by the window's caption, its three drawn buttons as push
// buttons with names and a press action: the system menu, Minimize and Close. A press acts once
// the screen reader's request has returned, as a click would.

#include <QAccessibleWidget>
#include <memory>

class DrawnParts;
class TGradientCaption;

class CaptionAccessible : public QAccessibleWidget {
public:
    enum class Button { SystemMenu, Minimize, Close };

    explicit CaptionAccessible(TGradientCaption* caption);
    ~CaptionAccessible() override;

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    TGradientCaption* caption() const;

private:
    std::unique_ptr<DrawnParts> buttons_;
};
