/*
 * Searches the remembered answers first and casts the sample on a miss, remembering a no as well
 * as a yes.
 */
#include "platform/scene/ComponentClass.h"

namespace orbit {

bool ComponentClass::inherited(const ComponentClass& query, const Behaviour& sample) const {
    for (const auto& [asked, answer] : answers_) {
        if (asked == &query) {
            return answer;
        }
    }
    const bool answer = query.test_(&sample);
    answers_.emplace_back(&query, answer);
    return answer;
}

} // namespace orbit
