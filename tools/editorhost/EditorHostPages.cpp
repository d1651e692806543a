#include "EditorHostPages.h"

#include "EnvelopeHostPage.h"
#include "FixtureEditorWidget.h"

namespace {

template <typename Page>
kub::ted::gui::EditorWidgetBase *create(QWidget *parent)
{
    return new Page(parent);
}

} // namespace

const QList<EditorHostPage> &editorHostPages()
{
    static const QList<EditorHostPage> pages{
        {QStringLiteral("fixture"), QStringLiteral("Tone switches and item lists, with one unit"),
         create<kub::ted::gui::FixtureEditorWidget>},
        {QStringLiteral("envelopes"), QStringLiteral("The split's TVA envelope 2 and pitch envelope windows"),
         create<kub::ted::gui::EnvelopeHostPage>},
    };
    return pages;
}

const EditorHostPage *findEditorHostPage(const QString &name)
{
    for (const EditorHostPage &page : editorHostPages())
        if (page.name == name)
            return &page;
    return nullptr;
}
