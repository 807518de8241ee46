/*
 * A first-in, first-out queue of distinct patterns; one that was already taken is no longer
 * compared and may be queued again.
 */
#include "synthesis/ruleinputinfo.h"

#include <algorithm>

void CRuleInputInfo::Add(const std::string& pattern)
{
    if (std::find(m_queue.begin(), m_queue.end(), pattern) == m_queue.end())
        m_queue.push_back(pattern);
}

std::string CRuleInputInfo::Take()
{
    if (m_queue.empty())
        return kStop;
    std::string first = std::move(m_queue.front());
    m_queue.erase(m_queue.begin());
    return first;
}
