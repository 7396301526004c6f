// nuv-refs: the verse ranges that the reference reader makes of each line of standard input, one line out for
// each line in; an empty line for text that is not a reference.
#include "scripture/references.h"

#include <QTextStream>

int main()
{
    QTextStream in(stdin);
    QTextStream out(stdout);
    in.setEncoding(QStringConverter::Utf8);
    out.setEncoding(QStringConverter::Utf8);
    QString line;
    while (in.readLineInto(&line)) {
        const Scripture::PassageReading reading = Scripture::readPassage(line);
        out << (reading.isRead() ? Scripture::formatRanges(reading.ranges) : QString()) << '\n';
    }
    return 0;
}
