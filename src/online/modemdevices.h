#pragma once
// The modems the user has set up (settings group "Modems"): a name, the
// port it is attached to ("COM1".."COM10") and its two rates. They are the
// line devices the dialer offers; the modem's first rate gives the list of
// speeds to choose from.
#include <QString>
#include <QStringList>

#include <vector>

struct ZNTModemDevice {
    QString name;
    QString port = QStringLiteral("COM1");
    unsigned firstRate = 57600;  // fastest rate of the computer's side
    unsigned secondRate = 33600; // fastest rate of the telephone line
    bool operator==(const ZNTModemDevice&) const = default;
};

std::vector<ZNTModemDevice> LoadModemDevices();
void SaveModemDevices(const std::vector<ZNTModemDevice>& devices);

// The init string sent before every dial ("ATZ" unless set otherwise).
QString ModemInitString();

// The speeds a modem of `firstRate` offers, fastest first, and the one to
// preselect for `secondRate` (unchanged when none fits). FALSE with an empty
// list for a first rate that is not a standard rate.
bool ModemSpeedList(unsigned firstRate, unsigned secondRate, QStringList& list, QString& preselected);
