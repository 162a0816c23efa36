#pragma once

#include <QObject>
#include <QStringList>

namespace huewick {

// Keeps Huewick to one process per user session: the first one owns a name on the session bus;
// a later launch hands its arguments to that one and leaves.
class InstanceGuard : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.huewick.Huewick")

  public:
    static constexpr const char* kServiceName = "io.github.huewick.Huewick";
    static constexpr const char* kObjectPath = "/io/github/huewick/Huewick";

    explicit InstanceGuard(QObject* parent = nullptr);

    enum class Outcome {
        // We own the name, or there is no session bus (then nothing is enforced), or this process
        // already answers there through another guard (then this one claims nothing).
        first,
        forwarded, // another Huewick runs and got our arguments
    };
    // Claims the name, or passes `arguments` and this launch's `activationToken` (its startup id
    // or Wayland activation token, may be empty) to the one that holds it.
    [[nodiscard]] Outcome claim(const QStringList& arguments, const QString& activationToken = {});

  public slots:
    Q_SCRIPTABLE void Activate(const QStringList& arguments, const QString& activationToken);

  signals:
    void activationRequested(const QStringList& arguments, const QString& activationToken);
};

} // namespace huewick
