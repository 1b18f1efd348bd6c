#pragma once
// Each area of the API adds its routes here; see API.md for what each one takes.

#include "server/context.h"
#include "server/router.h"

namespace tabby::server {

void AddAccountRoutes(Router& router, ServiceContext& context);
void AddBackupAccountRoutes(Router& router, ServiceContext& context);
void AddDataRoutes(Router& router, ServiceContext& context);
void AddLeaderboardRoutes(Router& router, ServiceContext& context);
void AddSavedGameRoutes(Router& router, ServiceContext& context);
void AddTelemetryRoutes(Router& router, ServiceContext& context);
void AddOperatorRoutes(Router& router, ServiceContext& context);

}  // namespace tabby::server
