#pragma once

#include <QString>

#include <functional>

namespace huewick {

// Binds the Sample shortcut with the desktop, so that it works whichever program has the
// keyboard: the desktop portal's global shortcuts where it has them, a key grab on an X11
// desktop; elsewhere the desktop must bind `huewick --sample`
// itself, and the binding says so.
class GlobalShortcutBinding {
  public:
    enum class Outcome {
        off,         // no shortcut asked for
        bound,       // the desktop gives us the key
        taken,       // another program holds it
        unsupported, // this desktop offers no way: bind the command by hand
    };
    struct State {
        Outcome outcome = Outcome::off;
        // What Settings shows: the key as bound ("Ctrl+Alt+C"), or why not.
        QString message;
    };

    virtual ~GlobalShortcutBinding() = default;

    // Binds `shortcut` (Qt's portable form, "Ctrl+Alt+C"; empty: none) in place of the one
    // bound before. `activated` runs on the main thread at each press. A desktop that answers
    // later gives a state for the meantime here and the final one through `stateChanged`.
    virtual State bind(const QString& shortcut) = 0;

    std::function<void()> activated;
    // A binding the desktop answers later (bind() said "waiting") gives its final state here, on
    // the main thread; it is for the shortcut bound last.
    std::function<void(const State&)> stateChanged;
};

} // namespace huewick
