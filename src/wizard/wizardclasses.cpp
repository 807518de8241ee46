/*
 * Registers the wizard classes CRule and CStateSignal with the platform's class registry.
 */
#include "wizard/wizardclasses.h"

#include "wizard/rule.h"
#include "wizard/statesignal.h"

void RegisterWizardClasses()
{
    kal::platform::registerClass(KAL_CLASS(CRule));
    kal::platform::registerClass(KAL_CLASS(CStateSignal));
}
