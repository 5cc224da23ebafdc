// The stand-in report module: it knows the reports that Trade\Biz\Reports.ini lists, and prints one by laying
// the variables that it was given out on a PDF page, Reports\<name>.pdf in the station. It evaluates no
// expression: a literal shows its text, anything else shows as it stands.

#include "contract/Report.h"

#include "formats/IniFile.h"
#include "formats/Paths.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr const char* kReports = "Reports";

QString ReportTitle(const QString& name)
{
    return IniFile(ExeDir() + "Trade\\Biz\\Reports.ini").ReadString(kReports, name);
}

/// The text of a literal in single quotes, with its doubled quotes single again. Anything else, a broken
/// literal too, shows as it stands.
QString Shown(const QString& value)
{
    if (value.size() < 2 || !value.startsWith('\'') || !value.endsWith('\''))
        return value;
    const QString inner = value.mid(1, value.size() - 2);
    if (QString(inner).replace("''", "").contains('\''))
        return value;
    return QString(inner).replace("''", "'");
}

class Variables : public IReportVariables {
public:
    void Release() override {}
    void SetVariable(const QString& name, const QVariant& value) override
    {
        for (auto& [known, text] : values) {
            if (known.compare(name, Qt::CaseInsensitive) == 0) {
                text = value.toString();
                return;
            }
        }
        values.emplace_back(name, value.toString());
    }

    std::vector<std::pair<QString, QString>> values;
};

class Report : public IReport {
public:
    void Release() override {}
};

struct Work {
    QString name;
    Report report;
    Variables variables;
};

std::unique_ptr<Work> work;

void Lay(const Work& report, const QString& title, const QString& path)
{
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A5));
    pdf.setResolution(144);
    pdf.setTitle(title);
    QPainter painter(&pdf);
    QFont font("WenQuanYi Zen Hei", 11);
    painter.setFont(font);
    const int line = painter.fontMetrics().lineSpacing();
    int y = line * 2;
    QFont heading = font;
    heading.setPointSize(16);
    painter.setFont(heading);
    painter.drawText(QRect(0, 0, painter.viewport().width(), line * 3), Qt::AlignCenter, title);
    painter.setFont(font);
    y += line * 2;
    for (const auto& [name, value] : report.variables.values) {
        painter.drawText(line, y, name);
        painter.drawText(line * 10, y, Shown(value).replace('\r', ' ').replace('\n', ' '));
        y += line;
        if (y > painter.viewport().height() - line) {
            pdf.newPage();
            y = line * 2;
        }
    }
}

} // namespace

bool InitReport(const char* reportName, IReport** report, IReportVariables** variables)
{
    const QString name = QString::fromLatin1(reportName);
    if (!report || !variables || !IsSafeFileName(name) || ReportTitle(name).isEmpty())
        return false;
    work = std::make_unique<Work>();
    work->name = name;
    *report = &work->report;
    *variables = &work->variables;
    return true;
}

bool PrintReport(const char* reportName)
{
    const QString name = QString::fromLatin1(reportName);
    if (!work || work->name != name)
        return false;
    const QString folder = ExeDir() + kReports;
    QDir().mkpath(folder);
    Lay(*work, ReportTitle(name), folder + '/' + name + ".pdf");
    return true;
}

void FreeReport()
{
    work.reset();
}
