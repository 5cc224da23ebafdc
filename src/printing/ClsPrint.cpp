/*
 * Turns the station's printer settings into the byte sequences that a voucher needs. Read takes
 * the plain settings first, then has the control codes of the printer type chosen, and last has
 * CalcGeometry append numbers worked out from the form's size to some of those codes. The order
 * matters, as each step reads what the one before has stored in the same TPrnCtrl.
 */
#include "printing/ClsPrint.h"

#include "formats/IniFile.h"
#include "formats/Text.h"
#include "tools/Tools.h"

#include <cmath>

namespace {

constexpr const char* kPrinter = "PRINTER";
constexpr int kMaxCodeItems = 40;

// Takes int values, so that codes above 127, such as 210 and 255, can stand in a braced list
// without a narrowing error.
QByteArray Bytes(std::initializer_list<int> codes)
{
    QByteArray bytes;
    for (int code : codes)
        bytes += static_cast<char>(code);
    return bytes;
}

/// The integer nearest to x, halves going to the even one.
int Nearest(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

/// Appends one byte to a code as the printer takes it: the first added byte keeps the code within 9 bytes,
/// the second within 10.
QByteArray Appended(const QByteArray& code, int byte, int limit)
{
    return (code + static_cast<char>(byte)).left(limit);
}

std::optional<double> ReadNumber(const IniFile& settings, const char* key, const char* fallback)
{
    bool ok = false;
    const double value = settings.ReadString(kPrinter, key, fallback).trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

} // namespace

QString GetTypeCode(const QString& typeName)
{
    if (typeName == "EPSON")
        return "3";
    if (typeName == "OKIBJ")
        return "2";
    if (typeName == "OKI")
        return "1";
    return "0";
}

// "27;64" gives the two bytes 27 and 64, and "27;;64" only the byte 27, as the empty item ends the
// list. Values beyond a byte keep their low eight bits, so 300 becomes 44.
QByteArray ParseCodeList(const QString& text)
{
    QByteArray codes;
    for (int i = 1; i <= kMaxCodeItems; ++i) {
        const QString item = GetDelimitedField(text, ';', i).left(40);
        if (item.isEmpty())
            break;
        codes += static_cast<char>(StrToIntDef(item, 0) & 0xFF);
    }
    return codes;
}

char TPrnCtrl::OutputModeChar() const
{
    return FirstChar(outputMode);
}

namespace {

/// The control codes of the printer type: built in for OKI, OKIBJ and EPSON, else from the type's own
/// section.
void SetControlCodes(TPrnCtrl& printer, const IniFile& settings)
{
    // Goes into the init code of OKI and OKIBJ only; for the other types high speed leaves out the
    // auto link code instead. A code that a branch does not assign stays empty.
    const QByteArray highSpeedCode = printer.highSpeed ? Bytes({27, 68}) : QByteArray();
    if (printer.printerType == "OKI") {
        printer.initCode = Bytes({27, 36, 64, 27, 107, 27, 53}) + highSpeedCode;
        printer.doubleSizeCode = Bytes({27, 85});
        printer.extraCode = Bytes({27, 82});
        printer.prerowsCode = Bytes({27, 70});
        printer.preleftCode = Bytes({27, 40});
        printer.endPageCode = Bytes({12, 27, 37, 53});
    } else if (printer.printerType == "OKIBJ") {
        printer.initCode = Bytes({27, 37, 56, 210, 27, 37, 56, 255}) + highSpeedCode;
        printer.cutCode = "#27#37#53#255#27#37#53#210";
        printer.prerowsCode = Bytes({27, 70});
        printer.preleftCode = Bytes({27, 40});
        printer.endPageCode = Bytes({27, 37, 53});
    } else if (printer.printerType == "EPSON") {
        printer.initCode = printer.initPrint ? Bytes({27, 64, 28, 38}) : Bytes({28, 38});
        printer.autoLinkCode = printer.highSpeed ? QByteArray() : Bytes({28, 118, 1});
        printer.doubleSizeCode = Bytes({27, 14});
        printer.prerowsCode = Bytes({27, 67});
        printer.preleftCode = Bytes({27, 108});
        printer.endPageCode = Bytes({27, 74});
    } else {
        const QString& section = printer.printerType;
        // `kept` limits the parsed bytes, not the characters of the setting. The limit of 8 for
        // EndPage, prerows and preleft leaves room for the one or two bytes that CalcGeometry
        // appends within its own limits of 9 and 10.
        const auto code = [&](const char* key, const char* fallback, int kept) {
            return ParseCodeList(settings.ReadString(section, key, fallback)).left(kept);
        };
        printer.initCode = code("Init", "27;64", 20);
        printer.endPageCode = code("EndPage", "13;10", 8);
        printer.cutCode = code("Cut", "94;116", 30);
        printer.autoLinkCode = printer.highSpeed ? QByteArray() : code("AutoLink", "28;118;1", 10);
        printer.doubleSizeCode = code("DoubleSize", "27;14", 10);
        printer.prerowsCode = code("prerows", "27;67", 8);
        printer.preleftCode = code("preleft", "27;108", 8);
    }
}

} // namespace

TPrnCtrl TPrnCtrl::Read(const IniFile& settings)
{
    TPrnCtrl printer;
    // The code is taken from the name as written and the branches go by the upper-cased one:
    // "epson" gets type code "0" but the control codes of EPSON.
    const QString typeName = settings.ReadString(kPrinter, "PRINTTYPE", "EPSON");
    printer.printerType = typeName.toUpper();
    printer.typeCode = GetTypeCode(typeName);
    printer.highSpeed = settings.ReadBool(kPrinter, "HIGHSPEED", true);
    printer.single = settings.ReadBool(kPrinter, "SINGLE", false);
    printer.initPrint = settings.ReadBool(kPrinter, "INITPRINT", true);
    printer.outputMode = settings.ReadString(kPrinter, "PRINTMODE", "2");
    printer.pageLength = settings.ReadInteger(kPrinter, "PAGELENGTH", 0);
    printer.pageWidth = settings.ReadInteger(kPrinter, "PAGEWIDTH", 0);
    printer.tinyFormFeed = settings.ReadInteger(kPrinter, "TINYFORMFEED", 0);
    printer.fontSize = settings.ReadInteger(kPrinter, "FONTSIZE", 0);
    printer.fontName = settings.ReadString(kPrinter, "FONTNAME");
    printer.autoToNextPage = settings.ReadInteger(kPrinter, "AutoToNextPage", 0);
    printer.jiggle = settings.ReadBool(kPrinter, "JIGGLE", true);

    SetControlCodes(printer, settings);

    const std::optional<double> width = ReadNumber(settings, "Width", "15");
    const std::optional<double> height = ReadNumber(settings, "Height", "7");
    // Both sizes count or neither: with a Width that is no number and a Height of 9, the form
    // stays at 15 by 7.
    if (width && height) {
        printer.width = *width;
        printer.height = *height;
    }
    printer.CalcGeometry();
    return printer;
}

void TPrnCtrl::CalcGeometry()
{
    // Six lines to the inch of 2.54 cm: a height of 7 gives about 16.54 lines, so 16 whole ones
    // and a fraction of about 0.54 for the end of the page.
    const double lines = height * 6 / 2.54;
    // A form of a size beyond any byte gives no sensible code; the bytes wrap as a printer would read them.
    const int wholeLines = static_cast<int>(std::clamp(std::trunc(lines), -1e6, 1e6));
    const double fraction = lines - std::trunc(lines);
    if (printerType == "OKI" || printerType == "OKIBJ") {
        // For a width of 15 this is (5.906 - 3.731) * 90, about 195.7, so 196. The clamp keeps the
        // value within what an int can hold before Nearest converts it.
        const int margin = Nearest(std::clamp((width / 2.54 - kMarginConstant / 6.7) * 90, -1e6, 1e6));
        // The number goes out as two bytes, tens and units: 16 lines append the bytes 1 and 6, as
        // values and not as digit characters. A margin of 196 likewise appends 19 and 6.
        pageLengthCode =
            single ? QByteArray() : Appended(Appended(prerowsCode, wholeLines / 10, 9), wholeLines % 10, 10);
        leftMarginCode =
            margin > 0 ? Appended(Appended(preleftCode, margin / 10, 9), margin % 10, 10) : QByteArray();
        endOfPageCode = Appended(endPageCode, Nearest(fraction * 20), 9);
    } else {
        // Here the margin is a single byte: a width of 15 gives (39.57 - 25) / 2, about 7.28, so
        // 7. A width of 9 comes out below zero, and then there is no margin code at all.
        const int margin = Nearest(std::clamp((width * 6.7 / 2.54 - kMarginConstant) / 2, -1e6, 1e6));
        leftMarginCode = margin > 0 ? Appended(preleftCode, margin, 9) : QByteArray();
        pageLengthCode = Appended(prerowsCode, wholeLines, 9);
        // The fraction is counted in thirtieths of a line here and in twentieths for the OKI
        // types: about 0.54 gives 16 here and 11 there.
        endOfPageCode = Appended(endPageCode, Nearest(fraction * 30), 9);
    }
    // Stands after both branches because it replaces the end-of-page code that either has built.
    // The page length code is left out only for the OKI types; the others keep theirs.
    if (single)
        endOfPageCode = Bytes({12});
}
