#pragma once

// Qt first: moc of Qt 6.4 cannot parse <compare> when it comes before the Qt headers.
#include <QAbstractScrollArea>

#include "palette/uuid.h"

#include <utility>
#include <vector>

namespace huewick {

class HuewickModel;
class SavedPaletteRow;

// The Saved workspace: the saved palettes, newest first, or an empty state that says how they
// get here. A virtual list: only the rows in view exist (reused as they scroll out), so a
// thousand palettes cost what a screenful does.
class SavedWorkspace : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit SavedWorkspace(HuewickModel* model, QWidget* parent = nullptr);

    // The rows that exist now, top to bottom.
    std::vector<SavedPaletteRow*> visibleRows() const;
    QWidget* emptyState() const { return m_empty; }
    // The height of one row without its divider.
    int rowHeight() const;
    // The row widgets' buttons in keyboard order.
    QList<QWidget*> focusChain() const;

    // Scrolls so that the palette at `index` is fully in view.
    void ensureIndexVisible(int index);

  signals:
    // The set of rows in view changed; the panel refreshes its keyboard order.
    void rowsChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;

  private:
    // The palettes in view, by index: first up to, not including, end.
    struct Range {
        int first = 0;
        int end = 0;
    };
    Range visibleRange() const;
    int pitch() const; // a row and its divider

    void relayout();
    void showEmptyState();
    void showRows();
    // Hides the rows and keeps them for reuse.
    void releaseRows(const std::vector<std::pair<Uuid, SavedPaletteRow*>>& rows);
    SavedPaletteRow* takeRow();
    int indexOf(const Uuid& id) const;

    HuewickModel* m_model;
    QWidget* m_empty;
    std::vector<std::pair<Uuid, SavedPaletteRow*>> m_visible; // a screenful: a short list
    std::vector<SavedPaletteRow*> m_spare;
    mutable int m_rowHeight = 0;
    bool m_relayingOut = false;
};

} // namespace huewick
