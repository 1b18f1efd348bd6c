/*
 * Creates the API and FBAPI objects and copies the store and more-games addresses from the links
 * into the fields of the API component.
 */
#include "scene/services/services_objects.h"

#include "host/runtime.h"
#include "services/API.h"
#include "services/FBAPI.h"

namespace tabby {

void BuildServicesObjects(Runtime& runtime, const ServiceLinks& links) {
    API* api = runtime.CreateObject("API")->AddComponent<API>();
    api->packageId = links.packageId;
    api->storeAppUrl = links.storeAppUrl;
    api->storeWebUrl = links.storeWebUrl;
    api->URL_MORE_ANDROID = links.moreGamesUrl;
    runtime.CreateObject("FBAPI")->AddComponent<FBAPI>();
}

}  // namespace tabby
