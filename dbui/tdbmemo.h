#pragma once

#include "tdbfieldcontrol.h"

#include <QPlainTextEdit>

// A plain multi-line edit bound to a field, with the behaviour of TDBEdit.
class TDBMemo : public TDBFieldControl<QPlainTextEdit>
{
    Q_OBJECT

public:
    explicit TDBMemo(QWidget *parent = nullptr);

private:
    void showField() override;
    QString fieldText() const override { return toPlainText(); }
};
