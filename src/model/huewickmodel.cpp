/*
 * Turns a colour from any origin into the palette the panel shows, and reports each step in a
 * status line. A new source goes through apply() or changeSource() to the generator and then to
 * setGenerated(); like the other setters, this stores and signals only a real change. Commands
 * that can fail end in finish(), so the returned outcome and the shown status agree. Changes to
 * the saved list are handed to the list writer as a small edit plus a follow-up, because the write
 * may finish after the command has returned. Work that comes back later is tied to the model's
 * lifetime, and optional parts are tested for null before use.
 */
#include "model/huewickmodel.h"

#include "model/appsettings.h"
#include "model/desktopcolors.h"

#include "color/colornamer.h"
#include "color/colortext.h"
#include "color/cssformat.h"
#include "color/oklch.h"
#include "model/imagepalette.h"
#include "model/oklchadjustment.h"
#include "model/savedlistwrites.h"
#include "model/sourcehistory.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cstring>
#include <utility>

namespace huewick {
namespace {

// Installing and opening the colour panel must use the same name, or the panel would be asked for
// a list that was never installed.
const QString kListName = QStringLiteral("Huewick");
const QString kDot = QStringLiteral(" \u00B7 ");

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

// The copy takes the smaller of the two sizes, so neither array is overrun. toRfc4122() gives 16
// bytes.
Uuid randomUuid() {
    const QByteArray bytes = QUuid::createUuid().toRfc4122();
    Uuid id;
    std::memcpy(id.bytes.data(), bytes.constData(), std::min<std::size_t>(id.bytes.size(), bytes.size()));
    return id;
}

} // namespace

// The services are moved out one by one, here and in the body, so each may be read only before its
// own move. The parts get the model as parent, which then deletes them.
HuewickModel::HuewickModel(const RGBAColor& initialColor, Services services, QObject* parent)
    : QObject(parent), m_installer(std::move(services.installer)),
      m_pasteboard(std::move(services.pasteboard)), m_sampler(std::move(services.sampler)),
      m_systemColors(std::move(services.systemColors)), m_runLater(std::move(services.runLater)),
      m_exportChooser(std::move(services.exportChooser)),
      m_status(QStringLiteral("Click to copy \u00B7 drag to use")),
      m_recentStore(std::move(services.recentColors)) {
    // Must exist before loadSavedPalettes() runs below, since the load goes through it.
    m_savedListWrites = new SavedListWrites(this, std::move(services.persistence), services.lockWait);
    // Assigned directly, not through setGenerated(): no outside observer can be connected yet, so
    // a signal would reach nobody.
    m_generated = m_generator.generate(initialColor);
    m_imagePalette =
        new ImagePalette(this, std::move(services.imageDecoder), std::move(services.imageFiles), this);
    // The list is newest first, so cutting it at the limit drops the oldest: of 9 stored colours
    // the first 6 stay. The shorter list reaches the store only when the next new colour is
    // remembered.
    if (m_recentStore) {
        m_recent = m_recentStore->load();
        if (m_recent.size() > static_cast<std::size_t>(kRecentLimit))
            m_recent.resize(kRecentLimit);
    }
    // A failure here changes the status before outside code can connect to the model, so a view
    // has to read status() once when it starts.
    if (!services.loadLater)
        loadSavedPalettes();
    m_history = new SourceHistory(this);
    m_adjustment = new OklchAdjustment(this, m_history);
    if (services.settings)
        m_settings = new AppSettings(
            *services.settings, services.autostart.value_or(AutostartEntry()),
            [this](const QString& status, const QString& detail) { showStatus(status, detail); }, this);
    // One page at a time over the workspace: Settings and Adjust close each other.
    if (m_settings) {
        // Each of the two handlers acts only when its own side is open. A signal caused by the
        // close finds that side shut and goes no further, so the pair cannot call each other
        // endlessly.
        connect(m_settings, &AppSettings::pageOpenChanged, this, [this] {
            if (m_settings->isPageOpen())
                m_adjustment->close();
        });
        connect(m_adjustment, &OklchAdjustment::openChanged, this, [this] {
            if (m_adjustment->isOpen())
                m_settings->closePage();
        });
    }
    if (services.desktopFolders)
        m_desktopColors = new DesktopColors(
            *services.desktopFolders, &DesktopThemeApplier::runProcess,
            [this](const QString& status, const QString& detail) { showStatus(status, detail); }, this);
}

void HuewickModel::loadSavedPalettes() {
    if (m_loaded)
        return;
    // Set before the read, so this method does not try a failed load again, and a call that
    // arrives while the load runs returns at once.
    m_loaded = true;
    PalettePersistence::LoadResult loaded = m_savedListWrites->load();
    if (loaded.value) {
        setSavedPalettes(std::move(*loaded.value));
    } else {
        // Kept apart from the status, which the next command replaces.
        m_loadError = loaded.error;
        showStatus(QStringLiteral("Saved palettes could not be loaded"), m_loadError);
    }
}

// The child parts are deleted by QObject's destructor, after this class's own members are gone, so
// their destructors must not use the model's state.
HuewickModel::~HuewickModel() = default;

// The value is stored before the signal, so a listener that reads generated() sees the new
// palette. An equal palette causes no signal.
void HuewickModel::setGenerated(GeneratedPalette palette) {
    if (palette == m_generated)
        return;
    m_generated = std::move(palette);
    emit generatedChanged();
}

// Replaces the whole vector, so references to elements of the old list are invalid afterwards.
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

void HuewickModel::setStatus(const QString& status) {
    showStatus(status, {});
}

void HuewickModel::openSystemColors() {
    if (m_systemColors)
        m_systemColors->open(kListName);
    setStatus(QStringLiteral("Opened System Colors"));
}

RGBAColor HuewickModel::shownColor(const RGBAColor& color) const {
    return simulateColorVision(color, m_colorVision);
}

// Works on its own copy of the list, so the caller's true colours stay as they are.
std::vector<NamedColor> HuewickModel::shownColors(std::vector<NamedColor> colors) const {
    for (NamedColor& c : colors)
        c.color = shownColor(c.color);
    return colors;
}

// The palette is not generated again: views ask shownColor() once more after the signal, and what
// is saved or exported keeps the true colours.
void HuewickModel::setColorVision(ColorVision vision) {
    if (vision == m_colorVision)
        return;
    m_colorVision = vision;
    emit colorVisionChanged();
    if (vision == ColorVision::normal)
        setStatus(QStringLiteral("Viewing with normal vision"));
    else
        // Short enough for the footer's line with the longest name, "achromatopsia".
        setStatus(QStringLiteral("Viewing as ") + text(std::string(rawValue(vision))) + kDot +
                  QStringLiteral("copies stay true"));
}

// Status and detail are compared and published as a pair, so the same status with another reason
// still gives a signal. A status set without a detail clears the old one.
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

// The animation flag is up only while the signals are sent. A directly connected listener can read
// isAnimatingChange(); one on a queued connection would run after it is down again.
void HuewickModel::apply(const RGBAColor& color) {
    // Observers animate the changes published here.
    m_animating = true;
    setGenerated(m_generator.generate(color));
    setSelectedTab(WorkspaceTab::studio);
    m_animating = false;
}

// Only the saved source is used: the palette is generated from it again, and the stored colours
// are not read. The recent colours stay unchanged.
void HuewickModel::use(const SavedPalette& palette) {
    apply(palette.source);
    setStatus(QStringLiteral("Loaded ") + text(palette.name));
}

CommandOutcome HuewickModel::finish(bool succeeded, const QString& status) {
    setStatus(status);
    return {succeeded, status};
}

CommandOutcome HuewickModel::report(bool succeeded, const QString& status) {
    return finish(succeeded, status);
}

// When the last `adjusting` step already set this colour, the closing `adjusted` call generates
// nothing, yet still remembers the colour and sets the status.
void HuewickModel::changeSource(const RGBAColor& color, SourceChange change) {
    if (color != m_generated.source)
        setGenerated(m_generator.generate(color));
    // Built after the generation above, because the name belongs to the new source.
    const QString named = text(m_generated.sourceName) + kDot + text(color.hex());
    switch (change) {
    case SourceChange::adjusting:
        break;
    case SourceChange::adjusted:
        rememberRecent(color);
        setStatus(QStringLiteral("Adjusted ") + named);
        break;
    case SourceChange::undone:
        setStatus(QStringLiteral("Undid: ") + named);
        break;
    case SourceChange::redone:
        setStatus(QStringLiteral("Redid: ") + named);
        break;
    }
}

// Installs the colours as they were saved, without generating them again from the source.
CommandOutcome HuewickModel::install(const SavedPalette& palette) {
    if (!m_installer)
        return finish(false, QStringLiteral("Install failed: no color list installer is available"));
    const InstallOutcome outcome = m_installer->install(kListName, palette.colors.toVector());
    if (outcome.value)
        return finish(true, QStringLiteral("Installed ") + QFileInfo(*outcome.value).fileName());
    return finish(false, QStringLiteral("Install failed: ") + outcome.error);
}

CommandOutcome HuewickModel::deletePalette(const SavedPalette& palette) {
    // `palette` may be an element of the list this replaces: keep what is needed of it first.
    const Uuid id = palette.id;
    const QString name = text(palette.name);
    // The edit captures the id by value because it may run from the event loop after this call has
    // returned. Matching by id works wherever the palette stands in the list it is given.
    return m_savedListWrites->write(
        {[id](std::vector<SavedPalette>& list) {
             std::erase_if(list, [&id](const SavedPalette& p) { return p.id == id; });
         },
         QStringLiteral("Delete failed: "),
         [this, name] { return finish(true, QStringLiteral("Deleted ") + name); }});
}

// The palette and its export colours are captured now, so a write that has to wait still saves and
// installs what was shown when the command was given, even if the source changes meanwhile.
CommandOutcome HuewickModel::saveAndInstallCurrent() {
    std::vector<NamedColor> colors = m_generated.exportColors();
    // Each call makes a new id, so saving the same source twice adds two entries that can be
    // deleted separately.
    SavedPalette palette{randomUuid(), m_generated.sourceName, currentTimestamp(), m_generated.source,
                         colors};
    return m_savedListWrites->write(
        {[palette](std::vector<SavedPalette>& list) { list.insert(list.begin(), palette); },
         QStringLiteral("Save failed: "), // and nothing is installed
         [this, colors = std::move(colors)] {
             // The palette is already saved at this point. A false outcome from here on speaks of
             // the install alone, and the saved entry stays.
             if (!m_installer)
                 return finish(false, QStringLiteral(
                                          "Saved, but install failed: no color list installer is available"));
             const InstallOutcome outcome = m_installer->install(kListName, colors);
             if (outcome.value)
                 return finish(true,
                               QStringLiteral("Saved and installed ") + QFileInfo(*outcome.value).fileName());
             return finish(false, QStringLiteral("Saved, but install failed: ") + outcome.error);
         }});
}

CommandOutcome HuewickModel::exportPalette(const QString& path, PaletteFormat format) {
    if (const auto written = PaletteFormats::writeFile(path, m_generated, format); !written)
        return finish(false, QStringLiteral("Export failed: ") + written.error);
    return finish(true, QStringLiteral("Exported ") + QFileInfo(path).fileName());
}

void HuewickModel::exportCurrentPalette() {
    if (!m_exportChooser)
        return;
    // The returned outcome can be dropped because exportPalette() has already put it in the
    // status.
    if (const auto choice = m_exportChooser->choose(text(m_generated.sourceName)))
        exportPalette(choice->path, choice->format);
}

std::string HuewickModel::clickText(const RGBAColor& color) const {
    return m_settings ? m_settings->clickText(color) : color.hex();
}

void HuewickModel::copy(const NamedColor& color) {
    // The status names the hex text whatever the clipboard's text is.
    copyWithText(color, clickText(color.color), color.color.hex());
}

void HuewickModel::copyAs(const NamedColor& color, CopyFormat format) {
    copyWithText(color, copyText(color.color, format));
}

void HuewickModel::copyWithText(const NamedColor& color, const std::string& copiedText,
                                const std::string& shownText) {
    if (m_pasteboard)
        m_pasteboard->write(color, copiedText);
    setLastCopiedID(color.id);
    // An empty shown text means the copied one is named. copy() passes the hex text, so a click
    // that copies an "rgb(…)" form still reports the hex.
    setStatus(QStringLiteral("Copied ") + text(color.name) + kDot +
              text(shownText.empty() ? copiedText : shownText));

    // The mark clears 0.95 s after this copy, unless another colour was copied meanwhile.
    runLater(kCopyMarkDuration, [this, id = color.id] {
        // Copy A at 0 s and B at 0.5 s: the task at 0.95 s finds B's id and leaves it, and B's own
        // task clears it at 1.45 s.
        if (m_lastCopiedID && *m_lastCopiedID == id)
            setLastCopiedID(std::nullopt);
    });
}

// The guard is needed for a runner handed in by the services, which knows nothing of the model's
// lifetime.
void HuewickModel::runLater(std::chrono::milliseconds delay, std::function<void()> task) {
    // A task that comes after the model is gone does nothing.
    auto guarded = [self = QPointer<HuewickModel>(this), task = std::move(task)] {
        if (self)
            task();
    };
    if (m_runLater)
        m_runLater(delay, std::move(guarded));
    else // Qt's timers run on the monotonic clock
        QTimer::singleShot(delay, Qt::PreciseTimer, this, std::move(guarded));
}

void HuewickModel::copySource() {
    copy(NamedColor{"source", m_generated.sourceName, m_generated.source, std::nullopt});
}

// Posted to the event loop, so the handler that asked for it, such as a click, finishes before
// sampling starts.
void HuewickModel::beginSampling() {
    QTimer::singleShot(0, this, [this] { sampleFromScreen(); });
}

void HuewickModel::beginSamplingToClipboard() {
    QTimer::singleShot(0, this, [this] {
        // Checked before the flag is set; otherwise a sampling already running would also copy its
        // pick.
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
        // Delivered through the event loop, so the caller sees the sampling start and returns
        // before it ends.
        QTimer::singleShot(0, this, [this] { finishSampling({SampleOutcome::unavailable, std::nullopt}); });
        return;
    }
    // The sampler may answer after the model is gone, so its callback holds a guarded pointer
    // instead of `this`.
    QPointer<HuewickModel> self(this);
    m_sampler->sample([self](SampleResult result) {
        if (self)
            self->finishSampling(result);
    });
}

void HuewickModel::finishSampling(const SampleResult& result) {
    // Cleared first, so a listener to the signals below can start another sampling without being
    // turned away.
    setSampling(false);
    // Read and reset on every outcome, so a cancelled pick-and-copy does not make the next plain
    // sampling copy its colour.
    const bool copyPicked = std::exchange(m_copyPickedColor, false);
    if (result.outcome == SampleOutcome::unavailable) {
        showStatus(QString::fromLatin1(kSamplingUnavailable), QString::fromLatin1(kSamplingRemedy));
        emit samplingUnavailable();
        return;
    }
    // A pick that brings no colour counts as a cancel, so the colour can be read without a check
    // below.
    if (result.outcome != SampleOutcome::picked || !result.color) {
        setStatus(QStringLiteral("Sampling cancelled"));
        return;
    }
    // Comes before the clipboard write and the status, since both use the name of the newly
    // generated source.
    apply(*result.color);
    rememberRecent(*result.color);
    if (copyPicked && m_pasteboard)
        m_pasteboard->write(NamedColor{"source", m_generated.sourceName, *result.color, std::nullopt},
                            result.color->hex());
    setStatus(QStringLiteral("Sampled ") + text(m_generated.sourceName) + kDot + text(result.color->hex()));
}

} // namespace huewick

namespace huewick {
namespace {

// Outside text in a status: its first line, at most 60 characters, with "…" where it was cut.
QString oneLine(const QString& text) {
    // Counted in UTF-16 units, before the ellipsis is added: a cut line can hold 60 units and the
    // ellipsis.
    constexpr int kMost = 60;
    // Trimmed before the search, so leading blank lines do not leave an empty result and a
    // trailing line break does not count as a cut.
    QString line = text.trimmed();
    bool cut = false;
    const auto breaks = [](QChar c) {
        return c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029);
    };
    if (const auto found = std::find_if(line.cbegin(), line.cend(), breaks); found != line.cend()) {
        const qsizetype breakAt = found - line.cbegin();
        line.truncate(breakAt);
        cut = true;
    }
    if (line.size() > kMost) {
        line.truncate(kMost);
        // The cut may fall inside a surrogate pair. If unit 60 is the first half of one, it is
        // dropped too, leaving 59 units and no broken character.
        if (line.back().isHighSurrogate())
            line.chop(1);
        cut = true;
    }
    return cut ? line + QStringLiteral("\u2026") : line;
}

std::optional<RGBAColor> readText(const QString& text) {
    return ColorText::read(text.toStdString());
}

} // namespace

// The ids are places in the list, not lasting names of colours: once a new colour comes in,
// "recent-0" stands for that one. Names are worked out on each call, as only the colours are kept.
std::vector<NamedColor> HuewickModel::recentColors() const {
    std::vector<NamedColor> out;
    out.reserve(m_recent.size());
    for (std::size_t i = 0; i < m_recent.size(); ++i)
        out.push_back(NamedColor{"recent-" + std::to_string(i), ColorNamer::name(OKLCH(m_recent[i])),
                                 m_recent[i], std::nullopt});
    return out;
}

void HuewickModel::rememberRecent(const RGBAColor& color) {
    // Distinct as the user sees them: by the hex text with alpha.
    const std::string key = CssFormat::hex(color);
    // Built as a copy so it can be compared with the old list. From A B C D E F, using D gives D A
    // B C E F, while a new G gives G A B C D E and drops F. Using A again changes nothing, so
    // nothing is saved or signalled.
    std::vector<RGBAColor> recent = m_recent;
    std::erase_if(recent, [&key](const RGBAColor& c) { return CssFormat::hex(c) == key; });
    recent.insert(recent.begin(), color);
    if (recent.size() > static_cast<std::size_t>(kRecentLimit))
        recent.resize(kRecentLimit);
    if (recent == m_recent)
        return;
    m_recent = std::move(recent);
    if (m_recentStore)
        // A list that cannot be kept still serves this run; there is no one to tell but the status,
        // and a status about a file the user never asked for would hide what they did ask for.
        static_cast<void>(m_recentStore->save(m_recent));
    emit recentColorsChanged();
}

void HuewickModel::applyFromOutside(const RGBAColor& color, const QString& verb) {
    apply(color);
    rememberRecent(color);
    setStatus(verb + u' ' + text(m_generated.sourceName) + kDot + text(color.hex()));
}

std::optional<RGBAColor> HuewickModel::colorOf(const ColorOffer& offer) {
    if (offer.color)
        return offer.color;
    if (offer.text)
        return readText(*offer.text);
    return std::nullopt;
}

// A text that is no colour leaves the remembered status in place, so a cancel afterwards can still
// bring it back.
CommandOutcome HuewickModel::setSourceFromText(const QString& typed) {
    const std::optional<RGBAColor> color = readText(typed);
    if (!color)
        return finish(false, QStringLiteral("Not a color: '") + oneLine(typed) + u'\'');
    m_statusBeforeEntry.reset(); // the field did what it was opened for
    applyFromOutside(*color, QStringLiteral("Set"));
    return {true, m_status};
}

void HuewickModel::beginSourceEntry() {
    // A second opening without a close replaces what was remembered.
    m_statusBeforeEntry.emplace(m_status, m_statusDetail);
}

void HuewickModel::cancelSourceEntry() {
    // Nothing is remembered after an entry that set a colour, so the field's closing then leaves
    // the "Set …" status alone.
    if (!m_statusBeforeEntry)
        return;
    // Takes the pair out by value: the member is empty before the signal is sent, and the texts
    // outlive the temporary that exchange returns.
    const auto [status, detail] = *std::exchange(m_statusBeforeEntry, std::nullopt);
    showStatus(status, detail);
}

// A readable colour wins over an image in the same offer. Of the image forms, the data is
// preferred to the file here, while drop() prefers the file.
CommandOutcome HuewickModel::paste(const ColorOffer& offer) {
    const std::optional<RGBAColor> color = colorOf(offer);
    if (!color) {
        // An image on the clipboard (its data, or a copied file): its colours, read off the main
        // thread; the outcome comes later, in the status.
        if (m_imagePalette->canRead() && (offer.imageBytes || offer.imageFile)) {
            if (offer.imageBytes)
                m_imagePalette->readBytes(*offer.imageBytes);
            else
                m_imagePalette->readFile(*offer.imageFile);
            // The third field marks an answer still to come: false here means not yet, and the
            // caller should follow the status.
            return {false, m_status, true};
        }
        return finish(false, QStringLiteral("The clipboard holds no color"));
    }
    applyFromOutside(*color, QStringLiteral("Pasted"));
    return {true, m_status};
}

bool HuewickModel::acceptsDrop(const ColorOffer& offer) const {
    if (offer.fromThisPanel)
        return false;
    return colorOf(offer).has_value() || (m_imagePalette->canRead() && (offer.imageFile || offer.imageBytes));
}

void HuewickModel::drop(const ColorOffer& offer) {
    if (!acceptsDrop(offer))
        return;
    if (const std::optional<RGBAColor> color = colorOf(offer)) {
        applyFromOutside(*color, QStringLiteral("Dropped"));
        return;
    }
    // acceptsDrop() passed and there was no colour, so at least one image form is present. Without
    // a file the bytes must be there, which makes the dereference below valid.
    if (offer.imageFile)
        m_imagePalette->readFile(*offer.imageFile);
    else
        m_imagePalette->readBytes(*offer.imageBytes, /*dropped=*/true);
}

void HuewickModel::applyOutsideColor(const RGBAColor& color, const QString& verb) {
    applyFromOutside(color, verb);
}

// Does not go through applyFromOutside(), which would move the clicked colour to the front of the
// row.
void HuewickModel::useRecent(const RGBAColor& color) {
    apply(color);
    setStatus(QStringLiteral("Set ") + text(m_generated.sourceName) + kDot + text(color.hex()));
}

} // namespace huewick
