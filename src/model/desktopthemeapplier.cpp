/*
 * Writes a palette theme into the GTK, KDE and GNOME settings of the desktop and takes it back
 * later. Before it changes a place, apply() records in a JSON state file what was there; restore()
 * works from that file and removes it once there were no problems. Values from the first apply are
 * kept through later ones, so Restore leads back to the desktop as it was before Huewick, not to
 * the previous Huewick theme. Each place fails on its own: its problem goes into the report and
 * the others still get their turn. Commands go through the injected runner and block the calling
 * thread.
 */
#include "model/desktopthemeapplier.h"

#include "palette/desktopthemeformats.h"
#include "persistence/fileaccess.h"
#include "persistence/xdgbasefolders.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStringDecoder>

#include <sys/stat.h>

#include <algorithm>
#include <array>

namespace huewick {
namespace {

// The files read here are small text files; anything larger is not one we would edit.
constexpr qint64 kReadLimit = qint64{4} * 1024 * 1024;
constexpr int kCommandTimeoutMs = 15000;

// Marks a colors.css as ours: a file that starts with this is overwritten without a backup and
// deleted on Restore. The generated CSS has to begin with it. The import block does not match,
// since it has a colon after the name.
const char* const kOurHeader = "/* Huewick ";
const char* const kKdeTool = "plasma-apply-colorscheme";
// The scheme Plasma uses when kdeglobals names none.
const char* const kKdeDefaultScheme = "BreezeLight";
const char* const kGnomeSchema = "org.gnome.desktop.interface";
const char* const kGnomeKey = "accent-color";

// The folder name serves three times: as the folder under the config path, as the key in the
// state's "gtk" object and as the prefix of the backup file.
struct GtkFolder {
    const char* folder;
    const char* label; // in problem lines
};
// GTK 4 must stay first: apply() chooses the GTK 4 or GTK 3 stylesheet by comparing an entry's
// address with that of element 0.
constexpr std::array<GtkFolder, 2> kGtkFolders{{{"gtk-4.0", "GTK 4"}, {"gtk-3.0", "GTK 3"}}};

enum class Kind { none, regular, other };

// What is at the path itself (a link is "other", whatever it points to).
Kind kindAt(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return Kind::none;
    return S_ISREG(st.st_mode) ? Kind::regular : Kind::other;
}

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The variable looks unused but is needed: decode() returns a lazy result, and converting it
    // to QString is what runs the decoder and sets its error flag.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// The value of [General] ColorScheme in a kdeglobals text, or empty.
QString kdeColorScheme(const QByteArray& text) {
    QString section;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // A nested group such as "[General][Sub]" becomes "General][Sub", which does not equal
            // "General", so its keys are not mistaken for the ones looked for.
            section = line.mid(1, line.size() - 2);
            continue;
        }
        // With "ColorScheme[$e]=BreezeDark" the key is first "ColorScheme[$e]", then cut at the
        // bracket to "ColorScheme", and "BreezeDark" is returned. A line that starts with "=" has
        // no key and is passed over.
        const auto eq = line.indexOf(u'=');
        if (section == u"General" && eq > 0) {
            QString key = line.left(eq).trimmed();
            // "ColorScheme[$e]": a key with KConfig's flags.
            if (const auto flags = key.indexOf(u'['); flags > 0)
                key = key.left(flags);
            if (key == u"ColorScheme")
                return line.mid(eq + 1).trimmed();
        }
    }
    return {};
}

// The places a report names, always in one order: KDE, GTK, GNOME accent.
void sortPlaces(QStringList& places) {
    // apply() works in the order GTK, KDE, GNOME, so without sorting the status would read "GTK
    // and KDE". A place added to the reports needs an entry here too: an unknown one gets index -1
    // and sorts to the front.
    const QStringList order{QStringLiteral("KDE"), QStringLiteral("GTK"), QStringLiteral("GNOME accent")};
    std::sort(places.begin(), places.end(),
              [&](const QString& x, const QString& y) { return order.indexOf(x) < order.indexOf(y); });
}

QString shortId() {
    // Eight hex digits from a 32-bit random number, padded so that the length is constant: 0xab12
    // gives "0000AB12".
    return QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, u'0').toUpper();
}

QString firstLine(const QByteArray& output) {
    // Trimming comes first, so that blank lines at the start of the output do not hide the
    // message. The cut at 200 characters keeps a problem line short.
    const QString text = QString::fromUtf8(output).trimmed();
    return text.section(u'\n', 0, 0).left(200);
}

} // namespace

DesktopThemeApplier::Folders DesktopThemeApplier::defaultFolders() {
    return {xdgBaseFolder(XdgBase::config), xdgBaseFolder(XdgBase::data), xdgBaseFolder(XdgBase::state)};
}

// Runs a command to its end and blocks meanwhile, for up to the timeout plus a second after a
// kill. A program that is not found, does not start or takes too long gives a default CommandRun
// without output.
DesktopThemeApplier::CommandRun DesktopThemeApplier::runProcess(const QString& program,
                                                                const QStringList& arguments) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return {};
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    // With the null device as input, a command that asks a question reads end of file instead of
    // waiting for the timeout. Merged channels bring error messages into `output`, from which
    // apply() quotes the first line.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForFinished(kCommandTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    CommandRun run;
    // The exit code means nothing after a crash, so -1 stands in and callers, which compare with
    // 0, see a failure.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAll();
    return run;
}

DesktopThemeApplier::DesktopThemeApplier(Folders folders, Runner runner)
    : m_folders(std::move(folders)), m_runner(std::move(runner)) {}

QByteArray DesktopThemeApplier::importBlock() {
    // These exact bytes are how apply() and restore() find the block again. If the text changes,
    // blocks already written to a gtk.css are no longer recognised: apply() would add a second one
    // and restore() would leave the first.
    return QByteArrayLiteral("/* Huewick: begin */\n@import 'colors.css';\n/* Huewick: end */\n");
}

QString DesktopThemeApplier::statePath() const {
    return m_folders.state + QStringLiteral("/Huewick/desktop-colors/state.json");
}

bool DesktopThemeApplier::isApplied() const {
    // The state file's existence is the whole answer; its content is not read. A link at that path
    // does not count.
    return kindAt(statePath()) == Kind::regular;
}

std::optional<QByteArray> DesktopThemeApplier::readState() const {
    const FileAccess::Read read = FileAccess::readRegular(statePath(), kReadLimit, FileAccess::Links::refuse);
    if (!read.exists || !read.error.isEmpty())
        return std::nullopt;
    return read.bytes;
}

Result<void, QString> DesktopThemeApplier::writeState(const QByteArray& json) const {
    QDir().mkpath(QFileInfo(statePath()).path());
    return FileAccess::writeAtomically(statePath(), json);
}

DesktopThemeApplier::Report DesktopThemeApplier::apply(const ThemePalette& theme,
                                                       const QString& displayName) {
    Report report;
    // On a first apply there is no state, and the empty bytes parse to an empty object. On later
    // ones the recorded values come along, and the `contains` checks below keep them from being
    // replaced.
    QJsonObject state = QJsonDocument::fromJson(readState().value_or(QByteArray())).object();
    const QString stateFolder = QFileInfo(statePath()).path();
    if (!QDir().mkpath(stateFolder)) {
        report.problems << QStringLiteral("Could not create folder %1").arg(stateFolder);
        return report;
    }
    const bool light = theme.appearance == Appearance::light;

    // GTK 4 and GTK 3: colors.css beside gtk.css, imported from a marked block at its start.
    QJsonObject gtkState = state.value(QStringLiteral("gtk")).toObject();
    for (const GtkFolder& g : kGtkFolders) {
        const QString folder = m_folders.config + u'/' + QLatin1String(g.folder);
        const QString gtkCss = folder + QStringLiteral("/gtk.css");
        const QString colorsCss = folder + QStringLiteral("/colors.css");
        const QString label = QLatin1String(g.label);
        // Both paths are examined before anything is written, so a folder with a link or a
        // directory in either place is skipped whole, not left half changed.
        const Kind gtkKind = kindAt(gtkCss);
        const Kind colorsKind = kindAt(colorsCss);
        if (gtkKind == Kind::other || colorsKind == Kind::other) {
            report.problems << QStringLiteral("%1: %2 is not a regular file; left alone")
                                   .arg(label, gtkKind == Kind::other ? gtkCss : colorsCss);
            continue;
        }
        // Stays empty when there is no gtk.css; the file written below then consists of the import
        // block alone.
        QByteArray old;
        if (gtkKind == Kind::regular) {
            const FileAccess::Read read =
                FileAccess::readRegular(gtkCss, kReadLimit, FileAccess::Links::refuse);
            if (!read.error.isEmpty()) {
                report.problems << label + QStringLiteral(": ") + read.error;
                continue;
            }
            if (!isUtf8(read.bytes)) {
                report.problems << QStringLiteral("%1: %2 is not UTF-8 text; left alone").arg(label, gtkCss);
                continue;
            }
            old = read.bytes;
        }
        if (!QDir().mkpath(folder)) {
            report.problems << QStringLiteral("%1: could not create folder %2").arg(label, folder);
            continue;
        }
        QJsonObject entry = gtkState.value(QLatin1String(g.folder)).toObject();
        const QString backup = stateFolder + u'/' + QLatin1String(g.folder) + QStringLiteral("-colors.css");
        // The recorded flag keeps the first backup: once it is set, later applies do not write
        // over the file put aside.
        if (colorsKind == Kind::regular && !entry.contains(QStringLiteral("colorsBackup"))) {
            const FileAccess::Read read =
                FileAccess::readRegular(colorsCss, kReadLimit, FileAccess::Links::refuse);
            if (!read.error.isEmpty()) {
                report.problems << label + QStringLiteral(": ") + read.error;
                continue;
            }
            if (!read.bytes.startsWith(kOurHeader)) {
                // Someone else's colors.css: kept aside, put back on Restore.
                if (const auto written = FileAccess::writeAtomically(backup, read.bytes); !written) {
                    report.problems << label + QStringLiteral(": ") + written.error;
                    continue;
                }
                entry.insert(QStringLiteral("colorsBackup"), true);
            }
        }
        const bool hasBlock = old.contains(importBlock());
        // Recorded on the first apply only. By the second one gtk.css exists because we wrote it,
        // and a new answer would be false, so Restore would leave an empty file behind.
        if (!entry.contains(QStringLiteral("createdGtkCss")))
            entry.insert(QStringLiteral("createdGtkCss"), gtkKind == Kind::none);
        // QJsonObject holds values, not references, so the changed entry has to be put back into
        // each enclosing object before the state is written.
        gtkState.insert(QLatin1String(g.folder), entry);
        state.insert(QStringLiteral("gtk"), gtkState);
        // The snapshot first: whatever happens next, Restore knows what to take back. Without it
        // nothing is changed, since nothing could be taken back.
        if (auto kept = writeState(QJsonDocument(state).toJson()); !kept) {
            report.problems << label + QStringLiteral(": ") + kept.error;
            continue;
        }

        const bool gtk4 = &g == &kGtkFolders[0];
        const std::string css =
            gtk4 ? DesktopThemeFormats::gtk4Css(theme) : DesktopThemeFormats::gtk3Css(theme);
        // colors.css goes first, so that gtk.css does not import a file that is not there yet.
        if (const auto written = FileAccess::writeAtomically(colorsCss, QByteArray::fromStdString(css));
            !written) {
            report.problems << label + QStringLiteral(": ") + written.error;
            continue;
        }
        // With the block in place, gtk.css is not touched again: a later apply changes the colors
        // through colors.css alone.
        if (!hasBlock) {
            if (const auto written = FileAccess::writeAtomically(gtkCss, importBlock() + old); !written) {
                report.problems << label + QStringLiteral(": ") + written.error;
                continue;
            }
        }
        // Two folders share one place name, and either of them succeeding is enough for it.
        if (!report.done.contains(QStringLiteral("GTK")))
            report.done << QStringLiteral("GTK");
    }

    // KDE: a scheme under a new name each time, applied by Plasma's own tool.
    if (QStandardPaths::findExecutable(QLatin1String(kKdeTool)).isEmpty()) {
        report.problems << QStringLiteral("KDE: %1 not found").arg(QLatin1String(kKdeTool));
    } else {
        QJsonObject kde = state.value(QStringLiteral("kde")).toObject();
        // Asked once, since after the first apply kdeglobals may name our own scheme. The file is
        // just read here, so a link may be followed. When no scheme is named, an empty string is
        // stored and restore() falls back to the default scheme.
        if (!kde.contains(QStringLiteral("previous"))) {
            const FileAccess::Read globals = FileAccess::readRegular(
                m_folders.config + QStringLiteral("/kdeglobals"), kReadLimit, FileAccess::Links::follow);
            kde.insert(QStringLiteral("previous"), kdeColorScheme(globals.bytes));
        }
        const QString id =
            (light ? QStringLiteral("HuewickLight") : QStringLiteral("HuewickDark")) + shortId();
        const QString folder = m_folders.data + QStringLiteral("/color-schemes");
        const QString file = folder + u'/' + id + QStringLiteral(".colors");
        QJsonArray ours = kde.value(QStringLiteral("ours")).toArray();
        // The new name enters the state before its file exists, so if the run is cut short Restore
        // still knows which file to delete.
        ours.append(id);
        kde.insert(QStringLiteral("ours"), ours);
        state.insert(QStringLiteral("kde"), kde);
        const auto kept = writeState(QJsonDocument(state).toJson());
        const std::string scheme = DesktopThemeFormats::kdeColorScheme(
            theme, id.toStdString(), ("Huewick " + displayName).toStdString());
        QString error;
        if (!kept)
            error = kept.error;
        else if (!QDir().mkpath(folder))
            error = QStringLiteral("could not create folder %1").arg(folder);
        else
            error = FileAccess::writeAtomically(file, QByteArray::fromStdString(scheme)).error;
        if (error.isEmpty()) {
            // The tool gets the scheme's id, such as "HuewickDark0000AB12", which is also the
            // file's name without ".colors"; the file must be in the color-schemes folder by now.
            const CommandRun run = m_runner(QLatin1String(kKdeTool), {id});
            if (run.exitCode != 0) {
                error = QStringLiteral("%1 failed").arg(QLatin1String(kKdeTool));
                if (const QString why = firstLine(run.output); !why.isEmpty())
                    error += QStringLiteral(": ") + why;
            }
        }
        if (error.isEmpty()) {
            report.done << QStringLiteral("KDE");
            // The schemes of earlier applies are no longer active: only the newest stays.
            for (const auto& older : ours)
                if (older.toString() != id)
                    QFile::remove(folder + u'/' + older.toString() + QStringLiteral(".colors"));
            // With A from an earlier apply and B as the new id, `ours` is [A, B]: success deletes
            // A's file and records [B]. Failure deletes B's file and goes back to [A], whose
            // scheme may still be the active one.
            kde.insert(QStringLiteral("ours"), QJsonArray{id});
        } else {
            report.problems << QStringLiteral("KDE: ") + error;
            QFile::remove(file);
            ours.removeLast();
            kde.insert(QStringLiteral("ours"), ours);
        }
        state.insert(QStringLiteral("kde"), kde);
        // Writes the list as it ended up. If the first write failed, nothing was applied and there
        // is no result to record.
        if (kept)
            if (auto after = writeState(QJsonDocument(state).toJson()); !after)
                report.problems << QStringLiteral("KDE: ") + after.error;
    }

    // GNOME: the nearest named accent, where the setting exists.
    if (m_runner(QStringLiteral("gsettings"),
                 {QStringLiteral("range"), QLatin1String(kGnomeSchema), QLatin1String(kGnomeKey)})
            .exitCode != 0) {
        report.problems << QStringLiteral("GNOME accent: no such setting on this desktop");
    } else {
        QJsonObject gnome = state.value(QStringLiteral("gnome")).toObject();
        if (!gnome.contains(QStringLiteral("previous"))) {
            const CommandRun get =
                m_runner(QStringLiteral("gsettings"),
                         {QStringLiteral("get"), QLatin1String(kGnomeSchema), QLatin1String(kGnomeKey)});
            // The value is kept as gsettings prints it, quotes included, for example 'blue'; `set`
            // accepts that form again in restore(). If the read fails, no previous value is stored
            // and restore() leaves the accent as it is.
            if (get.exitCode == 0)
                gnome.insert(QStringLiteral("previous"), QString::fromUtf8(get.output).trimmed());
        }
        state.insert(QStringLiteral("gnome"), gnome);
        const auto kept = writeState(QJsonDocument(state).toJson());
        const RGBAColor primary = theme.color("Primary").value_or(RGBAColor(0, 0, 0));
        const QString accent = QString::fromUtf8(DesktopThemeFormats::nearestGnomeAccent(primary).data());
        // The accent is set only once the state is written, so that the old value is on record
        // before it is replaced.
        const CommandRun set =
            kept ? m_runner(QStringLiteral("gsettings"), {QStringLiteral("set"), QLatin1String(kGnomeSchema),
                                                          QLatin1String(kGnomeKey), accent})
                 : CommandRun{};
        if (!kept)
            report.problems << QStringLiteral("GNOME accent: ") + kept.error;
        else if (set.exitCode == 0)
            report.done << QStringLiteral("GNOME accent");
        else
            report.problems << QStringLiteral("GNOME accent: could not be set");
    }
    sortPlaces(report.done);
    return report;
}

// Undoes what the state file records, place by place. Without a readable state the report is
// empty, with neither places nor problems, which DesktopColors shows as already restored.
DesktopThemeApplier::Report DesktopThemeApplier::restore() {
    Report report;
    const auto stateBytes = readState();
    if (!stateBytes)
        return report;
    const QJsonObject state = QJsonDocument::fromJson(*stateBytes).object();
    const QString stateFolder = QFileInfo(statePath()).path();

    const QJsonObject gtkState = state.value(QStringLiteral("gtk")).toObject();
    bool gtkDone = false;
    for (const GtkFolder& g : kGtkFolders) {
        // A folder that apply() skipped before recording it has no entry, and its files are not
        // touched.
        if (!gtkState.contains(QLatin1String(g.folder)))
            continue;
        const QJsonObject entry = gtkState.value(QLatin1String(g.folder)).toObject();
        const QString label = QLatin1String(g.label);
        const QString folder = m_folders.config + u'/' + QLatin1String(g.folder);
        const QString gtkCss = folder + QStringLiteral("/gtk.css");
        const QString colorsCss = folder + QStringLiteral("/colors.css");
        const QString backup = stateFolder + u'/' + QLatin1String(g.folder) + QStringLiteral("-colors.css");
        bool ok = true;
        if (kindAt(gtkCss) == Kind::regular) {
            const FileAccess::Read read =
                FileAccess::readRegular(gtkCss, kReadLimit, FileAccess::Links::refuse);
            if (!read.error.isEmpty()) {
                report.problems << label + QStringLiteral(": ") + read.error;
                ok = false;
            } else if (const auto at = read.bytes.indexOf(importBlock()); at >= 0) {
                QByteArray rest = read.bytes;
                // Cuts out just the block, wherever it now stands, so lines added before or after
                // it since the apply survive.
                rest.remove(at, importBlock().size());
                // Both conditions count: a gtk.css that was there before and was empty is written
                // back empty, and one we created stays if someone has added rules to it.
                if (rest.isEmpty() && entry.value(QStringLiteral("createdGtkCss")).toBool()) {
                    QFile::remove(gtkCss);
                } else if (const auto written = FileAccess::writeAtomically(gtkCss, rest); !written) {
                    report.problems << label + QStringLiteral(": ") + written.error;
                    ok = false;
                }
            }
        } else if (kindAt(gtkCss) == Kind::other) {
            report.problems << QStringLiteral("%1: %2 is not a regular file; left alone").arg(label, gtkCss);
            ok = false;
        }
        if (kindAt(colorsCss) == Kind::regular) {
            const FileAccess::Read read =
                FileAccess::readRegular(colorsCss, kReadLimit, FileAccess::Links::refuse);
            // Only our own: a colors.css someone wrote in between stays.
            if (read.error.isEmpty() && read.bytes.startsWith(kOurHeader))
                QFile::remove(colorsCss);
        }
        // The kind is looked up again, after the removal above. If a colors.css is still there, it
        // is someone's newer file, and the backup does not replace it.
        if (entry.value(QStringLiteral("colorsBackup")).toBool() && kindAt(colorsCss) == Kind::none) {
            const FileAccess::Read kept =
                FileAccess::readRegular(backup, kReadLimit, FileAccess::Links::refuse);
            if (kept.exists && kept.error.isEmpty()) {
                if (const auto written = FileAccess::writeAtomically(colorsCss, kept.bytes); !written) {
                    report.problems << label + QStringLiteral(": ") + written.error;
                    ok = false;
                }
            }
        }
        if (ok) {
            QFile::remove(backup);
            gtkDone = true;
        }
    }
    if (gtkDone)
        report.done << QStringLiteral("GTK");

    if (state.contains(QStringLiteral("kde"))) {
        const QJsonObject kde = state.value(QStringLiteral("kde")).toObject();
        QString previous = kde.value(QStringLiteral("previous")).toString();
        // Empty means that kdeglobals named no scheme at the first apply.
        if (previous.isEmpty())
            previous = QLatin1String(kKdeDefaultScheme);
        // The switch to the previous scheme comes before the deletion, so the active scheme's file
        // is not removed. If the tool fails, the files stay for another try.
        const CommandRun run = m_runner(QLatin1String(kKdeTool), {previous});
        if (run.exitCode == 0) {
            report.done << QStringLiteral("KDE");
            for (const auto& ours : kde.value(QStringLiteral("ours")).toArray())
                QFile::remove(m_folders.data + QStringLiteral("/color-schemes/") + ours.toString() +
                              QStringLiteral(".colors"));
        } else {
            report.problems << QStringLiteral("KDE: %1 %2 failed").arg(QLatin1String(kKdeTool), previous);
        }
    }

    // Without a recorded value there is nothing to set back, and that is not reported as a
    // problem.
    if (const QJsonObject gnome = state.value(QStringLiteral("gnome")).toObject();
        gnome.contains(QStringLiteral("previous"))) {
        const CommandRun set =
            m_runner(QStringLiteral("gsettings"),
                     {QStringLiteral("set"), QLatin1String(kGnomeSchema), QLatin1String(kGnomeKey),
                      gnome.value(QStringLiteral("previous")).toString()});
        if (set.exitCode == 0)
            report.done << QStringLiteral("GNOME accent");
        else
            report.problems << QStringLiteral("GNOME accent: could not be set back");
    }

    // With everything taken back the snapshot goes; after a failure it stays, so Restore can try
    // again (what was already taken back is not done twice: the block and our files are gone).
    if (report.problems.isEmpty()) {
        QFile::remove(statePath());
        // rmdir removes the folder only when it is empty, so any other file in it keeps it in
        // place.
        QDir().rmdir(stateFolder);
    }
    sortPlaces(report.done);
    return report;
}

} // namespace huewick
