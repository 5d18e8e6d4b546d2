/*
 * Queues the services that run around the first scene, in two lists held by the application's
 * options. Nothing starts while AddStartUpHooks runs; it only stores functions for later.
 */
#include "app/start_up.h"

#include "clients/local/stand_in.h"
#include "engine_library/app_lifecycle_handler.h"
#include "engine_library/device/device_info.h"
#include "engine_library/internet_checker.h"
#include "engine_library/locale.h"
#include "engine_library/save_data/save_data.h"
#include "engine_library/session_monitor.h"
#include "engine_library/systems.h"
#include "engine_library/trusted_clock.h"
#include "services/analytics/brondel_analytics.h"

namespace Uvro {

using namespace BrondelEngine;
using BrondelEngine::Analytics::BrondelAnalytics;

namespace {

void DeclareSystems() {
  BrondelSystems::Declare(SaveData::BrondelSaveData::AsSystem());
  BrondelSystems::Declare(BrondelAnalytics::AsSystem());
}

}  // namespace

void AddStartUpHooks(AppOptions& options) {
  // Both helpers append, so the hooks keep the order of the calls below and follow whatever the
  // caller had queued.
  const auto before = [&options](Action hook) { options.beforeFirstScene.push_back(std::move(hook)); };
  const auto after = [&options](Action hook) { options.afterFirstScene.push_back(std::move(hook)); };

  before(Clients::Local::StartStandIn);  // ahead of whatever sends a request
  // Queued like the rest, so the save data and analytics systems are declared only when the hooks
  // run, after the hook above it.
  before(DeclareSystems);
  before(AppLifecycleHandler::AutoInitialize);
  before(BrondelSessionMonitor::Init);
  before(BrondelLocale::Initialize);
  before(BrondelAnalytics::HookCorvaneLogEvents);

  after(BrondelInternetChecker::Init);
  after([] { Forget(BrondelTime::Init(), "BrondelTime"); });
  after(DeviceInfo::Initialise);  // ahead of the queue, which may ask for the scores
  after(InitialisationQueueCreator::SetupSceneListener);
}

}  // namespace Uvro
