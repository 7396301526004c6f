#pragma once

#include "legacy/legacycollection.h"

#include <QString>

class QProgressDialog;
class QWidget;

// Opening a collection that is a legacy Access (Jet) file: the question whether to convert it, and the
// conversion under a progress dialog with a Cancel button.

// The question, naming what was found and where the original goes.
QString legacyConversionQuestion(const QString &path, const LegacyCollectionInfo &info, const QString &keptPath);

// The progress dialog of a conversion; it shows itself when the conversion takes longer than a moment.
QProgressDialog *createConversionProgress(QWidget *parent, const QString &path);

// Asks whether to convert the Jet collection at `path` and converts it. True when `path` now holds the
// converted collection; false when the person said No or cancelled (nothing has changed). A file that
// cannot be read or converted throws EDatabaseError naming the file and the reason.
bool offerLegacyConversion(QWidget *parent, const QString &path);
