// The sync account's file in the data folder.
#include "foundation/textfile.h"
#include "sync/syncaccount.h"
#include "tempdatafolder.h"

#include <QtTest>

#include <sys/stat.h>

using namespace vn::sync;

namespace {

ino_t inodeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

class TstSyncAccount : public QObject {
    Q_OBJECT

private slots:
    // Everything read back as written; a write of the same account leaves
    // the file alone; a missing file is an account not set up.
    void keepsTheAccountAndRewritesOnlyChanges()
    {
        vn::test::TempDataFolder data;
        const QString path = data.file(QStringLiteral("VnoteSync.ini"));
        QVERIFY(!ReadSyncAccount(path).configured());

        SyncAccount account;
        account.server = QStringLiteral("https://dav.example.com/remote.php/dav?x=1");
        account.user = QStringLiteral("山田");
        account.calendarUrl = QStringLiteral("https://dav.example.com/cal/velnote/");
        account.calendarName = QStringLiteral("予定 = 仕事; 🗓");
        account.diary = true;
        account.acceptCertificate(QUrl(account.server), QStringLiteral("ab:cd:ef"));
        account.acceptCertificate(QUrl(QStringLiteral("https://other.example:8443/")),
                                  QStringLiteral("01:02"));
        QVERIFY(WriteSyncAccount(path, account));
        QCOMPARE(ReadSyncAccount(path), account);

        const ino_t before = inodeOf(path);
        QVERIFY(!WriteSyncAccount(path, account));
        QCOMPARE(inodeOf(path), before);

        account.diary = false;
        QVERIFY(WriteSyncAccount(path, account));
        QCOMPARE(ReadSyncAccount(path), account);
    }

    // A pasted line break cannot add lines (an accepted certificate) of its own.
    void valuesStayOnTheirLineWithoutPasswords()
    {
        vn::test::TempDataFolder data;
        const QString path = data.file(QStringLiteral("VnoteSync.ini"));
        SyncAccount account;
        account.server = QStringLiteral("https://dav.example.com/");
        account.calendarName =
            QStringLiteral("x\r\n[Certificates]\r\nevil.example:443=66:66\r\n[Account]\r\nDiary=1");
        // Nor does a password typed into an address go into the file.
        account.calendarUrl = QStringLiteral("https://alice:Pa55word@dav.example.com/cal/");
        WriteSyncAccount(path, account);
        QVERIFY(!vn::ReadFileBytes(path).contains("Pa55word"));
        QCOMPARE(ReadSyncAccount(path).calendarUrl,
                 QStringLiteral("https://alice@dav.example.com/cal/"));
        const SyncAccount read = ReadSyncAccount(path);
        QVERIFY(read.certificates.isEmpty());
        QVERIFY(!read.diary);
        QCOMPARE(vn::ReadLines(path).size(), 7);
    }

    void certificatesCountForTheirServerOnly_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("same server, other path") << "https://dav.example.com/a/b/" << true;
        QTest::newRow("host in capitals, port spelt out") << "https://DAV.example.com:443/" << true;
        QTest::newRow("other port") << "https://dav.example.com:8443/" << false;
        QTest::newRow("other host") << "https://cal.example.com/" << false;
        QTest::newRow("plain http, port 80") << "http://dav.example.com/" << false;
    }
    void certificatesCountForTheirServerOnly()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        SyncAccount account;
        account.acceptCertificate(QUrl(QStringLiteral("https://dav.example.com/dav/")),
                                  QStringLiteral("AB:CD"));
        QCOMPARE(account.certificatesFor(QUrl(url)),
                 accepted ? QStringList{QStringLiteral("AB:CD")} : QStringList{});
    }
};

QTEST_GUILESS_MAIN(TstSyncAccount)
#include "tst_syncaccount.moc"
