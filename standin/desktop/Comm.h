#pragma once

#include "contract/Channel.h"
#include "standin/counter/Counter.h"

#include <QFile>

#include <chrono>

namespace standin {

/// The connection to a counter in this process: the answer is there as soon as the request is sent.
class Comm : public IK7Comm {
public:
    explicit Comm(Counter& counter) : counter_(counter) {}

    /// Writes a JSON line for each request from now on. Raises when the file cannot be written.
    void TraceTo(const QString& path);

    int Send(const char* buffer, int length, int timeout) override;
    int Receive(int handle, int wait, const char** buffer, int* length) override;
    int ErrorNo() const override { return errorNo_; }
    QString ErrorText() const override { return errorText_; }

    /// The processor time that this thread has spent serving requests so far: reading them, the counter's
    /// work and packing its answers. Not the elapsed time, which other programs on the machine stretch.
    std::chrono::nanoseconds ServingTime() const { return serving_; }

private:
    int Fail(int errorNo, const QString& text);

    Counter& counter_;
    QFile trace_;
    std::map<int, QByteArray> answers_;
    QByteArray received_;
    int lastHandle_ = 0;
    std::chrono::nanoseconds serving_{};
    int errorNo_ = 0;
    QString errorText_;
};

} // namespace standin
