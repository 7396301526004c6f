#pragma once

#include "search/searchcontroller.h"

#include <QToolButton>

// The four main-toolbar buttons that the search switches, named as the main window's and grouped as there,
// for a window that has no toolbar.
inline SearchController::ToolButtons searchToolButtons(QWidget *owner)
{
    auto button = [owner](const char *name) {
        auto *b = new QToolButton(owner);
        b->setObjectName(QString::fromLatin1(name));
        b->setCheckable(true);
        return b;
    };
    const SearchController::ToolButtons buttons {button("ToolBtnSearch"), button("ToolBtnSearchResults"),
        button("ToolBtnSimpleView"), button("ToolBtnDetailedView")};
    SearchController::groupToolButtons(buttons, owner);
    return buttons;
}
