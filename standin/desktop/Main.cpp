/*
 * Starts the desktop from the command line, either for an operator or for a run that calls module
 * functions and prints their results. Run() loads the module, builds the desktop on it and then
 * enters the event loop or hands over to ExecFlows(). Errors are thrown as exceptions up to
 * main(), which prints them and returns 1.
 */
#include "formats/Errors.h"
#include "formats/Text.h"
#include "standin/desktop/Desktop.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <iostream>

namespace {

using namespace standin;

/// For a run without an operator: writes the text of each box to standard error and dismisses it.
class BoxEcho : public QObject {
public:
    BoxEcho() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        auto* dialog = event->type() == QEvent::Show ? qobject_cast<QDialog*>(receiver) : nullptr;
        if (dialog) {
            const auto* box = qobject_cast<QMessageBox*>(dialog);
            std::cerr << (box ? box->text() : dialog->windowTitle()).toStdString() << '\n';
            // The Show event comes before the dialog's exec() has entered its loop, so a direct
            // reject would come too early. The zero timer fires inside that loop, and is dropped
            // if the dialog is deleted first.
            QTimer::singleShot(0, dialog, &QDialog::reject);
        }
        return false;
    }
};

QWidget* OpenEntry(Desktop& desktop, const QString& entry)
{
    QWidget* form = desktop.Open(entry);
    if (!form)
        throw Error(QString("cannot open the entry \"%1\"").arg(entry));
    return form;
}

void ExecFlows(Desktop& desktop, const ModuleExports& module, const QString& entry, const QString& numbers)
{
    // The whole list is checked before anything opens: with "7,x" the error comes before function
    // 7 has run.
    QList<int> functions;
    for (const QString& number : numbers.split(',')) {
        if (!TryStrToInt(number))
            throw Error(QString("\"%1\" is not a function number").arg(number));
        functions.append(StrToInt(number));
    }

    // Must be in place before the form opens, because a box shown during set-up would otherwise
    // wait for an operator.
    const BoxEcho echo;
    // A form may close itself, in its set-up or on a function's answer.
    const QPointer<QWidget> form = OpenEntry(desktop, entry);
    for (const int functionNo : functions) {
        if (!form)
            throw Error(QString("the form of \"%1\" has closed").arg(entry));
        // Each function gives one line of its number and result, such as "7 0", flushed at once so
        // that it is out even if a later function fails.
        const int result = module.execFlow(form, functionNo);
        std::cout << functionNo << ' ' << result << std::endl;
    }
}

int Run(const QCommandLineParser& options)
{
    if (options.isSet("exec-flow") && !options.isSet("open"))
        throw Error("--exec-flow needs --open");

    // The module is looked for beside the program, while a relative station folder counts from the
    // current directory.
    const ModuleExports module = ModuleExports::Load(QApplication::applicationDirPath() + "/c_tolvane.so");
    Desktop desktop(options.value("station"), module);
    // The desktop is already built here, so requests made during its construction are not in the
    // trace.
    if (options.isSet("trace"))
        desktop.Connection().TraceTo(options.value("trace"));
    if (options.isSet("exec-flow")) {
        // The main window is not shown in this mode. The exit code is 0 whatever the functions
        // return; their results are only printed.
        ExecFlows(desktop, module, options.value("open"), options.value("exec-flow"));
        return 0;
    }

    desktop.show();
    desktop.activateWindow();
    if (options.isSet("open"))
        OpenEntry(desktop, options.value("open"));
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);

    QCommandLineParser options;
    options.setApplicationDescription("A stand-in counter desktop, with its own counter, for c_tolvane.so.");
    options.addHelpOption();
    options.addOptions({
        {"station", "The host's folder, filled on first use. Default: ./station.", "DIR", "station"},
        {"open", "Open this entry at once.", "ENTRY"},
        {"trace", "Write one JSON line for each counter request.", "FILE"},
        {"exec-flow", "Run these catalogued functions on the opened form, print the results and exit.",
         "N[,N...]"},
    });
    // Ends the process itself for --help or an unknown option, before any station folder is
    // prepared.
    options.process(application);

    try {
        PrepareApplication();
        return Run(options);
    } catch (const std::exception& error) {
        std::cerr << "counter-desktop: " << error.what() << '\n';
        return 1;
    }
}
