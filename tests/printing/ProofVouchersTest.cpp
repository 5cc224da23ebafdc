/*
 * Prints each of the five proof kinds to a file and holds the result against the station's own
 * voucher templates. For a kind, the test finds the template section, prints through the clerk,
 * then walks the lines L1 to count and looks up each variable they name. The values come from the
 * store behind GetAutoPrt(), which all proofs share, so they are checked right after the kind's
 * own print and before the next one. The comparison works line by line because Printed cuts the
 * file so that its first entry is template line L1.
 */
#include "formats/Gbk.h"
#include "formats/IniFile.h"
#include "formats/Text.h"
#include "printing/AgreeProof.h"
#include "printing/Autoprt.h"
#include "printing/EtfAgreeProof.h"
#include "support/Desk.h"
#include "support/Records.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Ties a proof type to the ini section expected for it and to the call that prints it, so one loop
// can treat agreement and ETF proofs alike.
struct ProofKind {
    int type;
    const char* voucher;
    std::function<void(TBusiForm& form)> print;
};

// Fills the optional remark, fund company and product too, since a variable left blank would fail
// the test.
void PrintAgreementProof(TBusiForm& form, int type, const char* title)
{
    TAgreeProof proof(form.Session(), form.Session().CommonInfo());
    proof.PrintAgreementProof({.serial_no = 900,
                               .proof_type = type,
                               .title = title,
                               .client_name = demo::kIndividual.name,
                               .id_kind = '0',
                               .id_no = "990101198003150010",
                               .op_remark = "客户本人办理",
                               .ta_name = "青禾基金",
                               .prod_name = "青禾成长混合"});
}

void PrintEtfProof(TBusiForm& form, int type, const char* title)
{
    TEtfAgreeProof proof(form.Session(), form.Session().CommonInfo());
    proof.Print({.serial_no = 901,
                 .proof_type = type,
                 .title = title,
                 .client_id = demo::kIndividual.id,
                 .client_name = demo::kIndividual.name,
                 .id_kind = '0',
                 .id_no = "990101198003150010",
                 .fund_account = demo::kIndividual.account,
                 .stock_codes = "510050,510300",
                 .exchange_type = "1"});
}

/// The variables that a voucher line names, in order.
QStringList FieldNames(const QString& line)
{
    // Matches an ampersand, a name and an opening bracket and captures the name alone, so
    // &client_name( gives client_name. A name used twice on a line is listed twice.
    static const QRegularExpression field(R"(&(\w+)\()");
    QStringList names;
    for (const QRegularExpressionMatch& match : field.globalMatch(line))
        names.append(match.captured(1));
    return names;
}

class ProofVouchers : public FormTest {
protected:
    ProofVouchers()
    {
        counter.Answer(148203, SignedAgreementAnswer());
        // Printed without the question of a preview, before the voucher engine reads its settings.
        for (const char* voucher : {"VOUC_AGREE_SIGN", "VOUC_AGREE_UPDATE", "VOUC_AGREE_CANCEL",
                                    "VOUC_ETF_SIGN", "VOUC_ETF_CANCEL"})
            SetIni("Trade\\uservouc.ini", voucher, "SHOW", "0");
    }

    /// The voucher as it reached the file, one text per template line, without the lines above the first.
    QStringList Printed(const ProofKind& kind)
    {
        // The type is part of the file name, so one kind's output cannot be mistaken for
        // another's.
        const QString file = folder_.filePath(QString::number(kind.type) + ".txt");
        clerk.Expect("输出到文件:").Enter("edtFileName", file);
        kind.print(form);
        const QStringList lines = FromGbk(ReadFile(file)).split("\r\n");
        const int top = GetAutoPrt().Settings().ReadInteger(kind.voucher, "DefaultTop", 0) + 1;
        return lines.mid(top);
    }

private:
    QTemporaryDir folder_;
};

// Every variable that a voucher names is one that its proof sets, and its value stands on the voucher's line
// that names it, for each proof kind that the station prints.
TEST_F(ProofVouchers, EveryProofPrintsEachVariableWhereItsVoucherNamesIt)
{
    const ProofKind kinds[] = {
        {kSignProof, "VOUC_AGREE_SIGN",
         [](TBusiForm& f) { PrintAgreementProof(f, kSignProof, "电子协议签署"); }},
        {1508, "VOUC_AGREE_UPDATE", [](TBusiForm& f) { PrintAgreementProof(f, 1508, "电子协议补签"); }},
        {1509, "VOUC_AGREE_CANCEL", [](TBusiForm& f) { PrintAgreementProof(f, 1509, "电子协议取消"); }},
        {kEtfSignProof, "VOUC_ETF_SIGN",
         [](TBusiForm& f) { PrintEtfProof(f, kEtfSignProof, "ETF协议签署"); }},
        {kEtfCancellationProof, "VOUC_ETF_CANCEL",
         [](TBusiForm& f) { PrintEtfProof(f, kEtfCancellationProof, "ETF协议取消"); }},
    };
    for (const ProofKind& kind : kinds) {
        QString section;
        ASSERT_TRUE(GetAutoPrt().GetTemplateName(kind.type, section)) << kind.type;
        // The engine must choose the same section that the checks read below, or the printed lines
        // would be compared with another voucher's template.
        ASSERT_EQ(section, kind.voucher);
        const QStringList printed = Printed(kind);
        const IniFile& settings = GetAutoPrt().Settings();
        const int count = settings.ReadInteger(kind.voucher, "count", 0);
        // Without this a missing section would give a count of 0, and the loop would pass over
        // nothing.
        ASSERT_GT(count, 0) << kind.voucher;
        int named = 0;
        for (int i = 1; i <= count; ++i) {
            const QString line = settings.ReadString(kind.voucher, "L" + QString::number(i), "");
            for (const QString& name : FieldNames(line)) {
                ++named;
                // A control character serves as the mark for a variable that is not set, because
                // an empty text could also be a value the proof has stored.
                const QString unset(QChar(1));
                QString value = unset;
                GetAutoPrt().GetValue(name, value);
                ASSERT_NE(value, unset)
                    << kind.voucher << " names " << name << ", which its proof does not set";
                // A blank value is an error of its own: an empty text is found in every line, so
                // the check below would pass without proving anything.
                EXPECT_FALSE(Trim(value).isEmpty()) << kind.voucher << ": " << name;
                // Template lines count from 1 and the list from 0. value() gives an empty text
                // when the file has too few lines, so a short voucher fails the check and does not
                // end the program.
                EXPECT_THAT(printed.value(i - 1), HasText(Trim(value)))
                    << kind.voucher << " L" << i << ": " << name;
            }
        }
        // Guards against a pattern that no longer fits the templates, which would find no names
        // and leave nothing to check.
        EXPECT_GT(named, 10) << kind.voucher;
    }
}

} // namespace
