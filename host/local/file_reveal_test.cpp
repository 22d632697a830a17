// Runs on the private session bus of tools/test-session.sh: the test itself
// plays the file manager, or the desktop's folder handler.
#include "host/local/file_reveal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>

namespace drovix::local {
namespace {

class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QList<QStringList> shown;
public slots:
    void ShowItems(const QStringList& uris, const QString& /*startupId*/) { shown.append(uris); }
};

template <class Done>
bool waitFor(Done done, int milliseconds = 5000) {
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return done();
}

class FileRevealTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "needs a private session bus; run through tools/test-session.sh";
        ASSERT_TRUE(scratch.isValid());
    }

    // The desktop's default folder handler, as the desktop entry and
    // mimeapps.list of the throwaway home name it: it notes what it opened
    // in the file whose path is returned.
    QString installFolderHandler() {
        const QString opened = scratch.filePath("opened.txt");
        const QString handler = scratch.filePath("folder-handler");
        {
            std::ofstream script(handler.toStdString());
            script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << opened.toStdString() << ".part'\nmv '"
                   << opened.toStdString() << ".part' '" << opened.toStdString() << "'\n";
        }
        QFile::setPermissions(handler, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString applications =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/applications";
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QDir().mkpath(applications);
        QDir().mkpath(config);
        std::ofstream(applications.toStdString() + "/drovix-test-folders.desktop")
            << "[Desktop Entry]\nType=Application\nName=Folders\nExec=" << handler.toStdString()
            << " %u\nMimeType=inode/directory;\n";
        std::ofstream(config.toStdString() + "/mimeapps.list")
            << "[Default Applications]\ninode/directory=drovix-test-folders.desktop\n";
        return opened;
    }

    // GIO hands a local folder over as a path or a file URI, as it sees fit.
    static QString openedFolder(const QString& note) {
        QFile file(note);
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QString received = QString::fromUtf8(file.readAll()).trimmed();
        return received.startsWith("file:") ? QUrl(received).toLocalFile() : received;
    }

    QTemporaryDir scratch;
};

TEST_F(FileRevealTest, ShowsTheFileSelectedThroughFileManager1) {
    auto bus = QDBusConnection::sessionBus();
    FakeFileManager fake;
    ASSERT_TRUE(bus.registerObject("/org/freedesktop/FileManager1", &fake, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(kFileManagerBusName));

    const std::string saved = scratch.path().toStdString() + "/啵啵鲸-晒收益-1767225600.png";
    ASSERT_TRUE(revealInFileManager(saved).ok());
    ASSERT_TRUE(waitFor([&] { return !fake.shown.isEmpty(); }));
    EXPECT_EQ(fake.shown.front(),
              QStringList{QUrl::fromLocalFile(QString::fromStdString(saved)).toString(QUrl::FullyEncoded)});

    // A path that does not exist is for the file manager to judge.
    ASSERT_TRUE(revealInFileManager("/nowhere/at all.json").ok());
    ASSERT_TRUE(waitFor([&] { return fake.shown.size() == 2; }));
    EXPECT_EQ(fake.shown.back(), QStringList{"file:///nowhere/at%20all.json"});

    bus.unregisterService(kFileManagerBusName);
    bus.unregisterObject("/org/freedesktop/FileManager1");
}

TEST_F(FileRevealTest, WithoutAFileManagerTheFolderOpensWithItsDefaultHandler) {
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(kFileManagerBusName).value());
    const QString opened = installFolderHandler();
    const QString folder = scratch.filePath("下载");
    QDir().mkpath(folder);
    ASSERT_TRUE(revealInFileManager((folder + "/gone-already.png").toStdString()).ok());
    ASSERT_TRUE(waitFor([&] { return QFile::exists(opened); }));
    EXPECT_EQ(openedFolder(opened), folder);
    EXPECT_TRUE(waitFor([] { return revealsUnderWay() == 0; }));
}

// The file manager is there when the reveal is asked for and gone before the
// event loop runs again. A reveal that asked the bus and sent its message
// within the call would still reach it; one that waits for nothing finds no
// file manager once it asks, and opens the folder.
TEST_F(FileRevealTest, TheCallItselfWaitsForNothingOnTheBus) {
    const QString opened = installFolderHandler();
    auto bus = QDBusConnection::sessionBus();
    FakeFileManager fake;
    ASSERT_TRUE(bus.registerObject("/org/freedesktop/FileManager1", &fake, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(kFileManagerBusName));
    const QString folder = scratch.filePath("下载");
    QDir().mkpath(folder);

    const int earlier = revealsUnderWay();
    ASSERT_TRUE(revealInFileManager((folder + "/啵啵鲸-晒收益-1767225600.png").toStdString()).ok());
    EXPECT_EQ(revealsUnderWay(), earlier + 1);
    bus.unregisterService(kFileManagerBusName);

    EXPECT_TRUE(waitFor([&] { return QFile::exists(opened); })) << "the message went out within the call";
    EXPECT_EQ(openedFolder(opened), folder);
    EXPECT_TRUE(fake.shown.isEmpty());
    bus.unregisterObject("/org/freedesktop/FileManager1");
}

TEST_F(FileRevealTest, ARelativePathIsRefused) {
    const auto shown = revealInFileManager("relative/file.png");
    ASSERT_FALSE(shown.ok());
    EXPECT_NE(shown.error().find("not an absolute path"), std::string::npos) << shown.error();
}

}  // namespace
}  // namespace drovix::local

#include "file_reveal_test.moc"
