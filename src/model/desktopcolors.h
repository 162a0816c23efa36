#pragma once

#include "model/desktopthemeapplier.h"
#include "palette/generatedpalette.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace huewick {

// The model's part that puts a palette's light or dark theme on the desktop and takes it back.
// The work (files, the desktop's commands) runs off the main thread; the outcome comes back as a
// status, and `applied` says whether Restore has work.
class DesktopColors : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool applied READ isApplied NOTIFY appliedChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

  public:
    using StatusSink = std::function<void(const QString& status, const QString& detail)>;

    DesktopColors(DesktopThemeApplier::Folders folders, DesktopThemeApplier::Runner runner, StatusSink status,
                  QObject* parent = nullptr);

    bool isApplied() const { return m_applied; }
    bool isBusy() const { return m_busy; }

    // Applies the palette's theme of that appearance ("Applied Violet Light to KDE and GTK").
    // Ignored while an apply or restore runs.
    void apply(const GeneratedPalette& palette, Appearance appearance);
    // Takes back everything applied since the first apply ("Restored the desktop colors of GTK").
    void restore();

    // "KDE", "KDE and GTK", "KDE, GTK and GNOME accent".
    static QString joined(const QStringList& places);

  signals:
    void appliedChanged();
    void busyChanged();
    // After each apply or restore, once the status is shown.
    void finished();

  private:
    void run(std::function<DesktopThemeApplier::Report(DesktopThemeApplier&)> work,
             std::function<void(const DesktopThemeApplier::Report&)> done);
    void setBusy(bool busy);
    void refreshApplied();

    std::shared_ptr<DesktopThemeApplier> m_applier;
    StatusSink m_status;
    bool m_applied = false;
    bool m_busy = false;
};

} // namespace huewick
