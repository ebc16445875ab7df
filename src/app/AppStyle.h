#pragma once

#include <QColor>

// Colours and sizes shared by the main window's own areas.
namespace AppStyle {
inline QColor accent() { return QColor(0x2B, 0x57, 0x9A); }   // header of lists, selection, status bar
inline QColor buttonFace() { return QColor(0xF0, 0xF0, 0xF0); }
constexpr int kFontPixels = 12;                               // "Segoe UI", 12 px character height
}  // namespace AppStyle
