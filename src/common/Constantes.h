#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// Colours and texts shared by several windows of the system.
namespace Constantes
{

// Accent of the main window: label list header, selected label, status bar.
inline const QColor corDestaque{0x2B, 0x57, 0x9A};

// Colours of the alert kinds and of the wait window.
inline const QColor corPerigo{0xEA, 0x20, 0x27};
inline const QColor corSucesso{0x10, 0xAC, 0x84};
inline const QColor corAlerta{0xCA, 0x9A, 0x1E};
inline const QColor corPrimaria{0x73, 0x00, 0x73};
inline const QColor corInformacao{0x29, 0x80, 0xB9};

// The interface font; on Linux fontconfig maps it to Noto Sans, which is named as the fallback.
inline const QString familiaInterface = QStringLiteral("Segoe UI");
inline const QString familiaAlternativa = QStringLiteral("Noto Sans");

// The interface font with a character height in pixels.
inline QFont fonteInterface(int pixels, bool negrito)
{
    QFont font;
    font.setFamilies({familiaInterface, familiaAlternativa});
    font.setPixelSize(pixels);
    font.setBold(negrito);
    return font;
}

// Standard window result codes returned by the alert dialog.
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

} // namespace Constantes
