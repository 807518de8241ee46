#include "online/dialingrules.h"

#include "platform/settings.h"

namespace {
const QString kDialingGroup = QStringLiteral("Dialing");
// Characters a dial string may start with besides digits.
const QString kDialCharacters = QStringLiteral("*#ABCDPpTt!,$Ww@?");

// Everything a modem dials: digits and the dial characters; blanks, dashes
// and brackets the user wrote for reading go.
QString dialCharactersOnly(const QString& text)
{
    QString out;
    for (QChar c : text)
        if ((c.isDigit() && c.unicode() < 128) || kDialCharacters.contains(c))
            out += c;
    return out;
}
} // namespace

ZNTDialingRules LoadDialingRules()
{
    kal::platform::SettingsStore store(kDialingGroup);
    ZNTDialingRules r;
    r.countryCode = store.stringOr(QStringLiteral("CountryCode"), r.countryCode, 8);
    r.areaCode = store.stringOr(QStringLiteral("AreaCode"), r.areaCode, 12);
    r.outsideLine = store.stringOr(QStringLiteral("OutsideLine"), r.outsideLine, 12);
    r.longDistance = store.stringOr(QStringLiteral("LongDistance"), r.longDistance, 12);
    r.international = store.stringOr(QStringLiteral("International"), r.international, 12);
    r.pulse = store.intOr(QStringLiteral("Pulse"), 0) != 0;
    return r;
}

void SaveDialingRules(const ZNTDialingRules& r)
{
    kal::platform::SettingsStore store(kDialingGroup);
    store.WriteString(QStringLiteral("CountryCode"), r.countryCode);
    store.WriteString(QStringLiteral("AreaCode"), r.areaCode);
    store.WriteString(QStringLiteral("OutsideLine"), r.outsideLine);
    store.WriteString(QStringLiteral("LongDistance"), r.longDistance);
    store.WriteString(QStringLiteral("International"), r.international);
    store.WriteInt(QStringLiteral("Pulse"), r.pulse ? 1 : 0);
}

QString CanonicalNumber(const ZNTDialingRules& rules, const QString& number)
{
    return QStringLiteral("+%1 (%2) %3").arg(rules.countryCode, rules.areaCode, number.trimmed());
}

bool TranslateNumber(const ZNTDialingRules& rules, const QString& number, QString& dialable, QString& displayable)
{
    if (number.isEmpty())
        return false;
    const QChar first = number.front();
    if (!(first.isDigit() && first.unicode() < 128)) {
        if (!kDialCharacters.contains(first))
            return false;
        dialable = displayable = number; // a dial string of the user's own
        return true;
    }
    // A number of digits is one of the own area: the user sees it with the
    // own country and area code, the modem dials it as it stands.
    displayable = CanonicalNumber(rules, number);
    dialable = dialCharactersOnly(rules.outsideLine) + dialCharactersOnly(number);
    return true;
}
