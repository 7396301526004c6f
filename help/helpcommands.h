#pragma once

#include <QObject>
#include <QString>

class QDialog;
class QWidget;

// The commands of the Help menu, the help tool button and the supplement-update command of the Tools menu.
class HelpCommands : public QObject
{
    Q_OBJECT

public:
    // helpFile is NUV.HLP beside the executable; window owns the help window; about is the about box.
    HelpCommands(const QString &helpFile, QWidget *window, QDialog *about, QObject *parent = nullptr);

    void MMHHelpClick();
    void MMHQlmHomePageClick();
    void MMHMorvanHomePageClick();
    void MMHTslHomePageClick();
    void MMHChangeLogClick();
    void MMHUpdatesClick();
    void MMHAboutClick();
    void MMTCheckSupplementUpdatesClick();

private:
    QString m_helpFile;
    QWidget *m_window;
    QDialog *m_about;
};
