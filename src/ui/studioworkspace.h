#pragma once

#include <QScrollArea>

#include <vector>

namespace huewick {

class HuewickModel;
class PaletteSectionView;

// The Studio workspace: the harmony sections, the monochromatic section and the tonal scale,
// one under the other in a scroll area whose scroll bars are hidden (wheel and touchpad scroll).
class StudioWorkspace : public QScrollArea {
    Q_OBJECT

  public:
    explicit StudioWorkspace(HuewickModel* model, QWidget* parent = nullptr);

    const std::vector<PaletteSectionView*>& sections() const { return m_sections; }

  private:
    void build();
    void refresh();

    HuewickModel* m_model;
    std::vector<PaletteSectionView*> m_sections;
};

} // namespace huewick
