#pragma once

#include "color/rgbacolor.h"
#include "palette/result.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace huewick {

// A named colour list: colours under unique string keys, kept in order, stored as a GIMP palette
// file `<name>.gpl` in our colour-list folder ($XDG_DATA_HOME/Huewick/palettes/).
class ColorList {
  public:
    struct Entry {
        QString key;
        RGBAColor color;
    };

    // The result of a write: the path written, or the message "Could not write <path>: <reason>".
    using WriteResult = Result<QString, QString>;

    // The comment line every file we write carries; other programs' folders only get files of
    // ours replaced.
    static constexpr const char* writtenByLine = "# Written by Huewick";

    // A new, empty, editable list that has no file yet.
    explicit ColorList(QString name);

    const QString& name() const { return m_name; }
    // False when the list was read from a file that, or whose folder, cannot be written.
    bool isEditable() const { return m_editable; }
    // The file the list was read from; absent for a new list.
    const std::optional<QString>& sourcePath() const { return m_sourcePath; }

    // The keys in the order of the list.
    QStringList allKeys() const;
    const std::vector<Entry>& entries() const { return m_entries; }
    // The colour stored under the key, if any.
    std::optional<RGBAColor> color(const QString& key) const;
    // Replaces the colour of an existing key where it stands; a new key goes to the end.
    void setColor(const RGBAColor& color, const QString& key);
    // Adds the colour at the end under a key made from its name as the file writes it: controls
    // and line breaks as spaces, bidirectional controls removed, cut to fit its line ("Color" for
    // a name that is empty then). When the list
    // holds that key already, the first of "<key> 2", "<key> 3", … that it does not (the key cut
    // shorter where the number would not fit), so every key in the file is unique.
    void appendColor(const RGBAColor& color, const QString& name);
    // Removes the key and its colour; an unknown key changes nothing.
    void removeColor(const QString& key);

    // Our colour-list folder with a trailing slash: GenericDataLocation + "/Huewick/palettes/".
    static QString folderPath();
    // folderPath() + name + ".gpl".
    QString defaultFilePath() const;

    // Every `.gpl` file in folderPath(), read back, in file-name order. A file without a usable
    // `Name:` line is named after its file name; lines that are not colours are skipped.
    static std::vector<ColorList> availableColorLists();
    // Reads one palette file; absent when it cannot be read, is not a regular file (through
    // links) or is larger than 64 MiB.
    static std::optional<ColorList> readFile(const QString& path);
    // Parses GIMP palette text; `fallbackName` names the list when the text has no `Name:` line.
    static ColorList parse(const QByteArray& text, const QString& fallbackName);

    // The file's bytes: the four header lines, then one line per colour, "%3d %3d %3d\t<key>".
    // Control characters (C0, DEL, C1) and line breaks in the name and keys become spaces, the
    // bidirectional controls are removed, and they are cut at a character boundary so that every
    // line stays under 1,000 bytes. Alpha is
    // not written.
    QByteArray toGpl() const;

    // Writes toGpl() atomically to the path, or to defaultFilePath() when there is none. Creates
    // no folder.
    WriteResult write(const std::optional<QString>& path = std::nullopt) const;

    // Writes bytes to the path atomically (QSaveFile), replacing what is there. Creates no folder.
    static WriteResult writeBytes(const QString& path, const QByteArray& bytes);

  private:
    QString m_name;
    bool m_editable = true;
    std::optional<QString> m_sourcePath;
    std::vector<Entry> m_entries;
    QHash<QString, std::size_t> m_index; // key -> its place in m_entries
    QHash<QString, qint64> m_nextNumber; // per appended base key: the first number not yet tried
};

} // namespace huewick
