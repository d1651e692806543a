#pragma once

namespace kub::ted::gui {

class ToneEditorWidgetForPublish;

// How a drum or layer-tone page of a zone takes the zone's companion tone page: it shows some of
// the companion's widgets inside its own form, while they stay bound to the companion's tone.
class TimbreEditorWidgetForPublishMixin
{
public:
    TimbreEditorWidgetForPublishMixin() = default;
    virtual ~TimbreEditorWidgetForPublishMixin() = default;
    TimbreEditorWidgetForPublishMixin(const TimbreEditorWidgetForPublishMixin &) = delete;
    TimbreEditorWidgetForPublishMixin &operator=(const TimbreEditorWidgetForPublishMixin &) = delete;

    virtual void setCompanionToneEditor(ToneEditorWidgetForPublish *companion) = 0;
};

} // namespace kub::ted::gui
