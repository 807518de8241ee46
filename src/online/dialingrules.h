#pragma once
// Where the computer dials from (settings group "Dialing") and how a number
// becomes what the modem dials. A number the user types with digits only is
// first put into the canonical form "+C (A) N" with the own country and area
// code; that form is what the user sees. Dialling it gives N in the own area,
// the long-distance prefix + A + N in the own country, and the international
// prefix + C + A + N abroad, always after the outside-line prefix.
#include <QString>

struct ZNTDialingRules {
    QString countryCode = QStringLiteral("7");
    QString areaCode;
    QString outsideLine;
    QString longDistance = QStringLiteral("8");
    QString international = QStringLiteral("810");
    bool pulse = false; // tone dialling unless set

    bool operator==(const ZNTDialingRules&) const = default;
};

ZNTDialingRules LoadDialingRules();
void SaveDialingRules(const ZNTDialingRules& rules);

// "+C (A) N" of a number in the own country and area.
QString CanonicalNumber(const ZNTDialingRules& rules, const QString& number);

// The dialable and displayable forms of a number as typed: digits only, the
// canonical form itself, or a dial string of the user's own (starting with
// one of the modem's dial characters, passed unchanged). FALSE otherwise.
bool TranslateNumber(const ZNTDialingRules& rules, const QString& number, QString& dialable, QString& displayable);
