#pragma once

// What the parameter edit mode does with its pages' containers, for tests, benchmarks and
// tools/editorhost: every change of any registered container is passed to every registered page
// (propagatePsDataChanged), except to a page already handling one, so that each page shows what
// the others changed without sending it again. It owns one Work Tone container per zone (area
// numbers 0-3) standing in for the zone tones' pages; writing into one of them with sending off
// acts as an edit on that tone page.

#include <ted/data/PsDataContainer.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <array>
#include <memory>

namespace kub::ted::gui {
class EditorWidgetBase;
}

namespace fixture {

class PsDataBroadcaster : public QObject
{
    Q_OBJECT

public:
    static constexpr int kZones = 4;

    PsDataBroadcaster();
    ~PsDataBroadcaster() override;

    // The page's container joins the broadcast; the page receives every change.
    void addPage(kub::ted::gui::EditorWidgetBase *page);
    // A container without a page of its own (another page's stand-in) joins the broadcast.
    void addContainer(kub::ted::data::PsDataContainer *container);
    // The Work tone container of a zone; its changes reach every page.
    kub::ted::data::PsDataContainer *toneContainer(int zone) const { return tones_[zone].get(); }

public slots:
    void broadcastPsDataChanged(kub::ted::data::PsDataContainer *container, QString key);

private:
    std::array<std::unique_ptr<kub::ted::data::PsDataContainer>, kZones> tones_;
    QList<QPointer<kub::ted::gui::EditorWidgetBase>> pages_;
    QSet<kub::ted::gui::EditorWidgetBase *> handling_;
};

} // namespace fixture
