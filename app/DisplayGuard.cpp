/*
 * Swaps in a message handler that stores Qt's messages in held; opened() puts the former handler
 * back and replays them in order. A Qt handler is a plain function, so this state is shared by the
 * file and serves one guard at a time.
 */
#include "app/DisplayGuard.h"

#include <unistd.h>

#include <QString>
#include <cstdio>
#include <vector>

namespace {
struct HeldMessage {
    QtMsgType type;
    QString category;
    QString text;
};

std::vector<HeldMessage> held;
QtMessageHandler passOn = nullptr;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", DisplayGuard::kNoDisplayLine);
        std::fflush(stderr);
        // Ends the process without running exit handlers or returning to Qt, which would abort.
        _exit(1);
    }
    held.push_back({type, QString::fromUtf8(context.category ? context.category : ""), text});
}
}  // namespace

DisplayGuard::DisplayGuard() { passOn = qInstallMessageHandler(holdMessage); }

DisplayGuard::~DisplayGuard() { opened(); }

void DisplayGuard::opened() {
    // The destructor calls this too, so a second call must do nothing.
    if (!holding_) return;
    holding_ = false;
    qInstallMessageHandler(passOn);
    for (const HeldMessage& message : held) {
        const QByteArray category = message.category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr,
                                         category.isEmpty() ? nullptr : category.constData());
        passOn(message.type, context, message.text);
    }
    held.clear();
}
