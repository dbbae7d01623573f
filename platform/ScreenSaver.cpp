#include "platform/ScreenSaver.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantList>
#include <iterator>

#include "platform/Application.h"

namespace {
constexpr const char* kReason = "Slide show";
// GNOME's inhibit flag for "the session is idle", which is what starts its screen saver.
constexpr uint kGnomeInhibitIdle = 8;

QString applicationName() { return Application ? Application->Title() : QStringLiteral("Pixane"); }

struct Service {
    const char* name;
    const char* path;
    const char* inhibit;
    const char* uninhibit;
    QVariantList (*inhibitArguments)();
};

const Service kServices[] = {
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "Inhibit", "UnInhibit",
     [] {
         return QVariantList{applicationName(), QString(kReason)};
     }},
    // No window id: the session is held as a whole, as a full-screen show wants.
    {"org.gnome.SessionManager", "/org/gnome/SessionManager", "Inhibit", "Uninhibit",
     [] {
         return QVariantList{applicationName(), 0u, QString(kReason), kGnomeInhibitIdle};
     }},
};

// A call to a service that is there already: none is started for it.
QDBusMessage call(const Service& service, const char* method, const QVariantList& arguments) {
    // The interface is named as the service is.
    QDBusMessage message =
        QDBusMessage::createMethodCall(service.name, service.path, service.name, method);
    message.setArguments(arguments);
    message.setAutoStartService(false);
    return message;
}

ScreenSaverInhibitor* replacement = nullptr;
}  // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(bus), holds_(std::size(kServices)) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    // Answers still on their way find no one: the session drops a hold when its caller goes.
    for (std::size_t i = 0; i < holds_.size(); ++i) release(i);
}

void ScreenSaverInhibitor::setInhibited(bool inhibited) {
    if (inhibited == wanted_) return;
    wanted_ = inhibited;
    if (!bus_.isConnected()) return;
    for (std::size_t i = 0; i < holds_.size(); ++i) {
        const Hold& hold = holds_[i];
        if (!inhibited) {
            release(i);
        } else if (!hold.asking && !hold.cookie) {
            ask(i);
        }
    }
}

void ScreenSaverInhibitor::ask(std::size_t index) {
    const Service& service = kServices[index];
    holds_[index].asking = true;
    auto* watcher = new QDBusPendingCallWatcher(
        bus_.asyncCall(call(service, service.inhibit, service.inhibitArguments())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, index](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                const QDBusPendingReply<uint> reply = *done;
                answered(index,
                         reply.isValid() ? std::optional<uint>(reply.value()) : std::nullopt);
            });
}

void ScreenSaverInhibitor::answered(std::size_t index, std::optional<uint> cookie) {
    Hold& hold = holds_[index];
    hold.asking = false;
    hold.cookie = cookie;
    // The show ended while the request was on its way.
    if (!wanted_) release(index);
}

void ScreenSaverInhibitor::release(std::size_t index) {
    Hold& hold = holds_[index];
    if (!hold.cookie) return;
    const Service& service = kServices[index];
    bus_.asyncCall(call(service, service.uninhibit, {*hold.cookie}));
    hold.cookie.reset();
}

ScreenSaverInhibitor& screenSaver() {
    if (replacement) return *replacement;
    // Owned by the Qt application, so that it lets go while the bus is still there.
    static ScreenSaverInhibitor* session =
        new ScreenSaverInhibitor(QDBusConnection::sessionBus(), qApp);
    return *session;
}

void setScreenSaverOverride(ScreenSaverInhibitor* inhibitor) { replacement = inhibitor; }
