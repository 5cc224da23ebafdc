#include "standin/desktop/Desktop.h"

#include <QApplication>

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>

// Fontconfig keeps its caches until the process ends.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

namespace {

/// The threads of the process, this one too.
std::ptrdiff_t ThreadCount()
{
    std::error_code failed;
    const std::filesystem::directory_iterator tasks("/proc/self/task", failed);
    return failed ? 1 : std::distance(tasks, std::filesystem::directory_iterator());
}

/// Painting hands parts of large images to Qt's global thread pool. The application stops those threads
/// when it ends, but they are detached, and each frees its thread data only on its way out: an exit that
/// came first, on a busy machine, would find that data held by no thread it could see and call it leaked.
/// So the program ends once it is the only thread left, or after a while.
void AwaitOtherThreads()
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (ThreadCount() > 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "default.warning=false");
    testing::InitGoogleMock(&argc, argv);
    int result = 0;
    {
        const QApplication application(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        standin::PrepareApplication();
        result = RUN_ALL_TESTS();
    }
    AwaitOtherThreads();
    return result;
}
