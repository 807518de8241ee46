/*
 * Resolves a built-in icon name to its kind, then to an SVG resource and a picture. The table is
 * built on first use and not changed afterwards; a name index, the file names and the pixmaps are
 * cached beside it in function-local statics. Both picture calls look up the name, let CZNTApp
 * turn kind, state and icon set into a picture index, and get the file from mfC_PictureFile. One
 * returns a cached pixmap, while the other hands the file to CZNTIconPictureCache to be drawn at
 * the wanted size.
 */
#include "app/systemicons.h"

#include "app/iconpicturecache.h"
#include "app/svgpicture.h"
#include "appstate/zntapp.h"
#include "kinds/blockkinds.h"

#include <QHash>
#include <QRegularExpression>

namespace {

std::vector<CZNTSystemIconInfo> buildTable()
{
    std::vector<CZNTSystemIconInfo> t;
    // Appends the names in the order given, all with one kind; the order of the calls below is the
    // table's order.
    auto add = [&](int kind, std::initializer_list<const char*> names) {
        for (const char* n : names)
            t.push_back({QByteArray(n), kind});
    };
    add(0, {"BINARY INPUT AC", "BINARY INPUT DC", "ANALOG INPUT DC", "METER", "INPUT S", "TOGGLE SWITCH",
            "PUSH SWITCH", "LIMIT SENSOR", "HOTLINE SENSOR", "HUMAN SENSOR", "RELAY POINT", "ROTARY ENCODE",
            "PULSE GENERATOR", "BATTERY", "CONTINUOUS ON", "CONTINUOUS OFF", "1 SECOND CLOCK", "TIME SWITCH ERROR",
            "SUMMER TIME STATUS", "ENTER KEY", "ESC KEY", "+ KEY", "- KEY", "UP KEY", "DOWN KEY", "RIGHT KEY",
            "LEFT KEY", "VACANT WHITE", "SUBFBD IO PIN", "SUBFBD WORD IO PIN", "GRAY BITMAP",
            "INITIAL PULSE NORMAL OPEN", "INITIAL PULSE NORMAL CLOSE", "CD ON", "GSM NETWORK REGISTRATION",
            "REMOTE ACCESS", "DCF77 DECODING ACTIVE", "DCF77 DECODING SUCCESSFUL", "DCF77 DECODING UNSUCCESSFUL",
            "ANALOG INPUT PT100", "ANALOG INPUT TC", "ANALOG INPUT ERROR FLAG", "2DA POWER SUPPLY"});
    // Listed with kind 0, unlike the other outputs, so its picture index is chosen by the rule for
    // that kind.
    add(0, {"BINARY OUTPUT"});
    add(1, {"OUTPUT S", "LIGHT", "LED", "RELAY COIL", "MAGNETIC CONTACTOR", "ELECTRO MAGNETIC BULB", "CYLINDER",
            "MOTOR", "BUZZER", "VENTILATION FAN", "HEATER", "ELECTRO MAGNETIC CLUTCH", "AUTO LCD LIGHT NOT ALLOWED",
            "LCD LIGHT CONTROLLER", "DISPLAY FB CONTROLLER"});
    // Every block kind's own picture, and the pictures some kinds switch to.
    for (const BlockKind& kind : BlockKinds())
        if (kind.paletteName)
            t.push_back({QByteArray(kind.paletteName), 2});
    add(2, {"CONTROL DISPLAY", "FIRST CONTROL DISPLAY", "DISPLAY MANAGER DISPLAY", "ON DELAY", "OFF DELAY"});
    add(0, {"DISPLAY MANAGER FBD", "SPECIAL LCD KEYS"});
    add(0, {"ASI INPUT", "ASI STATUS 1", "ASI STATUS 2"});
    add(1, {"ASI CONTROL", "ASI OUTPUT"});
    return t;
}

} // namespace

const std::vector<CZNTSystemIconInfo>& CZNTSystemIcons::mfC_Table()
{
    static const std::vector<CZNTSystemIconInfo> table = buildTable();
    return table;
}

const CZNTSystemIconInfo* CZNTSystemIcons::mfpC_Find(const QByteArray& name)
{
    // Holds positions in the table, which stay valid because the table does not change once built.
    // When a name occurs twice, insert replaces the earlier position and the later entry is found.
    static const QHash<QByteArray, int> index = [] {
        QHash<QByteArray, int> h;
        const auto& t = mfC_Table();
        for (int i = 0; i < int(t.size()); ++i)
            h.insert(t[size_t(i)].mC_Name, i);
        return h;
    }();
    const auto it = index.constFind(name);
    // The pointer leads into the static table, so callers may keep it but do not own it.
    return it == index.constEnd() ? nullptr : &mfC_Table()[size_t(*it)];
}

QString CZNTSystemIcons::mfC_FileStem(const QByteArray& name)
{
    QString s = QString::fromLatin1(name).toLower();
    // The signs are spelt out before the punctuation is collapsed: "+ KEY" gives "plus-key" and "-
    // KEY" gives "minus-key". Otherwise both would end as "key" and share one file. Only a minus
    // at the very start followed by a space counts; any other hyphen is a separator.
    s.replace(QLatin1Char('+'), QStringLiteral("plus"));
    if (s.startsWith(QStringLiteral("- ")))
        s = QStringLiteral("minus ") + s.mid(2);
    static const QRegularExpression runs(QStringLiteral("[^a-z0-9]+"));
    s.replace(runs, QStringLiteral("-"));
    // Punctuation at either end of a name has become a hyphen by now and is dropped from the stem.
    while (s.startsWith(QLatin1Char('-')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char('-')))
        s.chop(1);
    return s;
}

QString CZNTSystemIcons::mfC_PictureFile(const QByteArray& name, int pictureIndex)
{
    if (!mfpC_Find(name))
        return {};
    // Our pictures have one OFF and one ON drawing; the shaped and LCD-image
    // sets show the same two.
    // Every sheet paint asks for them, so each name's pair is made once.
    static QHash<QByteArray, std::pair<QString, QString>> files;
    auto it = files.constFind(name);
    if (it == files.constEnd()) {
        // "RELAY COIL" gives ":/icons/relay-coil-off.svg" and ":/icons/relay-coil-on.svg".
        const QString stem = QStringLiteral(":/icons/") + mfC_FileStem(name);
        it = files.insert(name, {stem + QStringLiteral("-off.svg"), stem + QStringLiteral("-on.svg")});
    }
    // Odd indexes select the ON drawing: 0, 2 and 4 are OFF, 1, 3 and 5 are ON.
    return pictureIndex % 2 == 1 ? it->second : it->first;
}

QPixmap CZNTSystemIcons::mfpC_GetSystemBitmap(const QByteArray& name, int state, int iconSet)
{
    const CZNTSystemIconInfo* info = mfpC_Find(name);
    if (!info)
        return {};
    const QString file = mfC_PictureFile(name, CZNTApp::mfi_SystemIconState(info->mi_Kind, state, iconSet));
    // Keyed by file rather than by state and set, so all combinations that show the same drawing
    // share one pixmap.
    static QHash<QString, QPixmap> cache;
    if (const auto it = cache.constFind(file); it != cache.constEnd())
        return *it;
    const QImage picture = kal::app::ReadSvgPicture(file);
    // A failed read is not cached, so the next request tries the file again.
    if (picture.isNull())
        return {};
    const QPixmap pixmap = QPixmap::fromImage(picture);
    cache.insert(file, pixmap);
    return pixmap;
}

bool CZNTSystemIcons::mfb_DrawSystemIcon(QPainter* painter, const QByteArray& name, int state, int iconSet, QPoint pos,
                                         QSize size)
{
    const CZNTSystemIconInfo* info = mfpC_Find(name);
    if (!painter || !info)
        return false;
    // Rendered for the zoom it is shown at, so it stays sharp at every zoom.
    return CZNTIconPictureCache::mfb_Draw(painter, mfC_PictureFile(name, CZNTApp::mfi_SystemIconState(info->mi_Kind, state, iconSet)), pos,
                                         size);
}
