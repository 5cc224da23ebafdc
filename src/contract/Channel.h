#pragma once

#include "contract/Services.h"

// The host's objects that carry a counter request. The packed formats are the host's own affair. A buffer
// that an object gives out stays valid until that object is next changed.

class TBiz2Field {
public:
    virtual ~TBiz2Field() = default;

    virtual QString GetName() const = 0;
    /// Invalid for a field without a value; a QByteArray for a raw field.
    virtual QVariant GetValue() const = 0;
    virtual void SetValue(const QVariant& value) = 0;
};

/// Reads an answer, or a packed request, row by row.
class TBiz2Unpacker : public IHostObject {
public:
    static constexpr const char* kName = "TBiz2Unpacker";

    /// Takes its own copy of the bytes. False, and empty, when they are no packet.
    virtual bool Open(const char* buffer, int length) = 0;
    virtual int GetFieldCount() const = 0;
    virtual int GetRecordCount() const = 0;
    virtual int GetReturnCode() const = 0;
    /// By name or by index from 0. Raises for a field that the packet lacks.
    virtual const TBiz2Field& Field(const QVariant& nameOrIndex) const = 0;
    virtual void First() = 0;
    virtual bool Eof() const = 0;
    virtual void Next() = 0;
};

/// Builds a request: a layout of fields in order, and their values.
class TBiz2Packer : public IHostObject {
public:
    static constexpr const char* kName = "TBiz2Packer";

    virtual void BeginPack() = 0;
    virtual void AddIntField(const QString& name) = 0;
    virtual void AddFloatField(const QString& name, int scale) = 0;
    virtual void AddStrField(const QString& name, int width) = 0;
    virtual void AddRawField(const QString& name, int width) = 0;
    virtual void CopyLayoutFrom(const TBiz2Unpacker& reader) = 0;
    /// Raises for a field that was not declared.
    virtual TBiz2Field& FieldByName(const QVariant& name) = 0;
    virtual void EndPack() = 0;
    virtual const char* GetBuffer() const = 0;
    virtual int GetBufferLength() const = 0;
};

/// Wraps a packed request in a channel message. Each setting stays until it is set again.
class TK7CommDataPacker : public IHostObject {
public:
    static constexpr const char* kName = "TK7CommDataPacker";

    virtual void SetBranchNo(int branchNo) = 0;
    virtual void SetFunctionNo(int functionNo) = 0;
    virtual void SetSysNode(int sysNode) = 0;
    virtual void SetTimeout(int milliseconds) = 0;
    virtual void SetBody(const char* buffer, int length) = 0;
    /// An empty text stands for the counter's usual destination.
    virtual void SetDestination(const QString& destination, int flag) = 0;
    virtual const char* GetPackedBuffer() = 0;
    virtual int GetPackedLength() = 0;
};

class TK7CommDataUnpacker : public IHostObject {
public:
    static constexpr const char* kName = "TK7CommDataUnpacker";

    virtual bool Open(const char* buffer, int length) = 0;
    /// 0, or the counter's error code; the body then holds error_no, error_info and error_pathinfo.
    virtual int GetReturnCode() const = 0;
    virtual const char* GetBodyBuffer() const = 0;
    virtual int GetBodyLength() const = 0;
    /// Why Open failed.
    virtual int GetErrorNo() const = 0;
    virtual QString GetErrorInfo() const = 0;
};

/// The connection to the central counter.
class IK7Comm : public IHostObject {
public:
    static constexpr const char* kName = "K7Comm";

    /// A handle for Receive; below 1 when sending failed.
    virtual int Send(const char* buffer, int length, int timeout) = 0;
    /// 0 once the answer has arrived; it stays valid until the next Receive.
    virtual int Receive(int handle, int wait, const char** buffer, int* length) = 0;
    virtual int ErrorNo() const = 0;
    virtual QString ErrorText() const = 0;
};
