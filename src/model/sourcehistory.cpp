/*
 * Records the model's source changes as a list of entries with an index to the current one. New
 * sources arrive through generatedChanged; undo and redo move the index and push that entry's
 * source back into the model. The list starts with the model's present source and is never empty,
 * so the index is valid throughout.
 */
#include "model/sourcehistory.h"

#include "model/huewickmodel.h"

namespace huewick {

SourceHistory::SourceHistory(HuewickModel* model) : QObject(model), m_model(model) {
    m_entries.push_back({model->generated().source, std::nullopt});
    connect(model, &HuewickModel::generatedChanged, this, &SourceHistory::sourceChanged);
}

void SourceHistory::sourceChanged() {
    const RGBAColor& source = m_model->generated().source;
    if (m_restoring || source == m_entries[m_current].source)
        return;
    if (m_groupDepth > 0 && m_groupHasStep) {
        // Later changes in a group overwrite its one step, dropping the old asked values.
        m_entries[m_current] = {source, std::nullopt};
    } else {
        // With 5 entries and index 2, entries 3 and 4 go and the new one becomes index 3.
        m_entries.resize(m_current + 1); // what was undone is gone once a new source comes
        m_entries.push_back({source, std::nullopt});
        if (m_entries.size() > kLimit)
            m_entries.erase(m_entries.begin());
        m_current = m_entries.size() - 1;
        m_groupHasStep = m_groupDepth > 0;
    }
    emit changed();
}

void SourceHistory::beginGroup() {
    if (m_groupDepth++ == 0)
        m_groupHasStep = false;
}

void SourceHistory::endGroup() {
    // An end without a begin is ignored.
    if (m_groupDepth > 0 && --m_groupDepth == 0)
        m_groupHasStep = false;
}

void SourceHistory::setAsked(const OklchChannels& asked) {
    m_entries[m_current].asked = asked;
}

void SourceHistory::undo() {
    restore(false);
}

void SourceHistory::redo() {
    restore(true);
}

void SourceHistory::restore(bool forward) {
    if (forward ? !canRedo() : !canUndo()) {
        m_model->report(false,
                        forward ? QStringLiteral("Nothing to redo") : QStringLiteral("Nothing to undo"));
        return;
    }
    m_current = forward ? m_current + 1 : m_current - 1;
    // Keeps sourceChanged from recording the restored source as a new step.
    m_restoring = true;
    m_model->changeSource(m_entries[m_current].source,
                          forward ? HuewickModel::SourceChange::redone : HuewickModel::SourceChange::undone);
    m_restoring = false;
    emit changed();
}

} // namespace huewick
