#pragma once

#include <QIcon>
#include <QString>

// The ribbon's command pictures, drawn in code so that they stay sharp at any scale and
// need no image files: a flat style in the window's blue with light fills.
class RibbonIcons {
public:
    enum class Kind {
        Print,
        Preview,
        NewLabel,
        EditLabel,
        DeleteLabel,
        DownloadLayout,
        ImportLayout,
        ExportLayout,
        UpdateSystem,
        Exit,
        Search,
    };

    static QIcon icon(Kind kind, int size = 35);
    static QPixmap pixmap(Kind kind, int size = 35, qreal devicePixelRatio = 1.0);
};
