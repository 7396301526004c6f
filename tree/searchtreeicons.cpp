#include "searchtreeicons.h"

#include "platform/themeicon.h"

namespace {

struct IconChoice
{
    const char *themeName;
    QStyle::StandardPixmap fallback;
};

IconChoice iconChoice(int imageIndex)
{
    switch (imageIndex) {
    case 1:
        return {"edit-find", QStyle::SP_FileDialogContentsView};
    case 2:
        return {"x-office-address-book", QStyle::SP_DriveHDIcon};
    case 3:
        return {"folder", QStyle::SP_DirIcon};
    case 4:
        return {"bookmark-new", QStyle::SP_FileLinkIcon};
    case 5:
        return {"edit-delete", QStyle::SP_TrashIcon};
    case 6:
        return {"emblem-favorite", QStyle::SP_DirLinkIcon};
    case 7:
        return {"accessories-dictionary", QStyle::SP_FileDialogDetailedView};
    default:
        return {nullptr, QStyle::SP_CustomBase};
    }
}

} // namespace

QIcon searchTreeIcon(int imageIndex)
{
    const IconChoice choice = iconChoice(imageIndex);
    if (!choice.themeName)
        return {};
    return themeIcon(choice.themeName, choice.fallback);
}

void lookUpSearchTreeIcons()
{
    for (int imageIndex = 1; imageIndex <= 7; ++imageIndex)
        lookUpThemeIcon(iconChoice(imageIndex).themeName);
}
