#pragma once

#include "color/copyformat.h"
#include "model/colorlistinstalling.h"
#include "model/coloroffer.h"
#include "model/commandoutcome.h"
#include "model/desktopthemeapplier.h"
#include "model/exportfilechoosing.h"
#include "model/imagedecoding.h"
#include "model/imagefilechoosing.h"
#include "model/pasteboardwriting.h"
#include "model/screencolorsampling.h"
#include "model/systemcolorsopening.h"
#include "palette/generatedpalette.h"
#include "palette/palettegenerator.h"
#include "palette/savedpalette.h"
#include "palette/workspacetab.h"
#include "persistence/autostartentry.h"
#include "persistence/paletteformats.h"
#include "persistence/palettepersistence.h"
#include "persistence/recentcolorsstore.h"
#include "persistence/settingsstore.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace huewick {

class AppSettings;
class DesktopColors;
class OklchAdjustment;
class SavedListWrites;
class SourceHistory;

// The one observable object behind a panel: what the panel shows, and every command it sends.
// Lives on the main thread. Every command shows its outcome in `status`; the commands that can
// fail also return it, with whether they succeeded.
class ImagePalette;

class HuewickModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool isSampling READ isSampling NOTIFY isSamplingChanged)

  public:
    // The services the model is given; any may be null (the CLI has no pasteboard or sampler).
    struct Services {
        PalettePersistence persistence;
        std::shared_ptr<ColorListInstalling> installer;
        std::shared_ptr<PasteboardWriting> pasteboard;
        std::shared_ptr<ScreenColorSampling> sampler;
        // When set, the constructor does not read the saved palettes: loadSavedPalettes() does,
        // which the app calls once its first frame is on screen, so a large file never delays
        // the panel. Commands that change the saved list read it first if that has not happened.
        bool loadLater = false;
        // The desktop's colour panel ("Open System Colors"); none in the CLI.
        std::shared_ptr<SystemColorsOpening> systemColors{};
        // Runs a task once, after a delay, on the main thread: how the copy mark clears. Unset, a
        // precise single-shot QTimer does it; tests hand one that runs the task when they say.
        std::function<void(std::chrono::milliseconds delay, std::function<void()> task)> runLater{};
        // How a save or delete waits while another program holds the saved file's lock. `once`
        // (the panel): the command returns at once, pending, with the status "Waiting for
        // another Huewick (process N) to finish saving…", and is retried from the event loop
        // until the store's lock timeout. `upToTimeout` (the CLI, which has no event loop): the
        // command waits in place.
        PalettePersistence::LockWait lockWait = PalettePersistence::LockWait::once;
        // Where the recent colours are kept; without one they last as long as the model.
        std::optional<RecentColorsStore> recentColors = std::nullopt;
        // Where "Export Palette…" writes: the desktop's save dialog; none in the CLI.
        std::shared_ptr<ExportFileChoosing> exportChooser{};
        // Where applying a theme to the desktop writes; absent, the model has no desktop colours.
        std::optional<DesktopThemeApplier::Folders> desktopFolders = std::nullopt;
        // The settings file and the autostart folder; absent, the model has no settings (a click
        // copies hex text).
        std::optional<SettingsStore> settings = std::nullopt;
        std::optional<AutostartEntry> autostart = std::nullopt;
        // Decodes the images the panel is given (on a worker thread); none: images are refused.
        std::shared_ptr<ImageDecoding> imageDecoder{};
        // Where "Colors from Image…" reads and an image's colours are exported: the desktop's file
        // dialogs; none in the CLI.
        std::shared_ptr<ImageFileChoosing> imageFiles{};
    };

    // Generates the palette of `initialColor` and loads the saved palettes once (unless the
    // services ask for that to happen later).
    HuewickModel(const RGBAColor& initialColor, Services services, QObject* parent = nullptr);
    ~HuewickModel() override;

    // Published state. Each has its own change signal, emitted once per actual change.
    const GeneratedPalette& generated() const { return m_generated; }
    const std::vector<SavedPalette>& savedPalettes() const { return m_savedPalettes; }
    WorkspaceTab selectedTab() const { return m_selectedTab; }
    const QString& status() const { return m_status; }
    // Why the status says what it does, where the status alone does not say (the reader's reason
    // when the saved palettes could not be loaded); empty otherwise. Changes with the status.
    const QString& statusDetail() const { return m_statusDetail; }
    const std::optional<std::string>& lastCopiedID() const { return m_lastCopiedID; }
    bool isSampling() const { return m_isSampling; }
    // The colour vision the panel shows its colours as (normal vision at start; kept until quit).
    ColorVision colorVision() const { return m_colorVision; }
    // How a colour is painted under the current colour vision. Only painting uses it: hex texts,
    // copies and drags always carry the true colour.
    RGBAColor shownColor(const RGBAColor& color) const;
    // The same list with each colour as shownColor paints it (ids, names and details kept).
    std::vector<NamedColor> shownColors(std::vector<NamedColor> colors) const;
    // The last distinct source colours that came from typing, pasting, dropping or sampling,
    // newest first, at most kRecentLimit, each with its descriptive name (ids "recent-0" …).
    std::vector<NamedColor> recentColors() const;
    static constexpr int kRecentLimit = 6; // the header's row shows them all

    // Written by the workspace picker.
    void setSelectedTab(WorkspaceTab tab);

    // Written by the footer's "View as" menu and the header's chip. Turning a simulation on says
    // so once in the status ("Viewing as deuteranopia · copies stay true"); turning it
    // off says "Viewing with normal vision".
    void setColorVision(ColorVision vision);

    // Reads the saved palettes, the first time it is called; does nothing after that.
    void loadSavedPalettes();

    // Why the saved palettes could not be read at start (empty when they could); the status
    // only says that they could not, and its detail says why.
    const QString& loadError() const { return m_loadError; }

    // True while `apply` publishes its changes: views animate those (a spring of about 0.3 s)
    // and switch at once for every other change.
    bool isAnimatingChange() const { return m_animating; }

    // Palette commands.
    void apply(const RGBAColor& color);
    void use(const SavedPalette& palette);
    CommandOutcome install(const SavedPalette& palette);
    CommandOutcome deletePalette(const SavedPalette& palette); // `delete` is a C++ keyword
    CommandOutcome saveAndInstallCurrent();

    // Writes the current palette to the file the user chose, in `format`: a temporary file beside
    // it, renamed over it, so a failed write leaves nothing partial and a link there is replaced,
    // never written through. Status "Exported <file name>" or "Export failed: <reason>".
    CommandOutcome exportPalette(const QString& path, PaletteFormat format);
    // "Export Palette…": asks where (the export chooser, proposing the source name with each
    // format's extension), then exports there; a cancel changes nothing.
    void exportCurrentPalette();

    // Copy and sampling.
    void copy(const NamedColor& color);
    void copySource();
    void beginSampling();
    void sampleFromScreen();

    // The text forms a swatch's menu copies: "#6E56CF" (with alpha when below 1), "rgb(…)",
    // "hsl(…)", "oklch(…)".
    using CopyFormat = huewick::CopyFormat;
    // Copies the colour with that text beside it; status "Copied <name> · <text>".
    void copyAs(const NamedColor& color, CopyFormat format);

    // A sampling whose picked colour also goes to the clipboard (the pick-and-copy shortcut).
    void beginSamplingToClipboard();

    // Brings the desktop's colour panel to the front with the installed Huewick list's colours;
    // status "Opened System Colors".
    void openSystemColors();
    // Colours from outside. Each applies a colour as the new source (animated, Studio shown) and
    // adds it to the recent colours; status "Set|Pasted|Dropped <name> · <hex>".
    // A typed text: "Not a color: '<text>'" when it is none (the text cut to one line), and
    // nothing else changes.
    CommandOutcome setSourceFromText(const QString& text);
    // The header's text field opening and closing without a colour (Escape, a click elsewhere):
    // the status goes back to what it said when the field opened, so a "Not a color" of a text
    // that was then dropped does not stay. A field that applied a colour keeps its status.
    void beginSourceEntry();
    void cancelSourceEntry();
    // The clipboard's offer: its colour data first, then its text read as a colour text;
    // "The clipboard holds no color" when neither is one.
    CommandOutcome paste(const ColorOffer& offer);
    // Whether a drag that hovers over the panel carries a colour the panel takes: not one that
    // started on the panel's own swatches.
    bool acceptsDrop(const ColorOffer& offer) const;
    // A drop: what acceptsDrop refuses changes nothing, not even the status.
    void drop(const ColorOffer& offer);
    // A recent colour clicked: the source again ("Set …"), the recent order unchanged.
    void useRecent(const RGBAColor& color);

    // How a source set by one of the model's parts changes the panel. None switches the workspace
    // or animates. `adjusting`: a step of an adjustment, nothing else changes; `adjusted`: the end
    // of one, the colour becomes the newest recent one, status "Adjusted <name> · <hex>";
    // `undone`, `redone`: status "Undid: <name> · <hex>", "Redid: …", no recent colour.
    enum class SourceChange { adjusting, adjusted, undone, redone };
    void changeSource(const RGBAColor& color, SourceChange change);

    // Shows a command's outcome in the status and returns it (the model's parts report through it).
    CommandOutcome report(bool succeeded, const QString& status);

    // The model's parts: the sources of this run to undo and redo, and the OKLCH adjustment.
    SourceHistory& history() const { return *m_history; }
    OklchAdjustment& adjustment() const { return *m_adjustment; }
    // Applying a theme to the desktop and restoring it; null when the model was given no folders.
    DesktopColors* desktopColors() const { return m_desktopColors; }
    // The settings; null when the model was given no settings file.
    AppSettings* settings() const { return m_settings; }
    // The text a click on a swatch copies and a drag carries: hex, or what the settings choose.
    std::string clickText(const RGBAColor& color) const;

    // The colours of the last image given (dropped, pasted or chosen), beside the palette.
    ImagePalette* imagePalette() const { return m_imagePalette; }
    // A colour from outside the panel as the new source, remembered as a recent colour; status
    // "<verb> <name> · <hex>".
    void applyOutsideColor(const RGBAColor& color, const QString& verb);

    // The copy mark lasts this long after each copy.
    static constexpr std::chrono::milliseconds kCopyMarkDuration{950};
    // The status when the desktop offers no way to sample the screen, and its detail: the remedy.
    static constexpr const char* kSamplingUnavailable = "Screen sampling is not available on this desktop";
    static constexpr const char* kSamplingRemedy =
        "Install your desktop's portal backend (xdg-desktop-portal-gnome, xdg-desktop-portal-kde or "
        "xdg-desktop-portal-wlr), or sample in an X11 session.";

  signals:
    void generatedChanged();
    void savedPalettesChanged();
    void selectedTabChanged();
    void statusChanged();
    void lastCopiedIDChanged();
    void isSamplingChanged();
    // A sampling ended because this desktop offers no way to sample the screen (after the status
    // says so).
    void samplingUnavailable();
    void colorVisionChanged();
    void recentColorsChanged();

  private:
    // A status without detail.
    void setStatus(const QString& status);
    void showStatus(const QString& status, const QString& detail);
    void setGenerated(GeneratedPalette palette);
    void setSavedPalettes(std::vector<SavedPalette> palettes);
    void setLastCopiedID(std::optional<std::string> id);
    void setSampling(bool sampling);
    void finishSampling(const SampleResult& result);
    // Copies with `text` beside the colour; the status names `shownText` (by default the text).
    void copyWithText(const NamedColor& color, const std::string& text, const std::string& shownText = {});
    // The colour of an offer: its colour data, else its text read as a colour.
    static std::optional<RGBAColor> colorOf(const ColorOffer& offer);
    // apply, then remember the colour as the newest recent one, then "<verb> <name> · <hex>".
    void applyFromOutside(const RGBAColor& color, const QString& verb);
    void rememberRecent(const RGBAColor& color);
    // Shows a command's outcome in the status and returns it.
    CommandOutcome finish(bool succeeded, const QString& status);

    // Runs the task after the delay on the main thread, unless the model is gone by then.
    void runLater(std::chrono::milliseconds delay, std::function<void()> task);

    // The saved list's writes publish the list and their outcome through the model.
    friend class SavedListWrites;

    PaletteGenerator m_generator;
    std::shared_ptr<ColorListInstalling> m_installer;
    std::shared_ptr<PasteboardWriting> m_pasteboard;
    std::shared_ptr<ScreenColorSampling> m_sampler;
    std::shared_ptr<SystemColorsOpening> m_systemColors;
    std::function<void(std::chrono::milliseconds, std::function<void()>)> m_runLater;
    std::shared_ptr<ExportFileChoosing> m_exportChooser;

    GeneratedPalette m_generated;
    std::vector<SavedPalette> m_savedPalettes;
    WorkspaceTab m_selectedTab = WorkspaceTab::studio;
    QString m_status;
    QString m_statusDetail;
    std::optional<std::string> m_lastCopiedID;
    bool m_isSampling = false;
    ColorVision m_colorVision = ColorVision::normal;
    bool m_animating = false;
    bool m_loaded = false;
    bool m_copyPickedColor = false; // the running sampling also copies what it picks

    SavedListWrites* m_savedListWrites = nullptr; // a child of the model
    QString m_loadError;
    // The status and its detail when the header's text field opened, while it is open.
    std::optional<std::pair<QString, QString>> m_statusBeforeEntry;
    std::optional<RecentColorsStore> m_recentStore;
    std::vector<RGBAColor> m_recent;
    SourceHistory* m_history = nullptr;       // a child of the model
    OklchAdjustment* m_adjustment = nullptr;  // a child of the model
    AppSettings* m_settings = nullptr;        // a child of the model, or none
    DesktopColors* m_desktopColors = nullptr; // a child of the model, or none
    ImagePalette* m_imagePalette = nullptr;   // a child of the model
};

} // namespace huewick
