/*
 * Implements the functions through which a host starts the module, lists its menu entries, creates
 * forms and runs functions on them. The lists and BizEntry read the same table, so a name offered
 * to the host is also one that BizEntry finds. BizInit and BizUninit are counted and have to be
 * paired.
 */
#include "contract/Exports.h"

#include "formats/Gbk.h"
#include "forms/CustFlow.h"
#include "module/Entries.h"
#include "platform/ModuleObjects.h"
#include "platform/Resources.h"

#include <QStringList>

#include <array>

namespace {

constexpr const char* kModuleName = "c_tolvane";
constexpr const char* kModuleKind = "business";

int useCount = 0;

template <class Describe>
QByteArray EntryLines(Describe describe)
{
    QStringList lines;
    for (const Entry& entry : Entries())
        lines.append(describe(entry));
    return ToGbk(lines.join('\r'));
}

// The high part sits above the low 16 bits: Version(6, 240) is 6 * 65536 + 240 = 393456.
constexpr std::int32_t Version(std::int32_t high, std::int32_t low)
{
    return high << 16 | low;
}

} // namespace

void BizInit(int /*reserved1*/, const char* resourcePath, void* /*host*/, int /*reserved2*/)
{
    if (useCount++ == 0)
        LoadResourceLibrary(FromGbk(resourcePath));
}

void BizUninit()
{
    // Only the call that brings the count to zero cleans up; a surplus call returns before the
    // count can turn negative.
    if (useCount == 0 || --useCount > 0)
        return;
    ReleaseModuleObjects();
    UnloadResourceLibrary();
}

const char* BizGetCategory()
{
    static const QByteArray category = ToGbk(u"c_tolvane=电子协议平台");
    return category.constData();
}

const char* BizGetAllEntry()
{
    // Built on the first call and kept, so the pointer stays valid afterwards.
    static const QByteArray list =
        EntryLines([](const Entry& entry) { return QString("%1=%2").arg(entry.name, entry.caption); });
    return list.constData();
}

char* BizGetLayout()
{
    // The host may write into the block, so it is filled anew each time.
    static std::array<char, 204800> block;
    const QByteArray layout = EntryLines([](const Entry& entry) {
        // The first entry becomes "M621801=c_tolvane.FrmAgreeModel(Tag=)".
        return QString("M%1=%2.%3(Tag=)").arg(QString::number(entry.menuId), kModuleName, entry.name);
    });
    return qstrncpy(block.data(), layout.constData(), block.size());
}

QWidget* BizEntry(const char* entryName, QWidget* owner)
{
    for (const Entry& entry : Entries()) {
        if (qstrcmp(entry.name, entryName) == 0)
            return entry.create ? entry.create(owner) : nullptr;
    }
    return nullptr;
}

int BizExecFlow(QWidget* form, int functionNo)
{
    auto* busiForm = dynamic_cast<TBusiForm*>(form);
    return busiForm ? ExecInSetupContext(*busiForm, functionNo) : kRequestFailed;
}

QWidget* BizGetModalForm(QWidget* form, int /*reserved*/)
{
    if (auto* busiForm = dynamic_cast<TBusiForm*>(form))
        busiForm->SetCommonInfo(busiForm->SetupCommonInfo());
    return nullptr;
}

void BizGetDevInfo(char* tag, std::int32_t* version1, std::int32_t* version2)
{
    // The caller's buffer must have room for 33 bytes, the terminator included.
    constexpr int kTagSize = 33;
    qstrncpy(tag, kModuleKind, kTagSize);
    *version1 = Version(6, 0);
    *version2 = Version(6, 240);
}
