#pragma once
// The archive's error, with the framework's cause numbers.
#include <exception>

namespace kal::platform {

class ArchiveError : public std::exception {
public:
    enum Cause { Generic = 1, EndOfFile = 3, BadIndex = 5, BadClass = 6, BadSchema = 7 };

    explicit ArchiveError(Cause cause) : m_cause(cause) {}

    Cause cause() const { return m_cause; }
    const char* what() const noexcept override;

private:
    Cause m_cause;
};

} // namespace kal::platform
