#include "persistence/xdgbasefolders.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace huewick {

void ignoreRelativeXdgBaseFolders() {
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
        const QByteArray value = qgetenv(name);
        // Qt reads a path as UTF-8 text: one that is not would name another folder (U+FFFD).
        const bool utf8 = QString::fromUtf8(value).toUtf8() == value;
        if (!value.isEmpty() && (!value.startsWith('/') || !utf8))
            qunsetenv(name);
    }
}

} // namespace huewick
