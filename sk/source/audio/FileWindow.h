#pragma once

#include <QIODevice>

#include <algorithm>
#include <array>

namespace kub::skpr::audio {

// Random access by element index to an array of fixed-size elements kept in a device, through
// one window of 1024 elements. Long files are worked on with little memory. A window goes back
// to a writable device only when it was handed out for writing since it was loaded or written.
template<typename Element>
class FileWindow
{
public:
    static constexpr qint64 WindowElements = 1024;

    FileWindow(const FileWindow &) = delete;
    FileWindow &operator=(const FileWindow &) = delete;
    ~FileWindow() { writeBack(); }

    // The element, for writing: the window will be written back.
    Element &at(qint64 index)
    {
        move(index);
        m_changed = true;
        return m_window[size_t(index - m_start)];
    }

    // The element, for reading only.
    Element value(qint64 index)
    {
        move(index);
        return m_window[size_t(index - m_start)];
    }

    // Writes the window to the device, never past the device's current end: a window cannot
    // make its device longer.
    void writeBack()
    {
        if (!m_loaded || !m_changed || !m_device->isWritable())
            return;
        m_changed = false;
        const qint64 offset = m_start * qint64(sizeof(Element));
        const qint64 bytes = std::min<qint64>(WindowElements * qint64(sizeof(Element)), m_device->size() - offset);
        if (bytes <= 0)
            return;
        if (!m_device->seek(offset) || m_device->write(reinterpret_cast<const char *>(m_window.data()), bytes) != bytes)
            m_failed = true;
    }

    // True once a write to the device fell short.
    bool failed() const { return m_failed; }

protected:
    explicit FileWindow(QIODevice *device) : m_device(device) {}

private:
    void move(qint64 index)
    {
        if (m_loaded && index >= m_start && index < m_start + WindowElements)
            return;
        writeBack();
        load(index);
    }

    void load(qint64 index)
    {
        m_loaded = true;
        m_changed = false;
        m_start = index;
        // A device opened for writing only starts as zeros, as its freshly sized file would.
        if (!m_device->isReadable()) {
            m_window.fill(Element());
            return;
        }
        // A short read at the end of the device leaves the rest of the window as it was.
        if (m_device->seek(m_start * qint64(sizeof(Element))))
            m_device->read(reinterpret_cast<char *>(m_window.data()), WindowElements * qint64(sizeof(Element)));
    }

    QIODevice *m_device;
    std::array<Element, WindowElements> m_window{};
    bool m_loaded = false;
    bool m_changed = false;
    qint64 m_start = 0;
    bool m_failed = false;
};

} // namespace kub::skpr::audio
