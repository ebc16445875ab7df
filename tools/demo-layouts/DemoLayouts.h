#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The label layouts of the demo database, written by our own report engine: each is a
// layout document built element by element and saved in the engine's layout format.
// Every layout prints one label per row of "frxDados".
struct DemoLayout {
    QString title;
    QString description;
    QByteArray layout;  // empty: a label that was never designed (stored as null)
};

class DemoLayouts {
public:
    // Gondola shelf label, one 100 x 30 mm label per page: description, price, EAN-13.
    static QByteArray gondola();
    // A4 sheet of 3 x 7 labels with description, price and EAN-13.
    static QByteArray a4Sheet();
    // 60 x 40 mm price tag: the promotional price when there is one, the usual one crossed out.
    static QByteArray promotionTag();

    // The four records of the demo: the three layouts and one label without a design.
    static QList<DemoLayout> all();
};
