/*
 * Fills voucher templates from an ini file with named values and hands the finished lines to a
 * callback. The variables must be set first; PrintVoucher then loads a section, formats it line by
 * line, emits it and removes the lines added on the way. Text is handled as GBK bytes because
 * field widths count bytes. A value too long for its field goes on in the next line, an added one
 * if need be; its variable holds the rest meanwhile and gets the whole value back afterwards.
 * Depending on fastReport_, a report module can take a template's place.
 */
#include "printing/Autoprt.h"

#include "formats/Errors.h"
#include "formats/Gbk.h"
#include "formats/IniFile.h"
#include "formats/Paths.h"
#include "formats/Text.h"
#include "platform/Boxes.h"
#include "platform/Library.h"
#include "platform/ModuleObjects.h"
#include "tools/Tools.h"

namespace {

constexpr const char* kProofTypes = "YYB_";
constexpr const char* kNoTemplate = "0";
constexpr int kMaxFieldPart = 30;
constexpr char kFormFeed = 12;

bool IsLeadByte(QByteArrayView text, qsizetype pos)
{
    // A lead byte with nothing after it counts as a single character, so callers can take two
    // bytes without running past the end.
    const auto byte = static_cast<uchar>(text[pos]);
    return byte >= 0x81 && byte <= 0xFE && pos + 1 < text.size();
}

/// The length of the character at `pos`: 2 for a Chinese one, else 1.
qsizetype CharLength(QByteArrayView text, qsizetype pos)
{
    return IsLeadByte(text, pos) ? 2 : 1;
}

QByteArray TrimBytes(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // The cast matters: where char is signed, the bytes of Chinese characters are negative and
    // would be trimmed as if they were blanks.
    while (begin < end && static_cast<uchar>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<uchar>(text[end - 1]) <= ' ')
        --end;
    return text.sliced(begin, end - begin).toByteArray();
}

bool SameText(const QByteArray& a, const QByteArray& b)
{
    return FromGbk(a).compare(FromGbk(b), Qt::CaseInsensitive) == 0;
}

/// The text in exactly `width` bytes when it is shorter, with spaces on the side away from `left`.
QByteArray Aligned(const QString& text, int width, bool left)
{
    const QByteArray bytes = ToGbk(text);
    // Widths count GBK bytes: "金额" takes four, so a width of 6 adds two spaces. Text longer than
    // the width comes back uncut, and callers that need a limit apply CutTo.
    const QByteArray fill(std::max<qsizetype>(width - bytes.size(), 0), ' ');
    return left ? bytes + fill : fill + bytes;
}

/// The text cut to `width` bytes; a character that would be split leaves a space in its place.
QByteArray CutTo(const QByteArray& field, int width)
{
    // "中文" cut to 3 keeps "中", two bytes, and gets one space. A field shorter than the width is
    // not padded, because the smaller of the two sizes sets the length.
    const QByteArray kept = ToGbk(GbkLeft(FromGbk(field), width));
    return kept +
           QByteArray(std::max<qsizetype>(std::min<qsizetype>(width, field.size()) - kept.size(), 0), ' ');
}

/// A field that ends in half a character ends in a space instead.
void MendSplitEnd(QByteArray& field, int width)
{
    if (field.size() != width)
        return;
    // Counts the bytes above 128 back from the end. A run of five is two pairs and one byte left
    // over, which becomes a space; a run of four stays.
    qsizetype run = 0;
    while (run < field.size() && static_cast<uchar>(field[field.size() - 1 - run]) > 128)
        ++run;
    if (run % 2 == 1)
        field[field.size() - 1] = ' ';
}

/// The bytes from `start` (counted from 1) for `length` bytes, without a character cut at either end.
QString GbkMid(const QString& text, int start, int length)
{
    const QByteArray bytes = ToGbk(text);
    qsizetype pos = 0;
    // Steps over whole characters, so a start in the middle of one moves to the next: for "中文",
    // start 2 begins at "文". A start beyond the end gives an empty text.
    while (pos < bytes.size() && pos < start - 1)
        pos += CharLength(bytes, pos);
    return GbkLeft(FromGbk(bytes.sliced(pos)), length);
}

/// A number of the template; 0 when it is none. Beyond what any paper takes it makes the line a bad one.
int TemplateNumber(const QString& text)
{
    const int number = StrToIntDef(Trim(text), 0);
    if (number < 0 || number > TAutoPrt::kMaxWidth)
        throw Error("宽度超出范围：" + text);
    return number;
}

bool IsBar(QByteArrayView text, qsizetype pos)
{
    static const QByteArray heavy = ToGbk(u"┃");
    static const QByteArray light = ToGbk(u"│");
    const QByteArrayView here = text.sliced(pos, std::min<qsizetype>(2, text.size() - pos));
    return here == heavy || here == light;
}

/// The byte that a code at the beginning of `rest` stands for: "#" and three digits, "##" or "&&". `length`
/// is how much of `rest` it takes.
std::optional<char> CodeAt(QByteArrayView rest, qsizetype& length)
{
    // "#027" gives the byte 27, and "#256" wraps to 0. A "#" without three digits is left to the
    // tests below. When nothing matches, `length` keeps the caller's value.
    if (rest.startsWith('#') && rest.size() >= 4 &&
        std::all_of(rest.begin() + 1, rest.begin() + 4, IsDigit)) {
        length = 4;
        return static_cast<char>(rest.sliced(1, 3).toInt() % 256);
    }
    if (rest.startsWith("##") || rest.startsWith("&&")) {
        length = 2;
        return rest[0];
    }
    return std::nullopt;
}

} // namespace

/// A field as its template writes it: "&name(type,width,precision)".
struct VoucherField {
    QString name;
    QString type;
    QString width;
    QString precision;

    /// Reads the field that begins with the "&" at `pos`, up to its ")" or the end of the line, and moves
    /// `pos` past it.
    static VoucherField Read(const QByteArray& line, qsizetype& pos);
};

VoucherField VoucherField::Read(const QByteArray& line, qsizetype& pos)
{
    // "&amount(F,12,2)" gives the name "amount", type "F", width "12" and precision "2". Parts
    // that are absent stay empty, and a fifth or later one is read but dropped.
    VoucherField field;
    QString* parts[] = {&field.name, &field.type, &field.width, &field.precision};
    QByteArray part;
    std::size_t partIndex = 0;
    const auto endPart = [&] {
        if (partIndex < std::size(parts))
            *parts[partIndex] = Trim(FromGbk(part).left(kMaxFieldPart));
        part.clear();
        ++partIndex;
    };
    qsizetype end = pos + 1;
    while (end < line.size() && line[end] != ')') {
        const qsizetype length = CharLength(line, end);
        if (length == 1 && (line[end] == '(' || line[end] == ','))
            endPart();
        else
            part += line.mid(end, length);
        end += length;
    }
    endPart();
    // Without a ")" this lies one past the end of the line, so callers must compare with "<" and
    // not "!=".
    pos = end + 1;
    return field;
}

QByteArray SpacesOfLength(QByteArrayView text)
{
    return QByteArray(text.size(), ' ');
}

// printer_ is read from *settings_, and the default codes are copied from printer_. Members are
// initialised in the order of their declaration, so the class must declare them in this order. The
// report module is not loaded here but at the first request for one of its functions.
TAutoPrt::TAutoPrt(const QString& voucherSettings, char fastReport, const QString& reportModule,
                   Operator person)
    : settings_(std::make_unique<IniFile>(voucherSettings)),
      printer_(TPrnCtrl::Read(*settings_)),
      reportModulePath_(reportModule),
      operator_(std::move(person)),
      defaultInitCode_(printer_.initCode),
      defaultEndCode_(1, kFormFeed),
      defaultCRCode_(printer_.endOfPageCode),
      fastReport_(fastReport)
{}

TAutoPrt::~TAutoPrt() = default;

// Names match exactly, including case. The pointer leads into variables_ and holds only until a
// variable is added or the list is cleared.
const TPrtData* TAutoPrt::Find(const QString& name) const
{
    const auto found = std::find_if(variables_.begin(), variables_.end(),
                                    [&](const TPrtData& variable) { return variable.name == name; });
    return found == variables_.end() ? nullptr : &*found;
}

void TAutoPrt::SetValue(const QString& name, const QString& value)
{
    const QString trimmed = Trim(name);
    if (auto* variable = const_cast<TPrtData*>(Find(trimmed)))
        variable->value = value;
    else if (variables_.size() < kMaxEntries)
        variables_.push_back({trimmed, value});
}

// An unknown name leaves `value` as it was, so the caller chooses the default by what it passes
// in.
void TAutoPrt::GetValue(const QString& name, QString& value) const
{
    if (const TPrtData* variable = Find(name))
        value = variable->value;
}

void TAutoPrt::ClearValue(const QString& name)
{
    // An empty name removes all variables, but a given name keeps its entry with an empty value.
    // FormatField tells the two apart: for an "F" field a missing variable prints blanks, an empty
    // one the number 0.
    if (name.isEmpty())
        variables_.clear();
    else if (auto* variable = const_cast<TPrtData*>(Find(name)))
        variable->value.clear();
}

bool TAutoPrt::GetTemplateName(int proofType, QString& section) const
{
    const QString name = settings_->ReadString(kProofTypes, QString::number(proofType));
    // No entry, a blank one and "0" all mean that the proof has no template; `section` is then
    // left alone.
    if (IsBlank(name) || Trim(name) == kNoTemplate)
        return false;
    section = name;
    return true;
}

bool TAutoPrt::CheckProofPrint(int proofType)
{
    // With '1' the report module is asked first and the template is the fallback; with '2' it is
    // the other way round. Any other setting uses templates alone. When the module answers,
    // preview_ and printerMode_ keep their earlier values.
    bool printed = fastReport_ == '1' && ProbeReport(proofType);
    if (printed)
        return true;

    QString section;
    if (!GetTemplateName(proofType, section))
        return fastReport_ == '2' && ProbeReport(proofType);

    printed = true;
    // SHOW decides about the preview: "1", the default, asks the operator, "0" turns it off, "2"
    // turns it on, and "3" means that the proof is not printed. Another value leaves preview_
    // unchanged.
    const QString show = Trim(settings_->ReadString(Trim(section), "SHOW", "1"));
    if (show == "1")
        preview_ = operator_.ask("需要模拟显示吗？");
    else if (show == "0")
        preview_ = false;
    else if (show == "2")
        preview_ = true;
    else if (show == "3")
        printed = false;
    printerMode_ = printer_.OutputModeChar();
    return printed;
}

bool TAutoPrt::ProbeReport(int proofType)
{
    InitReportFunction* initReport = GetInitReport();
    if (!initReport)
        return false;
    IReport* report = nullptr;
    IReportVariables* variables = nullptr;
    // A refusal may still have handed out references, and the module its state: both go back either way.
    const bool found =
        initReport(QByteArray::number(proofType).constData(), &report, &variables) && variables;
    // The references go back before FreeReport is called, while the module that made them still
    // has its state.
    if (variables)
        variables->Release();
    if (report)
        report->Release();
    if (FreeReportFunction* freeReport = GetFreeReport())
        freeReport();
    return found;
}

template <class Function>
Function* TAutoPrt::ReportEntry(Function*& entry, const char* name)
{
    // `entry` refers to the member that caches this function, so a found address is returned at
    // once from then on. It stays valid because reportModule_ keeps the library loaded. A function
    // that the library lacks leaves it null and is looked up again next time.
    if (entry || (fastReport_ != '1' && fastReport_ != '2'))
        return entry;
    if (!reportModule_)
        reportModule_ = std::make_unique<Library>(reportModulePath_);
    if (!reportModule_->IsLoaded()) {
        reportModule_.reset(); // tried again at the next request
        return nullptr;
    }
    entry = reportModule_->Find<Function>(name);
    return entry;
}

InitReportFunction* TAutoPrt::GetInitReport()
{
    return ReportEntry(initReport_, "InitReport");
}

PrintReportFunction* TAutoPrt::GetPrintReport()
{
    return ReportEntry(printReport_, "PrintReport");
}

FreeReportFunction* TAutoPrt::GetFreeReport()
{
    return ReportEntry(freeReport_, "FreeReport");
}

void TAutoPrt::PrintVoucher(const QString& section, const VoucherOutput& output)
{
    // The steps depend on one another: loading fills lines_, formatting may insert lines and raise
    // lastLine, and the output loop below reads lastLine only after that.
    const int index = LoadTemplate(section);
    if (index == 0)
        return;
    FormatLines(index);

    const QByteArray margin(template_.leftMargin, ' ');
    for (int i = 0; i <= template_.topLines; ++i)
        output({});
    for (int i = template_.firstLine; i <= template_.lastLine; ++i)
        output(margin + lines_[i - 1].formatted);
    if (template_.defaultEnd)
        output(margin + template_.endCode);
    DropContinuationLines(index);
}

int TAutoPrt::LoadTemplate(const QString& section)
{
    // Each print needs only the template that it has just loaded, so the one slot is taken again.
    const QString name = Trim(section);
    const int count = settings_->ReadInteger(name, "count", 0);
    // A count out of range gives 0 and nothing prints. A count of 0 is accepted: it gives a
    // template without lines, whose top margin and end code still go out.
    if (count < 0 || count > kMaxEntries)
        return 0;

    const auto limited = [&](const char* key) {
        // A negative margin becomes 0 and a huge one kMaxWidth, so the settings cannot ask for an
        // unbounded run of blanks or empty lines.
        return std::clamp(settings_->ReadInteger(name, key, 0), 0, kMaxWidth);
    };
    template_ = {.section = name,
                 .defaultInit = settings_->ReadBool(name, "DefaultInit", true),
                 .defaultEnd = settings_->ReadBool(name, "DefaultEnd", true),
                 .defaultCR = settings_->ReadBool(name, "DefaultCR", true),
                 .firstLine = 1,
                 .lastLine = count,
                 .leftMargin = limited("DefaultLeft"),
                 .topLines = limited("DefaultTop")};
    if (template_.defaultInit)
        template_.initCode = defaultInitCode_;
    if (template_.defaultEnd)
        template_.endCode = defaultEndCode_;
    if (template_.defaultCR)
        template_.crCode = defaultCRCode_;

    lines_.clear();
    // Lines are stored in GBK, since parsing works on bytes. Template lines count from 1, "L1"
    // being lines_[0], which is why line i is read as lines_[i - 1] throughout.
    for (int i = 1; i <= count; ++i)
        lines_.push_back({ToGbk(settings_->ReadString(name, "L" + QString::number(i))), {}, false});
    return 1;
}

void TAutoPrt::FormatLines(int templateIndex)
{
    if (templateIndex < 1)
        return;
    continuedFields_.clear();
    wholeValues_.clear();
    // lastLine is read afresh in each round because ParseVoucherLine may insert a line right after
    // the current one, which then has its turn next.
    for (int i = template_.firstLine; i <= template_.lastLine; ++i) {
        // The insertion may move the elements of lines_. Since C++17 the right side of an
        // assignment is evaluated first, so the target is looked up after that. A reference to the
        // line held across the call would dangle.
        lines_[i - 1].formatted = ParseVoucherLine(lines_[i - 1].line, templateIndex, i);
        // A value goes on over the lines that follow as long as they are the same; then it is whole again.
        const bool runEnds = i == template_.lastLine || !SameText(lines_[i].line, lines_[i - 1].line);
        if (runEnds) {
            // Gives back the whole value of a field that printed to its end in this run, so that a
            // later line can print it from the beginning. A field still going on keeps its rest.
            std::erase_if(wholeValues_, [&](const TPrtData& whole) {
                if (continuedFields_.contains(whole.name))
                    return false;
                SetValue(whole.name, whole.value);
                return true;
            });
        }
    }
    // Restores what is left, for instance when lines_ was full and no further line could be added,
    // so that the next print starts with whole values.
    for (const TPrtData& whole : std::exchange(wholeValues_, {}))
        SetValue(whole.name, whole.value);
    continuedFields_.clear();
}

QByteArray TAutoPrt::ParseVoucherLine(QByteArray line, int /*templateIndex*/, int lineIndex)
{
    line = TrimBytes(line);
    const bool continuation = lines_[lineIndex - 1].continuation;
    if (continuation)
        line = BlankMarkedRuns(line);

    QByteArray result;
    bool complete = true;
    try {
        for (qsizetype pos = 0; pos < line.size();) {
            const QByteArrayView rest = QByteArrayView(line).sliced(pos);
            qsizetype length = CharLength(line, pos);
            if (length == 2) {
                result += rest.first(2);
            } else if (const std::optional<char> code = CodeAt(rest, length)) {
                // Codes are tested before the single "&" below, because "&&" prints an ampersand
                // and does not begin a field.
                result += *code;
            } else if (rest[0] == '&') {
                bool fieldComplete = true;
                result += ExpandField(VoucherField::Read(line, pos), continuation, fieldComplete);
                // One unfinished field is enough to make the line unfinished.
                complete = complete && fieldComplete;
                // Read has already moved `pos` past the field, so the step at the end of the loop
                // must be skipped.
                continue;
            } else {
                result += rest[0];
            }
            pos += length;
        }
    } catch (const Error&) {
        // The operator is warned and the line keeps what was formatted before the error. Calling
        // it complete prevents a continuation of a line that cannot be parsed.
        operator_.warn("凭条配置格式错误：\r\n" + FromGbk(line));
        complete = true;
    }

    const bool nextDiffers =
        lineIndex >= template_.lastLine || !SameText(lines_[lineIndex].line, lines_[lineIndex - 1].line);
    // An equal line that follows takes the rest itself; a line is added only where none does. With
    // two lines "&remark(-C,20)" and a value of 50 ASCII characters, both print 20, and the second
    // adds a third line for the last 10.
    if (!complete && nextDiffers && lines_.size() < kMaxEntries) {
        lines_[lineIndex - 1].formatted = result;
        InsertContinuation(lineIndex);
    }
    return result;
}

QByteArray TAutoPrt::ExpandField(const VoucherField& field, bool continuation, bool& complete)
{
    if (!continuation || continuedFields_.contains(field.name))
        return FormatField(field, complete);
    // Only what goes on prints here; the other fields keep their columns blank.
    const QString type = field.type.toUpper();
    // These types must not pass through FormatField here: CutAndContinue would change the variable
    // and mark it as going on. The other types are formatted just to learn how many columns to
    // leave blank.
    if (type == "-C" || type == "-S")
        return QByteArray(TemplateNumber(field.width), ' ');
    return SpacesOfLength(FormatField(field, complete));
}

void TAutoPrt::InsertContinuation(int lineIndex)
{
    // The copy keeps the text of its line, so SameText sees one run and FormatLines does not
    // restore the values too early.
    TVoucData copy = lines_[lineIndex - 1];
    copy.continuation = true;
    lines_.insert(lines_.begin() + lineIndex, copy);
    ++template_.lastLine;
}

QByteArray TAutoPrt::FormatField(const VoucherField& field, bool& complete)
{
    const QString type = field.type.toUpper();
    const bool left = type.startsWith('-');
    const QString kind = left ? type.mid(1) : type;
    const int width = TemplateNumber(field.width);
    const int precision = TemplateNumber(field.precision);

    const TPrtData* variable = Find(field.name);
    if (!variable) {
        // An I field is as wide as its length; its width says where the part begins.
        const int fieldWidth = kind == "I" ? precision : width;
        // The size test is needed because contains() would also accept an empty type or a pair
        // such as "BC". A type outside the list takes no columns at all.
        return kind.size() == 1 && QString("BCSDNFIZ").contains(kind) ? QByteArray(fieldWidth, ' ')
                                                                      : QByteArray();
    }
    const QString value = variable->value;

    if (kind == "B") {
        bool isNumber = false;
        const double amount = Trim(value).toDouble(&isNumber);
        if (!isNumber || !std::isfinite(amount))
            throw Error("不是数值：" + value);
        return CutTo(Aligned(MoneyToChinese(amount), width, left), width);
    }
    // Only left-aligned text goes on over further lines. In the right-aligned form below, a value
    // longer than its width comes out whole.
    if ((kind == "C" || kind == "S") && left)
        return CutAndContinue(field.name, width, complete);
    if (kind == "C" || kind == "S") {
        QByteArray formatted = Aligned(Trim(value), width, false);
        MendSplitEnd(formatted, width);
        return formatted;
    }
    if (kind == "D" || kind == "N")
        return Aligned(QString::number(StrToIntDef(Trim(value), 0)), width, left);
    if (kind == "F")
        return Aligned(QString::number(StrToFloatDef(Trim(value), 0), 'f', std::min(precision, 30)), width,
                       left);
    if (kind == "I") {
        // For "I" the width is the first byte and the precision the length: (I,3,4) on
        // "ABCDEFGHIJ" gives "CDEF".
        const QString part = Trim(GbkMid(value, width, precision));
        return CutTo(Aligned(part, precision, left), precision);
    }
    if (kind == "Z")
        return ToGbk(left ? PadRight(Trim(value), '0', width) : PadLeft(Trim(value), '0', width));
    return {};
}

QByteArray TAutoPrt::CutAndContinue(const QString& name, int width, bool& complete)
{
    QString whole;
    GetValue(name, whole);
    const QString value = Trim(whole);
    // Compares bytes, not characters: ten Chinese characters fill a width of 20.
    if (GbkLength(value) <= width) {
        complete = true;
        QByteArray formatted = Aligned(value, width, true);
        MendSplitEnd(formatted, width);
        if (continuedFields_.removeAll(name) > 0)
            SetValue(name, {}); // printed to its end: the lines that follow in the same run stay blank
        return formatted;
    }

    // Empty when not even the first character fits, such as a Chinese one in a width of 1. Without
    // the error below, the value would never get shorter and lines would be added up to the limit.
    const QString head = GbkLeft(value, width);
    if (head.isEmpty())
        throw Error("字段宽度容不下一个字符：" + name);
    // Saved at the first cut only, because at later cuts the variable already holds just a rest.
    if (std::none_of(wholeValues_.begin(), wholeValues_.end(),
                     [&](const TPrtData& w) { return w.name == name; }))
        wholeValues_.push_back({name, whole});
    // Counts the characters of the QString, not GBK bytes, since `head` is a prefix of `value`.
    // The next line finds this rest under the same name.
    SetValue(name, value.mid(head.size()));
    complete = false;
    if (!continuedFields_.contains(name))
        continuedFields_.append(name);
    QByteArray formatted = Aligned(head, width, true);
    MendSplitEnd(formatted, width);
    return formatted;
}

QByteArray TAutoPrt::BlankMarkedRuns(const QByteArray& line) const
{
    // With bars, a cell between two of them is blanked unless it contains a field:
    // "│姓名│&name(-C,20)│" keeps its bars and its field, and "姓名" becomes four spaces. What stands
    // before the first bar or after the last one stays.
    std::vector<qsizetype> bars;
    for (qsizetype pos = 0; pos < line.size(); pos += CharLength(line, pos))
        if (IsBar(line, pos))
            bars.push_back(pos);

    QByteArray blanked = line;
    if (!bars.empty()) {
        for (std::size_t i = 1; i < bars.size(); ++i) {
            // A bar takes two bytes. Each run is replaced by as many spaces as it had bytes, so
            // the positions in `bars` remain right.
            const qsizetype begin = bars[i - 1] + 2;
            const QByteArrayView run = QByteArrayView(line).sliced(begin, bars[i] - begin);
            if (!run.contains('&'))
                blanked.replace(begin, run.size(), SpacesOfLength(run));
        }
        return blanked;
    }

    // Without bars, every literal character becomes a space; fields and printer codes stay as written.
    QByteArray result;
    for (qsizetype pos = 0; pos < line.size();) {
        const QByteArrayView rest = QByteArrayView(line).sliced(pos);
        qsizetype length = CharLength(line, pos);
        // CodeAt sets `length` to 4 for a numeric code and to 2 for a doubled character, which is
        // how the two are told apart below. The doubled one prints a single column and so becomes
        // a single space.
        if (length == 1 && CodeAt(rest, length)) {
            // A printer code acts on the continuation too; "##" and "&&" print a character.
            result += length == 4 ? rest.first(4).toByteArray() : QByteArray(" ");
        } else if (rest[0] == '&') {
            const qsizetype begin = pos;
            // Called only to move `pos` past the field; its text is copied unchanged for
            // ParseVoucherLine to expand.
            VoucherField::Read(line, pos);
            result += line.mid(begin, pos - begin);
            continue;
        } else {
            // As many spaces as the character has bytes, so that the columns behind it do not
            // shift.
            result += QByteArray(length, ' ');
        }
        pos += length;
    }
    return result;
}

void TAutoPrt::DropContinuationLines(int templateIndex)
{
    if (templateIndex < 1)
        return;
    const auto removed = std::erase_if(lines_, [](const TVoucData& line) { return line.continuation; });
    // Each added line had raised lastLine by one, so this brings it back to the configured count.
    template_.lastLine -= static_cast<int>(removed);
}

TAutoPrt& GetAutoPrt()
{
    // Built here and not by ModuleObject, which can only make objects without constructor
    // arguments.
    static TAutoPrt* engine = nullptr;
    if (!engine) {
        const QString fastReport = IniFile(ExeDir() + "Trade\\Data\\zudodoz20.ini")
                                       .ReadString("SUB_PUBLIC", "FASTREPORT_PRINT", "0");
        TAutoPrt::Operator person{
            .ask =
                [](const QString& question) {
                    return MsgBox(question, "确认", box::kYesNo | box::kIconQuestion) == box::kAnswerYes;
                },
            .warn = [](const QString& warning) { WarningDialog(warning); },
        };
        engine = new TAutoPrt(ExeDir() + "Trade\\uservouc.ini", FirstChar(Trim(fastReport)),
                              ExeDir() + "Trade\\Biz\\c_dolmavine.dll", std::move(person));
        // The pointer is reset as well, so a call after the release builds a new engine and reads
        // the settings again.
        AtModuleRelease([] {
            delete engine;
            engine = nullptr;
        });
    }
    return *engine;
}

bool CheckProofPrint(int proofType)
{
    return GetAutoPrt().CheckProofPrint(proofType);
}
