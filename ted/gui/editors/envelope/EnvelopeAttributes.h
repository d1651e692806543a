#pragma once

// The attribute maximum of an envelope parameter, read as unsigned as every 32-bit maximum is.

#include <sk/source/ps/PsCatalog.h>

namespace kub::ted::gui {

inline quint32 envelopeAttributeMaximum(int category, uint psId)
{
    return quint32(skpr::sysex::PsGetParameterAttrib(skpr::sysex::PS::Category(category), psId).max);
}

} // namespace kub::ted::gui
