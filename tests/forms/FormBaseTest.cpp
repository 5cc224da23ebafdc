/*
 * Checks how a form answers the host's window messages, what it frees, and how it finds the
 * container it is docked in. A probe form records the operations that messages reach, and the
 * fixture docks it before each test and sends it records by address. Results, the recorded calls
 * and the state of the passed objects together show who owned what. The later tests follow a form
 * through its destruction and compare a docked form with a loose and a misplaced one.
 */
#include "support/Desk.h"

#include "formats/Errors.h"
#include "platform/Messages.h"

#include <QShortcut>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

namespace {

/// Writes down which of its virtual operations the host's messages reached, and with what.
class MessageForm : public ProbeForm {
public:
    using ProbeForm::ProbeForm;

    QStringList calls;
    bool failing = false;

protected:
    int DoLinkage(int value1, qintptr wParam, int value2, const QString& text, QObject* obj,
                  const QVariant& data) override
    {
        // The last three values go in through one arg call, so a percent sign in the text is not
        // taken for a later placeholder. A null object is written as "-", which differs from an
        // object with an empty name.
        calls.append(QString("DoLinkage %1 %2 %3 %4 %5 %6")
                         .arg(value1)
                         .arg(wParam)
                         .arg(value2)
                         .arg(text, obj ? obj->objectName() : "-", data.toString()));
        // The call is written down before the throw, so failed calls show up in the list too.
        if (failing)
            throw Error("联动处理失败");
        // A value other than 0 lets a test tell the handler's own result from the 0 that a failure
        // gives.
        return 7;
    }

    int DoDataMessage(qintptr wParam, int value1, char* buffer, int value2) override
    {
        // The buffer is read as a C string and has to end in a null character.
        calls.append(QString("DoDataMessage %1 %2 %3 %4").arg(wParam).arg(value1).arg(buffer).arg(value2));
        if (failing)
            throw Error("数据处理失败");
        return 9;
    }

    void HostSetFlag(bool flag) override { calls.append(QString("HostSetFlag %1").arg(flag)); }
    void HostEvent10() override { calls.append("HostEvent10"); }
    void HostEvent11() override { calls.append("HostEvent11"); }
};

class FormBase : public DeskTest {
protected:
    // Bound once the base fixture has been constructed. The reference dangles after the form is
    // closed and destroyed, so a test that closes it must not touch it afterwards.
    MessageForm& form = Dock<MessageForm>();

    qintptr Send(int number, qintptr wParam, const void* lParam)
    {
        return SendMessage(&form, number, wParam, reinterpret_cast<qintptr>(lParam));
    }
};

TEST_F(FormBase, NotificationsReachTheirOperationsAndOtherCodesNothing)
{
    // Pairs of code and argument. Code 4 passes its argument on as a flag, so 5 becomes 1 and 0
    // stays 0; codes 10 and 11 reach their own events. The remaining codes return 0 as well but
    // leave no entry.
    const std::pair<qintptr, qintptr> notifications[] = {{3, 0},  {4, 5},  {4, 0},  {5, 1}, {9, 1},
                                                         {10, 0}, {11, 0}, {12, 0}, {-1, 0}};
    for (const auto& [code, argument] : notifications)
        EXPECT_EQ(SendMessage(&form, message::kNotify, code, argument), 0) << code;
    EXPECT_THAT(form.calls, ElementsAre("HostSetFlag 1", "HostSetFlag 0", "HostEvent10", "HostEvent11"));
}

TEST_F(FormBase, ALinkageRecordWithoutTheFlagStaysTheHosts)
{
    QObject kept;
    kept.setObjectName("kept");
    // The record lives on the stack and does not set FreeAfterUse, so the form must neither delete
    // it nor its object. The fields are compared again afterwards to show that they were not
    // cleared.
    TLinkageParam record{.Value1 = 1, .Value2 = 3, .Text = "联动", .Obj = &kept, .Data = "数据"};

    EXPECT_EQ(Send(message::kLinkage, 2, &record), 7);
    EXPECT_THAT(form.calls, ElementsAre("DoLinkage 1 2 3 联动 kept 数据"));
    EXPECT_EQ(record.Obj, &kept);
    EXPECT_EQ(record.Data, "数据");
    EXPECT_EQ(record.Text, "联动");
}

// The sanitizer's leak check at the end of the test run tells whether the records were freed.
TEST_F(FormBase, TheFormFreesWhatTheHostHandedOverEvenWhenItsHandlerFails)
{
    for (const bool failing : {false, true}) {
        form.failing = failing;
        if (failing) {
            clerk.Expect("联动处理失败").Dismiss();
            clerk.Expect("数据处理失败").Dismiss();
        }

        // QPointer turns null when its object is deleted, which makes the release of the linked
        // object visible without touching freed memory.
        const QPointer owned = new QObject;
        owned->setObjectName("owned");
        // The form takes over both the record and Obj here. On failure the error text is shown and
        // the result is 0, yet the object must be gone all the same.
        EXPECT_EQ(Send(message::kLinkage, 0, new TLinkageParam{.FreeAfterUse = true, .Obj = owned}),
                  failing ? 0 : 7);
        EXPECT_TRUE(owned.isNull());

        auto block = std::make_unique<TDataBlock>(TDataBlock{.Value1 = 4, .Value2 = 6});
        // Four bytes hold "abc" and its closing null.
        block->Buffer = std::make_unique<char[]>(4);
        qstrcpy(block->Buffer.get(), "abc");
        // With release the test gives up the block, and freeing it together with its buffer
        // becomes the form's task.
        EXPECT_EQ(Send(message::kData, 5, block.release()), failing ? 0 : 9);
    }
    // Empty values leave their blanks behind: the two spaces before "owned" enclose the empty
    // text, and the one at the end precedes the empty data.
    EXPECT_THAT(form.calls, ElementsAre("DoLinkage 0 0 0  owned ", "DoDataMessage 5 4 abc 6",
                                        "DoLinkage 0 0 0  owned ", "DoDataMessage 5 4 abc 6"));
}

TEST_F(FormBase, ADestroyedFormHasReleasedItsHotKeysWhenItTellsItsLayoutForm)
{
    standin::LayoutPage* page = desktop.FindPage(ProbeForm::kMenuId);
    // The hot keys are children of the page, not of the form, so Qt does not delete them along
    // with the form. The count of 5 gives the later 0 its meaning.
    ASSERT_THAT(page->findChildren<QShortcut*>(), testing::SizeIs(5));

    std::vector<std::pair<int, qintptr>> received;
    // Stays at -1 if the message does not arrive, which keeps that case apart from a true count of
    // 0.
    qsizetype hotKeysLeft = -1;
    class Listener : public QObject {
    public:
        explicit Listener(std::function<void(const WindowMessage&)> heard) : heard_(std::move(heard)) {}

    protected:
        bool eventFilter(QObject* /*receiver*/, QEvent* event) override
        {
            if (const WindowMessage* message = WindowMessage::From(event))
                heard_(*message);
            // Returning false lets the page receive the message as usual.
            return false;
        }

    private:
        std::function<void(const WindowMessage&)> heard_;
    } listener([&](const WindowMessage& message) {
        received.emplace_back(message.number, message.lParam);
        // Counted during delivery, because a count taken after closing could not show that the
        // keys went before the message was sent.
        hotKeysLeft = page->findChildren<QShortcut*>().size();
    });
    page->installEventFilter(&listener);

    // Taken while the form still exists. The cast to QWidget matters, since the address of a base
    // part can differ from that of the whole object.
    const auto address = reinterpret_cast<qintptr>(static_cast<QWidget*>(&form));
    form.close();
    Clerk::Settle();
    EXPECT_THAT(received, ElementsAre(Pair(message::kFormDestroyed, address)));
    EXPECT_EQ(hotKeysLeft, 0);
    EXPECT_EQ(desktop.FindPage(ProbeForm::kMenuId), nullptr);
}

TEST_F(FormBase, ADockedFormReachesItsContainerAndItsLayoutValues)
{
    standin::LayoutPage* page = desktop.FindPage(ProbeForm::kMenuId);
    EXPECT_EQ(form.GetContainer(), static_cast<IFormContainer*>(page));
    EXPECT_EQ(form.GetLayoutForm(), static_cast<ILayoutForm*>(page));
    EXPECT_EQ(form.GetServices(), &desktop.HostServices());
    EXPECT_EQ(form.IsActivePage(), -1);
    EXPECT_EQ(form.GetLayoutValue1(), "M621899");
    EXPECT_EQ(form.GetLayoutValue2(), "试验窗口");
    form.SetHostText("主机文字");
    EXPECT_EQ(form.GetHostText(), "主机文字");
}

TEST_F(FormBase, ALooseFormHasNoContainerAndAMisplacedOneRaises)
{
    // Without a parent the lookups give null, an empty QVariant or 0 instead of raising, and
    // registering a hot key gives 0.
    ProbeForm loose(nullptr);
    EXPECT_EQ(loose.GetContainer(), nullptr);
    EXPECT_EQ(loose.GetServices(), nullptr);
    EXPECT_EQ(loose.GetLayoutValue1(), QVariant());
    EXPECT_EQ(loose.IsActivePage(), 0);
    EXPECT_EQ(loose.RegisterHotKey(1, virtual_key::kF5, 0), 0);

    // The parents are nested as deep as in a real page, but the outermost is no container, and
    // this raises. Declared from the outside in, they are destroyed from the inside out, so no
    // parent deletes a child that lives on the stack.
    QWidget notAContainer;
    QWidget pageControl(&notAContainer);
    QWidget sheet(&pageControl);
    auto* misplaced = new ProbeForm(&sheet);
    EXPECT_THROW(misplaced->GetServices(), Error);
}

} // namespace
