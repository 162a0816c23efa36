#pragma once

#include <QString>

namespace huewick {

// What a command did: whether it succeeded, beside the status text it showed. Callers that act on
// success (the CLI's exit status) read the flag, never the text: statuses carry palette names.
struct CommandOutcome {
    bool succeeded = false;
    QString status;
    // The command waits for another program's save to end; its outcome comes later, in the status.
    bool pending = false;
};

} // namespace huewick
