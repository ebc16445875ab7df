// Text objects, frames, fills, lines and placeholders checked on the pixels of small images.
#include "RenderFixtures.h"

#include <QtTest>

using fixtures::element;

class MemoRender : public QObject
{
    Q_OBJECT
  private slots:
    void alignment_data();
    void alignment();
    void rotation_data();
    void rotation();
    void frameSides_data();
    void frameSides();
    void fillAndFontColoursAreBgr();
    void htmlTags();
    void wordWrapAndClipping();
    void fontByPixelHeight();
    void unsupportedObjectPlaceholder();
};

// One memo 200 x 100 px at (0,0) of a 60 x 40 mm page, drawn at 96 dpi.
static QImage renderMemo(fixtures::Attributes attributes, const QString &text,
                         QRectF rect = QRectF(10, 10, 200, 100))
{
    // The default box sits at (10,10) and ends at (210,110), so the tests subtract 10 for
    // box-relative positions. The 70 x 40 mm page is about 265 x 151 px at 96 dpi.
    auto memo = element("TfrxMemoView", attributes);
    return fixtures::render(fixtures::pageWith(memo, rect, text, QSizeF(70, 40)), 96);
}

// Empty values in the first row leave the alignment at its default. The expected position names
// the third of the box where the ink centre must fall.
void MemoRender::alignment_data()
{
    QTest::addColumn<QString>("hAlign");
    QTest::addColumn<QString>("vAlign");
    QTest::addColumn<QString>("where"); // expected ink position: horizontal and vertical third
    QTest::newRow("default top left") << ""
                                      << ""
                                      << "left top";
    QTest::newRow("centre centre") << "haCenter"
                                   << "vaCenter"
                                   << "centre middle";
    QTest::newRow("right bottom") << "haRight"
                                  << "vaBottom"
                                  << "right bottom";
}

void MemoRender::alignment()
{
    QFETCH(QString, hAlign);
    QFETCH(QString, vAlign);
    QFETCH(QString, where);
    const QImage image = renderMemo({{"HAlign", hAlign}, {"VAlign", vAlign}}, QStringLiteral("ABC"));
    const QRect ink = fixtures::inkBounds(image);
    QVERIFY(!ink.isNull());
    const QStringList w = where.split(' ');
    const double cx = ink.center().x() - 10, cy = ink.center().y() - 10; // inside the memo box
    // The box is 200 x 100, so the thirds are split at x 67 and 133 and at y 33 and 67.
    QCOMPARE(cx < 67 ? "left" : cx < 133 ? "centre" : "right", w[0]);
    QCOMPARE(cy < 33 ? "top" : cy < 67 ? "middle" : "bottom", w[1]);
    // GapX/GapY defaults: 2 px and 1 px from the box edges, not glued to them.
    if (w[0] == "left")
        QVERIFY(ink.left() >= 10 + 2 && ink.left() <= 10 + 5);
    if (w[0] == "right")
        QVERIFY(ink.right() <= 210 - 2 && ink.right() >= 210 - 6);
}

void MemoRender::rotation_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("tall");
    QTest::newRow("0") << 0 << false;
    QTest::newRow("90") << 90 << true;
    QTest::newRow("180") << 180 << false;
    QTest::newRow("270") << 270 << true;
}

// The box is square, so only the text's own run can make the ink taller than it is wide.
// ParentFont False makes the memo use its own font instead of the one inherited from the band.
void MemoRender::rotation()
{
    QFETCH(int, rotation);
    QFETCH(bool, tall);
    // "L" with a bar at the bottom of the glyph tells 90 from 270 and 0 from 180.
    const QImage image = renderMemo({{"Rotation", QString::number(rotation)},
                                     {"HAlign", "haCenter"},
                                     {"VAlign", "vaCenter"},
                                     {"Font.Name", "Arial"},
                                     {"Font.Height", "-40"},
                                     {"Font.Style", "0"},
                                     {"ParentFont", "False"}},
                                    QStringLiteral("LLLL"), QRectF(10, 10, 150, 150));
    const QRect ink = fixtures::inkBounds(image);
    QCOMPARE(ink.height() > ink.width(), tall);
    // Where the "L" feet point: rows/columns of most ink.
    auto heavier = [&](bool firstHalf, bool vertical) {
        int n = 0;
        for (int y = ink.top(); y <= ink.bottom(); ++y)
            for (int x = ink.left(); x <= ink.right(); ++x) {
                const bool inFirst = vertical ? y < ink.center().y() : x < ink.center().x();
                if (inFirst == firstHalf && qGray(image.pixel(x, y)) < 128)
                    ++n;
            }
        return n;
    };
    // 0: feet at the bottom; 90 (counter-clockwise): feet to the right; 180: top; 270: left.
    if (rotation == 0)
        QVERIFY(heavier(false, true) > heavier(true, true));
    if (rotation == 180)
        QVERIFY(heavier(true, true) > heavier(false, true));
    if (rotation == 90)
        QVERIFY(heavier(false, false) > heavier(true, false));
    if (rotation == 270)
        QVERIFY(heavier(true, false) > heavier(false, false));
}

// Frame.Typ is a bit mask: 1 left, 2 right, 4 top, 8 bottom. So 9 is left plus bottom and 15 is
// the full box.
void MemoRender::frameSides_data()
{
    QTest::addColumn<int>("typ");
    QTest::newRow("none") << 0;
    QTest::newRow("left") << 1;
    QTest::newRow("right") << 2;
    QTest::newRow("top") << 4;
    QTest::newRow("bottom") << 8;
    QTest::newRow("left+bottom") << 9;
    QTest::newRow("box") << 15;
}

void MemoRender::frameSides()
{
    QFETCH(int, typ);
    const QImage image = renderMemo(
        {{"Frame.Typ", QString::number(typ)}, {"Frame.Width", "2"}, {"Frame.Color", "255"}}, // BGR 255 = red
        QString());
    const QColor red(255, 0, 0);
    // Strips along each side of the box (10,10)-(210,110), away from the corners.
    const bool left = fixtures::countColor(image, red, 60, QRect(8, 40, 5, 40)) > 20;
    const bool right = fixtures::countColor(image, red, 60, QRect(207, 40, 5, 40)) > 20;
    const bool top = fixtures::countColor(image, red, 60, QRect(60, 8, 100, 5)) > 50;
    const bool bottom = fixtures::countColor(image, red, 60, QRect(60, 107, 100, 5)) > 50;
    QCOMPARE(left, bool(typ & 1));
    QCOMPARE(right, bool(typ & 2));
    QCOMPARE(top, bool(typ & 4));
    QCOMPARE(bottom, bool(typ & 8));
}

void MemoRender::fillAndFontColoursAreBgr()
{
    // 16711680 = $FF0000 = blue in BGR; 32768 = $008000 = green text.
    const QImage image = renderMemo({{"Fill.BackColor", "16711680"},
                                     {"Font.Color", "32768"},
                                     {"Font.Name", "Arial"},
                                     {"Font.Height", "-30"},
                                     {"Font.Style", "1"},
                                     {"ParentFont", "False"}},
                                    QStringLiteral("WWW"));
    // The box has 20000 pixels, so more than half of it must stay blue even with the text drawn on
    // top.
    QVERIFY(fixtures::countColor(image, Qt::blue, 30, QRect(10, 10, 200, 100)) > 10000);
    QVERIFY(fixtures::countColor(image, QColor(0, 128, 0), 60, QRect(10, 10, 200, 100)) > 100);
    // The strip from x 215 lies right of the box's edge at 210.
    QCOMPARE(fixtures::countColor(image, Qt::blue, 30, QRect(215, 0, 40, 100)), 0); // fill stays in the box
}

void MemoRender::htmlTags()
{
    const QString text = QStringLiteral("<b>Preço</b> <font color=\"#FF0000\">R$ 9,99</font>");
    const QImage html = renderMemo({{"AllowHTMLTags", "True"}}, text);
    // Tolerance is wide because anti-aliased red text has few pure red pixels.
    QVERIFY(fixtures::countColor(html, Qt::red, 100) > 20);
    // Tags are not printed when rendered: the plain rendering is much wider.
    const QImage plain = renderMemo({}, text);
    QCOMPARE(fixtures::countColor(plain, Qt::red, 100), 0);
    // Without AllowHTMLTags the markup is drawn as characters, so that line's ink runs further.
    QVERIFY(fixtures::inkBounds(plain).width() > fixtures::inkBounds(html).width());
}

void MemoRender::wordWrapAndClipping()
{
    const QString text = QStringLiteral("uma descrição de produto bem comprida que não cabe numa linha só");
    const QImage wrapped = renderMemo({}, text);
    const QImage single = renderMemo({{"WordWrap", "False"}}, text);
    // The wrapped text must cover more than twice the height of the single unwrapped line.
    QVERIFY(fixtures::inkBounds(wrapped).height() > 2 * fixtures::inkBounds(single).height());
    // Clipped (default): nothing outside the box even without wrapping.
    QVERIFY(fixtures::inkBounds(single).right() <= 210);
}

// Font.Height is negative here and is read as a pixel size. At 96 dpi it equals image pixels, so
// the cap height of "H" can be checked against it.
void MemoRender::fontByPixelHeight()
{
    auto capHeight = [](const char *height) {
        const QImage image = renderMemo(
            {{"Font.Name", "Arial"}, {"Font.Height", height}, {"Font.Style", "0"}, {"ParentFont", "False"}},
            QStringLiteral("H"));
        return fixtures::inkBounds(image).height();
    };
    // Arial/Liberation Sans capitals are about 0.716 em.
    QVERIFY(qAbs(capHeight("-40") - 0.716 * 40) <= 2);
    QVERIFY(qAbs(capHeight("-20") - 0.716 * 20) <= 2);
}

void MemoRender::unsupportedObjectPlaceholder()
{
    // A chart object with no attributes stands in for any class that the painter draws as a
    // placeholder.
    auto chart = element("TfrxChartView", {});
    QStringList messages;
    const QImage image = fixtures::render(fixtures::pageWith(chart, QRectF(10, 10, 200, 100)), 96, &messages);
    QVERIFY(fixtures::countColor(image, QColor(238, 238, 238), 6) > 10000);      // light grey box
    // A threshold of 200 finds the darker label text but not the box fill, since grey 238 is
    // lighter than 200.
    QVERIFY(!fixtures::inkBounds(image, QRect(10, 10, 200, 100), 200).isNull()); // its class name
}

QTEST_MAIN(MemoRender)
#include "tst_memorender.moc"
