#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;

// What stands between the printing units and the machine: the first parallel port and the system's printers.
// Each is an interface, so that a station without them, or a test, can put its own in their place.

/// The first parallel port. Its status byte is laid out as the PC BIOS reports it.
class ILinePort {
public:
    // Bits of the status byte.
    static constexpr int kTimeOut = 0x01;
    static constexpr int kIoError = 0x08;
    static constexpr int kSelected = 0x10;
    static constexpr int kPaperOut = 0x20;
    static constexpr int kAcknowledge = 0x40;
    static constexpr int kNotBusy = 0x80;

    virtual ~ILinePort() = default;

    virtual int Status() = 0;
    /// False when the byte did not go out.
    virtual bool Print(char byte) = 0;
};

/// The printers that the system has installed, one of which is selected for the module's printing.
class IPrinterDevices {
public:
    virtual ~IPrinterDevices() = default;

    virtual QStringList Names() = 0;
    /// -1 when there is no printer.
    virtual int DefaultIndex() = 0;
    /// A printer for the job, set up as the named one; null when it cannot be had.
    virtual std::unique_ptr<QPrinter> Open(const QString& name) = 0;
};

/// Replaces the port or the printers for as long as the module lives; null brings back the system's own.
void SetLinePort(std::unique_ptr<ILinePort> port);
void SetPrinterDevices(std::unique_ptr<IPrinterDevices> devices);

ILinePort& LinePort();
IPrinterDevices& PrinterDevices();

/// Milliseconds on a clock that never goes back, by which the port is awaited.
using SteadyClock = std::function<qint64()>;
/// Replaces the clock for as long as the module lives; null brings back the system's own.
void SetSteadyClock(SteadyClock clock);
qint64 SteadyMilliseconds();

/// The printer that the module's printing goes to: an index into PrinterDevices().Names(), -1 for none.
int SelectedPrinter();
void SelectPrinter(int index);

/// Whether the system refuses a program the printer port's BIOS service, as the Windows NT family does.
/// Here the port is reached through its device, so the answer is no.
bool RunsOnNtFamily();
