/*
 * Keeps an array of doubles in a temporary file, opened before it is resized to eight bytes an
 * element.
 */
#include "DoubleWindow.h"

#include <QTemporaryFile>

namespace kub::skpr::audio {

DoubleWindow::DoubleWindow() : FileWindow<double>(new QTemporaryFile, true) {}

bool DoubleWindow::setLength(qint64 elements)
{
    auto *file = static_cast<QTemporaryFile *>(device());
    return file->open() && file->resize(elements * qint64(sizeof(double)));
}

} // namespace kub::skpr::audio
