/*
 * Tests the two forms that sign and cancel a client's ETF agreements, from the choice of codes to
 * the request, the stored agreements and the printed proof. EtfForm holds the steps both share,
 * and its two subclasses only supply the form to open and the names of its buttons. A test takes a
 * client, chooses an exchange, which fills the code list, ticks codes, announces the dialogs to
 * come and then acts. Once a request has been sent, the form is expected to wait for the next
 * client whatever the answer; a check that fails before sending keeps the client.
 */
#include "agreements/ClsEtfCode.h"
#include "controls/CheckCombo.h"
#include "formats/Gbk.h"
#include "support/Desk.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QTemporaryDir>

#include <cstdint>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Function numbers of the signing and the cancelling request, used to find them among those
// recorded.
constexpr int kSign = 150875;
constexpr int kCancel = 150876;

class EtfForm : public DeskTest {
protected:
    // Only the pointers to the button names are kept, so they must outlive the fixture; the
    // subclasses pass string literals, which do. The form is opened before the settings below are
    // written.
    EtfForm(const char* entry, const char* action, const char* cancel)
        : form(Open(entry)), action_(action), cancel_(cancel)
    {
        SetIni("Trade\\uservouc.ini", "VOUC_ETF_SIGN", "SHOW", "0");
        SetIni("Trade\\uservouc.ini", "VOUC_ETF_CANCEL", "SHOW", "0");
    }

    /// Ticks the items of these codes in the open list, by keyboard.
    void Tick(const QStringList& codes)
    {
        // Read before the list is opened; the loop relies on these items standing in the same
        // order as the rows on screen.
        const QStringList items = clerk.Items("hedEnStockCode");
        clerk.Find("hedEnStockCode")->setFocus();
        // Opens the list with its first row current, which is where the loop starts.
        clerk.Key(Qt::Key_Space);
        // For 510050 and 512880 in a list of three the keys are Space, Down, Space, Down, Down. A
        // code that is not in the list is passed over without a failure.
        for (int row = 0; row < items.size(); ++row) {
            if (codes.contains(TZq08ComboBox::CodeOf(items[row])))
                clerk.Key(Qt::Key_Space);
            clerk.Key(Qt::Key_Down);
        }
        // Closes the list and leaves the focus on the combo; it takes another Return to move on to
        // the button.
        clerk.Key(Qt::Key_Return);
    }

    // The ticked codes joined by commas, the same form in which the request carries them.
    QString Ticked() const { return clerk.Find<TZq08CheckCombo>("hedEnStockCode")->Text(); }

    void Act() { clerk.Press(action_); }
    void Cancel() { clerk.Press(cancel_); }

    /// The proof is printed to a file, which this gives.
    QString ExpectProof()
    {
        // These forms ask for the output file without a success message before it. Call this
        // before Act; the file is written only then.
        clerk.Expect("输出到文件:").Enter("edtFileName", proofs.filePath("proof.txt"));
        return proofs.filePath("proof.txt");
    }

    /// "exchange:code" of the client's ETF agreements, in the order of signing.
    QStringList Agreements(const demo::Client& client)
    {
        // Rows are numbered as they are inserted, so ordering by rowid puts new agreements behind
        // those the client had before.
        return counter.Column("SELECT exchange_type || ':' || stock_code FROM etf_agreements "
                              "WHERE fund_account = :f ORDER BY rowid",
                              {{"f", client.account}});
    }

    /// The form that waits for a client.
    void ExpectCleared()
    {
        EXPECT_EQ(clerk.Text("hedInputContent"), "");
        EXPECT_EQ(clerk.Text("lbclient_nameValue"), "");
        EXPECT_THAT(clerk.Items("hedExchangeType"), IsEmpty());
        EXPECT_THAT(clerk.Items("hedEnStockCode"), IsEmpty());
        EXPECT_EQ(Ticked(), "");
        EXPECT_EQ(clerk.Focused(), "hedInputContent");
    }

    // Not to be used once the form has closed. The test that closes it takes a QPointer first.
    TBusiForm& form;
    QTemporaryDir proofs;

private:
    const char* action_;
    const char* cancel_;
};

class EtfSigning : public EtfForm {
protected:
    EtfSigning() : EtfForm("FrmEtfAgreeAsign", "btn_ok", "btn_cancel") {}
};

class EtfCancelling : public EtfForm {
protected:
    EtfCancelling() : EtfForm("FrmetfAgreementCancel", "btnOk", "btnCancel") {}
};

TEST_F(EtfSigning, SignsTheTickedCodesForTheTakenClientPrintsTheProofAndWaitsForTheNext)
{
    clerk.Screenshot("waiting");
    TakeClient(demo::kIndividual);
    EXPECT_EQ(clerk.Text("lbclient_nameValue"), demo::kIndividual.name);
    clerk.Choose("hedExchangeType", demo::kEtfWithNames);
    // 510300 is signed already.
    EXPECT_THAT(clerk.Items("hedEnStockCode"),
                ElementsAre("510050|青禾上证50ETF", "512880|青禾证券ETF", "!|全部"));
    // Choosing the exchange moves the focus on to the codes, so the clerk can go on without the
    // mouse.
    EXPECT_EQ(clerk.Focused(), "hedEnStockCode");
    Tick({"510050", "512880"});
    EXPECT_EQ(Ticked(), "510050,512880");
    clerk.Screenshot("ticked");
    // By keyboard alone.
    clerk.Key(Qt::Key_Return);
    EXPECT_EQ(clerk.Focused(), "btn_ok");
    // Has to stand before the second Return, which presses btn_ok and so raises the file question.
    const QString proof = ExpectProof();
    clerk.Key(Qt::Key_Return);

    // The request carries both codes in one field, but each becomes an agreement of its own.
    EXPECT_THAT(Agreements(demo::kIndividual),
                ElementsAre("1:510300", "1:510990", "2:!", "1:510050", "1:512880"));
    // Compares the whole request with the type and width of its fields. The width of
    // en_stock_code, 2000, is what limits how many codes can be signed at once.
    EXPECT_EQ(
        counter.Last(kSign).Dump(),
        "op_branch_no I=8, branch_no I=8, operator_no S18=8001, op_password S15=demo8001, "
        "op_station S64=02-00-5E-10-00-08, op_entrust_way S1=4, function_id I=150875, menu_id I=622701, "
        "exchange_type S4=1, en_stock_code S2000=510050,512880, client_id S18=80001, "
        "fund_account S18=100001");
    const QString printed = FromGbk(ReadFile(proof));
    // The serial number is given by the counter, so the test reads it from the new row before
    // looking for it in the proof.
    const QString serial =
        counter.Column("SELECT serial_no FROM etf_agreements WHERE stock_code = '510050'").value(0);
    EXPECT_THAT(printed, HasText("【ETF协议签署】"));
    EXPECT_THAT(printed, HasText(serial));
    EXPECT_THAT(printed, HasText(demo::kIndividual.name));
    EXPECT_THAT(printed, HasText("上海"));
    EXPECT_THAT(printed, HasText("510050,512880"));
    ExpectCleared();
}

TEST_F(EtfSigning, TheClientRatesTheSigningUnderBranchZeroAsTheProofLeavesIt)
{
    // With these flags on the function the client is asked for a rating after signing. The other
    // signing tests leave the flags alone and meet no rating window.
    counter.Sql("UPDATE functions SET flags = '11' WHERE function_no = 150875");
    TakeClient(demo::kIndividual);
    clerk.Choose("hedExchangeType", demo::kEtfWithNames);
    Tick({"510050"});
    ExpectProof();
    // The rating comes after the proof, so it is announced second.
    clerk.Expect("服务评价器").Press("btnLevel1");
    Act();

    const QString serial =
        counter.Column("SELECT serial_no FROM etf_agreements WHERE stock_code = '510050'").value(0);
    // The rating points to the signing through join_serial_no. Its branch is 0, although the
    // signing request itself went out with branch 8.
    EXPECT_THAT(counter.Column("SELECT function_id || ':' || branch_no || ':' || join_serial_no || ':' || "
                               "client_id FROM service_ratings"),
                ElementsAre("150875:0:" + serial + ":" + demo::kIndividual.id));
}

// Signed codes are taken off the offer one by one, and ! counts as a code of its own. Having
// signed ! therefore removes only the 全部 item, and the single codes can still be ticked.
TEST_F(EtfSigning, OffersWhatTheClientHasNotSignedWithNamesFromTheStocksWhereTheCodesHaveNone)
{
    // Of Shenzhen, kIndividual has signed all; 159949 has no stock to name it.
    TakeClient(demo::kIndividual);
    clerk.Choose("hedExchangeType", demo::kEtfWithoutNames);
    EXPECT_THAT(clerk.Items("hedEnStockCode"),
                ElementsAre("159901|远岚深证100ETF", "159915|青禾创业板ETF", "159919|远岚深300ETF"));
    // Clears the form so that the next client can be taken.
    Cancel();

    counter.Sql("INSERT INTO etf_agreements (fund_account, client_id, exchange_type, stock_code) "
                "VALUES ('100003', '80002', '2', '159915')");
    TakeClient(demo::kInstitution);
    clerk.Choose("hedExchangeType", demo::kEtfWithoutNames);
    EXPECT_THAT(clerk.Items("hedEnStockCode"),
                ElementsAre("159901|远岚深证100ETF", "159919|远岚深300ETF", "!|全部"));
    Tick({"!"});
    ExpectProof();
    Act();
    // Signing everything is stored as the one code !, next to the single code signed before, and
    // not as a row for each code.
    EXPECT_THAT(Agreements(demo::kInstitution), ElementsAre("2:159915", "2:!"));
}

TEST_F(EtfSigning, NothingIsSentWithoutAClientAnExchangeOrATickOrWithMoreCodesThanTheRequestCarries)
{
    // The form checks the client, the exchange, the ticks and the length of the codes in this
    // order. Each step below supplies what the last message asked for and so reaches the next
    // check.
    clerk.Expect(kNoClient).Dismiss();
    Act();

    TakeClient(demo::kIndividual);
    clerk.Expect("请选择交易类别！").Dismiss();
    Act();
    // 286 codes of six digits with their commas are 2001 bytes.
    standin::Table codes{.columns = {"exchange_type", "stock_code", "stock_name"}};
    // 286 codes take 1716 digits and 285 commas, one byte over the 2000 of the field. With 285
    // codes it would be 1994, which still fits.
    for (int i = 0; i < 286; ++i)
        codes.rows.append({demo::kEtfWithNames, QString::number(500000 + i), "基金"});
    // Must be in place before the exchange is chosen, because that choice asks for the codes.
    counter.Answer(112123, codes);
    clerk.Choose("hedExchangeType", demo::kEtfWithNames);
    clerk.Expect("请选择证券代码！").Dismiss();
    Act();
    auto* combo = clerk.Find<TZq08CheckCombo>("hedEnStockCode");
    // Rows 0 to 285 are the single codes. The 全部 item behind them stays unticked.
    for (int row = 0; row < 286; ++row)
        combo->SetTicked(row, true);
    clerk.Expect("选择的证券代码过多，请分次办理！").Dismiss();
    Act();
    // The client stays for the operator to go on.
    EXPECT_EQ(clerk.Text("lbclient_nameValue"), demo::kIndividual.name);

    EXPECT_THAT(counter.Requests(kSign), IsEmpty());
}

TEST_F(EtfSigning, TheExchangeAndTheTicksGoWithTheClient)
{
    TakeClient(demo::kIndividual);
    clerk.Choose("hedExchangeType", demo::kEtfWithNames);
    Tick({"510050"});
    // The choice is dropped as soon as other input is typed, before any new client is confirmed.
    // Otherwise codes ticked for one client could be signed for another.
    clerk.Type("hedInputContent", demo::kInstitution.account);
    EXPECT_EQ(clerk.Text("lbclient_nameValue"), "");
    EXPECT_THAT(clerk.Items("hedExchangeType"), IsEmpty());
    EXPECT_THAT(clerk.Items("hedEnStockCode"), IsEmpty());
    EXPECT_EQ(Ticked(), "");

    // The button validates the new input first, and the client refuses the password.
    clerk.Expect(kPasswordPrompt).Press("btnCancel");
    Act();
    EXPECT_THAT(counter.Requests(kSign), IsEmpty());
    EXPECT_THAT(Agreements(demo::kInstitution), IsEmpty());
}

TEST_F(EtfSigning, WhateverTheCounterAnswersTheFormWaitsForTheNextClient)
{
    // Refused.
    TakeClient(demo::kIndividual);
    clerk.Choose("hedExchangeType", demo::kEtfWithNames);
    Tick({"510050"});
    counter.Fail(kSign, Fault::CounterError);
    clerk.Expect(CounterProbe::kInjectedText).Dismiss();
    Act();
    // Unlike the correction form, which keeps the entry after an error, this one clears even when
    // the signing was refused.
    ExpectCleared();

    // Accepted, and the proof cannot be written.
    TakeClient(demo::kIndividual);
    clerk.Choose("hedExchangeType", demo::kEtfWithNames);
    Tick({"510050"});
    // A file that takes nothing.
    clerk.Expect("输出到文件:").Enter("edtFileName", "/dev/full");
    // Writing to /dev/full, a Linux device, fails as if the disk were full, so the file can be
    // opened but the proof cannot be put into it.
    clerk.Expect("打印输出失败").Dismiss();
    Act();
    ExpectCleared();

    // Accepted, and a further review level must still approve: no proof.
    counter.Sql("INSERT INTO etf_agreements (fund_account, client_id, exchange_type, stock_code) "
                "VALUES ('100011', '80010', '2', '!')");
    TakeClient(demo::kBackOfficeReviewed);
    clerk.Choose("hedExchangeType", demo::kEtfWithNames);
    Tick({"512880"});
    clerk.Expect("本操作需要第2级复核后才能执行！").Dismiss();
    Act();
    ExpectCleared();

    // 510050 is there exactly once: the refused attempt stored nothing, and the failed proof did
    // not undo the second.
    EXPECT_THAT(Agreements(demo::kIndividual), ElementsAre("1:510300", "1:510990", "2:!", "1:510050"));
    // Only the agreement planted above; 512880 is not stored while the review is open.
    EXPECT_THAT(Agreements(demo::kBackOfficeReviewed), ElementsAre("2:!"));
}

TEST_F(EtfCancelling, OffersTheSignedCodesThatAreStillEtfCodesAndCancelsTheTickedOnes)
{
    TakeClient(demo::kIndividual);
    clerk.Choose("hedExchangeType", demo::kEtfWithNames);
    // 510990 is no ETF code any more; nothing signed stands for all.
    EXPECT_THAT(clerk.Items("hedEnStockCode"), ElementsAre("510300|远岚沪深300ETF"));
    clerk.Choose("hedExchangeType", demo::kEtfWithoutNames);
    EXPECT_THAT(clerk.Items("hedEnStockCode"), ElementsAre("!|全部"));
    // Cancelling ! removes the one agreement that covers all of Shenzhen and leaves the Shanghai
    // ones alone.
    Tick({"!"});
    clerk.Screenshot("ticked");
    const QString proof = ExpectProof();
    Act();

    EXPECT_THAT(Agreements(demo::kIndividual), ElementsAre("1:510300", "1:510990"));
    EXPECT_EQ(counter.Last(kCancel).Text("en_stock_code"), "!");
    // Signing goes out under menu 622701, cancelling under 622702.
    EXPECT_EQ(counter.Last(kCancel).Value("menu_id"), 622702);
    EXPECT_THAT(FromGbk(ReadFile(proof)), HasText("【ETF协议注销】"));
    ExpectCleared();

    // A client without ETF agreements has nothing to cancel.
    TakeClient(demo::kInstitution);
    clerk.Choose("hedExchangeType", demo::kEtfWithNames);
    EXPECT_THAT(clerk.Items("hedEnStockCode"), IsEmpty());
}

TEST_F(EtfCancelling, SignedCodesOfAnExchangeWithoutNamesAreNamedByTheStocks)
{
    // The client already holds ! for Shenzhen, signed before these three. It is still offered
    // last, behind the single codes.
    counter.Sql("INSERT INTO etf_agreements (fund_account, client_id, exchange_type, stock_code) "
                "VALUES ('100001', '80001', '2', '159919'), ('100001', '80001', '2', '159949'), "
                "('100001', '80001', '2', '159901')");
    TakeClient(demo::kIndividual);
    clerk.Choose("hedExchangeType", demo::kEtfWithoutNames);
    // In the order of signing; 159949 has no stock.
    EXPECT_THAT(clerk.Items("hedEnStockCode"),
                ElementsAre("159919|远岚深300ETF", "159901|远岚深证100ETF", "!|全部"));
}

TEST_F(EtfCancelling, CancelClearsWhatWasEnteredAndClosesAnEmptyForm)
{
    // An exchange chosen before any client is something entered, though it offers no codes.
    clerk.Choose("hedExchangeType", demo::kEtfWithNames);
    EXPECT_THAT(clerk.Items("hedEnStockCode"), IsEmpty());
    // Becomes null when the form is destroyed, so it can still be asked after `form` has gone.
    const QPointer<QWidget> opened(&form);
    // There are three presses in this test: the first clears an exchange alone, the second a
    // client, and the third finds the form empty and closes it. Settling after each one lets a
    // closing take effect before the check.
    Cancel();
    clerk.Settle();
    ASSERT_TRUE(opened);
    EXPECT_EQ(clerk.Text("hedExchangeType"), "");

    TakeClient(demo::kIndividual);
    Cancel();
    clerk.Settle();
    ASSERT_TRUE(opened);
    ExpectCleared();
    Cancel();
    clerk.Settle();
    EXPECT_FALSE(opened);
}

TEST_F(EtfSigning, OfferingTakesWorkLinearInTheCodesAndStocks)
{
    TakeClient(demo::kInstitution);
    // The reads of the answers and the items that the lists visit, which a busy machine does not change.
    const auto done = [&] {
        // These counters keep running through the whole process, so only the difference between
        // two readings says anything.
        return desktop.Pool().Reads() + TSafeList<TEtfCode>::Visits() + TSafeList<TStock>::Visits();
    };
    const auto workFor = [&](int codeCount) {
        standin::Table etfCodes{.columns = {"exchange_type", "stock_code", "stock_name"}};
        standin::Table stockRows{.columns = {"exchange_type", "stock_type", "stock_code", "stock_name"}};
        for (int i = 0; i < 10 * codeCount; ++i) {
            const QString code = QString::number(100000 + i);
            // Every tenth stock is an ETF code, and it comes without a name, which forces the form
            // to look the name up among all the stocks.
            if (i % 10 == 0)
                etfCodes.rows.append({demo::kEtfWithoutNames, code, ""});
            stockRows.rows.append({demo::kEtfWithoutNames, "T", code, "基金" + code});
        }
        counter.Answer(112123, etfCodes);
        counter.Answer(112028, stockRows);

        // Moves to the other exchange first, so that the choice measured below is a change in each
        // run and loads the codes again. Its own work falls before the first reading.
        clerk.Choose("hedExchangeType", demo::kEtfWithNames);
        const std::int64_t before = done();
        clerk.Choose("hedExchangeType", demo::kEtfWithoutNames);
        const std::int64_t work = done() - before;
        const QStringList items = clerk.Items("hedEnStockCode");
        // The codes and the 全部 item, since this client has signed nothing that would shorten the
        // list.
        EXPECT_EQ(items.size(), codeCount + 1);
        EXPECT_EQ(items.value(1), "100010|基金100010");
        EXPECT_EQ(items.value(codeCount), "!|全部");
        return work;
    };
    const std::int64_t small = workFor(250);
    const std::int64_t large = workFor(1000);
    // Codes and stocks both grow fourfold. Searching all stocks for each code would take sixteen
    // times the work, 250 × 2500 against 1000 × 10000, and would show here.
    ExpectWorkLinear(small, large, 2500, "stocks of 250 codes");
    RecordProperty("work_for_250_codes_and_2500_stocks", std::to_string(small));
    RecordProperty("work_for_1000_codes_and_10000_stocks", std::to_string(large));
}

} // namespace
