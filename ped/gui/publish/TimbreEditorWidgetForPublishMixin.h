#pragma once

#include <QHBoxLayout>
#include <QWidget>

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

protected:
    // Takes a placeholder's layout away and puts the companion's widget alone into a new row;
    // the widget moves into the page and stays bound to the companion.
    static QHBoxLayout *placeCompanionWidget(QWidget *placeholder, QWidget *moved)
    {
        delete placeholder->layout();
        auto *row = new QHBoxLayout(placeholder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(moved);
        return row;
    }
};

} // namespace kub::ted::gui
