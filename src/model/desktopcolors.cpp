/*
 * Runs the desktop theme work on a pool thread and brings its outcome back to the main thread.
 * Both apply and restore hand run() two functions: one that works on the shared applier in the
 * pool, and one that turns the resulting report into a status. The busy flag lets one task through
 * at a time, and the applied flag is read anew from the applier after each task.
 */
#include "model/desktopcolors.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace huewick {

DesktopColors::DesktopColors(DesktopThemeApplier::Folders folders, DesktopThemeApplier::Runner runner,
                             StatusSink status, QObject* parent)
    : QObject(parent),
      m_applier(std::make_shared<DesktopThemeApplier>(std::move(folders), std::move(runner))),
      m_status(std::move(status)) {
    // Set directly, without a signal: a theme applied in an earlier run leaves its snapshot on
    // disk, so Restore has work from the start.
    m_applied = m_applier->isApplied();
}

QString DesktopColors::joined(const QStringList& places) {
    // An empty list gives an empty string, and one place stands alone. Three places give "KDE,
    // GTK" joined by " and " to "GNOME accent".
    if (places.size() <= 1)
        return places.value(0);
    return places.mid(0, places.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           places.last();
}

void DesktopColors::apply(const GeneratedPalette& palette, Appearance appearance) {
    const bool light = appearance == Appearance::light;
    const ThemePalette theme = light ? palette.lightTheme : palette.darkTheme;
    const QString name = QString::fromStdString(palette.sourceName) +
                         (light ? QStringLiteral(" Light") : QStringLiteral(" Dark"));
    // The theme and name are captured by value, because the palette reference may be gone by the
    // time the pool runs the task.
    run([theme, name](DesktopThemeApplier& applier) { return applier.apply(theme, name); },
        [this, name](const DesktopThemeApplier::Report& report) {
            const QString detail = report.problems.join(u'\n');
            if (report.done.isEmpty())
                m_status(QStringLiteral("Could not apply %1: %2").arg(name, report.problems.value(0)),
                         detail);
            else
                m_status(QStringLiteral("Applied %1 to %2").arg(name, joined(report.done)), detail);
        });
}

void DesktopColors::restore() {
    run([](DesktopThemeApplier& applier) { return applier.restore(); },
        [this](const DesktopThemeApplier::Report& report) {
            const QString detail = report.problems.join(u'\n');
            // Nothing done and no problem is what the applier reports when it finds no snapshot,
            // hence the separate "already restored" status below.
            if (report.done.isEmpty() && !report.problems.isEmpty())
                m_status(
                    QStringLiteral("Could not restore the desktop colors: %1").arg(report.problems.value(0)),
                    detail);
            else if (report.done.isEmpty())
                m_status(QStringLiteral("The desktop colors were already restored"), {});
            else
                m_status(QStringLiteral("Restored the desktop colors of %1").arg(joined(report.done)),
                         detail);
        });
}

void DesktopColors::run(std::function<DesktopThemeApplier::Report(DesktopThemeApplier&)> work,
                        std::function<void(const DesktopThemeApplier::Report&)> done) {
    // A call during a running task is dropped, not queued, so two tasks never work on this applier
    // together.
    if (m_busy)
        return;
    setBusy(true);
    QPointer<DesktopColors> self(this);
    std::shared_ptr<DesktopThemeApplier> applier = m_applier;
    // The desktop's commands may take seconds (Plasma repaints every window): never on the main
    // thread. The applier is kept alive by the task even if this part is gone first.
    QThreadPool::globalInstance()->start([self, applier, work = std::move(work), done = std::move(done)] {
        const DesktopThemeApplier::Report report = work(*applier);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, report, done] {
                // Checked on the application's thread, just before use: `done` holds a plain
                // `this`, which must not be touched once the object is gone.
                if (!self)
                    return;
                done(report);
                self->setBusy(false);
                self->refreshApplied();
                emit self->finished();
            },
            Qt::QueuedConnection);
    });
}

void DesktopColors::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void DesktopColors::refreshApplied() {
    const bool applied = m_applier->isApplied();
    if (applied == m_applied)
        return;
    m_applied = applied;
    emit appliedChanged();
}

} // namespace huewick
