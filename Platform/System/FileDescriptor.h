#pragma once

#include <QByteArrayView>

#include <utility>

namespace kestrune {

/// Owns an open file, pipe or socket, and closes it when it dies.
class FileDescriptor {
public:
    FileDescriptor() = default;
    /// A negative number, as a failed call answers, gives a descriptor that tests as false.
    explicit FileDescriptor(int number) : m_number(number) { }
    FileDescriptor(FileDescriptor&& other) noexcept : m_number(std::exchange(other.m_number, -1)) { }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    ~FileDescriptor() { close(); }

    explicit operator bool() const { return m_number >= 0; }
    int number() const { return m_number; }

    /// Leaves `errno` as it is, so that a failure can be reported after the clean-up.
    void close();
    /// For a descriptor that blocks. False, with `errno` set, when not all could be written.
    bool writeAll(QByteArrayView bytes) const;

private:
    int m_number = -1;
};

} // namespace kestrune
