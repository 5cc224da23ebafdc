/*
 * Holds the line port, the printers, the clock and the selected printer in one Devices object for
 * the module. LinePort and PrinterDevices make the system's own objects on first use, unless
 * SetLinePort or SetPrinterDevices has put others in place. The selection is only an index, so it
 * has a meaning only together with the name list of the current printers.
 */
#include "printing/Devices.h"

#include "platform/ModuleObjects.h"

#include <QDeadlineTimer>
#include <QPrinter>
#include <QPrinterInfo>

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr const char* kPortDevice = "/dev/lp0";

/// The port's device. The kernel reports the port's own status register, whose error line is active low.
class SystemPort : public ILinePort {
public:
    SystemPort() : fd_(open(kPortDevice, O_WRONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~SystemPort() override
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Q_DISABLE_COPY_MOVE(SystemPort)

    int Status() override
    {
        int status = 0;
        if (fd_ < 0 || ioctl(fd_, LPGETSTATUS, &status) != 0)
            return kTimeOut;
        // The time-out bit is dropped and the error bit rebuilt from the active-low line: a raw
        // 0x98 becomes 0x90, and a raw 0x90 becomes 0x98.
        return (status & ~(kIoError | kTimeOut) & 0xFF) | ((status & LP_PERRORP) ? 0 : kIoError);
    }

    bool Print(char byte) override { return fd_ >= 0 && write(fd_, &byte, 1) == 1; }

private:
    int fd_;
};

class SystemPrinters : public IPrinterDevices {
public:
    QStringList Names() override { return QPrinterInfo::availablePrinterNames(); }

    int DefaultIndex() override
    {
        const QStringList names = Names();
        const int index = static_cast<int>(names.indexOf(QPrinterInfo::defaultPrinterName()));
        // -1 is kept for an empty list; a default that is not among the names falls back to the
        // first printer.
        return index >= 0 || names.isEmpty() ? index : 0;
    }

    std::unique_ptr<QPrinter> Open(const QString& name) override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return nullptr;
        return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
};

struct Devices {
    std::unique_ptr<ILinePort> port;
    std::unique_ptr<IPrinterDevices> printers;
    std::optional<int> selected;
    SteadyClock clock;
};

Devices& State()
{
    return ModuleObject<Devices>();
}

} // namespace

void SetLinePort(std::unique_ptr<ILinePort> port)
{
    State().port = std::move(port);
}

void SetPrinterDevices(std::unique_ptr<IPrinterDevices> devices)
{
    State().printers = std::move(devices);
    // An index into the old names means nothing in the new list, so the next SelectedPrinter asks
    // for the default again.
    State().selected.reset();
}

ILinePort& LinePort()
{
    if (!State().port)
        State().port = std::make_unique<SystemPort>();
    return *State().port;
}

IPrinterDevices& PrinterDevices()
{
    if (!State().printers)
        State().printers = std::make_unique<SystemPrinters>();
    return *State().printers;
}

void SetSteadyClock(SteadyClock clock)
{
    State().clock = std::move(clock);
}

qint64 SteadyMilliseconds()
{
    return State().clock ? State().clock() : QDeadlineTimer::current().deadline();
}

int SelectedPrinter()
{
    const int count = static_cast<int>(PrinterDevices().Names().size());
    // The list can shrink between calls: with 2 names, a stored 2 gives way to the default, while
    // a stored -1 stays.
    if (!State().selected || *State().selected >= count)
        State().selected = PrinterDevices().DefaultIndex();
    return *State().selected;
}

void SelectPrinter(int index)
{
    State().selected = index;
}

bool RunsOnNtFamily()
{
    return false;
}
