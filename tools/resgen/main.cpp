// resgen: generates the compiled-in resources that follow from the parameter catalog, so that
// catalog, templates, bit placement and empty data files always agree.
//
//   resgen <output folder>
//
// Writes every resource below the folder and "generated.qrc" listing them. It checks what it
// generates against the firmware's figures and stops with a message when they cannot be met.

#include <tools/resgen/Generators.h>

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: resgen <output folder>\n");
        return 2;
    }
    resgen::ResourceSet resources;
    resgen::addStructSizes(resources);
    resgen::addSourceTemplates(resources);
    resgen::addBitPlacements(resources);
    resgen::addEmptyDataFiles(resources);
    resgen::addParameterListTemplates(resources);
    resources.write(args[1], QStringLiteral("generated.qrc"));
    return 0;
}
