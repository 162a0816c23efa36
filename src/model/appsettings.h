#pragma once

#include "color/rgbacolor.h"
#include "model/globalshortcutbinding.h"
#include "persistence/autostartentry.h"
#include "persistence/settingsstore.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace huewick {

// The model's part that holds the settings: the Sample shortcut, start at login and the text a
// click copies. It reads settings.json at start and again whenever the file changes (huewick-cli
// settings set, an editor), so a running Huewick follows without a restart.
class AppSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString shortcut READ shortcut NOTIFY changed)
    Q_PROPERTY(QString copyFormat READ copyFormat NOTIFY changed)

  public:
    using StatusSink = std::function<void(const QString& status, const QString& detail)>;

    AppSettings(SettingsStore store, AutostartEntry autostart, StatusSink status, QObject* parent = nullptr);

    const QString& shortcut() const { return m_settings.shortcut; }
    const QString& copyFormat() const { return m_settings.copyFormat; }
    AutostartEntry::Status startAtLogin() const { return m_autostart.status(); }

    // The text a click copies, and a drag carries, for a colour: its hex text, or its RGB, HSL or
    // OKLCH text when the setting says so.
    std::string clickText(const RGBAColor& color) const;

    // Each change is saved at once; a failure says why in the status and keeps what was there.
    void setShortcut(const QString& shortcut);
    void setCopyFormat(const QString& format);
    // Turns start at login on or off. An entry changed by hand is replaced or removed only with
    // `evenIfChangedByHand` (the page asks first).
    void setStartAtLogin(bool on, bool evenIfChangedByHand = false);

    // The Settings page inside the panel: whether it shows.
    bool isPageOpen() const { return m_pageOpen; }
    void openPage();
    void closePage();

    // Reads the file again (the watcher calls it; tests may too).
    void reload();

    // The desktop binding of the Sample shortcut (one model of the process has it): the shortcut
    // is bound now and again whenever it changes; each press emits shortcutActivated.
    void setShortcutBinding(std::shared_ptr<GlobalShortcutBinding> binding);
    // What the binding said of the current shortcut ("Ctrl+Alt+C", "… is taken by another
    // program", the command to bind by hand); "Off" without a shortcut.
    // A model without a binding (the preview window's) names the key the panel's model binds.
    GlobalShortcutBinding::State shortcutState() const;

  signals:
    // The settings, or the autostart entry, changed.
    void changed();
    void pageOpenChanged();
    // The Sample shortcut was pressed.
    void shortcutActivated();

  private:
    void save(const SettingsStore::Settings& settings);
    void watch();

    SettingsStore m_store;
    AutostartEntry m_autostart;
    StatusSink m_status;
    SettingsStore::Settings m_settings;
    QFileSystemWatcher m_watcher;
    bool m_pageOpen = false;
    std::shared_ptr<GlobalShortcutBinding> m_binding;
    QString m_boundShortcut;
    GlobalShortcutBinding::State m_shortcutState{GlobalShortcutBinding::Outcome::off, QStringLiteral("Off")};
    void rebind();
};

} // namespace huewick
