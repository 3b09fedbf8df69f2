#pragma once
// The physics world's broadphase (internal to Physics.cpp). Proxies live in one tree per kind, and a
// moved proxy is only tested against the kinds it can make a pair with: a thousand line segments
// moved by code never test each other, only the few bodies and triggers that can touch them.
// Layers that must not meet are filtered here too, so such pairs are never made. The layer of a
// proxy is its collision object's user index 3 (outside 0..31: meets nothing).
#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>

namespace kf {

// Broadphase group bits of a Bullet object.
constexpr int kBodyBit = 1 << 0;     // belongs to a rigid body (kinematic counts)
constexpr int kDynamicBit = 1 << 1;  // a dynamic body's compound
constexpr int kTriggerBit = 1 << 2;  // a trigger collider

class PhysicsBroadphase : public btBroadphaseInterface {
 public:
  PhysicsBroadphase();
  ~PhysicsBroadphase() override;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int group, int mask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin, const btVector3& aabbMax) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  /// Drops pairs whose padded boxes no longer overlap.
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
  const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void printStats() override {}

  enum Kind { kStaticSolid, kStaticTrigger, kKinematic, kDynamic, kBodyTrigger, kInert, kKinds };
  static constexpr int kLayers = 32;

  /// Whether layers a and b meet; changing it drops the pairs that may no longer be and finds the
  /// ones that now may.
  void SetLayersCollide(int a, int b, bool collide, btDispatcher* dispatcher);
  bool LayersCollide(int a, int b) const;
  /// The proxy's box at the next setAabb also covers this box (where a swept segment came from),
  /// so a pair it crossed during the step exists for the swept test.
  void Sweep(btBroadphaseProxy* proxy, const btVector3& fromMin, const btVector3& fromMax);

 private:
  struct Proxy;
  void FindPairs(Proxy& proxy);
  bool Meet(const Proxy& a, const Proxy& b) const;

  std::array<btDbvt, kKinds> trees_;
  std::array<uint32_t, kLayers> layerMasks_;
  btHashedOverlappingPairCache pairs_;
  int nextId_ = 1;
};

}  // namespace kf
