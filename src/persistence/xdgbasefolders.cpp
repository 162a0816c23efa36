#include "persistence/xdgbasefolders.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QtGlobal>

namespace huewick {

namespace {

// Whether a base folder's value may be used: absolute, and UTF-8 (Qt reads a path as UTF-8 text:
// one that is not would name another folder, U+FFFD in place of its bytes).
bool usable(const QByteArray& value) {
    return value.startsWith('/') && QString::fromUtf8(value).toUtf8() == value;
}

} // namespace

void ignoreRelativeXdgBaseFolders() {
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty() && !usable(value))
            qunsetenv(name);
    }
}

QString xdgBaseFolder(XdgBase base) {
    const char* name = base == XdgBase::config ? "XDG_CONFIG_HOME"
                       : base == XdgBase::data ? "XDG_DATA_HOME"
                                               : "XDG_STATE_HOME";
    const QByteArray value = qgetenv(name);
    if (usable(value))
        return QString::fromUtf8(value);
    const char* fallback = base == XdgBase::config ? "/.config"
                           : base == XdgBase::data ? "/.local/share"
                                                   : "/.local/state";
    return QDir::homePath() + QLatin1String(fallback);
}

} // namespace huewick
