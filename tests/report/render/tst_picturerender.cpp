// Pictures stored in the layout (Picture.PropData: BMP, JPEG, PNG inside a Delphi property
// stream) and from data fields, placed by Stretched / Center / KeepAspectRatio; lines and
// shapes. Checked on the pixels of small images.
#include "RenderFixtures.h"

#include <QBuffer>
#include <QtEndian>
#include <QtTest>

using fixtures::element;

// Most slots render one page at 96 dpi and measure where the red pixels land; tolerances of 1 px
// for position and 2 px for size absorb edge pixels from scaling and antialiasing.
class PictureRender : public QObject
{
    Q_OBJECT
  private slots:
    void propDataFormats_data();
    void propDataFormats();
    void placement_data();
    void placement();
    void pictureFromDataField();
    void unreadableDataIsReported();
    void linesAndShapes();
};

// A 40 x 20 red picture encoded as `format`.
static QByteArray redPicture(const char *format)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 95 keeps a JPEG close enough to pure red that its pixels still pass the redBounds
    // thresholds.
    image.save(&buffer, format, 95);
    return bytes;
}

// Picture.PropData as the format stores it: "Data", binary, length, graphic class, payload.
static QString propData(const QByteArray &className, const QByteArray &file, bool sizePrefix)
{
    QByteArray graphic;
    // One length byte, then the class name, so "TBitmap" becomes 0x07 followed by its 7 bytes.
    graphic.append(char(className.size())).append(className);
    // In the data rows, the BMP and JPEG classes carry a 4-byte little-endian file length before
    // the payload, and the PNG classes do not.
    if (sizePrefix) {
        char size[4];
        qToLittleEndian<quint32>(quint32(file.size()), size);
        graphic.append(size, 4);
    }
    graphic.append(file);
    QByteArray stream;
    // The property name is written as a short string (length 4, then "Data"), then the binary type
    // byte 0x0A.
    stream.append(char(4)).append("Data").append(char(0x0A));
    char length[4];
    // The length covers the whole graphic block. For "TPngImage" with no prefix and an N-byte
    // file, that is 1 + 9 + N.
    qToLittleEndian<quint32>(quint32(graphic.size()), length);
    stream.append(length, 4).append(graphic);
    // Upper-case hex text, two characters per byte, as the property value is stored in the layout.
    return QString::fromLatin1(stream.toHex().toUpper());
}

// Builds a black-and-white mask where only strongly red pixels (R > 200, G < 80, B < 80) are
// black, then reuses inkBounds on it. Text, frames and the white page therefore never count as
// ink.
static QRect redBounds(const QImage &image)
{
    QImage mask(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            mask.setPixel(
                x, y, qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    return fixtures::inkBounds(mask);
}

void PictureRender::propDataFormats_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("sizePrefix");
    // Both PNG class names are expected to decode the same way.
    QTest::newRow("TBitmap") << QByteArray("TBitmap") << QByteArray("BMP") << true;
    QTest::newRow("TJPEGImage") << QByteArray("TJPEGImage") << QByteArray("JPG") << true;
    QTest::newRow("TPngImage") << QByteArray("TPngImage") << QByteArray("PNG") << false;
    QTest::newRow("TPNGObject") << QByteArray("TPNGObject") << QByteArray("PNG") << false;
}

void PictureRender::propDataFormats()
{
    QFETCH(QByteArray, className);
    QFETCH(QByteArray, format);
    QFETCH(bool, sizePrefix);
    auto picture =
        element("TfrxPictureView",
                {{"Picture.PropData", propData(className, redPicture(format.constData()), sizePrefix)}});
    QStringList messages;
    // The 80 x 40 box has the picture's 2:1 ratio, so a picture filling it measures 80 x 40
    // starting at x 10. The top edge is not checked.
    const QImage image = fixtures::render(fixtures::pageWith(picture, QRectF(10, 10, 80, 40)), 96, &messages);
    // Any message here means the stored graphic was not decoded.
    QVERIFY(messages.isEmpty());
    const QRect red = redBounds(image);
    QVERIFY2(qAbs(red.left() - 10) <= 1 && qAbs(red.width() - 80) <= 2 && qAbs(red.height() - 40) <= 2,
             qPrintable(
                 QStringLiteral("%1,%2 %3x%4").arg(red.x()).arg(red.y()).arg(red.width()).arg(red.height())));
}

void PictureRender::placement_data()
{
    QTest::addColumn<QString>("stretched");
    QTest::addColumn<QString>("center");
    QTest::addColumn<QString>("keepAspect");
    // Worked numbers: the aspect-kept scale is min(100/40, 100/20) = 2.5, giving 100 x 50.
    // Centring moves the top to 10 + (100 - 50)/2 = 35. At original size, centring gives x = 10 +
    // (100 - 40)/2 = 40 and y = 10 + (100 - 20)/2 = 50.
    QTest::addColumn<QRect>("expected"); // box (10,10) 100 x 100, picture 40 x 20
    QTest::newRow("stretched, aspect kept") << "True"
                                            << "False"
                                            << "True" << QRect(10, 10, 100, 50);
    QTest::newRow("stretched, aspect kept, centred") << "True"
                                                     << "True"
                                                     << "True" << QRect(10, 35, 100, 50);
    QTest::newRow("stretched to the box") << "True"
                                          << "False"
                                          << "False" << QRect(10, 10, 100, 100);
    QTest::newRow("original size") << "False"
                                   << "False"
                                   << "True" << QRect(10, 10, 40, 20);
    QTest::newRow("original size, centred") << "False"
                                            << "True"
                                            << "True" << QRect(40, 50, 40, 20);
}

void PictureRender::placement()
{
    QFETCH(QString, stretched);
    QFETCH(QString, center);
    QFETCH(QString, keepAspect);
    QFETCH(QRect, expected);
    auto picture =
        element("TfrxPictureView", {{"Picture.PropData", propData("TPngImage", redPicture("PNG"), false)},
                                    {"Stretched", stretched},
                                    {"Center", center},
                                    {"KeepAspectRatio", keepAspect}});
    const QImage image = fixtures::render(fixtures::pageWith(picture, QRectF(10, 10, 100, 100)), 96);
    const QRect red = redBounds(image);
    QVERIFY2(qAbs(red.x() - expected.x()) <= 1 && qAbs(red.y() - expected.y()) <= 1 &&
                 qAbs(red.width() - expected.width()) <= 2 && qAbs(red.height() - expected.height()) <= 2,
             qPrintable(
                 QStringLiteral("%1,%2 %3x%4").arg(red.x()).arg(red.y()).arg(red.width()).arg(red.height())));
}

void PictureRender::pictureFromDataField()
{
    // A blob field holds the file itself: it replaces the layout's picture for that record.
    auto picture = element("TfrxPictureView", {{"KeepAspectRatio", "False"}});
    report::PreparedPage page = fixtures::pageWith(picture, QRectF(10, 10, 60, 30));
    // The record's bytes are attached to the placed object. The 60 x 30 box is again 2:1, so the
    // JPEG should fill it exactly.
    page.objects[0].data = std::make_shared<QByteArray>(redPicture("JPG"));
    const QRect red = redBounds(fixtures::render(page, 96));
    QVERIFY(qAbs(red.width() - 60) <= 2 && qAbs(red.height() - 30) <= 2);
}

void PictureRender::unreadableDataIsReported()
{
    auto picture = element("TfrxPictureView", {});
    report::PreparedPage page = fixtures::pageWith(picture, QRectF(10, 10, 60, 30));
    page.objects[0].data = std::make_shared<QByteArray>("not a picture at all");
    QStringList messages;
    fixtures::render(page, 96, &messages);
    // Undecodable field bytes yield exactly one message, and it names the object so the user can
    // find it.
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().contains(picture->name()));

    // A stored graphic class we cannot draw (a Windows metafile): reported and a placeholder.
    auto metafile = element("TfrxPictureView",
                            {{"Picture.PropData", propData("TMetafile", "\x01\x00\x00\x00EMF", false)}});
    const QImage image =
        fixtures::render(fixtures::pageWith(metafile, QRectF(10, 10, 100, 50)), 96, &messages);
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().contains(metafile->name()));
    // The placeholder is judged by area: more than 2000 pixels within 6 of grey 238.
    QVERIFY(fixtures::countColor(image, QColor(238, 238, 238), 6) > 2000);
}

void PictureRender::linesAndShapes()
{
    report::PreparedPage page;
    // An 80 mm square at 96 dpi is about 302 px, which leaves room for the line ending at x 210
    // and the ellipse ending at y 200.
    page.paperSizeMm = QSizeF(80, 80);
    // A red horizontal line 3 px wide (BGR 255) and a blue filled ellipse with no frame.
    page.objects.push_back({element("TfrxLineView", {{"Frame.Color", "255"}, {"Frame.Width", "3"}}),
                            QRectF(10, 20, 200, 0),
                            {},
                            nullptr});
    page.objects.push_back(
        {element("TfrxShapeView",
                 {{"Shape", "skEllipse"}, {"Fill.BackColor", "16711680"}, {"Frame.Color", "536870911"}}),
         QRectF(50, 100, 100, 100),
         {},
         nullptr});
    const QImage image = fixtures::render(page, 96);
    const QRect line = redBounds(image);
    // The line runs 200 px from x 10 to x 210. A 3 px pen may antialias to at most 4 rows centred
    // on y 20.
    QVERIFY(qAbs(line.left() - 10) <= 2 && qAbs(line.right() - 210) <= 2 && line.height() <= 4 &&
            qAbs(line.center().y() - 20) <= 2);
    // Ellipse: the centre is blue, the box corners are not.
    QCOMPARE(QColor(image.pixel(100, 150)), QColor(Qt::blue));
    QCOMPARE(QColor(image.pixel(52, 102)), QColor(Qt::white));
}

QTEST_MAIN(PictureRender)
#include "tst_picturerender.moc"
