#pragma once
// The main window against the fake controller, ready for a program to be
// written and read back: no relocation copies left from earlier tests, no
// grid snapping, and the read-back's own dialogs answered as the test says
// (the placement choice taken as offered unless `answer` says otherwise).
#include "controllershell.h"

#include "online/onlineuiimpl.h"
#include "platform/paths.h"

#include <QDialog>
#include <QDir>
#include <QStringList>

#include <functional>

class ReadBackShell : public ControllerShell {
protected:
    void SetUp() override
    {
        ControllerShell::SetUp();
        QDir(kal::platform::relDir()).removeRecursively();
        snapBefore = programGrid().mb_GridChecked;
        programGrid().mb_GridChecked = 0;
        exec = CZNTOnlineUiImpl::ms_Exec;
        CZNTOnlineUiImpl::ms_Exec = [this](QDialog& d) {
            shown << d.objectName();
            return answer ? answer(d) : int(QDialog::Accepted);
        };
    }
    void TearDown() override
    {
        CZNTOnlineUiImpl::ms_Exec = exec;
        programGrid().mb_GridChecked = snapBefore;
        ControllerShell::TearDown();
    }

    // The dialogs the read-back ran, by object name, and how they are answered.
    QStringList shown;
    std::function<int(QDialog&)> answer;

private:
    int snapBefore = 1;
    std::function<int(QDialog&)> exec;
};
