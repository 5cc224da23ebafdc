#pragma once

#include <QString>

#include <stdexcept>

/// A failure with a text for the operator. Unless someone handles it, it ends at the host's reporter.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
};

/// Ends the running operation without a report: the operator knows already.
class SilentAbort : public Error {
public:
    using Error::Error;
};
