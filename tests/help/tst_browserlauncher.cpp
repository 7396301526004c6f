#include "help/browserlauncher.h"
#include "help/weblinks.h"
#include "support/nuvtestmain.h"
#include "support/xdgbrowserfixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace BrowserLookup;

class TestBrowserLauncher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandArguments_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("expected");

        const QString a = QStringLiteral("www.qelmar.example");
        QTest::newRow("%u alone") << QStringLiteral("firefox %u") << a << QStringList {u"firefox"_s, a};
        QTest::newRow("fixed arguments before the address")
            << QStringLiteral("browser --new-window -P default %u") << a
            << QStringList {u"browser"_s, u"--new-window"_s, u"-P"_s, u"default"_s, a};
        QTest::newRow("no field code: the address is appended")
            << QStringLiteral("browser --new-tab") << a << QStringList {u"browser"_s, u"--new-tab"_s, a};
        QTest::newRow("%U and %F take the address too")
            << QStringLiteral("browser %U") << a << QStringList {u"browser"_s, a};
        QTest::newRow("%f") << QStringLiteral("browser %f") << a << QStringList {u"browser"_s, a};
        QTest::newRow("other field codes dropped")
            << QStringLiteral("browser %i %c %k %u %d") << a << QStringList {u"browser"_s, a};
        QTest::newRow("%% is a percent sign")
            << QStringLiteral("browser --zoom=100%% %u") << a << QStringList {u"browser"_s, u"--zoom=100%"_s, a};
        QTest::newRow("code inside a word")
            << QStringLiteral("browser --url=%u") << a << QStringList {u"browser"_s, u"--url="_s + a};
        QTest::newRow("quoted program with a blank")
            << QStringLiteral("\"/opt/My Browser/run\" %u") << a << QStringList {u"/opt/My Browser/run"_s, a};
        QTest::newRow("escapes inside quotes") << QStringLiteral("run \"say \\\"hi\\\" \\\\ \\$HOME \\`x\\`\" %u") << a
                                               << QStringList {u"run"_s, u"say \"hi\" \\ $HOME `x`"_s, a};
        QTest::newRow("codes inside quotes stay as they are")
            << QStringLiteral("run \"%u\"") << a << QStringList {u"run"_s, u"%u"_s, a};
        QTest::newRow("address with ; blanks, quotes and a command")
            << QStringLiteral("browser %u") << QStringLiteral("a.example/x; touch /tmp/p \"q\" 'z' $(id) %u")
            << QStringList {u"browser"_s, u"a.example/x; touch /tmp/p \"q\" 'z' $(id) %u"_s};
        QTest::newRow("open quote") << QStringLiteral("\"browser %u") << a << QStringList();
        QTest::newRow("only field codes") << QStringLiteral("%i %c") << a << QStringList();
    }

    void commandArguments()
    {
        QFETCH(QString, exec);
        QFETCH(QString, address);
        QFETCH(QStringList, expected);
        QCOMPARE(BrowserLookup::commandArguments(exec, address), expected);
    }

    void execLine_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << QStringLiteral("[Desktop Entry]\nExec=firefox %u\n") << QStringLiteral("firefox %u");
        QTest::newRow("string escapes") << QStringLiteral("[Desktop Entry]\nExec=run\\s\"a\\\\\\\\b\" %u\n")
                                        << QStringLiteral("run \"a\\\\b\" %u");
        QTest::newRow("only the entry group") << QStringLiteral("[Desktop Action new]\nExec=other\n[Desktop Entry]\n"
                                                                "Exec[de]=localised\nExec=main %u\n")
                                              << QStringLiteral("main %u");
        QTest::newRow("hidden") << QStringLiteral("[Desktop Entry]\nHidden=true\nExec=firefox %u\n") << QString();
        QTest::newRow("no Exec") << QStringLiteral("[Desktop Entry]\nName=Browser\n") << QString();
    }

    void execLine()
    {
        QFETCH(QString, entry);
        QFETCH(QString, expected);
        QCOMPARE(BrowserLookup::execLine(entry), expected);
    }

    void associatedIds()
    {
        const QString list = QStringLiteral("[Added Associations]\ntext/html=added.desktop;\n"
                                            "[Default Applications]\ntext/plain=editor.desktop\n"
                                            "text/html = first.desktop; second.desktop;;\n");
        QCOMPARE(
            BrowserLookup::associatedIds(list, QStringLiteral("Default Applications"), QStringLiteral("text/html")),
            QStringList({u"first.desktop"_s, u"second.desktop"_s}));
        QCOMPARE(BrowserLookup::associatedIds(list, QStringLiteral("Added Associations"), QStringLiteral("text/html")),
            QStringList({u"added.desktop"_s}));
        QVERIFY(BrowserLookup::associatedIds(list, QStringLiteral("Removed Associations"), QStringLiteral("text/html"))
                    .isEmpty());
    }

    void mimeAppsListsInOrder()
    {
        QCOMPARE(BrowserLookup::mimeAppsLists(QStringLiteral("/ch"), {QStringLiteral("/cd")}, QStringLiteral("/dh"),
                     {QStringLiteral("/d1"), QStringLiteral("/d2")}, {QStringLiteral("GNOME")}),
            QStringList({u"/ch/gnome-mimeapps.list"_s, u"/ch/mimeapps.list"_s, u"/cd/gnome-mimeapps.list"_s,
                u"/cd/mimeapps.list"_s, u"/dh/applications/gnome-mimeapps.list"_s, u"/dh/applications/mimeapps.list"_s,
                u"/d1/applications/gnome-mimeapps.list"_s, u"/d1/applications/mimeapps.list"_s,
                u"/d2/applications/gnome-mimeapps.list"_s, u"/d2/applications/mimeapps.list"_s}));
    }

    void desktopEntryInSubfolder()
    {
        XdgBrowserFixture xdg;
        const QString apps = xdg.path(QStringLiteral("usr-share/applications"));
        XdgBrowserFixture::writeFile(apps + QStringLiteral("/kde/web-browser.desktop"), "[Desktop Entry]\n");
        QCOMPARE(BrowserLookup::desktopEntryFile(QStringLiteral("kde-web-browser.desktop"), {apps}),
            apps + QStringLiteral("/kde/web-browser.desktop"));
        QCOMPARE(BrowserLookup::desktopEntryFile(QStringLiteral("missing.desktop"), {apps}), QString());
    }

    void startsTheDefaultBrowser_data()
    {
        QTest::addColumn<QString>("execArguments");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("expected");

        const QString a = QStringLiteral("www.morvan-sermons.example/vessa/supplements.htm");
        QTest::newRow("found with %u") << QStringLiteral("%u") << a << QStringList {a};
        QTest::newRow("fixed arguments before the address") << QStringLiteral("--new-window \"Work Profile\" %u") << a
                                                            << QStringList {u"--new-window"_s, u"Work Profile"_s, a};
        QTest::newRow("a field code to drop") << QStringLiteral("%i %u %c") << a << QStringList {a};
        QTest::newRow("an address with ; blanks and quotes")
            << QStringLiteral("%u") << QStringLiteral("x.example/a; touch \"$HOME/p\" 'b c' `id`")
            << QStringList {u"x.example/a; touch \"$HOME/p\" 'b c' `id`"_s};
    }

    void startsTheDefaultBrowser()
    {
        QFETCH(QString, execArguments);
        QFETCH(QString, address);
        QFETCH(QStringList, expected);

        XdgBrowserFixture xdg;
        const QString exec = xdg.registerRecorder(execArguments);

        BrowserLauncher launcher;
        QVERIFY(launcher.Found);
        QCOMPARE(launcher.OpenCommand, exec);
        QCOMPARE(launcher.OpenUrl(address, 3), 1);
        QVERIFY(xdg.waitForStarts(1));
        QCOMPARE(xdg.starts(), QList<QStringList>({expected}));
    }

    void choosesByPrecedence_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("chosen");

        QTest::newRow("user's list before the system's") << QStringLiteral("user+system") << QStringLiteral("user");
        QTest::newRow("system's list alone") << QStringLiteral("system") << QStringLiteral("system");
        QTest::newRow("an entry without Exec is passed over")
            << QStringLiteral("user-no-exec+system") << QStringLiteral("system");
        QTest::newRow("an entry that is not installed is passed over")
            << QStringLiteral("user-missing+system") << QStringLiteral("system");
        QTest::newRow("the user's own entry before the system's of the same name")
            << QStringLiteral("local-entry") << QStringLiteral("local");
        QTest::newRow("installed entries' own associations last") << QStringLiteral("cache") << QStringLiteral("cache");
        QTest::newRow("a removed association is not taken")
            << QStringLiteral("cache+removed") << QStringLiteral("added");
    }

    void choosesByPrecedence()
    {
        QFETCH(QString, setup);
        QFETCH(QString, chosen);

        XdgBrowserFixture xdg;
        auto entry = [&](const char *id, const char *tag) {
            xdg.writeEntry(QString::fromLatin1(id),
                QStringLiteral("Exec=%1 %2 %u").arg(xdg.quotedScript(), QString::fromLatin1(tag)));
        };
        entry("user.desktop", "user");
        entry("system.desktop", "system");
        entry("cache.desktop", "cache");
        entry("added.desktop", "added");
        xdg.writeEntry(QStringLiteral("noexec.desktop"), QStringLiteral("Name=No command"));
        const QStringList parts = setup.split(u'+');
        if (parts.contains(u"user"))
            xdg.writeDefault(QStringLiteral("config/mimeapps.list"), QStringLiteral("user.desktop"));
        if (parts.contains(u"user-no-exec"))
            xdg.writeDefault(QStringLiteral("config/mimeapps.list"), QStringLiteral("noexec.desktop"));
        if (parts.contains(u"user-missing"))
            xdg.writeDefault(QStringLiteral("config/mimeapps.list"), QStringLiteral("gone.desktop"));
        if (parts.contains(u"system"))
            xdg.writeDefault(QStringLiteral("usr-share/applications/mimeapps.list"), QStringLiteral("system.desktop"));
        if (parts.contains(u"local-entry")) {
            xdg.writeEntry(
                QStringLiteral("system.desktop"), QStringLiteral("Exec=%1 local %u").arg(xdg.quotedScript()), true);
            xdg.writeDefault(QStringLiteral("etc-xdg/mimeapps.list"), QStringLiteral("system.desktop"));
        }
        if (parts.contains(u"cache"))
            XdgBrowserFixture::writeFile(xdg.path(QStringLiteral("usr-share/applications/mimeinfo.cache")),
                "[MIME Cache]\ntext/html=cache.desktop;added.desktop;\n");
        if (parts.contains(u"removed"))
            XdgBrowserFixture::writeFile(
                xdg.path(QStringLiteral("config/mimeapps.list")), "[Removed Associations]\ntext/html=cache.desktop;\n");

        BrowserLauncher launcher;
        QVERIFY(launcher.Found);
        QCOMPARE(launcher.OpenUrl(QStringLiteral("www.tavisham.example"), 3), 1);
        QVERIFY(xdg.waitForStarts(1));
        QCOMPARE(xdg.starts(), QList<QStringList>({{chosen, u"www.tavisham.example"_s}}));
    }

    void nothingAttempted_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("defaultId");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("found");

        QTest::newRow("no registration") << QString() << QString() << QStringLiteral("www.qelmar.example") << false;
        QTest::newRow("registered entry not installed")
            << QString() << QStringLiteral("recorder.desktop") << QStringLiteral("www.qelmar.example") << false;
        QTest::newRow("entry without Exec") << QStringLiteral("Name=Browser") << QStringLiteral("recorder.desktop")
                                            << QStringLiteral("www.qelmar.example") << false;
        QTest::newRow("hidden entry") << QStringLiteral("Hidden=true\nExec=SCRIPT %u")
                                      << QStringLiteral("recorder.desktop") << QStringLiteral("www.qelmar.example")
                                      << false;
        QTest::newRow("empty address") << QStringLiteral("Exec=SCRIPT %u") << QStringLiteral("recorder.desktop")
                                       << QString() << true;
    }

    void nothingAttempted()
    {
        QFETCH(QString, entry);
        QFETCH(QString, defaultId);
        QFETCH(QString, address);
        QFETCH(bool, found);

        XdgBrowserFixture xdg;
        if (!entry.isEmpty())
            xdg.writeEntry(QStringLiteral("recorder.desktop"),
                QString(entry).replace(QStringLiteral("SCRIPT"), xdg.quotedScript()));
        if (!defaultId.isEmpty())
            xdg.writeDefault(QStringLiteral("config/mimeapps.list"), defaultId);

        BrowserLauncher launcher;
        QCOMPARE(launcher.Found, found);
        QCOMPARE(launcher.OpenCommand.isEmpty(), !found);
        QCOMPARE(launcher.OpenUrl(address, 3), -1);
        QVERIFY(xdg.starts().isEmpty());
    }

    void startFailure_data()
    {
        QTest::addColumn<QString>("exec");

        QTest::newRow("program not there") << QStringLiteral("/nonexistent/folder/browser %u");
        QTest::newRow("command cannot be split") << QStringLiteral("\"/usr/bin/browser %u");
    }

    void startFailure()
    {
        QFETCH(QString, exec);

        XdgBrowserFixture xdg;
        xdg.writeEntry(QStringLiteral("broken.desktop"), QStringLiteral("Exec=") + exec);
        xdg.writeDefault(QStringLiteral("config/mimeapps.list"), QStringLiteral("broken.desktop"));

        BrowserLauncher launcher;
        QVERIFY(launcher.Found);
        QCOMPARE(launcher.OpenUrl(QStringLiteral("www.qelmar.example"), 3), 0);
    }

    void linkTable_data()
    {
        QTest::addColumn<int>("link");

        QTest::newRow("publisher") << int(WebLink::PublisherHome);
        QTest::newRow("compiler") << int(WebLink::CompilerHome);
        QTest::newRow("developer") << int(WebLink::DeveloperHome);
        QTest::newRow("product page") << int(WebLink::ProductPage);
        QTest::newRow("change log") << int(WebLink::ChangeLog);
        QTest::newRow("supplement download") << int(WebLink::SupplementDownload);
    }

    // Host names of the reserved .example domain with an optional path and no scheme.
    void linkTable()
    {
        QFETCH(int, link);
        const QString address = webLinkAddress(WebLink(link));
        QVERIFY(!address.contains(QStringLiteral("://")));
        QVERIFY2(address.section(u'/', 0, 0).endsWith(QStringLiteral(".example")), qPrintable(address));
    }

    void changeLogBelowProductPage()
    {
        QVERIFY(webLinkAddress(WebLink::ChangeLog).startsWith(webLinkAddress(WebLink::ProductPage) + u'/'));
        QVERIFY(webLinkAddress(WebLink::SupplementDownload).startsWith(webLinkAddress(WebLink::CompilerHome) + u'/'));
    }
};

NUV_TEST_MAIN(TestBrowserLauncher)
#include "tst_browserlauncher.moc"
