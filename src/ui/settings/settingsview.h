#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;

namespace huewick {

class HuewickModel;

namespace ui {
class PanelButton;
class ShortcutRecorder;
class TextLabel;
} // namespace ui

// The Settings page: the Sample shortcut (a recorder, Clear, the suggested key, and what the
// desktop made of it), start at login, and the text a click copies. It shows the model's
// settings and calls their commands.
class SettingsView : public QWidget {
    Q_OBJECT

  public:
    explicit SettingsView(HuewickModel* model, QWidget* parent = nullptr);

    // The page's controls in Tab order.
    QList<QWidget*> focusChain() const;

  private:
    void refresh();
    void startAtLoginToggled(bool on);

    HuewickModel* m_model;
    ui::ShortcutRecorder* m_recorder;
    ui::PanelButton* m_clear;
    ui::PanelButton* m_suggested;
    ui::TextLabel* m_shortcutState;
    ui::PanelButton* m_copyCommand;
    QCheckBox* m_startAtLogin;
    ui::TextLabel* m_autostartNote;
    QComboBox* m_copyFormat;
};

} // namespace huewick
