#include "PhraseConverterWidget.h"

#include <lists/PcTreeView.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kub::skpr::gui {

PhraseConverterWidget::PhraseConverterWidget(QWidget *parent)
    : QWidget(parent), phraseFiles(new PcTreeView(this)), settingPanel(new QGroupBox(tr("Convert Settings"), this))
{
    auto *picture = new QLabel(this);
    picture->setPixmap(QPixmap(QStringLiteral(":/images/pc.png")));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture, 0, 0);
    layout->addWidget(new QLabel(tr("PC Phrase Files"), this), 0, 1);
    layout->addWidget(phraseFiles, 1, 0, 1, 2);
    layout->addWidget(settingPanel, 0, 2, 2, 1);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(2, 1);

    auto *note = new QLabel(tr("Converting standard MIDI files into phrases is not available yet."), settingPanel);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    auto *panelLayout = new QVBoxLayout(settingPanel);
    panelLayout->addWidget(note);
}

void PhraseConverterWidget::reload()
{
    phraseFiles->reload();
    emit reloaded();
}

void PhraseConverterWidget::disableSettingPanel()
{
    settingPanel->setEnabled(false);
}

void PhraseConverterWidget::enableSettingPanel()
{
    settingPanel->setEnabled(true);
}

} // namespace kub::skpr::gui
