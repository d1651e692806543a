#pragma once

#include <ted/gui/framework/page/PartsSynchronizer.h>

namespace kub::ted::gui {

// Links the six oscillator units of a layer-tone page. Every linked control follows; an envelope
// step follows only the same step of the other oscillators.
class LayerTonePartsSynchronizer : public PartsSynchronizer
{
    Q_OBJECT

public:
    using PartsSynchronizer::PartsSynchronizer;

    bool isSyncExcluded(EditorPartsMixin *source, EditorPartsMixin *target) override;
    // An envelope level or time keeps its step: "2:3|NAME|0" gives "3|NAME|0".
    QString syncKey(const QString &dataKey) const override;
};

} // namespace kub::ted::gui
