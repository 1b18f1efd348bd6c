#include "services/FBAPI.h"

#include "services/API.h"

namespace tabby {

FBAPI* FBAPI::Instance = nullptr;

void FBAPI::OnCreate() { Instance = this; }

void FBAPI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FBAPI::PostEvent(const std::string& stringPost) {
    if (API::Ins != nullptr) API::Ins->LogEvent(stringPost);
}

void FBAPI::OnClickShare() {
    if (API::Ins != nullptr) API::Ins->ShareApp();
}

void FBAPI::Ratting() {
    if (API::Ins != nullptr) API::Ins->RateApp();
}

void FBAPI::MoreGame() {
    if (API::Ins != nullptr) API::Ins->OpenUrl(API::Ins->URL_MORE_ANDROID);
}

}  // namespace tabby
