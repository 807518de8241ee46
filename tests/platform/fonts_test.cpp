#include <gtest/gtest.h>

#include "platform/fonts.h"

#include <QFont>
#include <QFontInfo>

using namespace kal::platform;

namespace {

const char* packageOf(const QString& family)
{
    return family.startsWith(QLatin1String("Liberation")) ? "fonts-liberation2" : "fonts-dejavu-core";
}

} // namespace

// Every face the program draws with or finds in a stored file is drawn with a
// family of the packages the set-up installs; the font the painter really gets
// is that family, so a missing package shows here, not as a changed picture.
TEST(FontFaces, EachFaceIsDrawnWithAnInstalledFamilyOfItsKind)
{
    struct Case {
        const char* face;
        const char* family;
        bool fixedPitch;
    };
    const Case cases[] = {
        {"LinePrinter", kFixedFamily, true},        {"Terminal", kFixedFamily, true},
        {"Courier New", kFixedFamily, true},        {"MS Sans Serif", kSansFamily, false},
        {"Ms Sans Serif", kSansFamily, false},      {"Arial", kSansFamily, false},
        {"Arial CYR", kSansFamily, false},          {"Times New Roman CYR", kSerifFamily, false},
        {"Times New Roman", kSerifFamily, false},   {"TimesNewRoman", kSerifFamily, false},
        {" Arial CYR ", kSansFamily, false},        {"Unheard Of Face", kSansFamily, false},
        {"", kSansFamily, false},                   {"DejaVu Sans", "DejaVu Sans", false},
        {"DejaVu Sans Mono", "DejaVu Sans Mono", true},
    };
    for (const Case& c : cases) {
        const QString family = mapFontFamily(QString::fromLatin1(c.face));
        EXPECT_EQ(family, QString::fromLatin1(c.family)) << c.face;
        const QFontInfo used{QFont(family)};
        EXPECT_EQ(used.family(), family) << "\"" << c.face << "\" is drawn with \"" << used.family().toStdString()
                                         << "\": is the package " << packageOf(family) << " installed?";
        EXPECT_EQ(used.fixedPitch(), c.fixedPitch) << c.face;
    }
}
