#pragma once

#include <QString>

// Which companion shop system the program sits beside, told by marker files in the current
// working folder. Nothing is cached: every question looks at the file system again.
class HostProduct {
public:
    static bool IsBexor();    // "String_Conexao.ini" and "Velmora.exe"
    static bool IsQuentix();  // "String_Conexao.ini" and "Quentix.exe"
    static bool IsZimra();    // "Config.ini"

    // A marker counts when it is an existing regular file (a link counts when its target does).
    static bool markerExists(const QString &fileName);
};
