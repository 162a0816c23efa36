#pragma once

#include <QScrollArea>

namespace huewick {

class HuewickModel;
class ThemeSection;

// The Themes workspace: the light theme above the dark one, in a scroll area whose scroll bars
// are hidden.
class ThemeWorkspace : public QScrollArea {
    Q_OBJECT

  public:
    explicit ThemeWorkspace(HuewickModel* model, QWidget* parent = nullptr);

    ThemeSection* lightSection() const { return m_light; }
    ThemeSection* darkSection() const { return m_dark; }

  private:
    HuewickModel* m_model;
    ThemeSection* m_light;
    ThemeSection* m_dark;
};

} // namespace huewick
