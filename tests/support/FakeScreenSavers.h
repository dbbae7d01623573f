#pragma once
// The two services a show asks to keep the screen awake, as objects on a test bus: each hands
// out cookies, records what it was asked and what it still holds, and can keep its answers back
// until told.

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <set>
#include <vector>

class FakeInhibitService : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    // Takes the service's name on the connection and puts itself at its path.
    bool publish(QDBusConnection bus, const QString& service, const QString& path);

    // The calls, as "Inhibit ARGS" and "UnInhibit COOKIE".
    QStringList calls;
    std::set<uint> held;
    // While set, Inhibit answers only at sendHeldAnswers().
    bool holdAnswers = false;
    void sendHeldAnswers();

protected:
    uint inhibit(const QString& arguments);
    void uninhibit(uint cookie);

private:
    QDBusConnection bus_{QString()};
    std::vector<std::pair<QDBusMessage, uint>> waiting_;
    uint next_ = 100;
};

class FakeFreedesktopScreenSaver : public FakeInhibitService {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public slots:
    uint Inhibit(const QString& application, const QString& reason);
    void UnInhibit(uint cookie);
};

class FakeGnomeSessionManager : public FakeInhibitService {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")
public slots:
    uint Inhibit(const QString& application, uint window, const QString& reason, uint flags);
    void Uninhibit(uint cookie);
};
