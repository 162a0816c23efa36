#pragma once

#include "color/oklchchannels.h"
#include "color/rgbacolor.h"

#include <QObject>

#include <cstddef>
#include <optional>
#include <vector>

namespace huewick {

class HuewickModel;

// The sources of this run, whatever set them (adjusting, typing, pasting, dropping, sampling, a
// recent colour, a saved palette's Use), to step back and forward through. Each new source is one
// step; inside a group (a drag, a key held down) every change is the same step. At most kLimit
// steps are kept, the oldest dropped first. A part of the model: made by it, living as long.
class SourceHistory : public QObject {
    Q_OBJECT

  public:
    static constexpr std::size_t kLimit = 200;

    struct Entry {
        RGBAColor source;
        // What the adjusting view had set when it made this source (its hue at chroma 0, its
        // chroma outside sRGB): restored with it.
        std::optional<OklchChannels> asked;
    };

    explicit SourceHistory(HuewickModel* model);

    bool canUndo() const { return m_current > 0; }
    bool canRedo() const { return m_current + 1 < m_entries.size(); }
    // The entry of the source shown now.
    const Entry& current() const { return m_entries[m_current]; }

    // Back to the previous source, keeping the shown workspace, adding no recent colour; status
    // "Undid: <name> · <hex>", or "Nothing to undo".
    void undo();
    // Forward again; "Redid: <name> · <hex>", or "Nothing to redo".
    void redo();

    // Every source change until endGroup is one step (groups do not nest: the first begin and
    // the matching end count).
    void beginGroup();
    void endGroup();

    // Notes on the current entry what the adjusting view set to make it.
    void setAsked(const OklchChannels& asked);

  signals:
    void changed();

  private:
    void sourceChanged();
    void restore(bool forward);

    HuewickModel* m_model;
    std::vector<Entry> m_entries;
    std::size_t m_current = 0;
    int m_groupDepth = 0;
    bool m_groupHasStep = false;
    bool m_restoring = false;
};

} // namespace huewick
