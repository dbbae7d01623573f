#pragma once
// The drive box as a combo box with a name of its own (what it is, not the drive it shows, which
// is its value); its drop-down list is its child, and it opens on the press action.

#include <QAccessibleWidget>

class QComboBox;

class DriveBoxAccessible : public QAccessibleWidget {
public:
    explicit DriveBoxAccessible(QComboBox* box);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QStringList actionNames() const override;
    void doAction(const QString& name) override;

private:
    QComboBox* box() const;
};
