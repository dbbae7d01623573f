/*
 * Both fakes pass their D-Bus slots on to inhibit and uninhibit, which log the call and track the
 * cookies held. With holdAnswers set, a reply is queued until sendHeldAnswers sends it over the
 * connection that publish kept.
 */
#include "tests/support/FakeScreenSavers.h"

bool FakeInhibitService::publish(QDBusConnection bus, const QString& service, const QString& path) {
    bus_ = bus;
    return bus.registerObject(path, this, QDBusConnection::ExportAllSlots) &&
           bus.registerService(service);
}

uint FakeInhibitService::inhibit(const QString& arguments) {
    calls << "Inhibit " + arguments;
    const uint cookie = next_++;
    held.insert(cookie);
    if (holdAnswers) {
        // Qt now sends no reply of its own, so the value returned below is ignored; the caller
        // gets its cookie from createReply later.
        setDelayedReply(true);
        waiting_.emplace_back(message(), cookie);
    }
    return cookie;
}

void FakeInhibitService::uninhibit(uint cookie) {
    calls << "UnInhibit " + QString::number(cookie);
    // A cookie that is not held is still logged, but erases nothing.
    held.erase(cookie);
}

void FakeInhibitService::sendHeldAnswers() {
    for (const auto& [call, cookie] : waiting_) bus_.send(call.createReply(QVariant(cookie)));
    waiting_.clear();
}

uint FakeFreedesktopScreenSaver::Inhibit(const QString& application, const QString& reason) {
    return inhibit(application + ", " + reason);
}

void FakeFreedesktopScreenSaver::UnInhibit(uint cookie) { uninhibit(cookie); }

uint FakeGnomeSessionManager::Inhibit(const QString& application, uint window,
                                      const QString& reason, uint flags) {
    return inhibit(QString("%1, %2, %3, %4").arg(application).arg(window).arg(reason).arg(flags));
}

void FakeGnomeSessionManager::Uninhibit(uint cookie) { uninhibit(cookie); }
