/*
 * Holds the list at a fixed height, measured again after each load and font change.
 */
#include <sk/source/gui/lists/CardAudioRecordableTreeView.h>

#include <QEvent>
#include <QHeaderView>

namespace kub::skpr::gui {

CardAudioRecordableTreeView::CardAudioRecordableTreeView(QWidget *parent) : CardAudioTreeView(parent)
{
    fitHeight();
}

void CardAudioRecordableTreeView::changeEvent(QEvent *event)
{
    CardAudioTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange)
        fitHeight();
}

void CardAudioRecordableTreeView::fitHeight()
{
    // With a header of 24 and rows of 20 pixels this gives 24 + 5 * 20 + 10 = 134.
    const int height = header()->sizeHint().height() + VisibleRows * rowHeight(model()->index(0, 0)) + 10;
    setMinimumHeight(height);
    setMaximumHeight(height);
}

} // namespace kub::skpr::gui

#include "moc_CardAudioRecordableTreeView.cpp"
