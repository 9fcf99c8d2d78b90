#pragma once

#include <QString>
#include <cstdint>

// glibc may define these as macros (sys/sysmacros.h); they would break the
// accessors below.
#ifdef major
#undef major
#endif
#ifdef minor
#undef minor
#endif

// Software version as the devices report it: three bytes. All zero or all
// 0xFF means "not known".
class version
{
public:
    version() = default;
    version(uint8_t major, uint8_t minor, uint8_t patch) : m_major(major), m_minor(minor), m_patch(patch) {}

    uint8_t major() const { return is_valid() ? m_major : 0; }
    uint8_t minor() const { return is_valid() ? m_minor : 0; }
    uint8_t patch() const { return is_valid() ? m_patch : 0; }

    void set_major(uint8_t v) { m_major = v; }
    void set_minor(uint8_t v) { m_minor = v; }
    void set_patch(uint8_t v) { m_patch = v; }

    bool is_valid() const;
    QString toQString() const;

    // Lexicographic on the raw bytes; validity is not considered.
    bool is_equal(const version& other) const;
    bool is_older_than(const version& other) const;
    bool is_newer_than(const version& other) const;

private:
    int compare(const version& other) const;

    uint8_t m_major = 0;
    uint8_t m_minor = 0;
    uint8_t m_patch = 0;
};

// For classes that have a member function called version().
using KVersion = version;
