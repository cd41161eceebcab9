#include "services/ServicesStartup.h"

#include "services/AdManager.h"
#include "services/DataAnalyticsManager.h"

void RegisterServicesStartup(Game&) {
    AdManager::GetInstance().Init();
    DataAnalyticsManager::GetInstance().Init();
}
