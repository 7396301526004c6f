#pragma once

#include <QProxyStyle>

// The application's style, whose standard icons read their image files only when first drawn. Every
// toolbar and menu bar asks for its extension button's icon when it is made, and the first image read
// waits for the image-format plugins to load.
class LazyIconStyle : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;
};
