#include "legacyopen.h"

#include "platform/prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

#include <memory>

namespace {

QString counted(qint64 n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

} // namespace

QString legacyConversionQuestion(const QString &path, const LegacyCollectionInfo &info, const QString &keptPath)
{
    return QStringLiteral("'%1' is an %2 database with %3 and %4.\n\n"
                          "NUV keeps its collections in a file format of its own. Convert this collection now?\n\n"
                          "The original file is kept unchanged as '%5'.")
        .arg(QDir::toNativeSeparators(path), info.format, counted(info.illustrations, "illustration", "illustrations"),
            counted(info.sermons, "sermon", "sermons"), QFileInfo(keptPath).fileName());
}

QProgressDialog *createConversionProgress(QWidget *parent, const QString &path)
{
    auto *progress = new QProgressDialog(parent);
    progress->setObjectName(QStringLiteral("ProgressConversion"));
    progress->setWindowTitle(QStringLiteral("NUV - Convert Database"));
    progress->setLabelText(QStringLiteral("Converting '%1'...").arg(QFileInfo(path).fileName()));
    progress->setCancelButtonText(QStringLiteral("Cancel"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(500);
    progress->setMinimumWidth(360);
    return progress;
}

bool offerLegacyConversion(QWidget *parent, const QString &path)
{
    // Opened once: the conversion reads the catalogue that the question was made from.
    JetFile file(path);
    const LegacyCollectionInfo info = inspectLegacyCollection(file);
    if (!prompts().askYesNo(MessageIcon::Confirmation, legacyConversionQuestion(path, info, keptOriginalPath(path))))
        return false;

    // Over the options dialog when the person chose the file there, else over the main window.
    QWidget *owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : parent;
    const std::unique_ptr<QProgressDialog> progress(createConversionProgress(owner, path));
    const LegacyConversion done = convertLegacyCollection(file, [&](qint64 rowsDone, qint64 rowsTotal) {
        progress->setMaximum(int(qMin<qint64>(rowsTotal, INT_MAX)));
        progress->setValue(int(qMin<qint64>(rowsDone, INT_MAX)));
        return !progress->wasCanceled();
    });
    return !done.cancelled;
}
