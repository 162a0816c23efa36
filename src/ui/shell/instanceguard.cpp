#include "ui/shell/instanceguard.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <cstdio>

namespace huewick {

InstanceGuard::InstanceGuard(QObject* parent) : QObject(parent) {}

InstanceGuard::Outcome InstanceGuard::claim(const QStringList& arguments, const QString& activationToken) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return Outcome::first;
    if (!bus.registerObject(QString::fromLatin1(kObjectPath), this, QDBusConnection::ExportScriptableSlots)) {
        // The path is taken on this connection (another guard of this process answers there).
        // Holding the name without answering on it would leave every later launch waiting for
        // nothing; so this one claims nothing, touches neither, and runs on its own.
        std::fprintf(stderr,
                     "huewick: could not offer this Huewick on the session bus; a later launch starts "
                     "another one\n");
        return Outcome::first;
    }
    const auto reply = bus.interface()->registerService(QString::fromLatin1(kServiceName),
                                                        QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return Outcome::first;
    bus.unregisterObject(QString::fromLatin1(kObjectPath));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kServiceName), QString::fromLatin1(kObjectPath),
        QString::fromLatin1("io.github.huewick.Huewick"), QStringLiteral("Activate"));
    call << arguments << activationToken;
    // A bounded wait: a hung first instance must not hang this launch too.
    const QDBusMessage answer = bus.call(call, QDBus::Block, 3000);
    if (answer.type() == QDBusMessage::ErrorMessage)
        return Outcome::first; // the holder did not answer; run on our own
    return Outcome::forwarded;
}

void InstanceGuard::Activate(const QStringList& arguments, const QString& activationToken) {
    emit activationRequested(arguments, activationToken);
}

} // namespace huewick
