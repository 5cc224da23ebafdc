#pragma once

#include <QByteArray>
#include <QString>

class IniFile;

/// The voucher printer of the station, as the [PRINTER] section of Trade\uservouc.ini describes it, with the
/// control codes of its type and the paper geometry worked out from the form's size.
struct TPrnCtrl {
    static constexpr int kMarginConstant = 25;

    /// A missing file or key gives the defaults.
    static TPrnCtrl Read(const IniFile& settings);

    QString printerType = "EPSON"; ///< upper-cased
    bool single = false;
    bool highSpeed = true;
    bool initPrint = true;
    QByteArray prerowsCode;
    QByteArray endPageCode;
    QByteArray preleftCode;
    QString typeCode = "3"; ///< of the type as written: "1" OKI, "2" OKIBJ, "3" EPSON, "0" any other
    QString outputMode = "2";
    QString fontName;
    int fontSize = 0;
    int autoToNextPage = 0;
    int pageLength = 0; ///< tenths of a millimetre; 0 leaves the printer's
    int pageWidth = 0;
    int tinyFormFeed = 0;
    bool jiggle = true;
    QByteArray initCode;
    QByteArray autoLinkCode;
    QByteArray doubleSizeCode;
    QByteArray extraCode;
    QByteArray cutCode;
    QByteArray pageLengthCode;
    QByteArray endOfPageCode;
    QByteArray leftMarginCode;
    double width = 15; ///< of the form, in centimetres
    double height = 7;

    /// The first character of the output mode; the character 0 when it is empty.
    char OutputModeChar() const;

private:
    void CalcGeometry();
};

/// "EPSON" "3", "OKIBJ" "2", "OKI" "1", anything else "0", with regard to case.
QString GetTypeCode(const QString& typeName);

/// Decimal byte values separated by ";", such as "27;64": at most 40 of them, up to the first empty one. A
/// value that is no number is the byte 0.
QByteArray ParseCodeList(const QString& text);
