/*
 * Claims the shared Instance slot on creation and gives it up on destruction; in between, each
 * call goes straight to API::Ins, or is silently dropped while that is null.
 */
#include "services/FBAPI.h"

#include "services/API.h"

namespace tabby {

void FBAPI::OnCreate() { Instance.Claim(this); }

void FBAPI::OnDestroy() { Instance.Release(this); }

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
