/*
 * Generates one source template per catalog category. walk drives a TemplateWriter through the
 * category's layout, and each callback appends a line to the text at the current depth. The
 * constructor opens the outer brace and finish closes it, so a writer serves one category and
 * finish comes after the walk.
 */
#include <tools/resgen/CategoryLayout.h>
#include <tools/resgen/Generators.h>

namespace resgen {

using namespace kub::skpr::sysex;

namespace {

// Writes the template's brace initializer: 4 blanks a level, LF line ends; nested records as
// "{ //name" ... "}, //end of name", arrays of records end with "}, //end of item", arrays of
// plain values with "}, // NAME".
class TemplateWriter : public LayoutVisitor {
public:
    explicit TemplateWriter(const QString &categoryName)
    {
        line("{ //" + categoryName);
        ++depth_;
        line("//generated placeholder: the catalog's elements, not the instrument's own member names");
    }

    // Expects each begin call of the walk to have had its end call: depth is then 1 here, and the
    // closing brace lands in column 0.
    QByteArray finish(const QString &categoryName)
    {
        --depth_;
        line("}, //end of " + categoryName);
        text_ += '\n';
        return text_;
    }

    void beginRecords(const QString &name) override { open("{ //" + name); }
    void beginElement(int index) override { open("{ //" + QString::number(index)); }
    void endElement(int index) override { close("}, //end of " + QString::number(index)); }
    void endRecords() override { close(QStringLiteral("}, //end of item")); }
    void beginValues(const Member &) override { open(QStringLiteral("{")); }
    void endValues(const Member &member) override { close("}, // " + member.name); }

    void element(const QString &key, const Member &member, bool single) override
    {
        // A key "0|NAME|1" becomes "$$0|NAME|1$$,". Only a single element carries its name here;
        // for an array, endValues writes it after the closing brace.
        line("$$" + key + "$$," + (single ? " // " + member.name : QString()));
    }

private:
    void line(const QString &s)
    {
        text_ += QByteArray(depth_ * 4, ' ') + s.toLatin1() + '\n';
    }
    void open(const QString &s)
    {
        line(s);
        ++depth_;
    }
    void close(const QString &s)
    {
        // Steps back before writing, the reverse of open, so both braces of a pair share one
        // indentation.
        --depth_;
        line(s);
    }

    QByteArray text_;
    int depth_ = 0;
};

} // namespace

void addSourceTemplates(ResourceSet &out)
{
    for (const auto &info : PsGetCategoryInfoList()) {
        const CategoryLayout layout = layoutOf(PS::Category(info.category));
        TemplateWriter writer(layout.name);
        walk(layout, writer);
        out.add(QStringLiteral("tmpl/ps_%1.c.tmpl").arg(layout.name.toLower()), writer.finish(layout.name));
    }
}

} // namespace resgen
