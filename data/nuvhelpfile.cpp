// Builds the manual's HTML page from its Markdown source: nuv-helpfile <manual.md> <manual.html>.

#include "help/helpbook.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The page is laid out by Qt's text engine, which needs a GUI application but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: nuv-helpfile <manual.md> <manual.html>\n");
        return 2;
    }
    QFile source(args.at(1));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "nuv-helpfile: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QFile page(args.at(2));
    if (!page.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || page.write(helpPageHtml(QString::fromUtf8(source.readAll())).toUtf8()) < 0 || !page.flush()) {
        std::fprintf(stderr, "nuv-helpfile: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
