/*
 * Keeps the settings in memory, the settings file and the global shortcut in step. A change made
 * here goes through save, which writes the file before it replaces m_settings; a change made
 * outside arrives through m_watcher and reload. Both paths then refresh the watches, call rebind
 * and emit changed.
 */
#include "model/appsettings.h"

#include "color/cssformat.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace huewick {

AppSettings::AppSettings(SettingsStore store, AutostartEntry autostart, StatusSink status, QObject* parent)
    : QObject(parent), m_store(std::move(store)), m_autostart(std::move(autostart)),
      m_status(std::move(status)) {
    const SettingsStore::Loaded loaded = m_store.load();
    m_settings = loaded.settings;
    if (!loaded.problem.isEmpty() && m_status)
        m_status(QStringLiteral("Settings could not be read; the defaults apply"), loaded.problem);
    // The folder too: an atomic write replaces the file, and a watch on the old file ends there.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &AppSettings::reload);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &AppSettings::reload);
    watch();
}

void AppSettings::watch() {
    // The nearest folder that exists: the settings' own, else the one it will be made in.
    QString folder = QFileInfo(m_store.path()).absolutePath();
    // Steps up one level only; if the parent is missing too, the loop below skips it.
    if (!QFileInfo(folder).isDir())
        folder = QFileInfo(folder).absolutePath();
    const QStringList wanted{folder, m_autostart.folder()};
    for (const QString& path : wanted)
        if (QFileInfo(path).isDir() && !m_watcher.directories().contains(path))
            m_watcher.addPath(path);
    // A file replaced by an atomic write drops out of files(), so each call adds it again; the
    // contains test keeps a path from being added twice.
    if (QFileInfo::exists(m_store.path()) && !m_watcher.files().contains(m_store.path()))
        m_watcher.addPath(m_store.path());
}

void AppSettings::setShortcutBinding(std::shared_ptr<GlobalShortcutBinding> binding) {
    m_binding = std::move(binding);
    if (!m_binding)
        return;
    // The binding is shared and may outlive this object, so its callbacks hold a QPointer, which
    // turns null when the object is destroyed.
    QPointer<AppSettings> self(this);
    m_binding->activated = [self] {
        if (self)
            emit self->shortcutActivated();
    };
    m_binding->stateChanged = [self](const GlobalShortcutBinding::State& state) {
        if (!self)
            return;
        self->m_shortcutState = state;
        if (state.outcome == GlobalShortcutBinding::Outcome::taken && self->m_status)
            self->m_status(QStringLiteral("The Sample shortcut is taken"), state.message);
        emit self->changed();
    };
    // Forgets the shortcut bound earlier, so that rebind passes a non-empty one to the new binding
    // too.
    m_boundShortcut.clear();
    rebind();
}

GlobalShortcutBinding::State AppSettings::shortcutState() const {
    // With no binding to ask, a non-empty shortcut is reported as bound.
    if (m_binding || m_settings.shortcut.isEmpty())
        return m_shortcutState;
    return {GlobalShortcutBinding::Outcome::bound, m_settings.shortcut};
}

void AppSettings::rebind() {
    // The same shortcut is not bound twice, so a reload that follows a save leaves it alone; while
    // the outcome is off, it is tried again on each call.
    if (!m_binding || (m_boundShortcut == m_settings.shortcut &&
                       m_shortcutState.outcome != GlobalShortcutBinding::Outcome::off))
        return;
    m_boundShortcut = m_settings.shortcut;
    m_shortcutState = m_binding->bind(m_settings.shortcut);
    if (m_shortcutState.outcome == GlobalShortcutBinding::Outcome::taken && m_status)
        m_status(QStringLiteral("The Sample shortcut is taken"), m_shortcutState.message);
}

void AppSettings::openPage() {
    if (m_pageOpen)
        return;
    m_pageOpen = true;
    emit pageOpenChanged();
}

void AppSettings::closePage() {
    if (!m_pageOpen)
        return;
    m_pageOpen = false;
    emit pageOpenChanged();
}

void AppSettings::reload() {
    const SettingsStore::Settings now = m_store.load().settings;
    // The write that led here may have replaced the file or created its folder, which then needs a
    // new watch.
    watch();
    // The autostart entry may have changed too: the page reads it again on every change.
    m_settings = now;
    rebind();
    emit changed();
}

std::string AppSettings::clickText(const RGBAColor& color) const {
    if (m_settings.copyFormat == u"rgb")
        return CssFormat::rgb(color);
    if (m_settings.copyFormat == u"hsl")
        return CssFormat::hsl(color);
    if (m_settings.copyFormat == u"oklch")
        return CssFormat::oklch(color);
    return color.hex();
}

void AppSettings::save(const SettingsStore::Settings& settings) {
    if (settings == m_settings)
        return;
    // On failure m_settings and the shortcut stay as they were and changed is not emitted, so
    // memory does not run ahead of the file.
    if (const auto saved = m_store.save(settings); !saved) {
        if (m_status)
            m_status(QStringLiteral("Settings could not be saved"), saved.error);
        return;
    }
    // Must come before rebind, which reads the shortcut from m_settings.
    m_settings = settings;
    watch();
    rebind();
    emit changed();
}

void AppSettings::setShortcut(const QString& shortcut) {
    // Edits a copy, because save compares it with m_settings to see whether there is anything to
    // write.
    SettingsStore::Settings next = m_settings;
    next.shortcut = shortcut;
    save(next);
}

void AppSettings::setCopyFormat(const QString& format) {
    if (!SettingsStore::isCopyFormat(format))
        return;
    SettingsStore::Settings next = m_settings;
    next.copyFormat = format;
    save(next);
}

void AppSettings::setStartAtLogin(bool on, bool evenIfChangedByHand) {
    const auto done = on ? m_autostart.enable(evenIfChangedByHand) : m_autostart.disable(evenIfChangedByHand);
    if (m_status) {
        if (!done)
            m_status(on ? QStringLiteral("Start at login could not be turned on")
                        : QStringLiteral("Start at login could not be turned off"),
                     done.error);
        else
            m_status(on ? QStringLiteral("Huewick starts at login")
                        : QStringLiteral("Huewick no longer starts at login"),
                     {});
    }
    // Turning it on may have created the autostart folder, which can be watched only once it
    // exists.
    watch();
    // Emitted after a failure too, so that a listener can read the entry's actual state again.
    emit changed();
}

} // namespace huewick
