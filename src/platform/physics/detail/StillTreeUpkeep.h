#pragma once
/// Keeps the broadphase's tree of still objects well shaped.
///
/// Bullet's broadphase holds two trees: one for what moves and one for what has not moved for two steps.
/// An object moves into the second by being inserted beside the closest leaf, so objects that arrive one
/// after another along a line (a scene's statics in file order, a track laid tile by tile) grow a chain as
/// deep as their number, which every ray cast and every moving object's pair search then walks from top
/// to bottom. The tree is rebuilt top-down once the objects that arrived in it since the last rebuild make
/// up a quarter of it: a rebuild costs about n log n, so spread over those arrivals it costs log n each.
/// A tree holding bounds beyond any world's size (a collider given a huge or infinite size) is left as it
/// is: Bullet's top-down split works out centres from them, and when one overflows to something that is
/// not a number the split can leave a half empty and read past its end.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <cmath>

namespace orbit::physics_detail {

class StillTreeUpkeep {
public:
    /// Notes that an object that stays still (a collider on no body) entered the broadphase or had its
    /// bounds changed there: it arrives in the tree of still objects in the step after the next one.
    void touched() { ++touched_; }

    /// Call after each step of `broadphase`'s world: rebuilds its tree of still objects when enough has
    /// arrived in it since the last rebuild.
    void afterStep(btDbvtBroadphase& broadphase) {
        arrived_ += arriving_;
        arriving_ = touched_;
        touched_ = 0;
        btDbvt& still = broadphase.m_sets[1];
        if (arrived_ >= kFewest && arrived_ * 4 >= still.m_leaves) {
            if (withinReach(still)) {
                still.optimizeTopDown(kBottomUpBelow);
            }
            arrived_ = 0;
        }
    }

private:
    /// Far beyond any world and far below where sums and halves of coordinates overflow.
    static constexpr btScalar kLargestCoordinate = btScalar(1e18);

    static bool withinReach(const btDbvt& tree) {
        struct Check : btDbvt::ICollide {
            bool within = true;
            void Process(const btDbvtNode* leaf) override {
                for (const btVector3* corner : {&leaf->volume.Mins(), &leaf->volume.Maxs()}) {
                    for (int axis = 0; axis < 3; ++axis) {
                        // Written so that a coordinate that is not a number fails too.
                        within = within && std::fabs((*corner)[axis]) < kLargestCoordinate;
                    }
                }
            }
        } check;
        if (tree.m_root != nullptr) {
            btDbvt::enumLeaves(tree.m_root, check);
        }
        return check.within;
    }

    /// Fewer arrivals than this never make a chain worth a rebuild.
    static constexpr int kFewest = 8;
    /// Bullet builds groups smaller than this bottom-up, which costs their size cubed: kept small, a
    /// rebuild of a few hundred leaves takes tens of microseconds and walks as fast as Bullet's default.
    static constexpr int kBottomUpBelow = 8;

    int touched_ = 0;  ///< before this step's pair search: arrive in the next step's
    int arriving_ = 0; ///< touched before the last step's pair search: arrive in this step's
    int arrived_ = 0;  ///< in the tree since the last rebuild
};

} // namespace orbit::physics_detail
