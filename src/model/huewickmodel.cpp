#include "model/huewickmodel.h"

#include "color/cssformat.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cstring>
#include <utility>

namespace huewick {
namespace {

const QString kListName = QStringLiteral("Huewick");
const QString kDot = QStringLiteral(" \u00B7 ");

QString text(const std::string& s) { return QString::fromStdString(s); }

Uuid randomUuid() {
    const QByteArray bytes = QUuid::createUuid().toRfc4122();
    Uuid id;
    std::memcpy(id.bytes.data(), bytes.constData(), std::min<std::size_t>(id.bytes.size(), bytes.size()));
    return id;
}

} // namespace

HuewickModel::HuewickModel(const RGBAColor& initialColor, Services services, QObject* parent)
    : QObject(parent), m_persistence(std::move(services.persistence)), m_installer(std::move(services.installer)),
      m_pasteboard(std::move(services.pasteboard)), m_sampler(std::move(services.sampler)),
      m_systemColors(std::move(services.systemColors)),
      m_runLater(std::move(services.runLater)),
      m_status(QStringLiteral("Click to copy \u00B7 drag to use")) {
    m_generated = m_generator.generate(initialColor);
    if (!services.loadLater)
        loadSavedPalettes();
}

void HuewickModel::loadSavedPalettes() {
    if (m_loaded)
        return;
    m_loaded = true;
    PalettePersistence::LoadResult loaded = m_persistence.load();
    m_fileSnapshot = loaded.snapshot;
    if (loaded.palettes) {
        setSavedPalettes(std::move(*loaded.palettes));
    } else {
        m_loadError = loaded.error;
        showStatus(QStringLiteral("Saved palettes could not be loaded"), m_loadError);
    }
}

HuewickModel::~HuewickModel() = default;

void HuewickModel::setGenerated(GeneratedPalette palette) {
    if (palette == m_generated)
        return;
    m_generated = std::move(palette);
    emit generatedChanged();
}

void HuewickModel::setSavedPalettes(std::vector<SavedPalette> palettes) {
    if (palettes == m_savedPalettes)
        return;
    m_savedPalettes = std::move(palettes);
    emit savedPalettesChanged();
}

void HuewickModel::setSelectedTab(WorkspaceTab tab) {
    if (tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    emit selectedTabChanged();
}

void HuewickModel::setStatus(const QString& status) { showStatus(status, {}); }

void HuewickModel::openSystemColors() {
    if (m_systemColors)
        m_systemColors->open(kListName);
    setStatus(QStringLiteral("Opened System Colors"));
}

RGBAColor HuewickModel::shownColor(const RGBAColor& color) const { return simulateColorVision(color, m_colorVision); }

std::vector<NamedColor> HuewickModel::shownColors(std::vector<NamedColor> colors) const {
    for (NamedColor& c : colors)
        c.color = shownColor(c.color);
    return colors;
}

void HuewickModel::setColorVision(ColorVision vision) {
    if (vision == m_colorVision)
        return;
    m_colorVision = vision;
    emit colorVisionChanged();
    if (vision == ColorVision::normal)
        setStatus(QStringLiteral("Viewing with normal vision"));
    else
        setStatus(QStringLiteral("Viewing as ") + text(std::string(rawValue(vision))) + kDot +
                  QStringLiteral("copies keep the true colors"));
}

void HuewickModel::showStatus(const QString& status, const QString& detail) {
    if (status == m_status && detail == m_statusDetail)
        return;
    m_status = status;
    m_statusDetail = detail;
    emit statusChanged();
}

void HuewickModel::setLastCopiedID(std::optional<std::string> id) {
    if (id == m_lastCopiedID)
        return;
    m_lastCopiedID = std::move(id);
    emit lastCopiedIDChanged();
}

void HuewickModel::setSampling(bool sampling) {
    if (sampling == m_isSampling)
        return;
    m_isSampling = sampling;
    emit isSamplingChanged();
}

void HuewickModel::apply(const RGBAColor& color) {
    // Observers animate the changes published here.
    m_animating = true;
    setGenerated(m_generator.generate(color));
    setSelectedTab(WorkspaceTab::studio);
    m_animating = false;
}

void HuewickModel::use(const SavedPalette& palette) {
    apply(palette.source);
    setStatus(QStringLiteral("Loaded ") + text(palette.name));
}

CommandOutcome HuewickModel::finish(bool succeeded, const QString& status) {
    setStatus(status);
    return {succeeded, status};
}

CommandOutcome HuewickModel::install(const SavedPalette& palette) {
    if (!m_installer)
        return finish(false, QStringLiteral("Install failed: no color list installer is available"));
    const InstallOutcome outcome = m_installer->install(kListName, palette.colors);
    if (outcome.path)
        return finish(true, QStringLiteral("Installed ") + QFileInfo(*outcome.path).fileName());
    return finish(false, QStringLiteral("Install failed: ") + outcome.error);
}

CommandOutcome HuewickModel::deletePalette(const SavedPalette& palette) {
    // `palette` may be an element of the list this replaces: keep what is needed of it first.
    const Uuid id = palette.id;
    const QString name = text(palette.name);
    loadSavedPalettes();
    auto result = m_persistence.update(m_savedPalettes, m_fileSnapshot, [id](std::vector<SavedPalette>& list) {
        std::erase_if(list, [&id](const SavedPalette& p) { return p.id == id; });
    });
    if (!result.palettes) // the list stays as it was, the palette at its old place
        return finish(false, QStringLiteral("Delete failed: ") + result.error);
    m_fileSnapshot = result.snapshot;
    setSavedPalettes(std::move(*result.palettes));
    return finish(true, QStringLiteral("Deleted ") + name);
}

CommandOutcome HuewickModel::saveAndInstallCurrent() {
    loadSavedPalettes();
    SavedPalette palette{randomUuid(), m_generated.sourceName, currentTimestamp(), m_generated.source,
                         m_generated.exportColors()};
    auto result = m_persistence.update(m_savedPalettes, m_fileSnapshot, [&palette](std::vector<SavedPalette>& list) {
        list.insert(list.begin(), palette);
    });
    if (!result.palettes) // nothing is installed
        return finish(false, QStringLiteral("Save failed: ") + result.error);
    m_fileSnapshot = result.snapshot;
    setSavedPalettes(std::move(*result.palettes));

    if (!m_installer)
        return finish(false, QStringLiteral("Saved, but install failed: no color list installer is available"));
    const InstallOutcome outcome = m_installer->install(kListName, palette.colors);
    if (outcome.path)
        return finish(true, QStringLiteral("Saved and installed ") + QFileInfo(*outcome.path).fileName());
    return finish(false, QStringLiteral("Saved, but install failed: ") + outcome.error);
}

void HuewickModel::copy(const NamedColor& color) { copyWithText(color, color.color.hex()); }

void HuewickModel::copyAs(const NamedColor& color, CopyFormat format) {
    switch (format) {
    case CopyFormat::hex:
        return copyWithText(color, CssFormat::hex(color.color));
    case CopyFormat::rgb:
        return copyWithText(color, CssFormat::rgb(color.color));
    case CopyFormat::hsl:
        return copyWithText(color, CssFormat::hsl(color.color));
    case CopyFormat::oklch:
        return copyWithText(color, CssFormat::oklch(color.color));
    }
}

void HuewickModel::copyWithText(const NamedColor& color, const std::string& copiedText) {
    if (m_pasteboard)
        m_pasteboard->write(color, copiedText);
    setLastCopiedID(color.id);
    setStatus(QStringLiteral("Copied ") + text(color.name) + kDot + text(copiedText));

    // The mark clears 0.95 s after this copy, unless another colour was copied meanwhile.
    auto clear = [self = QPointer<HuewickModel>(this), id = color.id] {
        if (self && self->m_lastCopiedID && *self->m_lastCopiedID == id)
            self->setLastCopiedID(std::nullopt);
    };
    if (m_runLater)
        m_runLater(kCopyMarkDuration, std::move(clear));
    else // Qt's timers run on the monotonic clock
        QTimer::singleShot(kCopyMarkDuration, Qt::PreciseTimer, this, std::move(clear));
}

void HuewickModel::copySource() {
    copy(NamedColor{"source", m_generated.sourceName, m_generated.source, std::nullopt});
}

void HuewickModel::beginSampling() {
    QTimer::singleShot(0, this, [this] { sampleFromScreen(); });
}

void HuewickModel::beginSamplingToClipboard() {
    QTimer::singleShot(0, this, [this] {
        if (m_isSampling)
            return;
        m_copyPickedColor = true;
        sampleFromScreen();
    });
}

void HuewickModel::sampleFromScreen() {
    if (m_isSampling)
        return;
    setSampling(true);
    setStatus(QStringLiteral("Choose any visible color"));
    if (!m_sampler) {
        QTimer::singleShot(0, this, [this] { finishSampling({SampleOutcome::unavailable, std::nullopt}); });
        return;
    }
    QPointer<HuewickModel> self(this);
    m_sampler->sample([self](SampleResult result) {
        if (self)
            self->finishSampling(result);
    });
}

void HuewickModel::finishSampling(const SampleResult& result) {
    setSampling(false);
    const bool copyPicked = std::exchange(m_copyPickedColor, false);
    if (result.outcome == SampleOutcome::unavailable) {
        showStatus(QString::fromLatin1(kSamplingUnavailable), QString::fromLatin1(kSamplingRemedy));
        return;
    }
    if (result.outcome != SampleOutcome::picked || !result.color) {
        setStatus(QStringLiteral("Sampling cancelled"));
        return;
    }
    apply(*result.color);
    if (copyPicked && m_pasteboard)
        m_pasteboard->write(NamedColor{"source", m_generated.sourceName, *result.color, std::nullopt},
                            result.color->hex());
    setStatus(QStringLiteral("Sampled ") + text(m_generated.sourceName) + kDot + text(result.color->hex()));
}

} // namespace huewick
