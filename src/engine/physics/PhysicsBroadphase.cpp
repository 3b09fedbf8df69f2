#include "engine/physics/PhysicsBroadphase.h"

#include <algorithm>

namespace kf {
namespace {

// Boxes are padded so that small moves do not look for pairs again on every step.
constexpr btScalar kPadding = 0.1f;

// Which kinds each kind can pair with (the contact rules: a rigid body on one side, and a trigger
// or a dynamic body on one side).
constexpr int Bit(int kind) { return 1 << kind; }
constexpr int kPartners[PhysicsBroadphase::kKinds] = {
    /* static solid   */ Bit(PhysicsBroadphase::kDynamic) | Bit(PhysicsBroadphase::kBodyTrigger),
    /* static trigger */ Bit(PhysicsBroadphase::kKinematic) | Bit(PhysicsBroadphase::kDynamic) |
        Bit(PhysicsBroadphase::kBodyTrigger),
    /* kinematic      */ Bit(PhysicsBroadphase::kStaticTrigger) | Bit(PhysicsBroadphase::kDynamic) |
        Bit(PhysicsBroadphase::kBodyTrigger),
    /* dynamic        */ 0x1f,
    /* body trigger   */ 0x1f,
    /* inert          */ 0,
};

int KindOf(int group, int mask) {
  if (mask == 0) return PhysicsBroadphase::kInert;
  const bool trigger = group & kTriggerBit;
  if (!(group & kBodyBit)) return trigger ? PhysicsBroadphase::kStaticTrigger : PhysicsBroadphase::kStaticSolid;
  if (trigger) return PhysicsBroadphase::kBodyTrigger;
  return (group & kDynamicBit) ? PhysicsBroadphase::kDynamic : PhysicsBroadphase::kKinematic;
}

btDbvtVolume Padded(const btVector3& aabbMin, const btVector3& aabbMax) {
  btDbvtVolume v = btDbvtVolume::FromMM(aabbMin, aabbMax);
  v.Expand(btVector3(kPadding, kPadding, kPadding));
  return v;
}

struct RayVisitor : btDbvt::ICollide {
  explicit RayVisitor(btBroadphaseRayCallback& cb) : callback(cb) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
  btBroadphaseRayCallback& callback;
};

struct BoxVisitor : btDbvt::ICollide {
  explicit BoxVisitor(btBroadphaseAabbCallback& cb) : callback(cb) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
  btBroadphaseAabbCallback& callback;
};

}  // namespace

struct PhysicsBroadphase::Proxy : btBroadphaseProxy {
  btDbvtNode* leaf = nullptr;
  int kind = kInert;
};

namespace {
struct PairVisitor : btDbvt::ICollide {
  PairVisitor(btOverlappingPairCache& cache, btBroadphaseProxy& self) : pairs(cache), proxy(self) {}
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
    if (other != &proxy) pairs.addOverlappingPair(&proxy, other);  // filtered and de-duplicated there
  }
  btOverlappingPairCache& pairs;
  btBroadphaseProxy& proxy;
};
}  // namespace

PhysicsBroadphase::PhysicsBroadphase() = default;

PhysicsBroadphase::~PhysicsBroadphase() {
  for (btDbvt& tree : trees_) tree.clear();
}

btBroadphaseProxy* PhysicsBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int group, int mask, btDispatcher*) {
  auto* proxy = new Proxy();
  proxy->m_clientObject = userPtr;
  proxy->m_collisionFilterGroup = group;
  proxy->m_collisionFilterMask = mask;
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  proxy->m_uniqueId = nextId_++;
  (void)shapeType;
  proxy->kind = KindOf(group, mask);
  proxy->leaf = trees_[static_cast<size_t>(proxy->kind)].insert(Padded(aabbMin, aabbMax), proxy);
  FindPairs(*proxy);
  return proxy;
}

void PhysicsBroadphase::destroyProxy(btBroadphaseProxy* base, btDispatcher* dispatcher) {
  auto* proxy = static_cast<Proxy*>(base);
  trees_[static_cast<size_t>(proxy->kind)].remove(proxy->leaf);
  pairs_.removeOverlappingPairsContainingProxy(proxy, dispatcher);
  delete proxy;
}

void PhysicsBroadphase::setAabb(btBroadphaseProxy* base, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher*) {
  auto* proxy = static_cast<Proxy*>(base);
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  if (proxy->leaf->volume.Contain(btDbvtVolume::FromMM(aabbMin, aabbMax))) return;
  btDbvtVolume padded = Padded(aabbMin, aabbMax);
  trees_[static_cast<size_t>(proxy->kind)].update(proxy->leaf, padded);
  FindPairs(*proxy);
}

void PhysicsBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

void PhysicsBroadphase::FindPairs(Proxy& proxy) {
  PairVisitor visitor(pairs_, proxy);
  for (int kind = 0; kind < kKinds; ++kind) {
    if (!(kPartners[proxy.kind] & Bit(kind))) continue;
    const btDbvt& tree = trees_[static_cast<size_t>(kind)];
    if (tree.m_root) tree.collideTV(tree.m_root, proxy.leaf->volume, visitor);
  }
}

void PhysicsBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
  // A swept shape passes its extent around the ray: boxes within it are visited too.
  RayVisitor visitor(rayCallback);
  btAlignedObjectArray<const btDbvtNode*> stack;
  for (const btDbvt& tree : trees_)
    if (tree.m_root)
      tree.rayTestInternal(tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                           rayCallback.m_lambda_max, aabbMin, aabbMax, stack, visitor);
}

void PhysicsBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  BoxVisitor visitor(callback);
  const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (const btDbvt& tree : trees_)
    if (tree.m_root) tree.collideTV(tree.m_root, box, visitor);
}

void PhysicsBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  btBroadphasePairArray& all = pairs_.getOverlappingPairArray();
  for (int i = 0; i < all.size();) {
    const btBroadphasePair& pair = all[i];
    auto* a = static_cast<Proxy*>(pair.m_pProxy0);
    auto* b = static_cast<Proxy*>(pair.m_pProxy1);
    if (Intersect(a->leaf->volume, b->leaf->volume)) {
      ++i;
    } else {
      pairs_.removeOverlappingPair(a, b, dispatcher);  // moves the last pair into slot i
    }
  }
  for (btDbvt& tree : trees_) tree.optimizeIncremental(1);
}

void PhysicsBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  bool any = false;
  for (const btDbvt& tree : trees_) {
    if (!tree.m_root) continue;
    const btVector3 lo = tree.m_root->volume.Mins(), hi = tree.m_root->volume.Maxs();
    if (any) {
      aabbMin.setMin(lo);
      aabbMax.setMax(hi);
    } else {
      aabbMin = lo;
      aabbMax = hi;
    }
    any = true;
  }
  if (!any) aabbMin = aabbMax = btVector3(0, 0, 0);
}

}  // namespace kf
