/*
 * Creates a separate object for each of the two online components and copies the authored settings
 * into the backend manager.
 */
#include "scene/online/online_objects.h"

#include "host/runtime.h"
#include "online/MyKilnManager.h"
#include "online/PlayCloudDataManager.h"

namespace tabby {

void BuildOnlineObjects(Runtime& runtime, const OnlineSettings& settings) {
    MyKilnManager* kiln = runtime.CreateObject("MyKilnManager")->AddComponent<MyKilnManager>();
    // Filled in after the component is attached, so anything run during AddComponent would still
    // see the defaults.
    kiln->_kilnTitleId = settings.kilnTitleId;
    kiln->isAutoLoginDevice = settings.isAutoLoginDevice;
    kiln->pictureEndpoint = settings.pictureEndpoint;
    kiln->flagEndpoint = settings.flagEndpoint;
    runtime.CreateObject("PlayCloudDataManager")->AddComponent<PlayCloudDataManager>();
}

}  // namespace tabby
