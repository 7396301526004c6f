#include "benchcase.h"

#include <QCoreApplication>
#include <QTextStream>

#include <exception>

int main(int argc, char *argv[])
{
    if (argc > 1) {
        const auto child = benchChildEntries().find(QString::fromLocal8Bit(argv[1]));
        if (child != benchChildEntries().end())
            return child->second(argc, argv);
    }
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || !benchCases().contains(args.first())) {
        out << "usage: nuv-bench <case> [args]\ncases:\n";
        for (const auto &[name, c] : benchCases())
            out << "  " << name << "  " << c.description << "\n";
        return args.isEmpty() ? 0 : 2;
    }
    const QString name = args.takeFirst();
    try {
        const double ratio = benchCases().at(name).run(args);
        out << "ratio=" << QString::number(ratio, 'f', 3) << "\n";
    } catch (const std::exception &e) {
        out.flush();
        QTextStream(stderr) << name << " failed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
