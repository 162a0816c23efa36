#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace huewick::test {

// The whole file, or nothing when it cannot be read.
inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeText(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Points XDG_DATA_HOME, XDG_CONFIG_HOME and HOME into a temporary folder for each test, so the
// user's real folders are never touched; restores them afterwards.
class TemporaryHome : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "HOME"})
            m_saved.push_back({var, qgetenv(var), qEnvironmentVariableIsSet(var)});
        qputenv("XDG_DATA_HOME", QFile::encodeName(path("data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
        qputenv("HOME", QFile::encodeName(path("home")));
        ASSERT_TRUE(QDir().mkpath(path("home")));
    }
    void TearDown() override {
        // A failed test may leave a read-only folder behind; QTemporaryDir must be able to remove it.
        QFile::setPermissions(palettes(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const Saved& s : m_saved) {
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QString palettes() const { return path("data/Huewick/palettes"); }

  private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QTemporaryDir m_dir;
    std::vector<Saved> m_saved;
};

} // namespace huewick::test
