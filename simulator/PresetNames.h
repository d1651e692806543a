#pragma once

// The names the instrument's preset areas carry: the model's preset name lists, the ones the
// program offers the presets by, so that a preset recalled into a zone plays under that name.

#include <QHash>
#include <QString>
#include <QStringList>

namespace platform::instrument {

class PresetNames {
public:
    // Reads the lists; on the thread that creates the instrument, before it answers anything.
    PresetNames();

    // The name of a preset area of a category; a preset tone's is that of the melody, drum or
    // layer-tone preset it plays. Empty for a category without a list or a number beyond it.
    QString name(int category, int number) const;

private:
    QHash<int, QStringList> lists_;
};

} // namespace platform::instrument
