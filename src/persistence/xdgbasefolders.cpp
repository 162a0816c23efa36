/*
 * Unsets either of two base-folder variables when its value is relative.
 */
#include "persistence/xdgbasefolders.h"

#include <QByteArray>
#include <QtGlobal>

namespace huewick {

void ignoreRelativeXdgBaseFolders() {
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
        const QByteArray value = qgetenv(name);
        // An unset variable also reads as empty; "share" is removed, "/share" stays.
        if (!value.isEmpty() && !value.startsWith('/'))
            qunsetenv(name);
    }
}

} // namespace huewick
