// Runs the real huewick-cli with its data and config folders in a temporary folder.
#include "persistence/jsoncodec.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class Cli : public ::testing::Test {
protected:
    QTemporaryDir home;
    QString dataDir() const { return home.path() + "/data"; }
    QString savedFile() const { return dataDir() + "/Huewick/saved-palettes.json"; }

    CliRun run(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", dataDir());
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.remove("NO_COLOR");
        p.setProcessEnvironment(env);
        p.start(HUEWICK_CLI, args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
    }

    void writeSaved(const std::vector<huewick::SavedPalette>& palettes) {
        QDir().mkpath(dataDir() + "/Huewick");
        QFile f(savedFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(huewick::JsonCodec::encodeSavedPalettes(palettes).bytes.value()));
    }

    QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(Cli, PaletteRefusesWhatIsNotAColor) {
    for (const char* input : {"#GGGGGG", "#FFF", "", "6E 56CF"}) {
        const CliRun r = run({"palette", input});
        EXPECT_EQ(r.exitCode, 2) << input;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("huewick-cli: not a color: '") + input + "' (use #RRGGBB or #RRGGBBAA)\n");
    }
    // A line break in the input is shown escaped, so the message stays one line.
    EXPECT_EQ(run({"palette", "#GG\nGGGG"}).err, "huewick-cli: not a color: '#GG\\nGGGG' (use #RRGGBB or #RRGGBBAA)\n");
}

TEST_F(Cli, UsageErrorsHelpAndVersion) {
    struct {
        QStringList args;
        int exitCode;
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
    };
    for (auto& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_NE(r.out.find(c.inOut), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
    }
}

TEST_F(Cli, PaletteJsonIsTheWholeGeneratedPaletteAndOneNewline) {
    const CliRun r = run({"palette", "#6E56CF", "--format", "json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_GT(r.out.size(), 2u);
    EXPECT_EQ(r.out.rfind("{\n  \"darkTheme\" : {", 0), 0u);
    EXPECT_EQ(r.out.substr(r.out.size() - 2), "}\n");
    EXPECT_EQ(run({"palette", "6e56cf", "--format=json"}).out, r.out);
}

TEST_F(Cli, TextHasNoColourCodesWhenPiped) {
    const CliRun r = run({"palette", "#6E56CF"});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.rfind("Violet  #6E56CF\n", 0), 0u);
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
    EXPECT_NE(r.out.find("  Complement    #767300  +180\u00B0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  On primary    #FBFBFC  5.2:1 contrast\n"), std::string::npos);
}

TEST_F(Cli, SaveListInstallDelete) {
    CliRun r = run({"save", "#6E56CF"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Saved and installed Huewick.gpl\n");
    EXPECT_TRUE(QFile::exists(dataDir() + "/Huewick/palettes/Huewick.gpl"));

    const QByteArray file = read(savedFile());
    const auto decoded = huewick::JsonCodec::decodeSavedPalettes(std::string_view(file.constData(), file.size()));
    ASSERT_TRUE(decoded.palettes);
    ASSERT_EQ(decoded.palettes->size(), 1u);
    const std::string id = decoded.palettes->front().id.toString();

    r = run({"list", "--format", "json"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, file.toStdString() + "\n");
    r = run({"list"});
    EXPECT_EQ(r.out.rfind(id + "  Violet  ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("  47 colors\n"), std::string::npos) << r.out;

    r = run({"install", QString::fromStdString(id).toLower()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Installed Huewick.gpl\n");

    r = run({"delete", "00000000-0000-0000-0000-000000000000"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "huewick-cli: no saved palette with id 00000000-0000-0000-0000-000000000000\n");

    r = run({"delete", QString::fromStdString(id)});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Deleted Violet\n");
    EXPECT_EQ(read(savedFile()), QByteArray("[\n\n]"));
}

// The exit status comes from the command's outcome, never from its text: statuses carry palette
// names, and a name may read like a failure.
TEST_F(Cli, PaletteNamesThatReadLikeFailuresStillSucceed) {
    const char* names[] = {"Build failed: red", "Save failed: ", "could not", "Saved palettes could not be loaded",
                           "Saved, but install failed: x"};
    std::vector<huewick::SavedPalette> palettes;
    for (const char* name : names) {
        const auto id = huewick::Uuid::fromString("00000000-0000-4000-8000-00000000000" +
                                                  std::to_string(palettes.size() + 1));
        palettes.push_back({id.value(), name, huewick::Timestamp{}, *huewick::RGBAColor::fromHex("#6E56CF"),
                            {{"primary", "Primary", *huewick::RGBAColor::fromHex("#6E56CF"), std::nullopt}}});
    }
    writeSaved(palettes);
    for (const auto& p : palettes) {
        const QString id = QString::fromStdString(p.id.toString());
        CliRun r = run({"install", id});
        EXPECT_EQ(r.exitCode, 0) << p.name << ": " << r.err;
        EXPECT_EQ(r.out, "Installed Huewick.gpl\n");
        r = run({"delete", id});
        EXPECT_EQ(r.exitCode, 0) << p.name << ": " << r.err;
        EXPECT_EQ(r.out, "Deleted " + p.name + "\n");
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(Cli, GarbageFileIsReportedThenKeptAsideBySave) {
    QDir().mkpath(dataDir() + "/Huewick");
    QFile f(savedFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("definitely not json");
    f.close();
    CliRun r = run({"list"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Saved palettes could not be loaded\nhuewick-cli: The saved palettes in " + savedFile().toStdString() +
                         " cannot be read: not valid JSON: invalid value at byte 0\n");
    EXPECT_EQ(read(savedFile()), QByteArray("definitely not json"));
    r = run({"save"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const QStringList aside = QDir(dataDir() + "/Huewick").entryList({"saved-palettes.json.unreadable-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(read(dataDir() + "/Huewick/" + aside[0]), QByteArray("definitely not json"));
    EXPECT_EQ(run({"list"}).exitCode, 0);
}

// Every command that needs the saved palettes says why they could not be read, on a second line,
// with the place in the file.
TEST_F(Cli, UnreadableFileSaysWhyOnASecondLine) {
    struct {
        const char* date; // in place of the fixture's createdAt
        std::string why;  // after "cannot be read: "
    } cases[] = {
        {"9999-12-31T23:59:59-23:59",
         "palette [0].createdAt: \"9999-12-31T23:59:59-23:59\" falls outside the years 0000 to 9999 in UTC"},
        // What the file holds reaches the terminal escaped.
        {"2025-01-15T09:30:00Z\\u001b[2J",
         "palette [0].createdAt: \"2025-01-15T09:30:00Z\\x1B[2J\" is not an ISO 8601 date such as 2025-01-15T09:30:00Z"},
    };
    QDir().mkpath(dataDir() + "/Huewick");
    QFile source(HUEWICK_TEST_DATA "/persistence/one-palette.json");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray fixture = source.readAll();
    for (const auto& c : cases) {
        QFile f(savedFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(fixture).replace("2025-01-15T09:30:00Z", c.date));
        f.close();
        const std::string expected = "Saved palettes could not be loaded\nhuewick-cli: The saved palettes in " +
                                     savedFile().toStdString() + " cannot be read: " + c.why + "\n";
        for (const QStringList& args : {QStringList{"list"}, QStringList{"list", "--format", "json"},
                                        QStringList{"install", "3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19"},
                                        QStringList{"delete", "3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19"}}) {
            const CliRun r = run(args);
            EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err, expected) << args.join(' ').toStdString();
        }
    }
}

TEST_F(Cli, SaveIntoAFolderThatCannotBeCreatedFails) {
    QFile blocker(dataDir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // the data folder's path is a file
    blocker.close();
    const CliRun r = run({"save"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Save failed: Could not create folder " + dataDir().toStdString() + "/Huewick: Not a directory\n");
}

TEST_F(Cli, SaveIntoAReadOnlyFolderFailsAndChangesNothing) {
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: folder permissions do not stop writes";
    ASSERT_EQ(run({"save"}).exitCode, 0);
    const QByteArray before = read(savedFile());
    QFile::setPermissions(dataDir() + "/Huewick", QFile::ReadOwner | QFile::ExeOwner);
    const CliRun r = run({"save"});
    QFile::setPermissions(dataDir() + "/Huewick", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.rfind("Save failed: ", 0), 0u) << r.err;
    EXPECT_EQ(read(savedFile()), before);
}

} // namespace
