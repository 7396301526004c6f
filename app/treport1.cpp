#include "treport1.h"

TReport1 *Report1 = nullptr;

TReport1::TReport1(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Report1"));
}
