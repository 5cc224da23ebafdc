#include "agreements/ClientInfoView.h"
#include "formats/Text.h"
#include "printing/Mshow.h"
#include "printing/YPrinter.h"
#include "support/Desk.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QTest>

namespace {

class ClientPanel : public FormTest {
protected:
    ClientPanel()
    {
        for (const char* field : {"client_name", "fund_account", "id_kind", "id_no"})
            panel.AddField(field, 1);
    }

    QLabel& Label(const QString& name) const
    {
        auto* label = box->findChild<QLabel*>(name);
        if (!label)
            throw std::runtime_error("no such label");
        return *label;
    }

    QGroupBox* box = new QGroupBox("客户基本信息", &form);
    TfrmClientInfoView& panel = *new TfrmClientInfoView(form, box, TfrmClientInfoView::kFormSizes);
};

TEST_F(ClientPanel, LaysFieldsOutInRowsAndColumnsWithTheDictionarysCaptions)
{
    EXPECT_EQ(Label("lbid_kind").geometry(), QRect(10, 74, 80, 24));
    EXPECT_EQ(Label("lbid_kindValue").geometry(), QRect(90, 74, 145, 24));
    EXPECT_EQ(Label("lbid_kind").text(), "证件类别:");
    EXPECT_EQ(Label("lbid_kind").toolTip(), PlainHint("证件类别:"));
    EXPECT_EQ(Label("lbid_kind").alignment(), Qt::AlignRight | Qt::AlignVCenter);

    panel.AddField("organ_flag", 2, "类别：");
    EXPECT_EQ(Label("lborgan_flag").geometry(), QRect(235, 10, 80, 24));
    EXPECT_EQ(Label("lborgan_flagValue").geometry(), QRect(315, 10, 145, 24));
    EXPECT_EQ(Label("lborgan_flag").text(), "类别：");

    // A field added again, or an empty one, still takes its row.
    panel.AddField(" client_name ", 1);
    panel.AddField("", 1);
    panel.AddField("risk_level", 1);
    EXPECT_EQ(Label("lbrisk_level").y(), panel.RowTop(7));
    EXPECT_EQ(box->findChildren<QLabel*>().size(), 12);
}

TEST_F(ClientPanel, ShowsEachValueAsTheDictionaryTranslatesIt)
{
    // Until the first values, a value shows its own name.
    EXPECT_EQ(Label("lbclient_nameValue").text(), "lbclient_nameValue");

    panel.SetValue("id_kind", "0");
    panel.SetValue("id_no", "990101198003150010");
    panel.SetValue(" client_name", "<b>王珅</b>");
    EXPECT_EQ(Label("lbid_kindValue").text(), "身份证");
    EXPECT_EQ(Label("lbid_kindValue").toolTip(), PlainHint("身份证"));
    EXPECT_EQ(Label("lbid_noValue").text(), "990101198003150010");
    EXPECT_EQ(Label("lbclient_nameValue").text(), "<b>王珅</b>");
    EXPECT_EQ(Label("lbclient_nameValue").textFormat(), Qt::PlainText);

    panel.SetValue("id_kind", "Q");
    EXPECT_EQ(Label("lbid_kindValue").text(), "Q");
    EXPECT_EQ(Label("lbid_kindValue").toolTip(), PlainHint("Q"));

    // Names are compared exactly; an unknown one is ignored.
    panel.SetValue("ID_KIND", "1");
    panel.SetValue("risk_level", "3");
    EXPECT_EQ(Label("lbid_kindValue").text(), "Q");

    panel.ClearValues();
    EXPECT_EQ(Label("lbid_kindValue").text(), "");
    EXPECT_EQ(Label("lbid_kindValue").toolTip(), PlainHint("Q"));
    EXPECT_EQ(Label("lbid_kind").text(), "证件类别:");
}

TEST_F(ClientPanel, ADoubleClickCopiesAValue)
{
    panel.SetValue("id_no", "990101198003150010");
    QTest::mouseDClick(&Label("lbid_noValue"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "990101198003150010");

    panel.SetValue("fund_account", "");
    QTest::mouseDClick(&Label("lbfund_accountValue"), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "");
}

// The preview shows a voucher in the font of the printer; a panel shown later keeps its own.
TEST_F(ClientPanel, KeepsItsFontAfterAProofWasPreviewed)
{
    GetPreview();
    auto& later = *new TfrmClientInfoView(form, new QGroupBox(&form), TfrmClientInfoView::kFormSizes);
    later.AddField("client_name", 1);
    later.SetValue("client_name", "张明远");

    const QFontInfo shown(later.findChild<QLabel*>("lbclient_nameValue")->font());
    EXPECT_NE(shown.family(), QFontInfo(VoucherFont("宋体", 9)).family());
    EXPECT_FALSE(shown.fixedPitch());
}

} // namespace
