#include <ped/gui/ParameterEditorRootWidget.h>

#include <sk/source/gui/DetachableTabWidget.h>

#include <QLabel>
#include <QVBoxLayout>

namespace kub::ped::gui {

namespace {

struct EditorPage {
    const char *tab;
    const char *title;
    const char *offer;
};

const EditorPage kPages[] = {
    {QT_TRANSLATE_NOOP("ParameterEditorRootWidget", " Stage Setting "), QT_TRANSLATE_NOOP("ParameterEditorRootWidget", "Stage Setting"),
     QT_TRANSLATE_NOOP("ParameterEditorRootWidget", "Editing the stage setting's zones, effects and controllers is not available yet.")},
    {QT_TRANSLATE_NOOP("ParameterEditorRootWidget", " Tone Z1 "), QT_TRANSLATE_NOOP("ParameterEditorRootWidget", "Tone of Zone 1"),
     QT_TRANSLATE_NOOP("ParameterEditorRootWidget", "Editing the tone of this zone is not available yet.")},
    {QT_TRANSLATE_NOOP("ParameterEditorRootWidget", " Tone Z2 "), QT_TRANSLATE_NOOP("ParameterEditorRootWidget", "Tone of Zone 2"),
     QT_TRANSLATE_NOOP("ParameterEditorRootWidget", "Editing the tone of this zone is not available yet.")},
    {QT_TRANSLATE_NOOP("ParameterEditorRootWidget", " Tone Z3 "), QT_TRANSLATE_NOOP("ParameterEditorRootWidget", "Tone of Zone 3"),
     QT_TRANSLATE_NOOP("ParameterEditorRootWidget", "Editing the tone of this zone is not available yet.")},
    {QT_TRANSLATE_NOOP("ParameterEditorRootWidget", " Tone Z4 "), QT_TRANSLATE_NOOP("ParameterEditorRootWidget", "Tone of Zone 4"),
     QT_TRANSLATE_NOOP("ParameterEditorRootWidget", "Editing the tone of this zone is not available yet.")},
    {QT_TRANSLATE_NOOP("ParameterEditorRootWidget", " Mixer "), QT_TRANSLATE_NOOP("ParameterEditorRootWidget", "Mixer"),
     QT_TRANSLATE_NOOP("ParameterEditorRootWidget", "Mixing the four zones is not available yet.")},
    {QT_TRANSLATE_NOOP("ParameterEditorRootWidget", " System Setting "), QT_TRANSLATE_NOOP("ParameterEditorRootWidget", "System Setting"),
     QT_TRANSLATE_NOOP("ParameterEditorRootWidget", "Editing the instrument's system settings is not available yet.")},
};

QWidget *makePage(const EditorPage &page)
{
    auto *widget = new QWidget;
    auto *title = new QLabel(ParameterEditorRootWidget::tr(page.title), widget);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    auto *offer = new QLabel(ParameterEditorRootWidget::tr(page.offer), widget);
    offer->setAlignment(Qt::AlignCenter);
    offer->setWordWrap(true);
    auto *layout = new QVBoxLayout(widget);
    layout->addStretch(1);
    layout->addWidget(title);
    layout->addWidget(offer);
    layout->addStretch(1);
    return widget;
}

} // namespace

ParameterEditorRootWidget::ParameterEditorRootWidget(QWidget *parent)
    : QWidget(parent), tabs(new skpr::gui::DetachableTabWidget(this))
{
    tabs->setObjectName(QStringLiteral("tabWidget"));
    tabs->setProperty("ID", QStringLiteral("ParameterEdit"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs);
}

void ParameterEditorRootWidget::initializeEditors()
{
    const int count = int(std::size(kPages));
    for (int i = 0; i < count; ++i) {
        QWidget *page = makePage(kPages[i]);
        const QString text = tr(kPages[i].tab);
        tabs->addTab(page, text);
        tabs->setDetachedWindowTitle(page, text + QStringLiteral("Tab"));
        emit signalInitializeProgress(double(i + 1) / count);
    }
}

void ParameterEditorRootWidget::setDetachedWindowVisibles(bool visible)
{
    tabs->setDetachedWindowVisibles(visible);
}

} // namespace kub::ped::gui
