/*
 * Answers an isA question the table does not hold yet by casting the sample, and stores the result
 * for later calls.
 */
#include "platform/scene/ComponentClass.h"

namespace orbit {

bool ComponentClass::inherited(const ComponentClass& query, const Behaviour& sample) const {
    const bool answer = query.test_(&sample);
    if (answers_.size() <= query.number_) {
        answers_.resize(query.number_ + 1, Answer::Unknown);
    }
    answers_[query.number_] = answer ? Answer::Yes : Answer::No;
    return answer;
}

} // namespace orbit
