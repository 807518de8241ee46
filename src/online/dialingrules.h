#pragma once
// Where the computer dials from (settings group "Dialing") and how a number
// becomes what the modem dials. A number the user types starting with a
// digit is one of the own area: the user sees it in the canonical form
// "+C (A) N" with the own country and area code, and the modem dials N after
// the outside-line prefix.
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

// The dialable and displayable forms of a number as typed: starting with a
// digit, or a dial string of the user's own (starting with one of the
// modem's dial characters, passed unchanged). FALSE for any other start,
// "+" among them.
bool TranslateNumber(const ZNTDialingRules& rules, const QString& number, QString& dialable, QString& displayable);
