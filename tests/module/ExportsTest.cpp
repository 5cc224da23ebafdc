/*
 * Runs the discover-module program on the built plug-in and compares what it prints with the
 * expected answers, then lists the plug-in's dynamic symbols with nm. Discovered() files the
 * printed lines under their first word, and Text() turns hexadecimal GBK back into text that can
 * be compared with a literal. Both tests judge printed text and call no export themselves.
 */
#include "support/Testing.h"

#include "formats/Gbk.h"

#include <QRegularExpression>

using testing::ElementsAre;

namespace {

/// What the real plug-in answers, as discover-module prints it: one list of values for each label.
QMultiMap<QString, QString> Discovered()
{
    QMultiMap<QString, QString> answers;
    // The label ends at the first space and the rest stays whole: "version 00060000 000600f0"
    // gives the label version with both numbers as one value.
    for (const QString& line : RunProgram(DISCOVER_MODULE, {PLUGIN}).split('\n', Qt::SkipEmptyParts))
        answers.insert(line.section(' ', 0, 0), line.section(' ', 1));
    return answers;
}

QString Text(const QString& hex)
{
    return FromGbk(QByteArray::fromHex(hex.toLatin1()));
}

TEST(Exports, DescribeTheModuleWithoutAnApplication)
{
    const QMultiMap<QString, QString> answers = Discovered();
    EXPECT_EQ(Text(answers.value("category")), "c_tolvane=电子协议平台");

    const QString entries = Text(answers.value("entries"));
    EXPECT_EQ(
        entries,
        "FrmAgreeModel=电子协议模板设置\rFrmAgreeSign=电子协议签署\rFrmAgreementUpdate=电子协议补签\r"
        "FrmAgreementCancel=电子协议取消\rFrmEtfAgreeAsign=ETF协议签署\rFrmetfAgreementCancel=ETF协议注销");
    EXPECT_EQ(entries.count('\r'), 5);
    EXPECT_FALSE(entries.contains('\n'));

    // The second block is asked for after the host wrote into the first.
    const QStringList layouts = answers.values("layout");
    ASSERT_EQ(layouts.size(), 2);
    EXPECT_EQ(layouts[0], layouts[1]);
    EXPECT_EQ(Text(layouts[0]),
              "M621801=c_tolvane.FrmAgreeModel(Tag=)\rM621802=c_tolvane.FrmAgreeSign(Tag=)\r"
              "M621803=c_tolvane.FrmAgreementUpdate(Tag=)\rM621804=c_tolvane.FrmAgreementCancel(Tag=)\r"
              "M622701=c_tolvane.FrmEtfAgreeAsign(Tag=)\rM622702=c_tolvane.FrmetfAgreementCancel(Tag=)");

    EXPECT_EQ(answers.value("tag"), "business");
    EXPECT_EQ(answers.value("version"), "00060000 000600f0");
    // QMultiMap returns the values of one key with the latest insertion first, so the order of the
    // calls is left out of the comparison.
    EXPECT_THAT(answers.values("entry"),
                testing::UnorderedElementsAre("'frmagreemodel' null", "'FrmEtfAgreementCancel' null",
                                              "'FrmAgreeSign ' null", "'' null"));
}

TEST(Exports, AreTheNineAndNothingElse)
{
    QStringList exported;
    // MultilineOption makes ^ and $ match at line ends, so globalMatch takes nm's output one line
    // at a time.
    static const QRegularExpression kSymbol(R"(^\S+ [A-Z] (\S+)$)", QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& symbol :
         kSymbol.globalMatch(RunProgram("nm", {"--dynamic", "--defined-only", PLUGIN})))
        exported.append(symbol.captured(1));
    exported.sort();
    EXPECT_THAT(exported,
                ElementsAre("BizEntry", "BizExecFlow", "BizGetAllEntry", "BizGetCategory", "BizGetDevInfo",
                            "BizGetLayout", "BizGetModalForm", "BizInit", "BizUninit"));
}

} // namespace
