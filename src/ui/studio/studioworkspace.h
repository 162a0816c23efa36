#pragma once

#include <QScrollArea>

#include <vector>

class QVBoxLayout;

namespace huewick {

class HuewickModel;
class PaletteSectionView;
struct PaletteSection;

// The Studio workspace: the harmony sections, the monochromatic section and the tonal scale,
// one under the other in a scroll area whose scroll bars are hidden (wheel and touchpad scroll).
// The sections of its first screen are made at once; those below it right after the window's
// first frame (or when anything asks for them), so they never hold the first frame back.
class StudioWorkspace : public QScrollArea {
    Q_OBJECT

  public:
    // `firstScreenHeight`: how tall the workspace can be at most; the sections that fill it are
    // made at once.
    StudioWorkspace(HuewickModel* model, int firstScreenHeight, QWidget* parent = nullptr);

    // All the sections, top to bottom (the ones not made yet are made first).
    const std::vector<PaletteSectionView*>& sections();
    bool isComplete() const;

  signals:
    // The sections below the panel's first screen were added.
    void completed();

  private:
    void build();
    void refresh();
    // Adds sections in order until they are `height` tall (all of them, with no limit).
    void addSections(int height = -1);
    void complete();
    // The section at `index` (harmonies, then the monochromatic set, then the tonal scale), and
    // how many there are.
    const PaletteSection& sectionAt(std::size_t index) const;
    std::size_t sectionCount() const;

    HuewickModel* m_model;
    int m_firstScreenHeight;
    std::size_t m_count = 0; // sections of the palette the workspace was built for
    QVBoxLayout* m_layout = nullptr;
    std::vector<PaletteSectionView*> m_sections;
};

} // namespace huewick
