#pragma once

// The fader of the DSP editor's wide parameters: it shows, takes and reports a 20-bit word that is
// its internal value plus an offset, modulo 2^20. With the offsets in use (0 and 2^19) adding and
// subtracting the offset modulo 2^20 agree, so one formula serves both directions. valueString
// still gives the internal value.

#include <ted/gui/framework/controls/SimpleFader.h>

namespace kub::ted::gui {

class DspLongParameterFader : public SimpleFader
{
    Q_OBJECT

public:
    using SimpleFader::SimpleFader;

    // Also the display offset.
    void setOffset(qint64 offset);

protected:
    qint64 toDisplayValue(quint64 value) override;
    qint64 fromDisplayValue(qint64 number) override;
    void emitValue(quint64 value) override;

private:
    qint64 toWord(quint64 value) const;

    qint64 offset = 0;
};

} // namespace kub::ted::gui
