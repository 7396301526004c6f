#pragma once

#include "tdbfieldcontrol.h"

#include <QLineEdit>

// A one-line edit bound to a field: shows the field's text, starts an edit on the first change and
// writes the text into the field when the dataset posts.
class TDBEdit : public TDBFieldControl<QLineEdit>
{
    Q_OBJECT

public:
    explicit TDBEdit(QWidget *parent = nullptr);

private:
    void showField() override;
    QString fieldText() const override { return text(); }
};
