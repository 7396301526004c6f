#include "appicons.h"

#include "platform/themeicon.h"

namespace {

struct IconDef
{
    const char *themeName;
    QStyle::StandardPixmap fallback;
};

IconDef iconDef(AppIcon icon)
{
    switch (icon) {
    case AppIcon::ViewSearch:
        return {"system-search", QStyle::SP_FileDialogContentsView};
    case AppIcon::ViewResults:
        return {"x-office-spreadsheet", QStyle::SP_FileDialogListView};
    case AppIcon::RunSearch:
        return {"media-playback-start", QStyle::SP_MediaPlay};
    case AppIcon::SimpleView:
        return {"format-justify-left", QStyle::SP_FileDialogListView};
    case AppIcon::DetailedView:
        return {"document-properties", QStyle::SP_FileDialogDetailedView};
    case AppIcon::Copy:
        return {"edit-copy", QStyle::SP_DialogSaveButton};
    case AppIcon::Clear:
        return {"edit-delete", QStyle::SP_DialogResetButton};
    case AppIcon::Print:
        return {"document-print", QStyle::SP_DriveFDIcon};
    case AppIcon::Import:
        return {"document-open", QStyle::SP_DialogOpenButton};
    case AppIcon::Export:
        return {"document-save-as", QStyle::SP_DialogSaveButton};
    case AppIcon::Help:
        return {"help-browser", QStyle::SP_DialogHelpButton};
    case AppIcon::FindPassage:
        return {"accessories-dictionary", QStyle::SP_FileDialogDetailedView};
    case AppIcon::Count:
        break;
    }
    return {"", QStyle::SP_FileIcon};
}

} // namespace

QIcon appIcon(AppIcon icon)
{
    const IconDef def = iconDef(icon);
    return themeIcon(def.themeName, def.fallback);
}

void lookUpAppIcons()
{
    for (int icon = 0; icon < int(AppIcon::Count); ++icon)
        lookUpThemeIcon(iconDef(AppIcon(icon)).themeName);
}
