#include "agreements/AgreementModelBatchRules.h"
#include "agreements/ClsAgree.h"
#include "counter/AgreementFunc.h"
#include "formats/Workbook.h"
#include "support/Desk.h"
#include "support/Records.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using namespace agreement_function;

// Named parameters that stand in no function's layout: the node that the request goes to, and the operation
// text that only the counter review reads.
const QStringList kBesideTheLayout = {"sysnode_id", "op_content"};

/// What a request of the six agreement functions is given, by the data objects and by the batch import, must
/// reach the counter.
class RequestLayouts : public FormTest {
protected:
    /// The named parameters that the last request was given and that its layout has no field for: the send
    /// path drops them without a word.
    QStringList Dropped(int functionNo)
    {
        const SentRequest& sent = counter.Requests().last();
        EXPECT_EQ(sent.functionNo, functionNo) << "the last request is another function's";
        QStringList declared;
        for (const standin::PacketField& field : sent.packet.fields)
            declared.append(field.name);
        QStringList dropped;
        for (const TFieldByValue& parameter : form.Session().BusiFields()) {
            if (!declared.contains(parameter.FieldName) && !kBesideTheLayout.contains(parameter.FieldName))
                dropped.append(parameter.FieldName);
        }
        return dropped;
    }
};

TEST_F(RequestLayouts, EveryParameterThatATemplateRequestIsGivenStandsInItsFunctionsLayout)
{
    TAgreeModelList models(form.Session());
    ASSERT_TRUE(models.LoadByFilter({.acct_exch_type = "Z01", .active_flag = '1'}));
    EXPECT_THAT(Dropped(kQueryTemplates), IsEmpty());
    ASSERT_TRUE(models.FindByModelNo(demo::kSignatureTemplate)->Reload());
    EXPECT_THAT(Dropped(kQueryTemplates), IsEmpty());

    TAgreeModel added = ProductTemplate(form.Session(), "新协议");
    ASSERT_TRUE(added.Add());
    EXPECT_THAT(Dropped(kMaintainTemplate), IsEmpty());

    // A batch row ends on its first refusal, so each row below ends on the request it is there for.
    using namespace batch;
    const auto row = [](std::initializer_list<std::pair<Column, QString>> cells) {
        QStringList line(kColumnCount);
        for (const auto& [column, text] : cells)
            line[column] = text;
        return line;
    };
    WorkbookSheet sheet{.name = "模板"};
    sheet.rows.append(QStringList(std::begin(kColumnNames), std::end(kColumnNames)));
    sheet.rows.append(row({{kTitle, "重复的约定书"},
                           {kAgreeType, "3"},
                           {kAcctExchType, "Z01"},
                           {kRiskFlag, "N"},
                           {kActiveFlag, "Y"},
                           {kOperation, "ADD"}}));
    sheet.rows.append(
        row({{kModelNo, "2026999900000000"}, {kRiskFlag, "N"}, {kActiveFlag, "N"}, {kOperation, "MOD"}}));
    sheet.rows.append(
        row({{kModelNo, added.agree_model_no}, {kRiskFlag, "N"}, {kActiveFlag, "N"}, {kOperation, "DEL"}}));
    const QTemporaryDir folder;
    const QString path = folder.filePath("批量.xls");
    ASSERT_TRUE(WriteNewWorkbook(path, sheet, {}));

    TBatchRules batch(form.Session(), false);
    batch.LoadSettings();
    batch.BuildCodeMaps();
    QString refusal;
    std::optional<std::vector<AgreementModelInfo>> rows = batch.OpenWorkbook(path, refusal);
    ASSERT_TRUE(rows) << refusal.toStdString();
    ASSERT_EQ(rows->size(), 3U);
    EXPECT_EQ(batch.ProcessRow((*rows)[0]), "已启用相同类型模板，请检查后重试");
    EXPECT_THAT(Dropped(kQueryTemplates), IsEmpty());
    EXPECT_THAT(batch.ProcessRow((*rows)[1]).toStdString(), testing::StartsWith("没有查到模板编号"));
    EXPECT_THAT(Dropped(kQueryTemplates), IsEmpty());
    batch.ProcessRow((*rows)[2]);
    EXPECT_THAT(Dropped(kMaintainTemplate), IsEmpty());
}

TEST_F(RequestLayouts, EveryParameterThatAnAgreementRequestIsGivenStandsInItsFunctionsLayout)
{
    TAgreementList agreements(form.Session());
    TAgreement signing = SignatureAgreement(form.Session());
    clerk.Expect("电子协议已签署成功!").Dismiss();
    ASSERT_EQ(agreements.AddAndSign(signing, "签署协议"), 0);
    EXPECT_THAT(Dropped(kSign), IsEmpty());

    ASSERT_TRUE(agreements.Load({.client_id = demo::kIndividual.id,
                                 .fund_account = demo::kIndividual.account,
                                 .sign_status = '0',
                                 .position_str = " "}));
    // The query of signed agreements is given the sub-type with the other filters, and its layout has none:
    // the counter lists the agreements of every sub-type.
    EXPECT_THAT(Dropped(kQueryAgreements), ElementsAre("agree_sub_type"));

    TAgreement& agreement = agreements.GetAgreement(0);
    clerk.Expect("电子协议补签成功!").Dismiss();
    ASSERT_EQ(agreement.Correct("补签协议"), 0);
    EXPECT_THAT(Dropped(kCorrect), IsEmpty());
    clerk.Expect("电子协议已取消成功!").Dismiss();
    ASSERT_EQ(agreement.Cancel("取消协议"), 0);
    EXPECT_THAT(Dropped(kCancel), IsEmpty());
}

} // namespace
