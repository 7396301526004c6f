#include "app/startuplogic.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

// The version is written once, in project(NUV VERSION ...); the program, the package and the AppStream
// metadata each take it from there.
class TestVersion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyPlaceCarriesTheProgramsVersion_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("Debian package") << QStringLiteral(NUV_CPACK_CONFIG)
                                        << QStringLiteral("set\\(CPACK_PACKAGE_VERSION \"([^\"]*)\"\\)");
        QTest::newRow("AppStream release")
            << QStringLiteral(NUV_METAINFO) << QStringLiteral("<release version=\"([^\"]*)\"");
    }

    void everyPlaceCarriesTheProgramsVersion()
    {
        QFETCH(QString, file);
        QFETCH(QString, pattern);
        QFile source(file);
        QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(file));
        const auto match = QRegularExpression(pattern).match(QString::fromUtf8(source.readAll()));
        QVERIFY2(match.hasMatch(), qPrintable(file));
        QCOMPARE(match.captured(1), QString::fromLatin1(kAppVersion));
    }

    void theCaptionShowsTheVersion()
    {
        QCOMPARE(mainWindowCaption(), QStringLiteral("NUV - V") + QString::fromLatin1(kAppVersion));
    }
};

QTEST_GUILESS_MAIN(TestVersion)
#include "tst_version.moc"
