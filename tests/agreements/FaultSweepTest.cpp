/*
 * Sweeps the operations of the agreements module for failed requests. Each case takes one
 * operation and one kind of fault: a first run without a fault counts the requests the operation
 * sends, and then a new desk is set up for each of them, on which that one request fails. After
 * each failed run the counter's tables, the boxes shown and the proofs asked for must agree with
 * one another. The counter is then healed and the same operation worked again on the same desk,
 * where it must record exactly once more. The desk answers whatever boxes come up, so the steps of
 * an operation hold only the operator's own actions, and `Work` ends them early when one throws.
 */
#include "formats/Workbook.h"
#include "standin/desktop/CardReaderMenu.h"
#include "support/Desk.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Compared with the function number of the request that was made to fail. If this one fails, the
// run must record nothing at all.
constexpr int kPasswordCheck = 120000;
constexpr int kImportNote = 15; ///< the result list's column
// Both are milliseconds: with a poll every 20, a patience of 5000 leaves room for some 250 polls
// before the operator gives up.
constexpr int kCardPatience = 5000;
constexpr int kCardPoll = 20;

/// A desk on which one operation is worked as an operator works it, whatever the counter does, with every
/// box of a failure answered. What the counter answered is judged afterwards, by its tables.
class SweptDesk : public Desk {
public:
    // The answers are given here, before any form opens. They read `byCard` and `chosenFile` only
    // when their window comes up, so an operation may still set these in `prepare` or `work`.
    SweptDesk()
    {
        for (const char* file : {"VOUC_AGREE_SIGN", "VOUC_AGREE_UPDATE", "VOUC_AGREE_CANCEL", "VOUC_ETF_SIGN",
                                 "VOUC_ETF_CANCEL"})
            SetIni("Trade\\uservouc.ini", file, "SHOW", "0");
        clerk.Whenever(kPasswordPrompt).Then([this] {
            clerk.Type("hedPassword", demo::kPassword);
            // A password that was accepted closes the prompt at the first button. Where the check
            // failed the prompt is still open, and the second button abandons it, so the run
            // cannot hang on it.
            PressUntilClosed({"btnOk", "btnCancel"});
        });
        clerk.Whenever("客户身份验证").Then([this] {
            if (byCard) {
                clerk.Choose("hcmbjudgetype", "1");
                // The reader is asked once a second; the sweep cannot wait so long for each of its runs.
                clerk.Surface()->findChild<QTimer*>("tmrIDCard")->setInterval(kCardPoll);
                // The reader is polled: the holder's name shows once the card has been read. Without it the
                // operator gives up.
                const auto read = [this] {
                    return clerk.Find<QLabel>("lblIdName")->text() == demo::kVisitor.name;
                };
                // qWaitFor keeps the event loop running, without which the reader's timer would
                // not fire. When the patience runs out the dialog is cancelled and the answer ends
                // there, so the confirming button is not pressed for a card that was not read.
                if (!QTest::qWaitFor(read, kCardPatience)) {
                    PressUntilClosed({"btnCancel"});
                    return;
                }
            } else {
                clerk.Choose("hcmbjudgetype", "0");
                clerk.Type("hedPassword", demo::kPassword);
            }
            PressUntilClosed({"btnOk", "btnCancel"});
        });
        clerk.Whenever("服务评价器").Press("btnLevel1");
        clerk.Whenever("该客户已签署此协议").Yes();
        clerk.Whenever("您有无密码操作权限").No();
        clerk.Whenever("输出到文件:").Then([this] {
            // Counted when the prompt for a file name appears, which is how the sweep learns that
            // a proof was offered. Every proof of a desk is given the same file name.
            ++proofs;
            clerk.Enter("edtFileName", folder.filePath("proof.txt"));
        });
        clerk.Whenever("打开").Then([this] {
            clerk.Find<QLineEdit>("fileNameEdit")->setText(chosenFile);
            // The dialog is accepted through QDialog, where accept is public; being virtual, the
            // call still reaches the file dialog's own handling of the name entered above.
            static_cast<QDialog*>(clerk.Surface())->accept();
        });
        // Successes and failures alike are told by a box with a single button.
        for (const char* caption : {"信息", "警告", "提示", "错误"})
            clerk.Whenever(caption).Dismiss();
    }

    /// Runs the operator's steps until one cannot be taken, as when a list stays empty.
    void Work(const std::function<void(SweptDesk&)>& steps)
    {
        // Remembers how many boxes earlier work on this desk had shown. If 3 had been seen and
        // there are 5 at the end, `shown` gets the last 2, so a success told in an earlier run is
        // not taken for one of this run.
        const qsizetype seen = clerk.Seen().size();
        proofs = 0;
        try {
            steps(*this);
        } catch (const std::runtime_error& stopped) {
            // Not an error by itself: after a failed request a list may rightly be empty. The
            // clean run demands that this stays empty, and the other runs print it with their
            // failures. Exceptions of other types are not caught.
            stoppedAt = stopped.what();
        }
        // Settling comes before the boxes are collected, so that one which appears only now still
        // counts for this run.
        Clerk::Settle();
        shown = clerk.Seen().mid(seen);
    }

    bool Shown(const QString& text) const
    {
        // A part of the text is enough, so the caller need not know what else the box says.
        return std::any_of(shown.begin(), shown.end(),
                           [&](const QString& box) { return box.contains(text); });
    }

    /// Presses the buttons of the topmost window in turn until it has closed: a check that failed leaves it
    /// open.
    void PressUntilClosed(std::initializer_list<const char*> buttons)
    {
        PressUntilClosed(clerk.Surface(), buttons);
    }
    // The guarded pointer turns null if the window is deleted, so a press that closes and destroys
    // it ends the pressing. A name may be given twice, as for a dialog whose first cancel only
    // clears it; once the window has closed, the remaining names are passed over.
    void PressUntilClosed(const QPointer<QWidget>& window, std::initializer_list<const char*> buttons)
    {
        for (const char* button : buttons) {
            if (window && window->isVisible())
                clerk.Press(button);
        }
    }

    void Take(const demo::Client& client) { clerk.Enter("hedInputContent", client.account); }

    // Belongs to the one desk and is removed with it, so no file of one run is found by the next.
    QTemporaryDir folder;
    QString chosenFile;
    // The boxes of the last `Work` alone, in the order they were seen.
    QStringList shown;
    // The message of the exception that cut the steps short.
    QString stoppedAt;
    /// Whether a client of another branch proves herself by her identity card rather than her password.
    bool byCard = false;
    /// The notes of the last import's result list.
    QStringList importNotes;
    // How often the last `Work` was asked for a proof's file name.
    int proofs = 0;
};

/// One operation of the module: how it is worked, how often the counter holds it, and what tells the operator
/// that it succeeded.
struct Operation {
    // Becomes part of the test's name, so it must be unique in the table and consist of letters,
    // digits and underscores.
    const char* name;
    // Runs once for each desk, before the requests are forgotten and the fault is set, so whatever
    // it does is neither counted nor made to fail.
    std::function<void(SweptDesk&)> prepare;
    // Is worked twice on a desk, first with the fault and then healed, so it must find something
    // to act on the second time too.
    std::function<void(SweptDesk&)> work;
    // Gives a running total rather than a yes or no. The sweep compares totals before and after,
    // but the clean run expects exactly 1, so the total must start at 0 on a prepared desk.
    std::function<int(SweptDesk&)> recorded;
    /// Whether the operator was told that it succeeded.
    std::function<bool(const SweptDesk&)> told;
    // Whether one success asks for exactly one proof; where it is false, none may be asked for.
    bool proof;
};

int Count(SweptDesk& desk, const QString& sql)
{
    // An empty result counts as 0, so a query that finds no row needs no case of its own.
    return desk.counter.Column(sql).value(0).toInt();
}

/// Signs the electronic-signature agreement for the taken client's own fund account.
void SignTheSignatureAgreement(SweptDesk& desk)
{
    desk.clerk.Choose("hcmbExchType", "Z01");
    desk.clerk.Choose("hcmbAgreeType", "3");
    desk.clerk.Choose("hcmbModel", "电子签名约定书");
    desk.clerk.Press("hbtnSave");
}

/// Ticks the first code that Shanghai offers, and presses the form's button.
void ActOnTheFirstCode(SweptDesk& desk, const char* button)
{
    desk.clerk.Choose("hedExchangeType", demo::kEtfWithNames);
    // With no codes there would be nothing to tick. The exception ends the steps in `Work`, which
    // keeps its text as the reason.
    if (desk.clerk.Items("hedEnStockCode").isEmpty())
        throw std::runtime_error("no code offered");
    // The keys below go to whatever has the focus, so the list must have it first.
    desk.clerk.Find("hedEnStockCode")->setFocus();
    desk.clerk.Key(Qt::Key_Space);
    desk.clerk.Key(Qt::Key_Space);
    desk.clerk.Key(Qt::Key_Return);
    desk.clerk.Press(button);
}

/// Signs for the client of another branch, whom the identity dialog verifies, after `prepare`.
Operation SigningForTheVisitor(const char* name, std::function<void(SweptDesk&)> prepare)
{
    // The variants for this client differ only in `prepare`; the steps and the measures of success
    // are shared, so both ways of proving identity are held to the same result.
    return {
        .name = name,
        .prepare = std::move(prepare),
        .work =
            [](SweptDesk& desk) {
                desk.Open("FrmAgreeSign");
                desk.Take(demo::kVisitor);
                SignTheSignatureAgreement(desk);
            },
        .recorded =
            [](SweptDesk& desk) {
                return Count(desk, "SELECT count(*) FROM agreements WHERE client_id = '90001'");
            },
        .told = [](const SweptDesk& desk) { return desk.Shown("电子协议已签署成功!"); },
        .proof = true,
    };
}

// The test's first parameter is an index into this table, so an operation added here is swept
// without further change.
const Operation kOperations[] = {
    {
        .name = "Sign",
        .prepare = [](SweptDesk&) {},
        .work =
            [](SweptDesk& desk) {
                desk.Open("FrmAgreeSign");
                desk.Take(demo::kInstitution);
                SignTheSignatureAgreement(desk);
            },
        .recorded =
            [](SweptDesk& desk) {
                return Count(desk, "SELECT count(*) FROM agreements WHERE client_id = '80002'");
            },
        .told = [](const SweptDesk& desk) { return desk.Shown("电子协议已签署成功!"); },
        .proof = true,
    },
    SigningForTheVisitor("SignAcrossBranches", [](SweptDesk&) {}),
    SigningForTheVisitor("SignAcrossBranchesByCard",
                         [](SweptDesk& desk) {
                             // The dialog's answer looks at this when the dialog opens. The card
                             // is laid in the folder of this desk's own desktop, so the desks of
                             // other cases are not affected.
                             desk.byCard = true;
                             standin::LayCard(desk.desktop.ExecutableFolder(), demo::kVisitorCard);
                         }),
    {
        .name = "Correct",
        .prepare = [](SweptDesk&) {},
        .work =
            [](SweptDesk& desk) {
                desk.Open("FrmAgreementUpdate");
                desk.Take(demo::kIndividual);
                desk.clerk.SelectRow("lvAgree", 0);
                desk.clerk.Choose("hcmbRisk", "b");
                desk.clerk.Enter("hedRemark", "客户补正");
                desk.clerk.Press("hbtnSave");
            },
        .recorded =
            [](SweptDesk& desk) {
                // A correction changes an agreement that already exists, so counting agreements
                // would not show it. Its journal entries do, and a second correction of the same
                // agreement adds another.
                return Count(desk, "SELECT count(*) FROM agreement_journal WHERE business_flag = 1508");
            },
        .told = [](const SweptDesk& desk) { return desk.Shown("电子协议补签成功!"); },
        .proof = true,
    },
    {
        .name = "Cancel",
        .prepare =
            [](SweptDesk& desk) {
                // A second agreement to cancel where a first cancellation went through unseen.
                desk.counter.Sql(
                    "INSERT INTO agreements SELECT '2026122000000201', client_id, fund_account, "
                    "sdc_account, acct_exch_type, prodta_no, prod_code, agree_model_no, agree_type, "
                    "agree_sub_type, trans_account, agency_no, remark, sub_risk_flag, risk_level, "
                    "csfc_begin_date, csfc_end_date, sign_status, sign_date, init_date, branch_no "
                    "FROM agreements WHERE agreement_id = :id",
                    {{"id", demo::kSignedAgreement}});
            },
        .work =
            [](SweptDesk& desk) {
                desk.Open("FrmAgreementCancel");
                desk.Take(demo::kIndividual);
                desk.clerk.SelectRow("lvAgree", 0);
                desk.clerk.Enter("hedRemark", "客户要求取消");
                desk.clerk.Press("hbtnSave");
            },
        .recorded =
            [](SweptDesk& desk) {
                // Counted by the journal, where each cancellation adds an entry whichever
                // agreement stood in the first row.
                return Count(desk, "SELECT count(*) FROM agreement_journal WHERE business_flag = 1509");
            },
        .told = [](const SweptDesk& desk) { return desk.Shown("电子协议已取消成功!"); },
        .proof = true,
    },
    {
        .name = "SignEtf",
        .prepare = [](SweptDesk&) {},
        .work =
            [](SweptDesk& desk) {
                desk.Open("FrmEtfAgreeAsign");
                desk.Take(demo::kIndividual);
                ActOnTheFirstCode(desk, "btn_ok");
            },
        .recorded =
            [](SweptDesk& desk) {
                // Rows that share a serial number count as one signing: two rows with serial 7
                // give 1, not 2. Rows without a positive serial number are left out.
                return Count(desk, "SELECT count(DISTINCT serial_no) FROM etf_agreements "
                                   "WHERE fund_account = '100001' AND serial_no > 0");
            },
        .told = [](const SweptDesk& desk) { return desk.proofs > 0; },
        .proof = true,
    },
    {
        .name = "CancelEtf",
        .prepare =
            [](SweptDesk& desk) {
                // These rows give the second run a code to cancel even where the first run's
                // cancellation was recorded.
                desk.counter.Sql(
                    "INSERT INTO etf_agreements (fund_account, client_id, exchange_type, stock_code) "
                    "VALUES ('100001', '80001', '1', '510050'), ('100001', '80001', '1', '512880')");
            },
        .work =
            [](SweptDesk& desk) {
                desk.Open("FrmetfAgreementCancel");
                desk.Take(demo::kIndividual);
                ActOnTheFirstCode(desk, "btnOk");
            },
        .recorded =
            [](SweptDesk& desk) {
                // Cancelling removes rows, so the total is turned round to grow like the others.
                // It reckons from four rows on this exchange: 4 left give 0, 3 left give 1, and 2
                // left, after both runs, give 2. A change to the rows at the start must change the
                // 4 as well.
                return 4 - Count(desk, "SELECT count(*) FROM etf_agreements "
                                       "WHERE fund_account = '100001' AND exchange_type = '1'");
            },
        .told = [](const SweptDesk& desk) { return desk.proofs > 0; },
        .proof = true,
    },
    {
        .name = "AddTemplateWithItsFile",
        .prepare =
            [](SweptDesk& desk) {
                // Set before the dialog opens, because the answer to the file dialog takes the
                // name from here once the upload button is pressed.
                desk.chosenFile = desk.folder.filePath("季季红.pdf");
                WriteFile(desk.chosenFile, "季季红协议正文");
                desk.clerk.Whenever("电子协议模板增加").Then([&desk] {
                    Clerk& clerk = desk.clerk;
                    // Kept from the start, because other boxes may be topmost later; the closing
                    // below must ask whether this very dialog is still open.
                    const QPointer<QWidget> dialog = clerk.Surface();
                    // Caught here and not left to `Work`, because the dialog is still open and has
                    // to be closed before the steps can end.
                    try {
                        clerk.Enter("hedTitle", "季季红产品购买协议");
                        clerk.Enter("hedVesion", "1");
                        clerk.Choose("hcmbAgreeType", "1");
                        clerk.Choose("HcmbExchType", "C01");
                        clerk.Choose("HcmbTaNo", "CS1");
                        clerk.Choose("HcmbProdcode", "CS1002");
                        clerk.Press("BtnUpload");
                    } catch (const std::runtime_error&) {
                        // What the lists lacked cannot be chosen: the operator gives up.
                        desk.PressUntilClosed(dialog, {"btnCancel", "btnCancel"});
                    }
                    // Cancel clears what a refused template left, and then closes the empty dialog.
                    desk.PressUntilClosed(dialog, {"btnOK", "btnCancel", "btnCancel"});
                });
            },
        .work =
            [](SweptDesk& desk) {
                desk.Open("FrmAgreeModel");
                desk.clerk.Press("BtnNew");
            },
        .recorded =
            [](SweptDesk& desk) {
                return Count(desk,
                             "SELECT count(*) FROM agree_models WHERE bull_title = '季季红产品购买协议'");
            },
        .told =
            [](const SweptDesk& desk) {
                // After a failure the page may not be there at all, so the list is looked for
                // before its rows are read. This operation's success is told by the new row in the
                // list, not by a box.
                if (!desk.desktop.findChild<QWidget*>("lvModel"))
                    return false;
                const QList<QStringList> rows = desk.clerk.Rows("lvModel");
                return std::any_of(rows.begin(), rows.end(), [](const QStringList& row) {
                    // The title is the second column; a row too short for it gives an empty string
                    // and does not match.
                    return row.value(1) == "季季红产品购买协议";
                });
            },
        .proof = false,
    },
    {
        .name = "ImportTemplates",
        .prepare =
            [](SweptDesk& desk) {
                const QString file = desk.folder.filePath("月月享.txt");
                WriteFile(file, "月月享协议正文");
                // The order of the columns matters: `row` below has to follow it, with the
                // template's file at index 8 and the processing mark at index 14, which `told`
                // reads back.
                const QStringList header = {"模板编号",     "模板标题",     "版本号",       "电子协议类型",
                                            "账户交易类别", "TA名称",       "产品名称",     "上传模板路径",
                                            "本地模板路径", "需要风险测评", "模板下载地址", "协议子类",
                                            "是否启用",     "操作类型",     "数据处理"};
                const QStringList row = {
                    "", "月月享购买协议", "1", "1", "S01", "YH1", "YH0002", "", file, "N", "", "", "N", "ADD",
                    "N"};
                // Kept apart from the file that is imported, so that the second run can start from
                // an unmarked copy.
                ASSERT_TRUE(
                    WriteNewWorkbook(desk.folder.filePath("pristine.xls"), {"模板", {header, row}}, {}));
                desk.clerk.Whenever("电子协议批量导入").Then([&desk] {
                    desk.importNotes.clear();
                    // The notes are taken before the list is closed. A row without a note column
                    // adds an empty string, which is not taken for a success.
                    for (const QStringList& result : desk.clerk.Rows("hlvModel"))
                        desk.importNotes.append(result.value(kImportNote).trimmed());
                    desk.clerk.Press("hbb_close");
                });
            },
        .work =
            [](SweptDesk& desk) {
                // Each import begins from the workbook as it was written, before any row was marked.
                desk.chosenFile = desk.folder.filePath("批量.xls");
                // QFile::copy does not overwrite, so without the removal the second run would
                // import the workbook that the first one had already marked.
                QFile::remove(desk.chosenFile);
                QFile::copy(desk.folder.filePath("pristine.xls"), desk.chosenFile);
                // Cleared here as well as in the answer: if this run never gets as far as the
                // result list, an "OK" from the run before must not pass for its own.
                desk.importNotes.clear();
                desk.Open("FrmAgreeModel");
                desk.clerk.Press("hbb_batch");
            },
        .recorded =
            [](SweptDesk& desk) {
                // A row of the workbook is one template with its file.
                return Count(desk, "SELECT count(*) FROM agree_models WHERE bull_title = '月月享购买协议' "
                                   "AND file_path <> ''");
            },
        .told =
            [](const SweptDesk& desk) {
                // Success may be told in two places, the note in the result list or the mark in
                // the workbook, and either is enough. Row 1 is the first under the header, and its
                // mark starts as "N". A workbook that cannot be read counts as not marked.
                const std::optional<Workbook> marked = ReadWorkbook(desk.chosenFile);
                const bool markedDone = marked && marked->sheets.value(0).Text(1, 14) == "Y";
                return desk.importNotes.contains("OK") || markedDone;
            },
        .proof = false,
    },
};

class FaultSweep : public testing::TestWithParam<std::tuple<int, Fault>> {
protected:
    // A reference into the table, which outlives the tests. googletest has the parameter ready
    // before the fixture is built, so it can be read here.
    const Operation& operation = kOperations[std::get<0>(GetParam())];
    const Fault fault = std::get<1>(GetParam());
};

TEST_P(FaultSweep, EveryRequestThatFailsLeavesNothingHalfDone)
{
    int requests = 0;
    {
        // The clean run has its own block, so its desk is gone before the first faulty one is
        // made.
        SweptDesk desk;
        operation.prepare(desk);
        // Drops what opening the desk and `prepare` sent, so that request 1 is the first that the
        // operation itself sends.
        desk.counter.ForgetRequests();
        desk.Work(operation.work);
        requests = static_cast<int>(desk.counter.Requests().size());
        // These are assertions that end the test, since the sweep below means nothing if the
        // operation does not work without a fault or sends no request.
        ASSERT_EQ(operation.recorded(desk), 1) << desk.stoppedAt << "\n" << desk.shown.join("\n");
        ASSERT_TRUE(operation.told(desk)) << desk.shown.join("\n");
        ASSERT_EQ(desk.proofs, operation.proof ? 1 : 0);
        ASSERT_EQ(desk.stoppedAt, "");
        ASSERT_GT(requests, 0);
    }
    // Requests are numbered from 1. An operation that sends 7 is worked on 7 new desks, each with
    // a different request failing, so no failure builds on another.
    for (int n = 1; n <= requests; ++n) {
        const std::string when = "request " + std::to_string(n) + " of " + std::to_string(requests);
        SCOPED_TRACE(when);
        SweptDesk desk;
        operation.prepare(desk);
        desk.counter.ForgetRequests();
        // Set after the requests were forgotten, so that n means the same request as in the clean
        // run's count.
        desk.counter.FailRequest(n, fault);
        const int before = operation.recorded(desk);
        desk.Work(operation.work);
        const int recorded = operation.recorded(desk) - before;
        // One record is allowed, because the failing request may come after the recording, or fail
        // only in its answer. Two would mean that the operation was carried out twice.
        EXPECT_LE(recorded, 1);
        // Checked in this direction only: nothing recorded means that no success may be told and
        // no proof offered. A recorded operation whose success went untold is accepted.
        if (recorded == 0) {
            EXPECT_FALSE(operation.told(desk)) << desk.shown.join("\n");
            EXPECT_EQ(desk.proofs, 0);
        }
        const QList<SentRequest> sent = desk.counter.Requests();
        // The faulty run may end before it has sent n requests. The function is then 0, which
        // matches no check: with n at 5 and 3 sent, there is no fifth to look at.
        const int failedFunction = n <= sent.size() ? sent[n - 1].functionNo : 0;
        if (failedFunction == kPasswordCheck) {
            EXPECT_EQ(recorded, 0) << "for a client whose password was not checked";
        }

        desk.counter.Heal();
        // Only the pages are closed; the desktop and the counter stay, so anything the failure
        // left behind in them meets the second run.
        desk.desktop.ClosePages();
        // Counted anew, since the faulty run may already have recorded once: a total that goes
        // from 1 to 2 passes just as one from 0 to 1 does.
        const int healed = operation.recorded(desk);
        desk.Work(operation.work);
        EXPECT_EQ(operation.recorded(desk) - healed, 1)
            << "failed function " << failedFunction << ", then: " << desk.stoppedAt << "\n"
            << desk.shown.join("\n");
        EXPECT_TRUE(operation.told(desk)) << desk.shown.join("\n");
    }
}

// Looked up by the numeric value of the fault, so the order must be that of the enumeration,
// including the kinds that the suite below does not use.
const char* const kFaultNames[] = {"NotSent", "Unanswered",  "AnswerLost",
                                   "Garbage", "GarbledBody", "CounterError"};

std::string NameOf(const testing::TestParamInfo<std::tuple<int, Fault>>& info)
{
    // For index 0 and the first fault this gives "Sign_NotSent". An underscore joins the two
    // because googletest allows only letters, digits and underscores here.
    return std::string(kOperations[std::get<0>(info.param)].name) + "_" +
           kFaultNames[static_cast<int>(std::get<1>(info.param))];
}

// Range leaves out its end, so the indexes run from 0 to the last entry of the table. Nine
// operations with four faults make 36 cases.
INSTANTIATE_TEST_SUITE_P(, FaultSweep,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kOperations))),
                                          testing::Values(Fault::NotSent, Fault::Unanswered, Fault::Garbage,
                                                          Fault::CounterError)),
                         NameOf);

} // namespace

/// For the names of the cases, which ADL finds beside the fault's own kind.
static void PrintTo(Fault fault, std::ostream* out)
{
    *out << kFaultNames[static_cast<int>(fault)];
}
