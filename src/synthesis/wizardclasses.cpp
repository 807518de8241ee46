/*
 * Hands the class descriptions of rules and their conditions to the platform's registry.
 */
#include "synthesis/wizardclasses.h"

#include "synthesis/rule.h"
#include "synthesis/statesignal.h"

void RegisterWizardClasses()
{
    kal::platform::registerClass(KAL_CLASS(CRule));
    kal::platform::registerClass(KAL_CLASS(CStateSignal));
}
