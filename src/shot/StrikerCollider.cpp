#include "shot/StrikerCollider.h"

#include "platform/core/GameObject.h"

void StrikerCollider::Resize(GameObject& collider, float scale, float offsetX) {
    Transform& t = collider.transform();
    const Vec3 s = t.localScale();
    t.SetLocalScale({scale, s.y, scale});
    const Vec3 p = t.localPosition();
    t.SetLocalPosition({offsetX, p.y, p.z});
}
