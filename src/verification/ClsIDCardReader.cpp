#include "verification/ClsIDCardReader.h"

#include "contract/CardReaders.h"
#include "controls/IDEdit.h"
#include "counter/CounterSession.h"
#include "formats/Gbk.h"
#include "formats/IniFile.h"
#include "formats/Paths.h"
#include "formats/Text.h"
#include "formats/ZqDBF.h"
#include "platform/Boxes.h"
#include "platform/Guard.h"
#include "platform/Library.h"
#include "tools/Filemd5.h"
#include "tools/Tools.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

constexpr int kUploadCard = 143053;
constexpr const char* kTradeSettings = "Trade\\Data\\zudodoz20.ini";
constexpr const char* kLocalSettings = "Trade\\Data\\zqlocalconfig.ini";
constexpr const char* kSection = "SUBSYS_ASSET";
constexpr const char* kVendorLibrary = "sdtapi.dll";
constexpr const char* kMakerLibrary = "VeDeViro\\VeDeViro.dll";
constexpr const char* kMismatch = "读卡器配置与所使用的读卡器不匹配或暂不支持该读卡器！";

const QStringList kCardImages = {"photo.bmp", "1.jpg", "2.jpg"};

QString ReadPort()
{
    return IniFile(ExeDir() + kTradeSettings).ReadString(kSection, "IDCARD_READER_COM", "USB");
}

QString ResultText(int code)
{
    switch (code) {
    case card::kTimedOut:
        return "接收数据超时";
    case card::kPhotoDecodeError:
        return "相片解码错误";
    case -2:
        return "wlt文件后缀错误";
    case -3:
        return "wlt文件打开错误";
    case -4:
        return "wlt文件格式错误";
    case card::kDeviceError:
        return "设备连接错误";
    case -8:
        return "文件存储失败";
    case -10:
        return "端口操作失败";
    case -11:
        return "解码失败";
    default:
        return {};
    }
}

/// Whether two reads gave the same card, as its upload would tell.
bool SameCard(const TIdCard& a, const TIdCard& b)
{
    const auto sent = [](const TIdCard& card) {
        return std::tie(card.Name, card.IdNo, card.Gender, card.Birthday, card.Address, card.Nation,
                        card.BeginDate, card.EndDate, card.LongTerm, card.IssuingAuthority, card.CardKind);
    };
    return sent(a) == sent(b);
}

/// A YYYYMMDD text as a date, 0 when it is none.
int DateOf(const QString& text)
{
    return StrToIntDef(Trim(text), 0);
}

} // namespace

/// The zero-filled buffers that ReadBaseInfos writes into, in argument order.
struct CardBuffers {
    QByteArray name{card::kNameSize, '\0'};
    QByteArray gender{card::kGenderSize, '\0'};
    QByteArray nation{card::kNationSize, '\0'};
    QByteArray birthday{card::kBirthdaySize, '\0'};
    QByteArray idNo{card::kIdNoSize, '\0'};
    QByteArray address{card::kAddressSize, '\0'};
    QByteArray authority{card::kAuthoritySize, '\0'};
    QByteArray begin{card::kBeginSize, '\0'};
    QByteArray end{card::kEndSize, '\0'};
    QByteArray text1{card::kExtraTextSize, '\0'};
    QByteArray text2{card::kExtraTextSize, '\0'};
    QByteArray text3{card::kExtraShortSize, '\0'};
    QByteArray number{card::kExtraNumberSize, '\0'};
    QByteArray code1{card::kExtraCodeSize, '\0'};
    QByteArray code2{card::kExtraCodeSize, '\0'};
    QByteArray cardKind = QByteArray("0").leftJustified(card::kCardKindSize, '\0');

    // Each text ends at its first zero, and never past its buffer.
    static QString Text(const QByteArray& buffer) { return FromGbkBuffer(buffer); }
};

char GenderCode(const QString& text)
{
    return text == "男" ? '0' : '1';
}

std::optional<IdCardData> ReadIdCard(TCounterSession& session)
{
    TTermBDevice reader(session);
    if (!reader.Authenticate() || !reader.ReadCard({}))
        return std::nullopt;
    const TIdCard& card = reader.card;
    return IdCardData{.name = card.Name,
                      .gender = card.Gender == '0' ? "男" : "女",
                      .nation = card.Nation,
                      .birthday = card.Birthday,
                      .address = card.Address,
                      .idNo = card.IdNo,
                      .issuingAuthority = card.IssuingAuthority,
                      .beginDate = card.BeginDate,
                      .endDate = card.GetEndDate(),
                      .photo = card.Photo};
}

TIDCardReader::TIDCardReader(TCounterSession& session)
    : session_(session), localSettings_(std::make_unique<IniFile>(ExeDir() + kLocalSettings))
{
    Clear();
    Active = true;
    const IniFile trade(ExeDir() + kTradeSettings);
    autoUpload_ = Trim(trade.ReadString(kSection, "LHKH_AUTOUPLOAD_PERSON_IDIMG", "0")) == "1";
    infoPath_ = trade.ReadString(kSection, "LHKH_IDINFOFILE_PATH");
    readerKind_ = FirstChar(localSettings_->ReadString(kSection, "CardReaderType", "0"));
    if (readerKind_ == '\0')
        readerKind_ = '0';
}

TIDCardReader::~TIDCardReader() = default;

void TIDCardReader::Clear()
{
    card = {};
    port_ = ReadPort();
}

bool TIDCardReader::UploadCardInfo(const QString& clientNumber)
{
    Request request = session_.PackCommonHeader(kUploadCard);
    request.Char("id_auth_type", '0')
        .Str("client_id", 18, clientNumber)
        .Str("client_name", 60, card.Name)
        .Str("client_gender", 1, CharText(card.Gender))
        .Str("id_nation", 18, card.Nation)
        .Str("id_kind", 1, readerKind_ == '0' ? QString("0") : card.CardKind)
        .Str("id_no", 40, card.IdNo)
        .Int("id_begindate", card.BeginDate)
        .Int("id_enddate", card.GetEndDate())
        .Int("birthday", card.Birthday)
        .Str("id_address", 255, card.Address)
        .Str("remark", 2000, "证件信息由二代证读卡器获取")
        .Char("up_flag", '0')
        .Str("issued_depart", 64, card.IssuingAuthority)
        .Int("action_in", 1);
    return request.Send({.showError = true}) == 0;
}

void TIDCardReader::FileCardOnce(const QString& clientNumber)
{
    if (filed_ && filed_->clientNumber == clientNumber && SameCard(filed_->card, card))
        return;
    filed_ = FiledCard{clientNumber, card};
    UploadCardInfo(clientNumber);
}

TTermBDevice::TTermBDevice(TCounterSession& session) : TIDCardReader(session) {}

TTermBDevice::~TTermBDevice()
{
    CloseDevice();
}

bool TTermBDevice::LoadLibrary(const QString& path)
{
    library_ = std::make_unique<Library>(path);
    if (!library_->IsLoaded()) {
        library_.reset();
        MsgBox(path, "警告", box::kOk);
        return false;
    }
    openFlag_ = '1';
    return true;
}

bool TTermBDevice::OpenPorts()
{
    if (IsVendorLibrary()) {
        const auto initComm = library_->Find<sdtapi::InitComm>("InitComm");
        if (!initComm)
            return false;
        const auto tryPorts = [&](int first, int last) {
            for (int port = first; port <= last; ++port) {
                if (initComm(port) == 1)
                    return true;
            }
            return false;
        };
        if (port_ == "USB")
            return tryPorts(1001, 1016);
        if (port_ == "COM1")
            return tryPorts(1, 4);
        return false;
    }
    const auto initComm = library_->Find<vedeviro::InitComm>("InitComm");
    return initComm && initComm(readerKind_, ToGbk(port_).constData()) == 1;
}

bool TTermBDevice::OpenSdtDevice()
{
    const QString path = session_.CommonInfo().AppDir + kVendorLibrary;
    if (!QFile::exists(RealPath(path)) || !LoadLibrary(path))
        return false;
    const char kind = std::exchange(readerKind_, '0');
    const bool opened = OpenPorts();
    readerKind_ = kind;
    return opened;
}

bool TTermBDevice::OpenDevice()
{
    QString path = ExeDir() + kMakerLibrary;
    char chosen = readerKind_;
    if (!QFile::exists(RealPath(path)) || readerKind_ == '0') {
        path = session_.CommonInfo().AppDir + kVendorLibrary;
        chosen = '0';
    }
    // A maker's library that is missing turns the setting into the vendor's.
    readerKind_ = chosen;
    return QFile::exists(RealPath(path)) && LoadLibrary(path) && OpenPorts();
}

void TTermBDevice::ReleaseDevice()
{
    if (Active && library_) {
        if (const auto closeComm = library_->Find<sdtapi::CloseComm>("CloseComm"))
            closeComm();
    }
    library_.reset();
}

void TTermBDevice::CloseDevice()
{
    ReleaseDevice();
    openFlag_ = '0';
}

bool TTermBDevice::Authenticate()
{
    if (!OpenDevice())
        return false;
    bool found = false;
    if (const auto authenticate = library_->Find<sdtapi::Authenticate>("Authenticate")) {
        const int answer = authenticate();
        found = port_ != "USB" || answer == 1;
    }
    if (IsVendorLibrary() || !found)
        CloseDevice();
    return found;
}

QString TTermBDevice::ImageFolder() const
{
    return ExeDir() + (IsVendorLibrary() ? "Trade\\" : "VeDeViro\\");
}

bool TTermBDevice::EnsureOpen()
{
    if (openFlag_ == '1')
        return true;
    if (!OpenDevice())
        return false;
    if (!IsVendorLibrary()) {
        const auto authenticate = library_->Find<vedeviro::Authenticate>("Authenticate");
        if (authenticate && authenticate() != 1) {
            CloseDevice();
            return false;
        }
    }
    return true;
}

int TTermBDevice::ReadBaseInfos(CardBuffers& buffers)
{
    if (IsVendorLibrary()) {
        if (const auto read = library_->Find<sdtapi::ReadBaseInfos>("ReadBaseInfos")) {
            return read(buffers.name.data(), buffers.gender.data(), buffers.nation.data(),
                        buffers.birthday.data(), buffers.idNo.data(), buffers.address.data(),
                        buffers.authority.data(), buffers.begin.data(), buffers.end.data());
        }
    } else if (const auto read = library_->Find<vedeviro::ReadBaseInfos>("ReadBaseInfos")) {
        return read(buffers.name.data(), buffers.gender.data(), buffers.nation.data(),
                    buffers.birthday.data(), buffers.idNo.data(), buffers.address.data(),
                    buffers.authority.data(), buffers.begin.data(), buffers.end.data(), buffers.text1.data(),
                    buffers.text2.data(), buffers.text3.data(), buffers.number.data(), buffers.code1.data(),
                    buffers.code2.data(), buffers.cardKind.data());
    }
    return card::kReadFailed;
}

bool TTermBDevice::ReadCard(const QString& clientNumber)
{
    Clear();
    try {
        if (!EnsureOpen())
            return false;

        CardBuffers buffers;
        QDir::setCurrent(RealPath(ExeDir() + "trade\\"));
        // The last holder's pictures must never be filed under this card.
        const QString photo =
            session_.CommonInfo().AppDir + (IsVendorLibrary() ? "" : "VeDeViro\\") + "photo.bmp";
        QFile::remove(RealPath(photo));
        for (const QString& image : kCardImages)
            QFile::remove(RealPath(ImageFolder() + image));

        const int code = ReadBaseInfos(buffers);
        if (code == card::kReadFailed) {
            CloseDevice();
            return false;
        }

        const bool read = code == card::kRead;
        if (read) {
            TakeCard(buffers);
            const QString photoFile =
                QFile::exists(RealPath(photo)) ? RealPath(photo) : QDir::current().filePath("photo.bmp");
            card.Photo.load(photoFile);
            QApplication::beep();
        }
        localSettings_->WriteString(kSection, "CardReaderType", Trim(CharText(readerKind_)));
        if (read && autoUpload_)
            SaveCardFile();
        if (const QString text = ResultText(code); !IsBlank(text))
            ErrorDialog(text);
        // The read counts whatever the counter makes of the card. Without a client it is nobody's yet.
        if (read && !IsBlank(clientNumber))
            FileCardOnce(clientNumber);
        CloseDevice();
        return read;
    } catch (const std::exception&) {
        MsgBox(kMismatch, "警告", box::kOk);
        library_.reset();
        openFlag_ = '0';
        return false;
    }
}

void TTermBDevice::TakeCard(const CardBuffers& buffers)
{
    card.Name = Trim(CardBuffers::Text(buffers.name));
    card.Gender = GenderCode(CardBuffers::Text(buffers.gender));
    card.Nation = CardBuffers::Text(buffers.nation);
    card.Birthday = DateOf(CardBuffers::Text(buffers.birthday));
    card.IdNo = CardBuffers::Text(buffers.idNo);
    card.Address = Trim(CardBuffers::Text(buffers.address));
    card.IssuingAuthority = Trim(CardBuffers::Text(buffers.authority));
    card.BeginDate = DateOf(CardBuffers::Text(buffers.begin));
    card.CardKind = Trim(CardBuffers::Text(buffers.cardKind));
    const QString end = CardBuffers::Text(buffers.end);
    card.EndDate =
        !end.isEmpty() && end[0].isDigit() && end[0].unicode() < 0x80 ? DateOf(end) : TIdCard::kNoEnd;
    card.LongTerm = card.GetEndDate() == TIdCard::kNoEnd;
}

bool TTermBDevice::SaveCardFile()
{
    // A number from the card becomes a folder and file names: it must be one name and nothing more.
    if (!IsSafeFileName(card.IdNo))
        return false;
    try {
        const QString folder = RealPath(infoPath_ + card.IdNo + "\\");
        if (!QDir().mkpath(folder))
            return false;
        const QString base = folder + card.IdNo;
        const QString copies[] = {base + "_photo.bmp", base + "_1.jpg", base + "_2.jpg"};
        for (int i = 0; i < 3; ++i) {
            const QString source = RealPath(ImageFolder() + kCardImages[i]);
            if (QFile::exists(source) && !QFile::exists(copies[i]))
                QFile::copy(source, copies[i]);
        }
        const auto digest = [](const QString& file) {
            return QFile::exists(file) ? MD5DigestToHex(GetFileMD5(file)) : QString(" ");
        };

        const QString table = base + ".dbf";
        QFile::remove(table);
        CreateDBF(table, {"name|C|32", "id_no|C|40", "gender|C|2", "birthday|N|8", "id_addr|C|64",
                          "national|C|10", "id_begin|N|8", "id_end|N|8", "police|C|32", "photo|C|128",
                          "front|C|128", "back|C|128", "photomd5|C|32", "frontmd5|C|32", "backmd5|C|32"});
        TZqDBF dbf(ProcessMessages);
        dbf.SetFileName(table);
        dbf.Open();
        dbf.Append();
        dbf.GetField(0).SetAsString(card.Name);
        dbf.GetField(1).SetAsString(card.IdNo);
        dbf.GetField(2).SetAsString(card.Gender == '0' ? "男" : card.Gender == '1' ? "女" : "");
        dbf.GetField(3).SetAsInteger(card.Birthday);
        dbf.GetField(4).SetAsString(card.Address);
        dbf.GetField(5).SetAsString(card.Nation);
        dbf.GetField(6).SetAsInteger(card.BeginDate);
        dbf.GetField(7).SetAsInteger(card.GetEndDate());
        dbf.GetField(8).SetAsString(card.IssuingAuthority);
        for (int i = 0; i < 3; ++i) {
            dbf.GetField(9 + i).SetAsString(QDir::toNativeSeparators(copies[i]));
            dbf.GetField(12 + i).SetAsString(digest(copies[i]));
        }
        dbf.Post();
        dbf.Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
