// The icon set as the views use it: every name a view asks for is in the
// set, every code point of the set has a drawing in the compiled-in font, and
// no view draws an icon with a text character instead.
#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRawFont>
#include <QRegularExpression>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "host/testing/test_paths.h"

Q_IMPORT_QML_PLUGIN(Drovix_ControlsPlugin)

namespace {

QString sourceDir() { return QString::fromStdString(drovix::test_paths::sourceDir()); }

QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// name -> code point, as Icons.qml lists them.
std::map<QString, uint> iconCodes() {
    std::map<QString, uint> codes;
    static const QRegularExpression entry(QStringLiteral(R"re("([a-z-]+)":\s*0x([0-9a-f]+))re"));
    auto it = entry.globalMatch(readAll(sourceDir() + QStringLiteral("/interface/controls/Icons.qml")));
    while (it.hasNext()) {
        const auto match = it.next();
        codes[match.captured(1)] = match.captured(2).toUInt(nullptr, 16);
    }
    return codes;
}

// Every QML file of the program's views and controls, with its text.
std::map<QString, QString> qmlSources() {
    std::map<QString, QString> files;
    for (const char* folder : {"/interface", "/qml"}) {
        QDirIterator it(sourceDir() + QLatin1String(folder), {QStringLiteral("*.qml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files[path.mid(sourceDir().size() + 1)] = readAll(path);
        }
    }
    return files;
}

// The line without a trailing // comment (a comment may name a character).
QString code(const QString& line) {
    const qsizetype comment = line.indexOf(QLatin1String("// "));
    return comment < 0 ? line : line.left(comment);
}

TEST(IconSet, EveryCodePointHasADrawingInTheFont) {
    QFile font(QStringLiteral(":/drovix/icons/MaterialIcons-Regular.ttf"));
    ASSERT_TRUE(font.open(QIODevice::ReadOnly)) << "the icon font is not in the controls' resources";
    const QRawFont raw(font.readAll(), 18);
    ASSERT_TRUE(raw.isValid());
    const auto codes = iconCodes();
    ASSERT_GT(codes.size(), 40u);
    for (const char* wanted : {"eye", "eye-off", "calendar", "download", "upload", "restore", "keyboard", "close",
                               "settings", "delete"}) {
        EXPECT_TRUE(codes.count(QString::fromLatin1(wanted))) << wanted;
    }
    for (const auto& [name, point] : codes) EXPECT_TRUE(raw.supportsCharacter(point)) << name.toStdString();
}

TEST(IconSet, EveryNameTheViewsAskForIsInTheSet) {
    const auto codes = iconCodes();
    // `icon: "x"`, `name: "x"`, either side of a condition, and the title
    // bar's key-to-icon table.
    static const QRegularExpression use(
        QStringLiteral(R"re(\b(?:icon|name)\s*:\s*(.*)$)re"));
    static const QRegularExpression literal(QStringLiteral(R"re("([a-z][a-z-]*)")re"));
    int checked = 0;
    for (const auto& [file, text] : qmlSources()) {
        // The title bar's table runs over three lines; every literal in it names an icon.
        const bool iconTable = file.endsWith(QLatin1String("holdings/TitleBar.qml"));
        for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
            const QString line = code(rawLine);
            if (line.contains(QLatin1String("Accessible.name")) || line.contains(QLatin1String("required property"))) continue;
            const auto found = use.match(line);
            const bool tableLine = iconTable && (line.contains(QLatin1String("settings: \""))
                                                 || line.contains(QLatin1String("pinned: \"")));
            if (!found.hasMatch() && !tableLine) continue;
            auto it = literal.globalMatch(found.hasMatch() ? found.captured(1) : line);
            while (it.hasNext()) {
                const QString name = it.next().captured(1);
                ++checked;
                EXPECT_TRUE(codes.count(name)) << file.toStdString() << ": no icon \"" << name.toStdString() << "\"";
            }
        }
    }
    EXPECT_GT(checked, 40);
}

TEST(IconSet, NoViewDrawsAnIconWithATextCharacter) {
    // The characters that once stood in for icons, and the like: a chosen
    // chip's check and an outside link's arrow are icons of the set too.
    const QString standIns = QStringLiteral("✦≡⚙♥☾⚒⇡⤒—●○■⚿⇪▦✉♫⛨⌂⏻ⓘ☰✕×↻↺⇅⌕◉◌▤▾▴‹›•🗑🎧🔊⍾◔□−✓✔↗↘➚");
    for (const auto& [file, text] : qmlSources()) {
        int number = 0;
        for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
            ++number;
            const QString line = code(rawLine);
            // The holdings panel's title mark: "讯" once stood for the news.
            if (line.contains(QLatin1String("\"讯\""))) ADD_FAILURE() << file.toStdString() << ":" << number;
            static const QRegularExpression glyph(QStringLiteral(R"re(\bglyph:\s*"[^"]+")re"));
            if (glyph.match(line).hasMatch())
                ADD_FAILURE() << file.toStdString() << ":" << number << " names a character, not an icon";
            for (const QChar c : standIns) {
                // Inside a string only: an em dash in a comment or an operator is not drawn.
                static const QRegularExpression strings(QStringLiteral(R"re("[^"]*")re"));
                auto it = strings.globalMatch(line);
                while (it.hasNext()) {
                    if (it.next().captured(0).contains(c))
                        ADD_FAILURE() << file.toStdString() << ":" << number << " draws \"" << QString(c).toStdString() << "\"";
                }
            }
        }
    }
}

TEST(IconSet, NoViewModelHandsAViewACheckOrArrowCharacter) {
    // A view-model's text lands in a view as it is, so a check or an arrow
    // there is drawn as a character just the same.
    const QString marks = QStringLiteral("✓✔↗➚");
    QDirIterator it(sourceDir() + QStringLiteral("/interface"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    int read = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("_test.cpp"))) continue;
        ++read;
        int number = 0;
        for (const QString& line : readAll(path).split(QLatin1Char('\n'))) {
            ++number;
            for (const QChar c : marks)
                if (code(line).contains(c)) ADD_FAILURE() << path.toStdString() << ":" << number << " hands out \"" << QString(c).toStdString() << "\"";
        }
    }
    EXPECT_GT(read, 50);
}

TEST(IconSet, UnknownNameDrawsNothing) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Drovix.Controls
        Item {
            property string known: Icons.glyph("eye")
            property string unknown: Icons.glyph("no-such-icon")
            property string family: Icons.family
        }
    )", QUrl(QStringLiteral("qrc:/test/Names.qml")));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    EXPECT_EQ(root->property("known").toString(), QString(QChar(0xe8f4)));
    EXPECT_EQ(root->property("unknown").toString(), QString());
    EXPECT_EQ(root->property("family").toString(), QStringLiteral("Material Icons"));
}

}  // namespace
