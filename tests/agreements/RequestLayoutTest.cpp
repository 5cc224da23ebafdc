#include "agreements/AgreementModelBatchRules.h"
#include "agreements/ClsAgree.h"
#include "host/AgreementFunc.h"
#include "support/Desk.h"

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
    TAgreeModelList models(form);
    ASSERT_TRUE(models.LoadByFilter({.acct_exch_type = "Z01", .active_flag = '1'}));
    EXPECT_THAT(Dropped(kQueryTemplates), IsEmpty());
    ASSERT_TRUE(models.FindByModelNo(demo::kSignatureTemplate)->Reload());
    EXPECT_THAT(Dropped(kQueryTemplates), IsEmpty());

    TAgreeModel added(form);
    added.bull_title = "新协议";
    added.acct_exch_type = "C01";
    added.prodta_no = "CS1";
    added.prod_code = "CS1002";
    added.agree_type = '1';
    added.active_flag = '1';
    added.need_risk_flag = '0';
    added.as_name = demo::kTemplateStore;
    ASSERT_TRUE(added.Add());
    EXPECT_THAT(Dropped(kMaintainTemplate), IsEmpty());

    // A batch row ends on its first refusal, so each row below ends on the request it is there for.
    TBatchRules batch(form, false);
    batch.LoadSettings();
    batch.BuildCodeMaps();
    AgreementModelInfo duplicate{.title = "重复的约定书",
                                 .agreeType = "3",
                                 .acctExchType = "Z01",
                                 .riskFlag = "N",
                                 .activeFlag = "Y",
                                 .operation = "ADD"};
    EXPECT_EQ(batch.ProcessRow(duplicate), "已启用相同类型模板，请检查后重试");
    EXPECT_THAT(Dropped(kQueryTemplates), IsEmpty());
    AgreementModelInfo unknown{
        .modelNo = "2026999900000000", .riskFlag = "N", .activeFlag = "N", .operation = "MOD"};
    EXPECT_THAT(batch.ProcessRow(unknown).toStdString(), testing::StartsWith("没有查到模板编号"));
    EXPECT_THAT(Dropped(kQueryTemplates), IsEmpty());
    AgreementModelInfo deleted{
        .modelNo = added.agree_model_no, .riskFlag = "N", .activeFlag = "N", .operation = "DEL"};
    batch.ProcessRow(deleted);
    EXPECT_THAT(Dropped(kMaintainTemplate), IsEmpty());
}

TEST_F(RequestLayouts, EveryParameterThatAnAgreementRequestIsGivenStandsInItsFunctionsLayout)
{
    TAgreementList agreements(form);
    TAgreement signing(form);
    signing.client_id = demo::kIndividual.id;
    signing.fund_account = demo::kIndividual.account;
    signing.sdc_account = demo::kIndividual.account;
    signing.acct_exch_type = "Z01";
    signing.agree_model_no = demo::kSignatureTemplate;
    signing.agree_type = '3';
    signing.sub_risk_flag = 'a';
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
