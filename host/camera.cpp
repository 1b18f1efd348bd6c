/*
 * Lists a camera with the runtime only while it is enabled.
 */
#include "host/camera.h"

#include "host/runtime.h"

namespace tabby {

void Camera::OnEnable() { runtime().cameras_.Add(this); }
void Camera::OnDisable() { runtime().cameras_.Remove(this); }

}  // namespace tabby
