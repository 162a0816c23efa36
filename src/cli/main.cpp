// huewick-cli: Huewick's palettes for scripts and terminals.
#include "cli/channelchange.h"
#include "cli/contrastreport.h"
#include "color/colortext.h"
#include "color/copyformat.h"
#include "color/cssformat.h"
#include "color/utf8.h"
#include "model/huewickmodel.h"
#include "model/imagepalette.h"
#include "palette/defaultsource.h"
#include "palette/desktopthemeformats.h"
#include "palette/dominantcolors.h"
#include "palette/palettegenerator.h"
#include "persistence/autostartentry.h"
#include "persistence/jsoncodec.h"
#include "persistence/paletteformats.h"
#include "persistence/palettepersistence.h"
#include "persistence/settingsstore.h"
#include "persistence/xdgbasefolders.h"
#include "platform/colorlistinstaller.h"
#include "platform/imagedecoder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace huewick;

namespace {

constexpr const char* kVersion = HUEWICK_VERSION;

// Ends with its own line break, because usageError and main print it as it stands. The palette
// formats are also named in kHelp and in paletteCommand's error message, so a new format has to be
// added in each.
constexpr const char* kUsage =
    "usage: huewick-cli palette COLOR [--format "
    "json|text|css|gpl|tokens|tailwind|ase|kde-colors|gtk-css|gtk3-css] "
    "[--appearance light|dark] [--simulate TYPE[:SEVERITY]] [-o|--output FILE]\n"
    "       huewick-cli contrast FG BG [--format text|json]\n"
    "       huewick-cli parse [COLOR...] [--format text|json|rgb|hsl|oklch]\n"
    "       huewick-cli adjust COLOR [--lightness V] [--chroma V] [--hue V] [--alpha V] "
    "[--format text|json|rgb|hsl|oklch]\n"
    "       huewick-cli save [COLOR]\n"
    "       huewick-cli list [--format text|json]\n"
    "       huewick-cli image FILE [--count N] [--format text|json|css|gpl]\n"
    "       huewick-cli settings [list | get KEY | set KEY VALUE]\n"
    "       huewick-cli install ID\n"
    "       huewick-cli delete ID\n"
    "       huewick-cli --help | --version\n";

// Written with fputs, not as a printf format, so the per cent signs stand single. Limits and
// defaults such as "1 to 16 (default 8)" are plain text here; the values in force are the
// constants in DominantColors, and the two must be changed together.
constexpr const char* kHelp =
    "Huewick's palettes from the command line.\n"
    "\n"
    "  palette COLOR   print the palette of COLOR (see COLOR below)\n"
    "      --format text   aligned listing (default; colour blocks on a terminal)\n"
    "      --format json   the whole generated palette as JSON\n"
    "      --format css    CSS custom properties (light roles, dark roles in a media query)\n"
    "      --format gpl    a GIMP palette of the exported colours\n"
    "      --format tokens design tokens (Design Tokens Community Group JSON)\n"
    "      --format tailwind  a colors object for a Tailwind config\n"
    "      --format ase    Adobe Swatch Exchange, binary: needs -o FILE\n"
    "      --format kde-colors  the light theme (or --appearance dark) as a KDE colour scheme\n"
    "      --format gtk-css     ... as the named colours of libadwaita and GTK 4 (a colors.css)\n"
    "      --format gtk3-css    ... as the named colours of GTK 3 (a colors.css)\n"
    "      --appearance light|dark  the theme those three print (default light)\n"
    "      -o, --output FILE  write FILE instead of standard output: the file the app's Export\n"
    "                      Palette writes (tailwind as a CommonJS module), atomically; a FIFO\n"
    "                      or a terminal is written in place; -o - writes it to standard output\n"
    "      --simulate TYPE[:SEVERITY]  the colours as seen with protanopia, deuteranopia,\n"
    "                      tritanopia or achromatopsia; a SEVERITY from 0 to 1 (default 1)\n"
    "                      gives the milder anomalous forms\n"
    "  contrast FG BG  the WCAG 2 contrast ratio of text colour FG on background BG, its AA and\n"
    "                  AAA levels for normal and large text, and the APCA lightness contrast Lc\n"
    "                  (--format text|json)\n"
    "  parse [COLOR...]  print each COLOR as #RRGGBB, or #RRGGBBAA when it is not opaque; with\n"
    "                  --format rgb, hsl or oklch as the CSS text the panel's Copy RGB, Copy HSL\n"
    "                  or Copy OKLCH copies; with --format json its red, green, blue and alpha\n"
    "                  channels (0 to 1) and hex (one line each for several colours). With no\n"
    "                  COLOR, reads colours one a line from standard input\n"
    "  adjust COLOR    COLOR with its OKLCH channels set or changed, printed as parse prints it\n"
    "                  (text, json) or as a CSS text (rgb, hsl, oklch). Each V is a value or,\n"
    "                  with a sign, a change added to COLOR's own: --lightness and --alpha in\n"
    "                  per cent (60%, +5% is five points more), --chroma a number (0.12, -0.02),\n"
    "                  --hue in degrees (290, +30, wrapping round); --chroma=-0.02 works too.\n"
    "                  A color outside sRGB is brought inside as COLOR texts are.\n"
    "  save [COLOR]    save the palette of COLOR (default #6E56CF) and install it as the\n"
    "                  Huewick colour list\n"
    "  list            the saved palettes, newest first (--format text|json)\n"
    "  image FILE      the dominant colours of an image (PNG, JPEG, WebP, GIF, BMP, TIFF, SVG)\n"
    "                  with the share of the image each covers, largest first\n"
    "      --count N       at most N colours, 1 to 16 (default 8)\n"
    "      --format text   one line per colour: hex, share, name (default)\n"
    "      --format json   an array of {hex, name, share}\n"
    "      --format css    CSS custom properties, one per colour\n"
    "      --format gpl    a GIMP palette\n"
    "  settings        the settings, a KEY VALUE line each (list, the default); get KEY prints one;\n"
    "                  set KEY VALUE changes one, and a running Huewick follows:\n"
    "      shortcut        the Sample shortcut: a key such as Ctrl+Alt+C, or off (the default)\n"
    "      start-at-login  on or off: Huewick's entry in $XDG_CONFIG_HOME/autostart\n"
    "      copy-format     what a click on a swatch copies beside the colour: hex (the default),\n"
    "                      rgb, hsl or oklch\n"
    "  install ID      install a saved palette as the Huewick colour list\n"
    "  delete ID       delete a saved palette\n"
    "\n"
    "COLOR is a hex color (#6E56CF, #FFF, #6E56CF80; the # is optional), a CSS color such as\n"
    "rgb(110 86 207 / 50%), hsl(252 56% 57%), hwb(), lab(), lch(), oklab(), oklch(60% 0.15 290),\n"
    "color(srgb ...) or color(display-p3 ...), or a CSS color name (rebeccapurple, transparent).\n"
    "Colors outside sRGB are brought inside by lowering their OKLCH chroma. Quote it in the shell.\n"
    "\n"
    "Saved palettes live in $XDG_DATA_HOME/Huewick/saved-palettes.json, the colour list in\n"
    "$XDG_DATA_HOME/Huewick/palettes/Huewick.gpl (XDG_DATA_HOME defaults to ~/.local/share).\n"
    "Exit status: 0 success, 1 a command failed, 2 bad usage, a bad colour or a bad image.\n";

// Gives back the exit status 2, so that a command can return the call directly. The message is
// printed unchanged: text that came from the user has to go through printable before it is put
// into it.
int usageError(const std::string& message) {
    std::fprintf(stderr, "huewick-cli: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// How much of an argument an error line echoes.
constexpr std::size_t kEchoedCharacters = 200;

// The invisible format characters (Unicode's Cf): the bidirectional marks, embeddings, overrides
// and isolates, zero-width spaces and joiners, the word joiner and invisible operators, the
// byte-order mark, interlinear annotation and the prepended concatenation marks, shorthand and
// musical format controls, and the tags.
bool isInvisibleFormat(char32_t c) {
    // Both ends of a range belong to it, so a single character is a pair of equal values. The
    // joiners and the tags are listed here as well; the exceptions for them are made in printable,
    // not in this table.
    static constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
        {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
        {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
        {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F},
    };
    for (const auto& [first, last] : kRanges)
        if (c >= first && c <= last)
            return true;
    return false;
}

// The text as one line a terminal shows as it is: control characters (C0, DEL and C1), the line
// and paragraph separators and every invisible format character are written as escapes, a
// malformed UTF-8 byte as U+FFFD; cut after `maxCharacters` characters, with "…". Kept as they
// are: the zero-width non-joiner and joiner (U+200C, U+200D), which Persian, Indic scripts and
// emoji sequences need, and the tags of an emoji flag sequence (U+1F3F4, tags, cancel tag).
std::string printable(const std::string& s, std::size_t maxCharacters = kEchoedCharacters) {
    // The limit counts decoded characters, not bytes, and an escape such as \x1B counts as the one
    // character it stands for. The result can therefore be longer than the limit.
    std::string out;
    std::size_t shown = 0;
    bool inFlagTags = false;
    for (const char32_t c : decodeUtf8(s)) {
        // The flag character opens the state, each tag directly after it keeps it open, and the
        // cancel tag U+E007F is still kept but closes it. Another character in between ends it
        // too, so tags that do not follow a flag are escaped and cannot hide text.
        const bool flagTag = inFlagTags && c >= 0xE0020 && c <= 0xE007F;
        inFlagTags = c == 0x1F3F4 || (flagTag && c != 0xE007F);
        // The count is compared before it goes up: with a limit of 200, a text of exactly 200
        // characters comes out whole, and the 201st is replaced by the ellipsis.
        if (shown++ == maxCharacters) {
            out += "\u2026";
            break;
        }
        // The longest escape is \U with eight digits, ten characters and the closing NUL.
        char buffer[16];
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7F) {
            std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned>(c));
            out += buffer;
        } else if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
                   (isInvisibleFormat(c) && c != 0x200C && c != 0x200D && !flagTag)) {
            std::snprintf(buffer, sizeof buffer, c > 0xFFFF ? "\\U%08X" : "\\u%04X",
                          static_cast<unsigned>(c));
            out += buffer;
        } else
            appendUtf8(out, c);
    }
    return out;
}

// Whether the bytes are valid UTF-8 (they read as text and back unchanged).
bool isUtf8(const std::string& bytes) {
    // Qt reads a malformed byte as U+FFFD, which goes back to UTF-8 as three other bytes. A lone
    // 0xFF returns as EF BF BD, so the comparison fails.
    return QString::fromStdString(bytes).toStdString() == bytes;
}

// A whole text (a palette name, a status, a reason) as one printable line, however long.
std::string printableWhole(const std::string& s) {
    // npos is the largest std::size_t, a count no text reaches, so the cut never happens.
    return printable(s, std::string::npos);
}

// What parse found. When error is not empty the other two members hold only what came before the
// bad argument, so the commands look at error first. Option names are stored without their dashes.
struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::string error;
};

// Splits arguments into positionals and "--name value" / "--name=value" options ("-o" stands
// for "--output"); "--" ends the options. Only the names in `known` are accepted.
Arguments parse(const std::vector<std::string>& args, const std::vector<std::string>& known) {
    Arguments out;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The short form is replaced before the test for dashes, so that it then runs through the
        // same path as --output. After "--" it stays "-o" and is a positional.
        const std::string a = !optionsEnded && args[i] == "-o" ? std::string("--output") : args[i];
        // Only two dashes start an option. A lone "-" and a text such as "-5" are positionals, and
        // so is everything after "--".
        if (optionsEnded || a.size() < 2 || a.compare(0, 2, "--") != 0) {
            out.positional.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = a.substr(2), value;
        bool hasValue = false;
        // Split at the first equals sign, so "--output=a=b" gives the value "a=b". "--format="
        // gives an empty value that still counts as given, and the next argument is not taken for
        // it.
        if (const auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        // Checked before a value is looked for, so an unknown option at the end of the line is
        // reported as unknown and not as lacking its value.
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            out.error = "unknown option '--" + printable(name) + "'";
            return out;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                out.error = "option '--" + name + "' needs a value";
                return out;
            }
            // The next argument is the value whatever it looks like. That lets "--chroma -0.02"
            // and "-o -" work, and it also means that in "--format --simulate" the second text
            // becomes the format.
            value = args[++i];
        }
        // An option given twice keeps its last value.
        out.options[name] = value;
    }
    return out;
}

// `what` names the argument when a command takes more than one colour ("FG").
int notAColor(const std::string& input, const std::string& what = {}) {
    // The doubled per cent signs are needed because this literal is a printf format. The joined
    // "FG is " is a temporary, which lives until the end of the full call, so its characters are
    // still there while fprintf reads them.
    std::fprintf(stderr,
                 "huewick-cli: %snot a color: '%s' (use a hex color such as #6E56CF, a CSS color such as "
                 "oklch(60%% 0.15 290), or a CSS color name)\n",
                 what.empty() ? "" : (what + " is ").c_str(), printable(input).c_str());
    return 2;
}

// The defaults are what paletteCommand hands to the palette when --simulate is not given. A type
// without a severity keeps the 1.0.
struct Simulation {
    ColorVision vision = ColorVision::normal;
    double severity = 1.0;
};

// "TYPE" or "TYPE:SEVERITY" of --simulate; an empty `error` means it read.
Simulation parseSimulation(const std::string& text, std::string& error) {
    // Without a colon, find gives npos and the substr below takes the whole text as the type.
    const auto colon = text.find(':');
    const std::string type = text.substr(0, colon);
    Simulation out;
    if (const auto vision = colorVisionFromName(type))
        out.vision = *vision;
    else {
        error = "unknown color vision '" + printable(type) +
                "' in --simulate (use protanopia, deuteranopia, tritanopia or achromatopsia)";
        return out;
    }
    if (colon == std::string::npos)
        return out;
    // A colon promises a number, so "protanopia:" with nothing after it is an error and not the
    // default severity.
    const std::string severity = text.substr(colon + 1);
    const char* end = severity.data() + severity.size();
    const auto [last, ec] = std::from_chars(severity.data(), end, out.severity);
    // The number has to use up the whole text, so "0.6x" is refused. The range test is written as
    // a negation because from_chars also reads "nan", which compares false with both limits and
    // would pass a test for "below 0 or above 1".
    if (severity.empty() || ec != std::errc() || last != end || !(out.severity >= 0 && out.severity <= 1))
        error = "bad severity '" + printable(severity) +
                "' in --simulate (use a number from 0 to 1, such as 0.6)";
    return out;
}

// Says itself that writing failed, so callers only turn false into status 1. The flush is part of
// the test: output to a full disk may sit in the buffer, and the failure would otherwise come up
// only at exit, after the status was chosen.
bool writeAll(const std::string& s) {
    if (std::fwrite(s.data(), 1, s.size(), stdout) != s.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "huewick-cli: could not write the output\n");
        return false;
    }
    return true;
}

// Colour blocks only on a terminal that shows colour.
bool terminalShowsColor() {
    // Redirected output fails the first test, so files and pipes get no colour blocks, whatever
    // the environment says.
    if (!isatty(STDOUT_FILENO) || std::getenv("NO_COLOR"))
        return false;
    const char* term = std::getenv("TERM");
    // TERM unset, empty or "dumb" each mean no colour. The null test has to come first, since a
    // std::string cannot be built from a null pointer.
    return term && std::string(term) != "dumb" && *term;
}

// One theme of the palette as a desktop toolkit's colour file, on standard output.
int desktopThemeCommand(const Arguments& a, const std::string& formatName) {
    // Reached from paletteCommand once the options are read and exactly one COLOR is known to be
    // there, so positional[0] exists. The options that make no sense here are refused instead of
    // being ignored.
    if (a.options.count("output") || a.options.count("simulate"))
        return usageError("--format " + formatName +
                          " prints to standard output and takes no --output or --simulate");
    Appearance appearance = Appearance::light;
    if (auto it = a.options.find("appearance"); it != a.options.end()) {
        if (it->second == "dark")
            appearance = Appearance::dark;
        else if (it->second != "light")
            return usageError("unknown appearance '" + printable(it->second) + "' (use light or dark)");
    }
    const auto color = ColorText::read(a.positional[0]);
    if (!color)
        return notAColor(a.positional[0]);
    const GeneratedPalette palette = PaletteGenerator::generate(*color);
    const ThemePalette& theme = appearance == Appearance::light ? palette.lightTheme : palette.darkTheme;
    // The suffix goes into both names of a KDE scheme. For the dark theme of #6E56CF the first is
    // "HuewickDark6E56CF", the hex text without its #, and the second ends in " Dark", so the
    // light and dark schemes of one colour are named apart.
    const std::string suffix = appearance == Appearance::light ? "Light" : "Dark";
    std::string out;
    if (formatName == "kde-colors")
        out = DesktopThemeFormats::kdeColorScheme(theme, "Huewick" + suffix + palette.source.hex().substr(1),
                                                  "Huewick " + palette.sourceName + " " + suffix);
    else if (formatName == "gtk-css")
        out = DesktopThemeFormats::gtk4Css(theme);
    else
        out = DesktopThemeFormats::gtk3Css(theme);
    return writeAll(out) ? 0 : 1;
}

// Checks the whole command line first and generates the palette last, so bad usage ends with
// status 2 before anything is written. Then one of three ways is taken: the file's bytes to
// standard output for "-o -", a file for another -o, or the rendered listing. A failure in one of
// these gives status 1.
int paletteCommand(const std::vector<std::string>& args) {
    const Arguments a = parse(args, {"format", "simulate", "output", "appearance"});
    if (!a.error.empty())
        return usageError(a.error);
    if (a.positional.size() != 1)
        return usageError(a.positional.empty() ? "palette needs a COLOR" : "palette takes one COLOR");
    // The desktop formats branch off before --appearance is refused below, since that option
    // belongs to them alone. They also skip the parsing of --simulate and --output, which
    // desktopThemeCommand rejects.
    if (auto it = a.options.find("format");
        it != a.options.end() &&
        (it->second == "kde-colors" || it->second == "gtk-css" || it->second == "gtk3-css"))
        return desktopThemeCommand(a, it->second);
    if (a.options.count("appearance"))
        return usageError("--appearance goes with --format kde-colors, gtk-css or gtk3-css");
    Simulation simulation;
    if (auto it = a.options.find("simulate"); it != a.options.end()) {
        std::string error;
        simulation = parseSimulation(it->second, error);
        if (!error.empty())
            return usageError(error);
    }
    PaletteFormat format = PaletteFormat::text;
    if (auto it = a.options.find("format"); it != a.options.end()) {
        const auto f = paletteFormatFromName(it->second);
        if (!f)
            return usageError(
                "unknown format '" + printable(it->second) +
                "' (use json, text, css, gpl, tokens, tailwind, ase, kde-colors, gtk-css or gtk3-css)");
        format = *f;
    }
    const auto output = a.options.find("output");
    // "-o -" is standard output: the bytes the file would hold.
    const bool toStandardOutput = output != a.options.end() && output->second == "-";
    // Binary bytes never go to a terminal, nor to a pipe that might end in one unasked.
    if (format == PaletteFormat::ase && output == a.options.end())
        return usageError("--format ase writes a binary file: give it with -o FILE (or -o - into a pipe)");
    // "-o -" asks for the bytes, so a pipe is accepted here; only a terminal is still refused.
    if (format == PaletteFormat::ase && toStandardOutput && isatty(STDOUT_FILENO))
        return usageError(
            "--format ase writes a binary file: -o - needs standard output to be a file or a pipe");
    // Qt's paths are UTF-8 text: bytes that are not would be written elsewhere, as U+FFFD.
    if (output != a.options.end() && !toStandardOutput && !isUtf8(output->second)) {
        // Its bytes outside ASCII as \xNN: they are what the user typed, and no character.
        std::string shown;
        // Works byte by byte because the text is known not to be UTF-8 as a whole. Bytes below
        // 0x80 are whole characters and go through printable, which also escapes control
        // characters; the others are written as hex. The cast to unsigned char keeps a byte such
        // as 0xE9 from being sign-extended into \xFFFFFFE9.
        for (const char c : output->second) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned char>(c));
            shown +=
                static_cast<unsigned char>(c) >= 0x80 ? std::string(buffer) : printable(std::string(1, c));
        }
        std::fprintf(stderr, "huewick-cli: '%s' is not a UTF-8 path\n", shown.c_str());
        return 2;
    }
    const auto color = ColorText::read(a.positional[0]);
    if (!color)
        return notAColor(a.positional[0]);
    // The simulation is applied to the finished palette, not to the source colour, so the roles
    // are chosen as for normal sight and only then changed.
    const GeneratedPalette palette =
        PaletteGenerator::generate(*color).simulated(simulation.vision, simulation.severity);
    // Takes the bytes from file() and not from render(), which is used below when no -o is given
    // and is told whether the terminal shows colour. Nothing meant for a terminal can get into the
    // piped bytes this way.
    if (toStandardOutput) {
        const Result<std::string> bytes = PaletteFormats::file(palette, format);
        if (!bytes) {
            std::fprintf(stderr, "huewick-cli: %s\n", printableWhole(bytes.error).c_str());
            return 1;
        }
        return writeAll(*bytes.value) ? 0 : 1;
    }
    if (output != a.options.end()) {
        const auto written =
            PaletteFormats::writeFile(QString::fromStdString(output->second), palette, format);
        if (!written) {
            // The reason names the path: outside text, escaped as any.
            std::fprintf(stderr, "huewick-cli: %s\n", printableWhole(written.error.toStdString()).c_str());
            return 1;
        }
        return 0;
    }
    const Result<std::string> out = PaletteFormats::render(palette, format, terminalShowsColor());
    if (!out) {
        std::fprintf(stderr, "huewick-cli: %s\n", printableWhole(out.error).c_str());
        return 1;
    }
    return writeAll(*out.value) ? 0 : 1;
}

HuewickModel::Services fileServices() {
    // Filled by position, so this has to follow the order in which Services declares its members;
    // the last two given are left null.
    HuewickModel::Services services{PalettePersistence(PalettePersistence::defaultPath()),
                                    std::make_shared<ColorListInstaller>(), nullptr, nullptr};
    // No event loop here: a save beside another program's waits for its lock in place.
    services.lockWait = PalettePersistence::LockWait::upToTimeout;
    return services;
}

// Prints a command's final status, on standard error when it failed, and gives the exit status.
int report(const CommandOutcome& outcome) {
    // A status can hold a palette's name, which may contain line breaks or escape sequences, so it
    // is made printable before it reaches the terminal.
    std::fprintf(outcome.succeeded ? stdout : stderr, "%s\n",
                 printableWhole(outcome.status.toStdString()).c_str());
    return outcome.succeeded ? 0 : 1;
}

// The saved palettes could not be read: says so, then why on a second line, and fails.
int reportLoadFailure(const HuewickModel& model) {
    // Expects a model whose loadError is not empty, as both callers check. The status from report
    // is dropped because it is 1 for a failed outcome, the same as returned here.
    report({false, model.status()});
    std::fprintf(stderr, "huewick-cli: %s\n", printableWhole(model.loadError().toStdString()).c_str());
    return 1;
}

int contrastCommand(const std::vector<std::string>& args) {
    const Arguments a = parse(args, {"format"});
    if (!a.error.empty())
        return usageError(a.error);
    // The order of the two colours matters. The WCAG ratio is the same both ways round, but the
    // APCA value depends on which colour is the text, and its sign changes with it.
    if (a.positional.size() != 2)
        return usageError(a.positional.size() < 2 ? "contrast needs a text color FG and a background BG"
                                                  : "contrast takes two colors, FG and BG");
    const std::string format = a.options.count("format") ? a.options.at("format") : "text";
    if (format != "text" && format != "json")
        return usageError("unknown format '" + printable(format) + "' (use text or json)");
    // FG is read and judged before BG, so when both are bad only FG is named.
    const auto foreground = ColorText::read(a.positional[0]);
    if (!foreground)
        return notAColor(a.positional[0], "FG");
    const auto background = ColorText::read(a.positional[1]);
    if (!background)
        return notAColor(a.positional[1], "BG");
    const ContrastReport::Check check = ContrastReport::check(*foreground, *background);
    return writeAll(format == "json" ? ContrastReport::json(check) : ContrastReport::text(check)) ? 0 : 1;
}

// One colour as `parse` prints it, without the line break: a copy text (the hex form for "text"),
// or with "json" its channels in the JSON layout of the saved file and its hex text, pretty as a
// document of its own or on one line.
std::string parsedText(const RGBAColor& color, const std::string& format, bool oneLine) {
    // Every format but "json" is meant to end here, with "text" standing for the hex form. The
    // name is not checked again: callers pass only text, json, rgb, hsl or oklch, and an unknown
    // one would come out as JSON.
    if (const auto copyFormat = copyFormatFromName(format == "text" ? "hex" : format))
        return copyText(color, *copyFormat);
    const std::string hex = CssFormat::hex(color);
    // The array order is the output order, kept alphabetical by hand to match the sorted keys of
    // the other JSON output. A new member goes in its alphabetical place.
    const std::pair<const char*, std::string> members[] = {{"alpha", JsonCodec::formatNumber(color.alpha)},
                                                           {"blue", JsonCodec::formatNumber(color.blue)},
                                                           {"green", JsonCodec::formatNumber(color.green)},
                                                           {"hex", JsonCodec::quote(hex)},
                                                           {"red", JsonCodec::formatNumber(color.red)}};
    // On one line the result has the form {"alpha" : A, "blue" : B, ...}; otherwise each member
    // has its own line, indented by two spaces. The separator is written before each member but
    // the first, so none trails. Callers add the final line break.
    std::string out = oneLine ? "{" : "{\n";
    bool first = true;
    for (const auto& [key, value] : members) {
        if (!first)
            out += oneLine ? ", " : ",\n";
        first = false;
        out += std::string(oneLine ? "" : "  ") + "\"" + key + "\" : " + value;
    }
    return out + (oneLine ? "}" : "\n}");
}

// The longest line `parse` takes from standard input.
constexpr std::size_t kLongestInputLine = std::size_t{64} * 1024;

// Colours one a line from standard input, each printed as it is read (a chunk at a time, so a
// pipe gets its answers line by line). The first line that is not a colour, or is too long,
// ends the run with status 2 and a line on standard error naming it.
int parseStandardInput(const std::string& format) {
    // pending holds the start of a line whose end has not been read yet and lives across chunks.
    // out holds answers not yet written and is emptied at the end of each chunk.
    std::string pending, out;
    std::size_t lineNumber = 0;
    // Captures the counter by reference, so the line has to be counted before this is called. The
    // line lambda does so itself; the checks for length, which never reach it, count by hand.
    auto badLine = [&lineNumber](const std::string& message) {
        std::fprintf(stderr, "huewick-cli: line %zu: %s\n", lineNumber, message.c_str());
        return 2;
    };
    auto line = [&](std::string text) -> int {
        ++lineNumber;
        // Takes off the carriage return of a file with CRLF line ends.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        const auto color = ColorText::read(text);
        if (!color)
            return badLine("not a color: '" + printable(text) + "'");
        // JSON is on one line here even when only one colour comes, because the number of lines to
        // follow is not known while answering.
        out += parsedText(*color, format, true) + "\n";
        return 0;
    };
    char buffer[64 * 1024];
    while (true) {
        // read returns as soon as some bytes are there. A stdio call such as fread would wait
        // until its whole request was filled, and a program that sends one colour and waits for
        // the answer would hang.
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // A signal can interrupt the call before it has read a byte; that is no error, and the
        // read is simply tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // Nothing is lost by returning here: the answers of earlier chunks were written at the end
        // of each pass, so out is empty.
        if (n < 0) {
            // NOLINTNEXTLINE(concurrency-mt-unsafe): the CLI has one thread
            std::fprintf(stderr, "huewick-cli: could not read standard input: %s\n", std::strerror(errno));
            return 1;
        }
        if (n == 0)
            break;
        std::size_t from = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
            if (buffer[i] != '\n')
                continue;
            // Adds the bytes up to the line break, without it, to what was carried over. If one
            // chunk is "#fff\n#00" and the next "0\n", the first gives the line #fff and leaves
            // "#00", and the second completes #000.
            pending.append(buffer + from, i - from);
            from = i + 1;
            if (pending.size() > kLongestInputLine) {
                ++lineNumber;
                // The answers to the good lines before this one go out first, so standard output
                // is complete up to the line named in the error. If they cannot be written, status
                // 1 takes the place of 2.
                return writeAll(out) ? badLine("longer than 64 KiB") : 1;
            }
            const int status = line(std::move(pending));
            // A string that was moved from is in an unspecified state, so it has to be cleared
            // before the next line is appended to it.
            pending.clear();
            if (status != 0)
                return writeAll(out) ? status : 1;
        }
        pending.append(buffer + from, static_cast<std::size_t>(n) - from);
        // The same limit for a line that has not ended yet. Without this check, input with no line
        // break would grow pending without bound; with it, pending holds at most the limit plus
        // one chunk, 128 KiB.
        if (pending.size() > kLongestInputLine) {
            ++lineNumber;
            return writeAll(out) ? badLine("longer than 64 KiB") : 1;
        }
        // Written once per chunk and not once per line: a large file costs few writes, and a slow
        // sender still gets its answers before the next read waits.
        if (!writeAll(out))
            return 1;
        out.clear();
    }
    // A last line without a line break is a line too.
    if (!pending.empty()) {
        // The length needs no check here, because what is left in pending passed it at the end of
        // the last chunk.
        if (const int status = line(std::move(pending)); status != 0)
            return writeAll(out) ? status : 1;
    }
    return writeAll(out) ? 0 : 1;
}

// Each colour as a copy text (the hex form by default) or as its channels in JSON, one line each
// for several; with no COLOR, the colours one a line from standard input.
int parseCommand(const std::vector<std::string>& args) {
    const Arguments a = parse(args, {"format"});
    if (!a.error.empty())
        return usageError(a.error);
    const std::string format = a.options.count("format") ? a.options.at("format") : "text";
    if (format != "text" && format != "json" && format != "rgb" && format != "hsl" && format != "oklch")
        return usageError("unknown format '" + printable(format) + "' (use text, json, rgb, hsl or oklch)");
    if (a.positional.empty()) {
        // A terminal would wait for typed lines without saying so.
        if (isatty(STDIN_FILENO))
            return usageError("parse needs a COLOR, or colours one a line on standard input");
        return parseStandardInput(format);
    }
    // All colours are read before one is printed, so a bad one among several leaves standard
    // output empty. This differs from standard input, where the answers before a bad line are
    // still written.
    std::vector<RGBAColor> colors;
    for (const std::string& input : a.positional) {
        const auto color = ColorText::read(input);
        if (!color)
            return notAColor(input);
        colors.push_back(*color);
    }
    // One COLOR in JSON is a document of its own, as it always was; several give a line each.
    const bool oneLine = colors.size() > 1;
    std::string out;
    for (const RGBAColor& color : colors)
        out += parsedText(color, format, oneLine) + "\n";
    return writeAll(out) ? 0 : 1;
}

// The colour with its OKLCH channels set or changed, then brought into sRGB as a colour text of
// those channels is (lightness and hue kept, chroma lowered).
int adjustCommand(const std::vector<std::string>& args) {
    const Arguments a = parse(args, {"lightness", "chroma", "hue", "alpha", "format"});
    if (!a.error.empty())
        return usageError(a.error);
    if (a.positional.size() != 1)
        return usageError(a.positional.empty() ? "adjust needs a COLOR" : "adjust takes one COLOR");
    const std::string format = a.options.count("format") ? a.options.at("format") : "text";
    if (format != "text" && format != "json" && format != "rgb" && format != "hsl" && format != "oklch")
        return usageError("unknown format '" + printable(format) + "' (use text, json, rgb, hsl or oklch)");
    const auto color = ColorText::read(a.positional[0]);
    if (!color)
        return notAColor(a.positional[0]);
    OklchChannels channels = OklchChannels::of(*color);
    channels.chroma = OKLCH(*color).chroma; // not held to the sliders' range
    // Ties each option to its channel and to the place in channels where its value lives. The
    // pointers lead into the local variable above, so the loop changes the colour that is printed
    // at the end.
    const struct {
        const char* option;
        OklchChannel channel;
        double* value;
    } options[] = {{"lightness", OklchChannel::lightness, &channels.lightness},
                   {"chroma", OklchChannel::chroma, &channels.chroma},
                   {"hue", OklchChannel::hue, &channels.hue},
                   {"alpha", OklchChannel::alpha, &channels.alpha}};
    // Goes in the order of the table, not that of the command line. Each option touches only its
    // own channel, so the order the user chose makes no difference. A bad value ends the command
    // before anything is printed.
    for (const auto& o : options) {
        const auto it = a.options.find(o.option);
        if (it == a.options.end())
            continue;
        std::string error;
        // With a current hue of 350, "+30" gives 20. With a lightness of 0.60, "+5%" gives 0.65
        // and "5%" gives 0.05.
        const auto change = ChannelChange::read(it->second, o.channel, error);
        if (!change) {
            // The reasons from ChannelChange::read are worded to follow "is", as in "--hue: 'x' is
            // not degrees such as 290".
            std::fprintf(stderr, "huewick-cli: --%s: '%s' is %s\n", o.option, printable(it->second).c_str(),
                         error.c_str());
            return 2;
        }
        *o.value = change->appliedTo(*o.value, o.channel);
    }
    return writeAll(parsedText(channels.color(), format, false) + "\n") ? 0 : 1;
}

int saveCommand(const std::vector<std::string>& args) {
    // No option is known to this command, so each one is reported as unknown; only "--" passes.
    const Arguments a = parse(args, {});
    if (!a.error.empty())
        return usageError(a.error);
    if (a.positional.size() > 1)
        return usageError("save takes at most one COLOR");
    const std::string input = a.positional.empty() ? std::string(kDefaultSourceHex) : a.positional[0];
    // The default goes through the same reading as a given COLOR. A text that is no colour ends
    // the command before the model with its file services is built.
    const auto color = ColorText::read(input);
    if (!color)
        return notAColor(input);
    HuewickModel model(defaultSource(), fileServices());
    // saveAndInstallCurrent works on the model's current colour, so the colour has to be applied
    // first; otherwise the default source the model started with would be saved.
    model.apply(*color);
    return report(model.saveAndInstallCurrent());
}

int listCommand(const std::vector<std::string>& args) {
    const Arguments a = parse(args, {"format"});
    if (!a.error.empty())
        return usageError(a.error);
    if (!a.positional.empty())
        return usageError("list takes no arguments");
    const std::string format = a.options.count("format") ? a.options.at("format") : "text";
    if (format != "text" && format != "json")
        return usageError("unknown format '" + printable(format) + "' (use text or json)");
    HuewickModel model(defaultSource(), fileServices());
    // Looked at before the list is used: a file that could not be read must not pass for one with
    // no palettes in it.
    if (!model.loadError().isEmpty())
        return reportLoadFailure(model);
    if (format == "json") {
        const auto encoded = JsonCodec::encodeSavedPalettes(model.savedPalettes());
        if (!encoded.value) {
            std::fprintf(stderr, "huewick-cli: %s\n", printableWhole(encoded.error).c_str());
            return 1;
        }
        return writeAll(*encoded.value + "\n") ? 0 : 1;
    }
    std::string out;
    for (const SavedPalette& p : model.savedPalettes()) {
        // Qt takes milliseconds since the epoch, so the finer part of the time point is cut off.
        // The text listing shows local time to the second.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(p.createdAt.time_since_epoch());
        const QString when = QDateTime::fromMSecsSinceEpoch(ms.count())
                                 .toLocalTime()
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Two spaces part the fields. The name may hold line breaks and is escaped, so each
        // palette stays on one line, with its id first for install and delete to take.
        out += p.id.toString() + "  " + printableWhole(p.name) + "  " + when.toStdString() + "  " +
               std::to_string(p.colors.size()) + (p.colors.size() == 1 ? " color\n" : " colors\n");
    }
    return writeAll(out) ? 0 : 1;
}

// Serves both install and delete, which differ only in the last line. There a name other than
// "install" leads to deletion, so main must pass no third command to it.
int paletteByIdCommand(const std::string& name, const std::vector<std::string>& args) {
    const Arguments a = parse(args, {});
    if (!a.error.empty())
        return usageError(a.error);
    if (a.positional.size() != 1)
        return usageError(name + " needs one ID");
    HuewickModel model(defaultSource(), fileServices());
    if (!model.loadError().isEmpty())
        return reportLoadFailure(model);
    // A text that is no UUID gives an empty optional. It then matches no palette and ends in the
    // same message as an id that is not in the list.
    const auto id = Uuid::fromString(a.positional[0]);
    const SavedPalette* found = nullptr;
    for (const SavedPalette& p : model.savedPalettes())
        if (id && p.id == *id)
            found = &p;
    if (!found) {
        std::fprintf(stderr, "huewick-cli: no saved palette with id %s\n",
                     printable(a.positional[0]).c_str());
        return 1;
    }
    const SavedPalette palette = *found; // the command may replace the list
    return report(name == "install" ? model.install(palette) : model.deletePalette(palette));
}

// The dominant colours of an image file, as the panel finds them.
int imageCommand(const std::vector<std::string>& args) {
    const Arguments a = parse(args, {"format", "count"});
    if (!a.error.empty())
        return usageError(a.error);
    if (a.positional.size() != 1)
        return usageError(a.positional.empty() ? "image needs a FILE" : "image takes one FILE");
    auto format = ImageColorFormats::Format::text;
    if (auto it = a.options.find("format"); it != a.options.end()) {
        const auto f = ImageColorFormats::formatFromName(it->second);
        if (!f)
            return usageError("unknown format '" + printable(it->second) + "' (use text, json, css or gpl)");
        format = *f;
    }
    int count = DominantColors::kDefaultCount;
    if (auto it = a.options.find("count"); it != a.options.end()) {
        const std::string& v = it->second;
        // The number has to use up the whole text, so "8x" and "1.5" are refused, and a number too
        // large for int is reported through ec. When reading fails, count keeps its default, but
        // the command ends before using it.
        const auto [last, ec] = std::from_chars(v.data(), v.data() + v.size(), count);
        if (v.empty() || ec != std::errc() || last != v.data() + v.size() || count < 1 ||
            count > DominantColors::kMaxCount)
            return usageError("bad count '" + printable(v) + "' (use a whole number from 1 to 16)");
    }
    const ImagePalette::Source source =
        ImagePalette::fileSource(QString::fromLocal8Bit(a.positional[0].c_str()));
    // libpng and libtiff write their complaints about a bad file straight to standard error;
    // the command says what is wrong in one line of its own.
    std::fflush(stderr);
    // Keeps a second descriptor for the real standard error, because dup2 below lets number 2
    // point elsewhere. The flush above comes first so that text still in the buffer goes to the
    // user and not to /dev/null.
    const int savedStderr = ::dup(STDERR_FILENO);
    // dup2 makes its own copy, so the first descriptor can be closed at once. If /dev/null cannot
    // be opened, the extraction still runs, with standard error left as it was.
    if (const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC); null >= 0) {
        ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
    // Nothing printed to standard error during this call would be seen, so a failure comes back as
    // text in the result and is printed only after the descriptor has been restored.
    const ImagePalette::Extraction extraction = ImagePalette::extract(ImageDecoder(), source, count);
    if (savedStderr >= 0) {
        ::dup2(savedStderr, STDERR_FILENO);
        ::close(savedStderr);
    }
    if (!extraction.failure.isEmpty()) {
        // A bad image counts as bad input, like a bad colour, hence status 2 and not 1.
        std::fprintf(stderr, "huewick-cli: %s\n", printableWhole(extraction.failure.toStdString()).c_str());
        return 2;
    }
    return writeAll(ImageColorFormats::render(extraction.colors, format, source.name.toStdString())) ? 0 : 1;
}

// "on", "off" or "changed by hand" of the autostart entry.
std::string startAtLoginText(const AutostartEntry::Status& status) {
    // Has no default label, so a compiler that warns about unhandled enumerators points here when
    // a state is added. off leaves the switch for the return below it, which also gives the
    // function a value on the path after the switch.
    switch (status.state) {
    case AutostartEntry::State::on:
        return "on";
    case AutostartEntry::State::changedByHand:
        return status.enabled ? "on (changed by hand)" : "off (changed by hand)";
    case AutostartEntry::State::off:
        break;
    }
    return "off";
}

int settingsCommand(const std::vector<std::string>& args) {
    // Takes its arguments by count and position and not through parse, so a VALUE that begins with
    // dashes reaches the check for its key. The settings are loaded before the verb is looked at,
    // for set as well, because saving needs the other values.
    const SettingsStore store;
    const AutostartEntry autostart;
    const auto loaded = store.load();
    if (!loaded.problem.isEmpty())
        std::fprintf(stderr, "huewick-cli: %s; the defaults stand in for it\n",
                     printableWhole(loaded.problem.toStdString()).c_str());
    // An empty shortcut in the settings means none is set; it is shown by the word the user types
    // for it.
    const std::string shortcut =
        loaded.settings.shortcut.isEmpty() ? "off" : loaded.settings.shortcut.toStdString();
    // list and get both answer from this map. A new setting needs an entry here, a place in the
    // list below, its own branch under set and a mention in the error texts and the help.
    const std::map<std::string, std::string> values{{"copy-format", loaded.settings.copyFormat.toStdString()},
                                                    {"shortcut", shortcut},
                                                    {"start-at-login", startAtLoginText(autostart.status())}};
    const std::string verb = args.empty() ? "list" : args[0];
    const auto unknownKey = [](const std::string& key) {
        return usageError("unknown setting '" + printable(key) +
                          "' (use shortcut, start-at-login or copy-format)");
    };
    if (verb == "list" && args.size() <= 1) {
        std::string out;
        // The order printed is the one written here, not the alphabetical order of the map. Each
        // key must be in the map, since at() throws for one that is not.
        for (const char* key : {"shortcut", "start-at-login", "copy-format"})
            out += std::string(key) + " " + values.at(key) + "\n";
        return writeAll(out) ? 0 : 1;
    }
    if (verb == "get" && args.size() == 2) {
        const auto it = values.find(args[1]);
        if (it == values.end())
            return unknownKey(args[1]);
        return writeAll(it->second + "\n") ? 0 : 1;
    }
    if (verb != "set" || args.size() != 3)
        return usageError("settings takes list, get KEY or set KEY VALUE");
    const std::string& key = args[1];
    const QString value = QString::fromStdString(args[2]);
    // Starts from what was loaded, so that changing one key writes the other back as it was read.
    SettingsStore::Settings settings = loaded.settings;
    // This setting lives in the autostart entry and not in the settings store, so it is carried
    // out and returned from here, without reaching the save below.
    if (key == "start-at-login") {
        if (value != u"on" && value != u"off")
            return usageError("start-at-login is on or off, not '" + printable(args[2]) + "'");
        const auto done = value == u"on" ? autostart.enable() : autostart.disable();
        if (!done) {
            std::fprintf(stderr, "huewick-cli: %s\n", printableWhole(done.error.toStdString()).c_str());
            return 1;
        }
        return 0;
    }
    if (key == "shortcut") {
        const auto shortcutValue = SettingsStore::shortcutFromText(value);
        if (!shortcutValue)
            return usageError("not a shortcut: '" + printable(args[2]) +
                              "' (use Ctrl, Alt or Meta with a letter, a digit or F1 to F35, such as "
                              "Ctrl+Alt+C, or off)");
        settings.shortcut = *shortcutValue;
    } else if (key == "copy-format") {
        if (!SettingsStore::isCopyFormat(value))
            return usageError("copy-format is hex, rgb, hsl or oklch, not '" + printable(args[2]) + "'");
        settings.copyFormat = value;
    } else {
        return unknownKey(key);
    }
    // Reached only when a branch above accepted the value; a bad value or an unknown key has
    // returned already, with the stored settings unchanged.
    if (const auto saved = store.save(settings); !saved) {
        std::fprintf(stderr, "huewick-cli: %s\n", printableWhole(saved.error.toStdString()).c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Comes before the commands run, since the places of the saved palettes, the colour list and
    // the settings depend on the XDG base folders.
    ignoreRelativeXdgBaseFolders();
    // Decoding an image (an SVG's text needs the font database) wants Qt Gui, but never a display.
    const bool decodesImages = argc > 1 && std::string(argv[1]) == "image";
    if (decodesImages) {
        // Has to be set before the QGuiApplication below is built, because its constructor picks
        // the platform plugin. With "offscreen" the command also works over SSH or in a script,
        // where there is no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The image readers' own warnings ("Corrupt JPEG data", a missing runtime folder) are
        // not ours to print: a bad image gets one line of its own.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    }
    // The application object has to exist before a command uses Qt and lives until main returns.
    // Only the image command pays for starting Qt Gui.
    std::unique_ptr<QCoreApplication> app = decodesImages ? std::make_unique<QGuiApplication>(argc, argv)
                                                          : std::make_unique<QCoreApplication>(argc, argv);
    // Built after the application object: QGuiApplication takes argc by reference and removes the
    // options it handles itself, so the arguments are copied from what it leaves.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return usageError("no command given");
    const std::string command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        std::fputs("\n", stdout);
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (command == "--version")
        return writeAll(std::string("huewick-cli ") + kVersion + "\n") ? 0 : 1;
    // Looks through all arguments after the command before the command reads them, so "palette
    // --help" prints the usage instead of failing as an unknown option or a missing COLOR.
    for (const std::string& a : rest)
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    if (command == "palette")
        return paletteCommand(rest);
    if (command == "contrast")
        return contrastCommand(rest);
    if (command == "adjust")
        return adjustCommand(rest);
    if (command == "parse")
        return parseCommand(rest);
    if (command == "save")
        return saveCommand(rest);
    if (command == "list")
        return listCommand(rest);
    if (command == "image")
        return imageCommand(rest);
    // Both commands share one function, which tells them apart by the name passed along.
    if (command == "install" || command == "delete")
        return paletteByIdCommand(command, rest);
    if (command == "settings")
        return settingsCommand(rest);
    // A command's return value is the exit status of the program, so this ends with 2 like other
    // bad usage. The name is echoed through printable, as it may hold anything.
    return usageError("unknown command '" + printable(command) + "'");
}
