#pragma once

// The filter resonance of the Split and Inst sets: stored with 14 bits, edited in steps of 128 on
// a fader of 0..127. Also the reading of a stored number that the pages' converted faders share.

#include <QString>
#include <QtGlobal>

namespace kub::ted::data {
class PsDataContainer;
}

namespace kub::ted::gui {

class EditorPartsMixin;
class SimpleFader;

class ResonanceConverter
{
public:
    static int shift() { return 7; }
    static quint64 faderMaximum() { return 0x3FFF >> shift(); }

    quint64 toFaderValue(quint32 stored) const { return stored >> shift(); }
    quint32 toPsValue(quint64 fader) const { return quint32(fader << shift()); }

    // The fader's range; set right after the fader is bound.
    void setUp(SimpleFader *fader) const;
    // Shows the fader's stored value.
    void reload(SimpleFader *fader, data::PsDataContainer *container) const;
    // Stores (and sends) the fader value given as text.
    void write(SimpleFader *fader, data::PsDataContainer *container, const QString &faderText) const;
};

// A part's stored text read as an unsigned decimal number; text that is no number gives 0.
quint32 storedNumber(EditorPartsMixin *part, data::PsDataContainer *container);

} // namespace kub::ted::gui
