#include <QCoreApplication>

#include <gmock/gmock.h>

// The file formats and the tools need Qt Core alone, and so do their tests: no window system, no desktop.
int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    const QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
