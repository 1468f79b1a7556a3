/*
 * Runs one narrow-phase test on demand and reduces the points it reports to a single bool. The
 * dispatcher lends an algorithm for the pair, the algorithm reports into a TouchResult on the
 * stack, and it is handed back before the flag is returned.
 */
#include "platform/physics/detail/TouchTest.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

namespace orbit::physics_detail {
namespace {

// Records only whether a penetrating or touching point came up; the contact manifold is never filled.
class TouchResult : public btManifoldResult {
public:
    TouchResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
        : btManifoldResult(a, b) {
        m_closestPointDistanceThreshold = 0;
    }
    void addContactPoint(const btVector3& /*normalOnBInWorld*/, const btVector3& /*pointInWorld*/,
                         btScalar depth) override {
        // Bullet's distance is negative when shapes penetrate: -0.01 and 0 set the flag, 0.01 does
        // not. Nothing clears it, so one touching point is enough.
        if (depth <= 0) {
            touching = true;
        }
    }
    bool touching = false;
};

} // namespace

bool shapesTouch(btCollisionDispatcher& dispatcher, const btDispatcherInfo& info,
                 const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
    btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&a, &b, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (algorithm == nullptr) {
        return false;
    }
    TouchResult result(&a, &b);
    algorithm->processCollision(&a, &b, info, &result);
    // The algorithm lives in memory owned by the dispatcher, so it is destroyed by hand first and
    // only then is its memory given back; delete would be wrong here.
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
    return result.touching;
}

} // namespace orbit::physics_detail
