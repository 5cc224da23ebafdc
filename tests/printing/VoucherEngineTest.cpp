/*
 * Prints small voucher templates through the engine and compares the lines, decoded from GBK, with
 * the expected text. Load writes the settings into a temporary folder and builds a new engine on
 * them, so it has to run before anything that uses Engine(). Print wraps template lines in a
 * section, loads it and prints it, while PrintSection works on the settings already loaded. Set
 * keeps each variable in the fixture as well as in the engine, which lets one set of values serve
 * many loads. Questions and warnings gather in lists that outlive the engines.
 */
#include "formats/Gbk.h"
#include "printing/Autoprt.h"
#include "support/Testing.h"

#include <QTemporaryDir>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// An engine on a settings file of the test's own, with an operator who answers from a list.
class VoucherEngine : public testing::Test {
protected:
    /// `settings` is the file's text; it is written in GBK as a station's is. The variables set so far are
    /// set again.
    void Load(const QString& settings, char fastReport = '0')
    {
        const QString path = folder_.filePath("uservouc.ini");
        WriteFile(path, ToGbk(settings));
        engine_ = std::make_unique<TAutoPrt>(
            path, fastReport, folder_.filePath("none.so"),
            TAutoPrt::Operator{.ask =
                                   [this](const QString& question) {
                                       questions.append(question);
                                       return answer;
                                   },
                               .warn = [this](const QString& warning) { warnings.append(warning); }});
        // The new engine starts without variables. They are replayed in the order they were set,
        // so for a name set twice the later value wins again.
        for (const auto& [name, value] : variables_)
            engine_->SetValue(name, value);
    }

    TAutoPrt& Engine() { return *engine_; }

    /// The voucher of a template of these lines, without its blank top line and its end code.
    QStringList Print(const QStringList& templateLines)
    {
        QString settings = "[T]\nDefaultEnd=0\ncount=" + QString::number(templateLines.size()) + '\n';
        // The engine counts its lines from L1. The template text is put in last, so a percent sign
        // in it is not taken for a placeholder.
        for (int i = 0; i < templateLines.size(); ++i)
            settings += QString("L%1=%2\n").arg(i + 1).arg(templateLines[i]);
        Load(settings);
        QStringList lines = PrintSection("T");
        // A template that fails to load prints no line at all, and removeFirst must not be called
        // on an empty list.
        if (!lines.isEmpty())
            lines.removeFirst();
        return lines;
    }

    QStringList PrintSection(const QString& section)
    {
        QStringList lines;
        Engine().PrintVoucher(section, [&](const QByteArray& line) { lines.append(FromGbk(line)); });
        return lines;
    }

    void Set(const QString& name, const QString& value)
    {
        variables_.emplace_back(name, value);
        Engine().SetValue(name, value);
    }

    QString Value(const QString& name)
    {
        // GetValue leaves this text alone for an unknown name, which tells a missing variable from
        // an empty one.
        QString value = "<none>";
        Engine().GetValue(name, value);
        return value;
    }

    QStringList questions;
    QStringList warnings;
    bool answer = true;

private:
    QTemporaryDir folder_;
    std::unique_ptr<TAutoPrt> engine_;
    std::vector<std::pair<QString, QString>> variables_;
};

TEST_F(VoucherEngine, ExpandsCodesAndFields)
{
    struct Case {
        // A # with three digits prints the byte of that decimal number: #012 gives 0x0c, and the 2
        // after it stays text. A code with fewer digits prints as it stands.
        const char* line;
        // Literals are split after a hex escape because C++ would read a following E or 2 as
        // another hex digit.
        QString expected;
    };
    const Case cases[] = {
        {"#027E#0122", "\x1b"
                       "E\x0c"
                       "2"},
        {"##1 #02x #", "#1 #02x #"},
        {"a&&b", "a&b"},
        {"[&amount(B,16)]", "[    壹仟零壹元整]"},
        {"[&amount(-B,16)]", "[壹仟零壹元整    ]"},
        {"[&amount(B,5)]", "[壹仟 ]"},
        {"[&name(C,8)][&name(C,4)][&name(-C,8)]", "[  张明远][张明远][张明远  ]"},
        {"[&count(D,5)][&count(-N,5)][&text(D,3)]", "[   42][42   ][  0]"},
        {"[&price(F,8,2)][&price(-F,6,1)][&text(F,4,1)]", "[    3.14][3.1   ][ 0.0]"},
        {"[&account(I,3,4)][&account(-I,7,4)][&account(I,2,2)]", "[CDEF][GH  ][BC]"},
        {"[&count(Z,6)][&count(-Z,6)][&account(Z,3)]", "[000042][420000][ABC]"},
        {"[&count(Q,6)][&missing(C,4)][&Count(-D,2)]", "[][    ][  ]"},
        {"[&missing(I,3,4)][&missing(-I,9,2)]", "[    ][  ]"},
        {"&count ( d , 4 , 0 , 9 )!", "  42!"},
        {"珅&count(D,3", "珅 42"},
        {"  ┃客户&name(C,6)┃  ", "┃客户张明远┃"},
    };
    // Set needs an engine; the settings are replaced by the first Print.
    Load("");
    Set("amount", "1001");
    Set("name", "张明远");
    Set("count", " 42 ");
    Set("text", "abc");
    Set("price", "3.14159");
    Set("account", "ABCDEFGH");
    for (const Case& c : cases)
        EXPECT_EQ(Print({c.line}), QStringList{c.expected}) << c.line;
    // Unknown types, unknown variables and a field without its closing bracket are no errors.
    EXPECT_THAT(warnings, IsEmpty());
}

TEST_F(VoucherEngine, ABadLineIsReportedAndPrintsWhatCameBefore)
{
    Load("");
    Set("amount", "一千");
    Set("name", "张明远");
    // An amount that is no number and widths out of range are refused. So is a width of 1 for this
    // name, as one byte cannot hold any part of a two-byte character.
    const QStringList bad[] = {
        {"ab&amount(B,10)cd", "ab"},  {"ab&name(-C,0)cd", "ab"}, {"ab&name(-C,1)cd", "ab"},
        {"ab&name(C,99999)cd", "ab"}, {"ab&name(C,-5)cd", "ab"},
    };
    for (const QStringList& c : bad) {
        // The list is not emptied by a load, and each case must give exactly one warning.
        warnings.clear();
        EXPECT_EQ(Print({c[0], "end"}), (QStringList{c[1], "end"})) << c[0];
        EXPECT_THAT(warnings, ElementsAre("凭条配置格式错误：\r\n" + c[0])) << c[0];
    }
    EXPECT_EQ(Value("name"), "张明远");
}

TEST_F(VoucherEngine, ALongValueGoesOnInItsColumnBetweenTheBars)
{
    Load("");
    Set("client_name", "一二三四五六七八九十壹贰");
    Set("fund_account", "100001");
    // The name takes 24 bytes, so a column of 8 needs three lines. On the two added lines the bars
    // stay, while the labels and the finished account number turn to blanks of the same width.
    EXPECT_EQ(Print({"┃姓名┃&client_name(-C,8)┃账号┃&fund_account(-C,6)┃", "┗━━┛"}),
              (QStringList{"┃姓名┃一二三四┃账号┃100001┃", "┃    ┃五六七八┃    ┃      ┃",
                           "┃    ┃九十壹贰┃    ┃      ┃", "┗━━┛"}));
    EXPECT_EQ(Engine().Lines().size(), 2U) << "the continuation lines are gone again";
}

TEST_F(VoucherEngine, ColumnsHoldWhenACutFallsInACharacter)
{
    Load("");
    Set("a", "张明远");
    Set("b", "ABCDEFGHIJKL");
    Set("c", "abcdef");
    // Without bars, a continuation line keeps only the fields that go on.
    EXPECT_EQ(Print({"[&a(-C,5)]"}), (QStringList{"[张明 ]", " 远    "}));
    // The label is 5 bytes wide, so the rest of b starts after 5 blanks. The value c is used up on
    // the second line, and its column stays blank on the third.
    EXPECT_EQ(Print({"号码:&b(-C,4) &c(-C,4)."}),
              (QStringList{"号码:ABCD abcd.", "     EFGH ef   ", "     IJKL      "}));
}

TEST_F(VoucherEngine, SameLinesThatFollowTakeTheRestAndTheValueIsWholeAfterwards)
{
    Load("");
    Set("a", "ABCDEFGHIJKL");
    // The second line equals the first and takes EFGH; only IJKL needs an added line. The last
    // line differs, so it starts again with the whole value.
    EXPECT_EQ(Print({"&a(-C,4)", "&a(-C,4)", "=", "&a(-C,20)"}),
              (QStringList{"ABCD", "EFGH", "IJKL", "=", "ABCDEFGHIJKL        "}));
    EXPECT_EQ(Value("a"), "ABCDEFGHIJKL");
    // A same line that follows after the value is used up prints blanks and does not start over.
    EXPECT_EQ(Print({"&a(-C,6)", "&a(-C,6)", "&a(-C,6)"}), (QStringList{"ABCDEF", "GHIJKL", "      "}));
    EXPECT_EQ(Value("a"), "ABCDEFGHIJKL");
}

TEST_F(VoucherEngine, ContinuationLooksOnlyAtTheTemplateItLoaded)
{
    // The only line of Short has the same text as L2 and L3 of Long. Lines left from Long must not
    // count as lines that follow it, or EFGH would not get its added line.
    Load("[Long]\ncount=3\nDefaultEnd=0\nL1=x\nL2=&a(-C,4)\nL3=&a(-C,4)\n"
         "[Short]\ncount=1\nDefaultEnd=0\nL1=&a(-C,4)\n");
    Set("a", "ABCDEFGH");
    EXPECT_EQ(PrintSection("Long"), (QStringList{"", "x", "ABCD", "EFGH"}));
    EXPECT_EQ(PrintSection("Short"), (QStringList{"", "ABCD", "EFGH"}));
}

TEST_F(VoucherEngine, TopLinesMarginAndEndCode)
{
    Load("[T]\ncount=2\nDefaultTop=2\nDefaultLeft=3\nL1=a\nL2=  b  \n[Huge]\ncount=1\nDefaultTop=2000000000\n"
         "DefaultLeft=-4\nL1=a\n");
    // There is one blank line more than DefaultTop, and the margin also stands before the end
    // code.
    EXPECT_EQ(PrintSection("T"), (QStringList{"", "", "", "   a", "   b", "   \x0c"}));
    // The top is limited to kMaxWidth, which gives kMaxWidth + 1 blank lines, then the text and
    // the end code. A negative margin counts as none.
    EXPECT_EQ(PrintSection("Huge").size(), TAutoPrt::kMaxWidth + 3);
    EXPECT_EQ(PrintSection("Huge").mid(TAutoPrt::kMaxWidth + 1), (QStringList{"a", "\x0c"}));
}

TEST_F(VoucherEngine, ATemplateThatCannotBeLoadedPrintsNothing)
{
    Load("[Negative]\ncount=-1\nL1=a\n[Huge]\ncount=100000\nL1=a\n");
    // Not even the blank top line or the end code comes out.
    EXPECT_THAT(PrintSection("Negative"), IsEmpty());
    EXPECT_THAT(PrintSection("Huge"), IsEmpty());
}

TEST_F(VoucherEngine, SlotsAreTakenAgainSoThe501stVoucherPrintsLikeTheFirst)
{
    Load("[T]\ncount=1\nL1=&a(-C,2)\n");
    Set("a", "ABCD");
    const QStringList first = PrintSection("T");
    // Each voucher adds a line for CD. The same engine serves all of them, so slots that were not
    // given back would add up.
    for (int i = 0; i < 500; ++i)
        PrintSection("T");
    EXPECT_EQ(PrintSection("T"), first);
    EXPECT_EQ(first, (QStringList{"", "AB", "CD", "\x0c"}));
}

TEST_F(VoucherEngine, VariablesKeepTheirPlaceAndTheirCase)
{
    Load("");
    // The names lose their outer blanks. The table holds 500 variables, so v501 finds no place,
    // but v7 can still be changed where it stands.
    for (int i = 1; i <= 501; ++i)
        Set(QString(" v%1 ").arg(i), QString::number(i));
    Set("v7", "seven");
    EXPECT_EQ(Engine().Variables().size(), 500U);
    EXPECT_EQ(Value("v501"), "<none>");
    EXPECT_EQ(Value("v7"), "seven");
    EXPECT_EQ(Engine().Variables()[6].name, "v7");
    EXPECT_EQ(Value("V7"), "<none>");

    // Clearing by name empties the value and keeps the variable; the empty name clears the whole
    // table.
    Engine().ClearValue("v7");
    EXPECT_EQ(Value("v7"), "");
    Engine().ClearValue("");
    EXPECT_THAT(Engine().Variables(), IsEmpty());
}

TEST_F(VoucherEngine, TheProofTypeNamesItsTemplateAndHowItIsShown)
{
    Load("[PRINTER]\nPRINTMODE=0\n[YYB_]\n1=Ask\n2=Print\n3=Show\n4=None\n5=Odd\n6=0\n7= \n"
         "[Ask]\n[Print]\nSHOW=0\n[Show]\nSHOW=2\n[None]\nSHOW=3\n[Odd]\nSHOW=4\n");
    QString section;
    // A value of 0, a blank value and a missing key all mean that there is no template.
    EXPECT_FALSE(Engine().GetTemplateName(6, section));
    EXPECT_FALSE(Engine().GetTemplateName(7, section));
    EXPECT_FALSE(Engine().GetTemplateName(8, section));
    EXPECT_TRUE(Engine().GetTemplateName(3, section));
    EXPECT_EQ(section, "Show");

    // The order matters: proof 3 sets the preview flag, proof 5 has to find it set, and proof 2
    // clears it.
    EXPECT_TRUE(Engine().CheckProofPrint(3));
    EXPECT_TRUE(Engine().Preview());
    EXPECT_TRUE(Engine().CheckProofPrint(5));
    EXPECT_TRUE(Engine().Preview()) << "an unknown SHOW keeps the flag of the proof before";
    EXPECT_TRUE(Engine().CheckProofPrint(2));
    EXPECT_FALSE(Engine().Preview());
    answer = true;
    EXPECT_TRUE(Engine().CheckProofPrint(1));
    EXPECT_TRUE(Engine().Preview());
    // Only proof 1 has a template without SHOW, so only there is the operator asked, and the
    // answer becomes the preview flag.
    EXPECT_THAT(questions, ElementsAre("需要模拟显示吗？"));
    EXPECT_FALSE(Engine().CheckProofPrint(4));
    EXPECT_FALSE(Engine().CheckProofPrint(6));
    EXPECT_FALSE(Engine().CheckProofPrint(9));
    EXPECT_EQ(Engine().PrinterMode(), '0');
}

TEST_F(VoucherEngine, WithoutAReportModuleNoReportIsOffered)
{
    Load("[YYB_]\n1=0\n", '2');
    EXPECT_EQ(Engine().GetInitReport(), nullptr);
    EXPECT_FALSE(Engine().CheckProofPrint(1));
}

} // namespace
