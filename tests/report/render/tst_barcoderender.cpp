// Barcodes drawn by the page painter must scan: every page is rendered to an image and
// read back with zbarimg, so the test trusts the scanner, not our encoder.
#include "RenderFixtures.h"

#include <QtTest>

using fixtures::element;

class BarcodeRender : public QObject
{
    Q_OBJECT
  private slots:
    void decodes_data();
    void decodes();
    void qrFromHexData();
    void rejectsBadData_data();
    void rejectsBadData();
    void unknownBarTypeIsReported();
};

// Returns the raw bytes of the string's UTF-16 code units in host byte order, two bytes per unit,
// as upper-case hex. On a little-endian host "A" becomes "4100", which matches the UTF-16LE form
// the QR data uses.
static QString utf16Hex(const QString &s)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2).toHex().toUpper());
}

// Each row gives the bar type, the prepared text, the rotation in degrees, the CalcCheckSum flag
// and the single "TYPE:data" line zbarimg must print. The expected data is what a scanner reads,
// so check characters the encoder adds appear in it.
void BarcodeRender::decodes_data()
{
    QTest::addColumn<QString>("barType");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("rotation");
    QTest::addColumn<QString>("calcCheckSum");
    QTest::addColumn<QString>("expected");

    // The standard EAN-13 weighting of 1 and 3 gives 7·1+8·3+9+1·3+2+3·3+4+5·3+6+7·3+8+9·3 = 135.
    // The check digit is (10 − 135 mod 10) mod 10 = 5, so the printed code ends in 5.
    QTest::newRow("EAN-13 check digit computed") << "bcCodeEAN13"
                                                 << "789123456789"
                                                 << "0"
                                                 << "False"
                                                 << "EAN-13:7891234567895";
    QTest::newRow("EAN-13 check digit given") << "bcCodeEAN13"
                                              << "7891234567895"
                                              << "0"
                                              << "False"
                                              << "EAN-13:7891234567895";
    QTest::newRow("EAN-13 rotated 90") << "bcCodeEAN13"
                                       << "7896004004259"
                                       << "90"
                                       << "False"
                                       << "EAN-13:7896004004259";
    // EAN-8 weights start with 3: 1·3+2+3·3+4+5·3+6+7·3 = 60, so the check digit is 0.
    QTest::newRow("EAN-8") << "bcCodeEAN8"
                           << "1234567"
                           << "0"
                           << "False"
                           << "EAN-8:12345670";
    // UPC-A gives 3 to odd positions: 0+3+18+0+0+0+6+9+3+4+15 = 58, so the check digit is 2. The
    // scanner adds a leading 0 when it reports the code as EAN-13.
    QTest::newRow("UPC-A") << "bcCodeUPC_A"
                           << "03600029145"
                           << "0"
                           << "False"
                           << "EAN-13:0036000291452"; // zbar reports UPC-A as EAN-13
    QTest::newRow("Code 128") << "bcCode128"
                              << "PROD-00123 abc"
                              << "0"
                              << "False"
                              << "CODE-128:PROD-00123 abc";
    QTest::newRow("Code 128 rotated 270") << "bcCode128"
                                          << "X99"
                                          << "270"
                                          << "False"
                                          << "CODE-128:X99";
    QTest::newRow("Code 128 C digits") << "bcCode128C"
                                       << "12345678"
                                       << "180"
                                       << "False"
                                       << "CODE-128:12345678";
    QTest::newRow("Code 39") << "bcCode39"
                             << "ABC-123"
                             << "0"
                             << "False"
                             << "CODE-39:ABC-123";
    // With the optional check character the scanner returns it as part of the data.
    QTest::newRow("Code 39 with check") << "bcCode39"
                                        << "CODE39"
                                        << "0"
                                        << "True"
                                        << "CODE-39:CODE39W";
    // Interleaved 2 of 5 packs digits in pairs, so this row uses an even number of digits.
    QTest::newRow("ITF") << "bcCode_2_5_interleaved"
                         << "12345678"
                         << "0"
                         << "False"
                         << "I2/5:12345678";
    QTest::newRow("Code 93") << "bcCode93"
                             << "TEST93"
                             << "0"
                             << "False"
                             << "CODE-93:TEST93";
    // The data has no start or stop characters, so the scanned result shows the A and B the
    // encoder adds.
    QTest::newRow("Codabar gets start/stop") << "bcCodeCodabar"
                                             << "40156"
                                             << "0"
                                             << "False"
                                             << "Codabar:A40156B";
}

// Every row draws one barcode at 300 dpi. The row passes only if the painter reports nothing and
// zbarimg finds exactly one symbol with the expected type and data.
void BarcodeRender::decodes()
{
    QFETCH(QString, barType);
    QFETCH(QString, data);
    QFETCH(QString, rotation);
    QFETCH(QString, calcCheckSum);
    QFETCH(QString, expected);
    // The stored Text differs from the prepared data in every row except "Code 128 C digits". A
    // pass in those rows shows that the prepared text was encoded rather than the layout's value.
    // Zoom is written with a comma, as the layout stores it.
    auto code = element("TfrxBarCodeView", {{"BarType", barType},
                                            {"Rotation", rotation},
                                            {"Zoom", QStringLiteral("1,5")},
                                            {"CalcCheckSum", calcCheckSum},
                                            {"Text", QStringLiteral("12345678")}});
    // Quarter turns get a tall box, so the rotated bars still fit. Both boxes are in 96-dpi pixels
    // and lie inside the 100 x 80 mm page, which is about 378 x 302 px.
    const bool sideways = rotation == "90" || rotation == "270";
    const QRectF rect = sideways ? QRectF(40, 10, 90, 200) : QRectF(20, 40, 300, 90);
    QStringList messages;
    const QImage image =
        fixtures::render(fixtures::pageWith(code, rect, data, QSizeF(100, 80)), 300, &messages);
    // Any painter message fails the row and is shown as the failure text.
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    QCOMPARE(fixtures::zbar(image), QStringList{expected});
}

// Covers both sources of QR data. First the layout's hex data is decoded when the prepared text is
// empty. Then non-empty prepared text wins over it.
void BarcodeRender::qrFromHexData()
{
    // The layout keeps the QR data as UTF-16LE hex; no prepared text means the layout's data.
    const QString text = QStringLiteral("Açúcar cristal R$ 4,99 €");
    // The text has non-ASCII characters, so the scan only matches if the hex is decoded as UTF-16
    // and not as Latin-1 or UTF-8.
    auto qr = element("TfrxBarcode2DView",
                      {{"BarType", QStringLiteral("bcCodeQR")}, {"HexData", utf16Hex(text)}, {"Zoom", "1"}});
    const QImage image = fixtures::render(fixtures::pageWith(qr, QRectF(20, 20, 150, 150), QString()), 300);
    QCOMPARE(fixtures::zbar(image), QStringList{QStringLiteral("QR-Code:") + text});

    // Prepared text (from an expression) takes precedence over the stored data.
    const QImage image2 =
        fixtures::render(fixtures::pageWith(qr, QRectF(20, 20, 150, 150), "https://x.test/7"), 300);
    QCOMPARE(fixtures::zbar(image2), QStringList{QStringLiteral("QR-Code:https://x.test/7")});
}

// Each row pairs bad data with a fragment that the single painter message must contain. The EAN-13
// row ends in 0 where the computed check digit is 5. The EAN-8 row ends in 8 where it is 0.
void BarcodeRender::rejectsBadData_data()
{
    QTest::addColumn<QString>("barType");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("problem");
    QTest::newRow("EAN-13 wrong check digit") << "bcCodeEAN13"
                                              << "7891234567890"
                                              << "dígito verificador inválido";
    QTest::newRow("EAN-13 letters") << "bcCodeEAN13"
                                    << "78912345678A"
                                    << "só dígitos";
    QTest::newRow("EAN-13 too short") << "bcCodeEAN13"
                                      << "12345"
                                      << "12 ou 13 dígitos";
    QTest::newRow("EAN-8 wrong check digit") << "bcCodeEAN8"
                                             << "12345678"
                                             << "dígito verificador inválido";
    QTest::newRow("ITF letters") << "bcCode_2_5_interleaved"
                                 << "12AB"
                                 << "caractere inválido";
    QTest::newRow("empty data") << "bcCode128"
                                << ""
                                << "sem dados";
}

// Bad data must produce exactly one message that names both the problem and the object. It must
// also draw a red box in the object's place that nothing can scan.
void BarcodeRender::rejectsBadData()
{
    QFETCH(QString, barType);
    QFETCH(QString, data);
    QFETCH(QString, problem);
    // No stored Text is given, so the empty-data row has nothing to fall back to.
    auto code = element("TfrxBarCodeView", {{"BarType", barType}}); // no stored Text: empty stays empty
    QStringList messages;
    const QRectF rect(20, 20, 200, 80);
    const QImage image = fixtures::render(fixtures::pageWith(code, rect, data), 150, &messages);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(problem), qPrintable(messages.first()));
    QVERIFY2(messages.first().contains(code->name()), qPrintable(messages.first()));
    // Never a blank: a visible red box takes the code's place, and nothing scans.
    const QRect box(QPointF(rect.topLeft() * 150 / 96).toPoint(),
                    QPointF(rect.bottomRight() * 150 / 96).toPoint());
    QVERIFY(fixtures::countColor(image, QColor(200, 0, 0), 60, box) > 50);
    QVERIFY(fixtures::zbar(image).isEmpty());
}

// An unknown BarType must still produce one message, and that message must quote the type. Only
// the messages are checked, so the image is ignored and 96 dpi is enough.
void BarcodeRender::unknownBarTypeIsReported()
{
    auto code = element("TfrxBarCodeView", {{"BarType", QStringLiteral("bcCodeFuture")}});
    QStringList messages;
    fixtures::render(fixtures::pageWith(code, QRectF(10, 10, 100, 50), "123"), 96, &messages);
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().contains("bcCodeFuture"));
}

QTEST_MAIN(BarcodeRender)
#include "tst_barcoderender.moc"
