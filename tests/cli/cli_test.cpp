// Runs the real huewick-cli with its data and config folders in a temporary folder.
#include "palette/palettegenerator.h"
#include "palette/swatchexchange.h"
#include "persistence/jsoncodec.h"
#include "persistence/paletteformats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "testlocale.h"

#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

namespace {

// What one finished process left behind. The two streams are kept apart, so a test can require
// that a refusal leaves standard output empty, and they are held as bytes with a length, so binary
// output such as an ase file arrives whole.
struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// GoogleTest builds a new fixture for each test, so each starts with an empty home folder. Runs
// within one test share that folder: what a `save` writes is there for the `list` that follows.
class Cli : public ::testing::Test {
  protected:
    // Created with the fixture and removed with its contents when the fixture is destroyed.
    QTemporaryDir home;
    // Just a path: the folder does not exist until the CLI or a test creates it. One test relies
    // on this and puts a plain file in its place.
    QString dataDir() const { return home.path() + "/data"; }
    QString savedFile() const { return dataDir() + "/Huewick/saved-palettes.json"; }

    // Runs in the temporary folder, with `changed` over the test's environment.
    // Standard input is `input`, then closed.
    CliRun run(const QStringList& args, const std::map<QString, QString>& changed = {},
               const QByteArray& input = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", dataDir());
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        // A NO_COLOR from the session would switch colour codes off by itself, and then the test
        // of piped output would not show that the pipe does it.
        env.remove("NO_COLOR");
        // Applied last, so a test can replace the folders set above. Variables can be set this
        // way, but not removed.
        for (const auto& [name, value] : changed)
            env.insert(name, value);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home.path());
        // The arguments go to the program without a shell, so '#', spaces, quotes and line breaks
        // reach it as written.
        p.start(HUEWICK_CLI, args);
        p.write(input);
        // Marks the end of standard input once `input` has been written. Without it, a command
        // that reads colours from standard input would wait for more until the time limit below.
        p.closeWriteChannel();
        // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns
        // void. A run that takes longer than 30 seconds marks the test as failed, and the test
        // continues.
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), p.readAllStandardOutput().toStdString(),
                p.readAllStandardError().toStdString()};
    }

    // Puts palettes in place without going through `save`, so a test can choose names and ids. The
    // text comes from the program's own encoder, and the QFile closes on return, so a CLI started
    // afterwards finds the complete file. A failed ASSERT here ends this helper, not the test that
    // called it.
    void writeSaved(const std::vector<huewick::SavedPalette>& palettes) {
        QDir().mkpath(dataDir() + "/Huewick");
        QFile f(savedFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(huewick::JsonCodec::encodeSavedPalettes(palettes).value.value()));
    }

    // A file that cannot be opened reads as empty, the same as an empty one. Tests for which the
    // difference matters check for existence, or compare with contents that are not empty.
    QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// For a run whose output holds a system error text ("Not a directory"), which the C library
// gives in the session's language.
const std::map<QString, QString> kEnglishSystemTexts = {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", ""}};

// The tail of the message for a COLOR given as an argument, with its line break. Messages about a
// line of standard input end without it.
constexpr const char* kAccepted =
    "(use a hex color such as #6E56CF, a CSS color such as oklch(60% 0.15 290), or a CSS color name)\n";

// palette, parse and save refuse a non-colour the same way: exit 2, one line, nothing written.
TEST_F(Cli, RefusesWhatIsNotAColor) {
    for (const char* command : {"palette", "parse", "save"}) {
        // An empty argument is still a COLOR: `save ""` is refused here, while `save` with no
        // argument succeeds in other tests. The rest are near misses, such as too few digits, a
        // space inside the hex text, a channel too few and a misspelt name.
        for (const char* input : {"nope", "#GGGGGG", "#12", "", "6E 56CF", "rgb(1,2)", "bluee"}) {
            const CliRun r = run({command, input});
            EXPECT_EQ(r.exitCode, 2) << command << " " << input;
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, std::string("huewick-cli: not a color: '") + input + "' " + kAccepted);
        }
    }
    // Checked once after the loop: the runs share one home folder, so a file written by any of the
    // seven `save` runs would still be there.
    EXPECT_FALSE(QFile::exists(savedFile()));
    // A line break in the input is shown escaped, so the message stays one line.
    EXPECT_EQ(run({"palette", "#GG\nGGGG"}).err,
              std::string("huewick-cli: not a color: '#GG\\nGGGG' ") + kAccepted);
}

// Every form of colour text reads, in palette, parse and save alike.
TEST_F(Cli, ColorsInEveryForm) {
    // Alpha shows in the hex text when the colour is not opaque, rounded to the nearest byte: 50 %
    // is 127.5 and gives 80, 0.25 is 63.75 and gives 40.
    const struct {
        const char* input;
        const char* parsed; // what parse prints
    } cases[] = {
        {"#FFF", "#FFFFFF"},
        {"'#6e56cf'", "#6E56CF"},
        {"#6E56CF80", "#6E56CF80"},
        {"rebeccapurple", "#663399"},
        {"rgb(10 20 30 / 50%)", "#0A141E80"},
        {"rgba(255, 0, 0, 0.25)", "#FF000040"},
        {"hsl(120deg 100% 25%)", "#008000"},
        {"oklch(70% 0.1 200)", "#40B1B7"},
        {"transparent", "#00000000"},
    };
    for (const auto& c : cases) {
        const CliRun parsed = run({"parse", c.input});
        EXPECT_EQ(parsed.exitCode, 0) << c.input << ": " << parsed.err;
        EXPECT_EQ(parsed.out, std::string(c.parsed) + "\n") << c.input;
        // The palette's first line is the source's name and its hex text, without alpha.
        const CliRun palette = run({"palette", c.input});
        EXPECT_EQ(palette.exitCode, 0) << c.input << ": " << palette.err;
        const std::string firstLine = palette.out.substr(0, palette.out.find('\n'));
        // The last seven characters of the line are "#RRGGBB". They are compared with the first
        // seven of the parsed text, which drops its alpha: "#0A141E80" becomes "#0A141E".
        EXPECT_EQ(firstLine.substr(firstLine.size() - 7), std::string(c.parsed).substr(0, 7)) << c.input;
    }
    const CliRun saved = run({"save", "oklch(70% 0.1 200)"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    const QJsonArray list = QJsonDocument::fromJson(read(savedFile())).array();
    // Fatal, because the next line takes the first element. One entry is expected, since this is
    // the single `save` of the test.
    ASSERT_EQ(list.size(), 1);
    const QJsonObject source = list[0].toObject()["source"].toObject();
    // The file stores channels as fractions from 0 to 1. Scaled by 255 and rounded, they must
    // match the bytes that `parse` printed for the same text, #40B1B7.
    EXPECT_EQ(std::lround(source["red"].toDouble() * 255), 0x40);
    EXPECT_EQ(std::lround(source["green"].toDouble() * 255), 0xB1);
    EXPECT_EQ(std::lround(source["blue"].toDouble() * 255), 0xB7);
}

// JSON output keeps the precision that the hex text loses: alpha is exactly 0.5 in its own field,
// while the hex field holds the rounded byte 80. The channels are compared as exact doubles, so 10
// must come back as 10 / 255.
TEST_F(Cli, ParseJsonGivesTheChannels) {
    const CliRun r = run({"parse", "rgb(10 20 30 / 50%)", "--format", "json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    // QJsonObject returns its keys sorted, so this checks which keys there are. The order in the
    // printed text is not covered here, apart from "alpha" coming first, which a later line
    // checks.
    EXPECT_EQ(o.keys(), (QStringList{"alpha", "blue", "green", "hex", "red"}));
    EXPECT_EQ(o["red"].toDouble(), 10 / 255.0);
    EXPECT_EQ(o["green"].toDouble(), 20 / 255.0);
    EXPECT_EQ(o["blue"].toDouble(), 30 / 255.0);
    EXPECT_EQ(o["alpha"].toDouble(), 0.5);
    EXPECT_EQ(o["hex"].toString(), "#0A141E80");
    // These 15 characters pin the layout: a line break after the brace, two spaces of indent and a
    // space on both sides of the colon.
    EXPECT_EQ(r.out.substr(0, 15), "{\n  \"alpha\" : 0");
    EXPECT_EQ(r.out.substr(r.out.size() - 2), "}\n");
    // css is a format of `palette`, but `parse` has its own list and names it in the message.
    const CliRun bad = run({"parse", "#6E56CF", "--format", "css"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("unknown format 'css' (use text, json, rgb, hsl or oklch)"), std::string::npos)
        << bad.err;
}

// parse prints the panel's copy texts: each reads back to the hex form's bytes, alpha included
// (0.425494 is 108.5 bytes: 6D, and so "0.427", not its own "0.425", which reads back as 6C).
TEST_F(Cli, ParsePrintsEveryCopyTextOneLineEach) {
    const QStringList colors{"#6E56CF", "oklch(40% 0.1 140 / 0.425494)", "transparent"};
    const struct {
        const char* format;
        const char* out;
    } cases[] = {
        {"text", "#6E56CF\n#26541C6D\n#00000000\n"},
        {"rgb", "rgb(110 86 207)\nrgb(38 84 28 / 0.427)\nrgb(0 0 0 / 0)\n"},
        {"hsl", "hsl(252 56% 57.5%)\nhsl(109 50% 22% / 0.427)\nhsl(0 0% 0% / 0)\n"},
        {"oklch",
         "oklch(54.17% 0.17903 288.03)\noklch(39.95% 0.0997 140.22 / 0.427)\noklch(0% 0 none / 0)\n"},
    };
    for (const auto& c : cases) {
        // Several colours go into one run and the whole output is compared, so the lines must also
        // come in the order of the arguments.
        const CliRun r = run(QStringList{"parse"} << colors << "--format" << c.format);
        EXPECT_EQ(r.exitCode, 0) << c.format << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.format;
        // The same from standard input, one colour a line (CRLF too, and a last line without one).
        const CliRun piped =
            run({"parse", "--format", c.format}, {}, colors.join("\n").toUtf8().replace("\n", "\r\n"));
        EXPECT_EQ(piped.exitCode, 0) << c.format << ": " << piped.err;
        EXPECT_EQ(piped.out, c.out) << c.format;
    }
    // Several colours in JSON give one object a line.
    const CliRun json = run({"parse", "red", "#0000FF80", "--format", "json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // With several colours each object takes one line, whereas a single colour is spread over
    // several. The alpha of #0000FF80 is 128 / 255 = 0.50196..., because a hex text holds bytes; a
    // 50 % in CSS stays 0.5.
    EXPECT_EQ(json.out,
              "{\"alpha\" : 1, \"blue\" : 0, \"green\" : 0, \"hex\" : \"#FF0000\", \"red\" : 1}\n"
              "{\"alpha\" : 0.5019607843137255, \"blue\" : 1, \"green\" : 0, \"hex\" : \"#0000FF80\", "
              "\"red\" : 0}\n");
}

// A bad COLOR among several prints nothing; on standard input the lines before it are printed and
// the bad one is named by its number.
TEST_F(Cli, ParseStopsAtTheFirstColorThatIsNot) {
    // Nothing is printed even for "red", which comes before the bad one: all arguments must be
    // read before the first line goes out.
    const CliRun args = run({"parse", "red", "nope", "blue"});
    EXPECT_EQ(args.exitCode, 2);
    EXPECT_EQ(args.out, "");
    EXPECT_EQ(args.err, std::string("huewick-cli: not a color: 'nope' ") + kAccepted);

    const CliRun piped = run({"parse"}, {}, "red\n\x1b[2Jnope\nblue\n");
    EXPECT_EQ(piped.exitCode, 2);
    EXPECT_EQ(piped.out, "#FF0000\n");
    EXPECT_EQ(piped.err, "huewick-cli: line 2: not a color: '\\x1B[2Jnope'\n");

    // An empty line is not skipped: it counts as a colour text and fails like one.
    const CliRun empty = run({"parse"}, {}, "red\n\nblue\n");
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_EQ(empty.err, "huewick-cli: line 2: not a color: ''\n");

    // No COLOR and an input that ends at once is a valid run over zero colours, not a usage error.
    const CliRun nothing = run({"parse", "--format", "rgb"});
    EXPECT_EQ(nothing.exitCode, 0) << nothing.err;
    EXPECT_EQ(nothing.out, "");

    // The second line is 100 KiB of spaces and then "blue", well over the limit of 64 KiB. It is
    // refused for its length, without being echoed, and the line before it is still printed.
    const CliRun huge = run({"parse"}, {}, "red\n" + QByteArray(qsizetype{100} * 1024, ' ') + "blue\n");
    EXPECT_EQ(huge.exitCode, 2);
    EXPECT_EQ(huge.out, "#FF0000\n");
    EXPECT_EQ(huge.err, "huewick-cli: line 2: longer than 64 KiB\n");
}

// Usage errors exit with 2 and explain themselves on standard error; help and version exit with 0
// and use standard output. Running with no arguments at all counts as a usage error.
TEST_F(Cli, UsageErrorsHelpAndVersion) {
    struct {
        QStringList args;
        int exitCode;
        // Both texts are looked for as substrings. An empty one matches whatever was printed,
        // because find("") returns 0.
        const char* inOut;
        const char* inErr;
    } cases[] = {
        {{}, 2, "", "usage: huewick-cli"},
        {{"frobnicate"}, 2, "", "unknown command 'frobnicate'"},
        {{"palette", "#6E56CF", "--bogus"}, 2, "", "unknown option '--bogus'"},
        {{"palette", "#6E56CF", "--format", "pdf"}, 2, "", "unknown format 'pdf'"},
        {{"palette", "#6E56CF", "--format"}, 2, "", "needs a value"},
        {{"palette"}, 2, "", "palette needs a COLOR"},
        {{"save", "#6E56CF", "extra"}, 2, "", "at most one COLOR"},
        {{"--help"}, 0, "huewick-cli palette COLOR", ""},
        {{"palette", "--help"}, 0, "usage: huewick-cli", ""},
        {{"--version"}, 0, "huewick-cli ", ""},
        {{"palette", "#6E56CF", "--format", "gtk-css", "--appearance", "dim"},
         2,
         "",
         "unknown appearance 'dim'"},
        {{"palette", "#6E56CF", "--appearance", "dark"}, 2, "", "--appearance goes with --format kde-colors"},
        {{"palette", "#6E56CF", "--format", "kde-colors", "-o", "x.colors"},
         2,
         "",
         "prints to standard output"},
    };
    for (auto& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_NE(r.out.find(c.inOut), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
    }
}

// The JSON form starts with the dark theme's key and ends in exactly one line break, and the way
// the colour and the option are written has no effect on it.
TEST_F(Cli, PaletteJsonIsTheWholeGeneratedPaletteAndOneNewline) {
    const CliRun r = run({"palette", "#6E56CF", "--format", "json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Makes sure that the subtraction of 2 from the size below cannot wrap round.
    ASSERT_GT(r.out.size(), 2u);
    // rfind with position 0 looks at the start of the text alone, so a result of 0 means "begins
    // with".
    EXPECT_EQ(r.out.rfind("{\n  \"darkTheme\" : {", 0), 0u);
    EXPECT_EQ(r.out.substr(r.out.size() - 2), "}\n");
    // The same colour without '#', in lower case and with the value joined to the option by '=',
    // must give identical bytes.
    EXPECT_EQ(run({"palette", "6e56cf", "--format=json"}).out, r.out);
}

// The desktop formats print the theme of the appearance asked for (light by default).
TEST_F(Cli, DesktopThemeFormatsPrintTheThemeAsked) {
    // Each line ends in its line break, so a value with further text after it does not match. The
    // first kde-colors entry also holds the group's heading, which pins both keys directly below
    // it.
    const struct {
        QStringList args;
        const char* line;
    } cases[] = {
        {{"palette", "#6E56CF", "--format", "gtk-css"}, "@define-color accent_bg_color #6E56CF;\n"},
        {{"palette", "#6E56CF", "--format", "gtk-css", "--appearance", "dark"},
         "@define-color view_bg_color #050509;\n"},
        {{"palette", "#6E56CF", "--format", "gtk3-css", "--appearance=light"},
         "@define-color theme_base_color #F8F8FF;\n"},
        {{"palette", "#6E56CF", "--format", "kde-colors"},
         "\n[General]\nColorScheme=HuewickLight6E56CF\nName=Huewick Violet Light\n"},
        {{"palette", "#6E56CF", "--format", "kde-colors", "--appearance", "dark"},
         "ColorScheme=HuewickDark6E56CF\n"},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find(c.line), std::string::npos) << c.args.join(' ').toStdString() << "\n" << r.out;
    }
}

// The test reads the output through a pipe, not a terminal, and `run` has removed NO_COLOR, so it
// is the pipe that must keep escape codes out. The sample lines also pin the column layout of the
// text form.
TEST_F(Cli, TextHasNoColourCodesWhenPiped) {
    const CliRun r = run({"palette", "#6E56CF"});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.rfind("Violet  #6E56CF\n", 0), 0u);
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
    EXPECT_NE(r.out.find("  Complement    #767300  +180\u00B0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  On primary    #FBFBFC  5.2:1 contrast\n"), std::string::npos);
}

// Follows one palette through its life: saved, listed, installed again and deleted. The steps
// depend on their order, because the id is made by the first `save` and read back from the file.
TEST_F(Cli, SaveListInstallDelete) {
    CliRun r = run({"save", "#6E56CF"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Saved and installed Huewick.gpl\n");
    EXPECT_TRUE(QFile::exists(dataDir() + "/Huewick/palettes/Huewick.gpl"));

    const QByteArray file = read(savedFile());
    // Decoding with the program's own codec gives the id in the type that the CLI prints it from.
    const auto decoded =
        huewick::JsonCodec::decodeSavedPalettes(std::string_view(file.constData(), file.size()));
    ASSERT_TRUE(decoded.value);
    ASSERT_EQ(decoded.value->size(), 1u);
    const std::string id = decoded.value->front().id.toString();

    r = run({"list", "--format", "json"});
    EXPECT_EQ(r.exitCode, 0);
    // The JSON listing is the saved file byte for byte, with one line break added.
    EXPECT_EQ(r.out, file.toStdString() + "\n");
    r = run({"list"});
    // A text listing starts with the id, two spaces and the name. The name "Violet" was derived
    // from the colour, as `save` was given none.
    EXPECT_EQ(r.out.rfind(id + "  Violet  ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("  47 colors\n"), std::string::npos) << r.out;

    // An id is accepted in lower case as well, so the comparison must not depend on the case of
    // its hex digits.
    r = run({"install", QString::fromStdString(id).toLower()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Installed Huewick.gpl\n");

    // A well-formed id that matches nothing exits with 1, not 2: the command line was correct, but
    // the command could not do its work.
    r = run({"delete", "00000000-0000-0000-0000-000000000000"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "huewick-cli: no saved palette with id 00000000-0000-0000-0000-000000000000\n");

    r = run({"delete", QString::fromStdString(id)});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Deleted Violet\n");
    // Deleting the last palette keeps the file, which then holds an empty array.
    EXPECT_EQ(read(savedFile()), QByteArray("[\n\n]"));
}

// The exit status comes from the command's outcome, never from its text: statuses carry palette
// names, and a name may read like a failure.
TEST_F(Cli, PaletteNamesThatReadLikeFailuresStillSucceed) {
    // Each name contains words that a status message might use for a failure or for a half
    // success. They would mislead any check that searched the message.
    const char* names[] = {"Build failed: red", "Save failed: ", "could not",
                           "Saved palettes could not be loaded", "Saved, but install failed: x"};
    std::vector<huewick::SavedPalette> palettes;
    for (const char* name : names) {
        // The last digit is the palette's position counted from 1, so the five ids end in 1 to 5.
        // One digit is enough for up to nine names.
        const auto id = huewick::Uuid::fromString("00000000-0000-4000-8000-00000000000" +
                                                  std::to_string(palettes.size() + 1));
        palettes.push_back({id.value(),
                            name,
                            huewick::Timestamp{},
                            *huewick::RGBAColor::fromHex("#6E56CF"),
                            {{"primary", "Primary", *huewick::RGBAColor::fromHex("#6E56CF"), std::nullopt}}});
    }
    writeSaved(palettes);
    // Each turn installs and deletes one palette, so the saved list shrinks as the loop goes on.
    // The ids come from the local vector, which does not change.
    for (const auto& p : palettes) {
        const QString id = QString::fromStdString(p.id.toString());
        CliRun r = run({"install", id});
        EXPECT_EQ(r.exitCode, 0) << p.name << ": " << r.err;
        // The installed file has the same name whichever palette it came from.
        EXPECT_EQ(r.out, "Installed Huewick.gpl\n");
        r = run({"delete", id});
        EXPECT_EQ(r.exitCode, 0) << p.name << ": " << r.err;
        EXPECT_EQ(r.out, "Deleted " + p.name + "\n");
        EXPECT_EQ(r.err, "");
    }
}

// What the CLI echoes reaches a terminal: control characters (C0, DEL, C1) and bidirectional
// controls arrive as escapes, a malformed byte as U+FFFD, and an argument is cut after 200
// characters.
TEST_F(Cli, EchoedArgumentsAreEscapedAndCut) {
    const std::string longInput =
        "#" + std::string(std::size_t{120} * 1024, 'A'); // one argument holds at most 128 KiB
    // `input` is the raw argument and `shown` is how the message must quote it. The last case has
    // 200 characters in 201 bytes and stays whole, so the limit counts characters; the one before
    // it keeps '#' and 199 letters, then gets an ellipsis.
    struct {
        std::string input;
        std::string shown;
    } cases[] = {
        {"\x1b[2J#12", "\\x1B[2J#12"},
        {"\u009b31m\u0085\u0080\u009f", "\\u009B31m\\u0085\\u0080\\u009F"},
        {"abc\u202Edef\u202A\u202B\u202C\u202D", "abc\\u202Edef\\u202A\\u202B\\u202C\\u202D"},
        {"\u2066x\u2067\u2068\u2069", "\\u2066x\\u2067\\u2068\\u2069"},
        {"\x9b"
         "31m",
         "\uFFFD"
         "31m"}, // a lone C1 byte, which 8-bit terminals read as CSI
        {"\u00e9\u2028\U0001F600",
         "\u00e9\\u2028\U0001F600"}, // the line separator escaped, the rest as it is
        {longInput, longInput.substr(0, 200) + "\u2026"},
        {std::string(199, '#') + "\u00e9", std::string(199, '#') + "\u00e9"}, // 200 characters: whole
    };
    for (const auto& c : cases) {
        const CliRun r = run({"palette", QString::fromStdString(c.input)});
        EXPECT_EQ(r.exitCode, 2);
        // Includes the closing quote and the start of the hint, so that extra characters after the
        // quoted input would be noticed.
        const std::string head = "huewick-cli: not a color: '" + c.shown + "' (";
        EXPECT_EQ(r.err.substr(0, head.size()), head) << r.err.substr(0, 300);
        // One line break in the whole message: nothing in an argument may split it into two lines.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    }
    // The same escaping and cutting applies to an unknown command. Just the first line is
    // compared, which leaves the text after it open.
    const CliRun r = run({QString::fromStdString(longInput)});
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
              "huewick-cli: unknown command '" + longInput.substr(0, 200) + "\u2026'");
}

// Palette names reach the terminal in statuses and listings, escaped as arguments are, and whole.
TEST_F(Cli, PaletteNamesAreEscapedInStatusesAndListings) {
    // Combines a terminal title sequence, a C1 control and a right-to-left override with 300 plain
    // letters. The letters take the name beyond the 200 characters at which an argument would be
    // cut.
    const std::string name = "Esc\x1b]0;owned\x07 \u009b2J \u202Egpj." + std::string(300, 'n');
    const std::string shown = "Esc\\x1B]0;owned\\x07 \\u009B2J \\u202Egpj." + std::string(300, 'n');
    const auto id = huewick::Uuid::fromString("00000000-0000-4000-8000-000000000001").value();
    writeSaved({{id,
                 name,
                 huewick::Timestamp{},
                 *huewick::RGBAColor::fromHex("#6E56CF"),
                 {{"primary", "Primary", *huewick::RGBAColor::fromHex("#6E56CF"), std::nullopt}}}});
    CliRun r = run({"list"});
    // An id takes 36 characters and the gap 2, so the name starts at 38. The two spaces after it
    // show that the name ends there, uncut.
    EXPECT_EQ(r.out.substr(0, 38 + shown.size() + 2), id.toString() + "  " + shown + "  ");
    r = run({"delete", QString::fromStdString(id.toString())});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Deleted " + shown + "\n");
}

// Every bidirectional control and invisible format character in a name is shown escaped, so a
// listing reads as it is stored; the joiners that scripts and emoji need are kept, as is the
// tag sequence of a subdivision flag.
TEST_F(Cli, InvisibleCharactersInNamesAreEscapedButJoinersKept) {
    // The cases come in two groups: characters that must turn into escapes, and, at the end,
    // sequences that must pass through unchanged. A tag character appears in both, because the
    // flag around it decides which rule applies.
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"a\u061Cb", "a\\u061Cb"},
        {"a\u200Bb", "a\\u200Bb"},
        {"a\u200Eb", "a\\u200Eb"},
        {"a\u200Fb", "a\\u200Fb"},
        {"a\u2060b", "a\\u2060b"},
        {"a\uFEFFb", "a\\uFEFFb"},
        {"a\u2028b", "a\\u2028b"},
        {"a\u2029b", "a\\u2029b"},
        {"a\u00ADb", "a\\u00ADb"},
        {"a\u2066b\u2069", "a\\u2066b\\u2069"},
        {"a\U000E0041b", "a\\U000E0041b"}, // a tag outside a flag
        {"\u0645\u06CC\u200C\u0634\u0648\u062F", "\u0645\u06CC\u200C\u0634\u0648\u062F"}, // ZWNJ in Persian
        {"\U0001F469\u200D\U0001F4BB", "\U0001F469\u200D\U0001F4BB"},                     // ZWJ emoji
        {"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F",
         "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F"}, // England's flag
    };
    std::vector<huewick::SavedPalette> list;
    // Each id ends in the hex digit of its index, so the 14 cases get 0 to d. The digit string has
    // room for 16; beyond that the ids need another scheme.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        list.push_back({huewick::Uuid::fromString("00000000-0000-4000-8000-00000000000" +
                                                  std::string(1, "0123456789abcdef"[i]))
                            .value(),
                        cases[i].name,
                        huewick::Timestamp{},
                        *huewick::RGBAColor::fromHex("#6E56CF"),
                        {{"primary", "Primary", *huewick::RGBAColor::fromHex("#6E56CF"), std::nullopt}}});
    writeSaved(list);
    const CliRun r = run({"list"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    // Relies on `list` printing palettes in the order in which they were saved, one a line. Ending
    // the loop at the first absent line avoids comparing stale text.
    for (const auto& c : cases) {
        ASSERT_TRUE(std::getline(lines, line));
        // Skips the 36 characters of the id and 2 spaces, then compares the name and the gap after
        // it. Sizes are in bytes on both sides, so names in other scripts need no special care.
        EXPECT_EQ(line.substr(38, std::string(c.shown).size() + 2), std::string(c.shown) + "  ") << c.shown;
    }
}

// -o - is standard output (ase too, into a pipe); -o with a path that is not UTF-8 is refused
// rather than written under another name; an XDG folder that is not UTF-8 is ignored.
TEST_F(Cli, OutputToStandardOutputAndPathsThatAreNotUtf8) {
    const CliRun ase = run({"palette", "#6E56CF", "--format", "ase", "-o", "-"});
    EXPECT_EQ(ase.exitCode, 0) << ase.err;
    // The signature at the start of an ase file. Binary output is allowed here because it was
    // asked for with `-o -`.
    EXPECT_EQ(ase.out.substr(0, 4), "ASEF");
    // The expected bytes come from calling the generator and the writer directly, so the CLI must
    // add nothing of its own around them.
    const CliRun gpl = run({"palette", "#6E56CF", "--format", "gpl", "-o", "-"});
    EXPECT_EQ(gpl.out, *huewick::PaletteFormats::file(
                            huewick::PaletteGenerator::generate(*huewick::RGBAColor::fromHex("#6E56CF")),
                            huewick::PaletteFormat::gpl)
                            .value);

    // QProcess takes arguments as text: the byte goes through the shell.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home.path());
    // With `sh -c`, the argument after the script becomes $0, here the CLI's path. printf turns
    // \377 into the byte FF, which UTF-8 never uses, and exec lets the CLI take the shell's place,
    // so the exit code below is its own.
    p.start("/bin/sh",
            {"-c", QStringLiteral("exec \"$0\" palette '#6E56CF' --format gpl -o \"$(printf '\\377.gpl')\""),
             HUEWICK_CLI});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_EQ(p.readAllStandardError().toStdString(), "huewick-cli: '\\xFF.gpl' is not a UTF-8 path\n");
    // The refusal must come before any file is created, under this name or a converted one.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList());

    // The same QProcess is started again and keeps its environment and working folder. The
    // variable is set in front of exec, so it applies to this one command.
    p.start("/bin/sh", {"-c", QStringLiteral("XDG_DATA_HOME=\"$PWD/$(printf 'd\\377')\" exec \"$0\" save"),
                        HUEWICK_CLI});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(home.path() + "/.local/share/Huewick/saved-palettes.json"));
    // Hidden folders have to be asked for, since .local is one. A list with nothing else in it
    // shows that no folder was made under the bad name.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{".local"});
}

// A path is outside text: in a message on the terminal its controls are escapes too.
TEST_F(Cli, PathsInMessagesAreEscaped) {
    // The folder in this path does not exist, so the write fails and the message has to quote the
    // path. It holds three kinds of control: ESC, BEL and the C1 form of CSI.
    const QString path = home.path() + "/no\x1b]0;title\x07\x1b[2J\u009B2J/palette.gpl";
    const CliRun r = run({"palette", "#6E56CF", "--format", "gpl", "-o", path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x07'), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("\u009B"), std::string::npos) << r.err;
    // The raw controls are gone, and this shows that they were replaced by readable escapes and
    // not just dropped.
    EXPECT_NE(r.err.find("no\\x1B]0;title\\x07\\x1B[2J\\u009B2J/palette.gpl"), std::string::npos) << r.err;
}

// A relative XDG_DATA_HOME or XDG_CONFIG_HOME is not a base folder: the defaults under HOME apply,
// and nothing is made below the current folder.
TEST_F(Cli, RelativeXdgFoldersAreIgnored) {
    QDir().mkpath(home.path() + "/.config/GIMP/2.10"); // a program set up under the default folder
    QDir().mkpath(home.path() + "/relconfig/GIMP/2.10");
    // These two values replace the absolute ones that `run` sets. The process works in the home
    // folder, so a relative path that was followed would end up there, where the last two checks
    // look.
    const CliRun r = run({"save"}, {{"XDG_DATA_HOME", "reldata"}, {"XDG_CONFIG_HOME", "relconfig"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(QFile::exists(home.path() + "/.local/share/Huewick/saved-palettes.json"));
    EXPECT_TRUE(QFile::exists(home.path() + "/.local/share/Huewick/palettes/Huewick.gpl"));
    // The save also installs the palette for GIMP, since its folder exists under the default
    // configuration folder.
    EXPECT_TRUE(QFile::exists(home.path() + "/.config/GIMP/2.10/palettes/Huewick.gpl"));
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/reldata"));
    // The relative folder was given the same GIMP layout as the default one, so it would have
    // received a palette had it been used.
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/relconfig/GIMP/2.10/palettes"));
}

// A file that is not JSON makes reading commands fail and leaves the file alone. `save` goes on,
// but first moves the old contents to a new name, so nothing the user had is lost.
TEST_F(Cli, GarbageFileIsReportedThenKeptAsideBySave) {
    QDir().mkpath(dataDir() + "/Huewick");
    QFile f(savedFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("definitely not json");
    // Closing writes the buffered text out before the CLI reads the file.
    f.close();
    CliRun r = run({"list"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Saved palettes could not be loaded\nhuewick-cli: The saved palettes in " +
                         savedFile().toStdString() +
                         " cannot be read: not valid JSON: invalid value at byte 0\n");
    EXPECT_EQ(read(savedFile()), QByteArray("definitely not json"));
    r = run({"save"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The end of the name is matched by a wildcard, as it is not known beforehand. Exactly one
    // such file is expected after one `save`.
    const QStringList aside = QDir(dataDir() + "/Huewick").entryList({"saved-palettes.json.unreadable-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(read(dataDir() + "/Huewick/" + aside[0]), QByteArray("definitely not json"));
    // The file that `save` wrote in its place reads normally again.
    EXPECT_EQ(run({"list"}).exitCode, 0);
}

// Every command that needs the saved palettes says why they could not be read, on a second line,
// with the place in the file.
TEST_F(Cli, UnreadableFileSaysWhyOnASecondLine) {
    // The first date is well formed, but in UTC it is 10000-01-01T23:58:59, a year too far. The
    // second holds a JSON escape that decodes to a real ESC character, which the message must turn
    // back into visible text.
    struct {
        const char* date; // in place of the fixture's createdAt
        std::string why;  // after "cannot be read: "
    } cases[] = {
        {"9999-12-31T23:59:59-23:59", "saved palette [0].createdAt: \"9999-12-31T23:59:59-23:59\" falls "
                                      "outside the years 0000 to 9999 in UTC"},
        // What the file holds reaches the terminal escaped.
        {"2025-01-15T09:30:00Z\\u001b[2J", "saved palette [0].createdAt: \"2025-01-15T09:30:00Z\\x1B[2J\" is "
                                           "not an ISO 8601 date such as 2025-01-15T09:30:00Z"},
    };
    QDir().mkpath(dataDir() + "/Huewick");
    QFile source(HUEWICK_TEST_DATA "/persistence/one-palette.json");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray fixture = source.readAll();
    for (const auto& c : cases) {
        // The second case overwrites the first one's file.
        QFile f(savedFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // replace changes the array it is called on, so it works on a copy and the fixture stays
        // intact for the next case.
        f.write(QByteArray(fixture).replace("2025-01-15T09:30:00Z", c.date));
        f.close();
        const std::string expected =
            "Saved palettes could not be loaded\nhuewick-cli: The saved palettes in " +
            savedFile().toStdString() + " cannot be read: " + c.why + "\n";
        // `save` is left out on purpose of the loop: it would move the unreadable file aside, and
        // the commands after it would no longer fail.
        for (const QStringList& args : {QStringList{"list"}, QStringList{"list", "--format", "json"},
                                        QStringList{"install", "3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19"},
                                        QStringList{"delete", "3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19"}}) {
            const CliRun r = run(args);
            EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
            // Also holds for the JSON listing: a script reading standard output gets nothing, not
            // an empty list.
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, expected) << args.join(' ').toStdString();
        }
    }
}

// A plain file stands where the data folder should be, so creating the folder below it fails with
// the system's "Not a directory". The run uses the C locale, because that text is compared word
// for word.
TEST_F(Cli, SaveIntoAFolderThatCannotBeCreatedFails) {
    QFile blocker(dataDir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // the data folder's path is a file
    blocker.close();
    const CliRun r = run({"save"}, kEnglishSystemTexts);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Save failed: Could not create folder " + dataDir().toStdString() +
                         "/Huewick: Not a directory\n");
}

// After a first successful save, write permission is taken from the folder, which stops files from
// being created, renamed or removed in it. The second save must fail and leave the saved file's
// bytes as they were.
TEST_F(Cli, SaveIntoAReadOnlyFolderFailsAndChangesNothing) {
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: folder permissions do not stop writes";
    // Creates the folder and the file that the failing run must not change.
    ASSERT_EQ(run({"save"}).exitCode, 0);
    const QByteArray before = read(savedFile());
    QFile::setPermissions(dataDir() + "/Huewick", QFile::ReadOwner | QFile::ExeOwner);
    const CliRun r = run({"save"});
    // Given back before the checks, so that the temporary folder can be deleted at the end,
    // whatever they find.
    QFile::setPermissions(dataDir() + "/Huewick", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.rfind("Save failed: ", 0), 0u) << r.err;
    EXPECT_EQ(read(savedFile()), before);
}

// Expected ratios worked out by hand from the WCAG 2 formula, Lc from the apca-w3 npm package.
// #959595 on white is 2.996: it prints as 3.00 yet fails the 3:1 level, judged unrounded.
TEST_F(Cli, ContrastPrintsRatioLevelsAndLc) {
    // Neighbouring greys sit on both sides of a limit: #777777 misses 4.5 and #767676 reaches it,
    // #959595 misses 3 and #949494 reaches it. Swapping text and background keeps the ratio but
    // changes Lc in sign and size: 76.5 becomes -81.8.
    const struct {
        const char* fg;
        const char* bg;
        const char* ratio;
        const char* levels; // AA normal, AA large, AAA normal, AAA large
        const char* lc;
    } cases[] = {
        {"#6E56CF", "#FFFFFF", "5.39", "pass pass fail pass", "76.5"},
        {"#FFFFFF", "#6E56CF", "5.39", "pass pass fail pass", "-81.8"},
        {"#777777", "#FFFFFF", "4.48", "fail pass fail fail", "71.1"},
        {"#767676", "#FFFFFF", "4.54", "pass pass fail pass", "71.6"},
        {"#959595", "#FFFFFF", "3.00", "fail fail fail fail", "56.6"},
        {"#949494", "#FFFFFF", "3.03", "fail pass fail fail", "57.1"},
        {"#FFFFFF", "#000000", "21.00", "pass pass pass pass", "-107.9"},
        {"#6E56CF", "#6E56CF", "1.00", "fail fail fail fail", "0.0"},
    };
    for (const auto& c : cases) {
        const CliRun r = run({"contrast", c.fg, c.bg});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Each word has at most four letters, plus the terminating zero that sscanf adds; the
        // width in %4s keeps it within the array.
        char levels[4][5];
        ASSERT_EQ(std::sscanf(c.levels, "%4s %4s %4s %4s", levels[0], levels[1], levels[2], levels[3]), 4);
        // AA for normal text and AAA for large text share the limit 4.5:1, so the first and the
        // last word agree in each row of the table.
        const std::string expected = std::string(c.fg) + " on " + c.bg + "\n" + "WCAG 2 ratio      " +
                                     c.ratio + ":1\n" + "  AA  normal text " + levels[0] + " (4.5:1)\n" +
                                     "  AA  large text  " + levels[1] + " (3:1)\n" + "  AAA normal text " +
                                     levels[2] + " (7:1)\n" + "  AAA large text  " + levels[3] +
                                     " (4.5:1)\n" + "APCA Lc           " + c.lc + "\n";
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(r.err, "");
    }
}

// The two colours are read by the colour text reader: CSS forms and names give the same figures.
TEST_F(Cli, ContrastReadsCssColors) {
    // The output starts with both colours in hex, so equal text shows that they are printed in
    // that one form, however they were typed.
    const std::string hex = run({"contrast", "#6E56CF", "#FFFFFF"}).out;
    EXPECT_EQ(run({"contrast", "rgb(110 86 207)", "white"}).out, hex);
    EXPECT_EQ(run({"contrast", "#6e56cf", "#FFF"}).out, hex);
}

// The JSON form gives the ratio with two decimals, as the text form does, but Lc in full, where
// the text shows 76.5. The four levels become booleans, grouped under "aa" and "aaa".
TEST_F(Cli, ContrastJson) {
    const CliRun r = run({"contrast", "6e56cf", "#FFFFFF", "--format", "json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "{\n"
                     "  \"aa\" : {\n    \"large\" : true,\n    \"normal\" : true\n  },\n"
                     "  \"aaa\" : {\n    \"large\" : true,\n    \"normal\" : false\n  },\n"
                     "  \"apcaLc\" : 76.50430147365834,\n"
                     "  \"background\" : \"#FFFFFF\",\n"
                     "  \"foreground\" : \"#6E56CF\",\n"
                     "  \"ratio\" : 5.39\n"
                     "}\n");
}

// Each bad input exits 2 with one message that names what was wrong, and prints nothing.
TEST_F(Cli, ContrastAndSimulateRefuseBadInput) {
    // Messages are matched as substrings. For `contrast` they say which of the two colours was
    // wrong, and for `--simulate` whether it was the kind of vision or the severity. The
    // severities cover both sides of the range, an empty one, trailing text and "nan", which some
    // number readers accept.
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"contrast", "#6E56CF"}, "contrast needs a text color FG and a background BG"},
        {{"contrast", "#6E56CF", "#FFFFFF", "#000000"}, "contrast takes two colors, FG and BG"},
        {{"contrast", "violett", "#FFFFFF"},
         "huewick-cli: FG is not a color: 'violett' (use a hex color such"},
        {{"contrast", "#6E56CF", "#FFFG"}, "huewick-cli: BG is not a color: '#FFFG' (use a hex color such"},
        {{"contrast", "#6E56CF", "#FFFFFF", "--format", "css"}, "unknown format 'css' (use text or json)"},
        {{"palette", "#6E56CF", "--simulate", "colorblind"},
         "unknown color vision 'colorblind' in --simulate"},
        {{"palette", "#6E56CF", "--simulate", ":0.5"}, "unknown color vision '' in --simulate"},
        {{"palette", "#6E56CF", "--simulate", "deutan:1.5"},
         "bad severity '1.5' in --simulate (use a number from 0 to 1"},
        {{"palette", "#6E56CF", "--simulate", "deutan:-0.1"}, "bad severity '-0.1'"},
        {{"palette", "#6E56CF", "--simulate", "deutan:"}, "bad severity ''"},
        {{"palette", "#6E56CF", "--simulate", "deutan:0.5x"}, "bad severity '0.5x'"},
        {{"palette", "#6E56CF", "--simulate", "deutan:nan"}, "bad severity 'nan'"},
        {{"palette", "#6E56CF", "--simulate"}, "option '--simulate' needs a value"},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// Every colour a format writes, as red, green, blue bytes: #RRGGBB texts, GIMP palette lines and
// the JSON form's channel numbers.
std::vector<std::array<int, 3>> colorsIn(const std::string& out) {
    // Three passes over the same text each look for one notation and add what they find.
    // Duplicates are kept, so the size counts mentions, not distinct colours.
    std::vector<std::array<int, 3>> colors;
    for (std::size_t i = out.find('#'); i != std::string::npos; i = out.find('#', i + 1)) {
        unsigned r, g, b;
        // %2x also accepts a single digit, so "#12345;" would scan as three numbers. Requiring a
        // hex digit in the sixth place rules that out, and the size check keeps the access inside
        // the text.
        if (i + 7 <= out.size() && std::isxdigit(static_cast<unsigned char>(out[i + 6])) &&
            std::sscanf(out.c_str() + i, "#%2x%2x%2x", &r, &g, &b) == 3)
            colors.push_back({int(r), int(g), int(b)});
    }
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        int r, g, b;
        char tab;
        // %c does not skip spaces, so the tab must directly follow the third number, as it does in
        // "208  49  45" before the colour's name. Other lines that begin with three numbers are
        // ignored.
        if (std::sscanf(line.c_str(), "%d %d %d%c", &r, &g, &b, &tab) == 4 && tab == '\t')
            colors.push_back({r, g, b});
    }
    // Text that is not JSON gives an empty document, whose object has no members, so the walk
    // below adds nothing.
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(out));
    // Held in a std::function so that the lambda can call itself for nested values.
    std::function<void(const QJsonValue&)> walk = [&](const QJsonValue& v) {
        // An object with a "red" member counts as a colour and is not searched further; other
        // objects and arrays are searched through their children.
        if (v.isObject() && v.toObject().contains("red")) {
            const QJsonObject o = v.toObject();
            colors.push_back({int(std::lround(o["red"].toDouble() * 255)),
                              int(std::lround(o["green"].toDouble() * 255)),
                              int(std::lround(o["blue"].toDouble() * 255))});
        } else if (v.isObject()) {
            for (const auto& child : v.toObject())
                walk(child);
        } else if (v.isArray()) {
            for (const auto& child : v.toArray())
                walk(child);
        }
    };
    walk(json.object());
    return colors;
}

// Achromatopsia turns every colour grey, so whatever a format writes, it writes only greys; and
// no name or id changes (the JSON differs from the plain palette's in channel numbers only).
TEST_F(Cli, PaletteSimulatesItsColorsInEveryFormat) {
    // These six formats are text in a notation that colorsIn can read.
    for (const char* format : {"text", "json", "css", "gpl", "tokens", "tailwind"}) {
        const CliRun plain = run({"palette", "#6E56CF", "--format", format});
        const CliRun gray = run({"palette", "#6E56CF", "--format", format, "--simulate", "achromatopsia"});
        ASSERT_EQ(gray.exitCode, 0) << format << gray.err;
        const auto colors = colorsIn(gray.out);
        // Without a lower bound, a format in which no colour was recognised would pass the loop
        // below with nothing checked.
        EXPECT_GE(colors.size(), 10u) << format;
        // Channels may differ by one step, which leaves room for rounding each of them to a byte.
        for (const auto& [r, g, b] : colors)
            EXPECT_TRUE(std::abs(r - g) <= 1 && std::abs(g - b) <= 1)
                << format << ' ' << r << ' ' << g << ' ' << b;
        EXPECT_NE(gray.out, plain.out) << format;
        // At severity 0 the simulation must not alter a single byte.
        EXPECT_EQ(run({"palette", "#6E56CF", "--format", format, "--simulate", "deutan:0"}).out, plain.out)
            << format;
    }
    // Strips what a number can consist of, including the sign and the 'e' of an exponent such as
    // 1e-05. Letters 'e' in names go too, but from both texts alike, so the comparison still
    // holds.
    auto withoutNumbers = [](const std::string& s) {
        std::string out;
        for (char c : s)
            if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != 'e')
                out += c;
        return out;
    };
    const std::string plain = run({"palette", "#6E56CF", "--format", "json"}).out;
    // The kind of vision is also accepted under its long name with a capital letter.
    const std::string deutan =
        run({"palette", "#6E56CF", "--format", "json", "--simulate", "Deuteranopia:0.7"}).out;
    EXPECT_NE(deutan, plain);
    EXPECT_EQ(withoutNumbers(deutan), withoutNumbers(plain));
    // The colour is still called Violet, although its hex value is now the simulated one: the name
    // belongs to the original colour.
    EXPECT_NE(run({"palette", "#6E56CF", "--simulate", "protan"}).out.find("Violet  #"), std::string::npos);
}

} // namespace

namespace {

// -o writes the file Export writes; ase is binary and only ever goes to a file.
TEST_F(Cli, OutputFileAndTheBinaryAseFormat) {
    // Without -o the binary format is refused, even though standard output is a pipe here; it has
    // to be asked for with `-o -`.
    const CliRun refused = run({"palette", "#6E56CF", "--format", "ase"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err.substr(0, refused.err.find('\n')),
              "huewick-cli: --format ase writes a binary file: give it with -o FILE (or -o - into a pipe)");

    // Generated in the test itself, to give the expected bytes for the files below.
    const huewick::GeneratedPalette palette =
        huewick::PaletteGenerator::generate(*huewick::RGBAColor::fromHex("#6E56CF"));
    const QString ase = home.filePath("Violet.ase");
    const CliRun written = run({"palette", "#6E56CF", "--format", "ase", "-o", ase});
    EXPECT_EQ(written.exitCode, 0) << written.err;
    // With -o the palette goes to the file and standard output stays empty.
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(read(ase), QByteArray::fromStdString(huewick::SwatchExchange::write(palette)));

    // Other formats: the bytes of standard output, Tailwind's object as a module.
    const QString css = home.filePath("Violet.css");
    EXPECT_EQ(run({"palette", "#6E56CF", "--format=css", "--output", css}).exitCode, 0);
    EXPECT_EQ(read(css).toStdString(), run({"palette", "#6E56CF", "--format", "css"}).out);
    const QString js = home.filePath("Violet.js");
    EXPECT_EQ(run({"palette", "#6E56CF", "--format", "tailwind", "-o", js}).exitCode, 0);
    // The file holds the standard output's object without its last character, between
    // "module.exports = " and ";" with a line break, so that it can be loaded as a module.
    EXPECT_EQ(read(js).toStdString(), "module.exports = " +
                                          huewick::PaletteFormats::tailwind(palette).substr(
                                              0, huewick::PaletteFormats::tailwind(palette).size() - 1) +
                                          ";\n");

    // A folder that does not exist is not created for the output: the run exits with 1 and passes
    // on the system's reason.
    const QString nowhere = home.filePath("missing/Violet.ase");
    const CliRun failed = run({"palette", "#6E56CF", "--format", "ase", "-o", nowhere}, kEnglishSystemTexts);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err,
              "huewick-cli: Could not write " + nowhere.toStdString() + ": No such file or directory\n");
}

// A macro ending in a string literal, so that a file name written after it joins it at compile
// time: IMAGE_DATA "stripes.png" is one literal.
#define IMAGE_DATA HUEWICK_TEST_DATA "/image/"

// Checks the same three colours in each format of `image`. They come in order of their share of
// the picture, which text, css and gpl show in percent and JSON as a fraction.
TEST_F(Cli, ImagePrintsItsColorsLargestFirstInEveryFormat) {
    // stripes.png: 200 × 50 pixels, half coral, 30 % blue, 20 % gold.
    const QString stripes = IMAGE_DATA "stripes.png";
    const CliRun text = run({"image", stripes});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.err, "");
    EXPECT_EQ(text.out, "#D0312D  50 %  Coral\n#1F4E9C  30 %  Blue\n#F2C12E  20 %  Pale Gold\n");

    const CliRun json = run({"image", stripes, "--format", "json"});
    EXPECT_EQ(json.exitCode, 0);
    const QJsonArray colors = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).array();
    ASSERT_EQ(colors.size(), 3);
    EXPECT_EQ(colors[1].toObject()["hex"].toString(), "#1F4E9C");
    EXPECT_EQ(colors[1].toObject()["name"].toString(), "Blue");
    EXPECT_DOUBLE_EQ(colors[1].toObject()["share"].toDouble(), 0.3);

    // The channels are right-aligned to three places and end in a tab. They are the same bytes as
    // in the text form: #D0312D is 208, 49, 45.
    EXPECT_EQ(run({"image", stripes, "--format", "gpl"}).out,
              "GIMP Palette\nName: Huewick \u2014 stripes.png\nColumns: 8\n"
              "208  49  45\tCoral 50 %\n 31  78 156\tBlue 30 %\n242 193  46\tPale Gold 20 %\n");
    EXPECT_EQ(run({"image", stripes, "--format=css"}).out,
              "/* Huewick \u2014 colors from stripes.png */\n:root {\n"
              "  --huewick-image-1: #D0312D; /* Coral, 50 % */\n"
              "  --huewick-image-2: #1F4E9C; /* Blue, 30 % */\n"
              "  --huewick-image-3: #F2C12E; /* Pale Gold, 20 % */\n}\n");
    // Two colours asked for: blue, farthest from the others, stays; coral and gold become one
    // colour between them, with both their shares.
    const CliRun two = run({"image", stripes, "--count=2"});
    EXPECT_EQ(std::count(two.out.begin(), two.out.end(), '\n'), 2) << two.out;
    EXPECT_EQ(two.out.substr(two.out.find('\n') + 1), "#1F4E9C  30 %  Blue\n");
    // Skips the seven characters of the merged colour's hex text, whose value is left open, and
    // checks its share: 50 % of coral and 20 % of gold make 70 %.
    EXPECT_EQ(two.out.substr(7, 6), "  70 %");
    // The same image always gives the same bytes, in any locale.
    EXPECT_EQ(run({"image", IMAGE_DATA "photo.jpg", "--format", "json"}).out,
              run({"image", IMAGE_DATA "photo.jpg", "--format", "json"}, {{"LC_ALL", "de_DE.UTF-8"}}).out);
}

TEST_F(Cli, ImageSvgIsDrawnWithoutWhatItRefersTo) {
    // A violet square and a gold circle; its <image> elements name stripes.png and a system file,
    // which are not read.
    const CliRun logo = run({"image", IMAGE_DATA "logo.svg"});
    EXPECT_EQ(logo.exitCode, 0) << logo.err;
    EXPECT_EQ(logo.out, "#6E56CF  67 %  Violet\n#F2C12E  33 %  Pale Gold\n");
}

// Each unusable picture ends with exit code 2, one line on standard error and nothing on standard
// output. The message names the file without its folder, or gives the reason when the file is an
// image but has no usable colours or too many pixels.
TEST_F(Cli, BadImagesExitTwoWithOneLine) {
    // Opening a named pipe that has no writer normally blocks. If the CLI tried to read it that
    // way, `run` would reach its time limit instead of getting an answer.
    ASSERT_EQ(::mkfifo(home.filePath("pipe.png").toLocal8Bit().constData(), 0600), 0);
    QDir(home.path()).mkdir("folder.png");
    // bomb.png declares 20000 × 6000, which is 120 million pixels, so its size alone is reason to
    // refuse it.
    const struct {
        QString file;
        std::string message;
    } cases[] = {
        {IMAGE_DATA "empty.png", "Not an image: empty.png"},
        {IMAGE_DATA "notimage.png", "Not an image: notimage.png"},
        {IMAGE_DATA "truncated.jpg", "Not an image: truncated.jpg"},
        {IMAGE_DATA "truncated.png", "Not an image: truncated.png"},
        {IMAGE_DATA "truncated.gif", "Not an image: truncated.gif"},
        {IMAGE_DATA "bomb.png", "The image is too large: 20000\u00D76000"},
        {IMAGE_DATA "zero.svg", "The image has no visible colors"},
        {IMAGE_DATA "clear.png", "The image has no visible colors"},
        {home.filePath("missing.png"), "Not an image: missing.png"},
        {home.filePath("pipe.png"), "Not an image: pipe.png"},
        {home.filePath("folder.png"), "Not an image: folder.png"},
    };
    for (const auto& c : cases) {
        const CliRun r = run({"image", c.file});
        EXPECT_EQ(r.exitCode, 2) << c.file.toStdString();
        EXPECT_EQ(r.err, "huewick-cli: " + c.message + "\n") << c.file.toStdString();
        EXPECT_EQ(r.out, "");
    }
}

// A wrong number of files, a bad count and an unknown format are usage errors. The counts 0 and 17
// lie just outside the accepted range of 1 to 16, and "3x" shows that trailing text is not
// ignored.
TEST_F(Cli, ImageUsageErrors) {
    const struct {
        QStringList args;
        std::string first;
    } cases[] = {
        {{"image"}, "huewick-cli: image needs a FILE"},
        {{"image", "a.png", "b.png"}, "huewick-cli: image takes one FILE"},
        {{"image", IMAGE_DATA "stripes.png", "--count", "0"},
         "huewick-cli: bad count '0' (use a whole number from 1 to 16)"},
        {{"image", IMAGE_DATA "stripes.png", "--count", "17"},
         "huewick-cli: bad count '17' (use a whole number from 1 to 16)"},
        {{"image", IMAGE_DATA "stripes.png", "--count", "3x"},
         "huewick-cli: bad count '3x' (use a whole number from 1 to 16)"},
        {{"image", IMAGE_DATA "stripes.png", "--format", "ase"},
         "huewick-cli: unknown format 'ase' (use text, json, css or gpl)"},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        // Compares the first line alone, so further help text may follow it.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.first);
    }
}

} // namespace

namespace {

// settings: list, get and set of the three keys, what each refuses, and the files set writes.
TEST_F(Cli, SettingsListGetAndSet) {
    // The defaults, printed before any setting has been written to this home folder.
    EXPECT_EQ(run({"settings"}).out, "shortcut off\nstart-at-login off\ncopy-format hex\n");
    // Run in order on the same configuration. The three valid changes come first and the refused
    // ones after them, so the listing that follows also shows that a refusal changes nothing.
    const struct {
        QStringList args;
        int exitCode;
        const char* inErr;
    } sets[] = {
        {{"settings", "set", "shortcut", "ctrl+ALT+c"}, 0, ""},
        {{"settings", "set", "copy-format", "oklch"}, 0, ""},
        {{"settings", "set", "start-at-login", "on"}, 0, ""},
        {{"settings", "set", "shortcut", "C"}, 2, "not a shortcut: 'C'"},
        {{"settings", "set", "shortcut", "Shift+C"}, 2, "not a shortcut"},
        {{"settings", "set", "shortcut", "Ctrl+Ctrl+C"}, 2, "not a shortcut"},
        {{"settings", "set", "copy-format", "cmyk"}, 2, "copy-format is hex, rgb, hsl or oklch"},
        {{"settings", "set", "start-at-login", "yes"}, 2, "start-at-login is on or off"},
        {{"settings", "set", "theme", "dark"}, 2, "unknown setting 'theme'"},
        {{"settings", "get"}, 2, "settings takes list, get KEY or set KEY VALUE"},
    };
    for (const auto& c : sets) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString() << r.err;
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
    }
    // The shortcut typed as "ctrl+ALT+c" is stored in its standard spelling.
    EXPECT_EQ(run({"settings", "list"}).out, "shortcut Ctrl+Alt+C\nstart-at-login on\ncopy-format oklch\n");
    EXPECT_EQ(run({"settings", "get", "shortcut"}).out, "Ctrl+Alt+C\n");
    // Turning start-at-login on writes a desktop entry into the autostart folder under
    // XDG_CONFIG_HOME, which `run` points at the home folder's "config".
    const QByteArray entry = read(home.path() + "/config/autostart/io.github.huewick.Huewick.desktop");
    EXPECT_TRUE(entry.contains("Exec=huewick --autostart\n"));
    EXPECT_FALSE(entry.contains("Hidden"));
    EXPECT_EQ(run({"settings", "set", "shortcut", "off"}).exitCode, 0);
    EXPECT_EQ(run({"settings", "set", "start-at-login", "off"}).exitCode, 0);
    // Switching two settings off leaves the third, copy-format, as it was set.
    EXPECT_EQ(run({"settings", "list"}).out, "shortcut off\nstart-at-login off\ncopy-format oklch\n");

    // An entry changed by hand is shown as such and left alone.
    QDir().mkpath(home.path() + "/config/autostart");
    QFile hand(home.path() + "/config/autostart/io.github.huewick.Huewick.desktop");
    ASSERT_TRUE(hand.open(QIODevice::WriteOnly));
    // Starts another program path than the entry the CLI writes, which is what marks it as changed
    // by hand.
    hand.write("[Desktop Entry]\nType=Application\nExec=/opt/huewick --autostart\n");
    hand.close();
    EXPECT_EQ(run({"settings", "get", "start-at-login"}).out, "on (changed by hand)\n");
    const CliRun off = run({"settings", "set", "start-at-login", "off"});
    // Exit code 1, not 2: "off" is a valid value, but the command declines to touch the user's
    // entry.
    EXPECT_EQ(off.exitCode, 1);
    EXPECT_NE(off.err.find("was changed by hand; it is left as it is"), std::string::npos) << off.err;
    EXPECT_TRUE(read(hand.fileName()).contains("/opt/huewick"));
}

// Every output is the same bytes in a German session as in C.UTF-8: no decimal comma in a ratio, a
// detail text ("17.5:1 contrast"), a CSS text or a JSON number.
TEST_F(Cli, OutputsAreTheSameInEveryLocale) {
    const huewick::test::GermanNumbers german; // only to learn whether the locale is installed
    // Without the locale installed, the German runs would not use a decimal comma, and equal
    // outputs would prove nothing.
    if (!german.active())
        GTEST_SKIP() << huewick::test::kGermanLocale
                     << " is not installed (scripts/install-deps generates it)";
    const QStringList commands[] = {
        {"contrast", "#6E56CF", "#FFFFFF"},
        {"contrast", "#6E56CF", "#FFFFFF", "--format", "json"},
        {"parse", "oklch(60% 0.1 30 / 0.425494)", "--format", "oklch"},
        {"parse", "hsl(233.7 74% 56.9% / 0.424)", "--format", "hsl"},
        {"parse", "rgb(10 20 30 / 50%)", "--format", "json"},
    };
    // Five commands with decimals in their input or output, and then `palette` in six formats: 11
    // commands, each run in both locales.
    std::vector<QStringList> all(std::begin(commands), std::end(commands));
    for (const char* format : {"text", "json", "css", "gpl", "tokens", "tailwind"})
        all.push_back({"palette", "#6E56CF", "--format", format});
    for (const QStringList& args : all) {
        // LC_ALL overrides the other locale variables, so what the session has set in LANG or
        // LC_NUMERIC has no effect on either run.
        const CliRun inC = run(args, {{"LC_ALL", "C.UTF-8"}});
        const CliRun inGerman = run(args, {{"LC_ALL", huewick::test::kGermanLocale}});
        ASSERT_EQ(inC.exitCode, 0) << args.join(' ').toStdString() << ": " << inC.err;
        EXPECT_EQ(inGerman.out, inC.out) << args.join(' ').toStdString();
    }
    // Equality alone would also hold if both outputs had the same wrong separator, so two German
    // outputs are checked for the decimal point itself.
    EXPECT_NE(run({"contrast", "#6E56CF", "#FFFFFF"}, {{"LC_ALL", huewick::test::kGermanLocale}})
                  .out.find("WCAG 2 ratio      5.39:1\n"),
              std::string::npos);
    EXPECT_NE(run({"palette", "#6E56CF", "--format", "json"}, {{"LC_ALL", huewick::test::kGermanLocale}})
                  .out.find("\"detail\" : \"17.5:1 contrast\""),
              std::string::npos);
}

} // namespace
