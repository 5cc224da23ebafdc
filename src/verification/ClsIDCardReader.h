#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

class IniFile;
class Library;
class TCounterSession;

/// What one second-generation resident identity card holds. Dates are YYYYMMDD.
struct TIdCard {
    static constexpr int kNoEnd = 30001231; ///< the end date of a card valid without end

    QString Name;
    QString IdNo;
    char Gender = '\0'; ///< '0' male, '1' female
    int Birthday = 0;
    QString Address;
    QString Nation;
    int BeginDate = 0;
    int EndDate = 0;
    QString IssuingAuthority;
    QImage Photo; ///< null when there is none
    bool LongTerm = false;
    QString CardKind; ///< as the maker's reader reports it

    int GetEndDate() const { return LongTerm ? kNoEnd : EndDate; }
    bool PhotoIsEmpty() const { return Photo.isNull(); }
};

/// '0' for "男", '1' for anything else.
char GenderCode(const QString& text);

struct IdCardData;
/// For the ID edit's ID-number way: the card on the form's reader, or nothing. It is filed for the client
/// once the client is known.
std::optional<IdCardData> ReadIdCard(TCounterSession& session);

/// The card that lies on the reader, and the reader's operations. The settings come from the station's
/// "Trade\Data\zudodoz20.ini" and "Trade\Data\zqlocalconfig.ini".
class TIDCardReader {
public:
    explicit TIDCardReader(TCounterSession& session);
    virtual ~TIDCardReader();
    Q_DISABLE_COPY_MOVE(TIDCardReader)

    /// Loads the vendor's library and opens its port.
    virtual bool OpenSdtDevice() = 0;
    /// Closes the port and unloads the library, and leaves the open flag.
    virtual void ReleaseDevice() = 0;
    /// Chooses and loads the library, and opens the port.
    virtual bool OpenDevice() = 0;
    virtual void CloseDevice() = 0;
    /// Whether a card lies on the reader.
    virtual bool Authenticate() = 0;
    /// Reads the card, writes the card file when so set, and sends the card to the counter for the client,
    /// when there is one and this reader has not sent that card for the client before.
    virtual bool ReadCard(const QString& clientNumber) = 0;

    /// Empties the card and rereads the port.
    void Clear();
    /// Sends the card as the client's identity document.
    bool UploadCardInfo(const QString& clientNumber);
    /// Sends the card unless this reader sent the same card for the client before, whatever the counter
    /// made of it then: a card left on the reader is read at every poll.
    void FileCardOnce(const QString& clientNumber);

    TIdCard card;
    bool Active = false;

protected:
    TCounterSession& session_;
    QString port_;
    bool autoUpload_ = false;
    QString infoPath_;
    char readerKind_ = '0'; ///< '0' the vendor's library, any other the maker's, which takes it as a kind
    std::unique_ptr<IniFile> localSettings_;

private:
    struct FiledCard {
        QString clientNumber;
        TIdCard card;
    };
    std::optional<FiledCard> filed_;
};

/// The reader on one of its two libraries.
class TTermBDevice : public TIDCardReader {
public:
    explicit TTermBDevice(TCounterSession& session);
    ~TTermBDevice() override;

    bool OpenSdtDevice() override;
    void ReleaseDevice() override;
    bool OpenDevice() override;
    void CloseDevice() override;
    bool Authenticate() override;
    bool ReadCard(const QString& clientNumber) override;

    /// The card as a one-record table with copies of the card's images, in a folder named after the card.
    bool SaveCardFile();

    char ReaderKind() const { return readerKind_; }

private:
    bool IsVendorLibrary() const { return readerKind_ == '0'; }
    bool LoadLibrary(const QString& path);
    bool OpenPorts();
    /// Where the library leaves photo.bmp, 1.jpg and 2.jpg.
    QString ImageFolder() const;
    /// Opens the reader unless it is open, and has the other library authenticate it.
    bool EnsureOpen();
    /// The library's own read of the card's fields into `buffers`: one of the card:: codes.
    int ReadBaseInfos(struct CardBuffers& buffers);
    void TakeCard(const struct CardBuffers& buffers);

    std::unique_ptr<Library> library_;
    char openFlag_ = '0';
};
