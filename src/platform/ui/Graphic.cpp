#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

void Graphic::Awake() { RectTransform::On(gameObject()); }

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }
